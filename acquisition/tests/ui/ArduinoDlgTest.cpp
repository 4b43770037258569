/*
 * Checks the settings dialog of the acquisition window: ports and speeds, the command grid, the
 * example buttons, the controls shown in each mode, and what OK and cancel leave behind. A test
 * builds the window with Fenetre, then passes Options a function that runs inside the open dialog,
 * acts on its widgets and returns true for OK. Options returns once the dialog has closed, so the
 * lines after it look at the window's settings, port and buttons. Files and programs to open go to
 * a recording opener held by the fixture, so nothing is launched.
 */
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

#include "CarteSerie.h"
#include "platform/Dialogues.h"
#include "ui/ArduinoDlg.h"
#include "ui/ArduinoForm.h"
#include "ui/HoteAcquisition.h"
#include "ui/MessagesArduino.h"

namespace {

// Records each request before returning reussit: the comma operator runs the append, then yields
// the flag. A refused request is therefore listed too.
struct OuvreurMemoire : IOuvreurExterne {
  QStringList fichiers, programmes;
  bool reussit = true;
  bool OuvreFichier(const QString& c) override { return fichiers << c, reussit; }
  bool LanceProgramme(const QString& p) override { return programmes << p, reussit; }
};

class DialogueArduino : public CarteSerie {
protected:
  THoteAcquisitionMemoire hote;
  OuvreurMemoire ouvreur;
  void SetUp() override {
    CarteSerie::SetUp();
    // The opener is registered by address, so TearDown has to clear it before the fixture and its
    // ouvreur are destroyed.
    DefinitOuvreurExterne(&ouvreur);
    dossiers().RepertoireExemples = tmp.path().toStdString() + "/Exemples/";
    // One example file is put on disk, empty, because only its presence and its path matter here.
    // VisibiliteSelonLeMode relies on the other examples having none.
    QDir().mkpath(tmp.path() + "/Arduino/PointArduino");
    QFile f(tmp.path() + "/Arduino/PointArduino/PointArduino.ino");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  void TearDown() override {
    DefinitPuitsDialogues(nullptr);
    DefinitOuvreurExterne(nullptr);
    CarteSerie::TearDown();
  }
  // the dialog of the window's "Options", answered by reponse once it shows (true: OK)
  void Options(TArduinoForm& f, const std::function<bool(TArduinoDlg&)>& reponse) {
    bool vu = false;
    DefinitPuitsDialogues([&](QDialog& d) {
      // The answer is queued on a zero timer rather than given at once, so it runs from the event
      // loop with the dialog already open.
      QTimer::singleShot(0, &d, [&] {
        vu = true;
        auto& dlg = dynamic_cast<TArduinoDlg&>(d);
        if (reponse(dlg)) dlg.accept();
        else dlg.reject();
      });
    });
    f.ToolsBtnClick();
    EXPECT_TRUE(vu);
  }
  std::unique_ptr<TArduinoForm> Fenetre() {
    // The port list is injected, fenetre first and carte second, which gives them the button ids 0
    // and 1 in the dialog.
    auto f = std::make_unique<TArduinoForm>(hote, std::function<std::int64_t()>(),
                                            [this] { return QStringList{fenetre, carte}; });
    f->show();
    return f;
  }
};

TEST_F(DialogueArduino, PortsParNomDePeripherique) {
  Reglages("", carte);  // the window on the second port
  auto f = Fenetre();
  ASSERT_EQ(f->portOuvert(), carte);
  Options(*f, [&](TArduinoDlg& d) {
    EXPECT_EQ(f->portOuvert(), "");  // closed while the dialog is open
    EXPECT_EQ(d.ports, (QStringList{fenetre, carte}));
    EXPECT_EQ(d.groupePorts->checkedId(), 1);
    EXPECT_EQ(d.groupePorts->button(1)->text(), carte);
    d.groupePorts->button(0)->click();
    d.groupeBaud->button(3)->click();
    return true;
  });
  EXPECT_EQ(f->portOuvert(), fenetre);
  EXPECT_EQ(f->reglages.baud, 57600);
}

TEST_F(DialogueArduino, PortDisparuEtAnnulation) {
  Reglages("Commande1=A\nCaption1=Un\n", tmp.path() + "/disparu");
  auto f = Fenetre();
  EXPECT_EQ(f->portOuvert(), fenetre);  // the first listed
  Options(*f, [&](TArduinoDlg& d) {
    EXPECT_EQ(d.groupePorts->checkedId(), 0);
    d.groupePorts->button(1)->click();
    // Row 1 of the grid holds the commands and the column is the command's number, so this is
    // command 1.
    d.SendGrid->item(1, 1)->setText("B");
    d.groupeMode->button(1)->click();
    EXPECT_TRUE(d.BoutonAide->isVisible());
    d.BoutonAide->click();  // the program's help, the dialog stays
    EXPECT_EQ(hote.appels, QStringList{"Aide"});
    return false;  // cancelled: nothing changes, the port is opened again
  });
  EXPECT_EQ(f->portOuvert(), fenetre);
  // The typed B and the mode click stayed in the dialog: command 1 is still A and the mode still
  // point by point.
  EXPECT_EQ(f->reglages.commande[1], "A");
  EXPECT_TRUE(f->reglages.pointparpoint);
  EXPECT_EQ(f->SendBtn[1]->text(), "Un");
}

TEST_F(DialogueArduino, BoutonsDeCommande) {
  Reglages("Commande1=A\nCommande2=B\nCommande3=C\n");
  auto f = Fenetre();
  EXPECT_TRUE(f->SendBtn[3]->isVisible());
  Options(*f, [&](TArduinoDlg& d) {
    EXPECT_EQ(d.SendGrid->item(1, 2)->text(), "B");
    d.exemples[2]->click();  // "Exemple Arduino point par point": no command button
    // Typed after the example's click, which empties the commands: A and C vanish, R survives.
    d.SendGrid->item(1, 2)->setText("R");  // a command without caption shows itself
    return true;
  });
  EXPECT_EQ(ouvreur.fichiers, QStringList{tmp.path() + "/Arduino/PointArduino/PointArduino.ino"});
  EXPECT_FALSE(f->SendBtn[1]->isVisible());
  EXPECT_TRUE(f->SendBtn[2]->isVisible());
  EXPECT_EQ(f->SendBtn[2]->text(), "R");
  EXPECT_FALSE(f->SendBtn[3]->isVisible());
  EXPECT_EQ(f->reglages.commande[1], "");
}

TEST_F(DialogueArduino, VisibiliteSelonLeMode) {
  auto f = Fenetre();
  Options(*f, [&](TArduinoDlg& d) {
    const auto vus = [&](const std::vector<QWidget*>& w) {
      std::vector<bool> r;
      // isVisibleTo asks whether the widget would show if the dialog did, so hidden parents inside
      // the dialog count and the dialog's own state does not.
      for (QWidget* x : w) r.push_back(x->isVisibleTo(&d));
      return r;
    };
    const std::vector<QWidget*> controles = {d.ModeTempsRG, d.TriggerRG, d.monocoupCB, d.TempsArduinoCB,
                                                       d.dureeMaxSE, d.StopEdit, d.MemoTemps, d.MemoPoint, d.UserDataCB};
    EXPECT_EQ(vus(controles), (std::vector<bool>{false, false, false, false, false, false, false, true, true}));
    EXPECT_EQ(d.LabelCommande->text(), "Commande d'acquisition d'un point");
    // only the example whose file is installed
    EXPECT_EQ(vus({d.exemples[0], d.exemples[1], d.exemples[2], d.exemples[3], d.exemples[4]}),
              (std::vector<bool>{false, false, true, false, false}));
    d.groupeMode->button(1)->click();
    d.groupeModeTemps->button(mDeclenche)->click();
    d.groupeTrigger->button(tMontant)->click();
    EXPECT_EQ(vus(controles), (std::vector<bool>{true, true, true, true, true, true, true, false, false}));
    QDir().mkpath("png");
    d.grab().save("png/dialogue_arduino_temps.png");
    EXPECT_EQ(d.LabelCommande->text(), "Commande de démarrage");
    d.groupeTrigger->button(tClavier)->click();
    EXPECT_FALSE(d.monocoupCB->isVisibleTo(&d));
    d.groupeModeTemps->button(mRelaxe)->click();
    EXPECT_FALSE(d.TriggerRG->isVisibleTo(&d));
    EXPECT_FALSE(d.monocoupCB->isVisibleTo(&d));
    d.groupeMode->button(0)->click();
    d.UserDataCB->setChecked(true);
    return true;
  });
  EXPECT_EQ(f->reglages.nom[0], "d");  // "k" becomes "d" with a typed abscissa
  EXPECT_EQ(f->grid->item(0, 1)->text(), "Donnée");
  EXPECT_EQ(f->grid->item(1, 1)->text(), "d");
}

TEST_F(DialogueArduino, ExemplesEtLeursReglages) {
  struct Cas {
    int bouton;
    bool point;
    TModeTemporel mode;
    bool tempsCarte;
    std::string start, stop, commande, caption;
    int baud;
  };
  // Expected settings after each example. Buttons 0 to 3 leave the x and y of the settings file,
  // the others replace them; the mode of the first four rows is a filler, since it is compared
  // only when point is false.
  const Cas cas[] = {{0, true, mDeclenche, false, "x", "y", "Set", "Zéro", 9600},
                     {1, true, mDeclenche, false, "x", "y", "Z", "Zéro", 115200},
                     {2, true, mDeclenche, false, "x", "y", "", "", 9600},
                     {3, true, mDeclenche, false, "x", "y", "", "", 115200},
                     {4, false, mRoll, true, "S", "a", "", "", 9600},
                     {5, false, mRoll, false, "", "", "", "", 9600},
                     {6, false, mRoll, false, "", "", "", "", 115200},
                     {7, false, mRoll, true, "D", "F", "", "", 115200}};
  for (const auto& c : cas) {
    // Written again for each case so that none inherits the previous example's settings. The marks
    // x, y and q tell a value left alone from one replaced, and Baud=9600 comes ahead of the
    // 115200 that Reglages appends, so it wins.
    Reglages("Baud=9600\nStart=x\nStop=y\nCommande1=q\n");
    auto f = Fenetre();
    Options(*f, [&](TArduinoDlg& d) {
      // click() works on a hidden button as long as it is enabled, which matters for the examples
      // whose file is absent.
      d.exemples[static_cast<size_t>(c.bouton)]->click();
      return true;
    });
    const auto& r = f->reglages;
    SCOPED_TRACE(c.bouton);
    EXPECT_EQ(r.pointparpoint, c.point);
    if (!c.point) EXPECT_EQ(r.modeTemps, c.mode);
    EXPECT_EQ(r.tempsArduino, c.tempsCarte);
    EXPECT_EQ(r.startCommand, c.start);
    EXPECT_EQ(r.stopCommand, c.stop);
    EXPECT_EQ(r.commande[1], c.commande);
    EXPECT_EQ(r.caption[1], c.caption);
    EXPECT_EQ(r.baud, c.baud);
  }
  EXPECT_EQ(ouvreur.fichiers.size(), 8);
  EXPECT_TRUE(ouvreur.fichiers[7].endsWith("/Arduino/temps_commandes_microbit.py"));
}

TEST_F(DialogueArduino, ExempleAbsentEtIDE) {
  auto f = Fenetre();
  ouvreur.reussit = false;
  Options(*f, [&](TArduinoDlg& d) {
    d.exemples[4]->click();
    d.arduinoExeBtnClick();
    return false;
  });
  ASSERT_GE(dialoguesParDefaut().erreurs.size(), 2u);
  EXPECT_EQ(dialoguesParDefaut().erreurs[0], std::string(MsgInstallationArduino) + tmp.path().toStdString() + "/Arduino/");
  // rfind from position 0 returns 0 only when the text starts with the message.
  EXPECT_EQ(dialoguesParDefaut().erreurs[1].rfind(std::string(MsgImpossibleAcceder), 0), 0u);
  // the IDE by its configured program when none is on the path
  const QString ide = tmp.path() + "/arduino-ide-maison";
  QFile x(ide);
  ASSERT_TRUE(x.open(QIODevice::WriteOnly));
  x.write("#!/bin/sh\n");
  x.close();
  x.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  dossiers().NomExeArduino = ide.toStdString();
  // An IDE found on the path takes precedence over the configured one, so this is checked only on
  // machines with neither program.
  if (QStandardPaths::findExecutable("arduino").isEmpty() && QStandardPaths::findExecutable("arduino-ide").isEmpty())
    EXPECT_EQ(TArduinoDlg::ProgrammeIDE(), ide);
  ouvreur.reussit = true;
  Options(*f, [&](TArduinoDlg& d) {
    EXPECT_TRUE(d.arduinoExeBtn->isVisibleTo(&d));
    d.arduinoExeBtn->click();
    return false;
  });
  // Compared with ProgrammeIDE() rather than ide, so it holds on a machine with an installed IDE
  // as well.
  EXPECT_EQ(ouvreur.programmes.back(), TArduinoDlg::ProgrammeIDE());
}

}  // namespace
