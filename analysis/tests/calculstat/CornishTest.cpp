// The direct linear plot: every pair of rows intersected, checked against numpy's solution of each 2x2 system
// (not the closed formulas), the medians stored as the page's constants, parallel lines set aside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../ref/RefStat.h"
#include "OutilsDocument.h"
#include "calculstat/Cornish.h"
#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/Page.h"
#include "numeric/TablesStat.h"

namespace {

// Only the first Nbre() entries of Donnees count, so the copy stops there. Sorting the copy leaves
// s in pair order, which the test of the medians still reads afterwards through Donnees[0].
std::vector<double> Tries(const TcalculStatistique& s) {
  std::vector<double> v(s.Donnees.begin(), s.Donnees.begin() + s.Nbre());
  std::sort(v.begin(), v.end());
  return v;
}

// The tolerance is relative for references above 1 in size and absolute below: with tol = 1e-12, a
// reference of 2.5 allows 2.5e-12 and one of 0.01 allows 1e-12. A difference in size leaves the
// helper before the loop could index past the shorter list, but the calling test goes on.
void ProchesRelatif(const std::vector<double>& a, const std::vector<double>& b, double tol) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], tol * std::max(1.0, std::fabs(b[i]))) << i;
}

}  // namespace

TEST(Cornish, ExactMichaelisMentenGivesEveryPairTheSameEstimate) {
  TcalculStatistique K, V;
  // Starts at -1 so that the 0 expected below can only come from the call.
  int ecartees = -1;
  ASSERT_TRUE(EstimationsCornish(ref::CbExactS, ref::CbExactV, 7, K, V, ecartees));
  EXPECT_EQ(ecartees, 0);
  // Seven rows make 7 * 6 / 2 = 21 pairs.
  ASSERT_EQ(K.Nbre(), 21);
  for (int i = 0; i < 21; ++i) {
    // With exact data the lines of all the rows cross at the one point (2.5, 8), so each pair has
    // to give it, not only their median.
    EXPECT_NEAR(K.Donnees[i], 2.5, 1e-12);
    EXPECT_NEAR(V.Donnees[i], 8.0, 1e-12);
  }
}

TEST(Cornish, EstimatesAndMediansAgreeWithTheLinesIntersectedByNumpy) {
  ResetContexte();
  NouvellePage();
  ctx().pageCourante = 1;
  Tunite mM, vitesse;
  mM.SetNomUnite("mol");
  vitesse.SetNomUnite("mol/s");
  Tpage& page = ctx().page(1);
  const int n = static_cast<int>(ref::CbBruitS.size());
  int ecartees = 0;
  ASSERT_TRUE(EstimationsCornish(ref::CbBruitS, ref::CbBruitV, n, *page.statK, *page.statV, ecartees));
  // KM and Vlim are sorted separately, which frees the comparison from the order of the pairs but
  // also loses which KM belongs to which Vlim. The check on the first estimate below covers that
  // link.
  ProchesRelatif(Tries(*page.statK), ref::CbBruitK, 1e-12);
  ProchesRelatif(Tries(*page.statV), ref::CbBruitVlim, 1e-12);
  // the pairs stay in step: the k-th KM and the k-th Vlim come from the same two rows
  const double K01 = page.statK->Donnees[0], V01 = page.statV->Donnees[0];
  // From v = Vlim * S / (KM + S) follows Vlim = v + (v / S) * KM, the line of one row. An estimate
  // made with the first row lies on that row's line whichever row is its partner, so a K and a V
  // taken from different pairs would miss it.
  EXPECT_NEAR(V01, ref::CbBruitV[0] + ref::CbBruitV[0] / ref::CbBruitS[0] * K01, 1e-9 * V01);
  // StatOK and the medians are read only after this call, and the constants below are compared
  // with these medians, so it has to come before ConstantesCornish.
  CalculStatCornish(*page.statK, *page.statV);
  ASSERT_TRUE(page.statK->StatOK);
  EXPECT_NEAR(page.statK->Mediane, ref::CbBruitMedK, 1e-12);
  EXPECT_NEAR(page.statV->Mediane, ref::CbBruitMedV, 1e-12);
  // the fitted law, loosely: the medians are a robust estimate of the same constants
  EXPECT_NEAR(page.statK->Mediane, ref::CbFitK, 0.15 * ref::CbFitK);
  EXPECT_NEAR(page.statV->Mediane, ref::CbFitV, 0.05 * ref::CbFitV);

  // "KM" and "Vlim" created as constants with the units of concentration and rate
  ASSERT_EQ(IndexNomGrandeur("KM"), grandeurInconnue);
  TcodeGrandeur cK, cV;
  // Neither name exists yet, so this call creates both quantities. Their codes come back in cK and
  // cV and then index ValeurConst and IncertConst of the page.
  ConstantesCornish(page, *page.statK, *page.statV, &mM, &vitesse, cK, cV);
  ASSERT_NE(cK, grandeurInconnue);
  ASSERT_NE(cV, grandeurInconnue);
  EXPECT_EQ(grandeur(cK)->genreG, Constante);
  EXPECT_EQ(grandeur(cK)->nom, "KM");
  EXPECT_EQ(grandeur(cV)->nom, "Vlim");
  EXPECT_TRUE(grandeur(cK)->UniteEgale(mM));
  EXPECT_TRUE(grandeur(cV)->UniteEgale(vitesse));
  EXPECT_DOUBLE_EQ(page.ValeurConst[cK], page.statK->Mediane);
  EXPECT_DOUBLE_EQ(page.ValeurConst[cV], page.statV->Mediane);
  // uncertainty: the 95 % half-width of the mean of the estimates (the program's Student factors, about 0.2 %)
  EXPECT_NEAR(page.IncertConst[cK], ref::CbBruitT95K, 3e-3 * ref::CbBruitT95K);
  EXPECT_NEAR(page.IncertConst[cV], ref::CbBruitT95V, 3e-3 * ref::CbBruitT95V);
  // a second computation finds them, creates nothing
  const int avant = ctx().NbGrandeurs;
  // Same page and same statistics as the first call; the count taken just before shows whether the
  // names were found again.
  ConstantesCornish(page, *page.statK, *page.statV, &mM, &vitesse, cK, cV);
  EXPECT_EQ(ctx().NbGrandeurs, avant);
}

// The line of a row has slope v / S in the plane of KM and Vlim, so two rows with equal ratios
// never cross and their pair has no estimate. Such pairs do not make the call fail: it returns
// true and reports how many it left out.
TEST(Cornish, ParallelLinesAreSetAsideAndCounted) {
  TcalculStatistique K, V;
  int ecartees = 0;
  ASSERT_TRUE(EstimationsCornish(ref::CbParS, ref::CbParV, static_cast<int>(ref::CbParS.size()), K, V, ecartees));
  EXPECT_EQ(ecartees, ref::CbParEcartees);
  ProchesRelatif(Tries(K), ref::CbParK, 1e-12);
  ProchesRelatif(Tries(V), ref::CbParVlim, 1e-12);
  CalculStatCornish(K, V);
  // One infinite estimate kept by mistake would spoil the mean and the standard deviation, so
  // finite results show that the parallel pairs never reached the statistics.
  EXPECT_TRUE(std::isfinite(K.Mediane));
  EXPECT_TRUE(std::isfinite(V.Sigma));
}

// The limit lies between 2048 rows, with 2048 * 2047 / 2 = 2096128 pairs, and 2049 rows. Beyond it
// the call returns false instead of working on the first rows only.
TEST(Cornish, TooManyRowsAreRefusedNotCut) {
  struct Cas {
    int lignes;
    bool accepte;
  };
  for (const Cas& c : {Cas{2048, true}, Cas{2049, false}}) {
    std::vector<double> S(c.lignes), v(c.lignes);
    for (int i = 0; i < c.lignes; ++i) {
      S[i] = 0.1 * (i + 1);
      v[i] = 8 * S[i] / (2.5 + S[i]);
    }
    TcalculStatistique K, V;
    // Three entries put in beforehand, so that a refused call can be seen to leave K as it was.
    K.SetNbre(3);
    int ecartees = 0;
    EXPECT_EQ(EstimationsCornish(S, v, c.lignes, K, V, ecartees), c.accepte) << c.lignes;
    if (c.accepte) {
      // The pairs kept and the pairs set aside are added, so the check holds however many of these
      // close lines are judged parallel, and it still catches a lost pair.
      EXPECT_EQ(K.Nbre() + ecartees, c.lignes * (c.lignes - 1) / 2);
    } else {
      EXPECT_EQ(K.Nbre(), 3);
    }
  }
}

// No row or one row makes no pair, and two rows make a single estimate, which has no spread. The
// pairing succeeds in the three cases; it is the statistics that stay invalid.
TEST(Cornish, FewerThanTwoRowsOrPairsGiveNoStatistics) {
  for (int n : {0, 1, 2}) {
    TcalculStatistique K, V;
    int ecartees = 0;
    ASSERT_TRUE(EstimationsCornish(ref::CbExactS, ref::CbExactV, n, K, V, ecartees));
    CalculStatCornish(K, V);
    EXPECT_FALSE(K.StatOK) << n;
  }
}

TEST(Cornish, TablesAndLegends) {
  TcalculStatistique K, V;
  int ecartees = 0;
  ASSERT_TRUE(EstimationsCornish(ref::CbBruitS, ref::CbBruitV, 12, K, V, ecartees));
  CalculStatCornish(K, V);
  TlignesTableau t = TableauCornish(K, V, false);
  // One title row and seven characteristics. With the last argument true and targets set, four
  // more rows follow, which makes the 12 expected further down.
  ASSERT_EQ(t.size(), 8u);
  EXPECT_EQ(t[0], (std::vector<std::string>{"", "KM", "Vlim"}));
  const std::vector<std::string> titres = {"Taille ",      "Médiane ",    "Moyenne ", "ICm 95% mini",
                                           "ICm 95% maxi", "Ecart-type ", "CV"};
  // Shifted by one because row 0 holds the titles.
  for (size_t i = 0; i < titres.size(); ++i) EXPECT_EQ(t[i + 1][0], titres[i]);
  // Twelve rows make 12 * 11 / 2 = 66 estimates.
  EXPECT_EQ(t[1][1], "66");
  K.Cible = NAN;  // an unreadable target: its rows stay, empty
  V.Cible = 8;
  t = TableauCornish(K, V, true);
  ASSERT_EQ(t.size(), 12u);
  EXPECT_EQ(t[8][0], "Cible ");
  EXPECT_EQ(t[8][1], "");
  EXPECT_EQ(t[8][2], "8,000");
  EXPECT_EQ(t[9], (std::vector<std::string>{"Inexactitude", "", ""}));
  EXPECT_EQ(t[10][0], "   absolue");
  EXPECT_EQ(t[11][0], "   relative");

  // Row 0 is the heading, so the sum below starts at row 1. It must give back the 66 estimates:
  // one lost at a class boundary, or counted in two classes, would change it.
  const TlignesTableau c = ClassesCornish(K);
  ASSERT_GE(c.size(), 2u);
  EXPECT_EQ(c[0], (std::vector<std::string>{"Mini", "Maxi", "Taille "}));
  long long total = 0;
  for (size_t i = 1; i < c.size(); ++i) total += std::stoll(c[i][2]);
  EXPECT_EQ(total, 66);

  ToptionsCornish o;
  o.moyenne = o.t95 = o.troisSigma = true;
  const std::vector<TlegendeCornish> l = LegendesCornish(K, o);
  ASSERT_EQ(l.size(), 3u);  // no target: no line
  EXPECT_EQ(l[0].texte, "Moyenne ");
  EXPECT_EQ(l[1].texte, "µ(ICm 95%)");
  EXPECT_EQ(l[2].texte, "±3s");
  for (size_t i = 0; i < l.size(); ++i) {
    EXPECT_DOUBLE_EQ(l[i].xTexte, K.Moyenne - 2.9 * K.Sigma);
    // The texts are stacked downwards from the top of the histogram: 0.94, 0.88, then 0.82 times
    // maxDist.
    EXPECT_NEAR(l[i].yTexte, (0.94 - 0.06 * static_cast<double>(i)) * K.maxDist, 1e-12);
    EXPECT_EQ(l[i].rang, 5 + static_cast<int>(i));
  }
  // The confidence interval is one legend with two abscissas, its two ends.
  EXPECT_EQ(l[1].x.size(), 2u);
  // With a target its legend comes second, right after the mean, and pushes the interval and the
  // 3s legend down by one.
  K.Cible = 2.4;
  EXPECT_EQ(LegendesCornish(K, o)[1].texte, "Cible ");
}
