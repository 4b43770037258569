/*
 * Builds and drives a graph window for a document's constants and parameters, with two tool bars,
 * a folding model panel and a context menu. Commands and change notices share one path: they
 * change GrapheP, usually note what is stale in its modif set, then call Redessine, which
 * invalidates PaintBox; PaintBox calls back through its dessin hook. Loading is tracked by
 * majFichierEnCours and configCharge: Peignable refuses until FinChargement has run. The model
 * side is reached through function members such as changeModele and lanceAjustement, set in the
 * constructor once the panel exists.
 */
#include "parametres/GrapheParam.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "graphvar/ui/dialogues/CoordonneesDlg.h"
#include "graphvar/ui/dialogues/ZoomManuelDlg.h"
#include "graphvar/ui/outils/Outils.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "model/TransfertGraphe.h"
#include "parametres/HoteParametres.h"
#include "parametres/MessagesParametres.h"
#include "parametres/PanneauModele.h"
#include "platform/Dialogues.h"
#include "platform/GripSplitter.h"
#include "platform/TexteQt.h"
#include "ui/PaintBoxGraphe.h"

namespace {
// The tool bar, as parent, owns the button, so the pointer handed back is only borrowed. The
// object name is set apart from the visible text.
QToolButton* Bouton(QToolBar* barre, const char* nom, const char* texte, const char* aide) {
  auto* b = new QToolButton(barre);
  b->setObjectName(nom);
  b->setText(qs(texte));
  b->setToolTip(qs(aide));
  barre->addWidget(b);
  return b;
}

// Tests one bit of the modulesPermis mask, counted from 0: with a mask of 8, Permis(3) shifts it
// down to 1 and is true, while Permis(10) is false.
bool Permis(int bit) { return (reglages().modulesPermis >> bit) & 1u; }
}  // namespace

TfgrapheParam::TfgrapheParam(std::unique_ptr<IHoteGrapheParam> hote, QWidget* parent)
    : QWidget(parent), hote_(std::move(hote)) {
  // A null host is replaced by the in-memory one, so the rest of the class can use hote_ without a
  // test.
  if (!hote_) hote_ = std::make_unique<THoteGrapheParamMemoire>();
  setObjectName("FgrapheParam");
  setWindowTitle(qs(TxtGrapheParam));
  // The window starts as if a file were being loaded: the first notice about data or a file then
  // runs FinChargement, and nothing counts as paintable before that.
  majFichierEnCours = true;
  modeleEnCours = true;
  configCharge = false;
  verifGraphe = true;
  GrapheP = std::make_unique<TgrapheVex>();
  GrapheP->grapheParam = true;
  // Curves are marked stale from the start, so that the first drawing has something to build.
  GrapheP->modif = {gmXY};

  auto* principal = new QVBoxLayout(this);
  principal->setContentsMargins(0, 0, 0, 0);
  principal->setSpacing(0);
  ToolBarGraphe = new QToolBar(this);
  ToolBarGraphe->setObjectName("ToolBarGraphe");
  principal->addWidget(ToolBarGraphe);
  CurseurBtn = Bouton(ToolBarGraphe, "CurseurBtn", TxtOutils, TxtOutils);
  CurseurBtn->setPopupMode(QToolButton::InstantPopup);
  CurseurMenu = new QMenu(CurseurBtn);
  CurseurMenu->setObjectName("CurseurMenu");
  // The order must match TxtOutilsItems, since the loop pairs label i with tool i. Adding a tool
  // means changing both tables and the bound 5.
  const Tcurseur outils[5] = {curSelect, curTexte, curLigne, curEfface, curReticule};
  for (int i = 0; i < 5; ++i) {
    QAction* a = CurseurMenu->addAction(qs(TxtOutilsItems[i]));
    a->setData(i);
    // Copied into a local so that the lambda holds the tool by value; the array is gone when the
    // constructor returns.
    const Tcurseur outil = outils[i];
    connect(a, &QAction::triggered, this, [this, outil] { SetCurseur(outil); });
  }
  CurseurBtn->setMenu(CurseurMenu);
  CordonneesBtn = Bouton(ToolBarGraphe, "CordonneesBtn", TxtAxes, HintCoordonnees);
  ZoomAvantBtn = Bouton(ToolBarGraphe, "ZoomAvantBtn", TxtLoupe, TxtLoupe);
  ZoomArriereBtn = Bouton(ToolBarGraphe, "ZoomArriereBtn", TxtZoomArriere, TxtZoomArriere);
  ZoomAutoBtn = Bouton(ToolBarGraphe, "ZoomAutoBtn", TxtAuto, TxtAuto);
  ZoomManuelBtn = Bouton(ToolBarGraphe, "ZoomManuelBtn", TxtManuel, HintEchelleManuelle);
  ZoomManuelBtn->setCheckable(true);
  ImprimeBtn = Bouton(ToolBarGraphe, "ImprimeBtn", "Imprimer", HintImprimer);
  CopierBtn = Bouton(ToolBarGraphe, "CopierBtn", "Copier", HintCopier);
  IdentPagesBtn = Bouton(ToolBarGraphe, "IdentPagesBtn", TxtIdent, TxtIdentifier);
  IdentPagesBtn->setCheckable(true);
  SupprReticuleBtn = Bouton(ToolBarGraphe, "SupprReticule", TxtSupprReticule, TxtSupprReticule);

  ToolBarGrandeurs = new QToolBar(this);
  ToolBarGrandeurs->setObjectName("ToolBarGrandeurs");
  principal->addWidget(ToolBarGrandeurs);
  // A fixed pool of buttons is made once and hidden. MajToolBarGrandeurs later gives them names
  // and codes, and the click reads the "code" property at that moment, so no signal has to be
  // reconnected when the list changes.
  for (size_t i = 0; i < BoutonsGrandeurs.size(); ++i) {
    auto* b = new QToolButton(ToolBarGrandeurs);
    b->setObjectName(QString("Grandeur%1").arg(i));
    b->setToolTip(qs(HintGrandeur));
    BoutonsGrandeurs[i] = b;
    ToolBarGrandeurs->addWidget(b)->setVisible(false);
    connect(b, &QToolButton::clicked, this, [this, b] { GrandeurClick(b->property("code").toInt()); });
  }

  // the panel, its grip and the graph in one widget of their own: the grip lays the panel out in its parent's layout
  auto* centre = new QWidget(this);
  centre->setObjectName("PanelCentral");
  auto* milieu = new QHBoxLayout(centre);
  milieu->setContentsMargins(0, 0, 0, 0);
  milieu->setSpacing(0);
  principal->addWidget(centre, 1);
  PanelModele = new QWidget(centre);
  PanelModele->setObjectName("PanelModele");
  SplitterModele = new TGripSplitter(centre);
  SplitterModele->setObjectName("SplitterModele");
  SplitterModele->SetCaption(qs(TxtModelisation));
  SplitterModele->SetMinSplitSize(240);
  SplitterModele->SetMaxSplitSize(340);
  SplitterModele->SetAssociate(PanelModele, TcoteBarre::Gauche);
  // The panel starts folded. This comes before OnResize is set, so the handler below does not see
  // the initial fold.
  SplitterModele->SetSnapped(true);
  SplitterModele->OnResize = [this](TGripSplitter&) {
    // opened or snapped by hand: the curves follow (the button toggles once this returns)
    QTimer::singleShot(0, this, [this] {
      // The splitter is compared with the panel's own flag, so an ordinary resize does not open or
      // close the panel again; the panel is touched only when the two disagree. The timer has this
      // window as its context, so a pending call is dropped if the window is destroyed first.
      if (PanneauModeleOuvert() != PanneauGlb->ouvert) {
        if (PanneauModeleOuvert()) PanneauGlb->Ouvre();
        else PanneauGlb->Ferme();
      }
      GrapheP->modif.ajoute(gmXY);
      Redessine();
    });
  };
  auto* panneau = new QVBoxLayout(PanelModele);
  panneau->setContentsMargins(0, 0, 0, 0);
  // Must exist before any of the hooks below is called, as they all go through PanneauGlb.
  // PanelModele is its Qt parent and deletes it.
  PanneauGlb = new TpanneauModeleGlb(*this, PanelModele);
  panneau->addWidget(PanneauGlb);
  lanceAjustement = [this](bool ajuste) { PanneauGlb->Moteur().LanceAjustement(ajuste); };
  appliqueModeleGraphique = [this] { PanneauGlb->AppliqueModeleGraphique(); };
  majPanneauModele = [this] {
    PanneauGlb->AfficheParametres();
    PanneauGlb->AfficheResultats();
    PanneauGlb->ReplaceModeleGr();
  };
  changeModele = [this] {
    // the graph's settings a document brings are kept: the model built after a load asks no question
    PanneauGlb->Moteur().verifGraphe = false;
    PanneauGlb->EcritEditeur(memoModele);
    PanneauGlb->MemoChange();
  };
  milieu->addWidget(PanelModele);
  milieu->addWidget(SplitterModele);
  auto* droite = new QVBoxLayout;
  droite->setSpacing(0);
  milieu->addLayout(droite, 1);
  PaintBox = new TpaintBoxGraphe(centre);
  PaintBox->setObjectName("PaintBox");
  PaintBox->setMouseTracking(true);
  droite->addWidget(PaintBox, 1);
  TempsTB = new QSlider(Qt::Horizontal, centre);
  TempsTB->setObjectName("TempsTB");
  TempsTB->hide();
  droite->addWidget(TempsTB);
  LabelErreur = new QLabel(this);
  LabelErreur->setObjectName("LabelErreur");
  LabelErreur->setStyleSheet("color: red");
  LabelErreur->hide();
  principal->addWidget(LabelErreur);
  LabelX = new QLabel(PaintBox);
  LabelX->setObjectName("LabelX");
  LabelY = new QLabel(PaintBox);
  LabelY->setObjectName("LabelY");
  // Both labels lie on top of PaintBox and would otherwise take the mouse moves under them.
  // Tracking and the event filter let this window see those moves too.
  for (QLabel* l : {LabelX, LabelY}) {
    l->setAutoFillBackground(true);
    l->setMouseTracking(true);
    l->installEventFilter(this);
    l->hide();
  }

  // The graph receives a bare pointer; hotePaintBox_ keeps ownership, so it has to stay alive as
  // long as GrapheP may call it.
  hotePaintBox_ = std::make_unique<THotePaintBox>(*PaintBox, LabelY);
  GrapheP->SetHote(hotePaintBox_.get());
  // PaintBox also borrows the graph, and the destructor takes it back. The three hooks that follow
  // bring drawing, mouse and overlay work back into this class.
  PaintBox->SetGraphe(GrapheP.get());
  PaintBox->dessin = [this](TgrapheVex& g) { PaintBoxPaint(g); };
  PaintBox->souris = [this](const TsourisGraphe& s) { Souris(s); };
  PaintBox->surcouche = [this](QPainter& p) { Surcouche(p); };
  PaintBox->installEventFilter(this);

  PopupMenuAxes = new QMenu(this);
  PopupMenuAxes->setObjectName("PopupMenuAxes");
  EchelleMenu = PopupMenuAxes->addMenu(qs(TxtEchelleMenu));
  Zoomavant1 = EchelleMenu->addAction(qs(TxtZoomAvantItem));
  Zoomarrire1 = EchelleMenu->addAction(qs(TxtZoomArriereItem));
  EchelleAutoItem = EchelleMenu->addAction(qs(TxtEchelleAutoItem));
  EchelleManuelle = EchelleMenu->addAction(qs(TxtEchelleManuelleItem));
  CoordonneesItem = PopupMenuAxes->addAction(qs(TxtCoordonneesItem));
  CoordonneesItem->setShortcut(QKeySequence("Alt+C"));
  ImprimeGrItem = PopupMenuAxes->addAction(qs(TxtImprimeGrItem));
  ImprimeGrItem->setShortcut(QKeySequence("Alt+I"));
  SauveItem = PopupMenuAxes->addAction(qs(TxtCopierItem));
  EnregistrerGrapheItem = PopupMenuAxes->addAction(qs(TxtEnregistrerGraphe));
  IdentPagesItem = PopupMenuAxes->addAction(qs(TxtIdentifier));
  IdentPagesItem->setCheckable(true);
  SupprReticuleItem = PopupMenuAxes->addAction(qs(TxtSupprReticule));
  // the short cuts work in the window, whether or not the menu is open
  addAction(CoordonneesItem);
  addAction(ImprimeGrItem);
  PaintBox->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(PaintBox, &QWidget::customContextMenuRequested, this, [this](QPoint p) {
    // Refreshed each time the menu is asked for. AfficheModelisation reads this enabled state, and
    // with the splitter disabled it turns a request to open the panel into a closing.
    SplitterModele->setEnabled(ctx().genreAcquisition != 5);
    PopupMenuAxes->popup(PaintBox->mapToGlobal(p));
  });

  // Button and menu entry lead to the same handler for each command, so a change in behaviour
  // belongs in the handler and not in a connection.
  connect(CordonneesBtn, &QToolButton::clicked, this, [this] { CoordonneesItemClick(); });
  connect(CoordonneesItem, &QAction::triggered, this, [this] { CoordonneesItemClick(); });
  connect(ZoomAvantBtn, &QToolButton::clicked, this, [this] { ZoomAvantClick(); });
  connect(Zoomavant1, &QAction::triggered, this, [this] { ZoomAvantClick(); });
  connect(ZoomArriereBtn, &QToolButton::clicked, this, [this] { ZoomArriereClick(); });
  connect(Zoomarrire1, &QAction::triggered, this, [this] { ZoomArriereClick(); });
  connect(ZoomAutoBtn, &QToolButton::clicked, this, [this] { ZoomAutoClick(); });
  connect(EchelleAutoItem, &QAction::triggered, this, [this] { ZoomAutoClick(); });
  connect(ZoomManuelBtn, &QToolButton::clicked, this, [this] { ZoomManuelItemClick(); });
  connect(EchelleManuelle, &QAction::triggered, this, [this] { ZoomManuelItemClick(); });
  connect(ImprimeBtn, &QToolButton::clicked, this, [this] { ImprimeGrItemClick(); });
  connect(ImprimeGrItem, &QAction::triggered, this, [this] { ImprimeGrItemClick(); });
  connect(CopierBtn, &QToolButton::clicked, this, [this] { CopierItemClick(); });
  connect(SauveItem, &QAction::triggered, this, [this] { CopierItemClick(); });
  connect(EnregistrerGrapheItem, &QAction::triggered, this, [this] { EnregistrerGrapheItemClick(); });
  connect(IdentPagesBtn, &QToolButton::clicked, this, [this](bool c) { IdentPagesClick(c); });
  connect(IdentPagesItem, &QAction::triggered, this, [this](bool c) { IdentPagesClick(c); });
  connect(SupprReticuleBtn, &QToolButton::clicked, this, [this] { SupprReticuleClick(); });
  connect(SupprReticuleItem, &QAction::triggered, this, [this] { SupprReticuleClick(); });
  connect(TempsTB, &QSlider::valueChanged, this, [this] { TempsTBChange(); });

  ImprimeBtn->setVisible(Permis(10));
  SetCurseur(curSelect);
  // Raised at the top of the constructor and lowered only here, after the widgets, the hooks and
  // the first SetCurseur are in place.
  modeleEnCours = false;
  // The first character of the hint is dropped before it is shown.
  PaintBox->setToolTip(qs(HintMenuLocal).mid(1));
  setFocusPolicy(Qt::StrongFocus);
  EnregistreGrapheRapport(TgrapheRapport::Parametres, this);
  resize(720, 520);
}

TfgrapheParam::~TfgrapheParam() {
  // A slot is cleared only if it still points to this window, so that another window registered
  // since then keeps its place.
  if (SectionFenetre(TsectionFenetre::GrapheConst) == this) EnregistreSectionFenetre(TsectionFenetre::GrapheConst, nullptr);
  if (GrapheRapport(TgrapheRapport::Parametres) == this) EnregistreGrapheRapport(TgrapheRapport::Parametres, nullptr);
  // Members are destroyed before QWidget deletes the child widgets, so PaintBox outlives GrapheP
  // for a moment and must not keep a pointer to it.
  PaintBox->SetGraphe(nullptr);
}

void TfgrapheParam::showEvent(QShowEvent* e) {
  Activation(true);
  QWidget::showEvent(e);
}

// The host is told in both cases; the rest is refreshed only on activation, because rights, page
// size and the list of quantities may have changed while the window was hidden.
void TfgrapheParam::Activation(bool active) {
  hote_->BoutonEnfonce(active);
  if (!active) return;
  reelClick = false;
  PanneauGlb->ModeLinBtn->setVisible(Permis(3));
  ImprimeBtn->setVisible(Permis(10));
  if (const Tpage* p = ctx().pageCouranteP()) {
    // Lowering the maximum can move the slider and emit valueChanged, which would run
    // TempsTBChange and could drop the current scale. The blocker covers only this block.
    const QSignalBlocker bloque(TempsTB);
    // Positions count from 0: 256 points give a maximum of 255 and a page step of 16. With 10
    // points 10 / 16 is 0, so the step is raised to 1; an empty page gives a maximum of 0 and not
    // -1.
    TempsTB->setMaximum(std::max(p->nmes() - 1, 0));
    TempsTB->setPageStep(std::max(p->nmes() / 16, 1));
  }
  MajToolBarGrandeurs();
}

// The splitter is the reference for whether the panel is open, so a fold made by hand is seen at
// once, before PanneauGlb has been told.
bool TfgrapheParam::PanneauModeleOuvert() const { return !SplitterModele->Snapped(); }

void TfgrapheParam::AfficheModelisation(bool montre) {
  // A request to open is turned into a closing when the splitter is disabled or the graph is not
  // valid, so callers must not assume the panel is open afterwards.
  if (!SplitterModele->isEnabled() || !GrapheP->grapheOK) montre = false;
  SplitterModele->SetSnapped(!montre);
  if (montre) PanneauGlb->Ouvre();
  else PanneauGlb->Ferme();
  GrapheP->modif.ajoute(gmXY);
  Redessine();
}

// ---------------------------------------------------------------------------------------------------------------
// change notices

void TfgrapheParam::WMVexMaj(int typeMaj, intptr_t) {
  // Data notices end a pending load first, then replace the whole modif set. The order matters:
  // gmModele is added after that assignment, which would otherwise wipe it out.
  TgrapheVex& g = *GrapheP;
  switch (typeMaj) {
    case majModele: case majGrandeur: case majValeur: case majPages: case majSupprPage: case majTri:
    case majModeleParam: case majPagesActives: case majValeurParam:
      MajToolBarGrandeurs();
      if (majFichierEnCours) FinChargement();
      g.modif = {gmEchelle, gmXY};
      configCharge = true;
      // When only the model's parameters changed, the model state is kept and the panel's figures
      // are refreshed. The other notices in this group clear that state.
      if (typeMaj == majModeleParam) {
        g.modif.ajoute(gmModele);
        if (majPanneauModele) majPanneauModele();
      } else {
        etatModele.vide();
        // The model-handling cursor makes no sense once the model state has been cleared, so the
        // window goes back to selection.
        if (Curseur == curModeleGr) SetCurseur(curSelect);
        g.useDefault = false;
      }
      Redessine();
      break;
    case majFichier:
      // An earlier data notice may already have finished the load; without this test the model
      // would be rebuilt a second time.
      if (majFichierEnCours) {
        FinChargement();
        Redessine();
      }
      break;
    case majRaz:
      // the document is emptied: its model text goes with it
      majFichierEnCours = true;
      SetMemoModele({});
      break;
    // Preferences can change the rights mask, so the print button is checked again here as well as
    // on activation.
    case majPreferences: ImprimeBtn->setVisible(Permis(10)); break;
    default: break;
  }
}

void TfgrapheParam::FinChargement() {
  if (hote_->Disposition() != 4) hote_->RestaureFenetre();
  // Lowered before changeModele and AfficheModelisation, so that a notice arriving during them
  // would not enter FinChargement again.
  majFichierEnCours = false;
  if (changeModele) changeModele();
  // Looks for one character that is neither a space nor a tab. Lines such as "" and "  " count as
  // no model, and the panel is then left as it is.
  const bool texte = std::any_of(memoModele.begin(), memoModele.end(), [](const std::string& l) {
    return l.find_first_not_of(" \t") != std::string::npos;
  });
  if (texte && !PanneauModeleOuvert()) AfficheModelisation(true);
  configCharge = true;
}

// Replaces the model text and the editor's contents together. MajModelePermis is down during the
// write, and its former value is put back rather than true, so a caller that had already lowered
// it finds it unchanged.
void TfgrapheParam::SetMemoModele(std::vector<std::string> lignes) {
  const bool permis = MajModelePermis;
  MajModelePermis = false;
  memoModele = std::move(lignes);
  PanneauGlb->EcritEditeur(memoModele);
  MajModelePermis = permis;
}

// Three conditions must hold together: a current page (numbered from 1), settings in place, and no
// load under way. A newly emptied document fails the last one even if configCharge is still set.
bool TfgrapheParam::Peignable() const {
  const auto& c = ctx();
  return c.pageCourante > 0 && configCharge && !majFichierEnCours;
}

// Says nothing about what changed: callers add the right flags to modif before calling it.
void TfgrapheParam::Redessine() { PaintBox->Invalide(); }

// ---------------------------------------------------------------------------------------------------------------
// commands

void TfgrapheParam::MajToolBarGrandeurs() {
  // Collects constants first, then parameters, leaving out codes with no quantity behind them. Two
  // constants and one parameter fill buttons 0 to 2 and hide the others; entries beyond the size
  // of the pool get no button.
  const auto& c = ctx();
  std::vector<std::pair<int, std::string>> boutons;
  for (int i = 0; i < c.Const.Nbre; ++i)
    if (const Tgrandeur* g = grandeur(c.Const.index[i])) boutons.emplace_back(c.Const.index[i], g->nom);
  // Parameters are numbered from 1, unlike the constants above, which are read from index 0.
  for (int j = 1; j <= c.NbreParam[ParamNormal - ParamGlb]; ++j)
    if (const Tgrandeur* g = grandeur(CodeParam(ParamNormal, j))) boutons.emplace_back(CodeParam(ParamNormal, j), g->nom);
  const auto actions = ToolBarGrandeurs->actions();
  for (size_t i = 0; i < BoutonsGrandeurs.size(); ++i) {
    const bool montre = i < boutons.size();
    if (montre) {
      BoutonsGrandeurs[i]->setText(qs(boutons[i].second));
      BoutonsGrandeurs[i]->setProperty("code", boutons[i].first);
    }
    // In a QToolBar a widget is shown or hidden through its action. Action i belongs to button i
    // because the constructor added them in that order and put nothing else in this bar.
    if (static_cast<qsizetype>(i) < actions.size()) actions[static_cast<qsizetype>(i)]->setVisible(montre);
  }
}

void TfgrapheParam::GrandeurClick(int code) {
  TgrapheVex& g = *GrapheP;
  // The code comes from a button property, so its range is checked before the lookup; an unknown
  // code does nothing.
  const Tgrandeur* q = code >= 0 && code < NbreSlots ? grandeur(code) : nullptr;
  if (!q) return;
  // The click is a toggle: a quantity already plotted is removed from every slot that holds it,
  // and only if none did is it added.
  bool retire = false;
  for (int i = 1; i <= MaxOrdonnee; ++i) {
    TCoordonnee& co = g.coordonnee[static_cast<size_t>(i)];
    // An empty nomY marks a free slot. Removal clears the names but leaves codeY, so comparing
    // codes alone would match a slot that is no longer used.
    if (!co.nomY.empty() && co.codeY == code) {
      co.nomX.clear();
      co.nomY.clear();
      retire = true;
    }
  }
  if (!retire) {
    int libre = 0;
    for (int i = 1; i <= MaxOrdonnee && libre == 0; ++i)
      if (g.coordonnee[static_cast<size_t>(i)].nomY.empty()) libre = i;
    if (libre == 0) libre = 1;  // six in use: the first is replaced
    const TCoordonnee& premier = g.coordonnee[1];
    TCoordonnee& co = g.coordonnee[static_cast<size_t>(libre)];
    co.codeY = code;
    co.nomY = q->nom;
    // A further curve shares the abscissa and drawing style of slot 1. With slots 1 and 2 taken,
    // the new quantity goes to slot 3 and copies nomX, codeX, Trace and Ligne from slot 1.
    if (libre != 1) {
      co.nomX = premier.nomX;
      co.codeX = premier.codeX;
      co.Trace = premier.Trace;
      co.Ligne = premier.Ligne;
    } else if (co.nomX.empty()) {
      // Slot 1 cannot copy from itself. If an earlier removal cleared its abscissa, the name is
      // taken from slot 2; when slot 1 is replaced because all are full, it keeps its own.
      co.nomX = g.coordonnee[2].nomX;
    }
    co.iMondeC = 1;
  }
  g.modif.ajoute(gmXY);
  Redessine();
}

void TfgrapheParam::CoordonneesItemClick() {
  TgrapheVex& g = *GrapheP;
  if (!g.grapheOK) return;
  TFcoordonneesPhys d(this);
  d.Agraphe = &g;
  d.ListeConst = true;
  d.modeleEnCours = false;
  d.modelePermis = ctx().NbreModeleGlb > 0;
  // The dialogue works on a copy of the settings. They go back to the graph through AssignSortie
  // only after acceptance, so cancelling leaves the graph as it was.
  d.Transfert.AssignEntree(g);
  d.Transfert.SuperposePage = false;
  d.SuperPagesCB->setChecked(false);
  d.SuperPagesCB->hide();
  if (ExecuteDialogue(d) != QDialog::Accepted) return;
  // Page superposition does not apply in this window: the box is hidden, and the flag is forced
  // off both before the dialogue and before the copy back.
  d.Transfert.SuperposePage = false;
  d.Transfert.AssignSortie(g);
  g.superposePage = false;
  g.useDefault = false;
  g.Equivalences[0].Clear();
  g.modif.ajoute(gmXY);
  Redessine();
}

void TfgrapheParam::ZoomManuelItemClick() {
  TgrapheVex& g = *GrapheP;
  // Created on first use, then kept and reused; the graph is handed over again at each opening.
  if (!ZoomManuelDlg) ZoomManuelDlg = new TZoomManuelDlg(this);
  ZoomManuelDlg->Echelle = &g;
  const int r = ExecuteDialogue(*ZoomManuelDlg);
  // Any other result is a cancel. The button is checkable and has already flipped on the click, so
  // its state must be set back from the graph even though nothing changed.
  if (r != QDialog::Accepted && r != TZoomManuelDlg::EchelleAuto) {
    MajBoutonZoomManuel();
    return;
  }
  // Accepting keeps the bounds as defined; choosing the automatic scale marks them undefined. Both
  // paths then share the same refresh.
  g.monde[0].defini = r == QDialog::Accepted;
  g.modif.ajoute(gmEchelle);
  MajBoutonZoomManuel();
  Redessine();
}

void TfgrapheParam::ZoomAutoClick() {
  TgrapheVex& g = *GrapheP;
  g.modif.ajoute(gmEchelle);
  g.monde[0].defini = false;
  g.useDefault = false;
  MajBoutonZoomManuel();
  Redessine();
}

void TfgrapheParam::ZoomArriereClick() {
  TgrapheVex& g = *GrapheP;
  if (!g.grapheOK) return;
  g.AffecteZoomArriere();
  g.modif.ajoute(gmEchelle);
  Redessine();
}

void TfgrapheParam::ZoomAvantClick() {
  // Only selects the zoom tool; the scale itself is not changed here.
  if (GrapheP->grapheOK) SetCurseur(curZoomAv);
}

void TfgrapheParam::TempsTBChange() {
  TgrapheVex& g = *GrapheP;
  // Moving the slider frees the scale unless the manual scale button is checked, in which case the
  // chosen bounds stay.
  if (!ZoomManuelBtn->isChecked()) {
    g.monde[0].defini = false;
    g.useDefault = false;
  }
  Redessine();
}

void TfgrapheParam::SupprReticuleClick() {
  GrapheP->Equivalences[0].Clear();
  Redessine();
}

void TfgrapheParam::IdentPagesClick(bool coche) {
  // Button and menu entry are kept alike whichever was used. setChecked emits neither clicked nor
  // triggered, so this does not call itself again.
  IdentPagesBtn->setChecked(coche);
  IdentPagesItem->setChecked(coche);
  Redessine();
}

void TfgrapheParam::MajBoutonZoomManuel() {
  const bool bloque = GrapheP->useDefault;
  ZoomManuelBtn->setChecked(bloque);
  const QString aide = qs(bloque ? HintEchelleBloquee : HintEchelleManuelle);
  // The hint holds two texts split by a bar: "A|B" gives A as the tool tip and B as the status
  // tip. Without a bar the status tip is empty.
  ZoomManuelBtn->setToolTip(aide.section('|', 0, 0));
  ZoomManuelBtn->setStatusTip(aide.section('|', 1));
}

void TfgrapheParam::ChangeActivite(int page, bool doubleClic) {
  auto& c = ctx();
  // Pages are numbered from 1, and a slot within range may still be empty, so both are checked
  // before the page is dereferenced.
  if (page < 1 || page > c.NbrePages || !c.pages[static_cast<size_t>(page)]) return;
  Tpage& p = c.page(page);
  p.Active = !p.Active;
  GrapheP->modif.ajoute(gmXY);
  // A single click only switches the page and marks the curves stale. A double click also deals
  // with the model: one that is built and linear is fitted again at once, while any other is
  // marked as not computed and its state cleared.
  if (doubleClic) {
    if (etatModele.contient(ModeleConstruit) && etatModele.contient(ModeleLineaire) && lanceAjustement) {
      lanceAjustement(true);
    } else {
      ModeleCalcule = false;
      etatModele.vide();
    }
  }
  Redessine();
}
