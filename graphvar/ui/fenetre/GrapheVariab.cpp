// The variables graph window: its widgets, its life, its reactions to the document's change notices and to its own
// messages, its layouts of one, two or three graphs.
#include "graphvar/ui/fenetre/GrapheVariab.h"

#include <utility>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "fit/OptionsModele.h"
#include "model/ReglagesGraphe.h"
#include "platform/GripSplitter.h"
#include "graphvar/ui/modelisation/ChoixModeleDlg.h"
#include "graphvar/ui/outils/Hints.h"
#include "graphvar/ui/fenetre/MessagesGrapheVariab.h"
#include "graphvar/ui/outils/Outils.h"
#include "ui/PaintBoxGraphe.h"
#include "graphvar/ui/dialogues/PositionsDlg.h"
#include "graphvar/ui/outils/TangentesTable.h"
#include "graphvar/ui/dialogues/CoordonneesDlg.h"
#include "graphvar/ui/dialogues/IdentPagesDlg.h"
#include "graphvar/ui/dialogues/MessagesDialogues.h"
#include "graphvar/ui/modelisation/OptionsModeleDlg.h"
#include "ui/PaintBoxGraphe.h"
#include "graphvar/ui/animation/PanneauAnimation.h"
#include "graphvar/ui/dialogues/PropCourbe.h"
#include "graphvar/ui/dialogues/ZoomManuelDlg.h"
#include "model/Dessin.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"

namespace {

TFgrapheVariab* gFenetre = nullptr;

// The window's messages travel as events of one type, posted to itself.
const QEvent::Type TypeMessage = static_cast<QEvent::Type>(QEvent::registerEventType());

class TmessageVex : public QEvent {
public:
  TmessageVex(int m, int w) : QEvent(TypeMessage), message(m), wParam(w) {}
  int message, wParam;
};


}  // namespace

// The auto-repeat's timer on a QTimer.
class TminuterieQt : public IMinuterie {
public:
  explicit TminuterieQt(QObject* parent) : timer_(new QTimer(parent)) {
    QObject::connect(timer_, &QTimer::timeout, [this] {
      if (tic) tic();
    });
  }
  void Demarre(int ms) override {
    timer_->stop();
    timer_->start(ms);
  }
  void Arrete() override { timer_->stop(); }
  bool Actif() const override { return timer_->isActive(); }
  // a tick may change the interval without restarting the count
  QTimer* timer_;
};

TFgrapheVariab* FgrapheVariab() { return gFenetre; }

void VisibleBarre(QToolButton* b, bool visible) {
  if (auto* a = b->property("action").value<QAction*>()) a->setVisible(visible);
  else b->setVisible(visible);
}

bool VisibleBarre(const QToolButton* b) {
  const auto* a = b->property("action").value<QAction*>();
  return a ? a->isVisible() : b->isVisible();
}

TFgrapheVariab::TFgrapheVariab(std::unique_ptr<IHoteGrapheVariab> hote, QWidget* parent)
    : QWidget(parent), modelisation(*this), etatModele(modelisation.etatModele), hote_(std::move(hote)) {
  if (!hote_) hote_ = std::make_unique<THoteGrapheVariabMemoire>();
  setObjectName("FgrapheVariab");
  setWindowTitle(QString::fromUtf8(TxtGraphe));
  majFichierEnCours = true;
  for (int i = 1; i <= 3; ++i) Graphes[i] = std::make_unique<TgrapheVex>();
  ConstruitFenetre();
  PanelAnimation = new TPanneauAnimation(*this);
  outils->toucheAnimation = [this](int touche, bool shift) { return PanelAnimation->ToucheAnimation(touche, shift); };
  InitiationAfaire = reglages().modulesPermis & (1u << 15);
  SetGrapheCourant(1);
  SetCurseur(curSelect);
  minuterie_ = std::make_unique<TminuterieQt>(this);
  minuterie_->tic = [this] { RepeatTimerTimer(); };
  choixOrigine = [this](const std::string& nomX, const std::string& ligne) { return ChoixOrigineBoite(nomX, ligne); };
  dialogueCoordonnees = [this](TgrapheVex& g, TtransfertGraphe& t, bool& modeleEnCours) {
    TFcoordonneesPhys& d = Fcoordonnees();
    d.Agraphe = &g;
    d.ListeConst = false;
    d.modeleEnCours = modeleEnCours;
    d.modelePermis = ctx().NbreModele > 0;
    d.grapheParPage = grapheParPage;
    d.Transfert = t;
    if (ExecuteDialogue(d) != QDialog::Accepted) return false;
    t = d.Transfert;
    modeleEnCours = d.modeleEnCours;
    grapheParPage = d.grapheParPage;
    return true;
  };
  dialogueZoomManuel = [this](TgrapheVex& g) {
    TZoomManuelDlg& d = ZoomManuelDlg();
    d.Echelle = &g;
    return ExecuteDialogue(d);
  };
  // the page legend rows: the lines chosen in the identification options, with the page's values
  for (int i = 1; i <= 3; ++i)
    Graphes[i]->legendePage = [this, i](int p) {
      TChoixIdentPagesDlg* d = ChoixIdentPagesDlgExistant();
      const Tpage* page = p >= 1 && p <= ctx().NbrePages ? ctx().pages[p].get() : nullptr;
      if (!d) return page ? page->CommentaireP : std::string();
      Tdessin t(Graphes[i].get());
      t.NumeroPage = p;
      t.TexteLoc = d->LignesIdentification(ctx().NbreModele > 0);
      std::string texte;
      for (int k = 0; k < static_cast<int>(t.TexteLoc.size()); ++k) {
        t.SetPourCent(k);
        if (t.TexteLoc[static_cast<size_t>(k)].empty()) continue;
        if (!texte.empty()) texte += "\n";
        texte += t.TexteLoc[static_cast<size_t>(k)];
      }
      return texte;
    };
  PoliceMemos();
  EnregistreSectionFenetre(TsectionFenetre::GrapheVar, this);
  SetGrapheVariabDocument(this);
  gFenetre = this;
}

TFgrapheVariab::~TFgrapheVariab() {
  if (gFenetre == this) gFenetre = nullptr;
  if (SectionFenetre(TsectionFenetre::GrapheVar) == this) EnregistreSectionFenetre(TsectionFenetre::GrapheVar, nullptr);
  if (&grapheVariabDocument() == this) SetGrapheVariabDocument(nullptr);
  minuterie_.reset();
  // the graphical models outlive the window: they forget its graph; the kept dialogs go before the application
  for (int i = 1; i <= 4; ++i)
    if (ModeleGr(i).Graphe == grapheModeleGr_.get()) ModeleGr(i).Graphe = nullptr;
  DetruitChoixModeleDlg();
  DetruitOptionsAffModeleDlg();
  // the paint boxes go with their widgets after the engines: they forget them first
  for (int i = 1; i <= 3; ++i)
    if (PaintBox[i]) PaintBox[i]->SetGraphe(nullptr);
}

void TFgrapheVariab::SetMinuterie(std::unique_ptr<IMinuterie> m) {
  minuterie_ = std::move(m);
  if (minuterie_) minuterie_->tic = [this] { RepeatTimerTimer(); };
}

// ---------------------------------------------------------------------------------------------------------------
// widgets

void TFgrapheVariab::ConstruitFenetre() {
  auto* racine = new QHBoxLayout(this);
  racine->setContentsMargins(0, 0, 0, 0);
  racine->setSpacing(0);
  // the modelling panel on the left, opened and closed by the grip splitter beside it (snapped = closed)
  SplitterModele = new TGripSplitter(this);
  SplitterModele->setObjectName("SplitterModele");

  ConstruitPanneauModele();

  PanelCentral = new QWidget(this);
  PanelCentral->setObjectName("PanelCentral");
  auto* central = new QVBoxLayout(PanelCentral);
  central->setContentsMargins(0, 0, 0, 0);
  central->setSpacing(0);
  ConstruitBarreGraphe();
  ConstruitBarreGrandeurs();
  central->addWidget(ToolBarGraphe);
  central->addWidget(ToolBarGrandeurs);

  auto* zone = new QWidget(PanelCentral);
  auto* lz = new QHBoxLayout(zone);
  lz->setContentsMargins(0, 0, 0, 0);
  lz->setSpacing(2);
  PanelPrinc = new QWidget(zone);
  PanelPrinc->setObjectName("PanelPrinc");
  auto* lp = new QVBoxLayout(PanelPrinc);
  lp->setContentsMargins(0, 0, 0, 0);
  lp->setSpacing(2);
  PanelBis = new QWidget(zone);
  PanelBis->setObjectName("PanelBis");
  auto* lb = new QVBoxLayout(PanelBis);
  lb->setContentsMargins(0, 0, 0, 0);
  LabelY = new QLabel(PanelPrinc);
  LabelY->setObjectName("LabelY");
  LabelY->hide();
  for (int i = 1; i <= 3; ++i) {
    auto* b = new TpaintBoxGraphe(i == 2 ? PanelBis : PanelPrinc);
    b->setObjectName(QString("PaintBox%1").arg(i));
    b->setMinimumSize(40, 40);
    PaintBox[i] = b;
    hotesGraphes_[i] = std::make_unique<THotePaintBox>(*b, LabelY);
    Graphes[i]->SetHote(hotesGraphes_[i].get());
    b->SetGraphe(Graphes[i].get());
    b->dessin = [this, i](TgrapheVex& g) { PaintBoxPaint(i, g); };
    b->souris = [this, i](const TsourisGraphe& s) {
      if (s.genre == TsourisGraphe::appui) PaintBoxClick(i);
      if (outils) outils->Souris(i, s);
    };
    b->surcouche = [this, i](QPainter& p) {
      if (outils) outils->Surcouche(i, p);
    };
  }
  lp->addWidget(PaintBox[1], 1);
  lp->addWidget(PaintBox[3], 1);
  ResidusStudentCB = new QCheckBox(QString::fromUtf8(TxtResidusStudent), PanelPrinc);
  ResidusStudentCB->setObjectName("ResidusStudentCB");
  lp->addWidget(ResidusStudentCB);
  lb->addWidget(PaintBox[2]);
  PaintBox[2]->hide();
  PaintBox[3]->hide();
  PanelBis->hide();
  ResidusStudentCB->hide();
  connect(ResidusStudentCB, &QCheckBox::toggled, this, [this] {
    TraceResidus();
    RedessineGraphe(3);
  });
  lz->addWidget(PanelPrinc, 1);
  lz->addWidget(PanelBis, 1);
  CurseurGrid = new QTableWidget(0, 2, zone);
  CurseurGrid->setObjectName("CurseurGrid");
  CurseurGrid->setColumnWidth(0, 60);
  CurseurGrid->setColumnWidth(1, 120);
  CurseurGrid->setFixedWidth(184);
  CurseurGrid->horizontalHeader()->hide();
  CurseurGrid->verticalHeader()->hide();
  CurseurGrid->hide();
  lz->addWidget(CurseurGrid);
  StatGrid = new QTableWidget(zone);
  StatGrid->setObjectName("StatGrid");
  StatGrid->hide();
  lz->addWidget(StatGrid);
  central->addWidget(zone, 1);

  AbscisseCB = new QComboBox(PanelPrinc);
  AbscisseCB->setObjectName("AbscisseCB");
  AbscisseCB->hide();
  connect(AbscisseCB, &QComboBox::activated, this, [this] { AbscisseCBClick(); });

  HeaderXY = new QStatusBar(PanelCentral);
  HeaderXY->setObjectName("HeaderXY");
  HeaderXY->setSizeGripEnabled(false);
  central->addWidget(HeaderXY);

  racine->addWidget(PanelModele);
  racine->addWidget(SplitterModele);
  racine->addWidget(PanelCentral, 1);
  SplitterModele->SetMinSplitSize(std::max(230, 20 * fontInfo().pixelSize()));
  SplitterModele->SetAssociate(PanelModele, TcoteBarre::Gauche);
  SplitterModele->SetSnapped(true);
  PanelModele->hide();
  SplitterModele->OnResize = [this](TGripSplitter&) {
    // snapped or opened by hand (the button toggles once this returns): the window follows
    QTimer::singleShot(0, this, [this] {
      if (SplitterModele->Snapped() == PanneauModeleOuvert()) AfficheModelisation(!SplitterModele->Snapped());
    });
  };

  outils = new ToutilsGraphe(*this);
  outils->ConstruitMenus();
  for (int i = 1; i <= 3; ++i)
    hotesGraphes_[i]->tableauTangentes = [this](const std::vector<std::vector<std::string>>& lignes) {
      outils->TableauTangentes().Remplit(lignes);
    };
  ConstruitCommandesModele();

  TimerSizing = new QTimer(this);
  TimerSizing->setObjectName("TimerSizing");
  TimerSizing->setSingleShot(true);
  TimerSizing->setInterval(200);
  connect(TimerSizing, &QTimer::timeout, this, [this] { FinSizing(); });
  resize(900, 600);
}

void TFgrapheVariab::ConstruitBarreGraphe() {
  ToolBarGraphe = new QToolBar(PanelCentral);
  ToolBarGraphe->setObjectName("ToolBarGraphe");
  ToolBarGraphe->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto bouton = [this](const char* nom, const char* texte) {
    auto* b = new QToolButton(ToolBarGraphe);
    b->setObjectName(nom);
    b->setText(QString::fromUtf8(texte));
    b->setAutoRaise(true);
    // a widget of a tool bar shows or hides through its action
    b->setProperty("action", QVariant::fromValue(ToolBarGraphe->addWidget(b)));
    return b;
  };
  CurseurBtn = bouton("CurseurBtn", TxtOutils);
  ModeleBtn = bouton("ModeleBtn", TxtModele);
  ModeleBtn->setCheckable(true);
  CoordonneesBtn = bouton("CoordonneesBtn", TxtCoord);
  IncertBtn = bouton("IncertBtn", TxtIncert);
  IncertBtn->setCheckable(true);
  ZoomAutoBtn = bouton("ZoomAutoBtn", TxtAuto);
  ZoomAvBtn = bouton("ZoomAvBtn", TxtLoupe);
  ZoomArBtn = bouton("ZoomArBtn", TxtZoomAr);
  ZoomManuelBtn = bouton("ZoomManuelBtn", TxtManuel);
  ZoomManuelBtn->setCheckable(true);
  NGraphesBtn = bouton("NGraphesBtn", TxtGraphes);
  AnimBtn = bouton("AnimBtn", TxtAnimation);
  VecteursBtn = bouton("VecteursBtn", TxtVecteurs);
  ConstruitMenuVecteurs();
  CopierBtn = bouton("CopierBtn", TxtCopierGr);
  CornishBtn = bouton("CornishBtn", TxtCB);
  RandomBtn = bouton("RandomBtn", TxtTirage);
  // the Cornish-Bowden plot comes with its own window
  VisibleBarre(AnimBtn, reglages().modulesPermis & (1u << 6));
  VisibleBarre(CornishBtn, false);
  VisibleBarre(VecteursBtn, false);
  VisibleBarre(RandomBtn, ctx().ContientAleatoire);
  Hint(ZoomAutoBtn, HintEchelleAuto);
  Hint(ZoomManuelBtn, HintEchelleManuelle);

  // layouts
  auto* menuGraphes = new QMenu(NGraphesBtn);
  menuGraphes->setObjectName("NgraphesMenu");
  auto* groupe = new QActionGroup(this);
  UngrapheItem = menuGraphes->addAction(QString::fromUtf8(TxtUnGraphe), this, [this] { DeuxGraphesClick(UnGr); });
  DeuxGraphesVert =
      menuGraphes->addAction(QString::fromUtf8(TxtDeuxGraphesVert), this, [this] { DeuxGraphesClick(DeuxGrVert); });
  DeuxGraphesHoriz =
      menuGraphes->addAction(QString::fromUtf8(TxtDeuxGraphesHoriz), this, [this] { DeuxGraphesClick(DeuxGrHoriz); });
  for (QAction* a : {UngrapheItem, DeuxGraphesVert, DeuxGraphesHoriz}) {
    a->setCheckable(true);
    a->setActionGroup(groupe);
  }
  UngrapheItem->setChecked(true);
  UngrapheItem->setObjectName("UngrapheItem");
  DeuxGraphesVert->setObjectName("DeuxGraphesVert");
  DeuxGraphesHoriz->setObjectName("DeuxGraphesHoriz");
  menuGraphes->addSeparator();
  ResidusItem = menuGraphes->addAction(QString::fromUtf8(TxtResidusItem));
  ResidusItem->setObjectName("ResidusItem");
  ResidusItem->setCheckable(true);
  connect(ResidusItem, &QAction::toggled, this, [this](bool coche) {
    if (coche) TraceResidus();
    else PaintBox[3]->setVisible(nbreGraphe == DeuxGrHoriz);
    MiseEnPage();
    RedessineGraphes();
  });
  menuGraphes->addSeparator();
  IdentAction = menuGraphes->addAction(QString::fromUtf8(TxtIdentifierCourbes));
  IdentAction->setObjectName("IdentifierPagesItemN");
  IdentAction->setCheckable(true);
  connect(IdentAction, &QAction::triggered, this, [this] { identifierPages(); });
  connect(menuGraphes, &QMenu::aboutToShow, this, [this] { MajIdentAction(); });
  NGraphesBtn->setMenu(menuGraphes);
  NGraphesBtn->setPopupMode(QToolButton::InstantPopup);

  // the model's commands
  auto* menuModele = new QMenu(ModeleBtn);
  menuModele->setObjectName("ModeleMenu");
  ModelisationItem = menuModele->addAction(QString::fromUtf8(TxtModelisation));
  ModelisationItem->setObjectName("ModelisationItem");
  ModelisationItem->setCheckable(true);
  connect(ModelisationItem, &QAction::triggered, this, [this](bool c) { AfficheModelisation(c); });
  IntersectionItem = menuModele->addAction(QString::fromUtf8(TxtIntersection));
  IntersectionItem->setObjectName("IntersectionItem");
  IntersectionItem->setCheckable(true);
  intersectionTer = menuModele->addAction(QString::fromUtf8(TxtIntersectionTer));
  intersectionTer->setObjectName("intersectionTer");
  intersectionTer->setCheckable(true);
  // the items toggle through their handler, which keeps both in step
  connect(IntersectionItem, &QAction::triggered, this, [this] { IntersectionItemClick(false); });
  connect(intersectionTer, &QAction::triggered, this, [this] { IntersectionItemClick(true); });
  intersectionTer->setVisible(false);
  PagesIndependantesItem = menuModele->addAction(QString::fromUtf8(TxtPagesIndependantes));
  PagesIndependantesItem->setObjectName("PagesIndependantesItem");
  PagesIndependantesItem->setCheckable(true);
  ModeleBtn->setMenu(menuModele);
  ModeleBtn->setPopupMode(QToolButton::MenuButtonPopup);
  connect(ModeleBtn, &QToolButton::clicked, this, [this] { AfficheModelisation(!PanneauModeleOuvert()); });

  AffIncert = new QAction(QString::fromUtf8(TxtAffIncert), this);
  AffIncert->setObjectName("AffIncert");
  AffIncert->setCheckable(true);
  connect(AffIncert, &QAction::triggered, this, [this] { IncertBtnClick(); });
  connect(IncertBtn, &QToolButton::clicked, this, [this] { IncertBtnClick(); });

  // copies, pictures and printing
  auto* menuCopie = new QMenu(CopierBtn);
  menuCopie->setObjectName("CopyMenu");
  auto* formats = new QActionGroup(this);
  const char* noms[4] = {TxtMetafile, TxtJpeg, TxtBitmap, TxtPng};
  for (int k = 0; k < 4; ++k) {
    FormatsCopie[k] = menuCopie->addAction(QString::fromUtf8(noms[k]), this, [this, k] {
      reglagesGraphe().FormatPressePapier = static_cast<TgrapheClipBoard>(k);
      CopierItemClick();
    });
    FormatsCopie[k]->setCheckable(true);
    FormatsCopie[k]->setActionGroup(formats);
  }
  FormatsCopie[0]->setToolTip(QString::fromUtf8(HintMetafile));
  FormatsCopie[std::clamp(static_cast<int>(reglagesGraphe().FormatPressePapier), 0, 3)]->setChecked(true);
  menuCopie->addSeparator();
  EnregistrerGrapheItem =
      menuCopie->addAction(QString::fromUtf8(TxtEnregistrerGraphe), this, [this] { EnregistrerGrapheItemClick(); });
  EnregistrerGrapheItem->setObjectName("EnregistrerGrapheItem");
  ImprimerGrapheItem = menuCopie->addAction(QString::fromUtf8(TxtImprimerGraphe), this, [this] { ImprimeGraphes(); });
  ImprimerGrapheItem->setObjectName("ImprimerGrapheItem");
  CopierBtn->setMenu(menuCopie);
  CopierBtn->setPopupMode(QToolButton::MenuButtonPopup);
  connect(CopierBtn, &QToolButton::clicked, this, [this] { CopierItemClick(); });

  connect(ZoomAutoBtn, &QToolButton::clicked, this, [this] { ZoomAutoItemClick(); });
  connect(CoordonneesBtn, &QToolButton::clicked, this, [this] { CoordonneesItemClick(); });
  connect(ZoomManuelBtn, &QToolButton::clicked, this, [this] { ZoomManuelItemClick(); });
  connect(ZoomArBtn, &QToolButton::clicked, this, [this] { ZoomArriereItemClick(); });
  connect(ZoomAvBtn, &QToolButton::clicked, this, [this] { ZoomAvantItemClick(); });
  connect(RandomBtn, &QToolButton::clicked, this, [this] {
    if (!PanelAnimation->RandomBtnAnimClick()) hote_->Tirage();
  });
}

void TFgrapheVariab::ConstruitBarreGrandeurs() {
  ToolBarGrandeurs = new QToolBar(PanelCentral);
  ToolBarGrandeurs->setObjectName("ToolBarGrandeurs");
  ToolBarGrandeurs->setCursor(Qt::PointingHandCursor);
  ToolBarGrandeurs->setToolTip(QString::fromUtf8(HintBarreGrandeurs));
  for (int i = 0; i < 12; ++i) {
    auto* b = new QToolButton(ToolBarGrandeurs);
    b->setObjectName(QString("ToolButton%1").arg(i + 1));
    b->setAutoRaise(true);
    b->installEventFilter(this);
    connect(b, &QToolButton::clicked, this, [this, b] {
      ToolButton1Click(b->property("code").toInt(), false);
    });
    BoutonsGrandeurs[i] = b;
    ToolBarGrandeurs->addWidget(b)->setVisible(false);
  }
  LabelToolBar = new QLabel(QString::fromUtf8(TxtBarreGrandeurs), ToolBarGrandeurs);
  LabelToolBar->setObjectName("LabelToolBar");
  ToolBarGrandeurs->addWidget(LabelToolBar);
}

void TFgrapheVariab::MajBarreGrandeurs() {
  auto& c = ctx();
  QStringList noms;
  for (int k = 0; k < c.Variab.Nbre; ++k)
    if (const Tgrandeur* v = grandeur(c.Variab.index[k])) noms << qs(v->nom);
  {
    const QSignalBlocker bloque(AbscisseCB);
    AbscisseCB->clear();
    AbscisseCB->addItems(noms);
  }
  const QList<QAction*> actions = ToolBarGrandeurs->actions();
  for (int i = 0; i < 12; ++i) {
    QToolButton* b = BoutonsGrandeurs[i];
    QAction* a = i < actions.size() ? actions[i] : nullptr;
    const bool visible = i < c.Variab.Nbre;
    if (a) a->setVisible(visible);
    if (!visible) continue;
    const TcodeGrandeur code = c.Variab.index[i];
    const std::string nom = grandeur(code) ? grandeur(code)->nom : std::string();
    b->setText(qs(nom));
    b->setProperty("code", code);
    b->setToolTip(QString::fromUtf8(HintGrandeur1) + qs(nom) + QString::fromUtf8(HintGrandeur2));
  }
  LabelToolBar->setVisible(true);
}

void TFgrapheVariab::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // the modules allowed decide which buttons show
  const uint32_t menus = reglages().modulesPermis;
  InitiationAfaire = InitiationAfaire && (menus & (1u << 15));
  VisibleBarre(CornishBtn, false);  // the Cornish-Bowden plot comes with its own window
  VisibleBarre(AnimBtn, menus & (1u << 6));
}

// ---------------------------------------------------------------------------------------------------------------
// messages

void TFgrapheVariab::PosteMessage(int message, int wParam) {
  messagesPostes.emplace_back(message, wParam);
  QCoreApplication::postEvent(this, new TmessageVex(message, wParam));
}

bool TFgrapheVariab::event(QEvent* e) {
  if (e->type() == TypeMessage) {
    const auto* m = static_cast<TmessageVex*>(e);
    switch (m->message) {
      case WM_VexCalculGraphe: WMVexCalcul(m->wParam); break;
      case WM_VexOrigine: WMVexOrigine(); break;
      case WM_VexIteration: WMVexIteration(); break;
      case WM_VexModeleGr: WMVexModeleGr(); break;
      case WM_VexAnimation: PanelAnimation->WMVexAnimation(m->wParam); break;
      default: break;
    }
    return true;
  }
  if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_F2 && k->modifiers() == Qt::NoModifier && MajBtn->isEnabled() && PanneauModeleOuvert()) {
      // F2 is "Mise à jour" here, before the main window's Save takes the key
      if (e->type() == QEvent::KeyPress) MajBtnClick();
      e->accept();
      return true;
    }
    // the tools' function keys, before the menus' shortcuts
    if (e->type() == QEvent::ShortcutOverride && outils && outils->ToucheReservee(k)) {
      e->accept();
      return true;
    }
    if (e->type() == QEvent::KeyPress && outils && outils->Touche(k)) return true;
  }
  return QWidget::event(e);
}

void TFgrapheVariab::AjustementAffichage() {
  ajustementSansModif_ = true;
  PosteMessage(WM_VexCalculGraphe, 3);
}

void TFgrapheVariab::WMVexCalcul(int wParam) {
  switch (wParam) {
    case 1: ValideModele(); break;
    case 3: {
      const bool sansModif = std::exchange(ajustementSansModif_, false);
      const bool avant = ctx().ModifFichier;
      LanceAjustement(true);
      // the fit the program runs by itself when a document is read or a page shown changes nothing the user did
      if (sansModif) ctx().ModifFichier = avant;
      break;
    }
    case 4: LanceAjustement(false); break;
    default: break;  // others ignored
  }
}

void TFgrapheVariab::WMVexIteration() {
  if (!PanneauModeleOuvert() || !optionsModele().VisuAjuste) return;
  modelisation.AfficheParametres();
  modelisation.AfficheResultats();
  Graphes[1]->modif.ajoute(gmModele);
  Graphes[1]->modif.ajoute(gmValeurModele);
  RedessineGraphe(1);
  for (int i : {3, 2})
    if (PaintBox[i]->isVisible() && ResidusItem->isChecked()) RedessineGraphe(i);
}

// ---------------------------------------------------------------------------------------------------------------
// change notices

void TFgrapheVariab::WMVexMaj(int typeMaj, intptr_t codeMaj) {
  auto& c = ctx();
  TsetModifGraphe& modif = Graphes[1]->modif;
  modif.ajoute(gmXY);
  if (typeMaj != majPointCourant && typeMaj != majPolice) ++generation_;
  const bool panneau = PanneauModeleOuvert();
  Tpage* page = c.pageCouranteP();
  const bool reticules = Curseur == curReticuleData || Curseur == curReticuleModele;
  switch (typeMaj) {
    case majModele:
      if (panneau && ResidusItem->isChecked() && nbreGraphe == UnGr) TraceResidus();
      break;
    case majGrandeur:
      if (majFichierEnCours) {
        FinLecture();
      } else if (!etatModele.estVide() && !occupe && !reglages().GardeModele) {
        etatModele.vide();
        MajBtn->setEnabled(true);
      }
      if (c.Variab.Nbre > 0) MajBarreGrandeurs();
      VisibleBarre(RandomBtn, c.ContientAleatoire);
      break;
    case majValeur:
    case majIncertitude:
    case 16:
      modif.ajoute(gmValeurs);
      if (typeMaj == majValeur && panneau && GraphiqueAreplacer()) PosteMessage(WM_VexModeleGr, 0);
      break;
    case majFichier:
      if (!majFichierEnCours) return;
      FinLecture();
      break;
    case majPageCourante:
    case majSupprPage: {
      if (Graphes[1]->superposePage && !reticules) modif = {};
      else modif.ajoute(gmPage);
      if (grapheParPage && page && c.pageCourante <= 32 && transferts[c.pageCourante]) {
        transferts[c.pageCourante]->AssignSortie(*Graphes[1]);
        modif.ajoute(gmXY);
        modif.ajoute(gmOptions);
      }
      if (panneau && page) {
        modelisation.AfficheParametres();
        modif.ajoute(gmValeurModele);
        if (etatModele.contient(ModeleConstruit) && etatModele.contient(ModeleDefini) && page->ModeleCalcule)
          modelisation.AfficheResultats();
        if (GraphiqueAreplacer()) {
          PosteMessage(WM_VexModeleGr, 0);
        } else if (PagesIndependantesItem->isChecked() && !page->TexteModeleP.empty()) {
          RemplaceLignesModele(page->TexteModeleP);
          etatModele.vide();
          AjustementAffichage();
        } else if (etatModele.contient(ModeleConstruit) && etatModele.contient(ModeleDefini) &&
                   !page->ModeleCalcule && !page->ModeleErrone && !pageIndependante && c.NbrePages >= 1 &&
                   c.page(1).ModeleCalcule) {
          AjustementAffichage();
        }
      }
      break;
    }
    case majPages:
      if (Graphes[1]->superposePage && !reticules) modif = {};
      else modif.ajoute(gmPage);
      if (page && c.NbrePages >= 1) page->ModeleErrone = c.page(1).ModeleErrone;
      if (panneau) {
        modelisation.AfficheParametres();
        modif.ajoute(gmValeurModele);
      }
      if (pageIndependante) etatModele.vide();
      if (etatModele.contient(ModeleConstruit) && etatModele.contient(ModeleDefini) && c.NbrePages >= 1 &&
          !c.page(1).ModeleErrone && panneau && c.page(1).ModeleCalcule)
        PosteMessage(WM_VexCalculGraphe, 3);
      break;
    case majRaz: Raz(); return;
    case majTri:
      if (isActiveWindow()) return;
      break;
    case majPolice: {
      PoliceMemos();
      modif = {};
      // the panel's smallest width follows the font; an open panel narrower than that widens
      SplitterModele->SetMinSplitSize(std::max(230, 20 * fontInfo().pixelSize()));
      return;
    }
    case majPointCourant: return;
    case majUniteVariab: etatModele.retire(UniteParamDefinie); break;
    case majUniteParam: modelisation.AfficheResultats(); break;
    case majPointsGraphe: modif = {gmValeurs}; break;
    case majNomGrandeur:
      for (int i = 1; i <= 3; ++i) Graphes[i]->MajNomGr(static_cast<int>(codeMaj));
      break;
    case majSupprPoints:
      modif = {gmValeurs};
      if (page)
        for (int m = 1; m <= c.NbreModele; ++m)
          if (page->Debut[m] == 0 && (page->Fin[m] == -1 || page->Fin[m] == page->nmes() - 2))
            page->Fin[m] = page->nmes() - 1;
      break;
    case majPagesActives: {
      modif.ajoute(gmXY);
      modif.ajoute(gmOptions);
      if (codeMaj != 0) {
        int actives = 0;
        for (int p = 1; p <= c.NbrePages; ++p) actives += c.pages[p]->Active ? 1 : 0;
        Graphes[1]->superposePage = actives > 1;
      }
      break;
    }
    case majPreferences: {
      const uint32_t menus = reglages().modulesPermis;
      InitiationAfaire = menus & (1u << 15);
      modif = {};
      break;
    }
    case majGroupePages: modif.ajoute(gmOptions); break;
    case majOptionsGraphe: {
      const auto& d = reglagesGraphe().OptionGrapheDefaut;
      for (int i = 1; i <= 3; ++i)
        for (ToptionGraphe o : {OgQuadrillage, OgZeroGradue}) {
          if (d.contient(o)) Graphes[i]->OptionGraphe.ajoute(o);
          else Graphes[i]->OptionGraphe.retire(o);
        }
      break;
    }
    case majOrigine: modif.ajoute(gmValeurs); break;
    case majAvantPage:
      if (panneau && PagesIndependantesItem->isChecked() && page) {
        pageIndependante = true;
        page->TexteModeleP = LignesModele();
      }
      modif = {};
      break;
    case majValeurParam: modif.ajoute(gmValeurs); break;
    case majDerivee: modif = {gmEquivalence}; break;
    default: break;
  }
  if (proprietes_ && proprietes_->isVisible() &&
      (typeMaj == majValeur || typeMaj == majPageCourante || typeMaj == majPages || typeMaj == majGrandeur))
    proprietes_->MaJ();
  QueueCommune(typeMaj, modif);
}

void TFgrapheVariab::QueueCommune(int typeMaj, TsetModifGraphe& modif) {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  const bool panneau = PanneauModeleOuvert();
  if ((typeMaj == majValeur || typeMaj == majIncertitude || typeMaj == 16) && page) {
    page->ModeleCalcule = false;
    page->ModeleErrone = false;
  }
  if ((typeMaj == majModele || typeMaj == majSupprPage || typeMaj == majGroupePages) && panneau && page) {
    modelisation.AfficheParametres();
    modelisation.AfficheResultats();
    modif.ajoute(gmValeurModele);
  }
  if (StatGrid->isVisible()) modif = {};
  if (!modif.vide() && !majFichierEnCours) {
    MajMenusModele();
    const bool residus = ResidusItem->isChecked() && panneau;
    for (int i = 2; i <= 3; ++i) Graphes[i]->modif = residus ? TsetModifGraphe{} : modif;
    RedessineGraphes();
  }
  switch (typeMaj) {
    case majModele:
    case majPageCourante:
    case majPages:
    case majAvantPage: return;
    case majPointsGraphe:
      if (etatModele.contient(ModeleConstruit) && etatModele.contient(ModeleLineaire))
        PosteMessage(WM_VexCalculGraphe, 3);
      return;
    default:
      if (occupe || reglages().GardeModele) return;
      if (page) page->ModeleCalcule = false;
      etatModele.vide();
      return;
  }
}

void TFgrapheVariab::FinLecture() {
  auto& c = ctx();
  MajBarreGrandeurs();
  if (TChoixIdentPagesDlg* d = ChoixIdentPagesDlgExistant()) d->InitParam();
  etatModele.vide();
  SetCurseur(curSelect);
  majFichierEnCours = false;
  StatGrid->hide();
  {
    // the document's model lines, without the memo's change reaction
    const bool permis = modelisation.MajModelePermis;
    modelisation.MajModelePermis = false;
    memoModele->setPlainText(qs(JoinLignes(c.TexteModelisation)));
    modelisation.MajModelePermis = permis;
  }
  bool texte = false;
  for (const auto& l : c.TexteModelisation)
    if (l.find_first_not_of(" \t") != std::string::npos) texte = true;
  if (texte) modelisation.DefinitModeles();
  if (configCharge) {
    for (int p = 1; p <= c.NbrePages; ++p) {
      c.pages[p]->ModeleCalcule = p <= 32 && ModeleCalc[p];
      c.pages[p]->ModeleErrone = false;
    }
  } else {
    GrapheDefaut();
  }
  DeuxGraphesClick(nbreGraphe);
  // the graphical model of an old document goes into graphical model 1; it is never written back
  if (sectionLue.varevoLu) {
    TmodeleGr& m = ModeleGr(1);
    m.load(sectionLue.varevo);
    m.Graphe = grapheModeleGr_.get();
    sectionLue.varevoLu = false;
    sectionLue.varevo.clear();
  }
  const bool calcule = c.NbrePages >= 1 && c.page(1).ModeleCalcule;
  if (texte || calcule) AfficheModelisation(true);
  if (calcule) AjustementAffichage();
  for (int i = 1; i <= 3; ++i) Graphes[i]->modif.ajoute(gmXY);
  RedessineGraphes();
  PanelAnimation->ApresLecture();
}

void TFgrapheVariab::Raz() {
  PanelAnimation->Raz();
  for (int p = 1; p <= 10; ++p) CacheParametre(p);
  majFichierEnCours = true;
  configCharge = false;
  SetCurseur(curSelect);
  for (int i = 1; i <= 3; ++i) {
    TgrapheVex& g = *Graphes[i];
    g.modif.ajoute(gmXY);
    g.Dessins.Clear();
    g.grapheOK = false;
    g.CurReticuleDataActif = g.curReticuleModeleActif = false;
    for (int m = 0; m <= 3; ++m) g.monde[m].Axe = nullptr;
    g.ResetEquivalence();
    g.OptionGraphe = reglagesGraphe().OptionGrapheDefaut;
    g.raz();
    // a new document starts from its own default graph
    for (int k = 1; k <= MaxOrdonnee; ++k) {
      g.coordonnee[k].nomX.clear();
      g.coordonnee[k].nomY.clear();
    }
  }
  intersectionTer->setVisible(false);
  IntersectionItem->setVisible(false);
  nbreGraphe = UnGr;
  {
    const bool permis = modelisation.MajModelePermis;
    modelisation.MajModelePermis = false;
    memoModele->clear();
    memoResultat->clear();
    hintMemoResultat.clear();
    modelisation.MajModelePermis = permis;
  }
  modelisation.Vide();
  StatGrid->hide();
  AfficheModelisation(false);
  UngrapheItem->setChecked(true);
  PanelBis->hide();
  PaintBox[2]->hide();
  PaintBox[3]->hide();
  ResidusStudentCB->hide();
  PagesIndependantesItem->setChecked(false);
  pageIndependante = false;
  if (minuterie_) minuterie_->Arrete();
  for (auto& t : transferts) t.reset();
  grapheParPage = false;
  ModeleCalc.fill(false);
  sectionLue = sectiongv::TsectionGrapheVar();
  integrationsCache_.clear();
}

// ---------------------------------------------------------------------------------------------------------------
// layouts and the current graph

void TFgrapheVariab::MiseEnPage() {
  const bool panneau = PanneauModeleOuvert();
  const bool residus = ResidusItem->isChecked();
  PanelBis->setVisible(nbreGraphe == DeuxGrVert && !(residus && panneau));
  PaintBox[2]->setVisible(PanelBis->isVisibleTo(this));
  PaintBox[3]->setVisible(nbreGraphe == DeuxGrHoriz || (residus && panneau && Graphes[3]->grapheOK));
  ResidusStudentCB->setVisible(residus && panneau && Graphes[3]->grapheOK);
  auto* zone = static_cast<QHBoxLayout*>(PanelBis->parentWidget()->layout());
  zone->setStretchFactor(PanelPrinc, residus ? 2 : 1);
  zone->setStretchFactor(PanelBis, 1);
  auto* princ = static_cast<QVBoxLayout*>(PanelPrinc->layout());
  princ->setStretchFactor(PaintBox[1], panneau && residus ? 2 : 1);
  princ->setStretchFactor(PaintBox[3], 1);
}

void TFgrapheVariab::DeuxGraphesClick(TnbreGraphe n) {
  if (ctx().LectureEnCours) return;
  nbreGraphe = n;
  (n == UnGr ? UngrapheItem : n == DeuxGrVert ? DeuxGraphesVert : DeuxGraphesHoriz)->setChecked(true);
  MiseEnPage();
  SetGrapheCourant(1);
  for (int i = 1; i <= 3; ++i) Graphes[i]->modif.ajoute(gmXY);
  RedessineGraphes();
}

void TFgrapheVariab::SetGrapheCourant(int g) {
  indexGrCourant = std::clamp(g, 1, 3);
  GrapheCourant = Graphes[indexGrCourant].get();
}

void TFgrapheVariab::PaintBoxClick(int n) {
  if (nbreGraphe == UnGr) return;
  SetGrapheCourant(n);
  for (int i = 1; i <= 3; ++i)
    if (PaintBox[i]->isVisible()) PaintBox[i]->update();
}

void TFgrapheVariab::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // drawing waits for the end of the resize: 200 ms after the last one
  Sizing = true;
  TimerSizing->start();
  if (PanneauModeleOuvert()) AjustePanneauModele();
}

void TFgrapheVariab::FinSizing() {
  TimerSizing->stop();
  Sizing = false;
  RedessineGraphes();
}

void TFgrapheVariab::closeEvent(QCloseEvent* e) {
  // a fit under way points into the pages: the window stays until it ends
  if (occupe) {
    e->ignore();
    return;
  }
  QWidget::closeEvent(e);
}

// ---------------------------------------------------------------------------------------------------------------
// commands of the graphs

void TFgrapheVariab::ZoomAutoItemClick() {
  CurMovePermis = false;
  TgrapheVex& g = *GrapheCourant;
  if (!g.grapheOK) return;
  g.modif.ajoute(gmEchelle);
  g.monde[0].defini = false;
  g.useDefault = g.useDefaultX = false;
  g.AutoTick = true;
  RedessineGraphe(indexGrCourant);
}

void TFgrapheVariab::ZoomArriereItemClick() {
  TgrapheVex& g = *GrapheCourant;
  if (!g.grapheOK) return;
  g.AffecteZoomArriere();
  g.modif.ajoute(gmEchelle);
  RedessineGraphe(indexGrCourant);
}

void TFgrapheVariab::CoordonneesItemClick() {
  TgrapheVex& g = *GrapheCourant;
  if (!g.grapheOK || !dialogueCoordonnees) return;
  TtransfertGraphe t;
  t.AssignEntree(g);
  bool modeleEnCours = PanneauModeleOuvert() && ctx().NbreModele > 0;
  const std::string x1 = g.coordonnee[1].nomX, y1 = g.coordonnee[1].nomY;
  if (!dialogueCoordonnees(g, t, modeleEnCours)) return;
  SetCurseur(curSelect);
  orthoAverifier = true;
  t.AssignSortie(g);
  g.modif.ajoute(gmXY);
  if ((g.coordonnee[1].nomX != x1 || g.coordonnee[1].nomY != y1) && !g.useDefault) g.Dessins.Clear();
  if (indexGrCourant > 1) Graphes[1]->PasPoint = g.PasPoint;
  reglagesGraphe().OptionGrapheDefaut = g.OptionGraphe;
  if (PanneauModeleOuvert() && !modeleEnCours) {
    // the models dropped with the panel
    ctx().NbreModele = 0;
    etatModele.vide();
    AfficheModelisation(false);
  }
  RedessineGraphe(indexGrCourant);
}

void TFgrapheVariab::ZoomManuelItemClick() {
  TgrapheVex& g = *GrapheCourant;
  if (!g.grapheOK || !dialogueZoomManuel) return;
  const int r = dialogueZoomManuel(g);
  if (r != 1 && r != 7) return;  // cancel changes nothing
  g.modif.ajoute(gmEchelle);
  g.monde[0].defini = r == 1;
  RedessineGraphe(indexGrCourant);
}

void TFgrapheVariab::ZoomAvantItemClick() {
  if (GrapheCourant->grapheOK) SetCurseur(curZoomAv);
}

void TFgrapheVariab::AbscisseCBClick() {
  const TcodeGrandeur code = IndexNomGrandeur(AbscisseCB->currentText().toStdString());
  TgrapheVex& g = *Graphes[1];
  if (code == grandeurInconnue || code == g.coordonnee[1].codeX) return;
  for (int i = 1; i <= MaxOrdonnee; ++i) {
    g.coordonnee[i].codeX = code;
    g.coordonnee[i].nomX = grandeur(code)->nom;
  }
  g.modif.ajoute(gmXY);
  RedessineGraphe(1);
}

void TFgrapheVariab::IncertBtnClick() {
  auto& r = reglagesGraphe();
  r.traceIncertitudes = !r.traceIncertitudes;
  // the ellipses need the fit with uncertainties
  if (r.traceIncertitudes) optionsModele().AvecChi2 = true;
  IncertBtn->setChecked(r.traceIncertitudes);
  AffIncert->setChecked(r.traceIncertitudes);
  RedessineGraphes();
}

void TFgrapheVariab::ToolButton1Click(int q, bool droit) {
  grandeurBoutonDroit = droit;
  TgrapheVex& g = *GrapheCourant;
  const Tgrandeur* gq = q >= 0 && q < NbreSlots ? grandeur(q) : nullptr;
  if (!gq) return;
  const auto& r = reglagesGraphe();
  int trouve = 0;
  for (int k = 1; k <= g.NbreOrdonnee; ++k)
    if (g.coordonnee[k].codeY == q) trouve = k;
  if (trouve > 0) {
    g.coordonnee[trouve].nomX.clear();
    g.coordonnee[trouve].nomY.clear();
  } else {
    // the first default colour no setting uses
    const int premier = g.NbreOrdonnee >= MaxOrdonnee ? 2 : 1;
    const int k = g.NbreOrdonnee >= MaxOrdonnee ? 1 : std::min(g.NbreOrdonnee + 1, MaxOrdonnee);
    std::array<bool, MaxOrdonnee + 1> utilise{};
    for (int j = premier; j <= std::min(g.NbreOrdonnee, MaxOrdonnee); ++j)
      for (int s = 1; s <= MaxOrdonnee; ++s)
        if (g.coordonnee[j].couleur == r.couleurCoord[s]) utilise[s] = true;
    TCoordonnee& co = g.coordonnee[k];
    const TCoordonnee& un = g.coordonnee[1];
    co.codeY = q;
    co.nomY = gq->nom;
    if (k > 1 || g.NbreOrdonnee == 0) {
      co.codeX = un.codeX;
      co.nomX = un.nomX;
    }
    if (co.nomX.empty() && ctx().Variab.Nbre > 0) co.nomX = grandeur(ctx().Variab.index[0])->nom;
    co.iMondeC = droit ? 2 : 1;
    if (k > 1) {
      co.Trace = un.Trace;
      co.Ligne = un.Ligne;
    }
    for (int s = 1; s <= MaxOrdonnee; ++s)
      if (!utilise[s]) {
        co.couleur = r.couleurCoord[s];
        co.Motif = r.motifCoord[s];
        break;
      }
    if (k > g.NbreOrdonnee) g.NbreOrdonnee = k;
  }
  g.modif.ajoute(gmXY);
  RedessineGraphe(indexGrCourant);
  grandeurBoutonDroit = false;
}

void TFgrapheVariab::SetCurseur(Tcurseur c) { outils->SetCurseur(c); }

bool TFgrapheVariab::eventFilter(QObject* objet, QEvent* e) {
  // a right click on a quantity button puts the quantity on the right-hand axis
  if (e->type() == QEvent::MouseButtonRelease)
    if (auto* b = qobject_cast<QToolButton*>(objet); b && b->parentWidget() == ToolBarGrandeurs) {
      auto* m = static_cast<QMouseEvent*>(e);
      if (m->button() == Qt::RightButton) {
        ToolButton1Click(b->property("code").toInt(), true);
        return true;
      }
    }
  return FiltrePanneau(objet, e) || QWidget::eventFilter(objet, e);
}

// ---------------------------------------------------------------------------------------------------------------
// IGrapheVariabDocument

bool TFgrapheVariab::ModelePagesIndependantes() const { return PagesIndependantesItem->isChecked(); }
void TFgrapheVariab::SetModelePagesIndependantes(bool i) { PagesIndependantesItem->setChecked(i); }
bool TFgrapheVariab::AffIncertitude() const { return reglagesGraphe().traceIncertitudes; }
void TFgrapheVariab::SetAffIncertitude(bool a) {
  reglagesGraphe().traceIncertitudes = a;
  IncertBtn->setChecked(a);
  AffIncert->setChecked(a);
}
bool TFgrapheVariab::AvecChi2() const { return optionsModele().AvecChi2; }
void TFgrapheVariab::SetAvecChi2(bool a) { optionsModele().AvecChi2 = a; }

std::vector<TequivalenceDocument> TFgrapheVariab::Equivalences(TCodePage p) const {
  std::vector<TequivalenceDocument> r;
  if (p < 1 || p > 32) return r;
  const TlisteEquivalence& l = Graphes[1]->Equivalences[p];
  for (int k = 0; k < l.Count(); ++k) {
    const Tequivalence& e = *l[k];
    r.push_back({e.pente, e.ve, e.phe, e.x1, e.y1, e.x2, e.y2, e.x1i, e.y1i, e.x2i, e.y2i});
  }
  return r;
}

void TFgrapheVariab::AjouteEquivalence(TCodePage p, const TequivalenceDocument& d) {
  if (p < 1 || p > 32) return;
  // A kv3 document lists the page's equivalences twice: in the window's section, read first, with their world,
  // comment and colour, and here with their segment. The one read already takes the segment, else each save and
  // load would double them.
  TlisteEquivalence& l = Graphes[1]->Equivalences[p];
  auto meme = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
  Tequivalence* e = nullptr;
  for (int k = 0; k < l.Count() && !e; ++k)
    if (meme(l[k]->pente, d.pente) && meme(l[k]->ve, d.ve) && meme(l[k]->phe, d.phe)) e = l[k];
  if (!e) {
    e = new Tequivalence(Graphes[1].get());
    e->pente = d.pente;
    e->ve = d.ve;
    e->phe = d.phe;
    l.Add(e);
  }
  e->x1 = d.x1;
  e->y1 = d.y1;
  e->x2 = d.x2;
  e->y2 = d.y2;
  e->x1i = d.x1i;
  e->y1i = d.y1i;
  e->x2i = d.x2i;
  e->y2i = d.y2i;
}

void TFgrapheVariab::AvantLecture() {
  // a running animation stops; the animated constants keep their settings for the constants of the same names
  PanelAnimation->Raz();
}
