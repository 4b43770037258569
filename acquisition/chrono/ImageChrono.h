#pragma once
// The picture component of the chronophotograph window: the window paints it and takes its mouse; it keeps the
// picture scaled for display.
#include <QPixmap>
#include <QWidget>

class TChronoForm;

class TimageChrono : public QWidget {
public:
  TimageChrono(TChronoForm& f, QWidget* parent);
  // The picture scaled for display, made again when the picture or the size changes.
  const QPixmap& Echelonnee(const QImage& image, QSize taille);

protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent*) override;

private:
  TChronoForm& f_;
  QPixmap cache_;
  qint64 cle_ = 0;
};
