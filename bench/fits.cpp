// FITS reading and writing against numpy (and cp for header growth), measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FitsFrame.h"

namespace {
// Nothing here deletes this folder. MakeFile keeps a file that it finds, so a changed header or
// pattern needs a new file name or an emptied folder to take effect.
const std::string kDir = std::filesystem::temp_directory_path().string() + "/vexbench_fits";


// A file made once per run, its data filled with a repeating pattern.
std::string MakeFile(const std::string& name, const THduCore& core) {
  std::filesystem::create_directories(kDir);
  const std::string path = kDir + "/" + name;
  if (!std::filesystem::exists(path)) {
    auto f = TFitsFileBitmap::CreateMade(path, core);
    std::vector<uint8_t> block(1 << 20);
    // The mask keeps each byte below 64. Read as big-endian floats, such bytes can form neither a
    // NaN nor an infinity, whose first byte would be 7F or FF.
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>((i * 7 + 3) & 0x3F);
    const int64_t size = f->StreamSizeData();
    // The block is written again and again, and the last write is cut to the bytes that remain.
    for (int64_t pos = 0; pos < size; pos += static_cast<int64_t>(block.size()))
      f->StreamWrite(block.data(), std::min<int64_t>(static_cast<int64_t>(block.size()), size - pos), f->DataOffset() + pos);
  }
  return path;
}

// Seconds per run of a python statement (best of 5 timeit repeats), from Debian's python with numpy.
double PythonSeconds(const std::string& setup, const std::string& stmt) {
  // The whole program sits between double quotes in a shell command, so setup and stmt must use
  // single quotes and avoid $ and backquotes. Each repeat runs the statement 5 times, hence the
  // division by 5 after the minimum.
  std::string cmd = "/usr/bin/python3 -c \"import timeit, numpy as np; " + setup +
                    "; t = min(timeit.repeat(lambda: " + stmt + ", number=5, repeat=5)) / 5; print(repr(t))\"";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return -1;
  char buf[128] = {};
  size_t n = std::fread(buf, 1, sizeof buf - 1, p);
  ::pclose(p);
  // from_chars leaves t untouched when it finds no number, so a missing Python or a failed import
  // ends as -1, which ManualRef turns into a skipped benchmark.
  double t = -1;
  std::from_chars(buf, buf + n, t);
  return t;
}

void ManualRef(benchmark::State& state, double seconds) {
  if (seconds <= 0) {
    state.SkipWithError("python3 with numpy not available");
    return;
  }
  // Each iteration reports the same figure, measured beforehand; nothing runs inside the loop.
  for (auto _ : state) state.SetIterationTime(seconds);
}

// Times one run of f for a manual-time benchmark, so that ours and the reference carry the same name suffix.
template <class F> void Timed(benchmark::State& state, F&& f) {
  // Only the call to f lies between the two clock readings.
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
}

// The scale 2.5 and the offset 10 reappear as * 2.5 + 10 in the numpy reference; change them
// together.
const THduCore kSpectrum = NewHduCore(bi32f, {1048576}, 2.5, 10);
// Signed 16-bit samples with an offset of 32768 cover 0 to 65535, which is why the region
// benchmarks use a uint16_t buffer.
const THduCore kImage = NewHduCore(bi16c, {4096, 4096}, 1, 32768);

void FitsSpectre_vex(benchmark::State& state) {
  const std::string path = MakeFile("spectrum.fits", kSpectrum);
  // The file is opened once and i is kept between iterations, so the time is that of DataRead
  // alone.
  auto f = TFitsFileBitmap::CreateJoin(path);
  TSpectre i;
  Timed(state, [&] {
    f->DataRead(i);
    benchmark::DoNotOptimize(i.data());
  });
}
void FitsSpectre_ref(benchmark::State& state) {
  const std::string path = MakeFile("spectrum.fits", kSpectrum);
  // The library may call this function several times while it settles the iteration count; the
  // static runs Python only once. The offset of 2880 skips a header of one FITS block, and >f4
  // reads the big-endian floats.
  static double t = PythonSeconds("p = '" + path + "'", "np.fromfile(p, dtype='>f4', offset=2880, count=1048576) * 2.5 + 10");
  ManualRef(state, t);
}

void FitsRegionRead_vex(benchmark::State& state) {
  const std::string path = MakeFile("image.fits", kImage);
  auto f = TFitsFileBitmap::CreateJoin(path);
  const TRgn rgn{0, 0, 4096, 4096};
  TA16u2 a(4096, std::vector<uint16_t>(4096));
  // The representation is chosen before the transfer and has to match the element type of the
  // array passed to DataRead.
  f->SetDataRep(rep16u);
  Timed(state, [&] {
    f->DataRead(&a, rgn);
    benchmark::DoNotOptimize(a[0].data());
  });
}
void FitsRegionRead_ref(benchmark::State& state) {
  const std::string path = MakeFile("image.fits", kImage);
  static double t = PythonSeconds("p = '" + path + "'", "np.fromfile(p, dtype='>i2', offset=2880, count=4096*4096).astype(np.uint16)");
  ManualRef(state, t);
}

void FitsRegionWrite_vex(benchmark::State& state) {
  // Writing has its own file, so the pattern that FitsRegionRead reads stays as it was made.
  const std::string path = MakeFile("image_w.fits", kImage);
  auto f = TFitsFileBitmap::CreateJoin(path, TFitsFileMode::ReadWrite);
  const TRgn rgn{0, 0, 4096, 4096};
  TA16u2 a(4096, std::vector<uint16_t>(4096, 1234));
  f->SetDataRep(rep16u);
  Timed(state, [&] { f->DataWrite(&a, rgn); });
}
void FitsRegionWrite_ref(benchmark::State& state) {
  const std::string path = kDir + "/numpy_w.raw";
  static double t = PythonSeconds("a = np.full(4096*4096, 1234, dtype=np.uint16); p = '" + path + "'",
                                  "a.astype('>i2').tofile(p)");
  ManualRef(state, t);
}

// Cards added and deleted in front of 100 MB of data: each edit rewrites the file once.
const THduCore kBig = NewHduCore(bi08u, {100 * 1024 * 1024}, 1, 0);
void FitsHeaderGrow_vex(benchmark::State& state) {
  const std::string path = MakeFile("big.fits", kBig);
  auto f = TFitsFileBitmap::CreateJoin(path, TFitsFileMode::ReadWrite);
  std::string cards;
  for (int i = 0; i < 40; ++i) {
    std::string c = "HISTORY bench line " + std::to_string(i);
    // A FITS card is exactly 80 characters, padded with spaces. Forty cards take 3200 bytes, more
    // than one 2880-byte header block, so adding them always pushes the data further on.
    c.resize(80, ' ');
    cards += c;
  }
  bool grown = false;
  for (auto _ : state) {
    // Additions and deletions alternate, so the file swings between two sizes instead of growing
    // with the iteration count. The 41 stands for the forty cards and the one line left after
    // them: with 50 lines, the deletion starts at 9.
    if (grown) f->LineDelete(f->LineCount() - 41, 40);
    else f->LineAdd(40, cards);
    grown = !grown;
  }
}
void FitsHeaderGrow_ref(benchmark::State& state) {
  const std::string path = MakeFile("big.fits", kBig);
  // One whole copy of the file is the yardstick for one edit.
  const std::string cmd = "cp " + path + " " + kDir + "/big_copy.fits";
  for (auto _ : state) {
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("cp failed");
  }
}
}  // namespace

// The numpy references time themselves (best of 25 runs); ours are timed the same way per iteration.
BENCHMARK(FitsSpectre_vex)->Name("FitsSpectre/vex")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FitsSpectre_ref)->Name("FitsSpectre/ref")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FitsRegionRead_vex)->Name("FitsRegionRead/vex")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FitsRegionRead_ref)->Name("FitsRegionRead/ref")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FitsRegionWrite_vex)->Name("FitsRegionWrite/vex")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FitsRegionWrite_ref)->Name("FitsRegionWrite/ref")->UseManualTime()->Unit(benchmark::kMillisecond);
// Real time is needed for the pair because cp works in a child process, whose processor time the
// benchmark does not count as its own.
BENCHMARK(FitsHeaderGrow_vex)->Name("FitsHeaderGrow/vex")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FitsHeaderGrow_ref)->Name("FitsHeaderGrow/ref")->Unit(benchmark::kMillisecond)->UseRealTime();
