/*
 * Works out which square of the displayed picture the magnifier shows and converts its positions
 * to the view's, with plain integers and no window.
 */
#include "GeometrieLoupe.h"

#include <algorithm>

TgeometrieLoupe GeometrieLoupe(int x, int y, int z, int largeurAff, int hauteurAff, int taille) {
  TgeometrieLoupe g;
  g.z = std::clamp(z, 1, 5);
  // Halving after the division makes the side an odd number of picture pixels, so one is in the
  // middle. For taille 100 and z 3, h is 16, demi 48 and cote 99.
  g.h = (taille / g.z) / 2;
  g.demi = g.h * g.z;
  g.cote = g.z * (2 * g.h + 1);
  const int n = 2 * g.h + 1;
  // the square x - h .. x + h, cut to the picture
  const int g0 = x - g.h, h0 = y - g.h;
  g.gauche = std::clamp(g0, 0, std::max(largeurAff, 0));
  g.haut = std::clamp(h0, 0, std::max(hauteurAff, 0));
  g.droite = std::clamp(g0 + n, g.gauche, std::max(largeurAff, g.gauche));
  g.bas = std::clamp(h0 + n, g.haut, std::max(hauteurAff, g.haut));
  // With x 10, z 2 and h 25 the square starts at -15, so the left band is 30 wide.
  g.bandeGauche = std::min((g.gauche - g0) * g.z, g.cote);
  g.bandeHaut = std::min((g.haut - h0) * g.z, g.cote);
  g.bandeDroite = g.cote - g.bandeGauche - (g.droite - g.gauche) * g.z;
  g.bandeBas = g.cote - g.bandeHaut - (g.bas - g.haut) * g.z;
  return g;
}

TpointEntier LoupeVersImage(int x, int y, TpointEntier loupe, TpointEntier image) {
  // Goes through screen coordinates without dividing by the zoom: x 50 in a magnifier at 300 over
  // a view at 100 gives 250.
  return {x + loupe.x - image.x, y + loupe.y - image.y};
}

TpointEntier CentreLoupe(int demi, TpointEntier loupe, TpointEntier image) {
  return LoupeVersImage(demi, demi, loupe, image);
}
