#pragma once
// What the tests of the settings share: every settings variable back to its start value, a private folder with
// the user file and the general file named in it, and the temporary-folder option recorded instead of applied.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/options/CleReglages.h"
#include "app/options/FichiersReglages.h"
#include "app/options/OptionsProgramme.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "core/tests/fileio/DossierTemp.h"
#include "data/Contexte.h"
#include "fileio/Ini.h"
#include "graphvar/fit/OptionsModele.h"
#include "model/ReglagesGraphe.h"
#include "text/Dossiers.h"

inline void ResetTousReglages() {
  resetReglages();
  resetReglagesGraphe();
  resetOptionsModele();
  resetOptionsProgramme();
  resetDossiers();
}

// The user file and the general file in the test's folder; the temporary-folder option recorded in tempsChoisis.
inline void PrepareFichiersReglages(const TDossierTemp& temp, std::vector<std::string>* tempsChoisis) {
  dossiers().RepertoireUtilisateur = temp / "utilisateur/";
  std::filesystem::create_directories(dossiers().RepertoireUtilisateur);
  dossiers().RepertoireUtilisateurCree = true;
  dossiers().NomFichierIni = dossiers().RepertoireUtilisateur + "Vexmetra.ini";
  std::filesystem::create_directories(temp / "programme");
  DefinitNomFichierGeneral(temp / "programme/vexmetra.ini");
  if (tempsChoisis)
    DefinitChoixRepertoireTemp([tempsChoisis](const std::string& d) { tempsChoisis->push_back(d); });
}

class Reglages : public ::testing::Test {
protected:
  TDossierTemp temp;
  std::vector<std::string> tempsChoisis;

  void SetUp() override {
    ResetTousReglages();
    resetServices();
    ResetContexte();
    Prepare();
  }
  void TearDown() override {
    DefinitChoixRepertoireTemp(nullptr);
    DefinitNomFichierGeneral("");
    ResetTousReglages();
    resetServices();
    ResetContexte();
  }
  // After a reset of the variables: the user file and the general file in the test's folder.
  void Prepare() { PrepareFichiersReglages(temp, &tempsChoisis); }
  void EcritUtilisateur(const std::string& texte) { TDossierTemp::Ecrit(dossiers().NomFichierIni, texte); }
  void EcritGeneral(const std::string& texte) { TDossierTemp::Ecrit(NomFichierGeneral(), texte); }
  std::string LitUtilisateur() const { return TDossierTemp::Lit(dossiers().NomFichierIni); }

  static TFichierIni Ini(const std::string& texte) {
    TFichierIni ini;
    ini.ChargeTexte(texte);
    return ini;
  }
  // The value of a key of the table (as its writers write it).
  static long long Valeur(const char* section, const char* cle) {
    const TcleReglage* k = ChercheCle(section, cle);
    EXPECT_NE(k, nullptr) << section << " " << cle;
    return k ? k->valeur() : 0;
  }
};
