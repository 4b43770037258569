// Axes drawn on pictures: probes at the positions the world maps give, and a PNG of each kind.
#include <gtest/gtest.h>

#include <cmath>

#include "Enregistreur.h"
#include "OutilsDocument.h"
#include "OutilsGraphe.h"
#include "base/Reglages.h"
#include "model/ReglagesGraphe.h"

namespace {

// Draws small graphs into pictures and checks their axes in two ways: ink at pixels worked out
// from the worlds' scales, and the texts, lines and ellipses a recording canvas noted meanwhile.
// The fixture fills one page with 201 points of three quantities. A test adds curves to a graph of
// its own, sets graduations or options, calls Dessine, and then reads worlds, plot limits and
// title regions, whose values go with that drawing.
class Axes : public ::testing::Test {
protected:
  void SetUp() override {
    DocumentVide();
    x = AjouteVariable("t", "s");
    y = AjouteVariable("y", "V");
    z = AjouteVariable("z", "A");
    page = AjoutePageDonnees(201);
    for (int i = 0; i <= 200; ++i) {
      // x goes from 0 to 10 by 0.05, and y = 3 sin(x) passes through zero, which a log axis cannot
      // show. z goes from 200 to 400 and stays clear of zero, as the inverse graduation needs.
      Colonne(page, x)[i] = i / 20.0;
      Colonne(page, y)[i] = 3 * std::sin(i / 20.0);
      Colonne(page, z)[i] = 200 + i;
    }
  }
  TCourbe* Courbe(TgrapheVex& g, TcodeGrandeur cx, TcodeGrandeur cy, int m = 1) {
    Tpage& p = ctx().page(page);
    TCourbe* c = g.AjouteCourbe(p.ValeurVar[cx].get(), p.ValeurVar[cy].get(), m, p.nmes(), grandeur(cx),
                                grandeur(cy), page);
    // Lines only: point markers would add ink that the probes could take for an axis.
    c->trace = {trLigne};
    return c;
  }
  // Draws g on a w x h picture through a recording canvas.
  void Dessine(TgrapheVex& g, ImageTest& img, TcanvasEnregistreur& enr) {
    // The canvas is lent for this one drawing. Some graphs outlive it (h is declared before enr2
    // in the log test), so the pointer goes back to null below.
    g.canvas = &enr;
    g.LimiteFenetre = {0, 0, img.image.width(), img.image.height()};
    g.Draw();
    g.canvas = nullptr;
  }
  TcodeGrandeur x = 0, y = 0, z = 0;
  int page = 0;
};

TEST_F(Axes, LineaireLignesGraduationsEtTitres) {
  ImageTest img(800, 450);
  TcanvasEnregistreur enr(*img.canvas);
  TgrapheVex g;
  Courbe(g, x, y);
  g.coordonnee[1].nomY = "y";
  Dessine(g, img, enr);
  img.Sauve("axes_lineaire.png");
  ASSERT_TRUE(g.grapheOK);
  const int X0 = g.LimiteCourbe.Left, Y0 = g.LimiteCourbe.Bottom;
  // the horizontal axis runs across the output, the vertical one along the band
  for (int c = 5; c < 790; c += 37) EXPECT_TRUE(img.Encre(c, Y0)) << c;
  for (int r = g.LimiteCourbe.Top + 10; r < Y0; r += 23) EXPECT_TRUE(img.Encre(X0, r)) << r;
  // ticks below the axis at the labelled graduations of world 0
  const Tmonde& m0 = g.monde[0];
  int labels = 0;
  // deltaAxe is the step between ticks and Nticks the number of steps between labels: with steps
  // of 0.5 and Nticks 4, v would advance by 2.
  for (double v = m0.pointDebut; v <= m0.maxi; v += m0.deltaAxe * m0.Nticks) {
    int c, r;
    g.WindowRT(v, 0, 1, c, r);
    // Column X0 belongs to the vertical axis, whose own ink would satisfy the probe.
    if (c <= X0 || c > g.LimiteCourbe.Right) continue;
    // Two rows under Y0, to be clear of the axis line; one column either side allows for rounding.
    EXPECT_TRUE(img.Encre(c, Y0 + 2) || img.Encre(c - 1, Y0 + 2) || img.Encre(c + 1, Y0 + 2)) << v;
    EXPECT_TRUE(enr.ATexte(m0.FormatMonde(v))) << v;
    ++labels;
  }
  // Without this count the loop could skip each graduation and still pass.
  EXPECT_GE(labels, 4);
  // the title regions are those the mouse finds
  ASSERT_TRUE(g.coordonnee[1].avecRegionTitre);
  const Trect r = g.coordonnee[1].regionTitre;
  EXPECT_EQ(g.isAxe((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2), 1);
  EXPECT_TRUE(enr.ATexte("y/V"));
  EXPECT_TRUE(enr.ATexte("t/s"));
}

TEST_F(Axes, EpaisseurSelonLaLargeur) {
  // A picture 799 pixels wide must have an axis one row thick, one of 1600 an axis of two rows.
  for (auto [w, epaisseur] : {std::pair{799, 1}, std::pair{1600, 2}}) {
    ImageTest img(w, 450);
    TcanvasEnregistreur enr(*img.canvas);
    TgrapheVex g;
    Courbe(g, x, y);
    Dessine(g, img, enr);
    img.Termine();
    const int Y0 = g.LimiteCourbe.Bottom;
    // left of the plot nothing but the axis line crosses this column near Y0
    int n = 0;
    // Encre adds 1 for each inked row among the nine around Y0, so n is the thickness of the line.
    for (int r = Y0 - 4; r <= Y0 + 4; ++r) n += img.Encre(2, r);
    EXPECT_EQ(n, epaisseur) << w;
  }
}

TEST_F(Axes, GrilleDuSeulMonde1) {
  // A colour the curves are not given here, so an exact match below marks a grid line.
  reglagesGraphe().couleurAxe = RGB(200, 0, 200);
  ImageTest img(800, 450);
  TcanvasEnregistreur enr(*img.canvas);
  TgrapheVex g;
  g.OptionGraphe.ajoute(OgQuadrillage);
  Courbe(g, x, y, 1);
  Courbe(g, x, z, 2);
  Dessine(g, img, enr);
  img.Sauve("axes_grille_deux_mondes.png");
  const Tmonde& w1 = g.monde[1];
  // Just inside the plot, past the vertical axis, where a column meets the horizontal grid lines.
  const int c = g.LimiteCourbe.Left + 3;
  int lignes = 0;
  for (int r = w1.courbeTop; r <= w1.courbeBottom; ++r) {
    const QRgb p = img.image.pixel(c, r);
    if (qRed(p) == 200 && qGreen(p) == 0 && qBlue(p) == 200) {
      ++lignes;
      // a major row of world 1
      const double v = (r - w1.b) / w1.a;
      // k is the row's value counted in labelled steps, so a grid line of world 1 gives nearly a
      // whole number. A row is a rounded position, hence a tolerance of two pixels: with 40 pixels
      // to a step, k may be off by 2 / 40 = 0.05. Lines placed for world 2 would fall between.
      const double k = v / (w1.deltaAxe * w1.Nticks);
      EXPECT_NEAR(std::fabs(v) < 1e-9 ? 0 : k - std::round(k), 0, 2 / std::fabs(w1.a * w1.deltaAxe * w1.Nticks))
          << r;
    }
  }
  EXPECT_GE(lignes, 2);
}

TEST_F(Axes, LogarithmiqueSurDixDecades) {
  TVecteur vx(101), vy(101);
  for (int i = 0; i <= 100; ++i) {
    // The exponent goes from -3 to 7, ten points to a decade.
    vx[i] = std::pow(10.0, -3 + i / 10.0);
    vy[i] = 1000 + i;
  }
  ImageTest img(800, 450);
  TcanvasEnregistreur enr(*img.canvas);
  TgrapheVex g;
  Courbe(g, x, y)->Possede(vx, vy);
  g.monde[0].Graduation = gLog;
  Dessine(g, img, enr);
  img.Sauve("axes_log.png");
  ASSERT_EQ(g.monde[0].Graduation, gLog);
  for (const char* l : {"0,01", "1", "100", "1\u00B710\u00B3"}) EXPECT_TRUE(enr.ATexte(l)) << l;
  // Over so many decades the powers of ten alone are labelled, not the 2 and 5 between them.
  for (const char* l : {"2", "5", "20", "500", "0,05"}) EXPECT_FALSE(enr.ATexte(l)) << l;
  // log of a range through zero falls back to linear
  TgrapheVex h;
  Courbe(h, x, y);
  // y goes from about -3 to 3. Graduation is both a request and a result: the drawing writes gLin
  // back into the world and raises logImpossible.
  h.monde[1].Graduation = gLog;
  ImageTest img2(400, 300);
  TcanvasEnregistreur enr2(*img2.canvas);
  Dessine(h, img2, enr2);
  EXPECT_TRUE(etatDessin().logImpossible);
  EXPECT_EQ(h.monde[1].Graduation, gLin);
}

TEST_F(Axes, InverseBitsEtTexte) {
  {
    ImageTest img(800, 450);
    TcanvasEnregistreur enr(*img.canvas);
    TgrapheVex g;
    Courbe(g, x, z);
    g.monde[1].Graduation = gInv;
    Dessine(g, img, enr);
    img.Sauve("axes_inverse.png");
    EXPECT_TRUE(g.grapheOK);
    EXPECT_FALSE(g.verifierInv);
    EXPECT_TRUE(enr.ATexte("1/z/A") || enr.ATexte("1/z(A)"));
  }
  {
    TVecteur bits(201);
    for (int i = 0; i <= 200; ++i) bits[i] = i % 256;
    ImageTest img(800, 450);
    TcanvasEnregistreur enr(*img.canvas);
    TgrapheVex g;
    Courbe(g, x, y)->Possede(Colonne(page, x), bits);
    g.monde[1].Graduation = gBits;
    // The data stop at 200; the imposed bounds 0 to 255 cover exactly the eight bits 0 to 7.
    g.useDefault = true;
    g.monde[1].SetMinMaxDefaut(0, 255);
    Dessine(g, img, enr);
    img.Sauve("axes_bits.png");
    for (int k = 0; k < 8; ++k) EXPECT_TRUE(enr.ATexte("bit " + std::to_string(k))) << k;
    EXPECT_FALSE(enr.ATexte("bit 8"));
  }
  {
    // a world whose quantity is a text gets no axis and no title
    const TcodeGrandeur t = AjouteEssai("nom", Variable, g_texte);
    ImageTest img(800, 450);
    TcanvasEnregistreur enr(*img.canvas);
    TgrapheVex g;
    Courbe(g, x, y, 1);
    Courbe(g, x, t, 2);
    // A title is supplied, so its absence below comes from the text quantity and not from an empty
    // name.
    g.coordonnee[2].nomY = "nom";
    Dessine(g, img, enr);
    EXPECT_FALSE(g.coordonnee[2].avecRegionTitre);
    EXPECT_TRUE(g.monde[2].TitreAxe.empty());
  }
}

TEST_F(Axes, PolaireAvecEtSansPlace) {
  // Angles in radians: x up to 10 makes about 1.6 turns.
  reglages().AngleEnDegre = false;
  for (bool place : {true, false}) {
    ImageTest img(place ? 600 : 150, 450);
    TcanvasEnregistreur enr(*img.canvas);
    TgrapheVex g;
    g.OptionGraphe.ajoute(OgPolaire);
    // The grid is asked for in both rounds, so the missing circles of the narrow picture are due
    // to the lack of place.
    g.OptionGraphe.ajoute(OgQuadrillage);
    TCourbe* c = Courbe(g, x, y);
    TVecteur r(201);
    for (int i = 0; i <= 200; ++i) r[i] = 1 + 0.5 * std::cos(i / 20.0);
    c->Possede(Colonne(page, x), r);
    g.sansAxeX = !place;
    Dessine(g, img, enr);
    img.Sauve(place ? "axes_polaire.png" : "axes_polaire_etroit.png");
    ASSERT_TRUE(g.grapheOK);
    if (!place) {
      // two lines through the centre across the output, and nothing else of the axes
      ASSERT_EQ(enr.lignes.size(), 2u);
      EXPECT_EQ(enr.ellipses, 0);
      EXPECT_TRUE(enr.textes.empty());
    } else {
      EXPECT_GT(enr.ellipses, 2);
      EXPECT_FALSE(enr.textes.empty());
    }
  }
  resetReglages();
}

TEST_F(Axes, AnalyseurLogiqueEtZeroGradue) {
  {
    ImageTest img(800, 450);
    TcanvasEnregistreur enr(*img.canvas);
    TgrapheVex g;
    g.OptionGraphe.ajoute(OgAnalyseurLogique);
    Courbe(g, x, y, 1);
    Courbe(g, x, z, 2);
    Courbe(g, x, y, 3);
    Dessine(g, img, enr);
    img.Sauve("axes_analyseur.png");
    EXPECT_TRUE(g.grapheOK);
    // Rows grow downwards: the bands are stacked from world 1 at the top to world 3, without
    // overlapping.
    EXPECT_LT(g.monde[1].courbeBottom, g.monde[2].courbeTop);
    EXPECT_LT(g.monde[2].courbeBottom, g.monde[3].courbeTop);
  }
  ImageTest img(800, 450);
  TcanvasEnregistreur enr(*img.canvas);
  TgrapheVex g;
  g.OptionGraphe.ajoute(OgZeroGradue);
  TVecteur vx(201);
  // x from -5 to 5, and y passing through zero too, put both zero lines inside the plot.
  for (int i = 0; i <= 200; ++i) vx[i] = -5 + i / 20.0;
  Courbe(g, x, y)->Possede(vx, Colonne(page, y));
  Dessine(g, img, enr);
  img.Sauve("axes_zero_gradue.png");
  ASSERT_TRUE(g.GraduationZeroX && g.GraduationZeroY);
  int c0, r0;
  g.WindowRT(0, 0, 1, c0, r0);
  for (int c = 5; c < 790; c += 41) EXPECT_TRUE(img.Encre(c, r0)) << c;
  for (int r = g.LimiteCourbe.Top + 20; r < g.LimiteCourbe.Bottom; r += 29)
    EXPECT_TRUE(img.Encre(c0, r) || img.Encre(c0 - 1, r)) << r;
}

}  // namespace
