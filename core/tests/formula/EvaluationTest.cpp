/*
 * Builds small expression trees by hand, without parsing text, and checks the value
 * CalculExpression gives them on a ten-row page. The fixture resets the shared context, fills and
 * binds the page, then loads row 3, so x is 3, y is 30 and k is 5 until a test loads another row
 * or writes valeurCourante itself. Vaut evaluates and releases a tree in one go; tests that look
 * at a node after evaluation release it themselves. Angle mode, SI scaling and the treatment of
 * missing values are global settings that tests change in place.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <functional>

#include "base/Reglages.h"
#include "data/TableGrandeurs.h"
#include "formula/Evaluation.h"
#include "formula/EvaluationDirecte.h"
#include "data/Liaison.h"
#include "formula/MessagesFormule.h"

namespace {

Pelement N(double v) { return NouveauNombre(v); }
Pelement Op(char16_t c, Pelement g, Pelement d) { return NouvelOperateur(c, g, d); }
Pelement F(TCodeFonction code, Pelement u) { return NouvelleFonction(code, u); }

// One page of ten rows with variables x (0..9), y (10·x) and a constant k = 5.
class Evaluation : public ::testing::Test {
protected:
  void SetUp() override {
    ResetContexte();
    ASSERT_TRUE(AjoutePage());
    x = Ajoute("x", Variable);
    y = Ajoute("y", Variable);
    k = Ajoute("k", Constante);
    // Creation order fixes the slots: x and y take columns 0 and 1 of ValeurVar, and k, the third
    // quantity, takes entry 2 of ValeurConst.
    Tpage& p = ctx().page(1);
    ASSERT_TRUE(p.SetNmes(10));
    for (int i = 0; i < 10; ++i) {
      (*p.ValeurVar[0])[i] = i;
      (*p.ValeurVar[1])[i] = 10 * i;
    }
    p.ValeurConst[2] = 5;
    // Cells are filled and columns bound before the row load, which then copies row 3 into the
    // current values: x = 3, y = 30.
    AffecteVariableP(p, false);
    AffecteConstParam(p);
    AffecteValeurLigne(3);
  }
  Tgrandeur* Ajoute(const char* nom, TgenreGrandeur genre) {
    const TcodeGrandeur code = AjouteGrandeurExp(nom, genre);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_NE(code, grandeurInconnue);
    return grandeur(code);
  }
  // Evaluates and releases the tree.
  static double Vaut(Pelement e) {
    // The value is saved before the tree goes; the caller must not use e afterwards.
    double v = CalculExpression(e);
    LibereElement(e);
    return v;
  }
  Tgrandeur *x = nullptr, *y = nullptr, *k = nullptr;
};

void AttendEgal(double attendu, double obtenu, const std::string& cas) {
  // NaN compares unequal even to itself, so a missing result needs its own test. Other values,
  // infinities included, must match exactly, without tolerance.
  if (std::isnan(attendu)) EXPECT_TRUE(std::isnan(obtenu)) << cas << " gave " << obtenu;
  else EXPECT_EQ(attendu, obtenu) << cas;
}

TEST_F(Evaluation, OperatorsAndFunctionsAtTheBoundRow) {
  constexpr double inf = INFINITY, nan = NAN;
  // arbre is a factory, not a tree: each case is built just before Vaut consumes and releases it.
  struct Cas {
    const char* texte;
    std::function<Pelement()> arbre;
    double attendu;
  };
  // Each call makes a new node, so a tree that mentions x twice does not hold the same node twice
  // when it is released.
  auto X = [this] { return NouvelleGrandeur(x); };
  // Worked values: 2.5 rounds to 2 and 2 M 2 is 0; -7 is -2·3 - 1; 6 and 3 are 110 and 011 in
  // binary, giving 010, 111 and 101. In degrees 350 - 10 = 340 reduces to -20, and 170 + 20 = 190
  // to -170. An infinity is kept as the final result but becomes missing once it is an operand of
  // a sum. Conditions count 1 as true and -1 as false, which is why the nil branch under N(-1) is
  // not reached.
  const Cas cas[] = {
      {"x at row 3", X, 3},
      {"k bound from the page", [this] { return NouvelleGrandeur(k); }, 5},
      {"a=b is -1 when different", [&] { return Op(u'=', X(), N(2)); }, -1},
      {"a=b is 1 when equal", [&] { return Op(u'=', X(), N(3)); }, 1},
      {"2.5 M 2 rounds to even", [] { return Op(u'M', N(2.5), N(2)); }, 0},
      {"-7 M 3 keeps the sign of L", [] { return Op(u'M', N(-7), N(3)); }, -1},
      {"7 M 0 is missing", [] { return Op(u'+', N(1), Op(u'M', N(7), N(0))); }, nan},
      {"INT32_MIN M -1 is missing", [] { return Op(u'M', N(INT_MIN), N(-1)); }, nan},
      {"6 AND 3", [] { return Op(u'A', N(6), N(3)); }, 2},
      {"6 OR 3", [] { return Op(u'O', N(6), N(3)); }, 7},
      {"6 XOR 3", [] { return Op(u'X', N(6), N(3)); }, 5},
      {"1e300 AND 1 is missing", [] { return Op(u'A', N(1e300), N(1)); }, nan},
      {"NaN MOD 2 is missing", [] { return Op(u'M', N(nan), N(2)); }, nan},
      {"1/0 alone is +inf", [] { return Op(u'/', N(1), N(0)); }, inf},
      {"1/0 + 1 is missing", [] { return Op(u'+', Op(u'/', N(1), N(0)), N(1)); }, nan},
      {"(-8)^(1/3) is missing", [] { return Op(u'^', N(-8), N(1.0 / 3)); }, nan},
      {"(-8)^3", [] { return Op(u'^', N(-8), N(3)); }, -512},
      {"0^0", [] { return Op(u'^', N(0), N(0)); }, 1},
      {"0^-1 is +inf", [] { return Op(u'^', N(0), N(-1)); }, inf},
      {"x^2147483647 is +inf", [&] { return Op(u'^', X(), N(2147483647.0)); }, inf},
      {"1^-2147483648", [] { return Op(u'^', N(1), N(-2147483648.0)); }, 1},
      {"350 # 10 in degrees", [] { return Op(u'#', N(350), N(10)); }, -20},
      {"170 @ 20 in degrees", [] { return Op(u'@', N(170), N(20)); }, -170},
      {"1 & 0 is +90 degrees", [] { return Op(u'&', N(1), N(0)); }, 90},
      {"-1 & 0 is -90 degrees", [] { return Op(u'&', N(-1), N(0)); }, -90},
      {"comparisons give 1 or 0", [&] { return Op(u'+', Op(u'<', X(), N(4)), Op(u'\u2265', X(), N(4))); }, 1},
      {"IF(NaN>0,1,2) takes the true branch", [] { return NouveauIfThenElse(Op(u'>', N(nan), N(0)), N(1), N(2)); },
       1},
      {"IF(x>0,1/x,0) at x=0 gives 0",
       [] { return NouveauIfThenElse(Op(u'>', N(0), N(0)), Op(u'/', N(1), N(0)), N(0)); }, 0},
      {"a function of NaN is NaN", [] { return F(TCodeFonction::exponentielle, N(nan)); }, nan},
      {"SIN of 30 degrees", [] { return F(TCodeFonction::sinus, N(30)); }, std::sin(M_PI / 6)},
      {"a nil operand makes the whole tree missing",
       [] { return NouveauIfThenElse(N(1), Op(u'+', N(1), nullptr), N(2)); }, nan},
      {"the branch not taken is not evaluated", [] { return NouveauIfThenElse(N(-1), nullptr, N(2)); }, 2},
      {"j evaluates to 0", [] { return elementJ; }, 0},
  };
  for (const auto& c : cas) AttendEgal(c.attendu, Vaut(c.arbre()), c.texte);
}

TEST_F(Evaluation, AngleReductionInRadians) {
  reglages().AngleEnDegre = false;
  // 3π/2 is 0.75 of a turn, which rounds to 1, so 2π is taken off and -π/2 remains, up to
  // rounding.
  EXPECT_NEAR(ReduitAngle(3 * M_PI / 2), -M_PI / 2, 1e-15);
  EXPECT_EQ(ReduitAngle(M_PI), M_PI);  // ties to even: round(0.5) = 0
}

TEST_F(Evaluation, IntegralPowersReturnPromptly) {
  // An exponent of 2^31 - 1 needs about 31 squarings, but over two billion steps if multiplied one
  // by one; the one-second limit tells the two apart.
  const auto debut = std::chrono::steady_clock::now();
  x->valeurCourante = 1.5;
  double v = Vaut(Op(u'^', NouvelleGrandeur(x), N(2147483647.0)));
  EXPECT_TRUE(std::isinf(v));
  // The exponent is odd, so -1 keeps its sign; losing the lowest bit of the exponent would give 1.
  x->valeurCourante = -1;
  EXPECT_EQ(Vaut(Op(u'^', NouvelleGrandeur(x), N(2147483647.0))), -1);
  EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(1));
}

TEST_F(Evaluation, SubscriptsReadRowsAndPagesWithinBounds) {
  // A nil page means the current page. The last argument is the fixed row number, which serves
  // when no row tree is given; here one is given.
  auto indice = [this](Tgrandeur* g, double ligne, Pelement page = nullptr) {
    return Vaut(NouvelleGrandeurIndicee(g, N(ligne), page, 0));
  };
  EXPECT_EQ(indice(y, 4), 40);
  EXPECT_TRUE(std::isnan(indice(y, -1)));
  EXPECT_TRUE(std::isnan(indice(y, 10)));    // one past the last row
  EXPECT_TRUE(std::isnan(indice(y, 1e300))); // not an integer in range
  EXPECT_TRUE(std::isnan(indice(y, 2, N(2))));  // page beyond NbrePages
  EXPECT_TRUE(std::isnan(indice(y, 2, N(0))));
  EXPECT_TRUE(std::isnan(indice(k, 0, N(2))));
  EXPECT_EQ(indice(k, 99, N(1)), 5);  // the row is not used for a constant
  // With this setting a row outside the page reads as 0 instead of missing.
  reglages().NonDefNulle = true;
  EXPECT_EQ(indice(y, -1), 0);
  EXPECT_EQ(indice(y, 10), 0);
  // another page, read from its columns
  ASSERT_TRUE(NouvellePage());
  Tpage& p2 = ctx().page(2);
  ASSERT_TRUE(p2.SetNmes(3));
  (*p2.ValeurVar[1])[2] = -7;
  // Page 1 is made current so that page 2 is reached through the subscript alone. Row 2 of y is 20
  // on page 1 and -7 on page 2, so a read from the wrong page shows.
  ctx().pageCourante = 1;
  EXPECT_EQ(indice(y, 2, N(2)), -7);
  // a variable of the current page whose column is not bound
  y->valeur = nullptr;
  // Switched off so that the unbound column is expected as missing, not as zero.
  reglages().NonDefNulle = false;
  EXPECT_TRUE(std::isnan(indice(y, 2)));
  // the row tree's value stays in the node
  Pelement e = NouvelleGrandeurIndicee(x, Op(u'-', NouvelleGrandeur(x), N(1)), nullptr, 0);
  // At row 3 the subscript x - 1 is 2, and x holds its own row number, so the result and the row
  // kept in Numero are both 2.
  EXPECT_EQ(CalculExpression(e), 2);
  EXPECT_EQ(e->Numero, 2);
  LibereElement(e);
}

TEST_F(Evaluation, SiUnitsScaleExperimentalValues) {
  y->SetNomUnite("mm");
  AffecteValeurLigne(3);
  EXPECT_EQ(y->valeurCourante, 30);
  // The scale is applied when a row is loaded, so the setting shows in valeurCourante after the
  // next load: 30 mm becomes 0.03.
  reglages().UniteSI = true;
  AffecteValeurLigne(3);
  EXPECT_DOUBLE_EQ(y->valeurCourante, 0.03);
  // No row tree: fixed row 5 holds 50 mm, read as 0.05. The row index itself is not scaled.
  EXPECT_DOUBLE_EQ(Vaut(NouvelleGrandeurIndicee(y, nullptr, nullptr, 5)), 0.05);
  EXPECT_EQ(ctx().grandeurs[cIndice]->valeurCourante, 3);
}

// A partial load gives the quantities it lists what AffecteValeurLigne gives them (the SI scale, the uncertainty,
// the row index) and leaves the others.
TEST_F(Evaluation, PartialRowLoadGivesWhatTheFullOneGives) {
  y->SetNomUnite("mm");
  reglages().UniteSI = true;
  ctx().page(1).IncertVar[1] = std::make_unique<TVecteur>(10, 0.5);
  // Bound again so that y sees the uncertainty column just added.
  AffecteVariableP(ctx().page(1), false);
  Tgrandeur* i = ctx().grandeurs[cIndice];
  const TchargementLigne charge({k, i, y});  // k has no column: nothing to load
  AffecteValeurLigne(7);
  const double vy = y->valeurCourante, uy = y->IncertCourante;
  // Going back to row 3 makes the partial load do real work: y and the index must move to row 7,
  // while x, not listed, must stay at 3.
  AffecteValeurLigne(3);
  charge.Charge(7);
  EXPECT_EQ(y->valeurCourante, vy);
  EXPECT_EQ(y->IncertCourante, uy);
  EXPECT_DOUBLE_EQ(vy, 0.07);
  EXPECT_DOUBLE_EQ(uy, 0.0005);
  EXPECT_EQ(i->valeurCourante, 7);
  EXPECT_EQ(x->valeurCourante, 3);
  EXPECT_EQ(k->valeurCourante, 5);
  reglages().UniteSI = false;
}

TEST_F(Evaluation, CopiedPiecewiseChainEvaluatesAlike) {
  // PIECEWISE(x<2,-1,x<5,0,1)
  auto chaine = NouveauPieceWise(Op(u'<', NouvelleGrandeur(x), N(2)), N(-1),
                                 NouveauPieceWise(Op(u'<', NouvelleGrandeur(x), N(5)), elementZero,
                                                  NouveauPieceWise(nullptr, nullptr, elementUn)));
  // Both trees are evaluated on every row and released separately, so the copy must share no
  // releasable node with the original. Rows 0-1 give -1, rows 2-4 give 0 and rows 5-9 give 1; the
  // last link, with a nil test, is the else value.
  Pelement copie = CopieArbre(chaine);
  for (int i = 0; i < 10; ++i) {
    AffecteValeurLigne(i);
    const double v = CalculExpression(chaine);
    EXPECT_EQ(v, i < 2 ? -1 : i < 5 ? 0 : 1);
    EXPECT_EQ(CalculExpression(copie), v);
  }
  LibereElement(chaine);
  LibereElement(copie);
}

TEST_F(Evaluation, NilTreeIsReportedByCalculAvecMessage) {
  // CalculExpression throws on a nil tree; CalculAvecMessage turns that into NaN and leaves the
  // text in the context.
  EXPECT_THROW(CalculExpression(nullptr), EMathError);
  EXPECT_TRUE(std::isnan(CalculAvecMessage(nullptr)));
  EXPECT_EQ(ctx().MessageErreurCalcul, MsgFonctionNonInitialisee);
}

TEST_F(Evaluation, RecurrenceSeriesOfTheFittedModel) {
  Pelement e = NouvelleGrandeurEuler(y, Op(u'-', NouvelleGrandeur(x), N(1)));
  EXPECT_TRUE(std::isnan(CalculExpression(e)));  // no model computes y
  // indexMod keeps in the node the number of the model found, -1 for none; a new node is built
  // once a model exists.
  EXPECT_EQ(e->indexMod, -1);
  LibereElement(e);
  // The series is written by hand in place of a model calculation; addrY links it to y.
  auto& m = *ctx().fonctionTheorique[1];
  m.addrY = y;
  m.valeurYEuler = {1, 2, 4};
  ctx().NbreModele = 1;
  e = NouvelleGrandeurEuler(y, Op(u'-', NouvelleGrandeur(x), N(1)));
  EXPECT_EQ(CalculExpression(e), 4);  // x = 3: element 2
  EXPECT_EQ(e->indexMod, 1);
  // Element 8 is asked of a series of three, so the value is missing.
  x->valeurCourante = 9;
  EXPECT_TRUE(std::isnan(CalculExpression(e)));
  LibereElement(e);
  // Without a row tree the node gives y's current value, still 30 from row 3.
  e = NouvelleGrandeurEuler(y, nullptr);
  EXPECT_EQ(CalculExpression(e), 30);
  LibereElement(e);
}

}  // namespace
