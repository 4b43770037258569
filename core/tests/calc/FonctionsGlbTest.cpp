#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/Reglages.h"
#include "base/Services.h"
#include "calc/Recalcul.h"
#include "data/TableGrandeurs.h"
#include "formula/Boucles.h"
#include "calc/Definitions.h"
#include "formula/Evaluation.h"
#include "formula/FonctionsGlb.h"
#include "data/Liaison.h"

namespace {
#include "ref/fonctionsglb.inc"
#include "ref/ecarts.inc"

constexpr double Nan = std::numeric_limits<double>::quiet_NaN();

// One page with the experimental variables x and y, filled by each test, and definition lines over them.
class FonctionsGlb : public ::testing::Test {
protected:
  void SetUp() override {
    ResetContexte();
    ASSERT_TRUE(AjoutePage());
    Ajoute("x");
    Ajoute("y");
  }
  static TcodeGrandeur Ajoute(const std::string& nom, TgenreGrandeur genre = Variable) {
    return AjouteGrandeurExp(nom, genre);
  }
  static void Donnees(const std::vector<double>& x, const std::vector<double>& y, int page = 1) {
    Tpage& p = ctx().page(page);
    p.SetNmes(static_cast<int>(x.size()));
    for (size_t r = 0; r < x.size(); ++r) {
      (*p.ValeurVar[0])[r] = x[r];
      (*p.ValeurVar[1])[r] = y[r];
    }
  }
  static void Fonction(int n, double x0, double h, double (*f)(double)) {
    std::vector<double> x(n), y(n);
    for (int r = 0; r < n; ++r) {
      x[r] = x0 + h * r;
      y[r] = f(x[r]);
    }
    Donnees(x, y);
  }
  ::testing::AssertionResult Compile(const std::vector<std::string>& lignes) {
    int pos = 0, lon = 0;
    if (CompileDefinitions(lignes, pos, lon)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ctx().MessageErreur;
  }
  // A constant's value on the page, or row r of a variable's column.
  static double V(const std::string& nom, int r = 0, int page = 1) {
    const TcodeGrandeur k = IndexNomGrandeur(nom);
    EXPECT_NE(k, grandeurInconnue) << nom;
    if (k == grandeurInconnue) return Nan;
    Tpage& p = ctx().page(page);
    if (grandeur(k)->genreG == Variable) return (*p.ValeurVar[k])[r];
    if (grandeur(k)->genreG == ConstanteGlb) return grandeur(k)->valeurCourante;
    return p.ValeurConst[k];
  }
};

std::vector<double> Tableau(const double* t, size_t n) { return {t, t + n}; }

TEST_F(FonctionsGlb, AggregatesAndLeastSquaresAgainstNumpy) {
  Donnees(Tableau(refX, std::size(refX)), Tableau(refY, std::size(refY)));
  ASSERT_TRUE(Compile({"a=MIN(y)", "b=MAX(y)", "c=MOY(y)", "d=SOMME(y)", "e=STDEV(y)", "p=PENTE(y,x)",
                       "o=ORIGINE(y,x)", "i=INIT(y)"}));
  const char* noms[] = {"a", "b", "c", "d", "e", "p", "o"};
  for (int k = 0; k < 7; ++k) EXPECT_NEAR(V(noms[k]), refAgreg[k], 1e-12 * std::fabs(refAgreg[k])) << noms[k];
  EXPECT_EQ(V("i"), refY[0]);
}

// Each aggregate is computed once per page: changing the data behind the row-0 cache does not change later rows.
TEST_F(FonctionsGlb, PageWideResultCachedAtRowZero) {
  Donnees({0, 1, 2, 3}, {1, 2, 3, 4});
  ASSERT_TRUE(Compile({"z=y-MOY(y)"}));
  for (int r = 0; r < 4; ++r) EXPECT_DOUBLE_EQ(V("z", r), r - 1.5);
  Pelement arbre = grandeur(IndexNomGrandeur("z"))->fonct->calcul;
  AffecteVariableP(ctx().page(1), false);
  (*ctx().page(1).ValeurVar[1])[3] = 100;
  AffecteValeurLigne(2);
  EXPECT_DOUBLE_EQ(CalculExpression(arbre), 3 - 2.5);
  AffecteValeurLigne(0);
  EXPECT_DOUBLE_EQ(CalculExpression(arbre), 1 - (1 + 2 + 3 + 100) / 4.0);
}

TEST_F(FonctionsGlb, FewRowsMissingValuesAndPages) {
  Donnees({0}, {5});
  ASSERT_TRUE(Compile({"m=MOY(y)", "s=STDEV(y)", "f=FREQ(y)", "p=PENTE(y,x)"}));
  for (const char* n : {"m", "s", "f", "p"}) EXPECT_TRUE(std::isnan(V(n))) << n;
  // A missing value makes sums missing; the extrema take it too.
  Donnees({0, 1, 2}, {1, Nan, 3});
  ASSERT_TRUE(Compile({"m=MOY(y)", "n=MIN(y)", "i=INIT(y)"}));
  EXPECT_TRUE(std::isnan(V("m")));
  EXPECT_TRUE(std::isnan(V("n")));
  EXPECT_EQ(V("i"), 1);
  Donnees({0, 1, 2}, {Nan, Nan, 7});
  ASSERT_TRUE(Compile({"i=INIT(y)"}));
  EXPECT_EQ(V("i"), 7);
  Donnees({0, 1, 2}, {Nan, Nan, Nan});
  ASSERT_TRUE(Compile({"i=INIT(y)", "f=FREQ(y)", "w=MOYP(y)"}));
  EXPECT_TRUE(std::isnan(V("i")));
  EXPECT_TRUE(std::isnan(V("f")));
  EXPECT_TRUE(std::isnan(V("w")));
}

TEST_F(FonctionsGlb, AggregateOverPagesOfAConstant) {
  Ajoute("k", Constante);
  Donnees({0, 1}, {0, 1});
  for (int p = 2; p <= 3; ++p) {
    ASSERT_TRUE(AjoutePage());
    Donnees({0, 1}, {0, 1}, p);
  }
  const TcodeGrandeur k = IndexNomGrandeur("k");
  for (int p = 1; p <= 3; ++p) ctx().page(p).ValeurConst[k] = p * p;
  ASSERT_TRUE(Compile({"s=SOMME(k)", "e=STDEV(k)", "m=MAX(k)"}));
  EXPECT_DOUBLE_EQ(V("s"), 14);
  EXPECT_NEAR(V("e"), std::sqrt(((1 - 14 / 3.0) * (1 - 14 / 3.0) + (4 - 14 / 3.0) * (4 - 14 / 3.0) +
                                 (9 - 14 / 3.0) * (9 - 14 / 3.0)) / 2),
              1e-12);
  EXPECT_DOUBLE_EQ(V("m"), 9);
  // with a large offset the spread stays that of the differences
  for (int p = 1; p <= 3; ++p) ctx().page(p).ValeurConst[k] = 1e8 + 0.25 * p;
  ASSERT_TRUE(Compile({"e=STDEV(k)"}));
  EXPECT_NEAR(V("e"), 0.25, 1e-8);
}

TEST_F(FonctionsGlb, SpectrumMeanOverHalfTheBins) {
  Donnees({0, 1, 2, 3, 4, 5, 6, 7}, {0, 0, 0, 0, 0, 0, 0, 0});
  Tpage& p = ctx().page(1);
  p.NbreFFT = 8;
  p.FFTampl[1] = std::make_unique<TVecteur>(TVecteur{1, 2, 3, 4, 100, 100, 100, 100});
  ASSERT_TRUE(Compile({"m=MOYF(y)", "s=SOMMEF(y^2)"}));
  EXPECT_DOUBLE_EQ(V("m"), 10 / 8.0);
  EXPECT_DOUBLE_EQ(V("s"), 30);
}

double Sinus(double t) { return 2 + 3 * std::sin(2 * std::numbers::pi * 5 * t + 0.3); }
double Cosinus(double t) { return std::cos(2 * std::numbers::pi * 5 * t); }

// 3.5 periods of a 5 Hz sine, 40 samples per period, a level offset of 2.
TEST_F(FonctionsGlb, WholePeriodsOfASine) {
  Fonction(141, 0, 0.005, Sinus);
  ASSERT_TRUE(Compile({"m=MOYP(y)", "f=FREQ(y)", "e=EFF(y)", "t=EFFTOUT(y)", "g=FREQ(y,2)"}));
  EXPECT_NEAR(V("m"), 2, 1e-12);
  EXPECT_NEAR(V("e"), std::sqrt(4 + 4.5), 1e-12);
  EXPECT_NEAR(V("f"), 5, 1e-3);
  EXPECT_NEAR(V("g"), 5, 1e-3);
  double s2 = 0;
  for (int r = 0; r < 141; ++r) s2 += Sinus(0.005 * r) * Sinus(0.005 * r);
  EXPECT_NEAR(V("t"), std::sqrt(s2 / 141), 1e-12);
}

TEST_F(FonctionsGlb, PhaseBetweenTwoSines) {
  reglages().AngleEnDegre = true;
  const int n = 500;
  std::vector<double> x(n), y(n);
  for (int r = 0; r < n; ++r) {
    x[r] = 0.001 * r;
    y[r] = Cosinus(x[r]);
  }
  Donnees(x, y);
  const TcodeGrandeur kz = Ajoute("z");
  for (double retard : {30.0, -60.0}) {
    for (int r = 0; r < n; ++r)
      (*ctx().page(1).ValeurVar[kz])[r] = std::cos(2 * std::numbers::pi * 5 * x[r] - retard * std::numbers::pi / 180);
    ASSERT_TRUE(Compile({"p=PHASE(z,y)"}));
    // z lags y by retard: it crosses later, a positive fraction of the period.
    EXPECT_NEAR(V("p"), retard, 360.0 / 200) << retard;
  }
}

TEST_F(FonctionsGlb, ConstantSignalHasNoPeriod) {
  Donnees({0, 1, 2, 3, 4}, {2, 2, 2, 2, 2});
  ASSERT_TRUE(Compile({"f=FREQ(y)", "m=MOYP(y)", "p=POS(x,y-7)"}));
  EXPECT_TRUE(std::isnan(V("f")));
  EXPECT_DOUBLE_EQ(V("m"), 2);
  EXPECT_TRUE(std::isnan(V("p")));
}

TEST_F(FonctionsGlb, PositionModes) {
  // y - 2: 1, -1, 0.5, -0.5, 1.5, 3, 1
  Donnees({10, 11, 12, 13, 14, 15, 16}, {3, 1, 2.5, 1.5, 3.5, 5, 3});
  ASSERT_TRUE(Compile({"a=POS(x,y-2)", "u=POS(x,y-2,UP)", "d=POS(x,y=2,DOWN)", "n=POS(x,y,MINI)",
                       "m=POS(x,y,MAXI)"}));
  EXPECT_EQ(V("a"), 11);  // |f| equal: the later row
  EXPECT_EQ(V("u"), 12);
  EXPECT_EQ(V("d"), 11);
  EXPECT_EQ(V("n"), 11);
  EXPECT_EQ(V("m"), 15);
  // The mode written in the formula holds at every recomputation.
  Donnees({10, 11, 12, 13, 14, 15, 16}, {1, 3, 1.5, 2.5, 0.5, 5, 3});
  RecalculeTout();
  EXPECT_EQ(V("u"), 11);
  EXPECT_EQ(V("m"), 15);
}

TEST_F(FonctionsGlb, BoundedIntegralAgainstNumpyTrapezoids) {
  Donnees(Tableau(refX, std::size(refX)), Tableau(refY, std::size(refY)));
  for (const auto& r : refIntg) {
    auto texte = [](double v) { return std::to_string(v); };
    ASSERT_TRUE(Compile({"s=INTG(y,x," + texte(r[0]) + "," + texte(r[1]) + ")",
                         "t=INTG(y,x," + texte(r[1]) + "," + texte(r[0]) + ")"}));
    EXPECT_NEAR(V("s"), r[2], 1e-9 * std::fabs(r[2])) << r[0] << " " << r[1];
    EXPECT_NEAR(V("t"), -r[2], 1e-9 * std::fabs(r[2])) << r[0] << " " << r[1];
  }
}

// A running integral: the upper bound follows the row; the rest of the expression reads its own row.
TEST_F(FonctionsGlb, RowByRowIntegral) {
  Donnees(Tableau(refX, std::size(refX)), Tableau(refY, std::size(refY)));
    // (bounds alone make a per-page constant: 0*x keeps the column)
  ASSERT_TRUE(Compile({"c=INTG(y,x,0,x)+0*x", "k=INTG(y,x,0,1)*x"}));
  const double i01 = V("k", 1) / refX[1];
  for (size_t r = 0; r < std::size(refX); ++r) {
    EXPECT_NEAR(V("c", r), refCumul[r], 1e-9 * (1 + refCumul[r])) << r;
    EXPECT_NEAR(V("k", r), i01 * refX[r], 1e-12 * (1 + std::fabs(i01 * refX[r]))) << r;
  }
  // A missing integrand value spoils only the integrals that reach it.
  (*ctx().page(1).ValeurVar[1])[20] = Nan;
  RecalculeTout();
  EXPECT_NEAR(V("c", 19), refCumul[19], 1e-9 * refCumul[19]);
  EXPECT_TRUE(std::isnan(V("c", 21)));
}

TEST_F(FonctionsGlb, DummyVariableIntegral) {
  Donnees({0, 1}, {0, 0});
  ASSERT_TRUE(Compile({"q=INTGD(u,0,3,u*exp(-u))", "n=INTGD(u,0,1,-u^2)"}));
  EXPECT_NEAR(V("q"), refIntgd[0], 1e-3 * refIntgd[0]);
  // A negative estimate never meets the relative stop: 256 intervals.
  double t = 0;
  for (int k = 0; k < 256; ++k) {
    const double a = k / 256.0, b = (k + 1) / 256.0;
    t += -(a * a + b * b) / 2 / 256;
  }
  EXPECT_NEAR(V("n"), t, 1e-14);
}

TEST_F(FonctionsGlb, SolveWithBoundsAndRandomStarts) {
  services().aleatoire->Graine(7);
  Donnees({0, 1}, {0, 0});
  ASSERT_TRUE(Compile({"r=SOLVE(r^3-2*r-5,1,3)", "s=SOLVE(s^2-2)", "d=SOLVE(d^2+1,0,1)"}));
  EXPECT_NEAR(V("r"), refSolve[0], 1e-9);
  // No start: a random one; Newton stops once f² is within |x|·1e-8.
  EXPECT_NEAR(std::fabs(V("s")), std::sqrt(2.0), 1e-5);
  EXPECT_TRUE(std::isnan(V("d")));  // no real root: Newton does not converge
}

TEST_F(FonctionsGlb, RootOutsideTheBoundsIsMissing) {
  Donnees({0, 1}, {0, 0});
  // From 2.5, Newton goes to the root 4, outside [1, 4) once the bounds are 1 and 3.9.
  ASSERT_TRUE(Compile({"r=SOLVE(r^2-16,1,3.9)", "s=SOLVE(s^2-16,1,7)"}));
  EXPECT_TRUE(std::isnan(V("r")));
  EXPECT_NEAR(V("s"), 4, 1e-9);
}

TEST_F(FonctionsGlb, ProbabilityLawsAndKernelsAgainstScipy) {
  reglages().AngleEnDegre = false;
  Donnees({0, 1}, {0, 0});
  for (const RefLoi& l : refLois) {
    const std::string nom = l.nom;
    auto t = [](double v) { return std::to_string(v); };
    // The laws read the current value of a variable: one row per case, x taken as the law's variable.
    Donnees({l.x, l.x}, {0, 0});
    if (nom == "POISSON") { ASSERT_TRUE(Compile({"p=POISSON(x," + t(l.a) + ")"})); }
    if (nom == "GAUSS") { ASSERT_TRUE(Compile({"p=GAUSS(x," + t(l.a) + "," + t(l.b) + ")"})); }
    if (nom == "BINOM") { ASSERT_TRUE(Compile({"p=BINOM(x," + t(l.a) + "," + t(l.b) + ")"})); }
    EXPECT_NEAR(V("p", 1), l.v, 1e-11 * (1 + l.v)) << nom << " " << l.x << " " << l.a << " " << l.b;
  }
  for (const auto& b : refBessel) {
    ASSERT_TRUE(Compile({"jb=BESSEL(" + std::to_string(b[0]) + "," + std::to_string(b[1]) + ")"}));
    EXPECT_NEAR(V("jb"), b[2], 1e-9) << b[0] << " " << b[1];
  }
  for (const auto& c : refCnp) {
    ASSERT_TRUE(Compile({"c=CNP(" + std::to_string(c[0]) + "," + std::to_string(c[1]) + ")"}));
    EXPECT_DOUBLE_EQ(V("c"), c[2]);
  }
}

TEST_F(FonctionsGlb, DerivativeAtEachRow) {
  Fonction(30, 0, 0.1, [](double t) { return t * t; });
  // Alone, DIFF makes a derivative column; within an expression it is computed row by row.
  ASSERT_TRUE(Compile({"v=DIFF(y,x)+0*x", "a=DIFF2(y,x)+0*x"}));
  for (int r = 3; r < 27; ++r) {
    EXPECT_NEAR(V("v", r), 2 * 0.1 * r, 1e-9) << r;
    EXPECT_NEAR(V("a", r), 2, 1e-7) << r;
  }
}

TEST_F(FonctionsGlb, PageElementAndSpectrumBins) {
  Donnees({0, 1, 2}, {4, 5, 6});
  Tpage& p = ctx().page(1);
  p.FFTampl[1] = std::make_unique<TVecteur>(TVecteur{7, 8, 9, 10});
  AffecteVariableP(p, false);
  AffecteValeurFrequence(2);
  EXPECT_EQ(grandeur(1)->valeurCourante, 9);  // amplitude column
  EXPECT_EQ(grandeur(0)->valeurCourante, 2);  // no spectrum: the values
  EXPECT_EQ(ctx().grandeurs[cIndice]->valeurCourante, 2);
}

TEST_F(FonctionsGlb, AreaOfACycle) {
  Fonction(201, 0, 2 * std::numbers::pi / 200, [](double t) { return std::cos(t); });
  const TcodeGrandeur kz = Ajoute("z");
  Tpage& p = ctx().page(1);
  for (int r = 0; r < 201; ++r) {
    (*p.ValeurVar[0])[r] = std::cos(2 * std::numbers::pi * r / 200);
    (*p.ValeurVar[kz])[r] = std::sin(2 * std::numbers::pi * r / 200);
  }
  ASSERT_TRUE(Compile({"a=AIRE(z,x)"}));
  EXPECT_NEAR(std::fabs(V("a")), std::numbers::pi, 1e-3);
}

TEST_F(FonctionsGlb, PositionAmongPagesOfAConstant) {
  Ajoute("k", Constante);
  const TcodeGrandeur k = IndexNomGrandeur("k");
  const double valeurs[] = {3, 1, 2};
  for (int p = 1; p <= 3; ++p) {
    if (p > 1) { ASSERT_TRUE(AjoutePage()); }
    Donnees({0, 1}, {0, 1}, p);
    ctx().page(p).ValeurConst[k] = valeurs[p - 1];
  }
  ASSERT_TRUE(Compile({"m=POS(k,k,MINI)", "n=POS(k,k,MAXI)"}));
  EXPECT_EQ(V("m"), 1);
  EXPECT_EQ(V("n"), 3);
}

// After a sweep, an edit of one row and its recomputation read the new integrand, not the sums of the sweep.
TEST_F(FonctionsGlb, EditedRowIntegralIsNotStale) {
  Donnees({0, 1, 2, 3}, {1, 1, 1, 1});
  ASSERT_TRUE(Compile({"k=INTG(y,x,0,3)*x"}));
  EXPECT_DOUBLE_EQ(V("k", 3), 9);
  (*ctx().page(1).ValeurVar[1])[2] = 3;
  AffecteVariableP(ctx().page(1), false);
  CalculLigne(ctx().page(1), 3);
  EXPECT_DOUBLE_EQ(V("k", 3), 5 * 3);
}
}  // namespace

// Values far from zero: the spread comes from the differences, not from sums of squares that cancel.
TEST_F(FonctionsGlb, SpreadOfValuesWithAnOffsetAgainstNumpy) {
  for (const RefEcart& c : refEcarts) {
    std::vector<double> x(refEcartLignes), y(refEcartLignes);
    for (int r = 0; r < refEcartLignes; ++r) {
      x[r] = r;
      y[r] = r % 2 == 0 ? c.b + c.d : c.b - c.d;
    }
    Donnees(x, y);
    ASSERT_TRUE(Compile({"e=STDEV(y)"}));
    EXPECT_NEAR(V("e"), c.stdev, c.tol * c.stdev) << c.b << " " << c.d;
  }
}

// Between two abscissas (bounds on the first quantity) the mean and the spread are those of the rows inside;
// fewer than two rows give none.
TEST_F(FonctionsGlb, MeanAndSpreadBetweenBoundsAgainstNumpy) {
  Tgrandeur* y = grandeur(IndexNomGrandeur("y"));
  auto borne = [&](TCodeFonctionGlb code, double a, double b) {
    Pelement e = NouvelleFonctionGlb(code, NouvelleGrandeur(y), NouveauNombre(a), NouveauNombre(b), nullptr, nullptr);
    AffecteVariableP(ctx().page(1), false);
    AffecteValeurLigne(0);
    const double v = CalculExpression(e);
    LibereElement(e);
    return v;
  };
  Donnees(Tableau(refTrancheX, std::size(refTrancheX)), Tableau(refTrancheY, std::size(refTrancheY)));
  for (const RefTranche& c : refTranches) {
    EXPECT_NEAR(borne(MoyenneAll, c.a, c.b), c.moy, 1e-15 * c.moy) << c.a << " " << c.b;
    EXPECT_NEAR(borne(EcartType, c.a, c.b), c.stdev, 1e-12 * c.stdev) << c.a << " " << c.b;
  }
  Donnees({0, 1, 2, 3, 4, 5, 6, 7}, {9, 9, 1, 1, 1, 1, 9, 9});
  EXPECT_EQ(borne(MoyenneAll, 2, 5), 1);
  EXPECT_EQ(borne(EcartType, 2, 5), 0);
  EXPECT_TRUE(std::isnan(borne(MoyenneAll, 3, 3)));
  EXPECT_TRUE(std::isnan(borne(EcartType, 3, 3)));
  EXPECT_EQ(borne(Somme, 3, 3), 1);
}
