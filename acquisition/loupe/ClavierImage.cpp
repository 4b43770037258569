/*
 * Translates keys into pointer steps or a validation through the caller's callbacks, and computes
 * the moved point, clamped to the widget.
 */
#include "loupe/ClavierImage.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWidget>
#include <algorithm>

// The result tells the caller whether the key was used. Digits are matched by key code alone, so
// those of the main row act too.
bool ToucheImage(const QKeyEvent& e, const std::function<void(int, int)>& deplace, const std::function<void()>& valide) {
  const bool shift = e.modifiers() & Qt::ShiftModifier;
  switch (e.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: valide(); return true;
    case Qt::Key_Left:
    case Qt::Key_4: deplace(-1, 0); return true;
    case Qt::Key_Right:
    case Qt::Key_6: deplace(1, 0); return true;
    case Qt::Key_Up:
    case Qt::Key_8: deplace(0, -1); return true;
    case Qt::Key_Down:
    case Qt::Key_2: deplace(0, 1); return true;
    case Qt::Key_PageUp: shift ? deplace(-10, 0) : deplace(0, -10); return true;
    case Qt::Key_PageDown: shift ? deplace(10, 0) : deplace(0, 10); return true;
    default: return false;
  }
}

QPoint DeplacePointeurVue(QWidget* vue, QPoint p, int dx, int dy) {
  // In a view 200 wide, 195 + 10 stops at 199. The inner max keeps the bounds ordered when the
  // view has no size.
  const QPoint q(std::clamp(p.x() + dx, 0, std::max(0, vue->width() - 1)),
                 std::clamp(p.y() + dy, 0, std::max(0, vue->height() - 1)));
  if (QGuiApplication::platformName() == QLatin1String("xcb")) QCursor::setPos(vue->mapToGlobal(q));
  return q;
}
