/*
 * Settles which quantity is studied and fills the statistics from the document's pages. Choisit
 * turns the stored names into codes; when the studied name is unknown it guesses a quantity and
 * has RemplitPages fill everything, otherwise it leaves the filling to its caller. A variable
 * fills one statistics object per page, while a constant or parameter puts one number per page in
 * StatGlb. statCourante points into one or the other without owning it, so for a variable it has
 * to be taken again when the current page changes.
 */
#include "calculstat/ChoixStat.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "numeric/Vecteur.h"

namespace {

const TVecteur* Colonne(const Tpage& page, TcodeGrandeur code) {
  if (code < 0 || code >= NbreSlots) return nullptr;
  return page.ValeurVar[code].get();
}

int Lignes(const Tpage& page, const TVecteur* v) {
  return v ? std::min(page.nmes(), static_cast<int>(v->size())) : 0;
}

bool EstVariableCode(TcodeGrandeur code) {
  const Tgrandeur* g = code >= 0 && code < ctx().NbGrandeurs ? grandeur(code) : nullptr;
  return g && g->genreG == Variable;
}

const TVecteur& Vide() {
  static const TVecteur v;
  return v;
}

}  // namespace

// With no common row the answer is true. A NaN count fails because the comparison is negated,
// while two NaN values are no duplicates, since == does not match them.
bool TestEffectifs(const Tpage& page, TcodeGrandeur valeurs, TcodeGrandeur effectifs) {
  const TVecteur *v = Colonne(page, valeurs), *e = Colonne(page, effectifs);
  if (!v || !e) return false;
  const int n = std::min(Lignes(page, v), Lignes(page, e));
  int32_t k;
  for (int i = 0; i < n; ++i)
    if (!((*e)[i] >= 0) || !isEntier((*e)[i], k)) return false;
  std::vector<double> tries(v->begin(), v->begin() + n);
  // NaN goes after the numbers: a plain < would not give std::sort the strict ordering it
  // requires, and equal values might not end up side by side.
  std::sort(tries.begin(), tries.end(), [](double a, double b) { return a < b || (!std::isnan(a) && std::isnan(b)); });
  return std::adjacent_find(tries.begin(), tries.end()) == tries.end();
}

bool TestFrequences(const Tpage& page, TcodeGrandeur frequences) {
  const TVecteur* f = Colonne(page, frequences);
  if (!f) return false;
  double s = 0;
  for (int i = 0, n = Lignes(page, f); i < n; ++i) s += (*f)[i];
  // Accepts shares or percentages: 0.2 + 0.3 + 0.5 gives 1, and a sum of 99.5 passes where 99 does
  // not. No rows (sum 0) or a NaN gives false.
  return std::fabs(s - 1) < 0.01 || std::fabs(s - 100) < 1;
}

TchoixStat::TchoixStat() {
  StatGlb.setTaille(33);
  StatGlb.avecTri = true;
}

bool TchoixStat::EstVariable() const { return EstVariableCode(indexStat); }

bool TchoixStat::Choisit() {
  auto& c = ctx();
  if (c.NbGrandeurs == 0 || c.NbrePages == 0 || !c.pageCouranteP()) return false;
  indexStat = IndexNom(NomStat);
  if (indexStat == grandeurInconnue) {
    classe = csAuto;
    if (c.VariabExp.Nbre <= 1 || c.Variab.Nbre < 2) {
      indexStat = c.Variab.index[0];
      if (indexStat != grandeurInconnue) NomStat = grandeur(indexStat)->nom;
    } else {
      const TcodeGrandeur A = c.Variab.index[0], B = c.Variab.index[1];
      const Tpage& p = *c.pageCouranteP();
      TcodeGrandeur valeurs = B, effectifs = A;
      bool trouve = false;
      if (TestEffectifs(p, A, B)) {
        valeurs = A, effectifs = B, classe = csEffectifDonne, trouve = true;
      } else if (TestFrequences(p, B)) {
        valeurs = A, effectifs = B, classe = csFrequenceDonnee, trouve = true;
      }
      // Not an else: this test overrides the two above. With A = 1, 2, 3 and B = 5, 8, 4 both
      // readings pass and B is studied with A as counts; with B = 5, 8, 5 the duplicate leaves A
      // as the values.
      if (TestEffectifs(p, B, A)) valeurs = B, effectifs = A, classe = csEffectifDonne, trouve = true;
      indexStat = valeurs;
      indexEffectif = effectifs;
      // Names are stored only for a recognised pair; otherwise NomStat stays as it was and a later
      // call can guess again.
      if (trouve) {
        NomStat = grandeur(valeurs)->nom;
        NomEffectif = grandeur(effectifs)->nom;
      }
    }
    RemplitPages();
  }
  if (EstVariable()) statCourante = c.pageCouranteP()->Stat.get();
  indexEffectif = IndexNom(NomEffectif);
  if (indexEffectif == grandeurInconnue) {
    indexEffectif = c.Variab.index[0];
    if (indexEffectif != grandeurInconnue) NomEffectif = grandeur(indexEffectif)->nom;
    if (classe == csEffectifDonne) classe = csAuto;
  }
  if (!statCourante) PrendStatCourante();
  return true;
}

void TchoixStat::PrendStatCourante() {
  Tpage* p = ctx().pageCouranteP();
  statCourante = EstVariable() && p ? p->Stat.get() : &StatGlb;
}

TcalculStatistique* TchoixStat::StatPage(int numero) {
  auto& c = ctx();
  if (!EstVariable()) return &StatGlb;
  if (numero < 1 || numero > c.NbrePages) return nullptr;
  return c.page(numero).Stat.get();
}

void TchoixStat::RemplitUnePage(int numero) {
  Tpage& p = ctx().page(numero);
  TcalculStatistique& s = *p.Stat;
  s.StatOK = false;
  s.ClasseStat = classe;
  const TVecteur* valeurs = Colonne(p, indexStat);
  if (EstVariable() && (classe == csEffectifDonne || classe == csFrequenceDonnee)) {
    const TVecteur* effectifs = Colonne(p, indexEffectif);
    const int n = std::min(Lignes(p, valeurs), Lignes(p, effectifs));
    const TVecteur& v = valeurs ? *valeurs : Vide();
    const TVecteur& e = effectifs ? *effectifs : Vide();
    s.SetValeurEffectif(v, e, n);
    // The pair was refused in this mode, so the other one is tried. If it works, classe changes
    // too, and the pages filled afterwards start from it.
    if (!s.StatOK) {
      const TClasseStat autre = classe == csEffectifDonne ? csFrequenceDonnee : csEffectifDonne;
      s.ClasseStat = autre;
      s.SetValeurEffectif(v, e, n);
      if (s.StatOK) classe = autre;
    }
  } else if (EstVariable()) {
    s.SetValeur(valeurs ? *valeurs : Vide(), Lignes(p, valeurs), true);
  } else if (numero - 1 < static_cast<int>(StatGlb.Donnees.size())) {
    StatGlb.Donnees[numero - 1] = p.ValeurParametre(indexStat);
  }
}

void TchoixStat::RemplitPages() {
  auto& c = ctx();
  if (!EstVariable()) {
    StatGlb.Donnees.assign(static_cast<size_t>(c.NbrePages), NAN);
    StatGlb.SetNbre(c.NbrePages);
    StatGlb.StatOK = false;
    StatGlb.avecTri = true;
    StatGlb.ClasseStat = classe == csEffectifDonne || classe == csFrequenceDonnee ? csAuto : classe;
    statCourante = &StatGlb;
  }
  for (int p = 1; p <= c.NbrePages; ++p) RemplitUnePage(p);
  // Has to follow the loop: the slots are indexed by page number until then, and sorting would
  // move them.
  if (!EstVariable()) StatGlb.Calcul();
}

void TchoixStat::RemplitPage(int numero) {
  auto& c = ctx();
  if (!EstVariable() || numero < 1 || numero > c.NbrePages) return;
  if (c.page(numero).Stat->Nbre() > 0) return;
  RemplitUnePage(numero);
}
