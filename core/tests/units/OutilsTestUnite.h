#pragma once
// Helpers shared by the unit tests.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "units/MessagesUnite.h"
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

// Runs f and checks it raised the unit error with its message.
template <class F>
void attendErreurUnite(F f) {
  try {
    f();
    ADD_FAILURE() << "no unit error";
  } catch (const EUniteError& e) {
    EXPECT_EQ(std::string(e.what()), MsgUniteIncorrecte);
  }
}

// The named units of the BIPM SI Brochure (ref/brochure_si.inc).
inline constexpr int NA = 1000;  // the factor is no power of ten

struct EntreeReference {
  const char* symbole;
  const char* source;
  int puissance;
  Exp7 dim;
  const char* expression;
};

inline const EntreeReference Brochure[] = {
#include "ref/brochure_si.inc"
};
