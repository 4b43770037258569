/*
 * Checks the frames exchanged between instances of the program, then the per-user channel that
 * carries them. The frame tests compare the decoder with frames built by hand and with the
 * encoder. The channel tests run in a temporary runtime folder given through a fake environment,
 * and follow the order a holder needs: take the lock, listen, then receive clients.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Services.h"
#include "platform/CanalUtilisateur.h"
#include "platform/MessageInstance.h"
#include "text/Dossiers.h"

namespace {

// Builds a frame without EncodeMessageInstance, so that wrong ones can be made too: a version
// byte, the length on four bytes with the highest first, then the text. "show" gives 01 00 00 00
// 04 and its four letters, nine bytes in all.
std::string Trame(uint8_t version, std::string_view texte) {
  std::string r(1, static_cast<char>(version));
  const auto n = static_cast<uint32_t>(texte.size());
  for (int d = 24; d >= 0; d -= 8) r += static_cast<char>((n >> d) & 0xFF);
  return r + std::string(texte);
}

// A cut frame is incomplete, whether the cut falls in the length (3 bytes kept) or in the text (9
// bytes kept, 4 of them text). A length of FFFFFFFF is refused from the header alone instead of
// being waited for, and the last case exceeds the longest text by the six bytes of "open /". Bytes
// after a whole frame do not spoil it.
TEST(MessageInstance, Frames) {
  struct Cas {
    std::string donnees;
    TdecodageInstance attendu;
    const char* chemin;  // Valide: "" for show
  } cas[] = {
      {Trame(1, "show"), TdecodageInstance::Valide, ""},
      {Trame(1, "open /home/élève/mes essais.kv3"), TdecodageInstance::Valide, "/home/élève/mes essais.kv3"},
      {Trame(1, "open /a") + "suite ignorée", TdecodageInstance::Valide, "/a"},
      {"", TdecodageInstance::Incomplet, nullptr},
      {Trame(1, "show").substr(0, 3), TdecodageInstance::Incomplet, nullptr},
      {Trame(1, "open /a/b").substr(0, 9), TdecodageInstance::Incomplet, nullptr},
      {Trame(2, "show"), TdecodageInstance::Invalide, nullptr},
      {Trame(1, "shows"), TdecodageInstance::Invalide, nullptr},
      {Trame(1, "OPEN /a"), TdecodageInstance::Invalide, nullptr},
      {Trame(1, "open relatif.kv3"), TdecodageInstance::Invalide, nullptr},
      {Trame(1, "open "), TdecodageInstance::Invalide, nullptr},
      {Trame(1, std::string("open /a\0b", 9)), TdecodageInstance::Invalide, nullptr},
      {Trame(1, "open /\xC3\x28"), TdecodageInstance::Invalide, nullptr},
      {Trame(1, "open /\xED\xA0\x80"), TdecodageInstance::Invalide, nullptr},  // a surrogate
      {std::string("\x01\xFF\xFF\xFF\xFF", 5), TdecodageInstance::Invalide, nullptr},
      {Trame(1, "open /" + std::string(TexteMaxMessageInstance, 'a')), TdecodageInstance::Invalide, nullptr},
  };
  for (const auto& c : cas) {
    TmessageInstance m;
    // A path left from before shows whether a valid "show" really empties it.
    m.chemin = "avant";
    EXPECT_EQ(DecodeMessageInstance(c.donnees, m), c.attendu) << c.donnees;
    if (c.attendu == TdecodageInstance::Valide) {
      EXPECT_EQ(m.commande, *c.chemin ? TcommandeInstance::Ouvre : TcommandeInstance::Montre);
      EXPECT_EQ(m.chemin, c.chemin);
    }
  }
  // what the sender writes is what the receiver reads
  for (const TmessageInstance& m : {TmessageInstance{TcommandeInstance::Montre, ""},
                                    TmessageInstance{TcommandeInstance::Ouvre, "/tmp/a b/π.kv3"}}) {
    TmessageInstance lu;
    ASSERT_EQ(DecodeMessageInstance(EncodeMessageInstance(m), lu), TdecodageInstance::Valide);
    EXPECT_EQ(lu.commande, m.commande);
    EXPECT_EQ(lu.chemin, m.chemin);
  }
}

// Gives each test its own empty runtime folder. The services hold a bare pointer to env, so
// TearDown resets them while env still exists.
class Canal : public ::testing::Test {
protected:
  QTemporaryDir temp;
  TEnvironnementMemoire env;
  void SetUp() override {
    resetServices();
    env.valeurs["XDG_RUNTIME_DIR"] = temp.path().toStdString();
    services().environnement = &env;
  }
  void TearDown() override { resetServices(); }
  QString Dossier() const { return temp.filePath("vexmetra"); }
};

TEST_F(Canal, PrivateFolderUnderTheRuntimeFolder) {
  EXPECT_EQ(RepertoireCanaux(), Dossier());
  struct stat st {};
  ASSERT_EQ(stat(Dossier().toLocal8Bit().constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, geteuid());
  // a runtime folder we may not use falls back on the private temporary folder
  env.valeurs["XDG_RUNTIME_DIR"] = "relatif";
  // The folders are global and TearDown resets only the services, hence the second reset at the
  // end of this test.
  resetDossiers();
  dossiers().RepertoireTemp = temp.filePath("tmp/").toStdString();
  QDir().mkpath(temp.filePath("tmp"));
  EXPECT_EQ(RepertoireCanaux(), temp.filePath("tmp/canaux"));
  resetDossiers();
}

TEST_F(Canal, OneHolderAndUserOnlyServer) {
  TcanalUtilisateur a("instance"), b("instance");
  ASSERT_TRUE(a.Disponible());
  EXPECT_EQ(a.CheminSocket(), Dossier() + "/instance.socket");
  ASSERT_TRUE(a.PrendVerrou());
  EXPECT_FALSE(b.PrendVerrou());
  // Listening without holding the lock gives no server.
  EXPECT_EQ(b.Ecoute(), nullptr);
  QLocalServer* serveur = a.Ecoute();
  ASSERT_NE(serveur, nullptr);
  EXPECT_EQ(serveur->socketOptions(), QLocalServer::UserAccessOption);
  struct stat st {};
  ASSERT_EQ(stat(a.CheminSocket().toLocal8Bit().constData(), &st), 0);
  // No right at all for the group or for others.
  EXPECT_EQ(st.st_mode & 077, 0u);

  QLocalSocket client;
  client.connectToServer(a.CheminSocket());
  ASSERT_TRUE(client.waitForConnected(2000));
  ASSERT_TRUE(serveur->waitForNewConnection(2000));
  QLocalSocket* pair = serveur->nextPendingConnection();
  ASSERT_NE(pair, nullptr);
  uid_t uid = 0;
  ASSERT_TRUE(UidPair(*pair, uid));
  EXPECT_EQ(uid, geteuid());
  EXPECT_TRUE(PairAutorise(*pair));
  // Passing another uid as the expected one tests the refusal without needing a second account.
  EXPECT_FALSE(PairAutorise(*pair, geteuid() + 1));
}

TEST_F(Canal, LockAndSocketLeftByADeadHolderAreTakenOver) {
  // No channel object has made the folder yet, and the leftovers below must be in place before one
  // exists.
  QDir().mkpath(Dossier());
  // a process that has ended: its pid names no one
  QProcess fini;
  fini.start("/bin/true");
  ASSERT_TRUE(fini.waitForFinished(5000));
  const qint64 mort = fini.processId() ? fini.processId() : 999999;
  QFile verrou(Dossier() + "/instance.lock");
  ASSERT_TRUE(verrou.open(QIODevice::WriteOnly));
  // The lock file has three lines: pid, application name, host name.
  verrou.write(QByteArray::number(mort) + "\n" + QCoreApplication::applicationName().toUtf8() + "\n" +
               QSysInfo::machineHostName().toUtf8() + "\n");
  verrou.close();
  // A plain file on the socket's path stands for what a dead holder leaves; Ecoute must still
  // succeed there.
  QFile reste(Dossier() + "/instance.socket");
  ASSERT_TRUE(reste.open(QIODevice::WriteOnly));
  reste.close();

  TcanalUtilisateur c("instance");
  ASSERT_TRUE(c.PrendVerrou());
  QLocalServer* serveur = c.Ecoute();
  ASSERT_NE(serveur, nullptr);
  // Sending succeeds although the test never takes the connection from serveur.
  EXPECT_TRUE(EnvoieAuCanal(c.CheminSocket(), "x"));
}

TEST_F(Canal, SendingWithNoOneListening) {
  EXPECT_FALSE(EnvoieAuCanal(Dossier() + "/personne.socket", "x", 200));
  EXPECT_FALSE(EnvoieAuCanal("", "x", 200));
}

}  // namespace
