/*
 * Exercises the serial port list in two ways: against live pseudo-terminals made by a socat
 * process, and against an imitation of the kernel's tty class folder built in a temporary
 * directory. The first part declares ports by path, then looks them up by their number in the list
 * and asks whether they are present. Its fixture must have both links in place before a test body
 * runs, and clears the declarations afterwards so that they do not reach the next test.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "platform/PortsSerie.h"

namespace {

// A pseudo-terminal pair made by socat, held open by it as a board program would hold its port.
class PortsSerieTest : public ::testing::Test {
protected:
  QTemporaryDir tmp;
  QProcess socat;
  QString a, b;

  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    ASSERT_FALSE(QStandardPaths::findExecutable("socat").isEmpty()) << "socat absent (scripts/install-deps.sh)";
    a = tmp.path() + "/ttyV0";
    b = tmp.path() + "/ttyV1";
    socat.start("socat", {"pty,raw,echo=0,link=" + a, "pty,raw,echo=0,link=" + b});
    ASSERT_TRUE(socat.waitForStarted(5000));
    // socat creates the links some time after it has started, so they are polled for up to 100 x
    // 50 ms, or 5 seconds.
    for (int i = 0; i < 100 && !(QFileInfo::exists(a) && QFileInfo::exists(b)); ++i) QThread::msleep(50);
    ASSERT_TRUE(QFileInfo::exists(a) && QFileInfo::exists(b));
  }
  void TearDown() override {
    OublieDeclarationsPorts();
    // TearDown also runs when SetUp stopped at a failed assertion, so socat may never have
    // started.
    if (socat.state() != QProcess::NotRunning) {
      socat.terminate();
      socat.waitForFinished(5000);
    }
  }
};

TEST_F(PortsSerieTest, PresentsEtAbsents) {
  const QString absent = tmp.path() + "/ttyAbsent";
  DeclarePortSerie(a);
  DeclarePortSerie(absent);
  DeclarePortSerie(a);  // once only
  QStringList l = ListePortsSerie();
  EXPECT_EQ(l.count(a), 1);
  // Port numbers start at 1, so index 0 is port 1. A missing entry gives -1 + 1 = 0, which the
  // assertions below catch.
  int na = static_cast<int>(l.indexOf(a)) + 1, nabsent = static_cast<int>(l.indexOf(absent)) + 1;
  ASSERT_GT(na, 0);
  ASSERT_GT(nabsent, 0);
  EXPECT_EQ(NomPortCOM(na), a);
  EXPECT_TRUE(isPortCOM(na));  // held by socat: present
  EXPECT_TRUE(isPortCOM(b));
  // A declared port keeps its place and number in the list even when nothing exists at its path.
  EXPECT_FALSE(isPortCOM(nabsent));
  EXPECT_FALSE(isPortCOM(tmp.path()));  // a folder is no port
  EXPECT_FALSE(isPortCOM(QString()));
  // Numbers just outside the list at both ends, a negative one and a far one must give an empty
  // name and no port.
  for (int n : {0, -1, static_cast<int>(l.size()) + 1, 1000}) {
    EXPECT_TRUE(NomPortCOM(n).isEmpty()) << n;
    EXPECT_FALSE(isPortCOM(n)) << n;
  }
  socat.terminate();
  ASSERT_TRUE(socat.waitForFinished(5000));
  EXPECT_FALSE(isPortCOM(na));  // gone with socat
}

}  // namespace

namespace {

TEST(PortsSysteme, ClasseTtyDuNoyau) {
  QTemporaryDir sys;
  ASSERT_TRUE(sys.isValid());
  const QString r = sys.path();
  QDir().mkpath(r + "/drivers/ftdi_sio");
  QDir().mkpath(r + "/drivers/serial8250");
  QDir().mkpath(r + "/drivers/cdc_acm");
  // Builds one tty entry: a device folder, a driver link unless pilote is empty, and a type file
  // unless type is null. The lambda returns nothing because ASSERT_TRUE needs a void function, and
  // a failure there leaves only the lambda.
  auto port = [&](const QString& nom, const QString& pilote, const char* type) {
    QDir().mkpath(r + "/tty/" + nom + "/device");
    if (!pilote.isEmpty()) QFile::link(r + "/drivers/" + pilote, r + "/tty/" + nom + "/device/driver");
    if (type) {
      QFile f(r + "/tty/" + nom + "/type");
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(type);
    }
  };
  port("ttyUSB0", "ftdi_sio", nullptr);
  port("ttyACM0", "cdc_acm", nullptr);
  port("ttyS0", "serial8250", "0\n");  // placeholder of an absent port
  port("ttyS1", "serial8250", "4\n");
  // Same driver but no type file: left out, whereas the USB and ACM ports above are kept without
  // one.
  port("ttyS2", "serial8250", nullptr);
  port("tty1", "", nullptr);             // a console: no driver
  // An entry without even a device folder.
  QDir().mkpath(r + "/tty/ptmx");
  QStringList l = PortsSysteme(r + "/tty");
  // Sorted so that the comparison does not depend on the order in which the folder is read.
  l.sort();
  EXPECT_EQ(l, QStringList({"/dev/ttyACM0", "/dev/ttyS1", "/dev/ttyUSB0"}));
  EXPECT_TRUE(PortsSysteme(r + "/absent").isEmpty());
}

}  // namespace
