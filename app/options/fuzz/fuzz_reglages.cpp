// The settings readers fed any bytes as the user file and the general file (split at the first NUL byte): the
// readers W, M, U, G in their order, then the writers O and C. What a writer wrote, read back and written again,
// gives the same keys and values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/options/CleReglages.h"
#include "app/options/FichiersReglages.h"
#include "app/options/OptionsProgramme.h"
#include "base/Reglages.h"
#include "fileio/Ini.h"
#include "graphvar/fit/OptionsModele.h"
#include "model/ReglagesGraphe.h"
#include "text/Dossiers.h"

namespace {
TFichierIni Ini(std::string_view texte) {
  TFichierIni ini;
  ini.ChargeTexte(texte);
  return ini;
}

// Every key of the file with its value (the file's other lines are the codec's own business).
std::string Cles(const TFichierIni& ini) {
  std::string r;
  for (const std::string& s : ini.Sections())
    for (const std::string& c : ini.Cles(s)) r += s + '\t' + c + '\t' + ini.LitTexte(s, c) + '\n';
  return r;
}

std::string EcritO() {
  TFichierIni ini;
  SauveConfig(ini);
  return ini.Texte();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool pret = [] {
    // the temporary-folder option is not applied: no folder is made
    DefinitChoixRepertoireTemp([](const std::string&) {});
    return true;
  }();
  (void)pret;
  resetReglages();
  resetReglagesGraphe();
  resetOptionsModele();
  resetOptionsProgramme();
  resetDossiers();

  const std::string_view octets(reinterpret_cast<const char*>(data), size);
  const size_t nul = octets.find('\0');
  const TFichierIni utilisateur = Ini(octets.substr(0, nul));
  const TFichierIni general = Ini(nul == std::string_view::npos ? std::string_view() : octets.substr(nul + 1));

  TlectureFenetre w = LitOptionsFenetre(utilisateur);
  LitMenus(nul == std::string_view::npos ? utilisateur : general);
  LitCles(utilisateur, lecU);
  LitCles(general, lecG);

  // O: a fixed point after one reading
  const std::string o = EcritO();
  LitCles(Ini(o), lecU);
  LitMenus(Ini(o));
  if (EcritO() != o) std::abort();

  // C: the same through W
  TFichierIni c = utilisateur;
  EcritOptionsFenetre(c, w.mru, 1, true);
  const std::string texteC = c.Texte();
  TlectureFenetre relu = LitOptionsFenetre(Ini(texteC));
  if (relu.arecuperer || relu.mru.size() != 6) std::abort();
  TFichierIni c2 = Ini(texteC);
  EcritOptionsFenetre(c2, relu.mru, 1, true);
  if (Cles(c2) != Cles(Ini(texteC))) std::abort();
  return 0;
}
