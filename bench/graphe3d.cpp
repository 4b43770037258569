// One repaint of the 3-D graph window while the mouse turns the view: every point transformed, clipped, projected and
// drawn on a 1920 x 1080 paint box, against numpy multiplying the same points by one 4 x 4 matrix and dividing by z.
// Arg 1: one page of 1,048,576 rows, Y a variable; arg 32: 32 pages of 32,768 rows, Y a model parameter.
#include <benchmark/benchmark.h>

#include <QMouseEvent>
#include <QWidget>
#include <cmath>
#include <memory>
#include <string>

#include "AppliWidgets.h"
#include "ReferencePython.h"
#include "base/Services.h"
#include "calcul3d/VueGraphe3D.h"
#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "graphe3d/Graphe3D.h"

namespace {

void Variable3D(const std::string& nom) {
  auto g = std::make_unique<Tgrandeur>();
  g->init(nom, "", Variable, "");
  AjouteGrandeur(g);
}

// A helix over the pages: x = cos, z = sin, y = the row's depth or the page's parameter.
bool Document3D(int pages, int lignes) {
  ResetContexte();
  Variable3D("x");
  Variable3D("z");
  Variable3D("y");
  ctx().NbreParamNormal() = 1;
  ctx().parametres[ParamNormal - ParamGlb][1]->nom = "k";
  for (int p = 1; p <= pages; ++p) {
    if (!AjoutePage()) return false;
    Tpage& page = ctx().page(p);
    if (!page.SetNmes(lignes)) return false;
    page.ValeurParam[0][1] = p;
    for (int r = 0; r < lignes; ++r) {
      const double t = 40.0 * r / lignes;
      (*page.ValeurVar[0])[r] = std::cos(t) * (1 + 0.1 * p);
      (*page.ValeurVar[1])[r] = std::sin(t);
      (*page.ValeurVar[2])[r] = t;
    }
  }
  ctx().pageCourante = 1;
  return true;
}

void Graphe3D_vex(benchmark::State& state) {
  if (!AppliWidgets() && !Widgets(state)) return;
  const int pages = static_cast<int>(state.range(0));
  if (!Document3D(pages, (1 << 20) / pages)) {
    state.SkipWithError("document not made");
    return;
  }
  Tfgraphe3D fenetre;
  fenetre.vue.Coordonnee.nomX = "x", fenetre.vue.Coordonnee.nomZ = "z";
  fenetre.vue.Coordonnee.nomY = pages > 1 ? "k" : "y";
  if (!fenetre.vue.VerifieCoordonnees()) {
    state.SkipWithError("quantities not found");
    return;
  }
  fenetre.WMVexMaj(majValeur, 0);  // as after a load: the window draws from now on
  fenetre.show();
  fenetre.PaintBox->setFixedSize(1920, 1080);
  QApplication::processEvents();
  fenetre.PaintBox->repaint();  // the bounds, once
  auto souris = [&](QEvent::Type type, int x) {
    QMouseEvent e(type, QPointF(x, 500), QPointF(x, 500), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(fenetre.PaintBox, &e);
  };
  souris(QEvent::MouseButtonPress, 0);
  int pas = 0;
  for (auto _ : state) {
    souris(QEvent::MouseMove, ++pas % 200);  // the drag turns the view
    fenetre.PaintBox->repaint();
  }
  souris(QEvent::MouseButtonRelease, pas % 200);
}

void Graphe3D_ref(benchmark::State& state) {
  const std::string s =
      "import time, numpy as np\n"
      "n = 1 << 20\n"
      "t = np.linspace(0, 40, n)\n"
      "p = np.stack([np.cos(t), t, np.sin(t), np.ones(n)], axis=1)\n"
      "m = np.random.default_rng(1).random((4, 4)) + np.eye(4) * 4\n"
      "best = 1e9\n"
      "for _ in range(5):\n"
      "    t0 = time.perf_counter()\n"
      "    q = p @ m\n"
      "    x = q[:, 0] / q[:, 2]\n"
      "    y = q[:, 1] / q[:, 2]\n"
      "    best = min(best, time.perf_counter() - t0)\n"
      "print(best)\n";
  for (auto _ : state) state.SetIterationTime(TempsPython(s));
}

}  // namespace

// reference: numpy's matrix product and division by z over the same number of points
BENCHMARK(Graphe3D_vex)->Name("Graphe3D/vex")->Arg(1)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(Graphe3D_ref)->Name("Graphe3D/ref")->Arg(1)->Arg(32)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
