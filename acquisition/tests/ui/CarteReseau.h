#pragma once
// A board on the network for the windows' tests: the UDP simulator (simulateur_udp.py) on its own loopback address
// with the board's port number, or the HTTP board (serveur_http.py) on a free port of 127.0.0.1, each logging what
// it received and sent; a fake Wi-Fi service; a private user folder and settings file.
#include <QDialog>
#include <QHostAddress>
#include <QTimer>
#include <QUdpSocket>

#include "CarteSerie.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"
#include "platform/Wifi.h"
#include "ui/HoteAcquisition.h"

struct WifiMemoire : IWifi {
  std::vector<TreseauWifi> vus;
  bool service = true;
  QString refus;
  int associeApres = 3;  // polls before the association is reported
  int sondages = 0;
  QString joint;
  QStringList appels;
  bool Liste(std::vector<TreseauWifi>& reseaux, QString& erreur) override {
    appels << "Liste";
    if (!service) {
      erreur = "absent";
      return false;
    }
    reseaux = vus;
    return true;
  }
  bool Rejoint(const QString& ssid, QString& erreur) override {
    appels << "Rejoint " + ssid;
    if (!refus.isEmpty()) {
      erreur = refus;
      return false;
    }
    joint = ssid;
    sondages = 0;
    return true;
  }
  Etat EtatConnexion(QString&) override {
    if (joint.isEmpty()) return Aucun;
    return ++sondages >= associeApres ? Associe : EnCours;
  }
  void Quitte() override {
    if (!joint.isEmpty()) appels << "Quitte " + joint;
    joint.clear();
  }
};

class CarteReseau : public ::testing::Test {
protected:
  QTemporaryDir tmp;
  QProcess simulateur;
  QString journal;
  int port = 0;
  THoteAcquisitionMemoire hote;
  WifiMemoire wifiFaux;

  void SetUp() override {
    ResetContexte();
    resetServices();
    ASSERT_TRUE(tmp.isValid());
    journal = tmp.path() + "/journal.txt";
    auto& d = dossiers();
    d.RepertoireUtilisateur = tmp.path().toStdString() + "/";
    d.NomFichierIni = d.RepertoireUtilisateur + "Vexmetra.ini";
    d.RepertoireUtilisateurCree = true;
    DefinitWifi(&wifiFaux);
    // a port number free on this machine, for the board and for the window
    QUdpSocket s;
    ASSERT_TRUE(s.bind(QHostAddress::AnyIPv4, 0));
    port = s.localPort();
    Reglages("");
  }
  void TearDown() override {
    if (simulateur.state() != QProcess::NotRunning) {
      simulateur.terminate();
      simulateur.waitForFinished(5000);
    }
    DefinitPuitsDialogues(nullptr);
    DefinitWifi(nullptr);
  }
  // the "Arduino" section: the given keys, then the board at 127.0.0.2 on the chosen port
  void Reglages(const std::string& cles) {
    QFile f(QString::fromStdString(dossiers().NomFichierIni));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("[Arduino]\n" + cles + "UdpHost=127.0.0.2\nUdpPort=" + std::to_string(port) + "\n").c_str());
  }
  void Lance(const QString& script, const QStringList& options) {
    ASSERT_TRUE(QFileInfo::exists(VEX_PYTHON)) << "python3 absent";
    simulateur.setProcessChannelMode(QProcess::SeparateChannels);
    simulateur.start(VEX_PYTHON, QStringList{script, "--journal", journal} + options);
    ASSERT_TRUE(simulateur.waitForStarted(5000));
  }
  void SimulateurUdp(const QStringList& options) {
    Lance(VEX_SIMULATEUR_UDP, QStringList{"--port", QString::number(port)} + options);
    ASSERT_TRUE(Attend([&] { return !Journal('P').empty(); }, 8000)) << "simulateur_udp.py did not start";
  }
  // the HTTP board; its port
  int ServeurHttp(const QStringList& options) {
    Lance(VEX_SERVEUR_HTTP, options);
    if (!Attend([&] { return simulateur.canReadLine(); }, 8000)) return 0;
    return simulateur.readLine().trimmed().toInt();
  }
  std::vector<std::string> Journal(char genre) const { return JournalSimulateur(journal, genre); }
  // the next dialog shown, answered by reponse (true: accepted)
  template <class D>
  void Repond(const std::function<bool(D&)>& reponse, bool* vu = nullptr) {
    DefinitPuitsDialogues([reponse, vu](QDialog& d) {
      QTimer::singleShot(0, &d, [&d, reponse, vu] {
        if (vu) *vu = true;
        auto* dlg = dynamic_cast<D*>(&d);
        if (dlg && reponse(*dlg)) d.accept();
        else d.reject();
      });
    });
  }
};
