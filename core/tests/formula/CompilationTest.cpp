/*
 * Compiles formula texts and checks the tree obtained, its value, or the message together with the
 * place of the error. Compile() leaves the tree in f.calcul, the quantities used in f.depend and
 * side effects in ctx(), and the tests read them back from there. Further tests cover fitted
 * parameters, nesting limits, differential equations and the names a user may give. Several of
 * them check that a failed compilation undoes what it had begun, since the same document goes on
 * to compile other formulas.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "OutilsFormule.h"
#include "base/Reglages.h"
#include "formula/MessagesFormule.h"

namespace {

class Compilation : public ::testing::Test, public DocumentFormules {
protected:
  // Global setting, reset so that trigonometric values do not depend on the tests run before.
  void SetUp() override { reglages().AngleEnDegre = false; }
  // Value of the compiled tree with x, y, t set.
  double Valeur(double x = 0, double y = 0, double t = 0) {
    // Quantities 0, 1 and 2 are x, y and t; k, number 3, keeps its value. Call this after a
    // successful Compile(), since a failed one leaves f.calcul null.
    grandeur(0)->valeurCourante = x;
    grandeur(1)->valeurCourante = y;
    grandeur(2)->valeurCourante = t;
    return CalculExpression(f.calcul);
  }
};

struct Cas {
  const char* texte;
  const char* attendu;  // printed tree, or the message
  // Positions start at 1. An error found at the end of the text points just past it with length 0:
  // "(x" gives 3 and 0.
  int pos = 0, lon = 0;  // of the error
};

TEST_F(Compilation, TextsGiveTreesOrMessagesWithTheirPlace) {
  // These two exist so that names with primes or brackets are seen to be taken whole: x[0] is then
  // a constant, while x[3] is an indexed access to x.
  Ajoute("y''", Variable);
  Ajoute("x[0]", Constante);
  // Powers associate to the left and bind tighter than the unary minus, so 2^3^2 is the square of
  // 2^3. Exponents 2 and 1/2 become SQR and SQRT. Constants are folded in a right operand, as in
  // x*(2*3), but (2*3)*x keeps its product. What follows a tab is ignored, as is a unit after an
  // underscore.
  const Cas cas[] = {
      {"-x^2", "OPP(SQR(x))"},
      {"2^3^2", "SQR((2^3))"},
      {"x^(1/2)", "SQRT(x)"},
      {"x^(1/3)", "(x^0.3333333333333333)"},
      {"x*(2*3)", "(x*6)"},
      {"(2*3)*x", "((2*3)*x)"},
      {"-2", "-2"},
      {"x^-2", "(x^-2)"},
      {"x_m/s", "x"},
      {"x\tcomment", "x"},
      {"sin(x)+Sin(x)+SIN(x)", "((SIN(x)+SIN(x))+SIN(x))"},
      {"2k", "2000"},
      {"5µ", "5e-06"},
      {"1.5e-3", "0.0015"},
      {"2E", "nan"},
      {"y''", "y''"},
      {"x·y∙t⋅k", "(((x*y)*t)*k)"},
      {"x MOD 2 and 3", "((xM2)A3)"},
      {"pi+π+Π+Pi", "(((3.141592653589793+3.141592653589793)+3.141592653589793)+3.141592653589793)"},
      {"IF(x>0,1,-1)", "IF((x>0),1,-1)"},
      {"si(x<=0,1,2)", "IF((x≤0),1,2)"},
      {"IF((x>=0),1,2)", "IF((x≥0),1,2)"},
      {"IF(x=y,1,2)", "IF((x=y),1,2)"},
      {"PIECEWISE(x<0,-1,x<1,0,1)", "PW((x<0):-1|PW((x<1):0|1))"},
      {"u(x)", "u(x)"},
      {"x[3]", "x[3.000000]"},
      {"x[0]", "x[0]"},
      {"x[i-1]", "x[(i-1)]"},
      {"x[i,2]", "x[i,2]"},
      {"$y$", "Variable non reconnue", 1, 1},  // the upper-case name Y
      {"2*-3", "Deux opérateurs à la suite : *-", 3, 1},
      {"2/*3", "Deux opérateurs à la suite : /*", 3, 1},
      {"2 3", "Erreur de syntaxe", 3, 1},
      {"2min", "Erreur de syntaxe", 3, 2},
      {"SIN x", "Manque (", 5, 1},
      {"x;y", "Caractère interdit", 2, 1},
      {"x#y", "Caractère interdit", 2, 1},
      {"abcdefghijklmnopqrstuvwxyzabcdefg", "Identificateur trop long", 1, 33},
      {"x>0", "Opérateur interdit en dehors de IF", 2, 1},
      {"x<=0", "Opérateur interdit en dehors de IF", 2, 2},
      {"IF(x>0,1)", "Manque ,", 9, 1},
      {"IF(x>0,1,2", "Manque )", 11, 0},
      {"(x", "Manque )", 3, 0},
      {"x+", "Expression vide", 3, 0},
      {"", "nil"},
      {"1+-x", "Erreur de syntaxe", 4, 1},
      {"zz+1", "Variable non reconnue", 1, 2},
      {"posmax", "Posmin; posmax remplacés par pos(variable;équation;[up|down|mini|maxi])", 1, 6},
      {"u(2*x)", "Syntaxe de l'incertitude type : u(X)", 7, 0},
      {"x(2)", "page(nombre)", 2, 1},
      {"g[1]", "Interdit en dehors des variables", 2, 1},
      {"x[1", "] attendu", 4, 0},
      {"\"abc", "Texte en dehors d'un IF", 1, 1},
      {"IF(x=\"abc,1,2)", "Erreur interne", 15, 0},  // the text runs to the end
      {"IF(x=\"abc\",1,2)", "Erreur interne", 11, 1},  // a text gives no operand
      {"2+)", "Erreur interne", 3, 1},
      {"j", "Le résultat doit être réel (Re;Im;Arg;Abs)", 1, 1},
      {"2*j", "Le résultat doit être réel (Re;Im;Arg;Abs)", 3, 1},
      {"4j", "Erreur de syntaxe", 2, 1},
      {"x\x80", "Caractère interdit", 2, 1},
  };
  for (const auto& c : cas) {
    const bool ok = Compile(c.texte);
    if (ok) {
      EXPECT_EQ(Arbre(), c.attendu) << c.texte;
      // A success must leave no message, not even one from the refused case before it.
      EXPECT_EQ(Message(), "") << c.texte;
    } else {
      EXPECT_EQ(Message(), c.attendu) << c.texte;
      EXPECT_EQ(pos, c.pos) << c.texte;
      EXPECT_EQ(lon, c.lon) << c.texte;
      EXPECT_EQ(f.calcul, nullptr) << c.texte;
    }
  }
}

TEST_F(Compilation, ValuesFollowPrecedenceAndAssociativity) {
  struct V {
    const char* texte;
    double attendu;
  };
  // Left association shows in the values: 2^3^2 is 8^2 = 64, not 2^9 = 512, and 8/4/2 is 1. With x
  // = 3, -x^2 is -(3^2).
  const V cas[] = {{"2^3^2", 64}, {"-x^2", -9}, {"2+3*4", 14}, {"(2+3)*4", 20}, {"8/4/2", 1}, {"10-4-3", 3},
                   {"7 mod 3", 1}, {"2^-1", 0.5}, {"-2^2", -4}};
  for (const auto& c : cas) {
    ASSERT_TRUE(Compile(c.texte)) << c.texte << ": " << Message();
    const double v = Valeur(3);
    if (std::isnan(c.attendu)) EXPECT_TRUE(std::isnan(v)) << c.texte;
    else EXPECT_DOUBLE_EQ(v, c.attendu) << c.texte;
  }
}

TEST_F(Compilation, DependenciesAndTheAllowedSet) {
  ASSERT_TRUE(Compile("x+t*k"));
  // The bits are quantity indices: x, t and k are used, y is not.
  EXPECT_TRUE(f.depend.test(0));
  EXPECT_FALSE(f.depend.test(1));
  EXPECT_TRUE(f.depend.test(2));
  EXPECT_TRUE(f.depend.test(3));
  TsetGrandeur seulementX;
  seulementX.set(0);
  // The last argument limits which quantities may appear; the error points at y, the third
  // character.
  EXPECT_FALSE(Compile("x+y", false, 0, &seulementX));
  EXPECT_EQ(Message(), MsgVariableInterdite);
  EXPECT_EQ(pos, 3);
  // the quantity being defined, only right before ")" or "["
  f.addrY = grandeur(1);
  // Being defined by means of its own earlier row is legitimate, so y passes before "[" although
  // it is outside the set. At the end of the text, on the next line, it is refused.
  EXPECT_TRUE(Compile("x+y[i-1]", false, 0, &seulementX));
  EXPECT_FALSE(Compile("x+y", false, 0, &seulementX));
  // row index, point count, page index always allowed; the step only in simulation
  EXPECT_TRUE(Compile("i+Npoints+iPage", false, 0, &seulementX));
  EXPECT_FALSE(Compile("Δt", false, 0, &seulementX));
  ctx().genreAcquisition = 5;
  EXPECT_TRUE(Compile("Δt", false, 0, &seulementX));
  // RAND marks the formula
  ctx().ContientAleatoire = false;
  EXPECT_TRUE(Compile("RAND(1)"));
  EXPECT_TRUE(ctx().ContientAleatoire);
  // x(n) only where page access is allowed
  ctx().FonctionPagePermise = true;
  ASSERT_TRUE(Compile("x(2)"));
  // The page number goes to the first slot and the quantity to x=. With the switch off, the same
  // text is refused in the first table.
  EXPECT_EQ(Arbre(), "#49[2|nil|nil|x=x]");
}

TEST_F(Compilation, FittedModelsCreateParametersAndForgetThemOnFailure) {
  auto& c = ctx();
  // The second argument asks for a fitted model, in which unknown names become parameters,
  // numbered as they are met.
  ASSERT_TRUE(Compile("a*x+b", true));
  EXPECT_EQ(c.NbreParamNormal(), 2);
  EXPECT_EQ(Parametre(ParamNormal, 1)->nom, "a");
  EXPECT_EQ(Parametre(ParamNormal, 2)->nom, "b");
  EXPECT_EQ(Arbre(), "((a*x)+b)");
  // Parameters can also be reached through the general index, the first one at 111.
  EXPECT_EQ(grandeur(111), Parametre(ParamNormal, 1));
  // an existing parameter is found again; a formula using it from outside its set marks it
  ctx().ParamHorsEnsemble = false;
  ASSERT_TRUE(Compile("a+1"));
  EXPECT_TRUE(ctx().ParamHorsEnsemble);
  // eleven new names: the counts come back to what they were
  EXPECT_FALSE(Compile("a+b+p1+p2+p3+p4+p5+p6+p7+p8+p9", true));
  EXPECT_EQ(Message(), MsgTropParametres);
  // a and b take positions 1 and 3, then p1 starts at 5 and each name is 3 further on, so p9, the
  // eleventh, starts at 29.
  EXPECT_EQ(pos, 29);
  // p1 to p8 were within the limit before the failure and must be given back.
  EXPECT_EQ(c.NbreParamNormal(), 2);
  // without fitting, a name found nowhere is refused
  EXPECT_FALSE(Compile("c1*x"));
  EXPECT_EQ(Message(), MsgVariableInconnue);
  // a model parameter beyond those in use, when visible
  ctx().ParamModeleVisibles = true;
  // Two parameters are in use, so the fifth is found solely because of the flag set above.
  Parametre(ParamNormal, 5)->nom = "w";
  EXPECT_TRUE(Compile("w*x"));
}

TEST_F(Compilation, DeepNestingIsRefusedWithoutExhaustingTheStack) {
  // Four ways to go too deep: bare parentheses, nested calls, operands waiting for their right
  // side, and a long sum. The sum has no nesting in its text, but left association makes its tree
  // 5000 levels deep.
  const struct {
    std::string texte;
  } cas[] = {{std::string(10000, '(') + "1" + std::string(10000, ')')},
             [] {
               std::string s;
               for (int k = 0; k < 5000; ++k) s += "SIN(";
               return std::string(s + "x" + std::string(5000, ')'));
             }(),
             [] {
               std::string s;
               for (int k = 0; k < 128; ++k) s += "1+(";
               return std::string(s + "1" + std::string(128, ')'));
             }(),
             [] {
               std::string s = "x";
               for (int k = 0; k < 5000; ++k) s += "+x";
               return s;
             }()};
  for (const auto& c : cas) {
    EXPECT_FALSE(Compile(c.texte));
    EXPECT_EQ(Message(), MsgTropComplique);
  }
  // 127 pending operands are still fine
  std::string s;
  for (int k = 0; k < 127; ++k) s += "1+(";
  ASSERT_TRUE(Compile(s + "1" + std::string(127, ')'))) << Message();
  // 127 ones each waiting for the bracket that follows, plus the innermost 1.
  EXPECT_EQ(Valeur(), 128);
}

TEST_F(Compilation, DifferentialLinesNeedRoomForTheirInitialValue) {
  Tgrandeur* y = grandeur(1);
  f.addrY = y;
  ASSERT_TRUE(Compile("-k*y", false, 1));
  // With 1 as the third argument the right-hand side is wrapped in a node that also holds the
  // initial value y0, and the derivative y' is created and kept in f.addrYp.
  EXPECT_EQ(Arbre(), "#26[OPP((k*y))|nil|nil|x=y0]");
  EXPECT_EQ(f.addrYp->nom, "y'");
  // fitted with the origin fitted too: y0 is a model parameter, and there are already ten
  reglages().AjusteOrigine = true;
  // Fills the parameter table, leaving no place for the initial value.
  for (int k = 1; k <= MaxParam; ++k) Parametre(ParamNormal, k)->nom = "p" + std::to_string(k);
  ctx().NbreParamNormal() = MaxParam;
  f.addrY = grandeur(2);
  Ajoute("t'", Variable);  // the derivative exists, only the initial value is missing
  EXPECT_FALSE(Compile("-t", true, 1));
  EXPECT_EQ(Message(), MsgTropParametres);
  EXPECT_EQ(f.calcul, nullptr);
  // The failure must not change the count, nor leave a tree.
  EXPECT_EQ(ctx().NbreParamNormal(), MaxParam);
  // without parameters: the table is full and no constant can be created
  reglages().AjusteOrigine = false;
  // Rules out the parameter limit, so that the full quantity table is what causes the next
  // refusal.
  ctx().NbreParamNormal() = 0;
  while (NbGrandeurs() < MaxGrandeurs) Ajoute("q" + std::to_string(NbGrandeurs()), Constante);
  EXPECT_FALSE(Compile("-t", false, 1));
  EXPECT_EQ(Message(), MsgMaxGrandeurs);
}

TEST_F(Compilation, MatchesPythonOnGeneratedFormulas) {
  struct Ref {
    const char* texte;
    double x, y, t, valeur, tolerance;
  };
  static const Ref refs[] = {
#include "ref/expressions.inc"
  };
  // A shortened reference table would otherwise pass unnoticed, since the loop checks whatever
  // rows it has.
  ASSERT_EQ(std::size(refs), 2000u);
  // libm and float.__pow__ in Python, within the few ulps that other kernels and powers by squaring may differ by,
  // carried through each formula
  for (const auto& r : refs) {
    ASSERT_TRUE(Compile(r.texte)) << r.texte << ": " << Message();
    // Each row brings its own tolerance because rounding errors grow differently from one formula
    // to another.
    EXPECT_NEAR(Valeur(r.x, r.y, r.t), r.valeur, r.tolerance) << r.texte;
  }
}

TEST_F(Compilation, TheSameLinesCompileAgainAndAgain) {
  struct Ligne {
    const char* texte;
    double valeur;  // at x = 2, y = 3, t = 4 with k = 0.5 and the parameter a = 3
  };
  // The first value comes from 2*pi*2/4 = pi and -2/4 = -0.5. For x = 2 neither condition of
  // PIECEWISE holds, so its last argument, 1, is the result. y[i-1] gives NaN here.
  const Ligne lignes[] = {{"a*sin(2*pi*x/t+k)*exp(-x/t)", 3 * std::sin(std::numbers::pi + 0.5) * std::exp(-0.5)},
                          {"IF(x>0,sqrt(x),0)", std::sqrt(2.0)},
                          {"y[i-1]*k+1", NAN},
                          {"(x-y)/(t+1)", -0.2},
                          {"PIECEWISE(x<0,-1,x<1,x,1)", 1}};
  grandeur(3)->valeurCourante = 0.5;
  for (int k = 0; k < 100; ++k) {
    // Each of the five lines is compiled twenty times, in rotation, so leftovers from one formula
    // would show up in the next.
    const Ligne& l = lignes[k % 5];
    ASSERT_TRUE(Compile(l.texte, true)) << l.texte << ": " << Message();
    EXPECT_EQ(ctx().NbreParamNormal(), 1) << l.texte;  // "a", made once
    // Set after Compile(), because on the first pass that call is what creates a.
    if (Tgrandeur* a = ctx().parametres[ParamNormal - ParamGlb][1].get()) a->valeurCourante = 3;
    const double v = Valeur(2, 3, 4);
    // NaN differs from itself, so it needs its own test.
    if (std::isnan(l.valeur)) EXPECT_TRUE(std::isnan(v)) << l.texte;
    else EXPECT_NEAR(v, l.valeur, 1e-15) << l.texte;
  }
}

TEST(NomCorrect, RefusesInTheirOrder) {
  DocumentFormules doc;
  // A forward reference reserves a name before its quantity is defined; giving that name must then
  // be accepted.
  Tgrandeur* avant = doc.Ajoute("avance", Variable, g_forward);
  ASSERT_NE(avant, nullptr);
  struct CasNom {
    std::string nom;
    TcodeGrandeur code;
    const char* message;  // nullptr: accepted
  };
  // The first broken rule decides the message. grandeurInconnue stands for a new name, so x is
  // refused with it but accepted with code 0, its own index. An index suffix does not count
  // towards the length: 32 letters and [1] pass, 33 letters do not.
  const CasNom cas[] = {
      {"vitesse", grandeurInconnue, nullptr},
      {"x[0]", grandeurInconnue, nullptr},
      {"y''", grandeurInconnue, nullptr},
      {"θ2", grandeurInconnue, nullptr},
      {"x", 0, nullptr},  // its own name
      {"avance", grandeurInconnue, nullptr},  // reserved by a forward reference
      {std::string(33, 'a'), grandeurInconnue, MsgIdentificateurTropLong},
      {std::string(32, 'a') + "[1]", grandeurInconnue, nullptr},
      {"", grandeurInconnue, MsgNomVide},
      {"2x", grandeurInconnue, MsgNomLettre},
      {"pi", grandeurInconnue, MsgNomJPi},
      {"j", grandeurInconnue, MsgNomJPi},
      {"sin", grandeurInconnue, MsgNomFonction},
      {"MOY", grandeurInconnue, MsgNomFonction},
      {"MEAN", grandeurInconnue, nullptr},  // English column names are not reserved
      {"x", grandeurInconnue, MsgNomExistant},
      {"iPage", grandeurInconnue, MsgNomExistant},
      {"a b", grandeurInconnue, MsgCaractereNom},
      {"a-b", grandeurInconnue, MsgCaractereNom},
  };
  for (const auto& c : cas) {
    // Emptied first, so that an accepted name can be seen to add no message.
    ctx().MessageErreur.clear();
    EXPECT_EQ(NomCorrect(c.nom, c.code), c.message == nullptr) << c.nom;
    EXPECT_EQ(ctx().MessageErreur, c.message ? c.message : "") << c.nom;
  }
  ctx().genreAcquisition = 5;
  // Δt is a taken name in this mode and free otherwise, which matches the formulas that may use
  // it.
  EXPECT_FALSE(NomCorrect("Δt", grandeurInconnue));
  ctx().genreAcquisition = 0;
  EXPECT_TRUE(NomCorrect("Δt", grandeurInconnue));
}

}  // namespace
