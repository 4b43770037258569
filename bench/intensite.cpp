// The light intensity window: a full profile recompute (8,193 indices x 257 lines of an oblique line, largest-
// component luminance and gamma) on a PNG decoded by the program's picture loader, against numpy fancy indexing of
// the same band on the same PNG decoded by PIL; and one 1280 x 720 webcam frame made a picture and scaled for the
// preview, against QImage::scaled of the same frame alone.
#include <benchmark/benchmark.h>

#include <QImage>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AppliWidgets.h"
#include "DossierBanc.h"
#include "ReferencePython.h"
#include "acquisition/intensite/ApercuVideo.h"
#include "acquisition/intensite/calcul/ProfilOptique.h"
#include "platform/ChargeImage.h"

namespace {

// Times two paths of the intensity window: the light profile along an oblique line and the preview
// of a webcam frame. The profile pair shares one generated PNG, decoded outside the timed part on
// both sides; the webcam pair shares a synthetic frame. The numpy script repeats the line, the
// band width and the gamma as literals, so a change to O, D or the profile parameters has to be
// made there too.
constexpr int Largeur = 8450, Hauteur = 1000;
// Indices -4096 to 4096 around column 4225 reach columns 129 to 8321; the slope and 128 lines on
// each side reach rows 167 to 833, so the band stays inside the picture.
const optique::TpointI O{4225, 500}, D{6225, 600};  // slope 0.05

const std::string& Png() {
  static TdossierBanc dossier("vexbench-intensite");
  static const std::string nom = [] {
    const std::string n = dossier.chemin() + "franges.png";
    QImage im(Largeur, Hauteur, QImage::Format_RGB888);
    for (int y = 0; y < Hauteur; ++y) {
      uchar* l = im.scanLine(y);
      for (int x = 0; x < Largeur; ++x) {
        // The squared cosine repeats every 37 pixels and keeps red between 20 and 250.
        const double c = std::cos(M_PI * x / 37.0);
        l[3 * x] = static_cast<uchar>(20 + 230 * c * c);
        l[3 * x + 1] = static_cast<uchar>((x + y) & 0xFF);
        l[3 * x + 2] = static_cast<uchar>(y & 0xFF);
      }
    }
    im.save(QString::fromStdString(n), "PNG");
    return n;
  }();
  return nom;
}

void ProfilOptique_vex(benchmark::State& state) {
  if (!AppliWidgets() && !Widgets(state)) return;
  QImage im;
  if (!ChargeImage(QString::fromStdString(Png()), im)) {
    state.SkipWithError("picture not loaded");
    return;
  }
  // The stride is passed separately because QImage aligns rows to 4 bytes: 8450 RGB888 pixels take
  // 25,350 bytes but a row occupies 25,352. The pointer is into im, which has to stay alive and
  // unchanged during the loop.
  const optique::TimageRGB pixels{im.constBits(), im.width(), im.height(), static_cast<ptrdiff_t>(im.bytesPerLine())};
  optique::TparamProfil p;
  p.O = O;
  p.D = D;
  p.type = optique::TtypeEchelle::Index;
  // 128 lines on each side of the central one make the 257.
  p.moyenneI = 128;
  p.calculLuminance = optique::cMaxi;
  p.echelle.Gamma = 1.5;
  auto profil = std::make_unique<optique::TprofilOptique>();
  for (auto _ : state) {
    optique::CalculeProfil(pixels, p, *profil);
    benchmark::DoNotOptimize(profil->Intensite[0]);
  }
  if (profil->Fin - profil->Debut + 1 != 8193) state.SkipWithError("not 8,193 indices");
}

void ProfilOptique_ref(benchmark::State& state) {
  // rows is a 257 x 8193 table of row numbers, the central line first, then those at +1, -1, +2
  // and so on. The script prints the best of five runs, and that becomes the recorded time.
  const std::string s = "import numpy as np, time\n"
                        "from PIL import Image\n"
                        "im = np.asarray(Image.open('" + Png() + "').convert('RGB'))\n"
                        "p, q, m, pente, g = 4225, 500, 128, 0.05, 1.5\n"
                        "i = np.arange(-4096, 4097)\n"
                        "k = np.array([0] + [s * j for j in range(1, m + 1) for s in (1, -1)])\n"
                        "best = 1e9\n"
                        "for _ in range(5):\n"
                        "    t0 = time.perf_counter()\n"
                        "    rows = q + k[:, None] + np.round(i * pente).astype(np.int64)[None, :]\n"
                        "    px = im[rows, (p + i)[None, :]]\n"
                        "    rgb = px.sum(axis=0, dtype=np.float64) / 255 / (2 * m + 1)\n"
                        "    lum = (px.max(axis=2).sum(axis=0, dtype=np.float64) / 255 / (2 * m + 1)) ** g\n"
                        "    best = min(best, time.perf_counter() - t0)\n"
                        "print(best)\n";
  for (auto _ : state) state.SetIterationTime(TempsPython(s));
}

std::vector<uint8_t> Trame() {
  std::vector<uint8_t> t(1280 * 720 * 3);
  // A row is 3840 bytes and 3840 * 7 is a multiple of 256, so without the i / 3840 term all rows
  // would be identical.
  for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<uint8_t>(i * 7 + i / 3840);
  return t;
}

// the frame as the window takes it, then scaled to the preview's 640 x 360 (zoom 2 in a 1000 x 700 window)
void ApercuWebcam_vex(benchmark::State& state) {
  const std::vector<uint8_t> t = Trame();
  for (auto _ : state) {
    const QImage im = ImageTrame(t.data(), 1280, 720).scaled(640, 360, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    benchmark::DoNotOptimize(im.constBits());
  }
}

void ApercuWebcam_ref(benchmark::State& state) {
  const std::vector<uint8_t> t = Trame();
  // frame wraps the bytes of t without copying them, so t has to outlive it. It is built outside
  // the loop, whereas the vex side calls ImageTrame at each iteration.
  const QImage frame(t.data(), 1280, 720, 1280 * 3, QImage::Format_RGB888);
  for (auto _ : state) {
    const QImage im = frame.scaled(640, 360, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    benchmark::DoNotOptimize(im.constBits());
  }
}

}  // namespace

BENCHMARK(ProfilOptique_vex)->Name("ProfilOptique/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(ProfilOptique_ref)->Name("ProfilOptique/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(ApercuWebcam_vex)->Name("ApercuWebcam/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(ApercuWebcam_ref)->Name("ApercuWebcam/ref")->Unit(benchmark::kMillisecond);
