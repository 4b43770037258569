/*
 * Holds the window's French texts as compile-time constants, so that a wording shown in several
 * places is changed once. They hold accents and the Δ sign, so the code that displays them has to
 * decode them as UTF-8, as EcritResultats does with QString::fromUtf8.
 */
#pragma once
// The Euler window's texts.
inline constexpr const char* TxtTitreEuler = "Ajustement de données expérimentales par la méthode d'Euler";
inline constexpr const char* TxtValeursInitiales = "Valeurs initiales (i=0)";
inline constexpr const char* TxtResultatsEuler = "Résultats de la modélisation";
inline constexpr const char* TxtEcart = "Ecart données-modèle";
// Heads the block of earlier parameter values, written in pale blue under the deviations when the
// option to show them is checked.
inline constexpr const char* TxtValeurPrecedente = "Valeur précédente";
inline constexpr const char* TxtNbrePoints = "Nombre de points : N=";
inline constexpr const char* TxtMiseAJour = "Mise à jour";
inline constexpr const char* TxtModelisationEuler = "Modélisation";
inline constexpr const char* HintMemoModele = "Tapez ici l'expression du modèle. Ex. v[i]=v[i-1]+Δt*a";
inline constexpr const char* HintLoupe1 =
    "Cliquer pour définir le premier point du rectangle délimitant la zone concernée";
inline constexpr const char* HintLoupe2 =
    "Glisser puis relâcher pour définir le deuxième point du rectangle délimitant la zone concernée";
inline constexpr const char* HintMenuLocal = "Utiliser le clic droit pour ouvrir le menu local";
inline constexpr const char* TxtImpressionGraphe = "Impression du graphe";
inline constexpr const char* TxtVerifierOrtho =
    "Vérifier l'option \"orthonormé\" (boite de dialogue coordonnées)";
inline constexpr const char* TxtCoordonnees = "Coordonnées du graphe";
