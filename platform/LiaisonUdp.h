#pragma once
// The UDP link of a board on the local network: the local port bound to the board's port number on the address
// that reaches the board, requests sent to the board, and only the board's datagrams taken (any other source is
// counted and ignored). Signals on the user-interface thread.
#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <functional>

class QObject;
class QUdpSocket;

class TliaisonUdp {
public:
  explicit TliaisonUdp(QObject* parent);
  ~TliaisonUdp();
  TliaisonUdp(const TliaisonUdp&) = delete;
  TliaisonUdp& operator=(const TliaisonUdp&) = delete;

  // false with the French reason (address, port in use, no route) when the link cannot be opened
  bool Ouvre(const QString& hote, int port, QString& erreur);
  void Ferme();
  bool Ouverte() const;
  // one datagram to the board; an empty text sends nothing
  bool Envoie(const QByteArray& octets);
  // each non-empty datagram of the board
  std::function<void(const QByteArray&)> recu;
  // datagrams from another address or port, ignored
  int etrangers = 0;
  QHostAddress adresseLocale() const;

private:
  void Lecture();
  QUdpSocket* socket_;
  QHostAddress carte_;
  quint16 port_ = 0;
};
