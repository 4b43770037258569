/*
 * Gathers fixed French strings, some complete and some prefixes ending in a colon and a space, to
 * which the caller adds the details.
 */
#pragma once
// The capture window's texts.
inline constexpr const char* MsgAucuneWebcam = "Aucun webcam branchée";
// The tests expect the camera's name straight after this, then an opening parenthesis: "... la
// webcam : Caméra A (".
inline constexpr const char* MsgOuvreWebcam = "Impossible d'ouvrir la webcam : ";
inline constexpr const char* MsgCaptureImpossible = "Impossible de démarrer la capture : ";
inline constexpr const char* MsgLectureCapture = "Impossible de lire la vidéo capturée";
inline constexpr const char* MsgWebcamPerdue = "La webcam ne répond plus : la capture s'arrête.";
inline constexpr const char* MsgSelectionVide = "La sélection est vide : choisissez un début et une fin différents.";
inline constexpr const char* MsgErreurTraitement = "Erreur pendant le traitement de la vidéo : ";
inline constexpr const char* MsgDureeImposee = "Durée imposée";
inline constexpr const char* MsgFinCapture = "Fin de la capture, enregistrement du fichier";
inline constexpr const char* MsgPasDeReglages = "Cette webcam n'offre aucun réglage.";
