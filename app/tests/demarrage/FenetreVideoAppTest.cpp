// The video window reached from the main window: a video file opened through the dispatch, into an empty document
// as into an open one, and the "Video" command; the measurement handed to the document.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QSpinBox>
#include <fstream>
#include <iterator>

#include "FenetresApp.h"
#include "ReglagesApp.h"
#include "app/demarrage/InstanceUnique.h"
#include "app/demarrage/ReglagesPrincipal.h"
#include "fileio/Ini.h"
#include "app/demarrage/FenetreVideoApp.h"
#include "app/demarrage/PiecesPrincipal.h"
#include "app/demarrage/Programme.h"
#include "app/options/OptionsProgramme.h"
#include "app/principal/HoteEchange.h"
#include "documents/ui/DialoguesEchange.h"
#include "data/Contexte.h"
#include "platform/v4l2/FauxCamera.h"
#include "video/capture/FormeCapture.h"
#include "video/capture/MessagesCapture.h"
#include "video/mesure/CorrectionRS.h"
#include "video/ports/HoteVideo.h"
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
}

// The video window's "Webcam" button (through the video host): one capture window, made on first use, shown again afterwards.
TEST_F(FenetreVideoApp, LeBoutonWebcamOuvreLaFenetreDeCapture) {
  v4l2::TsourceFactice aucune;
  v4l2::DefinitSourceCameras(&aucune);
  Principal();
  for (int fois = 0; fois < 2; ++fois) {
    hoteVideo().OuvreCapture();
    std::vector<TcapturePsForm*> captures;
    for (QWidget* w : f->findChildren<QWidget*>())
      if (auto* c = dynamic_cast<TcapturePsForm*>(w)) captures.push_back(c);
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_TRUE(captures[0]->isVisible());
    EXPECT_TRUE(captures[0]->isWindow());
    if (fois == 0) captures[0]->close();
  }
  // no camera: said once, at creation
  EXPECT_EQ(Dialogues().erreurs, std::vector<std::string>{MsgAucuneWebcam});
  v4l2::DefinitSourceCameras(nullptr);
}

// A file that is no video, into an empty document and into an open one: the open fails with the window's one message.
TEST_F(FenetreVideoApp, UneVideoIllisibleDonneUnSeulMessage) {
  const std::string texte = std::string(VEX_CLIPS_VIDEO) + "texte.mp4";
  EnregistreFormatsDocuments();
  Principal();
  for (bool documentOuvert : {false, true}) {
    SCOPED_TRACE(documentOuvert);
    if (documentOuvert) {
      AjoutePage();
      AjouteGrandeurExp("x", Variable);
    }
    Dialogues().erreurs.clear();
    EXPECT_FALSE(f->LitFichier(texte, false, false));
    EXPECT_EQ(Dialogues().erreurs, std::vector<std::string>{"Impossible de lire le fichier vidéo : texte.mp4"});
    EXPECT_TRUE(boites.empty());
    EXPECT_EQ(ctx().NbrePages, documentOuvert ? 1 : 0);
  }
}

// The measurement handed to the document through the real exchange: a new document, then new pages; a table the
// document does not take leaves the source kind alone (not made a video document). The user's clipboard is not touched.
TEST_F(FenetreVideoApp, LaMesureDevientUnDocumentPuisDesPages) {
  TEnvironnementMemoire env;
  env.valeurs["XDG_RUNTIME_DIR"] = temp.path().toStdString();
  env.valeurs["HOME"] = temp.path().toStdString();
  services().environnement = &env;
  EnregistreFormatsDocuments();
  EnregistreFenetresProgramme();
  Principal();
  std::unique_ptr<QObject> echange(CreeFormeEchange(*f));
  QGuiApplication::clipboard()->setText("le texte de l'utilisateur");
  ResetCorrectionRS();
  TCorrectionRS& c = correctionRS();
  const TpointRS points[4] = {{100, 200}, {150, 180}, {200, 170}, {250, 170}};
  for (int i = 0; i < 4; ++i) {
    c.Temps[i] = 3 + i * 0.04;
    c.XY[1][i] = points[i];
  }
  c.OrigineFixe = {100, 200};
  c.SetEchelle(0.001);
  c.SetWithOrigine(false);
  c.SetRSvalue(0);
  ASSERT_TRUE(c.SetNbre(4));
  ASSERT_TRUE(c.SetNPoints(1));
  c.SetHauteur(480);
  c.SetLargeur(640);
  c.SetAngleX(0);
  c.SetSigneY(-1);
  c.SetIncertXY(2);
  c.SetNomFichierVideo("film.avi");

  // an open document of other quantities: the user asks for a new document, then keeps the open one at the
  // question about it; the document stays as it was, and so does its source kind
  AjoutePage();
  AjouteGrandeurExp("z", Variable);
  ctx().ModifFichier = true;
  int ajoutsPage = 0;
  DefinitPuitsDialogues([&](QDialog& d) {
    if (auto* a = dynamic_cast<TAddPageExpDlg*>(&d)) {
      ++ajoutsPage;
      QTimer::singleShot(0, a, [a] { a->AddBtn->click(); });
    } else if (auto* b = qobject_cast<QMessageBox*>(&d)) {
      Repond(b);
    }
  });
  reponses = {QMessageBox::Cancel};
  EXPECT_FALSE(c.SauveData());
  EXPECT_EQ(ajoutsPage, 1);
  EXPECT_EQ(boites.size(), 1u);
  EXPECT_EQ(ctx().genreAcquisition, 0);
  EXPECT_EQ(ctx().NbrePages, 1);
  EXPECT_GE(IndexNom("z"), 0);
  ctx().ModifFichier = false;
  f->FermeDocument();
  ASSERT_EQ(ctx().pageCourante, 0);

  ASSERT_TRUE(c.SetNbre(4));
  optionsProgramme().SaveCfgAcq = true;
  f->ModifConfigAcq = false;
  EXPECT_TRUE(c.SauveData());
  ASSERT_EQ(ctx().NbrePages, 1);
  EXPECT_EQ(ctx().genreAcquisition, 6);
  EXPECT_TRUE(f->ModifConfigAcq);
  EXPECT_TRUE(f->BoutonAcquisition->isVisible());
  EXPECT_NE(f->FValeurs, nullptr);
  EXPECT_NE(f->Fenetre(TfenetreEnfant::GrapheVariab), nullptr);
  const struct {
    const char *nom, *unite;
    double ligne2;
  } colonnes[] = {{"t", "s", 0.04}, {"x", "m", 0.05}, {"y", "m", 0.02}};
  for (const auto& col : colonnes) {
    SCOPED_TRACE(col.nom);
    const int k = IndexNom(col.nom);
    ASSERT_GE(k, 0);
    EXPECT_EQ(ctx().grandeurs[k]->nomUnite(), col.unite);
    EXPECT_NEAR((*ctx().page(1).ValeurVar[k])[1], col.ligne2, 1e-12);
  }
  EXPECT_EQ(ctx().page(1).nmes(), 4);
  EXPECT_TRUE(Dialogues().erreurs.empty());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "le texte de l'utilisateur");
  // saved, the document names its source
  const std::string nom = temp.filePath("mesure.kv3").toStdString();
  ASSERT_TRUE(EcritAvecEcrivain(TgenreEcrivain::Kv3, nom));
  std::ifstream lu(nom, std::ios::binary);
  const std::string kv3((std::istreambuf_iterator<char>(lu)), std::istreambuf_iterator<char>());
  EXPECT_NE(kv3.find("VIDEO"), std::string::npos);

  // with a page: new pages, and the Pages command brings the window back
  c.Temps[1] = 3.05;
  EXPECT_TRUE(c.SauveData());
  EXPECT_EQ(ctx().NbrePages, 2);
  EXPECT_EQ(ctx().genreAcquisition, 6);
  EXPECT_TRUE(Dialogues().erreurs.empty());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "le texte de l'utilisateur");
  ASSERT_TRUE(hoteVideo().OuvreVideo(std::string(VEX_CLIPS_VIDEO) + "h264.mp4"));
  EXPECT_EQ(ctx().NbrePages, 2);
  QWidget* fenetre = FormeMesureCreee(TformeMesure::Video);
  ASSERT_NE(fenetre, nullptr);
  fenetre->hide();
  f->PageAddClick();
  EXPECT_TRUE(fenetre->isVisible());
  services().environnement = nullptr;
}

// The video window's section of the user settings file outlives the main program's own writing at its close.
class FenetreVideoReglages : public ReglagesApp {
protected:
  void SetUp() override {
    ReglagesApp::SetUp();
    PremiereInstance = true;
    EnregistreFormatsDocuments();
    InstalleReglages();
    EnregistreFenetreVideo();
  }
  void TearDown() override {
    OublieFormesMesure();
    autoSauvegarde().Termine();
    ReglagesApp::TearDown();
  }
};

TEST_F(FenetreVideoReglages, LaSectionAVIResteApresLaFermetureDuProgramme) {
  EcritUtilisateur("[Fichier]\nMRU0=/home/eleve/a.kv3\n[Couleurs]\nAutre=7\n");
  const std::string clip = std::string(VEX_CLIPS_VIDEO) + "h264.mp4";
  TFVexmetraMain& m = Principal();
  ASSERT_TRUE(m.LitFichier(clip, false, false));
  auto* v = dynamic_cast<TffmpegForm*>(FormeMesureCreee(TformeMesure::Video));
  ASSERT_NE(v, nullptr);
  v->IncertitudeSE->setValue(4);
  v->close();
  EXPECT_EQ(TFichierIni(dossiers().NomFichierIni).LitEntier("AVI", "PixelIncert", -1), 4);
  m.close();
  const TFichierIni u(dossiers().NomFichierIni);
  EXPECT_EQ(u.LitEntier("AVI", "PixelIncert", -1), 4);
  EXPECT_EQ(u.LitTexte("Fichier", "MRU0"), clip);
  EXPECT_EQ(u.LitEntier("Couleurs", "Autre", -1), 7);
  m.hide();
}

}  // namespace
