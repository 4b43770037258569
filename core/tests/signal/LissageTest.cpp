/*
 * Checks the smoothing functions, the area of a cycle and the period search on short columns whose
 * results can be worked out by hand. The smoothers take the input, the output vector, a width and
 * the number of points, and the tests pin down what happens at the ends of the column, at missing
 * values and at widths out of range. The area and period tests use circles and sines of 100
 * samples per turn, so expected areas and indices follow from geometry. No test depends on
 * another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "signal/Lissage.h"

namespace {

// Marks a missing value. NaN is unequal even to itself, so expected NaNs are checked with
// std::isnan.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(Lissage, ExponentielConstanteBornee) {
  const TVecteur x = {1, 5, 2, 7};
  struct Cas {
    int a;
    double c;
  };
  // The constant is held within 1..32: 0 acts as 1 and 100 as 32. With c = e^-1 = 0.368, y[1] =
  // 0.632·5 + 0.368·1 = 3.53; with c = e^(-1/32) = 0.969 it is only 1.12.
  for (Cas cas : {Cas{0, std::exp(-1.0)}, Cas{1, std::exp(-1.0)}, Cas{100, std::exp(-1.0 / 32)}}) {
    TVecteur y;
    LissageExponentiel(x, y, cas.a, 4);
    EXPECT_EQ(y[0], 1);
    EXPECT_NEAR(y[1], (1 - cas.c) * 5 + cas.c * 1, 1e-15) << cas.a;
  }
}

// The first valid value seeds the filter. A later gap gives NaN at its own place only: y[4] is
// blended with y[2], the last valid output, and not seeded afresh with 4.
TEST(Lissage, ExponentielRepartApresUneValeurManquante) {
  const TVecteur x = {nan, 2, 4, nan, 4, 6};
  TVecteur y;
  LissageExponentiel(x, y, 1, 6);
  const double c = std::exp(-1.0);
  EXPECT_TRUE(std::isnan(y[0]));
  EXPECT_EQ(y[1], 2);
  const double y2 = (1 - c) * 4 + c * 2;
  EXPECT_NEAR(y[2], y2, 1e-15);
  EXPECT_TRUE(std::isnan(y[3]));
  const double y4 = (1 - c) * 4 + c * y2;
  EXPECT_NEAR(y[4], y4, 1e-15);
  EXPECT_NEAR(y[5], (1 - c) * 6 + c * y4, 1e-15);
}

// Inside the column the window holds 2a + 1 points. Near an end it loses the points outside and
// the divisor follows: with a = 2, y[0] averages 3 points, y[1] 4 and y[5] 5.
TEST(Lissage, MoyenneCentree) {
  TVecteur x(10, 3.25), y;
  MoyenneGlissanteCentree(x, y, 4, 10);
  for (double v : y) EXPECT_EQ(v, 3.25);
  for (int i = 0; i < 10; ++i) x[i] = i * i;
  MoyenneGlissanteCentree(x, y, 2, 10);
  EXPECT_DOUBLE_EQ(y[0], (0 + 1 + 4) / 3.0);
  EXPECT_DOUBLE_EQ(y[1], (0 + 1 + 4 + 9) / 4.0);
  EXPECT_DOUBLE_EQ(y[5], (9 + 16 + 25 + 36 + 49) / 5.0);
  EXPECT_DOUBLE_EQ(y[9], (49 + 64 + 81) / 3.0);
}

TEST(Lissage, MoyenneCentreeColonneCourteEtValeurManquante) {
  // a wider than the column: the half-width shrinks to (n - 1)/2, nothing is read outside
  struct Cas {
    TVecteur x;
    int a;
    TVecteur attendu;
  };
  // In the last case the NaN at index 2 spoils y[1] to y[3], and y[4] = (4 + 5 + 6)/3 = 5 must be
  // valid again, so no running sum may keep the NaN.
  const Cas cas[] = {
      {{1, 2, 3, 4, 5}, 32, {2, 2.5, 3, 3.5, 4}},
      {{1, 3}, 32, {1, 3}},
      {{7}, 5, {7}},
      {{1, 2, nan, 4, 5, 6, 7, 8, 9}, 1, {1.5, nan, nan, nan, 5, 6, 7, 8, 8.5}},
  };
  for (const Cas& c : cas) {
    TVecteur y;
    MoyenneGlissanteCentree(c.x, y, c.a, static_cast<int>(c.x.size()));
    for (size_t i = 0; i < c.x.size(); ++i) {
      if (std::isnan(c.attendu[i]))
        EXPECT_TRUE(std::isnan(y[i])) << i;
      else
        EXPECT_DOUBLE_EQ(y[i], c.attendu[i]) << i;
    }
  }
  TVecteur y;
  MoyenneGlissanteCentree({}, y, 3, 0);
  EXPECT_TRUE(y.empty());
}

TEST(Lissage, MoyenneCentreeLongueColonneSansDerive) {
  const int n = 200000;
  TVecteur x(n), y;
  for (int i = 0; i < n; ++i) x[i] = 1e6 + std::sin(i * 0.01);
  MoyenneGlissanteCentree(x, y, 10, n);
  // Index n - 11 is the last with a full window of 21 points. Rounding errors piled up along the
  // column would show most there, hence the comparison with a sum made afresh.
  for (int j : {n / 2, n - 11}) {
    double s = 0;
    for (int k = j - 10; k <= j + 10; ++k) s += x[k];
    EXPECT_NEAR(y[j], s / 21, 1e-8);
  }
}

// The sign is that of ∫y dx, negative for a counterclockwise path. For the open curve, a closing
// side from (1, 1) to (0, 0) would add -0.5 to the expected 0.
TEST(Lissage, AireCycle) {
  // the unit square counterclockwise and clockwise, closed, 5 points: summed without a closing side
  EXPECT_DOUBLE_EQ(AireCycle({0, 1, 1, 0, 0}, {0, 0, 1, 1, 0}, 5), -1);
  EXPECT_DOUBLE_EQ(AireCycle({0, 0, 1, 1, 0}, {0, 1, 1, 0, 0}, 5), 1);
  // an open curve of 15 points or fewer: no closing side either
  EXPECT_DOUBLE_EQ(AireCycle({0, 1, 1}, {0, 0, 1}, 3), 0.5 * (1 - 1) * (0 + 1) + 0);
  // a circle of radius 2 traced twice: the first cycle only, about -π·r²
  const int n = 200;
  TVecteur x(n), y(n);
  for (int i = 0; i < n; ++i) {
    x[i] = 2 * std::cos(2 * std::numbers::pi * i / 100);
    y[i] = 2 * std::sin(2 * std::numbers::pi * i / 100);
  }
  double polygone = 0;
  // Twice the polygon's area, positive counterclockwise, hence the minus sign below. The modulo
  // closes the first turn; both turns together would give about -25.1 instead of -12.56.
  for (int i = 0; i < 100; ++i) polygone += x[i] * y[(i + 1) % 100] - x[(i + 1) % 100] * y[i];
  EXPECT_NEAR(AireCycle(x, y, n), -polygone / 2, 1e-12);
  EXPECT_NEAR(AireCycle(x, y, n), -4 * std::numbers::pi, 0.01);
  EXPECT_EQ(AireCycle({1}, {1}, 1), 0);
}

TEST(Lissage, ChercheSaPeriode) {
  TVecteur y(350);
  for (int i = 0; i < 350; ++i) y[i] = std::sin(2 * std::numbers::pi * i / 100 + 0.3);
  int debut = -1, fin = -1;
  CherchePeriode(y, 350, debut, fin);
  // The sine falls through zero at i = 45.2 and again at 145.2. The period runs from the first
  // sample after one crossing to the last before the next, both included: 145 - 46 + 1 = 100
  // samples.
  EXPECT_EQ(debut, 46);
  EXPECT_EQ(fin, 145);
  // first sample on the level: the search starts at n div 2
  for (int i = 0; i < 350; ++i) y[i] = std::sin(2 * std::numbers::pi * i / 100);
  y[0] = 0;
  CherchePeriode(y, 350, debut, fin);
  EXPECT_EQ(debut, 175);
  // Nine samples are too few to search: the whole column, 0 to 8, is returned.
  CherchePeriode(y, 9, debut, fin);
  EXPECT_EQ(debut, 0);
  EXPECT_EQ(fin, 8);
  // a constant signal: no crossing, no match, indices stay inside the column
  TVecteur c(50, 2.0);
  CherchePeriode(c, 50, debut, fin);
  EXPECT_GE(debut, 0);
  EXPECT_LT(fin, 50);
}

}  // namespace
