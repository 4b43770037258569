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
#include <QScreen>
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

namespace {
std::string ss(const QString& t) { return t.toStdString(); }
QString Hint(std::string_view t) { return qs(t.substr(t.front() == '|' ? 1 : 0)); }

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
  const size_t barre = hint.find('|');
  b->setToolTip(qs(hint.substr(0, barre)));
  if (barre != std::string_view::npos) b->setStatusTip(qs(hint.substr(barre + 1)));
}

QLineEdit* Champ(QWidget* parent, const char* nom, int largeur) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(nom);
  e->setMinimumWidth(largeur);
  return e;
}

// The position in the text's UTF-16 units of the code point at index n.
int PositionUtf16(const QString& texte, int n) {
  int pos = 0;
  for (int k = 0; k < n && pos < texte.size(); ++k) pos += texte[pos].isHighSurrogate() && pos + 1 < texte.size() ? 2 : 1;
  return std::min(pos + std::max(0, n - static_cast<int>(texte.toUcs4().size())), static_cast<int>(texte.size()));
}

bool Simulation() { return ctx().genreAcquisition == 5; }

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

TFValeurs::TFValeurs(IHoteValeurs& hote, QWidget* parent) : QWidget(parent), hote_(hote) {
  setObjectName("FValeurs");
  setWindowTitle(qs(MsgGrandeurs));
  Construit();
  SetTextesDocument(this);
  EnregistreSectionFenetre(TsectionFenetre::FenetreTxt, this);
  // the memo font of the settings
  WMVexMaj(majPolice, 0);
}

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
  connect(Feuillets, &QTabWidget::currentChanged, this, [this](int o) { FeuilletChange(o); });
  auto* imprime = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_I), this);
  imprime->setContext(Qt::WidgetWithChildrenShortcut);
  connect(imprime, &QShortcut::activated, this, [this] { ImprimeBtnClick(); });
  AfficheBoutonsImpression();
  RemplitListeGrandeur();
  AfficheAngle();
  AfficheUniteSI();
  ImageMajBtn(true);
}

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
  Palette = new TPaletteGrandeurs(Memo, feuille);
  Palette->statut = [this](const QString& t) { StatusBar->showMessage(t); };
  Palette->constanteChoisie = [this](int k) { InsereConstante(k); };
  corps->addWidget(Palette);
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
  NbreLabel = new QLabel(qs(ctx().grandeurs[cNpoints]->nom), SimulationBox);
  NbreLabel->setObjectName("NbreLabel");
  auto* fleches = new QVBoxLayout;
  fleches->setSpacing(0);
  fleches->addWidget(NmesPlus);
  fleches->addWidget(NmesMoins);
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
  maj->setShortcutContext(Qt::WidgetShortcut);
  PopupMenuExpr->addAction(qs(MsgItemCreerGrandeur), this, [this] { AddBtnClick(); });
  PopupMenuExpr->addAction(qs(MsgItemCopier), Memo, &QTextEdit::copy);
  PopupMenuExpr->addAction(qs(MsgItemColler), Memo, &QTextEdit::paste);
  Memo->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Memo, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenuExpr->popup(Memo->viewport()->mapToGlobal(p)); });
  connect(TrigoBtn, &QToolButton::clicked, this, [this] { TrigoBtnClick(); });
  connect(UniteSIBtn, &QToolButton::clicked, this, [this] { UniteSIBtnClick(); });
  connect(Memo, &QTextEdit::textChanged, this, [this] { MemoChange(); });
  for (QLineEdit* e : {MiniEdit, MaxiEdit, NmesEdit, DeltaEdit, NomEdit, UniteEdit}) e->installEventFilter(this);
  for (QLineEdit* e : {MiniEdit, MaxiEdit, NmesEdit, DeltaEdit})
    connect(e, &QLineEdit::textEdited, this, [this] { SimulationChange(); });
  connect(LogBox, &QCheckBox::clicked, this, [this] { SimulationChange(); });
  connect(PagesIndependantesCB, &QCheckBox::clicked, this, [this] { SimulationChange(); });
  connect(NmesPlus, &QToolButton::clicked, this, [this] { NmesSpinClick(true); });
  connect(NmesMoins, &QToolButton::clicked, this, [this] { NmesSpinClick(false); });
  return feuille;
}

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
  UniteSILabelVariab = new QLabel(qs(MsgAttentionCoeffUnite), feuille);
  UniteSILabelVariab->setObjectName("UniteSILabelVariab");
  UniteSILabelVariab->setStyleSheet("color: red");
  UniteSILabelVariab->hide();
  l->addWidget(UniteSILabelVariab);
  GridVariab = new QTableView(feuille);
  GridVariab->setObjectName("GridVariab");
  ConfigureGrille(GridVariab);
  ModeleVariab = new TmodeleVariab(this);
  ModeleVariab->marqueTri = style()->standardIcon(QStyle::SP_ArrowDown);
  ModeleVariab->valide = [this](int r, int c, const QString& t) { return ValideCelluleVariab(r, c, t); };
  GridVariab->setModel(ModeleVariab);
  auto* delegue = new TdelegueCellule(GridVariab);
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
  connect(DeltaBtn, &QToolButton::toggled, this, [this](bool b) { DeltaBtnClick(b); });
  connect(TrigoBtnBis, &QToolButton::clicked, this, [this] { TrigoBtnClick(); });
  connect(RandomBtnBis, &QToolButton::clicked, this, [this] { RandomBtnClick(); });
  connect(UniteSIBtnBis, &QToolButton::clicked, this, [this] { UniteSIBtnClick(); });
  return feuille;
}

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
  GridParamGlb->verticalHeader()->hide();
  GridParamGlb->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ModeleParamGlb = new TmodeleParamGlb(this);
  ModeleParamGlb->valide = [this](int r, int c, const QString& t) { return ValideCelluleParamGlb(r, c, t); };
  GridParamGlb->setModel(ModeleParamGlb);
  GridParamGlb->setItemDelegate(new TdelegueCellule(GridParamGlb));
  l->addWidget(GridParamGlb);
  // without per-page constants the global ones stay at the top
  l->addStretch(0);
  connect(DeltaParamBtn, &QToolButton::toggled, this, [this](bool b) { DeltaBtnClick(b); });
  for (QTableView* g : {GridParam, GridParamGlb}) {
    connect(g->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this, g](int c) { ModifGrandeurClick(g, c); });
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(g, &QWidget::customContextMenuRequested, this,
            [this, g](const QPoint& p) { PopupMenuGrid->popup(g->viewport()->mapToGlobal(p)); });
  }
  return feuille;
}

// ---------------------------------------------------------------------------------------------------------------
// the memo and its compilation

std::vector<std::string> TFValeurs::MemoGrandeurs() const {
  std::vector<std::string> lignes;
  for (const QString& l : Memo->toPlainText().split('\n')) lignes.push_back(ss(l));
  if (lignes.size() == 1 && lignes[0].empty()) lignes.clear();
  return lignes;
}

void TFValeurs::SetMemoGrandeurs(std::vector<std::string> lignes) {
  QStringList l;
  for (const std::string& s : lignes) l << qs(s);
  majEnCours_ = true;
  Memo->setPlainText(l.join('\n'));
  majEnCours_ = false;
}

bool TFValeurs::PagesIndependantes() const { return PagesIndependantesCB->isChecked(); }
void TFValeurs::SetPagesIndependantes(bool i) { PagesIndependantesCB->setChecked(i); }

void TFValeurs::MemoChange() {
  if (majEnCours_) return;
  auto& c = ctx();
  if (c.pageCourante == 0 || c.LectureEnCours || c.ImportEnCours) return;
  Recompiler = true;
  ImageMajBtn(false);
  MajTimer->start();
}

void TFValeurs::ImageMajBtn(bool aJour) {
  imageMaj_ = !aJour;
  MajBtn->setIcon(style()->standardIcon(aJour ? QStyle::SP_DialogApplyButton : QStyle::SP_BrowserReload));
}

void TFValeurs::EffaceMarques() {
  QTextCursor tout(Memo->document());
  tout.select(QTextCursor::Document);
  QTextCharFormat f;
  f.setFontWeight(QFont::Normal);
  f.setFontUnderline(false);
  f.setForeground(palette().text());
  tout.mergeCharFormat(f);
}

void TFValeurs::SelectionneErreur(int debut, int longueur) {
  const QString texte = Memo->toPlainText();
  int a = PositionUtf16(texte, std::max(0, debut));
  int b = PositionUtf16(texte, std::max(0, debut) + std::max(1, longueur));
  const int n = static_cast<int>(texte.size());
  a = std::min(a, n);
  b = std::min(std::max(a, b), n);
  // an error found at the end of its line (an expression cut short) marks the line's last character
  if ((b == a || texte.mid(a, b - a) == "\n") && a > 0 && texte[a - 1] != '\n') b = a--;
  QTextCursor c(Memo->document());
  c.setPosition(a);
  c.setPosition(std::max(a, b), QTextCursor::KeepAnchor);
  QTextCharFormat f;
  f.setForeground(Qt::red);
  f.setFontWeight(QFont::Bold);
  f.setFontUnderline(true);
  c.mergeCharFormat(f);
  Memo->setTextCursor(c);
}

void TFValeurs::CompileMemo() {
  auto& c = ctx();
  if (CompilationEnCours || CommandeRefuseePendantCalcul()) return;
  // 1. marks of the last error, alert, what the user was doing
  EffaceMarques();
  c.AlerteCalcul = false;
  const int count0 = c.NbGrandeurs;
  const bool wasActive = isActiveWindow() && Memo->hasFocus();
  // 2. busy
  CompilationEnCours = true;
  ImageMajBtn(!MajSimulation);
  if (MajSimulation) MajTimer->start();
  else MajTimer->stop();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  setEnabled(false);
  // 3-7. tidy the memo, compile every line, recompute the pages
  std::vector<std::string> lignes = MemoGrandeurs();
  const std::vector<std::string> avant = lignes;
  RangeMemo(lignes);
  TerreurMemo erreur;
  bool predefinie = false;
  const bool ok = CompileLignesMemo(lignes, erreur, predefinie, memoApplique_);
  if (lignes != avant) SetMemoGrandeurs(lignes);
  // lines compiled before a faulty one are applied too; memory short, the quantities are back as they were
  if (ok || c.MessageErreur != MsgMemoireInsuffisante) {
    if (lignes != memoApplique_) c.ModifFichier = true;
    memoApplique_ = lignes;
  }
  AfficheAngle();
  RemplitListeGrandeur();
  QApplication::restoreOverrideCursor();
  MajGridVariab = true;
  setEnabled(true);
  Recompiler = false;
  CompilationEnCours = false;
  bool arret = false;
  if (ok) {
    // 8. success
    ErreurCompile = false;
    hote_.SauvegardeGrandeurs();
    if (reglages().UniteSI) {
      for (int k = 0; k < c.NbGrandeurs; ++k)
        if (c.grandeurs[k]->PbUnite()) {
          reglages().UniteSI = false;
          break;
        }
      AfficheUniteSI();
    }
    RafraichitValeurs();
    if (wasActive) {
      Memo->setFocus();
      Memo->moveCursor(QTextCursor::End);
      Memo->ensureCursorVisible();
    }
    MajTimer->stop();
    ImageMajBtn(true);
    if (VerifParametresExp()) {
      arret = true;
    } else if (Simulation() && predefinie) {
      AfficheErreur(MsgGrandeurPredefinie);
      c.AlerteCalcul = true;
      arret = true;
    } else {
      TraceGrid();
      if (Feuillets->currentWidget() == ExpSheet) Memo->setFocus();
      if (c.NbGrandeurs != count0) c.ModifFichier = true;
      EnvoieMaj(majGrandeur);
      hote_.VerifSauvegarde();
      AfficheSimulationBox();
    }
  } else {
    // 9. failure: the message, then the faulty text marked
    activateWindow();
    const std::string message = c.MessageErreur;
    // memory short: the quantities' table told it already
    if (message != MsgMemoireInsuffisante) AfficheErreur(message);
    c.AlerteCalcul = true;
    Feuillets->setCurrentWidget(ExpSheet);
    Memo->setFocus();
    SelectionneErreur(erreur.position - 1, erreur.longueur);
    ErreurCompile = true;
  }
  // 10.
  if (!arret) Recompiler = false;
  RandomBtnBis->setVisible(ctx().ContientAleatoire);
}

void TFValeurs::RafraichitValeurs() {
  ConstGlbEdit->clear();
  ConstGlbEdit->hide();
  const int n = Memo->document()->blockCount();
  for (int k = 0; k < n; ++k) AfficheValeurLigne(k);
}

void TFValeurs::AfficheValeurLigne(int ligne) {
  const QTextBlock bloc = Memo->document()->findBlockByNumber(ligne);
  if (!bloc.isValid()) return;
  const std::optional<std::string> valeur = ValeurLigne(ss(bloc.text()));
  if (!valeur) return;
  QTextCursor fin(ConstGlbEdit->document());
  fin.movePosition(QTextCursor::End);
  while (ConstGlbEdit->document()->blockCount() < ligne + 1) fin.insertBlock();
  QTextCursor c(ConstGlbEdit->document()->findBlockByNumber(ligne));
  c.select(QTextCursor::BlockUnderCursor);
  c.movePosition(QTextCursor::StartOfBlock);
  c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  c.insertText(qs(*valeur));
  ConstGlbEdit->show();
}

void TFValeurs::MajBtnClick(QObject* sender) {
  if (sender == nullptr || sender == MajBtn) {
    CompileMemo();
  } else if (MajSimulation) {
    RecalculSimulation();
  } else if (Recompiler) {
    CompileMemo();
  } else {
    if (ctx().ContientAleatoire) RandomBtnClick();
    MajTimer->stop();
  }
}

void TFValeurs::WMVexCalcul(int commande) {
  if (commande == 1) CompileMemo();
  else if (commande == 2) RecalculSimulation();
}

void TFValeurs::PosteCalcul(int commande) {
  QMetaObject::invokeMethod(this, [this, commande] { WMVexCalcul(commande); }, Qt::QueuedConnection);
}

bool TFValeurs::VerifParametresExp() {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  if (!page) return false;
  for (int n = 0; n < c.ConstExp.Nbre; ++n) {
    const TcodeGrandeur k = c.ConstExp.index[n];
    if (!std::isnan(page->ValeurConst[k])) continue;
    for (int q = 0; q < c.NbGrandeurs; ++q) {
      const Tfonction& f = *c.grandeurs[q]->fonct;
      if (q == k || !f.depend.test(k) || f.genreC == g_experimentale || f.genreC == g_texte) continue;
      const bool initiale = f.genreC == g_diff1 || f.genreC == g_diff2 || f.genreC == g_euler;
      AfficheErreur(std::string(initiale ? MsgDonnezValeurInitiale : MsgDonnezValeur));
      c.AlerteCalcul = true;
      Feuillets->setCurrentWidget(ParamSheet);
      TraceGridParam();
      GridParam->setFocus();
      return true;
    }
  }
  return false;
}

void TFValeurs::RandomBtnClick() {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  if (!page || CommandeRefuseePendantCalcul()) return;
  RecalculP(*page);
  AffecteVariableP(*page, false);
  MajGridVariab = true;
  if (Feuillets->currentWidget() == ParamSheet) TraceGridParam();
  else if (Feuillets->currentWidget() == VariabSheet) TraceGridVariab();
  else {
    RafraichitValeurs();
    Memo->moveCursor(QTextCursor::End);
    Memo->ensureCursorVisible();
  }
  EnvoieMaj(majValeur);
  MajTimer->stop();
  ImageMajBtn(true);
}

// ---------------------------------------------------------------------------------------------------------------
// change notices

void TFValeurs::WMVexMaj(int typeMaj, intptr_t codeMaj) {
  auto& c = ctx();
  auto boiteSimulation = [this] {
    if (Simulation()) PrepareSimulationBox();
    else SimulationBox->hide();
  };
  switch (typeMaj) {
    case majModele:
      if (Feuillets->currentWidget() == ParamSheet) TraceGridParam();
      break;
    case majValeur:
    case majValeurParam:
      MajGridVariab = true;
      if (GridVariab->isVisible()) GridVariab->viewport()->update();
      hote_.AffValeurParametre();
      AfficheSimulationBox();
      break;
    case majFichier: {
      Feuillets->setCurrentWidget(ExpSheet);
      if (auto* sous = qobject_cast<QMdiSubWindow*>(parentWidget()))
        if (sous->isMinimized() && c.pageCourante > 0 && hote_.Disposition() != 4) sous->showNormal();
      AfficheAngle();
      boiteSimulation();
      MajSimulation = Recompiler = false;
      MajTimer->stop();
      ImageMajBtn(true);
      if (c.NbrePages > 0) MajBtnClick(nullptr);
      MajGridVariab = true;
      AfficheSimulationBox();
      AfficheUniteSI();
      c.ModifFichier = false;
      break;
    }
    case majPageCourante:
    case majPages:
    case majSupprPage:
    case majGroupePages:
      c.ImportEnCours = false;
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
      ConstGlbEdit->clear();
      ConstGlbEdit->hide();
      pythonEdite_ = false;
      Recompiler = MajSimulation = false;
      RemplitListeGrandeur();
      ModeleVariab->Reconstruit(incertitudes_);
      ModeleParam->Reconstruit(incertitudes_);
      ModeleParamGlb->Reconstruit(incertitudes_);
      break;
    case majTri:
      MajGridVariab = true;
      if (c.NbGrandeurs > 0) c.grandeurs[cDeltaT]->nom = "\u0394" + c.grandeurs[0]->nom;
      if (Feuillets->currentWidget() == VariabSheet) {
        TraceGridVariab();
        if (isActiveWindow()) GridVariab->setFocus();
      }
      break;
    case majPolice:
      SetPoliceMemo(Memo);
      SetPoliceMemo(ConstGlbEdit);
      break;
    case majIncertitude:
    case majSupprPoints:
      break;
    case majPointCourant:
      if (Feuillets->currentWidget() == VariabSheet)
        if (Tpage* p = c.pageCouranteP(); p && codeMaj >= 0 && codeMaj < p->nmes()) {
          MesureCourante = static_cast<int>(codeMaj);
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
      MajGridVariab = true;
      MesureCourante = 0;
      TraceGrid();
      break;
  }
}

// ---------------------------------------------------------------------------------------------------------------
// angle unit and unit coefficients

void TFValeurs::AfficheAngle() {
  const bool degre = reglages().AngleEnDegre;
  for (QToolButton* b : {TrigoBtn, TrigoBtnBis}) {
    if (!b) continue;
    b->setText(qs(degre ? MsgDegre : MsgRadian));
    b->setToolTip(qs(degre ? MsgAngleEnDegre : MsgAngleEnRadian));
  }
}

void TFValeurs::ChangeAngle(bool isDegre) {
  auto& c = ctx();
  if (reglages().AngleEnDegre == isDegre) return;
  reglages().AngleEnDegre = isDegre;
  AfficheAngle();
  RecalculeTout();
  MajGridVariab = true;
  for (int k = 0; k < c.NbGrandeurs; ++k) {
    Tgrandeur& g = *c.grandeurs[k];
    if (g.fonct->genreC != g_experimentale && g.fonct->genreC != g_texte) g.setRadianDegre();
  }
  TraceGrid();
  EnvoieMaj(majValeur, 805);
}

void TFValeurs::TrigoBtnClick() {
  const bool degre = reglages().AngleEnDegre;
  if (OuiNon(std::string(degre ? MsgAngleEnRadian : MsgAngleEnDegre))) ChangeAngle(!degre);
}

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
  bool coeff = false;
  for (int k = 0; k < c.NbGrandeurs && !coeff; ++k) coeff = c.grandeurs[k]->coeffSI != 1;
  UniteSILabelVariab->setVisible(!si && coeff);
}

// ---------------------------------------------------------------------------------------------------------------
// control variable of a simulation

TchampsSimulation TFValeurs::ChampsSimulation() const {
  return {ss(MiniEdit->text()), ss(MaxiEdit->text()), ss(NmesEdit->text()), ss(DeltaEdit->text())};
}

void TFValeurs::PrepareSimulationBox() {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  if (!page || c.NbGrandeurs == 0) return;
  SimulationBox->show();
  NomEdit->setText(qs(c.grandeurs[0]->nom));
  UniteEdit->setText(qs(c.grandeurs[0]->nomUnite()));
  PrepareSimulation(*page);
  LogBox->setChecked(c.RemplissageExponentiel);
  AfficheSimulationBox();
}

void TFValeurs::AfficheSimulationBox() {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  if (!Simulation() || !page || c.NbGrandeurs == 0) return;
  const TaffichageSimulation a = AfficheSimulation(*page);
  NmesEdit->setText(qs(a.nmes));
  DeltaEdit->setText(qs(a.delta));
  DeltaLabel->setText(qs(a.nomDelta));
  FreqEchLabel->setText(qs(a.freqEch));
  MiniEdit->setText(qs(a.mini));
  MaxiEdit->setText(qs(a.maxi));
  NbreLabel->setText(qs(c.grandeurs[cNpoints]->nom));
  DeltaEdit->setEnabled(!LogBox->isChecked());
}

void TFValeurs::SimulationChange() {
  MajSimulation = true;
  MajBtn->setEnabled(true);
  ImageMajBtn(false);
  MajTimer->start();
  DeltaEdit->setEnabled(!LogBox->isChecked());
}

bool TFValeurs::ValideSimulation(QLineEdit* edit) {
  Tpage* page = ctx().pageCouranteP();
  if (!page) return false;
  TchampSimulation champ = TchampSimulation::Aucun;
  if (edit == MiniEdit) champ = TchampSimulation::Mini;
  else if (edit == MaxiEdit) champ = TchampSimulation::Maxi;
  else if (edit == NmesEdit) champ = TchampSimulation::Nmes;
  else if (edit == DeltaEdit) champ = TchampSimulation::Delta;
  std::string message;
  if (!::ValideSimulation(*page, champ, ChampsSimulation(), MajNmes, message)) {
    MessageStatut(message);
    return false;
  }
  AfficheSimulationBox();
  SimulationChange();
  return true;
}

void TFValeurs::NmesSpinClick(bool haut) {
  long long n = ctx().pageCouranteP() ? ctx().pageCouranteP()->nmes() : NmesDefautSimulation;
  try {
    const double v = GetFloat(ss(NmesEdit->text()));
    if (std::isfinite(v) && std::fabs(v) < 1e9) n = std::llround(std::fabs(v));
  } catch (const EGetFloatError&) {
  }
  n = haut ? n * 2 : n / 2;
  n = std::clamp<long long>(n, 8, MaxLignes);
  NmesEdit->setText(QString::number(n));
  MajNmes = true;
  SimulationChange();
  ValideSimulation(nullptr);
}

void TFValeurs::NomEditValide() {
  auto& c = ctx();
  if (c.NbGrandeurs == 0) return;
  const std::string nom = ss(NomEdit->text());
  if (nom == c.grandeurs[0]->nom) return;
  if (!NomCorrect(nom, 0)) {
    AfficheErreur(c.MessageErreur);
    NomEdit->setFocus();
    return;
  }
  c.grandeurs[0]->nom = nom;
  if (!c.RemplissageExponentiel) {
    c.grandeurs[cDeltaT]->nom = "\u0394" + nom;
    DeltaLabel->setText(qs(c.grandeurs[cDeltaT]->nom));
  }
  MajGridVariab = true;
  if (MajTimer->isActive()) MajBtnClick(NomEdit);
}

bool TFValeurs::UniteEditValide() {
  auto& c = ctx();
  if (c.NbGrandeurs == 0) return true;
  const std::string unite = ss(UniteEdit->text());
  if (unite == c.grandeurs[0]->nomUnite()) return true;
  Tgrandeur& g = *c.grandeurs[0];
  g.SetNomUnite(unite);
  g.UniteDonnee = !unite.empty();
  MajGridVariab = true;
  if (unite.find("\u00B0") != std::string::npos) ChangeAngle(true);
  else if (unite.find("rad") != std::string::npos) ChangeAngle(false);
  if (!g.Correct && !OuiNon(std::string(MsgUniteNonReconnue))) {
    UniteEdit->setFocus();
    return false;
  }
  return true;
}

void TFValeurs::RecalculSimulation() {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  if (!page || CompilationEnCours || CommandeRefuseePendantCalcul()) return;
  CompilationEnCours = true;
  MajTimer->stop();
  ImageMajBtn(true);
  TbornesSimulation b;
  std::string message;
  if (!LitBornesSimulation(*page, ChampsSimulation(), b, message)) {
    // the busy flag goes down whatever happens: a later compilation must not be refused
    CompilationEnCours = false;
    MajNmes = false;
    AfficheErreur(message);
    return;
  }
  std::vector<Tpage*> touchees;
  if (PagesIndependantesCB->isChecked()) {
    AppliqueBornes(*page, b);
    page->Numero = c.pageCourante;
    touchees.push_back(page);
  } else {
    for (int p = 1; p <= c.NbrePages; ++p) {
      AppliqueBornes(*c.pages[p], b);
      c.pages[p]->Numero = p;
      touchees.push_back(c.pages[p].get());
    }
  }
  c.RemplissageExponentiel = LogBox->isChecked();
  MajSimulation = false;
  if (Recompiler) {
    CompilationEnCours = false;
    CompileMemo();
  } else {
    for (Tpage* p : touchees) {
      RecalculP(*p);
      p->changeAdresse = false;
    }
    AffecteVariableP(*page, false);
    MajGridVariab = true;
    EnvoieMaj(majValeur);
    TraceGrid();
  }
  c.ModifFichier = true;
  CompilationEnCours = false;
  MajNmes = false;
  AfficheSimulationBox();
}

void TFValeurs::FormDeactivate() {
  // a cell being edited is validated by its editor losing the focus
  if (!CompilationEnCours && MajTimer->isActive() && ctx().pageCourante > 0) MajBtnClick(this);
}

void TFValeurs::FeuilletChange(int onglet) {
  // without a page, the tables have nothing to show: the tab stays on the expressions
  if (ctx().pageCourante == 0 && Feuillets->widget(onglet) != ExpSheet) {
    Feuillets->setCurrentWidget(ExpSheet);
    return;
  }
  if (Feuillets->widget(onglet) != ExpSheet && MajTimer->isActive() && !CompilationEnCours && Recompiler) MajBtnClick(this);
  if (Feuillets->widget(onglet) == PythonSheet && !EntreePython()) return;
  if (Feuillets->widget(onglet) == MathSheet) AfficheMathML();
  TraceGrid();
}

void TFValeurs::MessageStatut(const std::string& texte) { StatusBar->showMessage(qs(texte), 8000); }

void TFValeurs::ApresRetourGrille(QTableView* grille, int ligne, int colonne, bool ajout) {
  auto* m = static_cast<TmodeleGrille*>(grille->model());
  QModelIndex suivant;
  if (ajout && ligne + 1 < m->rowCount()) {
    // a point or page was added: the next row, from its first column
    suivant = m->index(ligne + 1, grille == GridParam ? colonne : 0);
  } else {
    for (int c = colonne + 1; c < m->columnCount() && !suivant.isValid(); ++c)
      if (m->Editable(ligne, c)) suivant = m->index(ligne, c);
    for (int c = 0; c <= colonne && !suivant.isValid() && ligne + 1 < m->rowCount(); ++c)
      if (m->Editable(ligne + 1, c)) suivant = m->index(ligne + 1, c);
  }
  ajoutPoint_ = ajoutPage_ = false;
  if (!suivant.isValid()) return;
  grille->setCurrentIndex(suivant);
  grille->edit(suivant);
}

// ---------------------------------------------------------------------------------------------------------------
// keys

bool TFValeurs::event(QEvent* e) {
  if (e->type() == QEvent::StatusTip) {
    // the help texts of the palette and of the buttons, in the window's own status line
    const QString tip = static_cast<QStatusTipEvent*>(e)->tip();
    if (tip.isEmpty()) StatusBar->clearMessage();
    else StatusBar->showMessage(tip);
    return true;
  }
  if (e->type() == QEvent::WindowActivate) AfficheOngletMathPlayer();
  if (e->type() == QEvent::ShortcutOverride) {
    // F2 is "Mise à jour" here while a compilation waits, before the main window's Save
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_F2 && Feuillets->currentWidget() == ExpSheet && MajTimer->isActive()) {
      e->accept();
      return true;
    }
  }
  return QWidget::event(e);
}

void TFValeurs::showEvent(QShowEvent* e) {
  AfficheOngletMathPlayer();
  AfficheBoutonsImpression();
  AfficheUniteSI();
  QWidget::showEvent(e);
}

void TFValeurs::AfficheBoutonsImpression() {
  // module bit 10: the print buttons
  const bool permis = reglages().modulesPermis & (1u << 10);
  for (QToolButton* b : {ImprimeBtn, PrintVarBtn, PrintParamBtn}) b->setVisible(permis);
}

void TFValeurs::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F2 && Feuillets->currentWidget() == ExpSheet && MajTimer->isActive()) {
    MajBtnClick(this);
    return;
  }
  QWidget::keyPressEvent(e);
}

bool TFValeurs::eventFilter(QObject* objet, QEvent* e) {
  if (objet == Memo && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const bool pave = k->modifiers() & Qt::KeypadModifier;
    if (pave && k->key() == Qt::Key_Enter) {
      // the keypad's Enter brings the calculations up to date
      MajBtnClick(Memo);
      return true;
    }
    if (pave && (k->key() == Qt::Key_Comma || k->key() == Qt::Key_Period)) {
      Memo->insertPlainText(".");
      return true;
    }
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      // after the new line: the line left behind shows its value when it is a calculation
      QTimer::singleShot(0, this, [this] {
        const int ligne = std::max(0, Memo->textCursor().blockNumber() - 1);
        if (LigneCalculatrice(ss(Memo->document()->findBlockByNumber(ligne).text()))) AfficheValeurLigne(ligne);
      });
    }
    return false;
  }
  auto* edit = qobject_cast<QLineEdit*>(objet);
  const bool champNumerique = edit == MiniEdit || edit == MaxiEdit || edit == NmesEdit || edit == DeltaEdit;
  if (edit && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const bool retour = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (champNumerique) {
      if (retour) {
        if (ValideSimulation(edit)) MajBtnClick(edit);
        return true;
      }
      const QString t = k->text();
      if (t.size() == 1 && t[0].isPrint()) {
        char32_t touche = t[0].unicode();
        FiltreToucheReel(touche);
        if (touche == 0) return true;
        if (touche != t[0].unicode()) {
          edit->insert(QString(QChar(static_cast<char16_t>(touche))));
          return true;
        }
      }
    } else if (edit == NomEdit) {
      if (retour || k->key() == Qt::Key_Tab) {
        NomEditValide();
        return retour;
      }
      if (k->key() == Qt::Key_Escape) {
        if (ctx().NbGrandeurs > 0) NomEdit->setText(qs(ctx().grandeurs[0]->nom));
        return true;
      }
      const QString t = k->text();
      if (t.size() == 1 && t[0].isPrint()) {
        const char32_t touche = t[0].unicode();
        if (!(NomEdit->text().isEmpty() ? isLettre(touche) : isCaractereNom(touche))) return true;
      }
    }
    return false;
  }
  if (edit && e->type() == QEvent::FocusIn && edit == NmesEdit) {
    bool ok = false;
    oldNmes = NmesEdit->text().toInt(&ok);
    if (!ok) oldNmes = 0;
  }
  if (edit && e->type() == QEvent::FocusOut) {
    if (edit == MiniEdit || edit == MaxiEdit || edit == DeltaEdit) {
      if (MajSimulation && !ValideSimulation(edit)) QTimer::singleShot(0, edit, [edit] { edit->setFocus(); });
    } else if (edit == NmesEdit) {
      bool ok = false;
      const int n = NmesEdit->text().toInt(&ok);
      if (ok && n != oldNmes) {
        MajNmes = true;
        MajBtnClick(NmesEdit);
      }
    } else if (edit == UniteEdit) {
      UniteEditValide();
    } else if (edit == NomEdit) {
      NomEditValide();
    }
  }
  auto* grille = qobject_cast<QTableView*>(objet);
  if (grille && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Delete && grille == GridVariab && GridVariab->selectionModel()->selectedIndexes().size() > 1) {
      SupprimeLignes();
      return true;
    }
  }
  return QWidget::eventFilter(objet, e);
}

// ---------------------------------------------------------------------------------------------------------------
// tables

void TFValeurs::TraceGrid() {
  auto& c = ctx();
  RazBtn->setVisible(c.genreAcquisition == 0);
  if (Feuillets->currentWidget() == VariabSheet) TraceGridVariab();
  else if (Feuillets->currentWidget() == ParamSheet) TraceGridParam();
}

void TFValeurs::TraceGridVariab() {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  if (MajGridVariab) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // the empty row of a new point starts empty: the columns keep whatever lies beyond the count
    if (page && DonneesModifiables()) {
      const int n = page->nmes();
      for (int i = 0; i < c.VariabExp.Nbre; ++i) {
        const TcodeGrandeur k = c.VariabExp.index[i];
        const double garde = i < static_cast<int>(sauveLigne_.size()) ? sauveLigne_[i] : NaN;
        if (page->ValeurVar[k] && static_cast<size_t>(n) < page->ValeurVar[k]->size()) (*page->ValeurVar[k])[n] = garde;
        if (page->IncertVar[k] && static_cast<size_t>(n) < page->IncertVar[k]->size()) (*page->IncertVar[k])[n] = NaN;
      }
    }
    sauveLigne_.clear();
    const int ligne = GridVariab->currentIndex().isValid() ? GridVariab->currentIndex().row() : 0;
    ModeleVariab->Reconstruit(incertitudes_);
    const int hauteur = 2 * QFontInfo(GridVariab->font()).pointSize() + 3;
    GridVariab->verticalHeader()->setDefaultSectionSize(std::max(hauteur, GridVariab->fontMetrics().height() + 4));
    if (ModeleVariab->rowCount() > 0)
      GridVariab->setCurrentIndex(ModeleVariab->index(std::clamp(ligne, 0, ModeleVariab->rowCount() - 1), 0));
    MajGridVariab = false;
    QApplication::restoreOverrideCursor();
  }
  DelLinesBtn->setVisible(true);
  DeleteVarBtn->setVisible(c.VariabExp.Nbre > 0);
  TriBtn->setVisible(page && page->Experimentale);
  DeltaBtn->setVisible(page && page->Experimentale);
  RazBtn->setVisible(c.genreAcquisition == 0);
}

void TFValeurs::TraceGridParam() {
  ModeleParam->Reconstruit(incertitudes_);
  ModeleParamGlb->Reconstruit(incertitudes_);
  GridParam->setVisible(ModeleParam->columnCount() > 0);
  GridParamGlb->setVisible(ModeleParamGlb->columnCount() > 0);
  const int hauteur = GridParamGlb->horizontalHeader()->sizeHint().height() + GridParamGlb->verticalHeader()->defaultSectionSize() +
                      GridParamGlb->horizontalScrollBar()->sizeHint().height() + 4;
  GridParamGlb->setFixedHeight(hauteur);
  DeltaParamBtn->setVisible(!Simulation());
  TriPageBtn->setVisible(ctx().NbrePages > 2);
  DeleteParamBtn->setVisible(ctx().ConstExp.Nbre > 0);
}

void TFValeurs::DeltaBtnClick(bool incertitudes) {
  if (incertitudes_ == incertitudes) return;
  incertitudes_ = incertitudes;
  for (QToolButton* b : {DeltaBtn, DeltaParamBtn}) {
    const QSignalBlocker bloque(b);
    b->setChecked(incertitudes);
  }
  MajGridVariab = true;
  TraceGrid();
}

bool TFValeurs::ValideCelluleVariab(int ligne, int colonne, const QString& texte) {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  const TcolonneGrille* col = ModeleVariab->Colonne(colonne);
  if (!page || !col || !ModeleVariab->Editable(ligne, colonne) || CommandeRefuseePendantCalcul()) return false;
  Tgrandeur& g = *c.grandeurs[col->code];
  const int nmes = page->nmes();
  const std::string t = ss(texte);
  if (g.fonct->genreC == g_texte) {
    page->setTexteVar(col->code, ligne, t);
    c.ModifFichier = true;
    ModeleVariab->LigneChangee(ligne, colonne);
    EnvoieMaj(majValeur);
    return true;
  }
  // an uncertainty column not made yet has the rows of the values
  TVecteur* colonneValeurs = col->incertitude && page->IncertVar[col->code] ? page->IncertVar[col->code].get()
                                                                           : page->ValeurVar[col->code].get();
  if (!colonneValeurs || static_cast<size_t>(ligne) >= colonneValeurs->size()) return false;
  if (ligne >= MaxLignes) {
    // a row past the last one the page can hold
    AfficheErreur(std::string(MsgMaxPoints));
    return false;
  }
  double valeur = NaN;
  if (!t.empty()) {
    try {
      valeur = col->incertitude || Simulation() ? GetFloat(t) : GetFloatFormat(t, g.FormatU);
    } catch (const EGetFloatError& e) {
      // the editor keeps the text and the focus (Return) or closes and gives it back to the table
      MessageStatut(e.what());
      return false;
    }
    valeur /= g.CoeffAff;
  }
  // the first uncertainty typed makes the column; a missing one is there already
  if (col->incertitude && !page->IncertVar[col->code] && !std::isnan(valeur) && !page->IncertEcrite(col->code)) {
    AfficheErreur(MsgMemoireInsuffisante);
    return false;
  }
  if (col->incertitude) colonneValeurs = page->IncertVar[col->code].get();
  if (colonneValeurs) (*colonneValeurs)[ligne] = valeur;
  if (!col->incertitude && col->code == (c.VariabExp.Nbre > 0 ? c.VariabExp.index[0] : -1)) dernierTexteTape_ = t;
  bool ajout = false;
  if (ligne == nmes && !col->incertitude && !std::isnan(valeur)) {
    bool complet = true;
    for (int i = 0; i < c.VariabExp.Nbre && complet; ++i) {
      const auto& v = page->ValeurVar[c.VariabExp.index[i]];
      complet = v && static_cast<size_t>(ligne) < v->size() && !std::isnan((*v)[ligne]);
    }
    if (complet && !page->SetNmes(nmes + 1)) {
      // no memory to grow the page: the value typed goes, the page stays as it was
      (*colonneValeurs)[ligne] = NaN;
      AfficheErreur(MsgMemoireInsuffisante);
      ModeleVariab->LigneChangee(ligne, colonne);
      return false;
    } else if (complet) {
      ajout = true;
      c.ModifFichier = true;
      hote_.SauvegardePoints(page->nmes());
      ModeleVariab->PointAjoute();
      // the next row starts empty, or with the value the typed steps announce
      for (int i = 0; i < c.VariabExp.Nbre; ++i) {
        const auto& v = page->ValeurVar[c.VariabExp.index[i]];
        if (v && static_cast<size_t>(page->nmes()) < v->size()) (*v)[page->nmes()] = NaN;
      }
      if (c.genreAcquisition == 0 && dossiers().IncrementAuto && page->nmes() > 2 && c.VariabExp.Nbre > 0) {
        Tgrandeur& premiere = *c.grandeurs[c.VariabExp.index[0]];
        TVecteur& v = *page->ValeurVar[c.VariabExp.index[0]];
        const std::string dernier = dernierTexteTape_.empty() ? premiere.formatNombre(v[page->nmes() - 1]) : dernierTexteTape_;
        if (auto suivante = ValeurSuivante(v.data(), page->nmes(), ResolutionTexte(dernier))) {
          try {
            v[page->nmes()] = GetFloatFormat(premiere.formatNombre(*suivante), premiere.FormatU);
          } catch (const EGetFloatError&) {
          }
        }
      }
    }
  }
  AffecteVariableP(*page, false);
  if (ligne < page->nmes()) CalculLigne(*page, ligne);
  ModeleVariab->LigneChangee(ligne, colonne);
  if (ajout) ModeleVariab->LigneChangee(page->nmes());
  ajoutPoint_ = ajout;
  if (ligne < page->nmes()) c.ModifFichier = true;
  EnvoieMaj(col->incertitude ? majIncertitude : ajout ? majSupprPoints : majValeur);
  return true;
}

bool TFValeurs::ValideCelluleParam(int ligne, int colonne, const QString& texte) {
  auto& c = ctx();
  const TcolonneGrille* col = ModeleParam->Colonne(colonne);
  if (!col || !col->editable || CommandeRefuseePendantCalcul()) return false;
  bool pageAjoutee = false;
  if (ligne >= c.NbrePages) {
    if (!Simulation() || ligne != c.NbrePages) return false;
    if (c.NbrePages >= MaxPages || !AjoutePage()) {
      MessageStatut(std::string(MsgMaxPages));
      return false;
    }
    // the new page is page 1 again, ready for another value of the constant
    Tpage& p1 = *c.pages[1];
    Tpage& nouvelle = *c.pages[c.NbrePages];
    nouvelle.SetNmes(p1.nmes());
    nouvelle.miniSimulation = p1.miniSimulation;
    nouvelle.maxiSimulation = p1.maxiSimulation;
    if (c.NbGrandeurs > 0 && p1.ValeurVar[0] && nouvelle.ValeurVar[0]) *nouvelle.ValeurVar[0] = *p1.ValeurVar[0];
    for (int n = 0; n < c.ConstExp.Nbre; ++n) nouvelle.ValeurConst[c.ConstExp.index[n]] = NaN;
    pageAjoutee = true;
  }
  Tpage& page = *c.pages[ligne + 1];
  Tgrandeur& g = *c.grandeurs[col->code];
  const std::string t = ss(texte);
  if (g.fonct->genreC == g_texte) {
    page.TexteConst[col->code] = t;
    page.ValeurConst[col->code] = 0;
  } else {
    double& cible = col->incertitude ? page.IncertConst[col->code] : page.ValeurConst[col->code];
    const bool manquait = std::isnan(cible);
    if (t.empty()) {
      cible = NaN;
    } else {
      try {
        cible = GetFloatFormat(t, g.FormatU) / g.CoeffAff;
      } catch (const EGetFloatError& e) {
        MessageStatut(e.what());
        if (pageAjoutee) TraceGridParam();
        return false;
      }
    }
    bool manque = false;
    for (int n = 0; n < c.ConstExp.Nbre; ++n) manque = manque || std::isnan(page.ValeurConst[c.ConstExp.index[n]]);
    if (!col->incertitude && manquait && !std::isnan(cible) && !manque && c.AlerteCalcul) {
      CompileMemo();
    } else if (!manque) {
      RecalculP(page);
      if (Tpage* p = c.pageCouranteP()) AffecteVariableP(*p, false);
    }
  }
  c.ModifFichier = true;
  if (pageAjoutee) TraceGridParam();
  else ModeleParam->LigneChangee(ligne);
  ajoutPage_ = pageAjoutee;
  EnvoieMaj(pageAjoutee ? majPages : majValeurParam);
  return true;
}

bool TFValeurs::ValideCelluleParamGlb(int ligne, int colonne, const QString& texte) {
  auto& c = ctx();
  const TcolonneGrille* col = ModeleParamGlb->Colonne(colonne);
  if (ligne != 0 || !col || !col->editable || !col->incertitude || CommandeRefuseePendantCalcul()) return false;
  Tgrandeur& g = *c.grandeurs[col->code];
  try {
    g.IncertCourante = GetFloat(ss(texte));
  } catch (const EGetFloatError& e) {
    MessageStatut(e.what());
    return false;
  }
  MajGridVariab = true;
  RecalculIncertitudes(col->code);
  c.ModifFichier = true;
  EnvoieMaj(majIncertitude);
  return true;
}

void TFValeurs::SupprimeLignes() {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  if (!page || CommandeRefuseePendantCalcul()) return;
  int haut = -1, bas = -1;
  for (const QModelIndex& i : GridVariab->selectionModel()->selectedIndexes()) {
    haut = haut < 0 ? i.row() : std::min(haut, i.row());
    bas = std::max(bas, i.row());
  }
  if (haut < 0 && GridVariab->currentIndex().isValid()) haut = bas = GridVariab->currentIndex().row();
  bas = std::min(bas, page->nmes() - 1);
  if (haut < 0 || haut > bas) return;
  if (!OuiNon(std::string(MsgSuppressionDonnees))) return;
  // a keyboard document keeps what was typed in the empty row
  if (c.genreAcquisition == 0) {
    sauveLigne_.clear();
    for (int i = 0; i < c.VariabExp.Nbre; ++i) {
      const auto& v = page->ValeurVar[c.VariabExp.index[i]];
      sauveLigne_.push_back(v && static_cast<size_t>(page->nmes()) < v->size() ? (*v)[page->nmes()] : NaN);
    }
  }
  page->SupprimeLignes(haut, bas);
  EnvoieMaj(majSupprPoints);
  MajGridVariab = true;
  TraceGridVariab();
  c.ModifFichier = true;
}

void TFValeurs::RazPage() {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  if (!page || CommandeRefuseePendantCalcul() || !OuiNon(std::string(MsgEffacementPage))) return;
  page->SetNmes(0);
  AffecteVariableP(*page, false);
  EnvoieMaj(majSupprPoints);
  MajGridVariab = true;
  TraceGridVariab();
  c.ModifFichier = true;
}

// ---------------------------------------------------------------------------------------------------------------
// window section of the document

bool TFValeurs::AEcrire() const { return hote_.Disposition() == 4; }

void TFValeurs::EcritConfig(TFichierTexte& f) {
  const QWidget* fenetre = parentWidget() ? parentWidget() : this;
  const QRect r = fenetre->isMinimized() || fenetre->isMaximized() ? fenetre->normalGeometry() : fenetre->geometry();
  EcritPlaceFenetre(f, fenetre->isMinimized() ? 1 : fenetre->isMaximized() ? 2 : 0, r.y(), r.x(), r.width(),
                    r.height());
}

void TFValeurs::LitConfig(TFichierTexte& f) {
  const std::optional<TplaceFenetre> place = LitPlaceFenetre(f);
  if (!place) return;
  QWidget* fenetre = parentWidget() ? parentWidget() : this;
  if (fenetre->isMaximized() || fenetre->isMinimized()) fenetre->showNormal();
  // the place kept by the document, inside the area the window lives in
  QWidget* zone = fenetre->parentWidget();
  QRect ecran = zone ? zone->rect() : QRect();
  if (!zone || ecran.width() < 50 || ecran.height() < 50)
    if (const QScreen* s = fenetre->screen()) ecran = s->availableGeometry();
  const QRect actuelle = fenetre->geometry();
  // a size of nothing or below would hide the window for good
  const QSize mini = QSize(120, 80).boundedTo(ecran.size());
  auto borne = [](int v, int bas, int haut) { return std::clamp(v, bas, std::max(bas, haut)); };
  const int largeur = borne(place->largeur().value_or(actuelle.width()), mini.width(), ecran.width());
  const int hauteur = borne(place->hauteur().value_or(actuelle.height()), mini.height(), ecran.height());
  const int gauche = borne(place->gauche().value_or(actuelle.x()), ecran.left(), ecran.right() + 1 - largeur);
  const int haut = borne(place->haut().value_or(actuelle.y()), ecran.top(), ecran.bottom() + 1 - hauteur);
  fenetre->setGeometry(gauche, haut, largeur, hauteur);
  const int etat = place->etat().value_or(0);
  if (etat == 1) fenetre->showMinimized();
  else if (etat == 2) fenetre->showMaximized();
  hote_.SetDisposition(4);
}
