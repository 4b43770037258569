// The Fourier options dialog through the window's Options command: what it shows, what OK stores and the window
// applies, what "&Abandon" leaves, the decibel steps and the buttons that open other dialogs.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "FenetreFourier.h"
#include "fourier/OptionsFFTDlg.h"
#include "platform/ChoixPages.h"

namespace {
// Runs each scenario through the window's own Options command, so a test covers the whole round
// trip: settings to widgets, clicks, then what the window holds once the dialog has closed.
class OptionsFFT : public FenetreFourier {
protected:
  // The Options command with the dialog handled by `agit`, which ends it.
  void Options(const std::function<void(TOptionsFFTDlg&)>& agit, bool coordonnees = false) {
    // The handler must be set before OptionsClick, which runs it on the dialog. The ASSERT inside
    // returns from the lambda only, not from the test.
    dialogue = [agit](QDialog& d) {
      auto* o = dynamic_cast<TOptionsFFTDlg*>(&d);
      ASSERT_NE(o, nullptr);
      agit(*o);
      // An `agit` that clicked OK or Abandon has already hidden the dialog; this rejects one left
      // open, so nothing is stored by accident.
      if (o->isVisible()) o->reject();
    };
    f->OptionsClick(coordonnees);
    // Cleared so that a dialog opened later in the test does not reach this scenario's handler.
    dialogue = nullptr;
    Peint();
  }
};

TEST_F(OptionsFFT, ActivationShowsTheSettingsAndOkStoresThem) {
  DocumentDeuxSignaux(1024);
  Ouvre();
  // The spin box counts thousandths: 0.0025 is 2.5, shown as 3, and OK stores 0.003 although the
  // test never touches the box.
  reglages().SeuilHarmonique = 0.0025;
  reglages().NbreHarmoniqueAff = 7;
  reglages().FenetreFFT = 3;
  reglages().DecalageFFT = 4;
  bool vu = false;
  Options([&vu](TOptionsFFTDlg& d) {
    vu = true;
    EXPECT_EQ(d.HarmMinSE->value(), 3);
    EXPECT_EQ(d.NbreRaiesUD->value(), 7);
    EXPECT_TRUE(d.Fenetres[3]->isChecked());
    EXPECT_EQ(d.DecalageSE->value(), 4);
    EXPECT_EQ(d.GrandeurBtn->text(), "f");
    EXPECT_EQ(d.LabelNomTemps->text().toStdString(), "Grandeur inverse de t : ");
    EXPECT_FALSE(d.FreqReduiteCB->isEnabled());
    EXPECT_EQ(d.Onglets->currentIndex(), 0);
    // the variables but the sort one, those shown selected
    ASSERT_EQ(d.ListeVariableBox->count(), 2);
    EXPECT_TRUE(d.ListeVariableBox->item(0)->isSelected());
    EXPECT_FALSE(d.ListeVariableBox->item(1)->isSelected());
    d.Ordonnees[ordPuissance]->setChecked(true);
    d.ContinuCB->setChecked(true);
    d.ListeVariableBox->item(1)->setSelected(true);
    QTest::mouseClick(d.OKBtn, Qt::LeftButton);
  });
  // Without this flag the test could miss that the handler never ran, and with it every
  // expectation written inside.
  ASSERT_TRUE(vu);
  EXPECT_DOUBLE_EQ(reglages().SeuilHarmonique, 0.003);
  EXPECT_EQ(reglages().FenetreFFT, 3);
  EXPECT_EQ(f->ordonneeFFTgr, ordPuissance);
  EXPECT_TRUE(f->ContinuInclus);
  // the variables in list order
  EXPECT_EQ(f->ListeY, (std::vector<std::string>{"y", "z"}));
  EXPECT_EQ(F().courbes.Count(), 2);
}

TEST_F(OptionsFFT, AbandonStoresNothingAndNoneSelectedTakesTheFirst) {
  DocumentDeuxSignaux(1024);
  Ouvre();
  // Peint runs after the dialog closes, so an unchanged count shows that abandoning causes no
  // rebuild of the spectrum.
  const int avant = Reconstructions();
  Options([](TOptionsFFTDlg& d) {
    d.Fenetres[2]->setChecked(true);
    d.HarmMinSE->setValue(50);
    d.Ordonnees[ordReduite]->setChecked(true);
    QTest::mouseClick(d.CancelBtn, Qt::LeftButton);
  });
  EXPECT_EQ(reglages().FenetreFFT, 0);
  EXPECT_DOUBLE_EQ(reglages().SeuilHarmonique, 0.005);
  EXPECT_EQ(f->ordonneeFFTgr, ordAmplitude);
  EXPECT_EQ(Reconstructions(), avant);
  f->ListeY = {"z"};
  Options([](TOptionsFFTDlg& d) {
    d.ListeVariableBox->clearSelection();
    QTest::mouseClick(d.OKBtn, Qt::LeftButton);
  }, true);
  // "z" was the variable shown, yet an empty selection falls back to the first of the list, not to
  // the previous choice.
  EXPECT_EQ(f->ListeY, std::vector<std::string>{"y"});
}

TEST_F(OptionsFFT, DecibelSteps) {
  DocumentDeuxSignaux(1024);
  Ouvre();
  struct Cas {
    int depart;
    bool monte;
    int attendu;
  } cas[] = {{-200, false, -200}, {-195, false, -205}, {200, true, 200}, {195, true, 205}};
  for (const Cas& c : cas) {
    // MinidB holds an amplitude ratio, not decibels: -200 dB is 10^(-200/20) = 1e-10. The check
    // after OK converts it back with 20 log10.
    F().monde[1].MinidB = std::pow(10.0, c.depart / 20.0);
    Options([&c](TOptionsFFTDlg& d) {
      EXPECT_TRUE(d.EditMindB->isReadOnly());
      EXPECT_EQ(d.EditMindB->text().toInt(), c.depart);
      d.DecibelCB->setChecked(true);
      EXPECT_EQ(d.Onglets->currentIndex(), 2);  // "&Coordonnées" opens on "Ordonnée"
      QTest::mouseClick(c.monte ? d.MindBHaut : d.MindBBas, Qt::LeftButton);
      EXPECT_EQ(d.EditMindB->text().toInt(), c.attendu);
      QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    }, true);
    EXPECT_NEAR(20 * std::log10(F().monde[1].MinidB), c.attendu, 1e-9) << c.depart;
    EXPECT_EQ(F().monde[1].Graduation, gdB);
  }
}

TEST_F(OptionsFFT, SeparateCurvesOtherDialogsAndPages) {
  DocumentDeuxSignaux(1024, 2);
  Ouvre();
  F().OptionGraphe.ajoute(OgAnalyseurLogique);
  T().OptionGraphe.ajoute(OgAnalyseurLogique);
  // The recorder is shared, so earlier requests are dropped for the count of one below to concern
  // this dialog alone.
  choixPagesParDefaut().demandes.clear();
  Options([](TOptionsFFTDlg& d) {
    EXPECT_TRUE(d.AnalyseurCB->isChecked());
    d.AnalyseurCB->setChecked(false);
    // isHidden reads the button's own flag, so the result does not depend on which tab is in
    // front.
    EXPECT_TRUE(d.PagesBtn->isHidden());
    d.SuperPagesCB->setChecked(true);
    EXPECT_FALSE(d.PagesBtn->isHidden());
    QTest::mouseClick(d.PagesBtn, Qt::LeftButton);
    QTest::mouseClick(d.OptionsBtn, Qt::LeftButton);
    QTest::mouseClick(d.GrandeurBtn, Qt::LeftButton);
    QTest::mouseClick(d.OKBtn, Qt::LeftButton);
  });
  EXPECT_FALSE(F().OptionGraphe.contient(OgAnalyseurLogique));
  // One check box governs both graphs: the option was set on each and OK must clear it from each.
  EXPECT_FALSE(T().OptionGraphe.contient(OgAnalyseurLogique));
  ASSERT_EQ(choixPagesParDefaut().demandes.size(), 1u);
  EXPECT_EQ(choixPagesParDefaut().demandes[0].legende, "Choix des pages affichées sur le graphe");
  EXPECT_EQ(hote->couleurs, std::vector<TgrapheVex*>{nullptr});
  EXPECT_EQ(hote->proprietes, std::vector<TcodeGrandeur>{cFrequence});
  EXPECT_TRUE(F().superposePage);
  // Two pages superposed give one curve of the shown variable per page.
  EXPECT_EQ(F().courbes.Count(), 2);
  // Saving an image does not create its folder.
  QDir().mkpath("png");
  // the dialog as it shows
  f->OptionsFFTDlg->FormActivate();
  // The dialog is closed by now, so it is refilled by hand and grabbed without being shown.
  f->OptionsFFTDlg->Onglets->setCurrentIndex(2);
  f->OptionsFFTDlg->DecibelCB->setChecked(true);
  f->OptionsFFTDlg->grab().save("png/options_fourier.png");
}
}  // namespace
