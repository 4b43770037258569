/*
 * Draws the toolbar pictures in code, so no image has to be loaded. Both public functions hand a
 * drawing lambda to one helper, which prepares a transparent 24-pixel square with a dark blue
 * antialiased pen, runs the lambda and wraps the result as an icon. Nothing is cached: each call
 * paints again.
 */
#include "fourier/IconesFourier.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>
#include <numbers>

namespace {
constexpr int Taille = 24;

QIcon Dessine(const std::function<void(QPainter&)>& trace) {
  QPixmap p(Taille, Taille);
  p.fill(Qt::transparent);
  QPainter q(&p);
  q.setRenderHint(QPainter::Antialiasing);
  q.setPen(QPen(QColor(20, 40, 120), 2));
  trace(q);
  return QIcon(p);
}
}  // namespace

QIcon IconeFourier(TiconeFourier icone) {
  return Dessine([icone](QPainter& q) {
    switch (icone) {
      case iconeOptions:
        q.drawEllipse(QPointF(12, 12), 6, 6);
        for (int k = 0; k < 8; ++k) {
          const double a = k * std::numbers::pi / 4;
          q.drawLine(QPointF(12 + 7 * std::cos(a), 12 + 7 * std::sin(a)), QPointF(12 + 10 * std::cos(a), 12 + 10 * std::sin(a)));
        }
        break;
      case iconeAuto:
        q.drawRect(4, 4, 16, 16);
        q.drawLine(8, 16, 16, 8);
        break;
      case iconeTableau:
        q.drawRect(3, 4, 18, 16);
        q.drawLine(12, 4, 12, 20);
        q.drawLine(3, 10, 21, 10);
        q.drawLine(3, 15, 21, 15);
        break;
      case iconeTemps: {
        QPainterPath c;
        c.moveTo(2, 12);
        // The sine argument grows by 2π every 10 pixels, so two periods fit between x = 2 and 22.
        // The minus sign makes the first hump point up, as y grows downwards.
        for (int x = 2; x <= 22; ++x) c.lineTo(x, 12 - 7 * std::sin((x - 2) * std::numbers::pi / 5));
        q.drawPath(c);
        break;
      }
      case iconeSonagramme:
        // Every bar ends at y = 22 whatever its height: x = 9 gives 63 % 18 = 9, so top 11 and
        // height 11.
        for (int x = 3; x < 21; x += 3) q.fillRect(x, 24 - (x * 7) % 18 - 4, 2, (x * 7) % 18 + 2, QColor(20, 40, 120));
        break;
    }
  });
}

QIcon IconeFenetreFFT(int fenetre) {
  return Dessine([fenetre](QPainter& q) {
    QPainterPath c;
    for (int x = 2; x <= 22; ++x) {
      const double phi = 2 * std::numbers::pi * (x - 2) / 20;
      double w = 1;
      switch (fenetre) {
        case 1: w = 0.54 - 0.46 * std::cos(phi); break;
        case 2: w = 0.2156 - 0.416 * std::cos(phi) + 0.2781 * std::cos(2 * phi) - 0.0836 * std::cos(3 * phi) + 0.0069 * std::cos(4 * phi); break;
        case 3: w = 0.42 - 0.5 * std::cos(phi) + 0.08 * std::cos(2 * phi); break;
        default: break;
      }
      const double y = 20 - 15 * w;
      // Kinds 0 and 4 are flat at y = 5, so their path starts and ends on the base line at y = 20
      // to show vertical sides.
      if (x == 2) c.moveTo(x, fenetre == 0 || fenetre == 4 ? 20 : y);
      c.lineTo(x, y);
    }
    if (fenetre == 0 || fenetre == 4) c.lineTo(22, 20);
    q.drawPath(c);
    if (fenetre == 4) q.drawLine(16, 4, 21, 9);
  });
}
