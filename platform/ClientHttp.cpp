/*
 * Fetches one page at a time over HTTP and reports it through the fini callback. Demande starts
 * the request, Lecture gathers bytes into lu_ as they arrive, and Fin classifies the outcome and
 * delivers it. A non-null reponse_ marks a pending request; Demande, Abandonne and both handlers
 * test it before acting.
 */
#include "platform/ClientHttp.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "platform/MessagesReseau.h"
#include "platform/TexteQt.h"

TclientHttp::TclientHttp(QObject* parent) : nam_(new QNetworkAccessManager(parent)) {
  nam_->setProxy(QNetworkProxy::NoProxy);  // the board is on the local network
  nam_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

// a pending reply (a child of the parent's manager) must not call back into a client that is gone
TclientHttp::~TclientHttp() { Abandonne(); }

QUrl TclientHttp::Adresse(const QString& hote, const QString& commande) {
  QUrl u;
  u.setScheme("http");
  u.setHost(hote.trimmed(), QUrl::StrictMode);
  if (!u.isValid() || u.host().isEmpty()) return {};
  // the command is only ever a path: '?', '#', '@' or "//" in it are escaped
  u.setPath("/" + commande, QUrl::DecodedMode);
  return u.isValid() ? u : QUrl();
}

bool TclientHttp::Demande(const QString& hote, const QString& commande) {
  if (reponse_) return false;
  QUrl u = Adresse(hote, commande);
  if (u.isEmpty()) return false;
  if (port != 80) u.setPort(port);
  QNetworkRequest r(u);
  r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  // Bounds a wait in which no data moves, not the length of the whole download.
  r.setTransferTimeout(delaiMs);
  lu_.clear();
  coupe_ = false;
  reponse_ = nam_->get(r);
  QObject::connect(reponse_, &QNetworkReply::readyRead, reponse_, [this] { Lecture(); });
  QObject::connect(reponse_, &QNetworkReply::finished, reponse_, [this] { Fin(); });
  return true;
}

void TclientHttp::Abandonne() {
  if (!reponse_) return;
  QNetworkReply* r = reponse_;
  // Cleared and disconnected before abort, which emits finished: Fin must not run for a request
  // given up, so fini is not called.
  reponse_ = nullptr;
  r->disconnect();
  r->abort();
  r->deleteLater();
}

void TclientHttp::Lecture() {
  if (!reponse_ || coupe_) return;
  // One byte beyond the limit is asked for, so with the default limit a page of exactly 65536
  // bytes counts as whole while one of 65537 is cut back to 65536.
  const QByteArray o = reponse_->read(maxOctets - lu_.size() + 1);
  lu_ += o;
  if (lu_.size() > maxOctets) {
    lu_.truncate(maxOctets);
    coupe_ = true;
    reponse_->abort();  // finished follows
  }
}

void TclientHttp::Fin() {
  QNetworkReply* r = reponse_;
  if (!r) return;
  if (!coupe_ && r->error() == QNetworkReply::NoError) Lecture();  // the last bytes
  // Cleared before fini is called, so the callback may start the next Demande.
  reponse_ = nullptr;
  r->deleteLater();
  TreponseHttp rep;
  const int statut = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // Tested first because the abort in Lecture also leaves OperationCanceledError, which would
  // otherwise be reported as a time-out.
  if (coupe_) {
    rep.ok = true;
    rep.etat = qs(MsgPageCoupee);
  } else if (statut >= 300 && statut < 400) {
    rep.etat = qs(MsgRedirection).arg(QString::fromLatin1(r->rawHeader("Location")));
  } else if (statut >= 400) {
    rep.etat = qs(MsgErreurHttp).arg(statut);
  } else if (r->error() == QNetworkReply::OperationCanceledError || r->error() == QNetworkReply::TimeoutError) {
    rep.etat = qs(MsgDelaiDepasse);
  } else if (r->error() != QNetworkReply::NoError) {
    rep.etat = r->errorString();
  } else {
    rep.ok = true;
  }
  if (rep.ok) {
    rep.corps = lu_;
    const QString type = r->header(QNetworkRequest::ContentTypeHeader).toString().toLower();
    // Without a declared type, a body whose first non-blank character is '<' is taken as HTML.
    rep.html = type.contains("html") || (type.isEmpty() && lu_.trimmed().startsWith('<'));
  }
  if (fini) fini(rep);
}
