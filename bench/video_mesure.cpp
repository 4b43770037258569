// The video window's measuring tools. Decode and track: every frame of a 1920x1080, 25 frame/s, 10 s H.264 clip
// with a red square moving across a white background, decoded to the working picture and followed by colour,
// against the ffmpeg command line decoding the same file to nothing (-threads 0, -f null). The magnifier's update
// (the region copied, enlarged 5 times, cross-hair and shape) against QPainter::drawImage of the same region alone;
// the overlay's redraw on a 1080p frame against a plain copy of the frame.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QPainter>
#include <QTimer>
#include <chrono>
#include <cmath>

#include "AppliWidgets.h"
#include "DossierBanc.h"
#include "ReferenceCommande.h"
#include "loupe/Loupe.h"
#include "text/Dossiers.h"
#include "video/av/AVPreview.h"
#include "video/mesure/Suivi.h"
#include "video/ui/FormeVideo.h"

namespace {

const bool gAppli = AppliWidgets();

// the square at (100 + 6n, 200 + 2n), 72 pixels wide
const std::string& ClipCible() {
  static TdossierBanc dossier("vexbench-mesure");
  static const std::string clip = [] {
    const std::string c = dossier.chemin() + "cible1080.mp4";
    TempsCommande({"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                   "color=white:s=1920x1080:r=25:d=10[f];color=red:s=72x72:r=25:d=10[c];"
                   "[f][c]overlay=x=100+6*n:y=200+2*n:eval=frame",
                   "-c:v", "libx264", "-preset", "veryfast", "-g", "50", "-bf", "2", "-pix_fmt", "yuv420p", c});
    return c;
  }();
  return clip;
}

TvuePixels Vue(QImage& im) { return {im.bits(), im.width(), im.height(), static_cast<std::ptrdiff_t>(im.bytesPerLine())}; }

QImage Image(const TImageAV& b) {
  QImage vue(b.Pixels.data(), b.Width, b.Height, b.Stride(),
             b.BitCount == 32 ? QImage::Format_ARGB32 : QImage::Format_BGR888);
  return b.BitCount == 24 ? vue : vue.convertToFormat(QImage::Format_BGR888);
}

void BM_suivi_vex(benchmark::State& etat) {
  double suivi = 0, decodage = 0, conversion = 0;
  int images = 0;
  // the clip is made before the timing
  if (ClipCible().empty()) return;
  for (auto _ : etat) {
    TAVPreview d;
    d.SetInputFile(ClipCible());
    d.SetActive(true);
    if (!d.Active() || !d.SeekFrame(0)) {
      etat.SkipWithError("the clip did not open");
      return;
    }
    QImage init = Image(d.Bitmap()).copy();
    QImage fin = init.copy();
    std::array<TcouleurCible, TCorrectionRS::MaxObjets> couleurs{};
    couleurs[1] = LitCouleurCible(Vue(init), 136, 236);
    TCorrectionRS& s = correctionRS();
    s.XY[1][0] = {136, 236};
    const int n = d.FrameCount();
    int nmes = 1;
    for (int k = 1; k < n && nmes < TCorrectionRS::MaxImages; ++k) {
      const auto t0 = std::chrono::steady_clock::now();
      if (!d.SeekFrame(k)) break;
      const auto t1 = std::chrono::steady_clock::now();
      QImage im = Image(d.Bitmap());
      const auto debut = std::chrono::steady_clock::now();
      decodage += std::chrono::duration<double>(t1 - t0).count();
      conversion += std::chrono::duration<double>(debut - t1).count();
      TvuePixels vf = Vue(fin);
      if (SuitCibles(Vue(im), Vue(init), &vf, couleurs, 1, 1, s, nmes)) ++nmes;
      suivi += std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
    }
    images += nmes;
    if (nmes < n) etat.SkipWithError("the square was lost");
  }
  etat.counters["suitcibles_ms"] = 1000 * suivi / std::max(images, 1);
  // of the rest, per frame: the decoders' frame (decoded and converted to 32 bits), then to the 24-bit working picture
  etat.counters["decodage_ms"] = 1000 * decodage / std::max(images, 1);
  etat.counters["conversion_ms"] = 1000 * conversion / std::max(images, 1);
}
BENCHMARK(BM_suivi_vex)->Name("video_suivi/vex")->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_suivi_ref(benchmark::State& etat) {
  if (ClipCible().empty()) return;
  for (auto _ : etat) {
    const double t = TempsCommande({"ffmpeg", "-nostdin", "-loglevel", "error", "-threads", "0", "-i", ClipCible(),
                                    "-f", "null", "-"});
    if (std::isnan(t)) etat.SkipWithError("the command failed");
    else etat.SetIterationTime(t);
  }
}
BENCHMARK(BM_suivi_ref)->Name("video_suivi/ref")->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// a 1080p working picture
QImage Image1080() {
  QImage im(1920, 1080, QImage::Format_RGB888);
  QPainter p(&im);
  p.fillRect(im.rect(), Qt::white);
  for (int i = 0; i < 40; ++i) p.fillRect(40 * i, 20 * i, 30, 30, QColor(10 * i, 255 - 5 * i, 128));
  return im;
}

void BM_loupe_vex(benchmark::State& etat) {
  if (!Widgets(etat)) return;
  const QImage im = Image1080();
  int x = 100;
  for (auto _ : etat) {
    x = x >= 1800 ? 100 : x + 7;
    TLoupeForm::Loupe().Affiche(im, 1.0, GeometrieLoupe(x, 500, 5, 1920, 1080), QPoint(x, 500), Qt::red, false,
                                nullptr);
    TLoupeForm::Loupe().repaint();
  }
  TLoupeForm::Libere();
  QApplication::processEvents();
}
BENCHMARK(BM_loupe_vex)->Name("video_loupe/vex")->Unit(benchmark::kMicrosecond);

void BM_loupe_ref(benchmark::State& etat) {
  const QImage im = Image1080();
  QImage cible(105, 105, QImage::Format_RGB32);
  int x = 100;
  for (auto _ : etat) {
    x = x >= 1800 ? 100 : x + 7;
    QPainter p(&cible);
    p.drawImage(QRect(0, 0, 105, 105), im, QRect(x - 10, 490, 21, 21));
    p.end();
    benchmark::DoNotOptimize(cible.constBits());
  }
}
BENCHMARK(BM_loupe_ref)->Name("video_loupe/ref")->Unit(benchmark::kMicrosecond);

// the overlay of a measurement in progress (axes, scale, 3 points on 200 frames) on a 1080p frame
TffmpegForm* FenetreSurcouche() {
  static TffmpegForm* f = [] {
    static TdossierBanc dossier("vexbench-surcouche");
    dossiers().RepertoireTemp = dossier.chemin();
    auto* w = new TffmpegForm;
    w->resize(1280, 900);
    if (!w->OuvreFichier(ClipCible())) return static_cast<TffmpegForm*>(nullptr);
    while (w->BorneSelect == bsPlay || w->TimerPlayVideo->isActive()) QApplication::processEvents();
    w->StopBtnClick();
    w->bitmapC = Image1080();
    w->Largeur = 1920;
    w->Hauteur = 1080;
    w->Nmes = 200;
    TCorrectionRS& s = correctionRS();
    for (int i = 0; i < 200; ++i)
      for (int k = 1; k <= 3; ++k) s.XY[k][i] = {static_cast<float>(100 + 8 * i), static_cast<float>(100 + 200 * k)};
    return w;
  }();
  return f;
}

void BM_surcouche_vex(benchmark::State& etat) {
  if (!Widgets(etat)) return;
  TffmpegForm* f = FenetreSurcouche();
  if (!f) {
    etat.SkipWithError("the clip did not open");
    return;
  }
  for (auto _ : etat) benchmark::DoNotOptimize(f->ImageAvecSurcouche().constBits());
}
BENCHMARK(BM_surcouche_vex)->Name("video_surcouche/vex")->Unit(benchmark::kMillisecond);

void BM_surcouche_ref(benchmark::State& etat) {
  const QImage im = Image1080();
  for (auto _ : etat) benchmark::DoNotOptimize(im.copy().constBits());
}
BENCHMARK(BM_surcouche_ref)->Name("video_surcouche/ref")->Unit(benchmark::kMillisecond);

}  // namespace
