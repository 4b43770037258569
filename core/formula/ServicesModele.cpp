// Services around fitted models: intersections, parameter units, parametric curves, residues, uncertainty tests
// and the update of old signal-generator calls.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "formula/Analyse.h"
#include "formula/Evaluation.h"
#include "formula/Modele.h"
#include "formula/UniteCalc.h"
#include "stats/Statistique.h"

namespace {
constexpr double nan_ = std::numeric_limits<double>::quiet_NaN();

// The clamp keeps the loops from 1 to this count within the parameters, even if the stored count
// is out of range.
int nbreParam(TgenreGrandeur genre) { return std::clamp(ctx().NbreParam[genre - ParamGlb], 0, MaxParam); }

// Propagates the ordinate's unit (per abscissa unit for differential models) into each model's tree; a unit
// conflict marks the parameters of that model incorrect. Runs again while a parameter is still open.
void passeUnites(const std::array<std::unique_ptr<Tmodele>, 5>& modeles, int nbre, TgenreGrandeur genre) {
  // A second pass lets a unit found through one model serve another that was handled before it. It
  // is skipped when the first pass leaves no parameter Adaptable, and there is never a third.
  for (int passe = 0; passe < 2; ++passe) {
    for (int m = 1; m <= nbre; ++m) {
      const Tmodele& mod = *modeles[m];
      if (!mod.calcul || mod.indexY < 0 || mod.indexY >= NbreSlots || !grandeur(mod.indexY)) continue;
      Tunite U;
      U.RecopieUnite(*grandeur(mod.indexY));
      const Tgrandeur* x = mod.indexX >= 0 && mod.indexX < NbreSlots ? grandeur(mod.indexX) : nullptr;
      // A differential model gives a derivative, so its tree has the unit of y over x, or over x²
      // at the second order: metres against seconds become m/s, then m/s².
      if (x && (mod.genreC == g_diff1 || mod.genreC == g_diff2)) U.MoinsUnite(*x);
      if (x && mod.genreC == g_diff2) U.MoinsUnite(*x);
      try {
        PropageUniteParam(mod.calcul, U);
      } catch (const EUniteError&) {
        // The conflict does not tell which parameter is at fault, so each one the model depends on
        // is marked; the other models are still handled.
        for (int k = 1; k <= nbreParam(genre); ++k)
          if (mod.depend.test(CodeParam(genre, k))) Parametre(genre, k)->Correct = false;
      }
    }
    bool ouvert = false;
    for (int k = 1; k <= nbreParam(genre); ++k) ouvert = ouvert || Parametre(genre, k)->Adaptable;
    if (!ouvert) break;
  }
}

void verifTaux(const std::array<std::unique_ptr<Tmodele>, 5>& modeles, int nbre, TgenreGrandeur genre) {
  for (int m = 1; m <= nbre; ++m) {
    const Tmodele& mod = *modeles[m];
    const Tgrandeur* y = mod.indexY >= 0 && mod.indexY < NbreSlots ? grandeur(mod.indexY) : nullptr;
    const Tgrandeur* x = mod.indexX >= 0 && mod.indexX < NbreSlots ? grandeur(mod.indexX) : nullptr;
    if (!y || !x) continue;
    for (int k = 1; k <= nbreParam(genre); ++k)
      if (mod.depend.test(CodeParam(genre, k))) Parametre(genre, k)->VerifTaux(*y, *x);
  }
}

// Leaves the parameter open: passeUnites reads Adaptable to decide whether another pass is worth
// running, and a unit conflict clears Correct afterwards.
void resetUnite(Tgrandeur& p) {
  p.SetNomUnite("");
  p.Correct = true;
  p.Adaptable = true;
  p.UniteDonnee = false;
}

// A unit error while the display name is built does not stop the caller's loop: the parameter is
// marked incorrect and its plain unit name is used instead.
std::string nomAffiche(Tgrandeur& p) {
  try {
    return p.NomAff(0);
  } catch (const EUniteError&) {
    p.Correct = false;
    return p.nomUnite();
  }
}

bool formuleIncert(const Tgrandeur& g) {
  return !g.IncertCalcA->expression.empty() || !g.IncertCalcB->expression.empty();
}
}  // namespace

// Solves E1 = E2 for the quantity q between a and b by bisection; x receives the root and y the
// value of E1 there. Both are NaN from the start, so each early return reports no solution. The
// current value of q is overwritten and not put back.
void ResoutEquation(TCodePage page, TcodeGrandeur q, Pelement E1, Pelement E2, double a, double b, double& x,
                    double& y) {
  x = nan_;
  y = nan_;
  auto& c = ctx();
  if (page < 1 || page > c.NbrePages || !c.pages[page] || q < 0 || q >= NbreSlots || !grandeur(q)) return;
  try {
    // The page's constants and parameters must be loaded before the first evaluation, as the two
    // trees read current values.
    AffecteConstParam(*c.pages[page]);
    Tgrandeur& g = *grandeur(q);
    auto f = [&](double v) {
      g.valeurCourante = v;
      return CalculExpression(E1) - CalculExpression(E2);
    };
    double fb = f(b), fa = f(a);
    // Written as a negation so that a NaN at either end is refused along with two values of the
    // same sign.
    if (!(fa * fb <= 0)) return;
    double xm = nan_;
    // At most 15 halvings: an interval of width 1 is reduced to 1/32768, and xm is one of its
    // ends. A midpoint exactly on the root makes fa 0, which ends the loop with xm there.
    for (int i = 1; i < 16 && !(fa * fb >= 0); ++i) {
      xm = (a + b) / 2;
      const double fm = f(xm);
      if (fm * fa >= 0) {
        a = xm;
        fa = fm;
      } else {
        b = xm;
        fb = fm;
      }
    }
    g.valeurCourante = xm;
    x = xm;
    y = CalculExpression(E1);
    if (std::isnan(x)) y = nan_;
  } catch (const std::exception&) {
    // The exception may come after x was set, so both are cleared again: the caller never gets a
    // root without its ordinate.
    x = nan_;
    y = nan_;
  }
}

// Finds the units of the parameters of the page models in a fixed order: reset, propagation
// through the trees, inversion, naming, then the check against the units of x and y. The genre of
// the first model decides for the whole set whether it is differential.
void CalculUniteParam() {
  auto& c = ctx();
  std::array<bool, MaxParam + 1> exempt{};
  const int nbre = std::clamp(c.NbreModele, 0, 4);
  const TgenreCalcul genre1 = nbre >= 1 ? c.fonctionTheorique[1]->genreC : g_fonction;
  if (genre1 == g_diff1 || genre1 == g_diff2) {
    for (int m = 1; m <= nbre; ++m) {
      const Pelement e = c.fonctionTheorique[m]->calcul;
      if (!e || e->TypeElement != FonctionGlb) continue;
      // In a differential model, a parameter used as varx (or vary, at the second order) of the
      // tree is exempt from the reset below and enters the propagation with the unit it already
      // has.
      for (const Tgrandeur* v : {e->varx, genre1 == g_diff2 ? e->vary : nullptr}) {
        if (!v || v->genreG != ParamNormal) continue;
        const int k = v->indexG - BaseParam(ParamNormal);
        if (k >= 1 && k <= MaxParam) exempt[k] = true;
      }
    }
  }
  for (int k = 1; k <= nbreParam(ParamNormal); ++k)
    if (!exempt[k]) resetUnite(*Parametre(ParamNormal, k));
  passeUnites(c.fonctionTheorique, nbre, ParamNormal);
  for (int k = 1; k <= nbreParam(ParamNormal); ++k) {
    Tgrandeur& p = *Parametre(ParamNormal, k);
    // Must come after passeUnites, which works on the quantity as the tree holds it, and before
    // the name is taken from the result.
    if (ctx().ParamInverse[k]) p.InverseUnite();  // the tree holds the inverse
    p.imposeNomUnite(nomAffiche(p));
  }
  verifTaux(c.fonctionTheorique, nbre, ParamNormal);
}

// The same course for the global models, without exemption or inversion; here the power and the SI
// factor are also put back to 0 and 1 before the name is built.
void CalculUniteParamGlb() {
  auto& c = ctx();
  for (int k = 1; k <= nbreParam(ParamGlb); ++k) resetUnite(*Parametre(ParamGlb, k));
  const int nbre = std::clamp(c.NbreModeleGlb, 0, 4);
  passeUnites(c.fonctionTheoriqueGlb, nbre, ParamGlb);
  for (int k = 1; k <= nbreParam(ParamGlb); ++k) {
    Tgrandeur& p = *Parametre(ParamGlb, k);
    p.puissance = 0;
    p.coeffSI = 1;
    p.imposeNomUnite(nomAffiche(p));
  }
  verifTaux(c.fonctionTheoriqueGlb, nbre, ParamGlb);
}

// Draws the curve X(t), Y(t) given by models 1 and 2, t being quantity 0. It computes 201 evenly
// spaced points, adds points where the curve bends, drops the undefined ones and sorts by t. On
// return PointFinal is the index of the last point, -1 if none is defined.
void GenereCourbeParametree(TVecteur& X, TVecteur& Y, int& PointFinal, double tmin, double tmax) {
  auto& c = ctx();
  AgranditVecteur(X, 2001);
  AgranditVecteur(Y, 2001);
  std::vector<double> T(2048);
  if (Tgrandeur* i = grandeur(cIndice)) i->valeurCourante = 0;
  Tgrandeur* t = grandeur(0);
  const Pelement ex = c.fonctionTheorique[1]->calcul, ey = c.fonctionTheorique[2]->calcul;
  auto point = [&](int k) {
    if (t) t->valeurCourante = T[k];
    try {
      X[k] = CalculExpression(ex);
      Y[k] = CalculExpression(ey);
    } catch (const std::exception&) {
      // Both coordinates are cleared even if only the second one failed, so the pair is dropped as
      // a whole later.
      X[k] = Y[k] = nan_;
    }
  };
  const double s = (tmax - tmin) / 200;
  T[0] = tmin - s;
  for (int k = 0; k <= 200; ++k) {
    if (k > 0) T[k] = T[k - 1] + s;
    point(k);
  }
  double xmin, xmax, ymin, ymax;
  MinMaxTableau(X.data(), 201, xmin, xmax);
  MinMaxTableau(Y.data(), 201, ymin, ymax);
  const double dx = (xmax - xmin) / 128, dy = (ymax - ymin) / 128;
  PointFinal = 201;
  const double f = (tmax - tmin) / 2000;
  // Visits inner points of the first grid only; the added points go after index 200 and are not
  // refined in turn. At most 100 refinements (i = 1, 3, ... 199) of 18 points fit exactly: 201 +
  // 1800 = 2001, the size given to X and Y.
  for (int i = 1; i < 200;) {
    const bool defini = !std::isnan(X[i]) && !std::isnan(Y[i]);
    // The second difference measures the bend at i: it is 0 on a straight, evenly covered stretch,
    // and more than 1/128 of the curve's extent calls for more points.
    const double ddx = std::fabs(X[i + 1] + X[i - 1] - 2 * X[i]), ddy = std::fabs(Y[i + 1] + Y[i - 1] - 2 * Y[i]);
    // The negated test is also true when a neighbour is NaN, so the edge of the domain of
    // definition is sampled more finely.
    if (defini && !(ddx <= dx && ddy <= dy) && PointFinal + 18 <= 2001) {
      for (int j = 0; j < 18; ++j) {
        // The step f is a tenth of s, so the points run from T[i-1] + 0.1s to T[i-1] + 1.8s, over
        // the intervals on both sides of i; this is why i then moves on by 2.
        T[PointFinal + j] = T[i - 1] + (j + 1) * f;
        point(PointFinal + j);
      }
      PointFinal += 18;
      i += 2;
    } else {
      ++i;
    }
  }
  int n = 0;
  for (int k = 0; k < PointFinal; ++k) {
    if (std::isnan(X[k]) || std::isnan(Y[k])) continue;
    // Compacting in place is possible because n never passes k: no point is overwritten before it
    // has been read.
    X[n] = X[k];
    Y[n] = Y[k];
    T[n] = T[k];
    ++n;
  }
  std::vector<int> ordre(n);
  std::iota(ordre.begin(), ordre.end(), 0);
  // The added points lie after the grid, so without this sort the line would jump back to each
  // refined stretch. Indices are sorted, so that X and Y receive the same order.
  std::stable_sort(ordre.begin(), ordre.end(), [&](int a, int b) { return T[a] < T[b]; });
  std::vector<double> x2(n), y2(n);
  for (int i = 0; i < n; ++i) x2[i] = X[ordre[i]], y2[i] = Y[ordre[i]];
  std::copy(x2.begin(), x2.end(), X.begin());
  std::copy(y2.begin(), y2.end(), Y.begin());
  PointFinal = n - 1;
}

void CalculResidu(const Tmodele& m, int mC, TcalculStatistiqueResidu& stat) {
  Tpage* p = ctx().pageCouranteP();
  if (!p || mC < 1 || mC > 4) return;
  // The model's bounds are cut to the rows of the page. Both ends count: rows 2 to 9 give 8
  // residues, stored from index 0.
  const int debut = std::max(p->Debut[mC], 0), fin = std::min(p->Fin[mC], p->nmes() - 1);
  const TVecteur* y = m.indexY >= 0 && m.indexY < NbreSlots ? p->ValeurVar[m.indexY].get() : nullptr;
  const TVecteur* x = m.indexX >= 0 && m.indexX < NbreSlots ? p->ValeurVar[m.indexX].get() : nullptr;
  const TVecteur& T = p->ValeurTheorique[mC];
  if (!y || !x || fin < debut) return;
  stat.SetValeur(fin - debut + 1, m.NbreParamModele);
  if (!stat.StatOK) return;
  for (int r = debut, j = 0; r <= fin; ++r, ++j) {
    // The three columns may be shorter than the page; a row missing from one of them gives NaN for
    // both residue and abscissa, which keeps j in step with r.
    const bool dans = static_cast<size_t>(r) < y->size() && static_cast<size_t>(r) < x->size() &&
                      static_cast<size_t>(r) < T.size();
    stat.Residus[j] = dans ? (*y)[r] - T[r] : nan_;
    stat.X[j] = dans ? (*x)[r] : nan_;
  }
  stat.Calcul();
}

bool IncertCalculee(const Tgrandeur& g) { return formuleIncert(g); }

// Does more than answer: a measured quantity the model depends on, with neither an uncertainty nor
// a formula for one, is given the uncertainty 0 and accepted. The ordinate is not treated so
// leniently and must have its own from the start.
bool chi2Permis(const Tmodele& m) {
  auto& c = ctx();
  const Tgrandeur* y = m.indexY >= 0 && m.indexY < NbreSlots ? grandeur(m.indexY) : nullptr;
  if (!y || !y->IncertDefinie()) return false;
  Tpage* page = c.pageCouranteP();
  bool r = true;
  for (int code = 0; code < c.NbGrandeurs && r; ++code) {
    if (!m.depend.test(code) || !grandeur(code)) continue;
    Tgrandeur& g = *grandeur(code);
    r = g.IncertDefinie();
    // With r false, this ends the loop through its condition and the answer is no: a computed
    // quantity, or one with an uncertainty formula, is not given a zero.
    if (r || g.fonct->genreC != g_experimentale || formuleIncert(g)) continue;
    if (g.genreG == Variable) {
      // A variable has its column filled for the current page only, up to its row count, while a
      // constant is set on each page.
      if (TVecteur* u = page ? page->IncertEcrite(code) : nullptr)
        std::fill(u->begin(), u->begin() + std::min<size_t>(page->nmes(), u->size()), 0.0);
    } else if (g.genreG == Constante) {
      for (int p = 1; p <= c.NbrePages; ++p) c.pages[p]->IncertConst[code] = 0;
    } else {
      continue;
    }
    r = true;
  }
  return r;
}

// Brings an old signal call up to date in place and returns whether the line changed. One call is
// handled at a time: a CRENEAU if there is one, else a TRIANGLE, else a noise call.
bool MajSyntaxeSignaux(std::string& ligne) {
  auto& c = ctx();
  if (c.Variab.Nbre < 1 || !grandeur(0)) return false;
  std::u32string texte = VersUtf32(ligne);
  // Searches run on the capitals and edits on the original text, so positions must agree in both;
  // hence one code point per element.
  std::u32string U = MajusculesAscii(texte);
  bool change = false;
  size_t p = U.find(U"CRENEAU(");
  if (p != std::u32string::npos) p += 8;
  else if ((p = U.find(U"TRIANGLE(")) != std::u32string::npos) p += 9;
  if (p == std::u32string::npos) {
    const size_t b = U.find(U"BRUIT(");
    if (b != std::u32string::npos) {
      texte.replace(b, 5, U"Noise");
      // Both texts get the same replacement, of the same length, so that the next search finds the
      // renamed call at the right place.
      U.replace(b, 5, U"NOISE");
      change = true;
    }
    p = U.find(U"NOISE(");
    if (p != std::u32string::npos) {
      p += 6;
      size_t v = p;
      while (v < texte.size() && texte[v] != U')' && texte[v] != U',') ++v;
      if (v < texte.size() && texte[v] == U',') {
        size_t f = texte.find(U')', v);
        if (f == std::u32string::npos) f = texte.size() - 1;
        // Keeps the first argument alone: Noise(2,5) becomes Noise(2).
        texte.erase(v, f - v);
        change = true;
      }
    }
  } else {
    const size_t fin = std::min(texte.find(U')', p), texte.size());
    const size_t virgule = texte.find(U',', p);
    const int virgules = static_cast<int>(std::count(texte.begin() + p, texte.begin() + fin, U','));
    // The present syntax allows CRENEAU(t,f) too: only a first argument that reads no variable is an old call.
    bool premierEstGrandeur = false;
    // With no comma the single argument is not examined: it is taken as that of an old call, and
    // the variable is put before it.
    if (virgules >= 1) {
      const std::u32string premier = texte.substr(p, std::min(virgule, fin) - p);
      for (size_t i = 0; i < premier.size() && !premierEstGrandeur;) {
        if (!isLettre(premier[i])) {
          ++i;
          continue;
        }
        // Takes the whole name before looking it up, so that a variable t is not seen inside a
        // longer name.
        size_t j = i;
        while (j < premier.size() && isCaractereNom(premier[j])) ++j;
        const TcodeGrandeur code = IndexNom(VersUtf8(premier.substr(i, j - i)));
        if (code != grandeurInconnue && grandeur(code) && grandeur(code)->genreG == Variable) premierEstGrandeur = true;
        i = j;
      }
    }
    // With t as variable 0, TRIANGLE(2,50) becomes TRIANGLE(t,2,50), while CRENEAU(t,f) stays as
    // it is. Two commas mean that the call already has its three arguments.
    if (virgules < 2 && !premierEstGrandeur) {
      texte.insert(p, VersUtf32(grandeur(0)->nom) + U",");
      change = true;
    }
  }
  if (change) ligne = VersUtf8(texte);
  return change;
}
