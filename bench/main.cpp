// Runs every benchmark, then prints for each pair "<group>/vex" and "<group>/ref" the ratio of their times.
// A reference is another implementation of the same work measured in the same run (libm, muparser, FFTW, ...).
#include <benchmark/benchmark.h>

#include "base/Vectoriel.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // a benchmark that drew with Qt leaves the vector registers' upper halves in use: the next one must not pay for it
    LibereRegistresVectoriels();
    ConsoleReporter::ReportRuns(runs);
    for (const auto& r : runs) {
      if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
      // "<group>/<vex|ref>[/<argument>...]", options such as /iterations:3 or /manual_time left out.
      std::vector<std::string> parties;
      const std::string name = r.benchmark_name();
      for (size_t debut = 0, fin; debut <= name.size(); debut = fin + 1) {
        fin = name.find('/', debut);
        if (fin == std::string::npos) fin = name.size();
        parties.push_back(name.substr(debut, fin - debut));
      }
      if (parties.size() < 2 || (parties[1] != "vex" && parties[1] != "ref")) continue;
      std::string groupe = parties[0];
      for (size_t i = 2; i < parties.size(); ++i) {
        const std::string& p = parties[i];
        if (p.find(':') != std::string::npos || p == "manual_time" || p == "real_time") continue;
        groupe += "/" + p;
      }
      temps_[groupe][parties[1]] = r.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nRatios (Vexmetra time / reference time):\n");
    for (const auto& [groupe, t] : temps_) {
      auto v = t.find("vex"), r = t.find("ref");
      if (v != t.end() && r != t.end() && r->second > 0)
        std::printf("  %-40s %8.3f\n", groupe.c_str(), v->second / r->second);
    }
  }
private:
  std::map<std::string, std::map<std::string, double>> temps_;
};
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // the Qt applications some files make while the program starts leave them in use too
  LibereRegistresVectoriels();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
