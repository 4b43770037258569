#pragma once
// Texts of the sound window and of what it does with a sound.
#include <string_view>

namespace son {
inline constexpr std::string_view MsgDecodageImpossible = "Décodage impossible : ";
inline constexpr std::string_view MsgEcritureTempImpossible = "Impossible d'écrire le fichier temporaire : ";
inline constexpr std::string_view MsgPasDeRepertoireTemp = "Aucun dossier temporaire privé : le son ne peut être converti";
inline constexpr std::string_view MsgLectureWav = "Problème de lecture du fichier .wav";
inline constexpr std::string_view MsgGrandeursSon =
    "Les premières grandeurs de ce document ne sont pas des variables expérimentales : le son ne peut y être ajouté";
inline constexpr std::string_view MsgNomSonPris =
    "Une grandeur porte déjà le nom voulu pour le son : ";
inline constexpr std::string_view MsgAcquisitionFech = "Acquisition à fech=";
inline constexpr std::string_view MsgConversion = "Conversion : ";
inline constexpr std::string_view MsgConversionDebut = "Conversion MP3 -> WAV ...";
inline constexpr std::string_view MsgCaption = "Vexmetra : lecture de fichier son";
inline constexpr std::string_view MsgTronque = " (trop long donc tronqué)";
inline constexpr std::string_view MsgSauvegardePrelim = "Sauvegarde préliminaire des données dans un fichier Wav ?";
}  // namespace son
