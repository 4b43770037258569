// The quantities window's printing to a PDF file read back by pdftotext (poppler-utils), its failures, and its
// rich-text copies of the memo and the tables.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDate>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include "FenetresApp.h"
#include "OutilsDocument.h"
#include "platform/Impression.h"

namespace {

// The members live as long as one test, and the helpers rely on each other: Document() builds and
// compiles, a click prints, RetourNormal() checks the state left behind, and Texte() reads the
// file.
class ImpressionValeurs : public FenetresApp {
protected:
  // DefinitImprimante() receives the address of this member, so TearDown() withdraws it before the
  // printer is destroyed.
  QPrinter imprimante{QPrinter::HighResolution};
  QString pdf;

  void SetUp() override {
    FenetresApp::SetUp();
    dossiers().NomUtilisateur = "Marie Curie";
    pdf = temp.filePath("grandeurs.pdf");
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(pdf);
    imprimante.setPageSize(QPageSize(QPageSize::A4));
    DefinitImprimante(&imprimante);
  }
  // The job is closed first, while its printer is still registered; the pointer is withdrawn next,
  // and the base class cleans up last.
  void TearDown() override {
    FinImpression();
    DefinitImprimante(nullptr);
    FenetresApp::TearDown();
  }
  TFValeurs& V() { return *f->FValeurs; }

  // A keyboard document "mesures.kv3": x and y over the rows, a constant k on each of two pages, z = k*x.
  TFValeurs& Document(int lignes) {
    Principal();
    auto& c = ctx();
    c.genreAcquisition = 0;
    c.NomFichierData = "/tmp/mesures.kv3";
    AjouteEssai("x", Variable);
    AjouteEssai("y", Variable);
    // The constant is reached through its code k, whereas x and y are reached as 0 and 1, so they
    // have to be the first two variables added.
    const TcodeGrandeur k = AjouteEssai("k", Constante);
    for (int p = 1; p <= 2; ++p) {
      NouvellePage();
      Tpage& page = c.page(p);
      page.SetNmes(lignes);
      for (int r = 0; r < lignes; ++r) {
        (*page.ValeurVar[0])[r] = r;
        (*page.ValeurVar[1])[r] = 1000 + r;
      }
      // Page 1 gets k = 7 and page 2 gets k = 14, so a printed value tells which page it came
      // from. On page 1, z runs 0, 7, 14, 21, 28.
      page.ValeurConst[k] = 7 * p;
    }
    // The variables printed are those of the current page, so this choice makes z = 7x in the
    // expected table.
    c.pageCourante = 1;
    f->GrandeursBtnClick();
    V().Memo->setPlainText("' vitesse\nz=k*x");
    V().MajBtnClick(nullptr);
    return V();
  }
  // The -layout option keeps the cells of a row on one text line, which the expressions joining
  // cells with \s+ need. The result is empty when the tool is absent.
  QString Texte() {
    const QString outil = QStandardPaths::findExecutable("pdftotext");
    if (outil.isEmpty()) return {};
    QProcess p;
    p.start(outil, {"-layout", pdf, "-"});
    EXPECT_TRUE(p.waitForFinished(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
  }
  // Holds after a printed job as well as after a refused or failed one: the window accepts input,
  // no wait cursor is left and no print canvas stays open.
  void RetourNormal() {
    EXPECT_TRUE(V().isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(CanevasImpression(), nullptr);
  }
};

// A macro and not a function, because ASSERT_FALSE returns from the function it stands in: here it
// ends the test itself. An absent tool would give an empty text, and checks that something is not
// printed would then pass for nothing.
#define EXIGE_PDFTOTEXT()                                                 \
  ASSERT_FALSE(QStandardPaths::findExecutable("pdftotext").isEmpty()) \
      << "pdftotext absent (poppler-utils, scripts/install-deps.sh)"

TEST_F(ImpressionValeurs, DateMemoParametersAndVariablesOnRequest) {
  EXIGE_PDFTOTEXT();
  Document(5);
  Dialogues().reponses = {true};
  // Alt+I anywhere in the window
  QTest::keyClick(V().Memo, Qt::Key_I, Qt::AltModifier);
  RetourNormal();
  EXPECT_EQ(Dialogues().questions, std::vector<std::string>{"Impression du tableau des variables"});
  const QString t = Texte();
  const QStringList lignes = t.split('\n');
  ASSERT_GE(lignes.size(), 4);
  EXPECT_EQ(lignes[0].trimmed(), "Marie Curie");
  EXPECT_TRUE(lignes[1].contains(
      QRegularExpression("^\\s*" + QDate::currentDate().toString("dd/MM/yyyy") + "\\s+/tmp/mesures\\.kv3\\s*$")))
      << lignes[1].toStdString();
  EXPECT_EQ(lignes[2].trimmed(), "' vitesse");
  EXPECT_EQ(lignes[3].trimmed(), "z=k*x");
  // the parameters: one row per page
  EXPECT_TRUE(t.contains(QRegularExpression("Page\\s+k\\b")));
  EXPECT_TRUE(t.contains(QRegularExpression("\\b1\\s+7,000\\b")));
  EXPECT_TRUE(t.contains(QRegularExpression("\\b2\\s+14,00\\b")));
  // the variables of the current page, z computed
  EXPECT_TRUE(t.contains(QRegularExpression("\\bi\\s+x\\s+y\\s+z\\b")));
  // Row 4 holds x = 4, y = 1000 + 4 and z = 7 * 4. Non-integer columns show four significant
  // digits with a decimal comma.
  EXPECT_TRUE(t.contains(QRegularExpression("\\b4\\s+4,000\\s+1004\\s+28,00\\b")));
}

TEST_F(ImpressionValeurs, SixtyPointsPrintTheExpressionsButNoTable) {
  EXIGE_PDFTOTEXT();
  Document(60);
  V().ImprimeBtn->click();
  RetourNormal();
  EXPECT_TRUE(Dialogues().questions.empty());
  // A table of 60 rows is refused with an error and no question, yet the job still runs and prints
  // the memo.
  EXPECT_EQ(Dialogues().erreurs, std::vector<std::string>{"Impression de grand tableau interdite"});
  const QString t = Texte();
  EXPECT_TRUE(t.contains("z=k*x"));
  // The value 1004 is y at row 4, so it could only come from the table.
  EXPECT_FALSE(t.contains("1004"));
  // declined: no table either
  Dialogues().erreurs.clear();
  // With 3 rows the table is small enough for the question to be asked again, and y ends at 1002,
  // the value searched for below.
  ctx().page(1).SetNmes(3);
  Dialogues().reponses = {false};
  V().ImprimeBtn->click();
  EXPECT_FALSE(Texte().contains("1002"));
}

TEST_F(ImpressionValeurs, NoPrinterOrAJobThatCannotStart) {
  Document(3);
  struct Cas {
    QString fichier;
    const char* message;
  };
  // The empty file name counts as having no printer; the path in a directory that does not exist
  // passes that check and fails when the job starts. Neither reaches the question about the table.
  for (const Cas& c : {Cas{"", "Aucune imprimante n'est disponible"},
                       Cas{"/nonexistent-vexmetra/x.pdf", "L'impression n'a pas pu commencer"}}) {
    Dialogues().erreurs.clear();
    imprimante.setOutputFileName(c.fichier);
    V().ImprimeBtnClick();
    RetourNormal();
    EXPECT_EQ(Dialogues().erreurs, std::vector<std::string>{c.message});
    EXPECT_TRUE(Dialogues().questions.empty());
  }
}

TEST_F(ImpressionValeurs, PrintButtonsFollowTheModulePermission) {
  Document(3);
  for (bool permis : {false, true}) {
    if (permis) reglages().modulesPermis |= 1u << 10;
    else reglages().modulesPermis &= ~(1u << 10);
    V().WMVexMaj(majPreferences, 0);
    // isHidden() reads the button's own state, while isVisible() would also be false for a button
    // on a sheet that is not shown.
    for (QToolButton* b : {V().ImprimeBtn, V().PrintVarBtn, V().PrintParamBtn}) EXPECT_EQ(!b->isHidden(), permis);
  }
}

TEST_F(ImpressionValeurs, CopiesOfTheMemoAndTheTables) {
  Document(2);
  // A global constant is added so that the parameters' copy has a second table to write after the
  // one by page.
  const TcodeGrandeur g = AjouteEssai("g0", ConstanteGlb);
  grandeur(g)->valeurCourante = 9.5;
  V().CopierBtn->click();
  EXPECT_EQ(QApplication::clipboard()->text(), "\n' vitesse\nz=k*x\n");
  // as rich text too, in the memo's size 10
  const QMimeData* m = QApplication::clipboard()->mimeData();
  ASSERT_TRUE(m && m->hasFormat("text/rtf"));
  // RTF counts font sizes in half-points: \fs20 is size 10 here, and \fs16 below is size 8.
  EXPECT_TRUE(m->data("text/rtf").contains("\\fs20 \\par\n' vitesse\\par\nz=k*x\\par"));
  V().CopyGridBtn->click();
  // the row numbers left out, each cell followed by a TAB
  EXPECT_EQ(QApplication::clipboard()->text(),
            "\nx\ty\tz\t\n\t\t\t\n0,000\t1000\t0,000\t\n1,000\t1001\t7,000\t\n");
  EXPECT_TRUE(QApplication::clipboard()->mimeData()->data("text/rtf").contains("\\fs16"));  // tables in size 8
  V().Feuillets->setCurrentWidget(V().ParamSheet);
  QApplication::processEvents();
  V().CopyParamBtn->click();
  EXPECT_EQ(QApplication::clipboard()->text(),
            "\nPage\tk\t\nn°\t\t\n1\t7,000\t\n2\t14,00\t\n\n\n\n\ng0\t\n\t\n9,500\t\n");
}

}  // namespace
