/*
 * Drives the quantities window on a new simulation document with real key events and checks what
 * its memo, tables and the shared document then hold. Each test starts with Simulation, which
 * builds the main window, runs the menu command and types the memo. Text typed there waits until
 * F2, the keypad's Enter or the update button compiles it. Results are then read from the global
 * ctx() and from the window's own widgets, so the main window must exist before V() is used.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <cmath>

#include "FenetresApp.h"

namespace {

class Valeurs : public FenetresApp {
protected:
  TFValeurs& V() { return *f->FValeurs; }
  // A new simulation document from the menu, with the memo given.
  TFValeurs& Simulation(const QString& memo = {}) {
    Principal();
    f->NewSimulationItemClick();
    QApplication::processEvents();
    if (!memo.isEmpty()) Tape(V().Memo, memo);
    return V();
  }
  // Typed as the user types, Return between lines.
  static void Tape(QWidget* w, const QString& texte) {
    // Key events go to the widget itself. For "y=2*t\nz = y + q" it gets the first line's
    // characters, one Return, then the second line's, with no Return at the end, so the last line
    // is still being edited when the test acts.
    w->setFocus();
    const QStringList lignes = texte.split('\n');
    for (int k = 0; k < lignes.size(); ++k) {
      if (k > 0) QTest::keyClick(w, Qt::Key_Return);
      QTest::keyClicks(w, lignes[k]);
    }
  }
  static QString Entete(QTableView* g, int c) {
    return g->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  }
  static QString Cellule(QTableView* g, int r, int c) { return g->model()->index(r, c).data().toString(); }
  static int Colonne(QTableView* g, const QString& nom) {
    // Headers hold the name and the unit on separate lines, so only the text before the first line
    // break is compared. The result is -1 when no column has that name.
    for (int c = 0; c < g->model()->columnCount(); ++c)
      if (Entete(g, c).section('\n', 0, 0) == nom) return c;
    return -1;
  }
};

TEST_F(Valeurs, NewSimulationGivesTInSecondsOver256Points) {
  TFValeurs& v = Simulation();
  auto& c = ctx();
  EXPECT_EQ(c.genreAcquisition, 5);
  ASSERT_EQ(c.NbGrandeurs, 1);
  EXPECT_EQ(c.grandeurs[0]->nom, "t");
  EXPECT_EQ(c.grandeurs[0]->nomUnite(), "s");
  ASSERT_EQ(c.NbrePages, 1);
  EXPECT_EQ(c.page(1).nmes(), 256);
  // The step is 1/256 s, so the last of the 256 points falls at 255/256 and not at 1.
  EXPECT_DOUBLE_EQ((*c.page(1).ValeurVar[0])[255], 255.0 / 256);
  EXPECT_TRUE(v.SimulationBox->isVisible());
  EXPECT_EQ(v.NmesEdit->text(), "256");
  EXPECT_EQ(v.NomEdit->text(), "t");
  EXPECT_EQ(v.UniteEdit->text(), "s");
  EXPECT_EQ(v.DeltaLabel->text(), "\u0394t");
  EXPECT_EQ(v.Feuillets->currentWidget(), v.ExpSheet);
  EXPECT_FALSE(c.ModifFichier);
  EXPECT_EQ(f->windowTitle(), "Vexmetra");
  Rendu(*f, "simulation-nouvelle");
}

TEST_F(Valeurs, DefinitionThenF2GivesAColumn) {
  // The expected values come from std::sin, which takes radians.
  reglages().AngleEnDegre = false;
  TFValeurs& v = Simulation("y=2*sin(t)");
  // Typing alone compiles nothing: it marks the memo as pending and leaves the timer running, and
  // F2 must clear both.
  EXPECT_TRUE(v.Recompiler);
  EXPECT_TRUE(v.MajTimer->isActive());
  // F2 here is "Mise à jour", not the main window's Save
  QTest::keyClick(v.Memo, Qt::Key_F2);
  EXPECT_FALSE(v.Recompiler);
  EXPECT_FALSE(v.MajTimer->isActive());
  const TcodeGrandeur y = IndexNomGrandeur("y");
  ASSERT_NE(y, grandeurInconnue);
  // Row 100 has t = 100/256, so y = 2 sin(0.390625).
  EXPECT_NEAR((*ctx().page(1).ValeurVar[y])[100], 2 * std::sin(100.0 / 256), 1e-15);
  EXPECT_TRUE(ctx().ModifFichier);
  v.Feuillets->setCurrentWidget(v.VariabSheet);
  QApplication::processEvents();
  const int colonne = Colonne(v.GridVariab, "y");
  ASSERT_GE(colonne, 0);
  EXPECT_EQ(v.GridVariab->model()->rowCount(), 256);
  EXPECT_EQ(Cellule(v.GridVariab, 100, colonne).toStdString(), grandeur(y)->formatNombre(2 * std::sin(100.0 / 256)));
  Rendu(*f, "tableau-simulation");
}

TEST_F(Valeurs, KeypadEnterCompilesOnlyWhatIsPending) {
  TFValeurs& v = Simulation("z=3*t");
  QTest::keyClick(v.Memo, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_NE(IndexNomGrandeur("z"), grandeurInconnue);
  // nothing pending: the keypad's Enter types nothing and compiles nothing
  const QString avant = v.Memo->toPlainText();
  auto& notes = notifieurParDefaut();
  (void)notes;
  QTest::keyClick(v.Memo, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(v.Memo->toPlainText(), avant);
}

TEST_F(Valeurs, FaultyLineMarkedWhereItFails) {
  TFValeurs& v = Simulation("y=2*t\nz = y + q");
  QTest::keyClick(v.Memo, Qt::Key_F2);
  // The valid first line raises no message; only the unknown q of the second does.
  ASSERT_EQ(Dialogues().erreurs.size(), 1u);
  EXPECT_EQ(Dialogues().erreurs[0], "Variable non reconnue");
  EXPECT_TRUE(v.ErreurCompile);
  EXPECT_TRUE(ctx().AlerteCalcul);
  const QTextCursor c = v.Memo->textCursor();
  EXPECT_EQ(c.selectedText(), "q");
  QTextCursor dans(v.Memo->document());
  // A cursor's charFormat describes the character before its position, so one past the selection's
  // start reads the format of q itself.
  dans.setPosition(c.selectionStart() + 1);
  EXPECT_EQ(dans.charFormat().foreground().color(), QColor(Qt::red));
  EXPECT_EQ(dans.charFormat().fontWeight(), QFont::Bold);
  EXPECT_TRUE(dans.charFormat().fontUnderline());
  Rendu(*f, "memo-erreur");
  // the next compilation takes the marks away
  v.Memo->setPlainText("y=2*t\nz = y + 1");
  v.MajBtnClick(nullptr);
  QTextCursor apres(v.Memo->document());
  apres.setPosition(12);
  EXPECT_FALSE(apres.charFormat().fontUnderline());
  EXPECT_FALSE(v.ErreurCompile);
}

TEST_F(Valeurs, BareExpressionShowsItsValueBesideTheMemo) {
  TFValeurs& v = Simulation("2 + 3");
  QTest::keyClick(v.Memo, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_TRUE(v.ConstGlbEdit->isVisible());
  // The result sits in block 0, the same line number as the expression in the memo.
  EXPECT_EQ(v.ConstGlbEdit->document()->findBlockByNumber(0).text(), "5");
  // Only t is counted: a bare expression is evaluated without creating a quantity.
  EXPECT_EQ(ctx().NbGrandeurs, 1);
  Rendu(*f, "memo-calculatrice");
}
}  // namespace
