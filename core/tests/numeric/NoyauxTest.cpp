/*
 * Checks the numeric kernels, both those reached through the AdresseFonction table by function
 * code and those called directly with several arguments. Single-argument cases are rows of Cas run
 * by Verifie, which sets the angle mode, calls through Appel and picks a NaN, exact or tolerant
 * comparison. Angle mode, comb tolerance and random generator are shared global state, so the
 * fixture resets settings and services before each test. Further tests compare with reference
 * rows, where the kernel name decides how the other columns are read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "base/Reglages.h"
#include "base/Services.h"
#include "numeric/Noyaux.h"

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double pi = std::numbers::pi;
using enum TCodeFonction;

// Going through the table checks the code-to-kernel mapping together with the kernel itself.
double Appel(TCodeFonction code, double x) { return AdresseFonction[code](x); }

// Tests change global settings such as AngleEnDegre and TolerancePeigne; resetting in SetUp keeps
// a result from depending on the order in which tests run.
class Noyaux : public ::testing::Test {
protected:
  void SetUp() override {
    resetReglages();
    resetServices();
  }
};

struct Cas {
  TCodeFonction code;
  double x;
  double attendu;      // NaN: NaN expected
  bool degres = true;  // angle mode
  // 0 asks for exact equality, which is also how infinite results are checked.
  double tolerance = 0.0;
};

void Verifie(const Cas& c) {
  // The mode stays set after the call, so code following a loop of cases has to choose its own
  // mode.
  reglages().AngleEnDegre = c.degres;
  const double v = Appel(c.code, c.x);
  const std::string quoi = "code " + std::to_string(static_cast<int>(c.code)) + " (" + std::to_string(c.x) +
                           (c.degres ? ", degrés)" : ", radians)");
  // NaN compares unequal to itself, so it needs this separate branch.
  if (std::isnan(c.attendu))
    EXPECT_TRUE(std::isnan(v)) << quoi << " = " << v;
  else if (c.tolerance == 0.0)
    EXPECT_EQ(v, c.attendu) << quoi;
  else
    EXPECT_NEAR(v, c.attendu, c.tolerance) << quoi;
}

TEST_F(Noyaux, TableComplete) {
  // Appel calls the entry without a null check, so an empty slot would crash the other tests
  // instead of failing cleanly.
  for (int i = 0; i < NbreCodesFonction; ++i) EXPECT_NE(AdresseFonction.f[i], nullptr) << i;
  // Both codes share one kernel, which turns radians into the current angle unit: in degree mode
  // ModeAngulaire expects 180 for pi and 90 for pi/2.
  EXPECT_EQ(AdresseFonction[angle], AdresseFonction[UtilisateurToRadian]);
  EXPECT_EQ(AdresseFonction[imaginaire], AdresseFonction[FonctInconnue]);
}

TEST_F(Noyaux, EntiersSignesEtArrondis) {
  // The NotFunction rows expect 1 when the rounded argument is a multiple of 65536: 0.4 rounds to
  // 0, 65535.6 to 65536, and 4294967296 is 65536². Other values, and non-finite or huge ones, give
  // 0.
  const Cas cas[] = {
      {absolue, -2.5, 2.5}, {signe, 0, 1}, {signe, -0.0, 1}, {signe, -3, -1}, {signe, NaN, 1},
      {echelon, 0, 1}, {echelon, -1e-300, 0}, {echelon, NaN, 1}, {oppose, 2, -2}, {inverse, 4, 0.25},
      {inverse, 0, Inf}, {entier, -2.5, -3}, {entier, 2.5, 2}, {entierInf, -2.5, -3}, {entierSup, -2.5, -2},
      {entierSup, 2.1, 3}, {fractionnaire, -2.25, 0.75}, {fractionnaire, 2.25, 0.25}, {fractionnaire, -3, 0},
      {arrondi, 2.5, 2}, {arrondi, 3.5, 4}, {arrondi, -3.5, -4}, {arrondi, -2.5, -2}, {arrondi, 0.49999999999999994, 0},
      {NotFunction, 0, 1}, {NotFunction, 1, 0}, {NotFunction, 0.4, 1}, {NotFunction, 65536, 1},
      {NotFunction, -65536, 1}, {NotFunction, 65535.6, 1}, {NotFunction, 3, 0},
      // non-finite and huge arguments: defined results, no integer conversion out of range
      {entier, 1e300, 1e300}, {entier, -Inf, -Inf}, {entier, NaN, NaN}, {entierSup, Inf, Inf},
      {entierInf, -1e300, -1e300}, {arrondi, 1e300, 1e300}, {arrondi, -Inf, -Inf}, {arrondi, NaN, NaN},
      {fractionnaire, Inf, NaN}, {NotFunction, NaN, 0}, {NotFunction, Inf, 0}, {NotFunction, 1e300, 0},
      {NotFunction, 4294967296.0, 1}, {entier, 3e9 + 0.5, 3e9}, {entierSup, -3e9 - 0.5, -3e9},
  };
  for (const auto& c : cas) Verifie(c);
}

TEST_F(Noyaux, FonctionsUsuelles) {
  // sinHyper flushes a tiny argument to exactly 0. The factorial of -1 gives a huge negative
  // finite number rather than an infinity or NaN.
  const Cas cas[] = {
      {Carre, -3, 9}, {racine, 9, 3}, {racine, -1, NaN}, {exponentielle, 0, 1}, {lognep, 1, 0},
      {lognep, -1, NaN}, {logdec, 1000, 3, true, 1e-15}, {errorFunction, 0.5, 0.5204998778130465, true, 1e-5},
      {CodeGamma, 0.5, std::sqrt(pi), true, 1e-15}, {CodeFact, 5, 120, true, 1e-12}, {CodeFact, 0, 1},
      {CodeFact, -1, -1.797693134862315e308}, {CosHyper, 1e-13, 1}, {CosHyper, 1, std::cosh(1.0), true, 1e-15},
      {sinHyper, 1e-13, 0}, {sinHyper, -2, std::sinh(-2.0), true, 1e-14}, {tanHyper, 24, 1}, {tanHyper, -24, -1},
      {tanHyper, 0.5, std::tanh(0.5), true, 1e-15}, {ArgTanHyper, 1, Inf}, {ArgTanHyper, -1, -Inf},
      {ArgTanHyper, 0.5, std::atanh(0.5), true, 1e-15}, {ArgTanHyper, 2, NaN}, {reelle, 3, 3},
      {imaginaire, 3, NaN}, {FonctInconnue, 3, NaN}, {SexaToDeci, 12.3045, 12.5125, true, 1e-12},
      {SexaToDeci, 12.3099999, 12 + 31.0 / 60, true, 1e-12}, {SexaToDeci, -45.3, -45.5, true, 1e-12},
      {SexaToDeci, 10.62, NaN}, {SexaToDeci, 10.0061, NaN}, {SexaToDeci, Inf, NaN}, {SexaToDeci, NaN, NaN},
      {SexaToDeci, 0, 0},
  };
  for (const auto& c : cas) Verifie(c);
}

TEST_F(Noyaux, ModeAngulaire) {
  // Degrees per radian: an argument of d in degree mode has to give the same result as 1 in radian
  // mode.
  const double d = 180 / pi;
  // Cardinal functions take their limits at 0: 1 for the sine and 0.5 for J1(x)/x, which is cut to
  // exactly 0 at 16 radians. Their derivatives are per radian even in degree mode, hence -1/pi at
  // 180. The inverse sine and cosine accept an overshoot of about 1e-13 beyond ±1 as rounding, but
  // -1.0000001 gives NaN. argument returns a half turn for negative numbers and for NaN, and 0 for
  // zero.
  const Cas cas[] = {
      {sinus, 90, 1, true}, {sinus, pi / 2, 1, false}, {cosinus, 180, -1, true}, {cosinus, pi, -1, false},
      {tangente, 45, 1, true, 1e-15}, {tangente, pi / 4, 1, false, 1e-15},
      {sinusCardinal, 0, 1, true}, {sinusCardinal, 180, 0, true, 1e-16}, {sinusCardinal, pi, 0, false, 1e-16},
      {sinusCardinal, 90, 2 / pi, true, 1e-15}, {sinusCardinal, Inf, NaN, true},
      {derSinCardinal, 0, 0, true}, {derSinCardinal, 180, -1 / pi, true, 1e-15},
      {derSinCardinal, pi, -1 / pi, false, 1e-15},
      {BesselCardinal, 0, 0.5, true}, {BesselCardinal, 0, 0.5, false}, {BesselCardinal, 16, 0, false},
      {BesselCardinal, 16 * d, 0, true}, {BesselCardinal, 1, 0.44005058574493355, false, 1e-15},
      {BesselCardinal, d, 0.44005058574493355, true, 1e-15},
      {derBesselCardinal, 0, 0, true}, {derBesselCardinal, 1, -0.11490348493190049, false, 1e-15},
      {derBesselCardinal, d, -0.11490348493190049, true, 1e-15},
      {ArcTangente, 1, 45, true, 1e-13}, {ArcTangente, 1, pi / 4, false},
      {ArcSinus, 1, 90, true, 1e-13}, {ArcSinus, -0.5, -pi / 6, false, 1e-15}, {ArcSinus, 2, NaN, true},
      {ArcSinus, -1.0000001, NaN, false}, {ArcSinus, 1 + 4e-16, pi / 2, false}, {ArcSinus, -1 - 1e-13, -pi / 2, false},
      {arcCosinus, -1 - 1e-13, pi, false}, {arcCosinus, 1 + 1e-13, 0, false}, {arcCosinus, -1, 180, true, 1e-13}, {arcCosinus, 1, 0, false},
      {arcCosinus, 0.5, pi / 3, false, 1e-15}, {arcCosinus, 2, NaN, true},
      {argument, -2, 180, true}, {argument, -2, pi, false}, {argument, NaN, pi, false}, {argument, 0, 0, true},
      {angle, pi, 180, true, 1e-13}, {angle, pi, pi, false}, {UtilisateurToRadian, pi / 2, 90, true, 1e-13},
  };
  for (const auto& c : cas) Verifie(c);

  reglages().AngleEnDegre = true;
  // The ordinate comes first. With a zero abscissa the result is a quarter turn signed by the
  // ordinate, and a zero ordinate counts as positive, so (0, 0) gives 90 where std::atan2 gives 0.
  // A NaN ordinate still has to come through.
  EXPECT_NEAR(ArcTangente2(1, 1), 45, 1e-13);
  EXPECT_EQ(ArcTangente2(-3, 0), -90);
  EXPECT_EQ(ArcTangente2(0, 0), 90);
  EXPECT_NEAR(ArcTangente2(0, -1), 180, 1e-13);
  EXPECT_TRUE(std::isnan(ArcTangente2(NaN, 0)));
  EXPECT_NEAR(SinusAngle(30), 0.5, 1e-15);
  EXPECT_NEAR(CosinusAngle(60), 0.5, 1e-15);
  // VersRadian converts its argument in place, and in radian mode leaves it alone.
  double x = 180;
  VersRadian(x);
  EXPECT_EQ(x, pi);
  reglages().AngleEnDegre = false;
  EXPECT_EQ(ArcTangente2(-3, 0), -pi / 2);
  x = 180;
  VersRadian(x);
  EXPECT_EQ(x, 180);
  EXPECT_EQ(RadianVersAngle(2), 2);
}

// Returns the same draw each time, which makes kernels built on random numbers predictable.
class AleatoireFixe : public IAleatoire {
public:
  double valeur = 0.25;
  void Graine(uint64_t) override {}
  double Uniforme() override { return valeur; }
};

TEST_F(Noyaux, Aleatoires) {
  {
    AleatoireFixe fixe;
    // fixe is a local object, so the service must not point to it once this block ends. pose is
    // declared after fixe and is therefore destroyed first.
    TServicePose pose(services().aleatoire, &fixe);
    // The draw is scaled by the argument: 4 × 0.25 = 1.
    EXPECT_EQ(Appel(aleatoire, 4), 1);
    fixe.valeur = 0.9999;  // (2u - 1)² twice is above 1: no draw is ever accepted, yet the kernel returns
    EXPECT_EQ(Appel(CodeBruit, 1), 0);
  }
  // A fixed seed makes the statistical checks below repeatable.
  services().aleatoire->Graine(7);
  double somme = 0, somme2 = 0;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    const double v = Appel(CodeBruit, 2);
    somme += v;
    somme2 += v * v;
  }
  // With a deviation of 2 and 20000 draws, the standard error is about 0.014 for the mean and 0.01
  // for the deviation, so 0.05 leaves a margin of at least three standard errors.
  EXPECT_NEAR(somme / n, 0, 0.05);
  EXPECT_NEAR(std::sqrt(somme2 / n), 2, 0.05);
}

// The columns depend on noyau. Most rows hold arguments in a, b, c and the result in ref, but a
// date row holds seconds in a, the year in ref, the month in b and the day in c.
struct Reference {
  const char* noyau;
  double a, b, c, ref;
};
const Reference references[] = {
#include "ref/noyaux.inc"
};

TEST_F(Noyaux, ContreScipy) {
  // The reference values take Bessel arguments in radians.
  reglages().AngleEnDegre = false;
  for (const auto& r : references) {
    const std::string noyau = r.noyau;
    const std::string quoi = noyau + "(" + std::to_string(r.a) + ", " + std::to_string(r.b) + ", " +
                             std::to_string(r.c) + ")";
    if (noyau == "besselj") {
      // The absolute term matters near the zeros of J, where the relative error is not bounded.
      EXPECT_NEAR(FonctionBesselJ(r.a, r.b), r.ref, 1e-13 + 1e-12 * std::fabs(r.ref)) << quoi;
    } else if (noyau == "j1c") {
      EXPECT_NEAR(Appel(BesselCardinal, r.a), r.ref, 1e-15) << quoi;
    } else if (noyau == "j1c1") {
      EXPECT_NEAR(Appel(derBesselCardinal, r.a), r.ref, 1e-15) << quoi;
    } else if (noyau == "poisson") {
      EXPECT_NEAR(LoiPoisson(r.a, r.b), r.ref, 1e-12 * r.ref + 1e-300) << quoi;
    } else if (noyau == "binomiale") {
      // Reference columns are all doubles, so the integer counts have to be cast back.
      EXPECT_NEAR(LoiBinomiale(static_cast<int>(r.a), static_cast<int>(r.b), r.c), r.ref, 1e-12 * r.ref) << quoi;
    } else if (noyau == "combinaisons") {
      EXPECT_NEAR(Combinaisons(static_cast<int>(r.a), static_cast<int>(r.b)), r.ref, 1e-13 * r.ref) << quoi;
    } else if (noyau == "date") {
      // seconds -> date-time -> year, month, day
      const double dt = Appel(DateTime, r.a);
      EXPECT_EQ(Appel(annee, dt), r.ref) << quoi;
      EXPECT_EQ(Appel(mois, dt), r.b) << quoi;
      EXPECT_EQ(Appel(jour, dt), r.c) << quoi;
    } else {
      // A row with an unhandled name fails instead of being silently skipped.
      ADD_FAILURE() << "noyau inconnu " << noyau;
    }
  }
}

TEST_F(Noyaux, Dates) {
  // DateTime turns seconds into days by dividing by 86400.
  EXPECT_EQ(Appel(DateTime, 86400 * 2.5), 2.5);
  // heure returns the fraction of a day, not a number of hours: 0.25 stands for 6:00.
  EXPECT_EQ(Appel(heure, 2.25), 0.25);
  // Day 0 is 30 December 1899.
  EXPECT_EQ(Appel(annee, 0), 1899);
  EXPECT_EQ(Appel(mois, 0), 12);
  EXPECT_EQ(Appel(jour, 0), 30);
  EXPECT_EQ(Appel(jour, 0.999), 30);  // the time of day does not move the day
  // The two finite bounds lie one day outside the years 1 to 9999: day -693593 is 1 January of
  // year 1 and day 2958465 is 31 December 9999.
  for (double hors : {NaN, Inf, -Inf, 1e300, -693594.0, 2958466.0}) {
    EXPECT_TRUE(std::isnan(Appel(annee, hors))) << hors;
    EXPECT_TRUE(std::isnan(Appel(mois, hors))) << hors;
    EXPECT_TRUE(std::isnan(Appel(jour, hors))) << hors;
  }
}

TEST_F(Noyaux, FonctionsDeColonnes) {
  EXPECT_EQ(Combinaisons(5, 2), 10);
  // The larger argument serves as the set size whatever the order, and a negative count gives 1
  // like a count of 0.
  EXPECT_EQ(Combinaisons(2, 5), 10);
  EXPECT_EQ(Combinaisons(5, 0), 1);
  EXPECT_EQ(Combinaisons(5, -3), 1);
  EXPECT_EQ(Combinaisons(2000, 2000), 1);  // the shorter product does not pass through infinity
  EXPECT_EQ(Combinaisons(2147483647, 1073741824), Inf);  // stops at the overflow, in bounded time

  // The count is clamped at 0, so -1 gives P(0) = exp(-2). For a count of 2 and a mean of 2, the
  // law gives 2²/2! · exp(-2) = 2·exp(-2).
  EXPECT_DOUBLE_EQ(LoiPoisson(-1, 2), std::exp(-2.0));
  EXPECT_DOUBLE_EQ(LoiPoisson(0.4, 2), std::exp(-2.0));  // rounded to 0
  EXPECT_DOUBLE_EQ(LoiPoisson(2.5, 2), 2 * std::exp(-2.0));  // ties to even: 2
  EXPECT_TRUE(std::isnan(LoiPoisson(NaN, 2)));
  EXPECT_EQ(LoiPoisson(1e300, 3), 0);  // in bounded time
  EXPECT_EQ(LoiPoisson(Inf, 3), 0);

  EXPECT_TRUE(std::isnan(LoiBinomiale(0, 0, 1)));
  EXPECT_TRUE(std::isnan(LoiBinomiale(-2147483647 - 1, 3, 1)));

  // At frequency 2 the period is 0.5, and a ratio of 0.5 keeps the signal high on [0, 0.25).
  // Negative times have to wrap upwards: -0.9 falls at phase 0.1 and is high, -0.6 at phase 0.4
  // and is low.
  for (double t : {0.0, 0.1, 0.24, 1.0, 1.2, -0.9}) EXPECT_EQ(SignalCreneau(t, 2, 0.5), 1) << t;
  for (double t : {0.25, 0.4, 1.3, -0.6}) EXPECT_EQ(SignalCreneau(t, 2, 0.5), -1) << t;
  // The triangle climbs from -1 to 1 over the first half of the period and comes back down over
  // the second.
  EXPECT_DOUBLE_EQ(SignalTriangle(0, 1, 0.5), -1);
  EXPECT_DOUBLE_EQ(SignalTriangle(0.25, 1, 0.5), 0);
  EXPECT_DOUBLE_EQ(SignalTriangle(0.5, 1, 0.5), 1);
  EXPECT_DOUBLE_EQ(SignalTriangle(0.75, 1, 0.5), 0);

  // The interval includes its lower bound and excludes its upper one, so 180 wraps to -180. An
  // interval of zero width gives NaN.
  EXPECT_EQ(ModuloIntervalle(370, -180, 180), 10);
  EXPECT_EQ(ModuloIntervalle(-190, -180, 180), 170);
  EXPECT_EQ(ModuloIntervalle(180, -180, 180), -180);
  EXPECT_TRUE(std::isnan(ModuloIntervalle(1, 0, 0)));

  reglages().TolerancePeigne = 0.1;
  // The result is 1 when the distance to the nearest multiple of the period is within tolerance:
  // 4.05 is 0.05 from 4, and -5.95 is 0.05 from -6.
  EXPECT_EQ(SignalPeigne(2, 4.05), 1);
  EXPECT_EQ(SignalPeigne(2, 4.5), 0);
  EXPECT_EQ(SignalPeigne(2, -5.95), 1);
  EXPECT_EQ(SignalPeigne(0, 1), 1);  // NaN distance
  EXPECT_EQ(SignalPeigne(2, 1e300), 1);

  const double G = DensiteGauss(1, 0, 1);
  EXPECT_NEAR(G, 0.24197072451914337, 1e-10);
  // The derivative by the mean is G·(x-m)/s², which equals G at x = 1, m = 0, s = 1. By the
  // deviation it is G·((x-m)²/s³ - 1/s), which equals 3G at x = 2.
  EXPECT_NEAR(DensiteGaussDm(1, 0, 1), G, 1e-15);
  EXPECT_NEAR(DensiteGaussDs(2, 0, 1), 3 * DensiteGauss(2, 0, 1), 1e-15);
  // derivatives against central differences
  const double h = 1e-6;
  // With h = 1e-6 the rounding error of the difference is around 1e-10, well inside the 1e-8
  // tolerance.
  EXPECT_NEAR(DensiteGaussDm(0.3, 1.2, 0.7), (DensiteGauss(0.3, 1.2 + h, 0.7) - DensiteGauss(0.3, 1.2 - h, 0.7)) / (2 * h), 1e-8);
  EXPECT_NEAR(DensiteGaussDs(0.3, 1.2, 0.7), (DensiteGauss(0.3, 1.2, 0.7 + h) - DensiteGauss(0.3, 1.2, 0.7 - h)) / (2 * h), 1e-8);
}

TEST_F(Noyaux, BesselJ) {
  reglages().AngleEnDegre = false;
  // orders of opposite sign, large orders and the former cut at |x| > 30 - 2n
  EXPECT_NEAR(FonctionBesselJ(12, 10), 0.30047603527126915, 1e-14);
  EXPECT_NEAR(FonctionBesselJ(1, 0), 0.7651976865579666, 1e-15);
  // J of order -n is (-1)^n times J of order n, so the sign flips for order 1 but not for order 2.
  EXPECT_NEAR(FonctionBesselJ(2.5, -1), -FonctionBesselJ(2.5, 1), 1e-16);
  EXPECT_NEAR(FonctionBesselJ(2.5, -2), FonctionBesselJ(2.5, 2), 1e-16);
  // The order is rounded to an integer with ties to even: 1.4 becomes 1 and 2.5 becomes 2.
  EXPECT_EQ(FonctionBesselJ(2.5, 1.4), FonctionBesselJ(2.5, 1));
  EXPECT_EQ(FonctionBesselJ(2.5, 2.5), FonctionBesselJ(2.5, 2));
  // An order of a million still gives its underflowed value 0, while ten million is refused with
  // NaN.
  EXPECT_EQ(FonctionBesselJ(1, 1e6), 0);
  EXPECT_TRUE(std::isnan(FonctionBesselJ(1, 1e7)));
  EXPECT_TRUE(std::isnan(FonctionBesselJ(1, NaN)));
  EXPECT_TRUE(std::isnan(FonctionBesselJ(1, -Inf)));
  EXPECT_TRUE(std::isnan(FonctionBesselJ(NaN, 1)));
  reglages().AngleEnDegre = true;
  // In degree mode the argument of J is an angle too, so 180 is evaluated at pi.
  EXPECT_NEAR(FonctionBesselJ(180, 0), std::cyl_bessel_j(0.0, pi), 1e-15);
}
}  // namespace
