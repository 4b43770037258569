// Following coloured targets on synthetic pictures: a white background with grey boxes, a red square moving and a
// blue one still, the positions known by construction.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "video/mesure/Suivi.h"

namespace {

struct Image {
  int l, h;
  std::vector<uint8_t> px;
  Image(int largeur, int hauteur) : l(largeur), h(hauteur), px(static_cast<size_t>(largeur * hauteur * 3), 255) {}
  void Carre(int x, int y, int cote, TcouleurCible c) {
    for (int j = y; j < y + cote; ++j)
      for (int i = x; i < x + cote; ++i) {
        if (i < 0 || j < 0 || i >= l || j >= h) continue;
        uint8_t* p = &px[static_cast<size_t>((j * l + i) * 3)];
        p[0] = static_cast<uint8_t>(c.c0);
        p[1] = static_cast<uint8_t>(c.c1);
        p[2] = static_cast<uint8_t>(c.c2);
      }
  }
  TvuePixels Vue() { return {px.data(), l, h, static_cast<std::ptrdiff_t>(l) * 3}; }
};

constexpr TcouleurCible Rouge{220, 30, 30}, Bleu{30, 30, 220}, Gris{128, 128, 128};

// frame n of a 320 x 240 scene: grey boxes, the red 12 x 12 square at (20 + 4n, 40 + n*n/8), the blue one at (250,
// 180)
Image Scene(int n, TcouleurCible rouge = Rouge) {
  Image im(320, 240);
  im.Carre(100, 150, 30, Gris);
  im.Carre(200, 20, 20, Gris);
  im.Carre(20 + 4 * n, 40 + n * n / 8, 12, rouge);
  im.Carre(250, 180, 12, Bleu);
  return im;
}

class Suivi : public ::testing::Test {
protected:
  void SetUp() override { ResetCorrectionRS(); }
  std::array<TcouleurCible, TCorrectionRS::MaxObjets> couleurs{};
};

TEST_F(Suivi, CouleurCliqueeMoyenneEtBords) {
  Image im = Scene(0);
  const TcouleurCible c = LitCouleurCible(im.Vue(), 25.4, 45.6);
  EXPECT_EQ(c.c0, 220);
  EXPECT_EQ(c.c2, 30);
  // at the edge the 3 x 3 block moves one pixel in: the corner pixel alone dark gives (0 + 8*255) / 9 = 226
  Image coin(10, 10);
  coin.Carre(0, 0, 1, {0, 0, 0});
  const TcouleurCible e = LitCouleurCible(coin.Vue(), -5, 0.2);
  EXPECT_EQ(e.c0, 226);
  EXPECT_EQ(LitCouleurCible(coin.Vue(), 1e300, -1e300).c1, 255);
}

TEST_F(Suivi, DeuxCiblesImageParImage) {
  Image init = Scene(0);
  Image fin = Scene(0);
  couleurs[1] = LitCouleurCible(init.Vue(), 25, 45);
  couleurs[2] = LitCouleurCible(init.Vue(), 255, 185);
  TCorrectionRS& s = correctionRS();
  s.XY[1][0] = {25, 45};
  s.XY[2][0] = {255, 185};
  for (int n = 1; n <= 30; ++n) {
    Image im = Scene(n);
    TvuePixels vf = fin.Vue();
    ASSERT_TRUE(SuitCibles(im.Vue(), init.Vue(), &vf, couleurs, 1, 2, s, n)) << n;
    // the square's columns x0 .. x0 + 11. While it still covers part of its first place (frames 1 and 2) only its
    // changed pixels count, so the centre leans forward: checked once it has left it
    if (n < 3) continue;
    EXPECT_NEAR(s.XY[1][static_cast<size_t>(n)].x, 20 + 4 * n + 5.5, 1) << n;
    EXPECT_NEAR(s.XY[1][static_cast<size_t>(n)].y, 40 + n * n / 8 + 5.5, 1) << n;
    // the still target is found by its colour alone; none of its pixels changed, so the refinement keeps the
    // first pixel of its colour in scan order, its top-left corner
    EXPECT_EQ(s.XY[2][static_cast<size_t>(n)].x, 250) << n;
    EXPECT_EQ(s.XY[2][static_cast<size_t>(n)].y, 180) << n;
  }
  // the chronophotograph holds the red square at every tracked position
  for (int n : {5, 17, 30}) {
    const uint8_t* p = fin.Vue().Pixel(20 + 4 * n + 6, 40 + n * n / 8 + 6);
    EXPECT_EQ(p[0], 220) << n;
    EXPECT_EQ(p[1], 30) << n;
  }
}

TEST_F(Suivi, SeuilsDeCouleur) {
  // the square drawn 40 colour units away from the clicked colour: not below 32, found below 48
  Image init = Scene(0);
  Image im = Scene(2, {220 - 20, 30 + 20, 30});
  const TcibleTrouvee t = CherchePosition(im.Vue(), init.Vue(), Rouge, {25, 45}, {25, 45});
  ASSERT_TRUE(t.trouvee);
  EXPECT_EQ(t.meilleur, 40);
  // 100 units away: lost
  Image loin = Scene(2, {220 - 50, 30 + 50, 30});
  EXPECT_FALSE(CherchePosition(loin.Vue(), init.Vue(), Rouge, {25, 45}, {25, 45}).trouvee);
  // beyond the search boxes (320 / 16 = 20 px): lost
  EXPECT_FALSE(CherchePosition(Scene(12).Vue(), init.Vue(), Rouge, {25, 45}, {25, 45}).trouvee);
}

TEST_F(Suivi, UneCiblePerdueNEnregistreRien) {
  Image init = Scene(0);
  couleurs[1] = Rouge;
  couleurs[2] = Bleu;
  TCorrectionRS& s = correctionRS();
  s.XY[1][0] = {25, 45};
  s.XY[2][0] = {255, 185};
  s.XY[1][1] = s.XY[2][1] = {-7, -7};
  // the blue square gone
  Image im = Scene(1);
  im.Carre(250, 180, 12, {255, 255, 255});
  Image fin = Scene(0);
  const std::vector<uint8_t> avant = fin.px;
  TvuePixels vf = fin.Vue();
  EXPECT_FALSE(SuitCibles(im.Vue(), init.Vue(), &vf, couleurs, 1, 2, s, 1));
  EXPECT_EQ(s.XY[1][1].x, -7) << "the found target is not recorded either";
  EXPECT_EQ(s.XY[2][1].x, -7);
  EXPECT_EQ(fin.px, avant) << "nothing painted for a frame not recorded";
}

TEST_F(Suivi, BordsEtArgumentsRefuses) {
  // a target against the picture's edge: the boxes and the refinement window stay inside
  Image init(64, 48);
  Image im(64, 48);
  im.Carre(0, 0, 4, Rouge);
  couleurs[1] = Rouge;
  TCorrectionRS& s = correctionRS();
  s.XY[1][0] = {0, 0};
  EXPECT_FALSE(SuitCibles(im.Vue(), init.Vue(), nullptr, couleurs, 1, 1, s, 1))
      << "a found pixel on row or column 0 is no success";
  im.Carre(60, 44, 4, Rouge);
  s.XY[1][0] = {63, 47};
  ASSERT_TRUE(SuitCibles(im.Vue(), init.Vue(), nullptr, couleurs, 1, 1, s, 1));
  EXPECT_NEAR(s.XY[1][1].x, 61.5, 1);
  // out of the store or of the pictures: refused
  Image autre(32, 48);
  EXPECT_FALSE(SuitCibles(im.Vue(), init.Vue(), nullptr, couleurs, 1, 1, s, 0));
  EXPECT_FALSE(SuitCibles(im.Vue(), init.Vue(), nullptr, couleurs, 1, 1, s, TCorrectionRS::MaxImages));
  EXPECT_FALSE(SuitCibles(im.Vue(), autre.Vue(), nullptr, couleurs, 1, 1, s, 1));
  EXPECT_FALSE(SuitCibles(im.Vue(), init.Vue(), nullptr, couleurs, 1, 6, s, 1));
}

}  // namespace
