#pragma once
// What the magnifier shows and where its events land, in whole pixels and without Qt: the square of display pixels
// around the pointer, cut at the picture's edges (the cut bands stay see-through), and the mapping of the
// magnifier's own mouse positions back onto the picture it lies over.

struct TpointEntier {
  int x = 0, y = 0;
  bool operator==(const TpointEntier&) const = default;
};

struct TgeometrieLoupe {
  int z = 1;      // magnification
  int h = 0;      // display pixels shown on each side of the pointer
  int demi = 0;   // the pointer's position in the magnifier (its half size), h * z
  int cote = 0;   // the magnifier's side, z * (2h + 1)
  // the part of the square that lies on the picture, in display pixels (right and bottom excluded); empty when the
  // pointer is far outside
  int gauche = 0, haut = 0, droite = 0, bas = 0;
  // the see-through bands along the magnifier's sides, in magnifier pixels
  int bandeGauche = 0, bandeHaut = 0, bandeDroite = 0, bandeBas = 0;
};

// The magnifier at display point (x, y) of a picture shown largeurAff x hauteurAff, enlarging z times (1 to 5; a
// larger or smaller factor is brought back in); taille is the side it was designed for (100).
TgeometrieLoupe GeometrieLoupe(int x, int y, int z, int largeurAff, int hauteurAff, int taille = 100);

// A mouse position (x, y) in the magnifier placed with its top-left corner at screen point loupe, as a position
// over the picture whose top-left corner is at screen point image.
TpointEntier LoupeVersImage(int x, int y, TpointEntier loupe, TpointEntier image);
// The picture point under the magnifier's cross-hair, wherever in the magnifier the button was released.
TpointEntier CentreLoupe(int demi, TpointEntier loupe, TpointEntier image);
