#pragma once
// Texts shown to the user by the unit code.
#include <string_view>

inline constexpr std::string_view MsgUniteIncorrecte = "Unité incorrecte";
