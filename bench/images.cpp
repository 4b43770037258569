// Rescaling a full-HD picture by 2 against Qt's own smooth scaling of the same picture.
#include <benchmark/benchmark.h>

#include <QImage>

#include "platform/Images.h"

namespace {
// Times the program's in-place doubling of a 1920 x 1080 RGB picture and Qt's smooth scaling to
// the same 3840 x 2160 size. Both start from the same generated pattern, built outside the timed
// loop.
QImage ImageHD() {
  QImage i(1920, 1080, QImage::Format_RGB888);
  for (int y = 0; y < i.height(); ++y) {
    uchar* l = i.scanLine(y);
    for (int x = 0; x < i.width(); ++x) {
      l[3 * x] = static_cast<uchar>(x);
      l[3 * x + 1] = static_cast<uchar>(y);
      l[3 * x + 2] = static_cast<uchar>(x ^ y);
    }
  }
  return i;
}

void RedimensionneVex(benchmark::State& state) {
  const QImage source = ImageHD();
  for (auto _ : state) {
    // RedimensionneBitmap changes the picture it is given, so each iteration starts from a new
    // copy; otherwise the size would double at every turn.
    QImage i = source;
    RedimensionneBitmap(i, 2);
    benchmark::DoNotOptimize(i.constBits());
  }
}

void RedimensionneRef(benchmark::State& state) {
  const QImage source = ImageHD();
  for (auto _ : state) {
    QImage i = source.scaled(3840, 2160, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    benchmark::DoNotOptimize(i.constBits());
  }
}
}  // namespace

BENCHMARK(RedimensionneVex)->Name("RedimensionneBitmap/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(RedimensionneRef)->Name("RedimensionneBitmap/ref")->Unit(benchmark::kMillisecond);
