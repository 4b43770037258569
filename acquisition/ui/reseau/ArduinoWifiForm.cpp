/*
 * Runs the window that acquires a network board's values and plots them. TimerAcq sends the
 * request text at each tick; an answer enters by TraiteDatagramme, which gives it to reception_
 * and refreshes the labels or the plot. The grid holds the names, units and limits, and
 * GrilleVersVoies copies it to reglages and the plot's channels. Connecting, sending and closing
 * are virtual, so a derived window can replace the UDP link. Once connected, point mode polls at
 * once, while time mode waits for StartBtnClick.
 */
#include "ui/reseau/ArduinoWifiForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

#include "base/Services.h"
#include "fileio/Codec8.h"
#include "fileio/Ini.h"
#include "platform/Dialogues.h"
#include "platform/LiaisonUdp.h"
#include "platform/MessagesReseau.h"
#include "platform/TexteQt.h"
#include "text/Dossiers.h"
#include "ui/GrapheArduino.h"
#include "ui/HoteAcquisition.h"
#include "ui/MessagesArduino.h"
#include "ui/PiecesArduino.h"
#include "ui/reseau/ArduinoWifiDlg.h"
#include "ui/reseau/MessagesWifi.h"

namespace {
std::string su(const QString& s) { return s.toStdString(); }
}  // namespace

TArduinoWifiForm::TArduinoWifiForm(IHoteAcquisition& hote, std::function<std::int64_t()> horloge, QWidget* parent)
    : TArduinoWifiForm(hote, TcarteReseau::Udp, std::move(horloge), parent) {}

TArduinoWifiForm::TArduinoWifiForm(IHoteAcquisition& hote, TcarteReseau carte, std::function<std::int64_t()> horloge,
                                   QWidget* parent)
    : QWidget(parent),
      reglages(carte),
      hote_(hote),
      reception_(std::make_unique<TreceptionArduino>(static_cast<IActionsArduino&>(*this), std::move(horloge))) {
  setObjectName(carte == TcarteReseau::Udp ? "ArduinoWifiForm" : "ArduinoWifiDirectForm");
  setWindowTitle(qs(MsgCaptionWifi));
  auto* vbox = new QVBoxLayout(this);
  barre = new QToolBar(this);
  auto action = [&](const char* texte, const char* nom) { return ActionArduino(*barre, texte, nom); };
  UdpConnectBtn = action("Connexion", "UdpConnectBtn");
  StartBtn = action("Acquisition", "StartBtn");
  StopBtn = action("Stop", "StopBtn");
  RazBtn = action("RàZ", "RazBtn");
  ToolsBtn = action("Options", "ToolsBtn");
  VexmetraBtn = action("Traitements", "VexmetraBtn");
  HelpBtn = action("Aide", "HelpBtn");
  barre->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);  // "Connexion" keeps its caption beside its mark
  vbox->addWidget(barre);

  panneauLabels = PanneauLabelsArduino(this, labelVoie);
  vbox->addWidget(panneauLabels);
  statut = new QLabel(this);
  statut->setObjectName("statut");
  vbox->addWidget(statut);

  // no title row: name, unit, minimum, maximum; column c is channel c-1
  grid = GrilleArduino(this, {"Nom", "Unité", "Mini", "Maxi"}, false);
  vbox->addWidget(grid);

  groupeCommande = CommandesArduino(this, CommandeEdit, SendBtn, [this] { EnvoiBtnClick(); },
                                    [this](int tag) { CommandeBtnClick(tag); });
  groupeCommande->setTitle(qs(MsgCommandeArduino));
  vbox->addWidget(groupeCommande);
  paintBox = new TpaintBoxArduino(reception_->graphe, this);
  vbox->addWidget(paintBox, 1);
  // Rereads the grid so that the drawing uses its present contents. In time mode channel 0's
  // limits are forced to the duration: with dureeMax 10 they are "0" and "10".
  paintBox->avantDessin = [this] {
    GrilleVersVoies();
    auto& g = graphe();
    g.mondeMax = reception_->NbreColonnes;
    g.modePoint = reception_->pointparpoint;
    if (!reception_->pointparpoint) {
      g.monde[0]->miniStr = "0";
      g.monde[0]->maxiStr = std::to_string(reception_->dureeMax);
    }
  };

  // An access-point window has no liaison_, which is why the methods below test it; that window
  // overrides the sending and closing.
  if (carte == TcarteReseau::Udp) liaison_ = std::make_unique<TliaisonUdp>(this);
  if (liaison_) liaison_->recu = [this](const QByteArray& d) {
    // The view points into the datagram's bytes without copying them, so it must not be kept after
    // the call.
    TraiteDatagramme(std::string_view(d.constData(), static_cast<size_t>(d.size())));
  };
  TimerAcq = new QTimer(this);
  TimerAcq->setObjectName("TimerAcq");
  connect(TimerAcq, &QTimer::timeout, this, [this] { TimerAcqTimer(); });
  TimerSauve = new QTimer(this);
  // One backup a minute, from StartBtnClick in time mode until FinAcquisition or the closing of
  // the window.
  TimerSauve->setInterval(60000);
  connect(TimerSauve, &QTimer::timeout, this, [this] { SauveFichierCSV(); });

  connect(UdpConnectBtn, &QAction::triggered, this, [this] { UdpConnectBtnClick(); });
  connect(StartBtn, &QAction::triggered, this, [this] { StartBtnClick(); });
  connect(StopBtn, &QAction::triggered, this, [this] { StopBtnClick(); });
  connect(RazBtn, &QAction::triggered, this, [this] { RazBtnClick(); });
  connect(VexmetraBtn, &QAction::triggered, this, [this] { VexmetraBtnClick(); });
  connect(ToolsBtn, &QAction::triggered, this, [this] { ToolsBtnClick(); });
  connect(HelpBtn, &QAction::triggered, this, [this] { hote_.Aide(); });
  // commande[0] mirrors the box; indices 1 to 3 belong to the command buttons.
  connect(CommandeEdit, &QLineEdit::textChanged, this, [this](const QString& t) {
    reglages.commande[0] = su(t);
    SendBtn[0]->setVisible(!t.isEmpty());
  });
  connect(grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem*) { GrilleVersVoies(); });

  reception_->ReglageReseau();
  // Order matters from here: Lit must come before AppliqueReglages and VoiesVersGrille, which copy
  // the values read to the reception, the buttons and the grid.
  TFichierIni ini(dossiers().NomFichierIni);
  reglages.Lit(ini);
  AppliqueReglages();
  VoiesVersGrille();
  Colonne1();
  resize(820, 600);
  EtatBoutons();
}

TArduinoWifiForm::~TArduinoWifiForm() = default;

void TArduinoWifiForm::AppliqueReglages() {
  auto& r = *reception_;
  r.pointparpoint = reglages.pointparpoint;
  r.modeTemps = reglages.modeTemps;
  r.dureeMax = reglages.dureeMax;
  MontreBoutonsCommande(SendBtn, *CommandeEdit, reglages.commande, reglages.caption);
}

void TArduinoWifiForm::VoiesVersGrille() {
  VoiesVersGrilleArduino(*grid, 0, reglages);
  GrilleVersVoies();
}

void TArduinoWifiForm::GrilleVersVoies() { GrilleVersVoiesArduino(*grid, 0, reglages, graphe()); }

// channel 0: the index in point mode, the computer's time in time mode
void TArduinoWifiForm::Colonne1() {
  {
    // Without the blocker each setText would fire itemChanged, and GrilleVersVoies would read the
    // new name with the old unit.
    QSignalBlocker b(grid);
    const bool point = reglages.pointparpoint;
    grid->item(0, 1)->setText(point ? QString("index") : QString("Temps"));
    grid->item(1, 1)->setText(point ? QString() : QString("s"));
  }
  GrilleVersVoies();
  panneauLabels->setVisible(reglages.pointparpoint);
  StopBtn->setVisible(!reglages.pointparpoint);
}

void TArduinoWifiForm::MontreStatut(const QString& texte) { statut->setText(texte); }

// An already open link counts as success. With no liaison_ it returns false and leaves erreur
// empty, and UdpConnectBtnClick then shows no message.
bool TArduinoWifiForm::OuvreLiaison(QString& erreur) {
  return liaison_ && (liaison_->Ouverte() || liaison_->Ouvre(qs(reglages.host), reglages.port, erreur));
}

void TArduinoWifiForm::EnvoieTexte(const std::string& texte) {
  // Sent as Windows-1252, so an accented letter such as "é" takes one byte, not the two of UTF-8.
  if (liaison_ && !texte.empty()) liaison_->Envoie(QByteArray::fromStdString(EncodeCp1252(texte)));
}

void TArduinoWifiForm::FermeLiaison() {
  if (liaison_) liaison_->Ferme();
}

void TArduinoWifiForm::UdpConnectBtnClick() {
  QString erreur;
  if (!OuvreLiaison(erreur)) {
    if (!erreur.isEmpty()) AfficheErreur(su(erreur));
    return;
  }
  ConnexionEtablie();
}

void TArduinoWifiForm::ConnexionEtablie() {
  connecte_ = true;
  etrangersVus_ = 0;
  UdpConnectBtn->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
  const bool point = reglages.pointparpoint;
  // In point mode the requests start here; in time mode only the period is set and StartBtnClick
  // starts the timer.
  TimerAcq->setInterval(point ? PeriodePoint() : PeriodeTemps());
  if (point) TimerAcq->start();
  EtatBoutons();
}

void TArduinoWifiForm::TimerAcqTimer() {
  EnvoieTexte(reglages.getCommand);
  // a neighbour's board on the same port: its datagrams were set aside, the user is told how many
  if (liaison_ && liaison_->etrangers != etrangersVus_) {
    etrangersVus_ = liaison_->etrangers;
    MontreStatut(qs(MsgEtrangers).arg(etrangersVus_));
  }
}

void TArduinoWifiForm::EnvoieCommande(const std::string& commande) { EnvoieTexte(commande); }

// Common entry for UDP datagrams and for the line taken from an HTTP page. The buttons are
// refreshed each time because a received line can change what is possible.
void TArduinoWifiForm::TraiteDatagramme(std::string_view texte) {
  auto& r = *reception_;
  r.RecoitLigne(texte);
  if (r.pointparpoint) Labels();
  else if (r.tempsActif) paintBox->update();
  EtatBoutons();
}

void TArduinoWifiForm::Labels() {
  const auto& r = *reception_;
  const auto& g = reception_->graphe;
  const double index = g.monde[0]->valeurC;
  // llround has no defined result for an infinity or NaN, so 0 is shown instead; a finite 12.6
  // shows as 13.
  labelVoie[0]->setText("index=" + QString::number(std::isfinite(index) ? std::llround(index) : 0));
  // Labels past the columns received are emptied: with NbreColonnes 2, labels 3 to 6 become blank.
  for (int i = 1; i <= 6; ++i) {
    const TmondeArduino& mi = *g.monde[static_cast<size_t>(i)];
    labelVoie[static_cast<size_t>(i)]->setText(
        i <= r.NbreColonnes ? qs(mi.nom + "=" + std::string(r.Champ(i)) + " " + mi.unite) : QString());
  }
}

void TArduinoWifiForm::EtatBoutons() {
  const auto& r = *reception_;
  if (r.pointparpoint) StartBtn->setEnabled(r.StartPossible());
  else StartBtn->setEnabled(!r.tempsActif);
  // VexmetraBtn is set first because RazBtn reads its state. Clearing needs the same condition and
  // is also refused during a time acquisition.
  VexmetraBtn->setEnabled(r.TraitementsPossible());
  RazBtn->setEnabled(VexmetraBtn->isEnabled() && !(!r.pointparpoint && r.tempsActif));
  StopBtn->setEnabled(!r.pointparpoint && r.tempsActif);
}

void TArduinoWifiForm::StartBtnClick() {
  auto& r = *reception_;
  GrilleVersVoies();
  if (r.pointparpoint) {
    r.DemarrePoint();
    panneauLabels->setVisible(true);
    paintBox->update();
  } else {
    // A new acquisition may report a failed backup once more.
    sauvegarde.signalee = false;
    r.DemarreTemps();
    {
      // Row 3, column 1 is channel 0's maximum, which takes the duration; the blocker leaves the
      // copying to the GrilleVersVoies below.
      QSignalBlocker b(grid);
      grid->item(3, 1)->setText(QString::number(r.dureeMax));
    }
    GrilleVersVoies();
    TimerSauve->start();
    panneauLabels->setVisible(false);
    TimerAcq->setInterval(PeriodeTemps());
    TimerAcq->start();
  }
  EtatBoutons();
}

void TArduinoWifiForm::StopBtnClick() {
  reception_->Stop();
  FinAcquisition();
}

// Stop, or the end of a single sweep: the requests go on, their answers ignored until the next Start
void TArduinoWifiForm::FinAcquisition() {
  // The periodic backup stops and a last one is written at the end, so points received since the
  // last tick reach a file too.
  TimerSauve->stop();
  panneauLabels->setVisible(reglages.pointparpoint);
  reception_->graphe.NbrePointsNew = 0;
  TimerGrapheTimer();
  SauveFichierCSV();
}

void TArduinoWifiForm::RazBtnClick() {
  reception_->Raz();
  EtatBoutons();
  paintBox->update();
}

void TArduinoWifiForm::EnvoiBtnClick() {
  if (CommandeEdit->text().isEmpty()) return;
  EnvoieTexte(su(CommandeEdit->text()));
}

void TArduinoWifiForm::CommandeBtnClick(int tag) {
  // Index 0 is the command box, sent by EnvoiBtnClick. An empty command is dropped by EnvoieTexte.
  if (tag >= 1 && tag <= 3) EnvoieTexte(reglages.commande[static_cast<size_t>(tag)]);
}

void TArduinoWifiForm::TimerGrapheTimer() {
  GrilleVersVoies();
  graphe().modePoint = reception_->pointparpoint;
  paintBox->update();
  EtatBoutons();
}

void TArduinoWifiForm::SauveFichierCSV() { sauvegarde.Sauve(*reception_); }

void TArduinoWifiForm::VexmetraBtnClick() {
  auto& r = *reception_;
  if (!r.TraitementsPossible()) return;
  std::array<std::string, 7> noms, unites;
  // Runs before GrilleVersVoies because it can write default names into the grid: an unnamed
  // channel 2 becomes "x2".
  NomsTransfertArduino(*grid, 0, r.DerniereVoie(), noms, unites);
  GrilleVersVoies();
  TransfereArduino(hote_, r, noms, unites);
  // Closing also saves the settings and ends the link, through closeEvent.
  close();
}

void TArduinoWifiForm::ToolsBtnClick() {
  if (!dialogue_) {
    dialogue_ = std::make_unique<TArduinoWifiDlg>(reglages.carte, this);
    dialogue_->aide = [this] { hote_.Aide(); };
  }
  GrilleVersVoies();
  dialogue_->Remplit(reglages, Tech);
  if (ExecuteDialogue(*dialogue_) == QDialog::Accepted) {
    // Copied before Reprend overwrites them, to see afterwards whether the address changed.
    const std::string host = reglages.host;
    const int port = reglages.port;
    if (dialogue_->Reprend(reglages, Tech)) {
      AppliqueReglages();
      // another board: "Connexion" again
      if ((host != reglages.host || port != reglages.port) && connecte_) {
        TimerAcq->stop();
        FermeLiaison();
        connecte_ = false;
        UdpConnectBtn->setIcon({});
      }
    }
  }
  Colonne1();
  // Reached on Cancel too. A running time acquisition keeps its timer untouched, so a new period
  // is used from the next Start.
  if (connecte_ && !reception_->tempsActif) {
    TimerAcq->setInterval(reglages.pointparpoint ? PeriodePoint() : PeriodeTemps());
    if (reglages.pointparpoint) TimerAcq->start();
    else TimerAcq->stop();
  }
  EtatBoutons();
}

void TArduinoWifiForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // With -1 columns Labels blanks the six values until the reception has a column count again.
  reception_->NbreColonnes = -1;
  panneauLabels->setVisible(reglages.pointparpoint);
}

void TArduinoWifiForm::closeEvent(QCloseEvent* e) {
  // The settings are written first; both timers then stop before the link closes, so no tick sends
  // on a closed link.
  EcritReglages();
  TimerSauve->stop();
  TimerAcq->stop();
  reception_->tempsActif = false;
  FermeLiaison();
  connecte_ = false;
  UdpConnectBtn->setIcon({});
  QWidget::closeEvent(e);
}

void TArduinoWifiForm::EcritReglages() {
  GrilleVersVoies();
  reglages.caption[0] = su(SendBtn[0]->text());
  TFichierIni ini(dossiers().NomFichierIni);
  reglages.Ecrit(ini);
  std::string erreur;
  // Without RepertoireUtilisateurCree the file is not saved and nothing is reported; a failed save
  // shows its error.
  if (dossiers().RepertoireUtilisateurCree && !ini.Sauve(&erreur)) AfficheErreur(erreur);
}
