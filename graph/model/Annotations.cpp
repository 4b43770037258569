// Annotations: creation, the references they clear when they go, moving them with the mouse, the slope unit of
// their legends.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/Reglages.h"
#include "data/Contexte.h"
#include "data/TableGrandeurs.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"

// Keeps annotations consistent as they are created, moved and removed. Each end exists twice, in
// pixels and in graph values: AffectePosition moves the pixels, then PointsDepuisPixels recomputes
// the values of the ends that moved. An annotation and its legend point at each other through
// sousDessin and proprietaire, so both links must be cleared when either goes.
Tdessin::Tdessin(TgrapheVex* graphe) : Fgraphe(graphe) {
  pen.couleur = couleurs::bleu;
  couleurFond = reglagesGraphe().couleurFondReticule & 0xFFFFFF;
}

// Besides its own two links, it searches the graph's list for others that still point here, then
// clears the current and transient annotation, so that no dangling pointer remains.
Tdessin::~Tdessin() {
  if (sousDessin && sousDessin->proprietaire == this) sousDessin->proprietaire = nullptr;
  if (proprietaire && proprietaire->sousDessin == this) proprietaire->sousDessin = nullptr;
  if (Fgraphe) {
    for (int i = 0; i < Fgraphe->Dessins.Count(); ++i)
      if (Tdessin* d = Fgraphe->Dessins.Get(i)) {
        if (d->proprietaire == this) d->proprietaire = nullptr;
        if (d->sousDessin == this) d->sousDessin = nullptr;
      }
    if (Fgraphe->DessinCourant == this) {
      Fgraphe->DessinCourant = nullptr;
      Fgraphe->posDessinCourant = sdNone;
    }
    if (Fgraphe->superposition.dessinFugitif == this) Fgraphe->superposition.dessinFugitif = nullptr;
  }
}

// The legend goes with its annotation. Both links are cut before either leaves the list, and a
// legend that is not in the list is not removed from it.
void TgrapheVex::SupprimeDessin(Tdessin* d) {
  if (!d) return;
  if (Tdessin* legende = d->sousDessin) {
    d->sousDessin = nullptr;
    legende->proprietaire = nullptr;
    if (Dessins.IndexOf(legende) >= 0) Dessins.Remove(legende);
  }
  Dessins.Remove(d);
}

// Collapses both ends onto one pixel, always in world 1, as a start for stretching.
void Tdessin::SetUnPointInt(int x, int y) {
  if (!Fgraphe) return;
  Fgraphe->MondeXY(x, y, 1, x1, y1);
  x1 = Fgraphe->monde[0].VersPhysique(x1);
  y1 = Fgraphe->monde[1].VersPhysique(y1);
  x2 = x1;
  y2 = y1;
  x1i = x2i = x;
  y1i = y2i = y;
}

void Tdessin::PointsDepuisPixels(bool point1, bool point2) {
  if (!Fgraphe) return;
  const TgrapheVex& g = *Fgraphe;
  auto convertit = [&](int xi, int yi, double& x, double& y) {
    if (isTitre) {
      // Titles are stored as fractions of the window, so they follow its size. In a window 800
      // wide and 400 high with its corner at 0, pixel (200, 100) gives 0.25 and -0.25: y is
      // negative downwards.
      const Trect& r = g.LimiteFenetre;
      if (r.Right != r.Left) x = static_cast<double>(xi - r.Left) / (r.Right - r.Left);
      if (r.Top != r.Bottom) y = static_cast<double>(yi - r.Top) / (r.Top - r.Bottom);
    } else {
      double xr, yr;
      g.MondeRT(xi, yi, iMonde, xr, yr);
      x = xr;
      y = yr;
    }
  };
  if (point1) convertit(x1i, y1i, x1, y1);
  if (point2) convertit(x2i, y2i, x2, y2);
}

void Tdessin::AffectePosition(int x, int y, bool shift, TselectDessin partie) {
  if (!Fgraphe) return;
  TgrapheVex& g = *Fgraphe;
  if (!isTexte && std::abs(x2i - x1i) + std::abs(y2i - y1i) < 3) {
    x2i = x1i + 2;
    y2i = y1i + 2;
  }
  const bool surPoint1 = partie == sdPoint1 || partie == sdHoriz || partie == sdVert;
  if (surPoint1 && Identification == identCoord) {
    for (int i = 0; i < g.courbes.Count(); ++i) {
      const TCourbe* c = g.courbes[i];
      if (!c->varY || (IndexNom(c->varY->nom) & 0x7F) != NumCoord) continue;
      const int n = g.PointProche(x, y, i, true, false);
      if (n >= 0) NumPoint = n;
      break;
    }
  }
  bool p1 = false, p2 = false;
  switch (partie) {
    case sdCadre:
      x2i = x;
      y2i = y;
      p2 = true;
      break;
    case sdPoint2:
      // Shift keeps the line horizontal or vertical, whichever is nearer: from (100, 100), a mouse
      // at (160, 110) gives (160, 100).
      if (shift) {
        if (std::abs(y - y1i) < std::abs(x - x1i)) y = y1i;
        else x = x1i;
      }
      x2i = x;
      y2i = y;
      p2 = true;
      break;
    case sdCentre: {
      // Both ends move by the same offset, so size and direction are kept.
      const int dx = x - (x1i + x2i) / 2, dy = y - (y1i + y2i) / 2;
      x1i += dx;
      x2i += dx;
      y1i += dy;
      y2i += dy;
      p1 = p2 = true;
      break;
    }
    case sdPoint1:
    case sdHoriz:
    case sdVert:
      x1i = x;
      y1i = y;
      p1 = true;
      break;
    default: return;
  }
  PointsDepuisPixels(p1, p2);
}

void TgrapheVex::SetUnitePente(TindiceMonde m) {
  if (m < 1 || m > 10) m = 1;
  auto genre = [](Tgraduation g) { return g == gLog ? 1 : g == gInv ? 2 : g == gdB ? 3 : 0; };
  Tunite ux = monde[0].Axe ? static_cast<const Tunite&>(*monde[0].Axe) : Tunite();
  Tunite uy = monde[m].Axe ? static_cast<const Tunite&>(*monde[m].Axe) : Tunite();
  UnitePente->UniteDerivee(ux, uy, genre(monde[0].Graduation), genre(monde[m].Graduation));
  // Both axes show values divided by their factor, so the displayed slope is the real one times
  // this ratio: 5000 per second with an x factor of 0.001 reads 5 per millisecond.
  const double f = monde[0].Fexposant / monde[m].Fexposant;
  UnitePente->CoeffAff = std::isfinite(f) ? f : 1;
}

void TgrapheVex::AffecteCentreRect(int x, int y, Trect& r) const {
  const int w = r.Width(), h = r.Height();
  r.Left = x - w / 2;
  r.Top = y - h / 2;
  if (r.Left + w > LimiteFenetre.Right) r.Left = LimiteFenetre.Right - w;
  if (r.Top + h > LimiteFenetre.Bottom) r.Top = LimiteFenetre.Bottom - h;
  // The left and top limits come last, so a rectangle larger than the window keeps its top left
  // corner visible.
  r.Left = std::max(r.Left, LimiteFenetre.Left);
  r.Top = std::max(r.Top, LimiteFenetre.Top);
  r.Right = r.Left + w;
  r.Bottom = r.Top + h;
}
