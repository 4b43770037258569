#pragma once
// The serial board window's keys of the "Arduino" section of the user's settings file, which the other board
// windows share: each window writes only its own keys.
#include <array>
#include <string>

#include "serie/ReceptionArduino.h"

class TFichierIni;

inline constexpr char SectionArduino[] = "Arduino";
constexpr std::array<int, 5> BaudsArduino = {9600, 19200, 38400, 57600, 115200};

// The channels' grid: name, unit, typed minimum and maximum of channels 0 to 6.
struct TgrilleArduino {
  std::array<std::string, 7> nom{"t", "X", "Y", "Z", "aX", "aY", "aZ"};
  std::array<std::string, 7> unite{"s", "", "", "", "", "", ""};
  std::array<std::string, 7> mini, maxi;
  // keys "Nom", cleUnite, "Mini", "Maxi" + channel; a cell left empty keeps the value stored before
  void Lit(const TFichierIni& ini, const char* cleUnite);
  void Ecrit(TFichierIni& ini, const char* cleUnite) const;
};

struct TreglagesArduino : TgrilleArduino {
  std::string port;  // device name ("Port"); empty: the legacy number "Com"
  int com = 3;
  tTerminateur terminateur = tNone;
  int baud = 9600;
  std::array<std::string, 4> commande, caption;  // 0: the command box and "Envoyer"; 1 to 3 the buttons
  std::string startCommand, stopCommand;
  int dureeMax = 15;
  TModeTemporel modeTemps = mDeclenche;
  bool pointparpoint = true;
  bool tempsArduino = false;
  bool userData = false;
  TTrigger trigger = tMontant;
  bool monocoup = true;

  void Lit(const TFichierIni& ini);
  // Grid cells left empty keep the value stored before.
  void Ecrit(TFichierIni& ini) const;
};

// The command box and buttons ("Commande" and "Caption" 1 to 3 read, 0 to 3 written), which every board window
// shares.
void LitCommandesArduino(const TFichierIni& ini, std::array<std::string, 4>& commande,
                         std::array<std::string, 4>& caption);
void EcritCommandesArduino(TFichierIni& ini, const std::array<std::string, 4>& commande,
                           const std::array<std::string, 4>& caption);

// A rate outside the accepted table is 9600.
int BaudArduino(long long baud);
