// The video window opened offscreen on the clips of video/av/tests/data/fabrique.sh: the frame cache in the
// window's own folder, the frames shown read by their block code, stepping, playing, rotation, geometry, settings
// and bad input.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "OutilsVideo.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "fileio/Ini.h"
#include "text/Dossiers.h"
#include "video/ports/HoteVideo.h"
#include "video/ui/FormeVideo.h"
#include "video/ui/MessagesVideo.h"

namespace fs = std::filesystem;

namespace {

TImageAV VersImageAV(const QImage& source) {
  QImage im = source.convertToFormat(QImage::Format_BGR888);
  TImageAV r;
  r.Redimensionne(im.width(), im.height(), 24);
  for (int y = 0; y < im.height(); ++y)
    std::copy(im.constScanLine(y), im.constScanLine(y) + r.Stride(), r.Ligne(y));
  return r;
}

// the code of the picture on display, brought back to the video's size and orientation
int CodeAffiche(const TffmpegForm& f, int largeur, int hauteur) {
  QImage im = f.ImgPreview->image;
  if (f.rotation != 0) im = im.transformed(QTransform().rotate(-90.0 * f.rotation));
  return CodeImage(VersImageAV(im.scaled(largeur, hauteur)));
}

class video_fenetre : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.isValid());
    ancienTemp_ = dossiers().RepertoireTemp;
    ancienIni_ = dossiers().NomFichierIni;
    ancienSep_ = reglages().SeparateurDecimal;
    dossiers().RepertoireTemp = temp_.path().toStdString();
    dossiers().NomFichierIni = temp_.path().toStdString() + "/vexmetra.ini";
    reglages().SeparateurDecimal = ',';
    dialoguesParDefaut().erreurs.clear();
  }
  void TearDown() override {
    dossiers().RepertoireTemp = ancienTemp_;
    dossiers().NomFichierIni = ancienIni_;
    reglages().SeparateurDecimal = ancienSep_;
  }
  // a window of a fixed size, shown offscreen
  // methode: 0 or 1 checks that item of "Méthode", -1 leaves the one read from the settings
  std::unique_ptr<TffmpegForm> Fenetre(int largeur = 1000, int hauteur = 800, int methode = 0) {
    auto f = std::make_unique<TffmpegForm>();
    f->setFont(QFont("DejaVu Sans", 9));
    f->resize(largeur, hauteur);
    f->show();
    if (methode >= 0) (methode == 1 ? f->Methode2 : f->Methode1)->setChecked(true);
    QApplication::processEvents();
    return f;
  }
  // the events run until the cache pass has ended (or the time runs out)
  static void AttendFinCache(TffmpegForm& f) {
    auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < fin && (f.BorneSelect == bsPlay || f.TimerPlayVideo->isActive() ||
                                                      !f.LabelAttente->text().isEmpty())) {
      QApplication::processEvents(QEventLoop::AllEvents, 20);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    QApplication::processEvents();
  }
  static int FichiersBmp(const std::string& dossier) {
    return static_cast<int>(QDir(QString::fromStdString(dossier)).entryList({"*.bmp"}, QDir::Files).size());
  }
  QTemporaryDir temp_;
  std::string ancienTemp_, ancienIni_;
  char ancienSep_ = ',';
};

class video_fenetre_methodes : public video_fenetre, public ::testing::WithParamInterface<bool> {};

TEST_P(video_fenetre_methodes, CacheEtapesEtLecture) {
  auto f = Fenetre(1000, 800, GetParam() ? 1 : 0);
  ASSERT_TRUE(f->OuvreFichier(Clip("h264.mp4")));
  EXPECT_EQ(f->BorneSelect, bsPlay);
  EXPECT_FALSE(f->MethodeRG->isEnabled());
  AttendFinCache(*f);
  EXPECT_EQ(f->methode, GetParam() ? mProbe : mPreview);
  EXPECT_EQ(f->TrackBar->maximum(), 49);
  EXPECT_EQ(f->TrackBar->SelEnd(), 49);
  EXPECT_EQ(f->LabelFPS->text(), "  25 img/s ");
  EXPECT_EQ(f->BorneSelect, bsNone);
  EXPECT_TRUE(f->SuivantBtn->isEnabled());
  // the cache: one 24-bit BMP per frame in a folder of the window's own, the frames of the command line
  const std::string cache = f->DossierCache();
  ASSERT_FALSE(cache.empty());
  EXPECT_EQ(fs::path(cache).parent_path(), fs::path(temp_.path().toStdString()));
  EXPECT_EQ(FichiersBmp(cache), 50);
  EXPECT_EQ(FichiersBmp(temp_.path().toStdString()), 0);
  EXPECT_EQ(f->NomImage(7), cache + "/test007.bmp");
  EXPECT_EQ(f->NomImage(50), "");
  auto ref = ImagesFfmpeg(Clip("h264.mp4"), 320, 240);
  ASSERT_EQ(ref.size(), 50u);
  for (int k : {0, 13, 49}) {
    QImage bmp(QString::fromStdString(f->NomImage(k)));
    EXPECT_EQ(bmp.depth(), 32);  // Qt holds a 24-bit BMP as RGB32
    TImageAV im = VersImageAV(bmp);
    EXPECT_EQ(CodeImage(im), k);
    EXPECT_LT(EcartMoyen(im, ref[static_cast<size_t>(k)]), 3.0) << k;
  }
  // stepping
  f->TrackBar->setValue(20);
  EXPECT_EQ(CodeAffiche(*f, 320, 240), 20);
  EXPECT_EQ(f->TempsLabel->text(), "0,800/2 s ");
  f->SuivantBtn->click();
  EXPECT_EQ(f->TrackBar->value(), 21);
  EXPECT_EQ(CodeAffiche(*f, 320, 240), 21);
  f->PrecedentBtn->click();
  f->PrecedentBtn->click();
  EXPECT_EQ(CodeAffiche(*f, 320, 240), 19);
  // selection, then playing from its start to the end
  f->DebutBtnClick();
  f->TrackBar->setValue(30);
  f->FinBtnClick();
  EXPECT_EQ(f->TrackBar->SelStart(), 19);
  EXPECT_EQ(f->TrackBar->SelEnd(), 30);
  f->SuivantBtnClick();
  EXPECT_EQ(f->TrackBar->value(), 30);  // not past the selection's end
  f->RalentiTB->setValue(30);
  f->PlayBtn->click();
  EXPECT_EQ(f->TrackBar->value(), 19);
  EXPECT_EQ(f->TimerPlayImages->interval(), 33);
  auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (f->TimerPlayImages->isActive() && std::chrono::steady_clock::now() < fin)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(f->TrackBar->value(), 49);
  EXPECT_EQ(CodeAffiche(*f, 320, 240), 49);
  f->RewindBtn->click();
  EXPECT_EQ(f->TrackBar->value(), 19);
  EXPECT_TRUE(dialoguesParDefaut().erreurs.empty());
  // closing removes the window's folder and nothing else
  f.reset();
  EXPECT_FALSE(fs::exists(cache));
}

INSTANTIATE_TEST_SUITE_P(Methodes, video_fenetre_methodes, ::testing::Values(false, true),
                         [](const auto& i) { return std::string(i.param ? "probe" : "preview"); });

TEST_F(video_fenetre, ArretPuisImageNonEncoreEnCache) {
  auto f = Fenetre();
  ASSERT_TRUE(f->OuvreFichier(Clip("h264.mp4")));
  // stopped before the pass has gone far: a tick that may decode nothing, so a fast machine does not cache the
  // whole clip in it
  f->trancheCacheMs = 0;
  f->TimerPlayVideo->stop();
  QMetaObject::invokeMethod(f->TimerPlayVideo, "timeout", Qt::DirectConnection);
  f->StopBtnClick();
  EXPECT_FALSE(f->TimerPlayVideo->isActive());
  EXPECT_EQ(f->TrackBar->value(), 0);
  EXPECT_EQ(f->BorneSelect, bsNone);
  int k = 1;
  while (k < 49 && fs::exists(f->NomImage(k))) ++k;
  ASSERT_FALSE(fs::exists(f->NomImage(k)));
  f->TrackBar->setValue(k);
  EXPECT_EQ(CodeAffiche(*f, 320, 240), k);
  EXPECT_TRUE(fs::exists(f->NomImage(k)));
  QApplication::processEvents();
  EXPECT_FALSE(f->TimerPlayVideo->isActive());
}

// every file of the cache is whole and holds its own frame; no file is left half-written
void VerifieCache(const std::string& cache) {
  for (const auto& e : fs::directory_iterator(cache)) {
    const std::string n = e.path().filename().string();
    ASSERT_EQ(e.path().extension(), ".bmp") << n;
    const QImage bmp(QString::fromStdString(e.path().string()), "BMP");
    ASSERT_EQ(bmp.size(), QSize(320, 240)) << n;
    EXPECT_EQ(CodeImage(VersImageAV(bmp)), std::stoi(n.substr(4, 3))) << n;
  }
}

TEST_F(video_fenetre, FinIllisibleArretEtFermeturePendantLePassage) {
  // a file cut short after its index: the frames stop at the last one read, told once, every file whole
  const std::string entier = temp_.path().toStdString() + "/entier.mp4", coupe = temp_.path().toStdString() + "/coupe.mp4";
  Sortie({"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-i", Clip("h264.mp4"), "-c", "copy", "-movflags",
          "+faststart", entier});
  ASSERT_TRUE(fs::exists(entier));
  fs::copy_file(entier, coupe);
  fs::resize_file(coupe, fs::file_size(entier) * 6 / 10);
  {
    auto f = Fenetre();
    ASSERT_TRUE(f->OuvreFichier(coupe));
    AttendFinCache(*f);
    const int fin = f->TrackBar->maximum();
    EXPECT_GT(fin, 10);
    EXPECT_LT(fin, 49);
    EXPECT_EQ(f->TrackBar->SelEnd(), fin);
    EXPECT_EQ(dialoguesParDefaut().erreurs,
              std::vector<std::string>{std::string(MsgVideoTronquee) + std::to_string(fin) + "e"});
    EXPECT_EQ(FichiersBmp(f->DossierCache()), fin + 1);
    VerifieCache(f->DossierCache());
    f->TrackBar->setValue(fin);
    EXPECT_EQ(CodeAffiche(*f, 320, 240), fin);
  }
  // stopped, closed or destroyed while the pass goes on: the files written are whole, the window's folder goes
  // with it, and stepping after a stop shows the right frames
  enum Fin { arret, fermeture, destruction };
  for (Fin cas : {arret, fermeture, destruction}) {
    SCOPED_TRACE(static_cast<int>(cas));
    dialoguesParDefaut().erreurs.clear();
    auto f = Fenetre();
    ASSERT_TRUE(f->OuvreFichier(Clip("h264.mp4")));
    // the first tick shows frame 0 at once, alone
    QMetaObject::invokeMethod(f->TimerPlayVideo, "timeout", Qt::DirectConnection);
    EXPECT_EQ(f->TrackBar->value(), 0);
    EXPECT_EQ(CodeAffiche(*f, 320, 240), 0);
    QMetaObject::invokeMethod(f->TimerPlayVideo, "timeout", Qt::DirectConnection);
    const std::string cache = f->DossierCache();
    if (cas == arret) {
      f->StopBtnClick();
      VerifieCache(cache);
      for (int k : {30, 12, 49}) {
        f->TrackBar->setValue(k);
        EXPECT_EQ(CodeAffiche(*f, 320, 240), k);
      }
      VerifieCache(cache);
    } else if (cas == fermeture) {
      f->close();
      VerifieCache(cache);
      QApplication::processEvents();
      EXPECT_FALSE(f->TimerPlayVideo->isActive());
    }
    f.reset();
    EXPECT_FALSE(fs::exists(cache));
    EXPECT_TRUE(dialoguesParDefaut().erreurs.empty());
  }
}

TEST_F(video_fenetre, CadenceVariableEtTempsPropres) {
  auto f = Fenetre();
  ASSERT_TRUE(f->OuvreFichier(Clip("vfr.mp4")));
  AttendFinCache(*f);
  EXPECT_EQ(f->TrackBar->maximum(), 39);
  f->TrackBar->setValue(20);
  EXPECT_EQ(CodeAffiche(*f, 320, 240), 30);
  EXPECT_EQ(f->TempsLabel->text(), "1,200/2 s ");
  EXPECT_DOUBLE_EQ(f->TempsImage(20), 1.2);
}

TEST_F(video_fenetre, RotationEtReperes) {
  auto f = Fenetre();
  ASSERT_TRUE(f->OuvreFichier(Clip("h264.mp4")));
  AttendFinCache(*f);
  const int L = f->Largeur, H = f->Hauteur;
  ASSERT_GT(f->zoomBmp, 1.0f);
  EXPECT_DOUBLE_EQ(f->Reperes[0].x(), L / 2.0);
  EXPECT_DOUBLE_EQ(f->Reperes[1].y(), 3 * H / 4.0);
  f->TrackBar->setValue(5);
  // one quarter turn clockwise: sizes swapped, points turned with the change of enlargement
  const QPointF o = f->Reperes[2];
  const double z = f->zoomBmp;
  f->RotatePlusBtn->click();
  EXPECT_EQ(f->rotation, 1);
  const double a = f->zoomBmp / z;
  EXPECT_NEAR(f->Largeur, std::lround(240 * f->zoomBmp), 1);
  EXPECT_NEAR(f->Hauteur, std::lround(320 * f->zoomBmp), 1);
  EXPECT_NEAR(f->Reperes[2].x(), f->Largeur - a * o.y(), 1e-9);
  EXPECT_NEAR(f->Reperes[2].y(), a * o.x(), 1e-9);
  EXPECT_EQ(f->ImgPreview->image.width(), f->Largeur);
  EXPECT_EQ(CodeAffiche(*f, 320, 240), 5);
  // the turns wrap: four clockwise give 0, 1 then two more give -1, one anticlockwise from 0 gives -1
  struct Cas {
    std::vector<int> tours;
    int rotation;
  } cas[] = {{{1, 1, 1}, 0}, {{-1}, -1}, {{1, 1}, 1}, {{1, 1}, -1}, {{1, 1, 1}, 2}};
  for (const auto& c : cas) {
    for (int t : c.tours) f->rotateMoinsBtnClick(t);
    EXPECT_EQ(f->rotation, c.rotation);
    const bool quart = c.rotation == 1 || c.rotation == -1;
    EXPECT_EQ(f->Largeur > f->Hauteur, !quart) << c.rotation;
    EXPECT_EQ(CodeAffiche(*f, 320, 240), 5) << c.rotation;
  }
}

TEST_F(video_fenetre, RotationDuFichierEtGeometrie) {
  // the phone's rotation is read at opening (as ffprobe reads the matrix: see the decoders' tests)
  auto f = Fenetre();
  ASSERT_TRUE(f->OuvreFichier(Clip("rot90.mp4")));
  AttendFinCache(*f);
  EXPECT_EQ(f->rotation, -1);
  EXPECT_LT(f->Largeur, f->Hauteur);
  // a small video is enlarged into the working picture, a large one shown reduced
  struct Cas {
    const char* clip;
    int largeur, hauteur;
    bool agrandie;
  } cas[] = {{"h264.mp4", 1000, 800, true}, {"large.mp4", 600, 450, false}};
  for (const auto& c : cas) {
    auto g = Fenetre(c.largeur, c.hauteur);
    ASSERT_TRUE(g->OuvreFichier(Clip(c.clip)));
    AttendFinCache(*g);
    EXPECT_EQ(g->zoomBmp > 1, c.agrandie) << c.clip;
    EXPECT_EQ(g->pasZoom < 1, !c.agrandie) << c.clip;
    EXPECT_EQ(g->ImgPreview->width(), g->LargeurAff) << c.clip;
    EXPECT_LE(g->LargeurAff, g->PanelVideo->width()) << c.clip;
    EXPECT_LE(g->HauteurAff, g->PanelVideo->height()) << c.clip;
  }
}

TEST_F(video_fenetre, MauvaisesVideos) {
  struct Cas {
    const char* clip;
    std::string_view message;
  } cas[] = {{"absent.mp4", MsgVideoIllisible},
             {"texte.mp4", MsgVideoIllisible},
             {"tronque.mp4", MsgVideoIllisible},
             {"son.m4a", MsgVideoIllisible},
             {"sanscadence.mp4", MsgSansCadence}};
  auto f = Fenetre();
  for (bool probe : {false, true}) {
    (probe ? f->Methode2 : f->Methode1)->setChecked(true);
    for (const auto& c : cas) {
      dialoguesParDefaut().erreurs.clear();
      EXPECT_FALSE(f->OuvreFichier(Clip(c.clip))) << c.clip;
      EXPECT_FALSE(f->VideoActive()) << c.clip;
      EXPECT_FALSE(f->PlayBtn->isEnabled());
      EXPECT_EQ(dialoguesParDefaut().erreurs, std::vector<std::string>{std::string(c.message) + c.clip}) << c.clip;
    }
  }
  // a bad file after a good one leaves no video behind
  ASSERT_TRUE(f->OuvreFichier(Clip("nom d'été \"guillemets\".mp4")));
  AttendFinCache(*f);
  EXPECT_EQ(f->TrackBar->maximum(), 49);
  EXPECT_FALSE(f->OuvreFichier(Clip("texte.mp4")));
  EXPECT_FALSE(f->VideoActive());
}

TEST_F(video_fenetre, DossierTemporaireEtFichiersDesAutres) {
  // files of others in the temporary folder: a BMP and a video of the chosen one's name (another clip)
  const std::string temp = temp_.path().toStdString();
  fs::copy_file(Clip("mjpeg.avi"), temp + "/test000.bmp");
  fs::copy_file(Clip("vfr.mp4"), temp + "/h264.mp4");
  {
    auto f = Fenetre();
    ASSERT_TRUE(f->OuvreFichier(Clip("h264.mp4")));
    AttendFinCache(*f);
    EXPECT_EQ(f->TrackBar->maximum(), 49);  // the chosen video, not the file of its name (40 frames)
    ASSERT_TRUE(f->OuvreFichier(Clip("droit.mp4")));
    AttendFinCache(*f);
  }
  EXPECT_TRUE(fs::exists(temp + "/test000.bmp"));
  EXPECT_TRUE(fs::exists(temp + "/h264.mp4"));
  EXPECT_EQ(std::distance(fs::directory_iterator(temp), fs::directory_iterator()), 2);
  // a temporary folder the window cannot write into (a file stands at its place, which holds for root too): told,
  // and the frames are decoded when shown
  const std::string ferme = temp + "/ferme";
  fs::copy_file(Clip("vide.mp4"), ferme);
  dossiers().RepertoireTemp = ferme;
  auto f = Fenetre();
  ASSERT_TRUE(f->OuvreFichier(Clip("h264.mp4")));
  AttendFinCache(*f);
  EXPECT_EQ(dialoguesParDefaut().erreurs,
            std::vector<std::string>{std::string(MsgTempProtege) + ferme + std::string(MsgTempProtegeFin)});
  EXPECT_EQ(f->NomImage(3), "");
  f->TrackBar->setValue(33);
  EXPECT_EQ(CodeAffiche(*f, 320, 240), 33);
}

TEST_F(video_fenetre, ReglagesAVI) {
  {
    TFichierIni ini;
    ini.ChargeTexte("[Autre]\r\nCle=garde\r\n[AVI]\r\nPixelIncert=0\r\nMethode=7\r\nLoupe=9\r\nRepertoire=/absent/ici\r\n"
                    "RollingShutter=abc\r\n");
    ini.DefinitNom(dossiers().NomFichierIni);
    ASSERT_TRUE(ini.Sauve());
  }
  auto f = Fenetre(1000, 800, -1);
  EXPECT_EQ(f->IncertitudeSE->value(), 1);
  EXPECT_TRUE(f->Methode2->isChecked());
  EXPECT_EQ(f->reglages.Loupe, 5);
  EXPECT_EQ(f->reglages.RollingShutter, 0);
  EXPECT_EQ(f->reglages.Repertoire, RepertoireSpecial(dsVideos));
  ASSERT_TRUE(f->OuvreFichier(Clip("h264.mp4")));
  AttendFinCache(*f);
  f->IncertitudeSE->setValue(4);
  f->Methode1->setChecked(true);
  f->close();
  TFichierIni ini(dossiers().NomFichierIni);
  EXPECT_EQ(ini.LitTexte("Autre", "Cle"), "garde");
  EXPECT_EQ(ini.LitEntier("AVI", "PixelIncert", -1), 4);
  EXPECT_EQ(ini.LitEntier("AVI", "Methode", -1), 0);
  EXPECT_EQ(ini.LitTexte("AVI", "Repertoire"), fs::path(Clip("h264.mp4")).parent_path().string());
  auto g = Fenetre(1000, 800, -1);
  EXPECT_EQ(g->IncertitudeSE->value(), 4);
  EXPECT_TRUE(g->Methode1->isChecked());
}

TEST_F(video_fenetre, CaptureParLHote) {
  auto f = Fenetre();
  const int avant = hoteVideoParDefaut().captures;
  f->CaptureBtn->click();
  EXPECT_EQ(hoteVideoParDefaut().captures, avant + 1);
}

TEST_F(video_fenetre, Rendu) {
  auto f = Fenetre(1000, 700);
  ASSERT_TRUE(f->OuvreFichier(Clip("h264.mp4")));
  AttendFinCache(*f);
  f->TrackBar->setValue(20);
  QApplication::processEvents();
  QImage rendu(f->size(), QImage::Format_ARGB32);
  f->render(&rendu);
  EXPECT_TRUE(rendu.save(VEX_ARTEFACTS "video_fenetre.png"));
  // the picture widget shows frame 20 at its place in the window
  const QPoint coin = f->ImgPreview->mapTo(f.get(), QPoint(0, 0));
  QImage image = rendu.copy(QRect(coin, f->ImgPreview->size()));
  EXPECT_EQ(CodeImage(VersImageAV(image.scaled(320, 240))), 20);
}

}  // namespace
