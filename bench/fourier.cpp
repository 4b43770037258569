// The Fourier window: its rebuild (spectra, ordinates, peaks, curves) against numpy's rfft and scipy's find_peaks
// on the same windowed arrays, one paint of half a million bars against QPainter::drawLines of one segment per
// pixel column, the fine spectrum against numpy's zero-padded rfft, and the reticle's snap against numpy's
// searchsorted and argmax with a picture copy.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "AppliWidgets.h"
#include "ReferencePython.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "calcul/SpectresFourier.h"
#include "data/Liaison.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "fourier/GrapheFFT.h"
#include "fourier/HoteFourier.h"
#include "model/ReglagesGraphe.h"
#include <QMouseEvent>
#include "model/GrapheVex.h"
#include "ui/PaintBoxGraphe.h"

namespace {
[[maybe_unused]] const bool gAppli = AppliWidgets();

// pages × rows of t and six signals (three tones and a little deterministic noise each), Hamming window.
void Document(int pages, int lignes) {
  ResetContexte();
  resetReglages();
  reglages().FenetreFFT = 1;
  AjouteGrandeurExp("t", Variable);
  for (int k = 1; k <= 6; ++k) AjouteGrandeurExp("y" + std::to_string(k), Variable);
  MajListesGrandeurs();
  for (int p = 0; p < pages; ++p) {
    NouvellePage();
    Tpage& page = *ctx().pageCouranteP();
    page.SetNmes(lignes);
    for (int r = 0; r < lignes; ++r) {
      const double t = r / 44100.0;
      (*page.ValeurVar[0])[r] = t;
      for (int k = 1; k <= 6; ++k)
        (*page.ValeurVar[k])[r] = std::sin(2 * std::numbers::pi * 440 * k * t) + 0.3 * std::sin(2 * std::numbers::pi * 1320 * k * t) +
                                  0.001 * ((r * 7919 + k) % 1000);
    }
  }
  ctx().pageCourante = 1;
  AffecteVariableP(ctx().page(1), false);
}

std::unique_ptr<TFGrapheFFT> Fenetre(int quantites, bool superpose) {
  auto f = std::make_unique<TFGrapheFFT>(std::make_unique<THoteFourierMemoire>());
  f->resize(1920, 1080);
  f->WMVexMaj(majGrandeur, 0);
  f->WMVexMaj(majFichier, 0);
  if (superpose) f->WMVexMaj(majPagesActives, 2);
  f->ListeY.clear();
  for (int k = 1; k <= quantites; ++k) f->ListeY.push_back("y" + std::to_string(k));
  return f;
}

void Reconstruit(benchmark::State& state, int pages, int lignes) {
  if (!Widgets(state)) return;
  const int quantites = static_cast<int>(state.range(0));
  Document(pages, lignes);
  auto f = Fenetre(quantites, pages > 1);
  // the page's spectrum columns are made by the first rebuild, once; numpy's time is its best of three runs too.
  // That first rebuild is what a user waits for when the window opens: shown apart, in ms.
  const auto debut = std::chrono::steady_clock::now();
  f->Reconstruit();
  state.counters["premiere_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - debut).count();
  for (auto _ : state) {
    f->GrapheFrequence->modif = {gmValeurs};
    f->Reconstruit();
  }
  if (f->GrapheFrequence->courbes.Count() != quantites * pages) state.SkipWithError("spectra missing");
}
void FourierReconstruit_vex(benchmark::State& state) { Reconstruit(state, 1, 1 << 20); }
void FourierSuperpose_vex(benchmark::State& state) { Reconstruit(state, 32, 32768); }

std::string ScriptNumpy(int pages, int lignes, int quantites) {
  return "import time, numpy as np\n"
         "from scipy.signal import find_peaks, get_window\n"
         "n = " + std::to_string(lignes) + "\n"
         "r = np.arange(n); t = r / 44100.0\n"
         "ys = [np.sin(2*np.pi*440*k*t) + 0.3*np.sin(2*np.pi*1320*k*t) + 0.001*((r*7919 + k) % 1000) for k in range(1, " +
         std::to_string(quantites + 1) + ")]\n"
         "w = get_window('hamming', n)\n"
         "best = 1e9\n"
         "for _ in range(3):\n"
         "    t0 = time.perf_counter()\n"
         "    for p in range(" + std::to_string(pages) + "):\n"
         "        for y in ys:\n"
         "            a = np.abs(np.fft.rfft(y * w)) * (2 / np.sum(w))\n"
         "            find_peaks(a[:n // 2], height=a[1:].max() * 0.005)\n"
         "    best = min(best, time.perf_counter() - t0)\n"
         "print(best)\n";
}
void FourierReconstruit_ref(benchmark::State& state) {
  const std::string s = ScriptNumpy(1, 1 << 20, static_cast<int>(state.range(0)));
  for (auto _ : state) state.SetIterationTime(TempsPython(s));
}
void FourierSuperpose_ref(benchmark::State& state) {
  const std::string s = ScriptNumpy(32, 32768, static_cast<int>(state.range(0)));
  for (auto _ : state) state.SetIterationTime(TempsPython(s));
}

// One paint of the spectrum of a 2^20-row page (524,288 bars) after the worlds changed, nothing recomputed: the
// paint box renders into a picture of the screen's size, as the window's paint event does.
void FourierRepeint_vex(benchmark::State& state) {
  if (!Widgets(state)) return;
  Document(1, 1 << 20);
  auto f = Fenetre(1, false);
  f->TempsBtn->setChecked(false);
  f->TableauBtn->setChecked(false);
  f->Reconstruit();
  TpaintBoxGraphe& boite = *f->PaintBoxFrequence;
  boite.resize(1920, 1080);
  QImage image(1920, 1080, QImage::Format_RGB32);
  const int avant = boite.nombreDessins();
  for (auto _ : state) {
    f->GrapheFrequence->monde[0].defini = false;
    boite.Invalide();
    boite.render(&image);
  }
  if (f->GrapheFrequence->courbes.Count() != 1 || boite.nombreDessins() - avant != static_cast<int>(state.iterations()) ||
      f->reconstructions != 1)
    state.SkipWithError("the spectrum was not painted alone");
}
void FourierRepeint_ref(benchmark::State& state) {
  if (!Widgets(state)) return;
  QImage image(1920, 1080, QImage::Format_RGB32);
  std::vector<QLine> lignes;
  for (int x = 0; x < 1920; ++x) lignes.emplace_back(x, 1000, x, 1000 - (x * 37) % 900);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter p(&image);
    p.drawLines(lignes.data(), static_cast<int>(lignes.size()));
  }
}

// The fine spectrum: 1,048,576 points from a 65,536-point transform.
void Enveloppe_vex(benchmark::State& state) {
  Document(1, 65536);
  TspectreFFT s;
  SpectrePage(ctx().page(1), 1, s);
  for (auto _ : state) {
    TenveloppeFFT e;
    EnveloppePage(ctx().page(1), 1, s.principal, ordAmplitude, false, e);
    benchmark::DoNotOptimize(e.A.data());
  }
}
void Enveloppe_ref(benchmark::State& state) {
  const std::string s =
      "import time, numpy as np\n"
      "from scipy.signal import get_window\n"
      "n = 65536; r = np.arange(n); t = r / 44100.0\n"
      "y = np.sin(2*np.pi*440*t) + 0.3*np.sin(2*np.pi*1320*t) + 0.001*((r*7919 + 1) % 1000)\n"
      "x = y * get_window('hamming', n)\n"
      "best = 1e9\n"
      "for _ in range(3):\n"
      "    t0 = time.perf_counter()\n"
      "    a = np.abs(np.fft.rfft(x, 1 << 20)) * (2 / n)\n"
      "    best = min(best, time.perf_counter() - t0)\n"
      "print(best)\n";
  for (auto _ : state) state.SetIterationTime(TempsPython(s));
}

// The sonagram of a 2^20-sample page at 44,100 Hz: "Sonag." computing the map and one paint of it at 1920 x 1080.
// The repaint after a change of the decades (nothing recomputed) is shown apart, in ms.
void SonagrammeFenetre_vex(benchmark::State& state) {
  if (!Widgets(state)) return;
  Document(1, 1 << 20);
  reglages().FenetreFFT = 0;
  auto f = Fenetre(1, false);
  f->TableauBtn->setChecked(false);
  f->SonagrammeBtn->setEnabled(true);
  f->SonagrammeBtn->setChecked(true);
  f->GrapheFrequence->modif = {gmXY};
  f->Reconstruit();
  TpaintBoxGraphe& boite = *f->PaintBoxFrequence;
  boite.resize(1920, 1080);
  QImage image(1920, 1080, QImage::Format_RGB32);
  boite.render(&image);
  for (auto _ : state) {
    f->RecalculSonagramme();
    boite.Invalide();
    boite.render(&image);
  }
  const auto debut = std::chrono::steady_clock::now();
  constexpr int repeints = 5;
  for (int k = 0; k < repeints; ++k) {
    reglagesGraphe().decadesSonagramme = 1 + k % 3;
    boite.Invalide();
    boite.render(&image);
  }
  state.counters["repeint_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - debut).count() / repeints;
  if (f->GrapheFrequence->courbes.Count() != 1 || !f->GrapheFrequence->courbes[0]->trace.contient(trSonagramme) ||
      f->etatSon_.NbreLignesSon < 100)
    state.SkipWithError("no sonagram");
}
// scipy's spectrogram with the core's segments: at 0.03 s a line, 1323 samples decimated by 2 into 661-sample
// periodic Hamming segments, no overlap, nfft 1024, magnitude.
void SonagrammeFenetre_ref(benchmark::State& state) {
  const std::string s =
      "import time, numpy as np\n"
      "from scipy.signal import spectrogram, get_window\n"
      "n = 1 << 20; r = np.arange(n); t = r / 44100.0\n"
      "y = np.sin(2*np.pi*440*t) + 0.3*np.sin(2*np.pi*1320*t) + 0.001*((r*7919 + 1) % 1000)\n"
      "best = 1e9\n"
      "for _ in range(3):\n"
      "    t0 = time.perf_counter()\n"
      "    f, tt, S = spectrogram(y[::2], fs=22050, window=get_window('hamming', 661), nperseg=661, noverlap=0,\n"
      "                           nfft=1024, mode='magnitude')\n"
      "    best = min(best, time.perf_counter() - t0)\n"
      "print(best)\n";
  for (auto _ : state) state.SetIterationTime(TempsPython(s));
}

// The window shown over one 2^20-row page, its graphs without the side table, spectrum made.
std::unique_ptr<TFGrapheFFT> FenetreGrandePage() {
  Document(1, 1 << 20);
  auto f = Fenetre(1, false);
  f->TableauBtn->setChecked(false);
  f->show();
  f->Reconstruit();
  return f;
}

// The analysed interval dragged on the time graph of a 2^20-row page: the release of its end at the middle
// (524,288 rows) recomputes the page's spectrum once and repaints it. Each move of the drag (overlay only) is
// shown apart, in microseconds.
void Intervalle_vex(benchmark::State& state) {
  if (!Widgets(state)) return;
  auto f = FenetreGrandePage();
  TpaintBoxGraphe& temps = *f->PaintBoxTemps;
  TpaintBoxGraphe& spectre = *f->PaintBoxFrequence;
  QImage image(spectre.width(), spectre.height(), QImage::Format_RGB32);
  QImage imageTemps(temps.width(), temps.height(), QImage::Format_RGB32);
  temps.render(&imageTemps);
  spectre.render(&image);
  auto souris = [&](QEvent::Type type, int x, Qt::MouseButton b, Qt::MouseButtons bs) {
    const int y = temps.height() / 2;
    QMouseEvent e(type, QPointF(x, y), temps.mapToGlobal(QPointF(x, y)), b, bs, Qt::NoModifier);
    QApplication::sendEvent(&temps, &e);
  };
  double deplacements = 0;
  int nDeplacements = 0;
  for (auto _ : state) {
    state.PauseTiming();
    f->ToutBtnClick();
    f->Reconstruit();
    spectre.render(&image);
    temps.render(&imageTemps);
    const int fin = f->XfinInt, milieu = (f->XdebutInt + f->XfinInt) / 2;
    souris(QEvent::MouseButtonPress, fin - 1, Qt::LeftButton, Qt::LeftButton);
    const auto d0 = std::chrono::steady_clock::now();
    for (int x = fin - 1; x > milieu; x -= 8) souris(QEvent::MouseMove, x, Qt::NoButton, Qt::LeftButton);
    deplacements += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - d0).count();
    nDeplacements += (fin - 1 - milieu + 7) / 8;
    state.ResumeTiming();
    souris(QEvent::MouseButtonRelease, milieu, Qt::LeftButton, Qt::NoButton);
    f->Reconstruit();
    spectre.render(&image);
  }
  state.counters["deplacement_us"] = nDeplacements ? deplacements / nDeplacements : 0;
  const Tpage& p = ctx().page(1);
  if (std::abs(p.finFFT - p.debutFFT - (1 << 19)) > 4096)
    state.SkipWithError(("the release did not halve the interval: " + std::to_string(p.debutFFT) + ".." +
                         std::to_string(p.finFFT))
                            .c_str());
}
void Intervalle_ref(benchmark::State& state) {
  const std::string s =
      "import time, numpy as np\n"
      "from scipy.signal import get_window\n"
      "n = 1 << 20; r = np.arange(n); t = r / 44100.0\n"
      "y = np.sin(2*np.pi*440*t) + 0.3*np.sin(2*np.pi*1320*t) + 0.001*((r*7919 + 1) % 1000)\n"
      "m = 1 << 19; w = get_window('hamming', m)\n"
      "best = 1e9\n"
      "for _ in range(3):\n"
      "    t0 = time.perf_counter()\n"
      "    a = np.abs(np.fft.rfft(y[:m] * w)) * (2 / np.sum(w))\n"
      "    best = min(best, time.perf_counter() - t0)\n"
      "print(best)\n";
  for (auto _ : state) state.SetIterationTime(TempsPython(s));
}
// The reticle swept across the spectrum of a 2^20-row page (524,289 lines): each move snaps onto the highest line
// within ±range/256 and repaints the overlay over the kept picture. One iteration is a sweep of 64 moves; the
// reference, 64 times: the same window found by bisection and its highest line with numpy, then a copy of a
// 1920×1080 32-bit picture (the kept picture put back under the overlay).
constexpr int kMovesReticule = 64;
void Reticule_vex(benchmark::State& state) {
  if (!Widgets(state)) return;
  auto f = FenetreGrandePage();
  TpaintBoxGraphe& spectre = *f->PaintBoxFrequence;
  QImage image(spectre.width(), spectre.height(), QImage::Format_RGB32);
  spectre.render(&image);
  f->AffecteCurseur(TFGrapheFFT::curReticuleF);
  const int y = spectre.height() / 2, largeur = spectre.width();
  const auto debut = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (int k = 0; k < kMovesReticule; ++k) {
      const int x = largeur / 8 + k * (largeur * 3 / 4) / kMovesReticule;
      QMouseEvent e(QEvent::MouseMove, QPointF(x, y), spectre.mapToGlobal(QPointF(x, y)), Qt::NoButton, Qt::NoButton,
                    Qt::NoModifier);
      QApplication::sendEvent(&spectre, &e);
      spectre.render(&image);
    }
  }
  state.counters["deplacement_us"] =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - debut).count() /
      std::max<double>(1, static_cast<double>(state.iterations()) * kMovesReticule);
  if (!f->GrapheFrequence->superposition.reticule[1] || f->frequenceReticule <= 0)
    state.SkipWithError("the reticle did not snap");
}
void Reticule_ref(benchmark::State& state) {
  const std::string s =
      "import time, numpy as np\n"
      "f = np.linspace(0, 22050, (1 << 19) + 1); a = np.abs(np.sin(f * 0.37)) + 1e-3 * (np.arange(f.size) % 97)\n"
      "d = 22050 / 256\n"
      "garde = np.zeros((1080, 1920), np.uint32); ecran = np.empty_like(garde)\n"
      "best = 1e9\n"
      "for _ in range(3):\n"
      "    t0 = time.perf_counter()\n"
      "    for k in range(" + std::to_string(kMovesReticule) + "):\n"
      "        x = 22050 / 8 + k * (22050 * 3 / 4) / " + std::to_string(kMovesReticule) + "\n"
      "        i = np.searchsorted(f, x - d, 'left'); j = np.searchsorted(f, x + d, 'right')\n"
      "        m = i + int(np.argmax(a[i:j]))\n"
      "        np.copyto(ecran, garde)\n"
      "    best = min(best, time.perf_counter() - t0)\n"
      "print(best)\n";
  for (auto _ : state) state.SetIterationTime(TempsPython(s));
}
}  // namespace

// references: numpy's rfft and scipy's find_peaks (FourierReconstruit, FourierSuperpose, Enveloppe, Intervalle),
// QPainter's drawLines (FourierRepeint), scipy's spectrogram (SonagrammeFenetre), numpy's searchsorted and argmax
// (Reticule)
BENCHMARK(FourierReconstruit_vex)->Name("FourierReconstruit/vex")->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(FourierReconstruit_ref)->Name("FourierReconstruit/ref")->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(FourierSuperpose_vex)->Name("FourierSuperpose/vex")->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(FourierSuperpose_ref)->Name("FourierSuperpose/ref")->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(FourierRepeint_vex)->Name("FourierRepeint/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(FourierRepeint_ref)->Name("FourierRepeint/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(Enveloppe_vex)->Name("Enveloppe/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(SonagrammeFenetre_vex)->Name("SonagrammeFenetre/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(SonagrammeFenetre_ref)->Name("SonagrammeFenetre/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(Intervalle_vex)->Name("Intervalle/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(Intervalle_ref)->Name("Intervalle/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(Enveloppe_ref)->Name("Enveloppe/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(Reticule_vex)->Name("Reticule/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(Reticule_ref)->Name("Reticule/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
