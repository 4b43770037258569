#pragma once
// Least-squares polynomial of degree 1..3 over a window of points, fitted in centred and scaled abscissas
// u = (x - xc)/h so that date-sized or index-sized abscissas keep full precision.

struct TAjustementLocal {
  double xc = 0.0;  // centre of the fit
  double h = 1.0;   // scale of the abscissas
  double a[4] = {}; // coefficients in u
  int degre = 0;
  bool ok = false;  // false: no solution (NaN in the window, too few distinct abscissas)

  double Valeur(double x) const;
  double Derivee(double x) const;
  double DeriveeSeconde(double x) const;
};

// Fits the points b..e-1 of (x, y) with the given degree around xc. With sauteNaN, points whose x or y is NaN are
// left out; otherwise any NaN in the window makes the fit fail.
TAjustementLocal AjustePolynome(const double* x, const double* y, int b, int e, int degre, double xc, bool sauteNaN);

// Weights p[0..m-1] such that Σ p[i]·y[i] / h^ordre is the derivative of order ordre (1 or 2) at the centre of the
// fit of the given degree over the points at offsets d[i] = x[i] - xc, h = max |d[i]|: a convolution that serves
// every window with the same offsets. False when the offsets do not determine the polynomial.
bool PoidsDerivee(const double* d, int m, double h, int degre, int ordre, double* p);
