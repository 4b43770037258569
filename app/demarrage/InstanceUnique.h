#pragma once
// One running program per user: the first start holds the channel "instance" and listens; a later start without
// "/N" hands it the file of its command line (or asks it to come forward) and ends. The path travels inside the
// message, made absolute by the sender; the clipboard is never used.
#include <QObject>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>

#include "app/demarrage/LigneCommande.h"
#include "platform/CanalUtilisateur.h"

class QLocalServer;
class QLocalSocket;
class QTimer;

// False for a further instance started with "/N": it makes no recovery offer.
extern bool PremiereInstance;

// What a start sends to the running program: "open <absolute path>", or "show" without a file.
std::string MessagePourInstance(const TligneCommande& ligne);

class TinstanceUnique : public QObject {
public:
  explicit TinstanceUnique(const QString& repertoire = RepertoireCanaux(), QObject* parent = nullptr);
  ~TinstanceUnique() override;

  // True: this process starts (first instance, a further one asked for, or no protection possible). False: the
  // running program took the command line; end now, before any window.
  bool VerifieInstanceUnique(const TligneCommande& ligne);
  bool Ecoute() const { return serveur_ != nullptr; }

  // A message received: the path to open, empty for "show".
  std::function<void(const std::string& chemin)> recu;
  // A client that says nothing is dropped after this delay.
  int delaiLectureMs = 2000;
  // While a computation runs, requests are looked at again this often.
  int delaiRepriseMs = 200;
  // The peers allowed: the user's own processes (tests change it).
  uid_t uidAttendu;

private:
  TcanalUtilisateur canal_;
  QLocalServer* serveur_ = nullptr;
  QTimer* reprise_;
  std::deque<std::string> enAttente_;
  void NouvelleConnexion();
  void Lit(QLocalSocket* s);
  void Transmet();
};
