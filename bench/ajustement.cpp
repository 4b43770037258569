// The fit of the variables graph: a damped sinusoid y = A·exp(-t/τ)·sin(2π·t/T + φ) + c (5 parameters, 10,000
// noisy points), the program's per-model Gauss-Newton run again until the sum stops falling, against scipy's
// least_squares(method='lm') with the analytic Jacobian and ftol = xtol = 1e-12, and against GSL's
// gsl_multifit_nlinear (trust-region Levenberg-Marquardt, analytic Jacobian in C): the whole fit, and the time per
// iteration. Then y = a·exp(-x/b) + c and a 10-parameter polynomial on 1,048,576 rows against scipy.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "ReferencePython.h"
#include "base/Reglages.h"
#include "data/TableGrandeurs.h"
#include "fit/Modelisation.h"
#include "fit/OptionsModele.h"
#include "data/Liaison.h"

#ifdef VEX_HAVE_GSL
#include <gsl/gsl_blas.h>
#include <gsl/gsl_multifit_nlinear.h>
#include <gsl/gsl_vector.h>
#endif

namespace {
// At a step of 0.001 the points run from t = 0 to 9.999, about 12.5 periods of T = 0.8.
constexpr int Points = 10000;
constexpr double Vrai[5] = {2, 3, 0.8, 0.5, 0.3};     // A, tau, T, phi, c
constexpr double Depart[5] = {1.8, 2.5, 0.78, 0.4, 0.2};

// The same noise in C++ and numpy.
double Bruit(int i) { return 0.05 * std::sin(12.9898 * i + 78.233) * std::cos(4.1 * i); }
// The parameters come in the order of Vrai. With those values and t = 0 the result is 2·sin(0.5) +
// 0.3, about 1.259. The same function makes the data and gives the GSL residuals.
double Amortie(const double* p, double t) {
  return p[0] * std::exp(-t / p[1]) * std::sin(2 * std::numbers::pi * t / p[2] + p[3]) + p[4];
}

// The constants must stay equal to those of Bruit, or the two sides would fit different data. Each
// script splices this text in after importing numpy as np.
const std::string BruitPython = "def bruit(i):\n    return 0.05*np.sin(12.9898*i+78.233)*np.cos(4.1*i)\n";

// The modelisation object is constructed on hote, so hote is declared first and outlives it.
struct Document {
  THoteModelisationMemoire hote;
  TModelisation modelisation{hote};
  std::vector<std::string> noms;
  int iterations = 0;
  // Fits from the start values until the sum stops falling; the time of the last fit.
  void Ajuste(const double* depart) {
    Tpage& page = ctx().page(1);
    // Each start value is placed by the parameter's name, so depart follows the order of noms
    // whatever index the engine gave it. It must hold at least as many values as noms.
    for (size_t k = 0; k < noms.size(); ++k) page.ValeurParam[0][IndexParam(ParamNormal, IndexNom(noms[k]))] = depart[k];
    // Cleared so that the count below covers this call alone, not the earlier fits of the
    // benchmark loop.
    hote.iterations.clear();
    double S = INFINITY;
    for (int run = 0; run < 20; ++run) {
      modelisation.AjusteModeles(true);
      const double s = modelisation.SommeCarres(1);
      // Runs go on while the sum falls by at least 1e-13 of itself: at s = 10 a drop under 1e-12
      // stops them. The infinite first S lets a finite first sum through, and the negated test
      // also stops on NaN, which a plain "less than" would not.
      if (!(S - s >= 1e-13 * s)) break;
      S = s;
    }
    // The added one keeps the count above zero, which the time per iteration relies on when it
    // divides by it.
    iterations = static_cast<int>(hote.iterations.size()) + 1;
  }
};

// Keeps one document, found again by its key, since the benchmark library may call a function
// several times while it chooses the iteration count. With the same key the other arguments are
// ignored; another key destroys the previous document, so references to it must no longer be used.
Document& Prepare(const std::string& cle, int n, const std::string& ligne, std::vector<std::string> noms,
                  double (*x)(int), double (*y)(int)) {
  static std::string courant;
  static Document* d = nullptr;
  if (courant == cle) return *d;
  // The old model is emptied and deleted before ResetContexte replaces the data it was built on.
  if (d) d->modelisation.Vide();
  delete d;
  ResetContexte();
  resetOptionsModele();
  // The model text holds sin(2*pi*t/T+phi), while the data come from std::sin, which takes
  // radians.
  reglages().AngleEnDegre = false;
  AjoutePage();
  AjouteGrandeurExp("t", Variable);
  AjouteGrandeurExp("y", Variable);
  Tpage& page = ctx().page(1);
  page.SetNmes(n);
  // Columns 0 and 1 are t and y, in the order in which they were added above.
  for (int i = 0; i < n; ++i) (*page.ValeurVar[0])[i] = x(i), (*page.ValeurVar[1])[i] = y(i);
  AffecteVariableP(page, false);
  d = new Document;
  d->noms = std::move(noms);
  // The model line must be in the host's memo before DefinitModeles builds the model from it.
  d->hote.memo = {ligne};
  d->modelisation.DefinitModeles();
  courant = cle;
  return *d;
}

Document& Amortie() {
  return Prepare("amortie", Points, "y(t)=A*exp(-t/tau)*sin(2*pi*t/T+phi)+c", {"A", "tau", "T", "phi", "c"},
                 [](int i) { return 0.001 * i; }, [](int i) { return Amortie(Vrai, 0.001 * i) + Bruit(i); });
}

void FitAmortie_vex(benchmark::State& state) {
  Document& d = Amortie();
  // Each iteration restarts from Depart, so the loop measures complete fits rather than
  // refinements of a finished one.
  for (auto _ : state) d.Ajuste(Depart);
  state.counters["iterations"] = d.iterations;
  state.counters["S"] = d.modelisation.SommeCarres(1);
}

// Per iteration: the whole fit divided by its iterations.
void FitAmortieIteration_vex(benchmark::State& state) {
  Document& d = Amortie();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    d.Ajuste(Depart);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // The divisor is the count left by the fit just timed, so it must be read after Ajuste.
    state.SetIterationTime(s / d.iterations);
  }
}

// Best of five fits, on the data of the C++ side. The time per iteration divides by the Jacobian
// evaluations, with at least 1 as divisor. The last line prints best as it stands: the condition
// is false, so Python never evaluates the undefined name PER.
const std::string ScriptAmortie = R"(
import numpy as np, time
from scipy.optimize import least_squares
)" + BruitPython + R"(
i = np.arange(10000); t = 0.001 * i
y = 2*np.exp(-t/3)*np.sin(2*np.pi*t/0.8 + 0.5) + 0.3 + bruit(i)
def f(p):
    A, tau, T, phi, c = p
    return A*np.exp(-t/tau)*np.sin(2*np.pi*t/T + phi) + c - y
def jac(p):
    A, tau, T, phi, c = p
    e = np.exp(-t/tau); a = 2*np.pi*t/T + phi; s = np.sin(a); co = np.cos(a)
    return np.column_stack([e*s, A*e*s*t/tau**2, -A*e*co*2*np.pi*t/T**2, A*e*co, np.ones_like(t)])
best = 1e9; per = 1e9
for _ in range(5):
    t0 = time.perf_counter()
    r = least_squares(f, [1.8, 2.5, 0.78, 0.4, 0.2], jac=jac, method='lm', ftol=1e-12, xtol=1e-12)
    d = time.perf_counter() - t0
    best = min(best, d); per = min(per, d / max(r.njev, 1))
print(PER if False else best)
)";

void FitAmortie_ref(benchmark::State& state) {
  const double s = TempsPython(ScriptAmortie);
  for (auto _ : state) state.SetIterationTime(s);
}

void FitAmortieIteration_ref(benchmark::State& state) {
  std::string script = ScriptAmortie;
  // Replaces the whole 22-character expression, so that the script prints per instead of best. The
  // searched text must match the script's last line exactly.
  script.replace(script.find("PER if False else best"), 22, "per");
  const double s = TempsPython(script);
  for (auto _ : state) state.SetIterationTime(s);
}

#ifdef VEX_HAVE_GSL
struct DonneesGsl {
  std::vector<double> t, y;
};

// The residual is model minus data, so the Jacobian below is the derivative of the model itself,
// with no change of sign.
int fGsl(const gsl_vector* p, void* data, gsl_vector* f) {
  auto* d = static_cast<DonneesGsl*>(data);
  const double q[5] = {gsl_vector_get(p, 0), gsl_vector_get(p, 1), gsl_vector_get(p, 2), gsl_vector_get(p, 3),
                       gsl_vector_get(p, 4)};
  for (size_t i = 0; i < d->t.size(); ++i) gsl_vector_set(f, i, Amortie(q, d->t[i]) - d->y[i]);
  return GSL_SUCCESS;
}

// Columns follow the order A, tau, T, phi, c. The minus sign of the T column comes from the
// derivative of 2πt/T, which is -2πt/T². At t = 0 the row is sin(phi), 0, 0, A·cos(phi), 1.
int dfGsl(const gsl_vector* p, void* data, gsl_matrix* J) {
  auto* d = static_cast<DonneesGsl*>(data);
  const double A = gsl_vector_get(p, 0), tau = gsl_vector_get(p, 1), T = gsl_vector_get(p, 2),
               phi = gsl_vector_get(p, 3);
  for (size_t i = 0; i < d->t.size(); ++i) {
    const double t = d->t[i], e = std::exp(-t / tau), a = 2 * std::numbers::pi * t / T + phi;
    const double s = std::sin(a), c = std::cos(a);
    gsl_matrix_set(J, i, 0, e * s);
    gsl_matrix_set(J, i, 1, A * e * s * t / (tau * tau));
    gsl_matrix_set(J, i, 2, -A * e * c * 2 * std::numbers::pi * t / (T * T));
    gsl_matrix_set(J, i, 3, A * e * c);
    gsl_matrix_set(J, i, 4, 1);
  }
  return GSL_SUCCESS;
}

void FitAmortieGSL_ref(benchmark::State& state) {
  DonneesGsl d;
  for (int i = 0; i < Points; ++i) d.t.push_back(0.001 * i), d.y.push_back(Amortie(Vrai, 0.001 * i) + Bruit(i));
  gsl_multifit_nlinear_parameters params = gsl_multifit_nlinear_default_parameters();
  params.trs = gsl_multifit_nlinear_trs_lm;
  gsl_multifit_nlinear_fdf fdf{};
  fdf.f = fGsl;
  fdf.df = dfGsl;
  fdf.n = Points;
  fdf.p = 5;
  fdf.params = &d;
  size_t iterations = 0;
  for (auto _ : state) {
    // The workspace is allocated and freed inside the loop, so its cost is part of the measured
    // fit.
    gsl_multifit_nlinear_workspace* w = gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &params, Points, 5);
    gsl_vector_const_view x0 = gsl_vector_const_view_array(Depart, 5);
    gsl_multifit_nlinear_init(&x0.vector, &fdf, w);
    int info = 0;
    // At most 200 iterations, with the step, gradient and sum tolerances all at 1e-12.
    gsl_multifit_nlinear_driver(200, 1e-12, 1e-12, 1e-12, nullptr, nullptr, &info, w);
    iterations = gsl_multifit_nlinear_niter(w);
    // The position vector belongs to the workspace, so it is read before the free; using it keeps
    // the compiler from dropping the fit.
    benchmark::DoNotOptimize(gsl_vector_get(gsl_multifit_nlinear_position(w), 0));
    gsl_multifit_nlinear_free(w);
  }
  state.counters["iterations"] = static_cast<double>(iterations);
}
// The same fit as FitAmortie_vex under a second name, which gives the GSL reference its
// counterpart in the results.
void FitAmortieGSL_vex(benchmark::State& state) { FitAmortie_vex(state); }
#endif

// --- 1,048,576 rows

constexpr int Grand = 1048576;

// t runs from 0 to just below 5, and the data follow a = 3, b = 1.2, c = 0.4 plus the noise.
Document& Exponentielle() {
  return Prepare("exp", Grand, "y(t)=a*exp(-t/b)+c", {"a", "b", "c"}, [](int i) { return i * (5.0 / Grand); },
                 [](int i) { return 3 * std::exp(-i * (5.0 / Grand) / 1.2) + 0.4 + Bruit(i); });
}

void FitExp1M_vex(benchmark::State& state) {
  Document& d = Exponentielle();
  const double depart[3] = {2.5, 1, 0.3};
  for (auto _ : state) d.Ajuste(depart);
  state.counters["iterations"] = d.iterations;
}

void FitExp1M_ref(benchmark::State& state) {
  const double s = TempsPython(R"(
import numpy as np, time
from scipy.optimize import least_squares
)" + BruitPython + R"(
n = 1048576; i = np.arange(n); t = i * (5.0 / n)
y = 3*np.exp(-t/1.2) + 0.4 + bruit(i)
def f(p):
    return p[0]*np.exp(-t/p[1]) + p[2] - y
def jac(p):
    e = np.exp(-t/p[1])
    return np.column_stack([e, p[0]*e*t/p[1]**2, np.ones_like(t)])
best = 1e9
for _ in range(2):
    t0 = time.perf_counter()
    least_squares(f, [2.5, 1, 0.3], jac=jac, method='lm', ftol=1e-12, xtol=1e-12)
    best = min(best, time.perf_counter() - t0)
print(best)
)");
  for (auto _ : state) state.SetIterationTime(s);
}

Document& Polynome() {
  return Prepare("poly", Grand, "y(t)=a0+a1*t+a2*t^2+a3*t^3+a4*t^4+a5*t^5+a6*t^6+a7*t^7+a8*t^8+a9*t^9",
                 {"a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9"},
                 [](int i) { return -1 + i * (2.0 / Grand); },
                 [](int i) {
                   const double x = -1 + i * (2.0 / Grand);
                   double v = 0;
                   // Horner's scheme from the highest power down. The coefficients repeat -0.5, 0,
                   // 0.5 from a0 on, so a9 is -0.5; at x = -1 the sum is 0.5 before the noise.
                   for (int k = 9; k >= 0; --k) v = v * x + (k % 3 - 1) * 0.5;
                   return v + Bruit(i);
                 });
}

void FitPoly1M_vex(benchmark::State& state) {
  Document& d = Polynome();
  const double depart[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  for (auto _ : state) d.Ajuste(depart);
  state.counters["iterations"] = d.iterations;
}

void FitPoly1M_ref(benchmark::State& state) {
  // The model is linear in its coefficients, so the Jacobian is the constant matrix V, built once
  // before the timing starts.
  const double s = TempsPython(R"(
import numpy as np, time
from scipy.optimize import least_squares
)" + BruitPython + R"(
n = 1048576; i = np.arange(n); x = -1 + i * (2.0 / n)
coef = [(k % 3 - 1) * 0.5 for k in range(10)]
y = sum(c * x**k for k, c in enumerate(coef)) + bruit(i)
V = np.column_stack([x**k for k in range(10)])
def f(p):
    return V @ p - y
def jac(p):
    return V
best = 1e9
for _ in range(2):
    t0 = time.perf_counter()
    least_squares(f, np.ones(10), jac=jac, method='lm', ftol=1e-12, xtol=1e-12)
    best = min(best, time.perf_counter() - t0)
print(best)
)");
  for (auto _ : state) state.SetIterationTime(s);
}
}  // namespace

BENCHMARK(FitAmortie_vex)->Name("FitAmortie/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(FitAmortie_ref)->Name("FitAmortie/ref")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
// Manual time is needed here because the function reports the fit's time already divided by its
// iterations.
BENCHMARK(FitAmortieIteration_vex)->Name("FitAmortieIteration/vex")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FitAmortieIteration_ref)
    ->Name("FitAmortieIteration/ref")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
#ifdef VEX_HAVE_GSL
BENCHMARK(FitAmortieGSL_vex)->Name("FitAmortieGSL/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(FitAmortieGSL_ref)->Name("FitAmortieGSL/ref")->Unit(benchmark::kMillisecond);
#endif
// Two iterations, like the two runs in the script, though the library reports their mean where the
// script prints the better one.
BENCHMARK(FitExp1M_vex)->Name("FitExp1M/vex")->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(FitExp1M_ref)->Name("FitExp1M/ref")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FitPoly1M_vex)->Name("FitPoly1M/vex")->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(FitPoly1M_ref)->Name("FitPoly1M/ref")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
