#pragma once
// A serial board for the window's tests: a socat pseudo-terminal pair, the window's end declared as a port, the
// simulator (simulateur_carte.py, python3-serial) on the other end; a private user folder and settings file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <string>
#include <vector>

#include "base/Services.h"
#include "data/Contexte.h"
#include "platform/PortsSerie.h"
#include "text/Dossiers.h"
#include "text/LectureNombre.h"

inline bool Attend(const std::function<bool()>& condition, int ms = 8000) {
  QElapsedTimer t;
  t.start();
  while (!condition()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return true;
}

inline void Patiente(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The non-empty lines of a simulator's log that begin with genre and a blank, without them.
inline std::vector<std::string> JournalSimulateur(const QString& chemin, char genre) {
  std::vector<std::string> r;
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) return r;
  for (const QByteArray& l : f.readAll().split('\n'))
    if (l.size() > 2 && l[0] == genre) r.push_back(l.mid(2).toStdString());
  return r;
}

// The fields of a line a simulator logged.
inline std::vector<double> Champs(const std::string& l) {
  std::vector<double> r;
  size_t p = 0;
  while (p <= l.size()) {
    size_t q = l.find(',', p);
    if (q == std::string::npos) q = l.size();
    r.push_back(StrToFloatPoint(l.substr(p, q - p)));
    p = q + 1;
  }
  return r;
}

class CarteSerie : public ::testing::Test {
protected:
  QTemporaryDir tmp;
  QProcess socat, simulateur;
  QString fenetre, carte, journal;

  void SetUp() override {
    ResetContexte();
    resetServices();
    ASSERT_TRUE(tmp.isValid());
    ASSERT_FALSE(QStandardPaths::findExecutable("socat").isEmpty()) << "socat absent (scripts/install-deps.sh)";
    fenetre = tmp.path() + "/ttyV0";
    carte = tmp.path() + "/ttyV1";
    journal = tmp.path() + "/journal.txt";
    socat.start("socat", {"pty,raw,echo=0,link=" + fenetre, "pty,raw,echo=0,link=" + carte});
    ASSERT_TRUE(socat.waitForStarted(5000));
    ASSERT_TRUE(Attend([&] { return QFileInfo::exists(fenetre) && QFileInfo::exists(carte); }, 5000));
    DeclarePortSerie(fenetre);
    auto& d = dossiers();
    d.RepertoireUtilisateur = tmp.path().toStdString() + "/";
    d.NomFichierIni = d.RepertoireUtilisateur + "Vexmetra.ini";
    d.RepertoireUtilisateurCree = true;
    Reglages("");
  }
  void TearDown() override {
    for (QProcess* p : {&simulateur, &socat})
      if (p->state() != QProcess::NotRunning) {
        p->terminate();
        p->waitForFinished(5000);
      }
    OublieDeclarationsPorts();
  }
  // the settings file's "Arduino" section: the window's port and speed, then the given keys
  void Reglages(const std::string& cles, const QString& port = {}) {
    QFile f(QString::fromStdString(dossiers().NomFichierIni));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QString p = port.isEmpty() ? fenetre : port;
    // the given keys first: the first of two equal keys is the one read
    f.write(("[Arduino]\n" + cles + "Port=" + p.toStdString() + "\nBaud=115200\n").c_str());
  }
  void Simulateur(const QStringList& options) {
    ASSERT_TRUE(QFileInfo::exists(VEX_PYTHON)) << "python3 absent";
    simulateur.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    simulateur.start(VEX_PYTHON, QStringList{VEX_SIMULATEUR, "--port", carte, "--journal", journal} + options);
    ASSERT_TRUE(simulateur.waitForStarted(5000));
    ASSERT_TRUE(Attend([&] { return QFileInfo::exists(journal); }, 8000)) << "simulateur_carte.py needs python3-serial";
  }
  // the simulator's log: lines sent ("E ...") and commands received ("R ...")
  std::vector<std::string> Journal(char genre) const { return JournalSimulateur(journal, genre); }
};
