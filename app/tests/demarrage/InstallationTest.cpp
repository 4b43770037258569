// The install target in a temporary prefix: the desktop entry passes the desktop's checker, the file type
// package is accepted by the type database, and a Qt program that sees only that prefix names the type of a kv3
// document, by its extension and by its first line.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>

#include "platform/EnregistrementBureau.h"

namespace {

struct Resultat {
  int code = -1;
  QString sortie;
};

Resultat Lance(const QString& programme, const QStringList& arguments,
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(programme, arguments);
  if (!p.waitForFinished(60000)) {
    p.kill();
    return {};
  }
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

QString Outil(const char* nom) {
  const QString chemin = QStandardPaths::findExecutable(nom);
  EXPECT_FALSE(chemin.isEmpty()) << nom << " (scripts/install-deps.sh)";
  return chemin;
}

TEST(Installation, PrefixeTemporaire) {
  QTemporaryDir prefixe;
  const Resultat installe = Lance(VEX_CMAKE, {"--install", VEX_BINAIRES, "--prefix", prefixe.path()});
  ASSERT_EQ(installe.code, 0) << installe.sortie.toStdString();
  EXPECT_TRUE(QFile::exists(prefixe.filePath("bin/vexmetra")));
  const QString entree = prefixe.filePath("share/applications/vexmetra.desktop");
  const Resultat valide = Lance(Outil("desktop-file-validate"), {entree});
  EXPECT_EQ(valide.code, 0) << valide.sortie.toStdString();
  EXPECT_TRUE(valide.sortie.trimmed().isEmpty()) << valide.sortie.toStdString();
  const Resultat mime = Lance(Outil("update-mime-database"), {prefixe.filePath("share/mime")});
  EXPECT_EQ(mime.code, 0) << mime.sortie.toStdString();
  EXPECT_TRUE(QFile::exists(prefixe.filePath("share/mime/application/x-vexmetra.xml")));
  // the examples and their menu
  const QString exemples = prefixe.filePath("share/vexmetra/Exemples/");
  QFile ini(exemples + "Exemples.ini");
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  int documents = 0;
  for (const QByteArray& ligne : ini.readAll().split('\n'))
    if (ligne.startsWith("Nom=")) {
      ++documents;
      EXPECT_TRUE(QFile::exists(exemples + QString::fromUtf8(ligne.mid(4)).trimmed())) << ligne.toStdString();
    }
  EXPECT_GE(documents, 6);

  // a child process whose desktop data is the prefix alone
  QTemporaryDir donnees;
  const QString essai = donnees.filePath("essai.kv3"), sansExtension = donnees.filePath("mesures");
  for (const QString& f : {essai, sansExtension})
    std::ofstream(f.toStdString()) << "MORVAINE VEXMETRA WINDOWS 1.0\r\n£1 VARIABLE\r\n";
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_DATA_DIRS", prefixe.filePath("share"));
  env.insert("XDG_DATA_HOME", donnees.filePath("vide"));
  env.insert("VEX_ESSAI_MIME", essai + "\n" + sansExtension);
  const Resultat enfant = Lance(QCoreApplication::applicationFilePath(),
                                {"--gtest_filter=Installation.DISABLED_TypeVuParQt", "--gtest_also_run_disabled_tests"},
                                env);
  EXPECT_EQ(enfant.code, 0) << enfant.sortie.toStdString();
  EXPECT_TRUE(enfant.sortie.contains("[  PASSED  ] 1 test")) << enfant.sortie.toStdString();
}

// Run only as the child of the test above.
TEST(Installation, DISABLED_TypeVuParQt) {
  const char* fichiers = std::getenv("VEX_ESSAI_MIME");
  ASSERT_NE(fichiers, nullptr);
  const QStringList noms = QString::fromUtf8(fichiers).split('\n');
  ASSERT_EQ(noms.size(), 2);
  QMimeDatabase db;
  EXPECT_EQ(db.mimeTypeForFile(noms[0]).name().toStdString(), TypeMimeVexmetra);
  EXPECT_EQ(db.mimeTypeForFile(noms[1], QMimeDatabase::MatchContent).name().toStdString(), TypeMimeVexmetra);
}

}  // namespace
