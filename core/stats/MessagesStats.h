#pragma once
// User-facing texts of the statistics.

inline constexpr const char* MsgEffectifNonEntier = "Effectif non entier !";
inline constexpr const char* MsgSommeFrequences = "Somme des fréquences différente de 100 !";
