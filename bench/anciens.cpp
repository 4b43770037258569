// The other document forms: a kvx document of one page of 1,048,576 rows × 4 variables saved and opened, against
// Python's ElementTree and numpy on the same file (numpy's formatting of the same values joined by blanks for the
// save; ElementTree's parse and numpy.fromstring(text, sep=' ') of each "Valeur" for the opening); a LAB file of
// two value lists of 1,048,576 numbers against numpy.fromstring of the same texts; a kvd file of 1,048,576 rows × 4
// values against numpy.loadtxt of the same rows. Each pair checks that both sides have the same values.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "DossierBanc.h"
#include "ReferencePython.h"
#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "documents/FenetresDocument.h"
#include "documents/lecture/FichiersAnciens.h"
#include "text/FormatNombre.h"
// documents_qt, with the VOTable and kvx files, is linked where QtCore and QtXml are
#ifdef VEX_HAVE_VOTABLE
#include "documents/qt/FichierKvx.h"
#endif

namespace {

// Times the opening of three file forms, and for one of them the saving too, beside a Python
// script doing comparable work. Valeur generates the numbers, and ScriptValeurs computes them
// again in numpy. Each Fichier function writes its data into Dossier once and keeps the path, so
// both halves of a pair work from the same material. The vex openings fill the global context,
// reset before each one, and MemesValeurs reads it after the loop. The ref halves pass a script to
// Python, which prints the seconds it measured itself.
constexpr int NbreColonnes = 4;

// The same values in every implementation (numpy computes them alike).
double Valeur(long long i, long long j) {
  // The products are taken in long long because i * 7919 passes 8.3e9 on the last rows, beyond 32
  // bits. For i = 1, j = 1: 112648 / 997 - 1000, about -887.01. Keep the order of operations the
  // same as in ScriptValeurs, since the results are compared bit for bit.
  return static_cast<double>((i * 7919 + j * 104729) % 1000003) / 997.0 - 500.0 * static_cast<double>(j + 1);
}
// Prefix of each script: the four columns are ready in a before the script starts its clock. The
// row count is written out here and must stay equal to MaxLignes.
const char* const ScriptValeurs =
    "import time, numpy as np, xml.etree.ElementTree as ET\n"
    "i = np.arange(1048576, dtype=np.int64)\n"
    "a = [((i * 7919 + j * 104729) % 1000003) / 997.0 - 500.0 * (j + 1) for j in range(4)]\n";

const std::string& Dossier() {
  // Built on the first call and kept until the program ends. File names are appended to this path
  // with no separator.
  static const TdossierBanc d("vexbench-anciens");
  return d.chemin();
}

// Every value of the open document's first page against the generator; false at the first difference.
bool MemesValeurs(int colonnes, int n) {
  auto& c = ctx();
  // Pages count from 1 and variables from 0. The row count is checked first, so the loops below
  // stay within the n rows.
  if (c.NbrePages < 1 || c.NbGrandeurs < colonnes || c.pages[1]->nmes() != n) return false;
  for (int j = 0; j < colonnes; ++j) {
    const TVecteur& v = *c.pages[1]->ValeurVar[j];
    for (int i = 0; i < n; ++i)
      if (v[i] != Valeur(i, j)) return false;
  }
  return true;
}

// A NaN time marks a failed run. SkipWithError called before the loop makes the loop run zero
// times, so the NaN never reaches SetIterationTime.
void Python(benchmark::State& state, const std::string& script) {
  const double s = TempsPython(script);
  if (std::isnan(s)) state.SkipWithError("python3 with numpy not available, or values differ");
  for (auto _ : state) state.SetIterationTime(s);
}

#ifdef VEX_HAVE_VOTABLE
const std::string& FichierKvx() {
  // The lambda runs once; later calls return the path without touching the context. The first call
  // also leaves the document it built in the context.
  static const std::string nom = [] {
    ResetContexte();
    for (int j = 0; j < NbreColonnes; ++j) AjouteGrandeurExp("v" + std::to_string(j), Variable);
    NouvellePage();
    Tpage& page = *ctx().pages[1];
    page.SetNmes(MaxLignes);
    for (int j = 0; j < NbreColonnes; ++j)
      for (int i = 0; i < MaxLignes; ++i) (*page.ValeurVar[j])[i] = Valeur(i, j);
    const std::string n = Dossier() + "page.kvx";
    EcritFichierKvx(n, 0);
    return n;
  }();
  return nom;
}

void KvxEcriture_vex(benchmark::State& state) {
  // The loop saves whatever the context holds, and only the first call of FichierKvx builds it
  // there. This benchmark is registered before those that reset the context; keep that order.
  FichierKvx();  // the document in memory
  const std::string nom = Dossier() + "ecrit.kvx";
  for (auto _ : state)
    if (!EcritFichierKvx(nom, 0)) state.SkipWithError("save failed");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * std::filesystem::file_size(nom));
}

void KvxEcriture_ref(benchmark::State& state) {
  // FichierKvx() is evaluated while the script is put together, so the file exists before Python
  // starts. The clock covers the text writing alone; afterwards each line of ref.txt is parsed and
  // compared with one VARIABLE of the kvx file. A failed assert ends the script before it prints a
  // time.
  Python(state, std::string(ScriptValeurs) +
                    "t = time.perf_counter()\n"
                    "with open('" + Dossier() + "ref.txt', 'w') as f:\n"
                    "    for c in a: f.write(' '.join(map(repr, c.tolist())) + '\\n')\n"
                    "t = time.perf_counter() - t\n"
                    "v = ET.parse('" + FichierKvx() + "').getroot().findall('VARIABLE')\n"
                    "with open('" + Dossier() + "ref.txt') as f:\n"
                    "    for l, q in zip(f, v):\n"
                    "        assert np.array_equal(np.fromstring(l, sep=' '), np.fromstring(q.find('Valeur').text, sep=' '))\n"
                    "print(t)\n");
}

void KvxLecture_vex(benchmark::State& state) {
  const std::string nom = FichierKvx();
  for (auto _ : state) {
    // Emptying the context of the previous opening is kept out of the measured time.
    state.PauseTiming();
    ResetContexte();
    state.ResumeTiming();
    if (!LitFichierKvx(nom)) state.SkipWithError("open failed");
  }
  // Checks the document left by the last iteration, outside the timing.
  if (!MemesValeurs(NbreColonnes, MaxLignes)) state.SkipWithError("values differ");
}

void KvxLecture_ref(benchmark::State& state) {
  Python(state, std::string(ScriptValeurs) +
                    "t = time.perf_counter()\n"
                    "r = ET.parse('" + FichierKvx() + "').getroot()\n"
                    "lu = [np.fromstring(q.find('Valeur').text, sep=' ') for q in r.findall('VARIABLE')]\n"
                    "t = time.perf_counter() - t\n"
                    "assert all(np.array_equal(x, y) for x, y in zip(lu, a))\n"
                    "print(t)\n");
}

BENCHMARK(KvxEcriture_vex)->Name("KvxEcriture/vex")->Unit(benchmark::kMillisecond)->Iterations(3);
// The time comes from SetIterationTime, hence UseManualTime; one iteration is enough because the
// script has already run before the loop.
BENCHMARK(KvxEcriture_ref)->Name("KvxEcriture/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(KvxLecture_vex)->Name("KvxLecture/vex")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(KvxLecture_ref)->Name("KvxLecture/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
#endif

// ---------------------------------------------------------------- LAB

// Two vectors of 1,048,576 values (x and y of one curve), 8 to a line; the texts of the two lists beside it.
const std::string& FichierLab() {
  static const std::string nom = [] {
    // A hex escape takes in all the hex digits that follow it; here ']' or '=' ends \x82. Text
    // added after it must not begin with a hex digit.
    std::string f = "[unit\x82]\r\noid=1\r\nsymbole=\"s\"\r\n[unit\x82]\r\noid=2\r\nsymbole=\"V\"\r\n";
    for (int j = 0; j < 2; ++j) {
      // Ids are j + 1, so the vectors are 1 and 2, the numbers that vx and vy give in the [courbe]
      // section. The points count is a literal and must match the MaxLignes values written below.
      f += "[vecteur]\r\noid=" + std::to_string(j + 1) + "\r\nunit\x82=" + std::to_string(j + 1) +
           "\r\npoints=1048576\r\n";
      std::string liste;
      // Values 0 to 6 of a group are followed by a blank and the eighth by CR LF. As 1048576 is a
      // multiple of 8, the list ends on a full line.
      for (int i = 0; i < MaxLignes; ++i) liste += FloatToStrPoint(Valeur(i, j)) + (i % 8 == 7 ? "\r\n" : " ");
      f += liste;
      // The bare list goes to a file of its own, so numpy can parse the same characters without
      // the section headers.
      std::ofstream(Dossier() + "liste" + std::to_string(j) + ".txt", std::ios::binary) << liste;
    }
    f += "[courbe]\r\noid=1\r\nvx=1\r\nvy=2\r\n";
    const std::string n = Dossier() + "valeurs.LAB";
    std::ofstream(n, std::ios::binary) << f;
    return n;
  }();
  return nom;
}

void LabValeurs_vex(benchmark::State& state) {
  const std::string nom = FichierLab();
  for (auto _ : state) {
    state.PauseTiming();
    ResetContexte();
    state.ResumeTiming();
    if (!LitFichierLab(nom)) state.SkipWithError("open failed");
  }
  if (!MemesValeurs(2, MaxLignes)) state.SkipWithError("values differ");
}

void LabValeurs_ref(benchmark::State& state) {
  // Called for its side effect: it writes the liste0.txt and liste1.txt that the script reads.
  // They are read before the clock starts, so the reference time is parsing alone.
  FichierLab();
  Python(state, std::string(ScriptValeurs) +
                    "textes = [open('" + Dossier() + "liste%d.txt' % j).read() for j in range(2)]\n"
                    "t = time.perf_counter()\n"
                    "lu = [np.fromstring(x, sep=' ') for x in textes]\n"
                    "t = time.perf_counter() - t\n"
                    "assert all(np.array_equal(x, y) for x, y in zip(lu, a))\n"
                    "print(t)\n");
}

BENCHMARK(LabValeurs_vex)->Name("LabValeurs/vex")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LabValeurs_ref)->Name("LabValeurs/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// ---------------------------------------------------------------- kvd

const std::string& FichierKvd() {
  static const std::string nom = [] {
    // Eight lines come before the rows: three of text, four empty, then the one starting with
    // \x7F. The skiprows=8 of Kvd_ref depends on this count.
    std::string f = "VEXMETRA 2.0\r\nbanc\r\na b c d\r\n\r\n\r\n\r\n\r\n\x7Fpage\r\n";
    for (int i = 0; i < MaxLignes; ++i) {
      for (int j = 0; j < NbreColonnes; ++j) f += FloatToStrPoint(Valeur(i, j)) + (j + 1 < NbreColonnes ? " " : "");
      f += "\r\n";
    }
    const std::string n = Dossier() + "rangees.kvd";
    std::ofstream(n, std::ios::binary) << f;
    return n;
  }();
  return nom;
}

void Kvd_vex(benchmark::State& state) {
  const std::string nom = FichierKvd();
  for (auto _ : state) {
    state.PauseTiming();
    ResetContexte();
    state.ResumeTiming();
    if (!LitFichierKvd(nom)) state.SkipWithError("open failed");
  }
  if (!MemesValeurs(NbreColonnes, MaxLignes)) state.SkipWithError("values differ");
}

void Kvd_ref(benchmark::State& state) {
  // loadtxt gives an array of rows by columns, so lu[:, j] is compared with the generated column
  // a[j].
  Python(state, std::string(ScriptValeurs) +
                    "t = time.perf_counter()\n"
                    "lu = np.loadtxt('" + FichierKvd() + "', skiprows=8)\n"
                    "t = time.perf_counter() - t\n"
                    "assert all(np.array_equal(lu[:, j], a[j]) for j in range(4))\n"
                    "print(t)\n");
}

BENCHMARK(Kvd_vex)->Name("Kvd/vex")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Kvd_ref)->Name("Kvd/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace
