/*
 * Compiles formulas that call functions working on whole quantities, such as averages,
 * derivatives, filters and solvers, and compares the printed tree or the error message with the
 * one expected. Each check goes through Compile(), then Arbre() after a success or Message() after
 * a failure. The later tests cover complex numbers, which are reduced to trees of real operations
 * and then evaluated with CalculExpression(). Results also depend on shared state in ctx() and
 * reglages(), which some tests change to allow a call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "OutilsFormule.h"
#include "base/Reglages.h"
#include "formula/MessagesFormule.h"

namespace {

class AppelsGlb : public ::testing::Test, public DocumentFormules {
protected:
  void SetUp() override {
    // The angle setting is global and one test below switches it to degrees, so it is put back
    // before each test.
    reglages().AngleEnDegre = false;
    Ajoute("v", Variable);
    // A text quantity, needed to see MOYP refuse it.
    Ajoute("nom", Variable, g_texte);
  }
};

struct Cas {
  const char* texte;
  const char* attendu;  // printed tree, or the message
};

TEST_F(AppelsGlb, CallFormsBuildTheirNodesOrRefuse) {
  // A printed call has three operand slots, with nil for an empty one, then the quantities it
  // works on and its mode. PHASE(y,x) therefore shows x=x|y=y, the second argument being the
  // abscissa. Function names and mode words are accepted in either case. INTG may be followed by
  // an operator but not preceded by one, whereas FILTRE must stand alone on both sides.
  const Cas cas[] = {
      {"moy(x)", "MOY[x|nil|nil]"},
      {"MOY(x)", "MOY[x|nil|nil]"},
      {"MEAN(x)", "MOY[x|nil|nil]"},
      {"MOY(x)+1", "(MOY[x|nil|nil]+1)"},
      {"moyf(SQRT(f))", "MOYF[SQRT(f)|nil|nil]"},
      {"MOYP(v)", "MOYP[nil|nil|nil|x=v]"},
      {"FREQ(v,2)", "FREQ[nil|nil|2|x=v]"},
      {"PHASE(y,x)", "PHASE[nil|nil|nil|x=x|y=y]"},
      {"PENTE(y,x)", "PENTE[nil|nil|nil|x=x|y=y]"},
      {"DIFF(y,t)", "DIFF[nil|nil|nil|x=t|y=y]"},
      {"d(y)/d(t)", "DIFF[nil|nil|nil|x=t|y=y]"},
      {"DIFF(y,t,3,1)", "DIFF[3|1|nil|x=t|y=y]"},
      {"LISSE(v)", "LISSEG[nil|nil|nil|x=v]"},
      {"CRENEAU(x,2)", "CRENEAU[x|2|nil]"},
      {"TRIANGLE(x,2,0.5)", "TRIANGLE[x|2|0.5]"},
      {"GAUSS(k,0,1)", "GAUSS[0|1|nil|x=k]"},
      {"POISSON(v,3)", "POISSON[3|nil|nil|x=v]"},
      {"POS(x,y=2,DOWN)", "POS[(y-2)|nil|nil|x=x|mode=2]"},
      {"POS(x,y)", "POS[y|nil|nil|x=x]"},
      {"POS(x,y,maxi)", "POS[y|nil|nil|x=x|mode=4]"},
      {"ENV(x,MIN)", "ENV[nil|nil|nil|x=x|mode=1]"},
      {"ENV(x,fft)", "ENV[nil|nil|nil|x=x|mode=3]"},
      {"ENV(x)", "ENV[nil|nil|nil|x=x]"},
      {"ENV(x,2*y)", "ENV[(2*y)|nil|nil|x=x|mode=2]"},
      {"INTG(v,t)", "INTG[v|nil|nil|x=t]"},
      {"INTG(v,t)*2", "(INTG[v|nil|nil|x=t]*2)"},
      {"INTG(v,t,0,1)", "INTG[v|0|1|x=t]"},
      {"INTGD(u,0,x,u^2)", "INTGD[SQR()|0|x|x=]"},  // the dummy name is emptied after the call
      {"FILTRE(x,SQRT(f))", "FILTRE[SQRT(f)|nil|nil|x=x]"},
      {"FILTER(1/(1+j*f))", "FILTRE[(1/(1+(j*f)))|nil|nil]"},
      {"PYTHON", "PYTHON[nil|nil|nil]"},
      {"SOLVE(y^2-2,0)", MsgSolve},
      {"2*INTG(v,t)", MsgIsolement},
      {"1+FILTRE(x,SQRT(f))", MsgIsolement},
      {"FILTRE(x,SQRT(f))*2", MsgIsolement},
      {"FILTRE(x,SQRT(t))", MsgVariableInterdite},
      {"INTGD(x,0,1,x)", MsgMuetteExistante},
      {"INTGD(sin,0,1,x)", MsgNomFonction},
      {"PENTE(y,3)", MsgVariableAttendue},
      {"PENTE(k,x)", MsgVariableAttendue},
      {"MOYP(nom)", MsgGrandeurTexte},
      {"MOY x", MsgManqueParOuvrante},
      {"MOY(x", MsgManqueParFermante},
      {"PENTE(y x)", MsgManqueVirgule},
      {"d(y)*d(t)", MsgManqueVirgule},
      {"d (y)/d(t)", MsgVariableInconnue},
      {"PAGE(2)", MsgPageNonPermise},
      {"PEIGNE(x,2)", MsgPeigne},
      {"POS(x,y,BAS)", MsgErreurSyntaxe},
  };
  for (const auto& c : cas) {
    // The outcome picks what attendu is compared with. A case that wrongly changes sides still
    // fails, since a tree does not equal a message.
    if (Compile(c.texte)) EXPECT_EQ(Arbre(), c.attendu) << c.texte;
    else EXPECT_EQ(Message(), c.attendu) << c.texte;
  }
}

TEST_F(AppelsGlb, DummyVariableIsFreeAfterwards) {
  ASSERT_TRUE(Compile("INTGD(u,0,x,u^2)"));
  // While the call is compiled the dummy quantity bears the name u. Emptying it afterwards makes u
  // available as a new name again.
  EXPECT_EQ(ctx().grandeurs[cMuette]->nom, "");
  EXPECT_TRUE(NomCorrect("u", grandeurInconnue));
  // zz is unknown, so compilation stops inside the call; the name has to be cleared on this path
  // too, or the next line would find u.
  EXPECT_FALSE(Compile("INTGD(u,0,x,zz)"));
  EXPECT_EQ(ctx().grandeurs[cMuette]->nom, "");
  EXPECT_FALSE(Compile("u+1"));
}

TEST_F(AppelsGlb, SolveMayUseTheQuantityItSolvesFor) {
  TsetGrandeur seulementX;
  seulementX.set(0);
  // y is outside the allowed set and is accepted here because it is the quantity being defined.
  f.addrY = grandeur(1);
  ASSERT_TRUE(Compile("SOLVE(y^2-2,0,2)", false, 0, &seulementX)) << Message();
  EXPECT_EQ(Arbre(), "SOLVE[(SQR(y)-2)|0|2|y=y]");
  // An equation is turned into a difference to bring to zero: y^2=x becomes y^2-x.
  ASSERT_TRUE(Compile("SOLVE(y^2=x,0,2)", false, 0, &seulementX)) << Message();
  EXPECT_EQ(Arbre(), "SOLVE[(SQR(y)-x)|0|2|y=y]");
}

TEST_F(AppelsGlb, PageAndCombWhereAllowed) {
  // Without this switch the same text is refused, as the first table shows.
  ctx().FonctionPagePermise = true;
  EXPECT_TRUE(Compile("PAGE(2)"));
  // The page must be a number written in the formula, not a quantity.
  EXPECT_FALSE(Compile("PAGE(x)"));
  EXPECT_EQ(Message(), MsgPageNombre);
  ctx().genreAcquisition = 5;
  EXPECT_TRUE(Compile("PEIGNE(x,2)"));
}

TEST_F(AppelsGlb, ComplexFormulasReduceToRealTrees) {
  struct V {
    const char* texte;
    double attendu;
  };
  // Each value can be checked by hand: 1/j is -j, so its imaginary part is -1; (1+j)^2 is 2j; j^3
  // is -j, whose inverse is j, at an angle of pi/2.
  const V cas[] = {{"ABS(3+4*j)", 5},      {"RE((1+j)*(1-j))", 2}, {"IM(1/j)", -1},
                   {"ARG(-1)", std::numbers::pi}, {"ARG(j)", std::numbers::pi / 2}, {"IM((1+j)^2)", 2},
                   {"RE(EXP(j*pi))", -1},  {"ABS(SQRT(-4+0*j))", 2}, {"ARG(1/(j^3))", std::numbers::pi / 2}};
  for (const auto& c : cas) {
    ASSERT_TRUE(Compile(c.texte)) << c.texte << ": " << Message();
    EXPECT_NEAR(CalculExpression(f.calcul), c.attendu, 1e-14) << c.texte << " = " << Arbre();
  }
  ASSERT_TRUE(Compile("ABS(3+4*j)"));
  // The modulus is spelled out as real operations on the two parts, and no complex node remains.
  EXPECT_EQ(Arbre(), "SQRT((SQR(3)+SQR(4)))");
  ASSERT_TRUE(Compile("RE(x)"));
  // The real part of a real operand is the operand itself, so no node is added.
  EXPECT_EQ(Arbre(), "x");
  ASSERT_TRUE(Compile("IM(j*u(x))+ABS(j*IF(x>0,x,2))"));  // other real operands are kept as real values
  EXPECT_EQ(Arbre(), "(u(x)+ABS(IF((x>0),x,2)))");
  ASSERT_TRUE(Compile("ABS(x)"));
  EXPECT_EQ(Arbre(), "ABS(x)");
  reglages().AngleEnDegre = true;
  ASSERT_TRUE(Compile("ARG(-1)"));
  // ARG follows the angle setting, unlike the exponent of EXP checked just below.
  EXPECT_DOUBLE_EQ(CalculExpression(f.calcul), 180);
  ASSERT_TRUE(Compile("RE(EXP(j*pi))"));
  EXPECT_DOUBLE_EQ(CalculExpression(f.calcul), -1);  // the imaginary part is in radians whatever the setting
  // A complex value has to end up inside RE, IM, ARG or ABS. Within them, SIN of a complex value
  // and a variable exponent on a complex base are refused with messages of their own.
  const Cas refus[] = {
      {"ABS(SIN(j))", MsgFonctionComplexe},
      {"ABS((1+j)^x)", MsgExposantComplexe},
      {"RE(j)+MOY(x)", MsgResultatReel},
      {"ABS(IF(x>0,j,1))", MsgResultatReel},
      {"ABS(RE(j)+j)", MsgResultatReel},  // the flag is off after the inner RE
      {"2*j", MsgResultatReel},
      {"SIN(j)", MsgResultatReel},
  };
  for (const auto& c : refus) {
    EXPECT_FALSE(Compile(c.texte)) << c.texte << " = " << Arbre();
    EXPECT_EQ(Message(), c.attendu) << c.texte;
    // A refused formula must leave no partial tree behind.
    EXPECT_EQ(f.calcul, nullptr);
  }
}

// Under RE and IM each product takes its factors' parts twice: long products are refused before they fill the
// memory, while ABS and ARG of the same products stay small.
TEST_F(AppelsGlb, LongComplexProductsAreRefusedNotExpanded) {
  // Gives (x+1*j)*(x+2*j)* and so on up to n; valeur computes the same product with std::complex
  // as the reference.
  auto produit = [](int n) {
    std::string t;
    for (int k = 1; k <= n; ++k) t += (k > 1 ? "*(x+" : "(x+") + std::to_string(k) + "*j)";
    return t;
  };
  auto valeur = [](int n, double x) {
    std::complex<double> z = 1;
    for (int k = 1; k <= n; ++k) z *= std::complex<double>(x, k);
    return z;
  };
  grandeur(0)->valeurCourante = 0.3;
  // The sum in ABS(1+...) forces the product to be split into parts as under RE and IM, so it is
  // refused as well.
  for (const char* f : {"RE(", "IM(", "ABS(1+"}) {
    EXPECT_FALSE(Compile(f + produit(40) + ")")) << f;
    EXPECT_EQ(Message(), MsgTropComplique) << f;
  }
  ASSERT_TRUE(Compile("ABS(" + produit(40) + ")")) << Message();
  // The modulus exceeds 40!, about 8e47, so the tolerance has to be relative.
  EXPECT_NEAR(CalculExpression(f.calcul), std::abs(valeur(40, 0.3)), 1e-12 * std::abs(valeur(40, 0.3)));
  ASSERT_TRUE(Compile("ARG(" + produit(40) + ")")) << Message();
  // std::arg returns an angle between -pi and pi, so the sum of forty angles must be brought back
  // to that range.
  EXPECT_NEAR(CalculExpression(f.calcul), std::arg(valeur(40, 0.3)), 1e-12);
  ASSERT_TRUE(Compile("RE(" + produit(8) + ")")) << Message();
  // Scaled by the modulus rather than the real part, which may be small after large terms cancel.
  EXPECT_NEAR(CalculExpression(f.calcul), valeur(8, 0.3).real(), 1e-12 * std::abs(valeur(8, 0.3)));
}

TEST_F(AppelsGlb, ComplexReductionMatchesNumpy) {
  struct Ref {
    const char* texte;
    double x, y, valeur;
  };
  static const Ref refs[] = {
#include "ref/complexes.inc"
  };
  for (const auto& r : refs) {
    ASSERT_TRUE(Compile(r.texte)) << r.texte << ": " << Message();
    grandeur(0)->valeurCourante = r.x;
    grandeur(1)->valeurCourante = r.y;
    const double v = CalculExpression(f.calcul);
    // Relative above 1 and absolute below it: a reference of 250 allows 2.5e-10, one of 0.01
    // allows 1e-12.
    EXPECT_NEAR(v, r.valeur, 1e-12 * std::max(1.0, std::fabs(r.valeur))) << r.texte << " x=" << r.x << " y=" << r.y;
  }
}

}  // namespace
