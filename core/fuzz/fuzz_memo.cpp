// The expressions memo of the quantities window takes anything the user types or pastes: every text must compile
// or fail with a message and a fault inside the text, never crash, and the table must stay consistent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "data/TableGrandeurs.h"
#include "formula/Boucles.h"
#include "calc/Definitions.h"
#include "text/Utilitaires.h"

namespace {
void Document() {
  ResetContexte();
  AjoutePage();
  for (const char* nom : {"x", "t"}) AjouteGrandeurExp(nom, Variable);
  AjouteGrandeurExp("k", Constante);
  ctx().page(1).SetNmes(8);
  for (int r = 0; r < 8; ++r) (*ctx().page(1).ValeurVar[0])[r] = r;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool pret = (Document(), true);
  (void)pret;
  if (size == 0) return 0;
  auto& c = ctx();
  c.genreAcquisition = data[0] & 1 ? 5 : 0;
  c.NbreParam.fill(0);
  for (int k = 1; k <= MaxParam; ++k) Parametre(ParamNormal, k)->nom.clear();
  if (data[0] & 2) {
    c.NbreParamNormal() = 1;
    Parametre(ParamNormal, 1)->nom = "a";
  }
  std::vector<std::string> lignes(1);
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == '\n') lignes.emplace_back();
    else lignes.back() += static_cast<char>(data[i]);
  }
  if (lignes.size() > 64) lignes.resize(64);
  TerreurMemo erreur;
  bool predefinie = false;
  const bool ok = CompileLignesMemo(lignes, erreur, predefinie);
  if (!ok && c.MessageErreur.empty()) abort();
  size_t total = 0;
  for (const auto& l : lignes) total += VersUtf32(l).size() + 1;
  if (!ok && (erreur.position < 1 || erreur.longueur < 1 ||
              erreur.position > static_cast<int>(total) + 1))
    abort();
  if (c.NbGrandeurs < 3 || c.NbGrandeurs > MaxGrandeurs) abort();
  for (int k = 0; k < c.NbGrandeurs; ++k)
    if (!c.grandeurs[k] || c.grandeurs[k]->indexG != k) abort();
  listeBoucle().Clear();
  return 0;
}
