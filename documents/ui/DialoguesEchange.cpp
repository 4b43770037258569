/*
 * Provides three modal dialogs for exchanging tables and plugs them into the exchange code as
 * callbacks. InstalleDialoguesEchange fills the function slots of hoteEchange(), so that code can
 * ask its questions without knowing Qt widgets. Each callback builds a dialog on the stack, runs
 * it with ExecuteDialogue, and reads the answer while the object still exists. The names dialog
 * writes straight into the caller's structure, the column dialog is read back through SelVariab
 * and its check boxes, and the page dialog answers with its result code alone.
 */
#include "documents/ui/DialoguesEchange.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Services.h"
#include "data/Contexte.h"
#include "documents/echange/Echange.h"
#include "documents/MessagesDocuments.h"
#include "documents/ui/FormDDE.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"

namespace {

// The leading stretch pushes the buttons to the right edge, in list order. The layout has no
// parent yet; the addLayout call of the caller takes it over.
QHBoxLayout* Boutons(std::initializer_list<QPushButton*> boutons) {
  auto* l = new QHBoxLayout;
  l->addStretch();
  for (QPushButton* b : boutons) l->addWidget(b);
  return l;
}
}  // namespace

// ---------------------------------------------------------------- names

TAffecteNomDlg::TAffecteNomDlg(TnomsMemorises& noms, QWidget* parent) : QDialog(parent), noms_(noms) {
  setObjectName("AffecteNomDlg");
  setWindowTitle(qs(MsgDefinitionNoms));
  StringGrid = new QTableWidget(static_cast<int>(noms.lignes.size()), 3, this);
  StringGrid->setObjectName("StringGrid");
  StringGrid->setHorizontalHeaderLabels({qs(MsgSignification), qs(MsgNom), qs(MsgUnite)});
  StringGrid->setColumnWidth(0, 140);
  StringGrid->setColumnWidth(1, 75);
  StringGrid->setColumnWidth(2, 75);
  StringGrid->horizontalHeader()->setStretchLastSection(true);
  // a selected cell is edited at once, as F2 would
  StringGrid->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                              QAbstractItemView::AnyKeyPressed);
  for (int r = 0; r < static_cast<int>(noms.lignes.size()); ++r) {
    const TligneNom& l = noms.lignes[static_cast<size_t>(r)];
    auto* s = new QTableWidgetItem(qs(l.signification));
    // The description stays readable but locked when the caller does not allow it to change; name
    // and unit can still be edited.
    if (!noms.signifEditable) s->setFlags(s->flags() & ~Qt::ItemIsEditable);
    StringGrid->setItem(r, 0, s);
    StringGrid->setItem(r, 1, new QTableWidgetItem(qs(l.nom)));
    StringGrid->setItem(r, 2, new QTableWidgetItem(qs(l.unite)));
  }
  TriCB = new QCheckBox(qs(MsgDonneesTriees), this);
  TriCB->setObjectName("TriCB");
  TriCB->setChecked(noms.tri);
  OKBtn = new QPushButton(qs(MsgOK), this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(qs(MsgAbandon), this);
  CancelBtn->setObjectName("CancelBtn");
  auto* v = new QVBoxLayout(this);
  v->addWidget(StringGrid);
  v->addWidget(TriCB);
  v->addLayout(Boutons({OKBtn, CancelBtn}));
  // The height follows the number of rows up to 12: 5 rows give 120 + 26 * 5 = 250 pixels, and 12
  // or more give 432, after which the grid scrolls.
  resize(420, 120 + 26 * std::min<int>(12, static_cast<int>(noms.lignes.size())));
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TAffecteNomDlg::OKBtnClick() {
  // a cell still being edited gives its text first
  StringGrid->setCurrentIndex(QModelIndex());
  // All rows are copied before the check because Valide works on noms_ itself. Names and units
  // lose their outer spaces, while descriptions are kept as typed.
  for (int r = 0; r < StringGrid->rowCount(); ++r) {
    TligneNom& l = noms_.lignes[static_cast<size_t>(r)];
    l.signification = StringGrid->item(r, 0)->text().toStdString();
    l.nom = StringGrid->item(r, 1)->text().trimmed().toStdString();
    l.unite = StringGrid->item(r, 2)->text().trimmed().toStdString();
  }
  noms_.tri = TriCB->isChecked();
  std::string erreur;
  // On refusal Valide gives the detail that is appended to the message, and the dialog stays open
  // for a correction; accept is reached with valid names only.
  if (!noms_.Valide(&erreur)) {
    services().dialogues->AfficheErreur(std::string(MsgNomIncorrect) + erreur);
    return;
  }
  accept();
}

// ---------------------------------------------------------------- column choice

TSelectColonneDlg::TSelectColonneDlg(const std::vector<TcodeGrandeur>& variables, bool csv, QWidget* parent)
    : QDialog(parent), variables_(variables) {
  setObjectName("SelectColonneDlg");
  setWindowTitle(qs(MsgChoixExport));
  GrandeursListBox = new QListWidget(this);
  GrandeursListBox->setObjectName("GrandeursListBox");
  for (TcodeGrandeur code : variables) {
    // Dereferenced without a test: the caller must pass codes of quantities that exist and have a
    // function object, whose expression is shown after the name.
    const Tgrandeur& g = *ctx().grandeurs[code];
    auto* item = new QListWidgetItem(qs(g.nom + " : " + g.fonct->expression), GrandeursListBox);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Qt draws a check box for an item only once it has a check state, so this call both shows the
    // box and ticks it.
    item->setCheckState(Qt::Checked);
  }
  CSVCB = new QCheckBox(qs(MsgVraiCsv), this);
  CSVCB->setObjectName("CSVCB");
  CSVCB->setVisible(csv);
  ValeursSeulesCB = new QCheckBox(qs(MsgValeursSeules).trimmed(), this);
  ValeursSeulesCB->setObjectName("ValeursSeulesCB");
  ValeursSeulesCB->setToolTip(qs(MsgHintValeursSeules));
  OKBtn = new QPushButton(qs(MsgOK), this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(qs(MsgAbandon), this);
  CancelBtn->setObjectName("CancelBtn");
  auto* v = new QVBoxLayout(this);
  v->addWidget(GrandeursListBox);
  v->addWidget(CSVCB);
  v->addWidget(ValeursSeulesCB);
  v->addLayout(Boutons({OKBtn, CancelBtn}));
  resize(320, 300);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

std::vector<TcodeGrandeur> TSelectColonneDlg::SelVariab() const {
  std::vector<TcodeGrandeur> r;
  for (int i = 0; i < GrandeursListBox->count(); ++i)
    if (GrandeursListBox->item(i)->checkState() == Qt::Checked) r.push_back(variables_[static_cast<size_t>(i)]);
  return r;
}

// ---------------------------------------------------------------- add page

TAddPageExpDlg::TAddPageExpDlg(const std::vector<std::string>& actuelles, const std::vector<std::string>& lues,
                               QWidget* parent)
    : QDialog(parent) {
  setObjectName("AddPageExpDlg");
  setWindowTitle(qs(MsgAjoutPageExp));
  const int n = static_cast<int>(std::max(actuelles.size(), lues.size()));
  Grid = new QTableWidget(2, n, this);
  Grid->setObjectName("Grid");
  Grid->setVerticalHeaderLabels({qs(MsgVariablesActuelles), qs(MsgVariablesAjouter)});
  Grid->horizontalHeader()->hide();
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int k = 0; k < n; ++k) {
    Grid->setItem(0, k, new QTableWidgetItem(k < static_cast<int>(actuelles.size()) ? qs(actuelles[k]) : QString()));
    Grid->setItem(1, k, new QTableWidgetItem(k < static_cast<int>(lues.size()) ? qs(lues[k]) : QString()));
    Grid->setColumnWidth(k, 64);
  }
  // the whole grid shown: the dialog takes its size from the names
  Grid->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  OKbtn = new QPushButton(qs(MsgAjouterPage), this);
  OKbtn->setObjectName("OKbtn");
  OKbtn->setDefault(true);
  AddBtn = new QPushButton(qs(MsgAjouterFichier), this);
  AddBtn->setObjectName("AddBtn");
  escBtn = new QPushButton(qs(MsgAbandon), this);
  escBtn->setObjectName("escBtn");
  auto* v = new QVBoxLayout(this);
  v->addWidget(Grid);
  v->addLayout(Boutons({OKbtn, AddBtn, escBtn}));
  // Fits the columns to the names; the loop below then restores the floor of 64 pixels, which this
  // call may have undercut, and adds up the final widths.
  Grid->resizeColumnsToContents();
  int largeur = Grid->verticalHeader()->sizeHint().width() + 2 * Grid->frameWidth() + 4;
  for (int k = 0; k < n; ++k) {
    Grid->setColumnWidth(k, std::max(64, Grid->columnWidth(k)));
    largeur += Grid->columnWidth(k);
  }
  // With both scroll bars off, a column beyond the edge could not be reached, so the minimum width
  // covers the row header, the frame and all columns. Three short names take 3 * 64 = 192 pixels
  // plus header, frame and the margin of 4.
  Grid->setMinimumWidth(largeur);
  Grid->setMinimumHeight(2 * Grid->frameWidth() + 2 +
                         2 * Grid->verticalHeader()->defaultSectionSize());
  // The buttons close with their own codes instead of accept and reject, because there are three
  // outcomes to tell apart.
  connect(OKbtn, &QPushButton::clicked, this, [this] { done(Page); });
  connect(AddBtn, &QPushButton::clicked, this, [this] { done(Fichier); });
  connect(escBtn, &QPushButton::clicked, this, [this] { done(Abandon); });
}

// ---------------------------------------------------------------- installation

void InstalleDialoguesEchange() {
  auto& h = hoteEchange();
  h.AffecteNoms = [](TnomsMemorises& noms) {
    TAffecteNomDlg d(noms);
    return ExecuteDialogue(d) == QDialog::Accepted;
  };
  h.AjoutPage = [](const std::vector<std::string>& actuelles, const std::vector<std::string>& lues) {
    TAddPageExpDlg d(actuelles, lues);
    const int r = ExecuteDialogue(d);
    // Escape or the window's close button ends a QDialog with 0, which is none of the enum's
    // values. Anything other than Page or Fichier is therefore turned into Abandon, so the caller
    // has three cases to handle.
    return r == TAddPageExpDlg::Page || r == TAddPageExpDlg::Fichier ? r : static_cast<int>(TAddPageExpDlg::Abandon);
  };
  // On cancel the caller's variables are left untouched. On OK choix is replaced by the ticked
  // columns, and an empty selection still returns false, as there is nothing to export.
  h.ChoixColonnes = [](std::vector<TcodeGrandeur>& choix, bool& vraiCsv, bool& valeursSeules, bool csv) {
    TSelectColonneDlg d(choix, csv);
    if (ExecuteDialogue(d) != QDialog::Accepted) return false;
    choix = d.SelVariab();
    // The box is hidden when csv is false, so its state counts only together with csv.
    vraiCsv = csv && d.CSVCB->isChecked();
    valeursSeules = d.ValeursSeulesCB->isChecked();
    return !choix.empty();
  };
}
