// Predefined and graphical models: the Monte-Carlo spread of y(t) = a·exp(-t/τ) + c (1024 rounds of a new noise
// draw, a recompute of the page and a fit) against a Python loop of 1024 scipy curve_fit calls on numpy noise, at
// 1,000 and 100,000 rows; the start values of each kind on 1,048,576 rows; and one step of a dragged graphical
// model (point to parameters, models recomputed without a fit) on 10,000 rows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "ReferencePython.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "calc/Definitions.h"
#include "calc/Recalcul.h"
#include "data/Liaison.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "fit/ModeleGr.h"
#include "fit/Modelisation.h"
#include "fit/OptionsModele.h"
#include "fit/SauveModele.h"

namespace {

// A graph of linear worlds, a pixel per thousandth of each range.
class TgrapheBanc : public IGrapheModeleGr {
public:
  // x0 is the world abscissa at pixel 0 and y0 the ordinate at pixel 100000; parX and parY are
  // pixels per world unit and must stay non-zero, since MondeRT divides by them.
  double x0 = 0, y0 = 0, parX = 1000, parY = 1000;
  int NbreOrdonnee() const override { return 1; }
  std::string NomX(int) const override { return "t"; }
  std::string NomY(int) const override { return "y"; }
  int Monde(int) const override { return 1; }
  // The vertical axis is reversed because pixel rows grow downwards: y = 97000 gives Y = (100000 -
  // 97000) / 1000 = 3 with the default scales.
  void MondeRT(int x, int y, int, double& X, double& Y) const override {
    X = x0 + x / parX;
    Y = y0 + (100000 - y) / parY;
  }
  // Inverse of MondeRT, rounded to the nearest pixel, so a world value that goes through both
  // moves by at most half a pixel, 0.0005 with the default scales.
  void WindowRT(double X, double Y, int, int& x, int& y) const override {
    x = static_cast<int>(std::lround((X - x0) * parX));
    y = static_cast<int>(std::lround(100000 - (Y - y0) * parY));
  }
  // The widest abscissa used here, about 100,010 for the filters, maps to about 1e8 pixels, which
  // lies well within these limits and still fits an int.
  int LimiteGauche() const override { return -(1 << 30); }
  int LimiteDroite() const override { return 1 << 30; }
  void PassageEnRadian() override {}
};

// A clean document: t on n rows, and y either experimental (values given) or computed by a formula.
void Document(int n, double pas, const std::function<double(double)>& y, const std::string& formule = {}) {
  // The resets come first because everything below adds to the shared context. The function y is
  // called only when formule is empty, so a caller that gives a formula may pass nullptr for it.
  ResetContexte();
  resetOptionsModele();
  reglages().AngleEnDegre = false;
  AjoutePage();
  const TcodeGrandeur t = AjouteGrandeurExp("t", Variable);
  Tpage& page = ctx().page(1);
  page.SetNmes(n);
  for (int i = 0; i < n; ++i) (*page.ValeurVar[t])[i] = pas * i;
  if (formule.empty()) {
    const TcodeGrandeur c = AjouteGrandeurExp("y", Variable);
    for (int i = 0; i < n; ++i) (*page.ValeurVar[c])[i] = y(pas * i);
  } else {
    int pos = 0, lon = 0;
    CompileDefinitions({formule}, pos, lon);
  }
  AffecteVariableP(page, false);
}

void MonteCarlo_vex(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  // The step 5.0 / n keeps t in [0, 5) at both sizes: 0.005 for 1,000 rows, 0.00005 for 100,000.
  Document(n, 5.0 / n, nullptr, "y=3*exp(-t/1.2)+0.4+NOISE(0.05)");
  services().aleatoire->Graine(1);
  THoteModelisationMemoire hote;
  TModelisation modelisation(hote);
  hote.memo = {"y(t)=a*exp(-t/tau)+c"};
  modelisation.MemoModeleChange();
  // as in the window: the grid shown, no result lines nor notices per fit
  hote.grilleStat = true;
  Tpage& page = ctx().page(1);
  // Recomputing the page evaluates NOISE again and so gives a new sample of y; AffecteVariableP
  // must follow, as it does after the first fill in Document.
  auto tirage = [&page] {
    RecalculP(page);
    AffecteVariableP(page, false);
  };
  TresultatMonteCarlo r;
  for (auto _ : state) {
    // Each iteration restarts from the same values, away from the true 3, 1.2 and 0.4, so that it
    // does not profit from the parameters left by the previous one. Parameters are numbered from 1
    // here.
    page.ValeurParam[0][1] = 2.5, page.ValeurParam[0][2] = 1, page.ValeurParam[0][3] = 0.3;
    // Emptied so that the counter below covers the last run alone.
    hote.iterations.clear();
    r = MonteCarlo(modelisation, tirage);
  }
  state.counters["retenus"] = r.retenus;
  // Mean number of fit iterations per trial; the max avoids a division by zero when there was no
  // trial.
  state.counters["iterations"] = static_cast<double>(hote.iterations.size()) / std::max(r.essais, 1);
  // ecartType is numbered from 0, unlike ValeurParam, so index 1 is tau. A deviation of 0.002
  // shows as 2000, and 0 stands for a missing result.
  state.counters["sigma_tau_ppm"] = r.ecartType.size() > 1 ? 1e6 * r.ecartType[1] : 0;
  modelisation.Vide();
}

void MonteCarlo_ref(benchmark::State& state) {
  // The script runs once, before the loop, and times itself around the draws and fits, so starting
  // Python and importing scipy are not counted. Each fit there starts from the result of the
  // previous one.
  const double s = TempsPython(R"(
import numpy as np, time
from scipy.optimize import curve_fit
n = )" + std::to_string(state.range(0)) + R"(
t = np.arange(n) * (5.0 / n)
rng = np.random.default_rng(1)
def f(t, a, tau, c):
    return a*np.exp(-t/tau) + c
t0 = time.perf_counter()
p = [2.5, 1, 0.3]
for _ in range(1024):
    y = 3*np.exp(-t/1.2) + 0.4 + rng.normal(0, 0.05, n)
    p, _ = curve_fit(f, t, y, p0=p)
print(time.perf_counter() - t0)
)");
  for (auto _ : state) state.SetIterationTime(s);
}

// Start values of each kind on 2^20 rows.
struct Tdepart {
  TgenreModeleGr genre;
  // Row i has the abscissa debut + pas * i: with debut = 0 and pas = 4.0 / N the rows cover [0,
  // 4).
  double debut, pas;
  std::function<double(double)> f;
};
// The list is built on the first call and lives until the program ends. The registered benchmarks
// keep references to its entries, so it must stay static and unchanged.
const std::vector<std::pair<const char*, Tdepart>>& Departs() {
  // The lambdas below use Pi without capturing it, which is allowed because it is constexpr and
  // only its value is read.
  constexpr double Pi = std::numbers::pi;
  constexpr int N = 1 << 20;
  static const std::vector<std::pair<const char*, Tdepart>> d = {
      {"Affine", {mgAffine, 0, 4.0 / N, [](double t) { return 2 * t + 1; }}},
      {"Parabole", {mgParabolique, 0, 4.0 / N, [](double t) { return 1 + 2 * t + 0.5 * t * t; }}},
      {"Puissance", {mgPuissance, 0.05, 10.0 / N, [](double t) { return 2 * std::pow(t, 1.5); }}},
      {"Exponentielle", {mgRadio, 0, 3.0 / N, [](double t) { return 3 * std::exp(-t / 0.7); }}},
      {"Echelon", {mgEchelon, 0, 3.0 / N, [](double t) { return 3 * (1 - std::exp(-t / 0.5)); }}},
      {"Sinus", {mgSinus, 0, 6.0 / N, [](double t) { return 1 + 2 * std::cos(2 * Pi * t / 0.8 + 0.5); }}},
      {"Amortie", {mgSinusAmorti, 0, 6.0 / N,
                   [](double t) { return 0.5 + 2 * std::cos(2 * Pi * t / 0.8 + 0.5) * std::exp(-t / 3); }}},
      {"Divergente", {mgSinusDiverge, 0, 8.0 / N,
                      [](double t) { return 0.5 + 0.2 * std::cos(2 * Pi * t / 0.8 + 0.5) * std::exp(t / 3); }}},
      {"Gauss", {mgGauss, 0, 10.0 / N, [](double t) { return 2 * std::exp(-std::pow((t - 5) / 0.8, 2) / 2); }}},
      {"Lorentz", {mgLorentz, 0, 10.0 / N, [](double t) { return 1 / (std::pow(t - 5, 2) + 0.09); }}},
      {"Logistique", {mgLogistique, 0, 10.0 / N, [](double t) { return 4 / (1 + std::exp((3 - t) / 0.5)); }}},
      {"Sigmoide", {mgSigmoide, 0.05, 10.0 / N, [](double t) { return 1 + 4 / (1 + std::pow(t / 3, -4)); }}},
      {"PasseBas", {mgPasseBas1, 10, 1e5 / N, [](double f) { return 10 / std::hypot(1, f / 1000); }}},
      {"PasseBande", {mgPasseBande, 10, 1e5 / N,
                      [](double f) { return 10 / std::abs(std::complex<double>(1, 5 * (f / 1000 - 1000 / f))); }}},
  };
  return d;
}

void DepartModeleGr(benchmark::State& state, const Tdepart& d) {
  constexpr int N = 1 << 20;
  ResetContexte();
  resetOptionsModele();
  reglages().AngleEnDegre = false;
  AjoutePage();
  const TcodeGrandeur t = AjouteGrandeurExp("t", Variable), y = AjouteGrandeurExp("y", Variable);
  Tpage& page = ctx().page(1);
  page.SetNmes(N);
  for (int i = 0; i < N; ++i) {
    const double x = d.debut + d.pas * i;
    (*page.ValeurVar[t])[i] = x;
    (*page.ValeurVar[y])[i] = d.f(x);
  }
  AffecteVariableP(page, false);
  TgrapheBanc graphe;
  TmodeleGr m;
  bool ok = false;
  for (auto _ : state) {
    m.Init(d.genre, &graphe, 1, 1);
    // Inclusive row bounds, set again in each pass so that every estimate is given the full range.
    int debut = 0, fin = N - 1;
    m.InitialiseParametre(debut, fin, false);
    ok = m.modeleOK;
  }
  // Shows the state after the last pass, so that the time of a failed estimate can be told from
  // that of a successful one.
  state.counters["modeleOK"] = ok;
}

// One drag step: the point moved, the parameters taken, every model recomputed without a fit.
void PasModeleGr(benchmark::State& state) {
  constexpr int N = 10000;
  // The small ripple keeps the data from matching the exponential model exactly.
  Document(N, 3.0 / N, [](double t) { return 3 * std::exp(-t / 0.7) + 0.01 * std::sin(91 * t); });
  THoteModelisationMemoire hote;
  TModelisation modelisation(hote);
  TgrapheBanc graphe;
  TmodeleGr m;
  m.Init(mgRadio, &graphe, 1, 1);
  int debut = 0, fin = N - 1;
  m.InitialiseParametre(debut, fin, false);
  // The model text is taken from m, then defined and built once; the timed loop changes parameter
  // values only.
  hote.memo = m.Expression;
  modelisation.MemoModeleChange();
  modelisation.DefinitModeles();
  modelisation.ConstruitModeles();
  Tpage& page = ctx().page(1);
  page.VerifIntervalles();
  int decalage = 0;
  for (auto _ : state) {
    m.PlacePixels();
    // The first step moves point 1 by +3 pixels, the second by -3, and so on, so the drag stays
    // around one place however many iterations are run.
    m.AffecteUnPoint(1, m.Xi[1] + (++decalage % 2 ? 3 : -3), m.Yi[1]);
    // Parameters are numbered from 1, so entry 0 is not copied, and MaxParam must not exceed 10
    // for the loop below to stay within the array.
    std::array<double, 11> v{};
    m.GetParametres(v);
    for (int i = 1; i <= MaxParam; ++i) page.ValeurParam[0][i] = v[static_cast<size_t>(i)];
    modelisation.AjusteGlobal(false, false);
  }
  modelisation.Vide();
}

// The lambda runs during static initialisation, which registers one benchmark per entry before
// main starts; the bool exists only to trigger it.
const bool enregistres = [] {
  // d refers to an entry of the static vector, so the captured reference is still valid when the
  // benchmark runs, long after this loop has ended.
  for (const auto& [nom, d] : Departs())
    benchmark::RegisterBenchmark((std::string("DepartModeleGr/") + nom).c_str(),
                                 [&d](benchmark::State& s) { DepartModeleGr(s, d); })
        ->Unit(benchmark::kMillisecond);
  return true;
}();
}  // namespace

// One iteration is enough, as it already holds 1024 rounds.
BENCHMARK(MonteCarlo_vex)->Name("MonteCarlo/vex")->Arg(1000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(MonteCarlo_ref)
    ->Name("MonteCarlo/ref")->Arg(1000)->Arg(100000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PasModeleGr)->Name("PasModeleGr")->Unit(benchmark::kMillisecond);
