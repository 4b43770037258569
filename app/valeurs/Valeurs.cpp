/*
 * Builds the window holding the constants, data table, expressions, Python and MathML tabs, and
 * keeps it in step with the document and the settings. Construit creates the pages and wires their
 * signals to handlers. WMVexMaj then receives change notices and either redraws a tab, resets its
 * content or marks the data table for later through MajGridVariab. Edits to the expressions wait
 * for MajBtnClick: a running MajTimer means such an update is pending, and leaving the tab or the
 * window can trigger it. Settings such as the angle unit live in reglages(), so the handlers
 * change them there first and refresh the buttons afterwards.
 */
#include "app/valeurs/Valeurs.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/principal/LayoutFlux.h"
#include "app/MessagesApp.h"
#include "app/pages/MessagesPagesDlg.h"
#include "app/valeurs/MessagesValeursDlg.h"
#include "documents/ui/PlaceFenetre.h"
#include "app/valeurs/ValeursCommun.h"
#include "app/valeurs/Palette.h"
#include "MathmlPresentation.h"
#include "MessagesPython.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "calc/Recalcul.h"
#include "data/TableGrandeurs.h"
#include "fileio/FichierTexte.h"
#include "formula/Compilation.h"
#include "calc/Definitions.h"
#include "data/MessagesData.h"
#include "data/Liaison.h"
#include "platform/Dialogues.h"
#include "platform/Fenetres.h"
#include "platform/TexteQt.h"
#include "text/Dossiers.h"
#include "text/LectureNombre.h"
#include "text/Utilitaires.h"

using valeurs::Hint;
using valeurs::Simulation;

namespace {

// Text beside the icon matters for buttons whose icon changes later, such as MajBtn and
// UniteSIBtn: the label stays readable with or without an icon. The parent owns the button.
QToolButton* Bouton(QWidget* parent, std::string_view texte, const char* nom) {
  auto* b = new QToolButton(parent);
  b->setText(qs(texte));
  b->setObjectName(nom);
  b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  b->setAutoRaise(true);
  return b;
}

// A hint "short|long": the short part in the tool tip, the long one in the status tip.
void IndiceBouton(QToolButton* b, std::string_view hint) {
  // With "Add|Adds a quantity", barre is 3: the tool tip gets "Add" and the status tip "Adds a
  // quantity". Without a bar, find returns npos, substr(0, npos) keeps the whole text for the tool
  // tip, and the status tip is left alone.
  const size_t barre = hint.find('|');
  b->setToolTip(qs(hint.substr(0, barre)));
  if (barre != std::string_view::npos) b->setStatusTip(qs(hint.substr(barre + 1)));
}

// largeur is a minimum, so the layout may still widen the field. The object name gives the field
// an identity that does not depend on its translated label.
QLineEdit* Champ(QWidget* parent, const char* nom, int largeur) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(nom);
  e->setMinimumWidth(largeur);
  return e;
}


// Shared by the three grids so that they select and edit alike. A selection is one contiguous
// block of cells, and editing starts by typing, by the edit key, by a double click or by clicking
// a cell already selected. Tab moves from cell to cell instead of leaving the grid.
void ConfigureGrille(QTableView* g) {
  g->setSelectionBehavior(QAbstractItemView::SelectItems);
  g->setSelectionMode(QAbstractItemView::ContiguousSelection);
  g->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                     QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  g->setTabKeyNavigation(true);
  g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  g->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  g->horizontalHeader()->setDefaultSectionSize(88);
  g->setWordWrap(false);
}
}  // namespace

// Construit must come first: the font notice at the end reaches Memo and ConstGlbEdit, which do
// not exist before it. hote is kept by reference, so the host has to outlive this window.
TFValeurs::TFValeurs(IHoteValeurs& hote, QWidget* parent) : QWidget(parent), hote_(hote) {
  setObjectName("FValeurs");
  setWindowTitle(qs(MsgGrandeurs));
  Construit();
  SetTextesDocument(this);
  EnregistreSectionFenetre(TsectionFenetre::FenetreTxt, this);
  // the memo font of the settings
  WMVexMaj(majPolice, 0);
}

// Each registration is withdrawn only if it still points to this window. If another window has
// registered in the meantime, destroying this one leaves the newer registration in place.
TFValeurs::~TFValeurs() {
  if (&textesDocument() == this) SetTextesDocument(nullptr);
  if (SectionFenetre(TsectionFenetre::FenetreTxt) == this) EnregistreSectionFenetre(TsectionFenetre::FenetreTxt, nullptr);
}

// ---------------------------------------------------------------------------------------------------------------
// construction

void TFValeurs::Construit() {
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  Feuillets = new QTabWidget(this);
  Feuillets->setObjectName("Feuillets");
  // The pages are created without a parent; addTab hands them to Feuillets, which then owns them.
  // The order of the addTab calls sets the order of the tabs, while the rest of the code finds a
  // page by its pointer rather than by its index.
  ParamSheet = ConstruitParametres();
  VariabSheet = ConstruitTableau();
  ExpSheet = ConstruitExpressions();
  PythonSheet = ConstruitPython();
  MathSheet = ConstruitMathPlayer();
  Feuillets->addTab(ParamSheet, qs(MsgOngletParametres));
  Feuillets->addTab(VariabSheet, qs(MsgOngletTableau));
  Feuillets->addTab(ExpSheet, qs(MsgOngletExpressions));
  Feuillets->addTab(PythonSheet, qs(MsgOngletPython));
  Feuillets->addTab(MathSheet, qs(MsgOngletMathPlayer));
  AfficheOngletMathPlayer();
  Feuillets->setCurrentWidget(ExpSheet);
  l->addWidget(Feuillets, 1);
  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName("StatusBar");
  StatusBar->setSizeGripEnabled(false);
  l->addWidget(StatusBar);
  // Connected after the tabs are added and the first one chosen. Both of those can emit
  // currentChanged, and FeuilletChange would otherwise run on a window that is still being built.
  connect(Feuillets, &QTabWidget::currentChanged, this, [this](int o) { FeuilletChange(o); });
  auto* imprime = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_I), this);
  imprime->setContext(Qt::WidgetWithChildrenShortcut);
  connect(imprime, &QShortcut::activated, this, [this] { ImprimeBtnClick(); });
  // These calls come last because they reach across pages: AfficheUniteSI, for instance, uses a
  // button of the expressions tab together with a button and a label of the table tab, without
  // testing them for null.
  AfficheBoutonsImpression();
  RemplitListeGrandeur();
  AfficheAngle();
  AfficheUniteSI();
  ImageMajBtn(true);
}

// Stacks a button bar, a row with the palette, the editor and the global constants, and the
// simulation box. The last two parts that depend on the document, ConstGlbEdit and SimulationBox,
// start hidden.
QWidget* TFValeurs::ConstruitExpressions() {
  auto* feuille = new QWidget;
  feuille->setObjectName("ExpSheet");
  auto* l = new QVBoxLayout(feuille);
  l->setContentsMargins(2, 2, 2, 2);
  auto* barre = new TlayoutFlux;
  barre->setObjectName("ToolBarExpr");
  AddBtn = Bouton(feuille, MsgBtnAjouter, "AddBtn");
  IndiceBouton(AddBtn, MsgHintAjouter);
  MajBtn = Bouton(feuille, MsgMiseAJour, "MajBtn");
  MajBtn->setToolTip(Hint(MsgHintMiseAJour));
  ImprimeBtn = Bouton(feuille, MsgBtnImprimer, "ImprimeBtn");
  CopierBtn = Bouton(feuille, MsgBtnCopier, "CopierBtn");
  IndiceBouton(CopierBtn, MsgHintCopier);
  TrigoBtn = Bouton(feuille, MsgBtnAngle, "TrigoBtn");
  UniteSIBtn = Bouton(feuille, MsgBtnPrefixe, "UniteSIBtn");
  for (QToolButton* b : {AddBtn, MajBtn, ImprimeBtn, CopierBtn, TrigoBtn, UniteSIBtn}) barre->addWidget(b);
  l->addLayout(barre);

  auto* corps = new QHBoxLayout;
  Memo = new QTextEdit(feuille);
  Memo->setObjectName("Memo");
  // Pasted text loses its outside formatting, so the expressions stay plain text.
  Memo->setAcceptRichText(false);
  Memo->setLineWrapMode(QTextEdit::NoWrap);
  Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo->setToolTip(Hint(MsgHintMemo));
  Memo->installEventFilter(this);
  ConstGlbEdit = new QTextEdit(feuille);
  ConstGlbEdit->setObjectName("ConstGlbEdit");
  ConstGlbEdit->setReadOnly(true);
  ConstGlbEdit->setLineWrapMode(QTextEdit::NoWrap);
  ConstGlbEdit->setFocusPolicy(Qt::NoFocus);
  ConstGlbEdit->hide();
  // The palette takes Memo as an argument, so the editor has to be created before it. The two
  // callbacks let it show a status text and ask for a constant without knowing this window.
  Palette = new TPaletteGrandeurs(Memo, feuille);
  Palette->statut = [this](const QString& t) { StatusBar->showMessage(t); };
  Palette->constanteChoisie = [this](int k) { InsereConstante(k); };
  corps->addWidget(Palette);
  // Memo and ConstGlbEdit share the width left by the palette as 3 to 1: about 600 and 200 pixels
  // out of 800, size limits permitting. While ConstGlbEdit is hidden, Memo takes the whole of it.
  corps->addWidget(Memo, 3);
  corps->addWidget(ConstGlbEdit, 1);
  l->addLayout(corps, 1);

  SimulationBox = new QGroupBox(qs(MsgVariableControle), feuille);
  SimulationBox->setObjectName("SimulationBox");
  auto* g = new QGridLayout(SimulationBox);
  NomEdit = Champ(SimulationBox, "NomEdit", 60);
  UniteEdit = Champ(SimulationBox, "UniteEdit", 60);
  MiniEdit = Champ(SimulationBox, "MiniEdit", 80);
  MaxiEdit = Champ(SimulationBox, "MaxiEdit", 80);
  NmesEdit = Champ(SimulationBox, "NmesEdit", 70);
  NmesEdit->setText("512");
  DeltaEdit = Champ(SimulationBox, "DeltaEdit", 80);
  NmesPlus = new QToolButton(SimulationBox);
  NmesPlus->setObjectName("NmesPlus");
  NmesPlus->setArrowType(Qt::UpArrow);
  NmesMoins = new QToolButton(SimulationBox);
  NmesMoins->setObjectName("NmesMoins");
  NmesMoins->setArrowType(Qt::DownArrow);
  LogBox = new QCheckBox(qs(MsgRemplissageExponentiel), SimulationBox);
  LogBox->setObjectName("LogBox");
  PagesIndependantesCB = new QCheckBox(qs(MsgPagesIndependantes), SimulationBox);
  PagesIndependantesCB->setObjectName("PagesIndependantesCB");
  DeltaLabel = new QLabel(SimulationBox);
  DeltaLabel->setObjectName("DeltaLabel");
  FreqEchLabel = new QLabel(SimulationBox);
  FreqEchLabel->setObjectName("FreqEchLabel");
  // The label copies the name from the context once, here, so the context must already hold its
  // cNpoints entry when the window is created.
  NbreLabel = new QLabel(qs(ctx().grandeurs[cNpoints]->nom), SimulationBox);
  NbreLabel->setObjectName("NbreLabel");
  auto* fleches = new QVBoxLayout;
  fleches->setSpacing(0);
  fleches->addWidget(NmesPlus);
  fleches->addWidget(NmesMoins);
  // Two arrows of 12 pixels with no gap make a 24 pixel column, close to the height of the field
  // they stand beside.
  for (QToolButton* b : {NmesPlus, NmesMoins}) b->setFixedSize(18, 12);
  g->addWidget(new QLabel(qs(MsgNom)), 0, 0);
  g->addWidget(NomEdit, 0, 1);
  g->addWidget(new QLabel(qs(MsgUnite)), 0, 2);
  g->addWidget(UniteEdit, 0, 3);
  g->addWidget(LogBox, 0, 4, 1, 2);
  g->addWidget(new QLabel(qs(MsgMini)), 1, 0);
  g->addWidget(MiniEdit, 1, 1);
  g->addWidget(new QLabel(qs(MsgMaxi)), 1, 2);
  g->addWidget(MaxiEdit, 1, 3);
  g->addWidget(PagesIndependantesCB, 1, 4, 1, 2);
  g->addWidget(NbreLabel, 2, 0);
  auto* nmes = new QHBoxLayout;
  nmes->setSpacing(1);
  nmes->addWidget(NmesEdit);
  nmes->addLayout(fleches);
  g->addLayout(nmes, 2, 1);
  g->addWidget(DeltaLabel, 2, 2);
  g->addWidget(DeltaEdit, 2, 3);
  g->addWidget(FreqEchLabel, 2, 4, 1, 2);
  g->setColumnStretch(5, 1);
  SimulationBox->hide();
  l->addWidget(SimulationBox);

  // Makes the update button blink: each tick of 440 ms shows or removes the icon, so a full cycle
  // lasts 880 ms. The timer is not started here. FormDeactivate and FeuilletChange also read its
  // running state as the sign of a pending update, so stopping it does more than end the blinking.
  MajTimer = new QTimer(this);
  MajTimer->setObjectName("MajTimer");
  MajTimer->setInterval(440);
  connect(MajTimer, &QTimer::timeout, this, [this] {
    imageMaj_ = !imageMaj_;
    MajBtn->setIcon(imageMaj_ ? style()->standardIcon(QStyle::SP_BrowserReload) : QIcon());
  });
  connect(MajBtn, &QToolButton::clicked, this, [this] { MajBtnClick(MajBtn); });
  connect(AddBtn, &QToolButton::clicked, this, [this] { AddBtnClick(); });
  connect(ImprimeBtn, &QToolButton::clicked, this, [this] { ImprimeBtnClick(); });
  connect(CopierBtn, &QToolButton::clicked, this, [this] { CopierBtnClick(); });
  PopupMenuExpr = new QMenu(Memo);
  PopupMenuExpr->setObjectName("PopupMenuExpr");
  QAction* maj = PopupMenuExpr->addAction(qs(MsgItemMiseAJour), this, [this] { MajBtnClick(nullptr); });
  maj->setShortcut(Qt::Key_F2);
  // The widget context ties F2 to the menu that owns the action, so this action does not claim the
  // key in the rest of the window.
  maj->setShortcutContext(Qt::WidgetShortcut);
  PopupMenuExpr->addAction(qs(MsgItemCreerGrandeur), this, [this] { AddBtnClick(); });
  PopupMenuExpr->addAction(qs(MsgItemCopier), Memo, &QTextEdit::copy);
  PopupMenuExpr->addAction(qs(MsgItemColler), Memo, &QTextEdit::paste);
  // Replaces the standard menu of the editor. The requested position is relative to the viewport
  // of a scrolling widget, hence the mapping through viewport() and not through Memo itself.
  Memo->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Memo, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenuExpr->popup(Memo->viewport()->mapToGlobal(p)); });
  connect(TrigoBtn, &QToolButton::clicked, this, [this] { TrigoBtnClick(); });
  connect(UniteSIBtn, &QToolButton::clicked, this, [this] { UniteSIBtnClick(); });
  // Unlike textEdited below, textChanged also fires when code changes the text, unless signals are
  // blocked. MemoChange must therefore cope with fills as well as typing.
  connect(Memo, &QTextEdit::textChanged, this, [this] { MemoChange(); });
  // The name and unit fields have the event filter but no edit signal; the four numeric fields
  // have both.
  for (QLineEdit* e : {MiniEdit, MaxiEdit, NmesEdit, DeltaEdit, NomEdit, UniteEdit}) e->installEventFilter(this);
  // textEdited reports typing and ignores setText, so filling the box from code does not count as
  // a change by the user.
  for (QLineEdit* e : {MiniEdit, MaxiEdit, NmesEdit, DeltaEdit})
    connect(e, &QLineEdit::textEdited, this, [this] { SimulationChange(); });
  // clicked has the same property for the check boxes: the setChecked(false) done on majRaz does
  // not run SimulationChange.
  connect(LogBox, &QCheckBox::clicked, this, [this] { SimulationChange(); });
  connect(PagesIndependantesCB, &QCheckBox::clicked, this, [this] { SimulationChange(); });
  connect(NmesPlus, &QToolButton::clicked, this, [this] { NmesSpinClick(true); });
  connect(NmesMoins, &QToolButton::clicked, this, [this] { NmesSpinClick(false); });
  return feuille;
}

// Builds the data table page: buttons, warning about unit coefficients, then the grid with its
// model and delegate. It also creates PopupMenuGrid, which the grids of the constants tab share.
QWidget* TFValeurs::ConstruitTableau() {
  auto* feuille = new QWidget;
  feuille->setObjectName("VariabSheet");
  auto* l = new QVBoxLayout(feuille);
  l->setContentsMargins(2, 2, 2, 2);
  auto* barre = new TlayoutFlux;
  AddVarBtn = Bouton(feuille, MsgBtnAjouter, "AddVarBtn");
  IndiceBouton(AddVarBtn, MsgHintAjouter);
  barre->addWidget(AddVarBtn);
  TriBtn = Bouton(feuille, MsgBtnTrier, "TriBtn");
  DeleteVarBtn = Bouton(feuille, MsgBtnSupColonne, "DeleteVarBtn");
  // The order on the bar comes from the addWidget loops, not from creation: PhaseBtn is created
  // here but appears after DeltaBtn.
  PhaseBtn = Bouton(feuille, MsgBtnContinuite, "PhaseBtn");
  for (QToolButton* b : {TriBtn, DeleteVarBtn}) barre->addWidget(b);
  IndiceBouton(TriBtn, MsgHintTrierDonnees);
  DelLinesBtn = Bouton(feuille, MsgBtnSupLigne, "DelLinesBtn");
  RazBtn = Bouton(feuille, MsgBtnRaz, "RazBtn");
  DeltaBtn = Bouton(feuille, MsgBtnIncertitudes, "DeltaBtn");
  DeltaBtn->setCheckable(true);
  TrigoBtnBis = Bouton(feuille, MsgBtnAngle, "TrigoBtnBis");
  RandomBtnBis = Bouton(feuille, MsgBtnRecalculer, "RandomBtnBis");
  // F4 is the main window's (a second F4 here would make the key ambiguous, and neither would act)
  UniteSIBtnBis = Bouton(feuille, MsgBtnPrefixe, "UniteSIBtnBis");
  PrintVarBtn = Bouton(feuille, MsgBtnImprimer, "PrintVarBtn");
  CopyGridBtn = Bouton(feuille, MsgBtnCopier, "CopyGridBtn");
  for (QToolButton* b : {DelLinesBtn, RazBtn, DeltaBtn, PhaseBtn, TrigoBtnBis, RandomBtnBis, UniteSIBtnBis, PrintVarBtn,
                         CopyGridBtn})
    barre->addWidget(b);
  RandomBtnBis->hide();
  l->addLayout(barre);
  // Starts hidden; AfficheUniteSI decides when the warning applies.
  UniteSILabelVariab = new QLabel(qs(MsgAttentionCoeffUnite), feuille);
  UniteSILabelVariab->setObjectName("UniteSILabelVariab");
  UniteSILabelVariab->setStyleSheet("color: red");
  UniteSILabelVariab->hide();
  l->addWidget(UniteSILabelVariab);
  GridVariab = new QTableView(feuille);
  GridVariab->setObjectName("GridVariab");
  ConfigureGrille(GridVariab);
  // A view does not take ownership of its model or delegate, so each gets an explicit parent: the
  // window for the model, the grid for the delegate.
  ModeleVariab = new TmodeleVariab(this);
  ModeleVariab->marqueTri = style()->standardIcon(QStyle::SP_ArrowDown);
  // The model hands an edited cell back to the window, which holds the validation, as row, column
  // and text.
  ModeleVariab->valide = [this](int r, int c, const QString& t) { return ValideCelluleVariab(r, c, t); };
  GridVariab->setModel(ModeleVariab);
  auto* delegue = new TdelegueCellule(GridVariab);
  // The lambda captures this, so ajoutPoint_ is read when the callback runs and not frozen at its
  // value during construction.
  delegue->apresRetour = [this](int r, int c) { ApresRetourGrille(GridVariab, r, c, ajoutPoint_); };
  GridVariab->setItemDelegate(delegue);
  GridVariab->installEventFilter(this);
  l->addWidget(GridVariab, 1);
  connect(AddVarBtn, &QToolButton::clicked, this, [this] { AddBtnClick(); });
  connect(PrintVarBtn, &QToolButton::clicked, this, [this] { ImprimeBtnClick(); });
  connect(CopyGridBtn, &QToolButton::clicked, this, [this] { CopierTableauClick(false); });
  connect(GridVariab->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
          [this](int c) { ModifGrandeurClick(GridVariab, c); });
  PopupMenuGrid = new QMenu(this);
  PopupMenuGrid->setObjectName("PopupMenuGrid");
  PopupMenuGrid->addAction(qs(MsgItemCreerGrandeur), this, [this] { AddBtnClick(); });
  // One menu serves several grids, so the table to copy is chosen from the tab in front at the
  // moment of the click.
  PopupMenuGrid->addAction(qs(MsgItemCopierTableau), this,
                           [this] { CopierTableauClick(Feuillets->currentWidget() == ParamSheet); });
  for (QTableView* g : {GridVariab}) {
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(g, &QWidget::customContextMenuRequested, this,
            [this, g](const QPoint& p) { PopupMenuGrid->popup(g->viewport()->mapToGlobal(p)); });
  }
  connect(TriBtn, &QToolButton::clicked, this, [this] { TriBtnClick(); });
  connect(DeleteVarBtn, &QToolButton::clicked, this, [this] { DeleteVarBtnClick(false); });
  connect(PhaseBtn, &QToolButton::clicked, this, [this] { PhaseBtnClick(); });
  connect(DelLinesBtn, &QToolButton::clicked, this, [this] { SupprimeLignes(); });
  connect(RazBtn, &QToolButton::clicked, this, [this] { RazPage(); });
  // toggled fires whenever the checked state really changes, by click or from code, and not when
  // the same state is set again. DeltaParamBtn is wired to the same handler.
  connect(DeltaBtn, &QToolButton::toggled, this, [this](bool b) { DeltaBtnClick(b); });
  connect(TrigoBtnBis, &QToolButton::clicked, this, [this] { TrigoBtnClick(); });
  connect(RandomBtnBis, &QToolButton::clicked, this, [this] { RandomBtnClick(); });
  connect(UniteSIBtnBis, &QToolButton::clicked, this, [this] { UniteSIBtnClick(); });
  return feuille;
}

// Builds the constants page with two grids: GridParam, whose rows can be edited and extended
// through its callback, and below it GridParamGlb for the global constants.
QWidget* TFValeurs::ConstruitParametres() {
  auto* feuille = new QWidget;
  feuille->setObjectName("ParamSheet");
  auto* l = new QVBoxLayout(feuille);
  l->setContentsMargins(2, 2, 2, 2);
  auto* barre = new TlayoutFlux;
  AddParamBtn = Bouton(feuille, MsgBtnAjouter, "AddParamBtn");
  IndiceBouton(AddParamBtn, MsgHintAjouter);
  TriPageBtn = Bouton(feuille, MsgBtnTrier, "TriPageBtn");
  DeleteParamBtn = Bouton(feuille, MsgBtnSupprimer, "DeleteParamBtn");
  DeltaParamBtn = Bouton(feuille, MsgBtnIncertitude, "DeltaParamBtn");
  DeltaParamBtn->setCheckable(true);
  PrintParamBtn = Bouton(feuille, MsgBtnImprimer, "PrintParamBtn");
  CopyParamBtn = Bouton(feuille, MsgBtnCopier, "CopyParamBtn");
  for (QToolButton* b : {AddParamBtn, TriPageBtn, DeleteParamBtn, DeltaParamBtn, PrintParamBtn, CopyParamBtn})
    barre->addWidget(b);
  connect(AddParamBtn, &QToolButton::clicked, this, [this] { AddBtnClick(); });
  connect(PrintParamBtn, &QToolButton::clicked, this, [this] { ImprimeBtnClick(); });
  connect(CopyParamBtn, &QToolButton::clicked, this, [this] { CopierTableauClick(true); });
  IndiceBouton(TriPageBtn, MsgHintTrierPage);
  connect(TriPageBtn, &QToolButton::clicked, this, [this] { TriPageBtnClick(); });
  connect(DeleteParamBtn, &QToolButton::clicked, this, [this] { DeleteVarBtnClick(true); });
  l->addLayout(barre);
  GridParam = new QTableView(feuille);
  GridParam->setObjectName("GridParam");
  ConfigureGrille(GridParam);
  ModeleParam = new TmodeleParam(this);
  ModeleParam->valide = [this](int r, int c, const QString& t) { return ValideCelluleParam(r, c, t); };
  GridParam->setModel(ModeleParam);
  auto* delegueParam = new TdelegueCellule(GridParam);
  delegueParam->apresRetour = [this](int r, int c) { ApresRetourGrille(GridParam, r, c, ajoutPage_); };
  GridParam->setItemDelegate(delegueParam);
  GridParam->installEventFilter(this);
  l->addWidget(GridParam, 1);
  GridParamGlb = new QTableView(feuille);
  GridParamGlb->setObjectName("GridParamGlb");
  ConfigureGrille(GridParamGlb);
  // The global grid goes without row headers and without a vertical scroll bar, so its height has
  // to fit its content.
  GridParamGlb->verticalHeader()->hide();
  GridParamGlb->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ModeleParamGlb = new TmodeleParamGlb(this);
  ModeleParamGlb->valide = [this](int r, int c, const QString& t) { return ValideCelluleParamGlb(r, c, t); };
  GridParamGlb->setModel(ModeleParamGlb);
  // No apresRetour callback and no event filter here, unlike GridParam: Return in a global
  // constant does not go through ApresRetourGrille.
  GridParamGlb->setItemDelegate(new TdelegueCellule(GridParamGlb));
  l->addWidget(GridParamGlb);
  // without per-page constants the global ones stay at the top
  l->addStretch(0);
  connect(DeltaParamBtn, &QToolButton::toggled, this, [this](bool b) { DeltaBtnClick(b); });
  for (QTableView* g : {GridParam, GridParamGlb}) {
    connect(g->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this, g](int c) { ModifGrandeurClick(g, c); });
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    // PopupMenuGrid does not exist yet at this point, since ConstruitTableau runs after this
    // method. Reading the member when the menu is requested makes that harmless; copying the
    // pointer into the lambda here would not work.
    connect(g, &QWidget::customContextMenuRequested, this,
            [this, g](const QPoint& p) { PopupMenuGrid->popup(g->viewport()->mapToGlobal(p)); });
  }
  return feuille;
}

// ---------------------------------------------------------------------------------------------------------------
// change notices

void TFValeurs::WMVexMaj(int typeMaj, intptr_t codeMaj) {
  // Some notices redraw at once, others just set MajGridVariab. codeMaj is read by majPointCourant
  // alone.
  auto& c = ctx();
  // Shared by the file and page notices: prepares the simulation box when the current data are
  // simulated, otherwise hides it.
  auto boiteSimulation = [this] {
    if (Simulation()) PrepareSimulationBox();
    else SimulationBox->hide();
  };
  switch (typeMaj) {
    case majModele:
      // Skipped while the tab is hidden, since FeuilletChange traces again when the user comes
      // back to it.
      if (Feuillets->currentWidget() == ParamSheet) TraceGridParam();
      break;
    case majValeur:
    case majValeurParam:
      MajGridVariab = true;
      // Repaints the cells already shown without rebuilding the model.
      if (GridVariab->isVisible()) GridVariab->viewport()->update();
      hote_.AffValeurParametre();
      AfficheSimulationBox();
      break;
    case majFichier: {
      Feuillets->setCurrentWidget(ExpSheet);
      // The parent is a QMdiSubWindow when the window sits in an MDI area. A minimized window is
      // reopened for a file with pages, except when the disposition is 4: LitConfig sets that
      // value after reading a stored place, which may itself be minimized.
      if (auto* sous = qobject_cast<QMdiSubWindow*>(parentWidget()))
        if (sous->isMinimized() && c.pageCourante > 0 && hote_.Disposition() != 4) sous->showNormal();
      AfficheAngle();
      boiteSimulation();
      // Pending work from the previous document is dropped before MajBtnClick runs, and that call
      // is made only if the file has pages.
      MajSimulation = Recompiler = false;
      MajTimer->stop();
      ImageMajBtn(true);
      if (c.NbrePages > 0) MajBtnClick(nullptr);
      MajGridVariab = true;
      AfficheSimulationBox();
      AfficheUniteSI();
      // Cleared last, so that nothing set by the calls above survives the loading.
      c.ModifFichier = false;
      break;
    }
    case majPageCourante:
    case majPages:
    case majSupprPage:
    case majGroupePages:
      c.ImportEnCours = false;
      // The page variables are assigned before the box and the grids are refreshed from them. With
      // no current page the pointer is null and the step is skipped.
      if (Tpage* p = c.pageCouranteP()) AffecteVariableP(*p, false);
      MajGridVariab = true;
      boiteSimulation();
      AfficheSimulationBox();
      TraceGrid();
      break;
    case majRaz:
      Feuillets->setCurrentWidget(ExpSheet);
      MajGridVariab = true;
      MesureCourante = 0;
      LogBox->setChecked(false);
      MajTimer->stop();
      ImageMajBtn(true);
      SetMemoGrandeurs({});
      memoApplique_.clear();
      // vide is an optional callback and may be unset, hence the test before the call.
      if (ModeleGlb().vide) ModeleGlb().vide();
      memoModeleGlb_.clear();
      ConstGlbEdit->clear();
      ConstGlbEdit->hide();
      pythonEdite_ = false;
      // Cleared after the texts are emptied, because emptying Memo can raise textChanged and so
      // run MemoChange.
      Recompiler = MajSimulation = false;
      RemplitListeGrandeur();
      // All three models are rebuilt, whichever tab is in front, so that no grid keeps rows of the
      // old document.
      ModeleVariab->Reconstruit(incertitudes_);
      ModeleParam->Reconstruit(incertitudes_);
      ModeleParamGlb->Reconstruit(incertitudes_);
      break;
    case majTri:
      MajGridVariab = true;
      // The name of the step follows the first quantity, which may have changed: if that is "x",
      // the step becomes "Δx". Without quantities there is no first name to read.
      if (c.NbGrandeurs > 0) c.grandeurs[cDeltaT]->nom = "\u0394" + c.grandeurs[0]->nom;
      if (Feuillets->currentWidget() == VariabSheet) {
        TraceGridVariab();
        // Focus is taken only in the active window; a notice caused from another window must not
        // pull the keyboard away from it.
        if (isActiveWindow()) GridVariab->setFocus();
      }
      break;
    case majPolice:
      SetPoliceMemo(Memo);
      SetPoliceMemo(ConstGlbEdit);
      break;
    case majIncertitude:
    // Listed so that they do nothing: in the default case they would send the current row back to
    // 0 and redraw.
    case majSupprPoints:
      break;
    case majPointCourant:
      // codeMaj is a row counted from 0 and is checked against the page: with 5 points, 0 to 4 are
      // accepted and 5 or -1 ignored.
      if (Feuillets->currentWidget() == VariabSheet)
        if (Tpage* p = c.pageCouranteP(); p && codeMaj >= 0 && codeMaj < p->nmes()) {
          MesureCourante = static_cast<int>(codeMaj);
          // columnAt(0) is the leftmost visible column, which keeps the horizontal scrolling where
          // it is. It returns -1 when the grid has no column there, and max turns that into 0.
          const int colonne = std::max(0, GridVariab->columnAt(0));
          GridVariab->setCurrentIndex(ModeleVariab->index(MesureCourante, colonne));
          GridVariab->selectRow(MesureCourante);
        }
      break;
    case majUniteVariab:
    case 16:
      MajGridVariab = true;
      break;
    case majUniteParam:
      if (Feuillets->currentWidget() == ParamSheet) {
        TraceGridParam();
        if (isActiveWindow()) GridParam->setFocus();
      }
      break;
    case majPointsGraphe:
    case majOrigine:
      MajGridVariab = true;
      TraceGrid();
      break;
    case majPreferences:
      AfficheOngletMathPlayer();
      AfficheBoutonsImpression();
      TraceGrid();
      AfficheUniteSI();
      break;
    default:
      // An unlisted notice is treated as a full change: table marked, current row back to the
      // first, grids redrawn.
      MajGridVariab = true;
      MesureCourante = 0;
      TraceGrid();
      break;
  }
}

// ---------------------------------------------------------------------------------------------------------------
// angle unit and unit coefficients

void TFValeurs::AfficheAngle() {
  // The buttons show the unit in force, not the one a click would switch to.
  const bool degre = reglages().AngleEnDegre;
  for (QToolButton* b : {TrigoBtn, TrigoBtnBis}) {
    if (!b) continue;
    b->setText(qs(degre ? MsgDegre : MsgRadian));
    b->setToolTip(qs(degre ? MsgAngleEnDegre : MsgAngleEnRadian));
  }
}

// Returns early when the unit is already the right one, which spares a full recalculation.
// Otherwise the setting changes first, so that RecalculeTout works in the new unit, and the other
// windows are notified last, once the values and units are settled.
void TFValeurs::ChangeAngle(bool isDegre) {
  auto& c = ctx();
  if (reglages().AngleEnDegre == isDegre) return;
  reglages().AngleEnDegre = isDegre;
  AfficheAngle();
  RecalculeTout();
  MajGridVariab = true;
  for (int k = 0; k < c.NbGrandeurs; ++k) {
    Tgrandeur& g = *c.grandeurs[k];
    // Experimental and text quantities are left out: their values are not computed by a formula
    // that the angle unit could affect.
    if (g.fonct->genreC != g_experimentale && g.fonct->genreC != g_texte) g.setRadianDegre();
  }
  TraceGrid();
  EnvoieMaj(majValeur, 805);
}

void TFValeurs::TrigoBtnClick() {
  // The question names the unit to adopt: in degrees it proposes radians, and a yes calls
  // ChangeAngle(false).
  const bool degre = reglages().AngleEnDegre;
  if (OuiNon(std::string(degre ? MsgAngleEnRadian : MsgAngleEnDegre))) ChangeAngle(!degre);
}

// Does nothing when already in radians. With force the switch is certain and prevenirPi just
// decides whether a message precedes it. Without force the user is asked, and only while
// prevenirPi is set. Either way the flag is then cleared, so a refusal is not followed by the same
// question until something sets it again.
void TFValeurs::PassageEnRadian(bool force) {
  if (!reglages().AngleEnDegre) return;
  if (force) {
    if (prevenirPi) services().dialogues->Information(std::string(MsgPassageRadian));
    ChangeAngle(false);
    prevenirPi = false;
  } else if (prevenirPi) {
    if (OuiNon(std::string(MsgQuestionRadian))) ChangeAngle(false);
    prevenirPi = false;
  }
}

void TFValeurs::UniteSIBtnClick() {
  const bool si = reglages().UniteSI;
  // A refusal leaves the setting untouched. After a yes it is flipped before PosteCalcul, so that
  // the calculation requested there finds the new value.
  if (!OuiNon(std::string(si ? MsgQuestionCoeffSans : MsgQuestionCoeffAvec))) return;
  reglages().UniteSI = !si;
  PosteCalcul(1);
  AfficheUniteSI();
}

void TFValeurs::AfficheUniteSI() {
  auto& c = ctx();
  const bool si = reglages().UniteSI;
  const QString hint = qs(si ? MsgCalculAvec : MsgCalculSans) + qs(MsgPriseEnCompte);
  for (QToolButton* b : {UniteSIBtn, UniteSIBtnBis}) {
    b->setToolTip(hint);
    b->setIcon(style()->standardIcon(si ? QStyle::SP_DialogYesButton : QStyle::SP_DialogNoButton));
  }
  // The search stops at the first coefficient other than 1. The warning needs both conditions:
  // with a coefficient of 0.001 it shows while UniteSI is off and disappears once it is on; with
  // coefficients all equal to 1 it stays hidden in both cases.
  bool coeff = false;
  for (int k = 0; k < c.NbGrandeurs && !coeff; ++k) coeff = c.grandeurs[k]->coeffSI != 1;
  UniteSILabelVariab->setVisible(!si && coeff);
}

// Applies pending edits when the user leaves the window. The CompilationEnCours test prevents a
// second update from starting inside one already under way.
void TFValeurs::FormDeactivate() {
  // a cell being edited is validated by its editor losing the focus
  if (!CompilationEnCours && MajTimer->isActive() && ctx().pageCourante > 0) MajBtnClick(this);
}

void TFValeurs::FeuilletChange(int onglet) {
  // without a page, the tables have nothing to show: the tab stays on the expressions
  if (ctx().pageCourante == 0 && Feuillets->widget(onglet) != ExpSheet) {
    // This changes the tab again, so FeuilletChange runs a second time from within, now for
    // ExpSheet, and does the tracing. The outer call then has nothing left to do.
    Feuillets->setCurrentWidget(ExpSheet);
    return;
  }
  // Compiles before another tab is shown, so that it does not present results of the old
  // expressions. Recompiler is required as well here, whereas FormDeactivate is satisfied with a
  // running timer.
  if (Feuillets->widget(onglet) != ExpSheet && MajTimer->isActive() && !CompilationEnCours && Recompiler) MajBtnClick(this);
  // EntreePython can refuse the entry; the method then stops before any tracing.
  if (Feuillets->widget(onglet) == PythonSheet && !EntreePython()) return;
  if (Feuillets->widget(onglet) == MathSheet) AfficheMathML();
  TraceGrid();
}

// The text disappears after 8 seconds, while those sent by the palette have no time limit and stay
// until replaced or cleared.
void TFValeurs::MessageStatut(const std::string& texte) { StatusBar->showMessage(qs(texte), 8000); }

// ---------------------------------------------------------------------------------------------------------------
// showing

void TFValeurs::showEvent(QShowEvent* e) {
  // The settings may have changed while the window was hidden, so what depends on them is
  // refreshed before it appears.
  AfficheOngletMathPlayer();
  AfficheBoutonsImpression();
  AfficheUniteSI();
  QWidget::showEvent(e);
}

// The three buttons appear or vanish together. 1u << 10 is 1024: a mask of 1023 hides them, a mask
// of 1024 shows them.
void TFValeurs::AfficheBoutonsImpression() {
  // module bit 10: the print buttons
  const bool permis = reglages().modulesPermis & (1u << 10);
  for (QToolButton* b : {ImprimeBtn, PrintVarBtn, PrintParamBtn}) b->setVisible(permis);
}

// ---------------------------------------------------------------------------------------------------------------
// window section of the document

bool TFValeurs::AEcrire() const { return hote_.Disposition() == 4; }

void TFValeurs::EcritConfig(TFichierTexte& f) {
  // Inside an MDI area the parent is the frame that the user moves and resizes, so its geometry is
  // the one to store; LitConfig applies the place to the same widget.
  const QWidget* fenetre = parentWidget() ? parentWidget() : this;
  // For a minimized or maximized window the normal geometry is stored, so that restoring it later
  // gives back a usable size.
  const QRect r = fenetre->isMinimized() || fenetre->isMaximized() ? fenetre->normalGeometry() : fenetre->geometry();
  // The state is 1 for minimized, 2 for maximized and 0 otherwise, and y goes before x. A normal
  // window at x 40, y 25, of 600 by 400, gives 0, 25, 40, 600, 400.
  EcritPlaceFenetre(f, fenetre->isMinimized() ? 1 : fenetre->isMaximized() ? 2 : 0, r.y(), r.x(), r.width(),
                    r.height());
}

void TFValeurs::LitConfig(TFichierTexte& f) {
  const std::optional<TplaceFenetre> place = LitPlaceFenetre(f);
  // Without a readable place, both the window and the disposition stay as they are.
  if (!place) return;
  AppliquePlaceFenetre(parentWidget() ? parentWidget() : this, *place);
  // Disposition 4 makes AEcrire return true, so a place read from a document is written again at
  // the next save.
  hote_.SetDisposition(4);
}
