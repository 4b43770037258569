/*
 * Builds the serial settings dialog and moves values between its controls and a TreglagesArduino.
 * The caller runs Remplit first, which reports whether a port exists; showEvent then hides what
 * does not apply, and Reprend writes the choices back. Radio buttons are numbered by position, and
 * those numbers serve directly as speed index, mode, trigger and terminator, so the order of the
 * labels is part of the logic. The free functions build and read pieces that other board dialogs
 * can share. Files and programs are opened through one replaceable IOuvreurExterne.
 */
#include "ui/ArduinoDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Services.h"
#include "platform/Dialogues.h"
#include "platform/PortsSerie.h"
#include "platform/TexteQt.h"
#include "text/Dossiers.h"
#include "ui/HoteAcquisition.h"
#include "ui/MessagesArduino.h"

namespace {
struct Texemple {
  const char* nom;
  const char* caption;
  const char* fichier;  // a sketch in its folder of the same name, or a micro:bit script
  bool point;
  // Applied only when point is false, like tempsArduino; the mode given for a point by point
  // example is not used.
  TModeTemporel mode;
  bool tempsArduino;
  // A null start or stop leaves its edit as it is, and a non-null one replaces the text. caption1
  // is read only when commande is set.
  const char *commande, *caption1, *start, *stop;
  int baud;  // 0: unchanged
};
// the example programs and the settings each one expects
constexpr Texemple Exemples[8] = {
    {"EtalonBtn", "Exemple Arduino avec commande d'étalonnage ", "EtalonArduino/EtalonArduino.ino", true, mDeclenche,
     false, "Set", "Zéro", nullptr, nullptr, 0},
    {"etalonmbbtn", "micro:bit", "etalon_microbit.py", true, mDeclenche, false, "Z", "Zéro", nullptr, nullptr, 115200},
    {"ExPointBtn", "Exemple Arduino point par point", "PointArduino/PointArduino.ino", true, mDeclenche, false, nullptr,
     nullptr, nullptr, nullptr, 0},
    {"exPointMBBtn", "micro:bit", "point_microbit.py", true, mDeclenche, false, nullptr, nullptr, nullptr, nullptr,
     115200},
    {"exTempsArduinoBtn", "Exemple avec temps géré par Arduino", "TempsArduino/TempsArduino.ino", false, mRoll, true,
     nullptr, nullptr, "S", "a", 0},
    {"ExTempsBtn", "Exemple Arduino temporel", "TemporelArduino/TemporelArduino.ino", false, mRoll, false, nullptr,
     nullptr, "", "", 0},
    {"extempsmbbtn", "micro:bit", "temps_microbit.py", false, mRoll, false, nullptr, nullptr, "", "", 115200},
    {"extempsmicrobitBtn", "micro:bit", "temps_commandes_microbit.py", false, mRoll, true, nullptr, nullptr, "D", "F",
     115200},
};

// The default opener, which hands files and programs to the desktop; ouvreurExterne() returns it
// while no other one is set.
class TouvreurBureau : public IOuvreurExterne {
public:
  bool OuvreFichier(const QString& chemin) override;
  bool LanceProgramme(const QString& programme) override;
};
// Not owned: whoever sets it must keep the object alive until it is replaced or reset to null.
IOuvreurExterne* gOuvreur = nullptr;

}  // namespace

// Each button's id is its index in items, so checkedId() gives the choice directly, or -1 while
// none is checked. Item i goes to row i / colonnes, column i % colonnes, so colonnes must not be
// 0. The button group is a child of the box and is destroyed with it.
QGroupBox* GroupeRadioArduino(QWidget* parent, const char* titre, const QStringList& items, int colonnes,
                              QButtonGroup*& g, const char* nom) {
  auto* box = new QGroupBox(QString::fromUtf8(titre), parent);
  box->setObjectName(nom);
  auto* l = new QGridLayout(box);
  g = new QButtonGroup(box);
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], box);
    g->addButton(b, i);
    l->addWidget(b, i / colonnes, i % colonnes);
  }
  return box;
}

// Row 0 and column 0 carry the titles, so that grid columns 1 to 3 match indices 1 to 3 of the
// command and caption arrays.
QGroupBox* BoutonsCommandeArduino(QWidget* parent, QTableWidget*& grille) {
  auto* boutons = new QGroupBox("Boutons de commande", parent);
  auto* bl = new QVBoxLayout(boutons);
  grille = new QTableWidget(3, 4, boutons);
  grille->setObjectName("SendGrid");
  grille->horizontalHeader()->setVisible(false);
  grille->verticalHeader()->setVisible(false);
  grille->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grille->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (int r = 0; r < 3; ++r) grille->setRowHeight(r, 22);
  grille->setColumnWidth(0, 80);
  for (int c = 1; c < 4; ++c) grille->setColumnWidth(c, 72);
  // The scroll bars are off, so the size must hold all the cells: 80 + 3 × 72 = 296 pixels wide
  // and 3 × 22 = 66 high, plus the frame on both sides. Change it together with the row and column
  // sizes above.
  grille->setFixedSize(80 + 3 * 72 + 2 * grille->frameWidth(), 3 * 22 + 2 * grille->frameWidth());
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      auto* it = new QTableWidgetItem;
      // Enabled alone, without the editable flag, keeps the title cells from being typed over.
      if (r == 0 || c == 0) it->setFlags(Qt::ItemIsEnabled);
      // Every cell gets an item, because item() returns null for a cell never set and the
      // functions that fill and read the grid use the result without a test.
      grille->setItem(r, c, it);
    }
  for (int c = 1; c <= 3; ++c) grille->item(0, c)->setText(QString::number(c));
  grille->item(1, 0)->setText("Commande");
  grille->item(2, 0)->setText("Texte");
  bl->addWidget(grille);
  boutons->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return boutons;
}

void PiedDialogueArduino(QDialog& d, QBoxLayout& principal, const std::vector<QWidget*>& autres, QPushButton*& ide,
                         QPushButton*& boutonAide, const std::function<void()>& aide) {
  auto* pied = new QHBoxLayout;
  for (QWidget* w : autres) pied->addWidget(w);
  ide = new QPushButton("Lancer IDE Arduino", &d);
  ide->setObjectName("arduinoExeBtn");
  QObject::connect(ide, &QPushButton::clicked, &d, [] { TArduinoDlg::LanceIDE(); });
  pied->addWidget(ide);
  pied->addStretch();
  principal.addLayout(pied);
  boutonAide = RangeeBoutons(d, *pied, {"OK", "", "Aide"}).aide;
  boutonAide->setVisible(true);
  // The function is captured by reference, so it may be assigned after the dialog is built, but it
  // must live as long as the button can be clicked; TArduinoDlg passes its own member. While it is
  // empty, a click does nothing.
  QObject::connect(boutonAide, &QPushButton::clicked, &d, [&aide] {
    if (aide) aide();
  });
}

// Entry 0 of both arrays is not shown. The grid must come from BoutonsCommandeArduino, which
// creates the items written here.
void RemplitBoutonsCommande(QTableWidget& grille, const std::array<std::string, 4>& commande,
                            const std::array<std::string, 4>& caption) {
  for (int c = 1; c <= 3; ++c) {
    grille.item(1, c)->setText(qs(commande[static_cast<size_t>(c)]));
    grille.item(2, c)->setText(qs(caption[static_cast<size_t>(c)]));
  }
}

// Entry 0 of both arrays keeps its former value, as no grid column stands for it.
void ReprendBoutonsCommande(const QTableWidget& grille, std::array<std::string, 4>& commande,
                            std::array<std::string, 4>& caption) {
  for (int c = 1; c <= 3; ++c) {
    commande[static_cast<size_t>(c)] = grille.item(1, c)->text().toStdString();
    caption[static_cast<size_t>(c)] = grille.item(2, c)->text().toStdString();
  }
}

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

// fromLocalFile builds a proper file URL even when the path holds spaces or characters such as
// '#'.
bool TouvreurBureau::OuvreFichier(const QString& chemin) { return QDesktopServices::openUrl(QUrl::fromLocalFile(chemin)); }
// A detached process outlives this program; true says only that it was started.
bool TouvreurBureau::LanceProgramme(const QString& programme) { return QProcess::startDetached(programme, {}); }

// The desktop opener is a local static, built on the first call and kept to the end of the
// program, so the returned reference stays valid.
IOuvreurExterne& ouvreurExterne() {
  static TouvreurBureau bureau;
  return gOuvreur ? *gOuvreur : bureau;
}
// Null brings the desktop opener back.
void DefinitOuvreurExterne(IOuvreurExterne* o) { gOuvreur = o; }

// With examples in /opt/p/Exemples the result is /opt/p/Arduino/. cleanPath resolves the ".." in
// the text of the path and drops a trailing slash, so one is added back: callers append the file
// name directly.
QString TArduinoDlg::Chemin() {
  QDir exemples(qs(dossiers().RepertoireExemples));
  return QDir::cleanPath(exemples.absolutePath() + "/../Arduino") + "/";
}

// The search path is tried before the configured program, so an installed "arduino" wins over the
// setting. The configured file must exist and be executable, otherwise the result is empty.
QString TArduinoDlg::ProgrammeIDE() {
  for (const char* p : {"arduino", "arduino-ide"}) {
    const QString e = QStandardPaths::findExecutable(p);
    if (!e.isEmpty()) return e;
  }
  const QString configure = qs(dossiers().NomExeArduino);
  return !configure.isEmpty() && QFileInfo(configure).isExecutable() ? configure : QString();
}

// Creates and places the controls without loading any settings: Remplit must be called before the
// dialog is shown. The widgets belong to the dialog through their parent and are destroyed with
// it.
TArduinoDlg::TArduinoDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("ArduinoDlg");
  setWindowTitle(qs(MsgTitreArduinoDlg));
  auto* principal = new QVBoxLayout(this);
  auto* haut = new QHBoxLayout;
  auto* gauche = new QVBoxLayout;
  auto* droite = new QVBoxLayout;
  haut->addLayout(gauche);
  haut->addLayout(droite);
  principal->addLayout(haut);

  Comports = new QGroupBox(QString::fromUtf8("Voie série"), this);
  Comports->setObjectName("Comports");
  Comports->setToolTip(QString::fromUtf8("La vitesse est réglée dans Arduino à x bauds par Serial.begin(x);"));
  // The grid is installed empty because PortsRadioArduino casts this box's layout to a QGridLayout
  // to place the ports.
  new QGridLayout(Comports);
  groupePorts = new QButtonGroup(Comports);
  gauche->addWidget(Comports);
  // These labels must stay in the order of BaudsArduino: ChoisitBaud and Reprend go by the button
  // number, not by its text.
  BaudRG = GroupeRadioArduino(this, "Vitesse/baud", {"9600", "19200", "38400", "57600", "115200"}, 5, groupeBaud, "BaudRG");
  gauche->addWidget(BaudRG);
  ModeRG = GroupeRadioArduino(this, "Mode d'acquisition", {"Point par point", "Temporel"}, 1, groupeMode, "ModeRG");
  gauche->addWidget(ModeRG);
  // The button numbers are used as TModeTemporel values, so this order must follow that
  // enumeration.
  ModeTempsRG = GroupeRadioArduino(this, "Mode temporel", {"Déclenché", "Relaxé", "Rouleau"}, 1, groupeModeTemps, "ModeTempsRG");
  gauche->addWidget(ModeTempsRG);
  TriggerRG = GroupeRadioArduino(this, "Déclenchement", {"Seuil montant", "Seuil descendant", "Bouton"}, 1, groupeTrigger,
                          "TriggerRG");
  gauche->addWidget(TriggerRG);
  TerminateurRG = GroupeRadioArduino(this, "Terminateur", {"Sans", "CR 13", "LF  10", "CR+LF"}, 4, groupeTerminateur,
                              "TerminateurRG");
  gauche->addWidget(TerminateurRG);

  auto* champs = new QGridLayout;
  LabelDuree = new QLabel(QString::fromUtf8("Durée de l'acquisition (s)"), this);
  dureeMaxSE = new QSpinBox(this);
  dureeMaxSE->setObjectName("dureeMaxSE");
  dureeMaxSE->setRange(1, 4096);
  LabelCommande = new QLabel(this);
  LabelCommande->setObjectName("LabelCommande");
  StartEdit = new QLineEdit(this);
  StartEdit->setObjectName("StartEdit");
  LabelStop = new QLabel(QString::fromUtf8("Commande d'arrêt"), this);
  StopEdit = new QLineEdit(this);
  StopEdit->setObjectName("StopEdit");
  champs->addWidget(LabelDuree, 0, 0);
  champs->addWidget(dureeMaxSE, 0, 1);
  champs->addWidget(LabelCommande, 1, 0);
  champs->addWidget(StartEdit, 1, 1);
  champs->addWidget(LabelStop, 2, 0);
  champs->addWidget(StopEdit, 2, 1);
  droite->addLayout(champs);
  monocoupCB = new QCheckBox("Monocoup", this);
  monocoupCB->setObjectName("monocoupCB");
  TempsArduinoCB = new QCheckBox("Temps fourni par Arduino (colonne 1)", this);
  TempsArduinoCB->setObjectName("TempsArduinoCB");
  UserDataCB = new QCheckBox(QString::fromUtf8("Abscisse : donnée utilisateur (sinon index)"), this);
  UserDataCB->setObjectName("UserDataCB");
  droite->addWidget(monocoupCB);
  droite->addWidget(TempsArduinoCB);
  droite->addWidget(UserDataCB);

  droite->addWidget(BoutonsCommandeArduino(this, SendGrid));

  MemoPoint = new QPlainTextEdit(this);
  MemoPoint->setObjectName("MemoPoint");
  MemoPoint->setReadOnly(true);
  MemoPoint->setPlainText(QString::fromUtf8(
      "Le logiciel s'attend à ce que Arduino envoie des lignes de données \npar println(), les données étant séparées "
      "par des virgules.\nLa première donnée sera placée en abscisse."));
  MemoTemps = new QPlainTextEdit(this);
  MemoTemps->setObjectName("MemoTemps");
  MemoTemps->setReadOnly(true);
  MemoTemps->setPlainText(QString::fromUtf8(
      "Le logiciel s'attend à ce que Arduino envoie des lignes de données \npar println(), les données étant séparées "
      "par des virgules.\nSi la case \"temps Arduino\" est cochée, la première ligne est le temps en \nseconde, sinon "
      "le temps est géré par Vexmetra  "));
  MemoPoint->setMaximumHeight(80);
  MemoTemps->setMaximumHeight(80);
  droite->addWidget(MemoPoint);
  droite->addWidget(MemoTemps);

  auto* ex = new QGridLayout;
  for (int i = 0; i < 8; ++i) {
    auto* b = new QPushButton(QString::fromUtf8(Exemples[i].caption), this);
    b->setObjectName(Exemples[i].nom);
    ex->addWidget(b, i / 2, i % 2);
    // i is captured by value, so each button keeps its own example number after the loop.
    connect(b, &QPushButton::clicked, this, [this, i] { ExempleClick(i); });
    exemples[static_cast<size_t>(i)] = b;
  }
  principal->addLayout(ex);
  PiedDialogueArduino(*this, *principal, {}, arduinoExeBtn, BoutonAide, aide);

  // idClicked is sent for the user's clicks and not for setChecked. Code that checks a button
  // itself must therefore refresh the display, as ExempleClick does, or leave it to showEvent, as
  // Remplit does.
  connect(groupeMode, &QButtonGroup::idClicked, this, [this] { ModeRGClick(); });
  connect(groupeModeTemps, &QButtonGroup::idClicked, this, [this] { ModeTempsRGClick(); });
  // The trigger shares the handler of the temporal modes because it too decides whether monocoupCB
  // is shown.
  connect(groupeTrigger, &QButtonGroup::idClicked, this, [this] { ModeTempsRGClick(); });
}

// A speed absent from BaudsArduino leaves the present choice unchanged.
void TArduinoDlg::ChoisitBaud(int baud) {
  for (size_t i = 0; i < BaudsArduino.size(); ++i)
    if (BaudsArduino[i] == baud) groupeBaud->button(static_cast<int>(i))->setChecked(true);
}

// The button ids are indices into the returned list, which the caller must keep to turn a checked
// id back into a device name. The box must already have a QGridLayout.
QStringList PortsRadioArduino(QGroupBox& groupe, QButtonGroup& g, const QStringList& liste, const QString& courant) {
  // buttons() returns a list of its own, so the buttons can be deleted while it is walked.
  // Deleting one also takes it out of the group and the layout, so a second call starts afresh.
  for (QAbstractButton* b : g.buttons()) delete b;
  QStringList ports;
  for (const QString& p : liste)
    if (isPortCOM(p)) ports << p;
  auto* l = static_cast<QGridLayout*>(groupe.layout());
  // Stays 0, the first port, when the current one is not in the list.
  int choisi = 0;
  for (int i = 0; i < ports.size(); ++i) {
    auto* b = new QRadioButton(ports[i], &groupe);
    g.addButton(b, i);
    l->addWidget(b, i / 4, i % 4);
    if (ports[i] == courant) choisi = i;
  }
  if (!ports.isEmpty()) g.button(choisi)->setChecked(true);
  return ports;
}

// Settings without a port test are loaded first; on false the controls set after that test keep
// their former state. Terminator, trigger and temporal mode must be valid button numbers, as
// button() returns null for an unknown id. Visibility is not touched here and follows in
// showEvent.
bool TArduinoDlg::Remplit(const TreglagesArduino& r, const QString& portCourant, const QStringList& liste) {
  dureeMaxSE->setValue(r.dureeMax);
  StartEdit->setText(qs(r.startCommand));
  StopEdit->setText(qs(r.stopCommand));
  groupeTerminateur->button(r.terminateur)->setChecked(true);
  RemplitBoutonsCommande(*SendGrid, r.commande, r.caption);
  ChoisitBaud(BaudArduino(r.baud));
  // the ports, by device name
  ports = PortsRadioArduino(*Comports, *groupePorts, liste, portCourant);
  if (ports.isEmpty()) {
    AfficheErreur(std::string(MsgPasDeVoieSerie));
    return false;
  }
  monocoupCB->setChecked(r.monocoup);
  TempsArduinoCB->setChecked(r.tempsArduino);
  UserDataCB->setChecked(r.userData);
  groupeTrigger->button(r.trigger)->setChecked(true);
  groupeModeTemps->button(r.modeTemps)->setChecked(true);
  groupeMode->button(r.pointparpoint ? 0 : 1)->setChecked(true);
  return true;
}

// Settings are read from hidden controls too, so values that do not apply to the chosen mode are
// still saved.
void TArduinoDlg::Reprend(TreglagesArduino& r) const {
  r.dureeMax = dureeMaxSE->value();
  r.startCommand = StartEdit->text().toStdString();
  r.stopCommand = StopEdit->text().toStdString();
  r.terminateur = TerminateurDe(groupeTerminateur->checkedId());
  ReprendBoutonsCommande(*SendGrid, r.commande, r.caption);
  r.pointparpoint = groupeMode->checkedId() == 0;
  r.trigger = TriggerDe(groupeTrigger->checkedId());
  r.modeTemps = ModeTemporelDe(groupeModeTemps->checkedId());
  const int p = groupePorts->checkedId();
  // With no port checked the id is -1 and the former r.port is kept.
  if (p >= 0 && p < ports.size()) r.port = ports[p].toStdString();
  const int b = groupeBaud->checkedId();
  r.baud = b >= 0 ? BaudsArduino[static_cast<size_t>(b)] : 9600;
  r.monocoup = monocoupCB->isChecked();
  r.tempsArduino = TempsArduinoCB->isChecked();
  r.userData = UserDataCB->isChecked();
  // The abscissa is now supplied data, so the names "index" and "k" give way to "d". Any other
  // name is kept.
  if (r.userData && (r.nom[0] == "index" || r.nom[0] == "k")) r.nom[0] = "d";
}

// Examples and IDE are looked up at each showing, so a file added or removed since the last one is
// taken into account. Only buttons whose file exists are left visible.
void TArduinoDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  const QString chemin = Chemin();
  for (int i = 0; i < 8; ++i) exemples[static_cast<size_t>(i)]->setVisible(QFileInfo::exists(chemin + Exemples[i].fichier));
  arduinoExeBtn->setVisible(!ProgrammeIDE().isEmpty());
  ModeRGClick();
  ModeTempsRGClick();
}

void TArduinoDlg::ModeRGClick() {
  const bool temps = groupeMode->checkedId() == 1;
  for (QWidget* w : std::initializer_list<QWidget*>{ModeTempsRG, MemoTemps, LabelDuree, dureeMaxSE, LabelStop, StopEdit,
                                                    monocoupCB, TempsArduinoCB})
    w->setVisible(temps);
  MemoPoint->setVisible(!temps);
  UserDataCB->setVisible(!temps);
  LabelCommande->setText(temps ? QString::fromUtf8("Commande de démarrage")
                               : QString::fromUtf8("Commande d'acquisition d'un point"));
  // Must come after the loop above, which shows monocoupCB for every temporal mode; this call then
  // hides it where it does not apply.
  ModeTempsRGClick();
}

// The trigger box needs temporal mode with mDeclenche, and monocoupCB also needs a trigger other
// than tClavier. In mRoll, for instance, both are hidden.
void TArduinoDlg::ModeTempsRGClick() {
  const bool temps = groupeMode->checkedId() == 1;
  const bool declenche = temps && groupeModeTemps->checkedId() == mDeclenche;
  TriggerRG->setVisible(declenche);
  monocoupCB->setVisible(declenche && groupeTrigger->checkedId() != tClavier);
}

// Presets the controls for one example, then opens its file. The settings go no further than the
// controls until Reprend is called, and they stay in place even if the file cannot be opened.
void TArduinoDlg::ExempleClick(int exemple) {
  if (exemple < 0 || exemple >= 8) return;
  const Texemple& e = Exemples[exemple];
  // All three columns are emptied first, so that no command from an earlier example remains beside
  // the one set below.
  for (int c = 1; c <= 3; ++c) {
    SendGrid->item(1, c)->setText({});
    SendGrid->item(2, c)->setText({});
  }
  groupeMode->button(e.point ? 0 : 1)->setChecked(true);
  if (!e.point) {
    groupeModeTemps->button(e.mode)->setChecked(true);
    TempsArduinoCB->setChecked(e.tempsArduino);
  }
  if (e.commande) {
    SendGrid->item(1, 1)->setText(QString::fromUtf8(e.commande));
    SendGrid->item(2, 1)->setText(QString::fromUtf8(e.caption1));
  }
  if (e.start) StartEdit->setText(e.start);
  if (e.stop) StopEdit->setText(e.stop);
  if (e.baud) ChoisitBaud(e.baud);
  // The buttons were checked from code, which sends no idClicked, so the display is refreshed by
  // hand.
  ModeRGClick();
  if (!ouvreurExterne().OuvreFichier(Chemin() + e.fichier))
    AfficheErreur(std::string(MsgInstallationArduino) + Chemin().toStdString());
}

void TArduinoDlg::arduinoExeBtnClick() { LanceIDE(); }

// Static, so the foot of a dialog can call it without a TArduinoDlg.
void TArduinoDlg::LanceIDE() {
  const QString p = ProgrammeIDE();
  // An empty path ends the test before anything is started. The message then names the configured
  // program, and otherwise the one that failed to start.
  if (p.isEmpty() || !ouvreurExterne().LanceProgramme(p))
    AfficheErreur(std::string(MsgImpossibleAcceder) + (p.isEmpty() ? dossiers().NomExeArduino : p.toStdString()));
}
