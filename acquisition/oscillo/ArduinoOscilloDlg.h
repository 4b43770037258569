#pragma once
// The scope's settings dialog: serial port and speed or UDP host and port, points per frame, resolution,
// oversampling, and the example scope programs of five boards.
#include <QDialog>
#include <QStringList>
#include <functional>

#include "serie/ReglagesOscillo.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TgrapheArduino;

class TArduinoOscilloDlg : public QDialog {
public:
  explicit TArduinoOscilloDlg(QWidget* parent = nullptr);

  // The controls from the settings and the plot; liste: the serial ports present, portCourant selected.
  void Remplit(const TreglagesOscillo& r, const TgrapheArduino& g, const QStringList& liste, const QString& portCourant);
  // The values taken back on OK, in order: host, port, link, resolution, oversampling, points, speed, serial
  // port. False with "Port incorrect" when the port is not an integer from 1 to 65535: nothing after the host is
  // then taken.
  bool Reprend(TreglagesOscillo& r, TgrapheArduino& g) const;

  void ExempleClick(int exemple);

  QGroupBox *Comports, *BaudRG, *NbreRG, *ResolutionRG, *WifiGB, *Reseau;
  QButtonGroup *groupePorts, *groupeBaud, *groupeNbre, *groupeResolution;
  QStringList ports;  // device of each item of Comports
  QCheckBox *sincCB, *UdpCB;
  QSpinBox* ordreSincSE;
  QLineEdit *HostEdit, *PortEdit;
  QPlainTextEdit* Memo1;
  std::array<QPushButton*, 5> exemples{};
  QPushButton* arduinoExeBtn;
  QPushButton* BoutonAide;
  std::function<void()> aide;

protected:
  void showEvent(QShowEvent* e) override;
};
