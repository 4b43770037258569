/*
 * Offers the quantities that the 3-D graph can plot and carries the user's choice back into the
 * coordinate record. The free functions list the document's names and replace those that no longer
 * exist; the window's drawing code calls them too, for a graph whose axes were never chosen. The
 * dialog works on a copy: Prepare fills the boxes, the Y box switches its list between variables
 * and constants, and Lit writes the record only after OK. The line width is the exception to the
 * record, as it lives in the shared graph settings.
 */
#include "graphe3d/Coordonnees3D.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/TableGrandeurs.h"
#include "model/ReglagesGraphe.h"
#include "platform/BoiteCouleur.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"
#include "text/Utilitaires.h"

namespace {

QString Tr3D(const char* t) { return QString::fromUtf8(t); }

// Adding the first item to an emptied combo box makes it current, so callers choose the wanted
// name after this call, not before.
void Remplit(QComboBox* liste, const std::vector<std::string>& noms) {
  liste->clear();
  for (const std::string& n : noms) liste->addItem(qs(n));
}

bool Contient(const std::vector<std::string>& noms, const std::string& n) {
  return std::find(noms.begin(), noms.end(), n) != noms.end();
}

// An index past the end gives an empty name, so a document with too few quantities leaves a
// coordinate blank instead of reading outside the list.
std::string Nom(const std::vector<std::string>& noms, size_t i) { return i < noms.size() ? noms[i] : std::string(); }

// findText returns -1 for an absent name, and the box then shows no selection.
void Choisit(QComboBox* liste, const std::string& nom) { liste->setCurrentIndex(liste->findText(qs(nom))); }

}  // namespace

void ListesCoordonnees3D(std::vector<std::string>& variables, std::vector<std::string>& constantes) {
  variables.clear();
  constantes.clear();
  for (TcodeGrandeur i = 0; i < NbGrandeurs(); ++i) {
    const Tgrandeur* g = grandeur(i);
    if (!g) continue;
    if (g->genreG == Variable) variables.push_back(g->nom);
    else if (g->genreG == Constante) constantes.push_back(g->nom);
  }
  // Parameters are numbered from 1, unlike the quantities above, and are appended last so that
  // constants come first as defaults.
  for (int p = 1; p <= ctx().NbreParamNormal(); ++p) constantes.push_back(ctx().parametres[ParamNormal - ParamGlb][p]->nom);
}

void CoordonneesParDefaut(calcul3d::TcoordonneeGraphe3D& c, bool parametre, const std::vector<std::string>& variables,
                          const std::vector<std::string>& constantes) {
  // The prefix goes first because the lists hold bare names; with it, a valid constant would look
  // unknown and be replaced.
  c.nomX = EnleveCte(c.nomX), c.nomY = EnleveCte(c.nomY), c.nomZ = EnleveCte(c.nomZ);
  const std::vector<std::string>& listeY = parametre ? constantes : variables;
  if (!Contient(variables, c.nomX)) c.nomX = Nom(variables, 0);
  // With variables t, x, v, a and an unknown Y, the result is x when Y is a variable, or the first
  // constant when parametre is true. Z then defaults to v or to x, so that it does not repeat the
  // default Y.
  if (!Contient(listeY, c.nomY)) c.nomY = parametre ? Nom(constantes, 0) : Nom(variables, 1);
  if (!Contient(variables, c.nomZ)) c.nomZ = Nom(variables, parametre ? 1 : 2);
}

TFcoordonnees3D::TFcoordonnees3D(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Tr3D("Coordonnées du graphe"));
  auto* colonne = new QVBoxLayout(this);
  const QString bulle = Tr3D("Cliquer sur la flèche pour choisir la coordonnée");
  // Builds one axis group and returns its list. Only Y passes an address for param, so only that
  // group gets the box that switches to parameters.
  auto groupe = [&](const char* titre, const char* nom, QCheckBox** param) {
    auto* g = new QGroupBox(Tr3D(titre), this);
    auto* l = new QHBoxLayout(g);
    auto* liste = new QComboBox(g);
    liste->setObjectName(nom);
    liste->setToolTip(bulle);
    l->addWidget(liste, 1);
    if (param) {
      *param = new QCheckBox(Tr3D("Paramètres"), g);
      (*param)->setObjectName("YParamCB");
      l->addWidget(*param);
    }
    // every range includes 0 whatever the box says
    auto* zero = new QCheckBox(Tr3D("Zéro inclus"), g);
    zero->setChecked(true);
    zero->setEnabled(false);
    l->addWidget(zero);
    colonne->addWidget(g);
    return liste;
  };
  ListeX = groupe("Abscisse", "ListeX", nullptr);
  ListeY = groupe("Ordonnée (en profondeur)", "ListeY", &YParamCB);
  ListeZ = groupe("Cote verticale", "ListeZ", nullptr);
  auto* options = new QGroupBox(Tr3D("Options ligne"), this);
  auto* lo = new QHBoxLayout(options);
  CouleurCombo = new TBoiteCouleur(options);
  CouleurCombo->setObjectName("CouleurCombo");
  lo->addWidget(CouleurCombo);
  lo->addWidget(new QLabel(Tr3D("Epaisseur des traits"), options));
  WidthEcranSE = new QSpinBox(options);
  WidthEcranSE->setObjectName("WidthEcranSE");
  WidthEcranSE->setRange(1, 5);
  lo->addWidget(WidthEcranSE);
  colonne->addWidget(options);
  auto* boutons = new QDialogButtonBox(this);
  boutons->addButton(Tr3D("&OK"), QDialogButtonBox::AcceptRole);
  boutons->addButton(Tr3D("&Abandon"), QDialogButtonBox::RejectRole);
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  colonne->addWidget(boutons);
  connect(YParamCB, &QCheckBox::toggled, this, [this] { YParamChange(); });
}

void TFcoordonnees3D::Prepare(const calcul3d::TcoordonneeGraphe3D& c) {
  WidthEcranSE->setValue(reglagesGraphe().widthEcran);
  ListesCoordonnees3D(ListeVar, ListeConst);
  // Y is offered as a variable only from four variables up. With three or fewer the box is checked
  // and disabled, which forces Y to the constants and parameters.
  const bool plusDeTrois = ListeVar.size() > 3;
  {
    // Without the blocker, setChecked would run YParamChange on lists that are not filled yet for
    // this opening.
    const QSignalBlocker b(YParamCB);
    YParamCB->setEnabled(plusDeTrois);
    const std::string y = EnleveCte(c.nomY);
    // A name present in both lists counts as a variable.
    YParamCB->setChecked(!plusDeTrois || (!Contient(ListeVar, y) && Contient(ListeConst, y)));
  }
  const bool param = YParamCB->isChecked();
  // Defaults are applied to a copy, so Abandon leaves the caller's coordinates as they were.
  calcul3d::TcoordonneeGraphe3D n = c;
  CoordonneesParDefaut(n, param, ListeVar, ListeConst);
  const std::string &x = n.nomX, &y = n.nomY, &z = n.nomZ;
  const std::vector<std::string>& listeY = param ? ListeConst : ListeVar;
  Remplit(ListeX, ListeVar);
  Remplit(ListeY, listeY);
  Remplit(ListeZ, ListeVar);
  Choisit(ListeX, x);
  Choisit(ListeY, y);
  Choisit(ListeZ, z);
  CouleurCombo->SelectionneCouleur(c.couleur);
}

// Keeps the current Y when the other list has it too, otherwise takes that list's first name. The
// text is read before Remplit, which clears it.
void TFcoordonnees3D::YParamChange() {
  const std::string y = ListeY->currentText().toStdString();
  const std::vector<std::string>& liste = YParamCB->isChecked() ? ListeConst : ListeVar;
  Remplit(ListeY, liste);
  Choisit(ListeY, Contient(liste, y) ? y : Nom(liste, 0));
}

void TFcoordonnees3D::Lit(calcul3d::TcoordonneeGraphe3D& c) const {
  // The width goes to the settings shared by the graphs, not to the record, although the method is
  // const.
  reglagesGraphe().widthEcran = WidthEcranSE->value();
  c.couleur = CouleurCombo->couleur();
  c.nomX = EnleveCte(ListeX->currentText().toStdString());
  c.nomY = EnleveCte(ListeY->currentText().toStdString());
  c.nomZ = EnleveCte(ListeZ->currentText().toStdString());
}

bool TFcoordonnees3D::Execute(calcul3d::TcoordonneeGraphe3D& c) {
  Prepare(c);
  if (ExecuteDialogue(*this) != QDialog::Accepted) return false;
  Lit(c);
  return true;
}
