// The cache's BMP files read back by Qt's own reader, pixel for pixel: both pixel sizes of the decoders, widths whose
// rows need padding, and a picture that cannot be written; the writer thread of the cache pass.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <string>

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
  // a folder standing at the file's place: the file cannot take its name, and nothing is left beside it
  ASSERT_TRUE(QDir(dossier.path()).mkdir("d.bmp"));
  EXPECT_FALSE(EcritBMP24(dossier.filePath("d.bmp").toStdString(), im));
  EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files), QStringList());
}

// a picture whose every pixel tells its frame: blue = k
TImageAV Image(int k, int bits = 32) {
  TImageAV im;
  im.Redimensionne(64, 48, bits);
  for (int y = 0; y < im.Height; ++y)
    for (int x = 0; x < im.Width; ++x) im.Ligne(y)[x * im.BytesPerPixel()] = static_cast<uint8_t>(k);
  return im;
}

std::string Nom(const QTemporaryDir& d, int k) { return d.filePath(QString("test%1.bmp").arg(k)).toStdString(); }

// every file present is whole and holds its own frame; no temporary file is left
void VerifieFichiers(const QTemporaryDir& d) {
  const QStringList tous = QDir(d.path()).entryList(QDir::Files);
  for (const QString& n : tous) {
    ASSERT_TRUE(n.endsWith(".bmp")) << n.toStdString();
    const int k = n.mid(4, n.size() - 8).toInt();
    const QImage lu(d.filePath(n), "BMP");
    ASSERT_EQ(lu.size(), QSize(64, 48)) << n.toStdString();
    EXPECT_EQ(lu.pixel(63, 47), qRgb(0, 0, k)) << n.toStdString();
  }
}

TEST(EcrivainCache, EcritChaqueImageDansSonFichier) {
  QTemporaryDir d;
  TEcrivainCache e(2);
  TImageAV im;
  for (int k = 0; k < 40; ++k) {
    // the writer keeps its own copy: the decoder's picture changes at once
    im = Image(k, k % 2 ? 24 : 32);
    e.Ecrit(Nom(d, k), im);
    im = Image(255);
  }
  e.Attend();
  EXPECT_EQ(QDir(d.path()).entryList(QDir::Files).size(), 40);
  VerifieFichiers(d);
  // a file that cannot be written is left out; the next ones are written
  e.Ecrit(d.filePath("absent/x.bmp").toStdString(), Image(1));
  e.Ecrit(Nom(d, 40), Image(40));
  e.Attend();
  EXPECT_EQ(QDir(d.path()).entryList(QDir::Files).size(), 41);
  EXPECT_TRUE(e.Actif());
}

TEST(EcrivainCache, AbandonSansFichierAMoitieNiFil) {
  for (bool detruit : {false, true}) {
    SCOPED_TRACE(detruit ? "destroyed" : "Abandonne");
    QTemporaryDir d;
    {
      TEcrivainCache e(3);
      for (int k = 0; k < 30; ++k) e.Ecrit(Nom(d, k), Image(k));
      if (!detruit) {
        e.Abandonne();
        EXPECT_FALSE(e.Actif());
        VerifieFichiers(d);
        // the frames dropped were never started: the writer can be used again
        e.Ecrit(Nom(d, 99), Image(99));
        e.Attend();
        EXPECT_TRUE(QFile::exists(QString::fromStdString(Nom(d, 99))));
      }
    }
    VerifieFichiers(d);
  }
}
}  // namespace
