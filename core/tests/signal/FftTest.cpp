#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>
#include <thread>

#include "base/Reglages.h"
#include "signal/Fft.h"
#include "signal/Sonagramme.h"

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

class Fft : public ::testing::Test {
protected:
  void SetUp() override {
    resetReglages();
    resetEtatFFT();
  }
  // the spectrum of y(t) over the whole column
  bool Spectre(const TVecteur& y, const TVecteur& t, TcalculFFT calcul = c_spectre, int NmesMax = 1 << 20) {
    return CalculSpectre(0, static_cast<int>(y.size()) - 1, NmesMax, calcul, ampl, im, re, fenetre, abscisse, freq, y,
                         t, T, N);
  }
  TVecteur ampl, im, re, fenetre, abscisse, freq;
  double T = 0;
  int N = 0;
};

TVecteur Temps(int n, double pas) {
  TVecteur t(n);
  for (int i = 0; i < n; ++i) t[i] = i * pas;
  return t;
}

TEST_F(Fft, SinusDAmplitude3SelonLaFenetre) {
  const int n = 1024;
  const TVecteur t = Temps(n, 1e-3);
  TVecteur y(n);
  for (int i = 0; i < n; ++i) y[i] = 3 * std::sin(2 * Pi * 32 * i / n + 0.4);
  struct Cas {
    int fenetre;
    double tolerance;
  };
  for (Cas c : {Cas{fenetreRectangle, 1e-12}, Cas{fenetreHamming, 1e-3}, Cas{fenetreToitPlat, 1e-3},
                Cas{fenetreBlackman, 1e-3}, Cas{fenetreRectangleCorrige, 1e-9}}) {
    reglages().FenetreFFT = c.fenetre;
    reglages().ComplementZero = true;
    ASSERT_TRUE(Spectre(y, t)) << c.fenetre;
    EXPECT_EQ(N, 1024);
    EXPECT_NEAR(ampl[32], 3, 3 * c.tolerance) << c.fenetre;
    EXPECT_NEAR(freq[32], 32 / 1.024, 1e-9);
  }
  // flat top at k = 0: 0.2156 - 0.416 + 0.2781 - 0.0836 + 0.0069
  reglages().FenetreFFT = fenetreToitPlat;
  PrepareTablesFFT(64);
  EXPECT_NEAR(etatFFT().PoidsFenetre[0], 0.001, 1e-15);
  EXPECT_EQ(etatFFT().CorrectionFenetre, 4.638);
}

TEST_F(Fft, RectangleCorrigeEntreDeuxRaies) {
  // 20.3 periods: the plain rectangle spreads the line, the corrected one finds amplitude and frequency again
  const int n = 1024;
  const TVecteur t = Temps(n, 1.0 / n);
  TVecteur y(n);
  for (int i = 0; i < n; ++i) y[i] = 3 * std::cos(2 * Pi * 20.3 * t[i] + 0.7);
  reglages().ComplementZero = true;
  ASSERT_TRUE(Spectre(y, t));
  EXPECT_LT(ampl[20], 2.7);
  reglages().FenetreFFT = fenetreRectangleCorrige;
  ASSERT_TRUE(Spectre(y, t));
  EXPECT_NEAR(ampl[20], 3, 0.05);
  EXPECT_NEAR(freq[20], 20.3, 0.02);
  EXPECT_NEAR(1 / T, 20.3 / 20, 0.001);
}

TEST_F(Fft, ConstanteEtInverse) {
  const int n = 256;
  const TVecteur t = Temps(n, 0.01);
  TVecteur y(n, 1.75);
  reglages().ComplementZero = true;
  ASSERT_TRUE(Spectre(y, t));
  EXPECT_NEAR(ampl[0], 1.75, 1e-14);
  for (int k = 1; k <= N / 2; ++k) EXPECT_NEAR(ampl[k], 0, 1e-14);
  // a signal comes back from its spectrum once the upper half is mirrored
  for (int i = 0; i < n; ++i) y[i] = std::sin(0.37 * i) + 0.2 * std::cos(1.1 * i) + 0.5;
  ASSERT_TRUE(Spectre(y, t));
  for (int k = N / 2 + 1; k < N; ++k) {
    re[k] = re[N - k];
    im[k] = -im[N - k];
  }
  TVecteur z;
  ASSERT_TRUE(TransformeeInverse(n, N, 0, c_spectre, im, re, z, t, T));
  for (int i = 0; i < n; ++i) EXPECT_NEAR(z[i], y[i], 1e-12) << i;
  // through a window and back: the weights are divided out again
  for (int f : {fenetreHamming, fenetreToitPlat, fenetreBlackman}) {
    reglages().FenetreFFT = f;
    ASSERT_TRUE(Spectre(y, t));
    for (int k = N / 2 + 1; k < N; ++k) {
      re[k] = re[N - k];
      im[k] = -im[N - k];
    }
    ASSERT_TRUE(TransformeeInverse(n, N, 0, c_spectre, im, re, z, t, T));
    EXPECT_EQ(std::isnan(z[0]), f == fenetreBlackman);  // a zero weight cannot be divided out
    for (int i = 1; i < n; ++i) EXPECT_NEAR(z[i], y[i], 1e-9) << f << " " << i;
  }
}

TEST_F(Fft, CompletionOuReechantillonnage) {
  const int n = 1000;
  const TVecteur t = Temps(n, 0.001);
  TVecteur y(n);
  for (int i = 0; i < n; ++i) y[i] = std::cos(2 * Pi * 50 * t[i]);
  ASSERT_TRUE(Spectre(y, t));
  EXPECT_EQ(N, 1024);
  EXPECT_FALSE(etatFFT().FFTavecComplement);
  EXPECT_EQ(etatFFT().FacteurAmplitude, 1);
  EXPECT_DOUBLE_EQ(abscisse[N - 1], t[n - 1]);
  reglages().ComplementZero = true;
  ASSERT_TRUE(Spectre(y, t));
  EXPECT_EQ(N, 1024);
  EXPECT_TRUE(etatFFT().FFTavecComplement);
  EXPECT_DOUBLE_EQ(etatFFT().FacteurAmplitude, 1024 / 1000.0);
  EXPECT_EQ(fenetre[n], 0);
  EXPECT_DOUBLE_EQ(T, 1.024);
  EXPECT_NEAR(ampl[0], std::fabs(std::accumulate(y.begin(), y.end(), 0.0)) / 1000, 1e-12);
  ASSERT_TRUE(Spectre(y, t, c_correlation, 2048));
  EXPECT_EQ(N, 2048);
  ASSERT_TRUE(Spectre(y, t, c_correlation, 2047));
  EXPECT_EQ(N, 1024);
}

TEST_F(Fft, SpectreFin) {
  // 1000 samples of a 50 Hz sine, zero-completed to 16384 points: the line stays at amplitude 2, 16 times finer
  const int n = 1000;
  TVecteur x(n);
  for (int i = 0; i < n; ++i) x[i] = 2 * std::sin(2 * Pi * 50 * i / 1000.0);
  reglages().FenetreFFT = fenetreHamming;
  TVecteur a, f;
  ASSERT_TRUE(CalculSpectreInterpole(n, 16384, x, a, f, 1.0));
  EXPECT_EQ(reglages().FenetreFFT, fenetreHamming);
  EXPECT_DOUBLE_EQ(f[1], 1 / 16.384);
  const int k = static_cast<int>(std::max_element(a.begin(), a.begin() + 8193) - a.begin());
  EXPECT_NEAR(f[k], 50, f[1]);
  EXPECT_NEAR(a[k], 2, 0.01);
  EXPECT_FALSE(CalculSpectreInterpole(n, 1000, x, a, f, 1.0));
  EXPECT_FALSE(CalculSpectreInterpole(2000, 16384, x, a, f, 1.0));
}

TEST_F(Fft, EntreesRefusees) {
  TVecteur y = {1, 2}, t = {0, 1};
  ampl = {42};
  EXPECT_FALSE(Spectre(y, t));  // fewer than 3 points
  EXPECT_EQ(ampl, TVecteur{42});
  y = {1, 2, 3, 4};
  t = {0, 1, 2, -1};  // abscissas that do not increase
  EXPECT_FALSE(Spectre(y, t));
  t = {0, 0, 0, 0};
  EXPECT_FALSE(Spectre(y, t));
  t = {0, 1, 2};  // shorter than the values
  EXPECT_FALSE(CalculSpectre(0, 3, 10, c_spectre, ampl, im, re, fenetre, abscisse, freq, y, t, T, N));
  EXPECT_FALSE(PrepareTablesFFT(1000));
  EXPECT_FALSE(PrepareTablesFFT(1 << 21));
  EXPECT_FALSE(PrepareTablesFFT(0));
  // missing values: the spectrum is missing too, computed without fault
  y = TVecteur(16, nan);
  t = Temps(16, 1);
  ASSERT_TRUE(Spectre(y, t));
  EXPECT_TRUE(std::isnan(ampl[3]));
}

TEST_F(Fft, ColonneLaPlusLongue) {
  const int n = 1 << 20;
  const TVecteur t = Temps(n, 1e-4);
  TVecteur y(n);
  for (int i = 0; i < n; ++i) y[i] = 2 * std::sin(2 * Pi * 1000.0 * i / n);
  reglages().ComplementZero = true;
  ASSERT_TRUE(Spectre(y, t, c_correlation, n));
  EXPECT_EQ(N, n);
  EXPECT_NEAR(ampl[1000], 2, 1e-9);
  EXPECT_NEAR(ampl[999], 0, 1e-9);
}

TEST_F(Fft, PhaseEtFondamental) {
  TVecteur r = {5, 1, 0, -1}, i = {0, 1, 2, 0}, phase;
  CalculPhaseFFT(phase, r, i, 4);
  EXPECT_NEAR(phase[1], 45, 1e-12);
  EXPECT_NEAR(phase[2], 90, 1e-12);
  EXPECT_NEAR(phase[3], 180, 1e-12);
  reglages().AngleEnDegre = false;
  CalculPhaseFFT(phase, r, i, 4);
  EXPECT_NEAR(phase[1], Pi / 4, 1e-15);
  // the second harmonic is the strongest line, the half-index lines carry more than half of it
  TVecteur A(1024, 0.0);
  A[40] = 0.8;
  A[80] = 1.0;
  A[120] = 0.3;
  EXPECT_EQ(ChercheFondamental(1024, A), 40);
  A[40] = 0.1;  // too weak: the strongest line stands
  A[120] = 0;
  EXPECT_EQ(ChercheFondamental(1024, A), 80);
  EXPECT_EQ(ChercheFondamental(1024, TVecteur(1024, 0.0)), 1);
  EXPECT_EQ(ChercheFondamental(0, TVecteur{}), 1);
  EXPECT_EQ(MaxHorsContinu(1024, A), 1.0);
}

// Two threads making spectra of different sizes at once, each with its own tables, find what one thread finds.
TEST_F(Fft, SpectresSurDeuxFils) {
  auto spectre = [](int n) {
    TVecteur y(n), t(n), ampl, im, re, fenetre, abscisse, freq;
    for (int i = 0; i < n; ++i) {
      t[i] = i / 1000.0;
      y[i] = std::sin(2 * Pi * 50 * t[i]) + 0.25 * std::cos(2 * Pi * 120 * t[i]);
    }
    double T;
    int N;
    EXPECT_TRUE(CalculSpectre(0, n - 1, 1 << 20, c_spectre, ampl, im, re, fenetre, abscisse, freq, y, t, T, N));
    return ampl;
  };
  const TVecteur a = spectre(1024), b = spectre(4096);
  bool memesA = true, memesB = true;
  std::thread filA([&] {
    for (int k = 0; k < 40; ++k) memesA = memesA && spectre(1024) == a;
  });
  std::thread filB([&] {
    for (int k = 0; k < 40; ++k) memesB = memesB && spectre(4096) == b;
  });
  filA.join();
  filB.join();
  EXPECT_TRUE(memesA);
  EXPECT_TRUE(memesB);
}

TEST_F(Fft, TaillesDuSonagramme) {
  struct Cas {
    double fe, pas, freqMax;
    int pasEchantillons, D, L;
    double freqMaxApres;
  };
  // the 200 Hz board signal meets the floor of 32 samples per line: the frequency step stays fe/(1024·D)
  TEtatSonagramme s;
  for (Cas c : {Cas{44100, 0.03, 22050, 1323, 2, 661, 22050}, Cas{8000, 0.03, 5000, 240, 1, 240, 4000},
                Cas{200, 0.025, 5000, 32, 1, 32, 100}}) {
    reglages().PasSonagramme = c.pas;
    reglages().FreqMaxSonagramme = c.freqMax;
    TVecteur y(20000);
    for (size_t i = 0; i < y.size(); ++i) y[i] = std::sin(0.05 * i);
    CalculSonagramme(static_cast<int>(y.size()), y, c.fe, s);
    EXPECT_EQ(s.PasEchantillonsSon, c.pasEchantillons) << c.fe;
    EXPECT_EQ(s.Decimation, c.D);
    EXPECT_EQ(s.LongueurSegment, c.L);
    EXPECT_DOUBLE_EQ(s.DeltaFreqSon, c.fe / 1024 / c.D);
    EXPECT_EQ(reglages().FreqMaxSonagramme, c.freqMaxApres);
    EXPECT_EQ(s.NbreLignesSon, std::min(19999 / c.pasEchantillons, 1024));
    EXPECT_EQ(etatFFT().TailleFFTPrete, 0);
  }
  // bad rates and too short a signal leave the last sonagram
  const int lignes = s.NbreLignesSon;
  for (double fe : {0.0, -5.0, nan, 1e300}) CalculSonagramme(100, TVecteur(100, 1.0), fe, s);
  CalculSonagramme(1, TVecteur(1, 1.0), 8000, s);
  EXPECT_EQ(s.NbreLignesSon, lignes);
}

}  // namespace

// Forward and inverse transforms alternating over sizes give the same lines as fresh tables.
TEST(TablesFFT, AlternatingDirectionsAndSizesKeepTheTablesRight) {
  auto transforme = [](int N, bool inverse, double graine) {
    if (inverse) PrepareTablesInverse(N); else PrepareTablesFFT(N);
    TVecteur x(N), re(N), im(N);
    for (int i = 0; i < N; ++i) x[i] = std::sin(graine * i) + 0.25 * std::cos(3 * graine * i);
    const TEtatFFT& e = etatFFT();
    for (int i = 0; i < N; ++i) {
      re[e.IndexBits[i]] = x[i];
      im[i] = 0;
    }
    TransformeeFourier(N, re, im, false);
    return re;
  };
  resetEtatFFT();
  std::vector<std::pair<int, bool>> suite = {{64, false}, {64, true}, {64, false}, {128, true}, {64, false},
                                             {128, false}, {128, true}, {128, true}, {64, true}};
  for (auto [N, inverse] : suite) {
    const TVecteur obtenu = transforme(N, inverse, 0.1);
    resetEtatFFT();
    const TVecteur frais = transforme(N, inverse, 0.1);
    for (int i = 0; i < N; ++i) EXPECT_EQ(obtenu[i], frais[i]) << N << " " << inverse << " " << i;
  }
}

namespace {

int Renverse(int v, int bits) {
  int r = 0;
  for (int b = 0; b < bits; ++b, v >>= 1) r = (r << 1) | (v & 1);
  return r;
}

// The plain radix-2 stages on bit-reversed input, every stage over the whole column, twiddles e^(signe·2iπk/N).
void Litteral(int N, TVecteur& re, TVecteur& im, double signe) {
  for (int le = 2; le <= N; le <<= 1) {
    const int g = N / le;
    for (int j = 0; j < N; j += le)
      for (int k = 0; k < le / 2; ++k) {
        const double c = std::cos(signe * 2 * Pi * k * g / N), s = std::sin(signe * 2 * Pi * k * g / N);
        const int i1 = j + k, i2 = i1 + le / 2;
        const double tr = re[i2] * c - im[i2] * s, ti = im[i2] * c + re[i2] * s;
        re[i2] = re[i1] - tr;
        im[i2] = im[i1] - ti;
        re[i1] += tr;
        im[i1] += ti;
      }
  }
}

TVecteur Melange(int n, double graine) {
  TVecteur v(n);
  for (int i = 0; i < n; ++i) v[i] = std::sin(graine * i + 0.3) + 0.5 * std::cos(0.77 * graine * i * i);
  return v;
}

}  // namespace

// Large columns are placed and transformed in cache-sized pieces: the same placement and, butterfly for butterfly,
// the same lines as the plain algorithm, whatever the size.
TEST(TransformeeFFT, SameLinesAsThePlainStagesAtEverySize) {
  resetReglages();
  resetEtatFFT();
  for (int L : {1, 2, 3, 10, 12, 13, 14, 15}) {
    const int N = 1 << L;
    ASSERT_TRUE(PrepareTablesFFT(N));
    TVecteur x = Melange(N, 0.1), re, im;
    FenetreEtPermute(x, re, im, N);
    for (int i = 0; i < N; ++i) {
      ASSERT_EQ(re[Renverse(i, L)], x[i]) << N << " " << i;
      ASSERT_EQ(im[i], 0.0);
    }
    im = Melange(N, 0.37);
    TVecteur R = re, I = im;
    TransformeeFourier(N, re, im, false);
    // the plain stages with the twiddles of the tables, and the same halving
    const TEtatFFT& e = etatFFT();
    for (int le = 2; le <= N; le <<= 1)
      for (int j = 0; j < N; j += le)
        for (int k = 0; k < le / 2; ++k) {
          const int i1 = j + k, i2 = i1 + le / 2, w = k * (N / le);
          const double tr = R[i2] * e.CosFFT[w] - I[i2] * e.SinFFT[w], ti = I[i2] * e.CosFFT[w] + R[i2] * e.SinFFT[w];
          R[i2] = R[i1] - tr;
          I[i2] = I[i1] - ti;
          R[i1] += tr;
          I[i1] += ti;
        }
    for (int i = 0; i < N; ++i) {
      ASSERT_EQ(re[i], R[i] * 0.5) << N << " " << i;
      ASSERT_EQ(im[i], I[i] * 0.5) << N << " " << i;
    }
  }
}

// The inverse keeps the real part of the full complex inverse, also of a spectrum whose upper half is not the
// mirror of the lower one and whose lines 0 and N/2 are not real.
TEST(TransformeeFFT, InverseIsTheRealPartOfTheFullInverse) {
  resetReglages();
  resetEtatFFT();
  for (int L : {1, 3, 14}) {
    const int N = 1 << L;
    const TVecteur re = Melange(N, 0.2), im = Melange(N, 0.45);
    TVecteur t(N), y;
    for (int i = 0; i < N; ++i) t[i] = i;
    ASSERT_TRUE(TransformeeInverse(N, N, 0, c_spectre, im, re, y, t, N));
    // line 0 doubled, bit-reversed, inverse stages, halved
    TVecteur R(N), I(N);
    for (int i = 0; i < N; ++i) {
      R[Renverse(i, L)] = re[i];
      I[Renverse(i, L)] = im[i];
    }
    R[0] *= 2;
    I[0] *= 2;
    Litteral(N, R, I, 1);
    double echelle = 0;
    for (int i = 0; i < N; ++i) echelle = std::max(echelle, std::fabs(R[i]));
    for (int i = 0; i < N; ++i) ASSERT_NEAR(y[i], 0.5 * R[i], 1e-13 * echelle) << N << " " << i;
  }
}
