// The reference frame's arithmetic: the typed scale, the press on an axis, the axes kept perpendicular and the
// length of an axis to the picture's edge.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string_view>

#include "video/mesure/Repere.h"

namespace {
constexpr double pi = std::numbers::pi;

TEST(RepereEchelle, LongueursTapees) {
  struct Cas {
    const char* texte;
    bool lu;
    double valeur;
  };
  const Cas cas[] = {{"0,5", true, 0.5}, {"0.5", true, 0.5}, {"2e-1", true, 0.2}, {"abc", false, 0},
                     {"", false, 0},     {"1e400", false, 0}, {"0", false, 0},     {"-0,3", false, 0}};
  for (const Cas& c : cas) {
    double l = 7;
    EXPECT_EQ(LitLongueurEchelle(c.texte, l), c.lu) << c.texte;
    EXPECT_DOUBLE_EQ(l, c.lu ? c.valeur : 7.0) << c.texte << ": a refused text leaves the length";
  }
}

TEST(RepereEchelle, FacteurEtBornesCoincidentes) {
  double e = 3;
  EXPECT_TRUE(CalculeEchelle(0.25, {100, 100}, {350, 100}, e));
  EXPECT_DOUBLE_EQ(e, 0.001);
  EXPECT_TRUE(CalculeEchelle(0.5, {0, 0}, {30, 40}, e));
  EXPECT_DOUBLE_EQ(e, 0.01);
  e = 3;
  EXPECT_FALSE(CalculeEchelle(0.25, {120, 80}, {120, 80}, e)) << "the two ends on one point";
  EXPECT_FALSE(CalculeEchelle(0, {0, 0}, {30, 40}, e));
  EXPECT_FALSE(CalculeEchelle(1e308, {0, 0}, {1e-300, 0}, e));
  EXPECT_EQ(e, 3);
}

TEST(RepereEchelle, CaracteresAdmis) {
  for (char32_t c : std::u32string_view(U"0123456789,.+-eE%'\b\t")) EXPECT_TRUE(CaractereEchelle(c)) << static_cast<int>(c);
  for (char32_t c : std::u32string_view(U"a xm/\r;é")) EXPECT_FALSE(CaractereEchelle(c)) << static_cast<int>(c);
}

TEST(RepereAxes, AppuiSurUnAxe) {
  const TpointD o{300, 200};
  struct Cas {
    TpointD p;
    double angleX;
    int signeY;
    TstyleDrag attendu;
  };
  const Cas cas[] = {
      {{450, 200}, 0, -1, bsAxeX},          // 150 px along the X axis
      {{330, 200}, 0, -1, bsNone},          // 30 px from the origin
      {{300, 50}, 0, -1, bsAxeY},           // up the screen: "sens trigo"
      {{300, 350}, 0, 1, bsAxeY},           // down without it
      {{300, 350}, 0, -1, bsNone},          // the Y axis is the other way
      {{300 + 150 * std::cos(pi / 6), 200 + 150 * std::sin(pi / 6)}, pi / 6, -1, bsAxeX},
      {{450, 210}, 0, -1, bsNone},          // 3.8 degrees off
      {{150, 200}, 0, -1, bsNone},          // behind the origin
  };
  for (const Cas& c : cas) EXPECT_EQ(AxeSousPoint(c.p, o, c.angleX, c.signeY), c.attendu) << c.p.x << "," << c.p.y;
}

TEST(RepereAxes, PerpendiculairesApresUnDeplacement) {
  const TpointD o{200, 200};
  // X handle dragged to 45 degrees below the horizontal: Y (100 px, upwards) turns with it
  TpointD x{300, 300}, y{200, 100};
  AjusteAxes(bsAxeX, o, x, y, 0, -1);
  EXPECT_DOUBLE_EQ(y.x, 271);
  EXPECT_DOUBLE_EQ(y.y, 129);
  // Y handle dragged straight to the right with "sens trigo": X goes down
  x = {300, 200};
  y = {280, 200};
  AjusteAxes(bsAxeY, o, x, y, 0, -1);
  EXPECT_DOUBLE_EQ(x.x, 200);
  EXPECT_DOUBLE_EQ(x.y, 300);
  // the origin moved: both handles keep their distance and the axes' direction
  x = {350, 100};
  y = {0, 0};
  const TpointD o2{100, 100};
  AjusteAxes(bsOrigine, o2, x, y, pi / 2, 1);
  EXPECT_DOUBLE_EQ(x.x, 100);
  EXPECT_DOUBLE_EQ(x.y, 350);
  EXPECT_DOUBLE_EQ(y.x, 100 - 141);
  EXPECT_DOUBLE_EQ(y.y, 100);
  // a scale handle moves no axis
  x = {1, 2};
  y = {3, 4};
  AjusteAxes(bsEchelle1, o, x, y, 0, 1);
  EXPECT_EQ(x.x + x.y + y.x + y.y, 10);
}

TEST(RepereAxes, DistanceAuBord) {
  struct Cas {
    double a;
    TpointD o;
    double attendu;
  };
  // a 640 x 480 picture
  const Cas cas[] = {
      {0, {600, 240}, 40},                       // near the right edge
      {pi, {600, 240}, 480},                     // along the horizontal, the fallback min(640, 480) is shorter
      {pi / 2, {320, 400}, 80},                  // downwards
      {-pi / 2, {320, 400}, 400},                // upwards
      {pi / 4, {600, 100}, 57},                  // right edge first: (640, 140)
      {-3 * pi / 4, {100, 50}, 71},              // top edge first: (50, 0)
      {0, {0, 0}, 480},                          // along the top edge: fallback
      {pi / 2, {640, 480}, 0},                   // on the corner: the bottom edge is there
  };
  for (const Cas& c : cas) EXPECT_DOUBLE_EQ(DistanceBord(c.a, c.o, 640, 480), c.attendu) << c.a << " " << c.o.x;
}

}  // namespace
