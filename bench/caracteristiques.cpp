// The characteristics the curve-properties window shows (extremes, one period by the crossings of the mean, RMS
// and mean over it) on a sampled sine of 1,048,576 rows, against numpy finding the same crossings and sums.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <string>

#include "ReferencePython.h"
#include "fit/Caracteristiques.h"

namespace {

constexpr int N = 1 << 20;

// 0.5 s of period sampled every 10 µs over 10.5 s, with a phase.
void Caracteristiques_vex(benchmark::State& state) {
  TVecteur t(N), y(N);
  for (int i = 0; i < N; ++i) {
    t[i] = 1e-5 * i;
    y[i] = 4 * std::sin(2 * std::numbers::pi * 2 * t[i] + 0.3) + 1;
  }
  for (auto _ : state) {
    const TcaracteristiquesCourbe c = CalculCaracteristiques(t, y, N);
    benchmark::DoNotOptimize(c.valeurEff);
  }
}

void Caracteristiques_ref(benchmark::State& state) {
  const std::string script = R"(
import time, numpy as np
n = 1 << 20
t = 1e-5 * np.arange(n)
y = 4 * np.sin(2 * np.pi * 2 * t + 0.3) + 1
best = 1e9
for _ in range(5):
    s = time.perf_counter()
    m = (y.max() + y.min()) / 2
    cotes = np.signbit(y - m)
    passages = np.flatnonzero(cotes[1:] != cotes[:-1]) + 1
    i1, i3 = passages[0], passages[2]
    periode = t[i3] - t[i1]
    tranche = y[i1:i3 + 1]
    eff = np.sqrt(np.mean(tranche * tranche))
    moy = tranche.mean()
    best = min(best, time.perf_counter() - s)
print(best)
)";
  for (auto _ : state) state.SetIterationTime(TempsPython(script));
}

}  // namespace

BENCHMARK(Caracteristiques_vex)->Name("CaracteristiquesCourbe/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(Caracteristiques_ref)
    ->Name("CaracteristiquesCourbe/ref")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();
