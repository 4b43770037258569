// The spectrum's reticle: it snaps onto the highest line near the mouse, shows its frequency and amplitude in the
// status bar, and F10 saves them as constants. The reticle is overlay state of the paint box: a move repaints it
// over the kept picture, never the spectrum.
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "data/Contexte.h"
#include "data/Liaison.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "fourier/GrapheFFT.h"
#include "fourier/MessagesFourier.h"
#include "graphvar/ui/outils/Outils.h"
#include "model/GrapheVex.h"
#include "platform/Fenetres.h"
#include "platform/TexteQt.h"
#include "text/FormatNombre.h"
#include "text/Utilitaires.h"
#include "ui/PaintBoxGraphe.h"

// Adds the cursor menu to the toolbar, switches between the mouse tools of the spectrum and turns
// mouse positions into readings. DeplaceReticule passes the mouse pixel to AfficheValeurCurseur,
// which snaps it through ChercheRaieProche and leaves the result in frequenceReticule and
// amplitudeReticule, the values that the save action reads. MarquePic works apart from the
// reticle, on the peaks in listePic[1]. The toolbar, OptionsBtn and PopupMenuFFT must exist before
// AjouteReticule runs.
void TFGrapheFFT::AjouteReticule() {
  auto* barre = findChild<QToolBar*>("ToolBarFFT");
  CurseurBtn = new QToolButton(barre);
  CurseurBtn->setObjectName("CurseurBtn");
  CurseurBtn->setText(qs(TxtCurseur));
  CurseurBtn->setToolTip(qs(HintCurseur));
  CurseurBtn->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(CurseurBtn);
  menu->setObjectName("CurseurMenu");
  StandardItem = menu->addAction(qs(TxtStandard));
  ReticuleItem = menu->addAction(qs(TxtReticule));
  for (QAction* a : {StandardItem, ReticuleItem}) a->setCheckable(true);
  StandardItem->setChecked(true);
  CurseurBtn->setMenu(menu);
  // "Curseur" stands after "Options"
  QAction* apres = nullptr;
  // insertWidget places a widget before the given action, so the action following Options is the
  // one needed. If Options is last or absent, apres stays null and the button goes to the end.
  const QList<QAction*> actions = barre->actions();
  for (int k = 0; k + 1 < actions.size(); ++k)
    if (barre->widgetForAction(actions[k]) == OptionsBtn) apres = actions[k + 1];
  barre->insertWidget(apres, CurseurBtn);
  connect(StandardItem, &QAction::triggered, this, [this] { AffecteCurseur(curSelectF); });
  connect(ReticuleItem, &QAction::triggered, this, [this] {
    AffecteCurseur(curReticuleF);
    if (Tpage* p = ctx().pageCouranteP()) AffecteConstParam(*p);
  });
  EnregistrerFrequenceItem = PopupMenuFFT->addAction(qs(TxtEnregistrerFrequence));
  EnregistrerFrequenceItem->setShortcut(QKeySequence(Qt::Key_F10));
  EnregistrerFrequenceItem->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  EnregistrerFrequenceItem->setVisible(false);
  // The shortcut's context is the widget holding the action and its children, so the action is
  // added to the window too; in the popup menu alone the key would not work from the whole window.
  addAction(EnregistrerFrequenceItem);
  connect(EnregistrerFrequenceItem, &QAction::triggered, this, [this] {
    if (CurseurF == curReticuleF) SauveFrequence(frequenceReticule, amplitudeReticule);
  });
  PaintBoxFrequence->souris = [this](const TsourisGraphe& s) { SourisFrequence(s); };
}

// The single switch between tools: it sets check marks, mouse shape, tooltip and overlay together
// so that they cannot disagree. Tools without a menu entry, such as the zoom, leave the four
// entries unchecked.
void TFGrapheFFT::AffecteCurseur(TcurseurFrequence outil) {
  CurseurF = outil;
  const bool reticule = outil == curReticuleF;
  StandardItem->setChecked(outil == curSelectF);
  ReticuleItem->setChecked(reticule);
  TexteItem->setChecked(outil == curTexteF);
  LigneItem->setChecked(outil == curLigneF);
  EnregistrerFrequenceItem->setVisible(reticule);
  QCursor forme(Qt::ArrowCursor);
  switch (outil) {
    case curTexteF: forme = CurseurProgramme(1); break;
    // The mouse shape is blanked because the reticle, drawn on the snapped line, takes its place.
    case curReticuleF: forme = QCursor(Qt::BlankCursor); break;
    case curZoomF: forme = CurseurProgramme(4); break;
    case curMoveF: forme = QCursor(Qt::SizeAllCursor); break;
    case curFmaxi: forme = QCursor(Qt::SplitHCursor); break;
    case curFmaxiSon: forme = QCursor(Qt::SplitVCursor); break;
    case curLigneF: forme = CurseurProgramme(3); break;
    default: break;
  }
  PaintBoxFrequence->setCursor(forme);
  PaintBoxFrequence->setToolTip(reticule ? qs(HintReticuleFFT) : QString());
  LabelX->setVisible(false);
  LabelY->setVisible(false);
  TgrapheVex& F = *GrapheFrequence;
  // The reticle stays hidden, even when its tool is chosen, until DeplaceReticule has a valid
  // position for it.
  F.superposition.reticule[1] = false;
  F.CurseurOsc[1].mondeC = 1;
  // Leaving the reticle empties its two status panels; otherwise the last reading would stay there
  // under another tool.
  if (!reticule) {
    EffaceStatusPanel(ValeurCouranteH, 2);
    EffaceStatusPanel(ValeurCouranteH, 3);
  }
  PaintBoxFrequence->update();
}

// Takes the mouse pixel in xi, yi and returns the line's values in x, y, with the pixel moved onto
// it. Without a usable curve nothing is changed; with no line near enough, x and y are those of
// the mouse itself.
void TFGrapheFFT::ChercheRaieProche(double& x, double& y, int& xi, int& yi) {
  TgrapheVex& F = *GrapheFrequence;
  if (CourbeCourante < 0 || CourbeCourante >= F.courbes.Count()) return;
  const TCourbe& c = *F.courbes[CourbeCourante];
  if (!c.valX || !c.valY) return;
  const Tmonde& X = F.monde[0];
  const Tmonde& Y = F.monde[c.iMondeC];
  F.MondeRT(xi, yi, c.iMondeC, x, y);
  // The window reaches 1/256 of the visible width to each side: with an axis from 0 to 5120, a
  // mouse at 1000 searches from 980 to 1020.
  const double delta = (X.maxi - X.mini) / 256;
  const double bas = std::max(x - delta, X.mini), haut = std::min(x + delta, X.maxi);
  const int debut = std::max(c.DebutC, 0), fin = std::min(c.finC, c.DernierIndex());
  if (fin < debut) return;
  // the lines increase in frequency: the window's ends by bisection, the scan inside it only
  const double* f = c.valX->data();
  // First index at or above the lower end, and below it the last index at or under the upper end.
  // With lines every 15 from 0, the window 980 to 1020 gives i = 66 (990) and k = 68 (1020); k < i
  // means that no line falls inside.
  const int i = static_cast<int>(std::lower_bound(f + debut, f + fin + 1, bas) - f);
  const int k = static_cast<int>(std::upper_bound(f + i, f + fin + 1, haut) - f) - 1;
  if (k < i) return;
  // Starting from the middle with a strict comparison keeps the central line when all heights are
  // equal, instead of drifting to the left edge.
  int meilleur = (i + k) / 2;
  for (int j = i; j <= k; ++j)
    if ((*c.valY)[j] > (*c.valY)[meilleur]) meilleur = j;
  x = f[meilleur];
  y = (*c.valY)[meilleur];
  // A height under 1/128 of the axis top is set to the axis bottom, and that is also the amplitude
  // reported.
  if (y < Y.maxi / 128) y = Y.mini;
  F.WindowRT(x, y, c.iMondeC, xi, yi);
}

// Returns false when there is nothing to read, and the caller then leaves the reticle as it was.
// In spectrum mode the pixel is moved to the line found; in sonagram mode it is left unchanged.
bool TFGrapheFFT::AfficheValeurCurseur(int& xi, int& yi) {
  TgrapheVex& F = *GrapheFrequence;
  if (!F.grapheOK || !F.monde[0].defini || !F.monde[1].defini || F.courbes.Count() == 0) return false;
  double x = 0, y = 0;
  if (SonagrammeBtn->isChecked()) {
    // the time, and the frequency to the nearest step of the map
    const TCourbe& c = *F.courbes[0];
    F.MondeRT(xi, yi, 1, x, y);
    // With a step of 10, a mouse at 47 reads 50; the test avoids a division by zero before a map
    // has been computed.
    if (etatSon_.DeltaFreqSon > 0) y = std::round(y / etatSon_.DeltaFreqSon) * etatSon_.DeltaFreqSon;
    if (!c.varX || !c.varY) return false;
    texteX_ = c.varX->formatNomEtUnite(x);
    texteY_ = c.varY->formatNomEtUnite(y);
    SetStatusPanel(ValeurCouranteH, 2, qs(AjusteLongueurBlanc(texteX_, 25)));
    SetStatusPanel(ValeurCouranteH, 3, qs(AjusteLongueurBlanc(texteY_, 25)));
    frequenceReticule = y;
    // The map gives no amplitude here, so a stale one from the spectrum must not remain.
    amplitudeReticule = 0;
    return true;
  }
  ChercheRaieProche(x, y, xi, yi);
  frequenceReticule = x;
  amplitudeReticule = y;
  Tgrandeur* fq = grandeur(cFrequence);
  Tgrandeur* g = grandeur(indexFonction);
  if (!fq || !g) return false;
  const std::string texteX = fq->formatNomEtUnite(x);
  std::string texteY;
  // The curve holds plain amplitudes, converted only for display: 0.1 reads -20 dB, and zero or
  // less, having no logarithm, reads minus infinity.
  if (F.monde[1].Graduation == gdB)
    texteY = g->nom + "=" + (y > 0 ? formatReel3(20 * std::log10(y)) : std::string("-∞")) + " dB";
  else
    texteY = g->formatNomEtUnite(y);
  texteX_ = texteX;
  texteY_ = texteY;
  SetStatusPanel(ValeurCouranteH, 2, qs(AjusteLongueurBlanc(texteX, 25)));
  SetStatusPanel(ValeurCouranteH, 3, qs(AjusteLongueurBlanc(texteY, 25)));
  return true;
}

void TFGrapheFFT::DeplaceReticule(int xSouris, int ySouris) {
  TgrapheVex& F = *GrapheFrequence;
  // Works on copies: the reticle needs the snapped pixel, while PlaceLabels below is given the
  // real mouse position.
  int x = xSouris, y = ySouris;
  if (!AfficheValeurCurseur(x, y)) return;
  TcurseurOsc& r = F.CurseurOsc[1];
  r.xi = x;
  r.yi = y;
  r.mondeC = 1;
  r.valeurX = frequenceReticule;
  r.valeurY = amplitudeReticule;
  F.superposition.reticule[1] = true;
  PlaceLabels(xSouris, ySouris);
  PaintBoxFrequence->update();
}

// Toggles the label of the peak near the mouse. It acts only if the first curve is drawn as a
// spectrum, in lines or in points with lozenges, and belongs to the current page.
void TFGrapheFFT::MarquePic(int x, int y) {
  TgrapheVex& F = *GrapheFrequence;
  if (!F.grapheOK || F.courbes.Count() == 0) return;
  const TCourbe& c = *F.courbes[0];
  const bool spectre = (c.trace.contient(trPoint) && c.Motif == mSpectre) || (c.trace.contient(trLigne) && c.Motif == mLosange);
  if (!spectre || c.Pag != ctx().pageCourante) return;
  double f, h;
  F.MondeRT(x, y, 1, f, h);
  const TlistePic& liste = listePic[1];
  // A negative index means that no peak is close enough, and the click then changes nothing.
  const int k = liste.proche(f, h, F.monde[0].maxi);
  if (k < 0) return;
  // a label near the mouse goes; otherwise the peak gets one
  bool enleve = false;
  for (int i = F.Dessins.Count() - 1; i >= 0 && !enleve; --i) {
    Tdessin* d = F.Dessins[i];
    if (d->Identification != identRaie) continue;
    int xd, yd;
    F.WindowRT(d->x2, d->y2, d->iMonde, xd, yd);
    // Measured in pixels from the text position, so zooming does not alter the reach. For a label
    // at (200, 100), a click at (210, 125) removes it and one at (216, 100) does not. The loop
    // stops after one removal.
    if (std::abs(xd - x) < 16 && std::abs(yd - y) < 32) {
      F.SupprimeDessin(d);
      enleve = true;
    }
  }
  if (!enleve)
    AjouteEtiquetteRaie(liste.picsF[k], liste.picsH[k], liste.picsH[k] + F.monde[1].maxi / 64, couleurs::bleu, 1);
  majRaiesAfaire = false;
  PaintBoxFrequence->Invalide();
}

void TFGrapheFFT::keyPressEvent(QKeyEvent* e) {
  if (ToucheFrequence(e)) return;
  // Unhandled keys go on to the base class, so that the usual Qt handling still applies.
  QWidget::keyPressEvent(e);
}
