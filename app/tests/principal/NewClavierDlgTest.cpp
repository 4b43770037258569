// The keyboard entry of a new document: the dialog's rows into quantities, units and the worlds of graph 1, the
// refusals that keep it open, and the main window's "&Clavier" command around it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>

#include "FenetresApp.h"
#include "app/principal/NewClavierDlg.h"
#include "app/demarrage/PiecesPrincipal.h"
#include "app/demarrage/Programme.h"
#include "app/options/OptionsProgramme.h"
#include "formula/MessagesFormule.h"
#include "model/GrapheVex.h"
#include "graphvar/ui/fenetre/GrapheVariab.h"
#include "ui/PaintBoxGraphe.h"

namespace {

// One row to type into either grid, its members in column order. The defaults let a test leave out
// the right-hand columns: {"t", "s"} is a quantity without a meaning, with a minimum of 0 and no
// maximum.
struct Ligne {
  const char* symbole;
  const char* unite;
  const char* signification = "";
  const char* mini = "0";
  const char* maxi = "";
};

// The dialog's tests, with a graph held in memory instead of a graph window, so that a test can
// read the names and worlds the dialog wrote. The last tests go through the main window, and
// AvecLeGrapheDuProgramme puts the real graph in place of this one.
class NewClavier : public FenetresApp {
protected:
  TGrapheVariabPrincipalMemoire graphe;
  void SetUp() override {
    FenetresApp::SetUp();
    // The options outlive a fixture and two tests change ClavierAvecGraphe, so they are reset
    // before the test body runs.
    resetOptionsProgramme();
    DefinitGrapheVariabPrincipal(&graphe);
  }
  void TearDown() override {
    // The program holds a pointer to the member graphe, so it must be taken back before the
    // fixture is destroyed.
    DefinitGrapheVariabPrincipal(nullptr);
    FenetresApp::TearDown();
  }
  static void Remplit(QTableWidget* g, const std::vector<Ligne>& lignes) {
    // Clearing first makes the rows given the whole content of the grid, whatever the dialog or an
    // earlier call left there. The minimum column gets "0" back, its ordinary content. Every cell
    // must already have its item, since item() answers null for a cell without one.
    for (int r = 0; r < g->rowCount(); ++r)
      for (int c = 0; c < g->columnCount(); ++c) g->item(r, c)->setText(c == 3 ? "0" : "");
    for (int r = 0; r < static_cast<int>(lignes.size()); ++r) {
      const Ligne& l = lignes[r];
      g->item(r, 0)->setText(QString::fromUtf8(l.symbole));
      g->item(r, 1)->setText(QString::fromUtf8(l.unite));
      g->item(r, 2)->setText(QString::fromUtf8(l.signification));
      // A grid of three columns has no scale to fill, so mini and maxi are dropped for it.
      if (g->columnCount() > 3) {
        g->item(r, 3)->setText(l.mini);
        g->item(r, 4)->setText(l.maxi);
      }
    }
  }
  // A dialog on its own, over the recording graph; OK pressed. True when it closed with OK.
  bool Valide(TNewClavierDlg& d, const std::vector<Ligne>& variables, const std::vector<Ligne>& constantes = {}) {
    // Stands for the question about the open document. It empties the data and agrees, so the
    // quantities of a dialog run earlier in the same test do not mix with the new ones.
    d.VerifSauve = [] {
      RazDonnees();
      return true;
    };
    // The return type is written out because a lambda would otherwise deduce a value, and the
    // dialog has to fill the very graph the test reads.
    d.Graphe1 = [this]() -> TgrapheVex& { return graphe.Graphe1(); };
    d.show();
    QApplication::processEvents();
    Remplit(d.GridVariab, variables);
    Remplit(d.GridConst, constantes);
    d.OKBtn->click();
    // QDialog's result is Rejected until something sets it, so false covers both a refused OK and
    // a Cancel. A test that needs the difference looks at isVisible() as well.
    return d.result() == QDialog::Accepted && !d.isVisible();
  }
  // Null when no quantity has that name, which is why tests assert the pointer before reading
  // through it.
  static Tgrandeur* G(const char* nom) {
    const TcodeGrandeur k = IndexNomGrandeur(nom);
    return k == grandeurInconnue ? nullptr : grandeur(k);
  }
};

// The first row becomes the abscissa, on world 0. The other rows share a vertical world when their
// units agree: x and y, both in m, are on world 1, and v, in m/s, opens world 2.
TEST_F(NewClavier, MondesDuGraphe) {
  TNewClavierDlg d;
  ASSERT_TRUE(Valide(d, {{"t", "s", "temps", "0", "10"}, {"x", "m", "abscisse", "-1", "1"}, {"y", "m", "", "0", "2"},
                         {"v", "m/s", "vitesse", "0", "5"}},
                     {{"k", "N/m", "raideur"}}));
  const TgrapheVex& g = graphe.Graphe1();
  // Curves are numbered from 1. The fourth also gets the abscissa, though only three rows are
  // ordinates.
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(g.coordonnee[k].nomX, "t");
  struct Attendu {
    const char* nom;
    int monde;
  } ordonnees[] = {{"x", 1}, {"y", 1}, {"v", 2}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(g.coordonnee[i + 1].nomY, ordonnees[i].nom);
    EXPECT_EQ(g.coordonnee[i + 1].iMondeC, ordonnees[i].monde) << ordonnees[i].nom;
  }
  EXPECT_EQ(g.monde[0].Axe, G("t"));
  EXPECT_EQ(g.monde[1].Axe, G("y"));  // the last row of the world is its axis quantity
  EXPECT_EQ(g.monde[2].Axe, G("v"));
  EXPECT_DOUBLE_EQ(g.monde[0].maxDefaut, 10);
  // The scale is replaced, not widened: x asked for -1 to 1 and y for 0 to 2, and a union of the
  // two would have kept -1 as the minimum.
  EXPECT_DOUBLE_EQ(g.monde[1].minDefaut, 0);  // y came last on world 1
  EXPECT_DOUBLE_EQ(g.monde[1].maxDefaut, 2);
  EXPECT_DOUBLE_EQ(g.monde[2].maxDefaut, 5);
  EXPECT_TRUE(d.grapheMinMax);
  ASSERT_NE(G("v"), nullptr);
  EXPECT_EQ(G("v")->nomUnite(), "m/s");
  // These quantities have no formula, so expression carries the meaning typed in the third column.
  EXPECT_EQ(G("v")->fonct->expression, "vitesse");
  EXPECT_EQ(G("v")->genreG, Variable);
  ASSERT_NE(G("k"), nullptr);
  EXPECT_EQ(G("k")->genreG, Constante);
  EXPECT_EQ(G("k")->fonct->expression, "raideur");
  // The constant k is not counted among the experimental variables: five rows were typed, four of
  // them variables.
  EXPECT_EQ(ctx().VariabExp.Nbre, 4);
  EXPECT_EQ(ctx().genreAcquisition, 0);
}

// Four dialogs one after the other, in scopes of their own so that each is gone before the next
// opens. The graph and the settings are shared by all four, so a case that depends on a setting
// gives it a value first.
TEST_F(NewClavier, SymbolesUnitesEtEchelles) {
  {
    TNewClavierDlg d;
    ASSERT_TRUE(Valide(d, {{"t", "s"}}));
    EXPECT_EQ(ctx().NbGrandeurs, 1);
    // With the abscissa alone there is nothing to plot, so the first curve keeps an empty ordinate
    // name.
    EXPECT_EQ(graphe.Graphe1().coordonnee[1].nomY, "");
    EXPECT_FALSE(d.grapheMinMax);  // no maximum on the first row
  }
  {
    TNewClavierDlg d;
    ASSERT_TRUE(Valide(d, {{"x 1", "°", "", "0", "360"}, {"y", "rad", "", "0", "1"}}));
    // The space inside "x 1" is taken out and the quantity is found as "x1".
    EXPECT_NE(G("x1"), nullptr);
    EXPECT_FALSE(reglages().AngleEnDegre);  // "rad" came last
    EXPECT_TRUE(d.grapheMinMax);
  }
  {
    TNewClavierDlg d;
    // Set to the opposite of what is expected, so that the check below shows "°" turning it on.
    reglages().AngleEnDegre = false;
    ASSERT_TRUE(Valide(d, {{"θ", "°", "", "0", "90"}, {"r", "m", "", "0", "pas un nombre"}}));
    EXPECT_TRUE(reglages().AngleEnDegre);
    // Text that is not a number counts as a missing maximum, and a maximum missing from one of the
    // first two rows gives up the typed scales.
    EXPECT_FALSE(d.grapheMinMax);
  }
  {
    // a maximum missing from the third row leaves the first two rows' scales
    TNewClavierDlg d;
    ASSERT_TRUE(Valide(d, {{"t", "s", "", "0", "1"}, {"x", "m", "", "0", "1"}, {"y", "V"}}));
    EXPECT_TRUE(d.grapheMinMax);
  }
}

// One dialog goes through the refusals in turn: the cells stay as typed after each, and the test
// corrects just the cell at fault before pressing OK again.
TEST_F(NewClavier, RefusGardeLeDialogue) {
  // Kept to prove later that the refused name "i" did not overwrite the meaning of the existing
  // row index.
  const std::string indice = grandeur(cIndice)->fonct->expression;
  TNewClavierDlg d;
  EXPECT_FALSE(Valide(d, {{"t", "s"}, {"1x", "m"}}));
  ASSERT_EQ(Dialogues().erreurs.size(), 1u);
  EXPECT_EQ(Dialogues().erreurs[0], MsgNomLettre);
  EXPECT_EQ(ctx().NbGrandeurs, 0);  // the row before goes with the refusal
  EXPECT_TRUE(d.isVisible());
  // The refusal puts the cursor on the cell at fault, here the symbol of the second row.
  EXPECT_EQ(d.GridVariab->currentRow(), 1);
  EXPECT_EQ(d.GridVariab->currentColumn(), 0);
  // the row index's name belongs to the program
  d.GridVariab->item(1, 0)->setText("i");
  d.OKBtn->click();
  EXPECT_TRUE(d.isVisible());
  ASSERT_EQ(Dialogues().erreurs.size(), 2u);
  EXPECT_EQ(Dialogues().erreurs[1], MsgNomExistant);
  EXPECT_EQ(grandeur(cIndice)->nom, "i");
  EXPECT_EQ(grandeur(cIndice)->fonct->expression, indice);
  EXPECT_EQ(grandeur(cIndice)->nomUnite(), "");
  // a unit not recognised, not confirmed: the unit cell
  Dialogues().reponses = {false};
  d.GridVariab->item(1, 0)->setText("x");
  d.GridVariab->item(1, 1)->setText("zorglub");
  d.OKBtn->click();
  EXPECT_TRUE(d.isVisible());
  ASSERT_EQ(Dialogues().questions.size(), 1u);
  EXPECT_EQ(Dialogues().questions[0], "Unité non reconnue vous confirmez ?");
  EXPECT_EQ(d.GridVariab->currentRow(), 1);
  EXPECT_EQ(d.GridVariab->currentColumn(), 1);
  EXPECT_EQ(ctx().NbGrandeurs, 0);
  // confirmed: taken as it is
  Dialogues().reponses = {true};
  // The same cells again, with yes as the answer this time: the unknown unit no longer stops the
  // entry.
  d.OKBtn->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  ASSERT_NE(G("x"), nullptr);
  // cancelled at the question about the open document: the dialog closes with Cancel
  TNewClavierDlg e;
  e.VerifSauve = [] { return false; };
  e.show();
  e.OKBtn->click();
  EXPECT_EQ(e.result(), QDialog::Rejected);
}

TEST_F(NewClavier, RetourPasseALaCelluleSuivante) {
  TNewClavierDlg d;
  d.show();
  QApplication::processEvents();
  EXPECT_EQ(d.GridVariab->currentRow(), 0);
  EXPECT_EQ(d.GridVariab->currentColumn(), 0);
  QTest::keyClicks(d.GridVariab, "t");
  // Typing a letter opens a cell editor, which takes the focus. Return has to go to that editor
  // for the text to be committed to the cell.
  QWidget* editeur = QApplication::focusWidget();
  QTest::keyClick(editeur, Qt::Key_Return);
  EXPECT_EQ(TNewClavierDlg::Cellule(d.GridVariab, 0, 0), "t");
  EXPECT_EQ(d.GridVariab->currentColumn(), 1);
  // No editor is open now, so the grid receives the keys itself: three of them go from column 1 to
  // column 4, the last one.
  for (int i = 0; i < 3; ++i) QTest::keyClick(d.GridVariab, Qt::Key_Return);
  EXPECT_EQ(d.GridVariab->currentColumn(), 4);
  QTest::keyClick(d.GridVariab, Qt::Key_Return);
  EXPECT_EQ(d.GridVariab->currentRow(), 1);
  EXPECT_EQ(d.GridVariab->currentColumn(), 0);
  // the automatic increment is written at once
  d.IncrementAutoCB->click();
  EXPECT_TRUE(dossiers().IncrementAuto);
}

// "&Clavier": the dialog shown modally from the menu, then the page, the graph and the windows.
TEST_F(NewClavier, CommandeDuMenu) {
  for (bool avecGraphe : {true, false}) {
    // Both passes need a new window and document, so the loop calls SetUp and TearDown itself, in
    // addition to the calls gtest makes around the test.
    SetUp();
    // Set after SetUp, which resets the options.
    optionsProgramme().ClavierAvecGraphe = avecGraphe;
    TFVexmetraMain& m = Principal();
    DefinitPuitsDialogues([this](QDialog& dlg) {
      auto* d = dynamic_cast<TNewClavierDlg*>(&dlg);
      if (!d) return;
      // The menu command does not return until the modal dialog closes, so the typing is left to a
      // zero timer that fires inside the dialog's own event loop. With d as its context, the timer
      // is dropped if the dialog goes first.
      QTimer::singleShot(0, d, [this, d] {
        Remplit(d->GridVariab, {{"t", "s", "", "0", "20"}, {"x", "cm", "", "0", "50"}});
        Remplit(d->GridConst, {});
        d->MemoClavier->setPlainText("Chute d'une bille\n\nmesures du 3 mars");
        d->TriCB->setChecked(false);
        d->OKBtn->click();
      });
    });
    m.findChild<QAction*>("NewClavierItem")->trigger();
    ASSERT_EQ(ctx().NbrePages, 1);
    EXPECT_EQ(ctx().page(1).CommentaireP, "Chute d'une bille");
    EXPECT_TRUE(ctx().ModifFichier);
    // The flag is the reverse of the box: sorting was unticked, so the data count as sorted
    // already.
    EXPECT_TRUE(ctx().DonneesDejaTriees);
    EXPECT_TRUE(graphe.configCharge);
    EXPECT_TRUE(graphe.Graphe1().useDefault);
    // 2 puts the table and the graph side by side, 0 shows the table alone, maximized.
    EXPECT_EQ(m.Disposition(), avecGraphe ? 2 : 0);
    EXPECT_EQ(optionsProgramme().ClavierAvecGraphe, avecGraphe);
    const QString memo = m.FValeurs->Memo->toPlainText();
    EXPECT_TRUE(memo.contains("'Chute d'une bille")) << memo.toStdString();
    EXPECT_TRUE(memo.contains("'mesures du 3 mars"));
    // Each memo line that has text becomes a comment opened by a quote. "'Chute d'une bille" holds
    // two quotes and "'mesures du 3 mars" one, which makes 3: the empty line between them added
    // none.
    EXPECT_EQ(memo.count('\''), 3);
    EXPECT_EQ(m.FValeurs->Feuillets->currentWidget(), m.FValeurs->VariabSheet);
    EXPECT_TRUE(m.PanelStatut->isVisible());
    EXPECT_TRUE(Dialogues().erreurs.empty());
    TearDown();
  }
}

// With the program's variables graph: graph 1 keeps the dialog's worlds through the end of the new document.
TEST_F(NewClavier, AvecLeGrapheDuProgramme) {
  // The graph in memory is withdrawn so that the graph window created by the command serves as the
  // main one.
  DefinitGrapheVariabPrincipal(nullptr);
  EnregistreFenetresProgramme();
  optionsProgramme().ClavierAvecGraphe = true;
  TFVexmetraMain& m = Principal();
  DefinitPuitsDialogues([](QDialog& dlg) {
    auto* d = dynamic_cast<TNewClavierDlg*>(&dlg);
    if (!d) return;
    QTimer::singleShot(0, d, [d] {
      Remplit(d->GridVariab, {{"t", "s", "", "0", "20"}, {"x", "cm", "", "-5", "50"}, {"v", "cm/s", "", "0", "9"}});
      Remplit(d->GridConst, {});
      d->OKBtn->click();
    });
  });
  m.NewClavierItemClick();
  auto* g = dynamic_cast<TFgrapheVariab*>(m.Fenetre(TfenetreEnfant::GrapheVariab));
  ASSERT_NE(g, nullptr);
  // The dialog reaches the graph through grapheVariabPrincipal(), so this must be the object the
  // window draws, not a second graph.
  EXPECT_EQ(&grapheVariabPrincipal().Graphe1(), g->Graphes[1].get());
  const TgrapheVex& g1 = *g->Graphes[1];
  EXPECT_EQ(g1.coordonnee[1].nomX, "t");
  EXPECT_EQ(g1.coordonnee[1].nomY, "x");
  EXPECT_EQ(g1.coordonnee[2].nomY, "v");
  EXPECT_EQ(g1.coordonnee[2].iMondeC, 2);
  EXPECT_DOUBLE_EQ(g1.monde[1].minDefaut, -5);
  EXPECT_DOUBLE_EQ(g1.monde[1].maxDefaut, 50);
  EXPECT_TRUE(g1.useDefault);
  EXPECT_TRUE(Dialogues().erreurs.empty());
  // three points typed in: the graph drawn keeps the scales given, not those of the points
  Tpage& p = ctx().page(1);
  p.SetNmes(3);
  // t goes from 0 to 4, x from 10 to 12 and v from 1 to 3. Scales fitted to the points would
  // therefore differ from the typed maxima of 20, 50 and 9.
  for (int r = 0; r < 3; ++r) {
    (*p.ValeurVar[IndexNomGrandeur("t")])[r] = 2 * r;
    (*p.ValeurVar[IndexNomGrandeur("x")])[r] = 10 + r;
    (*p.ValeurVar[IndexNomGrandeur("v")])[r] = 1 + r;
  }
  m.DiffuseMaj(majValeur);
  // A resize is still pending while Sizing is set. Its timer is restarted at zero so that the loop
  // below ends without waiting for the usual delay.
  if (g->Sizing) g->TimerSizing->start(0);
  while (g->Sizing) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // repaint() draws before it returns, unlike update(), so the limits checked next are those of a
  // finished drawing.
  g->PaintBox[1]->repaint();
  ASSERT_TRUE(g1.grapheOK);
  EXPECT_DOUBLE_EQ(g1.monde[0].mini, 0);
  EXPECT_DOUBLE_EQ(g1.monde[0].maxi, 20);
  EXPECT_DOUBLE_EQ(g1.monde[1].mini, -5);
  EXPECT_DOUBLE_EQ(g1.monde[1].maxi, 50);
  EXPECT_DOUBLE_EQ(g1.monde[2].maxi, 9);
  Rendu(*g, "clavier-graphe");
  // The creator registered for the graph window is global and would otherwise still be there for
  // later tests.
  for (TfenetreEnfant w : {TfenetreEnfant::GrapheVariab}) EnregistreCreateurFenetre(w, nullptr);
}

TEST_F(NewClavier, Image) {
  TNewClavierDlg d;
  d.resize(d.sizeHint());
  d.show();
  QApplication::processEvents();
  Remplit(d.GridVariab, {{"t", "s", "temps", "0", "10"}, {"θ", "°", "angle", "-90", "90"}});
  Remplit(d.GridConst, {{"L", "m", "longueur du fil"}});
  d.MemoClavier->setPlainText("Pendule simple");
  const QImage image = Rendu(d, "clavier");
  // the grids and buttons are wholly inside the dialog
  for (QWidget* w : std::initializer_list<QWidget*>{d.GridVariab, d.GridConst, d.OKBtn, d.CancelBtn, d.TriCB}) {
    // Some widgets may sit inside other containers, so their corner is mapped to the dialog's
    // coordinates before the comparison.
    const QRect r(w->mapTo(&d, QPoint(0, 0)), w->size());
    EXPECT_TRUE(d.rect().contains(r)) << w->objectName().toStdString();
    EXPECT_GT(Dessine(image, r), 10) << w->objectName().toStdString();
  }
  // every column of the variables grid shows whole
  EXPECT_GE(d.GridVariab->viewport()->width(), 470);
}

}  // namespace
