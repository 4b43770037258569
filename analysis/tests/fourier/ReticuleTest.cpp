// The spectrum's reticle: chosen from the "Curseur" menu, it snaps onto the highest line near the mouse, reads it
// in the status bar (in decibels on a decibel scale), moves without drawing the spectrum again, and F10's command
// saves what it reads.
#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QTest>

#include "FenetreFourier.h"
#include "fourier/DialoguesFrequence.h"

namespace {
class ReticuleFFT : public FenetreFourier {
protected:
  std::string Panneaux() {
    QStringList textes;
    for (QLabel* l : f->ValeurCouranteH->findChildren<QLabel*>()) textes << l->text().trimmed();
    return textes.join('|').toStdString();
  }
  void Bouge(double frequence, double amplitude) {
    int x, y;
    F().WindowRT(frequence, amplitude, 1, x, y);
    QTest::mouseMove(f->PaintBoxFrequence, QPoint(x, y));
    QApplication::processEvents();
  }
};

TEST_F(ReticuleFFT, AccrocheLaRaieLaPlusHauteProche) {
  DocumentDeuxSignaux();
  Ouvre();
  f->ReticuleItem->trigger();
  EXPECT_EQ(f->CurseurF, TFGrapheFFT::curReticuleF);
  EXPECT_TRUE(f->ReticuleItem->isChecked());
  EXPECT_TRUE(f->EnregistrerFrequenceItem->isVisible());
  const int dessins = f->PaintBoxFrequence->nombreDessins(), reconstructions = Reconstructions();
  struct Cas {
    double frequence, amplitude;  // where the mouse goes
    double attendueF, attendueA;  // what the reticle reads
  } cas[] = {
      {104, 0.5, 100, 1},    // the 100 Hz line from a few hertz away
      {297, 0.1, 300, 0.3},  // the 300 Hz line
  };
  for (const Cas& c : cas) {
    Bouge(c.frequence, c.amplitude);
    EXPECT_NEAR(f->frequenceReticule, c.attendueF, 1e-9) << c.frequence;
    EXPECT_NEAR(f->amplitudeReticule, c.attendueA, 1e-3) << c.frequence;
    int x, y;
    F().WindowRT(c.attendueF, c.attendueA, 1, x, y);
    EXPECT_EQ(F().CurseurOsc[1].xi, x) << c.frequence;
    EXPECT_EQ(F().CurseurOsc[1].yi, y) << c.frequence;
    EXPECT_TRUE(F().superposition.reticule[1]);
    EXPECT_NE(Panneaux().find(std::to_string(static_cast<int>(c.attendueF))), std::string::npos) << Panneaux();
  }
  // far from any line: the reticle rests on the bottom of the graph
  Bouge(2000, 0.5);
  int x, y;
  F().WindowRT(2000, F().monde[1].mini, 1, x, y);
  EXPECT_EQ(F().CurseurOsc[1].yi, y);
  EXPECT_DOUBLE_EQ(f->amplitudeReticule, F().monde[1].mini);
  // the moves repaint the overlay only
  f->PaintBoxFrequence->repaint();
  EXPECT_EQ(f->PaintBoxFrequence->nombreDessins(), dessins);
  EXPECT_EQ(Reconstructions(), reconstructions);
  Bouge(104, 0.5);
  Image(f->PaintBoxFrequence, "reticule");
  // on a decibel scale the reading is in decibels
  F().WindowRT(100, 0.5, 1, x, y);
  F().monde[1].Graduation = gdB;
  QTest::mouseMove(f->PaintBoxFrequence, QPoint(x + 40, f->PaintBoxFrequence->height() / 2));
  QTest::mouseMove(f->PaintBoxFrequence, QPoint(x + 1, f->PaintBoxFrequence->height() / 2));
  EXPECT_NE(Panneaux().find("y=0"), std::string::npos) << Panneaux();
  EXPECT_NE(Panneaux().find(" dB"), std::string::npos) << Panneaux();
  F().monde[1].Graduation = gLin;
}

TEST_F(ReticuleFFT, F10SauveLaLectureEtUnChangementRevientAuStandard) {
  DocumentDeuxSignaux();
  Ouvre();
  f->ReticuleItem->trigger();
  int x, y;
  F().WindowRT(301, 0.2, 1, x, y);
  QTest::mouseMove(f->PaintBoxFrequence, QPoint(x, y));
  std::array<double, 2> lu{};
  dialogue = [&](QDialog& d) {
    lu = static_cast<TSaveHarmoniqueDlg&>(d).valeur;
    d.reject();
  };
  EXPECT_EQ(f->EnregistrerFrequenceItem->shortcut(), QKeySequence(Qt::Key_F10));
  f->EnregistrerFrequenceItem->trigger();
  EXPECT_NEAR(lu[0], 300, 1e-9);
  EXPECT_NEAR(lu[1], 0.3, 1e-3);
  // a change of the document: the next paint gives the standard tool back
  f->WMVexMaj(majValeur, 0);
  Peint();
  EXPECT_EQ(f->CurseurF, TFGrapheFFT::curSelectF);
  EXPECT_FALSE(f->EnregistrerFrequenceItem->isVisible());
  EXPECT_FALSE(F().superposition.reticule[1]);
}
}  // namespace

namespace {
// The space bar over the spectrum labels the peak nearest to the mouse, and a second press takes the label away.
TEST_F(ReticuleFFT, BarreDEspaceMarqueLePicProche) {
  DocumentDeuxSignaux();
  reglages().NbreHarmoniqueAff = 0;
  Ouvre();
  ASSERT_EQ(Etiquettes(), 0);
  struct Cas {
    double frequence;
    int etiquettes;
  } cas[] = {{302, 1}, {302, 0}, {302, 1}, {2000, 1}};
  for (const Cas& c : cas) {
    Bouge(c.frequence, 0.3);
    QTest::keyClick(f.get(), Qt::Key_Space);
    EXPECT_EQ(Etiquettes(), c.etiquettes) << c.frequence;
    Peint();
  }
  for (int k = 0; k < F().Dessins.Count(); ++k)
    if (F().Dessins[k]->Identification == identRaie) EXPECT_DOUBLE_EQ(F().Dessins[k]->x2, 300);
  // with the reticle too
  f->ReticuleItem->trigger();
  Bouge(101, 0.9);
  QTest::keyClick(f.get(), Qt::Key_Space);
  EXPECT_EQ(Etiquettes(), 2);
}
}  // namespace
