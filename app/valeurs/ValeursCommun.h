#pragma once
// What the files of the quantities window share.
#include <QString>
#include <string>
#include <string_view>

#include "data/Contexte.h"
#include "platform/TexteQt.h"

namespace valeurs {
inline std::string ss(const QString& t) { return t.toStdString(); }
inline QString Hint(std::string_view t) { return qs(t.substr(t.front() == '|' ? 1 : 0)); }
inline bool Simulation() { return ctx().genreAcquisition == 5; }
}  // namespace valeurs
