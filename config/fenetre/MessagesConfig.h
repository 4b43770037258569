/*
 * Holds, as compile-time constants, the French wording of the configuration window, its colours
 * dialog and its help window. The windows pick a text by name, or by index in the arrays, and
 * convert it for Qt. The order inside an array is therefore part of its meaning, since several
 * indices stand for stored values such as a module's bit or a pen style. An ampersand marks the
 * shortcut letter, and a hint may carry two texts parted by a bar.
 */
#pragma once
// French texts of the configuration program's windows.
#include <array>
#include <string_view>

// The views point at literals, which live as long as the program, so they can be kept without
// copying. Their lengths count bytes, not letters: in UTF-8 an é takes two.
inline constexpr std::string_view MsgTitreApplication = "Configuration Vexmetra";
inline constexpr std::string_view MsgPlacerConfig = "Placer configvexmetra dans le répertoire de vexmetra";
inline constexpr std::string_view MsgTitreOptionsConfig = "Options de Vexmetra (20/03/2019)";

// Tab order of the main window, counted from 0: index 5 is Préférences. The size is written by
// hand; one text too many does not compile, but one too few silently leaves an empty view at the
// end.
inline constexpr std::array<std::string_view, 9> MsgPages = {
    "Calcul",  "Affichage", "Fichiers, répertoires", "Imprimante", "Acquisition", "Préférences", "Graphique",
    "Fenêtres", "Modélisation"};
// Writes the general file and the user's file. When the general file cannot be written, the user's
// is written all the same, the error is shown and the window stays open.
inline constexpr std::string_view MsgConfigure = "&Configure";
// Deletes the general file and then closes the window; a file that cannot be deleted is reported
// and the window stays.
inline constexpr std::string_view MsgLibere = "&Libère";
inline constexpr std::string_view MsgAbandon = "&Abandon";
inline constexpr std::string_view MsgAide = "&Aide";
// In the colours dialog only this button hands over the axis, tangent and reticle settings. Page,
// curve and model styles are stored as they change, so leaving by &Abandon does not undo them.
inline constexpr std::string_view MsgOK = "&OK";
// The part before the bar is the tooltip, the part after it goes to the hint panel. With nothing
// before the bar, as here, the tooltip shows the second part too.
inline constexpr std::string_view HintConfigure = "|Force la configuration de tous les utilisateurs du poste";
inline constexpr std::string_view HintLibere = "|Laisse les utilisateurs libres";
inline constexpr std::string_view MsgAdministrateur =
    "Il peut être nécessaire de se connecter en tant qu'administrateur pour configurer";
// Worded as the opposite of what is stored: ticking the box writes OptionsPermises=0.
inline constexpr std::string_view MsgBlocageOptions = "Blocage du menu options";

// "Calcul"
inline constexpr std::string_view MsgDegreDerivee = "Méthode de calcul de la dérivée : type de lissage";
// Button ids start at 0 but the stored degree at 1, so &Cubique is button 2 and degree 3.
inline constexpr std::array<std::string_view, 3> MsgDegres = {"&Affine", "&Parabolique", "&Cubique"};
// The arrows move by two and stop at 11 above, and below at 3 for an affine smoothing or 5 for a
// cubic one. Choosing &Cubique with 3 points raises the count to 5.
inline constexpr std::string_view MsgNbreDerivee = "Nombre de points pour le calcul de la dérivée";
inline constexpr std::string_view MsgOrdreLissage = "Ordre du lissage des courbes";
inline constexpr std::string_view HintOrdreLissage = "|Plus l'ordre est grand, plus le lissage est proche des points";
inline constexpr std::string_view MsgAngleEnDegre = "Angle en degré";
inline constexpr std::string_view MsgExtrapole = "Calcul de la dérivée aux points extrêmes";

// "Affichage"
inline constexpr std::string_view MsgTaillePoliceEcran = "Taille de la police écran";
// Stored as Fonte in [Impression], whereas the screen size is Taille in [Fonte].
inline constexpr std::string_view MsgTaillePoliceImpr = "Taille de la police imprimante";
// The only two sizes on offer: a file holding 8 shows 12, and 12 is what gets written back.
inline constexpr std::array<std::string_view, 2> MsgTailles = {"10", "12"};
inline constexpr std::array<std::string_view, 6> MsgCouleursTexte = {"Nom",      "Commentaire", "Expression",
                                                                     "Unité",    "Résultat",    "Valeur non exp."};
// Mixes Latin and Greek letters, a superscript and a subscript, so that the sample shows how a
// chosen font renders each of them.
inline constexpr std::string_view MsgEchantillon = "Aa Bb Cc λ⁴ Ω α₅";
inline constexpr std::string_view MsgChoixPolice = "Choix de la police graphique";
inline constexpr std::string_view MsgChiffresSignif = "Nombre de chiffres significatifs par défaut";
inline constexpr std::string_view MsgGraduationPi = "Radian traduit en π/n";
inline constexpr std::string_view MsgMathPlayer = "MathPlayer";
inline constexpr std::string_view MsgTexteGraphe = "Taille des variables textuelles sur le graphe";
inline constexpr std::string_view MsgNbreTexte = "Nombre de texte maxi affiché";
inline constexpr std::string_view HintTaille = "Taille en %|1 = toujours 1 pixel; sinon % de la hauteur du graphe";

// "Fichiers, répertoires"
inline constexpr std::string_view MsgReseau = "Réseau : envoyer/recevoir";
// Left empty unless a folder is picked, so that the administrator's own temporary folder is not
// imposed on the other users.
inline constexpr std::string_view MsgRepTemporaire = "Répertoire temporaire";
inline constexpr std::string_view MsgChoisir = "Choisir";
inline constexpr std::string_view MsgMesDocuments = "Mes documents";
inline constexpr std::string_view HintGroupe = "Choisir|Choix du répertoire partagé";
inline constexpr std::string_view HintData = "Choisir|Choix du répertoire des données";
// The button stores an empty data folder rather than a path, which lets each user fall back on
// their own; it empties the video folder as well.
inline constexpr std::string_view HintRazData =
    "Mes documents|Le répertoire des données de Vexmetra sera \"Mes documents\" de l'utilisateur courant";
inline constexpr std::string_view HintRepertoire = "Choix du répertoire";
inline constexpr std::string_view MsgLargeur = "Largeur";
inline constexpr std::string_view MsgHauteur = "Hauteur";

// "Imprimante"
inline constexpr std::string_view MsgMonochrome = "Impression en noir et blanc";
inline constexpr std::string_view MsgGraduationCm = "Graduations centimétriques (valable aussi pour WMF)";
inline constexpr std::string_view MsgMaxCopies = "Nombre maximal de copies";
inline constexpr std::string_view MsgGrillePrint = "Impression des grilles de tableau";
inline constexpr std::string_view MsgPbMemoire = "Mémoire imprimante faible";
inline constexpr std::string_view MsgPermute = "Permute Col/Ligne des tableaux (impression, copie)";
inline constexpr std::string_view MsgEpaisseur = "Epaisseur";
inline constexpr std::array<std::string_view, 3> MsgEpaisseurs = {"Axes", "Graduations", "Courbes"};

// "Acquisition"
inline constexpr std::string_view MsgAjouterAcq = "&Ajouter acquisition";
// Removing a program from a full list of ten enables the add button again.
inline constexpr std::string_view MsgEnleverAcq = "&Enlever acquisition";
inline constexpr std::string_view MsgDataTrie = "Ne pas trier les données";
inline constexpr std::string_view MsgDataModif = "Permission de modifier les données";
inline constexpr std::string_view MsgSaveCfgAcq = "Sauver la config. de l'acquisition";
inline constexpr std::string_view MsgModeVideo = "Acquisition video";
inline constexpr std::array<std::string_view, 4> MsgModesVideo = {"Intégré ffmpeg", "Intégré media player",
                                                                  "Intégré VLC", "Tolbex"};

// "Préférences"
inline constexpr std::string_view HintModules = "|Cocher les modules qui seront accessibles";
// The position is the module's bit in Menus, so reordering or inserting would change the meaning
// of existing files. Euler, the last, is bit 17; higher bits survive a click on an item:
// 0x40000001 with item 0 unticked and item 17 ticked becomes 0x40020000.
inline constexpr std::array<std::string_view, 18> MsgModulesConfig = {
    "Fenêtre transformée de Fourier", "Fenêtre graphe des paramètres", "Fenêtre statistique",
    "Modéles prédéfinis", "Fonctions avancées (lycée)", "Utilisation des bornes", "Animation",
    "Calcul automatique des unités", "Impression du tableau des variables", "Menu choix de l'imprimante",
    "Boutons d'impression", "Acquisition en tâche de fond", "Graphe de Cornish-Bowden", "Vecteurs vitesse",
    "Niveau de gris", "Fenêtre d'aide de modélisation", "Liste des fichiers récent", "Méthode d'Euler"};
// Sets Menus to 0x7FFFFFFF, which also turns on the bits above the listed modules.
inline constexpr std::string_view MsgTous = "&Tous";
inline constexpr std::string_view MsgAucun = "&Aucun";
inline constexpr std::string_view MsgBiochimie = "Biochimie";
// Preset 2147479551, that is 0x7FFFFFFF less 4096: everything but bit 12, the Cornish-Bowden
// graph.
inline constexpr std::string_view MsgPhysique = "Physique";
inline constexpr std::string_view MsgSauvegarde = "Sauvegarde automatique active";

// "Graphique"
inline constexpr std::string_view MsgIncertitudes = "Tracé des incertitudes";
inline constexpr std::array<std::string_view, 3> MsgIncertItems = {"Ellipse", "Barre d'erreur", "Rectangle"};
inline constexpr std::string_view MsgTaillePoints = "Taille des points par défaut";
inline constexpr std::string_view MsgEpaisseurTraits = "Epaisseur des traits";
inline constexpr std::string_view MsgUnitePar = "Unité avec parenthèses";
inline constexpr std::string_view MsgTailleEllipses = "Taille des ellipses";
inline constexpr std::array<std::string_view, 3> MsgEllipseItems = {"σ", "95%", "99%"};
inline constexpr std::string_view MsgEllipses = "Tracé des ellipses d'incertitudes (par défaut)";
inline constexpr std::string_view MsgGrille = "Tracé de grille par défaut";
inline constexpr std::string_view MsgAxesZero = "Axes passant par zéro";
inline constexpr std::string_view MsgTraceDefaut = "Tracé par défaut";
inline constexpr std::array<std::string_view, 3> MsgTraceItems = {"Segments entre points", "Points seuls",
                                                                  "Points et lissage"};
// Colours are stored with red in the lowest byte: 255 is red and 65535 is yellow.
inline constexpr std::string_view MsgCouleurAxes = "Couleur des axes";
inline constexpr std::string_view MsgCouleursCourbes = "Couleurs des courbes";

// "Fenêtres"
inline constexpr std::string_view MsgDisposition = "Disposition par défaut";
inline constexpr std::array<std::string_view, 5> MsgDispositions = {
    "Fenêtres maximisées", "Cascade", "Mosaïque verticale", "Mosaïque horizontale", "Manuelle"};
inline constexpr std::string_view MsgClavierGraphe = "Entrée des données au clavier avec graphe";

// "Modélisation"
inline constexpr std::string_view MsgModelePourCent = "Affichage écart données-modèle en %";
inline constexpr std::string_view MsgModeleManuel = "Modélisation manuelle";
inline constexpr std::string_view MsgLevenberg = "Algorithme de Levenberg-Marquardt";
inline constexpr std::string_view MsgAjusteAutoLin = "Ajustage automatique des modèles prédéfinis";
inline constexpr std::string_view MsgAjusteAutoGr = "Ajustage automatique des modèles linéaires";
inline constexpr std::string_view MsgChi2 = "Méthode des ellipses (chi2)";
inline constexpr std::string_view MsgAfficheCorrel = "Affichage du coeff. de corrélation";
inline constexpr std::string_view MsgBandeConfiance = "Affichage de la bande de confiance";
// Values read from the file are brought into range: 12 shows as 7 and is written back as 7.
inline constexpr std::string_view MsgChiffresCorrel = "Nombre de chiffres coeff. cor.";

// the colours dialog
inline constexpr std::string_view MsgTitreCouleurs = "Choix des couleurs";
// The dialog opens on index 1, &Modéles, so moving a tab changes which page comes first.
inline constexpr std::array<std::string_view, 4> MsgOngletsCouleurs = {"&Pages", "&Modéles", "Courbes", "Réticule"};
inline constexpr std::string_view MsgPagesInactives = "Pages inactives";
// Only a prefix: the entry's number is appended, as in Page n°16. Entry 0 has its own text, Pages
// inactives.
inline constexpr std::string_view MsgPageNumero = "Page n°";
inline constexpr std::array<std::string_view, 4> MsgModeles = {"Modéle 1", "Modéle 2", "Modéle 3", "Modéle 4"};
// These follow the four models in the row of colour boxes but are numbered negatively in the
// settings: box 5 is Superposition 2, held as model -2 and written under both M-2 and S2.
inline constexpr std::array<std::string_view, 4> MsgSuperpositions = {"Superposition 1", "Superposition 2",
                                                                      "Superposition 3", "Superposition 4"};
// Shown from 1 while the settings count from 0: curve 2 is Courbes[1], and its colour is written
// as O2.
inline constexpr std::string_view MsgNumeroCourbe = "Numéro de courbe";
inline constexpr std::string_view MsgCourbesEpaisses = "Courbes en trait épais";
inline constexpr std::string_view HintCourbesEpaisses = "|Fonte en gras et lignes épaisses";
inline constexpr std::string_view MsgTangente = "Tangente";
inline constexpr std::string_view MsgReticule = "Réticule";
inline constexpr std::string_view MsgFondTexte = "Fond du texte";
// The order must match the numbers taken by ImageTrait, because the index is what gets stored:
// choosing Tiret point for the reticle writes 3.
inline constexpr std::array<std::string_view, 5> MsgStylesTrait = {"Plein", "Tirets", "Pointillés", "Tiret point",
                                                                   "Mixte"};

// the help window
inline constexpr std::string_view MsgTitreAide = "Aide configuration Vexmetra";
