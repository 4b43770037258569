#pragma once
// The board that is its own Wi-Fi access point: the user picks its network among those whose name holds "ESP", the
// computer joins it and waits for the association, then asks the board's page by plain HTTP GET and reads the
// values from the first line of its text. Closing leaves the network it joined.
#include <vector>

#include "ui/reseau/ArduinoWifiForm.h"

class TclientHttp;
struct TreponseHttp;

class TArduinoWifiDirectForm : public TArduinoWifiForm {
public:
  explicit TArduinoWifiDirectForm(IHoteAcquisition& hote, std::function<std::int64_t()> horloge = {},
                                  QWidget* parent = nullptr);
  ~TArduinoWifiDirectForm() override;

  void UdpConnectBtnClick() override;
  // "Déjà connecté": the board's network joined with the desktop's own tool
  void DejaConnecteBtnClick();
  // The page of the board, as it came.
  void PageRecue(const TreponseHttp& reponse);
  // The board networks among those seen, in their order.
  static std::vector<QString> ReseauxESP(const std::vector<struct TreseauWifi>& vus);

  QString reseauChoisi;  // the user's last choice, proposed first next time
  bool arduinoConnected = false;  // a network was joined by this window
  int requetesSautees = 0;        // ticks that found a request pending
  int pagesRecues = 0;            // answers, pages or failures
  QAction* DejaConnecteBtn;
  QTimer* TimerAssociation;
  TclientHttp* http() const { return http_.get(); }

protected:
  void EnvoieTexte(const std::string& texte) override;
  void FermeLiaison() override;
  int PeriodePoint() const override { return 200; }

private:
  void AttenteAssociation();
  std::unique_ptr<TclientHttp> http_;
  int attentes_ = 0;
};
