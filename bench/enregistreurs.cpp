// Files of loggers and oscilloscopes: an instrument CSV of 1,048,576 rows × 5 columns (";" and decimal commas)
// against pandas.read_csv(sep=';', decimal=','), the same with an ISO date-time column against pandas with
// parse_dates; a 10^7-sample float32 HDF5 waveform (written by h5py when the benchmark starts) thinned by the
// reader against h5py's ds[::step], with the peak memory of each; a logger file whose cells hold 1,048,576 numbers
// against numpy.fromstring(text, sep=' '). The Python side checks that it read the same values (a sum given by our
// side) and prints nan otherwise.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "DossierBanc.h"
#include "ReferencePython.h"
#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "documents/lecture/FichiersInstruments.h"
#ifdef VEX_HAVE_VOTABLE
#include "documents/qt/FichierVernier.h"
#endif

namespace {

// Times our readers of instrument files beside Python reading the same data. Each input is made
// once, on first use, in a temporary folder; the reader fills the global document behind ctx(),
// and SommePage reduces it to one number for the Python script to check. The CSV and HDF5
// references load the document themselves to obtain that number. The logger reference instead
// takes the page left by Vernier_vex, which therefore has to run just before it.
const std::string& Dossier() {
  static const TdossierBanc d("vexbench-enregistreurs");
  return d.chemin();
}

// Repeats every 1000 rows apart from a small step, i / 1000 being an integer division: i = 2500, k
// = 4 gives 62.5 - 14 + 0.002 = 48.502.
double Valeur(int i, int k) { return (i % 1000) * 0.125 - k * 3.5 + (i / 1000) * 1e-3; }

// Valeur has at most three decimals, so the six written here lose nothing.
std::string Virgule(double x) {
  char t[32];
  std::snprintf(t, sizeof t, "%.6f", x);
  std::string s(t);
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

// The CSV file, written once; avec dates: an ISO date-time column first.
const std::string& FichierCsv(bool dates) {
  static std::string noms[2];
  // Filled with the path once the file is being made, so a later call returns without writing it
  // again.
  std::string& nom = noms[dates];
  if (!nom.empty()) return nom;
  nom = Dossier() + (dates ? "dates.csv" : "table.csv");
  std::string s;
  s.reserve(64u << 20);
  s = dates ? "Horodatage;a;b;c;d\n" : "a;b;c;d;e\n";
  char tampon[40];
  for (int i = 0; i < MaxLignes; ++i) {
    if (dates) {
      // Days stay within 1 to 28, valid in every month, and the year advances every 336 rows. Row
      // 0 reads 2000-01-01T00:00:00.5, and all the stamps carry the same half second.
      std::snprintf(tampon, sizeof tampon, "%04d-%02d-%02dT%02d:%02d:%02d.5;", 2000 + (i / 336) % 30, 1 + (i / 28) % 12,
                    1 + i % 28, (i / 3600) % 24, (i / 60) % 60, i % 60);
      s += tampon;
    }
    for (int k = 0; k < (dates ? 4 : 5); ++k) {
      if (k) s += ';';
      s += Virgule(Valeur(i, k));
    }
    s += '\n';
  }
  std::ofstream(nom, std::ios::binary) << s;
  return nom;
}

// Covers all the columns, so a date column enters the sum too; the script has to add the same
// ones.
double SommePage() {
  double somme = 0;
  const Tpage& p = ctx().page(1);
  for (int k = 0; k < ctx().NbGrandeurs; ++k)
    for (int i = 0; i < p.nmes(); ++i) somme += (*p.ValeurVar[k])[static_cast<std::size_t>(i)];
  return somme;
}

// 17 significant digits let Python read back exactly the double computed here.
std::string Texte(double x) {
  char t[40];
  std::snprintf(t, sizeof t, "%.17g", x);
  return t;
}

void Csv(benchmark::State& state, bool dates) {
  const std::string& nom = FichierCsv(dates);
  for (auto _ : state) {
    state.PauseTiming();
    // Each reading has to start from an empty document; the reset is kept out of the measured
    // time.
    ResetContexte();
    state.ResumeTiming();
    if (!LitFichierCsv(nom, true, false)) state.SkipWithError("table not read");
  }
  // Looks at the document left by the last iteration.
  if (ctx().page(1).nmes() != MaxLignes) state.SkipWithError("row count");
}

void Csv_vex(benchmark::State& state) { Csv(state, false); }
void CsvDates_vex(benchmark::State& state) { Csv(state, true); }

void CsvRef(benchmark::State& state, bool dates) {
  const std::string& nom = FichierCsv(dates);
  ResetContexte();
  // Our own reading, untimed, gives the sum that pandas has to reach.
  LitFichierCsv(nom, true, false);
  const std::string somme = Texte(SommePage());
  // The stamps become days since 30/12/1899, the first row counting as 36526. floor('s') drops
  // their half second before the sum.
  const std::string lecture =
      dates ? "d = pd.read_csv('" + nom + "', sep=';', decimal=',', parse_dates=[0])\n"
              "j = (d['Horodatage'].dt.floor('s') - pd.Timestamp('1899-12-30')).dt.total_seconds() / 86400\n"
              "s = j.sum() + d[['a', 'b', 'c', 'd']].to_numpy().sum()\n"
            : "d = pd.read_csv('" + nom + "', sep=';', decimal=',')\ns = d.to_numpy().sum()\n";
  // The relative tolerance absorbs the rounding of a sum made in another order; a real difference
  // prints nan, which the loop reports as an error.
  const std::string script = "import time, math, pandas as pd\nt = time.perf_counter()\n" + lecture +
                             "t = time.perf_counter() - t\n"
                             "print(t if math.isclose(s, " + somme + ", rel_tol=1e-9) else float('nan'))\n";
  for (auto _ : state) {
    const double t = TempsPython(script);
    if (std::isnan(t)) state.SkipWithError("pandas missing or values differ");
    state.SetIterationTime(std::isnan(t) ? 1 : t);
  }
}

void Csv_ref(benchmark::State& state) { CsvRef(state, false); }
void CsvDates_ref(benchmark::State& state) { CsvRef(state, true); }

// ---------------------------------------------------------------- HDF5

constexpr long Echantillons = 10000000;

// Peak resident memory since the last reset, in MiB (Linux: VmHWM, reset through clear_refs).
void RemetPic() { std::ofstream("/proc/self/clear_refs") << "5"; }
// substr(6) skips the label and stod stops before the unit: a line holding 204800 kB gives 200
// MiB. Without such a line the result is NaN.
double PicMio() {
  std::ifstream f("/proc/self/status");
  for (std::string l; std::getline(f, l);)
    if (l.rfind("VmHWM:", 0) == 0) return std::stod(l.substr(6)) / 1024;
  return NaN;
}
// The memory resident now, not its peak; it serves as the base subtracted from PicMio().
double RssMio() {
  std::ifstream f("/proc/self/status");
  for (std::string l; std::getline(f, l);)
    if (l.rfind("VmRSS:", 0) == 0) return std::stod(l.substr(6)) / 1024;
  return NaN;
}

const std::string& FichierHdf5() {
  // The lambda runs once, on the first call, so both HDF5 benchmarks read one file.
  static const std::string nom = [] {
    const std::string n = Dossier() + "onde.h5";
    // float32 samples with their count and time step as attributes of the group. If Python cannot
    // write the file, the failure shows up later, when the reader finds no waveform.
    TempsPython("import h5py, numpy as np\n"
                "with h5py.File('" + n + "', 'w') as f:\n"
                "    g = f.create_group('Waveforms/Channel 1')\n"
                "    g.attrs.create('NumPoints', " + std::to_string(Echantillons) + ", dtype='i4')\n"
                "    g.attrs.create('XInc', 1e-7, dtype='f8')\n"
                "    g.create_dataset('Data', data=np.sin(np.arange(" + std::to_string(Echantillons) +
                ") * 1e-4).astype('f4'))\n"
                "print(0)\n");
    return n;
  }();
  return nom;
}

void Hdf5_vex(benchmark::State& state) {
  const std::string& nom = FichierHdf5();
  double pic = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ResetContexte();
    // The base is read and the peak reset just before the clock resumes, so the difference taken
    // afterwards belongs to the reading alone and not to earlier benchmarks.
    const double avant = RssMio();
    RemetPic();
    state.ResumeTiming();
    if (!LitFichierHdf5(nom)) state.SkipWithError("waveform not read");
    state.PauseTiming();
    // Read while paused, before the next reset of the document; the counter reports the last
    // iteration.
    pic = PicMio() - avant;
    state.ResumeTiming();
  }
  state.counters["pic_Mio"] = pic;
  // The reader is expected to keep one sample in 10000000 / 65536 + 1 = 153, which makes 10000000
  // / 153 = 65359 rows on a single page.
  if (ctx().NbrePages != 1 || ctx().page(1).nmes() != Echantillons / (Echantillons / 65536 + 1))
    state.SkipWithError("row count");
}

void Hdf5_ref(benchmark::State& state) {
  const std::string& nom = FichierHdf5();
  ResetContexte();
  LitFichierHdf5(nom);
  // Column 0 is taken out of the total because the script sums only the samples of the Data set.
  const std::string somme = Texte(SommePage() - [] {
    double t = 0;
    for (int i = 0; i < ctx().page(1).nmes(); ++i) t += (*ctx().page(1).ValeurVar[0])[static_cast<std::size_t>(i)];
    return t;
  }());
  // ds[::153] yields 65360 samples, and [:n] drops the last to match our 65359. The peak goes to
  // stderr because stdout carries the time. abs_tol is there since the sum of a sine may lie close
  // to zero, where a relative tolerance alone is too strict.
  const std::string script =
      "import time, math, h5py, numpy as np, resource\n"
      "def rss():\n"
      "    for l in open('/proc/self/status'):\n"
      "        if l.startswith('VmRSS:'): return int(l.split()[1]) / 1024\n"
      "def pic():\n"
      "    for l in open('/proc/self/status'):\n"
      "        if l.startswith('VmHWM:'): return int(l.split()[1]) / 1024\n"
      "f = h5py.File('" + nom + "', 'r')\nds = f['Waveforms/Channel 1/Data']\n"
      "step = " + std::to_string(Echantillons) + " // 65536 + 1\nn = " + std::to_string(Echantillons) + " // step\n"
      "avant = rss()\nopen('/proc/self/clear_refs', 'w').write('5')\n"
      "t = time.perf_counter()\nv = ds[::step][:n].astype(np.float64)\nt = time.perf_counter() - t\n"
      "import sys\nsys.stderr.write('h5py peak MiB %.1f\\n' % (pic() - avant))\n"
      "print(t if math.isclose(v.sum(), " + somme + ", rel_tol=1e-9, abs_tol=1e-6) else float('nan'))\n";
  for (auto _ : state) {
    const double t = TempsPython(script);
    if (std::isnan(t)) state.SkipWithError("h5py missing or values differ");
    state.SetIterationTime(std::isnan(t) ? 1 : t);
  }
}

// ---------------------------------------------------------------- logger file

#ifdef VEX_HAVE_VOTABLE
const std::string& Cellules() {
  // Built once, in memory for our reader and in a file for numpy. The values stay below 1000 with
  // three decimals at most, so six significant digits keep them whole.
  static std::string t = [] {
    std::string s;
    s.reserve(12u << 20);
    char tampon[32];
    for (int i = 0; i < MaxLignes; ++i) {
      std::snprintf(tampon, sizeof tampon, "%.6g ", Valeur(i, 1));
      s += tampon;
    }
    std::ofstream(Dossier() + "cellules.txt", std::ios::binary) << s;
    return s;
  }();
  return t;
}

void Vernier_vex(benchmark::State& state) {
  // Wraps the numbers in a document with a single column, assembled before the loop so that its
  // cost is not timed.
  const std::string fichier = "<?xml version=\"1.0\"?><Document><DataSet><DataColumn><DataObjectShortName>x"
                              "</DataObjectShortName><ID>1</ID><ColumnCells>" + Cellules() +
                              "</ColumnCells></DataColumn></DataSet></Document>";
  for (auto _ : state) {
    state.PauseTiming();
    ResetContexte();
    state.ResumeTiming();
    if (!LitVernier(fichier)) state.SkipWithError("logger file not read");
  }
  if (ctx().page(1).nmes() != MaxLignes) state.SkipWithError("row count");
}

void Vernier_ref(benchmark::State& state) {
  Cellules();
  // Sums the page already in ctx() without loading anything: Vernier_vex has to have run last, as
  // the registration order below provides.
  const std::string somme = Texte(SommePage());
  // The text is loaded before the clock starts, since our reader also receives its content from
  // memory; only the parsing is timed.
  const std::string script = "import time, math, numpy as np\n"
                             "texte = open('" + Dossier() + "cellules.txt').read()\n"
                             "t = time.perf_counter()\nv = np.fromstring(texte, sep=' ')\nt = time.perf_counter() - t\n"
                             "print(t if math.isclose(v.sum(), " + somme + ", rel_tol=1e-9) else float('nan'))\n";
  for (auto _ : state) {
    const double t = TempsPython(script);
    if (std::isnan(t)) state.SkipWithError("numpy missing or values differ");
    state.SetIterationTime(std::isnan(t) ? 1 : t);
  }
}
#endif

}  // namespace

// The iteration counts are fixed because one pass over such a file is already long enough to time.
BENCHMARK(Csv_vex)->Name("CsvInstrument/vex")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(Csv_ref)->Name("CsvInstrument/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(CsvDates_vex)->Name("CsvInstrumentDates/vex")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(CsvDates_ref)->Name("CsvInstrumentDates/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(Hdf5_vex)->Name("OndeHdf5/vex")->Unit(benchmark::kMillisecond)->Iterations(3);
// With manual time the result is what the script prints, without the start of Python or the check
// of the sum.
BENCHMARK(Hdf5_ref)->Name("OndeHdf5/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
#ifdef VEX_HAVE_VOTABLE
// Kept in this order: the reference checks numpy against the page that the first of the two leaves
// behind.
BENCHMARK(Vernier_vex)->Name("CellulesEnregistreur/vex")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(Vernier_ref)->Name("CellulesEnregistreur/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
#endif
