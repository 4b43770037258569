/*
 * Drives the oscilloscope window against a simulated board, reached through a pseudo-terminal pair
 * or over UDP, and checks what both ends recorded. A test writes the ini settings and starts the
 * simulator before it builds the window, because the window takes its link and frame size from
 * those settings. Pressing Start makes the board send lines, which the window gathers into a
 * frame, plots, and can then convert and hand over through the clipboard. The simulator's journal
 * is the reference for commands, raw values and converted values. The dialogue tests reuse the
 * same fixture with a recording file opener and dummy example sketches.
 */
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPort>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolBar>
#include <QUdpSocket>
#include <cmath>

#include "CarteReseau.h"
#include "documents/ui/FormDDE.h"
#include "fileio/Ini.h"
#include "oscillo/ArduinoOscilloDlg.h"
#include "oscillo/ArduinoOscilloForm.h"
#include "platform/LiaisonUdp.h"
#include "platform/MessagesReseau.h"
#include "ui/GrapheArduino.h"

namespace {

// Takes the place of the desktop's file opener: it keeps the paths it is given and reports
// success, so clicking an example button starts no editor.
struct OuvreurOscillo : IOuvreurExterne {
  QStringList fichiers;
  bool OuvreFichier(const QString& c) override { return fichiers << c, true; }
  bool LanceProgramme(const QString&) override { return true; }
};

class FenetreOscillo : public CarteReseau {
protected:
  QProcess socat;
  // Both stay empty unless PaireSerie has run, and Simulateur relies on that to choose between
  // serial and UDP.
  QString fenetre, carte;
  std::vector<std::string>& erreurs() { return dialoguesParDefaut().erreurs; }

  // The base fixture is torn down first, then the pseudo-terminal pair. Waiting after terminate()
  // keeps QProcess from being destroyed while socat still runs, and clearing the declarations
  // keeps this test's port out of the next one.
  void TearDown() override {
    CarteReseau::TearDown();
    if (socat.state() != QProcess::NotRunning) {
      socat.terminate();
      socat.waitForFinished(5000);
    }
    OublieDeclarationsPorts();
  }
  // a pseudo-terminal pair: the window's end declared as a serial port
  void PaireSerie() {
    // The ASSERT macros need a function returning void, and a failure here leaves only this
    // helper, not the calling test.
    ASSERT_FALSE(QStandardPaths::findExecutable("socat").isEmpty()) << "socat absent (scripts/install-deps.sh)";
    fenetre = tmp.path() + "/ttyV0";
    carte = tmp.path() + "/ttyV1";
    // What is written to one link comes out of the other. The raw and echo=0 options stop the
    // terminal layer from altering bytes or sending them back to their writer.
    socat.start("socat", {"pty,raw,echo=0,link=" + fenetre, "pty,raw,echo=0,link=" + carte});
    ASSERT_TRUE(socat.waitForStarted(5000));
    // A started socat has not necessarily created its links yet, so both must exist before the
    // window or the simulator opens them.
    ASSERT_TRUE(Attend([&] { return QFileInfo::exists(fenetre) && QFileInfo::exists(carte); }, 5000));
    DeclarePortSerie(fenetre);
  }
  // Replaces the whole ini file with one [Arduino] section. PaireSerie must run first, as the port
  // comes from fenetre, and each key in cles must end with its own line break, or it would run
  // into "Port=".
  void ReglagesSerie(const std::string& cles) {
    QFile f(QString::fromStdString(dossiers().NomFichierIni));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("[Arduino]\n" + cles + "Port=" + fenetre.toStdString() + "\nBaud=115200\n").c_str());
  }
  // Call it after PaireSerie when a serial link is wanted: an empty fenetre selects UDP. It
  // returns once the journal has its first 'P' entry, so the window is not opened before the
  // simulator is running.
  void Simulateur(const QStringList& options) {
    const QStringList lien = fenetre.isEmpty() ? QStringList{"--udp", QString::number(port)} : QStringList{"--serie", carte};
    Lance(VEX_SIMULATEUR_OSCILLO, lien + options);
    ASSERT_TRUE(Attend([&] { return !Journal('P').empty(); }, 8000)) << "simulateur_oscillo.py did not start";
  }
  // the commands the board received
  std::vector<std::string> Commandes() const { return Journal('R'); }
  // Channel 0 holds the abscissa, here the time in µs; the measured channels start at 1.
  double v(TArduinoOscilloForm& f, int voie, int j) { return f.graphe().monde[voie]->Valeur[j]; }
  // the frame the board sent last matches the plot, point by point
  void TrameCommeLaCarte(TArduinoOscilloForm& f, int points, int voies) {
    // Lines are matched from the end of the journal: with 4,096 entries and 2,048 points, point 0
    // is compared with entry 2,048. The board must therefore be at rest, or newer lines would
    // shift the match.
    const auto e = Journal('E');
    ASSERT_GE(static_cast<int>(e.size()), points);
    ASSERT_EQ(f.graphe().NbrePoints(), points);
    for (int j = 0; j < points; ++j) {
      const auto c = Champs(e[e.size() - points + j]);
      // A line carries the time and then one value per channel, hence voies + 1 fields.
      ASSERT_EQ(static_cast<int>(c.size()), voies + 1);
      for (int i = 0; i <= voies; ++i) ASSERT_EQ(v(f, i, j), c[i]) << j << " " << i;
    }
  }
};

// serial link: rate, channels and trigger sent once, one frame drawn once, then the hand-over converted as the
// board's own Python evaluation of the formula converts it
TEST_F(FenetreOscillo, SerieMonocoupPuisTraitements) {
  PaireSerie();
  ReglagesSerie("NbreOscillo=256\nMonocoup=1\n");
  Simulateur({"--points", "256", "--decalage", "120"});
  TFormDDE dde;
  SetFormDDE(&dde);
  TArduinoOscilloForm f(hote);
  f.show();
  ASSERT_TRUE(f.voieSerie()->isOpen()) << (erreurs().empty() ? "" : erreurs().back());
  // 256 points at the 500 µs sent as "T500" last 128 ms; the axis maximum below is the same span
  // in µs.
  EXPECT_EQ(f.DureeLabel->text(), QString::fromUtf8(" Durée : 128 ms"));
  EXPECT_EQ(f.graphe().monde[0]->maxiStr, "128000.0");
  EXPECT_FALSE(f.VexmetraBtn->isEnabled());
  // Paint count before the frame, compared further down to show that incoming lines do not each
  // cause a redraw.
  const int dessins = f.paintBox->dessins;
  f.StartBtn->trigger();
  EXPECT_FALSE(f.StartBtn->isEnabled());
  ASSERT_TRUE(Attend([&] { return f.VexmetraBtn->isEnabled(); }));
  // The whole list is compared, so a repeated setting or a second "Start" in single-shot mode
  // would fail here.
  EXPECT_EQ(Commandes(), (std::vector<std::string>{"T500", "C2", "H0", "Start"}));
  EXPECT_TRUE(f.StartBtn->isEnabled());
  EXPECT_FALSE(f.StopBtn->isEnabled());
  EXPECT_EQ(f.progression->value(), 256);
  // the board's first time is 120 µs: point 0 at time 0 with its values, the frame one point longer than sent
  const auto e = Journal('E');
  ASSERT_GE(e.size(), 255u);
  EXPECT_EQ(v(f, 0, 0), 0);
  EXPECT_EQ(v(f, 1, 0), Champs(e[0])[1]);
  for (int j = 1; j < 256; ++j)
    for (int i = 0; i <= 2; ++i) ASSERT_EQ(v(f, i, j), Champs(e[j - 1])[i]) << j;
  // Gives a delayed repaint time to happen before the count is read.
  Patiente(100);
  EXPECT_LE(f.paintBox->dessins - dessins, 2);  // drawn when the frame completed, not per line
  // the second frame: only "Start"
  f.StartBtn->trigger();
  // Four commands from the first frame plus one. Settings sent again would make the last command
  // differ or the count go past five.
  ASSERT_TRUE(Attend([&] { return Commandes().size() == 5; }));
  EXPECT_EQ(Commandes().back(), "Start");
  // Start comes back when the frame is complete; transferring earlier would hand over a partial
  // frame.
  ASSERT_TRUE(Attend([&] { return f.StartBtn->isEnabled(); }));

  // Column 2 is channel 1, since column 0 holds the row titles. The emptied name must be filled in
  // again as "x1" by the transfer, both in the grid and in the clipboard heading.
  f.grid->item(0, 2)->setText("");
  f.VexmetraBtn->trigger();
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(ctx().genreAcquisition, 11);
  EXPECT_EQ(f.grid->item(0, 2)->text(), "x1");
  // The transfer empties the plot, so from here the values can be checked only in the clipboard
  // text.
  EXPECT_EQ(f.graphe().NbrePoints(), 0);
  const QStringList lignes = QGuiApplication::clipboard()->text().split("\r\n");
  // Four heading lines, with names at index 2 and units at index 3, then point j at index 4 + j.
  // No line break ends the text, or the split would give one more item.
  ASSERT_EQ(lignes.size(), 4 + 256);
  EXPECT_EQ(lignes[2], "t\tx1\tY\t");
  EXPECT_EQ(lignes[3], "s\tV\tV\t");
  const auto attendu = Journal('V');
  ASSERT_GE(attendu.size(), 255u);
  // Point 0 was added by the window and has no line of its own in the journal. With two frames of
  // 256 entries, point 1 is compared with entry 512 - 256 + 0 = 256, the first of the second
  // frame.
  for (int j = 1; j < 256; ++j) {
    const QStringList c = lignes[4 + j].split('\t');
    const auto ref = Champs(attendu[attendu.size() - 256 + j - 1]);
    // The tolerance is relative, to absorb the rounding of numbers written as text; a reference of
    // 0 therefore demands an exact 0.
    for (int i = 0; i <= 2; ++i) EXPECT_NEAR(c[i].toDouble(), ref[i], 1e-9 * std::fabs(ref[i])) << j << " " << i;
  }
  EXPECT_EQ(lignes[4].split('\t')[0], "0");
  EXPECT_TRUE(hote.appels.contains("TableauTransfere"));
  // dde is local to this test, so it is unregistered before it goes out of scope.
  SetFormDDE(nullptr);
}

// frames follow one another until Stop; a trigger changed during a frame stops it, then sends only the trigger,
// its level and "Start"
TEST_F(FenetreOscillo, SerieRepetitionEtChangementDeSynchro) {
  PaireSerie();
  ReglagesSerie("NbreOscillo=256\nMonocoup=0\nNbreVoies=1\n");
  // At 4,000 lines per second a frame of 256 lasts about 64 ms, long enough to change the trigger
  // in the middle of one.
  Simulateur({"--points", "256", "--cadence", "4000"});
  TArduinoOscilloForm f(hote);
  f.pauseArret = 60;
  f.show();
  ASSERT_TRUE(f.voieSerie()->isOpen());
  EXPECT_FALSE(f.TriggerTB->isVisible());
  f.StartBtn->trigger();
  ASSERT_TRUE(Attend([&] { return Journal('F').size() >= 2; }));
  auto c = Commandes();
  // Only the first four commands are compared, because repeated frames keep adding "Start" after
  // them.
  EXPECT_EQ(std::vector<std::string>(c.begin(), c.begin() + 4), (std::vector<std::string>{"T500", "C1", "H0", "Start"}));
  // The trigger has to change while a frame is coming in; between two frames there would be
  // nothing to interrupt.
  ASSERT_TRUE(Attend([&] { return f.oscillo().NbrePointsCourant > 10; }));
  // Position in the journal where the commands caused by the change begin.
  const size_t avant = Commandes().size();
  f.SynchroCB->setCurrentIndex(1);
  ASSERT_TRUE(Attend([&] { return Commandes().size() >= avant + 4; }));
  c = Commandes();
  EXPECT_EQ(std::vector<std::string>(c.begin() + static_cast<long>(avant), c.begin() + static_cast<long>(avant) + 4),
            (std::vector<std::string>{"Stop", "H1", "G" + std::to_string(1023 - 512), "Start"}));
  EXPECT_TRUE(f.TriggerTB->isVisible());
  if (qEnvironmentVariableIsSet("VEX_PNG")) f.grab().save(qEnvironmentVariable("VEX_PNG") + "/oscillo_seuil.png");
  // Waiting for two more frames shows that repetition resumed after the change and leaves time for
  // a whole frame taken with the new trigger.
  const size_t trames = Journal('F').size();
  ASSERT_TRUE(Attend([&] { return Journal('F').size() >= trames + 2; }));
  f.StopBtn->trigger();
  ASSERT_TRUE(Attend([&] { return Commandes().back() == "Stop"; }));
  EXPECT_TRUE(f.StartBtn->isEnabled());
  // the board's times, 500 µs apart from 0
  for (int j = 0; j < 256; ++j) ASSERT_EQ(v(f, 0, j), 500 * j) << j;
  // Closing the window writes the settings, so the ini file is read only afterwards. A serial
  // session stores its rate and leaves out the UDP host.
  f.close();
  TFichierIni ini(dossiers().NomFichierIni);
  EXPECT_EQ(ini.LitEntier("Arduino", "Synchro", -1), 1);
  EXPECT_EQ(ini.LitEntier("Arduino", "NbreVoies", -1), 1);
  EXPECT_FALSE(ini.LitBooleen("Arduino", "Monocoup", true));
  EXPECT_EQ(ini.LitEntier("Arduino", "Baud", 0), 115200);
  EXPECT_FALSE(ini.CleExiste("Arduino", "UdpHost"));
}

TEST_F(FenetreOscillo, SerieImpossible) {
  DeclarePortSerie("/dev/null");  // a character device that is no serial port
  Reglages("Port=/dev/null\n");
  // The second argument supplies the list of ports, so the test does not depend on the machine's
  // own.
  TArduinoOscilloForm f(hote, [] { return QStringList{"/dev/null"}; });
  f.show();
  ASSERT_FALSE(erreurs().empty());
  EXPECT_EQ(erreurs().back(), "Problème voie série");
  EXPECT_FALSE(f.StartBtn->isEnabled());
}

// 2,048-line frames at 20,000 lines per second, each line its own datagram, with a neighbour's board on the same
// port: every line of the board stored once and in order, the neighbour's datagrams and its "Busy" ignored
TEST_F(FenetreOscillo, UdpTramesRapidesSansPerte) {
  // A frame of 2,048 lines at this rate takes about a tenth of a second, and Fech=0 asks for the
  // period sent as "T10".
  Reglages("Udp=1\nNbreOscillo=2048\nMonocoup=0\nFech=0\n");
  Simulateur({"--points", "2048", "--cadence", "20000", "--etranger", "--trames", "2"});
  TArduinoOscilloForm f(hote, [] { return QStringList{}; });
  f.show();
  ASSERT_TRUE(f.connecte());
  f.StartBtn->trigger();
  // All three conditions are needed: both frames sent, a full frame plotted, and hardly a point
  // counted for the next one. The plot then holds the second frame, the one TrameCommeLaCarte
  // reads at the end of the journal.
  ASSERT_TRUE(Attend([&] { return Journal('F').size() == 2 && f.graphe().NbrePoints() == 2048 &&
                                  f.oscillo().NbrePointsCourant <= 1; }, 15000))
      << f.oscillo().NbrePointsCourant;
  Patiente(100);
  auto c = Commandes();
  ASSERT_GE(c.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(c.begin(), c.begin() + 5),
            (std::vector<std::string>{"T10", "C2", "H0", "Start", "Start"}));
  TrameCommeLaCarte(f, 2048, 2);
  EXPECT_GT(f.liaison()->etrangers, 0);
  EXPECT_TRUE(f.statut->text().startsWith(QString::fromUtf8("Datagrammes étrangers ignorés")));
  f.close();
  TFichierIni ini(dossiers().NomFichierIni);
  EXPECT_EQ(ini.LitTexte("Arduino", "UdpHost"), "127.0.0.2");
  // The reverse of the serial case: a UDP session stores the host and no rate.
  EXPECT_FALSE(ini.CleExiste("Arduino", "Baud"));
}

TEST_F(FenetreOscillo, UdpOccupeeOuInjoignable) {
  Reglages("Udp=1\nNbreOscillo=256\n");
  // The board answers "Start" as busy and sends no line, so the window must release its Start
  // button without waiting for a frame.
  Simulateur({"--points", "256", "--occupe", "Start"});
  {
    TArduinoOscilloForm f(hote, [] { return QStringList{}; });
    f.show();
    f.StartBtn->trigger();
    ASSERT_TRUE(Attend([&] { return f.StartBtn->isEnabled(); }));
    EXPECT_FALSE(f.StopBtn->isEnabled());
    EXPECT_FALSE(f.oscillo().lectureEnCours);
    EXPECT_TRUE(Journal('E').empty());
    // the port taken by another window
    QUdpSocket autre;
    // The window must give up the port first, or the bind below would fail.
    f.close();
    ASSERT_TRUE(autre.bind(QHostAddress("127.0.0.1"), static_cast<quint16>(port)));
    f.show();
    f.StartBtn->trigger();
    ASSERT_FALSE(erreurs().empty());
    EXPECT_EQ(erreurs().back(), qs(MsgPortUdpUtilise).arg(port).toStdString());
    EXPECT_FALSE(f.StartBtn->isEnabled());
    f.close();
  }
  // Written once the first window is closed and destroyed, since a closing window saves its own
  // settings. The .invalid domain is reserved and does not resolve, so the lookup fails on any
  // network.
  Reglages("Udp=1\nUdpHost=carte.invalid\n");
  TArduinoOscilloForm f(hote, [] { return QStringList{}; });
  f.show();
  f.StartBtn->trigger();
  EXPECT_EQ(erreurs().back(), "Impossible de se connecter à : carte.invalid");
  EXPECT_FALSE(f.StartBtn->isEnabled());
  EXPECT_FALSE(f.StopBtn->isEnabled());
}

TEST_F(FenetreOscillo, FormuleRefuseePasDeTransfert) {
  // The multiplication lacks its right operand, so the formula cannot be evaluated.
  Reglages("Udp=1\nNbreOscillo=256\nConvert2=V *\n");
  Simulateur({"--points", "256"});
  TArduinoOscilloForm f(hote, [] { return QStringList{}; });
  f.show();
  f.StartBtn->trigger();
  ASSERT_TRUE(Attend([&] { return f.VexmetraBtn->isEnabled(); }));
  // A known text in the clipboard shows whether the refused transfer wrote anything.
  QGuiApplication::clipboard()->setText("avant");
  f.VexmetraBtn->trigger();
  EXPECT_EQ(erreurs().back(), "Formule de conversion incorrecte : V *");
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "avant");
  EXPECT_EQ(ctx().genreAcquisition, 0);
}

// Adds what the settings dialogue needs: an opener that records files, and example sketches on
// disk. The opener is a member of the fixture, so TearDown unregisters it before it is destroyed.
class DialogueOscillo : public FenetreOscillo {
protected:
  OuvreurOscillo ouvreur;
  void SetUp() override {
    FenetreOscillo::SetUp();
    DefinitOuvreurExterne(&ouvreur);
    // The sketches created below lie in Arduino, a sibling of this directory and not a child of
    // it.
    dossiers().RepertoireExemples = tmp.path().toStdString() + "/Exemples/";
    for (const char* d : {"OscilloArduino", "OscilloDue", "OscilloCurie", "OscilloWifi"}) {
      QDir().mkpath(tmp.path() + "/Arduino/" + d);
      // Opening for writing creates an empty file, which the temporary QFile closes at once; the
      // tests look at names, not contents.
      QFile(tmp.path() + "/Arduino/" + d + "/" + d + ".ino").open(QIODevice::WriteOnly);
    }
    QFile(tmp.path() + "/Arduino/oscillo_microbit.py").open(QIODevice::WriteOnly);
  }
  void TearDown() override {
    DefinitOuvreurExterne(nullptr);
    FenetreOscillo::TearDown();
  }
  int coche(QButtonGroup* g) { return g->checkedId(); }
};

TEST_F(DialogueOscillo, SansVoieSerieEtExemples) {
  Reglages("Udp=0\n");  // the stored count 300 is no item
  TArduinoOscilloForm f(hote, [] { return QStringList{}; });
  f.show();
  // Set once the handler has answered the dialogue. Without the check on it, a dialogue that never
  // opened would pass unnoticed.
  bool vu = false;
  Repond<TArduinoOscilloDlg>(
      [&](TArduinoOscilloDlg& d) {
        // The ini file says Udp=0, but with no serial port to offer the dialogue turns to UDP by
        // itself.
        EXPECT_TRUE(d.UdpCB->isChecked());
        EXPECT_FALSE(d.Comports->isVisible());
        EXPECT_FALSE(d.BaudRG->isVisible());
        EXPECT_TRUE(d.WifiGB->isVisible());
        EXPECT_EQ(d.WifiGB->title(), QString::fromUtf8("Pas de voie série"));
        EXPECT_EQ(d.groupeNbre->checkedId(), -1);
        for (QPushButton* b : d.exemples) EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
        d.grab().save(tmp.path() + "/dialogue.png");
        if (qEnvironmentVariableIsSet("VEX_PNG")) d.grab().save(qEnvironmentVariable("VEX_PNG") + "/dialogue_oscillo.png");
        struct Cas {
          int bouton, points;
          tResolution resolution;
          int baud;
          bool udp;
          const char* fichier;
        };
        const Cas cas[] = {{0, 256, r10bits, 57600, false, "OscilloArduino/OscilloArduino.ino"},
                           {1, 256, r10bits, 115200, false, "oscillo_microbit.py"},
                           {2, 2048, r12bits, 57600, false, "OscilloDue/OscilloDue.ino"},
                           {3, 1024, r10bits, 115200, false, "OscilloCurie/OscilloCurie.ino"},
                           {4, 512, r10bits, 115200, true, "OscilloWifi/OscilloWifi.ino"}};
        // The order counts: the last case is the Wi-Fi example, and its 512 points, 115200 baud
        // and UDP are the settings expected after the dialogue closes.
        for (const Cas& c : cas) {
          d.exemples[c.bouton]->click();
          EXPECT_EQ(d.groupeNbre->checkedButton()->text().toInt(), c.points) << c.bouton;
          EXPECT_EQ(d.groupeResolution->checkedId(), c.resolution) << c.bouton;
          EXPECT_EQ(d.groupeBaud->checkedButton()->text().toInt(), c.baud) << c.bouton;
          EXPECT_EQ(d.UdpCB->isChecked(), c.udp) << c.bouton;
          EXPECT_TRUE(ouvreur.fichiers.last().endsWith(c.fichier)) << c.bouton;
        }
        d.sincCB->setChecked(true);
        d.ordreSincSE->setValue(4);
        d.HostEdit->setText("127.0.0.9");
        return true;
      },
      &vu);
  // The answer is registered before this call, because the dialogue is modal and the call returns
  // only once it is closed.
  f.ToolsBtnClick();
  ASSERT_TRUE(vu);
  EXPECT_TRUE(f.reglages.udp);
  EXPECT_EQ(f.reglages.udpHost, "127.0.0.9");
  EXPECT_EQ(f.reglages.nbreOscillo, 512);
  EXPECT_EQ(f.reglages.baud, 115200);
  EXPECT_TRUE(f.graphe().avecSinc);
  EXPECT_EQ(f.graphe().ordreSinc, 4);
  // 512 points at 500 µs make 256 ms, so the label and the axis follow the new count without a new
  // frame.
  EXPECT_EQ(f.DureeLabel->text(), QString::fromUtf8(" Durée : 256 ms"));
  EXPECT_EQ(f.graphe().monde[0]->maxiStr, "256000.0");
}

TEST_F(DialogueOscillo, PortIncorrectRienPris) {
  PaireSerie();
  ReglagesSerie("NbreOscillo=1024\n");
  TArduinoOscilloForm f(hote);
  f.show();
  ASSERT_TRUE(f.voieSerie()->isOpen());
  // One number above the largest port, 65535, one text that is not a number, and one empty field.
  for (const char* texte : {"70000", "12a", ""}) {
    Repond<TArduinoOscilloDlg>([&](TArduinoOscilloDlg& d) {
      EXPECT_TRUE(d.Comports->isVisible());
      EXPECT_FALSE(d.WifiGB->isVisible());
      EXPECT_FALSE(d.UdpCB->isChecked());
      EXPECT_EQ(d.groupeNbre->checkedButton()->text(), "1024");
      EXPECT_EQ(d.groupePorts->checkedButton()->text(), fenetre);
      if (qEnvironmentVariableIsSet("VEX_PNG"))
        d.grab().save(qEnvironmentVariable("VEX_PNG") + "/dialogue_oscillo_serie.png");
      d.HostEdit->setText("10.1.1.1");
      // setText bypasses a line edit's validator, so even texts that could not be typed reach the
      // check made on acceptance.
      d.PortEdit->setText(texte);
      d.UdpCB->setChecked(true);
      // This example selects 2,048 points; nbreOscillo staying at 1024 shows that the refusal
      // drops the choice.
      d.exemples[2]->click();
      return true;
    });
    f.ToolsBtnClick();
    EXPECT_EQ(erreurs().back(), "Port incorrect") << texte;
    // The address is kept although the port is refused, while the link type and the point count
    // are not.
    EXPECT_EQ(f.reglages.udpHost, "10.1.1.1");
    EXPECT_FALSE(f.reglages.udp);
    EXPECT_EQ(f.reglages.nbreOscillo, 1024);
    EXPECT_FALSE(f.voieSerie()->isOpen());  // no reconnection
  }
}

// a two-channel frame drawn plain and oversampled ×4: curves in the channels' colours, no vertical axis
TEST_F(FenetreOscillo, DessinDeLaTrame) {
  Reglages("Udp=1\nNbreOscillo=256\n");
  Simulateur({"--points", "256"});
  TArduinoOscilloForm f(hote, [] { return QStringList{}; });
  // A fixed size keeps the curves long enough for the pixel counts below.
  f.resize(900, 620);
  f.show();
  f.StartBtn->trigger();
  ASSERT_TRUE(Attend([&] { return f.VexmetraBtn->isEnabled(); }));
  // The same frame is drawn twice without asking the board again; grab() renders the widget with
  // the factor just set.
  for (int facteur : {1, 4}) {
    f.graphe().avecSinc = facteur > 1;
    f.graphe().ordreSinc = facteur;
    const QImage image = f.grab().toImage();
    if (qEnvironmentVariableIsSet("VEX_PNG"))
      image.save(qEnvironmentVariable("VEX_PNG") + QString("/oscillo_x%1.png").arg(facteur));
    const QImage trace = f.paintBox->grab().toImage();
    int bleus = 0, rouges = 0;
    for (int y = 0; y < trace.height(); ++y)
      for (int x = 0; x < trace.width(); ++x) {
        const QColor c = trace.pixelColor(x, y);
        // A pixel counts when one component exceeds both others by more than 80: (0, 0, 255) is
        // blue, while a grey such as (200, 200, 200) counts for neither colour.
        bleus += c.blue() > c.red() + 80 && c.blue() > c.green() + 80;
        rouges += c.red() > c.blue() + 80 && c.red() > c.green() + 80;
      }
    EXPECT_GT(bleus, 200) << facteur;
    EXPECT_GT(rouges, 200) << facteur;
  }
  // Left by the last pass: 256 points × 4.
  EXPECT_EQ(f.graphe().NbreSinc, 1024);
  EXPECT_EQ(f.grid->item(0, 2)->foreground().color(), CouleurVoieArduino(1));
}

}  // namespace
