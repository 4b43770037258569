// The settings and the auto-save in the main window: the recovery offer at creation, the auto-save before the
// child windows hear of a deleted page, the recovery command, the close writing the recent files, and a real
// crash of the program.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QProcess>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include "ReglagesApp.h"
#include "app/demarrage/InstanceUnique.h"
#include "app/demarrage/Programme.h"
#include "app/demarrage/ReglagesPrincipal.h"
#include "app/options/AutoSauvegarde.h"
#include "app/options/FichiersReglages.h"
#include "documents/kv3/FichierKv3.h"

namespace {

class ReglagesPrincipal : public ReglagesApp {
protected:
  void SetUp() override {
    ReglagesApp::SetUp();
    PremiereInstance = true;
    EnregistreFormatsDocuments();
    InstalleReglages();
  }
  void TearDown() override {
    PremiereInstance = true;
    autoSauvegarde().Termine();
    ReglagesApp::TearDown();
  }
  std::string NomSauvegarde() const { return dossiers().RepertoireTemp + "Vexmetra.kv3"; }
  // A document of two pages of one variable, its values from `depart`.
  static void Document(double depart) {
    AjouteGrandeurExp("x", Variable);
    for (int p = 1; p <= 2; ++p) {
      ASSERT_TRUE(NouvellePage());
      ctx().page(p).SetNmes(3);
      for (int i = 0; i < 3; ++i) (*ctx().page(p).ValeurVar[0])[i] = depart + p * 10 + i;
    }
    ctx().pageCourante = 1;
  }
  static double Valeur(int p, int i) { return (*ctx().page(p).ValeurVar[0])[i]; }
  static bool Drapeau() { return TFichierIni(dossiers().NomFichierIni).LitBooleen("Sauvegarde", "Arecuperer", false); }
};

TEST_F(ReglagesPrincipal, OffreDeRecuperationApresUnPlantage) {
  EcritUtilisateur("[Fichier]\nMRU0=/home/eleve/a.kv3\nMRU1=/home/eleve/b.kv3\n[Sauvegarde]\nArecuperer=1\n");
  TDossierTemp::Ecrit(NomSauvegarde(), "MORVAINE VEXMETRA WINDOWS 1.0\r\n");
  TFVexmetraMain& f = Principal();
  EXPECT_EQ(autoSauvegarde().NomFichierSauvegarde(), NomSauvegarde());
  ASSERT_EQ(f.MruList.size(), 6u);
  EXPECT_EQ(f.MruList[0], NomSauvegarde());
  EXPECT_EQ(f.MruList[1], "/home/eleve/a.kv3");
  EXPECT_TRUE(f.ActionsRecents[0]->isVisible());
  EXPECT_TRUE(Drapeau());
  f.close();
  // a normal close: the auto-save file is no recent file, the flag is cleared
  TFichierIni u(dossiers().NomFichierIni);
  EXPECT_EQ(u.LitTexte("Fichier", "MRU0"), "/home/eleve/a.kv3");
  EXPECT_FALSE(u.LitBooleen("Sauvegarde", "Arecuperer", true));
  f.hide();

  // a further instance ("/N") makes no offer, writes its own file and leaves the flag alone
  EcritUtilisateur("[Fichier]\nMRU0=/home/eleve/a.kv3\n[Sauvegarde]\nArecuperer=1\n");
  PremiereInstance = false;
  TFVexmetraMain& g = Principal();
  EXPECT_EQ(g.MruList[0], "/home/eleve/a.kv3");
  EXPECT_NE(autoSauvegarde().NomFichierSauvegarde(), NomSauvegarde());
  g.close();
  EXPECT_TRUE(Drapeau());
  EXPECT_EQ(TFichierIni(dossiers().NomFichierIni).LitTexte("Fichier", "MRU0"), "/home/eleve/a.kv3");
  g.hide();

  // a link planted at the name is not offered
  PremiereInstance = true;
  std::filesystem::remove(NomSauvegarde());
  ASSERT_EQ(symlink((dossier / "ailleurs.kv3").c_str(), NomSauvegarde().c_str()), 0);
  TFVexmetraMain& h = Principal();
  EXPECT_EQ(h.MruList[0], "/home/eleve/a.kv3");
}

TEST_F(ReglagesPrincipal, PageSupprimeeSauveeAvantQueLesFenetresLApprennent) {
  TFVexmetraMain& f = Principal();
  f.GrandeursOpen();
  Document(0);
  ctx().ModifFichier = true;
  std::vector<std::string> ordre;
  f.relais.Enregistre([&](int type, intptr_t) {
    if (type == majSupprPage) ordre.push_back(std::filesystem::exists(NomSauvegarde()) ? "sauvé" : "pas sauvé");
  });
  ASSERT_FALSE(std::filesystem::exists(NomSauvegarde()));
  f.relais.VexMaj(majSupprPage, 0);
  EXPECT_EQ(ordre, std::vector<std::string>{"sauvé"});
  EXPECT_TRUE(ctx().ModifFichier);  // closing still asks about the changes
  EXPECT_EQ(f.NbreGrandeursSauvees, ctx().NbGrandeurs);
  // the ten-minute rule goes through the quantities window's host
  double maintenant = 0;
  autoSauvegarde().horloge = [&maintenant] { return maintenant; };
  autoSauvegarde().Initialise(true);
  std::filesystem::remove(NomSauvegarde());
  maintenant = 600;
  f.VerifSauvegarde();
  EXPECT_FALSE(std::filesystem::exists(NomSauvegarde()));
  maintenant = 601;
  f.VerifSauvegarde();
  EXPECT_TRUE(std::filesystem::exists(NomSauvegarde()));
  autoSauvegarde().horloge = TautoSauvegarde().horloge;  // the clock of the program again
}

TEST_F(ReglagesPrincipal, SauvegardeInterditeParLeFichierGeneral) {
  EcritGeneral("[Sauvegarde]\nActive=0\n");
  LitConfigDemarrage(Programme());
  TFVexmetraMain& f = Principal();
  f.GrandeursOpen();
  Document(0);
  f.relais.VexMaj(majPages, 0);
  f.relais.VexMaj(majTri, 0);
  EXPECT_FALSE(std::filesystem::exists(NomSauvegarde()));
}

TEST_F(ReglagesPrincipal, RecuperationDemandeDAbordPuisDocumentSansNom) {
  TFVexmetraMain& f = Principal();
  f.GrandeursOpen();
  Document(0);
  ctx().ModifFichier = true;     // typed, never saved: the auto-save keeps it
  f.relais.VexMaj(majPages, 0);  // auto-saved: the document of values 10, 11, 12 ...
  ASSERT_TRUE(std::filesystem::exists(NomSauvegarde()));
  (*ctx().page(1).ValeurVar[0])[0] = 99;  // then changed
  ctx().ModifFichier = true;
  ctx().NomFichierData = "/home/eleve/mesures.kv3";

  // Cancel at the question: nothing recovered, nothing lost
  reponses = {QMessageBox::Cancel};
  InstalleServicesQt();
  f.findChild<QAction*>("RecupItem")->trigger();
  ASSERT_EQ(boites.size(), 1u);
  EXPECT_TRUE(boites[0].contains("mesures.kv3"));
  EXPECT_EQ(Valeur(1, 0), 99);
  EXPECT_EQ(ctx().NomFichierData, "/home/eleve/mesures.kv3");

  // No: the auto-save file comes back, without name and modified
  reponses = {QMessageBox::No};
  f.findChild<QAction*>("RecupItem")->trigger();
  EXPECT_EQ(boites.size(), 2u);
  ASSERT_EQ(ctx().NbrePages, 2);
  EXPECT_EQ(Valeur(1, 0), 10);
  EXPECT_EQ(Valeur(2, 2), 22);
  EXPECT_TRUE(ctx().NomFichierData.empty());
  EXPECT_TRUE(ctx().ModifFichier);
  EXPECT_TRUE(f.windowTitle().contains("Vexmetra.kv3"));
  EXPECT_EQ(f.MruList[0], NomSauvegarde());

  // a normal close after the recovery writes the six recent files without it and clears the flag
  f.MruList = {NomSauvegarde(), "/d/1.kv3", "/d/2.kv3", "/d/3.kv3", "/d/4.kv3", "/d/5.kv3"};
  reponses = {QMessageBox::No};
  f.close();
  const TFichierIni u(dossiers().NomFichierIni);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(u.LitTexte("Fichier", "MRU" + std::to_string(i)), "/d/" + std::to_string(i + 1) + ".kv3");
  EXPECT_TRUE(u.CleExiste("Fichier", "MRU5"));
  EXPECT_EQ(u.LitTexte("Fichier", "MRU5"), "");
  EXPECT_FALSE(u.LitBooleen("Sauvegarde", "Arecuperer", true));
  resetServices();
  services().environnement = &env;
}

TEST_F(ReglagesPrincipal, RecuperationSansFichierSur) {
  TFVexmetraMain& f = Principal();
  ASSERT_EQ(symlink((dossier / "ailleurs.kv3").c_str(), NomSauvegarde().c_str()), 0);
  TDossierTemp::Ecrit(dossier / "ailleurs.kv3", "MORVAINE VEXMETRA WINDOWS 1.0\r\n");
  RecupItemClick(f);
  EXPECT_EQ(Dialogues().erreurs, std::vector<std::string>{"Fichier non trouvé : " + NomSauvegarde()});
  EXPECT_EQ(ctx().NbrePages, 0);
}

// The program killed while it works: the next start offers what it auto-saved.
TEST_F(ReglagesPrincipal, PlantageReelPuisRedemarrage) {
  const std::string home = dossier / "home", cache = dossier / "cache", run = dossier / "run";
  std::filesystem::create_directories(home);
  std::filesystem::create_directories(run);
  std::filesystem::permissions(run, std::filesystem::perms::owner_all);
  const std::string document = dossier / "condensateur.kv3";
  std::filesystem::copy_file(std::string(VEX_SOURCE_DIR) + "/examples/condensateur.kv3", document);
  QProcess p;
  QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
  e.insert("HOME", QString::fromStdString(home));
  e.insert("XDG_RUNTIME_DIR", QString::fromStdString(run));
  e.insert("XDG_CACHE_HOME", QString::fromStdString(cache));
  e.insert("XDG_CONFIG_HOME", QString::fromStdString(home + "/.config"));
  e.insert("XDG_DATA_HOME", QString::fromStdString(home + "/.local/share"));
  e.insert("QT_QPA_PLATFORM", "offscreen");
  e.remove("XDG_DOCUMENTS_DIR");
  p.setProcessEnvironment(e);
  p.start(VEX_PROGRAMME, {QString::fromStdString(document)});
  ASSERT_TRUE(p.waitForStarted(5000));
  const std::string ini = home + "/Vexmetra/Vexmetra.ini", sauvegarde = cache + "/Vexmetra/tmp/Vexmetra.kv3";
  QElapsedTimer t;
  t.start();
  auto pret = [&] {
    return TFichierIni(ini).LitBooleen("Sauvegarde", "Arecuperer", false) && FichierSauvegardeSur(sauvegarde);
  };
  while (!pret() && t.elapsed() < 20000) p.waitForFinished(50);
  ASSERT_TRUE(pret());
  ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
  p.waitForFinished(5000);
  EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);

  // the next start, in this process, with the same folders
  ResetTousReglages();
  env.valeurs["HOME"] = home;
  env.valeurs["XDG_CACHE_HOME"] = cache;
  InitDossiers(VEX_PROGRAMME);
  ASSERT_EQ(dossiers().NomFichierIni, ini);
  TFVexmetraMain& f = Principal();
  EXPECT_EQ(f.MruList[0], sauvegarde);
  // what was auto-saved is the document the program had read
  ResetContexte();
  ctx().NomFichierData = sauvegarde;
  ASSERT_TRUE(LitFichierKv3());
  EXPECT_GT(ctx().NbrePages, 0);
  ctx().ModifFichier = false;
  f.hide();
}

}  // namespace
