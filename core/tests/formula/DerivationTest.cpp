/*
 * Checks symbolic differentiation and the propagation of uncertainties on formula trees. A formula
 * is compiled into doc.f.calcul or built node by node, then Derive or FormuleIncert makes a second
 * tree from it, which is compared as printed text or evaluated at chosen values. Those values, the
 * uncertainties and the angle unit are state shared with the evaluator, so they have to be set
 * before the evaluation that reads them. The document keeps its compiled tree, while the test owns
 * the derived one and usually hands it to Tenu for release.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "OutilsFormule.h"
#include "base/Reglages.h"
#include "formula/Derivation.h"
#include "formula/Incertitude.h"
#include "formula/MessagesFormule.h"

namespace {

// Frees the tree when the test leaves.
struct Tenu {
  Pelement e;
  explicit Tenu(Pelement p) : e(p) {}
  // Also runs on shared constants such as elementZero, which Derive can return directly, so
  // LibereElement has to leave those alive: other tests compare against the same address.
  ~Tenu() { LibereElement(e); }
};

class Derivation : public ::testing::Test {
protected:
  void SetUp() override {
    // The unit is global and a test may end with degrees still on, as
    // UncertaintyOnlyChangesWithDegreesForTrigonometry does, so every test starts by going back to
    // radians.
    reglages().AngleEnDegre = false;
    x = grandeur(IndexNom("x"));
    y = grandeur(IndexNom("y"));
    t = grandeur(IndexNom("t"));
    k = grandeur(IndexNom("k"));
  }
  // The derivative of a formula, printed.
  std::string Derivee(const std::string& formule, const Tgrandeur* v) {
    EXPECT_TRUE(doc.Compile(formule)) << formule << ": " << doc.Message();
    Tenu d(Derive(doc.f.calcul, v));
    // The text is built before d goes out of scope and frees the tree.
    return Imprime(d.e);
  }
  // The derivative of a formula, evaluated at the current values.
  double ValeurDerivee(const std::string& formule, const Tgrandeur* v) {
    EXPECT_TRUE(doc.Compile(formule)) << formule << ": " << doc.Message();
    Tenu d(Derive(doc.f.calcul, v));
    return CalculExpression(d.e);
  }
  // Gives the uncertainty formula as text. elementZero is recognised by its address, so "zero"
  // means that shared node itself; a tree that is merely worth 0, like the one for x-x, is printed
  // in full, and a formula without any quantity, like 3+4, gives "nil".
  std::string Incertitude(const std::string& formule) {
    EXPECT_TRUE(doc.Compile(formule)) << formule << ": " << doc.Message();
    Pelement u = nullptr;
    FormuleIncert(doc.f.calcul, u);
    Tenu tenu(u);
    if (u == elementZero) return "zero";
    return Imprime(u);
  }
  void Point(double vx, double vy, double vt, double vk) {
    x->valeurCourante = vx;
    y->valeurCourante = vy;
    t->valeurCourante = vt;
    k->valeurCourante = vk;
  }
  DocumentFormules doc;
  Tgrandeur *x = nullptr, *y = nullptr, *t = nullptr, *k = nullptr;
};

// The expected texts pin down which simplifications are made: factors of one and terms of zero
// vanish, and the exponent 3-1 folds to 2, but the 1-1 coming from x-x stays as it is. INT is
// derived as if it were its argument, giving 1, while FLOOR and SIGN give 0.
TEST_F(Derivation, TreesStaySmall) {
  struct Cas {
    const char* formule;
    const char* variable;
    const char* attendu;
  } const cas[] = {
      {"x^k", "k", "(LN(x)*(x^k))"},
      {"x^k", "x", "(k*(x^(k-1)))"},
      {"x*y", "x", "y"},
      {"x/y", "y", "(OPP(x)/SQR(y))"},
      {"TAN(x)", "x", "(1+SQR(TAN(x)))"},
      {"SQRT(x)", "x", "INV((2*SQRT(x)))"},
      {"EXP(2*x)", "x", "(2*EXP((2*x)))"},
      {"OPP(x)+y", "x", "OPP(1)"},
      {"x-x", "x", "(1-1)"},
      {"ABS(x)", "x", "SIGN(x)"},
      {"INT(x)", "x", "1"},
      {"FLOOR(x)", "x", "0"},
      {"SIGN(x)", "x", "0"},
      {"3*y", "x", "0"},
      {"IF(x>1,x^3,y)", "x", "IF((x>1),(3*(x^2)),0)"},
  };
  for (const auto& c : cas) EXPECT_EQ(Derivee(c.formule, grandeur(IndexNom(c.variable))), c.attendu) << c.formule;
}

TEST_F(Derivation, PowerKeepsItsUnitExponent) {
  // 3*x^2 as a tree (the compiler writes x^2 as SQR(x)): 2-1 folds, x^1 stays
  Tenu f(NouvelOperateur(u'*', NouveauNombre(3), NouvelOperateur(u'^', NouvelleGrandeur(x), NouveauNombre(2))));
  // Both trees are released on leaving, so the derivative must hold its own copies of whatever it
  // takes from f.
  Tenu d(Derive(f.e, x));
  EXPECT_EQ(Imprime(d.e), "(3*(2*(x^1)))");
}

TEST_F(Derivation, AnglesInDegreesCarryTheirFactorOnlyInTrigonometry) {
  Point(30, 0.5, 1, 2);
  const double r = std::numbers::pi / 180;
  reglages().AngleEnDegre = true;
  // In degrees SIN(x) is sin(x*r), so the chain rule brings one factor r = pi/180.
  EXPECT_NEAR(ValeurDerivee("SIN(x)", x), std::cos(30 * r) * r, 1e-15);
  // ATAN returns degrees, so the factor is inverted: at y = 0.5 the slope is 57.2958/1.25, about
  // 45.84 degrees per unit.
  EXPECT_NEAR(ValeurDerivee("ATAN(y)", y), 1 / r / (1 + 0.25), 1e-12);
  const double degre = ValeurDerivee("x*y+EXP(y)", y);
  reglages().AngleEnDegre = false;
  // Exact equality is meant: without trigonometry the derivative x+EXP(y) has to be the same
  // computation in both units.
  EXPECT_EQ(ValeurDerivee("x*y+EXP(y)", y), degre);
  EXPECT_NEAR(ValeurDerivee("SIN(y)", y), std::cos(0.5), 1e-15);
  EXPECT_NEAR(ValeurDerivee("ERF(y)", y), 2 / std::sqrt(std::numbers::pi) * std::exp(-0.25), 1e-15);
}

TEST_F(Derivation, GaussianAndPoissonGiveTheirOwnNodes) {
  ASSERT_TRUE(doc.Compile("GAUSS(x,k,y)"));
  // Deriving by the mean or by the width changes only the code of the node: the mean k, the width
  // y and the variable x keep their places in OperandGlb, OperandDebut and varx.
  for (auto [v, code] : {std::pair{k, dGaussMean}, std::pair{y, dGaussSigma}}) {
    Tenu d(Derive(doc.f.calcul, v));
    ASSERT_EQ(d.e->TypeElement, FonctionGlb);
    EXPECT_EQ(d.e->CodeFglb, code);
    EXPECT_EQ(Imprime(d.e->OperandGlb), "k");
    EXPECT_EQ(Imprime(d.e->OperandDebut), "y");
    EXPECT_EQ(d.e->varx, x);
  }
  // t does not occur in the formula, so the result is the shared zero node, not a new number worth
  // 0.
  Tenu autre(Derive(doc.f.calcul, t));
  EXPECT_EQ(autre.e, elementZero);
}

TEST_F(Derivation, PiecewiseKeepsAnEmptyLastLink) {
  // Arguments are test, value, rest of the chain: x*x when x>1, then a second link whose test is
  // the constant one, whose value is null and whose rest is x. The derivative must keep this
  // shape, with the null value still null and the final x turned into the shared one.
  Pelement pw = NouveauPieceWise(NouvelOperateur(u'>', NouvelleGrandeur(x), elementUn),
                                 NouvelOperateur(u'*', NouvelleGrandeur(x), NouvelleGrandeur(x)),
                                 NouveauPieceWise(elementUn, nullptr, NouvelleGrandeur(x)));
  Tenu f(pw), d(Derive(pw, x));
  ASSERT_EQ(d.e->TypeElement, PieceWise);
  EXPECT_EQ(Imprime(d.e->PWthen), "(x+x)");
  ASSERT_EQ(d.e->PWtestElse->TypeElement, PieceWise);
  EXPECT_EQ(d.e->PWtestElse->PWthen, nullptr);
  EXPECT_EQ(d.e->PWtestElse->PWtestElse, elementUn);
}

TEST_F(Derivation, PartialDerivativeListsWhatItReads) {
  ASSERT_TRUE(doc.Compile("x*y+t^2+k"));
  Pelement d = NouveauNombre(7);  // released by the call
  TsetGrandeur depend;
  // A stale entry: the call has to rebuild the set, not add to it. The derivative of x*y+t^2+k by
  // x is y, so y alone may remain.
  depend.set(99);
  DeriveePartielle(doc.f, x, d, depend);
  EXPECT_EQ(Imprime(d), "y");
  TsetGrandeur attendu;
  attendu.set(IndexNom("y"));
  EXPECT_EQ(depend, attendu);
  // A function without a tree has no derivative: d becomes null, which is why nothing is freed at
  // the end of this test, and the set is emptied.
  Tfonction vide;
  DeriveePartielle(vide, x, d, depend);  // releases the previous derivative
  EXPECT_EQ(d, nullptr);
  EXPECT_TRUE(depend.none());
}

TEST_F(Derivation, SensitivityAndImplicitEquations) {
  auto& c = ctx();
  // The quantities that stand for the sensitivity to parameter 2 and for its slope in the
  // generated equations.
  Tgrandeur* s1 = c.parametres[ParamDiff1 - ParamGlb][2].get();
  Tgrandeur* s2 = c.parametres[ParamDiff2 - ParamGlb][2].get();
  ASSERT_TRUE(s1 && s2);
  Pelement dfdy = NouvelleGrandeur(k), dfdyp = NouvelleGrandeur(t);
  Pelement eq = NouvelleGrandeur(x);
  // eq goes in as the derivative of f by the parameter and comes out as the whole equation s' =
  // dfdy*s + eq. The pointer is replaced by the call, so Tenu may take it only afterwards.
  GenereEquaSensibilite1(dfdy, eq, 2);
  Tenu e1(eq);
  ASSERT_EQ(eq->TypeElement, FonctionGlb);
  EXPECT_EQ(eq->CodeFglb, EquaDiff1);
  EXPECT_EQ(Imprime(eq->OperandGlb), "((k*" + s1->nom + ")+x)");
  Pelement eq2 = NouvelleGrandeur(x);
  GenereEquaSensibilite2(dfdy, dfdyp, eq2, 2);
  Tenu e2(eq2);
  EXPECT_EQ(eq2->CodeFglb, EquaDiff2);
  EXPECT_EQ(Imprime(eq2->OperandGlb), "(((k*" + s1->nom + ")+(t*" + s2->nom + "))+x)");
  Pelement imp = NouvelleGrandeur(x);
  // Implicit differentiation: the slope is minus the derivative given in imp divided by dfdy, here
  // -(x/k).
  GenereDeriveeImplicite(dfdy, imp);
  Tenu e3(imp);
  EXPECT_EQ(Imprime(imp), "OPP((x/k))");
  EXPECT_EQ(Imprime(dfdy), "k");  // copied, not consumed
  LibereElement(dfdy);
  LibereElement(dfdyp);
}

TEST_F(Derivation, UncertaintyFormulas) {
  // Terms are collected per quantity before being squared, so repeated quantities count as fully
  // correlated: x+2*x gives 3*u(x), where independent terms would give SQRT(5)*u(x).
  struct Cas {
    const char* formule;
    const char* attendu;
  } const cas[] = {
      {"x*y", "SQRT((SQR((u(x)*y))+SQR((u(y)*x))))"},
      {"x-x", "ABS((u(x)*0))"},  // one term; SQRT(SQR(a)) is ABS(a)
      {"x+2*x", "ABS((u(x)*3))"},
      {"x/3", "ABS((u(x)*(3/SQR(3))))"},
      {"OPP(x)", "ABS((u(x)*OPP(1)))"},
      {"INT(x)+y", "SQRT((SQR(u(x))+SQR(u(y))))"},
      {"3+4", "nil"},
      {"SIGN(x)", "zero"},
      {"FLOOR(x)*0", "zero"},
      {"IF(x>1,x,y)", "zero"},
      {"MOY(x)", "zero"},
  };
  for (const auto& c : cas) EXPECT_EQ(Incertitude(c.formule), c.attendu) << c.formule;
}

TEST_F(Derivation, ComparisonsWithoutRulePropagateNothing) {
  for (char16_t op : {u'\u2264', u'\u2265', u'M', u'&'}) {
    Tenu f(NouvelOperateur(op, NouvelleGrandeur(x), NouveauNombre(3)));
    // Starts null, so finding elementZero afterwards proves that the call wrote it.
    Pelement u = nullptr;
    FormuleIncert(f.e, u);
    EXPECT_EQ(u, elementZero);
  }
}

TEST_F(Derivation, NoiseAmplitudeIsItsOwnUncertainty) {
  ASSERT_TRUE(doc.Compile("x+NOISE(0.2)"));
  Pelement u = nullptr;
  FormuleIncert(doc.f.calcul, u);
  Tenu tenu(u);
  // The tree reads the uncertainty when it is evaluated, so it can be set after the tree is made:
  // SQRT(0.15^2+0.2^2) = 0.25.
  x->IncertCourante = 0.15;
  EXPECT_NEAR(CalculExpression(u), 0.25, 1e-15);
}

TEST_F(Derivation, UncertaintyOnlyChangesWithDegreesForTrigonometry) {
  Point(30, 0.5, 1, 2);
  for (Tgrandeur* g : {x, y, t, k}) g->IncertCourante = 0.1;
  // Compiles and derives again at each call, so the uncertainty tree is made under the unit in
  // force at that moment.
  auto valeur = [&](const char* formule) {
    EXPECT_TRUE(doc.Compile(formule));
    Pelement u = nullptr;
    FormuleIncert(doc.f.calcul, u);
    Tenu tenu(u);
    return CalculExpression(u);
  };
  // Both radian values must be taken before the unit is switched.
  const double radians = valeur("x*y^2/k"), sinusR = valeur("SIN(x)");
  reglages().AngleEnDegre = true;
  EXPECT_EQ(valeur("x*y^2/k"), radians);
  EXPECT_NEAR(valeur("SIN(x)"), 0.1 * std::cos(std::numbers::pi / 6) * std::numbers::pi / 180, 1e-16);
  EXPECT_NE(valeur("SIN(x)"), sinusR);
}

// Derivatives and propagated uncertainties of generated formulas against sympy.
TEST_F(Derivation, MatchesSympyOnGeneratedFormulas) {
  // One row holds the formula, the point, the four uncertainties, the derivatives by x, y and k,
  // and the propagated uncertainty. There is no derivative by t, though t still contributes to u.
  struct Ref {
    const char* formule;
    double x, y, t, k, ux, uy, ut, uk, dx, dy, dk, u;
  } const refs[] = {
#include "ref/derivees.inc"
  };
  // Relative tolerance plus a small absolute one, so that an expected 0 can still match; for 2 the
  // margin is about 2e-10. A NaN result fails the comparison.
  auto proche = [](double attendu, double obtenu) {
    return std::fabs(attendu - obtenu) <= 1e-10 * std::fabs(attendu) + 1e-13;
  };
  for (const auto& r : refs) {
    ASSERT_TRUE(doc.Compile(r.formule)) << r.formule << ": " << doc.Message();
    Point(r.x, r.y, r.t, r.k);
    x->IncertCourante = r.ux;
    y->IncertCourante = r.uy;
    t->IncertCourante = r.ut;
    k->IncertCourante = r.uk;
    // sympy's complex intermediates (COS of a root of a negative number) are undefined here
    if (std::isnan(CalculExpression(doc.f.calcul))) continue;
    const std::pair<Tgrandeur*, double> derivees[] = {{x, r.dx}, {y, r.dy}, {k, r.dk}};
    for (auto [v, attendu] : derivees) {
      Tenu d(Derive(doc.f.calcul, v));
      const double obtenu = CalculExpression(d.e);
      EXPECT_PRED2(proche, attendu, obtenu) << r.formule << " d/d" << v->nom << " rel " << (obtenu - attendu) / attendu << " " << Imprime(d.e);
    }
    Pelement u = nullptr;
    FormuleIncert(doc.f.calcul, u);
    Tenu tenu(u);
    EXPECT_PRED2(proche, r.u, CalculExpression(u)) << r.formule;
  }
}

TEST_F(Derivation, UncertaintyOfARow) {
  Tgrandeur* m = doc.Ajoute("m", Variable);
  auto formule = [](Tfonction& f, const char* texte) {
    f.expression = texte;
    f.depend.reset();
    for (int c = 0; c < NbGrandeurs(); ++c) f.depend.set(c);
    int pos = 0, lon = 0;
    return compileF(f, pos, lon, false, ParamNormal, 0);
  };
  struct Cas {
    const char* a;
    const char* b;
    double attendu;
  } const cas[] = {{"0.3", "0.4", 0.5}, {"", "0.4", 0.4}, {"0.3", "", 0.3}, {"", "", 7}};
  // The two parts combine in quadrature, 0.3 and 0.4 giving 0.5, and a blank part is left out.
  // With both blank the call leaves u alone, hence the 7 it started with.
  for (const auto& c : cas) {
    LibereElement(m->IncertCalcA->calcul);
    LibereElement(m->IncertCalcB->calcul);
    // Text and tree are both cleared, otherwise a blank case would still see the part compiled for
    // the case before it.
    m->IncertCalcA->expression.clear();
    m->IncertCalcB->expression.clear();
    if (*c.a) {
      ASSERT_TRUE(formule(*m->IncertCalcA, c.a));
    }
    if (*c.b) {
      ASSERT_TRUE(formule(*m->IncertCalcB, c.b));
    }
    double u = 7;
    CalculIncertitudeExp(*m, u);
    EXPECT_NEAR(u, c.attendu, 1e-15) << c.a << " " << c.b;
  }
  // a text whose tree is missing
  LibereElement(m->IncertCalcA->calcul);
  m->IncertCalcA->expression = "0.3";
  double u = 7;
  CalculIncertitudeExp(*m, u);
  EXPECT_TRUE(std::isnan(u));
  EXPECT_EQ(ctx().MessageErreurCalcul, MsgFonctionNonInitialisee);
  // a computed quantity
  Tgrandeur* p = doc.Ajoute("p", Variable, g_fonction);
  // p has neither a formula nor an uncertainty tree yet, so the result is missing.
  CalculIncertitudeFonct(*p, u);
  EXPECT_TRUE(std::isnan(u));
  ASSERT_TRUE(formule(*p->fonct, "x*y"));
  // The propagated formula is stored in IncertCalcA, where CalculIncertitudeFonct finds it. With x
  // = 2 and y = 3 the two terms are 0.1*3 = 0.3 and 0.2*2 = 0.4, hence 0.5.
  FormuleIncert(p->fonct->calcul, p->IncertCalcA->calcul);
  Point(2, 3, 0, 0);
  x->IncertCourante = 0.1;
  y->IncertCourante = 0.2;
  CalculIncertitudeFonct(*p, u);
  EXPECT_NEAR(u, std::hypot(0.3, 0.4), 1e-15);
}

}  // namespace
