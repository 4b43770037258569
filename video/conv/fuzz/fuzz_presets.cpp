// "Profile" sections and option lines from outside: read into presets, applied to a converter's options (nothing is
// opened), then taken as option lines.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/fileio/Ini.h"
#include "video/conv/AVConverter.h"
#include "video/conv/AVProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view texte(reinterpret_cast<const char*>(data), size);
  TFichierIni ini;
  ini.ChargeTexte(texte);
  static TAVConverter c;
  TAVConvertOptions vierge;
  c.ConvertOptions() = vierge;
  for (int i = 0; i < 3; ++i) {
    TAVCustomVideoProfile v;
    v.ReadFromIni(ini, i);
    v.ApplyProfile(c);
    TAVCustomAudioProfile a;
    a.ReadFromIni(ini, i);
    a.ApplyProfile(c);
    (void)v.FrameSize();
    (void)v.VideoFrameRate();
    (void)v.VideoEncoderName();
    TFichierIni sortie;
    v.WriteToIni(sortie, i);
  }
  size_t d = 0;
  while (d < texte.size()) {
    size_t f = texte.find('\n', d);
    if (f == std::string_view::npos) f = texte.size();
    std::string ligne(texte.substr(d, f - d));
    c.ConvertOptions().SetAdvancedOption(NomOption(ligne), ValeurOption(ligne));
    d = f + 1;
  }
  return 0;
}
