#pragma once
// The 3-D drawing surface: transforms each point by its 3-D matrix, clips the segment against the viewing pyramid
// |x| <= z, |y| <= z, projects it in perspective onto a 2-D world window and maps that window onto a viewport of
// any canvas of the graph engine (screen, printer, pictures, metafile).
#include <stdexcept>
#include <string>
#include <vector>

#include "calcul3d/Matrices3D.h"
#include "model/Canvas.h"

namespace calcul3d {

class EGraphicsError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Range and name of one axis (not the graph engine's world).
struct Tmonde {
  double mini = 0, maxi = 1;
  std::string nom;
};

class TPantoGraph {
public:
  // rectangle: the canvas's clip rectangle, in device pixels.
  TPantoGraph(TcanvasGraphe& canvas, const Trect& rectangle);
  ~TPantoGraph();
  TPantoGraph(const TPantoGraph&) = delete;
  TPantoGraph& operator=(const TPantoGraph&) = delete;

  bool clipping() const { return FClipping; }
  void setClipping(bool c) { FClipping = c; }
  TColor color() const { return Fcolor; }
  void setColor(TColor c);
  // Pen style and width of the lines drawn next.
  void setStyle(TstylePen style, int largeur);
  const TMatrix& Transformation() const { return xform3D; }
  void setTransformation(const TMatrix& m) { xform3D = m; }

  // Fractions of the canvas, each in 0..1, min below max; else a message and EGraphicsError.
  void ViewPort(double xFractionMin, double xFractionMax, double yFractionMin, double yFractionMax);
  void WorldCoordinatesRange(double xMin, double xMax, double yMin, double yMax);
  void World3DCoordinatesRange(double xMin, double xMax, double yMin, double yMax, double zMin, double zMax);
  void NameAxis(const std::string& nomX, const std::string& nomY, const std::string& nomZ);

  void MoveTo(const TVector& v);
  void LineTo(const TVector& v);
  // A curve of n points, as MoveTo on the first and LineTo on the others; y from its column, or yFixe when there is
  // none. One call per curve keeps the per-point work in one place, where it is inlined.
  void Courbe(const double* x, const double* y, double yFixe, const double* z, int n);
  void TextOut(const TVector& v, const std::string& texte);
  void DrawAxis();

  // Pixel of a transformed point, j counted upwards from the bottom.
  Tpixel WorldToPixel(const TVector& p) const;
  void MoveToIJ(int i, int j);
  void LineToIJ(int i, int j);
  void TextOutIJ(int i, int j, const std::string& texte);
  // Draws what is pending (consecutive lines are sent as one polyline); also done at destruction.
  void Termine();

  // Clips the segment a-b (eye coordinates) against the viewing pyramid; false when nothing is visible.
  static bool ClipSegment(TVector& a, TVector& b);

  Tpixel Pen() const { return {iSave, jSave}; }
  int IMax() const { return iMax; }
  int JMax() const { return jMax; }

private:
  TVector Transforme(const TVector& v) const;
  void Transforme4(double x, double y, double z, double& rx, double& ry, double& rz) const;
  Tpixel Pixel(double x, double y, double z) const;
  // The segment from the pen's point to p (eye coordinates), clipped, then drawn.
  void LigneCoupee(const TVector& p);
  void Erreur(const std::string& titre, double a, double b, double c, double d);
  void CalculePixels();
  bool DansViewport(Tpixel p) const { return p.x >= iWest && p.x <= iEast && p.y >= jSouth && p.y <= jNorth; }

  int iSave = 0, jSave = 0;
  double vcx = 0.5, vcy = 0.5, vsx = 0.5, vsy = 0.5;
  TMatrix xform2D, xform3D;
  TVector uSaveW, uSaveX;
  bool FClipping = true;
  TColor Fcolor = 0;
  Tmonde mondeX, mondeY, mondeZ;
  int iMax = 0, jMax = 0;
  int iEast = 0, iWest = 0, jSouth = 0, jNorth = 0;
  double xEast = 1, xWest = 0, yNorth = 1, ySouth = 0;
  double xPixel = 1, yPixel = 1;
  TcanvasGraphe& Canvas;
  int left_ = 0, top_ = 0;
  std::vector<Tpixel> trace_;  // polyline being drawn, canvas pixels
};

}  // namespace calcul3d
