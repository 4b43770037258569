#pragma once
// The animation of the variables graph's first graph, on a panel at the right of the window: by time (a point
// runs along the curves of the current page, or a constant t typed per page runs from its first-page value to its
// last-page value and the page is recomputed at each step) or by parameter (a slider per experimental constant,
// the page recomputed and redrawn with its models, frames seen before taken back from a cache). Both modes share
// the playback buttons, the speed, one single-shot timer and one picture the frames are drawn into.
//
// Names used for the same routines elsewhere: MajBoutonAnimation = AutoriseAnimation; FermeAnimation =
// FinAnimation; PeintAnimationTemps = TraceAnimationTemps; PeintAnimationParam = TraceAnimationParam.
#include <QImage>
#include <QWidget>
#include <array>
#include <cstddef>
#include <functional>
#include <memory>

#include "section/SectionGrapheVar.h"
#include "graphvar/ui/animation/CacheAnimation.h"

class IMinuterie;
class QAction;
class QActionGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QSlider;
class QToolButton;
class Tpage;
class TgrapheVex;
class TFgrapheVariab;
struct TparamAnimation;

class TPanneauAnimation : public QWidget {
public:
  explicit TPanneauAnimation(TFgrapheVariab& fenetre);
  ~TPanneauAnimation() override;

  // The timer of the steps (a single-shot QTimer re-armed at each tick); tests give one they advance by hand.
  void SetMinuterie(std::unique_ptr<IMinuterie> m);
  IMinuterie& TimerAnim() { return *minuterie_; }
  // Delay of the next tick: 1000 ms when the panel opens, then (19 - speed) x 55 ms.
  int intervalle = 1000;

  bool EnCours() const;  // an animation is chosen (not "Pas d'animation")
  bool ModeTemps() const;
  bool ModeParam() const;

  // --- menu and tool button ---
  void AnimationNoneClick();
  void AnimationTempsClick();
  void AnimationParamClick();
  void AnimationMenuPopup();
  void AutoriseAnimation(bool permis);

  // --- playback ---
  void DebutBtnClick();
  void FinBtnClick();
  // The first (false) or last (true) frame, the timer stopped.
  void Extremite(bool fin);
  void AvanceBtnClick();
  void RetourBtnClick();
  void AvanceRapideBtnClick();
  void RetourRapideBtnClick();
  void StopBtnClick();
  void HelpAnimBtnClick();
  void TimerAnimTimer();
  // WM_VexAnimation: 0 forward, 1 backward; the timer on.
  void WMVexAnimation(int wParam);
  void AvanceAnimation();
  void RetourAnimation();
  // One step forward (sens 1) or back (-1), in either mode.
  void Pas(int sens);
  // "Tirage" during an animation: the frame computed again; false when no animation runs.
  bool RandomBtnAnimClick();
  void VideoTrackBarChange(int position);

  // --- time ---
  void InitAnimationTemps();
  void AffecteTempsAnimation();
  void TraceAnimationTemps();

  // --- graph 1 ---
  void InitGrapheAnimation();
  void CreeCourbesAnimation();
  void FinAnimation();
  void PanelCourbeResize();

  // --- parameters (AnimationParam.cpp) ---
  void InitAnimationParam();
  void CalculAnimationParam();
  void TraceAnimationParam();
  void AjouteBandeauAnimation();
  void GroupBoxAnimClick(int slot);
  void GroupBoxAnimDblClick(int slot);
  void OptionsAnimBtnClick();
  void AnimSliderChange(int slot);
  void TitreAnimCBClick();
  // The keys of a parameter animation (PgUp, PgDn, End, Home, arrows) move the current slider; true when used.
  bool ToucheAnimation(int touche, bool shift);

  // --- the window's hooks ---
  // The redraw of graph g during an animation: graph 1 prepared again after a change, the frame recomputed.
  void Redessine(int g);
  // The paint of graph n: during an animation graph 1 shows the last frame; true when it was painted here.
  bool Peint(int n, TgrapheVex& g);
  // The window's section: the animation blocks written, and read back (the animation restarted after the load).
  void EcritSection(sectiongv::TsectionGrapheVar& s) const;
  void LitSection(const sectiongv::TsectionGrapheVar& s);
  void ApresLecture();
  void Raz();

  // The dialog of the slots' settings; true on OK. By default "Réglage des paramètres d'animation" (TAnimParamDlg).
  std::function<bool(TparamAnimation* params, int n)> dialogueParam;
  // The page recomputation (tests count the calls).
  std::function<void(Tpage&)> recalcul;
  std::size_t budgetCache = BudgetCacheAnimation;
  TcacheAnimation Cache();

  // --- state (the design's names) ---
  bool Avance = true;
  bool ActiverTimerAnim = false;
  bool ClearGrapheAnim = true;
  bool ModifMonde = false;
  double tempsCourant = 0, debutTemps = 0, finTemps = 0, pasTemps = 0;
  int codeTemps = 0;
  int nbrePasAnim = 100;
  bool InitManuelleAfaire = false;
  int ParamAnimCourant = 0;
  // The picture the frames are drawn into, shown by graph 1's paint.
  QImage bitmapVex;
  // Frames drawn, frames taken from the cache.
  int frames = 0, framesCache = 0;

  // --- controls ---
  QMenu* AnimationMenu;
  QActionGroup* groupeAnimation;
  QAction *AnimationNone, *AnimationTemps, *AnimationParam;
  QToolButton *DebutBtn, *RetourRapideBtn, *RetourBtn, *StopBtn, *AvanceBtn, *AvanceRapideBtn, *FinBtn;
  QSlider* NbreTickBar;
  QCheckBox *BoucleCB, *TraceCB, *TitreAnimCB, *LignePointCB;
  QLabel* LabelTempsAnim;
  QToolButton *OptionsAnimBtn, *HelpAnimBtn;
  std::array<QGroupBox*, 13> groupBoxA{};
  std::array<QSlider*, 13> sliderA{};
  QSlider* VideoTrackBar;

protected:
  bool eventFilter(QObject* objet, QEvent* e) override;

private:
  TFgrapheVariab& f_;
  std::unique_ptr<IMinuterie> minuterie_;
  TgrapheVex& G1();
  // Panel shown, modelling panel locked; false when it already was.
  bool OuvrePanneau();
  // The X world of graph 1 scaled on the whole curves when it is undefined; the output is the paint box.
  void Echelle();
  // Draws graph 1 into the picture (cleared first when asked or without "Trace").
  void DessineBitmap();
  void MajCaptions(bool reel3);
  // The page whose last frame came from the cache (0: none), and its columns brought back in step.
  int pageDepuisCache_ = 0;
  void CompletePage();
  // Graph 1's curves built again after a change of its settings, values, models or page.
  void ReconstruitCourbes();
  void MajBoite(int slot);
  void AppliqueFrame(const TcourbeAnim& frame, Tpage& page);
  void RangeFrame(Tpage& page, const TcleAnimation& cle);
  TcleAnimation Positions() const;
  // The mode running: 0 none, 1 time, 2 parameter (the menu's check moves before its handler runs).
  int mode_ = 0;
  // The menu's check back on the mode running (a command refused).
  void RetablitMenu();
};
