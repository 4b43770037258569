/*
 * Reads and writes the scope's part of the section shared with the other board windows. Reading
 * resets the fields, then checks the numbers one by one, either clamping them or going back to a
 * default. Writing touches the keys of the link in use and leaves those of the other link as
 * stored.
 */
#include "serie/ReglagesOscillo.h"

#include <algorithm>

#include "fileio/Ini.h"
#include "serie/ReglagesArduino.h"

void TreglagesOscillo::Lit(const TFichierIni& ini) {
  const auto* s = SectionArduino;
  *this = TreglagesOscillo();
  udp = ini.LitBooleen(s, "Udp", false);
  udpHost = ini.LitTexte(s, "UdpHost", udpHost);
  const long long p = ini.LitEntier(s, "UdpPort", PortUdpDefaut);
  // A port out of range takes the default instead of the nearest bound: 70000 gives PortUdpDefaut,
  // not 65535.
  udpPort = p >= 1 && p <= 65535 ? static_cast<int>(p) : PortUdpDefaut;
  sinc = ini.LitBooleen(s, "Sinc", false);
  ordreSinc = static_cast<int>(std::clamp<long long>(ini.LitEntier(s, "OrdreSinc", 2), 2, 12));
  port = ini.LitTexte(s, "Port");
  // The range is narrower than the 1000 accepted by TreglagesArduino for the same key: a stored
  // 300 is read here as 50.
  com = static_cast<int>(std::clamp<long long>(ini.LitEntier(s, "Com", 3), 1, 50));
  const long long b = ini.LitEntier(s, "Baud", 57600);
  // BaudArduino is not used because its fallback is 9600, while the scope's is 57600.
  baud = std::find(BaudsArduino.begin(), BaudsArduino.end(), b) != BaudsArduino.end() ? static_cast<int>(b) : 57600;
  nbreOscillo = static_cast<int>(std::clamp<long long>(ini.LitEntier(s, "NbreOscillo", 300), 1, NbreMaxArduino));
  synchro = static_cast<int>(std::clamp<long long>(ini.LitEntier(s, "Synchro", 0), 0, 2));
  nbreVoies = ini.LitEntier(s, "NbreVoies", 2) == 2 ? 2 : 1;
  monocoup = ini.LitBooleen(s, "Monocoup", true);
  resolution = ResolutionDe(ini.LitEntier(s, "Resolution", 1));
  // The upper bound is the 14-bit full scale, whatever resolution was read just above.
  seuil = static_cast<int>(std::clamp<long long>(ini.LitEntier(s, "Seuil", 512), 0, PleineEchelle(r14bits)));
  const long long f = ini.LitEntier(s, "Fech", 5);
  // fech is a position in ItemsFech, so it is checked against the table's size before the cast.
  fech = f >= 0 && f < static_cast<long long>(ItemsFech.size()) ? static_cast<int>(f) : 5;
  for (int i = 1; i <= 2; ++i) {
    const auto k = static_cast<size_t>(i);
    const std::string n = std::to_string(i);
    nom[k] = ini.LitTexte(s, "Nom" + n, nom[k]);
    // The network windows' grid uses this same unit key, "Unité1", whereas the serial window
    // writes "Unit1".
    unite[k] = ini.LitTexte(s, "Unité" + n, unite[k]);
    formule[k] = ini.LitTexte(s, "Convert" + n, formule[k]);
  }
}

void TreglagesOscillo::Ecrit(TFichierIni& ini) const {
  const auto* s = SectionArduino;
  ini.EcritBooleen(s, "Udp", udp);
  if (udp) {
    ini.EcritTexte(s, "UdpHost", udpHost);
    ini.EcritEntier(s, "UdpPort", udpPort);
  } else {
    ini.EcritEntier(s, "Com", com);
    // An empty device name is not written, so a name stored before stays in the file.
    if (!port.empty()) ini.EcritTexte(s, "Port", port);
    ini.EcritEntier(s, "Baud", baud);
  }
  ini.EcritEntier(s, "NbreOscillo", nbreOscillo);
  ini.EcritEntier(s, "Seuil", seuil);
  ini.EcritEntier(s, "Synchro", synchro);
  ini.EcritEntier(s, "Resolution", resolution);
  ini.EcritBooleen(s, "Monocoup", monocoup);
  ini.EcritBooleen(s, "Sinc", sinc);
  ini.EcritEntier(s, "NbreVoies", nbreVoies == 2 ? 2 : 1);
  ini.EcritEntier(s, "OrdreSinc", ordreSinc);
  for (int i = 1; i <= 2; ++i) {
    const auto k = static_cast<size_t>(i);
    const std::string n = std::to_string(i);
    if (!nom[k].empty()) ini.EcritTexte(s, "Nom" + n, nom[k]);
    if (!unite[k].empty()) ini.EcritTexte(s, "Unité" + n, unite[k]);
    if (!formule[k].empty()) ini.EcritTexte(s, "Convert" + n, formule[k]);
  }
  ini.EcritEntier(s, "Fech", fech);
}
