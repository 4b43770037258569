/*
 * Draws small pictures of line and point styles and offers them in combo boxes. In TboiteStyles
 * the item's index is the style number: the constructor makes one icon per style, and the open
 * list is painted by a delegate that draws the same pictures again from the row number.
 * TdelegueCouleurs is separate and paints each row's text in the colour the item carries.
 */
#include "config/fenetre/ImagesStyles.h"

#include <QAbstractItemView>
#include <QPainter>
#include <algorithm>

#include "platform/TexteQt.h"
#include "text/TypesVex.h"

QPixmap ImageTrait(int style) {
  static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                        Qt::DashDotDotLine};
  QPixmap p(35, 10);
  p.fill(Qt::white);
  QPainter d(&p);
  // A style out of range takes the nearest end: -1 draws solid, 9 draws dash-dot-dot.
  d.setPen(QPen(Qt::black, 1, styles[std::clamp(style, 0, 4)]));
  d.drawLine(0, 5, 35, 5);
  return p;
}

QPixmap ImagePoint(int motif) {
  QPixmap p(15, 15);
  p.fill(Qt::white);
  QPainter d(&p);
  d.setRenderHint(QPainter::Antialiasing);
  d.setPen(QPen(Qt::black, 1));
  // The image's centre is at 7.5, so the half-pixel box from 3.5 to 11.5 is centred in it.
  const QRectF r(3.5, 3.5, 8, 8);
  switch (static_cast<Tmotif>(std::clamp(motif, 0, 6))) {
    case mCroix:
      d.drawLine(QPointF(7.5, 2), QPointF(7.5, 13));
      d.drawLine(QPointF(2, 7.5), QPointF(13, 7.5));
      break;
    case mCroixDiag:
      d.drawLine(r.topLeft(), r.bottomRight());
      d.drawLine(r.topRight(), r.bottomLeft());
      break;
    case mCercle: d.drawEllipse(r); break;
    case mCarre: d.drawRect(r); break;
    case mLosange: d.drawPolygon(QPolygonF({{7.5, 2}, {13, 7.5}, {7.5, 13}, {2, 7.5}})); break;
    case mCerclePlein: d.setBrush(Qt::black); d.drawEllipse(r); break;
    default: d.setBrush(Qt::black); d.drawRect(r); break;
  }
  return p;
}

namespace {
// The boxes' items: the picture stretched to the item's height, the selected item's colours inverted.
class TdelegueStyles : public QStyledItemDelegate {
public:
  TdelegueStyles(bool points, QObject* parent) : QStyledItemDelegate(parent), points_(points) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRect r = option.rect;
    QPixmap image = points_ ? ImagePoint(index.row()) : ImageTrait(index.row());
    const QString nom = index.data(Qt::DisplayRole).toString();
    const bool choisi = option.state & QStyle::State_Selected;
    p->fillRect(r, option.palette.color(QPalette::Base));
    // Keeps the picture's proportions at the row's height: a 35 by 10 line in a row 14 high is 49
    // wide.
    const int largeur = image.width() * r.height() / image.height();
    const QRect cible(r.left(), r.top(), largeur, r.height());
    p->drawPixmap(cible, image);
    p->setPen(option.palette.color(QPalette::Text));
    if (!nom.isEmpty()) p->drawText(r.adjusted(largeur + 4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, nom);
    if (choisi) {
      p->save();
      // A XOR with white inverts picture and text together, so it must come after both are drawn.
      // save and restore keep the mode from reaching whatever is painted next.
      p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      p->fillRect(r, Qt::white);
      p->restore();
    }
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    return {std::max(s.width(), points_ ? 30 : 45), std::max(s.height(), points_ ? 17 : 14)};
  }

private:
  bool points_;
};
}  // namespace

TboiteStyles::TboiteStyles(bool points, const std::string_view* noms, QWidget* parent)
    : QComboBox(parent), points_(points) {
  // These counts match the limits in ImagePoint and ImageTrait and must change with them. noms may
  // be null, giving pictures without text; otherwise it must hold n names.
  const int n = points ? 7 : 5;
  for (int i = 0; i < n; ++i) {
    const QPixmap image = points ? ImagePoint(i) : ImageTrait(i);
    addItem(QIcon(image), noms ? qs(noms[i]) : QString());
  }
  setIconSize(points ? QSize(15, 15) : QSize(35, 10));
  // A view doesn't take ownership of its delegate, so the box is made its parent and deletes it.
  view()->setItemDelegate(new TdelegueStyles(points, this));
}

void TdelegueCouleurs::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // Background, highlight, then text: each covers what was painted before it.
  p->fillRect(option.rect, option.palette.color(QPalette::Window));
  if (option.state & QStyle::State_Selected) p->fillRect(option.rect, option.palette.color(QPalette::Highlight));
  p->setPen(index.data(Qt::ForegroundRole).value<QColor>());
  p->drawText(option.rect, Qt::AlignLeft | Qt::AlignTop, index.data(Qt::DisplayRole).toString());
}
