/*
 * Computes real powers, Gamma and Beta functions and the error, normal and Student probabilities
 * by cutting the argument range into regions, each with its own method: recurrence, fitted
 * polynomial ratio, Stirling, power series or continued fraction. The incomplete functions take
 * their scale factor from Gamma or LnGamma, and the probabilities are built on the incomplete
 * functions. Failures go through ValeurParDefaut, which writes the shared ErreurMath and hands
 * back a substitute value. Gamma and the functions after it clear that status on entry, whereas
 * the powers write it only on failure, so reset it before testing it after Puissance.
 */
#include "numeric/Speciales.h"

#include <cmath>
#include <cstdint>
#include <limits>

thread_local int ErreurMath = 0;

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Big = 9.223372036854776e18;
constexpr double BigInv = 1.0842021724855044e-19;
constexpr double LnPi = 1.1447298858494002;
constexpr double LnRacine2Pi = 0.9189385332046728;
constexpr double Racine2Pi = 2.5066282746310007;
constexpr double UnSurRacine2 = 0.7071067811865475;
constexpr double UnSurMaxNum = 5.56268464626801e-309;
constexpr double PiSurMaxNum = 1.7475689218952307e-308;
constexpr double Pi = 3.14159265358979323846;
// The series and fraction of the incomplete Gamma stop at this relative step: double precision.
constexpr double ToleranceGammaInc = 1e-15;
// Both converge long before; the caps only bound the time taken by absurd arguments.
constexpr int MaxIterationsGammaInc = 1000000;
constexpr int MaxIterationsBetaFraction = 401;

constexpr double STIR[9] = {7.147391378143611e-4, -2.363848809501759e-5, -5.95023755405633e-4,
                            6.989332260623193e-5, 7.840334842744753e-4, -2.2947197478731854e-4,
                            -2.6813271618763043e-3, 3.472222222230075e-3, 8.333333333333331e-2};
constexpr double S[9] = {-1.19394505138151e-3, 7.22059947803691e-3, -9.622023360406271e-3,
                         -4.2197733607059154e-2, 0.1665386113720805, -4.200263503403344e-2,
                         -0.655878071520254, 0.5772156649015329, 1.0};
constexpr double SN[9] = {1.1333741672438944e-3, 7.22083726189317e-3, 9.621911155035977e-3,
                          -4.219773343731192e-2, -0.16653861139444134, -4.200263503402113e-2,
                          0.6558780715202537, 0.5772156649015329, -1.0};
constexpr double A[7] = {4.885026142432271e-3, -1.880801938119377e-3, 8.412723297322498e-4,
                         -5.952345851765688e-4, 7.936507795855071e-4, -2.7777777777503497e-3,
                         8.333333333333331e-2};
constexpr double P[8] = {4.212760487471622e-5, 4.5429319606080093e-4, 4.092666828394036e-3,
                         2.3853632434611083e-2, 0.11130628160193616, 0.36295154366402393,
                         0.8378004301573126, 1.0};
constexpr double Q[9] = {-1.3971485174761705e-5, 2.346584059160635e-4, -1.2377992466531523e-3,
                         -7.955933682494738e-4, 2.773706565840073e-2, -4.633887671244534e-2,
                         -0.22435109056703292, 0.41501609505884557, 1.0};
constexpr double B[7] = {-2163.690827643813, -87238.71522843512, -1104326.8146914642, -6111225.012005215,
                         -16255680.625437006, -20039374.181038152, -8875666.783650704};
// The leading 1 is implied: Polynome1(x, C, 7) is of degree 7 with seven coefficients, while
// Polynome(x, B, 6) is of degree 6 with seven.
constexpr double C[7] = {-513.948148443537, -34035.708405343044, -622744.116406622, -4814940.379411882,
                         -17854332.87045078, -31386464.076561827, -20993367.17757896};

// C[0]·x^N + ... + C[N]
double Polynome(double x, const double* c, int n) {
  double r = c[0];
  for (int i = 1; i <= n; ++i) r = r * x + c[i];
  return r;
}

// x^N + C[0]·x^(N-1) + ... + C[N-1]
double Polynome1(double x, const double* c, int n) {
  double r = x + c[0];
  for (int i = 1; i < n; ++i) r = r * x + c[i];
  return r;
}

// Returns true when r already holds the answer. The order counts: y = 0 is tested before the
// callers look for NaN, so NaN^0 gives 1 without a status, and 0^0 gives 1 as well.
bool PuissanceCasSimples(double x, double y, double& r) {
  if (x == 0.0) {
    if (y == 0.0) { r = 1.0; return true; }
    if (y > 0.0) { r = 0.0; return true; }
    if (y < 0.0) { r = ValeurParDefaut(errMathSingularite, MaxNum); return true; }
  }
  if (y == 0.0) { r = 1.0; return true; }
  if (y == 1.0) { r = x; return true; }
  return false;
}

bool EstEntierNegatifOuNul(double x) { return x <= 0.0 && x == std::floor(x); }

double GammaStirling(double x) {
  const double w = 1.0 / x;
  double s;
  if (x <= 1024.0)
    s = Polynome(w, STIR, 8);
  else
    s = ((((6.972813758365857e-5 * w + 7.840392217200666e-4) * w - 2.2947209362139917e-4) * w -
          2.6813271604938273e-3) * w + 3.472222222222222e-3) * w + 8.333333333333333e-2;
  // At x = MaxGam the exponent is about 708.9, just under MaxLog, so the exponential stays finite
  // over the positive range that Gamma admits.
  return Racine2Pi * std::exp((x - 0.5) * std::log(x) - x) * (1.0 + w * s);
}

// Γ(x) times the factor z gathered by the callers' recurrences, for |x| up to 0.03125. SN ends
// with -1 where S ends with 1, which gives the negative side its sign although the division uses
// |x|.
double GammaPetit(double z, double x) {
  if (x == 0.0) return ValeurParDefaut(errMathSingularite, MaxNum);
  if (x > 0.0) return z / (x * Polynome(x, S, 8));
  return z / (std::fabs(x) * Polynome(std::fabs(x), SN, 8));
}

double LnGammaStirling(double x) {
  double r = (x - 0.5) * std::log(x) - x + LnRacine2Pi;
  // Above 1e10 the correction, about 1/(12x), is under 1e-11 while the main terms exceed 2e11, so
  // it falls below their last bit.
  if (x <= 1e10) r += Polynome(1.0 / (x * x), A, 6) / x;
  return r;
}

// Power series of the incomplete Beta integral. The two largest parts, t1 and 1/a, are added last
// so that the small terms are not rounded away one by one.
double BetaSerie(double a, double b, double x) {
  const double ai = 1.0 / a;
  double u = (1.0 - b) * x;
  double v = u / (a + 1.0);
  const double t1 = v;
  double t = u, n = 2.0, s = 0.0;
  const double z = MachEp * ai;
  for (int k = 0; std::fabs(v) > z && k < MaxIterationsGammaInc; ++k) {
    t = t * (n - b) * x / n;
    v = t / (a + n);
    s += v;
    n += 1.0;
  }
  s += t1 + ai;
  u = a * std::log(x);
  // The direct product is used only while Gamma(a + b) and x^a stay in range; beyond that the same
  // product is formed from logarithms.
  if (a + b < MaxGam && std::fabs(u) < MaxLog)
    return Gamma(a + b) / (Gamma(a) * Gamma(b)) * s * Puissance(x, a);
  const double w = LnGamma(a + b) - LnGamma(a) - LnGamma(b) + u + std::log(s);
  return w < MinLog ? 0.0 : std::exp(w);
}

// The two continued fractions of the incomplete Beta integral; the second one works on z = x/(1 - x).
double BetaFraction(double a, double b, double x, bool seconde) {
  double k1 = a, k2 = seconde ? b - 1.0 : a + b, k3 = a, k4 = a + 1.0, k5 = 1.0, k6 = seconde ? a + b : b - 1.0,
         k7 = a + 1.0, k8 = a + 2.0;
  const double z = seconde ? x / (1.0 - x) : x;
  const double pas = seconde ? -1.0 : 1.0;
  double pkm2 = 0.0, qkm2 = 1.0, pkm1 = 1.0, qkm1 = 1.0, ans = 1.0, r = 1.0;
  // Each turn takes two steps of p = pkm1 + xk·pkm2 (the same for q), one per kind of coefficient,
  // then compares the ratio p/q with the previous one.
  for (int n = 0; n < MaxIterationsBetaFraction; ++n) {
    double xk = -(z * k1 * k2) / (k3 * k4);
    double pk = pkm1 + pkm2 * xk, qk = qkm1 + qkm2 * xk;
    pkm2 = pkm1; pkm1 = pk; qkm2 = qkm1; qkm1 = qk;
    xk = (z * k5 * k6) / (k7 * k8);
    pk = pkm1 + pkm2 * xk;
    qk = qkm1 + qkm2 * xk;
    pkm2 = pkm1; pkm1 = pk; qkm2 = qkm1; qkm1 = qk;
    if (qk != 0.0) r = pk / qk;
    double t;
    if (r != 0.0) {
      t = std::fabs((ans - r) / r);
      ans = r;
    } else {
      t = 1.0;
    }
    if (t < 3.0 * MachEp) break;
    k1 += 1.0; k2 += pas; k3 += 2.0; k4 += 2.0; k5 += 1.0; k6 -= pas; k7 += 2.0; k8 += 2.0;
    // Only the ratio p/q matters, so scaling all four terms by the same factor leaves the result
    // alone and keeps them clear of overflow here and of underflow below.
    if (std::fabs(qk) + std::fabs(pk) > Big) {
      pkm2 *= BigInv; pkm1 *= BigInv; qkm2 *= BigInv; qkm1 *= BigInv;
    }
    if (std::fabs(qk) < BigInv || std::fabs(pk) < BigInv) {
      pkm2 *= Big; pkm1 *= Big; qkm2 *= Big; qkm1 *= Big;
    }
  }
  return ans;
}
}  // namespace

double ValeurParDefaut(int code, double valeur) {
  ErreurMath = code;
  return valeur;
}

double SigneReel(double x) {
  if (x < 0.0) return -1.0;
  if (x == 0.0) return SigneZero;
  return 1.0;
}

// Squares and multiplies on a base of magnitude at most 1, so intermediate products can only
// shrink; inv tells whether the result must be inverted at the end. For 2^3 the base becomes 0.5,
// r reaches 0.125 and 1/r gives 8; for 2^-3 the two inversions cancel and 0.125 is returned as it
// is.
double PuissanceEntiere(double x, int n) {
  double r;
  if (PuissanceCasSimples(x, n, r)) return r;
  bool inv = n < 0;
  if (std::fabs(x) > 1.0) {
    x = 1.0 / x;
    inv = !inv;
  }
  // Negating in unsigned arithmetic keeps INT_MIN valid, since its magnitude does not fit in an
  // int.
  uint32_t m = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
  r = 1.0;
  while (m != 0) {
    if (m & 1u) r *= x;
    x *= x;
    m >>= 1;
  }
  if (!inv) return r;
  // 1/r would exceed MaxNum, so the overflow is caught here, before the division.
  if (std::fabs(r) < UnSurMaxNum) {
    // An underflow of a negative product leaves -0: keep its sign.
    const double signe = r == 0.0 && std::signbit(r) ? -1.0 : SigneReel(r);
    return ValeurParDefaut(errMathDepassement, signe * MaxNum);
  }
  return 1.0 / r;
}

double Puissance(double x, double y) {
  double r;
  if (PuissanceCasSimples(x, y, r)) return r;
  if (std::isnan(x) || std::isnan(y)) return ValeurParDefaut(errMathDomaine, NaN);
  // Integral exponents must leave before the logarithm: this is the path that accepts a negative
  // base, as in (-2)^3 = -8. With any other exponent a negative base is a domain error that
  // returns 0.
  if (std::fabs(y) < 2147483647.0 && y == std::trunc(y)) return PuissanceEntiere(x, static_cast<int>(y));
  if (x <= 0.0) return ValeurParDefaut(errMathDomaine, 0.0);
  const double L = y * std::log(x);
  if (L < MinLog) return ValeurParDefaut(errMathSousDepassement, 0.0);
  if (L > MaxLog) return ValeurParDefaut(errMathDepassement, MaxNum);
  return std::exp(L);
}

// Γ changes sign at each negative integer: it is negative on (-1, 0), where the truncated
// magnitude 0 is even, and positive on (-2, -1), where it is 1.
double SigneGamma(double x) {
  if (x > 0.0) return 1.0;
  return std::fmod(std::trunc(std::fabs(x)), 2.0) == 0.0 ? -1.0 : 1.0;
}

double Gamma(double x) {
  ErreurMath = 0;
  if (std::isnan(x)) return ValeurParDefaut(errMathDomaine, NaN);
  if (EstEntierNegatifOuNul(x)) return ValeurParDefaut(errMathSingularite, SigneGamma(x) * MaxNum);
  if (x > MaxGam) return ValeurParDefaut(errMathDepassement, MaxNum);
  if (std::fabs(x) <= 13.0) {
    double z = 1.0;
    // Γ(x) = (x - 1)·Γ(x - 1) brings x into [2, 3) while z collects the factors. For x = 5, z
    // becomes 4, 12, then 24 as x reaches 2, and 24 is returned directly.
    while (x >= 3.0) {
      x -= 1.0;
      z *= x;
    }
    while (x < -0.03125) {
      z /= x;
      x += 1.0;
    }
    // Stop close to zero: another step would divide by a tiny x, and GammaPetit treats the pole's
    // neighbourhood by its own expansion.
    if (x <= 0.03125) return GammaPetit(z, x);
    while (x < 2.0) {
      z /= x;
      x += 1.0;
    }
    if (x == 2.0 || x == 3.0) return z;
    x -= 2.0;
    return z * Polynome(x, P, 7) / Polynome(x, Q, 8);
  }
  if (x > 0.0) return GammaStirling(x);
  // Reflection for x below -13: |Γ(-q)| = π / (q·|sin πq|·Γ(q)). The sine is taken on the distance
  // f to the nearest integer, which keeps its accuracy for large q; the sign comes from
  // SigneGamma.
  const double q = std::fabs(x);
  const double i = std::trunc(q);
  double f = q - i;
  if (f > 0.5) f = q - (i + 1.0);
  const double d = std::fabs(q * std::sin(Pi * f)) * GammaStirling(q);
  if (d <= PiSurMaxNum) return ValeurParDefaut(errMathDepassement, SigneGamma(x) * MaxNum);
  return SigneGamma(x) * Pi / d;
}

double LnGamma(double x) {
  ErreurMath = 0;
  if (std::isnan(x)) return ValeurParDefaut(errMathDomaine, NaN);
  if (EstEntierNegatifOuNul(x)) return ValeurParDefaut(errMathSingularite, MaxNum);
  if (x > MaxLgm) return ValeurParDefaut(errMathDepassement, MaxNum);
  if (std::fabs(x) <= 34.0 && x < 13.0) {
    double z = 1.0;
    while (x >= 3.0) {
      x -= 1.0;
      z *= x;
    }
    while (x < 2.0) {
      if (std::fabs(x) <= 0.03125) return std::log(std::fabs(GammaPetit(z, x)));
      z /= x;
      x += 1.0;
    }
    // The climb from a negative x may leave z negative, and the result is the logarithm of |Γ|.
    z = std::fabs(z);
    if (x == 2.0) return std::log(z);
    x -= 2.0;
    return std::log(z) + x * Polynome(x, B, 6) / Polynome1(x, C, 7);
  }
  if (x >= 13.0) return LnGammaStirling(x);
  const double q = std::fabs(x);
  const double i = std::trunc(q);
  double f = q - i;
  if (f > 0.5) f = (i + 1.0) - q;
  const double d = q * std::sin(Pi * f);
  if (d == 0.0) return ValeurParDefaut(errMathDepassement, SigneGamma(x) * MaxNum);
  return LnPi - std::log(std::fabs(d)) - LnGammaStirling(q);
}

double GammaIncomplete(double a, double x) {
  ErreurMath = 0;
  if (std::isnan(a) || std::isnan(x)) return ValeurParDefaut(errMathDomaine, NaN);
  if (x <= 0.0 || a <= 0.0) return 0.0;
  if (std::isinf(x)) return std::isinf(a) ? ValeurParDefaut(errMathDomaine, NaN) : 1.0;
  if (std::isinf(a)) return 0.0;
  // The series converges slowly when x is large against a, so the complement takes over. The two
  // functions cannot call each other endlessly: GammaIncompleteComp sends back only x < 1 or x <
  // a, which this test excludes.
  if (x > 1.0 && x > a) return 1.0 - GammaIncompleteComp(a, x);
  const double ax = a * std::log(x) - x - LnGamma(a);
  // Drops any status left by LnGamma, so that only the outcome of this function is reported.
  ErreurMath = 0;
  if (ax < MinLog) return ValeurParDefaut(errMathSousDepassement, 0.0);
  // Sums 1 + x/(a+1) + x²/((a+1)(a+2)) + ... For a = x = 1 this is e - 1 = 1.71828, and the factor
  // exp(-1) gives 0.63212.
  double r = a, c = 1.0, s = 1.0;
  for (int k = 0; k < MaxIterationsGammaInc; ++k) {
    r += 1.0;
    c *= x / r;
    s += c;
    // Written as a negation so that a NaN ratio also ends the loop.
    if (!(c / s > ToleranceGammaInc)) break;
  }
  return s * std::exp(ax) / a;
}

double GammaIncompleteComp(double a, double x) {
  ErreurMath = 0;
  if (std::isnan(a) || std::isnan(x)) return ValeurParDefaut(errMathDomaine, NaN);
  if (x <= 0.0 || a <= 0.0) return 1.0;
  if (std::isinf(x)) return std::isinf(a) ? ValeurParDefaut(errMathDomaine, NaN) : 0.0;
  if (std::isinf(a)) return 1.0;
  if (x < 1.0 || x < a) return 1.0 - GammaIncomplete(a, x);
  const double ax = a * std::log(x) - x - LnGamma(a);
  ErreurMath = 0;
  if (ax < MinLog) return ValeurParDefaut(errMathSousDepassement, 0.0);
  // Start of the continued fraction for Q(a, x): pkm and qkm are the last two numerators and
  // denominators, and y, c and z supply the coefficients of the next step.
  double y = 1.0 - a, z = x + y + 1.0, c = 0.0;
  double pkm2 = 1.0, qkm2 = x, pkm1 = x + 1.0, qkm1 = z * x;
  double ans = pkm1 / qkm1;
  for (int k = 0; k < MaxIterationsGammaInc; ++k) {
    c += 1.0;
    y += 1.0;
    z += 2.0;
    const double yc = y * c;
    const double pk = pkm1 * z - pkm2 * yc;
    const double qk = qkm1 * z - qkm2 * yc;
    double t;
    if (qk != 0.0) {
      const double r = pk / qk;
      t = std::fabs((ans - r) / r);
      ans = r;
    } else {
      t = 1.0;
    }
    pkm2 = pkm1; pkm1 = pk; qkm2 = qkm1; qkm1 = qk;
    // Numerators and denominators are divided together, so their ratio is unchanged.
    if (std::fabs(pk) > Big) {
      pkm2 /= Big; pkm1 /= Big; qkm2 /= Big; qkm1 /= Big;
    }
    if (!(t > ToleranceGammaInc)) break;
  }
  return ans * std::exp(ax);
}

double BetaIncomplete(double a, double b, double x) {
  ErreurMath = 0;
  if (std::isnan(a) || std::isnan(b) || std::isnan(x) || std::isinf(a) || std::isinf(b))
    return ValeurParDefaut(errMathDomaine, NaN);
  if (a <= 0.0 || b <= 0.0 || x < 0.0) return ValeurParDefaut(errMathDomaine, 0.0);
  if (x > 1.0) return ValeurParDefaut(errMathDomaine, 1.0);
  if (x == 0.0 || x == 1.0) return x;
  if (b * x <= 1.0 && x <= 0.95) return BetaSerie(a, b, x);
  double xc = 1.0 - x;
  bool inverse = false;
  // Right of the mean a/(a + b), uses I_x(a, b) = 1 - I_(1-x)(b, a) to work on the side that
  // converges quickly. From here on, xc is always the complement of the current x.
  if (x > a / (a + b)) {
    inverse = true;
    const double t = a;
    a = b;
    b = t;
    xc = x;
    x = 1.0 - xc;
  }
  double t;
  if (inverse && b * x <= 1.0 && x <= 0.95) {
    t = BetaSerie(a, b, x);
  } else {
    // The sign of this expression chooses the fraction suited to x; the second one, in x/(1 - x),
    // needs the extra division by xc.
    const double w = (a + b - 2.0) * x - (a - 1.0) >= 0.0 ? BetaFraction(a, b, x, true) / xc
                                                          : BetaFraction(a, b, x, false);
    const double y = a * std::log(x);
    const double v = b * std::log(xc);
    // As in BetaSerie, logarithms replace the product as soon as a Gamma value or a power could
    // leave the double range.
    if (a + b >= MaxGam || std::fabs(y) >= MaxLog || std::fabs(v) >= MaxLog) {
      const double l = y + v + LnGamma(a + b) - LnGamma(a) - LnGamma(b) + std::log(w / a);
      t = l >= MinLog ? std::exp(l) : 0.0;
    } else {
      t = Gamma(a + b) * (Puissance(x, a) * Puissance(xc, b) / a * w) / (Gamma(b) * Gamma(a));
    }
  }
  ErreurMath = 0;
  if (!inverse) return t;
  // For a tail t too small to register, the result is held just below 1.
  return t > MachEp ? 1.0 - t : 0.9999999999999998;
}

// Where the incomplete Gamma gives its result without a status, the C library's erf and erfc give the same values
// to within an ulp or so (closer where x² is subnormal), several times faster than the series and the fraction; the
// tails, zero (+0 for either sign) and NaN keep the incomplete Gamma's statuses and limits.
constexpr double GrandErf = 6.0;     // beyond, erf is ±1 to the last bit
constexpr double GrandErfc = 26.0;   // beyond, Q(1/2, x²) underflows

double Erf(double x) {
  const double a = std::fabs(x);
  if (a > 0.0 && a < GrandErf) {
    ErreurMath = 0;
    return std::erf(x);
  }
  // Reached for zero, |x| >= 6 and NaN, using erf(|x|) = P(1/2, x²); NaN fails the test and comes
  // out of the line below.
  if (x >= 0.0) return GammaIncomplete(0.5, x * x);
  return -GammaIncomplete(0.5, x * x);
}

double Erfc(double x) {
  const double a = std::fabs(x);
  if (a > 0.0 && a < GrandErfc) {
    ErreurMath = 0;
    return std::erfc(x);
  }
  if (x >= 0.0) return GammaIncompleteComp(0.5, x * x);
  return 1.0 + GammaIncomplete(0.5, x * x);
}

double ProbaNormale(double z) {
  ErreurMath = 0;
  const double a = std::fabs(z);
  if (a == 0.0) return 1.0;
  const double b = a * UnSurRacine2;
  // Both branches equal erfc(|z|/√2). From 1 upward Erfc is called directly, because 1 - Erf would
  // lose the digits of a small tail: z = 1.96 gives about 0.05.
  return a >= 1.0 ? Erfc(b) : 1.0 - Erf(b);
}

// Uses P(|T| > |t|) = I_x(nu/2, 1/2) with x = nu/(nu + t²). For nu = 1 and t = 1, x is 0.5 and the
// result 0.5; t = 0 gives x = 1 and a probability of 1.
double ProbaStudent(int nu, double t) {
  ErreurMath = 0;
  if (nu < 1) return ValeurParDefaut(errMathDomaine, 0.0);
  const double v = nu;
  return BetaIncomplete(v / 2.0, 0.5, v / (v + t * t));
}
