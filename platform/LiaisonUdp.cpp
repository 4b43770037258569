#include "platform/LiaisonUdp.h"

#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QVariant>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/MessagesReseau.h"
#include "platform/TexteQt.h"

namespace {
// The local address the system would send from to reach the board (a connected datagram socket sends nothing).
bool AdresseVers(const QHostAddress& carte, quint16 port, QHostAddress& locale) {
  const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (s < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(carte.toIPv4Address());
  bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  sockaddr_in l{};
  socklen_t n = sizeof l;
  ok = ok && ::getsockname(s, reinterpret_cast<sockaddr*>(&l), &n) == 0;
  ::close(s);
  if (ok) locale = QHostAddress(ntohl(l.sin_addr.s_addr));
  return ok;
}
}  // namespace

TliaisonUdp::TliaisonUdp(QObject* parent) : socket_(new QUdpSocket(parent)) {
  QObject::connect(socket_, &QUdpSocket::readyRead, socket_, [this] { Lecture(); });
}

// the socket belongs to the parent, which may outlive the link a moment
TliaisonUdp::~TliaisonUdp() { QObject::disconnect(socket_, nullptr, nullptr, nullptr); }

bool TliaisonUdp::Ouvre(const QString& hote, int port, QString& erreur) {
  Ferme();
  bool ipv4 = false;
  const QHostAddress carte(hote.trimmed());
  carte.toIPv4Address(&ipv4);
  if (!ipv4 || carte.isNull()) {
    erreur = qs(MsgAdresseIncorrecte).arg(hote);
    return false;
  }
  if (port < 1 || port > 65535) {
    erreur = qs(MsgPortIncorrect);
    return false;
  }
  QHostAddress locale;
  if (!AdresseVers(carte, static_cast<quint16>(port), locale)) {
    erreur = qs(MsgReseauInjoignable).arg(hote);
    return false;
  }
  // bound on the address that reaches the board, with the board's port number, shared with no other socket
  if (!socket_->bind(locale, static_cast<quint16>(port), QAbstractSocket::DontShareAddress)) {
    erreur = socket_->error() == QAbstractSocket::AddressInUseError ? qs(MsgPortUdpUtilise).arg(port)
                                                                    : socket_->errorString();
    return false;
  }
  // a board answering fast is not lost while the window draws
  socket_->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, QVariant(1 << 20));
  carte_ = carte;
  port_ = static_cast<quint16>(port);
  etrangers = 0;
  return true;
}

void TliaisonUdp::Ferme() {
  if (socket_->state() != QAbstractSocket::UnconnectedState) socket_->close();
}

bool TliaisonUdp::Ouverte() const { return socket_->state() == QAbstractSocket::BoundState; }

QHostAddress TliaisonUdp::adresseLocale() const { return socket_->localAddress(); }

bool TliaisonUdp::Envoie(const QByteArray& octets) {
  if (octets.isEmpty() || !Ouverte()) return false;
  return socket_->writeDatagram(octets, carte_, port_) == octets.size();
}

void TliaisonUdp::Lecture() {
  while (socket_->hasPendingDatagrams()) {
    const QNetworkDatagram d = socket_->receiveDatagram();
    if (!d.isValid()) break;
    bool ipv4 = false;
    const quint32 source = d.senderAddress().toIPv4Address(&ipv4);
    if (!ipv4 || source != carte_.toIPv4Address() || d.senderPort() != port_) {
      ++etrangers;
      continue;
    }
    if (!d.data().isEmpty() && recu) recu(d.data());
  }
}
