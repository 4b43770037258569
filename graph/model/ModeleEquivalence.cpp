/*
 * Fits one logarithmic branch of a curve to a few points by Gauss-Newton with step halving, then
 * tabulates its value and slope. The overload without columns finds them in the current page and
 * hands them to the other, which sums the normal equations from Derivees, inverts them with
 * InverseCholesky and moves valeurParam. The caller sets debut, fin, signe and starting parameters
 * beforehand, since the fit starts from whatever valeurParam holds. Results stay in the object, so
 * the two shared models must be read before their next use.
 */
#include "model/ModeleEquivalence.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "data/Contexte.h"
#include "data/TableGrandeurs.h"

namespace {

constexpr int MaxP = 10;
using Matrice = std::array<std::array<double, MaxP>, MaxP>;

// Inverse of the symmetric matrix A (lower triangle used) through its Cholesky factor L·Lᵀ. A pivot whose square
// root cannot be taken zeroes its row and column in the matrix and the factor; substitutions through a zero pivot
// give 0.
Matrice InverseCholesky(Matrice A, int n) {
  Matrice L{};
  for (int k = 0; k < n; ++k) {
    double s = A[k][k];
    for (int j = 0; j < k; ++j) s -= L[k][j] * L[k][j];
    // Written as a negation so that NaN is refused too. A dropped parameter gets a zero row and
    // column in the inverse, hence a zero step, while the others are still solved.
    if (!(s > 0) || !std::isfinite(s)) {
      for (int j = 0; j < n; ++j) A[k][j] = A[j][k] = L[k][j] = L[j][k] = 0;
      continue;
    }
    L[k][k] = std::sqrt(s);
    for (int i = k + 1; i < n; ++i) {
      double t = A[i][k];
      for (int j = 0; j < k; ++j) t -= L[i][j] * L[k][j];
      L[i][k] = t / L[k][k];
    }
  }
  Matrice inverse{};
  // Column c of the inverse solves L·z = e_c from the top down, then Lᵀ·w = z from the bottom up,
  // which is why the second pass reads L[j][i].
  for (int c = 0; c < n; ++c) {
    std::array<double, MaxP> z{}, w{};
    for (int i = 0; i < n; ++i) {
      double t = i == c ? 1 : 0;
      for (int j = 0; j < i; ++j) t -= L[i][j] * z[j];
      z[i] = L[i][i] != 0 ? t / L[i][i] : 0;
    }
    for (int i = n - 1; i >= 0; --i) {
      double t = z[i];
      for (int j = i + 1; j < n; ++j) t -= L[j][i] * w[j];
      w[i] = L[i][i] != 0 ? t / L[i][i] : 0;
    }
    for (int i = 0; i < n; ++i) inverse[i][c] = w[i];
  }
  return inverse;
}

}  // namespace

tModeleEquivalence::tModeleEquivalence(tPositionEquivalence position)
    : Xl(42, 0.0), Yl(42, 0.0), Yder(42, 0.0), positionEquivalence(position) {}

bool tModeleEquivalence::Derivees(double x, double& y, double* d) const {
  const double p1 = valeurParam[1], p2 = valeurParam[2];
  const bool avecP3 = positionEquivalence == pEAvant || positionEquivalence == pEApres;
  const double p3 = avecP3 ? valeurParam[3] : 1;
  const bool avant = positionEquivalence == pAvant || positionEquivalence == pEAvant;
  // Positive only on the model's own side of p2. Elsewhere the logarithm gives NaN, or an infinity
  // at p2 itself, and the finite tests at the end turn both into false.
  const double u = avant ? p2 - x : x - p2;  // the argument of the logarithm
  const double L = std::log10(u);
  const double s = signe;
  y = avant ? p1 - s * p3 * L : p1 + s * p3 * L;
  d[0] = 1;
  // One formula serves both sides, because the sign of the logarithm term and that of du/dp2
  // change together.
  d[1] = -s * p3 / (std::numbers::ln10 * u);
  // d[2] is set only when p3 exists. The loop below reads NParam entries, so NParam must not
  // exceed 2 otherwise; the clamp in EffectueModeleNum keeps that rule.
  if (avecP3) d[2] = avant ? -s * L : s * L;
  bool ok = std::isfinite(y);
  for (int k = 0; k < NParam; ++k) ok = ok && std::isfinite(d[k]);
  return ok;
}

double tModeleEquivalence::Valeur(double x) const {
  double y, d[3];
  Derivees(x, y, d);
  return y;
}

double tModeleEquivalence::Pente(double x) const {
  const bool avecP3 = positionEquivalence == pEAvant || positionEquivalence == pEApres;
  const double p3 = avecP3 ? valeurParam[3] : 1;
  // the same expression on both sides: s·p3 / (ln10·(p2 − x)) before, −s·p3 / (ln10·(p2 − x)) after
  const double pente = signe * p3 / (std::numbers::ln10 * (valeurParam[2] - x));
  return positionEquivalence == pAvant || positionEquivalence == pEAvant ? pente : -pente;
}

bool tModeleEquivalence::EffectueModeleNum() {
  auto& c = ctx();
  const Tpage* page = c.pageCouranteP();
  auto colonne = [&](TcodeGrandeur k) -> const TVecteur* {
    return page && k >= 0 && k < c.NbGrandeurs ? page->ValeurVar[k].get() : nullptr;
  };
  const TVecteur *x = colonne(indexX), *y = colonne(indexY);
  if (!x || !y || fin >= page->nmes()) return false;
  return EffectueModeleNum(*x, *y);
}

bool tModeleEquivalence::EffectueModeleNum(const TVecteur& x, const TVecteur& y) {
  iterations = 0;
  const int n = fin - debut + 1;
  const int taille = static_cast<int>(std::min(x.size(), y.size()));
  NParam = std::clamp(NParam, 1, (positionEquivalence == pEAvant || positionEquivalence == pEApres) ? 3 : 2);
  if (debut < 0 || n < 1 || fin >= taille) return false;
  valeurYth.assign(n, 0.0);
  const int np = NParam;
  double T = 0;
  for (int k = debut; k <= fin; ++k) T += y[k] * y[k];
  double S = 0, Sold = 2 * T, sigma = 0;
  Matrice A{};
  std::array<double, MaxP> B{};
  bool erreur = false, diverge = false, converge = false;
  // Recomputes the residuals, S and the normal equations at the current valeurParam, filling the
  // lower triangle of A. A point that cannot be evaluated is left out of the sums but raises
  // erreur.
  auto evalue = [&] {
    erreur = false;
    S = 0;
    A = {};
    B = {};
    for (int k = debut; k <= fin; ++k) {
      double m, d[3];
      if (!Derivees(x[k], m, d)) {
        erreur = true;
        continue;
      }
      valeurYth[k - debut] = m;
      const double r = m - y[k];
      S += r * r;
      for (int i = 0; i < np; ++i) {
        for (int j = 0; j <= i; ++j) A[i][j] += d[i] * d[j];
        B[i] += d[i] * r;
      }
    }
    if (!std::isfinite(S)) erreur = true;
    sigma = std::sqrt(S / T);
    // S is compared with the sum at the start of the iteration, not with the previous trial. The
    // negation makes a NaN count as divergence.
    diverge = !(S - Sold <= 1e-7 * S);
    converge = std::fabs(S - Sold) < 0.001 * Sold || sigma < 0.001;
  };
  evalue();
  if (erreur) return false;
  // The starting point may not end the fit: at least one step is tried.
  converge = false;
  for (int iteration = 1; iteration <= 33; ++iteration) {
    iterations = iteration;
    Sold = S;
    for (int i = 0; i < np; ++i)
      for (int j = i + 1; j < np; ++j) A[i][j] = A[j][i];
    const Matrice inverse = InverseCholesky(A, np);
    std::array<double, MaxP> delta{}, p0{};
    for (int i = 0; i < np; ++i) {
      double t = 0;
      for (int j = 0; j < np; ++j) t -= inverse[i][j] * B[j];
      if (!std::isfinite(t) || std::fabs(t) > 1e36) return false;
      delta[i] = t;
      p0[i] = valeurParam[i + 1];
    }
    auto applique = [&](double f) {
      // Each trial starts again from p0, so a halved step replaces the previous one instead of
      // adding to it.
      for (int i = 0; i < np; ++i) valeurParam[i + 1] = p0[i] + f * delta[i];
      evalue();
    };
    applique(1);
    double f = 1;
    // At most six halvings, down to 1/64 of the step.
    for (int k = 0; k < 6 && (diverge || erreur); ++k) {
      f /= 2;
      applique(f);
    }
    // S still grows after the halvings: the result is kept if the change is tiny, sigma is small
    // or this is the first iteration. Otherwise the fit fails, with valeurParam left at the last
    // trial.
    if (diverge && !erreur) {
      if (!(converge || iteration == 1)) return false;
      evalue();
      converge = true;
    }
    if (erreur) return false;
    if (converge) break;
  }
  // Each half of the points gets 20 intervals, and entry 20 is their common abscissa. With debut 3
  // and fin 6 the split falls on point 4. The table is also filled when 33 iterations pass without
  // convergence.
  const int milieu = (debut + fin) / 2;
  for (int k = 0; k <= 20; ++k) {
    Xl[k] = x[debut] + (x[milieu] - x[debut]) * k / 20;
    Xl[20 + k] = x[milieu] + (x[fin] - x[milieu]) * k / 20;
  }
  for (int k = 0; k <= 40; ++k) {
    Yl[k] = Valeur(Xl[k]);
    Yder[k] = Pente(Xl[k]);
  }
  return converge;
}

tModeleEquivalence& modeleAvant() {
  static tModeleEquivalence m(pAvant);
  return m;
}

tModeleEquivalence& modeleApres() {
  static tModeleEquivalence m(pApres);
  return m;
}
