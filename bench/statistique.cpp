// The statistics window's full recomputation on a page of 1,048,576 rows, and the Cornish-Bowden estimates of 1,000
// rows (499,500 pairs), each against numpy doing the same work.
#include <benchmark/benchmark.h>

#include <QImage>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AppliWidgets.h"
#include "ReferencePython.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "calculstat/Cornish.h"
#include "data/Contexte.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "model/GrapheVex.h"
#include "statistique/FenetreStatistique.h"
#include "statistique/HoteStatistique.h"
#include "ui/PaintBoxGraphe.h"

namespace {

// Measures a complete rebuild and redraw of the statistics window, then the pairwise estimates
// computed without any window. The window reads the global context, so the document is put there
// before the window is built. Both C++ benchmarks keep their objects across iterations and check
// the results once, after the loop. The numpy scripts draw their own random values from the same
// laws, so sizes and distributions match but individual values do not.
constexpr int Lignes = 1 << 20;

// Two variables of normal values: neither is a counts column, so every recomputation tries both counts tests.
void DocumentStatistique() {
  // The library may call a benchmark function several times while it looks for an iteration count;
  // starting from an empty context keeps x and y from being added again.
  ResetContexte();
  resetReglages();
  AjouteGrandeurExp("x", Variable);
  AjouteGrandeurExp("y", Variable);
  MajListesGrandeurs();
  NouvellePage();
  Tpage& p = *ctx().pageCouranteP();
  // The row count is set before the fill below, which writes indexes 0 to Lignes - 1.
  p.SetNmes(Lignes);
  // A fixed seed repeats the same data on every run; the one generator runs on from x into y, so
  // the two columns differ.
  std::mt19937_64 g(59);
  std::normal_distribution<double> n(12.5, 0.4);
  for (int code : {0, 1})
    for (int i = 0; i < Lignes; ++i) (*p.ValeurVar[code])[i] = n(g);
}

void StatistiqueFenetre_vex(benchmark::State& state) {
  if (!Widgets(state)) return;
  DocumentStatistique();
  TFstatistique f(std::make_unique<THoteStatistiqueMemoire>());
  f.resize(1280, 800);
  TpaintBoxGraphe& boite = *f.PaintBox;
  // Same size as the image, so the rendering below fills it exactly.
  boite.resize(960, 700);
  QImage image(960, 700, QImage::Format_RGB32);
  for (auto _ : state) {
    // the name forgotten: choice of the quantities with both counts tests, refill, then everything else
    f.choix.NomStat.clear();
    f.Graphe->modif.ajoute(gmXY);
    f.Reconstruit();
    boite.Invalide();
    // Rendering into an image paints the box without the window ever being shown, and puts the
    // drawing inside the measured time.
    boite.render(&image);
  }
  if (!f.dessinable || f.choix.statCourante->Ntotal() != Lignes) state.SkipWithError("no statistics drawn");
}

void StatistiqueFenetre_ref(benchmark::State& state) {
  // The 257 edges make 256 classes, each half a standard deviation wide, with one centred on the
  // mean. With s near 0.4, w is 0.2 and the edges run from about m - 25.7 to m + 25.5.
  const std::string s =
      "import numpy as np, time\n"
      "rng = np.random.default_rng(59)\n"
      "x = rng.normal(12.5, 0.4, 1 << 20)\n"
      "best = 1e9\n"
      "for _ in range(3):\n"
      "    t0 = time.perf_counter()\n"
      "    v = np.sort(x)\n"
      "    m = v.mean(); med = np.median(v); s = v.std(ddof=1)\n"
      "    w = s / 2\n"
      "    bords = m - w / 2 - 128 * w + w * np.arange(257)\n"
      "    h, _ = np.histogram(v, bins=bords)\n"
      "    best = min(best, time.perf_counter() - t0)\n"
      "print(best)\n";
  for (auto _ : state) state.SetIterationTime(TempsPython(s));
}

void Cornish_vex(benchmark::State& state) {
  const int n = 1000;
  TVecteur S(n), V(n);
  std::mt19937_64 g(12);
  std::normal_distribution<double> bruit(0, 0.03);
  for (int i = 0; i < n; ++i) {
    S[i] = 0.05 * (i + 1);
    // A hyperbola with limit 8 and half-saturation 2.5, under 3% relative noise: at i = 49, S is
    // 2.5 and V is 4 before noise.
    V[i] = 8 * S[i] / (2.5 + S[i]) * (1 + bruit(g));
  }
  TcalculStatistique K, Vl;
  int ecartees = 0;
  for (auto _ : state) {
    EstimationsCornish(S, V, n, K, Vl, ecartees);
    CalculStatCornish(K, Vl);
    benchmark::DoNotOptimize(K.Mediane + Vl.Mediane);
  }
  // Each pair must be either kept or counted as discarded: 1000 * 999 / 2 = 499,500. As K and
  // ecartees outlive the iterations, this holds only if each call starts them afresh.
  if (K.Nbre() + ecartees != n * (n - 1) / 2 || !K.StatOK) state.SkipWithError("estimates missing");
}

void Cornish_ref(benchmark::State& state) {
  // Each pair gives the curve through two points. For (2.5, 4) and (7.5, 6), D = 30 - 15 = 15, K =
  // 18.75 * 2 / 15 = 2.5 and L = 24 * 5 / 15 = 8. Pairs where D is zero give infinities or NaN,
  // which isfinite removes.
  const std::string s =
      "import numpy as np, time\n"
      "n = 1000\n"
      "rng = np.random.default_rng(12)\n"
      "S = 0.05 * np.arange(1, n + 1)\n"
      "V = 8 * S / (2.5 + S) * (1 + 0.03 * rng.standard_normal(n))\n"
      "best = 1e9\n"
      "for _ in range(3):\n"
      "    t0 = time.perf_counter()\n"
      "    i, j = np.triu_indices(n, 1)\n"
      "    D = S[j] * V[i] - S[i] * V[j]\n"
      "    K = S[i] * S[j] * (V[j] - V[i]) / D\n"
      "    L = V[i] * V[j] * (S[j] - S[i]) / D\n"
      "    ok = np.isfinite(K) & np.isfinite(L)\n"
      "    K = K[ok]; L = L[ok]\n"
      "    r = (np.median(K), np.median(L), K.mean(), L.mean(), K.std(ddof=1), L.std(ddof=1))\n"
      "    best = min(best, time.perf_counter() - t0)\n"
      "print(best)\n";
  for (auto _ : state) state.SetIterationTime(TempsPython(s));
}

}  // namespace

// references: numpy's sort, mean, median, std and histogram (StatistiqueFenetre); numpy's vectorised pairs and
// medians (Cornish)
BENCHMARK(StatistiqueFenetre_vex)->Name("StatistiqueFenetre/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(StatistiqueFenetre_ref)->Name("StatistiqueFenetre/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(Cornish_vex)->Name("Cornish/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(Cornish_ref)->Name("Cornish/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
