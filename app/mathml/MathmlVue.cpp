/*
 * Draws presentation MathML in three passes: LitNoeud reads the XML into a tree of Tnoeud, the
 * free function Dispose measures that tree into boxes, and PeintMathML draws the boxes. Layout
 * works from the leaves up, since a parent needs the sizes of its children before it can place
 * them. Positions are relative to the parent's origin on the baseline, with y growing downward, so
 * negative values are above. TvueMathML keeps the page lines, the font and the resulting boxes; a
 * new page or font redoes the layout, and painting just reads it.
 */
#include "MathmlVue.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>
#include <QXmlStreamReader>
#include <algorithm>

namespace {

// Bounds the recursion of LitNoeud, and through the tree it builds that of Dispose and PeintMathML
// as well.
constexpr int ProfondeurMax = 200;
constexpr double EchelleIndice = 0.7;

// An element read from the markup, before layout.
struct Tnoeud {
  QString nom, texte, variante;
  std::vector<Tnoeud> enfants;
};

// Expects the reader on the start tag of the element, and on success leaves it on the matching end
// tag, so that the parent's loop goes on with the next sibling.
bool LitNoeud(QXmlStreamReader& x, Tnoeud& n, int profondeur) {
  // The name is taken without its prefix, which lets the layout compare with "mfrac" whether or
  // not the page writes "m:" before it.
  n.nom = x.name().toString();
  n.variante = x.attributes().value(QStringLiteral("mathvariant")).toString();
  while (!x.atEnd()) {
    x.readNext();
    if (x.isStartElement()) {
      if (profondeur >= ProfondeurMax) {
        // Skipping reads up to the end tag of the child, so the loop resumes in step; an ellipsis
        // takes the place of the whole subtree.
        x.skipCurrentElement();
        n.enfants.push_back({QStringLiteral("mtext"), QStringLiteral("…"), {}, {}});
        continue;
      }
      // The child is added first and filled in place. The reference stays valid because the
      // recursion adds to the child's own vector, not to this one.
      n.enfants.emplace_back();
      if (!LitNoeud(x, n.enfants.back(), profondeur + 1)) return false;
    } else if (x.isCharacters()) {
      // The reader may deliver one text in several pieces, hence the appending. Blanks between
      // elements are gathered here too, but Dispose uses the text of mi, mn, mo and mtext alone.
      n.texte += x.text();
    } else if (x.isEndElement()) {
      return true;
    }
  }
  return !x.hasError();
}

// The floor of 4 points keeps nested scripts legible: 13 points go to 9.1, 6.37 and 4.46, then
// stay at 4.
QFont Reduite(const QFont& f) {
  QFont r = f;
  r.setPointSizeF(std::max(4.0, f.pointSizeF() * EchelleIndice));
  return r;
}

// Height of the mathematical axis above the baseline, where fraction bars are drawn and tables are
// centred.
double Axe(const QFont& f) { return QFontMetricsF(f).xHeight() / 2; }

// The signs that Rangee may stretch. They also go without the side spacing of other operators, in
// Feuille and in PeintMathML alike.
bool Barriere(const QString& t) {
  return t == "(" || t == ")" || t == "|" || t == "{" || t == "}" || t == "[" || t == "]";
}

using Pboite = std::unique_ptr<TboiteMathML>;

Pboite Dispose(const Tnoeud& n, const QFont& police);

Pboite Feuille(const QString& element, const QString& texte, QFont police) {
  auto b = std::make_unique<TboiteMathML>();
  b->element = element;
  // Text made of blanks alone becomes a single space, where simplified() would have left nothing;
  // an empty text stays empty.
  b->texte = texte.trimmed().isEmpty() && !texte.isEmpty() ? QStringLiteral(" ") : texte.simplified();
  // A one-letter identifier is italic, as MathML has it by default. This and the enlarged integral
  // sign must be settled before the metrics below are taken, or the box would not fit its glyph.
  if (element == "mi" && b->texte.size() == 1 && b->texte[0].isLetter()) police.setItalic(true);
  if (element == "mo" && b->texte == QStringLiteral("∫")) police.setPointSizeF(police.pointSizeF() * 1.6);
  b->police = police;
  const QFontMetricsF m(police);
  b->largeur = m.horizontalAdvance(b->texte);
  // Operators get 0.8 of an average character as spacing. PeintMathML shifts the glyph by 0.4,
  // half of it, to centre the sign, so the two factors must change together.
  if (element == "mo" && !Barriere(b->texte) && b->texte != "(") b->largeur += m.averageCharWidth() * 0.8;
  b->haut = m.ascent();
  b->bas = m.descent();
  return b;
}

// Children side by side; fences stretched to the tallest of their neighbours.
Pboite Rangee(std::vector<Pboite> enfants, const QString& element) {
  // Works in two passes: the first finds the extent of the children that are not fences, the
  // second stretches the fences to it and lines the children up on a common baseline.
  auto b = std::make_unique<TboiteMathML>();
  b->element = element;
  double haut = 0, bas = 0;
  for (const auto& e : enfants)
    if (!(e->element == "mo" && Barriere(e->texte))) {
      haut = std::max(haut, e->haut);
      bas = std::max(bas, e->bas);
    }
  double x = 0;
  for (auto& e : enfants) {
    // A fence is stretched only when its neighbours are taller than its own glyph; in a row of
    // nothing but fences the extent is 0 and they stay as they are.
    if (e->element == "mo" && Barriere(e->texte) && haut + bas > e->haut + e->bas) {
      e->etire = true;
      e->haut = haut;
      e->bas = bas;
      // A tall fence gets wider as well: for a height of 30 + 10 the width is at least 12.
      e->largeur = std::max(e->largeur, (haut + bas) * 0.3);
    }
    e->position = QPointF(x, 0);
    x += e->largeur;
    b->haut = std::max(b->haut, e->haut);
    b->bas = std::max(b->bas, e->bas);
    b->enfants.push_back(std::move(e));
  }
  b->largeur = x;
  return b;
}

std::vector<Pboite> Enfants(const Tnoeud& n, const QFont& police) {
  std::vector<Pboite> r;
  for (const Tnoeud& e : n.enfants) r.push_back(Dispose(e, police));
  return r;
}

// A missing child becomes an empty row of size zero, so the formulas of mfrac, msup and the others
// need no test for it.
Pboite Un(const Tnoeud& n, size_t i, const QFont& police) {
  if (i < n.enfants.size()) return Dispose(n.enfants[i], police);
  return Rangee({}, QStringLiteral("mrow"));
}

// The font comes from the parent and is changed on a copy, so a bold or italic variant reaches the
// descendants but not the siblings. A name without a branch of its own is laid out as a row.
Pboite Dispose(const Tnoeud& n, const QFont& base) {
  QFont police = base;
  if (n.variante == "bold") police.setBold(true);
  if (n.variante == "italic") police.setItalic(true);
  const QFontMetricsF m(police);
  // The basic gap, 12 % of the font's height and at least 1: a height of 20 gives 2.4.
  const double ecart = std::max(1.0, m.height() * 0.12);
  if (n.nom == "mi" || n.nom == "mn" || n.nom == "mo" || n.nom == "mtext") return Feuille(n.nom, n.texte, police);
  if (n.nom == "mfrac") {
    auto b = std::make_unique<TboiteMathML>();
    b->element = n.nom;
    Pboite num = Un(n, 0, police), den = Un(n, 1, police);
    const double largeur = std::max(num->largeur, den->largeur) + 2 * ecart;
    // With the bar at 4, a gap of 2 and a numerator reaching 3 below its baseline, the numerator's
    // origin is at -9 and its bottom at -6, 2 above the bar. A denominator 10 high has its origin
    // at 8 and its top at -2, 2 below the bar.
    b->barre = Axe(police);
    num->position = QPointF((largeur - num->largeur) / 2, -(b->barre + ecart + num->bas));
    den->position = QPointF((largeur - den->largeur) / 2, -b->barre + ecart + den->haut);
    b->largeur = largeur;
    b->haut = b->barre + ecart + num->bas + num->haut;
    b->bas = -b->barre + ecart + den->haut + den->bas;
    b->enfants.push_back(std::move(num));
    b->enfants.push_back(std::move(den));
    return b;
  }
  if (n.nom == "msup" || n.nom == "msubsup" || n.nom == "msub") {
    auto b = std::make_unique<TboiteMathML>();
    b->element = n.nom;
    Pboite base_ = Un(n, 0, police);
    const bool haut = n.nom != "msub", bas = n.nom != "msup";
    Pboite indice = bas ? Un(n, 1, Reduite(police)) : nullptr;
    // The exponent is the third child of msubsup but the second of msup, as the subscript comes
    // before it.
    Pboite exposant = haut ? Un(n, bas ? 2 : 1, Reduite(police)) : nullptr;
    const double x = base_->largeur + ecart * 0.5;
    b->haut = base_->haut;
    b->bas = base_->bas;
    double largeur = 0;
    if (exposant) {
      // The exponent rises by half the base's height, or by 0.8 of the x-height if that is more. A
      // base 12 high with an x-height of 7 gives max(6, 5.6) = 6.
      const double monte = std::max(base_->haut * 0.5, m.xHeight() * 0.8);
      exposant->position = QPointF(x, -monte);
      b->haut = std::max(b->haut, monte + exposant->haut);
      largeur = exposant->largeur;
    }
    if (indice) {
      // Follows the depth of the base, so the lower bound of an integral sits by the foot of the
      // enlarged sign.
      const double descend = std::max(base_->bas, m.xHeight() * 0.4);
      indice->position = QPointF(x, descend);
      b->bas = std::max(b->bas, descend + indice->bas);
      largeur = std::max(largeur, indice->largeur);
    }
    b->largeur = x + largeur;
    b->enfants.push_back(std::move(base_));
    if (indice) b->enfants.push_back(std::move(indice));
    if (exposant) b->enfants.push_back(std::move(exposant));
    return b;
  }
  if (n.nom == "munder") {
    auto b = std::make_unique<TboiteMathML>();
    b->element = n.nom;
    Pboite base_ = Un(n, 0, police), sous = Un(n, 1, Reduite(police));
    b->largeur = std::max(base_->largeur, sous->largeur);
    base_->position = QPointF((b->largeur - base_->largeur) / 2, 0);
    // The script's top is one gap below the base's lowest point.
    sous->position = QPointF((b->largeur - sous->largeur) / 2, base_->bas + ecart + sous->haut);
    b->haut = base_->haut;
    b->bas = base_->bas + ecart + sous->haut + sous->bas;
    b->enfants.push_back(std::move(base_));
    b->enfants.push_back(std::move(sous));
    return b;
  }
  if (n.nom == "msqrt") {
    auto b = std::make_unique<TboiteMathML>();
    b->element = n.nom;
    // msqrt accepts several children and treats them as one row, so they are joined before they
    // are measured.
    Pboite r = Rangee(Enfants(n, police), QStringLiteral("mrow"));
    const double signe = m.averageCharWidth() * 1.1;
    r->position = QPointF(signe + ecart, 0);
    // The overline runs one gap above the content, and the box is 1 higher to hold the line
    // itself. PeintMathML takes the width of the sign from the content's position.
    b->barre = r->haut + ecart;
    b->largeur = signe + 2 * ecart + r->largeur;
    b->haut = b->barre + 1;
    b->bas = r->bas;
    b->enfants.push_back(std::move(r));
    return b;
  }
  if (n.nom == "mtable") {
    auto b = std::make_unique<TboiteMathML>();
    b->element = n.nom;
    std::vector<std::vector<Pboite>> cellules;
    size_t colonnes = 0;
    for (const Tnoeud& ligne : n.enfants) {
      cellules.emplace_back();
      for (const Tnoeud& c : ligne.enfants)
        cellules.back().push_back(Rangee(Enfants(c, police), QStringLiteral("mtd")));
      colonnes = std::max(colonnes, cellules.back().size());
    }
    // Column widths need the cells of all rows, so every cell is laid out before the first row is
    // placed. A row with fewer cells than the others simply ends early.
    std::vector<double> largeurs(colonnes, 0);
    for (const auto& l : cellules)
      for (size_t c = 0; c < l.size(); ++c) largeurs[c] = std::max(largeurs[c], l[c]->largeur);
    double y = 0;
    for (auto& l : cellules) {
      // Starting from the font's own extent gives even an empty row the height of a line of text.
      double haut = m.ascent(), bas = m.descent();
      for (const auto& c : l) {
        haut = std::max(haut, c->haut);
        bas = std::max(bas, c->bas);
      }
      auto ligne = std::make_unique<TboiteMathML>();
      ligne->element = QStringLiteral("mtr");
      double x = 0;
      for (size_t c = 0; c < l.size(); ++c) {
        l[c]->position = QPointF(x, 0);
        // The step is the column's width, not the cell's, so the next column starts at the same x
        // in each row.
        x += largeurs[c] + 3 * ecart;
        ligne->enfants.push_back(std::move(l[c]));
      }
      ligne->haut = haut;
      ligne->bas = bas;
      ligne->largeur = x;
      y += haut;
      ligne->position = QPointF(0, y);
      y += bas + ecart;
      b->largeur = std::max(b->largeur, x);
      b->enfants.push_back(std::move(ligne));
    }
    // centred on the axis
    const double milieu = y / 2 + Axe(police);
    // Row origins were counted from the top of the table. With y = 60 and an axis at 4, milieu is
    // 34: the table then runs from 34 above the baseline to 26 below, and its centre lies on the
    // axis.
    for (auto& l : b->enfants) l->position.ry() -= milieu;
    b->haut = milieu;
    b->bas = y - milieu;
    return b;
  }
  if (n.nom == "mfenced") {
    std::vector<Pboite> r;
    // The parentheses and commas are made as ordinary mo leaves, which lets Rangee stretch the
    // parentheses like those written in the markup.
    r.push_back(Feuille(QStringLiteral("mo"), QStringLiteral("("), police));
    for (size_t i = 0; i < n.enfants.size(); ++i) {
      if (i) r.push_back(Feuille(QStringLiteral("mo"), QStringLiteral(","), police));
      r.push_back(Dispose(n.enfants[i], police));
    }
    r.push_back(Feuille(QStringLiteral("mo"), QStringLiteral(")"), police));
    return Rangee(std::move(r), n.nom);
  }
  return Rangee(Enfants(n, police), n.nom);
}

// Draws a fence as a path fitted to its stretched box, since a larger glyph would also have
// thicker strokes.
void PeintBarriere(QPainter& p, const TboiteMathML& b, QPointF o) {
  const QRectF r = b.Rect().translated(o);
  const double l = r.width(), h = r.height();
  QPainterPath chemin;
  const double x0 = r.left() + l * 0.2, x1 = r.right() - l * 0.2;
  if (b.texte == "(") {
    chemin.moveTo(x1, r.top());
    // The control point lies on the left edge of the box. For a width of 10 the ends are at x = 8,
    // the control point at 0, and the curve passes x = 4 halfway.
    chemin.quadTo(x0 - l * 0.2, r.center().y(), x1, r.bottom());
  } else if (b.texte == ")") {
    chemin.moveTo(x0, r.top());
    chemin.quadTo(x1 + l * 0.2, r.center().y(), x0, r.bottom());
  } else if (b.texte == "{") {
    const double xm = (x0 + x1) / 2, y = r.center().y();
    chemin.moveTo(x1, r.top());
    chemin.quadTo(xm, r.top(), xm, r.top() + h * 0.15);
    chemin.lineTo(xm, y - h * 0.1);
    chemin.quadTo(xm, y, x0, y);
    chemin.quadTo(xm, y, xm, y + h * 0.1);
    chemin.lineTo(xm, r.bottom() - h * 0.15);
    chemin.quadTo(xm, r.bottom(), x1, r.bottom());
  } else {
    chemin.moveTo(r.center().x(), r.top());
    chemin.lineTo(r.center().x(), r.bottom());
  }
  p.save();
  // An open path would be filled if the painter had a brush, so it is taken off; save and restore
  // hand the caller's pen and brush back unchanged.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(p.pen().color(), std::max(1.0, QFontMetricsF(b.police).lineWidth())));
  p.drawPath(chemin);
  p.restore();
}

}  // namespace

std::unique_ptr<TboiteMathML> DisposeMathML(const QString& fragment, const QFont& police) {
  QXmlStreamReader x(fragment);
  // the namespace prefix of the page is declared by the html element: the fragment alone does without
  x.setNamespaceProcessing(false);
  while (!x.atEnd() && !x.isStartElement()) x.readNext();
  // A text that holds no element at all, or fails before the first one, ends here.
  if (!x.isStartElement()) return nullptr;
  Tnoeud racine;
  if (!LitNoeud(x, racine, 0) || x.hasError()) return nullptr;
  return Dispose(racine, police);
}

// The caller gives the absolute origin of the box, and the recursion adds the relative position of
// each child to it. Lines take the painter's current pen, so colour is set once by the caller.
void PeintMathML(QPainter& p, const TboiteMathML& b, QPointF o) {
  if (!b.texte.isEmpty() && b.enfants.empty()) {
    // The glyph of a stretched fence would have the wrong size, so its shape is drawn instead.
    if (b.etire) {
      PeintBarriere(p, b, o);
      return;
    }
    p.setFont(b.police);
    const double decalage = b.element == "mo" && !Barriere(b.texte) ? QFontMetricsF(b.police).averageCharWidth() * 0.4 : 0;
    p.drawText(o + QPointF(decalage, 0), b.texte);
    return;
  }
  if (b.element == "mfrac") {
    // barre is a height above the baseline, and y grows downward, hence the subtraction. The line
    // stops 1 short of the box at both ends so that neighbouring bars do not touch.
    const double y = o.y() - b.barre;
    p.drawLine(QPointF(o.x() + 1, y), QPointF(o.x() + b.largeur - 1, y));
  }
  if (b.element == "msqrt" && !b.enfants.empty()) {
    const TboiteMathML& r = *b.enfants.front();
    // x is where the content begins; the hook and the slope of the sign are placed as fractions of
    // the space before it, and the path then runs on as the overline.
    const double haut = o.y() - b.barre, bas = o.y() + r.bas, x = o.x() + r.position.x();
    QPainterPath signe;
    signe.moveTo(o.x(), o.y() - (b.barre) * 0.35);
    signe.lineTo(o.x() + (x - o.x()) * 0.3, o.y() - b.barre * 0.45);
    signe.lineTo(o.x() + (x - o.x()) * 0.55, bas);
    signe.lineTo(x - 1, haut);
    signe.lineTo(o.x() + b.largeur, haut);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.drawPath(signe);
    p.restore();
  }
  for (const auto& e : b.enfants) PeintMathML(p, *e, o + e->position);
}

// ---------------------------------------------------------------------------------------------------------------

TvueMathML::TvueMathML(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("VueMathML"));
  police_ = QFont(QStringLiteral("DejaVu Sans"), 13);
  // Without automatic filling the white Window colour set below would not be painted. The colours
  // are fixed, so formulas stay black on white under a dark theme too.
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  pal.setColor(QPalette::WindowText, Qt::black);
  setPalette(pal);
}

void TvueMathML::SetPage(const std::vector<std::string>& lignes) {
  // The lines are kept, not just their boxes, because SetPolice has to lay them out again.
  page_ = lignes;
  Dispose();
}

void TvueMathML::SetPolice(const QFont& police) {
  police_ = police;
  Dispose();
}

// Rebuilds the boxes from page_ and police_, stacking them downward. Headings and math lines give
// a box; the rest of the HTML, such as the head and the line breaks, is passed over.
void TvueMathML::Dispose() {
  lignes_.clear();
  const double marge = 8;
  double y = marge, largeur = 0;
  for (const std::string& l : page_) {
    const QString t = QString::fromStdString(l);
    Pboite b;
    if (t.startsWith(QStringLiteral("<p><b>"))) {
      QFont gras = police_;
      gras.setBold(true);
      // Cuts off the six characters of the opening tags and the eight of the closing ones, leaving
      // the heading's text.
      QString titre = t.mid(6);
      titre.chop(8);
      b = Feuille(QStringLiteral("texte"), titre, gras);
      y += QFontMetricsF(police_).height() * 0.5;
    } else if (t.contains(QStringLiteral("<m:math"))) {
      b = DisposeMathML(t, police_);
    }
    // A formula that could not be read leaves no gap, as y has not moved for it.
    if (!b) continue;
    // y goes down by the height above the baseline to reach the origin, then by the depth and 0.4
    // of a line to reach the next box.
    y += b->haut;
    b->position = QPointF(marge, y);
    y += b->bas + QFontMetricsF(police_).height() * 0.4;
    largeur = std::max(largeur, b->largeur + 2 * marge);
    lignes_.push_back(std::move(b));
  }
  // Rounded up so that no fraction of a pixel is cut. As a minimum size it keeps a surrounding
  // scroll area from squeezing the page, and makes it scroll instead.
  taille_ = QSize(static_cast<int>(std::ceil(largeur)), static_cast<int>(std::ceil(y + marge)));
  setMinimumSize(taille_);
  updateGeometry();
  update();
}

QSize TvueMathML::sizeHint() const { return taille_; }

void TvueMathML::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // PeintMathML sets fonts but takes the colour from this pen, both for text and for bars.
  p.setPen(palette().color(QPalette::WindowText));
  for (const auto& b : lignes_) PeintMathML(p, *b, b->position);
}
