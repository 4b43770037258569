/*
 * Checks complex-number functions and a linear-system solver against hand-worked results and
 * reference rows. Complex results pass through ExpectComplexe, which compares the two parts
 * separately, while undefined results are tested for NaN and refused arguments for an exception
 * with an exact message. For the solver, Matrice unpacks a reference row into an augmented matrix
 * whose cells are addressed from 1, whereas the solution vector is read from 0. ExpectEchec
 * gathers the cases in which the solver has to throw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "numeric/Complexe.h"
#include "numeric/Systeme.h"

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double pi = std::numbers::pi;

// The tolerance is absolute because many expected parts are exactly 0, where a relative one would
// allow no rounding at all. A NaN part fails here, so NaN results need their own isnan checks.
void ExpectComplexe(TComplexe z, double re, double im, double tol = 1e-14) {
  EXPECT_NEAR(z.reel, re, tol);
  EXPECT_NEAR(z.imag, im, tol);
}

TEST(Complexe, Arithmetique) {
  const TComplexe z{1, 2}, w{3, -4};
  ExpectComplexe(ComplexeSomme(z, w), 4, -2);
  ExpectComplexe(ComplexeDifference(z, w), -2, 6);
  ExpectComplexe(ComplexeProduit(z, w), 11, 2);
  // (1+2i)/(3-4i) = (1+2i)(3+4i)/25 = (-5+10i)/25.
  ExpectComplexe(ComplexeQuotient(z, w), -0.2, 0.4);
  EXPECT_DOUBLE_EQ(ComplexeModule(w), 5);
  // Of the two square roots, the principal one is expected: 2i for -4, and 2+i for 3+4i since
  // (2+i)² = 4-1+4i.
  ExpectComplexe(ComplexeRacine({-4, 0}), 0, 2);
  ExpectComplexe(ComplexeRacine({3, 4}), 2, 1);
  ExpectComplexe(ComplexePolaire(2, pi / 2), 0, 2);
  ExpectComplexe(ComplexeExp({0, pi}), -1, 0);
  // Division by zero gives NaN in both parts and does not throw.
  const TComplexe q = ComplexeQuotient({1, 0}, {0, 0});
  EXPECT_TRUE(std::isnan(q.reel) && std::isnan(q.imag));
}

TEST(Complexe, Argument) {
  struct Cas { double a, b, arg; };
  // On the negative real axis the result is +pi even for an imaginary part of -0.0, where
  // std::atan2 would give -pi. On the imaginary axis the sign of a zero real part makes no
  // difference.
  const Cas cas[] = {{1, 0, 0}, {1, 1, pi / 4}, {-1, 0, pi}, {-1, -0.0, pi}, {-1, -1, -3 * pi / 4},
                     {0, 2, pi / 2}, {-0.0, 2, pi / 2}, {0, -2, -pi / 2}, {-0.0, -2, -pi / 2}};
  for (const auto& c : cas) EXPECT_NEAR(ComplexeArgument({c.a, c.b}), c.arg, 1e-15) << c.a << " " << c.b;
  EXPECT_TRUE(std::isnan(ComplexeArgument({0, 0})));
  EXPECT_TRUE(std::isnan(ComplexeArgument({NaN, 1})));
}

TEST(Complexe, Puissance) {
  ExpectComplexe(ComplexePuissance({1, 1}, {2, 0}), 0, 2);
  ExpectComplexe(ComplexePuissance({0, 1}, {-1, 0}), 0, -1);
  ExpectComplexe(ComplexePuissance({1, 1}, {0, 0}), 1, 0);
  // The exponent is taken as the integer 2. Raising to 2.0000001 itself would shift the result by
  // about 1e-7, far beyond the 1e-14 tolerance.
  ExpectComplexe(ComplexePuissance({1, 1}, {2.0000001, 0}), 0, 2);
  // zero, whose argument is NaN
  ExpectComplexe(ComplexePuissance({0, 0}, {3, 0}), 0, 0);
  ExpectComplexe(ComplexePuissance({0, 0}, {0, 0}), 1, 0);
  const TComplexe inverseDeZero = ComplexePuissance({0, 0}, {-1, 0});
  EXPECT_TRUE(std::isnan(inverseDeZero.reel) && std::isnan(inverseDeZero.imag));
  ExpectComplexe(ComplexeRacine({0, 0}), 0, 0);
  // Refused exponents: a fraction, a nonzero imaginary part, an infinity, a whole number that is
  // too large, and a NaN imaginary part. ADD_FAILURE is reached only if the call returns without
  // throwing.
  for (TComplexe w : {TComplexe{0.5, 0}, TComplexe{2, 1}, TComplexe{Inf, 0}, TComplexe{1e300, 0},
                      TComplexe{2, NaN}}) {
    try {
      ComplexePuissance({1, 1}, w);
      ADD_FAILURE() << w.reel << " " << w.imag;
    } catch (const EComplexe& e) {
      EXPECT_STREQ(e.what(), "Puissance non entière");
    }
  }
}

// aug packs n rows of n+1 values, right-hand side last, without padding. Its 30 cells are 5 × 6,
// so n is at most 5, and only the first n values of x count.
struct Systeme {
  int n;
  double aug[30];
  double x[5];
};
const Systeme systemes[] = {
#include "ref/systemes.inc"
};

TMatriceSysteme Matrice(const Systeme& s) {
  TMatriceSysteme M;
  // The stride is n+1, not a fixed width: for n = 2, M[2][3] comes from aug[1*3 + 2], the sixth
  // value.
  for (int i = 1; i <= s.n; ++i)
    for (int k = 1; k <= s.n + 1; ++k) M[i][k] = s.aug[(i - 1) * (s.n + 1) + (k - 1)];
  return M;
}

TEST(Systeme, ContreNumpy) {
  for (const auto& s : systemes) {
    const TMatriceSysteme M = Matrice(s);
    // This copy is compared cell by cell after the solve, including storage outside the n × (n+1)
    // block, so elimination done in the caller's matrix would fail the test.
    const TMatriceSysteme avant = M;
    TSolutionSysteme x{};
    ResoutSystemeLineaire(M, s.n, x);
    // The factor 1 + |x| makes the tolerance absolute for small solutions and relative for large
    // ones.
    for (int k = 0; k < s.n; ++k) EXPECT_NEAR(x[k], s.x[k], 1e-12 * (1 + std::fabs(s.x[k]))) << s.n;
    for (int i = 0; i < 6; ++i)
      for (int k = 0; k < 7; ++k) EXPECT_EQ(M.c[i][k], avant.c[i][k]);
  }
}

void ExpectEchec(const TMatriceSysteme& M, int n) {
  TSolutionSysteme x{};
  try {
    ResoutSystemeLineaire(M, n, x);
    ADD_FAILURE() << "pas d'erreur, n = " << n;
  } catch (const EsystemeLineaireError& e) {
    EXPECT_STREQ(e.what(), "Erreur résolution système linéaire");
  }
}

TEST(Systeme, PivotsEtErreurs) {
  // x + y = 3, 2x - y = 0 with the first diagonal element 0 after reordering: 0x + y = 2, x + y = 3
  TMatriceSysteme M;
  // Row 1 cannot supply the first pivot, so the rows have to be exchanged; then y = 2 and x = 3 -
  // 2 = 1.
  M[1][1] = 0; M[1][2] = 1; M[1][3] = 2;
  M[2][1] = 1; M[2][2] = 1; M[2][3] = 3;
  TSolutionSysteme x{};
  ResoutSystemeLineaire(M, 2, x);
  EXPECT_DOUBLE_EQ(x[0], 1);
  EXPECT_DOUBLE_EQ(x[1], 2);

  // A tiny pivot must not be taken over a large one further down.
  TMatriceSysteme P;
  // The exact solution is 1, 1, 1 up to negligible terms. Dividing by 1e-90 would create factors
  // near 1e90 that swamp the other coefficients, so the pivot has to come from row 2. Row 3
  // exceeds row 1 in this column, but 1e-80 is no better a choice.
  P[1][1] = 1e-90; P[1][2] = 1; P[1][3] = 1; P[1][4] = 2;
  P[2][1] = 1;     P[2][2] = 1; P[2][3] = 1; P[2][4] = 3;
  P[3][1] = 1e-80; P[3][2] = 1; P[3][3] = 2; P[3][4] = 3;
  ResoutSystemeLineaire(P, 3, x);
  EXPECT_NEAR(x[0], 1, 1e-12);
  EXPECT_NEAR(x[1], 1, 1e-12);
  EXPECT_NEAR(x[2], 1, 1e-12);

  TMatriceSysteme zero;  // a zero column
  zero[1][1] = 0; zero[1][2] = 1; zero[1][3] = 1;
  zero[2][1] = 0; zero[2][2] = 2; zero[2][3] = 1;
  ExpectEchec(zero, 2);
  TMatriceSysteme lie;  // dependent rows
  // The left side of row 2 is twice that of row 1, so elimination leaves 0 as the second pivot.
  lie[1][1] = 1; lie[1][2] = 2; lie[1][3] = 1;
  lie[2][1] = 2; lie[2][2] = 4; lie[2][3] = 1;
  ExpectEchec(lie, 2);
  TMatriceSysteme nan;
  // Ordering comparisons with NaN are false, so a pivot test of the form "too small" would let
  // this one through.
  nan[1][1] = NaN; nan[1][2] = 1;
  ExpectEchec(nan, 1);
  TMatriceSysteme tout;
  // The matrix is the identity, which is solvable, so the failures below can only come from the
  // size n.
  for (int i = 1; i <= 5; ++i) tout[i][i] = 1;
  ExpectEchec(tout, 0);
  ExpectEchec(tout, 6);
  ExpectEchec(tout, -2147483647 - 1);
}
}  // namespace
