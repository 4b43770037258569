#pragma once
// The drawing of the board windows' live plot (its worlds are in serie/MondeArduino.h), and the paint box that
// shows it. Everything is drawn into fixed buffers: nothing is allocated while drawing.
#include <QPointF>
#include <QWidget>
#include <array>
#include <functional>

#include "serie/MondeArduino.h"

class QPainter;

class TdessinArduino {
public:
  // Draws the plot into the clip rectangle (the canvas's): axes, then points or curves, then the sweep under way.
  void DrawG(TgrapheArduino& g, QPainter& p, const QRect& clip);

private:
  void DrawAxis(TgrapheArduino& g, QPainter& p, const QRect& clip);
  void Polyligne(QPainter& p, int n);
  std::array<QPointF, NbreMaxArduino + 1> points_{};
};

// Channel colours 1 to 6, and the sweep under way.
QColor CouleurVoieArduino(int voie);

// The paint box: its paint handler (set by the window) fills the plot's flags, then the plot draws itself.
class TpaintBoxArduino : public QWidget {
public:
  TpaintBoxArduino(TgrapheArduino& graphe, QWidget* parent = nullptr);
  std::function<void()> avantDessin;
  int dessins = 0;  // paints done (the tests count them)

protected:
  void paintEvent(QPaintEvent*) override;

private:
  TgrapheArduino& graphe_;
  TdessinArduino dessin_;
};
