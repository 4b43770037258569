// Scaling of a whole graph: ranges over the curves, plot layout, axes through zero, orthonormal frames, zooms,
// drags and fitting bounds.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "OutilsGraphe.h"
#include "base/Reglages.h"
#include "model/ReglagesGraphe.h"

namespace {

// Gives each test a fresh document with one page of 101 rows: x runs over 0..10, y over 5..6 and z
// over -20..0. The expected ranges below follow from these three columns.
class Autoscale : public ::testing::Test {
protected:
  void SetUp() override {
    DocumentVide();
    x = AjouteVariable("x", "s");
    y = AjouteVariable("y", "m");
    z = AjouteVariable("z", "m");
    page = AjoutePageDonnees(101);
    for (int i = 0; i <= 100; ++i) {
      Colonne(page, x)[i] = i / 10.0;
      Colonne(page, y)[i] = 5 + i / 100.0;
      Colonne(page, z)[i] = -20 + i / 5.0;
    }
  }
  // The curve points at the page's own columns, so a test that later writes into a column changes
  // the curve's data too.
  TCourbe* Courbe(TgrapheVex& g, TcodeGrandeur cx, TcodeGrandeur cy, int m = 1) {
    Tpage& p = ctx().page(page);
    return g.AjouteCourbe(p.ValeurVar[cx].get(), p.ValeurVar[cy].get(), m, p.nmes(), grandeur(cx), grandeur(cy),
                          page);
  }
  // Sets the output rectangle, character size and margin by hand, so that pixel positions can be
  // worked out without a canvas.
  static void Cadre(TgrapheVex& g, int w = 800, int h = 450) {
    g.LimiteFenetre = {0, 0, w, h};
    g.LargCarac = 8;
    g.HautCarac = 16;
    g.Marge = 4;
  }
  TcodeGrandeur x = 0, y = 0, z = 0;
  int page = 0;
};

TEST_F(Autoscale, ZeroInclusEtMiseEnPlace) {
  TgrapheVex g;
  Cadre(g);
  Courbe(g, x, y);
  g.ChercheMonde();
  ASSERT_TRUE(g.grapheOK);
  // World 1 includes zero, so 5..6 becomes 0..6. The upper bounds then gain 4 % of the range, 6 to
  // 6.24 and 10 to 10.4, while a bound at zero stays put.
  EXPECT_NEAR(g.monde[1].mini, 0, 1e-12);
  EXPECT_NEAR(g.monde[1].maxi, 6.24, 1e-12);
  EXPECT_NEAR(g.monde[0].maxi, 10.4, 1e-12);
  // the plot: margins, room for the labels of world 1 and of the X axis
  const int gauche = 4 + (g.monde[1].NbreChiffres + 1) * 8;
  // The top is 16 + 4 = 20, the right 796 and the bottom 450 - 4 - 32 - 4 = 410; the left depends
  // on how many digits the labels of world 1 need.
  EXPECT_EQ(g.LimiteCourbe, (Trect{gauche, 16 + 4, 800 - 4, 450 - 4 - 2 * 16 - 4}));
  int xi, yi;
  g.WindowRT(0, 0, 1, xi, yi);
  EXPECT_EQ(xi, g.LimiteCourbe.Left);
  EXPECT_EQ(yi, g.LimiteCourbe.Bottom);
  g.WindowRT(10.4, 6.24, 1, xi, yi);
  EXPECT_EQ(xi, g.LimiteCourbe.Right);
  EXPECT_EQ(yi, g.LimiteCourbe.Top);
  EXPECT_TRUE(g.avecAxeX && g.avecAxeY && g.grandAxeX && g.grandAxeY);
}

TEST_F(Autoscale, RelayoutSansRelireLesDonnees) {
  TgrapheVex g;
  Cadre(g);
  Courbe(g, x, y);
  g.ChercheMonde();
  // The counter tells a new layout from a new reading of the columns: resizing must leave it
  // alone, and raz must make it grow by one.
  const long long lectures = g.lecturesDonnees;
  EXPECT_EQ(lectures, 1);
  Colonne(page, y)[3] = 1000;  // not seen: the ranges found are kept
  g.LimiteFenetre = {0, 0, 500, 300};
  g.ChercheMonde();
  EXPECT_EQ(g.lecturesDonnees, lectures);
  EXPECT_NEAR(g.monde[1].maxi, 6.24, 1e-12);
  g.AjoutePoint(1, 20, 9);  // graphical model points widen the ranges
  EXPECT_EQ(g.monde[0].maxi, 20);
  EXPECT_EQ(g.monde[1].maxi, 9);
  g.raz();
  Courbe(g, x, y);
  g.ChercheMonde();
  EXPECT_EQ(g.lecturesDonnees, lectures + 1);
  // After raz the value 1000 written above is finally read.
  EXPECT_GT(g.monde[1].maxi, 1000);
}

TEST_F(Autoscale, SansCourbeOuTropBas) {
  TgrapheVex g;
  Cadre(g);
  g.ChercheMonde();
  EXPECT_FALSE(g.grapheOK);
  Courbe(g, x, y);
  // One band needs more than 20 * 1 + 20 = 40 rows: 40 is refused and 41 accepted.
  for (auto [h, ok] : {std::pair{40, false}, std::pair{41, true}}) {
    Cadre(g, 800, h);
    g.ChercheMonde();
    EXPECT_EQ(g.grapheOK, ok) << h;
  }
  g.OptionGraphe.ajoute(OgAnalyseurLogique);
  // Worlds 3 and 5 join world 1, which makes three bands in the analyser.
  Courbe(g, x, z, 3);
  Courbe(g, x, y, 5);
  Cadre(g, 800, 81);  // three bands: 20·3 + 20
  g.ChercheMonde();
  EXPECT_TRUE(g.grapheOK);
  Cadre(g, 800, 80);
  g.ChercheMonde();
  EXPECT_FALSE(g.grapheOK);
}

TEST_F(Autoscale, PlagesContreNumpy) {
  struct Ligne {
    double v[40];
    double mini, maxi;
  };
  const Ligne table[] = {
#include "ref/autoscale.inc"
  };
  for (const Ligne& l : table) {
    TVecteur v(l.v, l.v + 40);
    TgrapheVex g;
    Cadre(g);
    TCourbe* c = Courbe(g, x, y);
    // The curve gets its own columns in place of the page's; the constant abscissa leaves the
    // ordinates as the only thing under test.
    c->Possede(TVecteur(40, 1.0), v);
    // With zero included, a reference range lying away from zero could not be compared.
    g.monde[1].zeroInclus = false;
    g.ChercheMonde();
    EXPECT_NEAR(g.monde[1].mini, l.mini, 1e-12);
    EXPECT_NEAR(g.monde[1].maxi, l.maxi, 1e-12);
  }
}

TEST_F(Autoscale, LonguesCourbesSurDesFilsCommeEnUnePasse) {
  // pages of a million points: their bounds found on threads give the world of one pass over the curves in order,
  // with missing values and infinities among them
  constexpr int n = 1 << 20;
  TVecteur tx(3 * n), ty(3 * n);
  for (int i = 0; i < 3 * n; ++i) {
    tx[i] = i * 1e-3 - 7;
    ty[i] = std::sin(i * 1e-3) * (1 + i % 7);
  }
  // The odd values fall in different pages: NaN in the first, infinity in the second, and an
  // infinite abscissa in the third, so several partial results have to cope with them.
  ty[5] = NAN;
  ty[n + 9] = INFINITY;
  tx[2 * n + 3] = -INFINITY;
  // The sine times at most 7 stays within -7..7, so -11.5 is the true minimum of world 2, and the
  // check at the end shows that it was found.
  ty[2 * n + 77] = -11.5;
  // The threshold is shared by the whole program, so it is saved here and put back after the two
  // runs.
  const long long seuil = SeuilBornesParalleles();
  TgrapheVex serie, fils;
  for (TgrapheVex* g : {&serie, &fils}) {
    Cadre(*g);
    g->monde[1].zeroInclus = false;
    for (int p = 0; p < 3; ++p) {
      TCourbe* c = Courbe(*g, x, p == 1 ? z : y, p == 2 ? 2 : 1);
      c->Possede(TVecteur(tx.begin() + p * n, tx.begin() + (p + 1) * n),
                 TVecteur(ty.begin() + p * n, ty.begin() + (p + 1) * n));
      // The range must reach the last of the n points, or the odd values placed far into the
      // columns would not be visited.
      c->finC = n - 1;
    }
    // The largest threshold keeps the first graph on one pass, and zero sends the second one to
    // the threads.
    SeuilBornesParalleles() = g == &serie ? LLONG_MAX : 0;
    g->ChercheMonde();
  }
  SeuilBornesParalleles() = seuil;
  for (int m : {0, 1, 2}) {
    // Exact equality is meant: taking minima and maxima in parts must not change a single bit.
    EXPECT_EQ(fils.monde[m].mini, serie.monde[m].mini) << m;
    EXPECT_EQ(fils.monde[m].maxi, serie.monde[m].maxi) << m;
  }
  EXPECT_LT(serie.monde[2].mini, -11.5);
}

TEST_F(Autoscale, ColonneVideLogEtInverse) {
  for (bool zero : {false, true}) {
    TgrapheVex g;
    Cadre(g);
    // A column of NaN alone offers no bound, so the world falls back to 1..2, or to 0..1 when zero
    // is included.
    Courbe(g, x, y)->Possede(TVecteur(5, 1.0), TVecteur(5, NAN));
    g.monde[1].zeroInclus = zero;
    g.ChercheMonde();
    EXPECT_EQ(g.monde[1].mini, zero ? 0 : 1);
    EXPECT_EQ(g.monde[1].maxi, zero ? 1 : 2);
  }
  TgrapheVex g;
  Cadre(g);
  Courbe(g, x, z);  // z runs through zero
  g.monde[1].Graduation = gLog;
  g.ChercheMonde();
  // z holds negative values and zero, so the logarithmic axis is given up: the flag is raised and
  // the world goes back to gLin.
  EXPECT_TRUE(etatDessin().logImpossible);
  EXPECT_EQ(g.monde[1].Graduation, gLin);
  // The flag lives outside the graph and would otherwise stay raised for later code.
  etatDessin().logImpossible = false;
  g.raz();
  Courbe(g, x, z);
  g.monde[1].Graduation = gInv;
  g.ChercheMonde();
  // Inverses of a range that touches zero have no finite bounds, hence the warning and the
  // fallback range 1..10.
  EXPECT_TRUE(g.verifierInv);
  EXPECT_EQ(g.monde[1].mini, 1);
  EXPECT_EQ(g.monde[1].maxi, 10);
  g.raz();
  g.verifierInv = false;
  // World 1 is still in gInv after raz, so 5..6 gives 1/6..1/5, without any margin added.
  Courbe(g, x, y);  // 5..6: world values 1/6..1/5
  g.ChercheMonde();
  EXPECT_FALSE(g.verifierInv);
  EXPECT_NEAR(g.monde[1].mini, 1 / 6.0, 1e-12);
  EXPECT_NEAR(g.monde[1].maxi, 1 / 5.0, 1e-12);
}

TEST_F(Autoscale, AxesParZero) {
  TgrapheVex g;
  Cadre(g);
  g.OptionGraphe.ajoute(OgZeroGradue);
  Courbe(g, x, z);
  g.useDefaultX = true;
  // A lower bound of 10 against 1000 is too far from zero to bring the axis there; 5 against 1000,
  // tried next, is close enough and mini is pulled down to 0.
  g.monde[0].SetMinMaxDefaut(10, 1000);
  g.ChercheMonde();
  EXPECT_FALSE(g.GraduationZeroX);
  EXPECT_TRUE(g.GraduationZeroY);
  g.monde[0].SetMinMaxDefaut(5, 1000);
  // World 0 was already computed, so it is marked undefined for the new defaults to be taken up.
  g.monde[0].defini = false;
  g.ChercheMonde();
  EXPECT_TRUE(g.GraduationZeroX);
  EXPECT_EQ(g.monde[0].mini, 0);
  EXPECT_EQ(g.monde[0].maxi, 1000);
  // a second vertical world switches the horizontal axis through zero off, unless zeros are shared
  Courbe(g, x, y, 2);
  g.ChercheMonde();
  EXPECT_FALSE(g.GraduationZeroY);
  g.OptionGraphe.ajoute(OgMemeZero);
  g.ChercheMonde();
  EXPECT_TRUE(g.GraduationZeroY);
  // both zeros on one row
  int x0, y1, y2;
  g.WindowRT(0, 0, 1, x0, y1);
  g.WindowRT(0, 0, 2, x0, y2);
  EXPECT_EQ(y1, y2);
}

TEST_F(Autoscale, Orthonorme) {
  {
    TgrapheVex g;  // "s" against "m"
    Cadre(g);
    g.OptionGraphe.ajoute(OgOrthonorme);
    Courbe(g, x, y);
    g.ChercheMonde();
    // Seconds and metres cannot share one scale, so the graph asks for a check instead of forcing
    // the frame.
    EXPECT_TRUE(g.verifierOrtho);
  }
  // u has the same unit as z, which makes the orthonormal frame possible.
  const TcodeGrandeur u = AjouteVariable("u", "m");
  for (int i = 0; i <= 100; ++i) Colonne(page, u)[i] = i / 20.0;
  for (int dpi : {96, 300}) {
    // A wide and a tall output make each axis in turn the one that has to be extended.
    for (auto [w, h] : {std::pair{800, 450}, std::pair{300, 700}}) {
      ImageTest img(w, h, dpi);
      TgrapheVex g;
      Cadre(g, w, h);
      g.OptionGraphe.ajoute(OgOrthonorme);
      Courbe(g, u, z);
      // The resolution must be read from the canvas before ChercheMonde, which needs it to give
      // both axes the same physical scale.
      g.setEchelle(*img.canvas);
      EXPECT_EQ(g.PixelsPerInchX, dpi);
      g.ChercheMonde();
      EXPECT_FALSE(g.verifierOrtho);
      EXPECT_NEAR(std::fabs(g.monde[0].a / g.monde[1].a), 1, 2e-3);
      // ten units measured in pixels both ways
      int x0, y0, x1, y1;
      g.WindowRT(0, 0, 1, x0, y0);
      g.WindowRT(5, -15, 1, x1, y1);
      g.WindowRT(0, -20, 1, x0, y0);
      // The columns go from u = 0 to 5 and the rows from z = -20 to -15. Rows grow downwards,
      // hence the reversed subtraction; one pixel is allowed for rounding.
      EXPECT_NEAR(x1 - x0, y0 - y1, 1) << dpi << " " << w;
      // the whole data still shows
      EXPECT_LE(g.monde[0].miniOrtho, 0 + 1e-9);
      EXPECT_GE(g.monde[0].maxiOrtho, 5 - 1e-9);
      EXPECT_LE(g.monde[1].miniOrtho, -20 + 1e-9);
      EXPECT_GE(g.monde[1].maxiOrtho, 0 - 1e-9);
    }
  }
}

TEST_F(Autoscale, AnalyseurLogiqueEtBits) {
  TgrapheVex g;
  Cadre(g);
  g.OptionGraphe.ajoute(OgAnalyseurLogique);
  g.OptionGraphe.ajoute(OgMemeEchelle);
  Courbe(g, x, y, 2);
  Courbe(g, x, z, 4);
  Courbe(g, x, y, 7);
  g.ChercheMonde();
  // The first world with a curve is 2, since world 1 has none here.
  EXPECT_EQ(g.mondeDebut, 2);
  const int gap = 16 + 4, h = (g.LimiteCourbe.Bottom - g.LimiteCourbe.Top) / 3 - gap;
  int k = 0;
  for (int m : {2, 4, 7}) {
    // Each band is preceded by a gap of 20: the first starts at Top + 20, the second at Top + h +
    // 40, the third at Top + 2h + 60.
    EXPECT_EQ(g.monde[m].courbeTop, g.LimiteCourbe.Top + k * h + gap * (k + 1)) << m;
    EXPECT_EQ(g.monde[m].courbeBottom, g.monde[m].courbeTop + h) << m;
    EXPECT_EQ(g.monde[m].mini, g.monde[4].mini);  // one common range
    EXPECT_EQ(g.monde[m].maxi, g.monde[2].maxi);
    ++k;
  }
  // 255 fits in 8 bits and 3 in 2, one lane for each bit; 1600 would take 11 bits and gets no
  // lanes at all.
  for (auto [maxi, lanes] : {std::pair{255.0, 8}, std::pair{1600.0, 0}, std::pair{3.0, 2}}) {
    TgrapheVex b;
    Cadre(b);
    TCourbe* c = Courbe(b, x, y);
    c->Possede({0, 1, 2}, {0, maxi / 2, maxi});
    b.monde[1].Graduation = gBits;
    b.monde[1].zeroInclus = false;
    // With the bounds imposed, the range is exactly 0..maxi and no margin can add a bit.
    b.useDefault = true;
    b.monde[1].mini = 0;
    b.monde[1].maxi = maxi;
    b.ChercheMonde();
    EXPECT_EQ(b.monde[1].nombreBits, lanes) << maxi;
    // The lane step is negative because the top of a band has a smaller row than its bottom.
    if (lanes) { EXPECT_EQ(b.monde[1].ecartBit, (b.monde[1].courbeTop - b.monde[1].courbeBottom) / lanes); }
  }
}

TEST_F(Autoscale, Zooms) {
  TgrapheVex g;
  Cadre(g);
  Courbe(g, x, z);
  g.ChercheMonde();
  const double mini0 = g.monde[0].mini, maxi0 = g.monde[0].maxi, mini1 = g.monde[1].mini, maxi1 = g.monde[1].maxi;
  // Zooming in only intersects ranges, so a rectangle that covers the plot must leave the bounds
  // exactly as they were.
  g.AffecteZoomAvant({-50, -50, 900, 500}, true);  // larger than the plot
  EXPECT_EQ(g.monde[0].mini, mini0);
  EXPECT_EQ(g.monde[0].maxi, maxi0);
  EXPECT_EQ(g.monde[1].mini, mini1);
  EXPECT_EQ(g.monde[1].maxi, maxi1);
  // zoom in to a rectangle then out twice about one centre
  int l, t, r, b;
  // The upper corner carries the larger ordinate, -4, because rows grow downwards. Rounding to
  // whole pixels explains the tolerances below.
  g.WindowRT(2, -4, 1, l, t);
  g.WindowRT(6, -12, 1, r, b);
  g.AffecteZoomAvant({l, t, r, b}, true);
  EXPECT_NEAR(g.monde[0].mini, 2, 0.02);
  EXPECT_NEAR(g.monde[0].maxi, 6, 0.02);
  EXPECT_NEAR(g.monde[1].mini, -12, 0.1);
  EXPECT_NEAR(g.monde[1].maxi, -4, 0.1);
  g.ChercheMonde();
  const double c0 = (g.monde[0].mini + g.monde[0].maxi) / 2, s0 = g.monde[0].maxi - g.monde[0].mini;
  for (int fois = 1; fois <= 2; ++fois) {
    g.AffecteZoomArriere();
    EXPECT_NEAR(g.monde[0].maxi - g.monde[0].mini, s0 * (1 << fois), 1e-9);
    EXPECT_NEAR((g.monde[0].mini + g.monde[0].maxi) / 2, c0, 1e-9);
    // With both flags set, ChercheMonde keeps the zoomed range instead of going back to that of
    // the data, so the second pass starts from the doubled span.
    g.useDefault = g.useDefaultX = true;
    g.ChercheMonde();
  }
  // gestures
  g.ChercheMonde();
  // The room taken by margins and labels is added to 600, so that the plot itself is 600 wide and
  // the zoom factors come out round.
  Cadre(g, 600 + g.LimiteFenetre.Width() - g.LimiteCourbe.Width(), 450);
  g.ChercheMonde();
  ASSERT_EQ(g.LimiteCourbe.Width(), 600);
  const double a = g.monde[0].a;
  // 11 is just under the smallest distance of 12 and 10000 is far over a quarter of W + H; both
  // are refused and a stays untouched.
  EXPECT_FALSE(g.affecteZoom({300, 200}, 11, false));
  EXPECT_FALSE(g.affecteZoom({300, 200}, 10000, false));
  EXPECT_EQ(g.monde[0].a, a);
  // the wheel's anchor, half the distance before the pointer, keeps its world point
  double xAvant, yAvant, xApres, yApres;
  g.MondeXY(300 - 6, 200 - 6, 1, xAvant, yAvant);
  EXPECT_TRUE(g.affecteZoom({300, 200}, 12, true));
  // The factor is 1 - 12 / 600 = 0.98.
  EXPECT_NEAR(g.monde[0].a, a * 0.98, 1e-12);
  EXPECT_TRUE(g.useDefault);
  g.MondeXY(300 - 6, 200 - 6, 1, xApres, yApres);
  EXPECT_NEAR(xApres, xAvant, 1e-9 * std::fabs(xAvant) + 1e-12);
  EXPECT_NEAR(yApres, yAvant, 1e-9 * std::fabs(yAvant) + 1e-12);
  EXPECT_LT(g.monde[0].mini, g.monde[0].maxi);
}

TEST_F(Autoscale, GlisserUneExtremiteDAxe) {
  TgrapheVex g;
  Cadre(g);
  Courbe(g, x, z);
  g.ChercheMonde();
  const int L = g.LimiteCourbe.Left, B = g.LimiteCourbe.Bottom;
  const double mini = g.monde[0].mini, span = g.monde[0].maxi - g.monde[0].mini;
  // The value 200 pixels from the left end before the drag; it must end up 100 pixels from it.
  const double v200 = mini + 200 / g.monde[0].a;
  g.changeEchelleX(L + 10, L + 200, true);  // within 16 px of the other end: refused
  EXPECT_FALSE(g.useDefaultX);
  g.changeEchelleX(L + 100, L + 200, true);
  EXPECT_TRUE(g.useDefaultX);
  EXPECT_DOUBLE_EQ(g.monde[0].mini, mini);
  EXPECT_NEAR(g.monde[0].maxi - g.monde[0].mini, 2 * span, 1e-9);
  // The position is worked out from mini and a, since changeEchelleX does not update b.
  EXPECT_NEAR(mini + 100 / g.monde[0].a, v200, 1e-9);  // the dragged value is under the new pixel
  EXPECT_EQ(g.monde[0].maxDefaut, g.monde[0].maxi);
  const int T = g.LimiteCourbe.Top;
  const double maxi1 = g.monde[1].maxi;
  // a is negative on this axis, so going down from the top bound lowers the value.
  const double vAvant = maxi1 + (B - 100 - T) / g.monde[1].a;
  g.changeEchelleY(B - 50, B - 100, false);  // bottom end dragged, top value stays
  EXPECT_TRUE(g.useDefault);
  EXPECT_DOUBLE_EQ(g.monde[1].maxi, maxi1);
  EXPECT_NEAR(maxi1 + (B - 50 - T) / g.monde[1].a, vAvant, 1e-9);
  // The top end would come within 5 pixels of the bottom, less than the 16 required.
  g.changeEchelleY(B - 5, B - 100, true);  // refused
  EXPECT_DOUBLE_EQ(g.monde[1].maxi, maxi1);
}

TEST_F(Autoscale, BornesDeModelisation) {
  TgrapheVex g;
  Cadre(g);
  TCourbe* c = Courbe(g, x, z);
  // Only a curve marked as experimental offers fitting bounds to the mouse.
  c->CourbeExp = true;
  c->DebutC = 10;
  c->finC = 90;
  g.ChercheMonde();
  int xs, ys;
  g.WindowRT(Colonne(page, x)[10], Colonne(page, z)[10], 1, xs, ys);
  Tborne borne;
  EXPECT_FALSE(g.GetBorne(xs, ys, borne));  // no model
  ctx().NbreModele = 1;
  // 2 + 1 = 3 pixels away is under the limit of 6, so the point itself is taken.
  ASSERT_TRUE(g.GetBorne(xs + 2, ys + 1, borne));
  EXPECT_EQ(borne.style, bsDebut);
  // 101 pixels away is too far for the point, but one column is under 4, so the vertical line is
  // taken instead.
  ASSERT_TRUE(g.GetBorne(xs + 1, ys + 100, borne));
  EXPECT_EQ(borne.style, bsDebutVert);
  reglages().modulesPermis &= ~(1u << 5);
  EXPECT_FALSE(g.GetBorne(xs, ys, borne));
  // The settings are global: the module bit cleared above has to be restored for what follows.
  resetReglages();
  // a vertical start bound moved to the first column reaches index 0
  ctx().page(page).setPointActif(3, false);
  borne.style = bsDebutVert;
  int x0, y0;
  g.WindowRT(0, 0, 1, x0, y0);
  g.SetBorne(x0 - 2, 200, borne);
  EXPECT_EQ(c->DebutC, 0);
  EXPECT_EQ(borne.Xb, x0);
  EXPECT_TRUE(ctx().page(page).getPointActif(3));
  // The bound found by GetBorne is used again with another style, as it still names the right
  // curve.
  borne.style = bsFin;
  int xe, ye;
  g.WindowRT(Colonne(page, x)[50], Colonne(page, z)[50], 1, xe, ye);
  g.SetBorne(xe + 3, ye - 2, borne);
  EXPECT_EQ(c->finC, 50);
  // The bound takes the pixel of row 50, not that of the mouse.
  EXPECT_EQ(borne.Xb, xe);
  EXPECT_EQ(borne.Yb, ye);
}

TEST_F(Autoscale, PointsProches) {
  TgrapheVex g;
  Cadre(g);
  TCourbe* c = Courbe(g, x, z);
  g.ChercheMonde();
  TCourbe loin(nullptr, nullptr, 0, 1, nullptr, nullptr);
  // Over 0..10 the tolerance is 10 / 4 = 2.5. From 5 the value 7.6 is 2.6 away and refused, from
  // 5.2 it is 2.4 away and accepted; the NaN is never chosen.
  loin.Possede({7.6, NAN}, {0, 0});
  g.useDefaultX = true;
  g.monde[0].mini = 0;
  g.monde[0].maxi = 10;
  EXPECT_EQ(g.PointProcheReal(loin, 0, 5, 0), -1);  // 2.6 is not below 2.5
  EXPECT_EQ(g.PointProcheReal(loin, 0, 5.2, 0), 0);
  EXPECT_EQ(g.PointProcheReal(loin, 2, 5.2, 0), -1);
  // 3.14 lies closest to 3.1, which is row 31.
  EXPECT_EQ(g.PointProcheReal(*c, 0, 3.14, 0), 31);
  g.ChercheMonde();
  int px, py;
  g.WindowRT(Colonne(page, x)[40], Colonne(page, z)[40], 1, px, py);
  int qx = px + 1, qy = py + 30;
  EXPECT_EQ(g.PointProche(qx, qy, 0, true, true), 40);
  // The coordinates passed in are moved onto the point found.
  EXPECT_EQ(qx, px);
  EXPECT_EQ(qy, py);
  qx = px;
  qy = py + 200;
  EXPECT_EQ(g.PointProche(qx, qy, 0, true, false), -1);  // 80 > 64
  // An index that names no curve finds nothing.
  EXPECT_EQ(g.PointProche(qx, qy, -1, true, false), -1);
}

TEST_F(Autoscale, AjusteMondePendantUneAnimation) {
  TgrapheVex g;
  Cadre(g);
  Courbe(g, x, y);
  g.ChercheMonde();
  // With unchanged data the world still fits, so nothing is adjusted.
  EXPECT_FALSE(g.AjusteMonde());
  Colonne(page, y)[7] = 20;
  EXPECT_TRUE(g.AjusteMonde());
  // The new range 0..20 is widened by 1/64 of itself at the top, giving 20.3125.
  EXPECT_NEAR(g.monde[1].maxi, 20 + 20.0 / 64, 1e-12);
  EXPECT_EQ(g.monde[1].mini, 0);  // a bound at zero is not widened
}

TEST_F(Autoscale, TitresCliquables) {
  TgrapheVex g;
  // Only the first NbreOrdonnee settings are searched, so 2 is needed for the second title to be
  // reached.
  g.NbreOrdonnee = 2;
  g.coordonnee[2].avecRegionTitre = true;
  g.coordonnee[2].regionTitre = {100, 0, 160, 16};
  EXPECT_EQ(g.isAxe(120, 5), 2);
  // The right edge of a title is not part of it: column 160 is already outside.
  EXPECT_EQ(g.isAxe(160, 5), -1);
}

}  // namespace

namespace {

TEST_F(Autoscale, AxeInverseEtPolaire) {
  TgrapheVex g;
  Cadre(g);
  Courbe(g, x, z);
  g.monde[0].axeInverse = true;
  g.monde[1].axeInverse = true;
  g.ChercheMonde();
  int c, r;
  // Both axes are inverted, so the largest values land where the smallest usually stand.
  g.WindowXY(g.monde[0].maxi, g.monde[1].maxi, 1, c, r);
  EXPECT_EQ(c, g.LimiteCourbe.Left);  // the maximum at the left
  EXPECT_EQ(r, g.LimiteCourbe.Bottom);  // and at the bottom
  // polar: a negative centre value asks for the smallest radius rounded down to ten
  reglages().AngleEnDegre = true;
  TgrapheVex p;
  Cadre(p);
  p.OptionGraphe.ajoute(OgPolaire);
  p.zeroPolaire = -1;
  Courbe(p, x, z)->Possede({0, 90, 180, 270}, {-13, -5, 2, 4});
  p.ChercheMonde();
  // The smallest radius is -13, rounded down to -20; the distances listed below are measured from
  // that centre.
  EXPECT_EQ(p.zeroPolaire, -20);
  // radius 7 at 0°, 15 at 90°, 22 at 180°, 24 at 270°
  EXPECT_LE(p.monde[0].mini, -22);
  EXPECT_GE(p.monde[0].maxi, 7);
  EXPECT_LE(p.monde[1].mini, -24);
  EXPECT_GE(p.monde[1].maxi, 15);
  resetReglages();
}

}  // namespace

namespace {

TEST(EchellesVecteurs, VitessesDeLaPage) {
  DocumentVide();
  AjouteVariable("t", "s");
  const TcodeGrandeur px = AjouteVariable("px", "m"), py = AjouteVariable("py", "m");
  const TcodeGrandeur vx = AjouteVariable("vx", "m/s"), vy = AjouteVariable("vy", "m/s");
  // The kind of quantity and the name of its position variable link vx to px and vy to py; the
  // curve itself is given the positions only.
  grandeur(vx)->GenreMecanique = grandeur(vy)->GenreMecanique = gm_vitesse;
  grandeur(vx)->nomVarPosition = "px";
  grandeur(vy)->nomVarPosition = "py";
  for (int n : {50, 2}) {
    const int p = AjoutePageDonnees(n);
    for (int i = 0; i < n; ++i) {
      Colonne(p, px)[i] = std::cos(i / 8.0);
      Colonne(p, py)[i] = std::sin(i / 8.0);
      // The positions follow a circle of radius 1, and the velocity vector has length 3 in each
      // row.
      Colonne(p, vx)[i] = -3 * std::sin(i / 8.0);
      Colonne(p, vy)[i] = 3 * std::cos(i / 8.0);
    }
    Tpage& pg = ctx().page(p);
    TgrapheVex g;
    g.LimiteFenetre = {0, 0, 800, 450};
    TCourbe* c = g.AjouteCourbe(pg.ValeurVar[px].get(), pg.ValeurVar[py].get(), 1, n, grandeur(px), grandeur(py), p);
    c->trace = {trPoint, trVitesse};
    g.ChercheMonde();
    const TmondeVecteur& v = g.mondeVecteur[1];
    if (n == 2) {
      // two points define no scale: the curve loses its vectors
      EXPECT_FALSE(v.defini);
      EXPECT_FALSE(c->trace.contient(trVitesse));
      continue;
    }
    ASSERT_TRUE(v.defini);
    EXPECT_TRUE(c->trace.contient(trVitesse));
    // The derivative is the page's own column, not a copy.
    EXPECT_EQ(c->valXder, pg.ValeurVar[vx].get());
    EXPECT_EQ(c->varDer[1], grandeur(vx));
    EXPECT_NEAR(v.maxi, 3, 1e-2);
    EXPECT_EQ(v.echelle, 2);
    // the longest arrow is 6 % of the plot's width plus height, in the physical direction
    const double longueur = v.Dimension * 0.06 / v.maxi;
    EXPECT_TRUE(std::fabs(std::fabs(v.ax) - longueur) < 1e-9 || std::fabs(std::fabs(v.ay) - longueur) < 1e-9);
    // The arrows use the same ratio of vertical to horizontal scale as the plot, so a velocity is
    // drawn along the tangent to the path.
    EXPECT_NEAR(v.ay / v.ax, g.monde[1].a / g.monde[0].a, 1e-9);
  }
}

}  // namespace
