/*
 * Estimates slopes and curvatures of sampled columns by fitting a low-degree polynomial over a
 * sliding window and reading its derivatives at the wanted abscissa. The column functions clamp
 * their settings, then share one routine that fits both ends and handles inner windows as weighted
 * sums; the point functions share another that fits one window. Output columns are enlarged when
 * too short but not shrunk, so rows past the used length keep their old content. The extremum
 * search runs on the first-derivative column, while the uncertainty column uses only each row's
 * two neighbours.
 */
#include "signal/Derivees.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/Reglages.h"
#include "signal/PolynomeLocal.h"

namespace {

// Rows that both columns really hold.
int Lignes(const TVecteur& x, const TVecteur& y, int n) {
  return std::max(0, std::min({n, static_cast<int>(x.size()), static_cast<int>(y.size())}));
}

// nbre lowered by steps of 2 until it is at most borne, in one go (nbre may come from anywhere).
int Reduit(int nbre, int borne) {
  if (nbre <= borne) return nbre;
  // Rounds the excess up to whole steps so the parity of nbre is kept: nbre 9 with borne 4 gives
  // pas 3 and returns 3. The 64-bit difference cannot overflow.
  const int64_t pas = (static_cast<int64_t>(nbre) - borne + 1) / 2;
  return static_cast<int>(nbre - 2 * pas);
}

// Filling with NaN first lets callers return early and still leave rows 0 to n-1 marked as
// missing.
void Remplit(TVecteur& v, int n) {
  if (v.size() < static_cast<size_t>(n)) v.resize(n);
  std::fill(v.begin(), v.begin() + n, NAN);
}

// One column of derivatives (ordre 1 or 2). The window of centre c holds the nbre points from c - h, h = nbre div 2
// (for an even nbre the window reaches one point further on the right than on the left).
void ColonneDerivee(const TVecteur& x, const TVecteur& y, int n, int nbre, int degre, bool extrapole, int ordre,
                    TVecteur& d) {
  const int h = nbre / 2;
  // With n = 10 and nbre = 4, h is 2 and dernier is 8, whose window is rows 6 to 9. The test below
  // fails to find a centre exactly when n < nbre.
  const int dernier = n - nbre + h;  // last centre whose window stays inside the column
  if (dernier < h) return;
  auto valeur = [ordre](const TAjustementLocal& p, double xi) {
    return ordre == 1 ? p.Derivee(xi) : p.DeriveeSeconde(xi);
  };
  // both end windows also serve the extrapolated rows
  const TAjustementLocal premier = AjustePolynome(x.data(), y.data(), 0, nbre, degre, x[h], false);
  d[h] = valeur(premier, x[h]);
  // Without extrapolation the first h rows keep the NaN written by the caller.
  if (extrapole)
    for (int i = 0; i < h; ++i) d[i] = valeur(premier, x[i]);
  const TAjustementLocal fin =
      AjustePolynome(x.data(), y.data(), dernier - h, dernier - h + nbre, degre, x[dernier], false);
  d[dernier] = valeur(fin, x[dernier]);
  if (extrapole)
    for (int i = dernier + 1; i < n; ++i) d[i] = valeur(fin, x[i]);
  // inside, windows whose abscissa offsets repeat (regular sampling) share one set of weights
  std::vector<double> decalages(nbre), courants(nbre), poids(nbre);
  double echelle = 0.0, diviseur = 1.0;
  bool poidsPrets = false;
  for (int c = h + 1; c < dernier; ++c) {
    const double* xs = x.data() + (c - h);
    const double xc = x[c];
    bool meme = poidsPrets, manquant = false;
    // offsets equal up to the rounding of the abscissas themselves, never beyond 1e-9 of the window
    const double tolerance = std::min(std::max(1e-12 * echelle, 4 * DBL_EPSILON * std::fabs(xc)), 1e-9 * echelle);
    double hmax = 0.0;
    for (int i = 0; i < nbre; ++i) {
      const double e = xs[i] - xc;
      if (std::isnan(e)) manquant = true;
      // The comparison is with the offsets that produced the weights, not with the previous
      // window, so small drifts cannot add up. The negated test also rejects a NaN difference.
      if (meme && !(std::fabs(e - decalages[i]) <= tolerance)) meme = false;
      courants[i] = e;
      hmax = std::max(hmax, std::fabs(e));
    }
    if (manquant) {
      d[c] = NAN;
      continue;
    }
    if (!meme) {
      if (!PoidsDerivee(courants.data(), nbre, hmax, degre, ordre, poids.data())) {
        // After a failure poids can no longer be assumed to match decalages, so the next window
        // must compute its own weights.
        poidsPrets = false;
        d[c] = NAN;
        continue;
      }
      decalages.swap(courants);
      echelle = hmax;
      // The weights apply to abscissas scaled by hmax, so a slope is divided by hmax and a second
      // derivative by its square: 0.25 for hmax 0.5.
      diviseur = ordre == 1 ? hmax : hmax * hmax;
      poidsPrets = true;
    }
    const double* ys = y.data() + (c - h);
    double s = 0.0;
    for (int i = 0; i < nbre; ++i) s += poids[i] * ys[i];
    // A NaN or infinite ordinate makes the sum non-finite, so it blanks only the rows whose window
    // contains it.
    d[c] = std::isfinite(s) ? s / diviseur : NAN;
  }
}

}  // namespace

void DeriveeVecteur(const TVecteur& x, const TVecteur& y, int n, int nbre, int degre, TVecteur& dy) {
  n = Lignes(x, y, n);
  Remplit(dy, n);
  // A window too long for the column is shortened with its parity kept: nbre 11 over 6 rows
  // becomes 5.
  if (n < nbre) nbre = Reduit(nbre - 2, std::max(n, 3));
  if (nbre < 3) nbre = 3;
  degre = std::clamp(degre, 1, 3);
  // A cubic has four coefficients, so windows of 3 or 4 points use a parabola to keep some
  // smoothing.
  if (degre == 3 && nbre < 5) degre = 2;
  if (nbre > n) return;
  ColonneDerivee(x, y, n, nbre, degre, reglages().DeriveeExtrapole, 1, dy);
}

void DeriveeSecondeVecteur(const TVecteur& x, const TVecteur& y, int n, int nbre, int degre, TVecteur& d2y) {
  n = Lignes(x, y, n);
  Remplit(d2y, n);
  degre = std::clamp(degre, 2, 3);
  if (nbre < 5) nbre = 5;
  // Unlike the first derivative, the window is not shortened here: a column with fewer than nbre
  // rows stays NaN.
  if (n < nbre) return;
  ColonneDerivee(x, y, n, nbre, degre, true, 2, d2y);
}

namespace {

// The window of DeriveePoint and DeriveeSecondePoint: nbre + 1 points around i, kept inside the column.
double DeriveeEnPoint(const TVecteur& x, const TVecteur& y, int i, int nbre, int degre, int n, int ordre) {
  n = Lignes(x, y, n);
  if (i < 0 || i >= n || std::isnan(x[i]) || std::isnan(y[i])) return NAN;
  if (degre < 1 || degre > 3) return NAN;
  // nbre counts intervals here, hence the bound n - 1 for a window of nbre + 1 points.
  nbre = Reduit(nbre, std::max(3, n - 1));
  if (nbre >= n || nbre < 1) return NAN;
  int b = std::max(i - nbre / 2, 0);
  int e = b + nbre;
  // Shifts the window left without shortening it: n 10, i 9, nbre 4 gives rows 5 to 9.
  if (e >= n) {
    e = n - 1;
    b = e - nbre;
  }
  const TAjustementLocal p = AjustePolynome(x.data(), y.data(), b, e + 1, degre, x[i], true);
  return ordre == 1 ? p.Derivee(x[i]) : p.DeriveeSeconde(x[i]);
}

}  // namespace

double DeriveePoint(const TVecteur& x, const TVecteur& y, int i, int nbre, int degre, int n) {
  return DeriveeEnPoint(x, y, i, nbre, degre, n, 1);
}

double DeriveeSecondePoint(const TVecteur& x, const TVecteur& y, int i, int nbre, int degre, int n) {
  return DeriveeEnPoint(x, y, i, nbre, degre, n, 2);
}

void PolynomeLocal(const TVecteur& x, const TVecteur& y, int nbre, TVecteur& X, TVecteur& Y, TVecteur& P, int i) {
  const int n = Lignes(x, y, static_cast<int>(x.size()));
  for (TVecteur* v : {&X, &Y, &P}) Remplit(*v, 42);
  if (n < 3 || i < 0 || i >= n) return;
  int h = std::max(nbre / 2, 1);
  if (2 * h + 1 > n) h = (n - 1) / 2;
  // near an end the window slides inwards rather than reading outside the column
  const int b = std::clamp(i - h, 0, n - 1 - 2 * h);
  const int e = b + 2 * h;
  const TAjustementLocal p = AjustePolynome(x.data(), y.data(), b, e + 1, 2, x[i], false);
  const double x0 = x[i];
  // Separate steps on each side make the samples span the whole window even when i is off centre.
  // At i = 0 the left step is zero, so X[0] to X[20] all equal x0. Slot 41 stays NaN.
  const double sR = (x[e] - x0) / 20.0, sL = (x[b] - x0) / 20.0;
  for (int k = 0; k <= 20; ++k) {
    X[20 + k] = x0 + k * sR;
    X[20 - k] = x0 + k * sL;
  }
  for (int k = 0; k <= 40; ++k) {
    Y[k] = p.Valeur(X[k]);
    P[k] = p.Derivee(X[k]);
  }
}

double DeriveeParabole(const TVecteur& x, const TVecteur& y, int i, double X) {
  const int n = Lignes(x, y, static_cast<int>(x.size()));
  if (i < 1 || i > n - 2) return NAN;
  return AjustePolynome(x.data(), y.data(), i - 1, i + 2, 2, x[i], false).Derivee(X);
}

void ChercheExtremums(const TVecteur& x, const TVecteur& y, int n, TVecteur& X, TVecteur& Y, int& count, bool maxima) {
  n = Lignes(x, y, n);
  count = 0;
  if (X.size() < static_cast<size_t>(n)) X.resize(n);
  if (Y.size() < static_cast<size_t>(n)) Y.resize(n);
  TVecteur dy;
  DeriveeVecteur(x, y, n, reglages().DeriveeNbrePoints, reglages().DeriveeDegre, dy);
  for (int i = 0; i + 1 < n; ++i) {
    // The strict test on the second slope counts a zero once: slopes 1, 0, -1 match only at the
    // pair 0, -1. It also keeps the divisor below nonzero, and NaN slopes never match.
    const bool trouve = maxima ? (dy[i] >= 0 && dy[i + 1] < 0) : (dy[i] <= 0 && dy[i + 1] > 0);
    if (!trouve) continue;
    // Linear zero of the slope: slopes 2 and -1 at abscissas 4 and 7 give 6.
    const double xe = x[i] - dy[i] * (x[i + 1] - x[i]) / (dy[i + 1] - dy[i]);
    X[count] = xe;
    Y[count] = y[i] + (xe - x[i]) * (y[i + 1] - y[i]) / (x[i + 1] - x[i]);
    ++count;
  }
}

void IncertitudeDerivee(const TVecteur& x, const TVecteur& y, const TVecteur& ux, int n, TVecteur& u, const TVecteur& uy,
                        int m) {
  n = std::min({Lignes(x, y, n), static_cast<int>(ux.size()), static_cast<int>(uy.size())});
  if (n < 3) return;
  if (u.size() < static_cast<size_t>(n)) u.resize(n);
  for (int i = 1; i + 1 < n; ++i) {
    const double dx = std::fabs(x[i - 1] - x[i + 1]), dy = std::fabs(y[i - 1] - y[i + 1]);
    const double sy = uy[i - 1] * uy[i - 1] + uy[i + 1] * uy[i + 1];
    const double sx = ux[i - 1] * ux[i - 1] + ux[i + 1] * ux[i + 1];
    // Propagates both uncertainties through the slope dy/dx between the two neighbours. With dx 2,
    // dy 4, uy 0.1 and ux 0, the result is about 0.071.
    u[i] = std::sqrt(sy * dx * dx + sx * dy * dy) / (dx * dx);
    if (!std::isfinite(u[i])) u[i] = NAN;
  }
  // The ends have only one neighbour and copy the adjacent row, before the scaling so that each
  // row is scaled once.
  u[0] = u[1];
  u[n - 1] = u[n - 2];
  const double facteur = 1.0 / std::sqrt(static_cast<double>(std::max(m, 1)));
  for (int i = 0; i < n; ++i)
    if (!std::isnan(u[i])) u[i] *= facteur;
}
