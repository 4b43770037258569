/*
 * Creates a quantity of one of the kinds offered, each with its own page of fields. Initialise
 * resets the controls, the small handlers keep labels and templates in step with the name and the
 * kind, and FormCloseQuery does the work on OK. It builds a Tgrandeur apart from the document,
 * checks name, unit and formula, and gives it to the table only when no error message is left. The
 * memo is not edited here: LigneSignif, LigneCompile and LigneInit hold the lines to be read after
 * the dialog closes. Button ids, stacked pages and Tgenre share one order, on which the whole
 * dialog rests.
 */
#include "app/valeurs/NewVarDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "app/MessagesApp.h"
#include "app/valeurs/MessagesValeursDlg.h"
#include "app/options/OptionsProgramme.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "calc/Definitions.h"
#include "calc/Recalcul.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "formula/Compilation.h"
#include "formula/Evaluation.h"
#include "formula/MessagesFormule.h"
#include "formula/UniteCalc.h"
#include "text/LectureNombre.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"

namespace {
std::string ss(const QString& t) { return t.toStdString(); }
// A text as the user typed it, its blanks at both ends left out.
std::string Saisie(const QLineEdit* e) { return ss(e->text().trimmed()); }

// Both bounds are odd and the arrows move by 2, so an odd count of points stays odd: 3, 5, up to
// 13.
constexpr int PointsMin = 3, PointsMax = 13;

QLabel* Etiquette(std::string_view texte, QWidget* parent) { return new QLabel(qs(texte), parent); }

// The names of the variables in list order.
QStringList NomsVariables() {
  // Variab.index holds codes of the table, so the rank in this list is not the code of the
  // quantity.
  auto& c = ctx();
  QStringList r;
  for (int n = 0; n < c.Variab.Nbre; ++n) r << qs(c.grandeurs[c.Variab.index[n]]->nom);
  return r;
}

// Finds the variable by its displayed name, as the rank in the list is no code. Null when the list
// is empty or the name unknown; otherwise it points into the table, which keeps the object.
const Tgrandeur* VariableNommee(const QComboBox* cb) {
  const TcodeGrandeur k = IndexNomGrandeur(ss(cb->currentText()));
  return k == grandeurInconnue ? nullptr : ctx().grandeurs[k];
}

// A line "name=..." followed by its typed unit.
std::string AvecUnite(std::string ligne, const std::string& unite) {
  // "v=x/t" with the unit "m" becomes "v=x/t_m"; without a unit the line is unchanged.
  if (!unite.empty()) ligne += "_" + unite;
  return ligne;
}
}  // namespace

// The pages are built before the connections and before Initialise, because both use the widgets
// that the page builders store in members.
TNewVarDlg::TNewVarDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("NewVarDlg");
  setWindowTitle(qs(MsgTitreNewVar));
  auto* principal = new QVBoxLayout(this);
  auto* haut = new QHBoxLayout;

  auto* genres = new QGroupBox(qs(MsgTypeGrandeur), this);
  genres->setObjectName("GenreGrandeurRG");
  auto* lg = new QVBoxLayout(genres);
  GenreGrandeurRG = new QButtonGroup(this);
  // Same order as Tgenre: the rank becomes the button id, which Genre converts back into a kind.
  const std::string_view textes[NbreGenres] = {MsgGenreVariableExp, MsgGenreParametreExp, MsgGenreGrandeurCalc,
                                               MsgGenreDerivee,     MsgGenreIntegrale,    MsgGenreLissage,
                                               MsgGenreVariableTexte};
  for (int k = 0; k < NbreGenres; ++k) {
    BoutonsGenre[k] = new QRadioButton(qs(textes[k]), genres);
    BoutonsGenre[k]->setObjectName(QString("Genre%1").arg(k));
    GenreGrandeurRG->addButton(BoutonsGenre[k], k);
    lg->addWidget(BoutonsGenre[k]);
  }
  lg->addStretch(1);
  haut->addWidget(genres);

  auto* droite = new QVBoxLayout;
  auto* communs = new QFormLayout;
  NomEdit = new QLineEdit(this);
  NomEdit->setObjectName("NomEdit");
  NomEdit->setMaxLength(8);
  UniteEdit = new QLineEdit(this);
  UniteEdit->setObjectName("UniteEdit");
  UniteEdit->setMaxLength(20);
  SignifEdit = new QLineEdit(this);
  SignifEdit->setObjectName("SignifEdit");
  communs->addRow(qs(MsgSymboleGrandeur), NomEdit);
  communs->addRow(qs(MsgUniteGrandeur), UniteEdit);
  communs->addRow(qs(MsgCommentaireGrandeur), SignifEdit);
  droite->addLayout(communs);

  PageControl = new QStackedWidget(this);
  PageControl->setObjectName("PageControl");
  // The experimental variable has no field of its own, but its empty page keeps the ranks of the
  // following pages equal to their kinds. The stack becomes the parent of the pages when they are
  // added.
  ExpVarSheet = new QWidget;
  ExpVarSheet->setObjectName("ExpVarSheet");
  ExpParSheet = ConstruitParametre();
  FonctionSheet = ConstruitFonction();
  DeriveeSheet = ConstruitDerivee();
  IntgSheet = ConstruitIntegrale();
  LissageSheet = ConstruitLissage();
  TexteVarSheet = new QWidget;
  TexteVarSheet->setObjectName("TexteVarSheet");
  for (QWidget* w : {ExpVarSheet, ExpParSheet, FonctionSheet, DeriveeSheet, IntgSheet, LissageSheet, TexteVarSheet})
    PageControl->addWidget(w);
  auto* cadre = new QGroupBox(this);
  auto* lc = new QVBoxLayout(cadre);
  lc->addWidget(PageControl);
  droite->addWidget(cadre, 1);
  haut->addLayout(droite, 1);
  principal->addLayout(haut, 1);

  const TboutonsDialogue boutons =
      RangeeBoutons(*this, *principal, {MsgBtnOK, MsgBtnAbandon, {}, "OKBtn", "AbandonBtn"});
  OKBtn = boutons.ok;
  AbandonBtn = boutons.abandon;

  // The dialog closes only when the quantity has been accepted; after an error it stays open with
  // the texts typed.
  connect(OKBtn, &QPushButton::clicked, this, [this] {
    if (FormCloseQuery()) accept();
  });
  // idClicked comes from a user's click only, so code that checks a button must call GenreChange
  // itself.
  connect(GenreGrandeurRG, &QButtonGroup::idClicked, this, [this] { GenreChange(); });
  connect(NomEdit, &QLineEdit::textChanged, this, [this] { NomChange(); });
  // clicked, unlike toggled, does not react to setChecked. The code can therefore untick the box
  // without the expression being rewritten; Initialise calls EulerClick on purpose.
  connect(EulerCB, &QCheckBox::clicked, this, [this] { EulerClick(); });
  // toggled also follows changes made by the code, so the panel closes when FormCloseQuery unticks
  // the box.
  connect(GenerationAutoCB, &QCheckBox::toggled, this, [this](bool b) { GenerationPanel->setVisible(b); });
  connect(ParametreDerivee, &QCheckBox::toggled, this, [this](bool b) { OptionsDeriveeGB->setVisible(b); });
  connect(NbreSpinHaut, &QToolButton::clicked, this, [this] { NbreSpinClick(true); });
  connect(NbreSpinBas, &QToolButton::clicked, this, [this] { NbreSpinClick(false); });
  // Puts the labels and the hidden fields in a valid state even if the caller shows the dialog
  // without initialising it.
  Initialise(VariableExp);
}

QWidget* TNewVarDlg::ConstruitParametre() {
  auto* w = new QWidget;
  w->setObjectName("ExpParSheet");
  auto* l = new QVBoxLayout(w);
  GenerationAutoCB = new QCheckBox(qs(MsgGenerationAuto), w);
  GenerationAutoCB->setObjectName("GenerationAutoCB");
  l->addWidget(GenerationAutoCB);
  // Groups the generation fields so that a single call shows or hides them.
  GenerationPanel = new QWidget(w);
  GenerationPanel->setObjectName("GenerationPanel");
  auto* g = new QGridLayout(GenerationPanel);
  g->setContentsMargins(0, 0, 0, 0);
  ParametreLabel = new QLabel(GenerationPanel);
  ParametreLabel->setObjectName("ParametreLabel");
  ParametreEdit = new QLineEdit(GenerationPanel);
  ParametreEdit->setObjectName("ParametreEdit");
  ParametreEdit->setToolTip(qs(MsgHintParametre));
  NbrePagesSE = new QSpinBox(GenerationPanel);
  NbrePagesSE->setObjectName("NbrePagesSE");
  NbrePagesSE->setRange(1, 16);
  g->addWidget(ParametreLabel, 0, 0);
  g->addWidget(ParametreEdit, 0, 1);
  g->addWidget(Etiquette(MsgExempleGeneration, GenerationPanel), 1, 1);
  g->addWidget(Etiquette(MsgNombrePages, GenerationPanel), 2, 0);
  g->addWidget(NbrePagesSE, 2, 1, Qt::AlignLeft);
  l->addWidget(GenerationPanel);
  l->addStretch(1);
  return w;
}

QWidget* TNewVarDlg::ConstruitFonction() {
  auto* w = new QWidget;
  w->setObjectName("FonctionSheet");
  auto* g = new QGridLayout(w);
  g->addWidget(Etiquette(MsgExpressionFonction, w), 0, 0, 1, 2);
  // Left empty here: the text is the name typed followed by "=", written by NomChange and
  // EulerClick.
  NomFonctionLabel = new QLabel(w);
  NomFonctionLabel->setObjectName("NomFonctionLabel");
  FonctionEdit = new QLineEdit(w);
  FonctionEdit->setObjectName("FonctionEdit");
  FonctionEdit->setMinimumWidth(220);
  g->addWidget(NomFonctionLabel, 1, 0);
  g->addWidget(FonctionEdit, 1, 1);
  EulerCB = new QCheckBox(qs(MsgMethodeEuler), w);
  EulerCB->setObjectName("EulerCB");
  EulerCB->setToolTip(qs(MsgHintEuler));
  g->addWidget(EulerCB, 2, 0, 1, 2);
  ValeurInitLabel = new QLabel(w);
  ValeurInitLabel->setObjectName("ValeurInitLabel");
  // Visible only with Euler's method; EulerClick hides it at the end of Initialise.
  ValeurInitEdit = new QLineEdit(w);
  ValeurInitEdit->setObjectName("ValeurInitEdit");
  ValeurInitEdit->setToolTip(qs(MsgValeurInitiale));
  g->addWidget(ValeurInitLabel, 3, 0);
  g->addWidget(ValeurInitEdit, 3, 1);
  g->setRowStretch(4, 1);
  g->setColumnStretch(1, 1);
  return w;
}

QWidget* TNewVarDlg::ConstruitDerivee() {
  auto* w = new QWidget;
  w->setObjectName("DeriveeSheet");
  auto* l = new QVBoxLayout(w);
  // name = dy over dx
  auto* fraction = new QGridLayout;
  DeriveeLabel = new QLabel(w);
  DeriveeLabel->setObjectName("DeriveeLabel");
  VarDeriveeYCB = new QComboBox(w);
  VarDeriveeYCB->setObjectName("VarDeriveeYCB");
  VarDeriveeXCB = new QComboBox(w);
  VarDeriveeXCB->setObjectName("VarDeriveeXCB");
  auto* trait = new QFrame(w);
  trait->setFrameShape(QFrame::HLine);
  // The name spans three rows and is centred on the bar, with dy above and dx below.
  fraction->addWidget(DeriveeLabel, 0, 0, 3, 1, Qt::AlignVCenter);
  fraction->addWidget(new QLabel("d", w), 0, 1);
  fraction->addWidget(VarDeriveeYCB, 0, 2);
  fraction->addWidget(trait, 1, 1, 1, 2);
  fraction->addWidget(new QLabel("d", w), 2, 1);
  fraction->addWidget(VarDeriveeXCB, 2, 2);
  fraction->setColumnStretch(3, 1);
  l->addLayout(fraction);
  ParametreDerivee = new QCheckBox(qs(MsgOptions), w);
  ParametreDerivee->setObjectName("ParametreDerivee");
  l->addWidget(ParametreDerivee);
  OptionsDeriveeGB = new QGroupBox(w);
  OptionsDeriveeGB->setObjectName("OptionsDeriveeGB");
  auto* o = new QHBoxLayout(OptionsDeriveeGB);
  o->addWidget(Etiquette(MsgNombrePoints, OptionsDeriveeGB));
  NbreEdit = new QLineEdit(OptionsDeriveeGB);
  NbreEdit->setObjectName("NbreEdit");
  // Only the arrows change the count, so the text is always a number that toInt can read.
  NbreEdit->setReadOnly(true);
  NbreEdit->setMaximumWidth(40);
  o->addWidget(NbreEdit);
  auto* fleches = new QVBoxLayout;
  fleches->setSpacing(0);
  NbreSpinHaut = new QToolButton(OptionsDeriveeGB);
  NbreSpinHaut->setObjectName("NbreSpinHaut");
  NbreSpinHaut->setArrowType(Qt::UpArrow);
  NbreSpinBas = new QToolButton(OptionsDeriveeGB);
  NbreSpinBas->setObjectName("NbreSpinBas");
  NbreSpinBas->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {NbreSpinHaut, NbreSpinBas}) {
    b->setFixedSize(18, 12);
    fleches->addWidget(b);
  }
  o->addLayout(fleches);
  o->setAlignment(fleches, Qt::AlignVCenter);
  auto* lissage = new QGroupBox(qs(MsgLissage), OptionsDeriveeGB);
  lissage->setObjectName("LissageRG");
  auto* ll = new QVBoxLayout(lissage);
  LissageRG = new QButtonGroup(this);
  auto* affine = new QRadioButton(qs(MsgAffine), lissage);
  affine->setObjectName("Affine");
  auto* parabolique = new QRadioButton(qs(MsgParabolique), lissage);
  parabolique->setObjectName("Parabolique");
  // The ids are the degree less one: 0 for the first degree, 1 for the second. The formula and the
  // settings both rely on this.
  LissageRG->addButton(affine, 0);
  LissageRG->addButton(parabolique, 1);
  ll->addWidget(affine);
  ll->addWidget(parabolique);
  o->addWidget(lissage);
  o->addStretch(1);
  l->addWidget(OptionsDeriveeGB);
  l->addStretch(1);
  // Matches the unticked options box, whose signal comes only when its state changes.
  OptionsDeriveeGB->hide();
  return w;
}

QWidget* TNewVarDlg::ConstruitIntegrale() {
  auto* w = new QWidget;
  w->setObjectName("IntgSheet");
  auto* g = new QGridLayout(w);
  IntegraleLabel = new QLabel(w);
  IntegraleLabel->setObjectName("IntegraleLabel");
  IntegraleEdit = new QLineEdit(w);
  IntegraleEdit->setObjectName("IntegraleEdit");
  IntegraleEdit->setMinimumWidth(150);
  VarIntgCB = new QComboBox(w);
  VarIntgCB->setObjectName("VarIntgCB");
  // The integral sign, enlarged below; the labels above and under it stand where the bounds are
  // written.
  auto* signe = new QLabel("\u222B", w);
  QFont grand = signe->font();
  grand.setPointSize(grand.pointSize() * 3);
  signe->setFont(grand);
  g->addWidget(Etiquette(MsgPointCourant, w), 0, 1);
  g->addWidget(IntegraleLabel, 1, 0);
  g->addWidget(signe, 1, 1, Qt::AlignCenter);
  g->addWidget(IntegraleEdit, 1, 2);
  g->addWidget(new QLabel("d", w), 1, 3);
  g->addWidget(VarIntgCB, 1, 4);
  g->addWidget(Etiquette(MsgPointInitial, w), 2, 1);
  g->setRowStretch(3, 1);
  g->setColumnStretch(2, 1);
  return w;
}

QWidget* TNewVarDlg::ConstruitLissage() {
  auto* w = new QWidget;
  w->setObjectName("LissageSheet");
  auto* f = new QFormLayout(w);
  VarLisseCB = new QComboBox(w);
  VarLisseCB->setObjectName("VarLisseCB");
  OrdreLissageSE = new QSpinBox(w);
  OrdreLissageSE->setObjectName("OrdreLissageSE");
  // The order goes as it stands into the second argument of LISSEC.
  OrdreLissageSE->setRange(3, 6);
  f->addRow(qs(MsgVariableALisser), VarLisseCB);
  f->addRow(qs(MsgOrdreLissageNewVar), OrdreLissageSE);
  return w;
}

// ---------------------------------------------------------------------------------------------------------------

void TNewVarDlg::Initialise(Tgenre genre) {
  // Clearing the name while Euler's box is still ticked rewrites the template, but EulerClick has
  // the last word at the end.
  for (QLineEdit* e : {NomEdit, UniteEdit, SignifEdit, IntegraleEdit, FonctionEdit, ParametreEdit, ValeurInitEdit})
    e->clear();
  // The lists are filled again each time, since variables may have been added or renamed since the
  // last use.
  const QStringList noms = NomsVariables();
  for (QComboBox* cb : {VarIntgCB, VarLisseCB, VarDeriveeXCB, VarDeriveeYCB}) {
    cb->clear();
    cb->addItems(noms);
  }
  // Proposes the last variable; an empty list gives -1, which Qt reads as no selection.
  VarLisseCB->setCurrentIndex(static_cast<int>(noms.size()) - 1);
  VarDeriveeXCB->setCurrentIndex(noms.isEmpty() ? -1 : 0);
  VarIntgCB->setCurrentIndex(noms.isEmpty() ? -1 : 0);
  // With t, x and v the proposal is dx over dt: row 1 above, row 0 below. A single variable serves
  // for both, and an empty list gives -1.
  VarDeriveeYCB->setCurrentIndex(noms.size() > 1 ? 1 : static_cast<int>(noms.size()) - 1);
  EulerCB->setChecked(false);
  // the generation over pages is a simulation's
  if (ctx().genreAcquisition != 5) GenerationAutoCB->setChecked(false);
  OrdreLissageSE->setValue(3);
  NbrePagesSE->setValue(1);
  // Checking by code emits no idClicked, hence the direct calls below. The kind must be set first,
  // because NomChange reads it.
  BoutonsGenre[genre]->setChecked(true);
  GenreChange();
  NomChange();
  // Last, since it hides the initial value and removes a template left in the expression.
  EulerClick();
}

// checkedId is -1 when no button is checked; the experimental variable then stands in, so the
// result is always a usable page number.
TNewVarDlg::Tgenre TNewVarDlg::Genre() const {
  const int k = GenreGrandeurRG->checkedId();
  return k >= 0 && k < NbreGenres ? static_cast<Tgenre>(k) : VariableExp;
}

void TNewVarDlg::showEvent(QShowEvent* e) {
  // The generation over pages is offered in a simulation only, and the kind of acquisition may
  // have changed since the dialog was built.
  GenerationAutoCB->setVisible(ctx().genreAcquisition == 5);
  // Asked relative to its sheet, because the sheet may be hidden behind another one in the stack.
  GenerationPanel->setVisible(GenerationAutoCB->isVisibleTo(ExpParSheet) && GenerationAutoCB->isChecked());
  GenreChange();
  // A stored setting outside 3 to 13 is brought back to the nearest bound before it is displayed.
  const int points = std::clamp(reglages().DeriveeNbrePoints, PointsMin, PointsMax);
  NbreEdit->setText(QString::number(points));
  // Degree 1 checks button 0 and degree 2 button 1; other values take the nearest button.
  if (QAbstractButton* b = LissageRG->button(std::clamp(reglages().DeriveeDegre - 1, 0, 1))) b->setChecked(true);
  QDialog::showEvent(e);
}

void TNewVarDlg::GenreChange() { PageControl->setCurrentIndex(Genre()); }

// Runs at each keystroke in the name, so the labels show the left side of the definition as it is
// typed.
void TNewVarDlg::NomChange() {
  const QString nom = NomEdit->text();
  for (QLabel* l : {DeriveeLabel, IntegraleLabel, NomFonctionLabel, ParametreLabel}) l->setText(nom + "=");
  ValeurInitLabel->setText(nom + "[0]=");
  // The recurrence contains the name itself and must be written again when the name changes;
  // whatever was typed between the parentheses is replaced by the template.
  if (Genre() == GrandeurCalc && EulerCB->isChecked()) {
    const QString t = ctx().NbGrandeurs > 0 ? qs(ctx().grandeurs[0]->nom) : QString("t");
    // For the name v and a first quantity t: "v[i-1]+( )*(t[i]-t[i-1])", with the derivative to be
    // put in the empty parentheses.
    FonctionEdit->setText(nom + "[i-1]+( )*(" + t + "[i" + "]-" + t + "[i" + "-1])");
    NomFonctionLabel->setText(nom + "[i]=");
  }
}

// Switches the page between a plain formula and a recurrence on the index i.
void TNewVarDlg::EulerClick() {
  const QString nom = NomEdit->text();
  const bool euler = EulerCB->isChecked();
  ValeurInitLabel->setVisible(euler);
  ValeurInitEdit->setVisible(euler);
  if (euler) {
    // The first quantity of the table serves as the integration variable; "t" replaces it while
    // the document has none.
    const QString t = ctx().NbGrandeurs > 0 ? qs(ctx().grandeurs[0]->nom) : QString("t");
    NomFonctionLabel->setText(nom + "[i]=");
    FonctionEdit->setText(nom + "[i-1]+()*(" + t + "[i" + "]-" + t + "[i" + "-1])");
    FonctionEdit->setToolTip(qs(MsgCompleterParentheses));
  } else {
    NomFonctionLabel->setText(nom + "=");
    // A bracket is taken as the sign of the recurrence, which has no meaning without the method; a
    // plain expression is kept.
    if (FonctionEdit->text().contains('[')) FonctionEdit->clear();
    FonctionEdit->setToolTip(QString());
  }
}

void TNewVarDlg::NbreSpinClick(bool haut) {
  int n = NbreEdit->text().toInt();
  // No checked button gives -1, treated as the first degree.
  const int lissage = std::max(0, LissageRG->checkedId());
  // 11 goes up to 13 and stays there; 5 goes down to 3. The second test on the way down also keeps
  // more points than the degree needs.
  if (haut && n < PointsMax) n += 2;
  else if (!haut && n > PointsMin && n > 2 * lissage + 1) n -= 2;
  NbreEdit->setText(QString::number(n));
}

void TNewVarDlg::SelectionneErreur(QLineEdit* edit, int posErreur, int longErreur, int offset) {
  // posErreur counts from 1 in the compiled formula, and offset is the length of what was added
  // before the typed text. In "INTG(x*y,t)" an error at 8 gives 8-1-5=2, the y of "x*y". The clamp
  // covers an error outside the typed part.
  const int debut = std::clamp(posErreur - 1 - offset, 0, static_cast<int>(edit->text().size()));
  edit->setFocus();
  // At least one character is selected, so an error of zero length remains visible.
  edit->setSelection(debut, std::max(1, longErreur));
}

// ---------------------------------------------------------------------------------------------------------------

bool TNewVarDlg::FormCloseQuery() {
  // True means that the caller may use the lines and the quantity. On the error paths before the
  // quantity joins the table the document keeps its contents, and the partly built quantity is
  // freed on return.
  auto& c = ctx();
  const Tgenre genre = Genre();
  pagesAjoutees = false;
  // 1. the name without blanks; the comment line
  QString sansBlancs = NomEdit->text();
  sansBlancs.remove(QRegularExpression("\\s"));
  // Set only when different: a change of text runs NomChange, which would wipe a recurrence
  // already completed by the user.
  if (sansBlancs != NomEdit->text()) NomEdit->setText(sansBlancs);
  const std::string nom = ss(sansBlancs);
  // Emptied at each attempt, so a line from a refused try cannot reach the memo.
  LigneCompile.clear();
  LigneInit.clear();
  const std::string commentaire = Saisie(SignifEdit);
  // A name v with the comment vitesse gives "'v=vitesse"; an empty comment gives no line.
  LigneSignif = commentaire.empty() ? std::string() : "'" + nom + "=" + commentaire;
  // 2. the name
  c.MessageErreur.clear();
  // No code is passed as the quantity does not exist yet, unlike a renaming.
  if (!NomCorrect(nom, grandeurInconnue)) {
    AfficheErreur(c.MessageErreur);
    NomEdit->setFocus();
    return false;
  }
  // 3. the unit
  const std::string unite = genre == VariableTexte ? std::string() : Saisie(UniteEdit);
  // Held by a unique_ptr until the table gets it, so each early return frees it.
  auto g = std::make_unique<Tgrandeur>();
  g->init(nom, unite, Variable, "");
  g->UniteDonnee = !unite.empty();
  // A unit that is not recognised is still accepted if the user confirms it.
  if (!unite.empty() && !g->Correct && !OuiNon(std::string(MsgUniteNonReconnue))) {
    UniteEdit->setFocus();
    return false;
  }
  // 4. by kind
  c.MessageErreur.clear();
  int pos = 1, lon = 1;
  // Compiles into the new quantity, then sets the typed unit again so that it prevails over what
  // the compilation may have left. False means failure; pos and lon then serve to select the
  // error.
  auto compile = [&](const std::string& formule) {
    g->fonct->expression = formule;
    const bool ok = CompileG(*g, pos, lon, 0);
    g->UniteDonnee = !unite.empty();
    if (!unite.empty()) g->SetNomUnite(unite);
    return ok;
  };
  // A branch does not return on error: it leaves a text in c.MessageErreur, which is tested once
  // after the switch. A message raised for another purpose must therefore be removed before that
  // test.
  switch (genre) {
    case VariableExp:
      g->fonct->genreC = g_experimentale;
      g->fonct->expression = commentaire;
      // For these kinds of acquisition the data can be extended only when DataModif allows it.
      if ((c.genreAcquisition == 2 || c.genreAcquisition == 4 || c.genreAcquisition == 5) && !DataModif) {
        c.MessageErreur = MsgDonneesNonModifiables;
        AfficheErreur(c.MessageErreur);
      }
      break;
    case ParametreExp: {
      g->genreG = Constante;
      if (GenerationAutoCB->isChecked()) {
        const std::string expression = Saisie(ParametreEdit);
        // An empty text may compile without error, so it is tested separately.
        if (compile(expression) && expression.empty()) c.MessageErreur = MsgExpressionVide;
        if (c.MessageErreur == MsgExpressionVide && OuiNon(std::string(MsgPasExpressionGeneration))) {
          c.MessageErreur.clear();
          // The user gives up the generation: with the message cleared, the parameter is created
          // as a measured one.
          GenerationAutoCB->setChecked(false);
        }
        if (!c.MessageErreur.empty()) AfficheErreur(c.MessageErreur);
      }
      // a per-page parameter whatever its compiled formula reads
      g->genreG = Constante;
      // Read again because the question above may have just unticked the box.
      if (GenerationAutoCB->isChecked()) {
        g->fonct->genreC = g_fonction;
        LigneCompile = AvecUnite(nom + "=" + Saisie(ParametreEdit), unite);
      } else {
        g->fonct->genreC = g_experimentale;
        g->fonct->expression = commentaire;
        // Releases a tree that the attempt above may have compiled; a measured parameter has none.
        LibereElement(g->fonct->calcul);
      }
      break;
    }
    case GrandeurCalc: {
      const std::string expression = Saisie(FonctionEdit);
      // The recurrence is not compiled here. The caller receives two lines, for instance
      // "v[i]=..." and "v[0]=2", and no quantity is added by this dialog.
      if (EulerCB->isChecked()) {
        LigneCompile = AvecUnite(nom + "[i]=" + expression, unite);
        LigneInit = AvecUnite(nom + "[0]=" + Saisie(ValeurInitEdit), unite);
        break;
      }
      LigneCompile = AvecUnite(nom + "=" + expression, unite);
      if (compile(expression) && expression.empty()) c.MessageErreur = MsgExpressionVide;
      if (!c.MessageErreur.empty()) {
        AfficheErreur(c.MessageErreur);
        // The field holds the whole formula, so the error position needs no offset.
        SelectionneErreur(FonctionEdit, pos, lon, 0);
      } else if (unite.empty()) {
        // Without a typed unit, the one following from the formula is used.
        SetUnite(*g);
      }
      break;
    }
    case Derivee: {
      // Both pointers are null when there is no variable; the compilation then decides, and the
      // unit step is skipped.
      const Tgrandeur* y = VariableNommee(VarDeriveeYCB);
      const Tgrandeur* x = VariableNommee(VarDeriveeXCB);
      // With x, t, the second degree and 5 points: "DIFF(x,t,2,5)". Without the options the last
      // two arguments are left out.
      std::string formule = "DIFF(" + ss(VarDeriveeYCB->currentText()) + "," + ss(VarDeriveeXCB->currentText());
      if (ParametreDerivee->isChecked())
        formule += "," + std::to_string(std::max(0, LissageRG->checkedId()) + 1) + "," + ss(NbreEdit->text());
      formule += ")";
      if (!compile(formule)) {
        AfficheErreur(c.MessageErreur);
        break;
      }
      // a typed unit stays in the definition, which the next compilation reads again
      LigneCompile = AvecUnite(nom + "=" + formule, unite);
      if (unite.empty() && y && x) {
        // Incompatible units do not stop the creation; they only mark the unit as not correct.
        try {
          g->AdUnite('-', *y, *x);
        } catch (const EUniteError&) {
          g->Correct = false;
        }
      }
      break;
    }
    case Integrale: {
      const std::string integrande = Saisie(IntegraleEdit);
      const Tgrandeur* x = VariableNommee(VarIntgCB);
      const std::string debut = "INTG(";
      const std::string formule = debut + integrande + "," + ss(VarIntgCB->currentText()) + ")";
      if (!compile(formule)) {
        AfficheErreur(c.MessageErreur);
        // The user typed only the integrand, so the length of "INTG(" is taken off the error
        // position.
        SelectionneErreur(IntegraleEdit, pos, lon, static_cast<int>(debut.size()));
        break;
      }
      LigneCompile = AvecUnite(nom + "=" + formule, unite);
      if (unite.empty() && x) {
        // The integrand is compiled alone in a temporary quantity, since the unit comes from that
        // of the integrand combined with that of the variable.
        Tgrandeur f;
        f.fonct->expression = integrande;
        int p = 1, l = 1;
        // The inference is a side task: its compilation may write a message, which would wrongly
        // stop the creation, so the previous one is put back.
        const std::string message = c.MessageErreur;
        if (CompileG(f, p, l, 0)) {
          try {
            TuniteCalc u;
            u.CalcUnite(f.fonct->calcul);
            g->RecopieUnite(u);
            g->PlusUnite(*x);
          } catch (const EUniteError&) {
            g->Correct = false;
          }
        }
        c.MessageErreur = message;
      }
      break;
    }
    case Lissage: {
      const Tgrandeur* v = VariableNommee(VarLisseCB);
      const std::string formule =
          "LISSEC(" + ss(VarLisseCB->currentText()) + "," + std::to_string(OrdreLissageSE->value()) + ")";
      if (!compile(formule)) {
        AfficheErreur(c.MessageErreur);
        break;
      }
      // Smoothing does not change the nature of the values: the unit is copied from the source,
      // and the definition line carries none.
      if (v) g->RecopieUnite(*v);
      LigneCompile = nom + "=" + formule;
      break;
    }
    case VariableTexte:
      g->fonct->genreC = g_texte;
      g->fonct->expression = commentaire;
      // A no sets a message without displaying it, which is enough to stop the creation.
      if (!OuiNon(std::string(MsgGrandeurNonNumerique))) c.MessageErreur = MsgVariableNonNumerique;
      break;
    case NbreGenres: break;
  }
  // 5. only without a message
  if (genre != GrandeurCalc) EulerCB->setChecked(false);
  // The user has already been told by the branch that set the message.
  if (!c.MessageErreur.empty()) return false;
  // 6. the quantity joins the table
  if (EulerCB->isChecked()) {
    // Euler's method ends here: the quantity built above is dropped, and the two lines define it
    // when the memo is compiled.
    c.ModifFichier = true;
    return true;
  }
  // Taken before the table receives the unique_ptr, because the steps below still need the object.
  Tgrandeur* cree = g.get();
  const TcodeGrandeur code = AjouteGrandeur(g);
  if (code == grandeurInconnue) {
    // A full table is reported here; another refusal ends without a message from this dialog.
    if (c.NbGrandeurs >= MaxGrandeurs) AfficheErreur(MsgMaxGrandeurs);
    return false;
  }
  if (genre == VariableExp) {
    // before the computed variables
    for (int n = 0; n < c.Variab.Nbre; ++n) {
      // The new variable changes places with the first computed one. With t, x measured and v
      // computed, adding a gives t, x, v, a and then t, x, a, v.
      const TcodeGrandeur k = c.Variab.index[n];
      if (k == code || c.grandeurs[k]->fonct->genreC == g_experimentale) continue;
      EchangeGrandeurs(code, k);
      // Each quantity records its own code, which must follow the slot it now occupies.
      c.grandeurs[k]->indexG = k;
      c.grandeurs[code]->indexG = code;
      // Rebuilds the list this loop is walking through, so the break below is needed. From here
      // on, code no longer designates the new variable.
      MajListesGrandeurs();
      if (Tpage* p = c.pageCouranteP()) AffecteVariableP(*p, false);
      break;
    }
  }
  if (genre == ParametreExp && cree->fonct->genreC == g_fonction) {
    // Adding pages may move the current page; it is restored after the loop.
    const TCodePage courante = c.pageCourante;
    // Needs one page to copy from, and stops at the requested number or at the maximum, whichever
    // comes first. Existing pages are never removed.
    while (c.NbrePages < NbrePagesSE->value() && c.NbrePages < MaxPages && c.NbrePages > 0) {
      if (!NouvellePage()) break;
      // a new page is page 1 again: its rows and its control column
      Tpage& p1 = *c.pages[1];
      Tpage& p = *c.pages[c.NbrePages];
      // The rows are allocated before the copy. Only the control column is copied, as the computed
      // ones come from the general recalculation below.
      if (p.SetNmes(p1.nmes()) && c.NbGrandeurs > 0 && p1.ValeurVar[0] && p.ValeurVar[0])
        *p.ValeurVar[0] = *p1.ValeurVar[0];
      p.miniSimulation = p1.miniSimulation;
      p.maxiSimulation = p1.maxiSimulation;
      pagesAjoutees = true;
    }
    c.pageCourante = courante;
    // Looked up from the object, which holds whatever moves the table made.
    const TcodeGrandeur k = CodeGrandeur(cree);
    for (int i = 1; i <= c.NbrePages; ++i) {
      Tpage& p = *c.pages[i];
      p.Numero = i;
      // Assigned before the evaluation, so the formula reads this page. With iPage*2+1, page 1
      // gets 3 and page 2 gets 5.
      AffecteConstParam(p);
      const double v = CalculAvecMessage(cree->fonct->calcul);
      // A result that cannot be computed leaves the value already stored in the page.
      if (!std::isnan(v)) p.ValeurConst[k] = v;
    }
  }
  // Comes after the pages and parameter values are in place, since computed variables may use
  // them. A text variable takes no part in the calculations.
  if (genre != VariableTexte) RecalculeTout();
  c.ModifFichier = true;
  return true;
}
