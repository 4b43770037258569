#pragma once
// Number texts are tested with both decimal separators the user may choose.
#include <gtest/gtest.h>

#include <string>

#include "base/Reglages.h"

class AvecSeparateur : public ::testing::TestWithParam<char> {
protected:
  void SetUp() override {
    resetReglages();
    reglages().SeparateurDecimal = GetParam();
  }
  // Expected display texts are written with '.'; this puts the user's separator in.
  std::string sep(std::string t) const {
    for (char& c : t)
      if (c == '.') c = GetParam();
    return t;
  }
};

inline std::string nomSeparateur(const ::testing::TestParamInfo<char>& info) {
  return info.param == '.' ? "Point" : "Virgule";
}
