/*
 * Runs the Fourier window. Notices and commands record what changed in the modif sets of the two
 * graphs, one deferred rebuild recreates the curves, and the paint callbacks draw them. The
 * rebuild goes from MajGraphes through CalculSpectres to AjouteSpectre, which also adds the time
 * curves and, when asked, the envelopes. Painting never rebuilds: when it meets a pending change
 * it asks for the rebuild and leaves, and the rebuild ends with a new paint. ListeY, the names of
 * the quantities shown, links the buttons, the options dialog and the curves.
 */
#include "fourier/GrapheFFT.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QTabWidget>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "base/Reglages.h"
#include "base/Services.h"
#include "calc/CalculColonnes.h"
#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "documents/echange/CopieRTF.h"
#include "documents/ui/FormDDE.h"
#include "fourier/HoteFourier.h"
#include "fourier/IconesFourier.h"
#include "fourier/MessagesFourier.h"
#include "fourier/OptionsFFTDlg.h"
#include "fourier/UniteAffichee.h"
#include "model/Dessin.h"
#include "platform/audio/Son.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "platform/CouleursQt.h"
#include "platform/Dialogues.h"
#include "platform/Fenetres.h"
#include "platform/TexteQt.h"
#include "ui/PaintBoxGraphe.h"

namespace {
QToolButton* Bouton(QToolBar* barre, const char* nom, const char* texte, const char* aide, bool cochable = false) {
  auto* b = new QToolButton(barre);
  b->setObjectName(nom);
  b->setText(qs(texte));
  b->setToolTip(qs(aide));
  b->setCheckable(cochable);
  b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  barre->addWidget(b);
  return b;
}

// The code's range is checked before the table is read. Code 0, anything that is not a variable
// and text variables are refused.
bool EstVariableSpectre(TcodeGrandeur code) {
  const Tgrandeur* g = code >= 0 && code < NbreSlots ? grandeur(code) : nullptr;
  return code != 0 && g && g->genreG == Variable && !(g->fonct && g->fonct->genreC == g_texte);
}
}  // namespace

TFGrapheFFT::TFGrapheFFT(std::unique_ptr<IHoteFourier> hote, QWidget* parent)
    : QWidget(parent), hote_(std::move(hote)) {
  setObjectName("FGrapheFFT");
  setWindowTitle(qs("Fourier"));
  GrapheFrequence = std::make_unique<TgrapheVex>();
  GrapheTemps = std::make_unique<TgrapheVex>();
  GrapheFrequence->OptionGraphe.ajoute(OgPseudo3D);
  // Starting with a pending gmXY makes the first paint ask for a full rebuild.
  GrapheFrequence->modif = {gmXY};
  GrapheTemps->monde[0].zeroInclus = false;

  auto* principal = new QVBoxLayout(this);
  principal->setContentsMargins(0, 0, 0, 0);
  principal->setSpacing(0);
  auto* barre = new QToolBar(this);
  barre->setObjectName("ToolBarFFT");
  principal->addWidget(barre);
  OptionsBtn = Bouton(barre, "OptionsBtn", "Options", "Options");
  FenetrageBtn = Bouton(barre, "FenetrageBtn", "Fenêtre", "Choix de la fenétre");
  FenetrageBtn->setPopupMode(QToolButton::InstantPopup);
  FenetrageMenu = new QMenu(FenetrageBtn);
  FenetrageMenu->setObjectName("FenetrageMenu");
  // The position in these two arrays is the value stored in FenetreFFT and passed to
  // FenetrageClick, so the texts, the hints and the window numbers must keep the same order.
  const char* fenetres[5] = {"Naturelle", "Hamming", "Toit plat", "Blackman", "Naturelle corrigée"};
  const char* aides[5] = {"Fenêtre naturelle rectangulaire", "Fenêtre de Hamming : meilleure résolution en fréquence",
                          "Flat top : meilleure résolution en amplitude", "",
                          "Corrige les fuites s'il y a un nombre suffisant de périodes "};
  for (int i = 0; i < 5; ++i) {
    FenetreItems[i] = FenetrageMenu->addAction(qs(fenetres[i]));
    FenetreItems[i]->setCheckable(true);
    FenetreItems[i]->setToolTip(qs(aides[i]));
    FenetreItems[i]->setData(i);
    connect(FenetreItems[i], &QAction::triggered, this, [this, i] { FenetrageClick(i); });
  }
  FenetrageMenu->setToolTipsVisible(true);
  connect(FenetrageMenu, &QMenu::aboutToShow, this, [this] {
    // Checked from the settings at each opening, since the window can also be chosen in the
    // options dialog.
    for (int i = 0; i < 5; ++i) FenetreItems[i]->setChecked(i == reglages().FenetreFFT);
  });
  FenetrageBtn->setMenu(FenetrageMenu);
  SonagrammeBtn = Bouton(barre, "SonagrammeBtn", "Sonag.", HintSonagramme, true);
  ZoomAutoBtn = Bouton(barre, "ZoomAutoBtn", "Auto", "Echelle automatique");
  TableauBtn = Bouton(barre, "TableauBtn", "Tableau", "Affiche un tableau des harmoniques", true);
  TempsBtn = Bouton(barre, "TempsBtn", "Temps", "Graphe temporel", true);
  HarmMoinsBtn = Bouton(barre, "HarmMoinsBtn", "", HintReglageHarm);
  HarmMoinsBtn->setArrowType(Qt::DownArrow);
  HarmPlusBtn = Bouton(barre, "HarmPlusBtn", "", HintReglageHarm);
  HarmPlusBtn->setArrowType(Qt::UpArrow);
  // Checked before their click handlers exist; the MajDisposition at the end of the constructor
  // applies both states.
  TableauBtn->setChecked(true);
  TempsBtn->setChecked(true);
  MajIconeFenetrage();
  OptionsBtn->setIcon(IconeFourier(iconeOptions));
  ZoomAutoBtn->setIcon(IconeFourier(iconeAuto));
  TableauBtn->setIcon(IconeFourier(iconeTableau));
  TempsBtn->setIcon(IconeFourier(iconeTemps));
  SonagrammeBtn->setIcon(IconeFourier(iconeSonagramme));

  auto* barreGrandeurs = new QToolBar(this);
  barreGrandeurs->setObjectName("ToolBarGrandeurs");
  principal->addWidget(barreGrandeurs);
  for (int i = 0; i < 12; ++i) {
    auto* b = new QToolButton(barreGrandeurs);
    b->setObjectName(QString("Grandeur%1").arg(i));
    b->setToolTip(qs(HintGrandeurFFT));
    b->setCheckable(true);
    // Twelve buttons are made once and for all; MajBoutonsGrandeurs later gives them names and
    // shows as many as there are variables.
    BoutonsGrandeurs[i] = b;
    // a widget of a tool bar shows and hides through its action
    actionsGrandeurs_[i] = barreGrandeurs->addWidget(b);
    actionsGrandeurs_[i]->setVisible(false);
    connect(BoutonsGrandeurs[i], &QToolButton::clicked, this, [this, i] { GrandeurClick(i); });
  }

  SplitterTableau = new QSplitter(Qt::Horizontal, this);
  SplitterTableau->setObjectName("SplitterTableau");
  principal->addWidget(SplitterTableau, 1);
  PanelCourbes_ = new QWidget(SplitterTableau);
  auto* lc = new QVBoxLayout(PanelCourbes_);
  lc->setContentsMargins(0, 0, 0, 0);
  SplitterTemps = new QSplitter(Qt::Vertical, PanelCourbes_);
  SplitterTemps->setObjectName("SplitterTemps");
  lc->addWidget(SplitterTemps);
  PaintBoxFrequence = new TpaintBoxGraphe(SplitterTemps);
  PaintBoxFrequence->setObjectName("PaintBoxFrequence");
  PaintBoxTemps = new TpaintBoxGraphe(SplitterTemps);
  PaintBoxTemps->setObjectName("PaintBoxTemps");
  SplitterTemps->setStretchFactor(0, 3);
  SplitterTemps->setStretchFactor(1, 1);
  hoteFrequence_ = std::make_unique<THotePaintBox>(*PaintBoxFrequence);
  hoteTemps_ = std::make_unique<THotePaintBox>(*PaintBoxTemps);
  GrapheFrequence->SetHote(hoteFrequence_.get());
  GrapheTemps->SetHote(hoteTemps_.get());
  PaintBoxFrequence->SetGraphe(GrapheFrequence.get());
  PaintBoxTemps->SetGraphe(GrapheTemps.get());
  // The boxes call back here to draw, which gives FrequencePaint and TempsPaint the chance to ask
  // for a rebuild first.
  PaintBoxFrequence->dessin = [this](TgrapheVex& g) { FrequencePaint(g); };
  PaintBoxTemps->dessin = [this](TgrapheVex& g) { TempsPaint(g); };

  // Two heading rows and one data row, the smallest size the table takes; CalculSpectres returns
  // to it.
  ValeursGrid = new QTableWidget(3, 2, SplitterTableau);
  ValeursGrid->setObjectName("ValeursGrid");
  ValeursGrid->horizontalHeader()->hide();
  ValeursGrid->verticalHeader()->hide();
  ValeursGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SplitterTableau->setStretchFactor(0, 1);
  connect(ValeursGrid, &QTableWidget::cellDoubleClicked, this,
          [this](int ligne, int colonne) { ValeursGridDoubleClick(ligne, colonne); });
  connect(SplitterTableau, &QSplitter::splitterMoved, this, [this] {
    // A table dragged to 16 pixels or less counts as closed, which agrees with the single pixel
    // MajDisposition leaves to a hidden table.
    TableauBtn->setChecked(ValeursGrid->width() > 16);
  });

  CurseurGrid = new QTableWidget(2, 2, PanelCourbes_);
  CurseurGrid->setObjectName("CurseurGrid");
  CurseurGrid->horizontalHeader()->hide();
  CurseurGrid->verticalHeader()->hide();
  CurseurGrid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  CurseurGrid->setColumnWidth(0, 80);
  CurseurGrid->setColumnWidth(1, 80);
  CurseurGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  CurseurGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  CurseurGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  CurseurGrid->hide();

  ValeurCouranteH = new QStatusBar(this);
  ValeurCouranteH->setObjectName("ValeurCouranteH");
  ValeurCouranteH->setSizeGripEnabled(false);
  for (int i = 0; i < 4; ++i) EffaceStatusPanel(ValeurCouranteH, i);
  principal->addWidget(ValeurCouranteH);

  PopupMenuFFT = new QMenu(this);
  OptionsFourierItem = PopupMenuFFT->addAction(qs("Options Fourier"));
  CoordonneesItem = PopupMenuFFT->addAction(qs("&Coordonnées"));
  CoordonneesItem->setShortcut(QKeySequence("Alt+C"));
  harmoniqueAffItem = PopupMenuFFT->addAction(qs("Valeurs des harmoniques"));
  harmoniqueAffItem->setCheckable(true);
  PopupMenuGrid = new QMenu(this);
  CopierTableauItem = PopupMenuGrid->addAction(qs("Copier tableau"));
  CacherItem = PopupMenuGrid->addAction(qs("Cacher"));
  PopupMenuTemps = new QMenu(this);
  FermerItem = PopupMenuTemps->addAction(qs("Fermer"));
  for (QWidget* w : {static_cast<QWidget*>(PaintBoxFrequence), static_cast<QWidget*>(PaintBoxTemps),
                     static_cast<QWidget*>(ValeursGrid)})
    w->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(PaintBoxFrequence, &QWidget::customContextMenuRequested, this,
          [this](QPoint p) { PopupMenuFFT->popup(PaintBoxFrequence->mapToGlobal(p)); });
  connect(PaintBoxTemps, &QWidget::customContextMenuRequested, this,
          [this](QPoint p) { PopupMenuTemps->popup(PaintBoxTemps->mapToGlobal(p)); });
  connect(ValeursGrid, &QWidget::customContextMenuRequested, this,
          [this](QPoint p) { PopupMenuGrid->popup(ValeursGrid->viewport()->mapToGlobal(p)); });

  connect(OptionsBtn, &QToolButton::clicked, this, [this] { OptionsClick(false); });
  connect(OptionsFourierItem, &QAction::triggered, this, [this] { OptionsClick(false); });
  connect(CoordonneesItem, &QAction::triggered, this, [this] { OptionsClick(true); });
  connect(harmoniqueAffItem, &QAction::triggered, this, [this] { PaintBoxFrequence->Invalide(); });
  connect(ZoomAutoBtn, &QToolButton::clicked, this, [this] { ZoomAutoClick(); });
  connect(HarmMoinsBtn, &QToolButton::clicked, this, [this] { NbreHarmAffClick(false); });
  connect(HarmPlusBtn, &QToolButton::clicked, this, [this] { NbreHarmAffClick(true); });
  connect(CopierTableauItem, &QAction::triggered, this, [this] { CopierTableauClick(); });
  connect(CacherItem, &QAction::triggered, this, [this] {
    TableauBtn->setChecked(false);
    MajDisposition();
  });
  connect(FermerItem, &QAction::triggered, this, [this] {
    TempsBtn->setChecked(false);
    MajDisposition();
  });
  connect(TableauBtn, &QToolButton::clicked, this, [this] {
    // Showing or hiding the table changes the width left to the spectrum, so the X world is marked
    // undefined before the redraw.
    GrapheFrequence->monde[0].defini = false;
    MajDisposition();
    PaintBoxFrequence->Invalide();
  });
  connect(TempsBtn, &QToolButton::clicked, this, [this] { MajDisposition(); });

  // the frequency axis is named after the sort variable's inverse
  auto& c = ctx();
  Tgrandeur* f = grandeur(cFrequence);
  const Tgrandeur* tri = grandeur(c.indexTri);
  // Only with no sort name set and the axis still called f: a sort variable f makes it t, λ makes
  // it σ, and any other leaves f. An axis already renamed is not touched again.
  if (c.nomTri.empty() && f && tri && f->nom == "f") {
    if (tri->nom == "f") f->nom = "t";
    else if (tri->nom == "λ") f->nom = "σ";
  }
  OptionsFFTDlg = new TOptionsFFTDlg(*hote_, *GrapheFrequence, *GrapheTemps, this);
  // These calls add to the menus, the tool bar and the panels built above, so they must come after
  // them.
  AjouteCommandesFrequence();
  AjouteCommandesIntervalle();
  AjouteReticule();
  AjouteOutilsFrequence();
  AjoutePanneauSonagramme(static_cast<QVBoxLayout*>(PanelCourbes_->layout()));
  AjouteExports();
  AjouteLecture();
  resize(800, 600);
  MajDisposition();
}

TFGrapheFFT::~TFGrapheFFT() {
  // The paint boxes are child widgets, deleted by the QWidget destructor after the members of this
  // class, graphs included, are gone. Detaching them here keeps them from holding a dead graph.
  PaintBoxFrequence->SetGraphe(nullptr);
  PaintBoxTemps->SetGraphe(nullptr);
  for (TlistePic& l : listePic) l.Clear();
}

void TFGrapheFFT::MajIconeFenetrage() { FenetrageBtn->setIcon(IconeFenetreFFT(reglages().FenetreFFT)); }

void TFGrapheFFT::showEvent(QShowEvent* e) {
  // The settings may have changed while the window was hidden, so the controls are brought in line
  // with them before it shows.
  harmoniqueAffItem->setChecked(reglages().HarmAff);
  MajControlesDuree();
  MajIconeFenetrage();
  MajBoutonsGrandeurs();
  QWidget::showEvent(e);
}

void TFGrapheFFT::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  PlaceCurseurGrid();
}

// ---------------------------------------------------------------------------------------------------------------
// change notices

void TFGrapheFFT::WMVexMaj(int typeMaj, intptr_t codeMaj) {
  TgrapheVex& F = *GrapheFrequence;
  // Each notice builds its set from empty; the block after the switch passes it to the time graph
  // and updates the display only if something was added.
  F.modif = {};
  // A load opens with majRaz and ends at the first quantity, value or file notice that follows.
  auto termineChargement = [this] {
    if (majFichierEnCours) FinChargement();
  };
  switch (typeMaj) {
    case majGrandeur:
      termineChargement();
      MajBoutonsGrandeurs();
      F.modif.ajoute(gmXY);
      break;
    case majValeur: case majValeurParam:
      termineChargement();
      F.modif.ajoute(gmValeurs);
      break;
    // Adds nothing itself: if a load was under way, FinChargement has put gmXY in the set,
    // otherwise the notice has no effect on the curves.
    case majFichier: termineChargement(); break;
    case majPageCourante: case majSupprPage:
      // With superposed pages the spectra of the active pages are drawn together, so moving to
      // another page calls for no new curves.
      if (!superpose_) F.modif.ajoute(gmValeurs);
      break;
    case majGroupePages: F.modif.ajoute(gmValeurs); break;
    // Leaves without touching the display; Peignable stays false until the load has ended.
    case majRaz: majFichierEnCours = true; return;
    case majTri:
      if (hote_->FenetreActive()) return;
      F.modif.ajoute(gmValeurs);
      break;
    case majPagesActives:
      // Code 0 leaves the mode as it is, 1 returns to a single page, and 2 or more superposes.
      if (codeMaj != 0) {
        superpose_ = codeMaj > 1;
        F.superposePage = GrapheTemps->superposePage = superpose_;
      }
      F.modif.ajoute(gmValeurs);
      break;
    default: break;
  }
  if (!F.modif.vide()) {
    GrapheTemps->modif = F.modif;
    MajAffichage();
  }
  RazSon = true;
}

void TFGrapheFFT::FinChargement() {
  if (hote_->Disposition() != 4) hote_->RestaureFenetre();
  MajIconeFenetrage();
  // Assigned and not added, so WMVexMaj must call this before adding its own flag: a value notice
  // that ends a load then leaves gmXY and gmValeurs together.
  GrapheFrequence->modif = {gmXY};
  reglages().ReglePeriode = false;
  // Lowered here, which makes Peignable true again and lets the rebuild run.
  majFichierEnCours = false;
}

bool TFGrapheFFT::Peignable() const {
  auto& c = ctx();
  // The common gate of the rebuild and of both paints: a current page must exist, and no reading,
  // import or file load may be under way.
  return c.pageCouranteP() && c.NbrePages >= 1 && !c.LectureEnCours && !c.ImportEnCours && !majFichierEnCours;
}

void TFGrapheFFT::MajAffichage() {
  if (!ctx().pageCouranteP()) return;
  AffichePeriode();
  // The callers fill the set of the spectrum graph first; it is copied here so that both graphs
  // are rebuilt for the same reasons.
  GrapheTemps->modif = GrapheFrequence->modif;
  majRaiesAfaire = true;
  DemandeReconstruction();
  PaintBoxFrequence->Invalide();
  if (TempsBtn->isChecked()) PaintBoxTemps->Invalide();
}

void TFGrapheFFT::DemandeReconstruction() {
  // Requests are merged: a zero timer runs when control returns to the event loop, so ten changes
  // made in one go cost one rebuild. With this window as its context, the timer is dropped if the
  // window is destroyed.
  if (reconstructionDemandee_) return;
  reconstructionDemandee_ = true;
  QTimer::singleShot(0, this, [this] { Reconstruit(); });
}

void TFGrapheFFT::Reconstruit() {
  // Lowered before anything can return, otherwise a rebuild given up here would block all later
  // requests.
  reconstructionDemandee_ = false;
  // the relay reaches the sender too: a notice sent from inside the rebuild does not start another
  if (enReconstruction_ || !Peignable()) return;
  const TsetModifGraphe m = GrapheFrequence->modif;
  const Tpage* page = ctx().pageCouranteP();
  // Leaves modif as it is; FrequencePaint shows a text instead of the curves for a page of fewer
  // than 16 points.
  if (page->nmes() < 16) return;
  // The same test as in FrequencePaint. Both must change together, or a paint would wait for a
  // rebuild that declines to run.
  if (!(m.contient(gmXY) || m.contient(gmEchelle) || m.contient(gmValeurs) || (page->PeriodeFFT == 0 && !periodeNulleVue_)))
    return;
  enReconstruction_ = true;
  // a changed spectrum gives the standard tool back
  if (CurseurF != curSelectF) AffecteCurseur(curSelectF);
  MajGraphes();
  AffichePeriode();
  enReconstruction_ = false;
  // Remembers that the rebuild itself gave a zero period. Without it each paint would ask for a
  // rebuild and each rebuild for a paint, endlessly.
  periodeNulleVue_ = page->PeriodeFFT == 0;
  MajBoutonJouer();
  PaintBoxFrequence->Invalide();
  if (TempsBtn->isChecked()) PaintBoxTemps->Invalide();
}

// ---------------------------------------------------------------------------------------------------------------
// rebuild

void TFGrapheFFT::MajGraphes() {
  ++reconstructions;
  MajUniteFrequence();
  TgrapheVex &F = *GrapheFrequence, &T = *GrapheTemps;
  const TsetModifGraphe modif = F.modif;
  // gmXY means other quantities, so both graphs are reset; for other changes only the curves go
  // and the settings of the axes remain.
  if (modif.contient(gmXY)) {
    F.raz();
    T.raz();
  } else {
    F.courbes.Clear();
    T.courbes.Clear();
  }
  if (ctx().Variab.Nbre < 2) {
    // The sets are emptied before the message, otherwise the next paint would ask for the same
    // rebuild and show the same error again.
    F.modif = {};
    T.modif = {};
    AfficheErreur(TxtDeuxVariables);
    return;
  }
  // The list is cleaned before either kind of display uses it, since a quantity may have been
  // deleted or changed since the last rebuild.
  VerifieListeY();
  if (SonagrammeBtn->isChecked()) {
    // the map needs the signal beside it
    if (!TempsBtn->isChecked()) {
      TempsBtn->setChecked(true);
      MajDisposition();
    }
    F.monde[0].zeroInclus = false;
    F.monde[1].zeroInclus = true;
    ConstruitSonagramme();
    // The map replaces the spectra, so none of the buffers below is used.
    return;
  }
  F.sonagramme = nullptr;
  MajBoutonsSonagramme();
  // The buffers are kept from one rebuild to the next and handed out again from index 0. The
  // curves that pointed into them were cleared above, and the two resizes afterwards drop those
  // that were not taken.
  spectresPris_ = copiesPrises_ = 0;
  CalculSpectres(modif);
  spectres_.resize(spectresPris_);
  copiesTemps_.resize(copiesPrises_);
}

void TFGrapheFFT::VerifieListeY() {
  auto& c = ctx();
  // The list holds names, so a quantity that was deleted, renamed or turned into something else
  // than a plain variable drops out here.
  std::erase_if(ListeY, [](const std::string& n) { return !EstVariableSpectre(IndexNom(n)); });
  // The list must not stay empty: the first choice is the quantity of the host's first curve, and
  // failing that the variable at index 1.
  if (ListeY.empty()) {
    const Tgrandeur* premiere = hote_->GrandeurPremiereCourbe();
    if (premiere && EstVariableSpectre(IndexNom(premiere->nom))) ListeY.push_back(premiere->nom);
    else if (c.Variab.Nbre > 1 && grandeur(c.Variab.index[1])) ListeY.push_back(grandeur(c.Variab.index[1])->nom);
  }
  // Buttons and list are matched by name, the text of the button being the quantity's name.
  for (QToolButton* b : BoutonsGrandeurs)
    b->setChecked(std::find(ListeY.begin(), ListeY.end(), b->text().toStdString()) != ListeY.end());
}

void TFGrapheFFT::CalculSpectres(TsetModifGraphe modif) {
  auto& c = ctx();
  TgrapheVex &F = *GrapheFrequence, &T = *GrapheTemps;
  ValeursGrid->clearContents();
  // Back to the two headings and one empty data row; the peak search fills the table again.
  ValeursGrid->setRowCount(3);
  colonnesPics_ = 0;
  for (TlistePic& l : listePic) l.Clear();
  for (auto& l : lignesTableau_) l.clear();
  CourbeCourante = 0;
  // The ordinates return to world 1 because raz is skipped when the quantities did not change.
  for (int i = 1; i <= MaxOrdonnee; ++i) F.coordonnee[i].iMondeC = 1;
  F.NbreOrdonnee = std::min<int>(static_cast<int>(ListeY.size()), MaxOrdonnee);
  EffaceStatusPanel(ValeurCouranteH, 0);
  double FreqMax = 0;
  // Both run through the whole set of spectra: AjouteSpectre raises them for the next one. With
  // DecalageFFT at 5 the offsets are 0, 5, 10 and so on.
  int monde = 1, decalage = 0;
  // Superposing needs at least two pages; a single page takes the ordinary path and the colour of
  // its ordinate.
  const bool superpose = superpose_ && c.NbrePages > 1;
  for (int i = 1; i <= F.NbreOrdonnee; ++i) {
    const TcodeGrandeur code = IndexNom(ListeY[i - 1]);
    F.coordonnee[i].nomY = ListeY[i - 1];
    F.coordonnee[i].codeY = code;
    F.coordonnee[i].couleur = reglagesGraphe().couleurCoord[i];
    if (i == 1) indexFonction = code;
    if (superpose) {
      for (int j = 1; j <= c.NbrePages; ++j) {
        if (!c.page(j).Active) continue;
        const int avant = F.courbes.Count();
        AjouteSpectre(j, code, CouleurPage(j, F.hote()), i, monde, decalage, FreqMax);
        // AjouteSpectre adds nothing when the page gives no spectrum, so the count is compared
        // before the last curve added for the current page becomes the current one.
        if (j == c.pageCourante && F.courbes.Count() > avant) CourbeCourante = F.courbes.Count() - 1;
      }
    } else {
      AjouteSpectre(c.pageCourante, code, reglagesGraphe().couleurCoord[i], i, monde, decalage, FreqMax);
    }
  }
  // FreqMax was raised spectrum after spectrum and is now common to all; it stays 0 when no
  // spectrum was found, and the axis is then left alone.
  if (FreqMax > 0) {
    if (modif.contient(gmXY)) {
      // New quantities start from the full range, from 0 to FreqMax, and drop a range the user had
      // imposed.
      F.monde[0].defini = false;
      F.monde[0].mini = 0;
      F.monde[0].maxi = FreqMax;
      F.monde[0].SetMinMaxDefaut(0, FreqMax);
      F.useDefaultX = false;
      MaJTempsAfaire = TempsBtn->isChecked();
    } else if (!F.useDefaultX) {
      F.monde[0].mini = 0;
      F.monde[0].maxi = FreqMax;
    }
    if (!F.useDefaultX)
      for (int k = 0; k < F.courbes.Count(); ++k) {
        TCourbe& courbe = *F.courbes[k];
        const int fin = courbe.finC;
        // Curves with no usable end or no column of their own are skipped, so the read below stays
        // inside the column.
        if (fin < 1 || !courbe.valX || fin >= static_cast<int>(courbe.valX->size())) continue;
        const double f = (*courbe.valX)[fin];
        // Written as a negation so that NaN is skipped along with zero and negative values.
        if (!(f > 0)) continue;
        // Moves the end of the curve to FreqMax, the lines being evenly spaced from 0. An end at
        // index 50 for 500 Hz, with FreqMax at 2000 Hz, becomes 50 * 2000 / 500 = 200.
        const double nouvelle = std::round(fin * FreqMax / f);
        // The cut at 2e9 keeps the conversion to int in range; the clamp then holds the end
        // between the first index drawn and the last one available.
        courbe.finC = std::clamp(static_cast<int>(std::min(nouvelle, 2e9)), courbe.DebutC, courbe.DernierIndex());
      }
  }
  // Emptying both sets is what allows the paints to draw; with a flag left they would only ask for
  // another rebuild.
  F.modif = {};
  T.modif = {};
  // The first row below the two headings.
  ValeursGrid->setCurrentCell(2, 0);
  majRaiesAfaire = true;
  SetStatusPanel(ValeurCouranteH, 3, {});
  HarmMoinsBtn->setToolTip(qs(HintNbreHarmAff));
  HarmPlusBtn->setToolTip(qs(HintNbreHarmAff));
}

// Adds one quantity's spectrum for one page, then its time curves, and either the envelope or, for
// the current page, the peaks of the table. The three references carry over from call to call: the
// world and the offset for the next spectrum, and the highest frequency so far.
void TFGrapheFFT::AjouteSpectre(int numero, TcodeGrandeur code, TColor couleur, int rang, int& monde, int& decalage,
                                double& FreqMax) {
  auto& c = ctx();
  if (numero < 1 || numero > c.NbrePages || code < 0 || code >= NbreSlots) return;
  Tpage& p = c.page(numero);
  TgrapheVex& F = *GrapheFrequence;
  // The curve keeps the addresses of the columns in this slot, so spectres_ must leave its
  // elements in place when it grows during the rebuild.
  if (spectresPris_ == spectres_.size()) spectres_.emplace_back();
  TspectreFFT& s = spectres_[spectresPris_];
  // On failure the slot is not counted as taken, and the next call uses it again.
  if (!SpectrePage(p, code, s)) return;
  ++spectresPris_;
  Tgrandeur* g = grandeur(code);
  Tgrandeur* fq = grandeur(cFrequence);
  // The status bar has room for one continuous component: that of the first quantity on the
  // current page, shown only when it is significant beside the main line.
  if (rang == 1 && numero == c.pageCourante) {
    if (ContinuSignificatif(s.continu, s.principal)) SetStatusPanel(ValeurCouranteH, 0, qs(TxtContinu + g->formatNomEtUnite(s.continu)));
    else EffaceStatusPanel(ValeurCouranteH, 0);
  }
  // Above the size limit the envelope is given up and the peaks come from the lines themselves.
  const bool fin = enveloppeSpectre && p.NbreFFT < TailleMaxEnveloppe;
  PrepareOrdonnee(s, ordonneeFFTgr, reglages().Optimise, reglages().SeuilHarmonique, FreqMax);
  // the curve keeps every line: its end moves to the common last frequency of the spectra
  TCourbe* courbe = F.AjouteCourbe(&s.F, &s.A, monde, s.n, fq, g, numero);
  // The options dialog only sets world 1, so its graduation and decibel floor are copied to
  // whichever world this spectrum uses.
  F.monde[monde].Graduation = F.monde[1].Graduation;
  F.monde[monde].MinidB = F.monde[1].MinidB;
  courbe->setStyle(couleur, psSolid, mCroix);
  // A filtered spectrum or a decibel scale is drawn as a continuous line, the others as separate
  // lines at their frequencies.
  if (s.filtre || F.monde[1].Graduation == gdB) {
    courbe->trace = {trLigne};
  } else {
    courbe->trace = {trPoint};
    courbe->Motif = mSpectre;
  }
  // Index 0 is the continuous component, left out unless the option includes it.
  courbe->DebutC = ContinuInclus ? 0 : 1;
  courbe->decalage = decalage;
  if (!s.filtre) AjouteCourbesTemps(p, numero, code, couleur);
  if (fin) AjouteEnveloppe(p, numero, code, s, couleur, rang, monde, decalage, FreqMax);
  else if (numero == c.pageCourante) CherchePicsTableau(rang - 1, code, s, FreqMax);
  decalage += reglages().DecalageFFT;
  // In the logic analyser layout each spectrum gets a world of its own, up to number 10, which the
  // remaining ones share.
  if (F.OptionGraphe.contient(OgAnalyseurLogique)) monde = std::min(monde + 1, 10);
}

// Adds the envelope of a spectrum as a second curve in the same world and at the same offset, and
// for the current page searches the peaks on it.
void TFGrapheFFT::AjouteEnveloppe(Tpage& p, int numero, TcodeGrandeur code, const TspectreFFT& s, TColor couleur,
                                  int rang, int monde, int decalage, double FreqMax) {
  TgrapheVex& F = *GrapheFrequence;
  TenveloppeFFT e;
  if (!EnveloppePage(p, code, s.principal, ordonneeFFTgr, ContinuInclus, e)) return;
  // Only the first half of the m points is searched and drawn.
  const int n = e.m / 2;
  // The rank is checked because it indexes listePic directly; the lists run from 1 to 6.
  if (numero == ctx().pageCourante && rang >= 1 && rang <= 6) {
    TlistePic& liste = listePic[rang];
    liste.Clear();
    liste.index = code;
    liste.CherchePicEnv(e.A, e.F, n, FreqMax);
  }
  // The envelope is a local object, so its columns are copied and handed over: Possede moves them
  // into the curve, which then has no outside buffer to depend on.
  TVecteur X(e.F.begin(), e.F.begin() + n), Y(e.A.begin(), e.A.begin() + n);
  TCourbe* courbe = F.AjouteCourbe(nullptr, nullptr, monde, n, grandeur(cFrequence), grandeur(code), numero);
  courbe->Possede(std::move(X), std::move(Y));
  // The diamond is also how ZoomAutoClick tells an envelope from a spectrum, so it must not be
  // used for other curves of this graph.
  courbe->setStyle(couleur, psSolid, mLosange);
  courbe->trace = {trLigne};
  courbe->penWidthC = 1;
  courbe->DebutC = e.debut;
  courbe->decalage = decalage;
}

void TFGrapheFFT::AjouteCourbesTemps(Tpage& p, int numero, TcodeGrandeur code, TColor couleur) {
  auto& c = ctx();
  TgrapheVex& T = *GrapheTemps;
  const TcodeGrandeur tri = c.indexTri;
  // Both columns are needed: the sort variable for the abscissa and the quantity for the ordinate.
  if (tri < 0 || tri >= NbreSlots || !p.ValeurVar[tri] || !p.ValeurVar[code]) return;
  const int fenetre = reglages().FenetreFFT;
  // Only the windows from Hamming to Blackman draw the weighted signal, and only once the page has
  // computed it.
  if (fenetre >= fenetreHamming && fenetre <= fenetreBlackman && p.FenetreFourier[code]) {
    const TVecteur& x = *p.ValeurLisse(tri);
    const TVecteur& y = *p.FenetreFourier[code];
    // The shortest of the four lengths, since the transform may use fewer points than the page
    // holds.
    const int n = std::min({p.NbreFFT, p.nmes(), static_cast<int>(x.size()), static_cast<int>(y.size())});
    if (n > 1) {
      // a copy: the page's spectrum columns may be freed before the next rebuild
      while (copiesTemps_.size() < copiesPrises_ + 2) copiesTemps_.emplace_back();
      // Both slots were created just above, before either reference is taken, so taking the second
      // cannot disturb the first.
      TVecteur& cx = copiesTemps_[copiesPrises_++];
      TVecteur& cy = copiesTemps_[copiesPrises_++];
      cx.assign(x.begin(), x.begin() + n);
      cy.assign(y.begin(), y.begin() + n);
      TCourbe* w = T.AjouteCourbe(&cx, &cy, 1, n, grandeur(tri), grandeur(code), numero);
      w->setStyle(CouleurClaire(couleur), psSolid, mCroix);
      w->trace = {trLigne};
    }
  }
  // The signal is not copied: the curve reads the page's own columns, over all its points and not
  // just those of the transform.
  TCourbe* v = T.AjouteCourbe(p.ValeurVar[tri].get(), p.ValeurVar[code].get(), 1, p.nmes(), grandeur(tri),
                              grandeur(code), numero);
  v->setStyle(couleur, psSolid, mCroix);
  v->trace = {trLigne};
}

// ---------------------------------------------------------------------------------------------------------------
// painting

void TFGrapheFFT::FrequencePaint(TgrapheVex& g) {
  auto& c = ctx();
  if (!Peignable()) return;
  const Tpage& page = *c.pageCouranteP();
  auto texteCentre = [&g](const char* t) {
    g.canvas->SetCouleurTexte(0);
    g.canvas->Texte(g.LimiteFenetre.Width() / 2 - g.canvas->TailleTexte(t).largeur / 2, g.LimiteFenetre.Height() / 2, t);
  };
  if (page.nmes() < 16) {
    texteCentre(TxtPointsFaibles);
    return;
  }
  // The map needs at least 8192 points; on a shorter page its button is disabled and released, and
  // its hint says why.
  const bool sonagramme = page.nmes() >= 8192;
  SonagrammeBtn->setEnabled(sonagramme);
  if (!sonagramme) SonagrammeBtn->setChecked(false);
  SonagrammeBtn->setToolTip(qs(sonagramme ? HintSonagramme : HintSonagrammeNon));
  // The menu item decides and the setting follows; a difference means that the labels must be
  // worked out again.
  if (harmoniqueAffItem->isChecked() != reglages().HarmAff) majRaiesAfaire = true;
  reglages().HarmAff = harmoniqueAffItem->isChecked();
  const TsetModifGraphe m = g.modif;
  if (m.contient(gmXY) || m.contient(gmEchelle) || m.contient(gmValeurs) || (page.PeriodeFFT == 0 && !periodeNulleVue_)) {
    // the rebuild runs before the next paint, never inside this one
    DemandeReconstruction();
    return;
  }
  if (page.PeriodeFFT == 0) {
    texteCentre(TxtPointsFaibles);
  } else if (g.courbes.Count() > 0) {
    // The axes must be settled before the labels are placed, and the labels before the drawing,
    // hence this order.
    g.ChercheMonde();
    if (g.grapheOK) {
      if (majRaiesAfaire) AfficheHarmoniques();
      g.Draw();
    }
  }
  Tgrandeur* fq = grandeur(cFrequence);
  // The resolution comes from the analysed period; the panel keeps its text when the result is not
  // finite.
  const double d = Resolution(page.PeriodeFFT);
  if (fq && std::isfinite(d)) SetStatusPanel(ValeurCouranteH, 1, qs(TxtDelta + fq->formatNomEtUnite(d)));
  // Set when new quantities arrive while the time graph is shown; TempsPaint lowers it, so the
  // extra repaint does not repeat itself.
  if (MaJTempsAfaire) PaintBoxTemps->Invalide();
}

void TFGrapheFFT::TempsPaint(TgrapheVex& g) {
  auto& c = ctx();
  if (!Peignable() || c.pageCouranteP()->nmes() < 16 || PaintBoxTemps->height() < 2) return;
  // The time curves are rebuilt together with the spectra, so a change pending on either graph
  // stops this paint.
  if (!g.modif.vide() || !GrapheFrequence->modif.vide()) {
    DemandeReconstruction();
    return;
  }
  if (g.courbes.Count() == 0) return;
  g.ChercheMonde();
  if (g.grapheOK) g.Draw();
  // The marks of the interval are placed after the drawing, on known axes, and only with the
  // standard tool.
  if (g.grapheOK && CurseurT == curNormal) PlaceIntervalle();
  MaJTempsAfaire = false;
}

void TFGrapheFFT::MajDisposition() {
  const QList<int> hauteurs = SplitterTemps->sizes();
  if (TempsBtn->isChecked()) {
    PaintBoxTemps->show();
    // A time graph reopened at 50 pixels or less gets a third of the height: out of 600 it takes
    // 200 and the spectrum 400. A larger one keeps the size the user gave it.
    if (hauteurs.size() == 2 && hauteurs[1] <= 50) {
      const int total = hauteurs[0] + hauteurs[1];
      SplitterTemps->setSizes({total - total / 3, total / 3});
    }
  } else {
    PaintBoxTemps->hide();
  }
  const QList<int> largeurs = SplitterTableau->sizes();
  const int total = largeurs.size() == 2 ? largeurs[0] + largeurs[1] : width();
  if (TableauBtn->isChecked()) {
    // Room for three and a half default columns at least, so 350 pixels for sections of 100; a
    // table already wider keeps its width.
    const int l = std::max(ValeursGrid->width(), 7 * ValeursGrid->horizontalHeader()->defaultSectionSize() / 2);
    SplitterTableau->setSizes({std::max(total - l, 1), l});
  } else {
    // The closed table keeps one pixel rather than being hidden, so the splitter can still pull it
    // open.
    SplitterTableau->setSizes({std::max(total - 1, 1), 1});
  }
}

// ---------------------------------------------------------------------------------------------------------------
// commands

void TFGrapheFFT::MajBoutonsGrandeurs() {
  auto& c = ctx();
  int k = 0;
  // i runs over the variables and k over the buttons filled. The sort variable is skipped, so the
  // two drift apart, and variables beyond the twelfth button get none.
  for (int i = 0; i < c.Variab.Nbre && k < 12; ++i) {
    const TcodeGrandeur code = c.Variab.index[i];
    const Tgrandeur* g = code >= 0 && code < NbreSlots ? grandeur(code) : nullptr;
    if (!g || code == c.indexTri) continue;
    QToolButton* b = BoutonsGrandeurs[k++];
    b->setText(qs(g->nom));
    b->setProperty("code", code);
    b->setChecked(std::find(ListeY.begin(), ListeY.end(), g->nom) != ListeY.end());
    actionsGrandeurs_[k - 1]->setVisible(true);
  }
  // The buttons left over from a longer list disappear.
  for (; k < 12; ++k) actionsGrandeurs_[k]->setVisible(false);
}

void TFGrapheFFT::GrandeurClick(int bouton) {
  if (bouton < 0 || bouton >= 12) return;
  QToolButton* b = BoutonsGrandeurs[bouton];
  const std::string nom = b->text().toStdString();
  auto& c = ctx();
  // A checkable button has already changed state when clicked arrives, so this is the new state.
  if (b->isChecked()) {
    // Six quantities at most: the seventh pushes out the one chosen first, so A to F followed by G
    // leaves B to G.
    if (ListeY.size() >= 6) ListeY.erase(ListeY.begin());
    ListeY.push_back(nom);
  } else {
    std::erase(ListeY, nom);
    // Unchecking the last quantity brings back the variable at index 1, so that there is still
    // something to show.
    if (ListeY.empty() && c.Variab.Nbre > 1 && grandeur(c.Variab.index[1]))
      ListeY.push_back(grandeur(c.Variab.index[1])->nom);
  }
  // The whole row is checked again, because the quantity pushed out or brought back belongs to
  // another button than the one clicked.
  for (QToolButton* autre : BoutonsGrandeurs)
    autre->setChecked(std::find(ListeY.begin(), ListeY.end(), autre->text().toStdString()) != ListeY.end());
  GrapheFrequence->modif.ajoute(gmXY);
  MajAffichage();
}

void TFGrapheFFT::FenetrageClick(int fenetre) {
  if (fenetre < 0 || fenetre > 4) return;
  reglages().FenetreFFT = fenetre;
  MajIconeFenetrage();
  for (int i = 0; i < 5; ++i) FenetreItems[i]->setChecked(i == fenetre);
  // The setting is written first, so that the pages compute their spectra with the new window.
  RecalculeFourierPages();
  GrapheFrequence->modif = {gmEchelle};
  GrapheTemps->modif = {gmEchelle};
  majRaiesAfaire = true;
  // every window recomputes what depends on the spectra
  EnvoieMaj(majValeur);
}

void TFGrapheFFT::OptionsClick(bool coordonnees) {
  auto& c = ctx();
  TgrapheVex &F = *GrapheFrequence, &T = *GrapheTemps;
  TOptionsFFTDlg& d = *OptionsFFTDlg;
  // The dialog is filled from the present state at each opening, so edits abandoned earlier do not
  // come back.
  d.SuperPagesCB->setChecked(superpose_);
  d.OrdonneeFFT = ordonneeFFTgr;
  d.DecibelCB->setChecked(!SonagrammeBtn->isChecked() && F.monde[1].Graduation == gdB);
  d.ContinuCB->setChecked(ContinuInclus);
  d.MiniDecibel = F.monde[1].MinidB;
  d.enveloppeSpectre = enveloppeSpectre;
  std::vector<std::string> noms;
  // Starts at 1 because code 0 is refused as a spectrum variable.
  for (int k = 1; k < c.NbGrandeurs; ++k)
    if (EstVariableSpectre(k)) noms.push_back(grandeur(k)->nom);
  d.RemplitVariables(noms, ListeY);
  // The coordinates command opens the third tab, the options command the first.
  d.Onglets->setCurrentIndex(coordonnees ? 2 : 0);
  if (ExecuteDialogue(d) != QDialog::Accepted) return;
  MajIconeFenetrage();
  // The settings accepted in the dialog may change the transform itself, so the pages are computed
  // again before the display is.
  RecalculeFourierPages();
  F.modif = {gmEchelle};
  superpose_ = d.SuperPagesCB->isChecked();
  F.superposePage = T.superposePage = superpose_;
  ContinuInclus = d.ContinuCB->isChecked();
  // Decibels are not combined with the map: while it is shown the scale returns to linear,
  // whatever the box says.
  F.monde[1].Graduation = d.DecibelCB->isChecked() && !SonagrammeBtn->isChecked() ? gdB : gLin;
  F.monde[1].MinidB = d.MiniDecibel;
  ordonneeFFTgr = d.OrdonneeFFT;
  enveloppeSpectre = d.enveloppeSpectre;
  // the chosen names in list order, six at most; the first of the list when none is chosen
  std::vector<std::string> choix = d.VariablesChoisies();
  if (choix.size() > 6) choix.resize(6);
  if (choix.empty() && !noms.empty()) choix.push_back(noms[0]);
  // Only a different list, order included, adds gmXY; otherwise the rebuild keeps the axes and an
  // imposed range.
  if (choix != ListeY) {
    ListeY = choix;
    F.modif.ajoute(gmXY);
  }
  T.modif = F.modif;
  harmoniqueAffItem->setChecked(reglages().HarmAff);
  MajControlesDuree();
  MajBoutonsGrandeurs();
  MajAffichage();
}

void TFGrapheFFT::NbreHarmAffClick(bool monte) {
  // A click is ignored while an update of the labels still waits for its paint, so the count does
  // not run ahead of what is shown.
  if (majRaiesAfaire) return;
  TReglagesCalcul& r = reglages();
  if (monte) {
    // The count stays between 0 and 32. Raising it turns the labels on; lowering it to 0 turns
    // them off and unchecks the menu item.
    if (r.NbreHarmoniqueAff < 32) {
      ++r.NbreHarmoniqueAff;
      r.HarmAff = true;
      harmoniqueAffItem->setChecked(true);
    }
  } else {
    if (r.NbreHarmoniqueAff > 0) --r.NbreHarmoniqueAff;
    r.HarmAff = r.NbreHarmoniqueAff > 0;
    harmoniqueAffItem->setChecked(r.HarmAff);
  }
  majRaiesAfaire = true;
  PaintBoxFrequence->Invalide();
}

void TFGrapheFFT::ZoomAutoClick() {
  TgrapheVex& F = *GrapheFrequence;
  CurMovePermis = false;
  // Releases the range in all its forms, the imposed one included, so the next paint works it out
  // again.
  F.monde[0].defini = false;
  F.monde[0].zeroInclus = true;
  F.useDefaultX = false;
  F.useDefault = false;
  for (int k = 0; k < F.courbes.Count(); ++k) {
    TCourbe& c = *F.courbes[k];
    // The diamond marks an envelope, whose end is not sought by amplitude as it is for the lines
    // below.
    if (c.Motif == mLosange) {
      c.DebutC = ContinuInclus ? 0 : 1;
      c.finC = std::min(524288, c.DernierIndex());
      continue;
    }
    c.DebutC = ContinuInclus ? 0 : 1;
    const int dernier = c.DernierIndex();
    int fin = 1;
    while (fin < dernier && c.valY && (*c.valY)[fin + 1] != 0) ++fin;
    c.finC = fin;
  }
  majRaiesAfaire = true;
  PaintBoxFrequence->Invalide();
}

void TFGrapheFFT::ValeursGridDoubleClick(int ligne, int colonne) {
  // Only the two heading rows open the properties; a data row does nothing.
  if (ligne > 1 || colonne < 0) return;
  TcodeGrandeur code = cFrequence;
  // Columns go in pairs, the frequency in the even one and the amplitude in the odd one, whose
  // quantity is named in row 0.
  if (colonne % 2 == 1) {
    const QTableWidgetItem* item = ValeursGrid->item(0, colonne);
    code = item ? IndexNom(item->text().toStdString()) : grandeurInconnue;
    if (code == grandeurInconnue) return;
  }
  if (!hote_->ProprietesGrandeur(code)) return;
  // A new name or unit shows on the axes and in the table, so everything is rebuilt as for other
  // quantities.
  GrapheFrequence->modif = {gmXY};
  MajAffichage();
}

void TFGrapheFFT::CopierTableauClick() {
  TgrilleTexte grille;
  grille.lignes = ValeursGrid->rowCount();
  grille.colonnes = ValeursGrid->columnCount();
  // The row comes first here, the reverse of the grid made for printing in GrilleTableau. An empty
  // cell gives an empty text.
  grille.cellule = [this](int ligne, int colonne) {
    const QTableWidgetItem* item = ValeursGrid->item(ligne, colonne);
    return item ? item->text().toStdString() : std::string();
  };
  TcopieRTF copie;
  copie.RazRTF();
  copie.AjouteGrid(grille);
  TFormDDE::CopieRTF(copie);
}
