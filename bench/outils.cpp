// The mouse tools of the variables graph. SourisDeplace: 1,000 moves of the data reticle over a graph of two
// 1,048,576-point curves (the cursor following its curve, its readings and the overlay repainted), against numpy's
// argmin of |dx| + |dy| over both curves at the same positions. Gomme: the eraser's rectangle holding half of 2^20
// rows x 100 quantities deleted in one compaction with its undo snapshot, against numpy's boolean-mask compaction of
// a (100, 2^20) array. TangentesAuto: the movable tangents of a titration of 2^20 rows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>
#include <cmath>
#include <memory>
#include <string>

#include "Document.h"
#include "ReferencePython.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Liaison.h"
#include "fit/OptionsModele.h"
#include "model/ReglagesGraphe.h"
#include "text/Dossiers.h"
#include "graphvar/ui/fenetre/GrapheVariab.h"
#include "graphvar/ui/outils/Outils.h"
#include "ui/PaintBoxGraphe.h"

namespace {

constexpr int N = 1 << 20;
constexpr int Positions = 1000;

bool Application(benchmark::State& state) {
  if (!QCoreApplication::instance()) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nom[] = "vexbench";
    static char* argv[] = {nom, nullptr};
    new QApplication(argc, argv);
  }
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) return true;
  state.SkipWithError("another benchmark made a Qt application without widgets");
  return false;
}

// The positions of the moves: across the plot, up and down.
QPoint Position(int k, const Trect& r) {
  const int x = r.Left + 1 + static_cast<int>((static_cast<long long>(k) * (r.Width() - 2)) / Positions);
  const int y = r.Top + (r.Height() / 2) + static_cast<int>(0.4 * r.Height() * std::sin(k * 0.05));
  return {x, y};
}

void SourisDeplace_vex(benchmark::State& state) {
  if (!Application(state)) return;
  ResetContexte();
  resetReglagesGraphe();
  resetOptionsModele();
  for (const char* nom : {"t", "y1", "y2"}) AjouteGrandeurExp(nom, Variable);
  MajListesGrandeurs();
  NouvellePage();
  Tpage& page = *ctx().pageCouranteP();
  page.SetNmes(N);
  for (int r = 0; r < N; ++r) {
    const double t = r * (8.0 / N);
    (*page.ValeurVar[0])[r] = t;
    (*page.ValeurVar[1])[r] = 2 * std::cos(1.5 * t);
    (*page.ValeurVar[2])[r] = std::sin(3 * t);
  }
  ctx().pageCourante = 1;
  AffecteConstParam(page);
  AffecteVariableP(page, false);
  TNotifieurMemoire notifieur;
  services().notifieur = &notifieur;
  auto f = std::make_unique<TFgrapheVariab>(std::make_unique<THoteGrapheVariabMemoire>());
  notifieur.relais = [&f](int t, intptr_t c) {
    if (f && t != majPointCourant) f->WMVexMaj(t, c);
  };
  f->show();
  f->WMVexMaj(majGrandeur, 0);
  f->WMVexMaj(majFichier, 0);
  QApplication::processEvents();
  f->resize(1400, 900);
  QApplication::processEvents();
  f->TimerSizing->start(0);
  while (f->Sizing) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  f->PaintBox[1]->repaint();
  TgrapheVex& g = *f->Graphes[1];
  // the data reticle on y1, its readings shown
  reglagesGraphe().tableauValeurs = true;
  f->outils->dialogueCurseurDonnees = [](TgrapheVex& gr) {
    gr.CurseurOsc[4].grandeurY = grandeur(1);
    gr.CurseurOsc[4].mondeC = 1;
    gr.optionCurseur = {coX, coY};
    return true;
  };
  f->outils->ChoixCurseurClick(curReticuleData);
  f->PaintBox[1]->Invalide();
  f->PaintBox[1]->repaint();
  const Trect r = g.LimiteCourbe;
  g.cCourant = 4;
  TsourisGraphe s;
  s.genre = TsourisGraphe::deplacement;
  s.boutons = Qt::LeftButton;
  const int dessins = f->NombreTraces(1);
  for (auto _ : state) {
    for (int k = 0; k < Positions; ++k) {
      const QPoint p = Position(k, r);
      s.x = p.x();
      s.y = p.y();
      f->outils->Souris(1, s);
      f->PaintBox[1]->repaint();
    }
  }
  state.counters["ms_par_deplacement"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * Positions,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["traces_en_plus"] = f->NombreTraces(1) - dessins;
  f.reset();
  services().notifieur = &notifieurParDefaut();
  ResetContexte();
}

void SourisDeplace_ref(benchmark::State& state) {
  // the same curves in pixels, the same positions; the nearest point of each curve by |dx| + |dy|
  const std::string script = R"(
import time, numpy as np
N = 1048576
t = np.arange(N) * (8.0 / N)
curves = [(t, 2*np.cos(1.5*t)), (t, np.sin(3*t))]
# pixels of a 1200 x 800 plot
px = [np.rint(100 + (x - 0) * 1200 / 8.0) for x, y in curves]
py = [np.rint(450 - y * 800 / 4.4) for x, y in curves]
pos = [(101 + k * 1198 // 1000, 450 + int(0.4 * 800 * np.sin(k * 0.05))) for k in range(1000)]
s = time.perf_counter()
for x, y in pos:
    for a, b in zip(px, py):
        np.argmin(np.abs(a - x) + np.abs(b - y))
print(time.perf_counter() - s)
)";
  for (auto _ : state) state.SetIterationTime(TempsPython(script));
}

// The movable tangents placed on a titration of 1,048,576 rows (the steepest row, then the walks before and after
// it), the derivative column already computed; plain target: under 50 ms.
void TangentesAuto_vex(benchmark::State& state) {
  if (!Application(state)) return;
  ResetContexte();
  resetReglagesGraphe();
  resetOptionsModele();
  for (const char* nom : {"V", "pH"}) AjouteGrandeurExp(nom, Variable);
  MajListesGrandeurs();
  NouvellePage();
  Tpage& page = *ctx().pageCouranteP();
  page.SetNmes(N);
  for (int r = 0; r < N; ++r) {
    const double v = 20.0 * r / N, d = (0.1 * 10 - 0.1 * v) / (10 + v);
    const double h = d >= 0 ? (d + std::sqrt(d * d + 4e-14)) / 2 : 2e-14 / (-d + std::sqrt(d * d + 4e-14));
    (*page.ValeurVar[0])[r] = v;
    (*page.ValeurVar[1])[r] = -std::log10(h);
  }
  ctx().pageCourante = 1;
  AffecteConstParam(page);
  AffecteVariableP(page, false);
  TNotifieurMemoire notifieur;
  services().notifieur = &notifieur;
  auto f = std::make_unique<TFgrapheVariab>(std::make_unique<THoteGrapheVariabMemoire>());
  notifieur.relais = [&f](int t, intptr_t c) {
    if (f && t != majPointCourant) f->WMVexMaj(t, c);
  };
  f->show();
  f->WMVexMaj(majGrandeur, 0);
  f->WMVexMaj(majFichier, 0);
  QApplication::processEvents();
  f->TimerSizing->start(0);
  while (f->Sizing) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  f->PaintBox[1]->repaint();
  TgrapheVex& g = *f->Graphes[1];
  // the derivative made and computed once, as the tangents dialog's OK does
  dossiers().MethodeTangente = lrEquivalenceManuelle;
  g.setCourbeDerivee();
  QApplication::processEvents();
  f->PaintBox[1]->Invalide();
  f->PaintBox[1]->repaint();
  g.setCourbeDerivee();
  if (g.CodeDerivee() == grandeurInconnue) {
    state.SkipWithError("no derivative");
    return;
  }
  for (auto _ : state) f->outils->TangentesAutomatiques();
  state.counters["tangentes"] = g.Equivalences[1].Count();
  f.reset();
  services().notifieur = &notifieurParDefaut();
  ResetContexte();
}

// ---------------------------------------------------------------------------------------------------------------

constexpr int Quantites = 100;

void PageGomme() {
  DocumentVariables(Quantites);
  Tpage& page = ctx().page(1);
  page.SetNmes(N);
  for (int k = 0; k < Quantites; ++k) {
    TVecteur& v = *page.ValeurVar[k];
    for (int r = 0; r < N; ++r) v[r] = k == 0 ? static_cast<double>(r) / N : (r % 997) * 0.001 + k;
  }
}

void Gomme_vex(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    PageGomme();
    state.ResumeTiming();
    // the rectangle holds the rows whose v0 lies in (0.25, 0.75): half of them, on every quantity
    ctx().page(1).EffacePage(0, 1, 0.25, 0, 0.75, 1e9);
  }
  state.counters["lignes_restantes"] = ctx().page(1).nmes();
  ResetContexte();
}

void Gomme_ref(benchmark::State& state) {
  const std::string script = R"(
import time, numpy as np
N = 1048576
a = np.empty((100, N))
a[0] = np.arange(N) / N
for k in range(1, 100): a[k] = (np.arange(N) % 997) * 0.001 + k
s = time.perf_counter()
m = (a[0] > 0.25) & (a[0] < 0.75) & (a[1] > 0) & (a[1] < 1e9)
kept = a[:, ~m]
print(time.perf_counter() - s)
)";
  for (auto _ : state) state.SetIterationTime(TempsPython(script));
}

}  // namespace

BENCHMARK(SourisDeplace_vex)->Name("SourisDeplace/vex")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SourisDeplace_ref)->Name("SourisDeplace/ref")->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();
BENCHMARK(TangentesAuto_vex)->Name("TangentesAuto/vex")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Gomme_vex)->Name("Gomme/vex")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Gomme_ref)->Name("Gomme/ref")->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
