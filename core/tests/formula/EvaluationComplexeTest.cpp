/*
 * Checks the evaluation of transfer functions as complex numbers, one frequency at a time with
 * CalculComplexe and by blocks with CalculComplexeBloc. A formula is compiled inside FILTRE(...),
 * and its operand, still owned by doc, is evaluated with the current values of the frequency and
 * of k. Stored reference values and small hand cases check the line-by-line form, which then
 * serves as the reference for the block form. The last test covers the settings of numerical
 * derivatives and the lookup of parameter names.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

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
  Pelement Transfert(const std::string& h) {
    EXPECT_TRUE(doc.Compile("FILTRE(" + h + ")")) << h << ": " << doc.Message();
    // The tree belongs to doc, so the pointer is good only until the next compilation.
    return doc.f.calcul ? doc.f.calcul->OperandGlb : nullptr;
  }
  // Evaluation at frequency f, with k = 50.
  TComplexe En(const std::string& h, double f) {
    ctx().grandeurs[cFrequence]->valeurCourante = f;
    grandeur(IndexNomGrandeur("k"))->valeurCourante = 50;
    Pelement t = Transfert(h);
    // NaN makes the EXPECT_NEAR of the caller fail instead of crashing on a null tree.
    return t ? CalculComplexe(t) : TComplexe{NAN, NAN};
  }
  DocumentFormules doc;
};

TEST_F(EvaluationComplexe, TransferFunctionsAgainstCmath) {
  for (const auto& r : refTransferts) {
    const TComplexe z = En(r.texte, r.f);
    // The margin is absolute near 0 and relative for large values: about 1e-9 for 1000.
    EXPECT_NEAR(z.reel, r.re, 1e-12 * (1 + std::fabs(r.re))) << r.texte << " at " << r.f;
    EXPECT_NEAR(z.imag, r.im, 1e-12 * (1 + std::fabs(r.im))) << r.texte << " at " << r.f;
  }
}

TEST_F(EvaluationComplexe, NodeKindsAndFunctions) {
  // All are evaluated at f = 10 and k = 50. Note that im(3+4*j) gives 4*j and not the real number
  // 4, and that CNP(5,2)+f is 10+10.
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
  // With f = 0 the remainder f mod f divides by zero.
  ctx().grandeurs[cFrequence]->valeurCourante = 0;
  Pelement t = Transfert("1+(f mod f)");
  ASSERT_NE(t, nullptr);
  try {
    CalculComplexe(t);
    ADD_FAILURE() << "remainder by zero accepted";
  } catch (const EMathError& e) {
    EXPECT_STREQ(e.what(), MsgDivisionEntiere);
  }
  // The same tree is evaluated twice: 2^2 has an integral exponent and is accepted, 0.5^0.5 is
  // refused.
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

// A block of lines gives, line by line, what CalculComplexe gives at the same current values; a tree without a
// block form (random draws, column functions), or an error on a line, is refused: the caller then goes line by line.
TEST_F(EvaluationComplexe, BlockOfLinesAsLineByLine) {
  constexpr int n = 40;
  double f[n], re[n], im[n];
  for (int k = 0; k < n; ++k) f[k] = k * 0.75;
  // A missing frequency in the middle must not make the block refused; its line only has to agree
  // with the line-by-line result.
  f[7] = NAN;
  Tgrandeur* F = ctx().grandeurs[cFrequence];
  std::vector<std::string> arbres = {"IF(f<k/10,1/(1+j*f),f*j)", "IF(f>5,2,j)", "f^2-3*j*f", "f mod 4",
                                     "f^(1/3)", "1+(f mod f)", "RAND(1)*f", "MOY(k)*f", "cos(f)*j+SQR(f)-INV(j*f)"};
  for (const auto& r : refTransferts) arbres.push_back(r.texte);
  // Exact equality, except that two NaN count as the same, which == alone would deny.
  auto meme = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
  for (const std::string& h : arbres) {
    grandeur(IndexNomGrandeur("k"))->valeurCourante = 50;
    Pelement t = Transfert(h);
    ASSERT_NE(t, nullptr) << h;
    // Only the frequency varies along the lines; k keeps its current value 50, so the test f<k/10
    // changes sides at 5, within the block.
    const bool bloc = CalculComplexeBloc(t, {{F, f, nullptr}}, n, re, im);
    // f mod f is refused because of its first line alone, where f is 0.
    const bool attendu = h != "f^(1/3)" && h != "1+(f mod f)" && h != "RAND(1)*f" && h != "MOY(k)*f";
    EXPECT_EQ(bloc, attendu) << h;
    if (!bloc) continue;
    for (int k = 0; k < n; ++k) {
      // The line-by-line form reads the frequency from the quantity, so it is loaded before each
      // call.
      F->valeurCourante = f[k];
      const TComplexe z = CalculComplexe(t);
      EXPECT_TRUE(meme(re[k], z.reel) && meme(im[k], z.imag)) << h << " line " << k;
    }
  }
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
  // Only the first two parameters are in use. Numbering starts at 1, which leaves 0 free to mean
  // not found.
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
