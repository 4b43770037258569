#pragma once
// The serial board acquisition window: the port, the channel grid and value labels, the live plot, the commands
// sent to the board, point-by-point and timed acquisition, the CSV backup and the table handed to the document.
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "serie/ReceptionArduino.h"
#include "serie/ReglagesArduino.h"
#include "ui/TransfertArduino.h"

class IHoteAcquisition;
class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSerialPort;
class QSlider;
class QTableWidget;
class QTimer;
class QToolBar;
class TpaintBoxArduino;
class TArduinoDlg;

class TArduinoForm : public QWidget, private IActionsArduino {
public:
  // horloge: monotonic milliseconds, ports: the ports offered (the system's and the declared ones); tests give their
  // own. The settings are read at creation.
  explicit TArduinoForm(IHoteAcquisition& hote, std::function<std::int64_t()> horloge = {},
                        std::function<QStringList()> ports = {}, QWidget* parent = nullptr);
  ~TArduinoForm() override;

  TreceptionArduino& reception() { return *reception_; }
  TgrapheArduino& graphe() { return reception_->graphe; }
  TreglagesArduino reglages;  // port, baud, commands, captions, names (kept in step with the grid)
  QString portOuvert() const;
  std::function<QStringList()> listePorts;
  TsauvegardeArduino sauvegarde;  // its own cycle of file numbers

  // the handlers, by the design's names
  void OuvreVoieSerie();
  void FermeVoieSerie();
  void AdapteAffichage();
  void StartBtnClick();
  void StopBtnClick();
  void RazBtnClick();
  void VexmetraBtnClick();
  void EnvoiBtnClick();
  void CommandeBtnClick(int tag);
  void ToolsBtnClick();
  void TimerGrapheTimer();
  void SauveFichierCSV();
  void TriggerTBChange(int position);
  void EcritReglages();
  // Applies the settings to the reception and to the widgets (after reading them or after the dialog).
  void AppliqueReglages();
  TArduinoDlg* dialogue() const { return dialogue_.get(); }

  QTimer *TimerGraphe, *TimerSauve, *TimerCarac, *TimerRelance;
  QAction *StartBtn, *StopBtn, *RazBtn, *StartStopBtn, *ToolsBtn, *VexmetraBtn, *HelpBtn;
  QToolBar* barre;
  std::array<QLabel*, 7> labelVoie{};
  QWidget* panneauLabels;
  QLabel* vitesseLabel;
  QTableWidget* grid;
  QGroupBox* groupeCommande;
  QLineEdit* CommandeEdit;
  std::array<QPushButton*, 4> SendBtn{};
  QSlider* TriggerTB;
  TpaintBoxArduino* paintBox;
  QSerialPort* VoieSerie;

protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void hideEvent(QHideEvent* e) override;

private:
  void EnvoieCommande(const std::string& commande) override;
  void FinAcquisition() override;
  void RelanceRelaxe() override;
  void AvertitVitesse() override;
  void MaximumAtteint() override;
  void Lecture();
  void ErreurPort(int erreur);
  void EtatBoutons();
  void GrilleVersVoies();
  void VoiesVersGrille();
  QString ChoisitPort() const;
  IHoteAcquisition& hote_;
  std::unique_ptr<TreceptionArduino> reception_;
  std::unique_ptr<TArduinoDlg> dialogue_;
  std::string lu_;
};
