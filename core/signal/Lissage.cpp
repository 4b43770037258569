/*
 * Smooths sample columns, measures the area of a traced cycle and locates one period of a signal.
 * Each public function first cuts n to the rows its columns hold. The smoothings lengthen a short
 * output column but do not shrink a long one, so rows from n on keep their former content. The two
 * searches scale their thresholds by the extremes of the data, whatever its units.
 */
#include "signal/Lissage.h"

#include <algorithm>
#include <cmath>

namespace {

void Dimensionne(TVecteur& v, int n) {
  if (v.size() < static_cast<size_t>(n)) v.resize(n);
}

}  // namespace

void LissageExponentiel(const TVecteur& x, TVecteur& y, int a, int n) {
  n = std::max(0, std::min(n, static_cast<int>(x.size())));
  Dimensionne(y, n);
  a = std::clamp(a, 1, 32);
  const double c = std::exp(-1.0 / a);
  // NaN marks a state not yet started: the first finite sample is taken as it is, so the output
  // does not climb from zero.
  double etat = NAN;
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(x[i])) {
      y[i] = NAN;
      continue;
    }
    etat = std::isnan(etat) ? x[i] : (1.0 - c) * x[i] + c * etat;
    y[i] = etat;
  }
}

// y must be another column than x: the sliding window subtracts x[lo] after row lo of the output
// has been written.
void MoyenneGlissanteCentree(const TVecteur& x, TVecteur& y, int a, int n) {
  n = std::max(0, std::min(n, static_cast<int>(x.size())));
  if (n == 0) return;
  Dimensionne(y, n);
  a = std::min(std::clamp(a, 1, 32), (n - 1) / 2);
  // window [lo, hi] of row j: [max(0, j - a), min(n - 1, j + a)]; missing values are counted, not summed
  double somme = 0.0;
  // A NaN added to the running sum could not be subtracted again; counting it instead lets the
  // mean recover once it leaves the window.
  int manquants = 0;
  auto ajoute = [&](int k, int signe) {
    if (std::isfinite(x[k]))
      somme += signe * x[k];
    else
      manquants += signe;
  };
  int lo = 0, hi = -1;
  for (int j = 0; j < n; ++j) {
    const int nlo = std::max(0, j - a), nhi = std::min(n - 1, j + a);
    // the running sum is rebuilt now and then so that rounding does not drift along a long column
    if ((j & 4095) == 0) {
      somme = 0.0;
      manquants = 0;
      for (int k = nlo; k <= nhi; ++k) ajoute(k, 1);
    } else {
      while (hi < nhi) ajoute(++hi, 1);
      while (lo < nlo) ajoute(lo++, -1);
    }
    lo = nlo;
    hi = nhi;
    y[j] = manquants > 0 ? NAN : somme / (hi - lo + 1);
  }
}

double AireCycle(const TVecteur& x, const TVecteur& y, int n) {
  n = std::max(0, std::min({n, static_cast<int>(x.size()), static_cast<int>(y.size())}));
  if (n < 2) return 0.0;
  int e = n - 1;
  if (n > 15) {
    double xmin, xmax, ymin, ymax;
    MinMaxTableau(x.data(), n, xmin, xmax);
    MinMaxTableau(y.data(), n, ymin, ymax);
    const double Rx = xmax - xmin, Ry = ymax - ymin;
    // a flat direction adds nothing to the distance
    auto D = [&](int k) {
      const double dy = Ry > 0 ? std::fabs(y[k] - y[0]) / Ry : 0.0;
      const double dx = Rx > 0 ? std::fabs(x[k] - x[0]) / Rx : 0.0;
      return dy + dx;
    };
    auto entreDeux = [&](int k) {
      return (y[k] - y[1]) * (y[k] - y[0]) < 0 && (x[k] - x[1]) * (x[k] - x[0]) < 0;
    };
    // The trace must first leave the neighbourhood of point 0, then come back near it or pass
    // between points 0 and 1. Without the first loop, point 1 could already count as the return.
    int k = 1;
    while (k < n - 1 && !(D(k) > 0.25)) ++k;
    while (k < n - 1 && !(D(k) < 0.0625) && !entreDeux(k)) ++k;
    if (k < n - 1) {
      e = k;
      double meilleur = 0.0625;
      while (k < n - 1) {
        ++k;
        const double d = D(k);
        if (!(d <= 0.25)) break;
        if (d < meilleur) {
          e = k;
          meilleur = d;
        }
      }
      // A point lying between points 0 and 1 has overrun the start, so the cycle ends one point
      // earlier.
      if (entreDeux(e)) --e;
    }
  }
  double aire = 0.0;
  for (int i = 1; i <= e; ++i) aire += (x[i] - x[i - 1]) * (y[i] + y[i - 1]) / 2.0;
  if (e < n - 1) aire += (x[0] - x[e]) * (y[0] + y[e]) / 2.0;
  return aire;
}

void CherchePeriode(const TVecteur& y, int n, int& debut, int& fin) {
  n = std::max(0, std::min(n, static_cast<int>(y.size())));
  debut = 0;
  fin = n - 1;
  if (n < 10) return;
  double ymin, ymax;
  MinMaxTableau(y.data(), n, ymin, ymax);
  const double m = (ymax + ymin) / 2.0;
  double t = (ymax - ymin) / 20.0;
  double meilleur = 5.0 * t * t;
  debut = n / 2;
  for (int k = 1; k < n / 2; ++k)
    if ((y[0] - m) * (y[k] - m) < 0) {
      debut = k;
      break;
    }
  fin = std::min(debut + 5, n - 1);
  while (fin < n - 1 && (y[fin] - m) * (y[debut] - m) >= 0) ++fin;
  fin = std::min(fin + 5, n - 1);
  while (fin < n - 1 && (y[fin] - m) * (y[debut] - m) <= 0) ++fin;
  // the match compares five samples from j with five from debut: both must stay inside the column
  for (int j = fin; j <= n - 6 && debut + 4 < n; ++j) {
    if (!(std::fabs(y[j] - m) < t)) continue;
    double S = 0.0;
    for (int i = 0; i < 5; ++i) S += (y[j + i] - y[debut + i]) * (y[j + i] - y[debut + i]);
    if (S < meilleur) {
      fin = j;
      meilleur = S;
      t = std::sqrt(S / 5.0);
    }
  }
  // The search leaves fin on the first sample of the next period; the last index of this one is
  // just before it.
  fin = fin - 1;
}
