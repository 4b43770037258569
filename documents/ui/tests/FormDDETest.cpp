// The exchange form: the clipboard, the rich-text copy, the macro server with socat as the client, the
// acquisition-program client with a stand-in program, and the three dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QListWidget>
#include <QLocalSocket>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <unistd.h>

#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "documents/FenetresDocument.h"
#include "documents/MessagesDocuments.h"
#include "documents/ui/DialoguesEchange.h"
#include "documents/ui/FormDDE.h"
#include "platform/CanalUtilisateur.h"
#include "platform/Dialogues.h"
#include "text/Dossiers.h"

namespace {

class FormDDETest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetContexte();
    SetTextesDocument(nullptr);
    hoteEchange() = {};
    dossiers().NomFichierIni = (temp.path() + "/Vexmetra.ini").toStdString();
    qputenv("XDG_RUNTIME_DIR", temp.path().toUtf8());
    dialoguesParDefaut().erreurs.clear();
    dialoguesParDefaut().questions.clear();
  }
  void TearDown() override {
    DefinitPuitsDialogues(nullptr);
    hoteEchange() = {};
    ResetContexte();
  }
  QString Rendu(const QString& nom) const {
    return qEnvironmentVariableIsSet("VEX_RENDU_DOSSIER") ? qEnvironmentVariable("VEX_RENDU_DOSSIER") + "/" + nom
                                                  : temp.filePath(nom);
  }
  // Runs socat as an independent client: the lines in, what the server answered out.
  static QString Socat(const QString& socket, const QByteArray& entree) {
    QProcess p;
    p.start("socat", {"-t", "2", "-", "UNIX-CONNECT:" + socket});
    if (!p.waitForStarted(5000)) return "pas de socat";
    p.write(entree);
    p.closeWriteChannel();
    QDeadlineTimer fin(15000);
    while (p.state() != QProcess::NotRunning && !fin.hasExpired()) QTest::qWait(20);
    return QString::fromUtf8(p.readAllStandardOutput());
  }
  // The files the macros open and the windows they show, counted; an existing document to open.
  std::vector<std::string> ouverts;
  int montre = 0;
  QString Ecoute() {
    hoteEchange().LitFichier = [this](const std::string& n) { return ouverts.push_back(n), true; };
    hoteEchange().MontreFenetres = [this](bool) { ++montre; };
    const QString a = temp.filePath("a.kv3");
    QFile(a).open(QIODevice::WriteOnly);
    return a;
  }
  QTemporaryDir temp;
};

std::string Table() { return "/opt/acq/mesure.exe\r\n\r\nt\tx\t\r\ns\tm\t\r\n0\t1,5\t\r\n1\t2,5\t\r\n"; }

TEST_F(FormDDETest, NouveauDocumentDuPressePapier) {
  TFormDDE f;
  int sauve = 0;
  hoteEchange().SauveEtatCourant = [&] { ++sauve; };
  QGuiApplication::clipboard()->setText(QString::fromStdString(Table()));
  ASSERT_TRUE(f.ImportePressePapier());
  EXPECT_EQ(ctx().NbGrandeurs, 2);
  EXPECT_EQ(sauve, 1);
  EXPECT_TRUE(ctx().ModifFichier);
  EXPECT_EQ(ctx().genreAcquisition, 3);
  // an empty clipboard changes nothing
  QGuiApplication::clipboard()->clear();
  EXPECT_FALSE(f.ImportePressePapier());
  EXPECT_EQ(ctx().NbGrandeurs, 2);
}

TEST_F(FormDDETest, CopieRiche) {
  TFormDDE f;
  f.RazRTF();
  f.AjouteMemo({"a=2*t", "'résultat"});
  TgrilleTexte g;
  g.lignes = 3;
  g.colonnes = 3;
  g.cellule = [](int l, int c) {
    static const char* t[3][3] = {{"i", "t", "x"}, {"", "s", "m"}, {"1", "0", "1,5"}};
    return std::string(t[l][c]);
  };
  f.AjouteGrid(g);
  f.EnvoieRTF();
  const QMimeData* m = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->hasHtml());
  EXPECT_TRUE(m->hasFormat("text/rtf"));
  const QString plain = m->text();
  EXPECT_EQ(plain, "\na=2*t\n'résultat\n\n\nt\tx\t\ns\tm\t\n0\t1,5\t\n");
  // the RTF read back by an independent reader shows the same lines
  ASSERT_FALSE(QStandardPaths::findExecutable("unrtf").isEmpty()) << "unrtf absent (scripts/install-deps.sh)";
  QFile rtf(temp.filePath("copie.rtf"));
  ASSERT_TRUE(rtf.open(QIODevice::WriteOnly));
  rtf.write(m->data("text/rtf"));
  rtf.close();
  QProcess p;
  p.start("unrtf", {"--text", rtf.fileName()});
  ASSERT_TRUE(p.waitForFinished(20000));
  // unrtf writes each tab as blanks up to the next stop: the words, in order, are what is compared
  QString texte = QString::fromUtf8(p.readAllStandardOutput());
  texte = texte.mid(texte.indexOf("-----------------") + 17);
  const QStringList mots = texte.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
  EXPECT_EQ(mots, QStringList({"a=2*t", "'r?sultat", "t", "x", "s", "m", "0", "1,5"})) << texte.toStdString();
}

TEST_F(FormDDETest, ServeurAvecSocat) {
  TFormDDE f;
  ASSERT_TRUE(f.DemarreServeur("vexmetra", RepertoireCanaux()));
  EXPECT_TRUE(f.CheminServeur().endsWith("/vexmetra/vexmetra.ServeurDDE"));
  // a second program of the user cannot take the same name
  TFormDDE autre;
  EXPECT_FALSE(autre.DemarreServeur("vexmetra", RepertoireCanaux()));
  const QString a = Ecoute();
  const QString reponse = Socat(f.CheminServeur(), ("file|load(" + a + ")\nFOO\r\nFILE|LOAD(" + temp.filePath("b.kv3") +
                                                     ")\nFILE|LOAD(a)\rFOCUS\n")
                                                        .toUtf8());
  const QStringList lignes = reponse.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lignes.size(), 4) << reponse.toStdString();
  EXPECT_EQ(lignes[0], "OK");
  EXPECT_EQ(lignes[1], "ERR Fonction inconnue : FOO");
  EXPECT_TRUE(lignes[2].startsWith("ERR Fichier non trouvé"));
  EXPECT_TRUE(lignes[3].startsWith("ERR "));
  EXPECT_EQ(ouverts, std::vector<std::string>{QFileInfo(a).canonicalFilePath().toStdString()});
  EXPECT_EQ(montre, 2);
  EXPECT_EQ(dialoguesParDefaut().erreurs.back(), "Fonction inconnue : FOO");
}

TEST_F(FormDDETest, ServeurRefuseLesAutresEtLesLignesSansFin) {
  TFormDDE f;
  ASSERT_TRUE(f.DemarreServeur("vexmetra", RepertoireCanaux()));
  hoteEchange().MontreFenetres = [](bool) { FAIL() << "aucune commande n'aurait dû passer"; };
  f.uidAttendu = geteuid() + 1;
  EXPECT_EQ(Socat(f.CheminServeur(), "CLIP|LOAD\n"), "");
  f.uidAttendu = geteuid();
  // a line of more than 64 KiB is dropped with its connection
  EXPECT_EQ(Socat(f.CheminServeur(), QByteArray(TFormDDE::LongueurMaxMacro + 10, 'A') + "\nFOCUS\n"), "");
}

// Lines and connections the server must not run: a blank line, a running computation, the lines of a connection
// it dropped, a client that says nothing, one client too many.
TEST_F(FormDDETest, ServeurLignesEtConnexions) {
  TFormDDE f;
  ASSERT_TRUE(f.DemarreServeur("vexmetra", RepertoireCanaux()));
  const QString a = Ecoute();
  // a blank line is no macro: no answer, no error box
  EXPECT_EQ(Socat(f.CheminServeur(), "\n  \r\nFOCUS\n"), "OK\n");
  EXPECT_TRUE(dialoguesParDefaut().erreurs.empty());
  EXPECT_EQ(montre, 1);
  // while a computation lets events through, the document stays as it is
  ctx().calculEnCours = true;
  EXPECT_EQ(Socat(f.CheminServeur(), ("FILE|LOAD(" + a + ")\nFOO\n").toUtf8()),
            "ERR Calcul en cours : macro refusée\nERR Calcul en cours : macro refusée\n");
  ctx().calculEnCours = false;
  EXPECT_TRUE(ouverts.empty());
  EXPECT_EQ(montre, 1);
  EXPECT_TRUE(dialoguesParDefaut().erreurs.empty());

  // a connection dropped for an endless line while an earlier macro waits on a dialog: its queued lines go with it
  QLocalSocket premier, second;
  hoteEchange().LitFichier = [&](const std::string& n) {
    ouverts.push_back(n);
    second.connectToServer(f.CheminServeur());
    EXPECT_TRUE(second.waitForConnected(2000));
    second.write("FOCUS\n" + QByteArray(TFormDDE::LongueurMaxMacro + 10, 'A'));
    second.flush();
    QDeadlineTimer fin(10000);
    while (second.state() != QLocalSocket::UnconnectedState && !fin.hasExpired()) QTest::qWait(20);
    EXPECT_EQ(second.state(), QLocalSocket::UnconnectedState);
    return true;
  };
  premier.connectToServer(f.CheminServeur());
  ASSERT_TRUE(premier.waitForConnected(2000));
  premier.write(("FILE|LOAD(" + a + ")\n").toUtf8());
  premier.flush();
  QTRY_VERIFY_WITH_TIMEOUT(premier.canReadLine(), 15000);
  EXPECT_EQ(premier.readLine(), "OK\n");
  QTest::qWait(100);
  EXPECT_EQ(ouverts.size(), 1u);
  EXPECT_EQ(montre, 2);  // the load's own, not the dropped FOCUS
  premier.disconnectFromServer();
  QTest::qWait(200);

  // a client that says nothing is let go; no more than MaxConnexions at once
  f.delaiInactiviteMs = 300;
  QLocalSocket muet;
  muet.connectToServer(f.CheminServeur());
  ASSERT_TRUE(muet.waitForConnected(2000));
  QTRY_COMPARE_WITH_TIMEOUT(muet.state(), QLocalSocket::UnconnectedState, 5000);
  f.delaiInactiviteMs = 60000;
  std::vector<std::unique_ptr<QLocalSocket>> clients;
  for (int i = 0; i <= TFormDDE::MaxConnexions; ++i) {
    clients.push_back(std::make_unique<QLocalSocket>());
    clients.back()->connectToServer(f.CheminServeur());
    ASSERT_TRUE(clients.back()->waitForConnected(2000));
  }
  QTRY_COMPARE_WITH_TIMEOUT(clients.back()->state(), QLocalSocket::UnconnectedState, 5000);
  QTest::qWait(100);
  for (int i = 0; i < TFormDDE::MaxConnexions; ++i) EXPECT_EQ(clients[static_cast<size_t>(i)]->state(), QLocalSocket::ConnectedState) << i;
  // one of them gone, a newcomer is served
  clients.front()->disconnectFromServer();
  QTest::qWait(200);
  EXPECT_EQ(Socat(f.CheminServeur(), "FOCUS\n"), "OK\n");
}

TEST_F(FormDDETest, ProgrammeAcquisition) {
  TFormDDE f;
  f.repertoireCanaux = RepertoireCanaux();
  f.delaiDemarrage = 300;
  f.delaiActif = 100;
  // unknown program
  f.FocusAcquisition();
  EXPECT_EQ(dialoguesParDefaut().erreurs.back(), std::string(MsgProgAcquisitionInconnu));
  // a copy of the stand-in in a folder of its own; it writes what it receives
  const QString dossier = temp.filePath("acq");
  QDir().mkpath(dossier);
  const QString programme = dossier + "/acqfactice";
  ASSERT_TRUE(QFile::copy(VEX_ACQ_FACTICE, programme));
  QFile::setPermissions(programme, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QString journal = temp.filePath("journal.txt");
  qputenv("VEX_ACQ_JOURNAL", journal.toUtf8());
  ctx().NomProgAcquisition = programme.toStdString();
  const QString courant = QDir::currentPath();
  int lancements = 0;
  f.Demarre = [&](const QString& p, const QString& d) { return ++lancements, QProcess::startDetached(p, {}, d); };
  // named by a document: asked first; No starts nothing
  dialoguesParDefaut().reponses = {false};
  f.FocusAcquisition();
  ASSERT_EQ(dialoguesParDefaut().questions.size(), 1u);
  EXPECT_EQ(dialoguesParDefaut().questions[0], "Lancer le programme d'acquisition « " + programme.toStdString() + " » ?");
  EXPECT_EQ(lancements, 0);
  dialoguesParDefaut().reponses = {true};
  f.FocusAcquisition();
  auto lu = [&] {
    QFile j(journal);
    return j.open(QIODevice::ReadOnly) ? QString::fromUtf8(j.readAll()) : QString();
  };
  QTRY_VERIFY_WITH_TIMEOUT(lu().contains("Focus"), 15000);
  EXPECT_EQ(lu().count("start"), 1);
  EXPECT_EQ(QDir::currentPath(), courant);
  // already running: no question, no second start
  f.FocusAcquisition();
  QTRY_VERIFY_WITH_TIMEOUT(lu().count("Focus") == 2, 15000);
  EXPECT_EQ(lu().count("start"), 1);
  EXPECT_EQ(lancements, 1);
  EXPECT_EQ(dialoguesParDefaut().questions.size(), 2u);
  EnvoieAuCanal(QDir(f.repertoireCanaux).filePath("ACQFACTICE.ServeurDDE"), "QUIT\n");
}

TEST_F(FormDDETest, ProgrammeMuet) {
  TFormDDE f;
  f.repertoireCanaux = RepertoireCanaux();
  f.delaiDemarrage = 100;
  int lancements = 0;
  f.Demarre = [&](const QString&, const QString&) { return ++lancements, true; };
  const QString programme = temp.filePath("muet.exe");
  QFile(programme).open(QIODevice::WriteOnly);
  ctx().NomProgAcquisition = programme.toStdString();
  f.FocusAcquisition();
  QTRY_VERIFY_WITH_TIMEOUT(!dialoguesParDefaut().erreurs.empty(), 10000);
  EXPECT_EQ(dialoguesParDefaut().erreurs.back(), "Impossible de dialoguer (DDE) avec MUET");
  EXPECT_EQ(lancements, 1);
}

// ---------------------------------------------------------------- dialogs

TEST_F(FormDDETest, DialogueDesNoms) {
  for (const char* n : {"var1", "var2"}) AjouteGrandeurExp(n, Variable);
  MajListesGrandeurs();
  TnomsMemorises noms;
  noms.Charge();
  noms.Active();
  TAffecteNomDlg d(noms);
  EXPECT_EQ(d.windowTitle(), "Définition des noms");
  EXPECT_EQ(d.StringGrid->horizontalHeaderItem(0)->text(), "Signification");
  EXPECT_EQ(d.TriCB->text(), "Les données sont déjà triées dans le fichier");
  d.show();
  QApplication::processEvents();
  EXPECT_TRUE(d.grab().save(Rendu("affectenom.png")));
  d.StringGrid->item(0, 1)->setText("2x");
  d.OKBtnClick();
  EXPECT_FALSE(dialoguesParDefaut().erreurs.empty());
  EXPECT_EQ(d.result(), 0);
  d.StringGrid->item(0, 1)->setText("t");
  d.StringGrid->item(0, 2)->setText("s");
  d.StringGrid->item(0, 0)->setText("durée");
  d.OKBtnClick();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(ctx().grandeurs[0]->nom, "t");
  EXPECT_EQ(ctx().grandeurs[0]->nomUnite(), "s");
  EXPECT_EQ(ctx().grandeurs[0]->fonct->expression, "durée");
}

TEST_F(FormDDETest, DialoguesParLesBoutons) {
  InstalleDialoguesEchange();
  for (const char* n : {"t", "x"}) AjouteGrandeurExp(n, Variable);
  MajListesGrandeurs();
  const struct {
    const char* bouton;
    int attendu;
  } cas[] = {{"OKbtn", 1}, {"AddBtn", 6}, {"escBtn", 2}};
  for (const auto& c : cas) {
    QString titre;
    DefinitPuitsDialogues([&](QDialog& d) {
      titre = d.windowTitle();
      QTimer::singleShot(0, &d, [this, &d, &c] {
        // shown: nothing cut, every name of both rows visible
        EXPECT_TRUE(d.grab().save(Rendu("ajoutpage.png")));
        auto* g = d.findChild<QTableWidget*>("Grid");
        EXPECT_LE(g->horizontalHeader()->length(), g->viewport()->width());
        d.findChild<QPushButton*>(c.bouton)->click();
      });
    });
    EXPECT_EQ(hoteEchange().AjoutPage({"t", "x"}, {"t", "x", "y"}), c.attendu) << c.bouton;
    EXPECT_EQ(titre, "Ajout d'une page expérimentale");
  }
  std::vector<TcodeGrandeur> choix{0, 1};
  bool vrai = false, seules = false;
  DefinitPuitsDialogues([&](QDialog& d) {
    d.grab().save(Rendu("selcolonne.png"));
    EXPECT_TRUE(d.findChild<QCheckBox*>("CSVCB")->isVisibleTo(&d));
    d.findChild<QListWidget*>("GrandeursListBox")->item(0)->setCheckState(Qt::Unchecked);
    d.findChild<QCheckBox*>("CSVCB")->setChecked(true);
    QTimer::singleShot(0, &d, [&d] { d.findChild<QPushButton*>("OKBtn")->click(); });
  });
  EXPECT_TRUE(hoteEchange().ChoixColonnes(choix, vrai, seules, true));
  EXPECT_EQ(choix, std::vector<TcodeGrandeur>{1});
  EXPECT_TRUE(vrai);
  EXPECT_FALSE(seules);
}

}  // namespace
