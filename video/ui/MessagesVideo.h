#pragma once
// The video window's texts.
#include <string_view>

inline constexpr std::string_view MsgTitreVideo = "Lecture de fichier video par ffmpeg";
inline constexpr std::string_view MsgVideoIllisible = "Impossible de lire le fichier vidéo : ";
inline constexpr std::string_view MsgSansCadence = "Le fichier vidéo n'indique pas sa cadence d'images : ";
inline constexpr std::string_view MsgTempProtege = "Changer le répertoire temporaire : ";
inline constexpr std::string_view MsgTempProtegeFin = " protégé ?";
inline constexpr std::string_view MsgPlaceDisque =
    "Place insuffisante sur le disque pour les images de la vidéo : elles seront lues à chaque affichage";
inline constexpr std::string_view MsgVideoTronquee = "Fin illisible du fichier vidéo : les images s'arrêtent à la ";
inline constexpr std::string_view MsgInitialisation = " Initialisation, patientez … ";
inline constexpr std::string_view MsgCreationImage = " Création de l'image ";
inline constexpr std::string_view MsgFiltreOuvrir =
    "video  AVI (*.avi);;video MPEG (*.mpg *.mpeg *.mp4);;video DivX (*.divx);;Apple mov m4v (*.mov *.m4v);;"
    "Video HTML5 (*.webm);;Microsoft wmv (*.wmv *.asf);;liste d'images bitmap (*.bmp);;liste d'images JPEG (*.jpg "
    "*.jpeg);;liste d'images PNG (*.png)";
inline constexpr std::string_view MsgAideMethode =
    "En cas de problème de lecture de video, changer de méthode et  recharger le fichier";
