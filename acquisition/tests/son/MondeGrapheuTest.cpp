/*
 * Checks the linear mapping pixel = a * value + b and its inverse, a size derived from the screen
 * width, and the minimum and maximum of sample columns. The samples and expected columns for the
 * last come from EnveloppeNumpy.inc.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "EnveloppeNumpy.inc"
#include "acquisition/son/MondeGrapheu.h"

using grapheu::Tmonde;

TEST(MondeGrapheu, ToScreenRoundsHalfToEvenAndRefusesNonFinite) {
  const double inf = std::numeric_limits<double>::infinity();
  // Ties go to the even pixel: 0.5 gives 0, but 1.5 and 2.5 both give 2. A result that is not
  // finite gives -1, including 1e300 * 1e300, which overflows although both factors are finite.
  struct Cas {
    double a, b, valeur;
    int pixel;
  } cas[] = {
      {1, 0, 0.5, 0},  {1, 0, 1.5, 2},  {1, 0, 2.5, 2},   {1, 0, -0.5, 0},  {1, 0, -1.5, -2},
      {2, 10, 3.2, 16}, {-50, 100, 1, 50}, {-50, 100, -1, 150}, {1, 0, NAN, -1}, {1, 0, inf, -1},
      {1, 0, -inf, -1}, {1e300, 0, 1e300, -1},
  };
  for (const Cas& c : cas) {
    Tmonde m;
    m.a = c.a;
    m.b = c.b;
    // No row expects 12345, so a call that leaves p untouched fails.
    int p = 12345;
    m.ToScreen(c.valeur, p);
    EXPECT_EQ(p, c.pixel) << c.a << " " << c.b << " " << c.valeur;
  }
  // a finite value beyond the int range stays on its side
  Tmonde m;
  // Converting a double beyond the int range is undefined in C++, so the value has to be limited
  // first. The test fixes only the side, not the exact limit.
  int p = 0;
  m.ToScreen(1e12, p);
  EXPECT_GT(p, 1000000);
  m.ToScreen(-1e12, p);
  EXPECT_LT(p, -1000000);
}

TEST(MondeGrapheu, ToRealInvertsToScreen) {
  Tmonde m;
  EXPECT_EQ(m.mini, 0);
  EXPECT_EQ(m.maxi, 1);
  // A negative slope makes pixels fall as values rise: pixel 0 is about 10.99. The rounding in
  // ToScreen absorbs the division error, so the pixel comes back exactly.
  m.a = -37.5;
  m.b = 412;
  for (int pixel : {0, 1, 200, 411, 412, 800}) {
    double v = 0;
    m.ToReal(pixel, v);
    int retour = -7;
    m.ToScreen(v, retour);
    EXPECT_EQ(retour, pixel);
  }
}

TEST(MondeGrapheu, DimPointEcranFromScreenWidth) {
  // The rows fit the width divided by 256, truncated, with a floor of 5: 1920 gives 7.5, hence 7.
  struct Cas {
    int largeur, dim;
  } cas[] = {{0, 5}, {800, 5}, {1024, 5}, {1279, 5}, {1280, 5}, {1536, 6}, {1920, 7}, {2560, 10}, {3840, 15}};
  for (const Cas& c : cas) EXPECT_EQ(grapheu::DimPointEcran(c.largeur), c.dim) << c.largeur;
}

TEST(MondeGrapheu, EnvelopeColumnsMatchNumpyMinMax) {
  struct Cas {
    int debut, k, colonnes;
    const float *mins, *maxs;
  } cas[] = {{0, 6, 200, MinNumpy_0_6, MaxNumpy_0_6}, {5, 7, 150, MinNumpy_5_7, MaxNumpy_5_7},
             {100, 1, 64, MinNumpy_100_1, MaxNumpy_100_1}, {0, 8, 100, MinNumpy_0_8, MaxNumpy_0_8},
             {3, 13, 80, MinNumpy_3_13, MaxNumpy_3_13}, {7, 19, 60, MinNumpy_7_19, MaxNumpy_7_19}};
  for (const Cas& c : cas) {
    std::vector<float> mi(static_cast<size_t>(c.colonnes)), ma(static_cast<size_t>(c.colonnes));
    grapheu::EnveloppeColonnes(EchantillonsNumpy, c.debut, c.k, c.colonnes, mi.data(), ma.data());
    for (int i = 0; i < c.colonnes; ++i) {
      // Exact equality is right for floats here, since a minimum or maximum is one of the samples
      // and involves no rounding.
      EXPECT_EQ(mi[static_cast<size_t>(i)], c.mins[i]) << c.debut << "/" << c.k << " column " << i;
      EXPECT_EQ(ma[static_cast<size_t>(i)], c.maxs[i]) << c.debut << "/" << c.k << " column " << i;
    }
  }
}
