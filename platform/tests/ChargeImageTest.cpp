// The picture loader against PIL's decoding of the same files (acquisition/tests/intensite/fabrique_images.py).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "platform/ChargeImage.h"

namespace {
const QString Images = QStringLiteral(VEX_SOURCE_DIR "/acquisition/tests/intensite/images/");

// the PPM that PIL wrote, read by hand
QImage LitPpm(const QString& nom) {
  // Fifteen bytes must cover the three header lines. For 400 x 60 these are "P6", "400 60" and
  // "255", 14 bytes with their line ends, so width and height may have seven digits together at
  // most.
  QFile f(Images + nom);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  const QList<QByteArray> entete = f.read(15).split('\n');
  const int l = entete[1].split(' ')[0].toInt(), h = entete[1].split(' ')[1].toInt();
  // The 3 counts the line ends that split removed: 2 + 6 + 3 + 3 = 14, the first pixel byte.
  f.seek(entete[0].size() + entete[1].size() + entete[2].size() + 3);
  QImage im(l, h, QImage::Format_RGB888);
  // Row by row, because QImage pads its lines to a multiple of four bytes while the PPM does not.
  for (int y = 0; y < h; ++y) f.read(reinterpret_cast<char*>(im.scanLine(y)), l * 3);
  return im;
}

// Walks the size of a, so b must be at least as large: callers compare the sizes first. Padding
// bytes are left out.
int EcartMaxi(const QImage& a, const QImage& b) {
  int e = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width() * 3; ++x) e = std::max(e, std::abs(a.constScanLine(y)[x] - b.constScanLine(y)[x]));
  return e;
}
}  // namespace

TEST(ChargeImage, EachFormatDecodesAsPilDoes) {
  const struct {
    const char *fichier, *reference;
    // Largest difference allowed per colour byte; JPEG decoders may round differently, the other
    // formats must match exactly.
    int ecart;
  } cas[] = {{"franges.png", "franges.ppm", 0}, {"franges.bmp", "franges.ppm", 0}, {"franges.gif", "franges.ppm", 0},
             {"franges.jpg", "franges_jpg.ppm", 2}, {"couleurs.png", "couleurs.ppm", 0}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.fichier);
    QImage im;
    ASSERT_TRUE(ChargeImage(Images + c.fichier, im));
    const QImage ref = LitPpm(c.reference);
    EXPECT_EQ(im.format(), QImage::Format_RGB888);
    ASSERT_EQ(im.size(), ref.size());
    EXPECT_LE(EcartMaxi(im, ref), c.ecart);
  }
}

TEST(ChargeImage, RefusedFilesLeaveThePictureAndWriteNothing) {
  QTemporaryDir dir;
  const QString d = dir.path() + "/";
  QFile::copy(Images + "franges.png", d + "photo.PNG");
  // PNG bytes under another extension: refused, so the extension counts and not just the content.
  QFile::copy(Images + "franges.png", d + "photo.tif");
  QFile::copy(Images + "geante.png", d + "geante.png");
  QFile f(d + "abime.jpg");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("\xFF\xD8\xFF pas une image");
  f.close();
  // A small picture that each refusal must leave in place.
  QImage im(2, 3, QImage::Format_RGB888);
  im.fill(Qt::red);
  for (const char* nom : {"photo.tif", "abime.jpg", "geante.png", "absente.png", "sans_extension"}) {
    QString erreur;
    EXPECT_FALSE(ChargeImage(d + nom, im, &erreur)) << nom;
    EXPECT_EQ(erreur, "Format d'image non reconnu : " + d + nom);
    EXPECT_EQ(im.size(), QSize(2, 3));
  }
  ASSERT_TRUE(ChargeImage(d + "photo.PNG", im));  // upper-case extension
  EXPECT_EQ(im.size(), QSize(400, 60));
  // The four are photo.PNG, photo.tif, geante.png and abime.jpg; the other two names tried were
  // never created.
  EXPECT_EQ(QDir(d).entryList(QDir::Files).size(), 4);  // nothing written beside the pictures
}
