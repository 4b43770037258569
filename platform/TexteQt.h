#pragma once
// The core's UTF-8 text as a Qt string, for every widget and box of the program.
#include <QString>
#include <string_view>

inline QString qs(std::string_view t) { return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())); }
