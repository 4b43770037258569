#pragma once
// Curve tools: B-spline approximation of a polyline, windowed-sinc oversampling, Akima interpolation.
#include "numeric/Vecteur.h"

// B-spline curve of order k (3..7) with the N points (x, y) as control points: 1025 points and N = 1025, or a copy
// of the input when k < N < 512 does not hold.
void CourbeBspline(const TVecteur& x, const TVecteur& y, int k, TVecteur& X, TVecteur& Y, int& N);
// y(x) resampled at facteur·N uniform abscissas (at most 4096 points); a copy of the input when that cannot be.
void SurEchantillonne(const TVecteur& x, const TVecteur& y, int facteur, TVecteur& X, TVecteur& Y, int& N);
// Y[i] at the m abscissas q[i] from the n points (xs, ys) sorted by increasing xs; NaN outside [xs[2], xs[n-3]).
// Y is left as it is when n < 5.
void InterpoleAkima(const TVecteur& q, int m, const TVecteur& xs, TVecteur& Y, int n, const TVecteur& ys);
// Cubic pieces a + b·u + c·u² + d·u³, u = q - xs[j]. Both raise std::invalid_argument for too few points
// ("BuildAkimaSpline: N<5!", "BuildHermiteSpline: N<2!"): a caller's programming error.
void ConstruitAkima(const TVecteur& xs, const TVecteur& ys, int n, TVecteur& a, TVecteur& b, TVecteur& c, TVecteur& d);
void ConstruitHermite(const TVecteur& xs, const TVecteur& ys, const TVecteur& t, TVecteur& a, TVecteur& b, TVecteur& c,
                      TVecteur& d, int n);
