// The sound window reached from the main window: "Son" of Fichier > Nouveau, sound files opened through the
// dispatch and merged, the new-page command of kind 7, and the hand-over's graph settings.
#include <gtest/gtest.h>

#include <QApplication>

#include "FenetresApp.h"
#include "acquisition/wave/WaveForm.h"
#include "app/demarrage/FenetreSonApp.h"
#include "app/demarrage/PiecesPrincipal.h"
#include "data/Contexte.h"
#include "data/Page.h"
#include "model/GrapheVex.h"

namespace {

// Follows sound files from the main window into the document along two paths. A short sound
// becomes a page at once and its window stays hidden, while a longer or merged one waits in the
// visible window until VexmetraBtnClick hands it over. The graph settings sent with the data are
// read from the main variables graph, a global that the fixture resets before and after each test.
class FenetreSonApp : public FenetresApp {
protected:
  void SetUp() override {
    FenetresApp::SetUp();
    dossiers().RepertoireTemp = temp.path().toStdString() + "/";
    dossiers().NomFichierIni = temp.filePath("vexmetra.ini").toStdString();
    DefinitGrapheVariabPrincipal(nullptr);
    EnregistreFenetreSon();
  }
  void TearDown() override {
    OublieFormesMesure();
    DefinitGrapheVariabPrincipal(nullptr);
    FenetresApp::TearDown();
  }
  static TWaveForm* Fenetre() { return dynamic_cast<TWaveForm*>(FormeMesureCreee(TformeMesure::Son)); }
  static std::string Son(const char* nom) { return std::string(VEX_SONS) + nom; }
  // Callers count ordinates from 1, and k indexes the array directly with no shift.
  static const TCoordonnee& Ordonnee(int k) {
    return grapheVariabPrincipal().Graphe1().coordonnee[static_cast<size_t>(k)];
  }
};

TEST_F(FenetreSonApp, ShortSoundsOpenAsADocument) {
  struct Cas {
    const char* fichier;
    const char* y1;
    bool stereo;
  } cas[] = {{"court.wav", "s", false}, {"stereocourt.wav", "sG", true}};
  Principal();
  // Both files go through the same main window. The page count is still 1 after the second, so the
  // stereo sound replaces the mono document instead of adding to it.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.fichier);
    EXPECT_TRUE(f->LitFichier(Son(c.fichier), false, false));
    EXPECT_TRUE(Dialogues().erreurs.empty());
    EXPECT_TRUE(boites.empty());
    ASSERT_EQ(ctx().NbrePages, 1);
    EXPECT_EQ(ctx().page(1).nmes(), 44099);
    EXPECT_EQ(ctx().genreAcquisition, 7);
    // the document is not the sound file
    EXPECT_TRUE(ctx().NomFichierData.empty());
    EXPECT_EQ(Ordonnee(1).nomX, "t");
    EXPECT_EQ(Ordonnee(1).nomY, c.y1);
    EXPECT_TRUE(Ordonnee(1).Trace.contient(trLigne));
    EXPECT_FALSE(Ordonnee(1).Trace.contient(trPoint));
    // A stereo sound fills two ordinates of the same graph, sG in the first and sD in the second.
    if (c.stereo) {
      EXPECT_EQ(Ordonnee(2).nomY, "sD");
      EXPECT_EQ(grapheVariabPrincipal().Graphe1().NbreOrdonnee, 2);
    }
    EXPECT_TRUE(grapheVariabPrincipalParDefaut().configCharge);
    ASSERT_NE(Fenetre(), nullptr);
    // The window was created to read the file, but it is not shown because the data has already
    // gone to the document.
    EXPECT_FALSE(Fenetre()->isVisible());
  }
}

TEST_F(FenetreSonApp, LongerSoundWaitsInTheWindowThenTraiter) {
  Principal();
  EXPECT_TRUE(f->LitFichier(Son("la440.mp3"), false, false));
  EXPECT_TRUE(boites.empty());
  TWaveForm* w = Fenetre();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  // The window holds the sound and the document is still empty, yet the source kind is already 7.
  EXPECT_EQ(ctx().NbrePages, 0);
  EXPECT_TRUE(ctx().NomFichierData.empty());
  EXPECT_EQ(ctx().genreAcquisition, 7);
  w->VexmetraBtnClick();
  ASSERT_EQ(ctx().NbrePages, 1);
  EXPECT_TRUE(ctx().ModifFichier);
  EXPECT_FALSE(w->isVisible());
  // merged into the open document: a second page
  f->AjouteFichier(Son("mono16.wav"));
  EXPECT_TRUE(w->isVisible());
  // Merging only loads the file into the window. The count stays at 1 until the next hand-over
  // makes it 2.
  EXPECT_EQ(ctx().NbrePages, 1);
  w->VexmetraBtnClick();
  EXPECT_EQ(ctx().NbrePages, 2);
  EXPECT_EQ(ctx().page(2).nmes(), 44100);
  EXPECT_TRUE(Dialogues().erreurs.empty());
}

TEST_F(FenetreSonApp, SonCommandAndNewPageOfKindSeven) {
  Principal();
  // A page and a variable give the command an open document to clear. It is marked unmodified
  // beforehand, and the page count of 0 below shows that it was emptied.
  AjoutePage();
  AjouteGrandeurExp("x", Variable);
  ctx().ModifFichier = false;
  f->SonItemClick();
  TWaveForm* w = Fenetre();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(w->NomFichier.empty());
  EXPECT_EQ(ctx().NbrePages, 0);
  EXPECT_EQ(ctx().genreAcquisition, 7);
  w->close();
  EXPECT_FALSE(w->isVisible());
  // No page exists at this point, so the source kind left by the command, 7, is what leads the
  // new-page command back to the sound window.
  f->PageAddClick();
  EXPECT_TRUE(w->isVisible());
  // an unreadable file: the window's message, the window emptied
  EXPECT_FALSE(f->LitFichier(Son("texte.mp3"), false, false));
  EXPECT_FALSE(Dialogues().erreurs.empty());
  EXPECT_EQ(Dialogues().erreurs.front(), "Décodage impossible : texte.mp3");
  // The failed read leaves no file name in the window.
  EXPECT_TRUE(w->NomFichier.empty());
}

}  // namespace
