#pragma once
// The two paint areas of the light intensity window: the picture component and the profile plot. They paint and
// pass their mouse to the window.
#include <QPixmap>
#include <QWidget>

class TOptiqueForm;

class TimageOptique : public QWidget {
public:
  TimageOptique(TOptiqueForm& f, QWidget* parent);
  // The picture scaled to the component, made again when the picture or the size changes.
  const QPixmap& Echelonnee(const QImage& image);

protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  TOptiqueForm& f_;
  QPixmap cache_;
  qint64 cle_ = 0;
};

class TprofilOptiqueBoite : public QWidget {
public:
  TprofilOptiqueBoite(TOptiqueForm& f, QWidget* parent);

protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;

private:
  TOptiqueForm& f_;
};
