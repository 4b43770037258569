// The sound output: WAV files made by sox read or refused, and a 1 s sound played through Qt's audio sink into a
// private PulseAudio daemon with a null sink, its position advancing and its end reported.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <vector>

#include "platform/audio/Son.h"

namespace {

QString Sox(const QTemporaryDir& d, const QString& nom, const QStringList& format, double duree = 1) {
  const QString f = d.filePath(nom);
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start("sox", QStringList{"-n"} + format + QStringList{f, "synth", QString::number(duree), "sine", "440"});
  EXPECT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0) << "sox (scripts/install-deps.sh): " << p.readAll().toStdString();
  return f;
}

TEST(Son, FichiersWavLusOuRefuses) {
  QTemporaryDir d;
  const struct {
    const char* nom;
    QStringList format;
    bool lu;
    int frequence;
  } cas[] = {
      {"mono16.wav", {"-r", "22050", "-b", "16", "-c", "1"}, true, 22050},
      {"mono16_8k.wav", {"-r", "8000", "-b", "16", "-c", "1"}, true, 8000},
      {"stereo.wav", {"-r", "8000", "-b", "16", "-c", "2"}, false, 0},
      {"mono8.wav", {"-r", "8000", "-b", "8", "-c", "1"}, false, 0},
  };
  for (const auto& c : cas) {
    const QString f = Sox(d, c.nom, c.format);
    std::string echantillons, erreur;
    int frequence = 0;
    EXPECT_EQ(LitWavMono16(f.toStdString(), echantillons, frequence, &erreur), c.lu) << c.nom << " " << erreur;
    if (c.lu) {
      EXPECT_EQ(frequence, c.frequence);
      EXPECT_EQ(echantillons.size(), 2u * static_cast<size_t>(c.frequence)) << c.nom;
    } else {
      EXPECT_FALSE(erreur.empty());
    }
  }
  QFile texte(d.filePath("texte.wav"));
  ASSERT_TRUE(texte.open(QIODevice::WriteOnly));
  texte.write("RIFF pas un son");
  texte.close();
  std::string e, err;
  int fr;
  EXPECT_FALSE(LitWavMono16(texte.fileName().toStdString(), e, fr, &err));
  EXPECT_FALSE(LitWavMono16(d.filePath("absent.wav").toStdString(), e, fr, &err));
}

// A private daemon with a null sink in a temporary runtime folder; the player reaches it through PULSE_SERVER.
TEST(Son, LectureParUnServeurPulseAudioPrive) {
  QTemporaryDir d;
  QDir().mkpath(d.filePath("pulse"));
  const QString socket = d.filePath("pulse/native");
  {
    QFile config(d.filePath("default.pa"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(("load-module module-native-protocol-unix auth-anonymous=1 socket=" + socket + "\n"
                  "load-module module-null-sink sink_name=nul\nset-default-sink nul\n")
                     .toUtf8());
  }
  QProcess serveur;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_RUNTIME_DIR", d.path());
  env.insert("HOME", d.path());
  serveur.setProcessEnvironment(env);
  serveur.setProcessChannelMode(QProcess::MergedChannels);
  serveur.start("pulseaudio", {"-n", "-F", d.filePath("default.pa"), "--daemonize=no", "--exit-idle-time=-1",
                               "--use-pid-file=no", "--log-target=stderr"});
  ASSERT_TRUE(serveur.waitForStarted(10000)) << "pulseaudio (scripts/install-deps.sh) does not start";
  QElapsedTimer attente;
  attente.start();
  while (!QFile::exists(socket) && attente.elapsed() < 10000 && serveur.state() == QProcess::Running)
    QThread::msleep(50);
  if (!QFile::exists(socket)) {
    const QString journal = QString::fromUtf8(serveur.readAll());
    serveur.kill();
    serveur.waitForFinished();
    GTEST_SKIP() << "no PulseAudio daemon could start here: " << journal.toStdString();
  }
  qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
  int argc = 1;
  char nom[] = "platform_audio_tests";
  char* argv[] = {nom, nullptr};
  QCoreApplication app(argc, argv);

  const QString wav = Sox(d, "son.wav", {"-r", "8000", "-b", "16", "-c", "1"});
  std::unique_ptr<ILecteurSon> lecteur = NouveauLecteurSon();
  ASSERT_TRUE(lecteur->Ouvre(wav.toStdString()));
  EXPECT_EQ(lecteur->Frequence(), 8000);
  bool fini = false;
  lecteur->fin = [&] { fini = true; };
  ASSERT_TRUE(lecteur->Joue()) << "the audio sink refused the null sink";
  // the positions seen while it plays (a loaded machine may start the sound late: up to 20 s allowed)
  std::vector<double> positions;
  QElapsedTimer horloge;
  horloge.start();
  while (!fini && horloge.elapsed() < 20000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (lecteur->EnCours()) positions.push_back(lecteur->Position());
  }
  EXPECT_TRUE(fini) << "no end reported";
  // played at its pace: the end comes after most of the second, the position grew meanwhile
  EXPECT_GT(horloge.elapsed(), 700);
  ASSERT_FALSE(positions.empty());
  EXPECT_GT(*std::max_element(positions.begin(), positions.end()), 0.3);
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
  EXPECT_GE(lecteur->Position(), positions.back());
  EXPECT_FALSE(lecteur->EnCours());
  lecteur.reset();
  serveur.terminate();
  if (!serveur.waitForFinished(5000)) serveur.kill();
}

// The fake: what the window's tests drive.
TEST(Son, LecteurFactice) {
  QTemporaryDir d;
  const QString wav = Sox(d, "son.wav", {"-r", "44100", "-b", "16", "-c", "1"}, 0.1);
  TlecteurSonFactice f;
  int fins = 0;
  f.fin = [&] { ++fins; };
  EXPECT_FALSE(f.Joue());
  ASSERT_TRUE(f.Ouvre(wav.toStdString()));
  EXPECT_EQ(f.Frequence(), 44100);
  EXPECT_TRUE(f.Joue());
  f.Termine();
  f.Termine();
  EXPECT_EQ(fins, 1);
  f.sortie = false;
  EXPECT_FALSE(f.Joue());
}

}  // namespace
