/*
 * Asks during a merge whether to create a missing variable, put the file's column in place of an
 * experimental one, or give up. InstalleDialogueFusion registers a callback that fills the dialog
 * through FormActivate, runs it, then turns the result code into a TreponseFusion and copies the
 * chosen name out. The variable's name must be in nom before FormActivate, which builds the label
 * from it.
 */
#include "documents/ui/FusionDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "documents/kv3/FichierKv3.h"
#include "documents/MessagesDocuments.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"

namespace {
}  // namespace

TFusionDlg::TFusionDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("FusionDlg");
  setWindowTitle(qs(MsgFusionTitre));
  Label1 = new QLabel(this);
  BitBtn1 = new QPushButton(qs(MsgFusionCreer), this);
  BitBtn2 = new QPushButton(qs(MsgFusionRemplacer).trimmed(), this);
  NomCB = new QComboBox(this);
  NomCB->setMinimumContentsLength(12);
  HelpBtn = new QPushButton(qs(MsgFusionAbandon), this);
  auto* grille = new QGridLayout(this);
  grille->addWidget(Label1, 0, 0, 1, 2);
  grille->addWidget(BitBtn1, 1, 0, 1, 2);
  grille->addWidget(BitBtn2, 2, 0);
  grille->addWidget(NomCB, 2, 1);
  grille->addWidget(HelpBtn, 3, 1, Qt::AlignRight);
  grille->setVerticalSpacing(10);
  grille->setContentsMargins(14, 14, 14, 14);
  setMinimumWidth(400);
  BitBtn1->setDefault(true);
  // done() closes with Creer (10) or Remplacer (11), which stay clear of QDialog's own 0 for
  // Rejected and 1 for Accepted.
  connect(BitBtn1, &QPushButton::clicked, this, [this] { done(Creer); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { done(Remplacer); });
  connect(HelpBtn, &QPushButton::clicked, this, [this] { reject(); });
}

void TFusionDlg::FormActivate(const std::vector<std::string>& experimentales) {
  Label1->setText(QString::fromStdString(nom) + qs(MsgFusionNExistePas));
  NomCB->clear();
  for (const auto& n : experimentales) NomCB->addItem(QString::fromStdString(n));
  // With no variable to offer the index is -1, and the currentText() read after the dialog is then
  // empty.
  NomCB->setCurrentIndex(experimentales.empty() ? -1 : 0);
}

void InstalleDialogueFusion() {
  SetDialogueFusion([](const std::string& nom, const std::vector<std::string>& experimentales, std::string& choisi) {
    static std::unique_ptr<TFusionDlg> dialogue;
    if (!dialogue) dialogue = std::make_unique<TFusionDlg>();
    dialogue->nom = nom;
    dialogue->FormActivate(experimentales);
    const int r = ExecuteDialogue(*dialogue);
    // Copied out whatever the button was, so the caller has to look at the returned answer before
    // using choisi.
    choisi = dialogue->NomCB->currentText().toStdString();
    return r == TFusionDlg::Creer       ? TreponseFusion::Creer
           : r == TFusionDlg::Remplacer ? TreponseFusion::Remplacer
                                        : TreponseFusion::Abandon;
  });
}
