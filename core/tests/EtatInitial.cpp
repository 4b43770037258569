// Linked into every test program of the core: each test starts from the default settings, services and test hooks,
// whatever the test before it changed, so that no test has to put them back when it ends.
#include <gtest/gtest.h>

#include "base/Essais.h"
#include "base/Reglages.h"
#include "base/Services.h"

namespace {
class EtatInitial : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    resetReglages();
    resetServices();
    ResetEssais();
  }
};

const bool installe = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new EtatInitial);
  return true;
}();
}  // namespace
