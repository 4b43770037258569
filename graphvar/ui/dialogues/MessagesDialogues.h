/*
 * Holds the texts the dialogs display as compile-time constants, grouped by dialog, with nothing
 * to run or initialise. The arrays give the choices of a list or the headings of a table without
 * any key, so a text is tied to its meaning by position alone, and a new entry placed in the
 * middle shifts those after it. An "&" marks the next letter as the keyboard shortcut when Qt
 * shows the text on a button or box. Because the constants are inline, the sources that include
 * them share one definition.
 */
#pragma once
// The French texts of the variables graph's dialogs: coordinates, manual scale, curve properties, animation,
// vectors and page identification. Tests compare them exactly. A "|" separates a short hint from the long one.
#include "graphvar/ui/fenetre/MessagesGrapheVariab.h"

// --- coordinates dialog ---
inline constexpr const char* TxtCoordonneesGraphe = "Coordonnées du graphe";
inline constexpr const char* TxtAbscisse = "Abscisse";
inline constexpr const char* TxtOrdonnee = "Ordonnée";
inline constexpr const char* TxtRayon = "Rayon";
inline constexpr const char* TxtEchelle = "Echelle";
inline constexpr const char* TxtGraduation = "Graduation";
// Including zero stretches the range to reach it: data from 5 to 8 is drawn from 0 to 8. A
// logarithmic axis has no zero to include.
inline constexpr const char* TxtZeroInclus = "Zéro inclus";
inline constexpr const char* TxtGraduationsX[] = {"linéaire", "log.", "inverse"};
// The first three entries repeat those of TxtGraduationsX in the same order, so indexes 0 to 2
// mean the same on both axes; 3 and 4 exist for Y only.
inline constexpr const char* TxtGraduationsY[] = {"linéaire", "log.", "inverse", "décibel", "bits"};
inline constexpr const char* TxtMondes[] = {"à gauche", "à droite", "sans"};
inline constexpr const char* TxtAxeXInverse = "axe X inversé";
inline constexpr const char* TxtAxeYInverse = "axe Y inversé";
inline constexpr const char* TxtMinidB = "Mini";
// On a polar plot a zero radius is the centre, so this text describes the value drawn there, not a
// bound on an axis.
inline constexpr const char* HintZeroPolaire = "Zéro|Valeur correspondante à un rayon nul";
inline constexpr const char* HintMinidB = "Minimum|Valeurs inférieures à ce mini non prises en compte";
// The final space is part of the text: it separates the words from the name that completes them.
inline constexpr const char* TxtOptionsRepresentation = "Options de représentation de ";
inline constexpr const char* TxtLigne = "Ligne";
inline constexpr const char* TxtPoint = "Point";
// Shannon interpolation rebuilds a curve between samples, and is exact only if the sampling rate
// exceeds twice the signal's highest frequency.
inline constexpr const char* TxtLignes[] = {"Segments", "Modèle", "Lissage", "Interpol. Shannon"};
inline constexpr const char* HintObligatoire = "Obligatoire (modélisation en cours)";
// Thirteen patterns, indexes 0 to 12; the uncertainty entry is number 7 and the last one, 12.
inline constexpr const char* TxtMotifs[] = {"Croix",     "Croix diag.", "Cercle",   "Carré",       "Losange",
                                            "Disque",    "Carré plein", "Incertitude", "Echantillon", "Barre",
                                            "Trait",     "Pixel",       "Reticule"};
// The first four follow the order of Qt's SolidLine, DashLine, DotLine and DashDotLine. Qt numbers
// them from 1, with 0 for no pen, so an index here needs 1 added before it can serve as a pen
// style.
inline constexpr const char* TxtStyles[] = {"Plein", "Tirets", "Pointillés", "Tiret point", "Mixte"};
inline constexpr const char* HintEllipse = "Ellipse d'incertitude";
inline constexpr const char* HintMotif = "Motif du point";
inline constexpr const char* TxtTaille = "Taille";
inline constexpr const char* TxtCouleur = "Couleur";
inline constexpr const char* TxtStyle = "Style";
inline constexpr const char* TxtDegrePolynome = "Degré du polynôme";
inline constexpr const char* TxtSansModelisation = "&Sans modélisation";
inline constexpr const char* TxtPas = "Pas";
inline constexpr const char* TxtQuadrillage = "Tracé de grille";
inline constexpr const char* TxtPolaire = "Polaire";
// One unit has the same length on both axes, so a circle looks round.
inline constexpr const char* TxtOrthonorme = "Axes orthonormés";
inline constexpr const char* TxtMemeZero = "Zéros Y identiques";
inline constexpr const char* TxtAnalyseur = "Courbes séparées (et non superposées)";
inline constexpr const char* TxtMemeEchelle = "Echelles identiques";
inline constexpr const char* TxtZeroGradue = "Axes passant par zéro";
inline constexpr const char* TxtAbscisseUnique = "Abscisse unique";
inline constexpr const char* TxtSuperPages = "Superposition des pages";
inline constexpr const char* TxtConfigPage = "graphique lié à la page";
inline constexpr const char* TxtFilDeFer = "Fil de fer";
inline constexpr const char* TxtEchelleBloquee = "Echelle bloquée";
inline constexpr const char* TxtEchelleAutomatique = "Echelle automatique";
inline constexpr const char* TxtAjouterCourbe = "&Ajouter une courbe";
inline constexpr const char* TxtSupprimer = "&Supprimer";
inline constexpr const char* TxtPlusOptions = "Plus d'options";
inline constexpr const char* TxtMoinsOptions = "Moins d'options";
inline constexpr const char* TxtEpaisseurTraits = "Epaisseur des traits";
inline constexpr const char* TxtCouleursTailles = "Couleurs, tailles ...";
inline constexpr const char* HintCouleursTailles = "Couleurs, motifs des courbes";
inline constexpr const char* TxtOK = "&OK";
inline constexpr const char* TxtAbandon = "&Abandon";
inline constexpr const char* TxtAide = "&Aide";
inline constexpr const char* TxtFermer = "&Fermer";
// detail tabs
inline constexpr const char* TxtMecanique = "Mécanique";
inline constexpr const char* TxtOptique = "Optique";
inline constexpr const char* TxtChimie = "Chimie";
inline constexpr const char* TxtTexte = "Texte";
inline constexpr const char* TxtAstronomie = "Astronomie";
inline constexpr const char* TxtVitesse = "Vitesse";
inline constexpr const char* TxtAcceleration = "Accélération";
inline constexpr const char* TxtOptions = "&Options";
inline constexpr const char* TxtCoordonneesIncorrectes = "Coordonnées incorrectes";
// Nothing stands before the "|", so the short hint is empty and only the long one has words.
// HintOrdreLissage and HintOrdreSpline are built the same way.
inline constexpr const char* HintCoordonneesIncorrectes =
    "|Les coordonnées doivent être différentes de la première colonne (temps?)";
inline constexpr const char* HintNonPrevuParam = "Non prévu dans le graphe des paramètres";
inline constexpr const char* TxtNiveauGris = "Niveau de gris";
inline constexpr const char* TxtContrasteFaible = "Contraste faible";
inline constexpr const char* TxtContrasteEleve = "élevé";
inline constexpr const char* TxtIndicateur = "Indicateur";
inline constexpr const char* TxtSpectre = "Spectre";
inline constexpr const char* TxtOptionsIndicateur[] = {"Zone de virage", "Echelle de teinte", "Nom"};
inline constexpr const char* TxtConfigIndicateur = "Indicateurs ...";
inline constexpr const char* TxtTailleTexteGraphe = "Taille du texte (% du graphe)";
inline constexpr const char* TxtNbreMaxiAffiche = "Nombre maxi affiché";
// pages
inline constexpr const char* TxtGestionPages = "Gestion des pages";
inline constexpr const char* TxtReperePage = "Repérage des pages par ";
inline constexpr const char* TxtReperages[] = {"le style de trait", "le motif", "la couleur"};
inline constexpr const char* TxtSelection = "Sélection";
inline constexpr const char* TxtChoixPagesGraphe = "Choix des pages affichées sur le graphe";
// The spelling, without a space after the colon, has to agree with the prefix that EntreeListe
// ignores, where "Cte:g" and "g" name the same entry.
inline constexpr const char* TxtPrefixeCte = "Cte:";

// --- manual scale ---
inline constexpr const char* TxtDefinitionEchelle = "Definition et blocage de l'échelle";
// The empty first heading stands over the column of row names and keeps the others in place:
// "Minimum" is column 1 and "Nbre div." column 4.
inline constexpr const char* TxtMinMaxEntetes[] = {"", "Minimum", "Maximum", "Grad.", "Nbre div."};
inline constexpr const char* TxtGraduationAuto = "Graduation automatique";
inline constexpr const char* TxtAutoCellule = "Auto";
inline constexpr const char* TxtEchelleAutoBtn = "Echelle &Auto.";
inline constexpr const char* HintEchelleAutoBtn = "Echelle auto.|Retour à l'échelle automatique";
// The leading space belongs to the text, since a suffix is joined directly to what precedes it.
inline constexpr const char* TxtSuffixeTemps = " (Mod)";

// --- curve properties ---
inline constexpr const char* TxtInformation = "Information";
inline constexpr const char* TxtCaracteristiquesDe = "Caractéristiques de ";
// For a sine of amplitude 2 centred on zero, over whole periods, peak to peak is 4, the effective
// value about 1.41 and the mean 0.
inline constexpr const char* TxtGrandeursCourbe[] = {"Période", "Fréquence", "Crête à crête", "Efficace", "Moyenne"};
inline constexpr const char* TxtInconnu = "?";
inline constexpr const char* TxtLissage = "Lissage";
inline constexpr const char* TxtNombrePoints = "Nombre de points";
// The time constant grows with both factors: N = 5 with samples 2 ms apart gives tau = 10 ms.
inline constexpr const char* HintOrdreLissage = "|Filtrage d'ordre 1 avec tau=N*deltat";
inline constexpr const char* TxtMethodeDerivee = "Méthode de calcul de la dérivée";
inline constexpr const char* TxtPointsUtilises = "Nombre de points utilisés";
inline constexpr const char* TxtTypeLissage = "Type de lissage";
// The polynomial degree is the index plus one: 0 is affine (degree 1), 2 is cubic (degree 3).
inline constexpr const char* TxtDegres[] = {"&Affine", "&Parabolique", "&Cubique"};
// The first and last points have neighbours on one side only, so a derivative taken from points
// around them needs a separate choice there.
inline constexpr const char* TxtExtrapoleDerivee = "Calcul de la dérivée aux points extrêmes";
inline constexpr const char* TxtLissageBspline = "Lissage par une B-spline";
inline constexpr const char* TxtOrdreLissage = "Ordre de lissage";
inline constexpr const char* HintOrdreSpline = "|Plus l'ordre est grand, plus le lissage est proche des points";
inline constexpr const char* TxtVariableTexte = "Variable texte";
inline constexpr const char* TxtTailleTexte = "Taille du texte ";
inline constexpr const char* TxtNbreMaxiAfficher = "Nombre maxi à afficher";

// --- animation ---
inline constexpr const char* TxtReglageAnimation = "Réglage des paramètres d'animation";
// Six columns, the first without a heading; "Exp." is column 5 and takes the yes or no that
// TxtAnimMemo explains.
inline constexpr const char* TxtAnimEntetes[] = {"", "Début", "Fin", "Pas", "Actif", "Exp."};
inline constexpr const char* TxtOui = "Oui";
inline constexpr const char* TxtNon = "Non";
// From 1 with a step of 2, the exponential variation gives 1, 2, 4, 8 and the linear one 1, 3, 5,
// 7. The limits in the text matter: multiplying by 1 or adding 0 would leave the value where it
// is.
inline constexpr const char* TxtAnimMemo[] = {
    "Si  Exp. est à :", "-oui : la variation est exponentielle et le pas est le coefficient multiplicateur (>1)",
    "-non: la variation est linéaire et le pas la valeur ajoutée (>0)"};

// --- vectors ---
inline constexpr const char* TxtOptionsVecteurs = "Options des vecteurs";
// On a graph of 800 by 600 pixels, 10 % makes the longest vector 0.10 x 1400 = 140 pixels. The
// value 1 is a special case: it means 1 pixel, not 14.
inline constexpr const char* TxtTailleVecteurs = "Taille des vecteurs (%)";
// the engine's rule: the longest vector is that percentage of the graph's width plus height
inline constexpr const char* HintTailleVecteurs =
    "Taille en %|1 = toujours 1 pixel; sinon % de la largeur plus la hauteur du graphe";
inline constexpr const char* TxtNbreVecteurs = "Nombre maxi de vecteurs";
inline constexpr const char* TxtSelectionPoints = "Sélection des points de tracé";
inline constexpr const char* TxtMemeCouleur = "Même couleur que les points";
inline constexpr const char* TxtVecteurVitesse = "Vecteur \"vitesse\"";
inline constexpr const char* TxtVecteurAcceleration = "Vecteur \"accélération\"";
inline constexpr const char* TxtCoordSurX = "Coordonnée sur x";
inline constexpr const char* TxtCoordSurY = "Coordonnée sur y";
inline constexpr const char* TxtProjette = "Projette le vecteur vitesse";
inline constexpr const char* TxtProlonge = "Prolonge le vecteur accélération";
inline constexpr const char* TxtEgal = " = ";
// the vectors menu of the window
inline constexpr const char* HintVecteurs = "Vecteurs|Tracé des vecteurs";
inline constexpr const char* TxtVitesseAcc = "Vitesse et accélération";
inline constexpr const char* TxtPasVecteurs = "Pas de vecteurs";
inline constexpr const char* TxtOptionsMenu = "Options";

// --- page identification ---
inline constexpr const char* TxtIdentPages = "Options d'identification de pages";
inline constexpr const char* TxtCommentaire = "Commentaire";
// The page identification dialog starts with this box checked, so the panel beside the curves is
// the initial choice over a label on the graph.
inline constexpr const char* TxtPanneauLateral = "panneau latéral";
inline constexpr const char* TxtIdentifierCourbes = "Identifier les courbes";
