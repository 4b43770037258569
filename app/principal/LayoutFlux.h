#pragma once
// A row of tool buttons that wraps onto further rows when the window is too narrow for it, so that a tool bar never
// sets the window's smallest width. Hidden widgets take no room.
#include <QLayout>
#include <vector>

class TlayoutFlux : public QLayout {
public:
  explicit TlayoutFlux(QWidget* parent = nullptr) : QLayout(parent) {}
  ~TlayoutFlux() override;

  void addItem(QLayoutItem* item) override { items_.push_back(item); }
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int largeur) const override { return Place(QRect(0, 0, largeur, 0), false); }
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& r) override;

private:
  std::vector<QLayoutItem*> items_;
  // Lays the items out in rows within r (moving them when `place`); the height used.
  int Place(const QRect& r, bool place) const;
};
