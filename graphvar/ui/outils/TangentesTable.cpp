/*
 * Drives a dialog around a three-column table: two heading rows, then rows matched to graph 1's
 * equivalence list for the current page, entry k standing in row k + 2. The method held in
 * dossiers().MethodeTangente decides the window title, the hints and which pen style the combo box
 * shows and changes. Comments typed in the last column stay in the table until FormClose copies
 * them into the list, so that copy has to run before the list is reordered or the dialog ends.
 * Printing and copying read the table as it stands on screen.
 */
#include "graphvar/ui/outils/TangentesTable.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "base/Services.h"
#include "data/Liaison.h"
#include "documents/ui/FormDDE.h"
#include "export/Exports.h"
#include "model/ReglagesGraphe.h"
#include "platform/Dialogues.h"
#include "platform/Impression.h"
#include "platform/TexteQt.h"
#include "text/Dossiers.h"
#include "graphvar/ui/outils/CurseurDonneesDlg.h"
#include "graphvar/ui/fenetre/GrapheVariab.h"
#include "graphvar/ui/outils/Hints.h"
#include "graphvar/ui/outils/MessagesOutils.h"
#include "graphvar/ui/outils/Outils.h"

namespace {
}  // namespace

TCurseurModeleDlg::TCurseurModeleDlg(TFgrapheVariab& fenetre) : QDialog(&fenetre), f(fenetre) {
  setObjectName("CurseurModeleDlg");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* racine = new QVBoxLayout(this);
  Tableau = new QTableWidget(10, 3, this);
  Tableau->setObjectName("Tableau");
  Tableau->setColumnWidth(0, 64);
  Tableau->setColumnWidth(1, 64);
  Tableau->setColumnWidth(2, 127);
  Tableau->horizontalHeader()->hide();
  Tableau->verticalHeader()->hide();
  Tableau->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Tableau->setMinimumWidth(64 + 64 + 127 + 24);
  Tableau->installEventFilter(this);
  racine->addWidget(Tableau, 1);
  MemoGB = new QGroupBox(qs(TxtCommentaireImprimer), this);
  Hint(MemoGB, HintCommentaireImprimer);
  auto* lm = new QVBoxLayout(MemoGB);
  Memo = new QTextEdit(MemoGB);
  Memo->setObjectName("Memo");
  Memo->setMaximumHeight(60);
  lm->addWidget(Memo);
  racine->addWidget(MemoGB);
  auto* b1 = new QHBoxLayout;
  auto bouton = [&](const char* nom, const char* texte, QHBoxLayout* l) {
    auto* b = new QPushButton(qs(texte), this);
    b->setObjectName(nom);
    l->addWidget(b);
    return b;
  };
  TriBtn = bouton("TriBtn", TxtTrier, b1);
  Hint(TriBtn, HintTrier);
  RazBtn = bouton("RazBtn", TxtRaz, b1);
  RazBtn->setToolTip(qs(HintRaz));
  PrintBtn = bouton("PrintBtn", TxtImprimer, b1);
  Hint(PrintBtn, HintImprimer);
  CopyBtn = bouton("CopyBtn", TxtCopier, b1);
  racine->addLayout(b1);
  auto* b2 = new QHBoxLayout;
  LigneCombo = BoiteStylesTrait(this);
  LigneCombo->setObjectName("LigneCombo");
  b2->addWidget(LigneCombo);
  b2->addStretch();
  FermeBtn = bouton("FermeBtn", TxtFermer, b2);
  HelpBtn = bouton("HelpBtn", TxtAide, b2);
  HelpBtn->hide();
  racine->addLayout(b2);
  connect(FermeBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(RazBtn, &QPushButton::clicked, this, [this] { RazBtnClick(); });
  connect(TriBtn, &QPushButton::clicked, this, [this] { TriBtnClick(); });
  connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
  connect(CopyBtn, &QPushButton::clicked, this, [this] { CopyBtnClick(); });
  // activated fires on a user's choice only, so the setCurrentIndex call in FormActivate does not
  // come back through LigneComboClick and write the setting again.
  connect(LigneCombo, &QComboBox::activated, this, [this] { LigneComboClick(); });
}

void TCurseurModeleDlg::Remplit(const std::vector<std::vector<std::string>>& lignes) {
  Tableau->setRowCount(static_cast<int>(lignes.size()));
  for (int r = 0; r < static_cast<int>(lignes.size()); ++r)
    for (int c = 0; c < 3; ++c) {
      // A row shorter than three strings is padded with blank cells, and strings past the third
      // are ignored. Rows 0 and 1 then lose their editable flag, so typing is possible from row 2
      // on.
      auto* item = new QTableWidgetItem(c < static_cast<int>(lignes[r].size()) ? qs(lignes[r][c]) : QString());
      if (r < 2) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      Tableau->setItem(r, c, item);
    }
}

void TCurseurModeleDlg::showEvent(QShowEvent* e) {
  FormActivate();
  QDialog::showEvent(e);
}

void TCurseurModeleDlg::FormActivate() {
  const TligneRappel l = dossiers().MethodeTangente;
  const bool modele = ctx().NbreModele > 0;
  // The hint appears only when the method is lrXdeY and a model exists, the case where a value can
  // be typed and computed; mid(1) drops the text's first character. In other cases the empty
  // string clears a hint left by an earlier showing.
  Tableau->setToolTip(l == lrXdeY && modele ? qs(HintEntrezValeur).mid(1) : QString());
  Tableau->setStatusTip(l == lrXdeY && modele ? qs(HintEntrezValeur).mid(1) : QString());
  const char* titre = TxtEquivalence;
  if (l == lrTangente) titre = TxtCaptionTangente;
  else if (l == lrXdeY) titre = modele ? TxtValeursModelisees : TxtValeursReticule;
  else if (l == lrReticule) titre = TxtValeursReticule;
  setWindowTitle(qs(titre));
  const auto& r = reglagesGraphe();
  // This relies on the declaration order of TligneRappel: values from lrXdeY on use the reticule
  // pen, except lrEquivalenceManuelle. LigneComboClick repeats the same test, and both must change
  // together or the combo box would show one setting and write the other.
  const bool rappel = l >= lrXdeY && l != lrEquivalenceManuelle;
  LigneCombo->setCurrentIndex(std::clamp(static_cast<int>(rappel ? r.penStyleReticule[0] : r.penStyleTangente), 0, 4));
  Hint(LigneCombo, rappel ? HintLigneRappel : HintTangenteStyle);
}

void TCurseurModeleDlg::LigneComboClick() {
  auto& r = reglagesGraphe();
  const TligneRappel l = dossiers().MethodeTangente;
  const auto s = static_cast<TstylePen>(std::clamp(LigneCombo->currentIndex(), 0, 4));
  if (l >= lrXdeY && l != lrEquivalenceManuelle) r.penStyleReticule[0] = s;
  else r.penStyleTangente = s;
  f.PaintBox[1]->Invalide();
}

void TCurseurModeleDlg::RazBtnClick() {
  // Clears all 32 page lists, not just the current page, but only for graphs whose paint box is
  // visible.
  for (int i = 1; i <= 3; ++i)
    if (f.PaintBox[i]->isVisible()) {
      for (int p = 1; p <= 32; ++p) f.Graphes[i]->Equivalences[p].Clear();
      f.PaintBox[i]->Invalide();
    }
  // Three rows remain: the two headings and one blank row with fresh cells, ready for typing.
  Tableau->setRowCount(3);
  for (int c = 0; c < 3; ++c) Tableau->setItem(2, c, new QTableWidgetItem);
}

void TCurseurModeleDlg::TriBtnClick() {
  // Comments are saved first because FormClose pairs rows with list entries by position. Once
  // TrieEquivalences has moved the entries, row k + 2 would no longer belong to entry k and
  // comments would land on the wrong ones.
  FormClose();
  f.Graphes[1]->TrieEquivalences();
  f.PaintBox[1]->Invalide();
  f.Graphes[1]->RemplitTableauEquivalence();
}

bool TCurseurModeleDlg::PrintBtnClick() {
  int y = 0;
  std::string erreur;
  if (!DebutImpression(QPageLayout::Portrait, y, &erreur)) {
    // the failure is told, not swallowed
    if (!erreur.empty()) AfficheErreur(erreur);  // empty: the PDF file was not chosen
    return false;
  }
  bool ok = true;
  if (QPainter* p = CanevasImpression()) {
    // y is handed from one graph to the next, and the loop stops at the first graph that fails;
    // the text and table are then left out as well.
    for (int i = 1; i <= 3 && ok; ++i)
      if (f.PaintBox[i]->isVisible() && f.Graphes[i]->grapheOK) ok = VersImprimante(*f.Graphes[i], *p, 0.43, y);
  }
  if (ok) {
    InitPageImprimante(y);
    for (const QString& l : Memo->toPlainText().split('\n')) ImprimeLigne(l, y);
    ImprimeLigne(windowTitle(), y);
    for (const std::string& l : ctx().TexteModelisation)
      if (l.find_first_not_of(" \t") != std::string::npos) ImprimeLigne(qs(l), y);
    TGrilleTexte g;
    g.colonnes = 3;
    g.lignes = Tableau->rowCount();
    // The column comes first here, whereas the TgrilleTexte used by CopyBtnClick takes the row
    // first. The two type names differ only in case, so check the order when moving code between
    // them.
    g.cellule = [this](int c, int l) { return Tableau->item(l, c) ? Tableau->item(l, c)->text() : QString(); };
    ImprimeGrille(g, y);
  }
  // Reached after a failed graph too, so that a job opened by DebutImpression is ended before the
  // error is shown.
  FinImpression();
  if (!ok) AfficheErreur(MsgImpressionGraphe);
  return ok;
}

void TCurseurModeleDlg::CopyBtnClick() {
  TcopieRTF copie;
  copie.RazRTF();
  std::vector<std::string> memo;
  for (const QString& l : Memo->toPlainText().split('\n')) memo.push_back(l.toStdString());
  copie.AjouteMemo(memo);
  TgrilleTexte g;
  g.lignes = Tableau->rowCount();
  g.colonnes = 3;
  g.cellule = [this](int l, int c) { return Tableau->item(l, c) ? Tableau->item(l, c)->text().toStdString() : std::string(); };
  copie.AjouteGrid(g);
  TFormDDE::CopieRTF(copie);
}

void TCurseurModeleDlg::FormClose() {
  const int p = ctx().pageCourante;
  if (p < 1 || p > 32) return;
  TlisteEquivalence& l = f.Graphes[1]->Equivalences[p];
  for (int k = 0; k < l.Count(); ++k) {
    Tequivalence& e = *l[k];
    // Other kinds of entry keep their comment untouched. k still advances over them, which keeps
    // the k + 2 row offset right.
    if (e.ligneRappel != lrXdeY && e.ligneRappel != lrReticule) continue;
    const QTableWidgetItem* item = Tableau->item(k + 2, 2);
    if (item) e.commentaire = item->text().toStdString();
  }
}

void TCurseurModeleDlg::closeEvent(QCloseEvent* e) {
  FormClose();
  QDialog::closeEvent(e);
}

void TCurseurModeleDlg::done(int r) {
  // The close button and Escape arrive here through reject(). A window close may run FormClose in
  // closeEvent as well, which merely stores the same text twice.
  FormClose();
  QDialog::done(r);
}

bool TCurseurModeleDlg::eventFilter(QObject* objet, QEvent* e) {
  if (objet == Tableau && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const int col = Tableau->currentColumn(), row = Tableau->currentRow();
    if (dossiers().MethodeTangente == lrXdeY && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
        (col == 0 || col == 1) && row >= 2) {
      // Column 0 or 1 tells CalculCurseurModele which side was typed, and ligneXdeY tells it the
      // row; both must be set before the call.
      isEquation = col == 1;
      ligneXdeY = row;
      if (f.outils) f.outils->CalculCurseurModele();
      if (row < Tableau->rowCount() - 1) Tableau->setCurrentCell(row + 1, col);
      // Consuming the key keeps Enter from reaching the dialog, where it could press a default
      // button.
      return true;
    }
  }
  return QDialog::eventFilter(objet, e);
}

void ExecuteDialogueTableau(TCurseurModeleDlg& d) { ExecuteDialogue(d); }
