// Special functions and function kernels against the C library, per call.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "base/Reglages.h"
#include "numeric/Noyaux.h"
#include "numeric/Speciales.h"

namespace {
// Takes the middle of n equal cells, so the two ends are not reached: from 0 to 4 with n = 4 it
// gives 0.5, 1.5, 2.5, 3.5.
std::vector<double> Arguments(double debut, double fin, int n = 1024) {
  std::vector<double> v(n);
  for (int i = 0; i < n; ++i) v[i] = debut + (fin - debut) * (i + 0.5) / n;
  return v;
}

// The function's type is a template parameter, so the call of a lambda can be inlined into the
// loop.
template <class F>
void Boucle(benchmark::State& state, const std::vector<double>& x, F f) {
  for (auto _ : state) {
    double s = 0;
    // The sum uses every result, so one DoNotOptimize per pass is enough to keep all the calls.
    for (double v : x) s += f(v);
    benchmark::DoNotOptimize(s);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(x.size()));
}

// The range covers the negative side, where the poles lie, and stops just below about 171.6, where
// gamma overflows a double.
const std::vector<double> xGamma = Arguments(-20.3, 170.3);
const std::vector<double> xErf = Arguments(-4, 4);
const std::vector<double> xNoyau = Arguments(-50, 50);

void Gamma_vex(benchmark::State& s) { Boucle(s, xGamma, [](double x) { return Gamma(x); }); }
void Gamma_ref(benchmark::State& s) { Boucle(s, xGamma, [](double x) { return std::tgamma(x); }); }
void Erf_vex(benchmark::State& s) { Boucle(s, xErf, [](double x) { return Erf(x); }); }
void Erf_ref(benchmark::State& s) { Boucle(s, xErf, [](double x) { return std::erf(x); }); }

// A kernel through the table by function code against the bare libm call.
void NoyauExp_vex(benchmark::State& s) {
  // Looked up once outside the loop, so the table access is not timed.
  const TFonctionMath f = AdresseFonction[TCodeFonction::exponentielle];
  Boucle(s, xNoyau, f);
}
void NoyauExp_ref(benchmark::State& s) { Boucle(s, xNoyau, [](double x) { return std::exp(x); }); }
void NoyauSin_vex(benchmark::State& s) {
  reglages().AngleEnDegre = false;
  const TFonctionMath f = AdresseFonction[TCodeFonction::sinus];
  Boucle(s, xNoyau, f);
  resetReglages();
}
void NoyauSin_ref(benchmark::State& s) { Boucle(s, xNoyau, [](double x) { return std::sin(x); }); }
void NoyauSinDegre_vex(benchmark::State& s) {
  // The angle unit is a shared setting; resetReglages after the loop keeps it from reaching later
  // benchmarks.
  reglages().AngleEnDegre = true;
  const TFonctionMath f = AdresseFonction[TCodeFonction::sinus];
  Boucle(s, xNoyau, f);
  resetReglages();
}
void NoyauSinDegre_ref(benchmark::State& s) {
  // The factor is pi / 180, so the reference converts degrees too: 30 gives sin(0.5236) = 0.5.
  Boucle(s, xNoyau, [](double x) { return std::sin(x * 0.017453292519943295769); });
}
}  // namespace

BENCHMARK(Gamma_vex)->Name("Gamma/vex");
BENCHMARK(Gamma_ref)->Name("Gamma/ref");
BENCHMARK(Erf_vex)->Name("Erf/vex");
BENCHMARK(Erf_ref)->Name("Erf/ref");
BENCHMARK(NoyauExp_vex)->Name("NoyauExp/vex");
BENCHMARK(NoyauExp_ref)->Name("NoyauExp/ref");
BENCHMARK(NoyauSin_vex)->Name("NoyauSin/vex");
BENCHMARK(NoyauSin_ref)->Name("NoyauSin/ref");
BENCHMARK(NoyauSinDegre_vex)->Name("NoyauSinDegre/vex");
BENCHMARK(NoyauSinDegre_ref)->Name("NoyauSinDegre/ref");
