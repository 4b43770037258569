#include "fit/Caracteristiques.h"

#include <algorithm>
#include <cmath>
#include <limits>

TcaracteristiquesCourbe CalculCaracteristiques(const TVecteur& x, const TVecteur& y, int n) {
  constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
  TcaracteristiquesCourbe r;
  r.valeurEff = r.periode = NaN;
  n = std::min({n, static_cast<int>(x.size()), static_cast<int>(y.size())});
  const double* Y = y.data();
  int s = 0;
  while (s < n && std::isnan(Y[s])) ++s;
  if (s >= n) {
    r.valeurMin = r.valeurMax = r.valeurMoy = NaN;
    return r;
  }
  r.valide = true;
  const int e = n - 1;
  double mini = Y[s], maxi = Y[s];
  for (int i = s + 1; i <= e; ++i) {
    const double v = Y[i];
    if (v > maxi) maxi = v;
    else if (v < mini) mini = v;
  }
  r.valeurMin = mini;
  r.valeurMax = maxi;
  r.valeurMoy = (maxi + mini) / 2;
  if (e - s + 1 < 16) return r;
  const double m = r.valeurMoy;
  // first crossing of the mean, then the next one at least 8 rows later, then the one closing the period
  double a = Y[s] - m;
  int i1 = s;
  if (a == 0) {
    // a curve that starts right on its mean (a sampled sine from 0): its side is the one it leaves for, else
    // the first crossing would be taken at the start and only half a period measured
    int k = s + 1;
    while (k <= e && (std::isnan(Y[k]) || Y[k] == m)) ++k;
    if (k <= e) {
      a = Y[k] - m;
      i1 = k;
    } else {
      a = -1;
    }
  }
  while (i1 < e / 2 && (Y[i1] - m) * a > 0) ++i1;
  double c = Y[i1] - m;
  if (c == 0) c = -1;
  int i2 = i1 + 8;
  while (i2 < e - 8 && (Y[i2] - m) * c >= 0) ++i2;
  int i3 = i2 + 7;
  while (i3 <= e && !((Y[i3] - m) * c > 0)) ++i3;
  if (i3 >= e) return r;
  r.periode = x[static_cast<size_t>(i3)] - x[static_cast<size_t>(i1)];
  r.debutPeriode = i1;
  r.finPeriode = i3;
  double somme = 0, somme2 = 0;
  int k = 0;
  for (int i = i1; i <= i3; ++i) {
    const double v = Y[i];
    if (std::isnan(v)) continue;
    somme += v;
    somme2 += v * v;
    ++k;
  }
  r.valeurEff = std::sqrt(somme2 / k);
  r.valeurMoy = somme / k;
  return r;
}
