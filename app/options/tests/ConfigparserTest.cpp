// The settings files and Python's configparser (references made once by ref/configparser_ref.py): files that
// configparser wrote, in UTF-8 and in Windows-1252, are read by the program; files the program writes are the
// checked-in ones, which configparser read in strict mode and found every key in.
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "ReglagesCommun.h"
#include "app/options/Constantes.h"

namespace {

const std::string Ref = std::string(VEX_SOURCE_DIR) + "/app/options/tests/ref/";

// What configparser found: (section, key in lower case) → value, in file order.
std::vector<std::array<std::string, 3>> LectureConfigparser(const std::string& nom) {
  std::vector<std::array<std::string, 3>> r;
  std::istringstream f(TDossierTemp::Lit(Ref + nom + ".configparser.txt"));
  std::string ligne;
  while (std::getline(f, ligne)) {
    const size_t a = ligne.find('\t'), b = ligne.find('\t', a + 1);
    if (a == std::string::npos || b == std::string::npos) continue;
    r.push_back({ligne.substr(0, a), ligne.substr(a + 1, b - a - 1), ligne.substr(b + 1)});
  }
  return r;
}

class Configparser : public Reglages {
protected:
  // The file the program writes now is the reference (rewritten when VEX_REGENERE_REF is set).
  static void CommeLaReference(const std::string& texte, const std::string& nom) {
    if (std::getenv("VEX_REGENERE_REF")) TDossierTemp::Ecrit(Ref + nom + ".ini", texte);
    EXPECT_EQ(texte, TDossierTemp::Lit(Ref + nom + ".ini"));
  }
  // Every key the writer wrote, found by configparser with the value the program holds.
  static void ConfigparserTrouveChaqueCle(const std::string& nom, bool parO, int auMoins) {
    std::map<std::pair<std::string, std::string>, std::string> trouve;
    for (const auto& [s, c, v] : LectureConfigparser(nom)) trouve[{s, PlieNomIni(c)}] = v;
    int n = 0;
    for (const TcleReglage& k : TableCles()) {
      if (!(parO ? k.O : k.C) || (k.ecrire && !k.ecrire())) continue;
      const auto it = trouve.find({k.section, PlieNomIni(k.cle)});
      ASSERT_NE(it, trouve.end()) << k.section << " " << k.cle;
      const std::string attendu = k.genre == TgenreCle::Texte    ? k.texte()
                                  : k.genre == TgenreCle::Booleen ? (k.valeur() ? "1" : "0")
                                                                  : std::to_string(k.valeur());
      EXPECT_EQ(it->second, attendu) << k.section << " " << k.cle;
      ++n;
    }
    EXPECT_GE(n, auMoins);
  }
  // A run's settings with choices of every kind: accents, a system colour, a module preset, folders.
  static void Etat() {
    reglages().DeriveeDegre = 3;
    reglages().modulesPermis = 0x7FFF97FE;
    reglages().NomPoliceGraphe = "DejaVu Sans";
    dossiers().RepertoireData = "/home/élève/Données";
    dossiers().RepertoireTemp = "/home/élève/.cache/Vexmetra/tmp/";
    reglagesGraphe().couleurFondReticule = 0x80000018;
    reglagesGraphe().penStyleReticule[0] = psDashDot;
    optionsProgramme().Disposition = 2;
  }
};

TEST_F(Configparser, ConfigparserLitLeFichierEcritParO) {
  Etat();
  TFichierIni ini;
  SauveConfig(ini);
  CommeLaReference(ini.Texte(), "ecrit_o");
  ConfigparserTrouveChaqueCle("ecrit_o", true, 120);
}

TEST_F(Configparser, ConfigparserLitLesFichiersRecentsEcritsParC) {
  Etat();
  const std::vector<std::string> mru = {"/home/élève/TP pendule.kv3", "/tmp/b.kv3", "", "/home/élève/c=d.kv3",
                                        "/home/élève/été;2.kv3", ""};
  TFichierIni ini;
  ini.EcritBooleen("Sauvegarde", "Arecuperer", true);
  EcritOptionsFenetre(ini, mru, 1, true);
  CommeLaReference(ini.Texte(), "ecrit_c");
  ConfigparserTrouveChaqueCle("ecrit_c", false, 35);
  std::map<std::string, std::string> fichier;
  for (const auto& [s, c, v] : LectureConfigparser("ecrit_c"))
    if (s == "Fichier" || s == "Sauvegarde") fichier[c] = v;
  for (int i = 0; i < 6; ++i) EXPECT_EQ(fichier["mru" + std::to_string(i)], mru[static_cast<size_t>(i)]) << i;
  EXPECT_EQ(fichier["arecuperer"], "0");
}

TEST_F(Configparser, ConfigparserLitLeFichierDesConstantes) {
  std::string erreur;
  ASSERT_TRUE(SauveConstantes(temp.chemin(), ConstantesDefaut(), erreur));
  CommeLaReference(TDossierTemp::Lit(temp / "constante.ini"), "constante");
  std::vector<std::string> sections;
  for (const auto& [s, c, v] : LectureConfigparser("constante")) {
    if (sections.empty() || sections.back() != s) sections.push_back(s);
    const auto& k = ConstantesDefaut()[sections.size() - 1];
    EXPECT_EQ(v, c == "hint" ? k.hint : k.expr) << s << " " << c;
  }
  ASSERT_EQ(sections.size(), 12u);
  for (size_t i = 0; i < 12; ++i) EXPECT_EQ(sections[i], ConstantesDefaut()[i].titre);
}

TEST_F(Configparser, LesFichiersEcritsParConfigparserSontLus) {
  for (const char* nom : {"configparser_utf8.ini", "configparser_cp1252.ini"}) {
    SCOPED_TRACE(nom);
    ResetTousReglages();
    Prepare();
    TFichierIni ini;
    ASSERT_TRUE(ini.Charge(Ref + nom));
    LitCles(ini, lecU);
    LitMenus(ini);
    EXPECT_EQ(reglages().DeriveeDegre, 3);
    EXPECT_EQ(reglages().DeriveeNbrePoints, 7);
    EXPECT_EQ(reglages().ChiffresSignif, 6);
    EXPECT_EQ(reglagesGraphe().FormatPressePapier, gcPng);
    EXPECT_FALSE(reglagesGraphe().OptionGrapheDefaut.contient(OgQuadrillage));
    EXPECT_EQ(reglagesGraphe().penStyleReticule[0], psDashDotDot);
    EXPECT_EQ(reglagesGraphe().couleurReticule[0], 255u);
    EXPECT_EQ(optionsProgramme().CouleurExp, 0xFF0000u);
    EXPECT_EQ(reglages().NomPoliceGraphe, "Police Élégante");
    EXPECT_EQ(reglages().modulesPermis, 0x7FFF97FEu);
    EXPECT_TRUE(optionsModele().AvecChi2);
  }
}

}  // namespace
