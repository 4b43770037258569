// Playback from the window with the fake player: when "Jouer" is offered, play, the moving line, stop and the end,
// the sound written again only after a change, no audio output.
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "FenetreFourier.h"
#include "fourier/MessagesFourier.h"
#include "platform/audio/Son.h"
#include "text/Dossiers.h"

namespace {
class LectureFFT : public FenetreFourier {
protected:
  std::vector<TlecteurSonFactice*> lecteurs;
  bool sortie = true;
  QTemporaryDir temp;
  void SetUp() override {
    FenetreFourier::SetUp();
    // the sound file goes into the private temporary folder
    dossiers().RepertoireTemp = temp.path().toStdString();
    DefinitCreateurLecteurSon([this] {
      auto l = std::make_unique<TlecteurSonFactice>();
      l->sortie = sortie;
      lecteurs.push_back(l.get());
      return l;
    });
  }
  void TearDown() override {
    FenetreFourier::TearDown();
    DefinitCreateurLecteurSon(nullptr);
    resetDossiers();
  }
};

// fin - debut = 2048 is too few rows; rates of exactly 2 kHz and 100 kHz are refused without a new hint.
TEST_F(LectureFFT, DisponibiliteDeJouer) {
  Ajoute("t", "s");
  Ajoute("y", "V");
  const int page = Page(8192, 44100, Signal);
  Courante(page);
  Ouvre();
  auto& p = ctx().page(page);
  auto& t = *p.ValeurVar[0];
  struct Cas {
    double frequence;
    int lignes;  // fin - debut
    bool permis;
    const char* hint;  // nullptr: unchanged
  } cas[] = {{44100, 2048, false, HintJouerPeuDePoints},
             {44100, 2049, true, nullptr},
             {1000, 4000, false, HintJouerBasse},
             {2000, 4000, false, nullptr},  // 4000 / 2 s: exactly 2 kHz
             {200000, 4000, false, HintJouerHaute},
             {100000, 6250, false, nullptr},  // 6250 / 0.0625 s: exactly 100 kHz
             {50000, 4000, true, nullptr}};
  for (const Cas& c : cas) {
    for (int r = 0; r < 8192; ++r) t[r] = r / c.frequence;
    p.debutFFT = 0;
    p.finFFT = c.lignes;
    const QString avant = f->PlayBtn->toolTip();
    f->MajBoutonJouer();
    EXPECT_EQ(f->PlayBtn->isEnabled(), c.permis) << c.frequence << " " << c.lignes;
    EXPECT_EQ(f->PlayBtn->toolTip().toStdString(), c.hint ? c.hint : avant.toStdString()) << c.frequence;
  }
  // hidden without the time graph
  ASSERT_TRUE(f->TempsBtn->isChecked());
  f->TempsBtn->click();
  EXPECT_FALSE(f->TempsBtn->isChecked());
  QApplication::processEvents();  // the tool bar lays its widgets out later
  EXPECT_TRUE(f->PlayBtn->isHidden());
}

TEST_F(LectureFFT, JouerArreterEtFin) {
  DocumentDeuxSignaux();
  Ouvre();
  ASSERT_TRUE(f->PlayBtn->isEnabled());
  f->PlayBtn->click();
  ASSERT_EQ(lecteurs.size(), 1u) << (dialogues.erreurs.empty() ? "" : dialogues.erreurs[0]);
  TlecteurSonFactice& l = *lecteurs[0];
  EXPECT_EQ(l.lectures, 1);
  EXPECT_EQ(l.fichier, sonGraphe().NomFichierSon);
  EXPECT_EQ(l.Frequence(), sonGraphe().FrequenceWav);
  EXPECT_EQ(f->PlayBtn->text().toStdString(), "Stop");
  EXPECT_TRUE(f->TimerWav->isActive());
  // the line follows the position, half a tick ahead
  l.position = 0.5;
  QTest::qWait(120);
  int x, y;
  T().WindowRT(0.5 + 0.0275, 0, 1, x, y);
  EXPECT_NEAR(f->positionPB, x, 1);
  Image(f->PaintBoxTemps, "fourier-lecture");
  l.Termine();
  EXPECT_EQ(f->PlayBtn->text().toStdString(), "Jouer");
  EXPECT_FALSE(f->TimerWav->isActive());
  EXPECT_EQ(f->positionPB, -1);
  // again: the same sound, not written again
  f->PlayBtn->click();
  EXPECT_EQ(lecteurs.size(), 1u);
  EXPECT_EQ(l.ouvertures, 1);
  EXPECT_EQ(l.lectures, 2);
  // "Stop" stops it
  f->PlayBtn->click();
  EXPECT_FALSE(l.enCours);
  EXPECT_EQ(f->PlayBtn->text().toStdString(), "Jouer");
  // after a change the sound is written again, for a player of its own
  f->WMVexMaj(majValeur, 0);
  Peint();
  f->PlayBtn->click();
  EXPECT_EQ(lecteurs.size(), 2u);
  EXPECT_EQ(lecteurs[1]->lectures, 1);
  lecteurs[1]->Termine();
}

TEST_F(LectureFFT, SonCourtEtSortieAbsente) {
  DocumentDeuxSignaux();
  Ouvre();
  // 3000 rows at 8192 Hz: 0.37 s, played without the line
  ctx().page(1).debutFFT = 0;
  ctx().page(1).finFFT = 3000;
  f->PlayBtn->click();
  ASSERT_EQ(lecteurs.size(), 1u);
  EXPECT_TRUE(lecteurs[0]->enCours);
  EXPECT_FALSE(f->TimerWav->isActive());
  lecteurs[0]->Termine();
  // no audio output: said, and the button back to "Jouer"
  lecteurs[0]->sortie = false;
  dialogues.erreurs.clear();
  f->PlayBtn->click();
  ASSERT_EQ(dialogues.erreurs.size(), 1u);
  EXPECT_EQ(dialogues.erreurs[0], "Lecture impossible");
  EXPECT_EQ(f->PlayBtn->text().toStdString(), "Jouer");
  EXPECT_FALSE(f->LectureEnCours());
}

}  // namespace
