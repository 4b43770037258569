// Every pen, brush and text of the engine goes through these, so that one rule holds on every output:
// monochrome drawings are black, and the engine aligns its texts itself (turned fonts, axes running either way).
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "ports/HoteGraphe.h"

void TgrapheVex::Segment(int x1, int y1, int x2, int y2) {
  if (canvas) canvas->Ligne(x1, y1, x2, y2);
}

// The colour goes through unchanged even in monochrome; only CreatePen replaces it with black.
void TgrapheVex::CreateSolidBrush(TColor couleur) {
  if (canvas) canvas->SetBrosse(bsSolid, couleur);
}

void TgrapheVex::createHatchBrush(TstyleBrush aCode, TColor couleur) {
  if (canvas) canvas->SetBrosse(aCode, couleur);
}

void TgrapheVex::CreatePen(TstylePen aStyle, int aWidth, TColor couleur) {
  if (!canvas) return;
  Tstylo s;
  s.couleur = etatDessin().enMonochrome ? couleurs::noir : couleur;
  s.style = aStyle;
  s.largeur = aWidth;
  // Solid pens stay non-geometric at any width; a styled pen becomes geometric from width 2.
  s.geometrique = aStyle != psSolid && aWidth > 1;
  canvas->SetStylo(s);
}

void TgrapheVex::MyTextOut(int x, int y, const std::string& S) {
  if (!canvas) return;
  const TtailleTexte t = canvas->TailleTexte(S);
  // Bits 8 and 16 together mean centred vertically, 8 alone bottom; bits 2 and 4 together mean
  // centred horizontally, 2 alone right. With alignement 14, a 40 by 10 text at (100, 50) on
  // downward rows is drawn from (80, 40).
  const bool bas = (alignement & 8) && !(alignement & 16);
  const bool milieuV = (alignement & 24) == 24;
  const bool centre = (alignement & 6) == 6;
  const bool droite = (alignement & 2) && !(alignement & 4);
  // A vertical font swaps the roles: the text's height shifts x and its width shifts y.
  if (canvas->PoliceVerticale()) {
    if (bas) x -= t.hauteur;
    if (milieuV) x -= t.hauteur / 2;
    if (centre) y -= t.largeur / 2;
    if (droite) y -= t.largeur;
  } else {
    if (bas) y += axeYpositif ? t.hauteur : -t.hauteur;
    if (milieuV) y += axeYpositif ? t.hauteur / 2 : -(t.hauteur / 2);
    if (centre) x -= t.largeur / 2;
    if (droite) x -= t.largeur;
  }
  canvas->Texte(x, y, S);
}

void TgrapheVex::MyTextOutFond(int x, int y, const std::string& S, TColor couleur) {
  if (!canvas) return;
  const TColor fenetre = hote().CouleurFenetre();
  // A monochrome printout gets no background colour, and the brush is left clear.
  if (etatDessin().enImpression && etatDessin().enMonochrome) {
    canvas->SetTexteOpaque(false, fenetre);
    canvas->SetBrosse(bsClear, fenetre);
    MyTextOut(x, y, S);
    return;
  }
  canvas->SetTexteOpaque(true, couleur);
  MyTextOut(x, y, S);
  // Opaque mode is switched off again, or later texts would paint a background too.
  canvas->SetTexteOpaque(false, fenetre);
}

void TgrapheVex::EncadreTitre(bool active) {
  if (!canvas) return;
  Tstylo s;
  // Built without CreatePen, so the colour holds in monochrome; the inactive state paints the line
  // in the window's colour.
  s.couleur = active ? hote().CouleurTitreActif() : hote().CouleurFenetre();
  s.largeur = 3;
  canvas->SetStylo(s);
  Segment(LimiteFenetre.Left, LimiteFenetre.Top, LimiteFenetre.Right, LimiteFenetre.Top);
  s.largeur = 1;
  canvas->SetStylo(s);
}
