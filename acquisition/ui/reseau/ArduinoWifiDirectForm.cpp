/*
 * Links a board that is its own Wi-Fi access point to the acquisition window it derives from. The
 * connect button joins a network, a timer polls until the association holds, and then
 * ConnexionEtablie lets the inherited timer send requests. A request goes out through EnvoieTexte
 * over HTTP, and its answer returns to PageRecue, which passes one line to TraiteDatagramme.
 * arduinoConnected records that this window joined the network and so must leave it.
 */
#include "ui/reseau/ArduinoWifiDirectForm.h"

#include <QAction>
#include <QInputDialog>
#include <QTimer>
#include <QToolBar>

#include "platform/ClientHttp.h"
#include "platform/Dialogues.h"
#include "platform/MessagesReseau.h"
#include "platform/TexteQt.h"
#include "platform/Wifi.h"
#include "serie/TexteHtml.h"
#include "ui/reseau/MessagesWifi.h"

namespace {
constexpr int AttenteMaxMs = 30000;
// Added to attentes_ at each tick, so the wait is counted in ticks, not measured: 30000 / 250
// gives up at the 120th.
constexpr int PasAttenteMs = 250;
}  // namespace

TArduinoWifiDirectForm::TArduinoWifiDirectForm(IHoteAcquisition& hote, std::function<std::int64_t()> horloge,
                                               QWidget* parent)
    : TArduinoWifiForm(hote, TcarteReseau::PointAcces, std::move(horloge), parent),
      http_(std::make_unique<TclientHttp>(this)) {
  DejaConnecteBtn = new QAction(qs(MsgDejaConnecte), this);
  DejaConnecteBtn->setObjectName("DejaConnecteBtn");
  DejaConnecteBtn->setVisible(false);
  barre->insertAction(StartBtn, DejaConnecteBtn);
  connect(DejaConnecteBtn, &QAction::triggered, this, [this] { DejaConnecteBtnClick(); });
  TimerAssociation = new QTimer(this);
  TimerAssociation->setInterval(PasAttenteMs);
  connect(TimerAssociation, &QTimer::timeout, this, [this] { AttenteAssociation(); });
  http_->fini = [this](const TreponseHttp& r) { PageRecue(r); };
}

// Covers a window destroyed without being closed; after FermeLiaison the flag is false and the
// network is not left twice.
TArduinoWifiDirectForm::~TArduinoWifiDirectForm() {
  if (arduinoConnected) wifi().Quitte();
}

// Case matters, and a name seen several times is kept once: "ESP_A", "Box", "ESP_A", "esp32" gives
// just "ESP_A".
std::vector<QString> TArduinoWifiDirectForm::ReseauxESP(const std::vector<TreseauWifi>& vus) {
  std::vector<QString> r;
  for (const TreseauWifi& w : vus)
    if (w.ssid.contains("ESP", Qt::CaseSensitive) && std::find(r.begin(), r.end(), w.ssid) == r.end())
      r.push_back(w.ssid);
  return r;
}

void TArduinoWifiDirectForm::UdpConnectBtnClick() {
  if (Connecte() || TimerAssociation->isActive()) return;
  std::vector<TreseauWifi> vus;
  QString erreur;
  if (!wifi().Liste(vus, erreur)) {
    // without the service the user joins with the desktop's tool and goes on
    DejaConnecteBtn->setVisible(true);
    MontreStatut(qs(MsgRejoindreAuBureau));
    AfficheErreur((erreur + "\n" + qs(MsgRejoindreAuBureau)).toStdString());
    return;
  }
  const std::vector<QString> esp = ReseauxESP(vus);
  if (esp.empty()) {
    AfficheErreur(std::string(MsgAucunReseauESP));
    return;
  }
  QStringList noms;
  for (const QString& n : esp) noms << n;
  QInputDialog choix(this);
  choix.setObjectName("ChoixReseau");
  choix.setWindowTitle(qs(MsgChoixReseau));
  choix.setLabelText(qs(MsgChoixReseauTexte));
  choix.setComboBoxItems(noms);
  choix.setComboBoxEditable(false);
  choix.setTextValue(noms.contains(reseauChoisi) ? reseauChoisi : noms.front());
  if (ExecuteDialogue(choix) != QDialog::Accepted || !noms.contains(choix.textValue())) return;
  reseauChoisi = choix.textValue();
  if (!wifi().Rejoint(reseauChoisi, erreur)) {
    AfficheErreur(erreur.toStdString());
    return;
  }
  // Set as soon as the join is accepted, before the association, so closing the window during the
  // wait still leaves the network.
  arduinoConnected = true;
  attentes_ = 0;
  MontreStatut(qs(MsgAttenteReseau).arg(reseauChoisi));
  TimerAssociation->start();
}

// no request before the association: the first ones would only fail
void TArduinoWifiDirectForm::AttenteAssociation() {
  QString erreur;
  const IWifi::Etat e = wifi().EtatConnexion(erreur);
  attentes_ += PasAttenteMs;
  if (e == IWifi::Associe) {
    TimerAssociation->stop();
    MontreStatut(qs(MsgConnecteA).arg(reseauChoisi));
    ConnexionEtablie();
  } else if (e == IWifi::Echec || e == IWifi::Aucun || attentes_ >= AttenteMaxMs) {
    // A failure, a lost connection or the end of the wait undoes the join, so the connect button
    // can be tried again.
    TimerAssociation->stop();
    wifi().Quitte();
    arduinoConnected = false;
    MontreStatut({});
    AfficheErreur((erreur.isEmpty() ? qs(MsgWifiEchec).arg(reseauChoisi) : erreur).toStdString());
  }
}

// arduinoConnected is left alone: a network joined with the desktop's tool is not this window's to
// leave.
void TArduinoWifiDirectForm::DejaConnecteBtnClick() {
  MontreStatut({});
  ConnexionEtablie();
}

void TArduinoWifiDirectForm::EnvoieTexte(const std::string& texte) {
  // before the board's network is joined the address may be another machine's
  if (texte.empty() || !Connecte()) return;
  if (http_->EnCours()) {
    ++requetesSautees;  // never two requests at once: this tick is skipped
    return;
  }
  if (!http_->Demande(qs(reglages.host), qs(texte))) MontreStatut(qs(MsgAdresseCarte).arg(qs(reglages.host)));
}

void TArduinoWifiDirectForm::PageRecue(const TreponseHttp& r) {
  ++pagesRecues;
  MontreStatut(r.etat);
  // A failed answer has been counted and its state shown, but no line of it reaches the reception.
  if (!r.ok) return;
  const std::string corps = r.corps.toStdString();
  const std::string texte = r.html ? TexteHtml(corps) : corps;
  TraiteDatagramme(PremiereLigne(texte));
}

// Also runs when the address changes in the options, so the network must then be joined again. The
// pending request is dropped before the network goes.
void TArduinoWifiDirectForm::FermeLiaison() {
  TimerAssociation->stop();
  http_->Abandonne();
  if (arduinoConnected) wifi().Quitte();
  arduinoConnected = false;
}
