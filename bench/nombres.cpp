// Number texts of exports and file readers: reading reals and writing them with significant digits,
// against the bare standard conversions.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/Reglages.h"
#include "text/FormatNombre.h"
#include "text/LectureNombre.h"

namespace {

constexpr size_t NbreValeurs = 1 << 20;

// Made once from a fixed seed, so both sides of each comparison work on the same numbers.
const std::vector<double>& valeurs() {
  static const std::vector<double> v = [] {
    std::mt19937_64 gen(42);
    std::uniform_real_distribution<double> exposant(-12, 12), mantisse(1, 10);
    std::vector<double> r(NbreValeurs);
    // The low bit of a draw gives the sign, and floor turns the exponent into a whole number from
    // -12 to 11. A mantissa of 3.7 with an exponent draw of -2.4 gives 3.7e-3 in absolute value.
    for (double& x : r) x = (gen() & 1 ? -1 : 1) * mantisse(gen) * std::pow(10.0, std::floor(exposant(gen)));
    return r;
  }();
  return v;
}

// The texts of a file: written by FloatToStrPoint, one after another.
struct Textes {
  // The texts stand end to end without separators and vues points into them, so tampon must not
  // change once the views are made.
  std::string tampon;
  std::vector<std::string_view> vues;
};
const Textes& textes() {
  static const Textes t = [] {
    Textes r;
    // Offsets are noted instead of pointers because tampon may be reallocated while it grows.
    std::vector<size_t> debuts;
    for (double x : valeurs()) {
      debuts.push_back(r.tampon.size());
      r.tampon += FloatToStrPoint(x);
    }
    // A closing offset gives the last text an end like the others: the texts "1.5" and "-20" give
    // 0, 3, 6.
    debuts.push_back(r.tampon.size());
    for (size_t i = 0; i + 1 < debuts.size(); ++i)
      r.vues.emplace_back(r.tampon.data() + debuts[i], debuts[i + 1] - debuts[i]);
    // The buffer is far larger than a string's internal storage, so handing r over does not move
    // the characters and the views stay valid.
    return r;
  }();
  return t;
}

constexpr int Tours = 10;  // 10 x 2^20 items per iteration

void StrToFloatPoint_vex(benchmark::State& state) {
  // The first call builds the texts, so it is made before the timed loop.
  const auto& t = textes().vues;
  for (auto _ : state)
    for (int k = 0; k < Tours; ++k)
      for (std::string_view s : t) benchmark::DoNotOptimize(StrToFloatPoint(s));
  state.SetItemsProcessed(state.iterations() * Tours * static_cast<int64_t>(t.size()));
}

void StrToFloatPoint_ref(benchmark::State& state) {
  const auto& t = textes().vues;
  for (auto _ : state)
    for (int k = 0; k < Tours; ++k)
      for (std::string_view s : t) {
        double x;
        std::from_chars(s.data(), s.data() + s.size(), x);
        benchmark::DoNotOptimize(x);
      }
  state.SetItemsProcessed(state.iterations() * Tours * static_cast<int64_t>(t.size()));
}

void formatReel_vex(benchmark::State& state) {
  // The settings are shared by the whole program; resetting them gives a known state whatever ran
  // before.
  resetReglages();
  const auto& v = valeurs();
  for (auto _ : state)
    for (double x : v) benchmark::DoNotOptimize(formatReel(x));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(v.size()));
}

void formatReel_ref(benchmark::State& state) {
  const auto& v = valeurs();
  char b[32];
  for (auto _ : state)
    for (double x : v) {
      // Four significant digits in general form: 12345.6 becomes 1.235e+04 and 0.00123456 becomes
      // 0.001235.
      auto r = std::to_chars(b, b + sizeof b, x, std::chars_format::general, 4);
      benchmark::DoNotOptimize(r.ptr);
      // Makes the characters in b count as used; otherwise the compiler could drop the writes.
      benchmark::ClobberMemory();
    }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(v.size()));
}

void FloatToStrPoint_vex(benchmark::State& state) {
  const auto& v = valeurs();
  for (auto _ : state)
    for (double x : v) benchmark::DoNotOptimize(FloatToStrPoint(x));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(v.size()));
}

void FloatToStrPoint_ref(benchmark::State& state) {
  const auto& v = valeurs();
  char b[32];
  for (auto _ : state)
    for (double x : v) {
      // Without a precision, to_chars writes the shortest text that reads back as the same double,
      // at most 24 characters, so b is large enough.
      auto r = std::to_chars(b, b + sizeof b, x);
      benchmark::DoNotOptimize(r.ptr);
      benchmark::ClobberMemory();
    }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(v.size()));
}

}  // namespace

BENCHMARK(StrToFloatPoint_vex)->Name("StrToFloatPoint/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(StrToFloatPoint_ref)->Name("StrToFloatPoint/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(formatReel_vex)->Name("formatReel/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(formatReel_ref)->Name("formatReel/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(FloatToStrPoint_vex)->Name("FloatToStrPoint/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(FloatToStrPoint_ref)->Name("FloatToStrPoint/ref")->Unit(benchmark::kMillisecond);
