/*
 * Draws the lines and texts of a 3-D scene on a canvas. A point goes through the matrix into eye
 * coordinates, its segment through ClipSegment, its ends through Pixel, and LineToIJ gathers the
 * pixels in trace_ until Termine sends them as one polyline. Two pens advance together: uSaveX
 * holds the last point in eye coordinates, even an invisible one, and iSave, jSave the last pixel
 * reached. Window and viewport must be set before the first MoveTo, since changing either puts the
 * pen back in a corner.
 */
#include "calcul3d/SurfaceGraphe3D.h"

#include <emmintrin.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/Services.h"

namespace calcul3d {

namespace {

// Round half to even, in the range a pixel may take (non-finite values go far outside every viewport).
int Arrondi(double v) {
  constexpr double limite = 1e8;
  // Written as a negation so that NaN, which fails every ordered comparison, lands here too; both
  // bounds fit an int, so the conversion below cannot overflow.
  if (!(v > -limite)) return -static_cast<int>(limite);
  if (!(v < limite)) return static_cast<int>(limite);
  return _mm_cvtsd_si32(_mm_set_sd(v));  // rounds by the current mode, as nearbyint does
}

std::string Format00(double v) {
  char b[64];
  auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, 2);
  // A value too long for the buffer, such as 1e100, gives a question mark.
  if (r.ec != std::errc()) return "?";
  std::string s(b, r.ptr);
  if (s == "-0.00") s = "0.00";
  return s;
}

bool Fini(const TVector& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// One bit per crossed side: 8 for x < -z, 4 for x > z, 2 for y < -z, 1 for y > z. The point (3,
// -5, 2) gets 4 + 2 = 6. A code of 0 implies z >= 0, so a point behind the eye is always outside.
int Code(const TVector& p) {
  int c = 0;
  if (p.x < -p.z)
    c = 8;
  else if (p.x > p.z)
    c = 4;
  if (p.y < -p.z)
    c += 2;
  else if (p.y > p.z)
    c += 1;
  return c;
}

}  // namespace

TPantoGraph::TPantoGraph(TcanvasGraphe& canvas, const Trect& rectangle) : Canvas(canvas) {
  left_ = rectangle.Left;
  top_ = rectangle.Top;
  iMax = rectangle.Width() - 1;
  jMax = rectangle.Height() - 1;
  // A size of 1 matches neither 2-D nor 3-D points, so Transforme returns them unchanged until
  // setTransformation is called.
  xform2D.size = 1;  // cleared
  xform3D.size = 1;
  uSaveW = MakeVector3D(0, 0, 0);
  WorldCoordinatesRange(0, 1, 0, 1);
  ViewPort(0, 1, 0, 1);
}

TPantoGraph::~TPantoGraph() { Termine(); }

void TPantoGraph::setColor(TColor c) {
  // The pending polyline has to leave with the old pen before the canvas gets the new one.
  Termine();
  Fcolor = c;
  Tstylo s = Canvas.Stylo();
  s.couleur = c;
  Canvas.SetStylo(s);
}

void TPantoGraph::setStyle(TstylePen style, int largeur) {
  Termine();
  Tstylo s = Canvas.Stylo();
  s.style = style;
  s.largeur = largeur;
  Canvas.SetStylo(s);
}

void TPantoGraph::Erreur(const std::string& titre, double a, double b, double c, double d) {
  AfficheErreur(titre + "\nxMin =" + Format00(a) + "  xMax =" + Format00(b) + "  \nyMin =" + Format00(c) +
                "  yMax =" + Format00(d));
  throw EGraphicsError("Window/Viewport Error");
}

void TPantoGraph::CalculePixels() {
  // Pixels per world unit: a viewport from 0 to 799 under a window from 0 to 1 gives 799. The
  // divisors are not 0, as WorldCoordinatesRange refuses an empty window.
  xPixel = (iEast - iWest) / (xEast - xWest);
  yPixel = (jNorth - jSouth) / (yNorth - ySouth);
  uSaveX = MakeVector2D(xWest, ySouth);
  MoveToIJ(iWest, jSouth);
}

// The same sums in the same order as TransformVector (h = 1), without its indexing.
inline void TPantoGraph::Transforme4(double x, double y, double z, double& rx, double& ry, double& rz) const {
  const auto& m = xform3D.matrix;
  rx = SnapToZero(x * m[0][0] + y * m[1][0] + z * m[2][0] + 1.0 * m[3][0]);
  ry = SnapToZero(x * m[0][1] + y * m[1][1] + z * m[2][1] + 1.0 * m[3][1]);
  rz = SnapToZero(x * m[0][2] + y * m[1][2] + z * m[2][2] + 1.0 * m[3][2]);
}

inline Tpixel TPantoGraph::Pixel(double x, double y, double z) const {
  double X = vcx, Y = vcy;
  z = SnapToZero(z);
  // At the eye's own depth there is nothing to divide by, and the window's centre is used.
  // Otherwise x / z from -1 to 1 spans the window: for a window from 0 to 1, x = 1 and z = 2 give
  // 0.75.
  if (z != 0) {
    X = vsx * x / z + vcx;
    Y = vsy * y / z + vcy;
  }
  return {Arrondi((X - xWest) * xPixel) + iWest, Arrondi((Y - ySouth) * yPixel) + jSouth};
}

void TPantoGraph::ViewPort(double x0, double x1, double y0, double y1) {
  auto dans = [](double f) { return f >= 0 && f <= 1; };
  if (!(dans(x0) && dans(x1) && dans(y0) && dans(y1) && x0 < x1 && y0 < y1))
    Erreur("View parameter error(s):", x0, x1, y0, y1);
  iWest = Arrondi(x0 * iMax);
  iEast = Arrondi(x1 * iMax);
  jSouth = Arrondi(y0 * jMax);
  jNorth = Arrondi(y1 * jMax);
  CalculePixels();
}

void TPantoGraph::WorldCoordinatesRange(double xMin, double xMax, double yMin, double yMax) {
  // The negated test also refuses NaN bounds, before any field has changed.
  if (!(xMin < xMax && yMin < yMax)) Erreur("Window parameter error(s):", xMin, xMax, yMin, yMax);
  xWest = xMin, xEast = xMax, ySouth = yMin, yNorth = yMax;
  vcx = (xMin + xMax) / 2, vcy = (yMin + yMax) / 2;
  vsx = (xMax - xMin) / 2, vsy = (yMax - yMin) / 2;
  CalculePixels();
}

void TPantoGraph::World3DCoordinatesRange(double xMin, double xMax, double yMin, double yMax, double zMin, double zMax) {
  mondeX.mini = xMin, mondeX.maxi = xMax;
  mondeY.mini = yMin, mondeY.maxi = yMax;
  mondeZ.mini = zMin, mondeZ.maxi = zMax;
}

void TPantoGraph::NameAxis(const std::string& nomX, const std::string& nomY, const std::string& nomZ) {
  mondeX.nom = nomX, mondeY.nom = nomY, mondeZ.nom = nomZ;
}

TVector TPantoGraph::Transforme(const TVector& v) const {
  if (xform3D.size != v.size) return v;  // cleared transformation
  // Transforme4 assumes h = 1; any other point takes the general product.
  if (v.size != 4 || v.h != 1) return TransformVector(v, xform3D);
  TVector r;
  Transforme4(v.x, v.y, v.z, r.x, r.y, r.z);
  return r;
}

Tpixel TPantoGraph::WorldToPixel(const TVector& p) const { return Pixel(p.x, p.y, p.z); }

void TPantoGraph::Termine() {
  if (trace_.size() >= 2) Canvas.Polyligne(trace_.data(), static_cast<int>(trace_.size()));
  trace_.clear();
}

void TPantoGraph::MoveToIJ(int i, int j) {
  // Moving to the pixel where the pen already is does not break the polyline in progress.
  if (i == iSave && j == jSave) return;
  Termine();
  iSave = i, jSave = j;
}

void TPantoGraph::LineToIJ(int i, int j) {
  // Consecutive points on one pixel are drawn once.
  if (trace_.empty()) trace_.push_back({left_ + iSave, top_ + jMax - jSave});
  // j counts upwards while canvas rows count downwards: with jMax = 599, j = 0 is row top_ + 599.
  const Tpixel q{left_ + i, top_ + jMax - j};
  if (!(q == trace_.back())) trace_.push_back(q);
  iSave = i, jSave = j;
}

void TPantoGraph::TextOutIJ(int i, int j, const std::string& texte) {
  Termine();
  const TtailleTexte t = Canvas.TailleTexte(texte);
  // The text's height is subtracted so that the text stands above row j instead of hanging below
  // it.
  Canvas.Texte(left_ + i, top_ + jMax - j - t.hauteur, texte);
}

void TPantoGraph::MoveTo(const TVector& v) {
  // Kept even when the point is missing or outside the viewport: the next LineTo needs the true
  // start to break or clip its segment. The pixel pen then stays behind, and LigneCoupee moves it
  // to the entry point.
  uSaveX = Transforme(v);
  if (!Fini(uSaveX)) return;
  const Tpixel p = WorldToPixel(uSaveX);
  if (!FClipping || DansViewport(p)) MoveToIJ(p.x, p.y);
}

void TPantoGraph::LineTo(const TVector& v) {
  const TVector p = Transforme(v);
  if (!Fini(p)) {  // a missing point breaks the line
    uSaveX = p;
    return;
  }
  if (!Fini(uSaveX)) {
    MoveTo(v);
    return;
  }
  if (!FClipping) {
    const Tpixel q = WorldToPixel(p);
    LineToIJ(q.x, q.y);
  } else {
    LigneCoupee(p);
  }
  uSaveX = p;
}

void TPantoGraph::LigneCoupee(const TVector& p) {
  TVector a = uSaveX, b = p;
  if (!ClipSegment(a, b)) return;
  // ClipSegment leaves a visible start untouched, and the pixel pen is already there. A start that
  // moved is an entry into the pyramid, where the pen must go first.
  if (a.x != uSaveX.x || a.y != uSaveX.y || a.z != uSaveX.z) {
    const Tpixel q = WorldToPixel(a);
    MoveToIJ(q.x, q.y);
  }
  const Tpixel q = WorldToPixel(b);
  LineToIJ(q.x, q.y);
}

void TPantoGraph::Courbe(const double* x, const double* y, double yFixe, const double* z, int n) {
  // Points go by blocks: first every point of the block transformed, coded and projected (independent work that the
  // processor overlaps), then the pen follows them in order. The arithmetic is MoveTo's and LineTo's, point for
  // point; only a segment with an end outside the pyramid takes the general clipping.
  constexpr int bloc = 256;
  double tx[bloc], ty[bloc], tz[bloc];
  int code[bloc];  // -1: missing point
  Tpixel pixel[bloc];
  for (int debut = 0; debut < n; debut += bloc) {
    const int m = std::min(bloc, n - debut);
    if (xform3D.size == 4) {
      for (int k = 0; k < m; ++k) {
        const int r = debut + k;
        Transforme4(x[r], y ? y[r] : yFixe, z[r], tx[k], ty[k], tz[k]);
      }
    } else {
      for (int k = 0; k < m; ++k) {
        const int r = debut + k;
        const TVector p = Transforme(TVector{4, x[r], y ? y[r] : yFixe, z[r], 1});
        tx[k] = p.x, ty[k] = p.y, tz[k] = p.z;
      }
    }
    for (int k = 0; k < m; ++k) {
      const bool fini = std::isfinite(tx[k]) && std::isfinite(ty[k]) && std::isfinite(tz[k]);
      code[k] = fini ? Code(TVector{4, tx[k], ty[k], tz[k], 1}) : -1;
      pixel[k] = fini ? Pixel(tx[k], ty[k], tz[k]) : Tpixel{0, 0};
    }
    for (int k = 0; k < m; ++k) {
      const TVector p{4, tx[k], ty[k], tz[k], 1};
      // The test is on the index in the whole curve, so the line continues across blocks: at k = 0
      // of a later block uSaveX is the last point of the block before.
      if (debut + k == 0 || code[k] < 0 || !Fini(uSaveX)) {
        // the first point, a missing one, or the one after a missing one: as MoveTo and LineTo do
        uSaveX = p;
        if (code[k] >= 0 && (!FClipping || DansViewport(pixel[k]))) MoveToIJ(pixel[k].x, pixel[k].y);
        continue;
      }
      // With both ends inside, the whole segment is inside, because the pyramid is convex, and the
      // pixel computed above serves directly.
      if (!FClipping || (code[k] == 0 && Code(uSaveX) == 0)) {
        LineToIJ(pixel[k].x, pixel[k].y);
      } else {
        LigneCoupee(p);
      }
      uSaveX = p;
    }
  }
}

void TPantoGraph::TextOut(const TVector& v, const std::string& texte) {
  const TVector p = Transforme(v);
  if (!Fini(p)) return;
  const Tpixel q = WorldToPixel(p);
  TextOutIJ(q.x, q.y, texte);
}

bool TPantoGraph::ClipSegment(TVector& a, TVector& b) {
  // Each pass removes one bit of one end; rounding may bring one back, hence the bound.
  for (int passe = 0; passe < 16; ++passe) {
    const int c1 = Code(a), c2 = Code(b);
    // Both ends lie beyond the same side, so no part between them can be visible.
    if (c1 & c2) return false;
    if (c1 == 0 && c2 == 0) return true;
    const int c = c1 != 0 ? c1 : c2;
    const double x1 = a.x, y1 = a.y, z1 = a.z, x2 = b.x, y2 = b.y, z2 = b.z;
    double m, l;
    TVector n = c1 != 0 ? a : b;
    // m is the fraction of the way from a to b where the segment meets the side, whichever end is
    // replaced. From (0, 0, 1) to (3, 0, 1), bit 4 gives m = 1 / 3 and the new end (1, 0, 1).
    if (c & 8) {
      m = (x1 + z1) / ((x1 - x2) - (z2 - z1));
      l = z1 + m * (z2 - z1);
      n.x = -l, n.y = y1 + m * (y2 - y1), n.z = l;
    } else if (c & 4) {
      m = (z1 - x1) / ((x2 - x1) - (z2 - z1));
      l = z1 + m * (z2 - z1);
      n.x = l, n.y = y1 + m * (y2 - y1), n.z = l;
    } else if (c & 2) {
      m = (z1 + y1) / ((y1 - y2) - (z2 - z1));
      l = z1 + m * (z2 - z1);
      n.x = x1 + m * (x2 - x1), n.y = -l, n.z = l;
    } else {
      m = (z1 - y1) / ((y2 - y1) - (z2 - z1));
      l = z1 + m * (z2 - z1);
      n.x = x1 + m * (x2 - x1), n.y = l, n.z = l;
    }
    // A zero divisor gives a point that is not finite, and the segment is dropped.
    if (!Fini(n)) return false;
    (c1 != 0 ? a : b) = n;
  }
  return false;
}

void TPantoGraph::DrawAxis() {
  setColor(couleurs::rouge);
  auto axe = [this](const TVector& de, const TVector& a, const std::string& nom) {
    MoveTo(de);
    LineTo(a);
    TextOut(a, nom);
  };
  axe(MakeVector3D(0, 0, mondeZ.mini), MakeVector3D(0, 0, mondeZ.maxi), mondeZ.nom);
  axe(MakeVector3D(mondeX.mini, 0, 0), MakeVector3D(mondeX.maxi, 0, 0), mondeX.nom);
  axe(MakeVector3D(0, mondeY.mini, 0), MakeVector3D(0, mondeY.maxi, 0), mondeY.nom);
}

}  // namespace calcul3d
