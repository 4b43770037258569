#pragma once
// User-facing texts of the numerical library.

inline constexpr const char* MsgPuissanceNonEntiere = "Puissance non entière";
inline constexpr const char* MsgErreurSystemeLineaire = "Erreur résolution système linéaire";
