#pragma once
// The keyboard of the picture windows, which point pixel by pixel where the mouse is too coarse.
#include <QKeyEvent>
#include <QPoint>
#include <functional>

class QWidget;

// Return, Enter and Space call valide; the arrows and the keypad's 4, 8, 6 and 2 move the pointer by one pixel, Page
// Up and Page Down by 10 up or down (left or right with Shift). false for any other key.
bool ToucheImage(const QKeyEvent& e, const std::function<void(int, int)>& deplace, const std::function<void()>& valide);
// The point p of the picture widget vue moved by (dx, dy) and kept on it; the real pointer follows on X11 only
// (Wayland refuses to move it, offscreen there is none).
QPoint DeplacePointeurVue(QWidget* vue, QPoint p, int dx, int dy);
