// Page commands on the largest pages: a calculated page over 32 pages of 1,048,576 rows against numpy.interp per
// page and numpy's sum; the upsampling of every experimental variable to 1,048,576 rows against a vectorised numpy
// version of the same 33-term sinc sum; the continuity in place against numpy.unwrap(period=360).
#include <benchmark/benchmark.h>

#include <random>

#include "Document.h"
#include "ReferencePython.h"
#include "calc/OperationsGrandeurs.h"
#include "calc/PagesReconstruites.h"

namespace {

// 32 pages of x (rising, each page shifted) and y.
void Pages32() {
  ResetContexte();
  AjouteGrandeurExp("x", Variable);
  AjouteGrandeurExp("y", Variable);
  std::mt19937_64 gen(1);
  std::uniform_real_distribution<double> u(0, 1);
  for (int p = 1; p <= MaxPages; ++p) {
    NouvellePage();
    Tpage& page = ctx().page(p);
    page.SetNmes(MaxLignes);
    // Page 1 starts at x = 0.37 and page 32 at 11.84, so the abscissas of the pages do not
    // coincide and the values have to be interpolated. The range common to all 32 pages runs from
    // 11.84 to 1048575.37, which holds 1,048,564 rows of page 1.
    for (int r = 0; r < MaxLignes; ++r) {
      (*page.ValeurVar[0])[r] = r + 0.37 * p;
      (*page.ValeurVar[1])[r] = u(gen);
    }
  }
}

void PageCalculee_vex(benchmark::State& state) {
  // The pages are filled once, outside the timing, and serve all iterations.
  Pages32();
  std::vector<int> pages;
  for (int p = 1; p <= MaxPages; ++p) pages.push_back(p);
  for (auto _ : state) {
    // The result is a new object in each iteration, so no pass reuses the columns of the one
    // before.
    TcolonnesPage r;
    std::string message;
    CalculeColonnesPage(pages, cpSomme, nullptr, r, message);
    benchmark::DoNotOptimize(r.y[0].data());
  }
}

void PageCalculee_ref(benchmark::State& state) {
  const std::string script = R"(
import time, numpy as np
rng = np.random.default_rng(1)
n = 1048576
xs = [np.arange(n) + 0.37 * p for p in range(1, 33)]
ys = [rng.random(n) for _ in range(32)]
t = time.perf_counter()
X = xs[0][(xs[0] >= xs[-1][0]) & (xs[0] <= xs[0][-1])]
s = np.sum([np.interp(X, x, y) for x, y in zip(xs, ys)], axis=0)
print(time.perf_counter() - t)
)";
  for (auto _ : state) state.SetIterationTime(TempsPython(script));
}

constexpr int NbreVariables = 4;

void SurEchantillonne_vex(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    // One more than the number of random variables, because variable 0 holds the abscissa.
    DocumentVariables(NbreVariables + 1);
    Tpage& page = ctx().page(1);
    // A quarter of the maximum, so the upsampling is by a factor of 4. The page is rebuilt in each
    // iteration because the call changes its row count.
    const int n = MaxLignes / 4;
    page.SetNmes(n);
    std::mt19937_64 gen(1);
    std::uniform_real_distribution<double> u(0, 1);
    for (int r = 0; r < n; ++r) {
      (*page.ValeurVar[0])[r] = r;
      for (int k = 1; k <= NbreVariables; ++k) (*page.ValeurVar[k])[r] = u(gen);
    }
    state.ResumeTiming();
    SurEchantillonnePage(page, MaxLignes);
  }
}

void SurEchantillonne_ref(benchmark::State& state) {
  // t is the output position counted in input samples, c the nearest sample and f the remainder.
  // For t = 10.3, c = 10 and f = 0.3, and the 33 terms would use samples -6 to 26; the mask ok
  // drops those outside the data, which leaves 0 to 26.
  const std::string script = R"(
import time, numpy as np
rng = np.random.default_rng(1)
n = 1048576 // 4
ys = [rng.random(n) for _ in range(4)]
t0 = time.perf_counter()
a = 1 + n * 4
t = np.arange(a) / (a / n)
c = np.round(t).astype(np.int64)
f = t - c
for y in ys:
    s = np.zeros(a)
    for k in range(-16, 17):
        m = c + k
        ok = (m >= 0) & (m < n)
        s[ok] += y[m[ok]] * np.sinc(f[ok] - k)
print(time.perf_counter() - t0)
)";
  for (auto _ : state) state.SetIterationTime(TempsPython(script));
}

void Continuite_vex(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    DocumentVariables(2);
    Tpage& page = ctx().page(1);
    page.SetNmes(MaxLignes);
    // The phase rises by 37 per row and wraps at 360: 333 is followed by 10, which continuity
    // turns into 370. The largest product, 1048575 * 37, still fits an int.
    for (int r = 0; r < MaxLignes; ++r) (*page.ValeurVar[1])[r] = (r * 37) % 360;
    state.ResumeTiming();
    // Works in place, so the wrapped values are written again before each pass; a second call on
    // the result would find no jumps left.
    PhaseContinueExperimentale(1);
  }
}

void Continuite_ref(benchmark::State& state) {
  const std::string script = R"(
import time, numpy as np
v = (np.arange(1048576) * 37 % 360).astype(float)
t = time.perf_counter()
w = np.unwrap(v, period=360)
print(time.perf_counter() - t)
)";
  for (auto _ : state) state.SetIterationTime(TempsPython(script));
}

}  // namespace

BENCHMARK(PageCalculee_vex)->Name("PageCalculee/vex")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(PageCalculee_ref)->Name("PageCalculee/ref")->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();
BENCHMARK(SurEchantillonne_vex)->Name("SurEchantillonne/vex")->Unit(benchmark::kMillisecond)->Iterations(2);
// UseManualTime reports the duration printed by the script, not the time the loop takes to launch
// Python.
BENCHMARK(SurEchantillonne_ref)
    ->Name("SurEchantillonne/ref")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();
BENCHMARK(Continuite_vex)->Name("Continuite/vex")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Continuite_ref)->Name("Continuite/ref")->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
