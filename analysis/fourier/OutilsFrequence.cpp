// The spectrum's mouse and keyboard tools besides the reticle: annotations moved, edited and removed, texts and
// lines added, the zoom rectangle ("Loupe"), the pan of the frequency axis and the drag of its scale; Escape and the
// keys that move the pointer. What follows the mouse is overlay state of the graph (its rubber rectangle and line),
// drawn over the kept picture; the spectrum is drawn again only when the worlds or the annotations change.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/TableGrandeurs.h"
#include "fourier/GrapheFFT.h"
#include "fourier/MessagesOutilsFourier.h"
#include "graphvar/ui/outils/MessagesOutils.h"
#include "model/Dessin.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "platform/CouleursQt.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"
#include "ui/PaintBoxGraphe.h"

namespace {
// A drag up or to the left leaves the corners reversed; this sorts them, {50, 80, 20, 10} becoming
// {20, 10, 50, 80}. rectDeplace itself stays unsorted so that its first corner remains the press
// point.
Trect Ordonne(const Trect& r) {
  return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right), std::max(r.Top, r.Bottom)};
}
}  // namespace

// Adds the tools to controls that must already exist: the menu of CurseurBtn, ReticuleItem and the
// bar named ToolBarFFT. Meant to run once per window, because a second call would add the entries
// again.
void TFGrapheFFT::AjouteOutilsFrequence() {
  QMenu* menu = CurseurBtn->menu();
  TexteItem = new QAction(qs(TxtTexteF), menu);
  LigneItem = new QAction(qs(TxtLigneF), menu);
  for (QAction* a : {TexteItem, LigneItem}) {
    a->setCheckable(true);
    menu->insertAction(ReticuleItem, a);
  }
  connect(TexteItem, &QAction::triggered, this, [this] { OutilDessinClick(curTexteF); });
  connect(LigneItem, &QAction::triggered, this, [this] { OutilDessinClick(curLigneF); });

  auto* barre = findChild<QToolBar*>("ToolBarFFT");
  LoupeBtn = new QToolButton(barre);
  LoupeBtn->setObjectName("LoupeBtn");
  LoupeBtn->setText(qs(TxtLoupeF));
  // insertWidget places the button before a given action, so the search looks for the action that
  // follows CurseurBtn. If CurseurBtn is last, the loop finds nothing, apres stays null and the
  // button goes to the end of the bar.
  QAction* apres = nullptr;
  const QList<QAction*> actions = barre->actions();
  for (int k = 0; k + 1 < actions.size(); ++k)
    if (barre->widgetForAction(actions[k]) == CurseurBtn) apres = actions[k + 1];
  barre->insertWidget(apres, LoupeBtn);
  connect(LoupeBtn, &QToolButton::clicked, this, [this] { LoupeClick(); });

  MenuDessin = new QMenu(this);
  MenuDessin->setObjectName("MenuDessin");
  SupprimerDessinItem = MenuDessin->addAction(qs(TxtSupprimer));
  ProprietesDessinItem = MenuDessin->addAction(qs(TxtProprietes));
  connect(SupprimerDessinItem, &QAction::triggered, this, [this] { SupprimerDessinClick(); });
  connect(ProprietesDessinItem, &QAction::triggered, this, [this] { ProprietesDessinClick(); });
  // the annotation under the mouse chooses the pop-up
  disconnect(PaintBoxFrequence, &QWidget::customContextMenuRequested, this, nullptr);
  connect(PaintBoxFrequence, &QWidget::customContextMenuRequested, this, [this](QPoint p) {
    TgrapheVex& F = *GrapheFrequence;
    xAppui_ = p.x();
    yAppui_ = p.y();
    // A right press has normally set DessinCourant already, in AppuiFrequence. The hit test here
    // covers a request that arrives without one, and the stored point lets DessinMenu repeat it
    // later.
    if (CurseurF == curSelectF && F.grapheOK && !F.DessinCourant) F.SetDessinCourant(p.x(), p.y());
    (CurseurF == curSelectF && F.DessinCourant ? MenuDessin : PopupMenuFFT)->popup(PaintBoxFrequence->mapToGlobal(p));
  });

  // Goes through the addresses of the members so that the loop can assign them. The labels are
  // children of the paint box and float above the picture; the filled background keeps their text
  // readable over the curves.
  for (QLabel** l : {&LabelX, &LabelY}) {
    *l = new QLabel(PaintBoxFrequence);
    (*l)->setAutoFillBackground(true);
    QPalette pal = (*l)->palette();
    pal.setColor(QPalette::Window, VersQColor(reglagesGraphe().couleurFondReticule));
    (*l)->setPalette(pal);
    (*l)->hide();
  }
  LabelX->setObjectName("LabelX");
  LabelY->setObjectName("LabelY");
}

// Prepares an annotation before the first click. dessinPrepare_ owns it and DessinCourant merely
// points to it, until FinDessin adds it to the graph or Escape destroys it. isTexte later decides
// whether FinDessin opens the options or checks the length of the line.
void TFGrapheFFT::OutilDessinClick(TcurseurFrequence outil) {
  AffecteCurseur(outil);
  QApplication::processEvents();
  TgrapheVex& F = *GrapheFrequence;
  dessinPrepare_ = std::make_unique<Tdessin>(&F);
  dessinPrepare_->isTexte = outil == curTexteF;
  dessinPrepare_->pen.couleur = outil == curTexteF ? couleurs::bleu : reglagesGraphe().couleurLigne;
  F.DessinCourant = dessinPrepare_.get();
}

void TFGrapheFFT::LoupeClick() {
  // A press with this tool is ignored while ZoomEnCours is true, so clearing it lets the next
  // press start a new rectangle.
  ZoomEnCours = false;
  AffecteCurseur(curZoomF);
}

// The annotation current, else the one under the pop-up's point.
static Tdessin* DessinMenu(TgrapheVex& F, int x, int y) {
  if (!F.DessinCourant) F.SetDessinCourant(x, y);
  return F.DessinCourant;
}

// The file is marked as modified when an annotation was really found. DessinCourant is cleared
// afterwards so that it does not keep pointing to the removed one.
void TFGrapheFFT::SupprimerDessinClick() {
  TgrapheVex& F = *GrapheFrequence;
  if (Tdessin* d = DessinMenu(F, xAppui_, yAppui_)) {
    F.SupprimeDessin(d);
    ctx().ModifFichier = true;
  }
  F.DessinCourant = nullptr;
  PaintBoxFrequence->Invalide();
}

void TFGrapheFFT::ProprietesDessinClick() {
  TgrapheVex& F = *GrapheFrequence;
  if (Tdessin* d = DessinMenu(F, xAppui_, yAppui_))
    if (d->LitOption(F)) ctx().ModifFichier = true;
  F.DessinCourant = nullptr;
  PaintBoxFrequence->Invalide();
}

// Single entry for mouse events, also used by DeplacePointeur for moves made with the keys. The
// position is recorded even without a valid graph, because the keyboard tools start from it. A
// double click just raises reelClick; the release that follows it opens the annotation's options.
void TFGrapheFFT::SourisFrequence(const TsourisGraphe& s) {
  if (s.genre == TsourisGraphe::deplacement) {
    xSouris_ = s.x;
    ySouris_ = s.y;
  }
  if (!GrapheFrequence->grapheOK) return;
  switch (s.genre) {
    case TsourisGraphe::appui: AppuiFrequence(s); break;
    case TsourisGraphe::deplacement: DeplacementFrequence(s); break;
    case TsourisGraphe::relache: RelacheFrequence(s); break;
    case TsourisGraphe::doubleClic: reelClick = true; break;
  }
}

// Starts whatever the current tool does on a press. In selection mode an annotation under the
// mouse comes first, then a scale drag on the axis, then the pan; the tool chosen here is
// temporary, and RelacheFrequence returns to selection.
void TFGrapheFFT::AppuiFrequence(const TsourisGraphe& s) {
  TgrapheVex& F = *GrapheFrequence;
  const int x = s.x, y = s.y;
  xAppui_ = x;
  yAppui_ = y;
  switch (CurseurF) {
    case curSelectF: {
      F.SetDessinCourant(x, y);
      // Leaves now with DessinCourant still set, so that the context menu acts on the annotation
      // just hit.
      if (s.bouton == Qt::RightButton) return;
      dessinGlisse_ = false;
      if (Tdessin* d = F.DessinCourant) {
        dessinGlisse_ = true;
        // Dragging by the frame moves a rubber rectangle; otherwise the drag shows a rubber line
        // between the annotation's two points.
        if (F.posDessinCourant == sdCadre) {
          F.superposition.elastique = true;
          F.superposition.rectElastique = d->cadre;
        } else {
          F.superposition.ligneElastique = true;
          F.superposition.rectLigne = {d->x1i, d->y1i, d->x2i, d->y2i};
        }
        PaintBoxFrequence->update();
        return;
      }
      // The pan is chosen first and the axis tests below may replace it, so a press on a scale
      // changes the scale even when panning is allowed.
      if (CurMovePermis) {
        AffecteCurseur(curMoveF);
        rectDeplace = {x, y, x, y};
      }
      bool adroite = true;
      if (!SonagrammeBtn->isChecked() && F.isAxeX(x, y, adroite)) {
        xCurseurEchelleFreq = x;
        echelleADroite_ = adroite;
        AffecteCurseur(curFmaxi);
      }
      if (SonagrammeBtn->isChecked() && x < F.LimiteCourbe.Left) {
        // In the sonagram the frequency axis is vertical, so this member holds a y position
        // despite its name. The curFmaxiSon cases read it the same way.
        xCurseurEchelleFreq = y;
        AffecteCurseur(curFmaxiSon);
      }
      break;
    }
    case curTexteF:
    case curLigneF:
      if (Tdessin* d = dessinPrepare_.get()) {
        // Both ends start at the press point, so a click without a drag has zero length when
        // FinDessin measures it.
        d->AffectePosition(x, y, false, sdPoint1);
        d->AffectePosition(x, y, false, sdPoint2);
        F.superposition.ligneElastique = true;
        F.superposition.rectLigne = {x, y, x, y};
        PaintBoxFrequence->update();
      }
      break;
    case curZoomF:
      if (ZoomEnCours) break;
      // On a spectrum the zoom selects frequencies alone, so the rectangle spans the height less
      // 10 pixels at each end: 10 to 390 in a box 400 high. On a sonagram both directions follow
      // the mouse.
      rectDeplace = SonagrammeBtn->isChecked() ? Trect{x, y, x, y} : Trect{x, 10, x, PaintBoxFrequence->height() - 10};
      ZoomEnCours = true;
      F.superposition.elastique = true;
      F.superposition.rectElastique = rectDeplace;
      PaintBoxFrequence->update();
      break;
    default: break;
  }
}

void TFGrapheFFT::DeplacementFrequence(const TsourisGraphe& s) {
  TgrapheVex& F = *GrapheFrequence;
  const int x = s.x, y = s.y;
  const bool gauche = s.boutons & Qt::LeftButton;
  QString hint = qs(HintMenuLocal);
  switch (CurseurF) {
    case curSelectF:
      if (gauche && dessinGlisse_ && F.DessinCourant) {
        Tdessin* d = F.DessinCourant;
        if (F.posDessinCourant == sdCadre) {
          // Only the rubber rectangle moves here; the annotation gets its new place on release. In
          // the other branch the dragged point is updated in the annotation at each move.
          F.AffecteCentreRect(x, y, F.superposition.rectElastique);
        } else {
          d->AffectePosition(x, y, s.shift, F.posDessinCourant);
          F.superposition.rectLigne = {d->x1i, d->y1i, d->x2i, d->y2i};
        }
        PaintBoxFrequence->update();
      } else if (!gauche) {
        // Passes copies, so the hit tests below work on the true mouse position whatever the call
        // does to its arguments.
        int xi = x, yi = y;
        AfficheValeurCurseur(xi, yi);
        F.SetDessinCourant(x, y);
        bool adroite;
        if (F.DessinCourant) {
          PaintBoxFrequence->setCursor(Qt::SizeAllCursor);
          hint = qs(HintGlisser);
          if (F.posDessinCourant == sdCadre) hint += "\n" + qs(HintClicDroitTexte);
          // The hit test served to choose the cursor and the hint. Left set, the pointer would
          // look like an annotation chosen for a drag or a menu.
          F.DessinCourant = nullptr;
        } else if (!SonagrammeBtn->isChecked() && F.isAxeX(x, y, adroite)) {
          hint = qs(HintEchelleFreq);
          PaintBoxFrequence->setCursor(Qt::SplitHCursor);
        } else if (SonagrammeBtn->isChecked() && x < F.LimiteCourbe.Left) {
          hint = qs(HintEchelleFreq);
          PaintBoxFrequence->setCursor(Qt::SplitVCursor);
        } else {
          PaintBoxFrequence->setCursor(Qt::ArrowCursor);
        }
      }
      break;
    case curReticuleF:
      DeplaceReticule(x, y);
      hint = qs(HintReticuleFFT);
      break;
    case curZoomF:
      if (ZoomEnCours) {
        rectDeplace.Right = x;
        if (SonagrammeBtn->isChecked()) rectDeplace.Bottom = y;
        F.superposition.rectElastique = Ordonne(rectDeplace);
        PaintBoxFrequence->update();
      }
      break;
    case curMoveF:
      if (gauche) {
        // X.a is in pixels per unit of frequency. With a = 2, a drag of 100 pixels to the right is
        // a shift of 50; if mini is 30, the shift is held to 30 and the axis starts at 0.
        Tmonde& X = F.monde[0];
        if (X.a == 0 || !std::isfinite(X.a)) break;
        // never below a frequency of 0
        const double decalage = std::min((x - rectDeplace.Left) / X.a, X.mini);
        // Small moves add up until they exceed 8 pixels, which limits the number of redraws. Both
        // bounds shift by the same amount, so the visible width is kept, and the anchor then moves
        // to the current point.
        if (std::abs(x - rectDeplace.Left) > 8) {
          X.mini -= decalage;
          X.maxi -= decalage;
          X.defini = true;
          rectDeplace = {x, y, x, y};
          PaintBoxFrequence->Invalide();
        }
      } else {
        // A move without the left button means the drag is over, so the pan is dropped even if no
        // release was received.
        AffecteCurseur(curSelectF);
      }
      break;
    case curFmaxi:
      // The scale changes in steps of at least 9 pixels. Moving the anchor after each step makes
      // the next change relative to the scale just set.
      if (std::abs(x - xCurseurEchelleFreq) >= 9) {
        F.changeEchelleX(x, xCurseurEchelleFreq, echelleADroite_);
        xCurseurEchelleFreq = x;
        PaintBoxFrequence->Invalide();
      }
      break;
    case curFmaxiSon:
      if (std::abs(y - xCurseurEchelleFreq) > 8) {
        ChangeFreqMaxSon(y, xCurseurEchelleFreq);
        xCurseurEchelleFreq = y;
      }
      break;
    case curTexteF:
    case curLigneF:
      if (gauche && dessinPrepare_) {
        dessinPrepare_->AffectePosition(x, y, s.shift, sdPoint2);
        F.superposition.rectLigne = {dessinPrepare_->x1i, dessinPrepare_->y1i, x, y};
        PaintBoxFrequence->update();
      }
      break;
    default: break;
  }
  // "short|long": the short text as the tool tip, the long one for the status line
  PaintBoxFrequence->setToolTip(hint.section('|', 0, 0));
  PaintBoxFrequence->setStatusTip(hint.contains('|') ? hint.section('|', 1) : hint);
}

// Completes what the press began and returns to selection for the temporary tools. In selection
// mode the double click is tested first, so its release opens the options instead of ending a
// drag.
void TFGrapheFFT::RelacheFrequence(const TsourisGraphe& s) {
  TgrapheVex& F = *GrapheFrequence;
  const int x = s.x, y = s.y;
  if (s.bouton == Qt::RightButton) return;  // the pop-up comes from the context-menu request
  switch (CurseurF) {
    case curSelectF: {
      Tdessin* d = F.DessinCourant;
      F.EffaceElastique();
      if (reelClick) {
        F.SetDessinCourant(x, y);
        if (F.DessinCourant && F.DessinCourant->LitOption(F)) ctx().ModifFichier = true;
        PaintBoxFrequence->Invalide();
      } else if (dessinGlisse_ && d) {
        // For a frame drag this is where the annotation itself moves, the rubber rectangle alone
        // having followed the mouse until now.
        d->AffectePosition(x, y, s.shift, F.posDessinCourant);
        ctx().ModifFichier = true;
        PaintBoxFrequence->Invalide();
      }
      F.DessinCourant = nullptr;
      dessinGlisse_ = false;
      PaintBoxFrequence->update();
      break;
    }
    case curTexteF:
    case curLigneF: FinDessin(x, y, s.shift); break;
    case curZoomF:
      if (ZoomEnCours) FinZoom(x, y);
      break;
    case curMoveF: {
      AffecteCurseur(curSelectF);
      Tmonde& X = F.monde[0];
      X.defini = true;
      // The panned bounds also become the default ones, with useDefaultX set, as FinZoom does
      // after a zoom.
      X.SetMinMaxDefaut(X.mini, X.maxi);
      F.useDefaultX = true;
      break;
    }
    case curFmaxi:
      // Applies the last few pixels, which the 9-pixel step during the move may have left out.
      F.changeEchelleX(x, xCurseurEchelleFreq, echelleADroite_);
      AffecteCurseur(curSelectF);
      PaintBoxFrequence->Invalide();
      break;
    case curFmaxiSon:
      ChangeFreqMaxSon(y, xCurseurEchelleFreq);
      AffecteCurseur(curSelectF);
      PaintBoxFrequence->Invalide();
      break;
    default: break;
  }
  reelClick = false;
}

// Takes the prepared annotation out of dessinPrepare_ and either gives it to the graph or lets it
// be destroyed on return. DessinCourant is cleared because it pointed to that object. Without a
// prepared annotation the method just returns to selection.
void TFGrapheFFT::FinDessin(int x, int y, bool shift) {
  TgrapheVex& F = *GrapheFrequence;
  F.superposition.ligneElastique = false;
  std::unique_ptr<Tdessin> d = std::move(dessinPrepare_);
  F.DessinCourant = nullptr;
  bool ajoute = false;
  if (d) {
    if (d->isTexte) {
      // The options come first for a text; if they are refused, the annotation is dropped and the
      // file stays unmodified.
      ajoute = d->LitOption(F);
      if (ajoute) d->AffectePosition(x, y, shift, sdPoint2);
    } else if (std::abs(x - d->x1i) + std::abs(y - d->y1i) < 3) {
      // The length is the sum of both distances: 1 across and 1 down gives 2 and is refused with
      // this message, 2 and 1 gives 3 and is kept.
      AfficheErreur(MsgLigneGlisser);
    } else {
      d->AffectePosition(x, y, shift, sdPoint2);
      ajoute = true;
    }
  }
  if (ajoute) {
    // release gives up ownership here, so the list holds the annotation from now on.
    F.Dessins.Add(d.release());
    ctx().ModifFichier = true;
  }
  AffecteCurseur(curSelectF);
  PaintBoxFrequence->Invalide();
}

// Removes the rubber rectangle and the in-progress state before testing the width, so a click
// without horizontal movement leaves nothing behind. Otherwise the zoomed bounds become the
// defaults, for the vertical axis too on a sonagram, and panning is allowed from then on.
void TFGrapheFFT::FinZoom(int x, int y) {
  TgrapheVex& F = *GrapheFrequence;
  const bool sonagramme = SonagrammeBtn->isChecked();
  rectDeplace.Right = x;
  if (sonagramme) rectDeplace.Bottom = y;
  F.EffaceElastique();
  ZoomEnCours = false;
  if (rectDeplace.Right == rectDeplace.Left) {
    AffecteCurseur(curSelectF);
    return;
  }
  F.AffecteZoomAvant(Ordonne(rectDeplace), sonagramme);
  Tmonde& X = F.monde[0];
  X.SetMinMaxDefaut(X.mini, X.maxi);
  F.useDefaultX = true;
  if (sonagramme) F.monde[1].SetMinMaxDefaut(F.monde[1].mini, F.monde[1].maxi);
  CurMovePermis = true;
  AffecteCurseur(curSelectF);
  PaintBoxFrequence->Invalide();
}

void TFGrapheFFT::PlaceLabels(int x, int y) {
  if (CurseurF != curReticuleF) return;
  const TgrapheVex& F = *GrapheFrequence;
  LabelX->setText(" " + qs(texteX_) + " ");
  LabelY->setText(" " + qs(texteY_) + " ");
  // The sizes must be settled before the moves, which use them. A label 60 wide for x = 200 starts
  // at 170, centred under the reticle.
  for (QLabel* l : {LabelX, LabelY}) l->adjustSize();
  LabelX->move(x - LabelX->width() / 2, F.LimiteCourbe.Bottom + 4);
  LabelY->move(F.LimiteCourbe.Left + 4, y - 8 - LabelY->height());
  LabelX->show();
  LabelY->show();
}

// Moves the recorded position and replays it as a mouse move, so the current tool reacts as it
// would to the mouse. The position stays inside the box: with a width of 800, 795 + 16 stops at
// 799. The inner max keeps the upper bound from falling below 0 when the box has no size.
void TFGrapheFFT::DeplacePointeur(int dx, int dy) {
  xSouris_ = std::clamp(xSouris_ + dx, 0, std::max(0, PaintBoxFrequence->width() - 1));
  ySouris_ = std::clamp(ySouris_ + dy, 0, std::max(0, PaintBoxFrequence->height() - 1));
  // The real pointer is moved on X11 alone; on other platforms just the recorded position changes.
  if (QGuiApplication::platformName() == QLatin1String("xcb"))
    QCursor::setPos(PaintBoxFrequence->mapToGlobal(QPoint(xSouris_, ySouris_)));
  TsourisGraphe s;
  s.genre = TsourisGraphe::deplacement;
  s.x = xSouris_;
  s.y = ySouris_;
  // Uses the real button state, so a drag held with the mouse goes on under the arrow keys.
  s.boutons = QGuiApplication::mouseButtons();
  SourisFrequence(s);
}

// Returns true when the key has been used and false to leave it to others, as for any combination
// with Alt.
bool TFGrapheFFT::ToucheFrequence(QKeyEvent* e) {
  if (e->modifiers() & Qt::AltModifier) return false;
  // the other keys act while the pointer is over the spectrum
  if (xSouris_ < 0) return false;
  TgrapheVex& F = *GrapheFrequence;
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  switch (e->key()) {
    case Qt::Key_Escape:
      switch (CurseurF) {
        // With the reticle Escape is consumed but changes nothing here.
        case curReticuleF: return true;
        case curTexteF:
        case curLigneF:
          // Destroys the annotation being prepared; DessinCourant pointed to it and has to be
          // cleared with it.
          dessinPrepare_.reset();
          F.DessinCourant = nullptr;
          F.superposition.ligneElastique = false;
          break;
        case curZoomF:
          ZoomEnCours = false;
          F.EffaceElastique();
          break;
        default: break;
      }
      AffecteCurseur(curSelectF);
      PaintBoxFrequence->update();
      return true;
    case Qt::Key_Left: DeplacePointeur(shift ? -4 : -1, 0); return true;
    case Qt::Key_Right: DeplacePointeur(shift ? 4 : 1, 0); return true;
    case Qt::Key_Up: DeplacePointeur(0, -1); return true;
    case Qt::Key_Down: DeplacePointeur(0, 1); return true;
    case Qt::Key_PageUp: DeplacePointeur(-16, 0); return true;
    case Qt::Key_PageDown: DeplacePointeur(16, 0); return true;
    case Qt::Key_Space:
      // On a sonagram the space bar marks whatever the tool; on a spectrum it needs selection or
      // the reticle.
      if (SonagrammeBtn->isChecked()) {
        MarqueSonagramme(xSouris_, ySouris_);
        return true;
      }
      if (CurseurF == curSelectF || CurseurF == curReticuleF) {
        MarquePic(xSouris_, ySouris_);
        return true;
      }
      return false;
    default: return false;
  }
}

// Works as a toggle: near an existing annotation it removes it, elsewhere it adds a label at the
// frequency found.
void TFGrapheFFT::MarqueSonagramme(int x, int y) {
  TgrapheVex& F = *GrapheFrequence;
  if (!F.grapheOK) return;
  // an annotation near the mouse goes; otherwise the strongest bin near it gets a label
  for (int i = F.Dessins.Count() - 1; i >= 0; --i) {
    Tdessin* d = F.Dessins[i];
    int xd, yd;
    F.WindowRT(d->x2, d->y2, d->iMonde, xd, yd);
    // Compared in pixels, so the reach does not depend on the zoom: under 16 across and under 32
    // down. An annotation at (100, 50) is removed from (110, 75). The return after the first
    // removal also avoids going on through a list that has just changed.
    if (std::abs(xd - x) < 16 && std::abs(yd - y) < 32) {
      F.SupprimeDessin(d);
      PaintBoxFrequence->Invalide();
      return;
    }
  }
  double t, f;
  F.MondeRT(x, y, 1, t, f);
  int it, iF;
  double frequence;
  // Nothing is added when no sonagram bin corresponds to the point.
  if (!F.getIndexSonagramme(t, f, it, iF, frequence)) return;
  // Raises the label above its point by 1/64 of the axis maximum: with a maximum of 6400, a peak
  // at 1000 gets its label at 1100.
  const double y2 = frequence + F.monde[1].maxi / 64;
  NouvelleEtiquette(t, y2, y2, frequence, couleurs::noir, 1)->isOpaque = true;
  PaintBoxFrequence->Invalide();
}
