/*
 * Checks the rotation, scaling and contrast colour of pictures. Rotation and scaling change the
 * picture in place and return false with a message on refusal, so the tests work on a copy of the
 * source and compare it with stored reference pictures or with values worked out by hand. The
 * contrast colour is tested on plain pictures, then on one where only the sampled points differ.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Images.h"

namespace {

// The common RGB888 format keeps differences of storage out of the comparison. A picture that
// fails to load is reported here and the test goes on with a null image.
QImage Reference(const char* nom) {
  QImage i(QString(VEX_SOURCE_DIR "/platform/tests/ref/") + nom);
  EXPECT_FALSE(i.isNull()) << nom;
  return i.convertToFormat(QImage::Format_RGB888);
}

// Pixel-identical pictures, told apart at the first differing pixel.
void ExigeIdentiques(const QImage& a, const QImage& b, const char* nom) {
  // The sizes come first, as reading pixels outside the second picture would be meaningless. A
  // failed assertion leaves this helper only, and the caller goes on with its next case.
  ASSERT_EQ(a.size(), b.size()) << nom;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      ASSERT_EQ(QColor(a.pixel(x, y)), QColor(b.pixel(x, y))) << nom << " at " << x << "," << y;
}

QImage Uni(int l, int h, QColor c) {
  QImage i(l, h, QImage::Format_RGB32);
  i.fill(c);
  return i;
}

TEST(TourneBitmap, QuartsDeTourCommeImageMagick) {
  const QImage source = Reference("source.ppm");
  const struct {
    // Quarter turns count modulo 4 in both directions: -1 equals 3, 6 equals 2, and 4 or 0 leaves
    // the picture as it was.
    int n;
    const char* reference;
  } cas[] = {{1, "tourne_1.ppm"}, {2, "tourne_2.ppm"}, {3, "tourne_3.ppm"},
             {-1, "tourne_3.ppm"}, {-3, "tourne_1.ppm"}, {6, "tourne_2.ppm"}, {4, "source.ppm"}, {0, "source.ppm"}};
  for (const auto& c : cas) {
    QImage image = source;
    ASSERT_TRUE(TourneBitmap(image, c.n));
    ExigeIdentiques(image.convertToFormat(QImage::Format_RGB888), Reference(c.reference), c.reference);
  }
}

TEST(TourneBitmap, TailleEtSens) {
  QImage image = Uni(100, 50, Qt::white);
  image.setPixelColor(0, 0, Qt::red);
  QImage quart = image;
  ASSERT_TRUE(TourneBitmap(quart, 1));
  EXPECT_EQ(quart.size(), QSize(50, 100));
  EXPECT_EQ(quart.pixelColor(49, 0), QColor(Qt::red));  // clockwise: top left to top right
  QImage demi = image;
  ASSERT_TRUE(TourneBitmap(demi, 2));
  EXPECT_EQ(demi.size(), QSize(100, 50));
  EXPECT_EQ(demi.pixelColor(99, 49), QColor(Qt::red));  // upside down
  // A rotation keeps the pixel format, while scaling turns the picture into RGB888.
  EXPECT_EQ(demi.format(), image.format());

  QImage vide;
  std::string erreur;
  EXPECT_FALSE(TourneBitmap(vide, 1, &erreur));
  EXPECT_EQ(erreur, "L'image est vide");
  EXPECT_TRUE(vide.isNull());
}

TEST(RedimensionneBitmap, CommeLeCalculDeReference) {
  const QImage source = Reference("source.ppm");
  const struct {
    double facteur;
    const char* reference;
  } cas[] = {{2.0, "redim_2.ppm"}, {1.5, "redim_1_5.ppm"}, {0.6, "redim_0_6.ppm"}, {2.3, "redim_2_3.ppm"}};
  for (const auto& c : cas) {
    QImage image = source;
    ASSERT_TRUE(RedimensionneBitmap(image, c.facteur));
    EXPECT_EQ(image.format(), QImage::Format_RGB888);
    ExigeIdentiques(image, Reference(c.reference), c.reference);
  }
}

TEST(RedimensionneBitmap, DoubleDunePetiteImage) {
  QImage image(10, 10, QImage::Format_ARGB32);
  image.fill(QColor(200, 100, 50, 128));
  image.setPixelColor(0, 0, QColor(10, 20, 30));
  image.setPixelColor(1, 0, QColor(11, 21, 31));
  image.setPixelColor(0, 1, QColor(13, 23, 33));
  image.setPixelColor(1, 1, QColor(14, 24, 34));
  // Results 0 and 1 both copy source point 0, and result 2 falls half way between points 0 and 1.
  // Along the row that is (10 + 11) / 2 = 10.5, cut to 10; along the column (10 + 13) / 2 = 11.5,
  // cut to 11; with all four (10 + 11 + 13 + 14) / 4 = 12.
  ASSERT_TRUE(RedimensionneBitmap(image, 2));
  EXPECT_EQ(image.size(), QSize(20, 20));
  // The source has an alpha channel, and the scaled picture must come out without one.
  EXPECT_FALSE(image.hasAlphaChannel());
  EXPECT_EQ(image.pixelColor(0, 0), QColor(10, 20, 30));  // copied
  EXPECT_EQ(image.pixelColor(1, 1), QColor(10, 20, 30));
  EXPECT_EQ(image.pixelColor(2, 0), QColor(10, 20, 30));  // half way along the row: 10.5 truncated
  EXPECT_EQ(image.pixelColor(0, 2), QColor(11, 21, 31));  // along the column: 11.5
  EXPECT_EQ(image.pixelColor(2, 2), QColor(12, 22, 32));  // four neighbours: 12
}

TEST(RedimensionneBitmap, ImageUnieResteUnie) {
  // Values are truncated, so weights adding up to slightly less than one would turn 77 into 76; a
  // plain picture reveals it at once.
  for (QColor c : {QColor(255, 255, 255), QColor(77, 77, 77), QColor(1, 254, 128)})
    for (double f : {0.37, 1.7, 3.0}) {
      QImage image = Uni(13, 7, c);
      ASSERT_TRUE(RedimensionneBitmap(image, f));
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ASSERT_EQ(image.pixelColor(x, y), c) << f << " " << x << "," << y;
    }
}

TEST(RedimensionneBitmap, EntreesRefusees) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // The two size limits are hit apart: 10 x 1 by 2001 gives a side of 20010 but only some 40
  // million points, while 10 x 10 by 2000 stays at 20000 a side and reaches 400 million. The
  // factor 1e300 must be refused before the size is turned into an integer, and 0.01 would leave a
  // tenth of a point.
  const struct {
    QSize taille;
    double facteur;
    const char* message;
  } cas[] = {
      {{10, 10}, 0, "Le facteur d'échelle doit être un nombre positif"},
      {{10, 10}, -2, "Le facteur d'échelle doit être un nombre positif"},
      {{10, 10}, nan, "Le facteur d'échelle doit être un nombre positif"},
      {{10, 10}, inf, "Le facteur d'échelle doit être un nombre positif"},
      {{10, 10}, 1e300, "Image trop grande : au plus 20000 points de côté et 100 millions de points"},
      {{10, 1}, 2001, "Image trop grande : au plus 20000 points de côté et 100 millions de points"},
      {{10, 10}, 2000, "Image trop grande : au plus 20000 points de côté et 100 millions de points"},
      {{10, 10}, 0.01, "Facteur d'échelle trop petit : l'image n'aurait plus de point"},
      {{0, 0}, 2, "L'image est vide"},
  };
  for (const auto& c : cas) {
    QImage image = c.taille.isEmpty() ? QImage() : Uni(c.taille.width(), c.taille.height(), Qt::blue);
    const QImage avant = image;
    std::string erreur;
    EXPECT_FALSE(RedimensionneBitmap(image, c.facteur, &erreur)) << c.facteur;
    EXPECT_EQ(erreur, c.message) << c.facteur;
    // A refusal must leave the picture as it was.
    EXPECT_EQ(image, avant);
  }
}

TEST(CouleurContraste, ImagesUnies) {
  // The colour is opposed channel by channel in these cases: 200 or 255 gives 0, while 0 or 128
  // gives 0xC0.
  const struct {
    QColor fond, attendue;
  } cas[] = {
      {QColor(255, 255, 255), QColor(0, 0, 0)},          // light grey: dark
      {QColor(200, 200, 200), QColor(0, 0, 0)},
      {QColor(0, 0, 0), QColor(0xC0, 0xC0, 0xC0)},       // dark grey: light
      {QColor(128, 128, 128), QColor(0xC0, 0xC0, 0xC0)},
      {QColor(255, 0, 0), QColor(0, 0xC0, 0xC0)},        // red: cyan
      {QColor(0, 0, 255), QColor(0xC0, 0xC0, 0)},        // blue: yellow
      {QColor(0, 255, 0), QColor(0xC0, 0, 0xC0)},        // green: magenta
  };
  for (const auto& c : cas) {
    EXPECT_EQ(CouleurContraste(Uni(90, 45, c.fond)), c.attendue) << c.fond.name().toStdString();
    // Six points are fewer than the 64 samples, so the sample positions must stay inside such a
    // small picture.
    EXPECT_EQ(CouleurContraste(Uni(3, 2, c.fond)), c.attendue) << "small " << c.fond.name().toStdString();
  }
  EXPECT_EQ(CouleurContraste(QImage()), QColor(0xC0, 0xC0, 0xC0));  // nothing to sample: as on black
}

TEST(CouleurContraste, SeulsLesPointsEchantillonsComptent) {
  // a black picture white at the 64 sample points reads as white
  QImage image = Uni(90, 45, Qt::black);
  // The samples divide each side by 9: 90 / 9 = 10 and 45 / 9 = 5, so they lie at x = 10 to 80 and
  // y = 5 to 40. An average over the whole picture, with 64 white points among 4050, would come
  // out nearly black.
  for (int i = 1; i <= 8; ++i)
    for (int j = 1; j <= 8; ++j) image.setPixelColor(10 * j, 5 * i, Qt::white);
  EXPECT_EQ(CouleurContraste(image), QColor(0, 0, 0));
}

}  // namespace
