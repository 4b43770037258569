// The mouse tools of the variables graph: what a move and a release do with the tool, and the actions that end a
// drag (erase, fit bounds, move the worlds).
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <cmath>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "model/ReglagesGraphe.h"
#include "platform/Fenetres.h"
#include "platform/TexteQt.h"
#include "text/Dossiers.h"
#include "text/FormatNombre.h"
#include "fit/ModeleGr.h"
#include "graphvar/ui/modelisation/ChoixModeleDlg.h"
#include "graphvar/ui/fenetre/GrapheVariab.h"
#include "graphvar/ui/outils/MessagesOutils.h"
#include "graphvar/ui/outils/Outils.h"
#include "graphvar/ui/outils/OutilsCommun.h"

namespace {

using outils::Quantite;
using outils::ValeurTexte;

// The number (1..3) of the window's graph g.
int indexGrCourantDe(const TFgrapheVariab& f, const TgrapheVex& g) {
  // Graphs are matched by address, so g has to be one of the objects the window holds, not a copy.
  for (int i = 1; i <= 3; ++i)
    if (f.Graphes[i].get() == &g) return i;
  // A graph that is not among the three counts as number 1, so callers get a usable index in every
  // case.
  return 1;
}
}  // namespace

// Dispatches on the window's current tool. Each case updates its own state or rubber shapes and
// may fill h; after the switch come the hint and the status readings. A drag is spread over
// several calls: the fields it uses, such as zoneZoom, BorneSelect or dessinGlisse_, keep their
// values between moves until PaintBoxMouseUp ends it.
void ToutilsGraphe::PaintBoxMouseMove(int gi, const TsourisGraphe& s) {
  TgrapheVex& g = *f.Graphes[gi];
  // Moves with the right button held are dropped before GrapheCourant changes; that button is
  // handled on release, where it opens a menu.
  if (!g.grapheOK || (s.boutons & Qt::RightButton)) return;
  f.GrapheCourant = &g;
  mesureDelta = false;
  const int x = s.x, y = s.y;
  const bool bas = s.boutons & Qt::LeftButton;
  const TligneRappel methode = dossiers().MethodeTangente;
  QString h;
  switch (f.Curseur) {
    case curSelect:
      // With no button down this is only a search for something that could be dragged: it sets the
      // cursor shape and the hint and moves nothing.
      if (!bas) {
        g.SetDessinCourant(x, y);
        Tequivalence* e = nullptr;
        TselectEquivalence se = seNone;
        // Equivalences can be picked up in manual mode only; in the other modes e stays null and
        // plays no part in the test below.
        if (methode == lrEquivalenceManuelle) g.GetEquivalence(x, y, e, se);
        Tborne b;
        const bool borne = g.GetBorne(x, y, b);
        if (g.DessinCourant || borne || e) {
          f.PaintBox[gi]->setCursor(Qt::PointingHandCursor);
          if (g.DessinCourant)
            h = QString::fromUtf8(HintGlisser) + " ; " +
                QString::fromUtf8(g.posDessinCourant == sdCadre ? HintClicDroitTexte : HintClicDroitLigne);
          else if (borne) {
            const bool debut = b.style == bsDebut || b.style == bsDebutVert;
            // The index is clamped to 1..4 before it is used on the model table, and an empty slot
            // gives an empty expression in the hint.
            const auto& m = ctx().fonctionTheorique[std::clamp(b.IndexModele, 1, 4)];
            h = QString::fromUtf8(HintGlisser) + QString::fromUtf8(debut ? HintDebutDe : HintFinDe) +
                qs(m ? m->expression : std::string());
          } else h = QString::fromUtf8(HintGlisser);
          // The drawing found while hovering is forgotten at once, so that it does not count as
          // selected; a right click searches again for itself.
          g.DessinCourant = nullptr;
        } else {
          f.PaintBox[gi]->setCursor(Qt::ArrowCursor);
          // These tests run from the weakest hint to the strongest: each later one that applies
          // overwrites h, so the zoom hint wins over the others.
          if (reglagesGraphe().selectionVecteurs) h = QString::fromUtf8(HintVecteur);
          if (g.indicateur && x < g.LargCarac) h = QString::fromUtf8(HintIndicateur);
          if (f.indexPointCourant >= 0) {
            const Tpage* page = ctx().pageCouranteP();
            h = QString::fromUtf8(page && page->getPointActif(f.indexPointCourant) ? HintSupprDesactive : HintSupprActive);
          }
          if (f.CurMovePermis) h = QString::fromUtf8(HintZoomDeplace);
        }
      } else if (dessinGlisse_ && g.DessinCourant) {
        Tdessin* d = g.DessinCourant;
        if (g.posDessinCourant == sdCadre) {
          // While a framed drawing is dragged only a rubber rectangle of its size moves; the
          // drawing itself gets its new position on release.
          Trect r = d->cadre;
          const int w = r.Width(), ht = r.Height();
          // The centre is kept half a frame away from the edges. With w = 100 and Right = 640 it
          // stays in 50..590. The inner max keeps the upper limit from falling below the lower
          // one, which std::clamp requires: with Right = 80 both limits are 50.
          const int cx = std::clamp(x + DeltaXcadre, w / 2, std::max(w / 2, g.LimiteFenetre.Right - w / 2));
          const int cy = std::clamp(y + DeltaYcadre, ht / 2, std::max(ht / 2, g.LimiteFenetre.Bottom - ht / 2));
          // The right side is computed as left + w, not centre + w / 2, so that an odd size
          // survives the integer halving: w = 101 gives cx - 50 to cx + 51.
          g.superposition.rectElastique = {cx - w / 2, cy - ht / 2, cx - w / 2 + w, cy - ht / 2 + ht};
          g.superposition.elastique = true;
        } else {
          // A line, unlike a frame, is changed directly during the drag; the rubber line is then
          // read back from its pixel ends, so it shows what AffectePosition made of the mouse
          // position and the shift key.
          d->AffectePosition(x + DeltaXcadre, y + DeltaYcadre, s.shift, g.posDessinCourant);
          g.superposition.ligneElastique = true;
          g.superposition.rectLigne = {d->x1i, d->y1i, d->x2i, d->y2i};
        }
        f.PaintBox[gi]->update();
      } else if (BorneSelect.style != bsAucune) {
        // The bound follows the mouse here, but the page's Debut and Fin are written on release,
        // through AppliqueBorne.
        g.SetBorne(x, y, BorneSelect);
        f.PaintBox[gi]->Invalide();
      } else if (methode == lrEquivalenceManuelle && g.EquivalenceCourante) {
        const int W = g.LimiteFenetre.Width(), H = g.LimiteFenetre.Height();
        // Outside an inner area of the window the equivalence stays where it was. For 800 x 640
        // pixels the pointer must lie strictly between 100 and 750 across and between 20 and 600
        // down.
        if (x > 2 * W / 16 && x < W - W / 16 && y > H / 32 && y < H - 2 * H / 32) {
          g.EquivalenceCourante->Modif(x + DeltaXcadre, y + DeltaYcadre, selectEqCourant);
          f.PaintBox[gi]->Invalide();
        }
      }
      break;
    case curTexte:
    case curLigne:
      // The drawing in preparation still belongs to the tools, not to the graph; only its second
      // end follows the mouse.
      if (bas && dessinPrepare_) {
        dessinPrepare_->AffectePosition(x, y, s.shift, sdPoint2);
        g.superposition.rectLigne = {dessinPrepare_->x1i, dessinPrepare_->y1i, x, y};
        g.superposition.ligneElastique = true;
        f.PaintBox[gi]->update();
      }
      break;
    case curReticule: {
      const int k = g.cCourant;
      if (k >= 1 && k <= 3) {
        TcurseurOsc& cur = g.CurseurOsc[k];
        cur.xi = x;
        cur.yi = y;
        // A cursor that has no world of its own yet (mondeC below 1) is read in world 1.
        g.MondeRT(x, y, cur.mondeC >= 1 ? cur.mondeC : 1, cur.valeurX, cur.valeurY);
        TraceCurseurs(gi);
      }
      Lectures(gi, x, y);
      const QString f10 = QString::fromUtf8(HintF10);
      if (k <= 1) h = "|" + f10 + "\n" + QString::fromUtf8(HintBarreTrace) + "\n" + QString::fromUtf8(HintClicMesure);
      else if (k == 2) h = "|" + f10 + "\n" + QString::fromUtf8(HintClicFixe);
      else h = "|" + f10 + "\n" + QString::fromUtf8(HintClicSuppr);
      // Differences need a second cursor, so with cursor 1 or none the two labels are hidden.
      if (k >= 2) Ecarts(g);
      else {
        LabelDeltaX->hide();
        LabelDeltaY->hide();
      }
      break;
    }
    case curReticuleData:
      // Data cursors are numbered from 4. While none of them is held, the move goes on looking for
      // the nearest one, even with the button down.
      if (!bas || g.cCourant < 4) {
        g.GetCurseurProche(x, y, false);
        f.PaintBox[gi]->setCursor(g.cCourant >= 4 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        h = QString::fromUtf8(HintReticuleData) + "\n" + QString::fromUtf8(HintF10);
      } else {
        g.SetSegmentInt(x, y);
        // The current point follows the data cursor from graph 1 only; the other graphs move their
        // cursor without touching it.
        if (gi == 1) SetPointCourant(g.CurseurOsc[g.cCourant].indexPoint, g.CurseurOsc[g.cCourant].indexCourbe);
        std::vector<TligneGrille> l;
        g.SetStatusReticuleData(l);
        if (f.CurseurGrid->isVisible()) MajGrille(l);
      }
      break;
    case curEquivalence:
      CourbeEquivalence(g);
      if (Tequivalence* e = g.EquivalenceCourante) {
        // The search gets copies, so that x and y remain the true mouse position for the rest of
        // the method.
        int px = x, py = y;
        const int i = g.PointProche(px, py, g.indexCourbeEquivalence, false, methode == lrTangente);
        // A negative index means that no point was found; the tangent shown last then stays as it
        // was.
        if (i >= 0) {
          e->mondepH = g.mondeDerivee;
          e->SetValeurEquivalence(i);
          g.superposition.tangenteFugitive = e;
          f.PaintBox[gi]->update();
          if (f.CurseurGrid->isVisible()) {
            const Tgrandeur* qx = g.monde[0].Axe;
            const Tgrandeur* qy = e->varY;
            // Each row has a fallback: an axis without a quantity gives an empty name and a plain
            // number, and a slope without a unit is written as a bare real.
            MajGrille({{"n°", std::to_string(i)},
                       {qx ? qx->nom : "", ValeurTexte(const_cast<Tgrandeur*>(qx), e->ve)},
                       {qy ? qy->nom : "", ValeurTexte(const_cast<Tgrandeur*>(qy), e->phe)},
                       {TxtPente, g.UnitePente ? g.UnitePente->FormatValeurPente(e->pente) : formatReel(e->pente)}});
          }
        }
      }
      break;
    case curOrigine:
      // The pixel position is kept only for the display during the drag; the release converts it
      // to a value and puts -1 back.
      XorigineInt = x;
      f.PaintBox[gi]->update();
      h = QString::fromUtf8(HintOrigine);
      break;
    case curModeleGr:
      if (!bas) {
        f.PaintBox[gi]->setCursor(Qt::CrossCursor);
        Tborne b;
        // Control points are looked for on graph 1 only, and the loop ends with the first model
        // that supplies a hint. Bounds are tried afterwards, so a control point wins where both
        // are under the mouse.
        for (int a = 1; a <= std::clamp(ctx().NbreModele, 0, 4) && h.isEmpty() && gi == 1; ++a)
          if (const int i = ModeleGr(a).GetIndex(x, y); i > 0) {
            f.PaintBox[gi]->setCursor(Qt::PointingHandCursor);
            h = qs(ModeleGr(a).GetHint(i));
          }
        if (h.isEmpty() && g.GetBorne(x, y, b)) {
          f.PaintBox[gi]->setCursor(Qt::PointingHandCursor);
          h = QString::fromUtf8(HintGlisser);
        }
      } else if (IndexPointModeleGr > 0) {
        // the point follows the mouse and the parameters with it; the model is applied by the timer
        ModeleGr(IndexModeleGr).AffecteUnPoint(IndexPointModeleGr, x, y);
        // This flag lets TimerModeleTimer apply the model, and it also suspends the general
        // readings at the end of this method until the button is released.
        mouseMoving = true;
        f.PaintBox[gi]->Invalide();
      } else if (dessinGlisse_ && g.DessinCourant) {
        g.DessinCourant->AffectePosition(x + DeltaXcadre, y + DeltaYcadre, s.shift, g.posDessinCourant);
        f.PaintBox[gi]->update();
      } else if (BorneSelect.style != bsAucune) {
        g.SetBorne(x, y, BorneSelect);
        f.PaintBox[gi]->Invalide();
      }
      break;
    case curMove:
      // The hand tool lasts only as long as the button is held; a move without it goes back to
      // selection.
      if (!bas) SetCurseur(curSelect);
      else DeplaceMonde(x, y);
      break;
    case curReticuleModele:
      f.PaintBox[gi]->setCursor(g.GetReticuleModeleProche(x, y) ? Qt::PointingHandCursor : Qt::CrossCursor);
      h = QString::fromUtf8(HintReticuleData) + "\n" + QString::fromUtf8(HintF10);
      if (bas) g.SetReticuleModele(x, y, true, true);
      break;
    case curXMini:
    case curXMaxi:
    case curYMini:
    case curYMaxi:
      if (bas) EtireAxe(gi, x, y);
      break;
    case curZoomAv:
    case curBornes:
    case curEfface:
      if (bas) {
        // zoneZoom keeps the starting corner in Left and Top and the pointer in Right and Bottom,
        // unsorted. Only the copy r is put in order for drawing: from (200, 150) to (120, 180) it
        // becomes 120..200 by 150..180. Sorting zoneZoom itself would lose the starting corner for
        // the next move.
        zoneZoom.Right = x;
        zoneZoom.Bottom = y;
        Trect r = zoneZoom;
        if (r.Right < r.Left) std::swap(r.Left, r.Right);
        if (r.Bottom < r.Top) std::swap(r.Top, r.Bottom);
        g.RectangleGr(r);
      }
      // The eraser sets no hint of its own and so gets the local menu hint below.
      if (f.Curseur != curEfface) h = QString::fromUtf8(bas ? HintRectangle2 : HintRectangle1);
      break;
    default: break;
  }
  if (h.isEmpty()) h = QString::fromUtf8(HintMenuLocal);
  Hint(h);
  if (f.Curseur == curSelect || f.Curseur == curBornes)
    for (int i = 0; i <= 2; ++i) EffaceStatusPanel(f.HeaderXY, i);
  // The tool is read again because the switch may have changed it, as when curMove falls back to
  // curSelect.
  const Tcurseur t = f.Curseur;
  // These four tools manage their own readings, and a dragged control point needs none, so the
  // general ones would overwrite or slow them for nothing.
  if (t != curReticule && t != curReticuleData && t != curEquivalence && t != curReticuleModele && !mouseMoving)
    Lectures(gi, x, y);
  if (t == curSelect || t == curModeleGr) ResiduPointe(gi, x, y);
}

void ToutilsGraphe::BasculeVecteur(int gi, int x, int y) {
  // vector-click mode: the clicked point of the first curve that draws vectors shows its vector, or no more
  TgrapheVex& g = *f.Graphes[gi];
  for (int k = 0; k < g.courbes.Count(); ++k) {
    TCourbe& c = *g.courbes[k];
    // A curve that draws neither speed nor acceleration has no vector to show, so the next one is
    // tried.
    if (!c.trace.contient(trVitesse) && !c.trace.contient(trAcceleration)) continue;
    int px = x, py = y;
    const int i = g.PointProche(px, py, k, true, false);
    // No point found, or an index beyond the selection flags, also passes on to the next curve
    // instead of ending the search.
    if (i < 0 || i >= static_cast<int>(c.PointSelect.size())) continue;
    // The flag is inverted, so a second click on the same point hides its vector again.
    c.PointSelect.flip(static_cast<size_t>(i));
    f.PaintBox[gi]->Invalide();
    return;
  }
}

void ToutilsGraphe::EtireAxe(int gi, int x, int y) {
  // an axis end follows the mouse once it is more than 8 pixels from the last position
  TgrapheVex& g = *f.Graphes[gi];
  const bool horizontal = f.Curseur == curXMini || f.Curseur == curXMaxi;
  // Only the distance along the stretched axis counts: from xCurseur = 100, x = 108 does nothing
  // and x = 109 stretches.
  if (horizontal ? std::abs(x - xCurseur) <= 8 : std::abs(y - yCurseur) <= 8) return;
  if (horizontal) {
    g.changeEchelleX(x, xCurseur, f.Curseur == curXMaxi);
    // The reference moves up to the pointer, so the next stretch is measured from here and not
    // from the start of the drag.
    xCurseur = x;
  } else {
    g.changeEchelleY(y, yCurseur, f.Curseur == curYMaxi);
    yCurseur = y;
  }
  g.modif.ajoute(gmEchelle);
  f.RedessineGraphe(gi);
}

// Ends the drag of a bound. FinDeplaceBorne must run first: it reads BorneSelect.style to know
// which end moved, and the next line clears that style.
void ToutilsGraphe::AppliqueBorne(TgrapheVex& g) {
  FinDeplaceBorne();
  BorneSelect.style = bsAucune;
  f.RedessineGraphe(static_cast<int>(&g == f.Graphes[2].get()) + 1);
}

// Ends what the press and the moves prepared. The right button picks a menu from what lies under
// the pointer; the left one completes the gesture of the current tool, and most one-shot tools
// then return to curSelect.
void ToutilsGraphe::PaintBoxMouseUp(int gi, const TsourisGraphe& s) {
  TgrapheVex& g = *f.Graphes[gi];
  if (s.x < 0 || s.y < 0 || !g.grapheOK) return;
  mouseMoving = false;
  const int x = s.x, y = s.y;
  if (s.bouton == Qt::RightButton) {
    // A drawing under the pointer comes first, then the indicator zone, then the cursor tools; the
    // axes menu is what remains.
    if (!g.DessinCourant) g.SetDessinCourant(x, y);
    const Tcurseur t = f.Curseur;
    if (g.DessinCourant) AfficheMenu(MenuDessin, gi, x, y);
    else if (g.indicateur && x < g.LargCarac) AfficheMenu(MenuIndicateur, gi, x, y);
    else if (t == curReticule || t == curReticuleData || t == curEquivalence || t == curReticuleModele)
      AfficheMenu(MenuReticule, gi, x, y);
    else AfficheMenu(MenuAxes, gi, x, y);
    return;
  }
  if (s.bouton != Qt::LeftButton) return;
  const TligneRappel methode = dossiers().MethodeTangente;
  switch (f.Curseur) {
    case curSelect:
      if (dessinGlisse_ && g.DessinCourant) {
        Tdessin* d = g.DessinCourant;
        // The rubber shapes are removed before the drawing takes its final place and the graph is
        // redrawn.
        g.EffaceElastique();
        d->AffectePosition(x + DeltaXcadre, y + DeltaYcadre, s.shift, g.posDessinCourant);
        g.DessinCourant = nullptr;
        dessinGlisse_ = false;
        ctx().ModifFichier = true;
        f.RedessineGraphe(gi);
        break;
      }
      dessinGlisse_ = false;
      g.EffaceElastique();
      if (methode == lrEquivalenceManuelle && g.EquivalenceCourante) {
        // Modif tells whether the equivalence changed. If not, the release goes on below as an
        // ordinary one and may still end a bound drag or toggle a vector; the current equivalence
        // is dropped in both cases.
        const bool change = g.EquivalenceCourante->Modif(x + DeltaXcadre, y + DeltaYcadre, selectEqCourant);
        g.EquivalenceCourante = nullptr;
        if (change) {
          f.RedessineGraphe(gi);
          break;
        }
      }
      if (BorneSelect.style != bsAucune) AppliqueBorne(g);
      else if (reglagesGraphe().selectionVecteurs) BasculeVecteur(gi, x, y);
      break;
    case curTexte:
    case curLigne: {
      g.superposition.ligneElastique = false;
      if (!dessinPrepare_) break;
      // Ownership passes to this local pointer, so a drawing that is refused below is destroyed on
      // leaving the case.
      std::unique_ptr<Tdessin> d = std::move(dessinPrepare_);
      d->Fgraphe = &g;
      bool ajoute;
      if (d->isTexte) {
        // For a text, the answer of LitOption decides whether the drawing is kept.
        ajoute = d->LitOption(g);
      } else {
        d->AffectePosition(x, y, s.shift, sdPoint2);
        // A line must span more than 2 pixels, width and height added: 1 + 1 is refused as a plain
        // click, 2 + 1 is accepted.
        ajoute = std::abs(d->x2i - d->x1i) + std::abs(d->y2i - d->y1i) > 2;
        if (!ajoute) AfficheErreur(MsgLigneGlisser);
      }
      if (ajoute) {
        // The graph's list takes over the drawing here; release() keeps the local pointer from
        // deleting it as well.
        g.Dessins.Add(d.release());
        ctx().ModifFichier = true;
        f.RedessineGraphe(gi);
      }
      g.DessinCourant = nullptr;
      SetCurseur(curSelect);
      break;
    }
    case curEfface: EffaceZone(x, y); break;
    case curReticuleData:
    case curReticuleModele: f.PaintBox[gi]->update(); break;
    case curEquivalence:
      if (Ydrag > 0) {
        // Ydrag counts ordinates from 1 and curves are indexed from 0, so Ydrag = 2 already
        // matches curve 1 and needs no search.
        if (methode == lrTangente && Ydrag != g.indexCourbeEquivalence + 1) {
          // that ordinate's curve becomes the equivalence curve
          for (int k = 0; k < g.courbes.Count(); ++k)
            if (g.courbes[k]->varY && Quantite(g.coordonnee[Ydrag].codeY) == g.courbes[k]->varY &&
                g.courbes[k]->Pag == ctx().pageCourante) {
              g.indexCourbeEquivalence = k;
              g.resetCourbeDerivee();
              break;
            }
        }
        // The dragged ordinate is forgotten whether or not a curve was found, so that the next
        // release does not handle it again.
        Ydrag = 0;
      }
      break;
    case curOrigine: {
      XorigineInt = -1;
      double vy;
      // The position is converted in world 1 and only the abscissa is kept; xOrigine must be set
      // before the message below is posted.
      g.MondeRT(x, y, 1, f.xOrigine, vy);
      SetCurseur(curSelect);
      f.PosteMessage(WM_VexOrigine, 0);
      break;
    }
    case curZoomAv: {
      g.EffaceElastique();
      // The corners are sorted, so the zoom can be drawn in any direction; a rectangle without
      // width or height only puts the tool back to selection.
      Trect r{std::min(zoneZoom.Left, x), std::min(zoneZoom.Top, y), std::max(zoneZoom.Left, x),
              std::max(zoneZoom.Top, y)};
      SetCurseur(curSelect);
      if (r.Width() > 0 && r.Height() > 0) {
        g.AffecteZoomAvant(r, true);
        g.useDefault = true;
        f.CurMovePermis = true;
        g.modif.ajoute(gmEchelle);
        f.RedessineGraphe(gi);
      }
      break;
    }
    case curModeleGr:
      // The timer is stopped first, then the point takes its final position and the model is
      // applied once more, so that a last small move the timer ignored is not lost.
      TimerModele->stop();
      if (IndexPointModeleGr > 0) {
        ModeleGr(IndexModeleGr).AffecteUnPoint(IndexPointModeleGr, x, y);
        f.AppliqueModeleGraphique(IndexModeleGr);
      } else if (dessinGlisse_ && g.DessinCourant) {
        g.DessinCourant->AffectePosition(x + DeltaXcadre, y + DeltaYcadre, s.shift, g.posDessinCourant);
        g.DessinCourant = nullptr;
        dessinGlisse_ = false;
        f.RedessineGraphe(gi);
      } else if (BorneSelect.style != bsAucune) {
        AppliqueBorne(g);
      }
      IndexPointModeleGr = 0;
      break;
    case curBornes: BornesZone(x, y); break;
    case curMove: SetCurseur(curSelect); break;
    case curXMini:
    case curXMaxi:
    case curYMini:
    case curYMaxi:
      // EtireAxe reads the tool to know which end to stretch, so it has to run before the return
      // to curSelect.
      EtireAxe(gi, x, y);
      SetCurseur(curSelect);
      f.RedessineGraphe(gi);
      break;
    default: break;
  }
}

// The position and the menu are recorded before anything is shown, and the three menus that have a
// preparation method go through it first. popup() returns at once, so the caller does not wait for
// a choice.
void ToutilsGraphe::AfficheMenu(QMenu* m, int gi, int x, int y) {
  if (!m) return;
  pointMenu = {x, y};
  dernierMenu = m;
  const QPoint global = f.PaintBox[gi]->mapToGlobal(QPoint(x, y));
  if (m == MenuAxes) MenuAxesPopup();
  else if (m == MenuReticule) MenuReticulePopup();
  else if (m == MenuIndicateur) MenuIndicateurPopup();
  // offscreen tests read the menu without running it
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;
  m->popup(global);
}

// ---------------------------------------------------------------------------------------------------------------
// actions that end a drag

void ToutilsGraphe::ApresEffacement(bool efface, TgrapheVex& g, int x, int y) {
  // When no point was erased, the same gesture is tried as the removal of a cursor at that
  // position; the graph is redrawn only if one was removed.
  if (efface) EnvoieMaj(majPointsGraphe, 0);
  else if (g.SupprReticule(x, y)) f.RedessineGraphe(indexGrCourantDe(f, g));
  // The eraser stays active after the gesture only while Effaces is set.
  if (!Effaces) SetCurseur(curSelect);
}

void ToutilsGraphe::EffaceZone(int x, int y) {
  TgrapheVex& g = G();
  auto& c = ctx();
  g.EffaceElastique();
  zoneZoom.Right = x;
  zoneZoom.Bottom = y;
  Tpage* page = c.pageCouranteP();
  bool efface = false;
  if (page && page->nmes() > 0) {
    // A click, or a rectangle without width or height, aims at a single point: the one PointProche
    // finds on curve 0.
    if (zoneZoom.Width() == 0 || zoneZoom.Height() == 0) {
      int px = x, py = y;
      const int i = g.courbes.Count() > 0 ? g.PointProche(px, py, 0, false, false) : -1;
      if (i >= 0 && i < page->nmes()) {
        // Comparing the row counts tells whether the page really dropped the row; only then is the
        // change announced.
        const int avant = page->nmes();
        page->SupprimeLignes(i, i);
        efface = page->nmes() < avant;
      }
    } else {
      double x1, y1, x2, y2;
      // The pixel corners become values in world 1, to go with the codes of the first coordinate
      // pair passed to EffacePage.
      g.MondeRT(zoneZoom.Left, zoneZoom.Top, 1, x1, y1);
      g.MondeRT(zoneZoom.Right, zoneZoom.Bottom, 1, x2, y2);
      const TcodeGrandeur cx = g.coordonnee[1].codeX, cy = g.coordonnee[1].codeY;
      efface = page->EffacePage(cx, cy, x1, y1, x2, y2);
      if (g.superposePage && c.NbrePages > 1 && OuiNon(MsgToutesPages)) {
        // efface stands on the right of ||, so EffacePage runs for every other active page even
        // after an earlier one has erased something.
        for (int p = 1; p <= c.NbrePages; ++p)
          if (p != c.pageCourante && c.pages[p]->Active) efface = c.pages[p]->EffacePage(cx, cy, x1, y1, x2, y2) || efface;
      }
    }
  }
  ApresEffacement(efface, g, x, y);
}

// Turns the drawn rectangle into the interval of the active model: finds the ordinate it applies
// to, takes the first and last rows inside, sets the activity of the points, then offers a new
// model or updates the existing one.
void ToutilsGraphe::BornesZone(int x, int y) {
  auto& c = ctx();
  TgrapheVex& g = G();
  EffaceStatusPanel(f.HeaderXY, 0);
  g.EffaceElastique();
  zoneZoom.Right = x;
  zoneZoom.Bottom = y;
  // The tool is reset before the checks, so each early return below leaves the program in
  // selection mode.
  SetCurseur(curSelect);
  if (zoneZoom.Width() == 0 || zoneZoom.Height() == 0) return;
  Tpage* page = c.pageCouranteP();
  if (!page) return;
  const int k = std::clamp(f.BorneActive, 1, 4);
  const int n = page->nmes();
  const TcodeGrandeur codeX = g.monde[0].Axe ? IndexNom(g.monde[0].Axe->nom) : grandeurInconnue;
  // The world whose axis is the ordinate of the active model is preferred; failing that, the first
  // world with an axis is used. Zero means none found and ends the method.
  TindiceMonde w = 0;
  if (k <= c.NbreModele && c.fonctionTheorique[k])
    for (TindiceMonde m = 1; m <= 3 && w == 0; ++m)
      if (g.monde[m].Axe && IndexNom(g.monde[m].Axe->nom) == c.fonctionTheorique[k]->indexY) w = m;
  for (TindiceMonde m = 1; m <= 3 && w == 0; ++m)
    if (g.monde[m].Axe) w = m;
  if (w == 0 || codeX == grandeurInconnue || !page->ValeurVar[codeX]) return;
  const TcodeGrandeur codeY = IndexNom(g.monde[w].Axe->nom);
  if (codeY == grandeurInconnue || !page->ValeurVar[codeY]) return;
  double x1, y1, x2, y2;
  g.MondeRT(zoneZoom.Left, zoneZoom.Top, w, x1, y1);
  g.MondeRT(zoneZoom.Right, zoneZoom.Bottom, w, x2, y2);
  const TVecteur& X = *page->ValeurVar[codeX];
  const TVecteur& Y = *page->ValeurVar[codeY];
  // Rows are read only as far as the page and both columns reach, as the columns may differ in
  // length.
  const int lim = std::min<int>(n, static_cast<int>(std::min(X.size(), Y.size())));
  auto dedans = [&](int r) {
    // The product is negative only strictly between the two corners, whichever is larger. With
    // corners 2 and 5, X = 3 gives -2 and is inside, X = 6 gives 4 and X = 5 gives 0, both
    // outside.
    const double a = (X[r] - x1) * (X[r] - x2), b = (Y[r] - y1) * (Y[r] - y2);
    return !(a >= 0) && !(b >= 0);  // NaN counts as inside
  };
  int debut = -1, fin = -1;
  for (int r = 0; r < lim; ++r)
    if (dedans(r)) {
      if (debut < 0) debut = r;
      fin = r;
    }
  if (debut < 0) {
    // no row inside: the interval and the activity stay as they were
    SetStatusPanel(f.HeaderXY, 0, QString::fromUtf8(MsgAucunPointBornes));
    return;
  }
  page->Debut[k] = debut;
  page->Fin[k] = fin;
  g.borneVisible = true;
  // Points are switched off one by one only for the first interval, with at most one model and
  // fewer than 2048 rows. Otherwise the rows, up to 2048, are all made active, because rows left
  // out for one interval may belong to another.
  if (n >= 2048 || c.NbreModele > 1 || k != 1) {
    for (int r = 0; r < std::min(n, 2048); ++r) page->setPointActif(r, true);
  } else {
    // The interval runs from first to last row inside and may hold rows outside the rectangle. If
    // rows 3, 4 and 6 are inside, the interval is 3..6, row 5 becomes inactive and the bounds are
    // hidden.
    for (int r = 0; r < n; ++r) {
      const bool actif = r >= debut && r <= fin && dedans(r);
      page->setPointActif(r, actif);
      if (!actif && r >= debut && r <= fin) g.borneVisible = false;
    }
  }
  if (k == c.NbreModele + 1 && k <= 4 && c.fonctionTheorique[static_cast<size_t>(k)]) {
    // a new interval: its model chosen on the manual page of the model choice
    Tmodele& m = *c.fonctionTheorique[static_cast<size_t>(k)];
    m.indexX = codeX;
    m.indexY = codeY;
    TChoixModeleDlg& d = ChoixModeleDlg();
    d.AppelVarevo = false;
    // The dialog receives the coordinates of this graph; its slots beyond MaxOrdonnee are emptied
    // so that none keeps an older value.
    for (int i = 1; i <= 6; ++i)
      d.coordonnee[static_cast<size_t>(i)] = i <= MaxOrdonnee ? g.coordonnee[static_cast<size_t>(i)] : TCoordonnee{};
    d.PageControl->setCurrentIndex(0);
    if (d.Execute() == QDialog::Accepted) {
      if (d.ModeleChoisi != mgManuel) {
        f.DebutModeleGraphique(d.CoordChoisie() + 1, false);
        return;
      }
      // The number of models is read again after the dialog, and the last one is taken as the
      // model just chosen. This n hides the row count above.
      const int n = std::clamp(c.NbreModele, 1, 4);
      const Tmodele& dernier = *c.fonctionTheorique[static_cast<size_t>(n)];
      if (!dernier.enTete.empty()) {
        // The new line is added to the existing ones, or stands alone when the dialog asks for the
        // old model to be erased.
        std::vector<std::string> lignes = d.EffaceModele ? std::vector<std::string>{} : f.LignesModele();
        lignes.push_back(dernier.enTete + "=" + dernier.expression);
        f.RemplaceLignesModele(lignes);
        f.etatModele.vide();
        if (!f.PanneauModeleOuvert()) f.AfficheModelisation(true);
        f.LanceAjustement(dernier.genreC == g_fonction);
      }
      f.RedessineGraphe(f.indexGrCourant);
      return;
    }
  }
  // Reached with an interval of an existing model, or after the dialog was cancelled. A built
  // linear model is fitted again at once; another one is only marked as not calculated, and the
  // focus goes to its parameters if the panel is open.
  if (f.etatModele.contient(ModeleDefini)) {
    if (f.etatModele.contient(ModeleConstruit) && f.etatModele.contient(ModeleLineaire)) {
      f.LanceAjustement(true);
    } else {
      page->ModeleCalcule = false;
      page->ModeleErrone = false;
      g.modif.ajoute(gmModele);
      if (f.PanneauModeleOuvert()) f.FocusParametre();
    }
  }
  f.RedessineGraphe(f.indexGrCourant);
}

// Copies the moved end from the curve to the page. The curve's DebutC and finC must already hold
// the new position.
void ToutilsGraphe::FinDeplaceBorne() {
  TgrapheVex& g = G();
  const TCourbe* c = g.courbes[BorneSelect.IndexCourbe];
  Tpage* page = ctx().pageCouranteP();
  // An empty or reversed interval is not copied; the page keeps its former bounds.
  if (!c || !page || c->DebutC >= c->finC) return;
  const int m = std::clamp(BorneSelect.IndexModele, 1, 4);
  switch (BorneSelect.style) {
    case bsFin:
    case bsFinVert: page->Fin[m] = c->finC; break;
    case bsDebut:
    case bsDebutVert: page->Debut[m] = c->DebutC; break;
    default: return;
  }
  // Only a built linear model is fitted again here; for the others the new bound is just stored.
  if (f.etatModele.contient(ModeleConstruit) && f.etatModele.contient(ModeleLineaire)) f.LanceAjustement(true);
}

void ToutilsGraphe::DeplaceMonde(int x, int y) {
  TgrapheVex& g = G();
  // the graph follows the hand; it moves once the pointer is 9 pixels from the reference, by the whole offset
  if (std::abs(x - zoneZoom.Left) + std::abs(y - zoneZoom.Top) < 9) return;
  auto decale = [&](TindiceMonde m, int pixels) {
    Tmonde& w = g.monde[m];
    // A zero or non-finite scale cannot turn pixels into values, so that world stays put.
    if (w.a == 0 || !std::isfinite(w.a)) return;
    // a is in pixels per unit: with a = 50, a move of 100 pixels gives d = 2 and the range 0..10
    // becomes -2..8. A negative a reverses the shift by itself.
    const double d = pixels / w.a;
    w.mini -= d;
    w.maxi -= d;
    w.defini = true;
  };
  decale(0, x - zoneZoom.Left);
  decale(1, y - zoneZoom.Top);
  // decale marks the world as defined, so world 2 must be tested first or an unused one would
  // become defined.
  if (g.monde[2].defini) decale(2, y - zoneZoom.Top);
  g.useDefault = true;
  g.modif.ajoute(gmEchelle);
  f.RedessineGraphe(indexGrCourantDe(f, g));
  // The pointer becomes the new reference; otherwise the next move would add the same offset
  // again.
  zoneZoom = {x, y, x, y};
}

// Draws the rubber rectangle from the starting corner to (x, y) in sorted order; zoneZoom itself
// is not changed, so the start stays valid for the next step.
void ToutilsGraphe::EtireZoneGeste(int x, int y) {
  TgrapheVex& g = G();
  Trect r;
  r.Left = std::min(zoneZoom.Left, x);
  r.Top = std::min(zoneZoom.Top, y);
  r.Right = r.Left + std::abs(x - zoneZoom.Left);
  r.Bottom = r.Top + std::abs(y - zoneZoom.Top);
  g.RectangleGr(r);
}

// Moves the selected bound to the nearest point of its curve and writes the page and the curve
// together, without waiting for a release. It starts no fit.
void ToutilsGraphe::DeplaceBorneGeste(int x, int y) {
  TgrapheVex& g = G();
  Tpage* page = ctx().pageCouranteP();
  TCourbe* c = g.courbes[BorneSelect.IndexCourbe];
  if (!page || !c) return;
  int px = x, py = y;
  const int i = g.PointProche(px, py, BorneSelect.IndexCourbe, false, false);
  if (i <= 0) return;
  const int k = std::clamp(f.BorneActive, 1, 4);
  if (BorneSelect.style == bsDebut || BorneSelect.style == bsDebutVert) {
    page->Debut[k] = i;
    c->DebutC = i;
  } else {
    page->Fin[k] = i;
    c->finC = i;
  }
  g.SetBorne(px, py, BorneSelect);
  f.PaintBox[indexGrCourantDe(f, g)]->Invalide();
}

void ToutilsGraphe::TimerModeleTimer() {
  // the model follows a dragged control point only when the mouse moved more than 2 pixels since the last tick
  const Tpixel ici = souris;
  if (mouseMoving && IndexPointModeleGr > 0 && Manhattan(ici.x, ici.y, oldCursorPos.x, oldCursorPos.y) > 2)
    f.AppliqueModeleGraphique(IndexModeleGr);
  // The timer stops itself on the first tick after the tool has changed, whichever way the tool
  // was left.
  if (f.Curseur != curModeleGr) TimerModele->stop();
  // The reference moves on at each tick, even without an update, so small steps do not add up; the
  // release applies the final position.
  oldCursorPos = ici;
}
