// A stand-in for an external acquisition program in the tests: it serves "<NAME>.ServeurDDE" in the per-user
// folder of the channels, writes each macro line it receives to the file named by VEX_ACQ_JOURNAL, answers "OK",
// and ends on "QUIT" or by itself after 30 seconds.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include "platform/CanalUtilisateur.h"

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const QString nom = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toUpper() + ".ServeurDDE";
  TcanalUtilisateur canal(nom, RepertoireCanaux(), QString());
  if (!canal.PrendVerrou()) return 1;
  QLocalServer* serveur = canal.Ecoute();
  if (!serveur) return 2;
  const QString journal = qEnvironmentVariable("VEX_ACQ_JOURNAL");
  {
    QFile f(journal);
    if (f.open(QIODevice::Append)) f.write("start\n");
  }
  QObject::connect(serveur, &QLocalServer::newConnection, [&] {
    while (QLocalSocket* s = serveur->nextPendingConnection()) {
      QObject::connect(s, &QLocalSocket::readyRead, s, [s, journal] {
        while (s->canReadLine()) {
          const QByteArray ligne = s->readLine();
          QFile f(journal);
          if (f.open(QIODevice::Append)) f.write(ligne);
          s->write("OK\n");
          if (ligne.startsWith("QUIT")) QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
      });
      QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
    }
  });
  QTimer::singleShot(30000, &application, &QCoreApplication::quit);
  return QCoreApplication::exec();
}
