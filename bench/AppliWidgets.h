#pragma once
// The widgets need their application before any window: the first benchmark file loaded makes it (offscreen).
// A benchmark of windows skips itself when another one made an application without widgets.
#include <benchmark/benchmark.h>

#include <QApplication>

inline bool AppliWidgets() {
  static const bool faite = [] {
    if (QCoreApplication::instance()) return false;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nom[] = "vexbench";
    static char* argv[] = {nom, nullptr};
    new QApplication(argc, argv);
    return true;
  }();
  return faite;
}

inline bool Widgets(benchmark::State& state) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) return true;
  state.SkipWithError("another benchmark made a Qt application without widgets");
  return false;
}
