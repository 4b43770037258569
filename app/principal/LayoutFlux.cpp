/*
 * Places its items from left to right and starts a new row when the next one would pass the right
 * edge. heightForWidth and setGeometry both go through Place, the first only measuring and the
 * second moving the items, so the announced height and the real rows agree.
 */
#include "app/principal/LayoutFlux.h"

#include <QWidget>
#include <algorithm>

TlayoutFlux::~TlayoutFlux() {
  for (QLayoutItem* i : items_) delete i;
}

QLayoutItem* TlayoutFlux::itemAt(int index) const {
  return index >= 0 && index < count() ? items_[static_cast<size_t>(index)] : nullptr;
}

QLayoutItem* TlayoutFlux::takeAt(int index) {
  if (index < 0 || index >= count()) return nullptr;
  QLayoutItem* i = items_[static_cast<size_t>(index)];
  items_.erase(items_.begin() + index);
  return i;
}

QSize TlayoutFlux::minimumSize() const {
  QSize s;
  for (const QLayoutItem* i : items_)
    if (!i->isEmpty()) s = s.expandedTo(i->minimumSize());
  const QMargins m = contentsMargins();
  return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize TlayoutFlux::sizeHint() const {
  // all on one row
  int largeur = 0, hauteur = 0;
  for (const QLayoutItem* i : items_) {
    if (i->isEmpty()) continue;
    largeur += i->sizeHint().width() + (largeur > 0 ? spacing() : 0);
    hauteur = std::max(hauteur, i->sizeHint().height());
  }
  const QMargins m = contentsMargins();
  return {largeur + m.left() + m.right(), hauteur + m.top() + m.bottom()};
}

void TlayoutFlux::setGeometry(const QRect& r) {
  QLayout::setGeometry(r);
  Place(r, true);
}

int TlayoutFlux::Place(const QRect& r, bool place) const {
  const QRect zone = r.marginsRemoved(contentsMargins());
  const int ecart = std::max(0, spacing());
  int x = zone.x(), y = zone.y(), hauteurLigne = 0;
  for (QLayoutItem* i : items_) {
    if (i->isEmpty()) continue;
    const QSize s = i->sizeHint();
    // The first item of a row stays there even if it is too wide. QRect::right() is x + width - 1,
    // hence the + 1. In a zone 100 wide with a gap of 5, items of 60 and 40 wrap, as 65 + 40
    // exceeds 100.
    if (x > zone.x() && x + s.width() > zone.right() + 1) {
      x = zone.x();
      y += hauteurLigne + ecart;
      hauteurLigne = 0;
    }
    if (place) i->setGeometry(QRect(QPoint(x, y), s));
    x += s.width() + ecart;
    hauteurLigne = std::max(hauteurLigne, s.height());
  }
  const QMargins m = contentsMargins();
  return y + hauteurLigne - r.y() + m.bottom();
}
