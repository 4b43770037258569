// The sonagram in the window: a rising chirp draws a rising ridge, the button takes the whole page with the time
// graph and disables what does not apply, the panel's settings recompute or only repaint, bad numbers change
// nothing, the maximum dragged near the bottom changes nothing.
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include "FenetreFourier.h"
#include "signal/Sonagramme.h"

namespace {
class SonagrammeFFT : public FenetreFourier {
protected:
  // 2 s at 8 kHz, the frequency rising linearly from 200 Hz to 2000 Hz: phase 2 pi (200 t + 450 t^2).
  static double Chirp(int, double t) { return std::sin(2 * std::numbers::pi * (200 * t + 450 * t * t)); }
  void Document() {
    Ajoute("t", "s");
    Ajoute("y", "V");
    Page(16000, 8000, Chirp);
    Courante(1);
  }
  // The row of the darkest pixel of column x inside the plot.
  int Crete(const QImage& im, int x) {
    const Trect& l = F().LimiteCourbe;
    int meilleur = -1, niveau = 256;
    for (int y = l.Top + 1; y < l.Bottom; ++y)
      if (qGray(im.pixel(x, y)) < niveau) niveau = qGray(im.pixel(x, y)), meilleur = y;
    return meilleur;
  }
};

TEST_F(SonagrammeFFT, UnChirpMonteEtLeBoutonPrendLaPage) {
  Document();
  Ouvre(1000, 700);
  ctx().page(1).debutFFT = 100;
  ctx().page(1).finFFT = 5000;
  f->TempsBtn->setChecked(false);
  ASSERT_TRUE(f->SonagrammeBtn->isEnabled());
  f->SonagrammeBtn->click();
  Peint();
  EXPECT_TRUE(f->TempsBtn->isChecked());
  EXPECT_EQ(ctx().page(1).debutFFT, 0);
  EXPECT_EQ(ctx().page(1).finFFT, 15999);
  EXPECT_EQ(ctx().page(1).NbreFFT, 1024);
  EXPECT_TRUE(f->OptionsSonagramme->isVisible());
  for (QToolButton* b : {f->OptionsBtn, f->FenetrageBtn, f->TableauBtn, f->limitesBtn, f->LoupeBtn, f->ZoomAutoBtn})
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  ASSERT_EQ(F().courbes.Count(), 1);
  EXPECT_TRUE(F().courbes[0]->trace.contient(trSonagramme));
  // the ridge: the darkest row of each column follows 200 + 900 t
  const QImage im = Image(f->PaintBoxFrequence, "fourier-sonagramme");
  int verifiees = 0;
  for (double t : {0.3, 0.7, 1.1, 1.5, 1.8}) {
    int x, y;
    F().WindowRT(t, 0, 1, x, y);
    const int crete = Crete(im, x);
    ASSERT_GE(crete, 0);
    double tt, freq;
    F().MondeRT(x, crete, 1, tt, freq);
    EXPECT_NEAR(freq, 200 + 900 * t, 3 * f->etatSon_.DeltaFreqSon + 60) << t;
    ++verifiees;
  }
  EXPECT_EQ(verifiees, 5);
  QDir().mkpath("png");
  f->grab().save("png/fourier-fenetre-sonagramme.png");
  // off again: the spectra and the buttons come back
  f->SonagrammeBtn->click();
  Peint();
  EXPECT_FALSE(f->OptionsSonagramme->isVisible());
  EXPECT_TRUE(f->OptionsBtn->isEnabled());
  EXPECT_FALSE(F().courbes[0]->trace.contient(trSonagramme));
}

TEST_F(SonagrammeFFT, ReglagesDuPanneau) {
  Document();
  Ouvre(1000, 700);
  f->SonagrammeBtn->click();
  Peint();
  // decades and colours repaint without a rebuild
  const int reconstructions = Reconstructions();
  f->DecibelSonCB->setChecked(true);
  EXPECT_TRUE(f->DecadeSE->isVisible());
  EXPECT_EQ(f->DecibelSonCB->text().toStdString(), "en dB sur");
  EXPECT_EQ(reglagesGraphe().decadesSonagramme, 2);
  f->DecadeSE->setValue(3);
  EXPECT_EQ(reglagesGraphe().decadesSonagramme, 3);
  f->FaussesCouleursCB->setChecked(true);
  EXPECT_TRUE(reglagesGraphe().faussesCouleurs);
  Image(f->PaintBoxFrequence, "fourier-sonagramme-couleurs");
  EXPECT_EQ(Reconstructions(), reconstructions);
  // a maximum typed above half the rate is lowered by the next computation
  f->FreqmaxEdit->setText("6000");
  QTest::keyClick(f->FreqmaxEdit, Qt::Key_Return);
  EXPECT_DOUBLE_EQ(reglages().FreqMaxSonagramme, 6000);
  f->PasSonAffEdit->setText("0.02");
  QTest::keyClick(f->PasSonAffEdit, Qt::Key_Return);
  EXPECT_DOUBLE_EQ(reglages().PasSonagramme, 0.02);
  EXPECT_DOUBLE_EQ(reglages().FreqMaxSonagramme, 4000);
  EXPECT_EQ(f->FreqmaxEdit->text().toStdString(), "4000");
  EXPECT_EQ(f->etatSon_.PasEchantillonsSon, 160);
  // unreadable texts: the reader's message, nothing changed
  struct Cas {
    QLineEdit* edit;
    const char* texte;
    const char* message;
  } cas[] = {{f->PasSonAffEdit, "", "Expression vide"}, {f->FreqmaxEdit, "3..", "Nombre mal écrit"}};
  for (const Cas& c : cas) {
    dialogues.erreurs.clear();
    c.edit->setText(c.texte);
    QTest::keyClick(c.edit, Qt::Key_Return);
    ASSERT_EQ(dialogues.erreurs.size(), 1u) << c.texte;
    EXPECT_NE(dialogues.erreurs[0].find(c.message), std::string::npos) << dialogues.erreurs[0];
  }
  EXPECT_DOUBLE_EQ(reglages().PasSonagramme, 0.02);
  EXPECT_DOUBLE_EQ(reglages().FreqMaxSonagramme, 4000);
}

// The frequency maximum dragged left of the plot: to within 15 pixels of the bottom nothing changes, higher up the
// maximum follows.
TEST_F(SonagrammeFFT, GlisserLeMaximum) {
  Document();
  Ouvre(1000, 700);
  f->SonagrammeBtn->click();
  Peint();
  const Trect l = F().LimiteCourbe;
  const int x = l.Left - 5, y0 = (l.Top + l.Bottom) / 2;
  auto glisse = [&](int y) {
    auto souris = [&](QEvent::Type type, int yy, Qt::MouseButton b, Qt::MouseButtons bs) {
      QMouseEvent e(type, QPointF(x, yy), f->PaintBoxFrequence->mapToGlobal(QPointF(x, yy)), b, bs, Qt::NoModifier);
      QApplication::sendEvent(f->PaintBoxFrequence, &e);
    };
    souris(QEvent::MouseButtonPress, y0, Qt::LeftButton, Qt::LeftButton);
    souris(QEvent::MouseMove, y, Qt::NoButton, Qt::LeftButton);
    souris(QEvent::MouseButtonRelease, y, Qt::LeftButton, Qt::NoButton);
    Peint();
  };
  const double avant = reglages().FreqMaxSonagramme;
  glisse(l.Bottom - 10);
  EXPECT_DOUBLE_EQ(reglages().FreqMaxSonagramme, avant);
  glisse((y0 + l.Top) / 2);
  EXPECT_LT(reglages().FreqMaxSonagramme, avant);
  EXPECT_EQ(f->CurseurF, TFGrapheFFT::curSelectF);
}

// The space bar over the map labels the strongest bin near the mouse; a second press removes the label.
TEST_F(SonagrammeFFT, BarreDEspaceSurLeSonagramme) {
  Document();
  Ouvre(1000, 700);
  f->SonagrammeBtn->click();
  Peint();
  int x, y;
  F().WindowRT(1.0, 1180, 1, x, y);
  QTest::mouseMove(f->PaintBoxFrequence, QPoint(x, y));
  QTest::keyClick(f.get(), Qt::Key_Space);
  ASSERT_EQ(F().Dessins.Count(), 1);
  EXPECT_NEAR(F().Dessins[0]->x1, 1.0, 0.01);
  // within a few bins and the sweep across one column of the map
  EXPECT_NEAR(F().Dessins[0]->y1 - F().monde[1].maxi / 64, 1100,
              3 * f->etatSon_.DeltaFreqSon + 900 * reglages().PasSonagramme);
  Peint();
  QTest::keyClick(f.get(), Qt::Key_Space);
  EXPECT_EQ(F().Dessins.Count(), 0);
}

}  // namespace
