/*
 * Shows one quantity's properties and applies the edits to the document. Showing the dialog loads
 * the controls through FormActivate, which also decides what can be seen or edited for the kind of
 * quantity; OKBtnClick later relies on that visibility and enabling to know which edits to apply.
 * The checks of name, uncertainties and unit come before the steps that cannot be refused, and
 * each step marks the file as changed and broadcasts its own update. The uncertainty reset is the
 * exception: it acts on the document as soon as its button is pressed. The caller must set index,
 * and grandeurModif for a parameter, before showing.
 */
#include "app/valeurs/ModifDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "app/valeurs/LogiqueValeurs.h"
#include "app/MessagesApp.h"
#include "app/valeurs/MessagesValeursDlg.h"
#include "app/valeurs/Renommage.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "calc/Definitions.h"
#include "calc/Recalcul.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "documents/FenetresDocument.h"
#include "formula/Compilation.h"
#include "formula/Incertitude.h"
#include "formula/UniteCalc.h"
#include "text/LectureNombre.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"

namespace {
std::string ss(const QString& t) { return t.toStdString(); }

// The module of the units inferred again after a unit is changed.
constexpr uint32_t ModuleUnitesAuto = 1u << 7;

// The words and ranges of the precision box by format; no box for the formats that ignore the precision.
struct Tprecision {
  // An empty word means that the format has no precision, and the box is then hidden.
  std::string_view mot;
  int mini = 0, maxi = 0;
};
// The argument is a row of PrecisionCB taken as a TnombreFormat, so the list must keep the order
// of that type.
Tprecision PrecisionFormat(int format) {
  switch (format) {
    case fExponent: return {MsgChiffres, 2, 12};
    case fFixed: return {MsgDecimales, 0, 12};
    case fBinary:
    case fHexa: return {MsgBits, 1, 16};
    default: return {};
  }
}

// An uncertainty formula as stored: no blank, a final SI prefix of a number as its exponent.
std::string FormuleIncertitude(const QString& texte) {
  std::string f = ss(texte);
  // Blanks go first, so that a prefix typed apart from its number is next to it when the
  // conversion runs. The result is also what gets compared with the stored formula: an edit that
  // only adds blanks counts as no change.
  SupprimeBlancs(f);
  PrefixeSIVersExposantNombre(f);
  return f;
}

bool Experimentale(const Tgrandeur& g) { return g.fonct->genreC == g_experimentale; }
}  // namespace

// Builds the controls once, without any value; they are filled again each time the dialog is
// shown.
TModifDlg::TModifDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("ModifDlg");
  setWindowTitle(qs(MsgTitreModif));
  auto* l = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  EditNom = new QLineEdit(this);
  EditNom->setObjectName("EditNom");
  EditNom->setMaxLength(8);
  GenreLabel = new QLabel(this);
  GenreLabel->setObjectName("GenreLabel");
  EditUnite = new QLineEdit(this);
  EditUnite->setObjectName("EditUnite");
  EditUnite->setMaxLength(20);
  LabelUnite = new QLabel(qs(MsgUniteGrandeur), this);
  PrecisionCB = new QComboBox(this);
  PrecisionCB->setObjectName("PrecisionCB");
  // The row number is stored as the quantity's format, so this order is part of the data and not
  // only of the display.
  for (std::string_view f : {MsgFormatDefaut, MsgFormatExponentiel, MsgFormatFixe, MsgFormatDuree, MsgFormatDateHeure,
                             MsgFormatDate, MsgFormatHeure, MsgFormatDegreMinute, MsgFormatBinaire, MsgFormatHexa})
    PrecisionCB->addItem(qs(f));
  LabelPrecision = new QLabel(this);
  LabelPrecision->setObjectName("LabelPrecision");
  PrecisionSE = new QSpinBox(this);
  PrecisionSE->setObjectName("PrecisionSE");
  EditComm = new QLineEdit(this);
  EditComm->setObjectName("EditComm");
  AffSignifCB = new QCheckBox(qs(MsgEtiquetteCommentaire), this);
  AffSignifCB->setObjectName("AffSignifCB");
  EditIncertitude = new QLineEdit(this);
  EditIncertitude->setObjectName("EditIncertitude");
  // Leaves out the bar that starts the hint text.
  EditIncertitude->setToolTip(qs(MsgHintIncertitude.substr(1)));
  LabelIncertitude = new QLabel(qs(MsgIncertitudeType), this);
  EditIncertitude_TypeB = new QLineEdit(this);
  EditIncertitude_TypeB->setObjectName("EditIncertitude_TypeB");
  EditIncertitude_TypeB->setToolTip(qs(MsgHintDeuxiemeIncertitude.substr(1)));
  LabelIncertitude_TypeB = new QLabel(qs(MsgDeuxiemeIncertitude), this);
  RazIncertitudeBtn = new QPushButton(qs(MsgBtnRaz), this);
  RazIncertitudeBtn->setObjectName("RazIncertitudeBtn");
  // A push button in a QDialog is auto-default unless told otherwise, and Enter could then press
  // this one and erase the uncertainties.
  RazIncertitudeBtn->setAutoDefault(false);

  // r moves on with the last widget placed in a row, so a widget added to a row must come before
  // the one that holds r++.
  int r = 0;
  g->addWidget(new QLabel(qs(MsgSymboleGrandeur), this), r, 0);
  g->addWidget(EditNom, r, 1);
  g->addWidget(GenreLabel, r++, 2, 1, 2);
  g->addWidget(LabelUnite, r, 0);
  g->addWidget(EditUnite, r++, 1);
  g->addWidget(new QLabel(qs(MsgFormat), this), r, 0);
  g->addWidget(PrecisionCB, r, 1);
  g->addWidget(LabelPrecision, r, 2);
  g->addWidget(PrecisionSE, r++, 3);
  g->addWidget(new QLabel(qs(MsgCommentaireGrandeur), this), r, 0);
  g->addWidget(EditComm, r++, 1, 1, 3);
  g->addWidget(AffSignifCB, r++, 1, 1, 3);
  g->addWidget(LabelIncertitude, r, 0);
  g->addWidget(EditIncertitude, r, 1, 1, 2);
  g->addWidget(RazIncertitudeBtn, r++, 3);
  g->addWidget(LabelIncertitude_TypeB, r, 0);
  g->addWidget(EditIncertitude_TypeB, r++, 1, 1, 2);
  g->setColumnStretch(1, 1);
  l->addLayout(g);

  CalculExpGB = new QGroupBox(qs(MsgCalculAutomatique), this);
  CalculExpGB->setObjectName("CalculExpGB");
  auto* lc = new QVBoxLayout(CalculExpGB);
  for (std::string_view t : {MsgDonnerExpression1, MsgDonnerExpression2}) lc->addWidget(new QLabel(qs(t), CalculExpGB));
  auto* attention = new QLabel(qs(MsgPrecautions), CalculExpGB);
  attention->setStyleSheet("color: red");
  lc->addWidget(attention);
  auto* le = new QHBoxLayout;
  le->addWidget(new QLabel(qs(MsgExpressionRemplissage), CalculExpGB));
  ExpressionEdit = new QLineEdit(CalculExpGB);
  ExpressionEdit->setObjectName("ExpressionEdit");
  le->addWidget(ExpressionEdit, 1);
  lc->addLayout(le);
  l->addWidget(CalculExpGB);
  CalculVersExpCB = new QCheckBox(qs(MsgFigerGrandeur), this);
  CalculVersExpCB->setObjectName("CalculVersExpCB");
  CalculVersExpCB->setToolTip(qs(MsgHintFiger));
  l->addWidget(CalculVersExpCB);

  const TboutonsDialogue b = RangeeBoutons(*this, *l, {MsgBtnOK, MsgBtnAbandon});
  OKBtn = b.ok;
  CancelBtn = b.abandon;

  // Only the two uncertainty fields turn a comma into a point; the expression field keeps it, as a
  // comma can separate arguments there.
  for (QLineEdit* e : {EditIncertitude, EditIncertitude_TypeB}) e->installEventFilter(this);
  // Connected after the list is filled: the first item added already changes the current row, at a
  // time when the precision widgets do not exist yet.
  connect(PrecisionCB, &QComboBox::currentIndexChanged, this, [this] { PrecisionChange(); });
  connect(RazIncertitudeBtn, &QPushButton::clicked, this, [this] { RazIncertitudeBtnClick(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] {
    if (OKBtnClick()) accept();
  });
  // Tells the caller that no name or unit changed. An uncertainty reset made before has already
  // reached the document and stays.
  connect(CancelBtn, &QPushButton::clicked, this, [this] { modification = false; });
}

// Loads before the base class handles the event, so the window appears with the values and the
// size of the current quantity.
void TModifDlg::showEvent(QShowEvent* e) {
  FormActivate();
  QDialog::showEvent(e);
}

bool TModifDlg::eventFilter(QObject* objet, QEvent* e) {
  if (e->type() == QEvent::KeyPress && (objet == EditIncertitude || objet == EditIncertitude_TypeB)) {
    // a comma typed in a formula is the decimal point
    auto* k = static_cast<QKeyEvent*>(e);
    // Tests the text and not the key code, which covers the main keyboard and the keypad alike.
    // insert replaces a selection as normal typing would, and returning true keeps the comma
    // itself from arriving.
    if (k->text() == ",") {
      static_cast<QLineEdit*>(objet)->insert(".");
      return true;
    }
  }
  return QDialog::eventFilter(objet, e);
}

// Must leave every control consistent with the quantity, because OK writes back whatever is
// visible or enabled, touched or not.
void TModifDlg::FormActivate() {
  auto& c = ctx();
  modification = false;
  // Document quantities and the frequency are looked up in the table. For the codes in between,
  // the pointer given by the caller is kept.
  if (index == cFrequence || (index >= 0 && index < MaxGrandeurs)) grandeurModif = c.grandeurs[index];
  if (!grandeurModif) return;
  const Tgrandeur& g = *grandeurModif;
  EditNom->setText(qs(g.nom));
  const bool experimentale = Experimentale(g);
  // Only a measured variable of the document has a column per page that an expression can fill.
  const bool variableExp = experimentale && g.genreG == Variable && index < MaxGrandeurs;
  const auto kg = static_cast<size_t>(g.genreG);
  const auto kc = static_cast<size_t>(g.fonct->genreC);
  // The kinds index tables of names; a value beyond the table gives an empty text instead of a
  // read out of bounds.
  QString genre = qs(kg < NomsGenreGrandeur.size() ? NomsGenreGrandeur[kg] : std::string_view());
  genre += " " + qs(kc < NomsGenreCalcul.size() ? NomsGenreCalcul[kc] : std::string_view());
  // In a simulation (acquisition kind 5) the first quantity is the control variable: it gets its
  // own label and no automatic filling.
  const bool controle = index == 0 && c.genreAcquisition == 5;
  GenreLabel->setText(controle ? qs(MsgVariableControleSimulation) : genre.trimmed());
  CalculExpGB->setVisible(variableExp && !controle);
  // Freezing makes sense only for a variable computed from a formula; the box starts unticked on
  // each showing so that it is never carried over from another quantity.
  CalculVersExpCB->setVisible(g.genreG == Variable && g.fonct->genreC == g_fonction && index < MaxGrandeurs);
  CalculVersExpCB->setChecked(false);
  ExpressionEdit->clear();
  EditUnite->setText(qs(g.nomUnite()));
  // fonct->expression has two uses: the comment of a measured or text quantity, the formula of a
  // computed one. The formula is not shown as a comment.
  EditComm->setText(experimentale || g.fonct->genreC == g_texte ? qs(g.fonct->expression) : QString());
  // Disabling also protects the data: OK ignores the name, unit and comment of a disabled field.
  for (QWidget* w : {static_cast<QWidget*>(EditNom), static_cast<QWidget*>(EditComm)}) w->setEnabled(experimentale);
  EditUnite->setEnabled(experimentale);
  const bool texte = g.fonct->genreC == g_texte;
  EditUnite->setVisible(!texte);
  LabelUnite->setVisible(!texte);
  oldFormatU = g.FormatU;
  {
    // The signal is blocked and PrecisionChange called by hand afterwards, because setting the row
    // already selected would emit nothing and leave the box of the previous quantity.
    const QSignalBlocker bloque(PrecisionCB);
    PrecisionCB->setCurrentIndex(static_cast<int>(g.FormatU));
  }
  PrecisionChange();
  // Comes after the range is set. With the range 0 to 12 left by a fixed format, a stored 16 bits
  // would be cut to 12.
  PrecisionSE->setValue(g.PrecisionU);
  AffSignifCB->setChecked(g.AffSignif);
  EditIncertitude->setText(qs(g.IncertCalcA->expression));
  EditIncertitude_TypeB->setText(qs(g.IncertCalcB->expression));
  // Uncertainties can be typed for measured quantities and for global constants that depend on
  // nothing.
  const bool incertitudes =
      (experimentale && index < MaxGrandeurs) || (g.genreG == ConstanteGlb && g.fonct->depend.none());
  for (QWidget* w : std::initializer_list<QWidget*>{EditIncertitude, LabelIncertitude, EditIncertitude_TypeB,
                                                   LabelIncertitude_TypeB, RazIncertitudeBtn})
    w->setVisible(incertitudes);
  // no room kept for what this quantity does not show
  adjustSize();
}

// Also changes the value when it falls outside the new range: going from 0 decimals to the
// exponential format gives 2 figures.
void TModifDlg::PrecisionChange() {
  const Tprecision p = PrecisionFormat(PrecisionCB->currentIndex());
  const bool visible = !p.mot.empty();
  LabelPrecision->setVisible(visible);
  PrecisionSE->setVisible(visible);
  if (!visible) return;
  LabelPrecision->setText(qs(MsgNombreDe) + qs(p.mot));
  PrecisionSE->setRange(p.mini, p.maxi);
}

void TModifDlg::RazIncertitudeBtnClick() {
  auto& c = ctx();
  // index addresses the per-page uncertainty arrays below, so a parameter or the frequency must
  // not get past this point.
  if (!grandeurModif || index < 0 || index >= MaxGrandeurs) return;
  Tgrandeur& g = *grandeurModif;
  // Text and compiled tree go together; a tree left behind would still yield uncertainties for an
  // empty formula.
  for (Tfonction* f : {g.IncertCalcA.get(), g.IncertCalcB.get()}) {
    f->expression.clear();
    LibereElement(f->calcul);
  }
  EditIncertitude->clear();
  EditIncertitude_TypeB->clear();
  // Pages are numbered from 1. A variable has a column of uncertainties per page, a per-page
  // constant one value per page, and a global constant a single value outside the pages.
  for (int p = 1; p <= c.NbrePages; ++p) {
    Tpage& page = *c.pages[p];
    if (g.genreG == Variable && page.IncertVar[index])
      std::fill(page.IncertVar[index]->begin(), page.IncertVar[index]->end(), NaN);
    else if (g.genreG == Constante)
      page.IncertConst[index] = NaN;
  }
  if (g.genreG == ConstanteGlb) g.IncertCourante = NaN;
  // The current page is assigned again once the stored uncertainties are NaN, and before the
  // update is sent to the windows.
  if (Tpage* p = c.pageCouranteP()) {
    AffecteVariableP(*p, false);
    AffecteConstParam(*p);
  }
  c.ModifFichier = true;
  EnvoieMaj(majIncertitude);
}

// Returns false only when the formulas do not compile. Unchanged formulas return at once, without
// a recalculation or an update.
bool TModifDlg::Incertitudes() {
  auto& c = ctx();
  Tgrandeur& g = *grandeurModif;
  const std::string a = FormuleIncertitude(EditIncertitude->text());
  const std::string b = FormuleIncertitude(EditIncertitude_TypeB->text());
  if (a == g.IncertCalcA->expression && b == g.IncertCalcB->expression) return true;
  // Both old texts are kept because the pair is compiled together and must be restored together.
  const std::string avantA = g.IncertCalcA->expression, avantB = g.IncertCalcB->expression;
  g.IncertCalcA->expression = a;
  g.IncertCalcB->expression = b;
  // The text left by an earlier compilation would otherwise end up in the message shown below.
  c.MessageErreur.clear();
  if (!CompileIncertitude(g)) {
    // Copied before the old formulas are compiled again, since that compilation may write the same
    // field.
    const std::string message = c.MessageErreur + std::string(MsgDansIncertitudes);
    // the formulas as they were: a refused text changes nothing
    g.IncertCalcA->expression = avantA;
    g.IncertCalcB->expression = avantB;
    CompileIncertitude(g);
    AfficheErreur(message);
    EditIncertitude->setFocus();
    return false;
  }
  // Shows the formulas as stored, without blanks and with the prefix turned into an exponent.
  EditIncertitude->setText(qs(a));
  EditIncertitude_TypeB->setText(qs(b));
  // A global constant has one uncertainty to compute; the others are recalculated by code.
  if (g.genreG == ConstanteGlb) {
    CalculIncertitudeExp(g, g.IncertCourante);
  } else {
    RecalculIncertitudes(index);
  }
  c.ModifFichier = true;
  EnvoieMaj(majIncertitude);
  return true;
}

bool TModifDlg::Unite() {
  auto& c = ctx();
  Tgrandeur& g = *grandeurModif;
  const std::string texte = ss(EditUnite->text().trimmed());
  // The disabled field of a computed quantity and an unchanged text both count as success.
  if (!EditUnite->isEnabled() || texte == g.nomUnite()) return true;
  // The text is tried on a separate unit, so a refusal leaves the quantity untouched. An unknown
  // unit is still accepted if the user confirms it.
  Tunite essai;
  essai.SetNomUnite(texte);
  if (!essai.Correct && !OuiNon(std::string(MsgUniteNonReconnue))) {
    EditUnite->setFocus();
    return false;
  }
  modification = true;
  g.SetNomUnite(texte);
  // An emptied field means that the unit is no longer imposed, which lets the loop below infer it
  // again.
  g.UniteDonnee = !texte.empty();
  if (index != cFrequence && (reglages().modulesPermis & ModuleUnitesAuto))
    for (int k = 0; k < c.NbGrandeurs; ++k) {
      // Units that were typed stay; those missing or inferred are worked out again, as they may
      // derive from the one just changed. The edited quantity is part of the loop.
      Tgrandeur& q = *c.grandeurs[k];
      if (q.nomUnite().empty() || !q.UniteDonnee) SetUnite(q);
    }
  c.ModifFichier = true;
  EnvoieMaj(index < MaxGrandeurs ? majUniteVariab : majUniteParam);
  return true;
}

void TModifDlg::CalculAutomatique() {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  const std::string expression = ss(ExpressionEdit->text().trimmed());
  // Nothing typed, no current page or no column for this quantity: nothing to fill, and no
  // question is asked.
  if (expression.empty() || !page || index < 0 || index >= MaxGrandeurs || !page->ValeurVar[index]) return;
  if (!OuiNon(std::string(MsgCalculGrandeurExp))) return;
  // The expression is compiled in a temporary quantity because the edited one keeps its comment in
  // the same field.
  Tgrandeur tampon;
  tampon.fonct->expression = expression;
  int pos = 1, lon = 1;
  if (!CompileG(tampon, pos, lon, 0) || !tampon.fonct->calcul) {
    AfficheErreur(std::string(MsgErreurExpression));
    return;
  }
  // The page's variables and constants are assigned before the evaluation, so the expression reads
  // the values of this page.
  AffecteVariableP(*page, false);
  AffecteConstParam(*page);
  CalculColonneExpression(*tampon.fonct, index, *page->ValeurVar[index], page->nmes());
  // what is computed from the quantity follows its new values
  RecalculP(*page);
  // Assigned again after the recalculation, which may have changed other columns of the page.
  AffecteVariableP(*page, false);
  c.ModifFichier = true;
  EnvoieMaj(majValeur);
}

// The column of values is left as it is; what goes is the formula, its tree and its definition
// line.
void TModifDlg::Fige() {
  auto& c = ctx();
  Tgrandeur& g = *grandeurModif;
  if (!OuiNon(std::string(MsgConversionGrandeur))) return;
  LibereElement(g.fonct->calcul);
  // An empty uncertainty text together with a compiled tree is a propagation built from the
  // formula; a formula typed by the user keeps its tree.
  g.fonct->genreC = g_experimentale;
  // the propagation formula of a computed quantity goes with its formula
  if (g.IncertCalcA->expression.empty()) LibereElement(g.IncertCalcA->calcul);
  std::vector<std::string> memo = textesDocument().MemoGrandeurs();
  const int ligne = LigneDefinition(memo, g.nom);
  // Left in the memo, the definition would make the quantity computed again at the next
  // compilation. A negative result means there is no such line.
  if (ligne >= 0) {
    memo.erase(memo.begin() + ligne);
    textesDocument().SetMemoGrandeurs(memo);
  }
  // The lists are rebuilt because the quantity has changed kind.
  MajListesGrandeurs();
  c.ModifFichier = true;
}

// Expects a name already checked by NomCorrect. References are renamed in the memo and in the
// uncertainty formulas before the quantity itself takes the new name.
void TModifDlg::Renomme(const std::string& nouveau) {
  auto& c = ctx();
  Tgrandeur& g = *grandeurModif;
  // A copy, since g.nom is overwritten below while the old symbol is still being searched for.
  const std::string ancien = g.nom;
  std::vector<std::string> memo = textesDocument().MemoGrandeurs();
  if (RenommeSymbole(memo, ancien, nouveau) > 0) textesDocument().SetMemoGrandeurs(memo);
  for (int k = 0; k < c.NbGrandeurs; ++k)
    for (Tfonction* f : {c.grandeurs[k]->IncertCalcA.get(), c.grandeurs[k]->IncertCalcB.get()})
      RenommeSymbole(f->expression, ancien, nouveau);
  modification = true;
  g.nom = nouveau;
  c.ModifFichier = true;
  if (index < MaxGrandeurs) {
    EnvoieMaj(majNomGrandeur, index);
    // The name update just sent also covers a new format. Aligning oldFormatU with the chosen row
    // makes the last test of OKBtnClick false and avoids a second one.
    oldFormatU = static_cast<TnombreFormat>(PrecisionCB->currentIndex());
  }
}

bool TModifDlg::OKBtnClick() {
  auto& c = ctx();
  modification = false;
  if (!grandeurModif) return true;
  Tgrandeur& g = *grandeurModif;
  // a new symbol is checked before anything changes: a name taken or invalid would break every formula
  QString saisi = EditNom->text();
  saisi.remove(' ');
  const std::string nouveau = ss(saisi);
  // The name is compared with its blanks removed, so adding a space to it is not a renaming.
  const bool renomme = EditNom->isEnabled() && nouveau != g.nom;
  if (renomme && !NomCorrect(nouveau, index)) {
    AfficheErreur(c.MessageErreur);
    EditNom->setFocus();
    EditNom->selectAll();
    return false;
  }
  // isVisibleTo asks whether the field would show with the dialog, which works even while the
  // dialog itself is hidden.
  if (index >= 0 && index < MaxGrandeurs && EditIncertitude->isVisibleTo(this) && !Incertitudes()) return false;
  if (!Unite()) return false;
  // Filling runs before the renaming, so the expression is compiled while the quantity still has
  // its old symbol.
  if (CalculExpGB->isVisibleTo(this)) CalculAutomatique();
  if (CalculVersExpCB->isVisibleTo(this) && CalculVersExpCB->isChecked()) Fige();
  // An empty selection gives row -1, brought back to 0.
  g.FormatU = static_cast<TnombreFormat>(std::clamp(PrecisionCB->currentIndex(), 0, static_cast<int>(fHexa)));
  if (renomme) Renomme(nouveau);
  // For a computed quantity the field is disabled and this same member holds the formula, which
  // must not be replaced by an empty comment.
  if (EditComm->isEnabled()) g.fonct->expression = ss(EditComm->text());
  // A hidden box belongs to a format without precision; the stored precision is kept for a later
  // change of format.
  if (PrecisionSE->isVisibleTo(this)) g.PrecisionU = PrecisionSE->value();
  g.AffSignif = AffSignifCB->isChecked();
  if (g.FormatU != oldFormatU && majGrapheVariab) majGrapheVariab(majNomGrandeur, 0);
  return true;
}
