#pragma once
// The auto-save of the open document into a folder, measured: the whole write in the time of each iteration, the
// part the window waits for (the copy of a large document) in the counter "fenetre_ms". The file name, or empty
// when an auto-save failed (the state then carries the error).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/options/AutoSauvegarde.h"
#include "data/Contexte.h"
#include "text/Dossiers.h"

inline std::string MesureAutoSauvegarde(benchmark::State& state, const std::string& dossier) {
  dossiers().RepertoireTemp = dossier;
  TautoSauvegarde a;
  a.Initialise(true);
  double fenetre = 0;
  for (auto _ : state) {
    // a change since the last copy, or nothing is written
    ctx().ModifFichier = true;
    a.DocumentChange();
    const auto debut = std::chrono::steady_clock::now();
    if (!a.SauveEtatCourant()) {
      state.SkipWithError("auto-save failed");
      return {};
    }
    fenetre += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - debut).count();
    a.Attends();
  }
  state.counters["fenetre_ms"] = fenetre / static_cast<double>(state.iterations());
  return a.NomFichierSauvegarde();
}
