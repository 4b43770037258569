/*
 * Holds the French texts shown to the user as inline constexpr pointers, so that the files
 * including them share one definition of each; a %1 marks the place of a value to be filled in
 * before display.
 */
#pragma once
// Texts the graph engine shows the user.
inline constexpr const char* MsgGraduations = "Nombre de graduations <2 ou >64 => retour au mode automatique";
inline constexpr const char* MsgLogImpossible = "Axe log. ou dB impossible : valeurs <= 0 ?";
inline constexpr const char* MsgImprimante = "Impossible de se connecter (HP LaserJet 1600 ?)";
inline constexpr const char* MsgEnregistrementImpossible = "Impossible d'enregistrer le graphe dans « %1 »";
inline constexpr const char* MsgExtensionInconnue =
    "Extension « %1 » inconnue : les formats possibles sont EMF, WMF, BMP, PNG, JPG";
inline constexpr const char* MsgDeriveeImpossible = "Impossible de créer la dérivée de « %1 »";
inline constexpr const char* MsgCommentaire = "Commentaire";
inline constexpr const char* MsgSonSansPlage =
    "Impossible de créer le son : la plage de Fourier de la page ne couvre pas au moins deux points de la courbe";
// Here the %1 stands for a rate in points per second, a number, where the texts above take a name.
inline constexpr const char* MsgSonCadence =
    "Impossible de créer le son : la cadence des données (%1 points par seconde) est trop faible";
inline constexpr const char* MsgSonSansDossier = "Impossible de créer le son : aucun dossier temporaire disponible";
