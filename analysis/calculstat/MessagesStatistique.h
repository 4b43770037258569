/*
 * Wording shared by the windows and their tables, held as compile-time views on literals, so that
 * every includer uses the same characters. Some entries are whole messages, others are fragments
 * that the caller joins to a number or a name; their leading and trailing spaces are therefore
 * part of the text. A change here alters what is displayed and what a comparison expects, both at
 * once.
 */
#pragma once
// Texts of the statistics and Cornish-Bowden windows, together so that tests compare them exactly.
#include <string_view>

inline constexpr std::string_view MsgPasAssezDonnees = "Pas assez de données";
inline constexpr std::string_view MsgSelectionAxe = "Sélectionnez les points sur l'axe des abscisses";
inline constexpr std::string_view MsgSuppressionDonnees = "Suppression des données sélectionnées";
// Shown when EstimationsCornish refuses the data. The 2048 is plain text, so it has to be edited
// by hand if the limit changes.
inline constexpr std::string_view MsgTropDeMesuresCornish =
    "Trop de mesures pour la méthode de Cornish-Bowden (2048 au plus)";
// Starts with a space because the count is put in front: 3 gives "3 estimation(s) écartée(s) :
// droites parallèles".
inline constexpr std::string_view MsgEstimationsEcartees = " estimation(s) écartée(s) : droites parallèles";
// This hint and the next are handed over through data(), without their length, so each must stay a
// complete literal with its terminating null.
inline constexpr std::string_view HintPointActif =
    "|Suppr : suppression du point cliqué ; barre : désactivation du point";
inline constexpr std::string_view HintPointInactif = "|Suppr : suppression du point cliqué ; barre : activation du point";
inline constexpr std::string_view MsgImpressionGraphe = "Impression du graphe";
inline constexpr std::string_view MsgImpressionTableaux = "Impression des tableaux";
inline constexpr std::string_view MsgCaptionStatistique = "Statistique : ";
inline constexpr std::string_view MsgCaracteristique = "Caractéristique statistique de ";

// Rows of the characteristics tables.
inline constexpr std::string_view MsgTaille = "Taille ";
inline constexpr std::string_view MsgEtendue = "Etendue : ";
inline constexpr std::string_view MsgMediane = "Médiane ";
inline constexpr std::string_view MsgMoyenne = "Moyenne ";
inline constexpr std::string_view MsgICm95Mini = "ICm 95% mini";
inline constexpr std::string_view MsgICm95Maxi = "ICm 95% maxi";
inline constexpr std::string_view MsgEcartType = "Ecart-type ";
inline constexpr std::string_view MsgUm95 = "U(m,95%)";
inline constexpr std::string_view MsgCV = "CV";
inline constexpr std::string_view MsgCible = "Cible ";
inline constexpr std::string_view MsgInexactitude = "Inexactitude";
inline constexpr std::string_view MsgAbsolue = "   absolue";
inline constexpr std::string_view MsgRelative = "   relative";
inline constexpr std::string_view MsgValeur = "Valeur ";
inline constexpr std::string_view MsgMini = "Mini";
inline constexpr std::string_view MsgMaxi = "Maxi";
inline constexpr std::string_view MsgMinimum = "Minimum";
inline constexpr std::string_view MsgMaximum = "Maximum";

// The memo under the statistics graph.
inline constexpr std::string_view MsgNotesStatistique[] = {
    "m : moyenne ; U(m,95%) = incertitude sur la moyenne élargie à 95%",
    "µxx : intervalle de confiance sur la moyenne (ICm) à xx %'",
    "σ : écart type ; CV : coefficient de variation  = ecart type / moyenne"};
