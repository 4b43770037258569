/*
 * Moves settings between the INI files and the variables behind TableCles(). LitCle handles one
 * key, LitCles and EcritCles run down the table for one reader or writer, and the functions on
 * files add loading and saving. At start the menus are read first, then the user file, then the
 * general file, which so has the last word. Each save reloads the user file, changes its own keys
 * and writes the whole back.
 */
#include "app/options/FichiersReglages.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "app/options/Acquisition.h"
#include "app/options/OptionsProgramme.h"
#include "base/Reglages.h"
#include "fileio/Ini.h"
#include "graphvar/fit/OptionsModele.h"
#include "model/ReglagesGraphe.h"
#include "text/Dossiers.h"

namespace fs = std::filesystem;

namespace {
std::string gNomGeneral;

// The key's integer; nullopt when it is missing or not an integer.
std::optional<long long> Entier(const TFichierIni& ini, const std::string& section, const std::string& cle) {
  if (!ini.CleExiste(section, cle)) return std::nullopt;
  // an unreadable text gives back the default: two different defaults tell it from a number
  const long long a = ini.LitEntier(section, cle, 0), b = ini.LitEntier(section, cle, 1);
  // "abc" gives 0 then 1 and is refused; "7" gives 7 twice and is kept.
  if (a != b) return std::nullopt;
  return a;
}

TFichierIni Charge(const std::string& nom) {
  TFichierIni ini;
  ini.Charge(nom);  // a missing or unreadable file reads as empty: the defaults
  return ini;
}

// The user file loaded to be written back whole: false when it exists but cannot be read (writing would lose
// what it holds) or when the user folder could not be made.
bool ChargePourEcrire(TFichierIni& ini) {
  const std::string& nom = dossiers().NomFichierIni;
  if (!dossiers().RepertoireUtilisateurCree || nom.empty()) return false;
  std::error_code ec;
  // symlink_status does not follow a link, so a link whose target is gone counts as existing and
  // the save is refused.
  const bool existe = fs::exists(fs::symlink_status(nom, ec));
  return ini.Charge(nom) || !existe;
}

// Covers a folder that was already current, since reading the key checks only the new one.
void VideRepertoireVideoAbsent() {
  std::error_code ec;
  if (!dossiers().RepertoireVideo.empty() && !fs::is_directory(dossiers().RepertoireVideo, ec))
    dossiers().RepertoireVideo.clear();
}
}  // namespace

// --- the general file ---

std::string NomFichierGeneralPour(const std::string& fichierProgramme) {
  const fs::path dossier = fs::path(fichierProgramme).parent_path();
  // /usr/bin/prog leads to the file under /etc/xdg, /opt/app/prog to /opt/app/vexmetra.ini.
  if (dossier.filename() == "bin") return "/etc/xdg/Vexmetra/vexmetra.ini";
  return (dossier / "vexmetra.ini").string();
}

std::string NomFichierGeneral() {
  if (!gNomGeneral.empty()) return gNomGeneral;
  std::error_code ec;
  // If the link cannot be read the name is empty, and FichierGeneralExiste answers false.
  const fs::path programme = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : NomFichierGeneralPour(programme.string());
}

void DefinitNomFichierGeneral(std::string nom) { gNomGeneral = std::move(nom); }

bool FichierGeneralExiste() {
  std::error_code ec;
  const std::string nom = NomFichierGeneral();
  return !nom.empty() && fs::is_regular_file(nom, ec);
}

// --- readers and writers in memory ---

void LitCle(const TFichierIni& ini, const TcleReglage& k, TlecteurReglages lecteur) {
  const TlectureCle& l = k.lecture[lecteur];
  if (l.genre == TlectureCle::NonLu) return;
  // Text keys use no default, rule or range: even Fixe would keep the current text.
  if (k.genre == TgenreCle::Texte) {
    const std::string t = ini.LitTexte(k.section, k.cle);
    if (!t.empty()) k.affecteTexte(t);
    return;
  }
  std::optional<long long> lu = Entier(ini, k.section, k.cle);
  if (lu && k.genre == TgenreCle::Couleur && !CouleurValide(*lu)) lu.reset();
  // The rule sees the raw number, so it can save a value that the range would refuse, such as the
  // 0 of ZoneVirage.
  if (lu && k.regle) lu = k.regle(*lu);
  if (lu && (*lu < k.mini || *lu > k.maxi)) {
    if (k.borne) lu = std::clamp(*lu, k.mini, k.maxi);
    else lu.reset();
  }
  // A boolean is brought to 0 or 1, so -1 counts as true. A dropped value ends like a missing one,
  // and the default is stored as it stands, without rule or range.
  if (lu) k.affecte(k.genre == TgenreCle::Booleen ? (*lu != 0 ? 1 : 0) : *lu);
  else if (l.genre == TlectureCle::Fixe) k.affecte(l.defaut);
}


void LitCles(const TFichierIni& ini, TlecteurReglages lecteur) {
  for (const TcleReglage& k : TableCles()) LitCle(ini, k, lecteur);
  if (lecteur == lecU || lecteur == lecG) {
    reglagesGraphe().widthEcran = 1;
    // Must follow the loop, since rows of the table set both variables.
    if (optionsModele().AvecChi2) reglagesGraphe().traceIncertitudes = true;
  }
}

void EcritCles(TFichierIni& ini, bool parO) {
  for (const TcleReglage& k : TableCles()) {
    // A skipped row leaves any key already in ini untouched.
    if (!(parO ? k.O : k.C) || (k.ecrire && !k.ecrire())) continue;
    switch (k.genre) {
      case TgenreCle::Texte: ini.EcritTexte(k.section, k.cle, k.texte()); break;
      case TgenreCle::Booleen: ini.EcritBooleen(k.section, k.cle, k.valeur() != 0); break;
      default: ini.EcritEntier(k.section, k.cle, k.valeur()); break;
    }
  }
}

TlectureFenetre LitOptionsFenetre(const TFichierIni& ini) {
  LitCles(ini, lecW);
  TlectureFenetre r;
  for (int i = 0; i < 6; ++i) r.mru.push_back(ini.LitTexte("Fichier", "MRU" + std::to_string(i)));
  r.arecuperer = ini.LitBooleen("Sauvegarde", "Arecuperer", false);
  return r;
}

void EcritOptionsFenetre(TFichierIni& ini, const std::vector<std::string>& mru, int filtre, bool premiereInstance) {
  // Slots beyond the list are written empty, so that a shorter list leaves no old names behind.
  for (int i = 0; i < 6; ++i)
    ini.EcritTexte("Fichier", "MRU" + std::to_string(i), i < static_cast<int>(mru.size()) ? mru[i] : std::string());
  ini.EcritEntier("Fichier", "Filtre", filtre);
  EcritCles(ini, false);
  // a further instance leaves the flag to the first one, which is still running
  if (premiereInstance) ini.EcritBooleen("Sauvegarde", "Arecuperer", false);
}

void LitMenus(const TFichierIni& ini) {
  LitCles(ini, lecM);
  dossiers().ListeProgAcquisition.clear();
  // the configuration tool keeps its video acquisition mode in the same section: never a program
  for (const std::string& cle : ini.Cles("Acquisition"))
    if (PlieNomIni(cle) != "video") AjouteAcquisition(ini.LitTexte("Acquisition", cle), true);
}

void SauveConfig(TFichierIni& ini) {
  EcritCles(ini, true);
  ini.EffaceCle("Impression", "Bold");
  // Keys are numbered from 0: going from three programs to one, keys 1 and 2 would otherwise stay
  // and LitMenus would read them again.
  ini.EffaceSection("Acquisition");
  int n = 0;
  for (const std::string& p : dossiers().ListeProgAcquisition) ini.EcritTexte("Acquisition", std::to_string(n++), p);
}

// --- on the files ---

TlectureFenetre LitOptionsFenetreFichier() { return LitOptionsFenetre(Charge(dossiers().NomFichierIni)); }

bool MarqueSessionEnCours() {
  TFichierIni ini;
  if (!ChargePourEcrire(ini)) return false;
  ini.EcritBooleen("Sauvegarde", "Arecuperer", true);
  return ini.Sauve();
}

bool EcritOptionsFenetreFichier(const std::vector<std::string>& mru, int filtre, bool premiereInstance) {
  TFichierIni ini;
  if (!ChargePourEcrire(ini)) return false;
  EcritOptionsFenetre(ini, mru, filtre, premiereInstance);
  return ini.Sauve();
}

void LitConfigUtilisateur() { LitCles(Charge(dossiers().NomFichierIni), lecU); }

void LitConfigGenerale() {
  etatOptions().configGeneraleChargee = FichierGeneralExiste();
  if (etatOptions().configGeneraleChargee) LitCles(Charge(NomFichierGeneral()), lecG);
}

void LitConfigDemarrage(const std::string& repertoireProgramme) {
  auto& e = etatOptions();
  e.modifConfig = false;
  e.MenuW = 0x7FFFFFFF;
  e.configGeneraleChargee = false;
  LitMenus(Charge(FichierGeneralExiste() ? NomFichierGeneral() : dossiers().NomFichierIni));
  // Where a key is missing from the general file, Courant keeps the user's value and Fixe resets
  // it, so swapping these two calls would change the result.
  LitConfigUtilisateur();
  LitConfigGenerale();
  VideRepertoireVideoAbsent();
  // Relies on the flag that LitConfigGenerale has just set. Without a general file, the default is
  // added even when the list already holds programs.
  if (!e.configGeneraleChargee || dossiers().ListeProgAcquisition.empty())
    AjouteAcquisitionDefaut(repertoireProgramme);
}

bool SauveConfigFichier() {
  TFichierIni ini;
  if (!ChargePourEcrire(ini)) return false;
  SauveConfig(ini);
  return ini.Sauve();
}

void ResetConfig() {
  const auto& e = etatOptions();
  // Once modifConfig is set nothing is reread. Otherwise a single file is read: the general one if
  // it was loaded, else the user's.
  if (e.modifConfig) return;
  if (e.configGeneraleChargee) LitCles(Charge(NomFichierGeneral()), lecG);
  else LitConfigUtilisateur();
}
