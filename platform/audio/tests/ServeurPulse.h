#pragma once
// A private PulseAudio daemon for the tests of the real sound devices: a null sink "nul" as the default output and
// its monitor as the default input, in a temporary runtime folder; the program reaches it through PULSE_SERVER.
// Needs pulseaudio (scripts/install-deps.sh). Set up before the first use of Qt's audio devices in the process.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

class TserveurPulse {
public:
  // Empty when the daemon listens; otherwise what it said.
  QString Demarre() {
    QDir().mkpath(dossier.filePath("pulse"));
    const QString socket = dossier.filePath("pulse/native");
    QFile config(dossier.filePath("default.pa"));
    if (!config.open(QIODevice::WriteOnly)) return "no configuration file";
    config.write(("load-module module-native-protocol-unix auth-anonymous=1 socket=" + socket + "\n"
                  "load-module module-null-sink sink_name=nul\nset-default-sink nul\n"
                  // a monitor is not offered as an input: a plain source over it
                  "load-module module-remap-source source_name=micro master=nul.monitor\nset-default-source micro\n")
                     .toUtf8());
    config.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", dossier.path());
    env.insert("PULSE_RUNTIME_PATH", dossier.filePath("pulse"));
    env.insert("HOME", dossier.path());
    serveur_.setProcessEnvironment(env);
    serveur_.setProcessChannelMode(QProcess::MergedChannels);
    serveur_.start("pulseaudio", {"-n", "-F", dossier.filePath("default.pa"), "--daemonize=no",
                                  "--exit-idle-time=-1", "--use-pid-file=no", "--log-target=stderr"});
    if (!serveur_.waitForStarted(10000)) return "pulseaudio (scripts/install-deps.sh) does not start";
    QElapsedTimer attente;
    attente.start();
    while (!QFile::exists(socket) && attente.elapsed() < 10000 && serveur_.state() == QProcess::Running)
      QThread::msleep(50);
    if (!QFile::exists(socket))
      return "no PulseAudio daemon could start here: " + QString::fromUtf8(serveur_.readAll());
    qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
    return {};
  }
  // Ended by its own pid.
  ~TserveurPulse() {
    if (serveur_.state() == QProcess::NotRunning) return;
    ::kill(static_cast<pid_t>(serveur_.processId()), SIGTERM);
    if (!serveur_.waitForFinished(5000)) serveur_.kill();
    serveur_.waitForFinished(2000);
  }
  QTemporaryDir dossier;

private:
  QProcess serveur_;
};
