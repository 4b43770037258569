// Macro lines from a buffer, run on a small open document with every outside action stubbed: the line up to the
// first NUL byte is the macro, the rest is the clipboard text. No file is opened or added, nothing is started.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "documents/echange/Echange.h"
#include "documents/Macros.h"
#include "text/Dossiers.h"
#include "ContexteFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TcontexteFuzz contexte;
  dossiers().NomFichierIni.clear();
  hoteEchange() = {};
  const std::string tout(reinterpret_cast<const char*>(data), size);
  const size_t nul = tout.find('\0');
  const std::string ligne = tout.substr(0, nul);
  const std::string presse = nul == std::string::npos ? std::string() : tout.substr(nul + 1);
  AjouteGrandeurExp("t", Variable);
  AjouteGrandeurExp("x", Variable);
  MajListesGrandeurs();
  AjoutePage();
  ctx().pages[1]->SetNmes(2);
  TechangeTableau e;
  TexecuteurMacros m(e);
  m.TextePressePapier = [&presse] { return presse; };
  m.LitFichier = [](const std::string&) { return false; };
  m.AjouteFichier = [](const std::string&) { return false; };
  m.ExecuteMacro(ligne);
  dialoguesParDefaut().informations.clear();
  dialoguesParDefaut().erreurs.clear();
  return 0;
}
