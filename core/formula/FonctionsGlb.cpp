#include "formula/FonctionsGlb.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "data/Liaison.h"
#include "formula/Evaluation.h"
#include "formula/EvaluationComplexe.h"
#include "formula/Programme.h"
#include "numeric/Noyaux.h"
#include "numeric/Vecteur.h"
#include "signal/Derivees.h"
#include "signal/Lissage.h"

namespace {
constexpr double nan_ = std::numeric_limits<double>::quiet_NaN();
constexpr double Infini = 1e36;  // start of the extrema searches

int LigneCourante() {
  const Tgrandeur* i = ctx().grandeurs[cIndice];
  int32_t r = 0;
  if (!i || !ArrondiEntier(i->valeurCourante, r)) return -1;
  return r;
}

// The page whose constants are loaded: the one the recalculation or the binding is working on.
Tpage* PageEnCalcul() {
  auto& c = ctx();
  int32_t p = 0;
  if (const Tgrandeur* g = c.grandeurs[cIndicePage]; g && ArrondiEntier(g->valeurCourante, p) && p >= 1 &&
                                                        p <= c.NbrePages && c.pages[p])
    return c.pages[p].get();
  return c.pageCouranteP();
}

int NbreFFTCourant() {
  const Tpage* p = PageEnCalcul();
  return p ? p->NbreFFT : 0;
}

bool Experimentale(const Tgrandeur& g) { return g.fonct && g.fonct->genreC == g_experimentale; }
double FacteurSI(const Tgrandeur& g) { return reglages().UniteSI ? g.coeffSI : 1.0; }

// Rows of a quantity's bound column that may be read (within the page's rows).
int Lignes(const Tgrandeur* g) {
  if (!g || !g->valeur) return 0;
  return std::min(NmesCourant(), static_cast<int>(g->valeur->size()));
}

// Reloads the caller's row when a routine walked the rows, so that the rest of the expression sees its own row.
class GardeLigne {
public:
  GardeLigne() : ligne_(LigneCourante()) {}
  ~GardeLigne() {
    if (marche_) AffecteValeurLigne(std::max(ligne_, 0));
  }
  void Marche() { marche_ = true; }
  GardeLigne(const GardeLigne&) = delete;
  GardeLigne& operator=(const GardeLigne&) = delete;

private:
  int ligne_;
  bool marche_ = false;
};

// ---- aggregates over rows, pages, spectrum bins ----

struct Cumul {
  double mini = Infini, maxi = -Infini, somme = 0;
  // Spread by Welford's running mean and centred sum of squares, over the values less the first one: the sums of
  // squares of values with a large offset cancel to nothing.
  double decalage = 0, moyenne = 0, m2 = 0;
  int n = 0;
  void Ajoute(double v) {
    if (v < mini || std::isnan(v)) mini = v;
    if (v > maxi || std::isnan(v)) maxi = v;
    somme += v;
    if (n == 0) decalage = v;
    ++n;
    const double y = v - decalage, d = y - moyenne;
    moyenne += d / n;
    m2 += d * (y - moyenne);
  }
  // Mean and spread over the n values added.
  double Resultat(TCodeFonctionGlb code) const {
    switch (code) {
      case Minimum: return mini;
      case Maximum: return maxi;
      case Somme: case SommeFFT: return somme;
      case MoyenneAll: case MoyenneFFT: return somme / n;
      case EcartType: return n > 1 ? std::sqrt(m2 / (n - 1)) : nan_;
      default: return nan_;
    }
  }
};

// The quantity e reads alone when it is one that AffecteValeurLigne loads, else null: its rows can then be read
// from its column, as that loading would give them, without loading every other quantity at each row.
const Tgrandeur* QuantiteSeule(Pelement e) {
  if (!e || e->TypeElement != Grandeur || !e->Pvar) return nullptr;
  auto& c = ctx();
  for (int n = 0; n < c.Variab.Nbre; ++n)
    if (c.grandeurs[c.Variab.index[n]] == e->Pvar) return e->Pvar;
  return nullptr;
}

void StatLignes(Pelement e) {
  e->valeurGlb = nan_;
  const int N = NmesCourant();
  if (N < 2) return;
  const Tgrandeur* x0 = ctx().grandeurs[0];
  const TVecteur* x = x0 ? x0->valeur : nullptr;
  const int nx = x ? std::min(N, static_cast<int>(x->size())) : 0;
  int debut = 0, fin = N - 1;
  if (e->OperandDebut && nx > 0) {
    const double borne = ValeurElement(e->OperandDebut);
    while (debut < N - 2 && debut < nx && ((*x)[debut] < borne || std::isnan((*x)[debut]))) ++debut;
  }
  if (e->OperandFin && nx > 0) {
    const double borne = ValeurElement(e->OperandFin);
    fin = std::min(fin, nx - 1);
    while (fin > 0 && borne < (*x)[fin]) --fin;
  }
  if (fin < debut) std::swap(debut, fin);
  GardeLigne garde;
  garde.Marche();
  Cumul s;
  if (const Tgrandeur* g = QuantiteSeule(e->OperandGlb)) {
    const TVecteur* v = g->valeur;
    const bool si = reglages().UniteSI && g->fonct->genreC == g_experimentale;
    for (int r = debut; r <= fin; ++r) {
      double x = v && r >= 0 && static_cast<size_t>(r) < v->size() ? (*v)[r] : nan_;
      if (si) x *= g->coeffSI;
      s.Ajoute(x);
    }
  } else {
    for (int r = debut; r <= fin; ++r) {
      AffecteValeurLigne(r);
      s.Ajoute(ValeurElement(e->OperandGlb));
    }
  }
  // the mean of a single row between bounds is missing, as on a page of one row
  if (s.n < 2 && (e->CodeFglb == MoyenneAll || e->CodeFglb == EcartType)) return;
  e->valeurGlb = s.Resultat(e->CodeFglb);
}

void StatPages(Pelement e) {
  auto& c = ctx();
  e->valeurGlb = nan_;
  if (c.NbrePages < 1) return;
  Tpage* enCours = PageEnCalcul();
  Cumul s;
  for (int p = 1; p <= c.NbrePages; ++p) {
    if (!c.pages[p]) continue;
    AffecteConstParam(*c.pages[p]);
    s.Ajoute(ValeurElement(e->OperandGlb));
  }
  if (enCours) AffecteConstParam(*enCours);
  if (e->CodeFglb != MoyenneFFT && e->CodeFglb != SommeFFT) e->valeurGlb = s.Resultat(e->CodeFglb);
}

void StatFFT(Pelement e) {
  e->valeurGlb = nan_;
  const int N = NbreFFTCourant();
  if (N < 2) return;
  GardeLigne garde;
  garde.Marche();
  double somme = 0;
  for (int k = 0; k < N / 2; ++k) {
    AffecteValeurFrequence(k);
    somme += ValeurElement(e->OperandGlb);
  }
  e->valeurGlb = e->CodeFglb == MoyenneFFT ? somme / N : somme;
}

// ---- periods ----

struct Periodes {
  const TVecteur& y;
  int N;
  double niveau = nan_;
  bool montant = true;
  int debut = 0, fin = 0;  // window [debut, fin)
  int premier = 0, dernier = 0;
  int nbre = 0;
  bool trouvee = false;

  // First row after the next crossing of the level in the current direction (at most N); missing rows skipped.
  int Suivante(int r) const {
    if (montant) {
      while (r < N && (std::isnan(y[r]) || y[r] >= niveau)) ++r;
      while (r < N && (std::isnan(y[r]) || y[r] < niveau)) ++r;
    } else {
      while (r < N && (std::isnan(y[r]) || y[r] <= niveau)) ++r;
      while (r < N && (std::isnan(y[r]) || y[r] > niveau)) ++r;
    }
    return r;
  }

  // Narrows the window to whole periods; with several ones unless only one is wanted.
  void Fenetre(bool une) {
    double mini = Infini, maxi = -Infini;
    for (int r = 0; r < N; ++r) {
      // A missing value must not spoil the level of the others.
      if (std::isnan(y[r])) continue;
      mini = std::min(mini, y[r]);
      maxi = std::max(maxi, y[r]);
    }
    if (std::isnan(niveau)) niveau = mini <= maxi ? (mini + maxi) / 2 : nan_;
    debut = 0;
    fin = N;
    if (std::isnan(niveau)) return;
    montant = y[0] < niveau || std::isnan(y[0]);
    int r = 0;
    if (montant)
      while (r < N && (y[r] < niveau || std::isnan(y[r]))) ++r;
    else
      while (r < N && (y[r] > niveau || std::isnan(y[r]))) ++r;
    if (r == 0) montant = y[1] > niveau || std::isnan(y[1]);
    premier = r;
    if (premier >= N) return;
    int d = Suivante(premier);
    dernier = d;
    nbre = 1;
    d -= premier;
    if (!une)
      while (dernier < N && N - 2 * d > dernier) {
        const int s = Suivante(dernier);
        if (s >= N) break;
        dernier = s;
        ++nbre;
      }
    if (dernier >= N) return;
    trouvee = true;
    debut = premier;
    fin = dernier;
  }
};

// Abscissa of row r corrected to the crossing of the level between rows r - 1 and r; a fault keeps x[r].
double Croisement(const TVecteur& x, const TVecteur& y, int r, double niveau) {
  const double t = x[r];
  if (r <= 0) return t;
  const double c = t - (x[r] - x[r - 1]) * (y[r] - niveau) / (y[r] - y[r - 1]);
  return isReelValide(c) ? c : t;
}

double PhaseRelative(const Periodes& p, const TVecteur& x, const TVecteur& z, int N, double t0, double t1) {
  double mini = Infini, maxi = -Infini;
  for (int r = 0; r < N; ++r)
    if (!std::isnan(z[r])) {
      mini = std::min(mini, z[r]);
      maxi = std::max(maxi, z[r]);
    }
  if (!(mini <= maxi)) return nan_;
  const double niveau = (mini + maxi) / 2;
  Periodes q{z, N};
  q.niveau = niveau;
  q.montant = p.montant;
  const int r = q.Suivante(0);
  if (r >= N) return nan_;
  const double t2 = Croisement(x, z, r, niveau);
  double phi = (t2 - t0) / (t1 - t0);
  if (phi > 0.5) phi -= 1;
  if (phi < -0.5 || std::isnan(phi)) phi += 1;
  return reglages().AngleEnDegre ? phi * 360 : phi * 2 * std::numbers::pi;
}

double PositionZero(Pelement e, int N, int mode) {
  GardeLigne garde;
  garde.Marche();
  auto f = [&](int r) {
    AffecteValeurLigne(r);
    return ValeurElement(e->OperandGlb);
  };
  int trouve = -1;
  if (mode >= 3) {
    double meilleur = mode == 3 ? Infini : -Infini;
    for (int r = 0; r < N; ++r) {
      const double v = f(r);
      if ((mode == 3 ? v < meilleur : v > meilleur) || std::isnan(v)) {
        meilleur = v;
        trouve = r;
      }
    }
  } else {
    double avant = f(0);
    for (int r = 1; r <= N - 2 && trouve < 0; ++r) {
      const double v = f(r);
      const double produit = avant * v;
      const bool croise = produit <= 0 || std::isnan(produit);
      if (mode == 0 && croise) trouve = std::fabs(v) > std::fabs(avant) || std::isnan(v) ? r - 1 : r;
      else if (mode == 1 && croise && avant < v) trouve = r;
      else if (mode == 2 && croise && (avant > v || std::isnan(produit))) trouve = r;
      avant = v;
    }
  }
  if (trouve < 0) return nan_;
  AffecteValeurLigne(trouve);
  return e->varx->valeurCourante;
}

// The search mode of POS is latched the first time, before the node's cache starts holding results.
int ModePosition(Pelement e) {
  if (e->valeurInitDer == 0) {
    int32_t m = 0;
    if (!ArrondiEntier(e->valeurGlb, m) || m < 0 || m > 4) m = 0;
    e->valeurInitDer = m + 1;
  }
  return static_cast<int>(e->valeurInitDer) - 1;
}

void StatPeriodes(Pelement e) {
  const TCodeFonctionGlb code = e->CodeFglb;
  const int mode = code == Position ? ModePosition(e) : 0;
  e->valeurGlb = nan_;
  Tgrandeur& g = *e->varx;
  const int N = Lignes(&g);
  if (N < 2) return;
  const TVecteur& y = *g.valeur;
  if (code == Position) {
    e->valeurGlb = PositionZero(e, N, mode);
    return;
  }
  if (code == Surface) {
    if (!e->vary || Lignes(e->vary) < N) return;
    e->valeurGlb = AireCycle(y, *e->vary->valeur, N) * FacteurSI(g) * FacteurSI(*e->vary);
    return;
  }
  if (code == EfficaceAll) {
    double s2 = 0;
    for (int r = 0; r < N; ++r) s2 += y[r] * y[r];
    e->valeurGlb = std::sqrt(s2 / N) * FacteurSI(g);
    return;
  }
  Periodes p{y, N};
  if ((code == Frequence || code == Phase) && e->OperandFin) p.niveau = ValeurElement(e->OperandFin);
  p.Fenetre(code == Phase);
  if (code == Moyenne || code == Efficace) {
    double s = 0, s2 = 0;
    for (int r = p.debut; r < p.fin; ++r) {
      s += y[r];
      s2 += y[r] * y[r];
    }
    const int n = p.fin - p.debut;
    e->valeurGlb = (code == Moyenne ? s / n : std::sqrt(s2 / n)) * FacteurSI(g);
    return;
  }
  // A signal that never crosses its level has no period.
  const Tgrandeur* g0 = ctx().grandeurs[0];
  if (!p.trouvee || !g0 || Lignes(g0) < N) return;
  const TVecteur& x = *g0->valeur;
  const double t0 = Croisement(x, y, p.premier, p.niveau);
  const double t1 = p.dernier < N - 1 ? Croisement(x, y, p.dernier, p.niveau) : x[p.dernier];
  if (code == Frequence) {
    e->valeurGlb = t1 > t0 ? p.nbre / (t1 - t0) : nan_;
  } else if (code == Phase && e->vary && Lignes(e->vary) >= N) {
    e->valeurGlb = PhaseRelative(p, x, *e->vary->valeur, N, t0, t1);
  }
}

void StatPagesConstante(Pelement e) {
  auto& c = ctx();
  const TCodeFonctionGlb code = e->CodeFglb;
  const int mode = code == Position ? ModePosition(e) : 0;
  e->valeurGlb = nan_;
  const int P = std::min(c.NbrePages, MaxPages);
  if (P < 1) return;
  const Tgrandeur* ref = c.Const.Nbre > 0 && c.grandeurs[c.Const.index[0]] ? c.grandeurs[c.Const.index[0]] : e->varx;
  double mini = Infini, maxi = -Infini, refMini = nan_, refMaxi = nan_, s = 0, s2 = 0;
  for (int p = 1; p <= P; ++p) {
    const double v = e->varx->valeurPage[p];
    // Both extrema see every page: with "else" the first page could never be the maximum.
    if (v < mini || std::isnan(v)) {
      mini = v;
      refMini = ref->valeurPage[p];
    }
    if (v > maxi) {
      maxi = v;
      refMaxi = ref->valeurPage[p];
    }
    s += v;
    s2 += v * v;
  }
  switch (code) {
    case Moyenne: e->valeurGlb = s / P; break;
    case Efficace: case EfficaceAll: e->valeurGlb = std::sqrt(s2 / P); break;
    case Position: e->valeurGlb = mode == 2 || mode == 3 ? refMini : refMaxi; break;
    default: break;
  }
}

void PenteOrigine(Pelement e) {
  e->valeurGlb = nan_;
  if (!e->varx || !e->vary) return;
  const int N = std::min(Lignes(e->varx), Lignes(e->vary));
  if (N < 2) return;
  const TVecteur& x = *e->varx->valeur;
  const TVecteur& y = *e->vary->valeur;
  double sx = 0, sy = 0;
  for (int r = 0; r < N; ++r) {
    sx += x[r];
    sy += y[r];
  }
  const double mx = sx / N, my = sy / N;
  // Centred sums: the same slope as the raw-sum form, without its cancellation.
  double sxx = 0, sxy = 0;
  for (int r = 0; r < N; ++r) {
    sxx += (x[r] - mx) * (x[r] - mx);
    sxy += (x[r] - mx) * (y[r] - my);
  }
  const double pente = sxy / sxx;
  if (e->CodeFglb == Pente) e->valeurGlb = pente * FacteurSI(*e->vary) / FacteurSI(*e->varx);
  else e->valeurGlb = (my - mx * pente) * FacteurSI(*e->vary);
}

void Initiale(Pelement e) {
  e->valeurGlb = nan_;
  const int N = Lignes(e->varx);
  const TVecteur* v = N > 0 ? e->varx->valeur : nullptr;
  for (int r = 0; r < N; ++r)
    if (!std::isnan((*v)[r])) {
      e->valeurGlb = (*v)[r] * (Experimentale(*e->varx) ? FacteurSI(*e->varx) : 1.0);
      return;
    }
}

void CalculPage(Pelement e) {
  switch (e->CodeFglb) {
    case Minimum: case MoyenneAll: case Somme: case EcartType: case Maximum:
      if (e->typeGlb == Variable) StatLignes(e);
      else StatPages(e);
      break;
    case MoyenneFFT: case SommeFFT:
      if (e->typeGlb == Variable) StatFFT(e);
      else StatPages(e);
      break;
    case Position: case Moyenne: case Efficace: case EfficaceAll: case Frequence: case Phase: case Surface:
      if (!e->varx) e->valeurGlb = nan_;
      else if (e->varx->genreG == Variable) StatPeriodes(e);
      else StatPagesConstante(e);
      break;
    case Initial: Initiale(e); break;
    case Pente: case Origine: PenteOrigine(e); break;
    default: break;
  }
}

// ---- per-row functions ----

double Newton(Pelement e, Tgrandeur& inconnue, double x) {
  const double tol = std::max(std::fabs(x) * 1e-8, 1e-15);
  auto f = [&](double v) {
    inconnue.valeurCourante = v;
    return ValeurElement(e->OperandGlb);
  };
  try {
    double fx = f(x);
    double f2 = fx * fx;
    if (f2 <= tol) return x;
    double pas = fx / ValeurElement(e->OperandDer);
    for (int iter = 0; iter < 12; ++iter) {
      x -= pas;
      fx = f(x);
      if (fx * fx > f2) {
        double recul = pas;
        for (int m = 0; m < 5 && fx * fx > f2; ++m) {
          recul /= 3;
          x += recul;
          fx = f(x);
        }
        if (fx * fx > f2) return nan_;
      }
      f2 = fx * fx;
      if (f2 <= tol) return x;
      pas = fx / ValeurElement(e->OperandDer);
      if (!isReelValide(pas)) return nan_;
    }
  } catch (...) {
  }
  return nan_;
}

double Resout(Pelement e) {
  Tgrandeur* inconnue = e->vary;
  if (!inconnue || !e->OperandGlb || !e->OperandDer) return nan_;
  double lo = nan_, hi = nan_, x;
  try {
    if (e->OperandDebut) lo = ValeurElement(e->OperandDebut);
    if (e->OperandFin) hi = ValeurElement(e->OperandFin);
  } catch (...) {
    return nan_;
  }
  if (!e->OperandDebut) {
    x = inconnue->valeurCourante;
    const int r = LigneCourante();
    if (std::isnan(x) && inconnue->genreG == Variable && r > 0 && inconnue->valeur &&
        r - 1 < static_cast<int>(inconnue->valeur->size()))
      x = (*inconnue->valeur)[r - 1];
  } else {
    x = e->OperandFin ? (lo + hi) / 2 : lo;
  }
  if (std::isnan(x)) {
    for (int s = 0; s < 4 && std::isnan(x); ++s)
      x = Newton(e, *inconnue, (2 * services().aleatoire->Uniforme() - 1) * PuissanceDix(s));
  } else {
    x = Newton(e, *inconnue, x);
  }
  if (e->OperandDebut && e->OperandFin && (x < std::min(lo, hi) || x > std::max(lo, hi))) x = nan_;
  inconnue->valeurCourante = x;
  return x;
}

double Integrande(Pelement e, int k) {
  AffecteValeurLigne(k);
  return ValeurElement(e->OperandGlb);
}

// The integrand's program over the rows by blocks, the same numbers as Integrande gives; false when its tree does
// not flatten.
bool ProgrammeIntegrande(Pelement e, TProgramme& p) {
  if (!e->OperandGlb) return false;
  auto& c = ctx();
  const bool si = reglages().UniteSI;
  for (int n = 0; n < c.Variab.Nbre; ++n)
    if (const Tgrandeur* g = c.grandeurs[c.Variab.index[n]]) p.Colonne(g, g->valeur, g->ValIncert, g->CoeffColonneSI(si));
  if (const Tgrandeur* i = c.grandeurs[cIndice]) p.IndiceLigne(i);
  p.Ajoute(e->OperandGlb);
  return p.ParLignes();
}

// Rows 0..N-1 of the integrand into y.
void IntegrandeLignes(TProgramme& p, int N, double* y) {
  for (int debut = 0; debut < N; debut += TProgramme::TailleBloc) {
    const int m = std::min(TProgramme::TailleBloc, N - debut);
    p.ExecuteLignes(0, debut, m);
    std::copy_n(p.ResultatLignes(0), m, y + debut);
  }
}

// The integrand at rows 0..N-1 into y by blocks of rows; false, with nothing computed, when its tree does not
// flatten. The rows loaded are left to the caller's GardeLigne.
bool IntegrandeParBlocs(Pelement e, int N, double* y) {
  TProgramme p;
  if (!ProgrammeIntegrande(e, p)) return false;
  IntegrandeLignes(p, N, y);
  return true;
}

// Trapezoid from u to X[r1] (gauche) or from X[r0] to u, on the straight line through rows r0 and r1.
double Bout(const double* X, double y0, double y1, int r0, int r1, double u, bool gauche) {
  // A bound on a sample: nothing to add, even next to a missing value.
  if (u == (gauche ? X[r1] : X[r0])) return 0;
  const double yu = y0 + (y1 - y0) * (u - X[r0]) / (X[r1] - X[r0]);
  return gauche ? (X[r1] - u) * (yu + y1) / 2 : (u - X[r0]) * (y0 + yu) / 2;
}

// The integrand's values on the page and their running trapezoid sums, built at row 0 and used while the rows
// follow one another: a row-by-row column then costs one pass instead of one pass per row.
struct CacheIntegrale {
  uint64_t generation = 0;  // of the context whose tree and column these are
  Pelement noeud = nullptr;
  const TVecteur* colonne = nullptr;
  int N = 0, derniere = -1;
  double facteur = 1;
  bool trie = false;
  TVecteur X, Y, S;
  std::vector<int> mauvais;  // running count of trapezoids that are not finite
  int sommes = 0;            // S and mauvais hold rows 0..sommes-1: made as far as the bounds reach
  double a = nan_, b = nan_, resultat = nan_;
};
// One set per thread: formulas may be computed off the main thread.
thread_local std::array<CacheIntegrale, 4> gCaches;
thread_local int gProchainCache = 0;

// The abscissa is a number at every row and never decreases (a NaN fails the comparison). Every row of a page is
// read: eight rows at a time into four masks of the pairs out of order, looked at every 1,024 rows.
bool Croissante(const double* X, int N) {
  if (N > 0 && std::isnan(X[0])) return false;
  int k = 1;
#if defined(__SSE2__)
  while (k + 8 <= N) {
    const int fin = std::min(N - 8, k + 1024);
    __m128d m0 = _mm_setzero_pd(), m1 = m0, m2 = m0, m3 = m0;
    for (; k <= fin; k += 8) {
      m0 = _mm_or_pd(m0, _mm_cmpnle_pd(_mm_loadu_pd(X + k - 1), _mm_loadu_pd(X + k)));
      m1 = _mm_or_pd(m1, _mm_cmpnle_pd(_mm_loadu_pd(X + k + 1), _mm_loadu_pd(X + k + 2)));
      m2 = _mm_or_pd(m2, _mm_cmpnle_pd(_mm_loadu_pd(X + k + 3), _mm_loadu_pd(X + k + 4)));
      m3 = _mm_or_pd(m3, _mm_cmpnle_pd(_mm_loadu_pd(X + k + 5), _mm_loadu_pd(X + k + 6)));
    }
    if (_mm_movemask_pd(_mm_or_pd(_mm_or_pd(m0, m1), _mm_or_pd(m2, m3))) != 0) return false;
  }
#endif
  for (; k < N; ++k)
    if (!(X[k - 1] <= X[k])) return false;
  return true;
}

void Limites(const double* X, int N, bool trie, double a, double b, int& i, int& j) {
  if (trie) {
    i = std::min<int>(N - 1, static_cast<int>(std::lower_bound(X, X + N, a) - X));
    j = std::max(0, static_cast<int>(std::upper_bound(X, X + N, b) - X) - 1);
    return;
  }
  i = 0;
  while (i < N - 1 && (X[i] < a || std::isnan(X[i]))) ++i;
  j = N - 1;
  // Down to row 0, not 1: a bound inside the first interval is then the piece between the bounds.
  while (j > 0 && X[j] > b) --j;
}

// The running sums up to row j at least.
void Sommes(CacheIntegrale& c, int j) {
  if (c.sommes == 0) {
    c.S[0] = 0;
    c.mauvais[0] = 0;
    c.sommes = 1;
  }
  for (int k = c.sommes; k <= j; ++k) {
    const double t = (c.X[k] - c.X[k - 1]) * (c.Y[k - 1] + c.Y[k]) / 2;
    const bool bon = isReelValide(t);
    c.S[k] = c.S[k - 1] + (bon ? t : 0);
    c.mauvais[k] = c.mauvais[k - 1] + (bon ? 0 : 1);
  }
  c.sommes = std::max(c.sommes, j + 1);
}

// The integral over [a, b] from rows i..j of the samples (as Limites gives them), the sum of the trapezoids
// between rows i and j given by somme(i, j).
template <class Somme>
double Trapezes(const double* X, const double* Y, int N, int i, int j, double a, double b, Somme somme) {
  // Both bounds inside one interval: the piece between them only.
  if (i > j && i > 0) {
    const double ya = Y[i - 1] + (Y[i] - Y[i - 1]) * (a - X[i - 1]) / (X[i] - X[i - 1]);
    const double yb = Y[i - 1] + (Y[i] - Y[i - 1]) * (b - X[i - 1]) / (X[i] - X[i - 1]);
    return (b - a) * (ya + yb) / 2;
  }
  double s = 0;
  if (i > 0) s += Bout(X, Y[i - 1], Y[i], i - 1, i, a, true);
  if (j > i) s += somme(i, j);
  if (j < N - 1) s += Bout(X, Y[j], Y[j + 1], j, j + 1, b, false);
  return s;
}

double Trapezes(CacheIntegrale& c, double a, double b) {
  int i, j;
  Limites(c.X.data(), c.N, c.trie, a, b, i, j);
  return Trapezes(c.X.data(), c.Y.data(), c.N, i, j, a, b, [&c](int i, int j) {
    Sommes(c, j);
    return c.mauvais[j] > c.mauvais[i] ? nan_ : c.S[j] - c.S[i];
  });
}

// The integral over [a, b] computed for one row alone, reading the integrand only as far as the bounds reach: the
// same running sums from row 0 as the cache makes, without keeping them.
double TrapezesSeuls(const double* X, int N, TProgramme& integrande, double a, double b) {
  thread_local TVecteur Y;
  int i, j;
  Limites(X, N, Croissante(X, N), a, b, i, j);
  const int lignes = std::min(N, std::max(i, j + 1) + 1);
  Y.resize(static_cast<size_t>(lignes));
  IntegrandeLignes(integrande, lignes, Y.data());
  return Trapezes(X, Y.data(), N, i, j, a, b, [&](int i, int j) {
    double S = 0, Si = 0;
    int mauvais = 0, mauvaisI = 0;
    for (int k = 1; k <= j; ++k) {
      const double t = (X[k] - X[k - 1]) * (Y[k - 1] + Y[k]) / 2;
      const bool bon = isReelValide(t);
      S = S + (bon ? t : 0);
      mauvais += bon ? 0 : 1;
      if (k == i) {
        Si = S;
        mauvaisI = mauvais;
      }
    }
    return mauvais > mauvaisI ? nan_ : S - Si;
  });
}

CacheIntegrale& Prepare(Pelement e, const Tgrandeur& v, int N, double facteur) {
  CacheIntegrale* c = nullptr;
  for (auto& k : gCaches)
    if (k.noeud == e) c = &k;
  if (!c) {
    c = &gCaches[gProchainCache];
    gProchainCache = (gProchainCache + 1) % static_cast<int>(gCaches.size());
  }
  c->generation = ctx().Generation;
  c->noeud = e;
  c->colonne = v.valeur;
  c->N = N;
  c->facteur = facteur;
  c->derniere = 0;
  c->a = c->b = c->resultat = nan_;
  c->X.assign(v.valeur->begin(), v.valeur->begin() + N);
  if (facteur != 1)
    for (double& x : c->X) x *= facteur;
  c->trie = Croissante(c->X.data(), N);
  c->Y.resize(N);
  if (!IntegrandeParBlocs(e, N, c->Y.data()))
    for (int k = 0; k < N; ++k) c->Y[k] = Integrande(e, k);
  c->S.resize(N);
  c->mauvais.resize(N);
  c->sommes = 0;
  return *c;
}

// seule: the value for the current row alone, the sweep not kept (bounds the same on every row).
double IntegraleBornee(Pelement e, bool seule = false) {
  Tgrandeur* v = e->varx;
  const int N = Lignes(v);
  if (N < 2 || !e->OperandDebut || !e->OperandFin) return nan_;
  const int ligne = LigneCourante();
  GardeLigne garde;
  try {
    double a = ValeurElement(e->OperandDebut), b = ValeurElement(e->OperandFin);
    double signe = 1;
    if (b < a) {
      std::swap(a, b);
      signe = -1;
    }
    const double facteur = reglages().UniteSI && v->coeffSI != 1 ? v->coeffSI : 1.0;
    if (TProgramme p; seule && facteur == 1 && ProgrammeIntegrande(e, p)) {
      garde.Marche();
      return signe * TrapezesSeuls(v->valeur->data(), N, p, a, b);
    }
    CacheIntegrale* c = nullptr;
    const uint64_t generation = ctx().Generation;
    for (auto& k : gCaches)
      if (k.generation == generation && k.noeud == e && k.colonne == v->valeur && k.N == N && k.facteur == facteur &&
          ligne >= 1 && (ligne == k.derniere || ligne == k.derniere + 1))
        c = &k;
    if (!c) {
      garde.Marche();
      c = &Prepare(e, *v, N, facteur);
    }
    // The last row closes the sweep: a later edit of the page must not find these sums again.
    c->derniere = ligne >= N - 1 ? -2 : ligne;
    if (!(a == c->a && b == c->b)) {
      c->a = a;
      c->b = b;
      c->resultat = Trapezes(*c, a, b);
    }
    return signe * c->resultat;
  } catch (const std::exception& ex) {
    ctx().MessageErreurCalcul = ex.what();
  } catch (...) {
  }
  OublieCacheIntegrales();
  return nan_;
}

double IntegraleVariableMuette(Pelement e) {
  Tgrandeur* muette = e->varx;
  if (!muette || !e->OperandDebut || !e->OperandFin) return nan_;
  try {
    const double a = ValeurElement(e->OperandDebut), b = ValeurElement(e->OperandFin);
    auto f = [&](double t) {
      muette->valeurCourante = t;
      return ValeurElement(e->OperandGlb);
    };
    double h = (b - a) / 2;
    double T = h * (f(a) + 2 * f((a + b) / 2) + f(b)) / 2;
    for (int n = 1; n <= 100;) {
      n *= 2;
      h /= 2;
      double V = 0;
      for (int k = 1; k <= n; ++k) V += f(a + h * (2 * k - 1));
      V *= h;
      const double D = std::fabs(V - T / 2);
      T = T / 2 + V;
      if (D < T / 1000) break;
    }
    return T;
  } catch (...) {
    return nan_;
  }
}

double DeriveeLigne(Pelement e, bool seconde) {
  if (!e->varx || !e->vary) return nan_;
  const int N = std::min(Lignes(e->varx), Lignes(e->vary));
  const int r = LigneCourante();
  if (r < 0 || r >= N) return nan_;
  int degre, nbre;
  ParametresDerivee(e->OperandGlb, e->OperandDebut, degre, nbre);
  const TVecteur &x = *e->varx->valeur, &y = *e->vary->valeur;
  return seconde ? DeriveeSecondePoint(x, y, r, nbre, degre, N) : DeriveePoint(x, y, r, nbre, degre, N);
}

double Arrondi(double v, bool& ok) {
  int32_t n = 0;
  ok = ok && ArrondiEntier(v, n);
  return n;
}

double ParLigne(Pelement e) {
  auto val = [](Pelement p) { return p ? ValeurElement(p) : nan_; };
  const double xv = e->varx ? e->varx->valeurCourante : nan_;
  switch (e->CodeFglb) {
    case cCnp: {
      bool ok = true;
      const int n = static_cast<int>(Arrondi(val(e->OperandGlb), ok));
      const int k = static_cast<int>(Arrondi(val(e->OperandDebut), ok));
      return ok ? Combinaisons(n, k) : nan_;
    }
    case cCreneau: case cTriangle: {
      const double a = val(e->OperandGlb), b = val(e->OperandDebut);
      double r = val(e->OperandFin);
      if (std::isnan(r)) r = 0.5;
      return e->CodeFglb == cCreneau ? SignalCreneau(a, b, r) : SignalTriangle(a, b, r);
    }
    case Equation: return Resout(e);
    case Derivee: return DeriveeLigne(e, false);
    case DeriveeSeconde: return DeriveeLigne(e, true);
    case IntegraleDefinie: return IntegraleBornee(e);
    case IntegraleMuette: return IntegraleVariableMuette(e);
    case FonctionPage: {
      int32_t n = 0;
      const Tgrandeur* g = ctx().grandeurs[cIndicePage];
      if (!g || !g->valeur || !ArrondiEntier(val(e->OperandGlb), n) || n < 0 ||
          n >= static_cast<int>(g->valeur->size()))
        return nan_;
      return (*g->valeur)[n];
    }
    case cPoisson: return LoiPoisson(xv, val(e->OperandGlb));
    case cGauss: return DensiteGauss(xv, val(e->OperandGlb), val(e->OperandDebut));
    case dGaussMean: return DensiteGaussDm(xv, val(e->OperandGlb), val(e->OperandDebut));
    case dGaussSigma: return DensiteGaussDs(xv, val(e->OperandGlb), val(e->OperandDebut));
    case cBinomial: {
      bool ok = true;
      const int n = static_cast<int>(Arrondi(val(e->OperandGlb), ok));
      const int k = static_cast<int>(Arrondi(val(e->OperandDebut), ok));
      return ok ? LoiBinomiale(n, k, xv) : nan_;
    }
    case cBessel: return FonctionBesselJ(val(e->OperandDebut), val(e->OperandGlb));
    case cPeigne: return SignalPeigne(val(e->OperandDebut), val(e->OperandGlb));
    case cPhaseModulo: return ModuloIntervalle(xv, val(e->OperandGlb), val(e->OperandDebut));
    case PythonVar: case PythonConst: return xv;
    default: return e->valeurGlb;
  }
}
}  // namespace

int NmesCourant() {
  const Tgrandeur* n = ctx().grandeurs[cNpoints];
  int32_t r = 0;
  if (!n || !ArrondiEntier(n->valeurCourante, r) || r < 0) return 0;
  return std::min(r, MaxLignes);
}

void OublieCacheIntegrales() {
  for (auto& c : gCaches) c = CacheIntegrale{};
}

void FinBalayageIntegrale(Pelement e) {
  for (auto& c : gCaches)
    if (c.noeud == e) c.derniere = -2;
}

void AffecteValeurFrequence(int k) {
  auto& c = ctx();
  const bool si = reglages().UniteSI;
  auto lit = [k](const TVecteur* v) { return v && k >= 0 && static_cast<size_t>(k) < v->size() ? (*v)[k] : nan_; };
  for (int n = 0; n < c.Variab.Nbre; ++n) {
    Tgrandeur* g = c.grandeurs[c.Variab.index[n]];
    if (!g) continue;
    if (g->valeurA) {
      g->valeurCourante = lit(g->valeurA);
    } else {
      g->valeurCourante = lit(g->valeur);
      g->valeurCourante *= g->CoeffColonneSI(si);
    }
  }
  if (Tgrandeur* i = c.grandeurs[cIndice]) i->valeurCourante = k;
  if (Tgrandeur* f = c.grandeurs[cFrequence]) f->valeurCourante = lit(f->valeur);
}

double ValeurFonctionGlb(Pelement e) {
  if (LigneCourante() == 0) CalculPage(e);
  return ParLigne(e);
}

double IntegraleBorneeSeule(Pelement e) {
  if (LigneCourante() == 0) CalculPage(e);
  return IntegraleBornee(e, true);
}
