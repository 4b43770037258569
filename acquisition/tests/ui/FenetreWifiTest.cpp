/*
 * Drives the UDP acquisition window against a simulated board on the loopback interface. Once
 * connected, the window sends "Get" at each timer tick and decodes the answers; a point is stored
 * on each press of Start in point mode, or from each answer during a timed sweep. The board
 * numbers its answers in the first value, which lets the tests spot a lost, doubled or foreign one
 * by comparing the plot with the simulator's journal. Settings are written before the window is
 * built and read back from the ini file after it closes.
 */
#include <QAction>
#include <QButtonGroup>
#include <QClipboard>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "CarteReseau.h"
#include "data/TableGrandeurs.h"
#include "documents/ui/FormDDE.h"
#include "fileio/Ini.h"
#include "platform/LiaisonUdp.h"
#include "platform/MessagesReseau.h"
#include "text/LectureNombre.h"
#include "ui/GrapheArduino.h"
#include "ui/reseau/ArduinoWifiDlg.h"
#include "ui/reseau/ArduinoWifiForm.h"

namespace {

class FenetreWifi : public CarteReseau {
protected:
  // Channel 0 is the abscissa, index or time according to the mode; the board's values start at
  // channel 1.
  double v(TArduinoWifiForm& f, int voie, int j) { return f.graphe().monde[voie]->Valeur[j]; }
  // Counts the "Get" requests alone, so a text sent from the command box does not disturb the
  // totals. The comparison adds 1 or 0.
  int requetes() const {
    int n = 0;
    for (const auto& r : Journal('R')) n += r == "Get";
    return n;
  }
};

TEST_F(FenetreWifi, PointParPointSeulementLaCarte) {
  SimulateurUdp({"--etranger"});
  TFormDDE dde;
  SetFormDDE(&dde);
  TArduinoWifiForm f(hote);
  f.show();
  EXPECT_EQ(f.grid->rowCount(), 4);
  EXPECT_EQ(f.grid->item(0, 0)->text(), "Nom");
  EXPECT_EQ(f.grid->item(0, 1)->text(), "index");
  EXPECT_FALSE(f.TimerAcq->isActive());  // nothing before "Connexion"
  f.UdpConnectBtn->trigger();
  ASSERT_TRUE(f.Connecte()) << (dialoguesParDefaut().erreurs.empty() ? "" : dialoguesParDefaut().erreurs.back());
  EXPECT_EQ(f.liaison()->adresseLocale(), QHostAddress("127.0.0.1"));
  EXPECT_EQ(f.TimerAcq->interval(), 100);
  // The three columns are the board's X, Y and Z; the index is added by the window and is not
  // received.
  ASSERT_TRUE(Attend([&] { return f.reception().NbreColonnes == 3; }));
  EXPECT_EQ(f.labelVoie[0]->text(), "index=0");
  EXPECT_TRUE(f.labelVoie[1]->text().startsWith("X="));
  EXPECT_EQ(f.labelVoie[4]->text(), "");
  // Field 1 is the board's answer number. Waiting for it to grow before each press makes every
  // stored point come from a different answer.
  for (int i = 0; i < 7; ++i) {
    const int avant = static_cast<int>(StrToFloatPoint(f.reception().Champ(1)));
    ASSERT_TRUE(Attend([&] { return StrToFloatPoint(f.reception().Champ(1)) > avant; }));
    f.StartBtn->trigger();
  }
  // The label shows the index of the last point, counted from 0, so seven presses end at 6.
  EXPECT_EQ(f.labelVoie[0]->text(), "index=6");
  f.RazBtnClick();  // the index starts again at 0
  EXPECT_EQ(f.graphe().NbrePoints(), 0);
  // Only the window's index restarts; the board's own numbering goes on, which is why channel 1 is
  // later looked up and not expected to start at 0.
  for (int i = 0; i < 6; ++i) {
    const int avant = static_cast<int>(StrToFloatPoint(f.reception().Champ(1)));
    ASSERT_TRUE(Attend([&] { return StrToFloatPoint(f.reception().Champ(1)) > avant; }));
    f.StartBtn->trigger();
  }
  ASSERT_EQ(f.graphe().NbrePoints(), 6);
  EXPECT_TRUE(f.VexmetraBtn->isEnabled());
  // the neighbour's datagrams were there, counted and never taken
  EXPECT_FALSE(Journal('X').empty());
  EXPECT_GT(f.liaison()->etrangers, 0);
  EXPECT_TRUE(f.statut->text().startsWith("Datagrammes étrangers ignorés : ")) << f.statut->text().toStdString();
  const auto envoyees = Journal('E');
  for (int j = 0; j < 6; ++j) {
    EXPECT_EQ(v(f, 0, j), j);
    EXPECT_NE(v(f, 1, j), 999);
    // The answer number doubles as the position in the journal of sent lines, so the three values
    // can be compared with the very line that carried them.
    const int n = static_cast<int>(v(f, 1, j));
    ASSERT_LT(n, static_cast<int>(envoyees.size()));
    EXPECT_EQ(Champs(envoyees[n]), (std::vector<double>{v(f, 1, j), v(f, 2, j), v(f, 3, j)}));
  }
  // Calls the timer's slot directly, so the picture shows the last points without waiting for a
  // tick.
  f.TimerGrapheTimer();
  QDir().mkpath("png");
  f.grab().save("png/fenetre_wifi_point.png");
  // the command box and buttons send their text alone
  f.CommandeEdit->setText("Zero");
  f.EnvoiBtnClick();
  ASSERT_TRUE(Attend([&] {
    const auto recus = Journal('R');
    return std::find(recus.begin(), recus.end(), "Zero") != recus.end();  // among the requests that go on
  }));
  f.VexmetraBtnClick();
  EXPECT_FALSE(f.isVisible());
  EXPECT_FALSE(f.Connecte());
  EXPECT_FALSE(f.liaison()->Ouverte());  // closing unbinds
  // Comparing the whole list checks the order of the calls to the host and that no other was made.
  EXPECT_EQ(hote.appels,
            (QStringList{"GrandeursOpen", "GrapheOpen", "ModifConfigAcq", "MontreBoutonAcquisition", "TableauTransfere"}));
  EXPECT_EQ(ctx().genreAcquisition, 10);
  ASSERT_EQ(ctx().NbrePages, 1);
  EXPECT_EQ(ctx().page(1).nmes(), 6);
  for (const char* nom : {"index", "X", "Y", "Z"}) EXPECT_GE(IndexNom(nom), 0) << nom;
  // reopened: "Connexion" again
  const int avant = requetes();
  f.show();
  // Three periods of 100 ms: a window that resumed its requests on being shown would have sent
  // some by now.
  Patiente(300);
  EXPECT_EQ(requetes(), avant);
  SetFormDDE(nullptr);
}

// requests every 33 ms in a single sweep: one point per answer, in order; Stop leaves the requests running
TEST_F(FenetreWifi, MonocoupNiPerduNiDouble) {
  // Time mode with a single sweep of 1 s.
  Reglages("PointParPoint=0\nMode=0\nDureeMax=1\n");
  SimulateurUdp({});
  TArduinoWifiForm f(hote);
  f.show();
  EXPECT_EQ(f.grid->item(0, 1)->text(), "Temps");
  // Tech stays 0 while no period has been chosen, and PeriodeTemps then falls back to 100 ms.
  EXPECT_EQ(f.Tech, 0);
  EXPECT_EQ(f.PeriodeTemps(), 100);
  Repond<TArduinoWifiDlg>([](TArduinoWifiDlg& d) {
    EXPECT_EQ(d.TechSE->value(), 100);
    EXPECT_EQ(d.TechSE->minimum(), 33);
    d.TechSE->setValue(33);
    return true;
  });
  f.ToolsBtnClick();
  EXPECT_EQ(f.Tech, 33);
  f.UdpConnectBtn->trigger();
  ASSERT_TRUE(f.Connecte());
  EXPECT_FALSE(f.TimerAcq->isActive());  // time mode: the requests start with the acquisition
  f.StartBtn->trigger();
  EXPECT_EQ(f.TimerAcq->interval(), 33);
  EXPECT_EQ(f.grid->item(3, 1)->text(), "1");
  ASSERT_TRUE(Attend([&] { return !f.reception().tempsActif; }, 6000));
  const int n = f.graphe().NbrePoints();
  EXPECT_GT(n, 5);
  // At 33 ms, 31 points fit from 0 to 990 ms, and one more at 1,023 ms ends the sweep, which makes
  // 32 at most. The lower bound is loose, to allow for a slow machine.
  EXPECT_LE(n, 32);
  for (int j = 1; j < n; ++j) {
    EXPECT_EQ(v(f, 1, j), v(f, 1, j - 1) + 1) << j;  // one point per answer, none lost or doubled
    EXPECT_GE(v(f, 0, j), v(f, 0, j - 1));
  }
  // The sweep ends with the first point past 1 s, and that point is kept: the last time is over
  // the limit, the one before it is not.
  EXPECT_GT(v(f, 0, n - 1), 1);
  EXPECT_LE(v(f, 0, n - 2), 1);
  EXPECT_TRUE(QFileInfo::exists(tmp.path() + "/VexmetraArduino0.csv"));
  // after the sweep: the requests go on, their answers change nothing
  const int avant = requetes();
  // More requests must be seen first, or an unchanged point count would prove nothing.
  EXPECT_TRUE(Attend([&] { return requetes() > avant + 3; }));
  EXPECT_EQ(f.graphe().NbrePoints(), n);
  f.close();
  TFichierIni ini(dossiers().NomFichierIni);
  // The chosen period is not saved.
  EXPECT_FALSE(ini.CleExiste("Arduino", "Tech"));
  EXPECT_EQ(ini.LitTexte("Arduino", "Nom0"), "Temps");
}

TEST_F(FenetreWifi, SilencePortOccupeEtDatagrammeEnorme) {
  // the port taken by another program
  QUdpSocket autre;
  ASSERT_TRUE(autre.bind(QHostAddress("127.0.0.1"), static_cast<quint16>(port)));
  TArduinoWifiForm f(hote);
  f.show();
  f.UdpConnectBtnClick();
  EXPECT_FALSE(f.Connecte());
  ASSERT_FALSE(dialoguesParDefaut().erreurs.empty());
  EXPECT_EQ(dialoguesParDefaut().erreurs.back(), qs(MsgPortUdpUtilise).arg(port).toStdString());
  // Freeing the port lets the same window connect on its next attempt, without being rebuilt.
  autre.close();
  // a board that never answers: nothing, and the window goes on
  SimulateurUdp({"--silence", "--duree", "1.5"});
  f.UdpConnectBtnClick();
  // Connected means here that the socket is open, as UDP has no handshake: a silent board does not
  // prevent it.
  ASSERT_TRUE(f.Connecte());
  EXPECT_TRUE(Attend([&] { return requetes() > 2; }));
  // -1 is the state before any answer has been decoded.
  EXPECT_EQ(f.reception().NbreColonnes, -1);
  EXPECT_EQ(f.labelVoie[1]->text(), "");
  f.close();
  // The simulator stops by itself after its set duration, and it must be gone before another one
  // is started.
  ASSERT_TRUE(simulateur.waitForFinished(5000));
  // a datagram of 65,507 bytes: its first line only
  SimulateurUdp({"--enorme", "--nombre", "1"});
  f.show();
  f.UdpConnectBtnClick();
  // 65,507 bytes is the largest UDP payload over IPv4: 65,535 less 20 for the IP header and 8 for
  // the UDP header.
  ASSERT_TRUE(Attend([&] { return f.reception().NbreColonnes > 0; }));
  EXPECT_EQ(f.reception().NbreChamps(), 3);
  EXPECT_EQ(f.reception().Champ(3), "0");
}

TEST_F(FenetreWifi, DialogueEtReglages) {
  Reglages("Get=\nCommande1=A\nCaption1=Un\n");
  TArduinoWifiForm f(hote);
  f.show();
  // An empty request in the ini file is replaced by "Get"; clearing the field in the dialogue
  // gives the same result further down.
  EXPECT_EQ(f.reglages.getCommand, "Get");
  EXPECT_EQ(f.SendBtn[1]->text(), "Un");
  // typed keys: letters refused in the address, '.' in the port; a port out of range taken as nothing at all
  Repond<TArduinoWifiDlg>([&](TArduinoWifiDlg& d) {
    d.groupeMode->button(1)->click();
    EXPECT_TRUE(d.GroupeTemps->isVisible());
    EXPECT_TRUE(d.MemoTemps->isVisible());
    EXPECT_FALSE(d.MemoPoint->isVisible());
    d.HostEdit->clear();
    // Simulated key presses go through the field's validator, which setText would bypass, so the
    // two letters are dropped one by one.
    QTest::keyClicks(d.HostEdit, "10.a0.0.7b");
    EXPECT_EQ(d.HostEdit->text(), "10.0.0.7");
    d.PortEdit->clear();
    // The refused dot leaves 70000, above the limit of 65535; the fault is reported when the
    // dialogue is accepted.
    QTest::keyClicks(d.PortEdit, "70.000");
    EXPECT_EQ(d.PortEdit->text(), "70000");
    d.dureeMaxSE->setValue(30);
    d.BoutonAide->click();
    QDir().mkpath("png");
    d.grab().save("png/dialogue_wifi.png");
    return true;
  });
  f.ToolsBtnClick();
  // The bad port rejects the whole dialogue: mode, the 30 entered as duration and address all keep
  // their former values.
  EXPECT_EQ(dialoguesParDefaut().erreurs.back(), MsgPortIncorrect);
  EXPECT_EQ(hote.appels, QStringList{"Aide"});
  EXPECT_TRUE(f.reglages.pointparpoint);
  EXPECT_EQ(f.reglages.dureeMax, 15);
  EXPECT_EQ(f.reglages.host, "127.0.0.2");
  // The second dialogue opens on the stored settings, so the refused port must not reappear.
  Repond<TArduinoWifiDlg>([&](TArduinoWifiDlg& d) {
    EXPECT_EQ(d.PortEdit->text(), QString::number(port));
    d.groupeMode->button(1)->click();
    d.groupeModeTemps->button(mRoll)->click();
    d.HostEdit->setText("10.0.0.7");
    d.PortEdit->setText("4210");
    d.GetEdit->clear();
    d.SendGrid->item(1, 2)->setText("B");
    return true;
  });
  f.ToolsBtnClick();
  EXPECT_FALSE(f.reglages.pointparpoint);
  EXPECT_EQ(f.reglages.modeTemps, mRoll);
  EXPECT_EQ(f.reglages.getCommand, "Get");
  EXPECT_FALSE(f.panneauLabels->isVisible());
  EXPECT_EQ(f.grid->item(0, 1)->text(), "Temps");
  EXPECT_EQ(f.grid->item(1, 1)->text(), "s");
  EXPECT_TRUE(f.SendBtn[2]->isVisible());
  // Saves the settings accepted from the second dialogue; the roll mode is stored as the number 2.
  f.close();
  TFichierIni ini(dossiers().NomFichierIni);
  EXPECT_EQ(ini.LitTexte("Arduino", "UdpHost"), "10.0.0.7");
  EXPECT_EQ(ini.LitEntier("Arduino", "UdpPort", 0), 4210);
  EXPECT_EQ(ini.LitTexte("Arduino", "Get"), "Get");
  EXPECT_EQ(ini.LitEntier("Arduino", "Mode", -1), 2);
  EXPECT_EQ(ini.LitTexte("Arduino", "Commande2"), "B");
  EXPECT_EQ(ini.LitTexte("Arduino", "Unité0"), "s");
}

}  // namespace
