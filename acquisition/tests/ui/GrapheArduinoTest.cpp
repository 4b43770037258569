/*
 * Renders TgrapheArduino through TdessinArduino into an in-memory image and checks the result
 * pixel by pixel. Remplit loads known samples and Dessine draws them and keeps a PNG for the eye.
 * The curve tests then ask RealToWindow where a sample should lie and look for the curve's colour
 * there, so the expected places follow the graph's own scaling instead of fixed coordinates.
 * Several tests alter the same graph between two drawings, so the order of their statements
 * matters.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "ui/GrapheArduino.h"

namespace {

constexpr int L = 640, H = 400;

// six channels: sines of growing frequency and a ramp, on 0..10 s
void Remplit(TgrapheArduino& g, int n) {
  // n must be at least 2, as the step divides by n - 1. With n = 500, sample 250 falls at t = 10 ×
  // 250 / 499, about 5.01 s, where the ramp of channel 6 is near 0.01.
  for (int j = 0; j < n; ++j) {
    const double t = 10.0 * j / (n - 1);
    g.monde[0]->Valeur[j] = t;
    for (int i = 1; i <= 5; ++i) g.monde[i]->Valeur[j] = std::sin(t * i * 0.6) * i;
    g.monde[6]->Valeur[j] = t - 5;
  }
  g.monde[0]->nom = "t";
  g.monde[0]->unite = "s";
  g.monde[1]->nom = "U";
  g.monde[1]->unite = "V";
  for (auto& m : g.monde) m->MinMaxData = true;
  g.setNbrePoints(n);
  g.mondeMax = 6;
}

QImage Dessine(TgrapheArduino& g, const char* nom) {
  QImage im(L, H, QImage::Format_RGB32);
  {
    // The inner block ends the painter before the image is saved and returned; a QImage should not
    // be copied or written while a painter is still active on it.
    QPainter p(&im);
    TdessinArduino d;
    d.DrawG(g, p, im.rect());
  }
  QDir().mkpath("png");
  im.save(QString("png/graphe_arduino_%1.png").arg(nom));
  return im;
}

// the colour of a curve near its computed pixel (the pen is one pixel wide: a small neighbourhood)
bool Pres(const QImage& im, int x, int y, QColor c) {
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      const int px = x + dx, py = y + dy;
      // The bounds are tested first because pixelColor is not valid outside the image. The colour
      // must match exactly, so a blended pixel does not count.
      if (px >= 0 && py >= 0 && px < im.width() && py < im.height() && im.pixelColor(px, py) == c) return true;
    }
  return false;
}

TEST(DessinArduino, CourbesAuxPositionsDesMondes) {
  TgrapheArduino g;
  Remplit(g, 500);
  const QImage im = Dessine(g, "courbes");
  EXPECT_EQ(g.LimiteCourbe.left, 48);
  EXPECT_EQ(g.LimiteCourbe.bottom, H - 1 - 24);
  const TmondeArduino &m0 = *g.monde[0], &m2 = *g.monde[2];
  // Samples spread along the sweep, away from both ends; the index is printed on failure to tell
  // which one was missed.
  for (int j : {37, 123, 250, 411}) {
    int x, y;
    ASSERT_TRUE(m0.RealToWindow(m0.Valeur[j], x));
    ASSERT_TRUE(m2.RealToWindow(m2.Valeur[j], y));
    EXPECT_TRUE(Pres(im, x, y, Qt::red)) << j;
  }
  // the ramp of channel 6 in yellow, from the lower left to the upper right
  int x, y;
  ASSERT_TRUE(g.monde[6]->RealToWindow(g.monde[6]->Valeur[250], y));
  ASSERT_TRUE(m0.RealToWindow(m0.Valeur[250], x));
  EXPECT_TRUE(Pres(im, x, y, Qt::yellow));
  EXPECT_EQ(im.pixelColor(L - 5, 3), QColor(Qt::white));
}

TEST(DessinArduino, MoinsDeNeufPointsEtBornes) {
  TgrapheArduino g;
  Remplit(g, 8);
  const QImage im = Dessine(g, "huit_points");
  int x, y;
  ASSERT_TRUE(g.monde[0]->RealToWindow(g.monde[0]->Valeur[4], x));
  ASSERT_TRUE(g.monde[2]->RealToWindow(g.monde[2]->Valeur[4], y));
  // Eight samples, one short of the nine needed, leave no red at the place computed for sample 4.
  EXPECT_FALSE(Pres(im, x, y, Qt::red));  // axes only
  g.mondeMax = 9;
  Dessine(g, "huit_points");
  // Drawing itself brings an excessive mondeMax back to the last channel, 6.
  EXPECT_EQ(g.mondeMax, 6);
  g.mondeMax = -1;  // nothing drawn at all
  QImage vierge(L, H, QImage::Format_RGB32);
  // A new QImage has undefined content, so a known grey is laid down first to prove that the
  // drawing left the centre alone.
  vierge.fill(Qt::gray);
  {
    QPainter p(&vierge);
    TdessinArduino d;
    d.DrawG(g, p, vierge.rect());
  }
  EXPECT_EQ(vierge.pixelColor(L / 2, H / 2), QColor(Qt::gray));
}

TEST(DessinArduino, PointsEtXY) {
  TgrapheArduino g;
  Remplit(g, 40);
  g.modePoint = true;
  g.mondeMax = 1;
  g.monde[0]->valeurC = 5;
  g.monde[1]->valeurC = 0.5;
  QImage im = Dessine(g, "points");
  int x, y;
  ASSERT_TRUE(g.monde[0]->RealToWindow(g.monde[0]->Valeur[10], x));
  ASSERT_TRUE(g.monde[1]->RealToWindow(g.monde[1]->Valeur[10], y));
  // Point mode is checked on the exact pixel, without the neighbourhood allowed for curves.
  EXPECT_EQ(im.pixelColor(x, y), QColor(Qt::blue));
  // XY: channel 2 against channel 1, in the second channel's colour
  g.mondeMax = 2;
  im = Dessine(g, "xy");
  ASSERT_TRUE(g.monde[1]->RealToWindow(g.monde[1]->Valeur[10], x));
  ASSERT_TRUE(g.monde[2]->RealToWindow(g.monde[2]->Valeur[10], y));
  EXPECT_EQ(im.pixelColor(x, y), QColor(Qt::red));
}

TEST(DessinArduino, RouleauEtBalayageEnCours) {
  TgrapheArduino g;
  Remplit(g, 300);
  g.mondeMax = 1;
  g.indexRoll = 100;
  // The same spacing as the recorded abscissas: 300 samples over 10 s make 299 intervals.
  g.deltatRoll = 10.0 / 299;
  const QImage im = Dessine(g, "rouleau_pas_fixe");
  // the oldest sample (100) on the left edge
  int x, y;
  ASSERT_TRUE(g.monde[0]->RealToWindow(0, x));
  ASSERT_TRUE(g.monde[1]->RealToWindow(g.monde[1]->Valeur[100], y));
  EXPECT_TRUE(Pres(im, x, y, Qt::blue));
  g.deltatRoll = 0;  // recorded abscissas, less that of the oldest sample
  const QImage im2 = Dessine(g, "rouleau");
  // Sample 150 is expected 50 intervals after the oldest one, at 50 × 10 / 299, about 1.67 s.
  ASSERT_TRUE(g.monde[0]->RealToWindow(g.monde[0]->Valeur[150] - g.monde[0]->Valeur[100], x));
  ASSERT_TRUE(g.monde[1]->RealToWindow(g.monde[1]->Valeur[150], y));
  EXPECT_TRUE(Pres(im2, x, y, Qt::blue));
  // a sweep under way in silver over the curves, and NaN samples skipped
  g.indexRoll = 0;
  for (int j = 0; j < 100; ++j) {
    g.monde[0]->ValeurNew[j] = j * 0.05;
    g.monde[1]->ValeurNew[j] = -0.5;
  }
  g.monde[1]->Valeur[20] = NAN;
  g.NbrePointsNew = 100;
  const QImage im3 = Dessine(g, "balayage");
  // Abscissa 2.5 is that of new sample 50 (50 × 0.05), in the middle of a sweep that is flat at
  // -0.5.
  ASSERT_TRUE(g.monde[0]->RealToWindow(2.5, x));
  ASSERT_TRUE(g.monde[1]->RealToWindow(-0.5, y));
  EXPECT_TRUE(Pres(im3, x, y, QColor(192, 192, 192)));
}

TEST(DessinArduino, Oscilloscope) {
  TgrapheArduino g;
  Remplit(g, 683);
  for (int j = 0; j < 683; ++j) g.monde[0]->Valeur[j] = j * 5000.0 / 682;
  g.isOscillo = true;
  g.monde[0]->miniStr = "0";
  g.monde[0]->maxiStr = "5000";
  g.avecSinc = true;
  g.ordreSinc = 12;
  Dessine(g, "oscillo");
  EXPECT_EQ(g.LimiteCourbe.left, 52);
  EXPECT_EQ(g.ordreSinc, 11);  // 683 × 12 would pass 8192 points
  // 683 × 12 = 8196 goes past the limit, while 683 × 11 = 7513 fits.
  EXPECT_EQ(g.NbreSinc, 683 * 11);
  EXPECT_EQ(g.monde[0]->getTitreOscillo(), "t/ms");
  EXPECT_EQ(g.monde[0]->deltaAxe, 2000);
}

}  // namespace
