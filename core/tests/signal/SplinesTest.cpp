/*
 * Checks the curve routines against properties of their output rather than stored curves: convex
 * hull, constant data, kept samples, an exact cubic. CourbeBspline and SurEchantillonne take the
 * point count in N and write back the count of X and Y; input returned unchanged is how the
 * B-spline shows it computed nothing. The Akima and Hermite builders fill coefficients a to d for
 * each interval and throw on too few points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "signal/Splines.h"

namespace {

TEST(Splines, BsplineRendLEntreeQuandRienNEstCalcule) {
  for (int n : {600, 3, 2}) {
    TVecteur x(n), y(n);
    for (int i = 0; i < n; ++i) {
      x[i] = i;
      y[i] = i * i;
    }
    TVecteur X, Y;
    int N = n;
    CourbeBspline(x, y, 3, X, Y, N);
    EXPECT_EQ(N, n);
    EXPECT_EQ(X, x);
    EXPECT_EQ(Y, y);
  }
}

TEST(Splines, BsplineDansLEnveloppeConvexe) {
  const TVecteur x = {0, 4, 5, 1}, y = {0, -1, 3, 4};
  TVecteur X, Y;
  int N = 4;
  CourbeBspline(x, y, 3, X, Y, N);
  ASSERT_EQ(N, 1025);
  ASSERT_EQ(X.size(), 1025u);
  EXPECT_EQ(X[0], 0);
  EXPECT_EQ(Y[0], 0);
  EXPECT_EQ(X[1024], 1);
  EXPECT_EQ(Y[1024], 4);
  // the quadrilateral is convex and counterclockwise: every point on the left of every side
  for (int j = 0; j < 1025; ++j)
    for (int s = 0; s < 4; ++s) {
      const int t = (s + 1) % 4;
      // Cross product of the side with the vector to the curve point. For side (0,0) to (4,-1) and
      // point (1,4) it is 4*4 + 1*1 = 17, so left. The tolerance absorbs rounding where the curve
      // touches a vertex.
      const double cross = (x[t] - x[s]) * (Y[j] - y[s]) - (y[t] - y[s]) * (X[j] - x[s]);
      EXPECT_GE(cross, -1e-12) << j;
    }
}

TEST(Splines, SurEchantillonnage) {
  struct Cas {
    int n, facteur, attendu;
  };
  // The factor obtained can differ from the one asked: 1000 points by 10 give 4000, 100 by 1 give
  // 200, 100 by 40 give 1500.
  for (Cas c : {Cas{1000, 10, 4000}, Cas{3000, 2, 3000}, Cas{14, 4, 14}, Cas{100, 1, 200}, Cas{100, 40, 1500}}) {
    TVecteur x(c.n), y(c.n, -2.5);
    for (int i = 0; i < c.n; ++i) x[i] = 10 + 0.5 * i;
    TVecteur X, Y;
    int N = c.n;
    SurEchantillonne(x, y, c.facteur, X, Y, N);
    EXPECT_EQ(N, c.attendu) << c.n << " " << c.facteur;
    ASSERT_GE(X.size(), static_cast<size_t>(N));
    for (int j = 0; j < N; ++j) EXPECT_NEAR(Y[j], -2.5, 1e-14);  // normalised weights reproduce a constant
    EXPECT_NEAR(X[N - 1], 10 + 0.5 * (N - 1) * c.n / N, 1e-12);  // step 0.5/facteur
  }
  // the samples themselves are kept
  TVecteur x(64), y(64);
  for (int i = 0; i < 64; ++i) {
    x[i] = i;
    y[i] = std::sin(0.3 * i);
  }
  TVecteur X, Y;
  int N = 64;
  SurEchantillonne(x, y, 4, X, Y, N);
  for (int i = 0; i < 64; ++i) EXPECT_NEAR(Y[4 * i], y[i], 1e-12);
}

TEST(Splines, AkimaAuxAbscissesDesDonnees) {
  TVecteur xs(10), ys(10);
  for (int i = 0; i < 10; ++i) {
    xs[i] = i * 1.5;
    ys[i] = std::cos(i);
  }
  TVecteur Y;
  InterpoleAkima(xs, 10, xs, Y, 10, ys);
  for (int i = 0; i < 10; ++i) {
    if (i < 2 || i >= 7)
      EXPECT_TRUE(std::isnan(Y[i])) << i;
    else
      EXPECT_NEAR(Y[i], ys[i], 1e-14) << i;
  }
}

TEST(Splines, AkimaTropPeuDePoints) {
  // 4 points or fewer leave the column as it was (the builder needs 5)
  for (int n : {4, 3, 0}) {
    TVecteur xs = {0, 1, 2, 3}, ys = {1, 2, 0, 5}, Y = {7, 7, 7};
    InterpoleAkima({0.5, 1.5, 2.5}, 3, xs, Y, n, ys);
    EXPECT_EQ(Y, (TVecteur{7, 7, 7})) << n;
  }
  TVecteur a, b, c, d;
  try {
    ConstruitAkima({0, 1, 2, 3}, {0, 1, 2, 3}, 4, a, b, c, d);
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "BuildAkimaSpline: N<5!");
  }
  EXPECT_THROW(ConstruitHermite({0}, {0}, {0}, a, b, c, d, 1), std::invalid_argument);
}

TEST(Splines, HermiteReproduitUneCubique) {
  const TVecteur xs = {0, 1, 3, 4}, ys = {0, 1, 27, 64}, t = {0, 3, 27, 48};
  TVecteur a, b, c, d;
  ConstruitHermite(xs, ys, t, a, b, c, d, 4);
  for (int j = 0; j < 3; ++j) {
    const double u = 0.4 * (xs[j + 1] - xs[j]), q = xs[j] + u;
    // Horner form in u, the distance from the left node. On [1, 3], u = 0.8 and the coefficients
    // of x³ about 1 are 1, 3, 3, 1, which gives 5.832 = 1.8³.
    EXPECT_NEAR(((d[j] * u + c[j]) * u + b[j]) * u + a[j], q * q * q, 1e-12);
  }
}

}  // namespace
