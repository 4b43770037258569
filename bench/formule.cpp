// The formula evaluator over a full page (1,048,576 rows), row by row as the page recalculation runs it, against
// muparser's Eval() per row ("ref"), muparser's bulk mode ("Bulk" groups) and the same formula as a plain C++
// loop ("Boucle" groups, the floor). A recurrence runs as the recalculation runs a recurrence system: one program
// reading the columns, row by row.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "base/Reglages.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "formula/Compilation.h"
#include "formula/Evaluation.h"
#include "formula/Programme.h"

#ifdef VEX_HAVE_MUPARSER
#include <muParser.h>
#endif

namespace {

// A full page, and also the size of sortie, so each row has its place in the output.
constexpr int N = MaxLignes;
// The document's constants, the plain loops and muparser all take their values from here, which
// keeps the compared formulas equal.
constexpr double A = 2, F = 50, Phi = 0.3, Tau = 0.01, K = 0.5;

// What the benchmarks share: the compiled formulas, an output buffer, and pointers to the
// document's columns, which this struct does not own.
struct Page {
  Tfonction sinus, racine, recurrence;
  std::vector<double> sortie = std::vector<double>(N);
  TVecteur* t = nullptr;
  TVecteur* u = nullptr;
};

Tgrandeur* Ajoute(const char* nom, TgenreGrandeur genre) {
  return grandeur(AjouteGrandeurExp(nom, genre));
}

// depend is given a bit for each quantity that exists at the time of the call, so the quantities a
// formula names must be added first. A formula that does not compile stops the program rather than
// leave a benchmark without a tree to run.
void Compile(Tfonction& f, const char* texte) {
  f.expression = texte;
  for (int k = 0; k < NbGrandeurs(); ++k) f.depend.set(k);
  int pos, lon;
  if (!compileF(f, pos, lon, false, ParamNormal, 0)) std::abort();
}

// t is a column of times (also read as x by the square-root formula), u the column of the recurrence.
Page& Prepare() {
  // Built on the first call and kept until the program ends. Later calls return the same page,
  // with whatever the earlier benchmarks wrote into sortie and u.
  static Page* page = [] {
    ResetContexte();
    // Radians, as std::sin and muparser take them.
    reglages().AngleEnDegre = false;
    AjoutePage();
    // t is added first and u second: ParBlocs and Recurrence_vex refer to them as grandeur(0) and
    // grandeur(1).
    Tgrandeur* t = Ajoute("t", Variable);
    Tgrandeur* u = Ajoute("u", Variable);
    const char* constantes[] = {"a", "f", "phi", "tau", "k"};
    const double valeurs[] = {A, F, Phi, Tau, K};
    Tpage& p = ctx().page(1);
    p.SetNmes(N);
    for (int c = 0; c < 5; ++c) {
      Ajoute(constantes[c], Constante);
      // The constant just added is the last quantity, so with t and u before them a goes to index
      // 2 and k to index 6. The names and valeurs must stay in the same order.
      p.ValeurConst[NbGrandeurs() - 1] = valeurs[c];
    }
    AffecteVariableP(p, false);
    AffecteConstParam(p);
    auto* r = new Page;
    // The column pointers are taken after the page has been attached by AffecteVariableP.
    r->t = t->valeur;
    r->u = u->valeur;
    // Times run from -0.524288 to 0.524287 in steps of a microsecond, with zero at row 524,288.
    // The square-root formula thus takes both branches, each on about half of the rows.
    for (int i = 0; i < N; ++i) (*r->t)[i] = (i - N / 2) * 1e-6;
    (*r->u)[0] = 1;
    Compile(r->sinus, "a*sin(2*pi*f*t+phi)*exp(-t/tau)");
    Compile(r->racine, "IF(t>0,sqrt(t),0)");
    // From u[0] = 1 the rows go 1.5, 1.75, 1.875 and close in on 2, so the values stay bounded
    // over the whole page.
    Compile(r->recurrence, "u[i-1]*k+1");
    return r;
  }();
  return *page;
}

// formule is a pointer to a member, so one loop serves each compiled formula. debut lets a formula
// that reads row i-1 start at 1.
void ParLigne(benchmark::State& state, Tfonction Page::*formule, int debut) {
  Page& p = Prepare();
  Pelement arbre = (p.*formule).calcul;
  for (auto _ : state) {
    for (int i = debut; i < N; ++i) {
      // The row's values must be in place before the tree is evaluated, since CalculExpression
      // receives no row number.
      AffecteValeurLigne(i);
      p.sortie[i] = CalculExpression(arbre);
    }
    benchmark::DoNotOptimize(p.sortie.data());
  }
  state.SetItemsProcessed(state.iterations() * (N - debut));
}

// The same formulas flattened and run by blocks of rows, as the recalculation of a page runs them.
void ParBlocs(benchmark::State& state, Tfonction Page::*formule) {
  Page& p = Prepare();
  TProgramme prog;
  // The program is told where t lies before the formula is added. If it cannot run by rows, the
  // benchmark stops rather than time something else.
  prog.Colonne(grandeur(0), p.t, nullptr, 1);
  prog.Ajoute((p.*formule).calcul);
  if (!prog.ParLignes()) std::abort();
  for (auto _ : state) {
    for (int i = 0; i < N; i += TProgramme::TailleBloc) {
      // The last block is cut to the rows that remain, so nothing is written past the end of
      // sortie.
      const int n = std::min(TProgramme::TailleBloc, N - i);
      prog.ExecuteLignes(0, i, n);
      // The results are copied out after each block, before the next one is run.
      std::copy_n(prog.ResultatLignes(0), n, p.sortie.begin() + i);
    }
    benchmark::DoNotOptimize(p.sortie.data());
  }
}

// u[i-1]*k+1 from row 1, each row reading the row written before it; a missing row counts as 0 as in a system.
void Recurrence_vex(benchmark::State& state) {
  Page& p = Prepare();
  TProgramme prog;
  // The set-up follows a fixed order: indexed rows, columns, row index, formula, the check, then
  // the preparation for running one row at a time. None of it is timed.
  prog.LignesIndicees();
  prog.Colonne(grandeur(0), p.t, nullptr, 1);
  prog.Colonne(grandeur(1), p.u, nullptr, 1);
  prog.IndiceLigne(grandeur(cIndice));
  prog.Ajoute(p.recurrence.calcul);
  if (!prog.ParLignes()) std::abort();
  prog.PrepareUneAUne();
  // u is both the column read and the column written, which is what lets a row see the one before
  // it. The first row computed is 1, so the starting value in row 0 survives and each iteration
  // gives the same column.
  const std::vector<TVecteur*> colonnes = {p.u};
  const std::vector<int> premieres = {1};
  for (auto _ : state) {
    prog.ExecuteLignesUneAUne(1, N - 1, colonnes, premieres, true);
    benchmark::DoNotOptimize(p.u->data());
  }
  // Row 0 is not computed, so N - 1 rows are counted.
  state.SetItemsProcessed(state.iterations() * (N - 1));
}

void SinusBlocs_vex(benchmark::State& s) { ParBlocs(s, &Page::sinus); }
void RacineBlocs_vex(benchmark::State& s) { ParBlocs(s, &Page::racine); }
void Sinus_vex(benchmark::State& s) { ParLigne(s, &Page::sinus, 0); }
void Racine_vex(benchmark::State& s) { ParLigne(s, &Page::racine, 0); }

void SinusBoucle_ref(benchmark::State& state) {
  Page& p = Prepare();
  const double* t = p.t->data();
  for (auto _ : state) {
    for (int i = 0; i < N; ++i) p.sortie[i] = A * std::sin(2 * std::numbers::pi * F * t[i] + Phi) * std::exp(-t[i] / Tau);
    benchmark::DoNotOptimize(p.sortie.data());
  }
}
void RacineBoucle_ref(benchmark::State& state) {
  Page& p = Prepare();
  const double* t = p.t->data();
  for (auto _ : state) {
    for (int i = 0; i < N; ++i) p.sortie[i] = t[i] > 0 ? std::sqrt(t[i]) : 0;
    benchmark::DoNotOptimize(p.sortie.data());
  }
}
void RecurrenceBoucle_ref(benchmark::State& state) {
  Page& p = Prepare();
  // The column is updated in place. Each row needs the previous result, so the loop cannot be
  // split into independent rows.
  double* u = p.u->data();
  for (auto _ : state) {
    for (int i = 1; i < N; ++i) u[i] = u[i - 1] * K + 1;
    benchmark::DoNotOptimize(u);
  }
}

BENCHMARK(Sinus_vex)->Name("FormuleSinus/vex")->Unit(benchmark::kMillisecond);
// The same function is registered under several group names so that each reference finds a partner
// with its own prefix; the work timed is identical.
BENCHMARK(Sinus_vex)->Name("FormuleSinusBulk/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(Sinus_vex)->Name("FormuleSinusBoucle/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(SinusBoucle_ref)->Name("FormuleSinusBoucle/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(Racine_vex)->Name("FormuleRacine/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(Racine_vex)->Name("FormuleRacineBulk/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(Racine_vex)->Name("FormuleRacineBoucle/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(RacineBoucle_ref)->Name("FormuleRacineBoucle/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(SinusBlocs_vex)->Name("FormuleSinusBlocs/vex")->Unit(benchmark::kMillisecond);
// The block groups reuse the plain loop as their reference.
BENCHMARK(SinusBoucle_ref)->Name("FormuleSinusBlocs/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(RacineBlocs_vex)->Name("FormuleRacineBlocs/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(RacineBoucle_ref)->Name("FormuleRacineBlocs/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(Recurrence_vex)->Name("FormuleRecurrence/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(Recurrence_vex)->Name("FormuleRecurrenceBoucle/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(RecurrenceBoucle_ref)->Name("FormuleRecurrenceBoucle/ref")->Unit(benchmark::kMillisecond);

#ifdef VEX_HAVE_MUPARSER
// muparser with the same constants; t (or the previous u) is the one variable.
struct Muparser {
  // The parser keeps the address of t, not its value: assigning t changes what the next Eval()
  // reads. A copied Muparser would go on reading the t of the original, so the object is used
  // where it was made.
  mu::Parser p;
  double t = 0;
  explicit Muparser(const char* texte) {
    p.DefineConst("a", A);
    p.DefineConst("f", F);
    p.DefineConst("phi", Phi);
    p.DefineConst("tau", Tau);
    p.DefineConst("k", K);
    p.DefineConst("pi", std::numbers::pi);
    p.DefineVar("t", &t);
    // The expression comes last, once the names it uses are defined.
    p.SetExpr(texte);
  }
};

void MuparserParLigne(benchmark::State& state, const char* texte, bool recurrence) {
  Page& p = Prepare();
  Muparser m(texte);
  const double* t = p.t->data();
  double* u = p.u->data();
  for (auto _ : state) {
    if (recurrence) {
      for (int i = 1; i < N; ++i) {
        // The formula for this case is written in t, which here carries the previous u: with u[0]
        // = 1, t*k+1 gives 1.5 for row 1.
        m.t = u[i - 1];
        u[i] = m.p.Eval();
      }
    } else {
      for (int i = 0; i < N; ++i) {
        m.t = t[i];
        p.sortie[i] = m.p.Eval();
      }
    }
    // One of the two buffers is written, depending on the case; both are marked so that neither
    // loop can be dropped.
    benchmark::DoNotOptimize(p.sortie.data());
    benchmark::DoNotOptimize(u);
  }
}

void MuparserBulk(benchmark::State& state, const char* texte) {
  Page& p = Prepare();
  mu::Parser m;
  m.DefineConst("a", A);
  m.DefineConst("f", F);
  m.DefineConst("phi", Phi);
  m.DefineConst("tau", Tau);
  m.DefineConst("pi", std::numbers::pi);
  // In bulk mode the address is that of a whole array, and Eval(results, N) reads entry i for
  // result i. The column must therefore hold at least N values. k is not defined because neither
  // bulk formula uses it.
  m.DefineVar("t", p.t->data());
  m.SetExpr(texte);
  for (auto _ : state) {
    m.Eval(p.sortie.data(), N);
    benchmark::DoNotOptimize(p.sortie.data());
  }
}

void Sinus_ref(benchmark::State& s) { MuparserParLigne(s, "a*sin(2*pi*f*t+phi)*exp(-t/tau)", false); }
// muparser writes the choice as ?: where the document's formula uses IF; the test and both results
// are the same.
void Racine_ref(benchmark::State& s) { MuparserParLigne(s, "t>0 ? sqrt(t) : 0", false); }
void Recurrence_ref(benchmark::State& s) { MuparserParLigne(s, "t*k+1", true); }
void SinusBulk_ref(benchmark::State& s) { MuparserBulk(s, "a*sin(2*pi*f*t+phi)*exp(-t/tau)"); }
void RacineBulk_ref(benchmark::State& s) { MuparserBulk(s, "t>0 ? sqrt(t) : 0"); }

// These names complete the groups opened by the vex registrations above, and exist only when
// muparser is built in.
BENCHMARK(Sinus_ref)->Name("FormuleSinus/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(SinusBulk_ref)->Name("FormuleSinusBulk/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(Racine_ref)->Name("FormuleRacine/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(RacineBulk_ref)->Name("FormuleRacineBulk/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(Recurrence_ref)->Name("FormuleRecurrence/ref")->Unit(benchmark::kMillisecond);
#endif

}  // namespace
