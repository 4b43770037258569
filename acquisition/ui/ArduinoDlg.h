#pragma once
// The serial link settings dialog of the serial board window: port, speed, modes, trigger, duration, start and
// stop commands, the three command buttons, the terminator, the example programs and the board's IDE.
#include <QDialog>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "serie/ReglagesArduino.h"

class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

// A titled group of radio buttons in columns; g receives their group, numbered from 0.
QGroupBox* GroupeRadioArduino(QWidget* parent, const char* titre, const QStringList& items, int colonnes,
                              QButtonGroup*& g, const char* nom);
// The ports present among liste as radio buttons of groupe (numbered in g, 4 columns), the current one checked,
// else the first; the ports listed, in order.
QStringList PortsRadioArduino(QGroupBox& groupe, QButtonGroup& g, const QStringList& liste, const QString& courant);
// "Boutons de commande": the grid of the three buttons' commands (row 1) and captions (row 2), columns 1 to 3.
QGroupBox* BoutonsCommandeArduino(QWidget* parent, QTableWidget*& grille);
// The foot of the board dialogs: "Lancer IDE Arduino" (the IDE started), the others given, then OK and "Aide",
// which calls aide as it is when clicked.
void PiedDialogueArduino(QDialog& d, QBoxLayout& principal, const std::vector<QWidget*>& autres, QPushButton*& ide,
                         QPushButton*& boutonAide, const std::function<void()>& aide);
void RemplitBoutonsCommande(QTableWidget& grille, const std::array<std::string, 4>& commande,
                            const std::array<std::string, 4>& caption);
void ReprendBoutonsCommande(const QTableWidget& grille, std::array<std::string, 4>& commande,
                            std::array<std::string, 4>& caption);

class TArduinoDlg : public QDialog {
public:
  explicit TArduinoDlg(QWidget* parent = nullptr);

  // Fills the controls with the ports present among liste; false (after "Pas de voie série") when there is none:
  // the dialog is then not shown.
  bool Remplit(const TreglagesArduino& r, const QString& portCourant, const QStringList& liste);
  // The values taken back on OK.
  void Reprend(TreglagesArduino& r) const;
  // The examples folder ("Arduino" beside the program's examples).
  static QString Chemin();

  void ModeRGClick();
  void ModeTempsRGClick();
  void ExempleClick(int exemple);
  void arduinoExeBtnClick();
  // The IDE's program: "arduino", "arduino-ide", then the configured one; empty when none exists.
  static QString ProgrammeIDE();
  // The IDE started, or a French message.
  static void LanceIDE();

  QGroupBox *Comports, *BaudRG, *ModeRG, *ModeTempsRG, *TriggerRG, *TerminateurRG;
  QButtonGroup *groupePorts, *groupeBaud, *groupeMode, *groupeModeTemps, *groupeTrigger, *groupeTerminateur;
  QStringList ports;  // device of each item of Comports
  QSpinBox* dureeMaxSE;
  QLabel *LabelCommande, *LabelDuree, *LabelStop;
  QLineEdit *StartEdit, *StopEdit;
  QCheckBox *monocoupCB, *TempsArduinoCB, *UserDataCB;
  QTableWidget* SendGrid;
  QPlainTextEdit *MemoPoint, *MemoTemps;
  std::array<QPushButton*, 8> exemples{};
  QPushButton* arduinoExeBtn;
  QPushButton* BoutonAide;
  // "Aide": the program's help, given by the window
  std::function<void()> aide;

protected:
  void showEvent(QShowEvent* e) override;

private:
  void ChoisitBaud(int baud);
};
