/*
 * Loads the serial window's settings from INI text held in memory, writes them back and checks
 * what survives. Lit has to replace out-of-range values, and Ecrit has to leave alone the keys of
 * other windows and the stored value behind an emptied cell. The round trip reads the written
 * TFichierIni into a second TreglagesArduino, so the comparison goes through the stored keys.
 */
#include <gtest/gtest.h>

#include "fileio/Ini.h"
#include "serie/ReglagesArduino.h"

namespace {

TEST(ReglagesArduino, ValeursHorsBornes) {
  TFichierIni ini;
  // An unlisted baud, mode, trigger or terminator falls back to a fixed choice, while the duration
  // is clamped to the nearest bound: 5000 gives 4096 here, and 0 gives 1 in the second text.
  ini.ChargeTexte("[Arduino]\nBaud=12345\nMode=7\nTrigger=-2\nTerminateur=9\nDureeMax=5000\nUnité1=mV\n");
  TreglagesArduino r;
  r.Lit(ini);
  EXPECT_EQ(r.baud, 9600);
  EXPECT_EQ(r.modeTemps, mDeclenche);
  EXPECT_EQ(r.trigger, tMontant);
  EXPECT_EQ(r.terminateur, tNone);
  EXPECT_EQ(r.dureeMax, 4096);
  EXPECT_EQ(r.com, 3);
  EXPECT_TRUE(r.pointparpoint);
  EXPECT_TRUE(r.monocoup);
  EXPECT_EQ(r.nom[4], "aX");
  EXPECT_EQ(r.unite[0], "s");
  EXPECT_EQ(r.unite[1], "");  // the other windows' key "Unité" is not this window's "Unit"
  ini.ChargeTexte("[Arduino]\nDureeMax=0\nBaud=115200\n");
  r.Lit(ini);
  EXPECT_EQ(r.dureeMax, 1);
  EXPECT_EQ(r.baud, 115200);
}

TEST(ReglagesArduino, AllerRetourEtCellulesVides) {
  TFichierIni ini;
  ini.ChargeTexte("[Arduino]\nUnité1=mV\nNom2=ancien\nMini3=-1\n");
  TreglagesArduino r;
  r.Lit(ini);
  r.port = "/dev/ttyACM1";
  r.com = 2;
  r.baud = 57600;
  r.terminateur = tCRLF;
  r.commande = {"box", "Set", "", "R"};
  r.caption = {"", "Zéro", "", ""};
  r.startCommand = "S";
  r.stopCommand = "a";
  r.dureeMax = 30;
  r.modeTemps = mRoll;
  r.pointparpoint = false;
  r.tempsArduino = r.userData = true;
  r.monocoup = false;
  r.trigger = tClavier;
  r.nom[2] = "";  // emptied cells keep what was stored
  r.mini[3] = "";
  r.nom[1] = "U";
  r.maxi[6] = "5";
  r.Ecrit(ini);
  // A fresh object: whatever it holds beyond its defaults can only come from the keys.
  TreglagesArduino l;
  l.Lit(ini);
  EXPECT_EQ(l.port, "/dev/ttyACM1");
  EXPECT_EQ(l.com, 2);
  EXPECT_EQ(l.baud, 57600);
  EXPECT_EQ(l.terminateur, tCRLF);
  EXPECT_EQ(l.commande[1], "Set");
  EXPECT_EQ(l.caption[1], "Zéro");
  EXPECT_EQ(l.commande[3], "R");
  EXPECT_EQ(l.startCommand, "S");
  EXPECT_EQ(l.stopCommand, "a");
  EXPECT_EQ(l.dureeMax, 30);
  EXPECT_EQ(l.modeTemps, mRoll);
  EXPECT_FALSE(l.pointparpoint);
  EXPECT_TRUE(l.tempsArduino);
  EXPECT_TRUE(l.userData);
  EXPECT_FALSE(l.monocoup);
  EXPECT_EQ(l.trigger, tClavier);
  EXPECT_EQ(l.nom[1], "U");
  EXPECT_EQ(l.nom[2], "ancien");
  EXPECT_EQ(l.mini[3], "-1");
  EXPECT_EQ(l.maxi[6], "5");
  EXPECT_EQ(ini.LitTexte("Arduino", "Unité1"), "mV");  // another window's key kept
  EXPECT_EQ(ini.LitTexte("Arduino", "Commande0"), "box");
  // The default 7 tells a stored false, read as 0, from a missing key.
  EXPECT_EQ(ini.LitEntier("Arduino", "Monocoup", 7), 0);
}

}  // namespace
