// The magnifier's square of display pixels, its see-through bands at the picture's edges and the mapping of its
// mouse positions back onto the picture.
#include <gtest/gtest.h>

#include "loupe/calcul/GeometrieLoupe.h"

namespace {

TEST(GeometrieLoupe, TaillesParFacteur) {
  struct Cas {
    int z, h, cote;
  };
  const Cas cas[] = {{1, 50, 101}, {2, 25, 102}, {3, 16, 99}, {4, 12, 100}, {5, 10, 105}, {0, 50, 101}, {9, 10, 105}};
  for (const Cas& c : cas) {
    const TgeometrieLoupe g = GeometrieLoupe(200, 200, c.z, 640, 480);
    EXPECT_EQ(g.h, c.h) << c.z;
    EXPECT_EQ(g.cote, c.cote) << c.z;
    EXPECT_EQ(g.demi, g.h * g.z) << c.z;
    EXPECT_EQ(g.droite - g.gauche, 2 * g.h + 1) << "within the picture nothing is cut";
    EXPECT_EQ(g.bandeGauche + g.bandeHaut + g.bandeDroite + g.bandeBas, 0);
  }
}

TEST(GeometrieLoupe, BandesAuxBords) {
  struct Cas {
    int x, y;
    int gauche, haut, droite, bas;  // area shown
    int bG, bH, bD, bB;             // bands in magnifier pixels
  };
  // z = 5: 21 x 21 display pixels, 105 x 105 magnifier pixels, on a 640 x 480 picture
  const Cas cas[] = {
      {3, 4, 0, 0, 14, 15, 35, 30, 0, 0},          // top-left corner: the picture's corner up left of the centre
      {636, 470, 626, 460, 640, 480, 0, 0, 35, 5}, // bottom-right corner
      {-20, 100, 0, 90, 0, 111, 105, 0, 0, 0},     // far outside: nothing shown
      {320, 0, 310, 0, 331, 11, 0, 50, 0, 0},
  };
  for (const Cas& c : cas) {
    const TgeometrieLoupe g = GeometrieLoupe(c.x, c.y, 5, 640, 480);
    EXPECT_EQ(g.gauche, c.gauche) << c.x << "," << c.y;
    EXPECT_EQ(g.haut, c.haut) << c.x << "," << c.y;
    EXPECT_EQ(g.droite, c.droite) << c.x << "," << c.y;
    EXPECT_EQ(g.bas, c.bas) << c.x << "," << c.y;
    EXPECT_EQ(g.bandeGauche, c.bG) << c.x << "," << c.y;
    EXPECT_EQ(g.bandeHaut, c.bH) << c.x << "," << c.y;
    EXPECT_EQ(g.bandeDroite, c.bD) << c.x << "," << c.y;
    EXPECT_EQ(g.bandeBas, c.bB) << c.x << "," << c.y;
  }
}

TEST(GeometrieLoupe, EvenementsRamenesSurLImage) {
  // magnifier at screen (400, 300), picture at screen (350, 260)
  const TpointEntier l{400, 300}, im{350, 260};
  const TpointEntier p = LoupeVersImage(10, 20, l, im);
  EXPECT_EQ(p.x, 60);
  EXPECT_EQ(p.y, 60);
  // released anywhere: the point under the cross-hair (demi = 50 at z = 5)
  const TpointEntier c = CentreLoupe(50, l, im);
  EXPECT_EQ(c.x, 100);
  EXPECT_EQ(c.y, 90);
}

}  // namespace
