// The quantity-properties dialog opened by a double click on a table heading and driven through its controls:
// renaming by whole symbols, uncertainty formulas, units, the fill of a column, freezing, "RàZ", and the
// frequency quantity that is no document quantity.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <cmath>
#include <functional>

#include "FenetresApp.h"
#include "DocumentClavier.h"
#include "app/valeurs/ModifDlg.h"
#include "app/valeurs/Renommage.h"
#include "calc/Definitions.h"
#include "text/LectureNombre.h"

namespace {

// A name is replaced only where it stands alone: xmax, x2 and ax keep their x. Comments are
// renamed along with formulas, so a remark such as 'x=position still names the right quantity.
TEST(Renommage, WholeSymbolsOnly) {
  struct Cas {
    const char *avant, *apres;
  };
  const Cas cas[] = {
      {"v=Diff(x,t)", "v=Diff(xa,t)"},
      {"m=max(x)", "m=max(xa)"},
      {"y = x + 1", "y = xa + 1"},
      {"z=a^x", "z=a^xa"},
      {"w=x[i-1]+x[i+1]", "w=xa[i-1]+xa[i+1]"},
      {"c=IF(x<2,1,x>=3)", "c=IF(xa<2,1,xa>=3)"},
      {"x=3", "xa=3"},
      {"'x=position du mobile", "'xa=position du mobile"},
      {"xmax=MAX(x)+x2+ax", "xmax=MAX(xa)+x2+ax"},
      {"v=x/t_x/s", "v=xa/t_x/s"},  // the unit after "_" is no quantity
      {"v=x_m ' x en m", "v=xa_m ' xa en m"},
      {"e=1e3*x", "e=1e3*xa"},
      {"", ""},
  };
  for (const Cas& c : cas) {
    std::string t = c.avant;
    // The text is changed in place; the value returned, checked further down, is the number of
    // replacements.
    RenommeSymbole(t, "x", "xa");
    EXPECT_EQ(t, c.apres) << c.avant;
  }
  // Greek names, and a number before a name is not part of it
  std::string g = "y=sin(θ)+2θ+θ1+Δθ";
  // Greek letters take several bytes in UTF-8. The bare θ and the one after the digit 2 are
  // replaced, which makes 2, while θ1 and Δθ are longer names and stay.
  EXPECT_EQ(RenommeSymbole(g, "θ", "θa"), 2);
  EXPECT_EQ(g, "y=sin(θa)+2θa+θ1+Δθ");
  // In 1e3 the letter belongs to the number, but in 2e no digit follows, so it is the quantity e
  // after a factor. The capital E is another name.
  std::string e = "E=e*1e3+2e";
  RenommeSymbole(e, "e", "q");
  EXPECT_EQ(e, "E=q*1e3+2q");
}

TEST(Renommage, DefinitionLineFoundWithoutItsBlanks) {
  const std::vector<std::string> memo = {"' y=commentaire", "yy=3", "y = 2*x", "y=4"};
  EXPECT_EQ(LigneDefinition(memo, "y"), 2);
  EXPECT_EQ(LigneDefinition(memo, "yy"), 1);
  EXPECT_EQ(LigneDefinition(memo, "z"), -1);
}

class ModifGrandeur : public FenetresApp {
protected:
  // Both are written by Modifie(): ouvert proves that the dialog appeared, and resteOuvert that OK
  // was refused.
  bool resteOuvert = false, ouvert = false;
  // the name of the control that had the focus when the dialog stayed open (the dialog is gone afterwards)
  QString focus;

  TFValeurs& V() { return *f->FValeurs; }
  // A keyboard document: x = 0..n-1 and y = 10 x on the current page, the memo compiled, the table shown.
  TFValeurs& Document(const QString& memo, int n = 5) {
    Principal();
    DocumentClavier(*f, n, memo);
    EXPECT_TRUE(Dialogues().erreurs.empty());
    // The headings need a shown and laid-out table before a mouse click can land on them, hence
    // the sheet change and the processed events.
    V().Feuillets->setCurrentWidget(V().VariabSheet);
    QApplication::processEvents();
    return V();
  }
  int Colonne(const QString& nom, QTableView* grille = nullptr) {
    // A heading may hold the unit on a second line, so only its first line is compared with the
    // name. The result is -1 when no column matches.
    QAbstractItemModel* m = (grille ? grille : V().GridVariab)->model();
    for (int c = 0; c < m->columnCount(); ++c)
      if (m->headerData(c, Qt::Horizontal).toString().section('\n', 0, 0) == nom) return c;
    return -1;
  }
  // A double click on the heading of the quantity's column; the dialog filled by `remplit`, then OK (Abandon when
  // `ok` is false). A dialog that stays open after OK is abandoned.
  void Modifie(const QString& nom, const std::function<void(TModifDlg&)>& remplit, bool ok = true,
               QTableView* grille = nullptr) {
    if (!grille) grille = V().GridVariab;
    // Reset on each call, so a test that opens the dialog several times reads the outcome of the
    // last one.
    resteOuvert = ouvert = false;
    focus.clear();
    // The sink is handed the dialogs being opened; those of another type are left alone.
    DefinitPuitsDialogues([this, remplit, ok](QDialog& d) {
      auto* m = dynamic_cast<TModifDlg*>(&d);
      if (!m) return;
      ouvert = true;
      // Posted with a zero delay so that the script runs from the event loop, once the opening has
      // finished. Giving m as context drops the call if the dialog is destroyed first.
      QTimer::singleShot(0, m, [this, m, remplit, ok] {
        remplit(*m);
        QTest::mouseClick(ok ? m->OKBtn : m->CancelBtn, Qt::LeftButton);
        // Still visible after the click means OK was refused. The name of the focused control is
        // copied now, while the dialog exists, and then reject() closes it so that the test can go
        // on.
        if (m->isVisible()) {
          resteOuvert = true;
          focus = m->focusWidget() ? m->focusWidget()->objectName() : QString();
          m->reject();
        }
      });
    });
    const int c = Colonne(nom, grille);
    ASSERT_GE(c, 0) << nom.toStdString();
    QHeaderView* h = grille->horizontalHeader();
    // The position is taken in the viewport, so it stays right when the table is scrolled, and 5
    // pixels put the click inside the section.
    QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(c) + 5, 5));
    DefinitPuitsDialogues(nullptr);
    // Without this check, a dialog that never opened would leave the expectations inside remplit
    // unrun and the test would still pass.
    ASSERT_TRUE(ouvert);
  }
  // Selecting everything makes the first key replace the old text. Real key presses are sent
  // because some boxes transform what is typed, which setText() would not exercise in the same
  // way.
  static void Tape(QLineEdit* e, const QString& t) {
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, t);
  }
  std::vector<std::pair<int, intptr_t>> notices;
  // Called after Document(), so the notices of building and compiling the document are not
  // collected with those of the dialog.
  void Ecoute() {
    f->relais.Enregistre([this](int t, intptr_t c) { notices.emplace_back(t, c); });
  }
};

TEST_F(ModifGrandeur, RenamingEverywhereInTheMemoAndTheUncertainties) {
  Document("v=Diff(x,y)\nm=max(x)\nxmax = x + 1\nz=2^x\nw=x[i-1]\nc=IF(x<2,1,0)");
  // y gets an uncertainty that depends on x, to show that a rename reaches these formulas as well
  // as the memo. It is compiled first, as a formula entered by the user would be.
  grandeur(1)->IncertCalcA->expression = "0.1*x";
  ASSERT_TRUE(CompileIncertitude(*grandeur(1)));
  Ecoute();
  Modifie("x", [](TModifDlg& d) {
    EXPECT_TRUE(d.EditNom->isEnabled());
    EXPECT_TRUE(d.CalculExpGB->isVisible());
    EXPECT_FALSE(d.CalculVersExpCB->isVisible());
    EXPECT_EQ(d.GenreLabel->text(), "variable expérimentale");
    Rendu(d, "ModifDlg-experimentale");
    Tape(d.EditNom, "xa");
  });
  EXPECT_FALSE(resteOuvert);
  // Spacing is kept as typed, and max and xmax are untouched although both contain an x.
  EXPECT_EQ(V().Memo->toPlainText(),
            "v=Diff(xa,y)\nm=max(xa)\nxmax = xa + 1\nz=2^xa\nw=xa[i-1]\nc=IF(xa<2,1,0)");
  EXPECT_EQ(grandeur(0)->nom, "xa");
  EXPECT_EQ(grandeur(1)->IncertCalcA->expression, "0.1*xa");
  // The second number is the code of the renamed quantity, 0 for x. Other notices may surround
  // this one, so it is searched for and not compared by position.
  EXPECT_NE(std::find(notices.begin(), notices.end(), std::pair<int, intptr_t>(majNomGrandeur, 0)), notices.end());
  // compiled again: every formula still reads the renamed quantity
  EXPECT_TRUE(Dialogues().erreurs.empty());
  // At row 3 the quantity xa is 3, so xmax = xa + 1 gives 4. A formula still looking for x could
  // not be computed.
  EXPECT_DOUBLE_EQ((*ctx().page(1).ValeurVar[IndexNomGrandeur("xmax")])[3], 4);
  EXPECT_GE(Colonne("xa"), 0);
  EXPECT_TRUE(ctx().ModifFichier);
}

TEST_F(ModifGrandeur, ANameTakenOrInvalidChangesNothing) {
  Document("z=2*x");
  // y is a data column and z a result of the memo: both kinds of name count as taken.
  for (auto [nom, message] : {std::pair<QString, std::string>{"y", "Nom interdit (déjà existant)"},
                              {"2a", "Un nom doit commencer par une lettre"},
                              {"z", "Nom interdit (déjà existant)"}}) {
    Dialogues().erreurs.clear();
    // A plain copy, because before C++20 a lambda cannot capture a structured binding.
    const QString n = nom;
    Modifie("x", [n](TModifDlg& d) {
      Tape(d.EditNom, n);
      d.PrecisionCB->setCurrentIndex(fFixed);  // not applied either
      // A valid uncertainty goes with the bad name, to show that the name is checked before
      // anything is stored.
      Tape(d.EditIncertitude, "0.2");
    });
    EXPECT_TRUE(resteOuvert);
    ASSERT_FALSE(focus.isEmpty());
    EXPECT_EQ(focus, "EditNom");
    EXPECT_EQ(Dialogues().erreurs, std::vector<std::string>{message});
    EXPECT_EQ(grandeur(0)->nom, "x");
    EXPECT_EQ(grandeur(0)->FormatU, fDefaut);
    EXPECT_TRUE(grandeur(0)->IncertCalcA->expression.empty());
    EXPECT_EQ(V().Memo->toPlainText(), "z=2*x");
  }
}

TEST_F(ModifGrandeur, UncertaintyFormulasTypedAndChecked) {
  Document("z=2*x");
  Ecoute();
  Modifie("x", [](TModifDlg& d) {
    d.EditIncertitude->setFocus();
    QTest::keyClicks(d.EditIncertitude, "0,5");
    // The comma is turned into a point as it is typed, before OK.
    EXPECT_EQ(d.EditIncertitude->text(), "0.5");
    Tape(d.EditIncertitude_TypeB, "2 k");
  });
  EXPECT_FALSE(resteOuvert);
  const Tgrandeur& x = *grandeur(0);
  EXPECT_EQ(x.IncertCalcA->expression, "0.5");
  std::string attendu = "2k";
  // The expected text goes through the program's own conversion, so the test does not depend on
  // how the prefix k is spelled once stored.
  PrefixeSIVersExposantNombre(attendu);
  EXPECT_EQ(x.IncertCalcB->expression, attendu);
  // The two uncertainties combine as the square root of the sum of their squares: 0.5 and 2k,
  // which is 2000.
  EXPECT_NEAR((*ctx().page(1).IncertVar[0])[2], std::hypot(0.5, 2000.0), 1e-9);
  EXPECT_NE(std::find(notices.begin(), notices.end(), std::pair<int, intptr_t>(majIncertitude, 0)), notices.end());
  // a formula that does not compile: said, the focus on it, the old formulas kept
  Modifie("x", [](TModifDlg& d) { Tape(d.EditIncertitude, "0.1*qq"); });
  EXPECT_TRUE(resteOuvert);
  EXPECT_EQ(Dialogues().erreurs, std::vector<std::string>{"Variable non reconnue dans incertitudes"});
  ASSERT_FALSE(focus.isEmpty());
  EXPECT_EQ(focus, "EditIncertitude");
  // x is a reference to the live quantity, so this reads the formula held after the refused
  // dialog.
  EXPECT_EQ(x.IncertCalcA->expression, "0.5");
  // "RàZ" acts at once, even when the dialog is then abandoned
  Modifie(
      "x", [](TModifDlg& d) { QTest::mouseClick(d.RazIncertitudeBtn, Qt::LeftButton); }, false);
  EXPECT_TRUE(x.IncertCalcA->expression.empty());
  EXPECT_TRUE(x.IncertCalcB->expression.empty());
  // With neither formula left, the uncertainty of a row goes back to missing and not to zero.
  EXPECT_TRUE(std::isnan((*ctx().page(1).IncertVar[0])[2]));
}

TEST_F(ModifGrandeur, UnitAskedWhenUnknownThenCompiledAgain) {
  Document("z=2*x");
  // The single answer refuses the unknown unit, which sends the user back to the box with the
  // quantity unchanged.
  Dialogues().reponses = {false};
  Modifie("x", [](TModifDlg& d) { Tape(d.EditUnite, "zorglub"); });
  EXPECT_TRUE(resteOuvert);
  EXPECT_EQ(Dialogues().questions.back(), "Unité non reconnue vous confirmez ?");
  ASSERT_FALSE(focus.isEmpty());
  EXPECT_EQ(focus, "EditUnite");
  EXPECT_TRUE(grandeur(0)->nomUnite().empty());
  Ecoute();
  // A known unit raises no question, so no answer has to be prepared for this second dialog.
  Modifie("x", [](TModifDlg& d) { Tape(d.EditUnite, "m"); });
  EXPECT_FALSE(resteOuvert);
  EXPECT_EQ(grandeur(0)->nomUnite(), "m");
  EXPECT_NE(std::find(notices.begin(), notices.end(), std::pair<int, intptr_t>(majUniteVariab, 0)), notices.end());
  // the memo compiled again: z has the unit of x
  EXPECT_EQ(grandeur(IndexNomGrandeur("z"))->nomUnite(), "m");
}

TEST_F(ModifGrandeur, ColumnFilledFromAnExpressionOnTheCurrentPage) {
  Document("z=2*x", 6);
  NouvellePage();
  ctx().page(2).SetNmes(3);
  // A value that sqrt(i-2) cannot give, so that a fill spilling onto page 2 would be seen.
  for (int r = 0; r < 3; ++r) (*ctx().page(2).ValeurVar[0])[r] = 100;
  ctx().pageCourante = 1;
  // The current page was changed directly in the context, so the windows have to be told before
  // the dialog is opened from the table.
  f->DiffuseMaj(majPageCourante);
  // i counts rows from 0: rows 0 and 1 ask for the root of a negative number, and row 5 gives the
  // root of 3.
  Modifie("x", [](TModifDlg& d) { Tape(d.ExpressionEdit, "sqrt(i-2)"); });
  EXPECT_EQ(Dialogues().questions.back(), "Calcul d'une grandeur expérimentale ?!");
  const TVecteur& x = *ctx().page(1).ValeurVar[0];
  EXPECT_TRUE(std::isnan(x[0]));  // a failing row is missing
  EXPECT_TRUE(std::isnan(x[1]));
  EXPECT_DOUBLE_EQ(x[5], std::sqrt(3.0));
  // The calculated column follows the new data without a further update from the test.
  EXPECT_DOUBLE_EQ((*ctx().page(1).ValeurVar[IndexNomGrandeur("z")])[5], 2 * std::sqrt(3.0));
  EXPECT_DOUBLE_EQ((*ctx().page(2).ValeurVar[0])[1], 100);  // the current page only
  // declined, or a formula that fails: nothing filled, the other changes applied
  Dialogues().reponses = {false};
  // Had the refusal been ignored, row 5 would now be 0.
  Modifie("x", [](TModifDlg& d) { Tape(d.ExpressionEdit, "0"); });
  EXPECT_DOUBLE_EQ(x[5], std::sqrt(3.0));
  Modifie("x", [](TModifDlg& d) {
    Tape(d.ExpressionEdit, "2*qq");
    // The format changes in the same visit as the failing formula, to show that this failure,
    // unlike a bad name, does not stop the other settings.
    d.PrecisionCB->setCurrentIndex(fFixed);
  });
  EXPECT_FALSE(resteOuvert);
  EXPECT_EQ(Dialogues().erreurs, std::vector<std::string>{"Erreur dans l'expression"});
  EXPECT_DOUBLE_EQ(x[5], std::sqrt(3.0));
  EXPECT_EQ(grandeur(0)->FormatU, fFixed);
}

TEST_F(ModifGrandeur, FreezingRemovesTheSpacedDefinition) {
  Document("' double\nu = 2*x", 4);
  Modifie("u", [](TModifDlg& d) {
    // A calculated quantity takes its name, unit and comment from the memo, so these boxes are
    // closed and the conversion to data is offered instead.
    EXPECT_FALSE(d.EditNom->isEnabled());
    EXPECT_FALSE(d.EditUnite->isEnabled());
    EXPECT_FALSE(d.EditComm->isEnabled());
    EXPECT_FALSE(d.CalculExpGB->isVisible());
    EXPECT_TRUE(d.CalculVersExpCB->isVisible());
    EXPECT_FALSE(d.CalculVersExpCB->isChecked());
    EXPECT_EQ(d.GenreLabel->text(), "variable fonction");
    Rendu(d, "ModifDlg-calculee");
    d.CalculVersExpCB->click();
  });
  EXPECT_FALSE(resteOuvert);
  EXPECT_EQ(Dialogues().questions.back(), "Conversion d'une grandeur calculée en grandeur expérimentale ?!");
  // The definition goes although it was written with blanks around the equals sign, while the
  // comment line above it stays.
  EXPECT_EQ(V().Memo->toPlainText(), "' double");
  // Looked up again by name, since a code read before the conversion may no longer be the right
  // one.
  const TcodeGrandeur u = IndexNomGrandeur("u");
  ASSERT_NE(u, grandeurInconnue);
  EXPECT_EQ(grandeur(u)->fonct->genreC, g_experimentale);
  // The values computed before the freeze are kept: x is 3 at row 3, so u stays at 6 with no
  // formula behind it.
  EXPECT_DOUBLE_EQ((*ctx().page(1).ValeurVar[u])[3], 6);
  // the next compilation keeps it as data
  V().MajBtnClick(nullptr);
  EXPECT_TRUE(Dialogues().erreurs.empty());
  EXPECT_DOUBLE_EQ((*ctx().page(1).ValeurVar[IndexNomGrandeur("u")])[3], 6);
}

TEST_F(ModifGrandeur, FormatAloneChangesNothingElseAndTellsTheGraph) {
  Document("z=2*x");
  const QString memo = V().Memo->toPlainText();
  // Created directly and not through Modifie(), because the test has to set the graph's callback
  // before the dialog is shown.
  TModifDlg d;
  std::vector<std::pair<int, intptr_t>> graphe;
  d.majGrapheVariab = [&](int t, intptr_t c) { graphe.emplace_back(t, c); };
  // The index names the quantity edited and is set before show().
  d.index = 0;
  d.show();
  d.PrecisionCB->setCurrentIndex(fFixed);
  EXPECT_TRUE(d.PrecisionSE->isVisible());
  EXPECT_EQ(d.LabelPrecision->text(), "Nombre de décimales");
  d.PrecisionSE->setValue(2);
  // A date has no precision to choose, so the box disappears; it comes back for the formats that
  // count digits.
  for (auto [format, visible] : {std::pair{fDate, false}, std::pair{fHexa, true}, std::pair{fExponent, true}}) {
    d.PrecisionCB->setCurrentIndex(format);
    EXPECT_EQ(d.PrecisionSE->isVisible(), visible) << format;
  }
  EXPECT_EQ(d.LabelPrecision->text(), "Nombre de chiffres");
  d.PrecisionCB->setCurrentIndex(fFixed);
  QTest::mouseClick(d.OKBtn, Qt::LeftButton);
  EXPECT_FALSE(d.isVisible());
  // A format alters only how numbers are written, so it does not count as a modification of the
  // quantity.
  EXPECT_FALSE(d.modification);
  EXPECT_EQ(grandeur(0)->FormatU, fFixed);
  EXPECT_EQ(grandeur(0)->PrecisionU, 2);
  // Fixed format with 2 decimals, written with the decimal comma.
  EXPECT_EQ(grandeur(0)->formatNombre(1.5), "1,50");
  EXPECT_EQ(graphe, (std::vector<std::pair<int, intptr_t>>{{majNomGrandeur, 0}}));
  EXPECT_EQ(V().Memo->toPlainText(), memo);
}

TEST_F(ModifGrandeur, ControlVariableAndFrequencyQuantity) {
  Principal();
  // The new simulation brings its own control variable, found under code 0.
  f->NewSimulationItemClick();
  QApplication::processEvents();
  {
    TModifDlg d;
    d.index = 0;
    d.show();
    EXPECT_EQ(d.GenreLabel->text(), "Variable de contrôle de la simulation");
    EXPECT_FALSE(d.CalculExpGB->isVisible());
  }
  // the spectra's frequency: no document quantity behind it
  TModifDlg d;
  // cFrequence is a reserved code and not a position in the document, yet grandeur() accepts it
  // and its format can be changed.
  d.index = cFrequence;
  d.show();
  EXPECT_EQ(d.EditNom->text(), "f");
  EXPECT_FALSE(d.EditIncertitude->isVisible());
  EXPECT_FALSE(d.CalculExpGB->isVisible());
  EXPECT_FALSE(d.CalculVersExpCB->isVisible());
  Rendu(d, "ModifDlg-frequence");
  d.PrecisionCB->setCurrentIndex(fExponent);
  QTest::mouseClick(d.OKBtn, Qt::LeftButton);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(grandeur(cFrequence)->FormatU, fExponent);
  // Accepting the dialog stores the format and leaves the reserved name alone.
  EXPECT_EQ(grandeur(cFrequence)->nom, "f");
}

TEST_F(ModifGrandeur, ParametersFromTheirHeadings) {
  Document("g=9.8");
  // The parameter has to exist before the memo using it is compiled, so z = k*x is only written
  // afterwards.
  const TcodeGrandeur k = AjouteEssai("k", Constante);
  ctx().page(1).ValeurConst[k] = 2;
  V().Memo->setPlainText("z=k*x\ng=9.8");
  V().MajBtnClick(nullptr);
  V().Feuillets->setCurrentWidget(V().ParamSheet);
  QApplication::processEvents();
  Modifie(
      "k",
      [](TModifDlg& d) {
        EXPECT_EQ(d.GenreLabel->text(), "paramètre expérimentale");
        EXPECT_TRUE(d.EditIncertitude->isVisible());
        EXPECT_FALSE(d.CalculExpGB->isVisible());
        Tape(d.EditUnite, "V");
        Tape(d.EditIncertitude, "0.1");
      },
      true, V().GridParam);
  EXPECT_FALSE(resteOuvert);
  // The code is searched for by name again, because the compilation that follows the dialog may
  // change the codes.
  EXPECT_EQ(grandeur(IndexNomGrandeur("k"))->nomUnite(), "V");
  EXPECT_DOUBLE_EQ(ctx().page(1).IncertConst[IndexNomGrandeur("k")], 0.1);
  // a global constant: its uncertainty formula depends on nothing
  Modifie(
      "g",
      [](TModifDlg& d) {
        EXPECT_EQ(d.GenreLabel->text(), "constante fonction");
        EXPECT_TRUE(d.EditIncertitude->isVisible());
        Rendu(d, "ModifDlg-constante");
        Tape(d.EditIncertitude, "0.05");
      },
      true, V().GridParamGlb);
  EXPECT_FALSE(resteOuvert);
  // A global constant has one value for the whole document, so its uncertainty is read from the
  // quantity and not from a page.
  EXPECT_DOUBLE_EQ(grandeur(IndexNomGrandeur("g"))->IncertCourante, 0.05);
}

}  // namespace
