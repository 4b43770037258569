/*
 * Holds the wording that the tools, menus and dialogs show, as inline constants, so that every
 * source including it shares a single definition. Some entries are whole texts and others are
 * fragments, whose leading or trailing blanks join them to a name or a value. An "&" marks the
 * keyboard letter of a menu entry or button. The hints reach the screen through the two Hint
 * functions, which cut them at the bar. Entries of the arrays are picked by index, so their order
 * matters as much as their wording.
 */
#pragma once
// The French texts of the mouse tools of the variables graph, their menus and their small dialogs. Tests compare
// them exactly. A "|" separates a short hint from the long one shown in the status bar.

// tool menu
inline constexpr const char* TxtStandard = "Standard";
// Qt underlines the letter after "&" and uses it as the entry's key; a literal ampersand would
// have to be written "&&".
inline constexpr const char* TxtCurTexte = "&Texte";
inline constexpr const char* TxtCurLigne = "&Ligne";
// The key in brackets reaches ChoixCurseurClick as its ctrl argument, which is kept in Effaces for
// the eraser alone.
inline constexpr const char* TxtCurGommes = "&Gomme(s) (Ctrl)";
inline constexpr const char* TxtCurReticule = "&Réticule libre";
inline constexpr const char* TxtCurData = "Réticule &données";
inline constexpr const char* TxtCurReticuleModele = "Reticule &modèle";
inline constexpr const char* TxtCurModele = "&Valeur modélisée";
inline constexpr const char* TxtAddModele = "Afficher le modèle";
inline constexpr const char* TxtCurTangente = "Tan&gente";
inline constexpr const char* TxtCurOrigine = "&Origine abscisse";

// refusals
inline constexpr const char* MsgOrigineExp = "Modification uniquement pour grandeur expérimentale";
// Shown by SetCurseur when graph 1 superposes several pages; the tool then falls back to
// curSelect.
inline constexpr const char* MsgUnePage = "Nécessite une seule page active";
// Given as information when the origin tool is entered, and not again while it is already the
// current tool.
inline constexpr const char* MsgPlacerOrigine = "Placer le curseur sur la nouvelle origine";
// Covers several causes at once: no current page, a model not built or not calculated, or axes
// that do not carry the quantities of model 1.
inline constexpr const char* MsgModelisationNonAccessible = "Modélisation non accessible";
// Refuses the equivalence tool as soon as world 0 or world 1 is not graduated linearly.
inline constexpr const char* MsgNonLineaire = "Impossible : graduations non linéaires";
// Refuses the equivalence tool when world 1 carries no quantity.
inline constexpr const char* MsgAxeGauche = "L'axe doit être à gauche";
inline constexpr const char* MsgLigneGlisser = "Définition de ligne par glisser";
inline constexpr const char* MsgToutesPages = "Suppresssion des points de toutes les pages actives";
inline constexpr const char* MsgAucunPointBornes = "Aucun point dans le rectangle : bornes inchangées";
inline constexpr const char* MsgNomVide = "Nom vide";
// The figure is part of the text, so it does not follow a change of the limit by itself.
inline constexpr const char* MsgGrandeursPleines = "Nombre maximal de grandeurs (100) atteint";
inline constexpr const char* MsgImpressionGraphe = "Impression du graphe";

// hints of the mouse
inline constexpr const char* HintMenuLocal = "|Utiliser le clic droit pour ouvrir le menu local";
// The leading bar leaves the short part empty; the text after it is what ToutilsGraphe::Hint puts
// in the status panel.
inline constexpr const char* HintGlisser = "|Glisser pour déplacer";
inline constexpr const char* HintClicDroitTexte = "Clic droit pour modifier le texte ou supprimer";
inline constexpr const char* HintClicDroitLigne = "Clic droit pour choix de couleur/style de la ligne ou suppression";
// The blanks on both sides belong to the text, since this fragment is made to stand between two
// others; the same holds for the next one.
inline constexpr const char* HintDebutDe = " le début de ";
inline constexpr const char* HintFinDe = " la fin de ";
inline constexpr const char* HintVecteur = "Cliquer sur un point pour tracer (ou effacer) un vecteur";
inline constexpr const char* HintIndicateur = "Clic droit pour changer d'indicateur";
// This hint and the next are a pair chosen by the present state of the point: an active point gets
// the one that offers to deactivate it.
inline constexpr const char* HintSupprDesactive =
    "|Suppr : suppression du point cliqué ; barre : désactivation du point";
inline constexpr const char* HintSupprActive = "|Suppr : suppression du point cliqué ; barre : activation du point";
inline constexpr const char* HintZoomDeplace = "|Cliquer/déplacer pour modification de la position du zoom";
// Without a bar the Hint functions use the whole text, as both the short and the long hint.
inline constexpr const char* HintF10 = "F10:enregistre la position courante ; ESC=fin";
inline constexpr const char* HintBarreTrace = "Barre d'espace:laisse une trace (cf. clic droit tableau)";
inline constexpr const char* HintClicMesure = "clic:mesure d'écart";
inline constexpr const char* HintClicFixe = "clic:fixe l'écart";
inline constexpr const char* HintClicSuppr = "clic:suppression deuxième curseur";
inline constexpr const char* HintReticuleData = "|Cliquer à l'intersection du réticule puis faire glisser";
inline constexpr const char* HintOrigine = "|Positionner la verticale à la nouvelle origine puis cliquer";
inline constexpr const char* HintRectangle1 =
    "|Cliquer pour définir le premier point du rectangle délimitant la zone concernée";
inline constexpr const char* HintRectangle2 =
    "|Glisser puis relâcher pour définir le deuxième point du rectangle délimitant la zone concernée";
// ResiduPointe appends the formatted residual directly, so the trailing blank is what separates
// the two.
inline constexpr const char* TxtEcart = "écart = ";
inline constexpr const char* TxtFoisIncertitude = " * Incertitude";

// menus of the graph
inline constexpr const char* TxtTableauTangentes = "&Tableau tangentes";
inline constexpr const char* TxtTableauValeurs = "&Tableau valeurs";
inline constexpr const char* TxtRazTangentes = "Rà&Z des tangentes";
inline constexpr const char* TxtRazValeurs = "Rà&Z des valeurs";
inline constexpr const char* TxtCaracteristiquesDe = "Caractéristiques de ";
inline constexpr const char* TxtCoordonnees = "&Coordonnées";
inline constexpr const char* TxtEnregistrerPosition = "Enregistrer la position";
inline constexpr const char* TxtImprimerGrapheMenu = "Imprimer graphe";
inline constexpr const char* TxtSupprimer = "&Supprimer";
inline constexpr const char* TxtProprietes = "&Propriétés";
inline constexpr const char* TxtFinReticuleLibre = "Terminez réticule libre";
inline constexpr const char* TxtFinReticuleData = "Terminez réticule données";
inline constexpr const char* TxtFinEquivalence = "Terminez équivalence";
inline constexpr const char* TxtFinReticuleModele = "Terminez réticule modèle";
// A suffix for a menu entry, carrying its own leading blank.
inline constexpr const char* TxtEsc = " (ESC)";

// data cursor dialog
inline constexpr const char* TxtCurseurDonnees = "Curseur données";
inline constexpr const char* TxtCurseur1 = "Curseur 1";
inline constexpr const char* TxtCurseur2 = "Curseur 2";
inline constexpr const char* TxtDeuxCurseurs = "Deux curseurs";
inline constexpr const char* TxtAffichage = "Affichage";
inline constexpr const char* TxtAbscisse = "Abscisse";
inline constexpr const char* TxtOrdonnee = "Ordonnée";
inline constexpr const char* TxtPente = "Pente";
// The abscissa difference is kept whenever both cursors are bound, while TxtPente and
// TxtEcartOrdonnee label options that also need equal units.
inline constexpr const char* TxtEcartAbscisse = "Ecart abscisse";
inline constexpr const char* TxtEcartOrdonnee = "Ecart ordonnée";
inline constexpr const char* TxtReticule = "Réticule";
// With nothing before the bar, Hint uses the long part for the tool tip as well as for the status
// bar.
inline constexpr const char* HintReticule = "|Trace ou non un réticule pour repérer";
inline constexpr const char* TxtTableauDeValeurs = "Tableau de valeurs";
// Goes to setToolTip without passing through Hint, so a bar placed here would be displayed as it
// is.
inline constexpr const char* HintLignesRappel = "Lignes de rappel";
inline constexpr const char* TxtOK = "&OK";
inline constexpr const char* TxtAbandon = "&Abandon";
inline constexpr const char* TxtAide = "Aide";
// Index 0 to 4 must match the pen styles listed in BoiteStylesTrait: entry 3, "Tiret point",
// labels the sample drawn with Qt::DashDotLine.
inline constexpr const char* TxtStylesTrait[5] = {"Plein", "Tirets", "Pointillés", "Tiret point", "Mixte"};

// tangents dialog
inline constexpr const char* TxtTraceTangentes = "Tracé de tangentes";
inline constexpr const char* TxtMethodeClic = "Méthode des tangentes (avec clic)";
inline constexpr const char* TxtMethodeDeplacables = "Méthode des tangentes (déplaçables)";
inline constexpr const char* TxtTangenteSimple = "Tangente simple";
inline constexpr const char* TxtSupprTangentes = "Suppression des tangentes existantes";
inline constexpr const char* TxtOptions = "Options";
// The bar is at position 7, so cutting there gives the tool tip "Options" and the status text from
// position 8 onwards.
inline constexpr const char* HintOptions = "Options|Stoechiométrie, couleur ...";
inline constexpr const char* TxtCalcul = "Calcul";
// The phrase runs on into the next constant, so the two have to be reworded together.
inline constexpr const char* TxtNbrePoints = "Nombre de points utilisés";
inline constexpr const char* TxtPourDerivee = "pour le calcul de la dérivée";
inline constexpr const char* TxtStoechiometrie = "Stoechiomètrie";
inline constexpr const char* TxtBurette = "Burette";
inline constexpr const char* TxtBecher = "Bécher";
inline constexpr const char* TxtExtension = "Extension";
// The size is fixed: a sixth text would not compile, while a missing one would leave a null
// pointer in the last place.
inline constexpr const char* TxtLargeurs[5] = {"Sans limite", "Grande", "Moyenne", "Petite", "Très petite"};

// origin dialog
inline constexpr const char* TxtOrigineDlg = "Changement d'origine";
// Ends with a blank because a name is to follow, as does the next text.
inline constexpr const char* TxtOrigineChange = "Change l'origine de ";
inline constexpr const char* TxtOrigineCree = "Crée ";
inline constexpr const char* TxtOrigineAnnuler = "&Annuler";

// saved positions
inline constexpr const char* TxtSauvePosition = "Sauvegarde de la position";
inline constexpr const char* TxtParametresASauver = "Paramètres à sauver";
inline constexpr const char* HintParametresASauver = "|Cocher les paramètres à sauvegarder";
inline constexpr const char* TxtNom = "Nom";
inline constexpr const char* TxtSignification = "Signification";
// The trailing blank separates this prefix from what is appended to it; the same goes for the next
// one.
inline constexpr const char* TxtValeurEsp = "Valeur ";
inline constexpr const char* TxtEcartEsp = "Ecart ";

// tangents table
inline constexpr const char* TxtFermer = "&Fermer";
inline constexpr const char* TxtRaz = "RàZ";
inline constexpr const char* HintRaz = "Remise à zéro";
inline constexpr const char* TxtImprimer = "&Imprimer";
// The part before the bar is short enough for a tool tip, and the part after it is the full
// sentence for the status bar.
inline constexpr const char* HintImprimer = "Imprimer|Imprimer le tableau";
inline constexpr const char* TxtCopier = "&Copier";
inline constexpr const char* TxtTrier = "&Trier";
inline constexpr const char* HintTrier = "|trier les tangentes selon l'abscisse";
inline constexpr const char* HintLigneRappel = "Ligne de rappel|Style de trait des lignes de rappel";
inline constexpr const char* HintTangenteStyle = "Tangente|Style de trait des tangentes";
inline constexpr const char* HintTangentesLigne = "Ligne de rappel|Style de trait des tangentes";
inline constexpr const char* TxtCommentaireImprimer = "Commentaire à imprimer";
inline constexpr const char* HintCommentaireImprimer = "|Commentaires destinés à l'impression";
inline constexpr const char* TxtCommentaire = "Commentaire";
// The bar comes first, so the text counts as a long hint with no short form.
inline constexpr const char* HintEntrezValeur = "|Entrez une valeur et validez pour calculer";
inline constexpr const char* TxtCaptionTangente = "Tangente";
inline constexpr const char* TxtValeursModelisees = "Valeurs modélisées";
inline constexpr const char* TxtValeursReticule = "Valeurs du réticule";
inline constexpr const char* TxtEquivalence = "Equivalence";
