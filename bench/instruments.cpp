// Instrument tables read from files of 1,048,576 rows, each against pandas.read_csv of the same file in the same
// run: an oscilloscope's "Record Length" export (settings in the first three fields, time and volts in fields 4
// and 5) and a spreadsheet's CSV of four columns, the latter both as a ".CSV" instrument table and as spreadsheet
// text. The Python side checks that it read the same values (a sum given by our side) and prints nan otherwise.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "DossierBanc.h"
#include "ReferencePython.h"
#include "data/TableGrandeurs.h"
#include "documents/echange/Echange.h"
#include "documents/lecture/FichiersInstruments.h"

namespace {

// Writes two CSV files once per process, times the program's readers on them and has pandas read
// the same files for comparison. Lit picks the reader from a Tlecteur; Vex times it and checks
// sampled values against the formulas that made the file, while Ref runs it untimed to get the sum
// that pandas must reproduce. The readers leave their result in the shared context, so it is reset
// before a read and examined after it.
const std::string& Dossier() {
  static const TdossierBanc d("vexbench-instruments");
  return d.chemin();
}

// Runs from -8 to 8 in steps of 0.004, so the five decimals written to the file are enough: row 0
// gives -8 and row 1 gives -7.972.
double Volts(int i) { return ((i * 7) % 4001 - 2000) * 0.004; }
// The integer division adds 0.001 per block of 1000 rows: row 2500 of column 1 is 62.5 - 3.5 +
// 0.002 = 59.002.
double Valeur(int i, int k) { return (i % 1000) * 0.125 - k * 3.5 + (i / 1000) * 1e-3; }

const std::string& Oscillo() {
  static const std::string nom = [] {
    const std::string n = Dossier() + "oscillo.csv";
    std::ofstream f(n, std::ios::binary);
    const char* reglages[] = {"Record Length,1.048576e+06,", "Sample Interval,2.000000e-07,",
                              "Trigger Point,1.400000000000e+02,", ",,", ",,", ",,", "Source,CH1,",
                              "Vertical Units,V,", "Vertical Scale,5.000000e+00,", "Vertical Offset,0.000000e+00,",
                              "Horizontal Units,s,", "Horizontal Scale,5.000000e-05,", "Pt Fmt,Y,", "Yzero,0.0,",
                              "Probe Atten,1.000000e+00,"};
    char ligne[96];
    for (int i = 0; i < MaxLignes; ++i) {
      // The settings end in a comma, so the first 15 rows fill three fields and the time falls in
      // field 4, as it does after the bare commas of the other rows. Time zero is at row 140,
      // since 140 * 2e-7 = 2.8e-5.
      const int n = std::snprintf(ligne, sizeof ligne, "%s,%16.12f,%10.5f,\r\n",
                                  i < 15 ? reglages[i] : ",,", -2.8e-5 + i * 2e-7, Volts(i));
      f.write(ligne, n);
    }
    return n;
  }();
  return nom;
}

const std::string& Tableur() {
  static const std::string nom = [] {
    const std::string n = Dossier() + "tableur.csv";
    std::ofstream f(n, std::ios::binary);
    f << "t,a,b,c\r\n";
    char ligne[128];
    for (int i = 0; i < MaxLignes; ++i) {
      // Seventeen significant digits let a double be read back unchanged.
      const int n = std::snprintf(ligne, sizeof ligne, "%.17g,%.17g,%.17g,%.17g\r\n", Valeur(i, 0), Valeur(i, 1),
                                  Valeur(i, 2), Valeur(i, 3));
      f.write(ligne, n);
    }
    return n;
  }();
  return nom;
}

// Sums every quantity of the current page, the time column included, so pandas has to add the same
// columns.
double SommePage() {
  double somme = 0;
  const Tpage& p = ctx().page(ctx().pageCourante);
  for (int k = 0; k < ctx().NbGrandeurs; ++k)
    for (int i = 0; i < p.nmes(); ++i) somme += (*p.ValeurVar[k])[i];
  return somme;
}

enum class Tlecteur { Oscillo, Csv, Tableur };

// Csv and Tableur read the same file by two different routes.
bool Lit(Tlecteur l) {
  hoteEchange() = {};
  if (l == Tlecteur::Oscillo) return LitFichierCsv(Oscillo(), true, false);
  if (l == Tlecteur::Csv) return LitFichierCsv(Tableur(), true, false);
  TechangeTableau e;
  return e.ImporteFichierTableur(Tableur());
}

void Vex(benchmark::State& state, Tlecteur l) {
  // Called for its effect: the file is written before the timed loop starts.
  l == Tlecteur::Oscillo ? Oscillo() : Tableur();
  for (auto _ : state) {
    state.PauseTiming();
    ResetContexte();
    state.ResumeTiming();
    if (!Lit(l)) state.SkipWithError(ctx().MessageLecture.c_str());
  }
  const Tpage& p = ctx().page(ctx().pageCourante);
  if (p.nmes() != MaxLignes) state.SkipWithError("row count");
  // The step samples 256 rows. Column 1 is the volts of the oscilloscope file, column 2 is b of
  // the other. The tolerance is absolute below 1 and relative above.
  for (int i = 0; i < MaxLignes; i += 4099) {
    const double v = (*p.ValeurVar[l == Tlecteur::Oscillo ? 1 : 2])[i], a = l == Tlecteur::Oscillo ? Volts(i) : Valeur(i, 2);
    const bool juste = std::fabs(v - a) <= 1e-12 * std::max(1.0, std::fabs(a));
    if (!juste) {
      state.SkipWithError("values differ from the file");
      return;
    }
  }
}

// pandas.read_csv of the same file: the sum of the columns we keep must be ours.
void Ref(benchmark::State& state, Tlecteur l) {
  ResetContexte();
  Lit(l);
  char attendu[64];
  std::snprintf(attendu, sizeof attendu, "%.17g", SommePage());
  // pandas counts columns from 0, so d[3] and d[4] are fields 4 and 5; header=None keeps the first
  // row as data.
  const std::string lecture = l == Tlecteur::Oscillo
                                  ? "d = pd.read_csv('" + Oscillo() + "', header=None)\ns = d[3].sum() + d[4].sum()\n"
                                  : "d = pd.read_csv('" + Tableur() + "')\ns = d.to_numpy().sum()\n";
  const std::string script = "import time, math, pandas as pd\nt = time.perf_counter()\n" + lecture +
                             "t = time.perf_counter() - t\n"
                             "print(t if math.isclose(s, " + attendu + ", rel_tol=1e-9) else float('nan'))\n";
  for (auto _ : state) {
    const double t = TempsPython(script);
    if (std::isnan(t)) state.SkipWithError("pandas missing or values differ");
    // The manual time has to be a number, so a failed run records 1 s along with its error.
    state.SetIterationTime(std::isnan(t) ? 1 : t);
  }
}

void Oscillo_vex(benchmark::State& s) { Vex(s, Tlecteur::Oscillo); }
void Oscillo_ref(benchmark::State& s) { Ref(s, Tlecteur::Oscillo); }
void Csv_vex(benchmark::State& s) { Vex(s, Tlecteur::Csv); }
void Csv_ref(benchmark::State& s) { Ref(s, Tlecteur::Csv); }
void Tableur_vex(benchmark::State& s) { Vex(s, Tlecteur::Tableur); }
void Tableur_ref(benchmark::State& s) { Ref(s, Tlecteur::Tableur); }

}  // namespace

BENCHMARK(Oscillo_vex)->Name("OscilloRecordLength/vex")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(Oscillo_ref)->Name("OscilloRecordLength/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(Csv_vex)->Name("TableurCsvInstrument/vex")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(Csv_ref)->Name("TableurCsvInstrument/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(Tableur_vex)->Name("TableurTexte/vex")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(Tableur_ref)->Name("TableurTexte/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
