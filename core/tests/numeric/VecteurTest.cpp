/*
 * Checks small helpers for doubles, integers and vectors, with the stress on the limits of int and
 * on NaN and infinities. Most tests loop over a table of inputs and exact expected outputs. Many
 * helpers return results through reference arguments, so tests preset those variables with values
 * that would expose a missing write. The vector test also compares storage addresses to tell a
 * swap from a copy.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "numeric/Vecteur.h"

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

TEST(Vecteur, ValiditeDesReels) {
  EXPECT_TRUE(isReelValide(0.0));
  EXPECT_TRUE(isReelValide(-1e308));
  EXPECT_FALSE(isReelValide(NaN));
  EXPECT_FALSE(isReelValide(Inf));
  EXPECT_FALSE(isReelValide(-Inf));
  EXPECT_TRUE(isReelInvalide(NaN));
}

TEST(Vecteur, PuissancesDeDeux) {
  struct Cas { int n, inf, sup; };
  // 0 means that there is no answer: no power of two lies at or below a count under 1, and for
  // counts above 2^30 the next power, 2^31, does not fit in an int.
  const Cas cas[] = {{1000, 512, 1024}, {1024, 1024, 1024}, {1, 1, 1}, {0, 0, 0}, {-5, 0, 0}, {INT_MIN, 0, 0},
                     {3, 2, 4}, {1 << 30, 1 << 30, 1 << 30}, {(1 << 30) + 1, 1 << 30, 0}, {INT_MAX, 1 << 30, 0}};
  for (const auto& c : cas) {
    EXPECT_EQ(PuissanceDeuxInf(c.n), c.inf) << c.n;
    EXPECT_EQ(PuissanceDeuxSup(c.n), c.sup) << c.n;
  }
}

TEST(Vecteur, IsEntier) {
  struct Cas { double x; bool entier; int32_t n; };
  // The test allows a small deviation, so 2.0000005 counts as 2. The rounded value, ties to even,
  // is written even when the answer is false, clamped to the int range. NaN is reported as an
  // integer with value 0.
  const Cas cas[] = {{2.0000005, true, 2}, {2.5, false, 2}, {3.5, false, 4}, {-2.5, false, -2}, {NaN, true, 0},
                     {-7.0, true, -7}, {Inf, false, INT_MAX}, {-Inf, false, INT_MIN}, {1e300, false, INT_MAX},
                     {-2147483648.0, true, INT_MIN}, {2147483647.0, true, INT_MAX}, {-1e10, false, INT_MIN}};
  for (const auto& c : cas) {
    int32_t n = 99;
    EXPECT_EQ(isEntier(c.x, n), c.entier) << c.x;
    EXPECT_EQ(n, c.n) << c.x;
  }
}

TEST(Vecteur, ArrondiEntierVerifieLeDomaine) {
  struct Cas { double x; bool ok; int32_t n; };
  // Rounding comes before the range check: 2147483647.4 rounds to INT_MAX and is accepted, while
  // 2147483647.6 rounds to 2^31 and is refused. Unlike isEntier, a refusal writes 0 instead of a
  // clamped value.
  const Cas cas[] = {{2.5, true, 2}, {-3.5, true, -4}, {NaN, false, 0}, {Inf, false, 0}, {2147483647.4, true, INT_MAX},
                     {2147483647.6, false, 0}, {-2147483648.4, true, INT_MIN}, {-2147483649.0, false, 0}};
  for (const auto& c : cas) {
    int32_t n = 99;
    EXPECT_EQ(ArrondiEntier(c.x, n), c.ok) << c.x;
    EXPECT_EQ(n, c.n) << c.x;
  }
}

TEST(Vecteur, MinMaxVecteur) {
  double max = 0, min = 0;
  // Both indices are included in the range. The maximum comes before the minimum here, the reverse
  // of MinMaxTableau.
  MinMaxVecteur({NaN, 3, NaN, -1, 7}, max, min, 0, 4);
  EXPECT_EQ(max, 7);
  EXPECT_EQ(min, -1);
  MinMaxVecteur({5, Inf, 2, -Inf, 9}, max, min, 1, 3);  // infinities are skipped
  EXPECT_EQ(max, 2);
  EXPECT_EQ(min, 2);
  MinMaxVecteur({NaN, NaN, Inf}, max, min, 0, 2);  // nothing valid: the value at fin
  EXPECT_EQ(max, Inf);
  EXPECT_EQ(min, Inf);
  MinMaxVecteur({1, 2, 3}, max, min, -4, 100);  // indices clipped to the column
  EXPECT_EQ(max, 3);
  EXPECT_EQ(min, 1);
  MinMaxVecteur({}, max, min, 0, 0);
  EXPECT_TRUE(std::isnan(max) && std::isnan(min));
}

TEST(Vecteur, MinMaxTableau) {
  double min = 0, max = 0;
  const double v[] = {NaN, 4, -Inf, NaN, 2};
  MinMaxTableau(v, 5, min, max);  // only NaN is skipped
  EXPECT_EQ(min, -Inf);
  EXPECT_EQ(max, 4);
  const double vides[] = {NaN, NaN};
  // With no usable value both results are 0, whereas MinMaxVecteur gives the value at its end
  // index, or NaN for an empty column.
  MinMaxTableau(vides, 2, min, max);
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 0);
  MinMaxTableau(nullptr, 0, min, max);
  EXPECT_EQ(min, 0);
}

TEST(Vecteur, EchangesEtCopies) {
  double a = 3, b = NaN;
  // A NaN leaves the pair in its original order, since comparing with it is false.
  Ordonne(a, b);
  EXPECT_EQ(a, 3);
  EXPECT_TRUE(std::isnan(b));
  double c = 5, d = -1;
  Ordonne(c, d);
  EXPECT_EQ(c, -1);
  EXPECT_EQ(d, 5);
  int32_t i = 4, j = 2;
  OrdonneEntiers(i, j);
  EXPECT_EQ(i, 2);
  EXPECT_EQ(j, 4);

  TVecteur u{1, 2, 3}, v{9};
  // The address is taken before the exchange so that it can be looked for in the other vector
  // afterwards.
  const double* stockage = u.data();
  EchangeVecteurs(u, v);  // storage changes hands, nothing copied
  EXPECT_EQ(v.data(), stockage);
  EXPECT_EQ(u, TVecteur{9});

  TVecteur dest{7, 7, 7, 7, 7};
  CopieValeurs(dest, TVecteur{1, 2});  // never shrinks
  EXPECT_EQ(dest, (TVecteur{1, 2, 7, 7, 7}));
  TVecteur court{7};
  // A destination that is too short grows to take all the values.
  CopieValeurs(court, TVecteur{1, 2, 3});
  EXPECT_EQ(court, (TVecteur{1, 2, 3}));
  TVecteur copie;
  CopieVecteur(copie, court);
  EXPECT_EQ(copie, court);
  EXPECT_NE(copie.data(), court.data());

  AgranditVecteur(copie, 5);
  EXPECT_EQ(copie.size(), 5u);
  // A size below the current one, even a negative one, leaves the vector as it is.
  AgranditVecteur(copie, 2);
  AgranditVecteur(copie, -1);
  EXPECT_EQ(copie.size(), 5u);
}

TEST(Vecteur, PuissanceEntiereReel) {
  struct Cas { double x; int n; double attendu; };
  // INT_MIN has no positive counterpart in int, so the exponent cannot simply be negated. It is
  // even, which makes (-1)^INT_MIN 1, while the odd INT_MAX gives -1. Any base to the power 0
  // gives 1, even NaN, and overflow gives an infinity.
  const Cas cas[] = {{2, 10, 1024}, {2, -2, 0.25}, {-3, 3, -27}, {NaN, 0, 1}, {0, 0, 1}, {0, -1, Inf},
                     {2, INT_MIN, 0}, {1, INT_MIN, 1}, {-1, INT_MIN, 1}, {-1, INT_MAX, -1}, {10, 400, Inf},
                     {0.5, INT_MIN, Inf}};
  for (const auto& c : cas) EXPECT_EQ(PuissanceEntiereReel(c.x, c.n), c.attendu) << c.x << "^" << c.n;
  EXPECT_EQ(PuissanceDix(3), 1000);
  // Exact equality holds if the positive power is computed first and then inverted; multiplying
  // 0.1 three times would be off in the last digit.
  EXPECT_EQ(PuissanceDix(-3), 1.0 / 1000);
  EXPECT_TRUE(std::isnan(PuissanceEntiereReel(NaN, 2)));
}
}  // namespace
