// Foreign readers of documents/: a VOTable of 100,000 rows × 8 fields against astropy.io.votable.parse of the same
// table (unprefixed copy), with the peak memory of the read; the import of a 1,048,576-sample FITS spectrum into a
// page against the spectrum read alone. Each pair checks that both sides found the same values.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "DossierBanc.h"
#include "ReferencePython.h"
#include "data/TableGrandeurs.h"
#include "documents/lecture/FichiersMesures.h"
#include "fits/FitsFrame.h"
#ifdef VEX_HAVE_VOTABLE
#include "documents/qt/FichierVOTable.h"
#endif

namespace {

// The function-local static is built on the first call and kept until the program ends, so the
// files written under it outlast each benchmark. Callers append file names without adding a
// separator of their own.
const std::string& Dossier() {
  static const TdossierBanc d("vexbench-lecteurs");
  return d.chemin();
}

// ---------------------------------------------------------------- FITS spectrum

const std::string& Spectre() {
  // The lambda runs once: the first caller pays for writing the file and later callers get the
  // stored name. Both spectrum benchmarks call this before their loop, which keeps the writing out
  // of the timings.
  static std::string nom = [] {
    const std::string n = Dossier() + "spectre.fits";
    auto f = TFitsFileBitmap::CreateMade(n, NewHduCore(bi32f, {MaxLignes}, 1, 0));
    f->SetDataRep(rep32f);
    // One row per sample with a single column, matching the region of MaxLignes by 1 passed to
    // DataWrite.
    TA32f2 a(MaxLignes, std::vector<float>(1));
    // A sine of amplitude 1000 with a period of about 6283 samples: i = 1571 gives nearly 1000.
    // The cast matches the 32-bit samples of the file.
    for (int i = 0; i < MaxLignes; ++i) a[i][0] = static_cast<float>(std::sin(i * 1e-3) * 1000);
    f->DataWrite(&a, TRgn{0, 0, MaxLignes, 1});
    return n;
  }();
  return nom;
}

void ImportSpectre_vex(benchmark::State& state) {
  const std::string& nom = Spectre();
  for (auto _ : state) {
    state.PauseTiming();
    ResetContexte();
    state.ResumeTiming();
    if (!LitFichierFits(nom)) state.SkipWithError("import failed");
  }
  // the page holds what the read alone gives (no unit: Angstrom, so λ × 0.1)
  auto f = TFitsFileBitmap::CreateJoin(nom);
  // This second read is independent of the import and runs after the loop, so it costs no measured
  // time. The page it is compared with was filled by the last iteration.
  TSpectre l, y;
  f->SpectreRead(l, y);
  const Tpage& page = ctx().page(1);
  if (page.nmes() != MaxLignes) state.SkipWithError("row count");
  // The comparison is exact, without tolerance: column 0 must hold the very double that 0.1 * l[i]
  // gives, and column 1 the sample unchanged. The first mismatch ends the scan.
  for (int i = 0; i < page.nmes(); ++i)
    if ((*page.ValeurVar[0])[i] != 0.1 * l[i] || (*page.ValeurVar[1])[i] != y[i]) {
      state.SkipWithError("values differ from the read alone");
      break;
    }
}

// The file opened and read into new vectors, as an import does.
void ImportSpectre_ref(benchmark::State& state) {
  const std::string& nom = Spectre();
  for (auto _ : state) {
    // Opening stays inside the loop because the import it is compared with also starts from a file
    // name.
    auto f = TFitsFileBitmap::CreateJoin(nom);
    TSpectre l, y;
    f->SpectreRead(l, y);
    benchmark::DoNotOptimize(y.data());
  }
}

#ifdef VEX_HAVE_VOTABLE
// ---------------------------------------------------------------- VOTable

constexpr int LignesVOTable = 100000;

// The same ephemeris-like table with and without the prefix "vot"; the sum of the five float columns.
struct TtableVOTable {
  std::string prefixe, simple;
  // Summed from the doubles before they are printed, so it serves as the expected value for both
  // readers.
  double somme = 0;
};

const TtableVOTable& TableVOTable() {
  // Both files are written on the first call; the two VOTable benchmarks then share them and the
  // sum.
  static TtableVOTable t = [] {
    TtableVOTable r{Dossier() + "ephemeride_vot.xml", Dossier() + "ephemeride.xml"};
    for (const bool vot : {true, false}) {
      const std::string p = vot ? "vot:" : "";
      std::ofstream f(vot ? r.prefixe : r.simple);
      f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" << p << "VOTABLE version=\"1.3\""
        << (vot ? " xmlns:vot=\"http://www.ivoa.net/xml/VOTable/v1.3\"" : "") << ">\n<" << p << "RESOURCE><" << p
        << "TABLE>\n<" << p << "FIELD name=\"Date\" datatype=\"char\" arraysize=\"*\"><" << p
        << "DESCRIPTION>Date ISO</" << p << "DESCRIPTION></" << p << "FIELD>\n";
      // The unit itself contains double quotes, so single quotes delimit the attribute.
      f << "<" << p << "FIELD name=\"RA\" datatype=\"char\" arraysize=\"*\" unit='\"h:m:s\"'/>\n";
      f << "<" << p << "FIELD name=\"DEC\" datatype=\"char\" arraysize=\"*\" unit='\"d:m:s\"'/>\n";
      // The script in VOTable_ref looks these columns up by name, so a renaming must be made in
      // both places.
      for (const char* n : {"delta", "r", "mag", "elong", "phase"})
        f << "<" << p << "FIELD name=\"" << n << "\" datatype=\"double\" unit=\"au\"/>\n";
      f << "<" << p << "DATA><" << p << "TABLEDATA>\n";
      // A prefixed row takes about 240 characters, so it fits and n is the full length to write.
      char ligne[512];
      for (int i = 0; i < LignesVOTable; ++i) {
        // One row per minute, with months of 28 days (40320 minutes) so that each date exists. For
        // i = 1500, minutes is 60, jour 2 and mois 1, which prints 2021-01-02T01:00.
        const int minutes = i % 1440, jour = 1 + i / 1440 % 28, mois = 1 + i / 40320 % 12;
        const double v[5] = {1 + i * 1e-5, 0.5 + (i % 977) * 1e-3, -2.5 + (i % 101) * 0.05, (i % 1800) * 0.1,
                             (i % 360) * 0.5};
        // The loop writes the same rows twice; adding in the first pass alone counts each value
        // once.
        if (vot)
          for (double x : v) r.somme += x;
        const int n = std::snprintf(
            ligne, sizeof ligne,
            "<%sTR><%sTD>2021-%02d-%02dT%02d:%02d:00.000</%sTD><%sTD>%02d %02d %02d.50</%sTD><%sTD>%c%02d %02d "
            "%02d.5</%sTD><%sTD>%.9f</%sTD><%sTD>%.9f</%sTD><%sTD>%.4f</%sTD><%sTD>%.3f</%sTD><%sTD>%.2f</%sTD></%sTR>\n",
            p.c_str(), p.c_str(), mois, jour, minutes / 60, minutes % 60, p.c_str(), p.c_str(), i % 24, i % 60,
            (i / 7) % 60, p.c_str(), p.c_str(), i % 2 ? '-' : '+', i % 90, (i / 3) % 60, (i / 11) % 60, p.c_str(),
            p.c_str(), v[0], p.c_str(), p.c_str(), v[1], p.c_str(), p.c_str(), v[2], p.c_str(), p.c_str(), v[3],
            p.c_str(), p.c_str(), v[4], p.c_str(), p.c_str());
        f.write(ligne, n);
      }
      f << "</" << p << "TABLEDATA></" << p << "DATA></" << p << "TABLE></" << p << "RESOURCE></" << p
        << "VOTABLE>\n";
    }
    return r;
  }();
  return t;
}

// VmHWM (peak) or VmRSS (now) of the process, in kB.
long MemoireKo(const char* champ) {
  // The file is reopened at each call to get current figures. The field name is matched at the
  // start of a line, colon included, and atol skips the blanks and stops before the unit: "VmRSS:
  // 5120 kB" gives 5120. Without a match the result is -1.
  std::ifstream f("/proc/self/status");
  std::string l;
  while (std::getline(f, l))
    if (l.rfind(champ, 0) == 0) return std::atol(l.c_str() + std::char_traits<char>::length(champ));
  return -1;
}

void VOTable_vex(benchmark::State& state) {
  const TtableVOTable& t = TableVOTable();
  long pic = 0, document = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ResetContexte();
    // memory freed by the previous document goes back to the system, so that the peak counts this read alone
    malloc_trim(0);
    // Writing 5 here makes Linux reset the peak resident size to the current one. The temporary
    // stream closes at the end of the statement, so the reset is done before the next reading.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long avant = MemoireKo("VmRSS:");
    state.ResumeTiming();
    if (!LitFichierVOTable(t.prefixe)) state.SkipWithError(ctx().MessageLecture.c_str());
    // Both figures are growth over avant, and each iteration overwrites them: the counters show
    // the last read.
    pic = MemoireKo("VmHWM:") - avant;
    document = MemoireKo("VmRSS:") - avant;
  }
  // kB divided by 1024 and bytes divided by 2^20 give the same unit, so the three counters compare
  // directly.
  state.counters["pic_Mo"] = pic / 1024.0;
  state.counters["document_Mo"] = document / 1024.0;
  state.counters["fichier_Mo"] = static_cast<double>(std::filesystem::file_size(t.prefixe)) / (1 << 20);
  double somme = 0;
  const Tpage& page = ctx().page(1);
  // Columns 0 to 2 are the date, RA and DEC texts; 3 to 7 are the five floats.
  for (int k = 3; k < 8; ++k)
    for (int i = 0; i < page.nmes(); ++i) somme += (*page.ValeurVar[k])[i];
  // The tolerance is relative because this sum runs by column and the expected one by row, which
  // rounds differently.
  if (page.nmes() != LignesVOTable || std::fabs(somme - t.somme) > 1e-9 * std::fabs(t.somme))
    state.SkipWithError("values differ");
}

// astropy's parse of the unprefixed copy (best of 3), its float columns summed and checked against ours.
void VOTable_ref(benchmark::State& state) {
  const TtableVOTable& t = TableVOTable();
  char somme[64];
  // Seventeen significant digits let Python recover exactly the same double.
  std::snprintf(somme, sizeof somme, "%.17g", t.somme);
  // Static, so the script runs once even if the library calls this function again. It prints nan
  // instead of a time when the row count or the sum is wrong.
  static const double s = TempsPython(
      "import time, warnings, resource\nwarnings.simplefilter('ignore')\nfrom astropy.io.votable import parse\n"
      "best = 1e9\nfor _ in range(3):\n    t0 = time.perf_counter()\n    v = parse('" + t.simple +
      "', verify='ignore')\n    a = v.get_first_table().array\n    best = min(best, time.perf_counter() - t0)\n"
      "s = sum(float(a[n].sum()) for n in ('delta', 'r', 'mag', 'elong', 'phase'))\n"
      "print(best if len(a) == " + std::to_string(LignesVOTable) + " and abs(s - " + somme +
      ") <= 1e-9 * abs(s) else 'nan')");
  // Written as a negation so that NaN is refused too: each ordered comparison with NaN is false.
  if (!(s > 0)) {
    state.SkipWithError("astropy missing, or its values differ");
    return;
  }
  // The loop does no work; it hands over the time measured in Python, which UseManualTime makes
  // the library report.
  for (auto _ : state) state.SetIterationTime(s);
}
#endif

}  // namespace

BENCHMARK(ImportSpectre_vex)->Name("ImportSpectre/vex")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(ImportSpectre_ref)->Name("ImportSpectre/ref")->Unit(benchmark::kMillisecond)->MinTime(1.0);
#ifdef VEX_HAVE_VOTABLE
// The reporter in bench/main.cpp pairs names by the part after the first slash and drops options
// such as iterations:3 and manual_time, so both lines fall in the same group.
BENCHMARK(VOTable_vex)->Name("VOTable100000/vex")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(VOTable_ref)->Name("VOTable100000/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
#endif
