#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "OutilsDocument.h"
#include "base/Essais.h"
#include "base/Reglages.h"
#include "calc/CalculColonnes.h"
#include "calc/Recalcul.h"
#include "data/TableGrandeurs.h"
#include "formula/Boucles.h"
#include "calc/Definitions.h"
#include "formula/EvaluationComplexe.h"
#include "data/Liaison.h"
#include "signal/Fft.h"

namespace {
#include "ref/colonnes.inc"
#include "ref/filtre.inc"

constexpr double Nan = std::numeric_limits<double>::quiet_NaN();

// One page with the experimental variables x and y, and definition lines over them.
class CalculColonnes : public ::testing::Test {
protected:
  void SetUp() override {
    ResetContexte();
    ASSERT_TRUE(AjoutePage());
    Ajoute("x");
    Ajoute("y");
  }
  static TcodeGrandeur Ajoute(const std::string& nom, const std::string& unite = "") {
    return AjouteEssai(nom, Variable, g_experimentale, unite);
  }
  static void Donnees(const std::vector<double>& x, const std::vector<double>& y) {
    Tpage& p = ctx().page(1);
    p.SetNmes(static_cast<int>(x.size()));
    for (size_t r = 0; r < x.size(); ++r) {
      (*p.ValeurVar[0])[r] = x[r];
      (*p.ValeurVar[1])[r] = y[r];
    }
  }
  static void Fonction(int n, double h, double (*f)(double)) {
    std::vector<double> x(n), y(n);
    for (int r = 0; r < n; ++r) {
      x[r] = h * r;
      y[r] = f(x[r]);
    }
    Donnees(x, y);
  }
  ::testing::AssertionResult Compile(const std::vector<std::string>& lignes) {
    int pos = 0, lon = 0;
    if (CompileDefinitions(lignes, pos, lon)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ctx().MessageErreur;
  }
  static const TVecteur& Col(const std::string& nom) { return *ctx().page(1).ValeurVar[IndexNomGrandeur(nom)]; }
  static TgenreCalcul Genre(const std::string& nom) { return grandeur(IndexNomGrandeur(nom))->fonct->genreC; }
};

TEST_F(CalculColonnes, DerivativeSkipsMissingRowsOnly) {
  Fonction(20, 0.5, [](double t) { return t * t * t; });
  (*ctx().page(1).ValeurVar[1])[5] = Nan;
  reglages().DeriveeDegre = 3;
  ASSERT_TRUE(Compile({"v=DIFF(y,x)", "a=DIFF2(y,x)", "w=DIFF(y,x,3,4)", "u=DIFF(y,x,3,5)"}));
  ASSERT_EQ(Genre("v"), g_derivee);
  const TVecteur &v = Col("v"), &a = Col("a"), &w = Col("w"), &u = Col("u");
  EXPECT_TRUE(std::isnan(v[5]));
  EXPECT_TRUE(std::isnan(a[5]));
  for (int r = 0; r < 20; ++r) {
    if (r == 5) continue;
    const double t = 0.5 * r;
    // Cubic windows are exact on a cubic, with or without the missing row.
    EXPECT_NEAR(w[r], 3 * t * t, 1e-8 * (1 + t * t)) << r;
    EXPECT_NEAR(a[r], 6 * t, 1e-6 * (1 + t)) << r;
    EXPECT_EQ(w[r], u[r]) << r;  // a window of 4 is one of 5
    EXPECT_NEAR(v[r], 3 * t * t, 1e-8 * (1 + t * t)) << r;  // the default window, cubic too
  }
}

TEST_F(CalculColonnes, DerivativeUnderSiUnitsTakesThePowersOfTen) {
  Ajoute("t", "ms");
  Ajoute("d", "mm");
  Tpage& p = ctx().page(1);
  p.SetNmes(10);
  for (int r = 0; r < 10; ++r) {
    (*p.ValeurVar[0])[r] = r;
    (*p.ValeurVar[1])[r] = 0;
    (*p.ValeurVar[2])[r] = r;
    (*p.ValeurVar[3])[r] = 2 * r;
  }
  reglages().UniteSI = true;
  ASSERT_TRUE(Compile({"v=DIFF(d,t)"}));
  reglages().UniteSI = false;
  for (int r = 0; r < 10; ++r) EXPECT_NEAR(Col("v")[r], 2, 1e-9) << r;  // mm/ms = m/s
}

TEST_F(CalculColonnes, InstantaneousFrequencyAndRms) {
  const double f0 = 7;
  // 10 periods, 1000 samples, a small offset: the level is 0.
  Fonction(1000, 10 / f0 / 1000, [](double t) { return 0.01 + std::sin(2 * std::numbers::pi * 7 * t); });
  ASSERT_TRUE(Compile({"f=FREQINST(y)", "e=RMSINST(y)"}));
  ASSERT_EQ(Genre("f"), g_FreqInst);
  const TVecteur &f = Col("f"), &e = Col("e");
  const double h = 10 / f0 / 1000;
  for (int r = 0; r < 1000; ++r) {
    // within the error one row spacing makes on a period
    EXPECT_NEAR(f[r], f0, f0 * f0 * h) << r;
    EXPECT_NEAR(e[r], std::sqrt(0.5 + 0.0001), 0.02) << r;
  }
  // No crossing: frequency 0.
  Donnees({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  RecalculeTout();
  EXPECT_EQ(Col("f")[11], 0);
}

TEST_F(CalculColonnes, ContinuousPhaseAgainstNumpyUnwrap) {
  reglages().AngleEnDegre = true;
  std::vector<double> x(std::size(refPhase));
  for (size_t r = 0; r < x.size(); ++r) x[r] = r;
  Donnees(x, {refPhase, refPhase + std::size(refPhase)});
  ASSERT_TRUE(Compile({"p=PHASEC(y)"}));
  for (size_t r = 0; r < x.size(); ++r) EXPECT_DOUBLE_EQ(Col("p")[r], refPhaseContinue[r]) << r;
}

TEST_F(CalculColonnes, RunningIntegralAgainstScipy) {
  Donnees({refIntX, refIntX + std::size(refIntX)}, {refIntY, refIntY + std::size(refIntY)});
  ASSERT_TRUE(Compile({"s=INTG(y,x)", "u=INTG(1,x)"}));
  ASSERT_EQ(Genre("s"), g_integrale);
  for (size_t r = 0; r < std::size(refIntX); ++r) {
    EXPECT_NEAR(Col("s")[r], refIntCumul[r], 1e-12) << r;
    EXPECT_NEAR(Col("u")[r], refIntX[r], 1e-12) << r;
  }
}

TEST_F(CalculColonnes, RunningIntegralInSiUnits) {
  Ajoute("t", "ms");
  Tpage& p = ctx().page(1);
  p.SetNmes(3);
  for (int r = 0; r < 3; ++r) (*p.ValeurVar[2])[r] = r;
  ASSERT_TRUE(Compile({"s=INTG(1,t)"}));
  EXPECT_EQ(TVecteur(Col("s").begin(), Col("s").begin() + 3), (TVecteur{0, 1, 2}));
  reglages().UniteSI = true;
  RecalculeTout();
  reglages().UniteSI = false;
  EXPECT_NEAR(Col("s")[1], 0.001, 1e-15);
  EXPECT_NEAR(Col("s")[2], 0.002, 1e-15);
}

TEST_F(CalculColonnes, SmoothingDelayAxisAndEnvelope) {
  Fonction(200, 0.01, [](double t) { return (1 + t) * std::sin(2 * std::numbers::pi * 4 * t); });
  ASSERT_TRUE(Compile({"c=LISSEC(y,2)", "g=LISSEG(y)", "r=TCORR(y)", "m=ENV(y)", "z=ENV(y,y-0.5)"}));
  const TVecteur &y = Col("y"), &c = Col("c"), &r = Col("r"), &m = Col("m");
  for (int k = 2; k < 198; ++k) EXPECT_NEAR(c[k], (y[k - 2] + y[k - 1] + y[k] + y[k + 1] + y[k + 2]) / 5, 1e-12) << k;
  // first-order recursive smoothing with the default count 2: c = exp(-1/2)
  const double a = std::exp(-0.5);
  double lisse = y[0];
  for (int k = 0; k < 200; ++k) {
    if (k > 0) lisse = (1 - a) * y[k] + a * lisse;
    EXPECT_NEAR(Col("g")[k], lisse, 1e-12) << k;
  }
  for (int k = 0; k < 200; ++k) EXPECT_NEAR(r[k], k * 0.01, 1e-12) << k;
  // The upper envelope of (1 + t)·sin follows 1 + t between the third maximum and the third from the end;
  // outside, the interpolation leaves missing values.
  EXPECT_TRUE(std::isnan(m[10]));
  for (int k = 60; k < 125; ++k) EXPECT_NEAR(m[k], 1 + k * 0.01, 0.03) << k;
  // Through the points where y - 0.5 changes sign, y interpolated as that expression is, so every point is 0.5:
  // the envelope is 0.5 from the third crossing (rows 26-27) to the third from the end (rows 161-162).
  for (int k = 27; k <= 161; ++k) EXPECT_NEAR(Col("z")[k], 0.5, 1e-12) << k;
  EXPECT_TRUE(std::isnan(Col("z")[26]));
}

double DeuxTons(double t) {
  return std::sin(2 * std::numbers::pi * 5 * t) + 0.5 * std::sin(2 * std::numbers::pi * 200 * t);
}

// An ideal low-pass on whole periods: the high tone goes, the low one stays as it was.
TEST_F(CalculColonnes, FilterThroughTheSpectrum) {
  Fonction(1024, 1.0 / 1024, DeuxTons);
  ASSERT_TRUE(Compile({"b=FILTRE(y,IF(f<50,1,0))", "h=FILTRE(y,IF(f>50,1,0))", "d=FILTRE(1/(1+j*f/20))"}));
  ASSERT_EQ(Genre("b"), g_filtrage);
  ASSERT_EQ(Genre("d"), g_definitionFiltre);
  for (int r = 0; r < 1024; ++r) {
    const double t = r / 1024.0;
    EXPECT_NEAR(Col("b")[r], std::sin(2 * std::numbers::pi * 5 * t), 1e-9) << r;
    EXPECT_NEAR(Col("h")[r], 0.5 * std::sin(2 * std::numbers::pi * 200 * t), 1e-9) << r;
  }
  // The definition's spectrum is the transfer function itself.
  const Tpage& p = ctx().page(1);
  const TcodeGrandeur d = IndexNomGrandeur("d");
  ASSERT_TRUE(p.FFTreel[d]);
  EXPECT_NEAR((*p.FFTreel[d])[20], 0.5, 1e-12);
  EXPECT_NEAR((*p.FFTimag[d])[20], -0.5, 1e-12);
}

// A first-order low-pass, and the same twice through a filter definition, against numpy's rfft, H and irfft; a
// filter computed again, or after the page's columns have grown, gives the same column.
TEST_F(CalculColonnes, FilterAgainstNumpy) {
  const int n = refFiltreN;
  std::vector<double> x(n), y(refFiltreV, refFiltreV + n);
  for (int r = 0; r < n; ++r) x[r] = r / static_cast<double>(n);
  Donnees(x, y);
  ASSERT_TRUE(Compile({"b=FILTRE(y,1/(1+j*f/20))", "d=FILTRE(1/(1+j*f/20))", "c=FILTRE(y,d*d)"}));
  double echelle = 0;
  for (int r = 0; r < n; ++r) echelle = std::max(echelle, std::fabs(refFiltrePasseBas[r]));
  for (int r = 0; r < n; ++r) {
    EXPECT_NEAR(Col("b")[r], refFiltrePasseBas[r], 1e-9 * echelle) << r;
    EXPECT_NEAR(Col("c")[r], refFiltreDeuxFois[r], 1e-9 * echelle) << r;
  }
  Tpage& p = ctx().page(1);
  const TVecteur b(Col("b").begin(), Col("b").begin() + n), c(Col("c").begin(), Col("c").begin() + n);
  auto recalcule = [&] {
    for (const char* nom : {"b", "d", "c"}) calcColonneP(p, IndexNomGrandeur(nom), false);
    EXPECT_EQ(TVecteur(Col("b").begin(), Col("b").begin() + n), b);
    EXPECT_EQ(TVecteur(Col("c").begin(), Col("c").begin() + n), c);
  };
  recalcule();
  ASSERT_TRUE(p.SetNmes(4 * n));
  ASSERT_TRUE(p.SetNmes(n));
  recalcule();
}

// A transfer function failing on a line (past the first block of lines): the lines before it are written, the
// message kept, the column not computed.
TEST_F(CalculColonnes, FilterDefinitionFailingOnALine) {
  Fonction(1024, 1.0 / 1024, DeuxTons);
  ASSERT_TRUE(Compile({"d=FILTRE(1+(f mod (300-f)))"}));
  Tpage& p = ctx().page(1);
  const TcodeGrandeur d = IndexNomGrandeur("d");
  ctx().MessageErreurCalcul.clear();
  calcColonneP(p, d, false);
  EXPECT_EQ(ctx().MessageErreurCalcul, MsgDivisionEntiere);
  ASSERT_NE(p.FFTreel[d], nullptr);
  for (int k = 0; k < 300; ++k) EXPECT_EQ((*p.FFTreel[d])[k], 1 + k % (300 - k)) << k;
  EXPECT_TRUE(std::isnan((*p.FFTreel[d])[300]));
  EXPECT_TRUE(std::isnan(Col("d")[0]));
}

TEST_F(CalculColonnes, CorrelationAndHarmonicBand) {
  Fonction(512, 1.0 / 512, DeuxTons);
  ASSERT_TRUE(Compile({"c=CORR(y,y)", "k=HARM(y,1,1)"}));
  ASSERT_EQ(Genre("c"), g_correlation);
  EXPECT_DOUBLE_EQ(Col("c")[0], 1);
  EXPECT_LT(Col("c")[50], 1);
  // The band around the fundamental (5 Hz) keeps the low tone only.
  for (int r = 0; r < 512; ++r)
    EXPECT_NEAR(Col("k")[r], std::sin(2 * std::numbers::pi * 5 * r / 512.0), 1e-9) << r;
  // A step 1, -1 then zeros: no mean, and an amplitude spectrum 2|sin(πk/N)| that only rises, so the corrected
  // window finds no line to move. Its autocorrelation over the zero-completed rows is 1, -1/2, then 0.
  std::vector<double> x(16), y(16, 0.0);
  for (int r = 0; r < 16; ++r) x[r] = r;
  y[0] = 1;
  y[1] = -1;
  Donnees(x, y);
  RecalculeTout();
  for (int r = 0; r < 16; ++r) EXPECT_NEAR(Col("c")[r], r == 0 ? 1 : r == 1 ? -0.5 : 0, 1e-12) << r;
}

TEST_F(CalculColonnes, AnalysisRowsAndFrequencyAxis) {
  Fonction(10, 0.1, [](double t) { return t; });
  Tpage& p = ctx().page(1);
  p.debutFFT = 3;
  p.finFFT = 5;
  AffecteVariableP(p, false);
  AffecteNbreFFT(p);
  EXPECT_EQ(p.debutFFT, 0);
  EXPECT_EQ(p.finFFT, 9);
  EXPECT_EQ(p.NbreFFT, 8);
  EXPECT_DOUBLE_EQ(p.PeriodeFFT, 1.0);
  EXPECT_DOUBLE_EQ((*ctx().grandeurs[cFrequence]->valeur)[3], 3.0);
  // Fewer than 8 analysis rows: the whole page.
  p.debutFFT = 2;
  p.finFFT = 6;
  ASSERT_TRUE(GenereSpectreFourierP(p, 1));
  EXPECT_EQ(p.debutFFT, 0);
  EXPECT_EQ(p.finFFT, 9);
}

// A recomputed quantity loses its spectrum; the columns go to the next spectrum made on the page, which then needs
// no new column (here none could be made), and is whole and up to date.
TEST_F(CalculColonnes, SpectrumColumnsOfARecomputedQuantityServeAgain) {
  Fonction(64, 1.0 / 64, DeuxTons);
  ASSERT_TRUE(Compile({"w=2*y", "d=FILTRE(1/(1+j*f/20))"}));
  Tpage& p = ctx().page(1);
  const TcodeGrandeur w = IndexNomGrandeur("w"), d = IndexNomGrandeur("d");
  ASSERT_TRUE(GenereSpectreFourierP(p, w));
  (*p.ValeurVar[1])[3] = 10;
  ASSERT_TRUE(p.SetNmes(20));  // a shorter spectrum: the old lines past it must not show through
  calcColonneP(p, w, false);
  EXPECT_EQ(p.FFTreel[w], nullptr);
  EXPECT_EQ(grandeur(w)->valeurA, nullptr);
  echecAllocation::Programme(0);
  ASSERT_TRUE(GenereSpectreFourierP(p, w));
  calcColonneP(p, d, false);
  echecAllocation::Programme(-1);
  ASSERT_NE(p.FFTreel[d], nullptr);
  const double a = (*ctx().grandeurs[cFrequence]->valeur)[5] / 20;  // H = 1/(1 + j·a)
  EXPECT_NEAR((*p.FFTreel[d])[5], 1 / (1 + a * a), 1e-12);
  EXPECT_NEAR((*p.FFTimag[d])[5], -a / (1 + a * a), 1e-12);
  // the same spectrum as one made from scratch, nothing left of the old one
  TVecteur ampl, im, re, fenetre, abscisse, freq;
  double T;
  int N;
  ASSERT_TRUE(CalculSpectre(0, 19, p.NmesMax, c_spectre, ampl, im, re, fenetre, abscisse, freq, Col("w"), Col("x"), T, N));
  EXPECT_EQ(grandeur(w)->valeurA, p.FFTampl[w].get());
  for (int k = 0; k <= N / 2; ++k) EXPECT_EQ((*p.FFTampl[w])[k], ampl[k]) << k;
  ASSERT_EQ(N, 32);
  for (int k = N + 1; k <= p.NmesMax; ++k) {
    EXPECT_TRUE(std::isnan((*p.FenetreFourier[w])[k])) << k;
    EXPECT_TRUE(std::isnan((*p.FFTreel[w])[k])) << k;
  }
}

// Out of memory while making the spectrum columns: no spectrum, no crash, the filtered column as it was.
TEST_F(CalculColonnes, SpectrumColumnsThatCannotBeMade) {
  Fonction(64, 1.0 / 64, DeuxTons);
  ASSERT_TRUE(Compile({"b=FILTRE(y,IF(f<50,1,0))"}));
  Tpage& p = ctx().page(1);
  const TVecteur avant(Col("b").begin(), Col("b").begin() + 64);
  (*p.ValeurVar[1])[3] = 10;
  p.LibereFourierP(1);
  echecAllocation::Programme(0);
  RecalculFourierP(p);
  echecAllocation::Programme(-1);
  EXPECT_EQ(p.FFTreel[1], nullptr);
  EXPECT_EQ(TVecteur(Col("b").begin(), Col("b").begin() + 64), avant);
  // Once memory is back, the filter follows the new data, on every page.
  RecalculeFourierPages();
  EXPECT_NE(Col("b")[3], avant[3]);
}
}  // namespace
