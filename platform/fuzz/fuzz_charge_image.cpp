// Picture bytes through the picture loader: no crash, no allocation past the limit, a 24-bit picture or nothing.
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

#include "platform/ChargeImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QGuiApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char nom[] = "fuzz_charge_image";
    static char* argv[] = {nom, nullptr};
    return new QGuiApplication(argc, argv);
  }();
  (void)app;
  QImage image;
  if (ChargeImageOctets(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), image) &&
      image.format() != QImage::Format_RGB888)
    std::abort();
  return 0;
}
