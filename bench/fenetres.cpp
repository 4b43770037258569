// The program's windows: the quantities window's whole compilation path (tidy, compile, recompute, value column)
// of 20 definitions over one page of 1,048,576 rows and over 32 pages of 32,768 rows, against muparser evaluating
// the same expressions row by row; the display-prefix scan of 20 columns against numpy's nanmax(abs(col)); the
// "Tableau" tab of 1,048,576 rows x 20 variables (model reset and first paint, jump to the last row, with the
// memory it takes); and the program's start to the idle event loop.
#include <benchmark/benchmark.h>

#include "base/Vectoriel.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ReferencePython.h"
#include "app/valeurs/LogiqueValeurs.h"
#include "app/demarrage/Programme.h"
#include "app/valeurs/Valeurs.h"
#include "app/principal/VexMain.h"
#include "base/Reglages.h"
#include "data/TableGrandeurs.h"
#include "formula/Boucles.h"

#ifdef VEX_HAVE_MUPARSER
#include <muParser.h>
#endif

namespace {

// The widgets need their application before any window; the graph benchmarks find it made.
const bool gAppli = [] {
  if (QCoreApplication::instance()) return false;
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char nom[] = "vexbench";
  static char* argv[] = {nom, nullptr};
  new QApplication(argc, argv);
  // Qt's start-up leaves the AVX registers' upper halves in use, as its drawing does
  LibereRegistresVectoriels();
  return true;
}();

bool AppliWidgets(benchmark::State& state) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) return true;
  state.SkipWithError("another benchmark made a Qt application without widgets");
  return false;
}

// Twenty definitions: arithmetic, SIN/EXP and the like, and a column function.
const char* const Definitions[] = {
    "a1=2*x+1",       "a2=a1*x-3",     "a3=sin(x)",   "a4=exp(-x/10)", "a5=a3*a4",
    "a6=sqrt(x^2+1)", "a7=a6/a1",      "a8=cos(x)*a2", "a9=a8+a7-a5",  "m=MEAN(x)",
    "a10=x-m",        "a11=a10^2",     "a12=ln(a6)",  "a13=a12*a3",    "a14=abs(a9)",
    "a15=a14+a13",    "a16=tan(x/7)",  "a17=a16*a1",  "a18=a17-a15",   "a19=exp(a3)"};
constexpr int NbreDefinitions = 20;

std::string Memo() {
  std::string m;
  for (const char* d : Definitions) m += std::string(d) + "\n";
  return m;
}

// A keyboard document of x over pages x rows, and the quantities window that compiles it.
struct Document {
  THoteValeursMemoire hote;
  std::unique_ptr<TFValeurs> v;
  Document(int pages, int lignes) {
    ResetContexte();
    listeBoucle().Clear();
    reglages().AngleEnDegre = false;
    AjouteGrandeurExp("x", Variable);
    for (int p = 1; p <= pages; ++p) {
      NouvellePage();
      Tpage& page = ctx().page(p);
      page.SetNmes(lignes);
      for (int i = 0; i < lignes; ++i) (*page.ValeurVar[0])[i] = 1 + (i % 1000) * 1e-3 + p;
    }
    ctx().pageCourante = 1;
    v = std::make_unique<TFValeurs>(hote);
    v->Memo->setPlainText(QString::fromStdString(Memo()));
  }
  ~Document() {
    v.reset();
    listeBoucle().Clear();
    ResetContexte();
  }
};

void CompileMemo_vex(benchmark::State& state) {
  if (!AppliWidgets(state)) return;
  Document d(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  // the first compilation makes the document's columns, which the reference has before its clock starts
  d.v->CompileMemo();
  for (auto _ : state) d.v->CompileMemo();
  if (ctx().NbGrandeurs != NbreDefinitions + 1) state.SkipWithError(ctx().MessageErreur.c_str());
}

#ifdef VEX_HAVE_MUPARSER
// The same expressions by muparser, row after row, each result stored in its column.
void CompileMemo_ref(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0)), lignes = static_cast<int>(state.range(1));
  std::vector<std::vector<double>> x(pages, std::vector<double>(lignes));
  for (int p = 0; p < pages; ++p)
    for (int i = 0; i < lignes; ++i) x[p][i] = 1 + (i % 1000) * 1e-3 + p + 1;
  std::vector<std::vector<double>> colonnes(NbreDefinitions, std::vector<double>(lignes));
  std::vector<double> valeurs(NbreDefinitions + 1);
  std::vector<mu::Parser> parseurs(NbreDefinitions);
  std::vector<std::string> noms;
  for (int k = 0; k < NbreDefinitions; ++k) {
    const std::string d = Definitions[k];
    noms.push_back(d.substr(0, d.find('=')));
  }
  double xi = 0;
  for (int k = 0; k < NbreDefinitions; ++k) {
    parseurs[k].DefineVar("x", &xi);
    for (int j = 0; j < k; ++j) parseurs[k].DefineVar(noms[j], &valeurs[j]);
    std::string e = std::string(Definitions[k]).substr(noms[k].size() + 1);
    parseurs[k].SetExpr(e == "MEAN(x)" ? "0" : e);
  }
  const int moyenne = 9;
  for (auto _ : state) {
    for (int p = 0; p < pages; ++p) {
      double s = 0;
      for (int i = 0; i < lignes; ++i) s += x[p][i];
      const double m = s / lignes;
      for (int i = 0; i < lignes; ++i) {
        xi = x[p][i];
        for (int k = 0; k < NbreDefinitions; ++k) {
          valeurs[k] = k == moyenne ? m : parseurs[k].Eval();
          colonnes[k][i] = valeurs[k];
        }
      }
    }
    benchmark::DoNotOptimize(colonnes.data());
  }
}
BENCHMARK(CompileMemo_ref)->Name("CompileMemo/ref")->Args({1, 1048576})->Args({32, 32768})->Args({32, 1048576})
    ->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(CompileMemo_vex)->Name("CompileMemo/vex")->Args({1, 1048576})->Args({32, 32768})->Args({32, 1048576})
    ->Unit(benchmark::kMillisecond);

// 20 columns of 1,048,576 rows with a few missing values.
std::vector<TVecteur>& Colonnes() {
  static std::vector<TVecteur> c = [] {
    std::vector<TVecteur> r(NbreDefinitions, TVecteur(MaxLignes));
    for (int k = 0; k < NbreDefinitions; ++k)
      for (int i = 0; i < MaxLignes; ++i) r[k][i] = i % 4099 == 0 ? NaN : std::sin(i * 1e-3 + k) * (k + 1) * 1500;
    return r;
  }();
  return c;
}

void PrefixeAffichage_vex(benchmark::State& state) {
  auto& c = Colonnes();
  for (auto _ : state)
    for (const TVecteur& v : c) benchmark::DoNotOptimize(PuissanceAffichage(MaxAbsFini(v.data(), MaxLignes), 0));
}

void PrefixeAffichage_ref(benchmark::State& state) {
  const double s = TempsPython(R"(
import time, numpy as np
i = np.arange(1048576)
cols = [np.sin(i*1e-3 + k)*(k + 1)*1500 for k in range(20)]
for c in cols: c[::4099] = np.nan
best = 1e9
for _ in range(5):
    t0 = time.perf_counter()
    for c in cols: np.nanmax(np.abs(c))
    best = min(best, time.perf_counter() - t0)
print(best)
)");
  if (std::isnan(s)) state.SkipWithError("python3-numpy missing");
  for (auto _ : state) state.SetIterationTime(s);
}
BENCHMARK(PrefixeAffichage_vex)->Name("PrefixeAffichage/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(PrefixeAffichage_ref)->Name("PrefixeAffichage/ref")->UseManualTime()->Iterations(1)
    ->Unit(benchmark::kMillisecond);

long RssKo() {
  FILE* f = std::fopen("/proc/self/statm", "r");
  long pages = 0, rss = 0;
  if (f) {
    if (std::fscanf(f, "%ld %ld", &pages, &rss) != 2) rss = 0;
    std::fclose(f);
  }
  return rss * 4;
}

// The "Tableau" tab of a page of 1,048,576 rows x 20 variables, drawn into a picture.
struct Tableau {
  Document d{1, MaxLignes};
  QImage image{1000, 700, QImage::Format_RGB32};
  Tableau() {
    d.v->CompileMemo();
    d.v->resize(1000, 700);
    d.v->Feuillets->setCurrentWidget(d.v->VariabSheet);
  }
  void Peint() {
    QPainter p(&image);
    d.v->render(&p);
  }
};

void TableauAffichage_vex(benchmark::State& state) {
  if (!AppliWidgets(state)) return;
  Tableau t;
  long avant = RssKo(), apres = avant;
  for (auto _ : state) {
    t.d.v->MajGridVariab = true;
    t.d.v->TraceGridVariab();
    t.Peint();
    apres = RssKo();
  }
  state.counters["lignes"] = t.d.v->GridVariab->model()->rowCount();
  state.counters["Mo_en_plus"] = static_cast<double>(apres - avant) / 1024;
}
BENCHMARK(TableauAffichage_vex)->Name("TableauAffichage")->Unit(benchmark::kMillisecond);

void TableauDerniereLigne_vex(benchmark::State& state) {
  if (!AppliWidgets(state)) return;
  Tableau t;
  t.d.v->TraceGridVariab();
  t.Peint();
  bool bas = false;
  for (auto _ : state) {
    bas = !bas;
    if (bas) t.d.v->GridVariab->scrollToBottom();
    else t.d.v->GridVariab->scrollToTop();
    t.Peint();
  }
}
BENCHMARK(TableauDerniereLigne_vex)->Name("TableauDerniereLigne")->Unit(benchmark::kMillisecond);

// From the program block's forms to the idle event loop (no document), headless.
void Demarrage_vex(benchmark::State& state) {
  if (!AppliWidgets(state)) return;
  for (auto _ : state) {
    ResetContexte();
    TFVexmetraMain* principal = CreeFormesProgramme({});
    principal->show();
    QApplication::processEvents();
    state.PauseTiming();
    DetruitFormesProgramme();
    state.ResumeTiming();
  }
}
BENCHMARK(Demarrage_vex)->Name("Demarrage")->Unit(benchmark::kMillisecond);

}  // namespace
