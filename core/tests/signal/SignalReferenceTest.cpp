// Checks against numpy and scipy (ref/gen_signal.py, output ref/signal_ref.inc).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "base/Reglages.h"
#include "signal/Derivees.h"
#include "signal/Fft.h"
#include "signal/Lissage.h"
#include "signal/Pics.h"
#include "signal/Sonagramme.h"
#include "signal/Splines.h"

namespace {
#include "ref/signal_ref.inc"

// Taking the array by reference lets the compiler deduce its length N, so V works on the reference
// tables themselves but not on the bare pointers kept in the case structs.
template <size_t N>
TVecteur V(const double (&a)[N]) {
  return TVecteur(std::begin(a), std::end(a));
}

class SignalReference : public ::testing::Test {
protected:
  // The tests change global settings such as the window or the zero completion, and the FFT tables
  // outlive a call. Without both resets a test's result would depend on those run before it.
  void SetUp() override {
    resetReglages();
    resetEtatFFT();
  }
};

// The tolerance is relative to the expected value, with echelle as a floor so that references near
// zero don't demand impossible precision. With 1e-9 and a scale of 1, a reference of 1000 allows
// 1e-6 and one of 0.01 allows 1e-9. A failed ASSERT_GE leaves only this helper, not the calling
// test.
void ProcheRelatif(const TVecteur& calcule, const double* attendu, size_t n, double tolerance, double echelle) {
  ASSERT_GE(calcule.size(), n);
  for (size_t i = 0; i < n; ++i)
    EXPECT_NEAR(calcule[i], attendu[i], tolerance * std::max(std::fabs(attendu[i]), echelle)) << i;
}

TEST_F(SignalReference, DeriveesCommeSavgolFilter) {
  const TVecteur x = V(DerivX), y = V(DerivY);
  const int n = static_cast<int>(x.size());
  for (const CasSavgol& c : CasSavgols) {
    SCOPED_TRACE(::testing::Message() << "fenetre " << c.nbre << " degre " << c.degre);
    TVecteur d1, d2;
    DeriveeVecteur(x, y, n, c.nbre, c.degre, d1);
    ProcheRelatif(d1, c.d1, n, 1e-9, 1.0);
    DeriveeSecondeVecteur(x, y, n, c.nbre, c.degre, d2);
    ProcheRelatif(d2, c.d2, n, 1e-9, 1.0);
  }
}

TEST_F(SignalReference, DeriveesSurDesDatesCommePolyfit) {
  // abscissas near 45,000 days with steps near 0.001: the local fits keep full precision
  const TVecteur x = V(DatesX), y = V(DatesY);
  const int n = static_cast<int>(x.size());
  struct Cas {
    int nbre, degre;
    const double* ref;
  };
  for (Cas c : {Cas{7, 3, Dates_7_3}, Cas{7, 2, Dates_7_2}, Cas{5, 2, Dates_5_2}}) {
    TVecteur d;
    DeriveeVecteur(x, y, n, c.nbre, c.degre, d);
    // Doubles near 45,000 are about 7e-12 apart, so a step of 0.001 is itself known only to some
    // 7e-9 in relative terms. That is why the tolerance is looser than the 1e-9 used above.
    ProcheRelatif(d, c.ref, n, 1e-7, 1.0);
  }
}

TEST_F(SignalReference, AkimaCommeScipy) {
  const TVecteur xs = V(AkimaX), ys = V(AkimaY), q = V(AkimaQ);
  TVecteur Y;
  InterpoleAkima(q, static_cast<int>(q.size()), xs, Y, static_cast<int>(xs.size()), ys);
  for (size_t i = 0; i < q.size(); ++i) {
    if (std::isnan(AkimaRef[i]))
      EXPECT_TRUE(std::isnan(Y[i])) << i;
    else
      EXPECT_NEAR(Y[i], AkimaRef[i], 1e-12) << i;
  }
  // queries sparser than the data land on their own piece
  TVecteur qs, ref;
  // Taking one query in 17 can skip several data intervals at once, so the search for the piece
  // must be able to advance by more than one. qs and ref grow together, which keeps their indices
  // matched although NaN references are left out.
  for (size_t i = 0; i < q.size(); i += 17)
    if (!std::isnan(AkimaRef[i])) {
      qs.push_back(q[i]);
      ref.push_back(AkimaRef[i]);
    }
  TVecteur Ys;
  InterpoleAkima(qs, static_cast<int>(qs.size()), xs, Ys, static_cast<int>(xs.size()), ys);
  for (size_t i = 0; i < qs.size(); ++i) EXPECT_NEAR(Ys[i], ref[i], 1e-12) << qs[i];
}

TEST_F(SignalReference, BsplineCommeScipy) {
  struct Cas {
    int N, k;
    TVecteur cx, cy;
    const double *X, *Y;
  };
  const Cas cas[] = {{9, 4, V(BsplineCX_9_4), V(BsplineCY_9_4), BsplineX_9_4, BsplineY_9_4},
                     {6, 3, V(BsplineCX_6_3), V(BsplineCY_6_3), BsplineX_6_3, BsplineY_6_3}};
  for (const Cas& c : cas) {
    TVecteur X, Y;
    // The count is passed by reference and comes back as the number of curve points, so a copy of
    // the const case is handed over.
    int N = c.N;
    CourbeBspline(c.cx, c.cy, c.k, X, Y, N);
    ASSERT_EQ(N, 1025);
    // The curve must start and end on its outer control points exactly. The reference tables hold
    // the 1023 interior points only, so curve point j is compared with entry j - 1.
    EXPECT_EQ(X[0], c.cx[0]);
    EXPECT_EQ(Y[1024], c.cy.back());
    for (int j = 1; j < 1024; ++j) {
      EXPECT_NEAR(X[j], c.X[j - 1], 1e-12) << j;
      EXPECT_NEAR(Y[j], c.Y[j - 1], 1e-12) << j;
    }
  }
}

TEST_F(SignalReference, LissagesCommeLfilterEtConvolve) {
  const TVecteur x = V(LissageX);
  const int n = static_cast<int>(x.size());
  TVecteur y;
  LissageExponentiel(x, y, 5, n);
  ProcheRelatif(y, LissageExpo5, n, 1e-14, 1.0);
  MoyenneGlissanteCentree(x, y, 3, n);
  // Only full windows of 7 points are compared, since those at the ends are shortened. The first
  // full window is centred on j = 3, which is entry 0 of the reference.
  for (int j = 3; j + 3 < n; ++j) EXPECT_NEAR(y[j], MoyenneCentree3[j - 3], 1e-14) << j;
}

TEST_F(SignalReference, SpectreCommeRfft) {
  reglages().ComplementZero = true;
  const TVecteur y = V(SpectreY);
  const int n = static_cast<int>(y.size());
  TVecteur t(n);
  for (int i = 0; i < n; ++i) t[i] = i * 0.5;
  TVecteur ampl, im, re, fenetre, abscisse, freq;
  double T = 0;
  int N = 0;
  ASSERT_TRUE(CalculSpectre(0, n - 1, n, c_spectre, ampl, im, re, fenetre, abscisse, freq, y, t, T, N));
  ASSERT_EQ(N, n);
  // The duration counts the step after the last sample: n·0.5 and not (n - 1)·0.5. The line
  // frequencies k/T rest on it.
  EXPECT_DOUBLE_EQ(T, n * 0.5);
  for (int k = 0; k <= n / 2; ++k) {
    EXPECT_NEAR(re[k], SpectreRe[k], 1e-12) << k;
    EXPECT_NEAR(im[k], SpectreIm[k], 1e-12) << k;
    EXPECT_NEAR(ampl[k], std::hypot(SpectreRe[k], SpectreIm[k]), 1e-12) << k;
    EXPECT_DOUBLE_EQ(freq[k], k / T);
  }
}

TEST_F(SignalReference, PoidsDesFenetres) {
  struct Cas {
    int fenetre;
    const double* ref;
  };
  for (Cas c : {Cas{fenetreHamming, Hamming64}, Cas{fenetreBlackman, Blackman64}}) {
    reglages().FenetreFFT = c.fenetre;
    // The tables must be prepared after the window is chosen. Both passes ask for size 64, so the
    // change of window alone has to renew the weights.
    ASSERT_TRUE(PrepareTablesFFT(64));
    for (int k = 0; k < 64; ++k) EXPECT_NEAR(etatFFT().PoidsFenetre[k], c.ref[k], 1e-15) << k;
  }
}

TEST_F(SignalReference, EnveloppeCommeHilbert) {
  const int n = 1024;
  TVecteur y(n), t(n);
  for (int i = 0; i < n; ++i) {
    t[i] = i / 1024.0;
    y[i] = 0.7 + (1 + 0.5 * std::cos(2 * std::numbers::pi * 3 * i / 1024)) *
                     std::cos(2 * std::numbers::pi * 40 * i / 1024 + 0.2);
  }
  TVecteur ampl, im, re, fenetre, abscisse, freq, env;
  double T = 0;
  int N = 0;
  ASSERT_TRUE(CalculSpectre(0, n - 1, n, c_enveloppe, ampl, im, re, fenetre, abscisse, freq, y, t, T, N));
  // the caller mirrors the upper half of the spectrum before any inverse transform
  for (int k = N / 2 + 1; k < N; ++k) {
    re[k] = re[N - k];
    im[k] = -im[N - k];
  }
  ASSERT_TRUE(CalculEnveloppe(n, N, t, im, re, env, T));
  // The first and last 50 samples are left out of the comparison.
  for (int i = 50; i < n - 50; ++i) EXPECT_NEAR(env[i], EnveloppeRef[i], 1e-3) << i;
}

TEST_F(SignalReference, SonagrammeCommeSpectrogram) {
  const double fe = 8000;
  TVecteur y(8000);
  for (int i = 0; i < 8000; ++i) {
    const double t = i / fe;
    // A sweep whose frequency 200 + 800t rises from 200 to 1000 Hz in the second, plus a steady
    // 1500 Hz line at 0.3.
    y[i] = std::sin(2 * std::numbers::pi * (200 * t + 400 * t * t)) + 0.3 * std::sin(2 * std::numbers::pi * 1500 * t);
  }
  reglages().PasSonagramme = 0.128;
  TEtatSonagramme s;
  CalculSonagramme(8000, y, fe, s);
  ASSERT_EQ(s.PasEchantillonsSon, 1024);
  ASSERT_EQ(s.Decimation, 2);
  ASSERT_EQ(s.LongueurSegment, 512);
  ASSERT_EQ(s.NbreLignesSon, SonLignes);
  EXPECT_DOUBLE_EQ(s.DeltaFreqSon, fe / 2048);
  for (int i = 0; i < SonLignes; ++i)
    for (int k = 1; k < 512; ++k)
      EXPECT_NEAR(s.Sonagramme[i * TailleSonagramme + k], SonRef[i * 511 + k - 1], 2e-6) << i << " " << k;
}

TEST_F(SignalReference, PicsCommeFindPeaks) {
  const TVecteur A = V(PicsA);
  const int n = static_cast<int>(A.size());
  TVecteur F(n);
  for (int i = 0; i < n; ++i) F[i] = i * 0.25;
  reglages().SeuilHarmonique = 0.05;
  TlistePic liste;
  liste.CherchePicEnv(A, F, n, 1e-9);  // spacing too small to merge any peak
  // scipy's local maxima past line 2 (the fundamental 20 div 8) and above 5 % of the fundamental, in line order
  std::vector<double> attendus;
  for (int i : PicsIndex) attendus.push_back(F[i]);
  // Sorting gives the order of PicsIndex. The exact comparison then fails on a missing or extra
  // peak, and also if a peak's frequency were not precisely that of its line.
  liste.TriFrequence();
  EXPECT_EQ(liste.picsF, attendus);
}

}  // namespace
