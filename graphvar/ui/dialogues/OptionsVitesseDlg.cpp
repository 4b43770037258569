/*
 * Lets the user set how velocity and acceleration vectors are drawn, and which variables act as
 * velocity and acceleration of the curve's X and Y. The constructor only builds the widgets;
 * showEvent then has FormActivate copy the shared graph settings and the quantity table into them.
 * Nothing is written back until done receives Accepted, when OKBtnClick stores the settings and
 * relinks the quantities. The four lists hold variable names, so a choice passes between list row
 * and table code by name in both directions.
 */
#include "graphvar/ui/dialogues/OptionsVitesseDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "data/TableGrandeurs.h"
#include "model/ReglagesGraphe.h"
#include "platform/BoiteCouleur.h"
#include "platform/TexteQt.h"
#include "graphvar/ui/modelisation/EditeurReel.h"
#include "graphvar/ui/outils/Hints.h"
#include "graphvar/ui/dialogues/MessagesDialogues.h"

namespace {

QComboBox* Liste(QWidget* parent, const char* nom) {
  auto* c = new QComboBox(parent);
  c->setObjectName(nom);
  c->setEditable(false);
  c->setMaxVisibleItems(10);
  c->setMinimumContentsLength(10);
  return c;
}

// The entry of code's name in the list, -1 when none.
int EntreeDe(const TstrListe& liste, TcodeGrandeur code) {
  // A search can come back without a quantity. The range tests stand before the grandeur(code)
  // call, so a name is read only from a filled slot.
  if (code == grandeurInconnue || code < 0 || code >= NbreSlots || !grandeur(code)) return -1;
  return liste.MyIndexOf(grandeur(code)->nom);
}
}  // namespace

TOptionsVitesseDlg::TOptionsVitesseDlg(Tgrandeur* x, Tgrandeur* y, QWidget* parent)
    : QDialog(parent), grandeurX(x), grandeurY(y) {
  setObjectName("OptionsVitesseDlg");
  setWindowTitle(qs(TxtOptionsVecteurs));
  EchelleVecteurSE = new QSpinBox(this);
  EchelleVecteurSE->setObjectName("EchelleVecteurSE");
  EchelleVecteurSE->setRange(1, 100);
  Hint(EchelleVecteurSE, HintTailleVecteurs);
  NbreSE = new QSpinBox(this);
  NbreSE->setObjectName("NbreSE");
  NbreSE->setRange(8, 128);
  FlechesSeules(NbreSE);  // changed with the arrows only
  UseSelectCB = new QCheckBox(qs(TxtSelectionPoints), this);
  UseSelectCB->setObjectName("UseSelectCB");
  CouleurPointCB = new QCheckBox(qs(TxtMemeCouleur), this);
  CouleurPointCB->setObjectName("CouleurPointCB");
  LabelX = new QLabel(this);
  LabelX->setObjectName("LabelX");
  LabelY = new QLabel(this);
  LabelY->setObjectName("LabelY");

  auto* haut = new QGridLayout;
  haut->addWidget(new QLabel(qs(TxtTailleVecteurs), this), 0, 0);
  haut->addWidget(EchelleVecteurSE, 0, 1);
  haut->addWidget(new QLabel(qs(TxtNbreVecteurs), this), 1, 0);
  haut->addWidget(NbreSE, 1, 1);
  haut->addWidget(UseSelectCB, 2, 0, 1, 2);
  haut->addWidget(CouleurPointCB, 3, 0, 1, 2);
  haut->addWidget(LabelX, 4, 0, 1, 2);
  haut->addWidget(LabelY, 5, 0, 1, 2);

  // Takes the member pointers by reference, so one body builds both groups and fills the dialog's
  // own fields. FormActivate uses these pointers and needs both calls to have run.
  auto groupe = [this](const char* titre, const char* nom, QComboBox*& cx, QComboBox*& cy, TBoiteCouleur*& couleur,
                       QCheckBox*& option, const char* texteOption, const char* nomX, const char* nomY,
                       const char* nomCouleur, const char* nomOption) {
    auto* g = new QGroupBox(qs(titre), this);
    g->setObjectName(nom);
    auto* f = new QFormLayout(g);
    cx = Liste(g, nomX);
    cy = Liste(g, nomY);
    f->addRow(qs(TxtCoordSurX), cx);
    f->addRow(qs(TxtCoordSurY), cy);
    couleur = new TBoiteCouleur(g);
    couleur->setObjectName(nomCouleur);
    f->addRow(qs(TxtCouleur), couleur);
    option = new QCheckBox(qs(texteOption), g);
    option->setObjectName(nomOption);
    f->addRow(option);
    return g;
  };
  QGroupBox* g1 = groupe(TxtVecteurVitesse, "GroupBox1", VitesseX, VitesseY, CouleurVitesse, ProjeteCB, TxtProjette,
                         "VitesseX", "VitesseY", "CouleurVitesse", "ProjeteCB");
  QGroupBox* g2 = groupe(TxtVecteurAcceleration, "GroupBox2", AccelerationX, AccelerationY, CouleurAcceleration,
                         ProlongeCB, TxtProlonge, "AccelerationX", "AccelerationY", "CouleurAcceleration",
                         "ProlongeCB");
  auto* groupes = new QHBoxLayout;
  groupes->addWidget(g1);
  groupes->addWidget(g2);

  BoutonsDialogue(this, OKBtn, CancelBtn, &HelpBtn);
  auto* boutons = new QHBoxLayout;
  boutons->addStretch(1);
  boutons->addWidget(OKBtn);
  boutons->addWidget(CancelBtn);
  boutons->addWidget(HelpBtn);

  auto* l = new QVBoxLayout(this);
  l->addLayout(haut);
  l->addLayout(groupes);
  l->addLayout(boutons);
}

// Reloads the widgets at every showing, so values left from a cancelled one do not come back.
void TOptionsVitesseDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormActivate();
}

void TOptionsVitesseDlg::FormActivate() {
  const auto& r = reglagesGraphe();
  // The length is kept as a fraction and edited in hundredths. Rounding matters before the cast:
  // 0.29 * 100 falls just under 29 in floating point, and a bare cast would show 28.
  EchelleVecteurSE->setValue(static_cast<int>(std::nearbyint(r.longueurVecteur * 100)));
  ProlongeCB->setChecked(r.prolongeAcceleration);
  ProjeteCB->setChecked(r.projetteVitesse);
  NbreSE->setValue(r.nbreVecteurs);
  CouleurVitesse->SelectionneCouleur(r.couleurVecteur[0]);
  CouleurAcceleration->SelectionneCouleur(r.couleurVecteur[1]);
  UseSelectCB->setChecked(r.selectionVecteurs);
  // The box says the opposite of the stored flag; OKBtnClick negates it again.
  CouleurPointCB->setChecked(!r.couleurVecteurImposee);
  // the document's variables but its first quantity (the time)
  ListeVar.clear();
  for (TcodeGrandeur k = 1; k < NbGrandeurs(); ++k)
    if (grandeur(k)->genreG == Variable) ListeVar.push_back(grandeur(k)->nom);
  const std::string nx = grandeurX ? grandeurX->nom : std::string();
  const std::string ny = grandeurY ? grandeurY->nom : std::string();
  LabelX->setText(qs(TxtAbscisse) + qs(TxtEgal) + qs(nx));
  LabelY->setText(qs(TxtOrdonnee) + qs(TxtEgal) + qs(ny));
  QStringList noms;
  for (const auto& n : ListeVar) noms << qs(n);
  for (QComboBox* c : {VitesseX, VitesseY, AccelerationX, AccelerationY}) {
    c->clear();
    c->addItems(noms);
    // Filling an empty combo box selects its first entry by itself. Back at -1, a position without
    // a known velocity shows no choice, and OKBtnClick skips it instead of linking the first
    // variable.
    c->setCurrentIndex(-1);
  }
  if (grandeurX) {
    VitesseX->setCurrentIndex(EntreeDe(ListeVar, ChercheVitesse(nx)));
    AccelerationX->setCurrentIndex(EntreeDe(ListeVar, ChercheAcceleration(nx)));
  }
  if (grandeurY) {
    VitesseY->setCurrentIndex(EntreeDe(ListeVar, ChercheVitesse(ny)));
    AccelerationY->setCurrentIndex(EntreeDe(ListeVar, ChercheAcceleration(ny)));
  }
}

void TOptionsVitesseDlg::OKBtnClick() {
  auto& r = reglagesGraphe();
  r.longueurVecteur = EchelleVecteurSE->value() / 100.0;
  r.nbreVecteurs = NbreSE->value();
  r.couleurVecteurImposee = !CouleurPointCB->isChecked();
  r.prolongeAcceleration = ProlongeCB->isChecked();
  r.projetteVitesse = ProjeteCB->isChecked();
  r.selectionVecteurs = UseSelectCB->isChecked();
  r.couleurVecteur[0] = CouleurVitesse->couleur();
  r.couleurVecteur[1] = CouleurAcceleration->couleur();
  // One row per list: the position it refers to and the kind its chosen variable takes.
  struct Tchoix {
    QComboBox* liste;
    Tgrandeur* position;
    TgenreMecanique genre;
  };
  // Row order decides when one variable is picked twice: vx taken as both velocity and
  // acceleration of x is marked velocity first, then acceleration, and ends as acceleration.
  const Tchoix choix[4] = {{VitesseX, grandeurX, gm_vitesse},
                           {VitesseY, grandeurY, gm_vitesse},
                           {AccelerationX, grandeurX, gm_acceleration},
                           {AccelerationY, grandeurY, gm_acceleration}};
  for (const Tchoix& c : choix) {
    // A blank list means no change: a link made earlier is kept, not removed.
    if (!c.position || c.liste->currentIndex() < 0) continue;
    const TcodeGrandeur q = IndexNom(c.liste->currentText().toStdString());
    if (q == grandeurInconnue || q < 0 || q >= NbreSlots || !grandeur(q)) continue;
    grandeur(q)->GenreMecanique = c.genre;
    grandeur(q)->nomVarPosition = c.position->nom;
    // the position's previous velocity (acceleration) goes back to a position
    for (TcodeGrandeur k = 1; k < NbGrandeurs(); ++k) {
      // Suppose x had vx as velocity and v2 is now chosen. v2 was marked above; this loop finds vx
      // with the same kind and position and resets it, while k != q spares v2. Otherwise x would
      // keep two velocities.
      Tgrandeur* g = grandeur(k);
      if (k != q && g->GenreMecanique == c.genre && g->nomVarPosition == c.position->nom)
        g->GenreMecanique = gm_position;
    }
  }
}

void TOptionsVitesseDlg::done(int r) {
  // Writes before the base class closes the dialog. accept() arrives here with Accepted, while
  // Escape and reject() bring Rejected and leave settings and quantities untouched.
  if (r == QDialog::Accepted) OKBtnClick();
  QDialog::done(r);
}
