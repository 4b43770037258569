// The light intensity window reached from the main window: the two Image commands, pictures opened through the
// dispatch, the hand-over naming the original picture, and the new-page command of kind 4.
#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>

#include "FenetresApp.h"
#include "acquisition/intensite/OptiqueForm.h"
#include "app/demarrage/FenetreOptiqueApp.h"
#include "app/demarrage/PiecesPrincipal.h"
#include "data/Contexte.h"
#include "data/Page.h"
#include "documents/ui/FormDDE.h"
#include "platform/v4l2/FauxCamera.h"

namespace {

// Checks that the light intensity window opens from the image commands and from a picture file,
// and that its data becomes pages. The fixture puts a fake camera source in place before
// registering the window, so the tests do not depend on the machine's cameras. Opening a picture
// only fills the window; VexmetraBtnClick creates the page, and PageAddClick brings the same
// window back for the next one.
class FenetreOptiqueApp : public FenetresApp {
protected:
  void SetUp() override {
    FenetresApp::SetUp();
    dossiers().NomFichierIni = temp.filePath("vexmetra.ini").toStdString();
    v4l2::DefinitSourceCameras(&cameras);
    EnregistreFenetreOptique();
  }
  // The measurement windows go first, then the camera source is detached while the member it
  // points to still exists.
  void TearDown() override {
    OublieFormesMesure();
    v4l2::DefinitSourceCameras(nullptr);
    FenetresApp::TearDown();
  }
  static TOptiqueForm* Fenetre() { return dynamic_cast<TOptiqueForm*>(FormeMesureCreee(TformeMesure::Optique)); }
  static std::string Image(const char* nom) { return std::string(VEX_SOURCE_DIR "/acquisition/tests/intensite/images/") + nom; }
  v4l2::TsourceFactice cameras;
};

TEST_F(FenetreOptiqueApp, ImageCommandsOpenTheWindowInEachMode) {
  Principal();
  f->ImageItemClick(1);
  TOptiqueForm* w = Fenetre();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->mesure, optique::TMesure::mAngle);
  EXPECT_EQ(ctx().genreAcquisition, 4);
  // Closed first, so that the visibility checked next can only come from the second command. The
  // same object is shown again, now in the other mode.
  w->close();
  f->ImageItemClick(0);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->mesure, optique::TMesure::mIntensite);
  EXPECT_TRUE(Dialogues().erreurs.empty());
}

TEST_F(FenetreOptiqueApp, PictureOpenedThenHandedOverAndNewPage) {
  TFormDDE dde;
  if (!FormDDE()) SetFormDDE(&dde);
  Principal();
  EXPECT_TRUE(f->LitFichier(Image("franges.png"), false, false));
  TOptiqueForm* w = Fenetre();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->NomFichier, Image("franges.png"));
  // A picture is not a document: reading it adds no page and leaves the document without a file
  // name.
  EXPECT_EQ(ctx().NbrePages, 0);
  EXPECT_TRUE(ctx().NomFichierData.empty());
  w->VexmetraBtnClick();
  ASSERT_EQ(ctx().NbrePages, 1);
  EXPECT_EQ(ctx().genreAcquisition, 4);
  // The page keeps the bare file name, although the picture was opened by its full path.
  EXPECT_EQ(ctx().page(1).NomFichierBitMapStocke(), "franges.png");
  EXPECT_FALSE(w->isVisible());
  f->PageAddClick();
  EXPECT_TRUE(w->isVisible());
  w->VexmetraBtnClick();
  EXPECT_EQ(ctx().NbrePages, 2);
  // an unreadable picture: the window's message, nothing read
  EXPECT_FALSE(f->LitFichier(Image("geante.png"), false, false));
  const auto& e = Dialogues().erreurs;
  // The message is searched for in the whole list, so other messages may stand beside it.
  EXPECT_NE(std::find(e.begin(), e.end(), "Format d'image non reconnu : " + Image("geante.png")), e.end());
  if (FormDDE() == &dde) SetFormDDE(nullptr);
}

}  // namespace
