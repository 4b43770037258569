/*
 * Keeps the window's French wording in one place, as inline constants that several sources can
 * include without duplicate definitions.
 */
#pragma once
// The 3-D graph window's own texts.
inline constexpr const char* TxtTitreGraphe3D = "Graphe des paramètres";
inline constexpr const char* TxtImpressionGraphe3D = "Impression du graphe";
// In Qt, "&" underlines the next letter and makes it the menu's access key.
inline constexpr const char* TxtMenuCoordonnees3D = "&Coordonnées";
inline constexpr const char* TxtMenuCopier3D = "Copier &graphe";
inline constexpr const char* TxtMenuImprimer3D = "&Imprimer graphe";
inline constexpr const char* TxtMenuEnregistrer3D = "Enregistrer graphe";
inline constexpr const char* TxtAxes3D = "Axes";
inline constexpr const char* TxtImprimer3D = "Imprimer";
inline constexpr const char* TxtCopier3D = "Copier";
inline constexpr const char* HintAxes3D = "Coordonnées (Alt+C)";
// The tool tip shows the part before the bar.
inline constexpr const char* HintImprimer3D = "Imprimer (Alt+I)|Imprimer le graphe";
inline constexpr const char* HintCopier3D = "Copier graphe|Copier le graphe dans le presse-papiers";
// The empty first part makes the second one the tool tip.
inline constexpr const char* HintPaintBox3D = "|Utiliser le clic droit pour ouvrir le menu local";
