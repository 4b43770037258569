/*
 * Compares the generated MathML with strings built by hand, then passes the fragments to xmllint
 * and to a short Python script, both of which must be installed. The fixture works on the global
 * context behind ctx(), which SetUp resets and fills with four quantities; the tests compile
 * definitions into it or set models directly, and read the result through PageMathML. Further
 * tests cover names, unknown and very deep nodes, the order of the page's entries and the writing
 * of the file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "MathmlPresentation.h"
#include "OutilsDocument.h"
#include "calc/Definitions.h"
#include "data/TableGrandeurs.h"
#include "fileio/DossierTemp.h"
#include "text/Dossiers.h"

namespace {

// Written again here rather than shared with the code under test, so that a change to its tags
// makes the comparisons fail.
std::string Mi(const std::string& t) { return "<m:mi>" + t + "</m:mi>"; }
std::string Mo(const std::string& t) { return "<m:mo>" + t + "</m:mo>"; }
std::string Mn(const std::string& t) { return "<m:mn>" + t + "</m:mn>"; }
std::string R(const std::string& t) { return "<m:mrow>" + t + "</m:mrow>"; }

// Every fragment is well-formed XML (xmllint), and every mfrac, msup and msubsup has the children MathML needs.
void VerifieXml(const std::vector<std::string>& fragments) {
  TDossierTemp dossier;
  // The fragments use the prefix "m" without declaring it, so a common root element declares it
  // for them and makes one document of the list.
  std::string xml = "<racine xmlns:m=\"http://www.w3.org/1998/Math/MathML\">\n";
  for (const auto& f : fragments) xml += f + "\n";
  TDossierTemp::Ecrit(dossier / "fragments.xml", xml + "</racine>\n");
  // The exit status is 0 only if the whole document parses; on failure the XML is printed with the
  // test's message.
  EXPECT_EQ(std::system(("xmllint --noout '" + (dossier / "fragments.xml") + "'").c_str()), 0) << xml;
  // sys.exit with a text prints it and ends with status 1, so the first element with a wrong
  // number of children fails the expectation below.
  TDossierTemp::Ecrit(dossier / "enfants.py", R"(import sys, xml.etree.ElementTree as E
M = '{http://www.w3.org/1998/Math/MathML}'
attendus = {'mfrac': 2, 'msup': 2, 'msubsup': 3, 'msqrt': 1}
for e in E.parse(sys.argv[1]).getroot().iter():
    nom = e.tag.replace(M, '')
    if nom in attendus and len(e) != attendus[nom]:
        sys.exit(nom + ' a ' + str(len(e)) + ' enfants')
    if nom in ('mi', 'mn', 'mo', 'mtext') and len(e):
        sys.exit(nom + ' contient des éléments')
)");
  EXPECT_EQ(std::system(("/usr/bin/python3 '" + (dossier / "enfants.py") + "' '" + (dossier / "fragments.xml") + "'").c_str()), 0);
}

// Experimental variables x, a, b, c on one page.
class MathmlTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetContexte();
    ASSERT_TRUE(AjoutePage());
    // The order fixes the indices that other tests use: x is 0, a is 1, b is 2 and c is 3.
    for (const char* n : {"x", "a", "b", "c"}) AjouteEssai(n, Variable);
    // The number of points is set before the values are written. Point i of quantity k then holds
    // 1 + i + k, so b, with k = 2, runs from 3 to 6.
    ASSERT_TRUE(ctx().page(1).SetNmes(4));
    for (int k = 0; k < 4; ++k)
      for (int i = 0; i < 4; ++i) (*ctx().page(1).ValeurVar[k])[i] = 1 + i + k;
    ctx().pageCourante = 1;
  }
  ::testing::AssertionResult Compile(const std::vector<std::string>& lignes) {
    int pos = 0, lon = 0;
    // A failed compilation carries the context's error message into the test report.
    if (CompileDefinitions(lignes, pos, lon)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ctx().MessageErreur;
  }
  // What the page shows after the quantity's name.
  static std::string Partie(const std::string& nom) {
    // The whole beginning of the line, name included, is matched, so a y on the right of another
    // definition is not taken for this one. What lies between the fixed beginning and end is
    // returned.
    const std::string debut = "<m:math display='block'><m:semantics><m:mrow>" + IdentificateurMathML(nom);
    const std::string fin = "</m:mrow></m:semantics></m:math>";
    for (const std::string& l : PageMathML())
      if (l.rfind(debut, 0) == 0) return l.substr(debut.size(), l.size() - debut.size() - fin.size());
    // A word that no expected markup equals, so a missing line shows up as a plain mismatch.
    return "absente";
  }
};

// One definition per form of markup. A sum on the left of a product is expected with explicit
// parentheses in a row, one on the right with mfenced, as the builder treats the two sides
// differently.
TEST_F(MathmlTest, Definitions) {
  const std::string egal = Mo("=");
  const std::string ab = R(Mi("a") + Mo("+") + Mi("b")), bc = R(Mi("b") + Mo("+") + Mi("c"));
  const struct {
    std::string ligne, attendu;
  } cas[] = {
      {"y=a*(b+c)", R(Mi("a") + Mo("&#x00B7;") + "<m:mfenced>" + bc + "</m:mfenced>")},
      {"y=(a+b)*c", R(R(Mo("(") + ab + Mo(")")) + Mo("&#x00B7;") + Mi("c"))},
      {"y=(a+b)^c", "<m:msup>" + R(Mo("(") + ab + Mo(")")) + Mi("c") + "</m:msup>"},
      {"y=-x", R(Mo("-") + Mi("x"))},
      {"y=1/x", "<m:mfrac>" + Mn("1") + Mi("x") + "</m:mfrac>"},
      {"y=a/(b+c)", "<m:mfrac>" + Mi("a") + bc + "</m:mfrac>"},
      {"y=x^2", "<m:msup>" + Mi("x") + Mn("2") + "</m:msup>"},
      {"y=sqrt(x)", "<m:msqrt>" + R(Mi("x")) + "</m:msqrt>"},
      {"y=abs(x)", R(Mo("|") + Mi("x") + Mo("|"))},
      {"y=gamma(x)", R(Mo("&#915;") + Mo("(") + Mi("x") + Mo(")"))},
      {"y=sin(x)", R("<m:mi type='function'>sin</m:mi>" + Mo("(") + Mi("x") + Mo(")"))},
      {"y=2.5*pi", R(Mn("2.5") + Mo("&#x00B7;") + Mi("&#960;"))},
      {"y=IF(x>a,b,c)",
       R("<m:mtext mathvariant='bold'> &#x205F;&#x200A; if &#x205F;&#x200A; </m:mtext>" + R(Mi("x") + Mo("&gt;") + Mi("a")) +
         "<m:mtext mathvariant='bold'>,&#x205F;&#x200A; then &#x205F;&#x200A; </m:mtext>" + Mi("b") +
         "<m:mtext mathvariant='bold'>,&#x205F;&#x200A; else &#x205F;&#x200A;</m:mtext>" + Mi("c"))},
      {"y=PIECEWISE(x<a,b,x<b,c,a)",
       R(Mo("{") + R("<m:mtable><m:mtr><m:mtd>" + R(Mi("x") + Mo("&lt;") + Mi("a")) + "</m:mtd><m:mtd>" + Mi("b") +
                     "</m:mtd></m:mtr><m:mtr><m:mtd>" + R(Mi("x") + Mo("&lt;") + Mi("b")) + "</m:mtd><m:mtd>" +
                     Mi("c") + "</m:mtd></m:mtr><m:mtr><m:mtd><m:mtext>else</m:mtext></m:mtd><m:mtd>" + Mi("a") +
                     "</m:mtd></m:mtr></m:mtable>"))},
      {"y=MOY(x)", R(Mi("moy") + Mo("(") + Mi("x") + Mo(")"))},
      {"y=DIFF(a,x)", "<m:mfrac>" + R(Mo("d") + Mi("a")) + R(Mo("d") + Mi("x")) + "</m:mfrac>"},
      {"y=INTG(a,x,0,1)",
       R("<m:msubsup>" + Mo("&#8747;") + Mn("0") + Mn("1") + "</m:msubsup>" + Mi("a") + R(Mo("d") + Mi("i")))},
      {"y=CNP(5,2)", "<m:msubsup>" + Mi("C") + Mn("2") + Mn("5") + "</m:msubsup>"},
      {"y=a[2]", R(Mi("a") + "<m:mfenced>" + Mn("2") + "</m:mfenced>")},
  };
  std::vector<std::string> fragments;
  for (const auto& c : cas) {
    // Each case defines y anew, so the context is reset to keep the preceding definition out.
    SetUp();
    ASSERT_TRUE(Compile({c.ligne})) << c.ligne;
    EXPECT_EQ(Partie("y"), egal + c.attendu) << c.ligne;
    // The equals sign and the expression are siblings; the row joins them into one fragment.
    fragments.push_back(R(egal + c.attendu));
  }
  // Checked together after the loop, since each call starts two external programs.
  VerifieXml(fragments);
}

// Covers the genres that have a branch of their own in LigneGrandeur. The differential equations
// are looked up under the bare names v and w, because the primes are added as separate elements
// after the name.
TEST_F(MathmlTest, GenresDeCalcul) {
  ASSERT_TRUE(Compile({"s=INTG(a,x)", "v'=-v", "w''=-w"}));
  // Without bounds the integral sign stands alone and the variable is the x given; with bounds, as
  // in the Definitions test, it is an msubsup and the variable is i.
  EXPECT_EQ(Partie("s"), Mo("=") + Mo("&#8747;") + Mi("a") + R(Mo("d") + Mi("x")));
  EXPECT_EQ(Partie("v"), Mi("&#8242;") + Mo("=") + R(Mo("-") + Mi("v")));
  EXPECT_EQ(Partie("w"), Mi("&#8243;") + Mo("=") + R(Mo("-") + Mi("w")));
}

// Expected results show both the escaping and the choice of style: "α" counts as one character and
// gets no variant, while "ΔT" has two and mixes the reference 916 with a plain letter.
TEST_F(MathmlTest, NomsEchappes) {
  const struct {
    std::string nom, attendu;
  } cas[] = {
      {"x", "<m:mi>x</m:mi>"},
      {"a%b", "<m:mi mathvariant='italic'>a%b</m:mi>"},
      {"a#", "<m:mi mathvariant='italic'>a#</m:mi>"},
      {"a&<b>\"'", "<m:mi mathvariant='italic'>a&amp;&lt;b&gt;&quot;&apos;</m:mi>"},
      {"été°±≤", "<m:mi mathvariant='italic'>été°±≤</m:mi>"},
      {"α", "<m:mi>&#945;</m:mi>"},
      {"ΔT", "<m:mi mathvariant='italic'>&#916;T</m:mi>"},
      {"κρφ", "<m:mi mathvariant='italic'>&#1008;&#1009;&#981;</m:mi>"},
      {"x²⁺", "<m:mi mathvariant='italic'>x2+</m:mi>"},
  };
  std::vector<std::string> fragments;
  for (const auto& c : cas) {
    EXPECT_EQ(IdentificateurMathML(c.nom), c.attendu) << c.nom;
    fragments.push_back(IdentificateurMathML(c.nom));
  }
  VerifieXml(fragments);
}

TEST_F(MathmlTest, NoeudsInconnusEtArbresProfonds) {
  // A null tree gives an empty string, whereas the nodes below, which exist but have no markup,
  // give an empty row.
  EXPECT_EQ(ElementVersMathML(nullptr), "");
  Telement texte(Texte), boucle(BoucleFor);
  EXPECT_EQ(ElementVersMathML(&texte), R(""));
  EXPECT_EQ(ElementVersMathML(&boucle), R(""));
  Telement inconnu(Operateur);
  inconnu.CodeOp = u'%';
  EXPECT_EQ(ElementVersMathML(&inconnu), R(""));
  // a chain of a million sums: cut, no stack overflow
  std::vector<std::unique_ptr<Telement>> noeuds;
  // This one leaf is the right operand of the whole chain; the vector owns the operators, and the
  // tree merely points to them.
  Telement feuille(Grandeur);
  feuille.Pvar = grandeur(0);
  Pelement e = &feuille;
  for (int k = 0; k < 1000000; ++k) {
    noeuds.push_back(std::make_unique<Telement>(Operateur));
    // Alternating the two operators puts sums under powers, so the cut is reached through rows,
    // msup elements and added parentheses.
    noeuds.back()->CodeOp = k % 2 ? u'+' : u'^';
    noeuds.back()->OperG = e;
    noeuds.back()->OperD = &feuille;
    e = noeuds.back().get();
  }
  const std::string m = ElementVersMathML(e);
  // The ellipsis shows that the depth limit was reached; the XML check then confirms that the cut
  // left each msup with its two children.
  EXPECT_NE(m.find("&#8230;"), std::string::npos);
  VerifieXml({m});
}

TEST_F(MathmlTest, PageEtModeles) {
  // only experimental quantities: the heading alone
  std::vector<std::string> page = PageMathML();
  // The entries are read back from the end, and a shorter page would make these unsigned indices
  // wrap round.
  ASSERT_GE(page.size(), 3u);
  EXPECT_EQ(page[page.size() - 3], "<p><b>Grandeurs</b></p>");
  EXPECT_EQ(page[page.size() - 2], "</body>");
  EXPECT_EQ(page.back(), "</html>");
  // a drawn function without fitted model: the heading and its line
  Tmodele& f = *ctx().fonctionSuperposee[1];
  // Builds b = a*x directly: quantities 1 and 0 are a and x, and indexY 2 names b. No compilation
  // is involved.
  f.calcul = NouvelOperateur(u'*', NouvelleGrandeur(grandeur(1)), NouvelleGrandeur(grandeur(0)));
  f.indexY = 2;
  ctx().NbreFonctionSuper = 1;
  page = PageMathML();
  // The last four entries are the heading, the model's line and the two closing tags; models have
  // no line break after them.
  EXPECT_EQ(page[page.size() - 4], "<p><b>Modélisation</b></p>");
  EXPECT_EQ(page[page.size() - 3], "<m:math display='block'> <m:semantics>" +
                                       R(Mi("b") + Mo("=") + R(Mi("a") + Mo("&#x00B7;") + Mi("x"))) +
                                       "</m:semantics></m:math>");
  // a fitted model comes before the drawn functions
  Tmodele& m = *ctx().fonctionTheorique[1];
  m.calcul = NouvelOperateur(u'/', NouvelleGrandeur(grandeur(1)), NouvelleGrandeur(grandeur(0)));
  m.indexY = 3;
  ctx().NbreModele = 1;
  page = PageMathML();
  // The second model moves the heading one place further from the end, and c = a/x now stands
  // between it and the line of b.
  EXPECT_EQ(page[page.size() - 5], "<p><b>Modélisation</b></p>");
  EXPECT_EQ(page[page.size() - 4], "<m:math display='block'> <m:semantics>" +
                                       R(Mi("c") + Mo("=") + "<m:mfrac>" + Mi("a") + Mi("x") + "</m:mfrac>") +
                                       "</m:semantics></m:math>");
  // the whole page, its doctype aside, is well-formed XML
  TDossierTemp dossier;
  std::string xml;
  // Starts at 1 because the HTML doctype has a public identifier without a system one, which XML
  // does not accept.
  for (size_t k = 1; k < page.size(); ++k) xml += page[k] + "\n";
  TDossierTemp::Ecrit(dossier / "page.xml", xml);
  EXPECT_EQ(std::system(("xmllint --noout '" + (dossier / "page.xml") + "'").c_str()), 0);
}

TEST_F(MathmlTest, FichierDansLeDossierPrive) {
  TDossierTemp dossier;
  // Has to be set before the first call of FichierPageMathML, which makes its file in this folder
  // and then keeps the name.
  dossiers().RepertoireTemp = dossier.chemin();
  const std::string fichier = FichierPageMathML();
  ASSERT_EQ(fichier.rfind(dossier.chemin(), 0), 0u);
  EXPECT_NE(fichier.find("essai-"), std::string::npos);
  EXPECT_EQ(FichierPageMathML(), fichier);  // one name for the instance
  // a link planted under the name is replaced, never followed
  std::filesystem::remove(fichier);
  // The name was already taken by the file that FichierPageMathML created, so that file had to go
  // before a link could bear it. The link's target holds a known text to show whether the writing
  // went through the link.
  TDossierTemp::Ecrit(dossier / "cible", "intacte");
  std::filesystem::create_symlink(dossier / "cible", fichier);
  std::string erreur;
  ASSERT_TRUE(EcritPageMathML({"<html>", "é", "</html>"}, fichier, erreur)) << erreur;
  EXPECT_EQ(TDossierTemp::Lit(dossier / "cible"), "intacte");
  EXPECT_FALSE(std::filesystem::is_symlink(fichier));
  // The byte order mark comes first, each entry ends in one line feed, and the two bytes of "é"
  // are unchanged.
  EXPECT_EQ(TDossierTemp::Lit(fichier), "\xEF\xBB\xBF<html>\né\n</html>\n");
  // The folder does not exist, so the temporary file cannot be created. The message names the path
  // that was asked for, not the temporary one.
  EXPECT_FALSE(EcritPageMathML({"x"}, dossier / "absent/page.html", erreur));
  EXPECT_EQ(erreur, std::string(MsgEcriturePageMathML) + (dossier / "absent/page.html"));
}

}  // namespace
