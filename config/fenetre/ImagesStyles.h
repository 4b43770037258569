#pragma once
// The pictures of the five pen styles (35 x 10) and of the seven point shapes (15 x 15), the boxes that show them,
// and the page list that writes each entry in its own colour.
#include <QComboBox>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <string_view>

QPixmap ImageTrait(int style);  // 0 solid, 1 dashed, 2 dotted, 3 dash-dot, 4 dash-dot-dot
QPixmap ImagePoint(int motif);  // the first seven shapes of Tmotif

// One item per picture, each stretched to the item's height keeping its proportions; the selected item inverted.
// noms: a name beside each picture (the tangent and reticle boxes), or none.
class TboiteStyles : public QComboBox {
public:
  TboiteStyles(bool points, const std::string_view* noms, QWidget* parent = nullptr);
  bool points() const { return points_; }

private:
  bool points_;
};

// Draws each line's text in its own colour (the item's foreground) on the window's colour.
class TdelegueCouleurs : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
