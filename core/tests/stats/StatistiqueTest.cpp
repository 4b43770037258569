/*
 * Checks the one-column statistics on small hand-computed samples and on degenerate input. A
 * TcalculStatistique gets its class settings first, then SetValeur or SetValeurEffectif loads the
 * values and computes everything; StatOK says whether the results belong to that load. Residuals
 * go the other way: SetValeur fixes the size, the test fills the arrays, and Calcul does the work.
 * Settings and services are shared by the whole program, hence the reset before each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/Reglages.h"
#include "base/Services.h"
#include "stats/MessagesStats.h"
#include "stats/Statistique.h"

namespace {
#include "ref/stats_ref.inc"

class Statistique : public ::testing::Test {
protected:
  void SetUp() override {
    resetReglages();
    resetServices();
  }
  // Returns the live list, not a copy, so a test can empty it between cases.
  std::vector<std::string>& erreurs() { return dialoguesParDefaut().erreurs; }
};

TEST_F(Statistique, QuatreValeursEtOrdreDEntree) {
  TcalculStatistique s;
  s.SetValeur({4, 1, 3, 2}, 4, false);
  ASSERT_TRUE(s.StatOK);
  EXPECT_EQ(s.Min, 1);
  EXPECT_EQ(s.Max, 4);
  EXPECT_DOUBLE_EQ(s.Mediane, 2.5);
  EXPECT_DOUBLE_EQ(s.Moyenne, 2.5);
  // Deviations from 2.5 are 1.5, 1.5, 0.5 and 0.5: their squares add up to 5, divided by n - 1 =
  // 3. The mean deviation below divides their sum, 4, by n = 4.
  EXPECT_NEAR(s.Sigma, std::sqrt(5.0 / 3.0), 1e-15);
  EXPECT_DOUBLE_EQ(s.ecartMoyen, 1.0);
  // t95 is the half-width of the interval on the mean: Student factor for 3 degrees of freedom,
  // times Sigma, over √4, about 2.054.
  EXPECT_NEAR(s.t95, 3.182 * std::sqrt(5.0 / 3.0) / 2.0, 1e-14);
  EXPECT_NEAR(s.t99, 5.841 * std::sqrt(5.0 / 3.0) / 2.0, 1e-14);
  EXPECT_EQ(s.Ntotal(), 4);
  // The last argument decides whether Donnees ends up sorted. With false the entry order survives,
  // although the median is still right.
  EXPECT_EQ(s.Donnees, (TVecteur{4, 1, 3, 2}));
  s.SetValeur({4, 1, 3, 2}, 4, true);
  EXPECT_EQ(s.Donnees, (TVecteur{1, 2, 3, 4}));
}

TEST_F(Statistique, DeuxValeursOuMoinsGardentLesResultatsPrecedents) {
  TcalculStatistique s;
  s.SetValeur({4, 1, 3, 2}, 4, true);
  for (int n : {2, 1, 0, -5}) {
    s.SetValeur({100, 200, 300}, n, true);
    EXPECT_FALSE(s.StatOK) << n;
    // Moyenne still holds 2.5 from the earlier load after a refusal, so callers must look at
    // StatOK before using a result.
    EXPECT_DOUBLE_EQ(s.Moyenne, 2.5) << n;
  }
  // a count larger than the column only reads the column
  s.SetValeur({7, 8, 9}, 50, true);
  EXPECT_TRUE(s.StatOK);
  EXPECT_EQ(s.Nbre(), 3);
  EXPECT_DOUBLE_EQ(s.Moyenne, 8);
}

TEST_F(Statistique, LongueColonneCompteeEntiere) {
  // more than 2048 values: every one of them counts
  const int n = 100000;
  TVecteur v(n);
  for (int i = 0; i < n; ++i) v[i] = i + 1;
  TcalculStatistique s;
  s.SetNbre(3000);
  EXPECT_EQ(s.Nbre(), 3000);
  s.SetValeur(v, n, false);
  ASSERT_TRUE(s.StatOK);
  EXPECT_EQ(s.Nbre(), n);
  EXPECT_DOUBLE_EQ(s.Moyenne, (n + 1) / 2.0);
  EXPECT_DOUBLE_EQ(s.Mediane, (n + 1) / 2.0);
  EXPECT_EQ(s.Max, n);
  double total = 0;
  // Runs over the entire array, slot 0 included, so a value outside the regular classes would
  // still be counted.
  for (double c : s.NbreDist) total += c;
  EXPECT_EQ(total, n);
  EXPECT_EQ(s.Donnees[0], 1);
}

TEST_F(Statistique, EffectifsEtFrequences) {
  struct Cas {
    TClasseStat mode;
    TVecteur valeurs, effectifs;
    bool ok;
    std::string erreur;
    double moyenne, mediane;
    int64_t total;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The first row has whole counts but the value 2 twice, and gets the same message as a
  // fractional or negative count. For frequencies 0.2, 0.3, 0.5 the running sum is exactly one
  // half at 2, so the median is (2 + 3) / 2 = 2.5. Frequencies may add up to 1 or to 100; 90 is
  // refused.
  const std::vector<Cas> cas = {
      {csEffectifDonne, {1, 2, 2}, {1, 2, 3}, false, MsgEffectifNonEntier, nan, nan, 0},
      {csEffectifDonne, {1, 2, 3}, {1, 2.5, 3}, false, MsgEffectifNonEntier, nan, nan, 0},
      {csEffectifDonne, {1, 2, 3}, {1, -2, 3}, false, MsgEffectifNonEntier, nan, nan, 0},
      // the median of the written-out population 1 2 3 is 2, of 1 1 2 3 it is 1.5; with frequencies, where the
      // cumulative frequency reaches one half (between two values when it stops exactly there)
      {csEffectifDonne, {3, 1, 2}, {1, 1, 1}, true, "", 2, 2, 3},
      {csEffectifDonne, {3, 1, 2}, {2, 1, 1}, true, "", 9.0 / 4, 2.5, 4},
      {csEffectifDonne, {3, 1, 2}, {1, 2, 1}, true, "", 7.0 / 4, 1.5, 4},
      {csFrequenceDonnee, {1, 2, 3}, {0.2, 0.3, 0.5}, true, "", 2.3, 2.5, 1},
      {csFrequenceDonnee, {1, 2, 3}, {0.2, 0.4, 0.4}, true, "", 2.2, 2, 1},
      {csFrequenceDonnee, {1, 2, 3}, {20, 30, 50}, true, "", 2.3, 2.5, 100},
      {csFrequenceDonnee, {1, 2, 3, 4}, {25, 25, 25, 25}, true, "", 2.5, 2.5, 100},
      {csFrequenceDonnee, {1, 2, 3}, {20, 30, 40}, false, MsgSommeFrequences, nan, nan, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(::testing::PrintToString(c.valeurs) + " " + ::testing::PrintToString(c.effectifs));
    erreurs().clear();
    TcalculStatistique s;
    s.ClasseStat = c.mode;
    s.SetValeurEffectif(c.valeurs, c.effectifs, static_cast<int>(c.valeurs.size()));
    EXPECT_EQ(s.StatOK, c.ok);
    if (!c.ok) {
      EXPECT_EQ(erreurs(), std::vector<std::string>{c.erreur});
      continue;
    }
    EXPECT_TRUE(erreurs().empty());
    EXPECT_NEAR(s.Moyenne, c.moyenne, 1e-14);
    EXPECT_DOUBLE_EQ(s.Mediane, c.mediane);
    EXPECT_EQ(s.Ntotal(), c.total);
    EXPECT_EQ(s.FpourCent, c.total == 100);
    EXPECT_EQ(s.NbreClasse, static_cast<int>(c.valeurs.size()));
    EXPECT_EQ(s.BornesDist[0], s.Min);
  }
}

TEST_F(Statistique, ClassesDeValeursEntieres) {
  TcalculStatistique s;
  s.SetValeur({1, 2, 2, 3, 3, 3, 4, 4, 5, 6}, 10, true);
  ASSERT_TRUE(s.DataInteger);
  // Bounds that start on a half keep whole values off the class limits. Subtracting floor also
  // gives 0.5 for a negative start: -0.5 - (-1).
  EXPECT_DOUBLE_EQ(s.DebutDist - std::floor(s.DebutDist), 0.5);
  // each whole value sits in the middle of its class
  for (double v : {1.0, 4.0, 6.0}) {
    // Class j runs from BornesDist[j - 1] to BornesDist[j], so the search for the upper bound
    // starts at 1.
    int j = 1;
    while (s.BornesDist[j] < v) ++j;
    EXPECT_NEAR((s.BornesDist[j - 1] + s.BornesDist[j]) / 2, v, 0.5 * s.EcartDist + 1e-12);
  }
}

TEST_F(Statistique, LargeurAutomatique) {
  // sigma 7 exactly: w = 3.5 becomes 3
  TcalculStatistique s;
  s.SetValeur({-7, 0, 7}, 3, true);
  ASSERT_NEAR(s.Sigma, 7, 1e-15);
  EXPECT_DOUBLE_EQ(s.EcartDist, 3);
  // csSigma: classes one standard deviation wide
  s.ClasseStat = csSigma;
  s.StatOK = false;
  // Calcul works on the values already held, so a new class mode needs no second SetValeur.
  s.Calcul();
  EXPECT_NEAR(s.EcartDist, 7, 1e-15);
}

TEST_F(Statistique, HauteurMinimaleDeLHistogramme) {
  TVecteur v(50);
  // Values 1.37 apart cannot share a class of width 1, which is why the imposed width gives a
  // highest count of 1.
  for (int i = 0; i < 50; ++i) v[i] = i * 1.37;
  for (TClasseStat mode : {csAuto, csEcartImpose}) {
    TcalculStatistique s;
    s.ClasseStat = mode;
    s.EcartDist = 1;
    s.DebutDist = -0.5;
    s.SetValeur(v, 50, true);
    if (mode == csEcartImpose)
      EXPECT_EQ(s.maxDist, 1);
    else
      EXPECT_GE(s.maxDist, 10);
  }
}

TEST_F(Statistique, NombreDeClassesImpose) {
  TcalculStatistique s;
  s.ClasseStat = csNombreImpose;
  s.NbreClasse = 10;
  TVecteur v;
  for (int i = 0; i <= 100; ++i) v.push_back(i * 0.37);
  s.SetValeur(v, static_cast<int>(v.size()), true);
  EXPECT_EQ(s.NbreClasse, 10);
  // The 101 values run from 0 to 37; ten classes over that range are 3.7 wide.
  EXPECT_DOUBLE_EQ(s.EcartDist, 3.7);
}

TEST_F(Statistique, DonneesDegenerees) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // equal values: classes of width 1 around them, every value counted once
  for (TClasseStat mode : {csAuto, csSigma, csNombreImpose}) {
    TcalculStatistique s;
    s.ClasseStat = mode;
    s.NbreClasse = 5;
    s.SetValeur({2.5, 2.5, 2.5, 2.5}, 4, true);
    ASSERT_TRUE(s.StatOK);
    EXPECT_EQ(s.Sigma, 0);
    // Both the range and Sigma are 0 here, so a width derived from either would be 0; 1 is used
    // instead.
    EXPECT_EQ(s.EcartDist, 1);
    double total = 0;
    for (int i = 1; i <= 256; ++i) total += s.NbreDist[i];
    EXPECT_EQ(total, 4) << mode;
  }
  // missing values: no class holds anything, nothing loops
  TcalculStatistique s;
  s.SetValeur({nan, nan, nan, nan}, 4, true);
  EXPECT_TRUE(std::isnan(s.Moyenne));
  EXPECT_EQ(s.NbreClasse, 0);
  // maxDist stays at 1, not 0, even when nothing was counted.
  EXPECT_EQ(s.maxDist, 1);
}

TEST_F(Statistique, Residus) {
  TcalculStatistiqueResidu r;
  // Two residuals for two fitted parameters leave no degree of freedom, so there is no variance to
  // scale by.
  r.SetValeur(2, 2);
  r.Residus[0] = 1;
  r.Residus[1] = -1;
  r.Calcul();
  EXPECT_FALSE(r.StatOK);
  // far more than 2047 residuals are computed too
  const int n = 5000;
  r.SetValeur(n, 2);
  ASSERT_TRUE(r.StatOK);
  for (int i = 0; i < n; ++i) {
    r.X[i] = i;
    r.Residus[i] = std::sin(i * 0.7);
  }
  r.Calcul();
  EXPECT_TRUE(r.StatOK);
  for (size_t k = 0; k < std::size(GrandsResidusIndex); ++k)
    EXPECT_NEAR(r.ResidusStudent[GrandsResidusIndex[k]], GrandsResidusStudent[k], 1e-12) << GrandsResidusIndex[k];
  // Here t95 is the bare Student factor, close to the normal 1.96 for 4998 degrees of freedom, not
  // a half-width as in TcalculStatistique.
  EXPECT_NEAR(r.t95, 1.96, 1e-3);
}

}  // namespace
