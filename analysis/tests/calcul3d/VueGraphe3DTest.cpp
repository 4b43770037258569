// What the 3-D graph draws from a document: the quantities checked and replaced, the bounds, the drag, and the
// pixels of the axes and curves against a numpy pinhole projection (ref/gen_3d.py).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "CanvasNul.h"
#include "Document3D.h"
#include "calcul3d/VueGraphe3D.h"
#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/Page.h"
#include "tests/Enregistreur.h"

using namespace calcul3d;

namespace {
#include "ref/ref_3d.inc"

const double manque = std::numeric_limits<double>::quiet_NaN();

class VueGraphe3D : public ::testing::Test {
protected:
  void SetUp() override { ResetContexte(); }
  // pages of the given columns, each a list of columns in the order of the variables
  static void Pages(const std::vector<std::string>& noms, const std::vector<std::vector<std::vector<double>>>& pages) {
    PagesDocument3D(noms, pages);
  }
  static void ParametreModele(const std::string& nom, const std::vector<double>& valeurs) {
    ParametreModeleDocument3D(nom, valeurs);
  }
  static std::vector<std::vector<Tpixel>> Dessin(const TvueGraphe3D& vue) {
    CanvasNul nul;
    TcanvasEnregistreur canvas(nul);
    {
      TPantoGraph pg(canvas, Trect{0, 0, 401, 301});
      vue.Dessine(pg, 1);
    }
    return canvas.polylignes;
  }
};
}  // namespace

TEST_F(VueGraphe3D, BoundsFromTheFirstPointWidenedToZero) {
  struct Cas {
    const char* nom;
    std::vector<double> x;
    double mini, maxi;
  };
  const Cas cas[] = {
      {"positive", {3, 2, 5, 4}, 0, 5},
      {"negative", {-2, -4, -1}, -4, 0},
      {"both signs", {-1.5, 2}, -1.5, 2},
      {"all zero", {0, 0, 0}, -1, 1},
      {"missing values skipped", {manque, 3, std::numeric_limits<double>::infinity(), 2}, 0, 3},
      {"none", {manque, manque}, -1, 1},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    ResetContexte();
    const std::vector<double> un(c.x.size(), 1.0);
    Pages({"x", "y", "z"}, {{c.x, un, un}});
    TvueGraphe3D vue;
    vue.Coordonnee.nomX = "x", vue.Coordonnee.nomY = "y", vue.Coordonnee.nomZ = "z";
    ASSERT_TRUE(vue.VerifieCoordonnees());
    EXPECT_FALSE(vue.ordonneeParam);
    EXPECT_EQ(vue.bornes.xmin, c.mini);
    EXPECT_EQ(vue.bornes.xmax, c.maxi);
    EXPECT_EQ(vue.bornes.zmin, 0);
    EXPECT_EQ(vue.bornes.zmax, 1);
  }
}

TEST_F(VueGraphe3D, NamesThatVanishedReplacedByTheDefaults) {
  Pages({"t", "a", "b", "c"}, {{{1, 2}, {3, 4}, {5, 6}, {7, 8}}});
  TvueGraphe3D vue;
  vue.Coordonnee.nomX = "b", vue.Coordonnee.nomY = "c", vue.Coordonnee.nomZ = "a";
  ASSERT_TRUE(vue.VerifieCoordonnees());
  EXPECT_EQ(vue.Coordonnee.codeX, 2);
  EXPECT_EQ(vue.Coordonnee.codeY, 3);
  EXPECT_EQ(vue.Coordonnee.codeZ, 1);
  EXPECT_EQ(vue.bornes.xmax, 6);  // X now b: its range is b's, not that of the earlier quantity

  // X gone, Z a built-in code, Y an unknown name with a constant then a model parameter in the document
  vue.Coordonnee.nomX = "zz", vue.Coordonnee.nomZ = "i", vue.Coordonnee.nomY = "?";
  ParametreModele("k", {2.5});
  ASSERT_TRUE(vue.VerifieCoordonnees());
  EXPECT_EQ(vue.Coordonnee.nomX, "t");
  EXPECT_EQ(vue.Coordonnee.nomZ, "a");
  EXPECT_EQ(vue.Coordonnee.nomY, "k");
  EXPECT_TRUE(vue.ordonneeParam);
  EXPECT_EQ(vue.bornes.ymin, 0);
  EXPECT_EQ(vue.bornes.ymax, 2.5);
  const TcodeGrandeur cte = AjouteEssai("m", Constante);
  vue.Coordonnee.nomY = "?";
  ASSERT_TRUE(vue.VerifieCoordonnees());
  EXPECT_EQ(vue.Coordonnee.codeY, cte);

  // fewer than two variables: nothing to draw
  ResetContexte();
  Pages({"t"}, {{{1, 2}}});
  EXPECT_FALSE(vue.VerifieCoordonnees());
}

TEST_F(VueGraphe3D, DragTurnsTheViewWithinItsLimits) {
  TvueGraphe3D vue;
  vue.Clic(10, 20);
  vue.Tourne(10 + 400, 20, 400, 300);  // the whole width: +1.1 rad
  EXPECT_DOUBLE_EQ(vue.Azimuth, 1.2);
  EXPECT_DOUBLE_EQ(vue.Elevation, 0.1);
  vue.Tourne(10 + 800, 20 + 150, 400, 300);
  EXPECT_EQ(vue.Azimuth, 1.3);
  EXPECT_DOUBLE_EQ(vue.Elevation, 0.4);
  vue.Clic(0, 0);
  vue.Tourne(-2000, -2000, 400, 300);
  EXPECT_EQ(vue.Azimuth, -1.3);
  EXPECT_EQ(vue.Elevation, -0.3);
  vue.Tourne(0, 3000, 400, 300);
  EXPECT_EQ(vue.Elevation, 0.8);
}

TEST_F(VueGraphe3D, AxesAndCurveWhereNumpySeesThem) {
  Pages({"x", "y", "z"}, {{{1, 2, 3, 4}, {0.5, 1.0, -1.0, 2.0}, {2.0, -1.0, 3.0, 0.5}}});
  TvueGraphe3D vue;
  vue.Coordonnee.nomX = "x", vue.Coordonnee.nomY = "y", vue.Coordonnee.nomZ = "z";
  ASSERT_TRUE(vue.VerifieCoordonnees());
  EXPECT_EQ(Dessin(vue), vueVariable);
  vue.Azimuth = 0.7, vue.Elevation = -0.2;
  EXPECT_EQ(Dessin(vue), vueVariableTournee);

  // a missing value: the curve is cut there
  (*ctx().page(1).ValeurVar[2])[2] = manque;
  vue.Azimuth = 0.1, vue.Elevation = 0.1;
  const auto coupe = Dessin(vue);
  ASSERT_EQ(coupe.size(), 4u);
  EXPECT_EQ(coupe[3], (std::vector<Tpixel>{vueVariable[3][0], vueVariable[3][1]}));
}

TEST_F(VueGraphe3D, OneCurvePerPageAtItsParameter) {
  Pages({"x", "z"}, {{{0, 1, 2}, {1, 2, 1}}, {{0, 1, 2}, {2, 3, 2}}, {{0.5, 1.5, 2}, {1, 0.5, -2}}});
  ParametreModele("k", {1.5, 2.5, 4.0});
  TvueGraphe3D vue;
  vue.Coordonnee.nomX = "x", vue.Coordonnee.nomY = "k", vue.Coordonnee.nomZ = "z";
  ASSERT_TRUE(vue.VerifieCoordonnees());
  EXPECT_TRUE(vue.ordonneeParam);
  EXPECT_EQ(vue.bornes.ymax, 4);
  EXPECT_EQ(vue.bornes.zmin, -2);
  EXPECT_EQ(Dessin(vue), vueParametre);
}
