/*
 * Fills the default tables of colours, line styles and markers, and holds the three shared objects
 * behind accessor functions. Each object is built at the first call of its accessor, so other
 * files' static initialisation may use it. A reset assigns fresh defaults in place, which keeps
 * references already obtained valid.
 */
#include "model/ReglagesGraphe.h"

using namespace couleurs;

TreglagesGraphe::TreglagesGraphe() {
  couleurPages = {gris,  bleu,    rouge, olive,    marine, pourpre, sarcelle, noir,  marron, fuchsia, bleu,
                  gris,  cyan,    sarcelle, bleu,  rouge,  gris,    bleu,     rouge, olive,  marine,  pourpre,
                  sarcelle, noir, marron, fuchsia, bleu,   gris,    cyan,     sarcelle, bleu, rouge,  vert};
  constexpr TstylePen styles[5] = {psSolid, psDash, psDot, psDashDot, psDashDotDot};
  constexpr Tmotif motifs[7] = {mCroix, mCroixDiag, mCercle, mCarre, mLosange, mCerclePlein, mCarrePlein};
  // Cycles of 5 and 7 meet again only after 35 entries, so no two of the 33 pages share both style
  // and marker.
  for (int i = 0; i < 33; ++i) {
    stylePages[i] = styles[i % 5];
    motifPages[i] = motifs[i % 7];
  }
  couleurCoord = {noir, noir, bleu, rouge, pourpre, vert, marine};
  motifCoord = {mCroix, mCroix, mCroixDiag, mCercle, mCarre, mLosange, mCerclePlein};
}

TreglagesGraphe& reglagesGraphe() {
  static TreglagesGraphe r;
  return r;
}

TetatDessin& etatDessin() {
  static TetatDessin e;
  return e;
}

TsonGraphe& sonGraphe() {
  static TsonGraphe s;
  return s;
}

void resetReglagesGraphe() {
  reglagesGraphe() = TreglagesGraphe();
  etatDessin() = TetatDessin();
  sonGraphe() = TsonGraphe();
}
