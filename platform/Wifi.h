#pragma once
// The Wi-Fi networks the computer sees, joining an open one by its name and leaving it again, over the system's
// network service (NetworkManager on its D-Bus system bus). Tests put their own in place.
#include <QString>
#include <memory>
#include <vector>

struct TreseauWifi {
  QString ssid;
  bool ouvert = false;  // no key asked
  int signal = 0;       // 0 to 100
};

class IWifi {
public:
  virtual ~IWifi() = default;
  enum Etat { Aucun, EnCours, Associe, Echec };
  // the visible networks (a scan is asked for); false with the French reason when the service cannot be used
  virtual bool Liste(std::vector<TreseauWifi>& reseaux, QString& erreur) = 0;
  // starts joining the open network ssid; false with the reason when refused at once
  virtual bool Rejoint(const QString& ssid, QString& erreur) = 0;
  // where the joining stands; Echec with the reason
  virtual Etat EtatConnexion(QString& erreur) = 0;
  // leaves the network joined by Rejoint, and only that one (nothing when none was joined)
  virtual void Quitte() = 0;
};

// The system's service; DefinitWifi(nullptr) puts it back.
IWifi& wifi();
void DefinitWifi(IWifi* w);
std::unique_ptr<IWifi> WifiNetworkManager();
