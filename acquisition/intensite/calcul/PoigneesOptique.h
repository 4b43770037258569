#pragma once
// The handles of the light intensity window (measurement line, scale, angle points), how the pointer picks and
// drags them, the picture's display scale, and the angle and distance read between them. Picture pixels
// throughout, except where a screen position is named.
#include <array>
#include <string>

#include "acquisition/intensite/calcul/ProfilOptique.h"

namespace optique {

enum TstyleDragOptique { bsNone, bsOrigine, bsDirection, bsEchelle1, bsEchelle2, bsAngle1, bsAngle2, bsAngle3 };
enum class TMesure { mIntensite, mAngle, mDistance };

// Picture pixels per screen pixel: larger pictures 2..6, smaller ones enlarged by a whole factor up to 5.
double ZoomAffichage(int largeurI, int hauteurI, int largeurPanneau, int hauteurPanneau);
// Snap distance in picture pixels.
int MagnetInterf(int dimPoint, double zoom);

struct TpoigneesOptique {
  std::array<TpointI, 8> PointRepere{};
  TpointI& operator[](TstyleDragOptique b) { return PointRepere[static_cast<size_t>(b)]; }
  TpointI operator[](TstyleDragOptique b) const { return PointRepere[static_cast<size_t>(b)]; }

  // Positions for a new picture of w x h.
  void Initialise(int w, int h);
  // The first candidate of the measurement closer than magnet (|dx| + |dy|) to the pointer; bsNone otherwise.
  TstyleDragOptique Choisit(TpointI pointeur, TMesure mesure, bool modeEchelle, int magnet) const;

  // One drag step of handle b to the pointer (picture pixels), the pointer being at ecran in a picture component
  // of largeurEcran x hauteurEcran screen pixels. False when the pointer position is ignored.
  struct Tcontexte {
    int largeurI = 0, hauteurI = 0;
    int largeurEcran = 0, hauteurEcran = 0;
    int magnet = 5, dimPoint = 5;
  };
  bool Deplace(TstyleDragOptique b, TpointI pointeur, TpointI ecran, bool shift, const Tcontexte& c);
};

// Status text and picture hint of a handle.
std::string_view TexteStatut(TstyleDragOptique b);
std::string_view TexteHint(TstyleDragOptique b);

// Angle A1-A2-A3 in degrees, -180..180, positive for a counter-clockwise turn on the screen (y down).
double AngleDegres(TpointI a1, TpointI a2, TpointI a3);
// Rounded to a whole number, halves to even, with " °".
std::string TexteAngle(double degres);
// |A1 - A2| x pixel rounded to the power of ten of the pixel size, then the unit text (" m", or none in "Index").
std::string TexteDistance(TpointI a1, TpointI a2, double pixel, bool avecUnite);

}  // namespace optique
