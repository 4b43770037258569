#pragma once
// French texts of the document files.
#include <string_view>

inline constexpr std::string_view MsgDonneesIncorrectes = "Données du fichier incorrectes";
inline constexpr std::string_view MsgErreurEcriture = "Erreur d'écriture du fichier";
inline constexpr std::string_view MsgFichierNonTrouve = "Fichier non trouvé";
inline constexpr std::string_view MsgErreurALecture = "Erreur à la lecture du fichier";
inline constexpr std::string_view MsgVariablesNonCompatibles = "Nom de variables non compatibles";
inline constexpr std::string_view MsgTransformer = "Transformer ";
inline constexpr std::string_view MsgEnExperimentale = " en grandeur experimentale ?";
inline constexpr std::string_view MsgValeursDe = "Valeurs de ";
inline constexpr std::string_view MsgNonDonnees = " non données dans le fichier importé";
inline constexpr std::string_view MsgAjoutCalculs = "'Ajout";
// What a read left out or could not read, said once at the end of the read.
inline constexpr std::string_view MsgFichierIncomplet = "Fichier incomplet : données manquantes page ";
inline constexpr std::string_view MsgFichierIncompletDebut = "Fichier incomplet : description des grandeurs";
inline constexpr std::string_view MsgMaxLignes = "Nombre maximal de lignes atteint (1 048 576)";
inline constexpr std::string_view MsgMaxPages = "32 pages au maximum";
inline constexpr std::string_view MsgMaxGrandeurs = "100 grandeurs au maximum";
inline constexpr std::string_view MsgMemoireLecture = "Mémoire insuffisante : lignes non lues page ";

// The merge dialog.
inline constexpr std::string_view MsgFusionTitre = "Fusion de fichier";
inline constexpr std::string_view MsgFusionNExistePas = " n'existe pas";
inline constexpr std::string_view MsgFusionCreer = "Créer une nouvelle grandeur expérimentale";
inline constexpr std::string_view MsgFusionRemplacer = "Mettre à la place de ";
inline constexpr std::string_view MsgFusionAbandon = "Abandonner";
