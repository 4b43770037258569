/*
 * Builds small expression trees around one variable and checks how the constructors reduce them.
 * The fixture resets the context and registers x before a test runs, so variable nodes have a
 * quantity to point at. Results are judged by node identity as well as by value: constants such as
 * 0 and 1 come back as shared nodes, while ordinary trees are handed to LibereElement by the test.
 * The last group checks the power function on plain numbers and needs no fixture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "OutilsDocument.h"
#include "data/TableGrandeurs.h"
#include "data/Element.h"

namespace {

class Elements : public ::testing::Test {
protected:
  void SetUp() override {
    ResetContexte();
    x = grandeur(AjouteEssai("x", Variable));
  }
  Tgrandeur* x = nullptr;
};

constexpr TCodeFonction cRacine = TCodeFonction::racine, cCarre = TCodeFonction::Carre,
                        cAbsolue = TCodeFonction::absolue, cOppose = TCodeFonction::oppose;

TEST_F(Elements, NumbersZeroOneTwoAreTheSharedNodes) {
  EXPECT_EQ(NouveauNombre(0), elementZero);
  EXPECT_EQ(NouveauNombre(1), elementUn);
  EXPECT_EQ(NouveauNombre(2), elementDeux);
  // NaN compares unequal to every number, so it can match none of the shared constants and gets a
  // node of its own, which the test has to release.
  Pelement nan = NouveauNombre(NAN);
  EXPECT_FALSE(EstElementPartage(nan));
  LibereElement(nan);
  EXPECT_EQ(nan, nullptr);
  // LibereElement clears the pointer it is given, so the call gets a local copy and elementZero
  // can still be read afterwards.
  Pelement z = elementZero;
  LibereElement(z);
  EXPECT_EQ(elementZero->Valeur, 0);  // never released
}

TEST_F(Elements, OnlyTheRightOperandIsFolded) {
  // x^(1/2) becomes SQRT(x)
  Pelement e = NouvelOperateur(u'^', NouvelleGrandeur(x), NouvelOperateur(u'/', NouveauNombre(1), NouveauNombre(2)));
  ASSERT_EQ(e->TypeElement, Fonction);
  EXPECT_EQ(e->CodeF, cRacine);
  LibereElement(e);
  // x^(1/3) keeps the power
  e = NouvelOperateur(u'^', NouvelleGrandeur(x), NouvelOperateur(u'/', NouveauNombre(1), NouveauNombre(3)));
  ASSERT_EQ(e->TypeElement, Operateur);
  EXPECT_DOUBLE_EQ(e->OperD->Valeur, 1.0 / 3);
  LibereElement(e);
  // x*(2*3) folds, (2*3)*x does not
  e = NouvelOperateur(u'*', NouvelleGrandeur(x), NouvelOperateur(u'*', NouveauNombre(2), NouveauNombre(3)));
  EXPECT_EQ(e->OperD->Valeur, 6);
  LibereElement(e);
  e = NouvelOperateur(u'*', NouvelOperateur(u'*', NouveauNombre(2), NouveauNombre(3)), NouvelleGrandeur(x));
  EXPECT_EQ(e->OperG->TypeElement, Operateur);
  LibereElement(e);
  // 1/0 folds to +inf
  e = NouvelOperateur(u'+', NouvelleGrandeur(x), NouvelOperateur(u'/', NouveauNombre(1), NouveauNombre(0)));
  EXPECT_TRUE(std::isinf(e->OperD->Valeur));
  LibereElement(e);
}

TEST_F(Elements, NeutralAndAbsorbingElements) {
  Pelement e = OperateurSimplifie(u'*', elementZero, NouvelleGrandeur(x));
  // The result is the shared zero, so there is nothing to release before e is reused.
  EXPECT_EQ(e, elementZero);
  e = OperateurSimplifie(u'-', elementZero, NouvelleGrandeur(x));
  ASSERT_EQ(e->TypeElement, Fonction);
  EXPECT_EQ(e->CodeF, cOppose);
  LibereElement(e);
  struct Cas { char16_t op; bool gauche; Pelement partage; bool rendAutre; };
  // G op 1 / 1 op G: which operand survives
  Pelement g = NouvelleGrandeur(x);
  // These five calls hand back g itself, so one node serves them in turn and is released once at
  // the end.
  EXPECT_EQ(OperateurSimplifie(u'*', elementUn, g), g);
  EXPECT_EQ(OperateurSimplifie(u'/', g, elementUn), g);
  EXPECT_EQ(OperateurSimplifie(u'^', g, elementUn), g);
  EXPECT_EQ(OperateurSimplifie(u'+', elementZero, g), g);
  EXPECT_EQ(OperateurSimplifie(u'@', g, elementZero), g);
  // The variable does not survive in these two results, so they take fresh nodes instead of g,
  // which is still needed for the release below.
  EXPECT_EQ(OperateurSimplifie(u'^', NouvelleGrandeur(x), elementZero), elementUn);
  EXPECT_EQ(OperateurSimplifie(u'^', elementUn, NouvelleGrandeur(x)), elementUn);
  LibereElement(g);
}

TEST_F(Elements, FunctionRules) {
  Pelement sqr = NouvelleFonction(cCarre, NouvelleGrandeur(x));
  Pelement r = FonctionSimplifiee(cRacine, sqr);
  EXPECT_EQ(r, sqr);  // the same node, now ABS
  EXPECT_EQ(r->CodeF, cAbsolue);
  LibereElement(r);
  Pelement v = NouvelleGrandeur(x);
  // The square cancels the root and the inner node comes back, so v stays valid and is what must
  // be released.
  EXPECT_EQ(FonctionSimplifiee(cCarre, NouvelleFonction(cRacine, v)), v);
  LibereElement(v);
  EXPECT_EQ(FonctionSimplifiee(TCodeFonction::cosinus, elementZero), elementUn);  // COS(0)
  EXPECT_EQ(FonctionSimplifiee(TCodeFonction::inverse, elementUn), elementUn);     // INV(1)
}

TEST_F(Elements, CopiesAreDeepAndKeepSharedNodes) {
  // Two chained pieces: x < 3 gives 5, otherwise a second piece with null test and null value
  // leads to a global function. The copy must therefore cope with null children.
  Pelement chaine = NouveauPieceWise(
      NouvelOperateur(u'<', NouvelleGrandeur(x), NouveauNombre(3)), NouveauNombre(5),
      NouveauPieceWise(nullptr, nullptr, NouvelleFonctionGlb(MoyenneAll, NouvelleGrandeur(x), nullptr, nullptr, x,
                                                             nullptr)));
  Pelement copie = CopieArbre(chaine);
  ASSERT_NE(copie, chaine);
  EXPECT_NE(copie->PWtest, chaine->PWtest);
  EXPECT_EQ(copie->PWtest->OperD->Valeur, 3);
  EXPECT_EQ(copie->PWtestElse->PWtest, nullptr);
  EXPECT_EQ(copie->PWtestElse->PWtestElse->CodeFglb, MoyenneAll);
  // The quantity is referenced, not duplicated: both trees point at the same x.
  EXPECT_EQ(copie->PWtestElse->PWtestElse->varx, x);
  EXPECT_EQ(CopieArbre(elementPi), elementPi);
  EXPECT_EQ(CopieArbre(elementJ), elementJ);
  LibereElement(chaine);
  LibereElement(copie);
}

TEST(Puissance, IntegralPowersMultiplyOthersUseLogarithms) {
  EXPECT_EQ(PuissanceOperateur(0, 0), 1);
  EXPECT_TRUE(std::isinf(PuissanceOperateur(0, -1)));
  EXPECT_EQ(PuissanceOperateur(-2, 3), -8);
  EXPECT_EQ(PuissanceOperateur(0, 0.5), 0);
  // The exponent is not integral, so the logarithm of a negative base is taken and gives NaN, not
  // the real cube root -2.
  EXPECT_TRUE(std::isnan(PuissanceOperateur(-8, 1.0 / 3)));
  EXPECT_NEAR(PuissanceOperateur(2, 0.5), std::sqrt(2.0), 1e-15);
  EXPECT_TRUE(std::isinf(PuissanceOperateur(2, 3e9)));  // beyond 32 bits: exp(R ln L)
}

}  // namespace
