/*
 * Holds the French texts shown by the window: errors, questions, status lines and hints for the
 * draggable handles. They are inline constexpr views on literals, so several sources can include
 * them without duplicate definitions, and a caller needing to complete one first builds a
 * std::string from it.
 */
#pragma once
// Texts of the light intensity window.
#include <string_view>

namespace optique {
inline constexpr std::string_view MsgCaption = "Lecture d'intensité lumineuse ";
inline constexpr std::string_view MsgEchelleIncorrecte = "Echelle incorrecte";
inline constexpr std::string_view MsgCameraDeconnectee = "Caméra déconnectée";
// SaveBtnClick looks for %1 and replaces those two characters with the file name; the marker must
// stay in the text, or find() returns npos and replace() throws.
inline constexpr std::string_view MsgFichierExisteOptique = "Le fichier %1 existe déjà. Le remplacer ?";
// The file name is appended directly, hence the final space.
inline constexpr std::string_view MsgEnregistrementImpossible = "Impossible d'enregistrer l'image : ";

inline constexpr std::string_view MsgStatutOrigine = "Déplacer la position de mesure";
inline constexpr std::string_view MsgStatutDirection = "Modifier la direction de mesure, Maj pour verticale ou horizontale";
inline constexpr std::string_view MsgStatutEchelle1 = "Déplacer l'origine de l'échelle";
inline constexpr std::string_view MsgStatutEchelle2 = "Déplacer l'extémité de l'échelle";
inline constexpr std::string_view MsgStatutAngle1 = "Déplacer la direction de référence de l'angle";
inline constexpr std::string_view MsgStatutAngle2 = "Déplacer la base de l'angle";
inline constexpr std::string_view MsgStatutAngle3 = "Déplacer la direction à repérer";
inline constexpr std::string_view MsgHintOrigine = "Déplacer l'origine";
inline constexpr std::string_view MsgHintDirection = "|Direction";
inline constexpr std::string_view MsgHintEchelle = "|Echelle";

inline constexpr std::string_view MsgEcartOff = "Cliquer pour mesurer une distance";
inline constexpr std::string_view MsgEcartOn = "Cliquer pour indiquer uniquement le point courant";
}  // namespace optique
