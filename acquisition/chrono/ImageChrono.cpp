/*
 * Passes painting and mouse events straight to the window f_, in widget coordinates, and keeps one
 * scaled copy of the picture so that repaints at the same size don't rescale it.
 */
#include "acquisition/chrono/ImageChrono.h"

#include <QMouseEvent>
#include <QPainter>

#include "acquisition/chrono/ChronoForm.h"

TimageChrono::TimageChrono(TChronoForm& f, QWidget* parent) : QWidget(parent), f_(f) {
  // Without tracking, Qt sends moves only while a button is held.
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

const QPixmap& TimageChrono::Echelonnee(const QImage& image, QSize taille) {
  // cacheKey changes when the image's pixels are modified, so an edited picture is scaled again
  // too.
  const qint64 cle = image.cacheKey();
  if (cle != cle_ || cache_.size() != taille) {
    cache_ = QPixmap::fromImage(image.scaled(taille, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    cle_ = cle;
  }
  return cache_;
}

void TimageChrono::paintEvent(QPaintEvent*) {
  QPainter p(this);
  f_.PaintImage(p);
}

void TimageChrono::mousePressEvent(QMouseEvent* e) { f_.ImageMouseDown(e->position().toPoint(), e->button()); }

void TimageChrono::mouseMoveEvent(QMouseEvent* e) {
  f_.ImageMouseMove(e->position().toPoint(), e->modifiers() & Qt::ShiftModifier);
}

void TimageChrono::mouseReleaseEvent(QMouseEvent* e) { f_.ImageMouseUp(e->position().toPoint(), e->button()); }

void TimageChrono::leaveEvent(QEvent*) { f_.ImageSortie(); }
