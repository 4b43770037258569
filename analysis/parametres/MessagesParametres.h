/*
 * Holds only wording, no logic: the window and its modelling panel read these constants when they
 * build their buttons, menus and hints. An ampersand marks the mnemonic letter of a menu entry,
 * and a vertical bar splits a hint into a short part and a longer one. The constants are inline,
 * so several sources can include them and share one definition. The two arrays for the parameter
 * buttons are read with the same index and have to stay in step.
 */
#pragma once
// The parameters graph's texts, as the user reads them.
inline constexpr const char* TxtGrapheParam = "Graphe des paramètres";
inline constexpr const char* TxtOutils = "Outils gr.";
// The position in the array identifies the entry, so a new wording may replace an old one but the
// order has to stay. The mnemonics T, L, G and R differ from one another.
inline constexpr const char* TxtOutilsItems[5] = {"Standard", "&Texte", "&Ligne", "&Gomme(s) (Ctrl)", "&Réticule"};
inline constexpr const char* TxtAxes = "Axes";
inline constexpr const char* HintCoordonnees = "Coordonnées (Alt+C)";
inline constexpr const char* TxtCoordonneesItem = "&Coordonnées";
inline constexpr const char* TxtLoupe = "Loupe";
inline constexpr const char* TxtZoomAvantItem = "Zoom a&vant";
inline constexpr const char* TxtZoomArriere = "Zoom ar.";
inline constexpr const char* TxtZoomArriereItem = "Zoom a&rrière";
inline constexpr const char* TxtAuto = "Auto";
inline constexpr const char* TxtEchelleAutoItem = "Echelle &automatique";
inline constexpr const char* TxtManuel = "Manuel";
inline constexpr const char* TxtEchelleManuelleItem = "Echelle &manuelle";
inline constexpr const char* TxtEchelleMenu = "&Echelle";
// The key is only announced in the text; changing it here binds nothing.
inline constexpr const char* HintImprimer = "Imprimer (Alt+I)|Imprimer le graphe";
inline constexpr const char* TxtImprimeGrItem = "&Imprimer graphe";
inline constexpr const char* HintCopier = "Copier graphe|Copier le graphe dans le presse-papiers";
inline constexpr const char* TxtCopierItem = "Copier &graphe";
inline constexpr const char* TxtEnregistrerGraphe = "Enregistrer graphe";
inline constexpr const char* TxtIdent = "Ident.";
inline constexpr const char* TxtIdentifier = "Identifier les points";
inline constexpr const char* TxtSupprReticule = "Suppr. réticule";
inline constexpr const char* HintGrandeur = "Glisser déplacer pour définir les coordonnées";
inline constexpr const char* HintEchelleBloquee = "Echelle bloquée|Modification de l'échelle ou déblocage de celle-ci";
inline constexpr const char* HintEchelleManuelle = "Echelle manuelle|Définition manuelle de l'échelle et blocage de celle-ci";
// Nothing stands before the bar, so the short part is empty and only the long part has words.
inline constexpr const char* HintPageActive = "|Page active";
inline constexpr const char* HintPageInactive = "|Page inactive";
inline constexpr const char* HintDoubleClic = "(double clic sur le point pour changer l'état)";
inline constexpr const char* HintGlisser = "|Glisser pour déplacer";
inline constexpr const char* HintClicDroitTexte = "Clic droit pour modifier le texte ou supprimer";
inline constexpr const char* HintMenuLocal = "|Utiliser le clic droit pour ouvrir le menu local";
inline constexpr const char* TxtImpressionGraphe = "Impression du graphe";
inline constexpr const char* TxtModelisation = "Modélisation";

// the modelling panel
inline constexpr const char* TxtOptions = "Options";
inline constexpr const char* TxtModeLin = "Modèle";
inline constexpr const char* HintModeLin =
    "Modélisation graphique|Modélisation à l'aide de la souris à partir de modèles prédéfinis";
inline constexpr const char* TxtPages = "Pages";
inline constexpr const char* HintPages = "Choix des pages";
inline constexpr const char* TxtTitre = "Titre";
inline constexpr const char* TxtMaj = "Mise à jour";
// The panel's constructor binds F2 itself, so the key named here has to follow that shortcut.
inline constexpr const char* HintMaj =
    "Mise à jour|Prise en compte des modifications du modèle (raccourci clavier F2 ou deux validations) (F2)";
inline constexpr const char* TxtAjuster = "Ajuster";
inline constexpr const char* HintAjuster = "|Ajustage automatique des paramètres(F3)";
inline constexpr const char* TxtTraceAuto = "Tracé auto. ";
inline constexpr const char* TxtResultats = "Résultats de la modélisation";
// The panel adds a tab and the key name to this text when it makes the menu entry, so the key is
// not written here.
inline constexpr const char* TxtAjusteItem = "&Ajuster paramètres";
inline constexpr const char* TxtFinItem = "&Fin modélisation ";
inline constexpr const char* TxtMajItem = "&Mise à jour";
inline constexpr const char* TxtChi2Item = "Méthode du chi&2";
inline constexpr const char* TxtTitreItem = "Modèle en titre du graphe";
// Index k names the same button here, in HintBoutonsParam and in the panel's factors. The sign has
// to stay last, because the panel leaves index 4 out of the repetition.
inline constexpr const char* TxtBoutonsParam[5] = {"<<", "<", ">", ">>", "±"};
inline constexpr const char* HintBoutonsParam[5] = {
    "/2|Divise le paramètre par 2", "-2%|Diminue le paramètre de 2 %", "+2%|Augmente le paramètre de 2 %",
    "x2|Multiplie le paramètre par 2", "|Changer le signe du paramètre"};
// Given as the caption of the page choice that the panel opens before it fits again.
inline constexpr const char* TxtChoixPagesModele = "Choix des pages prises en compte dans la modélisation";
