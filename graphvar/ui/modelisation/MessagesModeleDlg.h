/*
 * Holds the labels, hints and messages as compile-time constants, which dialog code turns into Qt
 * strings when it builds its widgets. Being inline, each constant is one object shared by every
 * source file that includes the header. The texts are plain char literals with accented letters,
 * so the file's encoding must stay the one the compiler expects. In button, tab and menu texts an
 * ampersand marks the next letter as the keyboard shortcut and is not displayed.
 */
#pragma once
// The French texts of the modelling dialogs and commands of the variables graph. Tests compare them exactly. A
// "|" separates a short hint from the long one shown in the status bar.

// model choice
inline constexpr const char* TxtDefinitionModele = "Définition d'une modélisation";
inline constexpr const char* TxtOngletManuelle = "&Manuelle";
inline constexpr const char* TxtOngletClassiques = "&Classiques";
inline constexpr const char* TxtOngletOscillations = "Oscillations";
inline constexpr const char* TxtOngletFiltres = "&Filtres";
inline constexpr const char* TxtOngletSpeciales = "Spéciales";
inline constexpr const char* TxtTypeModelisation = "Type de modélisation";
inline constexpr const char* TxtFonction = "Fonction";
inline constexpr const char* TxtEquaDiff1 = "Equa Diff ordre 1";
inline constexpr const char* TxtEquaDiff2 = "Equa Diff ordre 2";
inline constexpr const char* TxtDerivee = "Dérivée";
// For a second-order system these are two measures of the same damping, linked by Q = 1/(2m): m =
// 0.5 corresponds to Q = 1.
inline constexpr const char* TxtFacteurAmortissement = "Facteur d'amortissement m";
inline constexpr const char* TxtFacteurQualite = "Facteur de qualité Q";
inline constexpr const char* TxtCosinus = "Utilisation du cosinus (sinon sinus)";
inline constexpr const char* TxtDecibel = "Valeurs numériques en dB";
inline constexpr const char* TxtAjouterModele = "&Ajouter modèle";
inline constexpr const char* TxtRemplacerModele = "&Remplacer modèle";
// BoutonsPied gives the OK and Abandon texts to the button row of both option dialogs.
inline constexpr const char* TxtOK = "&OK";
inline constexpr const char* TxtAbandon = "&Abandon";
inline constexpr const char* TxtAide = "&Aide";
inline constexpr const char* MsgDonneesNonCoherentes = "Données non cohérentes avec le modèle";

// modelling options
inline constexpr const char* TxtOptionsModelisation = "Options de modélisation";
// This and the next two are the tab titles of the options dialog, added in this order.
inline constexpr const char* TxtCalculs = "Calculs";
inline constexpr const char* TxtAffichage = "Affichage";
inline constexpr const char* TxtCouleurs = "Couleurs";
// The options dialog shows this box only when the module bit is set, and accepting it ticked also
// turns on the drawing of uncertainties.
inline constexpr const char* TxtChi2CB = "Utilisation des incertitudes (χ²)";
inline constexpr const char* TxtLevenbergCB = "Levenberg-Marquardt";
inline constexpr const char* TxtRecuitCB = "Recuit";
inline constexpr const char* TxtUnitParamCB = "Unités auto. des paramètres";
// Unlike most boxes of its tab, this one is stored in the general settings and not in the model
// options.
inline constexpr const char* TxtAjusteOrigineCB = "Valeur initiale (équa. diff.)";
// The text starts with the bar, so its short part is empty and only the long part says something.
inline constexpr const char* HintAjusteOrigine =
    "|Détermination de la valeur initiale lors de modélisation par équations différentielles";
inline constexpr const char* TxtPagesIndependantesCB = "Modéle dépendant de la page";
inline constexpr const char* TxtModeleManuelCB = "Modélisation manuelle";
// This choice and the next belong to one graph: they are kept in that graph's option set, not in
// the shared model options.
inline constexpr const char* TxtEchelleModeleCB = "Echelle selon modélisation";
inline constexpr const char* TxtExtrapoleModeleCB = "Inter/Extrapolation des modèles";
inline constexpr const char* TxtIncertitudeCB = "Tracé des ellipses d'incertitudes";
inline constexpr const char* TxtVisuAjusteCB = "Tracé pendant l'ajustement";
inline constexpr const char* TxtBandeConfianceCB = "Affichage bande de confiance à 95%";
inline constexpr const char* TxtBandePredictionCB = "Affichage bande de prédiction à 95%";
inline constexpr const char* TxtPvaleur = "P-valeurs";
inline constexpr const char* TxtModelePourCentCB = "Affichage écart données-modèle en %";
inline constexpr const char* TxtIncertParamRG = "Incertitudes sur les paramètres";
// The order of these three texts matters: the options dialog stores the position of the chosen
// one, so "type" is 0, "à 95%" is 1 and "les deux" is 2.
inline constexpr const char* TxtIncertType = "type";
inline constexpr const char* TxtIncert95 = "à 95%";
inline constexpr const char* TxtIncertDeux = "les deux";
inline constexpr const char* TxtCoeffCorrelation = "Coefficient de corrélation";
inline constexpr const char* TxtAfficheCorrel = "Affichage du coefficient";
// Labels the digit counter, and is shown or hidden together with it.
inline constexpr const char* TxtNombreChiffres = "Nombre de chiffres";
// The closing space separates the word from the number the options dialog appends, 1 to 4; the
// superposition text below works the same way.
inline constexpr const char* TxtModeleCouleur = "Modéle ";
inline constexpr const char* TxtSuperpositionCouleur = "Superposition ";

// model legend
inline constexpr const char* TxtAffichageModelisation = "Affichage modélisation";
inline constexpr const char* TxtParametresGB = "Paramètres";
// Title of a group the legend dialog shows only when there are at least two models to choose from.
inline constexpr const char* TxtModeleGB = "Modèle";
inline constexpr const char* TxtModeleNumCB = "Modèle avec  valeurs numériques des paramètres";

// saving
inline constexpr const char* TxtSauvegardeModelisation = "Sauvegarde de la modèlisation";
inline constexpr const char* TxtNomGrandeurCreee = "Nom de la grandeur créée :";
inline constexpr const char* TxtSauveValeurs = "Sauver les valeurs modélisées";
// This text and the next differ only in scope: one page at a time, or all pages together.
inline constexpr const char* TxtSauveParamPages = "Sauver les paramètres et les valeurs page par page";
inline constexpr const char* TxtSauveParamGlobal = "Sauver les paramètres et les valeurs globalement";
inline constexpr const char* TxtSauvegarde = "Sauvegarde";
// The three pieces read in order as one sentence. The second ends with a space and the first does
// not, so code that joined them would have to add the first gap.
inline constexpr const char* TxtTransforme1 = "Transforme";
inline constexpr const char* TxtTransforme2 = "les paramètres de modélisation ";
inline constexpr const char* TxtTransforme3 = "en paramètres expérimentaux.";
inline constexpr const char* TxtParametresAsauver = "Paramètres à sauver";
inline constexpr const char* HintParametresAsauver = "|Cocher les paramètres à sauvegarder";

// panel commands
inline constexpr const char* TxtOptionsModeleItem = "&Options de modélisation";
inline constexpr const char* TxtFermerItem = "&Fermer modélisation ";
inline constexpr const char* TxtImprimeModeleItem = "&Imprimer modélisation";
inline constexpr const char* TxtRaZModele = "Rà&Z";
inline constexpr const char* TxtSauverModeleItem = "Sauver modèle";
inline constexpr const char* TxtSaveParamItem = "&Sauver paramètres";
inline constexpr const char* TxtAfficherModeleItem = "Afficher le modèle";
inline constexpr const char* TxtTitreModeleItem = "Modèle en &titre du graphe";
inline constexpr const char* HintTitreModele = "|Donne comme titre au graphe le modèle";
inline constexpr const char* TxtIncertChi2Item = "Calcul avec incertitudes, χ²";
inline constexpr const char* HintIncertChi2 = "Prise en compte des incertitudes";
// The two Monte-Carlo texts form a pair, one to enter the mode and one to leave it.
inline constexpr const char* TxtMonteCarloItem = "Monte-Carlo";
inline constexpr const char* TxtExitMonteCarloItem = "Fin Monte-Carlo";
inline constexpr const char* TxtOptionsBtn = "Options";
inline constexpr const char* HintOptionsBtn = "Options de modélisation ";
inline constexpr const char* TxtModelesBtn = "Modèles";
inline constexpr const char* TxtBornesBtn = "Bornes";
inline constexpr const char* TxtLineaireItem = "Linéaire";
inline constexpr const char* TxtAffineItem = "Affine";
// Here the constant's name and the displayed text differ: the Echelon item reads "Exp. 1" and the
// Radio item "Exp. 2".
inline constexpr const char* TxtEchelonItem = "Exp. 1";
inline constexpr const char* TxtRadioItem = "Exp. 2";
inline constexpr const char* TxtParaboleItem = "Parabole";
inline constexpr const char* TxtAutresItem = "Autres";
inline constexpr const char* TxtBornesDe = "Bornes de ";
// Has both parts: the words before the bar are the short hint, those after it the status bar text.
inline constexpr const char* HintBornesDe = "Bornes à la souris|Définir les bornes en traçant un rectangle";
inline constexpr const char* TxtBornesNouveau = "Bornes et nouveau modèle";
// The capitals stress the order of the gesture: the rectangle is drawn first, the function is
// typed afterwards.
inline constexpr const char* HintBornesNouveau =
    "Bornes PUIS expression|Définir un nouveau modèle par un rectangle (bornes) PUIS taper la fonction";
inline constexpr const char* TxtRazBornes = "RàZ des bornes";
inline constexpr const char* HintRazBornes = "Remise à zéro|Modélisation sur la totalité";
inline constexpr const char* MsgRemiseA1 = "Remise à 1 des paramètres";
inline constexpr const char* MsgSuppressionModelisation = "Suppression de la modélisation";
inline constexpr const char* TxtNom = "Nom";
inline constexpr const char* TxtMoyenne = "Moyenne";
inline constexpr const char* TxtEcartType = "Ecart-type";
inline constexpr const char* TxtRetenus = "Retenus";
inline constexpr const char* TxtInconnu = "???";
inline constexpr const char* MsgImpressionModelisation = "Impression de la modélisation";
inline constexpr const char* TxtModelisationImprimee = "Modélisation";
inline constexpr const char* TxtAutresCouleurs = "Autres couleurs";
// The options dialog sets this directly as a tooltip, without going through Hint, so a bar added
// here would be displayed as it stands.
inline constexpr const char* HintAutresCouleurs = "Couleurs, motifs des courbes";

// the parameters graph's model choice
inline constexpr const char* TxtOngletPredefinie = "&Prédéfinie";
inline constexpr const char* TxtSyntaxe = "&Syntaxe";
inline constexpr const char* TxtFiltresGB = "Filtres";
inline constexpr const char* TxtEnDB = "en dB";
