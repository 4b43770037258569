// A large document as the user meets it, from the kv3 file named by VEX_GRAND_DOCUMENT (written by
// bench/grands_documents.py; skipped without it): opening against reading the file's bytes on one core, the file
// in the system's cache, then out of it (read from the disk by both); the
// recalculation of every page (F2) against numpy computing the same formulas over as many rows; saving and the
// auto-save against writing as many bytes on one core; drawing every page superposed in fit mode at 1920 x 1080 against Qt's
// polylines of every point.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AutoSauvegardeBanc.h"
#include "DessinBanc.h"
#include "DossierBanc.h"
#include "ReferencePython.h"
#include "calc/Definitions.h"
#include "data/Contexte.h"
#include "data/TableGrandeurs.h"
#include "documents/FenetresDocument.h"
#include "documents/kv3/FichierKv3.h"

namespace {

std::string Nom() {
  const char* n = std::getenv("VEX_GRAND_DOCUMENT");
  return n ? n : "";
}

const std::string& Dossier() {
  static const TdossierBanc d("vexbench-grand");
  return d.chemin();
}

bool Ouvre(benchmark::State& state) {
  ResetContexte();
  // the windowless texts outlive the document: a second read would add its memo to the first's
  textesDocument().SetMemoGrandeurs({});
  ctx().NomFichierData = Nom();
  if (Nom().empty() || !LitFichierKv3()) {
    state.SkipWithError("VEX_GRAND_DOCUMENT names no kv3 file (bench/grands_documents.py writes them)");
    return false;
  }
  return true;
}

bool F2(benchmark::State& state) {
  std::vector<std::string> memo = textesDocument().MemoGrandeurs();
  TerreurMemo erreur;
  bool predefinie = false;
  if (!CompileLignesMemo(memo, erreur, predefinie)) {
    state.SkipWithError(ctx().MessageErreur.c_str());
    return false;
  }
  return true;
}

long long Lignes() {
  long long n = 0;
  for (int p = 1; p <= ctx().NbrePages; ++p) n += ctx().page(p).nmes();
  return n;
}

void Ouverture_vex(benchmark::State& state) {
  for (auto _ : state)
    if (!Ouvre(state)) return;
  state.counters["lignes"] = static_cast<double>(Lignes());
  ResetContexte();
}

// The file's bytes read into memory on one core.
bool LitOctets(benchmark::State& state) {
  static std::vector<char> tampon(1 << 20);
  const int fd = open(Nom().c_str(), O_RDONLY);
  if (fd < 0) {
    state.SkipWithError("unreadable");
    return false;
  }
  long long total = 0;
  for (ssize_t n; (n = read(fd, tampon.data(), tampon.size())) > 0;) total += n;
  close(fd);
  benchmark::DoNotOptimize(total);
  return true;
}

// The bytes as the system's cache holds them.
void Ouverture_ref(benchmark::State& state) {
  if (Nom().empty()) return state.SkipWithError("no VEX_GRAND_DOCUMENT");
  for (auto _ : state)
    if (!LitOctets(state)) return;
}

// The file's pages dropped from the system's cache, so that the next read comes from the disk.
bool Froid(benchmark::State& state) {
  const int fd = open(Nom().c_str(), O_RDONLY);
  if (fd < 0) {
    state.SkipWithError("unreadable");
    return false;
  }
  fdatasync(fd);
  posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  close(fd);
  return true;
}

// The open from the disk: the file out of the cache before each one.
void OuvertureDisque_vex(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const bool froid = Froid(state);
    state.ResumeTiming();
    if (!froid || !Ouvre(state)) return;
  }
  ResetContexte();
}

// The file's bytes read from the disk.
void OuvertureDisque_ref(benchmark::State& state) {
  if (Nom().empty()) return state.SkipWithError("no VEX_GRAND_DOCUMENT");
  for (auto _ : state) {
    state.PauseTiming();
    const bool froid = Froid(state);
    state.ResumeTiming();
    if (!froid || !LitOctets(state)) return;
  }
}

void Recalcul_vex(benchmark::State& state) {
  if (!Ouvre(state)) return;
  for (auto _ : state)
    if (!F2(state)) return;
  ResetContexte();
}

// numpy's vectorised form of the formulas of the documents, over as many pages and rows.
void Recalcul_ref(benchmark::State& state) {
  if (!Ouvre(state)) return;
  const int pages = ctx().NbrePages, calculs = static_cast<int>(textesDocument().MemoGrandeurs().size());
  ResetContexte();
  const std::string script =
      "import time, numpy as np\n"
      "n = 1048576\n"
      "t = np.arange(n) / 20000.0\n"
      "x = np.sin(2 * np.pi * 50 * t)\n"
      "y = np.cos(2 * np.pi * 3 * t)\n"
      "z = np.random.default_rng(1).standard_normal(n)\n"
      "d0 = time.perf_counter()\n"
      "for p in range(" + std::to_string(pages) + "):\n"
      "    a = 2 * x\n"
      "    b = x + y\n"
      "    c = np.sqrt(np.abs(z))\n"
      "    if " + std::to_string(calculs) + " == 6:\n"
      "        d = np.exp(-t)\n"
      "        e = a * b\n"
      "        f = np.sin(50 * t)\n"
      "    else:\n"
      "        d = a * b\n"
      "print(time.perf_counter() - d0)\n";
  for (auto _ : state) {
    const double t = TempsPython(script);
    if (std::isnan(t)) return state.SkipWithError("python3 with numpy is missing");
    state.SetIterationTime(t);
  }
}

void Enregistrement_vex(benchmark::State& state) {
  if (!Ouvre(state) || !F2(state)) return;
  const std::string cible = Dossier() + "copie.kv3";
  for (auto _ : state)
    if (!EcritFichierKv3(cible, TsauvegardeKv3::Copie)) return state.SkipWithError("save failed");
  std::filesystem::remove(cible);
  ResetContexte();
}

// As many bytes as the document's file written and flushed on one core.
void Enregistrement_ref(benchmark::State& state) {
  if (Nom().empty()) return state.SkipWithError("no VEX_GRAND_DOCUMENT");
  const auto taille = static_cast<long long>(std::filesystem::file_size(Nom()));
  const std::string cible = Dossier() + "octets.bin";
  std::vector<char> tampon(1 << 20, '1');
  for (auto _ : state) {
    const int fd = open(cible.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return state.SkipWithError("unwritable");
    for (long long fait = 0; fait < taille;) {
      const ssize_t n = write(fd, tampon.data(), static_cast<size_t>(std::min<long long>(taille - fait, tampon.size())));
      if (n <= 0) break;
      fait += n;
    }
    fsync(fd);
    close(fd);
  }
  std::filesystem::remove(cible);
}

// The auto-save of the document changed by F2: the part the window waits for (the copy) in the counter
// "fenetre_ms", the whole write in the time; against the same bytes written on one core.
void SauvegardeAuto_vex(benchmark::State& state) {
  if (!Ouvre(state) || !F2(state)) return;
  const std::string nom = MesureAutoSauvegarde(state, Dossier());
  if (!nom.empty()) std::filesystem::remove(nom);
  ResetContexte();
}

// The second quantity against the first on every page, superposed, in fit mode.
void Dessin_vex(benchmark::State& state) {
  Appli();
  if (!Ouvre(state)) return;
  QImage image(1920, 1080, QImage::Format_RGB32);
  TgrapheVex g;
  g.superposePage = true;
  ctx().indexTri = 0;
  for (int p = 1; p <= ctx().NbrePages; ++p) {
    Tpage& page = ctx().page(p);
    g.AjouteCourbe(page.ValeurVar[0].get(), page.ValeurVar[1].get(), 1, page.nmes(), grandeur(0), grandeur(1), p)
        ->trace = {trLigne};
  }
  for (auto _ : state) Dessine(g, image);
  ResetContexte();
}

// Qt's polyline through every point of every page, the pixels computed beforehand.
void Dessin_ref(benchmark::State& state) {
  Appli();
  if (!Ouvre(state)) return;
  QImage image(1920, 1080, QImage::Format_RGB32);
  std::vector<std::vector<QPoint>> points;
  for (int p = 1; p <= ctx().NbrePages; ++p) {
    const Tpage& page = ctx().page(p);
    const TVecteur &x = *page.ValeurVar[0], &y = *page.ValeurVar[1];
    const int n = page.nmes();
    const double x0 = x[0], x1 = x[n - 1];
    auto& v = points.emplace_back(n);
    for (int i = 0; i < n; ++i)
      v[i] = QPoint(static_cast<int>(60 + (x[i] - x0) / (x1 - x0) * 1800), static_cast<int>(540 - y[i] * 400));
  }
  ResetContexte();
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::blue, 0));
    for (auto& v : points) painter.drawPolyline(v.data(), static_cast<int>(v.size()));
  }
}

}  // namespace

BENCHMARK(Ouverture_vex)->Name("GrandDocumentOuverture/vex")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Ouverture_ref)->Name("GrandDocumentOuverture/ref")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(OuvertureDisque_vex)->Name("GrandDocumentOuvertureDisque/vex")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(OuvertureDisque_ref)->Name("GrandDocumentOuvertureDisque/ref")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Recalcul_vex)->Name("GrandDocumentF2/vex")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Recalcul_ref)->Name("GrandDocumentF2/ref")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(Enregistrement_vex)->Name("GrandDocumentEnregistrement/vex")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Enregistrement_ref)->Name("GrandDocumentEnregistrement/ref")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SauvegardeAuto_vex)->Name("GrandDocumentSauvegardeAuto/vex")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Enregistrement_ref)->Name("GrandDocumentSauvegardeAuto/ref")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Dessin_vex)->Name("GrandDocumentDessin/vex")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(Dessin_ref)->Name("GrandDocumentDessin/ref")->Unit(benchmark::kMillisecond)->Iterations(2);
