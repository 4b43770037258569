#pragma once
// A program file for the acquisition lists of the configuration program's tests.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "core/tests/fileio/DossierTemp.h"

// A file in the test's folder that may be run, or not.
inline std::string Programme(const TDossierTemp& d, const std::string& nom, bool executable = true) {
  const std::string chemin = d / nom;
  std::filesystem::create_directories(std::filesystem::path(chemin).parent_path());
  TDossierTemp::Ecrit(chemin, "#!/bin/sh\n");
  chmod(chemin.c_str(), executable ? 0755 : 0644);
  return chemin;
}
