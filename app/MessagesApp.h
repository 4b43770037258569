/*
 * Gives each wording a name, as a view on a literal that lives for the whole run, so a view can be
 * kept or passed on without copying the text. Being inline, each constant is one shared object
 * however many sources include the header. Some texts are whole sentences; others are pieces to be
 * joined, and there a space at either end belongs to the wording. A view's size counts bytes, not
 * letters: in UTF-8 "Degré" has 5 letters and 6 bytes, so a conversion has to decode UTF-8 over
 * the view's length.
 */
#pragma once
// French texts of the program's dialogs.
#include <string_view>

// acid-base indicators
inline constexpr std::string_view MsgTitreIndicateurs = "Indicateurs acide base";
inline constexpr std::string_view MsgCouleurAcide = "Couleur acide";
inline constexpr std::string_view MsgCouleurBase = "Couleur base";
inline constexpr std::string_view MsgPka = "pKa";
inline constexpr std::string_view MsgDpka = "dpKa";
inline constexpr std::string_view MsgAjouter = "Ajouter";
inline constexpr std::string_view MsgSauver = "Sauver";
inline constexpr std::string_view MsgOK = "OK";

// main window: captions, document lifecycle, recent files
inline constexpr std::string_view MsgVexmetra = "Vexmetra";
inline constexpr std::string_view MsgVexmetraWindows = "Vexmetra Windows";
inline constexpr std::string_view MsgExemplesNonModifiables =
    "Le dossier des exemples n'est pas modifiable : enregistrez le document sous un autre nom";
inline constexpr std::string_view MsgFichierNonTrouve = "Fichier non trouvé";
// The final space is needed because words follow: with the next text and a name it reads
// "Sauvegarde des modifications de a.kv3".
inline constexpr std::string_view MsgSauvegardeDes = "Sauvegarde des ";
inline constexpr std::string_view MsgModificationsDe = "modifications de ";
inline constexpr std::string_view MsgDonnees = "données";
inline constexpr std::string_view MsgErreurLecture = "Erreur pendant la lecture de ";
// Starts with a space since the name goes in front, as in "a.kv3 n'existe plus"; MsgErreurLecture
// is the reverse case, with the name after it.
inline constexpr std::string_view MsgNExistePlus = " n'existe plus";
// The name goes in the middle, so this text has a %1 for QString::arg instead of being joined;
// shown without that call, it would display the marker itself.
inline constexpr std::string_view MsgFichierExiste = "Le fichier %1 existe déjà. Le remplacer ?";
inline constexpr std::string_view MsgPasUnFichier = "Ce n'est pas un fichier ordinaire : ";
inline constexpr std::string_view MsgLecteurAbsent = "Cette version ne lit pas encore les fichiers ";
inline constexpr std::string_view MsgEcrivainAbsent = "Cette version n'écrit pas encore les fichiers ";
inline constexpr std::string_view MsgTitreOuvrir = "Ouvrir";
inline constexpr std::string_view MsgTitreSauvegarde = "Sauvegarde Vexmetra";

// main window: menus, tool bar and page bar
inline constexpr std::string_view MsgMenuFichier = "&Fichier";
inline constexpr std::string_view MsgMenuNouveau = "&Nouveau";
inline constexpr std::string_view MsgMenuSimulation = "&Simulation";
inline constexpr std::string_view MsgMenuOuvrir = "&Ouvrir";
inline constexpr std::string_view MsgMenuEnregistrer = "&Enregistrer";
// The access key is S here, because "&Enregistrer" already takes the E.
inline constexpr std::string_view MsgMenuEnregistrerSous = "Enregistrer &sous";
inline constexpr std::string_view MsgMenuQuitter = "&Quitter";
inline constexpr std::string_view MsgMenuPages = "&Pages";
inline constexpr std::string_view MsgMenuSuivante = "Suivante";
inline constexpr std::string_view MsgMenuPrecedente = "Précédente";
inline constexpr std::string_view MsgMenuOptions = "&Options";
inline constexpr std::string_view MsgMenuFenetre = "&Fenêtre";
inline constexpr std::string_view MsgMenuCascade = "&Cascade";
inline constexpr std::string_view MsgMenuMosaiqueVert = "mosaïque &Vert.";
inline constexpr std::string_view MsgMenuMosaiqueHoriz = "mosaïque &Horiz.";
inline constexpr std::string_view MsgMenuManuelle = "Disposition manuelle";
inline constexpr std::string_view MsgHintMaximise = "Chaque fenêtre occupe tout l'espace";
inline constexpr std::string_view MsgMenuGrapheF5 = "&Graphe";
// The same word as the menu entry but without the ampersand, which a tool tip would show as a
// plain character.
inline constexpr std::string_view MsgBtnEnregistrer = "Enregistrer";
inline constexpr std::string_view MsgBtnOuvrir = "Ouvrir";
inline constexpr std::string_view MsgBtnGrandeurs = "Grandeurs";
inline constexpr std::string_view MsgBtnGraphe = "Graphe";
inline constexpr std::string_view MsgPremierePage = "Première page";
// The key is only part of the words: changing the shortcut itself does not change this text, nor
// the one for F8 below.
inline constexpr std::string_view MsgPagePrecedente = "Page précédente (F7)";
inline constexpr std::string_view MsgPageSuivante = "Page suivante (F8)";
inline constexpr std::string_view MsgDernierePage = "Dernière page";
inline constexpr std::string_view MsgChoixPages = "Choix des pages";
inline constexpr std::string_view MsgNouvellePage = "Nouvelle page";
// A bar parts a short text from a longer one. Qt gives the bar no meaning, so whoever shows the
// text has to split it first.
inline constexpr std::string_view MsgHintConstHeader = "clic=choix param.|Cliquer pour choisir les paramètres affichés";
inline constexpr std::string_view MsgCommentaire = "Commentaire de la page";
// In Qt's filter syntax ";;" separates the entries and spaces separate the patterns of one entry.
// The literals are glued together by the compiler, so each piece but the last must end with ";;",
// or two entries would merge. *.csv and *.txt appear both under "Tableur" and under "Pasco
// capstone": the extension alone does not tell which entry was chosen. In "*.?mbl" the question
// mark stands for exactly one character, so "a.xmbl" matches and "a.mbl" does not.
inline constexpr std::string_view MsgFiltreOuvrir =
    "Vexmetra Windows (*.kv3 *.kvx);;Tableur txt ou csv (*.txt *.csv);;Audio (*.wav *.mp3);;Video (*.avi *.mpg);;"
    "Pasco capstone (*.csv *.txt);;Jeulin (*.lab);;Compteur (*.cpt);;Logger (*.?mbl);;CCD Micrelec (*.eps);;"
    "Spectre FITS (*.fit *.fits);;Votable IMCE (*.xml);;Vexmetra Dos (*.kvd);;Keysight HDF (*.h5)";
// Here *.kv3 and *.kvx are separate entries, while the opening filter has them in one: the entry
// chosen for saving tells the two formats apart.
inline constexpr std::string_view MsgFiltreSauver =
    "Vexmetra (*.kv3);;Texte avec tabulation (*.txt);;OpenOffice, CSV (*.csv);;Vexmetra XML (*.kvx)";

// quantities window
inline constexpr std::string_view MsgGrandeurs = "Grandeurs";
inline constexpr std::string_view MsgOngletParametres = "Paramètres";
inline constexpr std::string_view MsgOngletTableau = "Tableau";
inline constexpr std::string_view MsgOngletExpressions = "Expressions";
inline constexpr std::string_view MsgHintMemo =
    "Tapez ici les expressions des grandeurs à calculer. Ex. y=2*x+3 crée y";
inline constexpr std::string_view MsgMiseAJour = "Mise à jour";
inline constexpr std::string_view MsgHintMiseAJour =
    "Calcule les grandeurs créées ou modifiées (raccourci : F2 ou Enter pavé numérique)";
inline constexpr std::string_view MsgBtnAngle = "Angle";
inline constexpr std::string_view MsgRadian = "Radian";
inline constexpr std::string_view MsgDegre = "Degré";
inline constexpr std::string_view MsgBtnPrefixe = "Préfixe";
inline constexpr std::string_view MsgCalculSans = "calcul SANS";
inline constexpr std::string_view MsgCalculAvec = "calcul AVEC";
// Completes either of the two texts above, hence the leading space: "calcul SANS prise en compte
// des coefficients d'unité".
inline constexpr std::string_view MsgPriseEnCompte = " prise en compte des coefficients d'unité";
// Names the place of the setting in words, so it has to follow if that option is moved or renamed.
inline constexpr std::string_view MsgAttentionCoeffUnite =
    "Attention : les calculs ne prennent pas en compte les coefficients d'unité (Options/Calcul)";
inline constexpr std::string_view MsgQuestionCoeffAvec = "Prise en compte des coeff. d'unité";
inline constexpr std::string_view MsgQuestionCoeffSans = "Non prise en compte des coeff. d'unité";
inline constexpr std::string_view MsgAngleEnRadian = "Angle en radian";
inline constexpr std::string_view MsgAngleEnDegre = "Angle en degré";
inline constexpr std::string_view MsgPassageRadian = "Passage en radian";
// States that degrees are in force, so it is true only while they are; it does not suit a change
// the other way.
inline constexpr std::string_view MsgQuestionRadian = "Actuellement en degré. Passage en radian ?";
inline constexpr std::string_view MsgDonnezValeur = "Donnez une valeur aux paramètres";
// Refers to the tab captioned by MsgOngletParametres; a new caption there has to be repeated here.
inline constexpr std::string_view MsgDonnezValeurInitiale = "Donnez une valeur initiale dans l'onglet paramètres";
inline constexpr std::string_view MsgVariableControle = "Variable de contrôle";
inline constexpr std::string_view MsgRemplissageExponentiel = "Remplissage exponentiel";
inline constexpr std::string_view MsgPagesIndependantes = "Pages indépendantes";
inline constexpr std::string_view MsgEchantillonnage = "Echantillonnage";
inline constexpr std::string_view MsgNom = "Nom";
inline constexpr std::string_view MsgUnite = "Unité";
inline constexpr std::string_view MsgMini = "Mini";
inline constexpr std::string_view MsgMaxi = "Maxi";
inline constexpr std::string_view MsgUniteNonReconnue = "Unité non reconnue vous confirmez ?";
inline constexpr std::string_view MsgSimulationNombre = "Nombre mal écrit";
// The wording rules out zero only: a negative step is still a valid answer to it.
inline constexpr std::string_view MsgSimulationPas = "Le pas doit être un nombre non nul";
inline constexpr std::string_view MsgSimulationNmes = "Le nombre de points doit être un nombre entier";
inline constexpr std::string_view MsgBtnTrier = "Trier";
inline constexpr std::string_view MsgBtnSupLigne = "Sup. ligne";
inline constexpr std::string_view MsgBtnRaz = "RàZ";
inline constexpr std::string_view MsgBtnIncertitudes = "Incertitudes";
inline constexpr std::string_view MsgBtnIncertitude = "Incertitude";
inline constexpr std::string_view MsgBtnRecalculer = "Recalculer";
inline constexpr std::string_view MsgSuppressionDonnees = "Suppression des données sélectionnées";
inline constexpr std::string_view MsgEffacementPage = "Effacement de la page courante";
// The limit is written out as text, 1 048 576 being 2 to the power 20. A change of the real limit
// does not reach this message, nor the 32 pages of the next one.
inline constexpr std::string_view MsgMaxPoints = "Nombre maximum de points atteint : 1 048 576";
inline constexpr std::string_view MsgMaxPages = "Nombre maximum de pages atteint : 32";
inline constexpr std::string_view MsgPage = "Page";
inline constexpr std::string_view MsgNumero = "n°";
// Begins with the bar, so the short part is empty and only the long one has words. The \r\n splits
// that part into two lines, and the space after "unité," keeps the two literals from running
// together.
inline constexpr std::string_view MsgHintCellule =
    "|Clic droit : menu local ; F2 : édition d'une cellule\r\nDouble-clic dans l'en-tête : modification unité, "
    "incertitude";
inline constexpr std::string_view MsgHintEntete = "|Double-clic dans l'en-tête pour modifier unité ; incertitude";
