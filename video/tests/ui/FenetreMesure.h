#pragma once
// What the measuring tests of the video window share: a window opened offscreen on a clip with its cache made, a
// private temporary folder and settings file, the user's boxes answered, and clicks in working pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <memory>
#include <thread>

#include "OutilsVideo.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "loupe/Loupe.h"
#include "text/Dossiers.h"
#include "video/mesure/CorrectionRS.h"
#include "video/ports/HoteVideo.h"
#include "video/ui/FormeVideo.h"

// a clean document (the core's context)
void ResetContexte();

class FenetreMesure : public ::testing::Test {
protected:
  void SetUp() override {
    ResetContexte();
    ASSERT_TRUE(temp_.isValid());
    ancienTemp_ = dossiers().RepertoireTemp;
    ancienIni_ = dossiers().NomFichierIni;
    dossiers().RepertoireTemp = temp_.path().toStdString();
    dossiers().NomFichierIni = temp_.path().toStdString() + "/vexmetra.ini";
    reglages().SeparateurDecimal = ',';
    auto& d = dialoguesParDefaut();
    d.erreurs.clear();
    d.informations.clear();
    d.questions.clear();
    d.reponses.clear();
    ResetCorrectionRS();
    ResetHoteVideoParDefaut();
  }
  void TearDown() override {
    dossiers().RepertoireTemp = ancienTemp_;
    dossiers().NomFichierIni = ancienIni_;
    TLoupeForm::Libere();
    QApplication::processEvents();
  }
  // the window on the clip, its cache made and frame 0 shown
  std::unique_ptr<TffmpegForm> Ouvre(const std::string& clip, int largeur = 1000, int hauteur = 800) {
    auto f = std::make_unique<TffmpegForm>();
    f->setFont(QFont("DejaVu Sans", 9));
    f->resize(largeur, hauteur);
    f->show();
    f->Methode1->setChecked(true);
    QApplication::processEvents();
    EXPECT_TRUE(f->OuvreFichier(Clip(clip)));
    Attend([&] { return f->BorneSelect != bsPlay && !f->TimerPlayVideo->isActive() && f->LabelAttente->text().isEmpty(); });
    f->largeurStylo = 1;
    return f;
  }
  template <class C>
  static void Attend(C fini, int secondes = 60) {
    auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(secondes);
    while (std::chrono::steady_clock::now() < fin && !fini()) {
      QApplication::processEvents(QEventLoop::AllEvents, 20);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    QApplication::processEvents();
  }
  // a working-picture point as the display point the mouse is at
  static QPoint Ecran(const TffmpegForm& f, QPointF travail) {
    return QPoint(static_cast<int>(std::lround(travail.x() * f.pasZoom)),
                  static_cast<int>(std::lround(travail.y() * f.pasZoom)));
  }
  static void Clic(TffmpegForm& f, QPoint e) {
    QTest::mouseMove(f.ImgPreview, e);
    QTest::mousePress(f.ImgPreview, Qt::LeftButton, {}, e);
    QTest::mouseRelease(f.ImgPreview, Qt::LeftButton, {}, e);
  }
  // a drag from a to b, the move throttle let go
  static void Glisse(TffmpegForm& f, QPoint a, QPoint b) {
    QTest::mouseMove(f.ImgPreview, a);
    QTest::mousePress(f.ImgPreview, Qt::LeftButton, {}, a);
    f.TimerMove->stop();
    QTest::mouseMove(f.ImgPreview, b);
    QTest::mouseRelease(f.ImgPreview, Qt::LeftButton, {}, b);
  }
  QTemporaryDir temp_;
  std::string ancienTemp_, ancienIni_;
};
