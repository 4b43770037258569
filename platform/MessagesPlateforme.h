#pragma once
// French texts of the platform layer.
#include <string_view>

inline constexpr std::string_view MsgTitreErreur = "Erreur";
inline constexpr std::string_view MsgTitreConfirmation = "Confirmation";
inline constexpr std::string_view MsgTitreInformation = "Information";
inline constexpr std::string_view MsgChoixRepertoire = "Choisir un dossier";

// colour boxes
inline constexpr std::string_view MsgCouleurPersonnalisee = "Personnalisée…";
