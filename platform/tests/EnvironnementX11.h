#pragma once
// The widgets' application on an X server of the test's own (Debian xvfb, the xcb platform), for what only an X
// display shows: a window's shape and place on the screen, a screenshot.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <memory>
#include <string>

#include "Xvfb.h"

class EnvironnementX11 : public ::testing::Environment {
public:
  explicit EnvironnementX11(std::string ecran = "640x480x24") : ecran_(std::move(ecran)) {}
  void SetUp() override {
    serveur_ = std::make_unique<Xvfb>(ecran_);
    ASSERT_FALSE(serveur_->affichage.empty()) << "Xvfb is needed (scripts/install-deps.sh)";
    qputenv("DISPLAY", serveur_->affichage.c_str());
    qputenv("QT_QPA_PLATFORM", "xcb");
    static int argc = 1;
    static char nom[] = "vexmetra_x11_tests";
    static char* argv[] = {nom, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override {
    app_.reset();
    serveur_.reset();
  }

private:
  std::string ecran_;
  std::unique_ptr<Xvfb> serveur_;
  std::unique_ptr<QApplication> app_;
};

// The events run a while, so the server has mapped and drawn the windows.
inline void LaisseX11(int ms = 300) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
}

// The whole screen as the server shows it.
inline QImage EcranX11() {
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}
