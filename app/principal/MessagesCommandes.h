/*
 * Defines each text once as an inline constexpr view over a literal, so several sources can
 * include the header without duplicate symbols and without building a string at start-up. Callers
 * turn a view into a std::string or a QString where they show it. The wording carries conventions
 * that the callers rely on: an ampersand marks the Qt keyboard mnemonic, %1 and %2 are places to
 * fill in, and a text ending with a space expects something to be appended.
 */
#pragma once
// French texts of the main window's commands: new documents, pages, edit, files, help, examples, the keyboard
// entry and the about box.
#include <string_view>

// File > Nouveau
inline constexpr std::string_view MsgMenuClavier = "&Clavier";
inline constexpr std::string_view MsgMenuPressePapiers = "Presse-Papiers";
inline constexpr std::string_view MsgMenuVideo = "Video";
inline constexpr std::string_view MsgMenuSon = "Son";
inline constexpr std::string_view MsgMenuOscilloArduino = "Oscillo Arduino/micro:bit";
inline constexpr std::string_view MsgMenuArduinoWifi = "Arduino Wifi";
inline constexpr std::string_view MsgMenuArduinoWifiDirect = "Arduino Wifi Direct";
inline constexpr std::string_view MsgMenuArduino = "Arduino/micro:bit";
inline constexpr std::string_view MsgMenuImage = "Image";
inline constexpr std::string_view MsgMenuCourbes = "Courbes";
inline constexpr std::string_view MsgMenuChronophotographie = "Chronophotographie";
inline constexpr std::string_view MsgMenuIntensite = "Intensité lumineuse";
inline constexpr std::string_view MsgMenuAngleDistance = "Angle, distance ...";
inline constexpr std::string_view MsgInstallationComplete = "Effectuer l'installation complète de Vexmetra";
// The final space belongs to the text: the name of the window comes straight after it, and
// trimming it would join the two words.
inline constexpr std::string_view MsgFenetreAbsente = "Cette version n'a pas encore la fenêtre ";
inline constexpr std::string_view MsgFenetreImpossible = "Impossible d'ouvrir la fenêtre ";
inline constexpr std::string_view MsgCommandeAbsente = "Cette version n'a pas encore la commande ";

// File
inline constexpr std::string_view MsgMenuEnvoyer = "Envoyer";
inline constexpr std::string_view MsgMenuRecevoir = "Recevoir";
inline constexpr std::string_view MsgMenuFusionner = "&Fusionner";
// The word of MsgMenuFusionner without its ampersand, because a window title has no mnemonic and
// would show the sign itself.
inline constexpr std::string_view MsgTitreFusionner = "Fusionner";
inline constexpr std::string_view MsgMenuImporterTraitements = "Importer traitements";
inline constexpr std::string_view MsgTitreImporterTraitements = "Importer les traitements";
// Qt file dialog filter: the words before the parentheses are only shown, while the pattern inside
// them decides which files are listed.
inline constexpr std::string_view MsgFiltreTraitements = "Vexmetra (*.kv3)";
inline constexpr std::string_view MsgMenuImprimer = "&Imprimer";
inline constexpr std::string_view MsgMenuParamImprimante = "Param. imprimante";
inline constexpr std::string_view MsgMenuExporterLatex = "Exporter Latex";
inline constexpr std::string_view MsgFusionLab = "Impossible de fusionner des fichiers LAB";

// Edit
inline constexpr std::string_view MsgMenuAnnulerSuppression = "&Annuler suppression";
// Ends with a space so that what was deleted can follow, as in "&Annuler suppression de points"
// with MsgPoints.
inline constexpr std::string_view MsgAnnulerSuppressionDe = "&Annuler suppression de ";
inline constexpr std::string_view MsgAnnulerGrouper = "&Annuler grouper";
inline constexpr std::string_view MsgAnnulerModificationDe = "&Annuler modification de ";
inline constexpr std::string_view MsgPoints = "points";
inline constexpr std::string_view MsgMenuAnnuler = "Annuler";
// Couper, Copier and Coller share their first letter, so their mnemonics are u, c and o. Changing
// one must keep the three apart.
inline constexpr std::string_view MsgMenuCouper = "Co&uper";
inline constexpr std::string_view MsgMenuCopier = "&Copier";
inline constexpr std::string_view MsgMenuColler = "C&oller";
inline constexpr std::string_view MsgMenuEffacer = "&Effacer";
inline constexpr std::string_view MsgMenuCollerDocument = "Coller document";
inline constexpr std::string_view MsgMenuCollerPage = "Coller page";
inline constexpr std::string_view MsgMenuEnTete = "&En-tête d'impression";
inline constexpr std::string_view MsgTitreImpression = "Impression";
inline constexpr std::string_view MsgEnTete = "En-tête";
inline constexpr std::string_view MsgMenuReinitialisation = "Réinitialisation";
inline constexpr std::string_view MsgMenuRecalculer = "Recalculer";
// Shown by TinstantaneGroupement::Ecrit both when no file name could be made and when the copy
// failed. It tells the user that the pages stay separate, so a caller must give up the grouping
// when Ecrit returns false.
inline constexpr std::string_view MsgGroupementImpossible =
    "L'état avant regroupement n'a pas pu être enregistré : les pages restent séparées";
// A file name follows the colon. NomALire puts "Grouper.kv3" there when no snapshot was ever
// named, so the sentence is complete in both cases.
inline constexpr std::string_view MsgAnnulationGroupementImpossible =
    "L'état avant regroupement est introuvable : ";

// Pages
inline constexpr std::string_view MsgMenuNouvelle = "&Nouvelle";
inline constexpr std::string_view MsgMenuCreerPageVierge = "Créer page vierge";
inline constexpr std::string_view MsgMenuPressePapiersPage = "&Presse-papiers";
inline constexpr std::string_view MsgMenuSupprimerPage = "&Supprimer";
inline constexpr std::string_view MsgMenuGrouperColonnes = "Grouper colonnes";
inline constexpr std::string_view MsgMenuCreerPageSimulee = "Créer page simulée";
inline constexpr std::string_view MsgMenuFusionnerPage = "Fusionner";
inline constexpr std::string_view MsgMenuArduinoPage = "Arduino";
// %1 stands for the page number and has to survive any rewording, or the number has nowhere to go.
inline constexpr std::string_view MsgSuppressionPage = "Suppression de la page n°%1";
inline constexpr std::string_view MsgTransformerColonnes = "Transformer les pages en colonnes";

// Window menu and tool bar
inline constexpr std::string_view MsgBtnAnnuler = "Annuler";
inline constexpr std::string_view MsgBtnFourier = "Fourier";
inline constexpr std::string_view MsgBtnStatistique = "Statistique";
inline constexpr std::string_view MsgBtnGrapheParam = "Graphe param.";
inline constexpr std::string_view MsgBtnAcquisition = "Acquisition";
inline constexpr std::string_view MsgBtnGrapheEuler = "Graphe Euler";
inline constexpr std::string_view MsgBtnGraphe3D = "Graphe 3D";
// The length follows from the list, so the valid indices are 0 to 5. Entries are reached by
// position: inserting one anywhere but at the end shifts the captions after it.
inline constexpr std::string_view MsgMenuAcquisitionGenre[] = {"&Acquisition", "&Image", "&Video", "&Son",
                                                               "&Chronophotographie", "&Courbes"};

// Help
inline constexpr std::string_view MsgMenuAide = "&Aide";
inline constexpr std::string_view MsgMenuTableMatieres = "Table des matières";
inline constexpr std::string_view MsgMenuDocTexte = "Documentation texte";
inline constexpr std::string_view MsgMenuDocPdf = "Documentation pdf";
inline constexpr std::string_view MsgMenuDocModelisation = "Doc. modélisation";
inline constexpr std::string_view MsgMenuListe = "Liste Vexmetra";
inline constexpr std::string_view MsgMenuSiteAuteur = "Site auteur";
inline constexpr std::string_view MsgMenuAPropos = "à &propos";
inline constexpr std::string_view MsgMenuExemples = "Exemples";
inline constexpr std::string_view MsgAideNonTrouvee = "Fichier %1 non trouvé ; effectuer l'installation de Vexmetra";
inline constexpr std::string_view MsgInstallationPourAcceder = "Effectuer l'installation de Vexmetra pour accéder à ";
inline constexpr std::string_view MsgImpossibleAcceder = "Impossible d'accéder à ";
// A file name and not a sentence to show: rewording or translating it changes which file is meant.
inline constexpr std::string_view MsgNomFichierExemples = "Exemples.ini";

// About box
inline constexpr std::string_view MsgTitreAPropos = "A propos de Vexmetra";
inline constexpr std::string_view MsgNomProgrammeLong = "Vexmetra : traitement de données expérimentales";
// Two places to fill, the program's version first and Qt's second. Their numbers, not their order
// in the sentence, decide which value goes where.
inline constexpr std::string_view MsgVersion = "Version %1 pour Linux (Qt %2)";
inline constexpr std::string_view MsgContact = "Contact : %1";
inline constexpr std::string_view MsgListeDiffusion = "Liste de diffusion des utilisateurs : %1";
inline constexpr std::string_view MsgVersionAJour = "Version à jour";
inline constexpr std::string_view MsgFermer = "&Fermer";

// Keyboard entry of a new document
inline constexpr std::string_view MsgTitreClavier = "Entrée de données au clavier";
inline constexpr std::string_view MsgVariablesExperimentales = "Variables expérimentales";
inline constexpr std::string_view MsgParametresExperimentaux = "Paramètres expérimentaux";
inline constexpr std::string_view MsgCommentaireClavier = "Commentaire";
inline constexpr std::string_view MsgSymbole = "Symbole";
inline constexpr std::string_view MsgUniteColonne = "Unité";
inline constexpr std::string_view MsgColonneSignification = "Signification";
// This heading and the next exist only in the table of variables, as its columns 3 and 4. The
// table of parameters stops after MsgColonneSignification.
inline constexpr std::string_view MsgMinimum = "Minimum";
inline constexpr std::string_view MsgMaximum = "Maximum";
inline constexpr std::string_view MsgIncrementationAuto = "Incrémentation automatique";
// Caption of TriCB, whose tick is the opposite of the DataTrie option: a ticked box is stored as
// false, an empty one as true.
inline constexpr std::string_view MsgTriAutomatique = "Tri automatique selon la première variable";
// PrendLigne keeps the second half of this promise by giving the name in row 0 to the abscissa of
// coordinates 1 to 4.
inline constexpr std::string_view MsgPremiereVariable =
    "La première variable est la variable de tri et par défaut l'abscisse du graphe";
// Rows 1 to 3 of the table become the ordinates of coordinates 1 to 3, one for each row that has a
// name.
inline constexpr std::string_view MsgAutresVariables = "Chacune des autres variables définit par défaut une ordonnée";
inline constexpr std::string_view MsgEssayezSI = "Essayez de travailler en S.I. sans préfixe m k ... (sauf kg !)";
inline constexpr std::string_view MsgBtnAide = "&Aide";

// The status bar while a long read or write runs
inline constexpr std::string_view MsgLectureEnCours = "Lecture de ";
// Starts with a space because it comes after a name: "Lecture de " + "essai.kv3" + this text reads
// as one sentence.
inline constexpr std::string_view MsgEchapInterrompt = " (Échap pour interrompre)";
inline constexpr std::string_view MsgEnregistrementEnCours = "Enregistrement de ";
inline constexpr std::string_view MsgSauvegardeAutomatique = "Sauvegarde automatique";
inline constexpr std::string_view MsgCalculDesPages = "Calcul des pages";
