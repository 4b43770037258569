// Pasting a block of 100,000 rows x 5 columns of comma text into the quantities window's "Tableau": the clipboard
// read, split, each cell read as a number into the page, the page computed again and the table refreshed once;
// against Python's csv module reading the same text into numbers.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QTabWidget>
#include <QTableView>
#include <charconv>
#include <cmath>
#include <string>

#include "ReferencePython.h"
#include "app/valeurs/Valeurs.h"
#include "base/Reglages.h"
#include "data/TableGrandeurs.h"
#include "formula/Boucles.h"

namespace {

// Times a paste through the real window and clipboard, beside a Python script parsing equal text.
// Valeur defines each cell, Texte lays the cells out as lines, and the vex half pastes them over a
// page of zeros, then compares the last cell with Valeur. Appli must succeed first, since widgets
// and the clipboard need a QApplication.
constexpr int Lignes = 100000, Colonnes = 5;

bool Appli(benchmark::State& state) {
  if (!QCoreApplication::instance()) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nom[] = "vexbench";
    // QApplication keeps references to argc and argv for its whole life, so they are static. The
    // application itself is never deleted and serves later benchmarks.
    static char* argv[] = {nom, nullptr};
    new QApplication(argc, argv);
  }
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) return true;
  state.SkipWithError("another benchmark made a Qt application without widgets");
  return false;
}

// Row r, column k: the same numbers in both runs.
double Valeur(int r, int k) { return std::round((std::sin(r * 1e-3 + k) * 1000 + k) * 1000) / 1000; }

std::string Texte() {
  std::string t;
  // The longest cell is "-1000.000", nine characters plus its separator, hence 10 per cell.
  t.reserve(static_cast<size_t>(Lignes) * Colonnes * 10);
  char tampon[32];
  for (int r = 0; r < Lignes; ++r)
    for (int k = 0; k < Colonnes; ++k) {
      // Valeur is already rounded to thousandths, so three decimals lose nothing and reading the
      // text gives back the same double.
      const auto fin = std::to_chars(tampon, tampon + sizeof tampon, Valeur(r, k), std::chars_format::fixed, 3).ptr;
      t.append(tampon, fin);
      t += k + 1 < Colonnes ? ',' : '\n';
    }
  return t;
}

void CollageGrille_vex(benchmark::State& state) {
  if (!Appli(state)) return;
  ResetContexte();
  listeBoucle().Clear();
  // The decimal separator must differ from the comma that parts the columns.
  reglages().SeparateurDecimal = '.';
  for (int k = 0; k < Colonnes; ++k) {
    std::string nom = std::to_string(k);
    nom.insert(nom.begin(), 'x');
    AjouteGrandeurExp(nom, Variable);
  }
  NouvellePage();
  Tpage& page = ctx().page(1);
  page.SetNmes(Lignes);
  for (int k = 0; k < Colonnes; ++k) std::fill_n(page.ValeurVar[k]->begin(), Lignes, 0.0);
  ctx().pageCourante = 1;
  THoteValeursMemoire hote;
  auto v = std::make_unique<TFValeurs>(hote);
  v->resize(1000, 700);
  v->Feuillets->setCurrentWidget(v->VariabSheet);
  v->MajGridVariab = true;
  v->TraceGrid();
  QApplication::clipboard()->setText(QString::fromStdString(Texte()));
  for (auto _ : state) {
    // Back to the top left cell before each paste, so each iteration overwrites the same block.
    v->GridVariab->setCurrentIndex(v->GridVariab->model()->index(0, 0));
    v->CollerGrille();
  }
  // An exact comparison of the bottom right cell: about -317 is expected there, not the zero it
  // was filled with, so a paste that stopped early shows.
  if ((*page.ValeurVar[Colonnes - 1])[Lignes - 1] != Valeur(Lignes - 1, Colonnes - 1))
    state.SkipWithError("the block was not pasted");
  // The window goes before the context it displays is emptied; hote, declared earlier, outlives
  // it.
  v.reset();
  listeBoucle().Clear();
  ResetContexte();
}
BENCHMARK(CollageGrille_vex)->Name("CollageGrille/vex")->Unit(benchmark::kMillisecond);

void CollageGrille_ref(benchmark::State& state) {
  // The text is built before the clock, and the best of three parses is printed.
  const double s = TempsPython(R"(
import csv, io, math, time
lignes = []
for r in range(100000):
    lignes.append(','.join('%.3f' % (round((math.sin(r*1e-3 + k)*1000 + k)*1000)/1000) for k in range(5)))
texte = '\n'.join(lignes) + '\n'
best = 1e9
for _ in range(3):
    t0 = time.perf_counter()
    tableau = [[float(x) for x in ligne] for ligne in csv.reader(io.StringIO(texte))]
    best = min(best, time.perf_counter() - t0)
assert len(tableau) == 100000
print(best)
)");
  if (std::isnan(s)) state.SkipWithError("python3 missing");
  for (auto _ : state) state.SetIterationTime(s);
}
BENCHMARK(CollageGrille_ref)->Name("CollageGrille/ref")->UseManualTime()->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
