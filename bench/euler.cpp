// The Euler window: one tuning step (four recurrences over 1024 steps, the model columns interpolated onto a page
// of 1,048,576 rows, the residual sums, the results text and the repaint) against the same recurrences in a Python
// loop over numpy arrays with numpy.interp onto the abscissas and the sums; and the interpolation alone against
// numpy.interp.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTextEdit>
#include <cmath>
#include <memory>
#include <string>

#include "AppliWidgets.h"
#include "ReferencePython.h"
#include "base/Reglages.h"
#include "calcul/CalculEuler.h"
#include "data/Contexte.h"
#include "data/Liaison.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "euler/GrapheEuler.h"
#include "euler/HoteEuler.h"
#include "formula/EquaDiff.h"
#include "model/GrapheVex.h"
#include "ui/PaintBoxGraphe.h"

namespace {
// The call runs while the program's globals are initialised, before a benchmark can start. The
// bool itself is not read here, hence maybe_unused.
[[maybe_unused]] const bool gAppli = AppliWidgets();

constexpr int Lignes = 1 << 20;

// t over 10 s, a fall with friction: v, y and the acceleration a.
void Document() {
  // Quantities and settings left by an earlier benchmark are cleared first, so the indexes 0 to 3
  // used below belong to t, v, y and a in the order of the list.
  ResetContexte();
  resetReglages();
  for (const char* nom : {"t", "v", "y", "a"}) AjouteGrandeurExp(nom, Variable);
  MajListesGrandeurs();
  NouvellePage();
  Tpage& p = *ctx().pageCouranteP();
  p.SetNmes(Lignes);
  for (int r = 0; r < Lignes; ++r) {
    // Dividing by Lignes - 1 puts the last row exactly on 10 s. The columns are the exact solution
    // of v' = 10 - 0.5 v from rest, so at t = 0 they start at v = 0, y = 0 and a = 10.
    const double t = 10.0 * r / (Lignes - 1);
    (*p.ValeurVar[0])[r] = t;
    (*p.ValeurVar[1])[r] = 20 * (1 - std::exp(-t / 2));
    (*p.ValeurVar[2])[r] = 20 * t - 40 * (1 - std::exp(-t / 2));
    (*p.ValeurVar[3])[r] = 10 * std::exp(-t / 2);
  }
  AffecteConstParam(p);
  AffecteVariableP(p, false);
}

// The order counts: a[i] reads v[i] of the same step, so its line follows that of v. g and k are
// no quantities of the document, and Euler_vex looks them up as parameters once the memo is
// compiled.
const char* const Memo = "t[i]=t[i-1]+Δt\nv[i]=v[i-1]+Δt*(g-k*v[i-1])\ny[i]=y[i-1]+Δt*v[i-1]\na[i]=g-k*v[i]";

void Euler_vex(benchmark::State& state) {
  if (!Widgets(state)) return;
  Document();
  auto f = std::make_unique<TFgrapheEuler>(std::make_unique<THoteEulerMemoire>());
  f->resize(1600, 900);
  f->show();
  // The text and the number of steps are in place before the click, and the event loop is then
  // turned so that work queued by the window is done before the clock starts.
  f->memoModele->setPlainText(QString::fromUtf8(Memo));
  f->SetNbrePas(1024);
  f->MajBtnClick();
  for (int k = 0; k < 4; ++k) QApplication::processEvents();
  // The two indexes subscript ValeurParam below, so a name that was not found, or lies outside 1
  // to MaxParam, ends the benchmark here.
  const int g = IndexParam(ParamNormal, IndexNom("g")), k = IndexParam(ParamNormal, IndexNom("k"));
  if (g < 1 || k < 1 || g > MaxParam || k > MaxParam) {
    state.SkipWithError("model not compiled");
    return;
  }
  Tpage& p = *ctx().pageCouranteP();
  // With g = 10 and k = 0.5 the recurrences follow the same law as the columns filled by
  // Document().
  p.ValeurParam[0][g] = 10;
  p.ValeurParam[0][k] = 0.5;
  for (auto _ : state) {
    f->ModifParam(g, 1.023);
    QApplication::processEvents();  // the computation, then the results
    QApplication::processEvents();
    f->PaintBoxPrinc->repaint();
  }
  // 1024 steps and the initial point make 1025 values. Checking after the loop turns a run that
  // computed nothing into an error instead of a flattering time.
  if (!p.ModeleCalcule || ctx().fonctionTheorique[2]->valeurYEuler.size() != 1025) state.SkipWithError("not computed");
}

// With seule the timed part holds the interpolation alone; otherwise it also holds the recurrences
// and the residual sums. pas() is called once before the loop in both cases, so T, v, y and a
// exist for the first np.interp. The inner parentheses are needed because + binds tighter than ?:.
std::string Script(bool seule) {
  return std::string("import time, numpy as np\n"
                     "n = ") + std::to_string(Lignes) + "\n"
         "t = 10.0 * np.arange(n) / (n - 1)\n"
         "V = 20 * (1 - np.exp(-t / 2)); Y = 20 * t - 40 * (1 - np.exp(-t / 2)); A = 10 * np.exp(-t / 2)\n"
         "N = 1024; dt = (t[-1] - t[0]) / N; g = 10.0; k = 0.5\n"
         "def pas():\n"
         "    T = np.empty(N + 1); v = np.empty(N + 1); y = np.empty(N + 1); a = np.empty(N + 1)\n"
         "    T[0] = t[0]; v[0] = V[0]; y[0] = Y[0]; a[0] = A[0]\n"
         "    for i in range(1, N + 1):\n"
         "        T[i] = T[i-1] + dt; v[i] = v[i-1] + dt * (g - k * v[i-1]); y[i] = y[i-1] + dt * v[i-1]\n"
         "        a[i] = g - k * v[i]\n"
         "    return T, v, y, a\n"
         "T, v, y, a = pas()\n"
         "best = 1e9\n"
         "for _ in range(5):\n"
         "    t0 = time.perf_counter()\n" +
         (seule ? std::string("    m = [np.interp(t, T, s) for s in (v, y, a)]\n")
                : std::string("    T, v, y, a = pas()\n"
                              "    m = [np.interp(t, T, s) for s in (v, y, a)]\n"
                              "    e = [np.sqrt(np.sum((mi - d) ** 2) / np.sum(d ** 2)) for mi, d in zip(m, (V, Y, A))]\n")) +
         "    best = min(best, time.perf_counter() - t0)\n"
         "print(best)\n";
}

// The time reported is the one the script measured and printed, which leaves out Python's start
// and the making of the arrays.
void Euler_ref(benchmark::State& state) {
  const std::string s = Script(false);
  for (auto _ : state) state.SetIterationTime(TempsPython(s));
}

// The steps and the interpolation onto the page's rows (CalculModeleEuler), the steps being 4 × 1024 evaluations.
void EulerInterpolation_vex(benchmark::State& state) {
  if (!Widgets(state)) return;
  Document();
  // Δt is dealt with before the compilation because three of the four lines use it.
  euler::NommeDeltaT();
  euler::TcompilationEuler c;
  euler::TerreurMemo e;
  if (!euler::CompileMemoEuler({"t[i]=t[i-1]+Δt", "v[i]=v[i-1]+Δt*(g-k*v[i-1])", "y[i]=y[i-1]+Δt*v[i-1]",
                                "a[i]=g-k*v[i]"},
                               c, e)) {
    state.SkipWithError(e.message.c_str());
    return;
  }
  // The step length is set once for 1024 steps, outside the loop, so only the call to
  // CalculModeleEuler is timed.
  grandeur(cDeltaT)->valeurCourante = euler::PasEuler(1024);
  // The empty braces make all five pointers null.
  std::array<const Tgrandeur*, 5> initiales{};
  for (auto _ : state) CalculModeleEuler(1024, initiales);
}

void EulerInterpolation_ref(benchmark::State& state) {
  const std::string s = Script(true);
  for (auto _ : state) state.SetIterationTime(TempsPython(s));
}
}  // namespace

BENCHMARK(Euler_vex)->Name("Euler/vex")->Unit(benchmark::kMillisecond);
// UseManualTime makes the library take the value given to SetIterationTime, and Iterations(1)
// limits the run to one launch of the script, which already keeps the best of five.
BENCHMARK(Euler_ref)->Name("Euler/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(EulerInterpolation_vex)->Name("EulerInterpolation/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(EulerInterpolation_ref)
    ->Name("EulerInterpolation/ref")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();
