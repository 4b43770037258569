#include <gtest/gtest.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QProcess>
#include <QTimer>
#include <csignal>
#include <unistd.h>

#include "FenetresApp.h"
#include "app/demarrage/InstanceUnique.h"
#include "app/demarrage/Programme.h"
#include "platform/CanalUtilisateur.h"
#include "platform/MessageInstance.h"

namespace {

// The test is the first instance; the built program, started by QProcess with the same private folders, is the
// second one.
class Instance : public FenetresApp {
protected:
  TEnvironnementMemoire env;
  std::vector<std::string> recus;
  std::unique_ptr<TinstanceUnique> premiere;

  void SetUp() override {
    FenetresApp::SetUp();
    env.valeurs["XDG_RUNTIME_DIR"] = temp.path().toStdString();
    env.valeurs["HOME"] = temp.path().toStdString();
    services().environnement = &env;
  }
  void TearDown() override {
    premiere.reset();
    FenetresApp::TearDown();
  }
  void Premiere() {
    premiere = std::make_unique<TinstanceUnique>(RepertoireCanaux());
    premiere->delaiLectureMs = 300;
    ASSERT_TRUE(premiere->VerifieInstanceUnique({}));
    ASSERT_TRUE(premiere->Ecoute());
    premiere->recu = [this](const std::string& c) { recus.push_back(c); };
  }
  QProcessEnvironment Environnement() const {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("XDG_RUNTIME_DIR", temp.path());
    e.insert("HOME", temp.path());
    e.insert("QT_QPA_PLATFORM", "offscreen");
    return e;
  }
  std::unique_ptr<QProcess> Lance(const QStringList& arguments) {
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(Environnement());
    p->setWorkingDirectory(temp.path());
    p->start(VEX_PROGRAMME, arguments);
    EXPECT_TRUE(p->waitForStarted(5000));
    return p;
  }
  // Runs the event loop until the condition holds or the time is over.
  static bool Attend(const std::function<bool()>& condition, int ms = 10000) {
    QElapsedTimer t;
    t.start();
    while (!condition() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
  }
};

TEST_F(Instance, SecondStartHandsItsJoinedPathOverAndEnds) {
  Premiere();
  QGuiApplication::clipboard()->setText("presse-papiers de l'utilisateur");
  auto p = Lance({"mes", "essais.kv3"});
  ASSERT_TRUE(Attend([&] { return p->state() == QProcess::NotRunning && !recus.empty(); }));
  EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p->exitCode(), 0);
  ASSERT_EQ(recus.size(), 1u);
  EXPECT_EQ(recus[0], temp.filePath("mes essais.kv3").toStdString());  // made absolute by the sender
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "presse-papiers de l'utilisateur");
  // without arguments: only come forward
  auto q = Lance({});
  ASSERT_TRUE(Attend([&] { return q->state() == QProcess::NotRunning && recus.size() == 2; }));
  EXPECT_EQ(recus[1], "");
}

// A file handed over while a computation lets events through waits for its end: the document the computation
// works on is not replaced under it, and no dialog opens inside its pump.
TEST_F(Instance, RequestWaitsForTheEndOfAComputation) {
  Premiere();
  premiere->delaiRepriseMs = 50;
  ctx().calculEnCours = true;
  auto p = Lance({"essais.kv3"});
  ASSERT_TRUE(Attend([&] { return p->state() == QProcess::NotRunning; }));
  EXPECT_EQ(p->exitCode(), 0);
  Attend([] { return false; }, 300);
  EXPECT_TRUE(recus.empty());
  ctx().calculEnCours = false;
  ASSERT_TRUE(Attend([&] { return !recus.empty(); }));
  EXPECT_EQ(recus, std::vector<std::string>{temp.filePath("essais.kv3").toStdString()});
}

TEST_F(Instance, RunningWindowOpensWhatIsHandedOver) {
  Premiere();
  Principal();
  EnregistreLecteur(TgenreLecteur::Kv3, [](const std::string&, bool) {
    AjoutePage();
    AjouteGrandeurExp("x", Variable);
    return true;
  });
  premiere->recu = [this](const std::string& c) { f->WMVexOuvreFichier(c); };
  QFile fichier(temp.filePath("mes essais.kv3"));
  ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
  fichier.close();
  auto p = Lance({temp.filePath("mes"), "essais.kv3"});
  ASSERT_TRUE(Attend([&] { return f->windowTitle().contains("essais"); }));
  EXPECT_EQ(f->windowTitle(), "Vexmetra Windows [" + temp.filePath("mes essais.kv3") + "]");
  // a path that does not exist is said in the running window
  auto q = Lance({"/nulle/part.kv3"});
  ASSERT_TRUE(Attend([&] { return !Dialogues().erreurs.empty(); }));
  EXPECT_EQ(Dialogues().erreurs[0], "Fichier non trouvé : /nulle/part.kv3");
  EXPECT_TRUE(f->windowTitle().contains("essais"));  // the open document stays
  p->waitForFinished(5000);
  q->waitForFinished(5000);
}

TEST_F(Instance, FurtherInstanceOnRequestAndTakeOverAfterACrash) {
  Premiere();
  // "/N": a second main window that keeps running
  auto n = Lance({"/N"});
  EXPECT_FALSE(n->waitForFinished(1500));
  EXPECT_EQ(n->state(), QProcess::Running);
  EXPECT_TRUE(recus.empty());
  n->kill();
  n->waitForFinished(5000);
  // the first instance goes; a program started now is the instance, and a crash leaves its lock and socket
  premiere.reset();
  auto a = Lance({});
  const QString socket = temp.filePath("vexmetra/instance.socket");
  ASSERT_TRUE(Attend([&] {
    QLocalSocket s;
    s.connectToServer(socket);
    return s.waitForConnected(100);
  }));
  ::kill(static_cast<pid_t>(a->processId()), SIGKILL);
  a->waitForFinished(5000);
  EXPECT_TRUE(QFile::exists(socket));
  Premiere();
  auto b = Lance({"x.kv3"});
  ASSERT_TRUE(Attend([&] { return b->state() == QProcess::NotRunning && !recus.empty(); }));
  EXPECT_EQ(recus[0], temp.filePath("x.kv3").toStdString());
  // a further instance makes no recovery offer
  TinstanceUnique autre(RepertoireCanaux());
  TligneCommande l;
  l.autreInstance = true;
  EXPECT_TRUE(autre.VerifieInstanceUnique(l));
  EXPECT_FALSE(PremiereInstance);
  EXPECT_FALSE(autre.Ecoute());
  PremiereInstance = true;
}

TEST_F(Instance, BadPeersAreIgnoredWithoutBlocking) {
  Premiere();
  const QString socket = temp.filePath("vexmetra/instance.socket");
  auto envoie = [&](const QByteArray& octets) {
    auto s = std::make_unique<QLocalSocket>();
    s->connectToServer(socket);
    EXPECT_TRUE(s->waitForConnected(2000));
    s->write(octets);
    s->flush();
    return s;
  };
  auto trame = [](uint8_t version, const QByteArray& texte) {
    QByteArray r(1, static_cast<char>(version));
    for (int d = 24; d >= 0; d -= 8) r += static_cast<char>((texte.size() >> d) & 0xFF);
    return r + texte;
  };
  // a client that says nothing is dropped after the delay, and another one is served meanwhile
  auto muet = envoie({});
  auto mauvais = {envoie(trame(2, "show")), envoie(trame(1, "eject")), envoie(trame(1, QByteArray("open /a\0b", 9))),
                  envoie(trame(1, "open /\xff\xfe")), envoie(QByteArray("\x01\x7f\xff\xff\xff", 5))};
  auto bon = envoie(trame(1, "open /tmp/bon.kv3"));
  ASSERT_TRUE(Attend([&] { return !recus.empty(); }));
  EXPECT_TRUE(Attend([&] { return muet->state() == QLocalSocket::UnconnectedState; }, 3000));
  for (const auto& s : mauvais) EXPECT_TRUE(Attend([&] { return s->state() == QLocalSocket::UnconnectedState; }, 3000));
  EXPECT_EQ(recus, std::vector<std::string>{"/tmp/bon.kv3"});
  // another user's process is closed unread
  premiere->uidAttendu = geteuid() + 1;
  auto etranger = envoie(trame(1, "open /tmp/etranger.kv3"));
  EXPECT_TRUE(Attend([&] { return etranger->state() == QLocalSocket::UnconnectedState; }, 3000));
  EXPECT_EQ(recus.size(), 1u);
}

TEST_F(Instance, FormsCreatedInTheirOrder) {
  EnregistreCreateurForme(TformeProgramme::ConstantesUniv, [](TFVexmetraMain&) -> QObject* {
    auto* o = new QObject;
    o->setObjectName("ConstanteUnivDlg");
    return o;
  });
  TFVexmetraMain* principal = CreeFormesProgramme({});
  std::vector<QString> noms;
  for (QObject* o : FormesProgramme()) noms.push_back(o->objectName());
  EXPECT_EQ(noms, (std::vector<QString>{"FVexmetraMain", "FormDDE", "indicateurDlg", "ConstanteUnivDlg"}));
  EXPECT_EQ(FormesProgramme().front(), principal);
  DetruitFormesProgramme();
  EnregistreCreateurForme(TformeProgramme::ConstantesUniv, nullptr);
}

}  // namespace
