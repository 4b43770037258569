#pragma once
// The reference frame the user places on a video's picture, without Qt: the scale typed in metres, the axes kept
// perpendicular while a handle is dragged, the press on an axis, and the length of an axis to the picture's edge.
#include <string_view>

#include "text/TypesVex.h"

struct TpointD {
  double x = 0, y = 0;
};

// A typed scale length in metres: a finite number above 0 ("0,5" and "0.5" alike); false otherwise.
bool LitLongueurEchelle(std::string_view texte, double& longueur);
// Metres per working pixel for a segment a-b of that length; false when the ends coincide or the result is not a
// finite number above 0.
bool CalculeEchelle(double longueur, TpointD a, TpointD b, double& echelle);
// The characters a scale length may be typed with (others are discarded as typed).
bool CaractereEchelle(char32_t c);

// The axis under display point p for a press away from every handle: bsAxeX, bsAxeY or bsNone (within 100 pixels of
// the origin eO, or off both axes). The angles are compared as they are, without reduction modulo 2 pi.
TstyleDrag AxeSousPoint(TpointD p, TpointD eO, double angleX, int signeY);

// Keeps the axes perpendicular after the handle of mode was moved to its new display position: the other handle
// (or both, for the origin) is placed again, at whole pixels.
void AjusteAxes(TstyleDrag mode, TpointD eO, TpointD& eX, TpointD& eY, double angleX, int signeY);

// Distance in working pixels from origin o to the picture's edge along direction a (radians, y downwards);
// min(largeur, hauteur) along an edge or where it cannot be computed.
double DistanceBord(double a, TpointD o, int largeur, int hauteur);
