// Model lines come from the user and from documents: any memo text must read, compile, build and fit on a small
// page to a result or to a message, never crash or hang. The first byte picks the options.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "fit/Modelisation.h"
#include "fit/OptionsModele.h"
#include "data/Liaison.h"

namespace {
THoteModelisationMemoire hote;

void Document() {
  ResetContexte();
  AjoutePage();
  for (const char* nom : {"t", "y", "v"}) AjouteGrandeurExp(nom, Variable);
  Tpage& p = ctx().page(1);
  p.SetNmes(12);
  for (int r = 0; r < 12; ++r) {
    (*p.ValeurVar[0])[r] = 0.25 * r;
    (*p.ValeurVar[1])[r] = 1.5 * r - 2 + ((r * 7) % 3) * 0.1;
    (*p.ValeurVar[2])[r] = r % 4 == 0 ? NaN : 3.0 / (r + 1);
  }
  AffecteVariableP(p, false);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TModelisation* modelisation = (Document(), new TModelisation(hote));
  if (size == 0 || size > 4096) return 0;
  const uint8_t options = data[0];
  auto& c = ctx();
  c.NbreParam.fill(0);
  for (int k = 1; k <= MaxParam; ++k) {
    Parametre(ParamNormal, k)->nom.clear();
    c.page(1).ValeurParam[0][k] = NaN;
  }
  reglages().AngleEnDegre = options & 1;
  reglages().AjusteOrigine = options & 2;
  optionsModele().Levenberg = options & 4;
  optionsModele().Recuit = options & 8;
  optionsModele().AvecChi2 = options & 16;
  hote.options.Extrapole = options & 32;
  std::string texte(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<std::string> lignes;
  std::istringstream in(texte);
  for (std::string l; std::getline(in, l);) lignes.push_back(l);
  hote.memo = lignes;
  modelisation->etatModele.vide();
  modelisation->AjusteModeles(true);
  modelisation->AfficheResultats();
  modelisation->AfficheParametres();
  return 0;
}
