/*
 * Moves the serial board window's settings between memory and the shared settings file. Reading
 * starts from the defaults, then brings the numbers into their accepted ranges; writing stores the
 * fields as they stand. The command and grid helpers work on numbered keys and also serve the
 * network board windows, so a key word changed here changes for them too.
 */
#include "serie/ReglagesArduino.h"

#include <algorithm>

#include "fileio/Ini.h"

namespace {
std::string cle(const char* mot, int n) { return mot + std::to_string(n); }
}  // namespace

// The comparison is made on the long long, before the cast: 4294976896 would wrap to 9600 in 32
// bits, but here it matches no entry and falls back openly.
int BaudArduino(long long baud) {
  return std::find(BaudsArduino.begin(), BaudsArduino.end(), baud) != BaudsArduino.end() ? static_cast<int>(baud)
                                                                                         : 9600;
}

void LitCommandesArduino(const TFichierIni& ini, std::array<std::string, 4>& commande,
                         std::array<std::string, 4>& caption) {
  // Entry 0 is not read and keeps what the caller holds, which is empty after the reset in
  // TreglagesArduino::Lit.
  for (int i = 1; i <= 3; ++i) {
    commande[static_cast<size_t>(i)] = ini.LitTexte(SectionArduino, cle("Commande", i));
    caption[static_cast<size_t>(i)] = ini.LitTexte(SectionArduino, cle("Caption", i));
  }
}

void EcritCommandesArduino(TFichierIni& ini, const std::array<std::string, 4>& commande,
                           const std::array<std::string, 4>& caption) {
  for (int i = 0; i <= 3; ++i) {
    ini.EcritTexte(SectionArduino, cle("Commande", i), commande[static_cast<size_t>(i)]);
    ini.EcritTexte(SectionArduino, cle("Caption", i), caption[static_cast<size_t>(i)]);
  }
}

void TgrilleArduino::Lit(const TFichierIni& ini, const char* cleUnite) {
  for (int i = 0; i < 7; ++i) {
    const auto k = static_cast<size_t>(i);
    // The name already in the cell is the fallback, so a missing "Nom1" leaves "X".
    nom[k] = ini.LitTexte(SectionArduino, cle("Nom", i), nom[k]);
    unite[k] = ini.LitTexte(SectionArduino, cle(cleUnite, i), unite[k]);
    mini[k] = ini.LitTexte(SectionArduino, cle("Mini", i));
    maxi[k] = ini.LitTexte(SectionArduino, cle("Maxi", i));
  }
}

void TgrilleArduino::Ecrit(TFichierIni& ini, const char* cleUnite) const {
  for (int i = 0; i < 7; ++i) {
    const auto k = static_cast<size_t>(i);
    if (!nom[k].empty()) ini.EcritTexte(SectionArduino, cle("Nom", i), nom[k]);
    if (!unite[k].empty()) ini.EcritTexte(SectionArduino, cle(cleUnite, i), unite[k]);
    if (!mini[k].empty()) ini.EcritTexte(SectionArduino, cle("Mini", i), mini[k]);
    if (!maxi[k].empty()) ini.EcritTexte(SectionArduino, cle("Maxi", i), maxi[k]);
  }
}

// The reset comes first: a missing key then gives its default rather than a value from an earlier
// reading, and the grid finds its default names to fall back on.
void TreglagesArduino::Lit(const TFichierIni& ini) {
  const auto* s = SectionArduino;
  *this = TreglagesArduino();
  port = ini.LitTexte(s, "Port");
  // Clamped as long long before narrowing, so 5000 becomes 1000 and a huge number cannot wrap.
  com = static_cast<int>(std::clamp<long long>(ini.LitEntier(s, "Com", 3), -1, 1000));
  terminateur = TerminateurDe(ini.LitEntier(s, "Terminateur", 0));
  baud = BaudArduino(ini.LitEntier(s, "Baud", 9600));
  LitCommandesArduino(ini, commande, caption);
  startCommand = ini.LitTexte(s, "Start");
  stopCommand = ini.LitTexte(s, "Stop");
  dureeMax = static_cast<int>(std::clamp<long long>(ini.LitEntier(s, "DureeMax", 15), 1, 4096));
  modeTemps = ModeTemporelDe(ini.LitEntier(s, "Mode", 0));
  pointparpoint = ini.LitBooleen(s, "PointParPoint", true);
  tempsArduino = ini.LitBooleen(s, "TempsArduino", false);
  userData = ini.LitBooleen(s, "UserData", false);
  trigger = TriggerDe(ini.LitEntier(s, "Trigger", 0));
  monocoup = ini.LitBooleen(s, "Monocoup", true);
  // The base must be named, since this class's own Lit hides the one with two arguments.
  TgrilleArduino::Lit(ini, "Unit");
}

void TreglagesArduino::Ecrit(TFichierIni& ini) const {
  const auto* s = SectionArduino;
  ini.EcritTexte(s, "Port", port);
  ini.EcritEntier(s, "Com", com);
  // Enumerations are stored as their position, tCRLF as 3: reordering the enumerators would change
  // the meaning of existing files.
  ini.EcritEntier(s, "Terminateur", terminateur);
  ini.EcritEntier(s, "Baud", baud);
  EcritCommandesArduino(ini, commande, caption);
  ini.EcritTexte(s, "Start", startCommand);
  ini.EcritTexte(s, "Stop", stopCommand);
  ini.EcritEntier(s, "DureeMax", dureeMax);
  ini.EcritEntier(s, "Mode", modeTemps);
  ini.EcritBooleen(s, "PointParPoint", pointparpoint);
  ini.EcritBooleen(s, "TempsArduino", tempsArduino);
  ini.EcritBooleen(s, "UserData", userData);
  ini.EcritEntier(s, "Trigger", trigger);
  ini.EcritBooleen(s, "Monocoup", monocoup);
  TgrilleArduino::Ecrit(ini, "Unit");
}
