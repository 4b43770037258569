#pragma once
// The program known to the desktop, in place of the registry: a desktop entry that opens a file with the program
// and a file type "application/x-vexmetra" for "*.kv3" (the install target puts both in the system's folders).
// At a normal close, when neither the system nor the user has them, the user's copies are written (the entry
// naming the running program) and the desktop's databases brought up to date; the type gets the program as its
// default application only when it has none; the program's folder goes to the program's native settings.
// Every step's failure is ignored.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* TypeMimeVexmetra = "application/x-vexmetra";
inline constexpr const char* NomEntreeBureau = "vexmetra.desktop";
inline constexpr const char* NomPaquetMime = "vexmetra.xml";

// The XDG folders, from the environment in force (services().environnement).
struct TemplacementsBureau {
  std::string donneesUtilisateur;               // $XDG_DATA_HOME, else ~/.local/share
  std::vector<std::string> donneesSysteme;      // $XDG_DATA_DIRS, else /usr/local/share and /usr/share
  std::string configUtilisateur;                // $XDG_CONFIG_HOME, else ~/.config
};
TemplacementsBureau EmplacementsBureau();

// The desktop entry written for the program file given (Exec names it, quoted as the entry format wants).
std::string EntreeBureauPour(const std::string& programme);

// The user's mimeapps.list text with the type's default application added, only when its "[Default Applications]"
// section names none: the line goes right under the section's first heading (or a new section at the end); every
// other byte stays. Empty when nothing is to change.
std::optional<std::string> AjouteDefautMimeapps(std::string_view texte, std::string_view type,
                                                std::string_view entree);

// What EnregistreTypeFichier did, for the tests.
struct TenregistrementBureau {
  bool typeEcrit = false, entreeEcrite = false, defautEcrit = false, cheminEcrit = false;
};
TenregistrementBureau EnregistreTypeFichier(const TemplacementsBureau& e, const std::string& programme);
