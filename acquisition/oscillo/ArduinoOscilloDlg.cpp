/*
 * Shows the scope's settings as controls and reads them back. Remplit must run before the dialog
 * is shown: it fills the ports list, which showEvent uses to choose between the serial groups and
 * the Wifi notice and which Reprend indexes with the checked button. The ids of the radio groups
 * serve as indexes into PointsOscillo, BaudsArduino and ports, or as a tResolution value. The
 * example buttons preset the controls and open a program; the settings themselves change in
 * Reprend.
 */
#include "oscillo/ArduinoOscilloDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

#include "oscillo/MessagesOscillo.h"
#include "platform/Dialogues.h"
#include "platform/MessagesReseau.h"
#include "platform/PortsSerie.h"
#include "platform/TexteQt.h"
#include "serie/MondeArduino.h"
#include "ui/ArduinoDlg.h"
#include "ui/HoteAcquisition.h"
#include "ui/MessagesArduino.h"

namespace {
// One example program: nom is the button's object name, caption its text, and fichier a path under
// TArduinoDlg::Chemin(). points and baud have to be present in PointsOscillo and BaudsArduino,
// otherwise ExempleClick leaves those groups as they were.
struct TexempleOscillo {
  const char* nom;
  const char* caption;
  const char* fichier;  // a sketch in its folder of the same name, or a micro:bit script
  int points;
  tResolution resolution;
  int baud;
  bool udp;
};
// the example scope programs and the settings each one expects
constexpr std::array<TexempleOscillo, 5> Exemples = {{
    {"UnoBtn", "Arduino Uno", "OscilloArduino/OscilloArduino.ino", 256, r10bits, 57600, false},
    {"microbitBtn", "micro:bit", "oscillo_microbit.py", 256, r10bits, 115200, false},
    {"DueBtn", "Exemple Arduino Due", "OscilloDue/OscilloDue.ino", 2048, r12bits, 57600, false},
    {"CurieBtn", "Exemple Arduino Curie 101", "OscilloCurie/OscilloCurie.ino", 1024, r10bits, 115200, false},
    {"WifiBtn", "Exemple MKR1010 Wifi", "OscilloWifi/OscilloWifi.ino", 512, r10bits, 115200, true},
}};

// An id without a button, such as -1, changes nothing.
void Coche(QButtonGroup* g, int id) {
  if (auto* b = g->button(id)) b->setChecked(true);
}
}  // namespace

TArduinoOscilloDlg::TArduinoOscilloDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("ArduinoOscilloDlg");
  setWindowTitle(qs(MsgTitreOscilloDlg));
  auto* principal = new QVBoxLayout(this);
  auto* haut = new QHBoxLayout;
  auto* gauche = new QVBoxLayout;
  auto* droite = new QVBoxLayout;
  haut->addLayout(gauche);
  haut->addLayout(droite);
  principal->addLayout(haut);

  Comports = new QGroupBox(QString::fromUtf8("Voie série:"), this);
  Comports->setObjectName("Comports");
  // Passing the group box as parent installs the layout and gives it an owner, so no variable is
  // kept. The group stays empty until Remplit has the port buttons made.
  new QGridLayout(Comports);
  groupePorts = new QButtonGroup(Comports);
  gauche->addWidget(Comports);
  // The order of the captions has to match BaudsArduino, since the checked id is used as an index
  // into it.
  BaudRG = GroupeRadioArduino(this, "Vitesse/baud", {"9600", "19200", "38400", "57600", "115200"}, 5, groupeBaud,
                              "BaudRG");
  gauche->addWidget(BaudRG);
  WifiGB = new QGroupBox(qs(MsgPasDeVoieSerie), this);
  WifiGB->setObjectName("WifiGB");
  auto* wl = new QVBoxLayout(WifiGB);
  wl->addWidget(new QLabel(QString::fromUtf8("Communication avec Arduino par réseau Wifi"), WifiGB));
  gauche->addWidget(WifiGB);

  Reseau = new QGroupBox(QString::fromUtf8("Réseau"), this);
  Reseau->setObjectName("Reseau");
  auto* rl = new QGridLayout(Reseau);
  HostEdit = new QLineEdit(Reseau);
  HostEdit->setObjectName("HostEdit");
  PortEdit = new QLineEdit(Reseau);
  PortEdit->setObjectName("PortEdit");
  UdpCB = new QCheckBox("Arduino Wifi", Reseau);
  UdpCB->setObjectName("UdpCB");
  rl->addWidget(new QLabel("Adresse IP", Reseau), 0, 0);
  rl->addWidget(HostEdit, 0, 1);
  rl->addWidget(new QLabel("Port", Reseau), 1, 0);
  rl->addWidget(PortEdit, 1, 1);
  rl->addWidget(UdpCB, 2, 0, 1, 2);
  gauche->addWidget(Reseau);
  gauche->addStretch(1);

  auto* options = new QGroupBox(QString::fromUtf8("Options d'acquisition"), this);
  auto* ol = new QVBoxLayout(options);
  // Captions come from PointsOscillo itself, so button i stands for PointsOscillo[i].
  QStringList points;
  for (int n : PointsOscillo) points << QString::number(n);
  NbreRG = GroupeRadioArduino(options, "Nombre de points", points, 4, groupeNbre, "NbreRG");
  ol->addWidget(NbreRG);
  auto* sinc = new QHBoxLayout;
  sincCB = new QCheckBox(QString::fromUtf8("Suréchantillonnage x "), options);
  sincCB->setObjectName("sincCB");
  ordreSincSE = new QSpinBox(options);
  ordreSincSE->setObjectName("ordreSincSE");
  // The same limits as the clamp in Remplit; change both together.
  ordreSincSE->setRange(2, 12);
  ordreSincSE->setValue(2);
  sinc->addWidget(sincCB);
  sinc->addWidget(ordreSincSE);
  sinc->addStretch(1);
  ol->addLayout(sinc);
  // Remplit uses the tResolution value itself as the button id, so the captions have to follow the
  // order of that enumeration.
  ResolutionRG = GroupeRadioArduino(options, "Résolution (bits)", {"8", "10", "12 ", "14"}, 4, groupeResolution,
                                    "ResolutionRG");
  ol->addWidget(ResolutionRG);
  droite->addWidget(options);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  Memo1->setPlainText(qs(MsgAideOscillo));
  Memo1->setMinimumWidth(430);
  droite->addWidget(Memo1);

  auto* ex = new QGridLayout;
  for (size_t i = 0; i < Exemples.size(); ++i) {
    auto* b = new QPushButton(QString::fromUtf8(Exemples[i].caption), this);
    b->setObjectName(Exemples[i].nom);
    // Three buttons to a row: the fifth, i = 4, lands in row 1, column 1.
    ex->addWidget(b, static_cast<int>(i) / 3, static_cast<int>(i) % 3);
    // i is captured by value, because the loop variable no longer exists when the click comes.
    connect(b, &QPushButton::clicked, this, [this, i] { ExempleClick(static_cast<int>(i)); });
    exemples[i] = b;
  }
  principal->addLayout(ex);
  PiedDialogueArduino(*this, *principal, {}, arduinoExeBtn, BoutonAide, aide);
}

void TArduinoOscilloDlg::Remplit(const TreglagesOscillo& r, const TgrapheArduino& g, const QStringList& liste,
                                 const QString& portCourant) {
  // Oversampling is read from the plot, not from r; Reprend writes it back to both.
  sincCB->setChecked(g.avecSinc);
  ordreSincSE->setValue(std::clamp(g.ordreSinc, 2, 12));
  Coche(groupeResolution, r.resolution);
  HostEdit->setText(qs(r.udpHost));
  PortEdit->setText(QString::number(r.udpPort));
  UdpCB->setChecked(r.udp);
  // a count that is no item (300, the default) leaves the group as it was
  for (size_t i = 0; i < PointsOscillo.size(); ++i)
    if (PointsOscillo[i] == r.nbreOscillo) Coche(groupeNbre, static_cast<int>(i));
  // The device names are kept in the order of the buttons, so that a checked id can be turned back
  // into a port by Reprend.
  ports = PortsRadioArduino(*Comports, *groupePorts, liste, portCourant);
  // With no serial port the network is the one link left. This comes after the box has been set
  // from r.udp, which it overrides.
  if (ports.isEmpty()) UdpCB->setChecked(true);
  // As with the number of points, a speed missing from the list leaves the former choice checked.
  for (size_t i = 0; i < BaudsArduino.size(); ++i)
    if (BaudsArduino[i] == r.baud) Coche(groupeBaud, static_cast<int>(i));
}

bool TArduinoOscilloDlg::Reprend(TreglagesOscillo& r, TgrapheArduino& g) const {
  r.udpHost = HostEdit->text().trimmed().toStdString();
  int port = 0;
  // The text is tested before port reaches r, so a refused entry leaves the former port number in
  // place.
  if (!LitPortUdp(PortEdit->text().toStdString(), port)) {
    AfficheErreur(std::string(MsgPortIncorrect));
    return false;
  }
  r.udpPort = port;
  r.udp = UdpCB->isChecked();
  r.resolution = ResolutionDe(groupeResolution->checkedId());
  g.avecSinc = sincCB->isChecked();
  g.ordreSinc = ordreSincSE->value();
  // The plot's values are copied into the settings as well, because those are what the window
  // saves and applies to the plot at its next opening.
  r.sinc = g.avecSinc;
  r.ordreSinc = g.ordreSinc;
  // checkedId is -1 when no button is checked; a count outside the list, such as 300, then
  // survives an OK.
  const int n = groupeNbre->checkedId();
  if (n >= 0) r.nbreOscillo = PointsOscillo[static_cast<size_t>(n)];
  const int b = groupeBaud->checkedId();
  if (b >= 0) r.baud = BaudsArduino[static_cast<size_t>(b)];
  const int p = groupePorts->checkedId();
  // With no port present, or none checked, the stored name is kept for the day the board is
  // plugged in again.
  if (p >= 0 && p < ports.size()) r.port = ports[p].toStdString();
  return true;
}

void TArduinoOscilloDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // centred horizontally only
  if (const QScreen* s = screen()) move(s->availableGeometry().center().x() - width() / 2, y());
  const QString chemin = TArduinoDlg::Chemin();
  // Tested at every showing, so an example whose file is absent from the folder has no button.
  for (size_t i = 0; i < Exemples.size(); ++i) exemples[i]->setVisible(QFileInfo::exists(chemin + Exemples[i].fichier));
  arduinoExeBtn->setVisible(!TArduinoDlg::ProgrammeIDE().isEmpty());
  // The list dates from the last Remplit. Without a port the notice takes the place of the port
  // and speed groups.
  const bool serie = !ports.isEmpty();
  Comports->setVisible(serie);
  BaudRG->setVisible(serie);
  WifiGB->setVisible(!serie);
}

// The presets are applied before the file is opened and stay if opening fails. The Due button, for
// example, selects 2048 points, 12 bits and 57600 baud and unticks the network box.
void TArduinoOscilloDlg::ExempleClick(int exemple) {
  if (exemple < 0 || exemple >= static_cast<int>(Exemples.size())) return;
  const TexempleOscillo& e = Exemples[static_cast<size_t>(exemple)];
  for (size_t i = 0; i < PointsOscillo.size(); ++i)
    if (PointsOscillo[i] == e.points) Coche(groupeNbre, static_cast<int>(i));
  Coche(groupeResolution, e.resolution);
  for (size_t i = 0; i < BaudsArduino.size(); ++i)
    if (BaudsArduino[i] == e.baud) Coche(groupeBaud, static_cast<int>(i));
  // Set in both directions, so choosing a serial example after the Wifi one goes back to the
  // serial link.
  UdpCB->setChecked(e.udp);
  const QString chemin = TArduinoDlg::Chemin();
  if (!ouvreurExterne().OuvreFichier(chemin + e.fichier))
    AfficheErreur(std::string(MsgInstallationArduino) + chemin.toStdString());
}
