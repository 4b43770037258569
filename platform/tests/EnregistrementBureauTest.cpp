/*
 * Checks the desktop registration of a program against a temporary home and system folder, with an
 * in-memory environment installed in the shared services. The tests lay out existing files, pass
 * the locations from EmplacementsBureau (or an empty set) to EnregistreTypeFichier, then compare
 * the returned flags with what is on disk. The locations follow the environment's variables, so
 * they have to be computed after these are set.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/Services.h"
#include "fileio/Ini.h"
#include "platform/EnregistrementBureau.h"

namespace {

// The services hold a plain pointer to env, so the reset in TearDown has to run while the fixture
// is still alive.
class EnregistrementBureau : public ::testing::Test {
protected:
  QTemporaryDir temp;
  TEnvironnementMemoire env;
  std::string home, systeme;

  void SetUp() override {
    home = temp.filePath("home").toStdString();
    systeme = temp.filePath("systeme").toStdString();
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(systeme);
    env.valeurs["HOME"] = home;
    // The second entry is a relative path and must be dropped: Emplacements expects systeme alone.
    env.valeurs["XDG_DATA_DIRS"] = systeme + ":relatif";
    services().environnement = &env;
  }
  void TearDown() override { resetServices(); }

  // An absent file reads as an empty string, so it shows up as a failed search or comparison, not
  // as an exception.
  static std::string Lit(const std::string& f) {
    std::ifstream s(f);
    return std::string(std::istreambuf_iterator<char>(s), {});
  }
  // The stream is a temporary closed at the end of the statement, so the text is on disk before
  // the tested code opens the file.
  static void Ecrit(const std::string& f, const std::string& texte) {
    std::filesystem::create_directories(std::filesystem::path(f).parent_path());
    std::ofstream(f) << texte;
  }
  // Gives the tool's exit code, or -1 if it crashed. A tool that cannot be started, or that runs
  // past 30 seconds, fails the expectation under its name.
  static int Lance(const char* outil, const std::string& argument) {
    QProcess p;
    p.start(QStandardPaths::findExecutable(outil), {QString::fromStdString(argument)});
    EXPECT_TRUE(p.waitForFinished(30000)) << outil;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  }
};

TEST_F(EnregistrementBureau, Emplacements) {
  TemplacementsBureau e = EmplacementsBureau();
  EXPECT_EQ(e.donneesUtilisateur, home + "/.local/share");
  EXPECT_EQ(e.configUtilisateur, home + "/.config");
  EXPECT_EQ(e.donneesSysteme, std::vector<std::string>{systeme});
  // The trailing slash must go, giving "/d", because the other paths are built by appending
  // "/applications" and the like.
  env.valeurs["XDG_DATA_HOME"] = "/d/";
  env.valeurs["XDG_CONFIG_HOME"] = "/c";
  env.valeurs.erase("XDG_DATA_DIRS");
  e = EmplacementsBureau();
  EXPECT_EQ(e.donneesUtilisateur, "/d");
  EXPECT_EQ(e.configUtilisateur, "/c");
  EXPECT_EQ(e.donneesSysteme, (std::vector<std::string>{"/usr/local/share", "/usr/share"}));
}

TEST_F(EnregistrementBureau, CopiesDeLUtilisateurQuandLeSystemeNALesPas) {
  // The spaces force quotes in the Exec line and the percent sign must be doubled there, as a
  // single one starts a field code such as %f.
  const std::string programme = "/opt/mes programmes/100% vexmetra/vexmetra";
  const TemplacementsBureau e = EmplacementsBureau();
  const TenregistrementBureau r = EnregistreTypeFichier(e, programme);
  EXPECT_TRUE(r.typeEcrit);
  EXPECT_TRUE(r.entreeEcrite);
  EXPECT_TRUE(r.defautEcrit);
  EXPECT_TRUE(r.cheminEcrit);
  const std::string entree = e.donneesUtilisateur + "/applications/vexmetra.desktop";
  EXPECT_NE(Lit(entree).find("\nExec=\"/opt/mes programmes/100%% vexmetra/vexmetra\" %f\n"), std::string::npos);
  EXPECT_EQ(Lance("desktop-file-validate", entree), 0);
  // the user's type database was rebuilt with the type
  EXPECT_TRUE(std::filesystem::exists(e.donneesUtilisateur + "/mime/packages/vexmetra.xml"));
  // Lines of globs2 start with a weight, so the search begins at the type that follows it.
  EXPECT_NE(Lit(e.donneesUtilisateur + "/mime/globs2").find("application/x-vexmetra:*.kv3"), std::string::npos);
  EXPECT_EQ(TFichierIni(e.configUtilisateur + "/mimeapps.list").LitTexte("Default Applications", TypeMimeVexmetra),
            "vexmetra.desktop");
  // The stored path is the program's folder with its final slash, here with a single percent sign:
  // the doubling belongs to the desktop entry alone.
  QSettings s(QString::fromStdString(e.configUtilisateur + "/Vexmetra/Vexmetra.conf"), QSettings::NativeFormat);
  EXPECT_EQ(s.value("Path").toString(), "/opt/mes programmes/100% vexmetra/");
  EXPECT_EQ(s.value("Vexmetra/Path").toString(), "/opt/mes programmes/100% vexmetra/");

  // once there, they are left as they are
  Ecrit(entree, "[Desktop Entry]\nType=Application\nName=Vexmetra\nExec=ailleurs %f\n");
  const TenregistrementBureau encore = EnregistreTypeFichier(e, programme);
  EXPECT_FALSE(encore.typeEcrit || encore.entreeEcrite || encore.defautEcrit);
  EXPECT_NE(Lit(entree).find("Exec=ailleurs"), std::string::npos);
}

TEST_F(EnregistrementBureau, RienNeRemplaceCeQuiExiste) {
  // the system's own copies: no user copy
  Ecrit(systeme + "/applications/vexmetra.desktop", "[Desktop Entry]\n");
  Ecrit(systeme + "/mime/packages/vexmetra.xml", "<mime-info/>\n");
  // another default application chosen by the user
  Ecrit(home + "/.config/mimeapps.list", "[Default Applications]\napplication/x-vexmetra=autre.desktop\n");
  const TenregistrementBureau r = EnregistreTypeFichier(EmplacementsBureau(), "/usr/bin/vexmetra");
  EXPECT_FALSE(r.typeEcrit || r.entreeEcrite || r.defautEcrit);
  EXPECT_TRUE(r.cheminEcrit);
  EXPECT_FALSE(std::filesystem::exists(home + "/.local/share/applications"));
  EXPECT_EQ(TFichierIni(home + "/.config/mimeapps.list").LitTexte("Default Applications", TypeMimeVexmetra),
            "autre.desktop");
  // no home at all: nothing written, nothing fails
  env.valeurs.clear();
  // Locations left empty stand for a session without a home; even the program's path must then be
  // reported as not written.
  TemplacementsBureau vide;
  const TenregistrementBureau rien = EnregistreTypeFichier(vide, "/usr/bin/vexmetra");
  EXPECT_FALSE(rien.typeEcrit || rien.entreeEcrite || rien.defautEcrit || rien.cheminEcrit);
}

// The user's mimeapps.list belongs to the desktop and other programs: our line is added where it is missing, every
// other byte is kept (repeated sections and keys, comments, spacing, line ends), and a close that finds our line
// rewrites nothing.
TEST_F(EnregistrementBureau, MimeappsGardeChaqueOctet) {
  const std::string liste = home + "/.config/mimeapps.list";
  // In the first case our line goes right under the first of two default sections and the CRLF of
  // that header survives. In the second, an association elsewhere does not count as a default, and
  // the unfinished last line gets its line end before the new section. In the third, the header
  // itself lacks a line end. In the last, spaces around the equals sign must not hide the existing
  // choice.
  const struct {
    const char* avant;
    const char* apres;  // nullptr: left as it is
  } cas[] = {
      {"# mes choix\n[Added Associations]\ntext/plain=a.desktop;\ntext/plain=b.desktop;\n\n[Default Applications]\r\n"
       "image/png = eog.desktop\n[Added Associations]\nimage/png=gimp.desktop;\n[Default Applications]\nx/y=z.desktop",
       "# mes choix\n[Added Associations]\ntext/plain=a.desktop;\ntext/plain=b.desktop;\n\n[Default Applications]\r\n"
       "application/x-vexmetra=vexmetra.desktop\nimage/png = eog.desktop\n[Added Associations]\nimage/png=gimp.desktop;\n"
       "[Default Applications]\nx/y=z.desktop"},
      {"[Added Associations]\napplication/x-vexmetra=vexmetra.desktop;", "[Added Associations]\n"
       "application/x-vexmetra=vexmetra.desktop;\n[Default Applications]\napplication/x-vexmetra=vexmetra.desktop\n"},
      {"[Default Applications]", "[Default Applications]\napplication/x-vexmetra=vexmetra.desktop\n"},
      // the type has a default in a repeated section: the user's choice
      {"[Default Applications]\na/b=c.desktop\n[Autre]\n[Default Applications]\napplication/x-vexmetra = autre.desktop\n",
       nullptr},
  };
  for (const auto& c : cas) {
    Ecrit(liste, c.avant);
    const auto avant = std::filesystem::last_write_time(liste);
    // The file is dated an hour back so that a rewrite would show in its time, even on a file
    // system with coarse timestamps. The date is then read again, as the system may have rounded
    // it.
    std::filesystem::last_write_time(liste, avant - std::chrono::hours(1));
    const auto date = std::filesystem::last_write_time(liste);
    // An empty program path is enough here: the default is still added, and only the list is under
    // test.
    EXPECT_EQ(EnregistreTypeFichier(EmplacementsBureau(), "").defautEcrit, c.apres != nullptr) << c.avant;
    EXPECT_EQ(Lit(liste), c.apres ? c.apres : c.avant) << c.avant;
    if (!c.apres) {
      EXPECT_EQ(std::filesystem::last_write_time(liste), date) << c.avant;
    }
    // done once, the next close changes nothing
    EXPECT_FALSE(EnregistreTypeFichier(EmplacementsBureau(), "").defautEcrit) << c.avant;
  }
  // an unreadable file is left alone
  Ecrit(liste, "[Default Applications]\n");
  std::filesystem::permissions(liste, std::filesystem::perms::none);
  // Permissions do not stop a privileged user such as root, so the check runs only if the file
  // really cannot be opened.
  if (!std::ifstream(liste)) {
    EXPECT_FALSE(EnregistreTypeFichier(EmplacementsBureau(), "").defautEcrit);
    // Reading is allowed again so that Lit can compare the content.
    std::filesystem::permissions(liste, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(Lit(liste), "[Default Applications]\n");
  }
}

}  // namespace
