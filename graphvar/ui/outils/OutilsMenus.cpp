// The tool menu and the pop-up menus of the variables graph, the tangents (dialog and automatic placing), the
// saved positions, the model-value table and the graph printout.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QTableWidget>
#include <QToolButton>
#include <QTouchEvent>
#include <cmath>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "formula/Evaluation.h"
#include "indicateur/Indicateur.h"
#include "export/Exports.h"
#include "model/ReglagesGraphe.h"
#include "platform/Dialogues.h"
#include "platform/Impression.h"
#include "platform/TexteQt.h"
#include "text/Dossiers.h"
#include "text/FormatNombre.h"
#include "text/LectureNombre.h"
#include "graphvar/ui/fenetre/GrapheVariab.h"
#include "graphvar/ui/outils/MessagesOutils.h"
#include "graphvar/ui/outils/Outils.h"
#include "graphvar/ui/outils/OutilsCommun.h"
#include "graphvar/ui/dialogues/PositionsDlg.h"
#include "graphvar/ui/dialogues/PropCourbe.h"
#include "graphvar/ui/outils/TangentesTable.h"

namespace {
using outils::Quantite;
}  // namespace

// Builds the menus once and keeps their actions in members, which the pop-up handlers below
// relabel, show or hide at each opening. The window's paint boxes, its tool button and its shared
// actions must exist before this call.
void ToutilsGraphe::ConstruitMenus() {
  // the tool menu of the button "Outils": each item's data is its tool
  CurseurMenu = new QMenu(f.CurseurBtn);
  CurseurMenu->setObjectName("CurseurMenu");
  auto* groupe = new QActionGroup(this);
  // The tag is stored as the action's data and cast back to a Tcurseur when the item is triggered.
  // The radio items join one exclusive group, so checking one unchecks the previous one.
  auto item = [&](const char* nom, const char* texte, int tag, bool radio) {
    QAction* a = CurseurMenu->addAction(qs(texte));
    a->setObjectName(nom);
    a->setData(tag);
    if (radio) {
      a->setCheckable(true);
      a->setActionGroup(groupe);
    }
    return a;
  };
  SelectItem = item("SelectItem", TxtStandard, curSelect, true);
  CurTexteItem = item("CurTexteItem", TxtCurTexte, curTexte, true);
  CurLigneItem = item("CurLigneItem", TxtCurLigne, curLigne, true);
  CurGommesItem = item("CurGommesItem", TxtCurGommes, curEfface, true);
  CurseurMenu->addSeparator();
  CurReticuleItem = item("CurReticuleItem", TxtCurReticule, curReticule, true);
  curDataItem = item("curDataItem", TxtCurData, curReticuleData, true);
  SeparateurModele = CurseurMenu->addSeparator();
  // Outside the radio group: choosing it leaves the group's checkmark where it was.
  CurReticuleModeleItem = item("CurReticuleModeleItem", TxtCurReticuleModele, curReticuleModele, false);
  CurModeleItem = item("CurModeleItem", TxtCurModele, curModele, true);
  // -1 is not a tool, so the connection loop below has to skip this item; otherwise the value
  // would be cast to a Tcurseur.
  addModeleItem = item("addModeleItem", TxtAddModele, -1, false);
  CurseurMenu->addSeparator();
  CurTangenteItem = item("CurTangenteItem", TxtCurTangente, curEquivalence, true);
  CurOrigineItem = item("CurOrigineItem", TxtCurOrigine, curOrigine, true);
  // setChecked emits toggled but not triggered, so the default tool is marked without running a
  // tool change.
  SelectItem->setChecked(true);
  for (QAction* a : CurseurMenu->actions()) {
    if (a->isSeparator() || a == addModeleItem) continue;
    connect(a, &QAction::triggered, this, [this, a] {
      const Tcurseur t = static_cast<Tcurseur>(a->data().toInt());
      // The origin has its own handler; the other tools go through ChoixCurseurClick, which also
      // receives whether Ctrl is held at the moment of the click.
      if (t == curOrigine) OrigineBtnClick();
      else ChoixCurseurClick(t, QApplication::keyboardModifiers() & Qt::ControlModifier);
    });
  }
  connect(CurseurMenu, &QMenu::aboutToShow, this, [this] { CurseurMenuPopup(); });
  f.CurseurBtn->setMenu(CurseurMenu);
  f.CurseurBtn->setPopupMode(QToolButton::InstantPopup);

  // the axes menu
  MenuAxes = new QMenu(&f);
  MenuAxes->setObjectName("MenuAxes");
  CoordonneesItem = MenuAxes->addAction(qs(TxtCoordonnees), &f, [this] { f.CoordonneesItemClick(); });
  TableauXYItem = MenuAxes->addAction(qs(TxtTableauTangentes), this, [this] { TableauXYItemClick(); });
  TableauXYItem->setObjectName("TableauXYItem");
  ViderXYItem = MenuAxes->addAction(qs(TxtRazTangentes), this, [this] { ViderXYItemClick(); });
  ViderXYItem->setObjectName("ViderXYItem");
  SavePosItem = MenuAxes->addAction(qs(TxtEnregistrerPosition), this, [this] { SavePosItemClick(); });
  SavePosItem->setObjectName("SavePosItem");
  ProprieteCourbe = MenuAxes->addAction(qs(TxtCaracteristiquesDe), this, [this] { ProprieteCourbeClick(); });
  ProprieteCourbe->setObjectName("ProprieteCourbe");
  Imprimergraphe1 = MenuAxes->addAction(qs(TxtImprimerGrapheMenu), this, [this] { ImprimeGrItemClick(); });
  Imprimergraphe1->setObjectName("Imprimergraphe1");
  // the window's own items, shared with its tool bar's menus
  MenuAxes->addSeparator();
  // An action added to a second menu stays the same object, so its text, check and visibility
  // change in both places. The null ones are skipped.
  for (QAction* a : {f.ModelisationItem, f.AffIncert, f.EnregistrerGrapheItem, f.IdentAction})
    if (a) MenuAxes->addAction(a);

  // the reticle menu
  MenuReticule = new QMenu(&f);
  MenuReticule->setObjectName("MenuReticule");
  tableauXYItemBis = MenuReticule->addAction(qs(TxtTableauTangentes), this, [this] { TableauXYItemClick(); });
  ViderXYItemBis = MenuReticule->addAction(qs(TxtRazTangentes), this, [this] { ViderXYItemClick(); });
  SavePosItemBis = MenuReticule->addAction(qs(TxtEnregistrerPosition), this, [this] { SavePosItemClick(); });
  // Created without text: MenuReticulePopup writes it according to the tool in use.
  FinReticuleItem = MenuReticule->addAction(QString(), this, [this] { FinReticuleItemClick(); });
  ProprieteCourbeBis = MenuReticule->addAction(qs(TxtCaracteristiquesDe), this, [this] { ProprieteCourbeClick(); });

  // the colour indicators' menu, rebuilt as it opens
  MenuIndicateur = new QMenu(&f);
  MenuIndicateur->setObjectName("MenuIndicateur");

  // the annotation menu
  MenuDessin = new QMenu(&f);
  MenuDessin->setObjectName("MenuDessin");
  DessinSupprimerItem = MenuDessin->addAction(qs(TxtSupprimer), this, [this] { DessinDeleteItemClick(); });
  ProprietesDessin = MenuDessin->addAction(qs(TxtProprietes), this, [this] { DessinOptionsItemClick(); });

  // the touches of the first two graphs: two fingers pinch, one pans (read from the touches themselves, in
  // pixels, rather than through the gesture recognisers, which would hand the same touches over a second time)
  for (int i = 1; i <= 2; ++i) {
    // Without this attribute Qt delivers no touch events to the widget, and the filter would see
    // only mouse events made from them.
    f.PaintBox[i]->setAttribute(Qt::WA_AcceptTouchEvents);
    f.PaintBox[i]->installEventFilter(this);
  }
  for (int i = 1; i <= 3; ++i) f.PaintBox[i]->setFocusPolicy(Qt::ClickFocus);
  // The third graph is filtered only for its Leave event; it has no touch handling.
  f.PaintBox[3]->installEventFilter(this);
}

// Follows the pointer leaving a graph and turns touches into calls to Geste, whose third argument
// is 1 at the start, 2 during the move and 3 at the end. toucher_ holds the state between events:
// 0 for no touch, 1 for a pan, 2 for a pinch. A pan can become a pinch, but a pinch never falls
// back to a pan before the touch ends.
bool ToutilsGraphe::eventFilter(QObject* objet, QEvent* e) {
  const int gi = objet == f.PaintBox[1] ? 1 : objet == f.PaintBox[2] ? 2 : objet == f.PaintBox[3] ? 3 : 0;
  if (gi == 0) return QObject::eventFilter(objet, e);
  // Only the graph recorded in grapheSouris_ may clear the flag, so a Leave coming from another
  // graph does not switch the keys off.
  if (e->type() == QEvent::Leave) {
    // the keys act only while the pointer is inside a graph
    if (gi == grapheSouris_) sourisDedans = false;
    // The event is only observed; false lets the paint box receive it too.
    return false;
  }
  if (gi == 3) return QObject::eventFilter(objet, e);
  switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
      // two fingers pinch, one pans
      auto* t = static_cast<QTouchEvent*>(e);
      const auto& points = t->points();
      const bool fin = e->type() == QEvent::TouchEnd || e->type() == QEvent::TouchCancel;
      if (points.size() >= 2) {
        const QPointF a = points[0].position(), b = points[1].position();
        // The spread and the middle of the first two fingers: (100, 100) and (400, 500) give d =
        // 500 around the point (250, 300). Further fingers are ignored.
        const int d = static_cast<int>(std::lround(std::hypot(a.x() - b.x(), a.y() - b.y())));
        const int x = static_cast<int>((a.x() + b.x()) / 2), y = static_cast<int>((a.y() + b.y()) / 2);
        if (toucher_ != 2) {
          // A second finger has landed during a pan: the pan's elastic drawing is erased and its
          // flag dropped before the pinch starts.
          if (toucher_ == 1) f.Graphes[gi]->EffaceElastique();
          panEnCours = false;
          toucher_ = 2;
          Geste(gi, 259, 1, x, y, d);
        } else {
          Geste(gi, 259, fin ? 3 : 2, x, y, d);
        }
      } else if (!points.empty()) {
        const QPointF p = points[0].position();
        const int x = static_cast<int>(p.x()), y = static_cast<int>(p.y());
        if (toucher_ == 0) {
          toucher_ = 1;
          Geste(gi, 260, 1, x, y, 0);
        } else if (toucher_ == 1) {
          Geste(gi, 260, fin ? 3 : 2, x, y, 0);
        } else if (fin) {
          // One finger is left from a pinch. Its moves are ignored, and when it lifts the pinch is
          // closed with the last known distance, since a single point gives no spread.
          Geste(gi, 259, 3, x, y, FLastDistance);
        }
      }
      // Done even when the event carries no point, as a cancel may; otherwise the next touch would
      // be taken for the rest of this one.
      if (fin) toucher_ = 0;
      // Accepting the begin event is what makes Qt send the updates and the end, and keeps it from
      // making mouse events out of the same touch.
      e->accept();
      return true;
    }
    default: return QObject::eventFilter(objet, e);
  }
}

// ---------------------------------------------------------------------------------------------------------------
// pop-ups

void ToutilsGraphe::CurseurMenuPopup() {
  const Tpage* page = ctx().pageCouranteP();
  // With no current page, the model items are hidden as they are for a page whose model is not
  // computed.
  const bool modele = page && page->ModeleCalcule;
  for (QAction* a : {SeparateurModele, CurModeleItem, CurReticuleModeleItem, addModeleItem}) a->setVisible(modele);
}

// Shared by the axes and reticle menus, each passing its own three actions. The tangent items
// follow the list of graph 1 for the current page, while the curve item follows the graph returned
// by G().
void ToutilsGraphe::LegendesMenu(QAction* tableau, QAction* vider, QAction* propriete) {
  const int p = ctx().pageCourante;
  TgrapheVex& g1 = *f.Graphes[1];
  // Equivalences is indexed by page from 1 to 32, so the range is tested before the list is read.
  const bool tangentes = p >= 1 && p <= 32 && g1.Equivalences[p].Count() > 0;
  tableau->setVisible(tangentes);
  // The first entry alone decides the wording for the whole list; it is read only once the list is
  // known not to be empty.
  const bool valeurs = tangentes && (g1.Equivalences[p][0]->ligneRappel == lrXdeY ||
                                     g1.Equivalences[p][0]->ligneRappel == lrReticule);
  tableau->setText(qs(valeurs ? TxtTableauValeurs : TxtTableauTangentes));
  vider->setText(qs(valeurs ? TxtRazValeurs : TxtRazTangentes));
  vider->setVisible(tangentes);
  TgrapheVex& g = G();
  int x = pointMenu.x, y = pointMenu.y;
  // Kept for ProprieteCourbeClick, which runs after the menu closes. The clamp gives a valid index
  // even when no curve is near: a result of 0 becomes 1.
  iPropCourbe = std::clamp(g.CoordProche(x, y), 1, MaxOrdonnee);
  const TCoordonnee& c = g.coordonnee[iPropCourbe];
  propriete->setText(qs(TxtCaracteristiquesDe) + " " + qs(c.nomY) + "=f(" + qs(c.nomX) + ")");
}

void ToutilsGraphe::MenuIndicateurPopup() {
  // Clearing also deletes the actions this menu owns, so the items do not pile up from one opening
  // to the next.
  MenuIndicateur->clear();
  const TlisteIndicateurs* l = listeIndicateurs ? listeIndicateurs() : nullptr;
  if (!l) return;
  for (int k = 0; k < static_cast<int>(l->indicateurs.size()); ++k) {
    const Tindicateur& i = *l->indicateurs[static_cast<size_t>(k)];
    // The number is shown with the user's decimal separator: with a comma, 4.7 reads "4,7".
    std::string pka = FloatToStrPoint(i.pKa);
    for (char& ch : pka)
      if (ch == '.') ch = reglages().SeparateurDecimal;
    // The item captures an index, not a pointer; IndicateurItemClick fetches the list again and
    // checks the index against its current size.
    QAction* a = MenuIndicateur->addAction(qs(i.nom + " (" + pka + ")"), this, [this, k] { IndicateurItemClick(k); });
    a->setData(k);
  }
}

void ToutilsGraphe::IndicateurItemClick(int index) {
  TlisteIndicateurs* l = listeIndicateurs ? listeIndicateurs() : nullptr;
  if (!l || index < 0 || index >= static_cast<int>(l->indicateurs.size())) return;
  // The graph and the page receive a plain pointer while the list keeps ownership, so the
  // indicator has to stay in the list as long as either refers to it.
  Tindicateur* i = l->indicateurs[static_cast<size_t>(index)].get();
  f.Graphes[1]->indicateur = i;
  if (Tpage* page = ctx().pageCouranteP()) page->indicateurP = i;
  f.PaintBox[1]->Invalide();
}

void ToutilsGraphe::MenuAxesPopup() {
  LegendesMenu(TableauXYItem, ViderXYItem, ProprieteCourbe);
  f.AffIncert->setChecked(reglagesGraphe().traceIncertitudes);
  f.MajIdentAction();
  // Read after MajIdentAction, so that the visibility copies the current enabled state.
  f.IdentAction->setVisible(f.IdentAction->isEnabled());
  const Tcurseur t = f.Curseur;
  // These are the four tools for which SavePosItemClick knows where to read the position.
  SavePosItem->setVisible(t == curReticule || t == curReticuleData || t == curEquivalence || t == curReticuleModele);
}

void ToutilsGraphe::MenuReticulePopup() {
  LegendesMenu(tableauXYItemBis, ViderXYItemBis, ProprieteCourbeBis);
  const char* fin = "";
  switch (f.Curseur) {
    case curReticule: fin = TxtFinReticuleLibre; break;
    case curReticuleData: fin = TxtFinReticuleData; break;
    case curEquivalence: fin = TxtFinEquivalence; break;
    case curReticuleModele: fin = TxtFinReticuleModele; break;
    default: break;
  }
  // For any other tool the item shows only the TxtEsc part.
  FinReticuleItem->setText(qs(fin) + qs(TxtEsc));
}

// The table is created at the first request and the same dialog is returned afterwards, so
// OuvreTableauModele, TableauXYItemClick and CalculCurseurModele work on the same rows.
TCurseurModeleDlg& ToutilsGraphe::TableauTangentes() {
  if (!curseurModeleDlg) curseurModeleDlg = new TCurseurModeleDlg(f);
  return *curseurModeleDlg;
}

void ToutilsGraphe::TableauXYItemClick() {
  TCurseurModeleDlg& d = TableauTangentes();
  f.Graphes[1]->RemplitTableauEquivalence();
  d.FormActivate();
  // show returns at once, so in this mode the table stays open beside the graph and the redraw
  // below is requested while it is up.
  if (dossiers().MethodeTangente == lrXdeY) d.show();
  else ExecuteDialogueTableau(d);
  f.PaintBox[1]->Invalide();
}

void ToutilsGraphe::ViderXYItemClick() {
  for (int i = 1; i <= 3; ++i)
    if (f.PaintBox[i]->isVisible()) {
      // Hidden graphs keep their entries.
      f.Graphes[i]->ResetEquivalence();
      f.PaintBox[i]->Invalide();
    }
}

void ToutilsGraphe::DessinDeleteItemClick() {
  TgrapheVex& g = G();
  // A drawing already selected wins; otherwise the one at the point where the menu was opened is
  // taken, if there is one.
  if (!g.DessinCourant) g.SetDessinCourant(pointMenu.x, pointMenu.y);
  Tdessin* d = g.DessinCourant;
  if (!d) return;
  // A line attached to an owner is also referenced by it. The link is cut first, or the owner
  // would keep a pointer to a deleted drawing.
  if (d->Identification == identDroite && d->proprietaire) {
    d->proprietaire->sousDessin = nullptr;
    d->proprietaire->TexteLigne = tlNone;
  }
  g.SupprimeDessin(d);
  // The selection pointed to the drawing just removed, so it is reset before the redraw can use
  // it.
  g.DessinCourant = nullptr;
  f.RedessineGraphe(f.indexGrCourant);
}

void ToutilsGraphe::DessinOptionsItemClick() {
  TgrapheVex& g = G();
  if (!g.DessinCourant) g.SetDessinCourant(pointMenu.x, pointMenu.y);
  Tdessin* d = g.DessinCourant;
  if (!d) return;
  d->LitOption(g);
  f.PaintBox[f.indexGrCourant]->Invalide();
  // Deselecting lets the next menu pick its drawing from its own click position.
  g.DessinCourant = nullptr;
}

// Prints either the single graph, in the printer's current orientation, or, when the second graph
// is visible, every visible and ready graph on a portrait page after a confirmation.
void ToutilsGraphe::ImprimeGrItemClick() {
  if (!f.Graphes[1]->grapheOK) return;
  const bool deux = f.PaintBox[2]->isVisible();
  std::string erreur;
  int y = 0;
  if (deux) {
    if (!OuiNon(MsgImpressionGraphe)) return;
    if (!DebutImpression(QPageLayout::Portrait, y, &erreur)) {
      if (!erreur.empty()) AfficheErreur(erreur);  // empty: the PDF file was not chosen
      return;
    }
  } else {
    QPrinter* p = Imprimante();
    const auto orientation = p ? p->pageLayout().orientation() : QPageLayout::Portrait;
    if (!DebutImpression(orientation, y, &erreur)) {
      if (!erreur.empty()) AfficheErreur(erreur);  // empty: the PDF file was not chosen
      return;
    }
  }
  QPainter* canevas = CanevasImpression();
  // The canvas may draw on something other than a QPrinter; the cast then gives null and the page
  // is treated as portrait.
  auto* printer = canevas ? dynamic_cast<QPrinter*>(canevas->device()) : nullptr;
  const bool paysage = printer && printer->pageLayout().orientation() == QPageLayout::Landscape;
  bool ok = canevas != nullptr;
  for (int i = 1; i <= 3 && ok; ++i) {
    if (!f.PaintBox[i]->isVisible() || !f.Graphes[i]->grapheOK) continue;
    // The larger factor, 0.9, is used only for a single graph on a landscape printer.
    const double h = deux ? 0.43 : paysage ? 0.9 : 0.43;
    ok = VersImprimante(*f.Graphes[i], *canevas, h, y);
    if (!deux) break;
  }
  // Also reached after a failed graph, so a print job that was started is always closed.
  FinImpression();
  if (!ok) AfficheErreur(erreur.empty() ? std::string(MsgImpressionGraphe) : erreur);
}

void ToutilsGraphe::ProprieteCourbeClick() {
  const int p = ctx().pageCourante;
  const bool tangentes = f.Curseur == curEquivalence || (p >= 1 && p <= 32 && G().Equivalences[p].Count() > 0);
  // iPropCourbe was set by LegendesMenu when the menu opened, so this handler relies on the pop-up
  // having run first.
  f.ProprieteCourbeClick(iPropCourbe, tangentes);
}

// ---------------------------------------------------------------------------------------------------------------
// tangents

bool ToutilsGraphe::ChoixTangentes() {
  // Returns true when nothing is left for the caller to do: dialog cancelled, axes or derivative
  // refused, or tangents already placed, with the tool back on curSelect in each case. False means
  // the tangent tool goes on with the user placing them.
  auto& c = ctx();
  if (!choixTangenteDlg) choixTangenteDlg = std::make_unique<TChoixTangenteDlg>(&f);
  TChoixTangenteDlg& d = *choixTangenteDlg;
  if (ExecuteDialogue(d) != QDialog::Accepted) {
    SetCurseur(curSelect);
    return true;
  }
  TgrapheVex& g = *f.Graphes[1];
  const int p = c.pageCourante;
  if (d.SupprCB->isChecked() && p >= 1 && p <= 32) g.Equivalences[p].Clear();
  // the same refusals as the tool itself, before anything is made
  if (g.monde[0].Graduation != gLin || g.monde[1].Graduation != gLin) {
    AfficheErreur(MsgNonLineaire);
    SetCurseur(curSelect);
    return true;
  }
  if (!g.monde[1].Axe) {
    AfficheErreur(MsgAxeGauche);
    SetCurseur(curSelect);
    return true;
  }
  // If setCourbeDerivee gives no usable derivative, resetCourbeDerivee is tried; the choice is
  // dropped only when both fail. TangentesAutomatiques reads the same CodeDerivee.
  if (!g.setCourbeDerivee() || g.CodeDerivee() == grandeurInconnue) {
    if (!g.resetCourbeDerivee() || g.CodeDerivee() == grandeurInconnue) {
      SetCurseur(curSelect);
      return true;
    }
  }
  CurTangenteItem->setChecked(true);
  // This method is the one that places the tangents by computation; the others return to the
  // caller.
  if (dossiers().MethodeTangente != lrEquivalenceManuelle) return false;
  TangentesAutomatiques();
  f.Graphes[1]->SetUnitePente(1);
  f.RedessineGraphe(1);
  SetCurseur(curSelect);
  SelectItem->setChecked(true);
  return true;
}

// Places up to three tangents on graph 1 from the derivative column: one just before its largest
// absolute value, then possibly one on an earlier and one on a later steep part. The derivative
// curve must have been set beforehand, as ChoixTangentes does.
void ToutilsGraphe::TangentesAutomatiques() {
  auto& c = ctx();
  TgrapheVex& g = *f.Graphes[1];
  const int p = c.pageCourante;
  Tpage* page = c.pageCouranteP();
  if (!page || p < 1 || p > 32) return;
  const TcodeGrandeur kd = g.CodeDerivee();
  const TVecteur* pD = kd != grandeurInconnue ? g.ColonnePage(p, grandeur(kd)) : nullptr;
  const TVecteur* pX = g.ColonnePage(p, g.monde[0].Axe);
  // Limited to the shortest of the two columns and the page's row count; a missing column gives 0
  // and nothing is placed.
  const int N = std::min<int>(page->nmes(), pD && pX ? static_cast<int>(std::min(pD->size(), pX->size())) : 0);
  if (N < 2) return;
  const TVecteur &D = *pD, &X = *pX;
  // A derivative that is not finite counts as 0 and so can never be the maximum.
  auto absD = [&](int r) { return std::isfinite(D[r]) ? std::fabs(D[r]) : 0.0; };
  int imax = 0;
  double dmax = 0;
  for (int r = 0; r < N; ++r)
    if (absD(r) > dmax) dmax = absD(r), imax = r;
  // The tangent goes back from the peak to 90 % of its abscissa: with X = 8.5, 9, 9.5, 10 and the
  // peak at 10, the limit is 9 and the search stops on 9.
  const double xlim = 0.9 * X[imax];
  g.Equivalences[p].Clear();
  int k = imax;
  const TCourbe* ce = g.courbes[g.indexCourbeEquivalence];
  const TVecteur* Xk = &X;
  if (ce && ce->IndexModele != 0 && !ce->CourbeExp && ce->valX) {
    // A model curve has its own number of points, so the row is scaled to it: row 50 of 100, on a
    // curve running from 0 to 400, becomes point 200. Xk changes too, so that the walk back reads
    // the matching abscissas.
    const double r = static_cast<double>(imax) * (ce->finC - ce->DebutC) / N;
    // lround has no defined result for a value that is not finite, hence the test before it.
    k = std::isfinite(r) ? static_cast<int>(std::lround(r)) : 0;
    Xk = ce->valX;
    // For an empty vector the upper bound is also 0, and the loop below then reads nothing.
    k = std::clamp(k, 0, std::max(0, static_cast<int>(Xk->size()) - 1));
  }
  while (k > 0 && (*Xk)[k] > xlim) --k;
  g.AjouteEquivalence(k, false);
  // a steep rise before it
  {
    // A fifth of the rows separates the two searches from the main tangent: with N = 100 and k =
    // 60, this one covers rows 0 to 40 and the next one rows 80 to 99.
    const int fin = k - N / 5;
    int j = 0;
    // Only a slope above half the maximum counts: with dmax = 8, it must exceed 4. If none does, j
    // stays 0 and nothing is added.
    double m = dmax / 2;
    for (int r = 0; r <= fin; ++r)
      if (absD(r) > m) m = absD(r), j = r;
    if (j > 0) {
      const double lim = 0.9 * X[j];
      while (j > 0 && X[j] > lim) --j;
      // Having walked back to the first row, the search gives up rather than put a tangent there.
      if (j > 0) g.AjouteEquivalence(j, false);
    }
  }
  // and one after it
  {
    const int s = k + N / 5;
    int m = 0;
    // The threshold is lower after the peak: a third of the maximum is enough.
    double v = dmax / 3;
    for (int r = std::max(s, 0); r < N; ++r)
      if (absD(r) > v) v = absD(r), m = r;
    if (m > 0) {
      const double lim = 0.9 * X[m];
      while (m > s && X[m] > lim) --m;
      // The walk back must stop before the start of the zone, which keeps this tangent away from
      // the main one.
      if (m > s) g.AjouteEquivalence(m, false);
    }
  }
  g.EquivalenceCourante = nullptr;
}

// ---------------------------------------------------------------------------------------------------------------
// saved positions

void ToutilsGraphe::SavePosItemClick() {
  TgrapheVex& g = G();
  if (!savePositionDlg) savePositionDlg = std::make_unique<TSavePositionDlg>(&f);
  // A missing quantity gives grandeurInconnue, which triggers the fallback on monde[1]'s axis
  // below.
  auto code = [](Tgrandeur* q) { return q ? IndexNom(q->nom) : grandeurInconnue; };
  varXPos = code(g.monde[0].Axe);
  varYPos = grandeurInconnue;
  switch (f.Curseur) {
    case curReticuleData: varYPos = code(g.CurseurOsc[4].grandeurY); break;
    case curReticule:
    case curReticuleModele: varYPos = code(g.CurseurOsc[1].grandeurY); break;
    case curEquivalence:
      if (g.EquivalenceCourante) varYPos = code(g.EquivalenceCourante->varY);
      break;
    default: break;
  }
  if (varYPos == grandeurInconnue) varYPos = code(g.monde[1].Axe);
  // valeurCurseur holds the abscissa in 0, the ordinate in 1, the slope in 2, and the differences
  // in x and y in 3 and 4.
  if (f.Curseur == curEquivalence && g.EquivalenceCourante) {
    g.valeurCurseur[0] = g.EquivalenceCourante->ve;
    g.valeurCurseur[1] = g.EquivalenceCourante->phe;
    g.valeurCurseur[2] = g.EquivalenceCourante->pente;
  } else if (f.Curseur == curReticuleData) {
    const TcurseurOsc& c4 = g.CurseurOsc[4];
    const TcurseurOsc& c5 = g.CurseurOsc[5];
    g.valeurCurseur[0] = c4.valeurX;
    g.valeurCurseur[1] = c4.valeurY;
    g.valeurCurseur[3] = c5.valeurX - c4.valeurX;
    g.valeurCurseur[4] = c5.valeurY - c4.valeurY;
    // From (2, 3) to (6, 11) the differences are 4 and 8 and the slope is 2. Two cursors on the
    // same abscissa have no slope, hence NAN instead of a division by zero.
    g.valeurCurseur[2] = g.valeurCurseur[3] != 0 ? g.valeurCurseur[4] / g.valeurCurseur[3] : NAN;
  } else if (f.Curseur == curReticule || f.Curseur == curReticuleModele) {
    g.valeurCurseur[0] = g.CurseurOsc[1].valeurX;
    g.valeurCurseur[1] = g.CurseurOsc[1].valeurY;
  }
  TSavePositionDlg& d = *savePositionDlg;
  d.curseur = f.Curseur;
  d.graphe = &g;
  d.unitePente = g.UnitePente ? g.UnitePente->nomUnite() : std::string();
  d.mesureDelta = mesureDelta;
  d.nomX = Quantite(varXPos) ? Quantite(varXPos)->nom : std::string();
  d.nomY = Quantite(varYPos) ? Quantite(varYPos)->nom : std::string();
  // Called once the fields above are filled, and before the dialog runs.
  d.Ouvre();
  if (ExecuteDialogue(d) == QDialog::Accepted) {
    reglages().GardeModele = true;
    EnvoieMaj(majGrandeur, 0);
  }
}

// ---------------------------------------------------------------------------------------------------------------
// the model-value table

void ToutilsGraphe::OuvreTableauModele() {
  auto& c = ctx();
  if (Tpage* page = c.pageCouranteP()) AffecteConstParam(*page);
  // This setting also makes TableauXYItemClick open the table with show from then on.
  dossiers().MethodeTangente = lrXdeY;
  TCurseurModeleDlg& d = TableauTangentes();
  f.Graphes[1]->RemplitTableauEquivalence();
  d.show();
}

void ToutilsGraphe::CalculCurseurModele() {
  // Completes the row being edited in the model table: Y from X through the model's expression, or
  // X from Y when the dialog is in equation mode. The pair is then stored as an lrXdeY entry of
  // the page and graph 1 is redrawn.
  auto& c = ctx();
  TCurseurModeleDlg& d = TableauTangentes();
  const int ligne = d.ligneXdeY;
  QTableWidget* t = d.Tableau;
  // The first two rows hold no values to compute; row 2 corresponds to entry 0 of the list.
  if (ligne < 2 || ligne >= t->rowCount() || c.NbreModele < 1 || !c.fonctionTheorique[1]) return;
  Tmodele& m = *c.fonctionTheorique[1];
  auto evalue = [](const QString& texte) {
    // NAN is a float; the product makes it a double, so that all the returns of the lambda have
    // the same type.
    if (texte.trimmed().isEmpty()) return NAN * 1.0;
    try {
      return GetFloat(texte.toStdString());
    } catch (const std::exception&) {
      return NAN * 1.0;
    }
  };
  // A cell never filled has no item; it reads as empty text and so as NAN.
  auto cellule = [&](int col) { return t->item(ligne, col) ? t->item(ligne, col)->text() : QString(); };
  double X = evalue(cellule(0)), Y = evalue(cellule(1));
  TgrapheVex& g = *f.Graphes[1];
  if (!d.isEquation) {
    Tgrandeur* gx = Quantite(m.indexX);
    Tgrandeur* gy = Quantite(m.indexY);
    if (!gx || !gy || !m.calcul) return;
    // The expression is evaluated at the current value of its variable, so X must be written there
    // first.
    gx->valeurCourante = X;
    Y = CalculExpression(m.calcul);
    t->setItem(ligne, 1, new QTableWidgetItem(qs(formatReel(Y))));
  } else {
    const TCourbe* cb = f.courbeModele1 >= 0 ? g.courbes[f.courbeModele1] : nullptr;
    if (!cb || !cb->valX || !cb->valY) return;
    const TVecteur &CX = *cb->valX, &CY = *cb->valY;
    const int fin = std::min(cb->finC, cb->DernierIndex());
    int i = -1;
    double meilleur = INFINITY;
    // Looks for the point whose ordinate is closest to Y. If Y is NAN every comparison is false, i
    // stays at -1 and the row is left as it is.
    for (int r = std::max(cb->DebutC, 0); r <= fin; ++r)
      if (std::isfinite(CY[r]) && std::fabs(CY[r] - Y) < meilleur) meilleur = std::fabs(CY[r] - Y), i = r;
    if (i < 0 || i < cb->DebutC) return;
    // Interpolates with the neighbour on the other side of Y. With ordinates 2, 4, 6 at 0, 1, 2: Y
    // = 4.5 uses 4 and 6 and gives 1.25; Y = 3.5 is on the same side of both, so 2 replaces 6 and
    // X is 0.75.
    int j = i < fin ? i + 1 : i - 1;
    if (i < fin && (CY[j] - Y) * (CY[i] - Y) > 0 && i > cb->DebutC) j = i - 1;
    // Equal ordinates would divide by zero, so the nearest point's abscissa is kept.
    if (j < 0 || CY[j] == CY[i]) X = CX[i];
    else X = CX[i] + (Y - CY[i]) * (CX[j] - CX[i]) / (CY[j] - CY[i]);
    t->setItem(ligne, 0, new QTableWidgetItem(qs(formatReel(X))));
  }
  const int p = c.pageCourante;
  if (p < 1 || p > 32) return;
  TlisteEquivalence& l = g.Equivalences[p];
  const int k = ligne - 2;
  Tequivalence* e = k < l.Count() ? l[k] : nullptr;
  // An entry of this kind is updated in place; otherwise a new one is added at the end of the
  // list.
  if (!e || e->ligneRappel != lrXdeY) {
    e = new Tequivalence(&g);
    e->ligneRappel = lrXdeY;
    e->pen.couleur = reglagesGraphe().couleurReticule[0];
    e->pen.style = reglagesGraphe().penStyleReticule[0];
    l.Add(e);
    // Filling the last row adds an empty one, so there is always room for the next value.
    if (ligne == t->rowCount() - 1) t->setRowCount(t->rowCount() + 1);
  }
  // Both ends are set to the same point, so the entry marks a position and not a segment.
  e->ve = e->x1 = e->x2 = X;
  e->phe = e->y1 = e->y2 = Y;
  e->mondepH = 1;
  f.PaintBox[1]->Invalide();
}
