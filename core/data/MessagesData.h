/*
 * Gathers the message texts as inline constants, so that the header can be included in several
 * sources.
 */
#pragma once
// French texts of the data model.

inline constexpr const char* MsgMemoireInsuffisante = "Mémoire insuffisante";
// Shown when the rows cannot be saved, before any of them has moved.
inline constexpr const char* MsgSuppressionAnnulee = "Mémoire insuffisante : suppression annulée";
inline constexpr const char* MsgRestaurationPleine = "Impossible de restaurer : 100 grandeurs au maximum";
inline constexpr const char* MsgRestaurationPages = "Impossible de restaurer : 32 pages au maximum";
inline constexpr const char* MsgMaxGrandeurs = "Nombre maximum de grandeurs atteint";
inline constexpr const char* MsgCalculEnCours = "Commande impossible pendant un calcul";
