#include <gtest/gtest.h>

#include <QApplication>

namespace {
// One application object for every test of the executable (offscreen platform, set by CTest).
class EnvironnementQt : public ::testing::Environment {
public:
  void SetUp() override {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nom[] = "platform_tests";
    static char* argv[] = {nom, nullptr};
    app_ = new QApplication(argc, argv);
  }
  void TearDown() override { delete app_; }

private:
  QApplication* app_ = nullptr;
};

const auto* const gEnvironnement = ::testing::AddGlobalTestEnvironment(new EnvironnementQt);
}  // namespace
