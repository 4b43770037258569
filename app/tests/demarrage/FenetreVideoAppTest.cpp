// The video window reached from the main window: a video file opened through the dispatch, into an empty document
// as into an open one, and the "Video" command.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>

#include "FenetresApp.h"
#include "app/demarrage/FenetreVideoApp.h"
#include "app/demarrage/PiecesPrincipal.h"
#include "data/Contexte.h"
#include "video/ui/FormeVideo.h"

namespace {

class FenetreVideoApp : public FenetresApp {
protected:
  void SetUp() override {
    FenetresApp::SetUp();
    dossiers().RepertoireTemp = temp.path().toStdString();
    dossiers().NomFichierIni = temp.filePath("vexmetra.ini").toStdString();
    EnregistreFenetreVideo();
  }
  void TearDown() override {
    OublieFormesMesure();
    FenetresApp::TearDown();
  }
};

TEST_F(FenetreVideoApp, OuvertureParLeMenuFichier) {
  const std::string clip = std::string(VEX_CLIPS_VIDEO) + "h264.mp4";
  Principal();
  // into an empty document, then into an open one: the window shows the video, the file stays among the recent
  // ones, no box
  for (bool documentOuvert : {false, true}) {
    if (documentOuvert) {
      AjoutePage();
      AjouteGrandeurExp("x", Variable);
    }
    EXPECT_TRUE(f->LitFichier(clip, false, false)) << documentOuvert;
    auto* fenetre = dynamic_cast<TffmpegForm*>(FormeMesureCreee(TformeMesure::Video));
    ASSERT_NE(fenetre, nullptr);
    EXPECT_TRUE(fenetre->isVisible());
    EXPECT_TRUE(fenetre->VideoActive());
    EXPECT_EQ(fenetre->nomFichier, clip);
    EXPECT_EQ(ctx().genreAcquisition, 6);
    ASSERT_FALSE(f->MruList.empty());
    EXPECT_EQ(f->MruList[0], clip);
    EXPECT_TRUE(Dialogues().erreurs.empty());
    EXPECT_TRUE(boites.empty());
  }
  // the command is there now that the window is
  f->MajMenuAcquisition();
  EXPECT_TRUE(f->ActionVideo->isVisible());
  // a file that is no video: the window says so and the open fails
  const std::string texte = std::string(VEX_CLIPS_VIDEO) + "texte.mp4";
  EXPECT_FALSE(f->LitFichier(texte, false, false));
  EXPECT_FALSE(Dialogues().erreurs.empty());
}

}  // namespace
