#include "app/demarrage/InstanceUnique.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <unistd.h>

#include "data/Contexte.h"
#include "platform/MessageInstance.h"

bool PremiereInstance = true;

std::string MessagePourInstance(const TligneCommande& ligne) {
  TmessageInstance m;
  if (!ligne.fichier.empty()) {
    m.commande = TcommandeInstance::Ouvre;
    m.chemin = QFileInfo(QString::fromStdString(ligne.fichier)).absoluteFilePath().toStdString();
  }
  return EncodeMessageInstance(m);
}

TinstanceUnique::TinstanceUnique(const QString& repertoire, QObject* parent)
    : QObject(parent), uidAttendu(geteuid()), canal_("instance", repertoire), reprise_(new QTimer(this)) {
  reprise_->setInterval(delaiRepriseMs);
  connect(reprise_, &QTimer::timeout, this, [this] { Transmet(); });
}

TinstanceUnique::~TinstanceUnique() = default;

bool TinstanceUnique::VerifieInstanceUnique(const TligneCommande& ligne) {
  PremiereInstance = !ligne.autreInstance;
  if (!canal_.Disponible()) return true;  // no private folder: no protection, the program starts
  if (canal_.PrendVerrou()) {
    serveur_ = canal_.Ecoute(this);
    if (serveur_) connect(serveur_, &QLocalServer::newConnection, this, [this] { NouvelleConnexion(); });
    return true;
  }
  if (ligne.autreInstance) return true;
  const std::string m = MessagePourInstance(ligne);
  // a running program that does not answer (still starting, or hung): this one starts normally
  return !EnvoieAuCanal(canal_.CheminSocket(), QByteArray(m.data(), static_cast<qsizetype>(m.size())));
}

void TinstanceUnique::NouvelleConnexion() {
  while (QLocalSocket* s = serveur_->nextPendingConnection()) {
    // another user's process is closed unread
    if (!PairAutorise(*s, uidAttendu)) {
      s->abort();
      s->deleteLater();
      continue;
    }
    auto* delai = new QTimer(s);
    delai->setSingleShot(true);
    connect(delai, &QTimer::timeout, s, [s] {
      s->abort();
      s->deleteLater();
    });
    delai->start(delaiLectureMs);
    connect(s, &QLocalSocket::readyRead, this, [this, s] { Lit(s); });
    connect(s, &QLocalSocket::disconnected, s, [s] { s->deleteLater(); });
    if (s->bytesAvailable() > 0) Lit(s);
  }
}

void TinstanceUnique::Lit(QLocalSocket* s) {
  const QByteArray tampon = s->property("tampon").toByteArray() + s->readAll();
  s->setProperty("tampon", tampon);
  TmessageInstance m;
  const auto etat = DecodeMessageInstance(std::string_view(tampon.constData(), static_cast<size_t>(tampon.size())), m);
  if (etat == TdecodageInstance::Incomplet && tampon.size() <= static_cast<qsizetype>(EnteteMessageInstance + TexteMaxMessageInstance))
    return;
  // one message per connection: read or refused, the peer is let go
  s->disconnect(this);
  s->abort();
  s->deleteLater();
  if (etat != TdecodageInstance::Valide) return;
  // the requests wait for the end of a running computation: the pump lets the socket through, and the document it
  // works on must not be replaced nor a dialog opened inside it
  enAttente_.push_back(m.commande == TcommandeInstance::Ouvre ? m.chemin : std::string());
  Transmet();
}

void TinstanceUnique::Transmet() {
  if (ctx().calculEnCours) {
    reprise_->setInterval(delaiRepriseMs);
    reprise_->start();
    return;
  }
  reprise_->stop();
  while (!enAttente_.empty() && !ctx().calculEnCours) {
    const std::string chemin = std::move(enAttente_.front());
    enAttente_.pop_front();
    if (recu) recu(chemin);
  }
  if (!enAttente_.empty()) reprise_->start();
}
