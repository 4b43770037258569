/*
 * Fits local polynomials by solving the normal equations in u = (x - xc)/h. AjustePolynome returns
 * coefficients that the three evaluators read, while PoidsDerivee solves the same matrix for a
 * unit right-hand side, which gives weights independent of y. Both check the abscissas first and
 * turn an exception of the solver into a failed result, so callers must test ok or the returned
 * flag.
 */
#include "signal/PolynomeLocal.h"

#include <cmath>

#include "numeric/Systeme.h"

double TAjustementLocal::Valeur(double x) const {
  if (!ok) return NAN;
  const double u = (x - xc) / h;
  return ((a[3] * u + a[2]) * u + a[1]) * u + a[0];
}

double TAjustementLocal::Derivee(double x) const {
  if (!ok) return NAN;
  const double u = (x - xc) / h;
  // The coefficients are in u, so each derivative in x brings a factor 1/h. With a = {0, 2, 1, 0},
  // h = 10 and u = 0.5, the slope is 3/10 = 0.3.
  return ((3.0 * a[3] * u + 2.0 * a[2]) * u + a[1]) / h;
}

double TAjustementLocal::DeriveeSeconde(double x) const {
  if (!ok) return NAN;
  const double u = (x - xc) / h;
  return (6.0 * a[3] * u + 2.0 * a[2]) / (h * h);
}

TAjustementLocal AjustePolynome(const double* x, const double* y, int b, int e, int degre, double xc, bool sauteNaN) {
  TAjustementLocal p;
  p.xc = xc;
  p.degre = degre;
  if (degre < 1 || degre > 3 || e - b < degre + 1 || !std::isfinite(xc)) return p;
  double h = 0.0;
  int gardes = 0, changements = 0;
  double precedent = NAN;
  for (int i = b; i < e; ++i) {
    if (std::isnan(x[i]) || std::isnan(y[i])) {
      if (sauteNaN) continue;
      return p;
    }
    const double d = std::fabs(x[i] - xc);
    // Taking the largest distance as scale keeps u within [-1, 1], so powers up to u^6 do not
    // grow.
    if (d > h) h = d;
    // consecutive distinct abscissas: enough for the monotonic columns the fits see
    if (gardes > 0 && x[i] != precedent) ++changements;
    precedent = x[i];
    ++gardes;
  }
  if (changements < degre || !(h > 0.0) || !std::isfinite(h)) return p;
  p.h = h;
  double su[7] = {}, sy[4] = {};
  const int m = 2 * degre;
  for (int i = b; i < e; ++i) {
    if (sauteNaN && (std::isnan(x[i]) || std::isnan(y[i]))) continue;
    const double u = (x[i] - xc) / h;
    double puissance = 1.0;
    for (int k = 0; k <= m; ++k) {
      su[k] += puissance;
      if (k <= degre) sy[k] += y[i] * puissance;
      puissance *= u;
    }
  }
  // sy[0] is the plain sum of the y kept, so an infinite value or an overflow shows here.
  if (!std::isfinite(sy[0])) return p;
  TMatriceSysteme M;
  for (int r = 0; r <= degre; ++r) {
    for (int c = 0; c <= degre; ++c) M[r + 1][c + 1] = su[r + c];
    // The matrix is filled from index 1, with the right-hand side in the column after the
    // unknowns, but the solution is read from index 0.
    M[r + 1][degre + 2] = sy[r];
  }
  TSolutionSysteme s{};
  try {
    ResoutSystemeLineaire(M, degre + 1, s);
  } catch (const EsystemeLineaireError&) {
    return p;
  }
  for (int k = 0; k <= degre; ++k) p.a[k] = s[k];
  p.ok = true;
  return p;
}

bool PoidsDerivee(const double* d, int m, double h, int degre, int ordre, double* p) {
  if (degre < 1 || degre > 3 || ordre < 1 || ordre > degre || m < degre + 1 || !(h > 0) || !std::isfinite(h))
    return false;
  int changements = 0;
  for (int i = 1; i < m; ++i)
    if (d[i] != d[i - 1]) ++changements;
  if (changements < degre) return false;
  double su[7] = {};
  for (int i = 0; i < m; ++i) {
    const double u = d[i] / h;
    double puissance = 1.0;
    for (int k = 0; k <= 2 * degre; ++k) {
      su[k] += puissance;
      puissance *= u;
    }
  }
  // z = row ordre of the inverse normal matrix (symmetric): M·z = e_ordre
  TMatriceSysteme M;
  for (int r = 0; r <= degre; ++r) {
    for (int c = 0; c <= degre; ++c) M[r + 1][c + 1] = su[r + c];
    M[r + 1][degre + 2] = r == ordre ? 1.0 : 0.0;
  }
  TSolutionSysteme z{};
  try {
    ResoutSystemeLineaire(M, degre + 1, z);
  } catch (const EsystemeLineaireError&) {
    return false;
  }
  // This is ordre!, since the second derivative of z·u² is 2·z. For offsets -1, 0, 1 with h = 1,
  // degree 1 and order 1, the weights come out as -1/2, 0, 1/2.
  const double facteur = ordre == 2 ? 2.0 : 1.0;
  for (int i = 0; i < m; ++i) {
    const double u = d[i] / h;
    p[i] = facteur * (((z[3] * u + z[2]) * u + z[1]) * u + z[0]);
  }
  return true;
}
