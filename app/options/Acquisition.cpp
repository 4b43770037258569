/*
 * Keeps the list of external acquisition programs in dossiers(), which all these functions share.
 * Additions pass through AjouteAcquisition, which applies the size, duplicate and file checks
 * before inserting. The default search relies on its refusals to move on to the next folder.
 */
#include "app/options/Acquisition.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "fileio/Ini.h"
#include "text/Dossiers.h"

namespace fs = std::filesystem;

namespace {
// The file name without folder nor extension, folded for comparisons.
std::string Base(const std::string& chemin) { return PlieNomIni(fs::path(chemin).stem().string()); }

bool Executable(const std::string& chemin) {
  // The empty test must come first, since front() on an empty string is undefined.
  if (chemin.empty() || chemin.front() != '/') return false;
  struct stat st {};
  // stat follows links, so a link to a program is accepted; folders, which often carry the execute
  // bit, are ruled out by S_ISREG.
  return stat(chemin.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(chemin.c_str(), X_OK) == 0;
}

// The built-in acquisition programs, by file name.
constexpr std::string_view ProgrammesDefaut[] = {"vexacquisition", "vexoscillo"};
}  // namespace

bool ProgrammeAcquisitionAccepte(const std::string& chemin) {
  return Executable(chemin) && Base(chemin) != "configvexmetra";
}

bool AjouteAcquisition(std::string_view texte, bool force) {
  // "a=/opt/x/prog" gives "/opt/x/prog"; without "=" the whole text is the path.
  const std::size_t egal = texte.find('=');
  std::string chemin(egal == std::string_view::npos ? texte : texte.substr(egal + 1));
  auto& liste = dossiers().ListeProgAcquisition;
  if (liste.size() >= MaxProgAcquisition || liste.count(chemin) || !ProgrammeAcquisitionAccepte(chemin))
    return false;
  const std::string base = Base(chemin);
  // With /opt/a/prog listed, /opt/b/prog is refused unless forced.
  if (!force && std::any_of(liste.begin(), liste.end(), [&base](const std::string& p) { return Base(p) == base; }))
    return false;
  liste.insert(chemin);
  return true;
}

bool AjouteAcquisitionRemplace(const std::string& chemin) {
  auto& liste = dossiers().ListeProgAcquisition;
  // Tested before the erase below, so that a refused path does not cost a listed program its
  // place.
  if (liste.count(chemin) || !ProgrammeAcquisitionAccepte(chemin)) return false;
  // The last in sort order, not the latest added.
  if (liste.size() >= MaxProgAcquisition) liste.erase(std::prev(liste.end()));
  return AjouteAcquisition(chemin, true);
}

bool EnleveAcquisition(std::size_t index) {
  auto& liste = dossiers().ListeProgAcquisition;
  if (index >= liste.size()) return false;
  liste.erase(std::next(liste.begin(), static_cast<std::ptrdiff_t>(index)));
  return true;
}

std::string NomAcquisitionAffiche(const std::string& chemin) { return fs::path(chemin).stem().string(); }

void AjouteAcquisitionDefaut(const std::string& repertoireProgramme) {
  std::vector<std::string> dossiersRecherche{repertoireProgramme};
  for (std::string d : {"/opt/morvaine/vexmetra/", "/opt/vexmetra/"}) {
    std::error_code ec;
    // Catches the same folder reached through a link or written without its final '/'. The error
    // code makes a missing folder give false instead of throwing.
    const bool memeDossier = !repertoireProgramme.empty() && fs::equivalent(d, repertoireProgramme, ec);
    if (d != repertoireProgramme && !memeDossier) dossiersRecherche.push_back(d);
  }
  for (std::string_view nom : ProgrammesDefaut) {
    if (dossiers().ListeProgAcquisition.size() > 12) return;
    for (const std::string& d : dossiersRecherche) {
      if (d.empty()) continue;
      std::string dossier = d;
      AjouteAntiSlash(dossier);
      // A name already listed is refused in every folder, so calling this again adds no second
      // copy.
      if (AjouteAcquisition(dossier + std::string(nom), false)) break;
    }
  }
}

std::string RepertoireProgrammeCourant() {
  std::error_code ec;
  // On Linux this link leads to the running executable, whatever the current folder.
  const fs::path p = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  std::string d = p.parent_path().string();
  AjouteAntiSlash(d);
  return d;
}
