/*
 * Integrates the differential models numerically, either on the sample rows of the current page,
 * with parameter sensitivities if asked, or on an even grid for a simulation; it also runs
 * recurrence models step by step. Systeme packs the models into one state vector and advances it
 * by fourth-order Runge-Kutta steps. Evaluation goes through the context: the state, abscissa and
 * measured variables are written into valeurCourante before the compiled expressions run.
 * ListeVariablesModele must therefore fill the variable list, and AffecteValeurLigne load a row,
 * before a system takes its initial state. Rows without a result hold NaN, and an evaluation error
 * is thrown only after the values already obtained have been stored.
 */
#include "formula/EquaDiff.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/Contexte.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "formula/Evaluation.h"
#include "formula/Programme.h"

namespace {
constexpr double nan_ = std::numeric_limits<double>::quiet_NaN();

// The right-hand side of the equation is the operand of the FonctionGlb node; a model with another
// kind of root has none.
Pelement operande(const Tmodele& m) {
  return m.calcul && m.calcul->TypeElement == FonctionGlb ? m.calcul->OperandGlb : nullptr;
}

// No range check here: callers keep k between 1 and MaxParam.
Tgrandeur* sensibiliteQ(TgenreGrandeur genre, int k) { return ctx().parametres[genre - ParamGlb][k].get(); }

// The system of models m1..m2 written as y' = F(x, y): per model y (and y' for the second order) then, per
// parameter, s (and s').
class Systeme {
public:
  Systeme(Tpage& page, int m1, int m2, int ordre, const TsensibilitesModeles* sens)
      : page_(page), m1_(m1), m2_(m2), ordre_(ordre), sens_(sens) {
    auto& c = ctx();
    nbParam_ = sens ? std::clamp(c.NbreParamNormal(), 0, MaxParam) : 0;
    // Each model occupies y (and y'), then s (and s') for each parameter. With order 2 and 3
    // parameters that is 2·(1 + 3) = 8 places, so two models give a state of 16 values.
    parModele_ = ordre * (1 + nbParam_);
    n_ = (m2 - m1 + 1) * parModele_;
    for (int m = m1; m <= m2; ++m) {
      Tmodele& mod = *c.fonctionTheorique[m];
      modeles_[m] = &mod;
      // The codes are refreshed here, and integre reads indexYp afterwards to find the column of
      // y'; the system must be built before the results are written.
      mod.indexY = CodeGrandeur(mod.addrY);
      mod.indexYp = ordre == 2 ? CodeGrandeur(mod.addrYp) : grandeurInconnue;
    }
    for (int k = 1; k <= nbParam_; ++k) {
      s_[k] = sensibiliteQ(ParamDiff1, k);
      sp_[k] = sensibiliteQ(ParamDiff2, k);
      // These quantities change during a single evaluation, since derivee reloads them for each
      // model; they are declared before the expressions are added.
      programme_.Volatile(s_[k]);
      programme_.Volatile(sp_[k]);
    }
    // One stage per model: what the models share (the abscissa's functions, the parameters) is computed once.
    for (int m = m1; m <= m2; ++m) {
      // The first model uses the stage already open, so stage m - m1 belongs to model m, the
      // numbering derivee relies on.
      if (m > m1) programme_.NouvelleEtape();
      resultat_[m][0] = programme_.Ajoute(operande(*modeles_[m]));
      for (int k = 1; k <= nbParam_; ++k) {
        // Indexing equation[k] requires sens, which holds because nbParam_ is 0 without it.
        const Pelement eq = (*sens_)[m].equation[k];
        resultat_[m][k] = programme_.Ajoute(eq ? eq->OperandGlb : nullptr);
      }
    }
    k1_.resize(n_);
    k2_.resize(n_);
    k3_.resize(n_);
    k4_.resize(n_);
    tmp_.resize(n_);
  }
  int taille() const { return n_; }
  int position(int m) const { return (m - m1_) * parModele_; }
  // For the 8-place layout and m1 = 1, model 2 starts at 8 and its third sensitivity is at 8 + 2·3
  // = 14, with the derivative at 15.
  int positionSens(int m, int k) const { return position(m) + ordre_ * k; }

  // The initial state from the current values of the initial-value quantities.
  void etatInitial(double* Y) const {
    for (int m = m1_; m <= m2_; ++m) {
      const Tmodele& mod = *modeles_[m];
      const int p = position(m);
      // varx holds the initial value of y and vary that of y'. Their current values are read, so
      // the row must be loaded beforehand; a missing one starts the model at NaN.
      Y[p] = mod.calcul && mod.calcul->varx ? mod.calcul->varx->valeurCourante : nan_;
      if (ordre_ == 2) Y[p + 1] = mod.calcul && mod.calcul->vary ? mod.calcul->vary->valeurCourante : nan_;
      for (int k = 1; k <= nbParam_; ++k) {
        const Pelement eq = (*sens_)[m].equation[k];
        // Sensitivities start from values stored in the equation node itself, which have to be set
        // before the integration.
        Y[positionSens(m, k)] = eq ? eq->valeurGlb : nan_;
        if (ordre_ == 2) Y[positionSens(m, k) + 1] = eq ? eq->valeurInitDer : nan_;
      }
    }
  }

  // dY/dx at (x, Y).
  void derivee(double x, const double* Y, double* D) {
    // The measured variables come first and the state second: if y is itself a listed variable,
    // its measured value would otherwise replace the integrated one.
    PositionneX(page_, x);
    for (int m = m1_; m <= m2_; ++m) {
      Tmodele& mod = *modeles_[m];
      const int p = position(m);
      // The state of every model is loaded before any stage runs, because coupled models may read
      // each other's y.
      if (mod.addrY) mod.addrY->valeurCourante = Y[p];
      if (ordre_ == 2 && mod.addrYp) mod.addrYp->valeurCourante = Y[p + 1];
    }
    for (int m = m1_; m <= m2_; ++m) {
      const int p = position(m);
      // One set of sensitivity quantities serves every model: each model's own values are loaded before its
      // stage runs (the model itself does not read them).
      for (int k = 1; k <= nbParam_; ++k) {
        const int q = positionSens(m, k);
        if (s_[k]) s_[k]->valeurCourante = Y[q];
        if (ordre_ == 2 && sp_[k]) sp_[k]->valeurCourante = Y[q + 1];
      }
      programme_.Execute(m - m1_);
      const double f = programme_.Resultat(resultat_[m][0]);
      if (ordre_ == 2) {
        // A second-order equation is treated as two first-order ones: the derivative of y is the
        // y' already in the state, and the expression gives that of y'.
        D[p] = Y[p + 1];
        D[p + 1] = f;
      } else {
        D[p] = f;
      }
      for (int k = 1; k <= nbParam_; ++k) {
        const int q = positionSens(m, k);
        const double v = programme_.Resultat(resultat_[m][k]);
        if (ordre_ == 2) {
          D[q] = Y[q + 1];
          D[q + 1] = v;
        } else {
          D[q] = v;
        }
      }
    }
  }

  // Y(x + h) from Y(x), into Z (which may be Y).
  void pas(double x, double h, const double* Y, double* Z) {
    // Classic Runge-Kutta weights 1, 2, 2, 1. For y' = y, Y = 1 and h = 0.1 the slopes are 1,
    // 1.05, 1.0525 and 1.10525, and the result is 1.105171. A negative h integrates backwards.
    const int n = n_;
    double* t = tmp_.data();
    derivee(x, Y, k1_.data());
    for (int i = 0; i < n; ++i) t[i] = Y[i] + h / 2 * k1_[i];
    derivee(x + h / 2, t, k2_.data());
    for (int i = 0; i < n; ++i) t[i] = Y[i] + h / 2 * k2_[i];
    derivee(x + h / 2, t, k3_.data());
    for (int i = 0; i < n; ++i) t[i] = Y[i] + h * k3_[i];
    derivee(x + h, t, k4_.data());
    // Y is read up to this loop and Z[i] is written only after Y[i] has been used, which is what
    // allows Z to be Y. The slopes and trial states need their own buffers for the same reason.
    for (int i = 0; i < n; ++i) Z[i] = Y[i] + h / 6 * (k1_[i] + 2 * k2_[i] + 2 * k3_[i] + k4_[i]);
  }

private:
  Tpage& page_;
  int m1_, m2_, ordre_;
  const TsensibilitesModeles* sens_;
  int nbParam_ = 0, parModele_ = 1, n_ = 0;
  // Indexed by model number, 1 to 4; entry 0 is unused.
  std::array<Tmodele*, 5> modeles_{};
  // Indexed by parameter number from 1; entries beyond nbParam_ stay null.
  std::array<Tgrandeur*, MaxParam + 1> s_{}, sp_{};
  std::vector<double> k1_, k2_, k3_, k4_, tmp_;
  TProgramme programme_;
  std::array<std::array<int, MaxParam + 1>, 5> resultat_{};  // per model: its value, then its sensitivities
};


bool modelesValides(int m1, int m2) {
  auto& c = ctx();
  // The model tables have five entries, with 0 unused, so the range is tested before any of them
  // is read.
  if (m1 < 1 || m2 > 4 || m1 > m2) return false;
  for (int m = m1; m <= m2; ++m)
    if (!c.fonctionTheorique[m]) return false;
  return true;
}

// Writes v at row r of a column, growing it to the page's capacity when needed; rows beyond are ignored.
void ecrit(TVecteur* col, int r, double v, int capacite) {
  if (!col || r < 0) return;
  // Growth goes straight to the capacity: writing row 25 of a 20-row column with capacity 100
  // gives 100 rows, the others added being NaN.
  if (static_cast<size_t>(r) >= col->size()) {
    if (r >= capacite) return;
    col->resize(capacite, nan_);
  }
  (*col)[r] = v;
}

// The fit interval of model m1, checked against the page: false when it holds fewer than two rows.
bool intervalle(const Tpage& page, int m1, int& debut, int& fin) {
  // Model m1 sets the interval for the whole system. Its end is cut to the last row present: Fin =
  // 50 on a page of 30 rows gives 29.
  debut = page.Debut[m1];
  fin = std::min(page.Fin[m1], page.nmes() - 1);
  const TVecteur* X = page.ValeurVar[0].get();
  if (!X) return false;
  fin = std::min(fin, static_cast<int>(X->size()) - 1);
  return debut >= 0 && fin > debut;
}

// Integrates from sample to sample, keeps the state of each row in etats, then copies the
// components to their columns. An invalid model range, a missing page or too short an interval
// returns without touching the columns.
void integre(const TsensibilitesModeles* sens, int m1, int m2, int ordre) {
  Tpage* pageP = ctx().pageCouranteP();
  if (!modelesValides(m1, m2) || !pageP) return;
  Tpage& page = *pageP;
  int debut, fin;
  if (!intervalle(page, m1, debut, fin)) return;  // no step to take
  auto& c = ctx();
  // The order matters: PositionneX uses this list at each slope, and etatInitial reads the current
  // values loaded for the first row.
  ListeVariablesModele(m1, m2);
  AffecteValeurLigne(debut);
  Systeme sys(page, m1, m2, ordre, sens);
  const int n = sys.taille();
  const int capacite = std::max(page.NmesMax, page.nmes());
  int sub = 1, total = fin - debut;
  if (ordre == 2) SousPas(debut, fin, capacite, sub, total);
  const TVecteur& X = *page.ValeurVar[0];
  // states at every sample row of the interval
  std::vector<double> etats(static_cast<size_t>(fin - debut + 1) * n, nan_);
  std::vector<double> Y(n);
  sys.etatInitial(Y.data());
  std::copy(Y.begin(), Y.end(), etats.begin());
  int atteint = debut;  // last row whose state is known
  int sousPas = 0;      // sub-step of the row being integrated
  std::string erreur;
  try {
    for (int r = debut; r < fin; ++r) {
      AffecteValeurLigne(r);
      // The step follows the actual gap between two samples, so uneven spacing is allowed. With
      // sub = 4 between 0 and 1, the sub-steps start at 0, 0.25, 0.5 and 0.75.
      const double h = (X[r + 1] - X[r]) / sub;
      for (sousPas = 0; sousPas < sub; ++sousPas) sys.pas(X[r] + sousPas * h, h, Y.data(), Y.data());
      std::copy(Y.begin(), Y.end(), etats.begin() + static_cast<ptrdiff_t>(r + 1 - debut) * n);
      atteint = r + 1;
    }
  } catch (const std::exception& e) {
    // The message is kept rather than thrown at once, so that the rows already integrated still
    // reach their columns.
    erreur = e.what();
  }
  // a failed step loses the row it started from, unless a sub-step of it had already been taken
  const int dernier = erreur.empty() ? fin : sousPas == 0 ? atteint - 1 : atteint;
  // With debut = 10 and a failure while leaving row 12, dernier is 11 if no sub-step had succeeded
  // and 12 otherwise; later rows become NaN.
  for (int m = m1; m <= m2; ++m) {
    Tmodele& mod = *c.fonctionTheorique[m];
    TVecteur* T = &page.ValeurTheorique[m];
    TVecteur* Yp = ordre == 2 && mod.indexYp != grandeurInconnue ? page.ValeurLisse(mod.indexYp) : nullptr;
    const int p = sys.position(m);
    // A model whose own interval ends later than fin has the remaining rows set to NaN, so no
    // values of an earlier calculation stay there.
    const int finM = std::max(fin, std::min(page.Fin[m], capacite - 1));
    for (int r = debut; r <= finM; ++r) {
      const bool connu = r <= dernier;
      const double* e = connu ? &etats[static_cast<size_t>(r - debut) * n] : nullptr;
      ecrit(T, r, connu ? e[p] : nan_, capacite);
      if (Yp) ecrit(Yp, r, connu ? e[p + 1] : nan_, capacite);
      // Sensitivity columns stop at fin, unlike the model columns, which may continue to finM.
      if (!sens || r > fin) continue;
      for (int k = 1; k <= std::clamp(c.NbreParamNormal(), 0, MaxParam); ++k) {
        const int q = sys.positionSens(m, k);
        ecrit((*sens)[m].colonne[k], r, connu ? e[q] : nan_, capacite);
        if (ordre == 2) ecrit((*sens)[m].colonneDer[k], r, connu ? e[q + 1] : nan_, capacite);
      }
    }
  }
  if (!erreur.empty()) throw EMathError(erreur);
}

// Grid simulation shared by both orders; Yp is null for the first order.
bool simule(Tpage& page, int debut, TVecteur& X, int m2, int m1, std::array<TVecteur, 5>* Yp,
            std::array<TVecteur, 5>& Y, double xmax, double xmin, int nbrePas) {
  const int ordre = Yp ? 2 : 1;
  // The outputs are emptied before any check, so a false return leaves them empty instead of
  // holding an earlier curve.
  X.clear();
  for (int m = 1; m <= 4; ++m) {
    Y[m].clear();
    if (Yp) (*Yp)[m].clear();
  }
  if (!modelesValides(m1, m2)) return false;
  const TVecteur* colX = page.ValeurVar[0].get();
  const int N = nbrePas > 0 ? std::min(nbrePas, page.NmesMax) : page.NmesMax;
  // fewer samples than the page's capacity: each step made of a few smaller ones, so that the curve keeps the
  // precision of a full-length integration
  const int sous = std::clamp(page.NmesMax / std::max(N, 1), 1, 8);
  if (!colX || debut < 0 || debut >= page.nmes() || static_cast<size_t>(debut) >= colX->size() || N < 2)
    return false;
  ListeVariablesModele(m1, m2);
  AffecteValeurLigne(ordre == 1 ? page.Debut[m1] : debut);
  const double x0 = (*colX)[debut];
  // The grid must contain the starting abscissa, so a missing xmin, or one beyond it, is brought
  // back to x0.
  if (std::isnan(xmin) || xmin > x0) xmin = x0;
  double dx = (xmax - xmin) / N;
  // Written as a negation so that a NaN step, coming from a NaN xmax for instance, is refused too.
  if (!(dx > 0) || !std::isfinite(dx) || !std::isfinite(x0)) return false;
  int32_t h0;
  // h0 is the grid index nearest to the start. For xmin = 0, xmax = 10, N = 100 and x0 = 2, dx is
  // 0.1 and h0 is 20.
  if (!ArrondiEntier((x0 - xmin) / dx, h0) || h0 < 0 || h0 > N - 1) return false;
  Systeme sys(page, m1, m2, ordre, nullptr);
  const int n = sys.taille();
  // One entry more than the N grid points; the last one stays NaN in X and in the curves.
  X.assign(N + 1, nan_);
  for (int m = m1; m <= m2; ++m) {
    Y[m].assign(N + 1, nan_);
    if (Yp) (*Yp)[m].assign(N + 1, nan_);
  }
  // The grid is anchored on x0 rather than xmin, so X[h0] is exactly the point where the initial
  // state holds.
  for (int j = 0; j < N; ++j) X[j] = (j - h0) * dx + x0;
  std::vector<double> Y0(n), Z(n);
  sys.etatInitial(Y0.data());
  auto range = [&](int j, const double* e) {
    for (int m = m1; m <= m2; ++m) {
      Y[m][j] = e[sys.position(m)];
      if (Yp) (*Yp)[m][j] = e[sys.position(m) + 1];
    }
  };
  range(h0, Y0.data());
  std::string erreur;
  // Z advances while Y0 keeps the initial state, needed again for the backward pass.
  Z = Y0;
  try {
    for (int j = h0; j <= N - 2; ++j) {
      for (int k = 0; k < sous; ++k) sys.pas(X[j] + k * dx / sous, dx / sous, Z.data(), Z.data());
      range(j + 1, Z.data());
    }
  } catch (const std::exception& e) {
    erreur = e.what();
  }
  if (erreur.empty()) {
    // The part to the left of x0 restarts from the same initial state with negative steps. It is
    // not attempted after a failure on the right.
    Z = Y0;
    try {
      for (int j = h0; j >= 1; --j) {
        for (int k = 0; k < sous; ++k) sys.pas(X[j] - k * dx / sous, -dx / sous, Z.data(), Z.data());
        range(j - 1, Z.data());
      }
    } catch (const std::exception& e) {
      erreur = e.what();
    }
  }
  // The points computed before the failure remain in X and the curves when this is thrown.
  if (!erreur.empty()) throw EMathError(erreur);
  return true;
}

// Follows the child links whatever the node kind, so links that a kind does not use must be null.
// It sets indexMod back to 0 on the grandeurEuler nodes it reaches.
void oublieModeleEuler(Pelement e) {
  if (!e) return;
  if (e->TypeElement == grandeurEuler) e->indexMod = 0;
  for (Pelement f : {e->OperG, e->OperD, e->Operand, e->test, e->positif, e->negatif, e->PWtest, e->PWthen,
                     e->PWtestElse, e->OperandGlb, e->IndexLigneE})
    oublieModeleEuler(f);
}
}  // namespace

void ListeVariablesModele(int m1, int m2) {
  auto& c = ctx();
  TlisteVariables& ListeVariables = c.ListeVariables;
  // The list is rebuilt from scratch on each call. A variable read by two models is entered twice,
  // which only makes PositionneX load it twice; once the list is full, further codes are dropped.
  ListeVariables.Nbre = 0;
  for (int m = std::max(m1, 1); m <= std::min(m2, 4); ++m) {
    const Tmodele* mod = c.fonctionTheorique[m].get();
    if (!mod) continue;
    for (int code = 0; code < c.NbGrandeurs; ++code) {
      const Tgrandeur* g = c.grandeurs[code];
      if (mod->depend.test(code) && g && g->genreG == Variable &&
          ListeVariables.Nbre < static_cast<int>(ListeVariables.code.size()))
        ListeVariables.code[ListeVariables.Nbre++] = code;
    }
  }
}

// Sets the exact abscissa, then gives each listed variable its value at one nearby row, without
// interpolation. The list must match the models being evaluated.
void PositionneX(Tpage& page, double x) {
  auto& c = ctx();
  const TlisteVariables& ListeVariables = c.ListeVariables;
  Tgrandeur* abscisse = c.grandeurs[0];
  if (abscisse) abscisse->valeurCourante = x;
  if (ListeVariables.Nbre == 0) return;
  const int n = page.nmes();
  const TVecteur* X = page.ValeurVar[0].get();
  if (n < 1 || !X || X->size() < static_cast<size_t>(n)) return;
  int32_t j = 0;
  // The row is estimated from the first and last abscissas, as if the samples were evenly spaced:
  // with 11 rows from 0 to 5, x = 1.3 gives 10·1.3/5 = 2.6, hence row 3. The clamp below handles
  // an x outside the page.
  if (n > 1 && !ArrondiEntier((n - 1) * (x - (*X)[0]) / ((*X)[n - 1] - (*X)[0]), j)) j = 0;
  j = std::clamp(j, 0, n - 1);
  for (int i = 0; i < ListeVariables.Nbre; ++i) {
    const TcodeGrandeur code = ListeVariables.code[i];
    // The abscissa already has its exact value, which a sample would overwrite.
    if (code == 0) continue;
    Tgrandeur* g = c.grandeurs[code];
    const TVecteur* v = page.ValeurVar[code].get();
    if (g && v && static_cast<size_t>(j) < v->size()) g->valeurCourante = (*v)[j];
  }
}

void SousPas(int debut, int fin, int capacite, int& sub, int& total) {
  const int pas = fin - debut;
  if (pas <= 0) {
    sub = 1;
    total = 0;
    return;
  }
  // With capacity 512, 100 intervals give 5 sub-steps and a total of 500; 20 intervals would give
  // 25, cut to 10, and a total of 200. The quotient 0 of a small capacity is raised to 1.
  sub = std::clamp(capacite / pas, 1, 10);
  total = pas * sub;
}

void IntegreEquaDiff1(int m1, int m2) { integre(nullptr, m1, m2, 1); }
void IntegreEquaDiff1Sens(const TsensibilitesModeles& sens, int m1, int m2) { integre(&sens, m1, m2, 1); }
void IntegreEquaDiff2(int m1, int m2) { integre(nullptr, m1, m2, 2); }
void IntegreEquaDiff2Sens(const TsensibilitesModeles& sens, int m1, int m2) { integre(&sens, m1, m2, 2); }

bool SimuleEquaDiff1(Tpage& page, int debut, TVecteur& X, int m2, int m1, std::array<TVecteur, 5>& Y, double xmax,
                     double xmin, int nbrePas) {
  return simule(page, debut, X, m2, m1, nullptr, Y, xmax, xmin, nbrePas);
}

bool SimuleEquaDiff2(Tpage& page, int debut, TVecteur& X, int m2, int m1, std::array<TVecteur, 5>& Yp,
                     std::array<TVecteur, 5>& Y, double xmax, double xmin, int nbrePas) {
  return simule(page, debut, X, m2, m1, &Yp, Y, xmax, xmin, nbrePas);
}

// Takes the initial quantities from varx of the model trees, then runs the other overload. Each
// model up to NbreModele must exist, as it is dereferenced directly.
void CalculModeleEuler(int n) {
  std::array<const Tgrandeur*, 5> initiales{};
  auto& c = ctx();
  for (int m = 1; m <= std::clamp(c.NbreModele, 0, 4); ++m) {
    const Pelement e = c.fonctionTheorique[m]->calcul;
    initiales[m] = e && e->TypeElement == FonctionGlb ? e->varx : nullptr;
  }
  CalculModeleEuler(n, initiales);
}

// Computes the terms 0 to n of each recurrence, then resamples them at the abscissas of the page.
// The series stay in valeurYEuler, and the resampled values go to ValeurTheorique.
void CalculModeleEuler(int n, const std::array<const Tgrandeur*, 5>& initiales) {
  auto& c = ctx();
  Tpage* pageP = c.pageCouranteP();
  if (!pageP) return;
  Tpage& page = *pageP;
  if (n < 0) n = 0;
  AffecteValeurLigne(0);
  AffecteConstParam(page);
  const int nbre = std::clamp(c.NbreModele, 0, 4);
  // Model 1 supplies the abscissa series unless a model whose quantity has code 0 is found in the
  // loop.
  int abscisse = nbre >= 1 ? 1 : 0;
  for (int m = 1; m <= nbre; ++m) {
    Tmodele& mod = *c.fonctionTheorique[m];
    oublieModeleEuler(mod.calcul);  // the model numbers may have changed since the tree was built
    mod.valeurYEuler.assign(static_cast<size_t>(n) + 1, nan_);
    const TcodeGrandeur code = CodeGrandeur(mod.addrY);
    double debut = nan_;
    const Tgrandeur* init = initiales[m];
    const TcodeGrandeur codeInit = init ? IndexNom(init->nom) : grandeurInconnue;
    // The first term comes from the parameter when the initial quantity is a normal parameter,
    // otherwise from the first measured value of the model's variable, and remains NaN if there is
    // none.
    if (codeInit >= BaseParam(ParamNormal) + 1 && codeInit <= BaseParam(ParamNormal) + MaxParam)
      debut = page.ValeurParam[0][codeInit - BaseParam(ParamNormal)];
    else if (code != grandeurInconnue && page.ValeurVar[code] && !page.ValeurVar[code]->empty())
      debut = (*page.ValeurVar[code])[0];
    mod.valeurYEuler[0] = debut;
    if (mod.addrY) mod.addrY->valeurCourante = debut;
    if (code == 0) abscisse = m;
  }
  if (nbre == 0) return;
  Tgrandeur* indice = c.grandeurs[cIndice];
  for (int i = 1; i <= n; ++i) {
    if (indice) indice->valeurCourante = i;
    for (int m = 1; m <= nbre; ++m) {
      Tmodele& mod = *c.fonctionTheorique[m];
      const double v = CalculExpression(mod.calcul);  // a nil tree throws EMathError
      mod.valeurYEuler[i] = v;
      // Each new term is published at once: model 2 reads term i of model 1, whereas model 1 saw
      // term i - 1 of model 2. Changing the order of the models can thus change the results.
      if (mod.addrY) mod.addrY->valeurCourante = v;
    }
  }
  const int capacite = std::max(page.NmesMax, page.nmes());
  for (int m = 1; m <= nbre; ++m) ecrit(&page.ValeurTheorique[m], 0, c.fonctionTheorique[m]->valeurYEuler[0], capacite);
  const TVecteur* X = page.ValeurVar[0].get();
  const TVecteur& g = c.fonctionTheorique[abscisse]->valeurYEuler;
  // k is not reset from one sample to the next, so the samples are expected in ascending order.
  // The search passes over NaN terms, which fail the comparison.
  int k = 0;
  for (int l = 1; l < page.nmes() && X && static_cast<size_t>(l) < X->size(); ++l) {
    const double xl = (*X)[l];
    while (k < n && !(g[k] >= xl)) ++k;
    // a sample below the start of the series takes the series' first values
    const double ecart = k >= 1 ? g[k] - g[k - 1] : 0;
    // With abscissa terms 0, 1, 2 and xl = 1.25, k is 2 and t is 0.75, so y is 0.75·v[1] +
    // 0.25·v[2]. Past the end k stays at n and t turns negative, which extends the last segment:
    // xl = 2.5 gives t = -0.5. Two equal terms give t = 0, hence v[k].
    const double t = ecart != 0 ? (g[k] - xl) / ecart : 0;
    // The abscissa model takes the sample's own abscissa, so the other columns line up with the
    // measured rows.
    ecrit(&page.ValeurTheorique[abscisse], l, xl, capacite);
    for (int m = 1; m <= nbre; ++m) {
      if (m == abscisse) continue;
      const TVecteur& v = c.fonctionTheorique[m]->valeurYEuler;
      const double y = k >= 1 ? v[k - 1] * t + v[k] * (1 - t) : v[0];
      ecrit(&page.ValeurTheorique[m], l, y, capacite);
    }
  }
}
