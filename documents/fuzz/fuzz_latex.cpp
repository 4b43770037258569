// Texts and formulas of documents reach the LaTeX report: any text must come out with its braces balanced and its
// "$" paired, so that it can neither break the compile nor leave a command open; the same for the tree of any
// formula the parser accepts. The first byte picks text (even) or formula (odd).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "documents/GenerationLatex.h"
#include "formula/Compilation.h"
#include "text/TexteLatex.h"

namespace {
void Document() {
  ResetContexte();
  AjoutePage();
  // names a foreign file could bring beside the ordinary ones
  for (const char* nom : {"x", "Δt", "k", "T_e", "a{", "b$"}) {
    auto g = std::make_unique<Tgrandeur>();
    g->init(nom, "", nom[0] == 'k' ? Constante : Variable, "");
    AjouteGrandeur(g);
  }
}

// Braces and "$" outside escapes ("\x" skips x): braces never close more than they opened and end balanced,
// "$" come in pairs.
bool Equilibre(const std::string& s) {
  int profondeur = 0, dollars = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\\') {
      ++i;
      continue;
    }
    if (c == '{') ++profondeur;
    if (c == '}' && --profondeur < 0) return false;
    if (c == '$') ++dollars;
  }
  return profondeur == 0 && dollars % 2 == 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool pret = (Document(), true);
  (void)pret;
  if (size == 0) return 0;
  const std::string texte(reinterpret_cast<const char*>(data + 1), size - 1);
  if ((data[0] & 1) == 0) {
    if (!Equilibre(TexteVersLatex(texte))) abort();
    if (!Equilibre(NomMathLatex(texte))) abort();
    return 0;
  }
  auto& c = ctx();
  c.NbreParam.fill(0);
  for (int k = 1; k <= MaxParam; ++k) Parametre(ParamNormal, k)->nom.clear();
  Tfonction f;
  f.addrY = grandeur(1);
  f.expression = texte;
  for (int k = 0; k < NbGrandeurs(); ++k) f.depend.set(k);
  int pos = -1, lon = -1;
  if (compileF(f, pos, lon, data[0] & 2, ParamNormal, 0) && !Equilibre(ElementVersLatex(f.calcul))) abort();
  LibereElement(f.calcul);
  while (NbGrandeurs() > 6) EnleveGrandeur(NbGrandeurs() - 1);
  return 0;
}
