// The parameters graph's mouse tools and keys: pages switched in or out of the fit by their point, annotations,
// the reticle and its readings, the zoom rubber band, fixed reticles. What follows the mouse is overlay state.
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <limits>

#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/Page.h"
#include "text/FormatNombre.h"
#include "graphvar/ui/outils/Outils.h"
#include "model/Dessin.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "parametres/GrapheParam.h"
#include "parametres/MessagesParametres.h"
#include "parametres/PanneauModele.h"
#include "platform/CouleursQt.h"
#include "platform/TexteQt.h"
#include "ui/PaintBoxGraphe.h"

namespace {
// The reading of one axis: name = value unit, or in decibels for a dB graduation.
std::string Lecture(const Tmonde& w, double v) {
  // A world without an axis reads as an empty text, so its label holds just the two spaces that
  // LabelsReticule adds around it.
  if (!w.Axe) return {};
  if (w.Graduation == gdB) {
    // An amplitude ratio in decibels: a value of 100 gives 20 × 2 = 40.
    const std::string db = formatChiffres(3, 20 * std::log10(v));
    return w.Axe->nom + "=" + db + " dB";
  }
  return w.Axe->formatNomEtUnite(v);
}
}  // namespace

void TfgrapheParam::SetCurseur(Tcurseur outil) {
  Curseur = outil;
  TgrapheVex& g = *GrapheP;
  const bool reticule = outil == curReticule;
  for (QLabel* l : {LabelX, LabelY}) {
    // The "place" property is set by LabelsReticule once it has positioned the labels. Until then
    // they stay hidden, even under the reticle tool, since they have no meaningful position yet.
    l->setVisible(reticule && l->property("place").toBool());
    QPalette p = l->palette();
    p.setColor(QPalette::Window, VersQColor(reglagesGraphe().couleurFondReticule));
    l->setPalette(p);
  }
  // Changing tool abandons a zoom band in progress. Both flags go together: the window's own lets
  // mouse moves stretch the band, the overlay's goes with the rectangle kept there.
  g.superposition.elastique = false;
  elastique = false;
  switch (outil) {
    case curTexte: PaintBox->setCursor(CurseurProgramme(1)); break;
    case curLigne: PaintBox->setCursor(CurseurProgramme(3)); break;
    case curEfface: PaintBox->setCursor(CurseurProgramme(2)); break;
    // The pointer is hidden because Surcouche draws the two reticle lines at the mouse position.
    case curReticule: PaintBox->setCursor(Qt::BlankCursor); break;
    case curZoomAv: PaintBox->setCursor(CurseurProgramme(4)); break;
    case curModeleGr: PaintBox->setCursor(Qt::CrossCursor); break;
    default: PaintBox->setCursor(Qt::ArrowCursor); break;
  }
  PaintBox->update();
}

void TfgrapheParam::LabelsReticule(int x, int y) {
  TgrapheVex& g = *GrapheP;
  if (!g.monde[0].defini || !g.monde[1].defini) {
    LabelX->hide();
    LabelY->hide();
    return;
  }
  double xr = 0, yr = 0;
  g.MondeXY(x, y, 1, xr, yr);
  LabelX->setText(qs(" " + Lecture(g.monde[0], xr) + " "));
  LabelY->setText(qs(" " + Lecture(g.monde[1], yr) + " "));
  // Sizes are adjusted to the new text before the moves below, which use the width and height.
  LabelX->adjustSize();
  LabelY->adjustSize();
  // The abscissa is centred on the mouse, just under the curves: at x = 200 a label 60 wide starts
  // at 170. The ordinate ends 8 pixels above the horizontal line: at y = 100 a label 20 high
  // starts at 72.
  LabelX->move(x - LabelX->width() / 2, g.basCourbe() + 4);
  LabelY->move(g.LimiteCourbe.Left, y - 8 - LabelY->height());
  for (QLabel* l : {LabelX, LabelY}) {
    l->setProperty("place", true);
    l->show();
  }
}

void TfgrapheParam::Surcouche(QPainter& p) {
  PanneauGlb->DessineModeleGr(p);
  // A negative xSouris means there is no mouse position to draw at. The graphical model's points
  // come before this test because they do not depend on the reticle.
  if (Curseur != curReticule || xSouris < 0) return;
  const TgrapheVex& g = *GrapheP;
  const auto& r = reglagesGraphe();
  p.setPen(QPen(VersQColor(r.couleurReticule[0]), 1, Qt::DotLine));
  const Trect& C = g.LimiteCourbe;
  p.drawLine(C.Left, ySouris, C.Right, ySouris);
  p.drawLine(xSouris, C.Top, xSouris, C.Bottom);
}

void TfgrapheParam::Souris(const TsourisGraphe& s) {
  TgrapheVex& g = *GrapheP;
  // Stored before any early return, because Surcouche and keyPressEvent read the last position
  // from here.
  xSouris = s.x;
  ySouris = s.y;
  if (!g.grapheOK) return;
  // The graphical model gets the event first; when no control point takes it, the ordinary
  // handling goes on.
  if (Curseur == curModeleGr && PanneauGlb->SourisModeleGr(s)) return;
  const bool gauche = s.boutons & Qt::LeftButton;
  switch (s.genre) {
    // Just noted here: Qt sends a release after the double click, and that release does the work
    // and clears the flag.
    case TsourisGraphe::doubleClic: reelClick = true; return;
    case TsourisGraphe::appui:
      if (s.bouton != Qt::LeftButton) return;
      xDebut = s.x;
      yDebut = s.y;
      switch (Curseur) {
        case curSelect:
          g.SetDessinCourant(s.x, s.y);
          break;
        case curEfface:
          g.SetDessinCourant(s.x, s.y);
          if (g.DessinCourant) g.SupprimeDessin(g.DessinCourant);
          // The eraser serves once: the selection tool comes back whether or not a drawing was
          // hit.
          SetCurseur(curSelect);
          Redessine();
          break;
        case curReticule: {
          // snapped on the nearest point of the first curve
          int x = s.x, y = s.y;
          // PointProche moves x and y onto the point it finds. The system pointer is moved there
          // too, so that the pointer and the reticle lines agree.
          if (g.PointProche(x, y, 0, true, false) >= 0) {
            QCursor::setPos(PaintBox->mapToGlobal(QPoint(x, y)));
            xSouris = x;
            ySouris = y;
            LabelsReticule(x, y);
            PaintBox->update();
          }
          break;
        }
        case curZoomAv:
          elastique = true;
          g.superposition.elastique = true;
          // The band starts with no size, so a click without a drag is ignored at the release.
          g.superposition.rectElastique = {s.x, s.y, s.x, s.y};
          break;
        default: break;
      }
      return;
    case TsourisGraphe::deplacement:
      switch (Curseur) {
        case curSelect:
          if (gauche && g.DessinCourant) {
            // The drawing itself is moved at each step, shown through the overlay; the full redraw
            // waits for the release.
            g.DessinCourant->AffectePosition(s.x, s.y, s.shift, g.posDessinCourant);
            g.superposition.dessinFugitif = g.DessinCourant;
            PaintBox->update();
          } else if (!gauche) {
            // With no button down, the drawing under the mouse becomes the current one, which
            // decides the pointer shape and the hint.
            g.SetDessinCourant(s.x, s.y);
            if (g.DessinCourant) {
              PaintBox->setCursor(Qt::PointingHandCursor);
              QString aide = qs(HintGlisser).mid(1);
              if (g.posDessinCourant == sdCadre) aide += " " + qs(HintClicDroitTexte);
              PaintBox->setToolTip(aide);
            } else {
              PaintBox->setCursor(Qt::ArrowCursor);
              const int page = PageProche(s.x, s.y);
              if (page >= 1) {
                const bool active = ctx().page(page).Active;
                PaintBox->setToolTip(qs(active ? HintPageActive : HintPageInactive).mid(1) + " " + qs(HintDoubleClic));
              } else {
                PaintBox->setToolTip(qs(HintMenuLocal).mid(1));
              }
            }
          }
          break;
        case curReticule:
          LabelsReticule(s.x, s.y);
          PaintBox->update();
          break;
        case curZoomAv:
          if (elastique) {
            // The corners are put in order so that a drag in any direction gives a positive size:
            // from (300, 200) to (100, 50) the band is 100, 50, 300, 200.
            g.superposition.rectElastique = {std::min(xDebut, s.x), std::min(yDebut, s.y), std::max(xDebut, s.x),
                                             std::max(yDebut, s.y)};
            PaintBox->update();
          }
          break;
        case curTexte: case curLigne:
          if (gauche) {
            g.superposition.ligneElastique = true;
            // Unlike the zoom band, the ends are not sorted: a line must keep its start and its
            // direction.
            g.superposition.rectLigne = {xDebut, yDebut, s.x, s.y};
            PaintBox->update();
          }
          break;
        default: break;
      }
      return;
    case TsourisGraphe::relache:
      if (s.bouton != Qt::LeftButton) return;
      switch (Curseur) {
        case curSelect:
          g.superposition.dessinFugitif = nullptr;
          if (reelClick) {
            reelClick = false;
            g.SetDessinCourant(s.x, s.y);
            if (g.DessinCourant) {
              if (g.DessinCourant->LitOption(g)) Redessine();
            } else {
              ChangeActivite(PageProche(s.x, s.y), true);
            }
          } else if (g.DessinCourant) {
            Redessine();
          }
          break;
        case curTexte: case curLigne: {
          g.superposition.ligneElastique = false;
          auto* d = new Tdessin(&g);
          d->isTexte = Curseur == curTexte;
          d->SetUnPointInt(xDebut, yDebut);
          // A text needs just its anchor point; a line also takes its second end from the release,
          // with the shift state.
          if (!d->isTexte) d->AffectePosition(s.x, s.y, s.shift, sdPoint2);
          // A text whose LitOption returns false is deleted here, as no list holds it yet.
          // Otherwise the drawing goes into the graph's list.
          if (d->isTexte && !d->LitOption(g)) delete d;
          else g.Dessins.Add(d);
          SetCurseur(curSelect);
          Redessine();
          break;
        }
        case curZoomAv: {
          // The band is copied before the state is reset. A band with no width or no height
          // changes no scale, but the tool still returns to selection.
          const Trect r = g.superposition.rectElastique;
          elastique = false;
          g.superposition.elastique = false;
          if (r.Width() > 0 && r.Height() > 0) {
            g.AffecteZoomAvant(r, true);
            g.modif.ajoute(gmEchelle);
            Redessine();
          }
          SetCurseur(curSelect);
          break;
        }
        default: break;
      }
      return;
  }
}

bool TfgrapheParam::eventFilter(QObject* objet, QEvent* e) {
  // a move over a reading label acts as a move over the graph at the same point
  if ((objet == LabelX || objet == LabelY) && e->type() == QEvent::MouseMove) {
    // The position is taken from the global pointer, since the event's own coordinates are
    // relative to the label.
    const QPoint p = PaintBox->mapFromGlobal(QCursor::pos());
    TsourisGraphe s;
    s.x = p.x();
    s.y = p.y();
    Souris(s);
  }
  return QWidget::eventFilter(objet, e);
}

// Under the selection tool, space switches the nearest page; under the reticle tool it removes the
// fixed reticles near the point, or adds one when there are none.
void TfgrapheParam::Espace(int x, int y) {
  TgrapheVex& g = *GrapheP;
  if (!g.grapheOK) return;
  if (Curseur == curSelect) {
    const int page = PageProche(x, y);
    if (page >= 1) ChangeActivite(page, false);
    return;
  }
  if (Curseur != curReticule || !g.LimiteFenetre.Contient(x, y)) return;
  TlisteEquivalence& liste = g.Equivalences[0];
  bool retire = false;
  // Walked from the end, because Delete(k) shifts the entries after k, which have already been
  // seen.
  for (int k = liste.Count() - 1; k >= 0; --k) {
    Tequivalence* e = liste[k];
    if (e->ligneRappel != lrReticule) continue;
    bool proche = false;
    const double points[3][2] = {{e->x1, e->y1}, {e->x2, e->y2}, {e->ve, e->phe}};
    for (const auto& p : points) {
      int xi = 0, yi = 0;
      // The distance is in pixels along both axes: an offset of (5, 6) gives 11 and counts as
      // near, (6, 6) gives 12 and does not.
      if (g.PixelLibre(p[0], p[1], e->mondepH, xi, yi) && Manhattan(x, y, xi, yi) < 12) proche = true;
    }
    if (proche) {
      liste.Delete(k);
      retire = true;
    }
  }
  if (!retire) {
    // in the world of the nearest curve
    TindiceMonde m = 1;
    int64_t meilleure = std::numeric_limits<int64_t>::max();
    for (int k = 0; k < g.courbes.Count(); ++k) {
      const TCourbe& c = *g.courbes[k];
      for (int j = 0; j <= c.DernierIndex(); ++j) {
        int xi = 0, yi = 0;
        // Points that cannot be turned into a pixel are left out. World 1 remains when no curve
        // gives a usable point, and on equal distances the first curve found wins.
        if (!g.PixelLibre((*c.valX)[static_cast<size_t>(j)], (*c.valY)[static_cast<size_t>(j)], c.iMondeC, xi, yi))
          continue;
        const int64_t d = Manhattan(x, y, xi, yi);
        if (d < meilleure) {
          meilleure = d;
          m = c.iMondeC;
        }
      }
    }
    double xr = 0, yr = 0;
    g.MondeXY(x, y, m, xr, yr);
    // All three points coincide at the mouse position. The lrReticule mark set next is what lets a
    // later press of space recognise and remove this entry.
    auto* e = new Tequivalence(xr, yr, xr, yr, xr, yr, 0, &g);
    e->ligneRappel = lrReticule;
    e->mondepH = m;
    liste.Add(e);
  }
  Redessine();
}

void TfgrapheParam::keyPressEvent(QKeyEvent* e) {
  const QPoint p = PaintBox->mapFromGlobal(QCursor::pos());
  const bool dedans = PaintBox->rect().contains(p);
  // With the pointer outside the graph, the keys act at the last position the mouse had there.
  const int x = dedans ? p.x() : xSouris, y = dedans ? p.y() : ySouris;
  TgrapheVex& g = *GrapheP;
  switch (e->key()) {
    case Qt::Key_Space: Espace(x, y); return;
    case Qt::Key_F9: AfficheModelisation(!PanneauModeleOuvert()); return;
    case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
      if (dedans) {
        const int dx = e->key() == Qt::Key_Left ? -1 : e->key() == Qt::Key_Right ? 1 : 0;
        const int dy = e->key() == Qt::Key_Up ? -1 : e->key() == Qt::Key_Down ? 1 : 0;
        // Moving the real pointer by one pixel lets the reticle follow through the usual mouse
        // move. Outside the graph the arrows go to the base class instead.
        QCursor::setPos(QCursor::pos() + QPoint(dx, dy));
        return;
      }
      break;
    case Qt::Key_Delete:
      if (Curseur == curSelect) {
        // The drawing is picked again under the pointer; with the pointer outside, the current
        // drawing is the one deleted.
        if (dedans) g.SetDessinCourant(x, y);
        if (g.DessinCourant) {
          g.SupprimeDessin(g.DessinCourant);
          Redessine();
        }
        return;
      }
      break;
    default: break;
  }
  QWidget::keyPressEvent(e);
}
