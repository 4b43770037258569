/*
 * Frees the trees owned by formulas and models, sets quantities to their starting state and
 * decides whether a quantity has an uncertainty. That decision walks the dependency graph: a
 * formula counts as uncertain when all it depends on is, while measured quantities are judged on
 * their stored numbers. The walk reads the pages and the quantity table of the shared context, and
 * its memo lasts for one question only.
 */
#include "data/Grandeur.h"

#include <algorithm>
#include <unordered_map>

#include "data/Contexte.h"

Tfonction::~Tfonction() { LibereElement(calcul); }

// Runs before the base destructor, which then releases calcul; each tree is freed by the class
// that declares it.
Tmodele::~Tmodele() { LibereElement(fchi2); }

// LibereElement leaves both pointers null, so a second call, or the destructor later, finds
// nothing to free.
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
  // A new quantity counts as measured, overriding the g_fonction default of Tfonction; the two
  // uncertainty formulas keep that default.
  fonct->genreC = g_experimentale;
  fonct->addrY = this;
  valeurPage.fill(std::numeric_limits<double>::quiet_NaN());
  IncertPage.fill(std::numeric_limits<double>::quiet_NaN());
}

Tgrandeur::~Tgrandeur() = default;

void Tgrandeur::init(const std::string& nomG, const std::string& unite, TgenreGrandeur genre,
                     const std::string& formule) {
  // Must come first: it resets the unit that SetNomUnite fills below.
  Init();
  nom = nomG;
  fonct->expression = formule;
  fonct->addrY = this;
  genreG = genre;
  if (!unite.empty()) SetNomUnite(unite);
}

namespace {
// Memo of the quantities already met: a dependency graph shared by many formulas is walked once, and a quantity
// met again while it is being examined (a cyclic definition) is skipped.
enum class Etat : char { enCours, oui, non };
bool IncertDefinieExperimentale(const Tgrandeur& g);
using MemoIncert = std::unordered_map<const Tgrandeur*, Etat>;

bool IncertDefinieRec(const Tgrandeur& g, MemoIncert& memo);

// One dependency without uncertainty is enough for false; empty slots and the quantity itself are
// skipped. If a uses b and c, and c has none, a has none either. A formula without dependencies
// gives true.
bool IncertDefinieCalculee(const Tgrandeur& g, MemoIncert& memo) {
  auto& c = ctx();
  for (int code = 0; code < NbreSlots; ++code) {
    if (!g.fonct->depend.test(code)) continue;
    const Tgrandeur* d = c.grandeurs[code];
    if (!d || d == &g) continue;
    auto it = memo.find(d);
    if (it != memo.end()) {
      if (it->second == Etat::non) return false;
      continue;
    }
    if (!IncertDefinieRec(*d, memo)) return false;
  }
  return true;
}

bool IncertDefinieRec(const Tgrandeur& g, MemoIncert& memo) {
  // Set before the descent, so that a cycle leading back here finds an entry and stops.
  memo[&g] = Etat::enCours;
  bool r = false;
  if (!g.IncertCalcA->expression.empty() || !g.IncertCalcB->expression.empty()) {
    r = true;
  } else if (g.fonct->genreC != g_experimentale) {
    const TgenreCalcul genreC = g.fonct->genreC;
    r = (genreC == g_fonction || genreC == g_derivee || genreC == g_deriveeSeconde) && IncertDefinieCalculee(g, memo);
  } else {
    r = IncertDefinieExperimentale(g);
  }
  memo[&g] = r ? Etat::oui : Etat::non;
  return r;
}

bool IncertDefinieExperimentale(const Tgrandeur& g) {
  auto& c = ctx();
  switch (g.genreG) {
    case Variable: {
      const Tpage* page = c.pageCouranteP();
      if (!page || g.indexG < 0 || g.indexG >= NbreSlots) return false;
      // an uncertainty column not made yet: missing at every row
      if (!page->IncertVar[g.indexG]) return page->ValeurVar[g.indexG] && page->nmes() <= 0;
      const TVecteur& v = *page->IncertVar[g.indexG];
      // Looks at rows 0 to 128 at most: in a page of 500 rows, a value missing at row 300 does not
      // change the answer.
      const int n = std::min({page->nmes(), 129, static_cast<int>(v.size())});
      for (int r = 0; r < n; ++r)
        if (!isReelValide(v[r])) return false;
      return true;
    }
    case Constante:
      // Inactive pages are ignored, so with no active page the answer is true.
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

bool Tgrandeur::IncertDefinie() const {
  MemoIncert memo;
  return IncertDefinieRec(*this, memo);
}

double Tgrandeur::CoeffColonneSI(bool si) const {
  if (!si || !fonct) return 1;
  switch (fonct->genreC) {
    case g_experimentale: return coeffSI;
    case g_fonction: case g_equation: case g_a_affecter: case g_decalage: case g_PythonVar: case g_PythonConst:
      return UniteImposee && !fonct->isSysteme ? coeffSI : 1;
    default: return 1;
  }
}
