// The variables graph window's widgets: the graphs and their splitters, the tool bar of the graphs, the bar of the
// quantities, and which buttons the allowed modules show.
#include "graphvar/ui/fenetre/GrapheVariab.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Reglages.h"
#include "data/TableGrandeurs.h"
#include "model/ReglagesGraphe.h"
#include "platform/GripSplitter.h"
#include "platform/TexteQt.h"
#include "ui/PaintBoxGraphe.h"
#include "graphvar/ui/animation/PanneauAnimation.h"
#include "graphvar/ui/dialogues/MessagesDialogues.h"
#include "graphvar/ui/dialogues/ZoomManuelDlg.h"
#include "graphvar/ui/fenetre/MessagesGrapheVariab.h"
#include "graphvar/ui/outils/Hints.h"
#include "graphvar/ui/outils/Outils.h"
#include "graphvar/ui/outils/TangentesTable.h"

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
  // Both bars are created by these two calls, so they must come before the bars are added to the
  // layout.
  ConstruitBarreGraphe();
  ConstruitBarreGrandeurs();
  central->addWidget(ToolBarGraphe);
  central->addWidget(ToolBarGrandeurs);

  auto* zone = new QWidget(PanelCentral);
  auto* lz = new QHBoxLayout(zone);
  lz->setContentsMargins(0, 0, 0, 0);
  lz->setSpacing(2);
  // PanelPrinc stacks graph 1 above graph 3, and PanelBis holds graph 2 to their right. A vertical
  // split therefore involves a second panel, while graph 3 shares the first one.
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
    // Graphes[i] must already exist. The host is owned by hotesGraphes_ and the graph only
    // receives a raw pointer, so a host must not be replaced without giving the graph the new one.
    hotesGraphes_[i] = std::make_unique<THotePaintBox>(*b, LabelY);
    Graphes[i]->SetHote(hotesGraphes_[i].get());
    b->SetGraphe(Graphes[i].get());
    b->dessin = [this, i](TgrapheVex& g) { PaintBoxPaint(i, g); };
    b->souris = [this, i](const TsourisGraphe& s) {
      // A press goes to PaintBoxClick before the tools see the event, so the tools act after the
      // window has handled the click on that graph. outils is created further down, hence the test
      // here and in the overlay.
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
  // The window starts with graph 1 alone, which matches the layout item checked in
  // ConstruitBarreGraphe.
  PaintBox[2]->hide();
  PaintBox[3]->hide();
  PanelBis->hide();
  ResidusStudentCB->hide();
  connect(ResidusStudentCB, &QCheckBox::toggled, this, [this] {
    // The residuals are computed again in the chosen form before graph 3 is redrawn with them.
    TraceResidus();
    RedessineGraphe(3);
  });
  lz->addWidget(PanelPrinc, 1);
  lz->addWidget(PanelBis, 1);
  CurseurGrid = new QTableWidget(0, 2, zone);
  CurseurGrid->setObjectName("CurseurGrid");
  CurseurGrid->setColumnWidth(0, 60);
  CurseurGrid->setColumnWidth(1, 120);
  // The two columns take 60 + 120 = 180 pixels, which leaves 4 to spare.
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

  // This box is a child of PanelPrinc but sits in no layout, so it takes no room there and starts
  // hidden. activated answers a user's choice only, not a refill of the list.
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
  // The minimum follows the font: 16 pixels give 320, while 11 pixels give 220, raised to 230.
  SplitterModele->SetMinSplitSize(std::max(230, 20 * fontInfo().pixelSize()));
  SplitterModele->SetAssociate(PanelModele, TcoteBarre::Gauche);
  // The splitter starts closed and the panel hidden, so the two agree from the start. OnResize is
  // set only afterwards, so this setup does not reach the handler.
  SplitterModele->SetSnapped(true);
  PanelModele->hide();
  SplitterModele->OnResize = [this](TGripSplitter&) {
    // snapped or opened by hand (the button toggles once this returns): the window follows
    QTimer::singleShot(0, this, [this] {
      // Equality here means disagreement: snapped with the panel open, or unsnapped with the panel
      // closed. Only then is the panel changed to match the splitter. When they already agree
      // nothing is done, which keeps a change made by AfficheModelisation itself from coming back
      // here as a new request.
      if (SplitterModele->Snapped() == PanneauModeleOuvert()) AfficheModelisation(!SplitterModele->Snapped());
    });
  };

  outils = new ToutilsGraphe(*this);
  outils->ConstruitMenus();
  // Connected once outils exists, since this callback uses it without a test.
  for (int i = 1; i <= 3; ++i)
    hotesGraphes_[i]->tableauTangentes = [this](const std::vector<std::vector<std::string>>& lignes) {
      outils->TableauTangentes().Remplit(lignes);
    };
  ConstruitCommandesModele();

  TimerSizing = new QTimer(this);
  TimerSizing->setObjectName("TimerSizing");
  // Once started, the timer calls FinSizing a single time after 200 ms. Starting it again before
  // then restarts the wait, so a series of restarts ends in one call.
  TimerSizing->setSingleShot(true);
  TimerSizing->setInterval(200);
  connect(TimerSizing, &QTimer::timeout, this, [this] { FinSizing(); });
  resize(900, 600);
}

void TFgrapheVariab::ConstruitBarreGraphe() {
  ToolBarGraphe = new QToolBar(PanelCentral);
  ToolBarGraphe->setObjectName("ToolBarGraphe");
  ToolBarGraphe->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Creates a text button, adds it to the bar and returns it. The buttons appear in the order of
  // the calls below.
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
  // Bit 6 of the allowed modules shows the animation button and bit 12 the Cornish one. showEvent
  // applies the same two bits again each time the window is shown.
  VisibleBarre(AnimBtn, reglages().modulesPermis & (1u << 6));
  VisibleBarre(CornishBtn, reglages().modulesPermis & (1u << 12));
  connect(CornishBtn, &QToolButton::clicked, this, [this] {
    // The names are read at the time of the click, so they are those of the first curve then set
    // on graph 1. The ordinate is passed before the abscissa.
    const TCoordonnee& c = Graphes[1]->coordonnee[1];
    hote_->Cornish(c.nomY, c.nomX);
  });
  VisibleBarre(VecteursBtn, false);
  // Reflects whether the context contains random values when the bar is built.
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
    // The group is exclusive, so checking one layout unchecks the others.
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
  // toggled also fires when the program changes the check mark, so both ways lead here. Without
  // residuals, graph 3 stays visible only if the DeuxGrHoriz layout uses it. The layout is settled
  // before the redraw because it determines the boxes' sizes.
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
  // The item's state is refreshed just before the menu opens, so it need not be maintained in
  // between.
  connect(menuGraphes, &QMenu::aboutToShow, this, [this] { MajIdentAction(); });
  NGraphesBtn->setMenu(menuGraphes);
  NGraphesBtn->setPopupMode(QToolButton::InstantPopup);

  // the model's commands
  auto* menuModele = new QMenu(ModeleBtn);
  menuModele->setObjectName("ModeleMenu");
  ModelisationItem = menuModele->addAction(QString::fromUtf8(TxtModelisation));
  ModelisationItem->setObjectName("ModelisationItem");
  ModelisationItem->setCheckable(true);
  // triggered does not fire on setChecked, so the program can update this check mark without
  // calling AfficheModelisation again.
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
  // The main part of the button emits clicked and only its arrow opens the menu, unlike the graphs
  // button, whose whole surface opens it.
  ModeleBtn->setPopupMode(QToolButton::MenuButtonPopup);
  // The new state is derived from the panel itself and not from the button's check mark, which the
  // click has already flipped.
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
  // The order must match TgrapheClipBoard, because the position in this array is cast to that type
  // when a format is chosen. Choosing a format both records it and copies at once.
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
  // A stored format outside 0 to 3 checks the nearest item, so the index stays within the array; 7
  // would select the last one.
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
    // The animation panel gets the first chance to handle the draw; the host draws only when the
    // panel returns false.
    if (!PanelAnimation->RandomBtnAnimClick()) hote_->Tirage();
  });
}

void TFgrapheVariab::ConstruitBarreGrandeurs() {
  ToolBarGrandeurs = new QToolBar(PanelCentral);
  ToolBarGrandeurs->setObjectName("ToolBarGrandeurs");
  ToolBarGrandeurs->setCursor(Qt::PointingHandCursor);
  ToolBarGrandeurs->setToolTip(QString::fromUtf8(HintBarreGrandeurs));
  // Twelve buttons are created once and then reused: MajBarreGrandeurs gives them names and codes
  // and shows as many as there are variables.
  for (int i = 0; i < 12; ++i) {
    auto* b = new QToolButton(ToolBarGrandeurs);
    b->setObjectName(QString("ToolButton%1").arg(i + 1));
    b->setAutoRaise(true);
    // The window's eventFilter sees the button's events before the button does.
    b->installEventFilter(this);
    connect(b, &QToolButton::clicked, this, [this, b] {
      // The code is read from the property at each click, since the same button can stand for
      // another quantity after an update.
      ToolButton1Click(b->property("code").toInt(), false);
    });
    BoutonsGrandeurs[i] = b;
    // The widget is hidden through the action that the tool bar returns, as for the buttons of the
    // other bar.
    ToolBarGrandeurs->addWidget(b)->setVisible(false);
  }
  LabelToolBar = new QLabel(QString::fromUtf8(TxtBarreGrandeurs), ToolBarGrandeurs);
  LabelToolBar->setObjectName("LabelToolBar");
  // Added after the twelve buttons, so that actions()[i] in MajBarreGrandeurs is the action of
  // button i. An item inserted before them would shift that correspondence.
  ToolBarGrandeurs->addWidget(LabelToolBar);
}

void TFgrapheVariab::MajBarreGrandeurs() {
  auto& c = ctx();
  QStringList noms;
  // The list takes the names of all the variables found, beyond the twelve that can have a button;
  // a code without a quantity is skipped.
  for (int k = 0; k < c.Variab.Nbre; ++k)
    if (const Tgrandeur* v = grandeur(c.Variab.index[k])) noms << qs(v->nom);
  {
    // Blocks the box's signals while the list is cleared and refilled, so that its index changes
    // are not reported. The inner scope releases them right afterwards.
    const QSignalBlocker bloque(AbscisseCB);
    AbscisseCB->clear();
    AbscisseCB->addItems(noms);
  }
  const QList<QAction*> actions = ToolBarGrandeurs->actions();
  for (int i = 0; i < 12; ++i) {
    QToolButton* b = BoutonsGrandeurs[i];
    QAction* a = i < actions.size() ? actions[i] : nullptr;
    // With 5 variables, buttons 0 to 4 are shown and 5 to 11 hidden. A hidden button keeps its
    // former text and code, which are replaced before it is shown with a new variable.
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
  // Bit 15 can only cancel a pending InitiationAfaire; it does not set one that was false.
  InitiationAfaire = InitiationAfaire && (menus & (1u << 15));
  VisibleBarre(CornishBtn, menus & (1u << 12));
  VisibleBarre(AnimBtn, menus & (1u << 6));
}
