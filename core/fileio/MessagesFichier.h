/*
 * Holds the user-visible French texts as inline constants, so that the sources including them
 * share one wording.
 */
#pragma once
// French texts of the file codecs.
#include <string_view>

inline constexpr std::string_view MsgFormatFichierIncorrect = "Format fichier incorrect";
inline constexpr std::string_view MsgErreurLectureFichier = "Erreur de lecture du fichier";
inline constexpr std::string_view MsgCaracteresPerdus =
    "Certains caractères n'ont pas de code dans ce format de fichier et ne seront pas relus tels quels ; "
    "le format kvx les conserve.";

inline constexpr std::string_view MsgWavInexistant = "Le fichier n'existe pas";
inline constexpr std::string_view MsgWavOuverture = "Problème d'ouverture du fichier .wav";
inline constexpr std::string_view MsgWavFormat = "Format de fichier attendu : PCM";
// This text and the next two begin with a blank because they are appended to MsgWavFormat:
// together they read "Format de fichier attendu : PCM 8/16/24/32 bits".
inline constexpr std::string_view MsgWavBits = " 8/16/24/32 bits";
inline constexpr std::string_view MsgWavCanaux = " mono ou stéréo";
inline constexpr std::string_view MsgWavFrequence = " (fréquence d'échantillonnage nulle)";
inline constexpr std::string_view MsgWavLecture = "Problème de lecture du fichier .wav";
inline constexpr std::string_view MsgWavEcriture = "Problème d'écriture du fichier .wav";
