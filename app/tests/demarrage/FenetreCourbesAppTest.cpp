// The curve digitiser reached from the main window: the Image command, the hand-over as a new document then as pages
// added, and the new-page command of kind 9.
#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>

#include "FenetresApp.h"
#include "acquisition/numerise/CourbesForm.h"
#include "app/demarrage/FenetreCourbesApp.h"
#include "app/demarrage/PiecesPrincipal.h"
#include "data/Contexte.h"
#include "data/Page.h"
#include "documents/ui/FormDDE.h"

namespace {

// Drives the curve digitiser from the main window's command to the finished document. The fixture
// registers the window creator and keeps the settings file in the test's temporary folder. The
// test then clicks points on a picture, hands them over, and repeats through the new-page command,
// with the same window object hidden and shown again in between.
class FenetreCourbesApp : public FenetresApp {
protected:
  void SetUp() override {
    FenetresApp::SetUp();
    dossiers().NomFichierIni = temp.filePath("vexmetra.ini").toStdString();
    EnregistreFenetreCourbes();
  }
  void TearDown() override {
    OublieFormesMesure();
    FenetresApp::TearDown();
  }
  static TCourbesForm* Fenetre() { return dynamic_cast<TCourbesForm*>(FormeMesureCreee(TformeMesure::Courbes)); }
};

TEST_F(FenetreCourbesApp, CommandHandOverAndNewPage) {
  TFormDDE dde;
  // The local exchange form is installed only when none is registered, and is withdrawn at the end
  // because it dies with this test.
  if (!FormDDE()) SetFormDDE(&dde);
  Principal();
  f->CourbesItemClick();
  TCourbesForm* w = Fenetre();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(ctx().genreAcquisition, 9);
  ASSERT_TRUE(w->OuvreFichier(VEX_SOURCE_DIR "/acquisition/tests/numerise/lineaire.png", true));
  auto releve = [w] {
    w->MesureBtn->click();
    // Ecran turns picture coordinates into the position a click needs. The five clicks fall at x =
    // 150, 210, 270, 330 and 390, which gives the five rows expected below.
    for (int i = 0; i < 5; ++i) w->ImageMouseUp(w->Ecran({150 + 60 * i, 200}), Qt::LeftButton);
    w->VexmetraBtnClick();
  };
  releve();
  ASSERT_EQ(ctx().NbrePages, 1);
  EXPECT_EQ(ctx().page(1).nmes(), 5);
  EXPECT_EQ(ctx().genreAcquisition, 9);
  EXPECT_EQ(ctx().page(1).NomFichierBitMapStocke(), "lineaire.png");
  EXPECT_TRUE(f->BoutonAcquisition->isVisible());
  EXPECT_FALSE(w->isVisible());
  f->PageAddClick();
  EXPECT_TRUE(w->isVisible());
  w->RazBtnClick();
  releve();
  EXPECT_EQ(ctx().NbrePages, 2);
  EXPECT_TRUE(Dialogues().erreurs.empty());
  if (FormDDE() == &dde) SetFormDDE(nullptr);
}

}  // namespace
