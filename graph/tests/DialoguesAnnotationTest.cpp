// The text and line dialogs of annotations, driven as a user would: fields filled, OK clicked, and their effect
// read on the annotation.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "OutilsGraphe.h"
#include "model/ReglagesGraphe.h"
#include "platform/BoiteCouleur.h"
#include "platform/Dialogues.h"
#include "ui/LigneDlg.h"
#include "ui/TexteDlg.h"

namespace {

// The fixture keeps one graph showing y against t on page 1 of a three-page document. A test adds
// an annotation to it, draws, and opens the annotation's dialog with Ouvre, whose callback acts on
// the widgets through Choisit, Tape or clicks. The effect is then read on the annotation, on the
// shared settings or on the page, sometimes after another drawing.
class DialoguesAnnotation : public ::testing::Test {
protected:
  void SetUp() override {
    DocumentVide();
    t = AjouteVariable("t", "s");
    y = AjouteVariable("y", "m");
    for (int p = 0; p < 3; ++p) {
      const int n = AjoutePageDonnees(20);
      for (int i = 0; i < 20; ++i) {
        Colonne(n, t)[i] = i;
        Colonne(n, y)[i] = i * i / 10.0;
      }
    }
    ctx().pageCourante = 1;
    // The constants k and g0 are the names that the tests later pick in the dialogs' lists to bind
    // an annotation's position.
    k = AjouteGrandeurExp("k", Constante);
    grandeur(k)->valeurCourante = 4;
    AjouteGrandeurExp("g0", ConstanteGlb);
    Tpage& p = ctx().page(1);
    TCourbe* c = g.AjouteCourbe(p.ValeurVar[t].get(), p.ValeurVar[y].get(), 1, 20, grandeur(t), grandeur(y), 1);
    c->trace = {trLigne};
    g.coordonnee[1].codeX = t;
    g.coordonnee[1].codeY = y;
    Dessine();
  }
  // The sink is installed outside the fixture and would outlast the test, so it is removed here; a
  // later dialog would otherwise be filled by the callback of a finished test.
  void TearDown() override { DefinitPuitsDialogues(nullptr); }
  // The image is local to this call, hence the null canvas at the end. Its 500 pixels of width are
  // the base of the fractions checked for a title.
  void Dessine() {
    ImageTest img(500, 350);
    g.canvas = img.canvas.get();
    g.LimiteFenetre = {0, 0, 500, 350};
    g.Draw();
    g.canvas = nullptr;
  }
  // Runs `remplit` on the dialog once it is shown, then clicks OK.
  bool Ouvre(Tdessin& d, std::function<void(QDialog&)> remplit, bool ok = true) {
    // The sink copies the callback and the button choice, because they are used after the sink
    // itself has returned.
    DefinitPuitsDialogues([=](QDialog& boite) {
      // A zero delay puts the work off until the event loop runs, when the dialog is open. With
      // the dialog as context, Qt drops the call if the dialog is destroyed first.
      QTimer::singleShot(0, &boite, [&boite, remplit, ok] {
        remplit(boite);
        auto* boutons = boite.findChild<QDialogButtonBox*>();
        QTest::mouseClick(boutons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);
      });
    });
    // The call comes back once the simulated click has closed the dialog: the tests expect true
    // after OK and false after Cancel.
    return d.LitOption(g);
  }
  // Changing the index from code does not emit activated, which Qt keeps for a user's choice, so
  // it is emitted by hand for the slots that listen to it. A missing text ends only this helper,
  // not the test that called it.
  static void Choisit(QComboBox* c, const QString& texte) {
    const int i = c->findText(texte);
    ASSERT_GE(i, 0) << texte.toStdString();
    c->setCurrentIndex(i);
    emit c->activated(i);
  }
  // Selecting everything first makes the typed text replace the old value. Sending keys instead of
  // setting the value puts the input through the spin box's own validation, which the tests rely
  // on for refused characters.
  static void Tape(QSpinBox* s, const QString& texte) {
    s->setFocus();
    s->selectAll();
    QTest::keyClicks(s, texte);
  }
  TgrapheVex g;
  TcodeGrandeur t = 0, y = 0, k = 0;
};

TEST_F(DialoguesAnnotation, TexteAllerRetour) {
  auto* d = new Tdessin(&g);
  d->Texte = {"ancien"};
  d->nomX = "k";
  g.Dessins.Add(d);
  Dessine();
  const bool ok = Ouvre(*d, [](QDialog& b) {
    auto& dlg = static_cast<TLectureTexteDlg&>(b);
    EXPECT_EQ(dlg.windowTitle(), "Texte");
    EXPECT_EQ(dlg.onglets->currentWidget(), dlg.TexteTab);
    EXPECT_EQ(dlg.Edit->toPlainText(), "ancien");
    EXPECT_EQ(dlg.Xcb->currentText(), "k");
    EXPECT_EQ(dlg.Xcb->itemText(0), "souris");
    EXPECT_FALSE(dlg.PageGB->isHidden());  // three pages
    EXPECT_TRUE(dlg.OpaqueColorBox->isHidden());
    dlg.Edit->selectAll();
    QTest::keyClicks(dlg.Edit, "ligne 1");
    // Return splits the text, and each line of the editor becomes one entry of Texte.
    QTest::keyClick(dlg.Edit, Qt::Key_Return);
    QTest::keyClicks(dlg.Edit, "ligne %X");
    dlg.onglets->setCurrentWidget(dlg.OptionsTab);
    dlg.CadreCB->click();
    dlg.VerticalCB->click();
    dlg.LigneRappelCB->click();
    dlg.motifs[2]->click();
    Choisit(dlg.CouleurCombo, "Rouge");
    Tape(dlg.SpinEditHauteur, "7x");  // integers only
    dlg.OpaqueCB->click();
    // The background colour list was hidden when the dialog opened and appears only once the
    // opaque box is ticked.
    EXPECT_FALSE(dlg.OpaqueColorBox->isHidden());
    Choisit(dlg.OpaqueColorBox, "Jaune");
    dlg.ecranRB->click();
    Choisit(dlg.Xcb, "souris");  // keeps the binding
    Choisit(dlg.Ycb, "g0");
    Tape(dlg.NumeroPageSE, "9");  // beyond the pages: refused
    // The refused key leaves the earlier 0 in place, even though the whole field was selected
    // before typing.
    EXPECT_EQ(dlg.NumeroPageSE->value(), 0);
    Tape(dlg.NumeroPageSE, "3");
    EXPECT_EQ(dlg.NumeroPageSE->value(), 3);
    dlg.grab().save(QString::fromStdString(DossierSorties() + "dialogue_texte_options.png"));
    dlg.onglets->setCurrentWidget(dlg.TexteTab);
    dlg.grab().save(QString::fromStdString(DossierSorties() + "dialogue_texte.png"));
  });
  ASSERT_TRUE(ok);
  EXPECT_EQ(d->Texte, (std::vector<std::string>{"ligne 1", "ligne %X"}));
  EXPECT_TRUE(d->avecCadre);
  EXPECT_TRUE(d->vertical);
  EXPECT_TRUE(d->avecLigneRappel);
  EXPECT_EQ(d->MotifTexte, mtFleche);
  EXPECT_EQ(d->pen.couleur, RGB(255, 0, 0));
  EXPECT_EQ(d->hauteur, 7);
  EXPECT_TRUE(d->isOpaque);
  EXPECT_EQ(d->couleurFond, RGB(255, 255, 0));
  // The screen button turns the annotation into a title. Its x2 must then equal x2i over the
  // 500-pixel width, so 250 would give 0.5.
  EXPECT_TRUE(d->isTitre);
  EXPECT_EQ(d->nomX, "k");
  EXPECT_EQ(d->nomY, "g0");
  EXPECT_EQ(d->NumPage, 3);
  // a title's position is recomputed in fractions of the output
  EXPECT_DOUBLE_EQ(d->x2, static_cast<double>(d->x2i) / 500);
  // cancelled: nothing changes
  EXPECT_FALSE(Ouvre(*d, [](QDialog& b) { static_cast<TLectureTexteDlg&>(b).Edit->setPlainText("non"); }, false));
  EXPECT_EQ(d->Texte.front(), "ligne 1");
}

TEST_F(DialoguesAnnotation, LegendeEtEtiquetteDeCoordonnees) {
  auto* ligne = new Tdessin(&g);
  ligne->isTexte = false;
  ligne->x1 = 2, ligne->y1 = 1, ligne->x2 = 15, ligne->y2 = 20;
  ligne->TexteLigne = tlPente;
  ligne->pen.couleur = RGB(0, 128, 0);
  g.Dessins.Add(ligne);
  Dessine();
  // The line's legend is read only after a drawing, with a legend kind already chosen in
  // TexteLigne.
  Tdessin* legende = ligne->sousDessin;
  ASSERT_NE(legende, nullptr);
  ASSERT_TRUE(Ouvre(*legende, [](QDialog& b) {
    auto& dlg = static_cast<TLectureTexteDlg&>(b);
    // A legend opens straight on its options: the text tab is not visible, and the motif, colour
    // and reminder line controls are hidden. The height remains editable.
    EXPECT_FALSE(dlg.NotSousDessin);
    EXPECT_EQ(dlg.onglets->currentWidget(), dlg.OptionsTab);
    EXPECT_FALSE(dlg.onglets->isTabVisible(dlg.onglets->indexOf(dlg.TexteTab)));
    EXPECT_TRUE(dlg.MotifRG->isHidden());
    EXPECT_TRUE(dlg.CouleurCombo->isHidden());
    EXPECT_TRUE(dlg.LigneRappelCB->isHidden());
    Tape(dlg.SpinEditHauteur, "5");
    dlg.grab().save(QString::fromStdString(DossierSorties() + "dialogue_texte_legende.png"));
  }));
  EXPECT_EQ(legende->hauteur, 5);
  EXPECT_EQ(legende->Identification, identDroite);
  // a coordinate label writes its options back as the defaults of the next labels
  auto* etiquette = new Tdessin(&g);
  etiquette->Identification = identCoord;
  // The label refers to a quantity the curve shows, since a drawing prunes coordinate labels whose
  // quantity is not displayed.
  etiquette->NumCoord = y;
  etiquette->Texte = {"%Y"};
  g.Dessins.Add(etiquette);
  Dessine();
  ASSERT_TRUE(Ouvre(*etiquette, [](QDialog& b) {
    auto& dlg = static_cast<TLectureTexteDlg&>(b);
    dlg.onglets->setCurrentWidget(dlg.OptionsTab);
    dlg.motifs[1]->click();
    Tape(dlg.SpinEditHauteur, "6");
    dlg.CadreCB->click();
  }));
  const auto& r = reglagesGraphe();
  EXPECT_EQ(r.motifIdent, mtCroix);
  EXPECT_EQ(r.hauteurIdent, 6);
  EXPECT_TRUE(r.cadreIdent);
}

// A marker lives in the page's list, and drawing makes an annotation from it. An edit must
// therefore reach the list, or the next drawing would bring the old text back.
TEST_F(DialoguesAnnotation, RepereModifieSurvitALaReconstruction) {
  ctx().page(1).ListeRepere = {{5.0, "avant"}};
  Dessine();
  Tdessin* repere = nullptr;
  for (int i = 0; i < g.Dessins.Count(); ++i)
    if (g.Dessins[i]->repere >= 0) repere = g.Dessins[i];
  ASSERT_NE(repere, nullptr);
  ASSERT_TRUE(Ouvre(*repere, [](QDialog& b) {
    auto& dlg = static_cast<TLectureTexteDlg&>(b);
    dlg.Edit->setPlainText("après\nseconde ligne");
  }));
  // Only the first line of the edited text reaches the list; "seconde ligne" is dropped.
  EXPECT_EQ(ctx().page(1).ListeRepere[0].Texte, "après");
  Dessine();
  // The list is searched again instead of reusing the earlier pointer, as the drawing may have
  // replaced the annotation. The count of one also rules out an old copy left beside the new one.
  int trouves = 0;
  for (int i = 0; i < g.Dessins.Count(); ++i)
    if (g.Dessins[i]->repere >= 0) {
      EXPECT_EQ(g.Dessins[i]->Texte, std::vector<std::string>{"après"});
      ++trouves;
    }
  EXPECT_EQ(trouves, 1);
}

TEST_F(DialoguesAnnotation, LigneAllerRetour) {
  auto* ligne = new Tdessin(&g);
  ligne->isTexte = false;
  ligne->x1 = 2, ligne->y1 = 1, ligne->x2 = 15, ligne->y2 = 20;
  // With only nomY set, the dialog must open with X disabled and Y on k.
  ligne->nomY = "k";
  g.Dessins.Add(ligne);
  Dessine();
  ASSERT_TRUE(Ouvre(*ligne, [](QDialog& b) {
    auto& dlg = static_cast<TOptionLigneDlg&>(b);
    EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("Tracé de lignes"));
    EXPECT_EQ(dlg.Xcb->currentText(), QString::fromUtf8("désactivé"));
    EXPECT_EQ(dlg.Ycb->currentText(), "k");
    EXPECT_TRUE(dlg.legendes[0]->isChecked());
    Choisit(dlg.CouleurCombo, "Pourpre");
    // The pen style serves directly as the index, so the list's items must stay in the order of
    // the style values. No activated signal is sent here; the style still has to reach the pen on
    // OK.
    dlg.LigneCombo->setCurrentIndex(psDash);
    Tape(dlg.SpinEditWidth, "3");
    Tape(dlg.SpinEditHauteur, "4");
    dlg.legendes[2]->click();  // équation
    Choisit(dlg.Xcb, "k");
    Choisit(dlg.Ycb, QString::fromUtf8("désactivé"));  // keeps the binding
    dlg.ornements[2]->click();
    dlg.grab().save(QString::fromStdString(DossierSorties() + "dialogue_ligne.png"));
  }));
  EXPECT_EQ(ligne->pen.couleur, RGB(128, 0, 128));
  // The chosen colour goes to the shared settings as well as to this line's pen.
  EXPECT_EQ(reglagesGraphe().couleurLigne, RGB(128, 0, 128));
  EXPECT_EQ(ligne->pen.style, psDash);
  EXPECT_EQ(ligne->pen.largeur, 3);
  EXPECT_EQ(ligne->hauteur, 4);
  EXPECT_EQ(ligne->TexteLigne, tlEquation);
  EXPECT_EQ(ligne->nomX, "k");
  EXPECT_EQ(ligne->nomY, "k");
  EXPECT_EQ(ligne->MotifTexte, mtDoubleFleche);
  ligne->nomX.clear();
  ligne->nomY.clear();
  Dessine();
  ASSERT_NE(ligne->sousDessin, nullptr);
  // This count includes the legend and is the reference for the check that exactly one annotation
  // disappears.
  const int avec = g.Dessins.Count();
  // each legend of the list in turn, then "sans", which removes and frees the legend
  struct Cas {
    int bouton;
    TtexteLigne genre;
  };
  // Button 2, the equation, was covered above. Button 0 has to come last, because the checks after
  // the loop describe the state without a legend.
  for (const Cas& c : {Cas{1, tlPente}, Cas{3, tlEcartX}, Cas{4, tlEcartY}, Cas{0, tlNone}}) {
    ASSERT_TRUE(Ouvre(*ligne, [&c](QDialog& b) { static_cast<TOptionLigneDlg&>(b).legendes[c.bouton]->click(); }));
    EXPECT_EQ(ligne->TexteLigne, c.genre);
  }
  EXPECT_EQ(ligne->sousDessin, nullptr);
  EXPECT_EQ(g.Dessins.Count(), avec - 1);
  // A null sousDessin would not reveal a legend left in the list without its line, so the whole
  // list is searched too.
  for (int i = 0; i < g.Dessins.Count(); ++i) EXPECT_NE(g.Dessins[i]->Identification, identDroite);
  ASSERT_TRUE(Ouvre(*ligne, [](QDialog& b) { static_cast<TOptionLigneDlg&>(b).ornements[1]->click(); }));
  EXPECT_EQ(ligne->MotifTexte, mtFleche);
}

}  // namespace
