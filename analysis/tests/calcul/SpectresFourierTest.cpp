// The rules of the Fourier window's spectra on hand-made lines: automatic frequency scale, ordinates of a null
// spectrum, the peak cap and the exact-period search, the pages whose spectrum cannot be made, the number rules.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "PageEssai.h"
#include "calcul/SpectresFourier.h"
#include "data/Contexte.h"
#include "data/Page.h"
#include "signal/Fft.h"

namespace {
// Kept at namespace scope so that the lambdas below can use it without a capture; one with a
// capture would not convert to the plain function pointers of the case table.
constexpr double Nan = std::numeric_limits<double>::quiet_NaN();

TspectreFFT Lignes(int n, double (*a)(int)) {
  TspectreFFT s;
  s.n = n;
  s.A.resize(n + 1);
  s.F.resize(n + 1);
  for (int i = 0; i <= n; ++i) {
    s.A[i] = a(i);
    s.F[i] = 10.0 * i;
  }
  s.principal = MaxHorsContinu(n, s.A);
  s.continu = s.A[0];
  return s;
}

TEST(PrepareOrdonnee, AutomaticScaleKeepsThePowerOfTwoAboveTheLastLineOverThreshold) {
  // lines fall from 1 to 0.001 at line 38: the last one above 0.005 is line 37
  TspectreFFT s = Lignes(256, [](int i) { return i == 0 ? 0.5 : i <= 37 ? 1.0 / i : 0.001; });
  double FreqMax = 0;
  PrepareOrdonnee(s, ordAmplitude, true, 0.005, FreqMax);
  EXPECT_EQ(s.n, 64);
  EXPECT_DOUBLE_EQ(FreqMax, 630.0);
  // without the option every line stays; FreqMax only grows
  TspectreFFT t = Lignes(256, [](int i) { return i == 0 ? 0.5 : i <= 37 ? 1.0 / i : 0.001; });
  PrepareOrdonnee(t, ordAmplitude, false, 0.005, FreqMax);
  EXPECT_EQ(t.n, 256);
  // FreqMax comes in at 630 from the first spectrum and rises to the last of the 256 lines, 255 *
  // 10 = 2550.
  EXPECT_DOUBLE_EQ(FreqMax, 2550.0);
}

TEST(PrepareOrdonnee, OrdinateKinds) {
  struct Cas {
    int ordonnee;
    double continu, principal;
  } cas[] = {{ordAmplitude, 0.5, 2}, {ordPuissance, 0.25, 4}, {ordReduite, 0.5, 1}};
  // From a continuous component of 0.5 and a main line of 2, power squares both into 0.25 and 4.
  // The reduced form divides the main line by itself, giving 1, but leaves the continuous
  // component at 0.5.
  for (const Cas& c : cas) {
    TspectreFFT s = Lignes(64, [](int i) { return i == 0 ? 0.5 : i == 4 ? 2.0 : i == 3 ? 0.2 : 0.1; });
    ASSERT_DOUBLE_EQ(s.principal, 2);
    double FreqMax = 0;
    PrepareOrdonnee(s, c.ordonnee, false, 0.005, FreqMax);
    EXPECT_DOUBLE_EQ(s.A[0], c.continu) << c.ordonnee;
    EXPECT_DOUBLE_EQ(s.A[4], c.principal) << c.ordonnee;
  }
}

// With every line but the continuous one null, the main amplitude is 0, and dividing by it would
// give NaN or infinity. Both a null and a non-null continuous component are tried.
TEST(PrepareOrdonnee, ReducedNullSpectrumStaysFinite) {
  for (double v : {0.0, 3.0}) {
    TspectreFFT s = Lignes(32, [](int i) { return i == 0 ? 3.0 : 0.0; });
    s.A[0] = v;
    double FreqMax = 0;
    PrepareOrdonnee(s, ordReduite, true, 0.005, FreqMax);
    for (int i = 0; i < s.n; ++i) EXPECT_TRUE(std::isfinite(s.A[i])) << i;
    EXPECT_TRUE(std::isfinite(FreqMax));
  }
}

TEST(CherchePics, MoreThan128PeaksKeepTheLargestInIncreasingFrequency) {
  // 200 peaks every 4 lines, amplitudes growing with their line but for a large fundamental at line 8
  const int n = 1024;
  TVecteur A(n + 1, 0.0), F(n + 1);
  for (int i = 0; i <= n; ++i) F[i] = i;
  for (int k = 0; k < 200; ++k) A[12 + 4 * k] = 0.01 + 0.001 * k;
  A[8] = 1;
  TlistePic liste;
  const std::vector<TpicFFT> lignes = CherchePics(A, F, n, 0.005, false, 100, 3, liste);
  ASSERT_EQ(lignes.size(), 128u);
  for (size_t k = 1; k < lignes.size(); ++k) EXPECT_LT(lignes[k - 1].f, lignes[k].f);
  // the fundamental and the 127 largest of the comb
  EXPECT_DOUBLE_EQ(lignes[0].f, 8);
  EXPECT_DOUBLE_EQ(lignes[1].f, 12 + 4 * 73);
  EXPECT_DOUBLE_EQ(liste.picsF[0], 8);
  EXPECT_EQ(liste.index, 3);
}

TEST(CherchePics, ExactPeriodTakesEveryLineAboveThreshold) {
  const int n = 64;
  TVecteur A(n + 1, 0.0), F(n + 1);
  for (int i = 0; i <= n; ++i) F[i] = i;
  // a plateau of three lines and a rising run: no local maximum among them
  A[4] = A[5] = A[6] = 1;
  A[10] = 0.2;
  A[11] = 0.3;
  A[12] = 0.4;
  TlistePic liste;
  // local maxima only: neither the plateau nor the rising run, but the run's top
  const std::vector<TpicFFT> maxima = CherchePics(A, F, n, 0.005, false, 1e9, 1, liste);
  ASSERT_EQ(maxima.size(), 1u);
  EXPECT_DOUBLE_EQ(maxima[0].f, 12);
  const std::vector<TpicFFT> toutes = CherchePics(A, F, n, 0.005, true, 1e9, 1, liste);
  std::vector<double> f;
  for (const TpicFFT& p : toutes) f.push_back(p.f);
  // The plateau and the whole run come out in order of frequency; the null lines stay below the
  // threshold.
  EXPECT_EQ(f, (std::vector<double>{4, 5, 6, 10, 11, 12}));
}

using PagesSansSpectre = PageEssai;

TEST_F(PagesSansSpectre, MissingValuesDecreasingAbscissasAndFlatSignals) {
  struct Cas {
    const char* nom;
    double (*t)(int);
    double (*y)(int);
    bool spectre;
  } cas[] = {
      {"missing value", [](int r) { return r * 0.01; }, [](int r) { return r == 40 ? Nan : std::sin(r * 0.3); }, false},
      {"decreasing abscissa", [](int r) { return -r * 0.01; }, [](int r) { return std::sin(r * 0.3); }, false},
      {"constant abscissa", [](int) { return 1.0; }, [](int r) { return std::sin(r * 0.3); }, false},
      {"null signal", [](int r) { return r * 0.01; }, [](int) { return 0.0; }, true},
      {"constant signal", [](int r) { return r * 0.01; }, [](int) { return 2.5; }, true},
  };
  for (const Cas& c : cas) {
    // One page serves all the cases in turn, so its row count, its finFFT and both columns are set
    // again each time.
    Tpage& p = ctx().page(1);
    ASSERT_TRUE(p.SetNmes(128));
    p.finFFT = -1;
    for (int r = 0; r < 128; ++r) {
      (*p.ValeurVar[0])[r] = c.t(r);
      (*p.ValeurVar[1])[r] = c.y(r);
    }
    p.TriAfaire = false;
    TspectreFFT s;
    ASSERT_EQ(SpectrePage(p, 1, s), c.spectre) << c.nom;
    if (!c.spectre) continue;
    for (int o : {ordAmplitude, ordPuissance, ordReduite}) {
      // PrepareOrdonnee changes the spectrum it is given, so each kind of ordinate starts from a
      // fresh copy of s.
      TspectreFFT u = s;
      double FreqMax = 0;
      PrepareOrdonnee(u, o, true, 0.005, FreqMax);
      for (int i = 0; i < u.n; ++i) ASSERT_TRUE(std::isfinite(u.A[i])) << c.nom << " " << o << " " << i;
      // Holds for the null signal too: the frequency axis must keep some width even with nothing
      // to show.
      EXPECT_GT(FreqMax, 0) << c.nom;
      TenveloppeFFT e;
      if (EnveloppePage(p, 1, u.principal, o, false, e)) {
        for (int i = 0; i < e.m / 2; ++i) ASSERT_TRUE(std::isfinite(e.A[i])) << c.nom << " fine " << i;
      }
    }
  }
}

TEST(ReglesNombres, DisplayPowerContinuousComponentAndDecibelSteps) {
  // The power is a multiple of 3 that brings the number between 1 and 1000: 4095 reads 4.095 with
  // 3, and 0.5 reads 500 with -3. Zero, negative numbers and NaN take 0.
  struct Puissance {
    double f;
    int p;
  } puissances[] = {{4095, 3}, {999, 0}, {1000, 3}, {0.5, -3}, {0, 0}, {-3, 0}, {Nan, 0}, {2e6, 6}};
  for (const Puissance& c : puissances) EXPECT_EQ(PuissanceAffichage(c.f), c.p) << c.f;
  EXPECT_TRUE(ContinuSignificatif(0.2, 1));
  EXPECT_FALSE(ContinuSignificatif(1.0 / 256, 1));
  EXPECT_FALSE(ContinuSignificatif(0, 0));
  // Steps are of 10, and the limit is tested on the starting value: 200 and -200 stay put, while
  // 195 and -195 still take a full step, to 205 and -205.
  struct Pas {
    int d;
    bool monte;
    int attendu;
  } pas[] = {{-200, false, -200}, {-195, false, -205}, {200, true, 200}, {195, true, 205}, {-60, true, -50}};
  for (const Pas& c : pas) EXPECT_EQ(PasDecibel(c.d, c.monte), c.attendu) << c.d;
  EXPECT_TRUE(std::isnan(Resolution(0)));
  EXPECT_TRUE(std::isnan(Resolution(Nan)));
}
}  // namespace
