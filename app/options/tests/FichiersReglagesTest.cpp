// The two settings files on disk: the order of the readers and which file wins, the acquisition programs, what
// the writers keep of a file, and bad files.
#include <sys/stat.h>

#include <fstream>

#include "ReglagesCommun.h"
#include "app/options/Acquisition.h"

namespace {

class FichiersReglages : public Reglages {
protected:
  // An executable file in the test's folder.
  std::string Programme(const std::string& nom, bool executable = true) {
    const std::string chemin = temp / nom;
    std::filesystem::create_directories(std::filesystem::path(chemin).parent_path());
    TDossierTemp::Ecrit(chemin, "#!/bin/sh\n");
    chmod(chemin.c_str(), executable ? 0755 : 0644);
    return chemin;
  }
  std::vector<std::string> Liste() const {
    return {dossiers().ListeProgAcquisition.begin(), dossiers().ListeProgAcquisition.end()};
  }
  std::string RepertoireVide() {
    const std::string d = temp / "programme-vide/";
    std::filesystem::create_directories(d);
    return d;
  }
};

TEST_F(FichiersReglages, SansFichierLesDefautsPuisOEcritChaqueCleO) {
  LitConfigDemarrage(RepertoireVide());
  EXPECT_FALSE(etatOptions().configGeneraleChargee);
  EXPECT_EQ(reglages().modulesPermis, 0x7FFFFFFFu);
  EXPECT_EQ(reglages().DeriveeNbrePoints, 5);
  EXPECT_EQ(reglages().ChiffresSignif, 4);
  EXPECT_TRUE(reglages().AngleEnDegre);
  EXPECT_EQ(reglagesGraphe().FormatPressePapier, gcEMF);
  EXPECT_EQ(reglagesGraphe().couleurFondReticule, 0x80000018u);  // the info-tip colour of the desktop
  EXPECT_FALSE(std::filesystem::exists(dossiers().NomFichierIni));

  ASSERT_TRUE(SauveConfigFichier());
  TFichierIni relu(dossiers().NomFichierIni);
  for (const TcleReglage& k : TableCles()) {
    if (k.O && (!k.ecrire || k.ecrire())) {
      EXPECT_TRUE(relu.CleExiste(k.section, k.cle)) << k.section << " " << k.cle;
    } else if (!k.O) {
      EXPECT_FALSE(relu.CleExiste(k.section, k.cle)) << k.section << " " << k.cle;
    }
  }
}

// A module the program switched on for what it shows (the vectors of a graph) lasts the run and is never saved;
// the same module ticked by the user is.
TEST_F(FichiersReglages, ModuleAllumeParLeProgrammeNonEnregistre) {
  LitConfigDemarrage(RepertoireVide());
  reglages().modulesPermis &= ~(1u << 13);
  AllumeModule(13);
  EXPECT_TRUE(reglages().modulesPermis & (1u << 13));
  ASSERT_TRUE(SauveConfigFichier());
  EXPECT_EQ(TFichierIni(dossiers().NomFichierIni).LitEntier("Vexmetra", "Menus", -1), 0x7FFFFFFF & ~(1 << 13));
  EXPECT_TRUE(reglages().modulesPermis & (1u << 13));
  // read back: the program's own switch is forgotten, the next one counts again
  LitConfigDemarrage(RepertoireVide());
  EXPECT_FALSE(reglages().modulesPermis & (1u << 13));
  EXPECT_EQ(reglages().modulesAllumes, 0u);
  AllumeModule(13);
  AllumeModule(2);  // already allowed: stays the user's
  reglages().modulesAllumes &= ~(1u << 13);  // as the options dialog does when the user ticks it
  ASSERT_TRUE(SauveConfigFichier());
  EXPECT_EQ(TFichierIni(dossiers().NomFichierIni).LitEntier("Vexmetra", "Menus", -1), 0x7FFFFFFF);
}

TEST_F(FichiersReglages, OrdreDesLecteursEtLeFichierGeneralGagne) {
  EcritUtilisateur(
      "[Format]\nChiffres=6\n[Graphe]\nClavier=0\nGrille=0\nReperePage=1\nClip=3\n"
      "[Vexmetra]\nLevenberg=1\nMenus=7\n[Sauvegarde]\nActive=0\n[Point]\nTaille=9\n");
  EcritGeneral("[Format]\nChiffres=8\n");
  LitConfigDemarrage(RepertoireVide());
  EXPECT_TRUE(etatOptions().configGeneraleChargee);
  EXPECT_EQ(reglages().ChiffresSignif, 8);           // the general file wins
  EXPECT_TRUE(optionsModele().Levenberg);            // missing there: the user's value stays
  EXPECT_TRUE(optionsProgramme().ClavierAvecGraphe);  // missing there: the fixed defaults come back
  EXPECT_TRUE(reglagesGraphe().OptionGrapheDefaut.contient(OgQuadrillage));
  EXPECT_EQ(reglagesGraphe().reperePage, 2);
  EXPECT_EQ(reglagesGraphe().FormatPressePapier, gcEMF);
  EXPECT_EQ(reglagesGraphe().taillePoint, 3);
  EXPECT_TRUE(optionsProgramme().SauvegardeActive);  // the user file never sets it
  // the module set comes from the general file when there is one
  EXPECT_EQ(reglages().modulesPermis, 0x7FFFFFFFu);

  // a general file with only the module set hides every module and keeps the user's other choices
  ResetTousReglages();
  Prepare();
  EcritGeneral("[Vexmetra]\nMenus=0\n");
  LitConfigDemarrage(RepertoireVide());
  EXPECT_EQ(reglages().modulesPermis, 0u);
  EXPECT_EQ(etatOptions().MenuW, 0u);
  EXPECT_EQ(reglages().ChiffresSignif, 6);
  EXPECT_TRUE(optionsModele().Levenberg);
  EXPECT_TRUE(optionsProgramme().ClavierAvecGraphe);
  EXPECT_TRUE(optionsProgramme().SauvegardeActive);

  // without a general file the user's module set and choices hold
  ResetTousReglages();
  Prepare();
  std::filesystem::remove(NomFichierGeneral());
  LitConfigDemarrage(RepertoireVide());
  EXPECT_EQ(reglages().modulesPermis, 7u);
  EXPECT_FALSE(optionsProgramme().ClavierAvecGraphe);
  EXPECT_EQ(reglagesGraphe().FormatPressePapier, gcPng);
  EXPECT_EQ(reglagesGraphe().taillePoint, 9);
}

TEST_F(FichiersReglages, ResetConfigAvantChaqueDocument) {
  EcritUtilisateur("[Format]\nChiffres=6\n[Graphe]\nClip=2\n");
  LitConfigDemarrage(RepertoireVide());
  reglages().ChiffresSignif = 11;
  reglagesGraphe().FormatPressePapier = gcJpeg;
  ResetConfig();  // no general file: the user's again
  EXPECT_EQ(reglages().ChiffresSignif, 6);
  EXPECT_EQ(reglagesGraphe().FormatPressePapier, gcBitmap);

  EcritGeneral("[Graphe]\nClip=3\n");
  LitConfigDemarrage(RepertoireVide());
  reglages().ChiffresSignif = 11;
  reglagesGraphe().FormatPressePapier = gcJpeg;
  ResetConfig();  // the general file alone: its fixed defaults, the rest as it is
  EXPECT_EQ(reglages().ChiffresSignif, 11);
  EXPECT_EQ(reglagesGraphe().FormatPressePapier, gcPng);

  // after OK in the options the user's choices hold for the rest of the run
  etatOptions().modifConfig = true;
  reglagesGraphe().FormatPressePapier = gcJpeg;
  ResetConfig();
  EXPECT_EQ(reglagesGraphe().FormatPressePapier, gcJpeg);
}

TEST_F(FichiersReglages, ProgrammesAcquisition) {
  const std::string a = Programme("bin/acqa"), b = Programme("bin/Mesure"), c = Programme("autre/mesure.sh");
  const std::string texte = Programme("bin/texte", false), config = Programme("bin/ConfigVexmetra.exe");
  // from the file: the text after the first "=", only existing executable files, never the configuration tool
  EcritUtilisateur("[Acquisition]\n0=" + a + "\n1=x=" + b + "\n2=" + texte + "\n3=" + config + "\n4=" + temp /
                   "absent" + "\n5=bin/acqa\n6=" + c + "\n");
  LitConfigDemarrage(RepertoireVide());
  // forced: two programs of one name; the list is sorted on the full names
  EXPECT_EQ(Liste(), (std::vector<std::string>{c, a, b}));
  // the general file's list replaces the user's; its key Video is the tool's video mode, never a program
  EcritGeneral("[Acquisition]\nProgramme=" + c + "\nVIDEO=" + a + "\n");
  LitConfigDemarrage(RepertoireVide());
  EXPECT_EQ(Liste(), (std::vector<std::string>{c}));

  // not forced: a second program of the same name is refused; letter case is ignored
  EXPECT_FALSE(AjouteAcquisition(b, false));
  EXPECT_FALSE(AjouteAcquisition(c, true));
  EXPECT_TRUE(AjouteAcquisition(a, false));
  // at most 13; the dialog's addition gives the 13th place to the new one
  dossiers().ListeProgAcquisition.clear();
  std::vector<std::string> p;
  for (int i = 0; i < 14; ++i) p.push_back(Programme("bin/p" + std::string(1, static_cast<char>('a' + i))));
  for (int i = 0; i < 13; ++i) EXPECT_TRUE(AjouteAcquisition(p[static_cast<size_t>(i)], false));
  EXPECT_FALSE(AjouteAcquisition(p[13], false));
  EXPECT_TRUE(AjouteAcquisitionRemplace(p[13]));
  ASSERT_EQ(dossiers().ListeProgAcquisition.size(), MaxProgAcquisition);
  EXPECT_EQ(Liste().back(), p[13]);
  EXPECT_EQ(Liste()[11], p[11]);
  EXPECT_FALSE(AjouteAcquisitionRemplace(texte));
  EXPECT_EQ(Liste().back(), p[13]);
  // the removal takes away the program at the selected place of the list's order
  EXPECT_TRUE(EnleveAcquisition(0));
  EXPECT_EQ(Liste().front(), p[1]);
  EXPECT_FALSE(EnleveAcquisition(12));
  EXPECT_EQ(NomAcquisitionAffiche(c), "mesure");

  // O erases the section and writes the list as "0", "1", ...
  dossiers().ListeProgAcquisition = {a, c};
  ASSERT_TRUE(SauveConfigFichier());
  TFichierIni relu(dossiers().NomFichierIni);
  EXPECT_EQ(relu.Cles("Acquisition"), (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(relu.LitTexte("Acquisition", "0"), c);
  EXPECT_EQ(relu.LitTexte("Acquisition", "1"), a);
}

TEST_F(FichiersReglages, ProgrammesAcquisitionParDefaut) {
  const std::string dossier = temp / "installe/";
  Programme("installe/vexacquisition");
  Programme("installe/vexoscillo", false);
  // no general file: the built-in names are looked for in the program's folder
  LitConfigDemarrage(dossier);
  EXPECT_EQ(Liste(), (std::vector<std::string>{dossier + "vexacquisition"}));
  // a general file with programs: no search
  const std::string a = Programme("bin/acqa");
  EcritGeneral("[Acquisition]\n0=" + a + "\n");
  LitConfigDemarrage(dossier);
  EXPECT_EQ(Liste(), (std::vector<std::string>{a}));
  // a general file without them: the search again
  EcritGeneral("[Vexmetra]\nMenus=5\n");
  LitConfigDemarrage(dossier);
  EXPECT_EQ(Liste(), (std::vector<std::string>{dossier + "vexacquisition"}));
}

TEST_F(FichiersReglages, LesEcrivainsGardentLeResteDuFichier) {
  EcritUtilisateur(
      "; réglages de l'élève\n[Impression]\nBold=1\nMarge=4\n[Mes réglages]\nx=1\n[Fichier]\nMRU0=/a/b.kv3\n"
      "[Acquisition]\nvieux=/nulle/part\n");
  ASSERT_TRUE(SauveConfigFichier());
  TFichierIni u(dossiers().NomFichierIni);
  EXPECT_FALSE(u.CleExiste("Impression", "Bold"));
  EXPECT_EQ(u.LitTexte("Impression", "Marge"), "4");
  EXPECT_EQ(u.LitTexte("Mes réglages", "x"), "1");
  EXPECT_EQ(u.LitTexte("Fichier", "MRU0"), "/a/b.kv3");
  EXPECT_FALSE(u.SectionExiste("Acquisition"));
  EXPECT_EQ(LitUtilisateur().rfind("; réglages de l'élève", 0), 0u);

  ASSERT_TRUE(EcritOptionsFenetreFichier({"/x/1.kv3", "", "/x/3.kv3"}, 3, true));
  TFichierIni c(dossiers().NomFichierIni);
  EXPECT_EQ(c.LitTexte("Mes réglages", "x"), "1");
  EXPECT_EQ(c.LitTexte("Impression", "Marge"), "4");
  EXPECT_EQ(c.LitTexte("Graphe", "TracePoint"), "1");
}

TEST_F(FichiersReglages, FenetreFichiersRecentsEtIndicateurDePlantage) {
  EXPECT_FALSE(LitOptionsFenetreFichier().arecuperer);
  ASSERT_TRUE(MarqueSessionEnCours());
  EXPECT_TRUE(TFichierIni(dossiers().NomFichierIni).LitBooleen("Sauvegarde", "Arecuperer", false));
  TlectureFenetre w = LitOptionsFenetreFichier();
  EXPECT_TRUE(w.arecuperer);
  EXPECT_EQ(w.mru, std::vector<std::string>(6));

  const std::vector<std::string> mru = {"/d/a.kv3", "/d/b.kv3", "", "/d/ç.kv3", "", ""};
  // a further instance leaves the flag to the first one
  ASSERT_TRUE(EcritOptionsFenetreFichier(mru, 2, false));
  w = LitOptionsFenetreFichier();
  EXPECT_TRUE(w.arecuperer);
  EXPECT_EQ(w.mru, mru);
  ASSERT_TRUE(EcritOptionsFenetreFichier({"/d/a.kv3"}, 2, true));
  w = LitOptionsFenetreFichier();
  EXPECT_FALSE(w.arecuperer);
  EXPECT_EQ(w.mru, (std::vector<std::string>{"/d/a.kv3", "", "", "", "", ""}));
  const std::string texte = LitUtilisateur();
  EXPECT_NE(texte.find("MRU5=\n"), std::string::npos);
  EXPECT_NE(texte.find("Filtre=2\n"), std::string::npos);
}

TEST_F(FichiersReglages, FichiersMauvais) {
  struct Cas {
    const char* nom;
    std::string octets;
  };
  std::string binaire;
  for (int i = 0; i < 4096; ++i) binaire.push_back(static_cast<char>((i * 7919) % 256));
  const Cas cas[] = {
      {"binaire", binaire},
      {"section sans crochet", "[Graphe\nClip=2\n[Format\nChiffres=9\n"},
      {"entiers illisibles", "[Graphe]\nClip=abc\n[Format]\nChiffres=\n[Dérivée]\nDegré=2.5\n"},
      {"au-delà des bornes", "[Graphe]\nClip=99999999999999999999999\n[Format]\nChiffres=-4\n"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ResetTousReglages();
    Prepare();
    EcritUtilisateur(c.octets);
    EcritGeneral(c.octets);
    LitConfigDemarrage(RepertoireVide());
    LitOptionsFenetreFichier();
    EXPECT_EQ(reglagesGraphe().FormatPressePapier, gcEMF);
    EXPECT_GE(reglages().ChiffresSignif, 3);
    EXPECT_LE(reglages().ChiffresSignif, 15);
    EXPECT_EQ(reglages().DeriveeDegre, 2);
  }
  // a user file that cannot be read is neither read nor overwritten
  std::filesystem::remove(dossiers().NomFichierIni);
  std::filesystem::create_directory(dossiers().NomFichierIni);
  LitConfigDemarrage(RepertoireVide());
  EXPECT_FALSE(SauveConfigFichier());
  EXPECT_FALSE(MarqueSessionEnCours());
  EXPECT_FALSE(EcritOptionsFenetreFichier({}, 1, true));
  EXPECT_TRUE(std::filesystem::is_directory(dossiers().NomFichierIni));
  // a user folder that cannot be made: nothing written anywhere
  TDossierTemp::Ecrit(temp / "fichier", "x");
  dossiers().NomFichierIni = temp / "fichier/Vexmetra.ini";
  EXPECT_FALSE(SauveConfigFichier());
  dossiers().RepertoireUtilisateurCree = false;
  dossiers().NomFichierIni = temp / "pas-cree/Vexmetra.ini";
  EXPECT_FALSE(SauveConfigFichier());
  EXPECT_FALSE(std::filesystem::exists(temp / "pas-cree"));
}

TEST_F(FichiersReglages, Repertoires) {
  const std::string donnees = temp / "donnees", sons = temp / "sons";
  std::filesystem::create_directories(donnees);
  std::filesystem::create_directories(sons);
  dossiers().RepertoireVideo = temp / "videos-disparues/";
  const std::string avant = dossiers().RepertoireImages = temp / "images/";
  EcritUtilisateur("[Repertoire]\nData=" + donnees + "/\nWAV=" + sons + "\nImages=" + temp / "absent" +
                   "\nGroupe=relatif\nTemp=" + donnees + "\nPython=\n");
  LitConfigDemarrage(RepertoireVide());
  EXPECT_EQ(dossiers().RepertoireData, donnees);    // without its final '/'
  EXPECT_EQ(dossiers().RepertoireSon, sons + "/");  // with it
  EXPECT_EQ(dossiers().RepertoireImages, avant);    // a folder that does not exist is not kept
  EXPECT_EQ(dossiers().RepertoireGroupe, "");
  EXPECT_EQ(dossiers().RepertoireVideo, "");        // the videos folder that does not exist is emptied
  EXPECT_EQ(tempsChoisis, (std::vector<std::string>{donnees}));
}

TEST_F(FichiersReglages, NomDuFichierGeneral) {
  EXPECT_EQ(NomFichierGeneralPour("/home/prof/vexmetra/build/vexmetra"), "/home/prof/vexmetra/build/vexmetra.ini");
  EXPECT_EQ(NomFichierGeneralPour("/usr/bin/vexmetra"), "/etc/xdg/Vexmetra/vexmetra.ini");
  EXPECT_EQ(NomFichierGeneralPour("/opt/vexmetra/bin/vexmetra"), "/etc/xdg/Vexmetra/vexmetra.ini");
  DefinitNomFichierGeneral("");
  EXPECT_FALSE(NomFichierGeneral().empty());
}

}  // namespace
