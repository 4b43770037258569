/*
 * Exercises the quantities window by typing, clicking and writing through its table models, then
 * compares the shared calculation state in ctx() with what the window displays. Two fixtures
 * supply the documents: one starts a simulation whose memo is typed in, the other an experimental
 * page filled cell by cell. Typed memo text is only pending until F2, the keypad's Enter or
 * MajBtnClick compiles it, so most tests prepare a document, compile, then read values, texts and
 * flags. Errors and questions go to Dialogues(), which records them and takes prepared answers.
 * Flags such as ModifFichier are lowered by hand before the step under test, so that an
 * expectation sees that step alone.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QScrollBar>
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
#include "calc/Recalcul.h"
#include "base/Essais.h"
#include "fileio/FichierTexte.h"

namespace {

// The table helpers read through the models, so expectations compare the text a user sees, with
// its decimal comma and rounding, and not the stored numbers.
class Valeurs : public FenetresApp {
protected:
  TFValeurs& V() { return *f->FValeurs; }
  // A new simulation document from the menu, with the memo given.
  TFValeurs& Simulation(const QString& memo = {}) {
    Principal();
    f->NewSimulationItemClick();
    QApplication::processEvents();
    // The memo is typed and not compiled: a test that needs the quantities must still press F2 or
    // call MajBtnClick.
    if (!memo.isEmpty()) Tape(V().Memo, memo);
    return V();
  }
  // Typed as the user types, Return between lines.
  static void Tape(QWidget* w, const QString& texte) {
    w->setFocus();
    const QStringList lignes = texte.split('\n');
    for (int k = 0; k < lignes.size(); ++k) {
      // Return goes between lines only. The last line is left open under the caret, so a one-line
      // memo receives no Return at all, and a test can send that key itself.
      if (k > 0) QTest::keyClick(w, Qt::Key_Return);
      QTest::keyClicks(w, lignes[k]);
    }
  }
  static QString Entete(QTableView* g, int c) {
    return g->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  }
  static QString Cellule(QTableView* g, int r, int c) { return g->model()->index(r, c).data().toString(); }
  // Finds a column by the first line of its header, since a header may carry more text after a
  // line break. Returns -1 when no column matches, which is why callers check the result before
  // using it as an index.
  static int Colonne(QTableView* g, const QString& nom) {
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
  // Point k is k/256, so the last of the 256 points is 255/256 and the upper bound 1 is never
  // reached.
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
  // Set before the formula is compiled: the value expected below comes from std::sin, which works
  // in radians, and degrees would give another column.
  reglages().AngleEnDegre = false;
  TFValeurs& v = Simulation("y=2*sin(t)");
  // Typing raises the pending flag and starts the update timer. The compilation has to clear both,
  // otherwise the timer would still be running for work already done.
  EXPECT_TRUE(v.Recompiler);
  EXPECT_TRUE(v.MajTimer->isActive());
  // F2 here is "Mise à jour", not the main window's Save
  QTest::keyClick(v.Memo, Qt::Key_F2);
  EXPECT_FALSE(v.Recompiler);
  EXPECT_FALSE(v.MajTimer->isActive());
  const TcodeGrandeur y = IndexNomGrandeur("y");
  ASSERT_NE(y, grandeurInconnue);
  EXPECT_NEAR((*ctx().page(1).ValeurVar[y])[100], 2 * std::sin(100.0 / 256), 1e-15);
  EXPECT_TRUE(ctx().ModifFichier);
  v.Feuillets->setCurrentWidget(v.VariabSheet);
  QApplication::processEvents();
  const int colonne = Colonne(v.GridVariab, "y");
  ASSERT_GE(colonne, 0);
  EXPECT_EQ(v.GridVariab->model()->rowCount(), 256);
  // 2 sin(100 / 256) = 0.761533, to the default 4 significant digits
  EXPECT_EQ(Cellule(v.GridVariab, 100, colonne).toStdString(), "0,7615");
  Rendu(*f, "tableau-simulation");
}

// ModifFichier is lowered before each compilation, so each check tells whether that one
// compilation changed the document. The cases are a new formula, an identical memo and a memo that
// fails on its second line.
TEST_F(Valeurs, EveryMemoChangeAppliedModifiesTheDocument) {
  TFValeurs& v = Simulation("y=2*t");
  QTest::keyClick(v.Memo, Qt::Key_F2);
  ASSERT_NE(IndexNomGrandeur("y"), grandeurInconnue);
  // as after a save; the memo set from here, compiled as the update button does
  ctx().ModifFichier = false;
  // the same number of quantities, another formula
  v.Memo->setPlainText("y=3*t");
  v.MajBtnClick(nullptr);
  EXPECT_TRUE(ctx().ModifFichier);
  // nothing changed: nothing to save
  ctx().ModifFichier = false;
  v.MajBtnClick(nullptr);
  EXPECT_FALSE(ctx().ModifFichier);
  // a faulty line: the lines before it are applied
  v.Memo->setPlainText("y=4*t\nz=q");
  v.MajBtnClick(nullptr);
  EXPECT_TRUE(ctx().ModifFichier);
}

TEST_F(Valeurs, MemoWithoutMemoryLeavesTheQuantitiesAsTheyWere) {
  TFValeurs& v = Simulation("y=2*t");
  v.MajBtnClick(nullptr);
  const TcodeGrandeur y = IndexNomGrandeur("y");
  ASSERT_NE(y, grandeurInconnue);
  ctx().ModifFichier = false;
  v.Memo->setPlainText("y=3*t\nz=4*t\nw=5*t");
  echecAllocation::Programme(2);  // the column of z
  v.MajBtnClick(nullptr);
  // Disarms the planned failure, so that the second attempt below can allocate normally.
  echecAllocation::Programme(-1);
  ASSERT_EQ(Dialogues().erreurs.size(), 1u);
  EXPECT_EQ(Dialogues().erreurs[0], "Mémoire insuffisante");
  EXPECT_EQ(IndexNomGrandeur("z"), grandeurInconnue);
  EXPECT_EQ(IndexNomGrandeur("w"), grandeurInconnue);
  ASSERT_EQ(IndexNomGrandeur("y"), y);
  // y keeps 2*t, 0.78125 at point 100, although its new formula stands before the line that ran
  // out of memory. A memory failure undoes the whole compilation, unlike a faulty line, which
  // leaves the lines before it applied.
  EXPECT_NEAR((*ctx().page(1).ValeurVar[y])[100], 2 * 100.0 / 256, 1e-15);
  EXPECT_FALSE(ctx().ModifFichier);
  // the text typed stays, to be applied once memory is there
  EXPECT_EQ(v.Memo->toPlainText(), "y=3*t\nz=4*t\nw=5*t");
  v.MajBtnClick(nullptr);
  EXPECT_NE(IndexNomGrandeur("w"), grandeurInconnue);
  EXPECT_TRUE(ctx().ModifFichier);
}

TEST_F(Valeurs, KeypadEnterCompilesOnlyWhatIsPending) {
  TFValeurs& v = Simulation("z=3*t");
  // The keypad's Enter is a key of its own in Qt, distinct from Return, and here it compiles the
  // pending memo just as F2 does.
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
  ASSERT_EQ(Dialogues().erreurs.size(), 1u);
  EXPECT_EQ(Dialogues().erreurs[0], "Variable non reconnue");
  EXPECT_TRUE(v.ErreurCompile);
  EXPECT_TRUE(ctx().AlerteCalcul);
  const QTextCursor c = v.Memo->textCursor();
  EXPECT_EQ(c.selectedText(), "q");
  QTextCursor dans(v.Memo->document());
  // A QTextCursor without selection reports the format of the character before it, so reading the
  // format of "q" takes the position one past its start.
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

// An expression cut short fails at the end of its line: that line's last character is marked, here or before
// another line.
TEST_F(Valeurs, ExpressionCutShortMarkedAtItsEnd) {
  for (const char* memo : {"y=2*t\nv=y*(2+", "v=t*(2+\ny=2*t"}) {
    // Each memo runs in a document set up afresh. The check for exactly one error would not hold
    // if the message of the first pass were carried into the second.
    SetUp();
    TFValeurs& v = Simulation(memo);
    QTest::keyClick(v.Memo, Qt::Key_F2);
    ASSERT_EQ(Dialogues().erreurs.size(), 1u) << memo;
    EXPECT_TRUE(v.ErreurCompile) << memo;
    const QTextCursor c = v.Memo->textCursor();
    EXPECT_EQ(c.selectedText(), "+") << memo;
    QTextCursor dans(v.Memo->document());
    dans.setPosition(c.selectionStart() + 1);
    EXPECT_EQ(dans.charFormat().foreground().color(), QColor(Qt::red)) << memo;
    EXPECT_TRUE(dans.charFormat().fontUnderline()) << memo;
    Rendu(*f, "memo-expression-coupee");
    TearDown();
  }
}

TEST_F(Valeurs, BareExpressionShowsItsValueBesideTheMemo) {
  TFValeurs& v = Simulation("2 + 3");
  // Return evaluates the line just typed without compiling the memo.
  QTest::keyClick(v.Memo, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_TRUE(v.ConstGlbEdit->isVisible());
  EXPECT_EQ(v.ConstGlbEdit->document()->findBlockByNumber(0).text(), "5");
  // Still only t: a bare expression gives a value and creates no quantity.
  EXPECT_EQ(ctx().NbGrandeurs, 1);
  // after a compilation every line has its value: the global constants and the calculations
  v.Memo->setPlainText("' rien\nk = 3_V\n2*k");
  v.MajBtnClick(nullptr);
  // Line n of the side panel answers line n of the memo, so a comment line has to leave an empty
  // line there. Otherwise "k=3 V" and "6 V" would slide up beside the wrong formulas.
  EXPECT_EQ(v.ConstGlbEdit->document()->findBlockByNumber(0).text(), "");
  EXPECT_EQ(v.ConstGlbEdit->document()->findBlockByNumber(1).text(), "k=3 V");
  EXPECT_EQ(v.ConstGlbEdit->document()->findBlockByNumber(2).text(), "6 V");
  Rendu(*f, "memo-calculatrice");
}
}  // namespace

namespace {

// A document typed at the keyboard: experimental x and y on one page, no point yet.
class Clavier : public Valeurs {
protected:
  // Builds the page in the order its parts depend on: the page, its two quantities, the point
  // count, then the values, which need the room the count gives. Row r holds x = r and y = 10r, so
  // row 2 reads 2 and 20. With no point, the table shows just the row awaiting a new one.
  TFValeurs& Document(int points = 0) {
    Principal();
    auto& c = ctx();
    c.genreAcquisition = 0;
    AjoutePage();
    AjouteGrandeurExp("x", Variable);
    AjouteGrandeurExp("y", Variable);
    c.page(1).SetNmes(points);
    for (int r = 0; r < points; ++r) {
      (*c.page(1).ValeurVar[0])[r] = r;
      (*c.page(1).ValeurVar[1])[r] = 10 * r;
    }
    f->GrandeursBtnClick();
    f->FinOuvertureFichier(true);
    // The table's tab is brought to the front because the tests type into its cells, and the keys
    // follow the keyboard focus.
    V().Feuillets->setCurrentWidget(V().VariabSheet);
    QApplication::processEvents();
    return V();
  }
  // The notices the main window relays, as a child window hears them.
  std::vector<std::pair<int, intptr_t>> notices;
  // Called after Document, so that the notices sent while the document opens are not recorded.
  // Those received pile up until a test clears the list.
  void Ecoute() {
    f->relais.Enregistre([this](int t, intptr_t c) { notices.emplace_back(t, c); });
  }
  // Code and parameter must both match: a notice sent with a parameter other than 0 is not found
  // by a call that gives the code alone.
  bool Recu(int code, intptr_t parametre = 0) const {
    return std::find(notices.begin(), notices.end(), std::make_pair(code, parametre)) != notices.end();
  }
  void TapeCellule(QTableView* g, int r, int c, const QString& texte) {
    g->setFocus();
    g->setCurrentIndex(g->model()->index(r, c));
    // the first key opens the cell's editor, which takes the others
    QTest::keyClicks(g, texte.left(1));
    QTest::keyClicks(QApplication::focusWidget(), texte.mid(1));
    // Return is sent to the widget in focus, the cell's editor, and not to the table. It commits
    // the text and moves on to the next cell, or leaves the editor in focus when the text is
    // refused.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
  }
};

// One rule for the digits of a column: every number shows the settings' significant digits, the zeros that end a
// number below 1 included.
TEST_F(Clavier, EveryCellOfAColumnShowsItsSignificantDigits) {
  // With 4 significant digits, the zeros in front do not count and those at the end do: 0.0293
  // gives 0,02930 and 12.5 gives 12,50. The value 1.5e-7 switches to a power of ten, whose escapes
  // are a middle dot, a superscript minus and a superscript seven.
  const struct {
    double valeur;
    const char* texte;
  } cas[] = {{0.0293, "0,02930"}, {0.02931, "0,02931"}, {0.005, "0,005000"},  {0.00373, "0,003730"},
             {0.5, "0,5000"},     {-0.0293, "-0,02930"}, {12.5, "12,50"},     {1.5e-7, "1,500\u00B710\u207B\u2077"}};
  TFValeurs& v = Document(static_cast<int>(std::size(cas)));
  for (size_t r = 0; r < std::size(cas); ++r) (*ctx().page(1).ValeurVar[0])[r] = cas[r].valeur;
  // The values were written straight into the page, bypassing the table, so the flag is raised
  // before the table is asked to redraw.
  v.MajGridVariab = true;
  v.TraceGridVariab();
  const int x = Colonne(v.GridVariab, "x");
  ASSERT_GE(x, 0);
  for (size_t r = 0; r < std::size(cas); ++r) {
    EXPECT_EQ(Cellule(v.GridVariab, static_cast<int>(r), x).toStdString(), cas[r].texte) << cas[r].valeur;
    // The editor starts from the same rounded text as the cell displays, not from the full stored
    // value.
    EXPECT_EQ(v.GridVariab->model()->index(static_cast<int>(r), x).data(Qt::EditRole).toString().toStdString(),
              cas[r].texte);
  }
}

// A badly written number keeps the cell in edit, its text selected, with the message; corrected, it is taken.
TEST_F(Clavier, BadNumberStaysInEditWithItsMessage) {
  TFValeurs& v = Document();
  TapeCellule(v.GridVariab, 0, 0, "2-");
  auto* editeur = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editeur, nullptr);
  EXPECT_EQ(editeur->text(), "2-");
  EXPECT_EQ(editeur->selectedText(), "2-");
  EXPECT_FALSE(v.StatusBar->currentMessage().isEmpty());  // the reader's words
  EXPECT_EQ(v.GridVariab->currentIndex(), v.GridVariab->model()->index(0, 0));
  // The refused text is still selected, so this key replaces it whole: the cell receives 2 and not
  // "2-2".
  QTest::keyClicks(editeur, "2");
  QTest::keyClick(editeur, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(Cellule(v.GridVariab, 0, 0), "2,000");
  EXPECT_EQ(v.GridVariab->currentIndex(), v.GridVariab->model()->index(0, 1));
}

TEST_F(Clavier, NewRowCommitsWhenEveryExperimentalCellIsSet) {
  TFValeurs& v = Document();
  Ecoute();
  ASSERT_EQ(v.GridVariab->model()->rowCount(), 1);  // the empty row of a new point
  TapeCellule(v.GridVariab, 0, 0, "1,5");
  // A row becomes a point only once each experimental quantity has its value. Until then the cell
  // shows what was typed while the page's count does not move.
  EXPECT_EQ(ctx().page(1).nmes(), 0);  // y is still missing
  EXPECT_EQ(Cellule(v.GridVariab, 0, 0), "1,500");
  // Return went on to the next column, its editor open
  EXPECT_EQ(v.GridVariab->currentIndex(), v.GridVariab->model()->index(0, 1));
  EXPECT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
  TapeCellule(v.GridVariab, 0, 1, "7");
  EXPECT_EQ(ctx().page(1).nmes(), 1);
  // the point added, Return goes to the first column of the new row
  EXPECT_EQ(v.GridVariab->currentIndex(), v.GridVariab->model()->index(1, 0));
  EXPECT_EQ(v.GridVariab->model()->rowCount(), 2);
  EXPECT_TRUE(Cellule(v.GridVariab, 1, 0).isEmpty());
  EXPECT_TRUE(Recu(majValeur));
  // Adding a point sends this notice as well as the one for values, whereas editing an existing
  // point, further down, sends only the latter.
  EXPECT_TRUE(Recu(majSupprPoints));
  EXPECT_TRUE(ctx().ModifFichier);
  // an edit of an existing point recomputes and announces values
  notices.clear();
  TapeCellule(v.GridVariab, 0, 1, "8");
  EXPECT_DOUBLE_EQ((*ctx().page(1).ValeurVar[1])[0], 8);
  EXPECT_TRUE(Recu(majValeur));
  EXPECT_FALSE(Recu(majSupprPoints));
}

TEST_F(Clavier, AutomaticIncrementAfterRegularSteps) {
  dossiers().IncrementAuto = true;
  // The steps 0, 1, 2 are regular, so the new row proposes 3. With 0, 1, 2.5 the steps are 1 then
  // 1.5, and the new row stays empty.
  for (const auto& [troisieme, suivante] : {std::pair<QString, QString>{"2", "3,000"}, {"2,5", ""}}) {
    SetUp();
    // Set again after SetUp, so that it holds for this pass whatever SetUp does to the settings.
    dossiers().IncrementAuto = true;
    TFValeurs& v = Document();
    const QString xs[] = {"0", "1", troisieme};
    for (int r = 0; r < 3; ++r) {
      TapeCellule(v.GridVariab, r, 0, xs[r]);
      TapeCellule(v.GridVariab, r, 1, "5");
    }
    ASSERT_EQ(ctx().page(1).nmes(), 3);
    EXPECT_EQ(Cellule(v.GridVariab, 3, 0), suivante) << troisieme.toStdString();
    TearDown();
  }
}

TEST_F(Clavier, RefusedTextsLeaveTheCellAsItWas) {
  TFValeurs& v = Document(2);
  QAbstractItemModel* m = v.GridVariab->model();
  // Writing through the model skips the editor, so the refusal is seen in the returned value, the
  // unchanged number and the status text.
  EXPECT_FALSE(m->setData(m->index(0, 0), "abc"));
  EXPECT_DOUBLE_EQ((*ctx().page(1).ValeurVar[0])[0], 0);
  EXPECT_EQ(Cellule(v.GridVariab, 0, 0), "0,000");
  EXPECT_FALSE(v.StatusBar->currentMessage().isEmpty());
  // a date that does not exist
  grandeur(0)->FormatU = fDate;
  // The day is out of range for February. The refusal leaves the stored 1 in place instead of
  // moving to a nearby date.
  EXPECT_FALSE(m->setData(m->index(1, 0), "31/02/2024"));
  EXPECT_DOUBLE_EQ((*ctx().page(1).ValeurVar[0])[1], 1);
}

TEST_F(Clavier, NoPointBeyondTheLastRow) {
  TFValeurs& v = Document();
  Tpage& p = ctx().page(1);
  ASSERT_TRUE(p.SetNmes(MaxLignes));
  v.MajGridVariab = true;
  v.TraceGridVariab();
  QAbstractItemModel* m = v.GridVariab->model();
  // The row for a new point is still displayed on a full page, which is why a write to it has to
  // be refused explicitly.
  ASSERT_EQ(m->rowCount(), MaxLignes + 1);
  // the row past the last is refused from its first cell, with the full page's message
  EXPECT_FALSE(m->setData(m->index(MaxLignes, 0), "1"));
  EXPECT_FALSE(m->setData(m->index(MaxLignes, 1), "2"));
  EXPECT_EQ(p.nmes(), MaxLignes);
  // This slot lies just past the last point. It stays not-a-number, so the refused text left
  // nothing behind in the column.
  EXPECT_TRUE(std::isnan((*p.ValeurVar[0])[MaxLignes]));
  EXPECT_TRUE(Cellule(v.GridVariab, MaxLignes, 0).isEmpty());
  ASSERT_EQ(Dialogues().erreurs.size(), 2u);
  EXPECT_EQ(Dialogues().erreurs[0], "Nombre maximum de points atteint : 1 048 576");
}

TEST_F(Clavier, NewRowWithoutMemoryLeavesThePageAsItWas) {
  TFValeurs& v = Document();
  Tpage& p = ctx().page(1);
  const int capacite = p.NmesMax;
  // The page is filled to its capacity, so that one more point forces its storage to grow.
  ASSERT_TRUE(p.SetNmes(capacite));
  v.MajGridVariab = true;
  v.TraceGridVariab();
  QAbstractItemModel* m = v.GridVariab->model();
  EXPECT_TRUE(m->setData(m->index(capacite, 0), "1"));
  ctx().ModifFichier = false;
  // Armed only now: the first cell of the row was accepted without adding a point, and it is the
  // second that completes the row and needs the memory.
  echecAllocation::Programme(0);
  EXPECT_FALSE(m->setData(m->index(capacite, 1), "2"));
  echecAllocation::Programme(-1);
  EXPECT_EQ(p.nmes(), capacite);
  // Capacity and count both keep their former values, so the page remains consistent after the
  // failed growth.
  EXPECT_EQ(p.NmesMax, capacite);
  ASSERT_EQ(Dialogues().erreurs.size(), 1u);
  EXPECT_EQ(Dialogues().erreurs[0], "Mémoire insuffisante");
  EXPECT_FALSE(ctx().ModifFichier);
}

TEST_F(Clavier, DeleteRowsAndEmptyPageAfterTheirQuestions) {
  TFValeurs& v = Document(5);
  EXPECT_TRUE(v.RazBtn->isVisible());
  v.GridVariab->selectionModel()->select(QItemSelection(v.GridVariab->model()->index(1, 0), v.GridVariab->model()->index(2, 1)),
                                        QItemSelectionModel::ClearAndSelect);
  // A single refusal is prepared. The next click finds no prepared answer, which counts as
  // consent, and the selection has survived the refusal.
  Dialogues().reponses = {false};
  v.DelLinesBtn->click();
  EXPECT_EQ(ctx().page(1).nmes(), 5);
  ASSERT_EQ(Dialogues().questions.size(), 1u);
  EXPECT_EQ(Dialogues().questions[0], "Suppression des données sélectionnées");
  v.DelLinesBtn->click();
  EXPECT_EQ(ctx().page(1).nmes(), 3);
  // Rows 1 and 2 are gone, leaving x = 0, 3, 4, so the former row 3 now stands at index 1.
  EXPECT_DOUBLE_EQ((*ctx().page(1).ValeurVar[0])[1], 3);
  EXPECT_EQ(v.GridVariab->model()->rowCount(), 4);
  v.RazBtn->click();
  EXPECT_EQ(Dialogues().questions.back(), "Effacement de la page courante");
  EXPECT_EQ(ctx().page(1).nmes(), 0);
  EXPECT_EQ(v.GridVariab->model()->rowCount(), 1);
  EXPECT_TRUE(Cellule(v.GridVariab, 0, 0).isEmpty());  // no stale value in the new row
}

TEST_F(Clavier, EmptiedParameterBecomesMissing) {
  TFValeurs& v = Document(3);
  const TcodeGrandeur k = AjouteGrandeurExp("k", Constante);
  ctx().page(1).ValeurConst[k] = 2;
  v.Memo->setPlainText("z=k*x");
  v.MajBtnClick(nullptr);
  ASSERT_TRUE(Dialogues().erreurs.empty());
  v.Feuillets->setCurrentWidget(v.ParamSheet);
  QApplication::processEvents();
  QAbstractItemModel* m = v.GridParam->model();
  const int colonne = Colonne(v.GridParam, "k");
  ASSERT_GE(colonne, 0);
  EXPECT_EQ(Cellule(v.GridParam, 0, colonne), "2,000");
  EXPECT_TRUE(m->setData(m->index(0, colonne), ""));
  // An emptied parameter is stored as not-a-number and not as 0, which would be a legitimate value
  // and would silently give z = 0.
  EXPECT_TRUE(std::isnan(ctx().page(1).ValeurConst[k]));
  EXPECT_TRUE(Cellule(v.GridParam, 0, colonne).isEmpty());
  // the next compilation asks for it
  v.MajBtnClick(nullptr);
  ASSERT_EQ(Dialogues().erreurs.size(), 1u);
  EXPECT_EQ(Dialogues().erreurs[0], "Donnez une valeur aux paramètres");
  // The window brings forward the tab where the missing value has to be typed.
  EXPECT_EQ(v.Feuillets->currentWidget(), v.ParamSheet);
  // given again: the page is recomputed
  EXPECT_TRUE(m->setData(m->index(0, colonne), "3"));
  // Typing the value is enough, with no new compilation: z = k*x gives 3 * 2 = 6 at the third
  // point.
  EXPECT_DOUBLE_EQ((*ctx().page(1).ValeurVar[IndexNomGrandeur("z")])[2], 6);
}

TEST_F(Valeurs, ControlVariableBoxActsOnThePages) {
  TFValeurs& v = Simulation();
  AjoutePage();
  ctx().pageCourante = 1;
  // The page was added directly in the calculation state, so the window learns of it from this
  // notice.
  f->DiffuseMaj(majPages);
  // Selects the field's whole content first, so that the new text replaces the old instead of
  // being added to it. Return then validates it.
  auto tape = [&](QLineEdit* e, const QString& t) {
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, t);
    QTest::keyClick(e, Qt::Key_Return);
    QApplication::processEvents();
  };
  tape(v.NmesEdit, "1000");
  EXPECT_EQ(ctx().page(1).nmes(), 1000);
  EXPECT_EQ(ctx().page(2).nmes(), 1000);  // "Pages indépendantes" unchecked: every page
  v.PagesIndependantesCB->click();
  tape(v.NmesEdit, "64");
  EXPECT_EQ(ctx().page(1).nmes(), 64);
  EXPECT_EQ(ctx().page(2).nmes(), 1000);
  tape(v.MaxiEdit, "8");
  EXPECT_DOUBLE_EQ(ctx().page(1).maxiSimulation, 8);
  // The step becomes 8/64 = 0.125 and the last point 7.875: as with the default range, the maximum
  // itself is not reached.
  EXPECT_DOUBLE_EQ((*ctx().page(1).ValeurVar[0])[63], 8.0 * 63 / 64);
  // a zero step is refused with a message, nothing changed
  tape(v.DeltaEdit, "0");
  EXPECT_EQ(v.StatusBar->currentMessage(), "Le pas doit être un nombre non nul");
  EXPECT_EQ(ctx().page(1).nmes(), 64);
  // exponential fill
  tape(v.MiniEdit, "1");
  v.LogBox->click();
  // An exponential fill multiplies by a coefficient instead of adding a step, so the step field is
  // closed and its label changes.
  EXPECT_FALSE(v.DeltaEdit->isEnabled());
  tape(v.NmesEdit, "64");
  EXPECT_TRUE(ctx().RemplissageExponentiel);
  EXPECT_EQ(v.DeltaLabel->text(), "Coeff");
  const TVecteur& t = *ctx().page(1).ValeurVar[0];
  // The ratio between neighbours is constant. That is why the minimum was moved to 1 first:
  // starting from 0, no ratio could be formed.
  EXPECT_NEAR(t[1] / t[0], t[2] / t[1], 1e-12);
  Rendu(*f, "simulation-exponentielle");
}

TEST_F(Valeurs, UnreadableCountNeverLeavesTheWindowBusy) {
  TFValeurs& v = Simulation();
  v.NmesEdit->setText("beaucoup");
  // Setting a line edit's text from code does not count as a user edit in Qt, so the pending flag
  // is raised by hand.
  v.MajSimulation = true;
  v.RecalculSimulation();
  ASSERT_FALSE(Dialogues().erreurs.empty());
  EXPECT_EQ(Dialogues().erreurs.back(), "Le nombre de points doit être un nombre entier");
  // The error path must release the busy flag as well. The compilation that follows shows that the
  // window still accepts work.
  EXPECT_FALSE(v.CompilationEnCours);
  v.Memo->setPlainText("y=2*t");
  v.MajBtnClick(nullptr);
  EXPECT_NE(IndexNomGrandeur("y"), grandeurInconnue);
}

TEST_F(Valeurs, AngleSwitchAnnouncesValuesWith805) {
  TFValeurs& v = Simulation("y=sin(t)");
  QTest::keyClick(v.Memo, Qt::Key_F2);
  std::vector<std::pair<int, intptr_t>> notices;
  // Registered after the compilation, so that its notices stay out of the exact count checked
  // below.
  f->relais.Enregistre([&](int t, intptr_t c) { notices.emplace_back(t, c); });
  const bool degre = reglages().AngleEnDegre;
  v.TrigoBtn->click();
  ASSERT_FALSE(Dialogues().questions.empty());
  // The question names the unit to switch to, while the button's caption names the one in force
  // after the switch.
  EXPECT_EQ(Dialogues().questions.back(), degre ? "Angle en radian" : "Angle en degré");
  EXPECT_NE(reglages().AngleEnDegre, degre);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], std::make_pair(static_cast<int>(majValeur), static_cast<intptr_t>(805)));
  EXPECT_EQ(v.TrigoBtn->text(), reglages().AngleEnDegre ? "Degré" : "Radian");
}

TEST_F(Valeurs, RandomRedrawOnlyOnTheCurrentPage) {
  TFValeurs& v = Simulation("b=t+rand(1)");
  QTest::keyClick(v.Memo, Qt::Key_F2);
  AjoutePage();
  ctx().page(2).SetNmes(256);
  ctx().pageCourante = 1;
  // Gives b its values on both pages before they are noted, so that the later comparison shows
  // what the redraw alone changed.
  RecalculeTout();
  const TcodeGrandeur b = IndexNomGrandeur("b");
  ASSERT_NE(b, grandeurInconnue);
  const double p1 = (*ctx().page(1).ValeurVar[b])[10], p2 = (*ctx().page(2).ValeurVar[b])[10];
  v.RandomBtnClick();
  EXPECT_NE((*ctx().page(1).ValeurVar[b])[10], p1);
  EXPECT_EQ((*ctx().page(2).ValeurVar[b])[10], p2);
  // Asks whether the button would show if its tab were in front. A plain visibility test would
  // fail here, another tab being displayed.
  EXPECT_TRUE(v.RandomBtnBis->isVisibleTo(v.VariabSheet));
}

TEST_F(Valeurs, NewPageFromTheParametersTable) {
  TFValeurs& v = Simulation();
  const TcodeGrandeur a = AjouteGrandeurExp("a", Constante);
  ctx().page(1).ValeurConst[a] = 1;
  v.Feuillets->setCurrentWidget(v.ParamSheet);
  QApplication::processEvents();
  QAbstractItemModel* m = v.GridParam->model();
  ASSERT_EQ(m->rowCount(), 2);  // page 1 and the row of a new page
  // Writing in the row after the last page creates that page and puts the value in it. The new
  // page takes 256 points like the first.
  EXPECT_TRUE(m->setData(m->index(1, 0), "2"));
  EXPECT_EQ(ctx().NbrePages, 2);
  EXPECT_DOUBLE_EQ(ctx().page(2).ValeurConst[a], 2);
  EXPECT_EQ(ctx().page(2).nmes(), 256);
  EXPECT_EQ(m->rowCount(), 3);
  // no 33rd page, and the user is told
  while (ctx().NbrePages < MaxPages) NouvellePage();
  // The pages were added without going through the table, so it is rebuilt before its last row is
  // addressed. Rows count from 0, so row MaxPages is the one past the last page.
  v.TraceGridParam();
  EXPECT_FALSE(m->setData(m->index(MaxPages, 0), "9"));
  EXPECT_EQ(ctx().NbrePages, MaxPages);
  EXPECT_EQ(v.StatusBar->currentMessage(), "Nombre maximum de pages atteint : 32");
}

TEST_F(Valeurs, TypingWhileADocumentIsReadSetsNothingPending) {
  TFValeurs& v = Simulation();
  ctx().LectureEnCours = true;
  v.Memo->setFocus();
  QTest::keyClicks(v.Memo, "y=t");
  EXPECT_FALSE(v.Recompiler);
  EXPECT_FALSE(v.MajTimer->isActive());
  // Lowered again because ctx() is shared state, and a raised flag would keep later typing from
  // being taken into account.
  ctx().LectureEnCours = false;
}

}  // namespace

namespace {

TEST_F(Valeurs, RadiansProposedOncePerWindow) {
  TFValeurs& v = Simulation();
  reglages().AngleEnDegre = true;
  Dialogues().reponses = {false};
  v.PassageEnRadian(false);
  v.PassageEnRadian(false);
  // Two calls and a single question: the refusal is remembered by the window, and the angle stays
  // in degrees.
  EXPECT_EQ(Dialogues().questions, std::vector<std::string>{"Actuellement en degré. Passage en radian ?"});
  EXPECT_TRUE(reglages().AngleEnDegre);
  // forced: switched, without a second word
  v.PassageEnRadian(true);
  EXPECT_FALSE(reglages().AngleEnDegre);
  EXPECT_TRUE(Dialogues().informations.empty());
}

TEST_F(Valeurs, HeaderHintsAndTabsWithoutPage) {
  TFValeurs& v = Simulation("y=3*t");
  QTest::keyClick(v.Memo, Qt::Key_F2);
  v.Feuillets->setCurrentWidget(v.VariabSheet);
  QApplication::processEvents();
  const int y = Colonne(v.GridVariab, "y");
  EXPECT_EQ(v.GridVariab->model()->headerData(y, Qt::Horizontal, Qt::ToolTipRole).toString(),
            "Double-clic dans l'en-tête pour modifier unité ; incertitude ; 3*t");
  // A part with nothing to say must be dropped together with its separator, so that no gap appears
  // between two semicolons.
  EXPECT_FALSE(v.GridVariab->model()->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString().contains(";  "));
  // no page: the tables cannot be chosen
  f->FermeDocument();
  v.Feuillets->setCurrentWidget(v.VariabSheet);
  // Choosing a table without any page falls back to the sheet with the memo.
  EXPECT_EQ(v.Feuillets->currentWidget(), v.ExpSheet);
}

TEST_F(Valeurs, WindowSectionInTheManualLayout) {
  TFValeurs& v = Simulation();
  f->WindowClick(4);
  // The window has a section to write only in the manual layout, number 4. In the other layout
  // tried here its place is not saved.
  EXPECT_TRUE(v.AEcrire());
  f->WindowClick(0);
  EXPECT_FALSE(v.AEcrire());
  // read: the window's place, the manual layout, and the reading stops on the first line after the section
  TFichierTexte fichier;
  // The number after & is the count of lines in the section, which lets a reader skip one it does
  // not know: the two lines of AUTRE here. In FENETRE the second to fifth lines are top, left,
  // width and height, so 20 and 30 become y = 20 and x = 30.
  fichier.OuvreTexte("&2 AUTRE\r\nx\r\ny\r\n&5 FENETRE\r\n0\r\n20\r\n30\r\n400\r\n300\r\nsuite\r\n");
  std::string l;
  // LitConfig works from a section heading already read, so the first line is consumed before the
  // call.
  fichier.LitLigne(l);
  v.LitConfig(fichier);
  EXPECT_EQ(fichier.LigneLue, "suite");
  EXPECT_EQ(f->Disposition(), 4);
  EXPECT_EQ(f->Cadre(&v)->geometry(), QRect(30, 20, 400, 300));
  // written as it is read
  const QString nom = temp.filePath("section.txt");
  TFichierTexte sortie;
  sortie.OuvreEcriture(nom.toStdString());
  v.EcritConfig(sortie);
  ASSERT_TRUE(sortie.Ferme());
  QFile lu(nom);
  ASSERT_TRUE(lu.open(QIODevice::ReadOnly));
  EXPECT_EQ(lu.readAll(), "&5 FENETRE\r\n0\r\n20\r\n30\r\n400\r\n300\r\n");
}

// A place read from a document stays inside the frame's area, whatever sizes and positions it holds.
TEST_F(Valeurs, WindowPlaceClampedIntoTheArea) {
  TFValeurs& v = Simulation();
  const QRect zone = f->ZoneClient()->viewport()->rect();
  struct Cas {
    const char* section;
    QRect attendue;
  };
  // The cases run in order on the same window. The first raises a negative place to 0, cuts the
  // width to the area and lifts the height to 80. The second slides the window back until its far
  // corner fits. The third reads only top 10 and height 250, so its left edge and width are those
  // left by the second.
  const Cas cas[] = {
      {"&5 FENETRE\r\n0\r\n-500\r\n-300\r\n99999\r\n-20\r\n", QRect(0, 0, zone.width(), 80)},
      {"&5 FENETRE\r\n0\r\n5000\r\n5000\r\n300\r\n200\r\n",
       QRect(zone.width() - 300, zone.height() - 200, 300, 200)},
      // fields that are no integers keep the window's own
      {"&5 FENETRE\r\n0\r\n10\r\nabc\r\n\r\n250\r\n", QRect(zone.width() - 300, 10, 300, 250)},
  };
  for (const Cas& c : cas) {
    TFichierTexte fichier;
    fichier.OuvreTexte(std::string(c.section) + "suite\r\n");
    std::string l;
    fichier.LitLigne(l);
    v.LitConfig(fichier);
    EXPECT_EQ(f->Cadre(&v)->geometry(), c.attendue) << c.section;
    EXPECT_EQ(fichier.LigneLue, "suite");
  }
  // a skip count beyond the end of the file: the reading stops there, the window unchanged
  const QRect avant = f->Cadre(&v)->geometry();
  // The count is the largest 32-bit integer, so skipping has to stop at the end of the file and
  // not trust the announced number of lines.
  TFichierTexte fichier;
  fichier.OuvreTexte("&2147483647 AUTRE\r\nx\r\n");
  std::string l;
  fichier.LitLigne(l);
  v.LitConfig(fichier);
  EXPECT_TRUE(fichier.FinFichier);
  EXPECT_EQ(f->Cadre(&v)->geometry(), avant);
}

}  // namespace
