/*
 * Drives the acquisition window against a simulated board and compares what it stored, saved and
 * handed over with what the board logged. A test usually writes the settings, starts the Python
 * simulator on the far end of the socat pair, shows the window and clicks; Attend and Patiente run
 * the event loop meanwhile, without which no line or timer would be handled. The simulator numbers
 * its lines in their first field, so channel 1 tells which log entry a point came from and shows
 * up a lost line. Some tests need no board and give the window an empty port list.
 */
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QSlider>
#include <QToolBar>
#include <cmath>

#include "CarteSerie.h"
#include "data/TableGrandeurs.h"
#include "fileio/Ini.h"
#include "ui/ArduinoDlg.h"
#include "documents/ui/FormDDE.h"
#include "text/LectureNombre.h"
#include "ui/ArduinoForm.h"
#include "ui/GrapheArduino.h"
#include "ui/HoteAcquisition.h"
#include "ui/MessagesArduino.h"

namespace {

class FenetreArduino : public CarteSerie {
protected:
  THoteAcquisitionMemoire hote;
  TgrapheArduino& g(TArduinoForm& f) { return f.graphe(); }
  // Channel 0 is the abscissa, a point number or a time; 1 to 3 are the fields of the board's
  // line, in order.
  double v(TArduinoForm& f, int voie, int j) { return f.graphe().monde[voie]->Valeur[j]; }
};

TEST_F(FenetreArduino, PointParPointEtPassationAuDocument) {
  Simulateur({"--cadence", "100"});
  TFormDDE dde;
  SetFormDDE(&dde);
  TArduinoForm f(hote);
  f.show();
  ASSERT_EQ(f.portOuvert(), fenetre);
  EXPECT_TRUE(f.TimerGraphe->isActive());
  ASSERT_TRUE(Attend([&] { return f.reception().NbreColonnes == 3; }));
  f.TimerGrapheTimer();
  EXPECT_TRUE(f.labelVoie[1]->text().startsWith("X="));
  EXPECT_TRUE(f.labelVoie[3]->text().startsWith("Z="));
  EXPECT_EQ(f.labelVoie[4]->text(), "");
  EXPECT_EQ(f.windowTitle().toStdString(), MsgCaptionPoint);
  for (int i = 0; i < 6; ++i) {
    // Remembers the number of the last line, or -1 before the first, and clicks only once a later
    // one is in, so the six points come from six different lines.
    const int avant = f.reception().NbreChamps() ? static_cast<int>(StrToFloatPoint(f.reception().Champ(1))) : -1;
    ASSERT_TRUE(Attend([&] { return StrToFloatPoint(f.reception().Champ(1)) > avant; }));
    // On the last pass five points are stored and the button is still off; the sixth turns it on.
    EXPECT_FALSE(f.VexmetraBtn->isEnabled());
    f.StartBtn->trigger();
  }
  ASSERT_EQ(g(f).NbrePoints(), 6);
  EXPECT_TRUE(f.VexmetraBtn->isEnabled());
  f.TimerGrapheTimer();
  QDir().mkpath("png");
  f.grab().save("png/fenetre_arduino_point.png");
  // every point is a line the board sent, in order
  const auto envoyees = Journal('E');
  for (int j = 0; j < 6; ++j) {
    EXPECT_EQ(v(f, 0, j), j);
    const int n = static_cast<int>(v(f, 1, j));
    ASSERT_LT(n, static_cast<int>(envoyees.size()));
    EXPECT_EQ(Champs(envoyees[n]), (std::vector<double>{v(f, 1, j), v(f, 2, j), v(f, 3, j)}));
    if (j) EXPECT_GT(n, v(f, 1, j - 1));
  }
  f.grid->item(1, 3)->setText("");  // channel 2 without a name: "x2"
  f.VexmetraBtnClick();
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.grid->item(1, 3)->text(), "x2");
  EXPECT_EQ(hote.appels,
            (QStringList{"GrandeursOpen", "GrapheOpen", "ModifConfigAcq", "MontreBoutonAcquisition", "TableauTransfere"}));
  auto& c = ctx();
  EXPECT_EQ(c.genreAcquisition, 10);
  ASSERT_EQ(c.NbrePages, 1);
  EXPECT_EQ(c.page(1).nmes(), 6);
  EXPECT_EQ(c.NomProgAcquisition, "");
  EXPECT_EQ(c.page(1).CommentaireP, "");
  for (const char* nom : {"k", "X", "x2", "Z"}) EXPECT_GE(IndexNom(nom), 0) << nom;
  const QString presse = QGuiApplication::clipboard()->text();
  // The clipboard begins with the program's path, an empty line, the names, then a line of units,
  // all empty here, and the first row, whose k is 0.
  EXPECT_TRUE(presse.startsWith(QCoreApplication::applicationFilePath() + "\r\n\r\nk\tX\tx2\tZ\t\r\n\t\t\t\t\r\n0\t"))
      << presse.left(200).toStdString();
  // with a document open, the next table is a new page
  f.show();
  ASSERT_TRUE(Attend([&] { return f.reception().NbreColonnes == 3; }));
  f.RazBtnClick();
  // No wait between these clicks: the same line may be taken twice, as only the page count
  // matters.
  for (int i = 0; i < 6; ++i) f.StartBtnClick();
  f.VexmetraBtnClick();
  EXPECT_EQ(c.NbrePages, 2);
  // pages added: only the window is remembered again
  EXPECT_EQ(hote.appels.mid(5), QStringList{"TableauTransfere"});
  SetFormDDE(nullptr);
}

TEST_F(FenetreArduino, PointDemandeALaCarte) {
  Reglages("Start=P\nTerminateur=1\n");
  Simulateur({"--mode", "point"});
  TArduinoForm f(hote);
  f.show();
  ASSERT_EQ(f.portOuvert(), fenetre);
  EXPECT_EQ(f.StartBtn->toolTip().toStdString(), MsgAcquerirPoint);
  for (int i = 1; i <= 6; ++i) {
    f.StartBtnClick();
    // One point per request: waiting for it before the next click keeps requests and answers
    // paired, hence exactly six log lines and log index j for point j.
    ASSERT_TRUE(Attend([&] { return g(f).NbrePoints() == i; })) << i;
  }
  const auto envoyees = Journal('E');
  ASSERT_EQ(envoyees.size(), 6u);
  for (int j = 0; j < 6; ++j) {
    EXPECT_EQ(v(f, 0, j), j);
    EXPECT_EQ(Champs(envoyees[j]), (std::vector<double>{v(f, 1, j), v(f, 2, j), v(f, 3, j)}));
  }
  EXPECT_EQ(Journal('R'), std::vector<std::string>(6, "P"));
  // the command box: "Rien à envoyer" when empty, else its text with the terminator
  f.CommandeEdit->clear();
  f.EnvoiBtnClick();
  EXPECT_EQ(dialoguesParDefaut().erreurs.back(), MsgRienAEnvoyer);
  f.CommandeEdit->setText("Set");
  f.EnvoiBtnClick();
  ASSERT_TRUE(Attend([&] { return Journal('R').size() == 7; }));
  EXPECT_EQ(Journal('R').back(), "Set");
}

TEST_F(FenetreArduino, BalayageHorlogeDuPCEtSauvegarde) {
  Reglages("PointParPoint=0\nMode=0\nTrigger=2\nDureeMax=1\n");
  Simulateur({"--cadence", "200"});
  TArduinoForm f(hote);
  f.show();
  EXPECT_EQ(f.windowTitle().toStdString(), MsgCaptionTemps);
  EXPECT_FALSE(f.TriggerTB->isVisible());
  EXPECT_TRUE(f.StopBtn->isVisible());
  Patiente(100);
  f.StartBtn->trigger();
  EXPECT_TRUE(f.reception().tempsActif);
  EXPECT_FALSE(f.StartBtn->isEnabled());
  EXPECT_TRUE(f.TimerSauve->isActive());
  EXPECT_EQ(f.grid->item(4, 1)->text(), "1");
  ASSERT_TRUE(Attend([&] { return !f.reception().tempsActif; }, 6000));
  const int n = g(f).NbrePoints();
  // One second at 200 lines per second is about 200 points; the wide bounds allow for a slow
  // machine.
  EXPECT_GT(n, 100);
  EXPECT_LT(n, 300);
  EXPECT_FALSE(f.TimerSauve->isActive());
  EXPECT_TRUE(f.StartBtn->isEnabled());
  for (int j = 1; j < n; ++j) {
    EXPECT_EQ(v(f, 1, j), v(f, 1, j - 1) + 1) << j;  // no line lost
    // The PC's clock stamps the lines, so two read together may share a time.
    EXPECT_GE(v(f, 0, j), v(f, 0, j - 1));
  }
  // The sweep stops at the first sample beyond DureeMax, and that sample is kept.
  EXPECT_LE(v(f, 0, n - 2), 1);
  EXPECT_GT(v(f, 0, n - 1), 1);
  // the backup written at the stop, read by numpy
  const QString csv = tmp.path() + "/VexmetraArduino0.csv";
  ASSERT_TRUE(QFileInfo::exists(csv));
  QProcess py;
  // Prints two lines, the row count and the list of the sums of the first four columns, time
  // included.
  py.start(VEX_PYTHON, {"-c", "import numpy,sys\na=numpy.genfromtxt(sys.argv[1],delimiter=',')[:, :4]\n"
                              "print(a.shape[0]);print(repr(a.sum(axis=0).tolist()))", csv});
  ASSERT_TRUE(py.waitForFinished(20000));
  const QStringList sortie = QString(py.readAllStandardOutput()).split('\n');
  ASSERT_GE(sortie.size(), 2) << py.readAllStandardError().toStdString();
  EXPECT_EQ(sortie[0].toInt(), n);
  double somme[4] = {};
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < 4; ++i) somme[i] += v(f, i, j);
  const QStringList sommes = sortie[1].mid(1, sortie[1].size() - 2).split(',');
  ASSERT_EQ(sommes.size(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(sommes[i].trimmed().toDouble(), somme[i], 1e-9 * (1 + std::fabs(somme[i])));
  EXPECT_EQ(f.sauvegarde.indexFichier, 1);
}

TEST_F(FenetreArduino, RouleauAuTempsDeLaCarte) {
  Reglages("PointParPoint=0\nMode=2\nTempsArduino=1\nStart=S\nStop=a\nDureeMax=1\nTerminateur=3\n");
  Simulateur({"--cadence", "100", "--temps-carte", "--start", "S", "--stop", "a"});
  TArduinoForm f(hote);
  f.show();
  Patiente(100);
  f.StartBtnClick();
  // Waits until indexRoll is past 20 so that the stop falls in the middle of the ring and the
  // table has to be put back in order.
  ASSERT_TRUE(Attend([&] { return !f.reception().PremierAppel && g(f).indexRoll > 20; }, 8000));
  f.TimerGrapheTimer();
  QDir().mkpath("png");
  f.grab().save("png/fenetre_arduino_rouleau.png");
  f.StopBtn->trigger();
  EXPECT_FALSE(f.reception().tempsActif);
  ASSERT_TRUE(Attend([&] { return Journal('R').size() == 2; }));
  EXPECT_EQ(Journal('R'), (std::vector<std::string>{"S", "a"}));
  EXPECT_EQ(g(f).deltatRoll, 0);
  const int n = g(f).NbrePoints();
  // DureeMax is 1 s at 100 lines per second, so a filled ring holds about 100 points.
  EXPECT_GT(n, 90);
  // the table handed over starts at the oldest sample: the line numbers follow one another (numpy.roll of the ring)
  const std::string t = f.reception().TexteTransfert("p", {"t", "X", "Y", "Z"}, {"s", "", "", ""});
  std::vector<std::vector<double>> lignes;
  // The four nested searches skip the header, that is the path, the empty line, the names and the
  // units, and leave p on the line end before the first row. The last row has no line end: q is
  // then npos, which closes the loop.
  for (size_t p = t.find("\r\n", t.find("\r\n", t.find("\r\n", t.find("\r\n") + 2) + 2) + 2); p != std::string::npos;) {
    const size_t q = t.find("\r\n", p + 2);
    std::string l = t.substr(p + 2, q == std::string::npos ? std::string::npos : q - p - 2);
    for (char& c : l)
      if (c == '\t') c = ',';
    // Every row ends with a tab, now a comma; left there, it would make Champs add an empty fifth
    // field.
    l.pop_back();
    lignes.push_back(Champs(l));
    p = q;
  }
  ASSERT_EQ(static_cast<int>(lignes.size()), n);
  for (size_t k = 1; k < lignes.size(); ++k) {
    EXPECT_EQ(lignes[k][1], lignes[k - 1][1] + 1) << k;
    EXPECT_NEAR(lignes[k][0] - lignes[k - 1][0], 0.01, 1e-9) << k;  // the board's time, 100 lines per second
  }
}

// Python's own readers of what the board sent and of what the window handed over.
std::string Python(const QStringList& arguments) {
  QProcess py;
  py.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  py.start(VEX_PYTHON, arguments);
  // This text matches no expected result, so a timeout fails the caller's comparison. A script
  // stopped by its own assert fails it too, since it prints no result and its message goes to the
  // error channel.
  if (!py.waitForFinished(30000)) return "(python ne répond pas)";
  return QString(py.readAllStandardOutput()).trimmed().toStdString();
}

TEST_F(FenetreArduino, SeuilMontantEtTableLueParPython) {
  Reglages("PointParPoint=0\nMode=0\nTrigger=0\nMonocoup=1\nDureeMax=1\nStart=D\nTerminateur=1\n");
  Simulateur({"--cadence", "100", "--start", "D"});
  TArduinoForm f(hote);
  f.show();
  Patiente(100);
  f.StartBtnClick();
  f.reception().seuilTrigger = 30.5;
  ASSERT_TRUE(Attend([&] { return !f.reception().tempsActif; }, 8000));
  ASSERT_GT(g(f).NbrePoints(), 50);
  EXPECT_EQ(v(f, 0, 0), 0);
  // the sweep starts on the first crossing of the threshold by what was sent (numpy), the first line dropped
  const std::string premier = Python(
      {"-c",
       "import numpy,sys\n"
       "x=numpy.array([float(l.split()[1].split(',')[0]) for l in open(sys.argv[1]) if l.startswith('E ')][1:])\n"
       "print(int(x[numpy.argmax(x >= 30.5)]))",
       journal});
  // argmax of a boolean array gives the first true one, so premier is the number of the first line
  // at or above the threshold.
  EXPECT_EQ(premier, std::to_string(static_cast<int>(v(f, 1, 0))));
  // the table handed over, read by Python's csv module, is what the board sent from that line on
  std::array<std::string, 7> noms{"t", "X", "Y", "Z"}, unites{"s"};
  QFile table(tmp.path() + "/table.txt");
  ASSERT_TRUE(table.open(QIODevice::WriteOnly));
  table.write(f.reception().TexteTransfert("/prog", noms, unites).c_str());
  table.close();
  // The script skips four header rows and the time column, finds the starting line in the log from
  // the first row's number, then compares all rows. It prints the row count only if every assert
  // held.
  const std::string verdict = Python(
      {"-c",
       "import csv,sys\n"
       "r=list(csv.reader(open(sys.argv[1],newline=''),delimiter='\\t'))\n"
       "assert r[0]==['/prog'] and r[2][:4]==['t','X','Y','Z'], r[:4]\n"
       "envoi=[l[2:].strip().split(',') for l in open(sys.argv[2]) if l.startswith('E ')]\n"
       "lignes=[[float(v) for v in l[1:4]] for l in r[4:]]\n"
       "debut=int(lignes[0][0])\n"
       "assert lignes==[[float(v) for v in e] for e in envoi[debut:debut+len(lignes)]],(lignes[:3],envoi[debut:])\n"
       "print(len(lignes))",
       table.fileName(), journal});
  EXPECT_EQ(verdict, std::to_string(g(f).NbrePoints()));
}

TEST_F(FenetreArduino, RelaxeAvecPauseSansBoucleImbriquee) {
  Reglages("PointParPoint=0\nMode=1\nDureeMax=1\nStart=D\nStop=F\nTerminateur=1\n");
  Simulateur({"--cadence", "100", "--start", "D", "--stop", "F"});
  TArduinoForm f(hote);
  f.show();
  Patiente(100);
  f.StartBtnClick();
  // the pause: the tool bar off, the lines not processed, then the next sweep started again
  ASSERT_TRUE(Attend([&] { return !f.barre->isEnabled(); }, 6000));
  EXPECT_FALSE(f.reception().tempsActif);
  EXPECT_TRUE(f.TimerRelance->isActive());
  EXPECT_GE(f.TimerRelance->interval(), 165);
  EXPECT_LE(f.TimerRelance->interval(), 220);
  const int premier = g(f).NbrePoints();
  EXPECT_GT(premier, 50);
  ASSERT_TRUE(Attend([&] { return f.barre->isEnabled() && f.reception().tempsActif; }, 2000));
  ASSERT_TRUE(Attend([&] { return g(f).NbrePointsNew > 10; }, 4000));
  // Stopped in the middle of the second sweep: its points, counted in NbrePointsNew, are dropped
  // while the first sweep's stay.
  f.StopBtnClick();
  ASSERT_TRUE(Attend([&] { return Journal('R').size() >= 4; }));
  const auto r = Journal('R');
  // Each sweep opens with D and closes with F, whether it ran to its end or was stopped.
  EXPECT_EQ(std::vector<std::string>(r.begin(), r.begin() + 4), (std::vector<std::string>{"D", "F", "D", "F"}));
  EXPECT_EQ(g(f).NbrePointsNew, 0);
  // the sweeps are numbered lines: the second one published nothing yet, the first is whole
  for (int j = 1; j < premier; ++j) EXPECT_EQ(v(f, 1, j), v(f, 1, j - 1) + 1) << j;
}

TEST_F(FenetreArduino, AucunEchantillonPerdu) {
  // DureeMax far exceeds the 60 s allowed below, so only a full table can end the sweep in time.
  Reglages("PointParPoint=0\nMode=0\nTrigger=2\nDureeMax=4096\nStart=S\nTerminateur=2\n");
  // 8193 lines: one sets the clock and 8192 are left to fill the table.
  Simulateur({"--cadence", "0", "--start", "S", "--nombre", "8193", "--duree", "60"});
  TArduinoForm f(hote);
  f.show();
  Patiente(100);
  const int avant = f.paintBox->dessins;
  QElapsedTimer t;
  t.start();
  f.StartBtnClick();
  ASSERT_TRUE(Attend([&] { return !f.reception().tempsActif; }, 60000)) << g(f).NbrePoints();
  const qint64 duree = t.elapsed();
  ASSERT_EQ(g(f).NbrePoints(), NbreMaxArduino);
  for (int j = 0; j < NbreMaxArduino; ++j) ASSERT_EQ(v(f, 1, j), j + 1) << j;  // line 0 only set the clock
  // the plot is repainted by its timer, not per line (and once at the stop)
  EXPECT_LE(f.paintBox->dessins - avant, duree / 250 + 3);
}

TEST_F(FenetreArduino, MauvaiseVitesseEtDebranchement) {
  Simulateur({"--cadence", "50", "--mauvaise-vitesse"});
  TArduinoForm f(hote);
  f.show();
  ASSERT_TRUE(Attend([&] { return f.vitesseLabel->isVisible(); }));
  EXPECT_EQ(f.vitesseLabel->text().toStdString(), MsgVerifierVitesse);
  EXPECT_TRUE(f.TimerCarac->isActive());
  ASSERT_TRUE(Attend([&] { return f.reception().NbreColonnes == 3 && f.reception().Champ(1) != ""; }));
  EXPECT_FALSE(std::isnan(f.graphe().monde[1]->valeurC));
  // Shortened so that the timer hides the warning now instead of after its usual delay.
  f.TimerCarac->setInterval(10);
  f.TimerCarac->start();
  ASSERT_TRUE(Attend([&] { return !f.vitesseLabel->isVisible(); }));
}

TEST_F(FenetreArduino, CarteDebrancheePendantUnBalayage) {
  // DureeMax=60 outlasts all the waits of the test together, so the sweep can only end through the
  // lost device.
  Reglages("PointParPoint=0\nMode=0\nTrigger=2\nDureeMax=60\n");
  Simulateur({"--cadence", "100"});
  TArduinoForm f(hote);
  f.show();
  Patiente(100);
  f.StartBtnClick();
  ASSERT_TRUE(Attend([&] { return g(f).NbrePoints() > 20; }));
  simulateur.kill();
  simulateur.waitForFinished(3000);
  socat.kill();  // the device disappears
  socat.waitForFinished(3000);
  ASSERT_TRUE(Attend([&] { return !f.reception().tempsActif; }, 8000));
  EXPECT_EQ(dialoguesParDefaut().erreurs.back(), MsgProblemeVoieSerie);
  EXPECT_GT(g(f).NbrePoints(), 20);  // its points kept
  EXPECT_TRUE(f.VexmetraBtn->isEnabled());
}

TEST_F(FenetreArduino, SansVoieSerie) {
  Reglages("", tmp.path() + "/absent");
  // The empty list means no port: the error is raised by the constructor, before show.
  TArduinoForm f(hote, {}, [] { return QStringList(); });
  EXPECT_EQ(dialoguesParDefaut().erreurs, std::vector<std::string>{std::string(MsgPasDeVoieSerie)});
  f.show();
  EXPECT_EQ(f.portOuvert(), "");
  EXPECT_FALSE(f.TimerGraphe->isActive());
  f.ToolsBtnClick();  // no dialog either
  EXPECT_EQ(f.dialogue() ? f.dialogue()->isVisible() : false, false);
  EXPECT_EQ(dialoguesParDefaut().erreurs.size(), 2u);
}

TEST_F(FenetreArduino, SauvegardesCycliquesEtDossierInterdit) {
  TArduinoForm f(hote, {}, [] { return QStringList(); });
  for (int i = 0; i < 6; ++i) f.StartBtnClick();
  // Jumps to the last number of the cycle, 128; numbers run from 0, which makes 129 files.
  f.sauvegarde.indexFichier = 128;
  f.SauveFichierCSV();
  EXPECT_TRUE(QFileInfo::exists(tmp.path() + "/VexmetraArduino128.csv"));
  EXPECT_EQ(f.sauvegarde.indexFichier, 0);  // the 130th file reuses number 0
  dossiers().RepertoireUtilisateur = tmp.path().toStdString() + "/absent/";
  dialoguesParDefaut().erreurs.clear();
  f.SauveFichierCSV();
  f.SauveFichierCSV();
  ASSERT_EQ(dialoguesParDefaut().erreurs.size(), 1u);  // once per acquisition
  EXPECT_EQ(dialoguesParDefaut().erreurs[0],
            std::string(MsgSauvegardeImpossible) + tmp.path().toStdString() + "/absent/VexmetraArduino0.csv");
}

TEST_F(FenetreArduino, SeuilParLeCurseur) {
  Reglages("PointParPoint=0\nMode=0\nTrigger=1\n");
  TArduinoForm f(hote, {}, [] { return QStringList(); });
  f.show();
  EXPECT_TRUE(f.TriggerTB->isVisible());  // a threshold of the triggered mode
  EXPECT_EQ(f.reception().seuilTrigger, 0);  // until the slider is first moved
  TmondeArduino& m = *f.graphe().monde[1];
  m.mini = -2;
  // Bounds set by hand, as no data scales the axis here; their span of 10.23 makes one slider step
  // worth 0.01.
  m.maxi = 8.23;
  f.TriggerTB->setValue(0);  // top: the upper bound
  EXPECT_DOUBLE_EQ(f.reception().seuilTrigger, 8.23);
  f.TriggerTB->setValue(1023);
  EXPECT_DOUBLE_EQ(f.reception().seuilTrigger, -2);
  f.TriggerTB->setValue(723);
  // The slider counts downwards, so 723 is 1023 - 723 = 300 steps above the lower bound: -2 + 3 =
  // 1.
  EXPECT_NEAR(f.reception().seuilTrigger, -2 + 300 * 10.23 / 1023, 1e-12);
  f.reglages.trigger = tClavier;
  f.AdapteAffichage();
  EXPECT_FALSE(f.TriggerTB->isVisible());
}

TEST_F(FenetreArduino, ReglagesEcritsALaFermeture) {
  Reglages("Nom2=ancien\nUnité1=mV\nCom=9\n");
  TArduinoForm f(hote);
  f.show();
  f.grid->item(1, 3)->setText("");
  // Row 2 holds the units and the column is the channel plus one, so this is the unit of channel
  // 1.
  f.grid->item(2, 2)->setText("V");
  f.close();
  TFichierIni ini(dossiers().NomFichierIni);
  EXPECT_EQ(ini.LitTexte("Arduino", "Nom2"), "ancien");  // an emptied cell keeps the stored value
  EXPECT_EQ(ini.LitTexte("Arduino", "Unit1"), "V");
  EXPECT_EQ(ini.LitTexte("Arduino", "Unité1"), "mV");
  EXPECT_EQ(ini.LitTexte("Arduino", "Port"), fenetre.toStdString());
  // Com is the port's position in the list counted from 1, and replaces the 9 of the settings
  // file.
  EXPECT_EQ(ini.LitEntier("Arduino", "Com", 0), ListePortsSerie().indexOf(fenetre) + 1);
  // A default other than 1 keeps a missing key from passing for a written one.
  EXPECT_EQ(ini.LitEntier("Arduino", "PointParPoint", 7), 1);
  EXPECT_FALSE(f.TimerGraphe->isActive());
  EXPECT_EQ(f.portOuvert(), "");
}

}  // namespace
