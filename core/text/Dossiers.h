#pragma once
// Where the program finds and puts its files, and the user's name.
// Folders are resolved from services().environnement so that tests can point HOME and XDG_* at a temporary tree.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "text/TypesVex.h"

// Folder paths end with '/', except RepertoireGroupe, RepertoireData and RepertoirePython.
void AjouteAntiSlash(std::string& chemin);
void EnleveAntiSlash(std::string& chemin);

enum TDossierSpecial { dsDocuments, dsVideos, dsImages, dsMusique, dsProgrammes };

// The user's home: $HOME, else the password database; empty when neither gives one.
std::string RepertoirePersonnel();
// The special folder with a final '/'; empty when it cannot be known. The user folders follow the
// xdg-user-dirs rules (user-dirs.dirs, then XDG_<NAME>_DIR, then the home folder).
std::string RepertoireSpecial(TDossierSpecial dossier);
// The path that a user-dirs.dirs text gives to the key (XDG_DOCUMENTS_DIR, ...): a double-quoted "$HOME/..." or
// absolute path, the last one winning; nullopt when none.
std::optional<std::string> LitUserDirs(std::string_view contenu, std::string_view cle, const std::string& home);
// The login name of the effective user; empty when unknown.
std::string LitNomUtilisateur();

struct TMoinsCasse {
  bool operator()(const std::string& a, const std::string& b) const;
};

struct TDossiersVex {
  std::string RepertoireExemples;
  std::string NomAidePdf;
  std::string NomAideOdt;
  std::string NomAideIncertitudes;
  std::string NomAideModelisation;
  std::string RepertoireUtilisateur;
  std::string RepertoireVideo;
  std::string RepertoireImages;
  std::string RepertoireSon;
  std::string RepertoireProgrammes;
  std::string NomExeArduino;
  std::string RepertoireData;
  std::string RepertoirePython;
  std::string NomFichierIni;
  std::string RepertoireTemp;  // private to the user; empty when none could be made
  std::string NomUtilisateur;
  std::string RepertoireGroupe;  // set by the options
  // false when the user folder could not be created: the settings file is then not written
  bool RepertoireUtilisateurCree = false;
  // external acquisition programs, sorted, without duplicates (case ignored)
  std::set<std::string, TMoinsCasse> ListeProgAcquisition;
  // start values of options that belong to the windows and the graph engine
  bool IncrementAuto = false;
  bool ReticuleData = true;
  TligneRappel MethodeTangente = lrEquivalence;
  TligneRappel MethodeTangenteDialogue = lrEquivalence;  // settings key "Tangente"
  bool OptionsXYDetail = true;                          // settings key "OptionsXY"
  bool GraduationPi = false;
};

TDossiersVex& dossiers();
void resetDossiers();

// Fills dossiers() and creates the user folder. fichierProgramme: the program file, /proc/self/exe when empty.
void InitDossiers(const std::string& fichierProgramme = "");

std::string NomFichierGroupe();

// --- private temporary folder ---
// Creates the folder with mode 0700 when missing, then accepts it only when it is a real folder owned by the
// effective user (a symbolic link or another user's folder is refused); loosened modes are tightened to 0700.
bool PrepareRepertoirePrive(const std::string& chemin);
// Sets RepertoireTemp: the folder named by the [Repertoire] Temp option when it is the user's own and closed to
// others (else a private folder "Vexmetra-<uid>" inside it), otherwise $XDG_CACHE_HOME/Vexmetra/tmp, otherwise
// $TMPDIR/Vexmetra-<uid>, then /tmp/Vexmetra-<uid>. When no private folder can be made: RepertoireTemp empty,
// a French message, false.
bool ChoisitRepertoireTemp(const std::string& option = "");
// A new empty file in RepertoireTemp named base-XXXXXX.extension, created exclusively with mode 0600, for files
// that two running instances could otherwise share. Empty when it cannot be created.
std::string CreeFichierTemp(std::string_view base, std::string_view extension);

