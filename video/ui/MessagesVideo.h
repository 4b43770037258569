/*
 * Holds the French wording that the video window shows, as compile-time constants, so that the
 * window's code carries the names and not the sentences. A text with %1 or %2 is a pattern
 * completed through QString::arg, and one that ends in a colon, a space or "n°" is a beginning to
 * which the caller appends. Several texts start with a bar: they go to Hint, whose result MetAide
 * reads back from the status tip for the status line. The arrays are read by position, so the
 * order of their items matters as much as their words.
 */
#pragma once
// The video window's texts.
#include <string_view>

inline constexpr std::string_view MsgTitreVideo = "Lecture de fichier video par ffmpeg";
inline constexpr std::string_view MsgVideoIllisible = "Impossible de lire le fichier vidéo : ";
inline constexpr std::string_view MsgSansCadence = "Le fichier vidéo n'indique pas sa cadence d'images : ";
// The opening half of a sentence that MsgTempProtegeFin closes. That second half begins with its
// own space, so the text put between them needs none.
inline constexpr std::string_view MsgTempProtege = "Changer le répertoire temporaire : ";
inline constexpr std::string_view MsgTempProtegeFin = " protégé ?";
inline constexpr std::string_view MsgPlaceDisque =
    "Place insuffisante sur le disque pour les images de la vidéo : elles seront lues à chaque affichage";
inline constexpr std::string_view MsgVideoTronquee = "Fin illisible du fichier vidéo : les images s'arrêtent à la ";
inline constexpr std::string_view MsgInitialisation = " Initialisation, patientez … ";
inline constexpr std::string_view MsgCreationImage = " Création de l'image ";
// Filter list in the form Qt's file dialogs read: ";;" separates two filters and the patterns
// stand in parentheses. The literals are joined with nothing added, so the space after "*.jpg" at
// the end of a piece is what keeps it apart from "*.jpeg".
inline constexpr std::string_view MsgFiltreOuvrir =
    "video  AVI (*.avi);;video MPEG (*.mpg *.mpeg *.mp4);;video DivX (*.divx);;Apple mov m4v (*.mov *.m4v);;"
    "Video HTML5 (*.webm);;Microsoft wmv (*.wmv *.asf);;liste d'images bitmap (*.bmp);;liste d'images JPEG (*.jpg "
    "*.jpeg);;liste d'images PNG (*.png)";
inline constexpr std::string_view MsgAideMethode =
    "En cas de problème de lecture de video, changer de méthode et  recharger le fichier";

// the measurement
inline constexpr std::string_view MsgEchelleIncorrecte = "Echelle incorrecte";
// The limit is written out in the words, while AjoutePoint compares with TCorrectionRS::MaxImages:
// a change of that constant does not reach this text.
inline constexpr std::string_view MsgMaxImages = "Nombre maximal d'images mesurées atteint (1025)";
inline constexpr std::string_view MsgSuppression = "Suppression des données";
inline constexpr const char* MsgPointUnique = "|Cliquer sur le point à repérer (image n° %1)";
inline constexpr const char* MsgPremierPoint = "|Cliquer sur le premier point de l'image n° %1";
// The first arg() fills %1 with the point's number and the second fills %2 with the image's, so
// swapping the two calls would swap the numbers.
inline constexpr const char* MsgIemePoint = "|Cliquer sur le %1ième point de l'image n° %2";
// AjoutePoint and UndoBtnClick append Nmes + 1 here, so nothing may follow the "n°". The first
// origin has its own complete text below.
inline constexpr const char* MsgOrigineSuivante = "|Cliquer sur l'origine du point n°";
inline constexpr const char* MsgOriginePremiere = "Origine du point n°1";
inline constexpr const char* MsgArretMesures = "|Arrêt des mesures";
inline constexpr const char* MsgDebutMesures = "|Commencer les mesures";
inline constexpr const char* MsgArretChrono = "|Arrêt de la Chronophotographie";
inline constexpr const char* MsgDebutChrono = "|Réaliser une chronophotographie";
// the hint of each mouse mode, in the order of TstyleDrag
inline constexpr const char* hintBorne[] = {
    "Clic droit pour choix du curseur",
    "",
    "Déplacer l'origine",
    "Déplacer le début de l'échelle",
    "Déplacer la fin de l'échelle",
    "Cible|Cliquer sur la cible à suivre",
    "",
    "|Modifier l'orientation de l'axe \"horizontal\"",
    "|Modifier l'orientation de l'axe \"vertical\"",
    "",
    "Lecture du film et conversion en images BMP",
};
// One sentence may run over several items, whose trailing spaces then separate the words. By the
// rule in the text, 25 images per second give 1/25 s, that is 40 ms, which fits the 0 to 50 that
// RollingShutterSE accepts.
inline constexpr const char* MsgMemoObturateur[] = {
    "L'acquisition de video avec un capteur CMOS implique l'utilisation d'un ",
    "obturateur déroulant électronique (rolling shutter), ce qui crée un décalage ",
    "temporel entre les lignes.",
    "La correction à indiquer est le décalage entre les lignes extrêmes.",
    "En absence de renseignement ou de mesure précise, on peut prendre ",
    "1/ (nombre maxi d'images par seconde).",
    "Pour la caméra Sordalab,  0,76/ (nombre maxi d'images par seconde).",
    "",
};

// the tracking and the chronophotograph
inline constexpr std::string_view MsgDeuxMobiles = "Un ou deux mobiles";
inline constexpr std::string_view MsgCliquerOrigine = "Cliquer sur l'origine à suivre";
inline constexpr std::string_view MsgCliquerCible = "Cliquer sur la cible à suivre";
inline constexpr std::string_view MsgCliquerDeuxieme = "Cliquer sur la deuxième cible à suivre";
inline constexpr std::string_view MsgPatientez = "Patientez";
inline constexpr std::string_view MsgChronoNonEcrite = "Impossible d'écrire la chronophotographie : ";
inline constexpr std::string_view MsgTitreChrono = "Chronophotographie à partir de video";
inline constexpr std::string_view MsgPlacerPas = "Cliquer à l'endroit où placer ";
