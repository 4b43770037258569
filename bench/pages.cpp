// Sorting the rows of a page: 1,048,576 rows and 20 variables, against numpy's argsort + take on the same shape.
#include <benchmark/benchmark.h>

#include <random>

#include "ReferencePython.h"
#include "Document.h"

namespace {

constexpr int NbreVariables = 20;

// Called again before each sort, because Tri leaves the rows in order and a second pass would
// otherwise work on sorted data. The fixed seed gives each pass the same values.
void PreparePage() {
  DocumentVariables(NbreVariables);
  Tpage& page = ctx().page(1);
  page.SetNmes(MaxLignes);
  std::mt19937_64 gen(1);
  std::uniform_real_distribution<double> u(0, 1);
  for (int k = 0; k < NbreVariables; ++k)
    for (int r = 0; r < MaxLignes; ++r) (*page.ValeurVar[k])[r] = u(gen);
}

void TriLignes_vex(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    PreparePage();
    // Marks the sort as due while the timer is paused, so that only Tri itself is measured.
    ctx().page(1).TriAfaire = true;
    state.ResumeTiming();
    ctx().page(1).Tri();
  }
}

void TriLignes_ref(benchmark::State& state) {
  // The order comes from the first column and is applied to 40 arrays, the 20 of cols and the 20
  // of unc.
  const std::string script = R"(
import time, numpy as np
rng = np.random.default_rng(1)
cols = [rng.random(1048576) for _ in range(20)]
unc = [rng.random(1048576) for _ in range(20)]
t = time.perf_counter()
o = np.argsort(cols[0], kind='stable')
cols = [c.take(o) for c in cols]
unc = [c.take(o) for c in unc]
print(time.perf_counter() - t)
)";
  for (auto _ : state) state.SetIterationTime(TempsPython(script));
}

}  // namespace

BENCHMARK(TriLignes_vex)->Name("TriLignes/vex")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(TriLignes_ref)->Name("TriLignes/ref")->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();
