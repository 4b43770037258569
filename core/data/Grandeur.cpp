#include "data/Grandeur.h"

#include <algorithm>

#include "data/Contexte.h"

Tfonction::~Tfonction() { LibereElement(calcul); }

Tmodele::~Tmodele() { LibereElement(fchi2); }

void Tmodele::Vide() {
  LibereElement(calcul);
  LibereElement(fchi2);
  Residu.clear();
  valeurYEuler.clear();
  expression.clear();
  depend.reset();
  ErreurModele = false;
  PosErreurModele = 0;
}

Tgrandeur::Tgrandeur()
    : fonct(std::make_unique<Tfonction>()),
      IncertCalcA(std::make_unique<Tfonction>()),
      IncertCalcB(std::make_unique<Tfonction>()) {
  fonct->genreC = g_experimentale;
  fonct->addrY = this;
  valeurPage.fill(std::numeric_limits<double>::quiet_NaN());
  IncertPage.fill(std::numeric_limits<double>::quiet_NaN());
}

Tgrandeur::~Tgrandeur() = default;

void Tgrandeur::init(const std::string& nomG, const std::string& unite, TgenreGrandeur genre,
                     const std::string& formule) {
  Init();
  nom = nomG;
  fonct->expression = formule;
  fonct->addrY = this;
  genreG = genre;
  if (!unite.empty()) SetNomUnite(unite);
}

namespace {
bool IncertDefinieRec(const Tgrandeur& g, int profondeur) {
  if (!g.IncertCalcA->expression.empty() || !g.IncertCalcB->expression.empty()) return true;
  auto& c = ctx();
  const TgenreCalcul genreC = g.fonct->genreC;
  if (genreC != g_experimentale) {
    if (genreC != g_fonction && genreC != g_derivee && genreC != g_deriveeSeconde) return false;
    if (profondeur > MaxGrandeurs) return false;  // dependencies never cycle; a corrupt set must not recurse forever
    for (int code = 0; code < NbreSlots; ++code) {
      if (!g.fonct->depend.test(code)) continue;
      const Tgrandeur* d = c.grandeurs[code];
      if (d && d != &g && !IncertDefinieRec(*d, profondeur + 1)) return false;
    }
    return true;
  }
  switch (g.genreG) {
    case Variable: {
      const Tpage* page = c.pageCouranteP();
      if (!page || g.indexG < 0 || g.indexG >= NbreSlots || !page->IncertVar[g.indexG]) return false;
      const TVecteur& v = *page->IncertVar[g.indexG];
      const int n = std::min({page->nmes(), 129, static_cast<int>(v.size())});
      for (int r = 0; r < n; ++r)
        if (!isReelValide(v[r])) return false;
      return true;
    }
    case Constante:
      for (int p = 1; p <= c.NbrePages; ++p)
        if (c.pages[p]->Active && !isReelValide(c.pages[p]->IncertConst[g.indexG])) return false;
      return true;
    case ConstanteGlb:
      return isReelValide(g.IncertCourante);
    default:
      return false;
  }
}
}  // namespace

bool Tgrandeur::IncertDefinie() const { return IncertDefinieRec(*this, 0); }
