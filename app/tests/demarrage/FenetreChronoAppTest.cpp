// The chronophotograph window reached from the main window: the Image command, the hand-over as a new document
// then as pages added, and the new-page command of kind 8.
#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>

#include "FenetresApp.h"
#include "acquisition/chrono/ChronoForm.h"
#include "app/demarrage/FenetreChronoApp.h"
#include "app/demarrage/PiecesPrincipal.h"
#include "data/Contexte.h"
#include "data/Page.h"
#include "documents/ui/FormDDE.h"

namespace {

class FenetreChronoApp : public FenetresApp {
protected:
  void SetUp() override {
    FenetresApp::SetUp();
    dossiers().NomFichierIni = temp.filePath("vexmetra.ini").toStdString();
    EnregistreFenetreChrono();
  }
  void TearDown() override {
    OublieFormesMesure();
    FenetresApp::TearDown();
  }
  static TChronoForm* Fenetre() {
    return dynamic_cast<TChronoForm*>(FormeMesureCreee(TformeMesure::Chronophotographie));
  }
};

TEST_F(FenetreChronoApp, CommandHandOverAndNewPage) {
  TFormDDE dde;
  if (!FormDDE()) SetFormDDE(&dde);
  Principal();
  f->NumerisationItemClick();
  TChronoForm* w = Fenetre();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(ctx().genreAcquisition, 8);
  ASSERT_TRUE(w->OuvreFichier(VEX_SOURCE_DIR "/acquisition/tests/chrono/chrono.png", true));
  w->ApresEchelle(false);  // the scale dialog closed
  auto releve = [w] {
    w->MesureBtn->click();
    for (int i = 0; i < 4; ++i) w->ImageMouseUp(QPoint(static_cast<int>(50 + 60 * i * w->pasZoom), 100), Qt::LeftButton);
    w->VexmetraBtnClick();
  };
  releve();
  ASSERT_EQ(ctx().NbrePages, 1);
  EXPECT_EQ(ctx().page(1).nmes(), 4);
  EXPECT_EQ(ctx().genreAcquisition, 8);
  EXPECT_EQ(ctx().page(1).NomFichierBitMapStocke(), "chrono.png");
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
