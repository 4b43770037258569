// The video window's reference frame and manual measurement, driven by the mouse and the keys offscreen on the
// tracking clip (video/av/tests/data/fabrique.sh): the scale typed, the handles and axes dragged, points clicked
// frame after frame, undo, reset, the selection's end and the store's end, and the table handed to the document.
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <cmath>
#include <numbers>
#include <sstream>

#include "FenetreMesure.h"
#include "platform/Dialogues.h"
#include "text/LectureNombre.h"
#include "video/ui/ObturateurVideo.h"
#include "video/mesure/Repere.h"
#include "video/ui/MessagesVideo.h"

namespace {
#include "VeriteCible.inc"

// the red square's centre on frame n in working pixels (the picture enlarged zoomBmp times for display)
QPointF Centre(const TffmpegForm& f, int n) {
  const auto& v = VeriteCible[n];
  const double z = f.zoomBmp;
  return {((v[0] + v[1]) / 2.0 + 0.5) * z - 0.5, ((v[2] + v[3]) / 2.0 + 0.5) * z - 0.5};
}

std::vector<std::vector<double>> LignesDonnees(const std::string& table, int nbre) {
  std::vector<std::vector<double>> r;
  std::istringstream in(table);
  std::string l;
  for (int i = 0; std::getline(in, l); ++i) {
    if (i < 4 || i >= 4 + nbre) continue;
    if (!l.empty() && l.back() == '\r') l.pop_back();
    std::vector<double> v;
    std::istringstream c(l);
    for (std::string s; std::getline(c, s, '\t');) v.push_back(StrToFloatPoint(s));
    r.push_back(v);
  }
  return r;
}

QString Cellule(const TffmpegForm& f, int ligne, int colonne) {
  const QTableWidgetItem* it = f.Grid->item(ligne, colonne);
  return it ? it->text() : QString();
}

using MesureVideo = FenetreMesure;

TEST_F(MesureVideo, EchelleTapee) {
  auto f = Ouvre("cible.mkv");
  f->P(bsEchelle1) = {50, 50};
  f->P(bsEchelle2) = {300, 50};
  // characters that cannot belong to a length are discarded as typed
  f->EchelleEdit->clear();
  QTest::keyClicks(f->EchelleEdit, "0a,2 5m");
  EXPECT_EQ(f->EchelleEdit->text(), "0,25");
  for (const char* t : {"0,5", "0.5"}) {
    f->EchelleEdit->setText(t);
    f->EchelleEditExit();
    EXPECT_DOUBLE_EQ(f->LongueurEchelle, 0.5) << t;
  }
  EXPECT_TRUE(dialoguesParDefaut().erreurs.empty());
  // refused: the message, the previous length back in the box
  for (const char* t : {"abc", "", "1e400", "0"}) {
    f->EchelleEdit->setText(t);
    f->EchelleEditExit();
    ASSERT_EQ(dialoguesParDefaut().erreurs.size(), 1u) << t;
    EXPECT_EQ(dialoguesParDefaut().erreurs.back(), std::string(MsgEchelleIncorrecte));
    dialoguesParDefaut().erreurs.clear();
    EXPECT_DOUBLE_EQ(f->LongueurEchelle, 0.5) << t;
    double relu = 0;
    EXPECT_TRUE(LitLongueurEchelle(f->EchelleEdit->text().toStdString(), relu)) << t;
    EXPECT_DOUBLE_EQ(relu, 0.5) << t;
  }
  // the two ends on one point: no scale, the previous one kept
  f->P(bsEchelle2) = f->P(bsEchelle1);
  f->EchelleEdit->setText("2");
  f->EchelleEditExit();
  EXPECT_EQ(dialoguesParDefaut().erreurs.size(), 1u);
  EXPECT_DOUBLE_EQ(f->LongueurEchelle, 0.5);
}

TEST_F(MesureVideo, PoigneesEtAxes) {
  auto f = Ouvre("cible.mkv");
  ASSERT_EQ(f->pasZoom, 1.0f) << "a small clip is enlarged: display and working pixels alike";
  ASSERT_TRUE(f->altitudeCB->isChecked());
  const QPointF o = f->P(bsOrigine);
  // 30 pixels from the origin, off every handle: nothing grabbed
  Glisse(*f, Ecran(*f, o + QPointF(30, 0)), Ecran(*f, o + QPointF(30, 40)));
  EXPECT_EQ(f->BorneSelect, bsNone);
  EXPECT_EQ(f->P(bsOrigine), o);
  // the mouse is at whole display pixels
  auto pixel = [&](QPointF p) { return QPointF(Ecran(*f, p)); };
  // 150 pixels exactly along the X axis (the handle lies elsewhere): the X axis is grabbed, its handle there
  const double poignee = std::hypot(f->P(bsAxeX).x() - o.x(), f->P(bsAxeX).y() - o.y());
  const double d = std::abs(poignee - 150) < 20 ? 200 : 150;
  QTest::mousePress(f->ImgPreview, Qt::LeftButton, {}, Ecran(*f, o + QPointF(d, 0)));
  EXPECT_EQ(f->BorneSelect, bsAxeX);
  EXPECT_EQ(f->P(bsAxeX), pixel(o + QPointF(d, 0)));
  // turned to 45 degrees down the screen: the Y handle follows, perpendicular, up-right ("sens trigo")
  f->TimerMove->stop();
  QTest::mouseMove(f->ImgPreview, Ecran(*f, o + QPointF(100, 100)));
  QTest::mouseRelease(f->ImgPreview, Qt::LeftButton, {}, Ecran(*f, o + QPointF(100, 100)));
  EXPECT_EQ(f->BorneSelect, bsNone);
  EXPECT_NEAR(f->angleX, std::numbers::pi / 4, 1e-9);
  const QPointF x = f->P(bsAxeX) - o, y = f->P(bsAxeY) - o;
  EXPECT_NEAR(x.x() * y.x() + x.y() * y.y(), 0, 1e-6);
  EXPECT_GT(y.x(), 0);
  EXPECT_LT(y.y(), 0);
  EXPECT_NEAR(std::hypot(x.x(), x.y()), f->Hauteur / 4.0, 1e-6) << "handles put back a quarter of the height away";
  EXPECT_TRUE(f->RazAxes->isEnabled());
  // "RàZ axes": X a quarter of the width to the right, Y as far above
  f->RazAxes->click();
  EXPECT_EQ(f->angleX, 0);
  EXPECT_EQ(f->P(bsAxeX), o + QPointF(f->Largeur / 4, 0));
  EXPECT_EQ(f->P(bsAxeY), o + QPointF(0, -(f->Largeur / 4)));
  EXPECT_FALSE(f->RazAxes->isEnabled());
  // "sens trigo" off: the Y handle reflected through the origin
  f->altitudeCB->click();
  EXPECT_EQ(f->signeY, 1);
  EXPECT_EQ(f->P(bsAxeY), o + QPointF(0, f->Largeur / 4));
  // the origin dragged by its handle: the axes go with it
  Glisse(*f, Ecran(*f, o), Ecran(*f, o + QPointF(-40, 20)));
  EXPECT_EQ(f->P(bsOrigine), pixel(o + QPointF(-40, 20)));
  EXPECT_EQ(f->P(bsAxeX), pixel(o + QPointF(-40, 20)) + QPointF(f->Hauteur / 4.0, 0));
  // a scale end
  const QPointF a = f->P(bsEchelle1);
  Glisse(*f, Ecran(*f, a), Ecran(*f, a + QPointF(10, -10)));
  EXPECT_EQ(f->P(bsEchelle1), pixel(a + QPointF(10, -10)));
}

TEST_F(MesureVideo, MesureALaSourisEtAuClavier) {
  auto f = Ouvre("cible.mkv");
  ASSERT_EQ(f->pasZoom, 1.0f);
  // the origin on the square's first position, the scale 0.25 m over 250 working pixels
  const QPointF o = Centre(*f, 0);
  const QPoint eo(static_cast<int>(std::lround(o.x())), static_cast<int>(std::lround(o.y())));
  Glisse(*f, Ecran(*f, f->P(bsOrigine)), eo);
  const QPoint a(20, f->HauteurAff - 20);
  Glisse(*f, Ecran(*f, f->P(bsEchelle1)), a);
  Glisse(*f, Ecran(*f, f->P(bsEchelle2)), a + QPoint(250, 0));
  f->EchelleEdit->setText("0,25");
  f->EchelleEditExit();
  ASSERT_EQ(f->P(bsOrigine), QPointF(eo));
  f->MesureBtn->click();
  ASSERT_EQ(f->BorneSelect, bsMesure);
  EXPECT_EQ(f->Grid->horizontalHeaderItem(0)->text(), "t(s)");
  EXPECT_EQ(f->Grid->horizontalHeaderItem(1)->text(), "x(m)");
  EXPECT_EQ(f->Grid->horizontalHeaderItem(2)->text(), "y(m)");
  std::vector<QPoint> cliques;
  for (int n = 0; n < 10; ++n) {
    ASSERT_EQ(f->TrackBar->value(), n);
    const QPointF c = Centre(*f, n);
    const QPoint p(static_cast<int>(std::lround(c.x())), static_cast<int>(std::lround(c.y())));
    if (n < 5) {
      Clic(*f, p);
    } else {
      // through the magnifier: the pointer 3 right and 2 up, brought back by the keys (Shift moves 8)
      QTest::mouseMove(f->ImgPreview, p + QPoint(11, -2));
      ASSERT_TRUE(TLoupeForm::LoupeForm() && TLoupeForm::LoupeForm()->isVisible());
      QTest::keyClick(f.get(), Qt::Key_Left, Qt::ShiftModifier);
      QTest::keyClick(f.get(), Qt::Key_Left);
      QTest::keyClick(f.get(), Qt::Key_Left);
      QTest::keyClick(f.get(), Qt::Key_Left);
      QTest::keyClick(f.get(), Qt::Key_Down);
      QTest::keyClick(f.get(), Qt::Key_Down);
      ASSERT_EQ(f->pointeur, p);
      QTest::keyClick(TLoupeForm::LoupeForm(), Qt::Key_Return);
    }
    cliques.push_back(p);
    QApplication::processEvents();
    EXPECT_EQ(f->Nmes, n + 1);
    EXPECT_EQ(f->VexmetraBtn->isEnabled(), n + 1 > 3) << n;
  }
  EXPECT_EQ(Cellule(*f, 9, 0).isEmpty(), false);
  // the document: x and y in metres from the origin, y upwards; the speed by numpy's fit
  f->VexmetraBtn->click();
  ASSERT_EQ(hoteVideoParDefaut().importees.size(), 1u);
  const auto lignes = LignesDonnees(hoteVideoParDefaut().importees[0], 10);
  ASSERT_EQ(lignes.size(), 10u);
  std::string t = "[", x = "[";
  for (int n = 0; n < 10; ++n) {
    const auto& l = lignes[static_cast<size_t>(n)];
    ASSERT_EQ(l.size(), 3u);
    EXPECT_NEAR(l[0], n * 0.04, 1e-9);
    const QPointF c = Centre(*f, n);
    EXPECT_NEAR(l[1], (c.x() - o.x()) * 0.001, 0.5 * f->zoomBmp * 0.001) << n;
    EXPECT_NEAR(l[2], -(c.y() - o.y()) * 0.001, 0.5 * f->zoomBmp * 0.001) << n;
    t += std::to_string(l[0]) + ",";
    x += std::to_string(l[1]) + ",";
  }
  const std::string pente = Sortie({"/usr/bin/python3", "-c",
                                     "import numpy,sys; print(numpy.polyfit(" + t + "]," + x + "],1)[0])"});
  ASSERT_FALSE(pente.empty()) << "numpy is needed";
  // 4 video pixels a frame, 25 frames a second
  EXPECT_NEAR(StrToFloatPoint(pente.substr(0, pente.find('\n'))), 4 * f->zoomBmp * 25 * 0.001, 0.01);
  EXPECT_FALSE(f->isVisible()) << "the window closes once the document took the table";
}

TEST_F(MesureVideo, DefaireRazEtSensTrigo) {
  auto f = Ouvre("cible.mkv");
  f->MesureBtn->click();
  for (int n = 0; n < 3; ++n) Clic(*f, QPoint(100 + 10 * n, 200));
  EXPECT_EQ(f->Nmes, 3);
  EXPECT_EQ(f->TrackBar->value(), 3);
  const QString y = Cellule(*f, 1, 2);
  // "sens trigo" off: every y changes sign
  f->MesureBtn->click();
  ASSERT_EQ(f->BorneSelect, bsNone);
  f->altitudeCB->click();
  EXPECT_EQ(StrToFloatPoint(Cellule(*f, 1, 2).toStdString()), -StrToFloatPoint(y.toStdString()));
  EXPECT_NE(y.toStdString(), Cellule(*f, 1, 2).toStdString());
  // undo: the last row goes, one frame back
  ASSERT_TRUE(f->UndoBtn->isEnabled());
  f->UndoBtn->click();
  EXPECT_EQ(f->Nmes, 2);
  EXPECT_TRUE(Cellule(*f, 2, 0).isEmpty());
  EXPECT_FALSE(Cellule(*f, 1, 0).isEmpty());
  EXPECT_EQ(f->TrackBar->value(), 2);
  // reset asks first: "no" keeps everything, "yes" clears
  dialoguesParDefaut().reponses = {false, true};
  f->RazBtn->click();
  EXPECT_EQ(f->Nmes, 2);
  f->RazBtn->click();
  ASSERT_EQ(dialoguesParDefaut().questions.size(), 2u);
  EXPECT_EQ(dialoguesParDefaut().questions[0], std::string(MsgSuppression));
  EXPECT_EQ(f->Nmes, 0);
  EXPECT_TRUE(Cellule(*f, 0, 0).isEmpty());
  EXPECT_FALSE(f->RazBtn->isEnabled());
}

TEST_F(MesureVideo, OrigineMobileEtDeuxPoints) {
  auto f = Ouvre("cible.mkv");
  f->origineMobileCB->click();
  f->NbreSE->setValue(2);
  f->MesureBtn->click();
  EXPECT_EQ(f->PointCourant, 0);
  EXPECT_EQ(f->Grid->columnCount(), 5);
  EXPECT_EQ(f->Grid->horizontalHeaderItem(3)->text(), "x2(m)");
  for (int n = 0; n < 4; ++n)
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(f->TrackBar->value(), n);
      Clic(*f, QPoint(100 + 20 * k, 100 + n));
    }
  EXPECT_EQ(f->Nmes, 4);
  // the points counted from each frame's origin: point 2 is 40 pixels right of it on every frame
  EXPECT_EQ(Cellule(*f, 3, 3), Cellule(*f, 0, 3));
  f->VexmetraBtn->click();
  ASSERT_EQ(hoteVideoParDefaut().importees.size(), 1u);
  const std::string& table = hoteVideoParDefaut().importees[0];
  EXPECT_EQ(table.substr(0, table.find("\r\n", 2) + 2), "\r\nt\tx0\ty0\tx1\ty1\tx2\ty2\r\n");
}

TEST_F(MesureVideo, FinDeSelectionEtMagasinPlein) {
  auto f = Ouvre("cible.mkv");
  // every other frame, the selection ending at 5: frames 0, 2, 4, then the measurement ends (no frame twice)
  f->TrackBar->SetSelEnd(5);
  f->NimagesSE->setValue(2);
  f->MesureBtn->click();
  for (int n = 0; n < 3; ++n) Clic(*f, QPoint(100, 100 + n));
  EXPECT_EQ(f->Nmes, 3);
  EXPECT_EQ(f->BorneSelect, bsNone);
  EXPECT_FALSE(f->MesureBtn->isChecked());
  Clic(*f, QPoint(120, 100));
  EXPECT_EQ(f->Nmes, 3) << "a click after the end records nothing";
  const TCorrectionRS& s = correctionRS();
  EXPECT_DOUBLE_EQ(s.Temps[1] - s.Temps[0], 0.08);
  EXPECT_DOUBLE_EQ(s.Temps[2] - s.Temps[1], 0.08);
  // the 1025th frame fills the store: the measurement ends with the message
  f->TrackBar->SetSelEnd(f->TrackBar->maximum());
  f->NimagesSE->setValue(1);
  f->TrackBar->setValue(0);
  f->MesureBtn->click();
  f->Nmes = TCorrectionRS::MaxImages - 1;
  Clic(*f, QPoint(100, 100));
  EXPECT_EQ(f->Nmes, TCorrectionRS::MaxImages);
  EXPECT_EQ(f->BorneSelect, bsNone);
  ASSERT_EQ(dialoguesParDefaut().erreurs.size(), 1u);
  EXPECT_EQ(dialoguesParDefaut().erreurs[0], std::string(MsgMaxImages));
  Clic(*f, QPoint(100, 100));
  QTest::keyClick(f.get(), Qt::Key_Return);
  EXPECT_EQ(f->Nmes, TCorrectionRS::MaxImages);
}

TEST_F(MesureVideo, SourisEtTouchesSansEffet) {
  auto f = Ouvre("cible.mkv");
  const auto avant = f->Reperes;
  // presses and releases outside the picture, keys before any measurement
  QTest::mousePress(f->ImgPreview, Qt::LeftButton, {}, QPoint(-5, -5));
  QTest::mouseRelease(f->ImgPreview, Qt::LeftButton, {}, QPoint(-5, -5));
  QTest::keyClick(f.get(), Qt::Key_Return);
  QTest::keyClick(f.get(), Qt::Key_Left);
  EXPECT_EQ(f->Nmes, 0);
  EXPECT_EQ(f->Reperes[0], avant[0]);
  // during the cache pass: no measurement, the mouse and keys do nothing
  ASSERT_TRUE(f->OuvreFichier(Clip("cible.mp4")));
  EXPECT_EQ(f->BorneSelect, bsPlay);
  EXPECT_FALSE(f->MesureBtn->isEnabled());
  EXPECT_FALSE(f->ChronoPhotoBtn->isEnabled());
  Clic(*f, QPoint(100, 100));
  QTest::keyClick(f.get(), Qt::Key_Return);
  EXPECT_EQ(f->BorneSelect, bsPlay);
  Attend([&] { return f->BorneSelect != bsPlay && !f->TimerPlayVideo->isActive(); });
  EXPECT_TRUE(f->MesureBtn->isEnabled());
  // with no video the keys and the mouse do nothing
  TffmpegForm vide;
  vide.resize(800, 600);
  vide.show();
  QTest::mouseClick(vide.ImgPreview, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(vide.FormKeyDown(Qt::Key_Return, {}));
  EXPECT_FALSE(vide.MesureBtn->isEnabled());
  EXPECT_FALSE(vide.VexmetraBtn->isEnabled());
}

TEST_F(MesureVideo, ObturateurDeroulant) {
  auto f = Ouvre("cible.mkv");
  // the offset's label turns red when it is not 0
  f->RollingShutterSE->setValue(12);
  EXPECT_TRUE(f->RollingShutterLabel->styleSheet().contains("red"));
  f->RollingShutterSE->setValue(0);
  EXPECT_FALSE(f->RollingShutterLabel->styleSheet().contains("red"));
  // the dialog: its text, "↓" checked at first, a direction chosen into the store, "Fermer"
  QStringList texte;
  QString titre;
  DefinitPuitsDialogues([&](QDialog& d) {
    auto& r = dynamic_cast<TRollingShutterForm&>(d);
    titre = r.windowTitle();
    texte = r.findChild<QPlainTextEdit*>()->toPlainText().split('\n');
    EXPECT_TRUE(r.DownBtn->isChecked());
    r.RightBtn->click();
    EXPECT_EQ(correctionRS().FX_RS, 1);
    EXPECT_EQ(correctionRS().FY_RS, 0);
    r.UpBtn->click();
    QMetaObject::invokeMethod(r.findChild<QPushButton*>("FermerBtn"), "click", Qt::QueuedConnection);
  });
  f->RollingShutterBtn->click();
  DefinitPuitsDialogues(nullptr);
  EXPECT_EQ(titre, "Obturateur déroulant");
  ASSERT_EQ(texte.size(), 8);
  EXPECT_EQ(texte[0], "L'acquisition de video avec un capteur CMOS implique l'utilisation d'un ");
  EXPECT_EQ(texte[7], "");
  // the direction stays in the store after the dialog
  EXPECT_EQ(correctionRS().FX_RS, 0);
  EXPECT_EQ(correctionRS().FY_RS, -1);
}

TEST_F(MesureVideo, VideoTournee) {
  // a clip filmed sideways: the points are those of the turned picture, in its own pixels
  auto f = Ouvre("rot90.mp4");
  ASSERT_NE(f->rotation, 0);
  ASSERT_LT(f->Largeur, f->Hauteur);
  f->MesureBtn->click();
  const QPoint p(f->LargeurAff - 20, 30);
  Clic(*f, p);
  EXPECT_EQ(f->Nmes, 1);
  EXPECT_FLOAT_EQ(correctionRS().XY[1][0].x, p.x() / f->pasZoom);
  EXPECT_FLOAT_EQ(correctionRS().XY[1][0].y, p.y() / f->pasZoom);
}

}  // namespace
