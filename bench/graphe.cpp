// Graph engine: a whole drawing of long curves at 1920 x 1080, the autoscale of 32 full pages, the nearest point
// and curve under the mouse, the automatic equivalence search from a click, a drawing with automatic
// equivalences, the special traces (intensity bands, sonagram, bit lanes) and the exports (LaTeX thinning, WAV,
// metafile). References: Qt's own polyline of the same vertices, numpy's nanmin/nanmax over the same values,
// numpy's vectorised pixel transform, Manhattan distance and argmin, a numpy implementation of the same jump rule on
// the same arrays, and the same drawing without the equivalences.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <charconv>
#include <cmath>
#include <string>
#include <memory>
#include <vector>

#include "DessinBanc.h"
#include "ReferencePython.h"
#include "calc/Definitions.h"
#include "data/Contexte.h"
#include "data/TableGrandeurs.h"
#include "data/Page.h"
#include "draw/CanvasQt.h"
#include "export/Exports.h"
#include "text/Dossiers.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"

namespace {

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

// 32 superposed pages of n points (32,768 or 1,048,576) in fit mode: the drawing is bounded by the picture's width.
std::vector<TVecteur>& PagesMillion() {
  static std::vector<TVecteur> y = [] {
    std::vector<TVecteur> v(32, TVecteur(N));
    for (int p = 0; p < 32; ++p)
      for (int i = 0; i < N; ++i) v[p][i] = std::sin(2 * 3.141592653589793 * 50 * i * 1e-4 + p * 0.1) * (1 + p * 0.05);
    return v;
  }();
  return y;
}
std::vector<TVecteur>& Pages(int n) { return n == N ? PagesMillion() : donnees().pages; }

void Dessin32Pages_vex(benchmark::State& state) {
  Appli();
  auto& d = donnees();
  const int n = static_cast<int>(state.range(0));
  QImage image(1920, 1080, QImage::Format_RGB32);
  TgrapheVex g;
  g.superposePage = true;
  for (int p = 0; p < 32; ++p)
    g.AjouteCourbe(&d.t, &Pages(n)[p], 1, n, d.temps, nullptr, p + 1)->trace = {trLigne};
  for (auto _ : state) Dessine(g, image);
}
void Dessin32Pages_ref(benchmark::State& state) {
  Appli();
  const int n = static_cast<int>(state.range(0));
  QImage image(1920, 1080, QImage::Format_RGB32);
  std::vector<std::vector<QPoint>> pts(32, std::vector<QPoint>(n));
  for (int p = 0; p < 32; ++p)
    for (int i = 0; i < n; ++i)
      pts[p][i] = QPoint(60 + static_cast<int>(i * 1800LL / n), static_cast<int>(540 - Pages(n)[p][i] * 300));
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::blue, 0));
    for (auto& v : pts) painter.drawPolyline(v.data(), n);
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

// --- titrations: hydrochloric acid 0.1 mol/L, 10 mL, by sodium hydroxide 0.1 mol/L, V from 0 to 20 mL ---

// The exact pH of the strong acid titration (charge balance, a quadratic in [H3O+]), the same formula as the numpy
// side.
double PhTitrage(double v) {
  const double d = 0.1 * v / (10 + v) - 0.1 * 10 / (10 + v);
  return -std::log10((-d + std::sqrt(d * d + 4e-14)) / 2);
}

// A document of one page of n rows of V and pH with the derivative quantity derpH made as the tool makes it, then
// filled by central differences (numpy.gradient) so that both sides search the same arrays; an engine scaled on
// 1920 x 1080 with the titration curve as its equivalence curve.
void Titrage(TgrapheVex& g, int n) {
  ResetContexte();
  const TcodeGrandeur v = AjouteGrandeurExp("V", Variable), ph = AjouteGrandeurExp("pH", Variable);
  NouvellePage();
  Tpage& p = *ctx().pageCouranteP();
  p.SetNmes(n);
  TVecteur &V = *p.ValeurVar[v], &Y = *p.ValeurVar[ph];
  for (int i = 0; i < n; ++i) V[i] = 20.0 * i / (n - 1), Y[i] = PhTitrage(V[i]);
  int pos, lon;
  CompileDefinitions({"derpH=d(pH)/d(V)"}, pos, lon);
  TVecteur& D = *p.ValeurVar[IndexNomGrandeur("derpH")];
  D[0] = (Y[1] - Y[0]) / (V[1] - V[0]);
  D[n - 1] = (Y[n - 1] - Y[n - 2]) / (V[n - 1] - V[n - 2]);
  for (int i = 1; i < n - 1; ++i) D[i] = (Y[i + 1] - Y[i - 1]) / (V[i + 1] - V[i - 1]);
  g.AjouteCourbe(&V, &Y, 1, n, grandeur(v), grandeur(ph), ctx().pageCourante)->trace = {trLigne};
  g.LimiteFenetre = {0, 0, 1920, 1080};
  g.ChercheMonde();
  g.indexCourbeEquivalence = 0;
}

// Clicks on the first branch, from 6 to 9.6 mL.
int ClicTitrage(int k, int n) { return static_cast<int>(std::lround((6.0 + 0.4 * (k % 10)) / 20.0 * (n - 1))); }

void ChercheVpH_vex(benchmark::State& state) {
  TgrapheVex g;
  Titrage(g, N);
  int k = 0, trouves = 0;
  for (auto _ : state) {
    int b;
    double p;
    trouves += g.ChercheVpH(ClicTitrage(k++, N), b, p);
  }
  if (trouves == 0) state.SkipWithError("aucune équivalence trouvée");
}
void ChercheVpH_ref(benchmark::State& state) {
  const std::string script = R"(
import time, numpy as np
N = 1 << 20
V = 20.0 * np.arange(N) / (N - 1)
d = 0.1 * V / (10 + V) - 0.1 * 10 / (10 + V)
Y = -np.log10((-d + np.sqrt(d * d + 4e-14)) / 2)
D = np.gradient(Y, V)
def cherche(i):
    f = abs(D[i])
    A = np.abs(D[i:])
    k = int(np.argmax(A > f))
    if not A[k] > f: return None
    k2 = k + int(np.argmax(A[k:] < f))
    if not A[k2] < f: return None
    a, b = i, i + k2
    x1, y1 = V[a], Y[a]
    x2 = V[b] + (D[i] - D[b]) * (V[b] - V[b - 1]) / (D[b] - D[b - 1])
    y2 = Y[b] + (x2 - V[b]) * (Y[b] - Y[b - 1]) / (V[b] - V[b - 1])
    xm, ym = (x1 + x2) / 2, (y1 + y2) / 2
    G = np.arange(max(a, (a + b) // 2 - 16), min(b - 1, (a + b) // 2 + 16) + 1)
    c = (Y[G + 1] - Y[G]) / (V[G + 1] - V[G])
    ve = (Y[G] - c * V[G] - ym + D[i] * xm) / (D[i] - c)
    ph = Y[G] + c * (ve - V[G])
    ok = (ve >= np.minimum(V[G], V[G + 1])) & (ve <= np.maximum(V[G], V[G + 1]))
    if ok.any():
        j = int(np.argmax(ok))
        return ve[j], ph[j], abs(ve[j] - xm) < 0.08 * abs(xm)
    cote = lambda k: Y[k] - ym - D[i] * (V[k] - xm)
    bas, haut = a, b
    while haut - bas > 1:
        m = bas + (haut - bas) // 2
        if cote(m) * cote(bas) > 0: bas = m
        else: haut = m
    c = (Y[haut] - Y[bas]) / (V[haut] - V[bas])
    ve = (Y[bas] - c * V[bas] - ym + D[i] * xm) / (D[i] - c)
    return ve, Y[bas] + c * (ve - V[bas]), abs(ve - xm) < 0.08 * abs(xm)
clics = [int(round((6.0 + 0.4 * (k % 10)) / 20.0 * (N - 1))) for k in range(10)]
best = 1e9
for _ in range(3):
    t = time.perf_counter()
    for c in clics: cherche(c)
    best = min(best, (time.perf_counter() - t) / len(clics))
print(best)
)";
  for (auto _ : state) state.SetIterationTime(TempsPython(script));
}

// A page of 32,768 (and 262,144) rows with 16 automatic equivalences, each refined at every drawing, against the
// same drawing without them: the refinement's work per equivalence is bounded (windows of at most 7 points, fits of
// at most 33 iterations), so the difference does not grow with the rows.
void DessinEquivalences(benchmark::State& state, bool avec) {
  Appli();
  const int n = static_cast<int>(state.range(0));
  QImage image(1920, 1080, QImage::Format_RGB32);
  TgrapheVex g;
  Titrage(g, n);
  if (avec)
    for (int k = 0; k < 16; ++k) {
      const int i = static_cast<int>(std::lround((7.5 + 0.15 * k) / 20.0 * (n - 1)));
      g.AjouteEquivalence(i, true);
    }
  if (avec && g.Equivalences[ctx().pageCourante].Count() != 16) state.SkipWithError("équivalences manquantes");
  for (auto _ : state) Dessine(g, image);
  if (avec && g.Equivalences[ctx().pageCourante].Count() != 16) state.SkipWithError("équivalences perdues");
}
void DessinEquivalences_vex(benchmark::State& state) { DessinEquivalences(state, true); }

void DessinEquivalences_ref(benchmark::State& state) { DessinEquivalences(state, false); }

// A page of n rows of t and y = f(i), drawn as the given traces in world 1 at 1920 x 1080.
TgrapheVex& PageTrace(TgrapheVex& g, int n, TsetTrace trace, double (*f)(int)) {
  ResetContexte();
  const TcodeGrandeur t = AjouteGrandeurExp("t", Variable), y = AjouteGrandeurExp("y", Variable);
  NouvellePage();
  Tpage& p = *ctx().pageCouranteP();
  p.SetNmes(n);
  TVecteur &T = *p.ValeurVar[t], &Y = *p.ValeurVar[y];
  for (int i = 0; i < n; ++i) T[i] = i * 1e-4, Y[i] = f(i);
  g.AjouteCourbe(&T, &Y, 1, n, grandeur(t), grandeur(y), ctx().pageCourante)->trace = trace;
  return g;
}

// Intensity bands of 1,048,576 rows at 1920 px, one sweep over the rows, against numpy.interp at the band centres.
void Intensite_vex(benchmark::State& state) {
  Appli();
  QImage image(1920, 1080, QImage::Format_RGB32);
  TgrapheVex g;
  PageTrace(g, N, {trIntensite}, [](int i) { return 1.5 + std::sin(i * 1e-4); });
  for (auto _ : state) Dessine(g, image);
}
void Intensite_ref(benchmark::State& state) {
  const std::string script = R"(
import time, numpy as np
N = 1 << 20
t = np.arange(N) * 1e-4
y = 1.5 + np.sin(np.arange(N) * 1e-4)
c = np.linspace(t[0], t[-1], 1800)
best = 1e9
for _ in range(5):
    s = time.perf_counter()
    g = np.rint(255 * np.abs(np.interp(c, t, y)) / 2.5)
    best = min(best, time.perf_counter() - s)
print(best)
)";
  for (auto _ : state) state.SetIterationTime(TempsPython(script));
}

// A sonagram of 1024 columns x 511 bins at 1920 x 1080, against drawing a 1024 x 511 picture scaled (the floor).
void Sonagramme_vex(benchmark::State& state) {
  Appli();
  static TEtatSonagramme s;
  s.Sonagramme.assign(1025 * 1025, 0.0f);
  for (int j = 0; j < 1024; ++j)
    for (int k = 0; k < 1025; ++k) s.Sonagramme[j * 1025 + k] = static_cast<float>(0.5 + 0.5 * std::sin(j * 0.01 + k * 0.03));
  s.NbreLignesSon = 1024;
  s.PasEchantillonsSon = 64;
  s.DeltaFreqSon = 10;
  const int n = 1024 * 64 + 1;
  QImage image(1920, 1080, QImage::Format_RGB32);
  TgrapheVex g;
  PageTrace(g, n, {trSonagramme}, [](int i) { return i <= 1024 ? i * 10.0 : 0.0; });
  g.sonagramme = &s;
  g.FreqMaxSon = 5110;
  for (auto _ : state) Dessine(g, image);
}
void Sonagramme_ref(benchmark::State& state) {
  Appli();
  QImage source(1024, 511, QImage::Format_RGB32);
  for (int j = 0; j < 1024; ++j)
    for (int k = 0; k < 511; ++k) {
      const int gris = 255 - static_cast<int>(255 * (0.5 + 0.5 * std::sin(j * 0.01 + k * 0.03)));
      source.setPixel(j, 510 - k, qRgb(gris, gris, gris));
    }
  QImage image(1920, 1080, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter p(&image);
    p.drawImage(QRect(60, 40, 1800, 960), source);
  }
}

// 8 bit lanes of 1,048,576 rows, against Qt's polyline of the same stepped vertices.
void Bits_vex(benchmark::State& state) {
  Appli();
  QImage image(1920, 1080, QImage::Format_RGB32);
  TgrapheVex g;
  PageTrace(g, N, {trLigne}, [](int i) { return static_cast<double>((i / 7) % 256); });
  g.monde[1].Graduation = gBits;
  for (auto _ : state) Dessine(g, image);
}
void Bits_ref(benchmark::State& state) {
  Appli();
  QImage image(1920, 1080, QImage::Format_RGB32);
  std::vector<std::vector<QPoint>> voies(8);
  for (int j = 0; j < 8; ++j) {
    auto& v = voies[j];
    v.reserve(2 * N);
    int precedent = 1000 - 120 * j - (((0 / 7) % 256) >> j & 1) * 90;
    v.emplace_back(60, precedent);
    for (int i = 1; i < N; ++i) {
      const int x = 60 + static_cast<int>(1800.0 * i / N), n = 1000 - 120 * j - ((((i / 7) % 256) >> j) & 1) * 90;
      v.emplace_back(x, precedent);
      v.emplace_back(x, n);
      precedent = n;
    }
  }
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::blue, 0));
    for (const auto& v : voies)
      for (size_t k = 0; k + 1 < v.size(); k += 2047) {
        const size_t n = std::min<size_t>(2048, v.size() - k);
        p.drawPolyline(v.data() + k, static_cast<int>(n));
      }
  }
}

// The LaTeX picture of a 1,048,576-point curve (thinned to about 128 buckets and written), against numpy doing the
// same bucket rule.
void LatexAmincie_vex(benchmark::State& state) {
  Appli();
  QImage image(1920, 1080, QImage::Format_RGB32);
  TgrapheVex g;
  PageTrace(g, N, {trLigne}, [](int i) { return std::sin(i * 1e-3); });
  Dessine(g, image);
  const std::string nom = QDir::tempPath().toStdString() + "/vexbench_latex.tex";
  for (auto _ : state) {
    ctx().LignesLatex.clear();
    VersLatex(g, nom, 'a');
  }
}
void LatexAmincie_ref(benchmark::State& state) {
  const std::string script = R"(
import time, numpy as np
N = 1 << 20
x = np.arange(N) * 1e-4
y = np.sin(np.arange(N) * 1e-3)
def amincit(x, y):
    w = (x[-1] - x[0]) * 2 / 128
    lignes = []
    s, fin = 0, len(x) - 1
    while s <= fin:
        lignes.append(s)
        if s == fin: break
        e = min(int(np.searchsorted(x, x[s] + w, side='right')), fin)
        n = min(e + 1, fin)
        seau = y[s:e + 1]
        b, h = s + int(np.argmin(seau)), s + int(np.argmax(seau))
        a, c = min(y[s], y[n]), max(y[s], y[n])
        if y[b] < a: lignes.append(b)
        if y[h] > c: lignes.append(h)
        lignes.append(n)
        if n == fin: break
        s = e + 2
    return chr(10).join('%.4g %.4g' % (x[i], y[i]) for i in lignes)
best = 1e9
for _ in range(3):
    s = time.perf_counter()
    amincit(x, y)
    best = min(best, time.perf_counter() - s)
print(best)
)";
  for (auto _ : state) state.SetIterationTime(TempsPython(script));
}

// A WAV of 1,048,576 samples from a curve, against scipy.io.wavfile.write of the same int16 samples.
void Wav_vex(benchmark::State& state) {
  Appli();
  TgrapheVex g;
  PageTrace(g, N + 1, {trLigne}, [](int i) { return std::sin(i * 0.06); });
  // 44100 points per second: the samples as they are
  TVecteur& t = *g.courbes[0]->valX;
  for (int i = 0; i <= N; ++i) t[i] = i / 44100.0;
  Tpage& p = *ctx().pageCouranteP();
  p.debutFFT = 0;
  p.finFFT = N;
  ChoisitRepertoireTemp();
  for (auto _ : state)
    if (!GenereSon(g)) state.SkipWithError("son non écrit");
}
void Wav_ref(benchmark::State& state) {
  const std::string script = R"(
import time, os, tempfile, numpy as np
from scipy.io import wavfile
N = 1 << 20
y = np.sin(np.arange(N + 1) * 0.06)
nom = os.path.join(tempfile.gettempdir(), 'vexbench_ref.wav')
best = 1e9
for _ in range(5):
    s = time.perf_counter()
    v = np.clip(np.rint((y - (y.max() + y.min()) / 2) * 58000 / (y.max() - y.min())), -32768, 32767).astype(np.int16)
    wavfile.write(nom, 44100, v[:N])
    best = min(best, time.perf_counter() - s)
os.remove(nom)
print(best)
)";
  for (auto _ : state) state.SetIterationTime(TempsPython(script));
}

// The enhanced metafile of a 1,048,576-point graph, against its PNG export.
void MetaFichier_vex(benchmark::State& state) {
  Appli();
  QImage image(1920, 1080, QImage::Format_RGB32);
  TgrapheVex g;
  PageTrace(g, N, {trLigne}, [](int i) { return std::sin(i * 1e-3); });
  Dessine(g, image);
  size_t taille = 0;
  for (auto _ : state) taille = MetaFileGraphe(g).size();
  state.counters["octets"] = static_cast<double>(taille);
}
void MetaFichier_ref(benchmark::State& state) {
  Appli();
  QImage image(1920, 1080, QImage::Format_RGB32);
  TgrapheVex g;
  PageTrace(g, N, {trLigne}, [](int i) { return std::sin(i * 1e-3); });
  Dessine(g, image);
  for (auto _ : state) {
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    ImageGraphe(g).save(&tampon, "PNG");
    benchmark::DoNotOptimize(octets.size());
  }
}

}  // namespace

BENCHMARK(Intensite_vex)->Name("DessinIntensite/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(Intensite_ref)->Name("DessinIntensite/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(Sonagramme_vex)->Name("DessinSonagramme/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(Sonagramme_ref)->Name("DessinSonagramme/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(Bits_vex)->Name("DessinBits/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(Bits_ref)->Name("DessinBits/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(LatexAmincie_vex)->Name("LatexAmincie/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(LatexAmincie_ref)->Name("LatexAmincie/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(Wav_vex)->Name("SonCourbe/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(Wav_ref)->Name("SonCourbe/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(MetaFichier_vex)->Name("MetaFichier/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(MetaFichier_ref)->Name("MetaFichier/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(ChercheVpH_vex)->Name("ChercheVpH/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(ChercheVpH_ref)->Name("ChercheVpH/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(DessinEquivalences_vex)->Name("DessinEquivalences/vex")->Arg(32768)->Arg(262144)->Unit(benchmark::kMillisecond);
BENCHMARK(DessinEquivalences_ref)->Name("DessinEquivalences/ref")->Arg(32768)->Arg(262144)->Unit(benchmark::kMillisecond);
BENCHMARK(PointProche_vex)->Name("PointProche/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(PointProche_ref)->Name("PointProche/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(CourbeProche_vex)->Name("CourbeProche/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(CourbeProche_ref)->Name("CourbeProche/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(DessinSinus_vex)->Name("DessinSinus/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(DessinSinus_ref)->Name("DessinSinus/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(DessinLissajous_vex)->Name("DessinLissajous/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(DessinLissajous_ref)->Name("DessinLissajous/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(Dessin32Pages_vex)->Name("Dessin32Pages/vex")->Arg(32768)->Unit(benchmark::kMillisecond);
BENCHMARK(Dessin32Pages_ref)->Name("Dessin32Pages/ref")->Arg(32768)->Unit(benchmark::kMillisecond);
BENCHMARK(Dessin32Pages_vex)->Name("Dessin32Pages/vex")->Arg(N)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Dessin32Pages_ref)->Name("Dessin32Pages/ref")->Arg(N)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Autoscale32Pages_vex)->Name("Autoscale32Pages/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(Autoscale32Pages_ref)->Name("Autoscale32Pages/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
