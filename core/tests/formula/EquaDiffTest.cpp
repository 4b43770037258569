/*
 * Checks the integration of first and second order differential equations, their sensitivity to a
 * parameter, the curves simulated for drawing, and recurrences. A typical test fills a page with
 * Page, attaches a hand-built tree with Modele, puts the initial values in y0 and yp0, and lets
 * the integrator write ValeurTheorique[m] between the rows Debut[m] and Fin[m]. Everything goes
 * through the global context, which SetUp resets, so the interval and current values must be in
 * place before the integrator is called. Results are held against closed forms, the exact
 * polynomial of an RK4 step, finite differences and stored reference tables.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/Reglages.h"
#include "data/TableGrandeurs.h"
#include "formula/Derivation.h"
#include "formula/EquaDiff.h"
#include "formula/Evaluation.h"
#include "data/Liaison.h"
#include "formula/MessagesFormule.h"

namespace {

Pelement G(Tgrandeur* g) { return NouvelleGrandeur(g); }
Pelement Op(char16_t c, Pelement a, Pelement b) { return NouvelOperateur(c, a, b); }
Pelement Nb(double v) { return NouveauNombre(v); }

// One page: abscissa x (slot 0), y and its derivative yp, the initial values y0 and yp0, the model parameter w.
class EquaDiff : public ::testing::Test {
protected:
  void SetUp() override {
    ResetContexte();
    ASSERT_TRUE(AjoutePage());
    // The order of creation matters: the tests reach x as ValeurVar[0], y as ValeurVar[1] and yp
    // through ValeurLisse(2).
    x = Ajoute("x", Variable);
    y = Ajoute("y", Variable);
    yp = Ajoute("yp", Variable);
    z = Ajoute("z", Variable);
    y0 = Ajoute("y0", Constante);
    yp0 = Ajoute("yp0", Constante);
    auto& c = ctx();
    // Parameters count from 1, so w is the first one, and the count below declares it in use.
    w = c.parametres[ParamNormal - ParamGlb][1].get();
    w->nom = "w";
    c.NbreParamNormal() = 1;
  }
  void TearDown() override {
    // The equations built by Sensibilite belong to the fixture. It fills only model 1, and entries
    // left unused are null from the initialisation of sens.
    for (auto& e : sens[1].equation) LibereElement(e);
  }
  Tgrandeur* Ajoute(const char* nom, TgenreGrandeur genre) {
    const TcodeGrandeur code = AjouteGrandeurExp(nom, genre);
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function returning
    // void.
    EXPECT_NE(code, grandeurInconnue);
    return grandeur(code);
  }
  // n rows, x = pas·r.
  Tpage& Page(int n, double pas) {
    Tpage& p = ctx().page(1);
    EXPECT_TRUE(p.SetNmes(n));
    for (int r = 0; r < n; ++r) (*p.ValeurVar[0])[r] = pas * r;
    AffecteVariableP(p, false);
    return p;
  }
  // Model m: y' = f (ordre 1) or y'' = f (ordre 2) reading what f reads.
  Tmodele& Modele(int m, Pelement f, int ordre, Tgrandeur* sortie = nullptr) {
    Tmodele& mod = *ctx().fonctionTheorique[m];
    // Empties the slot first, so that a test can call Modele again for the same number and replace
    // its equation.
    mod.Vide();
    mod.addrY = sortie ? sortie : y;
    mod.addrYp = ordre == 2 ? yp : nullptr;
    // Collects what f reads, while f is still a separate tree; it then becomes the operand of the
    // node built below and is owned by the model.
    DependancesArbre(f, mod.depend);
    mod.calcul = NouvelleFonctionGlb(ordre == 1 ? EquaDiff1 : EquaDiff2, f, nullptr, nullptr, y0,
                                     ordre == 2 ? yp0 : nullptr);
    mod.genreC = ordre == 1 ? g_diff1 : g_diff2;
    // Keeps the highest model number, so redefining model 1 after model 2 would not drop model 2.
    ctx().NbreModele = std::max(ctx().NbreModele, m);
    return mod;
  }
  // The sensitivity equation of w for model 1, from the model's own derivatives.
  void Sensibilite(Tmodele& mod, int ordre, TVecteur& colonne, double s0 = 0) {
    // For y' = f(y, w) the sensitivity s = dy/dw obeys s' = (df/dy)*s + df/dw; with f = -w*y this
    // is s' = -w*s - y. dfdw goes in as the last term and comes out as the whole equation, while
    // dfdy and dfdyp are copied and so freed here.
    Pelement f = mod.calcul->OperandGlb;
    Pelement dfdy = Derive(f, y), dfdw = Derive(f, w);
    if (ordre == 1) {
      GenereEquaSensibilite1(dfdy, dfdw, 1);
    } else {
      Pelement dfdyp = Derive(f, yp);
      GenereEquaSensibilite2(dfdy, dfdyp, dfdw, 1);
      LibereElement(dfdyp);
    }
    LibereElement(dfdy);
    // Start value of the sensitivity: 0 by default, since the initial y does not depend on w.
    dfdw->valeurGlb = s0;
    sens[1].equation[1] = dfdw;
    // Only the address is kept, so the caller's vector has to outlive the integration.
    sens[1].colonne[1] = &colonne;
  }
  Tgrandeur *x = nullptr, *y = nullptr, *yp = nullptr, *z = nullptr, *y0 = nullptr, *yp0 = nullptr, *w = nullptr;
  TsensibilitesModeles sens{};
};

TEST_F(EquaDiff, FirstOrderFromItsFirstRowWithSensitivity) {
  Tpage& p = Page(30, 0.1);
  p.Debut[1] = 10;
  p.Fin[1] = 20;
  // -7 marks rows that the integrator must not touch.
  p.ValeurTheorique[1].assign(30, -7);
  y0->valeurCourante = 2;
  w->valeurCourante = 0.8;
  Tmodele& mod = Modele(1, Op(u'*', FonctionSimplifiee(TCodeFonction::oppose, G(w)), G(y)), 1);
  TVecteur s(30, -7);
  Sensibilite(mod, 1, s);
  IntegreEquaDiff1Sens(sens, 1, 1);
  const TVecteur& T = p.ValeurTheorique[1];
  for (int r = 0; r < 30; ++r) {
    if (r < 10 || r > 20) {
      EXPECT_EQ(T[r], -7) << r;
      continue;
    }
    // RK4 multiplies y by R(z) = 1 + z + z²/2 + z³/6 + z⁴/24 per step, z = -k·h; dy/dk follows exactly
    const int n = r - 10;
    const double h = 0.1, z = -0.8 * h;
    const double R = 1 + z + z * z / 2 + z * z * z / 6 + z * z * z * z / 24;
    const double dR = 1 + z + z * z / 2 + z * z * z / 6;
    EXPECT_NEAR(T[r], 2 * std::pow(R, n), 1e-14) << r;
    // Derivative of 2*R^n by w, where dz/dw = -h. One row after the start z = -0.08 and R =
    // 0.923116, so y is 1.846233 and s is about -0.184623.
    EXPECT_NEAR(s[r], n == 0 ? 0 : 2 * n * std::pow(R, n - 1) * dR * -h, 1e-14) << r;
    // The looser bound is the error of the method itself against the true exponential.
    EXPECT_NEAR(T[r], 2 * std::exp(-0.8 * 0.1 * n), 1e-6) << r;
  }
  EXPECT_EQ(mod.indexY, 1);
}

TEST_F(EquaDiff, SubStepsFollowTheCapacity) {
  struct Cas {
    int debut, fin, capacite, sub;
  } const cas[] = {{0, 100, 2048, 10}, {0, 500, 2048, 4}, {0, 2999, 4096, 1}, {5, 5, 2048, 1}};
  for (const auto& c : cas) {
    int sub = 0, total = -1;
    SousPas(c.debut, c.fin, c.capacite, sub, total);
    EXPECT_EQ(sub, c.sub) << c.fin;
    EXPECT_EQ(total, (c.fin - c.debut) * c.sub);
    EXPECT_LE(total, c.capacite);
  }
}

TEST_F(EquaDiff, InfiniteSlopeGivesNoError) {
  Tpage& p = Page(25, 1);
  p.Debut[1] = 10;
  p.Fin[1] = 20;
  y0->valeurCourante = 0;
  // The slope 1/(x-15) is infinite at row 15. The step from 14 to 15 evaluates it at its end, so
  // row 14 is still finite, and an infinite y cannot become finite again by adding further
  // increments.
  Modele(1, Op(u'/', Nb(1), Op(u'-', G(x), Nb(15))), 1);
  EXPECT_NO_THROW(IntegreEquaDiff1(1, 1));
  const TVecteur& T = p.ValeurTheorique[1];
  EXPECT_TRUE(std::isfinite(T[14]));
  for (int r = 15; r <= 20; ++r) EXPECT_FALSE(std::isfinite(T[r])) << r;
}

TEST_F(EquaDiff, MissingTreeMakesTheRestMissingAndTellsWhy) {
  Tpage& p = Page(25, 1);
  p.Debut[1] = 10;
  p.Fin[1] = 20;
  p.ValeurTheorique[1].assign(25, -7);
  Tmodele& mod = Modele(1, Nb(1), 1);
  // Removes the equation but keeps its differential node, so the error arises inside the
  // integration.
  LibereElement(mod.calcul->OperandGlb);
  try {
    IntegreEquaDiff1(1, 1);
    ADD_FAILURE() << "no error";
  } catch (const EMathError& e) {
    EXPECT_STREQ(e.what(), MsgFonctionNonInitialisee);
  }
  const TVecteur& T = p.ValeurTheorique[1];
  EXPECT_EQ(T[9], -7);
  // The start row is made missing too, although its value would be known from y0.
  for (int r = 10; r <= 20; ++r) EXPECT_TRUE(std::isnan(T[r])) << r;
}

TEST_F(EquaDiff, EmptyIntervalsAndBadRangesAreRefused) {
  Tpage& p = Page(25, 1);
  p.Debut[1] = 12;
  p.Fin[1] = 12;
  p.ValeurTheorique[1].assign(25, -7);
  // The interval is a single row: there is nothing to integrate, so even the start value is not
  // written.
  Modele(1, Nb(1), 2);
  EXPECT_NO_THROW(IntegreEquaDiff2(1, 1));
  EXPECT_EQ(p.ValeurTheorique[1][12], -7);
  p.Fin[1] = 400;  // beyond the rows: bounded by them
  Modele(2, Nb(1), 1, z);
  p.Fin[2] = 5000;
  const size_t taille = p.ValeurTheorique[2].size();
  y0->valeurCourante = 2;
  // The arguments are the first and last model, integrated together over the interval of the
  // first. Model 1 was built as second order, but this call takes its operand as y', which gives
  // 2, 3, ... 14 on rows 12 to 24.
  EXPECT_NO_THROW(IntegreEquaDiff1(1, 2));
  // A Fin of 5000 must not enlarge the column.
  EXPECT_EQ(p.ValeurTheorique[2].size(), taille);
  // y' = 1 from y(12) = 2 over rows 12..24 of model 1's interval, the rows before it untouched, nothing beyond
  const TVecteur& T = p.ValeurTheorique[1];
  // Fatal, because T[25] is read below.
  ASSERT_GT(T.size(), 25u);
  for (int r = 0; r < 12; ++r) EXPECT_EQ(T[r], -7) << r;
  for (int r = 12; r < 25; ++r) EXPECT_NEAR(T[r], 2 + (r - 12), 1e-12) << r;
  EXPECT_TRUE(std::isnan(T[25]));
  TVecteur X;
  std::array<TVecteur, 5> Y;
  // The last two arguments are xmax, then xmin. A refused call must leave X and Y empty, as
  // checked at the end.
  EXPECT_FALSE(SimuleEquaDiff1(p, 12, X, 1, 1, Y, 5, 0));  // start above xmax
  EXPECT_FALSE(SimuleEquaDiff1(p, 12, X, 1, 1, Y, 12, 12));  // dx = 0
  EXPECT_FALSE(SimuleEquaDiff1(p, 40, X, 1, 1, Y, 30, 0));  // no such row
  EXPECT_TRUE(X.empty());
  EXPECT_TRUE(Y[1].empty());
}

TEST_F(EquaDiff, SecondOrderMatchesScipy) {
  struct Ref {
    double x, pendule, pendulePente, vdp, vdpPente;
  } const refs[] = {
#include "ref/equadiff.inc"
  };
  const int n = std::size(refs);
  Tpage& p = Page(n, 0.1);
  p.Debut[1] = 0;
  p.Fin[1] = n - 1;
  // Connects the quantity to the column from which the slopes are read back below.
  ctx().grandeurs[2]->valeur = p.ValeurLisse(2);
  // pendulum y'' = -4 sin(y); van der Pol y'' = (1 - y^2) y' - y
  y0->valeurCourante = 1;
  yp0->valeurCourante = 0;
  Modele(1, Op(u'*', Nb(-4), NouvelleFonction(TCodeFonction::sinus, G(y))), 2);
  // The reference pendulum takes y in radians.
  reglages().AngleEnDegre = false;
  IntegreEquaDiff2(1, 1);
  for (int r = 0; r < n; ++r) {
    EXPECT_NEAR(p.ValeurTheorique[1][r], refs[r].pendule, 1e-7) << r;
    EXPECT_NEAR((*p.ValeurLisse(2))[r], refs[r].pendulePente, 1e-7) << r;
  }
  y0->valeurCourante = 2;
  // Replaces the pendulum in slot 1. At the start, y = 2 and y' = 0 give y'' = -2.
  Modele(1, Op(u'-', Op(u'*', Op(u'-', Nb(1), NouvelleFonction(TCodeFonction::Carre, G(y))), G(yp)), G(y)), 2);
  IntegreEquaDiff2(1, 1);
  for (int r = 0; r < n; ++r) EXPECT_NEAR(p.ValeurTheorique[1][r], refs[r].vdp, 1e-6) << r;
}

TEST_F(EquaDiff, NonlinearSensitivityMatchesFiniteDifferences) {
  Tpage& p = Page(101, 0.1);
  p.Debut[1] = 0;
  p.Fin[1] = 100;
  reglages().AngleEnDegre = false;
  y0->valeurCourante = 1;
  yp0->valeurCourante = 0;
  // y'' = -w sin(y)
  Tmodele& mod = Modele(1, Op(u'*', FonctionSimplifiee(TCodeFonction::oppose, G(w)),
                              NouvelleFonction(TCodeFonction::sinus, G(y))), 2);
  TVecteur s(101), sp(101);
  Sensibilite(mod, 2, s);
  // A second order sensitivity also carries its own slope, which goes to this column.
  sens[1].colonneDer[1] = &sp;
  const double w0 = 4, h = 1e-5;
  // Returns a copy of the column, since the next run overwrites it.
  auto solution = [&](double v) {
    w->valeurCourante = v;
    IntegreEquaDiff2(1, 1);
    return p.ValeurTheorique[1];
  };
  const TVecteur plus = solution(w0 + h), moins = solution(w0 - h);
  // Back to the central value: the sensitivity has to be taken at w = 4, between the two shifted
  // runs.
  w->valeurCourante = w0;
  IntegreEquaDiff2Sens(sens, 1, 1);
  for (int r = 1; r <= 100; ++r) {
    // Central difference, whose error falls with the square of h.
    const double fd = (plus[r] - moins[r]) / (2 * h);
    EXPECT_NEAR(s[r], fd, 1e-6 * std::max(1.0, std::fabs(fd))) << r;
  }
}

TEST_F(EquaDiff, DrawingRangeBelowTheStartIntegratesBackwards) {
  Tpage& p = Page(20, 1);
  p.Debut[1] = 5;
  p.Fin[1] = 15;
  // The capacity sets the number of drawing steps: 256 steps, hence 257 points.
  p.NmesMax = 256;
  y0->valeurCourante = 3;
  w->valeurCourante = 0.5;
  Modele(1, Op(u'*', FonctionSimplifiee(TCodeFonction::oppose, G(w)), G(y)), 1);
  AffecteValeurLigne(5);
  TVecteur X;
  std::array<TVecteur, 5> Y;
  ASSERT_TRUE(SimuleEquaDiff1(p, 5, X, 1, 1, Y, 13, -3));
  ASSERT_EQ(X.size(), 257u);
  ASSERT_EQ(Y[1].size(), 257u);
  // dx = 16/256, start x0 = 5 at index 128
  EXPECT_DOUBLE_EQ(X[128], 5);
  EXPECT_DOUBLE_EQ(X[0], -3);
  // Indices below 128 lie before the start and come from integrating backwards, where the solution
  // grows to 3*exp(4), about 163.8, at x = -3; hence the relative tolerance.
  for (int j : {0, 64, 128, 200, 255}) {
    const double exact = 3 * std::exp(-0.5 * (X[j] - 5));
    EXPECT_NEAR(Y[1][j], exact, 1e-7 * exact) << j;  // RK4 error of 128 steps of 1/16
  }
}

TEST_F(EquaDiff, DrawingOnFewerStepsKeepsThePrecision) {
  // a page of capacity 8192 drawn on 64 steps: each made of 8 smaller ones
  Tpage& p = Page(20, 1);
  p.Debut[1] = 0;
  p.NmesMax = 8192;
  y0->valeurCourante = 1;
  w->valeurCourante = 0.5;
  Modele(1, Op(u'*', FonctionSimplifiee(TCodeFonction::oppose, G(w)), G(y)), 1);
  AffecteValeurLigne(0);
  TVecteur X, Xp;
  std::array<TVecteur, 5> Y, Yp;
  ASSERT_TRUE(SimuleEquaDiff1(p, 0, X, 1, 1, Y, 16, 0, 64));
  ASSERT_EQ(X.size(), 65u);
  // With the capacity equal to the number of steps there are no smaller ones, which gives the
  // plain RK4 curve for comparison.
  p.NmesMax = 64;
  ASSERT_TRUE(SimuleEquaDiff1(p, 0, Xp, 1, 1, Yp, 16, 0));
  double erreur = 0, erreurSimple = 0;
  for (int j = 0; j < 64; ++j) {
    EXPECT_DOUBLE_EQ(X[j], 0.25 * j);
    const double exact = std::exp(-0.5 * X[j]);
    erreur = std::max(erreur, std::fabs(Y[1][j] - exact));
    erreurSimple = std::max(erreurSimple, std::fabs(Yp[1][j] - exact));
  }
  EXPECT_LT(erreur, 1e-9);
  // The RK4 error falls with the fourth power of the step, so 8 times smaller steps gain about
  // 4096; 1000 leaves room for rounding.
  EXPECT_LT(erreur, erreurSimple / 1000);  // 8^4 times smaller, within rounding
  // more steps than the capacity: the capacity
  ASSERT_TRUE(SimuleEquaDiff1(p, 0, X, 1, 1, Y, 16, 0, 100000));
  EXPECT_EQ(X.size(), 65u);
}

TEST_F(EquaDiff, RecurrencesInterpolatedAtTheSamples) {
  Tpage& p = Page(6, 0.25);  // samples 0, 0.25, ... 1.25
  (*p.ValeurVar[1])[0] = 1;  // y starts at 1
  w->valeurCourante = 2;
  auto& c = ctx();
  // model 1 drives the abscissa: x[i] = x[i-1] + 0.5; model 2: y[i] = y[i-1]*w
  Tmodele& m1 = *c.fonctionTheorique[1];
  m1.Vide();
  m1.addrY = x;
  m1.calcul = Op(u'+', G(x), Nb(0.5));
  Tmodele& m2 = *c.fonctionTheorique[2];
  m2.Vide();
  m2.addrY = y;
  m2.calcul = Op(u'*', G(y), G(w));
  c.NbreModele = 2;
  p.ValeurParam[0][1] = 2;
  // Four steps after the start give series of five points.
  CalculModeleEuler(4);
  EXPECT_EQ(m1.valeurYEuler, (TVecteur{0, 0.5, 1, 1.5, 2}));
  EXPECT_EQ(m2.valeurYEuler, (TVecteur{1, 2, 4, 8, 16}));
  const TVecteur& T1 = p.ValeurTheorique[1];
  const TVecteur& T2 = p.ValeurTheorique[2];
  // Linear interpolation of y against the series of x: the sample 0.75 lies halfway between 0.5
  // and 1, where y is 2 and 4, hence 3; 1.25 lies between 4 and 8, hence 6.
  const double attendu[] = {1, 1.5, 2, 3, 4, 6};
  for (int l = 0; l < 6; ++l) {
    EXPECT_DOUBLE_EQ(T1[l], 0.25 * l);
    EXPECT_DOUBLE_EQ(T2[l], attendu[l]) << l;
  }
  // a series that does not start below the second sample: defined values, no index -1
  (*p.ValeurVar[0])[0] = 5;
  (*p.ValeurVar[0])[1] = -1;
  EXPECT_NO_THROW(CalculModeleEuler(4));
  EXPECT_DOUBLE_EQ(T2[1], 1);
  // y[i] = y[i-1]*w read through the series, with a model number left from an older model set
  Pelement serie = NouvelleGrandeurEuler(y, Op(u'-', G(c.grandeurs[cIndice]), Nb(1)));
  // Only two models exist, so the stale number 3 must be replaced by the model that computes y;
  // the series must then come out as before.
  serie->indexMod = 3;
  LibereElement(m2.calcul);
  m2.calcul = Op(u'*', serie, G(w));
  CalculModeleEuler(4);
  EXPECT_EQ(m2.valeurYEuler, (TVecteur{1, 2, 4, 8, 16}));
  // a model without tree
  LibereElement(m2.calcul);
  EXPECT_THROW(CalculModeleEuler(4), EMathError);
}

}  // namespace
