/*
 * Rescales and turns pictures, picks a colour that contrasts with one, and draws arrowheads. The
 * two functions that change a picture check their input first, report a refusal through Refuse,
 * and assign the result to image just at the end, so a failure leaves the caller's picture as it
 * was. Rescaling works out the source position of each target column and row once, with Positions,
 * then mixes up to four neighbouring pixels per target pixel.
 */
#include "platform/Images.h"

#include <QPainter>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <vector>

#include "indicateur/Hls.h"
#include "platform/MessagesImpression.h"

namespace {
constexpr double CoteMax = 20000;
constexpr double PointsMax = 100e6;

bool Refuse(std::string_view message, std::string* erreur) {
  if (erreur) *erreur = std::string(message);
  return false;
}

// Where a target column or row falls in the source: the whole part and the fraction.
struct TPosition {
  int entier;
  double fraction;
};

// For factor 2 and 3 source pixels, the six positions are 0, 0, 0.5, 1, 1.5 and 2. The clamp to
// source - 1 guarantees that a fraction above 0 has a next pixel at entier + 1, which the caller
// reads without another test.
std::vector<TPosition> Positions(int cible, int source, double facteur) {
  std::vector<TPosition> p(static_cast<size_t>(cible));
  for (int j = 0; j < cible; ++j) {
    double s = std::clamp(j / facteur - 0.5, 0.0, static_cast<double>(source - 1));
    double e = std::floor(s);
    p[static_cast<size_t>(j)] = {static_cast<int>(e), s - e};
  }
  return p;
}

// A mean channel, truncated; the small allowance keeps equal neighbours from losing one unit to rounding.
inline uchar Tronque(double v) { return static_cast<uchar>(std::min(255.0, v + 1e-9)); }
}  // namespace

bool RedimensionneBitmap(QImage& image, double facteur, std::string* erreur) {
  if (image.isNull() || image.width() <= 0 || image.height() <= 0) return Refuse(MsgImageVide, erreur);
  // Written as !(facteur > 0) so that NaN is refused as well.
  if (!(facteur > 0) || !std::isfinite(facteur)) return Refuse(MsgFacteurInvalide, erreur);
  // halves to even, as the sizes were always rounded
  const double l = std::nearbyint(image.width() * facteur), h = std::nearbyint(image.height() * facteur);
  // Tested while still double: a huge size would not fit the int conversions further down.
  if (l > CoteMax || h > CoteMax || l * h > PointsMax) return Refuse(MsgImageTropGrande, erreur);
  if (l < 1 || h < 1) return Refuse(MsgImageTropPetite, erreur);

  // This format has three bytes per pixel, which the steps of 3 below rely on.
  const QImage source = image.convertToFormat(QImage::Format_RGB888);
  const int W = source.width(), H = source.height();
  const int largeur = static_cast<int>(l), hauteur = static_cast<int>(h);
  QImage cible(largeur, hauteur, QImage::Format_RGB888);
  if (cible.isNull()) return Refuse(MsgImageTropGrande, erreur);  // out of memory
  const std::vector<TPosition> colonnes = Positions(largeur, W, facteur);
  const std::vector<TPosition> lignes = Positions(hauteur, H, facteur);

  for (int i = 0; i < hauteur; ++i) {
    const TPosition py = lignes[static_cast<size_t>(i)];
    const uchar* ligne0 = source.constScanLine(py.entier);
    const uchar* ligne1 = py.fraction > 0 ? source.constScanLine(py.entier + 1) : ligne0;
    const double dy = py.fraction, dy2 = dy * dy, ey2 = (1 - dy) * (1 - dy);
    uchar* sortie = cible.scanLine(i);
    for (int j = 0; j < largeur; ++j, sortie += 3) {
      const TPosition px = colonnes[static_cast<size_t>(j)];
      const uchar* a = ligne0 + 3 * px.entier;
      const double dx = px.fraction;
      // A target pixel right on a source pixel is copied: its distance is 0 and the inverse would
      // divide by zero. The next two cases avoid the same division on one axis.
      if (dx == 0 && dy == 0) {
        sortie[0] = a[0];
        sortie[1] = a[1];
        sortie[2] = a[2];
        continue;
      }
      if (dy == 0) {  // the two pixels of the row
        // With dx = 0.25 and channels 100 and 200, the weights are 4 and 1.33, n is 0.1875 and the
        // result 125, the same as linear interpolation.
        const double w0 = 1 / dx, w1 = 1 / (1 - dx), n = 1 / (w0 + w1);
        for (int k = 0; k < 3; ++k) sortie[k] = Tronque((w0 * a[k] + w1 * a[3 + k]) * n);
        continue;
      }
      const uchar* c = ligne1 + 3 * px.entier;
      if (dx == 0) {  // the two pixels of the column
        const double w0 = 1 / dy, w1 = 1 / (1 - dy), n = 1 / (w0 + w1);
        for (int k = 0; k < 3; ++k) sortie[k] = Tronque((w0 * a[k] + w1 * c[k]) * n);
        continue;
      }
      const double dx2 = dx * dx, ex2 = (1 - dx) * (1 - dx);
      // Inverse distances to the four corners; at dx = dy = 0.5 they are equal and the result is
      // the plain mean.
      const double w00 = 1 / std::sqrt(dx2 + dy2), w10 = 1 / std::sqrt(ex2 + dy2);
      const double w01 = 1 / std::sqrt(dx2 + ey2), w11 = 1 / std::sqrt(ex2 + ey2);
      const double n = 1 / (w00 + w10 + w01 + w11);
      for (int k = 0; k < 3; ++k)
        sortie[k] = Tronque((w00 * a[k] + w10 * a[3 + k] + w01 * c[k] + w11 * c[3 + k]) * n);
    }
  }
  image = std::move(cible);
  return true;
}

bool TourneBitmap(QImage& image, int n, std::string* erreur) {
  if (image.isNull() || image.width() <= 0 || image.height() <= 0) return Refuse(MsgImageVide, erreur);
  // Brings n into 0 to 3, negatives included: -1 gives 3 and 5 gives 1.
  const int quarts = ((n % 4) + 4) % 4;
  if (quarts == 0) return true;
  // Qt's rotation by whole quarter turns moves pixels exactly; y goes down, so +90 degrees is clockwise.
  image = image.transformed(QTransform().rotate(90.0 * quarts));
  return true;
}

QColor CouleurContraste(const QImage& image) {
  int somme[3] = {0, 0, 0};
  if (!image.isNull()) {
    // Samples lie on the inner ninths, away from the borders: a width of 90 reads columns 10 to
    // 80. Under 9 pixels the step is 0 and the first column or row is read each time. A null
    // picture counts as black.
    const int pasX = image.width() / 9, pasY = image.height() / 9;
    for (int i = 1; i <= 8; ++i)
      for (int j = 1; j <= 8; ++j) {
        const QRgb p = image.pixel(pasX * j, pasY * i);
        somme[0] += qRed(p);
        somme[1] += qGreen(p);
        somme[2] += qBlue(p);
      }
  }
  uint16_t h, l, s;
  ColorRGBToHLS(RGB(somme[0] / 64, somme[1] / 64, somme[2] / 64), h, l, s);
  const int teinte = h < 121 ? h + 120 : h - 120;
  int luminance = l;
  // A weakly saturated mean has no useful opposite hue, so the contrast comes from luminance
  // instead.
  if (s < 127) luminance = l > 126 ? 0 : 255;
  const TColor c = ColorHLSToRGB(teinte, luminance, 255);
  // Keeps the two top bits, so each channel is 0, 64, 128 or 192.
  return QColor(c & 0xC0, (c >> 8) & 0xC0, (c >> 16) & 0xC0);
}

void PointeFleche(QPainter& p, QPointF pointe, QPointF direction, double longueur) {
  const double n = std::hypot(direction.x(), direction.y());
  // Also true for NaN, so no division by a useless length follows.
  if (!(n > 0)) return;
  const QPointF u = direction / n, perp(-u.y(), u.x());
  const QPointF base = pointe - u * longueur;
  const double demi = longueur / 3;
  // Tip (10, 0), direction (1, 0) and length 9 give a base at (1, 0) and corners at (1, 3) and (1,
  // -3).
  p.drawPolygon(QPolygonF({pointe, base + perp * demi, base - perp * demi}));
}
