// The curve digitiser's mouse move while measuring with the magnifier (nearest-point search over six full series,
// pointer and hint, the magnifier's 128 x 128 update), against the plain stretch of the same square with QPainter.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QSpinBox>
#include <QToolButton>

#include "AppliWidgets.h"
#include "DossierBanc.h"
#include "acquisition/numerise/CourbesForm.h"
#include "acquisition/ui/HoteAcquisition.h"
#include "loupe/Loupe.h"
#include "text/Dossiers.h"

namespace {

// Times one mouse move over a digitised picture with the magnifier open, then QPainter alone
// enlarging a square of the same picture. The widget side builds the real form, loads the picture
// from a saved file and calls its mouse handler directly. The application is set up during static
// initialisation, before any benchmark runs.
const bool gAppli = AppliWidgets();

// a scanned graph's size: 2000 x 1500
QImage Graphe() {
  QImage im(2000, 1500, QImage::Format_RGB888);
  QPainter p(&im);
  p.fillRect(im.rect(), Qt::white);
  p.setPen(QPen(Qt::black, 3));
  for (int i = 0; i < 40; ++i) p.drawLine(50 * i, 0, 50 * i + 300, 1500);
  return im;
}

void BM_courbes_loupe_vex(benchmark::State& etat) {
  if (!Widgets(etat)) return;
  static TdossierBanc dossier("vexbench-courbes");
  const std::string nom = dossier.chemin() + "graphe.png";
  Graphe().save(QString::fromStdString(nom));
  dossiers().NomFichierIni = dossier.chemin() + "vexmetra.ini";
  THoteAcquisitionMemoire hote;
  TCourbesForm f(hote);
  f.resize(1280, 900);
  f.show();
  QApplication::processEvents();
  if (!f.OuvreFichier(nom, true)) return etat.SkipWithError("picture");
  f.NbreSE->setValue(6);
  // The modulos keep the points inside the 2000 x 1500 picture; 6 x 2049 gives 12294 points to
  // search.
  for (int s = 0; s < 6; ++s)
    for (int i = 0; i < 2049; ++i) f.mesures.Ajoute(s, {i % 2000, (i * 7 + s * 100) % 1500});
  f.LoupeBtn->setChecked(true);
  f.zoomUD->setValue(4);
  f.MesureBtn->click();
  int x = 100;
  for (auto _ : etat) {
    // The pointer moves at each iteration, staying about 100 pixels from the edges.
    x = x >= f.LargeurAff - 100 ? 100 : x + 7;
    f.ImageMouseMove(QPoint(x, 300));
    // repaint() paints at once, whereas update() would leave the work to an event loop that does
    // not run here.
    TLoupeForm::Loupe().repaint();
  }
  TLoupeForm::Libere();
  QApplication::processEvents();
}
BENCHMARK(BM_courbes_loupe_vex)->Name("courbes_loupe/vex")->Unit(benchmark::kMicrosecond);

void BM_courbes_loupe_ref(benchmark::State& etat) {
  const QImage im = Graphe();
  QImage cible(128, 128, QImage::Format_RGB32);
  int x = 100;
  for (auto _ : etat) {
    x = x >= 1800 ? 100 : x + 7;
    QPainter p(&cible);
    // A 32 x 32 source drawn on 128 x 128 is a magnification of 4, the value given to zoomUD.
    p.drawImage(QRect(0, 0, 128, 128), im, QRect(x - 16, 484, 32, 32));
    p.end();
    benchmark::DoNotOptimize(cible.constBits());
  }
}
BENCHMARK(BM_courbes_loupe_ref)->Name("courbes_loupe/ref")->Unit(benchmark::kMicrosecond);

}  // namespace
