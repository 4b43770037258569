#pragma once
// Helpers shared by the unit tests.
#include <array>

#include "units/Unite.h"

using Exp7 = std::array<int, 7>;  // m kg s A K mol cd
using Exp6 = std::array<int, 6>;  // j h min tr ° ua

inline Exp7 exposants(const Tunite& u) {
  Exp7 r{};
  for (int i = 0; i < 7; ++i) r[i] = u.Dimension[i];
  return r;
}

inline Exp6 parties(const Tunite& u) {
  Exp6 r{};
  for (int i = 0; i < 6; ++i) r[i] = u.DimensionPart[i];
  return r;
}
