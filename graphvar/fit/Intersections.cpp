// Where consecutive models cross, with the uncertainty of the crossing point.
#include <algorithm>
#include <cmath>

#include "base/Reglages.h"
#include "data/TableGrandeurs.h"
#include "fit/Modelisation.h"
#include "formula/AnalyseExpression.h"
#include "formula/Modele.h"
#include "numeric/TablesStat.h"
#include "stats/DeuxVar.h"

namespace {
Tmodele& modele(int m) { return *ctx().fonctionTheorique[m]; }

// A line's slope a and intercept b, their uncertainties sa and sb, and the covariance of the two.
struct Droite {
  double a, b, sa, sb, cov;
};

// The crossing of line m (y = a·x + b) with line m-1, expanded by t.
void Croisement(Tpage& page, int m, const Droite& d2, const Droite& d1, double t) {
  // From a2·x + b2 = a1·x + b1. With y = 3x + 1 and y = x + 5, da = 2 and db = 4, so the crossing
  // is at x = 2, y = 7.
  const double da = d2.a - d1.a, db = d1.b - d2.b;
  const double k3 = 2 * db / (da * da * da), k4 = db * db / (da * da * da * da);
  page.X_inter[m] = db / da;
  page.Y_inter[m] = (d2.a * d1.b - d1.a * d2.b) / da;
  // First-order propagation of the four uncertainties. Slope and intercept of one line are
  // correlated, hence the k3 term; the two lines are taken as independent of each other.
  page.sigmaX_inter[m] =
      t * std::sqrt((d2.sb * d2.sb + d1.sb * d1.sb) / (da * da) + (d2.sa * d2.sa + d1.sa * d1.sa) * k4 +
                    (d2.cov + d1.cov) * k3);
  page.sigmaY_inter[m] =
      t * std::sqrt((std::pow(d2.a * d1.sb, 2) + std::pow(d1.a * d2.sb, 2)) / (da * da) +
                    (std::pow(d1.a * d2.sa, 2) + std::pow(d2.a * d1.sa, 2)) * k4 +
                    (d1.a * d1.a * d2.cov + d2.a * d2.a * d1.cov) * k3);
  // Parallel lines make da zero and the quotients infinite or NaN; both coordinates then become
  // NaN, so that no half-valid point remains.
  if (!std::isfinite(page.X_inter[m]) || !std::isfinite(page.Y_inter[m])) page.X_inter[m] = page.Y_inter[m] = NaN;
}
}  // namespace

// Takes the lines from the fitted parameters. False sends the caller to the regression, which
// writes over what was stored here.
bool TModelisation::intersectionParametres(Tpage& page, int m) {
  int pente2, origine2, pente1, origine1;
  CherchePenteOrigine(modele(m), pente2, origine2);
  CherchePenteOrigine(modele(m - 1), pente1, origine1);
  // An index of 0 stands for a slope or intercept that was not found among the model's parameters.
  if (pente2 == 0 || origine2 == 0 || pente1 == 0 || origine1 == 0) return false;
  const TableauParam& v = page.ValeurParam[0];
  auto droite = [&](int pente, int origine) {
    return Droite{v[pente], v[origine], page.incertParam[pente], page.incertParam[origine],
                  page.CovarianceParam[pente][origine]};
  };
  // One factor for two lines with different numbers of points, the geometric mean: 2 and 4.5 give
  // 3.
  const double t = std::sqrt(StudentT95(modele(m).NbrePointsModele) * StudentT95(modele(m - 1).NbrePointsModele));
  Croisement(page, m, droite(pente2, origine2), droite(pente1, origine1), t);
  return std::isfinite(page.X_inter[m]) && std::isfinite(page.sigmaX_inter[m]);
}

// Uses the fitted parameters when chi2 is active and they give a finite result, otherwise a
// regression of the data over each model's own interval.
void TModelisation::intersectionDroites(Tpage& page, int m) {
  if (page.chi2Actif && intersectionParametres(page, m)) return;
  TStatistiqueDeuxVar s2, s1;
  auto droite = [&](int k, TStatistiqueDeuxVar& s) {
    const Tmodele& mod = modele(k);
    const TVecteur* x = page.ValeurVar[mod.indexX].get();
    const TVecteur* y = page.ValeurVar[mod.indexY].get();
    if (!x || !y) return false;
    s.Init(*x, *y, page.Debut[k], page.Fin[k]);
    return true;
  };
  if (!droite(m, s2) || !droite(m - 1, s1)) {
    page.X_inter[m] = page.Y_inter[m] = NaN;
    return;
  }
  auto d = [](const TStatistiqueDeuxVar& s) {
    return Droite{s.pente, s.Y0, s.sigmaPente, s.sigmaY0, s.covariancePenteY0};
  };
  // Each regression estimates two parameters, which leaves n - 2 degrees of freedom.
  const double t = std::sqrt(StudentT95(s2.Nbre() - 2) * StudentT95(s1.Nbre() - 2));
  Croisement(page, m, d(s2), d(s1), t);
}

// Entry m holds the crossing of models m-1 and m, so the entries start at 2.
void TModelisation::CalculIntersections() {
  auto& c = ctx();
  Tpage* pageP = c.pageCouranteP();
  if (!pageP || !IsModeleSysteme || c.NbreModele < 2 || modele(1).genreC != g_fonction) return;
  Tpage& page = *pageP;
  for (int m = 2; m <= c.NbreModele; ++m) {
    const Tmodele& m2 = modele(m);
    const Tmodele& m1 = modele(m - 1);
    // Cleared before the tests, so that a pair skipped below doesn't keep the crossing of an
    // earlier fit.
    page.X_inter[m] = page.Y_inter[m] = NaN;
    page.sigmaX_inter[m] = page.sigmaY_inter[m] = 0;
    if (m1.indexX != m2.indexX || m1.indexY != m2.indexY || m2.indexX < 0 || m2.indexX >= NbreSlots) continue;
    if (m1.Lineaire && m2.Lineaire) {
      intersectionDroites(page, m);
      continue;
    }
    // Rows between which the crossing is sought: the gap between separate intervals, or their
    // common part, widened by one row at each end. Intervals 0..10 and 15..30 give 9..16; 0..20
    // and 15..30 give 14..21.
    const int D1 = page.Debut[m - 1], F1 = page.Fin[m - 1], D2 = page.Debut[m], F2 = page.Fin[m];
    int lo, hi;
    if (D2 > F1) lo = F1 - 1, hi = D2 + 1;
    else if (D1 > F2) lo = F2 - 1, hi = D1 + 1;
    else lo = std::max(D1, D2) - 1, hi = std::min(F1, F2) + 1;
    while (hi - lo < 5) --lo, ++hi;
    // Clipped after the widening, which may have gone past the ends of the page.
    lo = std::max(lo, 0);
    hi = std::min(hi, page.nmes() - 1);
    const TVecteur* X = page.ValeurVar[m2.indexX].get();
    if (!X || hi < lo || static_cast<size_t>(hi) >= X->size()) continue;
    // the models read the abscissa in SI when the option says so
    const Tgrandeur* gx = grandeur(m2.indexX);
    // The bounds are multiplied by this factor for the solver, and the abscissa found is divided
    // by it to return to the column's unit.
    const double cx = reglages().UniteSI && gx && gx->fonct->genreC == g_experimentale ? gx->coeffSI : 1;
    double x, y;
    // This route gives no uncertainty: both sigmas stay at the 0 set above.
    ResoutEquation(c.pageCourante, m2.indexX, m1.calcul, m2.calcul, (*X)[lo] * cx, (*X)[hi] * cx, x, y);
    page.X_inter[m] = x / cx;
    page.Y_inter[m] = y / m1.CoeffSI;
  }
}
