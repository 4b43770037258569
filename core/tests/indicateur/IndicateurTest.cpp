#include <gtest/gtest.h>

#include <cmath>
#include <sys/stat.h>
#include <unistd.h>

#include "../fileio/DossierTemp.h"
#include "base/Essais.h"
#include "base/Reglages.h"
#include "fileio/Ini.h"
#include "indicateur/Indicateur.h"

namespace {
struct THls {
  int h, l, s;
};
THls Hls(TColor c) {
  uint16_t h, l, s;
  ColorRGBToHLS(c, h, l, s);
  return {h, l, s};
}
}  // namespace

TEST(Indicateur, CreationParDefaut) {
  Tindicateur bbt;
  EXPECT_EQ(bbt.nom, "BBT");
  EXPECT_EQ(bbt.pKa, 7);
  EXPECT_EQ(bbt.dpka, 1);
  EXPECT_EQ(bbt.couleurBase(), 0x00FFFFu);
  EXPECT_EQ(bbt.couleurAcide(), 0xFF0000u);
  EXPECT_EQ(bbt.Hb, 40);
  EXPECT_EQ(bbt.Ha, 160);
  EXPECT_FALSE(bbt.AcideBaseIncolore());
}

TEST(Indicateur, CouleurSelonLePh) {
  const TColor base = RGB(200, 200, 40), acide = RGB(30, 60, 220);
  Tindicateur ind;  // pKa 7, dpka 1
  ind.SetcouleurBase(base);
  ind.SetcouleurAcide(acide);
  // outside the zone, and for a pH that is not a number, the colours themselves
  struct Cas {
    double ph;
    TColor attendu;
  };
  const Cas cas[] = {{5.9, acide}, {8.1, base}, {NAN, acide}, {-1e300, acide}, {HUGE_VAL, base}};
  for (const auto& c : cas) EXPECT_EQ(ind.couleurph(c.ph), c.attendu) << c.ph;
  // inside it, the mix made from colorsys's conversions, within the unit by which they round differently
  struct Mix {
    double ph;
    int r, g, b;
  };
  const Mix mix[] = {
#include "ref/indicateur.inc"
  };
  for (const auto& m : mix) {
    const TColor c = ind.couleurph(m.ph);
    EXPECT_NEAR(static_cast<int>(c & 0xFF), m.r, 1) << m.ph;
    EXPECT_NEAR(static_cast<int>((c >> 8) & 0xFF), m.g, 1) << m.ph;
    EXPECT_NEAR(static_cast<int>((c >> 16) & 0xFF), m.b, 1) << m.ph;
  }
}

TEST(Indicateur, TeintesRapprocheesParLePlusCourt) {
  Tindicateur ind;
  ind.SetcouleurBase(RGB(255, 0, 255));
  ASSERT_EQ(ind.Hb, 200);
  ASSERT_EQ(Hls(RGB(255, 64, 0)).h, 10);
  ind.SetcouleurAcide(RGB(255, 64, 0));
  EXPECT_EQ(ind.Ha, 250);
  EXPECT_EQ(ind.Hb, 200);
  EXPECT_NEAR(Hls(ind.couleurph(ind.pKa)).h, 225, 1);
  // the other way: the basic hue raised
  Tindicateur autre;
  autre.SetcouleurAcide(RGB(255, 0, 255));
  autre.SetcouleurBase(RGB(255, 64, 0));
  EXPECT_EQ(autre.Hb, 250);
}

TEST(Indicateur, PhenolphtaleineIncoloreEnMilieuBasique) {
  const auto& d = IndicateursDefaut[7];
  ASSERT_STREQ(d.nom, "Phénolphtaléine");
  Tindicateur ph(d.nom, d.pKa, d.dpka, d.couleurBase, d.couleurAcide);
  EXPECT_TRUE(ph.AcideBaseIncolore());
  for (double x : {10.01, 11.0, 14.0}) {
    ph.couleurph(x);
    EXPECT_TRUE(ph.incolore()) << x;
  }
  ph.couleurph(7.0);
  EXPECT_FALSE(ph.incolore());
}

TEST(Indicateur, PkaIllisibleDonneLaCouleurAcidePartout) {
  TFichierIni ini;
  ini.ChargeTexte("[X]\npka=abc\ndpka=4,66\n[Y]\n");
  Tindicateur x;
  x.charge(ini, "X");
  EXPECT_TRUE(std::isnan(x.pKa));
  EXPECT_EQ(x.dpka, 4.66);
  for (double ph : {0.0, 7.0, 14.0}) EXPECT_EQ(x.couleurph(ph), x.couleurAcide());
  // missing keys take the defaults: red basic form, blue acid form
  Tindicateur y;
  y.charge(ini, "Y");
  EXPECT_EQ(y.nom, "Y");
  EXPECT_EQ(y.pKa, 7);
  EXPECT_EQ(y.dpka, 1);
  EXPECT_EQ(y.couleurBase(), 255u);
  EXPECT_EQ(y.couleurAcide(), 16711680u);
}

TEST(Indicateur, ZoneSansLargeur) {
  Tindicateur ind("Z", 7, 0, RGB(255, 255, 0), RGB(0, 0, 255));
  EXPECT_EQ(ind.couleurph(6.99), ind.couleurAcide());
  EXPECT_EQ(ind.couleurph(7.01), ind.couleurBase());
  // a zone of no width at pKa: the half mix of yellow (hue 40) and blue (hue 160): hue 100, full saturation
  const TColor m = ind.couleurph(7.0);
  EXPECT_FALSE(ind.incolore());
  EXPECT_NEAR(Hls(m).h, 100, 1);
  EXPECT_NEAR(Hls(m).l, 120, 1);
  EXPECT_NEAR(Hls(m).s, 240, 1);
}

TEST(ListeIndicateurs, FichiersAbsentsDonnentLesNeufIndicateurs) {
  TDossierTemp d;
  TlisteIndicateurs liste;
  liste.Charge(d / "programme/", d / "utilisateur/");
  ASSERT_EQ(liste.indicateurs.size(), 9u);
  for (int i = 0; i < 9; ++i) {
    const auto& ind = *liste.indicateurs[i];
    EXPECT_EQ(ind.nom, IndicateursDefaut[i].nom);
    EXPECT_EQ(ind.pKa, IndicateursDefaut[i].pKa);
    EXPECT_EQ(ind.couleurAcide(), IndicateursDefaut[i].couleurAcide);
    EXPECT_EQ(ind.couleurBase(), IndicateursDefaut[i].couleurBase);
  }
  EXPECT_EQ(liste.nomIni, d / "programme/indicateur.ini");
  EXPECT_EQ(liste.nomIniBis, d / "utilisateur/indicateur.ini");
  EXPECT_NE(liste.Indice("Vert de bromocresol"), liste.Indice("Vert de bromocrésol"));
}

TEST(ListeIndicateurs, OrdreStableEtFichierUtilisateurPrioritaire) {
  TDossierTemp d;
  mkdir((d / "p").c_str(), 0700);
  mkdir((d / "u").c_str(), 0700);
  TDossierTemp::Ecrit(d / "p/indicateur.ini", "[A]\npka=3\n[X]\npka=4,66\n[B]\npka=5\n");
  TDossierTemp::Ecrit(d / "u/indicateur.ini", "[x]\npka=8.5\n[C]\npka=9\n");
  TlisteIndicateurs liste;
  liste.Charge(d / "p", d / "u");
  ASSERT_EQ(liste.indicateurs.size(), 4u);
  const char* noms[] = {"A", "X", "B", "C"};
  const double pkas[] = {3, 8.5, 5, 9};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(liste.indicateurs[i]->nom, noms[i]);
    EXPECT_EQ(liste.indicateurs[i]->pKa, pkas[i]);
  }
  // "4,66" is read as 4.66 whatever the user's separator, and kept so
  TDossierTemp::Ecrit(d / "u/indicateur.ini", "");
  for (char separateur : {',', '.'}) {
    reglages().SeparateurDecimal = separateur;
    liste.Charge(d / "p", d / "u");
    EXPECT_EQ(liste.indicateurs[1]->pKa, 4.66);
  }
  resetReglages();
  ASSERT_TRUE(liste.Sauve());
  TFichierIni relu(d / "p/indicateur.ini");
  EXPECT_EQ(relu.LitTexte("X", "pka"), "4.66");
}

TEST(ListeIndicateurs, SauveDansLeDossierUtilisateurQuandLeProgrammeEstFerme) {
  TDossierTemp d;
  mkdir((d / "u").c_str(), 0700);
  TlisteIndicateurs liste;
  liste.Charge(d / "p-absent", d / "u");  // a program folder that cannot be written
  liste.indicateurs[0]->pKa = 2.25;
  liste.Ajoute()->nom = "Nouveau";
  std::string erreur;
  ASSERT_TRUE(liste.Sauve(&erreur)) << erreur;
  TFichierIni u(d / "u/indicateur.ini");
  EXPECT_EQ(u.Sections().size(), 10u);
  // once the program folder holds an older file, the user's values still win, in place
  mkdir((d / "p-absent").c_str(), 0700);
  TDossierTemp::Ecrit(d / "p-absent/indicateur.ini", "[Bleu de thymol A]\npka=2\n");
  TlisteIndicateurs relue;
  relue.Charge(d / "p-absent", d / "u");
  ASSERT_EQ(relue.indicateurs.size(), 10u);
  EXPECT_EQ(relue.indicateurs[0]->pKa, 2.25);
  EXPECT_EQ(relue.indicateurs[9]->nom, "Nouveau");
  // saving to a writable program folder also updates the user's file, which would otherwise hide the change
  relue.indicateurs[0]->pKa = 2.5;
  ASSERT_TRUE(relue.Sauve());
  relue.Charge(d / "p-absent", d / "u");
  EXPECT_EQ(relue.indicateurs[0]->pKa, 2.5);
  // a program folder that refuses the file: the user's file takes it, and wins when both are read again
  {
    TEcritureRefusee refus(d / "p-absent");
    relue.indicateurs[0]->pKa = 2.75;
    ASSERT_TRUE(relue.Sauve());
  }
  EXPECT_NE(TDossierTemp::Lit(d / "p-absent/indicateur.ini").find("pka=2.5"), std::string::npos);
  relue.Charge(d / "p-absent", d / "u");
  EXPECT_EQ(relue.indicateurs[0]->pKa, 2.75);
}

TEST(ListeIndicateurs, EchecDeSauvegardeSignale) {
  TDossierTemp d;
  TlisteIndicateurs liste;
  liste.Charge(d / "p-absent", d / "u-absent");
  std::string erreur;
  EXPECT_FALSE(liste.Sauve(&erreur));
  EXPECT_EQ(erreur, "Impossible d'enregistrer indicateur.ini");
  EXPECT_EQ(liste.indicateurs.size(), 9u);
}
