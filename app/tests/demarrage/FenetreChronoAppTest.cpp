// The chronophotograph window reached from the main window: the Image command, the hand-over as a new document
// then as pages added, and the new-page command of kind 8.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include "FenetresApp.h"
#include "acquisition/chrono/ChronoForm.h"
#include "app/demarrage/FenetreChronoApp.h"
#include "app/demarrage/FenetreVideoApp.h"
#include "app/demarrage/PiecesPrincipal.h"
#include "app/demarrage/Programme.h"
#include "app/principal/HoteEchange.h"
#include "data/Contexte.h"
#include "data/Page.h"
#include "documents/ui/FormDDE.h"
#include "graphvar/ui/fenetre/GrapheVariab.h"
#include "loupe/Loupe.h"
#include "ui/PaintBoxGraphe.h"
#include "video/ui/FormeVideo.h"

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
  // the pointer moved over w: sent to it, since other windows of the program lie at the same screen place
  static void Survole(QWidget* w, QPoint p) {
    QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  static TChronoForm* Fenetre() {
    return dynamic_cast<TChronoForm*>(FormeMesureCreee(TformeMesure::Chronophotographie));
  }
  // The Image command, the test picture, the scale dialog closed, recording started; nullptr when any fails.
  TChronoForm* CommandeEtMesure() {
    f->NumerisationItemClick();
    TChronoForm* w = Fenetre();
    if (!w || !w->OuvreFichier(VEX_SOURCE_DIR "/acquisition/tests/chrono/chrono.png", true)) return nullptr;
    w->ApresEchelle(false);
    w->MesureBtn->click();
    return w;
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

// With the program's own exchange form, the option lines of the hand-over reach graph 1 of the variables graph:
// Y against X with equal scales when the points spread both ways, X against t when they spread only horizontally,
// Y against t when only vertically.
TEST_F(FenetreChronoApp, OptionLinesReachGraphOne) {
  EnregistreFenetresProgramme();
  Principal();
  std::unique_ptr<QObject> forme(CreeFormeEchange(*f));
  struct Cas {
    int dx, dy;  // picture pixels between two clicks
    const char *nomX, *nomY;
    bool ortho;
  };
  for (const Cas& k : {Cas{60, 40, "X", "Y", true}, Cas{60, 0, "t", "X", false}, Cas{0, 50, "t", "Y", false}}) {
    SCOPED_TRACE(std::string(k.nomX) + "/" + k.nomY);
    ctx().ModifFichier = false;
    TChronoForm* w = CommandeEtMesure();
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < 4; ++i)
      w->ImageMouseUp(QPoint(static_cast<int>((50 + k.dx * i) * w->pasZoom), static_cast<int>((60 + k.dy * i) * w->pasZoom)),
                      Qt::LeftButton);
    w->VexmetraBtnClick();
    ASSERT_EQ(ctx().NbrePages, 1);
    auto* graphe = dynamic_cast<TFgrapheVariab*>(f->Fenetre(TfenetreEnfant::GrapheVariab));
    ASSERT_NE(graphe, nullptr);
    // drawn once the window's resizing has ended, without its 200 ms
    if (graphe->Sizing) graphe->TimerSizing->start(0);
    while (graphe->Sizing) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    graphe->PaintBox[1]->repaint();
    const TgrapheVex& g = *graphe->Graphes[1];
    EXPECT_TRUE(g.grapheOK);
    EXPECT_EQ(g.courbes.Count(), 1);
    EXPECT_EQ(g.coordonnee[1].nomX, k.nomX);
    EXPECT_EQ(g.coordonnee[1].nomY, k.nomY);
    EXPECT_EQ(g.NbreOrdonnee, 1);
    EXPECT_EQ(g.OptionGraphe.contient(OgOrthonorme), k.ortho);
    Rendu(*graphe, QString("chrono_graphe_%1_%2").arg(k.nomX, k.nomY));
    EXPECT_TRUE(Dialogues().erreurs.empty());
  }
}

// Closing the chronophotograph while its magnifier shows leaves none behind; the video window, the next user, makes
// a new one whose events are its own.
TEST_F(FenetreChronoApp, MagnifierFreedOnCloseThenMadeAgainByTheVideoWindow) {
  dossiers().RepertoireTemp = temp.path().toStdString();
  EnregistreFenetreVideo();
  Principal();
  TChronoForm* w = CommandeEtMesure();
  ASSERT_NE(w, nullptr);
  w->LoupeBtn->setChecked(true);
  Survole(w->Image, QPoint(60, 60));
  ASSERT_NE(TLoupeForm::LoupeForm(), nullptr);
  ASSERT_TRUE(TLoupeForm::LoupeForm()->isVisible());
  w->close();
  EXPECT_EQ(TLoupeForm::LoupeForm(), nullptr);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (QWidget* t : QApplication::topLevelWidgets()) EXPECT_NE(t->objectName(), "LoupeForm");

  ASSERT_TRUE(f->LitFichier(std::string(VEX_CLIPS_VIDEO) + "h264.mp4", false, false));
  auto* video = dynamic_cast<TffmpegForm*>(FormeMesureCreee(TformeMesure::Video));
  ASSERT_NE(video, nullptr);
  // the frames cached first
  QDeadlineTimer fin(60000);
  while (!fin.hasExpired() && (video->BorneSelect == bsPlay || video->TimerPlayVideo->isActive() ||
                               !video->LabelAttente->text().isEmpty()))
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(video->MesureBtn->isEnabled());
  video->MesureBtn->click();
  video->zoomUD->setValue(2);
  Survole(video->ImgPreview, QPoint(100, 100));
  TLoupeForm* l = TLoupeForm::LoupeForm();
  ASSERT_NE(l, nullptr);
  EXPECT_TRUE(l->isVisible());
  // a release on it records the video's point, nothing in the closed chronophotograph
  QTest::mouseRelease(l, Qt::LeftButton, {}, QPoint(20, 80));
  EXPECT_EQ(video->Nmes, 1);
  EXPECT_EQ(w->mesures.NbrePoints(0), 0);
  EXPECT_TRUE(Dialogues().erreurs.empty());
}

}  // namespace
