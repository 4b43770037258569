#include "calc/CalculColonnes.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

#include "base/Reglages.h"
#include "calc/Recalcul.h"
#include "data/Contexte.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "formula/Evaluation.h"
#include "formula/EvaluationComplexe.h"
#include "numeric/Vecteur.h"
#include "signal/Derivees.h"
#include "signal/Fft.h"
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
  // Rows of the page. CalculColonneSpeciale makes sure that col, and source and x when not null,
  // hold at least this many, so the routines index up to n without checking sizes.
  int n;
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
  erreur = true;
  return nan_;
}

// An absent operand and a failing one both give the default, so the caller cannot tell them apart;
// a standard exception still leaves its message in the context.
double OperandeOu(Pelement p, double defaut) {
  if (!p) return defaut;
  bool erreur;
  const double v = Operande(p, erreur);
  return erreur ? defaut : v;
}

// Derives the packed rows, then scatters the results by row number: with rows 0, 1 and 3 defined,
// dp[2] lands in row 3 and row 2 stays NaN.
void ColDerivee(Travail& t, bool seconde) {
  if (t.g.fonct->isSysteme || !t.e->varx || !t.e->vary || !t.e->varx->valeur || !t.e->vary->valeur) return;
  int degre, points;
  ParametresDerivee(t.e->OperandGlb, t.e->OperandDebut, degre, points);
  const TVecteur &X = *t.e->varx->valeur, &Y = *t.e->vary->valeur;
  // The operand columns may be shorter than the page; the rows beyond them end up NaN.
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
  double facteur = 1;
  if (reglages().UniteSI) {
    // The derivative's power of ten is that of y less once or twice that of x. With -3 for both,
    // the first derivative has p = 0 and needs no factor, while the second has p = -3 + 6 = 3.
    const int p = t.e->vary->puissance - (seconde ? 2 : 1) * t.e->varx->puissance;
    if (p != 0) facteur = PuissanceDix(p);
  }
  // The column is wiped before the scatter, otherwise the rows left out of the packing would keep
  // values of an earlier computation.
  std::fill(t.col.begin(), t.col.begin() + t.n, nan_);
  for (int k = 0; k < m; ++k) t.col[lignes[k]] = dp[k] * facteur;
  if (TVecteur* u = t.page.IncertVar[t.code].get())
    std::fill(u->begin(), u->begin() + std::min(t.n, static_cast<int>(u->size())), nan_);
}

void Lissage(Travail& t, bool centre) {
  if (!t.source) return;
  // A width that cannot be rounded becomes 0 in ArrondiColonne and is then raised to 1; 50 is
  // lowered to 32. The setting serves only when there is no operand.
  int a = t.e->OperandDebut ? ArrondiColonne(OperandeOu(t.e->OperandDebut, nan_)) : reglages().OrdreFiltrage;
  a = std::clamp(a, 1, 32);
  // A column that is its own source is left as it is, since the smoothing reads one while it
  // writes the other.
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
  // With no defined row the bounds keep their inverted infinities and fail this test. The NaN
  // level then matches no crossing in PremiereMontee.
  if (!(mini <= maxi)) return nan_;
  // From -10 to 10.5, L = 0.25 is under 20.5 / 32 = 0.64 and the level is 0; from -10 to 12, L = 1
  // exceeds 22 / 32 = 0.69 and is kept.
  const double L = (maxi + mini) / 2;
  // The offset of a swing about zero is compared by its size, whatever its sign.
  return mini * maxi < 0 && (maxi - mini) / 32 > std::fabs(L) ? 0 : L;
}

// Interpolates linearly the abscissa where the signal reaches L between rows j - 1 and j, so j
// must be at least 1. With x 2 and 3, y -1 and 3 and L = 0, it gives 3 - 3 * 1 / 4 = 2.25.
double TempsMontee(const Travail& t, int j, double L) {
  const TVecteur &x = *t.x, &y = *t.source;
  return x[j] - (y[j] - L) * (x[j] - x[j - 1]) / (y[j] - y[j - 1]);
}

// Without a crossing the result is not below n, which callers test before using it. A NaN fails
// both comparisons, so a gap beside a row never counts as a crossing.
int PremiereMontee(const TVecteur& y, int n, double L) {
  int j = 1;
  while (j < n && !(y[j - 1] < L && L <= y[j])) ++j;
  return j;
}

// Gives the rows of each period the inverse of the time between two rising crossings. The first
// fill starts at row 0, so the rows before the first crossing share the first frequency; without a
// complete period the column is 0.
void ColFrequenceInstantanee(Travail& t) {
  if (!t.source || !t.x) return;
  const TVecteur& y = *t.source;
  const int n = t.n;
  const double L = Niveau(t);
  double f = 0;
  int debut = 0;
  int j = PremiereMontee(y, n, L);
  if (j < n) {
    double avant = TempsMontee(t, j, L);
    while (j < n - 8) {
      // The jumps of three rows pass over small bounces about the level. The loop bounds leave
      // room for them: j starts at n - 9 at most, then reaches at most n - 6 and n - 3, so y[j]
      // stays in range.
      j += 3;
      while (j < n - 6 && y[j] >= L) ++j;
      j += 3;
      while (j < n - 3 && (y[j] < L || std::isnan(y[j]))) ++j;
      // The search may have run into its end bound without finding a crossing; the rows from debut
      // on then keep the last frequency.
      if (!(y[j] >= L)) break;
      const double tj = TempsMontee(t, j, L);
      f = 1 / (tj - avant);
      std::fill(t.col.begin() + debut, t.col.begin() + j, f);
      debut = j;
      avant = tj;
    }
  }
  std::fill(t.col.begin() + debut, t.col.begin() + n, f);
}

// Gives the rows of each period, from one rising crossing to the next, the root mean square of the
// signal over that period.
void EfficaceInstantanee(Travail& t) {
  if (!t.source) return;
  const TVecteur& y = *t.source;
  const int n = t.n;
  const double L = Niveau(t);
  double s2 = 0;
  const int m0 = std::min(n, 16);
  for (int r = 0; r < m0; ++r) s2 += (y[r] - L) * (y[r] - L);
  // This starting value, measured about the level on at most 16 rows, sets the first margin and
  // fills the column when no period is complete. The later values are taken on y itself, without
  // removing the level.
  double valeur = std::sqrt(s2 / m0);
  // Hysteresis against noise: between two crossings the signal is followed above L + m, back under
  // L, below L - m, then up to L again. The margin is renewed from each period's value.
  double m = valeur / 10;
  int debut = 0, j = PremiereMontee(y, n, L);
  bool premier = true;
  if (j < n) {
    int avant = j;
    while (j < n - 8) {
      j += 2;
      while (j < n - 6 && y[j] < L + m) ++j;
      while (j < n - 6 && y[j] >= L) ++j;
      j += 2;
      while (j < n - 6 && (y[j] > L - m || std::isnan(y[j]))) ++j;
      while (j < n - 3 && (y[j] < L || std::isnan(y[j]))) ++j;
      if (!(y[j] >= L)) break;
      double s = 0;
      // The row of the closing crossing is left to the next period, so no row is counted twice.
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
  // RendContinu works in place, hence the copy first: the source must keep its jumps.
  if (t.source != &t.col) std::copy(t.source->begin(), t.source->begin() + t.n, t.col.begin());
  RendContinu(t.col.data(), t.n, P);
}

// Trapezoid rule with the integrand evaluated row by row: x = 0, 2, 5 and values 1, 3, 5 give 0, 4
// and 4 + 3 * 8 / 2 = 16.
void IntegraleCourante(Travail& t) {
  if (!t.source || !t.e->OperandGlb) return;
  const double facteur = reglages().UniteSI ? t.e->varx->coeffSI : 1.0;
  const TVecteur& x = *t.source;
  double precedent = 0;
  for (int r = 0; r < t.n; ++r) {
    AffecteValeurLigne(r);
    bool erreur;
    double v = Operande(t.e->OperandGlb, erreur);
    if (r == 0) {
      // Only a failure on the first row counts as 0. On a later row the NaN passes into the
      // running sum and so into all the rows after it.
      if (erreur) v = 0;
      t.col[0] = 0;
    } else {
      t.col[r] = t.col[r - 1] + (x[r] - x[r - 1]) * facteur * (v + precedent) / 2;
    }
    precedent = v;
  }
  // Evaluation moved the current values along the rows; they go back to row 0 rather than stay on
  // the last one.
  AffecteValeurLigne(0);
}

// Delays start at 0 and advance by the mean step of the abscissa, even where its rows are unevenly
// spaced: x from 1 to 5 over five rows gives 0, 1, 2, 3, 4.
void AxeRetard(Travail& t) {
  if (!t.x || t.n < 1) return;
  const TVecteur& x = *t.x;
  const double pas = t.n > 1 ? (x[t.n - 1] - x[0]) / (t.n - 1) : 0;
  for (int r = 0; r < t.n; ++r) t.col[r] = r * pas;
}

void EnveloppeSpectre(Travail& t);

// Modes 0 and 1 pass through extrema of the signal, mode 2 through its values where a second
// expression crosses zero, and other modes go through the spectrum.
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
      // Zero of g by linear interpolation, then the signal at that abscissa. With g = 1 and -3, x
      // = 0 and 4, y = 2 and 6, a is 1 and v is 3.
      const double a = x[j] - g[j] * (x[j + 1] - x[j]) / (g[j + 1] - g[j]);
      const double v = y[j] + (y[j + 1] - y[j]) * (a - x[j]) / (x[j + 1] - x[j]);
      X.push_back(a);
      Y.push_back(v);
    }
    nbre = static_cast<int>(X.size());
  } else {
    EnveloppeSpectre(t);
    return;
  }
  // With three points or fewer nothing is interpolated and the envelope is the signal itself.
  if (nbre > 3) {
    InterpoleAkima(x, t.n, X, t.col, nbre, Y);
  } else if (t.source != &t.col) {
    std::copy(y.begin(), y.begin() + t.n, t.col.begin());
  }
}

// ---- spectra ----

// The analysis rows forced to the whole page and the window to one kind while a spectrum routine runs.
class AnalyseEntiere {
public:
  AnalyseEntiere(Tpage& page, int fenetre)
      : page_(page), debut_(page.debutFFT), fin_(page.finFFT), fenetre_(reglages().FenetreFFT) {
    page.debutFFT = 0;
    page.finFFT = page.nmes() - 1;
    reglages().FenetreFFT = fenetre;
  }
  // Runs on early returns and on exceptions too, such as the one ColFiltre rethrows; otherwise the
  // process-wide window setting would stay forced for later spectra.
  ~AnalyseEntiere() {
    page_.debutFFT = debut_;
    page_.finFFT = fin_;
    reglages().FenetreFFT = fenetre_;
  }
  AnalyseEntiere(const AnalyseEntiere&) = delete;
  AnalyseEntiere& operator=(const AnalyseEntiere&) = delete;

private:
  Tpage& page_;
  int debut_, fin_, fenetre_;
};

TVecteur* Frequences() {
  Tgrandeur* f = ctx().grandeurs[cFrequence];
  return f ? f->valeur : nullptr;
}

// Null when there is no valid sort variable or the page has no column for it; callers must check.
const TVecteur* AbscisseTri(Tpage& page) {
  const TcodeGrandeur k = ctx().indexTri;
  return k >= 0 && k < NbreSlots ? page.ValeurVar[k].get() : nullptr;
}

// Lines N/2 + 1 .. N - 1 are the conjugates of lines N - i.
void Miroir(TVecteur& re, TVecteur& im, int N) {
  for (int i = N / 2 + 1; i < N; ++i) {
    re[i] = re[N - i];
    im[i] = -im[N - i];
  }
}

// Spectrum line i made current: "f" the line's frequency, the filter definitions of smaller codes their line i,
// the row index i.
void ChargeLigne(const Travail& t, int i) {
  auto& c = ctx();
  const TVecteur* f = Frequences();
  if (Tgrandeur* g = c.grandeurs[cFrequence]) g->valeurCourante = f && i < static_cast<int>(f->size()) ? (*f)[i] : nan_;
  // Only smaller codes are loaded: RecalculFourierP goes through the codes in rising order, so
  // those definitions come before this one.
  for (int k = 0; k < t.code; ++k) {
    Tgrandeur* d = c.grandeurs[k];
    if (!d || d->genreG != Variable || d->fonct->genreC != g_definitionFiltre) continue;
    const TVecteur *re = t.page.FFTreel[k].get(), *im = t.page.FFTimag[k].get();
    d->valeurCourante = re && i < static_cast<int>(re->size()) ? (*re)[i] : nan_;
    d->valeurCouranteIm = im && i < static_cast<int>(im->size()) ? (*im)[i] : nan_;
  }
  if (Tgrandeur* r = c.grandeurs[cIndice]) r->valeurCourante = i;
}

// The transfer function H on the lines debut..debut+n-1 (n ≤ TailleBlocComplexe) into Hr, Hi: a block at a time
// when the tree allows, else line by line. An error on line 0 makes H 0 there; on a later line it ends the lines
// computed (their count is returned) and is kept in `erreur`.
class Transfert {
public:
  explicit Transfert(const Travail& t) : t_(t) {
    auto& c = ctx();
    if (Tgrandeur* f = c.grandeurs[cFrequence]) Ajoute(f, Frequences(), nullptr, false);
    if (Tgrandeur* i = c.grandeurs[cIndice]) Ajoute(i, nullptr, nullptr, false, true);
    // The same choice of quantities as in ChargeLigne. The two must change together, or the block
    // and line-by-line paths would compute with different values.
    for (int k = 0; k < t.code; ++k) {
      Tgrandeur* d = c.grandeurs[k];
      if (d && d->genreG == Variable && d->fonct->genreC == g_definitionFiltre)
        Ajoute(d, t.page.FFTreel[k].get(), t.page.FFTimag[k].get(), true);
    }
  }

  // Returns the number of valid lines in Hr and Hi, which is below n only when `erreur` has been
  // set.
  int Calcule(int debut, int n, double* Hr, double* Hi, std::exception_ptr& erreur) {
    Charge(debut, n);
    if (CalculComplexeBloc(t_.e->OperandGlb, variables_, n, Hr, Hi)) return n;
    for (int k = 0; k < n; ++k) {
      const int i = debut + k;
      // CalculComplexe reads the quantities' current values, so the line must be loaded before
      // each evaluation.
      ChargeLigne(t_, i);
      TComplexe H;
      try {
        H = CalculComplexe(t_.e->OperandGlb);
      } catch (...) {
        if (i > 0) {
          erreur = std::current_exception();
          return k;
        }
        H = {0, 0};
      }
      Hr[k] = H.reel;
      Hi[k] = H.imag;
    }
    return n;
  }

private:
  // A quantity that changes from line to line, and the columns ChargeLigne reads it from: the imaginary parts
  // from `imag` or, without imagDeColonne, the quantity's current one; `ligne`: the value is the line number.
  struct Source {
    const TVecteur* reel;
    const TVecteur* imag;
    bool imagDeColonne;
    bool ligne;
    // The first half receives the real parts, the second half the imaginary ones.
    std::unique_ptr<double[]> tampon;  // 2 × TailleBlocComplexe
  };

  void Ajoute(Tgrandeur* g, const TVecteur* reel, const TVecteur* imag, bool imagDeColonne, bool ligne = false) {
    sources_.push_back({reel, imag, imagDeColonne, ligne, std::make_unique<double[]>(2 * TailleBlocComplexe)});
    // An entry has the same index here as in sources_, which Charge relies on; its pointers stay
    // null until Charge sets them.
    variables_.push_back({g, nullptr, nullptr});
  }

  // Lines debut..debut+n-1 of a column, NaN past its end; read in place when it holds them all.
  static const double* Lignes(const TVecteur* col, int debut, int n, double* tampon) {
    const int taille = col ? static_cast<int>(col->size()) : 0;
    if (debut + n <= taille) return col->data() + debut;
    for (int k = 0; k < n; ++k) tampon[k] = debut + k < taille ? (*col)[debut + k] : nan_;
    return tampon;
  }

  void Charge(int debut, int n) {
    for (size_t v = 0; v < sources_.size(); ++v) {
      Source& s = sources_[v];
      double* tampon = s.tampon.get();
      if (s.ligne) {
        for (int k = 0; k < n; ++k) tampon[k] = debut + k;
        variables_[v].reel = tampon;
      } else {
        variables_[v].reel = Lignes(s.reel, debut, n, tampon);
      }
      variables_[v].imag = s.imagDeColonne ? Lignes(s.imag, debut, n, tampon + TailleBlocComplexe) : nullptr;
    }
  }

  const Travail& t_;
  std::vector<Source> sources_;
  std::vector<TVariableBloc> variables_;
};

// The imaginary lines go before the real ones, as in the calls of CalculSpectre and
// CalculEnveloppe. Both have the same type, so the compiler would not notice a swap.
bool Inverse(Travail& t, TVecteur& re, TVecteur& im, TcalculFFT calcul, const TVecteur& axe) {
  return TransformeeInverse(t.n, t.page.NbreFFT, 0, calcul, im, re, t.col, axe, t.page.PeriodeFFT);
}

// For a definition, H itself becomes the quantity's spectrum and its amplitude is kept; for a
// filtered quantity, H multiplies the spectrum of the source. Both end in the same inverse
// transform.
void ColFiltre(Travail& t, bool definition) {
  if (!t.e->OperandGlb) return;
  AnalyseEntiere garde(t.page, fenetreRectangle);
  // A definition names itself as source: GenereSpectreFourierP then transforms nothing and only
  // prepares its arrays, the period, NbreFFT and the frequencies that H reads.
  const TcodeGrandeur source = definition ? t.code : CodeGrandeur(t.e->varx);
  if (source < 0 || source >= NbreSlots || !GenereSpectreFourierP(t.page, source)) return;
  const int N = t.page.NbreFFT;
  // A filtered quantity's spectrum is made again when shown: its lines live in buffers kept from call to call,
  // which spares fresh page-long columns per computation.
  static TVecteur tampons[2];
  // The buffers only grow, so after a longer page their size exceeds N and cannot serve as the
  // number of lines.
  if (!definition)
    for (TVecteur& v : tampons)
      if (static_cast<int>(v.size()) < N + 1) v.resize(static_cast<size_t>(N) + 1);
  TVecteur &re = definition ? *t.page.FFTreel[t.code] : tampons[0];
  TVecteur &im = definition ? *t.page.FFTimag[t.code] : tampons[1];
  const TVecteur &Sre = *t.page.FFTreel[source], &Sim = *t.page.FFTimag[source];
  const TVecteur* axe = AbscisseTri(t.page);
  if (N < 2 || static_cast<int>(re.size()) < N || !axe) return;
  Transfert H(t);
  double Hr[TailleBlocComplexe], Hi[TailleBlocComplexe];
  std::exception_ptr erreur;
  for (int debut = 0; debut <= N / 2 && !erreur; debut += TailleBlocComplexe) {
    const int n = H.Calcule(debut, std::min(TailleBlocComplexe, N / 2 + 1 - debut), Hr, Hi, erreur);
    double* __restrict r = re.data() + debut;
    double* __restrict i = im.data() + debut;
    if (definition) {
      TVecteur& A = *t.page.FFTampl[t.code];
      for (int k = 0; k < n; ++k) {
        r[k] = Hr[k];
        i[k] = Hi[k];
        A[debut + k] = std::hypot(r[k], i[k]);
      }
    } else {
      // H times the source's line
      const double* __restrict sr = Sre.data() + debut;
      const double* __restrict si = Sim.data() + debut;
      for (int k = 0; k < n; ++k) {
        const TComplexe z = ComplexeProduit({Hr[k], Hi[k]}, {sr[k], si[k]});
        r[k] = z.reel;
        i[k] = z.imag;
      }
    }
  }
  // the lines before an error are written, as line by line
  if (erreur) std::rethrow_exception(erreur);
  ChargeLigne(t, N / 2);  // the values the last line leaves, as line by line
  Miroir(re, im, N);
  Inverse(t, re, im, c_spectre, *axe);
}

// Keeps the source's lines from harmonic a to harmonic b of the fundamental, sets the others to 0
// and transforms back.
void ColHarmonique(Travail& t) {
  const TcodeGrandeur source = CodeGrandeur(t.e->varx);
  if (source < 0 || source >= NbreSlots) return;
  AnalyseEntiere garde(t.page, fenetreRectangle);
  if (!CalculFourierP(t.page, source, c_spectre) || !t.page.NewFourierP(t.code)) return;
  bool erreur1, erreur2;
  int a = ArrondiColonne(t.e->OperandGlb ? Operande(t.e->OperandGlb, erreur1) : nan_);
  int b = ArrondiColonne(t.e->OperandDebut ? Operande(t.e->OperandDebut, erreur2) : nan_);
  // The order of the tests matters: a flag is set only when its operand exists, and the absent
  // operand stops the evaluation before the unset flag is read. If either bound is unusable, both
  // become 1, the fundamental.
  if (!t.e->OperandGlb || !t.e->OperandDebut || erreur1 || erreur2) a = b = 1;
  const int N = t.page.NbreFFT;
  const TVecteur &Sre = *t.page.FFTreel[source], &Sim = *t.page.FFTimag[source], &SA = *t.page.FFTampl[source];
  TVecteur &re = *t.page.FFTreel[t.code], &im = *t.page.FFTimag[t.code], &A = *t.page.FFTampl[t.code];
  const TVecteur* axe = AbscisseTri(t.page);
  if (N < 2 || !axe) return;
  const int F = ChercheFondamental(N / 2 + 1, SA);
  t.page.iRaie1[t.code] = F;
  int g = std::max(0, a * F - F / 16);
  int h = std::min(std::max(g, F / 16 + b * F), N / 2);
  // Happens when harmonic a lies beyond the spectrum; only line N/2 is then kept.
  if (g > h) g = h;
  for (int i = 0; i <= N / 2; ++i) {
    const bool dedans = i >= g && i <= h;
    re[i] = dedans ? Sre[i] : 0;
    im[i] = dedans ? Sim[i] : 0;
    A[i] = std::hypot(re[i], im[i]);
  }
  Miroir(re, im, N);
  Inverse(t, re, im, c_spectre, *axe);
  GenereSpectreFourierP(t.page, source);
}

void ColCorrelation(Travail& t) {
  const TcodeGrandeur s = CodeGrandeur(t.e->varx), u = CodeGrandeur(t.e->vary);
  if (s < 0 || s >= NbreSlots || u < 0 || u >= NbreSlots || !t.page.ValeurVar[s] || !t.page.ValeurVar[u]) return;
  AnalyseEntiere garde(t.page, fenetreRectangleCorrige);
  if (!CalculFourierP(t.page, s, c_correlation)) return;
  const int N = t.page.NbreFFT;
  const TVecteur Sre(t.page.FFTreel[s]->begin(), t.page.FFTreel[s]->begin() + N);
  const TVecteur Sim(t.page.FFTimag[s]->begin(), t.page.FFTimag[s]->begin() + N);
  // NbreFFT belongs to the page and the second transform may change it, while the product below
  // needs two spectra with the same number of lines.
  if (u != s && (!CalculFourierP(t.page, u, c_correlation) || t.page.NbreFFT != N)) return;
  const TVecteur &Tre = *t.page.FFTreel[u], &Tim = *t.page.FFTimag[u];
  TVecteur re(N, 0.0), im(N, 0.0);
  re[0] = 2 * Sre[0] * Tre[0];
  for (int i = 1; i <= N / 2; ++i) {
    // The conjugate of the first spectrum times the second: 1 + 2i and 3 + 4i give (1 - 2i)(3 +
    // 4i) = 11 - 2i. For a quantity with itself the imaginary part vanishes.
    const TComplexe z = ComplexeProduit({Sre[i], -Sim[i]}, {Tre[i], Tim[i]});
    re[i] = z.reel;
    im[i] = z.imag;
  }
  Miroir(re, im, N);
  TVecteur axe(t.n);
  for (int j = 0; j < t.n; ++j) axe[j] = j * t.page.PeriodeFFT / N;
  if (!Inverse(t, re, im, c_correlation, axe)) return;
  double facteur;
  if (s == u) {
    // Scales the correlation of a quantity with itself to 1 at delay 0.
    facteur = 1 / t.col[0];
  } else {
    const TVecteur &a = *t.page.ValeurVar[s], &b = *t.page.ValeurVar[u];
    double sa = 0, sb = 0;
    for (int r = 0; r < t.n; ++r) {
      sa += a[r] * a[r];
      sb += b[r] * b[r];
    }
    // The inverse of the product of the two root mean squares: n = 4, sa = 8 and sb = 2 give 4 / 4
    // = 1.
    facteur = t.n / std::sqrt(sa * sb);
  }
  for (int r = 0; r < t.n; ++r) t.col[r] *= facteur;
}

void EnveloppeSpectre(Travail& t) {
  const TcodeGrandeur source = CodeGrandeur(t.e->varx);
  const TVecteur* axe = AbscisseTri(t.page);
  if (source < 0 || source >= NbreSlots || !axe) return;
  {
    AnalyseEntiere garde(t.page, fenetreRectangle);
    if (!CalculFourierP(t.page, source, c_enveloppe)) return;
    CalculEnveloppe(t.n, t.page.NbreFFT, *axe, *t.page.FFTimag[source], *t.page.FFTreel[source], t.col,
                    t.page.PeriodeFFT);
  }
  // The guard's block has ended, so the source's spectrum is made again with the page's own bounds
  // and the user's window, replacing the lines computed for the envelope.
  GenereSpectreFourierP(t.page, source);
}
}  // namespace

void RendContinu(double* v, int n, double periode) {
  // Last finite row, already corrected. Comparing with it bridges gaps and carries earlier turns
  // along: with a period of 360, the values 350, 10, 30 become 350, 370, 390.
  int dernier = -1;
  for (int r = 0; r < n; ++r) {
    if (!std::isfinite(v[r])) continue;
    // the nearest whole number of turns, halves to even (the default rounding mode)
    if (dernier >= 0) v[r] -= periode * std::nearbyint((v[r] - v[dernier]) / periode);
    dernier = r;
  }
}

// A value that ArrondiEntier refuses becomes 0, which callers treat as a number: ColEnveloppe
// takes it as mode 0, for instance.
int ArrondiColonne(double x) {
  int32_t n;
  return ArrondiEntier(x, n) ? n : 0;
}

// The quantity must exist. `lisse` selects the smoothed column as destination instead of the
// page's values; the operands are the same in both cases.
void CalculColonneSpeciale(Tpage& page, TcodeGrandeur code, bool lisse) {
  auto& c = ctx();
  Tgrandeur& g = *c.grandeurs[code];
  const Pelement e = g.fonct->calcul;
  if (!e || e->TypeElement != FonctionGlb) return;
  const int n = page.nmes();
  TVecteur* col = lisse ? page.ValeurLisse(code) : page.ValeurVar[code].get();
  if (!col || n <= 0) return;
  if (static_cast<int>(col->size()) < n) col->resize(static_cast<size_t>(n), nan_);
  // A source shorter than the page is passed as null, so routines that need it return without
  // writing. ColDerivee reads its operands itself and accepts shorter ones.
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
    case g_filtrage: ColFiltre(t, false); break;
    case g_definitionFiltre: ColFiltre(t, true); break;
    case g_harmonique: ColHarmonique(t); break;
    case g_correlation: ColCorrelation(t); break;
    default: break;
  }
}

namespace {
bool Spectre(Tpage& page, TcodeGrandeur code, int debut, int fin, TcalculFFT calcul) {
  auto& c = ctx();
  const int n = page.nmes();
  TVecteur* freq = Frequences();
  const TcodeGrandeur tri = c.indexTri;
  if (n < 3 || !freq || tri < 0 || tri >= NbreSlots || !page.ValeurVar[code] || !page.ValeurVar[tri]) return false;
  if (!page.NewFourierP(code)) return false;
  try {
    // The abscissa is the sort variable's values: a separate smoothed column starts missing until models fill it.
    // The resampled abscissas are scratch, kept from one spectrum to the next (per thread) like the transform's
    // tables.
    thread_local TVecteur abscisse;
    page.iRaie1[code] = 1;
    return CalculSpectre(debut, fin, page.NmesMax, calcul, *page.FFTampl[code], *page.FFTimag[code],
                         *page.FFTreel[code], *page.FenetreFourier[code], abscisse, *freq, *page.ValeurVar[code],
                         *page.ValeurVar[tri], page.PeriodeFFT, page.NbreFFT);
  } catch (const std::bad_alloc&) {
    return false;  // the spectrum stays as it was
  }
}
}  // namespace

bool GenereSpectreFourierP(Tpage& page, TcodeGrandeur code) {
  auto& c = ctx();
  const int n = page.nmes();
  if (code < 0 || code >= NbreSlots || !c.grandeurs[code] || n < 1) return false;
  MajUniteFrequence();
  // The end is corrected before the start, whose test depends on it. With 100 rows and bounds 95
  // to 200, the end becomes 99, the 5 rows left are fewer than 8, and the whole page is taken.
  if (page.finFFT < 0 || page.finFFT > n - 1) page.finFFT = n - 1;
  if (page.debutFFT < 0 || page.finFFT - page.debutFFT + 1 < 8) {
    page.debutFFT = 0;
    page.finFFT = n - 1;
  }
  if (c.grandeurs[code]->fonct->genreC == g_definitionFiltre) {
    if (!page.NewFourierP(code)) return false;
    const TcodeGrandeur tri = c.indexTri;
    const TVecteur* x = tri >= 0 && tri < NbreSlots ? page.ValeurVar[tri].get() : nullptr;
    TVecteur* freq = Frequences();
    if (!x || !freq || n < 2) return false;
    // The period spans n steps, one more than the rows cover: five rows from 0 to 4 give 4 / 4 * 5
    // = 5, so lines lie 0.2 apart.
    page.PeriodeFFT = ((*x)[n - 1] - (*x)[0]) / (n - 1) * n;
    page.NbreFFT = PuissanceDeuxSup(n);
    for (int i = 0; i <= page.NbreFFT / 2 && i < static_cast<int>(freq->size()); ++i)
      (*freq)[i] = i / page.PeriodeFFT;
    return true;
  }
  return Spectre(page, code, page.debutFFT, page.finFFT, c_spectre);
}

// Unlike GenereSpectreFourierP, transforms the whole page whatever its analysis bounds, which it
// leaves unchanged, and lets the caller choose the kind of calculation.
bool CalculFourierP(Tpage& page, TcodeGrandeur code, TcalculFFT calcul) {
  if (code < 0 || code >= NbreSlots || !ctx().grandeurs[code]) return false;
  MajUniteFrequence();
  return Spectre(page, code, 0, page.nmes() - 1, calcul);
}

void AffecteNbreFFT(Tpage& page) {
  const int n = page.nmes();
  page.debutFFT = 0;
  page.finFFT = n - 1;
  page.NbreFFT = n > 0 ? PuissanceDeuxInf(n) : 0;
  const Tgrandeur* g0 = ctx().grandeurs[0];
  const TVecteur* x = g0 ? g0->valeur : nullptr;
  TVecteur* freq = Frequences();
  // The bounds and NbreFFT are set by now; without a usable abscissa the period and the
  // frequencies keep their former values.
  if (!x || n < 2 || static_cast<int>(x->size()) < n) return;
  page.PeriodeFFT = ((*x)[n - 1] - (*x)[0]) / (n - 1) * n;
  for (int i = 0; i < page.NbreFFT && freq && i < static_cast<int>(freq->size()); ++i)
    (*freq)[i] = i / page.PeriodeFFT;
}

void RecalculFourierP(Tpage& page) {
  auto& c = ctx();
  AffecteVariableP(page, false);
  AffecteConstParam(page);
  if (page.finFFT == -1) AffecteNbreFFT(page);
  // Codes recomputed so far. If 3 is a filter, 5 uses 3 and 6 uses 5, all three are redone, while
  // a plain 4 that uses only 0 is skipped. This spreads only towards higher codes.
  TsetGrandeur passe;
  for (int k = 0; k < c.NbGrandeurs; ++k) {
    Tgrandeur* g = c.grandeurs[k];
    if (!g || !g->fonct) continue;
    switch (g->fonct->genreC) {
      case g_filtrage: case g_definitionFiltre: case g_retardCorr: case g_enveloppe: case g_harmonique:
      case g_correlation: case g_decalage:
        break;
      default:
        if (!(g->fonct->depend & passe).any()) continue;
    }
    calcColonneP(page, k, false);
    passe.set(k);
  }
  // Cleared last, so an exception from a column leaves the page marked as modified.
  page.ModifiedP = false;
}

void RecalculeFourierPages() {
  auto& c = ctx();
  // Pages are numbered from 1 to NbrePages inclusive.
  for (int p = 1; p <= c.NbrePages; ++p) RecalculFourierP(*c.pages[p]);
}
