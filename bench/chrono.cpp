// The chronophotograph window's work per mouse move while recording with the magnifier at x4 (the nearest of 5 x 2,049
// recorded points looked for, the magnifier filled, placed and painted) on a 4000 x 3000 picture, against the bare
// copy of the same piece stretched by QPainter.
#include <benchmark/benchmark.h>

#include <QPainter>
#include <QSpinBox>
#include <QToolButton>

#include "AppliWidgets.h"
#include "DossierBanc.h"
#include "acquisition/chrono/ChronoForm.h"
#include "acquisition/ui/HoteAcquisition.h"
#include "loupe/Loupe.h"
#include "text/Dossiers.h"

namespace {

// Measures what one mouse move costs with the magnifier open, beside a plain stretched copy by
// QPainter. Both benchmarks start from the picture drawn by Chronophotographie; the first saves
// it, opens it in a real window, switches on measuring and the magnifier, and fills the series
// before its loop. This constant is initialised before main, ahead of the benchmarks.
const bool gAppli = AppliWidgets();

QImage Chronophotographie() {
  QImage im(4000, 3000, QImage::Format_RGB888);
  im.fill(QColor(200, 200, 200));
  QPainter p(&im);
  p.setBrush(QColor(200, 0, 0));
  // The circles follow a parabola that stays inside the picture: the last, i = 59, is centred at
  // (3640, 2040).
  for (int i = 0; i < 60; ++i) p.drawEllipse(QPoint(100 + 60 * i, 300 + i * i / 2), 12, 12);
  return im;
}

void BM_chrono_loupe_vex(benchmark::State& etat) {
  if (!Widgets(etat)) return;
  static TdossierBanc dossier("vexbench-chrono");
  if (dossier.chemin().empty()) return etat.SkipWithError("no temporary folder");
  dossiers().NomFichierIni = dossier.chemin() + "vexmetra.ini";
  const std::string image = dossier.chemin() + "chrono.png";
  Chronophotographie().save(QString::fromStdString(image));
  THoteAcquisitionMemoire hote;
  TChronoForm f(hote);
  f.resize(1600, 1000);
  f.show();
  if (!f.OuvreFichier(image, true)) return etat.SkipWithError("the picture did not load");
  f.ApresEchelle(false);
  f.MesureBtn->click();
  f.LoupeBtn->setChecked(true);
  f.zoomUD->setValue(4);
  // The points are added directly rather than by clicks. The remainders keep them inside the 4000
  // x 3000 picture: k = 1, i = 1 gives (307, 513).
  f.mesures.NbreObjet = chrono::NbreSeriesMax;
  for (int k = 0; k < chrono::NbreSeriesMax; ++k)
    for (int i = 0; i < 2049; ++i) f.mesures.Ajoute(k, {(i * 7 + 300 * k) % 4000, (i * 13 + 500 * k) % 3000});
  f.ImageMouseMove(QPoint(50, f.Hauteuraff / 2), false);
  if (!TLoupeForm::LoupeForm() || !TLoupeForm::LoupeForm()->isVisible()) return etat.SkipWithError("no magnifier");
  int x = 50;
  for (auto _ : etat) {
    x = x >= f.LargeurAff - 50 ? 50 : x + 7;
    f.ImageMouseMove(QPoint(x, f.Hauteuraff / 2), false);
    // repaint() paints at once, whereas update() would leave the painting to the event loop,
    // outside the timing.
    TLoupeForm::Loupe().repaint();
  }
  f.close();
  QApplication::processEvents();
}
BENCHMARK(BM_chrono_loupe_vex)->Name("chrono_loupe/vex")->Unit(benchmark::kMicrosecond);

void BM_chrono_loupe_ref(benchmark::State& etat) {
  const QImage im = Chronophotographie();
  QImage cible(100, 100, QImage::Format_RGB32);
  int x = 50;
  for (auto _ : etat) {
    // The last position reached is 3902, so the 96-pixel source ends at 3998, within the width of
    // 4000.
    x = x >= 3900 ? 50 : x + 18;
    QPainter p(&cible);
    p.drawImage(QRect(0, 0, 100, 100), im, QRect(x, 1500, 96, 96));
    p.end();
    benchmark::DoNotOptimize(cible.constBits());
  }
}
BENCHMARK(BM_chrono_loupe_ref)->Name("chrono_loupe/ref")->Unit(benchmark::kMicrosecond);

}  // namespace
