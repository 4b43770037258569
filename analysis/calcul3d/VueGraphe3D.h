#pragma once
// What the 3-D graph window draws, without its widgets: the three quantities and their checking, the bounds, the
// view angles turned by the mouse, and the drawing on a surface (screen, printer or picture alike).
#include <string>

#include "calcul3d/SurfaceGraphe3D.h"
#include "data/Codes.h"

namespace calcul3d {

struct TcoordonneeGraphe3D {
  std::string nomX, nomY, nomZ;
  TcodeGrandeur codeX = 0, codeY = 0, codeZ = 0;
  TColor couleur = couleurs::bleu;
  TstylePen styleT = psSolid;
};

struct TbornesGraphe3D {
  double xmin = -1, xmax = 1, ymin = -1, ymax = 1, zmin = -1, zmax = 1;
};

class TvueGraphe3D {
public:
  static constexpr double Distance = 10, ScreenSize = 5, ScreenToCamera = 30;
  double Azimuth = 0.1, Elevation = 0.1;
  TcoordonneeGraphe3D Coordonnee;
  bool ordonneeParam = false;
  bool modification = true;
  TbornesGraphe3D bornes;

  // Replaces the names that vanished or changed kind by the defaults, then recomputes the bounds. False when the
  // document has nothing to draw (fewer than two variables, or Y has no replacement).
  bool VerifieCoordonnees();
  // The axes, then the curve (one per page when Y is a constant or a parameter), pen width in pixels.
  void Dessine(TPantoGraph& pg, int largeurTrait) const;

  // Mouse: the button goes down at (x, y); the drag to (x, y) over a paint box of that size turns the view.
  void Clic(int x, int y);
  void Tourne(int x, int y, int largeur, int hauteur);

private:
  int xClic = 0, yClic = 0;
  double azimuthClic = 0.1, elevationClic = 0.1;
};

}  // namespace calcul3d
