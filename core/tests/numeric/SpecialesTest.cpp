/*
 * Checks the special functions (Gamma, incomplete Gamma and Beta, error functions, powers,
 * probabilities) for both their values and the status they leave in the global ErreurMath.
 * Reference rows are matched by name to a wrapper with a relative tolerance, while a second table
 * pairs edge-case calls with an exact result and status. Since the status is global and some
 * functions write it only on failure, it is set to a marker before each of those calls. The last
 * test checks known values and how long a status lasts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>

#include "numeric/Speciales.h"

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// Functions with fewer than three arguments leave the last columns unused; the wrappers in
// ContreScipy decide which ones are read.
struct Reference {
  const char* fonction;
  double a, b, c, ref;
};
const Reference references[] = {
#include "ref/speciales.inc"
};

// Every function is wrapped to take three doubles, so one loop can run them whatever their real
// number of arguments.
struct Famille {
  std::function<double(double, double, double)> f;
  double tolerance;  // relative
};

TEST(Speciales, ContreScipy) {
  // The incomplete Gamma and what is built on it run to double precision; near x = a for large a the prefactor
  // exp(a·ln x - x - lnΓ(a)) keeps a few 1e-14.
  const std::map<std::string, Famille> familles = {
      {"gamma", {[](double a, double, double) { return Gamma(a); }, 1e-12}},
      {"gammaln", {[](double a, double, double) { return LnGamma(a); }, 1e-12}},
      {"gammainc", {[](double a, double b, double) { return GammaIncomplete(a, b); }, 1e-13}},
      {"gammaincc", {[](double a, double b, double) { return GammaIncompleteComp(a, b); }, 1e-13}},
      {"betainc", {[](double a, double b, double c) { return BetaIncomplete(a, b, c); }, 1e-12}},
      {"erf", {[](double a, double, double) { return Erf(a); }, 1e-13}},
      {"erfc", {[](double a, double, double) { return Erfc(a); }, 1e-13}},
      {"probanormale", {[](double a, double, double) { return ProbaNormale(a); }, 1e-13}},
      {"probastudent", {[](double a, double b, double) { return ProbaStudent(static_cast<int>(a), b); }, 1e-12}},
  };
  // at() throws on a name that is not in the map, so an unknown reference row fails the test.
  for (const auto& r : references) {
    const auto& famille = familles.at(r.fonction);
    const double v = famille.f(r.a, r.b, r.c);
    // The tiny absolute term keeps the bound above zero when the reference is 0. A NaN result
    // makes the comparison false and therefore fails.
    EXPECT_LE(std::fabs(v - r.ref), famille.tolerance * std::fabs(r.ref) + 1e-300)
        << r.fonction << "(" << r.a << ", " << r.b << ", " << r.c << ") = " << v << " au lieu de " << r.ref;
  }
}

struct CasStatut {
  const char* nom;
  // The call is stored as a function so that it runs after the marker is set; evaluated while the
  // table was built, its status would be overwritten by later rows.
  std::function<double()> f;
  double attendu;  // NaN: a NaN result is expected
  int statut;  // Inchange: the power functions set it only on failure
};
// This has to equal the marker written to ErreurMath before each call, and it must differ from the
// real statuses, 0 and -1 to -4.
constexpr int Inchange = 99;

// In these cases status -1 goes with an argument outside the domain or NaN, -2 with a pole, -3
// with a result too large and -4 with one too small. Results too large are replaced by ±MaxNum
// rather than an infinity, with the sign kept: (-10)^401 gives -MaxNum.
TEST(Speciales, ValeursParDefautEtStatuts) {
  // At the poles of Gamma the sign of MaxNum alternates: positive at -3, negative at -4 and 0.
  // Puissance reports an underflow for the exponent -2000.5 but not for the whole exponent -2000,
  // which behaves like PuissanceEntiere. BetaIncomplete clamps x outside [0, 1] to the nearest end
  // value, yet still sets -1.
  const CasStatut cas[] = {
      {"Gamma(5)", [] { return Gamma(5); }, 24, 0},
      {"Gamma(0)", [] { return Gamma(0); }, -MaxNum, -2},
      {"Gamma(-3)", [] { return Gamma(-3); }, MaxNum, -2},
      {"Gamma(-4)", [] { return Gamma(-4); }, -MaxNum, -2},
      {"Gamma(172)", [] { return Gamma(172); }, MaxNum, -3},
      {"Gamma(+inf)", [] { return Gamma(Inf); }, MaxNum, -3},
      {"Gamma(-inf)", [] { return Gamma(-Inf); }, MaxNum, -2},
      {"Gamma(NaN)", [] { return Gamma(NaN); }, NaN, -1},
      {"Gamma(-200.5)", [] { return Gamma(-200.5); }, 0, 0},
      {"LnGamma(0)", [] { return LnGamma(0); }, MaxNum, -2},
      {"LnGamma(-7)", [] { return LnGamma(-7); }, MaxNum, -2},
      {"LnGamma(+inf)", [] { return LnGamma(Inf); }, MaxNum, -3},
      {"LnGamma(1)", [] { return LnGamma(1); }, 0, 0},
      {"PuissanceEntiere(10, 400)", [] { return PuissanceEntiere(10, 400); }, MaxNum, -3},
      {"PuissanceEntiere(-10, 401)", [] { return PuissanceEntiere(-10, 401); }, -MaxNum, -3},
      {"PuissanceEntiere(2, INT_MIN)", [] { return PuissanceEntiere(2, -2147483647 - 1); }, 0, Inchange},
      {"PuissanceEntiere(0.5, INT_MIN)", [] { return PuissanceEntiere(0.5, -2147483647 - 1); }, MaxNum, -3},
      {"PuissanceEntiere(-2, 3)", [] { return PuissanceEntiere(-2, 3); }, -8, Inchange},
      {"Puissance(-8, 1/3)", [] { return Puissance(-8, 1.0 / 3); }, 0, -1},
      {"Puissance(0, -1)", [] { return Puissance(0, -1); }, MaxNum, -2},
      {"Puissance(0, 0)", [] { return Puissance(0, 0); }, 1, Inchange},
      {"Puissance(2, -2000)", [] { return Puissance(2, -2000); }, 0, Inchange},
      {"Puissance(2, -2000.5)", [] { return Puissance(2, -2000.5); }, 0, -4},
      {"Puissance(2, 2000.5)", [] { return Puissance(2, 2000.5); }, MaxNum, -3},
      {"Puissance(4, 0.5)", [] { return Puissance(4, 0.5); }, 2, Inchange},
      {"Puissance(NaN, 0)", [] { return Puissance(NaN, 0); }, 1, Inchange},
      {"Puissance(2, NaN)", [] { return Puissance(2, NaN); }, NaN, -1},
      {"Puissance(2, +inf)", [] { return Puissance(2, Inf); }, MaxNum, -3},
      {"Puissance(0.5, +inf)", [] { return Puissance(0.5, Inf); }, 0, -4},
      {"GammaIncomplete(2, 0)", [] { return GammaIncomplete(2, 0); }, 0, 0},
      {"GammaIncomplete(0, 3)", [] { return GammaIncomplete(0, 3); }, 0, 0},
      {"GammaIncomplete(2, +inf)", [] { return GammaIncomplete(2, Inf); }, 1, 0},
      {"GammaIncomplete(NaN, 1)", [] { return GammaIncomplete(NaN, 1); }, NaN, -1},
      {"GammaIncompleteComp(2, 0)", [] { return GammaIncompleteComp(2, 0); }, 1, 0},
      {"GammaIncompleteComp(2, +inf)", [] { return GammaIncompleteComp(2, Inf); }, 0, 0},
      {"GammaIncompleteComp(+inf, 5)", [] { return GammaIncompleteComp(Inf, 5); }, 1, 0},
      {"GammaIncompleteComp(1, 1000)", [] { return GammaIncompleteComp(1, 1000); }, 0, -4},
      {"BetaIncomplete(2, 3, 1.5)", [] { return BetaIncomplete(2, 3, 1.5); }, 1, -1},
      {"BetaIncomplete(2, 3, -0.5)", [] { return BetaIncomplete(2, 3, -0.5); }, 0, -1},
      {"BetaIncomplete(0, 3, 0.5)", [] { return BetaIncomplete(0, 3, 0.5); }, 0, -1},
      {"BetaIncomplete(2, 3, 1)", [] { return BetaIncomplete(2, 3, 1); }, 1, 0},
      {"BetaIncomplete(2, 3, 0)", [] { return BetaIncomplete(2, 3, 0); }, 0, 0},
      {"BetaIncomplete(2, 3, NaN)", [] { return BetaIncomplete(2, 3, NaN); }, NaN, -1},
      {"BetaIncomplete(+inf, 3, 0.5)", [] { return BetaIncomplete(Inf, 3, 0.5); }, NaN, -1},
      {"BetaIncomplete(1e300, 1e300, 0.5)", [] { return BetaIncomplete(1e300, 1e300, 0.5); }, 0, 0},
      {"Erf(+inf)", [] { return Erf(Inf); }, 1, 0},
      {"Erf(-inf)", [] { return Erf(-Inf); }, -1, 0},
      {"Erfc(-inf)", [] { return Erfc(-Inf); }, 2, 0},
      {"Erf(NaN)", [] { return Erf(NaN); }, NaN, -1},
      {"ProbaNormale(0)", [] { return ProbaNormale(0); }, 1, 0},
      {"ProbaNormale(+inf)", [] { return ProbaNormale(Inf); }, 0, 0},
      {"ProbaStudent(0, 2)", [] { return ProbaStudent(0, 2); }, 0, -1},
      {"ProbaStudent(INT_MIN, 2)", [] { return ProbaStudent(-2147483647 - 1, 2); }, 0, -1},
      {"ProbaStudent(5, 0)", [] { return ProbaStudent(5, 0); }, 1, 0},
      {"ProbaStudent(5, +inf)", [] { return ProbaStudent(5, Inf); }, 0, 0},
  };
  for (const auto& c : cas) {
    // Without this marker, a status left by the previous case could pass for one set by this call.
    ErreurMath = 99;
    const double v = c.f();
    if (std::isnan(c.attendu))
      EXPECT_TRUE(std::isnan(v)) << c.nom << " = " << v;
    else
      EXPECT_EQ(v, c.attendu) << c.nom;
    EXPECT_EQ(ErreurMath, c.statut) << c.nom;
  }
}

TEST(Speciales, ValeursConnues) {
  // Gamma(-1/2) is -2·sqrt(pi).
  EXPECT_NEAR(Gamma(-0.5), -3.5449077018110318, 1e-14);
  // The probability covers both tails: 0.05 beyond ±1.96, and 1 at 0.
  EXPECT_NEAR(ProbaNormale(1.96), 0.05, 1e-4);
  EXPECT_EQ(SigneReel(0), 1);
  EXPECT_EQ(SigneReel(-0.0), 1);
  EXPECT_EQ(SigneReel(-2), -1);
  EXPECT_EQ(SigneReel(NaN), 1);
  // Gamma changes sign at each pole on the negative axis: negative between -1 and 0, positive
  // between -2 and -1.
  EXPECT_EQ(SigneGamma(-0.5), -1);
  EXPECT_EQ(SigneGamma(-1.5), 1);
  EXPECT_EQ(SigneGamma(3), 1);
  // absurd arguments end in bounded time, without an infinity
  EXPECT_FALSE(std::isinf(GammaIncomplete(1e300, 1e300)));
  EXPECT_FALSE(std::isinf(GammaIncompleteComp(1e300, 1e300)));
  // the status stays until a function that resets it runs
  Puissance(-8, 0.5);
  // This call succeeds but does not clear the -1 left by the previous one, so a caller checking
  // ErreurMath after a power may see an older failure. Gamma resets it.
  Puissance(4, 0.5);
  EXPECT_EQ(ErreurMath, -1);
  Gamma(2);
  EXPECT_EQ(ErreurMath, 0);
}
}  // namespace
