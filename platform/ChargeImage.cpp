/*
 * Loads pictures from a named file or from bytes in memory; both entries build a reader and share
 * one helper that bounds memory, decodes and converts to RGB888.
 */
#include "platform/ChargeImage.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

#include "platform/TexteQt.h"

namespace {
bool Decode(QImageReader& lecteur, QImage& image) {
  // Qt keeps this limit for the whole process, not per reader.
  lecteur.setAllocationLimit(LimiteImageMo);
  // At 7 bytes a pixel, 8000 x 8000 (448 million bytes) passes and 9000 x 9000 (567 million) is
  // refused; when the reader cannot tell the size, only its allocation limit applies.
  const QSize taille = lecteur.size();
  // refused before decoding: 3 bytes a pixel for the RGB copy beside the decoder's 4
  if (taille.isValid() && static_cast<double>(taille.width()) * taille.height() * 7 > LimiteImageMo * 1048576.0)
    return false;
  QImage lu;
  if (!lecteur.read(&lu) || lu.isNull()) return false;
  lu = lu.convertToFormat(QImage::Format_RGB888);
  if (lu.isNull()) return false;
  image = std::move(lu);
  return true;
}
}  // namespace

bool ExtensionImage(const QString& nom) {
  const QString ext = QFileInfo(nom).suffix().toUpper();
  return ext == "BMP" || ext == "GIF" || ext == "JPG" || ext == "JPEG" || ext == "PNG";
}

bool ChargeImage(const QString& nom, QImage& image, QString* erreur) {
  bool ok = false;
  if (ExtensionImage(nom)) {
    QImageReader lecteur(nom);
    // The content picks the decoder, so a PNG named .jpg still loads.
    lecteur.setDecideFormatFromContent(true);
    ok = Decode(lecteur, image);
  }
  if (!ok && erreur) *erreur = qs(MsgFormatImageNonReconnu) + nom;
  return ok;
}

bool ChargeImageOctets(const QByteArray& octets, QImage& image) {
  QBuffer tampon;
  tampon.setData(octets);
  tampon.open(QIODevice::ReadOnly);
  QImageReader lecteur(&tampon);
  return Decode(lecteur, image);
}
