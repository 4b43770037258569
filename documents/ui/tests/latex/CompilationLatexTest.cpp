// LaTeX reports compiled by Debian's pdflatex and read back by pdftotext: a report of the export dialog, and a
// few hundred texts and formulas such as foreign files bring, each found again in the PDF as it was written.
// Without pdflatex the tests say so and are skipped (ctest -L latex runs them alone).
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <random>

#include "../Rapports.h"
#include "documents/GenerationLatex.h"
#include "documents/ui/LatexDlg.h"
#include "formula/Compilation.h"

using namespace rapports;

namespace {
// Adds the compile step to the shared fixture. The initializer of tex may use dossier because base
// class members are built first. Its name, rapport.tex, is repeated in Compile, so the two must
// change together.
class CompilationLatex : public Fixture {
protected:
  std::string tex = dossier / "rapport.tex";
  // Tail of pdflatex's output, filled only when Compile fails, for the assertion messages.
  std::string journal;

  // A fatal failure in SetUp keeps GoogleTest from running the test body, so Compile is not
  // reached when pdflatex is absent.
  void SetUp() override {
    Fixture::SetUp();
    ASSERT_FALSE(QStandardPaths::findExecutable("pdflatex").isEmpty()) << "pdflatex absent (scripts/install-deps.sh)";
  }
  // pdflatex without shell escape, stopping at the first error; the PDF's text, empty on failure.
  std::string Compile() {
    QProcess p;
    // Running inside the temporary folder lets pdflatex find rapport.tex by its bare name and
    // leaves rapport.pdf where pdftotext looks for it below.
    p.setWorkingDirectory(QString::fromStdString(dossier.chemin()));
    p.start("pdflatex", {"-halt-on-error", "-no-shell-escape", "-interaction=nonstopmode", "rapport.tex"});
    // waitForFinished is also false when the program could not start or ran past three minutes, so
    // these cases give an empty text like a LaTeX error does. The end of the output is kept
    // because -halt-on-error stops right after the message that matters.
    if (!p.waitForFinished(180000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
      journal = p.readAllStandardOutput().right(3000).toStdString();
      return {};
    }
    return Commande("pdftotext", {"-layout", QString::fromStdString(dossier / "rapport.pdf"), "-"});
  }
};

// Without blanks, and the accents that pdftotext gives for ^ and ~ back to the characters typed.
std::string Plie(const std::string& s) {
  // Line breaks and column spacing from pdftotext -layout depend on the page, so texts are
  // compared with blanks removed. Expected strings need the same folding, or must be written
  // without blanks.
  QString q = QString::fromStdString(s);
  q.replace(QChar(0x02C6), '^').replace(QChar(0x02DC), '~');
  q.remove(QRegularExpression("\\s"));
  return q.toStdString();
}
}  // namespace

// Page choice must keep the active pages 2, 3 and 5. The numbers come from the fake grid, page*100
// + row*10 + column: page 2 starts with 200 and 201, and the third row of page 5 gives 520 and
// 521.
TEST_F(CompilationLatex, RapportDuDialogue) {
  Document();
  reglages().modulesPermis |= 1u << 8;
  textes.SetMemoGrandeurs({"'mouvement de T_ext à 10 $ {x} ^ ~ % # & \\input{x} \\write18", "v=x/t", "x*2"});
  TLatexDlg d;
  d.TableauVariabCB->setChecked(true);
  d.DateCB->setChecked(true);
  d.show();
  QApplication::processEvents();
  // Left unescaped, this \end{document} would stop LaTeX at the header and the texts expected
  // after it would be missing.
  d.EnteteEdit->setText("TP : chute_libre {1} \\end{document}");
  d.ChoixPagesRB->setChecked(true);
  ASSERT_TRUE(d.GenereLatex(tex)) << (boites.erreurs.empty() ? "" : boites.erreurs[0]);
  // The export goes through other pages, yet the current page must be 4 again afterwards.
  EXPECT_EQ(ctx().pageCourante, 4);
  const std::string texte = Compile();
  ASSERT_FALSE(texte.empty()) << journal;
  std::string manquant;
  EXPECT_TRUE(DansLOrdre(Plie(texte),
                         {"TP:chute_libre{1}\\end{document}", "MmeDurand",
                          QDate::currentDate().toString("dd/MM/yyyy").toStdString(),
                          Plie("mouvement de T_ext à 10 $ {x} ^ ~ % # & \\input{x} \\write18"), "x:positiondumobile",
                          "N°2essai2", "200201", "N°3essai3", "300301", "N°5essai5", "520521", "Modélisation",
                          "modèledechute", "GRAPHEpage2", "résultat2", "GRAPHEpage3", "GRAPHEpage5", "résultat5"},
                         &manquant))
      << manquant << "\n" << texte;
  // Page 4 is the current page but not an active one, so its title must not be printed.
  EXPECT_EQ(texte.find("essai 4"), std::string::npos);
}

TEST_F(CompilationLatex, TextesEtFormulesEtrangers) {
  ResetContexte();
  AjoutePage();
  // Names with a brace, a dollar, a caret or an accent would break math mode if written raw; they
  // serve both the formulas and the last loop of names.
  for (const char* nom : {"x", "Δt", "k", "T_e", "a{", "b$", "c^2", "v²"}) {
    auto g = std::make_unique<Tgrandeur>();
    g->init(nom, "", nom[0] == 'k' ? Constante : Variable, "");
    AjouteGrandeur(g);
  }
  std::vector<std::string> textes = {"\\input{x}", "\\write18{rm -rf ~}", "T_ext", "10 $", "{", "}", "^", "~", "%",
                                     "#", "&", "\\", "$$", "\\\\", "}{", "\\end{document}", "a_b^c", "50 % de 10 $"};
  // A fixed seed gives the same mt19937 sequence on each run, so a failing text can be reproduced.
  std::mt19937 alea(20261217);
  const std::string alphabet = "abcXYZ0189 \\{}$&#^_~%éàç";
  const std::vector<std::string> signes = [&] {
    std::vector<std::string> s;
    for (size_t i = 0; i < alphabet.size();) {
      // Splits the alphabet into whole UTF-8 characters: a lead byte of the form 110xxxxx, such as
      // C3 in é, takes two bytes, others one. A three-byte character added to the alphabet would
      // be cut apart.
      const size_t n = (static_cast<unsigned char>(alphabet[i]) & 0xE0) == 0xC0 ? 2 : 1;
      s.push_back(alphabet.substr(i, n));
      i += n;
    }
    return s;
  }();
  while (textes.size() < 300) {
    // The number makes each random text unique: 18 fixed texts come first, so these run from T18:
    // to T299:.
    std::string t = "T" + std::to_string(textes.size()) + ":";
    const int n = 1 + static_cast<int>(alea() % 20);
    for (int i = 0; i < n; ++i) t += signes[alea() % signes.size()];
    textes.push_back(t);
  }
  // formulas over those names: sums, differences, negations, powers, quotients, functions
  const std::vector<std::string> feuilles = {"x", "Δt", "k", "2", "0.5", "pi", "x²"};
  // Each level uses up one unit of depth and depth 0 yields a leaf, so the recursion ends. The
  // lambda is held in a std::function because it calls itself by name.
  std::function<std::string(int)> formule = [&](int profondeur) -> std::string {
    if (profondeur == 0) return feuilles[alea() % feuilles.size()];
    switch (alea() % 8) {
      case 0: return formule(profondeur - 1) + "+" + formule(profondeur - 1);
      case 1: return formule(profondeur - 1) + "-(" + formule(profondeur - 1) + ")";
      case 2: return "-(" + formule(profondeur - 1) + ")";
      case 3: return "(" + formule(profondeur - 1) + ")^2";
      case 4: return "(" + formule(profondeur - 1) + ")/(" + formule(profondeur - 1) + ")";
      case 5: return "sqrt(" + formule(profondeur - 1) + ")";
      case 6: return "sin(" + formule(profondeur - 1) + ")*exp(" + formule(profondeur - 1) + ")";
      default: return "abs(" + formule(profondeur - 1) + ")";
    }
  };
  EnteteLatex("Textes étrangers", "", "");
  for (const std::string& t : textes) {
    AjouteTexteLatex(t);
    // A blank line ends the LaTeX paragraph, keeping each text apart from the next.
    AjouteLigneLatex("");
  }
  int formules = 0;
  for (int i = 0; i < 400; ++i) {
    Tfonction f;
    f.addrY = grandeur(1);
    f.expression = formule(1 + i % 4);
    for (int k = 0; k < NbGrandeurs(); ++k) f.depend.set(k);
    int pos = -1, lon = -1;
    // Only formulas the compiler accepts are written; calcul is released in both cases.
    if (compileF(f, pos, lon, false, ParamNormal, 0)) {
      AjouteLigneLatex("\\[ " + ElementVersLatex(f.calcul) + " \\]");
      ++formules;
    }
    LibereElement(f.calcul);
  }
  // At least half of the 400 must compile, otherwise the test could pass with hardly any formula
  // in the report.
  EXPECT_GE(formules, 200);
  for (TcodeGrandeur k = 0; k < NbGrandeurs(); ++k) AjouteLigneLatex("\\[ " + NomMathLatex(grandeur(k)->nom) + " \\]");
  FinLatex();
  ASSERT_TRUE(EcritFichierLatex(tex));
  const std::string texte = Compile();
  ASSERT_FALSE(texte.empty()) << journal;
  const std::string plie = Plie(texte);
  // The formulas are checked only by pdflatex accepting them; the plain texts must also be found
  // again. EXPECT lets the loop go on and report each missing one.
  for (const std::string& t : textes) EXPECT_NE(plie.find(Plie(t)), std::string::npos) << t;
}
