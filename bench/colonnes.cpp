// Column functions: y = INTG(v,t,0,1)*x on 100,000 rows (one pass over the integrand per page, not one per row)
// against numpy computing the same trapezoids and product; a low-pass FILTRE on 1,048,576 rows against numpy's
// rfft, the same transfer function and irfft; a derivative column on 1,048,576 rows against scipy's savgol_filter
// with the same window and degree; a filter definition (its spectrum the transfer function, its column the inverse
// transform of it) against numpy making H, its modulus and irfft.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "ReferencePython.h"
#include "calc/Definitions.h"
#include "calc/Recalcul.h"
#include "data/TableGrandeurs.h"
#include "formula/Boucles.h"

namespace {
constexpr int LignesIntegrale = 100000;

void PrepareIntegrale() {
  ResetContexte();
  AjoutePage();
  for (const char* nom : {"t", "v", "x"}) AjouteGrandeurExp(nom, Variable);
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

void PrepareFiltre() {
  ResetContexte();
  AjoutePage();
  for (const char* nom : {"t", "v"}) AjouteGrandeurExp(nom, Variable);
  Tpage& page = ctx().page(1);
  page.SetNmes(MaxLignes);
  for (int r = 0; r < MaxLignes; ++r) {
    const double t = r / 1048576.0;
    (*page.ValeurVar[0])[r] = t;
    (*page.ValeurVar[1])[r] = std::sin(2 * 3.141592653589793 * 5 * t) + 0.3 * std::sin(2 * 3.141592653589793 * 3000 * t);
  }
  int pos = 0, lon = 0;
  CompileDefinitions({"y=FILTRE(v,1/(1+j*f/100))"}, pos, lon);
}

void PrepareColonnes(const std::string& ligne) {
  PrepareFiltre();
  int pos = 0, lon = 0;
  CompileDefinitions({ligne}, pos, lon);
}

void DeriveeColonne_vex(benchmark::State& state) {
  PrepareColonnes("d=DIFF(v,t)");
  const TcodeGrandeur d = IndexNomGrandeur("d");
  for (auto _ : state) calcColonneP(ctx().page(1), d, false);
}

void DeriveeColonne_ref(benchmark::State& state) {
  const double s = TempsPython(R"(
import numpy as np, time
from scipy.signal import savgol_filter
n = 1048576
t = np.arange(n) / n
v = np.sin(2 * np.pi * 5 * t) + 0.3 * np.sin(2 * np.pi * 3000 * t)
best = 1e9
for _ in range(3):
    t0 = time.perf_counter()
    d = savgol_filter(v, 5, 2, deriv=1, delta=1.0 / n)
    best = min(best, time.perf_counter() - t0)
print(best))");
  for (auto _ : state) state.SetIterationTime(s);
}

void Filtre_vex(benchmark::State& state) {
  PrepareFiltre();
  const TcodeGrandeur y = IndexNomGrandeur("y");
  for (auto _ : state) calcColonneP(ctx().page(1), y, false);
}

// The filter definition alone (an ideal low-pass): its spectrum is the transfer function, its column the inverse
// transform of it.
void FiltreDefinition_vex(benchmark::State& state) {
  PrepareColonnes("d=FILTRE(IF(f<50,1,0))");
  const TcodeGrandeur d = IndexNomGrandeur("d");
  for (auto _ : state) calcColonneP(ctx().page(1), d, false);
}

void FiltreDefinition_ref(benchmark::State& state) {
  const double s = TempsPython(R"(
import numpy as np, time
n = 1048576
best = 1e9
for _ in range(3):
    t0 = time.perf_counter()
    f = np.fft.rfftfreq(n, 1.0 / n)
    H = np.where(f < 50, 1.0, 0.0).astype(complex)
    a = np.abs(H)
    y = np.fft.irfft(H, n)
    best = min(best, time.perf_counter() - t0)
print(best))");
  for (auto _ : state) state.SetIterationTime(s);
}

void Filtre_ref(benchmark::State& state) {
  const double s = TempsPython(R"(
import numpy as np, time
n = 1048576
t = np.arange(n) / n
v = np.sin(2 * np.pi * 5 * t) + 0.3 * np.sin(2 * np.pi * 3000 * t)
best = 1e9
for _ in range(3):
    t0 = time.perf_counter()
    f = np.fft.rfftfreq(n, 1.0 / n)
    y = np.fft.irfft(np.fft.rfft(v) / (1 + 1j * f / 100), n)
    best = min(best, time.perf_counter() - t0)
print(best))");
  for (auto _ : state) state.SetIterationTime(s);
}
}  // namespace

BENCHMARK(DeriveeColonne_vex)->Name("DeriveeColonne/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(DeriveeColonne_ref)->Name("DeriveeColonne/ref")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Filtre_vex)->Name("Filtre/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(Filtre_ref)->Name("Filtre/ref")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FiltreDefinition_vex)->Name("FiltreDefinition/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(FiltreDefinition_ref)->Name("FiltreDefinition/ref")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(IntegraleBornee_vex)->Name("IntegraleBornee/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(IntegraleBornee_ref)->Name("IntegraleBornee/ref")->UseManualTime()->Unit(benchmark::kMillisecond);
