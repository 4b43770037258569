// The Fourier window's spectra against numpy and scipy (ref/gen_fourier.py): bars of each analysis window, the
// "puissance" and "réduite" ordinates, the peaks against find_peaks, the fine spectrum and the resolution rounding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "PageEssai.h"
#include "base/Reglages.h"
#include "calcul/SpectresFourier.h"
#include "data/Contexte.h"
#include "data/Page.h"
#include "signal/Fft.h"

namespace {
#include "ref/fourier_ref.inc"

constexpr double Pi = std::numbers::pi;

// The tests share page 1 of the context and the global settings. Each one fills the page, sets
// what it needs in reglages(), then calls SpectrePage, which has to come after both.
class SpectresReference : public PageEssai {
protected:
  // n samples at fe Hz of f(t)
  template <class F>
  static Tpage& Page(int n, double fe, F f) {
    // This is a reference into the shared context, so a second call refills the same page and
    // changes what an earlier reference sees.
    Tpage& p = ctx().page(1);
    EXPECT_TRUE(p.SetNmes(n));
    for (int r = 0; r < n; ++r) {
      (*p.ValeurVar[0])[r] = r / fe;
      (*p.ValeurVar[1])[r] = f(r / fe);
    }
    // The page is reused from call to call, so finFFT goes back to -1 instead of keeping an
    // earlier value.
    p.finFFT = -1;
    return p;
  }
  static Tpage& DeuxTonsPage() {
    return Page(8192, 8192, [](double t) { return 0.2 + std::sin(2 * Pi * 100 * t) + 0.3 * std::sin(2 * Pi * 300 * t); });
  }
  static std::vector<int> Indices(const std::vector<TpicFFT>& pics, const TspectreFFT& s) {
    std::vector<int> r;
    // F[1] is the line spacing, so s must be the spectrum the peaks came from. Rounding absorbs
    // floating-point error: 299.9999 Hz at 1 Hz spacing gives 300.
    for (const TpicFFT& p : pics) r.push_back(static_cast<int>(std::lround(p.f / s.F[1])));
    return r;
  }
};

TEST_F(SpectresReference, BarsOfEachWindowMatchScaledRfft) {
  for (int fenetre = 0; fenetre < 4; ++fenetre) {
    reglages().FenetreFFT = fenetre;
    TspectreFFT s;
    ASSERT_TRUE(SpectrePage(DeuxTonsPage(), 1, s)) << fenetre;
    ASSERT_EQ(s.n, 4096);
    EXPECT_NEAR(s.principal, 1.0, 2e-3) << fenetre;
    for (int i = 0; i < 512; ++i) EXPECT_NEAR(s.A[i], DeuxTons[fenetre][i], 5e-4) << fenetre << " line " << i;
    EXPECT_DOUBLE_EQ(s.F[100], 100.0);
  }
}

TEST_F(SpectresReference, OrdinatesAgainstPeriodogramAndReducedAmplitudes) {
  struct Cas {
    int ordonnee;
    const double* ref;
    double tolerance;
  } cas[] = {{ordPuissance, DeuxTonsPuissance, 1e-9}, {ordReduite, DeuxTonsReduite, 1e-9}};
  for (const Cas& c : cas) {
    TspectreFFT s;
    // PrepareOrdonnee rewrites s.A in place, so each ordinate starts from a newly computed
    // spectrum.
    ASSERT_TRUE(SpectrePage(DeuxTonsPage(), 1, s));
    double FreqMax = 0;
    PrepareOrdonnee(s, c.ordonnee, false, 0.005, FreqMax);
    // The last of 4096 lines that start at 0 and are 1 Hz apart.
    EXPECT_DOUBLE_EQ(FreqMax, 4095.0);
    for (int i = 0; i < 512; ++i) EXPECT_NEAR(s.A[i], c.ref[i], c.tolerance) << c.ordonnee << " line " << i;
  }
}

TEST_F(SpectresReference, PeaksOfTwoTonesAreTheTwoLines) {
  TspectreFFT s;
  ASSERT_TRUE(SpectrePage(DeuxTonsPage(), 1, s));
  double FreqMax = 0;
  PrepareOrdonnee(s, ordAmplitude, false, 0.005, FreqMax);
  TlistePic liste;
  const std::vector<TpicFFT> lignes = CherchePics(s.A, s.F, s.n, 0.005, false, FreqMax, 1, liste);
  EXPECT_EQ(Indices(lignes, s), std::vector<int>(std::begin(DeuxTonsPics), std::end(DeuxTonsPics)));
  ASSERT_EQ(liste.nbre(), 2);
  EXPECT_EQ(liste.index, 1);
  // the list ends sorted by amplitude, the largest first
  EXPECT_NEAR(liste.picsF[0], 100, 1e-9);
  EXPECT_NEAR(liste.picsH[0], 1, 1e-6);
  EXPECT_NEAR(liste.picsH[1], 0.3, 1e-6);
}

TEST_F(SpectresReference, NoisyZeroCompletedSpectrumAndItsPeaks) {
  reglages().ComplementZero = true;
  Tpage& p = Page(5000, 5000, [](double) { return 0.0; });
  // The zeros written by Page are only placeholders; the reference noise replaces them before the
  // spectrum is computed.
  for (int r = 0; r < 5000; ++r) (*p.ValeurVar[1])[r] = BruitY[r];
  TspectreFFT s;
  ASSERT_TRUE(SpectrePage(p, 1, s));
  // The 5000 samples are completed with zeros to 8192, half of which is 4096.
  ASSERT_EQ(s.n, 4096);
  for (int i = 0; i < 1024; ++i) EXPECT_NEAR(s.A[i], BruitA[i], 1e-9) << i;
  EXPECT_EQ(ChercheFondamental(s.n, s.A), BruitFondamental);
  // every listed peak is one of find_peaks' local maxima above the threshold
  TlistePic liste;
  const std::vector<TpicFFT> lignes = CherchePics(s.A, s.F, s.n, 0.005, false, s.F[s.n - 1], 1, liste);
  const std::set<int> reference(std::begin(BruitPics), std::end(BruitPics));
  ASSERT_FALSE(lignes.empty());
  // The check goes one way only: a find_peaks maximum absent from lignes does not fail the test.
  for (int i : Indices(lignes, s)) EXPECT_TRUE(reference.count(i)) << i;
  EXPECT_TRUE(reference.count(BruitFondamental));
}

TEST_F(SpectresReference, FinePeaksWithinOneFineBinOfZeroPaddedRfft) {
  reglages().FenetreFFT = 1;
  // Both frequencies lie between the 1 Hz lines of the plain spectrum, so only the fine one can
  // place them.
  Tpage& p = Page(8192, 8192, [](double t) { return std::sin(2 * Pi * 100.37 * t) + 0.5 * std::sin(2 * Pi * 301.7 * t); });
  TspectreFFT s;
  ASSERT_TRUE(SpectrePage(p, 1, s));
  TenveloppeFFT e;
  ASSERT_TRUE(EnveloppePage(p, 1, s.principal, ordAmplitude, false, e));
  // With 131072 points the step is 8192 / 131072 = 0.0625 Hz, so the point nearest 100.37 Hz is at
  // 100.375 Hz.
  EXPECT_EQ(e.m, 16 * 8192);
  TlistePic liste;
  liste.CherchePicEnv(e.A, e.F, e.m / 2, 4096);
  // An assertion that stops the test, because the first two entries are read next.
  ASSERT_GE(liste.nbre(), 2);
  EXPECT_NEAR(liste.picsF[0], FinPics[0], FinPas);
  EXPECT_NEAR(liste.picsF[1], FinPics[1], FinPas);
}

TEST_F(SpectresReference, ResolutionAtTwoSignificantDigits) {
  // The tolerance is relative, so short and long durations are held to the same precision.
  for (size_t i = 0; i < std::size(Durees); ++i) EXPECT_NEAR(Resolution(Durees[i]), Resolutions[i], 1e-12 * Resolutions[i]) << Durees[i];
}
}  // namespace
