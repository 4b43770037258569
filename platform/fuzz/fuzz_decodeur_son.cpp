// The sound decoder over arbitrary bytes held in memory: it must end, without crash, with its output bounded as
// the sound window bounds it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/ffmpeg/BaseAV.h"
#include "platform/ffmpeg/DecodeurSon.h"
#include "platform/ffmpeg/StreamIO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool silencieux = [] {
    InitialiseAV();
    av_log_set_level(AV_LOG_QUIET);
    return true;
  }();
  (void)silencieux;
  TMemoryStream stream(data, size);
  TDecodeurSon d;
  if (!d.OuvreStream(stream)) return 0;
  if (d.Canaux() < 1 || d.Canaux() > 2 || d.Frequence() <= 0 || d.Frequence() > TDecodeurSon::FrequenceMax)
    __builtin_trap();
  std::vector<int16_t> echantillons;
  const size_t limite = 4194304u * static_cast<size_t>(d.Canaux());
  while (echantillons.size() <= limite && d.Suivant(echantillons)) {
  }
  return 0;
}
