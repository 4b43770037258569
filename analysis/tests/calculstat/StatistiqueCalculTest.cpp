// The statistics window's computations without widgets: what is studied, the statistics of every page against
// numpy, the Gauss table and the laws against scipy.stats, the number display, the tables and the markers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../ref/RefStat.h"
#include "OutilsDocument.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "calculstat/ChoixStat.h"
#include "calculstat/DessinStat.h"
#include "calculstat/MessagesStatistique.h"
#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/Page.h"
#include "stats/MessagesStats.h"
#include "units/Unite.h"

namespace {

// Builds a small document in the shared context. Since that context is global, a new DocumentStat
// wipes the previous one, so two of them cannot be used side by side.
class DocumentStat {
public:
  // Pages are numbered from 1, and the first one is made current whatever their number.
  explicit DocumentStat(int pages = 1) {
    ResetContexte();
    for (int p = 0; p < pages; ++p) NouvellePage();
    ctx().pageCourante = 1;
  }
  // Puts the same values on each page. The global ::Variable has to be qualified, because inside
  // the class the plain name means this method.
  TcodeGrandeur Variable(const std::string& nom, const std::vector<double>& v, const std::string& unite = "") {
    const TcodeGrandeur code = AjouteEssai(nom, ::Variable, g_experimentale, unite);
    for (int p = 1; p <= ctx().NbrePages; ++p) Remplit(p, code, v);
    return code;
  }
  // Rows are added before the values are written, since the column must be long enough. The page
  // is never shortened: a shorter v replaces the first values and leaves the rest.
  void Remplit(int p, TcodeGrandeur code, const std::vector<double>& v) {
    Tpage& page = ctx().page(p);
    if (page.nmes() < static_cast<int>(v.size())) page.SetNmes(static_cast<int>(v.size()));
    for (size_t i = 0; i < v.size(); ++i) (*page.ValeurVar[code])[i] = v[i];
  }
};

// The class mode is set before SetValeur, which computes at once with the mode it finds. Changing
// it afterwards needs a new calculation, as the test of the class table does.
TcalculStatistique StatDe(const std::vector<double>& v, TClasseStat classe = csAuto) {
  TcalculStatistique s;
  s.ClasseStat = classe;
  s.SetValeur(v, static_cast<int>(v.size()), true);
  return s;
}

}  // namespace

TEST(ChoixStat, QuantitiesChosenAsTheDocumentSuggests) {
  struct Cas {
    const char* nom;
    std::vector<double> a, b;  // empty b: one variable only
    std::string etudiee, effectif;
    TClasseStat classe;
  };
  // 20.5 + 50 + 29.5 = 100 and 0.205 + 0.5 + 0.295 = 1, so both count as frequencies, even with
  // 2.5 twice among the values. In the last case A repeats 1.5, which rules out counts, and
  // neither column sums to 1 or 100.
  const std::vector<Cas> cas = {
      {"one variable", {1, 2, 3, 4}, {}, "A", "A", csAuto},
      {"values then integer counts", {1.5, 2.5, 3.5}, {4, 7, 2}, "A", "B", csEffectifDonne},
      {"counts first, values second", {4, 7, 2}, {1.5, 2.5, 3.5}, "B", "A", csEffectifDonne},
      {"frequencies summing to 100", {1.5, 2.5, 2.5}, {20.5, 50, 29.5}, "A", "B", csFrequenceDonnee},
      {"frequencies summing to 1", {1.5, 2.5, 2.5}, {0.205, 0.5, 0.295}, "A", "B", csFrequenceDonnee},
      {"nothing fits", {1.5, 1.5, 3.5}, {0.5, 7, 2}, "", "", csAuto},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Made anew for each case, which removes the quantities A and B of the case before.
    DocumentStat d;
    d.Variable("A", c.a);
    if (!c.b.empty()) d.Variable("B", c.b);
    TchoixStat choix;
    ASSERT_TRUE(choix.Choisit());
    EXPECT_EQ(choix.NomStat, c.etudiee);
    EXPECT_EQ(choix.classe, c.classe);
    if (c.classe != csAuto) {
      EXPECT_EQ(choix.NomEffectif, c.effectif);
    }
    if (c.etudiee.empty()) {
      // the second variable is studied, the first taken as counts, the name left to be found again
      EXPECT_EQ(grandeur(choix.indexStat)->nom, "B");
    }
    // The choice points at the page's own statistics and not at a copy, so what is computed
    // through one is seen through the other.
    EXPECT_EQ(choix.statCourante, ctx().page(1).Stat.get());
  }
}

TEST(ChoixStat, EmptyDocumentHasNothingToStudy) {
  ResetContexte();
  TchoixStat choix;
  EXPECT_FALSE(choix.Choisit());
}

// With 100000 rows, comparing each pair would take about 5e9 comparisons, so a quadratic test
// would show here by its running time.
TEST(ChoixStat, CountsTestSortsRatherThanComparingPairs) {
  // a repeated value anywhere in a long column, negative or fractional counts, a missing count
  DocumentStat d;
  std::vector<double> valeurs(100000), effectifs(100000, 3);
  // 7919 shares no factor with 100000, so the products modulo 100000 run through 0 to 99999 once
  // each, out of order: 0, 7919, 15838 and so on. The column therefore starts without a repeat.
  for (size_t i = 0; i < valeurs.size(); ++i) valeurs[i] = static_cast<double>((i * 7919) % 100000);
  const TcodeGrandeur v = d.Variable("v", valeurs), e = d.Variable("e", effectifs);
  EXPECT_TRUE(TestEffectifs(ctx().page(1), v, e));
  // The last value becomes 23757, the same as row 3, so the two equal values stand far apart.
  valeurs[99999] = valeurs[3];
  d.Remplit(1, v, valeurs);
  EXPECT_FALSE(TestEffectifs(ctx().page(1), v, e));
  // -1 occurs nowhere else, so the values are distinct again and the refusals below can only be
  // due to the counts.
  valeurs[99999] = -1;
  d.Remplit(1, v, valeurs);
  for (double mauvais : {-1.0, 2.5, std::nan("")}) {
    // The same row is overwritten each time, so the column holds exactly one bad count per round.
    effectifs[500] = mauvais;
    d.Remplit(1, e, effectifs);
    EXPECT_FALSE(TestEffectifs(ctx().page(1), v, e)) << mauvais;
  }
}

TEST(ChoixStat, StatisticsOfAPageAgreeWithNumpy) {
  DocumentStat d;
  d.Variable("L", ref::Longueurs, "m");
  TchoixStat choix;
  // Width and start belong to the page's statistics object and must be there before the
  // computation; the mode csEcartImpose below makes it use them, with bounds at 11.5001, 11.7501
  // and so on.
  ctx().page(1).Stat->EcartDist = 0.25;
  ctx().page(1).Stat->DebutDist = 11.5001;
  choix.classe = csEcartImpose;
  choix.NomStat = "L";
  ASSERT_TRUE(choix.Choisit());
  choix.RemplitPages();
  const TcalculStatistique& s = *choix.statCourante;
  ASSERT_TRUE(s.StatOK);
  EXPECT_EQ(s.Ntotal(), 30);
  EXPECT_NEAR(s.Moyenne, ref::LongMoyenne, 1e-12);
  EXPECT_NEAR(s.Mediane, ref::LongMediane, 1e-12);
  EXPECT_NEAR(s.Sigma, ref::LongSigma, 1e-12);
  EXPECT_DOUBLE_EQ(s.Min, ref::LongMin);
  EXPECT_DOUBLE_EQ(s.Max, ref::LongMax);
  // beyond 20 degrees of freedom the program's Student factors are a series good to about 0.2 %
  EXPECT_NEAR(s.t95, ref::LongT95, 2e-3 * ref::LongT95);
  EXPECT_NEAR(s.t99, ref::LongT99, 2e-3 * ref::LongT99);
  // Class j lies between BornesDist[j - 1] and BornesDist[j] and its count is NbreDist[j], while
  // numpy numbers the same class j - 1. This is why the counts are shifted and the bounds are not.
  for (size_t j = 1; j < ref::LongBords.size(); ++j) {
    EXPECT_NEAR(s.BornesDist[j], ref::LongBords[j], 1e-9) << j;
    EXPECT_EQ(s.NbreDist[j], ref::LongComptes[j - 1]) << j;
  }
}

TEST(ChoixStat, LongColumnIsStudiedWhole) {
  DocumentStat d;
  d.Variable("T", ref::Grand);
  TchoixStat choix;
  ASSERT_TRUE(choix.Choisit());
  // RemplitPages is not called here: Choisit alone leaves the statistics of the current page
  // computed.
  const TcalculStatistique& s = *choix.statCourante;
  ASSERT_TRUE(s.StatOK);
  EXPECT_EQ(s.Ntotal(), static_cast<int64_t>(ref::Grand.size()));
  EXPECT_NEAR(s.Moyenne, ref::GrandMoyenne, 1e-12);
  EXPECT_NEAR(s.Mediane, ref::GrandMediane, 1e-12);
  EXPECT_NEAR(s.Sigma, ref::GrandSigma, 1e-11);
  EXPECT_NEAR(s.t95, ref::GrandT95, 1e-4 * ref::GrandT95);
}

TEST(ChoixStat, ConstantGivesOneValuePerPageWhateverThePage) {
  DocumentStat d(5);
  d.Variable("x", {1, 2, 3});
  const TcodeGrandeur k = AjouteEssai("k", Constante);
  const std::vector<double> valeurs = {9.81, 9.79, 9.83, 9.80, 9.82};
  // A constant has one value on each page, so the sample is made across the pages: five pages give
  // five values, with mean 49.05 / 5 = 9.81.
  for (int p = 1; p <= 5; ++p) ctx().page(p).ValeurConst[k] = valeurs[p - 1];
  // The sample must be the same whether the first page or another one is current.
  for (int courante : {1, 4}) {
    SCOPED_TRACE(courante);
    ctx().pageCourante = courante;
    TchoixStat choix;
    choix.NomStat = "k";
    ASSERT_TRUE(choix.Choisit());
    choix.RemplitPages();
    // The result belongs to the whole document, so the choice points at its own StatGlb, and
    // asking for the statistics of page 2 gives that same object.
    ASSERT_EQ(choix.statCourante, &choix.StatGlb);
    EXPECT_EQ(choix.StatGlb.Ntotal(), 5);
    EXPECT_NEAR(choix.StatGlb.Moyenne, 9.81, 1e-12);
    EXPECT_DOUBLE_EQ(choix.StatGlb.Min, 9.79);
    EXPECT_EQ(choix.StatPage(2), &choix.StatGlb);
  }
}

TEST(ChoixStat, GivenCountsThatFailTryTheOtherMode) {
  // fractional "counts" summing to 100: the counts mode fails with its message, the frequencies mode holds
  DocumentStat d;
  d.Variable("v", {1, 2, 3});
  d.Variable("f", {20.5, 50, 29.5});
  TDialoguesMemoire dialogues;
  // Messages are collected in memory, so the test can read them and no dialog waits for an answer.
  services().dialogues = &dialogues;
  TchoixStat choix;
  choix.NomStat = "v";
  choix.NomEffectif = "f";
  choix.classe = csEffectifDonne;
  ASSERT_TRUE(choix.Choisit());
  choix.RemplitPages();
  // The mode that worked is stored in the choice itself and replaces the one asked for.
  EXPECT_EQ(choix.classe, csFrequenceDonnee);
  EXPECT_TRUE(ctx().page(1).Stat->StatOK);
  ASSERT_FALSE(dialogues.erreurs.empty());
  EXPECT_EQ(dialogues.erreurs.front(), MsgEffectifNonEntier);
  // neither mode: both messages, statistics not valid
  d.Remplit(1, d.Variable("g", {0.5, 0.5, 7.5}), {0.5, 0.5, 7.5});
  // Without this the list would still begin with the message of the first computation.
  dialogues.erreurs.clear();
  choix.NomEffectif = "g";
  // Has to be set again because the first computation left the frequencies mode. The new column
  // has fractional values and sums to 8.5, so it fits neither mode.
  choix.classe = csEffectifDonne;
  ASSERT_TRUE(choix.Choisit());
  choix.RemplitPages();
  EXPECT_FALSE(ctx().page(1).Stat->StatOK);
  // The order shows which mode was tried first: counts, then frequencies.
  EXPECT_EQ(dialogues.erreurs, (std::vector<std::string>{std::string(MsgEffectifNonEntier), std::string(MsgSommeFrequences)}));
}

// The tolerance of 5e-5 is half a unit of the fourth decimal, as for a table rounded to four
// places.
TEST(DessinStat, GaussTableIsHalfTheNormalDensity) {
  ASSERT_EQ(ref::DemiDensite.size(), DemiDensiteNormale.size());
  for (size_t i = 0; i < DemiDensiteNormale.size(); ++i) EXPECT_NEAR(DemiDensiteNormale[i], ref::DemiDensite[i], 5e-5) << i;
}

TEST(DessinStat, GaussCurveSpansThreeSigmaAndStopsAtZeroForPositiveValues) {
  // Mean 10, σ = 2, 30 values, classes 0.5 wide. The 61 points go from 10 - 6 = 4 to 16 in steps
  // of 0.2, so point 30 stands at the mean.
  const TpointsCourbe c = CourbeGauss(10, 2, 30, 0.5, false);
  ASSERT_EQ(c.x.size(), 61u);
  EXPECT_DOUBLE_EQ(c.x.front(), 4);
  EXPECT_DOUBLE_EQ(c.x.back(), 16);
  // at the mean: N·w·φ(0)/σ, φ the standard normal density
  EXPECT_NEAR(c.y[30], 30 * 0.5 * 2 * ref::DemiDensite.back() / 2, 30 * 0.5 / 2 * 1e-4);
  // Points 10 and 50 are both 20 steps from the mean and must have the same height.
  EXPECT_DOUBLE_EQ(c.y[10], c.y[50]);
  // positive values, the curve would start at -2: it starts at the first point at or right of 0
  const TpointsCourbe coupee = CourbeGauss(4, 2, 30, 0.5, true);
  // From -2 in steps of 0.2, ten points lie below 0 (-2 to -0.2). They are dropped, which leaves
  // 61 - 10 = 51, the first at 0.
  ASSERT_EQ(coupee.x.size(), 51u);
  EXPECT_DOUBLE_EQ(coupee.x.front(), 0);
  // With no usable σ the curve is empty, instead of holding points that come from a division by
  // zero or by NaN.
  for (double sigma : {0.0, -1.0, std::nan("")}) EXPECT_TRUE(CourbeGauss(1, sigma, 30, 1, false).x.empty()) << sigma;
}

TEST(DessinStat, PoissonAndBinomialPointsAgreeWithScipy) {
  TcalculStatistique s = StatDe(ref::Comptages);
  ASSERT_TRUE(s.StatOK);
  ASSERT_NEAR(s.Moyenne, ref::ComptMoyenne, 1e-12);
  // Number of values times class width: it turns a probability into the height expected in the
  // histogram, and the tolerance is scaled by it too.
  const double Nw = ref::Comptages.size() * s.EcartDist;
  const TpointsCourbe p = PointsPoisson(s), b = PointsBinomiale(s);
  ASSERT_EQ(p.x.size(), ref::PoissonPmf.size());
  ASSERT_EQ(b.x.size(), ref::BinomPmf.size());
  // Point k stands at abscissa k, starting from 0, for both laws.
  for (size_t k = 0; k < p.x.size(); ++k) {
    EXPECT_EQ(p.x[k], static_cast<double>(k));
    EXPECT_NEAR(p.y[k], ref::PoissonPmf[k] * Nw, 1e-9 * Nw) << k;
    EXPECT_NEAR(b.y[k], ref::BinomPmf[k] * Nw, 1e-9 * Nw) << k;
  }
}

TEST(DessinStat, LawsOfferedOnlyForSmallIntegerMeans) {
  struct Cas {
    std::vector<double> v;
    bool permis;
  };
  // Two conditions are tried apart. A value may differ from an integer by about 0.001: 4.0009
  // passes and 4.0011 does not. The mean must stay below 64: 63.75 passes and 64 fails. The values
  // ending in 64.9 have mean 63.475, so they are refused only for not being whole. Negative values
  // do not prevent the laws.
  const std::vector<Cas> cas = {
      {{1, 2, 3, 4}, true},
      {{1, 2, 3, 4.0009}, true},
      {{1, 2, 3, 4.0011}, false},
      {{62, 63, 64, 64.9}, false},  // not integers
      {{63, 63, 64, 65}, true},    // mean 63.75
      {{62, 63, 64, 63}, true},     // mean 63
      {{64, 64, 64, 64}, false},    // mean 64
      {{-2, -1, 0, 1}, true},
  };
  for (const Cas& c : cas) {
    TcalculStatistique s = StatDe(c.v);
    EXPECT_EQ(PoissonPermis(s), c.permis) << c.v[0] << " " << c.v[3];
  }
}

TEST(DessinStat, NumberDisplayOfTheCharacteristics) {
  Tunite metre;
  metre.SetNomUnite("m");
  struct Cas {
    double m, sigma;
    Tunite* unite;
    int E, decimales;
    double x;
    std::string texte;
  };
  // The decimals show two digits of σ, or three when its first digit is 1 or 2, once σ is divided
  // by the power of ten. For 4560 and σ = 30 the exponent is 3, σ becomes 0.03 and three decimals
  // are needed: 4,560. With σ = 0 the mean itself gets four digits: 12,30 or 0,04560.
  const std::vector<Cas> cas = {
      {12.3, 0.5, &metre, 0, 2, 12.3, "12,30 m"},
      {-12.3, 0.5, &metre, 0, 2, -12.3, "-12,30 m"},
      {12.3, 0.2, nullptr, 0, 3, 12.3, "12,300 S.I."},  // first digit of σ below 3: one more
      {0.00123, 0.00002, nullptr, -3, 4, 0.00123, "1,2300\u00B710\u207B\u00B3 S.I."},
      {4560, 30, nullptr, 3, 3, 4560, "4,560\u00B710\u00B3 S.I."},
      {4560, 0.001, nullptr, 3, 6, 4560, "4,560000\u00B710\u00B3 S.I."},  // at most 6 digits of σ
      {0, 0.5, nullptr, 0, 3, 0.25, "0,250 S.I."},           // no logarithm of 0: the program's 4 digits
      {12.3, 0, &metre, 0, 2, 12.3, "12,30 m"},              // σ = 0
      {-0.0456, 0, nullptr, 0, 5, -0.0456, "-0,04560 S.I."},  // σ = 0, negative mean
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte);
    // The last argument is the number of digits used where the mean or σ is zero and gives no
    // logarithm to count from.
    const TaffichageStat a = AffichageStat(c.m, c.sigma, c.unite, 4);
    EXPECT_EQ(a.E, c.E);
    EXPECT_EQ(a.decimales, c.decimales);
    // The format is worked out once from the mean and σ and then applied to another value: in the
    // case with mean 0, x is 0.25. Without a unit the text ends in S.I.
    EXPECT_EQ(FormatStat(a, c.x), c.texte);
  }
}

TEST(DessinStat, CharacteristicsTableByModeAndTarget) {
  Tunite u;
  u.SetNomUnite("m");
  TcalculStatistique s = StatDe(ref::Longueurs);
  const TaffichageStat a = AffichageStat(s.Moyenne, s.Sigma, &u, 4);
  TlignesTableau t = TableauCaracteristiques(s, u, a);
  ASSERT_EQ(t.size(), 10u);
  const std::vector<std::string> libelles = {"Taille ",      "Etendue : mini", "Etendue : Maxi", "Médiane ",    "Moyenne ",
                                             "ICm 95% mini", "ICm 95% maxi",   "Ecart-type ",    "U(m,95%)", "CV"};
  for (size_t i = 0; i < libelles.size(); ++i) EXPECT_EQ(t[i][0], libelles[i]);
  EXPECT_EQ(t[0][1], "30");
  EXPECT_EQ(t[4][1], FormatStat(a, ref::LongMoyenne));
  s.Cible = 12.5;
  t = TableauCaracteristiques(s, u, a);
  ASSERT_EQ(t.size(), 14u);
  EXPECT_EQ(t[10][0], "Cible ");
  // The second target row is a heading without a value; the absolute and relative errors follow
  // it.
  EXPECT_EQ(t[11], (std::vector<std::string>{"Inexactitude", ""}));
  EXPECT_EQ(t[12][0], "   absolue");
  EXPECT_EQ(t[13][0], "   relative");
  s.Cible = NAN;
  // given counts: no size nor median; frequencies: no interval either
  for (TClasseStat classe : {csEffectifDonne, csFrequenceDonnee}) {
    // Only the mode changes and nothing is computed again. Characteristics that have no meaning in
    // the new mode are blanked and not removed, so the others keep their row numbers.
    s.ClasseStat = classe;
    t = TableauCaracteristiques(s, u, a);
    EXPECT_EQ(t[0], (std::vector<std::string>{"", ""}));
    EXPECT_EQ(t[3], (std::vector<std::string>{"", ""}));
    EXPECT_EQ(t[5][0].empty(), classe == csFrequenceDonnee);
    EXPECT_EQ(t[6][0].empty(), classe == csFrequenceDonnee);
  }
}

TEST(DessinStat, ClassTableVariants) {
  Tunite sans, metre;
  metre.SetNomUnite("m");
  // classes of a real quantity: bounds and counts
  TcalculStatistique s;
  // Mode, width and start are given before SetValeur, which uses them at once to build the
  // classes.
  s.ClasseStat = csEcartImpose;
  s.EcartDist = 0.25;
  s.DebutDist = 11.5001;
  s.SetValeur(ref::Longueurs, 30, true);
  TtableauClasses t = TableauClassesStat(s, metre);
  EXPECT_EQ(t.entetes, (std::vector<std::string>{"Mini (m)", "Maxi (m)", "Taille "}));
  EXPECT_EQ(t.largeurs, (std::vector<int>{90, 90, 55}));
  ASSERT_EQ(t.lignes.size(), 7u);  // classes 2..8 of numpy's histogram, the first and last non-empty
  EXPECT_EQ(t.lignes[1][2], "7");
  // Without a unit the heading is the full word, not the short form followed by brackets.
  EXPECT_EQ(TableauClassesStat(s, sans).entetes[0], "Minimum");
  // integers in classes 1 wide: the middle of each class
  TcalculStatistique e = StatDe({1, 2, 2, 3, 3, 3, 5});
  // StatDe has already computed this sample with automatic classes. The new mode, width and start
  // have no effect until the calculation is run again below.
  e.ClasseStat = csEcartImpose;
  e.EcartDist = 1;
  e.DebutDist = 0;
  // Marks the earlier results as no longer valid before Calcul is called.
  e.StatOK = false;
  e.Calcul();
  t = TableauClassesStat(e, sans);
  EXPECT_EQ(t.entetes[0], "Valeur ");
  // Value and count fill two columns, so the third gets no width.
  EXPECT_EQ(t.largeurs[2], 0);
  // The classes run from 1 to 5 with counts 1, 2, 3, 0, 1. The value 4 never occurs but keeps its
  // row with a 0, since it lies between two classes that are not empty.
  ASSERT_EQ(t.lignes.size(), 5u);
  EXPECT_EQ(t.lignes[2][1], "3");
  EXPECT_EQ(t.lignes[3][1], "0");
  EXPECT_EQ(TableauClassesStat(e, metre).entetes[0], "Valeur  (m)");
  // given counts, given frequencies: one row per value
  TcalculStatistique c;
  c.ClasseStat = csEffectifDonne;
  c.SetValeurEffectif({1.5, 2.5, 3.5}, {4, 7, 2}, 3);
  ASSERT_TRUE(c.StatOK);
  t = TableauClassesStat(c, metre);
  EXPECT_EQ(t.entetes, (std::vector<std::string>{"Valeur m", "Taille "}));
  ASSERT_EQ(t.lignes.size(), 3u);
  EXPECT_EQ(t.lignes[1][1], "7");
  // The mode has to change before the new lists are given, because it decides how the second one
  // is read. These frequencies sum to 1.
  c.ClasseStat = csFrequenceDonnee;
  c.SetValeurEffectif({1.5, 2.5, 3.5}, {0.2, 0.5, 0.3}, 3);
  ASSERT_TRUE(c.StatOK);
  t = TableauClassesStat(c, metre);
  EXPECT_EQ(t.entetes, (std::vector<std::string>{"Valeur  (m)", ""}));
  // Frequencies are no counts, so the last column stays empty.
  EXPECT_EQ(t.lignes[2][1], "");
}

TEST(DessinStat, MarkersInTheirOrderWithinTheRange) {
  Tunite u;
  TcalculStatistique s = StatDe(ref::Longueurs);
  s.Cible = 12.5;
  ToptionsStat o;
  o.moyenne = o.mediane = o.t95 = o.t99 = o.deuxSigma = o.troisSigma = o.unSigma = true;
  const TplanStat p = PlanStat(s, o, u);
  const double marge = s.Sigma / 3;
  // The range starts at the left bound of the first non-empty class, which is the bound numbered
  // one less than the class, and ends at the right bound of the last one.
  EXPECT_DOUBLE_EQ(p.xmin, s.BornesDist[p.premiere - 1] - marge);
  EXPECT_DOUBLE_EQ(p.xmax, s.BornesDist[p.derniere] + marge);
  EXPECT_DOUBLE_EQ(p.ymax, 1.05 * s.maxDist);
  // line and text of each single marker, then the pairs; the 3σ pair lies outside the classes' range
  std::vector<TColor> lignes;
  std::vector<std::string> textes;
  std::vector<double> hauteurs;
  // Lines and texts share one list in drawing order. They are separated here so that each kind can
  // be checked by its own index.
  for (const Tmarqueur& m : p.marqueurs) {
    EXPECT_GE(m.x, p.xmin);
    EXPECT_LE(m.x, p.xmax);
    if (m.ligne) lignes.push_back(m.couleur);
    else {
      textes.push_back(m.texte);
      hauteurs.push_back(m.y);
    }
  }
  const TColor bleu = RGB(0, 0, 255), rouge = RGB(255, 0, 0), vert = RGB(0, 128, 0);
  ASSERT_GE(textes.size(), 9u);
  EXPECT_EQ(textes[0].rfind(" Moyenne  ", 0), 0u);
  EXPECT_EQ(textes[1].rfind(" Médiane  ", 0), 0u);
  EXPECT_EQ(textes[2].rfind(" Cible  ", 0), 0u);
  EXPECT_EQ(textes[3], " m-µ95 ");
  EXPECT_EQ(textes[4], " m+µ95 ");
  EXPECT_EQ(textes[5], " m-µ99 ");
  EXPECT_EQ(lignes[0], bleu);
  EXPECT_EQ(lignes[1], rouge);
  EXPECT_EQ(lignes[2], vert);
  EXPECT_DOUBLE_EQ(hauteurs[0], 1.02 * p.ymax);
  EXPECT_DOUBLE_EQ(hauteurs[1], (1.02 - 0.04) * p.ymax);
  // Each label stands 0.04 * ymax lower than the one before: 1.02, 0.98, 0.94, 0.90. The two texts
  // of a pair share one step, so indexes 3 and 4 are at the same height.
  EXPECT_DOUBLE_EQ(hauteurs[3], (1.02 - 3 * 0.04) * p.ymax);
  EXPECT_DOUBLE_EQ(hauteurs[3], hauteurs[4]);
  for (const std::string& t : textes) EXPECT_NE(t, " m-3σ ") << "outside the range";
  // values equal but for their last digits, or all equal: a range the graph can draw, around them
  for (const std::vector<double>& egales :
       {std::vector<double>{2.5, 2.5 + 4e-16, 2.5, 2.5 - 4e-16}, std::vector<double>{0, 0, 0}}) {
    // Neighbouring doubles near 2.5 are about 4.4e-16 apart, so the first sample differs only in
    // the last bit and the second not at all. A margin of σ / 3 would then be next to nothing, so
    // the plan has to find its width in another way.
    const TcalculStatistique e = StatDe(egales);
    const TplanStat r = PlanStat(e, ToptionsStat{}, u);
    EXPECT_GT(r.xmax - r.xmin, 1e-3);
    EXPECT_LT(r.xmin, e.Moyenne);
    EXPECT_GT(r.xmax, e.Moyenne);
  }
  // the laws widen the range from 0 and raise the ordinate
  ToptionsStat lois;
  lois.poisson = lois.binomiale = true;
  TcalculStatistique c = StatDe(ref::Comptages);
  const TplanStat q = PlanStat(c, lois, u);
  EXPECT_EQ(q.xmin, 0);
  // Poisson points stand at 0, 1, 2 and so on, so a range at least as long as their number holds
  // the last of them.
  EXPECT_GE(q.xmax, static_cast<double>(q.poisson.x.size()));
  // The other options are off, so the two markers left are the legends of the laws.
  ASSERT_EQ(q.marqueurs.size(), 2u);
  EXPECT_EQ(q.marqueurs[0].texte, " Poisson ");
  EXPECT_EQ(q.marqueurs[1].texte, " Binomiale ");
  EXPECT_DOUBLE_EQ(q.marqueurs[0].x, q.xmax / 10);
}
