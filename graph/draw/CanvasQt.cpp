/*
 * Translates canvas calls into calls on a borrowed QPainter. Pens, brushes, fonts and clips reach
 * the painter at once, whereas text colour, background and direction are kept here and applied
 * when a text is drawn. Texte() and TailleTexte() share cached metrics and widths, which are
 * rebuilt when the painter's font or device changes. Right and bottom edges of ellipses and
 * rectangles are exclusive, unlike those of a QRect built from two corners.
 */
#include "draw/CanvasQt.h"

#include <QPaintDevice>
#include <QPaintEngine>

TcanvasQt::TcanvasQt(QPainter& p) : p_(p) {
  p_.setRenderHint(QPainter::Antialiasing, false);
  p_.setRenderHint(QPainter::TextAntialiasing, true);
  // Pushes the default style to the painter, so that Stylo() and the real pen agree from the
  // start.
  SetStylo(stylo_);
  p_.setBrush(Qt::NoBrush);
}

void TcanvasQt::SetStylo(const Tstylo& s) {
  stylo_ = s;
  QPen pen(VersQColor(s.couleur));
  // Width 0 is Qt's cosmetic pen, one pixel wide whatever the painter's transform.
  pen.setWidth(s.largeur <= 1 ? 0 : s.largeur);
  switch (s.style) {
    case psSolid: pen.setStyle(Qt::SolidLine); break;
    case psDash: pen.setStyle(Qt::DashLine); break;
    case psDot: pen.setStyle(Qt::DotLine); break;
    case psDashDot: pen.setStyle(Qt::DashDotLine); break;
    case psDashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
    case psClear: pen.setStyle(Qt::NoPen); break;
  }
  if (s.geometrique) {
    // A square cap runs half the pen width past the end point; the flat cap below stops at it.
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
  } else {
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
  }
  p_.setPen(pen);
}

void TcanvasQt::SetBrosse(TstyleBrush style, TColor couleur) {
  const QColor c = VersQColor(couleur);
  switch (style) {
    case bsSolid: p_.setBrush(QBrush(c, Qt::SolidPattern)); break;
    case bsClear: p_.setBrush(Qt::NoBrush); break;
    case bsFDiagonal: p_.setBrush(QBrush(c, Qt::FDiagPattern)); break;
    case bsHorizontal: p_.setBrush(QBrush(c, Qt::HorPattern)); break;
    case bsVertical: p_.setBrush(QBrush(c, Qt::VerPattern)); break;
    case bsBDiagonal: p_.setBrush(QBrush(c, Qt::BDiagPattern)); break;
  }
  // The same field holds the background set by SetTexteOpaque(), so an opaque text takes the
  // colour of whichever call came last.
  fond_ = couleur;
}

void TcanvasQt::SetModeFusion(bool fusion) {
  const bool raster = p_.paintEngine() && p_.paintEngine()->type() == QPaintEngine::Raster;
  // Raster operations are a feature of the raster engine; on other devices the mode stays as it
  // is.
  if (!raster) return;
  // The OR works on colour bits: pure red over pure blue gives magenta, and black leaves the
  // picture unchanged.
  p_.setCompositionMode(fusion ? QPainter::RasterOp_SourceOrDestination : QPainter::CompositionMode_SourceOver);
}

void TcanvasQt::Ligne(int x1, int y1, int x2, int y2) { p_.drawLine(x1, y1, x2, y2); }

void TcanvasQt::Polyligne(const Tpixel* p, int n) {
  if (n < 2) return;
  // The member buffer keeps its capacity between calls, which spares an allocation for each curve.
  tampon_.resize(n);
  for (int i = 0; i < n; ++i) tampon_[i] = QPoint(p[i].x, p[i].y);
  p_.drawPolyline(tampon_.data(), n);
}

void TcanvasQt::Ellipse(int x1, int y1, int x2, int y2) { p_.drawEllipse(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1))); }

void TcanvasQt::Rectangle(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  // The edges are ordered first, then max() keeps a flat rectangle at least one pixel wide: x1 =
  // x2 = 5 gives columns 5 to 5 instead of an inverted rectangle.
  p_.drawRect(QRect(QPoint(x1, y1), QPoint(std::max(x1, x2 - 1), std::max(y1, y2 - 1))));
}

void TcanvasQt::Pixel(int x, int y, TColor c) {
  // Only the painter's pen changes, not stylo_, so it has to be put back for the two to keep
  // matching.
  const QPen ancien = p_.pen();
  p_.setPen(VersQColor(c));
  p_.drawPoint(x, y);
  p_.setPen(ancien);
}

void TcanvasQt::Polygone(const Tpixel* p, int n) {
  if (n < 2) return;
  tampon_.resize(n);
  for (int i = 0; i < n; ++i) tampon_[i] = QPoint(p[i].x, p[i].y);
  p_.drawPolygon(tampon_.data(), n);
}

void TcanvasQt::SetSouligne(bool souligne) {
  police_.setUnderline(souligne);
  p_.setFont(police_);
}

void TcanvasQt::SetGras(bool gras) {
  police_.setBold(gras);
  p_.setFont(police_);
}

void TcanvasQt::SetPolice(const std::string& nom, int hauteurPixels, bool italique, bool vertical) {
  // A new font is built, which drops bold and underline: SetGras() and SetSouligne() must follow
  // this call.
  police_ = QFont(QString::fromStdString(nom));
  // Qt refuses pixel sizes of zero or less.
  police_.setPixelSize(std::max(1, hauteurPixels));
  police_.setItalic(italique);
  police_.setStyleStrategy(QFont::PreferMatch);
  p_.setFont(police_);
  vertical_ = vertical;
}

void TcanvasQt::SetTexteOpaque(bool opaque, TColor fond) {
  opaque_ = opaque;
  fond_ = fond;
}

const QFontMetrics& TcanvasQt::Metriques() {
  // the painter's font may have been set by another hand than this canvas's
  if (!metriques_ || !(p_.font() == policeMesuree_) || p_.device() != appareilMesure_) {
    policeMesuree_ = p_.font();
    appareilMesure_ = p_.device();
    metriques_.emplace(policeMesuree_, p_.device());
    // The cached widths belong to the previous font or device.
    largeurs_.clear();
  }
  return *metriques_;
}

int TcanvasQt::Largeur(const std::string& s) {
  const QFontMetrics& fm = Metriques();
  auto i = largeurs_.find(s);
  if (i != largeurs_.end()) return i->second;
  // Changing labels would otherwise grow the cache without end. It is emptied whole once it holds
  // more than 4096 texts.
  if (largeurs_.size() > 4096) largeurs_.clear();
  const int w = fm.horizontalAdvance(QString::fromStdString(s));
  largeurs_.emplace(s, w);
  return w;
}

void TcanvasQt::Texte(int x, int y, const std::string& s) {
  const int w = Largeur(s);
  const QFontMetrics& fm = Metriques();
  const int h = fm.height();
  const QString t = QString::fromStdString(s);
  if (!vertical_ && p_.transform().isIdentity()) {
    // the painter's whole state is saved only for a turned text
    const QPen ancien = p_.pen();
    p_.setPen(VersQColor(couleurTexte_));
    if (opaque_) p_.fillRect(QRect(x, y, w, h), VersQColor(fond_));
    // drawText() takes the baseline, so the ascent is added to make (x, y) the top-left corner.
    p_.drawText(x, y + fm.ascent(), t);
    p_.setPen(ancien);
    return;
  }
  p_.save();
  p_.setPen(VersQColor(couleurTexte_));
  if (vertical_) {
    // the turned text reads upwards; its cell has its top-left corner at (x, y)
    p_.translate(x, y + w);
    // After the turn, the local x axis runs up and the local y axis runs right. At (10, 20) with a
    // width of 50 and a height of 12, the origin is (10, 70) and the cell covers x 10 to 22, y 20
    // to 70.
    p_.rotate(-90);
  } else {
    p_.translate(x, y);
  }
  if (opaque_) p_.fillRect(QRect(0, 0, w, h), VersQColor(fond_));
  p_.drawText(0, fm.ascent(), t);
  p_.restore();
}

TtailleTexte TcanvasQt::TailleTexte(const std::string& s) {
  const int w = Largeur(s);
  return {w, Metriques().height()};
}

// Returns the height the whole wrapped text needs, even when drawing shortened it; the result can
// therefore exceed the height of r.
int TcanvasQt::TexteDansRect(const Trect& r, const std::string& s, bool mesureSeulement) {
  const QRect q(r.Left, r.Top, std::max(0, r.Width()), std::max(0, r.Height()));
  const QFontMetrics fm(p_.font(), p_.device());
  const QRect besoin = fm.boundingRect(q, Qt::TextWordWrap, QString::fromStdString(s));
  if (mesureSeulement) return besoin.height();
  p_.save();
  p_.setPen(VersQColor(couleurTexte_));
  // Intersecting keeps a clip set earlier by SetClip() in force.
  p_.setClipRect(q, Qt::IntersectClip);
  QString t = QString::fromStdString(s);
  if (besoin.height() > q.height()) {
    // keep the lines that fit and end the last one with an ellipsis
    const int lignes = std::max(1, q.height() / std::max(1, fm.height()));
    QString garde;
    QStringList mots = t.split(' ');
    QString ligne;
    int n = 1;
    for (const QString& m : mots) {
      const QString essai = ligne.isEmpty() ? m : ligne + ' ' + m;
      // A word wider than the rectangle is accepted on an empty line; otherwise an empty line
      // would be emitted before it.
      if (fm.horizontalAdvance(essai) > q.width() && !ligne.isEmpty()) {
        // On the last permitted line the remaining words are dropped, and ligne still holds what
        // fitted.
        if (n == lignes) break;
        garde += ligne + '\n';
        ligne = m;
        ++n;
      } else {
        ligne = essai;
      }
    }
    garde += fm.elidedText(ligne + QString(QChar(0x2026)), Qt::ElideRight, q.width());
    t = garde;
  }
  p_.drawText(q, Qt::TextWordWrap, t);
  p_.restore();
  return besoin.height();
}

void TcanvasQt::SetClip(const Trect* r) {
  // A null rectangle removes the clip, while a given one replaces the previous clip.
  if (!r) {
    p_.setClipping(false);
    return;
  }
  p_.setClipRect(QRect(r->Left, r->Top, r->Width(), r->Height()));
}

int TcanvasQt::PixelsParPouceX() const { return p_.device() ? p_.device()->logicalDpiX() : 96; }
int TcanvasQt::PixelsParPouceY() const { return p_.device() ? p_.device()->logicalDpiY() : 96; }

void TcanvasQt::Image(const Trect& r, int w, int h, const std::vector<uint32_t>& pixels) {
  // Refuses a buffer shorter than w * h, which the row copy would read past. The product is made
  // in size_t so that it does not overflow int.
  if (w <= 0 || h <= 0 || pixels.size() < static_cast<size_t>(w) * h) return;
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
    const uint32_t* source = pixels.data() + static_cast<size_t>(y) * w;
    // Each pixel is taken apart and repacked because QRgb has its own channel order.
    for (int x = 0; x < w; ++x) ligne[x] = qRgb(RougeDe(source[x]), VertDe(source[x]), BleuDe(source[x]));
  }
  // The picture is stretched to r when its size differs from w by h.
  p_.drawImage(QRect(r.Left, r.Top, r.Width(), r.Height()), image);
}
