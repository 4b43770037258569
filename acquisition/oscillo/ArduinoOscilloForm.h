#pragma once
// The board scope: a board samples one or two inputs at the chosen rate and sends frames of time-stamped raw
// samples over a serial port or UDP; the window draws each frame as it completes, repeats frames until
// "Monocoup" is ticked, and hands the last one, converted by one formula per channel, to the document.
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "serie/OscilloArduino.h"
#include "serie/ReglagesOscillo.h"

class IHoteAcquisition;
class QAction;
class QComboBox;
class QCheckBox;
class QLabel;
class QProgressBar;
class QRadioButton;
class QSerialPort;
class QSlider;
class QTableWidget;
class QTimer;
class QToolBar;
class TArduinoOscilloDlg;
class TliaisonUdp;
class TpaintBoxArduino;

class TArduinoOscilloForm : public QWidget, private IActionsOscillo {
public:
  // ports: the serial ports listed (the tests give their own). The settings are read at creation.
  explicit TArduinoOscilloForm(IHoteAcquisition& hote, std::function<QStringList()> ports = {},
                               QWidget* parent = nullptr);
  ~TArduinoOscilloForm() override;

  ToscilloArduino& oscillo() { return *oscillo_; }
  TgrapheArduino& graphe() { return oscillo_->graphe; }
  TreglagesOscillo reglages;
  std::function<QStringList()> listePorts;
  // pause after each command, and the wait after "Stop" during a serial frame (ms)
  int pauseCommande = 25;
  int pauseArret = 200;

  // the handlers, by the design's names
  void Connecte();
  void StartBtnClick();
  void StopBtnClick();
  void VexmetraBtnClick();
  void ToolsBtnClick();
  void FechSEClick();
  void UneVoieRBClick();
  void SynchroLBClick();
  void TriggerTBChange();
  void ArretLecture();
  void Relance();
  void TraiteReception(std::string_view texte);
  void EcritReglages();
  bool connecte() const;
  // commands waiting for their turn
  int commandesEnAttente() const { return static_cast<int>(file_.size()); }
  TArduinoOscilloDlg* dialogue() const { return dialogue_.get(); }
  TliaisonUdp* liaison() const { return liaison_.get(); }
  QSerialPort* voieSerie() const { return VoieSerie; }

  QToolBar *barre, *barreReglages;
  QAction *ToolsBtn, *StartBtn, *StopBtn, *VexmetraBtn, *HelpBtn;
  QComboBox *FechList, *SynchroCB;
  QRadioButton *UneVoieRB, *DeuxVoiesRB;
  QCheckBox* SingleCB;
  QLabel *DureeLabel, *statut;
  QProgressBar* progression;
  QSlider* TriggerTB;
  QTableWidget* grid;
  TpaintBoxArduino* paintBox;

protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

private:
  struct Tetape {
    std::string commande;
    std::function<void()> action;
    int pause = 0;
  };
  void EnvoieCommande(const std::string& commande) override;
  void Progression(int n) override;
  void TrameComplete() override;
  void CarteOccupee() override;
  void Enfile(Tetape e);
  void EtapeSuivante();
  void Transmet(const std::string& commande);
  void Lecture();
  QString ChoisitPort() const;
  void OuvreVoieSerie();
  void FermeLiaisons();
  void AppliqueReglages();
  void GrilleVersVoies();
  void MontreDuree();
  void Vide();
  void FinAttente();
  IHoteAcquisition& hote_;
  std::unique_ptr<ToscilloArduino> oscillo_;
  std::unique_ptr<TArduinoOscilloDlg> dialogue_;
  std::unique_ptr<TliaisonUdp> liaison_;
  QSerialPort* VoieSerie;
  QTimer* TimerCommandes;
  std::deque<Tetape> file_;
  bool traitement_ = false;
  bool relancePrevue_ = false;
  bool curseurAttente_ = false;
  QString erreurLiaison_;  // why the UDP link could not be opened
  int etrangersVus_ = 0;
};
