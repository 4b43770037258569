// The board scope: frame lines ("time µs,a,b" CR LF) through the scope's whole path (assembly, comma split, integer
// fields with their fallbacks, storage, frame end) against a plain loop reading the same bytes with
// std::from_chars into fixed arrays; and the hand-over's conversion of 2 × 8,192 samples by "V*5.0/1024" against
// muparser evaluating the same formula in a plain loop.
#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#ifdef VEX_HAVE_MUPARSER
#include <muParser.h>
#endif

#include "serie/OscilloArduino.h"

namespace {

constexpr int PointsTrame = 2048, NbreTrames = 200;

const std::string& Trames() {
  static const std::string s = [] {
    std::string r;
    for (int i = 0; i < PointsTrame * NbreTrames; ++i) {
      // The time restarts at each frame, running from 0 to 20470. The first line of a frame is
      // "0,512,712", and the two channels stay within 212 to 812 and 312 to 712.
      const int j = i % PointsTrame;
      r += std::to_string(j * 10) + ',' + std::to_string(512 + static_cast<int>(300 * std::sin(j * 0.05))) + ',' +
           std::to_string(512 + static_cast<int>(200 * std::cos(j * 0.03))) + "\r\n";
    }
    return r;
  }();
  return s;
}

struct ActionsRelance : IActionsOscillo {
  // The scope needs its actions when it is constructed and the actions need the scope, so this
  // pointer is filled in afterwards. It must be set before a frame completes, since TrameComplete
  // uses it unchecked.
  ToscilloArduino* o = nullptr;
  void EnvoieCommande(const std::string&) override {}
  void Progression(int) override {}
  void TrameComplete() override { o->Demarre(); }  // frames follow one another
  void CarteOccupee() override {}
};

void LignesVex(benchmark::State& state) {
  const std::string& octets = Trames();
  ActionsRelance a;
  auto o = std::make_unique<ToscilloArduino>(a);
  a.o = o.get();
  // Must equal the frame length of the text, so that a frame ends on the line before the time
  // returns to 0.
  o->NbrePointsArduino = PointsTrame;
  for (auto _ : state) {
    o->Demarre();
    // Blocks of 4096 bytes generally end in the middle of a line, so lines split between two calls
    // are part of the measure. substr shortens the last block by itself.
    for (size_t p = 0; p < octets.size(); p += 4096) o->RecoitOctets(std::string_view(octets).substr(p, 4096));
    benchmark::DoNotOptimize(o->graphe.monde[2]->Valeur.data());
  }
  state.SetItemsProcessed(state.iterations() * PointsTrame * NbreTrames);
}

void LignesRef(benchmark::State& state) {
  const std::string& octets = Trames();
  std::array<std::vector<double>, 3> stock;
  for (auto& v : stock) v.resize(PointsTrame);
  for (auto _ : state) {
    const char* p = octets.data();
    const char* fin = p + octets.size();
    int j = 0;
    while (p < fin) {
      for (int k = 0; k < 3; ++k) {
        long long n = 0;
        const auto r = std::from_chars(p, fin, n);
        // A field that does not parse as an integer is stored as 512.
        stock[static_cast<size_t>(k)][static_cast<size_t>(j)] = r.ec == std::errc() ? static_cast<double>(n) : 512;
        // Skips the comma after the first two fields and the CR after the third.
        p = r.ptr + 1;
      }
      ++p;  // LF
      // Back to 0 after 2048 lines, so each frame overwrites the one before, and the storage stays
      // fixed.
      j = (j + 1) % PointsTrame;
    }
    benchmark::DoNotOptimize(stock[2].data());
  }
  state.SetItemsProcessed(state.iterations() * PointsTrame * NbreTrames);
}

struct ActionsNulles : IActionsOscillo {
  void EnvoieCommande(const std::string&) override {}
  void Progression(int) override {}
  void TrameComplete() override {}
  void CarteOccupee() override {}
};

void ConversionVex(benchmark::State& state) {
  ActionsNulles a;
  auto o = std::make_unique<ToscilloArduino>(a);
  auto& g = o->graphe;
  // World 0 takes the times, worlds 1 and 2 the raw channels. They are written directly, without
  // going through the reception of bytes.
  for (int j = 0; j < NbreMaxArduino; ++j) {
    g.monde[0]->Valeur[j] = j * 10.0;
    g.monde[1]->Valeur[j] = 512 + std::round(300 * std::sin(j * 0.05));
    g.monde[2]->Valeur[j] = 512 + std::round(200 * std::cos(j * 0.03));
  }
  // No frame was received here, so the number of points and the highest world in use are set by
  // hand.
  g.setNbrePoints(NbreMaxArduino);
  g.mondeMax = 2;
  std::string erreur;
  for (auto _ : state) {
    o->ConvertitDonnees(erreur);
    benchmark::DoNotOptimize(o->ValeurReal()[2].data());
  }
  // Only the two channels are counted as items, not the time column.
  state.SetItemsProcessed(state.iterations() * 2 * NbreMaxArduino);
}

#ifdef VEX_HAVE_MUPARSER
void ConversionRef(benchmark::State& state) {
  std::array<std::vector<double>, 2> brut, res;
  for (int k = 0; k < 2; ++k) {
    brut[k].resize(NbreMaxArduino);
    res[k].resize(NbreMaxArduino);
  }
  for (int j = 0; j < NbreMaxArduino; ++j) {
    brut[0][j] = 512 + std::round(300 * std::sin(j * 0.05));
    brut[1][j] = 512 + std::round(200 * std::cos(j * 0.03));
  }
  double v = 0;
  mu::Parser p;
  // The parser keeps the address of v, so v must outlive its use, and assigning v is enough to
  // change the next Eval: 512 gives 2.5.
  p.DefineVar("V", &v);
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      // Set again for each channel, so the cost of parsing the formula is counted once per 8,192
      // evaluations.
      p.SetExpr("V*5.0/1024");
      for (int j = 0; j < NbreMaxArduino; ++j) {
        v = brut[k][j];
        res[k][j] = p.Eval();
      }
    }
    benchmark::DoNotOptimize(res[1].data());
  }
  state.SetItemsProcessed(state.iterations() * 2 * NbreMaxArduino);
}
BENCHMARK(ConversionRef)->Name("ConversionOscillo/ref")->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK(LignesVex)->Name("LignesOscillo/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(LignesRef)->Name("LignesOscillo/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(ConversionVex)->Name("ConversionOscillo/vex")->Unit(benchmark::kMicrosecond);
