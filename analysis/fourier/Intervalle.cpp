// The Fourier window's analysed interval of the current page: "Période", "Tout", the spin buttons and the typed
// duration. Each change recomputes the page's Fourier columns and asks for a rebuild.
#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "base/Reglages.h"
#include "calc/CalculColonnes.h"
#include "data/Contexte.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "fourier/GrapheFFT.h"
#include "fourier/MessagesFourier.h"
#include "fourier/UniteAffichee.h"
#include "graphvar/ui/modelisation/EditeurReel.h"
#include "model/GrapheVex.h"
#include "platform/TexteQt.h"
#include "ui/PaintBoxGraphe.h"
#include "signal/Lissage.h"
#include "text/LectureNombre.h"

namespace {
// The current page with its sort column and its interval's rows, kept within the page.
struct Tintervalle {
  Tpage* page = nullptr;
  const TVecteur* t = nullptr;
  // Both ends are row indices and inclusive; n counts the usable rows, at least 2 whenever page is
  // set.
  int n = 0, debut = 0, fin = 0;
};
// A null page in the result means there is nothing to analyse: no page, no sort column, or fewer
// than two rows. Callers test it before using t.
Tintervalle Intervalle() {
  auto& c = ctx();
  Tpage* p = c.pageCouranteP();
  const TcodeGrandeur tri = c.indexTri;
  if (!p || tri < 0 || tri >= NbreSlots || !p->ValeurVar[tri]) return {};
  const int n = std::min(p->nmes(), static_cast<int>(p->ValeurVar[tri]->size()));
  if (n < 2) return {};
  // A negative or too large end means the last row, and the start can't pass the end. With 100
  // rows, a stored start of 120 and end of -1 give 99 and 99.
  const int fin = p->finFFT < 0 || p->finFFT > n - 1 ? n - 1 : p->finFFT;
  return {p, p->ValeurVar[tri].get(), n, std::clamp(p->debutFFT, 0, fin), fin};
}
// The same, the page's interval set to those rows before a command changes it.
Tintervalle IntervalleModifie() {
  const Tintervalle i = Intervalle();
  if (i.page) {
    // Commands step or replace these fields in place, so they must hold real rows first: an end of
    // -1 lowered by one would otherwise become -2 instead of n - 2.
    i.page->debutFFT = i.debut;
    i.page->finFFT = i.fin;
  }
  return i;
}

QToolButton* Fleche(QToolBar* barre, const char* nom, Qt::ArrowType sens, const char* hint,
                    std::vector<QAction*>& actions) {
  auto* b = new QToolButton(barre);
  b->setObjectName(nom);
  b->setArrowType(sens);
  b->setToolTip(qs(hint));
  // The toolbar's action is kept, not the button, because a widget placed in a QToolBar is shown
  // and hidden through its action.
  actions.push_back(barre->addWidget(b));
  return b;
}
}  // namespace

// Expects the toolbar named ToolBarFFT and the button FenetrageBtn to exist already, since the new
// controls are placed in and around them.
void TFGrapheFFT::AjouteCommandesIntervalle() {
  auto* barre = findChild<QToolBar*>("ToolBarFFT");
  limitesBtn = new QToolButton(barre);
  limitesBtn->setObjectName("limitesBtn");
  limitesBtn->setText(qs(TxtLimite));
  limitesBtn->setToolTip(qs(HintLimite));
  limitesBtn->setPopupMode(QToolButton::InstantPopup);
  DureeMenu = new QMenu(limitesBtn);
  DureeMenu->setObjectName("DureeMenu");
  DureeMenu->setToolTipsVisible(true);
  PeriodeItem = DureeMenu->addAction(qs(TxtPeriode));
  PeriodeItem->setToolTip(qs(HintPeriode));
  ToutItem = DureeMenu->addAction(qs(TxtTout));
  ToutItem->setToolTip(qs(HintTout));
  limitesBtn->setMenu(DureeMenu);
  // "Limite" stands before "Fenêtre"
  QAction* avant = nullptr;
  for (QAction* a : barre->actions())
    if (barre->widgetForAction(a) == FenetrageBtn) avant = a;
  // Should the button not be found, avant stays null and Qt appends the new one at the end of the
  // bar.
  barre->insertWidget(avant, limitesBtn);
  connect(PeriodeItem, &QAction::triggered, this, [this] { PeriodeBtnClick(); });
  connect(ToutItem, &QAction::triggered, this, [this] { ToutBtnClick(); });

  controlesDuree_.push_back(barre->addSeparator());
  DebutFFTmoins = Fleche(barre, "DebutFFTmoins", Qt::LeftArrow, HintDebutFFT, controlesDuree_);
  DebutFFTplus = Fleche(barre, "DebutFFTplus", Qt::RightArrow, HintDebutFFT, controlesDuree_);
  PeriodeFFTEdit = new QLineEdit(barre);
  PeriodeFFTEdit->setObjectName("PeriodeFFTEdit");
  PeriodeFFTEdit->setToolTip(qs(HintPeriodeFFT));
  PeriodeFFTEdit->setMaximumWidth(110);
  controlesDuree_.push_back(barre->addWidget(PeriodeFFTEdit));
  FinFFTmoins = Fleche(barre, "FinFFTmoins", Qt::LeftArrow, HintFinFFT, controlesDuree_);
  FinFFTplus = Fleche(barre, "FinFFTplus", Qt::RightArrow, HintFinFFT, controlesDuree_);
  connect(DebutFFTmoins, &QToolButton::clicked, this, [this] { DebutFFTClick(false); });
  connect(DebutFFTplus, &QToolButton::clicked, this, [this] { DebutFFTClick(true); });
  connect(FinFFTmoins, &QToolButton::clicked, this, [this] { FinFFTClick(false); });
  connect(FinFFTplus, &QToolButton::clicked, this, [this] { FinFFTClick(true); });
  FiltreReel(PeriodeFFTEdit);
  // Enter and loss of focus in the edit reach eventFilter this way, which validates the typed
  // duration.
  PeriodeFFTEdit->installEventFilter(this);
  MajControlesDuree();
  // The band is painted as an overlay and dragged through the mouse callback, so moving it needs
  // no new curves.
  PaintBoxTemps->surcouche = [this](QPainter& p) { TraceIntervalle(p); };
  PaintBoxTemps->souris = [this](const TsourisGraphe& s) { SourisTemps(s); };
}

void TFGrapheFFT::MajControlesDuree() {
  for (QAction* a : controlesDuree_) a->setVisible(reglages().ControlesDuree);
}

void TFGrapheFFT::AffichePeriode() {
  const Tpage* p = ctx().pageCouranteP();
  Tgrandeur* tri = grandeur(ctx().indexTri);
  if (!p || !tri || !(p->PeriodeFFT > 0)) return;
  PeriodeFFTEdit->setText(qs(tri->formatValeurEtUnite(p->PeriodeFFT)));
  // Only a text changed by the user may count as modified, otherwise leaving the edit would
  // validate the displayed value and recompute for nothing.
  PeriodeFFTEdit->setModified(false);
}

// Last step of the interval commands, run once they have written the page's rows. JouerClick also
// calls it, with the rows unchanged, before it rebuilds the graphs and writes the sound.
void TFGrapheFFT::RecalculIntervalle() {
  Tpage* p = ctx().pageCouranteP();
  if (!p) return;
  RecalculFourierP(*p);
  GrapheFrequence->modif = {gmEchelle};
  MajAffichage();
}

void TFGrapheFFT::PeriodeBtnClick() {
  const Tintervalle i = IntervalleModifie();
  // The period is searched in the first shown quantity, over the whole page and not just the
  // present interval. Without such a column the command stops before any recomputation.
  const TVecteur* y = i.page && indexFonction > 0 && indexFonction < NbreSlots ? i.page->ValeurVar[indexFonction].get()
                                                                               : nullptr;
  if (!y) return;
  int debut, fin;
  CherchePeriode(*y, i.n, debut, fin);
  // The start is clamped first because it is the lower bound for the end; the interval then holds
  // at least one row.
  i.page->debutFFT = std::clamp(debut, 0, i.n - 1);
  i.page->finFFT = std::clamp(fin, i.page->debutFFT, i.n - 1);
  // RazSon makes the next JouerClick write the sound file again, as the old one covers other rows.
  RazSon = true;
  reglages().ReglePeriode = true;
  majRaiesAfaire = true;
  RecalculIntervalle();
}

void TFGrapheFFT::ToutBtnClick() {
  const Tintervalle i = IntervalleModifie();
  if (!i.page) return;
  i.page->debutFFT = 0;
  i.page->finFFT = i.n - 1;
  RazSon = true;
  reglages().ReglePeriode = false;
  majRaiesAfaire = true;
  RecalculIntervalle();
}

// Moves the start by one row. Going up stops 32 rows before the end, which leaves 33 rows: with
// the end at 100, the start goes no further than 68.
void TFGrapheFFT::DebutFFTClick(bool monte) {
  const Tintervalle i = IntervalleModifie();
  if (!i.page) return;
  int& d = i.page->debutFFT;
  if (!monte && d > 0) --d;
  else if (monte && d < i.page->finFFT - 32) ++d;
  RecalculIntervalle();
}

// The same limit seen from the other end: with the start at 10, the end can't go below 42.
void TFGrapheFFT::FinFFTClick(bool monte) {
  const Tintervalle i = IntervalleModifie();
  if (!i.page) return;
  int& f = i.page->finFFT;
  if (monte && f < i.n - 1) ++f;
  else if (!monte && i.page->debutFFT + 32 < f) --f;
  RecalculIntervalle();
}

// Turns the typed duration into rows from the present start. False means that the text gave no
// usable duration; eventFilter then puts the focus back when the user was leaving the edit.
bool TFGrapheFFT::ValidePeriode() {
  const Tintervalle i = IntervalleModifie();
  Tgrandeur* tri = grandeur(ctx().indexTri);
  if (!i.page || !tri) return false;
  std::string texte = PeriodeFFTEdit->text().toStdString();
  // The edit shows the value with its unit, so the unit is cut out of the text before the number
  // is read.
  const std::string unite = UniteAffichee(*tri, 0);
  if (!unite.empty())
    if (const size_t k = texte.find(unite); k != std::string::npos) texte.erase(k);
  double periode;
  try {
    periode = GetFloat(texte);
  } catch (const EGetFloatError&) {
    return false;
  }
  // a duration of zero or less analyses nothing
  if (!(periode > 0)) return false;
  const TVecteur& t = *i.t;
  // The step is taken from the first two rows and used for the whole page, so the rows are taken
  // as evenly spaced.
  const double dt = t[1] - t[0];
  int& debut = i.page->debutFFT;
  // N rows stand for N steps, hence the step taken off to reach the last row. With a step of 0.25,
  // a start at 0 and a duration of 2, e is 1.75: rows 0 to 7, eight in all.
  double e = t[debut] + periode - dt;
  // A duration that runs past the page is tried again from row 0. If it is still too long, the
  // scan below stops at once on the last row.
  if (e > t[i.n - 1]) {
    debut = 0;
    e = t[0] + periode - dt;
  }
  int fin = i.n - 1;
  while (fin > debut && t[fin] > e) --fin;
  i.page->finFFT = fin;
  i.page->PeriodeFFT = periode;
  RecalculIntervalle();
  return true;
}

// Also serves the two edits of the sonagram panel. Enter is consumed in all three, even when the
// value is refused.
bool TFGrapheFFT::eventFilter(QObject* objet, QEvent* e) {
  if (objet == PasSonAffEdit || objet == FreqmaxEdit) {
    auto* edit = static_cast<QLineEdit*>(objet);
    if (e->type() == QEvent::KeyPress) {
      const int touche = static_cast<QKeyEvent*>(e)->key();
      if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
        if (ValidePanneauSonagramme(edit)) edit->setModified(false);
        return true;
      }
    } else if (e->type() == QEvent::FocusOut && edit->isModified()) {
      // A refused value takes the focus back through a zero timer, because the focus change is
      // still under way inside this event.
      if (ValidePanneauSonagramme(edit)) edit->setModified(false);
      else QTimer::singleShot(0, edit, [edit] { edit->setFocus(); });
    }
  }
  if (objet == PeriodeFFTEdit) {
    if (e->type() == QEvent::KeyPress) {
      const int touche = static_cast<QKeyEvent*>(e)->key();
      if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
        ValidePeriode();
        return true;
      }
    } else if (e->type() == QEvent::FocusOut && PeriodeFFTEdit->isModified() && !ValidePeriode()) {
      // an unreadable duration keeps the edit
      QTimer::singleShot(0, PeriodeFFTEdit, [this] { PeriodeFFTEdit->setFocus(); });
    }
  }
  return QWidget::eventFilter(objet, e);
}

// ---------------------------------------------------------------------------------------------------------------
// the band on the time graph

void TFGrapheFFT::PlaceIntervalle() {
  // Turns the analysed rows into the pixel positions XdebutInt and XfinInt, which the overlay and
  // the mouse code share.
  const Tintervalle i = Intervalle();
  TgrapheVex& T = *GrapheTemps;
  if (!i.page) return;
  T.monde[0].PixelLibre((*i.t)[i.debut], XdebutInt);
  T.monde[0].PixelLibre((*i.t)[i.fin], XfinInt);
}

// Draws from the pixel positions and not from the page's rows, which stay unchanged until the
// mouse is released.
void TFGrapheFFT::TraceIntervalle(QPainter& p) {
  const Tintervalle i = Intervalle();
  TgrapheVex& T = *GrapheTemps;
  if (!i.page || !T.grapheOK || T.courbes.Count() == 0) return;
  int premiere, derniere;
  if (!T.monde[0].PixelLibre((*i.t)[0], premiere) || !T.monde[0].PixelLibre((*i.t)[i.n - 1], derniere)) return;
  // The band is cut to the pixels of the page's first and last rows, so it never covers a part of
  // the plot without data.
  const int debut = std::max(XdebutInt, premiere), fin = std::min(XfinInt, derniere);
  const QRect r(QPoint(debut, T.Marge), QPoint(fin, PaintBoxTemps->height() - 1 - T.Marge));
  p.save();
  p.setPen(QPen(QColor(128, 128, 128), 3));
  // a narrow band is filled, over the curves, so that it shows; a wide one only outlined
  if (fin - debut < 3 * T.LimiteCourbe.Right / 4) {
    // Multiplying by a nearly white colour tints the background and leaves dark curves readable
    // beneath.
    p.setCompositionMode(QPainter::CompositionMode_Multiply);
    p.setBrush(QColor(255, 251, 240));
  }
  p.drawRect(r);
  p.restore();
  if (CurseurT != curNormal) TraceReference(p, *i.page, *i.t, i.n);
  TracePositionSon(p, T, PaintBoxTemps->height());
}

// The feedback box while the band is dragged: between the points of the first shown quantity at the band's first
// and last rows (found by bisection: a move stays cheap on the longest pages).
void TFGrapheFFT::TraceReference(QPainter& p, const Tpage& page, const TVecteur& t, int lignes) {
  TgrapheVex& T = *GrapheTemps;
  if (indexFonction < 0 || indexFonction >= NbreSlots || !page.ValeurVar[indexFonction]) return;
  const TVecteur& y = *page.ValeurVar[indexFonction];
  const int n = std::min(lignes, static_cast<int>(y.size()));
  if (n < 2) return;
  double t1, t2, v;
  T.MondeXY(XdebutInt, 0, 1, t1, v);
  T.MondeXY(XfinInt, 0, 1, t2, v);
  // Takes the rows inside the band: times 0, 1, 2, 3 and a band from 0.5 to 2.5 give rows 1 and 2.
  // The bisection needs ascending times. A band lying between two rows gives one row, thanks to
  // the max below.
  const int premier = std::min(static_cast<int>(std::lower_bound(t.begin(), t.begin() + n, t1) - t.begin()), n - 1);
  int dernier = static_cast<int>(std::upper_bound(t.begin() + premier, t.begin() + n, t2) - t.begin()) - 1;
  dernier = std::max(dernier, premier);
  int x1, y1, x2, y2;
  if (!T.PixelLibre(t[premier], y[premier], 1, x1, y1) || !T.PixelLibre(t[dernier], y[dernier], 1, x2, y2)) return;
  p.save();
  p.setPen(QPen(QColor(128, 128, 128), 1, Qt::DashLine));
  p.setBrush(Qt::NoBrush);
  // The curve may fall between the two rows, so the y values are sorted to give the rectangle its
  // top and bottom.
  p.drawRect(QRect(QPoint(XdebutInt, std::min(y1, y2)), QPoint(XfinInt, std::max(y1, y2))));
  p.restore();
}

// A press picks the tool, moves change only the pixel positions, and the release hands them to
// FinGlissement, which turns them into rows.
void TFGrapheFFT::SourisTemps(const TsourisGraphe& s) {
  const Tintervalle i = Intervalle();
  if (!i.page || !GrapheTemps->grapheOK) return;
  auto outil = [&](int x) {
    // Each edge can be caught from up to 4 pixels away. The start is tested first, so it wins when
    // the edges are close together.
    if (std::abs(x - XdebutInt) < 5) return curDebut;
    if (std::abs(x - XfinInt) < 5) return curFin;
    return x > XdebutInt && x < XfinInt ? curDeplace : curNormal;
  };
  auto forme = [this](TcurseurTemps c) {
    PaintBoxTemps->setCursor(c == curDebut || c == curFin ? Qt::SplitHCursor
                             : c == curDeplace           ? Qt::PointingHandCursor
                                                         : Qt::ArrowCursor);
  };
  const int x = s.x;
  switch (s.genre) {
    case TsourisGraphe::appui:
      if (s.bouton != Qt::LeftButton) return;
      CurseurT = outil(x);
      forme(CurseurT);
      Xdeplace = x;
      break;
    case TsourisGraphe::deplacement: {
      if (CurseurT == curNormal) {
        forme(outil(x));
        return;
      }
      // the band follows the mouse: overlay only, nothing recomputed before the release
      const int b = static_cast<int>(std::lround(16.0 * PaintBoxTemps->width() / i.n));
      const Trect& plot = GrapheTemps->LimiteCourbe;
      if (CurseurT == curDebut && x < XfinInt - b) XdebutInt = x;
      else if (CurseurT == curFin && x > XdebutInt + b) XfinInt = x;
      else if (CurseurT == curDeplace) {
        const int d = x - Xdeplace;
        // The band moves only if both ends stay inside the plot. Xdeplace advances only with it,
        // so after a refused move the band catches up with the mouse.
        if (plot.Left < XdebutInt + d && XfinInt + d < plot.Right) {
          XdebutInt += d;
          XfinInt += d;
          Xdeplace = x;
        }
      }
      RazSon = true;
      PaintBoxTemps->update();
      break;
    }
    case TsourisGraphe::relache:
      forme(curNormal);
      if (CurseurT != curNormal) FinGlissement(x);
      break;
    default: break;
  }
}

void TFGrapheFFT::FinGlissement(int x) {
  const Tintervalle i = IntervalleModifie();
  TgrapheVex& T = *GrapheTemps;
  const Trect& plot = T.LimiteCourbe;
  // The release position is taken even where the moves were refused, so the edges may have
  // crossed. The duration is then negative, the end stays on the start row, and the widening below
  // applies.
  if (CurseurT == curDebut) XdebutInt = std::max(x, plot.Left);
  else if (CurseurT == curFin) XfinInt = std::min(x, plot.Right);
  // Reset before the page test, so that a drag is over even when there is no longer an interval to
  // change.
  CurseurT = curNormal;
  RazSon = true;
  if (!i.page) return;
  const TVecteur& t = *i.t;
  const int n = i.n;
  double t1, t2, y;
  T.MondeXY(XdebutInt, 0, 1, t1, y);
  T.MondeXY(XfinInt, 0, 1, t2, y);
  const double periode = t2 - t1;
  int debut = 0;
  while (debut < n - 1 && t[debut] < t1) ++debut;
  // The duration is counted from the row found, not from t1, to keep the band's width. With rows 1
  // s apart, 2.5 to 50.5 lasts 48 s: start row 3, limit 51 excluded, end row 50, so 48 rows.
  const double fin2 = t[debut] + periode;
  int fin = debut;
  while (fin + 1 < n && t[fin + 1] < fin2) ++fin;
  // at least 33 rows, toward the page's middle, and both ends inside the page
  if (fin < debut + 32) {
    if (debut < n / 2) fin = debut + 32;
    else debut = fin - 32;
  }
  debut = std::clamp(debut, 0, n - 1);
  fin = std::clamp(fin, debut, n - 1);
  // A page of 33 rows or fewer is taken whole, wherever the band was dropped.
  if (n <= 33) debut = 0, fin = n - 1;
  i.page->debutFFT = debut;
  i.page->finFFT = fin;
  // The time between the end rows is one step short of the duration, so it is scaled up: rows 3 to
  // 50, 1 s apart, give 47 * 48 / 47 = 48 s. The test avoids a division by zero.
  if (fin > debut) i.page->PeriodeFFT = (t[fin] - t[debut]) * (fin - debut + 1) / (fin - debut);
  // The band's edges jump from the mouse position to the rows finally kept.
  PlaceIntervalle();
  RecalculIntervalle();
}
