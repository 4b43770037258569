/*
 * Draws sound extracts and point curves into in-memory images, then checks exact pixel colours and
 * the scales the drawing leaves in the graph. Helpers supply a gray canvas, synthetic samples and
 * the rows or count of a colour. A test sets the area and index range first and draws next. Only
 * then does it read pixels, `Enveloppe`, `mondeY` or `Xecran`, because these reflect the last
 * drawing.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>

#include "acquisition/grapheu/Grapheu.h"
#include "fileio/Wav.h"

using namespace grapheu;

namespace {
// Opaque values: `pixel()` on an RGB32 image reports alpha 0xff, so plain equality works.
constexpr QRgb Blanc = 0xffffffff, Bleu = 0xff0000ff, Rouge = 0xffff0000, Noir = 0xff000000, Vert = 0xff00ff00;

// The gray fill differs from all five colours above, so a match can only come from the drawing. A
// new QImage has undefined contents until it is filled.
QImage Image(int l, int h) {
  QImage i(l, h, QImage::Format_RGB32);
  i.fill(Qt::gray);
  return i;
}

// Rows of column x whose colour is c.
std::vector<int> Lignes(const QImage& i, int x, QRgb c) {
  std::vector<int> l;
  // Scanned from the top down, so `front()` is the highest matching row and `back()` the lowest;
  // the list is empty when the colour is absent.
  for (int y = 0; y < i.height(); ++y)
    if (i.pixel(x, y) == c) l.push_back(y);
  return l;
}

int Compte(const QImage& i, QRgb c) {
  int n = 0;
  for (int y = 0; y < i.height(); ++y)
    for (int x = 0; x < i.width(); ++x) n += i.pixel(x, y) == c;
  return n;
}

// The left channel is a 0.9 sine with a period of about 126 samples. The right one alternates
// -0.99 and 0.99, so two neighbouring samples already span its whole range. In mono `valeurBis`
// stays empty.
TvecteurSon Sinus(int n, bool stereo) {
  TvecteurSon v;
  v.FNbrePoints = n;
  v.freqAudio = 44100;
  v.stereo = stereo;
  v.valeur.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v.valeur[static_cast<size_t>(i)] = 0.9f * static_cast<float>(std::sin(i * 0.05));
  if (stereo) {
    v.valeurBis.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v.valeurBis[static_cast<size_t>(i)] = i % 2 ? 0.99f : -0.99f;
  }
  return v;
}

void Dessine(TgrapheSon& g, QImage& image) {
  // The painter ends with this function, so the image can be read or saved as soon as it returns.
  QPainter p(&image);
  g.DrawG(p);
}
}  // namespace

TEST(TgrapheSon, DirectAtFiveSamplesPerPixelEnvelopeBeyond) {
  const TvecteurSon v = Sinus(2000, false);
  struct Cas {
    // The limit applies to `fin - debut`, not to `fin`: over 100 pixels, 500 is still drawn
    // directly and 501 gives the envelope, whether the extract starts at 0 or 100.
    int debut, fin;
    bool enveloppe;
  } cas[] = {{0, 500, false}, {0, 501, true}, {100, 600, false}, {100, 601, true}, {0, 50, false}};
  for (const Cas& c : cas) {
    TgrapheSon g;
    g.vecteurSon = &v;
    g.LimiteCourbe = {0, 0, 100, 80};
    g.debutS = c.debut;
    g.finS = c.fin;
    QImage i = Image(100, 80);
    Dessine(g, i);
    EXPECT_EQ(g.Enveloppe, c.enveloppe) << c.debut << ".." << c.fin;
    EXPECT_GT(Compte(i, Bleu), 50);
    EXPECT_EQ(Compte(i, Rouge), 0);
    // +0.9 and -0.9 within the full height: rows 4 and 76 of a 80-pixel area centred on 40
    EXPECT_NEAR(g.mondeY.b, 40, 1e-12);
    EXPECT_NEAR(g.mondeY.a, -40, 1e-12);
  }
}

TEST(TgrapheSon, EmptyExtractLeavesOnlyTheWhiteArea) {
  const TvecteurSon v = Sinus(100, true);
  // 10 makes the end equal to the start, 5 puts it before the start.
  for (int fin : {10, 5}) {
    TgrapheSon g;
    g.vecteurSon = &v;
    g.LimiteCourbe = {10, 5, 90, 45};
    g.debutS = 10;
    g.finS = fin;
    QImage i = Image(100, 50);
    Dessine(g, i);
    // Exactly 3200 white pixels means that no curve covers any of them. The right edge is
    // exclusive: columns 10 to 89 are white, while 9 and 90 keep the gray.
    EXPECT_EQ(Compte(i, Blanc), 80 * 40);
    EXPECT_EQ(i.pixel(9, 20), QColor(Qt::gray).rgb());
    EXPECT_EQ(i.pixel(90, 20), QColor(Qt::gray).rgb());
  }
}

TEST(TgrapheSon, StereoDrawsBlueThenRedOverTheFullHeight) {
  const TvecteurSon v = Sinus(20000, true);
  TgrapheSon g;
  g.vecteurSon = &v;
  g.LimiteCourbe = {2, 0, 402, 200};
  g.debutS = 0;
  // `finS` is an inclusive index, hence the -1.
  g.finS = v.NbrePoints() - 1;
  QImage i = Image(404, 200);
  Dessine(g, i);
  ASSERT_TRUE(g.Enveloppe);
  i.save("grapheu_stereo.png");
  // the right channel alternates +-0.99: each column spans rows 1..199, drawn red over the blue
  for (int x : {2, 100, 400}) {
    const auto rouges = Lignes(i, x, Rouge);
    ASSERT_FALSE(rouges.empty()) << x;
    EXPECT_EQ(rouges.front(), 1) << x;
    EXPECT_EQ(rouges.back(), 199) << x;
  }
  // nothing past the last column the envelope draws (Right - 2)
  EXPECT_TRUE(Lignes(i, 401, Rouge).empty());
  // the left channel alone, as the envelope draws it
  TvecteurSon mono = Sinus(20000, false);
  // The mono sound has the same left samples as `v`, but no red hides the blue. The graph keeps
  // its area and bounds; only the pointer changes.
  g.vecteurSon = &mono;
  QImage j = Image(404, 200);
  Dessine(g, j);
  j.save("grapheu_mono.png");
  // 19999 / 400 truncates to 49, so column c covers samples 49c to 49c + 48; column 398 covers
  // 19502 to 19550.
  const int k = (20000 - 1) / 400;  // Trunc((finS - debutS) / width)
  for (int c : {0, 37, 250, 398}) {
    // Both start outside the sample range, so the first sample replaces them.
    float mi = 2, ma = -2;
    for (int s = c * k; s < (c + 1) * k; ++s) {
      mi = std::min(mi, mono.valeur[static_cast<size_t>(s)]);
      ma = std::max(ma, mono.valeur[static_cast<size_t>(s)]);
    }
    // Rows grow downwards, so the maximum gives the top row `y1` and the minimum the bottom row
    // `y2`.
    int y1 = 0, y2 = 0;
    g.mondeY.ToScreen(ma, y1);
    g.mondeY.ToScreen(mi, y2);
    const auto bleus = Lignes(j, 2 + c, Bleu);
    ASSERT_FALSE(bleus.empty()) << c;
    EXPECT_EQ(bleus.front(), y1) << c;
    EXPECT_EQ(bleus.back(), y2) << c;
  }
}

TEST(TgrapheSon, XecranOfTheBandEdges) {
  const TvecteurSon v = Sinus(1001, false);
  TgrapheSon g;
  g.vecteurSon = &v;
  g.LimiteCourbe = {2, 0, 502, 100};
  g.debutS = 0;
  g.finS = 1000;
  QImage i = Image(504, 100);
  Dessine(g, i);
  // One sample is half a pixel, offset by 2, and halves round to the even pixel: 3 gives 3.5, so
  // 4; 5 gives 4.5, also 4; 7 gives 5.5, so 6.
  struct Cas {
    double indice;
    int pixel;
  } cas[] = {{0, 2}, {1000, 502}, {500, 252}, {3, 4}, {5, 4}, {7, 6}, {999, 502}};
  for (const Cas& c : cas) EXPECT_EQ(g.Xecran(c.indice), c.pixel) << c.indice;
  double x = 0, y = 0;
  // The inverse way: (252 - 2) / 0.5 = 500, and row 50 is the middle of 100, so 0.
  g.MondeXY(252, 50, x, y);
  EXPECT_DOUBLE_EQ(x, 500);
  EXPECT_DOUBLE_EQ(y, 0);
  // counted from debutS
  g.debutS = 100;
  g.finS = 1000;
  // Drawn again after the bounds change: 900 samples now fill the same 500 pixels.
  Dessine(g, i);
  EXPECT_EQ(g.Xecran(100), 2);
  EXPECT_EQ(g.Xecran(1000), 502);
}

TEST(Tgraphe, SkipsMissingAndTopRowPointsAndJoinsTheNext) {
  Tgraphe g;
  g.LimiteCourbe = {0, 0, 200, 101};
  g.mondeX.mini = 0;
  g.mondeX.maxi = 20;
  g.mondeY.mini = 0;
  g.mondeY.maxi = 1;
  g.debutG = 0;
  g.finG = 20;
  g.wL = true;
  for (int i = 0; i <= 20; ++i) {
    g.ValeurX[i] = i;
    g.ValeurY[i] = 0.5;
  }
  // One index step is 10 pixels, so the skipped points 5 and 12 lie at columns 50 and 120, which
  // the checks below surround.
  g.ValeurY[5] = NAN;  // pixel -1
  g.ValeurY[12] = 1;   // top row, 0
  QImage i = Image(200, 101);
  {
    QPainter p(&i);
    g.DrawG(p);
  }
  i.save("grapheu_profil.png");
  // 0.5 is row 51 (Round(50.5) to even 50? no: 101 - 0.5 * 101 = 50.5 -> 50)
  int y = 0;
  g.mondeY.ToScreen(0.5, y);
  EXPECT_EQ(y, 50);
  // the line goes on through the skipped points, at the same height
  for (int x : {45, 50, 55, 115, 120, 125, 190}) EXPECT_EQ(i.pixel(x, 50), Noir) << x;
  // nothing goes up to the top row
  for (int x = 0; x < 200; ++x) EXPECT_NE(i.pixel(x, 0), Noir) << x;
  // the components in their colours: red and green drawn, blue off
  g.wR = g.wG = true;
  for (int k = 0; k <= 20; ++k) {
    g.rougeY[k] = 0.25;
    g.vertY[k] = 0.75;
  }
  QImage j = Image(200, 101);
  {
    QPainter p(&j);
    g.DrawG(p);
  }
  int yr = 0, yv = 0;
  g.mondeY.ToScreen(0.25, yr);
  g.mondeY.ToScreen(0.75, yv);
  EXPECT_EQ(j.pixel(100, yr), Rouge);
  EXPECT_EQ(j.pixel(100, yv), Vert);
  EXPECT_EQ(Compte(j, Bleu), 0);
}

TEST(Tgraphe, IndexBoundsClampedAndKept) {
  Tgraphe g;
  g.LimiteCourbe = {0, 0, 100, 100};
  g.mondeX.mini = -4096;
  g.mondeX.maxi = 4096;
  g.debutG = -5000;
  g.finG = 9000;
  g.wL = true;
  for (int k = IndiceOptiqueMin; k <= IndiceOptiqueMax; ++k) {
    g.ValeurX[k] = k;
    g.ValeurY[k] = 0.5;
  }
  QImage i = Image(100, 100);
  QPainter p(&i);
  g.DrawG(p);
  // The drawing writes the clamped bounds back into the fields.
  EXPECT_EQ(g.debutG, -4096);
  EXPECT_EQ(g.finG, 4096);
  g.dimPix = 0.5;
  g.decalage = 3;
  // Column 50 is the middle of -4096..4096, index 0, so only `decalage` remains.
  EXPECT_DOUBLE_EQ(g.getXmonde(50), 3);
  EXPECT_DOUBLE_EQ(g.getXmonde(100), 0.5 * 4096 + 3);
}

TEST(Tgraphe, ReadingLineAndGapMarker) {
  Tgraphe g;
  g.LimiteCourbe = {0, 0, 100, 60};
  QImage i = Image(100, 61);
  i.fill(Qt::white);
  {
    QPainter p(&i);
    // Equal positions draw nothing, as the all-white count confirms.
    g.TraceEcart(p, 30, 30);
  }
  EXPECT_EQ(Compte(i, Blanc), 100 * 61);
  {
    QPainter p(&i);
    g.TraceEcart(p, 20, 70);
    g.TraceReticule(p, 80);
  }
  // The bottom limit 60 is included, so a vertical line has 61 pixels; the image is one row taller
  // than the area for that reason.
  EXPECT_EQ(Lignes(i, 20, Noir).size(), 61u);
  EXPECT_EQ(Lignes(i, 80, Noir).size(), 61u);
  // Between the two lines, the marker shows at mid-height, row 30, and leaves row 10 white.
  EXPECT_NE(i.pixel(45, 30), Blanc);
  EXPECT_EQ(i.pixel(45, 10), Blanc);
}
