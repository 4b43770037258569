#pragma once
// Reference data from outside, kept beside the checkout (../shared/testdata, or the folder given to CMake as
// VEX_TESTDATA_DIR). Every test that reads it asks here: a missing file fails the test with the folder named.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

inline std::string DonneesEssai(const std::string& relatif) {
  const std::filesystem::path dossier = VEX_TESTDATA_DIR;
  const std::filesystem::path chemin = dossier / relatif;
  std::error_code ec;
  if (!std::filesystem::exists(chemin, ec))
    ADD_FAILURE() << "Données de référence absentes : " << chemin.string() << " (dossier " << dossier.string()
                  << ", VEX_TESTDATA_DIR de CMake)";
  return chemin.string();
}
