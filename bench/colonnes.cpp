// Column functions: y = INTG(v,t,0,1)*x on 100,000 rows (one pass over the integrand per page, not one per row)
// against numpy computing the same trapezoids and product.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "ReferencePython.h"
#include "data/Recalcul.h"
#include "data/TableGrandeurs.h"
#include "formula/Boucles.h"
#include "formula/Definitions.h"

namespace {
constexpr int LignesIntegrale = 100000;

void PrepareIntegrale() {
  ResetContexte();
  listeBoucle().Clear();
  AjoutePage();
  for (const char* nom : {"t", "v", "x"}) {
    auto g = std::make_unique<Tgrandeur>();
    g->init(nom, "", Variable, "");
    AjouteGrandeur(g);
  }
  Tpage& page = ctx().page(1);
  page.SetNmes(LignesIntegrale);
  for (int r = 0; r < LignesIntegrale; ++r) {
    (*page.ValeurVar[0])[r] = r * 1e-4;
    (*page.ValeurVar[1])[r] = std::sin(r * 1e-3);
    (*page.ValeurVar[2])[r] = 1 + 1e-5 * r;
  }
  int pos = 0, lon = 0;
  CompileDefinitions({"y=INTG(v,t,0,1)*x"}, pos, lon);
}

void IntegraleBornee_vex(benchmark::State& state) {
  PrepareIntegrale();
  for (auto _ : state) RecalculP(ctx().page(1));
}

void IntegraleBornee_ref(benchmark::State& state) {
  const double s = TempsPython(R"(
import numpy as np, time
n = 100000
t = np.arange(n) * 1e-4
v = np.sin(np.arange(n) * 1e-3)
x = 1 + 1e-5 * np.arange(n)
best = 1e9
for _ in range(5):
    t0 = time.perf_counter()
    m = (t >= 0) & (t <= 1)
    y = np.trapz(v[m], t[m]) * x
    best = min(best, time.perf_counter() - t0)
print(best))");
  for (auto _ : state) state.SetIterationTime(s);
}
}  // namespace

BENCHMARK(IntegraleBornee_vex)->Name("IntegraleBornee/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(IntegraleBornee_ref)->Name("IntegraleBornee/ref")->UseManualTime()->Unit(benchmark::kMillisecond);
