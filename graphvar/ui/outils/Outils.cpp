// The mouse tools of the variables graph: the choice of a tool, the current point, and what a press does with the
// tool (the move and the release: OutilsGlisser.cpp).
#include "graphvar/ui/outils/Outils.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <cmath>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "model/ReglagesGraphe.h"
#include "platform/CouleursQt.h"
#include "platform/Fenetres.h"
#include "platform/TexteQt.h"
#include "text/Dossiers.h"
#include "text/FormatNombre.h"
#include "fit/ModeleGr.h"
#include "graphvar/ui/modelisation/ChoixModeleDlg.h"
#include "graphvar/ui/outils/CurseurDonneesDlg.h"
#include "graphvar/ui/fenetre/GrapheVariab.h"
#include "graphvar/ui/outils/MessagesOutils.h"
#include "graphvar/ui/outils/OutilsCommun.h"
#include "graphvar/ui/dialogues/PositionsDlg.h"
#include "graphvar/ui/outils/TangentesTable.h"

namespace {

using outils::Quantite;
using outils::ValeurTexte;

// Each pointer is tested before it is followed, so a missing quantity, or one without a function,
// counts as not experimental.
bool Experimentale(const Tgrandeur* q) { return q && q->fonct && q->fonct->genreC == g_experimentale; }
}  // namespace

// Reads back the text of status panel i, trimmed. A null bar or an absent panel gives an empty
// string, so callers need no test of their own.
QString TextePanneau(QStatusBar* barre, int i) {
  if (!barre) return {};
  auto* p = barre->findChild<QLabel*>(QStringLiteral("panneau%1").arg(i), Qt::FindDirectChildrenOnly);
  return p ? p->text().trimmed() : QString();
}

// The three labels start as hidden children of the first graph's box. Lectures and Ecarts give
// some labels another parent when the mouse works in another graph.
ToutilsGraphe::ToutilsGraphe(TFgrapheVariab& fenetre) : QObject(&fenetre), f(fenetre) {
  auto label = [&](const char* nom) {
    auto* l = new QLabel(f.PaintBox[1]);
    l->setObjectName(nom);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, VersQColor(reglagesGraphe().couleurFondReticule));
    l->setPalette(p);
    l->hide();
    l->setAttribute(Qt::WA_TransparentForMouseEvents);  // the labels never block a reticle drag
    return l;
  };
  LabelX = label("LabelX");
  LabelDeltaX = label("LabelDeltaX");
  LabelDeltaY = label("LabelDeltaY");
  // LabelY belongs to the window and not to this class, so it is only given the same background
  // and mouse transparency as the others.
  f.LabelY->setAutoFillBackground(true);
  f.LabelY->setPalette(LabelX->palette());
  f.LabelY->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Held as a function so that it can be replaced; ChoixCurseurClick treats an empty one like a
  // cancelled dialog.
  dialogueCurseurDonnees = [this](TgrapheVex& g) { return DialogueCurseurDonnees(g, &f); };
  for (int i = 1; i <= 3; ++i)
    f.hotesGraphes_[i]->ligneExpression = [this](const std::string& ligne) { AjouteLigneExpression(ligne); };
  // Ticks every 100 ms, so ten times a second, once started. A press with curModeleGr starts it,
  // and SetCurseur stops it on a change to any other tool.
  TimerModele = new QTimer(this);
  TimerModele->setObjectName("TimerModele");
  TimerModele->setInterval(100);
  connect(TimerModele, &QTimer::timeout, this, [this] { TimerModeleTimer(); });
}

ToutilsGraphe::~ToutilsGraphe() = default;

TgrapheVex& ToutilsGraphe::G() const { return *f.GrapheCourant; }

void ToutilsGraphe::AjouteLigneExpression(const std::string& ligne) {
  // a definition line of a graph engine (the derivative of the tangents), through the quantities window
  f.AjouteExpressions({ligne});
  // a new column that no graph shows: the curves are read again but the tangents and annotations stay
  for (int i = 1; i <= 3; ++i) {
    TsetModifGraphe& m = f.Graphes[i]->modif;
    if (m.contient(gmXY)) {
      m.retire(gmXY);
      m.ajoute(gmValeurs);
    }
  }
}

void ToutilsGraphe::CourbeEquivalence(TgrapheVex& g) {
  // the curves are rebuilt by the drawings: the equivalence curve is chosen again when it is gone
  if (g.indexCourbeEquivalence < 0 || g.indexCourbeEquivalence >= g.courbes.Count()) g.setCourbeDerivee();
}

// The member keeps the whole text, bar included, while panel 3 shows only the long part.
void ToutilsGraphe::Hint(const QString& h) {
  hint = h;
  const int barre = h.indexOf('|');
  SetStatusPanel(f.HeaderXY, 3, barre < 0 ? h : h.mid(barre + 1));
}

// Panel 0 takes the residual, panels 1 and 2 the coordinates, and panel 3 the hint.
void ToutilsGraphe::RazHeaderXY() {
  for (int i = 0; i <= 3; ++i) EffaceStatusPanel(f.HeaderXY, i);
}

// ---------------------------------------------------------------------------------------------------------------
// the tool

void ToutilsGraphe::SetCurseur(Tcurseur t) {
  // A request can end in another tool: each refusal below replaces t by curSelect before f.Curseur
  // is set. Callers that go on with the tool must therefore compare f.Curseur with what they asked
  // for.
  auto& c = ctx();
  TgrapheVex& g1 = *f.Graphes[1];
  if (t == curOrigine) {
    const Tgrandeur* x = Quantite(g1.coordonnee[1].codeX);
    if (!Experimentale(x)) {
      AfficheErreur(MsgOrigineExp);
      t = curSelect;
    } else if (g1.superposePage) {
      AfficheErreur(MsgUnePage);
      t = curSelect;
    }
  }
  // The graphical model tool handles at most two models; with more, the choice falls back without
  // a message.
  if (t == curModeleGr && c.NbreModele > 2) t = curSelect;
  if (t == curOrigine && f.Curseur != curOrigine) services().dialogues->Information(MsgPlacerOrigine);
  if (t == curModele) {
    const Tpage* page = c.pageCouranteP();
    const Tmodele* m = c.NbreModele >= 1 ? c.fonctionTheorique[1].get() : nullptr;
    // The short-circuit order matters: page and m are tested before they are followed. The axes
    // must carry the very quantities of model 1, otherwise its values would not belong to the
    // graph shown.
    const bool permis = page && page->ModeleCalcule && f.etatModele.contient(ModeleConstruit) && m &&
                        Quantite(m->indexX) == g1.monde[0].Axe && Quantite(m->indexY) == g1.monde[1].Axe;
    if (!permis) {
      AfficheErreur(MsgModelisationNonAccessible);
      t = curSelect;
    }
  }
  // Kept before f.Curseur is overwritten, because the redraw further down depends on the tool
  // being left.
  const Tcurseur avant = f.Curseur;
  f.Curseur = t;
  // Transient figures belong to a tool, so those of the previous one are removed from all three
  // graphs, and the elastic rectangle stays only for the four tools that use one.
  for (int i = 1; i <= 3; ++i) {
    f.Graphes[i]->CurReticuleDataActif = t == curReticuleData;
    f.Graphes[i]->curReticuleModeleActif = t == curReticuleModele;
    if (t != curReticule) {
      f.Graphes[i]->superposition.reticule = {};
      f.Graphes[i]->superposition.ecart = false;
    }
    if (t != curZoomAv && t != curBornes && t != curEfface && t != curMove) f.Graphes[i]->superposition.elastique = false;
  }
  if (avant == curReticuleData && t != curReticuleData) f.RedessineGraphe(1);
  if (t == curEquivalence && dossiers().MethodeTangente == lrEquivalence) {
    // the derivative window follows the page's size
    if (const Tpage* page = c.pageCouranteP()) {
      // One tenth of the points, made odd and kept within 3 to 7: 47 points give 4, then 5; 12
      // give 1, raised to 3; 200 give 20, then 21, cut to 7.
      int n = page->nmes() / 10;
      if (n % 2 == 0) ++n;
      reglages().DeriveeNbrePoints = std::clamp(n, 3, 7);
    }
    CourbeEquivalence(g1);
  }
  f.CurseurGrid->setVisible((t == curReticuleData || t == curEquivalence) && reglagesGraphe().tableauValeurs);
  // the cursor of each tool: the program's own for the text, line, eraser, zoom and bounds tools
  QCursor forme(Qt::ArrowCursor);
  switch (t) {
    case curTexte: forme = CurseurProgramme(1); break;
    case curLigne: forme = CurseurProgramme(3); break;
    case curEfface: forme = CurseurProgramme(2); break;
    case curZoomAv: forme = CurseurProgramme(4); break;
    case curBornes: forme = CurseurProgramme(8); break;
    case curReticule:
    case curOrigine:
    case curModele:
    case curModeleGr: forme = QCursor(Qt::CrossCursor); break;
    case curMove: forme = QCursor(Qt::SizeAllCursor); break;
    case curXMini:
    case curXMaxi: forme = QCursor(Qt::SizeHorCursor); break;
    case curYMini:
    case curYMaxi: forme = QCursor(Qt::SizeVerCursor); break;
    default: break;
  }
  for (int i = 1; i <= 3; ++i) f.PaintBox[i]->setCursor(forme);
  f.PanelPrinc->setCursor(forme);
  // The second half of the visibility test relies on the order of Tcurseur: each tool from
  // curZoomAv onwards shows the header.
  const bool entete = t == curSelect || t == curTexte || t == curLigne || t == curOrigine || t == curModele;
  f.HeaderXY->setVisible(entete || t >= curZoomAv);
  LabelX->setVisible(false);
  f.LabelY->setVisible(false);
  LabelDeltaX->setVisible(false);
  LabelDeltaY->setVisible(false);
  // A value of -1 means no origin line; Surcouche draws it from 0 upwards.
  if (t != curOrigine) XorigineInt = -1;
  // Keeps the menu in step when a tool was refused or has ended by itself.
  if (SelectItem && t == curSelect) SelectItem->setChecked(true);
  if (t != curModeleGr) TimerModele->stop();
  for (int i = 1; i <= 3; ++i) f.PaintBox[i]->update();
}

// Starts the current tool on one graph. It can fall back to curSelect here too, which is why the
// loop in ChoixCurseurClick tests f.Curseur again before each graph.
void ToutilsGraphe::DemarreCurseur(int i) {
  TgrapheVex& g = *f.Graphes[i];
  switch (f.Curseur) {
    case curSelect:
    case curReticuleData:
    case curReticuleModele: f.RedessineGraphe(i); break;
    case curReticule: {
      const QPoint p = f.PaintBox[i]->mapFromGlobal(QCursor::pos());
      // The reticle starts under the mouse if it is inside the box, else in the middle of the
      // curve area: limits 40 and 440 give x = 240.
      const bool dedans = f.PaintBox[i]->rect().contains(p);
      const int x = dedans ? p.x() : (g.LimiteCourbe.Left + g.LimiteCourbe.Right) / 2;
      const int y = dedans ? p.y() : (g.LimiteCourbe.Top + g.LimiteCourbe.Bottom) / 2;
      g.InitReticule(x, y);
      if (Tpage* page = ctx().pageCouranteP()) AffecteConstParam(*page);
      dossiers().MethodeTangente = lrReticule;
      break;
    }
    case curEquivalence: {
      auto lineaire = [&](TindiceMonde m) { return g.monde[m].Graduation == gLin; };
      if (!lineaire(0) || !lineaire(1)) {
        AfficheErreur(MsgNonLineaire);
        SetCurseur(curSelect);
        return;
      }
      if (!g.monde[1].Axe) {
        AfficheErreur(MsgAxeGauche);
        SetCurseur(curSelect);
        return;
      }
      TraceCurseurs(i);
      break;
    }
    case curModele: OuvreTableauModele(); break;
    default: break;
  }
}

// Runs in a fixed order: the dialogs first, since they may cancel the choice, then SetCurseur,
// which may refuse it, and only then the menu tick, the prepared annotation and the start on each
// visible graph.
void ToutilsGraphe::ChoixCurseurClick(Tcurseur a, bool ctrl) {
  // A true result from ChoixTangentes ends the choice here, with the current tool left as it
  // stands.
  if (a == curEquivalence && ChoixTangentes()) return;
  if (a == curReticuleData) {
    if (!dialogueCurseurDonnees || !dialogueCurseurDonnees(*f.Graphes[1])) {
      SetCurseur(curSelect);
      f.RedessineGraphes();
      return;
    }
    // The answer for the second graph is not tested: confirming the first dialog is enough to
    // start the tool.
    if (f.PaintBox[2]->isVisible()) dialogueCurseurDonnees(*f.Graphes[2]);
  }
  if (a == curReticuleModele) {
    TgrapheVex& g = *f.Graphes[1];
    // Cursors 4 and 5 are the ones the data cursor dialog fills, so their quantities are released
    // before the model reticle takes over.
    for (int k = 4; k <= 5; ++k) {
      g.CurseurOsc[k].grandeurY = nullptr;
      g.CurseurOsc[k].mondeC = 0;
    }
    dossiers().ReticuleData = true;
  }
  f.etatModele.retire(AjustementGraphique);
  for (int i = 1; i <= 3; ++i)
    if (f.PaintBox[i]->isVisible()) TraceCurseurs(i);
  Effaces = a == curEfface && ctrl;
  SetCurseur(a);
  // After a refusal nothing of the requested tool may be prepared; SetCurseur has already set the
  // fallback.
  if (f.Curseur != a) return;
  // Each action carries its tool number as data, and any of the items may be null.
  for (QAction* item : {SelectItem, CurTexteItem, CurLigneItem, CurGommesItem, CurReticuleItem, curDataItem,
                        CurModeleItem, CurTangenteItem, CurOrigineItem})
    if (item && item->data().toInt() == a) item->setChecked(true);
  TgrapheVex& g = G();
  g.DessinCourant = nullptr;
  dessinPrepare_.reset();
  if (a == curTexte || a == curLigne) {
    // The annotation is built in advance with its kind and colour. It stays owned by
    // dessinPrepare_, and the next press gives it a graph, a world and its first point.
    dessinPrepare_ = std::make_unique<Tdessin>(&g);
    dessinPrepare_->isTexte = a == curTexte;
    dessinPrepare_->pen.couleur = a == curTexte ? couleurs::bleu : reglagesGraphe().couleurLigne;
  }
  if (a == curEquivalence) f.Graphes[1]->SetUnitePente(1);
  for (int i = 1; i <= 3; ++i)
    if (f.PaintBox[i]->isVisible() && f.Curseur == a) DemarreCurseur(i);
}

void ToutilsGraphe::FinReticuleItemClick() { SetCurseur(curSelect); }

void ToutilsGraphe::OrigineBtnClick() {
  f.etatModele.retire(AjustementGraphique);
  SetCurseur(curOrigine);
  if (f.Curseur != curOrigine) return;
  const QPoint p = f.PaintBox[1]->mapFromGlobal(QCursor::pos());
  // The line appears at once, under the mouse or in the middle of the curve area, without waiting
  // for a mouse move.
  XorigineInt = f.PaintBox[1]->rect().contains(p) ? p.x() : (G().LimiteCourbe.Left + G().LimiteCourbe.Right) / 2;
  for (int i = 1; i <= 3; ++i)
    if (f.PaintBox[i]->isVisible()) TraceCurseurs(i);
}

// ---------------------------------------------------------------------------------------------------------------
// current point and transient figures

void ToutilsGraphe::SetPointCourant(int row, int courbe) {
  // Only the five tools listed keep a current point. For the others the index becomes -1, which
  // suppresses both the broadcast and the circle drawn by Surcouche.
  const Tcurseur t = f.Curseur;
  const bool garde = t == curSelect || t == curReticule || t == curReticuleData || t == curEquivalence || t == curMove;
  f.indexPointCourant = garde ? row : -1;
  f.courbePointCourant = courbe;
  if (f.indexPointCourant >= 0) EnvoieMaj(majPointCourant, f.indexPointCourant);
  f.PaintBox[1]->update();
}

void ToutilsGraphe::TraceCurseurs(int i) {
  TgrapheVex& g = *f.Graphes[i];
  switch (f.Curseur) {
    case curReticule:
      // Shows the marks placed so far: with cCourant = 2, marks 1 and 2 are on and 3 is off. A
      // difference needs two marks, hence the test on 2.
      for (int k = 1; k <= 3; ++k) g.superposition.reticule[k] = k <= g.cCourant;
      g.superposition.ecart = g.cCourant >= 2;
      break;
    case curReticuleData:
      if (f.CurseurGrid->isVisible()) {
        std::vector<TligneGrille> l;
        g.SetStatusReticuleData(l);
        MajGrille(l);
      }
      break;
    case curEquivalence:
      if (g.EquivalenceCourante) g.superposition.tangenteFugitive = g.EquivalenceCourante;
      break;
    default: break;
  }
  f.PaintBox[i]->update();
}

// Paints over the finished graph: the origin line on whichever graph is being drawn, the circle of
// the current point on graph 1 alone.
void ToutilsGraphe::Surcouche(int g, QPainter& p) {
  if (f.Curseur == curOrigine && XorigineInt >= 0) {
    QPen pen(Qt::red, 3, Qt::DashLine);
    p.setPen(pen);
    p.drawLine(XorigineInt, 0, XorigineInt, f.PaintBox[g]->height());
  }
  if (g != 1 || f.indexPointCourant < 0) return;
  const TgrapheVex& gr = *f.Graphes[1];
  const TCourbe* c = gr.courbes[f.courbePointCourant];
  // The curve and the point were remembered by number, and the curves may have been rebuilt since,
  // so both are checked again before the values are read.
  if (!gr.grapheOK || !c || f.indexPointCourant > c->DernierIndex()) return;
  int x, y;
  gr.WindowRT((*c->valX)[f.indexPointCourant], (*c->valY)[f.indexPointCourant], c->iMondeC, x, y);
  if (codePixel(x) || codePixel(y)) return;
  const int r = gr.dimPoint + 2;
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::NoBrush);
  // The extra 1 gives an odd width, which centres the circle on the point: with dimPoint = 3, r is
  // 5 and the square is 11 pixels wide.
  p.drawEllipse(QRect(x - r, y - r, 2 * r + 1, 2 * r + 1));
}

// The table takes ownership of the new items and deletes those they replace. Its row count follows
// the lines exactly, so an empty list clears the grid.
void ToutilsGraphe::MajGrille(const std::vector<TligneGrille>& lignes) {
  QTableWidget* t = f.CurseurGrid;
  t->setRowCount(static_cast<int>(lignes.size()));
  for (int r = 0; r < static_cast<int>(lignes.size()); ++r) {
    t->setItem(r, 0, new QTableWidgetItem(qs(lignes[r].label)));
    t->setItem(r, 1, new QTableWidgetItem(qs(lignes[r].valeur)));
  }
}

// ---------------------------------------------------------------------------------------------------------------
// the mouse

void ToutilsGraphe::Souris(int g, const TsourisGraphe& s) {
  // The state is stored before the dispatch because the handlers use it: Ecarts, for instance,
  // finds the box for its labels through grapheSouris_.
  grapheSouris_ = g;
  souris = {s.x, s.y};
  sourisDedans = f.PaintBox[g]->rect().contains(s.x, s.y);
  boutons = s.boutons;
  switch (s.genre) {
    case TsourisGraphe::appui:
    case TsourisGraphe::doubleClic: PaintBoxMouseDown(g, s); break;
    case TsourisGraphe::deplacement: PaintBoxMouseMove(g, s); break;
    case TsourisGraphe::relache: PaintBoxMouseUp(g, s); break;
  }
}

// Handles single and double clicks, told apart by s.genre. The graph becomes the current one
// before anything else is done; after that the right button only selects an annotation, and the
// left one acts according to the tool.
void ToutilsGraphe::PaintBoxMouseDown(int gi, const TsourisGraphe& s) {
  TgrapheVex& g = *f.Graphes[gi];
  if (!g.grapheOK) return;
  f.SetGrapheCourant(gi);
  const int x = s.x, y = s.y;
  const bool dbl = s.genre == TsourisGraphe::doubleClic;
  if (s.bouton == Qt::RightButton) {
    // An annotation already selected is kept, so a right click elsewhere does not change it.
    if (!g.DessinCourant) g.SetDessinCourant(x, y);
    return;
  }
  if (s.bouton != Qt::LeftButton) return;
  // Zero means that no axis is being dragged; the tangent method below stores the number of the
  // ordinate instead.
  Ydrag = 0;
  if (f.nbreGraphe != UnGr)
    for (int i = 1; i <= 3; ++i)
      if (f.PaintBox[i]->isVisible()) f.PaintBox[i]->update();
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  const TligneRappel methode = dossiers().MethodeTangente;
  // A double click looks first for an annotation, then for the name of an ordinate, then for an
  // axis. If it finds none of them it goes on as an ordinary press.
  if (dbl && f.Curseur == curSelect) {
    g.SetDessinCourant(x, y);
    if (Tdessin* d = g.DessinCourant) {
      d->LitOption(g);
      g.DessinCourant = nullptr;
      f.RedessineGraphe(gi);
      return;
    }
    bool cote;
    if (g.isAxe(x, y) >= 1) {
      f.CoordonneesItemClick();
      return;
    }
    if (g.isAxeX(x, y, cote) || g.isAxeY(x, y, cote)) {
      f.ZoomManuelItemClick();
      return;
    }
  }
  if (f.Curseur == curSelect && !g.DessinCourant) {
    const int h = g.isAxe(x, y);
    if (h >= 1 && g.coordonnee[h].iMondeC > 2) {
      const Tgrandeur* uh = Quantite(g.coordonnee[h].codeY);
      for (int k = 1; k <= g.NbreOrdonnee; ++k) {
        const Tgrandeur* uk = Quantite(g.coordonnee[k].codeY);
        const bool meme = !uk || k == h || (uh && uk->UniteEgale(*uh));
        g.coordonnee[k].iMondeC = meme ? 1 : 3;
      }
      g.modif.ajoute(gmXY);
      f.RedessineGraphe(gi);
      return;
    }
  }
  if (f.Curseur == curEquivalence && methode == lrTangente) {
    const int h = g.isAxe(x, y);
    if (h >= 1) {
      Ydrag = h;
      return;
    }
  }
  switch (f.Curseur) {
    case curSelect: {
      // The targets are tried in order of priority: annotation, fit bound, manual equivalence,
      // graphical model curve, data point. The move and axis tools come last, for a press that
      // took hold of none of the first three.
      g.SetDessinCourant(x, y);
      dessinGlisse_ = false;
      if (Tdessin* d = g.DessinCourant) {
        dessinGlisse_ = true;
        switch (g.posDessinCourant) {
          case sdCadre:
            // Stores the offset from the mouse to the anchor, here the centre of the frame: a
            // frame from 100 to 200 pressed at 130 gives 150 - 130 = 20. The other cases do the
            // same with an end or the middle of the line.
            DeltaXcadre = (d->cadre.Left + d->cadre.Right) / 2 - x;
            DeltaYcadre = (d->cadre.Top + d->cadre.Bottom) / 2 - y;
            g.superposition.elastique = true;
            g.superposition.rectElastique = d->cadre;
            break;
          case sdPoint1: DeltaXcadre = d->x1i - x, DeltaYcadre = d->y1i - y; break;
          case sdPoint2: DeltaXcadre = d->x2i - x, DeltaYcadre = d->y2i - y; break;
          case sdCentre: DeltaXcadre = (d->x1i + d->x2i) / 2 - x, DeltaYcadre = (d->y1i + d->y2i) / 2 - y; break;
          default: DeltaXcadre = DeltaYcadre = 0; break;
        }
        if (!d->isTexte) {
          g.superposition.ligneElastique = true;
          g.superposition.rectLigne = {d->x1i, d->y1i, d->x2i, d->y2i};
        }
      } else if (!g.GetBorne(x, y, BorneSelect)) {
        if (methode == lrEquivalenceManuelle) {
          Tequivalence* e = nullptr;
          g.GetEquivalence(x, y, e, selectEqCourant);
          g.EquivalenceCourante = e;
          if (e) {
            DeltaXcadre = (selectEqCourant == sePoint2 ? e->x2i : e->x1i) - x;
            DeltaYcadre = (selectEqCourant == sePoint2 ? e->y2i : e->y1i) - y;
          }
        }
        if (!g.EquivalenceCourante && page && f.IsModeleVarevo && gi == 1) {
          // a model curve of a graphical model: its points are taken up with the page's parameters
          int cx = x, cy = y;
          const TCourbe* cb = g.courbes[g.CourbeProche(cx, cy)];
          if (cb && cb->IndexModele > 0 && !cb->CourbeExp) {
            // Parameters are numbered from 1, so element 0 stays at zero and is not filled.
            std::array<double, 11> v{};
            for (int i = 1; i <= MaxParam; ++i) v[static_cast<size_t>(i)] = page->ValeurParam[0][static_cast<size_t>(i)];
            for (int a = 1; a <= std::clamp(c.NbreModele, 0, 4); ++a) ModeleGr(a).SetParametres(v);
            SetCurseur(curModeleGr);
            f.RedessineGraphe(gi);
            return;
          }
        }
        if (!g.EquivalenceCourante && page) {
          for (int k = 0; k < g.courbes.Count(); ++k) {
            const TCourbe& cb = *g.courbes[k];
            // Only curves of the current page count, and a model curve is skipped unless it is
            // marked CourbeExp.
            if (cb.Pag != c.pageCourante || (cb.IndexModele != 0 && !cb.CourbeExp)) continue;
            int px = x, py = y;
            const int i = g.PointProche(px, py, k, false, false);
            if (i < 0) continue;
            // The current point exists for graph 1 alone, but the hint is given for any graph. The
            // search stops at the first curve with a point close enough.
            if (gi == 1) SetPointCourant(i, k);
            Hint(QString::fromUtf8(page->getPointActif(i) ? HintSupprDesactive : HintSupprActive));
            break;
          }
        }
      }
      // A press that took hold of nothing starts a move, if the window allows it. The axis test
      // that follows can still replace this tool by one that changes a limit.
      if (f.CurMovePermis && !g.DessinCourant && BorneSelect.style == bsAucune && !g.EquivalenceCourante) {
        SetCurseur(curMove);
        zoneZoom = {x, y, x, y};
      }
      bool droite;
      if (!g.DessinCourant && BorneSelect.style == bsAucune) {
        if (g.isAxeX(x, y, droite)) {
          // The flag returned by isAxeX picks the limit: true for the maximum, false for the
          // minimum. The press position is kept as the start of the change.
          SetCurseur(droite ? curXMaxi : curXMini);
          xCurseur = x;
          yCurseur = y;
        } else if (g.isAxeY(x, y, droite)) {
          SetCurseur(droite ? curYMaxi : curYMini);
          xCurseur = x;
          yCurseur = y;
        }
      }
      break;
    }
    case curTexte:
    case curLigne:
      // The annotation was prepared by ChoixCurseurClick; without one the press does nothing.
      if (dessinPrepare_) {
        Tdessin& d = *dessinPrepare_;
        d.Fgraphe = &g;
        // A logic analyser graph has several stacked worlds, so the annotation is tied to the
        // nearest one; elsewhere it belongs to world 1.
        d.iMonde = g.OptionGraphe.contient(OgAnalyseurLogique) ? g.MondeProche(x, y) : 1;
        d.SetUnPointInt(x, y);
        g.superposition.ligneElastique = true;
        g.superposition.rectLigne = {x, y, x, y};
      }
      break;
    // An annotation under the mouse is erased first, then a manual equivalence; either one ends
    // the tool. Only a press on neither of them opens an erasing rectangle.
    case curEfface: {
      g.SetDessinCourant(x, y);
      if (Tdessin* d = g.DessinCourant) {
        g.SupprimeDessin(d);
        g.DessinCourant = nullptr;
        SetCurseur(curSelect);
        f.RedessineGraphe(gi);
        return;
      }
      if (methode == lrEquivalenceManuelle) {
        Tequivalence* e = nullptr;
        TselectEquivalence se = seNone;
        g.GetEquivalence(x, y, e, se);
        if (e) {
          // the one under the mouse, not the first of the page
          const int p = c.pageCourante;
          if (p >= 0 && p <= 32) g.Equivalences[p].Remove(e);
          SetCurseur(curSelect);
          f.RedessineGraphe(gi);
          return;
        }
      }
      // The rectangle starts with no size, both corners being at the press.
      zoneZoom = {x, y, x, y};
      g.RectangleGr(zoneZoom);
      break;
    }
    case curReticule:
      // The first click of a double click has already moved on to the next mark, so the second
      // must not advance again.
      if (dbl) break;
      if (g.cCourant >= 1 && g.cCourant <= 3) {
        // Goes round the marks 1, 2, 3 and back to 1. The next mark starts as a copy of the one
        // just placed, so it has a valid position and values before the mouse moves.
        const int k = g.cCourant, suivant = k % 3 + 1;
        TcurseurOsc& cur = g.CurseurOsc[k];
        TcurseurOsc& autre = g.CurseurOsc[suivant];
        autre.xi = cur.xi;
        autre.yi = cur.yi;
        autre.valeurX = cur.valeurX;
        autre.valeurY = cur.valeurY;
        autre.grandeurY = cur.grandeurY;
        // Mark 2 takes the world of mark 1, the one whose scale Ecarts uses to compare them.
        if (suivant == 2) autre.mondeC = g.CurseurOsc[1].mondeC;
        g.cCourant = suivant;
      }
      TraceCurseurs(gi);
      break;
    case curReticuleData: {
      // The nearest cursor has to be chosen before SetSegmentInt places it, and the readings are
      // taken after both.
      g.GetCurseurProche(x, y, true);
      g.SetSegmentInt(x, y);
      std::vector<TligneGrille> l;
      g.SetStatusReticuleData(l);
      if (f.CurseurGrid->isVisible()) MajGrille(l);
      // Cursors from 4 onwards are the data cursors, and only those of graph 1 define the current
      // point.
      if (gi == 1 && g.cCourant >= 4) SetPointCourant(g.CurseurOsc[g.cCourant].indexPoint, g.CurseurOsc[g.cCourant].indexCourbe);
      break;
    }
    case curEquivalence: {
      // Must come first, because the remembered curve number may no longer exist after the curves
      // were rebuilt.
      CourbeEquivalence(g);
      int px = x, py = y;
      const int i = g.PointProche(px, py, g.indexCourbeEquivalence, false, methode == lrTangente);
      if (i >= 0) {
        g.AjouteEquivalence(i, true);
        f.RedessineGraphe(gi);
        if (gi == 1) SetPointCourant(i, g.indexCourbeEquivalence);
        RazHeaderXY();
        if (f.CurseurGrid->isVisible()) {
          std::vector<TligneGrille> l;
          // The two columns are paired line by line and stop at the shorter one, so an unequal
          // length cannot run past the end.
          for (size_t k = 0; k < g.StatusSegment[0].size() && k < g.StatusSegment[1].size(); ++k)
            l.push_back({g.StatusSegment[0][k], g.StatusSegment[1][k]});
          MajGrille(l);
        }
      }
      break;
    }
    case curZoomAv:
    case curBornes:
      zoneZoom = {x, y, x, y};
      g.RectangleGr(zoneZoom);
      break;
    case curModeleGr:
      // a control point of a graphical model within 5 pixels, else a fit bound, else an annotation
      BorneSelect.style = bsAucune;
      IndexPointModeleGr = 0;
      // Control points are sought on graph 1 only, and the loop ends with the first model that has
      // one under the mouse. The zero set just above means that none was found.
      for (int a = 1; a <= std::clamp(c.NbreModele, 0, 4) && IndexPointModeleGr == 0 && gi == 1; ++a)
        if (const int i = ModeleGr(a).GetIndex(x, y); i > 0) {
          IndexModeleGr = a;
          IndexPointModeleGr = i;
        }
      TimerModele->start();
      oldCursorPos = {x, y};
      if (IndexPointModeleGr == 0 && !g.GetBorne(x, y, BorneSelect)) {
        g.SetDessinCourant(x, y);
        dessinGlisse_ = g.DessinCourant != nullptr;
      }
      break;
    case curReticuleModele: g.SetReticuleModele(x, y, true, true); break;
    default: break;
  }
}

// Converts a mouse position into values on the scale of the nearest curve and shows them: beside
// the reticle for the free reticle tool, in header panels 1 and 2 for the others.
void ToutilsGraphe::Lectures(int gi, int x, int y) {
  TgrapheVex& g = *f.Graphes[gi];
  int cx = x, cy = y;
  const int k = g.CourbeProche(cx, cy);
  const TCourbe* courbe = g.courbes[k >= 0 ? k : 0];
  TindiceMonde m = courbe ? courbe->iMondeC : 1;
  // Falls back to world 1 when the curve's world is out of the range 1 to 10 or has not been
  // defined.
  if (m < 1 || m > 10 || !g.monde[m].defini) m = 1;
  double vx = 0, vy = 0;
  g.MondeRT(x, y, m, vx, vy);
  g.valeurCurseur[0] = vx;
  g.valeurCurseur[1] = vy;
  // The curve's own quantities come first; those of the axes serve when there is no curve or when
  // it carries none.
  Tgrandeur* qx = courbe && courbe->varX ? courbe->varX : g.monde[0].Axe;
  Tgrandeur* qy = courbe && courbe->varY ? courbe->varY : g.monde[m].Axe;
  varXPos = qx ? IndexNom(qx->nom) : grandeurInconnue;
  varYPos = qy ? IndexNom(qy->nom) : grandeurInconnue;
  const std::string nx = qx ? qx->nom : std::string(), ny = qy ? qy->nom : std::string();
  const std::string tx = ValeurTexte(qx, vx);
  // On a dB axis the value read is linear and is converted for display only: 10 gives 20 dB and
  // 0.5 about -6 dB, while valeurCurseur keeps the linear value.
  const std::string ty = g.monde[m].Graduation == gdB ? formatChiffres(3, 20 * std::log10(vy)) + " dB" : ValeurTexte(qy, vy);
  if (f.Curseur == curReticule) {
    LabelX->setText(qs(nx + "=" + tx + " "));
    f.LabelY->setText(qs(ny + "=" + ty + " "));
    LabelX->adjustSize();
    f.LabelY->adjustSize();
    // Centres the label on the mouse without leaving the box: in a box 600 wide, a label of 100 at
    // x = 590 would start at 540 and is held at 500. The inner max keeps the upper bound from
    // falling below 0, which std::clamp requires.
    LabelX->move(std::clamp(x - LabelX->width() / 2, 0, std::max(0, f.PaintBox[gi]->width() - LabelX->width())),
                 g.LimiteFenetre.Top + g.HautCarac + 5);
    // Qt hides a widget when its parent changes, so the calls to show must come after this.
    if (f.LabelY->parentWidget() != f.PaintBox[gi]) f.LabelY->setParent(f.PaintBox[gi]);
    f.LabelY->move(g.LimiteFenetre.Left + 5, y - 8 - f.LabelY->height());
    LabelX->show();
    f.LabelY->show();
  } else {
    SetStatusPanel(f.HeaderXY, 1, qs(nx + "=" + tx));
    SetStatusPanel(f.HeaderXY, 2, qs(ny + "=" + ty));
  }
  if (f.CurseurGrid->isVisible()) {
    // Rows 0 and 1 are filled here and rows 2 and 3 by Ecarts, so both methods ask for at least
    // four rows and neither removes any.
    f.CurseurGrid->setRowCount(std::max(f.CurseurGrid->rowCount(), 4));
    f.CurseurGrid->setItem(0, 0, new QTableWidgetItem(qs(nx)));
    f.CurseurGrid->setItem(1, 0, new QTableWidgetItem(qs(ny)));
    f.CurseurGrid->setItem(0, 1, new QTableWidgetItem(qs(tx)));
    f.CurseurGrid->setItem(1, 1, new QTableWidgetItem(qs(ty)));
  }
}

// Compares marks 1 and 2 in the way that suits each axis, then shows the result in the labels and
// the grid. Both ordinates are read on the world of mark 1.
void ToutilsGraphe::Ecarts(TgrapheVex& g) {
  const TcurseurOsc &c1 = g.CurseurOsc[1], &c2 = g.CurseurOsc[2];
  TindiceMonde m = c1.mondeC >= 1 && c1.mondeC <= 10 ? c1.mondeC : 1;
  const Tmonde& wy = g.monde[m];
  const Tmonde& wx = g.monde[0];
  const std::string ny = wy.Axe ? wy.Axe->nom : std::string(), nx = wx.Axe ? wx.Axe->nom : std::string();
  std::string ly, ty, lx, tx;
  if (wy.Graduation == gLog) {
    // Equal distances on a logarithmic axis are equal ratios, so the marks are divided: 2 and 8
    // give 4. The label then starts with "÷" in place of "Δ".
    g.valeurCurseur[4] = c2.valeurY / c1.valeurY;
    ly = "÷" + ny;
    ty = formatChiffres(3, g.valeurCurseur[4]);
  } else if (wy.Graduation == gdB) {
    // The ratio becomes a difference in decibels: values 1 and 10 give 20 dB.
    g.valeurCurseur[4] = 20 * std::log10(c2.valeurY / c1.valeurY);
    ly = "Δ" + ny;
    ty = formatChiffres(3, g.valeurCurseur[4]) + " dB";
  } else {
    g.valeurCurseur[4] = c2.valeurY - c1.valeurY;
    ly = "Δ" + ny;
    ty = ValeurTexte(wy.Axe, g.valeurCurseur[4]);
  }
  if (wx.Graduation == gLog) {
    g.valeurCurseur[3] = c2.valeurX / c1.valeurX;
    lx = "÷" + nx;
    tx = formatChiffres(3, g.valeurCurseur[3]);
  } else {
    g.valeurCurseur[3] = c2.valeurX - c1.valeurX;
    lx = "Δ" + nx;
    tx = ValeurTexte(wx.Axe, g.valeurCurseur[3]);
  }
  QWidget* boite = f.PaintBox[grapheSouris_];
  for (QLabel* l : {LabelDeltaX, LabelDeltaY})
    if (l->parentWidget() != boite) l->setParent(boite);
  LabelDeltaX->setText(qs(lx + "=" + tx + " "));
  LabelDeltaY->setText(qs(ly + "=" + ty + " "));
  LabelDeltaX->adjustSize();
  LabelDeltaY->adjustSize();
  LabelDeltaX->move((c1.xi + c2.xi) / 2 - LabelDeltaX->width() / 2, g.LimiteFenetre.Top + 5);
  int yDelta = (c1.yi + c2.yi) / 2;
  // Keeps the label clear of LabelY by moving it one text height away, on the side where it
  // already is. With a height of 15 and LabelY at 100, 95 becomes 80 and 105 becomes 120.
  if (std::abs(yDelta - f.LabelY->y()) < g.HautCarac) yDelta += yDelta < f.LabelY->y() ? -g.HautCarac : g.HautCarac;
  LabelDeltaY->move(g.LimiteFenetre.Left + 4, yDelta);
  LabelDeltaX->show();
  LabelDeltaY->show();
  if (f.CurseurGrid->isVisible()) {
    f.CurseurGrid->setRowCount(std::max(f.CurseurGrid->rowCount(), 4));
    f.CurseurGrid->setItem(2, 0, new QTableWidgetItem(qs(lx)));
    f.CurseurGrid->setItem(2, 1, new QTableWidgetItem(qs(tx)));
    f.CurseurGrid->setItem(3, 0, new QTableWidgetItem(qs(ly)));
    f.CurseurGrid->setItem(3, 1, new QTableWidgetItem(qs(ty)));
  }
  mesureDelta = true;
}

void ToutilsGraphe::ResiduPointe(int gi, int x, int y) {
  // the fit residual of the nearest point of model 1's data curve
  auto& c = ctx();
  TgrapheVex& g = *f.Graphes[gi];
  Tpage* page = c.pageCouranteP();
  // The data curve of model 1 is known for graph 1 only, so another graph, a closed model panel or
  // a negative curve number ends the search.
  if (gi != 1 || !page || !f.PanneauModeleOuvert() || c.NbreModele < 1 || f.courbeDonneesModele1 < 0) return;
  const TCourbe* cb = g.courbes[f.courbeDonneesModele1];
  const Tmodele* m = c.fonctionTheorique[1].get();
  if (!cb || !m || !page->ModeleCalcule) return;
  int px = x, py = y;
  const int i = g.PointProche(px, py, f.courbeDonneesModele1, true, false);
  // The index comes from the curve while the residuals come from the model, and the two lengths
  // may differ.
  if (i < 0 || i >= static_cast<int>(m->Residu.size())) return;
  const double r = m->Residu[i];
  // A residual that is not finite is not shown, and panel 0 keeps its previous text.
  if (!std::isfinite(r)) return;
  SetStatusPanel(f.HeaderXY, 0, qs(TxtEcart + formatReel(r)));
}
