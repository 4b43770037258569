/*
 * Recomputes the columns, constants and uncertainties of a page from the formulas of its
 * quantities, and formats parameters with their uncertainties. RecalculP drives a page: ordinary
 * columns in code order up to the first differential equation or recurrence, then the coupled
 * systems, then the columns after the lowest system member, and last the uncertainties. Formulas
 * read the current values held in the shared context, so a row has to be loaded into them before a
 * tree is evaluated. Where a formula flattens into a program it runs by blocks of rows; otherwise
 * a row loop gives the result. The other entry points refresh part of a page: the columns tied to
 * global calculations, or the smoothed columns drawn from the fitted models.
 */
#include "data/Recalcul.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <exception>
#include <vector>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/CalculColonnes.h"
#include "data/Contexte.h"
#include "data/TableGrandeurs.h"
#include "formula/AnalyseExpression.h"
#include "formula/Boucles.h"
#include "formula/Compilation.h"
#include "formula/Evaluation.h"
#include "formula/Incertitude.h"
#include "formula/Liaison.h"
#include "formula/Programme.h"
#include "numeric/Noyaux.h"
#include "signal/Derivees.h"
#include "text/FormatNombre.h"

// Indexed by parameter number from 1, hence the extra element that makes MaxParam a valid index.
std::array<double, MaxParam + 1> incertParamGlb{}, incert95ParamGlb{};
// Seconds an integration runs before Pompe::Tour first calls the interface.
double DelaiPompe = 2.0;

namespace {
// Within RecalculP the uncertainties are computed once, by the final pass.
bool gIncertitudeDifferee = false;

// Marks a recomputation as running for the commands that change the document; nests.
class CalculEnCours {
public:
  // The flag found here is put back by the destructor, so a guard opened inside another, as
  // RecalculP does under RecalculeTout, does not clear the outer one.
  CalculEnCours() : avant_(ctx().calculEnCours) { ctx().calculEnCours = true; }
  ~CalculEnCours() { ctx().calculEnCours = avant_; }
  CalculEnCours(const CalculEnCours&) = delete;
  CalculEnCours& operator=(const CalculEnCours&) = delete;

private:
  bool avant_;
};

bool EstCalculee(const Tgrandeur& g) {
  const TgenreCalcul genre = g.fonct->genreC;
  return genre != g_experimentale && genre != g_forward && genre != g_texte;
}

// Evaluation keeping the message of a failure.
double Evalue(Pelement arbre) {
  // A failing row becomes NaN and the loop goes on to the next one; the context keeps the message
  // of the latest failure.
  try {
    return CalculAvecMessage(arbre);
  } catch (const std::exception& e) {
    ctx().MessageErreurCalcul = e.what();
    return NaN;
  }
}

// Columns of a code, made to the row count when the page lacks them.
TVecteur& Colonne(std::unique_ptr<TVecteur>& col, int n) {
  if (!col) col = std::make_unique<TVecteur>();
  // Grows but never shrinks: rows already present keep their values and the added ones are NaN.
  if (static_cast<int>(col->size()) < n) col->resize(static_cast<size_t>(n), NaN);
  return *col;
}

// Loads one row into the current values of only the variables a formula reads (and the row index), as
// AffecteValeurLigne does for all of them: a page of many quantities is computed in one pass per quantity.
class LigneLocale {
public:
  // Keeps pointers to the quantities, so the object must not outlive a change in the list of
  // quantities. The row index is held apart and loaded whether or not the formula reads it.
  explicit LigneLocale(const TsetGrandeur& depend) {
    auto& c = ctx();
    for (int n = 0; n < c.Variab.Nbre; ++n) {
      const TcodeGrandeur k = c.Variab.index[n];
      if (depend.test(k) && c.grandeurs[k]) vars_.push_back(c.grandeurs[k]);
    }
    indice_ = c.grandeurs[cIndice];
  }
  void Charge(int r) const {
    for (Tgrandeur* g : vars_) {
      const TVecteur* v = g->valeur;
      const TVecteur* u = g->ValIncert;
      // A row past the end of a column, or a column that does not exist, reads as NaN rather than
      // out of bounds.
      g->valeurCourante = v && static_cast<size_t>(r) < v->size() ? (*v)[r] : NaN;
      g->IncertCourante = u && static_cast<size_t>(r) < u->size() ? (*u)[r] : NaN;
      // Of the loaded columns, those of kind g_experimentale are multiplied by coeffSI when SI
      // units are on; the other kinds are loaded as stored.
      if (si_ && g->fonct->genreC == g_experimentale) {
        g->valeurCourante *= g->coeffSI;
        if (!std::isnan(g->IncertCourante)) g->IncertCourante *= g->coeffSI;
      }
    }
    if (indice_) {
      indice_->valeurCourante = r;
      indice_->IncertCourante = 0;
    }
  }
  // The same rows, for a program that reads them by blocks.
  void Declare(TProgramme& p) const {
    // Must stay in step with Charge: the same columns and the same coefficient, or a formula would
    // give different values by blocks and by rows.
    for (const Tgrandeur* g : vars_)
      p.Colonne(g, g->valeur, g->ValIncert, si_ && g->fonct->genreC == g_experimentale ? g->coeffSI : 1);
    if (indice_) p.IndiceLigne(indice_);
  }

private:
  std::vector<Tgrandeur*> vars_;
  Tgrandeur* indice_ = nullptr;
  bool si_ = reglages().UniteSI;
};

// The trees over rows 0..n-1 by blocks of rows, each block handed to `range`; false, with nothing computed, when
// they do not flatten whole (the caller then loops over the rows).
template <class Range>
bool ParBlocs(const LigneLocale& ligne, std::initializer_list<Pelement> arbres, int n, Range range) {
  // Results are numbered in the order of the trees: ResultatLignes(0) is the first one. The
  // flattening test comes before any execution, so a caller told false starts its row loop from
  // untouched columns. With n = 2·TailleBloc + 10 the blocks hold TailleBloc, TailleBloc and 10
  // rows.
  TProgramme p;
  ligne.Declare(p);
  for (Pelement a : arbres) p.Ajoute(a);
  if (!p.ParLignes()) return false;
  for (int debut = 0; debut < n; debut += TProgramme::TailleBloc) {
    const int m = std::min(TProgramme::TailleBloc, n - debut);
    p.ExecuteLignes(0, debut, m);
    range(p, debut, m);
  }
  // the current values left as the row loop leaves them
  if (n > 0) ligne.Charge(n - 1);
  return true;
}

void LigneParLigne(Tpage& page, TcodeGrandeur code, bool lisse) {
  auto& c = ctx();
  Tgrandeur& g = *c.grandeurs[code];
  const int n = page.nmes();
  TVecteur* col = lisse ? page.ValeurLisse(code) : page.ValeurVar[code].get();
  if (!col) return;
  if (static_cast<int>(col->size()) < n) col->resize(static_cast<size_t>(n), NaN);
  // Null while RecalculP defers the uncertainties; CalculIncertG then fills the column once the
  // values are complete.
  TVecteur* inc = gIncertitudeDifferee ? nullptr : &Colonne(page.IncertVar[code], n);
  const Pelement arbre = g.fonct->calcul;
  // With SI on, operands are loaded in SI, so the result is divided by coeffSI to be stored in the
  // imposed unit: with coeffSI = 0.001, a computed 0.005 is stored as 5.
  const bool divise = reglages().UniteSI && g.UniteImposee;
  const LigneLocale ligne(g.fonct->depend);
  // When this is null, elementZero takes its place below so that the program still has a second
  // result. That result is then not used: the uncertainty column, if wanted, receives NaN.
  const Pelement incert = inc ? g.IncertCalcA->calcul : nullptr;
  // a formula reading its own quantity sees the previous row's result: row by row only
  if (arbre && !g.fonct->depend.test(code) &&
      ParBlocs(ligne, {arbre, incert ? incert : elementZero}, n, [&](const TProgramme& p, int debut, int m) {
        const double *v = p.ResultatLignes(0), *u = p.ResultatLignes(1);
        double* dv = col->data() + debut;
        for (int l = 0; l < m; ++l) dv[l] = divise ? v[l] / g.coeffSI : v[l];
        if (inc)
          for (int l = 0; l < m; ++l) (*inc)[debut + l] = incert && !std::isnan(dv[l]) ? u[l] : NaN;
      })) {
    // The formula does not read its own quantity on this path, so loading the last row did not set
    // this one; it is set here to match the row loop.
    if (n > 0) g.valeurCourante = (*col)[n - 1];
    return;
  }
  for (int r = 0; r < n; ++r) {
    ligne.Charge(r);
    double v = Evalue(arbre);
    if (divise) v /= g.coeffSI;
    (*col)[r] = v;
    g.valeurCourante = v;
    if (inc) {
      double u = NaN;
      if (!std::isnan(v)) CalculIncertitudeFonct(g, u);
      (*inc)[r] = u;
    }
  }
}

// Kinds computed by their own column routines (derivatives, smoothings, levels, spectra).
void ColonneNonCalculee(Tpage& page, TcodeGrandeur code, bool lisse) { CalculColonneSpeciale(page, code, lisse); }

// ---- systems ----

struct Entree {
  TcodeGrandeur code = grandeurInconnue;
  Tgrandeur* g = nullptr;
  Tgrandeur* yp = nullptr;   // first derivative (roles 1, 2)
  Tgrandeur* yp2 = nullptr;  // second derivative (role 2)
  // The whole formula at first. For roles 1 and 2, SystemeDifferentiel replaces it by the
  // right-hand side taken from the node's operand.
  Pelement arbre = nullptr;
  int role = 0;   // 0 computed inside, 1 first order, 2 second order, 3 recurrence
  // 1 when row 0 holds a given initial value that must survive, 0 otherwise.
  int debut = 0;  // first computed row of a recurrence
  // These three point into vectors owned by the page: the quantity itself, then its first and
  // second derivatives.
  TVecteur* col = nullptr;
  TVecteur* colp = nullptr;
  TVecteur* colp2 = nullptr;
};

// The limit covers the intermediate members of role 0 as well as the equations.
constexpr int MaxEquations = 16;

// The entries stay sorted by code, which is also the order in which members are evaluated: a
// member sees the fresh value of those with lower codes. Mini and Maxi rely on this order, since
// they read the two ends.
struct Systeme {
  std::array<Entree, MaxEquations> e;
  int n = 0;
  // The codes that belong to the system, and the codes read by the formulas of its members.
  TsetGrandeur membres, union_;
  int Mini() const { return n > 0 ? e[0].code : grandeurInconnue; }
  int Maxi() const { return n > 0 ? e[n - 1].code : grandeurInconnue; }
};

bool GenreDiff(TgenreCalcul g) { return g == g_diff1 || g == g_diff2; }

// Gathers the members of one system kind; false when there are too many (after telling the user).
bool Rassemble(Systeme& s, bool differentiel, int& b) {
  auto& c = ctx();
  auto trop = [] {
    AfficheErreur(std::string(MsgMaxEquations) + std::to_string(MaxEquations));
    return false;
  };
  auto insere = [&](TcodeGrandeur k, int role) {
    Tgrandeur* g = c.grandeurs[k];
    int pos = s.n;
    // Insertion into sorted entries: with codes 3 and 7 present, adding 5 moves 7 to slot 2 and
    // puts 5 in slot 1. The caller has checked that a slot is free.
    while (pos > 0 && s.e[pos - 1].code > k) {
      s.e[pos] = s.e[pos - 1];
      --pos;
    }
    Entree& en = s.e[pos];
    // The slot may still hold the fields of the entry just shifted, so it is reset before being
    // filled.
    en = Entree{};
    en.code = k;
    en.g = g;
    en.role = role;
    en.arbre = g->fonct->calcul;
    ++s.n;
    s.union_ |= g->fonct->depend;
    s.membres.set(k);
    b = std::min(b, k);
  };
  for (int k = 0; k < c.NbGrandeurs; ++k) {
    Tgrandeur* g = c.grandeurs[k];
    const TgenreCalcul genre = g->fonct->genreC;
    int role;
    if (differentiel && GenreDiff(genre)) role = genre == g_diff1 ? 1 : 2;
    else if (!differentiel && genre == g_euler) role = 3;
    else if (g->fonct->isSysteme && genre != g_derivee && !GenreDiff(genre) && genre != g_euler &&
             EstCalculee(*g) && g->fonct->calcul)
      role = 0;
    else continue;
    if (s.n == MaxEquations) return trop();
    insere(k, role);
  }
  // Each addition can bring in new dependencies, so the scan repeats until a pass adds nothing.
  // For y' = a·z with z = 2·y, z is read by the equation and itself reads y, so it joins and is
  // evaluated again at each stage instead of being read from a fixed column.
  bool ajout = true;
  while (ajout) {
    ajout = false;
    for (int k = 0; k < c.NbGrandeurs; ++k) {
      Tgrandeur* g = c.grandeurs[k];
      if (g->genreG != Variable || g->fonct->genreC != g_fonction || g->fonct->isSysteme || s.membres.test(k) ||
          !s.union_.test(k) || !g->fonct->calcul)
        continue;
      // A variable that reads no member still joins when its code lies between the ends of the
      // system, because RecalculP may not have computed its column yet: its first pass stops at
      // the first equation.
      if (!(g->fonct->depend & s.membres).any() && !(k > s.Mini() && k < s.Maxi())) continue;
      if (s.n == MaxEquations) return trop();
      // The flag stays set after the call: calcColonneP then skips this quantity, and a later
      // gathering can pick it up in the first loop.
      g->fonct->isSysteme = true;
      insere(k, 0);
      ajout = true;
    }
  }
  return true;
}

// Lets the interface breathe during a long integration; true when the user asked to stop.
class Pompe {
public:
  bool Tour(int r) {
    // The clock is read once per 1024 rows to keep the test cheap. Once DelaiPompe seconds have
    // passed, each of these rows calls the interface, since the starting time is not reset.
    if ((r & 1023) != 0) return false;
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - debut_).count() < DelaiPompe) return false;
    return services().progression->Pompe();
  }

private:
  std::chrono::steady_clock::time_point debut_ = std::chrono::steady_clock::now();
};

// Integrates the equations together by the classical fourth-order Runge-Kutta method, one step per
// row and with the spacing of column 0, which need not be constant.
void SystemeDifferentiel(Tpage& page, int& b) {
  auto& c = ctx();
  Systeme s;
  if (!Rassemble(s, true, b)) return;
  int equations = 0;
  for (int k = 0; k < s.n; ++k) equations += s.e[k].role == 1 || s.e[k].role == 2;
  if (equations == 0) return;
  const int n = page.nmes();
  if (n == 0 || c.NbGrandeurs == 0 || !page.ValeurVar[0]) return;
  // Checks the equations before a column is sized or written. Each needs a known initial value and
  // a FonctionGlb node, whose operand is the right-hand side, varx the starting value and, for
  // second order, vary the starting slope.
  for (int k = 0; k < s.n; ++k) {
    Entree& en = s.e[k];
    if (en.role == 0) continue;
    const TcodeGrandeur init = IndexValeurInitiale(*en.g);
    if (init == grandeurInconnue || std::isnan(c.grandeurs[init]->valeurCourante)) return;
    const Pelement noeud = en.arbre;
    if (!noeud || noeud->TypeElement != FonctionGlb || !noeud->OperandGlb || !noeud->varx) return;
    if (en.role == 2 && !noeud->vary) return;
  }
  for (int k = 0; k < s.n; ++k) {
    Entree& en = s.e[k];
    en.col = &Colonne(page.ValeurVar[en.code], n);
    if (en.role == 0) continue;
    const Pelement noeud = en.arbre;
    en.arbre = noeud->OperandGlb;
    // Reuses the known derivative if it still has a code, otherwise adds one with respect to
    // quantity 0. It is flagged isSysteme so that the column passes leave it to this integration.
    auto derivee = [&](Tgrandeur* y, Tgrandeur* connu) -> Tgrandeur* {
      const TcodeGrandeur d = CodeGrandeur(connu) != grandeurInconnue ? CodeGrandeur(connu)
                                                                       : AjouteDerivee(y, c.grandeurs[0], false, false);
      if (d == grandeurInconnue || d >= c.NbGrandeurs) return nullptr;
      c.grandeurs[d]->fonct->isSysteme = true;
      return c.grandeurs[d];
    };
    en.yp = derivee(en.g, en.g->fonct->addrYp);
    if (!en.yp) return;
    en.colp = &Colonne(page.ValeurVar[CodeGrandeur(en.yp)], n);
    if (en.role == 2) {
      en.yp2 = derivee(en.yp, en.g->fonct->addrYp2);
      if (!en.yp2) return;
      en.colp2 = &Colonne(page.ValeurVar[CodeGrandeur(en.yp2)], n);
    }
    (*en.col)[0] = noeud->varx->valeurCourante;
    if (en.role == 2) (*en.colp)[0] = noeud->vary->valeurCourante;
  }
  Tgrandeur* abscisse = c.grandeurs[0];
  const TVecteur& xcol = *page.ValeurVar[0];
  // The formulas see the abscissa in SI when that option is on, so the step h has to be in the
  // same unit.
  const double coeffX = reglages().UniteSI ? abscisse->coeffSI : 1.0;
  auto x = [&](int r) { return xcol[r] * coeffX; };

  AffecteValeurLigne(0);
  for (int k = 0; k < s.n; ++k) {
    Entree& en = s.e[k];
    if (en.role == 2) en.yp->valeurCourante = (*en.colp)[0];
  }
  // Row 0 gets the highest derivative of each equation and the values of the intermediate members,
  // evaluated from the initial state.
  for (int k = 0; k < s.n; ++k) {
    Entree& en = s.e[k];
    const double v = Evalue(en.arbre);
    switch (en.role) {
      case 0: en.g->valeurCourante = v; (*en.col)[0] = v; break;
      case 1: en.yp->valeurCourante = v; (*en.colp)[0] = v; break;
      default: en.yp2->valeurCourante = v; (*en.colp2)[0] = v; break;
    }
  }

  // y0 and v0 are the value and slope at the start of the step. f holds the four evaluations of
  // the formula: the slope for first order, the second derivative for second order, the value
  // itself for role 0. v holds the slopes at the four stages and serves second order.
  struct Etat { double y0, v0, f[4], v[4]; };
  std::array<Etat, MaxEquations> et{};
  // Position of each stage within the step: start, middle, middle, end.
  static constexpr double demi[4] = {0, 0.5, 0.5, 1};
  Pompe pompe;
  for (int r = 1; r < n; ++r) {
    // On a stop, the rows integrated so far are kept and each member's own column is NaN from row
    // r on.
    if (pompe.Tour(r)) {
      for (int k = 0; k < s.n; ++k)
        for (int q = r; q < n; ++q) (*s.e[k].col)[q] = NaN;
      return;
    }
    const double x0 = x(r - 1);
    const double h = x(r) - x0;
    // Loads the row being reached. During the four stages the abscissa and the members are then
    // moved by hand, while the other columns keep their values of row r.
    AffecteValeurLigne(r);
    for (int k = 0; k < s.n; ++k) {
      Entree& en = s.e[k];
      et[k].y0 = (*en.col)[r - 1];
      if (en.role == 2) et[k].v0 = (*en.colp)[r - 1];
    }
    for (int st = 0; st < 4; ++st) {
      abscisse->valeurCourante = x0 + demi[st] * h;
      const double pas = demi[st] * h;
      // The states are set for the whole system before a formula is evaluated, so that coupled
      // equations see each other at the same stage.
      for (int k = 0; k < s.n; ++k) {
        Entree& en = s.e[k];
        Etat& e = et[k];
        if (en.role == 1) {
          // For y' = -y, y0 = 1 and h = 0.1, the stages use y = 1, 0.95, 0.9525 and 0.90475. The
          // weighted slope is -0.951625, so the next value is 0.9048375, against exp(-0.1) =
          // 0.9048374.
          en.g->valeurCourante = st == 0 ? e.y0 : e.y0 + pas * e.f[st - 1];
        } else if (en.role == 2) {
          // A second-order equation advances as two first-order ones: the slope moves with the
          // previous second derivative, and the value with the slope of the previous stage.
          e.v[st] = st == 0 ? e.v0 : e.v0 + pas * e.f[st - 1];
          en.g->valeurCourante = st == 0 ? e.y0 : e.y0 + pas * e.v[st - 1];
          en.yp->valeurCourante = e.v[st];
        }
      }
      for (int k = 0; k < s.n; ++k) {
        Entree& en = s.e[k];
        const double v = Evalue(en.arbre);
        et[k].f[st] = v;
        // Made current at once, so that members with higher codes read it within the same stage.
        if (en.role == 0) en.g->valeurCourante = v;
      }
    }
    for (int k = 0; k < s.n; ++k) {
      Entree& en = s.e[k];
      const Etat& e = et[k];
      const double m = (e.f[0] + 2 * e.f[1] + 2 * e.f[2] + e.f[3]) / 6;
      switch (en.role) {
        case 0: (*en.col)[r] = m; break;
        // The derivative column receives the weighted slope of the step, so col[r] - col[r-1]
        // equals h times colp[r] up to rounding.
        case 1:
          (*en.colp)[r] = m;
          (*en.col)[r] = e.y0 + h * m;
          break;
        default:
          (*en.colp2)[r] = m;
          (*en.colp)[r] = e.v0 + h * m;
          (*en.col)[r] = e.y0 + h * (e.v[0] + 2 * e.v[1] + 2 * e.v[2] + e.v[3]) / 6;
          break;
      }
    }
  }
  // The last stage reached this abscissa as x0 + h, with possible rounding; the current value is
  // set back to the exact one.
  abscisse->valeurCourante = x(n - 1);
}

// Row rounded to the nearest integer (halves to even); a value that is not finite gives 0.
int LigneArrondie(double v) {
  if (!std::isfinite(v)) return 0;
  const double r = std::nearbyint(v);
  // Clamped before the cast, because converting a double outside the range of int is undefined. A
  // value of -3 gives 0 and 1e300 gives MaxLignes.
  return r < 0 ? 0 : r > MaxLignes ? MaxLignes : static_cast<int>(r);
}

// The rows premiere..derniere of a recurrence system by one program, a stage per member, each row reading every
// variable's rows as AffecteValeurLigne loads them and the rows written before it; false, with nothing computed,
// when a member does not flatten whole.
bool RecurrenceParProgramme(const Systeme& s, int premiere, int derniere) {
  auto& c = ctx();
  const bool si = reglages().UniteSI;
  TProgramme p;
  std::vector<TVecteur*> colonnes;
  std::vector<int> premieres;
  p.LignesIndicees();
  for (int n = 0; n < c.Variab.Nbre; ++n)
    if (const Tgrandeur* g = c.grandeurs[c.Variab.index[n]])
      p.Colonne(g, g->valeur, g->ValIncert, si && g->fonct->genreC == g_experimentale ? g->coeffSI : 1);
  if (const Tgrandeur* i = c.grandeurs[cIndice]) p.IndiceLigne(i);
  for (int k = 0; k < s.n; ++k) {
    // the others read a member's rows from the column it writes
    if (s.e[k].g->genreG != Variable || s.e[k].g->valeur != s.e[k].col) return false;
    // The first member uses the stage that is already open. Separate stages let a member read what
    // the lower codes wrote on the same row, as in the row loop.
    if (k > 0) p.NouvelleEtape();
    p.Ajoute(s.e[k].arbre);
    colonnes.push_back(s.e[k].col);
    // Rows before this one are not to be written for the member, which keeps an initial value in
    // row 0; the row loop does the same with its test on debut.
    premieres.push_back(s.e[k].debut);
  }
  if (!p.ParLignes()) return false;
  p.PrepareLignes();
  // a missing value counts as 0
  p.ExecuteLignesUneAUne(premiere, derniere, colonnes, premieres, true);
  // the current values as the row loop leaves them
  if (premiere <= derniere) AffecteValeurLigne(derniere);
  return true;
}

// Fills the recurrence columns and their intermediate members from the first row to the last,
// since a row can depend on those before it. Initial values are written first, then the row bounds
// are found, then the program is tried before the row loop.
void SystemeRecurrence(Tpage& page, int& b) {
  auto& c = ctx();
  Systeme s;
  if (!Rassemble(s, false, b)) return;
  bool recurrence = false;
  for (int k = 0; k < s.n; ++k) recurrence = recurrence || s.e[k].role == 3;
  if (!recurrence) return;
  const int n = page.nmes();
  if (n == 0) return;
  for (int k = 0; k < s.n; ++k) {
    Entree& en = s.e[k];
    en.col = &Colonne(page.ValeurVar[en.code], n);
    if (en.role != 3) continue;
    en.g->fonct->isSysteme = true;
    // With an initial value, row 0 is given and computing starts at row 1. Without one, row 0
    // starts at 0 and is itself computed if the bounds include it.
    if (en.g->varInit) {
      (*en.col)[0] = en.g->varInit->valeurCourante;
      en.debut = 1;
    } else {
      (*en.col)[0] = 0;
      en.debut = 0;
    }
  }
  // Loaded after the initial values are in place, so that the intermediate members of row 0 are
  // computed from them even when the loop starts later.
  AffecteValeurLigne(0);
  for (int k = 0; k < s.n; ++k) {
    Entree& en = s.e[k];
    if (en.role != 0) continue;
    en.g->valeurCourante = Evalue(en.arbre);
    (*en.col)[0] = en.g->valeurCourante;
  }
  // The whole column by default. The first loop block that runs on the row index replaces these
  // bounds: with 200 rows, a block from 1 to 500 computes rows 1 to 199. A start beyond the end
  // leaves the row loop nothing to do.
  int premiere = 0, derniere = n - 1;
  TlisteBoucle& boucles = listeBoucle();
  for (int k = 0; k < boucles.Count(); ++k) {
    const Pelement bloc = boucles.Get(k);
    if (!bloc || bloc->PvariabI != c.grandeurs[cIndice]) continue;
    premiere = LigneArrondie(CalculExpression(bloc->Istart));
    derniere = std::min(n - 1, LigneArrondie(CalculExpression(bloc->Iend)));
    break;
  }
  if (RecurrenceParProgramme(s, premiere, derniere)) return;
  for (int r = premiere; r <= derniere; ++r) {
    AffecteValeurLigne(r);
    for (int k = 0; k < s.n; ++k) {
      Entree& en = s.e[k];
      if (en.debut > r) continue;
      double v = Evalue(en.arbre);
      // A NaN would spread to the following rows through the recurrence, so a missing or failed
      // value counts as 0.
      if (std::isnan(v)) v = 0;
      en.g->valeurCourante = v;
      (*en.col)[r] = v;
    }
  }
}

// ---- simulation ----

void AbscisseSimulee(Tpage& page) {
  auto& c = ctx();
  // Called before the row count and the bounds are read, because it may enlarge the page, swap the
  // bounds or widen them.
  const double pas = GetDeltaSimulation(page);
  const int n = page.nmes();
  if (c.NbGrandeurs == 0 || n == 0) return;
  TVecteur& x = Colonne(page.ValeurVar[0], n);
  x[0] = page.miniSimulation;
  // In exponential mode the step is a ratio, applied to the previous row. The linear form starts
  // from the minimum each time, so rounding does not build up. From 0 to 10 with 100 rows the step
  // is 0.1 and the last row is 9.9: the maximum itself is not reached.
  for (int r = 1; r < n; ++r) x[r] = c.RemplissageExponentiel ? x[r - 1] * pas : page.miniSimulation + pas * r;
  page.debutFFT = 0;
  page.finFFT = n - 1;
  // Largest power of two that fits in the rows: 1000 rows give 512.
  int N = 1;
  while (N * 2 <= n) N *= 2;
  page.NbreFFT = N;
  page.PeriodeFFT = page.maxiSimulation - page.miniSimulation;
  page.ModifiedP = true;
  if (Tgrandeur* delta = c.grandeurs[cDeltaT]) delta->valeurCourante = pas;
  TolerancePeigne = pas / 2;
}

// ---- texts of parameters ----

std::string TexteAvecPrecision(const std::string& nom, Tgrandeur& p, double valeur, double u, bool ajuste,
                               bool pointAvantDix) {
  const double v = std::fabs(valeur);
  int e = 0, decimales = 6;
  // The logarithms below need strictly positive, finite numbers. Without them the value is shown
  // with 6 decimals and no power of ten.
  const bool avecIncert = std::isfinite(u) && u > 0 && std::isfinite(v) && v > 0;
  if (avecIncert) {
    // Power of ten rounded down to a multiple of 3: 12345 gives 3 and 0.00123 gives -3.
    e = 3 * static_cast<int>(std::floor(std::log10(v) / 3));
    const int du = static_cast<int>(std::floor(std::log10(u)));
    const int dv = static_cast<int>(std::floor(std::log10(v)));
    // Counts the digits after the leading one, down to the first digit of the uncertainty, plus
    // one when that digit is 1 or 2. The next line turns this into decimals of the scaled value.
    // 12345 with u = 23 gives 4, then 3 decimals: 12.345 ±0.023. 12340 with u = 70 gives 3, then
    // 2: 12.34 ±0.07.
    decimales = dv - du + (std::floor(u * std::pow(10.0, -du)) <= 2 ? 1 : 0);
    decimales = std::min(decimales, 6) + e - dv;
    decimales = std::max(decimales, 0);
  }
  const double f = std::pow(10.0, -e);
  std::string t = "(" + FormatSelonGenre(fFixed, decimales, valeur * f);
  // An adjusted parameter whose uncertainty is NaN is marked with question marks; one that is not
  // adjusted shows the value alone.
  if (ajuste) t += std::isnan(u) ? std::string(" ??") : " ±" + FormatSelonGenre(fFixed, decimales, u * f);
  t += ")";
  // The unit name absorbs the power of ten when p.Correct is set; otherwise the power is written
  // out, followed by S.I.
  if (p.Correct) {
    t += p.NomAff(e);
  } else {
    if (e != 0) t += std::string(pointAvantDix ? "·" : "") + "10" + IntToStrExposant(e);
    t += " S.I.";
  }
  return nom + "=" + t;
}
}  // namespace

void RecalculeTout() {
  auto& c = ctx();
  CalculEnCours garde;
  // Copies the constants of each page, and then the parameters, into the per-page arrays of the
  // quantities before the pages are recomputed. Pages count from 1.
  for (int n = 0; n < c.Const.Nbre; ++n) {
    Tgrandeur* g = c.grandeurs[c.Const.index[n]];
    for (int p = 1; p <= c.NbrePages; ++p) {
      g->valeurPage[p] = c.pages[p]->ValeurConst[c.Const.index[n]];
      g->IncertPage[p] = c.pages[p]->IncertConst[c.Const.index[n]];
    }
  }
  for (int i = 1; i <= c.NbreParamNormal() && i <= MaxParam; ++i) {
    Tgrandeur* g = c.parametres[ParamNormal - ParamGlb][i].get();
    for (int p = 1; p <= c.NbrePages; ++p) {
      g->valeurPage[p] = c.pages[p]->ValeurParam[0][i];
      g->IncertPage[p] = c.pages[p]->incertParam[i];
    }
  }
  for (int p = 1; p <= c.NbrePages; ++p) RecalculP(*c.pages[p]);
  // The loop leaves the current values on the last page computed, so those of the current page are
  // loaded again.
  if (Tpage* page = c.pageCouranteP()) {
    AffecteConstParam(*page);
    AffecteVariableP(*page, false);
  }
}

void RecalculP(Tpage& page) {
  auto& c = ctx();
  if (c.NbGrandeurs == 0) return;
  CalculEnCours garde;
  const bool differe = gIncertitudeDifferee;
  gIncertitudeDifferee = true;
  AffecteConstParam(page);
  AffecteVariableP(page, false);
  // The simulated abscissa comes before the columns, since their formulas may read it and its step
  // may change the row count.
  if (c.genreAcquisition == 5) AbscisseSimulee(page);
  // Code of the first equation or recurrence, or NbGrandeurs if there is none. The search stops at
  // the first g_forward quantity, so an equation placed after it does not start the systems.
  int premier = c.NbGrandeurs;
  bool systemes = false;
  for (int k = 0; k < c.NbGrandeurs; ++k) {
    const TgenreCalcul genre = c.grandeurs[k]->fonct->genreC;
    if (genre == g_forward) break;
    if (GenreDiff(genre) || genre == g_euler) {
      premier = k;
      systemes = true;
      break;
    }
  }
  auto simple = [&](int k) {
    const Tgrandeur& g = *c.grandeurs[k];
    if (EstCalculee(g) && !g.fonct->isSysteme) calcColonneP(page, k, false);
  };
  for (int k = 0; k < premier; ++k) simple(k);
  if (systemes) {
    // Lowered by both gatherings to the lowest member code. A member can precede the first
    // equation, and the columns after it were then computed from its former values, so the loop
    // below restarts at b + 1 and not at the equation. simple skips the members themselves.
    int b = c.NbGrandeurs;
    SystemeRecurrence(page, b);
    SystemeDifferentiel(page, b);
    for (int k = b + 1; k < c.NbGrandeurs; ++k) simple(k);
  }
  // Restored before the final pass, which runs in code order once the values are complete, because
  // an uncertainty depends on the values and uncertainties of the operands.
  gIncertitudeDifferee = differe;
  for (int k = 0; k < c.NbGrandeurs; ++k) CalculIncertG(page, k);
  page.ModifiedP = false;
}

void calculGlb(Tpage& page) {
  auto& c = ctx();
  CalculEnCours garde;
  AffecteConstParam(page);
  TsetGrandeur passe;
  // One pass in increasing code is enough when formulas read lower codes: if 4 is a global
  // function, 6 reads 4 and 9 reads 6, then passe collects 4, 6 and 9 in turn, and columns
  // unrelated to them are left alone.
  for (int k = 0; k < c.NbGrandeurs; ++k) {
    const Tgrandeur& g = *c.grandeurs[k];
    const TgenreCalcul genre = g.fonct->genreC;
    if (genre == g_experimentale || genre == g_texte) continue;
    const Pelement e = g.fonct->calcul;
    if ((e && e->TypeElement == FonctionGlb) || (g.fonct->depend & passe).any() || g.fonct->ContientCalculGlb) {
      calcColonneP(page, k, false);
      passe.set(k);
    }
  }
}

void RemplitVarLisse(Tpage& page) {
  auto& c = ctx();
  CalculEnCours garde;
  AffecteConstParam(page);
  const int n = page.nmes();
  auto valide = [&](TcodeGrandeur k) { return k >= 0 && k < c.NbGrandeurs; };
  const int nbre = std::min(c.NbreModele, 4);
  // S gathers the quantities whose smoothed values come from a model, directly or through a
  // formula. ordonnees keeps just the model ordinates, which the last loop must not recompute over
  // the theoretical curves.
  TsetGrandeur S, ordonnees;
  for (int k = 1; k <= nbre; ++k) {
    const Tmodele& m = *c.fonctionTheorique[k];
    if (valide(m.indexY)) S.set(m.indexY);
    if (valide(m.indexX)) page.LibereLisseP(m.indexX);
  }
  ordonnees = S;
  for (int k = 1; k <= nbre; ++k) {
    const Tmodele& m = *c.fonctionTheorique[k];
    if (!valide(m.indexY)) continue;
    // True when an earlier model has the same ordinate. The smoothed column is then not generated
    // again, which keeps what that model wrote, and this model fills just its own part.
    bool fusion = false;
    int finPrecedente = 0;
    for (int j = 1; j < k; ++j) {
      fusion = fusion || c.fonctionTheorique[j]->indexY == m.indexY;
      finPrecedente = std::max(finPrecedente, page.Fin[j]);
    }
    int debut = 0;
    if (fusion) {
      debut = page.Debut[k];
      const TVecteur* x = valide(m.indexX) ? page.ValeurVar[m.indexX].get() : nullptr;
      // Moves the start back to the crossing of the two curves, without passing the end of the
      // previous model. With x equal to the row number, Fin[k-1] = 40, Debut[k] = 50 and a
      // crossing at 44.5, the start ends at row 44.
      if (x && !std::isnan(page.X_inter[k]))
        while (debut > 1 && debut > page.Fin[k - 1] && debut < static_cast<int>(x->size()) &&
               (*x)[debut] > page.X_inter[k])
          --debut;
      debut = std::max(debut, finPrecedente);
    } else {
      page.GenereLisseP(m.indexY);
    }
    TVecteur* lisse = page.ValeurLisse(m.indexY);
    const TVecteur& theorique = page.ValeurTheorique[k];
    if (!lisse || !page.LisseEstSepare(m.indexY)) continue;
    // The three lengths may differ, so the copy stops at the shortest.
    const int fin = std::min({n, static_cast<int>(lisse->size()), static_cast<int>(theorique.size())});
    for (int r = std::max(debut, 0); r < fin; ++r) (*lisse)[r] = theorique[r];
  }
  // For a second-order model the derivative counts as a source for the formulas that read it, but
  // as it is not in ordonnees it still goes through the loop below.
  if (nbre >= 1 && c.fonctionTheorique[1]->genreC == g_diff2)
    for (int k = 1; k <= nbre; ++k)
      if (valide(c.fonctionTheorique[k]->indexYp)) S.set(c.fonctionTheorique[k]->indexYp);
  for (int k = 0; k < c.NbGrandeurs; ++k) {
    const Tgrandeur& g = *c.grandeurs[k];
    if (g.genreG != Variable || ordonnees.test(k)) continue;
    const TgenreCalcul genre = g.fonct->genreC;
    if (genre == g_experimentale || genre == g_texte || !(g.fonct->depend & S).any()) {
      page.LibereLisseP(k);
    } else {
      calcColonneP(page, k, true);
      // Added in turn so that later formulas reading this column are recomputed too.
      S.set(k);
    }
  }
  // calcColonneP has just selected the smoothed columns; this goes back to the ordinary ones.
  AffecteVariableP(page, false);
}

// Computes one quantity according to its type, with the smoothed columns as source and target when
// lisse is set. It loads the variables itself, but constants and parameters must already be those
// of the page, as the callers here arrange with AffecteConstParam.
void calcColonneP(Tpage& page, TcodeGrandeur code, bool lisse) {
  auto& c = ctx();
  if (code < 0 || code >= c.NbGrandeurs) return;
  Tgrandeur& g = *c.grandeurs[code];
  // A page without rows can still have its global constants computed.
  if (page.nmes() == 0 && g.genreG != ConstanteGlb) return;
  page.PerimeFourierP(code);
  if (lisse) {
    page.GenereLisseP(code);
    if (!page.LisseEstSepare(code)) return;
  }
  AffecteVariableP(page, lisse);
  try {
    switch (g.genreG) {
      case Constante: {
        // A constant belongs to no row, so the index is set to 0 instead of keeping the one from
        // the last loop.
        if (Tgrandeur* i = c.grandeurs[cIndice]) i->valeurCourante = 0;
        double v = Evalue(g.fonct->calcul);
        if (reglages().UniteSI && g.UniteImposee) v *= g.coeffSI;
        g.valeurCourante = v;
        page.ValeurConst[code] = v;
        return;
      }
      case ConstanteGlb:
        if (Tgrandeur* i = c.grandeurs[cIndice]) i->valeurCourante = 0;
        g.valeurCourante = Evalue(g.fonct->calcul);
        CalculIncertG(page, code);
        return;
      case Variable: break;
      default: return;
    }
    switch (g.fonct->genreC) {
      // These kinds are not evaluated here: the systems fill the differential and recurrence ones,
      // and the rest keep their columns.
      case g_experimentale: case g_diff1: case g_diff2: case g_forward: case g_texte: case g_euler: return;
      case g_fonction: case g_equation: case g_a_affecter: case g_decalage: case g_PythonVar: case g_PythonConst:
        if (!g.fonct->isSysteme) LigneParLigne(page, code, lisse);
        return;
      default: ColonneNonCalculee(page, code, lisse); return;
    }
  } catch (const std::exception& e) {
    // The exception ends here, so one failing column does not stop the recomputation of the page.
    c.MessageErreurCalcul = e.what();
  }
}

void CalculIncertG(Tpage& page, TcodeGrandeur code) {
  auto& c = ctx();
  if (code < 0 || code >= c.NbGrandeurs) return;
  Tgrandeur& g = *c.grandeurs[code];
  const TgenreCalcul genre = g.fonct->genreC;
  const bool formules = !g.IncertCalcA->expression.empty() || !g.IncertCalcB->expression.empty();
  const int n = page.nmes();
  switch (g.genreG) {
    case Variable: {
      // Without an uncertainty formula, the uncertainties already in the column are kept.
      if (genre == g_experimentale && !formules) return;
      if (n == 0 || !page.ValeurVar[code]) return;
      TVecteur& inc = Colonne(page.IncertVar[code], n);
      // Colonne may just have created the vector, so the quantity is linked to it for the formulas
      // that read this uncertainty later.
      g.ValIncert = &inc;
      if (genre == g_experimentale) {
        const TVecteur& val = *page.ValeurVar[code];
        const LigneLocale ligne(g.IncertCalcA->depend | g.IncertCalcB->depend);
        for (int r = 0; r < n; ++r) {
          ligne.Charge(r);
          // Set after Charge, which may have loaded an SI-converted value if the formula reads its
          // own quantity; the stored one is used here.
          g.valeurCourante = val[r];
          double u = inc[r];
          CalculIncertitudeExp(g, u);
          inc[r] = u;
        }
      } else if (genre == g_fonction) {
        const LigneLocale ligne(g.fonct->depend);
        const Pelement incert = g.IncertCalcA->calcul;
        if (incert && ParBlocs(ligne, {incert}, n, [&](const TProgramme& p, int debut, int m) {
              std::copy_n(p.ResultatLignes(0), m, inc.begin() + debut);
            }))
          return;
        for (int r = 0; r < n; ++r) {
          ligne.Charge(r);
          double u = NaN;
          CalculIncertitudeFonct(g, u);
          inc[r] = u;
        }
      } else if (genre == g_derivee) {
        const Pelement e = g.fonct->calcul;
        const TcodeGrandeur cx = e ? CodeGrandeur(e->varx) : grandeurInconnue;
        const TcodeGrandeur cy = e ? CodeGrandeur(e->vary) : grandeurInconnue;
        if (cx >= c.NbGrandeurs || cy >= c.NbGrandeurs || !page.ValeurVar[cx] || !page.ValeurVar[cy] ||
            !page.IncertVar[cx] || !page.IncertVar[cy])
          return;
        int p = 0;
        const double q = e->OperandDebut ? CalculExpression(e->OperandDebut) : NaN;
        // The bound on q keeps the cast within the range of int. The count must be odd and from 3
        // to 11: 4 becomes 5, while 13 or an absent operand falls back to the setting.
        if (std::isfinite(q) && std::fabs(q) < 1e6) p = static_cast<int>(std::nearbyint(q));
        if (p % 2 == 0) ++p;
        if (p < 3 || p > 11) p = reglages().DeriveeNbrePoints;
        try {
          TVecteur u(static_cast<size_t>(n), NaN);
          IncertitudeDerivee(*page.ValeurVar[cx], *page.ValeurVar[cy], *page.IncertVar[cx], n, u,
                             *page.IncertVar[cy], p);
          std::copy(u.begin(), u.begin() + n, inc.begin());
        } catch (const std::exception&) {
          // the column stays as it was
        }
      } else {
        std::fill(inc.begin(), inc.begin() + n, NaN);
      }
      return;
    }
    case Constante: {
      double u = page.IncertConst[code];
      if (genre == g_experimentale) {
        if (formules) {
          if (Tgrandeur* i = c.grandeurs[cIndice]) i->valeurCourante = 0;
          g.valeurCourante = page.ValeurConst[code];
          CalculIncertitudeExp(g, u);
        }
      } else if (genre == g_fonction) {
        CalculIncertitudeFonct(g, u);
      } else {
        u = NaN;
      }
      page.IncertConst[code] = u;
      g.IncertCourante = u;
      return;
    }
    case ConstanteGlb:
      if (genre == g_fonction && g.IncertCalcA->calcul) CalculIncertitudeFonct(g, g.IncertCourante);
      else if (genre != g_fonction && genre != g_experimentale) g.IncertCourante = NaN;
      return;
    default: return;
  }
}

// Returns the step of the simulated abscissa, or 1 when the page is not simulated. It also changes
// the page: at least 8 rows, bounds put in order and stored with the step.
double GetDeltaSimulation(Tpage& page) {
  auto& c = ctx();
  if (c.genreAcquisition != 5 && ctx().genreAcquisition != 5) return 1;
  if (page.nmes() < 8) page.SetNmes(8);
  const int n = page.nmes();
  double mini = page.miniSimulation, maxi = page.maxiSimulation, pas;
  if (c.RemplissageExponentiel) {
    mini = std::fabs(mini);
    maxi = std::fabs(maxi);
    if (mini > maxi) std::swap(mini, maxi);
    // A zero bound has no logarithm, so after the message the range becomes three decades: 0 to 5
    // turns into 0.005 to 5.
    if (mini == 0) {
      AfficheErreur(MsgRemplissageExp);
      if (maxi == 0) maxi = 1;
      mini = maxi / 1000;
    }
    // The ratio between successive rows: from 1 to 1000 with 300 rows it is 10 to the power 0.01,
    // about 1.023. Equal bounds would give 1 and repeat the same abscissa, hence the replacement
    // by 1.01.
    pas = std::pow(10.0, std::log10(maxi / mini) / n);
    if (pas == 1) {
      pas = 1.01;
      maxi = mini * std::pow(1.01, n);
    }
  } else {
    if (mini > maxi) std::swap(mini, maxi);
    pas = (maxi - mini) / n;
    // Bounds that are almost equal would give indistinguishable rows. With both at 3 and 100 rows,
    // the step becomes 1 and the maximum 103.
    if (pas < 1e-12) {
      pas = 1;
      maxi = mini + n;
    }
  }
  page.miniSimulation = mini;
  page.maxiSimulation = maxi;
  page.FdeltaSimulation = pas;
  return pas;
}

std::string ParamEtPrec(Tpage& page, int k, bool standard) {
  auto& c = ctx();
  if (k < 1 || k > c.NbreParamNormal() || k > MaxParam) return {};
  Tgrandeur& p = *c.parametres[ParamNormal - ParamGlb][k];
  // standard selects the standard uncertainty, otherwise the 95 % one. It is passed as NaN when
  // the parameters are not adjusted, which gives the plain 6-decimal form.
  const double u = standard ? page.incertParam[k] : page.incert95Param[k];
  return TexteAvecPrecision(p.nom, p, page.ValeurParam[0][k], page.ParamAjustes ? u : NaN, page.ParamAjustes, true);
}

std::string ParamGlbEtPrec(int k, bool standard) {
  auto& c = ctx();
  if (k < 1 || k > c.NbreParamGlb() || k > MaxParam) return {};
  Tgrandeur& p = *c.parametres[0][k];
  const double u = standard ? incertParamGlb[k] : incert95ParamGlb[k];
  return TexteAvecPrecision(p.nom, p, p.valeurCourante, u, true, false);
}

std::string ParamNum(const Tpage& page, int k) {
  auto& c = ctx();
  if (k < 1 || k > c.NbreParamNormal() || k > MaxParam) return {};
  const double v = page.ValeurParam[0][k];
  if (!std::isfinite(v)) return {};
  // Seven significant digits unless the uncertainty calls for another count, kept between 3 and
  // 15. For 12345 with u = 23, the floor of 4.09 - 1 is 3.
  int d = 7;
  const double u = page.incertParam[k];
  if (page.ParamAjustes && u > 0 && u < std::fabs(v) && std::fabs(v) < u * 1e9)
    d = std::clamp(static_cast<int>(std::floor(std::log10(std::fabs(v)) - std::floor(std::log10(u)))), 3, 15);
  // Handled before the logarithm, which is infinite at 0; d - 1 decimals match what a value
  // between 1 and 10 receives.
  if (v == 0) return FormatSelonGenre(fFixed, d - 1, 0.0);
  const int e = 3 * static_cast<int>(std::floor(std::log10(std::fabs(v)) / 3));
  const double w = v * std::pow(10.0, -e);
  const double aw = std::fabs(w);
  // The scaled value has one to three digits before the point, and these are taken from the d
  // digits. With d = 3, 12.345 gets 1 decimal and reads 12.3; with d = 7, 1.5 gets 6.
  const int decimales = std::max(0, d + (aw < 10) + (aw < 100) - 3);
  std::string t = FormatSelonGenre(fFixed, decimales, w);
  if (e != 0) t += "·10" + IntToStrExposant(e);
  return t;
}
