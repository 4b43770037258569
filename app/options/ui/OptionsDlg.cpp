/*
 * Builds a tabbed dialog over settings that live outside it, in shared objects reached through
 * functions such as reglages(). Each tab builder creates its controls and registers bindings,
 * pairs of closures that copy an option into its control and back. The constructor builds the tabs
 * first and reads the settings files afterwards; showing the dialog then runs the forward
 * closures, and OK runs the backward ones before saving. Other handlers write straight to the
 * settings, so their bindings have an empty way back or write the same value again. The flag
 * remplit_ keeps signals raised by the filling from being taken for user edits.
 */
#include "app/options/ui/OptionsDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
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
#include <memory>

#include "app/options/ui/ConstanteUnivDlg.h"
#include "app/options/ui/ControlesOptions.h"
#include "app/options/ui/OptionCouleurDlg.h"
#include "app/options/Acquisition.h"
#include "app/options/FichiersReglages.h"
#include "app/options/MessagesOptions.h"
#include "app/options/OptionsProgramme.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "graphvar/fit/OptionsModele.h"
#include "model/ReglagesGraphe.h"
#include "platform/BoiteCouleur.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"
#include "text/Dossiers.h"

namespace {
std::string ss(const QString& t) { return t.toStdString(); }

// Bits 0 to 30, one for each module number that ModuleClick accepts; bit 31 stays clear.
constexpr uint32_t TousModules = 0x7FFFFFFF;
// the presets clear these bits after "&Tous"
constexpr uint32_t MasqueBiochimie = (1u << 0) | (1u << 11) | (1u << 13) | (1u << 14);
constexpr uint32_t MasquePhysique = 1u << 12;

QCheckBox* Case(QWidget* parent, std::string_view texte, const char* nom) {
  auto* c = new QCheckBox(qs(texte), parent);
  c->setObjectName(nom);
  return c;
}

// A group box of radio buttons, one per item; the button group numbers them from 0.
template <size_t N>
QGroupBox* Radios(QWidget* parent, std::string_view titre, const std::array<std::string_view, N>& items,
                  QButtonGroup*& groupe, const char* nom, bool horizontal = false) {
  // With nom "DegreRG" the group is named "DegreRG", the box "DegreRGBoite" and the buttons
  // "DegreRG0", "DegreRG1" and so on. The group is handed back through groupe, so Radios must run
  // before the matching LieRadio or connect uses that member. The box owns both the group and the
  // buttons.
  auto* boite = new QGroupBox(qs(titre), parent);
  boite->setObjectName(QString(nom) + "Boite");
  // The cast gives both branches a common type: QHBoxLayout* and QVBoxLayout* do not convert to
  // each other.
  QBoxLayout* l = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(boite)) : new QVBoxLayout(boite);
  groupe = new QButtonGroup(boite);
  groupe->setObjectName(nom);
  for (size_t i = 0; i < N; ++i) {
    auto* b = new QRadioButton(qs(items[i]), boite);
    b->setObjectName(QString("%1%2").arg(nom).arg(i));
    groupe->addButton(b, static_cast<int>(i));
    l->addWidget(b);
  }
  return boite;
}

// An item without a button leaves the present choice as it is. Checking a button from code does
// not emit idClicked, so filling the dialog does not run handlers such as DegreClick.
void Choisit(QButtonGroup* g, int item) {
  if (QAbstractButton* b = g->button(item)) b->setChecked(true);
}

// A folder typed or chosen that exists, without its final '/' unless barreFinale.
bool DossierExistant(std::string& d, bool barreFinale) {
  std::error_code ec;
  // Relative paths are refused, whatever the current directory. The error_code overload makes an
  // unreadable path count as missing instead of throwing.
  if (d.empty() || d.front() != '/' || !std::filesystem::is_directory(d, ec)) return false;
  // The string is changed only once the folder has been accepted. The size test keeps the root "/"
  // whole, since removing its slash would leave an empty path.
  if (barreFinale) AjouteAntiSlash(d);
  else if (d.size() > 1) EnleveAntiSlash(d);
  return true;
}
}  // namespace

// Returns the chosen path, or an empty string when the dialog is cancelled, which the add button
// of the acquisition tab takes as nothing to add.
std::string DemandeProgrammeAcquisition(QWidget* parent) {
  QFileDialog d(parent, qs(MsgTitreProgAcquisition));
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setFileMode(QFileDialog::ExistingFile);
  if (ExecuteDialogue(d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
  return ss(d.selectedFiles().first());
}

// The bindings made by the tab builders hold references to the options, not copies, so the
// settings can be read after the controls exist: the values reach the controls at the next
// FormActivate. The referenced settings objects must therefore outlive the dialog and stay at the
// same address.
TOptionsDlg::TOptionsDlg(const std::string& repertoireProgramme, QWidget* parent) : QDialog(parent) {
  setObjectName("OptionsDlg");
  setWindowTitle(qs(MsgTitreOptions));
  // A replaceable function, so that the add button can get a path without opening a file dialog.
  ChoisitProgramme = [this] { return DemandeProgrammeAcquisition(this); };
  auto* l = new QVBoxLayout(this);
  Onglets = new QTabWidget(this);
  Onglets->setObjectName("Onglets");
  // Each builder returns a widget without a parent, which addTab takes over. The builders also
  // fill the control members, and the order of these calls is the order in which the bindings
  // later run.
  Onglets->addTab(OngletCalcul(), qs(MsgOngletCalcul));
  Onglets->addTab(OngletAffichage(), qs(MsgOngletAffichage));
  Onglets->addTab(OngletRepertoires(), qs(MsgOngletRepertoires));
  Onglets->addTab(OngletImprimante(), qs(MsgOngletImprimante));
  Onglets->addTab(OngletAcquisition(), qs(MsgOngletAcquisition));
  Onglets->addTab(OngletPreferences(), qs(MsgOngletPreferences));
  Onglets->addTab(OngletGraphique(), qs(MsgOngletGraphique));
  l->addWidget(Onglets, 1);
  auto* bas = new QHBoxLayout;
  bas->addWidget(Radios(this, MsgFenetres, MsgFenetresItems, FenetreRG, "FenetreRG", true), 1);
  LieRadio(FenetreRG, [] { return optionsProgramme().Disposition; },
           [](int i) { optionsProgramme().Disposition = i; });
  const TboutonsDialogue boutons = RangeeBoutons(
      *this, *bas, {MsgBoutonOK, MsgBoutonAbandon, MsgBoutonAide, "OKBtn", "AbandonBtn", "AideBtn"}, true);
  OKBtn = boutons.ok;
  AbandonBtn = boutons.abandon;
  AideBtn = boutons.aide;
  l->addLayout(bas);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });

  // both settings files into the options
  try {
    LitConfigDemarrage(repertoireProgramme);
  } catch (...) {
    // a settings file never stops the program: what was read stays
  }
  // Set here and not in the tab builder, because configGeneraleChargee is read once the settings
  // files have been tried.
  BloqueLabel1->setVisible(etatOptions().configGeneraleChargee);
  BloqueLabel2->setVisible(etatOptions().configGeneraleChargee);
}

// ---------------------------------------------------------------------------------------------------------------
// bindings

void TOptionsDlg::Lie(QWidget* controle, std::function<void()> versControle, std::function<void()> versOption) {
  // Bindings run in the order they were added. Both functions are called without a test, so a
  // control with nothing to write back must pass an empty lambda; a null std::function would throw
  // when called.
  liaisons_.push_back({controle, std::move(versControle), std::move(versOption)});
}

// The closures keep a reference to the caller's option, so it must be a lasting object such as a
// member of the settings, not a local variable.
void TOptionsDlg::LieCase(QCheckBox* c, bool& option) {
  Lie(c, [c, &option] { c->setChecked(option); }, [c, &option] { option = c->isChecked(); });
}

// A QSpinBox clamps what setValue gives it, so an option outside the range is brought inside it by
// showing the dialog and pressing OK: 12 in a box limited to 8 shows 8, and 8 is stored. As in
// LieCase, option must outlive the dialog.
void TOptionsDlg::LieSpin(QSpinBox* s, int& option) {
  Lie(s, [s, &option] { s->setValue(option); }, [s, &option] { option = s->value(); });
}

// lit turns the option into a button number and ecrit does the reverse, so options that do not
// count from 0 can share this binding. The control recorded is the box around the buttons, or null
// for an empty group.
void TOptionsDlg::LieRadio(QButtonGroup* g, std::function<int()> lit, std::function<void(int)> ecrit) {
  QWidget* boite = g->buttons().isEmpty() ? nullptr : g->buttons().first()->parentWidget();
  Lie(boite, [g, lit] { Choisit(g, lit()); }, [g, ecrit] {
    // checkedId is -1 when no button is checked; the option then keeps its value.
    if (g->checkedId() >= 0) ecrit(g->checkedId());
  });
}

// ---------------------------------------------------------------------------------------------------------------
// tabs

QWidget* TOptionsDlg::OngletCalcul() {
  auto* w = new QWidget;
  auto& rc = reglages();
  auto& om = optionsModele();
  auto* g = new QGridLayout(w);
  g->addWidget(Radios(w, MsgDeriveeMethode, MsgDeriveeDegres, DegreRG, "DegreRG"), 0, 0);
  connect(DegreRG, &QButtonGroup::idClicked, this, [this](int i) { DegreClick(i); });
  // Buttons count from 0 and degrees from 1: degree 2 checks button 1, and button 1 stores degree
  // 2. DegreClick has already stored a clicked degree, so OK writes the same value again.
  LieRadio(DegreRG, [] { return reglages().DeriveeDegre - 1; }, [](int i) { reglages().DeriveeDegre = i + 1; });

  auto* nbre = new QGroupBox(qs(MsgDeriveeNombre), w);
  auto* ln = new QHBoxLayout(nbre);
  // This field has no binding: AfficheNbre fills it from DeriveeNbrePoints, at each FormActivate
  // and after each handler that changes the number.
  NbreEdit = new QLineEdit(nbre);
  NbreEdit->setObjectName("NbreEdit");
  NbreEdit->setMaximumWidth(60);
  NbreDownBtn = new QToolButton(nbre);
  NbreDownBtn->setObjectName("NbreDownBtn");
  NbreDownBtn->setArrowType(Qt::DownArrow);
  NbreUpBtn = new QToolButton(nbre);
  NbreUpBtn->setObjectName("NbreUpBtn");
  NbreUpBtn->setArrowType(Qt::UpArrow);
  ln->addWidget(NbreEdit);
  ln->addWidget(NbreDownBtn);
  ln->addWidget(NbreUpBtn);
  ln->addStretch();
  connect(NbreUpBtn, &QToolButton::clicked, this, [this] { NbreUpClick(); });
  connect(NbreDownBtn, &QToolButton::clicked, this, [this] { NbreDownClick(); });
  connect(NbreEdit, &QLineEdit::textEdited, this, [this] { modifDerivee = true; });
  ExtrapoleDerCB = Case(nbre, MsgDeriveeExtrapole, "ExtrapoleDerCB");
  auto* vn = new QVBoxLayout;
  vn->addWidget(nbre);
  vn->addWidget(ExtrapoleDerCB);
  g->addLayout(vn, 0, 1);
  LieCase(ExtrapoleDerCB, rc.DeriveeExtrapole);

  auto* divers = new QFormLayout;
  OrdreLissageSE = SpinNomme(w, 1, 32, "OrdreLissageSE");
  divers->addRow(qs(MsgOrdreLissage), OrdreLissageSE);
  LieSpin(OrdreLissageSE, rc.OrdreFiltrage);
  g->addLayout(divers, 1, 0);
  g->addWidget(Radios(w, MsgTaillePoliceCalcul, std::array<std::string_view, 3>{"10", "12", "14"}, PoliceMemoRG,
                      "PoliceMemoRG", true),
               1, 1);
  connect(PoliceMemoRG, &QButtonGroup::idClicked, this, [this] { modifPolice = true; });
  LieRadio(PoliceMemoRG, [] {
    // Sizes 10, 12 and 14 are buttons 0, 1 and 2. Another size falls on the middle button, so 11
    // is shown as 12 and becomes 12 on OK.
    const int t = reglages().TaillePoliceMemo;
    return t == 10 ? 0 : t == 14 ? 2 : 1;
  }, [](int i) { reglages().TaillePoliceMemo = 10 + 2 * i; });

  auto* modele = new QGroupBox(qs(MsgModelisation), w);
  modele->setObjectName("ModelisationBoite");
  auto* lm = new QVBoxLayout(modele);
  AjusteAutoGrCB = Case(modele, MsgAjusteAutoGr, "AjusteAutoGrCB");
  AjusteAutoLinCB = Case(modele, MsgAjusteAutoLin, "AjusteAutoLinCB");
  Chi2CB = Case(modele, MsgChi2, "Chi2CB");
  LevenbergCB = Case(modele, MsgLevenberg, "LevenbergCB");
  for (QCheckBox* c : {AjusteAutoGrCB, AjusteAutoLinCB, Chi2CB, LevenbergCB}) lm->addWidget(c);
  LieCase(AjusteAutoGrCB, om.AjustageAutoGr);
  LieCase(AjusteAutoLinCB, om.AjustageAutoLin);
  LieCase(Chi2CB, om.AvecChi2);
  LieCase(LevenbergCB, om.Levenberg);
  g->addWidget(modele, 2, 0);

  auto* droite = new QVBoxLayout;
  AngleCB = Case(w, MsgAngleDegre, "AngleCB");
  UniteSICB = Case(w, MsgUniteSI, "UniteSICB");
  droite->addWidget(AngleCB);
  droite->addWidget(UniteSICB);
  LieCase(AngleCB, rc.AngleEnDegre);
  LieCase(UniteSICB, rc.UniteSI);
  // clicked comes from the user and not from setChecked, so filling the dialog does not raise the
  // flag and no test of remplit_ is needed.
  for (QCheckBox* c : {AngleCB, UniteSICB})
    connect(c, &QCheckBox::clicked, this, [this] { modifUniteSI = true; });
  droite->addWidget(Radios(w, MsgNonDefNulle, MsgNonDefItems, NonDefRG, "NonDefRG"));
  // The boolean takes the place of a button number: button 1 means true, button 0 false.
  LieRadio(NonDefRG, [] { return reglages().NonDefNulle ? 1 : 0; }, [](int i) { reglages().NonDefNulle = i == 1; });
  // the x[i] choice runs the derivative method's handler, as the method does
  connect(NonDefRG, &QButtonGroup::idClicked, this, [this] { DegreClick(DegreRG->checkedId()); });
  ConstantesBtn = new QPushButton(qs(MsgGestionConstantes), w);
  ConstantesBtn->setObjectName("ConstantesBtn");
  connect(ConstantesBtn, &QPushButton::clicked, this, [this] { ConstantesBtnClick(); });
  droite->addWidget(ConstantesBtn);
  droite->addStretch();
  g->addLayout(droite, 2, 1);

  // the chi² and the uncertainty drawing go together
  connect(Chi2CB, &QCheckBox::clicked, this, [this](bool c) {
    // IncertCB belongs to a tab built later, but it is read through this at the click, when it
    // exists. setChecked does not emit clicked, so this handler and its counterpart on IncertCB do
    // not call each other in a loop. Unchecking one box leaves the other alone.
    if (c) IncertCB->setChecked(true);
  });
  return w;
}

QWidget* TOptionsDlg::OngletAffichage() {
  auto* w = new QWidget;
  auto& rg = reglagesGraphe();
  auto& op = optionsProgramme();
  auto* v = new QVBoxLayout(w);
  auto* f = new QFormLayout;
  ChiffresSE = SpinNomme(w, 3, 15, "ChiffresSE");
  f->addRow(qs(MsgChiffresSignif), ChiffresSE);
  LieSpin(ChiffresSE, reglages().ChiffresSignif);
  NonExpColor = new TBoiteCouleur(w);
  NonExpColor->setObjectName("NonExpColor");
  ExpColor = new TBoiteCouleur(w);
  ExpColor->setObjectName("ExpColor");
  f->addRow(qs(MsgValeurNonExp), NonExpColor);
  f->addRow(qs(MsgExpression), ExpColor);
  Lie(NonExpColor, [this] { NonExpColor->SelectionneCouleur(optionsProgramme().CouleurNonExp); },
      [this] { optionsProgramme().CouleurNonExp = NonExpColor->couleur(); });
  Lie(ExpColor, [this] { ExpColor->SelectionneCouleur(optionsProgramme().CouleurExp); },
      [this] { optionsProgramme().CouleurExp = ExpColor->couleur(); });
  v->addLayout(f);

  auto* police = new QHBoxLayout;
  FontBtn = new QPushButton(qs(MsgPoliceGraphique), w);
  FontBtn->setObjectName("FontBtn");
  TestEdit = new QLineEdit(qs(MsgEchantillonPolice), w);
  TestEdit->setObjectName("TestEdit");
  TestEdit->setReadOnly(true);
  police->addWidget(FontBtn);
  police->addWidget(TestEdit, 1);
  v->addLayout(police);
  connect(FontBtn, &QPushButton::clicked, this, [this] { FontBtnClick(); });
  // The way back is empty because FontBtnClick stores the font name itself; this binding just
  // shows the sample text in the stored font again at each showing.
  Lie(TestEdit, [this] { TestEdit->setFont(QFont(QString::fromStdString(reglages().NomPoliceGraphe))); }, [] {});

  auto* texte = new QGroupBox(qs(MsgVariablesTextuelles), w);
  texte->setObjectName("TexteBoite");
  auto* ft = new QFormLayout(texte);
  TailleTexteSE = SpinNomme(texte, 1, 8, "TailleTexteSE");
  NbreTexteSE = SpinNomme(texte, 8, 128, "NbreTexteSE");
  ft->addRow(qs(MsgTailleTexte), TailleTexteSE);
  ft->addRow(qs(MsgNombreTexte), NbreTexteSE);
  LieSpin(TailleTexteSE, rg.tailleTexteGraphe);
  LieSpin(NbreTexteSE, rg.nbreTexteMax);
  // valueChanged is also emitted when FormActivate sets a new value in the box, unlike clicked on
  // a check box. Without the test of remplit_, merely showing the dialog could mark the graph
  // options as changed.
  for (QSpinBox* s : {TailleTexteSE, NbreTexteSE})
    connect(s, &QSpinBox::valueChanged, this, [this] {
      if (!remplit_) modifGraphe = true;
    });
  v->addWidget(texte);

  MathPlayerCB = Case(w, MsgMathPlayer, "MathPlayerCB");
  ClavierCB = Case(w, MsgClavierGraphe, "ClavierCB");
  v->addWidget(MathPlayerCB);
  v->addWidget(ClavierCB);
  LieCase(MathPlayerCB, op.UseMathPlayer);
  LieCase(ClavierCB, op.ClavierAvecGraphe);
  connect(MathPlayerCB, &QCheckBox::clicked, this, [this] { modifPreferences = true; });
  v->addStretch();
  return w;
}

// Creates the controls of one folder row but neither places, names nor connects them;
// OngletRepertoires does that. defaut is null when the row has no default button, so it must be
// tested before use.
TOptionsDlg::TRepertoire TOptionsDlg::Repertoire(QWidget* parent, bool avecDefaut) {
  TRepertoire r;
  r.edit = new QLineEdit(parent);
  r.edit->setMinimumWidth(320);
  r.choisir = new QToolButton(parent);
  r.choisir->setText(qs(MsgChoisir));
  r.choisir->setToolTip(qs(MsgChoixDuRepertoire));
  r.defaut = nullptr;
  if (avecDefaut) {
    r.defaut = new QToolButton(parent);
    r.defaut->setText(qs(MsgDefaut));
  }
  return r;
}

QWidget* TOptionsDlg::OngletRepertoires() {
  auto* w = new QWidget;
  auto* g = new QGridLayout(w);
  // One row of the table below: the member that receives the controls, the stored folder they edit
  // and the form its path must have. defaut may be null when avecDefaut is false, since it is
  // called just from the default button, which such a row lacks.
  struct Ligne {
    TRepertoire* rep;
    std::string_view titre;
    const char* nom;
    std::string* dossier;
    bool barreFinale;
    bool avecDefaut;
    std::function<std::string()> defaut;
  };
  auto& d = dossiers();
  const std::vector<Ligne> lignes = {
      {&GroupeRep, MsgRepPartage, "GroupeRep", &d.RepertoireGroupe, false, false, nullptr},
      {&TempRep, MsgRepTemp, "TempRep", &d.RepertoireTemp, true, false, nullptr},
      {&DataRep, MsgRepData, "DataRep", &d.RepertoireData, false, true, [] {
         // The final slash is removed to match barreFinale, which is false for this row, so a
         // default folder and a chosen one are stored in the same form.
         std::string r = dossiers().RepertoireUtilisateur;
         EnleveAntiSlash(r);
         return r;
       }},
      {&VideoRep, MsgRepVideo, "VideoRep", &d.RepertoireVideo, true, true, [] { return RepertoireSpecial(dsVideos); }},
      {&SonRep, MsgRepSon, "SonRep", &d.RepertoireSon, true, true, [] { return RepertoireSpecial(dsMusique); }},
      {&ImagesRep, MsgRepImages, "ImagesRep", &d.RepertoireImages, true, true,
       [] { return RepertoireSpecial(dsImages); }},
      {&PythonRep, MsgRepPython, "PythonRep", &d.RepertoirePython, false, true, [] {
         std::string r = dossiers().RepertoireUtilisateur;
         EnleveAntiSlash(r);
         return r;
       }},
  };
  int rangee = 0;
  for (const Ligne& l : lignes) {
    *l.rep = Repertoire(w, l.avecDefaut);
    // Refers to the dialog's own member and not to the table, which is gone when this method
    // returns.
    TRepertoire& r = *l.rep;
    r.edit->setObjectName(QString(l.nom) + "Edit");
    r.choisir->setObjectName(QString(l.nom) + "Btn");
    if (r.defaut) r.defaut->setObjectName(QString(l.nom) + "DefautBtn");
    g->addWidget(new QLabel(qs(l.titre), w), rangee, 0);
    g->addWidget(r.edit, rangee, 1);
    g->addWidget(r.choisir, rangee, 2);
    if (r.defaut) g->addWidget(r.defaut, rangee, 3);
    ++rangee;
    // The closures below outlive the local table, so they capture copies of these values.
    // Capturing l by reference would leave them dangling as soon as the tab is built.
    std::string* dossier = l.dossier;
    QLineEdit* edit = r.edit;
    const bool barre = l.barreFinale;
    // The temporary folder is recognised by the address of its member. It goes through
    // ChoisitRepertoireTemp, while the other folders are assigned directly.
    const bool temp = &r == &TempRep;
    // a folder chosen is stored at once and shown
    connect(r.choisir, &QToolButton::clicked, this, [this, dossier, edit, barre, temp] {
      // The text in the field is passed in as the starting value and replaced by the choice. If
      // ChoixRepertoire returns false or the folder is refused, both the option and the field stay
      // as they were.
      QString chemin = edit->text();
      if (!ChoixRepertoire(chemin, this)) return;
      std::string c = ss(chemin);
      if (!DossierExistant(c, barre)) return;
      if (temp) ChoisitRepertoireTemp(c);
      else *dossier = c;
      // The field is filled from the stored option and not from c, because for the temporary
      // folder the one kept may differ from the one chosen.
      edit->setText(QString::fromStdString(*dossier));
    });
    if (r.defaut) {
      // Copied out of the table so that the button's closure owns its own function.
      auto defaut = l.defaut;
      connect(r.defaut, &QToolButton::clicked, this, [dossier, edit, defaut] {
        *dossier = defaut();
        edit->setText(QString::fromStdString(*dossier));
      });
    }
    Lie(r.edit, [dossier, edit] { edit->setText(QString::fromStdString(*dossier)); }, [dossier, edit, barre, temp] {
      std::string c = ss(edit->text());
      if (temp) {
        // a temporary folder that does not exist gives the private default; any folder ends private
        ChoisitRepertoireTemp(DossierExistant(c, false) ? c : std::string());
        return;
      }
      // An empty field clears the folder, and an existing one is stored in the form the row wants:
      // without barreFinale, "/data/tp/" becomes "/data/tp". Other text, such as a relative path
      // or a missing folder, is dropped without a message and the old folder stays.
      if (c.empty()) *dossier = c;
      else if (DossierExistant(c, barre)) *dossier = c;
    });
  }
  // the pictures folder changes only through its buttons
  ImagesRep.edit->setReadOnly(true);
  g->setRowStretch(rangee, 1);
  return w;
}

QWidget* TOptionsDlg::OngletImprimante() {
  auto* w = new QWidget;
  auto* v = new QVBoxLayout(w);
  auto* f = new QFormLayout;
  CopiesSE = SpinNomme(w, 1, 36, "CopiesSE");
  f->addRow(qs(MsgCopiesMax), CopiesSE);
  LieSpin(CopiesSE, reglages().NbreCopiesMax);
  v->addLayout(f);
  v->addWidget(Radios(w, MsgTaillePolice, std::array<std::string_view, 2>{"10", "12"}, PoliceImprRG, "PoliceImprRG",
                      true));
  // Size 12 is button 1 and any other size is button 0, so a stored 11 is shown as 10 and becomes
  // 10 on OK.
  LieRadio(PoliceImprRG, [] { return reglages().TaillePoliceImprimante == 12 ? 1 : 0; },
           [](int i) { reglages().TaillePoliceImprimante = i == 1 ? 12 : 10; });
  PermuteCB = Case(w, MsgPermute, "PermuteCB");
  GrilleImprCB = Case(w, MsgImpressionGrille, "GrilleImprCB");
  MonochromeCB = Case(w, MsgMonochrome, "MonochromeCB");
  for (QCheckBox* c : {PermuteCB, GrilleImprCB, MonochromeCB}) v->addWidget(c);
  LieCase(PermuteCB, reglages().PermuteColLig);
  LieCase(GrilleImprCB, reglages().ImpressionGrille);
  LieCase(MonochromeCB, reglagesGraphe().imprimanteMonochrome);
  v->addStretch();
  return w;
}

QWidget* TOptionsDlg::OngletAcquisition() {
  auto* w = new QWidget;
  auto* g = new QGridLayout(w);
  AcqListBox = new QListWidget(w);
  AcqListBox->setObjectName("AcqListBox");
  g->addWidget(AcqListBox, 0, 0, 3, 1);
  AddAcqBtn = new QPushButton(qs(MsgAjouterAcquisition), w);
  AddAcqBtn->setObjectName("AddAcqBtn");
  DelAcqBtn = new QPushButton(qs(MsgEnleverAcquisition), w);
  DelAcqBtn->setObjectName("DelAcqBtn");
  g->addWidget(AddAcqBtn, 0, 1);
  g->addWidget(DelAcqBtn, 1, 1);
  connect(AddAcqBtn, &QPushButton::clicked, this, [this] {
    // An unset chooser and a cancelled one both give an empty path, which adds nothing.
    const std::string chemin = ChoisitProgramme ? ChoisitProgramme() : std::string();
    if (!chemin.empty()) AjouteAcquisitionClick(chemin);
  });
  connect(DelAcqBtn, &QPushButton::clicked, this, [this] { EnleveAcquisitionClick(); });
  BloqueLabel1 = new QLabel(qs(MsgConfigBloquee1), w);
  BloqueLabel1->setObjectName("BloqueLabel1");
  BloqueLabel2 = new QLabel(qs(MsgConfigBloquee2), w);
  BloqueLabel2->setObjectName("BloqueLabel2");
  g->addWidget(BloqueLabel1, 3, 0, 1, 2);
  g->addWidget(BloqueLabel2, 4, 0, 1, 2);
  DataModifCB = Case(w, MsgDataModif, "DataModifCB");
  SaveCfgAcqCB = Case(w, MsgSaveCfgAcq, "SaveCfgAcqCB");
  TriCB = Case(w, MsgDataTrie, "TriCB");
  g->addWidget(DataModifCB, 5, 0, 1, 2);
  g->addWidget(SaveCfgAcqCB, 6, 0, 1, 2);
  g->addWidget(TriCB, 7, 0, 1, 2);
  LieCase(DataModifCB, DataModif);
  LieCase(SaveCfgAcqCB, optionsProgramme().SaveCfgAcq);
  LieCase(TriCB, optionsProgramme().DataTrie);
  // The list is rebuilt at each showing and has nothing to write on OK, since the add and remove
  // buttons change the stored list at once.
  Lie(AcqListBox, [this] {
    AfficheAcquisition();
    MajBoutonsAcquisition();
  }, [] {});
  return w;
}

QWidget* TOptionsDlg::OngletPreferences() {
  auto* w = new QWidget;
  auto* g = new QGridLayout(w);
  g->addWidget(new QLabel(qs(MsgCocherModules), w), 0, 0);
  MenuPermisCLB = new QListWidget(w);
  MenuPermisCLB->setObjectName("MenuPermisCLB");
  // Row i of this list stands for bit i of modulesPermis, in AfficheModules as in ModuleClick.
  // Reordering MsgModules would therefore change the meaning of saved settings and of the preset
  // masks. The items get their first state before itemChanged is connected, so building them
  // changes no option.
  for (std::string_view m : MsgModules) {
    auto* item = new QListWidgetItem(qs(m), MenuPermisCLB);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(Qt::Unchecked);
  }
  // every module shown without scrolling
  MenuPermisCLB->setMinimumHeight(MenuPermisCLB->sizeHintForRow(0) * MenuPermisCLB->count() +
                                  2 * MenuPermisCLB->frameWidth() + 4);
  g->addWidget(MenuPermisCLB, 1, 0, 5, 1);
  // itemChanged is also emitted when the code sets a check mark. The test of remplit_ keeps
  // AfficheModules from feeding its own changes back into ModuleClick.
  connect(MenuPermisCLB, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (!remplit_) ModuleClick(MenuPermisCLB->row(item), item->checkState() == Qt::Checked);
  });
  connect(MenuPermisCLB, &QListWidget::itemClicked, this, [this] { modifPreferences = true; });
  TousBtn = new QPushButton(qs(MsgTous), w);
  TousBtn->setObjectName("TousBtn");
  AucunBtn = new QPushButton(qs(MsgAucun), w);
  AucunBtn->setObjectName("AucunBtn");
  BiochimieBtn = new QPushButton(qs(MsgBiochimie), w);
  BiochimieBtn->setObjectName("BiochimieBtn");
  PhysiqueBtn = new QPushButton(qs(MsgPhysique), w);
  PhysiqueBtn->setObjectName("PhysiqueBtn");
  g->addWidget(TousBtn, 1, 1);
  g->addWidget(AucunBtn, 2, 1);
  g->addWidget(BiochimieBtn, 3, 1);
  g->addWidget(PhysiqueBtn, 4, 1);
  // The mask lists the modules to leave out, so 0 keeps them all. It has no effect when the second
  // argument is false, as for the next button.
  connect(TousBtn, &QPushButton::clicked, this, [this] { Preselection(0, true); });
  connect(AucunBtn, &QPushButton::clicked, this, [this] { Preselection(0, false); });
  connect(BiochimieBtn, &QPushButton::clicked, this, [this] { Preselection(MasqueBiochimie, true); });
  connect(PhysiqueBtn, &QPushButton::clicked, this, [this] { Preselection(MasquePhysique, true); });
  g->setRowStretch(5, 1);
  // Nothing to write back on OK: ModuleClick and Preselection have already stored the choice.
  Lie(MenuPermisCLB, [this] { AfficheModules(); }, [] {});
  return w;
}

QWidget* TOptionsDlg::OngletGraphique() {
  auto* w = new QWidget;
  auto& rg = reglagesGraphe();
  auto* g = new QGridLayout(w);
  g->addWidget(Radios(w, MsgTraceDefaut, MsgTraceItems, TraceDefautRG, "TraceDefautRG"), 0, 0);
  LieRadio(TraceDefautRG, [] { return reglagesGraphe().tracePointDefaut; },
           [](int i) { reglagesGraphe().tracePointDefaut = i; });

  auto* cases = new QVBoxLayout;
  GrilleCB = Case(w, MsgGrilleDefaut, "GrilleCB");
  ZeroCB = Case(w, MsgAxesZero, "ZeroCB");
  IncertCB = Case(w, MsgTraceIncertitudes, "IncertCB");
  GraduationPiCB = Case(w, MsgGraduationPi, "GraduationPiCB");
  ItaliqueCB = Case(w, MsgItalique, "ItaliqueCB");
  UniteParCB = Case(w, MsgUnitePar, "UniteParCB");
  for (QCheckBox* c : {GrilleCB, ZeroCB, IncertCB, GraduationPiCB, ItaliqueCB, UniteParCB}) cases->addWidget(c);
  g->addLayout(cases, 0, 1);
  // Binds a check box to the presence of one element in the set OptionGrapheDefaut, for which
  // LieCase has no bool to refer to. c and b are captured by value because they end with this
  // call, while the binding stays.
  auto bit = [this](QCheckBox* c, ToptionGraphe b) {
    Lie(c, [c, b] { c->setChecked(reglagesGraphe().OptionGrapheDefaut.contient(b)); }, [c, b] {
      auto& o = reglagesGraphe().OptionGrapheDefaut;
      if (c->isChecked()) o.ajoute(b);
      else o.retire(b);
    });
  };
  bit(GrilleCB, OgQuadrillage);
  bit(ZeroCB, OgZeroGradue);
  LieCase(IncertCB, rg.traceIncertitudes);
  LieCase(GraduationPiCB, rg.GraduationPi);
  LieCase(ItaliqueCB, rg.titreItalique);
  LieCase(UniteParCB, reglages().UniteParenthese);
  // The counterpart of the handler on Chi2CB: checking the uncertainties checks the chi² too. Both
  // boxes get their values from their bindings at each showing, without passing through here.
  connect(IncertCB, &QCheckBox::clicked, this, [this](bool c) {
    if (c) Chi2CB->setChecked(true);
  });

  g->addWidget(Radios(w, MsgTraceIncertitudes, MsgIncertItems, IncertitudeRG, "IncertitudeRG"), 1, 0);
  LieRadio(IncertitudeRG, [] { return reglagesGraphe().formeIncertitude; },
           [](int i) { reglagesGraphe().formeIncertitude = i; });
  g->addWidget(Radios(w, MsgTailleEllipses, MsgEllipseItems, EllipseRG, "EllipseRG"), 1, 1);
  // Buttons 0, 1 and 2 give the coefficients 1.0, 1.96 and 2.58.
  auto coeff = [](int i) { return i == 0 ? 1.0 : i == 1 ? 1.96 : 2.58; };
  LieRadio(EllipseRG, [] {
    const double c = reglagesGraphe().coeffIncertitude;
    // Limits between the three coefficients avoid comparing doubles for equality: 1.0 gives button
    // 0, 1.96 gives 1 and 2.58 gives 2. Another value takes the button of its interval, so 1.5 is
    // shown as button 1 and becomes 1.96 on OK.
    return c < 1.1 ? 0 : c < 2 ? 1 : 2;
  }, [coeff](int i) { reglagesGraphe().coeffIncertitude = coeff(i); });
  connect(EllipseRG, &QButtonGroup::idClicked, this, [coeff](int i) { reglagesGraphe().coeffIncertitude = coeff(i); });

  auto* f = new QFormLayout;
  OrdreSplineSE = SpinNomme(w, 3, 7, "OrdreSplineSE");
  TaillePointSE = SpinNomme(w, 1, 20, "TaillePointSE");
  f->addRow(qs(MsgOrdreSpline), OrdreSplineSE);
  f->addRow(qs(MsgTaillePoints), TaillePointSE);
  LieSpin(OrdreSplineSE, rg.ordreSpline);
  LieSpin(TaillePointSE, rg.taillePoint);
  g->addLayout(f, 2, 0);
  g->addWidget(Radios(w, MsgFormatCopie, MsgFormatItems, FormatCopieRG, "FormatCopieRG", true), 2, 1);
  // The enumerators serve directly as button numbers, so the items of MsgFormatItems must follow
  // the order of TgrapheClipBoard.
  LieRadio(FormatCopieRG, [] { return static_cast<int>(reglagesGraphe().FormatPressePapier); },
           [](int i) { reglagesGraphe().FormatPressePapier = static_cast<TgrapheClipBoard>(i); });
  CouleursBtn = new QPushButton(qs(MsgCouleursCourbes), w);
  CouleursBtn->setObjectName("CouleursBtn");
  connect(CouleursBtn, &QPushButton::clicked, this, [this] { CouleursBtnClick(); });
  g->addWidget(CouleursBtn, 3, 0);
  g->setRowStretch(4, 1);

  // the graph controls mark the graph options changed
  for (QButtonGroup* r : {TraceDefautRG, IncertitudeRG})
    connect(r, &QButtonGroup::idClicked, this, [this] { modifGraphe = true; });
  for (QCheckBox* c : {GrilleCB, ZeroCB, IncertCB, GraduationPiCB})
    connect(c, &QCheckBox::clicked, this, [this] { modifGraphe = true; });
  // As for the text boxes of the display tab, valueChanged also comes from the filling, hence the
  // test of remplit_.
  for (QSpinBox* s : {OrdreSplineSE, TaillePointSE})
    connect(s, &QSpinBox::valueChanged, this, [this] {
      if (!remplit_) modifGraphe = true;
    });
  return w;
}

// ---------------------------------------------------------------------------------------------------------------
// showing and OK

void TOptionsDlg::showEvent(QShowEvent* e) {
  // Filled before the base class handles the event, so that the controls already hold the current
  // options. Edits left in them by an abandoned showing are overwritten here.
  FormActivate();
  QDialog::showEvent(e);
}

// remplit_ stays set through all the bindings so that the handlers testing it ignore the changes.
// The number of derivative points is shown separately because it has no binding. The flags are
// cleared here, so after OK they describe this showing alone, and DeriveeExtrapole is remembered
// for OKBtnClick to compare.
void TOptionsDlg::FormActivate() {
  remplit_ = true;
  for (const TliaisonOption& l : liaisons_) l.versControle();
  AfficheNbre();
  extrapoleAvant_ = reglages().DeriveeExtrapole;
  modifDerivee = modifPolice = modifUniteSI = modifPreferences = modifGraphe = false;
  Onglets->setCurrentIndex(0);
  remplit_ = false;
}

// The bindings must run first, because the lines after them read the options just stored. Saving
// comes after the adjustments, so the file receives the adjusted values.
void TOptionsDlg::OKBtnClick() {
  etatOptions().modifConfig = true;
  for (const TliaisonOption& l : liaisons_) l.versOption();
  ctx().DonneesDejaTriees = optionsProgramme().DataTrie;
  // ExtrapoleDerCB has no click handler, so a change is found by comparing with the value kept by
  // FormActivate. Checking and then unchecking the box counts as no change.
  if (reglages().DeriveeExtrapole != extrapoleAvant_) modifDerivee = true;
  // Has to follow the bindings: the one of IncertCB could have just stored false, for instance
  // when the user unchecked that box and left the chi² checked.
  if (optionsModele().AvecChi2) reglagesGraphe().traceIncertitudes = true;
  SauveConfigFichier();  // a failure leaves the file as it was, without a message
  accept();
}

// ---------------------------------------------------------------------------------------------------------------
// immediate effects

void TOptionsDlg::AfficheNbre() { NbreEdit->setText(QString::number(reglages().DeriveeNbrePoints)); }

// n refers to the stored option, so the new number is in force at once. Steps of two keep an odd
// number odd: 13 gives 15, and 15 stays. The flag is raised even when the limit stops the change.
void TOptionsDlg::NbreUpClick() {
  auto& n = reglages().DeriveeNbrePoints;
  if (n < 15) n += 2;
  modifDerivee = true;
  AfficheNbre();
}

// The reverse of NbreUpClick with 3 as its floor: 5 gives 3, and 3 stays.
void TOptionsDlg::NbreDownClick() {
  auto& n = reglages().DeriveeNbrePoints;
  if (n > 3) n -= 2;
  modifDerivee = true;
  AfficheNbre();
}

// Also called when the x[i] choice changes, with the checked method button; that number is -1 when
// none is checked, hence the first test.
void TOptionsDlg::DegreClick(int item) {
  if (item < 0) return;
  reglages().DeriveeDegre = item + 1;
  // Item 2 is degree 3, which needs at least 5 points here: choosing it with 3 points raises the
  // number to 5, while 7 stays 7. AfficheNbre below then shows the raised number.
  if (item == 2 && reglages().DeriveeNbrePoints < 5) reglages().DeriveeNbrePoints = 5;
  modifDerivee = true;
  AfficheNbre();
}

// Just the family name is kept; a size or style picked in the font dialog is not stored.
// Cancelling changes nothing.
void TOptionsDlg::FontBtnClick() {
  QFontDialog d(QFont(QString::fromStdString(reglages().NomPoliceGraphe)), this);
  d.setOption(QFontDialog::DontUseNativeDialog);
  if (ExecuteDialogue(d) != QDialog::Accepted) return;
  reglages().NomPoliceGraphe = ss(d.selectedFont().family());
  TestEdit->setFont(QFont(d.selectedFont().family()));
}

void TOptionsDlg::AfficheModules() {
  // The former state is put back instead of plain false because FormActivate also calls this
  // through a binding. Clearing the flag here would let the bindings that run afterwards raise
  // signals taken for user edits.
  const bool avant = remplit_;
  remplit_ = true;
  for (int i = 0; i < MenuPermisCLB->count(); ++i)
    MenuPermisCLB->item(i)->setCheckState(reglages().modulesPermis & (1u << i) ? Qt::Checked : Qt::Unchecked);
  remplit_ = avant;
}

// Changes one bit and leaves the others: with modulesPermis at 0b1111, unchecking item 3 gives
// 0b0111. Rows outside 0 to 30 are refused, which covers the -1 of an unknown row and keeps the
// shift within the bits of TousModules. MenuW is kept equal to modulesPermis.
void TOptionsDlg::ModuleClick(int item, bool coche) {
  if (item < 0 || item > 30) return;
  auto& m = reglages().modulesPermis;
  if (coche) m |= 1u << item;
  else m &= ~(1u << item);
  // the user's own choice now: saved
  reglages().modulesAllumes &= ~(1u << item);
  etatOptions().MenuW = m;
}

// With MasquePhysique and tous true, 0x7FFFFFFF loses bit 12 and gives 0x7FFFEFFF; with tous false
// the result is 0 whatever the mask. The whole value is stored first and the list then redrawn
// under remplit_, so ModuleClick does not run for each row. modulesAllumes is emptied, as
// ModuleClick does for a single bit.
void TOptionsDlg::Preselection(unsigned masqueRetire, bool tous) {
  const uint32_t m = tous ? TousModules & ~masqueRetire : 0;
  reglages().modulesPermis = m;
  reglages().modulesAllumes = 0;
  etatOptions().MenuW = m;
  AfficheModules();
}

// Rows follow the order of ListeProgAcquisition, and EnleveAcquisitionClick uses the row number as
// the position of the program to remove; sorting or filtering the display would break that link.
// The tooltip gives the full path behind the displayed name.
void TOptionsDlg::AfficheAcquisition() {
  AcqListBox->clear();
  for (const std::string& p : dossiers().ListeProgAcquisition) {
    auto* item = new QListWidgetItem(QString::fromStdString(NomAcquisitionAffiche(p)), AcqListBox);
    item->setToolTip(QString::fromStdString(p));
  }
}

// Must be called after each change of the stored list: adding stops at MaxProgAcquisition
// programs, and removing needs at least one.
void TOptionsDlg::MajBoutonsAcquisition() {
  AddAcqBtn->setEnabled(dossiers().ListeProgAcquisition.size() < MaxProgAcquisition);
  DelAcqBtn->setEnabled(!dossiers().ListeProgAcquisition.empty());
}

void TOptionsDlg::AjouteAcquisitionClick(const std::string& chemin) {
  // A path already listed skips the adding and brings no error, since && stops at the first test.
  // The message appears just when a new path is refused by AjouteAcquisitionRemplace.
  if (!dossiers().ListeProgAcquisition.count(chemin) && !AjouteAcquisitionRemplace(chemin))
    AfficheErreur(std::string(MsgPasExecutable) + chemin);
  AfficheAcquisition();
  MajBoutonsAcquisition();
}

void TOptionsDlg::EnleveAcquisitionClick() {
  const int ligne = AcqListBox->currentRow();
  // currentRow is -1 when no row is current; cast to size_t it would become a huge position.
  if (ligne >= 0) EnleveAcquisition(static_cast<size_t>(ligne));
  AfficheAcquisition();
  MajBoutonsAcquisition();
}

void TOptionsDlg::CouleursBtnClick() {
  TOptionCouleurDlg d(nullptr, this);
  ExecuteDialogue(d);
  // Raised whatever way the colour dialog was closed, since its result is not looked at.
  modifGraphe = true;
}

void TOptionsDlg::ConstantesBtnClick() {
  // The dialog is obtained through a function that may give null, in which case the button does
  // nothing. It is only run here, not deleted.
  if (TConstanteUnivDlg* c = ConstanteUnivDlg()) ExecuteDialogue(*c);
}
