/*
 * Exercises the choice of the program's folders and the reading and writing of files on a real
 * file system. Each fixture test gets its own tree under /tmp and an injected environment, so
 * HOME, TMPDIR and the XDG variables lead into that tree and not to the user's folders.
 * InitDossiers or ChoisitRepertoireTemp reads that environment and stores its choice in the shared
 * dossiers(), which the test then inspects. Where a system tool gives the same answer, its output
 * serves as the expected value.
 */
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "base/Services.h"
#include "text/Dossiers.h"
#include "fileio/Fichiers.h"
#include "text/MessagesUtil.h"

namespace fs = std::filesystem;

namespace {

// Runs a shell command and returns its standard output without the final newlines. A command that
// cannot be started or found gives an empty string, so callers have to tell that apart from a real
// answer.
std::string commande(const std::string& cmd) {
  std::string r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  // fgets takes at most 511 characters at a time; longer lines are put together over several
  // passes.
  char b[512];
  while (fgets(b, sizeof b, p)) r += b;
  pclose(p);
  while (!r.empty() && r.back() == '\n') r.pop_back();
  return r;
}

void ecrit(const fs::path& f, const std::string& contenu) {
  fs::create_directories(f.parent_path());
  // The unnamed stream is closed at the end of the statement, so the file is complete on disk
  // before the program under test reads it.
  std::ofstream(f, std::ios::binary) << contenu;
}

// lstat looks at a symbolic link itself, not its target. The mask keeps the sticky and set-id bits
// along with the permissions, and a missing path gives 0 because st starts zeroed.
mode_t mode(const std::string& chemin) {
  struct stat st {};
  lstat(chemin.c_str(), &st);
  return st.st_mode & 07777;
}

class DossiersTest : public ::testing::Test {
protected:
  std::string racine;
  std::string home;
  TEnvironnementMemoire env;
  // Left empty until SetUp has filled env. Declared after env, it is destroyed first, so the
  // installed service never outlives the object it points to.
  std::optional<TServicePose<IEnvironnement>> pose;

  void SetUp() override {
    resetDossiers();
    // A writable array is required: mkdtemp replaces the six X in place with the name it created.
    char modele[] = "/tmp/vexdossiersXXXXXX";
    ASSERT_NE(mkdtemp(modele), nullptr);
    racine = modele;
    home = racine + "/home";
    fs::create_directories(home);
    env.valeurs["HOME"] = home;
    env.valeurs["TMPDIR"] = racine + "/tmp";
    fs::create_directories(racine + "/tmp");
    pose.emplace(services().environnement, &env);
  }
  void TearDown() override {
    // With an error_code, remove_all reports a failure without throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(racine, ec);
  }
  // xdg-user-dir run in the same environment as the one injected
  std::string xdgUserDir(const char* nom) {
    // env -i drops the real environment, so the tool sees only the injected variables. Each value
    // stands between single quotes to keep spaces and $ literal; a value must therefore contain no
    // apostrophe.
    std::string cmd = "env -i";
    for (auto& [k, v] : env.valeurs) cmd += " " + k + "='" + v + "'";
    return commande(cmd + " xdg-user-dir " + nom);
  }
};

TEST(AntiSlash, AjouteEtEnleve) {
  struct Cas { std::string chemin, ajoute, enleve; };
  // The two functions are not inverses at the root: "/" is stripped to "", and "" stays "" when a
  // slash is asked for, so an unset folder never turns into the root.
  for (const Cas& c : {Cas{"/home/eleve/Data/", "/home/eleve/Data/", "/home/eleve/Data"},
                       Cas{"/home/eleve/Data", "/home/eleve/Data/", "/home/eleve/Data"},
                       Cas{"", "", ""}, Cas{"/", "/", ""}, Cas{"Data", "Data/", "Data"}}) {
    std::string a = c.chemin, e = c.chemin;
    AjouteAntiSlash(a);
    EnleveAntiSlash(e);
    EXPECT_EQ(a, c.ajoute) << c.chemin;
    EXPECT_EQ(e, c.enleve) << c.chemin;
  }
}

TEST_F(DossiersTest, InitialisationDepuisEnvironnementInjecte) {
  // Covers three ways to find a folder: relative to $HOME, as an absolute path, and not listed at
  // all, as for videos.
  ecrit(home + "/.config/user-dirs.dirs",
        "# written by xdg-user-dirs-update\n"
        "XDG_DOCUMENTS_DIR=\"$HOME/Mes documents\"\n"
        "XDG_PICTURES_DIR=\"$HOME/Images\"\n"
        "XDG_MUSIC_DIR=\"" + racine + "/musique\"\n");
  env.valeurs["XDG_CACHE_HOME"] = racine + "/cache";
  // The environment and user-dirs.dirs must be ready by now, since InitDossiers reads them. The
  // argument is the program's own path, from whose folder examples and help documents are derived.
  InitDossiers("/opt/vex/bin/vexmetra");
  const TDossiersVex& d = dossiers();
  EXPECT_EQ(d.RepertoireUtilisateur, home + "/Mes documents/Vexmetra/");
  EXPECT_TRUE(d.RepertoireUtilisateurCree);
  EXPECT_TRUE(fs::is_directory(d.RepertoireUtilisateur));
  EXPECT_EQ(d.NomFichierIni, home + "/Mes documents/Vexmetra/Vexmetra.ini");
  // RepertoireData has no final slash while RepertoireUtilisateur has one, so code that appends a
  // file name must know which of them it holds.
  EXPECT_EQ(d.RepertoireData, home + "/Mes documents/Vexmetra");
  EXPECT_EQ(d.RepertoirePython, d.RepertoireData);
  EXPECT_EQ(d.RepertoireImages, home + "/Images/");
  EXPECT_EQ(d.RepertoireSon, racine + "/musique/");
  EXPECT_EQ(d.RepertoireVideo, home + "/");  // not in the file: the home folder, as xdg-user-dir says
  EXPECT_EQ(d.RepertoireExemples, "/opt/vex/bin/Exemples/");
  EXPECT_EQ(d.NomAidePdf, "/opt/vex/bin/vexmetra.pdf");
  EXPECT_EQ(d.NomAideOdt, "/opt/vex/bin/vexmetra.odt");
  EXPECT_EQ(d.NomAideIncertitudes, "/opt/vex/bin/Vexmetra-incertitudes.pdf");
  EXPECT_EQ(d.NomAideModelisation, "/opt/vex/bin/Vexmetra-modelisation.pdf");
  EXPECT_EQ(d.NomExeArduino, d.RepertoireProgrammes + "arduino/arduino");
  EXPECT_EQ(d.RepertoireTemp, racine + "/cache/Vexmetra/tmp/");
  EXPECT_FALSE(d.NomUtilisateur.empty());
  EXPECT_TRUE(d.ReticuleData);
  EXPECT_FALSE(d.GraduationPi);
  EXPECT_EQ(d.MethodeTangente, lrEquivalence);
  EXPECT_TRUE(d.ListeProgAcquisition.empty());
  // the settings file can be written in the new folder
  EXPECT_TRUE(EcritFichierAtomique(d.NomFichierIni, "[Calcul]\n"));

  // an installed program finds its examples among the installation's data
  fs::create_directories(racine + "/usr/share/vexmetra/Exemples");
  // The program sits in usr/bin, so its data are looked for in the neighbouring
  // usr/share/vexmetra. Once an Exemples folder exists beside the program too, that one wins.
  InitDossiers(racine + "/usr/bin/vexmetra");
  EXPECT_EQ(dossiers().RepertoireExemples, racine + "/usr/share/vexmetra/Exemples/");
  fs::create_directories(racine + "/usr/bin/Exemples");
  InitDossiers(racine + "/usr/bin/vexmetra");
  EXPECT_EQ(dossiers().RepertoireExemples, racine + "/usr/bin/Exemples/");
  // and its help documents: the installation's, unless the document lies beside the program
  for (const char* n : {"vexmetra.pdf", "Vexmetra-modelisation.pdf"}) EXPECT_TRUE(EcritFichierAtomique(racine + "/usr/share/vexmetra/" + n, "%PDF"));
  EXPECT_TRUE(EcritFichierAtomique(racine + "/usr/bin/Vexmetra-modelisation.pdf", "%PDF"));
  InitDossiers(racine + "/usr/bin/vexmetra");
  EXPECT_EQ(dossiers().NomAidePdf, racine + "/usr/share/vexmetra/vexmetra.pdf");
  EXPECT_EQ(dossiers().NomAideModelisation, racine + "/usr/bin/Vexmetra-modelisation.pdf");
  EXPECT_EQ(dossiers().NomAideOdt, racine + "/usr/bin/vexmetra.odt");  // none: where the build tree has it

  dossiers().RepertoireGroupe = "/srv/classe";
  // RepertoireGroupe was set without a final slash; NomFichierGroupe puts in the separator.
  EXPECT_EQ(NomFichierGroupe(), "/srv/classe/Vexmetra.KV3");
  dossiers().ListeProgAcquisition.insert("Mesure");
  dossiers().ListeProgAcquisition.insert("MESURE");
  dossiers().ListeProgAcquisition.insert("Acquis");
  // The set ignores case when comparing: "MESURE" is a duplicate of "Mesure", so three insertions
  // leave two entries, in alphabetical order.
  EXPECT_EQ(dossiers().ListeProgAcquisition.size(), 2u);
  EXPECT_EQ(*dossiers().ListeProgAcquisition.begin(), "Acquis");
}

TEST_F(DossiersTest, DocumentsCommeXdgUserDir) {
  struct Cas { const char* nom; std::string fichier; std::string variable; bool configAilleurs; };
  const Cas cas[] = {
      {"sans fichier", "", "", false},
      {"$HOME", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", "", false},
      {"absolu", "XDG_DOCUMENTS_DIR=\"" + racine + "/docs\"\n", "", false},
      {"le dernier gagne", "XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/b\"\n", "", false},
      {"variable seule", "", racine + "/vardocs", false},
      {"fichier avant variable", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", racine + "/vardocs", false},
      {"XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR=\"$HOME/ailleurs\"\n", "", true},
  };
  for (const Cas& c : cas) {
    std::error_code ec;
    // Both possible configuration folders and both variables go first, otherwise the file of one
    // case would still decide the next.
    fs::remove_all(home + "/.config", ec);
    fs::remove_all(racine + "/config", ec);
    env.valeurs.erase("XDG_CONFIG_HOME");
    env.valeurs.erase("XDG_DOCUMENTS_DIR");
    std::string config = c.configAilleurs ? racine + "/config" : home + "/.config";
    if (c.configAilleurs) env.valeurs["XDG_CONFIG_HOME"] = config;
    if (!c.fichier.empty()) ecrit(config + "/user-dirs.dirs", c.fichier);
    if (!c.variable.empty()) env.valeurs["XDG_DOCUMENTS_DIR"] = c.variable;
    // Asked only once the file and variables of the case are in place, because the tool reads the
    // same ones as the program.
    std::string attendu = xdgUserDir("DOCUMENTS");
    ASSERT_FALSE(attendu.empty()) << "xdg-user-dir absent (package xdg-user-dirs)";
    // The tool prints the path without a final slash, whereas RepertoireSpecial ends its paths
    // with one.
    AjouteAntiSlash(attendu);
    EXPECT_EQ(RepertoireSpecial(dsDocuments), attendu) << c.nom;
  }
}

TEST(UserDirs, LignesInhabituelles) {
  struct Cas { const char* texte; std::optional<std::string> attendu; };
  // A line counts only if the name matches in full and the value is quoted and, once $HOME is
  // replaced, absolute. The last valid line wins: after "/a", the relative "oups" is skipped and
  // "/a" stays.
  const Cas cas[] = {
      {"XDG_DOCUMENTS_DIR=\"$HOME/Documents\"", "/h/Documents"},
      {"  XDG_DOCUMENTS_DIR=\"/srv/docs\"\r\n", "/srv/docs"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/Mes \\\"docs\\\"\"", "/h/Mes \"docs\""},
      {"XDG_DOCUMENTS_DIR=\"Documents\"", std::nullopt},  // relative: ignored
      {"XDG_DOCUMENTS_DIR=$HOME/Documents", std::nullopt},   // not quoted
      {"#XDG_DOCUMENTS_DIR=\"/a\"", std::nullopt},
      {"XDG_DOCUMENTS_DIRX=\"/a\"", std::nullopt},
      {"XDG_DOCUMENTS_DIR=\"", std::nullopt},
      {"XDG_DOCUMENTS_DIR=\"/a\"\nXDG_DOCUMENTS_DIR=\"oups\"", "/a"},
      {"", std::nullopt},
  };
  for (const Cas& c : cas) EXPECT_EQ(LitUserDirs(c.texte, "XDG_DOCUMENTS_DIR", "/h"), c.attendu) << c.texte;
  // Without a home folder $HOME cannot be replaced, so the line gives nothing, not "/D".
  EXPECT_EQ(LitUserDirs("XDG_DOCUMENTS_DIR=\"$HOME/D\"", "XDG_DOCUMENTS_DIR", ""), std::nullopt);
}

TEST(DossiersSysteme, AccordAvecLeSysteme) {
  // Puts the default services back, so this comparison uses the real environment of whoever runs
  // the tests.
  resetServices();
  std::string attendu = commande("xdg-user-dir DOCUMENTS");
  AjouteAntiSlash(attendu);
  EXPECT_EQ(RepertoireSpecial(dsDocuments), attendu);
  EXPECT_EQ(LitNomUtilisateur(), commande("id -un"));
}

TEST_F(DossiersTest, VariablesAbsentes) {
  env.valeurs.clear();
  // With no HOME, the password entry of the effective user is the reference for both the home
  // folder and the user name.
  const passwd* pw = getpwuid(geteuid());
  ASSERT_NE(pw, nullptr);
  std::string attendu = pw->pw_dir;
  AjouteAntiSlash(attendu);
  EXPECT_EQ(RepertoirePersonnel(), pw->pw_dir);
  for (TDossierSpecial d : {dsDocuments, dsVideos, dsImages, dsMusique}) {
    std::string r = RepertoireSpecial(d);
    EXPECT_FALSE(r.empty());
    EXPECT_EQ(r.back(), '/');
  }
  env.valeurs["HOME"] = "";  // empty counts as unset
  EXPECT_EQ(RepertoirePersonnel(), pw->pw_dir);
  env.valeurs["HOME"] = "maison";  // relative: ignored
  EXPECT_EQ(RepertoirePersonnel(), pw->pw_dir);
  EXPECT_EQ(LitNomUtilisateur(), pw->pw_name);
}

TEST_F(DossiersTest, DocumentsNonInscriptible) {
  // A regular file stands where a parent folder is needed, so creating the folder fails even for
  // root, which permission bits would not stop.
  ecrit(racine + "/fichier", "x");
  ecrit(home + "/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + racine + "/fichier/Docs\"\n");
  env.valeurs["XDG_CACHE_HOME"] = racine + "/cache";
  InitDossiers("/usr/bin/vexmetra");
  EXPECT_FALSE(dossiers().RepertoireUtilisateurCree);
  // The path of the settings file is filled in although its folder could not be made;
  // RepertoireUtilisateurCree is what tells the two situations apart.
  EXPECT_EQ(dossiers().NomFichierIni, racine + "/fichier/Docs/Vexmetra/Vexmetra.ini");
  std::string erreur;
  EXPECT_FALSE(EcritFichierAtomique(dossiers().NomFichierIni, "[Calcul]\n", &erreur));
  EXPECT_EQ(erreur, std::string(MsgEcritureImpossible) + dossiers().NomFichierIni);
  // The temporary folder comes from the cache, so it is found even when the documents folder is
  // unusable.
  EXPECT_FALSE(dossiers().RepertoireTemp.empty());
}

TEST_F(DossiersTest, RepertoireTempPrive) {
  env.valeurs["XDG_CACHE_HOME"] = racine + "/cache";
  const std::string defaut = racine + "/cache/Vexmetra/tmp";
  // The fallback name carries the effective user id, so users who share one TMPDIR get separate
  // folders.
  const std::string repli = racine + "/tmp/Vexmetra-" + std::to_string(geteuid());

  ASSERT_TRUE(ChoisitRepertoireTemp());
  EXPECT_EQ(dossiers().RepertoireTemp, defaut + "/");
  EXPECT_EQ(mode(defaut), 0700u);

  chmod(defaut.c_str(), 0777);  // loosened: closed again
  ASSERT_TRUE(ChoisitRepertoireTemp());
  EXPECT_EQ(mode(defaut), 0700u);

  // a planted symbolic link is refused: the private folder goes elsewhere
  fs::remove_all(defaut);
  fs::create_directories(racine + "/piege");
  fs::create_directory_symlink(racine + "/piege", defaut);
  ASSERT_TRUE(ChoisitRepertoireTemp());
  EXPECT_EQ(dossiers().RepertoireTemp, repli + "/");
  EXPECT_EQ(mode(repli), 0700u);

  // Only root may give a folder away with chown, so this part is skipped for ordinary users.
  if (geteuid() == 0) {  // a folder of another user is refused
    // Removes the link left by the previous step, not the folder it points to.
    fs::remove(defaut);
    fs::create_directories(defaut);
    ASSERT_EQ(chown(defaut.c_str(), 65534, 65534), 0);
    ASSERT_TRUE(ChoisitRepertoireTemp());
    EXPECT_EQ(dossiers().RepertoireTemp, repli + "/");
  }

  // [Repertoire] Temp: the user's own closed folder is used as it is
  fs::create_directories(racine + "/montemp");
  // 0755 lets others read but not write, which is enough for the folder to be taken without a
  // private one inside.
  chmod((racine + "/montemp").c_str(), 0755);
  ASSERT_TRUE(ChoisitRepertoireTemp(racine + "/montemp/"));
  EXPECT_EQ(dossiers().RepertoireTemp, racine + "/montemp/");
  // A folder that does not exist yet is created, closed to everyone else, and stored with the
  // final slash the argument lacked.
  ASSERT_TRUE(ChoisitRepertoireTemp(racine + "/nouveau"));
  EXPECT_EQ(dossiers().RepertoireTemp, racine + "/nouveau/");
  EXPECT_EQ(mode(racine + "/nouveau"), 0700u);
  // a folder open to everybody (like /tmp) gets a private folder inside
  fs::create_directories(racine + "/partage");
  // Set by chmod because the umask would have removed write permission at creation. 01777 is
  // writable by all, with the sticky bit.
  chmod((racine + "/partage").c_str(), 01777);
  ASSERT_TRUE(ChoisitRepertoireTemp(racine + "/partage"));
  std::string prive = racine + "/partage/Vexmetra-" + std::to_string(geteuid());
  EXPECT_EQ(dossiers().RepertoireTemp, prive + "/");
  EXPECT_EQ(mode(prive), 0700u);

  // shared files get unique names, created by us only
  std::string a = CreeFichierTemp("Grouper", "KV3"), b = CreeFichierTemp("Grouper", ".KV3");
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  EXPECT_NE(a, b);
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(a.rfind(prive + "/Grouper-", 0), 0u);
  // The extension may be given with or without its dot: "KV3" and ".KV3" both end in a single
  // ".KV3".
  EXPECT_EQ(a.substr(a.size() - 4), ".KV3");
  EXPECT_EQ(b.substr(b.size() - 4), ".KV3");
  EXPECT_EQ(mode(a), 0600u);
  EXPECT_TRUE(fs::is_regular_file(b));
}

TEST_F(DossiersTest, SansDossierTempPossible) {
  ecrit(racine + "/fichier", "x");
  // Both the cache and TMPDIR now lie below a regular file, so neither folder can be created.
  env.valeurs["XDG_CACHE_HOME"] = racine + "/fichier/cache";
  env.valeurs["TMPDIR"] = racine + "/fichier/tmp";
  // /tmp stays as the last fallback (the folder is left there, as the program would leave it)
  ASSERT_TRUE(ChoisitRepertoireTemp());
  EXPECT_EQ(dossiers().RepertoireTemp, "/tmp/Vexmetra-" + std::to_string(geteuid()) + "/");
  // Falling back is silent: the user gets no message as long as some folder is found.
  EXPECT_TRUE(dialoguesParDefaut().erreurs.empty());
  // With no temporary folder chosen, CreeFichierTemp returns an empty name, which callers must
  // test before opening anything.
  dossiers().RepertoireTemp.clear();
  EXPECT_EQ(CreeFichierTemp("x", "y"), "");
}

TEST_F(DossiersTest, EcritureAtomique) {
  std::string f = racine + "/doc.kv3";
  // The umask belongs to the whole process, so it is set to a known value for this check and put
  // back right after. 0666 without 022 gives 0644.
  const mode_t masque = umask(022);
  ASSERT_TRUE(EcritFichierAtomique(f, "premier"));
  EXPECT_EQ(mode(f), 0644u);  // a new file: 0666 less the umask
  umask(masque);
  chmod(f.c_str(), 0640);
  // The length 8 is given because a string built from the literal alone would stop at the null
  // byte; the content has to come back with it.
  ASSERT_TRUE(EcritFichierAtomique(f, std::string("second\0x", 8)));
  EXPECT_EQ(*LitFichierEntier(f), std::string("second\0x", 8));
  EXPECT_EQ(mode(f), 0640u);  // permissions kept

  // a target that cannot be replaced: error, old content intact, no temporary file left
  fs::create_directories(racine + "/dossier/plein");
  std::string erreur;
  EXPECT_FALSE(EcritFichierAtomique(racine + "/dossier", "x", &erreur));
  EXPECT_EQ(erreur, std::string(MsgEcritureImpossible) + racine + "/dossier");
  EXPECT_TRUE(fs::is_directory(racine + "/dossier/plein"));
  // The missing parent folder is an error here; the write does not create it.
  EXPECT_FALSE(EcritFichierAtomique(racine + "/absent/doc.kv3", "x"));
  EXPECT_FALSE(EcritFichierAtomique("", "x"));
  int n = 0;
  // Counts names that start with a dot, the form a leftover temporary file would take; nothing
  // else in this folder is named so.
  for (auto& e : fs::directory_iterator(racine)) n += e.path().filename().string().front() == '.';
  EXPECT_EQ(n, 0);
  EXPECT_FALSE(LitFichierEntier(racine + "/absent.kv3", &erreur).has_value());
  EXPECT_EQ(erreur, std::string(MsgLectureImpossible) + racine + "/absent.kv3");
}

}  // namespace
