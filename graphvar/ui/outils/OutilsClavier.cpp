// The keyboard of the variables graph (shortcut keys first, then keys by tool, then the space bar) and the touch
// gestures of its graphs.
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTableWidget>
#include <QToolButton>
#include <cmath>

#include "base/Services.h"
#include "data/Liaison.h"
#include "model/ReglagesGraphe.h"
#include "text/Dossiers.h"
#include "graphvar/ui/fenetre/GrapheVariab.h"
#include "graphvar/ui/outils/Outils.h"

namespace {
// F10 saves a position with these four tools; FormShortCut and ToucheReservee both ask here, so
// the key that is reserved and the key that is handled stay in step.
bool Reticule(Tcurseur t) { return t == curReticule || t == curReticuleData || t == curEquivalence || t == curReticuleModele; }
}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// deletions by key

bool ToutilsGraphe::SupprimePointCourant() {
  // the current point's row, with the tools that keep one
  const Tcurseur t = f.Curseur;
  // With another tool the key is left unused, so no data row is removed by accident while drawing
  // or erasing.
  if (t != curSelect && t != curReticule && t != curReticuleData && t != curEquivalence) return false;
  Tpage* page = ctx().pageCouranteP();
  const int r = f.indexPointCourant;
  // The index can be -1 (no current point) or past the end when the page has fewer rows than
  // before; both leave the data alone.
  if (!page || r < 0 || r >= page->nmes()) return false;
  page->SupprimeLignes(r, r);
  // Row r now holds another measurement or none, so the index is dropped before the update is
  // sent. A second Delete then removes nothing here until a point is made current again.
  f.indexPointCourant = -1;
  EnvoieMaj(majPointsGraphe, 0);
  return true;
}

// Removes every tangent of the current page that has its contact point or one of its two ends less
// than 12 pixels from (x, y), counted as |dx| + |dy|: an offset of 5 and 6 gives 11 and hits, 6
// and 6 gives 12 and misses. Returns whether one went, which lets the caller stop before trying
// another deletion.
bool ToutilsGraphe::SupprimeTangenteProche(TgrapheVex& g, int x, int y) {
  const int p = ctx().pageCourante;
  // p indexes Equivalences, so it is checked before the list is reached.
  if (p < 1 || p > 32) return false;
  TlisteEquivalence& l = g.Equivalences[p];
  bool une = false;
  // Walked from the end because Delete(i) shifts the later entries, which have been seen already.
  for (int i = l.Count() - 1; i >= 0; --i) {
    const Tequivalence& e = *l[i];
    int xi, yi;
    // The contact point is stored in graph values and converted through world 1, whereas the ends
    // x1i, y1i, x2i, y2i are used directly as pixels.
    g.WindowRT(e.ve, e.phe, 1, xi, yi);
    auto pres = [&](int px, int py) { return !codePixel(px) && !codePixel(py) && Manhattan(px, py, x, y) < 12; };
    if (pres(xi, yi) || pres(e.x1i, e.y1i) || pres(e.x2i, e.y2i)) {
      l.Delete(i);
      une = true;
    }
  }
  if (une) f.PaintBox[f.indexGrCourant]->Invalide();
  return une;
}

// Two searches in one. With toutes false it looks at lrReticule marks, by their position in world
// 1, and stops at the first hit; m is not used. With toutes true it also takes lrX, lrY and
// lrPente marks, tests both their ends too, converts through world m and removes every hit. The
// space bar uses the second form to turn marks off.
bool ToutilsGraphe::SupprimeEpingleProche(TgrapheVex& g, int x, int y, bool toutes, TindiceMonde m) {
  const int p = ctx().pageCourante;
  if (p < 1 || p > 32) return false;
  TlisteEquivalence& l = g.Equivalences[p];
  bool une = false;
  for (int i = 0; i < l.Count(); ++i) {
    const Tequivalence& e = *l[i];
    const TligneRappel k = e.ligneRappel;
    const bool genre = toutes ? (k == lrReticule || k == lrX || k == lrY || k == lrPente) : k == lrReticule;
    if (!genre) continue;
    auto pres = [&](double vx, double vy) {
      int xi, yi;
      g.WindowRT(vx, vy, toutes ? m : 1, xi, yi);
      return !codePixel(xi) && !codePixel(yi) && Manhattan(xi, yi, x, y) < 12;
    };
    if (pres(e.ve, e.phe) || (toutes && (pres(e.x1, e.y1) || pres(e.x2, e.y2)))) {
      l.Delete(i);
      une = true;
      if (!toutes) break;
      // The following entry has slid into place i; stepping back cancels the loop's increment.
      // After deleting entry 2, the old entry 3 is examined next at index 2.
      --i;
    }
  }
  if (une) f.PaintBox[f.indexGrCourant]->Invalide();
  return une;
}

// ---------------------------------------------------------------------------------------------------------------
// the keys

bool ToutilsGraphe::FormShortCut(QKeyEvent* k) {
  const int touche = k->key();
  const bool ctrl = k->modifiers() & Qt::ControlModifier;
  TgrapheVex& g = G();
  // Either interrupt key drops the tool in hand and goes back to selection; when selection is
  // already active the key falls through and is reported unused.
  if ((touche == Qt::Key_Cancel || (ctrl && touche == Qt::Key_Pause)) && f.Curseur != curSelect) {
    SetCurseur(curSelect);
    f.RedessineGraphe(f.indexGrCourant);
    return true;
  }
  switch (touche) {
    case Qt::Key_Delete:
      // Delete tries its targets in order: the selected annotation, then a reticle mark under the
      // pointer, then the current data row. One press removes from the first that applies, so the
      // data goes last.
      if (f.Curseur == curSelect && g.DessinCourant) {
        g.SupprimeDessin(g.DessinCourant);
        // The pointer is cleared so that a later key or redraw does not use the annotation just
        // removed.
        g.DessinCourant = nullptr;
        f.RedessineGraphe(f.indexGrCourant);
        return true;
      }
      // The pointer must be inside the graph, otherwise souris holds an old position and a mark
      // far from the user's attention could go.
      if ((f.Curseur == curSelect || f.Curseur == curReticule || f.Curseur == curReticuleData) && sourisDedans &&
          SupprimeEpingleProche(g, souris.x, souris.y, false, 1))
        return true;
      // A false result lets Touche pass the same key to FormKeyDown, which looks for tangents and
      // for an annotation under the pointer.
      return SupprimePointCourant();
    case Qt::Key_F3:
      if (f.PanneauModeleOuvert()) {
        f.AjusteBtnClick();
        return true;
      }
      return false;
    case Qt::Key_F4:
      if (ctx().ContientAleatoire) {
        // When the tirage hook is set it replaces the button's click; the two are not both run.
        if (tirage) tirage();
        else f.RandomBtn->click();
        return true;
      }
      return false;
    case Qt::Key_F9:
      f.AfficheModelisation(!f.PanneauModeleOuvert());
      return true;
    case Qt::Key_F10:
      if (Reticule(f.Curseur)) {
        SavePosItemClick();
        return true;
      }
      return false;
    default: return false;
  }
}

// Moves the pointer by (dx, dy) pixels, kept inside the paint box, then replays the result as a
// mouse move, so readings and drags follow the keys just as they follow the mouse.
void ToutilsGraphe::DeplacePointeur(int dx, int dy) {
  // a virtual pointer drives the same move logic; the real one follows where the platform lets it
  const int gi = f.indexGrCourant;
  TpaintBoxGraphe* b = f.PaintBox[gi];
  // The inner max keeps the upper bound at 0 or more for a box of zero width; std::clamp needs its
  // bounds in order.
  souris.x = std::clamp(souris.x + dx, 0, std::max(0, b->width() - 1));
  souris.y = std::clamp(souris.y + dy, 0, std::max(0, b->height() - 1));
  const QString plateforme = QGuiApplication::platformName();
  if (plateforme == QLatin1String("xcb")) QCursor::setPos(b->mapToGlobal(QPoint(souris.x, souris.y)));
  TsourisGraphe s;
  s.genre = TsourisGraphe::deplacement;
  s.x = souris.x;
  s.y = souris.y;
  // The buttons last seen are passed on, so a drag begun with the mouse continues under the arrow
  // keys.
  s.boutons = boutons;
  PaintBoxMouseMove(gi, s);
}

// Steps a row index without checking it: row 3 with PgUp becomes -7, and the callers clamp it to
// 0. End is left to them because it needs the row count. Up goes forward in the rows, and PgUp
// goes back.
void ToutilsGraphe::ToucheReticule(int touche, int& r) {
  switch (touche) {
    case Qt::Key_PageUp: r -= 10; break;
    case Qt::Key_PageDown: r += 10; break;
    case Qt::Key_Home: r = 0; break;
    case Qt::Key_Left:
    case Qt::Key_Down: r -= 1; break;
    case Qt::Key_Up:
    case Qt::Key_Right: r += 1; break;
    default: break;
  }
}

// Offers the key to the Alt combinations, the animation and then the current tool, which falls
// back on generales for what it does not treat itself. The return value tells Touche whether to go
// on to FormKeyPress.
bool ToutilsGraphe::FormKeyDown(QKeyEvent* k) {
  const int touche = k->key();
  const bool shift = k->modifiers() & Qt::ShiftModifier;
  const bool pave = k->modifiers() & Qt::KeypadModifier;
  if (k->modifiers() & Qt::AltModifier) {
    if (touche == Qt::Key_C) f.CoordonneesItemClick();
    else if (touche == Qt::Key_I) ImprimeGrItemClick();
    // Each Alt combination is consumed, even one that does nothing here.
    return true;
  }
  const bool toucheAnim = touche == Qt::Key_PageUp || touche == Qt::Key_PageDown || touche == Qt::Key_End ||
                          touche == Qt::Key_Home || touche == Qt::Key_Left || touche == Qt::Key_Right ||
                          touche == Qt::Key_Up || touche == Qt::Key_Down;
  // Asked before the pointer test, so a running animation answers its keys even when the pointer
  // is outside the graph.
  if (toucheAnim && toucheAnimation && toucheAnimation(touche, shift)) return true;
  TgrapheVex& g = G();
  TpaintBoxGraphe* b = f.PaintBox[f.indexGrCourant];
  // What follows acts at the pointer's position, which means nothing once the pointer has left the
  // graph.
  if (!sourisDedans || souris.x < 0 || souris.y < 0 || souris.x > b->width() || souris.y > b->height()) return false;
  const int gi = f.indexGrCourant;
  // Deletion and pointer movement shared by the tools. Deletion goes from the nearest tangents
  // (selection tool) to the annotation under the pointer, then to the current row.
  auto generales = [&]() -> bool {
    if (touche == Qt::Key_Backspace || touche == Qt::Key_Delete || (pave && touche == Qt::Key_Period)) {
      if (f.Curseur == curSelect && SupprimeTangenteProche(g, souris.x, souris.y)) return true;
      g.SetDessinCourant(souris.x, souris.y);
      if (g.DessinCourant && g.posDessinCourant != sdNone) {
        g.SupprimeDessin(g.DessinCourant);
        g.DessinCourant = nullptr;
        f.RedessineGraphe(gi);
        return true;
      }
      return SupprimePointCourant();
    }
    if (touche == Qt::Key_Escape) return true;
    const int pas = shift ? 4 : 1;
    switch (touche) {
      // The page keys move sideways, 16 pixels at a time, whatever the state of Shift.
      case Qt::Key_PageUp: DeplacePointeur(-16, 0); return true;
      case Qt::Key_PageDown: DeplacePointeur(16, 0); return true;
      case Qt::Key_Left:
      case Qt::Key_4: DeplacePointeur(-pas, 0); return touche == Qt::Key_Left || pave;
      case Qt::Key_Up:
      case Qt::Key_8: DeplacePointeur(0, -pas); return touche == Qt::Key_Up || pave;
      case Qt::Key_Right:
      case Qt::Key_6: DeplacePointeur(pas, 0); return touche == Qt::Key_Right || pave;
      case Qt::Key_Down:
      case Qt::Key_2: DeplacePointeur(0, pas); return touche == Qt::Key_Down || pave;
      default: return false;
    }
  };
  const bool toucheRet = touche == Qt::Key_Return || touche == Qt::Key_Enter || touche == Qt::Key_PageUp ||
                         touche == Qt::Key_PageDown || touche == Qt::Key_End || touche == Qt::Key_Home ||
                         touche == Qt::Key_Left || touche == Qt::Key_Down || touche == Qt::Key_Up ||
                         touche == Qt::Key_Right;
  switch (f.Curseur) {
    case curTexte:
    case curLigne:
      if (touche == Qt::Key_Escape) {
        // Abandons the annotation being prepared. DessinCourant may point to it, so it is cleared
        // along with it; the tool stays in hand, unlike Escape with the eraser or the reticles.
        dessinPrepare_.reset();
        g.DessinCourant = nullptr;
        g.superposition.ligneElastique = false;
        b->update();
        return true;
      }
      return generales();
    case curEfface:
    case curReticule:
      if (touche == Qt::Key_Escape) {
        SetCurseur(curSelect);
        return true;
      }
      return generales();
    case curReticuleData: {
      if (touche == Qt::Key_Escape) {
        SetCurseur(curSelect);
        return true;
      }
      if (!toucheRet) return generales();
      g.GetCurseurProche(souris.x, souris.y, true);
      const int c = g.cCourant;
      // Cursors 4 and 5 are the pair handled here; with another one current the key is swallowed
      // and nothing moves.
      if (c < 4 || c > 5) return true;
      const TCourbe* courbe = g.courbes[g.CurseurOsc[c].indexCourbe];
      const Tpage* page = ctx().pageCouranteP();
      int r = g.CurseurOsc[c].indexPoint;
      const int n = page ? page->nmes() : 0;
      if (touche == Qt::Key_End) r = n - 1;
      else ToucheReticule(touche, r);
      // The row must exist both in the page and on the curve. With 50 rows and a last curve index
      // of 39, PgDn from row 35 gives 45, brought back to 39. An empty page or a missing curve
      // gives 0.
      r = std::clamp(r, 0, std::max(0, std::min(n - 1, courbe ? courbe->DernierIndex() : 0)));
      if (gi == 1) SetPointCourant(r, 0);
      g.SetSegmentReal(r);
      if (f.CurseurGrid->isVisible()) {
        std::vector<TligneGrille> l;
        g.SetStatusReticuleData(l);
        MajGrille(l);
      }
      return true;
    }
    case curEquivalence: {
      CourbeEquivalence(g);
      Tequivalence* e = g.EquivalenceCourante;
      if (!e || !toucheRet) return generales();
      int px = e->vei, py = e->phei;
      // The row is found again from the tangent's pixel position, so the arrows step from the
      // point nearest to where it is drawn.
      int r = g.PointProche(px, py, g.indexCourbeEquivalence, false, false);
      const Tpage* page = ctx().pageCouranteP();
      const int n = page ? page->nmes() : 0;
      // Enter fixes the tangent at this row and redraws the graph. Without a near point it falls
      // through instead, and the tangent is placed on row 0.
      if ((touche == Qt::Key_Return || touche == Qt::Key_Enter) && r >= 0) {
        g.AjouteEquivalence(r, false);
        if (gi == 1) SetPointCourant(r, g.indexCourbeEquivalence);
        RazHeaderXY();
        if (f.CurseurGrid->isVisible()) {
          std::vector<TligneGrille> l;
          for (size_t i = 0; i < g.StatusSegment[0].size() && i < g.StatusSegment[1].size(); ++i)
            l.push_back({g.StatusSegment[0][i], g.StatusSegment[1][i]});
          MajGrille(l);
        }
        f.RedessineGraphe(gi);
        return true;
      }
      if (r < 0) r = 0;
      if (touche == Qt::Key_End) r = n - 1;
      else ToucheReticule(touche, r);
      r = std::clamp(r, 0, std::max(0, n - 1));
      e->SetValeurEquivalence(r);
      // A moving tangent is a transient figure of the overlay, so update() is enough and the
      // curves are not redrawn.
      g.superposition.tangenteFugitive = e;
      RazHeaderXY();
      b->update();
      return true;
    }
    case curReticuleModele: {
      if (touche == Qt::Key_Escape) {
        SetCurseur(curSelect);
        return true;
      }
      // Arrows move the model reticle by 2 pixels, or 8 with Shift; the page keys use 8 in both
      // cases. The two flags of SetReticuleModele tell a horizontal move from a vertical one.
      const int p = shift ? 8 : 2;
      const TcurseurOsc& c = g.CurseurOsc[1];
      switch (touche) {
        case Qt::Key_Left: g.SetReticuleModele(c.xi - p, c.yi, true, false); return true;
        case Qt::Key_PageUp: g.SetReticuleModele(c.xi - 8, c.yi, true, false); return true;
        case Qt::Key_Right: g.SetReticuleModele(c.xi + p, c.yi, true, false); return true;
        case Qt::Key_PageDown: g.SetReticuleModele(c.xi + 8, c.yi, true, false); return true;
        case Qt::Key_Up: g.SetReticuleModele(c.xi, c.yi - p, false, true); return true;
        case Qt::Key_Down: g.SetReticuleModele(c.xi, c.yi + p, false, true); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_End:
        case Qt::Key_Home: return true;
        default: return generales();
      }
    }
    case curXMini:
    case curXMaxi:
    case curYMini:
    case curYMaxi: return false;
    default: return generales();
  }
}

// The space bar toggles. With selection it flips the active state of the current row; with the
// reticles it removes the marks near the position, or pins new ones when there were none.
bool ToutilsGraphe::FormKeyPress(QKeyEvent* k) {
  if (k->key() != Qt::Key_Space || k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  auto& c = ctx();
  TgrapheVex& g = G();
  Tpage* page = c.pageCouranteP();
  const int p = c.pageCourante;
  if (!page || p < 1 || p > 32) return false;
  const int gi = f.indexGrCourant;
  // Adds one mark to the current page's list. Its position (ve, phe) is the first point for a
  // reticle and the second for a difference or slope: from (2, 5) to (4, 9) it is placed at (4,
  // 9).
  auto epingle = [&](TligneRappel genre, TindiceMonde m, double x1, double y1, double x2, double y2) {
    auto* e = new Tequivalence(&g);
    e->ligneRappel = genre;
    e->mondepH = m;
    e->x1 = x1;
    e->y1 = y1;
    e->x2 = x2;
    e->y2 = y2;
    e->ve = genre == lrReticule ? x1 : x2;
    e->phe = genre == lrReticule ? y1 : y2;
    e->pen.couleur = reglagesGraphe().couleurReticule[0];
    e->pen.style = reglagesGraphe().penStyleReticule[0];
    g.Equivalences[p].Add(e);
  };
  switch (f.Curseur) {
    case curSelect: {
      const int r = f.indexPointCourant;
      if (r < 0 || r >= page->nmes()) return false;
      // The row stays in the page, so a second press brings it back.
      page->setPointActif(r, !page->getPointActif(r));
      EnvoieMaj(majPointsGraphe, 0);
      return true;
    }
    case curReticule: {
      if (!sourisDedans) return false;
      int x = souris.x, y = souris.y;
      const int k = g.CourbeProche(x, y);
      // The mark belongs to the world of the nearest curve, or to world 1 when there is none; the
      // search and the new mark must use the same world for the toggle to find it again.
      const TindiceMonde m = k >= 0 ? g.courbes[k]->iMondeC : 1;
      if (!SupprimeEpingleProche(g, souris.x, souris.y, true, m)) {
        // In this state cursors 1 and 2 form a pair, recorded as three marks over the same two
        // points: X difference, Y difference and slope.
        if (g.cCourant == 3) {
          const TcurseurOsc &c1 = g.CurseurOsc[1], &c2 = g.CurseurOsc[2];
          const TindiceMonde w = c1.mondeC >= 1 ? c1.mondeC : 1;
          for (TligneRappel genre : {lrX, lrY, lrPente}) epingle(genre, w, c1.valeurX, c1.valeurY, c2.valeurX, c2.valeurY);
        } else {
          double vx, vy;
          g.MondeRT(souris.x, souris.y, m, vx, vy);
          epingle(lrReticule, m, vx, vy, vx, vy);
        }
      }
      f.PaintBox[gi]->Invalide();
      return true;
    }
    case curReticuleData: {
      const TcurseurOsc &c4 = g.CurseurOsc[4], &c5 = g.CurseurOsc[5];
      const TindiceMonde m = c4.mondeC >= 1 ? c4.mondeC : 1;
      if (!SupprimeEpingleProche(g, souris.x, souris.y, true, m)) {
        // A cursor whose mondeC is 0 is passed over, so one or two reticles may be pinned.
        for (const TcurseurOsc* u : {&c4, &c5})
          if (u->mondeC != 0) epingle(lrReticule, u->mondeC, u->valeurX, u->valeurY, u->valeurX, u->valeurY);
        const auto& o = g.optionCurseur;
        // Differences and slope need both cursors in the same world, since values read on
        // different scales cannot be subtracted; the cursor options then choose which are pinned.
        if (c4.mondeC != 0 && c4.mondeC == c5.mondeC) {
          if (o.contient(coDeltaX)) epingle(lrX, m, c4.valeurX, c4.valeurY, c5.valeurX, c5.valeurY);
          if (o.contient(coDeltaY)) epingle(lrY, m, c4.valeurX, c4.valeurY, c5.valeurX, c5.valeurY);
          if (o.contient(coPente)) epingle(lrPente, m, c4.valeurX, c4.valeurY, c5.valeurX, c5.valeurY);
        }
      }
      f.PaintBox[gi]->Invalide();
      return true;
    }
    case curReticuleModele: {
      const TcurseurOsc& c1 = g.CurseurOsc[1];
      const TindiceMonde m = c1.mondeC >= 1 ? c1.mondeC : 1;
      // Uses the reticle's own pixels, not the mouse position, since the keys can move it away
      // from the pointer.
      if (!SupprimeEpingleProche(g, c1.xi, c1.yi, true, m)) epingle(lrReticule, m, c1.valeurX, c1.valeurY, c1.valeurX, c1.valeurY);
      f.PaintBox[gi]->Invalide();
      return true;
    }
    default: return false;
  }
}

// Tells whether a function key must be kept from the menus. The conditions have to match those of
// FormShortCut: a key reserved here but refused there would do nothing at all.
bool ToutilsGraphe::ToucheReservee(QKeyEvent* k) const {
  if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  switch (k->key()) {
    case Qt::Key_F3: return f.PanneauModeleOuvert();
    case Qt::Key_F4: return ctx().ContientAleatoire;
    case Qt::Key_F9: return true;
    case Qt::Key_F10: return Reticule(f.Curseur);
    default: return false;
  }
}

// The order matters and the first handler to accept the key ends the chain. Delete thus reaches
// FormKeyDown when FormShortCut found no annotation, mark or current row to remove.
bool ToutilsGraphe::Touche(QKeyEvent* k) { return FormShortCut(k) || FormKeyDown(k) || FormKeyPress(k); }

// ---------------------------------------------------------------------------------------------------------------
// gestures

void ToutilsGraphe::Geste(int gi, int genre, int etat, int x, int y, int distance) {
  if (gi != 1 && gi != 2) return;
  TgrapheVex& g = *f.Graphes[gi];
  if (!g.grapheOK) return;
  // The routines that end a drag receive no graph, so the touched one has to be made current
  // before they run.
  f.SetGrapheCourant(gi);
  if (genre == 259) {
    if (etat == 1) {
      FLastDistance = distance;
      g.EffaceElastique();
      panEnCours = false;
    } else if (etat == 3) {
      g.useDefault = true;
    } else if (g.affecteZoom({x, y}, distance - FLastDistance, true)) {
      g.modif.ajoute(gmEchelle);
      f.RedessineGraphe(gi);
      FLastDistance = distance;
    }
    return;
  }
  if (genre != 260) return;
  if (etat == 1) {
    // The effect is chosen once, when the pan begins, and holds until it ends. A bound under the
    // finger comes first, then the zoom tool; otherwise the pan adjusts the bounds, or moves the
    // graph when the model panel is open.
    if (g.GetBorne(x, y, BorneSelect)) panEffect = panDragBorne;
    else if (f.Curseur == curZoomAv) panEffect = panZoom;
    else if (!f.PanneauModeleOuvert()) panEffect = panBornes;
    else panEffect = panDeplace;
    if (panEffect != panDragBorne) g.EffaceElastique();
    // The zone starts empty at the touch point and is stretched by the moves.
    zoneZoom = {x, y, x, y};
    panEnCours = true;
    debutZoom = {x, y};
  } else if (etat == 2) {
    if (panEffect == panDragBorne) DeplaceBorneGeste(x, y);
    else EtireZoneGeste(x, y);
    panEnCours = true;
  } else {
    switch (panEffect) {
      case panZoom: {
        // Puts the corners in order whatever the direction of the drag: from (200, 150) straight
        // to (80, 60) gives left 80, top 60, right 200, bottom 150.
        Trect r{std::min(zoneZoom.Left, x), std::min(zoneZoom.Top, y), std::max(zoneZoom.Left, x),
                std::max(zoneZoom.Top, y)};
        // A touch that did not move leaves an empty rectangle, which cannot define a scale, so the
        // zoom is skipped.
        if (r.Width() > 0 && r.Height() > 0) {
          g.AffecteZoomAvant(r, true);
          g.useDefault = true;
        }
        break;
      }
      case panBornes: BornesZone(x, y); break;
      case panEfface: EffaceZone(x, y); break;
      case panDragBorne: FinDeplaceBorne(); break;
      case panDeplace: DeplaceMonde(x, y); break;
    }
    // Cleared after the action, then the scale is marked as changed before the redraw, so the
    // graph is drawn with its new bounds and without the drag figure.
    g.EffaceElastique();
    panEnCours = false;
    g.modif.ajoute(gmEchelle);
    f.RedessineGraphe(gi);
  }
}
