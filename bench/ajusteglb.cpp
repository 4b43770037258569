// The parameters graph's fit across pages (one point per page): NIST StRD Misra1a (14 pages, 2 parameters) and
// Lanczos3 (24 pages, 6 parameters) from their second certified start, against scipy.optimize.curve_fit on the
// same data from the same start. Data from https://www.itl.nist.gov/div898/strd/nls/ (public domain).
#include <benchmark/benchmark.h>

#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "ReferencePython.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "fit/HoteModeleGlbNul.h"
#include "fit/OptionsModele.h"

namespace {
// A model line with its points and start values; depart follows the parameter numbers, so
// depart[0] is the start of b1.
struct Jeu {
  const char* ligne;
  std::vector<double> x, y, depart;
};

const Jeu Misra1a{"y=b1*(1-exp(-b2*x))",
                  {77.6, 114.9, 141.1, 190.8, 239.9, 289.0, 332.8, 378.4, 434.8, 477.3, 536.8, 593.1, 689.1, 760.0},
                  {10.07, 14.73, 17.94, 23.93, 29.61, 35.18, 40.02, 44.82, 50.76, 55.05, 61.01, 66.40, 75.47, 81.78},
                  {250, 0.0005}};
const Jeu Lanczos3{"y=b1*exp(-b2*x)+b3*exp(-b4*x)+b5*exp(-b6*x)",
                   {0.00, 0.05, 0.10, 0.15, 0.20, 0.25, 0.30, 0.35, 0.40, 0.45, 0.50, 0.55,
                    0.60, 0.65, 0.70, 0.75, 0.80, 0.85, 0.90, 0.95, 1.00, 1.05, 1.10, 1.15},
                   {2.5134, 2.0443, 1.6684, 1.3664, 1.1232, 0.9269, 0.7679, 0.6389, 0.5338, 0.4479, 0.3776, 0.3197,
                    0.2720, 0.2325, 0.1997, 0.1723, 0.1493, 0.1301, 0.1138, 0.1000, 0.0883, 0.0783, 0.0698, 0.0624},
                   {0.5, 0.7, 3.6, 4.2, 4, 6.3}};


// One document of one page per point, its model built; Ajuste() fits it from the start.
struct Document {
  // The engine is built on references to these three members, so they are declared before it.
  THoteModeleGlbNul hote;
  TsetEtatModele etat;
  bool calcule = false;
  TmodeleGlb moteur{hote, etat, calcule};
  const Jeu& jeu;
  // The points go into the global context, which is reset here: building a second Document wipes
  // the data of the first, so one at a time may be in use.
  explicit Document(const Jeu& j) : jeu(j) {
    ResetContexte();
    resetOptionsModele();
    // x and y are constants of a page, not variables, so each page contributes a single point to
    // the fit.
    const TcodeGrandeur x = AjouteGrandeurExp("x", Constante), y = AjouteGrandeurExp("y", Constante);
    MajListesGrandeurs();
    for (size_t i = 0; i < j.x.size(); ++i) {
      NouvellePage();
      ctx().pageCouranteP()->ValeurConst[x] = j.x[i];
      ctx().pageCouranteP()->ValeurConst[y] = j.y[i];
    }
    ctx().pageCourante = 1;
    hote.lignes = {j.ligne};
    moteur.PrepareModele();
  }
  bool Ajuste() {
    // The start values are written back on each call, so a fit never continues from an earlier
    // result. Parameters are numbered from 1: depart[0] goes to parameter 1.
    for (size_t k = 0; k < jeu.depart.size(); ++k) Parametre(ParamGlb, static_cast<int>(k) + 1)->valeurCourante = jeu.depart[k];
    moteur.AjusteModeleGlb(true);
    return moteur.fin == TfinAjustement::converge;
  }
};

void AjusteGlb_vex(benchmark::State& state) {
  bool ok = true;
  for (auto _ : state) {
    state.PauseTiming();
    auto a = std::make_unique<Document>(Misra1a);
    state.ResumeTiming();
    ok = ok && a->Ajuste();
    state.PauseTiming();
    // The first document is destroyed before the second is built, because the constructor resets
    // the context they share. Building and destroying both stay outside the measured time.
    a.reset();
    auto b = std::make_unique<Document>(Lanczos3);
    state.ResumeTiming();
    ok = ok && b->Ajuste();
    state.PauseTiming();
    b.reset();
    state.ResumeTiming();
  }
  if (!ok) state.SkipWithError("a fit did not converge");
}

// Writes a Python list literal. to_chars gives the shortest text that reads back as the same
// double, so both sides fit identical data; {250, 0.0005} becomes [250,5e-04,], whose trailing
// comma Python accepts.
std::string Liste(const std::vector<double>& v) {
  std::string s = "[";
  for (double d : v) {
    char t[32];
    s.append(t, std::to_chars(t, t + sizeof t, d).ptr);
    s += ",";
  }
  return s + "]";
}

void AjusteGlb_ref(benchmark::State& state) {
  // The raw string is closed and reopened around each list to splice the data in. The script times
  // both fits together, as the C++ side does, and keeps the best of 20 runs.
  const std::string script = R"(
import numpy as np, time
from scipy.optimize import curve_fit
xa = np.array()" + Liste(Misra1a.x) + R"(); ya = np.array()" + Liste(Misra1a.y) + R"()
xb = np.array()" + Liste(Lanczos3.x) + R"(); yb = np.array()" + Liste(Lanczos3.y) + R"()
fa = lambda x, b1, b2: b1*(1-np.exp(-b2*x))
fb = lambda x, b1, b2, b3, b4, b5, b6: b1*np.exp(-b2*x)+b3*np.exp(-b4*x)+b5*np.exp(-b6*x)
best = 1e9
for _ in range(20):
    t0 = time.perf_counter()
    curve_fit(fa, xa, ya, p0=)" + Liste(Misra1a.depart) + R"()
    curve_fit(fb, xb, yb, p0=)" + Liste(Lanczos3.depart) + R"()
    best = min(best, time.perf_counter() - t0)
print(best)
)";
  const double s = TempsPython(script);
  for (auto _ : state) state.SetIterationTime(s);
}
}  // namespace

BENCHMARK(AjusteGlb_vex)->Name("AjusteGlb/vex")->Unit(benchmark::kMicrosecond);
// Manual time reports the seconds measured inside the script, without the interpreter's start and
// imports; one iteration is enough, as the script repeats the fits itself.
BENCHMARK(AjusteGlb_ref)->Name("AjusteGlb/ref")->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
