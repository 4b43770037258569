// The new-quantity dialog opened by "Ajouter", filled through its controls and answered by OK: the memo lines and
// the table it leaves, the faults that keep it open with nothing added, and a derivative checked against numpy.
#include <gtest/gtest.h>

#include <optional>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <fstream>
#include <functional>

#include "FenetresApp.h"
#include "DocumentClavier.h"
#include "app/valeurs/NewVarDlg.h"

namespace {

// Fixture for the dialog tests. A test builds a document, calls Ajoute with a function that fills
// the controls, then reads the fields below and the document itself. The fields describe the last
// Ajoute call, since it resets them before it opens anything.
class NewVar : public FenetresApp {
protected:
  // ouvert means that a TNewVarDlg reached the sink, resteOuvert that it was still visible after
  // the click on OK. With no dialog at all both stay false, so resteOuvert being false is not by
  // itself proof that a quantity was added.
  bool resteOuvert = false, ouvert = false;
  // what held the focus when the dialog stayed open: its name, as the dialog is gone once abandoned
  std::optional<QString> focus;
  // Text selected in the line edit that had the focus when OK was refused; empty if nothing was
  // selected or if the focus was on another kind of widget.
  QString selection;

  TFValeurs& V() { return *f->FValeurs; }
  // Document of n points typed at the keyboard, with x and y as quantities 0 and 1, and the
  // formulas of `memo` after them. Principal() has to come first, because DocumentClavier works on
  // the window *f.
  TFValeurs& Clavier(int n = 5, const QString& memo = {}) {
    Principal();
    return DocumentClavier(*f, n, memo);
  }
  TFValeurs& Simulation() {
    Principal();
    f->NewSimulationItemClick();
    QApplication::processEvents();
    return V();
  }
  // "Ajouter" of the tab shown: the dialog filled by `remplit`, then OK; a dialog that stays open is abandoned.
  void Ajoute(const std::function<void(TNewVarDlg&)>& remplit) {
    // A test may call Ajoute several times, so what the previous dialog left must go before the
    // next one opens.
    resteOuvert = ouvert = false;
    focus.reset();
    selection.clear();
    // The sink is handed other dialogs too; the cast lets those through untouched.
    DefinitPuitsDialogues([this, remplit](QDialog& d) {
      auto* n = dynamic_cast<TNewVarDlg*>(&d);
      if (!n) return;
      ouvert = true;
      // The filling is queued, not run here: it starts when the event loop turns again, with the
      // dialog shown. n is the context object, so Qt drops the call if the dialog is destroyed
      // first. remplit is captured by copy because this lambda outlives the sink's call.
      QTimer::singleShot(0, n, [this, n, remplit] {
        remplit(*n);
        QTest::mouseClick(n->OKBtn, Qt::LeftButton);
        // An accepted dialog is hidden by now, so a visible one has refused the input. Focus and
        // selection must be read before reject(), which closes the dialog and lets the click on
        // AddBtn return.
        if (n->isVisible()) {
          resteOuvert = true;
          QWidget* w = n->focusWidget();
          if (w) focus = w->objectName();
          if (auto* e = qobject_cast<QLineEdit*>(w)) selection = e->selectedText();
          n->reject();
        }
      });
    });
    // This click returns once the dialog is closed, so the queued function has already run and the
    // fields are set on the next line. It also means that `remplit` may capture the caller's
    // locals by reference.
    V().AddBtn->click();
    // The sink holds `this` and `remplit`; it is removed so that a later dialog does not run them.
    DefinitPuitsDialogues(nullptr);
  }
  // BoutonsGenre is indexed by the enumerator, so the buttons must keep the order of Tgenre.
  static void Genre(TNewVarDlg& d, TNewVarDlg::Tgenre g) { QTest::mouseClick(d.BoutonsGenre[g], Qt::LeftButton); }
  // Replaces the content with real key presses, so that handlers which react to typing run as they
  // do for a user. An empty `t` sends no key and leaves the old text; use clear() to empty a
  // field.
  static void Tape(QLineEdit* e, const QString& t) {
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, t);
  }
  // split gives one empty string for an empty memo, so last() has an element to return. A memo
  // that ends with a line break gives an empty string too.
  QString DerniereLigne() { return V().Memo->toPlainText().split('\n').last(); }
};

TEST_F(NewVar, KindStartsFromTheTabAndDerivativeOptionsFromTheSettings) {
  Clavier();
  // Both settings are changed before the dialog opens, as it takes its initial values from them.
  // The point count is shown as it is, while degree 1 is expected as button id 0: the id is the
  // degree minus one.
  reglages().DeriveeNbrePoints = 9;
  reglages().DeriveeDegre = 1;
  for (const auto& cas : {std::pair{V().ParamSheet, TNewVarDlg::ParametreExp},
                          std::pair{V().ExpSheet, TNewVarDlg::GrandeurCalc},
                          std::pair{V().VariabSheet, TNewVarDlg::VariableExp}}) {
    QWidget* onglet = cas.first;
    const TNewVarDlg::Tgenre genre = cas.second;
    V().Feuillets->setCurrentWidget(onglet);
    QApplication::processEvents();
    // Starting values that the checks after Ajoute reject. If the dialog never opened, the lambda
    // would not run and the test would fail instead of comparing leftovers.
    TNewVarDlg::Tgenre vu = TNewVarDlg::NbreGenres;
    QString points;
    int lissage = -1;
    bool generation = true;
    Ajoute([&](TNewVarDlg& d) {
      vu = d.Genre();
      // The pages of PageControl follow the order of Tgenre, so the page index and the kind are
      // the same number.
      EXPECT_EQ(d.PageControl->currentIndex(), d.Genre());
      points = d.NbreEdit->text();
      lissage = d.LissageRG->checkedId();
      generation = d.GenerationAutoCB->isVisible();
      // The derivative options are tried in the pass of the expressions tab. It is the second of
      // three and its dialog is abandoned at 3 points, so the "9" expected in the third pass also
      // shows that an abandoned dialog leaves the settings alone.
      if (genre == TNewVarDlg::GrandeurCalc) {
        Genre(d, TNewVarDlg::Derivee);
        Rendu(d, "NewVarDlg-derivee");
        d.ParametreDerivee->click();
        Rendu(d, "NewVarDlg-derivee-options");
        // 9 + 2 = 11, 13, then no more; down to 3, then no more
        for (int k = 0; k < 3; ++k) QTest::mouseClick(d.NbreSpinHaut, Qt::LeftButton);
        EXPECT_EQ(d.NbreEdit->text(), "13");
        for (int k = 0; k < 6; ++k) QTest::mouseClick(d.NbreSpinBas, Qt::LeftButton);
        EXPECT_EQ(d.NbreEdit->text(), "3");
        // The second smoothing choice does not move the lower bound: from 3 points, one more step
        // down still gives 3.
        QTest::mouseClick(d.LissageRG->button(1), Qt::LeftButton);
        QTest::mouseClick(d.NbreSpinBas, Qt::LeftButton);
        EXPECT_EQ(d.NbreEdit->text(), "3");
        for (int g = 0; g < TNewVarDlg::NbreGenres; ++g) {
          Genre(d, static_cast<TNewVarDlg::Tgenre>(g));
          QApplication::processEvents();
          Rendu(d, QString("NewVarDlg-%1").arg(g));
        }
      }
      // Without a name OK is refused, so no pass adds a quantity and the three start from the same
      // document.
      d.NomEdit->clear();
    });
    EXPECT_EQ(vu, genre);
    EXPECT_EQ(points, "9");
    EXPECT_EQ(lissage, 0);
    EXPECT_FALSE(generation);  // a simulation's
    EXPECT_TRUE(resteOuvert);  // no name
  }
}

// Inputs of the dialog and the lines they leave at the end of the memo.
TEST_F(NewVar, DefinitionLinesByKind) {
  struct Cas {
    const char* nom;
    std::function<void(TNewVarDlg&)> remplit;
    QStringList lignes;
  };
  const Cas cas[] = {
      {"derivee", [](TNewVarDlg& d) { Genre(d, TNewVarDlg::Derivee); }, {"v=DIFF(y,x)"}},
      {"options",
       [](TNewVarDlg& d) {
         // Button id 1 stands for degree 2, and one step up brings the count to 7, hence the extra
         // arguments in DIFF(y,x,2,7). With the options untouched, as in the first case, the line
         // has just the two names.
         Genre(d, TNewVarDlg::Derivee);
         d.ParametreDerivee->click();
         QTest::mouseClick(d.LissageRG->button(1), Qt::LeftButton);
         QTest::mouseClick(d.NbreSpinHaut, Qt::LeftButton);
       },
       {"v=DIFF(y,x,2,7)"}},
      {"unite",
       [](TNewVarDlg& d) {
         // The unit is not a line of its own: it is appended to the expression after an
         // underscore.
         Genre(d, TNewVarDlg::Derivee);
         Tape(d.UniteEdit, "m/s");
       },
       {"v=DIFF(y,x)_m/s"}},
      {"integrale",
       [](TNewVarDlg& d) {
         Genre(d, TNewVarDlg::Integrale);
         Tape(d.IntegraleEdit, "y");
       },
       {"v=INTG(y,x)"}},
      {"lissage",
       [](TNewVarDlg& d) {
         Genre(d, TNewVarDlg::Lissage);
         d.VarLisseCB->setCurrentText("y");
       },
       {"v=LISSEC(y,3)"}},
      {"calcul",
       [](TNewVarDlg& d) {
         Genre(d, TNewVarDlg::GrandeurCalc);
         Tape(d.FonctionEdit, "2*x+y");
         Tape(d.UniteEdit, "V");
         // A meaning adds a second line, which starts with an apostrophe and the name and follows
         // the definition.
         Tape(d.SignifEdit, "tension");
       },
       {"v=2*x+y_V", "'v=tension"}},
      {"commentaire",
       [](TNewVarDlg& d) {
         // An experimental variable has no formula, so its comment is the one line it leaves in
         // the memo.
         Genre(d, TNewVarDlg::VariableExp);
         Tape(d.SignifEdit, "vitesse");
       },
       {"'v=vitesse"}},
  };
  for (const Cas& c : cas) {
    // Gives each case a fresh window. The framework also calls SetUp before the body and TearDown
    // after it, so both functions run once more than there are cases and must bear being called
    // twice in a row.
    SetUp();
    // The formula already in the memo is a witness: it must still be the first line once the new
    // ones are appended.
    Clavier(5, "z=2*x");
    Ajoute([&](TNewVarDlg& d) {
      Tape(d.NomEdit, "v");
      c.remplit(d);
    });
    EXPECT_FALSE(resteOuvert) << c.nom << " " << Dialogues().erreurs.size();
    const QStringList memo = V().Memo->toPlainText().split('\n');
    EXPECT_EQ(memo.mid(memo.size() - c.lignes.size()), c.lignes) << c.nom;
    EXPECT_EQ(memo.first(), "z=2*x") << c.nom;
    // compiled: the quantity is there, the window up to date
    EXPECT_NE(IndexNomGrandeur("v"), grandeurInconnue) << c.nom;
    EXPECT_FALSE(V().Recompiler) << c.nom;
    EXPECT_TRUE(ctx().ModifFichier) << c.nom;
    TearDown();
  }
}

TEST_F(NewVar, UnitsOfDerivativeIntegralAndSmoothing) {
  Clavier(5);
  // With x in seconds and y in metres, the derivative of y by x is in m/s, its integral in m.s,
  // and smoothing keeps m.
  grandeur(0)->SetNomUnite("s");
  grandeur(1)->SetNomUnite("m");
  grandeur(0)->UniteDonnee = grandeur(1)->UniteDonnee = true;
  struct Cas {
    TNewVarDlg::Tgenre genre;
    const char* nom;
    const char* unite;
  };
  for (const Cas& c : {Cas{TNewVarDlg::Derivee, "v", "m/s"}, Cas{TNewVarDlg::Integrale, "w", "m.s"},
                       Cas{TNewVarDlg::Lissage, "l", "m"}}) {
    // One filler serves the three kinds. It also fills the controls of the kinds not chosen, and
    // these must have no effect on the quantity made.
    Ajoute([&](TNewVarDlg& d) {
      Tape(d.NomEdit, c.nom);
      Genre(d, c.genre);
      d.VarDeriveeXCB->setCurrentText("x");
      d.VarDeriveeYCB->setCurrentText("y");
      d.VarLisseCB->setCurrentText("y");
      Tape(d.IntegraleEdit, "y");
    });
    ASSERT_FALSE(resteOuvert) << c.nom;
    const Tgrandeur* g = grandeur(IndexNomGrandeur(c.nom));
    ASSERT_TRUE(g);
    Tunite attendue;
    attendue.SetNomUnite(c.unite);
    EXPECT_TRUE(g->UniteEgale(attendue)) << c.nom << " " << const_cast<Tgrandeur*>(g)->NomAff(0);
  }
}

TEST_F(NewVar, ExperimentalVariableGoesBeforeTheComputedOnes) {
  Clavier(3, "z=2*x");
  const TcodeGrandeur z = IndexNomGrandeur("z");
  ASSERT_EQ(z, 2);
  Ajoute([](TNewVarDlg& d) {
    Genre(d, TNewVarDlg::VariableExp);
    // Inserting "ef" at index 2 moves z from 2 to 3, so an index taken before Ajoute is stale
    // afterwards and has to be looked up again by name.
    Tape(d.NomEdit, "e f");  // the blank goes
  });
  ASSERT_FALSE(resteOuvert);
  auto& c = ctx();
  EXPECT_EQ(IndexNomGrandeur("ef"), 2);
  EXPECT_EQ(IndexNomGrandeur("z"), 3);
  std::vector<std::string> ordre;
  // Variab.index lists the variables in order and gives the position of each in `grandeurs`; both
  // must have followed the insertion.
  for (int n = 0; n < c.Variab.Nbre; ++n) ordre.push_back(c.grandeurs[c.Variab.index[n]]->nom);
  EXPECT_EQ(ordre, (std::vector<std::string>{"x", "y", "ef", "z"}));
  // x is 2 at row 2, so z=2*x gives 4. Reading it through the new index shows that the values
  // moved along with the quantity.
  EXPECT_DOUBLE_EQ((*c.page(1).ValeurVar[IndexNomGrandeur("z")])[2], 4);
  EXPECT_EQ(grandeur(IndexNomGrandeur("ef"))->fonct->genreC, g_experimentale);
  // a text variable: no unit, no recomputation needed
  Ajoute([](TNewVarDlg& d) {
    Tape(d.NomEdit, "note");
    // The unit is typed before the kind is chosen; switching to a text variable must discard it.
    Tape(d.UniteEdit, "m");
    Genre(d, TNewVarDlg::VariableTexte);
  });
  ASSERT_FALSE(resteOuvert);
  // No answer is queued for this question and the dialog goes through. The "texte" case of the
  // fault test queues a No and is kept open.
  EXPECT_EQ(Dialogues().questions.back(), "Utilisation d'une grandeur non numérique");
  const Tgrandeur* note = grandeur(IndexNomGrandeur("note"));
  ASSERT_TRUE(note);
  EXPECT_EQ(note->fonct->genreC, g_texte);
  EXPECT_TRUE(note->nomUnite().empty());
}

TEST_F(NewVar, EulerLinesMakeTheQuantityWhenCompiled) {
  reglages().AngleEnDegre = false;
  Simulation();
  Ajoute([](TNewVarDlg& d) {
    Genre(d, TNewVarDlg::GrandeurCalc);
    d.EulerCB->click();
    // The name is typed after the Euler box is ticked, so the template and both labels have to be
    // rewritten while typing.
    Tape(d.NomEdit, "u");
    // the template follows the name
    EXPECT_EQ(d.FonctionEdit->text(), "u[i-1]+( )*(t[i]-t[i-1])");
    EXPECT_EQ(d.NomFonctionLabel->text(), "u[i]=");
    EXPECT_EQ(d.ValeurInitLabel->text(), "u[0]=");
    Tape(d.FonctionEdit, "u[i-1]+(2)*(t[i]-t[i-1])");
    Tape(d.ValeurInitEdit, "1");
    Rendu(d, "NewVarDlg-euler");
  });
  ASSERT_FALSE(resteOuvert);
  const QStringList memo = V().Memo->toPlainText().split('\n');
  EXPECT_EQ(memo.mid(memo.size() - 2), (QStringList{"u[0]=1", "u[i]=u[i-1]+(2)*(t[i]-t[i-1])"}));
  const TcodeGrandeur u = IndexNomGrandeur("u");
  ASSERT_NE(u, grandeurInconnue);
  const TVecteur& t = *ctx().page(1).ValeurVar[0];
  // With a constant slope of 2 the steps add up to a telescoping sum: u[i] = 1 + 2*(t[i]-t[0]),
  // that is 1 + 2*t[100] here as t starts at 0. The tolerance covers the rounding of a hundred
  // additions.
  EXPECT_NEAR((*ctx().page(1).ValeurVar[u])[100], 1 + 2 * t[100], 1e-12);
}

TEST_F(NewVar, ParameterGeneratedOverPagesCreatesTheMissingOnes) {
  Simulation();
  V().Feuillets->setCurrentWidget(V().ParamSheet);
  QApplication::processEvents();
  Ajoute([](TNewVarDlg& d) {
    EXPECT_TRUE(d.GenerationAutoCB->isVisible());
    EXPECT_FALSE(d.GenerationPanel->isVisible());
    d.GenerationAutoCB->click();
    EXPECT_TRUE(d.GenerationPanel->isVisible());
    Tape(d.NomEdit, "a");
    EXPECT_EQ(d.ParametreLabel->text(), "a=");
    Tape(d.ParametreEdit, "iPage*2+1");
    // The simulation has one page; asking for three makes the dialog create pages 2 and 3.
    d.NbrePagesSE->setValue(3);
    Rendu(d, "NewVarDlg-generation");
  });
  ASSERT_FALSE(resteOuvert);
  auto& c = ctx();
  ASSERT_EQ(c.NbrePages, 3);
  const TcodeGrandeur a = IndexNomGrandeur("a");
  ASSERT_NE(a, grandeurInconnue);
  for (int p = 1; p <= 3; ++p) {
    // iPage counts from 1, so a is 3, 5 and 7 on the three pages.
    EXPECT_DOUBLE_EQ(c.page(p).ValeurConst[a], 2 * p + 1) << p;
    EXPECT_EQ(c.page(p).nmes(), 256) << p;
  }
  EXPECT_EQ(DerniereLigne(), "a=iPage*2+1");
  // Creating pages must not move the user away from the page being shown.
  EXPECT_EQ(c.pageCourante, 1);
}

// Every fault keeps the dialog open, says why, and adds nothing.
TEST_F(NewVar, FaultsKeepTheDialogOpenAndAddNothing) {
  struct Cas {
    const char* nom;
    std::function<void(TNewVarDlg&)> remplit;
    // Answers queued for the questions the dialog asks; false is a No, which counts as a refusal
    // and keeps the dialog open.
    std::vector<bool> reponses;
    const char* erreur;  // "" when none is shown
    const char* champ;   // the control that keeps the focus
    const char* selection;
  };
  const Cas cas[] = {
      {"chiffre", [](TNewVarDlg& d) { Tape(d.NomEdit, "2x"); }, {}, "Un nom doit commencer par une lettre", "NomEdit",
       ""},
      {"existant", [](TNewVarDlg& d) { Tape(d.NomEdit, "x"); }, {}, "Nom interdit (déjà existant)", "NomEdit", ""},
      {"fonction", [](TNewVarDlg& d) { Tape(d.NomEdit, "sin"); }, {},
       "Nom interdit (nom de fonction : Im Re Arg Min Max...)", "NomEdit", ""},
      {"unite",
       [](TNewVarDlg& d) {
         Tape(d.NomEdit, "v");
         // An unknown unit raises a question, not an error, so the expected error stays empty and
         // the No brings the focus back to the unit.
         Tape(d.UniteEdit, "zorglub");
       },
       {false}, "", "UniteEdit", ""},
      {"vide",
       [](TNewVarDlg& d) {
         Tape(d.NomEdit, "v");
         Genre(d, TNewVarDlg::GrandeurCalc);
       },
       {}, "Expression vide", "", ""},
      {"compilation",
       [](TNewVarDlg& d) {
         Tape(d.NomEdit, "v");
         Genre(d, TNewVarDlg::GrandeurCalc);
         // The unknown name inside the expression must come back selected: "qq" out of "2*qq+1".
         Tape(d.FonctionEdit, "2*qq+1");
       },
       {}, "Variable non reconnue", "FonctionEdit", "qq"},
      {"integrale",
       [](TNewVarDlg& d) {
         Tape(d.NomEdit, "v");
         Genre(d, TNewVarDlg::Integrale);
         Tape(d.IntegraleEdit, "y+qq");
       },
       {}, "Variable non reconnue", "IntegraleEdit", "qq"},
      {"texte",
       [](TNewVarDlg& d) {
         Tape(d.NomEdit, "v");
         Genre(d, TNewVarDlg::VariableTexte);
       },
       {false}, "", "", ""},
  };
  for (const Cas& c : cas) {
    SetUp();
    Clavier(3);
    const int avant = ctx().NbGrandeurs;
    Dialogues().reponses.assign(c.reponses.begin(), c.reponses.end());
    Ajoute(c.remplit);
    EXPECT_TRUE(ouvert) << c.nom;
    EXPECT_TRUE(resteOuvert) << c.nom;
    std::vector<std::string> erreurs;
    // The whole error list is compared, so a case passes with exactly one message, or with none
    // when `erreur` is empty.
    if (*c.erreur) erreurs.emplace_back(c.erreur);
    EXPECT_EQ(Dialogues().erreurs, erreurs) << c.nom;
    if (*c.champ) {
      // The optional is empty if no widget had the focus, so this must stop the test before
      // `focus` is dereferenced.
      ASSERT_TRUE(focus) << c.nom;
      EXPECT_EQ(*focus, c.champ) << c.nom;
    }
    EXPECT_EQ(selection, c.selection) << c.nom;
    EXPECT_EQ(ctx().NbGrandeurs, avant) << c.nom;
    EXPECT_TRUE(V().Memo->toPlainText().isEmpty()) << c.nom;
    TearDown();
  }
}

TEST_F(NewVar, DataOfAnAcquisitionAndAnEmptyGeneration) {
  Clavier(3);
  ctx().genreAcquisition = 2;
  // The same filler is used twice, so that DataModif is the one thing that differs between the
  // refusal and the success.
  auto variable = [](TNewVarDlg& d) {
    Genre(d, TNewVarDlg::VariableExp);
    Tape(d.NomEdit, "v");
  };
  Ajoute(variable);
  EXPECT_TRUE(resteOuvert);
  EXPECT_EQ(Dialogues().erreurs, std::vector<std::string>{"Données non modifiables (voir Options Acquisition)"});
  DataModif = true;
  Ajoute(variable);
  EXPECT_FALSE(resteOuvert);
  EXPECT_NE(IndexNomGrandeur("v"), grandeurInconnue);
  // a generation without expression: kept open on No, an experimental parameter on Yes
  ctx().genreAcquisition = 5;
  V().Feuillets->setCurrentWidget(V().ParamSheet);
  QApplication::processEvents();
  // No has to come before Yes: Yes creates k, and a second dialog would then be refused because
  // the name exists.
  for (bool oui : {false, true}) {
    Dialogues().erreurs.clear();
    Dialogues().reponses = {oui};
    Ajoute([](TNewVarDlg& d) {
      d.GenerationAutoCB->click();
      Tape(d.NomEdit, "k");
      EXPECT_EQ(d.Genre(), TNewVarDlg::ParametreExp);
    });
    EXPECT_EQ(Dialogues().questions.back(), "Pas d'expression. Désactiver génération auto ?");
    EXPECT_EQ(resteOuvert, !oui);
    // No leaves an error message as well as the open dialog, while Yes leaves neither.
    EXPECT_EQ(Dialogues().erreurs.empty(), oui);
  }
  const TcodeGrandeur k = IndexNomGrandeur("k");
  ASSERT_NE(k, grandeurInconnue);
  EXPECT_EQ(grandeur(k)->genreG, Constante);
  EXPECT_EQ(grandeur(k)->fonct->genreC, g_experimentale);
}

// y = sin(t) at 1,000 points, its derivative made by the dialog: against numpy.gradient (ref/derivee.py) and cos(t).
TEST_F(NewVar, DerivativeAgainstNumpyGradient) {
  reglages().AngleEnDegre = false;
  const int n = 1000;
  Principal();
  auto& c = ctx();
  c.genreAcquisition = 0;
  // The order of creation fixes the indices used by the loop below: t is 0 and y is 1.
  AjouteEssai("t", Variable);
  AjouteEssai("y", Variable);
  NouvellePage();
  c.page(1).SetNmes(n);
  for (int r = 0; r < n; ++r) {
    (*c.page(1).ValeurVar[0])[r] = r * 0.01;
    (*c.page(1).ValeurVar[1])[r] = std::sin(r * 0.01);
  }
  f->GrandeursBtnClick();
  f->FinOuvertureFichier(true);
  Ajoute([](TNewVarDlg& d) {
    Tape(d.NomEdit, "v");
    Genre(d, TNewVarDlg::Derivee);
    d.VarDeriveeYCB->setCurrentText("y");
    d.VarDeriveeXCB->setCurrentText("t");
  });
  ASSERT_FALSE(resteOuvert);
  EXPECT_EQ(DerniereLigne(), "v=DIFF(y,t)");
  const TVecteur& v = *c.page(1).ValeurVar[IndexNomGrandeur("v")];
  std::ifstream ref(VEX_SOURCE_DIR "/app/tests/ref/derivee.txt");
  int r = 0, lues = 0;
  double g = 0;
  // The file holds pairs of a row and a reference value, for some of the rows. Reading stops at
  // the first pair that cannot be parsed.
  while (ref >> r >> g) {
    ++lues;
    // True for rows 0, 1, 998 and 999, where the neighbours on one side are too few; they get a
    // looser tolerance and are not compared with numpy.
    const bool bord = r < 2 || r > n - 3;
    // inside, the smoothed derivative and the central difference both lie within 1e-4 of the derivative
    EXPECT_NEAR(v[r], std::cos(r * 0.01), bord ? 1e-2 : 1e-4) << r;
    if (!bord) {
      EXPECT_NEAR(v[r], g, 1e-4) << r;
    }
  }
  // A missing or cut file would make the loop check little or nothing; the count turns that into a
  // failure.
  EXPECT_GT(lues, 30);
}

}  // namespace
