#pragma once
// The light plots of the acquisition windows, drawn with a QPainter without the graph engine: the trace of a
// sampled sound and the intensity profile along a segment of a picture. What moves over them (a selection band,
// a reading line) is drawn by their owner after them, in the same paint.
#include <QPoint>
#include <array>

#include "acquisition/intensite/calcul/VecteurOptique.h"
#include "acquisition/son/MondeGrapheu.h"
#include "text/TypesVex.h"

class QPainter;
class TvecteurSon;

namespace grapheu {

// Reference points of the picture windows.
using TarrayPoint = std::array<QPoint, 11>;

// Drawing area in the canvas: Right and Bottom lie one past the last pixel.
struct TrectCourbe {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class TgrapheSon {
public:
  TrectCourbe LimiteCourbe;
  Tmonde mondeX, mondeY;
  int debutS = 0, finS = 0;
  int pasS = 1;
  const TvecteurSon* vecteurSon = nullptr;  // not owned
  bool Enveloppe = false;

  void WindowXY(double x, double y, int& xi, int& yi) const;
  // x counted from debutS.
  void MondeXY(int xi, int yi, double& x, double& y) const;
  int Xecran(double indice) const;
  // The white area, then the first channel in blue and the second in red.
  void DrawG(QPainter& canvas);

private:
  void Trace(QPainter& canvas, const float* echantillons);
};

class Tgraphe {
public:
  TrectCourbe LimiteCourbe;
  Tmonde mondeX, mondeY;
  int debutG = 0, finG = 0;
  int pasG = 1;
  double dimPix = 1;
  double decalage = 0;
  TvecteurOptique ValeurY, vertY, rougeY, bleuY, ValeurX;
  bool wR = false, wG = false, wB = false, wL = false;

  void WindowXY(double x, double y, int& xi, int& yi) const;
  double getXmonde(int pixel) const;
  // The white area and the enabled components: luminance black, red, blue, green.
  void DrawG(QPainter& canvas);
  // The reading line at x, from the top to the bottom of the drawing area.
  void TraceReticule(QPainter& canvas, int x) const;
  // The gap marker between x1 and x2 (nothing when they are equal).
  void TraceEcart(QPainter& canvas, int x1, int x2) const;

private:
  void Trace(QPainter& canvas, const TvecteurOptique& v);
};

}  // namespace grapheu

namespace grapheu {
// dimPointEcran from the primary screen's width (5 without a screen).
void InitialiseDimPointEcran();
}  // namespace grapheu
