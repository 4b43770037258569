/*
 * Gives the spectrum window its French captions, hints and messages as UI text constants. They are
 * inline constexpr pointers, so several source files can include the header and still share one
 * definition of each. Nothing here computes or formats; wording can change freely as long as the
 * names stay.
 */
#pragma once
// The Fourier window's own texts.
inline constexpr const char* TxtDeuxVariables = "Il faut au moins deux variables";
// The limit of 16 is plain text here, as is 8192 in HintSonagrammeNon: a changed threshold in the
// code does not update the message.
inline constexpr const char* TxtPointsFaibles = "Nombre de points trop faibles <16";
inline constexpr const char* HintSonagramme = "Sonagramme : représentation fréquence-intensité en fonction du temps";
inline constexpr const char* HintSonagrammeNon = "Sonagramme non disponible : nombre de points < 8192";
inline constexpr const char* HintNbreHarmAff = "Nombre de valeurs d'harmoniques affichées";
inline constexpr const char* HintReglageHarm = "Réglage du nombre de pics affichés";
inline constexpr const char* HintGrandeurFFT = "Cliquer pour afficher le spectre de la grandeur";
// The trailing space belongs to the text and separates it from whatever is appended.
inline constexpr const char* TxtContinu = "Continu ";
inline constexpr const char* TxtDelta = "Δ";
inline constexpr const char* LegendeChoixPagesFFT = "Choix des pages affichées sur le graphe";
inline constexpr const char* TxtEchelleManuelleFFT = "Echelle Manuelle FFT";
inline constexpr const char* TxtMini = "Mini";
inline constexpr const char* TxtMaxi = "Maxi";
inline constexpr const char* TxtImposerEchelle = "Imposer l'échelle";
// In a Qt menu the ampersand marks the next letter as the keyboard mnemonic, here A, and M in the
// manual entry.
inline constexpr const char* TxtEchelleAutomatique = "Echelle &automatique";
inline constexpr const char* TxtEchelleManuelleItem = "Echelle &manuelle";
inline constexpr const char* TxtSauveFrequence = "Sauvegarde de la fréquence courante";
inline constexpr const char* TxtParametres = "Paramètres";
inline constexpr const char* HintParametres = "Cocher les paramètres à sauvegarder";
inline constexpr const char* TxtNom = "Nom";
inline constexpr const char* TxtSignification = "Signification";
inline constexpr const char* TxtValeur = "Valeur";
inline constexpr const char* TxtFrequence = "Fréquence";
inline constexpr const char* TxtAmplitude = "Amplitude";
inline constexpr const char* TxtEnregistrerLigne = "Enregistrer la ligne";
inline constexpr const char* TxtPasUneConstante = "Ce nom désigne une grandeur qui n'est pas une constante";
