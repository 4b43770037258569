// Exchanged tables from a buffer. First byte: 0 a new document (LitDonnees), 1 a page added to a small open
// document (AjouteDonnees), 2 rows, 3 columns added to its current page; bit 2 answers the add-page dialog with a
// new document instead.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "documents/echange/Echange.h"
#include "text/Dossiers.h"
#include "ContexteFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const TcontexteFuzz contexte;
  dossiers().NomFichierIni.clear();
  hoteEchange() = {};
  const int mode = data[0] & 3;
  if (data[0] & 4) hoteEchange().AjoutPage = [](const auto&, const auto&) { return 6; };
  // nothing may be started or written: the hooks that could are left empty or refuse
  TechangeTableau e;
  std::string texte(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (mode != 0) {
    AjouteGrandeurExp("t", Variable);
    AjouteGrandeurExp("x", Variable);
    AjouteGrandeurExp("k", Constante);
    MajListesGrandeurs();
    AjoutePage();
    ctx().pages[1]->SetNmes(3);
  }
  e.DefinitTexte(std::move(texte));
  switch (mode) {
    case 0: e.LitDonnees(); break;
    case 1: e.AjouteDonnees(); break;
    case 2: e.AjouteLignes(); break;
    default: e.AjouteColonnes(); break;
  }
  dialoguesParDefaut().informations.clear();
  dialoguesParDefaut().erreurs.clear();
  return 0;
}
