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

#include "ServeurPulse.h"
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
    int frequence, bits;
  } cas[] = {
      {"mono16.wav", {"-r", "22050", "-b", "16", "-c", "1"}, true, 22050, 16},
      {"mono16_8k.wav", {"-r", "8000", "-b", "16", "-c", "1"}, true, 8000, 16},
      {"stereo.wav", {"-r", "8000", "-b", "16", "-c", "2"}, false, 0, 0},
      {"mono8.wav", {"-r", "8000", "-b", "8", "-c", "1"}, true, 8000, 8},
      {"mono24.wav", {"-r", "8000", "-b", "24", "-c", "1"}, false, 0, 0},
  };
  for (const auto& c : cas) {
    const QString f = Sox(d, c.nom, c.format);
    std::string echantillons, erreur;
    int frequence = 0, bits = 0;
    EXPECT_EQ(LitWavMono(f.toStdString(), echantillons, frequence, bits, &erreur), c.lu) << c.nom << " " << erreur;
    if (c.lu) {
      EXPECT_EQ(frequence, c.frequence);
      EXPECT_EQ(bits, c.bits);
      EXPECT_EQ(echantillons.size(), c.bits / 8u * static_cast<size_t>(c.frequence)) << c.nom;
    } else {
      EXPECT_FALSE(erreur.empty());
    }
  }
  QFile texte(d.filePath("texte.wav"));
  ASSERT_TRUE(texte.open(QIODevice::WriteOnly));
  texte.write("RIFF pas un son");
  texte.close();
  std::string e, err;
  int fr, bits;
  EXPECT_FALSE(LitWavMono(texte.fileName().toStdString(), e, fr, bits, &err));
  EXPECT_FALSE(LitWavMono(d.filePath("absent.wav").toStdString(), e, fr, bits, &err));
}

// A private daemon with a null sink in a temporary runtime folder; the player reaches it through PULSE_SERVER.
TEST(Son, LectureParUnServeurPulseAudioPrive) {
  TserveurPulse serveur;
  const QString probleme = serveur.Demarre();
  ASSERT_TRUE(probleme.isEmpty()) << probleme.toStdString();
  const QTemporaryDir& d = serveur.dossier;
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
  // a range of samples: the bytes of samples 10 to 19 (the sox file read as it is on disk)
  std::string tout;
  int fr = 0, bits = 0;
  ASSERT_TRUE(LitWavMono(wav.toStdString(), tout, fr, bits, nullptr));
  f.DefinitPlage(10, 19);
  EXPECT_TRUE(f.Joue());
  EXPECT_EQ(f.joue, tout.substr(20, 20));
  f.DefinitPlage(4400, 100000);  // kept within the sound
  EXPECT_TRUE(f.Joue());
  EXPECT_EQ(f.joue, tout.substr(8800));
  ASSERT_TRUE(f.Ouvre(wav.toStdString()));  // a new file plays whole
  EXPECT_TRUE(f.Joue());
  EXPECT_EQ(f.joue, tout);
  f.sortie = false;
  EXPECT_FALSE(f.Joue());
}

// The input's fake: the modes chosen, failures on demand, the signal at the asked format.
TEST(Son, SourceFactice) {
  TsourceSonFactice s;
  s.modes = {{11025, 8}, {44100, 16}};
  EXPECT_TRUE(s.Supporte(11025, 8));
  EXPECT_FALSE(s.Supporte(11025, 16));
  EXPECT_EQ(s.Demarre(11025, 16), TechecSource::Ouverture);
  s.echec = TechecSource::Demarrage;
  EXPECT_EQ(s.Demarre(11025, 8), TechecSource::Demarrage);
  EXPECT_FALSE(s.EnCours());
  int appels = 0, pannes = 0;
  s.donnees = [&] { ++appels; };
  s.panne = [&] { ++pannes; };
  ASSERT_EQ(s.Demarre(11025, 8), TechecSource::Aucun);
  s.signal = TsourceSonFactice::Tsignal::Silence;
  s.Delivre(100);
  EXPECT_EQ(s.Lit(), std::string(100, '\x80'));
  ASSERT_EQ(s.Demarre(44100, 16), TechecSource::Aucun);
  s.signal = TsourceSonFactice::Tsignal::PleineEchelle;
  s.Delivre(2);
  EXPECT_EQ(s.Lit(), std::string("\x00\x80\xFF\x7F", 4));
  EXPECT_EQ(appels, 2);
  s.Panne();
  EXPECT_EQ(pannes, 1);
  EXPECT_FALSE(s.EnCours());
  s.Delivre(10);
  EXPECT_EQ(appels, 2);
}

}  // namespace
