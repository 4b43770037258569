/*
 * Lets the user edit the caller's animated parameters in a grid and writes the result straight
 * back into the caller's array. Charge stores the array and its count, and each showing refills
 * the grid through FormActivate. A click on a yes/no cell changes the array at once, while typed
 * numbers stay in the grid until the dialog is accepted. Accepting goes through done and OKClick,
 * which read the cells and then pass the array to ValideParamAnimation. The array must stay alive
 * while the dialog uses it, since no copy is made.
 */
#include "graphvar/ui/animation/AnimParamDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "base/Services.h"
#include "data/Contexte.h"
#include "numeric/Vecteur.h"
#include "text/FormatNombre.h"
#include "text/LectureNombre.h"
#include "calc/Recalcul.h"
#include "graphvar/ui/modelisation/EditeurReel.h"
#include "graphvar/ui/dialogues/MessagesDialogues.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"

namespace {
constexpr int MaxAnimation = 13;
}  // namespace

std::string ValideParamAnimation(TparamAnimation* params, int n) {
  std::string message;
  n = std::clamp(n, 0, MaxAnimation);
  if (!params || n == 0) return message;
  bool actif = false;
  for (int i = 0; i < n; ++i) {
    params[i].PasA = std::fabs(params[i].PasA);
    actif = actif || params[i].Active;
  }
  if (!actif) params[n - 1].Active = true;
  const TlisteIndex& constantes = ctx().ConstExp;
  for (int i = 0; i < n; ++i) {
    TparamAnimation& p = params[i];
    if (i < constantes.Nbre) p.codeA = constantes.index[i];
    if (p.VariationLog) {
      p.DebutA = std::fabs(p.DebutA);
      p.FinA = std::fabs(p.FinA);
      Ordonne(p.DebutA, p.FinA);
      // After the sort a zero here is the smaller end, and a ratio to it has no logarithm. A range
      // of 0 to 200 becomes 2 to 200, two decades at 4096 steps each. Only the first such
      // parameter sets the message.
      if (p.DebutA == 0) {
        p.PasA = std::pow(10.0, 1.0 / 4096);
        p.DebutA = p.FinA / 100;
        if (message.empty()) message = MsgRemplissageExp;
      } else {
        if (!(p.PasA > 1)) p.PasA = 1.05;
        const double L = std::log10(p.FinA / p.DebutA);
        // Written as a negated test so that a NaN count also takes the correction. From 1 to 100,
        // L is 2, and a ratio of 1.0001 would need about 46000 steps, so it is raised to
        // 10^(2/PasSliderMax).
        if (!(L / std::log10(p.PasA) <= PasSliderMax)) p.PasA = std::pow(10.0, L / PasSliderMax);
        const double pas = L / std::log10(p.PasA);
        // From 1 to 100 with ratio 10 there are only two steps, so the ratio becomes 10^0.5, about
        // 3.16, which gives four.
        if (!(pas >= 4)) p.PasA = std::pow(10.0, L / 4);
      }
    } else {
      Ordonne(p.DebutA, p.FinA);
      const double D = p.FinA - p.DebutA;
      // A zero step makes the quotient infinite and is replaced here too. Too coarse a step is cut
      // to a fifth of the range below: 0 to 10 by 8 becomes 0 to 10 by 2.
      if (!(D / p.PasA <= PasSliderMax)) p.PasA = D / PasSliderMax;
      const double pas = D / p.PasA;
      if (!(pas >= 2)) p.PasA = D / 5;
    }
    if (p.ValeurA < p.DebutA || std::isnan(p.ValeurA) || std::isnan(p.DebutA)) p.ValeurA = p.DebutA;
    if (!(p.ValeurA <= p.FinA)) p.ValeurA = p.FinA;
  }
  return message;
}

TAnimParamDlg::TAnimParamDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("AnimParamDlg");
  setWindowTitle(qs(TxtReglageAnimation));
  ParamGrid = new QTableWidget(1, 6, this);
  ParamGrid->setObjectName("ParamGrid");
  ParamGrid->horizontalHeader()->hide();
  ParamGrid->verticalHeader()->hide();
  ParamGrid->verticalHeader()->setDefaultSectionSize(24);
  ParamGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  ParamGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ParamGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  ParamGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
  // Row 0 serves as the heading because the grid's own headers are hidden, so parameter i sits in
  // row i + 1 throughout.
  for (int c = 0; c < 6; ++c) {
    ParamGrid->setColumnWidth(c, c >= 4 ? 40 : 72);
    auto* t = new QTableWidgetItem(qs(TxtAnimEntetes[c]));
    t->setFlags(Qt::ItemIsEnabled);
    t->setBackground(palette().button());
    ParamGrid->setItem(0, c, t);
  }
  ParamGrid->setMinimumWidth(4 * 72 + 2 * 40 + 24);
  connect(ParamGrid, &QTableWidget::cellClicked, this, [this](int l, int c) { ParamGridClick(l, c); });
  const TboutonsDialogue pied = BoutonsDialogue(*this, {TxtOK, TxtAnnuler, {}, "BitBtn1", "DesactiveBtn"});
  BitBtn1 = pied.ok;
  DesactiveBtn = pied.abandon;
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setEnabled(false);
  Memo1->setPlainText(qs(TxtAnimMemo[0]) + "\n" + qs(TxtAnimMemo[1]) + "\n" + qs(TxtAnimMemo[2]));
  Memo1->setFixedHeight(Memo1->fontMetrics().lineSpacing() * 5 + 10);
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  auto* boutons = new QHBoxLayout;
  boutons->addStretch(1);
  boutons->addWidget(BitBtn1);
  boutons->addWidget(DesactiveBtn);
  auto* l = new QVBoxLayout(this);
  l->addWidget(ParamGrid, 1);
  l->addLayout(boutons);
  l->addWidget(Memo1);
  resize(460, 360);
}

void TAnimParamDlg::Charge(TparamAnimation* params, int n) {
  param = params;
  nombre = params ? std::clamp(n, 0, MaxAnimation) : 0;
}

void TAnimParamDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormActivate();
}

void TAnimParamDlg::FormActivate() {
  ParamGrid->setRowCount(nombre + 1);
  for (int r = 1; r <= nombre; ++r) {
    const TparamAnimation& p = param[r - 1];
    auto cellule = [&](int c, const QString& texte, Qt::ItemFlags drapeaux) {
      auto* t = new QTableWidgetItem(texte);
      t->setFlags(drapeaux);
      if (c == 0) t->setBackground(palette().button());
      // setItem takes ownership of the new item and deletes the one it replaces, so refilling does
      // not pile up items.
      ParamGrid->setItem(r, c, t);
    };
    const Qt::ItemFlags editable = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    cellule(0, qs(p.nomA), Qt::ItemIsEnabled);
    cellule(1, qs(formatReel(p.DebutA)), editable);
    cellule(2, qs(formatReel(p.FinA)), editable);
    cellule(3, qs(formatReel(p.PasA)), editable);
    cellule(4, qs(p.Active ? TxtOui : TxtNon), Qt::ItemIsEnabled);
    cellule(5, qs(p.VariationLog ? TxtOui : TxtNon), Qt::ItemIsEnabled);
  }
  if (nombre > 0) ParamGrid->setCurrentCell(1, 1);
}

void TAnimParamDlg::ParamGridClick(int ligne, int colonne) {
  if (ligne < 1 || ligne > nombre || (colonne != 4 && colonne != 5)) return;
  // the toggles act at once, whichever button closes the dialog
  TparamAnimation& p = param[ligne - 1];
  bool& b = colonne == 4 ? p.Active : p.VariationLog;
  b = !b;
  ParamGrid->item(ligne, colonne)->setText(qs(b ? TxtOui : TxtNon));
}

void TAnimParamDlg::OKClick() {
  // Must come before the cells are read: text still being typed lives in the cell's editor, not in
  // its item.
  ValideEditeurOuvert(ParamGrid);
  for (int r = 1; r <= nombre; ++r) {
    TparamAnimation& p = param[r - 1];
    double* champs[3] = {&p.DebutA, &p.FinA, &p.PasA};
    for (int c = 1; c <= 3; ++c) {
      const QTableWidgetItem* t = ParamGrid->item(r, c);
      if (!t) continue;
      try {
        *champs[c - 1] = GetFloat(t->text().toStdString());
      } catch (const EGetFloatError&) {
        // a cell that does not read keeps the old value
      }
    }
  }
  const std::string message = ValideParamAnimation(param, nombre);
  if (!message.empty()) AfficheErreur(message);
}

void TAnimParamDlg::done(int r) {
  // Qt's accept and reject both end in done, so this one test covers every way of closing. The
  // values are stored before the base class hides the dialog and reports the result.
  if (r == QDialog::Accepted) OKClick();
  QDialog::done(r);
}
