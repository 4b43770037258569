/*
 * Works out the folders and files the program uses and keeps them in one shared record, reached
 * through dossiers(). InitDossiers resets and refills it: paths beside the program or in its
 * installation, then the user's folders, then a private temporary folder. Environment variables
 * are read through services(), which must therefore be ready first. CreeFichierTemp depends on the
 * temporary folder chosen by ChoisitRepertoireTemp and returns an empty name without it.
 */
#include "text/Dossiers.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "base/Services.h"
#include "text/MessagesUtil.h"

namespace fs = std::filesystem;

// An empty path stays empty; a slash would turn it into the root.
void AjouteAntiSlash(std::string& chemin) {
  if (!chemin.empty() && chemin.back() != '/') chemin += '/';
}

// Removes a single slash and turns "/" into an empty path, which is why some callers test the
// length first.
void EnleveAntiSlash(std::string& chemin) {
  if (!chemin.empty() && chemin.back() == '/') chemin.pop_back();
}

namespace {

// A variable that is set but empty counts as unset, so callers go on to their next choice.
std::optional<std::string> variable(const std::string& nom) {
  auto v = services().environnement->Variable(nom);
  if (v && v->empty()) return std::nullopt;
  return v;
}

bool absolu(const std::string& chemin) { return !chemin.empty() && chemin.front() == '/'; }

// A small settings file read whole (the file helpers of core/fileio stand above this folder).
std::optional<std::string> litPetitFichier(const std::string& fichier) {
  std::ifstream f(fichier, std::ios::binary);
  if (!f) return std::nullopt;
  std::string r{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  if (f.bad()) return std::nullopt;
  return r;
}

// May be null. The entry lies in storage that a later getpwuid call can overwrite, so callers copy
// the strings at once.
const passwd* entreeUtilisateur() {
  // getpwuid_r into static storage is not needed: start-up runs on one thread
  return getpwuid(geteuid());
}

// Tries user-dirs.dirs in the configuration folder, then the environment variable of the same
// name, then the home folder. The result ends with one slash, "/home/a/Videos//" becoming
// "/home/a/Videos/", or is empty when no home is known either.
std::string dossierUtilisateurXdg(const char* nom) {
  std::string home = RepertoirePersonnel();
  auto config = variable("XDG_CONFIG_HOME");
  std::string fichier = config && absolu(*config) ? *config : (home.empty() ? "" : home + "/.config");
  std::string cle = std::string("XDG_") + nom + "_DIR";
  std::optional<std::string> chemin;
  if (!fichier.empty()) {
    if (auto contenu = litPetitFichier(fichier + "/user-dirs.dirs")) chemin = LitUserDirs(*contenu, cle, home);
  }
  if (!chemin) {
    auto v = variable(cle);
    if (v && absolu(*v)) chemin = v;
  }
  std::string r = chemin ? *chemin : home;
  while (r.size() > 1 && r.back() == '/') r.pop_back();
  AjouteAntiSlash(r);
  return r;
}

std::string fichierProgrammeCourant() {
  std::error_code ec;
  // On Linux this link leads to the running executable. If it cannot be read, the result is empty.
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

std::string remplaceExtension(const std::string& fichier, const char* ext) {
  // Without this test an empty name would become a bare ".pdf".
  if (fichier.empty()) return {};
  return fs::path(fichier).replace_extension(ext).string();
}

std::string dossierDe(const std::string& fichier) {
  size_t p = fichier.rfind('/');
  return p == std::string::npos ? std::string() : fichier.substr(0, p + 1);
}

TDossiersVex gDossiers;

}  // namespace

std::optional<std::string> LitUserDirs(std::string_view contenu, std::string_view cle, const std::string& home) {
  std::optional<std::string> trouve;
  size_t debut = 0;
  while (debut < contenu.size()) {
    size_t fin = contenu.find('\n', debut);
    if (fin == std::string_view::npos) fin = contenu.size();
    std::string_view ligne = contenu.substr(debut, fin - debut);
    debut = fin + 1;
    size_t i = ligne.find_first_not_of(" \t");
    if (i == std::string_view::npos || ligne[i] == '#') continue;
    ligne.remove_prefix(i);
    // The '=' must follow the key directly, so a longer key with the same beginning does not
    // match. The length test comes first to keep that index inside the line.
    if (ligne.size() <= cle.size() || ligne.substr(0, cle.size()) != cle || ligne[cle.size()] != '=') continue;
    std::string_view v = ligne.substr(cle.size() + 1);
    while (!v.empty() && (v.back() == '\r' || v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
    if (v.size() < 2 || v.front() != '"' || v.back() != '"') continue;
    v = v.substr(1, v.size() - 2);
    std::string chemin;
    for (size_t k = 0; k < v.size(); ++k) {
      // A backslash gives way to the character after it; one at the very end is kept.
      if (v[k] == '\\' && k + 1 < v.size()) chemin += v[++k];
      else chemin += v[k];
    }
    if (chemin.rfind("$HOME", 0) == 0) {
      // With no home, "$HOME/Videos" would become "/Videos" at the root, so the line is passed
      // over and an earlier match stands.
      if (home.empty()) continue;
      chemin = home + chemin.substr(5);
    }
    if (!absolu(chemin)) continue;
    trouve = chemin;  // the last assignment wins, as when the shell reads the file
  }
  return trouve;
}

// An absolute HOME comes first, then the account's entry. The result can be empty, so callers have
// to test it before adding a subfolder.
std::string RepertoirePersonnel() {
  // a relative HOME would put the user's files wherever the program was started
  if (auto h = variable("HOME"); h && absolu(*h)) return *h;
  const passwd* pw = entreeUtilisateur();
  if (pw && pw->pw_dir && pw->pw_dir[0]) return pw->pw_dir;
  return {};
}

std::string RepertoireSpecial(TDossierSpecial dossier) {
  switch (dossier) {
    case dsDocuments: return dossierUtilisateurXdg("DOCUMENTS");
    case dsVideos: return dossierUtilisateurXdg("VIDEOS");
    case dsImages: return dossierUtilisateurXdg("PICTURES");
    case dsMusique: return dossierUtilisateurXdg("MUSIC");
    case dsProgrammes: return "/usr/share/";  // where Debian puts the board IDE
  }
  return {};
}

std::string LitNomUtilisateur() {
  // The account entry follows the effective user id; USER and LOGNAME serve only when it gives no
  // name.
  const passwd* pw = entreeUtilisateur();
  if (pw && pw->pw_name) return pw->pw_name;
  if (auto u = variable("USER")) return *u;
  if (auto u = variable("LOGNAME")) return *u;
  return {};
}

// Orders names without regard to ASCII case, so a map using it treats "Nom" and "nom" as one key.
// Other bytes compare as unsigned values, so accented capitals stay distinct from their small
// letters.
bool TMoinsCasse::operator()(const std::string& a, const std::string& b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    auto bas = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; };
    return bas(x) < bas(y);
  });
}

TDossiersVex& dossiers() { return gDossiers; }

void resetDossiers() {
  gDossiers = TDossiersVex{};
}

void InitDossiers(const std::string& fichierProgramme) {
  TDossiersVex& d = gDossiers;
  // Values set earlier are lost here, RepertoireGroupe included, so anything set by hand must come
  // after this call.
  d = TDossiersVex{};
  std::string programme = fichierProgramme.empty() ? fichierProgrammeCourant() : fichierProgramme;
  std::string dossierProgramme = dossierDe(programme);
  // the examples beside the program (the build tree), else where an installation puts the program's data
  d.RepertoireExemples = dossierProgramme + "Exemples/";
  // The first parent_path only drops the final slash, the second goes up a folder: "/usr/bin/"
  // leads to "/usr/share/vexmetra/Exemples/".
  const fs::path installe = fs::path(dossierProgramme).parent_path().parent_path() / "share/vexmetra/Exemples/";
  std::error_code ecEx;
  if (!fs::is_directory(d.RepertoireExemples, ecEx) && fs::path(dossierProgramme).parent_path().filename() == "bin" &&
      fs::is_directory(installe, ecEx))
    d.RepertoireExemples = installe.lexically_normal().string();
  // the help documents the same way: beside the program, else among an installation's data
  const fs::path donnees = fs::path(dossierProgramme).parent_path().parent_path() / "share/vexmetra";
  // Prefers the file beside the program and looks in the installation only when the program is in
  // a "bin" folder. If neither exists the first name is returned all the same, so a name here does
  // not prove that the file exists.
  auto aide = [&](const std::string& aCote) {
    std::error_code ec;
    if (aCote.empty() || fs::exists(aCote, ec) || fs::path(dossierProgramme).parent_path().filename() != "bin")
      return aCote;
    const fs::path installe = donnees / fs::path(aCote).filename();
    return fs::exists(installe, ec) ? installe.lexically_normal().string() : aCote;
  };
  d.NomAidePdf = aide(remplaceExtension(programme, ".pdf"));
  d.NomAideOdt = aide(remplaceExtension(programme, ".odt"));
  d.NomAideIncertitudes = aide(dossierProgramme + "Vexmetra-incertitudes.pdf");
  d.NomAideModelisation = aide(dossierProgramme + "Vexmetra-modelisation.pdf");

  std::string documents = RepertoireSpecial(dsDocuments);
  d.RepertoireUtilisateur = documents + std::string(MsgNomProgramme);
  std::error_code ec;
  fs::create_directories(d.RepertoireUtilisateur, ec);
  // create_directories returns false for a folder that already exists, so success is judged by the
  // error code and the folder's presence.
  d.RepertoireUtilisateurCree = !ec && fs::is_directory(d.RepertoireUtilisateur, ec);
  AjouteAntiSlash(d.RepertoireUtilisateur);

  d.RepertoireVideo = RepertoireSpecial(dsVideos);
  d.RepertoireImages = RepertoireSpecial(dsImages);
  d.RepertoireSon = RepertoireSpecial(dsMusique);
  d.RepertoireProgrammes = RepertoireSpecial(dsProgrammes);
  std::string programmes = d.RepertoireProgrammes;
  AjouteAntiSlash(programmes);
  d.NomExeArduino = programmes + "arduino/arduino";
  d.RepertoireData = d.RepertoireUtilisateur;
  EnleveAntiSlash(d.RepertoireData);
  d.RepertoirePython = d.RepertoireData;
  d.NomFichierIni = d.RepertoireUtilisateur + "Vexmetra.ini";
  // Writes into gDossiers itself, so it has to come after the reset at the top.
  ChoisitRepertoireTemp();
  d.NomUtilisateur = LitNomUtilisateur();
}

// RepertoireGroupe is expected without a final slash, unlike RepertoireUtilisateur.
std::string NomFichierGroupe() { return gDossiers.RepertoireGroupe + "/Vexmetra.KV3"; }

// --- private temporary folder ---

bool PrepareRepertoirePrive(const std::string& chemin) {
  if (!absolu(chemin)) return false;
  std::string c = chemin;
  // With a final slash, lstat would follow a symbolic link instead of examining the link itself.
  if (c.size() > 1) EnleveAntiSlash(c);
  std::error_code ec;
  fs::path parent = fs::path(c).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  // An existing entry is no failure yet; the tests that follow decide whether it can be used.
  if (mkdir(c.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  // Refuses a link, a plain file or another user's folder. This matters in a shared place such as
  // /tmp, where the name may already have been taken.
  if (lstat(c.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return false;
  // Any right for group or others is withdrawn: 0755 & 077 leaves 055, so the mode is set to 0700.
  if ((st.st_mode & 077) != 0 && chmod(c.c_str(), 0700) != 0) return false;
  return access(c.c_str(), W_OK | X_OK) == 0;
}

namespace {
// The user id keeps accounts sharing a parent apart: user 1000 gets "/tmp/Vexmetra-1000".
std::string sousDossierUtilisateur(std::string parent) {
  AjouteAntiSlash(parent);
  return parent + "Vexmetra-" + std::to_string(geteuid());
}

// The user's own folder, closed to writing by others: used as it is.
bool dossierPersonnelFerme(const std::string& chemin) {
  // Only writing by others rules a folder out: mode 0755 passes, 0775 does not.
  struct stat st {};
  return lstat(chemin.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
         (st.st_mode & 022) == 0 && access(chemin.c_str(), W_OK | X_OK) == 0;
}
}  // namespace

// Tries the option, a subfolder of it, the cache folder, a subfolder of TMPDIR and one of /tmp,
// and keeps the first that is usable. Relative paths are ignored.
bool ChoisitRepertoireTemp(const std::string& option) {
  std::vector<std::string> candidats;
  if (absolu(option)) {
    std::string o = option;
    if (o.size() > 1) EnleveAntiSlash(o);
    std::error_code ec;
    // Only a folder that does not exist yet is prepared, because preparing an existing one could
    // change the rights the user gave it.
    if (!fs::exists(o, ec)) PrepareRepertoirePrive(o);
    if (dossierPersonnelFerme(o)) {
      gDossiers.RepertoireTemp = o;
      AjouteAntiSlash(gDossiers.RepertoireTemp);
      return true;
    }
    // A shared folder given as the option, such as /tmp, is not used directly but gets a private
    // subfolder.
    candidats.push_back(sousDossierUtilisateur(o));
  }
  auto cache = variable("XDG_CACHE_HOME");
  if (cache && absolu(*cache)) {
    candidats.push_back(*cache + "/Vexmetra/tmp");
  } else {
    std::string home = RepertoirePersonnel();
    if (absolu(home)) candidats.push_back(home + "/.cache/Vexmetra/tmp");
  }
  auto tmpdir = variable("TMPDIR");
  if (tmpdir && absolu(*tmpdir)) candidats.push_back(sousDossierUtilisateur(*tmpdir));
  candidats.push_back(sousDossierUtilisateur("/tmp"));
  for (const std::string& c : candidats) {
    if (PrepareRepertoirePrive(c)) {
      gDossiers.RepertoireTemp = c;
      AjouteAntiSlash(gDossiers.RepertoireTemp);
      return true;
    }
  }
  // An empty path makes CreeFichierTemp return an empty name rather than write elsewhere.
  gDossiers.RepertoireTemp.clear();
  AfficheErreur(std::string(MsgRepertoireTempImpossible));
  return false;
}

std::string CreeFichierTemp(std::string_view base, std::string_view extension) {
  if (gDossiers.RepertoireTemp.empty()) return {};
  std::string modele = gDossiers.RepertoireTemp + std::string(base) + "-XXXXXX";
  size_t suffixe = 0;
  if (!extension.empty()) {
    if (extension.front() != '.') modele += '.';
    modele += extension;
    // The 7 covers "-XXXXXX". For base "img" and extension "png" the name ends in "img-XXXXXX.png"
    // and the suffix length is 4, which tells mkstemps where the six X end.
    suffixe = modele.size() - (gDossiers.RepertoireTemp.size() + base.size() + 7);
  }
  // mkstemps replaces the X in place, so it needs a writable buffer ending in a null character.
  std::vector<char> tampon(modele.begin(), modele.end());
  tampon.push_back('\0');
  int fd = mkstemps(tampon.data(), static_cast<int>(suffixe));  // O_CREAT | O_EXCL, mode 0600
  if (fd < 0) return {};
  // The empty file stays on disk and reserves the name; removing it is left to the caller.
  close(fd);
  return std::string(tampon.data());
}

