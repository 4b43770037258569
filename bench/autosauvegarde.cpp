// The auto-save of a document of 1,048,576 rows × 10 experimental variables to the private temporary folder (the
// whole kv3 file, written beside the old one, flushed to the disc and renamed over it): its copy taken on the
// user-interface thread, the file written by a thread of its own. The time is the whole write, the counter
// "fenetre_ms" the part the window waits for; against numpy writing the same array as text with the same 15
// significant digits and flushing it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>

#include "AutoSauvegardeBanc.h"
#include "DossierBanc.h"
#include "ReferencePython.h"
#include "data/TableGrandeurs.h"
#include "text/Dossiers.h"

namespace {

constexpr int Lignes = 1048576, Variables = 10;
constexpr std::array<double, Variables> Echelles = {1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4};

const std::string& Dossier() {
  static const TdossierBanc d("vexbench-auto");
  return d.chemin();
}

void AutoSauvegarde_vex(benchmark::State& state) {
  ResetContexte();
  for (int k = 0; k < Variables; ++k) {
    std::string nom(1, 'v');
    nom += std::to_string(k);
    AjouteGrandeurExp(nom, Variable);
  }
  if (!NouvellePage()) return state.SkipWithError("no page");
  Tpage& page = ctx().page(1);
  page.SetNmes(Lignes);
  for (int j = 0; j < Variables; ++j) {
    double* col = page.ValeurVar[j]->data();
    for (long long i = 0; i < Lignes; ++i)
      col[i] = static_cast<double>((i * 7919 + j * 104729) % 1000003) / 997.0 * Echelles[j] - 500.0 * Echelles[j];
  }
  ctx().pageCourante = 1;
  const std::string nom = MesureAutoSauvegarde(state, Dossier());
  if (nom.empty() || std::filesystem::file_size(nom) < 100000000) state.SkipWithError("file incomplete");
  ResetContexte();
}

void AutoSauvegarde_ref(benchmark::State& state) {
  const std::string script =
      "import os, time, numpy as np\n"
      "i = np.arange(" + std::to_string(Lignes) + ", dtype=np.int64)[:, None]\n"
      "j = np.arange(10, dtype=np.int64)[None, :]\n"
      "s = np.array([1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4])[None, :]\n"
      "a = ((i * 7919 + j * 104729) % 1000003) / 997.0 * s - 500.0 * s\n"
      "t = time.perf_counter()\n"
      "with open('" + Dossier() + "numpy.txt', 'w') as f:\n"
      "    np.savetxt(f, a, fmt='%.14E')\n"
      "    f.flush()\n"
      "    os.fsync(f.fileno())\n"
      "print(time.perf_counter() - t)\n";
  for (auto _ : state) {
    const double t = TempsPython(script);
    if (std::isnan(t)) return state.SkipWithError("python3 with numpy is missing");
    state.SetIterationTime(t);
  }
}

}  // namespace

BENCHMARK(AutoSauvegarde_vex)->Name("AutoSauvegarde/vex")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(AutoSauvegarde_ref)->Name("AutoSauvegarde/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
