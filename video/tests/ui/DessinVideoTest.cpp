// What the video window draws over a frame and its magnifier, rendered to PNG (for a person to look at) and checked
// at pixels computed from the drawing's own geometry: arrow tips at 95 % of the distance to the edge, letters beside
// the handles, the moving origins' arrows, the scale's label turned with it, the points' numbers, and the
// magnifier's size, see-through bands, disc and events.
#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <cmath>
#include <numbers>

#include "FenetreMesure.h"
#include "platform/BoiteCouleur.h"
#include "video/mesure/Repere.h"

namespace {
constexpr double pi = std::numbers::pi;

bool Rouge(const QImage& im, int x, int y) {
  if (!im.rect().contains(x, y)) return false;
  const QColor c = im.pixelColor(x, y);
  return c.red() > 200 && c.green() < 80 && c.blue() < 80;
}
bool Blanc(const QImage& im, int x, int y) { return im.pixelColor(x, y) == QColor(Qt::white); }
// red within one pixel of (x, y) (a line's rounding)
bool RougePres(const QImage& im, int x, int y) {
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i)
      if (Rouge(im, x + i, y + j)) return true;
  return false;
}
// red pixels in the rectangle
int Rouges(const QImage& im, QRect r) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += Rouge(im, x, y);
  return n;
}

class DessinVideo : public FenetreMesure {
protected:
  // a white 640 x 480 frame, red overlay, marks of 6 pixels
  std::unique_ptr<TffmpegForm> Fenetre() {
    auto f = Ouvre("cible.mkv");
    f->bitmapC = QImage(640, 480, QImage::Format_RGB888);
    f->bitmapC.fill(Qt::white);
    f->Largeur = 640;
    f->Hauteur = 480;
    f->tailleMarque = 6;
    f->Couleur.fill(0x0000FF);
    f->EchelleEdit->setText("1");
    return f;
  }
};

TEST_F(DessinVideo, AxesTournesEtSensTrigo) {
  auto f = Fenetre();
  const QPointF o(320, 240);
  const double a = pi / 6;  // 30 degrees down the screen
  f->P(bsOrigine) = o;
  f->P(bsAxeX) = o + 100 * QPointF(std::cos(a), std::sin(a));
  f->P(bsEchelle1) = {20, 460};
  f->P(bsEchelle2) = {120, 460};
  for (bool trigo : {true, false}) {
    f->signeY = trigo ? -1 : 1;
    const double b = a + f->signeY * pi / 2;
    f->P(bsAxeY) = o + 100 * QPointF(std::cos(b), std::sin(b));
    const QImage im = f->ImageAvecSurcouche();
    im.save(QString(VEX_ARTEFACTS "surcouche_axes_%1.png").arg(trigo ? "trigo" : "ecran"));
    for (double angle : {a, b}) {
      const double L = 0.95 * DistanceBord(angle, {o.x(), o.y()}, 640, 480);
      const int ex = 320 + static_cast<int>(std::lround(std::cos(angle) * L));
      const int ey = 240 + static_cast<int>(std::lround(std::sin(angle) * L));
      EXPECT_TRUE(RougePres(im, ex, ey)) << "arrow tip " << ex << "," << ey;
      // beyond the tip, and at the same distance the other way, nothing
      EXPECT_TRUE(Blanc(im, ex + static_cast<int>(std::lround(4 * std::cos(angle))),
                        ey + static_cast<int>(std::lround(4 * std::sin(angle)))));
      const int s = 480 / 16;
      // the arrow head's base, one head length back from the tip
      EXPECT_TRUE(RougePres(im, ex - static_cast<int>(std::lround(std::cos(angle) * s)),
                            ey - static_cast<int>(std::lround(std::sin(angle) * s))));
    }
    // "sens trigo": the Y axis up the screen (a tip above the origin), otherwise down
    const double L = 0.95 * DistanceBord(b, {o.x(), o.y()}, 640, 480);
    const int haut = 240 + static_cast<int>(std::lround(std::sin(b) * L));
    EXPECT_EQ(haut < 240, trigo);
    // the letters beside the handles
    const QPointF X = f->P(bsAxeX), Y = f->P(bsAxeY);
    EXPECT_GT(Rouges(im, QRect(std::lround(X.x()) + 6, std::lround(X.y()), 10, 14)), 5);
    EXPECT_GT(Rouges(im, QRect(std::lround(Y.x()) + 6, std::lround(Y.y()), 10, 14)), 5);
  }
  // without labels the letter goes (the axis itself passes there too)
  const QPointF X = f->P(bsAxeX);
  const QRect lettre(std::lround(X.x()) + 6, std::lround(X.y()), 10, 14);
  const int avec = Rouges(f->ImageAvecSurcouche(), lettre);
  f->EtiquetteCB->setChecked(false);
  EXPECT_LT(Rouges(f->ImageAvecSurcouche(), lettre) + 5, avec);
}

TEST_F(DessinVideo, OriginesMobiles) {
  auto f = Fenetre();
  f->origineMobileCB->setChecked(true);
  f->Nmes = 2;
  correctionRS().XY[0][0] = {200, 200};
  correctionRS().XY[0][1] = {400, 300};
  const int m = 6;
  for (int signe : {-1, 1}) {
    f->signeY = signe;
    const QImage im = f->ImageAvecSurcouche();
    im.save(QString(VEX_ARTEFACTS "surcouche_origines_%1.png").arg(signe < 0 ? "trigo" : "ecran"));
    for (QPoint o : {QPoint(200, 200), QPoint(400, 300)}) {
      // the horizontal arrow to the right, the vertical one up with "sens trigo", down without
      EXPECT_TRUE(Rouge(im, o.x() - 4 * m, o.y()));
      EXPECT_TRUE(RougePres(im, o.x() + 2 * m, o.y() - m));
      EXPECT_TRUE(RougePres(im, o.x() - m, o.y() + 2 * m * signe));
      EXPECT_FALSE(RougePres(im, o.x() - m, o.y() - 2 * m * signe));
    }
  }
}

TEST_F(DessinVideo, EtiquettesDeLEchelleEtDesPoints) {
  auto f = Fenetre();
  f->TraceEchCB->setChecked(true);
  f->P(bsOrigine) = {600, 40};
  f->P(bsAxeX) = {620, 40};
  f->P(bsAxeY) = {600, 20};
  // a vertical scale from (100, 400) up to (100, 100): its label turned, reading upwards from the middle
  f->P(bsEchelle1) = {100, 400};
  f->P(bsEchelle2) = {100, 100};
  QImage im = f->ImageAvecSurcouche();
  im.save(VEX_ARTEFACTS "surcouche_echelle_verticale.png");
  EXPECT_GT(Rouges(im, QRect(103, 210, 20, 38)), 10) << "the text above the middle, right of the line";
  EXPECT_EQ(Rouges(im, QRect(103, 252, 20, 40)), 0) << "nothing below the middle";
  // from right to left: horizontal, right of and below the middle
  f->P(bsEchelle1) = {400, 100};
  f->P(bsEchelle2) = {100, 100};
  im = f->ImageAvecSurcouche();
  im.save(VEX_ARTEFACTS "surcouche_echelle_horizontale.png");
  EXPECT_GT(Rouges(im, QRect(250, 102, 40, 16)), 10);
  EXPECT_EQ(Rouges(im, QRect(200, 70, 100, 28)), 0) << "nothing above the line";
  // the points' numbers: 2-5 with two points a frame, 5 with one
  f->TraceEchCB->setChecked(false);
  f->Nmes = 5;
  correctionRS().XY[1][4] = {200, 300};
  correctionRS().XY[2][4] = {400, 300};
  f->NbreSE->setValue(2);
  im = f->ImageAvecSurcouche();
  im.save(VEX_ARTEFACTS "surcouche_points.png");
  // crosses of 2m - 1 pixels each way
  EXPECT_TRUE(Rouge(im, 400 - 5, 300));
  EXPECT_TRUE(Rouge(im, 400 + 5, 300));
  EXPECT_FALSE(Rouge(im, 400 + 6, 297));
  const int large = Rouges(im, QRect(402 + 12, 302, 14, 14));
  f->NbreSE->setValue(1);
  im = f->ImageAvecSurcouche();
  EXPECT_GT(large, 0) << "\"2-5\" reaches past two characters";
  EXPECT_GT(Rouges(im, QRect(202, 302, 8, 12)), 0) << "\"5\"";
  EXPECT_EQ(Rouges(im, QRect(202 + 9, 302, 14, 14)), 0) << "one character only";
}

TEST_F(DessinVideo, OrigineHorsDeLImageEtAxeNul) {
  auto f = Fenetre();
  // an origin outside the picture, an X handle on the origin, a scale of zero length: drawn without harm
  for (QPointF o : {QPointF(-50, -50), QPointF(640, 480), QPointF(700, 100)}) {
    f->P(bsOrigine) = o;
    f->P(bsAxeX) = o;
    f->P(bsAxeY) = o + QPointF(0, -100);
    f->P(bsEchelle1) = f->P(bsEchelle2) = {10, 10};
    const QImage im = f->ImageAvecSurcouche();
    EXPECT_EQ(im.size(), QSize(640, 480));
  }
}

TEST_F(DessinVideo, Loupe) {
  auto f = Fenetre();
  f->TraceSurImage();
  f->MesureBtn->click();
  ASSERT_EQ(f->BorneSelect, bsMesure);
  // the sizes per factor, what they show, see-through bands at the picture's top-left corner
  struct Cas {
    int z, cote;
  };
  for (Cas c : {Cas{1, 101}, Cas{2, 102}, Cas{3, 99}, Cas{4, 100}, Cas{5, 105}}) {
    f->zoomUD->setValue(c.z);
    f->AfficheLoupe(3, 4);
    TLoupeForm* l = TLoupeForm::LoupeForm();
    ASSERT_TRUE(l && l->isVisible()) << c.z;
    const QImage& im = l->Contenu();
    im.save(QString(VEX_ARTEFACTS "loupe_z%1.png").arg(c.z));
    EXPECT_EQ(im.width(), std::min(c.cote, TLoupeForm::TailleMax));
    EXPECT_EQ(l->width(), c.cote);
    const TgeometrieLoupe& g = l->Geometrie();
    // left band (h - 3) * z wide and top band (h - 4) * z high: olive, outside the shape
    const QColor olive(128, 128, 0);
    EXPECT_EQ(im.pixelColor(g.bandeGauche - 1, g.cote - 3), olive);
    EXPECT_EQ(im.pixelColor(g.cote - 3, g.bandeHaut - 1), olive);
    EXPECT_EQ(g.bandeGauche, (g.h - 3) * c.z);
    EXPECT_FALSE(l->mask().contains(QPoint(g.bandeGauche - 1, g.cote / 2)));
    // the picture's corner pixel, white, enlarged z times just past the bands
    EXPECT_EQ(im.pixelColor(g.bandeGauche, g.bandeHaut), QColor(Qt::white));
    EXPECT_TRUE(l->mask().contains(QPoint(g.demi + 2, g.demi + 2)));
  }
  // z = 5 near the middle: a disc, not a square; 21 x 21 display pixels shown
  f->AfficheLoupe(300, 200);
  TLoupeForm* l = TLoupeForm::LoupeForm();
  EXPECT_EQ(l->Geometrie().droite - l->Geometrie().gauche, 21);
  EXPECT_TRUE(l->mask().contains(QPoint(50, 50)));
  EXPECT_FALSE(l->mask().contains(QPoint(3, 3)));
  EXPECT_FALSE(l->mask().contains(QPoint(97, 97)));
  EXPECT_EQ(l->cursor().shape(), Qt::BlankCursor);
  // the magnifier's events: a release anywhere on it records the point under its cross-hair
  QTest::mouseMove(f->ImgPreview, QPoint(300, 200));
  QTest::mouseRelease(l, Qt::LeftButton, {}, QPoint(20, 80));
  EXPECT_EQ(f->Nmes, 1);
  EXPECT_EQ(correctionRS().XY[1][0].x, 300 / f->pasZoom);
  EXPECT_EQ(correctionRS().XY[1][0].y, 200 / f->pasZoom);
  // the factor set to 1 hides it
  f->zoomUD->setValue(1);
  EXPECT_FALSE(l->isVisible());
  // closing the window frees it; the next user makes a new one
  f->AfficheLoupe(300, 200);
  f->close();
  EXPECT_EQ(TLoupeForm::LoupeForm(), nullptr);
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_NE(w->objectName(), "LoupeForm");
  auto g = Ouvre("cible.mkv");
  g->MesureBtn->click();
  QTest::mouseMove(g->ImgPreview, QPoint(100, 100));
  ASSERT_NE(TLoupeForm::LoupeForm(), nullptr);
  EXPECT_TRUE(TLoupeForm::LoupeForm()->isVisible());
}

TEST_F(DessinVideo, Rendu) {
  auto f = Ouvre("cible.mkv");
  f->MesureBtn->click();
  for (int n = 0; n < 3; ++n) Clic(*f, QPoint(100 + 30 * n, 150));
  QTest::mouseMove(f->ImgPreview, QPoint(400, 300));
  QImage rendu(f->size(), QImage::Format_ARGB32);
  f->render(&rendu);
  EXPECT_TRUE(rendu.save(VEX_ARTEFACTS "video_mesure.png"));
  TLoupeForm* l = TLoupeForm::LoupeForm();
  ASSERT_TRUE(l && l->isVisible());
  QImage loupe(l->size(), QImage::Format_ARGB32);
  loupe.fill(Qt::transparent);
  l->render(&loupe);
  EXPECT_TRUE(loupe.save(VEX_ARTEFACTS "video_loupe.png"));
}

}  // namespace
