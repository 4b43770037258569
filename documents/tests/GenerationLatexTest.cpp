// The LaTeX generator: compiled formulas in math mode (brackets kept where the meaning needs them), the definition
// line of each kind of quantity, the preamble, tables and the file written atomically. Its compile by pdflatex is
// in documents/ui/tests/latex.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "base/Essais.h"
#include "data/Contexte.h"
#include "calc/Definitions.h"
#include "data/LignesLatex.h"
#include "data/TableGrandeurs.h"
#include "documents/GenerationLatex.h"
#include "formula/Modele.h"
#include "formula/OutilsFormule.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the CR of each line end, which the file test compares. A file that cannot be
// opened gives an empty string.
std::string Lit(const fs::path& nom) {
  std::ifstream in(nom, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The column count comes from the first row, so every other row needs at least as many cells. The
// accessor holds its own copy of the rows and stays valid after the argument is gone.
TgrilleTexte Grille(std::vector<std::vector<std::string>> lignes) {
  TgrilleTexte g;
  g.lignes = static_cast<int>(lignes.size());
  g.colonnes = lignes.empty() ? 0 : static_cast<int>(lignes[0].size());
  g.cellule = [lignes](int l, int c) { return lignes[l][c]; };
  return g;
}

class GenerationLatex : public ::testing::Test {
protected:
  DocumentFormules doc;  // x, y, t, k, g
  void SetUp() override {
    doc.Ajoute("a", Variable);
    doc.Ajoute("b", Variable);
    doc.Ajoute("c", Variable);
    doc.Ajoute("Δt", Variable);
  }
  // Compiles into the fixture's formula and converts that tree at once. A failed compile is
  // reported with its message, but the test goes on.
  std::string Latex(const std::string& formule) {
    EXPECT_TRUE(doc.Compile(formule)) << formule << " : " << doc.Message();
    return ElementVersLatex(doc.f.calcul);
  }
};

TEST_F(GenerationLatex, Formules) {
  struct Cas {
    const char* formule;
    const char* latex;
  };
  // "a+(b-c)" loses its brackets because the sum is the same without them, while "a-(b-c)" must
  // keep them: with 7, 3 and 2 it gives 6, against 2 for 7-3-2. A fraction needs none around its
  // numerator, as the braces already group it.
  const Cas cas[] = {
      // brackets: only where the reading needs them
      {"a*(b+c)", "a\\cdot (b+c)"},
      {"(a+b)*c", "(a+b)\\cdot c"},
      {"(a+b)/c", "\\frac{a+b}{c}"},
      {"(a+b)^3", "(a+b)^{3}"},
      {"a-(b+c)", "a-(b+c)"},
      {"a-(b-c)", "a-(b-c)"},
      {"a+(b-c)", "a+b-c"},
      {"a-b*c", "a-b\\cdot c"},
      {"-(a+b)", "-(a+b)"},
      {"-a*b", "-a\\cdot b"},
      {"(a*b)^3", "(a\\cdot b)^{3}"},
      {"(a/b)^c", "(\\frac{a}{b})^{c}"},
      {"SQR(a+b)", "(a+b)^{2}"},
      {"SQR(a)", "a^{2}"},
      {"FACT(a*b)", "(a\\cdot b)!"},
      {"FACT(a)", "a!"},
      // a second exponent on a square: x^{2}^{2} would not compile
      {"SQR(a)^3", "(a^{2})^{3}"},
      {"SQR(SQR(a))", "(a^{2})^{2}"},
      {"a^(b+c)", "a^{b+c}"},
      // names, numbers, functions
      {"Δt*2.5", "\\Delta t\\cdot 2.5"},
      {"SIN(a)+COS(b)", "\\sin (a)+\\cos (b)"},
      {"EXP(a)*LN(b)*LOG(c)", "\\exp(a)\\cdot \\ln (b)\\cdot \\log (c)"},
      {"SQRT(a)", "\\sqrt{a}"},
      {"ABS(a-b)", "\\| a-b \\|"},
      {"ATAN(a)", "\\arctan (a)"},
      {"INT(a)", "\\lfloor {a} \\rfloor"},
      {"CEIL(a)", "\\lceil {a} \\rceil"},
      {"ECH(t)", "\\Upsilon (t)"},
      {"ERF(a)", "\\rm {erf}(a)"},
      {"SIGN(a)", "sign(a)"},
      {"ROUND(a)", "round(a)"},
      {"CH(a)", "\\cosh (a)"},
      {"GAMMA(a)", "\\Gamma (a)"},
      {"IF(a>2,1,0)", " \\textrm{if } a>2 \\newline \\textrm{ then } 1 \\newline \\textrm{ else } 0"},
      {"PIECEWISE(a<1,0,a<2,1,2)", "\\begin{dcases} a<1& 0\\\\a<2& 1\\\\\\text{else} & 2\\\\\\end{dcases}"},
      // column functions
      {"MOY(x)", "moy(x)"},
      {"MAX(x)+MIN(a*b)", "max(x)+min(a\\cdot b)"},
      {"PENTE(y,x)", "pente(y,x)"},
      {"EFF(x)", "eff(x)"},
      {"x[3]", "x[3]"},
  };
  for (const Cas& c : cas) EXPECT_EQ(Latex(c.formule), c.latex) << c.formule;
  // A missing tree gives empty text, so a caller can convert a formula that did not compile.
  EXPECT_EQ(ElementVersLatex(nullptr), "");
  EXPECT_EQ(ElementVersLatex(elementPi), "\\pi");
}

TEST_F(GenerationLatex, NomsEnModeMath) {
  // The space after the command is needed: without it LaTeX would read a single command named
  // \Deltat.
  EXPECT_EQ(NomMathLatex("Δt"), "\\Delta t");
  EXPECT_EQ(NomMathLatex("x²"), "x2");
  EXPECT_EQ(NomMathLatex("x%"), "x\\%");
  // what a foreign file may have put in a name shows as written
  EXPECT_EQ(NomMathLatex("T_e{$}\\^~"), "T\\_e\\{\\$\\}\\backslash \\hat{}\\sim ");
}

TEST_F(GenerationLatex, DefinitionsParGenre) {
  auto& c = ctx();
  ASSERT_TRUE(CompileDefinitions({"v=a*(b+c)", "u=(a+b)/c"}, doc.pos, doc.lon)) << c.MessageErreur;
  struct Cas {
    const char* nom;
    const char* ligne;
  };
  // GrandeurVersLatex appends to the shared list, so each group of checks starts from an empty
  // one.
  c.LignesLatex.clear();
  for (const char* n : {"v", "u"}) GrandeurVersLatex(IndexNom(n));
  EXPECT_EQ(c.LignesLatex, (std::vector<std::string>{"\\[ v=a\\cdot (b+c) \\]", "\\[ u=\\frac{a+b}{c} \\]"}));
  // a smoothing shows its formula text; a formula that did not compile the bare prefix; an experimental
  // quantity its description, escaped
  Tgrandeur* l = doc.Ajoute("l", Variable, g_lissageGlissant);
  l->fonct->expression = "LISSEG(x,3)";
  Tgrandeur* z = doc.Ajoute("z", Variable, g_fonction);
  z->fonct->expression = "x+";
  Tgrandeur* e = doc.Ajoute("e", Variable, g_experimentale);
  e->fonct->expression = "T_ext à 10 $";
  // No description is set for w, so it adds no line; the g_euler quantity below adds none either,
  // although it has an expression.
  Tgrandeur* vide = doc.Ajoute("w", Variable, g_experimentale);
  Tgrandeur* euler = doc.Ajoute("eu", Variable, g_euler);
  euler->fonct->expression = "x";
  c.LignesLatex.clear();
  for (Tgrandeur* g : {l, z, e, vide, euler}) GrandeurVersLatex(g->indexG);
  // An unknown code, a negative one and one past the table must add nothing: the eight calls give
  // three lines.
  GrandeurVersLatex(grandeurInconnue);
  GrandeurVersLatex(-1);
  GrandeurVersLatex(500);
  EXPECT_EQ(c.LignesLatex, (std::vector<std::string>{"\\[ l=\\text{LISSEG(x,3)} \\]", "\\[ z= \\]",
                                                     "\\[ e=\\text{T\\_ext à 10 \\$} \\]"}));
}

TEST_F(GenerationLatex, EquationsDifferentiellesEtModeles) {
  auto& c = ctx();
  ASSERT_TRUE(CompileDefinitions({"v=DIFF(a,t)", "q'=-k*q"}, doc.pos, doc.lon)) << c.MessageErreur;
  c.LignesLatex.clear();
  GrandeurVersLatex(IndexNom("v"));
  GrandeurVersLatex(IndexNom("q"));
  ASSERT_EQ(c.LignesLatex.size(), 2u);
  EXPECT_EQ(c.LignesLatex[0], "\\[ v=\\frac{ \\mathrm{d} a}{ \\mathrm{d} t} \\]");
  // The equation q'=-k*q names no variable of derivation; the line writes it over x.
  EXPECT_EQ(c.LignesLatex[1], "\\[ \\frac{ \\mathrm{d} q}{ \\mathrm{d} x}=-k\\cdot q \\]");
  Tmodele m;
  m.addrY = grandeur(IndexNom("a"));
  ASSERT_TRUE(doc.Compile("b*(c-1)"));
  m.calcul = doc.f.calcul;
  // The tree now belongs to the model, so the formula lets go of it and a single holder remains.
  doc.f.calcul = nullptr;
  c.LignesLatex.clear();
  // The left side comes from addrY and the right side from calcul, without any source text of the
  // model.
  AjouteModeleLatex(m);
  EXPECT_EQ(c.LignesLatex, std::vector<std::string>{"\\[ a=b\\cdot (c-1) \\]"});
}

// The formula read back from its LaTeX text: fractions, products, exponents, the integer operators, the
// comparisons of IF and the functions below, with every brace group a bracket.
std::string Relit(std::string_view s) {
  // Works from left to right and calls itself on the content of each brace group. For example
  // \frac{a+b}{c} becomes ((a+b)/(c)), and (a+b)^{3} becomes (a+b)^(3). The added brackets keep
  // the grouping that braces give in LaTeX, so the result can be compiled again and compared by
  // value.
  std::string r;
  size_t i = 0;
  // the brace group that starts at s[i] ('{'), i moved past it
  auto groupe = [&]() {
    size_t fin = i + 1;
    // n is the brace depth, 1 for the opening brace, so nested groups are passed over and fin
    // stops on the matching closing brace.
    for (int n = 1; fin < s.size(); ++fin) {
      if (s[fin] == '{') ++n;
      if (s[fin] == '}' && --n == 0) break;
    }
    const std::string g = Relit(s.substr(i + 1, fin - i - 1));
    i = fin + 1;
    return "(" + g + ")";
  };
  // The spaces belong to the marks: they are consumed with the command, so none is left in the
  // formula.
  static const std::pair<const char*, const char*> mots[] = {
      {"\\cdot ", "*"}, {"\\exp(", "EXP("}, {"\\ln (", "LN("}, {"\\sin (", "SIN("}, {"\\cos (", "COS("},
      {"\\leq ", "\u2264"}, {"\\geq ", "\u2265"}, {" \\land ", " AND "}, {" \\lor ", " OR "},
      {" \\oplus ", " XOR "}, {" \\bmod ", " MOD "}, {" \\textrm{if } ", "IF("},
      {" \\newline \\textrm{ then } ", ","}, {" \\newline \\textrm{ else } ", ","}};
  // The LaTeX of IF has no closing mark, so the bracket opened by "IF(" is added at the very end.
  // This holds for a test that runs to the end of the text, as in the formulas below.
  bool si = false;
  while (i < s.size()) {
    const std::string_view reste = s.substr(i);
    if (reste.starts_with("\\frac{")) {
      // Skips the five characters of \frac and stops on the brace, where groupe must start.
      i += 5;
      // The numerator is read in its own statement because groupe moves i; two calls in one
      // expression would have no guaranteed order.
      const std::string haut = groupe();
      r += "(" + haut + "/" + groupe() + ")";
    } else if (reste.starts_with("\\sqrt{")) {
      i += 5;
      r += "SQRT" + groupe();
    } else if (reste.starts_with("^{")) {
      ++i;
      r += "^" + groupe();
    } else {
      bool trouve = false;
      for (const auto& [latex, formule] : mots)
        if (reste.starts_with(latex)) {
          r += formule;
          si = si || std::string_view(formule) == "IF(";
          i += std::string_view(latex).size();
          trouve = true;
          break;
        }
      // Names, digits, round brackets, + and - read the same in both notations and are copied one
      // character at a time.
      if (!trouve) r += s[i++];
    }
  }
  return si ? r + ")" : r;
}

TEST_F(GenerationLatex, OperateursEtPrioritesGardentLeurSens) {
  const char* formules[] = {
      "a-(b-c)", "a-(b+c)", "a/(b*c)", "(a/b)/c", "a/(b/c)", "a/b*c", "2*a/(b+c)", "-(a-b)/c", "(a+b)*(a-c)",
      "a-(-b)", "a+(-2)", "a*(-2)", "-a^3", "a^b^c", "(a*b)^c", "a^(b-c)", "(a+b)^c", "(-a)^3", "SQR(a-b)",
      "EXP(-a/b)", "a*EXP(-c/b)", "SQRT(a+b)^3", "LN(a/b)*c",
      // the integer operators stand at the level of + and -
      "a MOD b", "(a+b) MOD c", "a+b MOD c", "a MOD (b+c)", "a-(b MOD c)", "a+(b MOD c)", "(a MOD b)*c",
      "a*b MOD c", "a AND b", "a OR b+c", "a OR (b AND c)", "a XOR b-c", "a-(b XOR c)",
      // comparisons of a test
      "IF(a\u2264b,a,b)", "IF(a\u2265b,1,2)", "IF(a<b-c,1,2)", "IF(a=b,1,2)", "IF(a>b*c,1,2)"};
  // Values of a, b and c. Several sets are used because one alone could give the same result for
  // two different groupings.
  const double jeux[][3] = {{1.5, 2.25, 0.8}, {3, 0.5, 4}, {7, 3, 2}, {12, 5, 6}};
  Tgrandeur* abc[] = {grandeur(IndexNom("a")), grandeur(IndexNom("b")), grandeur(IndexNom("c"))};
  // Compiles once, then evaluates the tree for each set by writing the current values directly. A
  // formula that fails to compile gives NaN for each set, so the caller still gets a full vector.
  auto valeurs = [&](const std::string& formule) {
    std::vector<double> v;
    EXPECT_TRUE(doc.Compile(formule)) << formule << " : " << doc.Message();
    for (const auto& j : jeux) {
      for (int k = 0; k < 3; ++k) abc[k]->valeurCourante = j[k];
      v.push_back(doc.f.calcul ? CalculExpression(doc.f.calcul) : NaN);
    }
    return v;
  };
  for (const char* f : formules) {
    const std::vector<double> attendu = valeurs(f);
    // The expected values are already copied out, as this compiles into the same formula object
    // again.
    const std::string latex = Latex(f), relu = Relit(latex);
    const std::vector<double> lu = valeurs(relu);
    // Counts the sets with a finite result. Without it, a formula that gave NaN for every set
    // would pass on the NaN comparison alone.
    int finies = 0;
    for (size_t k = 0; k < attendu.size(); ++k) {
      finies += std::isfinite(attendu[k]);
      if (std::isnan(attendu[k])) EXPECT_TRUE(std::isnan(lu[k])) << f << " -> " << latex;
      else EXPECT_NEAR(lu[k], attendu[k], 1e-12 * std::max(1.0, std::fabs(attendu[k]))) << f << " -> " << latex;
    }
    EXPECT_GT(finies, 0) << f;
  }
}

// A fitted model whose divisor parameter the fit holds as its inverse still divides in the report.
TEST_F(GenerationLatex, ModeleAvecParametreInverse) {
  auto& c = ctx();
  // No parameter starts inverted and all of them may be, so compiling the model decides; the
  // assertion below confirms that it chose to invert q.
  c.ParamInverse.fill(false);
  c.ParamInversable.fill(true);
  Tmodele& m = *c.fonctionTheorique[1];
  int pos = 0, lon = 0;
  ASSERT_TRUE(compileM(m, "y=p*exp(-t/q)", pos, lon)) << c.MessageErreur;
  Tgrandeur *p = grandeur(IndexNom("p")), *q = grandeur(IndexNom("q"));
  ASSERT_TRUE(p && q);
  // The flags are indexed by parameter rank, hence the subtraction of the first normal parameter's
  // code.
  ASSERT_TRUE(c.ParamInverse[q->indexG - BaseParam(ParamNormal)]);
  c.LignesLatex.clear();
  AjouteModeleLatex(m);
  ASSERT_EQ(c.LignesLatex.size(), 1u);
  EXPECT_EQ(c.LignesLatex[0], "\\[ y=p\\cdot \\exp(-\\frac{t}{q}) \\]");
  // its value: the parameters as two variables, the fit's own tree with q held as 1/q
  const std::string ligne = c.LignesLatex[0];
  // Drops the five characters before the expression, "\[ y=", and the three after it, " \]", which
  // makes 8 in all. What remains reads back as p*EXP(-((t)/(q))).
  std::string relu = Relit(ligne.substr(5, ligne.size() - 8));
  // A replacement by character is enough because the function name comes back in capitals: the P
  // of EXP is not touched.
  std::replace(relu.begin(), relu.end(), 'p', 'a');
  std::replace(relu.begin(), relu.end(), 'q', 'b');
  p->valeurCourante = 2.5;
  // The fit's tree multiplies by q, so q holds 1/0.4 = 2.5, while b below takes 0.4 because the
  // report divides. Both exponents are -0.75: -0.3*2.5 and -0.3/0.4.
  q->valeurCourante = 1 / 0.4;
  grandeur(IndexNom("t"))->valeurCourante = 0.3;
  const double attendu = CalculExpression(m.calcul);
  ASSERT_TRUE(doc.Compile(relu)) << relu;
  grandeur(IndexNom("a"))->valeurCourante = 2.5;
  grandeur(IndexNom("b"))->valeurCourante = 0.4;
  EXPECT_NEAR(CalculExpression(doc.f.calcul), attendu, 1e-12) << relu;
  // Ties both results to the plain formula, so that two trees wrong in the same way would not
  // pass.
  EXPECT_NEAR(attendu, 2.5 * std::exp(-0.3 / 0.4), 1e-12);
}

TEST_F(GenerationLatex, EnteteEtLignes) {
  auto& L = ctx().LignesLatex;
  // A leftover line, to prove that the header starts a new report instead of adding to the last
  // one.
  L.push_back("reste d'un rapport précédent");
  EnteteLatex("TP n°2 : T_ext & 10 $", "\\input{x}", "");
  EXPECT_EQ(L.front(), "%!TEX encoding = UTF-8 Unicode");
  EXPECT_EQ(std::count(L.begin(), L.end(), "reste d'un rapport précédent"), 0);
  EXPECT_NE(std::find(L.begin(), L.end(), "\\title{TP n\\degres2 : T\\_ext \\& 10 \\$}"), L.end());
  // A command typed as the author's name is printed as text, not run by LaTeX.
  EXPECT_NE(std::find(L.begin(), L.end(), "\\author{\\textbackslash{}input\\{x\\}}"), L.end());
  // no date: LaTeX's own
  EXPECT_EQ(std::count_if(L.begin(), L.end(), [](const std::string& l) { return l.rfind("\\date", 0) == 0; }), 0);
  EXPECT_EQ(L.back(), "\\maketitle");
  EnteteLatex("t", "a", "17/12/2026");
  EXPECT_NE(std::find(L.begin(), L.end(), "\\date{17/12/2026}"), L.end());
  L.clear();
  // An empty item adds no line: the expected list begins with the next one.
  AjouteItemLatex("");
  AjouteItemLatex("x : position");
  // In running text ² becomes a small math group, whereas a name already in math mode has it
  // reduced to a plain 2.
  AjouteParagrapheLatex("Page 1 x²");
  AjouteTexteLatex("x ± 5 %");
  FinLatex();
  EXPECT_EQ(L, (std::vector<std::string>{"\\item x : position", "\\paragraph{Page 1 x${^2}$}", "x $\\pm$ 5 \\%",
                                         "\\end{document}"}));
}

TEST_F(GenerationLatex, Tableaux) {
  auto& L = ctx().LignesLatex;
  L.clear();
  // Rows that contain text end with \cr, those made of numbers or blanks with \\. The decimal
  // comma of "1,5" and the exponent of "-2.5E-3" count as numbers, and an empty cell still gets
  // its separator.
  AjouteTableauLatex(Grille({{"t", "x"}, {"s", "m²"}, {"0", "1,5"}, {"-2.5E-3", ""}, {"1:30", "T_ext"}}));
  EXPECT_EQ(L, (std::vector<std::string>{"", "\\begin{tabular}{|c|c|}", "t & x\\cr", "s & m${^2}$\\cr",
                                         "0 & 1,5\\\\", "-2.5E-3 & \\\\", "1:30 & T\\_ext\\cr",
                                         "\\end{tabular}"}));
  L.clear();
  // A grid without rows adds nothing, not even an empty tabular.
  AjouteTableauLatex(Grille({}));
  EXPECT_TRUE(L.empty());
}

TEST_F(GenerationLatex, FichierEcritEnEntier) {
  // The process number keeps runs at the same time apart; the removal below clears what an earlier
  // run with the same number may have left.
  const fs::path dossier = fs::temp_directory_path() / ("vex_latex_" + std::to_string(getpid()));
  fs::remove_all(dossier);
  fs::create_directories(dossier);
  auto& L = ctx().LignesLatex;
  L = {"\\documentclass{article}", "", "é"};
  const fs::path cible = dossier / "rapport.tex";
  std::string erreur;
  ASSERT_TRUE(EcritFichierLatex(cible.string(), &erreur)) << erreur;
  EXPECT_EQ(Lit(cible), "\\documentclass{article}\r\n\r\né\r\n");
  // the lines are kept after writing
  EXPECT_EQ(L.size(), 3u);
  // a missing folder, a read-only folder: the message, the old file as it was
  EXPECT_FALSE(EcritFichierLatex((dossier / "absent" / "r.tex").string(), &erreur));
  EXPECT_EQ(erreur, "Erreur d'écriture du fichier");
  {
    // The refusal lasts as long as this object, so the block ends it before the folder is read and
    // removed.
    TEcritureRefusee refus(dossier.string());
    L = {"autre"};
    // Cleared so that the message of the previous failure cannot satisfy the next check.
    erreur.clear();
    EXPECT_FALSE(EcritFichierLatex(cible.string(), &erreur));
    EXPECT_EQ(erreur, "Erreur d'écriture du fichier");
  }
  EXPECT_EQ(Lit(cible), "\\documentclass{article}\r\n\r\né\r\n");
  // The report is the only entry left: the failed write leaves no temporary file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dossier), fs::directory_iterator{}), 1);
  fs::remove_all(dossier);
}

}  // namespace
