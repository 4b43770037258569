/*
 * French texts as compile-time views, shared by the sources that include them; callers turn them
 * into a std::string for message boxes or a QString for widgets.
 */
#pragma once
// The serial board window's and its dialog's texts.
#include <string_view>

inline constexpr std::string_view MsgPasDeVoieSerie = "Pas de voie série";
inline constexpr std::string_view MsgProblemeVoieSerie = "Problème voie série";
// Shown in the window's red label for 30 s, not in a message box, so the acquisition is not
// interrupted.
inline constexpr std::string_view MsgVerifierVitesse = "Vérifier la vitesse de la voie série";
inline constexpr std::string_view MsgRienAEnvoyer = "Rien à envoyer";
// The limit is written in the text itself and does not follow a change of the maximum elsewhere.
inline constexpr std::string_view MsgMaxPointsArduino = "Nombre maximum de points atteint (8192)";
// Ends with a colon and a space, ready for a detail to be appended.
inline constexpr std::string_view MsgSauvegardeImpossible = "Sauvegarde impossible : ";
inline constexpr std::string_view MsgInstallationArduino = "Effectuer l'installation de Vexmetra pour accéder à ";
inline constexpr std::string_view MsgImpossibleAcceder = "Impossible d'accéder à ";
inline constexpr std::string_view MsgCaptionTemps = "Acquisition temporelle par Arduino/Micro:bit pour Vexmetra";
inline constexpr std::string_view MsgCaptionPoint = "Acquisition point par point par Arduino/Micro:bit pour Vexmetra";
inline constexpr std::string_view MsgCommandeArduino = "Commande à envoyer à Arduino";
inline constexpr std::string_view MsgDonneeUtilisateur = "Donnée utilisateur";
inline constexpr std::string_view MsgValeurDonnee = "Valeur de la donnée utilisateur";
inline constexpr std::string_view MsgLancerAcquisition = "Lancer l'acquisition";
inline constexpr std::string_view MsgAcquerirPoint = "Acquérir un point";
inline constexpr std::string_view MsgEnregistrerPoint = "Enregistrer le point courant";
inline constexpr std::string_view MsgTitreArduinoDlg = "Paramétrage liaison série Arduino/Micro:bit";
