/*
 * Builds an enhanced metafile in memory, record by record, in one growing byte buffer. A record is
 * opened by Debut, filled with little-endian fields and closed by Fin, which pads it, writes its
 * size and counts it. Setters write their pen, brush, font or mode at once, so the order of calls
 * is the order of playback. Drawing methods also widen the picture's bounds through Borne. The
 * constructor reserves room for the header, and Termine must come last: it ends the file, fills
 * the header from the totals and hands the buffer over.
 */
#include "export/CanvasEmf.h"

#include <QFontMetrics>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Record types of the enhanced metafile format.
enum : uint32_t {
  EMR_HEADER = 1, EMR_POLYGON = 3, EMR_POLYLINE = 4, EMR_EOF = 14, EMR_SETPIXELV = 15, EMR_SETBKMODE = 18,
  EMR_SETROP2 = 20, EMR_SETTEXTALIGN = 22, EMR_SETTEXTCOLOR = 24, EMR_SETBKCOLOR = 25, EMR_MOVETOEX = 27,
  EMR_INTERSECTCLIPRECT = 30, EMR_SAVEDC = 33, EMR_RESTOREDC = 34, EMR_SELECTOBJECT = 37, EMR_CREATEPEN = 38,
  EMR_CREATEBRUSHINDIRECT = 39, EMR_DELETEOBJECT = 40, EMR_ELLIPSE = 42, EMR_RECTANGLE = 43, EMR_LINETO = 54,
  EMR_STRETCHDIBITS = 81, EMR_EXTCREATEFONTINDIRECTW = 82, EMR_EXTTEXTOUTW = 84, EMR_POLYGON16 = 86,
  EMR_POLYLINE16 = 87, EMR_EXTCREATEPEN = 95,
};
// The top bit marks a stock object, which is selected without being created and must not be
// deleted.
constexpr uint32_t NullBrush = 0x80000005, NullPen = 0x80000008, SystemFont = 0x8000000D;
constexpr uint32_t PsGeometric = 0x00010000, PsEndcapSquare = 0x00000100, PsJoinMiter = 0x00002000;
// Each kind of object owns two neighbouring slots: pens 1 and 2, brushes 3 and 4, fonts 5 and 6.
// The count is 7 because index 0 is reserved for the metafile itself.
constexpr uint32_t HandlePinceau = 1, HandleBrosse = 3, HandlePolice = 5, NombreHandles = 7;
constexpr int TailleEntete = 108;

uint32_t Style(TstylePen s) {
  switch (s) {
    case psDash: return 1;
    case psDot: return 2;
    case psDashDot: return 3;
    case psDashDotDot: return 4;
    case psClear: return 5;
    default: return 0;
  }
}

bool Tient16(int v) { return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max(); }

}  // namespace

TcanvasEmf::TcanvasEmf(int largeur, int hauteur) : largeur_(largeur), hauteur_(hauteur) {
  // Inverted bounds mean that nothing is drawn yet; the first Borne call makes them valid, and
  // Termine tests for this state.
  bornes_[0] = bornes_[1] = std::numeric_limits<int>::max();
  bornes_[2] = bornes_[3] = std::numeric_limits<int>::min();
  octets_.reserve(1 << 16);
  // the header, completed by Termine
  Debut(EMR_HEADER);
  // Only the size and the record count matter here; the 108 bytes are overwritten in place at the
  // end.
  octets_.resize(debutEnregistrement_ + TailleEntete, 0);
  Fin();
  Debut(EMR_SETBKMODE);
  U32(1);  // transparent
  Fin();
  Debut(EMR_SETTEXTALIGN);
  U32(0);  // top left, the current position not updated
  Fin();
  SetStylo(stylo_);
  SetBrosse(bsClear, 0);
}

// Records cannot nest: there is a single start offset, so Fin must close this one before the next
// Debut. The second word holds the place of the size.
void TcanvasEmf::Debut(uint32_t type) {
  debutEnregistrement_ = octets_.size();
  U32(type);
  U32(0);
}

void TcanvasEmf::Fin() {
  while (octets_.size() % 4) octets_.push_back(0);
  // The size covers the type, the size field and the padding. For example, 8 bytes of head and 6
  // of data become 16.
  const uint32_t taille = static_cast<uint32_t>(octets_.size() - debutEnregistrement_);
  std::memcpy(octets_.data() + debutEnregistrement_ + 4, &taille, 4);  // little-endian machines only
  ++enregistrements_;
}

void TcanvasEmf::U32(uint32_t v) {
  for (int k = 0; k < 4; ++k) octets_.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}

void TcanvasEmf::U16(uint16_t v) {
  octets_.push_back(static_cast<char>(v & 0xFF));
  octets_.push_back(static_cast<char>(v >> 8));
}

void TcanvasEmf::Rect(int l, int t, int r, int b) {
  I32(l);
  I32(t);
  I32(r);
  I32(b);
}

void TcanvasEmf::Borne(int x, int y) {
  bornes_[0] = std::min(bornes_[0], x);
  bornes_[1] = std::min(bornes_[1], y);
  bornes_[2] = std::max(bornes_[2], x);
  bornes_[3] = std::max(bornes_[3], y);
}

void TcanvasEmf::Selectionne(uint32_t handle) {
  Debut(EMR_SELECTOBJECT);
  U32(handle);
  Fin();
}

void TcanvasEmf::Supprime(uint32_t handle) {
  Debut(EMR_DELETEOBJECT);
  U32(handle);
  Fin();
}

// Changing a pen alternates between slots 1 and 2, so the pen in use is deleted only after its
// successor is selected. On the first call pinceau_ is 0: slot 1 is taken and nothing is deleted.
void TcanvasEmf::CreePinceau() {
  // a new object in the other slot, selected, then the old one deleted
  const uint32_t h = pinceau_ == HandlePinceau ? HandlePinceau + 1 : HandlePinceau;
  const uint32_t style = Style(stylo_.style);
  // Only a wide geometric pen needs the extended record, which carries the square caps and mitred
  // joins.
  if (stylo_.geometrique && stylo_.largeur > 1) {
    Debut(EMR_EXTCREATEPEN);
    U32(h);
    U32(0);  // no bitmap
    U32(0);
    U32(0);
    U32(0);
    U32(PsGeometric | PsEndcapSquare | PsJoinMiter | style);
    U32(static_cast<uint32_t>(stylo_.largeur));
    U32(0);  // solid brush
    U32(stylo_.couleur & 0xFFFFFF);
    U32(0);
    U32(0);  // no style entries
  } else {
    Debut(EMR_CREATEPEN);
    U32(h);
    U32(style);
    // Width 0 asks GDI for a line one device pixel wide whatever the scale.
    I32(stylo_.largeur <= 1 ? 0 : stylo_.largeur);
    I32(0);
    U32(stylo_.couleur & 0xFFFFFF);
  }
  Fin();
  Selectionne(h);
  if (pinceau_) Supprime(pinceau_);
  pinceau_ = h;
}

void TcanvasEmf::CreeBrosse() {
  if (brosse_ == bsClear) {
    // The null brush goes in first, so that the old brush is no longer selected when it is
    // deleted.
    Selectionne(NullBrush);
    if (brosseH_) Supprime(brosseH_);
    brosseH_ = 0;
    return;
  }
  const uint32_t h = brosseH_ == HandleBrosse ? HandleBrosse + 1 : HandleBrosse;
  Debut(EMR_CREATEBRUSHINDIRECT);
  U32(h);
  uint32_t style = 0, hachure = 0;
  // Style 2 is a hatched brush and hachure its pattern; styles not listed are written as solid, 0.
  switch (brosse_) {
    case bsFDiagonal: style = 2, hachure = 2; break;
    case bsHorizontal: style = 2, hachure = 0; break;
    case bsVertical: style = 2, hachure = 1; break;
    case bsBDiagonal: style = 2, hachure = 3; break;
    default: break;
  }
  U32(style);
  U32(couleurBrosse_ & 0xFFFFFF);
  U32(hachure);
  Fin();
  Selectionne(h);
  if (brosseH_) Supprime(brosseH_);
  brosseH_ = h;
}

void TcanvasEmf::CreePolice() {
  const uint32_t h = policeH_ == HandlePolice ? HandlePolice + 1 : HandlePolice;
  Debut(EMR_EXTCREATEFONTINDIRECTW);
  U32(h);
  // The minus sign asks for the height of the characters themselves; a positive value would mean
  // the whole cell, with its internal leading.
  I32(-std::max(1, police_.pixelSize()));  // the character height
  I32(0);
  I32(vertical_ ? 900 : 0);  // escapement and orientation in tenths of a degree
  I32(vertical_ ? 900 : 0);
  I32(police_.bold() ? 700 : 400);
  octets_.push_back(police_.italic() ? 1 : 0);
  octets_.push_back(police_.underline() ? 1 : 0);
  octets_.push_back(0);
  octets_.push_back(1);  // default charset
  octets_.push_back(0);
  octets_.push_back(0);
  octets_.push_back(4);  // antialiased quality
  octets_.push_back(0);
  // The name field holds exactly 32 UTF-16 units; cutting at 31 leaves room for the final zero.
  const QString nom = police_.family().left(31);
  for (int k = 0; k < 32; ++k) U16(k < nom.size() ? nom[k].unicode() : 0);
  Fin();
  Selectionne(h);
  if (policeH_) Supprime(policeH_);
  policeH_ = h;
}

// Needed after each RESTOREDC: if the pen moved from slot 1 to slot 2 under the clip, the restore
// brings back slot 1, already deleted. Colours and modes are written again from the fields for the
// same reason.
void TcanvasEmf::Reselectionne() {
  // a restored DC selects again what was selected when it was saved
  Selectionne(pinceau_ ? pinceau_ : NullPen);
  Selectionne(brosseH_ ? brosseH_ : NullBrush);
  Selectionne(policeH_ ? policeH_ : SystemFont);
  SetCouleurTexte(couleurTexte_);
  SetTexteOpaque(opaque_, fond_);
  SetModeFusion(fusion_);
}

void TcanvasEmf::SetStylo(const Tstylo& s) {
  stylo_ = s;
  CreePinceau();
}

void TcanvasEmf::SetBrosse(TstyleBrush style, TColor couleur) {
  brosse_ = style;
  couleurBrosse_ = couleur;
  CreeBrosse();
}

void TcanvasEmf::SetModeFusion(bool fusion) {
  fusion_ = fusion;
  Debut(EMR_SETROP2);
  U32(fusion ? 15 : 13);  // merge pen, copy pen
  Fin();
}

void TcanvasEmf::Ligne(int x1, int y1, int x2, int y2) {
  const Tpixel p[2] = {{x1, y1}, {x2, y2}};
  Points(EMR_POLYLINE16, EMR_POLYLINE, p, 2);
}

// Shared by lines, polylines and polygons. Fewer than two points write no record and leave the
// bounds alone.
void TcanvasEmf::Points(uint32_t type16, uint32_t type32, const Tpixel* p, int n) {
  if (n < 2) return;
  int l = p[0].x, t = p[0].y, r = l, b = t;
  bool court = true;
  for (int i = 0; i < n; ++i) {
    l = std::min(l, p[i].x);
    r = std::max(r, p[i].x);
    t = std::min(t, p[i].y);
    b = std::max(b, p[i].y);
    // A single coordinate out of range, such as 40000, moves the whole record to the 32-bit form,
    // 8 bytes a point instead of 4.
    court = court && Tient16(p[i].x) && Tient16(p[i].y);
  }
  Borne(l, t);
  Borne(r, b);
  Debut(court ? type16 : type32);
  Rect(l, t, r, b);
  U32(static_cast<uint32_t>(n));
  for (int i = 0; i < n; ++i) {
    if (court) {
      U16(static_cast<uint16_t>(static_cast<int16_t>(p[i].x)));
      U16(static_cast<uint16_t>(static_cast<int16_t>(p[i].y)));
    } else {
      I32(p[i].x);
      I32(p[i].y);
    }
  }
  Fin();
}

void TcanvasEmf::Polyligne(const Tpixel* p, int n) { Points(EMR_POLYLINE16, EMR_POLYLINE, p, n); }

void TcanvasEmf::Polygone(const Tpixel* p, int n) { Points(EMR_POLYGON16, EMR_POLYGON, p, n); }

void TcanvasEmf::Ellipse(int x1, int y1, int x2, int y2) {
  Borne(x1, y1);
  Borne(x2, y2);
  Debut(EMR_ELLIPSE);
  // The corners may come in any order; the record gets them sorted.
  Rect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
  Fin();
}

void TcanvasEmf::Rectangle(int x1, int y1, int x2, int y2) {
  Borne(x1, y1);
  Borne(x2, y2);
  Debut(EMR_RECTANGLE);
  Rect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
  Fin();
}

void TcanvasEmf::Pixel(int x, int y, TColor c) {
  Borne(x, y);
  Debut(EMR_SETPIXELV);
  I32(x);
  I32(y);
  U32(c & 0xFFFFFF);
  Fin();
}

void TcanvasEmf::SetPolice(const std::string& nom, int hauteurPixels, bool italique, bool vertical) {
  // A fresh QFont drops bold and underline, so SetGras and SetSouligne must be called after this
  // method, not before.
  police_ = QFont(QString::fromStdString(nom));
  police_.setPixelSize(std::max(1, hauteurPixels));
  police_.setItalic(italique);
  vertical_ = vertical;
  CreePolice();
}

void TcanvasEmf::SetCouleurTexte(TColor c) {
  couleurTexte_ = c;
  Debut(EMR_SETTEXTCOLOR);
  U32(c & 0xFFFFFF);
  Fin();
}

void TcanvasEmf::SetSouligne(bool souligne) {
  police_.setUnderline(souligne);
  CreePolice();
}

void TcanvasEmf::SetGras(bool gras) {
  police_.setBold(gras);
  CreePolice();
}

void TcanvasEmf::SetTexteOpaque(bool opaque, TColor fond) {
  opaque_ = opaque;
  fond_ = fond;
  Debut(EMR_SETBKMODE);
  U32(opaque ? 2 : 1);
  Fin();
  Debut(EMR_SETBKCOLOR);
  U32(fond & 0xFFFFFF);
  Fin();
}

void TcanvasEmf::Texte(int x, int y, const std::string& s) {
  const QString t = QString::fromStdString(s);
  if (t.isEmpty()) return;
  const QFontMetrics fm(police_);
  const int w = fm.horizontalAdvance(t), h = fm.height();
  // a turned text reads upwards from the bottom of its cell
  const int rx = x, ry = vertical_ ? y + w : y;
  // With x = 100, y = 200, w = 300 and h = 40, a vertical text starts at (100, 500) and fills 100
  // to 140 across, 200 to 500 down.
  const int l = x, top = y, r = vertical_ ? x + h : x + w, b = vertical_ ? y + w : y + h;
  Borne(l, top);
  Borne(r, b);
  const int n = static_cast<int>(t.size());
  Debut(EMR_EXTTEXTOUTW);
  Rect(l, top, r, b);
  U32(1);  // compatible graphics mode
  // The two scales are stored as the raw bits of a float.
  const float echelle = 1.0f;
  uint32_t e;
  std::memcpy(&e, &echelle, 4);
  U32(e);
  U32(e);
  // the text object: reference point, characters, string offset, options, rectangle, advances offset
  const uint32_t offTexte = 76, offDx = offTexte + static_cast<uint32_t>((2 * n + 3) / 4 * 4);
  I32(rx);
  I32(ry);
  U32(static_cast<uint32_t>(n));
  U32(offTexte);
  U32(0);
  // An empty rectangle, since the options ask for neither clipping nor an opaque one.
  Rect(0, 0, -1, -1);
  U32(offDx);
  // The characters start at byte 76 and the advances on the next multiple of 4: three characters
  // take 6 bytes and 2 of padding, so offDx is 84.
  for (int k = 0; k < n; ++k) U16(t[k].unicode());
  while ((octets_.size() - debutEnregistrement_) % 4) octets_.push_back(0);
  // One advance per UTF-16 unit, so that playback spaces the text by these widths even if its own
  // font differs.
  for (int k = 0; k < n; ++k) U32(static_cast<uint32_t>(fm.horizontalAdvance(t[k])));
  Fin();
}

TtailleTexte TcanvasEmf::TailleTexte(const std::string& s) {
  const QFontMetrics fm(police_);
  return {fm.horizontalAdvance(QString::fromStdString(s)), fm.height()};
}

// Returns the height of all the wrapped lines, including those left out of the drawing, so
// measuring and drawing give the same result.
int TcanvasEmf::TexteDansRect(const Trect& r, const std::string& s, bool mesureSeulement) {
  // the words wrapped at the rectangle's width, line by line; lines that do not fit are left out
  const QFontMetrics fm(police_);
  const QStringList mots = QString::fromStdString(s).split(' ');
  QStringList lignes;
  QString ligne;
  for (const QString& m : mots) {
    const QString essai = ligne.isEmpty() ? m : ligne + ' ' + m;
    // A word wider than the rectangle still gets a line of its own, because an empty line is never
    // pushed.
    if (fm.horizontalAdvance(essai) > r.Width() && !ligne.isEmpty()) {
      lignes << ligne;
      ligne = m;
    } else {
      ligne = essai;
    }
  }
  if (!ligne.isEmpty()) lignes << ligne;
  const int hauteur = static_cast<int>(lignes.size()) * fm.height();
  if (mesureSeulement) return hauteur;
  int y = r.Top;
  for (const QString& l : lignes) {
    // With lines of 20 and a rectangle from 0 to 50, lines are drawn at 0 and 20; a third would
    // end at 60 and stops the loop.
    if (y + fm.height() > r.Bottom) break;
    Texte(r.Left, y, l.toStdString());
    y += fm.height();
  }
  return hauteur;
}

// At most one clip is open. The old one is undone first because a clip rectangle can only shrink
// the current region: without the restore, a second clip would be cut by the first. A null pointer
// just removes the clip.
void TcanvasEmf::SetClip(const Trect* r) {
  if (clip_) {
    Debut(EMR_RESTOREDC);
    I32(-1);
    Fin();
    clip_ = false;
    Reselectionne();
  }
  if (!r) return;
  Debut(EMR_SAVEDC);
  Fin();
  Debut(EMR_INTERSECTCLIPRECT);
  Rect(r->Left, r->Top, r->Right, r->Bottom);
  Fin();
  clip_ = true;
}

void TcanvasEmf::Image(const Trect& r, int w, int h, const std::vector<uint32_t>& pixels) {
  // An image with no area or too few pixels is skipped before any bytes or bounds change.
  if (w <= 0 || h <= 0 || pixels.size() < static_cast<size_t>(w) * h) return;
  Borne(r.Left, r.Top);
  Borne(r.Right, r.Bottom);
  // Bitmap rows are padded to 4 bytes: 5 pixels take 15 bytes, stored as 16.
  const uint32_t ligne = static_cast<uint32_t>((3 * w + 3) / 4 * 4);
  const uint32_t cbBits = ligne * static_cast<uint32_t>(h);
  Debut(EMR_STRETCHDIBITS);
  Rect(r.Left, r.Top, r.Right, r.Bottom);
  I32(r.Left);
  I32(r.Top);
  I32(0);
  I32(0);
  I32(w);
  I32(h);
  U32(80);       // the bitmap header right after the record's fields
  U32(40);
  U32(80 + 40);  // then the bits
  U32(cbBits);
  U32(0);           // RGB colours
  U32(0x00CC0020);  // source copy
  I32(r.Width());
  I32(r.Height());
  // BITMAPINFOHEADER: 24-bit, rows from the bottom
  U32(40);
  I32(w);
  I32(h);
  U16(1);
  U16(24);
  U32(0);
  U32(cbBits);
  U32(0);
  U32(0);
  U32(0);
  U32(0);
  // A positive height in the bitmap header means bottom row first, whereas pixels starts with the
  // top row.
  for (int y = h - 1; y >= 0; --y) {
    const size_t debut = octets_.size();
    for (int x = 0; x < w; ++x) {
      const uint32_t c = pixels[static_cast<size_t>(y) * w + x];
      octets_.push_back(static_cast<char>((c >> 16) & 0xFF));  // blue, green, red
      octets_.push_back(static_cast<char>((c >> 8) & 0xFF));
      octets_.push_back(static_cast<char>(c & 0xFF));
    }
    while (octets_.size() - debut < ligne) octets_.push_back(0);
  }
  Fin();
}

// Call it once, after all drawing: an open clip is closed so that saves and restores balance, and
// the buffer is moved out at the end.
std::vector<char> TcanvasEmf::Termine() {
  if (clip_) SetClip(nullptr);
  Debut(EMR_EOF);
  U32(0);
  U32(16);
  // The last field of the end record repeats its size: 8 bytes of head and three words.
  U32(20);
  Fin();
  // the header: bounds of what was drawn (the whole picture when nothing was), frame in 0.01 mm, counts
  if (bornes_[0] > bornes_[2]) {
    bornes_[0] = bornes_[1] = 0;
    bornes_[2] = largeur_ - 1;
    bornes_[3] = hauteur_ - 1;
  }
  // what lies outside the picture is not part of it
  bornes_[0] = std::clamp(bornes_[0], 0, largeur_ - 1);
  // std::clamp needs its low limit not above the high one, so width and height must be at least 1.
  bornes_[2] = std::clamp(bornes_[2], 0, largeur_ - 1);
  bornes_[1] = std::clamp(bornes_[1], 0, hauteur_ - 1);
  bornes_[3] = std::clamp(bornes_[3], 0, hauteur_ - 1);
  std::vector<char> e;
  auto u32 = [&](uint32_t v) {
    for (int k = 0; k < 4; ++k) e.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
  };
  u32(EMR_HEADER);
  u32(TailleEntete);
  for (int k = 0; k < 4; ++k) u32(static_cast<uint32_t>(bornes_[k]));
  u32(0);
  u32(0);
  u32(static_cast<uint32_t>(largeur_ - 1));  // 0.01 mm per unit
  u32(static_cast<uint32_t>(hauteur_ - 1));
  u32(0x464D4520);  // " EMF"
  u32(0x00010000);
  // Both totals are read after the end record, so they include it and the header.
  u32(static_cast<uint32_t>(octets_.size()));
  u32(static_cast<uint32_t>(enregistrements_));
  e.push_back(static_cast<char>(NombreHandles));
  e.push_back(0);
  e.push_back(0);
  e.push_back(0);
  u32(0);  // no description
  u32(0);
  u32(0);  // no palette
  // For 16000 units these give 160 mm and, further on, 160000 micrometres; both must agree with
  // the frame.
  u32(static_cast<uint32_t>(largeur_));  // the reference device in pixels and in millimetres
  u32(static_cast<uint32_t>(hauteur_));
  u32(static_cast<uint32_t>(largeur_ / 100));
  u32(static_cast<uint32_t>(hauteur_ / 100));
  u32(0);  // no pixel format
  u32(0);
  u32(0);
  u32(static_cast<uint32_t>(largeur_ * 10));  // micrometres
  u32(static_cast<uint32_t>(hauteur_ * 10));
  std::memcpy(octets_.data(), e.data(), TailleEntete);
  return std::move(octets_);
}
