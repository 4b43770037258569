// The program's File > &Imprimer and Exporter Latex over a document with its variables graph: the dialogs reached
// from the menu, the graph's own printout and pgfplots picture with its data files, the report compiled by
// pdflatex (skipped, and said, without it) and the printout read back from a PDF.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QMenu>
#include <fstream>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest/QTest>

#include "../FenetresApp.h"
#include "app/demarrage/Programme.h"
#include "data/Contexte.h"
#include "documents/FenetresRapport.h"
#include "documents/ui/LatexDlg.h"
#include "documents/ui/PrintDlg.h"
#include "platform/Impression.h"
#include "graphvar/ui/fenetre/GrapheVariab.h"
#include "ui/PaintBoxGraphe.h"

namespace {

// Runs the program with a PDF file as its printer and answers each dialog by itself, keeping the
// object names in dialogues so that a test can compare which ones came up and in what order.
class RapportsProgramme : public FenetresApp {
protected:
  QPrinter pdf{QPrinter::HighResolution};
  std::string nomTex;
  std::vector<QString> dialogues;

  void SetUp() override {
    FenetresApp::SetUp();
    dossiers().NomFichierIni = temp.filePath("Vexmetra.ini").toStdString();
    dossiers().NomUtilisateur = "Classe de TS";
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(temp.filePath("impression.pdf"));
    DefinitImprimante(&pdf);
    nomTex = temp.filePath("rapport condensateur.tex").toStdString();
    // the two dialogs answered by a click on their button, the file dialog given the report's name
    DefinitPuitsDialogues([this](QDialog& d) {
      // Recorded before any answer, so an unexpected dialog shows up in the comparison too.
      dialogues.push_back(d.objectName());
      if (auto* l = dynamic_cast<TLatexDlg*>(&d)) {
        // The click is queued, not made at once: a zero timer fires when the dialog's event loop
        // runs. With the dialog as context, the click is dropped if the dialog is destroyed first.
        QTimer::singleShot(0, l, [l] { QTest::mouseClick(l->SaveBtn, Qt::LeftButton); });
      } else if (auto* p = dynamic_cast<TPrintDlg*>(&d)) {
        QTimer::singleShot(0, p, [p] { QTest::mouseClick(p->PrintBtn, Qt::LeftButton); });
      } else if (auto* f = qobject_cast<QFileDialog*>(&d)) {
        QTimer::singleShot(0, f, [this, f] {
          f->selectFile(QString::fromStdString(nomTex));
          // accept() is protected in QFileDialog but public in QDialog; the call is virtual, so
          // the file dialog's own version still runs.
          static_cast<QDialog*>(f)->accept();
        });
      } else {
        // Any other dialog is dismissed, since an unanswered modal dialog would block the test for
        // good.
        QTimer::singleShot(0, &d, [&d] { d.reject(); });
      }
    });
  }
  void TearDown() override {
    // The program holds a pointer to pdf, a member of this fixture, and must let go of it before
    // the fixture is destroyed.
    DefinitImprimante(nullptr);
    EnregistreCreateurFenetre(TfenetreEnfant::GrapheVariab, nullptr);
    FenetresApp::TearDown();
  }
  // Opens the example document and returns its variables graph, already drawn, or null if no such
  // window was opened. The formats and window creators are registered first because opening the
  // document needs both.
  TFgrapheVariab* Ouvre() {
    EnregistreFormatsDocuments();
    EnregistreFenetresProgramme();
    Principal();
    f->WMVexOuvreFichier(VEX_SOURCE_DIR "/examples/condensateur.kv3");
    QApplication::processEvents();
    auto* g = dynamic_cast<TFgrapheVariab*>(f->Fenetre(TfenetreEnfant::GrapheVariab));
    if (!g) return nullptr;
    // Restarting the timer with no delay cuts the wait short; the loop below then handles events
    // until the graph lowers its Sizing flag.
    if (g->Sizing) g->TimerSizing->start(0);
    while (g->Sizing) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    g->PaintBox[1]->repaint();
    return g;
  }
  // The file kept in $VEX_RENDU_DOSSIER to be looked at.
  void Garde(const QString& nom) const {
    if (qEnvironmentVariableIsSet("VEX_RENDU_DOSSIER"))
      QFile::copy(temp.filePath(nom), qEnvironmentVariable("VEX_RENDU_DOSSIER") + "/" + nom);
  }
  // Returns the command's standard output, or an empty string if it did not start, ran over 180000
  // ms (three minutes), crashed or gave a non-zero exit code. A silent success is empty too, so
  // only commands that print can be judged by the result.
  static std::string Commande(const QString& programme, const QStringList& arguments, const QString& dossier = {}) {
    QProcess p;
    if (!dossier.isEmpty()) p.setWorkingDirectory(dossier);
    p.start(programme, arguments);
    if (!p.waitForFinished(180000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
    return p.readAllStandardOutput().toStdString();
  }
};

TEST_F(RapportsProgramme, ExporterLatex) {
  TFgrapheVariab* g = Ouvre();
  ASSERT_NE(g, nullptr);
  ASSERT_TRUE(g->Graphes[1]->grapheOK);
  EXPECT_EQ(GrapheVariabRapport() != nullptr, true);
  EXPECT_TRUE(f->ActionExporterLatex->isEnabled());
  // The export may move through the pages, but has to come back to the one that was current.
  const TCodePage page = ctx().pageCourante;
  f->ActionExporterLatex->trigger();
  EXPECT_EQ(dialogues, (std::vector<QString>{"LatexDlg", "QFileDialog"}));
  // The streamed part is evaluated only when the assertion fails, so erreurs[0] is not read on an
  // empty list.
  ASSERT_TRUE(Dialogues().erreurs.empty()) << Dialogues().erreurs[0];
  EXPECT_EQ(ctx().pageCourante, page);
  std::ifstream in(nomTex);
  const std::string tex((std::istreambuf_iterator<char>(in)), {});
  ASSERT_NE(tex.find("\\begin{tikzpicture}"), std::string::npos) << tex;
  EXPECT_NE(tex.find("\\end{document}"), std::string::npos);
  // the curves' data files beside the report
  const QStringList donnees = QDir(temp.path()).entryList({"*.txt"});
  EXPECT_FALSE(donnees.isEmpty());
  // A missing pdflatex ends the test here as a failure, with the installing script named in the
  // message.
  ASSERT_FALSE(QStandardPaths::findExecutable("pdflatex").isEmpty()) << "pdflatex absent (scripts/install-deps.sh)";
  // The first LaTeX error gives a failing exit code and nothing waits for keyboard input. Running
  // in the temporary folder lets the report find its data files, and puts the PDF there.
  const std::string sortie = Commande("pdflatex", {"-halt-on-error", "-no-shell-escape", "-interaction=nonstopmode",
                                                   QFileInfo(QString::fromStdString(nomTex)).fileName()},
                                      temp.path());
  ASSERT_FALSE(sortie.empty()) << "pdflatex a échoué";
  // The final "-" sends the text to standard output, where Commande collects it.
  const std::string texte = Commande("pdftotext", {"-layout", temp.filePath("rapport condensateur.pdf"), "-"});
  EXPECT_NE(texte.find("Classe de TS"), std::string::npos) << texte;
  Garde("rapport condensateur.pdf");
}

TEST_F(RapportsProgramme, Imprimer) {
  TFgrapheVariab* g = Ouvre();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(f->ActionImprimer->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I));
  f->ActionImprimer->trigger();
  EXPECT_EQ(dialogues, std::vector<QString>{"PrintDlg"});
  ASSERT_TRUE(Dialogues().erreurs.empty()) << Dialogues().erreurs[0];
  const std::string texte = Commande("pdftotext", {"-layout", pdf.outputFileName(), "-"});
  EXPECT_NE(texte.find("Classe de TS"), std::string::npos) << texte;
  // the memo's first line, then the graph drawn below: a picture on the first page
  const std::vector<std::string> memo = f->FValeurs->MemoGrandeurs();
  // Ten characters are enough to recognise the line and are less likely to be split by the page
  // layout.
  if (!memo.empty() && !memo[0].empty()) { EXPECT_NE(texte.find(memo[0].substr(0, 10)), std::string::npos) << texte; }
  // Draws page 1 alone at 30 dpi. pdftoppm adds a page number to the name it is given, hence the
  // "page*.png" pattern; it prints nothing, so the files are checked and not the result.
  Commande("pdftoppm", {"-r", "30", "-png", "-f", "1", "-l", "1", pdf.outputFileName(), temp.filePath("page")});
  const QStringList pages = QDir(temp.path()).entryList({"page*.png"});
  ASSERT_FALSE(pages.isEmpty());
  Garde("impression.pdf");
  const QImage image(temp.filePath(pages[0]));
  EXPECT_GT(Dessine(image.convertToFormat(QImage::Format_RGB32), image.rect()), 200);
}

// No document is opened, so both commands must be disabled. The printer setup instead follows bit
// 9 of modulesPermis, and UpdateMenuItems has to run after each change of the mask for the menu to
// show it.
TEST_F(RapportsProgramme, SansPageRienAFaire) {
  Principal();
  f->UpdateMenuItems();
  EXPECT_FALSE(f->ActionImprimer->isEnabled());
  EXPECT_FALSE(f->ActionExporterLatex->isEnabled());
  reglages().modulesPermis &= ~(1u << 9);
  f->UpdateMenuItems();
  EXPECT_FALSE(f->ActionParamImprimante->isVisible());
  reglages().modulesPermis |= 1u << 9;
  f->UpdateMenuItems();
  EXPECT_TRUE(f->ActionParamImprimante->isVisible());
}

}  // namespace
