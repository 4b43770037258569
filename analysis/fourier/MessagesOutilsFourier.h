#pragma once
// The texts of the spectrum's tools that the variables graph's tools do not share (theirs are in
// graphvar/ui/outils/MessagesOutils.h).
inline constexpr const char* TxtTexteF = "Texte";
inline constexpr const char* TxtLigneF = "Ligne";
inline constexpr const char* TxtLoupeF = "Loupe";
inline constexpr const char* HintEchelleFreq = "Cliquer déplacer les graduations pour changer l'échelle";
inline constexpr const char* HintReticuleFFT = "F10: enregistre position courante\nBarre d'espace: marque le pic proche";
