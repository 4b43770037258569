/*
 * Computes the quantities whose value at a row depends on other rows of the column: derivatives,
 * smoothing, instantaneous frequency and RMS, phase unwrapping, running integral, lag axis and
 * envelope. CalculColonneSpeciale checks the formula node, brings the destination to the page's
 * row count, gathers the inputs in one Travail and picks a routine from the quantity's genre. The
 * routines write straight into the destination column and return without touching it when an input
 * they need is absent. Those that evaluate an operand at successive rows load each row into the
 * shared current values, then put row 0 back.
 */
#include "data/CalculColonnes.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <numbers>

#include "base/Reglages.h"
#include "data/Contexte.h"
#include "formula/Evaluation.h"
#include "formula/EvaluationComplexe.h"
#include "numeric/Vecteur.h"
#include "signal/Derivees.h"
#include "signal/Lissage.h"
#include "signal/Splines.h"

namespace {
constexpr double nan_ = std::numeric_limits<double>::quiet_NaN();

// What every routine works on: the quantity, its column-function node, its column, the source and the abscissa.
struct Travail {
  Tpage& page;
  TcodeGrandeur code;
  Tgrandeur& g;
  Pelement e;
  TVecteur& col;
  int n;
  // Null when that column is missing or shorter than n, so a routine that has tested it can index
  // rows 0 to n-1.
  const TVecteur* source;  // column of varx
  const TVecteur* x;       // column of quantity 0
};

// The value of an operand at the row loaded; a failure keeps its message and gives NaN.
double Operande(Pelement p, bool& erreur) {
  erreur = false;
  try {
    return ValeurElement(p);
  } catch (const std::exception& ex) {
    ctx().MessageErreurCalcul = ex.what();
  } catch (...) {
  }
  // Reached only after a failure; the flag lets a caller tell it from an operand whose value is
  // itself NaN.
  erreur = true;
  return nan_;
}

// The default replaces an absent or failing operand, but a NaN obtained without failure passes
// through.
double OperandeOu(Pelement p, double defaut) {
  if (!p) return defaut;
  bool erreur;
  const double v = Operande(p, erreur);
  return erreur ? defaut : v;
}

// Members of a system are left alone: the integration writes their derivative columns itself, and
// computing them here would overwrite its results.
void ColDerivee(Travail& t, bool seconde) {
  if (t.g.fonct->isSysteme || !t.e->varx || !t.e->vary || !t.e->varx->valeur || !t.e->vary->valeur) return;
  int degre, points;
  ParametresDerivee(t.e->OperandGlb, t.e->OperandDebut, degre, points);
  const TVecteur &X = *t.e->varx->valeur, &Y = *t.e->vary->valeur;
  const int n = std::min({t.n, static_cast<int>(X.size()), static_cast<int>(Y.size())});
  // The rows where both are defined are packed, their row numbers kept.
  TVecteur xp, yp, dp;
  std::vector<int> lignes;
  xp.reserve(n);
  yp.reserve(n);
  lignes.reserve(n);
  for (int r = 0; r < n; ++r)
    if (!std::isnan(X[r]) && !std::isnan(Y[r])) {
      xp.push_back(X[r]);
      yp.push_back(Y[r]);
      lignes.push_back(r);
    }
  const int m = static_cast<int>(lignes.size());
  dp.assign(m, nan_);
  if (seconde) DeriveeSecondeVecteur(xp, yp, m, points, degre, dp);
  else DeriveeVecteur(xp, yp, m, points, degre, dp);
  // The derivative is taken on stored values, so in SI mode it is rescaled by the units' powers of
  // ten. With y and x both at power -3, the first derivative needs no factor and the second gets
  // 10^(-3+6) = 1000.
  double facteur = 1;
  if (reglages().UniteSI) {
    const int p = t.e->vary->puissance - (seconde ? 2 : 1) * t.e->varx->puissance;
    if (p != 0) facteur = PuissanceDix(p);
  }
  // Clearing first leaves NaN at the rows that were not packed; the results then go back to their
  // original row numbers.
  std::fill(t.col.begin(), t.col.begin() + t.n, nan_);
  for (int k = 0; k < m; ++k) t.col[lignes[k]] = dp[k] * facteur;
  if (TVecteur* u = t.page.IncertVar[t.code].get())
    std::fill(u->begin(), u->begin() + std::min(t.n, static_cast<int>(u->size())), nan_);
}

void Lissage(Travail& t, bool centre) {
  if (!t.source) return;
  int a = t.e->OperandDebut ? ArrondiColonne(OperandeOu(t.e->OperandDebut, nan_)) : reglages().OrdreFiltrage;
  // The order stays within 1 to 32 whether it comes from the formula or the settings: 100 becomes
  // 32, 0 becomes 1.
  a = std::clamp(a, 1, 32);
  if (t.source == &t.col) return;
  if (centre) MoyenneGlissanteCentree(*t.source, t.col, a, t.n);
  else LissageExponentiel(*t.source, t.col, a, t.n);
}

// Level of a signal: the given one, else mid-range, or 0 for a signal that swings about zero.
double Niveau(const Travail& t) {
  if (t.e->OperandFin) return OperandeOu(t.e->OperandFin, nan_);
  double mini = std::numeric_limits<double>::infinity(), maxi = -mini;
  for (int r = 0; r < t.n; ++r) {
    const double v = (*t.source)[r];
    if (std::isnan(v)) continue;
    mini = std::min(mini, v);
    maxi = std::max(maxi, v);
  }
  // With no defined value the bounds keep their infinite starts and the level is NaN, which no
  // crossing test can satisfy.
  if (!(mini <= maxi)) return nan_;
  const double L = (maxi + mini) / 2;
  // The offset of a swing about zero is compared by its size, whatever its sign.
  return mini * maxi < 0 && (maxi - mini) / 32 > std::fabs(L) ? 0 : L;
}

// Abscissa where the straight line between rows j-1 and j meets L; j must be at least 1. With x =
// 2, 3, y = -1, 3 and L = 0 it gives 3 - 3/4 = 2.25.
double TempsMontee(const Travail& t, int j, double L) {
  const TVecteur &x = *t.x, &y = *t.source;
  return x[j] - (y[j] - L) * (x[j] - x[j - 1]) / (y[j] - y[j - 1]);
}

// First row j with y[j-1] below L and y[j] at or above it, or n when there is none; comparisons
// with NaN fail, so a gap is not taken for a crossing.
int PremiereMontee(const TVecteur& y, int n, double L) {
  int j = 1;
  while (j < n && !(y[j - 1] < L && L <= y[j])) ++j;
  return j;
}

void ColFrequenceInstantanee(Travail& t) {
  if (!t.source || !t.x) return;
  const TVecteur& y = *t.source;
  const int n = t.n;
  const double L = Niveau(t);
  // Stays 0 over the whole column when no full period is found.
  double f = 0;
  int debut = 0;
  int j = PremiereMontee(y, n, L);
  if (j < n) {
    double avant = TempsMontee(t, j, L);
    // The margins keep the index inside the column: j is at most n-6 after the first advance and
    // n-3 at the end of the search. Skipping three rows after each change of side keeps jitter
    // around the level from counting as a new crossing.
    while (j < n - 8) {
      j += 3;
      while (j < n - 6 && y[j] >= L) ++j;
      j += 3;
      while (j < n - 3 && (y[j] < L || std::isnan(y[j]))) ++j;
      if (!(y[j] >= L)) break;
      const double tj = TempsMontee(t, j, L);
      f = 1 / (tj - avant);
      // The period just measured fills the rows up to its closing crossing; since debut starts at
      // 0, the first one also covers the rows before the first crossing. Crossings at 0.10 and
      // 0.12 give 50.
      std::fill(t.col.begin() + debut, t.col.begin() + j, f);
      debut = j;
      avant = tj;
    }
  }
  std::fill(t.col.begin() + debut, t.col.begin() + n, f);
}

void EfficaceInstantanee(Travail& t) {
  if (!t.source) return;
  const TVecteur& y = *t.source;
  const int n = t.n;
  const double L = Niveau(t);
  double s2 = 0;
  // A first estimate from at most 16 rows, taken about the level, sets the first margin and fills
  // the column if no period is found.
  const int m0 = std::min(n, 16);
  for (int r = 0; r < m0; ++r) s2 += (y[r] - L) * (y[r] - L);
  double valeur = std::sqrt(s2 / m0);
  double m = valeur / 10;
  int debut = 0, j = PremiereMontee(y, n, L);
  bool premier = true;
  if (j < n) {
    int avant = j;
    // Hysteresis around the level: the signal must reach L + m, fall to L - m, then climb back to
    // L before a period closes. With an RMS value of 2 and L = 0 the swing must pass 0.2 and -0.2,
    // so smaller ripple is ignored. The margin follows the last period's value.
    while (j < n - 8) {
      j += 2;
      while (j < n - 6 && y[j] < L + m) ++j;
      while (j < n - 6 && y[j] >= L) ++j;
      j += 2;
      while (j < n - 6 && (y[j] > L - m || std::isnan(y[j]))) ++j;
      while (j < n - 3 && (y[j] < L || std::isnan(y[j]))) ++j;
      if (!(y[j] >= L)) break;
      double s = 0;
      for (int r = avant; r < j; ++r) s += y[r] * y[r];
      valeur = std::sqrt(s / (j - avant));
      m = valeur / 10;
      // The rows before the first crossing take the first period's value.
      std::fill(t.col.begin() + (premier ? 0 : debut), t.col.begin() + j, valeur);
      premier = false;
      debut = j;
      avant = j;
    }
  }
  std::fill(t.col.begin() + debut, t.col.begin() + n, valeur);
}

void ColPhaseContinue(Travail& t) {
  if (!t.source) return;
  const double P = reglages().AngleEnDegre ? 360.0 : 2 * std::numbers::pi;
  if (t.source != &t.col) std::copy(t.source->begin(), t.source->begin() + t.n, t.col.begin());
  // Works in place and in increasing order, each row being compared with the already corrected one
  // before it. In degrees, 350, 10, 20 becomes 350, 370, 380.
  for (int r = 1; r < t.n; ++r) t.col[r] -= P * ArrondiColonne((t.col[r] - t.col[r - 1]) / P);
}

void IntegraleCourante(Travail& t) {
  if (!t.source || !t.e->OperandGlb) return;
  // Here the source is the abscissa and OperandGlb the integrand; a non-null source implies that
  // varx exists.
  const double facteur = reglages().UniteSI ? t.e->varx->coeffSI : 1.0;
  const TVecteur& x = *t.source;
  double precedent = 0;
  for (int r = 0; r < t.n; ++r) {
    AffecteValeurLigne(r);
    bool erreur;
    double v = Operande(t.e->OperandGlb, erreur);
    if (r == 0) {
      // A failure at the first row counts as 0, so that it does not spoil the sum; a later one
      // gives NaN, which carries on to all following rows.
      if (erreur) v = 0;
      t.col[0] = 0;
    } else {
      // Trapezoid rule: values 3 then 5 over a width of 2 add 8.
      t.col[r] = t.col[r - 1] + (x[r] - x[r - 1]) * facteur * (v + precedent) / 2;
    }
    precedent = v;
  }
  AffecteValeurLigne(0);
}

void AxeRetard(Travail& t) {
  if (!t.x || t.n < 1) return;
  const TVecteur& x = *t.x;
  // Uses the mean step, so the lags start at 0 and are evenly spaced even if the abscissa is not:
  // 5 rows from 5 to 9 give 0 to 4.
  const double pas = t.n > 1 ? (x[t.n - 1] - x[0]) / (t.n - 1) : 0;
  for (int r = 0; r < t.n; ++r) t.col[r] = r * pas;
}

void ColEnveloppe(Travail& t) {
  if (!t.source || !t.x) return;
  const int mode = ArrondiColonne(t.e->valeurGlb);
  const TVecteur &x = *t.x, &y = *t.source;
  TVecteur X, Y;
  int nbre = 0;
  if (mode == 0 || mode == 1) {
    ChercheExtremums(x, y, t.n, X, Y, nbre, mode == 0);
  } else if (mode == 2) {
    if (!t.e->OperandGlb) return;
    TVecteur g(t.n);
    for (int r = 0; r < t.n; ++r) {
      AffecteValeurLigne(r);
      g[r] = OperandeOu(t.e->OperandGlb, nan_);
    }
    AffecteValeurLigne(0);
    for (int j = 0; j + 1 < t.n; ++j) {
      const double p = g[j] * g[j + 1];
      if (!(p <= 0) && !std::isnan(p)) continue;
      // Where the operand changes sign, its zero is interpolated, then the signal at that
      // abscissa. For x = 1, 2, g = 2, -2 and y = 4, 6, the point is (1.5, 5).
      const double a = x[j] - g[j] * (x[j + 1] - x[j]) / (g[j + 1] - g[j]);
      const double v = y[j] + (y[j + 1] - y[j]) * (a - x[j]) / (x[j + 1] - x[j]);
      X.push_back(a);
      Y.push_back(v);
    }
    nbre = static_cast<int>(X.size());
  } else {
    return;  // through the spectrum
  }
  // With three points or fewer no curve is interpolated and the column takes the signal itself.
  if (nbre > 3) {
    InterpoleAkima(x, t.n, X, t.col, nbre, Y);
  } else if (t.source != &t.col) {
    std::copy(y.begin(), y.begin() + t.n, t.col.begin());
  }
}
}  // namespace

int ArrondiColonne(double x) {
  int32_t n;
  return ArrondiEntier(x, n) ? n : 0;
}

void CalculColonneSpeciale(Tpage& page, TcodeGrandeur code, bool lisse) {
  auto& c = ctx();
  Tgrandeur& g = *c.grandeurs[code];
  const Pelement e = g.fonct->calcul;
  if (!e || e->TypeElement != FonctionGlb) return;
  const int n = page.nmes();
  TVecteur* col = lisse ? page.ValeurLisse(code) : page.ValeurVar[code].get();
  if (!col || n <= 0) return;
  // A short column is extended with NaN before the dispatch, because the routines write up to row
  // n-1 without checking its size.
  if (static_cast<int>(col->size()) < n) col->resize(static_cast<size_t>(n), nan_);
  const TVecteur* source = e->varx && e->varx->valeur && static_cast<int>(e->varx->valeur->size()) >= n
                               ? e->varx->valeur
                               : nullptr;
  const Tgrandeur* g0 = c.grandeurs[0];
  const TVecteur* x = g0 && g0->valeur && static_cast<int>(g0->valeur->size()) >= n ? g0->valeur : nullptr;
  Travail t{page, code, g, e, *col, n, source, x};
  switch (g.fonct->genreC) {
    case g_derivee: ColDerivee(t, false); break;
    case g_deriveeSeconde: ColDerivee(t, true); break;
    case g_lissageGlissant: Lissage(t, false); break;
    case g_lissageCentre: Lissage(t, true); break;
    case g_FreqInst: ColFrequenceInstantanee(t); break;
    case g_RmsInst: EfficaceInstantanee(t); break;
    case g_phaseContinue: ColPhaseContinue(t); break;
    case g_integrale: IntegraleCourante(t); break;
    case g_retardCorr: AxeRetard(t); break;
    case g_enveloppe: ColEnveloppe(t); break;
    default: break;
  }
}
