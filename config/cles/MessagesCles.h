#pragma once
// French texts of the configuration program's settings files.
#include <string_view>

// between them the file's path
inline constexpr std::string_view MsgEcritureConfig = "Impossible d'écrire le fichier de configuration ";
inline constexpr std::string_view MsgSuppressionConfig = "Impossible de supprimer le fichier de configuration ";
inline constexpr std::string_view MsgDroitsInsuffisants = " : droits insuffisants ?";
