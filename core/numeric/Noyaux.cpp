/*
 * Evaluates the elementary functions of one real variable, reached through a table indexed by
 * function code, and a set of functions of several arguments called directly: probability laws,
 * periodic signals, Bessel functions. Angles pass through VersRadian on the way in and
 * RadianVersAngle on the way out, both of which read the degree setting at each call, so results
 * depend on that shared setting. Random draws come from the shared services. Arguments outside a
 * function's domain mostly give NaN, which stands for a missing value, rather than an exception.
 */
#include "numeric/Noyaux.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "base/Reglages.h"
#include "base/Services.h"
#include "numeric/Calendrier.h"
#include "numeric/Speciales.h"

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double Pi = std::numbers::pi;
constexpr double DegreVersRadian = 0.017453292519943295769;
constexpr double RadianVersDegre = 57.295779513082320877;

// Ties to even (the rounding mode is never changed in this program).
inline double ArrondiPair(double x) { return std::nearbyint(x); }

double kAbsolue(double x) { return std::fabs(x); }
// Zero counts as positive, here and in kEchelon; NaN also gives 1, since the comparison is false.
double kSigne(double x) { return x < 0.0 ? -1.0 : 1.0; }
double kEchelon(double x) { return x < 0.0 ? 0.0 : 1.0; }
double kOppose(double x) { return -x; }
double kInverse(double x) { return 1.0 / x; }
double kArcTangente(double x) { return RadianVersAngle(std::atan(x)); }
// The integer parts stay doubles: no conversion to int, so values beyond ±2^31 and non-finite ones are defined.
double kEntier(double x) { return std::floor(x); }
double kEntierInf(double x) { return std::floor(x); }
double kEntierSup(double x) { return std::ceil(x); }
// Measured from the integer below: -1.25 gives 0.75. The test on f keeps a whole negative such as
// -2 at zero instead of 1.
double kFractionnaire(double x) {
  const double f = x - std::trunc(x);
  return x < 0.0 && f != 0.0 ? f + 1.0 : f;
}
double kArrondi(double x) { return ArrondiPair(x); }
double kCarre(double x) { return x * x; }
double kRacine(double x) { return std::sqrt(x); }
double kExponentielle(double x) { return std::exp(x); }
double kLognep(double x) { return std::log(x); }
double kLogdec(double x) { return std::log10(x); }
double kSinus(double x) { return SinusAngle(x); }
double kCosinus(double x) { return CosinusAngle(x); }
double kTangente(double x) {
  VersRadian(x);
  return std::tan(x);
}
// The threshold applies after conversion to radians. Below it the limit 1 replaces 0/0, with an
// error under x²/6, about 2e-13.
double kSinusCardinal(double x) {
  VersRadian(x);
  return std::fabs(x) <= 1e-6 ? 1.0 : std::sin(x) / x;
}
double kDerSinCardinal(double x) {
  VersRadian(x);
  return std::fabs(x) <= 1e-6 ? 0.0 : (x * std::cos(x) - std::sin(x)) / (x * x);
}
double kBesselCardinal(double x) {
  VersRadian(x);
  return BesselCardinal(x);
}
double kDerBesselCardinal(double x) {
  VersRadian(x);
  return BesselCardinalDerivee(x);
}
double kErf(double x) { return Erf(x); }
double kAleatoire(double x) { return x * services().aleatoire->Uniforme(); }
// Beyond ±1 the root is NaN, and so is the angle: a missing value rather than a made-up ±90°. An excess within
// rounding of a computed argument (1e-12) is taken as ±1.
double CosinusDe(double sinus) {
  // The factored form keeps the digits that 1 - sinus² would lose near ±1. An argument of 1 +
  // 1e-12 gives about -2e-12, hence the bound on the next line.
  const double c2 = (1.0 + sinus) * (1.0 - sinus);
  return c2 < 0.0 && c2 >= -2e-12 ? 0.0 : std::sqrt(c2);
}
double kArcSinus(double x) { return RadianVersAngle(std::atan2(x, CosinusDe(x))); }
// The root is now the sine of the angle sought, never negative, so the result runs from 0 to a
// half turn.
double kArcCosinus(double x) { return RadianVersAngle(std::atan2(CosinusDe(x), x)); }
double kGamma(double x) { return Gamma(x); }
double kFact(double x) { return Gamma(x + 1.0); }
// Normal noise of standard deviation x. Points outside the unit disc are drawn again, and so is s
// = 0, where the logarithm and the division fail.
double kBruit(double x) {
  // Polar method; the bound on the draws only guards against a degenerate generator.
  for (int essai = 0; essai < 1000; ++essai) {
    const double u = 2.0 * services().aleatoire->Uniforme() - 1.0;
    const double v = 2.0 * services().aleatoire->Uniforme() - 1.0;
    const double s = u * u + v * v;
    if (s > 0.0 && s < 1.0) return x * u * std::sqrt(-2.0 * std::log(s) / s);
  }
  return 0.0;
}
double kCosHyper(double x) { return std::fabs(x) <= 1e-12 ? 1.0 : std::cosh(x); }
double kSinHyper(double x) { return std::fabs(x) <= 1e-12 ? 0.0 : std::sinh(x); }
// Past 23 the gap to 1 is about 2e-20, too small for a double to show.
double kTanHyper(double x) {
  if (x > 23.0) return 1.0;
  if (x < -23.0) return -1.0;
  return std::tanh(x);
}
// Only the low 16 bits of the rounded value count: 0.4 gives 1, 3 gives 0, and 65536 gives 1.
double kNot(double x) {
  const double r = ArrondiPair(x);
  if (!(std::fabs(r) < 9.2e18)) return 0.0;  // NaN, infinities and what int64 cannot hold
  return (static_cast<int64_t>(r) & 0xFFFF) == 0 ? 1.0 : 0.0;
}
// The infinities are returned explicitly close to ±1; beyond them the logarithm of a negative
// number gives NaN.
double kArgTanHyper(double x) {
  if (std::fabs(x - 1.0) <= 1e-12) return Inf;
  if (std::fabs(x + 1.0) <= 1e-12) return -Inf;
  return 0.5 * std::log((1.0 + x) / (1.0 - x));
}
double kReelle(double x) { return x; }
double kNaN(double) { return NaN; }
double kArgument(double x) { return x >= 0.0 ? 0.0 : (reglages().AngleEnDegre ? 180.0 : Pi); }

// Date-times count days since 30 December 1899; the integral part is the day, the fraction the time of day.
double kDateTime(double x) { return x / 86400.0; }

struct TDate {
  long long annee;
  unsigned mois, jour;
};

// Years 1 to 9999 only; false otherwise (and for NaN).
bool DecodeDate(double x, TDate& d) {
  const double jours = std::trunc(x);
  // The bounds are 1 January 0001 and 31 December 9999. Written as a negated test, it also rejects
  // NaN, which must not reach the integer conversion below.
  if (!(jours >= -693593.0 && jours <= 2958465.0)) return false;
  CivilDepuisJours(static_cast<long long>(jours), d.annee, d.mois, d.jour);
  return true;
}
double kMois(double x) {
  TDate d;
  return DecodeDate(x, d) ? static_cast<double>(d.mois) : NaN;
}
double kJour(double x) {
  TDate d;
  return DecodeDate(x, d) ? static_cast<double>(d.jour) : NaN;
}
double kAnnee(double x) {
  TDate d;
  return DecodeDate(x, d) ? static_cast<double>(d.annee) : NaN;
}
// Keeps the sign, unlike kFractionnaire: -1.25 gives -0.25.
double kHeure(double x) { return x - std::trunc(x); }
double kSexaToDeci(double x) { return SexaDecimal(x); }

// Each entry is placed by its code, so the order of these lines is free, but a new code needs its
// own line.
constexpr TTableFonctions ConstruitTable() {
  TTableFonctions t{};
  auto affecte = [&t](TCodeFonction c, TFonctionMath f) { t.f[static_cast<int>(c)] = f; };
  using enum TCodeFonction;
  affecte(absolue, kAbsolue);
  affecte(signe, kSigne);
  affecte(echelon, kEchelon);
  affecte(oppose, kOppose);
  affecte(inverse, kInverse);
  affecte(ArcTangente, kArcTangente);
  affecte(entier, kEntier);
  affecte(entierSup, kEntierSup);
  affecte(entierInf, kEntierInf);
  affecte(fractionnaire, kFractionnaire);
  affecte(arrondi, kArrondi);
  affecte(Carre, kCarre);
  affecte(racine, kRacine);
  affecte(exponentielle, kExponentielle);
  affecte(lognep, kLognep);
  affecte(logdec, kLogdec);
  affecte(sinus, kSinus);
  affecte(cosinus, kCosinus);
  affecte(tangente, kTangente);
  affecte(sinusCardinal, kSinusCardinal);
  affecte(derSinCardinal, kDerSinCardinal);
  affecte(BesselCardinal, kBesselCardinal);
  affecte(derBesselCardinal, kDerBesselCardinal);
  affecte(errorFunction, kErf);
  affecte(aleatoire, kAleatoire);
  affecte(ArcSinus, kArcSinus);
  affecte(arcCosinus, kArcCosinus);
  affecte(CodeGamma, kGamma);
  affecte(CodeFact, kFact);
  affecte(CodeBruit, kBruit);
  affecte(CosHyper, kCosHyper);
  affecte(sinHyper, kSinHyper);
  affecte(tanHyper, kTanHyper);
  affecte(NotFunction, kNot);
  affecte(ArgTanHyper, kArgTanHyper);
  affecte(reelle, kReelle);
  affecte(imaginaire, kNaN);
  affecte(argument, kArgument);
  affecte(angle, RadianVersAngle);
  affecte(DateTime, kDateTime);
  affecte(mois, kMois);
  affecte(jour, kJour);
  affecte(annee, kAnnee);
  affecte(heure, kHeure);
  affecte(SexaToDeci, kSexaToDeci);
  affecte(UtilisateurToRadian, RadianVersAngle);
  affecte(FonctInconnue, kNaN);
  return t;
}
}  // namespace

const TTableFonctions AdresseFonction = ConstruitTable();

void VersRadian(double& x) {
  if (reglages().AngleEnDegre) x *= DegreVersRadian;
}

double RadianVersAngle(double x) { return reglages().AngleEnDegre ? x * RadianVersDegre : x; }

// A zero x is settled first: the point (0, 0) gives a quarter turn, where atan2 would give 0 or a
// half turn. A NaN y goes on to atan2 and stays NaN.
double ArcTangente2(double y, double x) {
  double a;
  if (x == 0.0 && !std::isnan(y))
    a = y >= 0.0 ? Pi / 2 : -Pi / 2;
  else
    a = std::atan2(y, x);
  return RadianVersAngle(a);
}

double SinusAngle(double x) {
  VersRadian(x);
  return std::sin(x);
}

double CosinusAngle(double x) {
  VersRadian(x);
  return std::cos(x);
}

void SinusCosinusAngle(double x, double& s, double& c) {
  VersRadian(x);
  ::sincos(x, &s, &c);
}

// Exact J1 instead of a quadrature whose end-point singularity cost 3 digits.
double BesselCardinal(double u) {
  const double a = std::fabs(u);
  if (a > 15.0) return 0.0;
  if (a < 1e-100) return 0.5;
  return j1(u) / u;
}

// d/du (J1(u)/u) = -J2(u)/u
double BesselCardinalDerivee(double u) {
  const double a = std::fabs(u);
  if (a > 15.0) return 0.0;
  // J2(u) is close to u²/8 here, and that square would underflow for the smallest u.
  if (a < 1e-50) return -u / 8.0;
  return -jn(2, u) / u;
}

// Reads the decimals as minutes then seconds: 12.3045 is 12 + 30/60 + 45/3600 = 12.5125. The sign
// is set aside until the end, so -12.3045 gives -12.5125.
double SexaDecimal(double x) {
  if (!std::isfinite(x)) return NaN;
  const double ax = std::fabs(x);
  const double D = std::trunc(ax);
  const double m = (ax - D) * 100.0;
  double M = std::trunc(m);
  if (M > 60.0) return NaN;
  double S = ArrondiPair((m - M) * 100.0);
  // When binary rounding leaves 29 minutes as 28.99999999, M is 28 and S rounds to 100; the carry
  // restores 29 minutes.
  if (S > 98.0) {  // seconds rounded up to 100: a spill into the minutes
    S = 0.0;
    M += 1.0;
  } else if (S > 60.0) {
    return NaN;
  }
  const double r = D + M / 60.0 + S / 3600.0;
  return x < 0.0 ? -r : r;
}

double DensiteGauss(double x, double m, double s) {
  const double d = (x - m) / s;
  return 0.3989422804 * std::exp(-d * d / 2.0) / s;
}

// Derivative of the density with respect to the mean m; DensiteGaussDs is the one with respect to
// s. Both reuse DensiteGauss and must change with it.
double DensiteGaussDm(double x, double m, double s) { return (x - m) * DensiteGauss(x, m, s) / (s * s); }

double DensiteGaussDs(double x, double m, double s) {
  const double d = (x - m) / s;
  return (d * d - 1.0) * DensiteGauss(x, m, s) / s;
}

double LoiPoisson(double k, double m) {
  if (std::isnan(k)) return NaN;
  k = ArrondiPair(k);
  if (k <= 0.0) return std::exp(-m);
  if (std::isinf(k)) return 0.0;
  // The running product costs k steps: past a thousand terms, the same value through ln Γ.
  if (k > 1000.0) {
    if (m == 0.0) return 0.0;
    return std::exp(k * std::log(m) - m - std::lgamma(k + 1.0));
  }
  // Spreads exp(-m) over the k factors, so that neither the power nor the exponential overflows or
  // underflows alone. For k = 2 and m = 3, d is 0.669 and the product 0.669 × 0.669 / 2 = 0.224.
  const double d = m * std::exp(-m / k);
  double r = 1.0;
  for (double c = 1.0; c <= k; c += 1.0) r *= d / c;
  return r;
}

double Combinaisons(int n, int k) {
  // The arguments may come in either order: (2, 5) and (5, 2) both give 10.
  if (n < k) {
    const int t = n;
    n = k;
    k = t;
  }
  if (k <= 0) return 1.0;
  // C(n, k) = C(n, n - k): the shorter product, which also stays finite when the result is.
  if (n - k < k) k = n - k;
  double r = 1.0;
  for (int c = 1; c <= k; ++c) {
    // Multiplying before dividing keeps each partial result a whole number while doubles are
    // exact: for C(5, 2), 5 then 5 × 4 / 2 = 10.
    r = r * (static_cast<double>(n) - c + 1.0) / c;
    if (std::isinf(r)) break;
  }
  return r;
}

double LoiBinomiale(int n, int k, double moyenne) {
  if (n <= 0) return NaN;  // no trial: no probability of success to speak of
  // The law is given by its mean, not its probability: 10 trials with mean 5 give p = 0.5, and k =
  // 3 gives 120/1024, about 0.117.
  const double p = moyenne / n;
  if (k == 0) return std::pow(1.0 - p, n);
  return Combinaisons(n, k) * std::pow(p, k) * std::pow(1.0 - p, static_cast<double>(n) - k);
}

// The phase a·b is counted in periods and r is the share of the period spent high. Using floor
// keeps negative phases in step: with r = 0.25, phase 2.1 gives 1 and phase -0.1, folded to 0.9,
// gives -1.
double SignalCreneau(double a, double b, double r) {
  const double y = a * b;
  const double u = y - std::floor(y);
  return u < r ? 1.0 : -1.0;
}

double SignalTriangle(double a, double b, double r) {
  const double y = a * b;
  const double u = y - std::floor(y);
  // Climbs from -1 to 1 over the share r, then descends: with r = 0.25, both u = 0.125 and u =
  // 0.625 give 0. As u is never negative, r = 0 never reaches the division by r.
  return u < r ? 2.0 * u / r - 1.0 : 1.0 - 2.0 * (u - r) / (1.0 - r);
}

double FonctionBesselJ(double x, double n) {
  VersRadian(x);
  const double nr = ArrondiPair(n);
  // This test must precede the conversion to int, and its negated form also catches a NaN order.
  if (std::isnan(x) || !(std::fabs(nr) <= 1e6)) return NaN;  // orders beyond a million would cost too long
  double k = 1.0;
  double ordre = nr;
  if (ordre < 0.0) {
    ordre = -ordre;
    // J of order -n is J of order n, with the sign changed when n is odd.
    if (std::fmod(ordre, 2.0) != 0.0) k = -1.0;
  }
  // Far above its argument the function is below the smallest double; jn would still loop n times.
  if (ordre > 2.0 * std::fabs(x) + 2000.0) return 0.0;
  return k * jn(static_cast<int>(ordre), x);
}

// Gives 1 within an absolute tolerance of a multiple of p, otherwise 0. A period of 0 makes d NaN
// and so gives 1 everywhere.
double SignalPeigne(double p, double x) {
  const double q = ArrondiPair(x / p);
  const double d = std::fabs(x - p * q);
  return std::isnan(d) || d < reglages().TolerancePeigne ? 1.0 : 0.0;
}

// The upper bound folds onto the lower one: between -180 and 180, 370 gives 10 and 180 gives -180.
// Equal bounds give NaN.
double ModuloIntervalle(double x, double lo, double hi) {
  return x - (hi - lo) * std::floor((x - lo) / (hi - lo));
}
