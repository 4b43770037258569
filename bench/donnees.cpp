// Growth of a page's columns against plain vectors of the same size filled the same way.
#include <benchmark/benchmark.h>

#include <limits>
#include <vector>

#include "Document.h"

namespace {

// Times the growth of a page from its initial size to MaxLignes rows, then the same growth on
// plain vectors. Each iteration rebuilds its starting state with the clock paused, because a page
// already grown would leave nothing to measure.
constexpr int NbreVariables = 100;

void CroissancePage_vex(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    DocumentVariables(NbreVariables);
    state.ResumeTiming();
    ctx().page(1).SetNmes(MaxLignes);
    benchmark::DoNotOptimize(ctx().page(1).ValeurVar[0]->data());
  }
}

void CroissancePage_ref(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    // Two columns per variable make 200 vectors, each with one slot beyond its row count and
    // filled with NaN.
    std::vector<std::vector<double>> colonnes(2 * NbreVariables,
                                              std::vector<double>(NmesMaxInitial + 1, std::numeric_limits<double>::quiet_NaN()));
    state.ResumeTiming();
    for (auto& c : colonnes) c.resize(MaxLignes + 1, std::numeric_limits<double>::quiet_NaN());
    benchmark::DoNotOptimize(colonnes[0].data());
  }
}

}  // namespace

BENCHMARK(CroissancePage_vex)->Name("CroissancePage/vex")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(CroissancePage_ref)->Name("CroissancePage/ref")->Unit(benchmark::kMillisecond)->Iterations(3);
