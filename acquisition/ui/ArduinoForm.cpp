/*
 * Runs acquisition from a serial board. Bytes read from the port go straight to the reception
 * object, whose graph the paint box draws; a 250 ms timer refreshes labels, plot and buttons. The
 * reception calls back through IActionsArduino to send commands, pause between sweeps, warn, or
 * end a run. The settings record sits in the middle: the ini file, the dialog and the grid feed
 * it, AppliqueReglages copies it to the reception, and GrilleVersVoies copies the grid to it and
 * to the plot. The port is open only while the window is shown and the options dialog is closed.
 */
#include "ui/ArduinoForm.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSerialPort>
#include <QSlider>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "data/Contexte.h"
#include "documents/ui/FormDDE.h"
#include "fileio/Codec8.h"
#include "fileio/Fichiers.h"
#include "fileio/Ini.h"
#include "platform/Dialogues.h"
#include "platform/PortsSerie.h"
#include "platform/TexteQt.h"
#include "base/Services.h"
#include "text/Dossiers.h"
#include "text/FormatNombre.h"
#include "text/LectureNombre.h"
#include "ui/ArduinoDlg.h"
#include "ui/GrapheArduino.h"
#include "ui/HoteAcquisition.h"
#include "ui/MessagesArduino.h"
#include "ui/PiecesArduino.h"
#include "ui/TransfertArduino.h"

namespace {
std::string su(const QString& s) { return s.toStdString(); }
}  // namespace

// The reception has to exist before the body runs, since the paint box keeps a reference to its
// graph. Without a ports function, the list comes from ListePortsSerie.
TArduinoForm::TArduinoForm(IHoteAcquisition& hote, std::function<std::int64_t()> horloge,
                           std::function<QStringList()> ports, QWidget* parent)
    : QWidget(parent), listePorts(ports ? std::move(ports) : std::function<QStringList()>(ListePortsSerie)), hote_(hote), reception_(std::make_unique<TreceptionArduino>(static_cast<IActionsArduino&>(*this), std::move(horloge))) {
  setObjectName("ArduinoForm");
  auto* vbox = new QVBoxLayout(this);
  barre = new QToolBar(this);
  auto action = [&](const char* texte, const char* nom) { return ActionArduino(*barre, texte, nom); };
  StartBtn = action("Acquisition", "StartBtn");
  StopBtn = action("Stop", "StopBtn");
  RazBtn = action("RàZ", "RazBtn");
  StartStopBtn = action("Stop", "StartStopBtn");
  // Checked means the live values are running. The toggled signal is connected further down, so
  // this first check changes no text.
  StartStopBtn->setCheckable(true);
  StartStopBtn->setChecked(true);
  ToolsBtn = action("Options", "ToolsBtn");
  VexmetraBtn = action("Traitements", "VexmetraBtn");
  HelpBtn = action("Aide", "HelpBtn");
  HelpBtn->setVisible(false);  // the help comes with the main window's commands
  vbox->addWidget(barre);

  panneauLabels = PanneauLabelsArduino(this, labelVoie);
  labelVoie[6]->setVisible(false);
  vbox->addWidget(panneauLabels);
  vitesseLabel = new QLabel(qs(MsgVerifierVitesse), this);
  vitesseLabel->setObjectName("VitesseLabel");
  vitesseLabel->setStyleSheet("color: red");
  vitesseLabel->setVisible(false);
  vbox->addWidget(vitesseLabel);

  // Row 0 holds the column titles and rows 1 to 4 the name, unit, minimum and maximum, hence the
  // first row 1 passed to the grid helpers. Column c holds channel c - 1.
  grid = GrilleArduino(this, {"", "Nom", "Unité", "Mini", "Maxi"}, true);
  for (int c = 2; c < 8; ++c) grid->item(0, c)->setText(QString("Arduino%1").arg(c - 2));
  vbox->addWidget(grid);

  groupeCommande = CommandesArduino(this, CommandeEdit, SendBtn, [this] { EnvoiBtnClick(); },
                                    [this](int tag) { CommandeBtnClick(tag); });
  vbox->addWidget(groupeCommande);

  auto* bas = new QHBoxLayout;
  TriggerTB = new QSlider(Qt::Vertical, this);
  TriggerTB->setObjectName("TriggerTB");
  TriggerTB->setRange(0, 1023);
  TriggerTB->setInvertedAppearance(true);  // 0 at the top
  TriggerTB->setValue(512);
  bas->addWidget(TriggerTB);
  paintBox = new TpaintBoxArduino(reception_->graphe, this);
  bas->addWidget(paintBox, 1);
  vbox->addLayout(bas, 1);
  // Runs at the start of each paint, so the plot follows the number of columns received so far;
  // -1, set when the window is shown, makes DrawG draw nothing. In timed mode the abscissa is
  // forced to run from 0 to dureeMax, whatever the grid says.
  paintBox->avantDessin = [this] {
    auto& g = graphe();
    g.mondeMax = reception_->NbreColonnes;
    if (!reception_->pointparpoint) {
      g.monde[0]->miniStr = "0";
      g.monde[0]->maxiStr = std::to_string(reception_->dureeMax);
    }
  };

  VoieSerie = new QSerialPort(this);
  connect(VoieSerie, &QSerialPort::readyRead, this, [this] { Lecture(); });
  connect(VoieSerie, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) { ErreurPort(e); });

  TimerGraphe = new QTimer(this);
  TimerGraphe->setInterval(250);
  connect(TimerGraphe, &QTimer::timeout, this, [this] { TimerGrapheTimer(); });
  TimerSauve = new QTimer(this);
  TimerSauve->setInterval(60000);
  connect(TimerSauve, &QTimer::timeout, this, [this] { SauveFichierCSV(); });
  TimerCarac = new QTimer(this);
  TimerCarac->setInterval(30000);
  TimerCarac->setSingleShot(true);
  connect(TimerCarac, &QTimer::timeout, this, [this] { vitesseLabel->setVisible(false); });
  TimerRelance = new QTimer(this);
  TimerRelance->setSingleShot(true);
  // The input is cleared before FinRelance, so bytes still waiting from the pause are not taken as
  // the start of what follows.
  connect(TimerRelance, &QTimer::timeout, this, [this] {
    barre->setEnabled(true);
    if (VoieSerie->isOpen()) VoieSerie->clear(QSerialPort::Input);
    reception_->FinRelance();
  });

  connect(StartBtn, &QAction::triggered, this, [this] { StartBtnClick(); });
  connect(StopBtn, &QAction::triggered, this, [this] { StopBtnClick(); });
  connect(RazBtn, &QAction::triggered, this, [this] { RazBtnClick(); });
  connect(VexmetraBtn, &QAction::triggered, this, [this] { VexmetraBtnClick(); });
  connect(ToolsBtn, &QAction::triggered, this, [this] { ToolsBtnClick(); });
  connect(StartStopBtn, &QAction::toggled, this,
          [this](bool bas) { StartStopBtn->setText(bas ? QString("Stop") : QString("Connect.")); });
  // This line has two roles: it is command 0 and, in point mode, the user's value. Both are
  // updated at each keystroke, and also when AppliqueReglages changes the text.
  connect(CommandeEdit, &QLineEdit::textChanged, this, [this](const QString& t) {
    reglages.commande[0] = su(t);
    SendBtn[0]->setVisible(!t.isEmpty());
    // the user's abscissa, with either separator
    reception_->donneeUtilisateur = StrToFloatPoint(su(t).c_str());
  });
  // Fires for each changed cell. Code that writes several cells therefore blocks the grid's
  // signals and calls GrilleVersVoies once at the end; otherwise a half-filled grid would be
  // copied over the settings.
  connect(grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem*) { GrilleVersVoies(); });
  connect(TriggerTB, &QSlider::valueChanged, this, [this](int p) { TriggerTBChange(p); });

  TFichierIni ini(dossiers().NomFichierIni);
  reglages.Lit(ini);
  if (ChoisitPort().isEmpty()) AfficheErreur(std::string(MsgPasDeVoieSerie));
  // The settings are applied after the connections are made, so a stored command 0 also reaches
  // donneeUtilisateur through textChanged.
  AppliqueReglages();
  VoiesVersGrille();
  resize(820, 600);
  EtatBoutons();
}

TArduinoForm::~TArduinoForm() = default;

QString TArduinoForm::ChoisitPort() const {
  // the stored device when present, else the legacy number of the list, else the first port present
  return ChoisitPortArduino(reglages.port, reglages.com, listePorts());
}

// The settings hold the name of the open port because OuvreVoieSerie stores it there, and
// ToolsBtnClick closes the port before the dialog can change it.
QString TArduinoForm::portOuvert() const { return VoieSerie->isOpen() ? qs(reglages.port) : QString(); }

// The reception works on its own copies: a change in reglages has no effect on it until this is
// called.
void TArduinoForm::AppliqueReglages() {
  auto& r = *reception_;
  r.pointparpoint = reglages.pointparpoint;
  r.modeTemps = reglages.modeTemps;
  r.trigger = reglages.trigger;
  r.tempsArduino = reglages.tempsArduino;
  r.userData = reglages.userData;
  r.monocoup = reglages.monocoup;
  r.dureeMax = reglages.dureeMax;
  r.startCommand = reglages.startCommand;
  r.stopCommand = reglages.stopCommand;
  MontreBoutonsCommande(SendBtn, *CommandeEdit, reglages.commande, reglages.caption);
}

void TArduinoForm::VoiesVersGrille() {
  VoiesVersGrilleArduino(*grid, 1, reglages);
  GrilleVersVoies();
}

void TArduinoForm::GrilleVersVoies() { GrilleVersVoiesArduino(*grid, 1, reglages, graphe()); }

// Does nothing when the port is already open or none is found. A failed opening has already been
// reported by OuvrePortArduino, and then the stored port name is kept.
void TArduinoForm::OuvreVoieSerie() {
  if (VoieSerie->isOpen()) return;
  const QString port = ChoisitPort();
  if (port.isEmpty()) return;
  if (!OuvrePortArduino(*VoieSerie, port, reglages.baud)) return;
  reglages.port = su(port);
  reception_->VideLigne();
}

void TArduinoForm::FermeVoieSerie() {
  if (VoieSerie->isOpen()) VoieSerie->close();
}

// A chunk can end anywhere in a line, so it is passed on uncut. The view points into the local
// array and is valid only during the call.
void TArduinoForm::Lecture() {
  const QByteArray o = VoieSerie->readAll();
  reception_->RecoitOctets(std::string_view(o.constData(), static_cast<size_t>(o.size())));
  EtatBoutons();
}

// Other errors are ignored here; a failed opening is reported where the port is opened. The port
// is closed before the stop, so a command requested by the stop is dropped by EnvoieCommande, and
// a second error finds the port closed and shows no second message.
void TArduinoForm::ErreurPort(int erreur) {
  // the board unplugged (a USB port gone, a pseudo-terminal hung up): the acquisition stops, its points stay
  if (erreur != QSerialPort::ResourceError && erreur != QSerialPort::ReadError) return;
  if (!VoieSerie->isOpen()) return;
  VoieSerie->close();
  if (reception_->tempsActif) StopBtnClick();
  AfficheErreur(std::string(MsgProblemeVoieSerie));
}

void TArduinoForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  OuvreVoieSerie();
  reception_->NbreColonnes = -1;
  if (VoieSerie->isOpen() && reglages.pointparpoint) TimerGraphe->start();
  else if (reglages.pointparpoint) TimerGraphe->stop();
  // Must follow the timer's start or stop, since the panel's visibility is read from isActive,
  // here and in AdapteAffichage.
  panneauLabels->setVisible(TimerGraphe->isActive() && reglages.pointparpoint);
  AdapteAffichage();
}

void TArduinoForm::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  // A spontaneous event comes from the window system, as when the window is minimised: the port
  // then stays open and the acquisition goes on.
  if (!e->spontaneous()) FermeVoieSerie();
}

void TArduinoForm::closeEvent(QCloseEvent* e) {
  EcritReglages();
  FermeVoieSerie();
  TimerSauve->stop();
  TimerGraphe->stop();
  TimerRelance->stop();
  // Stopping TimerRelance cancels the slot that would have enabled the tool bar again, so it is
  // done here, as in StopBtnClick.
  barre->setEnabled(true);
  reception_->tempsActif = false;
  QWidget::closeEvent(e);
}

void TArduinoForm::EcritReglages() {
  GrilleVersVoies();
  const QStringList l = ListePortsSerie();  // "Com" is the place in today's list
  const qsizetype n = l.indexOf(qs(reglages.port));
  // com counts from 1: a port found at index 2 is stored as 3. A port absent from the list leaves
  // the former number.
  if (n >= 0) reglages.com = static_cast<int>(n) + 1;
  reglages.caption[0] = su(SendBtn[0]->text());
  TFichierIni ini(dossiers().NomFichierIni);
  reglages.Ecrit(ini);
  std::string erreur;
  // Without a user directory nothing is written and no error is shown, as the test stops before
  // Sauve.
  if (dossiers().RepertoireUtilisateurCree && !ini.Sauve(&erreur)) AfficheErreur(erreur);
}

void TArduinoForm::AdapteAffichage() {
  const bool point = reglages.pointparpoint;
  groupeCommande->setTitle(qs(MsgCommandeArduino));
  CommandeEdit->setToolTip(qs(MsgCommandeArduino));
  StopBtn->setVisible(!point);
  StartStopBtn->setVisible(point);
  auto colonne1 = [&](const char* titre, const QString& nom, const QString& unite) {
    // Column 1 is channel 0, the abscissa. The signals are blocked until its three cells agree;
    // the GrilleVersVoies at the end of the method then copies them once.
    QSignalBlocker b(grid);
    grid->item(0, 1)->setText(QString::fromUtf8(titre));
    grid->item(1, 1)->setText(nom);
    grid->item(2, 1)->setText(unite);
  };
  if (!point) {
    setWindowTitle(qs(MsgCaptionTemps));
    StartBtn->setToolTip(qs(MsgLancerAcquisition));
    panneauLabels->setVisible(false);
    colonne1("Temps", "t", "s");
    // The threshold slider is useful only in triggered mode, and not when the trigger is tClavier.
    TriggerTB->setVisible(reglages.modeTemps == mDeclenche && reglages.trigger != tClavier);
  } else {
    setWindowTitle(qs(MsgCaptionPoint));
    if (!reglages.startCommand.empty()) {
      StartBtn->setToolTip(qs(MsgAcquerirPoint));
      CommandeEdit->setToolTip(qs(MsgValeurDonnee));
      groupeCommande->setTitle(qs(MsgDonneeUtilisateur));
    } else {
      StartBtn->setToolTip(qs(MsgEnregistrerPoint));
    }
    panneauLabels->setVisible(TimerGraphe->isActive());
    if (reglages.userData) colonne1("Donnée", qs(reglages.nom[0]), qs(reglages.unite[0]));
    else colonne1("index", "k", "");
    TriggerTB->setVisible(false);
  }
  GrilleVersVoies();
}

void TArduinoForm::EtatBoutons() {
  const auto& r = *reception_;
  const bool temps = !r.pointparpoint;
  if (!temps) StartBtn->setEnabled(r.StartPossible());
  else StartBtn->setEnabled(!r.tempsActif);
  VexmetraBtn->setEnabled(r.TraitementsPossible());
  // Reads the state just given to VexmetraBtn, so this line must stay after it. Clearing is also
  // refused during a timed run.
  RazBtn->setEnabled(VexmetraBtn->isEnabled() && !(temps && r.tempsActif));
  StopBtn->setEnabled(temps && r.tempsActif);
}

void TArduinoForm::StartBtnClick() {
  auto& r = *reception_;
  GrilleVersVoies();
  TimerGraphe->start();
  if (r.pointparpoint) {
    StopBtn->setEnabled(false);
    StopBtn->setVisible(false);
    r.DemarrePoint();
  } else {
    sauvegarde.signalee = false;
    {
      // Blocked signals mean the duration does not reach the settings through the grid, which is
      // why maxi[0] is set by hand below.
      QSignalBlocker b(grid);
      grid->item(4, 1)->setText(QString::number(r.dureeMax));
    }
    // Bytes received before the click are dropped so that they do not open the new run.
    if (VoieSerie->isOpen()) VoieSerie->clear(QSerialPort::Input);
    TimerSauve->start();
    r.DemarreTemps();
    reglages.maxi[0] = std::to_string(r.dureeMax);
    StopBtn->setVisible(true);
  }
  EtatBoutons();
}

void TArduinoForm::StopBtnClick() {
  // a pause between relaxed sweeps ends with the acquisition
  TimerRelance->stop();
  barre->setEnabled(true);
  reception_->Stop();
  FinAcquisition();
}

// In point mode the timer keeps running for the live values. In timed mode it is stopped, so its
// handler is called once by hand to show the last points. StartBtn is enabled after EtatBoutons to
// override its result.
void TArduinoForm::FinAcquisition() {
  TimerSauve->stop();
  if (!reglages.pointparpoint) TimerGraphe->stop();
  TimerGrapheTimer();
  EtatBoutons();
  StartBtn->setEnabled(true);
  SauveFichierCSV();
}

void TArduinoForm::RazBtnClick() {
  reception_->Raz();
  EtatBoutons();
  paintBox->update();
}

// Silently does nothing when the port is closed. The text goes out in code page 1252, where "é" is
// one byte and not the two of UTF-8, followed by the chosen terminator.
void TArduinoForm::EnvoieCommande(const std::string& commande) {
  if (!VoieSerie->isOpen()) return;
  const std::string octets =
      EncodeCp1252(commande) + std::string(ChainesTerminateur[static_cast<size_t>(reglages.terminateur)]);
  VoieSerie->write(octets.data(), static_cast<qint64>(octets.size()));
}

void TArduinoForm::EnvoiBtnClick() {
  if (CommandeEdit->text().isEmpty()) {
    AfficheErreur(std::string(MsgRienAEnvoyer));
    return;
  }
  EnvoieCommande(su(CommandeEdit->text()));
}

void TArduinoForm::CommandeBtnClick(int tag) {
  if (tag >= 1 && tag <= 3) EnvoieCommande(reglages.commande[static_cast<size_t>(tag)]);
}

void TArduinoForm::RelanceRelaxe() {
  // a pause of 165 to 220 ms without a nested event loop: the tool bar is off meanwhile
  barre->setEnabled(false);
  // bounded(56) gives 0 to 55, so both 165 and 220 can occur. The call returns at once and the
  // timer's slot resumes the reception.
  TimerRelance->start(165 + static_cast<int>(QRandomGenerator::global()->bounded(56)));
}

// Repeated warnings do not prolong the display: it ends 30 s after the first one.
void TArduinoForm::AvertitVitesse() {
  if (TimerCarac->isActive()) return;
  vitesseLabel->setVisible(true);
  TimerCarac->start();
}

void TArduinoForm::MaximumAtteint() { AfficheErreur(std::string(MsgMaxPointsArduino)); }

// The slider has 0 at the top, so position 0 gives the maximum and 1023 the minimum. With a range
// of 0 to 5, position 512 gives 511 * 5 / 1023, about 2.5.
void TArduinoForm::TriggerTBChange(int position) {
  const TmondeArduino& t = *graphe().monde[TreceptionArduino::voieTrigger];
  reception_->seuilTrigger = t.mini + (1023 - position) * (t.maxi - t.mini) / 1023;
}

void TArduinoForm::TimerGrapheTimer() {
  auto& r = *reception_;
  auto& g = graphe();
  GrilleVersVoies();
  if (r.pointparpoint && StartStopBtn->isChecked()) {
    const TmondeArduino& m0 = *g.monde[0];
    labelVoie[0]->setText(qs(m0.nom + "=" + formatReel3(m0.valeurC) + " " + m0.unite));
    for (int i = 1; i <= 6; ++i) {
      const TmondeArduino& mi = *g.monde[static_cast<size_t>(i)];
      // Channels past the last column received get an empty label: with two columns, labels 3 to 6
      // are blank.
      labelVoie[static_cast<size_t>(i)]->setText(
          i <= r.NbreColonnes ? qs(mi.nom + "=" + std::string(r.Champ(i)) + " " + mi.unite) : QString());
    }
  }
  g.modePoint = r.pointparpoint;
  for (auto& m : g.monde) m->MinMaxCourant = StartStopBtn->isChecked();
  paintBox->update();
  EtatBoutons();
}

void TArduinoForm::SauveFichierCSV() { sauvegarde.Sauve(*reception_); }

void TArduinoForm::VexmetraBtnClick() {
  auto& r = *reception_;
  if (!r.TraitementsPossible()) return;
  GrilleVersVoies();
  std::array<std::string, 7> noms, unites;
  NomsTransfertArduino(*grid, 1, r.DerniereVoie(), noms, unites);
  // The helper fills blank names with the grid's signals blocked, so a second copy is needed for
  // them to reach the settings, which close() then writes to the ini file.
  GrilleVersVoies();
  TransfereArduino(hote_, r, noms, unites);
  close();
}

// The port is closed first, as the dialog may change its name or speed, and reopened whether the
// dialog is accepted, cancelled or not shown. The dialog is created at the first use and kept.
void TArduinoForm::ToolsBtnClick() {
  FermeVoieSerie();
  if (!dialogue_) {
    dialogue_ = std::make_unique<TArduinoDlg>(this);
    dialogue_->aide = [this] { hote_.Aide(); };
  }
  GrilleVersVoies();
  if (dialogue_->Remplit(reglages, ChoisitPort(), listePorts())) {
    if (ExecuteDialogue(*dialogue_) == QDialog::Accepted) {
      dialogue_->Reprend(reglages);
      AppliqueReglages();
      VoiesVersGrille();
    }
  }
  OuvreVoieSerie();
  AdapteAffichage();
  if (reglages.pointparpoint && VoieSerie->isOpen()) TimerGraphe->start();
  else if (!reception_->tempsActif) TimerGraphe->stop();
  EtatBoutons();
}
