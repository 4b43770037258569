// Models: the propagated uncertainty of a formula against the formula itself (by blocks of rows as the
// recalculation runs them; also one row at a time and as trees); the RK4 solver on
// 4 second-order models with 3 parameter sensitivities each (2,048 rows, 10 sub-steps) against the same system
// integrated natively by GSL's gsl_odeiv2_step_rk4 (VEX_HAVE_GSL), else by the same four-stage step inlined.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "base/Reglages.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "formula/Compilation.h"
#include "formula/Derivation.h"
#include "formula/EquaDiff.h"
#include "formula/Evaluation.h"
#include "formula/Incertitude.h"
#include "formula/Modele.h"
#include "formula/Programme.h"

#ifdef VEX_HAVE_GSL
#include <gsl/gsl_errno.h>
#include <gsl/gsl_odeiv2.h>
#endif

namespace {

constexpr int Lignes = 2048;
// Shared by the model parameters and by Derivees, so that both solvers integrate the same
// equations.
constexpr double P1 = 4, P2 = 0.3, P3 = 0.5;

// Quantities are later found by index, so the order of the calls matters: in PrepareIncert, x is
// 0, y is 1 and k is 2.
Tgrandeur* Ajoute(const std::string& nom, TgenreGrandeur genre) {
  return grandeur(AjouteGrandeurExp(nom, genre));
}

// --- propagated uncertainty

struct Incertain {
  // The compiled formula, the tree of its uncertainty, and the sample values that the three
  // Parcourt functions feed to both.
  Tfonction f;
  Pelement u = nullptr;
  TVecteur x, y;
};

Incertain& PrepareIncert() {
  // Built once and kept until the program ends. It is not rebuilt after another set-up resets the
  // context, so the uncertainty benchmarks are registered before the solver and model ones, which
  // both call ResetContexte.
  static Incertain* d = [] {
    ResetContexte();
    reglages().AngleEnDegre = false;
    AjoutePage();
    auto* r = new Incertain;
    Ajoute("x", Variable);
    Ajoute("y", Variable);
    Ajoute("k", Constante);
    r->f.expression = "k*x^2*exp(-y/3)+sqrt(x*y)/(1+y)";
    // The formula uses all three quantities, so each of their bits is set by hand.
    for (int k = 0; k < NbGrandeurs(); ++k) r->f.depend.set(k);
    int pos, lon;
    // Without a compiled tree there is nothing to derive or time, so a failure stops the program.
    if (!compileF(r->f, pos, lon, false, ParamNormal, 0)) std::abort();
    FormuleIncert(r->f.calcul, r->u);
    r->x.resize(Lignes);
    r->y.resize(Lignes);
    // x runs from 1 to 3.047 and y from 2 to 3.0235. Both stay positive, so the square root is
    // defined and 1+y is never zero.
    for (int i = 0; i < Lignes; ++i) r->x[i] = 1 + 0.001 * i, r->y[i] = 2 + 0.0005 * i;
    grandeur(2)->valeurCourante = 1.5;
    // The same 0.01 fills the uncertainty column in ParcourtLignes, so the variants work on the
    // same input.
    for (int k = 0; k < 3; ++k) grandeur(k)->IncertCourante = 0.01;
    return r;
  }();
  return *d;
}

// Walks one of the two trees for each row. The trees take x and y from the quantities' current
// values, which therefore have to be set before each evaluation.
void Parcourt(benchmark::State& state, bool incertitude) {
  Incertain& d = PrepareIncert();
  Tgrandeur* x = grandeur(0);
  Tgrandeur* y = grandeur(1);
  const Pelement arbre = incertitude ? d.u : d.f.calcul;
  for (auto _ : state) {
    double s = 0;
    for (int i = 0; i < Lignes; ++i) {
      x->valeurCourante = d.x[i];
      y->valeurCourante = d.y[i];
      s += CalculExpression(arbre);
    }
    // Using the sum keeps the compiler from dropping the evaluations.
    benchmark::DoNotOptimize(s);
  }
}

// The same trees flattened, one row at a time (as the solver runs its programs).
void ParcourtProgramme(benchmark::State& state, bool valeur, bool incertitude) {
  Incertain& d = PrepareIncert();
  Tgrandeur* x = grandeur(0);
  Tgrandeur* y = grandeur(1);
  TProgramme p;
  // Result 0 belongs to the expression added first. The two callers set one flag each, so it is
  // the formula or its uncertainty accordingly.
  if (valeur) p.Ajoute(d.f.calcul);
  if (incertitude) p.Ajoute(d.u);
  for (auto _ : state) {
    double s = 0;
    for (int i = 0; i < Lignes; ++i) {
      x->valeurCourante = d.x[i];
      y->valeurCourante = d.y[i];
      p.Execute();
      s += p.Resultat(0);
    }
    benchmark::DoNotOptimize(s);
  }
}

// By blocks of rows, reading the columns, as the recalculation of a page does: the uncertainty alone, and the
// formula with its uncertainty (sharing their subexpressions), each against the formula alone.
void ParcourtLignes(benchmark::State& state, bool valeur, bool incertitude) {
  Incertain& d = PrepareIncert();
  TProgramme p;
  // One uncertainty column serves both variables. It is passed by address and lives as long as the
  // loop that uses it. k gets no column, being a constant set in PrepareIncert.
  TVecteur u(Lignes, 0.01);
  p.Colonne(grandeur(0), &d.x, &u, 1);
  p.Colonne(grandeur(1), &d.y, &u, 1);
  if (valeur) p.Ajoute(d.f.calcul);
  if (incertitude) p.Ajoute(d.u);
  // The block calls below depend on this succeeding, so a refusal ends the run.
  if (!p.ParLignes()) std::abort();
  for (auto _ : state) {
    double s = 0;
    for (int i = 0; i < Lignes; i += TProgramme::TailleBloc) {
      // The last block may be short: with blocks of 300 rows, the one starting at 1800 would hold
      // 248.
      const int n = std::min(TProgramme::TailleBloc, Lignes - i);
      p.ExecuteLignes(0, i, n);
      // Indexed from the start of the block, not of the column. When both expressions are present
      // this is the formula; the uncertainty is part of the same program but is not summed.
      const double* r = p.ResultatLignes(0);
      for (int l = 0; l < n; ++l) s += r[l];
    }
    benchmark::DoNotOptimize(s);
  }
}

void IncertitudeBlocs_vex(benchmark::State& state) { ParcourtLignes(state, false, true); }
void IncertitudeAvecValeur_vex(benchmark::State& state) { ParcourtLignes(state, true, true); }
// Registered twice below, as the reference of the uncertainty alone and of the formula with its
// uncertainty.
void IncertitudeBlocs_ref(benchmark::State& state) { ParcourtLignes(state, true, false); }
void Incertitude_vex(benchmark::State& state) { ParcourtProgramme(state, false, true); }
void Incertitude_ref(benchmark::State& state) { ParcourtProgramme(state, true, false); }
void IncertitudeArbre_vex(benchmark::State& state) { Parcourt(state, true); }
void IncertitudeArbre_ref(benchmark::State& state) { Parcourt(state, false); }

// --- solver: y_m'' = -p1·y_m - p2·y_m' + p3·sin(x), m = 1..4, sensitivities to p1, p2, p3

void PrepareSolveur() {
  // The static flag makes the set-up run once, however often the library calls the benchmark.
  static bool fait = [] {
    ResetContexte();
    // sin(x) has to be taken in radians to match std::sin in Derivees.
    reglages().AngleEnDegre = false;
    AjoutePage();
    auto& c = ctx();
    Tgrandeur* x = Ajoute("x", Variable);
    // Parameters are numbered from 1, so entry 0 stays null.
    std::array<Tgrandeur*, 4> p{};
    for (int k = 1; k <= 3; ++k) {
      p[k] = c.parametres[ParamNormal - ParamGlb][k].get();
      p[k]->nom = "p" + std::to_string(k);
      p[k]->valeurCourante = k == 1 ? P1 : k == 2 ? P2 : P3;
    }
    // No model text is compiled here, so the parameter count is set directly, as is the number of
    // models further down.
    c.NbreParamNormal() = 3;
    for (int m = 1; m <= 4; ++m) {
      const std::string n = std::to_string(m);
      Tgrandeur* y = Ajoute("y" + n, Variable);
      Tgrandeur* yp = Ajoute("yp" + n, Variable);
      Tgrandeur* y0 = Ajoute("y0" + n, Constante);
      Tgrandeur* yp0 = Ajoute("yp0" + n, Constante);
      // Starts at 0.5, 1, 1.5 and 2 for the four models, at zero speed, like the initial Y of
      // EquaDiff_ref.
      y0->valeurCourante = 0.5 * m;
      yp0->valeurCourante = 0;
      // Builds ((-p1)*y - p2*y') + p3*sin(x) node by node. Each model needs its own tree because y
      // and y' are its own variables.
      Pelement f = NouvelOperateur(
          u'+',
          NouvelOperateur(u'-', NouvelOperateur(u'*', FonctionSimplifiee(TCodeFonction::oppose, NouvelleGrandeur(p[1])),
                                                NouvelleGrandeur(y)),
                          NouvelOperateur(u'*', NouvelleGrandeur(p[2]), NouvelleGrandeur(yp))),
          NouvelOperateur(u'*', NouvelleGrandeur(p[3]), NouvelleFonction(TCodeFonction::sinus, NouvelleGrandeur(x))));
      Tmodele& mod = *c.fonctionTheorique[m];
      mod.addrY = y;
      mod.addrYp = yp;
      DependancesArbre(f, mod.depend);
      // The equation is wrapped with its initial values; Sensibilites gets f back through
      // OperandGlb.
      mod.calcul = NouvelleFonctionGlb(EquaDiff2, f, nullptr, nullptr, y0, yp0);
    }
    c.NbreModele = 4;
    Tpage& page = c.page(1);
    page.SetNmes(Lignes);
    // 2,048 rows of 10 sub-steps make 20,480 points, which fit below this limit.
    page.NmesMax = 32768;  // room for 10 sub-steps
    // The spacing of 0.005 is repeated as a literal in EquaDiff_ref, so the two must change
    // together.
    for (int r = 0; r < Lignes; ++r) (*page.ValeurVar[0])[r] = 0.005 * r;
    for (int m = 1; m <= 4; ++m) {
      page.Debut[m] = 0;
      // Fin is the last row itself, not one past it.
      page.Fin[m] = Lignes - 1;
      page.ValeurTheorique[m].resize(Lignes);
    }
    AffecteVariableP(page, false);
    return true;
  }();
  (void)fait;
}

struct Sensibilites {
  TsensibilitesModeles sens{};
  // Indexed by model 1 to 4, then by parameter 1 to 3. sens stores the addresses of these vectors,
  // so the object must not be copied or moved once built.
  std::array<std::array<TVecteur, 4>, 5> colonnes, colonnesDer;
  // Reads the equations from the context, so PrepareSolveur must have run first.
  Sensibilites() {
    auto& c = ctx();
    for (int m = 1; m <= 4; ++m) {
      Tmodele& mod = *c.fonctionTheorique[m];
      Pelement f = mod.calcul->OperandGlb;
      // These two derivatives are the same for the three parameters, so they are computed once per
      // model: here they amount to -p1 and -p2.
      Pelement dfdy = Derive(f, mod.addrY), dfdyp = Derive(f, mod.addrYp);
      for (int k = 1; k <= 3; ++k) {
        // eq starts as the derivative of f with respect to the parameter alone, then is completed
        // with dfdy and dfdyp. Derivees writes the same equation as fy*s + fyp*s' + fp[k].
        Pelement eq = Derive(f, c.parametres[ParamNormal - ParamGlb][k].get());
        GenereEquaSensibilite2(dfdy, dfdyp, eq, k);
        sens[m].equation[k] = eq;
        colonnes[m][k].resize(Lignes);
        colonnesDer[m][k].resize(Lignes);
        sens[m].colonne[k] = &colonnes[m][k];
        sens[m].colonneDer[k] = &colonnesDer[m][k];
      }
      // Freed after the parameter loop, since each of its three passes uses them.
      LibereElement(dfdy);
      LibereElement(dfdyp);
    }
  }
};

void EquaDiff_vex(benchmark::State& state) {
  PrepareSolveur();
  // Constructed after PrepareSolveur on the first call, then kept, so deriving the equations is
  // not timed.
  static Sensibilites s;
  for (auto _ : state) {
    IntegreEquaDiff2Sens(s.sens, 1, 4);
    benchmark::DoNotOptimize(ctx().page(1).ValeurTheorique[4][Lignes - 1]);
  }
}

// The same 32-dimensional system (per model y, y', then s_k, s'_k for k = 1..3) written by hand.
void Derivees(double x, const double* Y, double* D) {
  const double sx = std::sin(x);
  for (int m = 0; m < 4; ++m) {
    // Each model owns 8 consecutive values: y, y', then the pairs s_k, s'_k. Model m = 2 thus
    // starts at index 16.
    const double* e = Y + 8 * m;
    double* d = D + 8 * m;
    d[0] = e[1];
    d[1] = -P1 * e[0] - P2 * e[1] + P3 * sx;
    const double fy = -P1, fyp = -P2;
    // Derivatives of y'' with respect to p1, p2 and p3. At the start of the first model, y = 0.5,
    // y' = 0 and x = 0, so d[1] is -2 and d[3] is -0.5.
    const double fp[3] = {-e[0], -e[1], sx};
    for (int k = 0; k < 3; ++k) {
      d[2 + 2 * k] = e[3 + 2 * k];
      d[3 + 2 * k] = fy * e[2 + 2 * k] + fyp * e[3 + 2 * k] + fp[k];
    }
  }
}

#ifdef VEX_HAVE_GSL
// Adapts Derivees to the signature GSL expects. The parameter pointer is ignored because the
// coefficients are constants.
int DeriveesGsl(double x, const double Y[], double D[], void*) {
  Derivees(x, Y, D);
  return GSL_SUCCESS;
}

void EquaDiff_ref(benchmark::State& state) {
  constexpr int n = 32, sub = 10;
  std::vector<double> sortie(static_cast<size_t>(Lignes) * n);
  // The Jacobian is null because this explicit method does not need one.
  gsl_odeiv2_system systeme = {DeriveesGsl, nullptr, n, nullptr};
  gsl_odeiv2_step* pas = gsl_odeiv2_step_alloc(gsl_odeiv2_step_rk4, n);
  for (auto _ : state) {
    // Zero everywhere except y: the initial values do not depend on the parameters, so the
    // sensitivities start at 0.
    double Y[n] = {}, erreur[n];
    for (int m = 0; m < 4; ++m) Y[8 * m] = 0.5 * (m + 1);
    // Each iteration restarts at x = 0, which does not continue the previous step, so the
    // stepper's state is cleared.
    gsl_odeiv2_step_reset(pas);
    for (int r = 0; r + 1 < Lignes; ++r) {
      const double h = 0.005 / sub;
      // x is computed from r and j rather than accumulated, which avoids drift: r = 3, j = 4 gives
      // 0.017. With the derivative arguments null, GSL computes the derivatives itself.
      for (int j = 0; j < sub; ++j) gsl_odeiv2_step_apply(pas, 0.005 * r + j * h, h, Y, erreur, nullptr, nullptr, &systeme);
      std::copy(Y, Y + n, sortie.begin() + static_cast<ptrdiff_t>(r + 1) * n);
    }
    benchmark::DoNotOptimize(sortie.data());
  }
  gsl_odeiv2_step_free(pas);
}
#else
void EquaDiff_ref(benchmark::State& state) {
  constexpr int n = 32, sub = 10;
  std::vector<double> sortie(static_cast<size_t>(Lignes) * n);
  for (auto _ : state) {
    double Y[n] = {}, k1[n], k2[n], k3[n], k4[n], t[n];
    for (int m = 0; m < 4; ++m) Y[8 * m] = 0.5 * (m + 1);
    for (int r = 0; r + 1 < Lignes; ++r) {
      const double h = 0.005 / sub;
      for (int j = 0; j < sub; ++j) {
        const double x = 0.005 * r + j * h;
        Derivees(x, Y, k1);
        // The trial state goes to t because Y must stay intact until the four slopes are known.
        for (int i = 0; i < n; ++i) t[i] = Y[i] + h / 2 * k1[i];
        Derivees(x + h / 2, t, k2);
        for (int i = 0; i < n; ++i) t[i] = Y[i] + h / 2 * k2[i];
        Derivees(x + h / 2, t, k3);
        for (int i = 0; i < n; ++i) t[i] = Y[i] + h * k3[i];
        Derivees(x + h, t, k4);
        // The slopes at the start, twice in the middle and at the end weigh 1, 2, 2 and 1, hence
        // the division by 6.
        for (int i = 0; i < n; ++i) Y[i] += h / 6 * (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]);
      }
      std::copy(Y, Y + n, sortie.begin() + static_cast<ptrdiff_t>(r + 1) * n);
    }
    benchmark::DoNotOptimize(sortie.data());
  }
}
#endif


// Compiling and sampling a set of four model lines, as the variables graph does on every edit (no reference: the
// budget is 10 ms).
void ModelesCompile_vex(benchmark::State& state) {
  ResetContexte();
  reglages().AngleEnDegre = false;
  AjoutePage();
  Ajoute("t", Variable);
  // The left sides of the four lines have to exist before compiling. Names such as tau and phi are
  // not added here.
  for (const char* n : {"u", "v", "w", "z"}) Ajoute(n, Variable);
  Tpage& page = ctx().page(1);
  page.SetNmes(Lignes);
  for (int r = 0; r < Lignes; ++r) (*page.ValeurVar[0])[r] = 0.001 * r;
  AffecteVariableP(page, false);
  const char* lignes[] = {"u=a*exp(-t/tau)", "v=A*sin(2*pi*f*t+phi)", "w=b*t^2+c*t+d", "z=k/(1+(t/t0)^2)"};
  // Allocated before the loop so that the timing covers compiling and sampling without it.
  TVecteur X(385), Y(385);
  for (auto _ : state) {
    for (int m = 1; m <= 4; ++m) {
      Tmodele& mod = *ctx().fonctionTheorique[m];
      int pos = 0, lon = 0, fin = 0;
      ctx().ParamInversable.fill(true);
      if (!compileM(mod, lignes[m - 1], pos, lon)) std::abort();
      // Done after compileM, when the parameter count is known. The value 1 keeps the divisions by
      // tau and t0 defined.
      for (int k = 1; k <= ctx().NbreParamNormal(); ++k) Parametre(ParamNormal, k)->valeurCourante = 1;
      GenereM(mod, X, Y, 0, 2, false, fin);
      benchmark::DoNotOptimize(Y[fin]);
    }
  }
}
}  // namespace

// The pairs share the name before the slash, from which bench/main.cpp forms the ratio: here, the
// cost of the uncertainty relative to the formula.
BENCHMARK(IncertitudeBlocs_vex)->Name("IncertitudePropagee/vex")->Unit(benchmark::kMicrosecond);
BENCHMARK(IncertitudeBlocs_ref)->Name("IncertitudePropagee/ref")->Unit(benchmark::kMicrosecond);
BENCHMARK(IncertitudeAvecValeur_vex)->Name("IncertitudeAvecValeur/vex")->Unit(benchmark::kMicrosecond);
BENCHMARK(IncertitudeBlocs_ref)->Name("IncertitudeAvecValeur/ref")->Unit(benchmark::kMicrosecond);
BENCHMARK(Incertitude_vex)->Name("IncertitudeProgramme/vex")->Unit(benchmark::kMicrosecond);
BENCHMARK(Incertitude_ref)->Name("IncertitudeProgramme/ref")->Unit(benchmark::kMicrosecond);
BENCHMARK(IncertitudeArbre_vex)->Name("IncertitudeArbre/vex")->Unit(benchmark::kMicrosecond);
BENCHMARK(IncertitudeArbre_ref)->Name("IncertitudeArbre/ref")->Unit(benchmark::kMicrosecond);
BENCHMARK(EquaDiff_vex)->Name("EquaDiffSensibilites/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(EquaDiff_ref)->Name("EquaDiffSensibilites/ref")->Unit(benchmark::kMillisecond);
// With no ref of the same name, the final table shows no ratio for it.
BENCHMARK(ModelesCompile_vex)->Name("ModelesCompile/vex")->Unit(benchmark::kMillisecond);
