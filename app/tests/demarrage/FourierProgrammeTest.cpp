// The Fourier window in the program: made by the creator the program registers, opened by the "Fourier" button,
// fed through the relay, its host reaching the program's dialogs, the variables graph and the window layout.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <cmath>
#include <numbers>

#include "FenetresApp.h"
#include "analysis/fourier/GrapheFFT.h"
#include "analysis/fourier/HoteFourier.h"
#include "app/demarrage/PiecesPrincipal.h"
#include "app/demarrage/Programme.h"
#include "app/options/ui/OptionCouleurDlg.h"
#include "app/valeurs/ModifDlg.h"
#include "data/Liaison.h"
#include "data/Page.h"
#include "graphvar/ui/fenetre/GrapheVariab.h"
#include "model/GrapheVex.h"
#include "ui/PaintBoxGraphe.h"

namespace {

class FourierDuProgramme : public FenetresApp {
protected:
  void TearDown() override {
    EnregistreCreateurFenetre(TfenetreEnfant::GrapheVariab, nullptr);
    EnregistreCreateurFenetre(TfenetreEnfant::GrapheFFT, nullptr);
    DefinitGrapheVariabPrincipal(nullptr);
    FenetresApp::TearDown();
  }
  // t (s) and y (V): 100 Hz of amplitude 1, 8192 rows at 8192 Hz.
  static void Document() {
    const TcodeGrandeur t = AjouteGrandeurExp("t", Variable), y = AjouteGrandeurExp("y", Variable);
    grandeur(t)->SetNomUnite("s");
    grandeur(y)->SetNomUnite("V");
    MajListesGrandeurs();
    ASSERT_TRUE(NouvellePage());
    Tpage& p = *ctx().pageCouranteP();
    ASSERT_TRUE(p.SetNmes(8192));
    for (int r = 0; r < 8192; ++r) {
      (*p.ValeurVar[t])[r] = r / 8192.0;
      (*p.ValeurVar[y])[r] = std::sin(2 * std::numbers::pi * 100 * r / 8192.0);
    }
    AffecteConstParam(p);
    AffecteVariableP(p, false);
  }
  static void Peint(TFGrapheFFT& fft) {
    for (int k = 0; k < 3; ++k) {
      QApplication::processEvents();
      fft.PaintBoxFrequence->repaint();
    }
  }
};

TEST_F(FourierDuProgramme, LeBoutonOuvreLaFenetreDuProgramme) {
  EnregistreFenetresProgramme();
  Document();
  TFVexmetraMain& m = Principal();
  m.GrandeursOpen();
  m.UpdateMenuItems();
  EXPECT_TRUE(m.BoutonFourier->isVisible());
  EXPECT_TRUE(m.BoutonFourier->isEnabled());
  m.BoutonFourier->trigger();
  auto* fft = dynamic_cast<TFGrapheFFT*>(m.Fenetre(TfenetreEnfant::GrapheFFT));
  ASSERT_NE(fft, nullptr);
  EXPECT_EQ(m.ZoneClient()->activeSubWindow()->widget(), fft);
  EXPECT_TRUE(fft->Hote().FenetreActive());
  // opened on a document already read, it shows its spectrum at once
  Peint(*fft);
  TgrapheVex& F = *fft->GrapheFrequence;
  ASSERT_EQ(F.courbes.Count(), 1);
  EXPECT_NEAR((*F.courbes[0]->valY)[100], 1, 1e-3);
  EXPECT_TRUE(F.grapheOK);
  Rendu(m, "programme-fourier");
  // the relay brings it the document's changes
  const int reconstructions = fft->reconstructions;
  (*ctx().page(1).ValeurVar[1])[0] = 0.5;
  m.DiffuseMaj(majValeur);
  Peint(*fft);
  EXPECT_EQ(fft->reconstructions, reconstructions + 1);
  // the button again shows the same window
  m.BoutonFourier->trigger();
  EXPECT_EQ(m.Fenetre(TfenetreEnfant::GrapheFFT), fft);
  // a page change heard by the variables graph's animation reaches it alone, as code 4
  m.GrapheBtnClick(true);
  auto* graphe = dynamic_cast<TFgrapheVariab*>(m.Fenetre(TfenetreEnfant::GrapheVariab));
  ASSERT_NE(graphe, nullptr);
  F.modif = {};
  graphe->Hote().MajFourier();
  EXPECT_TRUE(F.modif.contient(gmValeurs));
  EXPECT_FALSE(fft->Hote().FenetreActive());
}

TEST_F(FourierDuProgramme, LHoteOuvreLesDialoguesDuProgramme) {
  EnregistreFenetresProgramme();
  Document();
  TFVexmetraMain& m = Principal();
  m.FourierBtnClick();
  auto* fft = dynamic_cast<TFGrapheFFT*>(m.Fenetre(TfenetreEnfant::GrapheFFT));
  ASSERT_NE(fft, nullptr);
  int proprietes = 0, couleurs = 0;
  DefinitPuitsDialogues([&](QDialog& d) {
    if (auto* p = dynamic_cast<TModifDlg*>(&d)) {
      ++proprietes;
      EXPECT_EQ(p->index, cFrequence);
    }
    if (dynamic_cast<TOptionCouleurDlg*>(&d)) ++couleurs;
    QTimer::singleShot(0, &d, [&d] { d.reject(); });
  });
  EXPECT_FALSE(fft->Hote().ProprietesGrandeur(cFrequence));
  EXPECT_EQ(proprietes, 1);
  fft->Hote().OptionsCouleurs(nullptr);
  EXPECT_EQ(couleurs, 1);
  // no variables graph yet: no first curve
  EXPECT_EQ(fft->Hote().GrandeurPremiereCourbe(), nullptr);
}

// The end of a load shows the minimized window again, except when the user places the windows himself.
TEST_F(FourierDuProgramme, FinDeChargementEtDisposition) {
  EnregistreFenetresProgramme();
  Document();
  TFVexmetraMain& m = Principal();
  m.GrandeursOpen();
  m.FourierBtnClick();
  auto* fft = dynamic_cast<TFGrapheFFT*>(m.Fenetre(TfenetreEnfant::GrapheFFT));
  ASSERT_NE(fft, nullptr);
  QMdiSubWindow* cadre = m.Cadre(fft);
  ASSERT_NE(cadre, nullptr);
  for (int disposition : {0, 1, 4}) {
    m.SetDisposition(disposition);
    cadre->showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(cadre->isMinimized());
    m.EnvoieA(TfenetreEnfant::GrapheFFT, majRaz);
    m.DiffuseMaj(majValeur);
    QApplication::processEvents();
    EXPECT_EQ(cadre->isMinimized(), disposition == 4) << disposition;
    EXPECT_EQ(cadre->isMaximized(), disposition == 0) << disposition;
  }
}

}  // namespace
