// Graph engine: a whole drawing of long curves at 1920 x 1080, the autoscale of 32 full pages, and the nearest point
// and curve under the mouse. References: Qt's own polyline of the same vertices, numpy's nanmin/nanmax over the same
// values, numpy's vectorised pixel transform, Manhattan distance and argmin.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <charconv>
#include <cmath>
#include <string>
#include <memory>
#include <vector>

#include "ReferencePython.h"
#include "data/Contexte.h"
#include "data/TableGrandeurs.h"
#include "draw/CanvasQt.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"

namespace {

void Appli() {
  static int argc = 1;
  static char nom[] = "vexbench";
  static char* argv[] = {nom, nullptr};
  static QGuiApplication* app = QGuiApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
  (void)app;
}

constexpr int N = 1 << 20;

struct Donnees {
  TVecteur t, sinus, lx, ly;
  std::vector<TVecteur> pages;  // 32 x 32768
  Tgrandeur* temps = nullptr;
  Donnees() : t(N), sinus(N), lx(N), ly(N), pages(32, TVecteur(32768)) {
    ResetContexte();
    const TcodeGrandeur c = AjouteGrandeurExp("t", Variable);
    ctx().indexTri = c;
    temps = grandeur(c);
    for (int i = 0; i < N; ++i) {
      t[i] = i * 1e-4;
      sinus[i] = std::sin(i * 1e-3);
      lx[i] = std::sin(3 * i * 1e-4);
      ly[i] = std::cos(4 * i * 1e-4 + 0.3);
    }
    for (int p = 0; p < 32; ++p)
      for (int i = 0; i < 32768; ++i) pages[p][i] = std::sin(i * 2e-3 + p * 0.1) * (1 + p * 0.05);
  }
};

Donnees& donnees() {
  static Donnees d;
  return d;
}

// One drawing of g on a white 1920 x 1080 picture.
void Dessine(TgrapheVex& g, QImage& image) {
  image.fill(Qt::white);
  QPainter p(&image);
  TcanvasQt c(p);
  g.canvas = &c;
  g.LimiteFenetre = {0, 0, 1920, 1080};
  g.Draw();
  g.canvas = nullptr;
}

void Polyligne(benchmark::State& state, const TVecteur& x, const TVecteur& y, int n) {
  Appli();
  QImage image(1920, 1080, QImage::Format_RGB32);
  double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
  for (int i = 0; i < n; ++i) x0 = std::min(x0, x[i]), x1 = std::max(x1, x[i]), y0 = std::min(y0, y[i]),
                              y1 = std::max(y1, y[i]);
  std::vector<QPoint> pts(n);
  for (int i = 0; i < n; ++i)
    pts[i] = QPoint(static_cast<int>(60 + (x[i] - x0) / (x1 - x0) * 1800),
                    static_cast<int>(1020 - (y[i] - y0) / (y1 - y0) * 960));
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::blue, 0));
    p.drawPolyline(pts.data(), n);
  }
}

void DessinSinus_vex(benchmark::State& state) {
  Appli();
  auto& d = donnees();
  QImage image(1920, 1080, QImage::Format_RGB32);
  TgrapheVex g;
  g.AjouteCourbe(&d.t, &d.sinus, 1, N, d.temps, nullptr, 1)->trace = {trLigne};
  for (auto _ : state) Dessine(g, image);
}
void DessinSinus_ref(benchmark::State& state) { Polyligne(state, donnees().t, donnees().sinus, N); }

void DessinLissajous_vex(benchmark::State& state) {
  Appli();
  auto& d = donnees();
  QImage image(1920, 1080, QImage::Format_RGB32);
  TgrapheVex g;
  g.AjouteCourbe(&d.lx, &d.ly, 1, N, nullptr, nullptr, 1)->trace = {trLigne};
  for (auto _ : state) Dessine(g, image);
}
void DessinLissajous_ref(benchmark::State& state) { Polyligne(state, donnees().lx, donnees().ly, N); }

void Dessin32Pages_vex(benchmark::State& state) {
  Appli();
  auto& d = donnees();
  QImage image(1920, 1080, QImage::Format_RGB32);
  TgrapheVex g;
  g.superposePage = true;
  for (int p = 0; p < 32; ++p) g.AjouteCourbe(&d.t, &d.pages[p], 1, 32768, d.temps, nullptr, p + 1)->trace = {trLigne};
  for (auto _ : state) Dessine(g, image);
}
void Dessin32Pages_ref(benchmark::State& state) {
  Appli();
  auto& d = donnees();
  QImage image(1920, 1080, QImage::Format_RGB32);
  std::vector<std::vector<QPoint>> pts(32, std::vector<QPoint>(32768));
  for (int p = 0; p < 32; ++p)
    for (int i = 0; i < 32768; ++i)
      pts[p][i] = QPoint(60 + i * 1800 / 32768, static_cast<int>(540 - d.pages[p][i] * 300));
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::blue, 0));
    for (auto& v : pts) painter.drawPolyline(v.data(), 32768);
  }
}

void Autoscale32Pages_vex(benchmark::State& state) {
  TVecteur x(N);
  std::vector<TVecteur> y(32, TVecteur(N));
  for (int i = 0; i < N; ++i) x[i] = i * 1e-3;
  for (int p = 0; p < 32; ++p)
    for (int i = 0; i < N; ++i) y[p][i] = (i % 977 == 0) ? NAN : std::sin(i * 1e-3 + p);
  TgrapheVex g;
  for (int p = 0; p < 32; ++p) g.AjouteCourbe(&x, &y[p], 1, N, nullptr, nullptr, p + 1);
  g.LimiteFenetre = {0, 0, 1920, 1080};
  for (auto _ : state) {
    g.monde[0].defini = false;
    g.ChercheMonde();
    benchmark::DoNotOptimize(g.monde[1].maxi);
  }
}
void Autoscale32Pages_ref(benchmark::State& state) {
  const std::string script = R"(
import time, numpy as np
i = np.arange(1 << 20)
x = i * 1e-3
y = [np.where(i % 977 == 0, np.nan, np.sin(i * 1e-3 + p)) for p in range(32)]
best = 1e9
for _ in range(3):
    t = time.perf_counter()
    r = [(np.nanmin(x), np.nanmax(x), np.nanmin(v), np.nanmax(v)) for v in y]
    best = min(best, time.perf_counter() - t)
print(best)
)";
  for (auto _ : state) state.SetIterationTime(TempsPython(script));
}

// Pixel maps of an engine scaled on a 1920 x 1080 output, written for the numpy side.
std::string Cartes(const TgrapheVex& g) {
  std::string s;
  for (double v : {g.monde[0].a, g.monde[0].b, g.monde[1].a, g.monde[1].b}) {
    char tampon[64];
    const auto r = std::to_chars(tampon, tampon + sizeof tampon, v);
    s += std::string(tampon, r.ptr) + ",";
  }
  return "a0, b0, a1, b1 = " + s + "\n";
}

// Mouse positions swept over the plot, one per call.
Tpixel Souris(int k) { return {100 + (k * 37) % 1700, 100 + (k * 53) % 850}; }

constexpr int Clics = 64;
// The numpy side: the best of three passes over the clicks, in seconds per click.
constexpr const char* MeilleurTempsParClic = R"(
clics = [(100 + (k * 37) % 1700, 100 + (k * 53) % 850) for k in range(64)]
best = 1e9
for _ in range(3):
    t = time.perf_counter()
    for c in clics: proche(*c)
    best = min(best, (time.perf_counter() - t) / len(clics))
print(best)
)";

// The engine of the search benchmarks: one curve of 1,048,576 points, or 32 curves of 32,768 points of the current
// page, scaled on a 1920 x 1080 output.
void GrapheRecherche(TgrapheVex& g, bool pages) {
  auto& d = donnees();
  ctx().pageCourante = 1;
  if (pages)
    for (int p = 0; p < 32; ++p) g.AjouteCourbe(&d.t, &d.pages[p], 1, 32768, d.temps, nullptr, 1);
  else
    g.AjouteCourbe(&d.t, &d.sinus, 1, N, d.temps, nullptr, 1);
  g.LimiteFenetre = {0, 0, 1920, 1080};
  g.ChercheMonde();
}

void PointProche_vex(benchmark::State& state) {
  TgrapheVex g;
  GrapheRecherche(g, false);
  int k = 0, trouves = 0;
  for (auto _ : state) {
    Tpixel s = Souris(k++ % Clics);
    trouves += g.PointProche(s.x, s.y, 0, true, false) >= 0;
  }
  benchmark::DoNotOptimize(trouves);
}
void PointProche_ref(benchmark::State& state) {
  TgrapheVex g;
  GrapheRecherche(g, false);
  const std::string script = "import time, numpy as np\n" + Cartes(g) + R"(
i = np.arange(1 << 20)
x, y = i * 1e-4, np.sin(i * 1e-3)
def proche(cx, cy):
    px, py = np.rint(a0 * x + b0), np.rint(a1 * y + b1)
    d = np.abs(px - cx) + np.abs(py - cy)
    j = int(np.argmin(d))
    return j if d[j] < 64 else -1
)" + std::string(MeilleurTempsParClic);
  for (auto _ : state) state.SetIterationTime(TempsPython(script));
}

// 32 curves of 32,768 points, all of the current page: the search looks at every one.
void CourbeProche_vex(benchmark::State& state) {
  TgrapheVex g;
  GrapheRecherche(g, true);
  int k = 0, trouves = 0;
  for (auto _ : state) {
    Tpixel s = Souris(k++ % Clics);
    trouves += g.CourbeProche(s.x, s.y) >= 0;
  }
  benchmark::DoNotOptimize(trouves);
}
void CourbeProche_ref(benchmark::State& state) {
  TgrapheVex g;
  GrapheRecherche(g, true);
  const std::string script = "import time, numpy as np\n" + Cartes(g) + R"(
i = np.arange(32768)
x = i * 1e-4
ys = [np.sin(i * 2e-3 + p * 0.1) * (1 + p * 0.05) for p in range(32)]
def proche(cx, cy):
    meilleure, dmin = -1, 64
    dx = np.abs(np.rint(a0 * x + b0) - cx)
    for p, y in enumerate(ys):
        d = dx + np.abs(np.rint(a1 * y + b1) - cy)
        j = int(np.argmin(d))
        if d[j] < dmin: meilleure, dmin = p, d[j]
    return meilleure
)" + std::string(MeilleurTempsParClic);
  for (auto _ : state) state.SetIterationTime(TempsPython(script));
}

}  // namespace

BENCHMARK(PointProche_vex)->Name("PointProche/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(PointProche_ref)->Name("PointProche/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(CourbeProche_vex)->Name("CourbeProche/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(CourbeProche_ref)->Name("CourbeProche/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(DessinSinus_vex)->Name("DessinSinus/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(DessinSinus_ref)->Name("DessinSinus/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(DessinLissajous_vex)->Name("DessinLissajous/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(DessinLissajous_ref)->Name("DessinLissajous/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(Dessin32Pages_vex)->Name("Dessin32Pages/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(Dessin32Pages_ref)->Name("Dessin32Pages/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(Autoscale32Pages_vex)->Name("Autoscale32Pages/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(Autoscale32Pages_ref)->Name("Autoscale32Pages/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
