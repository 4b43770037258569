/*
 * Compiles definition lines into quantities and checks what comes out: kinds, units, dependencies,
 * values, loops, uncertainty formulas, and the messages and positions of faults. The fixture
 * builds a one-page document, Compile runs a whole pass ending in the recomputation, and the tests
 * then look the quantities up by name. The document is global, so a second Compile in a test
 * starts from what the first one left, and tables of faulty lines call SetUp again for each case.
 * The memo tests use the same document but go through CompileLignesMemo, which can also rewrite
 * the lines it is given.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "OutilsDocument.h"
#include "base/Essais.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "calc/Compilation.h"
#include "data/TableGrandeurs.h"
#include "formula/AnalyseExpression.h"
#include "formula/Boucles.h"
#include "formula/Compilation.h"
#include "calc/Definitions.h"

namespace {

// A document of one page whose experimental variables are x and t, and the compile pass of the quantities window.
class Definitions : public ::testing::Test {
protected:
  // x gets code 0 and t code 1, with the rows x = 1, 2, 3, 4 and t = 0, 0.5, 1, 1.5; the codes and
  // values expected below rest on this. SetNmes comes before the columns are filled, so that the
  // page has its four rows.
  void SetUp() override {
    ResetContexte();
    ASSERT_TRUE(AjoutePage());
    Experimentale("x", "m");
    Experimentale("t", "s");
    ctx().page(1).SetNmes(4);
    for (int r = 0; r < 4; ++r) {
      (*ctx().page(1).ValeurVar[0])[r] = r + 1;
      (*ctx().page(1).ValeurVar[1])[r] = r * 0.5;
    }
  }

  static TcodeGrandeur Experimentale(const std::string& nom, const std::string& unite,
                                     TgenreGrandeur genre = Variable) {
    return AjouteEssai(nom, genre, g_experimentale, unite);
  }
  bool Compile(const std::vector<std::string>& lignes) { return CompileDefinitions(lignes, pos, lon); }
  // Gives null for an unknown name. A pointer taken before a Compile has to be fetched again
  // afterwards, because the pass first takes the computed quantities out of the table.
  static Tgrandeur* G(const std::string& nom) {
    const TcodeGrandeur k = IndexNomGrandeur(nom);
    return k == grandeurInconnue ? nullptr : grandeur(k);
  }
  int pos = 0, lon = 0;
};

TEST_F(Definitions, KindsOfDefinedQuantities) {
  // The kind follows what the formula reads: x makes y a Variable, MOY brings the column down to
  // one value per page, and 3 depends on no page at all. The unit after the underscore is taken as
  // written (w is in m although t is in s), and neither the quoted text nor what follows the
  // semicolon gets into it.
  ASSERT_TRUE(Compile({"y=2*x", "k=MOY(x)", "c=3", "v=DIFF(x,t)_m/s", "w=2*t_m'vitesse'", "z=2*t_cm;comment",
                       "y2=y+c"}))
      << ctx().MessageErreur;
  struct Cas {
    const char* nom;
    TgenreGrandeur genre;
    TgenreCalcul genreC;
  } cas[] = {{"y", Variable, g_fonction},   {"k", Constante, g_fonction}, {"c", ConstanteGlb, g_fonction},
             {"v", Variable, g_derivee},    {"w", Variable, g_fonction},  {"z", Variable, g_fonction},
             {"y2", Variable, g_fonction}};
  for (const auto& c : cas) {
    Tgrandeur* g = G(c.nom);
    ASSERT_NE(g, nullptr) << c.nom;
    EXPECT_EQ(g->genreG, c.genre) << c.nom;
    EXPECT_EQ(g->fonct->genreC, c.genreC) << c.nom;
  }
  EXPECT_EQ(G("k")->fonct->calcul->typeGlb, Variable);
  // (1 + 2 + 3 + 4) / 4. A Constante keeps one value per page in ValeurConst instead of a column.
  EXPECT_DOUBLE_EQ(ctx().page(1).ValeurConst[IndexNomGrandeur("k")], 2.5);
  EXPECT_EQ(G("v")->nomUnite(), "m/s");
  EXPECT_TRUE(G("v")->UniteDonnee);
  EXPECT_EQ(G("w")->nomUnite(), "m");
  EXPECT_EQ(G("z")->nomUnite(), "cm");
  EXPECT_FALSE(G("y")->UniteDonnee);
  // dependency sets and codes given by the compilation's end
  EXPECT_TRUE(G("y")->fonct->depend.test(0));
  EXPECT_FALSE(G("y")->fonct->depend.test(1));
  EXPECT_TRUE(G("y2")->fonct->depend.test(IndexNomGrandeur("y")));
  EXPECT_TRUE(G("y2")->fonct->depend.test(IndexNomGrandeur("c")));
  // depend is indexed by these codes, so indexG must agree with the place in the table; otherwise
  // the bits tested above would stand for other quantities.
  for (int k = 0; k < NbGrandeurs(); ++k) EXPECT_EQ(grandeur(k)->indexG, k);
  // y2 reads only y and c, both computed, so the search has to go on through y to reach x, code 0.
  EXPECT_EQ(ChercheDebutDepend(*G("y2")->fonct), 0);
  // values came with the recomputation
  EXPECT_DOUBLE_EQ((*ctx().page(1).ValeurVar[IndexNomGrandeur("y")])[3], 8);
  // y[0] + c = 2·1 + 3, which also shows that y was computed before y2.
  EXPECT_DOUBLE_EQ((*ctx().page(1).ValeurVar[IndexNomGrandeur("y2")])[0], 5);
}

TEST_F(Definitions, RecurrenceAndInitialValue) {
  // u reads its own previous row, so it is computed as a recurrence and needs the start value
  // u[0], found through varInit. Reading one row ahead in x leaves s an ordinary function.
  ASSERT_TRUE(Compile({"u[0]=1", "u=u[i-1]*2", "s=x[i+1]"})) << ctx().MessageErreur;
  Tgrandeur* u = G("u");
  EXPECT_EQ(u->fonct->genreC, g_euler);
  EXPECT_TRUE(u->fonct->isSysteme);
  EXPECT_EQ(u->varInit, G("u[0]"));
  EXPECT_EQ(G("s")->fonct->genreC, g_fonction);
  EXPECT_EQ(IndexValeurInitiale(*u), IndexNomGrandeur("u[0]"));
}

TEST_F(Definitions, SelfAndCyclicReferencesCompileAndTerminate) {
  // "a=" only announces the name, so that b can read a before the last line gives its formula;
  // without it, b=a+1 would stop on an unknown variable.
  ASSERT_TRUE(Compile({"a=", "y=y+1", "b=a+1", "a=b*2"})) << ctx().MessageErreur;
  EXPECT_EQ(G("a")->fonct->genreC, g_fonction);
  // a reads b, b reads a: the search stops at the quantities already met
  EXPECT_EQ(ChercheDebutDepend(*G("a")->fonct), grandeurInconnue);
  EXPECT_EQ(ChercheDebutDepend(*G("y")->fonct), grandeurInconnue);
  // a quantity met again while it is examined adds no condition: the cycle and the self-reference read no
  // experimental value, so they have an uncertainty; a cycle through x, which has none, has none
  EXPECT_TRUE(G("a")->IncertDefinie());
  EXPECT_TRUE(G("b")->IncertDefinie());
  EXPECT_TRUE(G("y")->IncertDefinie());
  ASSERT_TRUE(Compile({"c=", "d=c+x", "c=d*2"})) << ctx().MessageErreur;
  EXPECT_FALSE(G("c")->IncertDefinie());
  EXPECT_FALSE(G("d")->IncertDefinie());
}

TEST_F(Definitions, ErrorsAndTheirPositions) {
  struct Cas {
    std::vector<std::string> lignes;
    const char* message;
    // Counted from 1 over the whole text, each line taking its characters plus one for the line
    // end: "y=2*x" takes 6, so "end" on the next line starts at 7, and the fault of "z=y+" lies
    // just past its 4 characters, at 6 + 5. With 0 the position is not checked.
    int position;
  } cas[] = {
      {{"y=2*x", "z=y+"}, "Expression vide", 6 + 5},
      {{"y=2*x", "end"}, "end permis en fin de boucle", 7},
      {{"a=", "y=2*x"}, "Définir la grandeur prédéfinie par x= ou x[0]=a", 0},
      {{"y=2*q"}, "Variable non reconnue", 5},
      {{"sin=2"}, "Nom interdit (nom de fonction : Im Re Arg Min Max...)", 1},
  };
  for (const auto& c : cas) {
    // The lines before a faulty one keep their quantities, so each case needs a fresh document.
    SetUp();
    EXPECT_FALSE(Compile(c.lignes)) << c.lignes.back();
    EXPECT_EQ(ctx().MessageErreur, c.message) << c.lignes.back();
    if (c.position) { EXPECT_EQ(pos, c.position) << c.lignes.back(); }
  }
}

TEST_F(Definitions, FailingLineTakesItsQuantitiesBack) {
  const int avant = NbGrandeurs();
  EXPECT_FALSE(Compile({"y=2*x", "z=q"}));
  // The extra quantity is y, whose line compiled; only z, made by the failing line, is withdrawn.
  EXPECT_EQ(NbGrandeurs(), avant + 1);
  EXPECT_NE(G("y"), nullptr);
  EXPECT_EQ(G("z"), nullptr);
}

TEST_F(Definitions, RecompilationKeepsPropertiesFromTheRing) {
  ASSERT_TRUE(Compile({"y=2*x"}));
  Tgrandeur* y = G("y");
  y->IncertCalcB->expression = "0.1";
  y->isCurseur = true;
  y->optionCurseur = coPente;
  y->nomVarPosition = "x";
  // The new line says nothing of the uncertainty or the cursor settings, so the pass must carry
  // them from the old y to the new one of the same name, while the formula itself changes: row 1
  // becomes 3·2 = 6.
  ASSERT_TRUE(Compile({"y=3*x"}));
  y = G("y");
  EXPECT_EQ(y->IncertCalcB->expression, "0.1");
  EXPECT_TRUE(y->isCurseur);
  EXPECT_EQ(y->optionCurseur, coPente);
  EXPECT_EQ(y->nomVarPosition, "x");
  EXPECT_DOUBLE_EQ((*ctx().page(1).ValeurVar[IndexNomGrandeur("y")])[1], 6);
}

TEST_F(Definitions, PrepareKeepsExperimentalAndTextQuantitiesAtTheFront) {
  ASSERT_TRUE(Compile({"y=2*x", "z=3*x"}));
  const TcodeGrandeur texte = Experimentale("nom", "");
  // The text quantity has code 4, behind the computed y and z. Keeping it therefore means moving
  // it down to code 2 when those two leave.
  grandeur(texte)->fonct->genreC = g_texte;
  // codes: x t y z nom
  PrepareCompilation();
  ASSERT_EQ(NbGrandeurs(), 3);
  EXPECT_EQ(grandeur(0)->nom, "x");
  EXPECT_EQ(grandeur(1)->nom, "t");
  EXPECT_EQ(grandeur(2)->nom, "nom");
  // The interval takes its name and unit from quantity 0, here x in m.
  EXPECT_EQ(ctx().grandeurs[cDeltaT]->nom, "Δx");
  EXPECT_EQ(ctx().grandeurs[cDeltaT]->nomUnite(), "m");
  EXPECT_EQ(ctx().grandeurs[cDeltaT]->fonct->expression, "Intervalle de temps");
  FinCompilation();
}

TEST_F(Definitions, DifferentialEquationGivesDerivativeUnits) {
  const TcodeGrandeur k0 = Experimentale("k", "", ConstanteGlb);
  (void)k0;
  // One second-order line makes three quantities: y, y' and y''. The unit N belongs to y, not to
  // the left-hand side, and each derivative divides it once more by the unit of the abscissa, m.
  ASSERT_TRUE(Compile({"y''=-k*y_N"})) << ctx().MessageErreur;
  Tgrandeur* y = G("y");
  EXPECT_EQ(y->fonct->genreC, g_diff2);
  ASSERT_NE(G("y'"), nullptr);
  ASSERT_NE(G("y''"), nullptr);
  Tunite vitesse, acceleration;
  vitesse.SetNomUnite("N/m");  // quantity 0, x, is the abscissa
  acceleration.SetNomUnite("N/m2");
  EXPECT_TRUE(G("y'")->UniteEgale(vitesse));
  EXPECT_TRUE(G("y''")->UniteEgale(acceleration));
}

TEST_F(Definitions, SiGlobalConstantAndAngleUnits) {
  reglages().UniteSI = true;
  // With SI units on, the value is converted when it is compiled: 5 mm is kept as 0.005 and the
  // unit becomes m.
  ASSERT_TRUE(Compile({"d=5_mm"})) << ctx().MessageErreur;
  Tgrandeur* d = G("d");
  EXPECT_DOUBLE_EQ(d->valeurCourante, 0.005);
  EXPECT_EQ(d->nomUnite(), "m");
  reglages().UniteSI = false;
  reglages().AngleEnDegre = false;
  // An angle unit in a definition changes the global setting. AngleEnDegre was put to false just
  // above, so the true expected here can only come from the degree sign.
  ASSERT_TRUE(Compile({"a=30_°"}));
  EXPECT_TRUE(reglages().AngleEnDegre);
  ASSERT_TRUE(Compile({"a=1_rad"}));
  EXPECT_FALSE(reglages().AngleEnDegre);
}

TEST_F(Definitions, EquationKindFollowsWhatItReads) {
  Experimentale("kc", "", Constante);
  // The unknown itself does not count in the kind: r also reads kc, which has one value per page,
  // and so is a Constante; s reads nothing but numbers and so is global.
  ASSERT_TRUE(Compile({"r=SOLVE(r^2-kc,0,10)", "s=SOLVE(s^2-2,0,10)"})) << ctx().MessageErreur;
  EXPECT_EQ(G("r")->fonct->genreC, g_equation);
  EXPECT_EQ(G("r")->genreG, Constante);
  EXPECT_EQ(G("s")->genreG, ConstanteGlb);
  EXPECT_NE(G("s")->fonct->calcul->OperandDer, nullptr);
}

TEST_F(Definitions, UncertaintyFormulasAllowedSet) {
  ASSERT_TRUE(Compile({"y=2*x", "z=3*x", "w=4*x"}));
  Tgrandeur* y = G("y");  // code 2: may read 0..3 and the constants
  y->IncertCalcA->expression = "0.1*z";
  EXPECT_TRUE(CompileIncertitude(*y)) << ctx().MessageErreur;
  // w exists but has code 4, one past what y may read, hence a message other than the one for an
  // unknown name.
  y->IncertCalcA->expression = "0.1*w";
  EXPECT_FALSE(CompileIncertitude(*y));
  EXPECT_EQ(ctx().MessageErreur, "Variable interdite");
  y->IncertCalcA->expression.clear();
  y->IncertCalcB->expression = "0.2";
  EXPECT_TRUE(CompileIncertitude(*y));
  // An emptied expression must leave no tree behind, or the earlier 0.1*z would go on being used.
  EXPECT_EQ(y->IncertCalcA->calcul, nullptr);
}

TEST_F(Definitions, OrderOfMagnitude) {
  ASSERT_TRUE(Compile({"y=2*x_N"}));
  // x runs over 1, 2, 3, 4 and y over 2, 4, 6, 8, whose means are 2.5 and 5. A page without rows
  // gives 1, as checked below.
  EXPECT_DOUBLE_EQ(OrdreDeGrandeur(*G("x")), 2.5);
  EXPECT_DOUBLE_EQ(OrdreDeGrandeur(*G("y")), 5);
  ctx().page(1).SetNmes(0);
  EXPECT_DOUBLE_EQ(OrdreDeGrandeur(*G("x")), 1);
}

TEST_F(Definitions, HundredLinesCompileQuickly) {
  std::vector<std::string> lignes;
  for (int k = 0; k < 90; ++k) lignes.push_back("q" + std::to_string(k) + "=" + std::to_string(k) + "*x+t");
  // The best of three tries is recorded as a property and compared with no limit, so a slow
  // machine does not fail the test.
  double ms = 1e9;
  for (int essai = 0; essai < 3; ++essai) {
    const auto debut = std::chrono::steady_clock::now();
    ASSERT_TRUE(Compile(lignes)) << ctx().MessageErreur;
    ms = std::min(ms, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - debut).count());
  }
  RecordProperty("millisecondes", std::to_string(ms));
  // x, t and the 90 lines: each try replaces the quantities of the one before instead of adding to
  // them.
  EXPECT_EQ(NbGrandeurs(), 92);
}

// ---- loops ----

class Boucles : public Definitions {};

TEST_F(Boucles, Headers) {
  int p = 0, l = 0;
  ASSERT_TRUE(CompileBoucle("for k:=1 to Npoints-1 do", p, l)) << ctx().MessageErreur;
  ASSERT_EQ(listeBoucle().Count(), 1);
  Pelement e = listeBoucle().Get(0);
  EXPECT_EQ(e->PvariabI, G("k"));
  EXPECT_EQ(G("k")->genreG, indiceBoucle);
  EXPECT_EQ(e->Istart->Valeur, 1);
  // The bound 1 is kept as a number, but Npoints-1 stays a tree, since the number of points
  // belongs to the page.
  EXPECT_EQ(e->Iend->TypeElement, Operateur);
  EXPECT_TRUE(listeBoucle().DansBoucle);
  ASSERT_TRUE(CompileBoucle("for i:=0 to 10 do begin", p, l));
  // i is the predefined row index, so this header reuses it where "for k" had to create a
  // quantity.
  EXPECT_EQ(listeBoucle().Get(1)->PvariabI, ctx().grandeurs[cIndice]);
  ASSERT_TRUE(CompileBoucle("for m=-2 to (Npoints-1)+1 do", p, l)) << ctx().MessageErreur;
  EXPECT_EQ(listeBoucle().Get(2)->Istart->Valeur, -2);
  const int avant = NbGrandeurs();
  FinBoucle();
  // FinBoucle closes the last loop only, with the size of the table as its end, one past its last
  // quantity. Loop 1 keeps an empty range, its end equal to its start.
  EXPECT_EQ(listeBoucle().Get(2)->VarEnd, avant);
  EXPECT_EQ(listeBoucle().Get(1)->VarEnd, listeBoucle().Get(1)->VarStart);
  EXPECT_FALSE(listeBoucle().DansBoucle);
}

TEST_F(Boucles, BadHeadersLeaveTheListAsItWas) {
  int p = 0, l = 0;
  ASSERT_TRUE(CompileBoucle("for k:=1 to 5 do", p, l));
  struct Cas {
    const char* texte;
    // Empty for a header that must compile. Several cases surround the nesting limit: eight
    // parentheses around 1 pass and nine fail; eight with an addition waiting at each level fail
    // too, while nine ones added in a row pass, since nothing is nested.
    const char* message;
  } cas[] = {
      {"for k:1 to 5 do", "Syntaxe de boucle for i:=exp to exp do"},
      {"for k:=1 to 5", "Syntaxe de boucle for i:=exp to exp do"},
      {"for k:=1.5 to 5 do", "Syntaxe de boucle for i:=exp to exp do"},
      {"for k:=1 to n do", "Erreur interne"},
      {"for sin:=1 to 5 do", "Nom interdit (nom de fonction : Im Re Arg Min Max...)"},
      {"for k:= to 5 do", "Erreur interne"},
      {"for k:=1 to 5 do end", "Syntaxe de boucle for i:=exp to exp do"},
      {"for k:=1 to (((((((((1))))))))) do", "Expression trop compliquée"},
      {"for k:=1 to 1+(1+(1+(1+(1+(1+(1+(1+(1+1)))))))) do", "Expression trop compliquée"},
      {"for k:=1 to ((((((((1)))))))) do", ""},
      {"for k:=1+1+1+1+1+1+1+1+1 to 2 do", ""},
      {"for k:=1 to 5 do $", "Caractère interdit"},
      {"for k:=", "Expression vide"},
  };
  int numero = 0;
  for (const auto& c : cas) {
    // each header names a new loop variable: a failed header keeps the one it created
    std::string texte = c.texte;
    // "for k:=1" becomes "for k1:=1", the next one k2, and so on. The header with sin is left as
    // it is, because its name is the fault being tested.
    if (texte.rfind("for k", 0) == 0) texte.insert(5, std::to_string(++numero));
    const bool ok = CompileBoucle(texte, p, l);
    if (*c.message) {
      EXPECT_FALSE(ok) << texte;
      EXPECT_EQ(ctx().MessageErreur, c.message) << texte;
      EXPECT_EQ(listeBoucle().Count(), 1) << texte;
    } else {
      EXPECT_TRUE(ok) << texte;
      // An accepted header has joined the list, so the list is brought back to a single loop for
      // the next case, under a name not yet taken.
      listeBoucle().Clear();
      ASSERT_TRUE(CompileBoucle("for kk" + std::to_string(numero) + ":=1 to 5 do", p, l));
    }
  }
}

TEST_F(Boucles, BlockInTheCompilePass) {
  ASSERT_TRUE(Compile({"for k:=1 to Npoints-1 do", "y=k*x", "end", "z=2*x"})) << ctx().MessageErreur;
  ASSERT_EQ(listeBoucle().Count(), 1);
  const Pelement e = listeBoucle().Get(0);
  // A loop owns the codes from VarStart up to but not including VarEnd: y falls inside, z, defined
  // after "end", outside.
  EXPECT_LE(e->VarStart, IndexNomGrandeur("y"));
  EXPECT_GT(e->VarEnd, IndexNomGrandeur("y"));
  EXPECT_LE(e->VarEnd, IndexNomGrandeur("z"));
  // the same lines compile again: the loop variable went out with the computed quantities
  ASSERT_TRUE(Compile({"for k:=1 to Npoints-1 do", "y=k*x", "end", "z=2*x"})) << ctx().MessageErreur;
  EXPECT_EQ(listeBoucle().Count(), 1);
}

// ---- analysis ----

TEST_F(Definitions, NumericTextsOfModels) {
  auto& c = ctx();
  c.NbreParamNormal() = 2;
  Tgrandeur* a = c.parametres[ParamNormal - ParamGlb][1].get();
  Tgrandeur* b = c.parametres[ParamNormal - ParamGlb][2].get();
  a->nom = "a";
  b->nom = "b";
  c.page(1).ValeurParam[0][1] = 2;
  c.page(1).ValeurParam[0][2] = 3;
  // The texts below take the parameter values of the current page, so it must be the page filled
  // just above.
  c.pageCourante = 1;
  Tmodele m;
  m.indexY = 1;
  m.calcul = NouvelOperateur(u'*', NouvelleGrandeur(a), NouvelOperateur(u'+', NouvelleGrandeur(grandeur(0)),
                                                                        NouvelleGrandeur(b)));
  EXPECT_EQ(expressionNumerique(m), "t=2,000000·(x + 3,000000)");
  int pente = -1, origine = -1;
  CherchePenteOrigine(m, pente, origine);
  // These are parameter numbers, not values: a multiplies x and is number 1, b is number 2 and
  // counts as the origin although it is added to x inside the parentheses.
  EXPECT_EQ(pente, 1);
  EXPECT_EQ(origine, 2);
  // x - (-1) is written with the two signs merged. This tree and the next are built by hand and
  // attached to nothing, so the test frees them itself.
  Pelement moins = NouvelOperateur(u'-', NouvelleGrandeur(grandeur(0)), NouveauNombre(-1));
  EXPECT_EQ(TexteNumerique(moins), "x + 1");
  LibereElement(moins);
  Pelement carre = NouvelOperateur(u'^', NouvelleGrandeur(grandeur(0)), NouveauNombre(2));
  EXPECT_EQ(TexteNumerique(carre), "x²");
  LibereElement(carre);
}

TEST_F(Definitions, SmallServices) {
  Tgrandeur* x = G("x");
  EXPECT_EQ(TitreAff(*x), "x");
  x->AffSignif = true;
  x->fonct->expression = "Abscisse";
  EXPECT_EQ(TitreAff(*x), "Abscisse");
  Experimentale("x0", "");
  EXPECT_EQ(IndexValeurInitiale(*x), IndexNomGrandeur("x0"));
  Experimentale("x[0]", "");
  // x0 still exists, so this shows that the form with brackets is preferred.
  EXPECT_EQ(IndexValeurInitiale(*x), IndexNomGrandeur("x[0]"));
  ctx().NbreParamGlb() = 3;
  ctx().parametres[0][1]->nom = "p";
  RazParametres();
  EXPECT_EQ(ctx().NbreParamGlb(), 0);
  EXPECT_TRUE(ctx().parametres[0][1]->nom.empty());
}

TEST_F(Definitions, ChangementVariableSubstitutesTheFormula) {
  ASSERT_TRUE(Compile({"y=2*x", "z=y+1"}));
  Tfonction f;
  // The substitution rewrites the tree in place, so it is given a copy and z keeps its own
  // formula.
  f.calcul = CopieArbre(G("z")->fonct->calcul);
  ChangementVariable(f, G("y"));
  // y + 1 has become 2*x + 1: the set built from the new tree must hold x and no longer y.
  SetDependF(f);
  EXPECT_TRUE(f.depend.test(0));
  EXPECT_FALSE(f.depend.test(IndexNomGrandeur("y")));
}

}  // namespace

namespace {
TEST_F(Definitions, ClassificationTable) {
  Experimentale("kc", "", Constante);
  Experimentale("g", "", ConstanteGlb);
  // The most variable quantity read decides the kind, unless something reduces it: x[2] and
  // MAX(kc*x) give one value per page, while MIN(g) stays global. For g_euler it is enough to read
  // row i-1 of another column, but not when the formula reads row i+1 as well.
  struct Cas {
    const char* ligne;
    const char* nom;
    TgenreGrandeur genre;
    TgenreCalcul genreC;
  } cas[] = {
      {"a=kc*g", "a", Constante, g_fonction},
      {"a=g+1", "a", ConstanteGlb, g_fonction},
      {"a=Npoints*2", "a", ConstanteGlb, g_fonction},
      {"a=IF(x>1,g,kc)", "a", Variable, g_fonction},
      {"a=x[2]", "a", Constante, g_fonction},
      {"a=a[i-1]+x", "a", Variable, g_euler},
      {"a=x[i-1]", "a", Variable, g_euler},
      {"a=x[i+1]-x[i-1]", "a", Variable, g_fonction},
      {"a=MAX(kc*x)", "a", Constante, g_fonction},
      {"a=MIN(g)", "a", ConstanteGlb, g_fonction},
      {"a=DIFF2(x,t)", "a", Variable, g_deriveeSeconde},
      {"a=LISSEC(x)", "a", Variable, g_lissageCentre},
  };
  for (const auto& c : cas) {
    // Each pass removes the a of the case before, so one document serves the whole table.
    ASSERT_TRUE(Compile({c.ligne})) << c.ligne << " " << ctx().MessageErreur;
    const Tgrandeur* g = G(c.nom);
    EXPECT_EQ(g->genreG, c.genre) << c.ligne;
    EXPECT_EQ(g->fonct->genreC, c.genreC) << c.ligne;
  }
}
}  // namespace

// ---- the quantities window's memo ----

namespace {
class Memo : public Definitions {
protected:
  // lignes is modified in place when the memo rewrites a call or inserts a warning, so the tests
  // pass a copy of their own.
  bool CompileMemo(std::vector<std::string>& lignes) { return CompileLignesMemo(lignes, erreur, predefinie); }
  TerreurMemo erreur;
  bool predefinie = false;
};

TEST_F(Memo, LinesAndTheirFaults) {
  struct Cas {
    std::vector<std::string> lignes;
    const char* message;  // "" when every line compiles
    // Position and length cover the memo as typed, spaces included: in "y = 2 * q" the q is at 9,
    // and "  z = y +" fails just past its 9 characters, at 10, after the 6 of the line above.
    int position, longueur, aide;
    std::vector<const char*> crees;  // quantities that exist afterwards
  } cas[] = {
      {{"' commentaire", "y = 2 * x", "; autre", "", "  "}, "", 0, 0, 0, {"y"}},
      {{"for k:=1 to Npoints-1 do", "y=k*x", "end"}, "", 0, 0, 0, {"k", "y"}},
      {{"y=2*x", "end"}, "end permis en fin de boucle", 7, 3, 0, {"y"}},
      {{"=3"}, "Pas de nom de variable à affecter", 1, 1, 0, {}},
      {{"\"=3"}, "Pas de nom de variable à affecter", 1, 1, 0, {}},
      {{"u[i+1]=u[i]+1"}, "Syntaxe : x[i]= et non x[i+1]=", 1, 6, 22, {}},
      {{"u[0]=1", "u[i]=u[i-1]+1"}, "", 0, 0, 0, {"u", "u[0]"}},
      {{"a=1", "b=0", "c=1", "y = a and b and c", "z = a or b xor c", "w = 7 mod 4 mod 2"}, "", 0, 0, 0,
       {"a", "b", "c", "y", "z", "w"}},
      {{"y = 2 * q"}, "Variable non reconnue", 9, 1, 0, {}},
      {{"y=2*x", "  z = y +"}, "Expression vide", 6 + 10, 1, 0, {"y"}},
      {{"2 + 3"}, "", 0, 0, 0, {}},
      {{"2 + sin("}, "Expression vide", 9, 1, 0, {}},
      {{"sin=2"}, "Nom interdit (nom de fonction : Im Re Arg Min Max...)", 1, 3, 0, {}},
  };
  for (const auto& c : cas) {
    SetUp();
    std::vector<std::string> lignes = c.lignes;
    const int avant = NbGrandeurs();
    const bool ok = CompileMemo(lignes);
    const std::string texte = c.lignes.back();
    EXPECT_EQ(ok, !*c.message) << texte << ": " << ctx().MessageErreur;
    if (*c.message) {
      EXPECT_EQ(ctx().MessageErreur, c.message) << texte;
      EXPECT_EQ(erreur.position, c.position) << texte;
      EXPECT_EQ(erreur.longueur, c.longueur) << texte;
      EXPECT_EQ(erreur.aide, c.aide) << texte;
    } else {
      // When the lines compile, crees must list everything they made, the loop variable and u[0]
      // included; "2 + 3" compiles and makes nothing.
      EXPECT_EQ(NbGrandeurs(), avant + static_cast<int>(c.crees.size())) << texte;
    }
    for (const char* nom : c.crees) EXPECT_NE(G(nom), nullptr) << texte << " " << nom;
    EXPECT_FALSE(predefinie) << texte;
  }
}

TEST_F(Memo, MemoryShortLeavesTheQuantitiesAsTheyWere) {
  const std::vector<std::string> avant = {"y = 2*x", "c = 7"};
  std::vector<std::string> lignes = avant;
  ASSERT_TRUE(CompileMemo(lignes)) << ctx().MessageErreur;
  G("y")->GenreMecanique = gm_vitesse;  // a property the memo does not give
  const int nAvant = NbGrandeurs();
  // the allocation of the k-th column fails: either the compilation went through, or nothing changed
  bool refusee = false;
  for (int k = 0; k < 8; ++k) {
    std::vector<std::string> nouvelles = {"y = 3*x", "z = 4*x", "w = 5*x", "v = 6*x"};
    dialoguesParDefaut().erreurs.clear();
    echecAllocation::Programme(k);
    // The previous lines go in as the last argument. After a refusal the old formula, the old
    // values and the property set by hand must all be there again, not only the number of
    // quantities.
    const bool ok = CompileLignesMemo(nouvelles, erreur, predefinie, avant);
    // Switched off before the checks, which allocate too, as does the compilation that ends each
    // turn.
    echecAllocation::Programme(-1);
    if (ok) {
      EXPECT_TRUE(dialoguesParDefaut().erreurs.empty()) << k;
      EXPECT_NE(G("v"), nullptr) << k;
    } else {
      refusee = true;
      // told once, by the table that could not grow
      EXPECT_EQ(dialoguesParDefaut().erreurs, std::vector<std::string>{"Mémoire insuffisante"}) << k;
      EXPECT_EQ(ctx().MessageErreur, "Mémoire insuffisante") << k;
      EXPECT_EQ(NbGrandeurs(), nAvant) << k;
      EXPECT_EQ(G("z"), nullptr) << k;
      ASSERT_NE(G("y"), nullptr) << k;
      EXPECT_EQ(G("y")->fonct->expression, "2*x") << k;
      EXPECT_EQ(G("y")->GenreMecanique, gm_vitesse) << k;
      EXPECT_EQ((*ctx().page(1).ValeurVar[IndexNomGrandeur("y")])[3], 8) << k;
    }
    // Whatever happened, the next k must start from the same two lines, and y must still carry its
    // GenreMecanique.
    lignes = avant;
    ASSERT_TRUE(CompileMemo(lignes)) << ctx().MessageErreur;
  }
  // Without at least one refusal the loop would have checked nothing about going back.
  EXPECT_TRUE(refusee);
}

TEST_F(Memo, EveryLogicalOperatorIsProtected) {
  std::vector<std::string> lignes = {"a=1", "b=0", "c=1", "y = a and b and c", "z = a or b or c"};
  ASSERT_TRUE(CompileMemo(lignes)) << ctx().MessageErreur;
  // Spaces are dropped before compiling, so a second "and" left unprotected would join its
  // neighbours into the name bandc.
  EXPECT_EQ(G("bandc"), nullptr);
  EXPECT_DOUBLE_EQ(G("y")->valeurCourante, 0);
  EXPECT_DOUBLE_EQ(G("z")->valeurCourante, 1);
  // a line with one operator compiles as before
  lignes = {"a=1", "b=1", "y = a and b"};
  ASSERT_TRUE(CompileMemo(lignes)) << ctx().MessageErreur;
  EXPECT_DOUBLE_EQ(G("y")->valeurCourante, 1);
  // a name that only contains the letters is not an operator
  lignes = {"band=2", "y = band*3"};
  ASSERT_TRUE(CompileMemo(lignes)) << ctx().MessageErreur;
  EXPECT_DOUBLE_EQ(G("y")->valeurCourante, 6);
}

TEST_F(Memo, RecurrenceWithInitialValue) {
  std::vector<std::string> lignes = {"u[0]=1", "u[i]=u[i-1]+1"};
  ASSERT_TRUE(CompileMemo(lignes)) << ctx().MessageErreur;
  Tgrandeur* u = G("u");
  EXPECT_EQ(u->fonct->genreC, g_euler);
  EXPECT_EQ(IndexNomGrandeur("u"), NbGrandeurs() - 1);  // moved after what it reads
  const TVecteur& col = *ctx().page(1).ValeurVar[IndexNomGrandeur("u")];
  for (int r = 0; r < 4; ++r) EXPECT_DOUBLE_EQ(col[r], r + 1) << r;
  // the initial value alone leaves u predefined
  lignes = {"u[0]=1"};
  // Here a quantity without its formula is no fault: the call returns true, and predefinie and the
  // message tell that u is still waiting. Through CompileDefinitions, a name left at "a=" makes
  // the pass fail with this same message.
  EXPECT_TRUE(CompileMemo(lignes));
  EXPECT_TRUE(predefinie);
  EXPECT_EQ(ctx().MessageErreur, "Définir la grandeur prédéfinie par x= ou x[0]=a");
  EXPECT_EQ(G("u")->fonct->genreC, g_forward);
}

TEST_F(Memo, ModelParameterWarningInsertedOnce) {
  ctx().NbreParamNormal() = 1;
  ctx().parametres[ParamNormal - ParamGlb][1]->nom = "k";
  std::vector<std::string> lignes = {"y=k*x", "z=2*x"};
  ASSERT_TRUE(CompileMemo(lignes)) << ctx().MessageErreur;
  const std::vector<std::string> attendu = {
      "y=k*x", "'Utilisation d'un paramètre de modélisation (donc susceptible de disparaître)", "z=2*x"};
  EXPECT_EQ(lignes, attendu);
  // The memo now contains the warning, which its leading quote turns into a comment. Compiling
  // again must recognise it and not add a second one under the same line.
  ASSERT_TRUE(CompileMemo(lignes));
  EXPECT_EQ(lignes, attendu);
}

TEST_F(Memo, OldSignalCallRewrittenInTheMemo) {
  std::vector<std::string> lignes = {"f0=50", "u = 2 * creneau(f0, 0.5)", "b=bruit(0.1,3)"};
  ASSERT_TRUE(CompileMemo(lignes)) << ctx().MessageErreur;
  // The old call named no abscissa, so x is put in front of its arguments; bruit becomes Noise and
  // loses its second argument. The rewritten lines also come back without their spaces.
  EXPECT_EQ(lignes[1], "u=2*creneau(x,f0,0.5)");
  EXPECT_EQ(lignes[2], "b=Noise(0.1)");
}

TEST_F(Memo, FaultOffsetCountsEveryEarlierLine) {
  // the error of line 3 is counted from the start of the text: "y=2*x" (6) + "   " (4) + "z=q"
  std::vector<std::string> lignes = {"y=2*x", "   ", "z=q"};
  EXPECT_FALSE(CompileMemo(lignes));
  EXPECT_EQ(erreur.position, 6 + 4 + 3);
}
}  // namespace
