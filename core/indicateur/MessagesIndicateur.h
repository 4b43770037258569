#pragma once
// French texts and file names of the indicators.
#include <string_view>

inline constexpr std::string_view NomFichierIndicateurs = "indicateur.ini";
inline constexpr std::string_view MsgSauveIndicateursImpossible = "Impossible d'enregistrer indicateur.ini";
