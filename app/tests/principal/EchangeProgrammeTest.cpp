// The program started offscreen serves the macros of other programs: socat, as an independent client, has it open
// and merge documents.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "data/TableGrandeurs.h"
#include "documents/kv3/FichierKv3.h"

namespace {

class EchangeProgramme : public ::testing::Test {
protected:
  QTemporaryDir temp;
  QProcess programme;

  void TearDown() override {
    programme.kill();
    programme.waitForFinished(5000);
    ResetContexte();
  }
  QString Socket() const { return temp.filePath("vexmetra/vexmetra.ServeurDDE"); }
  static QString Socat(const QString& socket, const QByteArray& entree) {
    QProcess p;
    p.start("socat", {"-t", "5", "-", "UNIX-CONNECT:" + socket});
    if (!p.waitForStarted(5000)) return "pas de socat";
    p.write(entree);
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }
  // A small document written by the program's own writer.
  QString Document(const QString& nom, double x) {
    ResetContexte();
    AjoutePage();
    AjouteGrandeurExp("x", Variable);
    MajListesGrandeurs();
    Tpage& p = ctx().page(1);
    p.SetNmes(1);
    (*p.ValeurVar[0])[0] = x;
    const QString chemin = temp.filePath(nom);
    EXPECT_TRUE(EcritFichierKv3(chemin.toStdString(), TsauvegardeKv3::Copie));
    return chemin;
  }
};

TEST_F(EchangeProgramme, SocatOuvreEtFusionne) {
  const QString a = Document("a.kv3", 1), b = Document("b.kv3", 2);
  QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
  e.insert("XDG_RUNTIME_DIR", temp.path());
  e.insert("HOME", temp.path());
  e.insert("QT_QPA_PLATFORM", "offscreen");
  programme.setProcessEnvironment(e);
  programme.setWorkingDirectory(temp.path());
  programme.start(VEX_PROGRAMME, {"/N"});
  ASSERT_TRUE(programme.waitForStarted(5000));
  QDeadlineTimer fin(20000);
  while (!QFileInfo::exists(Socket()) && !fin.hasExpired()) QTest::qWait(50);
  ASSERT_TRUE(QFileInfo::exists(Socket()));
  EXPECT_EQ(Socat(Socket(), ("FILE|LOAD(" + a + ")\n").toUtf8()), "OK\n");
  // the same file again is only brought forward; a merge adds the other document's page
  EXPECT_EQ(Socat(Socket(), ("file|load(" + a + ")\nFILE|ADD(" + b + ")\n").toUtf8()), "OK\nOK\n");
  EXPECT_TRUE(Socat(Socket(), ("FILE|LOAD(" + temp.filePath("absent.kv3") + ")\n").toUtf8()).startsWith("ERR "));
}

}  // namespace
