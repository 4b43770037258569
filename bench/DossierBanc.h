#pragma once
// A private folder for a benchmark's files under the temporary folder, removed with the object at the program's end
// (a static object: no exit handler that could outlive the folder's name).
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

class TdossierBanc {
public:
  // prefixe: the folder's name before the random part, e.g. "vexbench-kv3"
  explicit TdossierBanc(const std::string& prefixe) {
    std::string modele = (std::filesystem::temp_directory_path() / (prefixe + "-XXXXXX")).string();
    if (mkdtemp(modele.data())) chemin_ = modele + "/";
  }
  ~TdossierBanc() {
    std::error_code e;
    if (!chemin_.empty()) std::filesystem::remove_all(chemin_, e);
  }
  TdossierBanc(const TdossierBanc&) = delete;
  TdossierBanc& operator=(const TdossierBanc&) = delete;
  // with its final '/'; empty when the folder could not be made
  const std::string& chemin() const { return chemin_; }

private:
  std::string chemin_;
};
