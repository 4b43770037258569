/*
 * Holds the French wording of messages as compile-time views, inline so that the units including
 * it share one definition of each.
 */
#pragma once
// French texts of the shared utilities (folders, files, serial ports).
#include <string_view>

inline constexpr std::string_view MsgNomProgramme = "Vexmetra";
// The final blank belongs to the text: a file name can be appended directly.
inline constexpr std::string_view MsgEcritureImpossible = "Impossible d'écrire le fichier ";
inline constexpr std::string_view MsgLectureImpossible = "Impossible de lire le fichier ";
inline constexpr std::string_view MsgCreerDossier = "Le dossier n'existe pas. Voulez-vous le créer ?\n";
inline constexpr std::string_view MsgCreationDossierImpossible = "Impossible de créer le dossier ";
inline constexpr std::string_view MsgRepertoireTempImpossible =
    "Impossible de créer un dossier temporaire privé ; les fichiers temporaires sont désactivés.";
