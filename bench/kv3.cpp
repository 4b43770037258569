// kv3 documents: saving and opening a page of 1,048,576 rows × 10 variables and 32 pages of 32,768 rows (the save
// also with its rows formatted on one thread), against plain C++ loops writing and reading the same bytes
// (snprintf("%.14E") re-padded, strtod) and against numpy and pandas on the same array; merging against opening;
// the peak memory of a save and an open at the limits.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DossierBanc.h"
#include "data/TableGrandeurs.h"
#include "base/Services.h"
#include "documents/kv3/EcritureKv3.h"
#include "documents/FenetresDocument.h"
#include "documents/kv3/FichierKv3.h"

namespace {

// Times saving, opening and merging kv3 documents, and measures the memory that a save and an open
// add. Valeur derives each number from its row and column, so Construit, the plain loops and the
// Python scripts get the same array without exchanging it. The program's side goes through the
// shared context: Construit fills it, EcritFichierKv3 saves it, and LitFichierKv3 fills it again
// from the path left in NomFichierData. Checks of the values run outside the timed part.
constexpr int NbreVariables = 10;
// One factor per column, so that small and large exponents are both exercised. ScriptValeurs
// repeats this list and has to stay equal to it.
constexpr std::array<double, NbreVariables> Echelles = {1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4};

// The same values in every implementation (numpy computes them alike).
double Valeur(long long i, long long j) {
  // The remainder runs from 0 to 1000002, so column j spans about -500 to 503 times its scale; row
  // 0 of column 0 gives -0.005. The products need 64 bits: a million rows times 7919 is already
  // near 8e9.
  return static_cast<double>((i * 7919 + j * 104729) % 1000003) / 997.0 * Echelles[j] - 500.0 * Echelles[j];
}

const std::string& Dossier() {
  static const TdossierBanc d("vexbench-kv3");
  return d.chemin();
}

// A document of p pages of n rows and v experimental variables.
void Construit(int pages, int n, int v) {
  ResetContexte();
  for (int k = 0; k < v; ++k) {
    std::string nom(1, 'v');
    // A single digit follows the v, so v can be at most 10, which is also the size of Echelles.
    nom.push_back(static_cast<char>('0' + k));
    AjouteGrandeurExp(nom, Variable);
  }
  for (int p = 1; p <= pages; ++p) {
    if (!NouvellePage()) return;
    Tpage& page = ctx().page(p);
    page.SetNmes(n);
    for (int j = 0; j < v; ++j) {
      double* col = page.ValeurVar[j]->data();
      // Rows are numbered on across pages: row 0 of page 2 takes the value of row n. One page of
      // 1,048,576 rows and 32 pages of 32,768 thus hold the same sequence.
      for (int i = 0; i < n; ++i) col[i] = Valeur(static_cast<long long>(p - 1) * n + i, j);
    }
  }
}

// The plain loop: each value by snprintf("%.14E"), its exponent re-padded to 4 digits, and one fwrite a row.
void EcritRangeesRef(std::FILE* f, int pages, int n, int v) {
  std::string ligne;
  char t[64];
  for (int p = 0; p < pages; ++p)
    for (int i = 0; i < n; ++i) {
      ligne.clear();
      for (int j = 0; j < v; ++j) {
        const double x = Valeur(static_cast<long long>(p) * n + i, j);
        int k = std::snprintf(t, sizeof t, "%.14E", std::fabs(x));
        char* e = std::strchr(t, 'E');
        ligne.push_back(x < 0 ? '-' : ' ');
        // Copies the text through the E and the exponent's sign; the 2 or 3 digits left are padded
        // to 4. -0.005 becomes -5.00000000000000E-0003, and each value takes 24 characters with
        // its sign column and its final space.
        ligne.append(t, static_cast<std::size_t>(e - t + 2));
        const std::size_t chiffres = static_cast<std::size_t>(t + k - (e + 2));
        ligne.append(4 - chiffres, '0').append(e + 2, chiffres).push_back(' ');
      }
      ligne += "\r\n";
      std::fwrite(ligne.data(), 1, ligne.size(), f);
    }
}

// The values read back by the plain loop: strtod over each row of the value blocks.
std::vector<double> LitRangeesRef(const std::string& nom, int v) {
  std::vector<double> valeurs;
  std::FILE* f = std::fopen(nom.c_str(), "rb");
  if (!f) return valeurs;
  std::setvbuf(f, nullptr, _IOFBF, 1 << 20);
  // A row of ten values takes 242 bytes with its line end, so fgets gets it whole.
  char ligne[4096];
  bool dans = false;
  while (std::fgets(ligne, sizeof ligne, f)) {
    // A line starting with & opens a section, and only those named VALEUR VAR hold the rows
    // wanted; a line starting with byte 0xA3 closes it.
    if (ligne[0] == '&') {
      dans = std::strstr(ligne, "VALEUR VAR") != nullptr;
      continue;
    }
    // Where char is signed this byte reads as -93, so without the cast the test would never match.
    if (static_cast<unsigned char>(ligne[0]) == 0xA3) {
      dans = false;
      continue;
    }
    if (!dans) continue;
    char* p = ligne;
    for (int j = 0; j < v; ++j) {
      char* fin;
      // strtod skips leading blanks and leaves fin just after the number, where the next one
      // starts. The result is flat: value j of row r is at r * v + j.
      valeurs.push_back(std::strtod(p, &fin));
      p = fin;
    }
  }
  std::fclose(f);
  return valeurs;
}

// python3 on a script whose last line prints "seconds difference"; NaN when it could not run.
std::pair<double, double> Python(const std::string& script) {
  // The quotes around VEXFIN stop the shell from expanding anything in the script.
  std::string commande = "/usr/bin/python3 - <<'VEXFIN'\n" + script + "\nVEXFIN\n";
  std::FILE* f = popen(commande.c_str(), "r");
  if (!f) return {NAN, NAN};
  char ligne[256] = {};
  // Overwritten at each line read, so only the last line printed is parsed.
  std::string sortie;
  while (std::fgets(ligne, sizeof ligne, f)) sortie = ligne;
  pclose(f);
  double t = NAN, e = NAN;
  if (std::sscanf(sortie.c_str(), "%lf %lf", &t, &e) != 2) return {NAN, NAN};
  return {t, e};
}

std::string ScriptValeurs(int pages, int n) {
  // i is a column and j a row, so numpy broadcasts them into pages * n rows by 10 columns. The
  // operations keep the order used in Valeur so that they round alike.
  return "import time, numpy as np\n"
         "i = np.arange(" + std::to_string(static_cast<long long>(pages) * n) + ", dtype=np.int64)[:, None]\n"
         "j = np.arange(10, dtype=np.int64)[None, :]\n"
         "s = np.array([1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4])[None, :]\n"
         "a = ((i * 7919 + j * 104729) % 1000003) / 997.0 * s - 500.0 * s\n";
}

// The value blocks of a kv3 file as text, for numpy and pandas.
const char* const ScriptBloc = R"(
def bloc(nom):
    import io
    lignes, dans = [], False
    with open(nom, 'rb') as f:
        for l in f:
            if l.startswith(b'&'):
                dans = b'VALEUR VAR' in l
            elif l.startswith(b'\xa3'):
                dans = False
            elif dans:
                lignes.append(l)
    return io.BytesIO(b''.join(lignes))
)";

// Besides writing the file, this leaves the document built in the context; a benchmark that opens
// the file has to reset it first.
std::string Sauve(int pages, int n, const std::string& nom) {
  Construit(pages, n, NbreVariables);
  const std::string chemin = Dossier() + nom;
  EcritFichierKv3(chemin, TsauvegardeKv3::Copie);
  return chemin;
}

void Ecriture_vex(benchmark::State& state) {
  // The total stays at MaxLignes rows: 32 pages get 32,768 rows each.
  const int pages = static_cast<int>(state.range(0)), n = MaxLignes / pages;
  Construit(pages, n, NbreVariables);
  const std::string nom = Dossier() + "vex.kv3";
  for (auto _ : state)
    if (!EcritFichierKv3(nom, TsauvegardeKv3::Copie)) state.SkipWithError("save failed");
  // the values written are those of the plain loop
  const auto relues = LitRangeesRef(nom, NbreVariables);
  char t[64];
  // 9973 shares no factor with 10, so the sample visits every column. The expected value goes
  // through %.14E and strtod first, since the file keeps 15 significant digits and not the full
  // double.
  for (std::size_t k = 0; k < relues.size(); k += 9973) {
    std::snprintf(t, sizeof t, "%.14E", Valeur(static_cast<long long>(k / NbreVariables), k % NbreVariables));
    if (relues[k] != std::strtod(t, nullptr)) state.SkipWithError("values differ from the reference");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * std::filesystem::file_size(nom));
}

// The same on the calling thread alone: what formatting a row costs, against the plain loop.
void EcritureUnFil_vex(benchmark::State& state) {
  kv3::reglageRangees().taches = 1;
  Ecriture_vex(state);
  // The setting is global, so the default is put back for the benchmarks that run afterwards.
  kv3::reglageRangees() = {};
}

void Ecriture_ref(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0)), n = MaxLignes / pages;
  const std::string nom = Dossier() + "ref.txt";
  for (auto _ : state) {
    std::FILE* f = std::fopen(nom.c_str(), "wb");
    EcritRangeesRef(f, pages, n, NbreVariables);
    std::fclose(f);
  }
  // the same bytes as the program's value blocks
  Construit(pages, n, NbreVariables);
  EcritFichierKv3(Dossier() + "cmp.kv3", TsauvegardeKv3::Copie);
  std::ifstream a(Dossier() + "cmp.kv3", std::ios::binary), b(nom, std::ios::binary);
  std::string sa((std::istreambuf_iterator<char>(a)), {}), sb((std::istreambuf_iterator<char>(b)), {});
  std::string blocs;
  for (std::size_t p = sa.find("VALEUR VAR\r\n"); p != std::string::npos; p = sa.find("VALEUR VAR\r\n", p)) {
    // Skips the 12 characters of VALEUR VAR and its CR LF; the block then runs to the next &. The
    // blocks of all pages, joined, must equal the reference file, which has no headers.
    p += 12;
    const std::size_t fin = sa.find('&', p);
    blocs.append(sa, p, fin - p);
  }
  if (blocs != sb) state.SkipWithError("bytes differ from the program's");
}

void EcritureNumpy_ref(benchmark::State& state) {
  const std::string kv3 = Sauve(1, MaxLignes, "numpy.kv3");
  // Only savetxt is timed. The check then reads the program's kv3 file and prints its largest
  // relative difference from a, showing that both sides saved the same array; 1e-300 avoids a
  // division by zero.
  const std::string script = ScriptValeurs(1, MaxLignes) + ScriptBloc +
                             "t = time.perf_counter()\n"
                             "np.savetxt('" + Dossier() + "numpy.txt', a, fmt='%.14E')\n"
                             "t = time.perf_counter() - t\n"
                             "b = np.loadtxt(bloc('" + kv3 + "'))\n"
                             "print(t, np.max(np.abs(b - a) / np.maximum(np.abs(a), 1e-300)))\n";
  for (auto _ : state) {
    auto [t, e] = Python(script);
    // Rounding to 15 digits costs at most 5e-15 in relative terms, under the 1e-14 allowed. The
    // negated comparison also rejects a NaN difference.
    if (std::isnan(t) || !(e < 1e-14)) state.SkipWithError("numpy missing or values differ");
    state.SetIterationTime(std::isnan(t) ? 1 : t);
  }
}

void EcriturePandas_ref(benchmark::State& state) {
  const std::string kv3 = Sauve(1, MaxLignes, "pandas.kv3");
  // Same scheme as EcritureNumpy_ref with to_csv timed. The kv3 rows are split on runs of blanks,
  // because a positive value is preceded by two spaces.
  const std::string script = ScriptValeurs(1, MaxLignes) + ScriptBloc +
                             "import pandas as pd\n"
                             "d = pd.DataFrame(a)\n"
                             "t = time.perf_counter()\n"
                             "d.to_csv('" + Dossier() + "pandas.txt', sep=' ', float_format='%.14E', header=False, index=False)\n"
                             "t = time.perf_counter() - t\n"
                             "b = pd.read_csv(bloc('" + kv3 + "'), delim_whitespace=True, header=None).to_numpy()\n"
                             "print(t, np.max(np.abs(b - a) / np.maximum(np.abs(a), 1e-300)))\n";
  for (auto _ : state) {
    auto [t, e] = Python(script);
    if (std::isnan(t) || !(e < 1e-14)) state.SkipWithError("pandas missing or values differ");
    state.SetIterationTime(std::isnan(t) ? 1 : t);
  }
}

void Lecture_vex(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  const std::string nom = Sauve(pages, MaxLignes / pages, "lecture.kv3");
  const auto attendues = LitRangeesRef(nom, NbreVariables);
  for (auto _ : state) {
    // Emptying the document is not part of opening it, so it is left out of the time.
    // LitFichierKv3 takes no argument and gets its path from the context.
    state.PauseTiming();
    ResetContexte();
    ctx().NomFichierData = nom;
    state.ResumeTiming();
    if (!LitFichierKv3()) state.SkipWithError("open failed");
  }
  // the doubles read are strtod's
  std::size_t k = 0;
  // The comparison is exact. Its && chain stops k at the first mismatch, and the size test below
  // catches a document with fewer values than the file.
  bool egales = true;
  for (int p = 1; p <= ctx().NbrePages; ++p)
    for (int i = 0; i < ctx().page(p).nmes(); ++i)
      for (int j = 0; j < NbreVariables; ++j) egales = egales && k < attendues.size() && (*ctx().page(p).ValeurVar[j])[i] == attendues[k++];
  if (!egales || k != attendues.size()) state.SkipWithError("values differ from strtod's");
}

void Lecture_ref(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  const std::string nom = Sauve(pages, MaxLignes / pages, "lecture.kv3");
  for (auto _ : state) benchmark::DoNotOptimize(LitRangeesRef(nom, NbreVariables).data());
}

void LectureNumpy_ref(benchmark::State& state) {
  const std::string nom = Sauve(1, MaxLignes, "lecture.kv3");
  // The timed span includes bloc, which picks out the value rows in Python before loadtxt parses
  // them.
  const std::string script = ScriptValeurs(1, MaxLignes) + ScriptBloc +
                             "t = time.perf_counter()\n"
                             "b = np.loadtxt(bloc('" + nom + "'))\n"
                             "t = time.perf_counter() - t\n"
                             "print(t, np.max(np.abs(b - a) / np.maximum(np.abs(a), 1e-300)))\n";
  for (auto _ : state) {
    auto [t, e] = Python(script);
    if (std::isnan(t) || !(e < 1e-14)) state.SkipWithError("numpy missing or values differ");
    state.SetIterationTime(std::isnan(t) ? 1 : t);
  }
}

void LecturePandas_ref(benchmark::State& state) {
  const std::string nom = Sauve(1, MaxLignes, "lecture.kv3");
  const std::string script = ScriptValeurs(1, MaxLignes) + ScriptBloc +
                             "import pandas as pd\n"
                             "t = time.perf_counter()\n"
                             "b = pd.read_csv(bloc('" + nom + "'), delim_whitespace=True, header=None).to_numpy()\n"
                             "t = time.perf_counter() - t\n"
                             "print(t, np.max(np.abs(b - a) / np.maximum(np.abs(a), 1e-300)))\n";
  for (auto _ : state) {
    auto [t, e] = Python(script);
    if (std::isnan(t) || !(e < 1e-14)) state.SkipWithError("pandas missing or values differ");
    state.SetIterationTime(std::isnan(t) ? 1 : t);
  }
}

// Merging the page into an open document of the same variables, against opening it.
void Fusion_vex(benchmark::State& state) {
  const std::string nom = Sauve(1, MaxLignes, "fusion.kv3");
  for (auto _ : state) {
    state.PauseTiming();
    // Rebuilt at each turn, so that the merge meets a single ten-row page and not the result of
    // the previous merge.
    Construit(1, 10, NbreVariables);
    state.ResumeTiming();
    AjouteFichierKv3(nom);
  }
  if (ctx().NbrePages != 2 || ctx().page(2).nmes() != MaxLignes) state.SkipWithError("merge failed");
}

// Peak resident memory of the process (VmHWM), reset before each measure.
long PicMemoireKo() {
  std::ifstream f("/proc/self/status");
  std::string l;
  while (std::getline(f, l))
    if (l.rfind("VmHWM:", 0) == 0) return std::atol(l.c_str() + 6);
  return -1;
}
long MemoireKo() {
  std::ifstream f("/proc/self/status");
  std::string l;
  while (std::getline(f, l))
    if (l.rfind("VmRSS:", 0) == 0) return std::atol(l.c_str() + 6);
  return -1;
}
// Linux brings VmHWM down to the present resident size when 5 is written here, so a later read
// gives the peak since this call.
void RemetPic() { std::ofstream("/proc/self/clear_refs") << "5"; }

// 32 pages × 1,048,576 rows × 2 variables: about 1.6 GB of text. The save streams and the open reads by blocks:
// the peak stays near the document's own memory.
void MemoireLimites(benchmark::State& state) {
  const std::string nom = Dossier() + "limites.kv3";
  for (auto _ : state) {
    ResetContexte();
    Construit(32, MaxLignes, 2);
    // Taken with the document in place: the peak minus this is what the save adds to it.
    const long document = MemoireKo();
    RemetPic();
    EcritFichierKv3(nom, TsauvegardeKv3::Copie);
    state.counters["sauvegarde_pic_Mo"] = (PicMemoireKo() - document) / 1024.0;
    state.counters["fichier_Mo"] = static_cast<double>(std::filesystem::file_size(nom)) / (1 << 20);
    ResetContexte();
    // The base is now the emptied context, so the opening peak includes the document itself;
    // document_Mo gives that share for comparison.
    const long vide = MemoireKo();
    ctx().NomFichierData = nom;
    RemetPic();
    LitFichierKv3();
    const long lu = MemoireKo();
    state.counters["ouverture_pic_Mo"] = (PicMemoireKo() - vide) / 1024.0;
    state.counters["document_Mo"] = (lu - vide) / 1024.0;
    std::filesystem::remove(nom);
  }
}

}  // namespace

// The name before the slash pairs a vex run with its ref run, so the same function is registered
// again for each reference it is set against. Here Arg is the page count.
BENCHMARK(Ecriture_vex)->Name("Kv3Ecriture/vex")->Arg(1)->Arg(32)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(Ecriture_ref)->Name("Kv3Ecriture/ref")->Arg(1)->Arg(32)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(EcritureUnFil_vex)->Name("Kv3EcritureUnFil/vex")->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(Ecriture_ref)->Name("Kv3EcritureUnFil/ref")->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(Ecriture_vex)->Name("Kv3EcritureNumpy/vex")->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
// UseManualTime takes the seconds measured inside Python, leaving out the interpreter's start, the
// imports and the building of the array.
BENCHMARK(EcritureNumpy_ref)->Name("Kv3EcritureNumpy/ref")->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(Ecriture_vex)->Name("Kv3EcriturePandas/vex")->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(EcriturePandas_ref)->Name("Kv3EcriturePandas/ref")->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(Lecture_vex)->Name("Kv3Lecture/vex")->Arg(1)->Arg(32)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(Lecture_ref)->Name("Kv3Lecture/ref")->Arg(1)->Arg(32)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(Lecture_vex)->Name("Kv3LectureNumpy/vex")->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(LectureNumpy_ref)->Name("Kv3LectureNumpy/ref")->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(Lecture_vex)->Name("Kv3LecturePandas/vex")->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(LecturePandas_ref)->Name("Kv3LecturePandas/ref")->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(Fusion_vex)->Name("Kv3FusionContreOuverture/vex")->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
// The merge is set against the program's own opening of a file of the same size.
BENCHMARK(Lecture_vex)->Name("Kv3FusionContreOuverture/ref")->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(MemoireLimites)->Name("Kv3MemoireLimites")->Unit(benchmark::kMillisecond)->Iterations(1);
