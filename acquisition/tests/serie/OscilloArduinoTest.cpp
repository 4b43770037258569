#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fileio/Ini.h"
#include "serie/OscilloArduino.h"
#include "serie/ReglagesOscillo.h"

namespace {

#include "OscilloScipy.inc"

// Records what the oscilloscope asks of its surroundings. Over UDP, sending a command also raises
// attenteAck on the oscilloscope, so the next reception is taken as the board's answer. The
// pointer stays null until SetUp, because this object has to exist before the oscilloscope that
// refers to it.
struct ActionsOscillo : IActionsOscillo {
  std::vector<std::string> commandes;
  std::vector<int> progressions;
  int trames = 0, occupee = 0;
  ToscilloArduino* o = nullptr;
  void EnvoieCommande(const std::string& c) override {
    commandes.push_back(c);
    if (o && o->withUdp) o->attenteAck = true;
  }
  void Progression(int n) override { progressions.push_back(n); }
  void TrameComplete() override { ++trames; }
  void CarteOccupee() override { ++occupee; }
};

class Oscillo : public ::testing::Test {
protected:
  // Declared before o, since members are initialised in that order and o takes a reference to it.
  ActionsOscillo actions;
  ToscilloArduino o{actions};
  void SetUp() override { actions.o = &o; }
  void ligne(const std::string& l) { o.RecoitOctets(l + "\r\n"); }
  // Reads the frame being received; publie reads the last complete one.
  double v(int voie, int j) const { return o.graphe.monde[voie]->ValeurNew[j]; }
  double publie(int voie, int j) const { return o.graphe.monde[voie]->Valeur[j]; }
  // Empties the log as it returns it, so each check sees just the commands sent since the previous
  // one.
  std::vector<std::string> commandes() {
    auto c = actions.commandes;
    actions.commandes.clear();
    return c;
  }
};

TEST(PeriodesOscillo, TableDesFrequences) {
  const int attendues[] = {10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000, 100000};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(PeriodeEchantillon(i), attendues[i]) << ItemsFech[i];
  // Index 5 is 500 µs, so 300 points last 150000 µs: shown as 150 ms, but given to the axis in
  // microseconds.
  EXPECT_EQ(TexteDuree(5, 300), " Durée : 150 ms");
  EXPECT_EQ(MaxiTempsOscillo(5, 300), "150000.0");
  EXPECT_EQ(TexteDuree(12, 2048), " Durée : 204,8 s");  // the user's decimal separator
  EXPECT_EQ(MaxiTempsOscillo(0, 256), "2560.0");
  EXPECT_EQ(PleineEchelle(r8bits), 255);
  EXPECT_EQ(PleineEchelle(r14bits), 16383);
  // 7 matches no resolution and falls back to 10 bits.
  EXPECT_EQ(ResolutionDe(7), r10bits);
}

// only what changed is sent again, in the order rate, channels, trigger, level, then "Start"
TEST_F(Oscillo, CommandesSeulementQuandElleChangent) {
  o.Demarre();
  EXPECT_EQ(commandes(), (std::vector<std::string>{"T500", "C2", "H0", "Start"}));
  EXPECT_TRUE(o.lectureEnCours);
  o.ArretLecture();
  o.Demarre();
  EXPECT_EQ(commandes(), (std::vector<std::string>{"Stop", "Start"}));
  o.synchro = 2;
  o.synchroOK = false;
  // The level is sent counted down from full scale: 1023 - 23 = 1000 at 10 bits, and 4095 - 23 =
  // 4072 once the resolution is 12 bits. Clearing an OK flag is what makes Demarre send that
  // setting again.
  o.positionSeuil = 23;
  o.indexFech = 0;
  o.FechOK = false;
  o.Demarre();
  EXPECT_EQ(commandes(), (std::vector<std::string>{"T10", "H2", "G1000", "Start"}));
  o.resolution = r12bits;
  o.seuilOK = false;
  o.deuxVoies = false;
  o.NvoiesOK = false;
  o.Demarre();
  EXPECT_EQ(commandes(), (std::vector<std::string>{"C1", "G4072", "Start"}));
  EXPECT_EQ(o.NbreVoies, 1);
  EXPECT_EQ(o.graphe.mondeMax, 1);
  EXPECT_EQ(o.graphe.monde[1]->maxiStr, "4095");
  // relaxed: no level sent; a new link forgets everything
  o.synchro = 0;
  o.synchroOK = false;
  o.seuilOK = false;
  o.OublieReglagesCarte();
  o.Demarre();
  EXPECT_EQ(commandes(), (std::vector<std::string>{"T10", "C1", "H0", "Start"}));
}

TEST_F(Oscillo, LignesDeTrame) {
  struct Cas {
    const char* nom;
    int voies;
    std::vector<std::string> lignes;
    std::vector<std::array<double, 3>> points;  // time, channel 1, channel 2
  };
  // A first line whose time is not 0 yields two points, a copy at time 0 and then itself. A first
  // line with the wrong number of fields still makes a point at 0 with 512 on each channel, but a
  // later one is dropped. A field that is not a plain integer becomes 512, or for the time the
  // index times the period: "x" at point 2 gives 2 * 500 = 1000.
  const Cas cas[] = {
      {"premiere ligne a zero", 2, {"0,512,498", "500,1,2"}, {{0, 512, 498}, {500, 1, 2}}},
      {"premiere ligne decalee", 2, {"120,512,498", "620,3,4"}, {{0, 512, 498}, {120, 512, 498}, {620, 3, 4}}},
      {"accuse de reception", 2, {"OK", "500,7,8"}, {{0, 512, 512}, {500, 7, 8}}},
      {"ligne coupee", 2, {"0,5", "500,7,8"}, {{0, 512, 512}, {500, 7, 8}}},
      {"champ non entier", 2, {"0,1,2", "130,abc,498", "x,3,4.5"}, {{0, 1, 2}, {130, 512, 498}, {1000, 3, 512}}},
      {"ni decimal ni exposant", 2, {"0,1,2", "500,1e3,7.0", "-9,-3,0"}, {{0, 1, 2}, {500, 512, 512}, {-9, -3, 0}}},
      {"mauvais nombre de champs", 2, {"0,1,2", "1,2,3,4", "500,5,6"}, {{0, 1, 2}, {500, 5, 6}}},
      {"une voie", 1, {"250,9", "750,10", "1,2,3"}, {{0, 9, 0}, {250, 9, 0}, {750, 10, 0}}},
      {"premiere ligne decalee non entiere", 2, {"a,b,7"}, {{0, 512, 7}, {500, 512, 7}}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    o.deuxVoies = c.voies == 2;
    o.NvoiesOK = false;
    // The same oscilloscope serves all the cases, so old values are wiped lest they satisfy the
    // next one.
    for (auto& m : o.graphe.monde) m->ValeurNew.fill(0);
    o.Demarre();
    for (const auto& l : c.lignes) ligne(l);
    ASSERT_EQ(o.NbrePointsCourant, static_cast<int>(c.points.size()));
    for (size_t j = 0; j < c.points.size(); ++j)
      for (int i = 0; i <= c.voies; ++i) EXPECT_EQ(v(i, j), c.points[j][i]) << j << " " << i;
  }
}

TEST_F(Oscillo, FinDeTrameEtProgression) {
  o.NbrePointsArduino = 100;
  ligne("0,1,1");  // outside a frame: discarded
  EXPECT_EQ(o.NbrePointsCourant, 0);
  o.Demarre();
  for (int j = 0; j < 100; ++j) ligne(std::to_string(j * 500) + "," + std::to_string(j) + "," + std::to_string(2 * j));
  // Progress is reported each third of the frame: 100 / 3 = 33 points.
  EXPECT_EQ(actions.progressions, (std::vector<int>{33, 66, 99}));
  EXPECT_EQ(actions.trames, 1);
  EXPECT_FALSE(o.lectureEnCours);
  EXPECT_EQ(o.graphe.NbrePoints(), 100);
  EXPECT_EQ(publie(0, 99), 49500);
  EXPECT_EQ(publie(1, 99), 99);
  EXPECT_EQ(publie(2, 99), 198);
  // lines after the frame's end are discarded
  ligne("50000,7,7");
  EXPECT_EQ(o.NbrePointsCourant, 100);
  EXPECT_EQ(v(1, 100), 0);
  // a frame of one point: a shifted first line ends it at once
  o.NbrePointsArduino = 1;
  o.Demarre();
  // The copy at time 0 already fills the frame, so the point at 120 is not stored.
  ligne("120,3,4");
  EXPECT_EQ(o.NbrePointsCourant, 1);
  EXPECT_EQ(actions.trames, 2);
  EXPECT_EQ(publie(0, 0), 0);
  EXPECT_EQ(publie(1, 0), 3);
  o.NbrePointsArduino = 100;
  // the next frame is stored aside until it completes
  o.Demarre();
  ligne("0,5,5");
  EXPECT_EQ(publie(1, 0), 3);
  EXPECT_EQ(v(1, 0), 5);
}

TEST_F(Oscillo, AccusesDeReceptionUdp) {
  o.withUdp = true;
  o.Demarre();
  EXPECT_TRUE(o.attenteAck);
  // While an answer is awaited, "OK" is consumed; on the serial path the same text would have made
  // a first point.
  o.TraiteReception("OK\r\n");  // the answer: not a line
  EXPECT_FALSE(o.attenteAck);
  EXPECT_EQ(o.NbrePointsCourant, 0);
  o.TraiteReception("0,10,20");
  o.TraiteReception("500,11,21\r\n600,1,1");  // one line per datagram
  EXPECT_EQ(o.NbrePointsCourant, 2);
  EXPECT_EQ(v(2, 1), 21);
  o.Demarre();
  // A refusal ends the reading, so the data that follows is discarded and the count stays at the 0
  // set by Demarre.
  o.TraiteReception("Busy\r");
  EXPECT_EQ(actions.occupee, 1);
  EXPECT_FALSE(o.lectureEnCours);
  o.TraiteReception("0,1,2");
  EXPECT_EQ(o.NbrePointsCourant, 0);
}

class Conversion : public Oscillo {
protected:
  // the reference frame as the board sends it, 500 µs apart
  void trame() {
    o.NbrePointsArduino = PointsScipy;
    o.Demarre();
    // The casts write plain integers: a field with decimals, such as 7.0, would be read as 512.
    for (int j = 0; j < PointsScipy; ++j)
      ligne(std::to_string(500 * j) + "," + std::to_string(static_cast<int>(brut1[j])) + "," +
            std::to_string(static_cast<int>(brut2[j])));
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_EQ(actions.trames, 1);
  }
};

TEST_F(Conversion, FormuleParDefautCommePython) {
  trame();
  std::string erreur;
  ASSERT_TRUE(o.ConvertitDonnees(erreur));
  for (int j = 0; j < PointsScipy; ++j) {
    EXPECT_DOUBLE_EQ(o.ValeurReal()[1][j], conv1[j]) << j;
    EXPECT_DOUBLE_EQ(o.ValeurReal()[2][j], conv2[j]) << j;
    EXPECT_DOUBLE_EQ(o.ValeurReal()[0][j], j * 500e-6) << j;
  }
  // 512 * 5.0 / 1024 = 2.5; times go from microseconds to seconds, so point 2 is at 0.001.
  EXPECT_EQ(o.ValeurReal()[1][0], 2.5);  // 512
  EXPECT_EQ(o.ValeurReal()[0][2], 0.001);
}

TEST_F(Conversion, SurechantillonnageCommeScipy) {
  trame();
  o.graphe.avecSinc = true;
  o.graphe.ordreSinc = FacteurScipy;
  std::string erreur;
  ASSERT_TRUE(o.ConvertitDonnees(erreur));
  ASSERT_EQ(o.PointsTransfert(), PointsScipy * FacteurScipy);
  // Eight samples are skipped at each end, where the filter lacks neighbours on one side.
  constexpr int bord = 8 * FacteurScipy;
  for (int e = bord; e < (PointsScipy * FacteurScipy) - bord; ++e) {
    EXPECT_NEAR(o.ValeurReal()[1][e], sur1[e], 1e-2) << e;
    EXPECT_NEAR(o.ValeurReal()[2][e], sur2[e], 1e-2) << e;
  }
  EXPECT_DOUBLE_EQ(o.ValeurReal()[0][3], 3 * 500e-6 / FacteurScipy);
}

TEST_F(Conversion, FormulesVidesRefuseesOuNonFinies) {
  trame();
  std::string texte, erreur;
  // empty: raw copied; a result that is not finite keeps the raw value; blanks are accepted
  o.formules = {"", "", "1 / (V - 512)"};
  ASSERT_TRUE(o.TexteTransfert("/prog", {"t", "U", "I"}, {"s", "V", "A"}, texte, erreur));
  EXPECT_EQ(o.ValeurReal()[1][1], brut1[1]);
  EXPECT_EQ(o.ValeurReal()[2][1], 1 / (brut2[1] - 512));
  int j512 = -1;
  for (int j = 0; j < PointsScipy; ++j)
    if (brut2[j] == 512) j512 = j;
  ASSERT_GE(j512, 0);
  EXPECT_EQ(o.ValeurReal()[2][j512], 512);
  EXPECT_EQ(texte.substr(0, 27), "/prog\r\n\r\nt\tU\tI\t\r\ns\tV\tA\t\r\n0\t");
  // Four line ends close the header and its blank line, and the last data row has none: 4 +
  // PointsScipy - 1.
  EXPECT_EQ(std::count(texte.begin(), texte.end(), '\n'), 3 + PointsScipy);
  for (const char* refusee : {"V*", "sin(", "W+1", "5..2*V"}) {
    o.formules = {"", FormuleOscilloDefaut, refusee};
    // A refused formula must leave the caller's text untouched and be quoted in the error.
    texte = "inchangé";
    ASSERT_FALSE(o.TexteTransfert("/prog", {"t", "U", "I"}, {"s", "V", "A"}, texte, erreur)) << refusee;
    EXPECT_EQ(erreur, std::string("Formule de conversion incorrecte : ") + refusee);
    EXPECT_EQ(texte, "inchangé");
  }
}

TEST(ReglagesOscillo, DefautsEtAllerRetour) {
  TFichierIni ini;
  TreglagesOscillo r;
  r.Lit(ini);
  EXPECT_EQ(r.baud, 57600);
  EXPECT_EQ(r.nbreOscillo, 300);
  EXPECT_EQ(r.fech, 5);
  EXPECT_EQ(r.formule[1], "V*5.0/1024");
  EXPECT_EQ(r.nom[2], "Y");
  r.udp = true;
  r.udpHost = "10.0.0.7";
  r.udpPort = 4000;
  r.nbreOscillo = 1024;
  r.resolution = r12bits;
  r.nbreVoies = 1;
  r.nom[1] = "";
  r.unite[1] = "mV";
  r.formule[2] = "V/2";
  ini.EcritTexte(SectionArduino, "Nom1", "ancien");
  r.Ecrit(ini);
  // In UDP mode the serial keys are not written; they appear once udp is false.
  EXPECT_FALSE(ini.CleExiste(SectionArduino, "Baud"));
  EXPECT_FALSE(ini.CleExiste(SectionArduino, "Com"));
  EXPECT_EQ(ini.LitTexte(SectionArduino, "Nom1"), "ancien");  // an empty cell keeps the stored name
  EXPECT_EQ(ini.LitTexte(SectionArduino, "Unité1"), "mV");
  TreglagesOscillo l;
  l.Lit(ini);
  EXPECT_TRUE(l.udp);
  EXPECT_EQ(l.udpHost, "10.0.0.7");
  EXPECT_EQ(l.udpPort, 4000);
  EXPECT_EQ(l.nbreOscillo, 1024);
  EXPECT_EQ(l.resolution, r12bits);
  EXPECT_EQ(l.nbreVoies, 1);
  EXPECT_EQ(l.formule[2], "V/2");
  l.udp = false;
  l.baud = 115200;
  l.port = "/dev/ttyACM0";
  l.Ecrit(ini);
  EXPECT_EQ(ini.LitEntier(SectionArduino, "Baud", 0), 115200);
  EXPECT_EQ(ini.LitTexte(SectionArduino, "Port"), "/dev/ttyACM0");
  // values out of range take their defaults
  ini.EcritEntier(SectionArduino, "Baud", 1234);
  ini.EcritEntier(SectionArduino, "Fech", 40);
  ini.EcritEntier(SectionArduino, "Resolution", 9);
  ini.EcritEntier(SectionArduino, "NbreVoies", 3);
  // l still holds 115200 and 12 bits from above, so Lit has to overwrite them with the defaults,
  // not merely skip the bad values.
  l.Lit(ini);
  EXPECT_EQ(l.baud, 57600);
  EXPECT_EQ(l.fech, 5);
  EXPECT_EQ(l.resolution, r10bits);
  EXPECT_EQ(l.nbreVoies, 1);
}

}  // namespace
