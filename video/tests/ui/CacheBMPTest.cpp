// The cache's BMP files read back by Qt's own reader, pixel for pixel: both pixel sizes of the decoders, widths whose
// rows need padding, and a picture that cannot be written.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "video/av/ImageAV.h"
#include "video/ui/CacheBMP.h"

namespace {
TEST(CacheBMP, SeRelitPixelPourPixel) {
  QTemporaryDir dossier;
  for (int bits : {24, 32})
    for (int largeur : {1, 2, 3, 4, 5, 7}) {
      SCOPED_TRACE(testing::Message() << bits << " bits, largeur " << largeur);
      TImageAV im;
      const int hauteur = 3;
      im.Redimensionne(largeur, hauteur, bits);
      for (int y = 0; y < hauteur; ++y)
        for (int x = 0; x < largeur; ++x) {
          uint8_t* p = im.Ligne(y) + x * im.BytesPerPixel();
          p[0] = static_cast<uint8_t>(10 * x + y);       // blue
          p[1] = static_cast<uint8_t>(100 + 7 * y);      // green
          p[2] = static_cast<uint8_t>(200 + x + 3 * y);  // red
          if (bits == 32) p[3] = 255;
        }
      const std::string nom = dossier.filePath("f.bmp").toStdString();
      ASSERT_TRUE(EcritBMP24(nom, im));
      const QImage lu(QString::fromStdString(nom), "BMP");
      ASSERT_EQ(lu.size(), QSize(largeur, hauteur));
      EXPECT_EQ(lu.depth(), 32);  // Qt reads 24-bit files as RGB32
      for (int y = 0; y < hauteur; ++y)
        for (int x = 0; x < largeur; ++x)
          EXPECT_EQ(lu.pixel(x, y), qRgb(200 + x + 3 * y, 100 + 7 * y, 10 * x + y)) << x << "," << y;
    }
}

TEST(CacheBMP, RefuseCeQuIlNePeutEcrire) {
  QTemporaryDir dossier;
  TImageAV vide;
  EXPECT_FALSE(EcritBMP24(dossier.filePath("v.bmp").toStdString(), vide));
  TImageAV im;
  im.Redimensionne(4, 4, 24);
  EXPECT_FALSE(EcritBMP24(dossier.filePath("absent/f.bmp").toStdString(), im));
}
}  // namespace
