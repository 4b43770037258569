// The animation by parameter of the variables graph: one computed frame (the constant set, the page recomputed with
// its two formulas, the curves and the drawing of graph 1 into the frame picture) at 10,000 and 100,000 rows,
// against muparser evaluating the same two formulas over the same rows ("ref", the floor of any recomputation);
// and a frame replayed from the cache (no reference: a copy of arrays and a drawing).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSlider>
#include <QTimer>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AppliWidgets.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "calc/Definitions.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "fit/OptionsModele.h"
#include "model/ReglagesGraphe.h"
#include "graphvar/ui/fenetre/GrapheVariab.h"
#include "ui/PaintBoxGraphe.h"
#include "graphvar/ui/animation/PanneauAnimation.h"

#ifdef VEX_HAVE_MUPARSER
#include <muParser.h>
#endif

namespace {

const bool gAppli = AppliWidgets();

const char* const Formules[] = {"y=a*sin(2*t)+t", "v=y*y/2"};

double Temps(int r, int n) { return r * (8.0 / n); }

// Two pages of n rows of t, the constant a from 2 (page 1) to 5 (page 2), y and v computed; the window shows y
// against t, its graph 1280 x 800, in a parameter animation of a.
struct Animation {
  TNotifieurMemoire notifieur;
  std::unique_ptr<TFgrapheVariab> f;
  bool ok = false;
  explicit Animation(int n) {
    ResetContexte();
    resetReglagesGraphe();
    resetOptionsModele();
    reglages().AngleEnDegre = false;
    AjouteGrandeurExp("t", Variable);
    AjouteGrandeurExp("w", Variable);
    const TcodeGrandeur a = AjouteGrandeurExp("a", Constante);
    MajListesGrandeurs();
    for (double v : {2.0, 5.0}) {
      NouvellePage();
      Tpage& page = *ctx().pageCouranteP();
      page.SetNmes(n);
      for (int r = 0; r < n; ++r) (*page.ValeurVar[0])[r] = Temps(r, n);
      page.ValeurConst[a] = v;
    }
    int pos = 0, lon = 0;
    if (!CompileDefinitions({Formules[0], Formules[1]}, pos, lon)) return;
    ctx().pageCourante = 1;
    AffecteConstParam(ctx().page(1));
    AffecteVariableP(ctx().page(1), false);
    notifieur.relais = [this](int t, intptr_t c) {
      if (f) f->WMVexMaj(t, c);
    };
    services().notifieur = &notifieur;
    f = std::make_unique<TFgrapheVariab>(std::make_unique<THoteGrapheVariabMemoire>());
    f->show();
    f->WMVexMaj(majGrandeur, 0);
    f->WMVexMaj(majFichier, 0);
    TgrapheVex& g = *f->Graphes[1];
    g.coordonnee[1].nomX = "t";
    g.coordonnee[1].nomY = "y";
    g.NbreOrdonnee = 1;
    g.modif.ajoute(gmXY);
    f->PanelAnimation->dialogueParam = nullptr;  // the settings dialog offered at the start stays closed
    f->PanelAnimation->AnimationParam->trigger();
    QApplication::processEvents();
    const QSize boite = f->PaintBox[1]->size();
    f->resize(f->width() + 1280 - boite.width(), f->height() + 800 - boite.height());
    f->TimerSizing->start(0);
    while (f->Sizing) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // the scales set by the largest value, so that no frame widens them
    QSlider& s = *f->PanelAnimation->sliderA[0];
    s.setValue(s.maximum());
    ok = f->PanelAnimation->frames > 0;
  }
  ~Animation() {
    f.reset();
    services().notifieur = &notifieurParDefaut();
    ResetContexte();
  }
};

// The animation of the benchmark's row count; nullptr (the benchmark skipped) when it cannot run.
std::unique_ptr<Animation> Prepare(benchmark::State& state) {
  if (!Widgets(state)) return nullptr;
  auto a = std::make_unique<Animation>(static_cast<int>(state.range(0)));
  if (a->ok) return a;
  state.SkipWithError("the animation did not start");
  return nullptr;
}

void Frame_vex(benchmark::State& state) {
  auto a = Prepare(state);
  if (!a) return;
  TPanneauAnimation& p = *a->f->PanelAnimation;
  p.budgetCache = 0;  // every frame computed
  QSlider& s = *p.sliderA[0];
  int k = 0;
  for (auto _ : state) {
    s.setValue(k);
    k = (k + 1) % s.maximum();
  }
  state.counters["frames"] = p.frames;
}

void Cache_vex(benchmark::State& state) {
  auto a = Prepare(state);
  if (!a) return;
  TPanneauAnimation& p = *a->f->PanelAnimation;
  QSlider& s = *p.sliderA[0];
  for (int k = 0; k <= s.maximum(); ++k) s.setValue(k);
  int k = 0;
  const int avant = p.framesCache;
  for (auto _ : state) {
    s.setValue(k);
    k = (k + 1) % (s.maximum() + 1);
  }
  state.counters["replays"] = p.framesCache - avant;
  state.counters["MiB"] = static_cast<double>(p.Cache().Octets()) / (1 << 20);
}

BENCHMARK(Frame_vex)->Name("AnimFrame/vex")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Cache_vex)->Name("AnimFrameCache")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

#ifdef VEX_HAVE_MUPARSER
// The two formulas by muparser, row by row, a changing from one frame to the next.
void Frame_ref(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<double> t(n), y(n), v(n);
  for (int r = 0; r < n; ++r) t[r] = Temps(r, n);
  double a = 2, ti = 0, yi = 0;
  mu::Parser py, pv;
  py.DefineVar("a", &a);
  py.DefineVar("t", &ti);
  py.SetExpr("a*sin(2*t)+t");
  pv.DefineVar("y", &yi);
  pv.SetExpr("y*y/2");
  int k = 0;
  for (auto _ : state) {
    a = 2 + 0.3 * k;
    k = (k + 1) % 10;
    for (int r = 0; r < n; ++r) {
      ti = t[r];
      yi = y[r] = py.Eval();
      v[r] = pv.Eval();
    }
    benchmark::DoNotOptimize(v.data());
  }
}
BENCHMARK(Frame_ref)->Name("AnimFrame/ref")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
