/*
 * Drives the Python and MathPlayer tabs of the quantities window through their controls, then
 * reads the page vectors, the memos and the messages. The tests start from Document(), which
 * provides x, y and t, so a z or w found later comes from the script or the memo given. A run goes
 * from the text of MemoSource through CalcPythonBtn to new quantities and to MemoResultat; when it
 * fails, a message is recorded and no quantity is added. The tab has to be selected before its
 * controls are used. The last test takes a script through a saved file and back.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextEdit>
#include <QClipboard>
#include <QtTest/QTest>
#include <filesystem>
#include <fstream>

#include "DocumentClavier.h"
#include "fileio/DossierTemp.h"
#include "FenetresApp.h"
#include "MathmlPresentation.h"
#include "MathmlVue.h"
#include "MessagesPython.h"
#include "MoteurPython.h"
#include "app/demarrage/Programme.h"
#include "app/options/OptionsProgramme.h"
#include "documents/FenetresDocument.h"
#include "documents/kv3/FichierKv3.h"

namespace {

class OngletsPython : public FenetresApp {
protected:
  // x and y come from DocumentClavier, so the added t is quantity 2 and is filled by hand with 0
  // to 4. The list is refilled last, once t exists.
  TFValeurs& Document(const QString& memo = {}) {
    Principal();
    TFValeurs& v = DocumentClavier(*f, 5, memo);
    AjouteEssai("t", Variable);
    MajListesGrandeurs();
    for (int r = 0; r < 5; ++r) (*ctx().page(1).ValeurVar[2])[r] = r;
    v.RemplitListeGrandeur();
    return v;
  }
  static int Onglet(TFValeurs& v, QWidget* w) { return v.Feuillets->indexOf(w); }
};

TEST_F(OngletsPython, ExempleCalculeSurLesPages) {
  TFValeurs& v = Document();
  v.Feuillets->setCurrentWidget(v.PythonSheet);
  ASSERT_EQ(v.Feuillets->currentWidget(), v.PythonSheet);
  EXPECT_EQ(v.Feuillets->tabText(Onglet(v, v.PythonSheet)), "Python");
  EXPECT_FALSE(v.cbPyVersions->isEnabled());
  EXPECT_TRUE(v.cbPyVersions->currentText().startsWith("Python 3."));
  EXPECT_EQ(v.PythonVersionLabel->text(), MsgVersionPython);
  // the example script, with y for the second variable; the module list shows the experimental quantities
  v.MemoSource->setPlainText(v.MemoSource->toPlainText());
  // One entry for each of x, y and t, prefixed with the name under which the script imports the
  // module.
  ASSERT_EQ(v.ListeGrandeurPython->count(), 3);
  EXPECT_EQ(v.ListeGrandeurPython->item(1)->text(), "Vexmetra.y");
  QTest::mouseClick(v.CalcPythonBtn, Qt::LeftButton);
  const TcodeGrandeur z = IndexNom("z");
  // The result memo is printed on failure because it holds the traceback, which tells why z was
  // not made.
  ASSERT_NE(z, grandeurInconnue) << v.MemoResultat->toPlainText().toStdString();
  // z is checked at each of the five points: 0, 11, 22, 33 and 44.
  for (int r = 0; r < 5; ++r) EXPECT_EQ((*ctx().page(1).ValeurVar[z])[r], 11 * r);
  // A quantity made by the script gets a line in the memo, like one typed there.
  EXPECT_TRUE(v.Memo->toPlainText().contains("z=PYTHON"));
  EXPECT_TRUE(v.MemoResultat->toPlainText().contains("[0.0, 1.0, 2.0, 3.0, 4.0]"));
  EXPECT_TRUE(v.PythonEdite());
  // the script goes with the document
  EXPECT_EQ(v.MemoPython()[2], "import Vexmetra");
  EXPECT_EQ(textesDocument().MemoPython().size(), 8u);
  Rendu(v, "onglet-python");
}

// With several pages, each page's output is headed by its page, the current page first.
TEST_F(OngletsPython, SortieEtiqueteeParPage) {
  TFValeurs& v = Document();
  ASSERT_TRUE(AjoutePage());
  Tpage& deux = ctx().page(2);
  deux.SetNmes(2);
  for (int k = 0; k < 3; ++k)
    if (deux.ValeurVar[k])
      for (int r = 0; r < 2; ++r) (*deux.ValeurVar[k])[r] = 10 + r;
  // Page 2 is made current so that the expected order, 2 then 1, differs from the numbering.
  ctx().pageCourante = 2;
  v.Feuillets->setCurrentWidget(v.PythonSheet);
  v.MemoSource->setPlainText("import Vexmetra\nprint(len(Vexmetra.t))");
  QTest::mouseClick(v.CalcPythonBtn, Qt::LeftButton);
  const QString sortie = v.MemoResultat->toPlainText();
  EXPECT_EQ(sortie, "--- page 2 ---\n2\n--- page 1 ---\n5\n") << sortie.toStdString();
}

TEST_F(OngletsPython, ListeCheminsEtErreurs) {
  TFValeurs& v = Document();
  v.Feuillets->setCurrentWidget(v.PythonSheet);
  // a name of the list goes in at the caret, the clipboard untouched
  QApplication::clipboard()->setText("presse-papiers");
  v.MemoSource->setPlainText("x = ");
  v.MemoSource->moveCursor(QTextCursor::End);
  v.ListeGrandeurPythonClick(v.ListeGrandeurPython->item(0)->text());
  EXPECT_EQ(v.MemoSource->toPlainText(), "x = Vexmetra.x");
  EXPECT_EQ(QApplication::clipboard()->text(), "presse-papiers");
  // the interpreter's library and search path
  QTest::mouseClick(v.PythonDllBtn, Qt::LeftButton);
  EXPECT_TRUE(v.MemoResultat->toPlainText().contains("Python DLL: "));
  EXPECT_TRUE(v.MemoResultat->toPlainText().contains("libpython3"));
  EXPECT_TRUE(v.MemoResultat->toPlainText().contains("Lib and Dlls: "));
  // a traceback under the script, the message box, nothing read back
  v.MemoSource->setPlainText("import Vexmetra as r\nr.w[0] = 1\nprint('avant')\n1/0");
  const int n = ctx().NbGrandeurs;
  QTest::mouseClick(v.CalcPythonBtn, Qt::LeftButton);
  EXPECT_EQ(ctx().NbGrandeurs, n);
  // Compared as a whole line, so that a traceback quoting the source, print('avant'), would not
  // satisfy it.
  EXPECT_TRUE(v.MemoResultat->toPlainText().split('\n').contains("avant"));
  EXPECT_TRUE(v.MemoResultat->toPlainText().contains("ZeroDivisionError"));
  ASSERT_FALSE(Dialogues().erreurs.empty());
  EXPECT_EQ(Dialogues().erreurs.back(), MsgErreurScriptPython);
  // the alias now heads the names of the list
  EXPECT_EQ(v.ListeGrandeurPython->item(0)->text(), "r.x");
  // The button must be usable again after a failed run, or the script could not be corrected and
  // restarted.
  EXPECT_TRUE(v.CalcPythonBtn->isEnabled());
  Rendu(v, "onglet-python-erreur");
}

TEST_F(OngletsPython, SansInterpreteur) {
  TFValeurs& v = Document();
  // The absence is a static switch, so it outlives this window. It is needed while the tab is
  // being selected and is reset before the checks, so that a failure does not leave it on for
  // other tests.
  TmoteurPython::SimuleAbsence(true);
  v.Feuillets->setCurrentWidget(v.PythonSheet);
  TmoteurPython::SimuleAbsence(false);
  // The selection is refused: the window falls back on the expressions tab after one message.
  EXPECT_EQ(v.Feuillets->currentWidget(), v.ExpSheet);
  EXPECT_EQ(Dialogues().erreurs, std::vector<std::string>{MsgPythonNonTrouve});
}

TEST_F(OngletsPython, EchapArreteUnScriptSansFin) {
  TFValeurs& v = Document();
  v.Feuillets->setCurrentWidget(v.PythonSheet);
  v.MemoSource->setPlainText("import Vexmetra\nVexmetra.w[0] = 1\nwhile True :\n  pass");
  const int n = ctx().NbGrandeurs;
  // Must be set before the click, which does not return until the script ends. The key can arrive
  // only because events are still handled while the script runs.
  QTimer::singleShot(300, [&] { QTest::keyClick(v.MemoSource, Qt::Key_Escape); });
  QTest::mouseClick(v.CalcPythonBtn, Qt::LeftButton);
  // w was written before the endless loop, yet an interrupted run adds nothing.
  EXPECT_EQ(ctx().NbGrandeurs, n);
  ASSERT_FALSE(Dialogues().erreurs.empty());
  EXPECT_EQ(Dialogues().erreurs.back(), MsgScriptInterrompu);
  // The flag must fall after an interruption too, or the document would still count as
  // calculating.
  EXPECT_FALSE(ctx().calculEnCours);
}

TEST_F(OngletsPython, MathPlayer) {
  TFValeurs& v = Document("z=(x+1)/sqrt(y+2)\nw=x^2*PIECEWISE(x<2,1,x<3,2,0)\nc=MOY(x)");
  TDossierTemp dossier;
  // The temporary folder is chosen before the tab is shown, since showing it writes the page file
  // there.
  ASSERT_TRUE(ChoisitRepertoireTemp(temp.path().toStdString()));
  EXPECT_EQ(v.Feuillets->tabText(Onglet(v, v.MathSheet)), "MathPlayer");
  EXPECT_TRUE(v.Feuillets->isTabVisible(Onglet(v, v.MathSheet)));
  v.Feuillets->setCurrentWidget(v.MathSheet);
  ASSERT_EQ(v.Feuillets->currentWidget(), v.MathSheet);
  EXPECT_FALSE(v.BitBtn1->isVisible());
  // the page file in the private folder, under this instance's name
  ASSERT_FALSE(v.FichierMathML.empty());
  // rfind with position 0 tests a prefix: the path must begin with the temporary folder.
  EXPECT_EQ(v.FichierMathML.rfind(dossiers().RepertoireTemp, 0), 0u);
  std::ifstream page(v.FichierMathML);
  const std::string texte((std::istreambuf_iterator<char>(page)), {});
  // The page starts with the UTF-8 byte order mark, directly followed by the doctype.
  EXPECT_EQ(texte.rfind("\xEF\xBB\xBF<!DOCTYPE", 0), 0u);
  EXPECT_NE(texte.find("<p><b>Grandeurs</b></p>"), std::string::npos);
  // one formula line per computed quantity, drawn
  EXPECT_EQ(v.VueMathML->Lignes().size(), 4u);
  const QImage image = Rendu(v, "onglet-mathplayer");
  // The image covers the whole window while the view sits in a scroll area, so its rectangle is
  // moved into window coordinates before the drawn pixels are counted.
  EXPECT_GT(Dessine(image, v.VueMathML->geometry().translated(v.DefilementMathML->mapTo(&v, QPoint(0, 0)))), 200);
  // "Désactiver MathPlayer": back to the expressions, the tab hidden until the window comes back
  QTest::mouseClick(v.Button1, Qt::LeftButton);
  EXPECT_EQ(v.Feuillets->currentWidget(), v.ExpSheet);
  EXPECT_FALSE(v.Feuillets->isTabVisible(Onglet(v, v.MathSheet)));
  v.hide();
  v.show();
  EXPECT_TRUE(v.Feuillets->isTabVisible(Onglet(v, v.MathSheet)));
  // the option off: no tab
  optionsProgramme().UseMathPlayer = false;
  // Changing the option alone does not touch the window; this message makes it apply the
  // preferences.
  v.WMVexMaj(majPreferences, 0);
  EXPECT_FALSE(v.Feuillets->isTabVisible(Onglet(v, v.MathSheet)));
  // The option belongs to the program, not to this window, so it is put back for the tests that
  // follow.
  optionsProgramme().UseMathPlayer = true;
}

}  // namespace

namespace {

// The script is saved with the document once it ran, comes back with it, and is never run by the opening.
TEST_F(OngletsPython, ScriptAvecLeDocument) {
  // The formats must be registered before LitFichier can recognise the saved file.
  EnregistreFormatsDocuments();
  TFValeurs& v = Document();
  v.Feuillets->setCurrentWidget(v.PythonSheet);
  v.MemoSource->setPlainText("import Vexmetra\nprint('calcul')\nfor i in range(len(Vexmetra.x)) : Vexmetra.z[i] = 2 * Vexmetra.x[i]");
  QTest::mouseClick(v.CalcPythonBtn, Qt::LeftButton);
  ASSERT_NE(IndexNom("z"), grandeurInconnue);
  const std::string nom = temp.filePath("python.kv3").toStdString();
  ASSERT_TRUE(EcritFichierKv3(nom, TsauvegardeKv3::Copie));
  std::ifstream fichier(nom, std::ios::binary);
  const std::string texte((std::istreambuf_iterator<char>(fichier)), {});
  EXPECT_NE(texte.find("MEMO PYTHON"), std::string::npos);
  EXPECT_NE(texte.find("print('calcul')"), std::string::npos);

  // The editor and the result memo are emptied of the first run, so that what they show after the
  // opening comes from the file.
  v.MemoSource->setPlainText("autre");
  v.MemoResultat->clear();
  ctx().ModifFichier = false;
  ASSERT_TRUE(f->LitFichier(nom, false, false)) << ctx().MessageLecture << (boites.empty() ? "" : boites[0].toStdString())
                                                << (Dialogues().erreurs.empty() ? "" : Dialogues().erreurs.back());
  QApplication::processEvents();
  EXPECT_TRUE(v.MemoSource->toPlainText().contains("print('calcul')"));
  // The script prints "calcul", so finding that word in the result memo would mean that the
  // opening had run it.
  EXPECT_FALSE(v.MemoResultat->toPlainText().contains("calcul"));
  const TcodeGrandeur z = IndexNom("z");
  ASSERT_NE(z, grandeurInconnue);
  EXPECT_EQ(grandeur(z)->fonct->genreC, g_PythonVar);
  // x is 4 at the last point, so z is 8. As the script was not run again, the value comes from the
  // file.
  EXPECT_EQ((*ctx().page(1).ValeurVar[z])[4], 8);
}

}  // namespace
