/*
 * Builds the options dialog in code and keeps the user's choices in the widgets themselves, which
 * the owner reads and sets directly. The variable lists start empty, so SetVitesseConcentration
 * has to run before Concentration and Vitesse can return a name. MajVisibilite shows the class
 * count and the target fields only when their option is chosen, and modifCoord tells the owner
 * whether the variables may have changed.
 */
#include "cornish/CornishOptDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/TableGrandeurs.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"

namespace {
QCheckBox* Case(QWidget* parent, const char* nom, const char* texte) {
  auto* c = new QCheckBox(qs(texte), parent);
  c->setObjectName(nom);
  return c;
}
// The group and its list belong to their Qt parents, so the returned pointer must not be deleted
// by the caller.
QListWidget* Liste(QWidget* parent, QBoxLayout* dans, const char* titre, const char* nom) {
  auto* g = new QGroupBox(qs(titre), parent);
  auto* l = new QVBoxLayout(g);
  auto* liste = new QListWidget(g);
  liste->setObjectName(nom);
  l->addWidget(liste);
  dans->addWidget(g);
  return liste;
}
}  // namespace

TCornishOptDlg::TCornishOptDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("CornishOptDlg");
  setWindowTitle(qs("Options Cornish-Bowden"));
  auto* tout = new QVBoxLayout(this);
  auto* listes = new QHBoxLayout;
  tout->addLayout(listes);
  ConcentrationListe = Liste(this, listes, "Concentration", "ConcentrationListe");
  VitesseListe = Liste(this, listes, "Vitesse", "VitesseListe");
  // itemClicked comes from the mouse and not from setCurrentItem, so filling the lists in code
  // leaves modifCoord alone. A click on the row already selected counts too.
  for (QListWidget* l : {ConcentrationListe, VitesseListe})
    connect(l, &QListWidget::itemClicked, this, [this] { modifCoord = true; });

  auto* milieu = new QHBoxLayout;
  tout->addLayout(milieu);
  ClasseGroupe = new QGroupBox(qs("Classes"), this);
  ClasseGroupe->setObjectName("ClasseGroupe");
  auto* classes = new QVBoxLayout(ClasseGroupe);
  const char* textes[] = {"Amplitude automatique", "Nombre imposé", "Amplitude imposée"};
  NombreLabel = new QLabel(qs("Nombre"), ClasseGroupe);
  NombreSpin = new QSpinBox(ClasseGroupe);
  NombreSpin->setObjectName("NombreSpin");
  NombreSpin->setRange(3, 8);
  NombreSpin->setValue(3);
  for (int i = 0; i < 3; ++i) {
    ClasseRB[i] = new QRadioButton(qs(textes[i]), ClasseGroupe);
    ClasseRB[i]->setObjectName(QString("Classe%1").arg(i));
    classes->addWidget(ClasseRB[i]);
    // Checked before its signal is connected: MajVisibilite reads all three buttons and the target
    // widgets, which do not exist yet at this point.
    if (i == 0) ClasseRB[i]->setChecked(true);
    connect(ClasseRB[i], &QRadioButton::toggled, this, [this] { MajVisibilite(); });
  }
  auto* nombre = new QHBoxLayout;
  nombre->addWidget(NombreLabel);
  nombre->addWidget(NombreSpin);
  classes->addLayout(nombre);
  milieu->addWidget(ClasseGroupe);

  auto* cible = new QGroupBox(this);
  auto* cibleL = new QGridLayout(cible);
  CibleCB = Case(cible, "CibleCB", "Cible");
  CibleKLabel = new QLabel(qs("Km"), cible);
  CibleVLabel = new QLabel(qs("Vmax"), cible);
  EditCibleK = new QLineEdit(cible);
  EditCibleK->setObjectName("EditCibleK");
  EditCibleV = new QLineEdit(cible);
  EditCibleV->setObjectName("EditCibleV");
  cibleL->addWidget(CibleCB, 0, 0, 1, 2);
  cibleL->addWidget(CibleKLabel, 1, 0);
  cibleL->addWidget(EditCibleK, 1, 1);
  cibleL->addWidget(CibleVLabel, 2, 0);
  cibleL->addWidget(EditCibleV, 2, 1);
  connect(CibleCB, &QCheckBox::toggled, this, [this] { MajVisibilite(); });
  milieu->addWidget(cible);

  auto* affichage = new QGroupBox(qs("Affichage graphique"), this);
  auto* aff = new QGridLayout(affichage);
  MoyenneCB = Case(affichage, "MoyenneCB", "Moyenne m");
  MedianeCB = Case(affichage, "MedianeCB", "Médiane");
  t95CB = Case(affichage, "t95CB", "µ à 95 %");
  t99CB = Case(affichage, "t99CB", "µ à 99 %");
  int2SigmaCB = Case(affichage, "int2SigmaCB", "±2 σ");
  int3SigmaCB = Case(affichage, "int3SigmaCB", "±3 σ");
  const QCheckBox* ordre[] = {MoyenneCB, MedianeCB, t95CB, t99CB, int2SigmaCB, int3SigmaCB};
  // Two boxes per row: i = 3, t99CB, goes to row 1, column 1.
  for (int i = 0; i < 6; ++i) aff->addWidget(const_cast<QCheckBox*>(ordre[i]), i / 2, i % 2);
  tout->addWidget(affichage);

  const TboutonsDialogue b = RangeeBoutons(*this, *tout, {"&OK", "&Abandon", "&Aide"});
  AideBtn = b.aide;
  connect(b.ok, &QPushButton::clicked, this, &QDialog::accept);
  // First call, possible only now that every widget it touches exists; it hides the count and the
  // target fields.
  MajVisibilite();
}

// Clears and refills both lists with the same names in the same order, so it can be called again
// when the variables change. Codes without a quantity are skipped.
void TCornishOptDlg::SetVitesseConcentration(const std::string& V, const std::string& C) {
  auto& c = ctx();
  for (QListWidget* l : {ConcentrationListe, VitesseListe}) {
    l->clear();
    for (int i = 0; i < c.Variab.Nbre; ++i)
      if (Tgrandeur* g = grandeur(c.Variab.index[i])) l->addItem(qs(g->nom));
  }
  // The name wins if it is in the list, else the default row is used if it exists. With a single
  // variable and an unknown V, no row is chosen for the rate.
  auto choisit = [](QListWidget* l, const std::string& nom, int defaut) {
    const auto t = l->findItems(qs(nom), Qt::MatchExactly);
    if (!t.isEmpty()) l->setCurrentItem(t.first());
    else if (defaut < l->count()) l->setCurrentRow(defaut);
  };
  choisit(ConcentrationListe, C, 0);
  choisit(VitesseListe, V, 1);
}

int TCornishOptDlg::Classe() const {
  for (int i = 0; i < 3; ++i)
    if (ClasseRB[i]->isChecked()) return i;
  return 0;
}

// A mode outside 0 to 2 selects the automatic width. The explicit update covers the case where the
// button was already checked and sends no signal.
void TCornishOptDlg::SetClasse(int c) {
  ClasseRB[c >= 0 && c < 3 ? c : 0]->setChecked(true);
  MajVisibilite();
}

void TCornishOptDlg::MajVisibilite() {
  NombreLabel->setVisible(Classe() == 1);
  NombreSpin->setVisible(Classe() == 1);
  for (QWidget* w : std::initializer_list<QWidget*>{CibleKLabel, CibleVLabel, EditCibleK, EditCibleV})
    w->setVisible(CibleCB->isChecked());
}

// Empty when no row is current, which the caller has to treat as an unknown variable.
std::string TCornishOptDlg::Concentration() const {
  const QListWidgetItem* i = ConcentrationListe->currentItem();
  return i ? i->text().toStdString() : std::string();
}

std::string TCornishOptDlg::Vitesse() const {
  const QListWidgetItem* i = VitesseListe->currentItem();
  return i ? i->text().toStdString() : std::string();
}

int TCornishOptDlg::exec() {
  // The same dialog object can be opened several times, so a click from an earlier opening must
  // not count again.
  modifCoord = false;
  return QDialog::exec();
}
