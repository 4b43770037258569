#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "base/Reglages.h"
#include "signal/Derivees.h"

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

class Derivees : public ::testing::Test {
protected:
  void SetUp() override { resetReglages(); }
};

TVecteur Abscisses(int n, double debut, double pas) {
  TVecteur x(n);
  for (int i = 0; i < n; ++i) x[i] = debut + i * pas;
  return x;
}

TEST_F(Derivees, ParaboleExacteAvecEtSansExtrapolation) {
  const TVecteur x = Abscisses(20, -3, 0.37);
  TVecteur y(20);
  for (int i = 0; i < 20; ++i) y[i] = 3 * x[i] * x[i] + 1;
  for (int nbre : {5, 7, 4, 15}) {
    for (bool extrapole : {true, false}) {
      reglages().DeriveeExtrapole = extrapole;
      TVecteur d;
      DeriveeVecteur(x, y, 20, nbre, 2, d);
      const int h = nbre / 2, dernier = 20 - nbre + h;
      for (int i = 0; i < 20; ++i) {
        if (!extrapole && (i < h || i > dernier))
          EXPECT_TRUE(std::isnan(d[i])) << nbre << " " << i;
        else
          EXPECT_NEAR(d[i], 6 * x[i], 1e-12) << nbre << " " << i;
      }
    }
  }
  TVecteur d2;
  DeriveeSecondeVecteur(x, y, 20, 5, 1, d2);
  for (double v : d2) EXPECT_NEAR(v, 6, 1e-11);
}

TEST_F(Derivees, FenetreEtDegreReduits) {
  // y = x³ on 0..3: a window of 3 gives the parabola's slopes, (y[i+1] - y[i-1])/2 inside
  const TVecteur x = {0, 1, 2, 3}, y = {0, 1, 8, 27};
  TVecteur d;
  DeriveeVecteur(x, y, 4, 7, 2, d);
  EXPECT_NEAR(d[1], 4, 1e-12);
  EXPECT_NEAR(d[2], 13, 1e-12);
  // degree 3 on 3 points is computed as degree 2
  TVecteur d3;
  DeriveeVecteur(x, y, 4, 3, 3, d3);
  EXPECT_EQ(d3, d);
  // two points: nothing to fit
  DeriveeVecteur({0, 1}, {0, 1}, 2, 7, 2, d);
  EXPECT_TRUE(std::isnan(d[0]) && std::isnan(d[1]));
  d = {7, 8};
  DeriveeVecteur({}, {}, 0, 5, 2, d);  // empty column: nothing written
  EXPECT_EQ(d, (TVecteur{7, 8}));
  // any window asked for shrinks to the column at once
  DeriveeVecteur(x, y, 4, 2147483647, 2, d);
  EXPECT_NEAR(d[1], 4, 1e-12);
  EXPECT_NEAR(DeriveePoint(x, y, 1, 2147483646, 2, 4), 4, 1e-12);
}

TEST_F(Derivees, GrandsDecalagesDesAbscisses) {
  // sin sampled every 0.01 on [0, 20], and the same on date abscissas (about 45,000 days, step 0.001)
  struct Cas {
    double origine, pas, tolerance;
    int degre;
  };
  // the bounds are the truncation errors of the local fits (degree 2: h², degree 3: h⁴)
  for (Cas c : {Cas{0, 0.01, 1e-5, 3}, Cas{45000, 0.001, 1e-3, 2}, Cas{45000, 0.001, 1e-5, 3}, Cas{1e6, 1, 1e-5, 3}}) {
    const int n = 2001;
    const TVecteur x = Abscisses(n, c.origine, c.pas);
    TVecteur y(n);
    const double w = 1.0 / (100 * c.pas);
    for (int i = 0; i < n; ++i) y[i] = std::sin(w * (x[i] - c.origine));
    TVecteur d;
    DeriveeVecteur(x, y, n, 7, c.degre, d);
    double erreur = 0;
    for (int i = 0; i < n; ++i) erreur = std::max(erreur, std::fabs(d[i] / w - std::cos(w * (x[i] - c.origine))));
    EXPECT_LT(erreur, c.tolerance) << c.origine << " degre " << c.degre;
    EXPECT_NEAR(DeriveePoint(x, y, 1000, 7, c.degre, n) / w, std::cos(w * (x[1000] - c.origine)), c.tolerance);
  }
}

TEST_F(Derivees, AbscissesDoubleesEtValeursManquantes) {
  TVecteur x = {0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7}, y(12);
  for (int i = 0; i < 12; ++i) y[i] = 2 * x[i];
  TVecteur d;
  EXPECT_NO_THROW(DeriveeVecteur(x, y, 12, 5, 2, d));
  EXPECT_TRUE(std::isnan(d[2]));  // the window 0..4 has one abscissa
  EXPECT_NEAR(d[9], 2, 1e-12);
  // a missing value spoils the windows that hold it, and only those
  x = Abscisses(12, 0, 1);
  for (int i = 0; i < 12; ++i) y[i] = 2 * x[i];
  y[6] = nan;
  DeriveeVecteur(x, y, 12, 5, 2, d);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(std::isnan(d[i]), i >= 4 && i <= 8) << i;
  // the point derivative skips it
  EXPECT_NEAR(DeriveePoint(x, y, 5, 4, 2, 12), 2, 1e-12);
  EXPECT_TRUE(std::isnan(DeriveePoint(x, y, 6, 4, 2, 12)));
}

TEST_F(Derivees, DeriveeEnUnPoint) {
  const TVecteur x = Abscisses(10, 0, 1);
  TVecteur y(10);
  for (int i = 0; i < 10; ++i) y[i] = x[i] * x[i] * x[i];
  EXPECT_NEAR(DeriveePoint(x, y, 9, 4, 3, 10), 243, 1e-9);
  EXPECT_NEAR(DeriveeSecondePoint(x, y, 9, 4, 3, 10), 54, 1e-9);
  // the last nbre + 1 points: the parabola fitted over x = 5..9 (numpy.polyfit: 234.4) at x = 9
  EXPECT_NEAR(DeriveePoint(x, y, 9, 4, 2, 10), 234.4, 1e-9);
  EXPECT_TRUE(std::isnan(DeriveePoint(x, y, 3, 4, 4, 10)));
  EXPECT_TRUE(std::isnan(DeriveePoint(x, y, 10, 4, 2, 10)));
  EXPECT_TRUE(std::isnan(DeriveePoint(x, y, 0, 4, 2, 2)));
}

TEST_F(Derivees, PolynomeLocalEtParabole) {
  const TVecteur x = Abscisses(9, 1, 0.5);
  TVecteur y(9);
  for (int i = 0; i < 9; ++i) y[i] = x[i] * x[i] - 2 * x[i];
  for (int i : {4, 0, 8}) {
    TVecteur X, Y, P;
    PolynomeLocal(x, y, 5, X, Y, P, i);
    ASSERT_EQ(X.size(), 42u);
    EXPECT_EQ(X[20], x[i]);
    for (int k = 0; k <= 40; ++k) {
      EXPECT_NEAR(Y[k], X[k] * X[k] - 2 * X[k], 1e-12);
      EXPECT_NEAR(P[k], 2 * X[k] - 2, 1e-12);
    }
  }
  EXPECT_NEAR(DeriveeParabole(x, y, 3, 7.0), 12, 1e-12);
  EXPECT_TRUE(std::isnan(DeriveeParabole(x, y, 0, 1.0)));
  EXPECT_TRUE(std::isnan(DeriveeParabole(x, y, 8, 1.0)));
}

TEST_F(Derivees, Extremums) {
  const int n = 400;
  const TVecteur x = Abscisses(n, 0, 4 * std::numbers::pi / (n - 1));
  TVecteur y(n);
  for (int i = 0; i < n; ++i) y[i] = std::sin(x[i]);
  TVecteur X, Y;
  int count = 0;
  ChercheExtremums(x, y, n, X, Y, count, true);
  ASSERT_EQ(count, 2);
  EXPECT_NEAR(X[0], std::numbers::pi / 2, 1e-4);
  EXPECT_NEAR(X[1], 5 * std::numbers::pi / 2, 1e-4);
  EXPECT_NEAR(Y[0], 1, 1e-3);
  ChercheExtremums(x, y, n, X, Y, count, false);
  ASSERT_EQ(count, 2);
  EXPECT_NEAR(X[0], 3 * std::numbers::pi / 2, 1e-4);
}

TEST_F(Derivees, IncertitudeDerivee) {
  const TVecteur x = {0, 1, 2.5, 3, 5}, y = {1, 4, 2, 8, 3}, ux(5, 0.0), uy = {0.1, 0.2, 0.3, 0.4, 0.5};
  TVecteur u;
  IncertitudeDerivee(x, y, ux, 5, u, uy, 4);
  for (int i = 1; i < 4; ++i) {
    const double dx = std::fabs(x[i - 1] - x[i + 1]);
    EXPECT_NEAR(u[i], std::hypot(uy[i - 1], uy[i + 1]) / dx / 2, 1e-15) << i;
  }
  EXPECT_EQ(u[0], u[1]);
  EXPECT_EQ(u[4], u[3]);
  // abscissa uncertainties too: Δx = 2, Δy = 3, uy² sums to 4, ux² to 1: √(4·2² + 1·3²)/2² = 5/4, then /√m
  IncertitudeDerivee({0, 1, 2}, {1, 7, 4}, {1, 0.5, 0}, 3, u, {2, 9, 0}, 1);
  EXPECT_DOUBLE_EQ(u[1], 1.25);
  EXPECT_DOUBLE_EQ(u[0], 1.25);
  EXPECT_DOUBLE_EQ(u[2], 1.25);
  IncertitudeDerivee({0, 1, 2}, {1, 7, 4}, {1, 0.5, 0}, 3, u, {2, 9, 0}, 4);
  EXPECT_DOUBLE_EQ(u[1], 0.625);
  // equal neighbouring abscissas: no finite slope uncertainty
  IncertitudeDerivee({0, 1, 0}, {1, 2, 3}, {0, 0, 0}, 3, u, {1, 1, 1}, 1);
  EXPECT_TRUE(std::isnan(u[1]));
}

}  // namespace
