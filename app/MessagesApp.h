#pragma once
// French texts of the program's dialogs.
#include <string_view>

// acid-base indicators
inline constexpr std::string_view MsgTitreIndicateurs = "Indicateurs acide base";
inline constexpr std::string_view MsgCouleurAcide = "Couleur acide";
inline constexpr std::string_view MsgCouleurBase = "Couleur base";
inline constexpr std::string_view MsgPka = "pKa";
inline constexpr std::string_view MsgDpka = "dpKa";
inline constexpr std::string_view MsgNom = "Nom";
inline constexpr std::string_view MsgAjouter = "Ajouter";
inline constexpr std::string_view MsgSauver = "Sauver";
inline constexpr std::string_view MsgOK = "OK";
