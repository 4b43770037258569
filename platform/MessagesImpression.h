/*
 * Holds user-visible texts as inline compile-time constants, so every file that includes them
 * shares one object and no source file has to define them.
 */
#pragma once
// French texts of printing and of the picture operations.
#include <string_view>

inline constexpr std::string_view MsgTitreImpression = "Vexmetra";
inline constexpr std::string_view MsgGrandTableauInterdit = "Impression de grand tableau interdite";
inline constexpr std::string_view MsgAucuneImprimante = "Aucune imprimante n'est disponible";
inline constexpr std::string_view MsgImpressionImpossible = "L'impression n'a pas pu commencer";
inline constexpr std::string_view MsgTitreFichierPdf = "Imprimer dans un fichier PDF";
// The pattern in parentheses is the part a Qt file dialog filters on; the words before it are
// free.
inline constexpr std::string_view MsgFiltrePdf = "Document PDF (*.pdf)";
inline constexpr std::string_view MsgImprimanteFichierPdf = "Fichier PDF";
inline constexpr std::string_view MsgImageVide = "L'image est vide";
inline constexpr std::string_view MsgFacteurInvalide = "Le facteur d'échelle doit être un nombre positif";
// The limits are plain text here, not placeholders, so they do not follow a change made elsewhere.
inline constexpr std::string_view MsgImageTropGrande =
    "Image trop grande : au plus 20000 points de côté et 100 millions de points";
inline constexpr std::string_view MsgImageTropPetite = "Facteur d'échelle trop petit : l'image n'aurait plus de point";
