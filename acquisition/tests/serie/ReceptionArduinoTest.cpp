#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "serie/ReceptionArduino.h"
#include "text/LectureNombre.h"

namespace {

struct ActionsMemoire : IActionsArduino {
  std::vector<std::string> commandes;
  int fins = 0, relances = 0, vitesse = 0, maximum = 0;
  void EnvoieCommande(const std::string& c) override { commandes.push_back(c); }
  void FinAcquisition() override { ++fins; }
  void RelanceRelaxe() override { ++relances; }
  void AvertitVitesse() override { ++vitesse; }
  void MaximumAtteint() override { ++maximum; }
};

class Reception : public ::testing::Test {
protected:
  ActionsMemoire actions;
  std::int64_t ms = 1000000;  // the fake clock
  TreceptionArduino r{actions, [this] { return ms; }};
  void ligne(const std::string& l) { r.RecoitOctets(l + "\r\n"); }
  double v(int voie, int j) const { return r.graphe.monde[voie]->Valeur[j]; }
  void temps(TModeTemporel mode, TTrigger trig = tClavier) {
    r.pointparpoint = false;
    r.modeTemps = mode;
    r.trigger = trig;
  }
};

TEST_F(Reception, DecoupageDesLignes) {
  struct Cas {
    std::string octets;
    std::vector<std::string> champs;
  };
  const Cas cas[] = {
      {"1.5, 2,3\r", {"1.5", "2", "3"}},
      {"1,5;2\r", {"1", "5;2"}},
      {"\"a,b\",2\r", {"a,b", "2"}},
      {"\"x\"\"y\"\r", {"x\"y"}},
      {"\"ouvert,1\r", {"ouvert,1"}},
      {"1,,3,\r", {"1", "", "3", ""}},
      {std::string("1\0,\t2\n\r", 7), {"1", "2"}},
      {"4\r\r\n\r", {"4"}},  // CR alone: no line
  };
  for (const auto& c : cas) {
    r.RecoitOctets(c.octets);
    ASSERT_EQ(r.NbreChamps(), static_cast<int>(c.champs.size())) << c.octets;
    for (size_t i = 0; i < c.champs.size(); ++i) EXPECT_EQ(r.Champ(static_cast<int>(i) + 1), c.champs[i]) << c.octets;
  }
  EXPECT_EQ(r.Champ(0), "");
  EXPECT_EQ(r.Champ(99), "");
}

// each field read as the general reading does, whether the split reads it at once or not
TEST_F(Reception, ValeursDesChamps) {
  struct Cas {
    const char* champ;
    double valeur;  // NaN: unreadable
  };
  const Cas cas[] = {{"12.5", 12.5}, {"-3", -3},     {"+1.5", 1.5},   {"-.5", -0.5},  {".25", 0.25},
                     {"1e3", 1000},  {"2E-2", 0.02}, {"1.5.3", NAN},  {"0x10", NAN},  {"inf", NAN},
                     {"-", NAN},     {"", NAN},      {"1e999", NAN},  {"1e-999", 0},  {"7a", NAN},
                     {"\"4\"", 4},   {"007", 7},     {"99999999999999999999", 1e20}, {"-0", -0.0},
                     // decimals of up to 15 digits and longer ones, against the compiler's reading of the literal
                     {"0.1", 0.1},   {"-0.0", -0.0}, {"5.", 5},       {"5.12", 5.12}, {"-999.999", -999.999},
                     {"123456789012.345", 123456789012.345},          {"0.000000000000001", 1e-15},
                     {"0.0000000000000001", 1e-16},                   {"1234567890123.4567", 1234567890123.4567},
                     {"0.30000000000000004", 0.30000000000000004},    {"9007199254740993.5", 9007199254740993.5}};
  for (const auto& c : cas) {
    r.RecoitOctets(std::string("0,") + c.champ + ",9\r");
    ASSERT_EQ(r.NbreChamps(), 3) << c.champ;
    const double v = r.ValeurChamp(2);
    if (std::isnan(c.valeur)) EXPECT_TRUE(std::isnan(v)) << c.champ;
    else EXPECT_EQ(v, c.valeur) << c.champ;
    EXPECT_EQ(std::signbit(v), std::signbit(c.valeur)) << c.champ;
    EXPECT_EQ(r.ValeurChamp(3), 9) << c.champ;
  }
  EXPECT_TRUE(std::isnan(r.ValeurChamp(4)));
  EXPECT_TRUE(std::isnan(r.ValeurChamp(0)));
}

// The same bytes give the same fields and warnings whatever the pieces the port delivers them in; the fields stay
// readable once the bytes read are gone, and a line under way leaves the last line's fields as they were.
TEST(LignesArduino, MemesChampsQuelsQueSoientLesMorceaux) {
  struct Lignes : TlignesArduino {
    std::vector<std::vector<std::string>> champs;
    std::vector<std::vector<double>> valeurs;
    int alertes = 0;
    void LigneRecue() override {
      champs.emplace_back();
      valeurs.emplace_back();
      for (int i = 1; i <= NbreChamps(); ++i) {
        champs.back().emplace_back(Champ(i));
        valeurs.back().push_back(ValeurChamp(i));
      }
    }
    void CaractereInattendu() override { ++alertes; }
  };
  const std::string octets =
      "20470,812,512\r\n0,-7,3\r\n-0,-00,5\r\n123456789012345678,1234567890123456789,99999999\r\n1.5,2.25,-.5\r\n"
      "1e3,2E-2\r\n-,5,,\r\n 8 , 9\r\n\"a,b\",1\r\n12345678,1,2\r\n7a,+1\r\n1,123456789\r\n123456,12345678\r\n"
      "1,,2\r\n,5\r\n5,\r\n" +
      std::string(LongueurMaxLigne - 2, '1') + ",2\r\n3\r";
  Lignes entier;  // the bytes one by one: every line assembled
  for (char c : octets) entier.RecoitOctets(std::string_view(&c, 1));
  ASSERT_EQ(entier.champs.size(), 18u);
  EXPECT_EQ(entier.champs[3], (std::vector<std::string>{"123456789012345678", "1234567890123456789", "99999999"}));
  EXPECT_EQ(entier.valeurs[0], (std::vector<double>{20470, 812, 512}));
  EXPECT_EQ(entier.valeurs[3][0], 123456789012345678.0);
  EXPECT_EQ(entier.valeurs[9], (std::vector<double>{12345678, 1, 2}));
  EXPECT_EQ(entier.valeurs[11], (std::vector<double>{1, 123456789}));
  EXPECT_EQ(entier.valeurs[12], (std::vector<double>{123456, 12345678}));
  EXPECT_EQ(entier.champs[16][0].size(), static_cast<size_t>(LongueurMaxLigne - 2));
  EXPECT_EQ(entier.alertes, 5);  // the letters e, E, a, b, a
  for (size_t taille : {size_t{3}, size_t{7}, size_t{16}, size_t{40}, size_t{4096}, octets.size()}) {
    SCOPED_TRACE(taille);
    Lignes l;
    for (size_t p = 0; p < octets.size(); p += taille) {
      std::string morceau = octets.substr(p, taille);
      l.RecoitOctets(morceau);
      const std::vector<std::string> derniers(l.champs.empty() ? std::vector<std::string>{} : l.champs.back());
      morceau.assign(morceau.size(), 'x');  // the bytes read are gone
      std::vector<std::string> lus;
      for (int i = 1; i <= l.NbreChamps(); ++i) lus.emplace_back(l.Champ(i));
      EXPECT_EQ(lus, derniers);
    }
    EXPECT_EQ(l.champs, entier.champs);
    ASSERT_EQ(l.valeurs.size(), entier.valeurs.size());
    for (size_t k = 0; k < l.valeurs.size(); ++k)
      for (size_t i = 0; i < l.valeurs[k].size(); ++i) {
        const double a = l.valeurs[k][i], b = entier.valeurs[k][i];
        EXPECT_TRUE(a == b || (std::isnan(a) && std::isnan(b))) << k << " " << i;
        EXPECT_EQ(std::signbit(a), std::signbit(b)) << k << " " << i;
      }
    EXPECT_EQ(l.alertes, entier.alertes);
    l.RecoitOctets("4,5");  // under way
    EXPECT_EQ(l.NbreChamps(), 1);
    EXPECT_EQ(l.Champ(1), "3");
  }
}

TEST_F(Reception, LignePointParPoint) {
  ligne("1.5, 2,3");
  EXPECT_EQ(r.NbreColonnes, 3);
  EXPECT_EQ(r.graphe.monde[1]->valeurC, 1.5);
  EXPECT_EQ(r.graphe.monde[3]->valeurC, 3);
  ligne("1,5;2");
  EXPECT_EQ(r.NbreColonnes, 2);
  EXPECT_EQ(r.graphe.monde[1]->valeurC, 1);
  EXPECT_TRUE(std::isnan(r.graphe.monde[2]->valeurC));
  ligne("1,2,3,4,5,6,7,8");
  EXPECT_EQ(r.NbreColonnes, 6);
  EXPECT_EQ(r.graphe.monde[6]->valeurC, 6);
  ligne("nan,1e999,-1e999");
  EXPECT_TRUE(std::isnan(r.graphe.monde[1]->valeurC));
  EXPECT_FALSE(std::isfinite(r.graphe.monde[2]->valeurC));
  r.RecoitOctets("\r");  // CR alone changes nothing
  EXPECT_EQ(r.NbreColonnes, 3);
  EXPECT_EQ(actions.vitesse, 5);  // n, a, n, e, e: letters warn of a wrong speed
  EXPECT_EQ(r.indiceCourant, 0);  // nothing recorded without Start
}

TEST_F(Reception, LigneTropLongueTronquee) {
  r.RecoitOctets(std::string(10000, '7'));
  r.RecoitOctets("\r");
  ASSERT_EQ(r.NbreChamps(), 1);
  EXPECT_EQ(r.Champ(1).size(), static_cast<size_t>(LongueurMaxLigne));
  ligne("2,3");
  EXPECT_EQ(r.Champ(1), "2");
}

TEST_F(Reception, PointsEnregistresParStart) {
  ligne("10,20");
  r.DemarrePoint();
  ligne("11,21");
  r.DemarrePoint();
  EXPECT_EQ(r.indiceCourant, 2);
  EXPECT_EQ(r.graphe.NbrePoints(), 2);
  EXPECT_EQ(v(0, 0), 0);
  EXPECT_EQ(v(0, 1), 1);
  EXPECT_EQ(v(2, 1), 21);
  // typed abscissa, the index when unreadable
  r.userData = true;
  r.donneeUtilisateur = 2.5;
  r.DemarrePoint();
  r.donneeUtilisateur = NAN;
  ligne("12,22");
  r.DemarrePoint();
  EXPECT_EQ(v(0, 2), 2.5);
  EXPECT_EQ(v(0, 3), 3);
  EXPECT_FALSE(r.TraitementsPossible());
  r.DemarrePoint();
  r.DemarrePoint();
  EXPECT_TRUE(r.TraitementsPossible());
  EXPECT_TRUE(actions.commandes.empty());
}

TEST_F(Reception, CommandeDePointBorneeA8192) {
  r.startCommand = "P";
  r.DemarrePoint();
  EXPECT_EQ(actions.commandes, std::vector<std::string>{"P"});
  EXPECT_EQ(r.indiceCourant, 0);  // the answer is the point
  std::string lignes;
  for (int i = 0; i < NbreMaxArduino + 5; ++i) lignes += std::to_string(i) + ",1\r\n";
  r.RecoitOctets(lignes);
  EXPECT_EQ(r.indiceCourant, NbreMaxArduino);
  EXPECT_EQ(r.graphe.NbrePoints(), NbreMaxArduino);
  EXPECT_EQ(actions.maximum, 1);
  EXPECT_EQ(v(1, NbreMaxArduino - 1), NbreMaxArduino - 1);
  EXPECT_FALSE(r.StartPossible());
  r.DemarrePoint();  // no point past the end either way
  EXPECT_EQ(r.indiceCourant, NbreMaxArduino);
  r.Raz();
  EXPECT_EQ(r.indiceCourant, 0);
  EXPECT_TRUE(r.StartPossible());
}

TEST_F(Reception, TempsDeLaCarte) {
  temps(mDeclenche);
  r.tempsArduino = true;
  r.startCommand = "S";
  r.stopCommand = "a";
  ligne("99,99");  // before Start: ignored
  r.DemarreTemps();
  ligne("1,1");  // dropped
  ligne("12.5,3");
  ligne("13,4");
  ASSERT_EQ(r.graphe.NbrePoints(), 2);
  EXPECT_EQ(v(0, 0), 0);
  EXPECT_EQ(v(1, 0), 3);
  EXPECT_EQ(v(0, 1), 0.5);
  EXPECT_EQ(v(1, 1), 4);
  EXPECT_EQ(r.graphe.monde[0]->maxiStr, "15");
  ligne("nan,5");  // a NaN time ends the sweep, which ends the acquisition with the button trigger
  EXPECT_EQ(actions.fins, 1);
  EXPECT_FALSE(r.tempsActif);
  EXPECT_EQ(actions.commandes, (std::vector<std::string>{"S", "a"}));
  ligne("14,5");
  EXPECT_EQ(r.graphe.NbrePoints(), 3);
}

TEST_F(Reception, HorlogeDuPCEtFinA8192Points) {
  temps(mDeclenche);
  r.DemarreTemps();
  ligne("0");
  for (int i = 0; i < 9000 && r.tempsActif; ++i) {
    ++ms;  // 1000 lines per second
    ligne(std::to_string(i));
  }
  EXPECT_EQ(r.graphe.NbrePoints(), NbreMaxArduino);
  EXPECT_EQ(actions.fins, 1);
  EXPECT_EQ(v(0, 0), 0.001);
  EXPECT_EQ(v(0, NbreMaxArduino - 1), 8.192);
  EXPECT_EQ(v(1, NbreMaxArduino - 1), NbreMaxArduino - 1);
  EXPECT_TRUE(r.TraitementsPossible());
}

TEST_F(Reception, FinParLaDuree) {
  temps(mDeclenche);
  r.dureeMax = 1;
  r.DemarreTemps();
  ligne("0");
  for (int i = 1; i <= 30 && r.tempsActif; ++i) {
    ms += 100;
    ligne(std::to_string(i));
  }
  EXPECT_EQ(r.graphe.NbrePoints(), 11);  // the point past the duration is kept, as it ended the sweep
  EXPECT_EQ(v(0, 10), 1.1);
}

TEST_F(Reception, SeuilMontant) {
  temps(mDeclenche, tMontant);
  r.seuilTrigger = -1;
  r.DemarreTemps();
  EXPECT_TRUE(r.attenteTrigger);
  ligne("0");
  for (const char* l : {"2", "2", "-2", "3", "4", "5"}) {
    ms += 10;
    ligne(l);
  }
  // 2 was already above the threshold (the previous value 0 too): the sweep starts on 3
  EXPECT_FALSE(r.attenteTrigger);
  ASSERT_EQ(r.graphe.NbrePoints(), 3);
  EXPECT_EQ(v(1, 0), 3);
  EXPECT_EQ(v(0, 0), 0);
  EXPECT_EQ(v(0, 2), 0.02);
}

TEST_F(Reception, SeuilDescendantEtNaN) {
  struct Cas {
    TTrigger trig;
    std::vector<std::string> lignes;
    double premier;
  };
  const Cas cas[] = {{tDescendant, {"-5", "4", "2", "0.5"}, 0.5},
                     {tMontant, {"nan", "7"}, NAN},   // a NaN comparison counts as satisfied
                     {tDescendant, {"nan", "0"}, 0}};  // after a NaN, the next value below fires
  for (const auto& c : cas) {
    ActionsMemoire a;
    TreceptionArduino rr(a, [this] { return ms; });
    rr.pointparpoint = false;
    rr.modeTemps = mDeclenche;
    rr.trigger = c.trig;
    rr.seuilTrigger = 1;
    rr.DemarreTemps();
    rr.RecoitOctets("0\r");
    for (const auto& l : c.lignes) rr.RecoitOctets(l + "\r");
    EXPECT_FALSE(rr.attenteTrigger) << c.lignes[0];
    ASSERT_GE(rr.graphe.NbrePoints(), 1);
    const double p = rr.graphe.monde[1]->Valeur[0];
    if (std::isnan(c.premier)) EXPECT_TRUE(std::isnan(p));
    else EXPECT_EQ(p, c.premier);
  }
}

TEST_F(Reception, BalayagesRepetesPublies) {
  temps(mDeclenche, tMontant);
  r.monocoup = false;
  r.dureeMax = 1;
  r.seuilTrigger = 0.5;
  r.DemarreTemps();
  ligne("0");
  auto balayage = [&](double valeur) {
    ms += 100;
    ligne("0");  // below: arms the trigger
    for (int i = 0; i < 12; ++i) {
      ms += 100;
      ligne(std::to_string(valeur + i));
    }
  };
  balayage(1);
  EXPECT_EQ(r.graphe.NbrePoints(), 12);  // 0 to 1.1 s: the point past the duration ends the sweep
  EXPECT_TRUE(r.attenteTrigger);
  EXPECT_FALSE(r.PremierAppel);
  balayage(100);
  EXPECT_EQ(r.graphe.NbrePoints(), 12);
  EXPECT_EQ(v(1, 0), 100);  // the second sweep published over the first
  EXPECT_EQ(v(1, 10), 110);
  EXPECT_EQ(actions.fins, 0);
  r.Stop();
  EXPECT_EQ(r.graphe.NbrePointsNew, 0);
}

TEST_F(Reception, RelaxeAvecPause) {
  temps(mRelaxe);
  r.dureeMax = 1;
  r.startCommand = "D";
  r.stopCommand = "F";
  r.DemarreTemps();
  ligne("0");
  for (int i = 0; i < 11; ++i) {
    ms += 100;
    ligne("1");
  }
  EXPECT_EQ(actions.relances, 1);
  EXPECT_FALSE(r.tempsActif);
  EXPECT_EQ(actions.commandes, (std::vector<std::string>{"D", "F"}));
  r.RecoitOctets("5,5\r\n6,");  // during the pause: not stored
  EXPECT_EQ(r.graphe.NbrePointsNew, 0);
  r.FinRelance();
  EXPECT_EQ(actions.commandes.back(), "D");
  ligne("7");  // the first line of each sweep is dropped
  ms += 100;
  ligne("8");
  EXPECT_EQ(r.graphe.NbrePointsNew, 1);
  EXPECT_EQ(r.graphe.monde[1]->ValeurNew[0], 8);
}

TEST_F(Reception, RouleauEtTransfert) {
  temps(mRoll);
  r.dureeMax = 1;
  r.DemarreTemps();
  ligne("0");
  int n = 0;
  while (r.graphe.NbrePoints() < 200 && r.PremierAppel) {
    ms += 10;
    ligne(std::to_string(++n));
  }
  ASSERT_EQ(r.graphe.NbrePoints(), 101);
  EXPECT_NEAR(r.graphe.deltatRoll, 0.01, 1e-12);
  EXPECT_EQ(r.graphe.indexRoll, 0);
  for (int i = 0; i < 30; ++i) {
    ms += 10;
    ligne(std::to_string(++n));
  }
  EXPECT_EQ(r.graphe.indexRoll, 30);
  EXPECT_TRUE(r.tempsActif);  // time never ends a roll cycle
  const std::string t = r.TexteTransfert("/prog", {"t", "X"}, {"s", ""});
  std::vector<std::string> lignes;
  for (size_t p = 0, q; p <= t.size(); p = q + 2) {
    q = t.find("\r\n", p);
    if (q == std::string::npos) q = t.size();
    lignes.push_back(t.substr(p, q - p));
  }
  ASSERT_EQ(lignes.size(), 4u + 101u);
  EXPECT_EQ(lignes[2], "t\tX\t");
  // the oldest sample first (line 31), then the newest (131) last, on a rebuilt time
  for (int k = 0; k < 101; ++k) {
    const std::string& l = lignes[4 + k];
    const size_t tab = l.find('\t');
    EXPECT_NEAR(StrToFloatPoint(l.substr(0, tab)), 0.01 * k, 1e-9) << k;
    EXPECT_EQ(StrToFloatPoint(l.substr(tab + 1, l.size() - tab - 2)), 31 + k) << k;
  }
  // the ring wraps at the first sweep's length
  for (int i = 0; i < 71; ++i) {
    ms += 10;
    ligne(std::to_string(++n));
  }
  EXPECT_EQ(r.graphe.indexRoll, 0);
  EXPECT_EQ(v(1, 100), n);
}

TEST_F(Reception, SauvegardeEtTransfert) {
  for (const char* l : {"1.5,2", "2.25,-3", "1e-7,nan"}) {
    ligne(l);
    r.DemarrePoint();
  }
  EXPECT_EQ(r.LignesSauvegarde(), "0,1.5,2,\r\n1,2.25,-3,\r\n2,1E-7,NAN,\r\n");
  EXPECT_EQ(r.TexteTransfert("/usr/bin/vexmetra", {"k", "x1", "x2"}, {"", "V", "A"}),
            "/usr/bin/vexmetra\r\n\r\nk\tx1\tx2\t\r\n\tV\tA\t\r\n0\t1.5\t2\t\r\n1\t2.25\t-3\t\r\n2\t1E-7\tNAN\t");
}

TEST(ReglagesHorsBornes, Defauts) {
  EXPECT_EQ(ModeTemporelDe(3), mDeclenche);
  EXPECT_EQ(ModeTemporelDe(2), mRoll);
  EXPECT_EQ(TriggerDe(-1), tMontant);
  EXPECT_EQ(TriggerDe(2), tClavier);
  EXPECT_EQ(TerminateurDe(4), tNone);
  EXPECT_EQ(TerminateurDe(3), tCRLF);
}

}  // namespace

// datagrams and page lines: the first line alone, read as a line of the port
TEST_F(Reception, LignesDuReseau) {
  r.ReglageReseau();
  struct Cas {
    std::string texte;
    std::vector<std::string> champs;
  };
  const std::string enorme = "7," + std::string(65505, '1');
  const Cas cas[] = {
      {"12.5,3.2", {"12.5", "3.2"}},
      {"12.5,3.2\r\n4,5\r\n", {"12.5", "3.2"}},
      {"1,2\n3", {"1", "2"}},
      {" 8 , 9 ", {"8", "9"}},
      {enorme, {"7", std::string(LongueurMaxLigne - 2, '1')}},
  };
  for (const auto& c : cas) {
    r.RecoitOctets("99,");  // a piece of a line under way is dropped
    r.RecoitLigne(c.texte);
    ASSERT_EQ(r.NbreChamps(), static_cast<int>(c.champs.size())) << c.texte.substr(0, 20);
    for (size_t i = 0; i < c.champs.size(); ++i) EXPECT_EQ(r.Champ(static_cast<int>(i) + 1), c.champs[i]);
  }
  r.RecoitLigne("5,6");
  r.RecoitLigne("");  // empty: nothing changes
  r.RecoitLigne("\r\n");
  EXPECT_EQ(r.Champ(1), "5");
  EXPECT_EQ(r.graphe.monde[0]->valeurC, 0);  // point mode: the index
  r.RecoitLigne("a,b");
  EXPECT_TRUE(std::isnan(r.graphe.monde[1]->valeurC));
  EXPECT_TRUE(std::isnan(r.graphe.monde[2]->valeurC));
}

// "Monocoup": one sweep on the computer's clock that ends the acquisition; no command is ever sent
TEST_F(Reception, MonocoupDuReseau) {
  r.startCommand = "S";
  r.stopCommand = "F";
  r.tempsArduino = true;
  temps(mDeclenche, tMontant);
  r.ReglageReseau();
  r.dureeMax = 1;
  r.DemarreTemps();
  for (int k = 0; k < 40 && r.tempsActif; ++k) {
    r.RecoitLigne(std::to_string(k) + ",1");
    ms += 33;
  }
  EXPECT_FALSE(r.tempsActif);
  EXPECT_EQ(actions.fins, 1);
  EXPECT_TRUE(actions.commandes.empty());
  // the first answer sets the origin; then one point per answer up to the one past 1 s
  const int n = r.graphe.NbrePoints();
  EXPECT_EQ(n, 31);
  for (int j = 0; j < n; ++j) {
    EXPECT_EQ(v(1, j), j + 1);
    EXPECT_DOUBLE_EQ(v(0, j), 0.033 * (j + 1));
  }
  r.RecoitLigne("100,1");  // after the end: ignored
  EXPECT_EQ(r.graphe.NbrePoints(), n);
}
