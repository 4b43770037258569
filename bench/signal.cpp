// Spectra, sonagram, derivatives, peak thinning and one-column statistics against plain references in the same
// run: FFTW 3 (FFTW_ESTIMATE, same N) for the transforms, a Savitzky-Golay convolution for the derivatives, a sort
// with mean, standard deviation and histogram for the statistics.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "ReferencePython.h"
#include "base/Reglages.h"
#include "numeric/Systeme.h"
#include "signal/Derivees.h"
#include "signal/Fft.h"
#include "signal/Pics.h"
#include "signal/Sonagramme.h"
#include "stats/Statistique.h"

#ifdef VEX_HAVE_FFTW
#include <fftw3.h>
#endif

namespace {

// A deterministic small noise in [0, m).
double Bruit(int64_t i, int m) { return static_cast<double>((i * 7919) % m); }

// Two sines plus a repeatable ripple from 0 to 1: at i = 1, 7919 mod 101 is 41, which adds 0.41.
// The script of DeriveeSavgol_ref repeats this formula, so a change here must be made there too.
TVecteur Signal(int n) {
  TVecteur y(n);
  for (int i = 0; i < n; ++i) y[i] = std::sin(0.013 * i) + 0.3 * std::sin(0.57 * i + 1) + 0.01 * Bruit(i, 101);
  return y;
}

TVecteur Temps(int n, double pas) {
  TVecteur t(n);
  // Multiplied rather than accumulated, so that rounding errors do not build up along the column.
  for (int i = 0; i < n; ++i) t[i] = i * pas;
  return t;
}

// --- one transform of N points, tables ready, permutation included
void FFT_vex(benchmark::State& state) {
  const int N = static_cast<int>(state.range(0));
  resetReglages();
  PrepareTablesFFT(N);
  const TVecteur y = Signal(N);
  TVecteur x, re(N), im(N);
  for (auto _ : state) {
    // Refilled in each iteration so that every transform starts from the same samples; the copy is
    // part of the time.
    x = y;
    FenetreEtPermute(x, re, im, N);
    TransformeeFourier(N, re, im, true);
    benchmark::DoNotOptimize(re.data());
  }
}

#ifdef VEX_HAVE_FFTW
// The real samples go in as complex numbers with a zero imaginary part. The plan is tied to these
// two arrays, so they are filled in place and freed only after it is destroyed.
void FFT_ref(benchmark::State& state) {
  const int N = static_cast<int>(state.range(0));
  const TVecteur y = Signal(N);
  fftw_complex* in = fftw_alloc_complex(N);
  fftw_complex* out = fftw_alloc_complex(N);
  fftw_plan p = fftw_plan_dft_1d(N, in, out, FFTW_FORWARD, FFTW_ESTIMATE);
  for (auto _ : state) {
    for (int i = 0; i < N; ++i) {
      in[i][0] = y[i];
      in[i][1] = 0.0;
    }
    fftw_execute(p);
    // With this factor a sine of amplitude 1 falling on a whole bin, whose raw modulus is N / 2,
    // comes out as 1.
    const double f = 2.0 / N;
    for (int i = 0; i < N; ++i) {
      out[i][0] *= f;
      out[i][1] *= f;
    }
    benchmark::DoNotOptimize(out);
  }
  fftw_destroy_plan(p);
  fftw_free(in);
  fftw_free(out);
}
#endif

// --- amplitude spectrum of 1,048,576 rows
void Spectre_vex(benchmark::State& state) {
  const int n = 1 << 20;
  resetReglages();
  const TVecteur y = Signal(n), t = Temps(n, 1e-4);
  TVecteur ampl, im, re, fenetre, abscisse, freq;
  double T;
  int N;
  // tables and columns of this size ready, as for every spectrum after the first
  CalculSpectre(0, n - 1, n, c_spectre, ampl, im, re, fenetre, abscisse, freq, y, t, T, N);
  for (auto _ : state) {
    CalculSpectre(0, n - 1, n, c_spectre, ampl, im, re, fenetre, abscisse, freq, y, t, T, N);
    benchmark::DoNotOptimize(ampl.data());
  }
}

#ifdef VEX_HAVE_FFTW
void Spectre_ref(benchmark::State& state) {
  const int n = 1 << 20;
  const TVecteur y = Signal(n);
  // A real transform of n points yields only the n / 2 + 1 bins from 0 to n / 2, the others being
  // their conjugates.
  std::vector<double> in(n), ampl(n / 2 + 1);
  fftw_complex* out = fftw_alloc_complex(n / 2 + 1);
  fftw_plan p = fftw_plan_dft_r2c_1d(n, in.data(), out, FFTW_ESTIMATE);
  for (auto _ : state) {
    std::copy(y.begin(), y.end(), in.begin());
    fftw_execute(p);
    // A sine of amplitude A on a whole bin has modulus A * n / 2, so 2 / n gives back A. The
    // constant term has no conjugate partner and is divided by n alone.
    for (int k = 0; k <= n / 2; ++k) ampl[k] = std::hypot(out[k][0], out[k][1]) * (k == 0 ? 1.0 : 2.0) / n;
    benchmark::DoNotOptimize(ampl.data());
  }
  fftw_destroy_plan(p);
  fftw_free(out);
}
#endif

// --- sonagram of 4,194,304 samples (44100 Hz, 0.03 s: 1024 lines of 661 samples, decimation 2)
void Sonagramme_vex(benchmark::State& state) {
  const int n = 1 << 22;
  resetReglages();
  const TVecteur y = Signal(n);
  TEtatSonagramme s;
  for (auto _ : state) {
    CalculSonagramme(n, y, 44100, s);
    benchmark::DoNotOptimize(s.Sonagramme.data());
  }
}

#ifdef VEX_HAVE_FFTW
void Sonagramme_ref(benchmark::State& state) {
  // 0.03 s at 44100 Hz is 1323 samples per line; taking one in D = 2 leaves 661. A line spans 2 *
  // 660 + 1 = 1321 samples, so neighbouring lines do not overlap, and the last one starts at 1023
  // * 1323 = 1,353,429, well inside the signal.
  const int n = 1 << 22, pas = 1323, D = 2, L = 661, lignes = 1024;
  const TVecteur y = Signal(n);
  std::vector<double> w(L), in(1024);
  // Hamming window, from 0.08 at the edge to 1 near the middle.
  for (int j = 0; j < L; ++j) w[j] = 0.54 - 0.46 * std::cos(2 * std::numbers::pi * j / L);
  fftw_complex* out = fftw_alloc_complex(513);
  fftw_plan p = fftw_plan_dft_r2c_1d(1024, in.data(), out, FFTW_ESTIMATE);
  std::vector<float> image(static_cast<size_t>(lignes) * 512);
  for (auto _ : state) {
    float maximum = 0;
    for (int i = 0; i < lignes; ++i) {
      // The 661 windowed samples are followed by zeros up to the 1024 points of the transform.
      std::fill(in.begin(), in.end(), 0.0);
      for (int j = 0; j < L && i * pas + j * D < n; ++j) in[j] = y[i * pas + j * D] * w[j];
      fftw_execute(p);
      for (int k = 0; k < 512; ++k) {
        image[i * 512 + k] = static_cast<float>(0.5 * std::hypot(out[k][0], out[k][1]));
        // Bin 0 is left out of the maximum so that the mean level of the signal does not set the
        // scale; after the division its own value may therefore exceed 1.
        if (k > 0) maximum = std::max(maximum, image[i * 512 + k]);
      }
    }
    for (float& v : image) v /= maximum;
    benchmark::DoNotOptimize(image.data());
  }
  fftw_destroy_plan(p);
  fftw_free(out);
}
#endif

// --- derivative of 1,048,576 rows, window 15, degree 3
void Derivee_vex(benchmark::State& state) {
  const int n = 1 << 20;
  resetReglages();
  const TVecteur y = Signal(n), x = Temps(n, 0.01);
  TVecteur d;
  for (auto _ : state) {
    DeriveeVecteur(x, y, n, 15, 3, d);
    benchmark::DoNotOptimize(d.data());
  }
}

// Savitzky-Golay: the derivative weights of the centred cubic, computed once, then one convolution.
void Derivee_ref(benchmark::State& state) {
  // m = 7 points on each side make the window of 15 used by Derivee_vex, and h is its abscissa
  // step.
  const int n = 1 << 20, m = 7;
  const double h = 0.01;
  const TVecteur y = Signal(n);
  double poids[2 * m + 1];
  for (int k = -m; k <= m; ++k) {
    // weight of point k = a1 of the cubic fitted to the unit impulse at k
    TMatriceSysteme M;
    // Normal equations of the cubic, stored from index 1 with the right-hand side in column 5.
    // Each coefficient is the sum of j^(r+c) over the window: 15 for r + c = 0, 280 for r + c = 2,
    // and 0 for odd powers by symmetry. The count of 15 relies on pow(0, 0) being 1.
    for (int r = 0; r <= 3; ++r) {
      for (int c = 0; c <= 3; ++c) {
        double s = 0;
        for (int j = -m; j <= m; ++j) s += std::pow(j, r + c);
        M[r + 1][c + 1] = s;
      }
      // The data are 1 at point k and 0 elsewhere, so the sum on the right-hand side reduces to
      // k^r.
      M[r + 1][5] = std::pow(k, r);
    }
    TSolutionSysteme a{};
    ResoutSystemeLineaire(M, 4, a);
    // The fit uses whole sample positions, so dividing by h brings the result to the units of the
    // abscissa. Index k + m shifts -7..7 to 0..14.
    poids[k + m] = a[1] / h;
  }
  std::vector<double> d(n);
  for (auto _ : state) {
    // Only full windows are computed: the first and last 7 points of d stay at 0.
    for (int i = m; i < n - m; ++i) {
      double s = 0;
      for (int k = 0; k <= 2 * m; ++k) s += poids[k] * y[i - m + k];
      d[i] = s;
    }
    benchmark::DoNotOptimize(d.data());
  }
}

// --- thinning 200,000 peaks (many of them close)
void Nettoie_vex(benchmark::State& state) {
  TlistePic source;
  for (int i = 0; i < 200000; ++i) source.Add(i * 0.01, 1.0 + Bruit(i, 13));
  for (auto _ : state) {
    // Thinning changes the list, so each iteration needs a fresh copy, made with the clock
    // stopped.
    state.PauseTiming();
    TlistePic l = source;
    state.ResumeTiming();
    l.Nettoie(100);
    benchmark::DoNotOptimize(l.picsF.data());
  }
}

void Nettoie_ref(benchmark::State& state) {
  TlistePic source;
  for (int i = 0; i < 200000; ++i) source.Add(i * 0.01, 1.0 + Bruit(i, 13));
  for (auto _ : state) {
    state.PauseTiming();
    TlistePic l = source;
    state.ResumeTiming();
    // one pass keeping the peaks one spacing apart
    size_t k = 0;
    // Compacts in place: k is the last peak kept and stays below j, so nothing is overwritten
    // before it is read. With peaks 0.01 apart, about one in a hundred survives, and k + 1 are
    // kept at the end.
    for (size_t j = 1; j < l.picsF.size(); ++j)
      if (l.picsF[j] - l.picsF[k] >= 1.0) l.picsF[++k] = l.picsF[j];
    benchmark::DoNotOptimize(l.picsF.data());
    benchmark::DoNotOptimize(k);
  }
}

// --- statistics of 1,048,576 values
TVecteur Valeurs() {
  // Values between 40 and 61. The script of StatistiqueNumpy_ref repeats this formula and must
  // follow any change.
  TVecteur v(1 << 20);
  for (size_t i = 0; i < v.size(); ++i)
    v[i] = 50 + 10 * std::sin(i * 0.7071) + 0.001 * Bruit(static_cast<int64_t>(i), 1000);
  return v;
}

void Statistique_vex(benchmark::State& state) {
  const TVecteur v = Valeurs();
  TcalculStatistique s;
  for (auto _ : state) {
    s.SetValeur(v, static_cast<int>(v.size()), false);
    benchmark::DoNotOptimize(s.Moyenne);
  }
}

void Statistique_ref(benchmark::State& state) {
  const TVecteur v = Valeurs();
  std::vector<double> histo(257);
  for (auto _ : state) {
    // Sorting reorders the values, so a copy is sorted; here the copy is timed.
    TVecteur d = v;
    std::sort(d.begin(), d.end());
    double s = 0;
    for (double x : d) s += x;
    const double moyenne = s / d.size();
    double s2 = 0;
    for (double x : d) s2 += (x - moyenne) * (x - moyenne);
    const double sigma = std::sqrt(s2 / (d.size() - 1));
    // 257 classes of half a standard deviation, centred on the mean: class 128 runs from moyenne -
    // 0.25 sigma to moyenne + 0.25 sigma, and the whole histogram covers 64.25 sigma on each side,
    // the range given to numpy below.
    const double debut = moyenne - 128.5 * sigma / 2, largeur = sigma / 2;
    std::fill(histo.begin(), histo.end(), 0.0);
    for (double x : d) {
      const double k = std::floor((x - debut) / largeur);
      // The test comes before the conversion to an index, so values outside the classes are
      // dropped.
      if (k >= 0 && k < 257) histo[static_cast<size_t>(k)] += 1;
    }
    benchmark::DoNotOptimize(histo.data());
    benchmark::DoNotOptimize(d[d.size() / 2]);
  }
}

// The same work in numpy/scipy (Debian's python3), best of three runs on the same data.
void DeriveeSavgol_ref(benchmark::State& state) {
  const std::string script = R"(
import time, numpy as np
from scipy.signal import savgol_filter
i = np.arange(1 << 20)
y = np.sin(0.013 * i) + 0.3 * np.sin(0.57 * i + 1) + 0.01 * ((i * 7919) % 101)
best = 1e9
for _ in range(3):
    t = time.perf_counter()
    savgol_filter(y, 15, 3, deriv=1, delta=0.01, mode='interp')
    best = min(best, time.perf_counter() - t)
print(best)
)";
  // The script times itself and prints its best run, which becomes the iteration time; starting
  // Python and building the data are not counted. This needs UseManualTime at registration, and
  // Iterations(1) keeps the script from being launched again and again.
  for (auto _ : state) state.SetIterationTime(TempsPython(script));
}

void StatistiqueNumpy_ref(benchmark::State& state) {
  const std::string script = R"(
import time, numpy as np
i = np.arange(1 << 20)
v = 50 + 10 * np.sin(i * 0.7071) + 0.001 * ((i * 7919) % 1000)
best = 1e9
for _ in range(3):
    t = time.perf_counter()
    d = np.sort(v)
    m, s = d.mean(), d.std(ddof=1)
    h = np.histogram(d, bins=257, range=(m - 64.25 * s, m + 64.25 * s))
    best = min(best, time.perf_counter() - t)
print(best)
)";
  for (auto _ : state) state.SetIterationTime(TempsPython(script));
}

}  // namespace

// Six sizes, from 1024 to 1,048,576 by factors of 4. FFT/ref must keep the same range for the
// results to pair up.
BENCHMARK(FFT_vex)->Name("FFT/vex")->RangeMultiplier(4)->Range(1 << 10, 1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(Spectre_vex)->Name("CalculSpectre/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(Sonagramme_vex)->Name("Sonagramme/vex")->Unit(benchmark::kMillisecond);
#ifdef VEX_HAVE_FFTW
BENCHMARK(FFT_ref)->Name("FFT/ref")->RangeMultiplier(4)->Range(1 << 10, 1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(Spectre_ref)->Name("CalculSpectre/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(Sonagramme_ref)->Name("Sonagramme/ref")->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(Derivee_vex)->Name("Derivee/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(Derivee_ref)->Name("Derivee/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(Nettoie_vex)->Name("Nettoie/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(Nettoie_ref)->Name("Nettoie/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(Statistique_vex)->Name("Statistique/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(Statistique_ref)->Name("Statistique/ref")->Unit(benchmark::kMillisecond);
// Derivee_vex is registered a second time so that the scipy reference has a vex partner under the
// same name; Statistique_vex is reused likewise for numpy.
BENCHMARK(Derivee_vex)->Name("DeriveeSavgol/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(DeriveeSavgol_ref)->Name("DeriveeSavgol/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(Statistique_vex)->Name("StatistiqueNumpy/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(StatistiqueNumpy_ref)->Name("StatistiqueNumpy/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
