// Cursors, reticles, gap lines, rubber band and fitting bounds; and the overlay that draws whatever follows the
// mouse over the picture of the last drawing.
#include <algorithm>
#include <cstdlib>

#include "data/Contexte.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "ports/HoteGraphe.h"
#include "text/Dossiers.h"

namespace {
// True while any of the three output flags is set; traceBorne() then leaves out its small handle
// triangles.
bool EnExport() {
  const auto& e = etatDessin();
  return e.enImpression || e.enMetafile || e.enBitmap;
}
}  // namespace

// Cursors 1 to 3 are drawn as crossed lines at their stored pixels. Cursors 4 and 5 mark a curve
// point with a square, unless ReticuleData makes them crossed lines too.
void TgrapheVex::TraceCurseur(TindexCurseur i) {
  if (i < 1 || i > 5 || !canvas) return;
  TcurseurOsc& c = CurseurOsc[i];
  if (c.mondeC < 1 || c.mondeC > 10) return;
  const auto& r = reglagesGraphe();
  CreatePen(r.penStyleReticule[0], 2, r.couleurReticule[0]);
  if (i <= 3 || dossiers().ReticuleData) {
    const Trect label = hote().RectangleLabelYcurseur();
    const int largeurLabel = std::max(label.Width(), 0);
    // Starts to the right of the Y reading's label so as not to strike it through. A negative
    // label width counts as none.
    Segment(LimiteCourbe.Left + largeurLabel, c.yi, LimiteFenetre.Right, c.yi);
    if (axeYpositif) {
      Segment(c.xi, LimiteCourbe.Top, c.xi, LimiteCourbe.Bottom);
    } else if (largeurLabel > 0 && c.xi <= label.Right) {
      // broken around the label of the Y reading
      Segment(c.xi, 0, c.xi, label.Top - 2);
      Segment(c.xi, label.Bottom + 2, c.xi, basCourbe());
    } else {
      Segment(c.xi, 0, c.xi, basCourbe());
    }
    return;
  }
  const TCourbe* courbe = courbes[c.indexCourbe];
  // The index is checked at every drawing, before it is used to read valX and valY.
  if (!courbe || c.indexPoint < 0 || c.indexPoint > courbe->DernierIndex()) return;
  // Refreshes the stored values from the curve. TracePente() works from these values, not from
  // indexPoint.
  c.valeurX = (*courbe->valX)[c.indexPoint];
  c.valeurY = (*courbe->valY)[c.indexPoint];
  int x, y;
  if (!PixelLibre(c.valeurX, c.valeurY, c.mondeC, x, y)) return;
  CreatePen(psSolid, 1, r.couleurReticule[0]);
  CreateSolidBrush(r.couleurReticule[0]);
  canvas->Rectangle(x - 8, y - 8, x + 8, y + 8);
  // Puts back a hollow brush, so that shapes drawn later are not filled with the cursor's colour.
  canvas->SetBrosse(bsClear, 0);
}

void TgrapheVex::TracePente() {
  const TcurseurOsc &c4 = CurseurOsc[4], &c5 = CurseurOsc[5];
  // Needs both cursors placed, on the same curve.
  if (!canvas || c4.mondeC == 0 || c5.mondeC == 0 || c4.indexCourbe != c5.indexCourbe || c4.indexCourbe < 0) return;
  int x4, y4, x5, y5;
  WindowRT(c4.valeurX, c4.valeurY, c4.mondeC, x4, y4);
  // Cursor 4's world converts both points, so the line is drawn on a single scale.
  WindowRT(c5.valeurX, c5.valeurY, c4.mondeC, x5, y5);
  if (x4 < 0 || y4 < 0 || x5 < 0 || y5 < 0) return;
  const auto& r = reglagesGraphe();
  CreatePen(r.penStyleTangente, penWidth, r.couleurTangente);
  Segment(x4, y4, x5, y5);
}

// Works the opposite way to TraceCurseur() on a curve: the pixel position is the source, and
// MondeRT() derives the values from it. The world must be defined first, as the conversion depends
// on it.
void TgrapheVex::TraceReticule(TindexCurseur index) {
  if (index < 1 || index > 5 || !canvas) return;
  TcurseurOsc& c = CurseurOsc[index];
  if (!monde[0].defini || c.mondeC < 1 || c.mondeC > 10 || !monde[c.mondeC].defini) return;
  MondeRT(c.xi, c.yi, c.mondeC, c.valeurX, c.valeurY);
  const auto& r = reglagesGraphe();
  CreatePen(r.penStyleReticule[0], 2, r.couleurReticule[0]);
  Segment(LimiteFenetre.Left, c.yi, LimiteFenetre.Right, c.yi);
  Segment(c.xi, LimiteFenetre.Top, c.xi, LimiteFenetre.Bottom);
}

// Shows the gap between cursors 1 and 2 as a vertical bar along the window's left edge and a
// horizontal one along its top, one pixel inside. A direction without a gap gets no bar.
void TgrapheVex::TraceEcart() {
  const TcurseurOsc &c1 = CurseurOsc[1], &c2 = CurseurOsc[2];
  if (!canvas || !monde[0].defini || c1.mondeC < 1 || c1.mondeC > 10 || !monde[c1.mondeC].defini) return;
  CreatePen(reglagesGraphe().penStyleReticule[0], 2, hote().CouleurSurbrillance());
  if (c2.yi != c1.yi) Segment(LimiteFenetre.Left + 1, c1.yi, LimiteFenetre.Left + 1, c2.yi);
  if (c2.xi != c1.xi) Segment(c1.xi, LimiteFenetre.Top + 1, c2.xi, LimiteFenetre.Top + 1);
}

void TgrapheVex::traceBorne(int xi, int yi, TstyleBorne style, TColor couleur, int indexM) {
  if (!canvas || !avecBorne || indexM == 0 || xi < 0 || yi < 0) return;
  // A vertical start bound lying on the plot's left edge is not drawn.
  if (style == bsDebutVert && xi == LimiteCourbe.Left) return;
  CreateSolidBrush(couleur);
  CreatePen(psSolid, 1, couleur);
  // The sign mirrors the triangle. At xi = 100, a start bound has its base at 92 and its tip at
  // 108; an end bound has its base at 108 and its tip at 92.
  const int s = style == bsFin || style == bsFinVert ? -8 : 8;
  auto& c = ctx();
  // Only indexes 1 to 4 look up a model; others give null and take the triangle branch.
  const Tmodele* m = indexM >= 1 && indexM <= 4 ? c.fonctionTheorique[indexM].get() : nullptr;
  // When the model's variable is the abscissa and also the sort variable, the bound is a dashed
  // vertical line over the whole plot. Its triangle sits at mid-height with the tip on the line.
  if (m && m->VariableEgalAbscisse && m->indexX == c.indexTri && style != bsAucune) {
    const int mi = (LimiteCourbe.Top + LimiteCourbe.Bottom) / 2;
    const Tpixel t[3] = {{xi - 2 * s, mi + s}, {xi - 2 * s, mi - s}, {xi, mi}};
    canvas->Polygone(t, 3);
    CreatePen(psDash, 3, couleur);
    Segment(xi, LimiteCourbe.Top, xi, LimiteCourbe.Bottom);
  } else if (!EnExport()) {
    const Tpixel t[3] = {{xi - s, yi + s}, {xi - s, yi - s}, {xi + s, yi}};
    canvas->Polygone(t, 3);
  }
  canvas->SetBrosse(bsClear, 0);
}

void TgrapheVex::traceBorneFFT() {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  if (!canvas || !page || c.NbGrandeurs <= 0) return;
  const int n = page->nmes();
  // A negative finFFT stands for the last point of the page.
  const int debut = page->debutFFT, fin = page->finFFT < 0 ? n - 1 : page->finFFT;
  // A window covering almost the whole page is not marked: with n = 1024 and a start at 0, an end
  // from 1017 on draws nothing.
  if (debut <= 0 && fin > n - 8) return;
  const TVecteur* x = page->ValeurVar[0].get();
  // Both ends are checked against the vector's real size, which guards the two reads below.
  if (!x || debut < 0 || fin < debut || fin >= static_cast<int>(x->size())) return;
  int xs, xe, y;
  if (!PixelLibre((*x)[debut], 0, 1, xs, y) || !PixelLibre((*x)[fin], 0, 1, xe, y)) return;
  xs = std::max(xs, LimiteCourbe.Left);
  xe = std::min(xe, LimiteCourbe.Right - 1);
  // A narrow window is shown as a filled rectangle, a wide one as two vertical lines. With
  // LimiteCourbe.Right at 800, the change comes at 600 pixels.
  if (xe - xs < 3 * LimiteCourbe.Right / 4) {
    CreatePen(psSolid, 3 * penWidth, couleurs::gris);
    CreateSolidBrush(couleurs::creme);
    canvas->Rectangle(xs, LimiteCourbe.Bottom - Marge, xe, LimiteFenetre.Top + Marge);
  } else {
    CreatePen(psSolid, 3 * penWidth, CouleurPage(1, hote()));
    Segment(xs, LimiteCourbe.Bottom, xs, LimiteCourbe.Top);
    Segment(xe, LimiteCourbe.Bottom, xe, LimiteCourbe.Top);
  }
  canvas->SetBrosse(bsClear, 0);
  CreatePen(psSolid, 1, couleurs::noir);
}

// Stores the rectangle and asks for a repaint. The drawing itself waits for
// DessineSuperposition(); LineGr() works alike, and EffaceElastique() clears both flags.
void TgrapheVex::RectangleGr(const Trect& r) {
  superposition.elastique = true;
  superposition.rectElastique = r;
  hote().DemandeRepeint();
}

void TgrapheVex::LineGr(const Trect& r) {
  superposition.ligneElastique = true;
  superposition.rectLigne = r;
  hote().DemandeRepeint();
}

void TgrapheVex::EffaceElastique() {
  superposition.elastique = superposition.ligneElastique = false;
  hote().DemandeRepeint();
}

void TgrapheVex::DessineSuperposition(TcanvasGraphe& c) {
  TpeintureGraphe peinture(*this);
  TcanvasGraphe* ancien = canvas;
  // The tracing methods draw through the member canvas, so it points to the overlay's canvas for
  // the length of this call and is put back at the end.
  canvas = &c;
  // These items need valid scales. The rubber band and line below are already in pixels and are
  // drawn even when the graph is not ready.
  if (grapheOK) {
    for (int k = 1; k <= 3; ++k)
      if (superposition.reticule[k]) TraceReticule(k);
    if (superposition.ecart) TraceEcart();
    DessineReticules();
    if (Tdessin* d = superposition.dessinFugitif) {
      // Must be set before Draw(), which returns at once without a graph.
      d->Fgraphe = this;
      d->Draw();
    }
    if (Tequivalence* t = superposition.tangenteFugitive) {
      t->Fgraphe = this;
      t->TraceFugitif();
    }
  }
  const auto& r = reglagesGraphe();
  c.SetBrosse(bsClear, 0);
  if (superposition.elastique) {
    CreatePen(psSolid, 1, r.couleurReticule[0]);
    const Trect& e = superposition.rectElastique;
    // Five points, the first repeated, close the outline. Unlike Rectangle(), a polyline reaches
    // the right and bottom coordinates themselves and accepts corners dragged in any direction.
    const Tpixel coins[5] = {{e.Left, e.Top}, {e.Right, e.Top}, {e.Right, e.Bottom}, {e.Left, e.Bottom}, {e.Left, e.Top}};
    c.Polyligne(coins, 5);
  }
  if (superposition.ligneElastique) {
    CreatePen(psSolid, 1, r.couleurReticule[0]);
    const Trect& e = superposition.rectLigne;
    Segment(e.Left, e.Top, e.Right, e.Bottom);
  }
  canvas = ancien;
}
