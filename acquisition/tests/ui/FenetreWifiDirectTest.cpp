#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <cmath>

#include "CarteReseau.h"
#include "platform/ClientHttp.h"
#include "platform/MessagesReseau.h"
#include "text/LectureNombre.h"
#include "ui/GrapheArduino.h"
#include "ui/reseau/ArduinoWifiDirectForm.h"
#include "ui/reseau/ArduinoWifiDlg.h"
#include "ui/reseau/MessagesWifi.h"

namespace {

class FenetreWifiDirect : public CarteReseau {
protected:
  void SetUp() override {
    CarteReseau::SetUp();
    wifiFaux.vus = {{"Home", false, 80}, {"ESP32-lab", true, 60}, {"ESP-2", true, 40}, {"esp-board", true, 90}};
  }
  // the board's page served on 127.0.0.1
  void Carte(TArduinoWifiDirectForm& f, const QStringList& options) {
    const int p = ServeurHttp(options);
    ASSERT_GT(p, 0) << "serveur_http.py did not start";
    f.reglages.host = "127.0.0.1";
    f.http()->port = p;
  }
  // the choice of network answered with the given one
  void Choisit(const QString& reseau, QStringList* offerts = nullptr, QString* propose = nullptr) {
    Repond<QInputDialog>([=](QInputDialog& d) {
      if (offerts) *offerts = d.comboBoxItems();
      if (propose) *propose = d.textValue();
      d.setTextValue(reseau);
      return true;
    });
  }
  // the paths the board was asked for, and whether two were ever asked at once
  std::vector<std::string> Chemins(bool& ensemble) const {
    std::vector<std::string> r;
    ensemble = false;
    for (const auto& l : Journal('R')) {
      const auto b = l.rfind(' ');
      r.push_back(l.substr(0, b));
      ensemble = ensemble || l.substr(b + 1) != "1";
    }
    return r;
  }
};

TEST(AdresseCarte, LaCommandeNeChangeJamaisLHote) {
  struct Cas {
    const char *hote, *commande, *url;
  };
  const Cas cas[] = {
      {"192.168.4.1", "L", "http://192.168.4.1/L"},
      {"192.168.4.1", "", "http://192.168.4.1/"},
      {"192.168.4.1", "@autre.org/L", "http://192.168.4.1/@autre.org/L"},
      {"192.168.4.1", "/autre.org/x", "http://192.168.4.1//autre.org/x"},
      {"192.168.4.1", "L?a=1#b", "http://192.168.4.1/L%3Fa=1%23b"},
      {"192.168.4.1", "a b", "http://192.168.4.1/a%20b"},
      {"", "L", ""},
      {"1.2.3.4/x", "L", ""},
      {"1.2.3.4@autre.org", "L", ""},
  };
  for (const auto& c : cas) {
    const QUrl u = TclientHttp::Adresse(c.hote, c.commande);
    EXPECT_EQ(u.toString(QUrl::FullyEncoded), QString(c.url)) << c.hote << " " << c.commande;
    if (!u.isEmpty()) {
      EXPECT_EQ(u.host(), c.hote);
    }
  }
}

TEST_F(FenetreWifiDirect, ChoixDuReseauPuisPointParPoint) {
  TArduinoWifiDirectForm f(hote);
  f.show();
  EXPECT_EQ(f.reglages.getCommand, "L");
  EXPECT_EQ(f.reglages.host, HotePointAccesDefaut);
  Carte(f, {"--fixe", "12.5,3.2\\nautre,ligne"});
  QStringList offerts;
  QString propose;
  Choisit("ESP-2", &offerts, &propose);
  f.UdpConnectBtn->trigger();
  // only the board networks, "esp-board" not among them; the first proposed
  EXPECT_EQ(offerts, (QStringList{"ESP32-lab", "ESP-2"}));
  EXPECT_EQ(propose, "ESP32-lab");
  EXPECT_EQ(wifiFaux.appels, (QStringList{"Liste", "Rejoint ESP-2"}));
  EXPECT_FALSE(f.Connecte());
  // no request before the association, not even a command
  f.CommandeEdit->setText("Z");
  f.EnvoiBtnClick();
  Patiente(300);
  EXPECT_TRUE(Journal('R').empty());
  ASSERT_TRUE(Attend([&] { return f.Connecte(); }, 3000));
  EXPECT_EQ(f.statut->text(), qs(MsgConnecteA).arg("ESP-2"));
  EXPECT_EQ(f.TimerAcq->interval(), 200);
  ASSERT_TRUE(Attend([&] { return f.reception().NbreColonnes == 2; }));
  EXPECT_EQ(f.graphe().monde[1]->valeurC, 12.5);
  EXPECT_EQ(f.graphe().monde[2]->valeurC, 3.2);
  EXPECT_EQ(f.labelVoie[1]->text(), "X=12.5 ");
  QDir().mkpath("png");
  f.grab().save("png/fenetre_wifi_direct.png");
  bool ensemble = false;
  for (const auto& c : Chemins(ensemble)) EXPECT_EQ(c, "/L");
  EXPECT_FALSE(ensemble);
  // closing leaves the network it joined; the choice is proposed again
  f.close();
  EXPECT_EQ(wifiFaux.appels.back(), "Quitte ESP-2");
  EXPECT_FALSE(f.Connecte());
  Choisit("ESP32-lab", nullptr, &propose);
  f.UdpConnectBtnClick();
  EXPECT_EQ(propose, "ESP-2");
  f.close();
  EXPECT_EQ(wifiFaux.appels.back(), "Quitte ESP32-lab");
}

TEST_F(FenetreWifiDirect, SansReseauESPOuRefus) {
  TArduinoWifiDirectForm f(hote);
  f.show();
  wifiFaux.vus = {{"Home", false, 80}, {"esp-board", true, 90}};
  f.UdpConnectBtnClick();
  EXPECT_EQ(dialoguesParDefaut().erreurs.back(), MsgAucunReseauESP);
  EXPECT_EQ(wifiFaux.appels, QStringList{"Liste"});
  wifiFaux.vus = {{"ESP32-lab", true, 60}};
  wifiFaux.refus = "Connexion au réseau ESP32-lab refusée : Not authorized";
  Choisit("ESP32-lab");
  f.UdpConnectBtnClick();
  EXPECT_EQ(dialoguesParDefaut().erreurs.back(), wifiFaux.refus.toStdString());
  EXPECT_FALSE(f.Connecte());
  EXPECT_FALSE(f.TimerAcq->isActive());
  f.close();
  EXPECT_EQ(wifiFaux.appels.filter("Quitte").size(), 0);  // nothing joined, nothing left
}

// no NetworkManager: the French reason, then the desktop's tool and "Déjà connecté"; the pages and their failures
TEST_F(FenetreWifiDirect, DejaConnectePagesEtErreurs) {
  wifiFaux.service = false;
  TArduinoWifiDirectForm f(hote);
  f.show();
  Carte(f, {});
  EXPECT_FALSE(f.DejaConnecteBtn->isVisible());
  f.UdpConnectBtnClick();
  EXPECT_EQ(dialoguesParDefaut().erreurs.back(), ("absent\n" + qs(MsgRejoindreAuBureau)).toStdString());
  EXPECT_TRUE(f.DejaConnecteBtn->isVisible());
  EXPECT_FALSE(f.Connecte());
  f.DejaConnecteBtn->trigger();
  ASSERT_TRUE(f.Connecte());
  ASSERT_TRUE(Attend([&] { return f.reception().NbreColonnes == 2; }));
  struct Cas {
    const char* commande;
    double x, y;  // the values after the page (NaN: unreadable); the previous ones when the page failed
    std::string_view etat;
  };
  const Cas cas[] = {
      {"H", 12.5, 3.2, ""},                  // HTML: the script never written
      {"texte", NAN, NAN, ""},               // no number
      {"gros", 1, 2, MsgPageCoupee},         // cut at 64 KiB
      {"absent", 1, 2, "Erreur HTTP 404"},   // no values
      {"redirige", 1, 2, "Redirection non suivie : /L"},
      {"lent", 1, 2, MsgDelaiDepasse},       // the 1 s time-out
  };
  for (const auto& c : cas) {
    f.reglages.getCommand = c.commande;
    const int avant = f.pagesRecues;
    // the page of this command, not one asked before
    ASSERT_TRUE(Attend([&] { return f.pagesRecues > avant + 1; }, 6000)) << c.commande;
    const auto& m = f.graphe().monde;
    if (std::isnan(c.x)) {
      EXPECT_TRUE(std::isnan(m[1]->valeurC) && std::isnan(m[2]->valeurC)) << c.commande;
    } else {
      EXPECT_EQ(m[1]->valeurC, c.x) << c.commande;
      EXPECT_EQ(m[2]->valeurC, c.y) << c.commande;
    }
    EXPECT_EQ(f.statut->text().toStdString(), c.etat) << c.commande;
  }
  // the slow page: ticks skipped while it was pending
  EXPECT_GT(f.requetesSautees, 0);
  f.close();
}

// a sweep at 200 ms: one point per page, in order, never two requests in flight
TEST_F(FenetreWifiDirect, BalayageAuRythmeDesPages) {
  Reglages("PointParPoint=0\nMode=0\nDureeMax=1\n");
  wifiFaux.associeApres = 1;
  TArduinoWifiDirectForm f(hote);
  f.show();
  Carte(f, {});
  Repond<TArduinoWifiDlg>([](TArduinoWifiDlg& d) {
    EXPECT_EQ(d.TechSE->minimum(), 100);
    EXPECT_FALSE(d.PortEdit->isVisible());
    d.TechSE->setValue(200);
    return true;
  });
  f.ToolsBtnClick();
  Choisit("ESP32-lab");
  f.UdpConnectBtnClick();
  ASSERT_TRUE(Attend([&] { return f.Connecte(); }, 3000));
  f.StartBtnClick();
  ASSERT_TRUE(Attend([&] { return !f.reception().tempsActif; }, 6000));
  const int n = f.graphe().NbrePoints();
  EXPECT_GE(n, 2);
  EXPECT_LE(n, 6);
  for (int j = 1; j < n; ++j) EXPECT_EQ(f.graphe().monde[1]->Valeur[j], f.graphe().monde[1]->Valeur[j - 1] + 1);
  bool ensemble = true;
  Chemins(ensemble);
  EXPECT_FALSE(ensemble);
  f.close();
  EXPECT_EQ(wifiFaux.appels.back(), "Quitte ESP32-lab");
}

// without NetworkManager (as on the build machines) the service's answer is a French reason
TEST(WifiSysteme, ServiceAbsentDitPourquoi) {
  auto w = WifiNetworkManager();
  std::vector<TreseauWifi> vus;
  QString erreur;
  if (!w->Liste(vus, erreur)) {
    const QString debut = qs(MsgWifiIndisponible).arg("");
    EXPECT_TRUE(erreur.startsWith(debut) || erreur == qs(MsgWifiAucuneCarte)) << erreur.toStdString();
  }
  QString e;
  EXPECT_EQ(w->EtatConnexion(e), IWifi::Aucun);
  w->Quitte();  // nothing joined: nothing done
}

}  // namespace
