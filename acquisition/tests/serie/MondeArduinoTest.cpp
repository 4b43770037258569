/*
 * Checks how an axis goes from typed limits and samples to readable labels, then how a graph
 * resamples its curves. GetMinMaxMonde turns the texts and values into mini and maxi; setDelta
 * derives from those the step, the first graduation and the unit prefix, so it must run before a
 * title or a label is asked for. On the graph, InterpoleSincOsc reads Valeur, ordreSinc and the
 * point count, and writes ValeurSinc with the factor it really used. Each case builds a fresh
 * object, so nothing carries over between rows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "serie/MondeArduino.h"

namespace {

struct CasBornes {
  const char* nom;
  std::string miniStr, maxiStr;
  std::vector<double> valeurs;
  bool data;
  double mini, maxi;
};

TEST(MondeArduino, BornesDuMonde) {
  // The expected margin is a tenth of |mini| + |maxi|: samples 1 to 3 give 0.4, hence 0.6..3.4,
  // and a constant 5 gives 1, hence 4..6. A typed minimum removes it, while a typed maximum of 10
  // over samples of 3 keeps it: 1.3 each side, 1.7..11.3. With data false, {2, 100, -100} counts
  // as 2 alone.
  const CasBornes cas[] = {
      {"vide", "", "", {}, false, 0, 1.1},
      {"constante positive", "", "", {5, 5, 5, 5}, true, 4, 6},
      {"zéro", "", "", {0, 0, 0}, true, 0, 1},
      {"constante négative", "", "", {-5, -5, -5}, true, -6, -4},
      {"mini tapé seul: pas de marge", "2", "", {10, 10, 10}, true, 2, 10},
      {"maxi tapé seul: la marge reste", "", "10", {3, 3}, false, 1.7, 11.3},
      {"mini illisible = automatique", "abc", "10", {3, 3}, false, 1.7, 11.3},
      {"bornes égales", "5", "5", {}, false, 0, 5},
      {"virgule décimale", "1,5", "2.5", {}, false, 1.5, 2.5},
      {"bornes inversées", "4", "1", {}, false, 1, 4},
      {"NaN en tête ignoré", "", "", {NAN, 1, 2, 3}, true, 0.6, 3.4},
      {"infini ignoré", "", "", {1, INFINITY, 3, -INFINITY}, true, 0.6, 3.4},
      {"données ignorées sans élargissement", "", "", {2, 100, -100}, false, 1.6, 2.4},
  };
  for (const auto& c : cas) {
    TmondeArduino m;
    m.miniStr = c.miniStr;
    m.maxiStr = c.maxiStr;
    m.MinMaxData = c.data;
    for (size_t i = 0; i < c.valeurs.size(); ++i) m.Valeur[i] = c.valeurs[i];
    m.GetMinMaxMonde(static_cast<int>(c.valeurs.size()), 0);
    EXPECT_NEAR(m.mini, c.mini, 1e-12) << c.nom;
    EXPECT_NEAR(m.maxi, c.maxi, 1e-12) << c.nom;
  }
}

TEST(MondeArduino, ElargissementAuBalayageEtAuCourant) {
  TmondeArduino m;
  m.MinMaxData = true;
  m.Valeur[0] = 1;
  m.Valeur[1] = 2;
  for (int i = 0; i < 4; ++i) m.ValeurNew[i] = 10;  // a sweep under way of 4 points widens, of 3 not
  // The sweep's 10 joins the samples: 10 + (1 + 10) / 10 = 11.1. The next call starts afresh from
  // 1..2 and comes back to 2.3, so a widening does not outlive its sweep.
  m.GetMinMaxMonde(2, 4);
  EXPECT_NEAR(m.maxi, 11.1, 1e-12);
  m.GetMinMaxMonde(2, 3);
  EXPECT_NEAR(m.maxi, 2.3, 1e-12);
  m.MinMaxCourant = true;
  m.valeurC = -20;
  m.GetMinMaxMonde(2, 3);
  EXPECT_NEAR(m.mini, -20 - 2.2, 1e-12);
}

struct CasGraduation {
  double mini, maxi;
  double delta;
  int chiffres;
  TCoefUnite coeff;
  double debut;
};

TEST(MondeArduino, Graduation) {
  // Steps are 1, 2 or 5 times a power of ten, in the unscaled unit: 0..5000 steps by 2000 although
  // its prefix is kilo. The start is the first multiple of the step not below mini, so -1.3 with a
  // step of 10 starts at 0. Labels near 12345 need five digits to tell 12345 from 12350.
  const CasGraduation cas[] = {
      {0, 5000, 2000, 3, kilo, 0},      {0, 1.1, 0.5, 3, nulle, 0},      {0.8, 1.2, 0.1, 3, nulle, 0.8},
      {0, 0.004, 0.001, 3, milli, 0},   {-0.05, 0.05, 0.05, 3, nulle, -0.05}, {0, 0.02, 0.005, 3, milli, 0},
      {-1.3, 24.9, 10, 3, nulle, 0},     {12345, 12360, 5, 5, nulle, 12345}, {0, 3e6, 1e6, 3, mega, 0},
  };
  for (const auto& c : cas) {
    TmondeArduino m;
    m.mini = c.mini;
    m.maxi = c.maxi;
    m.setDelta();
    EXPECT_NEAR(m.deltaAxe, c.delta, c.delta * 1e-9) << c.mini << ".." << c.maxi;
    EXPECT_EQ(m.NbreChiffres, c.chiffres) << c.mini << ".." << c.maxi;
    EXPECT_EQ(m.Fcoeff, c.coeff) << c.mini << ".." << c.maxi;
    EXPECT_NEAR(m.PointDebut, c.debut, c.delta * 1e-9) << c.mini << ".." << c.maxi;
    EXPECT_DOUBLE_EQ(m.coeffDix, std::pow(10.0, PuissanceCoefUnite(c.coeff)));
  }
  TmondeArduino vide;  // no range: a step that ends the graduation loop
  vide.mini = vide.maxi = 3;
  vide.setDelta();
  EXPECT_GT(vide.deltaAxe, 0);
}

TEST(MondeArduino, TitresEtLibelles) {
  struct Cas {
    std::string nom, unite;
    double mini, maxi;
    bool oscillo;
    std::string titre;
  };
  // A unit that contains a slash is set off by a space, and an empty unit takes no prefix. The
  // oscilloscope title counts its values in microseconds, whatever the unit says: 0..5000 reads in
  // ms and 0..5e6 in s.
  const Cas cas[] = {
      {"v", "m/s", 0, 5, false, "v m/s"}, {"U", "V", 0, 3000, false, "U/kV"}, {"X", "", 0, 3000, false, "X"},
      {"t", "s", 0, 5000, true, "t/ms"},  {"t", "s", 0, 5, true, "t/µs"},     {"t", "s", 0, 5e6, true, "t/s"},
      {"I", "A", 0, 0.004, false, "I/mA"},
  };
  for (const auto& c : cas) {
    TmondeArduino m;
    m.nom = c.nom;
    m.unite = c.unite;
    m.mini = c.mini;
    m.maxi = c.maxi;
    m.setDelta();
    EXPECT_EQ(c.oscillo ? m.getTitreOscillo() : m.getTitre(), c.titre);
  }
  TmondeArduino m;
  m.mini = 0;
  m.maxi = 5000;
  m.setDelta();
  EXPECT_EQ(m.formatMonde(2000), "2");
  EXPECT_EQ(m.formatMonde(4000), "4");
  EXPECT_EQ(m.formatMonde(NAN), "");
}

TEST(MondeArduino, PixelsSansConversionInvalide) {
  TmondeArduino m;
  m.a = 2;
  m.b = 0.5;
  int p = -7;
  EXPECT_TRUE(m.RealToWindow(1, p));
  EXPECT_EQ(p, 2);  // 2.5 rounded half to even
  // A finite value far beyond int still succeeds, held at 1000000; NaN and the infinities return
  // false instead.
  EXPECT_TRUE(m.RealToWindow(1e300, p));
  EXPECT_EQ(p, 1000000);
  for (double x : {NAN, INFINITY, -INFINITY}) EXPECT_FALSE(m.RealToWindow(x, p)) << x;
}

TEST(GrapheArduino, CompteNulEffaceLesBornes) {
  TgrapheArduino g;
  EXPECT_EQ(g.mondeMax, 1);
  g.monde[3]->mini = 4;
  g.monde[3]->maxi = 8;
  g.indexRoll = 12;
  g.setNbrePoints(20);
  EXPECT_EQ(g.monde[3]->maxi, 8);
  // Zero is a reset, clearing the bounds and the roll index, whereas 20 above left the bounds
  // alone. A count over the capacity is cut to NbreMaxArduino.
  g.setNbrePoints(0);
  EXPECT_EQ(g.monde[3]->mini, 0);
  EXPECT_EQ(g.monde[3]->maxi, 0);
  EXPECT_EQ(g.indexRoll, 0);
  g.setNbrePoints(100000);
  EXPECT_EQ(g.NbrePoints(), NbreMaxArduino);
}

struct CasNoyau {
  int N, i;
  double valeur;
};

TEST(Surechantillonnage, NoyauCommeNumpy) {
  const CasNoyau cas[] = {
#include "NoyauNumpy.inc"
  };
  for (const auto& c : cas) EXPECT_NEAR(NoyauLanczos7(c.i, c.N), c.valeur, 1e-14) << c.N << " " << c.i;
}

TEST(Surechantillonnage, FacteursEtPlafonds) {
  struct Cas {
    int points, ordre;
    int sinc, ordreFinal;
    bool avec;
  };
  // The factor stops at 14, and the total has a ceiling too: 1000 points drop from 12 to 8, since
  // 12000 is too many. When not even a factor of 2 fits, as with 5000 points, or there is a single
  // point, the factor becomes 1 and avecSinc is cleared.
  const Cas cas[] = {{300, 12, 3600, 12, true}, {1000, 12, 8000, 8, true}, {5000, 12, 5000, 1, false},
                     {100, 20, 1400, 14, true}, {10, 4, 40, 4, true},       {1, 8, 1, 1, false}};
  for (const auto& c : cas) {
    TgrapheArduino g;
    for (int i = 0; i < c.points; ++i) {
      g.monde[0]->Valeur[i] = i * 0.5;
      g.monde[2]->Valeur[i] = std::sin(i * 0.3);
    }
    g.setNbrePoints(c.points);
    g.ordreSinc = c.ordre;
    g.avecSinc = true;
    g.InterpoleSincOsc(2);
    EXPECT_EQ(g.NbreSinc, c.sinc) << c.points << "x" << c.ordre;
    EXPECT_EQ(g.ordreSinc, c.ordreFinal) << c.points << "x" << c.ordre;
    EXPECT_EQ(g.avecSinc, c.avec) << c.points << "x" << c.ordre;
    // the curve passes through the samples, on abscissas of period Valeur[1]
    const int N = g.ordreSinc;
    for (int i = 0; i < c.points; ++i) {
      EXPECT_NEAR(g.monde[2]->ValeurSinc[i * N], g.monde[2]->Valeur[i], 1e-12) << c.points << " " << i;
      EXPECT_NEAR(g.monde[0]->ValeurSinc[i * N], i * 0.5, 1e-12);
    }
  }
}

TEST(Surechantillonnage, SinusCommeScipy) {
  // The included text is expanded inside the braces, so it can hold nothing but comma-separated
  // values.
  const double scipy[] = {
#include "ResampleScipy.inc"
  };
  constexpr int P = 64, N = 8;
  TgrapheArduino g;
  for (int i = 0; i < P; ++i) {
    g.monde[0]->Valeur[i] = i * 1e-3;
    // Three whole periods fit in P samples, so the signal is periodic, as FFT resampling assumes.
    g.monde[1]->Valeur[i] = std::sin(2 * M_PI * 3 * i / P);
  }
  g.setNbrePoints(P);
  g.ordreSinc = N;
  g.avecSinc = true;
  g.InterpoleSincOsc(1);
  ASSERT_EQ(g.NbreSinc, P * N);
  // away from the ends, where the taps are centred, the Lanczos curve follows the FFT resampling and the sine
  for (int e = 8 * N; e < (P - 8) * N; ++e) {
    EXPECT_NEAR(g.monde[1]->ValeurSinc[e], scipy[e], 1e-2) << e;
    EXPECT_NEAR(g.monde[1]->ValeurSinc[e], std::sin(2 * M_PI * 3 * e / (P * N)), 1e-2) << e;
  }
}

}  // namespace
