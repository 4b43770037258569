/*
 * Checks the conversions between RGB and HLS in both directions: within one unit against a table
 * of reference colours, and exactly for the pure colours, black and white.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "indicateur/Hls.h"

namespace {
// h, l, s are expected from r, g, b; r2, g2, b2 are expected back from h, l, s, and rounding may
// part them from r, g, b.
struct TReference {
  int r, g, b, h, l, s, r2, g2, b2;
};
const TReference Grille[] = {
#include "ref/hls_grille.inc"
};
// Hues lie on a circle of 240 steps: 239 and 1 differ by 238, but the shorter way round is 240 -
// 238 = 2.
int EcartTeinte(int a, int b) {
  int d = std::abs(a - b) % 240;
  return std::min(d, 240 - d);
}
}  // namespace

TEST(Hls, GrilleRgbCommeColorsys) {
  ASSERT_EQ(std::size(Grille), 4096u);
  for (const auto& c : Grille) {
    uint16_t h, l, s;
    ColorRGBToHLS(RGB(c.r, c.g, c.b), h, l, s);
    SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b);
    EXPECT_LE(std::abs(l - c.l), 1);
    EXPECT_LE(std::abs(s - c.s), 1);
    if (c.s != 0) EXPECT_LE(EcartTeinte(h, c.h), 1);  // a grey has no hue (colorsys says 0, the desktop 160)
    else EXPECT_EQ(h, 160);
    // Starts from the reference values, not from those just computed, so an error in one direction
    // cannot hide in the other.
    TColor retour = ColorHLSToRGB(c.h, c.l, c.s);
    EXPECT_LE(std::abs(static_cast<int>(retour & 0xFF) - c.r2), 1);
    EXPECT_LE(std::abs(static_cast<int>((retour >> 8) & 0xFF) - c.g2), 1);
    EXPECT_LE(std::abs(static_cast<int>((retour >> 16) & 0xFF) - c.b2), 1);
  }
}

TEST(Hls, CouleursPrimairesExactesEtAllerRetour) {
  struct Cas {
    TColor c;
    uint16_t h, l, s;
  };
  const Cas cas[] = {{RGB(255, 0, 0), 0, 120, 240},   {RGB(255, 255, 0), 40, 120, 240},
                     {RGB(0, 255, 0), 80, 120, 240},  {RGB(0, 255, 255), 120, 120, 240},
                     {RGB(0, 0, 255), 160, 120, 240}, {RGB(255, 0, 255), 200, 120, 240},
                     {RGB(255, 255, 255), 160, 240, 0}, {RGB(0, 0, 0), 160, 0, 0}};
  for (const auto& c : cas) {
    uint16_t h, l, s;
    ColorRGBToHLS(c.c, h, l, s);
    EXPECT_EQ(h, c.h);
    EXPECT_EQ(l, c.l);
    EXPECT_EQ(s, c.s);
    EXPECT_EQ(ColorHLSToRGB(h, l, s), c.c);
    EXPECT_EQ(ColorHLSToRGB(h + 240, l, s), c.c);  // hues beyond 239 wrap
  }
}
