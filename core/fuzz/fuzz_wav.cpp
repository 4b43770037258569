// WAV files read from memory: either a clear error or a consistent sound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fileio/Wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TvecteurSon son;
  try {
    son.litMemoire(data, size);
  } catch (const EWavError&) {
    if (son.NbrePoints() != 0 || !son.valeur.empty()) std::abort();
    return 0;
  }
  const auto n = static_cast<size_t>(son.NbrePoints());
  if (son.valeur.size() != n || son.valeurBis.size() != (son.stereo ? n : 0) || n > TvecteurSon::MaxPoints ||
      son.freqAudio == 0)
    std::abort();
  return 0;
}
