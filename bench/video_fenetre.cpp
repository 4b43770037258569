// The video window's frame cache against the ffmpeg command line writing the same BMP files: a 1280x720, 25 frame/s,
// 10 s H.264 clip (250 frames), each side into a fresh folder of the same disk. Then, on a 1080p clip, the time
// from "open" to the first frame shown and a step from the cache; and the measurement table of 1025 frames and 5
// points with the rolling-shutter re-sampling, against numpy's quadratics.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>

#include "AppliWidgets.h"
#include "DossierBanc.h"
#include "ReferenceCommande.h"
#include "ReferencePython.h"
#include "text/Dossiers.h"
#include "video/mesure/CorrectionRS.h"
#include "video/ui/FormeVideo.h"

namespace {

const std::string& Dossier() {
  static TdossierBanc dossier("vexbench-cache");
  static bool fait = !std::isnan(TempsCommande(
      {"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=25:duration=10",
       "-c:v", "libx264", "-preset", "veryfast", "-g", "50", "-bf", "2", "-pix_fmt", "yuv420p",
       dossier.chemin() + "clip720.mp4"}));
  (void)fait;
  return dossier.chemin();
}

// 2 s of 1920x1080 at 25 frame/s
const std::string& Clip1080() {
  static const std::string clip = [] {
    const std::string c = Dossier() + "clip1080.mp4";
    TempsCommande({"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                   "testsrc2=size=1920x1080:rate=25:duration=2", "-c:v", "libx264", "-preset", "veryfast", "-g", "50",
                   "-bf", "2", "-pix_fmt", "yuv420p", c});
    return c;
  }();
  return clip;
}

// a fresh empty folder n under the benchmark's own
std::string Sous(const std::string& n) {
  std::error_code e;
  std::filesystem::remove_all(Dossier() + n, e);
  std::filesystem::create_directories(Dossier() + n, e);
  return Dossier() + n;
}

const bool gAppli = AppliWidgets();

void BM_cache_vex(benchmark::State& etat) {
  if (!Widgets(etat)) return;
  const std::string clip = Dossier() + "clip720.mp4";
  for (auto _ : etat) {
    dossiers().RepertoireTemp = Sous("vex");
    auto debut = std::chrono::steady_clock::now();
    {
      TffmpegForm f;
      f.resize(1280, 900);
      if (!f.OuvreFichier(clip)) {
        etat.SkipWithError("the clip did not open");
        return;
      }
      while (f.BorneSelect == bsPlay || f.TimerPlayVideo->isActive()) QApplication::processEvents();
      if (f.TrackBar->maximum() != 249) etat.SkipWithError("frames missing");
      etat.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count());
    }
  }
}
BENCHMARK(BM_cache_vex)->Name("video_cache/vex")->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_cache_ref(benchmark::State& etat) {
  const std::string clip = Dossier() + "clip720.mp4";
  for (auto _ : etat) {
    const std::string d = Sous("ref");
    double t = TempsCommande({"ffmpeg", "-nostdin", "-loglevel", "error", "-i", clip, "-pix_fmt", "bgr24", "-f", "image2",
                              d + "/test%03d.bmp"});
    if (std::isnan(t)) etat.SkipWithError("the command failed");
    else etat.SetIterationTime(t);
  }
}
BENCHMARK(BM_cache_ref)->Name("video_cache/ref")->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// From "open" to the first frame on display (the window's first tick of the cache pass included), against the
// command line writing the first frame of the same clip to a BMP file.
void BM_premiere_vex(benchmark::State& etat) {
  if (!Widgets(etat)) return;
  double total = 0, ouverture = 0;
  for (auto _ : etat) {
    dossiers().RepertoireTemp = Sous("premiere");
    TffmpegForm f;
    f.resize(1280, 900);
    f.show();
    // the window already on screen: only the opening is timed
    QApplication::processEvents();
    const auto debut = std::chrono::steady_clock::now();
    if (!f.OuvreFichier(Clip1080())) {
      etat.SkipWithError("the clip did not open");
      return;
    }
    const auto finOuverture = std::chrono::steady_clock::now();
    while (f.ImgPreview->image.isNull() && f.VideoActive()) QApplication::processEvents();
    f.ImgPreview->repaint();
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
    ouverture += std::chrono::duration<double>(finOuverture - debut).count();
    etat.SetIterationTime(t);
    total += t;
    f.StopBtnClick();
  }
  etat.counters["premiere_ms"] = 1000 * total / static_cast<double>(etat.iterations());
  // of which OuvreFichier itself (the decoders opened, the frame index read)
  etat.counters["ouverture_ms"] = 1000 * ouverture / static_cast<double>(etat.iterations());
}
BENCHMARK(BM_premiere_vex)->Name("video_premiere/vex")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_premiere_ref(benchmark::State& etat) {
  for (auto _ : etat) {
    const std::string d = Sous("premiere_ref");
    const double t = TempsCommande({"ffmpeg", "-nostdin", "-loglevel", "error", "-i", Clip1080(), "-frames:v", "1",
                                    "-pix_fmt", "bgr24", "-f", "image2", d + "/test000.bmp"});
    if (std::isnan(t)) etat.SkipWithError("the command failed");
    else etat.SetIterationTime(t);
  }
}
BENCHMARK(BM_premiere_ref)->Name("video_premiere/ref")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// A step from the cache at 1080p (file read, display in a 1280x900 window), against reading the same cached file
// into a picture and scaling it to the same size.
TffmpegForm* FenetreCachee() {
  static TffmpegForm* f = [] {
    dossiers().RepertoireTemp = Sous("pas");
    auto* w = new TffmpegForm;
    w->resize(1280, 900);
    w->show();
    if (!w->OuvreFichier(Clip1080())) return static_cast<TffmpegForm*>(nullptr);
    while (w->BorneSelect == bsPlay || w->TimerPlayVideo->isActive()) QApplication::processEvents();
    QApplication::processEvents();
    return w;
  }();
  return f;
}

void BM_pas_vex(benchmark::State& etat) {
  if (!Widgets(etat)) return;
  TffmpegForm* f = FenetreCachee();
  if (!f) {
    etat.SkipWithError("the clip did not open");
    return;
  }
  for (auto _ : etat) {
    if (f->TrackBar->value() >= f->TrackBar->SelEnd()) {
      etat.PauseTiming();
      f->TrackBar->setValue(0);
      QApplication::processEvents();
      etat.ResumeTiming();
    }
    f->SuivantBtnClick();
    f->ImgPreview->repaint();
  }
}
BENCHMARK(BM_pas_vex)->Name("video_pas/vex")->Unit(benchmark::kMillisecond);

void BM_pas_ref(benchmark::State& etat) {
  if (!Widgets(etat)) return;
  TffmpegForm* f = FenetreCachee();
  if (!f) {
    etat.SkipWithError("the clip did not open");
    return;
  }
  const QSize taille = f->ImgPreview->size();
  int k = 0;
  for (auto _ : etat) {
    QImage im(QString::fromStdString(f->NomImage(k)));
    benchmark::DoNotOptimize(im.scaled(taille, Qt::KeepAspectRatio).constBits());
    k = (k + 1) % (f->TrackBar->maximum() + 1);
  }
}
BENCHMARK(BM_pas_ref)->Name("video_pas/ref")->Unit(benchmark::kMillisecond);

// The hand-over's computation and text: 1025 frames of 5 points and a moving origin, with a shutter delay.
void BM_transfert_vex(benchmark::State& etat) {
  TCorrectionRS& c = correctionRS();
  for (int i = 0; i < TCorrectionRS::MaxImages; ++i) {
    c.Temps[i] = i / 30.0;
    for (int j = 0; j < TCorrectionRS::MaxObjets; ++j)
      c.XY[j][i] = {static_cast<float>(100 + 50 * j + 200 * std::sin(i * 0.01 + j)),
                    static_cast<float>(500 - 40 * j + 150 * std::cos(i * 0.013 + j))};
  }
  c.SetEchelle(0.001);
  c.SetWithOrigine(true);
  c.SetRSvalue(30);
  c.SetNbre(TCorrectionRS::MaxImages);
  c.SetNPoints(TCorrectionRS::MaxPoints);
  c.SetHauteur(1080);
  c.SetLargeur(1920);
  c.SetSigneY(-1);
  c.SetIncertXY(2);
  c.SetNomFichierVideo("film.mp4");
  for (auto _ : etat) benchmark::DoNotOptimize(c.TexteTable().size());
}
BENCHMARK(BM_transfert_vex)->Name("video_transfert/vex")->Unit(benchmark::kMillisecond);

// numpy: the same corrected times and three-frame quadratics (polyfit, polyval) for the 5 objects besides the
// reference, and the rows written with 15 significant digits
void BM_transfert_ref(benchmark::State& etat) {
  const std::string script = R"(
import time, numpy as np
n = 1025
i = np.arange(n)
T = i / 30.0
j = np.arange(6)[:, None]
x = (100 + 50 * j + 200 * np.sin(i * 0.01 + j)).astype(np.float32)
y = (500 - 40 * j + 150 * np.cos(i * 0.013 + j)).astype(np.float32)
debut = time.perf_counter()
t = (T - T[0]) + 0.030 * y / 1080
xc = x.astype(np.float64).copy(); yc = y.astype(np.float64).copy()
for o in (0, 2, 3, 4, 5):
    for k in range(n):
        d = min(max(k - 1, 0), n - 3)
        w = slice(d, d + 3)
        xc[o, k] = np.polyval(np.polyfit(t[o, w], x[o, w], 2), t[1, k])
        yc[o, k] = np.polyval(np.polyfit(t[o, w], y[o, w], 2), t[1, k])
lignes = ['	'.join('%.15g' % v for v in [t[1, k]] + [c for o in range(6) for c in (xc[o, k], yc[o, k])]) for k in range(n)]
print(time.perf_counter() - debut)
)";
  for (auto _ : etat) {
    const double t = TempsPython(script);
    if (std::isnan(t)) etat.SkipWithError("python3 with numpy is missing");
    else etat.SetIterationTime(t);
  }
}
BENCHMARK(BM_transfert_ref)->Name("video_transfert/ref")->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
