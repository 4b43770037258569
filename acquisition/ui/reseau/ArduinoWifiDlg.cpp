/*
 * Shows the network board settings in widgets and gives them back only on request. The owner calls
 * Remplit to fill the fields, runs the dialog, then calls Reprend, which checks a UDP port before
 * changing anything. The mode radio group decides through ModeRGClick which fields are visible.
 * The kind of board decides whether a port is shown, which shortest period is allowed and which
 * example sketch is opened.
 */
#include "ui/reseau/ArduinoWifiDlg.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Services.h"
#include "platform/Dialogues.h"
#include "platform/MessagesReseau.h"
#include "platform/TexteQt.h"
#include "text/Dossiers.h"
#include "ui/ArduinoDlg.h"
#include "ui/HoteAcquisition.h"
#include "ui/MessagesArduino.h"
#include "ui/reseau/MessagesWifi.h"

TArduinoWifiDlg::TArduinoWifiDlg(TcarteReseau c, QWidget* parent) : QDialog(parent), carte(c) {
  setObjectName("ArduinoWifiDlg");
  setWindowTitle(qs(MsgTitreWifiDlg));
  const bool udp = carte == TcarteReseau::Udp;
  auto* principal = new QVBoxLayout(this);
  auto* haut = new QHBoxLayout;
  auto* gauche = new QVBoxLayout;
  auto* droite = new QVBoxLayout;
  haut->addLayout(gauche);
  haut->addLayout(droite);
  principal->addLayout(haut);

  // The button ids follow the order of the captions: 0 is point by point, 1 is the time mode.
  // Remplit, Reprend and ModeRGClick rely on these numbers.
  ModeRG = GroupeRadioArduino(this, "Mode d'acquisition", {"Point par point", "Temporel"}, 1, groupeMode, "ModeRG");
  gauche->addWidget(ModeRG);
  ModeTempsRG = GroupeRadioArduino(this, "Mode temporel", {"Monocoup", "Relaxé", "Rouleau"}, 1, groupeModeTemps,
                                   "ModeTempsRG");
  gauche->addWidget(ModeTempsRG);
  GroupeTemps = new QGroupBox(this);
  auto* champs = new QGridLayout(GroupeTemps);
  dureeMaxSE = new QSpinBox(GroupeTemps);
  dureeMaxSE->setObjectName("dureeMaxSE");
  dureeMaxSE->setRange(1, 4096);
  GetEdit = new QLineEdit(GroupeTemps);
  GetEdit->setObjectName("GetEdit");
  TechSE = new QSpinBox(GroupeTemps);
  TechSE->setObjectName("TechSE");
  // The spin box clamps what Remplit gives it: a stored period of 50 ms stays 50 for a UDP board
  // but shows as 100 for an access point.
  TechSE->setRange(udp ? 33 : 100, 30000);
  TechSE->setValue(100);
  champs->addWidget(new QLabel(QString::fromUtf8("Durée de l'acquisition (s)"), GroupeTemps), 0, 0);
  champs->addWidget(dureeMaxSE, 0, 1);
  champs->addWidget(new QLabel("Commande", GroupeTemps), 1, 0);
  champs->addWidget(GetEdit, 1, 1);
  champs->addWidget(new QLabel(QString::fromUtf8("Période d'échantillonnage (ms)"), GroupeTemps), 2, 0);
  champs->addWidget(TechSE, 2, 1);
  gauche->addWidget(GroupeTemps);

  Reseau = new QGroupBox(QString::fromUtf8("Réseau"), this);
  auto* rl = new QGridLayout(Reseau);
  HostEdit = new QLineEdit(Reseau);
  HostEdit->setObjectName("HostEdit");
  // digits and '.' only, typed or pasted
  HostEdit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9.]*"), HostEdit));
  PortEdit = new QLineEdit(Reseau);
  PortEdit->setObjectName("PortEdit");
  // Digits alone do not make a valid port; LitPortUdp judges the value in Reprend.
  PortEdit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), PortEdit));
  LabelPort = new QLabel("Port", Reseau);
  rl->addWidget(new QLabel("Adresse IP", Reseau), 0, 0);
  rl->addWidget(HostEdit, 0, 1);
  rl->addWidget(LabelPort, 1, 0);
  rl->addWidget(PortEdit, 1, 1);
  LabelPort->setVisible(udp);
  PortEdit->setVisible(udp);
  gauche->addWidget(Reseau);
  gauche->addStretch();

  droite->addWidget(BoutonsCommandeArduino(this, SendGrid));
  MemoPoint = new QPlainTextEdit(this);
  MemoPoint->setObjectName("MemoPoint");
  MemoPoint->setReadOnly(true);
  MemoPoint->setPlainText(qs(MsgMemoPoint));
  MemoTemps = new QPlainTextEdit(this);
  MemoTemps->setObjectName("MemoTemps");
  MemoTemps->setReadOnly(true);
  MemoTemps->setPlainText(qs(MsgMemoTemps));
  MemoPoint->setMaximumHeight(80);
  MemoTemps->setMaximumHeight(80);
  droite->addWidget(MemoPoint);
  droite->addWidget(MemoTemps);
  droite->addStretch();

  ExPointBtn = new QPushButton("Exemple Arduino point par point", this);
  ExPointBtn->setObjectName("ExPointBtn");
  connect(ExPointBtn, &QPushButton::clicked, this, [this] { ExPointBtnClick(); });
  PiedDialogueArduino(*this, *principal, {ExPointBtn}, arduinoExeBtn, BoutonAide, aide);
  // idClicked comes from the user's clicks, not from setChecked, so code that checks a button must
  // call ModeRGClick itself.
  connect(groupeMode, &QButtonGroup::idClicked, this, [this] { ModeRGClick(); });
}

QString TArduinoWifiDlg::Exemple() const {
  return TArduinoDlg::Chemin() +
         (carte == TcarteReseau::Udp ? "PointWifiUdp/PointWifiUdp.ino" : "PointWifiDirect/PointWifiDirect.ino");
}

void TArduinoWifiDlg::Remplit(const TreglagesWifi& r, int Tech) {
  dureeMaxSE->setValue(r.dureeMax);
  GetEdit->setText(qs(r.getCommand));
  RemplitBoutonsCommande(*SendGrid, r.commande, r.caption);
  // button() returns null for an unknown id, so modeTemps must be the id of one of the three
  // buttons.
  groupeModeTemps->button(r.modeTemps)->setChecked(true);
  // A period of zero or less counts as unset and becomes 100 ms.
  TechSE->setValue(Tech > 0 ? Tech : 100);
  HostEdit->setText(qs(r.host));
  PortEdit->setText(QString::number(r.port));
  groupeMode->button(r.pointparpoint ? 0 : 1)->setChecked(true);
}

bool TArduinoWifiDlg::Reprend(TreglagesWifi& r, int& Tech) const {
  // The port is read into a local copy first, so a refused one leaves r and Tech untouched. An
  // access point skips the check and keeps its stored port.
  int port = r.port;
  if (carte == TcarteReseau::Udp && !LitPortUdp(PortEdit->text().toStdString(), port)) {
    AfficheErreur(std::string(MsgPortIncorrect));
    return false;
  }
  r.host = HostEdit->text().toStdString();
  r.port = port;
  r.dureeMax = dureeMaxSE->value();
  r.getCommand = GetEdit->text().toStdString();
  // An emptied request would send nothing, as EnvoieTexte ignores empty text, so the default takes
  // its place.
  if (r.getCommand.empty()) r.getCommand = r.getDefaut();
  Tech = TechSE->value();
  ReprendBoutonsCommande(*SendGrid, r.commande, r.caption);
  r.pointparpoint = groupeMode->checkedId() == 0;
  r.modeTemps = ModeTemporelDe(groupeModeTemps->checkedId());
  return true;
}

// The sketch and the IDE are looked for at each showing, so one installed meanwhile gets its
// button. ModeRGClick is needed because the setChecked in Remplit does not trigger it.
void TArduinoWifiDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  ExPointBtn->setVisible(QFileInfo::exists(Exemple()));
  arduinoExeBtn->setVisible(!TArduinoDlg::ProgrammeIDE().isEmpty());
  ModeRGClick();
}

// Fields are hidden, not cleared: Reprend still reads the duration, request and period in point
// mode.
void TArduinoWifiDlg::ModeRGClick() {
  const bool temps = groupeMode->checkedId() == 1;
  ModeTempsRG->setVisible(temps);
  MemoTemps->setVisible(temps);
  GroupeTemps->setVisible(temps);
  MemoPoint->setVisible(!temps);
}

// The sketch is for point mode, so that mode is selected first; it goes into the settings if the
// dialog is then accepted.
void TArduinoWifiDlg::ExPointBtnClick() {
  groupeMode->button(0)->setChecked(true);
  ModeRGClick();
  if (!ouvreurExterne().OuvreFichier(Exemple())) AfficheErreur(std::string(MsgInstallationArduino) + Exemple().toStdString());
}

void TArduinoWifiDlg::arduinoExeBtnClick() { TArduinoDlg::LanceIDE(); }
