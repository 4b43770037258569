/*
 * Builds the four dialogs that rebuild pages and turns the state of their widgets into one call to
 * the calculation code. When the program shows a dialog, showEvent runs FormActivate, which
 * refills the fields from ctx(), the document state they share. OK passes the choices on and reads
 * the returned TissuePage: a message is displayed, a formula error is selected in its edit and
 * keeps the dialog open, and a result without either closes it with accept. The copy and
 * resampling dialogs both embed the point-count group, which keeps its two counts as the text of
 * its edits.
 */
#include "app/pages/PagesDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/pages/MessagesPagesDlg.h"
#include "base/Services.h"
#include "calc/PagesReconstruites.h"
#include "data/TableGrandeurs.h"
#include "numeric/Vecteur.h"
#include "text/Utilitaires.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"

namespace {
std::string ss(const QString& t) { return t.toStdString(); }

// OK and Abandon at the foot of a dialog.
QHBoxLayout* BoutonsOK(QDialog* d, QPushButton*& ok, QPushButton*& abandon) {
  // The layout is created without a parent; the caller hands it to the dialog by passing the
  // result to addLayout. The two buttons come back through the reference parameters.
  auto* l = new QHBoxLayout;
  const TboutonsDialogue b = RangeeBoutons(*d, *l, {MsgBtnOK, MsgBtnAbandon});
  ok = b.ok;
  abandon = b.abandon;
  // A push button in a QDialog is auto-default unless told otherwise, and Enter would then press
  // Abandon whenever it has the focus.
  abandon->setAutoDefault(false);
  return l;
}

// The place of a compiler error (1-based, in characters) selected in the edit.
void SelectionneErreur(QLineEdit* edit, int position, int longueur) {
  const QString t = edit->text();
  // QString counts UTF-16 units while the error position counts characters, and a character beyond
  // the first 65536 codes takes two units. With one such character at the start, position 3
  // becomes unit 3 and not 2.
  const std::u32string u = VersUtf32(ss(t));
  auto utf16 = [&](int n) {
    // The clamp lets positions before the start or past the end through; a negative n cast to
    // size_t would otherwise take the whole text.
    n = std::clamp(n, 0, static_cast<int>(u.size()));
    return static_cast<int>(QString::fromStdU32String(u.substr(0, static_cast<size_t>(n))).size());
  };
  // an error at the end of the text marks its last character
  const int debut = std::max(0, std::min(utf16(position - 1), static_cast<int>(t.size()) - 1));
  edit->setFocus();
  // In "ab+cd", position 4 and length 2 give start 3 and end 5, so "cd" is selected. In "a+",
  // position 3 and length 0 give start 1, pulled back from 2, and end 2, so "+" is selected. The
  // outer max keeps at least one character in the selection.
  edit->setSelection(debut, std::max(1, utf16(position - 1 + std::max(1, longueur)) - debut));
}

// Spontaneous show events come from the window system, for instance when a minimised window is
// restored. Refilling on those would wipe what the user has already entered.
bool Montre(QShowEvent* e) { return !e->spontaneous(); }
}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// the point-count group

TgroupeNmes::TgroupeNmes(QWidget* parent) : QGroupBox(qs(MsgChangementNombrePoints), parent) {
  auto* l = new QGridLayout(this);
  OldNmesEdit = new QLineEdit(this);
  OldNmesEdit->setObjectName("OldNmesEdit");
  OldNmesEdit->setReadOnly(true);
  OldNmesEdit->setEnabled(false);
  OldNmesEdit->setToolTip(qs(MsgNombreDePoints));
  NewNmesEdit = new QLineEdit(this);
  NewNmesEdit->setObjectName("NewNmesEdit");
  // Read-only, so the new count changes only through the arrows, the divisor or code, and its text
  // stays a number that Nouveau can parse.
  NewNmesEdit->setReadOnly(true);
  NewNmesEdit->setToolTip(qs(MsgNombreDePoints));
  NmesSpinUp = new QToolButton(this);
  NmesSpinUp->setObjectName("NmesSpinUp");
  NmesSpinUp->setArrowType(Qt::UpArrow);
  NmesSpinDown = new QToolButton(this);
  NmesSpinDown->setObjectName("NmesSpinDown");
  NmesSpinDown->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {NmesSpinUp, NmesSpinDown}) b->setFixedSize(18, 12);
  auto* spin = new QVBoxLayout;
  spin->setSpacing(0);
  spin->addWidget(NmesSpinUp);
  spin->addWidget(NmesSpinDown);
  UnsurNCB = new QCheckBox(qs(MsgUnPointSur), this);
  UnsurNCB->setObjectName("UnsurNCB");
  UnsurNSE = new QSpinBox(this);
  UnsurNSE->setObjectName("UnsurNSE");
  // The lower bound of 2 also protects the division by this value in Refresh.
  UnsurNSE->setRange(2, 16);
  UnsurNSE->setValue(2);
  auto* label1 = new QLabel(qs(MsgNombreActuel), this);
  auto* label2 = new QLabel(qs(MsgNouveauNombre), this);
  l->addWidget(label1, 0, 0);
  l->addWidget(OldNmesEdit, 0, 1);
  l->addWidget(label2, 1, 0);
  l->addWidget(NewNmesEdit, 1, 1);
  l->addLayout(spin, 1, 2);
  l->addWidget(UnsurNCB, 2, 0);
  l->addWidget(UnsurNSE, 2, 1);
  // clicked is emitted for user actions and not for setChecked, so code that ticks the box itself
  // must call Refresh afterwards.
  connect(UnsurNCB, &QCheckBox::clicked, this, [this] { Refresh(); });
  connect(UnsurNSE, &QSpinBox::valueChanged, this, [this] { Refresh(); });
  connect(NmesSpinUp, &QToolButton::clicked, this, [this] { NmesSpinUpClick(); });
  connect(NmesSpinDown, &QToolButton::clicked, this, [this] { NmesSpinDownClick(); });
}

// Both texts are set before Refresh because a ticked box makes Refresh replace the new count by
// the current one divided by K. The box and the divisor are not reset here and keep their state
// from one showing to the next.
void TgroupeNmes::Initialise(int actuel, int nouveau) {
  OldNmesEdit->setText(QString::number(actuel));
  NewNmesEdit->setText(QString::number(nouveau));
  Refresh();
}

// The new count follows only while the box is ticked: with K = 4, going from 100 points to 60
// changes it from 25 to 15. With the box clear it stays as chosen.
void TgroupeNmes::SetActuel(int actuel) {
  OldNmesEdit->setText(QString::number(actuel));
  Refresh();
}

int TgroupeNmes::Actuel() const { return OldNmesEdit->text().toInt(); }
// An empty edit reads as 0, and the clamp keeps the result between 0 and MaxLignes for the arrows
// and the OK handlers.
int TgroupeNmes::Nouveau() const { return std::clamp(NewNmesEdit->text().toInt(), 0, MaxLignes); }

// Shows either the arrows or the divisor, never both, since a ticked box makes the new count a
// derived value. The division drops the remainder: 1000 points with K = 16 give 62.
void TgroupeNmes::Refresh() {
  const bool coche = UnsurNCB->isChecked();
  NmesSpinUp->setVisible(!coche);
  NmesSpinDown->setVisible(!coche);
  NewNmesEdit->setEnabled(!coche);
  UnsurNSE->setVisible(coche);
  if (coche) NewNmesEdit->setText(QString::number(Actuel() / UnsurNSE->value()));
}

void TgroupeNmes::NmesSpinDownClick() {
  const int n = Nouveau();
  int p = PuissanceDeuxInf(n);
  // When the count is already the power found, halving it makes the arrow move: 256 goes to 128.
  // The floor is 16, so from 16 the 8 obtained is brought back to 16.
  if (p == n) p /= 2;
  NewNmesEdit->setText(QString::number(std::max(p, 16)));
  Refresh();
}

void TgroupeNmes::NmesSpinUpClick() {
  const int n = Nouveau();
  // Zero has no power of two to start from, so the first step up gives 1. From 256 the doubling
  // below gives 512.
  int p = n <= 0 ? 1 : PuissanceDeuxSup(n);
  if (p == n) p *= 2;
  // A p of zero or less is replaced by MaxLignes and a larger one is cut to it, which keeps the
  // displayed text within the range of Nouveau.
  NewNmesEdit->setText(QString::number(p <= 0 ? MaxLignes : std::min(p, MaxLignes)));
  Refresh();
}

// ---------------------------------------------------------------------------------------------------------------
// calculated page

TPageCalcDlg::TPageCalcDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("PageCalcDlg");
  setWindowTitle(qs(MsgCreationPageCalculee));
  auto* l = new QVBoxLayout(this);
  auto* type = new QGroupBox(qs(MsgTypeCalcul), this);
  type->setObjectName("CalculRG");
  auto* lt = new QGridLayout(type);
  CalculRG = new QButtonGroup(this);
  // The button id is later cast to TcalculPage, so the order of LegendeCalculPage must follow the
  // values of that enumeration. The grid fills by columns of three: id 4 lands in row 1, column 1.
  for (int i = 0; i < 6; ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(LegendeCalculPage[i]), type);
    b->setObjectName(QString("CalculRG%1").arg(i));
    CalculRG->addButton(b, i);
    lt->addWidget(b, i % 3, i / 3);
  }
  CalculRG->button(0)->setChecked(true);
  l->addWidget(type);
  GroupBox = new QGroupBox(qs(MsgExpressionNouvellePage), this);
  GroupBox->setObjectName("GroupBox");
  auto* lg = new QVBoxLayout(GroupBox);
  EditExp = new QLineEdit(GroupBox);
  EditExp->setObjectName("EditExp");
  LabelFonction = new QLabel(qs(MsgParExemplePage), GroupBox);
  lg->addWidget(EditExp);
  lg->addWidget(LabelFonction);
  l->addWidget(GroupBox);
  VariabExpGB = new QGroupBox(this);
  auto* lv = new QHBoxLayout(VariabExpGB);
  lv->addWidget(new QLabel(qs(MsgGrandeurCommune), VariabExpGB));
  EditFixe = new QLabel(VariabExpGB);
  EditFixe->setObjectName("EditFixe");
  lv->addWidget(EditFixe, 1);
  l->addWidget(VariabExpGB);
  l->addStretch(1);
  l->addLayout(BoutonsOK(this, OKBtn, CancelBtn));
  resize(360, 300);
  connect(CalculRG, &QButtonGroup::idClicked, this, [this] { CalculRGClick(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  // Cancel leaves the page forms of the compiler refused, as every other way out does
  connect(CancelBtn, &QPushButton::clicked, this, [] { ctx().FonctionPagePermise = false; });
}

void TPageCalcDlg::showEvent(QShowEvent* e) {
  // The fields are refilled before the base class handles the event.
  if (Montre(e)) FormActivate();
  QDialog::showEvent(e);
}

// checkedId returns -1 when no button is checked; the max turns that into the first choice.
int TPageCalcDlg::Choix() const { return std::max(0, CalculRG->checkedId()); }

// The formula is emptied at each showing, but the kind of calculation chosen last is kept, so the
// formula group must be shown or hidden again to match it.
void TPageCalcDlg::FormActivate() {
  GroupBox->setVisible(Choix() == cpAutre);
  EditFixe->setText(ctx().NbGrandeurs > 0 ? qs(ctx().grandeurs[0]->nom) : QString());
  EditExp->clear();
}

void TPageCalcDlg::CalculRGClick() { GroupBox->setVisible(Choix() == cpAutre); }

// Only a formula error keeps this dialog open, with the faulty part selected for correction.
// Another message is displayed and the dialog then closes, unlike in the copy dialog.
void TPageCalcDlg::OKBtnClick() {
  const TissuePage r = CreePageCalculee(static_cast<TcalculPage>(Choix()), ss(EditExp->text()));
  if (!r.message.empty()) AfficheErreur(r.message);
  if (r.erreurFormule) {
    SelectionneErreur(EditExp, r.posErreur, r.longErreur);
    return;
  }
  accept();
}

// ---------------------------------------------------------------------------------------------------------------
// copies

TPageCopyDlg::TPageCopyDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("PageCopyDlg");
  setWindowTitle(qs(MsgRecopiePage));
  auto* l = new QVBoxLayout(this);
  auto* f = new QGridLayout;
  NumPageLabel = new QLabel(qs(MsgNumeroPageRecopier), this);
  PageSE = new QSpinBox(this);
  PageSE->setObjectName("PageSE");
  Label3 = new QLabel(qs(MsgNombrePagesCreer), this);
  NbrePageSE = new QSpinBox(this);
  NbrePageSE->setObjectName("NbrePageSE");
  NbrePageSE->setRange(1, 16);
  NbrePageSE->setValue(1);
  LabelX = new QLabel(this);
  LabelX->setObjectName("LabelX");
  EditX = new QLineEdit(this);
  EditX->setObjectName("EditX");
  LabelY = new QLabel(this);
  LabelY->setObjectName("LabelY");
  EditY = new QLineEdit(this);
  EditY->setObjectName("EditY");
  f->addWidget(NumPageLabel, 0, 0);
  f->addWidget(PageSE, 0, 1);
  f->addWidget(Label3, 1, 0);
  f->addWidget(NbrePageSE, 1, 1);
  f->addWidget(LabelX, 2, 0, Qt::AlignRight);
  f->addWidget(EditX, 2, 1);
  f->addWidget(LabelY, 3, 0, Qt::AlignRight);
  f->addWidget(EditY, 3, 1);
  l->addLayout(f);
  OptionsGB = new TgroupeNmes(this);
  OptionsGB->setObjectName("OptionsGB");
  l->addWidget(OptionsGB);
  l->addStretch(1);
  l->addLayout(BoutonsOK(this, OKBtn, CancelBtn));
  connect(PageSE, &QSpinBox::valueChanged, this, [this] { PageSEChange(); });
  connect(NbrePageSE, &QSpinBox::valueChanged, this, [this] { PageSEChange(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
}

void TPageCopyDlg::showEvent(QShowEvent* e) {
  if (Montre(e)) FormActivate();
  QDialog::showEvent(e);
}

void TPageCopyDlg::FormActivate() {
  auto& c = ctx();
  const bool plusieurs = c.NbrePages >= 2;
  NumPageLabel->setVisible(plusieurs);
  PageSE->setVisible(plusieurs);
  // Without pages the range is 1 to 1. Changing the range can itself move the value and fire
  // PageSEChange, which has no lasting effect because Initialise sets both counts at the end.
  PageSE->setRange(1, std::max(1, c.NbrePages));
  {
    // The blocker keeps the return to page 1 from running PageSEChange while the other fields are
    // still being filled.
    const QSignalBlocker bloque(PageSE);
    PageSE->setValue(1);
  }
  // Each formula starts as the name of its own variable, which means an unchanged copy: with t and
  // U the rows read "t=" t and "U=" U. A missing variable gives an empty name instead of an index
  // past the end.
  auto nom = [&c](int i) { return i < c.Variab.Nbre ? qs(c.grandeurs[c.Variab.index[i]]->nom) : QString(); };
  LabelX->setText(nom(0) + "=");
  EditX->setText(nom(0));
  // a document of one variable has no second formula
  const bool y = c.Variab.Nbre >= 2;
  LabelY->setVisible(y);
  EditY->setVisible(y);
  LabelY->setText(nom(1) + "=");
  EditY->setText(nom(1));
  // Pages are numbered from 1, so page 1 may be read only when the document has one.
  const int n1 = c.NbrePages >= 1 ? c.page(1).nmes() : 0;
  OptionsGB->Initialise(n1, n1);
}

void TPageCopyDlg::PageSEChange() {
  auto& c = ctx();
  const int p = PageSE->value();
  // The spin box shows 1 even when there is no page, hence the test against NbrePages before the
  // page is read.
  if (p >= 1 && p <= c.NbrePages) OptionsGB->SetActuel(c.page(p).nmes());
}

void TPageCopyDlg::OKBtnClick() {
  const TissuePage r =
      RecopiePage(PageSE->value(), NbrePageSE->value(), ss(EditX->text()), ss(EditY->text()), OptionsGB->Nouveau(),
                  OptionsGB->UnsurNCB->isChecked(), OptionsGB->UnsurNSE->value());
  if (!r.message.empty()) AfficheErreur(r.message);
  if (r.erreurFormule) {
    // champ tells which formula failed: 1 stands for the second edit, other values for the first.
    SelectionneErreur(r.champ == 1 ? EditY : EditX, r.posErreur, r.longErreur);
    return;
  }
  // Reached when the message does not concern a formula; the dialog stays open so that the choices
  // can be changed.
  if (!r.message.empty()) return;
  accept();
}

// ---------------------------------------------------------------------------------------------------------------
// resampling

TPageEchantillonDlg::TPageEchantillonDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("PageEchantillonDlg");
  setWindowTitle(qs(MsgReechantillonnage));
  auto* l = new QVBoxLayout(this);
  auto* f = new QGridLayout;
  Label3 = new QLabel(qs(MsgReechantillonnageSelon), this);
  EditX = new QLineEdit(this);
  EditX->setObjectName("EditX");
  EditX->setReadOnly(true);
  LabelPage = new QLabel(qs(MsgDeLaPage), this);
  EditComment = new QLineEdit(this);
  EditComment->setObjectName("EditComment");
  EditComment->setReadOnly(true);
  f->addWidget(Label3, 0, 0);
  f->addWidget(EditX, 0, 1);
  f->addWidget(LabelPage, 1, 0);
  f->addWidget(EditComment, 1, 1);
  l->addLayout(f);
  GroupBox1 = new TgroupeNmes(this);
  GroupBox1->setObjectName("GroupBox1");
  l->addWidget(GroupBox1);
  l->addStretch(1);
  l->addLayout(BoutonsOK(this, OKBtn, CancelBtn));
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
}

void TPageEchantillonDlg::showEvent(QShowEvent* e) {
  if (Montre(e)) FormActivate();
  QDialog::showEvent(e);
}

void TPageEchantillonDlg::FormActivate() {
  auto& c = ctx();
  const bool plusieurs = c.NbrePages >= 2;
  // The element type is spelled out because a braced list mixing QLabel and QLineEdit pointers has
  // no common type to deduce.
  for (QWidget* w : std::initializer_list<QWidget*>{Label3, EditX, LabelPage, EditComment}) w->setVisible(plusieurs);
  EditX->setText(c.NbGrandeurs > 0 ? qs(c.grandeurs[0]->nom) : QString());
  // The pointer can be null, in which case the title is left empty and both counts start at 0.
  Tpage* p = c.pageCouranteP();
  EditComment->setText(p ? qs(p->TitrePage()) : QString());
  const int n = p ? p->nmes() : 0;
  GroupBox1->Initialise(n, n);
}

void TPageEchantillonDlg::OKBtnClick() {
  const TissuePage r = ReechantillonnePageCourante(GroupBox1->Nouveau(), GroupBox1->UnsurNCB->isChecked(),
                                                   GroupBox1->UnsurNSE->value());
  if (!r.message.empty()) {
    AfficheErreur(r.message);
    return;
  }
  accept();
}

// ---------------------------------------------------------------------------------------------------------------
// distribution

TPageDistribDlg::TPageDistribDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("PageDistribDlg");
  setWindowTitle(qs(MsgDistribution));
  auto* l = new QVBoxLayout(this);
  Label1 = new QLabel(qs(MsgGrandeursConserver), this);
  ParamListBox = new QListWidget(this);
  ParamListBox->setObjectName("ParamListBox");
  ParamListBox->setToolTip(qs(MsgHintCocherParametres));
  l->addWidget(Label1);
  l->addWidget(ParamListBox, 1);
  l->addLayout(BoutonsOK(this, OKBtn, CancelBtn));
  resize(440, 300);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
}

void TPageDistribDlg::showEvent(QShowEvent* e) {
  if (Montre(e)) FormActivate();
  QDialog::showEvent(e);
}

void TPageDistribDlg::FormActivate() {
  auto& c = ctx();
  ParamListBox->clear();
  for (int i = 0; i < c.VariabExp.Nbre; ++i) {
    // Giving the list as parent appends the item and makes the list its owner, so clear() deletes
    // it at the next showing.
    auto* item = new QListWidgetItem(qs(c.grandeurs[c.VariabExp.index[i]]->nom), ParamListBox);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Only the first quantity starts ticked. Setting a state is also what makes the box appear, as
    // an item without one shows none.
    item->setCheckState(i == 0 ? Qt::Checked : Qt::Unchecked);
  }
}

void TPageDistribDlg::OKBtnClick() {
  std::vector<bool> gardees;
  for (int i = 0; i < ParamListBox->count(); ++i) gardees.push_back(ParamListBox->item(i)->checkState() == Qt::Checked);
  const TissuePage r = DistribuePages(gardees);
  if (!r.message.empty()) {
    AfficheErreur(r.message);
    return;
  }
  accept();
}
