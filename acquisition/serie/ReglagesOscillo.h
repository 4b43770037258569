#pragma once
// The board scope's keys of the shared "Arduino" section: the link (serial port and speed, or UDP host and port),
// the frame (points, rate, channels, trigger and level, resolution, oversampling) and the two channels' names,
// units and conversion formulas.
#include <array>
#include <string>

#include "serie/OscilloArduino.h"
#include "serie/ReglagesWifi.h"

class TFichierIni;

struct TreglagesOscillo {
  bool udp = false;
  std::string udpHost = HoteUdpDefaut;
  int udpPort = PortUdpDefaut;
  bool sinc = false;
  int ordreSinc = 2;
  std::string port;  // device name ("Port"); empty: the legacy number "Com"
  int com = 3;
  int baud = 57600;
  int nbreOscillo = 300;
  int seuil = 512;
  int synchro = 0;
  int nbreVoies = 2;
  bool monocoup = true;
  tResolution resolution = r10bits;
  int fech = 5;
  // channels 1 and 2 (index 0 unused)
  std::array<std::string, 3> nom{"", "X", "Y"};
  std::array<std::string, 3> unite{"", "V", "V"};
  std::array<std::string, 3> formule{"", FormuleOscilloDefaut, FormuleOscilloDefaut};

  void Lit(const TFichierIni& ini);
  // The channel keys only for non-empty cells; "UdpHost"/"UdpPort" over UDP, else "Com"/"Port" and "Baud".
  void Ecrit(TFichierIni& ini) const;
};
