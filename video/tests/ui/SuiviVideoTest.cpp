// The video window's automatic measurement on the tracking clips (a red square thrown across a white background with
// still grey boxes, a blue square still): the targets clicked, followed frame after frame against the truth found
// by numpy in the lossless clip (VeriteCible.inc, made by verite_cible.py), the table, the hand-off, the
// chronophotograph saved and labelled with its time step, and the early ends.
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <filesystem>

#include "FenetreMesure.h"
#include "platform/Dialogues.h"
#include "text/FormatNombre.h"
#include "video/ui/ChronoVideo.h"
#include "video/ui/MessagesVideo.h"

namespace {
#include "VeriteCible.inc"

QPointF Centre(const TffmpegForm& f, int n) {
  const auto& v = VeriteCible[n];
  const double z = f.zoomBmp;
  return {((v[0] + v[1]) / 2.0 + 0.5) * z - 0.5, ((v[2] + v[3]) / 2.0 + 0.5) * z - 0.5};
}

QPoint Pixel(QPointF p) { return {static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y()))}; }

bool Rouge(const QImage& im, QPoint p) {
  const QColor c = im.pixelColor(p);
  return c.red() > 180 && c.green() < 90 && c.blue() < 90;
}

class SuiviVideo : public FenetreMesure {
protected:
  void TearDown() override {
    DefinitPuitsDialogues(nullptr);
    FenetreMesure::TearDown();
  }
  // the save dialog answered with that file, or cancelled when empty
  void ChoixFichier(const std::string& nom) {
    DefinitPuitsDialogues([nom](QDialog& d) {
      auto& fd = dynamic_cast<QFileDialog&>(d);
      if (nom.empty()) {
        QMetaObject::invokeMethod(&fd, "reject", Qt::QueuedConnection);
        return;
      }
      fd.selectFile(QString::fromStdString(nom));
      QMetaObject::invokeMethod(&fd, "accept", Qt::QueuedConnection);
    });
  }
  static void AttendFin(TffmpegForm& f) {
    Attend([&] { return f.BorneSelect != bsChrono; }, 120);
  }
};

class SuiviClips : public SuiviVideo, public ::testing::WithParamInterface<std::pair<const char*, double>> {};

TEST_P(SuiviClips, CarreSuiviImageParImage) {
  const auto [clip, tolerance] = GetParam();
  auto f = Ouvre(clip);
  f->MesureAutoCB->setChecked(true);
  f->MesureBtn->click();
  ASSERT_EQ(f->BorneSelect, bsChronoInit);
  ASSERT_EQ(dialoguesParDefaut().informations.size(), 1u);
  EXPECT_EQ(dialoguesParDefaut().informations[0], std::string(MsgCliquerCible));
  Clic(*f, Ecran(*f, Centre(*f, 0)));
  EXPECT_EQ(f->BorneSelect, bsChrono);
  AttendFin(*f);
  ASSERT_EQ(f->BorneSelect, bsNone);
  // every frame to the selection's end
  const int n = f->TrackBar->maximum() + 1;
  ASSERT_EQ(f->Nmes, n);
  const TCorrectionRS& s = correctionRS();
  for (int i = 0; i < n; ++i) {
    EXPECT_NEAR(s.Temps[static_cast<size_t>(i)], i * 0.04, 1e-6);
    for (int colonne : {1, 2}) {
      const QTableWidgetItem* it = f->Grid->item(i, colonne);
      ASSERT_NE(it, nullptr) << i;
      EXPECT_EQ(it->text().toStdString(), colonne == 1 ? s.StrX(1, i) : s.StrY(1, i)) << i;
    }
    // while the square still covers its first place, only its changed pixels count: checked from frame 3
    if (i < 3) continue;
    const QPointF c = Centre(*f, i);
    EXPECT_NEAR(s.XY[1][static_cast<size_t>(i)].x, c.x(), tolerance * f->zoomBmp) << i;
    EXPECT_NEAR(s.XY[1][static_cast<size_t>(i)].y, c.y(), tolerance * f->zoomBmp) << i;
  }
  // the chronophotograph in the window's folder: the square painted at every tracked position
  const QImage chrono(QString::fromStdString(f->DossierCache() + "/vexmetra.bmp"));
  ASSERT_FALSE(chrono.isNull());
  for (int i = 3; i < n; i += 5) EXPECT_TRUE(Rouge(chrono, Centre(*f, i).toPoint())) << i;
  EXPECT_TRUE(dialoguesParDefaut().erreurs.empty());
  // handed over as the clicks would be
  ASSERT_TRUE(f->VexmetraBtn->isEnabled());
  f->VexmetraBtn->click();
  ASSERT_EQ(hoteVideoParDefaut().importees.size(), 1u);
  EXPECT_NE(hoteVideoParDefaut().importees[0].find("\r\nt\tx\ty\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Clips, SuiviClips,
                         ::testing::Values(std::pair{"cible.mkv", 1.0}, std::pair{"cible.mp4", 2.0}));

TEST_F(SuiviVideo, ChronophotographieEtPas) {
  auto f = Ouvre("cible.mkv");
  const std::string nom = temp_.path().toStdString() + "/chrono.bmp";
  f->NimagesSE->setValue(3);
  // three targets asked: two
  f->NbreSE->setValue(3);
  ChoixFichier(nom);
  f->ChronoPhotoBtn->click();
  ASSERT_TRUE(f->ChronoPhotoBtn->isChecked());
  ASSERT_EQ(f->BorneSelect, bsChronoInit);
  const auto& infos = dialoguesParDefaut().informations;
  ASSERT_EQ(infos.size(), 2u);
  EXPECT_EQ(infos[0], std::string(MsgDeuxMobiles));
  EXPECT_EQ(f->NbreSE->value(), 2);
  Clic(*f, Ecran(*f, Centre(*f, 0)));
  EXPECT_EQ(infos.back(), std::string(MsgCliquerDeuxieme));
  // the blue square, still: found by its colour alone
  const QPointF bleu = QPointF(255.5 * f->zoomBmp, 185.5 * f->zoomBmp);
  Clic(*f, Ecran(*f, bleu));
  AttendFin(*f);
  ASSERT_EQ(f->BorneSelect, bsNone);
  // frames 0, 3, 6 ... 48
  const TCorrectionRS& s = correctionRS();
  ASSERT_EQ(f->Nmes, 17);
  EXPECT_NEAR(s.Temps[5], 15 * 0.04, 1e-6);
  for (int i = 1; i < 17; ++i) {
    EXPECT_NEAR(s.XY[2][static_cast<size_t>(i)].x, 250 * f->zoomBmp, f->zoomBmp + 1) << i;
    EXPECT_NEAR(s.XY[1][static_cast<size_t>(i)].x, Centre(*f, 3 * i).x(), f->zoomBmp) << i;
  }
  EXPECT_EQ(f->Grid->columnCount(), 5);
  // the chronophotograph shown, labelled with the time between two painted positions
  EXPECT_FALSE(f->ChronoPhotoBtn->isChecked());
  TVideoChronoForm* c = f->VideoChronoForm;
  ASSERT_TRUE(c && c->isVisible());
  EXPECT_EQ(c->dtStr, "δt=" + formatReel3(0.12) + "s");
  EXPECT_EQ(c->PasBtn->text().toStdString(), "Indiquer le pas \"" + c->dtStr + "\"sur l'image");
  c->resize(900, 500);
  QApplication::processEvents();
  QImage avant(QString::fromStdString(nom));
  ASSERT_FALSE(avant.isNull());
  // the text lands where the user clicked on the stretched picture
  c->PasBtn->click();
  EXPECT_TRUE(c->attenteClic);
  const QRectF cadre = c->Image1->Cadre();
  ASSERT_GT(cadre.width(), 0);
  const double echelle = cadre.width() / avant.width();
  const QPointF clic = cadre.topLeft() + QPointF(30, 40) * echelle;
  QTest::mouseClick(c->Image1, Qt::LeftButton, {}, clic.toPoint());
  EXPECT_FALSE(c->attenteClic);
  const QImage apres(QString::fromStdString(nom));
  // the changed pixels start just right of and below the clicked picture point (the text's top-left corner)
  QRect change;
  for (int y = 0; y < apres.height(); ++y)
    for (int x = 0; x < apres.width(); ++x)
      if (apres.pixel(x, y) != avant.pixel(x, y)) change |= QRect(x, y, 1, 1);
  ASSERT_FALSE(change.isEmpty());
  EXPECT_GE(change.left(), 29);
  EXPECT_LE(change.left(), 40);
  EXPECT_GE(change.top(), 39);
  EXPECT_LE(change.top(), 60);
  QImage rendu(c->size(), QImage::Format_ARGB32);
  c->render(&rendu);
  rendu.save(VEX_ARTEFACTS "video_chrono.png");
  // a click outside the picture (in the side margins) does nothing
  c->PasBtn->click();
  QTest::mouseClick(c->Image1, Qt::LeftButton, {}, QPoint(2, c->Image1->height() / 2));
  EXPECT_TRUE(c->attenteClic);
}

TEST_F(SuiviVideo, FinsAvanceesEtFichiers) {
  auto f = Ouvre("cible.mkv");
  // the save dialog cancelled: the button comes up
  ChoixFichier("");
  f->ChronoPhotoBtn->click();
  EXPECT_FALSE(f->ChronoPhotoBtn->isChecked());
  EXPECT_EQ(f->BorneSelect, bsNone);
  // released within 10 frames of the selection's start: nothing saved
  const std::string nom = temp_.path().toStdString() + "/court.bmp";
  ChoixFichier(nom);
  f->ChronoPhotoBtn->click();
  Clic(*f, Ecran(*f, Centre(*f, 0)));
  Attend([&] { return f->TrackBar->value() >= 3; });
  f->ChronoPhotoBtn->click();
  EXPECT_EQ(f->BorneSelect, bsNone);
  EXPECT_FALSE(std::filesystem::exists(nom));
  // a file that cannot be written: the message names it, the button comes up, no window
  const std::string interdit = temp_.path().toStdString() + "/absent/chrono.bmp";
  f->TrackBar->setValue(0);
  f->TrackBar->SetSelEnd(20);
  ChoixFichier(interdit);
  f->ChronoPhotoBtn->click();
  Clic(*f, Ecran(*f, Centre(*f, 0)));
  AttendFin(*f);
  ASSERT_EQ(dialoguesParDefaut().erreurs.size(), 1u);
  EXPECT_EQ(dialoguesParDefaut().erreurs[0], std::string(MsgChronoNonEcrite) + interdit);
  EXPECT_FALSE(f->ChronoPhotoBtn->isChecked());
  EXPECT_EQ(f->Nmes, 21);
  // the store full: the tracking ends at its 1025th frame with the message
  dialoguesParDefaut().erreurs.clear();
  f->TrackBar->setValue(0);
  f->TrackBar->SetSelEnd(f->TrackBar->maximum());
  f->MesureAutoCB->setChecked(true);
  f->MesureBtn->click();
  Clic(*f, Ecran(*f, Centre(*f, 0)));
  ASSERT_EQ(f->BorneSelect, bsChrono);
  f->Nmes = TCorrectionRS::MaxImages - 1;
  correctionRS().XY[1][TCorrectionRS::MaxImages - 2] = correctionRS().XY[1][0];
  AttendFin(*f);
  EXPECT_EQ(f->Nmes, TCorrectionRS::MaxImages);
  ASSERT_EQ(dialoguesParDefaut().erreurs.size(), 1u);
  EXPECT_EQ(dialoguesParDefaut().erreurs[0], std::string(MsgMaxImages));
  // a target lost (clicked on the white background, nothing of its colour changes): the tracking ends at once
  f->TrackBar->setValue(0);
  f->MesureBtn->click();
  Clic(*f, QPoint(5, f->HauteurAff - 5));
  AttendFin(*f);
  EXPECT_EQ(f->BorneSelect, bsNone);
  EXPECT_FALSE(f->MesureBtn->isChecked());
}

}  // namespace
