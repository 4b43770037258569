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

// The readers of spectra, counting files, sky tables and CCD profiles.
inline constexpr std::string_view MsgImpossibleAjouter = "Impossible d'ajouter le fichier";
inline constexpr std::string_view MsgPasSpectre = "N'est pas un fichier de spectre";
inline constexpr std::string_view MsgSpectreTropLong = "Spectre trop long : 1 048 576 points au maximum";
inline constexpr std::string_view MsgPasVotable = "N'est pas un fichier Votable";
inline constexpr std::string_view MsgTropDeColonnes = "Trop de colonnes : colonnes ignorées";
inline constexpr std::string_view MsgPasCCD = "Ce n'est pas un fichier CCD";
inline constexpr std::string_view MsgSignifLongueurOnde = "Longueur d'onde";
inline constexpr std::string_view MsgSignifIntensite = "Intensite";
inline constexpr std::string_view MsgSignifN = "Nombre de désintégrations pendant dt";
inline constexpr std::string_view MsgSignifF = "Fréquence (nombre de fois où l'on trouve le nombre N)";
inline constexpr std::string_view MsgSignifDistance = "Distance entre la source radioactive et le détecteur";
inline constexpr std::string_view MsgSignifDuree = "Durée du comptage";
inline constexpr std::string_view MsgSignifAbscisseIndex = "Abscisse (index)";
inline constexpr std::string_view MsgSignifLuminance = "Luminance";

// The kvx document, the DOS-era kvd document and the LAB object files.
inline constexpr std::string_view MsgPasVexmetraXml = "N'est pas un fichier Vexmetra XML";
inline constexpr std::string_view MsgApostropheVariable =
    "Caractère ' interdit dans les variables (réservé aux équa. différentielles)";
inline constexpr std::string_view MsgAcquisitionDos = "Acquisition DOS";
// Names of the kvx tree that are the program's own texts.
inline constexpr std::string_view XmlRacine = "Vexmetra";
inline constexpr std::string_view XmlOptions = "OPTIONS";
inline constexpr std::string_view XmlUniteParametre = "Unité";
inline constexpr std::string_view XmlModele = "MODELE";
inline constexpr std::string_view XmlGraphe = "Graphe";
// Calculation lines of a LAB file that draw tangents are not shown.
inline constexpr std::string_view MotTangente = "Tangente";
