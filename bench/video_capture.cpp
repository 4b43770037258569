// The webcam window's "Traiter" against the ffmpeg command line doing the same cut, in the same run (wall time):
// 2 s (frames 30 to 90) of a 15-s 640x480 MJPEG capture at 30 frame/s, as the window's reader writes it, re-encoded
// with the window's first preset (H.264 in MP4), from the click to the clip handed to the video window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>

#include "AppliWidgets.h"
#include "DossierBanc.h"
#include "ReferenceCommande.h"
#include "base/Services.h"
#include "text/Dossiers.h"
#include "video/capture/FormeCapture.h"
#include "video/conv/AVConverter.h"
#include "video/ports/HoteVideo.h"
#include "video/ui/FormeVideo.h"

namespace {

const std::string& Dossier() {
  static TdossierBanc dossier("vexbench-capture");
  static bool fait = !std::isnan(TempsCommande(
      {"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
       "testsrc2=size=640x480:rate=30:duration=15", "-c:v", "mjpeg", "-q:v", "4", "-pix_fmt", "yuvj420p",
       dossier.chemin() + "capture.avi"}));
  (void)fait;
  return dossier.chemin();
}

const bool gAppli = AppliWidgets();

void BM_traiter_vex(benchmark::State& etat) {
  if (!Widgets(etat)) return;
  const std::string clip = Dossier() + "capture.avi";
  TDialoguesMemoire dialogues;  // the window's "no camera" message on a machine without one
  TServicePose pose(services().dialogues, &dialogues);
  THoteVideoMemoire hote;
  DefinitHoteVideo(&hote);
  const std::string tempAvant = dossiers().RepertoireTemp;
  dossiers().RepertoireTemp = Dossier();
  {
    TcapturePsForm f;
    // the clip where the capture writes, loaded as at the end of a capture, frames 30 to 90 selected
    std::error_code ec;
    std::filesystem::copy_file(clip, f.NomFichierCapture(), std::filesystem::copy_options::overwrite_existing, ec);
    f.FinCapture();
    f.PreviewTB->setValue(30);
    f.DebutBtn->click();
    f.PreviewTB->setValue(90);
    f.FinBtn->click();
    const size_t erreurs = dialogues.erreurs.size();
    for (auto _ : etat) {
      hote.videos.clear();
      const auto debut = std::chrono::steady_clock::now();
      f.Convertit();
      while (hote.videos.empty() && dialogues.erreurs.size() == erreurs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);  // the converter's events wake it
      etat.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count());
      if (hote.videos.empty()) {
        etat.SkipWithError("the conversion failed");
        break;
      }
      // the completion is delivered before the converter's thread has quite ended
      while (f.Convertisseur().State() != TAVConvertState::csNone) std::this_thread::yield();
    }
    std::filesystem::remove(f.NomFichierCapture(), ec);
  }
  dossiers().RepertoireTemp = tempAvant;
  DefinitHoteVideo(nullptr);
}

void BM_traiter_ref(benchmark::State& etat) {
  const std::string clip = Dossier() + "capture.avi";
  for (auto _ : etat) {
    const double t = TempsCommande({"ffmpeg", "-nostdin", "-v", "error", "-y", "-ss", "1", "-t", "2", "-i", clip,
                                    "-c:v", "libx264", "-preset", "faster", "-level", "41", "-mbd", "rd", "-f", "mp4",
                                    Dossier() + "traiter-ref.mpg"});
    if (std::isnan(t)) {
      etat.SkipWithError("ffmpeg failed");
      break;
    }
    etat.SetIterationTime(t);
  }
}

BENCHMARK(BM_traiter_vex)->Name("capture_traiter/vex")->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_traiter_ref)->Name("capture_traiter/ref")->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
