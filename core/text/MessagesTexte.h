#pragma once
// French texts of the number readers: what the user sees when a typed number does not read.

inline constexpr const char* MsgExpressionVide = "Expression vide";
inline constexpr const char* MsgNombreMalEcrit = "Nombre mal écrit";
inline constexpr const char* MsgIdentificateurTropLong = "Identificateur trop long";
inline constexpr const char* MsgExpressionTropCompliquee = "Expression trop compliquée";
inline constexpr const char* MsgManqueParentheseOuvrante = "Manque (";
inline constexpr const char* MsgManqueParentheseFermante = "Manque )";
inline constexpr const char* MsgErreurInterne = "Erreur interne";
inline constexpr const char* MsgPi = "Pi ?";
