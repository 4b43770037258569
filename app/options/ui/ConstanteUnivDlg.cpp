/*
 * Shows the constants in a three-column grid and publishes them to other windows as three parallel
 * lists. The constructor builds the widgets, then fills grid and lists from what LitConstantes
 * returns, or from the built-ins when it finds nothing. The user edits the grid only; the lists
 * change when a save succeeds or the defaults are put back. Remplit writes the grid and Listes
 * writes the lists, so a caller that replaces the constants needs both.
 */
#include "app/options/ui/ConstanteUnivDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/options/MessagesOptions.h"
#include "base/Services.h"
#include "platform/TexteQt.h"

namespace {

// Room for 19 constants at first; the grid grows with the file.
constexpr int RangeesInitiales = 19;

// Null until DefinitConstanteUnivDlg is called; the pointer does not own the dialog.
TConstanteUnivDlg* gDialogue = nullptr;
}  // namespace

TConstanteUnivDlg* ConstanteUnivDlg() { return gDialogue; }
void DefinitConstanteUnivDlg(TConstanteUnivDlg* dlg) { gDialogue = dlg; }

TConstanteUnivDlg::TConstanteUnivDlg(const std::string& repertoireProgramme, const std::string& repertoireUtilisateur,
                                     QWidget* parent)
    : QDialog(parent), repertoireUtilisateur_(repertoireUtilisateur) {
  setObjectName("ConstanteUnivDlg");
  setWindowTitle(qs(MsgTitreConstantes));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* l = new QVBoxLayout(this);
  Tableau = new QTableWidget(RangeesInitiales, 3, this);
  Tableau->setObjectName("Tableau");
  Tableau->setHorizontalHeaderLabels({qs(MsgConstTitre), qs(MsgConstAide), qs(MsgConstValeur)});
  Tableau->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  Tableau->setColumnWidth(0, 80);
  Tableau->setColumnWidth(2, 220);
  Tableau->verticalHeader()->setDefaultSectionSize(Tableau->fontMetrics().height() + 6);
  Tableau->setMinimumSize(640, 400);
  l->addWidget(Tableau, 1);
  auto* forme = new QLabel(qs(MsgConstForme) + " " + qs(MsgConstExemple), this);
  forme->setObjectName("FormeLabel");
  l->addWidget(forme);
  auto* b = new QHBoxLayout;
  SaveBtn = new QPushButton(qs(MsgConstEnregistrer), this);
  SaveBtn->setObjectName("SaveBtn");
  DefautBtn = new QPushButton(qs(MsgConstDefaut), this);
  DefautBtn->setObjectName("DefautBtn");
  HelpBtn = new QPushButton(qs(MsgBoutonAide), this);
  HelpBtn->setObjectName("HelpBtn");
  HelpBtn->hide();
  b->addStretch();
  b->addWidget(SaveBtn);
  b->addWidget(DefautBtn);
  b->addWidget(HelpBtn);
  l->addLayout(b);
  connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
  connect(DefautBtn, &QPushButton::clicked, this, [this] { DefautBtnClick(); });

  bool trouve = false;
  const std::vector<TconstanteUniv> lues = LitConstantes(repertoireProgramme, repertoireUtilisateur, trouve);
  // DefautBtnClick already fills the grid and the lists, so going on would overwrite them with the
  // result of a failed read.
  if (!trouve) {
    DefautBtnClick();
    return;
  }
  // Remplit visits only existing rows: 25 constants in the first 19 rows would lose the last 6
  // from the grid, and then from the next save.
  if (Tableau->rowCount() < static_cast<int>(lues.size())) Tableau->setRowCount(static_cast<int>(lues.size()));
  Remplit(lues);
  Listes(lues);
}

// Rows past the end of the list get empty texts, which wipes what stood there: twelve constants in
// 19 rows blank rows 12 to 18. setItem deletes the item it replaces.
void TConstanteUnivDlg::Remplit(const std::vector<TconstanteUniv>& constantes) {
  for (int r = 0; r < Tableau->rowCount(); ++r) {
    const TconstanteUniv k = r < static_cast<int>(constantes.size()) ? constantes[static_cast<size_t>(r)]
                                                                     : TconstanteUniv{};
    for (int c = 0; c < 3; ++c)
      Tableau->setItem(r, c, new QTableWidgetItem(QString::fromStdString(c == 0 ? k.titre : c == 1 ? k.hint : k.expr)));
  }
}

void TConstanteUnivDlg::Listes(const std::vector<TconstanteUniv>& constantes) {
  titreConstante.clear();
  hintConstante.clear();
  exprConstante.clear();
  for (const TconstanteUniv& k : constantes) {
    titreConstante.push_back(k.titre);
    hintConstante.push_back(k.hint);
    exprConstante.push_back(k.expr);
  }
}

// The lists change at once, but the file does not; only SaveBtnClick writes it.
void TConstanteUnivDlg::DefautBtnClick() {
  const auto& d = ConstantesDefaut();
  if (Tableau->rowCount() < static_cast<int>(d.size())) Tableau->setRowCount(static_cast<int>(d.size()));
  Remplit(d);
  Listes(d);
}

void TConstanteUnivDlg::SaveBtnClick() {
  std::vector<TconstanteUniv> constantes;
  // A cell without an item counts as empty, and so does one holding only spaces. Skipped rows
  // leave no gap, so an entry's index can be lower than its row.
  for (int r = 0; r < Tableau->rowCount(); ++r) {
    std::string cellules[3];
    for (int c = 0; c < 3; ++c)
      if (QTableWidgetItem* i = Tableau->item(r, c)) cellules[c] = i->text().trimmed().toStdString();
    // a row with an empty cell is not a constant
    if (cellules[0].empty() || cellules[1].empty() || cellules[2].empty()) continue;
    constantes.push_back({cellules[0], cellules[1], cellules[2]});
  }
  std::string erreur;
  if (!SauveConstantes(repertoireUtilisateur_, constantes, erreur)) {
    // the grid stays as typed, the lists as they were
    AfficheErreur(erreur);
    return;
  }
  // Comes after the save, so that the lists match what was written.
  Listes(constantes);
  accept();
}
