// The analysed signal played through the sound output, with a red line that follows it on the time graph (and on
// the sonagram). The sound file is the one the graph engine writes for the time graph's first curve; it is written
// again only after a change (RazSon). The line is overlay state: each tick repaints the overlays, never the graphs.
#include <QPainter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "base/Services.h"
#include "data/Contexte.h"
#include "data/Page.h"
#include "export/Exports.h"
#include "fourier/GrapheFFT.h"
#include "fourier/MessagesFourier.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "platform/TexteQt.h"
#include "platform/audio/Son.h"
#include "ui/PaintBoxGraphe.h"

namespace {
constexpr int PeriodeTimerWav = 55;  // ms
}

void TFGrapheFFT::AjouteLecture() {
  auto* barre = findChild<QToolBar*>("ToolBarFFT");
  PlayBtn = new QToolButton(barre);
  PlayBtn->setObjectName("PlayBtn");
  PlayBtn->setText(qs(TxtJouer));
  actionJouer_ = barre->addWidget(PlayBtn);
  TimerWav = new QTimer(this);
  TimerWav->setInterval(PeriodeTimerWav);
  connect(TimerWav, &QTimer::timeout, this, [this] { TickWav(); });
  connect(PlayBtn, &QToolButton::clicked, this, [this] { JouerClick(); });
  connect(TempsBtn, &QToolButton::clicked, this, [this] { MajBoutonJouer(); });
  PaintBoxFrequence->surcouche = [this](QPainter& p) {
    if (SonagrammeBtn->isChecked()) TracePositionSon(p, *GrapheFrequence, PaintBoxFrequence->height());
  };
}

void TFGrapheFFT::MajBoutonJouer() {
  const Tpage* p = ctx().pageCouranteP();
  const TcodeGrandeur tri = ctx().indexTri;
  double frequence = 0;
  if (p && tri >= 0 && tri < NbreSlots && p->ValeurVar[tri]) {
    const TVecteur& t = *p->ValeurVar[tri];
    const int n = std::min(p->nmes(), static_cast<int>(t.size()));
    const int debut = std::clamp(p->debutFFT, 0, std::max(n - 1, 0));
    const int fin = p->finFFT < 0 ? n - 1 : std::clamp(p->finFFT, debut, std::max(n - 1, 0));
    if (fin - debut > 2048) frequence = (fin - debut) / (t[fin] - t[debut]);
  }
  actionJouer_->setVisible(TempsBtn->isChecked());
  PlayBtn->setEnabled(frequence > 2000 && frequence < 100000);
  if (frequence < 2000) PlayBtn->setToolTip(qs(HintJouerBasse));
  if (frequence > 100000) PlayBtn->setToolTip(qs(HintJouerHaute));
  if (frequence == 0) PlayBtn->setToolTip(qs(HintJouerPeuDePoints));
}

void TFGrapheFFT::JouerClick() {
  if (lectureEnCours_) {
    TimerWav->stop();
    lecteur_->fin = nullptr;
    lecteur_->Arrete();
    FinLecture();
    return;
  }
  RecalculIntervalle();
  // the time graph's curves made for the interval now, before its sound is written
  Reconstruit();
  if (RazSon) {
    if (MediaPlayerOpen) {
      lecteur_.reset();
      MediaPlayerOpen = false;
    }
    if (!GenereSon(*GrapheTemps)) return;
    RazSon = false;
  }
  if (!lecteur_) lecteur_ = NouveauLecteurSon();
  if (!MediaPlayerOpen) {
    std::string erreur;
    if (!lecteur_->Ouvre(sonGraphe().NomFichierSon, &erreur)) {
      AfficheErreur(std::string(TxtLectureImpossible) + " : " + erreur);
      return;
    }
    MediaPlayerOpen = true;
  }
  lecteur_->fin = [this] { FinLecture(); };
  if (!lecteur_->Joue()) {
    AfficheErreur(TxtLectureImpossible);
    FinLecture();
    return;
  }
  const Tpage& p = *ctx().pageCouranteP();
  const TVecteur& t = *p.ValeurVar[ctx().indexTri];
  const int n = std::min(p.nmes(), static_cast<int>(t.size()));
  const int debut = std::clamp(p.debutFFT, 0, n - 1), fin = p.finFFT < 0 ? n - 1 : std::clamp(p.finFFT, debut, n - 1);
  // the line moves only when the sound lasts long enough to see it
  if (t[fin] - t[debut] > 0.5) TimerWav->start();
  TempsZeroWav = PeriodeTimerWav / 2000.0 + t[debut];
  tempsSon_ = t[debut];
  GrapheTemps->monde[0].PixelLibre(tempsSon_, positionPB);
  lectureEnCours_ = true;
  PlayBtn->setText(qs(TxtStop));
  PaintBoxTemps->update();
  if (SonagrammeBtn->isChecked()) PaintBoxFrequence->update();
}

void TFGrapheFFT::TickWav() {
  if (!lecteur_ || !MediaPlayerOpen) return;
  tempsSon_ = lecteur_->Position() + TempsZeroWav;
  GrapheTemps->monde[0].PixelLibre(tempsSon_, positionPB);
  PaintBoxTemps->update();
  if (SonagrammeBtn->isChecked()) PaintBoxFrequence->update();
}

void TFGrapheFFT::FinLecture() {
  TimerWav->stop();
  lectureEnCours_ = false;
  positionPB = -1;
  PlayBtn->setText(qs(TxtJouer));
  PaintBoxTemps->update();
  PaintBoxFrequence->update();
}

void TFGrapheFFT::TracePositionSon(QPainter& p, const TgrapheVex& g, int hauteur) {
  if (!lectureEnCours_) return;
  int x;
  if (!g.monde[0].PixelLibre(tempsSon_, x)) return;
  p.save();
  p.setPen(QPen(Qt::red, 1));
  p.drawLine(x, 0, x, hauteur - 1);
  p.restore();
}
