#pragma once
// The Fourier window's own texts.
inline constexpr const char* TxtDeuxVariables = "Il faut au moins deux variables";
inline constexpr const char* TxtPointsFaibles = "Nombre de points trop faibles <16";
inline constexpr const char* HintSonagramme = "Sonagramme : représentation fréquence-intensité en fonction du temps";
inline constexpr const char* HintSonagrammeNon = "Sonagramme non disponible : nombre de points < 8192";
inline constexpr const char* HintNbreHarmAff = "Nombre de valeurs d'harmoniques affichées";
inline constexpr const char* HintReglageHarm = "Réglage du nombre de pics affichés";
inline constexpr const char* HintGrandeurFFT = "Cliquer pour afficher le spectre de la grandeur";
inline constexpr const char* TxtContinu = "Continu ";
inline constexpr const char* TxtDelta = "Δ";
inline constexpr const char* LegendeChoixPagesFFT = "Choix des pages affichées sur le graphe";
