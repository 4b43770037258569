/*
 * Builds the modal dialog that ties cursors 4 and 5 of a graph to plotted quantities, along with
 * the colour and pen-style boxes it uses. The constructor creates the controls and ends with
 * FormActivate, which loads them from the graph's cursors and options, the graph settings and the
 * folder settings. From then on the controls alone hold the choice: nothing is written back before
 * OKBtnClick. That method resolves the chosen names into quantities, and it accepts only if cursor
 * 4 ends up with one, which DialogueCurseurDonnees reports as true.
 */
#include "graphvar/ui/outils/CurseurDonneesDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/TableGrandeurs.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "platform/CouleursQt.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"
#include "text/Dossiers.h"
#include "graphvar/ui/outils/Hints.h"
#include "graphvar/ui/outils/MessagesOutils.h"

namespace {

struct TcouleurNommee {
  const char* nom;
  TColor c;
};
// The order here is the order of the entries in the box. Colours are found again by value and not
// by position, so reordering the table does not disturb a stored setting.
constexpr TcouleurNommee CouleursNommees[] = {
    {"Noir", couleurs::noir},       {"Marron", couleurs::marron}, {"Vert", couleurs::vert},
    {"Olive", couleurs::olive},     {"Marine", couleurs::marine}, {"Pourpre", couleurs::pourpre},
    {"Sarcelle", couleurs::sarcelle}, {"Gris", couleurs::gris},   {"Argent", couleurs::argent},
    {"Rouge", couleurs::rouge},     {"Citron", couleurs::citron}, {"Jaune", couleurs::jaune},
    {"Bleu", couleurs::bleu},       {"Fuchsia", couleurs::fuchsia}, {"Cyan", couleurs::cyan},
    {"Blanc", couleurs::blanc}};
}  // namespace

QComboBox* BoiteCouleurs(QWidget* parent) {
  auto* b = new QComboBox(parent);
  for (const auto& c : CouleursNommees) {
    QPixmap p(16, 12);
    p.fill(VersQColor(c.c));
    // The colour travels as the entry's data, as an unsigned value, which is what findData
    // compares in SetCouleurBoite and what CouleurBoite reads back.
    b->addItem(QIcon(p), qs(c.nom), static_cast<unsigned>(c.c));
  }
  return b;
}

// A colour outside the named table gets an entry of its own, labelled with its #rrggbb name, so
// that a custom setting shows up and is written back unchanged on OK.
void SetCouleurBoite(QComboBox* b, unsigned couleur) {
  int i = b->findData(couleur);
  if (i < 0) {
    QPixmap p(16, 12);
    p.fill(VersQColor(couleur));
    b->addItem(QIcon(p), QColor(VersQColor(couleur)).name(), couleur);
    i = b->count() - 1;
  }
  b->setCurrentIndex(i);
}

// With no current entry, currentData is an invalid QVariant and the result is 0.
unsigned CouleurBoite(const QComboBox* b) { return b->currentData().toUInt(); }

// The index of an entry is its pen style: OKBtnClick casts it straight to TstylePen, so this
// array, TxtStylesTrait and the clamps to 0..4 must keep the same order and size.
QComboBox* BoiteStylesTrait(QWidget* parent) {
  auto* b = new QComboBox(parent);
  const Qt::PenStyle styles[5] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
  for (int i = 0; i < 5; ++i) {
    QPixmap p(32, 12);
    p.fill(Qt::white);
    QPainter peintre(&p);
    peintre.setPen(QPen(Qt::black, 1, styles[i]));
    peintre.drawLine(0, 6, 32, 6);
    b->addItem(QIcon(p), qs(TxtStylesTrait[i]));
  }
  // Set to the size of the samples, because Qt would otherwise scale them down to a smaller
  // default icon size.
  b->setIconSize(QSize(32, 12));
  return b;
}

TReticuleDataDlg::TReticuleDataDlg(TgrapheVex& graphe, QWidget* parent) : QDialog(parent), Agraphe(graphe) {
  setObjectName("ReticuleDataDlg");
  setWindowTitle(qs(TxtCurseurDonnees));
  auto* racine = new QVBoxLayout(this);
  auto* haut = new QGridLayout;
  LabelCurseur1 = new QLabel(qs(TxtCurseur1), this);
  LabelCurseur2 = new QLabel(qs(TxtCurseur2), this);
  Curseur1GB = new QComboBox(this);
  Curseur1GB->setObjectName("Curseur1GB");
  Curseur2GB = new QComboBox(this);
  Curseur2GB->setObjectName("Curseur2GB");
  DeuxCurseursCB = new QCheckBox(qs(TxtDeuxCurseurs), this);
  DeuxCurseursCB->setObjectName("DeuxCurseursCB");
  DeuxCurseursCB->setChecked(true);
  haut->addWidget(LabelCurseur1, 0, 0);
  haut->addWidget(Curseur1GB, 1, 0);
  haut->addWidget(LabelCurseur2, 0, 1);
  haut->addWidget(Curseur2GB, 1, 1);
  haut->addWidget(DeuxCurseursCB, 2, 0, 1, 2);
  racine->addLayout(haut);
  OptionsGB = new QGroupBox(qs(TxtAffichage), this);
  auto* options = new QGridLayout(OptionsGB);
  auto coche = [&](const char* nom, const char* texte, bool etat, int l, int c) {
    auto* b = new QCheckBox(qs(texte), OptionsGB);
    b->setObjectName(nom);
    b->setChecked(etat);
    options->addWidget(b, l, c);
    return b;
  };
  XCB = coche("XCB", TxtAbscisse, true, 0, 0);
  YCB = coche("YCB", TxtOrdonnee, true, 1, 0);
  PenteCB = coche("PenteCB", TxtPente, false, 2, 0);
  DeltaXCB = coche("DeltaXCB", TxtEcartAbscisse, true, 0, 1);
  deltaYCB = coche("deltaYCB", TxtEcartOrdonnee, false, 1, 1);
  ReticuleCB = coche("ReticuleCB", TxtReticule, true, 2, 1);
  Hint(ReticuleCB, HintReticule);
  GridCB = coche("GridCB", TxtTableauDeValeurs, false, 3, 0);
  TangenteColor = BoiteCouleurs(OptionsGB);
  TangenteColor->setObjectName("TangenteColor");
  options->addWidget(TangenteColor, 4, 0);
  LigneCombo = BoiteStylesTrait(OptionsGB);
  LigneCombo->setObjectName("LigneCombo");
  LigneCombo->setToolTip(qs(HintLignesRappel));
  options->addWidget(LigneCombo, 4, 1);
  racine->addWidget(OptionsGB);
  const TboutonsDialogue boutons = RangeeBoutons(*this, *racine, {TxtOK, TxtAbandon, TxtAide});
  OKBtn = boutons.ok;
  CancelBtn = boutons.abandon;
  HelpBtn = boutons.aide;
  connect(DeuxCurseursCB, &QCheckBox::toggled, this, [this] { DeuxCurseursCBClick(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  FormActivate();
}

// Reads the present state only; the graph and the settings are not changed here.
void TReticuleDataDlg::FormActivate() {
  const auto& r = reglagesGraphe();
  ReticuleCB->setChecked(dossiers().ReticuleData);
  SetCouleurBoite(TangenteColor, r.couleurReticule[0]);
  LigneCombo->setCurrentIndex(std::clamp(static_cast<int>(r.penStyleReticule[0]), 0, 4));
  GridCB->setChecked(r.tableauValeurs);
  ListeVar.clear();
  for (int k = 1; k <= MaxOrdonnee; ++k)
    if (!Agraphe.coordonnee[k].nomY.empty()) ListeVar << QString::fromStdString(Agraphe.coordonnee[k].nomY);
  auto position = [&](const Tgrandeur* q) { return q ? static_cast<int>(ListeVar.indexOf(QString::fromStdString(q->nom))) : -1; };
  // The first box starts on cursor 4's quantity, else on the first ordinate, else on entry 0.
  int i1 = position(Agraphe.CurseurOsc[4].grandeurY);
  if (i1 < 0) i1 = ListeVar.indexOf(QString::fromStdString(Agraphe.coordonnee[1].nomY));
  if (i1 < 0) i1 = 0;
  // Without a listed quantity on cursor 5 the dialog opens with a single cursor, and the hidden
  // second box takes the same curve as the first.
  const int p5 = position(Agraphe.CurseurOsc[5].grandeurY);
  const int i2 = p5 >= 0 ? p5 : i1;
  DeuxCurseursCB->setChecked(p5 >= 0);
  PenteCB->setChecked(Agraphe.optionCurseur.contient(coPente));
  DeltaXCB->setChecked(Agraphe.optionCurseur.contient(coDeltaX));
  deltaYCB->setChecked(Agraphe.optionCurseur.contient(coDeltaY));
  XCB->setChecked(Agraphe.optionCurseur.contient(coX));
  YCB->setChecked(Agraphe.optionCurseur.contient(coY));
  // Called directly because toggled is not emitted when setChecked leaves the state as it was.
  DeuxCurseursCBClick();
  for (QComboBox* b : {Curseur1GB, Curseur2GB}) {
    b->clear();
    b->addItems(ListeVar);
  }
  if (!ListeVar.isEmpty()) {
    Curseur1GB->setCurrentIndex(std::min<int>(i1, ListeVar.size() - 1));
    Curseur2GB->setCurrentIndex(std::min<int>(i2, ListeVar.size() - 1));
  }
}

// Hiding the controls keeps their ticks, so they come back as they were; OKBtnClick tests
// DeuxCurseursCB itself before it uses them.
void TReticuleDataDlg::DeuxCurseursCBClick() {
  const bool deux = DeuxCurseursCB->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{LabelCurseur2, Curseur2GB, PenteCB, DeltaXCB, deltaYCB})
    w->setVisible(deux);
}

void TReticuleDataDlg::OKBtnClick() {
  auto& r = reglagesGraphe();
  r.tableauValeurs = GridCB->isChecked();
  r.penStyleReticule[0] = static_cast<TstylePen>(std::clamp(LigneCombo->currentIndex(), 0, 4));
  // Ties a cursor to a named quantity and to the world of the first ordinate showing it, or world
  // 1 if none does. An empty or unknown name leaves a null quantity and world 0.
  auto affecte = [&](TcurseurOsc& c, const QString& nom) {
    const TcodeGrandeur code = nom.isEmpty() ? grandeurInconnue : IndexNom(nom.toStdString());
    c.grandeurY = code != grandeurInconnue ? grandeur(code) : nullptr;
    c.mondeC = 0;
    if (!c.grandeurY) return;
    for (int k = 1; k <= MaxOrdonnee; ++k)
      if (Agraphe.coordonnee[k].nomY == c.grandeurY->nom) {
        c.mondeC = Agraphe.coordonnee[k].iMondeC;
        break;
      }
    if (c.mondeC == 0) c.mondeC = 1;
  };
  TcurseurOsc& c4 = Agraphe.CurseurOsc[4];
  TcurseurOsc& c5 = Agraphe.CurseurOsc[5];
  affecte(c4, Curseur1GB->currentText());
  if (DeuxCurseursCB->isChecked()) affecte(c5, Curseur2GB->currentText());
  else affecte(c5, QString());
  TsetOptionCurseur o;
  r.couleurReticule[0] = CouleurBoite(TangenteColor);
  if (XCB->isChecked()) o.ajoute(coX);
  if (YCB->isChecked()) o.ajoute(coY);
  // Differences need two bound cursors. Slope and ordinate difference also need equal units: with
  // one cursor in V and the other in A, only the abscissa difference can be kept.
  if (DeuxCurseursCB->isChecked() && c4.grandeurY && c5.grandeurY) {
    if (DeltaXCB->isChecked()) o.ajoute(coDeltaX);
    if (c4.grandeurY->nomUnite() == c5.grandeurY->nomUnite()) {
      if (PenteCB->isChecked()) o.ajoute(coPente);
      if (deltaYCB->isChecked()) o.ajoute(coDeltaY);
    }
  }
  Agraphe.optionCurseur = o;
  dossiers().ReticuleData = ReticuleCB->isChecked();
  // A lone quantity must sit on cursor 4, so one found only for cursor 5 is moved down and cursor
  // 5 is freed.
  if (!c4.grandeurY && c5.grandeurY) {
    c4.grandeurY = c5.grandeurY;
    c4.mondeC = c5.mondeC;
    c5.grandeurY = nullptr;
    c5.mondeC = 0;
  }
  if (!c4.grandeurY && !c5.grandeurY) {
    reject();
    return;
  }
  accept();
}

bool DialogueCurseurDonnees(TgrapheVex& g, QWidget* parent) {
  TReticuleDataDlg d(g, parent);
  return ExecuteDialogue(d) == QDialog::Accepted;
}
