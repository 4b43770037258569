// The configuration program's reader fed any bytes as a settings file, then its writer (to memory): what it wrote,
// read back and written again, gives the same keys and values ([Acquisition] moves to the end each time).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "config/cles/ReglagesConfig.h"
#include "fileio/Ini.h"

namespace {
std::vector<std::string> Cles(const TFichierIni& ini) {
  std::vector<std::string> r;
  for (const std::string& s : ini.Sections())
    for (const std::string& c : ini.Cles(s)) r.push_back(s + '\t' + c + '\t' + ini.LitTexte(s, c));
  std::sort(r.begin(), r.end());
  return r;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TFichierIni ini;
  ini.ChargeTexte(std::string_view(reinterpret_cast<const char*>(data), size));
  TreglagesConfig r;
  LitIni(ini, r);
  EcritIni(ini, r);
  TFichierIni relu;
  relu.ChargeTexte(ini.Texte());
  TreglagesConfig s;
  LitIni(relu, s);
  EcritIni(relu, s);
  if (Cles(relu) != Cles(ini)) std::abort();
  return 0;
}
