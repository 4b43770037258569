#pragma once
// Whole-file reading and atomic saving: a save writes a temporary file beside the target and renames it over the
// target only once everything is on disk, so a failure leaves the old file as it was.
#include <optional>
#include <string>
#include <string_view>

// False on failure, with the French message in erreur when given; the target is then unchanged.
bool EcritFichierAtomique(const std::string& fichier, std::string_view contenu, std::string* erreur = nullptr);
// The bytes of the file; nullopt (and the French message) when it cannot be read.
std::optional<std::string> LitFichierEntier(const std::string& fichier, std::string* erreur = nullptr);
