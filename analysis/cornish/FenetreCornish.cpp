/*
 * Shows the Cornish-Bowden estimates of the current page, as a distribution of KM or Vlim or as
 * one plotted against the other, with their tables. Demande sets MajGraphe and asks for a repaint;
 * Peint then posts CalculCornish, which rebuilds curves and tables and repaints. The page's own
 * flag, MajCornishAfaire, says whether the estimates must also be derived again from the data.
 * Deletions edit the estimates directly and leave that flag alone. Curve 0 must hold the estimates
 * in list order, because picking and erasing use its indices on the lists.
 */
#include "cornish/FenetreCornish.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QCheckBox>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "base/Services.h"
#include "calculstat/MessagesStatistique.h"
#include "cornish/CornishOptDlg.h"
#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "export/Exports.h"
#include "graphvar/ui/outils/Hints.h"
#include "model/Dessin.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"
#include "statistique/HoteStatistique.h"
#include "statistique/OutilsStat.h"
#include "text/LectureNombre.h"
#include "text/FormatNombre.h"
#include "ui/PaintBoxGraphe.h"

namespace {
// Help topic of the window and of its options.
constexpr int AideCornish = 11;

QToolButton* Bouton(QToolBar* barre, const char* nom, const char* texte, const char* aide, bool cochable = false) {
  auto* b = new QToolButton(barre);
  b->setObjectName(nom);
  b->setText(qs(texte));
  b->setToolTip(qs(aide));
  b->setCheckable(cochable);
  barre->addWidget(b);
  return b;
}

// Makes a quantity that serves only as a graph axis and is owned by the window; CalculCornish
// copies the units of the chosen variables into those for KM and Vlim.
std::unique_ptr<Tgrandeur> Axe(const char* nom) {
  auto g = std::make_unique<Tgrandeur>();
  g->init(nom, "", Variable, "");
  return g;
}

// An index past the end gives the last colour, so a long legend still gets one. The table must
// hold at least one entry for the clamp to be valid.
TColor CouleurTable(int i) {
  const auto& c = reglagesGraphe().couleurPages;
  return c[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(c.size()) - 1))];
}

}  // namespace

TFcornish::TFcornish(std::unique_ptr<IHoteStatistique> hote, QWidget* parent)
    : QWidget(parent), hote_(std::move(hote)) {
  setObjectName("Fcornish");
  setWindowTitle(qs("Cornish-Bowden"));
  setFocusPolicy(Qt::StrongFocus);
  Graphe = std::make_unique<TgrapheVex>();
  CornishK = Axe("KM");
  FrequenceGr = Axe("N");
  CornishV = Axe("Vlim");
  CornishCourant = CornishK.get();

  auto* principal = new QVBoxLayout(this);
  principal->setContentsMargins(0, 0, 0, 0);
  auto* barre = new QToolBar(this);
  principal->addWidget(barre);
  OptionsBtn = Bouton(barre, "OptionsBtn", "Options", "Options");
  ImprimeBtn = Bouton(barre, "ImprimeBtn", "Imprimer", "Imprimer");
  CopierBtn = Bouton(barre, "CopierBtn", "Copier graphe", "Copier le graphe dans le presse-papiers");
  ClipGridBtn = Bouton(barre, "ClipGridBtn", "Copier tableau", "Copier le tableau dans le presse-papiers");
  AideModeleBtn = Bouton(barre, "AideModeleBtn", "Aide", "Aide");
  TexteBtn = Bouton(barre, "TexteBtn", "Texte", "Placer un texte sur le graphe");
  GommeBtn = Bouton(barre, "GommeBtn", "Effacer", "Supprimer un point");
  ImprimeBtn->setVisible(hote_->Module(10));
  auto* choix = new QWidget(barre);
  auto* choixL = new QHBoxLayout(choix);
  choixL->addWidget(new QLabel(qs("Graphe"), choix));
  const char* textes[] = {"KM", "Vlim", "KM et Vlim"};
  for (int i = 0; i < 3; ++i) {
    CornishRG[i] = new QRadioButton(qs(textes[i]), choix);
    CornishRG[i]->setObjectName(QString("CornishRG%1").arg(i));
    choixL->addWidget(CornishRG[i]);
  }
  // Checked before the signals are connected, because Demande needs PaintBox, which is created
  // further down.
  CornishRG[0]->setChecked(true);
  barre->addWidget(choix);
  for (QRadioButton* r : CornishRG)
    connect(r, &QRadioButton::toggled, this, [this](bool coche) {
      // One change of choice sends two signals, from the button released and the button checked;
      // only the second asks for a calculation.
      if (coche) Demande();
    });

  auto* corps = new QHBoxLayout;
  principal->addLayout(corps, 1);
  PaintBox = new TpaintBoxGraphe(this);
  PaintBox->setObjectName("PaintBoxCornish");
  corps->addWidget(PaintBox, 3);
  auto* droite = new QVBoxLayout;
  StatGrid = new QTableWidget(this);
  StatGrid->setObjectName("StatGrid");
  DistGrid = new QTableWidget(this);
  DistGrid->setObjectName("DistGrid");
  droite->addWidget(StatGrid, 3);
  droite->addWidget(DistGrid, 2);
  corps->addLayout(droite, 1);
  Etat = new QLabel(this);
  Etat->setObjectName("Etat");
  principal->addWidget(Etat);

  hotePaintBox_ = std::make_unique<THotePaintBox>(*PaintBox);
  Graphe->SetHote(hotePaintBox_.get());
  PaintBox->SetGraphe(Graphe.get());
  PaintBox->dessin = [this](TgrapheVex& g) { Peint(g); };
  outils = std::make_unique<ToutilsStat>(*Graphe, *PaintBox);
  outils->prendAuPassage = true;
  PaintBox->souris = [this](const TsourisGraphe& s) {
    // Takes the keyboard focus, so that the arrow and deletion keys reach keyPressEvent.
    if (s.genre == TsourisGraphe::appui) setFocus();
    outils->Souris(s);
    // Tested after Souris has handled the press, so the hint describes the point selected after
    // this click.
    if (s.genre == TsourisGraphe::appui && outils->IndexPointCourant >= 0) HintEstimation(outils->IndexPointCourant);
  };
  PaintBox->surcouche = [this](QPainter& p) { outils->Dessine(p); };
  outils->redessine = [this] { Redessine(); };
  outils->efface = [this](const QRect& zone, int, int) {
    EffaceZone(zone);
    // Back to the selection tool after one zone, whether or not the deletion was confirmed.
    outils->Outil(crsSelect);
  };
  outils->supprimePoint = [this](int index) { SupprimeEstimation(index); };
  // Finds the estimate nearest to the cursor by |dx| + |dy| in pixels. The search starts at 65
  // with a strict comparison: from (100, 100), a point at (130, 134) is 64 away and can be taken,
  // one at (130, 135) cannot. At equal distance the first in the list wins.
  outils->pointProche = [this](int x, int y, int& index, int& xi, int& yi) {
    if (Graphe->courbes.Count() == 0 || !Graphe->grapheOK) return false;
    const TCourbe* c = Graphe->courbes[0];
    int meilleur = 65;
    index = -1;
    for (int i = c->DebutC; i <= c->finC && i <= c->DernierIndex(); ++i) {
      int px, py;
      Graphe->WindowXY((*c->valX)[i], (*c->valY)[i], c->iMondeC, px, py);
      const int d = std::abs(px - x) + std::abs(py - y);
      if (d < meilleur) meilleur = d, index = i, xi = px, yi = py;
    }
    outils->rayon = Graphe->dimPoint + 2;
    return index >= 0;
  };
  OptDlg = new TCornishOptDlg(this);
  connect(OptionsBtn, &QToolButton::clicked, this, [this] { OptionsClick(); });
  connect(ImprimeBtn, &QToolButton::clicked, this, [this] { ImprimeClick(); });
  connect(CopierBtn, &QToolButton::clicked, this, [this] { CopierClick(); });
  connect(ClipGridBtn, &QToolButton::clicked, this, [this] { ClipGridClick(); });
  connect(AideModeleBtn, &QToolButton::clicked, this, [this] { hote_->Aide(AideCornish); });
  connect(OptDlg->AideBtn, &QPushButton::clicked, this, [this] { hote_->Aide(AideCornish); });
  connect(TexteBtn, &QToolButton::clicked, this, [this] { outils->Outil(crsTexte); });
  connect(GommeBtn, &QToolButton::clicked, this, [this] { outils->Outil(crsEfface); });
}

// PaintBox is a child widget and outlives the members, Graphe included, so it has to let go of the
// graph before they are destroyed.
TFcornish::~TFcornish() { PaintBox->SetGraphe(nullptr); }

// 0 for KM, 1 for Vlim, 2 for both; CalculCornish uses the value as the index of its title text.
int TFcornish::Affichage() const {
  for (int i = 0; i < 3; ++i)
    if (CornishRG[i]->isChecked()) return i;
  return 0;
}

void TFcornish::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  Demande();
}

// Repaints with the curves already built; Demande is the call to use when they must be rebuilt.
void TFcornish::Redessine() {
  PaintBox->Invalide();
  PaintBox->update();
}

// Only sets the flag, so several requests made before the next paint lead to a single calculation.
void TFcornish::Demande() {
  MajGraphe = true;
  Redessine();
}

// Either posts the calculation and draws nothing, draws the curves, or writes the message for
// insufficient data. It needs a current page and at least two quantities.
void TFcornish::Peint(TgrapheVex& g) {
  auto& c = ctx();
  if (c.NbGrandeurs < 2 || !c.pageCouranteP()) return;
  if (MajGraphe) {
    // the constants "KM" and "Vlim" may be created: never inside a paint
    if (!demande_) {
      // Further paints may come before the timer fires; this flag keeps them from queuing a second
      // calculation.
      demande_ = true;
      QTimer::singleShot(0, this, [this] {
        demande_ = false;
        // Tested again because a calculation may have run in the meantime and cleared the flag.
        if (MajGraphe) CalculCornish();
      });
    }
    return;
  }
  if (dessinable && g.courbes.Count() > 0) {
    g.ChercheMonde();
    if (g.grapheOK) g.Draw();
    // The selected index is dropped at each full drawing, since after a deletion it could
    // designate another estimate.
    outils->IndexPointCourant = -1;
    outils->CurseurStat = crsSelect;
    return;
  }
  g.canvas->SetCouleurTexte(0);
  const std::string t(MsgPasAssezDonnees);
  // Centred on the measured text: in a window 600 wide, a text of 120 starts at 240.
  g.canvas->Texte(g.LimiteFenetre.Width() / 2 - g.canvas->TailleTexte(t).largeur / 2, g.LimiteFenetre.Height() / 2, t);
}

// Rebuilds all that the window shows for the current page: estimates if they are out of date, then
// statistics, constants, tables and curves. Each step uses the results of the one before, so the
// order must be kept.
void TFcornish::CalculCornish() {
  auto& c = ctx();
  ++calculs;
  // Cleared before anything else, otherwise the repaint requested at the end would post another
  // calculation without end.
  MajGraphe = false;
  dessinable = false;
  TgrapheVex& g = *Graphe;
  g.courbes.Clear();
  g.Dessins.Clear();
  // Forgets the ranges of the previous display, which may have been for another quantity.
  g.monde[0].defini = g.monde[1].defini = false;
  Tpage* page = c.pageCouranteP();
  if (!page) return;
  const int affichage = Affichage();
  CornishCourant = affichage == 1 ? CornishV.get() : CornishK.get();
  // When both are shown, the KM statistics stand for the pair: their StatOK decides whether there
  // is anything to draw.
  statCourant = affichage == 1 ? page->statV.get() : page->statK.get();
  const char* legende[] = {"(KM)", "(Vlim)", ""};
  const TcodeGrandeur conc = IndexNomGrandeur(OptDlg->Concentration());
  const TcodeGrandeur vit = IndexNomGrandeur(OptDlg->Vitesse());
  Tgrandeur* gC = conc != grandeurInconnue ? grandeur(conc) : nullptr;
  Tgrandeur* gV = vit != grandeurInconnue ? grandeur(vit) : nullptr;
  if (gC) CornishK->RecopieUnite(*gC);
  if (gV) CornishV->RecopieUnite(*gV);
  setWindowTitle(qs(std::string("Cornish-Bowden ") + legende[affichage] + " : " + OptDlg->Vitesse() + " = f(" +
                    OptDlg->Concentration() + ")"));
  if (page->MajCornishAfaire) {
    const TVecteur vide;
    // The null test comes first, so an unknown code is never used as an index; a missing variable
    // is passed on as an empty vector.
    const TVecteur& S = gC && page->ValeurVar[conc] ? *page->ValeurVar[conc] : vide;
    const TVecteur& V = gV && page->ValeurVar[vit] ? *page->ValeurVar[vit] : vide;
    if (!EstimationsCornish(S, V, page->nmes(), *page->statK, *page->statV, ecartees)) {
      AfficheErreur(std::string(MsgTropDeMesuresCornish));
      // Both lists are emptied together, so that no estimate from earlier data stays in the tables
      // or on the graph.
      page->statK->SetNbre(0);
      page->statV->SetNbre(0);
      ecartees = 0;
    }
  }
  // Cleared after a refusal too, so the error is not shown again at each redraw until the page is
  // marked once more.
  page->MajCornishAfaire = false;
  // Runs even when the estimates are kept, because the class mode or a deletion changes the
  // statistics without touching the data.
  CalculStatCornish(*page->statK, *page->statV);
  const int avant = c.NbGrandeurs;
  TcodeGrandeur cK, cV;
  ConstantesCornish(*page, *page->statK, *page->statV, gC, gV, cK, cV);
  // ecartees is only renewed with the estimates, so the count remains shown when just an option
  // changes.
  Etat->setText(ecartees > 0 ? QString::number(ecartees) + qs(MsgEstimationsEcartees) : QString());
  RemplitTableau(*StatGrid, TableauCornish(*page->statK, *page->statV, OptDlg->CibleCB->isChecked()), {90, 55, 55},
                 true);
  StatGrid->verticalHeader()->hide();
  RemplitTableau(*DistGrid, ClassesCornish(*statCourant), {60, 60, 40}, true);
  DistGrid->verticalHeader()->hide();
  DistGrid->setVisible(affichage != 2);
  if (statCourant->StatOK) {
    dessinable = true;
    if (affichage == 2) {
      TpointsCourbe p;
      const int n = page->statK->Nbre();
      // Estimate i is the pair of KM[i] and Vlim[i]. Only the first Nbre() values count, and statV
      // must hold at least as many as statK.
      p.x.assign(page->statK->Donnees.begin(), page->statK->Donnees.begin() + n);
      p.y.assign(page->statV->Donnees.begin(), page->statV->Donnees.begin() + n);
      TCourbe* k = AjouteCourbePropre(g, std::move(p), CornishK.get(), CornishV.get(), c.pageCourante);
      k->setStyle(CouleurTable(2), psSolid, mCroix);
      k->trace = {trPoint};
      g.monde[0].zeroInclus = true;
      g.monde[0].defini = g.monde[1].defini = false;
    } else {
      g.monde[0].zeroInclus = false;
      Distribution(*statCourant, CornishCourant);
    }
  }
  // new constants are announced to the other windows
  if (c.NbGrandeurs != avant) EnvoieMaj(majGrandeur);
  Redessine();
}

// Builds the curves for one quantity, in an order that matters: the estimates first, as crosses at
// height 0, then the histogram, then the Gauss curve. The range and the legend marks come last.
void TFcornish::Distribution(TcalculStatistique& s, Tgrandeur* axe) {
  TgrapheVex& g = *Graphe;
  const int page = ctx().pageCourante;
  TpointsCourbe valeurs;
  valeurs.x.assign(s.Donnees.begin(), s.Donnees.begin() + s.Nbre());
  valeurs.y.assign(valeurs.x.size(), 0.0);
  TCourbe* v = AjouteCourbePropre(g, std::move(valeurs), axe, FrequenceGr.get(), page);
  v->setStyle(CouleurTable(2), psSolid, mCroix);
  v->trace = {trPoint};
  int premiere, derniere;
  ClassesOccupees(s, premiere, derniere);
  AjouteHistogramme(g, s, axe, FrequenceGr.get(), CouleurTable(1), page, premiere, derniere, true);
  // The histogram's curves come after the estimates, and their number can vary, hence the test
  // before reaching for index 2.
  if (g.courbes.Count() > 2) g.courbes[2]->Couleur = CouleurTable(2);
  TpointsCourbe gauss = CourbeGauss(s.Moyenne, s.Sigma, s.Nbre(), s.EcartDist, false);
  double ymax = s.maxDist;
  // The highest of the classes and the Gauss curve. This has to be done before gauss is moved into
  // its curve below.
  for (double y : gauss.y) ymax = std::max(ymax, y);
  if (!gauss.x.empty()) {
    TCourbe* n = AjouteCourbePropre(g, std::move(gauss), axe, FrequenceGr.get(), page);
    n->setStyle(CouleurTable(3), psSolid, mCroix);
    n->trace = {trLigne};
  }
  // estimates all equal to their last digits (exact data) still get a range the graph can draw
  if (premiere > 0) {
    // Classes count from 1 and BornesDist[i - 1] is the lower bound of class i. The range goes a
    // third of Sigma beyond the occupied classes: bounds 2 and 5 with Sigma 0.6 give 1.8 to 5.2.
    double mini = s.BornesDist[premiere - 1] - s.Sigma / 3, maxi = s.BornesDist[derniere] + s.Sigma / 3;
    ElargitEtendue(mini, maxi, s.Moyenne);
    g.monde[0].SetMinMaxDefaut(mini, maxi);
    // Leaves 5 % above the highest point: a maximum of 20 gives an axis up to 21.
    g.monde[1].SetMinMaxDefaut(0, 1.05 * ymax);
    g.monde[0].defini = g.monde[1].defini = true;
  }
  ToptionsCornish o;
  o.moyenne = OptDlg->MoyenneCB->isChecked();
  o.mediane = OptDlg->MedianeCB->isChecked();
  o.t95 = OptDlg->t95CB->isChecked();
  o.t99 = OptDlg->t99CB->isChecked();
  o.deuxSigma = OptDlg->int2SigmaCB->isChecked();
  o.troisSigma = OptDlg->int3SigmaCB->isChecked();
  for (const TlegendeCornish& l : LegendesCornish(s, o)) {
    const TColor couleur = CouleurTable(l.rang);
    // Each abscissa of a legend entry gets its own dotted vertical line as high as the tallest
    // class, and the entry's single text shares their colour.
    for (double x : l.x) {
      auto* d = new Tdessin(&g);
      d->isTexte = false;
      d->x1 = d->x2 = x;
      d->y1 = 0;
      d->y2 = s.maxDist;
      d->pen.couleur = couleur;
      d->pen.style = psDot;
      d->Deplacable = false;
      g.Dessins.Add(d);
    }
    auto* t = new Tdessin(&g);
    t->isTexte = true;
    t->x1 = t->x2 = l.xTexte;
    t->y1 = t->y2 = l.yTexte;
    t->Texte = {l.texte};
    t->pen.couleur = couleur;
    g.Dessins.Add(t);
  }
}

// Loads the dialog from the current page and writes back only if it is accepted. The class
// settings shown are those of KM, and acceptance gives them to Vlim as well.
void TFcornish::OptionsClick() {
  TCornishOptDlg& d = *OptDlg;
  Tpage* page = ctx().pageCouranteP();
  if (page) {
    d.EditCibleK->setText(qs(formatReel(page->statK->Cible)));
    d.EditCibleV->setText(qs(formatReel(page->statV->Cible)));
    // The dialog offers three modes; a higher one is shown as imposed width.
    d.SetClasse(std::clamp(static_cast<int>(page->statK->ClasseStat), 0, 2));
    d.NombreSpin->setValue(std::clamp(page->statK->NbreClasse, 3, 8));
  }
  if (ExecuteDialogue(d) != QDialog::Accepted) return;
  auto lit = [](QLineEdit* e) { return StrToFloatPoint(e->text().toStdString()); };
  for (int p = 1; p <= ctx().NbrePages; ++p) {
    Tpage& pg = ctx().page(p);
    // Class mode and targets go to the page the dialog was filled from; without a current page,
    // none matches.
    if (&pg != page) continue;
    for (TcalculStatistique* s : {pg.statK.get(), pg.statV.get()}) {
      s->ClasseStat = static_cast<TClasseStat>(d.Classe());
      // The other modes leave the stored count alone, so it is found again when the imposed count
      // is chosen later.
      if (d.Classe() == 1) s->NbreClasse = d.NombreSpin->value();
    }
    if (d.CibleCB->isChecked()) {
      // an unreadable target is undefined
      pg.statK->Cible = lit(d.EditCibleK);
      pg.statV->Cible = lit(d.EditCibleV);
    }
  }
  // The choice of variables applies to the whole document, so every page's estimates are out of
  // date. Each page is recalculated when it is next the current one.
  if (d.modifCoord)
    for (int p = 1; p <= ctx().NbrePages; ++p) ctx().page(p).MajCornishAfaire = true;
  Demande();
}

// New values only mark the current page, whose estimates are derived again at the next
// calculation. A change of page asks for a redraw but keeps the estimates, which each page holds
// for itself.
void TFcornish::WMVexMaj(int typeMaj, intptr_t) {
  switch (typeMaj) {
    case majValeur:
    case majValeurParam:
      if (Tpage* p = ctx().pageCouranteP()) p->MajCornishAfaire = true;
      return;
    case majPageCourante:
    case majPages:
    case majSupprPage:
    case majGroupePages:
      Demande();
      return;
    default:
      return;
  }
}

void TFcornish::EffaceZone(const QRect& zone) {
  Tpage* page = ctx().pageCouranteP();
  if (!page || Graphe->courbes.Count() == 0 || !Graphe->grapheOK) return;
  const TCourbe* c = Graphe->courbes[0];
  std::vector<int> dedans;
  for (int i = 0; i <= c->DernierIndex(); ++i) {
    int x, y;
    Graphe->WindowXY((*c->valX)[i], (*c->valY)[i], c->iMondeC, x, y);
    // Strict on all four sides: an estimate lying on the border of the zone is kept.
    if (x > zone.left() && x < zone.right() && y > zone.top() && y < zone.bottom()) dedans.push_back(i);
  }
  if (dedans.empty() || !OuiNon(std::string(MsgSuppressionDonnees))) return;
  // the first curve holds the estimates in their order: the same index in both lists
  for (auto it = dedans.rbegin(); it != dedans.rend(); ++it)
    for (TcalculStatistique* s : {page->statK.get(), page->statV.get()}) {
      const int n = s->Nbre();
      if (*it >= n) continue;
      s->Donnees.erase(s->Donnees.begin() + *it);
      s->SetNbre(n - 1);
    }
  // The page is not marked for new estimates, since deriving them again from the data would bring
  // the deleted ones back.
  Demande();
}

// Removes the same index from KM and Vlim, which keeps the two lists paired. No confirmation is
// asked here, unlike for a zone.
void TFcornish::SupprimeEstimation(int index) {
  Tpage* page = ctx().pageCouranteP();
  if (!page) return;
  for (TcalculStatistique* s : {page->statK.get(), page->statV.get()}) {
    const int n = s->Nbre();
    if (index < 0 || index >= n) return;
    s->Donnees.erase(s->Donnees.begin() + index);
    s->SetNbre(n - 1);
  }
  Demande();
}

void TFcornish::HintEstimation(int index) {
  // an estimate is no row of the page: the row of the same index gives the text, as the window always did
  const Tpage* p = ctx().pageCouranteP();
  // Without a current page the point counts as active.
  const bool actif = !p || p->getPointActif(index);
  Hint(PaintBox, (actif ? HintPointActif : HintPointInactif).data());
}

void TFcornish::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Left: outils->DeplacePointeur(-1, 0); return;
    case Qt::Key_Right: outils->DeplacePointeur(1, 0); return;
    case Qt::Key_Up: outils->DeplacePointeur(0, -1); return;
    case Qt::Key_Down: outils->DeplacePointeur(0, 1); return;
    // The page keys move the pointer ten steps sideways, not up or down.
    case Qt::Key_PageUp: outils->DeplacePointeur(-10, 0); return;
    case Qt::Key_PageDown: outils->DeplacePointeur(10, 0); return;
    default: break;
  }
  // The period of the main keyboard is left to Qt, while the one on the keypad is offered to the
  // tools like other keys.
  const bool decimaleClavier = e->key() == Qt::Key_Period && (e->modifiers() & Qt::KeypadModifier);
  // A key the tools do not accept goes on to QWidget, so that it can still serve elsewhere.
  if ((e->key() != Qt::Key_Period || decimaleClavier) && outils->Touche(e->key())) {
    Redessine();
    return;
  }
  QWidget::keyPressEvent(e);
}

void TFcornish::ImprimeClick() {
  // Only the characteristics table goes with the graph; the class table is left out even when it
  // is visible.
  ImprimeGrapheEtTableaux(*Graphe, 0.43, windowTitle().toStdString(), {StatGrid});
}

void TFcornish::CopierClick() { VersPressePapier(*Graphe, reglagesGraphe().FormatPressePapier); }

// The title goes with the table because it names the two variables the estimates come from.
void TFcornish::ClipGridClick() { CopieTableauRTF(*StatGrid, windowTitle().toStdString()); }
