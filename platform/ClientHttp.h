#pragma once
// Plain HTTP GET of a board's page: the address built from its parts (scheme "http", the host, the path "/" +
// command) so that a command never changes the host; 1 s transfer time-out, redirects not followed, at most 64 KiB
// read, one request at a time. Nothing of the page is run.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QObject;

struct TreponseHttp {
  bool ok = false;      // a page was read (perhaps cut)
  QByteArray corps;     // at most maxOctets
  bool html = false;    // to be read as HTML
  QString etat;         // French status for the user; empty when all went well
};

class TclientHttp {
public:
  explicit TclientHttp(QObject* parent);
  ~TclientHttp();
  TclientHttp(const TclientHttp&) = delete;
  TclientHttp& operator=(const TclientHttp&) = delete;
  // http://hote/commande; an empty URL when the host is not a host name or address
  static QUrl Adresse(const QString& hote, const QString& commande);
  // false when a request is pending (this one is then skipped) or the address is not valid
  bool Demande(const QString& hote, const QString& commande);
  bool EnCours() const { return reponse_ != nullptr; }
  void Abandonne();
  std::function<void(const TreponseHttp&)> fini;
  int delaiMs = 1000;
  int port = 80;  // the boards' web server; tests serve on another
  qsizetype maxOctets = 64 * 1024;

private:
  void Lecture();
  void Fin();
  QNetworkAccessManager* nam_;
  QNetworkReply* reponse_ = nullptr;
  QByteArray lu_;
  bool coupe_ = false;
};
