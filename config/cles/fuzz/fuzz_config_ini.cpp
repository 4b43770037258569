// The configuration program's reader fed any bytes as a settings file, then its writer (to memory): what it wrote,
// read back and written again, gives the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "config/cles/ReglagesConfig.h"
#include "fileio/Ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TFichierIni ini;
  ini.ChargeTexte(std::string_view(reinterpret_cast<const char*>(data), size));
  TreglagesConfig r;
  LitIni(ini, r);
  EcritIni(ini, r);
  const std::string texte = ini.Texte();

  TFichierIni relu;
  relu.ChargeTexte(texte);
  TreglagesConfig s;
  LitIni(relu, s);
  EcritIni(relu, s);
  if (relu.Texte() != texte) std::abort();
  return 0;
}
