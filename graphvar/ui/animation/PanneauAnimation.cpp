// The animation panel, its single-shot timer, the menu of the tool button "Animation", the preparation of graph 1
// and the animation by time.
#include "graphvar/ui/animation/PanneauAnimation.h"

#include <QAction>
#include <QApplication>
#include <QActionGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "base/Services.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "calc/Recalcul.h"
#include "draw/CanvasQt.h"
#include "model/ReglagesGraphe.h"
#include "platform/CouleursQt.h"
#include "platform/GripSplitter.h"
#include "graphvar/ui/animation/AnimParamDlg.h"
#include "graphvar/ui/fenetre/GrapheVariab.h"
#include "graphvar/ui/outils/Hints.h"
#include "graphvar/ui/animation/MessagesAnimation.h"
#include "ui/PaintBoxGraphe.h"

namespace {

// The button belongs to parent, so nothing here deletes it. The text goes through fromUtf8 because
// the captions hold arrows and other symbols outside ASCII.
QToolButton* Bouton(QWidget* parent, const char* nom, const char* texte, const char* hint) {
  auto* b = new QToolButton(parent);
  b->setObjectName(nom);
  b->setText(QString::fromUtf8(texte));
  b->setAutoRaise(true);
  Hint(b, hint);
  return b;
}

}  // namespace

// AnimBtn, PanelPrinc and the layouts of the window and of PanelPrinc must exist before this runs:
// they are used at once, and both layouts are cast to QBoxLayout without a check. The panel and
// the row slider are built hidden and stay so until an animation is chosen.
TPanneauAnimation::TPanneauAnimation(TFgrapheVariab& fenetre) : QWidget(&fenetre), f_(fenetre) {
  setObjectName("PanelAnimation");
  recalcul = [](Tpage& p) { RecalculP(p); };
  // "Réglage des paramètres d'animation", one instance kept by the window
  dialogueParam = [this](TparamAnimation* params, int n) {
    TAnimParamDlg& d = f_.AnimParamDlg();
    d.Charge(params, n);
    return d.exec() == QDialog::Accepted;
  };

  // the menu of the tool button
  AnimationMenu = new QMenu(f_.AnimBtn);
  AnimationMenu->setObjectName("AnimationMenu");
  groupeAnimation = new QActionGroup(this);
  AnimationNone = AnimationMenu->addAction(QString::fromUtf8(TxtAnimationNone), this, [this] { AnimationNoneClick(); });
  AnimationTemps =
      AnimationMenu->addAction(QString::fromUtf8(TxtAnimationTemps), this, [this] { AnimationTempsClick(); });
  AnimationParam =
      AnimationMenu->addAction(QString::fromUtf8(TxtAnimationParam), this, [this] { AnimationParamClick(); });
  for (QAction* a : {AnimationNone, AnimationTemps, AnimationParam}) {
    a->setCheckable(true);
    a->setActionGroup(groupeAnimation);
  }
  AnimationNone->setObjectName("AnimationNone");
  AnimationTemps->setObjectName("AnimationTemps");
  AnimationParam->setObjectName("AnimationParam");
  // setChecked does not emit triggered, so setting the check from code, here or in RetablitMenu,
  // moves the mark without running a handler.
  AnimationNone->setChecked(true);
  connect(AnimationMenu, &QMenu::aboutToShow, this, [this] { AnimationMenuPopup(); });
  f_.AnimBtn->setMenu(AnimationMenu);
  f_.AnimBtn->setPopupMode(QToolButton::InstantPopup);

  // the panel
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(4, 4, 4, 4);
  l->setSpacing(3);
  auto* boutons = new QHBoxLayout;
  boutons->setSpacing(0);
  DebutBtn = Bouton(this, "DebutBtn", "|◀", HintDebutBtn);
  RetourRapideBtn = Bouton(this, "RetourRapideBtn", "◀◀", HintRetourRapideBtn);
  RetourBtn = Bouton(this, "RetourBtn", "◀", HintRetourBtn);
  StopBtn = Bouton(this, "StopBtn", "■", HintStopBtn);
  AvanceBtn = Bouton(this, "AvanceBtn", "▶", HintAvanceBtn);
  AvanceRapideBtn = Bouton(this, "AvanceRapideBtn", "▶▶", HintAvanceRapideBtn);
  FinBtn = Bouton(this, "FinBtn", "▶|", HintFinBtn);
  for (QToolButton* b : {DebutBtn, RetourRapideBtn, RetourBtn, StopBtn, AvanceBtn, AvanceRapideBtn, FinBtn})
    boutons->addWidget(b);
  l->addLayout(boutons);
  connect(DebutBtn, &QToolButton::clicked, this, [this] { DebutBtnClick(); });
  connect(RetourRapideBtn, &QToolButton::clicked, this, [this] { RetourRapideBtnClick(); });
  connect(RetourBtn, &QToolButton::clicked, this, [this] { RetourBtnClick(); });
  connect(StopBtn, &QToolButton::clicked, this, [this] { StopBtnClick(); });
  connect(AvanceBtn, &QToolButton::clicked, this, [this] { AvanceBtnClick(); });
  connect(AvanceRapideBtn, &QToolButton::clicked, this, [this] { AvanceRapideBtnClick(); });
  connect(FinBtn, &QToolButton::clicked, this, [this] { FinBtnClick(); });

  NbreTickBar = new QSlider(Qt::Horizontal, this);
  NbreTickBar->setObjectName("NbreTickBar");
  NbreTickBar->setRange(1, 18);
  NbreTickBar->setValue(9);
  NbreTickBar->setTickPosition(QSlider::TicksBelow);
  NbreTickBar->setTickInterval(1);
  Hint(NbreTickBar, HintVitesse);
  l->addWidget(NbreTickBar);

  auto coche = [this, l](const char* nom, const char* texte) {
    auto* c = new QCheckBox(QString::fromUtf8(texte), this);
    c->setObjectName(nom);
    l->addWidget(c);
    return c;
  };
  BoucleCB = coche("BoucleCB", TxtBoucle);
  Hint(BoucleCB, HintBoucle);
  TraceCB = coche("TraceCB", TxtTraceAnim);
  TitreAnimCB = coche("TitreAnimCB", TxtTitreAnim);
  LignePointCB = coche("LignePointCB", TxtLignePoint);
  Hint(LignePointCB, HintLignePoint);
  // clicked fires only for the user, so the setChecked(false) in Raz does not call
  // TitreAnimCBClick. LignePointCB below uses toggled, which also reacts to a change made by code.
  connect(TitreAnimCB, &QCheckBox::clicked, this, [this] { TitreAnimCBClick(); });
  connect(LignePointCB, &QCheckBox::toggled, this, [this] {
    ClearGrapheAnim = true;
    if (ModeTemps()) AffecteTempsAnimation();
  });

  LabelTempsAnim = new QLabel(QString::fromUtf8(TxtTempsAnim), this);
  LabelTempsAnim->setObjectName("LabelTempsAnim");
  LabelTempsAnim->setWordWrap(true);
  l->addWidget(LabelTempsAnim);

  auto* ligne = new QHBoxLayout;
  OptionsAnimBtn = Bouton(this, "OptionsAnimBtn", TxtOptionsAnim, HintOptionsAnim);
  HelpAnimBtn = Bouton(this, "HelpAnimBtn", TxtAideAnim, TxtAideAnim);
  ligne->addWidget(OptionsAnimBtn);
  ligne->addStretch(1);
  ligne->addWidget(HelpAnimBtn);
  l->addLayout(ligne);
  connect(OptionsAnimBtn, &QToolButton::clicked, this, [this] { OptionsAnimBtnClick(); });
  connect(HelpAnimBtn, &QToolButton::clicked, this, [this] { HelpAnimBtnClick(); });

  // the 13 slots of the parameter mode: a box (double click for the settings) holding a slider
  for (int i = 0; i < 13; ++i) {
    auto* b = new QGroupBox(this);
    b->setObjectName(QString("GroupBoxAnim%1").arg(i + 1));
    // The slot is counted from 0 here and in the two arrays, while the object names count from 1:
    // slot 0 is GroupBoxAnim1. eventFilter reads this property to know which box was hit.
    b->setProperty("slot", i);
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoFillBackground(true);
    Hint(b, HintGroupBoxAnim);
    auto* lb = new QVBoxLayout(b);
    lb->setContentsMargins(4, 2, 4, 2);
    auto* s = new QSlider(Qt::Horizontal, b);
    s->setObjectName(QString("SliderAnim%1").arg(i + 1));
    s->setRange(0, 10);
    s->setProperty("slot", i);
    lb->addWidget(s);
    b->installEventFilter(this);
    connect(s, &QSlider::valueChanged, this, [this, i] { AnimSliderChange(i); });
    groupBoxA[i] = b;
    sliderA[i] = s;
    b->hide();
    l->addWidget(b);
  }
  l->addStretch(1);
  // The width is fixed once all the controls are in place, with the boxes hidden, so showing or
  // hiding boxes later does not move the graph beside the panel. It is at least 16 times the
  // font's pixel size.
  setFixedWidth(std::max(minimumSizeHint().width(), 16 * fontInfo().pixelSize()));
  hide();
  static_cast<QBoxLayout*>(f_.layout())->addWidget(this);

  // the direct choice of the row, under graph 1
  VideoTrackBar = new QSlider(Qt::Horizontal, f_.PanelPrinc);
  VideoTrackBar->setObjectName("VideoTrackBar");
  VideoTrackBar->setTickPosition(QSlider::TicksBelow);
  VideoTrackBar->hide();
  static_cast<QBoxLayout*>(f_.PanelPrinc->layout())->insertWidget(1, VideoTrackBar);
  connect(VideoTrackBar, &QSlider::valueChanged, this, [this](int p) { VideoTrackBarChange(p); });

  SetMinuterie(std::make_unique<TminuterieQt>(this, true));  // armed again by each tick
}

TPanneauAnimation::~TPanneauAnimation() = default;

// The previous timer is destroyed by the assignment, and the tick is then wired to the new one. m
// must not be null, since it is dereferenced straight away. A timer that was running is not
// restarted.
void TPanneauAnimation::SetMinuterie(std::unique_ptr<IMinuterie> m) {
  minuterie_ = std::move(m);
  minuterie_->tic = [this] { TimerAnimTimer(); };
}

TgrapheVex& TPanneauAnimation::G1() { return *f_.Graphes[1]; }
bool TPanneauAnimation::EnCours() const { return mode_ != 0; }
bool TPanneauAnimation::ModeTemps() const { return mode_ == 1; }
bool TPanneauAnimation::ModeParam() const { return mode_ == 2; }
TcacheAnimation TPanneauAnimation::Cache() { return TcacheAnimation(G1().courbesAnim); }

// ---------------------------------------------------------------------------------------------------------------
// menu and tool button

void TPanneauAnimation::AnimationMenuPopup() {
  auto& c = ctx();
  const bool un = f_.nbreGraphe == UnGr;
  AnimationParam->setVisible(c.ConstExp.Nbre >= 1 && un);
  AnimationTemps->setVisible(!G1().superposePage && un);
}

// Besides enabling the button, this closes a running animation when the conditions no longer hold,
// for instance when a second graph appears. isVisibleTo tests the panel's own state, so the answer
// holds even while the window itself is not on screen.
void TPanneauAnimation::AutoriseAnimation(bool permis) {
  const bool modele = f_.PanneauModeleOuvert();
  const bool active = permis && !modele && f_.nbreGraphe == UnGr;
  f_.AnimBtn->setEnabled(active);
  Hint(f_.AnimBtn, modele ? HintModelisationActive : active ? HintAnimation : HintPasAnimation);
  if (!active && isVisibleTo(&f_)) AnimationNoneClick();
}

bool TPanneauAnimation::OuvrePanneau() {
  if (isVisibleTo(&f_)) return false;
  show();
  f_.SplitterModele->setEnabled(false);
  f_.ModeleBtn->setEnabled(false);
  intervalle = 1000;
  return true;
}

void TPanneauAnimation::AnimationTempsClick() {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  if (!page) {
    RetablitMenu();
    return;
  }
  // The mode is set before the first frame is asked for: DebutBtnClick at the end goes through
  // Extremite, which does nothing but stop the timer and flag a clear while mode_ is 0.
  mode_ = 1;
  VideoTrackBar->show();
  if (OuvrePanneau()) {
    nbrePasAnim = page->nmes();
    const int n = std::max(page->nmes(), 1);
    // setRange may change the slider's value, and the signal would run VideoTrackBarChange before
    // InitAnimationTemps has set the time range. With 200 rows the slider goes from 0 to 199, by 3
    // for a single step (200 / 64) and by 12 for a page step (200 / 16).
    const QSignalBlocker bloque(VideoTrackBar);
    VideoTrackBar->setRange(0, n - 1);
    VideoTrackBar->setSingleStep(std::max(n / 64, 1));
    VideoTrackBar->setPageStep(std::max(n / 16, 1));
    VideoTrackBar->setTickInterval(std::max(n / 16, 1));
    InitAnimationTemps();
  }
  minuterie_->Arrete();
  LabelTempsAnim->show();
  LignePointCB->show();
  TitreAnimCB->hide();
  OptionsAnimBtn->hide();
  VisibleBarre(f_.RandomBtn, c.ContientAleatoire);
  AnimationTemps->setChecked(true);
  for (QGroupBox* b : groupBoxA) b->hide();
  ModifMonde = false;
  for (int i = 1; i <= 3; ++i) {
    TgrapheVex& g = *f_.Graphes[i];
    // Marking the scales as defined makes Echelle return early, so the current ones are kept until
    // InitGrapheAnimation clears monde[0].defini. World 0 is the X axis, which is why the curves'
    // own worlds are clamped to 1..10.
    g.monde[0].defini = true;
    g.superposePage = false;
    for (int k = 0; k < g.courbes.Count(); ++k) {
      g.courbes[k]->trace.ajoute(trPoint);
      g.monde[std::clamp<int>(g.courbes[k]->iMondeC, 1, 10)].defini = true;
    }
    g.modif = {gmXY};
  }
  // a page with a video shows it beside the graph once the video window exists
  DebutBtnClick();
}

void TPanneauAnimation::InitAnimationTemps() {
  auto& c = ctx();
  c.NbreParamAnim = std::min(c.ConstExp.Nbre, 13);
  Tpage* page = c.pageCouranteP();
  codeTemps = IndexNom("t");
  const Tgrandeur* t = codeTemps != grandeurInconnue && codeTemps >= 1 ? grandeur(codeTemps) : nullptr;
  // Two kinds of time. If t is an experimental constant, it runs between its values on the first
  // and last pages, and codeTemps keeps its index. Otherwise codeTemps is 0 and the animation
  // walks the rows of variable 0 on the current page. AffecteTempsAnimation chooses its branch on
  // codeTemps alone.
  if (t && t->genreG == Constante && t->fonct && t->fonct->genreC == g_experimentale && c.NbrePages >= 1) {
    debutTemps = c.page(1).ValeurConst[codeTemps];
    finTemps = c.page(c.NbrePages).ValeurConst[codeTemps];
  } else {
    codeTemps = 0;
    const int n = page ? page->nmes() : 0;
    const TVecteur* v = page && c.NbGrandeurs > 0 ? page->ValeurVar[0].get() : nullptr;
    if (v && n > 0 && static_cast<int>(v->size()) >= n) {
      debutTemps = (*v)[0];
      finTemps = (*v)[n - 1];
    } else {
      // Without usable rows the bounds are not numbers. The step then is not one either, and the
      // end tests in Pas take that as the end of the range, so playback stops unless looping is
      // on.
      debutTemps = finTemps = std::numeric_limits<double>::quiet_NaN();
    }
    // The number of steps is bounded whatever the number of rows: 1000 rows give 128 steps, so a
    // step skips about 8 rows, and 10 rows give 16 steps, so some steps land on the same row. The
    // constant case keeps the count set when the panel opened.
    nbrePasAnim = std::clamp(n, 16, 128);
  }
  pasTemps = (finTemps - debutTemps) / std::max(nbrePasAnim, 1);
  const Tgrandeur* g = c.NbGrandeurs > 0 ? grandeur(codeTemps) : nullptr;
  AnimationTemps->setText("f(" + QString::fromStdString(g ? g->nom : std::string()) + ")");
}

void TPanneauAnimation::AnimationNoneClick() {
  auto& c = ctx();
  if (!c.pageCouranteP() || !isVisibleTo(&f_)) {
    RetablitMenu();
    return;
  }
  // The animation is ended before the redraws: with mode_ back at 0, Redessine returns at once and
  // does not prepare an animation frame again.
  FinAnimation();
  for (int i = 1; i <= 3; ++i)
    if (f_.PaintBox[i]->isVisibleTo(&f_)) {
      f_.Graphes[i]->modif.ajoute(gmXY);
      f_.RedessineGraphe(i);
    }
  services().notifieur->VexMaj(majValeur, 0);
  AnimationNone->setChecked(true);
}

void TPanneauAnimation::RetablitMenu() {
  (mode_ == 1 ? AnimationTemps : mode_ == 2 ? AnimationParam : AnimationNone)->setChecked(true);
}

void TPanneauAnimation::FinAnimation() {
  // This comes first: when the last frame was taken from the cache, the page's columns are behind
  // what is shown and must be brought back in step before the mode and the stored frames are
  // dropped.
  if (pageDepuisCache_ != 0) CompletePage();
  mode_ = 0;
  hide();
  minuterie_->Arrete();
  AnimationNone->setChecked(true);
  f_.SplitterModele->setEnabled(true);
  f_.ModeleBtn->setEnabled(true);
  VideoTrackBar->hide();
  TgrapheVex& g = G1();
  g.avecAnimTemporelle = false;
  for (int k = 0; k < g.courbes.Count(); ++k) {
    TCourbe& k1 = *g.courbes[k];
    // TraceAnimationTemps may have narrowed the curves to a single row. They get their full range
    // back, otherwise the ordinary drawing would show only that part.
    k1.DebutC = 0;
    k1.finC = k1.DernierIndex();
  }
  g.courbesAnim.Clear();
  // A null picture has size 0 x 0, so the next animation finds a different size in DessineBitmap
  // and starts from a new, cleared picture.
  bitmapVex = QImage();
}

// ---------------------------------------------------------------------------------------------------------------
// playback

void TPanneauAnimation::DebutBtnClick() { Extremite(false); }
void TPanneauAnimation::FinBtnClick() { Extremite(true); }

void TPanneauAnimation::Extremite(bool fin) {
  minuterie_->Arrete();
  ClearGrapheAnim = true;
  if (ModeTemps()) {
    tempsCourant = fin ? finTemps : debutTemps;
    AffecteTempsAnimation();
  } else if (ModeParam()) {
    QSlider& s = *sliderA[std::clamp(ParamAnimCourant, 0, 12)];
    // Moving the slider emits valueChanged, which calls AnimSliderChange, so the frame follows
    // from there. If the slider is already at that end, no signal is sent and no frame is
    // computed.
    s.setValue(fin ? s.maximum() : 0);
  }
}

void TPanneauAnimation::AvanceBtnClick() {
  minuterie_->Arrete();
  AvanceAnimation();
}

void TPanneauAnimation::RetourBtnClick() {
  minuterie_->Arrete();
  RetourAnimation();
}

void TPanneauAnimation::AvanceRapideBtnClick() {
  // The order matters: DebutBtnClick stops the timer, so it has to come before WMVexAnimation,
  // which starts it. Fast play thus begins again from the first frame, not from the current one.
  DebutBtnClick();
  WMVexAnimation(0);
}

void TPanneauAnimation::RetourRapideBtnClick() {
  FinBtnClick();
  WMVexAnimation(1);
}

void TPanneauAnimation::StopBtnClick() { minuterie_->Arrete(); }

void TPanneauAnimation::HelpAnimBtnClick() { f_.Hote().Aide(AideAnimation); }

void TPanneauAnimation::WMVexAnimation(int wParam) {
  Avance = wParam == 0;
  minuterie_->Demarre(intervalle);
}

void TPanneauAnimation::TimerAnimTimer() {
  // never re-entered: the timer is off while a step runs
  minuterie_->Arrete();
  // Pas clears this flag when it meets the end of the range without looping; the timer is armed
  // again below only if the flag has survived the step.
  ActiverTimerAnim = true;
  // Read at each tick, so a new speed acts from the next delay. With the slider at 9 the delay is
  // (18 - 9 + 1) x 55 = 550 ms; it goes from 990 ms at position 1 to 55 ms at position 18.
  intervalle = (NbreTickBar->maximum() - NbreTickBar->value() + 1) * 55;
  if (Avance) AvanceAnimation();
  else RetourAnimation();
  if (ActiverTimerAnim) minuterie_->Demarre(intervalle);
}

namespace {
// The ends of the range, reached within a millionth of a step (the sum of the steps rounds); a missing value is the
// end.
bool FinAtteinte(double courant, double fin, double pas) { return !(courant < fin - 1e-6 * std::fabs(pas)); }
// The negated comparison is deliberate: any comparison with NaN is false, so its negation reports
// the end. With debut 0 and pas 0.1 the tolerance is 1e-7, so a time of 5e-8 counts as the start.
bool DebutAtteint(double courant, double debut, double pas) { return !(courant > debut + 1e-6 * std::fabs(pas)); }
// The next time on the grid of the steps from the start (sens 1 forward, -1 back): times reached by steps do not
// drift, and a time chosen between two steps goes on to the next one.
double PasSuivant(double courant, double debut, double pas, int sens) {
  // k is the position counted in steps. With debut 0 and pas 0.5, the time 1.2 gives k = 2.4:
  // forward goes to step 3, 1.5, and back to step 2, 1.0. The 1e-6 keeps a rounded 1.9999999999
  // from yielding step 2 again instead of 3.
  const double k = (courant - debut) / pas;
  // A zero or undefined step gives an infinite k or NaN, which has no place on the grid; the step
  // is then simply added.
  if (!std::isfinite(k)) return courant + sens * pas;
  const double i = sens > 0 ? std::floor(k + 1e-6) + 1 : std::ceil(k - 1e-6) - 1;
  return debut + i * pas;
}
}  // namespace

void TPanneauAnimation::AvanceAnimation() { Pas(1); }
void TPanneauAnimation::RetourAnimation() { Pas(-1); }

void TPanneauAnimation::Pas(int sens) {
  const bool boucle = BoucleCB->isChecked();
  if (ModeParam()) {
    // the current slider one position on; at its end, the other end with "Bouclage"
    QSlider& s = *sliderA[std::clamp(ParamAnimCourant, 0, 12)];
    if (s.value() != (sens > 0 ? s.maximum() : 0)) {
      // Only the slider moves here; its valueChanged signal leads to AnimSliderChange, so nothing
      // is recomputed directly.
      s.setValue(s.value() + sens);
    } else if (boucle) {
      ClearGrapheAnim = true;
      s.setValue(sens > 0 ? 0 : s.maximum());
    } else {
      ActiverTimerAnim = false;
    }
    return;
  }
  if (!ModeTemps()) return;
  // one step per tick; a time that is not a number ends the range
  if (sens > 0 ? FinAtteinte(tempsCourant, finTemps, pasTemps) : DebutAtteint(tempsCourant, debutTemps, pasTemps)) {
    if (!boucle) {
      ActiverTimerAnim = false;
      return;
    }
    // When looping, this step shows the opposite end itself rather than going past it, and the
    // picture is cleared so that the trace of the last run does not stay under the new one.
    tempsCourant = sens > 0 ? debutTemps : finTemps;
    ClearGrapheAnim = true;
  } else {
    tempsCourant = PasSuivant(tempsCourant, debutTemps, pasTemps, sens);
  }
  AffecteTempsAnimation();
}

// In time mode the page is recomputed only when a constant t is animated (codeTemps above 0);
// otherwise the current row is just drawn again.
bool TPanneauAnimation::RandomBtnAnimClick() {
  if (ModeTemps()) AffecteTempsAnimation();
  else if (ModeParam()) CalculAnimationParam();
  else return false;
  return true;
}

void TPanneauAnimation::VideoTrackBarChange(int position) {
  Tpage* page = ctx().pageCouranteP();
  if (!page || ctx().NbGrandeurs == 0 || !page->ValeurVar[0]) return;
  const TVecteur& v = *page->ValeurVar[0];
  // The slider's range was set when the panel opened, and the current page may since have fewer
  // rows, so the position is checked again before it is used as an index.
  if (position < 0 || position >= page->nmes() || position >= static_cast<int>(v.size())) return;
  tempsCourant = v[position];
  if (Tgrandeur* g = grandeur(0)) Hint(VideoTrackBar, g->formatNomEtUnite(tempsCourant).c_str());
  AffecteTempsAnimation();
}

// ---------------------------------------------------------------------------------------------------------------
// time

void TPanneauAnimation::AffecteTempsAnimation() {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  if (!page) return;
  TgrapheVex& g = G1();
  if (!g.grapheOK) InitGrapheAnimation();
  if (!(tempsCourant <= finTemps)) tempsCourant = finTemps;  // above the end, or not a number
  if (tempsCourant < debutTemps) tempsCourant = debutTemps;
  if (codeTemps <= 0) {
    const int n = page->nmes();
    const TVecteur* v = c.NbGrandeurs > 0 ? page->ValeurVar[0].get() : nullptr;
    // The scan takes the first row at or after the time, then compares it with its neighbour. With
    // rows at 0, 1, 2, 3 and a time of 1.4 it stops at row 2, then goes back to row 1 (0.4 against
    // 0.6); 1.5 keeps row 2. A time that is not a number ends on the last row.
    int r = 0;
    if (v && n > 0) {
      const int dernier = std::min(n, static_cast<int>(v->size())) - 1;
      while (r < dernier && !((*v)[r] >= tempsCourant)) ++r;
      // the row before when strictly nearer; a tie keeps the later row
      if (r > 0 && std::fabs((*v)[r - 1] - tempsCourant) < std::fabs((*v)[r] - tempsCourant)) --r;
    }
    page->NumeroAnim = r;
  } else {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    page->ValeurConst[codeTemps] = tempsCourant;
    if (Tgrandeur* t = grandeur(codeTemps)) t->valeurCourante = tempsCourant;
    // Cleared before the recomputation so that afterwards it speaks of this one only. If it is
    // set, the curves still point at the old columns and must be rebuilt before Echelle and the
    // drawing read them.
    page->changeAdresse = false;
    recalcul(*page);
    // the columns moved: the curves point at them again
    if (page->changeAdresse) CreeCourbesAnimation();
    Echelle();
    // If the scales are adjusted, stored frames no longer match them and are dropped. ModifMonde
    // also makes DessineBitmap erase the picture, since a trace drawn at the old scale would be
    // out of place.
    ModifMonde = g.useDefault ? false : g.AjusteMonde();
    if (ModifMonde) g.courbesAnim.Clear();
    QApplication::restoreOverrideCursor();
  }
  TraceAnimationTemps();
}

void TPanneauAnimation::TraceAnimationTemps() {
  auto& c = ctx();
  TgrapheVex& g = G1();
  Tpage* page = c.pageCouranteP();
  if (!g.grapheOK || !page) return;
  g.avecAnimTemporelle = true;
  if (const Tgrandeur* t = c.NbGrandeurs > 0 ? grandeur(codeTemps) : nullptr)
    LabelTempsAnim->setText(QString::fromStdString(const_cast<Tgrandeur*>(t)->formatNomEtUnite(tempsCourant)));
  const int n = page->nmes();
  const int num = std::clamp(page->NumeroAnim, 0, std::max(n - 1, 0));
  const bool trace = TraceCB->isChecked(), lignes = LignePointCB->isChecked();
  for (int k = 0; k < g.courbes.Count(); ++k) {
    TCourbe& courbe = *g.courbes[k];
    if (courbe.Pag != c.pageCourante) continue;
    // DebutC and finC bound the part drawn. With 100 rows and num 40, the curve shows row 40
    // alone; with the trace, rows 0 to 40 going forward or 40 to 99 going back; with lines, all of
    // 0 to 99. NumAnim stays at 40 in each case.
    courbe.DebutC = courbe.finC = courbe.NumAnim = num;
    if (trace) {
      if (Avance) courbe.DebutC = 0;
      else courbe.finC = n - 1;
    }
    if (lignes) {
      courbe.trace.ajoute(trLigne);
      courbe.DebutC = 0;
      courbe.finC = n - 1;
    }
  }
  // The frame is drawn off screen first; the repaint requested next only has to copy it, through
  // Peint.
  DessineBitmap();
  f_.PaintBox[1]->Invalide();
}

// ---------------------------------------------------------------------------------------------------------------
// graph 1

void TPanneauAnimation::InitGrapheAnimation() {
  auto& c = ctx();
  TgrapheVex& g = G1();
  g.raz();
  g.ResetEquivalence();
  f_.VerifCoordonnee(1);
  g.grapheOK = true;
  const auto& r = reglagesGraphe();
  for (int i = 1; i <= g.NbreOrdonnee; ++i) {
    TCoordonnee& co = g.coordonnee[i];
    // A trace already chosen is kept; only an empty one gets a default. Points alone are given in
    // time mode only: with tracePointDefaut at 1 in parameter mode, the later branches decide
    // between lines and lines with points.
    if (co.Trace.vide()) {
      if (r.tracePointDefaut == 1 && ModeTemps()) {
        co.Trace = {trPoint};
      } else if (c.genreAcquisition == 5 || r.tracePointDefaut == 0) {
        co.Trace = {trLigne};
      } else {
        co.Trace = {trLigne, trPoint};
        co.Ligne = LiSpline;
      }
    }
    co.codeX = IndexNom(co.nomX);
    co.codeY = IndexNom(co.nomY);
  }
  CreeCourbesAnimation();
  for (int i = 1; i <= g.NbreOrdonnee; ++i) {
    const TCoordonnee& co = g.coordonnee[i];
    Tmonde& w = g.monde[std::clamp<int>(co.iMondeC, 1, 10)];
    // Only a missing axis is filled, so when several ordinates share a world the first one with a
    // valid index names it. The range test leaves out names that IndexNom did not resolve to a
    // slot.
    if (!w.Axe && co.codeY >= 0 && co.codeY < NbreSlots) w.Axe = grandeur(co.codeY);
    if (!g.monde[0].Axe && co.codeX >= 0 && co.codeX < NbreSlots) g.monde[0].Axe = grandeur(co.codeX);
  }
  ClearGrapheAnim = true;
  // The X world is declared undefined after the curves are built, so that the next call of Echelle
  // works out the scales afresh from them.
  g.monde[0].defini = false;
}

void TPanneauAnimation::CreeCourbesAnimation() {
  // the window's own curves of graph 1, on the current page (an animation never superposes pages)
  TgrapheVex& g = G1();
  g.courbes.Clear();
  g.courbesAnim.Clear();
  g.superposePage = false;
  f_.SetCoordonnee(1);
  g.grapheOK = true;
  // the moving point of a time animation shows on every curve
  for (int k = 0; k < g.courbes.Count(); ++k) {
    g.courbes[k]->trace.retire(trTexte);
    if (ModeTemps()) g.courbes[k]->trace.ajoute(trPoint);
  }
  // With no curve there is nothing to scale on, so the X world goes back to undefined and Echelle
  // tries again at the next frame.
  g.monde[0].defini = g.monde[0].defini && g.courbes.Count() > 0;
}

void TPanneauAnimation::PanelCourbeResize() {
  ClearGrapheAnim = true;
  // Only the drawing is done again; the time and the page's values are left as they are.
  if (ModeTemps()) TraceAnimationTemps();
  else if (ModeParam()) TraceAnimationParam();
}

void TPanneauAnimation::Echelle() {
  TgrapheVex& g = G1();
  const QSize taille = f_.PaintBox[1]->size();
  // Set before the early return because the paint box can change size while the scales stay
  // defined.
  g.LimiteFenetre = {0, 0, taille.width(), taille.height()};
  if (g.monde[0].defini) return;
  // the scales over the whole curves, whatever part of them the frame shows
  std::vector<std::array<int, 2>> bornes;
  for (int k = 0; k < g.courbes.Count(); ++k) {
    TCourbe& c = *g.courbes[k];
    // The bounds are saved, widened for the search and put back after it. At row 40 without a
    // trace they are 40 and 40, and a scale found on that single point would change from frame to
    // frame.
    bornes.push_back({c.DebutC, c.finC});
    c.DebutC = 0;
    c.finC = c.DernierIndex();
  }
  const bool anim = g.avecAnimTemporelle;
  g.avecAnimTemporelle = false;
  g.ChercheMonde();
  g.avecAnimTemporelle = anim;
  for (int k = 0; k < g.courbes.Count(); ++k) {
    g.courbes[k]->DebutC = bornes[k][0];
    g.courbes[k]->finC = bornes[k][1];
  }
}

void TPanneauAnimation::DessineBitmap() {
  TgrapheVex& g = G1();
  const QSize taille = f_.PaintBox[1]->size();
  // Nothing is drawn into an empty area, and the flags asking for a clear stay set for the next
  // frame.
  if (taille.isEmpty()) return;
  if (bitmapVex.size() != taille) {
    bitmapVex = QImage(taille, QImage::Format_RGB32);
    // A new QImage has undefined contents, so it must be filled before anything is drawn on it,
    // even when the trace is on.
    ClearGrapheAnim = true;
  }
  Echelle();
  QPainter p(&bitmapVex);
  TcanvasQt canvas(p);
  TpeintureGraphe peinture(g);
  g.canvas = &canvas;
  // With the trace on and no clear asked for, the earlier frames stay in the picture and the new
  // one is drawn over them.
  if (ModifMonde || ClearGrapheAnim || !TraceCB->isChecked())
    p.fillRect(bitmapVex.rect(), VersQColor(g.hote().CouleurFenetre()));
  g.ChercheMonde();
  g.avecBorne = false;  // the modelling panel, and its fit bounds, are closed meanwhile
  g.setEchelle(canvas);
  g.resetEchelle();
  g.Draw();
  // The canvas is a local object, so the graph must not keep its address once this method returns.
  g.canvas = nullptr;
  g.modif = {};
  ClearGrapheAnim = false;
  ModifMonde = false;
  ++frames;
  g.ApresDessin();
}

// ---------------------------------------------------------------------------------------------------------------
// the window's hooks

void TPanneauAnimation::Redessine(int ig) {
  if (!EnCours() || !isVisibleTo(&f_)) return;
  const TsetModifGraphe& m = f_.Graphes[ig]->modif;
  // A change on another graph recomputes the frame too, but only graph 1 is prepared again. Other
  // kinds of change only ask for a cleared picture at the next frame.
  if (m.contient(gmOptions) || m.contient(gmXY) || m.contient(gmValeurs) || m.contient(gmPage)) {
    if (ig == 1) InitGrapheAnimation();
    if (ModeTemps()) AffecteTempsAnimation();
    else if (ModeParam()) CalculAnimationParam();
  }
  ClearGrapheAnim = true;
}

// An ordinary repaint reuses bitmapVex and does not recompute the page. Graphs other than the
// first are left to the caller.
bool TPanneauAnimation::Peint(int n, TgrapheVex& g) {
  if (n != 1) return false;
  if (!EnCours() || !isVisibleTo(&f_)) {
    // the tool button follows the graph drawn (outside the paint: it may close the panel)
    QTimer::singleShot(0, this, [this] { AutoriseAnimation(true); });
    return false;
  }
  if (bitmapVex.size() != f_.PaintBox[1]->size() && G1().grapheOK) {
    // the curve area was resized: the frame again, at the new size
    ClearGrapheAnim = true;
    DessineBitmap();
  }
  if (auto* c = dynamic_cast<TcanvasQt*>(g.canvas); c && !bitmapVex.isNull()) c->painter().drawImage(0, 0, bitmapVex);
  return true;
}

void TPanneauAnimation::Raz() {
  if (isVisibleTo(&f_)) FinAnimation();
  // Set again here because FinAnimation, which also resets the mode, runs only when the panel is
  // shown.
  mode_ = 0;
  AnimationNone->setChecked(true);
  TitreAnimCB->setChecked(false);
  InitManuelleAfaire = false;
}

bool TPanneauAnimation::eventFilter(QObject* objet, QEvent* e) {
  if (auto* b = qobject_cast<QGroupBox*>(objet); b && b->property("slot").isValid()) {
    const int slot = b->property("slot").toInt();
    if (e->type() == QEvent::MouseButtonDblClick) {
      GroupBoxAnimDblClick(slot);
      return true;
    }
    if (e->type() == QEvent::MouseButtonPress) {
      GroupBoxAnimClick(slot);
      // The press is passed on, while the double click above is consumed. Qt sends a press before
      // a double click, so GroupBoxAnimClick has already run for the slot when
      // GroupBoxAnimDblClick is called.
      return false;
    }
  }
  return QWidget::eventFilter(objet, e);
}
