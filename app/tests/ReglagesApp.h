#pragma once
// What the tests of the options, the dialogs and the auto-save in the main window share: the window tests'
// fixture with every settings variable at its start, the user file, the general file and the private temporary
// folder in the test's folder, and the environment pointing there (so that the desktop registration at a close
// writes nowhere else).
#include "FenetresApp.h"
#include "app/options/AutoSauvegarde.h"
#include "app/options/tests/ReglagesCommun.h"

class ReglagesApp : public FenetresApp {
protected:
  TDossierTemp dossier;
  TEnvironnementMemoire env;

  void SetUp() override {
    FenetresApp::SetUp();
    ResetTousReglages();
    PrepareReglages();
  }
  void TearDown() override {
    FenetresApp::TearDown();
    DefinitChoixRepertoireTemp(nullptr);
    DefinitNomFichierGeneral("");
    ResetTousReglages();
    resetServices();
  }
  // After a reset of the variables (ResetContexte resets the folders and services too).
  void PrepareReglages() {
    PrepareFichiersReglages(dossier, nullptr);
    env.valeurs["HOME"] = dossier / "home";
    env.valeurs["XDG_CACHE_HOME"] = dossier / "cache";
    env.valeurs["XDG_DATA_DIRS"] = dossier / "systeme";
    services().environnement = &env;
    dossiers().RepertoireTemp = dossier / "tmp/";
    PrepareRepertoirePrive(dossiers().RepertoireTemp);
    dossiers().RepertoireData = temp.path().toStdString();
  }
  void EcritUtilisateur(const std::string& texte) { TDossierTemp::Ecrit(dossiers().NomFichierIni, texte); }
  void EcritGeneral(const std::string& texte) { TDossierTemp::Ecrit(NomFichierGeneral(), texte); }
  std::string Programme() const { return dossier / "programme/"; }
};
