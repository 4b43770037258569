#pragma once
// A local channel that only the user's own processes reach: a private folder, a lock that one process holds, and a
// server socket closed to other users. The single-instance server and the macro server each open one, by name.
#include <QLocalServer>
#include <QLockFile>
#include <QString>
#include <memory>
#include <sys/types.h>

class QLocalSocket;

// $XDG_RUNTIME_DIR/vexmetra when the runtime folder is the user's own, else "canaux" in the private temporary
// folder (core/text/Dossiers.h); created with mode 0700 and checked to belong to the user. Empty when neither can
// be had.
QString RepertoireCanaux();

class TcanalUtilisateur {
public:
  // nom: the channel's name, a plain file name ("instance", "macros"); the socket is nom + suffixe, the lock
  // nom + ".lock".
  explicit TcanalUtilisateur(const QString& nom, const QString& repertoire = RepertoireCanaux(),
                             const QString& suffixe = QStringLiteral(".socket"));
  ~TcanalUtilisateur();

  QString CheminSocket() const { return socket_; }
  bool Disponible() const { return !socket_.isEmpty(); }

  // Takes the channel's lock without waiting; a lock left by a process that no longer runs is taken over. True
  // when this process now holds it.
  bool PrendVerrou();
  // Once the lock is held: removes a socket left by a crash and listens, user-only. nullptr when it cannot.
  QLocalServer* Ecoute(QObject* parent = nullptr);

private:
  QString socket_;
  std::unique_ptr<QLockFile> verrou_;
  QLocalServer* serveur_ = nullptr;
};

// The uid of the process at the other end of a local socket; false when the system does not tell.
bool UidPair(const QLocalSocket& socket, uid_t& uid);
// A peer may talk to us only when it runs as our own user (or as the uid given, for tests).
bool PairAutorise(const QLocalSocket& socket, uid_t attendu);
bool PairAutorise(const QLocalSocket& socket);

// Connects to the channel at chemin, writes donnees, waits until they are sent (at most delaiMs) and closes. False
// when no one listens or the time ran out.
bool EnvoieAuCanal(const QString& chemin, const QByteArray& donnees, int delaiMs = 2000);
