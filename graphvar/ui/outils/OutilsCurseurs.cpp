// The program's own mouse cursors of the graph tools, drawn once: 1 text, 2 eraser, 3 pencil, 4 magnifier, 5 target,
// 6 moving target, 7 origin, 8 rectangle (bounds), 9 time origin.
#include <QCursor>
#include <QPainter>
#include <QPixmap>
#include <array>

#include "graphvar/ui/outils/Outils.h"

namespace {

QCursor Dessine(int n) {
  QPixmap p(32, 32);
  p.fill(Qt::transparent);
  QPainter d(&p);
  d.setRenderHint(QPainter::Antialiasing, false);
  // a white halo under a black stroke, so that the cursor shows on any background
  auto trace = [&](auto figure) {
    d.setPen(QPen(Qt::white, 3));
    figure();
    d.setPen(QPen(Qt::black, 1));
    figure();
  };
  int hx = 0, hy = 0;
  switch (n) {
    case 1:  // text: an I-beam with a small A
      trace([&] {
        d.drawLine(8, 2, 8, 22);
        d.drawLine(5, 2, 11, 2);
        d.drawLine(5, 22, 11, 22);
        d.drawLine(14, 20, 18, 10);
        d.drawLine(18, 10, 22, 20);
        d.drawLine(16, 16, 20, 16);
      });
      hx = 8, hy = 12;
      break;
    case 2:  // eraser: a tilted block
      trace([&] {
        const QPoint coins[4] = {{2, 20}, {12, 10}, {22, 20}, {12, 30}};
        d.drawPolygon(coins, 4);
        d.drawLine(7, 15, 17, 25);
      });
      hx = 2, hy = 20;
      break;
    case 3:  // pencil
      trace([&] {
        d.drawLine(1, 1, 5, 11);
        d.drawLine(1, 1, 11, 5);
        d.drawLine(5, 11, 22, 28);
        d.drawLine(11, 5, 28, 22);
        d.drawLine(22, 28, 28, 22);
      });
      hx = 1, hy = 1;
      break;
    case 4:  // magnifier
      trace([&] {
        d.drawEllipse(2, 2, 16, 16);
        d.drawLine(16, 16, 28, 28);
        d.drawLine(6, 10, 14, 10);
        d.drawLine(10, 6, 10, 14);
      });
      hx = 10, hy = 10;
      break;
    case 5:  // target
    case 6:  // moving target: with arrows
      trace([&] {
        d.drawEllipse(8, 8, 16, 16);
        d.drawLine(16, 2, 16, 30);
        d.drawLine(2, 16, 30, 16);
        if (n == 6) {
          d.drawLine(2, 16, 5, 13);
          d.drawLine(2, 16, 5, 19);
          d.drawLine(30, 16, 27, 13);
          d.drawLine(30, 16, 27, 19);
        }
      });
      hx = 16, hy = 16;
      break;
    case 7:  // origin: a vertical line with a zero
    case 9:  // time origin: with a t
      trace([&] {
        d.drawLine(16, 1, 16, 31);
        if (n == 7) d.drawEllipse(19, 2, 7, 9);
        else {
          d.drawLine(22, 2, 22, 11);
          d.drawLine(19, 5, 25, 5);
        }
      });
      hx = 16, hy = 16;
      break;
    case 8:  // rectangle: a corner and a dashed frame
    default:
      trace([&] {
        d.drawLine(0, 6, 12, 6);
        d.drawLine(6, 0, 6, 12);
        d.drawRect(6, 6, 20, 16);
      });
      hx = 6, hy = 6;
      break;
  }
  d.end();
  return QCursor(p, hx, hy);
}

}  // namespace

QCursor CurseurProgramme(int n) {
  static std::array<QCursor, 10> curseurs;
  static std::array<bool, 10> faits{};
  const int k = n >= 1 && n <= 9 ? n : 8;
  if (!faits[static_cast<size_t>(k)]) {
    curseurs[static_cast<size_t>(k)] = Dessine(k);
    faits[static_cast<size_t>(k)] = true;
  }
  return curseurs[static_cast<size_t>(k)];
}
