/*
 * Builds smooth curves from points: a B-spline, a windowed-sinc oversampling and an Akima
 * interpolation. The first two take N as the input count and return the output count in it; they
 * compute into local columns swapped in at the end, so X and Y may be the input columns
 * themselves. For Akima, ConstruitAkima estimates the node slopes, ConstruitHermite turns them
 * into cubic pieces and InterpoleAkima evaluates the inner ones.
 */
#include "signal/Splines.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

int Lignes(const TVecteur& x, const TVecteur& y, int n) {
  return std::max(0, std::min({n, static_cast<int>(x.size()), static_cast<int>(y.size())}));
}

void CopieEntree(const TVecteur& x, const TVecteur& y, TVecteur& X, TVecteur& Y) {
  if (&X != &x) X = x;
  if (&Y != &y) Y = y;
}

}  // namespace

void CourbeBspline(const TVecteur& x, const TVecteur& y, int k, TVecteur& X, TVecteur& Y, int& N) {
  N = Lignes(x, y, N);
  k = std::clamp(k, 3, 7);
  if (!(k < N && N < 512)) {
    CopieEntree(x, y, X, Y);
    return;
  }
  const int n = N;
  // clamped uniform knots T[1..n+k] over [0, L]
  std::vector<double> T(n + k + 2, 0.0);
  // With n = 6 and k = 4 the knots are 0 0 0 0 1 2 3 3 3 3 and L = 3. The k equal knots at each
  // end make the curve start and finish on the end points, which are therefore copied directly.
  for (int i = 1; i <= n + k; ++i) T[i] = i <= k ? 0.0 : (i <= n ? i - k : n + 1 - k);
  const double L = n - k + 1;
  TVecteur XS(1025), YS(1025);
  XS[0] = x[0];
  YS[0] = y[0];
  XS[1024] = x[n - 1];
  YS[1024] = y[n - 1];
  std::vector<double> B(n + k + 2, 0.0);
  // Repeated knots give 0/0 in the recursion, which counts as 0 by convention.
  auto quotient = [](double num, double den) { return den == 0.0 ? 0.0 : num / den; };
  for (int j = 1; j < 1024; ++j) {
    const double u = j * L / 1024.0;
    int s = k;
    while (s < n && T[s + 1] < u) ++s;
    // Only B[s - k + 1..s] can become nonzero for this u. B[s + 1] must be zero too, because the
    // recursion reads B[i + 1] at i = s.
    std::fill(B.begin() + std::max(0, s - k), B.begin() + s + 2, 0.0);
    B[s] = 1.0;
    // Cox-de Boor, in place: ascending i reads B[i + 1] before it is overwritten
    for (int r = 2; r <= k; ++r)
      for (int i = s - r + 1; i <= s; ++i)
        B[i] = quotient((u - T[i]) * B[i], T[i + r - 1] - T[i]) + quotient((T[i + r] - u) * B[i + 1], T[i + r] - T[i + 1]);
    double sx = 0.0, sy = 0.0;
    for (int i = std::max(0, s - k); i <= std::min(n - 1, s - 1); ++i) {
      sx += x[i] * B[i + 1];
      sy += y[i] * B[i + 1];
    }
    XS[j] = sx;
    YS[j] = sy;
  }
  X.swap(XS);
  Y.swap(YS);
  N = 1025;
}

void SurEchantillonne(const TVecteur& x, const TVecteur& y, int facteur, TVecteur& X, TVecteur& Y, int& N) {
  N = Lignes(x, y, N);
  if (N <= 14) {
    CopieEntree(x, y, X, Y);
    return;
  }
  // N = 400 with a factor of 15 comes down to 10, hence 4000 points. Above N = 2048 even a factor
  // of 2 is too much and the input is copied.
  facteur = std::clamp(facteur, 2, 15);
  while (facteur * N > 4096 && facteur > 2) --facteur;
  if (facteur * N > 4096) {
    CopieEntree(x, y, X, Y);
    return;
  }
  constexpr int TailleNoyau = 209;
  double K[TailleNoyau];
  K[0] = 1.0;
  for (int i = 1; i < TailleNoyau; ++i) {
    const double c = i * std::numbers::pi / facteur;
    // The kernel is zero at nonzero multiples of facteur, so at j = facteur·p inside the column
    // the result is y[p], up to rounding.
    K[i] = std::sin(c) * std::sin(c / 6.0) * 6.0 / (c * c);
  }
  const int total = facteur * N;
  TVecteur XS(total), YS(total);
  // Only the two end abscissas are read: the samples are taken as evenly spaced between them.
  const double d = (x[N - 1] - x[0]) / (N - 1) / facteur;
  for (int j = 0; j < total; ++j) {
    XS[j] = x[0] + j * d;
    const int g = static_cast<int>(std::nearbyint(static_cast<double>(j) / facteur));
    int lo = std::max(g - 6, 0), hi = lo + 12;
    if (hi >= N) {
      lo = std::max(N - 13, 0);
      hi = N - 1;
    }
    double s = 0.0, poids = 0.0;
    for (int p = lo; p <= hi; ++p) {
      const int idx = std::abs(facteur * p - j);
      if (idx >= TailleNoyau) continue;
      s += y[p] * K[idx];
      poids += K[idx];
    }
    // Dividing by the sum of the weights keeps a constant column constant although the kernel is
    // cut off.
    YS[j] = s / poids;
  }
  X.swap(XS);
  Y.swap(YS);
  N = total;
}

void ConstruitHermite(const TVecteur& xs, const TVecteur& ys, const TVecteur& t, TVecteur& a, TVecteur& b, TVecteur& c,
                      TVecteur& d, int n) {
  // xs must also be strictly increasing, since each piece divides by powers of its width h.
  if (n < 2 || Lignes(xs, ys, n) < n || static_cast<int>(t.size()) < n)
    throw std::invalid_argument("BuildHermiteSpline: N<2!");
  for (TVecteur* v : {&a, &b, &c, &d}) v->assign(n - 1, 0.0);
  for (int i = 0; i + 1 < n; ++i) {
    const double h = xs[i + 1] - xs[i];
    a[i] = ys[i];
    b[i] = t[i];
    c[i] = (3.0 * (ys[i + 1] - ys[i]) - 2.0 * h * t[i] - h * t[i + 1]) / (h * h);
    d[i] = (2.0 * (ys[i] - ys[i + 1]) + h * t[i] + h * t[i + 1]) / (h * h * h);
  }
}

void ConstruitAkima(const TVecteur& xs, const TVecteur& ys, int n, TVecteur& a, TVecteur& b, TVecteur& c, TVecteur& d) {
  if (n < 5 || Lignes(xs, ys, n) < n) throw std::invalid_argument("BuildAkimaSpline: N<5!");
  TVecteur m(n - 1), w(n - 1, 0.0), t(n, 0.0);
  for (int i = 0; i + 1 < n; ++i) m[i] = (ys[i + 1] - ys[i]) / (xs[i + 1] - xs[i]);
  for (int i = 1; i + 1 < n; ++i) w[i] = std::fabs(m[i] - m[i - 1]);
  for (int j = 2; j <= n - 3; ++j) {
    // The side where the secant slope changes less gets more weight: with slopes 0, 0, 1, 3 around
    // node j, the weights are 0 and 2 and t[j] = 0, so the straight part stays straight. When s is
    // 0 both sides are straight, and the two slopes are weighted by the spacing instead.
    const double s = w[j - 1] + w[j + 1];
    if (s != 0.0)
      t[j] = (w[j + 1] * m[j - 1] + w[j - 1] * m[j]) / s;
    else
      t[j] = ((xs[j + 1] - xs[j]) * m[j - 1] + (xs[j] - xs[j - 1]) * m[j]) / (xs[j + 1] - xs[j - 1]);
  }
  // the end nodes feed no evaluated piece: plain secant slopes keep their pieces finite
  t[0] = m[0];
  t[1] = (m[0] + m[1]) / 2.0;
  t[n - 2] = (m[n - 3] + m[n - 2]) / 2.0;
  t[n - 1] = m[n - 2];
  ConstruitHermite(xs, ys, t, a, b, c, d, n);
}

void InterpoleAkima(const TVecteur& q, int m, const TVecteur& xs, TVecteur& Y, int n, const TVecteur& ys) {
  n = Lignes(xs, ys, n);
  m = std::max(0, std::min(m, static_cast<int>(q.size())));
  if (n < 5) return;
  TVecteur a, b, c, d;
  ConstruitAkima(xs, ys, n, a, b, c, d);
  if (Y.size() < static_cast<size_t>(m)) Y.resize(m);
  // The index is kept from one query to the next, so sorted queries cost few steps. With n = 5 the
  // range [xs[2], xs[2]) is empty and each row is NaN.
  int j = 2;
  for (int i = 0; i < m; ++i) {
    const double v = q[i];
    // the evaluated pieces 2..n-4 cover [xs[2], xs[n-3])
    if (!(v >= xs[2] && v < xs[n - 3])) {
      Y[i] = NAN;
      continue;
    }
    // the piece follows the query whatever the spacing of the queries
    while (j < n - 4 && v >= xs[j + 1]) ++j;
    while (j > 2 && v < xs[j]) --j;
    const double u = v - xs[j];
    Y[i] = ((d[j] * u + c[j]) * u + b[j]) * u + a[j];
  }
}
