#pragma once
// The network board windows' keys of the shared "Arduino" section: the UDP board's host, port and request, or the
// access-point board's host and request, with the command buttons, the modes and the grid. "Tech" is not stored.
#include <array>
#include <string>

#include "serie/ReceptionArduino.h"
#include "serie/ReglagesArduino.h"

class TFichierIni;

enum class TcarteReseau { Udp, PointAcces };

inline constexpr char HoteUdpDefaut[] = "192.168.1.177";
inline constexpr char HotePointAccesDefaut[] = "192.168.4.1";  // the address a board gives itself as access point
constexpr int PortUdpDefaut = 2390;

struct TreglagesWifi : TgrilleArduino {
  explicit TreglagesWifi(TcarteReseau c = TcarteReseau::Udp);
  TcarteReseau carte;
  std::string host;
  int port = PortUdpDefaut;  // UDP only
  std::string getCommand;
  std::array<std::string, 4> commande, caption;
  int dureeMax = 15;
  TModeTemporel modeTemps = mDeclenche;
  bool pointparpoint = true;

  // The request when none is stored: "Get" over UDP, "L" over HTTP.
  const char* getDefaut() const { return carte == TcarteReseau::Udp ? "Get" : "L"; }
  void Lit(const TFichierIni& ini);
  void Ecrit(TFichierIni& ini) const;
};

// A port typed in the dialog: an integer from 1 to 65535 (blanks around allowed); false otherwise.
bool LitPortUdp(std::string_view texte, int& port);
