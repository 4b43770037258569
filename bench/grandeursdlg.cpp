// The quantity-properties dialog's work: "Calcul automatique" filling a column of 1,048,576 rows from a formula,
// against the core's own block evaluation of the same formula as a computed quantity ("ref"); and the renaming of
// a quantity across a memo of 1,000 lines and the uncertainty formulas of 100 quantities, against Python's re.sub
// with the same whole-symbol rule.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "ReferencePython.h"
#include "app/valeurs/Renommage.h"
#include "base/Reglages.h"
#include "calc/Definitions.h"
#include "calc/Recalcul.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"

namespace {

constexpr const char* Formule = "a*sin(2*pi*f*t+phi)*exp(-t/tau)";

// A page of t over 1,048,576 rows, the constants of the formula, y computed from it and x to be filled.
struct Page {
  Tpage* page = nullptr;
  TcodeGrandeur x = 0, y = 0;
  Tgrandeur tampon;
  Page() {
    ResetContexte();
    reglages().AngleEnDegre = false;
    AjoutePage();
    Tpage& p = ctx().page(1);
    page = &p;
    const TcodeGrandeur t = AjouteGrandeurExp("t", Variable);
    x = AjouteGrandeurExp("x", Variable);
    p.SetNmes(MaxLignes);
    for (int i = 0; i < MaxLignes; ++i) (*p.ValeurVar[t])[i] = (i - MaxLignes / 2) * 1e-6;
    const char* noms[] = {"a", "f", "phi", "tau"};
    const double valeurs[] = {2, 50, 0.3, 0.01};
    for (int k = 0; k < 4; ++k) p.ValeurConst[AjouteGrandeurExp(noms[k], Constante)] = valeurs[k];
    int pos = 0, lon = 0;
    if (!CompileDefinitions({std::string("y=") + Formule}, pos, lon)) std::abort();
    y = IndexNomGrandeur("y");
    tampon.fonct->expression = Formule;
    if (!CompileG(tampon, pos, lon, 0)) std::abort();
    AffecteVariableP(p, false);
    AffecteConstParam(p);
  }
};

Page& LaPage() {
  static Page p;
  return p;
}

void CalculAutomatique_vex(benchmark::State& state) {
  Page& p = LaPage();
  TVecteur& col = *p.page->ValeurVar[p.x];
  for (auto _ : state) {
    CalculColonneExpression(*p.tampon.fonct, p.x, col, MaxLignes);
    benchmark::DoNotOptimize(col.data());
  }
  if (std::fabs(col[MaxLignes - 1] - (*p.page->ValeurVar[p.y])[MaxLignes - 1]) > 1e-12)
    state.SkipWithError("the fill differs from the computed quantity");
}

void CalculAutomatique_ref(benchmark::State& state) {
  Page& p = LaPage();
  for (auto _ : state) {
    calcColonneP(*p.page, p.y, false);
    benchmark::DoNotOptimize(p.page->ValeurVar[p.y]->data());
  }
}
BENCHMARK(CalculAutomatique_vex)->Name("CalculAutomatique/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(CalculAutomatique_ref)->Name("CalculAutomatique/ref")->Unit(benchmark::kMillisecond);

// Line k of the memo and formula k of the uncertainties, the same texts in Python below.
std::string LigneMemo(int k) {
  return "q" + std::to_string(k) + " = x*" + std::to_string(k) + "+Diff(x,t)-xmax^2+x[i-1]+IF(x<2,x2,ax)";
}
std::string FormuleIncertitude(int k) { return "0.01*x+" + std::to_string(k) + "e-3*xa"; }

void Renommage_vex(benchmark::State& state) {
  std::vector<std::string> memo, formules;
  for (int k = 0; k < 1000; ++k) memo.push_back(LigneMemo(k));
  for (int k = 0; k < 200; ++k) formules.push_back(FormuleIncertitude(k));
  int n = 0;
  for (auto _ : state) {
    std::vector<std::string> m = memo, f = formules;
    n = RenommeSymbole(m, "x", "xb") + RenommeSymbole(f, "x", "xb");
    benchmark::DoNotOptimize(m.data());
  }
  if (n != 1000 * 4 + 200) state.SkipWithError("unexpected count of symbols");
}

void Renommage_ref(benchmark::State& state) {
  const double s = TempsPython(R"PY(
import re, time
memo = ["q%d = x*%d+Diff(x,t)-xmax^2+x[i-1]+IF(x<2,x2,ax)" % (k, k) for k in range(1000)]
formules = ["0.01*x+%de-3*xa" % k for k in range(200)]
motif = re.compile(r"(?<![\w\"%'])x(?![\w\"%'])")
best = 1e9
for _ in range(20):
    t0 = time.perf_counter()
    m = [motif.sub("xb", l) for l in memo]
    f = [motif.sub("xb", l) for l in formules]
    best = min(best, time.perf_counter() - t0)
assert sum(l.count("xb") for l in m) == 4000
print(best)
)PY");
  if (std::isnan(s)) state.SkipWithError("python3 missing");
  for (auto _ : state) state.SetIterationTime(s);
}
BENCHMARK(Renommage_vex)->Name("Renommage/vex")->Unit(benchmark::kMicrosecond);
BENCHMARK(Renommage_ref)->Name("Renommage/ref")->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace
