/*
 * Holds the labels shared by the text and line dialogs. The arrays are read by index in step with
 * enum values or with the dialogs' own tables, so their order and length matter as much as their
 * wording.
 */
#pragma once
// Texts of the annotation dialogs.
inline constexpr const char* TxtTitreTexte = "Texte";
inline constexpr const char* TxtOngletTexte = "Texte";
inline constexpr const char* TxtOngletOptions = "Options";
// In Qt an ampersand marks the shortcut letter: here Alt+C reaches the check box.
inline constexpr const char* TxtCadre = "&Cadre";
inline constexpr const char* TxtVertical = "&Vertical";
inline constexpr const char* TxtLigneRappel = "&Ligne de rappel";
inline constexpr const char* TxtMotif = "&Motif";
// The index is the number of the TmotifTexte value. The text dialog loops over exactly six
// entries.
inline constexpr const char* TxtMotifs[] = {"&Sans", "&Croix", "&Flèche", "Ligne &verticale", "Ligne &horizontale",
                                            "Lignes de &rappel"};
inline constexpr const char* TxtCouleurTexte = "Couleur du texte et des lignes";
inline constexpr const char* TxtTailleTexte = "Taille (en % du graphe) :";
inline constexpr const char* TxtFondOpaque = "Fond opaque";
inline constexpr const char* TxtPositionTexte = "Position du texte définie selon";
inline constexpr const char* TxtCoordPhysiques = "les coordonnées \"physiques\"";
inline constexpr const char* TxtCoordEcran = "les coordonnées écran";
inline constexpr const char* TxtPositionMotif = "Position du motif";
// Row 0 of the text dialog's X and Y lists, ahead of the constants.
inline constexpr const char* TxtSouris = "souris";
inline constexpr const char* TxtPage = "Page : ";
inline constexpr const char* TxtPageNulle = "Page nulle signifie page courante";
inline constexpr const char* TxtSyntaxe = "Syntaxe des options";
// Read with a range loop, so lines can be added without touching the dialog.
inline constexpr const char* TxtSyntaxeLignes[] = {
    "%X (resp. Y)= valeur de l'abscisse (resp. ordonnée)", "%S = signification de la page",
    "%Ci = valeur du ième paramètre expérimental ou calculé", "%Pi = valeur du ième paramètre de modélisation",
    "%Mi = expression du ième modèle"};

inline constexpr const char* TxtTitreLigne = "Tracé de lignes";
inline constexpr const char* TxtCouleur = "Couleur";
inline constexpr const char* TxtStyle = "Style";
inline constexpr const char* TxtEpaisseur = "Epaisseur";
inline constexpr const char* TxtLegende = "Légende";
// Same order as the ordre tables in Charge and Applique of the line dialog; moving an entry here
// means moving it in both.
inline constexpr const char* TxtLegendes[] = {"sans", "pente", "équation", "écart X", "écart Y"};
inline constexpr const char* TxtTailleLegende = "Taille du texte";
inline constexpr const char* TxtTraitVertical = "Trait vertical";
inline constexpr const char* TxtTraitHorizontal = "Trait horizontal";
inline constexpr const char* TxtDesactive = "désactivé";
inline constexpr const char* TxtOrnement = "Ornement";
// Entry 1 is stored as mtFleche and entry 2 as mtDoubleFleche, whatever their numbers in the enum.
inline constexpr const char* TxtOrnements[] = {"Sans", "Fléche", "Double flèche"};
