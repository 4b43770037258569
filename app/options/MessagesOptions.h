/*
 * Gives the dialogs their wording as compile-time views over string literals, so nothing is built
 * at start-up, no call order matters and the characters live as long as the program. Being inline,
 * each constant can be included from several source files without clashing definitions. Single
 * texts are picked by name, while choice lists are arrays picked by position, so the order inside
 * an array carries meaning and is not free to change. Accented and Greek letters take several
 * bytes in UTF-8, so the size of a view is not its number of visible characters.
 */
#pragma once
// French texts of the options, the universal constants, the default colours and the auto-save recovery.
#include <array>
#include <string_view>

// universal constants
inline constexpr std::string_view MsgTitreConstantes = "Constantes universelles";
inline constexpr std::string_view MsgConstTitre = "Titre";
inline constexpr std::string_view MsgConstAide = "Aide";
inline constexpr std::string_view MsgConstValeur = "Valeur";
// Reads as an unfinished sentence: MsgConstExemple supplies the form it announces, a name, an
// equals sign, a value, then an underscore before the unit. Reword the two together.
inline constexpr std::string_view MsgConstForme = "La valeur doit être écrite sous la forme";
inline constexpr std::string_view MsgConstExemple = "nom=valeur_unit";
inline constexpr std::string_view MsgConstEnregistrer = "Enregistrer";
inline constexpr std::string_view MsgConstDefaut = "&Défaut";
// The final space is part of the text, since the sentence stops at "dans" and needs the place to
// follow it. Trimming it would glue the two together.
inline constexpr std::string_view MsgConstantesNonSauvees = "Impossible d'enregistrer les constantes dans ";
// Ends with a colon and a space so that what is at fault can follow. The case it words is two
// names such as "Ab" and "AB", equal once capitals are ignored.
inline constexpr std::string_view MsgConstantesCasse =
    "Deux constantes ne peuvent différer seulement par les majuscules : ";

// auto-save recovery
inline constexpr std::string_view MsgMenuEdition = "&Edition";
inline constexpr std::string_view MsgMenuRecuperation = "Récupération sauvegarde auto.";

// common buttons
inline constexpr std::string_view MsgBoutonOK = "&OK";
inline constexpr std::string_view MsgBoutonAbandon = "&Abandon";
inline constexpr std::string_view MsgBoutonAide = "&Aide";

// options dialog
inline constexpr std::string_view MsgTitreOptions = "Options";
inline constexpr std::string_view MsgOngletCalcul = "Calcul";
inline constexpr std::string_view MsgOngletAffichage = "Affichage";
inline constexpr std::string_view MsgOngletRepertoires = "Répertoires";
inline constexpr std::string_view MsgOngletImprimante = "Imprimante";
inline constexpr std::string_view MsgOngletAcquisition = "Acquisition";
inline constexpr std::string_view MsgOngletPreferences = "Préférences";
inline constexpr std::string_view MsgOngletGraphique = "Graphique";

inline constexpr std::string_view MsgDeriveeMethode = "Méthode de calcul de la dérivée : type de lissage";
// The position is one less than the degree of the smoothing polynomial: index 0 is a straight line
// (degree 1), index 1 a parabola (degree 2), index 2 a cubic (degree 3). The three letters after
// the ampersands, A, P and C, differ, which keeps keyboard access unambiguous within the group.
inline constexpr std::array<std::string_view, 3> MsgDeriveeDegres = {"&Affine", "&Parabolique", "&Cubique"};
inline constexpr std::string_view MsgDeriveeNombre = "Nombre de points pour le calcul pour la dérivée";
inline constexpr std::string_view MsgOrdreLissage = "Ordre de lissage par défaut";
inline constexpr std::string_view MsgAngleDegre = "Angle en degré";
inline constexpr std::string_view MsgDeriveeExtrapole = "Calcul de la dérivée aux points extrêmes";
inline constexpr std::string_view MsgTaillePoliceCalcul = "Taille de la police des zones de calcul";
inline constexpr std::string_view MsgModelisation = "Modélisation";
inline constexpr std::string_view MsgAjusteAutoGr = "Ajustage automatique des modèles prédéfinis";
inline constexpr std::string_view MsgAjusteAutoLin = "Ajustage automatique des modèles linéaires";
inline constexpr std::string_view MsgChi2 = "Utilisation des incertitudes (χ²)";
inline constexpr std::string_view MsgLevenberg = "Algorithme de Levenberg-Marquardt";
inline constexpr std::string_view MsgUniteSI = "Calcul avec prise en compte des préfixes d'unité";
inline constexpr std::string_view MsgNonDefNulle = "Valeur de x[i] lorsque i est incorrect";
// The position is not the value offered: index 0 stands for NaN and index 1 for zero. NaN spreads
// through arithmetic and so marks results that used a point out of range, whereas zero lets a sum
// go on as if the point added nothing.
inline constexpr std::array<std::string_view, 2> MsgNonDefItems = {"Nan (dérivation ...)", "0 (filtre ...)"};
inline constexpr std::string_view MsgGestionConstantes = "Gestion des constantes universelles";

inline constexpr std::string_view MsgChiffresSignif = "Nombre de chiffres significatifs par défaut";
// Values that were not measured; their colour is kept in TOptionsProgramme::CouleurNonExp, which
// starts as the grey 0x808080, while CouleurExp for expressions starts as 0.
inline constexpr std::string_view MsgValeurNonExp = "Valeur non exp.";
inline constexpr std::string_view MsgExpression = "Expression";
inline constexpr std::string_view MsgPoliceGraphique = "Choix de la police graphique";
// Mixes Latin and Greek letters with a superscript minus and a superscript two, so a font lacking
// the signs needed for quantities and units shows it at once. Keep all these kinds of character if
// the sample changes.
inline constexpr std::string_view MsgEchantillonPolice = "Aa Bb αλΩ ms⁻²";
inline constexpr std::string_view MsgVariablesTextuelles = "Graphe avec variables textuelles";
inline constexpr std::string_view MsgTailleTexte = "Taille du texte  (% du graphe)";
inline constexpr std::string_view MsgNombreTexte = "Nombre maxi affiché";
inline constexpr std::string_view MsgMathPlayer = "MathPlayer";
inline constexpr std::string_view MsgClavierGraphe = "Entrée des données au clavier avec graphe";

inline constexpr std::string_view MsgRepPartage = "Répertoire partagé";
// The auto-save writes its copy in the temporary folder; when that folder is empty it has no file
// name and writes nothing.
inline constexpr std::string_view MsgRepTemp = "Répertoire temporaire";
inline constexpr std::string_view MsgRepData = "Répertoire des données";
// This folder can come back empty without the user clearing it: the start-up reading empties it
// when it does not exist on the disk.
inline constexpr std::string_view MsgRepVideo = "Répertoire des vidéos";
inline constexpr std::string_view MsgRepSon = "Répertoire des sons";
inline constexpr std::string_view MsgRepImages = "Répertoire des images";
inline constexpr std::string_view MsgRepPython = "Répertoire de Python";
inline constexpr std::string_view MsgChoisir = "Choisir";
inline constexpr std::string_view MsgChoixDuRepertoire = "Choix du répertoire";
inline constexpr std::string_view MsgDefaut = "Défaut";

inline constexpr std::string_view MsgCopiesMax = "Nombre maximal de copies";
inline constexpr std::string_view MsgTaillePolice = "Taille de la police";
inline constexpr std::string_view MsgPermute = "Permute Col/Ligne des tableaux (impression, copie)";
inline constexpr std::string_view MsgImpressionGrille = "Impression des grilles de tableau";
inline constexpr std::string_view MsgMonochrome = "Forcer impression monochrome";

// The user's list of programs is not merged with the administrator's: a list in the general file
// replaces it.
inline constexpr std::string_view MsgAjouterAcquisition = "&Ajouter acquisition";
inline constexpr std::string_view MsgEnleverAcquisition = "&Enlever acquisition";
inline constexpr std::string_view MsgTitreProgAcquisition = "Programme d'acquisition";
// Ends with a colon and a space, ready for the refused file to be named after it.
inline constexpr std::string_view MsgPasExecutable = "Ce fichier n'est pas un programme d'acquisition accepté : ";
inline constexpr std::string_view MsgDataModif = "Permission de modifier les données";
inline constexpr std::string_view MsgSaveCfgAcq = "Sauver la config. de l'acquisition";
// The wording is negative, and so is the option: DataTrie set to true means that new documents are
// not sorted, despite its name. It starts as false, so new documents are sorted unless this is
// chosen.
inline constexpr std::string_view MsgDataTrie = "Ne pas trier les données";
// First half of one sentence, completed by MsgConfigBloquee2. The space between "sauvée" and "car"
// is held here, at the end, so joining the halves needs no separator and adding one would double
// it.
inline constexpr std::string_view MsgConfigBloquee1 = "La configuration ne sera pas sauvée ";
inline constexpr std::string_view MsgConfigBloquee2 = "car bloquée par l'administrateur";

inline constexpr std::string_view MsgCocherModules = "Cocher les modules qui seront accessibles";
// The positions run from 0 for the Fourier window to 17 for Euler's method. The declared size
// catches one extra entry at compile time but not a forgotten one: with 17 texts the array still
// compiles and its last view is empty. Change the size and the list together, and remember that an
// insertion in the middle shifts the positions of the entries after it.
inline constexpr std::array<std::string_view, 18> MsgModules = {
    "Fenêtre transformée de Fourier", "Fenêtre graphe des paramètres", "Fenêtre statistique",
    "Modéles prédéfinis", "Fonctions avancées (lycée)", "Utilisation des bornes", "Animation",
    "Calcul automatique des unités", "Impression du tableau des variables", "Menu choix de l'imprimante",
    "Boutons d'impression", "Acquisition", "Graphe de Cornish-Bowden", "Vecteurs vitesse/accélération",
    "Niveau de gris", "Fenêtre d'aide de modélisation", "Liste des fichiers récents", "Méthode d'Euler"};
// This choice also changes TetatOptions::MenuW, which otherwise holds the module set as it was
// read.
inline constexpr std::string_view MsgTous = "&Tous";
inline constexpr std::string_view MsgAucun = "&Aucun";
inline constexpr std::string_view MsgBiochimie = "Biochimie";
inline constexpr std::string_view MsgPhysique = "Physique";

inline constexpr std::string_view MsgTraceDefaut = "Tracé par défaut";
inline constexpr std::array<std::string_view, 3> MsgTraceItems = {"Segments entre points", "Points seuls",
                                                                  "Points et lissage"};
inline constexpr std::string_view MsgGrilleDefaut = "Tracé de grille par défaut";
inline constexpr std::string_view MsgAxesZero = "Axes passant par zéro";
// Drawing the uncertainties is not fully independent of the fit: after the settings are read, a
// fit that uses uncertainties turns their drawing on.
inline constexpr std::string_view MsgTraceIncertitudes = "Tracé des incertitudes";
inline constexpr std::array<std::string_view, 3> MsgIncertItems = {"Ellipse", "Barre d'erreur", "Rectangle"};
inline constexpr std::string_view MsgTailleEllipses = "Taille des ellipses";
inline constexpr std::array<std::string_view, 3> MsgEllipseItems = {"u", "2.u", "3.u"};
inline constexpr std::string_view MsgOrdreSpline = "Ordre du lissage des courbes";
inline constexpr std::string_view MsgTaillePoints = "Taille des points par défaut";
inline constexpr std::string_view MsgGraduationPi = "Radian traduit en π/n";
inline constexpr std::string_view MsgItalique = "Grandeurs en italique";
inline constexpr std::string_view MsgFormatCopie = "Format de la copie des graphes";
// EMF is the one vector format in the list, so it can be enlarged without blurring. The other
// three are pixel images, and among them Jpeg loses detail around thin lines and text.
inline constexpr std::array<std::string_view, 4> MsgFormatItems = {"EMF", "Jpeg", "Bitmap", "Png"};
inline constexpr std::string_view MsgUnitePar = "Unité avec parenthèse";
inline constexpr std::string_view MsgCouleursCourbes = "Couleurs, motifs des courbes";
inline constexpr std::string_view MsgFenetres = "Fenêtres";
// Five entries for the five layouts, 0 to 4, that TOptionsProgramme::Disposition can take, with 0
// as its starting value. Adding a layout means widening that range as well.
inline constexpr std::array<std::string_view, 5> MsgFenetresItems = {"Maximisées", "Cascade", "Mosaïq. vert.",
                                                                     "Mosaïq. horiz.", "Manuelle"};

// colour options dialog
inline constexpr std::string_view MsgTitreCouleurs = "Choix des couleurs par défaut";
inline constexpr std::string_view MsgOngletPages = "&Pages";
inline constexpr std::string_view MsgOngletModeles = "&Modéles";
inline constexpr std::string_view MsgOngletCourbes = "Courbes";
inline constexpr std::string_view MsgOngletReticule = "Réticule";
inline constexpr std::string_view MsgNumeroPage = "Numéro de page";
// Zero is reserved for inactive pages, which fits the numbering of real pages from 1.
inline constexpr std::string_view MsgPageInactive = "(0 = page inactive)";
inline constexpr std::string_view MsgCouleur = "Couleur";
inline constexpr std::string_view MsgStyleTrait = "Trait";
inline constexpr std::string_view MsgMotif = "Motif";
inline constexpr std::array<std::string_view, 5> MsgStylesTrait = {"Plein", "Tirets", "Pointillés", "Tiret point",
                                                                   "Mixte"};
// The two outlined shapes have their filled forms three places further on: "Cercle" at 2 and
// "Disque" at 5, "Carré" at 3 and "Carré plein" at 6.
inline constexpr std::array<std::string_view, 7> MsgMotifs = {"Croix",  "Croix diag", "Cercle",     "Carré",
                                                              "Losange", "Disque",     "Carré plein"};
inline constexpr std::string_view MsgRaz = "RàZ";
inline constexpr std::string_view MsgReperagePages = "Repérage des pages";
// These repeat the words of MsgStyleTrait, MsgMotif and MsgCouleur as separate literals, so a
// change of term has to be made in both places.
inline constexpr std::array<std::string_view, 3> MsgReperageItems = {"Trait", "Motif", "Couleur"};
// The number shown is the position plus one: index 2 reads "Modéle 3". The same holds for
// MsgSuperpositions, which also has four entries.
inline constexpr std::array<std::string_view, 4> MsgModeles = {"Modéle 1", "Modéle 2", "Modéle 3", "Modéle 4"};
inline constexpr std::array<std::string_view, 4> MsgSuperpositions = {"Superposition 1", "Superposition 2",
                                                                      "Superposition 3", "Superposition 4"};
inline constexpr std::string_view MsgNumeroCourbe = "Numéro de courbe";
inline constexpr std::string_view MsgCouleurGrille = "Couleur de la grille";
inline constexpr std::string_view MsgEpaisseurTraits = "Epaisseur des traits";
inline constexpr std::string_view MsgEpaisseurGrilles = "Epaisseur des grilles";
inline constexpr std::string_view MsgTailleGraduations = "Taille des graduations";
inline constexpr std::string_view MsgTangente = "Tangente";
inline constexpr std::string_view MsgMethode = "Méthode";
// Same word as the tab title MsgOngletReticule but a constant of its own, so either can be
// reworded alone.
inline constexpr std::string_view MsgReticule = "Réticule";
inline constexpr std::string_view MsgFondTexte = "Fond du texte";
inline constexpr std::string_view MsgEtiquette = "Etiquette";
