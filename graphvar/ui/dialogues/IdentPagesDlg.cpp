/*
 * Builds the page identification dialog and turns its boxes into lines of "%" codes. InitParam
 * fills one list with the constants first and the parameters after them, and nbreConst_ marks the
 * row where the second group starts. ConstantesCochees and ParametresCochees cut the list at that
 * row, so its order and the count must change together. LignesIdentification refills the list when
 * its counts differ from the document's, then joins the checked entries.
 */
#include "graphvar/ui/dialogues/IdentPagesDlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/TableGrandeurs.h"
#include "graphvar/ui/modelisation/EditeurReel.h"
#include "graphvar/ui/dialogues/MessagesDialogues.h"
#include "platform/TexteQt.h"

namespace {
// QPointer goes back to null when the dialog is destroyed with its parent, so a later request
// builds a new one instead of using a dead pointer.
QPointer<TChoixIdentPagesDlg> gDialogue;
}  // namespace

// Only the call that creates the dialog uses the owner; later calls ignore theirs.
TChoixIdentPagesDlg& ChoixIdentPagesDlg(QWidget* proprietaire) {
  if (!gDialogue) {
    gDialogue = new TChoixIdentPagesDlg(proprietaire);
    gDialogue->InitParam();
  }
  return *gDialogue;
}

TChoixIdentPagesDlg* ChoixIdentPagesDlgExistant() { return gDialogue.data(); }

TChoixIdentPagesDlg::TChoixIdentPagesDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("ChoixIdentPagesDlg");
  setWindowTitle(qs(TxtIdentPages));
  CommentaireCB = new QCheckBox(qs(TxtCommentaire), this);
  CommentaireCB->setObjectName("CommentaireCB");
  CommentaireCB->setChecked(true);
  ParamGB = new QGroupBox(qs(TxtParametres), this);
  ParamGB->setObjectName("ParamGB");
  ListeConstBox = new QListWidget(ParamGB);
  ListeConstBox->setObjectName("ListeConstBox");
  auto* lp = new QVBoxLayout(ParamGB);
  lp->addWidget(ListeConstBox);
  NewIdentPageCB = new QCheckBox(qs(TxtPanneauLateral), this);
  NewIdentPageCB->setObjectName("NewIdentPageCB");
  NewIdentPageCB->setChecked(true);
  BoutonsDialogue(this, OKBtn, CancelBtn);
  auto* boutons = new QHBoxLayout;
  boutons->addStretch(1);
  boutons->addWidget(OKBtn);
  boutons->addWidget(CancelBtn);
  auto* l = new QVBoxLayout(this);
  l->addWidget(CommentaireCB);
  l->addWidget(ParamGB, 1);
  l->addWidget(NewIdentPageCB);
  l->addLayout(boutons);
  resize(280, 320);
}

void TChoixIdentPagesDlg::InitParam() {
  // Copies the checked names before clear() deletes the items that hold them.
  std::vector<QString> coches;
  for (int i = 0; i < ListeConstBox->count(); ++i)
    if (ListeConstBox->item(i)->checkState() == Qt::Checked) coches.push_back(ListeConstBox->item(i)->text());
  ListeConstBox->clear();
  auto& c = ctx();
  auto ajoute = [&](const std::string& nom) {
    auto* item = new QListWidgetItem(qs(nom), ListeConstBox);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    bool coche = false;
    for (const QString& n : coches)
      if (n.compare(item->text(), Qt::CaseInsensitive) == 0) coche = true;
    item->setCheckState(coche ? Qt::Checked : Qt::Unchecked);
  };
  // Counts the rows really added, so it is also the index of the first parameter row.
  nbreConst_ = 0;
  for (int k = 0; k < c.Const.Nbre; ++k)
    if (const Tgrandeur* g = grandeur(c.Const.index[k])) {
      ajoute(g->nom);
      ++nbreConst_;
    }
  for (int k = 1; k <= c.NbreParamNormal() && k <= MaxParam; ++k)
    if (const Tgrandeur* g = Parametre(ParamNormal, k)) ajoute(g->nom);
}

std::vector<int> TChoixIdentPagesDlg::ConstantesCochees() const {
  std::vector<int> r;
  // Rows count from 0 and the numbers returned from 1: rows 0 and 2 checked give {1, 3}.
  for (int i = 0; i < std::min(nbreConst_, ListeConstBox->count()); ++i)
    if (ListeConstBox->item(i)->checkState() == Qt::Checked) r.push_back(i + 1);
  return r;
}

std::vector<int> TChoixIdentPagesDlg::ParametresCochees() const {
  std::vector<int> r;
  // With two constants, a check on row 3 gives 3 - 2 + 1 = 2, the second parameter.
  for (int i = nbreConst_; i < ListeConstBox->count(); ++i)
    if (ListeConstBox->item(i)->checkState() == Qt::Checked) r.push_back(i - nbreConst_ + 1);
  return r;
}

std::vector<std::string> TChoixIdentPagesDlg::LignesIdentification(bool modeleDefini) {
  // a list that no longer matches the document is refilled first
  if (nbreConst_ != ctx().Const.Nbre || ListeConstBox->count() != nbreConst_ + ctx().NbreParamNormal()) InitParam();
  std::vector<std::string> lignes;
  if (CommentaireCB->isChecked()) lignes.push_back("%S");
  // Numbers {1, 3} with the letter "C" give "%C1 ; %C3"; an empty selection gives an empty string,
  // which the callers below leave out.
  auto joint = [](const std::vector<int>& numeros, const char* lettre) {
    std::string t;
    for (int k : numeros) {
      if (!t.empty()) t += " ; ";
      t += std::string("%") + lettre + std::to_string(k);
    }
    return t;
  };
  const std::string constantes = joint(ConstantesCochees(), "C");
  if (!constantes.empty()) lignes.push_back(constantes);
  if (modeleDefini) {
    const std::string parametres = joint(ParametresCochees(), "P");
    if (!parametres.empty()) lignes.push_back(parametres);
  }
  return lignes;
}
