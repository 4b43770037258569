/*
 * Holds the French wording that the document readers, writers and dialogs show, along with a few
 * names of the kvx tree, as compile-time string views over literals. Some entries are whole
 * sentences and others are fragments, which keep a blank on the side where a name or a number is
 * to be joined. Being inline, a constant is one object however many sources include the header,
 * and since it views a literal it stays valid for the whole run. A view has to be turned into a
 * std::string where one is expected, as ImporteTexte does for its error message.
 */
#pragma once
// French texts of the document files.
#include <string_view>

inline constexpr std::string_view MsgDonneesIncorrectes = "Données du fichier incorrectes";
inline constexpr std::string_view MsgErreurEcriture = "Erreur d'écriture du fichier";
inline constexpr std::string_view MsgFichierNonTrouve = "Fichier non trouvé";
inline constexpr std::string_view MsgErreurALecture = "Erreur à la lecture du fichier";
inline constexpr std::string_view MsgVariablesNonCompatibles = "Nom de variables non compatibles";
// Opens a question that the next constant closes. The name goes between them and the blanks are
// already there, so "U" gives "Transformer U en grandeur experimentale ?".
inline constexpr std::string_view MsgTransformer = "Transformer ";
inline constexpr std::string_view MsgEnExperimentale = " en grandeur experimentale ?";
// Pairs with the next constant around a quantity name: "U" gives "Valeurs de U non données dans le
// fichier importé".
inline constexpr std::string_view MsgValeursDe = "Valeurs de ";
inline constexpr std::string_view MsgNonDonnees = " non données dans le fichier importé";
// The leading apostrophe belongs to the text; AjouteColonnes puts the same mark in front of the
// lines it adds to the memo.
inline constexpr std::string_view MsgAjoutCalculs = "'Ajout";
// What a read left out or could not read, said once at the end of the read.
inline constexpr std::string_view MsgFichierIncomplet = "Fichier incomplet : données manquantes page ";
inline constexpr std::string_view MsgFichierIncompletDebut = "Fichier incomplet : description des grandeurs";
// The figure, 2 to the power 20, is typed into the text, so a change of the row limit has to be
// repeated here by hand.
inline constexpr std::string_view MsgMaxLignes = "Nombre maximal de lignes atteint (1 048 576)";
inline constexpr std::string_view MsgMaxPages = "32 pages au maximum";
inline constexpr std::string_view MsgMaxGrandeurs = "100 grandeurs au maximum";
// Ends with a blank because a page number follows; trimming it would glue the number to the word.
inline constexpr std::string_view MsgMemoireLecture = "Mémoire insuffisante : lignes non lues page ";

// The merge dialog.
inline constexpr std::string_view MsgFusionTitre = "Fusion de fichier";
// Starts with a blank since the missing name is put in front of it.
inline constexpr std::string_view MsgFusionNExistePas = " n'existe pas";
inline constexpr std::string_view MsgFusionCreer = "Créer une nouvelle grandeur expérimentale";
inline constexpr std::string_view MsgFusionRemplacer = "Mettre à la place de ";
inline constexpr std::string_view MsgFusionAbandon = "Abandonner";

// The readers of spectra, counting files, sky tables and CCD profiles.
inline constexpr std::string_view MsgImpossibleAjouter = "Impossible d'ajouter le fichier";
inline constexpr std::string_view MsgPasSpectre = "N'est pas un fichier de spectre";
// Repeats the figure of MsgMaxLignes in its own words, so a new limit means editing both texts.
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
// XML names are case-sensitive, so the mix of capitals here and below is part of the file format:
// "MODELE" and "Modele" would be two different names.
inline constexpr std::string_view XmlOptions = "OPTIONS";
// An accented name compares equal only when this literal and the parsed name use the same
// encoding.
inline constexpr std::string_view XmlUniteParametre = "Unité";
inline constexpr std::string_view XmlModele = "MODELE";
inline constexpr std::string_view XmlGraphe = "Graphe";
// Calculation lines of a LAB file that draw tangents are not shown.
inline constexpr std::string_view MotTangente = "Tangente";

// The exchange of tables with other programs.
inline constexpr std::string_view MsgPressePapierNonReconnu = "Le presse-papiers ne contient pas de tableau reconnu";
inline constexpr std::string_view MsgFonctionInconnue = "Fonction inconnue : ";
inline constexpr std::string_view MsgMacroIgnoree = "Macro de plusieurs lignes ignorée";
inline constexpr std::string_view MsgMacroCalculEnCours = "Calcul en cours : macro refusée";
inline constexpr std::string_view MsgProgAcquisitionInconnu = "Programme d'acquisition inconnu";
inline constexpr std::string_view MsgDialogueImpossible = "Impossible de dialoguer (DDE) avec ";
// %1 marks the place of the program and has to be replaced before display; a joined fragment would
// not do, as the text goes on after it.
inline constexpr std::string_view MsgLancerProgramme = "Lancer le programme d'acquisition « %1 » ?";
inline constexpr std::string_view MsgLancementImpossible = "Impossible de lancer ";
inline constexpr std::string_view MsgMacroFichierNonTrouve = "Fichier non trouvé : ";
// The names dialog, the column choice of an export and the add-page dialog.
inline constexpr std::string_view MsgDefinitionNoms = "Définition des noms";
inline constexpr std::string_view MsgSignification = "Signification";
inline constexpr std::string_view MsgNom = "Nom";
inline constexpr std::string_view MsgUnite = "Unité";
// In the button captions the ampersand stands before the letter that serves as keyboard mnemonic.
inline constexpr std::string_view MsgOK = "&OK";
inline constexpr std::string_view MsgAbandon = "&Abandon";
inline constexpr std::string_view MsgAide = "&Aide";
inline constexpr std::string_view MsgDonneesTriees = "Les données sont déjà triées dans le fichier";
inline constexpr std::string_view MsgNomIncorrect = "Nom incorrect : ";
inline constexpr std::string_view MsgChoixExport = "Choix des grandeurs exportées";
inline constexpr std::string_view MsgVraiCsv = "\"Vrai\" CSV";
inline constexpr std::string_view MsgValeursSeules = "Valeurs seules ";
inline constexpr std::string_view MsgHintValeursSeules = "Pas d'en tête (pour Maple, Mathematica ...)";
inline constexpr std::string_view MsgAjoutPageExp = "Ajout d'une page expérimentale";
inline constexpr std::string_view MsgVariablesActuelles = "Variables expérimentales actuelles";
inline constexpr std::string_view MsgVariablesAjouter = "Variables expérimentales à ajouter comme nouvelle page";
inline constexpr std::string_view MsgAjouterPage = "&OK : ajouter comme nouvelle page";
// The mnemonic sits on the f of the last word, which leaves O to the choice above.
inline constexpr std::string_view MsgAjouterFichier = "Ajouter comme nouveau &fichier";
