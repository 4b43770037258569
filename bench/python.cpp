// The Python tab's exchange with the embedded interpreter: a 1,048,576-element list pushed into the module and read
// back, against CPython's own conversions of the same numbers (array('d').tolist() and array('d', list)) in the same
// interpreter; and a script that does nothing run over 32 pages of 32,768 rows and 10 variables, against CPython
// making the same lists from arrays itself.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "ExecutionPython.h"
#include "MoteurPython.h"
#include "data/TableGrandeurs.h"

namespace {

std::vector<double> Donnees(size_t n) {
  std::vector<double> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = std::sin(0.001 * static_cast<double>(i));
  return v;
}

void BM_ListeVex(benchmark::State& state) {
  TmoteurPython& m = *TmoteurPython::Instance();
  const std::vector<double> v = Donnees(MaxLignes);
  std::vector<double> retour(v.size());
  std::string erreur;
  for (auto _ : state) {
    m.PousseListe("liste", v.data(), v.size());
    m.LitListe("liste", "liste", retour.data(), retour.size(), erreur);
  }
  benchmark::DoNotOptimize(retour.data());
}
BENCHMARK(BM_ListeVex)->Name("PythonListe/vex")->Unit(benchmark::kMillisecond);

void BM_ListeRef(benchmark::State& state) {
  TmoteurPython& m = *TmoteurPython::Instance();
  const std::vector<double> v = Donnees(MaxLignes);
  m.PousseListe("liste", v.data(), v.size());
  m.Compile("import array, Vexmetra\nVexmetra.tableau = array.array('d', Vexmetra.liste)\n");
  m.Execute(nullptr);
  m.Compile("Vexmetra.copie = Vexmetra.tableau.tolist()\nVexmetra.retour = array.array('d', Vexmetra.copie)\n");
  for (auto _ : state) m.Execute(nullptr);
}
BENCHMARK(BM_ListeRef)->Name("PythonListe/ref")->Unit(benchmark::kMillisecond);

constexpr int Pages = 32, Lignes = 32768, Variables = 10;

void BM_PagesVex(benchmark::State& state) {
  ResetContexte();
  for (int k = 0; k < Variables; ++k) AjouteGrandeurExp("v" + std::to_string(k), Variable);
  const std::vector<double> v = Donnees(Lignes);
  for (int p = 1; p <= Pages; ++p) {
    AjoutePage();
    Tpage& page = ctx().page(p);
    page.SetNmes(Lignes);
    for (int k = 0; k < Variables; ++k) std::copy(v.begin(), v.end(), page.ValeurVar[k]->begin());
  }
  ctx().pageCourante = 1;
  MajListesGrandeurs();
  TexecutionPython execution(*TmoteurPython::Instance());
  THotePythonMemoire hote;
  for (auto _ : state) benchmark::DoNotOptimize(execution.Calcule({"import Vexmetra", "pass"}, hote, nullptr));
}
BENCHMARK(BM_PagesVex)->Name("PythonPages/vex")->Unit(benchmark::kMillisecond);

void BM_PagesRef(benchmark::State& state) {
  TmoteurPython& m = *TmoteurPython::Instance();
  const std::vector<double> v = Donnees(Lignes);
  m.PousseListe("page", v.data(), v.size());
  m.Compile("import array, Vexmetra\nVexmetra.colonne = array.array('d', Vexmetra.page)\n");
  m.Execute(nullptr);
  m.Compile("for p in range(" + std::to_string(Pages) + "):\n  for k in range(" + std::to_string(Variables) +
            "):\n    Vexmetra.colonne.tolist()\n");
  for (auto _ : state) m.Execute(nullptr);
}
BENCHMARK(BM_PagesRef)->Name("PythonPages/ref")->Unit(benchmark::kMillisecond);

}  // namespace
