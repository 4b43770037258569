// Runs every benchmark, then prints for each pair "<group>/vex" and "<group>/ref" the ratio of their times.
// A reference is another implementation of the same work measured in the same run (libm, muparser, FFTW, ...).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& r : runs) {
      if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
      std::string name = r.benchmark_name();
      auto slash = name.find('/');
      if (slash == std::string::npos) continue;
      std::string groupe = name.substr(0, slash), cote = name.substr(slash + 1);
      auto fin = cote.find('/');
      std::string suite = fin == std::string::npos ? "" : cote.substr(fin);
      cote = cote.substr(0, fin);
      if (cote == "vex" || cote == "ref") temps_[groupe + suite][cote] = r.GetAdjustedRealTime();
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
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
