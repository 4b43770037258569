// Drawing equivalences and tangents by their kind: single tangents, recall lines, differences, the three parallels of
// an equivalence with its handles, the local curves of the automatic refinement; and the working tangent.
#include <algorithm>
#include <cmath>

#include "data/Contexte.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "ports/HoteGraphe.h"

namespace {

// Physical range of a world (the world stores logarithms or inverses for those scales).
void BornesPhysiques(const Tmonde& w, double& lo, double& hi) {
  // An inverse scale turns the order round: world bounds 0.1 and 0.5 come back as 10 and 2. The
  // swap gives callers lo <= hi, which std::clamp requires in TraceParalleles.
  lo = w.VersPhysique(w.mini);
  hi = w.VersPhysique(w.maxi);
  if (lo > hi) std::swap(lo, hi);
}

}  // namespace

void TgrapheVex::TraceDroite(double x, double y, double pente, double xMin, double yMin, double xMax, double Ymax) {
  TraceDroiteMonde(mondeDerivee, x, y, pente, xMin, yMin, xMax, Ymax);
}

// Clips the line through (x, y) to a box in physical units, then converts the two ends to pixels.
// World 0 carries X, so it is refused here as a Y world.
void TgrapheVex::TraceDroiteMonde(TindiceMonde m, double x, double y, double pente, double xMin, double yMin,
                                  double xMax, double Ymax) {
  if (!canvas || m < 1 || m > 10) return;
  double x0, x1, y0, y1;
  BornesPhysiques(monde[0], x0, x1);
  BornesPhysiques(monde[m], y0, y1);
  xMin = std::max(std::min(xMin, xMax), x0);
  xMax = std::min(std::max(xMin, xMax), x1);
  // The two Y limits may come in either order. With yMin = 8, Ymax = -2 and a world from 0 to 10,
  // the box runs from 0 to 8.
  const double bas = std::max(std::min(yMin, Ymax), y0), haut = std::min(std::max(yMin, Ymax), y1);
  double xa, ya, xb, yb;
  if (!CoupeDroite(x, y, pente, xMin, bas, xMax, haut, xa, ya, xb, yb)) return;
  int pa, qa, pb, qb;
  WindowRT(xa, ya, m, pa, qa);
  WindowRT(xb, yb, m, pb, qb);
  // A negative pixel drops the whole segment; it is not shortened to the edge.
  if (pa < 0 || qa < 0 || pb < 0 || qb < 0) return;
  Segment(pa, qa, pb, qb);
}

// Draws a local curve as one polyline and marks point N0 with a red disc. N is cut down to the
// shorter vector, and an N0 outside the remaining points simply gives no disc.
void TgrapheVex::TraceUneCourbe(const TVecteur& xvecteur, const TVecteur& yvecteur, int N, int N0, TColor acolor,
                                TindiceMonde m) {
  if (!canvas) return;
  if (m < 1 || m > 10) m = 1;
  N = std::min({N, static_cast<int>(xvecteur.size()), static_cast<int>(yvecteur.size())});
  CreatePen(psSolid, 1, acolor);
  std::vector<Tpixel> points;
  points.reserve(std::max(N, 0));
  for (int k = 0; k < N; ++k) {
    int px, py;
    WindowRT(xvecteur[k], yvecteur[k], m, px, py);
    // A point at pixel 0 or below is left out and its neighbours are joined directly.
    if (points.empty() ? (px >= 1 && py >= 1) : (px > 0 && py > 0)) points.push_back({px, py});
  }
  if (points.size() >= 2) canvas->Polyligne(points.data(), static_cast<int>(points.size()));
  if (N0 >= 0 && N0 < N) {
    int px, py;
    WindowRT(xvecteur[N0], yvecteur[N0], m, px, py);
    if (px > 0 && py > 0) {
      CreatePen(psSolid, 1, couleurs::rouge);
      CreateSolidBrush(couleurs::rouge);
      canvas->Ellipse(px - 3, py - 3, px + 4, py + 4);
      canvas->SetBrosse(bsClear, 0);
    }
  }
}

// Also stores the point's pixel position in vei and phei, which EtiquettesPage reads later to
// space the labels. If the point cannot be placed, no line is drawn.
void Tequivalence::TraceRappels() {
  TgrapheVex& g = *Fgraphe;
  const Trect& C = g.LimiteCourbe;
  if (!g.PixelLibre(ve, phe, mondepH, vei, phei)) return;
  g.Segment(vei, phei, vei, g.basCourbe());
  // from the edge that carries the world's axis
  if (mondepH == 1) g.Segment(C.Left, phei, vei, phei);
  else if (mondepH == 2) g.Segment(C.Right, phei, vei, phei);
}

void Tequivalence::TraceTangente() {
  TgrapheVex& g = *Fgraphe;
  const auto& r = reglagesGraphe();
  double x0, x1m, y0, y1m;
  BornesPhysiques(g.monde[0], x0, x1m);
  BornesPhysiques(g.monde[mondepH], y0, y1m);
  // Half the size of the box around the point, as a share of the visible range. With
  // largeurTangente = 0.1 and X from 0 to 50, dx is 5; at ve = 2 the box goes from 0, not -3, to
  // 7.
  const double dx = r.largeurTangente * (x1m - x0), dy = r.largeurTangente * (y1m - y0);
  g.TraceDroiteMonde(mondepH, ve, phe, pente, std::max(ve - dx, x0), std::max(phe - dy, y0), std::min(ve + dx, x1m),
                     std::min(phe + dy, y1m));
}

// Draws three lines of the same slope, through the two tangent points and the equivalence point,
// in one common box, plus the recall lines. With poignees, it adds the square handles.
void Tequivalence::TraceParalleles(bool poignees) {
  TgrapheVex& g = *Fgraphe;
  double x0, x1m, y0, y1m;
  BornesPhysiques(g.monde[0], x0, x1m);
  BornesPhysiques(g.monde[mondepH], y0, y1m);
  const double ex = std::fabs(x2 - x1), ey = std::fabs(y2 - y1);
  // Half the gap is added on both sides: x1 = 4 and x2 = 6 give 3 to 7. In Y the box is centred on
  // the mean: y1 = 2 and y2 = 10 give -2 to 14, before both are held inside the world.
  const double xMin = std::clamp(std::min(x1, x2) - ex / 2, x0, x1m), xMax = std::clamp(std::max(x1, x2) + ex / 2, x0, x1m);
  const double yMin = std::clamp((y1 + y2) / 2 - ey, y0, y1m), yMax = std::clamp((y1 + y2) / 2 + ey, y0, y1m);
  if (!g.PixelLibre(ve, phe, mondepH, vei, phei)) return;
  g.CreatePen(pen.style, pen.largeur, pen.couleur);
  const Trect& C = g.LimiteCourbe;
  g.Segment(vei, g.basCourbe(), vei, phei);
  g.Segment(C.Left, phei, vei, phei);
  for (auto [x, y] : {std::pair{x1, y1}, std::pair{x2, y2}, std::pair{ve, phe}})
    g.TraceDroiteMonde(mondepH, x, y, pente, xMin, yMin, xMax, yMax);
  if (!poignees) return;
  const bool p1 = g.PixelLibre(x1, y1, mondepH, x1i, y1i);
  const bool p2 = g.PixelLibre(x2, y2, mondepH, x2i, y2i);
  g.CreatePen(psSolid, 1, pen.couleur);
  g.CreateSolidBrush(pen.couleur);
  if (p1) g.canvas->Rectangle(x1i - 3, y1i - 3, x1i + 3, y1i + 3);
  if (p2) g.canvas->Rectangle(x2i - 3, y2i - 3, x2i + 3, y2i + 3);
  // No test is needed for this handle: vei and phei were set above, or the method would have
  // returned.
  g.canvas->Rectangle(vei - 3, phei - 3, vei + 3, phei + 3);
  g.canvas->SetBrosse(bsClear, 0);
}

// Draws according to ligneRappel and reports through correcte. It is false from the start and
// turns true on the last line, so a return means failure and a break means success. EtiquettesPage
// deletes the current page's equivalences left at false, so choosing between the two decides
// whether one is kept.
void Tequivalence::Draw() {
  correcte = false;
  if (!Fgraphe || !Fgraphe->canvas) return;
  TgrapheVex& g = *Fgraphe;
  const auto& r = reglagesGraphe();
  if (mondepH < 1 || mondepH > 10) mondepH = 1;
  const bool rappel = ligneRappel == lrXdeY || ligneRappel == lrReticule || ligneRappel == lrX || ligneRappel == lrY;
  pen.couleur = rappel ? r.couleurReticule[0] : r.couleurTangente;
  pen.style = r.penStyleTangente;
  pen.largeur = g.penWidth;
  g.CreatePen(pen.style, pen.largeur, pen.couleur);
  if (g.indexCourbeEquivalence < 0 || g.indexCourbeEquivalence >= g.courbes.Count()) g.indexCourbeEquivalence = 0;
  const Trect& C = g.LimiteCourbe;
  // EtiquettesPage sets pageEquivalence while it goes through the pages; 0 stands for the current
  // page.
  const int page = g.pageEquivalence > 0 ? g.pageEquivalence : ctx().pageCourante;
  switch (ligneRappel) {
    case lrPente: break;
    case lrTangente:
      // The result is ignored, but the call is needed: it updates vei and phei, which the tangent
      // itself does not use and the label spacing does.
      g.PixelLibre(ve, phe, mondepH, vei, phei);
      TraceTangente();
      break;
    case lrXdeY:
    case lrReticule: TraceRappels(); break;
    case lrX:
    case lrY: {
      const bool p1 = g.PixelLibre(x1, y1, mondepH, x1i, y1i), p2 = g.PixelLibre(x2, y2, mondepH, x2i, y2i);
      // Nothing is drawn when an end cannot be placed, but the break still leads to correcte =
      // true, so the equivalence is kept.
      if (!p1 || !p2) break;
      const TColor surbrillance = g.hote().CouleurSurbrillance();
      g.CreatePen(psSolid, 2, surbrillance);
      const int M = g.Marge;
      if (ligneRappel == lrX) {
        // The sign s makes the arrowheads point outwards whatever the order of the ends. With x1i
        // = 100, x2i = 300 and M = 4, the strokes start at 112 and 288.
        const int y = C.Top + g.HautCarac / 2, s = x1i < x2i ? 1 : -1;
        g.Segment(x1i, y, x2i, y);
        for (auto [x, t] : {std::pair{x1i, s}, std::pair{x2i, -s}}) {
          g.Segment(x + 3 * M * t, y - M, x, y);
          g.Segment(x + 3 * M * t, y + M, x, y);
        }
        g.CreatePen(psDash, 1, surbrillance);
        g.Segment(x1i, g.basCourbe(), x1i, y);
        g.Segment(x2i, g.basCourbe(), x2i, y);
      } else {
        const int x = C.Right - 4 * g.LargCarac, s = y1i < y2i ? 1 : -1;
        g.Segment(x, y1i, x, y2i);
        for (auto [y, t] : {std::pair{y1i, s}, std::pair{y2i, -s}}) {
          g.Segment(x - M, y + 3 * M * t, x, y);
          g.Segment(x + M, y + 3 * M * t, x, y);
        }
        g.CreatePen(psDash, 1, surbrillance);
        g.Segment(C.Left, y1i, x, y1i);
        g.Segment(C.Left, y2i, x, y2i);
      }
      break;
    }
    case lrEquivalence: {
      // a window of the curve between the two tangent points is refined; without one (as documents store it)
      // the stored point is drawn with its tangent
      const Tpage* p = page >= 1 && page <= ctx().NbrePages ? ctx().pages[page].get() : nullptr;
      // Without a page, fin is -1, the window test below fails and the stored point is drawn.
      int debut = 0, fin = p ? p->nmes() - 1 : -1;
      if (const TCourbe* c = g.courbes[g.indexCourbeEquivalence]; c && c->Pag == page) {
        debut = std::max(debut, c->DebutC);
        fin = std::min(fin, c->finC);
      }
      if (!(debut <= index1 && index1 < index2 && index2 <= fin)) {
        // Returning leaves correcte false: a point without finite coordinates counts as failed.
        if (!std::isfinite(ve) || !std::isfinite(phe)) return;
        TraceRappels();
        g.CreatePen(pen.style, pen.largeur, pen.couleur);
        TraceTangente();
        break;
      }
      const TaffinageEquivalence* affinage = g.AffinageMemorise(*this, page);
      if (!affinage) return;
      for (const TcourbeLocale& l : affinage->courbes) g.TraceUneCourbe(l.x, l.y, l.N, l.N0, l.couleur, mondepH);
      if (affinage->disque) {
        // Local pixels are enough for the disc; vei and phei are set by TraceParalleles just
        // after.
        int px, py;
        if (g.PixelLibre(ve, phe, mondepH, px, py)) {
          g.CreatePen(psSolid, 1, couleurs::rouge);
          g.CreateSolidBrush(couleurs::rouge);
          g.canvas->Ellipse(px - 3, py - 3, px + 4, py + 4);
          g.canvas->SetBrosse(bsClear, 0);
        }
      }
      TraceParalleles(false);
      break;
    }
    case lrEquivalenceManuelle: TraceParalleles(true); break;
  }
  correcte = true;
}

// Draws the tangent alone, with a pen of width 1, and leaves correcte and the stored pen as they
// were. The box is not limited here because TraceDroiteMonde holds it inside the world.
void Tequivalence::TraceFugitif() {
  if (!Fgraphe || !Fgraphe->canvas) return;
  TgrapheVex& g = *Fgraphe;
  const auto& r = reglagesGraphe();
  if (mondepH < 1 || mondepH > 10) mondepH = 1;
  double x0, x1m, y0, y1m;
  BornesPhysiques(g.monde[0], x0, x1m);
  BornesPhysiques(g.monde[mondepH], y0, y1m);
  const double dx = r.largeurTangente * (x1m - x0), dy = r.largeurTangente * (y1m - y0);
  g.CreatePen(r.penStyleTangente, 1, r.couleurTangente);
  g.TraceDroiteMonde(mondepH, ve, phe, pente, ve - dx, phe - dy, ve + dx, phe + dy);
}
