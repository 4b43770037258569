/*
 * Some texts are whole messages and others are pieces that the commands build on.
 * MsgPagesNonTriees ends in a space because the name of quantity 0 follows it, MsgRecopieDeLaPage
 * is followed by a page number, and MsgGrandeurDistribuee starts with a space because it is
 * appended to a page's comment.
 */
#pragma once
// French texts of the commands that choose, sort and rebuild pages and quantities.

inline constexpr const char* MsgPasDeZoneCommune = "Pas de zone commune entre les différentes pages";
inline constexpr const char* MsgPagesNonTriees = "Les pages doivent être triées selon ";
inline constexpr const char* MsgPagesPleines = "Nombre maximum de pages atteint : 32";
inline constexpr const char* MsgCopiesTropNombreuses = "Pas assez de place pour ces pages : 32 pages au maximum";
inline constexpr const char* MsgDistributionImpossible = "Distribution impossible : 32 pages au maximum";
inline constexpr const char* MsgPasDePlaceXXX = "Distribution impossible : nombre maximum de grandeurs atteint";
inline constexpr const char* MsgUnSurTropGrand = "Un point sur : la page n'a pas assez de points";
inline constexpr const char* MsgRecopieDeLaPage = "Recopie de la page";
inline constexpr const char* MsgGrandeurDistribuee = " grandeur=";
inline constexpr const char* NomVariableDistribuee = "XXX";
