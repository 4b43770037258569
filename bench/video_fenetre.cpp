// The video window's frame cache against the ffmpeg command line writing the same BMP files: a 1280x720, 25 frame/s,
// 10 s H.264 clip (250 frames), each side into a fresh folder of the same disk.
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
#include "text/Dossiers.h"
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

}  // namespace
