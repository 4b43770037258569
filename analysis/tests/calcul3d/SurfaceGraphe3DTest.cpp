// The 3-D drawing surface on a recording canvas: clipping against the viewing pyramid and the pinhole projection
// against numpy (ref/gen_3d.py), the pen moves, missing points, the axes and the window and viewport errors.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/Services.h"
#include "CanvasNul.h"
#include "calcul3d/SurfaceGraphe3D.h"
#include "tests/Enregistreur.h"

using namespace calcul3d;

namespace {
#include "ref/ref_3d.inc"

// A 201 x 201 canvas showing the world window -1..1: a point (x, y, z) is at pixel (100 (x/z + 1), 100 (y/z + 1)).
struct Surface {
  CanvasNul nul;
  TcanvasEnregistreur canvas{nul};
  TPantoGraph pg{canvas, Trect{0, 0, 201, 201}};
  Surface() { pg.WorldCoordinatesRange(-1, 1, -1, 1); }
};

TVector V(const double (&p)[3]) { return MakeVector3D(p[0], p[1], p[2]); }

std::string Erreur(TPantoGraph& pg, void (TPantoGraph::*f)(double, double, double, double), double a, double b, double c,
                   double d) {
  try {
    (pg.*f)(a, b, c, d);
  } catch (const EGraphicsError& e) {
    return e.what();
  }
  return "no error";
}
}  // namespace

TEST(SurfaceGraphe3D, SegmentsClippedAgainstThePyramid) {
  for (const auto& c : casClips) {
    SCOPED_TRACE(c.nom);
    TVector a = V(c.a), b = V(c.b);
    ASSERT_EQ(TPantoGraph::ClipSegment(a, b), c.visible);
    if (c.visible) {
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(a.vector(k + 1), c.debut[k], 1e-9);
        EXPECT_NEAR(b.vector(k + 1), c.fin[k], 1e-9);
      }
    }
    // drawn from a fresh surface: the visible part only, from its entry; the pen stays where it was otherwise
    Surface s;
    s.pg.MoveTo(V(c.a));
    const Tpixel avant = s.pg.Pen();
    s.pg.LineTo(V(c.b));
    s.pg.Termine();
    if (!c.visible) {
      EXPECT_TRUE(s.canvas.polylignes.empty());
      EXPECT_TRUE(s.canvas.lignes.empty());
      EXPECT_EQ(s.pg.Pen(), avant);
      continue;
    }
    ASSERT_EQ(s.canvas.polylignes.size(), 1u);
    const auto& l = s.canvas.polylignes[0];
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0], (Tpixel{c.pixels[0][0], c.pixels[0][1]}));
    EXPECT_EQ(l[1], (Tpixel{c.pixels[1][0], c.pixels[1][1]}));
  }
}

TEST(SurfaceGraphe3D, LineThatLeavesAndComesBackStartsAgainAtItsEntry) {
  Surface s;
  s.pg.MoveTo(MakeVector3D(0, 0, 4));
  s.pg.LineTo(MakeVector3D(8, 0, 4));   // cut at x = z: (4, 0, 4)
  s.pg.LineTo(MakeVector3D(8, 4, 4));   // wholly outside: nothing, the pen stays
  EXPECT_EQ(s.pg.Pen(), (Tpixel{200, 100}));
  s.pg.LineTo(MakeVector3D(0, 2, 4));   // back in through x = z at (4, 3, 4)
  s.pg.Termine();
  ASSERT_EQ(s.canvas.polylignes.size(), 2u);
  EXPECT_EQ(s.canvas.polylignes[0], (std::vector<Tpixel>{{100, 100}, {200, 100}}));
  EXPECT_EQ(s.canvas.polylignes[1], (std::vector<Tpixel>{{200, 25}, {100, 50}}));
}

TEST(SurfaceGraphe3D, MissingPointsBreakTheLine) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  Surface s;
  s.pg.MoveTo(MakeVector3D(0, 0, 4));
  s.pg.LineTo(MakeVector3D(2, 0, 4));
  s.pg.LineTo(MakeVector3D(nan, 0, 4));
  s.pg.LineTo(MakeVector3D(0, 2, 4));  // after a missing point: the pen moves, no line
  s.pg.LineTo(MakeVector3D(0, -2, 4));
  s.pg.LineTo(MakeVector3D(0, inf, 4));
  s.pg.LineTo(MakeVector3D(1, 1, 4));
  s.pg.LineTo(MakeVector3D(-1, 1, 4));
  s.pg.Termine();
  EXPECT_EQ(s.canvas.polylignes, (std::vector<std::vector<Tpixel>>{
                                     {{100, 100}, {150, 100}}, {{100, 50}, {100, 150}}, {{125, 75}, {75, 75}}}));
}

TEST(SurfaceGraphe3D, ProjectionAndRounding) {
  Surface s;
  // in the eye's plane: the centre of the window
  EXPECT_EQ(s.pg.WorldToPixel(MakeVector3D(3, -4, 0)), (Tpixel{100, 100}));
  EXPECT_EQ(s.pg.WorldToPixel(MakeVector3D(3, -4, 5e-9)), (Tpixel{100, 100}));
  // one pixel per world unit: halves round to even
  s.pg.WorldCoordinatesRange(-100, 100, -100, 100);
  EXPECT_EQ(s.pg.WorldToPixel(MakeVector3D(0.5, 1.5, 100)), (Tpixel{100, 102}));
  EXPECT_EQ(s.pg.WorldToPixel(MakeVector3D(-0.5, -1.5, 100)), (Tpixel{100, 98}));
  // a viewport on part of the canvas: the window's corners on its corners
  s.pg.ViewPort(0.25, 0.75, 0.5, 1);
  EXPECT_EQ(s.pg.WorldToPixel(MakeVector3D(-100, -100, 100)), (Tpixel{50, 100}));
  EXPECT_EQ(s.pg.WorldToPixel(MakeVector3D(100, 100, 100)), (Tpixel{150, 200}));
}

TEST(SurfaceGraphe3D, ConsecutivePointsOnOnePixelDrawnOnce) {
  Surface s;
  s.pg.MoveTo(MakeVector3D(0, 0, 1));
  for (int k = 1; k <= 1000; ++k) s.pg.LineTo(MakeVector3D(k * 1e-5, 0, 1));  // 0.1 pixel a step
  s.pg.Termine();
  ASSERT_EQ(s.canvas.polylignes.size(), 1u);
  const auto& l = s.canvas.polylignes[0];
  EXPECT_EQ(l.size(), 2u);
  EXPECT_EQ(l.front(), (Tpixel{100, 100}));
  EXPECT_EQ(l.back(), (Tpixel{101, 100}));
}

TEST(SurfaceGraphe3D, AxesThroughTheOriginInRedWithTheirNames) {
  // the eye of numpy's fourth viewing case, axes from 0 to 1; texts 10 pixels high written above their point
  const auto& c = casVues[2];
  const auto& px = pixelsVue[2];
  Surface s;
  s.pg.setTransformation(ViewingMatrix(c.theta, c.phi, c.d, c.sx, c.sy, c.sd));
  s.pg.World3DCoordinatesRange(0, 1, 0, 1, 0, 1);
  s.pg.NameAxis("t", "v", "x");
  s.pg.DrawAxis();
  s.pg.Termine();
  EXPECT_EQ(s.canvas.ordre, "PTPTPT");
  EXPECT_EQ(s.nul.stylo.couleur, couleurs::rouge);
  const Tpixel o{px[0][0], px[0][1]};
  const int bout[3] = {3, 1, 2};  // z, then x, then y
  const char* noms[3] = {"x", "t", "v"};
  ASSERT_EQ(s.canvas.polylignes.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    const Tpixel e{px[bout[k]][0], px[bout[k]][1]};
    EXPECT_EQ(s.canvas.polylignes[k], (std::vector<Tpixel>{o, e})) << noms[k];
    EXPECT_EQ(s.canvas.textes[k].s, noms[k]);
    EXPECT_EQ(s.canvas.textes[k].x, e.x);
    EXPECT_EQ(s.canvas.textes[k].y, e.y - 10);
  }
}

TEST(SurfaceGraphe3D, BadWindowOrViewportShowsItsValuesAndRaises) {
  Surface s;
  auto& dialogues = dialoguesParDefaut();
  EXPECT_EQ(Erreur(s.pg, &TPantoGraph::WorldCoordinatesRange, 1, 1, 0, 1), "Window/Viewport Error");
  EXPECT_EQ(Erreur(s.pg, &TPantoGraph::WorldCoordinatesRange, 0, 1, 2, -0.126), "Window/Viewport Error");
  EXPECT_EQ(Erreur(s.pg, &TPantoGraph::ViewPort, 0, 1.5, 0, 1), "Window/Viewport Error");
  EXPECT_EQ(Erreur(s.pg, &TPantoGraph::ViewPort, 0.5, 0.5, 0, 1), "Window/Viewport Error");
  EXPECT_EQ(Erreur(s.pg, &TPantoGraph::ViewPort, 0, 1, -0.25, 1), "Window/Viewport Error");
  EXPECT_EQ(Erreur(s.pg, &TPantoGraph::ViewPort, 0.1, 0.9, 0.2, 0.8), "no error");
  EXPECT_EQ(dialogues.erreurs, (std::vector<std::string>{
                                   "Window parameter error(s):\nxMin =1.00  xMax =1.00  \nyMin =0.00  yMax =1.00",
                                   "Window parameter error(s):\nxMin =0.00  xMax =1.00  \nyMin =2.00  yMax =-0.13",
                                   "View parameter error(s):\nxMin =0.00  xMax =1.50  \nyMin =0.00  yMax =1.00",
                                   "View parameter error(s):\nxMin =0.50  xMax =0.50  \nyMin =0.00  yMax =1.00",
                                   "View parameter error(s):\nxMin =0.00  xMax =1.00  \nyMin =-0.25  yMax =1.00",
                               }));
}

// A whole curve in one call, as it is drawn on screen, against the same points sent one by one: every case crosses
// the blocks the curve is worked in, and mixes points inside, beside and behind the eye with missing ones.
TEST(SurfaceGraphe3D, CurveInOneCallAsPointByPoint) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Cas {
    const char* nom;
    bool clipping;
    bool vue;  // a viewing transformation, or none
    bool yFixe;
  };
  const Cas cas[] = {{"clipped, viewed", true, true, false},   {"clipped, no transformation", true, false, false},
                     {"not clipped", false, true, false},      {"y fixed, viewed", true, true, true},
                     {"y fixed, not clipped", false, false, true}};
  const int n = 700;
  std::vector<double> x(n), y(n), z(n);
  for (int r = 0; r < n; ++r) {
    const double t = 0.05 * r;
    x[r] = 3 * std::cos(t) * (1 + 0.01 * r);
    y[r] = 2 * std::sin(1.3 * t);
    z[r] = 2 + 2.5 * std::sin(0.7 * t);  // goes behind the eye (z < 0) and back
  }
  x[0] = nan;                          // a missing first point
  x[255] = nan, x[256] = 1;            // a gap at a block's end
  y[300] = inf;
  z[400] = nan, z[401] = nan;          // two in a row
  x[511] = 50, x[512] = -50;           // a segment across the whole pyramid
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Surface un, tous;
    for (Surface* s : {&un, &tous}) {
      s->pg.setClipping(c.clipping);
      if (c.vue)  // otherwise the surface's transformation stays cleared
        s->pg.setTransformation(MatrixProduct(RotationMatrix(dimen3D, axisY, directionDirecte, 0.4),
                                              TranslationMatrix(MakeVector3D(0.5, -0.2, 1))));
    }
    for (int r = 0; r < n; ++r) {
      const TVector p = MakeVector3D(x[r], c.yFixe ? 0.75 : y[r], z[r]);
      r == 0 ? un.pg.MoveTo(p) : un.pg.LineTo(p);
    }
    tous.pg.Courbe(x.data(), c.yFixe ? nullptr : y.data(), 0.75, z.data(), n);
    un.pg.Termine();
    tous.pg.Termine();
    ASSERT_GE(un.canvas.polylignes.size(), 3u);
    EXPECT_EQ(tous.canvas.polylignes, un.canvas.polylignes);
    EXPECT_EQ(tous.pg.Pen(), un.pg.Pen());
  }
}
