/*
 * Builds the dialog's widgets in code and keeps what they show in step with two choices, the class
 * mode and the "Cible" box. Toggling either one runs MajVisibilite, then RemplitListes, which
 * reads the quantities of the current document from ctx(). The studied quantity and the counts
 * variable are kept by name in NomStat and NomEffectif: a refill selects by these names, and OK
 * writes them back through PrendNoms. The constructor leaves both lists empty, so RemplitListes
 * has to run before the user can choose a name.
 */
#include "statistique/StatOptDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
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
// The position in this table is the class mode itself: text i labels ClassesRB[i], and Classe()
// returns i. MajVisibilite and RemplitListes test the modes 1 to 4 by number, so a reordering here
// must be carried into them.
constexpr const char* TxtClasses[] = {"Automatique", "Nombre de classes imposé", "Amplitude des classes imposée",
                                      "Effectif et moyenne donnés", "Fréquence et moyenne données"};
constexpr const char* TxtNotations[] = {"ICmxx : intervalle de confiance sur la moyenne à xx %", "σ : écart type",
                                        "inexactitude : écart entre cible et moyenne",
                                        "CV : coefficient de variation  = ecart type / moyenne",
                                        "U(m,xx%) : incertitude sur la moyenne à xx %"};

// The parent owns the box, so the raw pointers kept in the members need no delete. The object name
// lets findChild reach the box from outside.
QCheckBox* Case(QWidget* parent, const char* nom, const char* texte) {
  auto* c = new QCheckBox(qs(texte), parent);
  c->setObjectName(nom);
  return c;
}
}  // namespace

TStatOptDlg::TStatOptDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("StatOptDlg");
  setWindowTitle(qs("Statistique"));
  auto* principal = new QHBoxLayout;
  auto* gauche = new QVBoxLayout;
  auto* droite = new QVBoxLayout;
  principal->addLayout(gauche);
  principal->addLayout(droite);

  ClassesRG = new QGroupBox(qs("Classes"), this);
  ClassesRG->setObjectName("ClassesRG");
  auto* classes = new QVBoxLayout(ClassesRG);
  for (int i = 0; i < 5; ++i) {
    ClassesRB[i] = new QRadioButton(qs(TxtClasses[i]), ClassesRG);
    ClassesRB[i]->setObjectName(QString("Classe%1").arg(i));
    classes->addWidget(ClassesRB[i]);
    // the controls it shows or hides come after: its first state is set before it is heard
    if (i == 0) ClassesRB[i]->setChecked(true);
    connect(ClassesRB[i], &QRadioButton::toggled, this, [this](bool coche) {
      // A change of mode emits toggled twice, from the button left and from the one chosen. Acting
      // on the checked one alone refreshes the dialog once, when Classe() already gives the new
      // mode.
      if (!coche) return;
      MajVisibilite();
      RemplitListes();
    });
  }
  auto* parametres = new QGridLayout;
  NombreLabel = new QLabel(qs("Nombre"), this);
  NombreSpin = new QSpinBox(this);
  NombreSpin->setObjectName("NombreSpin");
  NombreSpin->setRange(3, 30);
  NombreSpin->setValue(3);
  AmplitudeLabel = new QLabel(qs("Amplitude"), this);
  EditAmplitude = new QLineEdit(this);
  EditAmplitude->setObjectName("EditAmplitude");
  DebutLabel = new QLabel(qs("Début"), this);
  EditDebut = new QLineEdit(this);
  EditDebut->setObjectName("EditDebut");
  parametres->addWidget(NombreLabel, 0, 0);
  parametres->addWidget(NombreSpin, 0, 1);
  parametres->addWidget(AmplitudeLabel, 1, 0);
  parametres->addWidget(EditAmplitude, 1, 1);
  parametres->addWidget(DebutLabel, 2, 0);
  parametres->addWidget(EditDebut, 2, 1);
  // Joining the group's layout puts the grid's widgets under ClassesRG, although they were created
  // with the dialog as parent.
  classes->addLayout(parametres);
  gauche->addWidget(ClassesRG);

  EffectifGB = new QGroupBox(qs("Effectif"), this);
  EffectifGB->setObjectName("EffectifGB");
  auto* effectif = new QVBoxLayout(EffectifGB);
  EffectifCB = new QComboBox(EffectifGB);
  EffectifCB->setObjectName("EffectifCB");
  effectif->addWidget(EffectifCB);
  gauche->addWidget(EffectifGB);

  auto* cible = new QHBoxLayout;
  CibleCB = Case(this, "CibleCB", "Cible");
  CibleLabel = new QLabel(qs("Valeur"), this);
  EditCible = new QLineEdit(this);
  EditCible->setObjectName("EditCible");
  cible->addWidget(CibleCB);
  cible->addWidget(CibleLabel);
  cible->addWidget(EditCible);
  gauche->addLayout(cible);
  connect(CibleCB, &QCheckBox::toggled, this, [this] {
    MajVisibilite();
    RemplitListes();
  });

  auto* nom = new QGroupBox(qs("Nom"), this);
  auto* nomL = new QVBoxLayout(nom);
  ListeGr = new QListWidget(nom);
  ListeGr->setObjectName("ListeGr");
  nomL->addWidget(ListeGr);
  gauche->addWidget(nom);

  auto* affichage = new QGroupBox(qs("Affichage graphique"), this);
  auto* aff = new QVBoxLayout(affichage);
  t95CB = Case(affichage, "t95CB", "ICm à 95 %");
  t99CB = Case(affichage, "t99CB", "ICm à 99 %");
  int2SigmaCB = Case(affichage, "int2SigmaCB", "±2 σ");
  int3SigmaCB = Case(affichage, "int3SigmaCB", "±3 σ");
  Int1SigmaCB = Case(affichage, "Int1SigmaCB", "± σ");
  MedianeCB = Case(affichage, "MedianeCB", "Médiane");
  MoyenneCB = Case(affichage, "MoyenneCB", "Moyenne m");
  GrilleCB = Case(affichage, "GrilleCB", "Tracé de grille");
  GaussCB = Case(affichage, "GaussCB", "Courbe de Gauss");
  BinomialeCB = Case(affichage, "BinomialeCB", "Distribution binomiale");
  PoissonCB = Case(affichage, "PoissonCB", "Distribution de Poisson");
  DistributionCB = Case(affichage, "DistributionCB", "Distribution");
  // The order of this list is the order on screen. An option created above but left out here would
  // have no place in the layout.
  for (QCheckBox* c : {t95CB, t99CB, int2SigmaCB, int3SigmaCB, Int1SigmaCB, MedianeCB, MoyenneCB, GrilleCB, GaussCB,
                       BinomialeCB, PoissonCB, DistributionCB})
    aff->addWidget(c);
  droite->addWidget(affichage);
  SuperPagesCB = Case(this, "SuperPagesCB", "Superposition des pages");
  droite->addWidget(SuperPagesCB);
  auto* notations = new QGroupBox(qs("Notations"), this);
  auto* notL = new QVBoxLayout(notations);
  auto* memo = new QPlainTextEdit(notations);
  memo->setReadOnly(true);
  for (const char* l : TxtNotations) memo->appendPlainText(qs(l));
  memo->setMaximumHeight(90);
  notL->addWidget(memo);
  droite->addWidget(notations);

  auto* tout = new QVBoxLayout(this);
  tout->addLayout(principal);
  const TboutonsDialogue b = RangeeBoutons(*this, *tout, {"&OK", "&Abandon", "&Aide"});
  AideBtn = b.aide;
  // The names are taken before accept(), so they are already up to date when the code that opened
  // the dialog gets its result.
  connect(b.ok, &QPushButton::clicked, this, [this] {
    PrendNoms();
    accept();
  });
  // Applies the starting state: mode 0 with "Cible" unticked hides the number, amplitude, start,
  // counts and target controls.
  MajVisibilite();
}

// The buttons themselves hold the mode; no copy is kept that could drift from them. With none
// checked the answer is 0, the automatic mode.
int TStatOptDlg::Classe() const {
  for (int i = 0; i < 5; ++i)
    if (ClassesRB[i]->isChecked()) return i;
  return 0;
}

// A mode outside 0..4 becomes 0, so SetClasse(7) selects "Automatique". When the button was not
// yet checked, setChecked emits toggled, which also refills the lists; when it already was, no
// signal comes and the direct call below refreshes the visibility alone.
void TStatOptDlg::SetClasse(int c) {
  if (c < 0 || c > 4) c = 0;
  ClassesRB[c]->setChecked(true);
  MajVisibilite();
}

// Everything is worked out again from the checked buttons, so the call can be repeated at any time
// and in any state.
void TStatOptDlg::MajVisibilite() {
  const int c = Classe();
  NombreLabel->setVisible(c == 1);
  NombreSpin->setVisible(c == 1);
  for (QWidget* w : std::initializer_list<QWidget*>{AmplitudeLabel, EditAmplitude, DebutLabel, EditDebut})
    w->setVisible(c == 2);
  EffectifGB->setVisible(c == 3 || c == 4);
  // Modes 3 and 4 share one combo box and only its title changes, so in mode 4 NomEffectif names a
  // frequency variable.
  EffectifGB->setTitle(qs(c == 4 ? "Fréquence" : "Effectif"));
  CibleLabel->setVisible(CibleCB->isChecked());
  EditCible->setVisible(CibleCB->isChecked());
}

void TStatOptDlg::RemplitListes() {
  auto& c = ctx();
  const int classe = Classe();
  ListeGr->clear();
  EffectifCB->clear();
  auto ajoute = [this](const std::string& nom) { ListeGr->addItem(qs(nom)); };
  // An index without a quantity is skipped, so a row of ListeGr is not always the position in
  // Variab. This is why choices are kept by name and not by row.
  for (int i = 0; i < c.Variab.Nbre; ++i)
    if (Tgrandeur* g = grandeur(c.Variab.index[i])) {
      ajoute(g->nom);
      EffectifCB->addItem(qs(g->nom));
    }
  if (classe != 3 && classe != 4) {
    for (int i = 0; i < c.Const.Nbre; ++i)
      if (Tgrandeur* g = grandeur(c.Const.index[i])) ajoute(g->nom);
    // Parameters count from 1, and the second bound keeps k within MaxParam whatever number the
    // context gives.
    for (int k = 1; k <= c.NbreParamNormal() && k <= MaxParam; ++k)
      if (Tgrandeur* g = Parametre(ParamNormal, k)) ajoute(g->nom);
  }
  // NomStat may name a quantity that the document or the mode no longer offers. With t and y
  // listed and NomStat at "x", row 1, y, is selected; with a single entry that does not match,
  // nothing is selected here.
  const auto trouves = ListeGr->findItems(qs(NomStat), Qt::MatchExactly);
  if (!trouves.isEmpty()) ListeGr->setCurrentItem(trouves.first());
  else if (ListeGr->count() > 1) ListeGr->setCurrentRow(1);
  // findText gives -1 for an absent name; the combo box then stays on its first entry, which Qt
  // made current when it was added.
  const int e = EffectifCB->findText(qs(NomEffectif));
  if (e >= 0) EffectifCB->setCurrentIndex(e);
}

void TStatOptDlg::PermetLois(bool permis) {
  for (QCheckBox* c : {PoissonCB, BinomialeCB}) {
    c->setVisible(permis);
    // Unticked as well as hidden, since a hidden box that kept its tick would still read as
    // chosen. Allowing the laws again shows both boxes unticked.
    if (!permis) c->setChecked(false);
  }
}

// Without a current row the second entry is taken, the same default as in RemplitListes. When a
// list has nothing to offer, its name keeps the former value instead of becoming empty.
void TStatOptDlg::PrendNoms() {
  QListWidgetItem* item = ListeGr->currentItem();
  if (!item && ListeGr->count() > 1) item = ListeGr->item(1);
  if (item) NomStat = item->text().toStdString();
  if (EffectifCB->currentIndex() >= 0) NomEffectif = EffectifCB->currentText().toStdString();
  else if (EffectifCB->count() > 0) NomEffectif = EffectifCB->itemText(0).toStdString();
}
