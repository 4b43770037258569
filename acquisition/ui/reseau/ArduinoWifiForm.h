#pragma once
// The network board windows: a board on the local Wi-Fi asked for its values by UDP datagrams, and (derived) a
// board that is its own access point asked by HTTP. Both have the serial window's reception, live plot, command
// buttons, backup and hand-over, with a grid without title row and the computer's clock in time mode.
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "serie/ReceptionArduino.h"
#include "serie/ReglagesWifi.h"
#include "ui/TransfertArduino.h"

class IHoteAcquisition;
class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class QToolBar;
class TArduinoWifiDlg;
class TliaisonUdp;
class TpaintBoxArduino;

class TArduinoWifiForm : public QWidget, private IActionsArduino {
public:
  // horloge: monotonic milliseconds (tests give their own). The settings are read at creation.
  explicit TArduinoWifiForm(IHoteAcquisition& hote, std::function<std::int64_t()> horloge = {},
                            QWidget* parent = nullptr);
  ~TArduinoWifiForm() override;

  TreceptionArduino& reception() { return *reception_; }
  TgrapheArduino& graphe() { return reception_->graphe; }
  TreglagesWifi reglages;
  // the request period in time mode (ms); 0 until the dialog sets it, the designed 100 ms then serving
  int Tech = 0;
  int PeriodeTemps() const { return Tech > 0 ? Tech : 100; }
  TsauvegardeArduino sauvegarde;

  // the handlers, by the design's names
  virtual void UdpConnectBtnClick();
  void TimerAcqTimer();
  void TraiteDatagramme(std::string_view texte);
  void StartBtnClick();
  void StopBtnClick();
  void RazBtnClick();
  void VexmetraBtnClick();
  void EnvoiBtnClick();
  void CommandeBtnClick(int tag);
  void ToolsBtnClick();
  void TimerGrapheTimer();
  void SauveFichierCSV();
  void EcritReglages();
  void AppliqueReglages();
  bool Connecte() const { return connecte_; }
  TArduinoWifiDlg* dialogue() const { return dialogue_.get(); }
  TliaisonUdp* liaison() const { return liaison_.get(); }

  QTimer *TimerAcq, *TimerSauve;
  QAction *UdpConnectBtn, *StartBtn, *StopBtn, *RazBtn, *ToolsBtn, *VexmetraBtn, *HelpBtn;
  QToolBar* barre;
  std::array<QLabel*, 7> labelVoie{};
  QWidget* panneauLabels;
  QLabel* statut;
  QTableWidget* grid;
  QGroupBox* groupeCommande;
  QLineEdit* CommandeEdit;
  std::array<QPushButton*, 4> SendBtn{};
  TpaintBoxArduino* paintBox;

protected:
  // the access-point window
  TArduinoWifiForm(IHoteAcquisition& hote, TcarteReseau carte, std::function<std::int64_t()> horloge,
                   QWidget* parent);
  // the transport: joining the board, one request, leaving
  virtual bool OuvreLiaison(QString& erreur);
  virtual void EnvoieTexte(const std::string& texte);
  virtual void FermeLiaison();
  // the period of the requests in point mode
  virtual int PeriodePoint() const { return 100; }
  // "Connexion" done: the requests start
  void ConnexionEtablie();
  void MontreStatut(const QString& texte);
  IHoteAcquisition& hote_;

  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

private:
  void EnvoieCommande(const std::string& commande) override;
  void FinAcquisition() override;
  void RelanceRelaxe() override {}
  void AvertitVitesse() override {}
  void MaximumAtteint() override {}
  void EtatBoutons();
  void GrilleVersVoies();
  void VoiesVersGrille();
  void Colonne1();
  void Labels();
  std::unique_ptr<TreceptionArduino> reception_;
  std::unique_ptr<TArduinoWifiDlg> dialogue_;
  std::unique_ptr<TliaisonUdp> liaison_;
  bool connecte_ = false;
  int etrangersVus_ = 0;
};
