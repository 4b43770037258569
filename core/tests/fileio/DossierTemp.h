/*
 * Makes a uniquely named folder when constructed and deletes it when destroyed, with small helpers
 * to write and read whole files as raw bytes.
 */
#pragma once
// A private folder for one test, removed with its content at the end.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TDossierTemp {
public:
  TDossierTemp() {
    std::string modele = (std::filesystem::temp_directory_path() / "vexfichiers-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer.
    chemin_ = mkdtemp(modele.data());
    // The closing slash lets operator/ simply append a name.
    chemin_ += '/';
  }
  ~TDossierTemp() {
    std::error_code ec;
    // The folder comes first, as it cannot be listed without access; tests may have taken rights
    // away.
    std::filesystem::permissions(chemin_, std::filesystem::perms::owner_all, ec);
    for (auto& e : std::filesystem::recursive_directory_iterator(chemin_, ec))
      std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(chemin_, ec);
  }
  const std::string& chemin() const { return chemin_; }
  std::string operator/(const std::string& nom) const { return chemin_ + nom; }

  static void Ecrit(const std::string& fichier, const std::string& octets) {
    std::ofstream(fichier, std::ios::binary) << octets;
  }
  static std::string Lit(const std::string& fichier) {
    std::ifstream f(fichier, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }

private:
  std::string chemin_;
};
