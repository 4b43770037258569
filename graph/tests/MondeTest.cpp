// Worlds: ranges found over data, defaults, user ranges, pixel conversions and vector scales.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "OutilsGraphe.h"
#include "base/Reglages.h"
#include "model/Graduation.h"
#include "model/ReglagesGraphe.h"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

// One data set for Trouve followed by setDefaut, with the bounds expected in axis units. A
// logarithmic axis holds powers of ten and a decibel axis holds decibels.
struct CasTrouve {
  const char* nom;
  Tgraduation graduation;
  bool zeroInclus;
  TVecteur donnees;
  double mini, maxi;
};

TEST(Monde, TrouvePuisDefaut) {
  // The linear margin is 1/25 of the range on each side: 2..12 spans 10, so it becomes 1.6..12.4.
  // A margin may not cross zero: 0.2 - 9.8/25 is negative, so the bound stops at 0. Equal values
  // 5, 5 give 5..6, and no valid value at all gives 1..2. In decibels 1e-9 would be -180, but the
  // floor is -120.
  const CasTrouve cas[] = {
      {"lineaire", gLin, false, {2, 7, 12}, 1.6, 12.4},
      {"zero inclus", gLin, true, {2, 12}, 0, 12.48},
      {"marge bornee en bas", gLin, false, {0.2, 10}, 0, 10.392},
      {"marge bornee en haut", gLin, false, {-10, -0.2}, -10.392, 0},
      {"zero inclus 5..6", gLin, true, {5, 6}, 0, 6.24},
      {"valeurs manquantes sautees", gLin, false, {NAN, 2, inf, 12, -inf}, 1.6, 12.4},
      {"tout egal", gLin, false, {5, 5}, 5, 6},
      {"rien de valide", gLin, false, {NAN, NAN}, 1, 2},
      {"log", gLog, false, {0.011, 3, 900}, -2.05, 3.05},
      {"decibel", gdB, false, {1e-9, 1}, -120, 0},
      {"inverse en valeurs physiques", gInv, false, {2, 8}, 2, 8},
  };
  for (const CasTrouve& c : cas) {
    resetReglagesGraphe();
    Tmonde m;
    m.Graduation = c.graduation;
    m.zeroInclus = c.zeroInclus;
    m.raz(false);
    EXPECT_TRUE(m.Trouve(c.donnees, 0, static_cast<int>(c.donnees.size()) + 5));  // Fin beyond the data
    m.setDefaut();
    EXPECT_NEAR(m.mini, c.mini, 1e-9) << c.nom;
    EXPECT_NEAR(m.maxi, c.maxi, 1e-9) << c.nom;
    // The flag belongs to the shared drawing state, not to m. The logarithmic case must leave it
    // down too, since its smallest value, 0.011, still allows a logarithm.
    EXPECT_FALSE(etatDessin().logImpossible) << c.nom;
  }
  // A world that never saw any data ends with the same 1..2 as one given only missing values.
  Tmonde vide;
  vide.zeroInclus = false;
  vide.raz(false);
  vide.setDefaut();
  EXPECT_EQ(vide.mini, 1);
  EXPECT_EQ(vide.maxi, 2);
}

// One value that is zero, negative or as tiny as 1e-13 is enough to make Trouve give up the
// logarithmic axis. It then changes the world's own Graduation and raises the shared flag.
TEST(Monde, LogImpossibleRetombeEnLineaire) {
  for (const TVecteur& v : {TVecteur{0, 10}, TVecteur{1e-13, 10}, TVecteur{-5, 10}}) {
    resetReglagesGraphe();
    Tmonde m;
    m.Graduation = gLog;
    m.raz(false);
    // The last argument is the last row read, not one past it: the 10 that sets the maximum is at
    // index 1.
    m.Trouve(v, 0, 1);
    EXPECT_EQ(m.Graduation, gLin);
    EXPECT_TRUE(etatDessin().logImpossible);
    // The linear margin is applied after the fallback, before any call to setDefaut: for -5..10
    // the maximum is 10 + 15/25 = 10.6.
    EXPECT_NEAR(m.maxi, 10 + (10 - v[0]) / 25, 1e-9);
  }
  resetReglagesGraphe();
}

TEST(Monde, AffecteMinMaxSurUnIntervalleVide) {
  Tmonde m;
  m.zeroInclus = false;
  m.raz(false);
  m.affecteMinMax(3);  // the first value sets both bounds
  EXPECT_EQ(m.mini, 3);
  EXPECT_EQ(m.maxi, 3);
  // Later values widen one bound at a time and leave the other alone.
  m.affecteMinMax(-1);
  m.affecteMinMax(7);
  EXPECT_EQ(m.mini, -1);
  EXPECT_EQ(m.maxi, 7);
}

TEST(Monde, IntervalleImpose) {
  // min and max are given in physical values, in either order. mini and maxi are expected in axis
  // units, while minDefaut and maxDefaut stay physical.
  struct Cas {
    Tgraduation g;
    double min, max;
    double mini, maxi, minDefaut, maxDefaut;
    bool zeroInclus;
  };
  // Limits 10..1000 become 1..3 on a log axis, and 0.1..10 become -20..20 in decibels. An inverse
  // axis swaps the ends: 2..4 gives 0.25..0.5. A limit the scale cannot take replaces the whole
  // pair, not just that limit: log 0..10 becomes 1..100, and inverse 0..4 becomes 1..10. Bits clip
  // only the axis to 0..255, so the defaults keep -3 or 1600.
  const Cas cas[] = {
      {gLin, 5, -3, -3, 5, -3, 5, true},        {gLin, 2, 4, 2, 4, 2, 4, false},
      {gLog, 10, 1000, 1, 3, 10, 1000, false},  {gLog, -1, 100, 0, 2, 1, 100, false},
      {gLog, 0, 10, 0, 2, 1, 100, false},       {gdB, 0.1, 10, -20, 20, 0.1, 10, false},
      {gdB, 0, 10, 0, 40, 1, 100, false},       {gInv, 2, 4, 0.25, 0.5, 2, 4, false},
      {gInv, 0, 4, 0.1, 1, 1, 10, false},       {gBits, -3, 200, 0, 200, -3, 200, true},
      {gBits, 0, 1600, 0, 255, 0, 1600, true},
  };
  for (const Cas& c : cas) {
    Tmonde m;
    m.Graduation = c.g;
    m.SetMinMaxDefaut(c.min, c.max);
    EXPECT_NEAR(m.mini, c.mini, 1e-12) << c.g << " " << c.min;
    EXPECT_NEAR(m.maxi, c.maxi, 1e-12) << c.g << " " << c.min;
    EXPECT_EQ(m.minDefaut, c.minDefaut);
    EXPECT_EQ(m.maxDefaut, c.maxDefaut);
    // Zero counts as included when the linear or bits limits contain it, as in -3..5 but not in
    // 2..4.
    EXPECT_EQ(m.zeroInclus, c.zeroInclus);
  }
  Tmonde m;
  // This valid range must survive the two calls after it: one limit that is not finite rejects the
  // pair, even though the other is usable.
  m.SetMinMaxDefaut(2, 3);
  m.SetMinMaxDefaut(NAN, 9);  // ignored
  m.SetMinMaxDefaut(1, inf);
  EXPECT_EQ(m.mini, 2);
  EXPECT_EQ(m.maxi, 3);
}

TEST(Monde, AffecteEntierEtSesCodes) {
  Tmonde m;  // a vertical world: band rows 10..110 for values 0..1
  m.a = -100;
  m.b = 110;
  m.miniInt = 0;
  m.maxiInt = 120;
  // The pixel is a * value + b, here -100 * 0.5 + 110 = 60.
  EXPECT_EQ(m.affecteEntier(0.5), 60);
  EXPECT_EQ(m.affecteEntier(0.505), 60);  // 59.5 rounds to even
  EXPECT_EQ(m.affecteEntier(0.515), 58);  // 58.5
  EXPECT_EQ(m.affecteEntier(NAN), PixelNonDefini);
  EXPECT_EQ(m.affecteEntier(inf), PixelNonDefini);
  EXPECT_EQ(m.affecteEntier(-inf), PixelNonDefini);
  // The value is finite, but its pixel would not fit an int, so it gets the undefined code instead
  // of an off-plot one.
  EXPECT_EQ(m.affecteEntier(1e300), PixelNonDefini);
  // The codes follow pixel order, not value order. As a is negative, the large value 5 lands on
  // row -390, before miniInt, and -0.5 lands on row 160, past maxiInt.
  EXPECT_EQ(m.affecteEntier(5), PixelAvantMini);   // far above the plot
  EXPECT_EQ(m.affecteEntier(-0.5), PixelApresMaxi);  // far below
}

// Every pixel of a plot goes to physical values and back to itself.
TEST(Monde, AllerRetourPixelsValeurs) {
  DocumentVide();
  // The bounds are in axis units: -2..3 on the log axis stands for 0.01..1000, and 0.1..2 on the
  // inverse axis for physical values from 10 down to 0.5.
  struct Cas {
    const char* nom;
    Tgraduation gx, gy;
    bool polaire;
    double mini0, maxi0, mini1, maxi1;
  };
  const Cas cas[] = {{"lin", gLin, gLin, false, -3, 7, 0, 2},      {"log", gLog, gLog, false, -2, 3, 0.5, 4},
                     {"inv", gInv, gInv, false, 0.1, 2, 0.01, 0.5}, {"dB", gLin, gdB, false, 0, 10, -80, 0},
                     {"polaire", gLin, gLin, true, -2, 2, -2, 2}};
  for (bool degre : {true, false})
    for (const Cas& c : cas) {
      reglages().AngleEnDegre = degre;
      TgrapheVex g;
      g.monde[0].Graduation = c.gx;
      g.monde[1].Graduation = c.gy;
      if (c.polaire) g.OptionGraphe.ajoute(OgPolaire);
      g.zeroPolaire = c.polaire ? -1 : 0;
      // maps of a 600 x 400 plot starting at (40, 20)
      Tmonde& m0 = g.monde[0];
      Tmonde& m1 = g.monde[1];
      // For the linear case a = 600 / 10 = 60 and b = 40 + 3 * 60 = 220, so -3 falls on pixel 40
      // and 7 on pixel 640.
      m0.a = 600 / (c.maxi0 - c.mini0);
      m0.b = 40 - c.mini0 * m0.a;
      // The slope is negative because rows grow downwards: for 0..2, a = -200 and b = 420, so 0 is
      // on the bottom row 420 and 2 on the top row 20.
      m1.a = -400 / (c.maxi1 - c.mini1);
      m1.b = 420 - c.mini1 * m1.a;
      // The integer limits lie far outside the plot so that no sampled pixel comes back as an
      // off-plot code.
      m0.miniInt = m1.miniInt = -10000;
      m0.maxiInt = m1.maxiInt = 10000;
      for (int xi = 45; xi < 640; xi += 37)
        for (int yi = 25; yi < 420; yi += 29) {
          double xr, yr;
          g.MondeRT(xi, yi, 1, xr, yr);
          int x2, y2;
          g.WindowRT(xr, yr, 1, x2, y2);
          EXPECT_EQ(x2, xi) << c.nom << " " << xi << "," << yi;
          EXPECT_EQ(y2, yi) << c.nom << " " << xi << "," << yi;
        }
    }
  // The angle unit is a shared setting that the loop leaves on radians, so it is put back for the
  // tests that follow.
  resetReglages();
}

TEST(Monde, PolaireRayonManquant) {
  TgrapheVex g;
  g.OptionGraphe.ajoute(OgPolaire);
  double x = 30, y = NAN;
  // RTversXY converts in place. Without a radius the valid angle is of no use, and both
  // coordinates become 0 instead of passing NaN on.
  g.RTversXY(x, y, 1);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(g.WindowX(NAN), PixelNonDefini);
  // a world index beyond 10 is world 1, whose scale differs from the others
  g.monde[1].a = 3;
  g.monde[1].b = 17;
  int xi, yi, x1, y1, x2, y2;
  g.WindowRT(1, 2, 2, x2, y2);
  g.WindowRT(1, 2, 42, xi, yi);
  g.WindowRT(1, 2, 1, x1, y1);
  EXPECT_EQ(xi, x1);
  EXPECT_EQ(yi, y1);
  // This keeps the two equalities above meaningful: if world 2 gave the same row as world 1, they
  // could not tell which world index 42 had used.
  EXPECT_NE(y1, y2);
}

TEST(MondeVecteur, EchelleEtComposantes) {
  TmondeVecteur v;
  v.raz();
  v.Trouve({1, 2, 3}, {0.1, 0.2}, 2);  // two points or fewer: no scale
  EXPECT_FALSE(v.defini);
  // The row holding NaN is dropped whole, otherwise its 100 would be the maximum. The maximum is
  // the largest absolute component, 3.7, not the length of a vector.
  v.Trouve({1, NAN, -3.7, 0}, {0.5, 100, 2, 0}, 4);
  EXPECT_TRUE(v.defini);
  EXPECT_DOUBLE_EQ(v.maxi, 3.7);
  EXPECT_DOUBLE_EQ(v.echelle, 2);
  // The scale is the largest 1, 2 or 5 times a power of ten that does not exceed the maximum: 19.9
  // gives 10, while exactly 20 gives 20.
  const std::pair<double, double> echelles[] = {{0.0123, 0.01}, {7.5, 5}, {19.9, 10}, {20, 20}, {1e5, 1e5}};
  for (auto [maxi, echelle] : echelles) {
    TmondeVecteur w;
    w.Trouve({maxi, 0, 0}, {0, 0, 0}, 3);
    EXPECT_DOUBLE_EQ(w.echelle, echelle) << maxi;
  }
  v.ax = 2;
  v.ay = -3;
  int xi, yi;
  // Each component is judged alone, so a NaN in y leaves x usable. There is no offset, and 1.25 *
  // 2 = 2.5 rounds to the even 2.
  v.GetEntier(1.25, NAN, xi, yi);
  EXPECT_EQ(xi, 2);
  EXPECT_EQ(yi, PixelNonDefini);
  v.GetEntier(1e300, 1, xi, yi);
  EXPECT_EQ(xi, PixelNonDefini);
  EXPECT_EQ(yi, -3);
}

// Velocity and acceleration of r = 1 + 0.5 cos θ, θ = ωt, against numpy.gradient of the positions.
TEST(MondeVecteur, GetPolaireContreNumpy) {
  // Columns 1 to 6 are the arguments of GetPolaire, 7 and 8 the expected velocity, 9 and 10 the
  // expected acceleration. Column 0 is not read.
  const double table[][11] = {
#include "ref/polaire.inc"
  };
  TmondeVecteur vitesse, acceleration;
  acceleration.vitesse = false;
  for (const auto& l : table) {
    double x, y;
    vitesse.GetPolaire(l[1], l[2], l[3], l[4], l[5], l[6], x, y);
    // The tolerance is relative to the length of the vector, not to the component, which may be
    // close to zero where the vector is not.
    EXPECT_NEAR(x, l[7], 1e-3 * std::hypot(l[7], l[8]));
    EXPECT_NEAR(y, l[8], 1e-3 * std::hypot(l[7], l[8]));
    acceleration.GetPolaire(l[1], l[2], l[3], l[4], l[5], l[6], x, y);
    EXPECT_NEAR(x, l[9], 1e-3 * std::hypot(l[9], l[10]));
    EXPECT_NEAR(y, l[10], 1e-3 * std::hypot(l[9], l[10]));
  }
}

TEST(Monde, DatesContreDatetime) {
  struct Ligne {
    double jours;
    int jour, mois, annee, heure, minute, seconde;
  };
  const Ligne table[] = {
#include "ref/dates.inc"
  };
  const char* mois[12] = {"janv.", "févr.", "mars", "avr.", "mai", "juin",
                          "juil.", "août", "sept.", "oct.", "nov.", "déc."};
  auto deux = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  for (const Ligne& l : table) {
    EXPECT_EQ(FormatDateAxe(l.jours, "dd/mmm hh:mm:ss"),
              deux(l.jour) + "/" + mois[l.mois - 1] + " " + deux(l.heure) + ":" + deux(l.minute) + ":" +
                  deux(l.seconde))
        << l.jours;
  }
  // Day 1 is a 31st and the half day is noon. The quoted j is copied as text instead of being read
  // as part of the format.
  EXPECT_EQ(FormatDateAxe(1.5, "dd\"j\" hh"), "31j 12");
  EXPECT_EQ(FormatDateAxe(NAN, "hh:mm"), "");
  // A day count too large to be a date gives an empty text, like a missing value.
  EXPECT_EQ(FormatDateAxe(1e12, "hh:mm"), "");
}

}  // namespace
