/*
 * Builds the options window around one set of held values, reglages, read from a settings file in
 * the constructor. The page builders create the controls in two kinds: simple ones are registered
 * with their member in cases_, spins_ or radios_ and copied back only when "&Configure" is
 * clicked, while the others store each change into reglages at once through their own handlers.
 * The registered ones are filled at construction and the others by FormActivate at the first show
 * and after the help or colour window closes. The flag remplit_ marks a fill by the program, so
 * that the handlers testing it don't take it for a user's change.
 */
#include "config/fenetre/CfgOptionsDlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>

#include "app/options/Acquisition.h"
#include "app/options/ui/OptionsDlg.h"
#include "base/Services.h"
#include "config/fenetre/AideConfig.h"
#include "config/fenetre/CfgOptionCouleurDlg.h"
#include "config/fenetre/MessagesConfig.h"
#include "graphvar/ui/outils/Hints.h"
#include "platform/BoiteCouleur.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"
#include "text/Dossiers.h"

namespace {
using R = TreglagesConfig;

// Checks the button whose id is item. An id the group doesn't have leaves every button clear; a
// value of 7 in a group of three shows no choice, and checkedId() then gives -1.
void Coche(QButtonGroup* g, int item) {
  if (QAbstractButton* b = g->button(item)) {
    b->setChecked(true);
    return;
  }
  // An exclusive group refuses to uncheck its current button, so exclusivity is lifted while all
  // are cleared and put back afterwards.
  g->setExclusive(false);
  for (QAbstractButton* b : g->buttons()) b->setChecked(false);
  g->setExclusive(true);
}

std::string Texte(const QLineEdit* e) { return e->text().toStdString(); }
void Montre(QLineEdit* e, const std::string& t) { e->setText(QString::fromStdString(t)); }

// The folder part of a file path; a bare file name gives an empty string.
QString DossierDe(const std::string& fichier) {
  return QString::fromStdString(std::filesystem::path(fichier).parent_path().string());
}
}  // namespace

TCfgOptionsDlg::TCfgOptionsDlg(std::string nom, QWidget* parent) : QDialog(parent), nomFichier(std::move(nom)) {
  setObjectName("CfgOptionsDlg");
  setWindowTitle(qs(MsgTitreOptionsConfig));
  setWindowFlags(windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
  ChoisitDossier = [this](QString& d) { return ChoixRepertoire(d, this); };
  ChoisitProgramme = [this] { return DemandeProgrammeAcquisition(this); };
  // Only the family is kept: a size or style picked in the font dialog is dropped. Cancelling
  // gives nullopt, which FontBtnClick takes as "change nothing".
  ChoisitPolice = [this](const QString& nom) -> std::optional<QString> {
    QFontDialog d(QFont(nom), this);
    if (ExecuteDialogue(d) != QDialog::Accepted) return std::nullopt;
    return d.selectedFont().family();
  };

  // the general file when there is one, else the administrator's own; what could not be read keeps its value
  std::error_code ec;
  // With the ec argument exists() returns false on an error instead of throwing, so a general file
  // that can't be reached falls through to the administrator's own.
  if (std::filesystem::exists(nomFichier, ec))
    LitIniFichier(nomFichier, reglages);
  else if (std::filesystem::exists(dossiers().NomFichierIni, ec))
    LitIniFichier(dossiers().NomFichierIni, reglages);

  auto* principal = new QVBoxLayout(this);
  // Ties the window's size to what its contents ask for; the user can't resize it.
  principal->setSizeConstraint(QLayout::SetFixedSize);
  auto* haut = new QHBoxLayout;
  Onglets = new QTabWidget;
  Onglets->setObjectName("Onglets");
  Onglets->setUsesScrollButtons(false);  // every page name in sight
  // The order must be that of MsgPages, which gives the tab names by index, and the loop below
  // runs to MsgPages.size(), so a new page needs an entry in both.
  QWidget* pages[] = {PageCalcul(),      PageAffichage(),   PageFichiers(), PageImprimante(),  PageAcquisition(),
                      PagePreferences(), PageGraphique(),   PageFenetres(), PageModelisation()};
  for (std::size_t i = 0; i < MsgPages.size(); ++i) Onglets->addTab(pages[i], qs(MsgPages[i]));
  haut->addWidget(Onglets, 1);
  auto* colonne = new QVBoxLayout;
  auto bouton = [&](std::string_view texte, const char* nomObjet, std::string_view hint = {}) {
    auto* b = new QPushButton(qs(texte));
    b->setObjectName(nomObjet);
    // Only a pointer goes to Hint, so the hint texts must be null-terminated. The default empty
    // view has a null data(), hence the test.
    if (!hint.empty()) Hint(b, hint.data());
    colonne->addWidget(b);
    return b;
  };
  OKBtn = bouton(MsgConfigure, "OKBtn", HintConfigure);
  BitBtn1 = bouton(MsgLibere, "BitBtn1", HintLibere);
  CancelBtn = bouton(MsgAbandon, "CancelBtn");
  BitBtn2 = bouton(MsgAide, "BitBtn2");
  colonne->addStretch();
  haut->addLayout(colonne);
  principal->addLayout(haut);
  principal->addWidget(new QLabel(qs(MsgAdministrateur)));
  // Sits outside the tabs but is registered like the pages' boxes, so it has to be created before
  // ControlesDepuisReglages runs below.
  OptionsCB = Case(MsgBlocageOptions, &R::BlocageOptions, "OptionsCB");
  principal->addWidget(OptionsCB);
  PanelHint = new QLabel;
  PanelHint->setObjectName("PanelHint");
  PanelHint->setFrameShape(QFrame::StyledPanel);
  PanelHint->setMinimumHeight(PanelHint->fontMetrics().height() + 6);
  principal->addWidget(PanelHint);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });

  // The colour window works on a reference to reglages, not a copy: what it stores is already in
  // this window's values when it closes.
  couleurs = new TCfgOptionCouleurDlg(reglages, this);
  aide = new TAideDlg(DossierDe(nomFichier).toStdString(), this);
  // The colour window's help button goes through this window's handler and so opens the same help
  // window.
  couleurs->aide = [this] { BitBtn2Click(); };

  // Walks the registered lists, so every page and OptionsCB must exist by now. The controls that
  // store by themselves are not filled here but by FormActivate, at the first show.
  ControlesDepuisReglages();
  // the long hint of the control under the mouse
  for (QWidget* w : findChildren<QWidget*>())
    if (!w->statusTip().isEmpty()) w->installEventFilter(this);
}

TCfgOptionsDlg::~TCfgOptionsDlg() = default;

// --- building the pages ---

QCheckBox* TCfgOptionsDlg::Case(const std::string_view texte, std::int32_t R::*m, const char* nom) {
  // Makes a check box tied to a member. No signal is connected: the member changes only when
  // ReglagesDepuisControles runs. Any value other than 0 shows as checked and is stored back as 1.
  auto* c = new QCheckBox(qs(texte));
  c->setObjectName(nom);
  cases_.emplace_back(c, m);
  return c;
}

QSpinBox* TCfgOptionsDlg::Spin(int mini, int maxi, std::int32_t R::*m, const char* nom) {
  auto* s = new QSpinBox;
  s->setObjectName(nom);
  // The range also limits what a file can bring in: with 3 to 7, a held 9 shows as 7, and
  // "&Configure" then writes 7.
  s->setRange(mini, maxi);
  s->setMaximumWidth(90);
  // A null member leaves the box out of spins_; the caller must then connect valueChanged and fill
  // the box itself, as is done for the bitmap sizes and the correlation digits.
  if (m) spins_.emplace_back(s, m);
  return s;
}

// Lays out n radio buttons with ids 0 to n - 1 in the order of items, which must hold at least n
// texts. For groups put in radios_ the id is the stored value itself, so reordering the texts
// changes the meaning of existing settings files. The button group belongs to groupe and is
// deleted with it.
QButtonGroup* TCfgOptionsDlg::Radios(QWidget* groupe, const std::string_view* items, int n, const char* nom) {
  auto* g = new QButtonGroup(groupe);
  g->setObjectName(nom);
  auto* l = new QVBoxLayout(groupe);
  for (int i = 0; i < n; ++i) {
    auto* b = new QRadioButton(qs(items[i]));
    g->addButton(b, i);
    l->addWidget(b);
  }
  return g;
}

// Makes a folder field that stores its text into the member at each change. textChanged also fires
// when the program sets the text, so Montre or clear() on the field is enough to change the
// setting, unless remplit_ is set.
QLineEdit* TCfgOptionsDlg::Dossier(std::string R::*m, const char* nom) {
  auto* e = new QLineEdit;
  e->setObjectName(nom);
  e->setReadOnly(true);
  e->setMinimumWidth(320);
  connect(e, &QLineEdit::textChanged, this, [this, e, m] {
    if (!remplit_) reglages.*m = Texte(e);
  });
  return e;
}

// Makes the button that chooses a folder for edit. The held folder is handed to ChoisitDossier,
// which replaces it in d; a false return leaves both the value and the field as they were.
// ChoisitDossier is looked up at each click, so one assigned after construction is used.
QPushButton* TCfgOptionsDlg::BoutonDossier(QLineEdit* edit, std::string R::*m, std::string_view hint,
                                           const char* nom) {
  auto* b = new QPushButton(qs(MsgChoisir));
  b->setObjectName(nom);
  Hint(b, hint.data());
  connect(b, &QPushButton::clicked, this, [this, edit, m] {
    QString d = QString::fromStdString(reglages.*m);
    if (!ChoisitDossier(d)) return;
    reglages.*m = d.toStdString();
    Montre(edit, reglages.*m);
  });
  return b;
}

QWidget* TCfgOptionsDlg::PageCalcul() {
  auto* p = new QWidget;
  auto* l = new QVBoxLayout(p);
  auto* g = new QGroupBox(qs(MsgDegreDerivee));
  DegreRG = Radios(g, MsgDegres.data(), 3, "DegreRG");
  // idClicked comes only from a user's click, not from setChecked, so when FormActivate checks the
  // held degree the number of points is not recomputed.
  connect(DegreRG, &QButtonGroup::idClicked, this, [this](int i) { DegreRGClick(i); });
  l->addWidget(g);
  auto* nombre = new QHBoxLayout;
  nombre->addWidget(new QLabel(qs(MsgNbreDerivee)));
  NbreEdit = new QLineEdit;
  NbreEdit->setObjectName("NbreEdit");
  // The count can't be typed: it moves only through the arrows and the degree, whose handlers take
  // each new value from the PointsDerivee functions.
  NbreEdit->setReadOnly(true);
  NbreEdit->setMaximumWidth(50);
  nombre->addWidget(NbreEdit);
  // Each call appends its button to the row, so the order of the calls is the order on screen.
  auto fleche = [&](Qt::ArrowType a, const char* nom) {
    auto* b = new QToolButton;
    b->setObjectName(nom);
    b->setArrowType(a);
    nombre->addWidget(b);
    return b;
  };
  NbreUp = fleche(Qt::UpArrow, "NbreUp");
  NbreDown = fleche(Qt::DownArrow, "NbreDown");
  nombre->addStretch();
  connect(NbreUp, &QToolButton::clicked, this, [this] { NbreSpinButtonUpClick(); });
  connect(NbreDown, &QToolButton::clicked, this, [this] { NbreSpinButtonDownClick(); });
  l->addLayout(nombre);
  auto* f = new QFormLayout;
  QSpinBox* ordre = Spin(3, 7, &R::OrdreLissage, "OrdreLissageSE");
  Hint(ordre, HintOrdreLissage.data());
  f->addRow(qs(MsgOrdreLissage), ordre);
  l->addLayout(f);
  l->addWidget(Case(MsgAngleEnDegre, &R::AngleEnDegre, "AngleEnDegreCB"));
  l->addWidget(Case(MsgExtrapole, &R::Extrapole, "ExtrapoleDerCB"));
  l->addStretch();
  return p;
}

QWidget* TCfgOptionsDlg::PageAffichage() {
  auto* p = new QWidget;
  auto* l = new QGridLayout(p);
  auto* tailles = new QGroupBox(qs(MsgTaillePoliceEcran));
  FontSizeRG = Radios(tailles, MsgTailles.data(), 2, "FontSizeRG");
  connect(FontSizeRG, &QButtonGroup::idClicked, this, [this](int i) {
    // Button 0 stands for 10 points and button 1 for 12; FormActivate does the reverse mapping and
    // the two must agree.
    reglages.TaillePolice = i == 0 ? 10 : 12;
    QFont f = TestEdit->font();
    f.setPointSize(reglages.TaillePolice);
    TestEdit->setFont(f);
  });
  l->addWidget(tailles, 0, 0);
  auto* couleursTexte = new QGroupBox;
  auto* fc = new QFormLayout(couleursTexte);
  // noms, membres, MsgCouleursTexte and CouleursTexte go together by index, and FormActivate has
  // its own copy of membres in the same order. A colour added or moved must be changed in all of
  // them, or a box would show one member and store into another.
  static const char* const noms[] = {"NomColor",  "CommentaireColor", "ExpressionColor",
                                     "UniteColor", "ResultatColor",   "NonExpColor"};
  static std::int32_t R::*const membres[] = {&R::CouleurNom,   &R::CouleurComm,     &R::CouleurExp,
                                              &R::CouleurUnite, &R::CouleurResultat, &R::CouleurNonExp};
  for (std::size_t i = 0; i < CouleursTexte.size(); ++i) {
    auto* b = new TBoiteCouleur;
    b->setObjectName(noms[i]);
    std::int32_t R::*m = membres[i];
    // m is captured by value because the box calls back long after the loop has moved on.
    b->changement = [this, m](TColor c) { reglages.*m = static_cast<std::int32_t>(c); };
    fc->addRow(qs(MsgCouleursTexte[i]), b);
    CouleursTexte[i] = b;
  }
  l->addWidget(couleursTexte, 0, 1, 3, 1);
  TestEdit = new QLineEdit(qs(MsgEchantillon));
  TestEdit->setObjectName("TestEdit");
  TestEdit->setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
  l->addWidget(TestEdit, 1, 0);
  FontBtn = new QPushButton(qs(MsgChoixPolice));
  FontBtn->setObjectName("FontBtn");
  connect(FontBtn, &QPushButton::clicked, this, [this] { FontBtnClick(); });
  l->addWidget(FontBtn, 2, 0);
  auto* f = new QFormLayout;
  f->addRow(qs(MsgChiffresSignif), Spin(3, 7, &R::Chiffres, "ChiffresSignifSE"));
  f->addRow(qs(MsgTexteGraphe), Spin(2, 20, &R::TexteGraphe, "SpinEditHauteur"));
  QSpinBox* nbre = Spin(8, 128, &R::NbreTexte, "NbreSE");
  Hint(nbre, HintTaille.data());
  f->addRow(qs(MsgNbreTexte), nbre);
  l->addLayout(f, 3, 0, 1, 2);
  l->addWidget(Case(MsgGraduationPi, &R::GraduationPi, "GraduationPiCB"), 4, 0);
  l->addWidget(Case(MsgMathPlayer, &R::MathPlayer, "UseMPCB"), 5, 0);
  l->setRowStretch(6, 1);
  return p;
}

QWidget* TCfgOptionsDlg::PageFichiers() {
  auto* p = new QWidget;
  auto* l = new QGridLayout(p);
  // The row counter advances with the last widget placed on a row, so the earlier ones on that row
  // use ligne without the increment.
  int ligne = 0;
  // the video folder (its button and label hidden), the network exchange, data, temporary, sounds and images ones
  VideoPathEdit = Dossier(&R::RepVideo, "VideoPathEdit");
  l->addWidget(VideoPathEdit, ligne++, 1);
  GroupePathEdit = Dossier(&R::RepGroupe, "GroupePathEdit");
  GroupePathBtn = BoutonDossier(GroupePathEdit, &R::RepGroupe, HintGroupe, "GroupePathBtn");
  l->addWidget(new QLabel(qs(MsgReseau)), ligne, 0);
  l->addWidget(GroupePathEdit, ligne, 1);
  l->addWidget(GroupePathBtn, ligne++, 2);
  DataPathEdit = Dossier(&R::RepData, "DataPathEdit");
  // The only folder field that can be typed in; the text goes into RepData at each keystroke
  // through the field's handler.
  DataPathEdit->setReadOnly(false);
  RepertoireDataBtn = BoutonDossier(DataPathEdit, &R::RepData, HintData, "RepertoireDataBtn");
  RazRepDataBtn = new QPushButton(qs(MsgMesDocuments));
  RazRepDataBtn->setObjectName("RazRepDataBtn");
  Hint(RazRepDataBtn, HintRazData.data());
  // Setting the two fields is enough: their handlers put the user's folder into RepData and empty
  // RepVideo.
  connect(RazRepDataBtn, &QPushButton::clicked, this, [this] {
    Montre(DataPathEdit, dossiers().RepertoireUtilisateur);
    VideoPathEdit->clear();
  });
  l->addWidget(DataPathEdit, ligne, 1);
  l->addWidget(RepertoireDataBtn, ligne, 2);
  l->addWidget(RazRepDataBtn, ligne++, 3);
  TempDirEdit = Dossier(&R::RepTemp, "TempDirEdit");
  SpeedButton1 = BoutonDossier(TempDirEdit, &R::RepTemp, HintRepertoire, "SpeedButton1");
  l->addWidget(new QLabel(qs(MsgRepTemporaire)), ligne, 0);
  l->addWidget(TempDirEdit, ligne, 1);
  l->addWidget(SpeedButton1, ligne++, 2);
  wavpathEdit = Dossier(&R::RepSon, "wavpathEdit");
  wavDirBtn = BoutonDossier(wavpathEdit, &R::RepSon, HintRepertoire, "wavDirBtn");
  l->addWidget(wavpathEdit, ligne, 1);
  l->addWidget(wavDirBtn, ligne++, 2);
  ImagesPathEdit = Dossier(&R::RepImages, "ImagesPathEdit");
  ImagesDirBtn = BoutonDossier(ImagesPathEdit, &R::RepImages, HintRepertoire, "ImagesDirBtn");
  l->addWidget(ImagesPathEdit, ligne, 1);
  l->addWidget(ImagesDirBtn, ligne++, 2);
  auto* f = new QFormLayout;
  XmaxBmpSE = Spin(640, 2048, nullptr, "XmaxBmpSE");
  YmaxBmpSE = Spin(480, 2048, nullptr, "YmaxBmpSE");
  // Connected after Spin has set the range, so the jump of a new box from 0 to 640 is not stored
  // over the width read from the file.
  connect(XmaxBmpSE, &QSpinBox::valueChanged, this, [this](int v) {
    if (!remplit_) reglages.XmaxBitmap = v;
  });
  connect(YmaxBmpSE, &QSpinBox::valueChanged, this, [this](int v) {
    if (!remplit_) reglages.YmaxBitmap = v;
  });
  f->addRow(qs(MsgLargeur), XmaxBmpSE);
  f->addRow(qs(MsgHauteur), YmaxBmpSE);
  l->addLayout(f, ligne++, 1);
  // The empty row after the last one takes the spare height and keeps the others together at the
  // top.
  l->setRowStretch(ligne, 1);
  return p;
}

QWidget* TCfgOptionsDlg::PageImprimante() {
  auto* p = new QWidget;
  auto* l = new QGridLayout(p);
  auto* tailles = new QGroupBox(qs(MsgTaillePoliceImpr));
  FontSizeImprRG = Radios(tailles, MsgTailles.data(), 2, "FontSizeImprRG");
  connect(FontSizeImprRG, &QButtonGroup::idClicked, this,
          [this](int i) { reglages.TaillePoliceImpr = i == 0 ? 10 : 12; });
  l->addWidget(tailles, 0, 0);
  auto* epaisseur = new QGroupBox(qs(MsgEpaisseur));
  auto* fe = new QFormLayout(epaisseur);
  fe->addRow(qs(MsgEpaisseurs[0]), Spin(1, 5, &R::WidthAxe, "WidthAxeSE"));
  fe->addRow(qs(MsgEpaisseurs[1]), Spin(1, 5, &R::WidthGrad, "WidthGradSE"));
  fe->addRow(qs(MsgEpaisseurs[2]), Spin(1, 5, &R::WidthCourbe, "WidthCourbeSE"));
  l->addWidget(epaisseur, 0, 1);
  auto* f = new QFormLayout;
  f->addRow(qs(MsgMaxCopies), Spin(1, 36, &R::Copies, "MaxCopiesSE"));
  l->addLayout(f, 1, 0, 1, 2);
  int ligne = 2;
  // A braced list is evaluated from left to right, so the boxes are created and placed in the
  // order written.
  for (QCheckBox* c : {Case(MsgMonochrome, &R::Monochrome, "MonochromeCB"),
                       Case(MsgGraduationCm, &R::GraduationCm, "GradCmCB"),
                       Case(MsgGrillePrint, &R::GrillePrint, "GridPrintCB"),
                       Case(MsgPbMemoire, &R::PbMemoire, "PbMemoirePrintCB"), Case(MsgPermute, &R::Permute, "PermuteCB")})
    l->addWidget(c, ligne++, 0, 1, 2);
  l->setRowStretch(ligne, 1);
  return p;
}

QWidget* TCfgOptionsDlg::PageAcquisition() {
  auto* p = new QWidget;
  auto* l = new QGridLayout(p);
  AcqListBox = new QListWidget;
  AcqListBox->setObjectName("AcqListBox");
  l->addWidget(AcqListBox, 0, 0, 3, 1);
  AddAcqBtn = new QPushButton(qs(MsgAjouterAcq));
  AddAcqBtn->setObjectName("AddAcqBtn");
  DelAcqBtn = new QPushButton(qs(MsgEnleverAcq));
  DelAcqBtn->setObjectName("DelAcqBtn");
  connect(AddAcqBtn, &QPushButton::clicked, this, [this] { AddAcqBtnClick(); });
  connect(DelAcqBtn, &QPushButton::clicked, this, [this] { DelAcqBtnClick(); });
  l->addWidget(AddAcqBtn, 0, 1);
  l->addWidget(DelAcqBtn, 1, 1);
  auto* video = new QGroupBox(qs(MsgModeVideo));
  radios_.emplace_back(Radios(video, MsgModesVideo.data(), 4, "ModeVideoRG"), &R::ModeVideo);
  l->addWidget(video, 2, 1);
  l->addWidget(Case(MsgDataTrie, &R::DataTrie, "TriCB"), 3, 0, 1, 2);
  l->addWidget(Case(MsgDataModif, &R::DataModif, "DataCanModifCB"), 4, 0, 1, 2);
  l->addWidget(Case(MsgSaveCfgAcq, &R::SaveCfgAcq, "SaveCfgAcqCB"), 5, 0, 1, 2);
  return p;
}

QWidget* TCfgOptionsDlg::PagePreferences() {
  auto* p = new QWidget;
  auto* l = new QGridLayout(p);
  MenuPermisCLB = new QListWidget;
  MenuPermisCLB->setObjectName("MenuPermisCLB");
  Hint(MenuPermisCLB, HintModules.data());
  // Row i stands for bit i of Menus. The loops over NbreModules use item(i) without a test, so
  // MsgModulesConfig must have at least that many names.
  for (std::string_view m : MsgModulesConfig) {
    auto* item = new QListWidgetItem(qs(m), MenuPermisCLB);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  // Connected once the items exist and are unchecked, so building the list doesn't touch Menus.
  connect(MenuPermisCLB, &QListWidget::itemChanged, this, [this] {
    if (remplit_) return;
    // Keeps the bits above the modules and rebuilds the others from the boxes. Were there 4
    // modules, the mask would be 15: a Menus of 0x35 keeps 0x30 and takes its low four bits from
    // the ticks. NbreModules must stay below 32 for the shift to be defined.
    std::uint32_t bits = static_cast<std::uint32_t>(reglages.Menus) & ~((1u << NbreModules) - 1);
    for (int i = 0; i < NbreModules; ++i)
      if (MenuPermisCLB->item(i)->checkState() == Qt::Checked) bits |= 1u << i;
    reglages.Menus = static_cast<std::int32_t>(bits);
  });
  l->addWidget(MenuPermisCLB, 0, 0, 5, 1);
  // Makes a button that replaces the whole of Menus with a fixed set, the bits above the modules
  // included, unlike ticking a box, which keeps them. The list is then redrawn from the new bits.
  auto preset = [&](std::string_view texte, const char* nom, std::uint32_t bits, int ligne) {
    auto* b = new QPushButton(qs(texte));
    b->setObjectName(nom);
    connect(b, &QPushButton::clicked, this, [this, bits] {
      reglages.Menus = static_cast<std::int32_t>(bits);
      ModulesDepuisBits();
    });
    l->addWidget(b, ligne, 1);
    return b;
  };
  ToutModuleBtn = preset(MsgTous, "ToutModuleBtn", ModulesTous, 0);
  AucunBtn = preset(MsgAucun, "AucunBtn", 0, 1);
  BiochimieBtn = preset(MsgBiochimie, "BiochimieBtn", ModulesBiochimie, 2);
  PhysiqueBtn = preset(MsgPhysique, "PhysiqueBtn", ModulesPhysique, 3);
  l->addWidget(Case(MsgSauvegarde, &R::SauvegardeActive, "SauvegardeCB"), 5, 0, 1, 2);
  return p;
}

QWidget* TCfgOptionsDlg::PageGraphique() {
  auto* p = new QWidget;
  auto* l = new QGridLayout(p);
  auto* incert = new QGroupBox(qs(MsgIncertitudes));
  radios_.emplace_back(Radios(incert, MsgIncertItems.data(), 3, "IncertitudeRG"), &R::IncertRect);
  l->addWidget(incert, 0, 0);
  auto* ellipses = new QGroupBox(qs(MsgTailleEllipses));
  radios_.emplace_back(Radios(ellipses, MsgEllipseItems.data(), 3, "CoeffEllipseRG"), &R::CoeffEllipse);
  l->addWidget(ellipses, 0, 1);
  auto* trace = new QGroupBox(qs(MsgTraceDefaut));
  radios_.emplace_back(Radios(trace, MsgTraceItems.data(), 3, "TraceDefautRG"), &R::TracePoint);
  l->addWidget(trace, 1, 0);
  auto* f = new QFormLayout;
  QSpinBox* point = Spin(1, 20, &R::TaillePoint, "DimPointSE");
  Hint(point, HintTaille.data());
  f->addRow(qs(MsgTaillePoints), point);
  f->addRow(qs(MsgEpaisseurTraits), Spin(1, 5, &R::WidthEcran, "WidthEcranSE"));
  AxeColorCombo = new TBoiteCouleur;
  AxeColorCombo->setObjectName("AxeColorCombo");
  // Stored at once, not at "&Configure". FormActivate selects the held colour again after the
  // colour window, which has an axis colour of its own.
  AxeColorCombo->changement = [this](TColor c) { reglages.CouleurAxe = static_cast<std::int32_t>(c); };
  f->addRow(qs(MsgCouleurAxes), AxeColorCombo);
  OptionsBtn = new QPushButton(qs(MsgCouleursCourbes));
  OptionsBtn->setObjectName("OptionsBtn");
  Hint(OptionsBtn, MsgCouleursCourbes.data());
  connect(OptionsBtn, &QPushButton::clicked, this, [this] { OptionsBtnClick(); });
  f->addRow(OptionsBtn);
  l->addLayout(f, 1, 1);
  int ligne = 2;
  for (QCheckBox* c : {Case(MsgUnitePar, &R::UnitePar, "UniteParCB"), Case(MsgEllipses, &R::Ellipse, "IncertitudeCB"),
                       Case(MsgGrille, &R::Grille, "GrilleCB"), Case(MsgAxesZero, &R::ZeroGradue, "GraduationZeroCB")})
    l->addWidget(c, ligne++, 0, 1, 2);
  l->setRowStretch(ligne, 1);
  return p;
}

QWidget* TCfgOptionsDlg::PageFenetres() {
  auto* p = new QWidget;
  auto* l = new QVBoxLayout(p);
  auto* g = new QGroupBox(qs(MsgDisposition));
  radios_.emplace_back(Radios(g, MsgDispositions.data(), 5, "FenetreRG"), &R::Disposition);
  l->addWidget(g);
  l->addWidget(Case(MsgClavierGraphe, &R::Clavier, "ClavierAvecGrapheCB"));
  l->addStretch();
  return p;
}

QWidget* TCfgOptionsDlg::PageModelisation() {
  auto* p = new QWidget;
  auto* l = new QVBoxLayout(p);
  for (QCheckBox* c : {Case(MsgModelePourCent, &R::ModelePourCent, "ModelePourCentCB"),
                       Case(MsgModeleManuel, &R::ModeleManuel, "ModeleManuelCB"),
                       Case(MsgLevenberg, &R::Levenberg, "LevenbergCB"),
                       Case(MsgAjusteAutoLin, &R::AjusteAutoLin, "AjustageAutoLinCB"),
                       Case(MsgAjusteAutoGr, &R::AjusteAutoGr, "AjustageAutoGrCB"), Case(MsgChi2, &R::Chi2, "UseChi2CB"),
                       Case(MsgAfficheCorrel, &R::AfficheCorrel, "AfficheCorrel"),
                       Case(MsgBandeConfiance, &R::BandeConfiance, "BandeConfianceCB")})
    l->addWidget(c);
  auto* f = new QFormLayout;
  // No member is given because FormActivate fills this box and stores the limited value itself.
  ChiffreCorrelSE = Spin(2, 7, nullptr, "ChiffreCorrelSE");
  connect(ChiffreCorrelSE, &QSpinBox::valueChanged, this, [this](int v) {
    if (!remplit_) reglages.ChiffresCorrel = v;
  });
  f->addRow(qs(MsgChiffresCorrel), ChiffreCorrelSE);
  l->addLayout(f);
  l->addStretch();
  return p;
}

// --- values and controls ---

void TCfgOptionsDlg::ControlesDepuisReglages() {
  remplit_ = true;
  // Runs once, from the constructor. FormActivate leaves these controls alone, so ticks and
  // numbers not yet stored survive a visit to the help or colour window.
  for (auto [c, m] : cases_) c->setChecked(reglages.*m != 0);
  for (auto [s, m] : spins_) s->setValue(reglages.*m);
  for (auto [g, m] : radios_) Coche(g, reglages.*m);
  remplit_ = false;
}

void TCfgOptionsDlg::ReglagesDepuisControles() {
  // The only place where the registered controls reach reglages; until it runs, their members
  // still hold the values that were read. A group with no button checked stores -1.
  for (auto [c, m] : cases_) reglages.*m = c->isChecked();
  for (auto [s, m] : spins_) reglages.*m = s->value();
  for (auto [g, m] : radios_) reglages.*m = g->checkedId();
}

void TCfgOptionsDlg::AfficheNombre() { NbreEdit->setText(QString::number(reglages.NbreDerivee)); }

void TCfgOptionsDlg::AfficheAcquisition() {
  AcqListBox->clear();
  // The list follows the order of reglages.Acquisition, so row n is its nth element;
  // DelAcqBtnClick depends on that.
  for (const std::string& p : reglages.Acquisition) AcqListBox->addItem(QString::fromStdString(NomAcquisitionAffiche(p)));
}

void TCfgOptionsDlg::ModulesDepuisBits() {
  // Each setCheckState that changes an item fires itemChanged, whose handler would rebuild Menus
  // from boxes only partly filled. With Menus 6 and all boxes clear, ticking row 1 would store 2,
  // and row 2 would then be read as off.
  remplit_ = true;
  for (int i = 0; i < NbreModules; ++i)
    MenuPermisCLB->item(i)->setCheckState(static_cast<std::uint32_t>(reglages.Menus) >> i & 1u ? Qt::Checked
                                                                                                : Qt::Unchecked);
  remplit_ = false;
}

void TCfgOptionsDlg::FormActivate() {
  remplit_ = true;
  AxeColorCombo->SelectionneCouleur(static_cast<TColor>(reglages.CouleurAxe));
  // the spin edits take their ranges: a held height of 360 shows, and is stored, as 480
  XmaxBmpSE->setValue(reglages.XmaxBitmap);
  YmaxBmpSE->setValue(reglages.YmaxBitmap);
  // The valueChanged handlers store nothing while remplit_ is set, so the limited values are
  // copied back by hand: a width of 3000 is held as 2048 from here on.
  reglages.XmaxBitmap = XmaxBmpSE->value();
  reglages.YmaxBitmap = YmaxBmpSE->value();
  AfficheNombre();
  // Degrees count from 1 and button ids from 0: degree 2 checks button 1.
  Coche(DegreRG, reglages.DegreDerivee - 1);
  Coche(FontSizeRG, reglages.TaillePolice == 10 ? 0 : 1);
  Coche(FontSizeImprRG, reglages.TaillePoliceImpr == 10 ? 0 : 1);
  // Any size other than 10 counts as 12, as the buttons show: a held 11 becomes 12.
  reglages.TaillePolice = reglages.TaillePolice == 10 ? 10 : 12;
  reglages.TaillePoliceImpr = reglages.TaillePoliceImpr == 10 ? 10 : 12;
  ModulesDepuisBits();
  // ModulesDepuisBits has just put the flag back to false, so it must be raised again for the rest
  // of the fill.
  remplit_ = true;
  static std::int32_t R::*const membres[] = {&R::CouleurNom,   &R::CouleurComm,     &R::CouleurExp,
                                              &R::CouleurUnite, &R::CouleurResultat, &R::CouleurNonExp};
  for (std::size_t i = 0; i < CouleursTexte.size(); ++i)
    CouleursTexte[i]->SelectionneCouleur(static_cast<TColor>(reglages.*membres[i]));
  // An empty RepData means the user's own folder. It is shown by its path here and OKBtnClick
  // turns it back to empty for the files.
  if (reglages.RepData.empty()) reglages.RepData = dossiers().RepertoireUtilisateur;
  remplit_ = false;
  // the folders' edits hold their values
  Montre(DataPathEdit, reglages.RepData);
  Montre(VideoPathEdit, reglages.RepVideo);
  Montre(GroupePathEdit, reglages.RepGroupe);
  Montre(wavpathEdit, reglages.RepSon);
  Montre(ImagesPathEdit, reglages.RepImages);
  Montre(TempDirEdit, reglages.RepTemp);
  AfficheAcquisition();
  remplit_ = true;
  ChiffreCorrelSE->setValue(reglages.ChiffresCorrel);
  reglages.ChiffresCorrel = ChiffreCorrelSE->value();
  remplit_ = false;
}

void TCfgOptionsDlg::showEvent(QShowEvent* e) {
  // The dynamic property is unset, hence false, until the first show. Later shows must not fill
  // the controls again from the held values. The add and remove buttons are updated separately
  // since FormActivate doesn't do it.
  const bool premiere = !property("montre").toBool();
  setProperty("montre", true);
  if (premiere) {
    FormActivate();
    MajBoutonsAcq();
  }
  QDialog::showEvent(e);
}

bool TCfgOptionsDlg::eventFilter(QObject* objet, QEvent* e) {
  // Installed by the constructor on the widgets that had a status tip by then. Only entering is
  // handled, so the last hint stays when the mouse leaves, and the event still goes on to its
  // widget.
  if (e->type() == QEvent::Enter)
    if (auto* w = qobject_cast<QWidget*>(objet)) PanelHint->setText(w->statusTip());
  return QDialog::eventFilter(objet, e);
}

// --- the handlers ---

void TCfgOptionsDlg::OKBtnClick() {
  // Must come first: before it, reglages lacks what was changed in the registered controls.
  ReglagesDepuisControles();
  // A copy is written so that emptying RepData for the files doesn't change the folder held by the
  // window, which stays open if a write fails.
  TreglagesConfig ecrits = reglages;
  if (ecrits.RepData == dossiers().RepertoireUtilisateur) ecrits.RepData.clear();
  std::string erreurs;
  // Both files are tried even if the first fails, and the messages are joined one to a line. A
  // file written before or after a failure stays written.
  for (const std::string& nom : {nomFichier, dossiers().NomFichierIni}) {
    std::string erreur;
    if (!EcritIniFichier(nom, ecrits, &erreur)) erreurs += (erreurs.empty() ? "" : "\n") + erreur;
  }
  if (!erreurs.empty()) {
    AfficheErreur(erreurs);
    return;
  }
  accept();
}

// Deletes the general file only and writes nothing, so changes made in the window are lost when it
// closes. The administrator's own file is left as it is.
void TCfgOptionsDlg::BitBtn1Click() {
  std::string erreur;
  if (!EffaceIniFichier(nomFichier, &erreur)) {
    AfficheErreur(erreur);
    return;
  }
  accept();
}

void TCfgOptionsDlg::BitBtn2Click() {
  ExecuteDialogue(*aide);
  FormActivate();
}

void TCfgOptionsDlg::OptionsBtnClick() {
  ExecuteDialogue(*couleurs);
  FormActivate();
}

void TCfgOptionsDlg::NbreSpinButtonUpClick() {
  reglages.NbreDerivee = PointsDeriveePlus(reglages.NbreDerivee);
  AfficheNombre();
}

void TCfgOptionsDlg::NbreSpinButtonDownClick() {
  // The downward step is given the degree as well as the count; the upward one takes the count
  // alone.
  reglages.NbreDerivee = PointsDeriveeMoins(reglages.NbreDerivee, reglages.DegreDerivee);
  AfficheNombre();
}

void TCfgOptionsDlg::DegreRGClick(int item) {
  // The new degree is stored before the count is adapted, since PointsDeriveePourDegre is passed
  // the held degree.
  reglages.DegreDerivee = item + 1;
  reglages.NbreDerivee = PointsDeriveePourDegre(reglages.NbreDerivee, reglages.DegreDerivee);
  AfficheNombre();
}

void TCfgOptionsDlg::FontBtnClick() {
  const std::optional<QString> nom = ChoisitPolice(QString::fromStdString(reglages.PoliceGraphe));
  if (!nom) return;
  reglages.PoliceGraphe = nom->toStdString();
  // Starts from the sample's current font so that its point size is kept and only the family
  // changes.
  QFont f = TestEdit->font();
  f.setFamily(*nom);
  TestEdit->setFont(f);
}

void TCfgOptionsDlg::AddAcqBtnClick() {
  const std::string chemin = ChoisitProgramme();
  // The order of the tests matters, as AjouteProgConfig does the adding. An empty path, a full
  // list or a program already listed ends the test early without a message; only a program that
  // AjouteProgConfig refuses is reported.
  if (!chemin.empty() && reglages.Acquisition.size() < MaxProgConfig && !reglages.Acquisition.count(chemin) &&
      !AjouteProgConfig(reglages, chemin))
    AfficheErreur(MessageProgrammeRefuse(chemin));
  AfficheAcquisition();
  MajBoutonsAcq();
}

void TCfgOptionsDlg::DelAcqBtnClick() {
  const int ligne = AcqListBox->currentRow();
  // currentRow() is -1 when no row is selected; nothing is removed then.
  if (ligne >= 0 && ligne < static_cast<int>(reglages.Acquisition.size()))
    reglages.Acquisition.erase(std::next(reglages.Acquisition.begin(), ligne));
  AfficheAcquisition();
  MajBoutonsAcq();
}

void TCfgOptionsDlg::MajBoutonsAcq() {
  // Adding stops at MaxProgConfig programs and removing at none. Call this after each change to
  // the list, as both handlers do.
  AddAcqBtn->setEnabled(reglages.Acquisition.size() < MaxProgConfig);
  DelAcqBtn->setEnabled(!reglages.Acquisition.empty());
}
