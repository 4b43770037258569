// Recomputing 32 pages of 1,048,576 rows (F2 on a large document), pages shared out to the processors, against
// numpy. Recomputing a page of 1,048,576 rows: ten computed quantities with their propagated uncertainties against the
// same columns written natively; one differential equation by RK4 against GSL's fixed-step RK4 (a native loop of
// the same scheme when GSL is absent) with the right-hand side written natively.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "ReferencePython.h"
#include "calc/Definitions.h"
#include "calc/Recalcul.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "formula/Boucles.h"

#ifdef VEX_HAVE_GSL
#include <gsl/gsl_errno.h>
#include <gsl/gsl_odeiv2.h>
#endif

namespace {

void PreparePage(const std::vector<std::string>& lignes, double pas) {
  ResetContexte();
  AjoutePage();
  for (const char* nom : {"x", "z"}) AjouteGrandeurExp(nom, Variable);
  AjouteGrandeurExp("y0", Constante);
  Tpage& page = ctx().page(1);
  page.SetNmes(MaxLignes);
  page.ValeurConst[2] = 1;
  for (int r = 0; r < MaxLignes; ++r) {
    (*page.ValeurVar[0])[r] = r * pas;
    (*page.ValeurVar[1])[r] = 1 + 0.5 * std::sin(r * 1e-3);
  }
  grandeur(0)->IncertCalcB->expression = "0.01";
  grandeur(1)->IncertCalcB->expression = "0.02*z";
  int pos = 0, lon = 0;
  CompileIncertitude(*grandeur(0));
  CompileIncertitude(*grandeur(1));
  CompileDefinitions(lignes, pos, lon);
}

const std::vector<std::string> DixQuantites = {
    "a=2*x+1", "b=x*z", "c=sqrt(z)", "d=a/b", "e=exp(-x/1000)", "f1=a^2", "g=ln(z)", "h=c*e", "k=d-h", "m=k*z+a"};

void RecalculPage_vex(benchmark::State& state) {
  PreparePage(DixQuantites, 1e-3);
  for (auto _ : state) RecalculP(ctx().page(1));
}

void RecalculPage_ref(benchmark::State& state) {
  const int n = MaxLignes;
  std::vector<double> x(n), z(n), ux(n, 0.01), uz(n);
  for (int r = 0; r < n; ++r) {
    x[r] = r * 1e-3;
    z[r] = 1 + 0.5 * std::sin(r * 1e-3);
    uz[r] = 0.02 * z[r];
  }
  std::vector<std::vector<double>> v(10, std::vector<double>(n)), u(10, std::vector<double>(n));
  for (auto _ : state) {
    for (int r = 0; r < n; ++r) {
      const double X = x[r], Z = z[r], UX = ux[r], UZ = uz[r];
      const double a = 2 * X + 1, b = X * Z, c = std::sqrt(Z), d = a / b, e = std::exp(-X / 1000), f = a * a,
                   g = std::log(Z), h = c * e, k = d - h, m = k * Z + a;
      v[0][r] = a; v[1][r] = b; v[2][r] = c; v[3][r] = d; v[4][r] = e;
      v[5][r] = f; v[6][r] = g; v[7][r] = h; v[8][r] = k; v[9][r] = m;
      // first-order propagation through each definition, as the propagated formulas do
      const double ua = 2 * UX, ub = std::hypot(Z * UX, X * UZ), uc = UZ / (2 * c);
      const double ud = std::hypot(ua / b, a * ub / (b * b)), ue = e * UX / 1000, uf = 2 * a * ua, ug = UZ / Z;
      const double uh = std::hypot(e * uc, c * ue), uk = std::hypot(ud, uh), um = std::hypot(Z * uk, k * UZ, ua);
      u[0][r] = ua; u[1][r] = ub; u[2][r] = uc; u[3][r] = ud; u[4][r] = ue;
      u[5][r] = uf; u[6][r] = ug; u[7][r] = uh; u[8][r] = uk; u[9][r] = um;
    }
    benchmark::DoNotOptimize(v.data());
    benchmark::DoNotOptimize(u.data());
  }
}

void RungeKuttaNatif(std::vector<double>& y, double h) {
  auto f = [&](double t, double Y) { return -Y * (1 + 0.5 * std::sin(t / h * 1e-3)); };
  double Y = 1;
  y[0] = Y;
  for (size_t r = 1; r < y.size(); ++r) {
    const double t = static_cast<double>(r - 1) * h;
    const double k1 = f(t, Y), k2 = f(t + h / 2, Y + h / 2 * k1), k3 = f(t + h / 2, Y + h / 2 * k2),
                 k4 = f(t + h, Y + h * k3);
    Y += h * (k1 + 2 * k2 + 2 * k3 + k4) / 6;
    y[r] = Y;
  }
}

void EquaDiff_vex(benchmark::State& state) {
  PreparePage({"y'=-y*z"}, 1e-5);
  for (auto _ : state) RecalculP(ctx().page(1));
}

#ifdef VEX_HAVE_GSL
int SecondMembre(double t, const double y[], double dydt[], void* params) {
  const double h = *static_cast<double*>(params);
  dydt[0] = -y[0] * (1 + 0.5 * std::sin(t / h * 1e-3));
  return GSL_SUCCESS;
}
#endif

void EquaDiff_ref(benchmark::State& state) {
  const int n = MaxLignes;
  const double h = 1e-5;
  std::vector<double> y(n);
  for (auto _ : state) {
#ifdef VEX_HAVE_GSL
    double pas = h;
    gsl_odeiv2_system sys = {SecondMembre, nullptr, 1, &pas};
    gsl_odeiv2_step* s = gsl_odeiv2_step_alloc(gsl_odeiv2_step_rk4, 1);
    double Y = 1, err = 0;
    y[0] = Y;
    for (int r = 1; r < n; ++r) {
      gsl_odeiv2_step_apply(s, (r - 1) * h, h, &Y, &err, nullptr, nullptr, &sys);
      y[r] = Y;
    }
    gsl_odeiv2_step_free(s);
#else
    RungeKuttaNatif(y, h);
#endif
    benchmark::DoNotOptimize(y.data());
  }
}

// GSL's step also estimates its error by two half steps (three times the evaluations): the plain loop of the
// same scheme shows the interpretive overhead alone.
void EquaDiffBoucle_ref(benchmark::State& state) {
  std::vector<double> y(MaxLignes);
  for (auto _ : state) {
    RungeKuttaNatif(y, 1e-5);
    benchmark::DoNotOptimize(y.data());
  }
}

// Document (b) of the large-document benchmarks without its file: 32 pages of 1,048,576 rows, four measured and four
// computed quantities, recalculated whole (F2) against numpy computing the same four columns page after page.
void PagesDocument() {
  ResetContexte();
  for (const char* nom : {"t", "x", "y", "z"}) AjouteGrandeurExp(nom, Variable);
  for (int p = 1; p <= MaxPages; ++p) {
    NouvellePage();
    Tpage& page = ctx().page(p);
    page.SetNmes(MaxLignes);
    for (int r = 0; r < MaxLignes; ++r) {
      const double t = r / 20000.0;
      (*page.ValeurVar[0])[r] = t;
      (*page.ValeurVar[1])[r] = std::sin(2 * 3.141592653589793 * 50 * t + p * 0.1);
      (*page.ValeurVar[2])[r] = std::cos(2 * 3.141592653589793 * 3 * t) * (1 + p);
      (*page.ValeurVar[3])[r] = std::sin(r * 0.7);
    }
  }
  int pos = 0, lon = 0;
  CompileDefinitions({"a=2*x", "b=x+y", "c=sqrt(abs(z))", "d=a*b"}, pos, lon);
}

void RecalculPages_vex(benchmark::State& state) {
  PagesDocument();
  for (auto _ : state) RecalculeTout();
  ResetContexte();
}

void RecalculPages_ref(benchmark::State& state) {
  const double s = TempsPython(R"(
import numpy as np, time
n = 1048576
t = np.arange(n) / 20000.0
x = np.sin(2 * np.pi * 50 * t)
y = np.cos(2 * np.pi * 3 * t)
z = np.sin(np.arange(n) * 0.7)
d0 = time.perf_counter()
for p in range(32):
    a = 2 * x
    b = x + y
    c = np.sqrt(np.abs(z))
    d = a * b
print(time.perf_counter() - d0))");
  for (auto _ : state) state.SetIterationTime(s);
}
}  // namespace

BENCHMARK(RecalculPages_vex)->Name("RecalculPages/vex")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RecalculPages_ref)->Name("RecalculPages/ref")->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(RecalculPage_vex)->Name("RecalculPage/vex")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RecalculPage_ref)->Name("RecalculPage/ref")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(EquaDiff_vex)->Name("EquaDiff/vex")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(EquaDiff_ref)->Name("EquaDiff/ref")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(EquaDiff_vex)->Name("EquaDiffBoucle/vex")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(EquaDiffBoucle_ref)->Name("EquaDiffBoucle/ref")->Unit(benchmark::kMillisecond)->Iterations(3);
