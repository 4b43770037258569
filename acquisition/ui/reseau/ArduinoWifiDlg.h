#pragma once
// The network board windows' settings dialog: mode, time mode, duration, request and its period, the command
// buttons, the board's address (and UDP port), the point-by-point example sketch and the board's IDE.
#include <QDialog>
#include <functional>

#include "serie/ReglagesWifi.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

class TArduinoWifiDlg : public QDialog {
public:
  explicit TArduinoWifiDlg(TcarteReseau carte, QWidget* parent = nullptr);

  void Remplit(const TreglagesWifi& r, int Tech);
  // The values taken back on OK; false (after "Port incorrect") when the port is not one: nothing is then taken.
  bool Reprend(TreglagesWifi& r, int& Tech) const;
  // The point-by-point example sketch of this board.
  QString Exemple() const;

  void ModeRGClick();
  void ExPointBtnClick();
  void arduinoExeBtnClick();

  TcarteReseau carte;
  QGroupBox *ModeRG, *ModeTempsRG, *GroupeTemps, *Reseau;
  QButtonGroup *groupeMode, *groupeModeTemps;
  QSpinBox *dureeMaxSE, *TechSE;
  QLineEdit *GetEdit, *HostEdit, *PortEdit;
  QLabel* LabelPort;
  QTableWidget* SendGrid;
  QPlainTextEdit *MemoPoint, *MemoTemps;
  QPushButton *ExPointBtn, *arduinoExeBtn, *BoutonAide;
  std::function<void()> aide;

protected:
  void showEvent(QShowEvent* e) override;
};
