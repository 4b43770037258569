/*
 * Shows the statistics of one quantity as a graph with markers and fitted laws, beside two tables.
 * Whatever changes the data sets gmXY in Graphe->modif and asks for a repaint; Peint then sees the
 * flag, schedules Reconstruit and draws nothing. Reconstruit computes, fills the tables, curves
 * and world ranges, clears the flags and repaints, and this time Peint draws. A change of scale
 * sets gmEchelle only and skips the computation. choix holds the quantity and class under study,
 * while the display options live in the check boxes of OptDlg, which stays alive with the window.
 */
#include "statistique/FenetreStatistique.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QSpinBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "base/Reglages.h"
#include "base/Services.h"
#include "calculstat/MessagesStatistique.h"
#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "export/Exports.h"
#include "graphvar/ui/fenetre/ImagesGraphe.h"
#include "graphvar/ui/modelisation/EditeurReel.h"
#include "model/Dessin.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "platform/Dialogues.h"
#include "platform/Impression.h"
#include "platform/TexteQt.h"
#include "statistique/HoteStatistique.h"
#include "statistique/OutilsStat.h"
#include "statistique/StatOptDlg.h"
#include "text/FormatNombre.h"
#include "text/LectureNombre.h"
#include "ui/PaintBoxGraphe.h"

namespace {
// Help topics of the window and of its options.
constexpr int AideFenetre = 27, AideOptions = 56;

QToolButton* Bouton(QToolBar* barre, const char* nom, const char* texte, const char* aide, bool cochable = false) {
  auto* b = new QToolButton(barre);
  b->setObjectName(nom);
  b->setText(qs(texte));
  b->setToolTip(qs(aide));
  b->setCheckable(cochable);
  barre->addWidget(b);
  return b;
}

QLineEdit* Edit(QWidget* parent, const char* nom) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(nom);
  e->setMaximumWidth(90);
  FiltreReel(e);
  return e;
}

// A typed number; NaN when it cannot be read.
double Lu(const QString& texte) {
  try {
    return GetFloat(texte.toStdString());
  } catch (const EGetFloatError&) {
    return NAN;
  }
}

}  // namespace

// The parameter has been moved into hote_, so the body must go through hote_ and not through hote,
// which is empty by then. The callbacks given to PaintBox and outils capture this, and both
// objects belong to the window.
TFstatistique::TFstatistique(std::unique_ptr<IHoteStatistique> hote, QWidget* parent)
    : QWidget(parent), hote_(std::move(hote)) {
  setObjectName("Fstatistique");
  setWindowTitle(qs("Statistique"));
  Graphe = std::make_unique<TgrapheVex>();
  Graphe->OptionGraphe.retire(OgQuadrillage);
  Graphe->monde[0].zeroInclus = false;
  // The graph starts out marked as changed, so the first showing of the window triggers the first
  // computation.
  Graphe->modif = {gmXY};
  // The ordinate used when no quantity holds the counts. FrequenceGr only points to it, or to a
  // quantity of the document, and owns neither.
  FrequenceGrDefault = std::make_unique<Tgrandeur>();
  FrequenceGrDefault->init("N", "", Variable, "");
  FrequenceGr = FrequenceGrDefault.get();

  auto* principal = new QVBoxLayout(this);
  principal->setContentsMargins(0, 0, 0, 0);
  principal->setSpacing(0);
  auto* barre = new QToolBar(this);
  barre->setObjectName("ToolBarStat");
  principal->addWidget(barre);
  SelectBtn = Bouton(barre, "SelectBtn", "Curseur", "Curseur");
  TexteBtn = Bouton(barre, "TexteBtn", "Texte", "Placer un texte sur le graphe");
  GommeBtn = Bouton(barre, "GommeBtn", "Gomme",
                    "|Sélectionner à la souris (cliquer  déplacer) les points à supprimer (Ctrl enfoncée pour recommencer)",
                    true);
  OptionsBtn = Bouton(barre, "OptionsBtn", "Options", "Options");
  GridBtn = Bouton(barre, "GridBtn", "Tableau", "Tableau", true);
  // Checked before the toggled signal is connected below, so nothing runs here; the button merely
  // matches the panel, which starts visible.
  GridBtn->setChecked(true);
  CopyBtn = Bouton(barre, "CopyBtn", "Copier", "Copier le tableau");
  ImprimeBtn = Bouton(barre, "ImprimeBtn", "Imprimer", "Imprimer");
  ImprimeBtn->setShortcut(QKeySequence(Qt::ALT | Qt::Key_I));
  CopierBtn = Bouton(barre, "CopierBtn", "Copier gr.", "Copier le graphe");
  EchelleBtn = Bouton(barre, "EchelleBtn", "Echelle", "Echelle", true);
  SaveGrapheBtn = Bouton(barre, "SaveGrapheBtn", "Enregistrer", "Enregistrer le graphe");
  ImprimeBtn->setVisible(hote_->Module(10));

  PanelEchelle = new QWidget(this);
  PanelEchelle->setObjectName("PanelEchelle");
  auto* echelle = new QHBoxLayout(PanelEchelle);
  AbscisseLabel = new QLabel(qs("Abscisse"), PanelEchelle);
  OrdonneeLabel = new QLabel(qs("Ordonnée"), PanelEchelle);
  miniXedit = Edit(PanelEchelle, "miniXedit");
  maxiXEdit = Edit(PanelEchelle, "maxiXEdit");
  miniYEdit = Edit(PanelEchelle, "miniYEdit");
  MaxiYEdit = Edit(PanelEchelle, "MaxiYEdit");
  echelle->addWidget(AbscisseLabel);
  echelle->addWidget(new QLabel(qs("Mini"), PanelEchelle));
  echelle->addWidget(miniXedit);
  echelle->addWidget(new QLabel(qs("Maxi"), PanelEchelle));
  echelle->addWidget(maxiXEdit);
  echelle->addWidget(OrdonneeLabel);
  echelle->addWidget(new QLabel(qs("Mini"), PanelEchelle));
  echelle->addWidget(miniYEdit);
  echelle->addWidget(new QLabel(qs("Maxi"), PanelEchelle));
  echelle->addWidget(MaxiYEdit);
  echelle->addStretch();
  PanelEchelle->hide();
  principal->addWidget(PanelEchelle);
  // The typed text is not read here but in AppliqueEchelle at the next paint. With gmEchelle alone
  // the curves are kept, and no statistics are computed again.
  for (QLineEdit* e : {miniXedit, maxiXEdit, miniYEdit, MaxiYEdit})
    connect(e, &QLineEdit::editingFinished, this, [this] {
      Graphe->modif.ajoute(gmEchelle);
      Redessine();
    });

  auto* separateur = new QSplitter(Qt::Horizontal, this);
  auto* gauche = new QWidget(separateur);
  auto* gaucheL = new QVBoxLayout(gauche);
  gaucheL->setContentsMargins(0, 0, 0, 0);
  PaintBox = new TpaintBoxGraphe(gauche);
  PaintBox->setObjectName("PaintBoxStat");
  PaintBox->setFocusPolicy(Qt::ClickFocus);
  gaucheL->addWidget(PaintBox, 1);
  Memo = new QPlainTextEdit(gauche);
  Memo->setObjectName("Memo");
  Memo->setReadOnly(true);
  for (std::string_view l : MsgNotesStatistique) Memo->appendPlainText(qs(l));
  Memo->setMaximumHeight(60);
  gaucheL->addWidget(Memo);

  PanelTableau = new QWidget(separateur);
  PanelTableau->setObjectName("PanelTableau");
  auto* droite = new QVBoxLayout(PanelTableau);
  droite->addWidget(new QLabel(qs("Caractéristiques :"), PanelTableau));
  StatGrid = new QTableWidget(PanelTableau);
  StatGrid->setObjectName("StatGrid");
  StatGrid->horizontalHeader();
  DistGrid = new QTableWidget(PanelTableau);
  DistGrid->setObjectName("DistGrid");
  ListeNom = new QListWidget(PanelTableau);
  ListeNom->setObjectName("ListeNom");
  ListeNom->setMaximumHeight(90);
  droite->addWidget(StatGrid, 3);
  droite->addWidget(DistGrid, 2);
  droite->addWidget(ListeNom, 1);
  separateur->addWidget(gauche);
  separateur->addWidget(PanelTableau);
  separateur->setStretchFactor(0, 3);
  separateur->setStretchFactor(1, 1);
  principal->addWidget(separateur, 1);

  hotePaintBox_ = std::make_unique<THotePaintBox>(*PaintBox);
  Graphe->SetHote(hotePaintBox_.get());
  PaintBox->SetGraphe(Graphe.get());
  PaintBox->dessin = [this](TgrapheVex& g) { Peint(g); };
  outils = std::make_unique<ToutilsStat>(*Graphe, *PaintBox);
  PaintBox->souris = [this](const TsourisGraphe& s) { outils->Souris(s); };
  PaintBox->surcouche = [this](QPainter& p) { outils->Dessine(p); };
  outils->redessine = [this] { Redessine(); };
  // The press and release columns are passed as well as the zone because EffaceZone needs the
  // direction of the drag: one that ends to the left of its start deletes nothing.
  outils->efface = [this](const QRect& zone, int xAppui, int xRelache) {
    EffaceZone(xAppui, xRelache, zone.top(), zone.bottom());
  };
  outils->supprimePoint = [this](int index) { SupprimePoint(index); };
  // Finds the point of the first curve nearest to the mouse, measured as horizontal plus vertical
  // pixels. The search starts at 65, so a point 40 across and 20 down (60) can be taken, but one
  // 40 across and 30 down (70) cannot. At equal distance the lower index stays. When nothing is
  // near enough, index is -1 and the result is false.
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
    outils->rayon = Graphe->dimPoint + 3;
    return index >= 0;
  };

  OptDlg = new TStatOptDlg(this);
  connect(SelectBtn, &QToolButton::clicked, this, [this] {
    GommeBtn->setChecked(false);
    outils->Outil(crsSelect);
  });
  connect(TexteBtn, &QToolButton::clicked, this, [this] {
    // Releasing the eraser emits toggled, whose handler selects crsSelect. The text tool must
    // therefore be set after it, or it would be replaced at once.
    GommeBtn->setChecked(false);
    outils->Outil(crsTexte);
  });
  // The handler runs for clicks on the eraser and also when the two other tool buttons release it,
  // which keeps its tooltip in step with its state.
  connect(GommeBtn, &QToolButton::toggled, this, [this](bool bas) {
    outils->Outil(bas ? crsEfface : crsSelect);
    GommeBtn->setToolTip(qs(bas ? "Arrêt de suppression de points"
                                : "|Sélectionner à la souris (cliquer  déplacer) les points à supprimer (Ctrl "
                                  "enfoncée pour recommencer)"));
  });
  connect(OptionsBtn, &QToolButton::clicked, this, [this] { OptionsClick(); });
  connect(OptDlg->AideBtn, &QPushButton::clicked, this, [this] { hote_->Aide(AideOptions); });
  connect(GridBtn, &QToolButton::toggled, PanelTableau, &QWidget::setVisible);
  connect(CopyBtn, &QToolButton::clicked, this, [this] { CopierTableauClick(); });
  connect(ImprimeBtn, &QToolButton::clicked, this, [this] { ImprimeClick(); });
  connect(CopierBtn, &QToolButton::clicked, this, [this] { CopierGrapheClick(); });
  connect(EchelleBtn, &QToolButton::toggled, this, [this](bool bas) { EchelleClick(bas); });
  connect(SaveGrapheBtn, &QToolButton::clicked, this, [this] {
    // An empty name means that no file was chosen, and nothing is saved.
    const std::string nom = ChoixImageGraphe(this);
    if (!nom.empty()) Enregistre(nom);
  });
  connect(ListeNom, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { ListeNomClick(item->text().toStdString()); });

  // From here on the rest of the program can reach the window for saving, loading and reports; the
  // destructor has to undo both registrations.
  EnregistreSectionFenetre(TsectionFenetre::Statistique, this);
  EnregistreGrapheRapport(TgrapheRapport::Statistique, this);
}

// A registration is removed only if it still points to this window, so that another window
// registered since then keeps its place. PaintBox is a child widget, destroyed by the QWidget base
// after the members, Graphe among them, so it must let go of the graph first.
TFstatistique::~TFstatistique() {
  if (SectionFenetre(TsectionFenetre::Statistique) == this) EnregistreSectionFenetre(TsectionFenetre::Statistique, nullptr);
  if (GrapheRapport(TgrapheRapport::Statistique) == this) EnregistreGrapheRapport(TgrapheRapport::Statistique, nullptr);
  PaintBox->SetGraphe(nullptr);
}

void TFstatistique::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Changes noted while the window was hidden are computed when it appears.
  if (!Graphe->modif.vide()) DemandeReconstruction();
}

void TFstatistique::Redessine() {
  PaintBox->Invalide();
  PaintBox->update();
}

// Several requests before the event loop runs again give a single computation. Reconstruit lowers
// the flag, so if it was called directly in the meantime the timer finds nothing to do. Passing
// this as the timer's context drops the call if the window is destroyed first.
void TFstatistique::DemandeReconstruction() {
  if (reconstructionDemandee_) return;
  reconstructionDemandee_ = true;
  QTimer::singleShot(0, this, [this] {
    if (reconstructionDemandee_) Reconstruit();
  });
}

// Null when no known quantity is selected, for example before a choice or for a name that was not
// found; callers then fall back on an empty unit.
Tgrandeur* TFstatistique::GrandeurStat() const {
  const TcodeGrandeur k = choix.indexStat;
  return k >= 0 && k < NbreSlots && k != grandeurInconnue ? grandeur(k) : nullptr;
}

ToptionsStat TFstatistique::Options() const {
  const TStatOptDlg& d = *OptDlg;
  ToptionsStat o;
  o.moyenne = d.MoyenneCB->isChecked();
  o.mediane = d.MedianeCB->isChecked();
  o.gauss = d.GaussCB->isChecked();
  // The two discrete laws need the user's tick and data that allow them. The boxes are not changed
  // here, so a law comes back by itself once the data permit it again.
  o.poisson = d.PoissonCB->isChecked() && PoissonPermis_;
  o.binomiale = d.BinomialeCB->isChecked() && PoissonPermis_;
  o.t95 = d.t95CB->isChecked();
  o.t99 = d.t99CB->isChecked();
  o.deuxSigma = d.int2SigmaCB->isChecked();
  o.troisSigma = d.int3SigmaCB->isChecked();
  o.unSigma = d.Int1SigmaCB->isChecked();
  o.distribution = d.DistributionCB->isChecked();
  return o;
}

// Rebuilds everything the window shows from the current choice. The order counts: the class is
// settled first, the statistics are computed, PoissonPermis_ is set because Options reads it, and
// only then are the tables and curves made.
void TFstatistique::Reconstruit() {
  // A nested call returns at once, since it would clear the curves that the outer call is still
  // adding.
  if (enReconstruction_) return;
  enReconstruction_ = true;
  reconstructionDemandee_ = false;
  ++reconstructions;
  TgrapheVex& g = *Graphe;
  g.courbes.Clear();
  g.Dessins.Clear();
  dessinable = false;
  choix.classe = static_cast<TClasseStat>(OptDlg->Classe());
  const bool choisi = choix.Choisit();
  // Written back after Choisit, so that the dialog shows the class that was finally retained and
  // the next pass reads the same one.
  OptDlg->SetClasse(choix.classe);
  // a page never filled (a document just read names its quantity) is filled before its statistics are taken
  if (choisi && choix.EstVariable()) choix.RemplitPage(ctx().pageCourante);
  TcalculStatistique* s = choisi ? choix.statCourante : nullptr;
  if (s) s->Calcul();
  PoissonPermis_ = s && s->StatOK && PoissonPermis(*s);
  if (s && s->StatOK) {
    dessinable = true;
    setWindowTitle(qs(std::string(MsgCaptionStatistique) + choix.NomStat));
    const bool effectifs = choix.classe == csEffectifDonne || choix.classe == csFrequenceDonnee;
    Tgrandeur* e = effectifs ? grandeur(choix.indexEffectif) : nullptr;
    FrequenceGr = e ? e : FrequenceGrDefault.get();
    // the table's precision follows the spread of the values for this recomputation only
    Tgrandeur* gs = GrandeurStat();
    // The format and precision are borrowed from the quantity itself, which the rest of the
    // program shares, so both are saved here and put back once the tables and curves are done. An
    // early return added in between would leave the quantity altered.
    const TnombreFormat formatGarde = gs ? gs->FormatU : fDefaut;
    const int precisionGarde = gs ? gs->PrecisionU : 4;
    if (gs) {
      if (gs->FormatU == fDefaut) gs->FormatU = fExponent;
      // The number of digits grows as the spread gets small beside the mean. For a mean of 9.81
      // and a sigma of 0.05 the ratio is about 0.0051, l is about 2.29, and the precision is 3 + 1
      // = 4. A zero sigma or a zero mean makes l infinite or NaN, and the general setting is used
      // instead.
      const double l = -std::log10(s->Sigma / std::fabs(s->Moyenne));
      gs->PrecisionU = std::isfinite(l) ? std::clamp(static_cast<int>(std::ceil(l)) + 1, 3, 8) : reglages().ChiffresSignif;
    }
    MajTableaux(*s);
    if (OptDlg->GrilleCB->isChecked()) g.OptionGraphe.ajoute(OgQuadrillage);
    else g.OptionGraphe.retire(OgQuadrillage);
    auto& c = ctx();
    std::vector<int> actives;
    for (int p = 1; p <= c.NbrePages; ++p)
      if (c.page(p).Active) actives.push_back(p);
    // Superposition needs at least two active pages; otherwise the current page alone is drawn, in
    // the ordinate's own colour.
    if (!superposition || actives.size() < 2) {
      DessinePage(c.pageCourante, reglagesGraphe().couleurCoord[1], true);
    } else {
      // Entry 0 of the palette is skipped, and its size limits the number of pages: with 5
      // entries, at most the first four active pages are drawn. The last argument tells
      // DessinePage to set the ranges for the first page and to widen them for the others.
      for (size_t k = 0; k < actives.size() && k + 1 < reglagesGraphe().couleurPages.size(); ++k)
        DessinePage(actives[k], reglagesGraphe().couleurPages[k + 1], k == 0);
    }
    if (gs) {
      gs->FormatU = formatGarde;
      gs->PrecisionU = precisionGarde;
    }
  } else {
    StatGrid->clear();
    StatGrid->setRowCount(0);
    DistGrid->clear();
    DistGrid->setRowCount(0);
  }
  // Cleared even when there was nothing to compute. If gmXY stayed set, the repaint below would
  // ask for another reconstruction, and so on without end.
  g.modif = {};
  RemplitListeNom();
  enReconstruction_ = false;
  Redessine();
}

void TFstatistique::MajTableaux(TcalculStatistique& s) {
  Tgrandeur* gs = GrandeurStat();
  Tunite vide;
  Tunite& u = gs ? static_cast<Tunite&>(*gs) : vide;
  const TaffichageStat a = AffichageStat(s.Moyenne, s.Sigma, gs, reglages().ChiffresSignif);
  RemplitTableau(*StatGrid, TableauCaracteristiques(s, u, a), {110, 126}, false);
  StatGrid->horizontalHeader()->hide();
  StatGrid->verticalHeader()->hide();
  const TtableauClasses t = TableauClassesStat(s, u);
  // The headings go in as the first row, since RemplitTableau receives a single list of lines.
  TlignesTableau lignes = {t.entetes};
  lignes.insert(lignes.end(), t.lignes.begin(), t.lignes.end());
  RemplitTableau(*DistGrid, lignes, t.largeurs, true);
  const int hauteur = StatGrid->verticalHeader()->defaultSectionSize();
  // Makes room for the rows and one more, up to 400 pixels: 10 rows of 30 pixels ask for 330,
  // while 20 rows would ask for 630 and get 400.
  StatGrid->setMinimumHeight(std::min((StatGrid->rowCount() + 1) * hauteur, 400));
}

// Adds one page's curves and markers to the graph and sets or widens the default ranges. A page
// without statistics, or whose computation fails, adds nothing. Options must already have a
// current PoissonPermis_, which Reconstruit provides.
void TFstatistique::DessinePage(int numero, TColor couleur, bool premiere) {
  TgrapheVex& g = *Graphe;
  if (choix.EstVariable()) choix.RemplitPage(numero);
  TcalculStatistique* sp = choix.StatPage(numero);
  if (!sp) return;
  TcalculStatistique& s = *sp;
  s.Calcul();
  if (!s.StatOK) return;
  Tgrandeur* gs = GrandeurStat();
  Tunite vide;
  Tunite& u = gs ? static_cast<Tunite&>(*gs) : vide;
  const ToptionsStat o = Options();
  const TplanStat plan = PlanStat(s, o, u);
  // Decided by the class of this page's own statistics, not by the one in choix.
  const bool effectifs = s.ClasseStat == csEffectifDonne || s.ClasseStat == csFrequenceDonnee;
  if (!effectifs) {
    // the values at height 0, one mark per pixel column: a million values would draw a million crosses
    TpointsCourbe valeurs;
    const int n = std::min(s.Nbre(), static_cast<int>(s.Donnees.size()));
    // The width of one pixel in data units: a range of 50 over 500 pixels gives 0.1. The floor of
    // 100 pixels keeps the division sound when the widget has no real width yet.
    const double pas = (plan.xmax - plan.xmin) / std::max(PaintBox->width(), 100);
    double derniere = -INFINITY;
    for (int i = 0; i < n; ++i) {
      const double v = s.Donnees[i];
      // Thinning starts above 4096 values and keeps a value only when it lies at least one pixel
      // beyond the last one kept. This counts on Donnees being in ascending order, since a smaller
      // value coming after a larger one would be dropped. Values that are not finite are left out
      // whatever the count, so an index in the curve is not an index in Donnees.
      if (!std::isfinite(v) || (n > 4096 && v - derniere < pas)) continue;
      valeurs.x.push_back(v);
      valeurs.y.push_back(0);
      derniere = v;
    }
    // These marks are added before the page's other curves. For the first page drawn they are thus
    // courbes[0], the curve in which pointProche and SupprimePoint look for a point.
    TCourbe* c = AjouteCourbePropre(g, std::move(valeurs), gs, FrequenceGr, numero);
    c->setStyle(couleur, psSolid, mCroix);
    c->trace = {trPoint};
    AjouteHistogramme(g, s, gs, FrequenceGr, couleur, numero, plan.premiere, plan.derniere, o.distribution);
  } else {
    TCourbe* c = g.AjouteCourbe(&s.BornesDist, &s.NbreDist, 1, s.Nbre(), gs, FrequenceGr, numero);
    // Here the first class is at index 0, and the bars run over all of the Nbre classes.
    c->DebutC = 0;
    c->finC = s.Nbre() - 1;
    c->setStyle(couleur, psSolid, mHisto);
    c->trace = {trPoint};
    if (o.distribution && plan.premiere > 0) {
      TCourbe* l = g.AjouteCourbe(&s.MoyDist, &s.NbreDist, 1, plan.derniere + 1, gs, FrequenceGr, numero);
      l->DebutC = plan.premiere;
      l->finC = plan.derniere;
      l->setStyle(couleur, psSolid, mCroix);
      l->trace = {trLigne};
    }
  }
  const TColor claire = CouleurClaire(couleur);
  if (!plan.gauss.x.empty()) {
    TCourbe* c = AjouteCourbePropre(g, plan.gauss, gs, FrequenceGr, numero);
    c->setStyle(claire, psSolid, mCroix);
    c->trace = {trLigne};
  }
  // Draws a discrete law as separate points with its own motif. A law that is not wanted or not
  // possible arrives with no points and adds no curve.
  auto loi = [&](const TpointsCourbe& p, Tmotif motif) {
    if (p.x.empty()) return;
    TCourbe* c = AjouteCourbePropre(g, p, gs, FrequenceGr, numero);
    c->setStyle(claire, psSolid, motif);
    c->trace = {trPoint};
    c->CourbeExp = false;
    c->IndexModele = 1;
  };
  loi(plan.poisson, mHisto);
  loi(plan.binomiale, mBarreD);
  const TColor fond = hotePaintBox_->CouleurFenetre();
  for (const Tmarqueur& m : plan.marqueurs) {
    auto* d = new Tdessin(&g);
    d->iMonde = 1;
    d->pen.couleur = m.couleurPage ? claire : m.couleur;
    d->x1 = d->x2 = m.x;
    // A marker is either a vertical line from the axis up to m.y, which the user cannot move, or
    // an opaque text placed at the point itself.
    if (m.ligne) {
      d->isTexte = false;
      d->y1 = 0;
      d->y2 = m.y;
      d->Deplacable = false;
    } else {
      d->isTexte = true;
      d->y1 = d->y2 = m.y;
      d->Texte = {m.texte};
      d->isOpaque = true;
      d->couleurFond = fond;
      d->hauteur = 3;
    }
    g.Dessins.Add(d);
  }
  // ranges: the first page's, widened by the others'
  Tmonde& X = g.monde[0];
  Tmonde& Y = g.monde[1];
  // The first page overwrites the bounds left by an earlier computation. After that the ranges
  // only grow: a page from 2 to 8 followed by one from 1 to 7 gives 1 to 8.
  const double xmin = premiere ? plan.xmin : std::min(X.minDefaut, plan.xmin);
  const double xmax = premiere ? plan.xmax : std::max(X.maxDefaut, plan.xmax);
  // marker texts stand above the bars, from 1.02 of the maximum: the world reaches over them
  const bool textes = std::any_of(plan.marqueurs.begin(), plan.marqueurs.end(), [](const Tmarqueur& m) { return !m.ligne; });
  // With a maximum of 50 and marker texts, the ordinate reaches 56; without texts it stops at 50.
  const double haut = textes ? 1.12 * plan.ymax : plan.ymax;
  const double ymax = premiere ? haut : std::max(Y.maxDefaut, haut);
  X.SetMinMaxDefaut(xmin, xmax);
  Y.SetMinMaxDefaut(0, ymax);
}

// Puts the typed bounds in place of the computed ones while the scale button is down. A field that
// cannot be read keeps the bound already there, so one wrong entry does not disturb the three
// others. Peint calls this before ChercheMonde, which comes just before the bounds are used for
// drawing.
void TFstatistique::AppliqueEchelle() {
  TgrapheVex& g = *Graphe;
  Tmonde& X = g.monde[0];
  Tmonde& Y = g.monde[1];
  if (EchelleBtn->isChecked()) {
    auto lit = [](QLineEdit* e, double garde) {
      const double v = Lu(e->text());
      return std::isfinite(v) ? v : garde;
    };
    X.SetMinMaxDefaut(lit(miniXedit, X.minDefaut), lit(maxiXEdit, X.maxDefaut));
    Y.SetMinMaxDefaut(lit(miniYEdit, Y.minDefaut), lit(MaxiYEdit, Y.maxDefaut));
  }
  X.defini = Y.defini = true;
}

// Has three outcomes: it asks for a recomputation and draws nothing, it draws the curves, or it
// writes the message about missing data. The last one is reached only after Reconstruit has
// cleared gmXY without leaving anything drawable.
void TFstatistique::Peint(TgrapheVex& g) {
  if (g.modif.contient(gmXY)) {
    // the recomputation runs before the next paint, never inside this one
    DemandeReconstruction();
    return;
  }
  if (dessinable && g.courbes.Count() > 0) {
    AppliqueEchelle();
    g.ChercheMonde();
    if (g.grapheOK) {
      g.Draw();
      // With automatic scaling the fields follow the bounds in use, so pressing the scale button
      // starts from what is on screen. setText does not emit editingFinished, so this causes no
      // further redraw.
      if (!EchelleBtn->isChecked()) {
        miniXedit->setText(qs(formatReel(g.monde[0].mini)));
        maxiXEdit->setText(qs(formatReel(g.monde[0].maxi)));
        miniYEdit->setText(qs(formatReel(g.monde[1].mini)));
        MaxiYEdit->setText(qs(formatReel(g.monde[1].maxi)));
      }
    }
    g.modif = {};
    // The current point's index refers to curves that may have changed, so it is forgotten after
    // each drawing.
    outils->IndexPointCourant = -1;
    return;
  }
  g.canvas->SetCouleurTexte(0);
  const std::string t(MsgPasAssezDonnees);
  // Centred across by taking half the text's width off the middle: in a window 300 wide, a text of
  // 100 starts at 100.
  g.canvas->Texte(g.LimiteFenetre.Width() / 2 - g.canvas->TailleTexte(t).largeur / 2, g.LimiteFenetre.Height() / 2, t);
}

void TFstatistique::EchelleClick(bool manuelle) {
  PanelEchelle->setVisible(manuelle);
  auto nom = [](const char* libelle, Tgrandeur* g) {
    std::string t = libelle;
    if (g) t += " " + g->nom;
    return qs(t);
  };
  AbscisseLabel->setText(nom("Abscisse", GrandeurStat()));
  OrdonneeLabel->setText(nom("Ordonnée", FrequenceGr));
  Graphe->modif.ajoute(gmEchelle);
  Redessine();
}

void TFstatistique::RemplitListeNom() {
  auto& c = ctx();
  ListeNom->clear();
  for (int i = 0; i < c.Variab.Nbre; ++i)
    if (Tgrandeur* g = grandeur(c.Variab.index[i])) ListeNom->addItem(qs(g->nom));
  // Shows the studied quantity as selected, or the second row when its name is not in the list.
  // Selecting by code does not emit itemClicked, so ListeNomClick does not run from here.
  const auto trouves = ListeNom->findItems(qs(choix.NomStat), Qt::MatchExactly);
  if (!trouves.isEmpty()) ListeNom->setCurrentItem(trouves.first());
  else if (ListeNom->count() > 1) ListeNom->setCurrentRow(1);
}

// Switches to the clicked quantity. The index must be set before the current statistics are taken
// and the pages filled, and gmXY goes in before the redraw so that the next paint recomputes.
void TFstatistique::ListeNomClick(const std::string& nom) {
  if (nom != choix.NomStat) choix.NomStat = nom;
  choix.indexStat = IndexNom(nom);
  choix.PrendStatCourante();
  choix.RemplitPages();
  Graphe->modif.ajoute(gmXY);
  Redessine();
}

// Loads the dialog from the current state, runs it, and on acceptance carries the names, class and
// class parameters back into choix and the current statistics. A cancelled dialog leaves choix and
// the statistics untouched.
void TFstatistique::OptionsClick() {
  TStatOptDlg& d = *OptDlg;
  TcalculStatistique* s = choix.statCourante;
  d.NomStat = choix.NomStat;
  d.NomEffectif = choix.NomEffectif;
  if (s) {
    d.EditAmplitude->setText(qs(formatReel(s->EcartDist)));
    d.EditDebut->setText(qs(formatReel(s->DebutDist)));
    d.EditCible->setText(qs(formatReel(s->Cible)));
    // Brought within 3 to 30 for the spin box only; the number of classes held by the statistics
    // is not changed here.
    d.NombreSpin->setValue(std::clamp(s->NbreClasse, 3, 30));
  }
  d.SetClasse(choix.classe);
  d.PermetLois(PoissonPermis_);
  d.GrilleCB->setChecked(Graphe->OptionGraphe.contient(OgQuadrillage));
  const bool plusieurs = ctx().NbrePages > 1;
  d.SuperPagesCB->setVisible(plusieurs);
  d.SuperPagesCB->setChecked(plusieurs && superposition);
  d.RemplitListes();
  d.MajVisibilite();
  if (ExecuteDialogue(d) != QDialog::Accepted) {
    Redessine();
    return;
  }
  superposition = d.SuperPagesCB->isVisible() && d.SuperPagesCB->isChecked();
  choix.NomStat = d.NomStat;
  choix.NomEffectif = d.NomEffectif;
  choix.indexStat = IndexNom(choix.NomStat);
  choix.indexEffectif = IndexNom(choix.NomEffectif);
  choix.classe = static_cast<TClasseStat>(d.Classe());
  const bool effectifs = choix.classe == csEffectifDonne || choix.classe == csFrequenceDonnee;
  if (!choix.EstVariable() && effectifs) {
    // counts go with variables: the second variable is studied, or the first when the second holds the counts
    auto& c = ctx();
    TcodeGrandeur k = c.Variab.Nbre > 1 ? c.Variab.index[1] : c.Variab.index[0];
    // With variables x and y in that order, y is studied; if y is the one that holds the counts, x
    // is taken.
    if (k == choix.indexEffectif) k = c.Variab.index[0];
    if (k != grandeurInconnue) {
      choix.indexStat = k;
      choix.NomStat = grandeur(k)->nom;
    }
  }
  choix.PrendStatCourante();
  // Only valid after PrendStatCourante, because the quantity may have changed above and the
  // settings below must go to the new statistics.
  TcalculStatistique& st = *choix.statCourante;
  st.ClasseStat = choix.classe;
  // Only the parameters of the chosen class are stored, so the number of classes survives a change
  // to an imposed width, and the other way round.
  if (choix.classe == csNombreImpose) st.NbreClasse = d.NombreSpin->value();
  if (choix.classe == csEcartImpose) {
    const double w = Lu(d.EditAmplitude->text());
    const double debut = Lu(d.EditDebut->text());
    // A width that is unreadable, zero or negative is dropped and the former one stays; the start
    // may be any finite number.
    if (std::isfinite(w) && w > 0) st.EcartDist = w;
    if (std::isfinite(debut)) st.DebutDist = debut;
  }
  if (d.CibleCB->isChecked()) {
    const double cible = Lu(d.EditCible->text());
    if (std::isfinite(cible)) st.Cible = cible;
  } else {
    // NaN is how the statistics record that there is no target value.
    st.Cible = NAN;
  }
  // The class or its parameters may have changed, so the former result must not be taken as still
  // good.
  st.StatOK = false;
  Graphe->modif.ajoute(gmXY);
  choix.RemplitPages();
  Redessine();
}

// Reacts to the program's change notices. Notices about data or pages mark the graph and redraw
// it, those about names or units only refresh the list, and those about a file being loaded mark
// it without a redraw. majFichierEnCours tells a quantity notice that ends a load or a reset from
// an ordinary one.
void TFstatistique::WMVexMaj(int typeMaj, intptr_t codeMaj) {
  // the next paint recomputes, whenever it comes (a notice during a load redraws nothing at once)
  auto marque = [this] {
    Graphe->modif.ajoute(gmXY);
    PaintBox->Invalide();
  };
  switch (typeMaj) {
    case majGrandeur:
      if (majFichierEnCours) {
        marque();
        majFichierEnCours = false;
        if (ctx().NbrePages > 0) {
          choix.statCourante = ctx().page(1).Stat.get();
          // The first page's statistics become the current ones, with their result cancelled so
          // that it is computed from the new data.
          choix.statCourante->StatOK = false;
        }
      } else {
        RemplitListeNom();
      }
      return;
    case majValeur:
    case majPages:
    case 16:
    case majPointsGraphe:
    case majSupprPoints:
    case majValeurParam:
      marque();
      choix.RemplitPages();
      Redessine();
      return;
    case majFichier:
      marque();
      majFichierEnCours = false;
      return;
    case majPageCourante:
    case majSupprPage:
    case majGroupePages:
      marque();
      // The page is filled before its statistics are taken as current, so that they match the page
      // now shown.
      choix.RemplitPage(ctx().pageCourante);
      choix.PrendStatCourante();
      Redessine();
      return;
    case majRaz:
      choix.NomStat.clear();
      majFichierEnCours = true;
      return;
    case majUniteVariab:
    case majUniteParam:
    case majNomGrandeur:
      RemplitListeNom();
      return;
    case majPagesActives:
      marque();
      // A code of 0 leaves the superposition as it is, 1 turns it off, and 2 or more turns it on.
      if (codeMaj != 0) superposition = codeMaj > 1;
      Redessine();
      return;
    default:
      return;
  }
}

void TFstatistique::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1) {
    hote_->Aide(AideFenetre);
    return;
  }
  if (e->key() == Qt::Key_C && (e->modifiers() & Qt::AltModifier)) {
    ListeNom->setFocus();
    return;
  }
  // The full stop of the main keyboard is kept from the tools and goes to the base class, while
  // the one on the keypad is offered to them like other keys. A key that the tools do not use also
  // goes on to the base class.
  const bool decimaleClavier = e->key() == Qt::Key_Period && (e->modifiers() & Qt::KeypadModifier);
  if ((e->key() != Qt::Key_Period || decimaleClavier) && outils->Touche(e->key())) {
    Redessine();
    return;
  }
  QWidget::keyPressEvent(e);
}

// Removes values from the data after a drag with the eraser, once the user has confirmed. Classes
// with given counts are refused, since their bars are not individual values. The statistics are
// only cancelled here, and the next paint recomputes them.
void TFstatistique::EffaceZone(int xAppui, int xRelache, int yHaut, int yBas) {
  TcalculStatistique* s = choix.statCourante;
  if (!s || !Graphe->grapheOK || s->ClasseStat == csEffectifDonne || s->ClasseStat == csFrequenceDonnee) return;
  int x0, y0;
  Graphe->WindowXY(0, 0, 1, x0, y0);
  // y0 is the pixel row of height 0, where the value marks lie. Pixel rows grow downwards, so the
  // zone crosses the axis when its top is at or above y0 and its bottom at or below it.
  if (!(yHaut <= y0 && yBas >= y0)) {
    AfficheErreur(std::string(MsgSelectionAxe));
    return;
  }
  const int n = std::min(s->Nbre(), static_cast<int>(s->Donnees.size()));
  int debut = n, fin = n;
  for (int i = 0; i < n; ++i) {
    int xi, yi;
    Graphe->WindowXY(s->Donnees[i], 0, 1, xi, yi);
    // With values at columns 10, 20, 30 and 40, a drag from 15 to 35 gives debut 1 and fin 3: the
    // values at 20 and 30 go and the count drops from 4 to 2. The range handed to erase is one
    // block, so the values need to be in ascending order.
    if (xi > xAppui && debut == n) debut = i;
    if (xi < xRelache) fin = i + 1;
  }
  if (xRelache <= xAppui || debut >= fin) return;
  if (!OuiNon(std::string(MsgSuppressionDonnees))) return;
  s->Donnees.erase(s->Donnees.begin() + debut, s->Donnees.begin() + fin);
  // The count is kept apart from the vector, so both must shrink together.
  s->SetNbre(n - (fin - debut));
  s->StatOK = false;
  Graphe->modif.ajoute(gmXY);
  Redessine();
}

// Removes the value behind one point of the first curve. The index counts points of the curve,
// which may skip values, so the value itself is looked up in the data. Exact comparison works
// because the curve was given the same numbers. Among equal values the first goes, and when none
// matches nothing changes.
void TFstatistique::SupprimePoint(int index) {
  TcalculStatistique* s = choix.statCourante;
  if (!s || Graphe->courbes.Count() == 0) return;
  if (s->ClasseStat == csEffectifDonne || s->ClasseStat == csFrequenceDonnee) return;
  const TCourbe* c = Graphe->courbes[0];
  if (index < 0 || index > c->DernierIndex()) return;
  const double v = (*c->valX)[index];
  const int n = std::min(s->Nbre(), static_cast<int>(s->Donnees.size()));
  const auto it = std::find(s->Donnees.begin(), s->Donnees.begin() + n, v);
  if (it == s->Donnees.begin() + n) return;
  s->Donnees.erase(it);
  s->SetNbre(n - 1);
  s->StatOK = false;
  Graphe->modif.ajoute(gmXY);
  Redessine();
}

void TFstatistique::CopierTableauClick() {
  CopieTableauRTF(*StatGrid, std::string(MsgCaracteristique) + choix.NomStat);
}

void TFstatistique::ImprimeClick() {
  ImprimeGrapheEtTableaux(*Graphe, 0.43, std::string(MsgCaptionStatistique) + windowTitle().toStdString(),
                          {StatGrid, DistGrid});
}

void TFstatistique::CopierGrapheClick() { VersPressePapier(*Graphe, reglagesGraphe().FormatPressePapier); }

bool TFstatistique::Enregistre(const std::string& nom) { return EnregistreImageGraphe(*Graphe, PaintBox, nom); }

void TFstatistique::ImprimerGraphe(int& y) {
  // Without a print canvas nothing is drawn and y keeps its value.
  if (QPainter* p = CanevasImpression()) VersImprimante(*Graphe, *p, 0.32, y);
}

// The leading :: is needed: inside the class the bare name means this method, which takes other
// arguments.
bool TFstatistique::VersLatex(const std::string& NomFichier) { return ::VersLatex(*Graphe, NomFichier, 'S'); }

std::vector<TgrilleTexte> TFstatistique::Tableaux() { return {GrilleTableau(*StatGrid), GrilleTableau(*DistGrid)}; }

// The names come from choix and the options straight from the dialog's boxes. The Poisson and
// binomial boxes are saved as ticked, even if the present data do not allow these laws.
void TFstatistique::EcritConfig(TFichierTexte& f) {
  TsectionStatistique s;
  s.nomStat = choix.NomStat;
  s.nomEffectif = choix.NomEffectif;
  s.gauss = OptDlg->GaussCB->isChecked();
  s.distribution = OptDlg->DistributionCB->isChecked();
  s.classe = OptDlg->Classe();
  s.poisson = OptDlg->PoissonCB->isChecked();
  s.binomiale = OptDlg->BinomialeCB->isChecked();
  s.avecPlace = hote_->Disposition() == 4;
  s.place = hote_->Place();
  EcritSectionStatistique(f, s);
}

// The record starts with the present state, so whatever the section lacks comes back unchanged.
// Raising majFichierEnCours first makes the quantity notice that follows a load mark the graph for
// recomputation.
void TFstatistique::LitConfig(TFichierTexte& f) {
  majFichierEnCours = true;
  TsectionStatistique s;
  s.nomStat = choix.NomStat;
  s.nomEffectif = choix.NomEffectif;
  s.gauss = OptDlg->GaussCB->isChecked();
  s.distribution = OptDlg->DistributionCB->isChecked();
  s.classe = OptDlg->Classe();
  s.poisson = OptDlg->PoissonCB->isChecked();
  s.binomiale = OptDlg->BinomialeCB->isChecked();
  LitSectionStatistique(f, s);
  choix.NomStat = s.nomStat;
  choix.NomEffectif = s.nomEffectif;
  OptDlg->GaussCB->setChecked(s.gauss);
  OptDlg->DistributionCB->setChecked(s.distribution);
  // The class goes to the dialog as well as to choix, because Reconstruit takes it from the dialog
  // and would otherwise return to the former class.
  OptDlg->SetClasse(s.classe);
  choix.classe = static_cast<TClasseStat>(s.classe);
  OptDlg->PoissonCB->setChecked(s.poisson);
  OptDlg->BinomialeCB->setChecked(s.binomiale);
  if (s.placeLue) {
    // The place is merged field by field over the current one: if only the width was read, the
    // other four numbers stay as they are.
    std::array<int, 5> p = hote_->Place();
    for (size_t k = 0; k < p.size(); ++k)
      if (s.placeLue->champs[k]) p[k] = *s.placeLue->champs[k];
    hote_->Place(p);
  }
  // Nothing is computed during the load; the flag waits for the next paint or for the window to be
  // shown.
  Graphe->modif.ajoute(gmXY);
}
