#pragma once
// The settings files: the user's "Vexmetra.ini" (read and written) and the administrator's general file (read
// only, after the user's, so that its values win). Every reader and writer runs down the key table of
// CleReglages.h; each reads or writes the whole file in memory and swallows failures: a missing or unreadable
// file reads as the defaults, a failed save leaves the file as it was.
#include <string>
#include <vector>

#include "app/options/CleReglages.h"

class TFichierIni;

// --- the general file ---
// Beside the program ("vexmetra.ini", where the configuration tool writes it), or, for a program installed in a
// "bin" folder, "/etc/xdg/Vexmetra/vexmetra.ini".
std::string NomFichierGeneralPour(const std::string& fichierProgramme);
// The one in force: the one set (tests), else the rule above for the running program.
std::string NomFichierGeneral();
void DefinitNomFichierGeneral(std::string nom);  // empty: back to the rule
bool FichierGeneralExiste();

// --- one reader or writer over a file in memory ---
// One key as the reader takes it.
void LitCle(const TFichierIni& ini, const TcleReglage& cle, TlecteurReglages lecteur);
// Every key of the table that the reader takes; U and G end with their common rules (the screen line width is 1;
// the fit with uncertainties draws them).
void LitCles(const TFichierIni& ini, TlecteurReglages lecteur);
// Every key of the table that O (parO) or C (!parO) writes.
void EcritCles(TFichierIni& ini, bool parO);

// W: the window keys and the recent files (six, most recent first, empty strings for none).
struct TlectureFenetre {
  std::vector<std::string> mru;
  bool arecuperer = false;  // the last run did not end normally
};
TlectureFenetre LitOptionsFenetre(const TFichierIni& ini);
// C: the recent files, the window keys, the open dialog's filter; the crash flag cleared last by the first instance.
void EcritOptionsFenetre(TFichierIni& ini, const std::vector<std::string>& mru, int filtre, bool premiereInstance);
// M: the module set and the acquisition programs (the general file's list replaces the user's).
void LitMenus(const TFichierIni& ini);
// O: every key marked O, [Impression] Bold deleted, [Acquisition] rewritten "0", "1", ...
void SauveConfig(TFichierIni& ini);

// --- the same on the files ---
TlectureFenetre LitOptionsFenetreFichier();
// [Sauvegarde] Arecuperer = 1 in the user file: a run is going on.
bool MarqueSessionEnCours();
bool EcritOptionsFenetreFichier(const std::vector<std::string>& mru, int filtre, bool premiereInstance);
// The options dialog's creation: M, U, G in this order, the videos folder emptied when it does not exist, the
// default acquisition programs searched when needed (in the program's folder first).
void LitConfigDemarrage(const std::string& repertoireProgramme);
void LitConfigUtilisateur();
void LitConfigGenerale();
bool SauveConfigFichier();
// Before each new document: unless OK was pressed in this run, read the general file again when it was found,
// else the user's.
void ResetConfig();
