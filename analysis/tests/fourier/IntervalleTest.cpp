// The analysed interval of the current page through the window's commands: one period and the whole page, the
// spin buttons within their limits, the typed duration with its refusals, and short pages kept inside their rows.
#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QImage>
#include <QToolButton>

#include "FenetreFourier.h"

namespace {
class IntervalleFFT : public FenetreFourier {
protected:
  Tpage& P() { return ctx().page(1); }
  void Intervalle(int debut, int fin) {
    P().debutFFT = debut;
    P().finFFT = fin;
  }
};

TEST_F(IntervalleFFT, PeriodeEtTout) {
  DocumentDeuxSignaux();
  Ouvre();
  EXPECT_DOUBLE_EQ(P().PeriodeFFT, 1);
  // z: 50 Hz; the interval becomes a whole number of its periods (of 1/50 s, 163.84 rows)
  f->ListeY = {"z"};
  f->WMVexMaj(majGrandeur, 0);
  Peint();
  f->PeriodeItem->trigger();
  Peint();
  const double periodes = P().PeriodeFFT * 50;
  EXPECT_GE(periodes, 0.95);
  EXPECT_NEAR(periodes, std::round(periodes), 0.05) << P().debutFFT << " " << P().finFFT;
  EXPECT_NEAR((P().finFFT - P().debutFFT + 1) / 8192.0, P().PeriodeFFT, 1e-3);
  EXPECT_TRUE(reglages().ReglePeriode);
  EXPECT_NEAR(Nombre(f->PeriodeFFTEdit->text().toStdString()), 1000 * P().PeriodeFFT, 0.05);  // shown in ms
  f->ToutItem->trigger();
  Peint();
  EXPECT_EQ(P().debutFFT, 0);
  EXPECT_EQ(P().finFFT, 8191);
  EXPECT_DOUBLE_EQ(P().PeriodeFFT, 1);
  EXPECT_FALSE(reglages().ReglePeriode);
}

TEST_F(IntervalleFFT, BoutonsDesBornes) {
  reglages().ControlesDuree = true;
  DocumentDeuxSignaux(256);
  Ouvre();
  EXPECT_TRUE(f->PeriodeFFTEdit->isVisible());
  EXPECT_TRUE(f->DebutFFTplus->isVisible());
  QDir().mkpath("png");
  f->grab().save("png/fourier_controles_duree.png");
  struct Cas {
    int debut, fin;
    QToolButton* TFGrapheFFT::*bouton;
    int attenduDebut, attenduFin;
  } cas[] = {
      {100, 200, &TFGrapheFFT::DebutFFTplus, 101, 200}, {100, 200, &TFGrapheFFT::DebutFFTmoins, 99, 200},
      {100, 200, &TFGrapheFFT::FinFFTplus, 100, 201},   {100, 200, &TFGrapheFFT::FinFFTmoins, 100, 199},
      {168, 200, &TFGrapheFFT::DebutFFTplus, 168, 200}, {0, 200, &TFGrapheFFT::DebutFFTmoins, 0, 200},
      {100, 255, &TFGrapheFFT::FinFFTplus, 100, 255},   {100, 132, &TFGrapheFFT::FinFFTmoins, 100, 132},
  };
  for (const Cas& c : cas) {
    Intervalle(c.debut, c.fin);
    QTest::mouseClick((*f).*c.bouton, Qt::LeftButton);
    EXPECT_EQ(P().debutFFT, c.attenduDebut) << c.debut << " " << c.fin;
    EXPECT_EQ(P().finFFT, c.attenduFin) << c.debut << " " << c.fin;
  }
  // the controls follow the setting
  reglages().ControlesDuree = false;
  f->MajControlesDuree();
  QApplication::processEvents();
  EXPECT_FALSE(f->PeriodeFFTEdit->isVisible());
}

TEST_F(IntervalleFFT, DureeTapee) {
  reglages().ControlesDuree = true;
  DocumentDeuxSignaux();
  Ouvre();
  struct Cas {
    const char* texte;
    int debut;
    bool lue;
    int attenduDebut, attenduFin;
  } cas[] = {
      {"0.5", 0, true, 0, 4095},
      {"250 ms", 0, true, 0, 2047},
      {"0.5 s", 1000, true, 1000, 5095},
      {"2", 1000, true, 0, 8191},  // longer than the rest of the page: from its start
      {"n'importe", 1000, false, 1000, 2000},
      {"0", 1000, false, 1000, 2000},  // no duration
      {"-1", 1000, false, 1000, 2000},
  };
  for (const Cas& c : cas) {
    Intervalle(c.debut, 2000);
    f->PeriodeFFTEdit->setText(c.texte);
    EXPECT_EQ(f->ValidePeriode(), c.lue) << c.texte;
    EXPECT_EQ(P().debutFFT, c.attenduDebut) << c.texte;
    EXPECT_EQ(P().finFFT, c.attenduFin) << c.texte;
  }
  // Return in the edit validates it
  Intervalle(0, 8191);
  f->PeriodeFFTEdit->setFocus();
  f->PeriodeFFTEdit->clear();
  QTest::keyClicks(f->PeriodeFFTEdit, "0.25");
  QTest::keyClick(f->PeriodeFFTEdit, Qt::Key_Return);
  EXPECT_EQ(P().finFFT, 2047);
  Peint();
  EXPECT_DOUBLE_EQ(P().PeriodeFFT, 0.25);
}

// Dragging the band's edges and the band itself moves only what the time graph's overlay draws; the release
// recomputes the spectrum once.
TEST_F(IntervalleFFT, GlissementSurLeGrapheTemporel) {
  DocumentDeuxSignaux();
  Ouvre();
  TpaintBoxGraphe* b = f->PaintBoxTemps;
  const int h = b->height() / 2;
  ASSERT_GT(f->XfinInt, f->XdebutInt + 200);
  int x25, x50, y;
  T().WindowRT(0.25, 0, 1, x25, y);
  T().WindowRT(0.5, 0, 1, x50, y);
  const double lignesParPixel = 8192.0 / (f->XfinInt - f->XdebutInt);
  const int reconstructions = Reconstructions(), dessins = b->nombreDessins();
  QTest::mousePress(b, Qt::LeftButton, {}, QPoint(f->XdebutInt + 2, h));
  EXPECT_EQ(f->CurseurT, TFGrapheFFT::curDebut);
  for (int x = f->XdebutInt + 2; x <= x25; x += 25) QTest::mouseMove(b, QPoint(x, h));
  QTest::mouseMove(b, QPoint(x25, h));
  b->repaint();
  EXPECT_EQ(f->XdebutInt, x25);
  EXPECT_EQ(Reconstructions(), reconstructions);
  EXPECT_EQ(b->nombreDessins(), dessins);
  // the band's grey frame on the overlay: its left side at the mouse, its top at the graph's margin
  const QImage bande = Image(b, "intervalle_glisse");
  const int gris = qGray(bande.pixel((x25 + x50) / 2, T().Marge));
  EXPECT_TRUE(gris > 90 && gris < 170) << gris;
  EXPECT_LT(qGray(bande.pixel(x25, T().Marge + 4)), 170);
  QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(x25, h));
  Peint();
  EXPECT_EQ(f->CurseurT, TFGrapheFFT::curNormal);
  EXPECT_NEAR(P().debutFFT, 2048, 2 * lignesParPixel);
  EXPECT_NEAR(P().finFFT, 8191, 2 * lignesParPixel);
  EXPECT_EQ(Reconstructions(), reconstructions + 1);
  EXPECT_NEAR(P().PeriodeFFT, 0.75, 2 * lignesParPixel / 8192);
  // the end edge pulled to 0.5 s, then the band moved left by the width of 0.25 s
  QTest::mousePress(b, Qt::LeftButton, {}, QPoint(f->XfinInt - 1, h));
  EXPECT_EQ(f->CurseurT, TFGrapheFFT::curFin);
  QTest::mouseMove(b, QPoint(x50, h));
  QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(x50, h));
  Peint();
  EXPECT_NEAR(P().finFFT, 4096, 2 * lignesParPixel);
  const int milieu = (f->XdebutInt + f->XfinInt) / 2;
  QTest::mousePress(b, Qt::LeftButton, {}, QPoint(milieu, h));
  EXPECT_EQ(f->CurseurT, TFGrapheFFT::curDeplace);
  QTest::mouseMove(b, QPoint(milieu - (x25 - f->XdebutInt) / 2, h));
  QTest::mouseMove(b, QPoint(milieu - (x50 - x25), h));
  QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(milieu - (x50 - x25), h));
  Peint();
  EXPECT_NEAR(P().debutFFT, 0, 2 * lignesParPixel);
  EXPECT_NEAR(P().finFFT, 2048, 3 * lignesParPixel);
  // the right button drags nothing
  QTest::mousePress(b, Qt::RightButton, {}, QPoint(f->XdebutInt, h));
  EXPECT_EQ(f->CurseurT, TFGrapheFFT::curNormal);
}

// Pages of 16 to 32 rows: the commands keep both ends inside the rows.
TEST_F(IntervalleFFT, PagesCourtes) {
  DocumentDeuxSignaux(20);
  Ouvre();
  for (QToolButton* b : {f->DebutFFTplus, f->FinFFTplus, f->DebutFFTmoins, f->FinFFTmoins}) {
    b->click();
    EXPECT_GE(P().debutFFT, 0);
    EXPECT_LE(P().finFFT, 19);
    EXPECT_LE(P().debutFFT, P().finFFT);
  }
  f->PeriodeItem->trigger();
  EXPECT_GE(P().debutFFT, 0);
  EXPECT_LE(P().finFFT, 19);
  f->PeriodeFFTEdit->setText("1");
  f->ValidePeriode();
  EXPECT_EQ(P().debutFFT, 0);
  EXPECT_LE(P().finFFT, 19);
  Peint();
  // a drag keeps the whole page: 33 rows are more than it holds
  TpaintBoxGraphe* b = f->PaintBoxTemps;
  Intervalle(5, 10);
  Peint();
  b->repaint();
  QTest::mousePress(b, Qt::LeftButton, {}, QPoint(f->XfinInt, b->height() / 2));
  QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(f->XfinInt - 3, b->height() / 2));
  EXPECT_EQ(P().debutFFT, 0);
  EXPECT_EQ(P().finFFT, 19);
}
}  // namespace
