/*
 * Keeps the sound window's texts in one place, as constants that several sources can include
 * without duplicate definitions. Some are whole messages, others are pieces to be joined to a
 * detail, and their spaces and punctuation are part of that joining.
 */
#pragma once
// Texts of the sound window and of what it does with a sound.
#include <string_view>

namespace son {
// The final colon and space leave room for a detail: trimming them would run the two together.
inline constexpr std::string_view MsgDecodageImpossible = "Décodage impossible : ";
inline constexpr std::string_view MsgEcritureTempImpossible = "Impossible d'écrire le fichier temporaire : ";
inline constexpr std::string_view MsgPasDeRepertoireTemp = "Aucun dossier temporaire privé : le son ne peut être converti";
inline constexpr std::string_view MsgLectureWav = "Problème de lecture du fichier .wav";
inline constexpr std::string_view MsgGrandeursSon =
    "Les premières grandeurs de ce document ne sont pas des variables expérimentales : le son ne peut y être ajouté";
inline constexpr std::string_view MsgNomSonPris =
    "Une grandeur porte déjà le nom voulu pour le son : ";
// Ends right at the equals sign, so that a value can follow directly.
inline constexpr std::string_view MsgAcquisitionFech = "Acquisition à fech=";
inline constexpr std::string_view MsgConversion = "Conversion : ";
inline constexpr std::string_view MsgConversionDebut = "Conversion MP3 -> WAV ...";
inline constexpr std::string_view MsgCaption = "Vexmetra : lecture de fichier son";
// Begins with a space because it is the end of a longer text, not a message of its own.
inline constexpr std::string_view MsgTronque = " (trop long donc tronqué)";
inline constexpr std::string_view MsgSauvegardePrelim = "Sauvegarde préliminaire des données dans un fichier Wav ?";
inline constexpr std::string_view MsgPasEntreeSon = "Pas d'entrée son";
inline constexpr std::string_view MsgAucunMode = "Aucun mode d'enregistrement disponible";
inline constexpr std::string_view MsgLectureImpossible = "Lecture impossible";
// The %1 marks the place of the file name and must survive any rewording.
inline constexpr std::string_view MsgFichierExiste = "Le fichier %1 existe déjà. Le remplacer ?";
inline constexpr std::string_view MsgSauvegardeImpossible = "Enregistrement impossible : ";
inline constexpr std::string_view MsgEchecEnregistrement = "Échec de l'enregistrement du son : ";
// This text and the three after it start in lower case, so that they can follow a colon, as after
// MsgEchecEnregistrement; this one also ends with a space, for the mode.
inline constexpr std::string_view MsgModeRefuse = "l'entrée son refuse le mode ";
inline constexpr std::string_view MsgEntreeNeDemarrePas = "l'entrée son ne démarre pas";
inline constexpr std::string_view MsgEntreeInterrompue = "l'entrée son s'est interrompue";
inline constexpr std::string_view MsgRienRecu = "aucun échantillon reçu";
// the mode dialog; its device messages are kept as the sound card's own words
inline constexpr std::string_view MsgChoixMode = "Choix du mode d'enregistrement ";
inline constexpr std::string_view MsgModeEnregistrement = "Mode d'enregistrement";
inline constexpr std::string_view MsgErreurOuverture = "Problem creating record handle";
inline constexpr std::string_view MsgErreurDemarrage = "Start error";
inline constexpr std::string_view MsgErreurTampon = "In UnPrepare error";
}  // namespace son
