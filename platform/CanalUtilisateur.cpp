/*
 * Gives one process per user a local socket to listen on, and lets others send to it.
 * RepertoireCanaux picks a private directory, PrendVerrou must then succeed before Ecoute will
 * open the socket, and PairAutorise compares the user at the other end with the expected one. An
 * empty directory name leaves the channel without a lock, so both calls fail quietly.
 */
#include "platform/CanalUtilisateur.h"

#include <QDir>
#include <QLocalSocket>
#include <sys/socket.h>
#include <unistd.h>

#include "base/Services.h"
#include "text/Dossiers.h"

QString RepertoireCanaux() {
  if (auto runtime = services().environnement->Variable("XDG_RUNTIME_DIR"); runtime && !runtime->empty()) {
    std::string d = *runtime;
    AjouteAntiSlash(d);
    d += "vexmetra";
    if (PrepareRepertoirePrive(d)) return QString::fromStdString(d);
  }
  if (dossiers().RepertoireTemp.empty()) ChoisitRepertoireTemp();
  if (dossiers().RepertoireTemp.empty()) return {};
  std::string d = dossiers().RepertoireTemp;
  AjouteAntiSlash(d);
  d += "canaux";
  return PrepareRepertoirePrive(d) ? QString::fromStdString(d) : QString();
}

TcanalUtilisateur::TcanalUtilisateur(const QString& nom, const QString& repertoire, const QString& suffixe) {
  if (repertoire.isEmpty()) return;
  const QString base = QDir(repertoire).filePath(nom);
  socket_ = base + suffixe;
  verrou_ = std::make_unique<QLockFile>(base + ".lock");
  // the lock lives as long as the program: only a dead holder makes it stale, never its age
  verrou_->setStaleLockTime(0);
}

TcanalUtilisateur::~TcanalUtilisateur() {
  if (serveur_) serveur_->close();
}

bool TcanalUtilisateur::PrendVerrou() {
  if (!verrou_) return false;
  if (verrou_->isLocked()) return true;
  // a holder that died leaves its lock: tryLock removes it when that process is gone
  return verrou_->tryLock(0);
}

QLocalServer* TcanalUtilisateur::Ecoute(QObject* parent) {
  if (!verrou_ || !verrou_->isLocked()) return nullptr;
  // A repeated call returns the same server, and its parent argument is then ignored.
  if (serveur_) return serveur_;
  // we hold the lock: a socket file still there was left by a holder that crashed
  QLocalServer::removeServer(socket_);
  auto* s = new QLocalServer(parent);
  s->setSocketOptions(QLocalServer::UserAccessOption);
  if (!s->listen(socket_)) {
    delete s;
    return nullptr;
  }
  serveur_ = s;
  return s;
}

bool UidPair(const QLocalSocket& socket, uid_t& uid) {
  const qintptr fd = socket.socketDescriptor();
  if (fd < 0) return false;
  struct ucred cred {};
  socklen_t taille = sizeof cred;
  // The kernel fills in the peer's credentials; a different length means the structure was not
  // fully written, so uid is left unchanged.
  if (getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &cred, &taille) != 0 || taille != sizeof cred)
    return false;
  uid = cred.uid;
  return true;
}

bool PairAutorise(const QLocalSocket& socket, uid_t attendu) {
  uid_t uid = 0;
  return UidPair(socket, uid) && uid == attendu;
}

bool PairAutorise(const QLocalSocket& socket) { return PairAutorise(socket, geteuid()); }

// delaiMs bounds each wait separately, so the whole call can last longer. True means the bytes
// were handed to the socket, not that the receiver has read them.
bool EnvoieAuCanal(const QString& chemin, const QByteArray& donnees, int delaiMs) {
  if (chemin.isEmpty()) return false;
  QLocalSocket s;
  s.connectToServer(chemin);
  if (!s.waitForConnected(delaiMs)) return false;
  s.write(donnees);
  bool ok = true;
  while (ok && s.bytesToWrite() > 0) ok = s.waitForBytesWritten(delaiMs);
  s.disconnectFromServer();
  if (s.state() != QLocalSocket::UnconnectedState) s.waitForDisconnected(delaiMs);
  return ok;
}
