#pragma once
// What the drawing benchmarks share: a Qt application for the pictures, and one whole drawing of a graph.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "draw/CanvasQt.h"
#include "model/GrapheVex.h"

inline void Appli() {
  static int argc = 1;
  static char nom[] = "vexbench";
  static char* argv[] = {nom, nullptr};
  static QGuiApplication* app = QGuiApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
  (void)app;
}

// One drawing of g on a white 1920 x 1080 picture.
inline void Dessine(TgrapheVex& g, QImage& image) {
  image.fill(Qt::white);
  QPainter p(&image);
  TcanvasQt c(p);
  g.canvas = &c;
  g.LimiteFenetre = {0, 0, 1920, 1080};
  g.Draw();
  g.canvas = nullptr;
}
