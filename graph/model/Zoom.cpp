// Zooms, drags of an axis end, fitting bounds and the hit tests of the mouse.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/Reglages.h"
#include "data/Contexte.h"
#include "model/GrapheVex.h"

// Narrows world 0 and, with avecY, the first defined vertical world to the rectangle. Each new
// bound is intersected with the present one, so a rectangle larger than the plot changes nothing.
// Only mini and maxi move here; a and b keep their values.
void TgrapheVex::AffecteZoomAvant(const Trect& rect, bool avecY) {
  double x1, y1, x2, y2;
  MondeXY(rect.Left, rect.Top, 1, x1, y1);
  MondeXY(rect.Right, rect.Bottom, 1, x2, y2);
  Ordonne(x1, x2);
  Tmonde& m0 = monde[0];
  // A corner that gives an infinity or NaN leaves both bounds of the axis as they were.
  if (std::isfinite(x1) && std::isfinite(x2)) {
    m0.mini = std::max(m0.mini, x1);
    m0.maxi = std::min(m0.maxi, x2);
  }
  if (!avecY) return;
  for (int m = 1; m <= 10; ++m) {
    Tmonde& w = monde[m];
    if (!w.defini) continue;
    double h = (rect.Top - w.b) / w.a, l = (rect.Bottom - w.b) / w.a;
    Ordonne(l, h);
    if (std::isfinite(l) && std::isfinite(h)) {
      w.mini = std::max(w.mini, l);
      w.maxi = std::min(w.maxi, h);
    }
    break;
  }
}

// Doubles the span of world 0 and of the defined vertical worlds about their centres; for a logic
// analyser only the abscissa is widened.
void TgrapheVex::AffecteZoomArriere() {
  auto zoom = [](Tmonde& w, int p1, int p2) {
    const double a = w.a / 2;
    // A pixel is a * value + b, so this b keeps the centre on its pixel. With a = 10, b = 0 and
    // 2..6 on pixels 20..60, a becomes 5, b becomes 5 * 8 / 2 = 20 and the range 0..8, still
    // centred on 4.
    const double b = w.b + a * (w.mini + w.maxi) / 2;
    w.a = a;
    w.b = b;
    double lo = (p1 - b) / a, hi = (p2 - b) / a;
    Ordonne(lo, hi);
    w.mini = lo;
    w.maxi = hi;
    if (w.graduationPiActive) {
      const double q = std::max(std::fabs(lo), std::fabs(hi));
      // Graduation in pi survives only while the larger bound stays within 45..720 degrees or
      // 0.8..13 radians; this step can switch it off but not on.
      w.graduationPiActive = reglages().AngleEnDegre ? q >= 45 && q <= 720 : q >= 0.8 && q <= 13;
    }
  };
  zoom(monde[0], LimiteCourbe.Left, LimiteCourbe.Right);
  if (OptionGraphe.contient(OgAnalyseurLogique)) return;
  for (int m = 1; m <= 10; ++m)
    if (monde[m].defini) zoom(monde[m], LimiteCourbe.Bottom, LimiteCourbe.Top);
}

// Zooms about an anchor half the distance before Location. A positive distance shrinks a and so
// shows more of the data, a negative one enlarges. Returns false with nothing changed when the
// distance is under 12 pixels, over a quarter of W + H, or the plot is empty.
bool TgrapheVex::affecteZoom(Tpixel Location, int distance, bool avecY) {
  const int W = LimiteCourbe.Width(), H = LimiteCourbe.Height();
  if (std::abs(distance) > (W + H) / 4 || std::abs(distance) < 12 || W <= 0 || H <= 0) return false;
  const double ax = Location.x - distance / 2.0, ay = Location.y - distance / 2.0;
  auto zoom = [](Tmonde& w, double ancre, double facteur, int p1, int p2) {
    // The value under the anchor must be read before a changes; b is then rebuilt from it so that
    // this value stays on its pixel.
    const double v = (ancre - w.b) / w.a;
    w.a *= facteur;
    w.b = ancre - v * w.a;
    double lo = (p1 - w.b) / w.a, hi = (p2 - w.b) / w.a;
    Ordonne(lo, hi);
    w.mini = lo;
    w.maxi = hi;
    w.defini = true;
  };
  // With a distance of 12 and a plot 600 wide the factor is 1 - 12 / 600 = 0.98.
  zoom(monde[0], ax, 1 - static_cast<double>(distance) / W, LimiteCourbe.Left, LimiteCourbe.Right);
  if (avecY) {
    const double f = 1 - static_cast<double>(distance) / H;
    zoom(monde[1], ay, f, LimiteCourbe.Bottom, LimiteCourbe.Top);
    if (monde[2].defini) zoom(monde[2], ay, f, LimiteCourbe.Bottom, LimiteCourbe.Top);
  }
  useDefault = true;
  return true;
}

// Rescales the abscissa when one end is dragged from xold to xnew, the opposite bound staying
// fixed. A drag from 200 to 100 pixels off the fixed end halves a and doubles the span.
void TgrapheVex::changeEchelleX(int xnew, int xold, bool ismaxi) {
  Tmonde& w = monde[0];
  const int L = LimiteCourbe.Left, R = LimiteCourbe.Right;
  if (ismaxi) {
    // Keeps the ends at least 16 pixels apart, and avoids a division by zero when the drag began
    // on the fixed end.
    if (xnew - L < 16 || xold == L) return;
    w.a = w.a * (xnew - L) / (xold - L);
    w.maxi = w.mini + (R - L) / w.a;
  } else {
    if (R - xnew < 16 || xold == R) return;
    w.a = w.a * (R - xnew) / (R - xold);
    w.mini = w.maxi - (R - L) / w.a;
  }
  // The new bounds also become the defaults, which go with the flag set below.
  w.minDefaut = w.mini;
  w.maxDefaut = w.maxi;
  useDefaultX = true;
}

void TgrapheVex::changeEchelleY(int ynew, int yold, bool isMaxi) {
  Tmonde& w = monde[1];
  const int T = LimiteCourbe.Top, B = LimiteCourbe.Bottom;
  if (isMaxi) {
    if (B - ynew < 16 || yold == B) return;
    w.a = w.a * (B - ynew) / (B - yold);
    // Rows grow downwards, so T - B is negative, as is a on an axis that is not inverted; their
    // quotient adds a positive span.
    w.maxi = w.mini + (T - B) / w.a;
  } else {
    if (ynew - T < 16 || yold == T) return;
    w.a = w.a * (ynew - T) / (yold - T);
    w.mini = w.maxi + (B - T) / w.a;
  }
  w.minDefaut = w.mini;
  w.maxDefaut = w.maxi;
  useDefault = true;
}

// Finds the fitting bound under the mouse; the first curve that matches wins. On failure only the
// style is reset, the other fields of Borne keep their old content.
bool TgrapheVex::GetBorne(int x, int y, Tborne& Borne) {
  Borne.style = bsAucune;
  if (ctx().NbreModele <= 0 || !(reglages().modulesPermis & (1u << 5)) || !borneVisible) return false;
  for (int i = 0; i < courbes.Count(); ++i) {
    const TCourbe& c = *courbes[i];
    if (!c.CourbeExp || c.Pag != ctx().pageCourante || c.finC <= c.DebutC) continue;
    // The indices are checked before they are used to read the columns below.
    if (c.DebutC < 0 || c.finC > c.DernierIndex()) continue;
    int xs, ys, xe, ye;
    WindowRT((*c.valX)[c.DebutC], (*c.valY)[c.DebutC], c.iMondeC, xs, ys);
    WindowRT((*c.valX)[c.finC], (*c.valY)[c.finC], c.iMondeC, xe, ye);
    TstyleBorne s = bsAucune;
    int xb = 0, yb = 0;
    // The start is tested before the end, and the point itself before its vertical line, so a
    // start bound wins where both are within reach.
    if (Manhattan(xs, ys, x, y) < 6) s = bsDebut, xb = xs, yb = ys;
    else if (std::abs(xs - x) < 4) s = bsDebutVert, xb = xs, yb = ys;
    else if (Manhattan(xe, ye, x, y) < 6) s = bsFin, xb = xe, yb = ye;
    else if (std::abs(xe - x) < 4) s = bsFinVert, xb = xe, yb = ye;
    if (s != bsAucune) {
      Borne = {xb, yb, c.IndexModele, i, s};
      return true;
    }
  }
  return false;
}

void TgrapheVex::SetBorne(int x, int y, Tborne& Borne) {
  TCourbe* c = courbes[Borne.IndexCourbe];
  Tpage* page = ctx().pageCouranteP();
  if (!c || !page || Borne.style == bsAucune) return;
  int i = -1;
  if (Borne.style == bsDebutVert || Borne.style == bsFinVert) {
    const int n = std::min(page->nmes() - 1, c->DernierIndex());
    int meilleur = 32;
    for (int j = 0; j <= n; ++j) {
      int xi, yi;
      WindowRT((*c->valX)[j], (*c->valY)[j], c->iMondeC, xi, yi);
      if (codePixel(xi)) continue;
      if (std::abs(xi - x) < meilleur) {
        meilleur = std::abs(xi - x);
        i = j;
        x = xi;
        if (!codePixel(yi)) y = yi;
      }
    }
  } else {
    // PointProche also moves x and y onto the point it finds, which gives the bound its new pixel
    // position.
    i = PointProche(x, y, Borne.IndexCourbe, false, false);
  }
  if (i < 0) return;
  if (Borne.style == bsDebut || Borne.style == bsDebutVert) c->DebutC = i;
  else c->finC = i;
  Borne.Xb = x;
  Borne.Yb = y;
  const int fin = std::min(c->finC, page->nmes() - 1);
  // Points inside the new range are made active again; those outside keep their state.
  for (int j = std::max(c->DebutC, 0); j <= fin; ++j) page->setPointActif(j, true);
}

int TgrapheVex::isAxe(int x, int y) const {
  for (int i = 1; i <= std::min(NbreOrdonnee, MaxOrdonnee); ++i)
    if (coordonnee[i].avecRegionTitre && coordonnee[i].regionTitre.Contient(x, y)) return i;
  return -1;
}

// Returns the index of the point nearest to the target along one axis, in data units, or -1 if
// none is strictly closer than a tolerance drawn from the axis. Only worlds 0 and 1 are accepted.
int TgrapheVex::PointProcheReal(const TCourbe& courbe, int m, double x, double y) const {
  if (m != 0 && m != 1) return -1;
  const Tmonde& w = monde[m];
  double t;
  switch (w.Graduation) {
    case gLin: t = (w.maxi - w.mini) / 4; break;
    case gLog: t = std::pow(10.0, w.maxi - 0.5); break;
    // The world holds inverses, so the tolerance is taken back to data units: bounds 1/6..1/5 give
    // (6 - 5) / 4 = 0.25.
    case gInv: t = (1 / w.mini - 1 / w.maxi) / 4; break;
    case gdB:
      if (m == 0) return -1;
      t = std::pow(10.0, w.maxi / 20 - 0.5) - std::pow(10.0, w.mini / 20 - 0.5);
      break;
    default: return -1;
  }
  const TVecteur* v = m == 0 ? courbe.valX : courbe.valY;
  if (!v) return -1;
  const double cible = m == 0 ? x : y;
  const int fin = std::min<int>(courbe.finC, static_cast<int>(v->size()) - 1);
  int resultat = -1;
  for (int j = std::max(courbe.DebutC, 0); j <= fin; ++j) {
    const double d = std::fabs((*v)[j] - cible);
    // A NaN fails this comparison and is skipped; of two equally near points the first is kept.
    if (d < t) {
      resultat = j;
      t = d;
    }
  }
  return resultat;
}
