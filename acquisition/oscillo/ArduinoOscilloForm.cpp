/*
 * The scope's window: it links a ToscilloArduino, which handles the exchange and the plot, to a
 * serial port or a UDP link. Outgoing commands pass through the queue file_, which a single-shot
 * timer empties step by step, while incoming bytes go to oscillo_. The settings live in reglages
 * and are mirrored in oscillo_ and in the controls, so a handler that changes one updates the
 * other. A change made during a reading goes through Relance, which queues a stop and then a new
 * start. Showing the window opens the link; closing it saves the settings and closes the link.
 */
#include "oscillo/ArduinoOscilloForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QSerialPort>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "base/Services.h"
#include "fileio/Codec8.h"
#include "fileio/Ini.h"
#include "oscillo/ArduinoOscilloDlg.h"
#include "oscillo/MessagesOscillo.h"
#include "platform/Dialogues.h"
#include "platform/LiaisonUdp.h"
#include "platform/MessagesReseau.h"
#include "platform/PortsSerie.h"
#include "platform/TexteQt.h"
#include "text/Dossiers.h"
#include "ui/GrapheArduino.h"
#include "ui/HoteAcquisition.h"
#include "ui/MessagesArduino.h"
#include "ui/PiecesArduino.h"
#include "ui/TransfertArduino.h"
#include "ui/reseau/MessagesWifi.h"

namespace {
std::string su(const QString& s) { return s.toStdString(); }
constexpr int GenreOscillo = 11;
}  // namespace

// An empty ports function is replaced by ListePortsSerie, so listePorts can be called without a
// test. oscillo_ receives this window before any widget exists, so its constructor must not call
// back.
TArduinoOscilloForm::TArduinoOscilloForm(IHoteAcquisition& hote, std::function<QStringList()> ports, QWidget* parent)
    : QWidget(parent),
      listePorts(ports ? std::move(ports) : std::function<QStringList()>(ListePortsSerie)),
      hote_(hote),
      oscillo_(std::make_unique<ToscilloArduino>(static_cast<IActionsOscillo&>(*this))) {
  setObjectName("ArduinoOscilloForm");
  setWindowTitle(qs(MsgCaptionOscillo));
  auto* vbox = new QVBoxLayout(this);
  barre = new QToolBar(this);
  auto action = [&](const char* texte, const char* nom) { return ActionArduino(*barre, texte, nom); };
  ToolsBtn = action("Options", "ToolsBtn");
  StartBtn = action("Acquisition", "StartBtn");
  StartBtn->setToolTip(qs(MsgLancerAcquisition));
  StopBtn = action("Stop", "StopBtn");
  VexmetraBtn = action("Traitements", "VexmetraBtn");
  HelpBtn = action("Aide", "HelpBtn");
  vbox->addWidget(barre);

  barreReglages = new QToolBar(this);
  FechList = new QComboBox(this);
  FechList->setObjectName("FechList");
  for (std::string_view f : ItemsFech) FechList->addItem(qs(f));
  FechList->setToolTip(qs(MsgHintFech));
  barreReglages->addWidget(FechList);
  UneVoieRB = new QRadioButton("1 voie A0", this);
  UneVoieRB->setObjectName("UneVoieRB");
  DeuxVoiesRB = new QRadioButton("2 voies A0 A1", this);
  DeuxVoiesRB->setObjectName("DeuxVoiesRB");
  barreReglages->addWidget(UneVoieRB);
  barreReglages->addWidget(DeuxVoiesRB);
  SynchroCB = new QComboBox(this);
  SynchroCB->setObjectName("SynchroCB");
  for (std::string_view s : ItemsSynchro) SynchroCB->addItem(qs(s));
  barreReglages->addWidget(SynchroCB);
  SingleCB = new QCheckBox("Monocoup", this);
  SingleCB->setObjectName("SingleCB");
  barreReglages->addWidget(SingleCB);
  DureeLabel = new QLabel(this);
  DureeLabel->setObjectName("DureeLabel");
  barreReglages->addWidget(DureeLabel);
  progression = new QProgressBar(this);
  progression->setObjectName("progression");
  progression->setTextVisible(false);
  progression->setMaximumWidth(160);
  barreReglages->addWidget(progression);
  vbox->addWidget(barreReglages);

  // column 0 the titles, 1 the time, 2 and 3 the channels; row 2 the conversion formulas
  grid = new QTableWidget(3, 4, this);
  grid->setObjectName("grid");
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  const char* titres[] = {"Nom", "Unité", "conversion"};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      auto* it = new QTableWidgetItem;
      // The titles and the time column are read-only: the time keeps "t" and "s", and its
      // conversion cell stays empty.
      if (c <= 1) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
      if (c == 0) it->setText(QString::fromUtf8(titres[r]));
      grid->setItem(r, c, it);
    }
  grid->item(0, 1)->setText("t");
  grid->item(1, 1)->setText("s");
  grid->item(0, 1)->setForeground(Qt::black);
  grid->item(0, 2)->setForeground(CouleurVoieArduino(1));
  grid->item(0, 3)->setForeground(CouleurVoieArduino(2));
  grid->setColumnWidth(0, 90);
  grid->setColumnWidth(2, 160);
  grid->setColumnWidth(3, 160);
  grid->setFixedHeight(grid->rowHeight(0) * 3 + 4);
  vbox->addWidget(grid);
  statut = new QLabel(this);
  statut->setObjectName("statut");
  vbox->addWidget(statut);

  auto* bas = new QHBoxLayout;
  paintBox = new TpaintBoxArduino(oscillo_->graphe, this);
  bas->addWidget(paintBox, 1);
  TriggerTB = new QSlider(Qt::Vertical, this);
  TriggerTB->setObjectName("TriggerTB");
  TriggerTB->setInvertedAppearance(true);  // 0 at the top
  bas->addWidget(TriggerTB);
  vbox->addLayout(bas, 1);
  // Whenever the plot calls this hook, the names, units and formulas are read again from the grid.
  paintBox->avantDessin = [this] { GrilleVersVoies(); };

  VoieSerie = new QSerialPort(this);
  liaison_ = std::make_unique<TliaisonUdp>(this);
  // The view points into the datagram without copying it, so it is valid for the duration of this
  // call only.
  liaison_->recu = [this](const QByteArray& d) {
    TraiteReception(std::string_view(d.constData(), static_cast<size_t>(d.size())));
  };
  TimerCommandes = new QTimer(this);
  // Single shot, because EtapeSuivante restarts it with the pause of the step just done.
  TimerCommandes->setSingleShot(true);
  connect(TimerCommandes, &QTimer::timeout, this, [this] { EtapeSuivante(); });
  connect(VoieSerie, &QSerialPort::readyRead, this, [this] { Lecture(); });

  connect(ToolsBtn, &QAction::triggered, this, [this] { ToolsBtnClick(); });
  connect(StartBtn, &QAction::triggered, this, [this] { StartBtnClick(); });
  connect(StopBtn, &QAction::triggered, this, [this] { StopBtnClick(); });
  connect(VexmetraBtn, &QAction::triggered, this, [this] { VexmetraBtnClick(); });
  connect(HelpBtn, &QAction::triggered, this, [this] { hote_.Aide(); });

  TFichierIni ini(dossiers().NomFichierIni);
  reglages.Lit(ini);
  // Applied before the connections below, so filling the controls for the first time triggers none
  // of the handlers.
  AppliqueReglages();
  connect(FechList, &QComboBox::currentIndexChanged, this, [this] { FechSEClick(); });
  connect(UneVoieRB, &QRadioButton::clicked, this, [this] { UneVoieRBClick(); });
  connect(DeuxVoiesRB, &QRadioButton::clicked, this, [this] { UneVoieRBClick(); });
  connect(SynchroCB, &QComboBox::currentIndexChanged, this, [this] { SynchroLBClick(); });
  connect(TriggerTB, &QSlider::valueChanged, this, [this] { TriggerTBChange(); });
  connect(SingleCB, &QCheckBox::toggled, this, [this](bool c) { reglages.monocoup = c; });
  connect(grid, &QTableWidget::itemChanged, this, [this] { GrilleVersVoies(); });
  // Nothing can be started yet: Connecte enables Start once the window is shown, and a complete
  // frame enables the transfer.
  StartBtn->setEnabled(false);
  StopBtn->setEnabled(false);
  VexmetraBtn->setEnabled(false);
  resize(820, 600);
}

// Defined here, where the types held by the unique pointers are complete, as their deletion
// requires.
TArduinoOscilloForm::~TArduinoOscilloForm() = default;

void TArduinoOscilloForm::AppliqueReglages() {
  auto& o = *oscillo_;
  auto& g = o.graphe;
  o.withUdp = reglages.udp;
  o.NbrePointsArduino = reglages.nbreOscillo;
  o.resolution = reglages.resolution;
  o.indexFech = reglages.fech;
  o.synchro = reglages.synchro;
  o.positionSeuil = reglages.seuil;
  o.deuxVoies = reglages.nbreVoies == 2;
  o.NbreVoies = reglages.nbreVoies;
  g.avecSinc = reglages.sinc;
  g.ordreSinc = reglages.ordreSinc;
  {
    // Without the blockers the first setText would run GrilleVersVoies, which copies both channels
    // and would overwrite in reglages the names not yet shown. The radio buttons need none: they
    // are connected to clicked, which setChecked does not emit.
    const QSignalBlocker b1(FechList), b2(SynchroCB), b3(TriggerTB), b4(grid);
    FechList->setCurrentIndex(reglages.fech);
    SynchroCB->setCurrentIndex(reglages.synchro);
    (o.deuxVoies ? DeuxVoiesRB : UneVoieRB)->setChecked(true);
    SingleCB->setChecked(reglages.monocoup);
    // The range comes first, since a slider limits a new value to its current range.
    TriggerTB->setRange(0, o.MaxiSeuil());
    TriggerTB->setValue(reglages.seuil);
    for (int c = 1; c <= 2; ++c) {
      const auto k = static_cast<size_t>(c);
      grid->item(0, c + 1)->setText(qs(reglages.nom[k]));
      grid->item(1, c + 1)->setText(qs(reglages.unite[k]));
      grid->item(2, c + 1)->setText(qs(reglages.formule[k]));
    }
  }
  TriggerTB->setVisible(reglages.synchro != 0);
  for (int c = 1; c <= 2; ++c) {
    g.monde[static_cast<size_t>(c)]->miniStr = "0";
    g.monde[static_cast<size_t>(c)]->maxiStr = "1024";
  }
  g.monde[0]->miniStr = "0";
  g.monde[0]->nom = "t";
  g.monde[0]->unite = "s";
  g.mondeMax = o.NbreVoies;
  // To be called after indexFech and NbrePointsArduino are set, as the duration is worked out from
  // both.
  MontreDuree();
  progression->setRange(0, o.NbrePointsArduino);
  GrilleVersVoies();
}

// Refreshes the label and the end of the time axis together; any change of rate or number of
// points has to pass here, or the two would disagree with the settings.
void TArduinoOscilloForm::MontreDuree() {
  const auto& o = *oscillo_;
  DureeLabel->setText(qs(TexteDuree(o.indexFech, o.NbrePointsArduino)));
  oscillo_->graphe.monde[0]->maxiStr = MaxiTempsOscillo(o.indexFech, o.NbrePointsArduino);
}

// Channel c sits in grid column c + 1. Its texts go to three places: the plot for display,
// reglages for saving, and oscillo_ for the formulas. Spaces around a formula are dropped; those
// of names and units are kept.
void TArduinoOscilloForm::GrilleVersVoies() {
  for (int c = 1; c <= 2; ++c) {
    const auto k = static_cast<size_t>(c);
    auto& m = *oscillo_->graphe.monde[k];
    m.nom = su(grid->item(0, c + 1)->text());
    m.unite = su(grid->item(1, c + 1)->text());
    reglages.nom[k] = m.nom;
    reglages.unite[k] = m.unite;
    reglages.formule[k] = su(grid->item(2, c + 1)->text().trimmed());
    oscillo_->formules[k] = reglages.formule[k];
  }
}

// --- the link

QString TArduinoOscilloForm::ChoisitPort() const {
  // a stored port that is gone is replaced without message
  return ChoisitPortArduino(reglages.port, reglages.com, listePorts());
}

// Judges the chosen link alone: a serial port still open does not count when UDP is selected.
bool TArduinoOscilloForm::connecte() const { return reglages.udp ? liaison_->Ouverte() : VoieSerie->isOpen(); }

// Gives up without a result when there is no port or the opening fails, so the caller has to test
// isOpen afterwards, as StartBtnClick does.
void TArduinoOscilloForm::OuvreVoieSerie() {
  if (VoieSerie->isOpen()) return;
  const QString port = ChoisitPort();
  if (port.isEmpty()) return;
  if (!OuvrePortArduino(*VoieSerie, port, reglages.baud)) return;
  // The port really opened replaces the stored one, which may have disappeared.
  reglages.port = su(port);
  // A half-received line from an earlier connection must not be joined to the first bytes of this
  // one.
  oscillo_->VideLigne();
  StartBtn->setEnabled(true);
  StopBtn->setEnabled(false);
  oscillo_->OublieReglagesCarte();
}

// Opens the link chosen in reglages and closes the other, so the two are not open together. A UDP
// failure shows no message here: its text stays in erreurLiaison_ and Start remains enabled, so
// StartBtnClick can try again and report it.
void TArduinoOscilloForm::Connecte() {
  oscillo_->withUdp = reglages.udp;
  if (reglages.udp) {
    if (VoieSerie->isOpen()) VoieSerie->close();
    StartBtn->setEnabled(true);
    StopBtn->setEnabled(false);
    oscillo_->OublieReglagesCarte();
    erreurLiaison_.clear();
    if (!liaison_->Ouverte() && liaison_->Ouvre(qs(reglages.udpHost), reglages.udpPort, erreurLiaison_))
      etrangersVus_ = 0;
    return;
  }
  liaison_->Ferme();
  OuvreVoieSerie();
}

// Sends the waiting commands at once, without their pauses, and drops the actions attached to the
// steps, so a planned restart does not run.
void TArduinoOscilloForm::FermeLiaisons() {
  // what is still queued ("Stop" above all) reaches the board before the link closes
  for (const Tetape& e : file_)
    if (!e.commande.empty()) Transmet(e.commande);
  file_.clear();
  TimerCommandes->stop();
  if (VoieSerie->isOpen()) {
    // The write is buffered, so up to 100 ms is allowed for the last bytes to leave before the
    // port is closed.
    VoieSerie->waitForBytesWritten(100);
    VoieSerie->close();
  }
  liaison_->Ferme();
}

// The serial port delivers arbitrary fragments, hence RecoitOctets, which takes bytes; a datagram
// goes straight to TraiteReception as a whole.
void TArduinoOscilloForm::Lecture() {
  const QByteArray o = VoieSerie->readAll();
  oscillo_->RecoitOctets(std::string_view(o.constData(), static_cast<size_t>(o.size())));
}

void TArduinoOscilloForm::TraiteReception(std::string_view texte) {
  oscillo_->TraiteReception(texte);
  // a neighbour's board on the same port: its datagrams were set aside, the user is told how many
  if (liaison_->etrangers != etrangersVus_) {
    etrangersVus_ = liaison_->etrangers;
    statut->setText(qs(MsgEtrangers).arg(etrangersVus_));
  }
}

// --- commands, spaced out without sleeping

void TArduinoOscilloForm::EnvoieCommande(const std::string& commande) { Enfile({commande, {}, pauseCommande}); }

// An idle queue handles the step immediately. If the timer is running the step waits its turn, and
// if a step is in progress traitement_ prevents nesting: EtapeSuivante finds the new step when it
// finishes.
void TArduinoOscilloForm::Enfile(Tetape e) {
  file_.push_back(std::move(e));
  if (!TimerCommandes->isActive() && !traitement_) EtapeSuivante();
}

// Handles one step, then waits for its pause. With A and B queued, A goes out, the timer runs for
// A's pause, B goes out, and a last timeout finds the queue empty and stops there.
void TArduinoOscilloForm::EtapeSuivante() {
  if (file_.empty()) return;
  traitement_ = true;
  // Taken out of the queue before it runs, because its action may add steps to file_ or clear it.
  Tetape e = std::move(file_.front());
  file_.pop_front();
  if (!e.commande.empty()) Transmet(e.commande);
  if (e.action) e.action();
  traitement_ = false;
  // the pause holds for a command queued later too
  if (e.pause > 0 || !file_.empty()) TimerCommandes->start(e.pause);
}

// Sends immediately, in code page 1252. With no open link the command is dropped without a
// message.
void TArduinoOscilloForm::Transmet(const std::string& commande) {
  if (reglages.udp) {
    // An acknowledgement is awaited only if the datagram was really sent.
    if (liaison_->Envoie(QByteArray::fromStdString(EncodeCp1252(commande)))) oscillo_->attenteAck = true;
  } else if (VoieSerie->isOpen()) {
    // over the serial link the answers arrive as lines
    VoieSerie->write(QByteArray::fromStdString(EncodeCp1252(commande) + '\n'));
  }
}

// --- frames

void TArduinoOscilloForm::StartBtnClick() {
  // Start is also the action queued by Relance: clearing the flag here lets the next change of a
  // setting ask for another restart.
  relancePrevue_ = false;
  StartBtn->setEnabled(false);
  StopBtn->setEnabled(false);
  if (reglages.udp && !liaison_->Ouverte()) {
    // Connecte enables Start again and leaves its error in erreurLiaison_, which is why the
    // failure branch disables both buttons once more.
    Connecte();
    if (!liaison_->Ouverte()) {
      // the port taken by another window says so; any other failure names the host
      if (erreurLiaison_ == qs(MsgPortUdpUtilise).arg(reglages.udpPort)) AfficheErreur(su(erreurLiaison_));
      else AfficheErreur(std::string(MsgConnexionImpossible) + reglages.udpHost);
      // both stay disabled until the link is opened again ("Options")
      StartBtn->setEnabled(false);
      StopBtn->setEnabled(false);
      return;
    }
  }
  if (!reglages.udp && !VoieSerie->isOpen()) {
    OuvreVoieSerie();
    if (!VoieSerie->isOpen()) {
      // Unlike the UDP case, Start stays available, so the user can plug the board in and press
      // again.
      StartBtn->setEnabled(true);
      return;
    }
  }
  auto& o = *oscillo_;
  // The number of points is copied before Demarre, and the bar's range follows it so that the two
  // agree for this frame.
  o.NbrePointsArduino = reglages.nbreOscillo;
  progression->setRange(0, o.NbrePointsArduino);
  progression->setValue(0);
  o.Demarre();
  {
    // A smaller range can move the slider's value. Unblocked, that would call TriggerTBChange,
    // which could restart the reading just begun.
    const QSignalBlocker b(TriggerTB);
    TriggerTB->setRange(0, o.MaxiSeuil());
  }
  TriggerTB->setVisible(o.synchro != 0);
  StopBtn->setEnabled(true);
}

void TArduinoOscilloForm::StopBtnClick() {
  StartBtn->setEnabled(true);
  StopBtn->setEnabled(false);
  ArretLecture();
}

void TArduinoOscilloForm::ArretLecture() {
  // Read beforehand, since the call that follows may change it.
  const bool pendantTrame = oscillo_->lectureEnCours;
  oscillo_->ArretLecture();  // "Stop" queued
  if (!reglages.udp && pendantTrame && !file_.empty()) {
    // the board finishes its line: what it still sends is dropped, then the input is flushed
    file_.back().pause = pauseArret;
    barre->setEnabled(false);
    barreReglages->setEnabled(false);
    // Qt stacks override cursors, so the flag limits this to one push for the single restore in
    // FinAttente.
    if (!curseurAttente_) QApplication::setOverrideCursor(Qt::WaitCursor);
    curseurAttente_ = true;
    // A step with no command, just an action. It runs once the pause set on the last queued
    // command has passed, and before anything queued after it, such as the restart from Relance.
    Enfile({"", [this] {
              FinAttente();
              Vide();
            },
            0});
  } else {
    Vide();
  }
}

// May be called with no wait in progress, as closeEvent does: the flag keeps it from restoring a
// cursor that was not set.
void TArduinoOscilloForm::FinAttente() {
  barre->setEnabled(true);
  barreReglages->setEnabled(true);
  if (curseurAttente_) QApplication::restoreOverrideCursor();
  curseurAttente_ = false;
}

void TArduinoOscilloForm::Vide() {
  // Two places can hold stale data: the port's input buffer and the line being assembled in
  // oscillo_.
  if (VoieSerie->isOpen()) VoieSerie->clear(QSerialPort::Input);
  oscillo_->VideLigne();
}

// The stop steps are queued first and the start last, so the new reading begins after the input
// has been emptied.
void TArduinoOscilloForm::Relance() {
  if (relancePrevue_) return;  // a slider dragged: one restart with the last value
  relancePrevue_ = true;
  ArretLecture();
  Enfile({"", [this] { StartBtnClick(); }, 0});
}

void TArduinoOscilloForm::Progression(int n) { progression->setValue(n); }

void TArduinoOscilloForm::TrameComplete() {
  VexmetraBtn->setEnabled(true);
  progression->setValue(progression->maximum());
  paintBox->update();
  // In single-shot mode the frame stays on screen and Start is offered again; otherwise the next
  // frame is requested at once, and this repeats until a stop.
  if (SingleCB->isChecked()) {
    StartBtn->setEnabled(true);
    StopBtn->setEnabled(false);
  } else {
    StartBtnClick();
  }
}

void TArduinoOscilloForm::CarteOccupee() {
  // The commands still waiting are dropped rather than sent to a board that cannot take them; the
  // user may press Start again.
  file_.clear();
  StopBtn->setEnabled(false);
  StartBtn->setEnabled(true);
}

// --- settings changed

void TArduinoOscilloForm::FechSEClick() {
  oscillo_->indexFech = FechList->currentIndex();
  reglages.fech = oscillo_->indexFech;
  // Reads indexFech, so it comes after the assignment.
  MontreDuree();
  // Marks the rate as still to be settled with the board. The other handlers clear their own flag
  // likewise, before asking for the restart.
  oscillo_->FechOK = false;
  if (oscillo_->lectureEnCours) Relance();
}

// Serves both radio buttons; the state of the second one is enough to tell which is checked.
void TArduinoOscilloForm::UneVoieRBClick() {
  oscillo_->deuxVoies = DeuxVoiesRB->isChecked();
  reglages.nbreVoies = oscillo_->deuxVoies ? 2 : 1;
  oscillo_->graphe.mondeMax = reglages.nbreVoies;
  oscillo_->NvoiesOK = false;
  if (oscillo_->lectureEnCours) Relance();
  paintBox->update();
}

void TArduinoOscilloForm::SynchroLBClick() {
  oscillo_->synchro = SynchroCB->currentIndex();
  reglages.synchro = oscillo_->synchro;
  oscillo_->synchroOK = false;
  // During a reading the slider's visibility is left to StartBtnClick, which sets it at the
  // restart; otherwise it changes right away.
  if (oscillo_->lectureEnCours) Relance();
  else TriggerTB->setVisible(oscillo_->synchro != 0);
}

void TArduinoOscilloForm::TriggerTBChange() {
  oscillo_->positionSeuil = TriggerTB->value();
  reglages.seuil = oscillo_->positionSeuil;
  oscillo_->seuilOK = false;
  // Dragging calls this many times, but Relance keeps a single restart pending, and that one uses
  // the last value.
  if (oscillo_->lectureEnCours) Relance();
}

// --- dialog and hand-over

void TArduinoOscilloForm::ToolsBtnClick() {
  // OuvreVoieSerie does nothing on an open port, so it has to be closed here for a new port or
  // speed to take effect. After a cancel, Connecte opens it again.
  if (VoieSerie->isOpen()) VoieSerie->close();
  // Created at the first use and kept, so a control that Remplit leaves alone shows its state from
  // the previous opening.
  if (!dialogue_) {
    dialogue_ = std::make_unique<TArduinoOscilloDlg>(this);
    dialogue_->aide = [this] { hote_.Aide(); };
  }
  auto& d = *dialogue_;
  d.Remplit(reglages, graphe(), listePorts(), ChoisitPort());
  if (ExecuteDialogue(d) == QDialog::Accepted) {
    if (!d.Reprend(reglages, graphe())) return;  // "Port incorrect": nothing more taken, no reconnection
    auto& o = *oscillo_;
    // reglages has just been changed by Reprend; the copies in oscillo_ must follow before
    // MontreDuree, which reads them.
    o.resolution = reglages.resolution;
    o.NbrePointsArduino = reglages.nbreOscillo;
    MontreDuree();
    progression->setRange(0, o.NbrePointsArduino);
    if (liaison_->Ouverte()) liaison_->Ferme();  // the host or port may have changed
  }
  Connecte();
}

void TArduinoOscilloForm::VexmetraBtnClick() {
  StartBtn->setEnabled(true);
  StopBtn->setEnabled(false);
  // The reading is stopped before the table is built from the points.
  ArretLecture();
  std::array<std::string, 3> noms, unites;
  for (int c = 0; c <= 2; ++c) {
    QTableWidgetItem* nom = grid->item(0, c + 1);
    // The transfer needs a name per column: blank ones become "x0" for the time, "x1" and "x2" for
    // the channels, and the grid shows them.
    if (nom->text().trimmed().isEmpty()) nom->setText("x" + QString::number(c));
    noms[static_cast<size_t>(c)] = su(nom->text());
    unites[static_cast<size_t>(c)] = su(grid->item(1, c + 1)->text());
  }
  GrilleVersVoies();
  std::string texte, erreur;
  // On failure the message is shown and the window stays open with its points, so the formula or
  // names can be corrected.
  if (!oscillo_->TexteTransfert(QCoreApplication::applicationFilePath().toStdString(), noms, unites, texte, erreur)) {
    AfficheErreur(erreur);
    return;
  }
  TransfereTableau(hote_, texte, GenreOscillo);
  // The points are emptied once handed over; the close that follows saves the settings and shuts
  // the link.
  graphe().setNbrePoints(0);
  close();
}

// --- showing and closing

void TArduinoOscilloForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // A link that is already open is kept, so showing the window again does not reopen it.
  Connecte();
}

void TArduinoOscilloForm::closeEvent(QCloseEvent* e) {
  EcritReglages();
  FermeLiaisons();
  // FermeLiaisons has discarded the step that would have ended the wait, so the toolbars and the
  // cursor are restored here.
  FinAttente();
  // Without this, a setting changed while the window is closed would be taken for a change during
  // a reading and call Relance.
  oscillo_->lectureEnCours = false;
  QWidget::closeEvent(e);
}

void TArduinoOscilloForm::EcritReglages() {
  GrilleVersVoies();
  const QStringList l = listePorts();  // "Com" is the place in today's list
  const qsizetype n = l.indexOf(qs(reglages.port));
  // com counts from 1: the third port of the list is stored as 3. A port that is absent today
  // keeps its former number.
  if (n >= 0) reglages.com = static_cast<int>(n) + 1;
  reglages.monocoup = SingleCB->isChecked();
  TFichierIni ini(dossiers().NomFichierIni);
  reglages.Ecrit(ini);
  std::string erreur;
  // Saving is attempted only when the user's folder exists; a failure is reported but does not
  // keep the window from closing.
  if (dossiers().RepertoireUtilisateurCree && !ini.Sauve(&erreur)) AfficheErreur(erreur);
}
