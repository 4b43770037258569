// The modelling commands of the variables graph driven as a user would: predefined models from the quick menu and
// the model dialog (typed models, errors, replacing), graphical models re-placed on a page change and dragged
// through their control points, data that do not suit, the bounds menu, the reset questions, the options and
// legend dialogs, saving the model, the Monte-Carlo grid and the modelling printout.
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "FenetreGraphe.h"
#include "calc/Definitions.h"
#include "calc/Recalcul.h"
#include "fileio/FichierTexte.h"
#include "fit/ModeleGr.h"
#include "fit/SauveModele.h"
#include "formula/MessagesFormule.h"
#include "model/Dessin.h"
#include "platform/BoiteCouleur.h"
#include "platform/Impression.h"
#include "graphvar/ui/modelisation/ChoixModeleDlg.h"
#include "graphvar/ui/modelisation/MessagesModeleDlg.h"
#include "graphvar/ui/modelisation/OptionsModeleDlg.h"
#include "graphvar/ui/modelisation/SauveModeleDlg.h"

namespace {

// Fixture that drives modal dialogs from a script. A command that opens a dialog blocks until it
// closes, so a test queues its actions first, then calls the command; each action runs inside the
// dialog's own event loop, and the results are checked once the command returns.
class CommandesModele : public FenetreGraphe {
protected:
  // What the next dialogs (other than message boxes) do once shown, in order.
  std::deque<std::function<void(QDialog&)>> actions;
  // Titles of the dialogs shown, in opening order. Those that Repond handles are not listed here.
  std::vector<QString> dialogues;

  void SetUp() override {
    FenetreGraphe::SetUp();
    // The graphical models and the two dialogs outlive a test, so they are dropped both here and
    // in TearDown; otherwise one test would start with the choices of another.
    ResetModelesGr();
    DetruitChoixModeleDlg();
    DetruitOptionsAffModeleDlg();
    // the core's boxes as the user sees them, answered below
    services().dialogues = &dialoguesQt();
    DefinitPuitsDialogues([this](QDialog& d) {
      // Repond comes first, so a message box opened in the middle of an action does not use up the
      // next action in the queue.
      if (Repond(d)) return;
      dialogues.push_back(d.windowTitle());
      if (actions.empty()) {
        // A dialog that no action was planned for is rejected, so that the test goes on instead of
        // waiting for a user. Its title has been noted, which lets the test see it.
        QTimer::singleShot(0, &d, [&d] { d.reject(); });
        return;
      }
      // The action is copied and taken off the queue before it runs, so a dialog opened from
      // within it gets the following one.
      auto action = actions.front();
      actions.pop_front();
      // The zero delay lets the dialog enter its event loop first. The action is captured by value
      // because the local variable is gone when the timer fires, and the dialog is the timer's
      // context, so nothing fires once it is destroyed.
      QTimer::singleShot(0, &d, [&d, action] {
        action(d);
        // An action that leaves its dialog open, for example after a failed assertion inside it,
        // would block the command for good without this.
        if (d.isVisible()) d.reject();
      });
    });
  }
  void TearDown() override {
    DetruitChoixModeleDlg();
    DetruitOptionsAffModeleDlg();
    ResetModelesGr();
    FenetreGraphe::TearDown();
  }

  TcodeGrandeur t = 0, y = 0;
  // y(t) on n rows from t = 0 by step pas
  template <class F>
  void Donnees(F fonction, int n = 40, double pas = 0.1) {
    t = Ajoute("t", "s");
    y = Ajoute("y", "m");
    // Row r holds t = pas × r and y = fonction(t). With the default values the 40 rows run from t
    // = 0 to t = 3.9.
    Page(n, [&](TcodeGrandeur c, int r) { return c == t ? pas * r : fonction(pas * r); });
  }
  // The window open on y = 2t + 1, the panel shown and y(t)=a*t+b fitted.
  void DroiteAjustee() {
    // The points lie exactly on the line, so the fit gives Param(1) = 2 and Param(2) = 1, and the
    // tests can compare them to within 1e-6.
    Donnees([](double x) { return 2 * x + 1; });
    Ouvre();
    f->AfficheModelisation(true);
    f->RemplaceLignesModele({"y(t)=a*t+b"});
    f->LanceAjustement(true);
  }
  std::vector<std::string> Memo() { return f->LignesModele(); }
  // Parameters are numbered from 1 and read on the current page, so the result changes after a
  // call to Courante.
  double Param(int p) { return ctx().pageCouranteP()->ValeurParam[0][p]; }
  QAction* Item(QMenu* m, const char* nom) { return m->findChild<QAction*>(nom); }
  // Triggers a menu command and then delivers the messages it posted, so the work is finished on
  // return. The assertion only leaves this helper; the calling test goes on.
  void Declenche(QMenu* m, const char* nom) {
    QAction* a = Item(m, nom);
    ASSERT_NE(a, nullptr) << nom;
    a->trigger();
    QApplication::processEvents();
  }
};

TEST_F(CommandesModele, AffineRapideEcritLeModeleEtAjuste) {
  // The ripple of amplitude 0.01 keeps the data from being a perfect line, hence the tolerance of
  // 0.01 on the slope and the intercept.
  Donnees([](double x) { return 2 * x + 1 + 0.01 * std::sin(37 * x); });
  Ouvre();
  // With the automatic fit on, the command ends with a computed page and the graphical model
  // cursor; the second half of the test turns it off and expects the selection cursor.
  optionsModele().AjustageAutoGr = true;
  optionsModele().ModeleManuel = false;
  Declenche(f->ModeleMenu, "AffineItem");
  // The streamed text is evaluated only when the expectation fails, so boites[0] is not read while
  // the list is empty.
  EXPECT_TRUE(boites.empty()) << boites[0].toStdString();
  EXPECT_EQ(Memo(), (std::vector<std::string>{"y=a*t+b"}));
  EXPECT_TRUE(f->IsModeleVarevo);
  EXPECT_TRUE(f->PanneauModeleOuvert());
  EXPECT_EQ(f->Curseur, curModeleGr);
  EXPECT_TRUE(ctx().page(1).ModeleCalcule);
  EXPECT_NEAR(Param(1), 2, 0.01);
  EXPECT_NEAR(Param(2), 1, 0.01);
  Image(1, "modele_affine");
  // without the automatic fit the start values stay, computed from the data
  optionsModele().AjustageAutoGr = false;
  optionsModele().ModeleManuel = true;
  Declenche(f->ModeleMenu, "ParaboleItem");
  EXPECT_EQ(Memo(), (std::vector<std::string>{"y=a+b*t+c*t^2"}));
  EXPECT_EQ(f->Curseur, curSelect);
  EXPECT_TRUE(f->etatModele.contient(AjustementGraphique));
  // The data are nearly straight, so the t² term starts near 0. The tolerance is wide because this
  // is an estimate and not a fitted value.
  EXPECT_NEAR(Param(3), 0, 0.2);
}

TEST_F(CommandesModele, DonneesNonCoherentes) {
  // a rising exponential on data that end lower
  Donnees([](double x) { return 5 * std::exp(-x); });
  Ouvre();
  Declenche(f->ModeleMenu, "EchelonItem");
  ASSERT_EQ(boites.size(), 1u);
  EXPECT_EQ(boites[0].toStdString(), MsgDonneesNonCoherentes);
  // The refused model must leave nothing behind, neither in the count of models nor in the text.
  EXPECT_EQ(ctx().NbreModele, 0);
  EXPECT_TRUE(Memo().empty());
}

TEST_F(CommandesModele, DialogueModeleTapeEtErreur) {
  Donnees([](double x) { return 3 * x - 1; });
  Ouvre();
  optionsModele().AjustageAutoGr = true;
  f->AfficheModelisation(true);
  // a typed model with a syntax error: the box, the dialog still open, the faulty text selected
  bool ouvert = false;
  QString selection;
  // The action clicks twice: on a text where "+*" cannot be compiled, then on the corrected one.
  // The state between the two clicks is stored in locals, because the dialog is closed by the time
  // the test can check it.
  actions.push_back([&](QDialog& d) {
    auto& c = static_cast<TChoixModeleDlg&>(d);
    c.PageControl->setCurrentIndex(0);
    c.yEdit->setText("y(t)=a*t+*b");
    QTest::mouseClick(c.NouveauBtn, Qt::LeftButton);
    ouvert = c.isVisible();
    selection = c.yEdit->selectedText();
    c.yEdit->setText("y(t)=a*t+b");
    QTest::mouseClick(c.NouveauBtn, Qt::LeftButton);
  });
  f->ModelGrClick();
  // One title for two clicks: the error left the same dialog open instead of closing it and
  // opening another.
  ASSERT_EQ(dialogues.size(), 1u);
  EXPECT_EQ(dialogues[0].toStdString(), TxtDefinitionModele);
  ASSERT_EQ(boites.size(), 1u);
  EXPECT_TRUE(ouvert);
  EXPECT_FALSE(selection.isEmpty());
  EXPECT_TRUE(QString("y(t)=a*t+*b").contains(selection));
  EXPECT_EQ(Memo(), (std::vector<std::string>{"y(t)=a*t+b"}));
  // A typed model does not set this flag, whereas the predefined one taken from the quick menu
  // does.
  EXPECT_FALSE(f->IsModeleVarevo);
  EXPECT_TRUE(ctx().page(1).ModeleCalcule);
  EXPECT_NEAR(Param(1), 3, 1e-6);
}

TEST_F(CommandesModele, QuatreModelesAutresRemplaceLeQuatrieme) {
  Donnees([](double x) { return x * x; });
  Ouvre();
  f->AfficheModelisation(true);
  f->RemplaceLignesModele({"y(t)=a*t", "y(t)=b*t+c", "y(t)=d*t^2", "y(t)=e*t^3"});
  // RemplaceLignesModele only changes the text here; the models are counted after this call, and
  // the dialog has to find four of them.
  f->modelisation.DefinitModeles();
  ASSERT_EQ(ctx().NbreModele, 4);
  QString ajoute;
  actions.push_back([&](QDialog& d) {
    auto& c = static_cast<TChoixModeleDlg&>(d);
    ajoute = c.AjouteBtn->text();
    c.PageControl->setCurrentIndex(1);
    c.boutons[mgLineaire]->click();
    QTest::mouseClick(c.AjouteBtn, Qt::LeftButton);
  });
  f->ModelGrClick();
  EXPECT_EQ(ajoute.toStdString(), TxtAjouterModele);
  const auto m = Memo();
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[2], "y(t)=d*t^2");
  // The new model takes the fourth place and its parameter is named a4, since a already belongs to
  // the first model. The third line, checked just above, is unchanged.
  EXPECT_EQ(m[3], "y=a4*t");
  EXPECT_EQ(ctx().NbreModele, 4);
  // a double click on a kind replaces every model at once
  actions.push_back([&](QDialog& d) {
    auto& c = static_cast<TChoixModeleDlg&>(d);
    c.PageControl->setCurrentIndex(4);
    // The double click needs no button: it accepts the dialog by itself, and the four lines give
    // way to a single one.
    QTest::mouseDClick(c.boutons[mgGauss], Qt::LeftButton);
  });
  f->ModelGrClick();
  EXPECT_EQ(Memo(), (std::vector<std::string>{"y=A*exp(-((t-t0)/σ)^2/2)"}));
  EXPECT_EQ(ctx().NbreModele, 1);
}

TEST_F(CommandesModele, ChangementDePageReplaceLesModelesGraphiques) {
  t = Ajoute("t", "s");
  y = Ajoute("y", "m");
  // Page 1 starts at 4 with a time constant of 0.5, page 2 at 9 with 1.5. The values are far
  // enough apart that parameters left over from page 1 would fail the checks on page 2.
  Page(30, [&](TcodeGrandeur c, int r) { return c == t ? 0.1 * r : 4 * std::exp(-0.1 * r / 0.5); });
  Page(30, [&](TcodeGrandeur c, int r) { return c == t ? 0.1 * r : 9 * std::exp(-0.1 * r / 1.5); });
  Ouvre();
  // Without the fit, the parameters read below are the estimates made when the model is placed, so
  // they are compared to within 10 or 20 per cent.
  optionsModele().AjustageAutoGr = false;
  Courante(1);
  Declenche(f->ModeleMenu, "RadioItem");
  // The second line is the tangent at the origin, which reaches zero at t = τ: with a = 4 and τ =
  // 0.5, it falls from 4 to 0 at t = 0.5.
  ASSERT_EQ(Memo(), (std::vector<std::string>{"y=a*exp(-t/τ)", "y(t):=a*(1-t/τ)"}));
  EXPECT_NEAR(Param(1), 4, 0.4);
  Courante(2);
  f->messagesPostes.clear();
  f->WMVexMaj(majPageCourante, 0);
  // The page change posts the placing of the models exactly once and does not do it at once: the
  // new values appear after the events are processed.
  EXPECT_EQ(std::count(f->messagesPostes.begin(), f->messagesPostes.end(), std::make_pair(int(WM_VexModeleGr), 0)), 1);
  QApplication::processEvents();
  EXPECT_NEAR(Param(1), 9, 0.9);
  EXPECT_NEAR(Param(2), 1.5, 0.3);

  // dragging the point (time constant, initial value) moves the parameters and the curve
  f->SetCurseur(curModeleGr);
  Peint();
  TmodeleGr& m = ModeleGr(1);
  // The pixel positions are computed here, before they are used for the search and the drag.
  m.PlacePixels();
  // GetIndex accepts a small offset: 2 pixels to the side finds point 1, while 3 pixels, tested
  // next, finds nothing and returns 0.
  const int k = m.GetIndex(m.Xi[1] + 2, m.Yi[1] - 2);
  ASSERT_EQ(k, 1);
  EXPECT_EQ(m.GetIndex(m.Xi[1] + 3, m.Yi[1] - 2), 0);
  const double tau = Param(2);
  // The point moves 40 pixels to the right at the same height, which lengthens the time constant.
  // The parameters follow when the next line applies model 1.
  m.AffecteUnPoint(k, m.Xi[1] + 40, m.Yi[1]);
  f->AppliqueModeleGraphique(1);
  EXPECT_GT(Param(2), tau);
  Image(1, "modele_graphique");
}

TEST_F(CommandesModele, SecondModeleGraphiqueEnEchecSansAjustement) {
  Donnees([](double x) { return 5 * std::exp(-x); });
  Ouvre();
  f->AfficheModelisation(true);
  // The automatic fit stays on so that the final check means something: the page is left
  // uncomputed because the placing failed, not because no fit was asked for.
  optionsModele().AjustageAutoGr = true;
  Declenche(f->ModeleMenu, "RadioItem");
  // model 2, a rising exponential, does not suit: the set-up keeps model 1 alone and fits nothing
  f->RemplaceLignesModele({"y=a*exp(-t/τ)", "y=a2*(1-exp(-t/τ2))"});
  f->modelisation.DefinitModeles();
  ASSERT_EQ(ctx().NbreModele, 2);
  ModeleGr(2).Init(mgEchelon, f->GrapheModeleGr(), 1, 2);
  // The first command has already fitted the page, so the flag is cleared to see whether the call
  // below sets it again.
  ctx().page(1).ModeleCalcule = false;
  boites.clear();
  // Called directly rather than through a posted message, so its effects can be checked on the
  // next line.
  f->WMVexModeleGr();
  ASSERT_EQ(boites.size(), 1u);
  EXPECT_EQ(boites[0].toStdString(), MsgDonneesNonCoherentes);
  EXPECT_EQ(ctx().NbreModele, 1);
  EXPECT_FALSE(ctx().page(1).ModeleCalcule);
}

TEST_F(CommandesModele, MenuDesBornesEtRaz) {
  Donnees([](double x) { return x; });
  Ouvre();
  f->AfficheModelisation(true);
  f->RemplaceLignesModele({"y(t)=abcdefghijklm*t", "y(t)=b*t"});
  f->etatModele.vide();
  f->BornesMenuPopup();
  // The model's text is cut to its first 15 characters: "y(t)=" makes 5, and 10 letters of the
  // long name follow.
  EXPECT_EQ(f->Inter[1]->text().toStdString(), "Bornes de y(t)=abcdefghij");
  EXPECT_EQ(f->Inter[2]->text().toStdString(), "Bornes de y(t)=b*t");
  // The entry after the last model offers a new one: with two models that is entry 3, and entry 4
  // stays hidden.
  EXPECT_EQ(f->Inter[3]->text().toStdString(), TxtBornesNouveau);
  EXPECT_TRUE(f->Inter[3]->isVisible());
  EXPECT_FALSE(f->Inter[4]->isVisible());
  f->Inter[2]->trigger();
  EXPECT_EQ(f->BorneActive, 2);
  EXPECT_EQ(f->Curseur, curBornes);
  // "RàZ des bornes": whole intervals and every point active again
  Tpage& p = ctx().page(1);
  // Three departures from the full range, spread over two models and one point, so that a partial
  // reset would show.
  p.Debut[1] = 5;
  p.Fin[2] = 10;
  p.setPointActif(3, false);
  f->RazBornes->trigger();
  EXPECT_EQ(p.Debut[1], 0);
  // Bounds are row numbers from 0 and include the last row: with 40 rows the end goes back to 39.
  EXPECT_EQ(p.Fin[2], p.nmes() - 1);
  EXPECT_TRUE(p.getPointActif(3));
}

TEST_F(CommandesModele, RemiseAZeroDansLOrdre) {
  DroiteAjustee();
  ASSERT_TRUE(ctx().page(1).ModeleCalcule);
  struct Cas {
    QMessageBox::StandardButton remise, suppression;
    // The two questions are independent. Refusing the first and accepting the second keeps the
    // parameters and drops the text; the opposite answers do the reverse.
    bool parametresGardes, texteGarde;
  } cas[] = {{QMessageBox::No, QMessageBox::Yes, true, false}, {QMessageBox::Yes, QMessageBox::No, false, true}};
  for (const Cas& c : cas) {
    // Each round starts again from a fitted model, because the one before has erased either the
    // text or the parameters.
    f->RemplaceLignesModele({"y(t)=a*t+b"});
    f->etatModele.vide();
    f->LanceAjustement(true);
    boites.clear();
    // The answers are given in the order in which the boxes open: the parameters first, then the
    // deletion of the model.
    reponses = {c.remise, c.suppression};
    f->RaZModeleClick();
    ASSERT_EQ(boites.size(), 2u);
    EXPECT_EQ(boites[0].toStdString(), MsgRemiseA1);
    EXPECT_EQ(boites[1].toStdString(), MsgSuppressionModelisation);
    EXPECT_EQ(ctx().page(1).ModeleCalcule, c.parametresGardes);
    // An equality between two booleans: the slope must still be 2 when the parameters are kept,
    // and must no longer be 2 when they are reset.
    EXPECT_EQ(std::abs(Param(1) - 2) < 1e-6, c.parametresGardes);
    EXPECT_EQ(!Memo().empty(), c.texteGarde);
    if (!c.texteGarde) { EXPECT_TRUE(f->etatModele.contient(PasDeModele)); }
  }
}

TEST_F(CommandesModele, DialogueDesOptions) {
  Donnees([](double x) { return x; });
  Ouvre();
  // each box against its option: checked on OK, read back on the next opening
  struct Cas {
    const char* boite;
    std::function<bool()> option;
  } cas[] = {
      {"LevenbergCB", [] { return optionsModele().Levenberg; }},
      {"RecuitCB", [] { return optionsModele().Recuit; }},
      {"AjusteOrigineCB", [] { return reglages().AjusteOrigine; }},
      {"VisuAjusteCB", [] { return optionsModele().VisuAjuste; }},
      {"BandeConfianceCB", [] { return optionsModele().BandeConfiance; }},
      {"AffichePvaleur", [] { return optionsModele().Pvaleur; }},
      {"ModelePourCentCB", [] { return optionsModele().ModelePourCent; }},
      {"AfficheCorrel", [] { return optionsModele().CoeffCorrelAffiche; }},
      {"ExtrapoleModeleCB", [this] { return G().OptionModele.contient(OmExtrapole); }},
      {"ModelePagesIndependantesCB", [this] { return f->PagesIndependantesItem->isChecked(); }},
  };
  // A click flips the box, so the option changes only if the dialog showed its current value on
  // opening and OK wrote the new one. A box wired to another option fails under its own name.
  for (const Cas& c : cas) {
    const bool avant = c.option();
    actions.push_back([&](QDialog& d) {
      d.findChild<QCheckBox*>(c.boite)->click();
      QTest::mouseClick(d.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
    });
    f->OptionsModeleBtnClick();
    EXPECT_NE(c.option(), avant) << c.boite;
  }
  EXPECT_EQ(f->messagesPostes.back(), std::make_pair(int(WM_VexCalculGraphe), 1));

  // chi-squared: checking it draws the ellipses; without the advanced module its box is hidden and OK turns it off
  // (read at once: a graph without uncertainties on its data turns the ellipses off when it next draws)
  reglagesGraphe().traceIncertitudes = false;
  bool ellipses = false;
  actions.push_back([&](QDialog& d) {
    d.findChild<QCheckBox*>("Chi2CB")->setChecked(true);
    QTest::mouseClick(d.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
    ellipses = reglagesGraphe().traceIncertitudes;
  });
  f->OptionsModeleBtnClick();
  EXPECT_TRUE(optionsModele().AvecChi2);
  EXPECT_TRUE(ellipses);
  // Clears bit 4 of the permitted modules and leaves the others as they are.
  reglages().modulesPermis &= ~(1u << 4);
  bool visible = true;
  actions.push_back([&](QDialog& d) {
    visible = d.findChild<QCheckBox*>("Chi2CB")->isVisible();
    QTest::mouseClick(d.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
  });
  f->OptionsModeleBtnClick();
  EXPECT_FALSE(visible);
  EXPECT_FALSE(optionsModele().AvecChi2);

  // a colour chosen acts at once and stays after Cancel; the other options do not change
  const bool levenberg = optionsModele().Levenberg;
  actions.push_back([&](QDialog& d) {
    d.findChild<QCheckBox*>("LevenbergCB")->click();
    auto* boite = d.findChild<TBoiteCouleur*>("CouleurModele2");
    // Takes entry 3, or entry 4 if entry 3 is the one without a colour, so that a real colour is
    // chosen.
    boite->setCurrentIndex(boite->findData(QVariant()) == 3 ? 4 : 3);
    // The callback is called by hand for the colour just selected. It is tested first because
    // calling an empty std::function throws.
    if (boite->changement) boite->changement(boite->couleur());
    QApplication::processEvents();
    Rendu(d, "options_modelisation");
    QTest::mouseClick(d.findChild<QPushButton*>("AnnulerBtn"), Qt::LeftButton);
  });
  const TColor avant = reglagesGraphe().CouleurModele(2);
  f->OptionsModeleBtnClick();
  EXPECT_NE(reglagesGraphe().CouleurModele(2), avant);
  // "Autres couleurs": the program's default colours dialog
  actions.push_back([](QDialog& d) {
    QTest::mouseClick(d.findChild<QPushButton*>("AutresCouleursBtn"), Qt::LeftButton);
    QTest::mouseClick(d.findChild<QPushButton*>("AnnulerBtn"), Qt::LeftButton);
  });
  f->OptionsModeleBtnClick();
  EXPECT_EQ(hote->optionsCouleurs, 1);
  EXPECT_EQ(optionsModele().Levenberg, levenberg);
}

TEST_F(CommandesModele, LegendeDuModeleReutilisee) {
  DroiteAjustee();
  actions.push_back([](QDialog& d) {
    auto& a = static_cast<TOptionsAffModeleDlg&>(d);
    EXPECT_FALSE(a.ModeleGB->isVisibleTo(&a));  // one model: always shown, its list hidden
    // List rows start at 0 and parameter numbers at 1: ticking row 1 gives "%P2", the second
    // parameter, after "%M1" for the model.
    a.ListeParamBox->item(1)->setCheckState(Qt::Checked);
    Rendu(d, "affichage_modelisation");
    QTest::mouseClick(d.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
  });
  f->addModeleItemClick();
  ASSERT_EQ(G().Dessins.Count(), 1);
  EXPECT_EQ(G().Dessins[0]->Texte, (std::vector<std::string>{"%M1", "%P2"}));
  // the second use edits the same annotation; the ticks stay by position
  actions.push_back([](QDialog& d) { QTest::mouseClick(d.findChild<QPushButton*>("OKBtn"), Qt::LeftButton); });
  f->addModeleItemClick();
  // Still one annotation: the second call changed the existing one. Its action ticks nothing, so
  // the text stays the same only because the earlier ticks were kept.
  ASSERT_EQ(G().Dessins.Count(), 1);
  EXPECT_EQ(G().Dessins[0]->Texte, (std::vector<std::string>{"%M1", "%P2"}));
  EXPECT_TRUE(G().Dessins[0]->avecCadre);
  Image(1, "legende_modele");
}

TEST_F(CommandesModele, SauverLeModele) {
  DroiteAjustee();
  // "y" exists: overwriting refused keeps the dialog open; then a new name is taken
  bool ouvert = false;
  QString nom;
  actions.push_back([&](QDialog& d) {
    auto& s = static_cast<TSaveModeleDlg&>(d);
    // The name is read before it is replaced: the dialog proposes "yth" for a model of y.
    nom = s.EditNom->text();
    EXPECT_FALSE(s.SauveParamGlbBtn->isVisibleTo(&s));  // one page
    Rendu(d, "sauve_modele");
    s.EditNom->setText("y");
    QTest::mouseClick(s.SauveValeurBtn, Qt::LeftButton);
    ouvert = s.isVisible();
    s.EditNom->setText("yth");
    QTest::mouseClick(s.SauveValeurBtn, Qt::LeftButton);
  });
  // Answers the overwriting question raised by the first click; the second click uses a new name
  // and raises no question, hence the single box counted below.
  reponses = {QMessageBox::No};
  f->SauverModeleItemClick();
  EXPECT_EQ(nom, "yth");
  ASSERT_EQ(boites.size(), 1u);
  EXPECT_EQ(boites[0], "Ecraser l'ancienne variable y");
  EXPECT_TRUE(ouvert);
  const TcodeGrandeur code = IndexNom("yth");
  ASSERT_LT(code, MaxGrandeurs);
  // Row 10 has t = 10 × 0.1 = 1, where the fitted line gives 2 × 1 + 1 = 3.
  EXPECT_NEAR((*ctx().page(1).ValeurVar[code])[10], 3, 1e-6);

  // the parameters page by page: constants, and the model line for the quantities window
  actions.push_back([](QDialog& d) {
    auto& s = static_cast<TSaveModeleDlg&>(d);
    s.EditNom->setText("ym");
    QTest::mouseClick(s.SauveParamBtn, Qt::LeftButton);
  });
  f->SauverModeleItemClick();
  EXPECT_EQ(hote->lignes, (std::vector<std::string>{"ym=a*t+b"}));
  EXPECT_LT(IndexNomGrandeur("a"), MaxGrandeurs);

  // a full table: the French message, nothing written
  for (int k = ctx().NbGrandeurs; k < MaxGrandeurs; ++k) AjouteGrandeurExp("q" + std::to_string(k), Constante);
  // Emptied so that the single box expected below is the one raised by the full table.
  boites.clear();
  actions.push_back([](QDialog& d) {
    auto& s = static_cast<TSaveModeleDlg&>(d);
    s.EditNom->setText("yz");
    QTest::mouseClick(s.SauveValeurBtn, Qt::LeftButton);
  });
  f->SauverModeleItemClick();
  ASSERT_EQ(boites.size(), 1u);
  EXPECT_EQ(boites[0].toStdString(), MsgTableGrandeursPleine);
  EXPECT_EQ(IndexNomGrandeur("yz"), grandeurInconnue);
}

TEST_F(CommandesModele, SauverLesParametres) {
  DroiteAjustee();
  actions.push_back([](QDialog& d) {
    auto& s = static_cast<TSaveParamDlg&>(d);
    // A failure here leaves the action only. The dialog is then still open, and the fixture
    // rejects it.
    ASSERT_EQ(s.ParamListBox->count(), 2);
    // Only b is unticked and a is saved without being touched, so the parameters are ticked when
    // the dialog opens.
    s.ParamListBox->item(1)->setCheckState(Qt::Unchecked);
    Rendu(d, "sauve_parametres");
    QTest::mouseClick(d.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
  });
  f->SaveParamItemClick();
  ASSERT_LT(IndexNomGrandeur("a"), MaxGrandeurs);
  EXPECT_EQ(IndexNomGrandeur("b"), grandeurInconnue);
  EXPECT_NEAR(ctx().page(1).ValeurConst[IndexNomGrandeur("a")], 2, 1e-6);
}

TEST_F(CommandesModele, MonteCarloGrilleSansNotices) {
  t = Ajoute("t", "s");
  Page(30, [&](TcodeGrandeur, int r) { return 0.1 * r; });
  int pos = 0, lon = 0;
  // y is computed from a formula with a random term, so each recalculation of the page gives new
  // data around 2t + 1.
  ASSERT_TRUE(CompileDefinitions({"y=2*t+1+NOISE(0.05)"}, pos, lon)) << ctx().MessageErreur;
  Ouvre();
  // the run lets events through: the document is marked as in a computation all along
  bool pendantCalcul = true;
  // Stands in for the host's draw: it recalculates the page and updates its variables without
  // sending notices.
  hote->tirage = [&pendantCalcul] {
    // Accumulated with "and", so a single draw made outside the computation state leaves the flag
    // false for the check after the run.
    pendantCalcul = pendantCalcul && ctx().calculEnCours;
    RecalculP(*ctx().pageCouranteP());
    AffecteVariableP(*ctx().pageCouranteP(), false);
  };
  f->AfficheModelisation(true);
  f->RemplaceLignesModele({"y(t)=a*t+b"});
  f->LanceAjustement(true);
  f->PopupMenuModelePopup();
  EXPECT_TRUE(f->MonteCarloItem->isVisible());
  EXPECT_FALSE(f->ExitMonteCarloItem->isVisible());
  // Emptied after the first fit, so that the loop below looks only at notices sent by the run
  // itself. Other kinds of notice are accepted, but not majModele.
  notifieur.recus.clear();
  f->MonteCarloItemClick();
  EXPECT_EQ(hote->tirages, TiragesMonteCarlo);
  EXPECT_TRUE(pendantCalcul);
  EXPECT_FALSE(ctx().calculEnCours);
  for (const auto& r : notifieur.recus) EXPECT_NE(r.first, majModele);
  // One column of headings plus one for each of a and b; the four rows hold the name, the mean,
  // the standard deviation and the number of draws kept.
  ASSERT_EQ(f->StatGrid->rowCount(), 4);
  ASSERT_EQ(f->StatGrid->columnCount(), 3);
  EXPECT_EQ(f->StatGrid->item(0, 0)->text().toStdString(), TxtNom);
  EXPECT_EQ(f->StatGrid->item(1, 0)->text().toStdString(), TxtMoyenne);
  EXPECT_EQ(f->StatGrid->item(2, 0)->text().toStdString(), TxtEcartType);
  EXPECT_EQ(f->StatGrid->item(0, 1)->text(), "a");
  // All the draws must succeed: a fit that failed would lower the first number.
  EXPECT_EQ(f->StatGrid->item(3, 1)->text(), "1024/1024");
  // The run leaves the display of the fit turned off.
  EXPECT_FALSE(optionsModele().VisuAjuste);
  f->PopupMenuModelePopup();
  EXPECT_TRUE(f->ExitMonteCarloItem->isVisible());
  Rendu(*f, "monte_carlo");
  f->ExitMonteCarloItem->trigger();
  EXPECT_FALSE(f->StatGrid->isVisible());
}

TEST_F(CommandesModele, ImpressionDeLaModelisation) {
  Donnees([](double x) { return 2 * x + 1 + 0.01 * std::sin(37 * x); });
  Ouvre();
  f->AfficheModelisation(true);
  f->RemplaceLignesModele({"y(t)=a*t+b"});
  f->LanceAjustement(true);
  QPrinter imprimante(QPrinter::HighResolution);
  imprimante.setOutputFormat(QPrinter::PdfFormat);
  const QString pdf = temp.filePath("modelisation.pdf");
  imprimante.setOutputFileName(pdf);
  // The program keeps a pointer to this local printer, so it is set back to null as soon as the
  // job is done.
  DefinitImprimante(&imprimante);
  EXPECT_TRUE(f->ImprModeleBtnClick());
  DefinitImprimante(nullptr);
  // The "-" sends the extracted text to standard output, where Execute collects it.
  const Sortie texte = Execute("pdftotext", {pdf, "-"});
  ASSERT_EQ(texte.code, 0) << texte.texte.toStdString();
  EXPECT_TRUE(texte.texte.contains(QString::fromUtf8("Modélisation")));
  EXPECT_TRUE(texte.texte.contains("y(t)=a*t+b"));
  ASSERT_FALSE(ctx().page(1).TexteResultatModele.empty());
  // Comparing the first eight characters is enough to find the line, whatever spacing the
  // extraction gives to the rest of it.
  EXPECT_TRUE(texte.texte.contains(QString::fromStdString(ctx().page(1).TexteResultatModele[0]).left(8)));
  // a printer that cannot print: its error said, no job
  QPrinter sansFichier(QPrinter::HighResolution);
  sansFichier.setOutputFormat(QPrinter::PdfFormat);
  DefinitImprimante(&sansFichier);
  boites.clear();
  EXPECT_FALSE(f->ImprModeleBtnClick());
  DefinitImprimante(nullptr);
  // Two boxes are raised; the first must be the one that names the printing of the modelling.
  ASSERT_EQ(boites.size(), 2u);
  EXPECT_EQ(boites[0].toStdString(), MsgImpressionModelisation);
}

TEST_F(CommandesModele, DialogueDeChoixVu) {
  Donnees([](double x) { return x; });
  Ouvre();
  // the kind tabs as a user sees them, and the typed-model tab with the derivative of a second-order equation
  actions.push_back([](QDialog& d) {
    auto& c = static_cast<TChoixModeleDlg&>(d);
    // Tabs 1 to 4 hold the predefined kinds. Tab 0, for typed models, comes last because its image
    // is taken after a second-order equation is chosen.
    for (int onglet = 1; onglet <= 4; ++onglet) {
      c.PageControl->setCurrentIndex(onglet);
      Rendu(d, QString("choix_modele_%1").arg(onglet));
    }
    c.PageControl->setCurrentIndex(0);
    c.genres[2]->click();
    EXPECT_TRUE(c.DeriveeLabel->isVisible());
    // Choosing that kind rewrites the start of the typed text with the second derivative on the
    // left.
    EXPECT_TRUE(c.yEdit->text().startsWith("y''="));
    Rendu(d, "choix_modele_0");
  });
  f->ModelGrClick();
  ASSERT_EQ(dialogues.size(), 1u);
}

TEST_F(CommandesModele, ChoixDuGrapheDesParametres) {
  // the parameters graph's models relate constants across pages
  const TcodeGrandeur E = Ajoute("E", "V", Constante), R = Ajoute("R", "ohm", Constante);
  Page(3, [](TcodeGrandeur, int r) { return r; });
  auto& c = ctx();
  // R is the abscissa and E the ordinate, which is why the dialog opens with "E(R)=" already
  // typed.
  c.fonctionTheoriqueGlb[1]->indexX = R;
  c.fonctionTheoriqueGlb[1]->indexY = E;
  TChoixModeleGlbDlg d;
  // with no model yet: "&OK" only; a typed model with an error stays, then compiles into model 1
  bool ajoute = true;
  QString texteOK, entete;
  actions.push_back([&](QDialog& dlg) {
    auto& g = static_cast<TChoixModeleGlbDlg&>(dlg);
    ajoute = g.AjouteBtn->isVisible();
    texteOK = g.NouveauBtn->text();
    entete = g.yEdit->text();
    g.PageControl->setCurrentIndex(0);
    // The text ends on a "+" without its second term. It cannot be compiled, so the dialog stays
    // open and part of the text is selected.
    g.yEdit->setText("E(R)=a*R+");
    QTest::mouseClick(g.NouveauBtn, Qt::LeftButton);
    EXPECT_TRUE(g.isVisible());
    EXPECT_FALSE(g.yEdit->selectedText().isEmpty());
    g.yEdit->setText("E(R)=a*R+b");
    QTest::mouseClick(g.NouveauBtn, Qt::LeftButton);
  });
  d.AppelVarevo = false;
  EXPECT_EQ(d.Execute(), QDialog::Accepted);
  EXPECT_FALSE(ajoute);
  EXPECT_EQ(texteOK.toStdString(), TxtOK);
  EXPECT_EQ(entete, "E(R)=");
  EXPECT_EQ(boites.size(), 1u);
  EXPECT_EQ(d.ModeleChoisi, mgManuel);
  EXPECT_EQ(c.NbreModeleGlb, 1);
  EXPECT_EQ(c.fonctionTheoriqueGlb[1]->expression, "a*R+b");
  // The parameters graph counts its models apart: the page models must still number zero.
  EXPECT_EQ(c.NbreModele, 0);
  // a predefined kind added, gains in decibels: the add button shows on the predefined tab only
  bool surManuelle = true, surPredefinie = false;
  actions.push_back([&](QDialog& dlg) {
    auto& g = static_cast<TChoixModeleGlbDlg&>(dlg);
    // The move to tab 1 and back makes Qt signal a tab change; setting the index that is already
    // current signals nothing, and the button could keep its earlier state.
    g.PageControl->setCurrentIndex(1);
    g.PageControl->setCurrentIndex(0);
    surManuelle = g.AjouteBtn->isVisible();
    g.PageControl->setCurrentIndex(1);
    surPredefinie = g.AjouteBtn->isVisible();
    g.boutons[mgPasseBande]->click();
    g.DecibelCB->setChecked(true);
    Rendu(dlg, "choix_modele_parametres");
    QTest::mouseClick(g.AjouteBtn, Qt::LeftButton);
  });
  d.AppelVarevo = true;
  EXPECT_EQ(d.Execute(), QDialog::Accepted);
  EXPECT_FALSE(surManuelle);
  EXPECT_TRUE(surPredefinie);
  EXPECT_EQ(d.ModeleChoisi, mgPasseBande);
  // The kind was added and not put in place of the others, so nothing is to be erased and the
  // count goes from 1 to 2.
  EXPECT_FALSE(d.EffaceModele);
  EXPECT_EQ(c.NbreModeleGlb, 2);
  EXPECT_TRUE(optionsModele().ModeleDecibel);
}

TEST_F(CommandesModele, OutilDesModelesGraphiquesJusquADeuxModeles) {
  Donnees([](double x) { return x; });
  Ouvre();
  f->AfficheModelisation(true);
  // Three models are one too many for the tool: the cursor asked for is refused and becomes the
  // selection cursor. With two models the same request is granted.
  f->RemplaceLignesModele({"y(t)=a*t", "y(t)=b*t", "y(t)=c*t"});
  f->modelisation.DefinitModeles();
  f->SetCurseur(curModeleGr);
  EXPECT_EQ(f->Curseur, curSelect);
  f->RemplaceLignesModele({"y(t)=a*t", "y(t)=b*t"});
  f->modelisation.DefinitModeles();
  f->SetCurseur(curModeleGr);
  EXPECT_EQ(f->Curseur, curModeleGr);
}

TEST_F(CommandesModele, ModeleGraphiqueDUnAncienDocument) {
  Donnees([](double x) { return x; });
  Ouvre();
  // a document's section with the graphical model of old documents: read into graphical model 1, not written
  f->AvantLecture();
  TFichierTexte fichier;
  // The 18 lines of the block include the empty one after "phi"; leaving it out would shift the
  // values that follow and take the £ line into the block.
  fichier.OuvreTexte("&18 VAREVO\r\n3\r\n2\r\n1\r\n0.5\r\n0.5\r\na\r\nb\r\nT\r\nphi\r\n\r\n0.8\r\n1.2\r\n"
                     "0.2\r\n3.1\r\n1\r\n0\r\nt\r\ny\r\n\xA3" "0 FIN\r\n");
  std::string premiere;
  // LitConfig expects the first header to have been read already.
  fichier.LitLigneAnsi(premiere);
  f->LitConfig(fichier);
  // The reading alone is not the end of the load: the model is checked after this update, as when
  // the program opens a document.
  f->WMVexMaj(majFichier, 0);
  const TmodeleGr& m = ModeleGr(1);
  EXPECT_EQ(m.Genre, mgSinusAmorti);
  EXPECT_EQ(m.numeroModele, 2);
  EXPECT_EQ(m.Graphe, f->GrapheModeleGr());
  const std::string nom = temp.filePath("section.txt").toStdString();
  TFichierTexte sortie;
  ASSERT_TRUE(sortie.OuvreEcriture(nom));
  f->EcritConfig(sortie);
  // Closing completes the file before it is opened again below, and its result tells whether the
  // writing succeeded.
  ASSERT_TRUE(sortie.Ferme());
  QFile relu(QString::fromStdString(nom));
  ASSERT_TRUE(relu.open(QIODevice::ReadOnly));
  const QByteArray ecrit = relu.readAll();
  // Without this check, an empty file would also pass the test that the old block is absent.
  EXPECT_FALSE(ecrit.isEmpty());
  EXPECT_FALSE(ecrit.contains("VAREVO"));
}

}  // namespace
