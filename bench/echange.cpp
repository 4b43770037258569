// Exchanged tables: a pasted table of 1,048,576 rows × 4 TAB columns with decimal commas made into a document,
// against pandas.read_csv(sep='\t', decimal=',') of the same text; the same table with a d/m/y date column and an
// h:m:s time column against pandas with the dates parsed; the current page of 1,048,576 rows × 10 variables
// exported as ".CSV" (";" and decimal commas) against pandas to_csv(sep=';', decimal=','). The Python side checks
// that it read the same values (a sum given by our side) and prints nan otherwise.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "DossierBanc.h"
#include "ReferencePython.h"
#include "base/Reglages.h"
#include "data/TableGrandeurs.h"
#include "documents/echange/Echange.h"
#include "text/FormatNombre.h"

namespace {

// Times the pasting of a table and the export of a page, each beside a pandas script doing the
// same. Texte builds the table once, keeps it in memory for our reader and writes it to a file for
// pandas. Results land in the global document behind ctx(), which is reset before each load. Our
// sum of that document is written into the Python paste script, so a time only counts when both
// readers agree.
const std::string& Dossier() {
  static const TdossierBanc d("vexbench-echange");
  return d.chemin();
}

// FloatToStrPoint writes a decimal point, turned here into the comma that the tables use.
std::string Virgule(double x) {
  std::string s = FloatToStrPoint(x);
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

// i / 1000 is an integer division, so the last term grows by one step per thousand rows: i = 1234,
// k = 2 gives 29.25 - 7 + 0.001 = 22.251. The script of Export_ref repeats this formula and has to
// change with it.
double Valeur(int i, int k) { return (i % 1000) * 0.125 - k * 3.5 + (i / 1000) * 1e-3; }

// The table's text, written once to a file for pandas; avec dates: a date and a time column first.
const std::string& Texte(bool dates) {
  static std::string t[2];
  // The bool selects one of two cached texts; a non-empty one is already built and its file
  // already written.
  std::string& s = t[dates];
  if (!s.empty()) return s;
  s.reserve(48u << 20);
  s = dates ? "jour\theure\ta\tb\r\n" : "a\tb\tc\td\r\n";
  char tampon[32];
  for (int i = 0; i < MaxLignes; ++i) {
    if (dates) {
      // Days stop at 28 so that every month accepts them, and the year advances every 28 x 12 =
      // 336 rows. Row 400 gives 09/03/2001, and the next column 00:06:40.
      const int j = 1 + i % 28, m = 1 + (i / 28) % 12, a = 2000 + (i / 336) % 30;
      std::snprintf(tampon, sizeof tampon, "%02d/%02d/%04d\t%02d:%02d:%02d\t", j, m, a, (i / 3600) % 24, (i / 60) % 60,
                    i % 60);
      s += tampon;
    }
    for (int k = 0; k < (dates ? 2 : 4); ++k) {
      if (k) s += '\t';
      s += Virgule(Valeur(i, k));
    }
    s += "\r\n";
  }
  // Binary mode keeps the \r\n as written on every platform. The temporary stream closes at the
  // end of the statement, so the file is complete before the function returns.
  std::ofstream(Dossier() + (dates ? "dates.txt" : "table.txt"), std::ios::binary) << s;
  return s;
}

// Adds column after column in a fixed order, so two pages with the same values in the same columns
// give the same sum to the last bit. Export_vex relies on this when it compares with !=.
double SommePage() {
  double somme = 0;
  const Tpage& p = ctx().page(1);
  for (int k = 0; k < ctx().NbGrandeurs; ++k)
    for (int i = 0; i < p.nmes(); ++i) somme += (*p.ValeurVar[k])[i];
  return somme;
}

void Colle(benchmark::State& state, bool dates) {
  const std::string& texte = Texte(dates);
  TechangeTableau e;
  hoteEchange() = {};
  for (auto _ : state) {
    state.PauseTiming();
    ResetContexte();
    // DefinitTexte is given the text by move, so each iteration needs a fresh copy, made while the
    // clock is paused.
    std::string copie = texte;
    state.ResumeTiming();
    e.DefinitTexte(std::move(copie));
    if (!e.LitDonnees()) state.SkipWithError("table not read");
  }
  if (ctx().page(1).nmes() != MaxLignes) state.SkipWithError("row count");
  const int colonnes = dates ? 2 : 4;
  // The step of 4099 checks 256 rows instead of a million, and moves by 99 within the cycle of
  // 1000, so the samples do not repeat one value. With dates the numbers start at column 2, after
  // the date and the time. The comparison is exact: the text has to carry every double without
  // loss.
  for (int i = 0; i < MaxLignes; i += 4099)
    for (int k = 0; k < colonnes; ++k)
      if ((*ctx().page(1).ValeurVar[k + (dates ? 2 : 0)])[i] != Valeur(i, k)) {
        state.SkipWithError("values differ from the text");
        return;
      }
}

void Colle_vex(benchmark::State& state) { Colle(state, false); }
void ColleDates_vex(benchmark::State& state) { Colle(state, true); }

// pandas reads the same file; the sum of its numbers (dates as days since 30/12/1899) must be ours.
void ColleRef(benchmark::State& state, bool dates) {
  // Called for its file, which the script opens by name.
  Texte(dates);
  ResetContexte();
  TechangeTableau e;
  e.DefinitTexte(Texte(dates));
  e.LitDonnees();
  const double somme = SommePage();
  char attendu[64];
  // 17 significant digits are enough to write a double and read it back unchanged.
  std::snprintf(attendu, sizeof attendu, "%.17g", somme);
  const std::string fichier = Dossier() + (dates ? "dates.txt" : "table.txt");
  // dayfirst is needed because 09/03/2001 means 9 March here. The conversion of the time column
  // belongs to the timed part, as our reader also delivers that column as numbers.
  const std::string lecture =
      dates ? "d = pd.read_csv('" + fichier + "', sep='\\t', decimal=',', parse_dates=[0], dayfirst=True, "
                                              "infer_datetime_format=True)\n"
              "h = pd.to_timedelta(d['heure'])\n"
      : "d = pd.read_csv('" + fichier + "', sep='\\t', decimal=',')\n";
  // Computed after the clock has stopped. A date counts as whole days from 30/12/1899 and a time
  // as a fraction of a day, so 00:06:40 adds 400 / 86400.
  const std::string somme_py =
      dates ? "s = ((d['jour'] - pd.Timestamp('1899-12-30')).dt.days.sum() + (h.dt.total_seconds() / 86400).sum()"
              " + d['a'].sum() + d['b'].sum())\n"
            : "s = d.to_numpy().sum()\n";
  const std::string script = "import time, math, pandas as pd\n"
                             "t = time.perf_counter()\n" +
                             lecture + "t = time.perf_counter() - t\n" + somme_py +
                             "print(t if math.isclose(s, " + attendu + ", rel_tol=1e-9) else float('nan'))\n";
  for (auto _ : state) {
    const double t = TempsPython(script);
    if (std::isnan(t)) state.SkipWithError("pandas missing or values differ");
    // A NaN must not enter the timings; the 1 only fills the slot of an iteration already marked
    // as failed.
    state.SetIterationTime(std::isnan(t) ? 1 : t);
  }
}

void Colle_ref(benchmark::State& state) { ColleRef(state, false); }
void ColleDates_ref(benchmark::State& state) { ColleRef(state, true); }

// ---------------------------------------------------------------- export

void Page10() {
  ResetContexte();
  AjoutePage();
  for (int k = 0; k < 10; ++k) AjouteGrandeurExp("v" + std::to_string(k), Variable);
  MajListesGrandeurs();
  Tpage& p = ctx().page(1);
  // The row count is set before the values, since it is what gives the columns their length.
  p.SetNmes(MaxLignes);
  for (int k = 0; k < 10; ++k)
    for (int i = 0; i < MaxLignes; ++i) (*p.ValeurVar[k])[i] = Valeur(i, k);
}

void Export_vex(benchmark::State& state) {
  Page10();
  // The comma matches decimal=',' in the pandas script.
  reglages().SeparateurDecimal = ',';
  hoteEchange() = {};
  TechangeTableau e;
  const std::string nom = Dossier() + "export.csv";
  for (auto _ : state)
    if (!e.ExporteFichierTableur(nom)) state.SkipWithError("export failed");
  // the file holds the page: read back as a document, the same sum
  const double somme = SommePage();
  std::ifstream f(nom, std::ios::binary);
  std::string texte((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // The sum was taken before this reset, which discards the exported page so that the reread file
  // alone supplies the values compared.
  ResetContexte();
  e.DefinitTexte(std::move(texte));
  if (!e.LitDonnees() || ctx().page(1).nmes() != MaxLignes || SommePage() != somme)
    state.SkipWithError("the export does not read back");
}

void Export_ref(benchmark::State& state) {
  // The frame is built before the clock starts, so only to_csv is timed. index=False leaves out
  // the row numbers, which our export would have no counterpart for.
  const std::string script = "import time, pandas as pd, numpy as np\n"
                             "i = np.arange(" + std::to_string(MaxLignes) + ")\n"
                             "d = pd.DataFrame({f'v{k}': (i % 1000) * 0.125 - k * 3.5 + (i // 1000) * 1e-3 for k in range(10)})\n"
                             "t = time.perf_counter()\n"
                             "d.to_csv('" + Dossier() + "pandas.csv', sep=';', decimal=',', index=False)\n"
                             "print(time.perf_counter() - t)\n";
  for (auto _ : state) {
    const double t = TempsPython(script);
    if (std::isnan(t)) state.SkipWithError("pandas missing");
    state.SetIterationTime(std::isnan(t) ? 1 : t);
  }
}

}  // namespace

BENCHMARK(Colle_vex)->Name("CollerTableau/vex")->Unit(benchmark::kMillisecond)->Iterations(2);
// Manual time takes the seconds printed by Python, which leave out the start of the interpreter
// and the imports.
BENCHMARK(Colle_ref)->Name("CollerTableau/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(ColleDates_vex)->Name("CollerTableauDates/vex")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(ColleDates_ref)->Name("CollerTableauDates/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(Export_vex)->Name("ExportCsv/vex")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(Export_ref)->Name("ExportCsv/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
