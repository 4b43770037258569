#pragma once
// Constants and small helpers shared by the files of the graphical models.
#include <cmath>
#include <numbers>

#include "base/Reglages.h"

namespace modelegr {

inline constexpr double Pi = std::numbers::pi;
inline constexpr double E = std::numbers::e;

inline bool fini(double v) { return std::isfinite(v); }

// h of the phase formulas: half a turn in the user's angle unit.
inline double demiTour() { return reglages().AngleEnDegre ? 180.0 : Pi; }

}  // namespace modelegr
