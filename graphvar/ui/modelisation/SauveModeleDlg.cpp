// Saving the model's values and parameters.
#include "graphvar/ui/modelisation/SauveModeleDlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Services.h"
#include "data/Contexte.h"
#include "data/TableGrandeurs.h"
#include "fit/SauveModele.h"
#include "text/Utilitaires.h"
#include "graphvar/ui/outils/Hints.h"
#include "graphvar/ui/modelisation/MessagesModeleDlg.h"
#include "platform/TexteQt.h"

namespace {

// The button belongs to parent while l only places it, so the same helper serves the column of the
// dialog and its bottom row.
QPushButton* Bouton(QWidget* parent, QLayout* l, const char* nom, const char* texte) {
  auto* b = new QPushButton(qs(texte), parent);
  b->setObjectName(nom);
  l->addWidget(b);
  return b;
}
}  // namespace

TSaveModeleDlg::TSaveModeleDlg(TajouteLigne ajoute, QWidget* parent) : QDialog(parent), ajoute_(std::move(ajoute)) {
  setObjectName("SaveModeleDlg");
  setWindowTitle(qs(TxtSauvegardeModelisation));
  auto& c = ctx();
  auto* l = new QVBoxLayout(this);
  LabelExp = new QLabel(this);
  LabelExp->setObjectName("LabelExp");
  l->addWidget(LabelExp);
  auto* ln = new QHBoxLayout;
  ln->addWidget(new QLabel(qs(TxtNomGrandeurCreee), this));
  EditNom = new QLineEdit(this);
  EditNom->setObjectName("EditNom");
  ln->addWidget(EditNom, 1);
  l->addLayout(ln);
  SauveValeurBtn = Bouton(this, l, "SauveValeurBtn", TxtSauveValeurs);
  SauveParamBtn = Bouton(this, l, "SauveParamBtn", TxtSauveParamPages);
  SauveParamGlbBtn = Bouton(this, l, "SauveParamGlbBtn", TxtSauveParamGlobal);
  auto* lb = new QHBoxLayout;
  lb->addStretch(1);
  AbandonBtn = Bouton(this, lb, "AbandonBtn", TxtAbandon);
  l->addLayout(lb);
  connect(SauveValeurBtn, &QPushButton::clicked, this, [this] { SauveValeurBtnClick(); });
  connect(SauveParamBtn, &QPushButton::clicked, this, [this] { SauveParamBtnClick(); });
  connect(SauveParamGlbBtn, &QPushButton::clicked, this, [this] { SauveParamGlbBtnClick(); });
  connect(AbandonBtn, &QPushButton::clicked, this, &QDialog::reject);

  // The models are numbered from 1, and without one the label stays empty.
  const Tmodele* m1 = c.NbreModele >= 1 ? c.fonctionTheorique[1].get() : nullptr;
  if (m1) LabelExp->setText(qs(m1->enTete + " = " + m1->expression));
  EditNom->setText(qs(NomModeleSauve()));
  int autres = 0;
  // autres is filled by the call and must be read after it. When it is not 0 both parameter
  // buttons are hidden; the global one also needs more than one page. With autres at 0 and a
  // single page, the values and page buttons are left.
  ModeleAremplir = ModelesAremplir(autres);
  SauveParamBtn->setVisible(autres == 0);
  SauveParamGlbBtn->setVisible(autres == 0 && c.NbrePages > 1);
}

void TSaveModeleDlg::SauveValeurBtnClick() {
  const std::string nom = EditNom->text().trimmed().toStdString();
  TcodeGrandeur existante = grandeurInconnue;
  // The check also fills existante, which is passed on to SauveValeursModele so that a confirmed
  // name overwrites that variable. Refusing a name or declining to overwrite keeps the dialog open
  // with the focus on the name.
  switch (VerifNomSauve(nom, existante)) {
    case TnomSauve::Refuse:
      AfficheErreur(ctx().MessageErreur);
      EditNom->setFocus();
      return;
    case TnomSauve::Ecrasable: {
      std::string question = MsgEcraserVariable;
      // The message must contain %s: without it find gives npos and replace throws.
      question.replace(question.find("%s"), 2, nom);
      if (!OuiNon(question)) {
        EditNom->setFocus();
        return;
      }
      break;
    }
    case TnomSauve::Accepte: break;
  }
  // An unknown code back means that no quantity could be had; the dialog stays open and no update
  // is sent.
  if (SauveValeursModele(nom, existante, ModeleAremplir) == grandeurInconnue) {
    AfficheErreur(MsgTableGrandeursPleine);
    return;
  }
  EnvoieMaj(majGrandeur);
  accept();
}

// Saves the parameters as quantities first, then adds the formula line, so that a full table
// leaves no line behind. The typed name is used in that line only and does not go through
// VerifNomSauve.
void TSaveModeleDlg::SauveParamBtnClick() {
  const std::string nom = EditNom->text().trimmed().toStdString();
  if (!SauveParametresPages()) {
    AfficheErreur(MsgTableGrandeursPleine);
    return;
  }
  if (ajoute_) ajoute_(LigneFormuleModele(nom));
  EnvoieMaj(majGrandeur);
  accept();
}

void TSaveModeleDlg::SauveParamGlbBtnClick() {
  const std::string nom = EditNom->text().trimmed().toStdString();
  if (ajoute_) {
    // The lines of the parameters go before the formula of the model. This path creates no
    // quantity itself and sends no majGrandeur; without an ajoute_ function it just closes.
    for (const std::string& l : LignesParametresGlobaux()) ajoute_(l);
    ajoute_(LigneFormuleModele(nom));
  }
  accept();
}

TSaveParamDlg::TSaveParamDlg(bool pagesIndependantes, QWidget* parent)
    : QDialog(parent), pagesIndependantes_(pagesIndependantes) {
  setObjectName("SaveParamDlg");
  setWindowTitle(qs(TxtSauvegarde));
  auto* l = new QVBoxLayout(this);
  l->addWidget(new QLabel(qs(TxtTransforme1) + "\n" + qs(TxtTransforme2) + "\n" + qs(TxtTransforme3), this));
  auto* groupe = new QGroupBox(qs(TxtParametresAsauver), this);
  auto* lg = new QVBoxLayout(groupe);
  ParamListBox = new QListWidget(groupe);
  ParamListBox->setObjectName("ParamListBox");
  Hint(ParamListBox, HintParametresAsauver);
  lg->addWidget(ParamListBox);
  l->addWidget(groupe);
  auto* lb = new QHBoxLayout;
  lb->addStretch(1);
  auto* ok = Bouton(this, lb, "OKBtn", TxtOK);
  auto* abandon = Bouton(this, lb, "AbandonBtn", TxtAbandon);
  l->addLayout(lb);
  connect(ok, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(abandon, &QPushButton::clicked, this, &QDialog::reject);
  // The rows are created in the order of noms_ and start ticked. That order must not change
  // afterwards, since OKBtnClick pairs ticks and names by position.
  noms_ = NomsParametresSauves(pagesIndependantes_);
  for (const std::string& n : noms_) {
    auto* item = new QListWidgetItem(qs(n), ParamListBox);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
}

// Builds one tick per row, so unticked names stay in noms_ and are marked false: three names with
// the second unticked give true, false, true. On failure the dialog stays open with its ticks.
void TSaveParamDlg::OKBtnClick() {
  std::vector<bool> coches;
  for (int i = 0; i < ParamListBox->count(); ++i) coches.push_back(ParamListBox->item(i)->checkState() == Qt::Checked);
  if (!SauveParametres(noms_, coches, pagesIndependantes_)) {
    AfficheErreur(MsgTableGrandeursPleine);
    return;
  }
  EnvoieMaj(majGrandeur);
  accept();
}
