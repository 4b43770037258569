/*
 * Holds the settings of two kinds of network board in one structure, carte choosing which host and
 * request keys are used. The modes, grid and command buttons go through the same keys for both
 * kinds.
 */
#include "serie/ReglagesWifi.h"

#include <algorithm>
#include <charconv>

#include "fileio/Ini.h"

// getDefaut reads carte, which is ready because members are initialised in their declaration
// order: carte must stay declared before getCommand.
TreglagesWifi::TreglagesWifi(TcarteReseau c)
    : carte(c), host(c == TcarteReseau::Udp ? HoteUdpDefaut : HotePointAccesDefaut), getCommand(getDefaut()) {}

// port is written only on success, so the caller keeps its former value after a refusal.
bool LitPortUdp(std::string_view texte, int& port) {
  while (!texte.empty() && (texte.front() == ' ' || texte.front() == '\t')) texte.remove_prefix(1);
  while (!texte.empty() && (texte.back() == ' ' || texte.back() == '\t')) texte.remove_suffix(1);
  long long n = 0;
  const auto r = std::from_chars(texte.data(), texte.data() + texte.size(), n);
  // r.ptr must reach the end of the text: "23a" stops after 23 and is refused.
  if (texte.empty() || r.ec != std::errc() || r.ptr != texte.data() + texte.size() || n < 1 || n > 65535) return false;
  port = static_cast<int>(n);
  return true;
}

// The reset passes carte on, otherwise an access-point board would turn into a UDP one and read
// the wrong keys.
void TreglagesWifi::Lit(const TFichierIni& ini) {
  const auto* s = SectionArduino;
  *this = TreglagesWifi(carte);
  LitCommandesArduino(ini, commande, caption);
  const bool udp = carte == TcarteReseau::Udp;
  host = ini.LitTexte(s, udp ? "UdpHost" : "WifiDirectHost", host);
  if (udp) {
    const long long p = ini.LitEntier(s, "UdpPort", PortUdpDefaut);
    port = p >= 1 && p <= 65535 ? static_cast<int>(p) : PortUdpDefaut;
  }
  getCommand = ini.LitTexte(s, udp ? "Get" : "WifiDirectGet");
  // A request stored as empty also takes the default.
  if (getCommand.empty()) getCommand = getDefaut();
  dureeMax = static_cast<int>(std::clamp<long long>(ini.LitEntier(s, "DureeMax", 15), 1, 4096));
  modeTemps = ModeTemporelDe(ini.LitEntier(s, "Mode", 0));
  pointparpoint = ini.LitBooleen(s, "PointParPoint", true);
  TgrilleArduino::Lit(ini, "Unité");  // these windows' unit key is the row title
}

void TreglagesWifi::Ecrit(TFichierIni& ini) const {
  const auto* s = SectionArduino;
  EcritCommandesArduino(ini, commande, caption);
  if (carte == TcarteReseau::Udp) {
    ini.EcritTexte(s, "UdpHost", host);
    ini.EcritEntier(s, "UdpPort", port);
    ini.EcritTexte(s, "Get", getCommand);
  } else {
    ini.EcritTexte(s, "WifiDirectGet", getCommand);
    ini.EcritTexte(s, "WifiDirectHost", host);
  }
  ini.EcritEntier(s, "DureeMax", dureeMax);
  ini.EcritEntier(s, "Mode", modeTemps);
  ini.EcritBooleen(s, "PointParPoint", pointparpoint);
  TgrilleArduino::Ecrit(ini, "Unité");
}
