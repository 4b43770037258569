#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "OutilsFormule.h"
#include "base/Reglages.h"
#include "data/Contexte.h"
#include "formula/EvaluationComplexe.h"

namespace {
struct RefTransfert {
  const char* texte;
  double f, re, im;
};
const RefTransfert refTransferts[] = {
#include "ref/transferts.inc"
};

// Transfer functions are compiled as a filter definition, whose operand is the complex tree.
class EvaluationComplexe : public ::testing::Test {
protected:
  void SetUp() override { reglages().AngleEnDegre = false; }
  void TearDown() override { resetReglages(); }
  Pelement Transfert(const std::string& h) {
    EXPECT_TRUE(doc.Compile("FILTRE(" + h + ")")) << h << ": " << doc.Message();
    return doc.f.calcul ? doc.f.calcul->OperandGlb : nullptr;
  }
  // Evaluation at frequency f, with k = 50.
  TComplexe En(const std::string& h, double f) {
    ctx().grandeurs[cFrequence]->valeurCourante = f;
    grandeur(IndexNomGrandeur("k"))->valeurCourante = 50;
    Pelement t = Transfert(h);
    return t ? CalculComplexe(t) : TComplexe{NAN, NAN};
  }
  DocumentFormules doc;
};

TEST_F(EvaluationComplexe, TransferFunctionsAgainstCmath) {
  for (const auto& r : refTransferts) {
    const TComplexe z = En(r.texte, r.f);
    EXPECT_NEAR(z.reel, r.re, 1e-12 * (1 + std::fabs(r.re))) << r.texte << " at " << r.f;
    EXPECT_NEAR(z.imag, r.im, 1e-12 * (1 + std::fabs(r.im))) << r.texte << " at " << r.f;
  }
}

TEST_F(EvaluationComplexe, NodeKindsAndFunctions) {
  struct Cas {
    const char* h;
    double re, im;
  } cas[] = {
      {"abs(1+j)", std::sqrt(2.0), 0},
      {"arg(j)", std::numbers::pi / 2, 0},
      {"im(3+4*j)", 0, 4},
      {"re(3+4*j)", 3, 0},
      {"IF(f-10,j,2)", 2, 0},         // real part 0: the else branch
      {"IF(f-5,j,2)", 0, 1},
      {"IF(f<k,1,-1)", 1, 0},
      {"MOY(k)*f", 10, 0},            // other column functions give 1
      {"CNP(5,2)+f", 20, 0},
      {"(j*j)^3", -1, 0},
      {"7 mod 3", 1, 0},
      {"cos(f*0)+f*j", 1, 10},        // a real function of the real part
  };
  for (const Cas& c : cas) {
    const TComplexe z = En(c.h, 10);
    EXPECT_NEAR(z.reel, c.re, 1e-12) << c.h;
    EXPECT_NEAR(z.imag, c.im, 1e-12) << c.h;
  }
}

TEST_F(EvaluationComplexe, RefusedOperations) {
  ctx().grandeurs[cFrequence]->valeurCourante = 0;
  Pelement t = Transfert("1+(f mod f)");
  ASSERT_NE(t, nullptr);
  try {
    CalculComplexe(t);
    ADD_FAILURE() << "remainder by zero accepted";
  } catch (const EMathError& e) {
    EXPECT_STREQ(e.what(), MsgDivisionEntiere);
  }
  ctx().grandeurs[cFrequence]->valeurCourante = 2;
  t = Transfert("f^f");
  ASSERT_NE(t, nullptr);
  EXPECT_NO_THROW(CalculComplexe(t));
  ctx().grandeurs[cFrequence]->valeurCourante = 0.5;
  try {
    CalculComplexe(t);
    ADD_FAILURE() << "non-integral power accepted";
  } catch (const EComplexe& e) {
    EXPECT_STREQ(e.what(), "Puissance non entière");
  }
  // Kinds without a complex value are missing, never a stale number.
  Telement indicee(GrandeurIndicee);
  EXPECT_TRUE(std::isnan(CalculComplexe(&indicee).reel));
}

TEST_F(EvaluationComplexe, DerivativeSettingsAndParameterNames) {
  auto& r = reglages();
  r.DeriveeDegre = 2;
  r.DeriveeNbrePoints = 7;
  struct Cas {
    double degre, fenetre;
    int d, n;
  } cas[] = {{1, 4, 1, 5}, {3, 20, 3, 7}, {0, 3, 2, 3}, {4, 15, 2, 15}, {2.6, 14.4, 3, 15}, {NAN, NAN, 2, 7}};
  for (const Cas& c : cas) {
    Pelement d = NouveauNombre(c.degre), f = NouveauNombre(c.fenetre);
    int degre = 0, points = 0;
    ParametresDerivee(d, f, degre, points);
    EXPECT_EQ(degre, c.d) << c.degre;
    EXPECT_EQ(points, c.n) << c.fenetre;
    LibereElement(d);
    LibereElement(f);
  }
  int degre = 0, points = 0;
  ParametresDerivee(nullptr, nullptr, degre, points);
  EXPECT_EQ(degre, 2);
  EXPECT_EQ(points, 7);

  auto& c = ctx();
  c.NbreParamNormal() = 2;
  c.parametres[ParamNormal - ParamGlb][1]->nom = "a";
  c.parametres[ParamNormal - ParamGlb][2]->nom = "b";
  c.parametres[ParamNormal - ParamGlb][3]->nom = "c";
  EXPECT_EQ(IndexParametre("b"), 2);
  EXPECT_EQ(IndexParametre("a"), 1);
  EXPECT_EQ(IndexParametre("c"), 0);  // not in use
  EXPECT_EQ(IndexParametre(""), 0);
}
}  // namespace
