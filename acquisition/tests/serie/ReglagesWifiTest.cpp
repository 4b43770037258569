/*
 * Checks the settings of the two network windows, UDP and access point, which live in the same
 * [Arduino] section as the serial window's. Each kind has its own host and request keys, but the
 * grid, commands, duration and mode are common, so the last Ecrit wins for those. The saved text
 * is reloaded into another TFichierIni before it is read back.
 */
#include <gtest/gtest.h>

#include "fileio/Ini.h"
#include "serie/ReglagesWifi.h"

namespace {

TEST(ReglagesWifi, DefautsEtRequeteVide) {
  TFichierIni ini;
  // A request key that is present but empty counts as absent, so each kind gets its own default,
  // "Get" or "L". Port 70000 is above 65535 and falls back to 2390.
  ini.ChargeTexte("[Arduino]\nGet=\nWifiDirectGet=\nUdpPort=70000\nMode=5\nUnit1=V\n");
  TreglagesWifi udp(TcarteReseau::Udp), ap(TcarteReseau::PointAcces);
  udp.Lit(ini);
  ap.Lit(ini);
  EXPECT_EQ(udp.getCommand, "Get");
  EXPECT_EQ(ap.getCommand, "L");
  EXPECT_EQ(udp.port, 2390);
  EXPECT_EQ(udp.host, HoteUdpDefaut);
  EXPECT_EQ(ap.host, HotePointAccesDefaut);
  EXPECT_EQ(udp.modeTemps, mDeclenche);
  EXPECT_EQ(udp.unite[1], "");  // the serial window's "Unit" is not these windows' "Unité"
  EXPECT_EQ(udp.nom[0], "t");
}

TEST(ReglagesWifi, AllerRetourDansLaSectionPartagee) {
  TFichierIni ini;
  ini.ChargeTexte("[Arduino]\nBaud=57600\nNom2=ancien\nUnit1=V\n");
  TreglagesWifi udp(TcarteReseau::Udp);
  udp.Lit(ini);
  udp.host = "10.0.0.7";
  udp.port = 4210;
  udp.getCommand = "Lire";
  udp.commande = {"box", "Set", "", "R"};
  udp.caption = {"", "Zéro", "", ""};
  udp.dureeMax = 30;
  udp.modeTemps = mRoll;
  udp.pointparpoint = false;
  udp.nom[2] = "";  // an empty cell keeps the stored value
  udp.unite[1] = "mV";
  udp.mini[3] = "-1";
  udp.Ecrit(ini);
  // This object never calls Lit, so Ecrit puts its defaults over the shared keys: the duration
  // goes from 30 back to 15 and Nom2 becomes "Y". Its empty commands replace "Set", whereas its
  // empty unit cell leaves "mV" stored.
  TreglagesWifi ap(TcarteReseau::PointAcces);
  ap.host = "192.168.4.2";
  ap.getCommand = "M";
  ap.Ecrit(ini);
  TFichierIni relu;
  relu.ChargeTexte(ini.Texte());
  TreglagesWifi u2(TcarteReseau::Udp), a2(TcarteReseau::PointAcces);
  u2.Lit(relu);
  a2.Lit(relu);
  EXPECT_EQ(u2.host, "10.0.0.7");
  EXPECT_EQ(u2.port, 4210);
  EXPECT_EQ(u2.getCommand, "Lire");
  EXPECT_EQ(a2.host, "192.168.4.2");
  EXPECT_EQ(a2.getCommand, "M");
  // the access-point window wrote after the UDP one: the shared keys are its own
  EXPECT_EQ(u2.commande[1], "");
  EXPECT_EQ(u2.dureeMax, 15);
  EXPECT_EQ(relu.LitTexte("Arduino", "Unité1"), "mV");
  EXPECT_EQ(relu.LitTexte("Arduino", "Unit1"), "V");
  EXPECT_EQ(relu.LitTexte("Arduino", "Nom2"), "Y");  // the second window's grid
  EXPECT_EQ(relu.LitEntier("Arduino", "Baud", 0), 57600);
  EXPECT_FALSE(relu.CleExiste("Arduino", "Tech"));
  // udp still holds the values set above, so writing it again brings the shared keys back.
  udp.Ecrit(relu);
  u2.Lit(relu);
  EXPECT_EQ(u2.commande, (std::array<std::string, 4>{"", "Set", "", "R"}));  // the box's command is written only
  EXPECT_EQ(u2.caption[1], "Zéro");
  EXPECT_EQ(u2.dureeMax, 30);
  EXPECT_EQ(u2.modeTemps, mRoll);
  EXPECT_FALSE(u2.pointparpoint);
  EXPECT_EQ(u2.mini[3], "-1");
}

TEST(ReglagesWifi, PortTape) {
  struct Cas {
    const char* texte;
    bool bon;
    int port;
  };
  // Spaces around the number are accepted, but the rest must be a whole number from 1 to 65535.
  // The twenty-digit row exceeds even a 64-bit integer and must be refused, not wrapped.
  const Cas cas[] = {{"2390", true, 2390}, {" 1 ", true, 1},      {"65535", true, 65535}, {"0", false, 0},
                     {"65536", false, 0},  {"23.9", false, 0},    {"", false, 0},         {"-5", false, 0},
                     {"2390a", false, 0},  {"99999999999999999999", false, 0}};
  for (const auto& c : cas) {
    int p = 0;
    EXPECT_EQ(LitPortUdp(c.texte, p), c.bon) << c.texte;
    if (c.bon) {
      EXPECT_EQ(p, c.port);
    }
  }
}

}  // namespace
