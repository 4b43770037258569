// Graphical models: setting the kind, start values from the data, exchange with the page's parameters, and the
// "VAREVO" sub-section of old documents (the points and the dragged point: ModeleGrPoints.cpp).
#include "fit/ModeleGr.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <utility>

#include "base/Reglages.h"
#include "data/Sauvegarde.h"
#include "data/TableGrandeurs.h"
#include "fit/ModeleGrCommun.h"
#include "fit/OptionsModele.h"
#include "numeric/Noyaux.h"
#include "numeric/Systeme.h"
#include "signal/Derivees.h"
#include "signal/Fft.h"
#include "text/LectureNombre.h"

namespace {

using modelegr::demiTour;
using modelegr::E;
using modelegr::fini;
using modelegr::Pi;

// The fractional part, of the sign of its argument.
double frac(double v) { return v - std::trunc(v); }

// The columns of the two quantities on the current page, or nothing; on a graph of one point per page, the pages'
// values (nothing there may be moved).
struct Tcolonnes {
  // Null means that no usable pair of columns was found. On a page, x and xModifiable are the same
  // column; on a per-page graph xModifiable stays null, which blocks any shift of the abscissas.
  const TVecteur* x = nullptr;
  TVecteur* xModifiable = nullptr;
  const TVecteur* y = nullptr;
  int n = 0;  // rows that both columns hold
  TcodeGrandeur codeX = grandeurInconnue;
  // Storage behind x and y on a per-page graph. The pointers then aim inside this same object, so
  // a filled Tcolonnes must be passed by reference: a copy would still point at the original's
  // vectors.
  TVecteur xPages, yPages;
};

void Colonnes(Tcolonnes& c, const std::string& nX, const std::string& nY, bool parPage) {
  c = Tcolonnes{};
  auto& ct = ctx();
  if (parPage) {
    const TcodeGrandeur cx = IndexNom(nX), cy = IndexNom(nY);
    if (cx == grandeurInconnue || cy == grandeurInconnue) return;
    // by abscissa, pages without one last: the start values read the points in the graph's order
    std::vector<std::pair<double, double>> points;
    for (int p = 1; p <= ct.NbrePages; ++p)
      if (ct.pages[static_cast<size_t>(p)])
        points.emplace_back(ct.page(p).ValeurParametre(cx), ct.page(p).ValeurParametre(cy));
    // Two pages without a finite abscissa compare as equal and keep their page order; a bare "<"
    // on NaN would not be a valid ordering for the sort. For example 3, NaN, 1 becomes 1, 3, NaN.
    std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) {
      return std::isfinite(a.first) && (!std::isfinite(b.first) || a.first < b.first);
    });
    for (const auto& [vx, vy] : points) {
      c.xPages.push_back(vx);
      c.yPages.push_back(vy);
    }
    c.x = &c.xPages;
    c.y = &c.yPages;
    c.n = static_cast<int>(c.xPages.size());
    return;
  }
  Tpage* page = ct.pageCouranteP();
  if (!page) return;
  // Gives null for an unknown name or a quantity that is not a per-row variable. The code is
  // written even when the column is refused.
  auto colonne = [&](const std::string& nom, TcodeGrandeur& code) -> TVecteur* {
    code = IndexNom(nom);
    if (code < 0 || code >= MaxGrandeurs || !grandeur(code) || grandeur(code)->genreG != Variable) return nullptr;
    return page->ValeurVar[code].get();
  };
  TcodeGrandeur cy;
  c.xModifiable = colonne(nX, c.codeX);
  c.x = c.xModifiable;
  c.y = colonne(nY, cy);
  if (!c.x || !c.y) {
    // One missing column clears both, so callers need to test x alone.
    c = Tcolonnes{};
    return;
  }
  // A negative row count is raised to 0 before the cast, since as size_t it would turn into a huge
  // number and drop out of the minimum.
  c.n = static_cast<int>(std::min({c.x->size(), c.y->size(), static_cast<size_t>(std::max(page->nmes(), 0))}));
}

// The least-squares line v = pente·u + ordonnee over the rows whose pair (u, v) the function gives.
struct Tdroite {
  double pente = NAN, ordonnee = NAN;
  int n = 0;
};
// The function returns false to leave a row out, and n counts the rows really used. With fewer
// than two rows the line stays NAN; with identical abscissas suu is 0 and the slope is not finite,
// so callers must check n or the result.
template <class F>
Tdroite MoindresCarres(int a, int b, F paire) {
  // one pass with running means (the pairs may be costly: logarithms of a million rows)
  double mu = 0, mv = 0, suu = 0, suv = 0;
  int n = 0;
  for (int i = a; i <= b; ++i) {
    double u, v;
    if (!paire(i, u, v)) continue;
    ++n;
    // The deviation from the old mean times the deviation from the new one gives the exact
    // increment of the sum, so du must be taken before mu moves. For (1, 1) then (3, 5): du = 2,
    // mu = 2, mv = 3, suu = 2, suv = 4, hence slope 2 and intercept 3 - 2·2 = -1.
    const double du = u - mu;
    mu += du / n;
    mv += (v - mv) / n;
    suu += du * (u - mu);
    suv += du * (v - mv);
  }
  Tdroite d;
  d.n = n;
  if (n < 2) return d;
  d.pente = suv / suu;
  d.ordonnee = mv - d.pente * mu;
  return d;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// kind

void TmodeleGr::Init(TgenreModeleGr genre, IGrapheModeleGr* graphe, int ordonnee, int numero) {
  Graphe = graphe;
  Genre = GenreModeleValide(genre) ? genre : mgAffine;
  numeroModele = numero >= 1 && numero <= 4 ? numero : 1;
  // Without a graph the count is 0, and the world and both quantity names keep their earlier
  // values; an ordinate setting out of range falls back to 1.
  const int nbre = graphe ? graphe->NbreOrdonnee() : 0;
  const int k = ordonnee >= 1 && ordonnee <= nbre ? ordonnee : 1;
  if (graphe && nbre >= 1) {
    mondeGr = graphe->Monde(k);
    nX = graphe->NomX(k);
    nY = graphe->NomY(k);
  }
  if (Genre == mgQualite && graphe) graphe->PassageEnRadian();
  // The last argument tells whether a candidate name is already taken: among the global parameters
  // on a per-page graph, otherwise among the page's own.
  const TlignesModeleGr l = LignesModeleGr(Genre, nX, nY, numeroModele, OptionsLignesCourantes(),
                                           [this, graphe](const std::string& nom) {
                                             return graphe && graphe->ParPage() ? NomParametreGlbPris(nom, numeroModele)
                                                                                : NomParametrePris(nom, numeroModele);
                                           });
  nomParam = l.nomParam;
  Expression = l.lignes;
  origineDeplacee = false;
}

// ---------------------------------------------------------------------------------------------------------------
// start values

void TmodeleGr::InitialiseParametre(int& debut, int& fin, bool changeDebutDemande) {
  // The permission depends on the kind of model 1 of the variables graph, not on the kind of this
  // model.
  const bool changeDebut = changeDebutDemande && (ModeleGr(1).Genre == mgEchelon || ModeleGr(1).Genre == mgRadio);
  // Each step runs only if the one before succeeded. A failed calculation may already have
  // overwritten some parameters, so modeleOK has to be read before they are used.
  modeleOK = calculeDepart(debut, fin, changeDebut);
  if (modeleOK) modeleOK = affecteTout();
  if (modeleOK) PlacePixels();
}

// Works in three stages: find the columns and trim the rows, gather the extremes, then apply the
// rule of the kind. It fills the parameters and, for some kinds, the abscissas where points are to
// lie. False means that the data do not suit the kind.
bool TmodeleGr::calculeDepart(int& debut, int& fin, bool changeDebutDemande) {
  origineDeplacee = false;
  suiviX2_ = false;
  Tcolonnes col;
  Colonnes(col, nX, nY, Graphe && Graphe->ParPage());
  Tpage* page = ctx().pageCouranteP();
  if (!col.x || !page || col.n < 1) return false;
  const TVecteur &xv = *col.x, &yv = *col.y;
  auto x = [&xv](int i) { return xv[static_cast<size_t>(i)]; };
  auto y = [&yv](int i) { return yv[static_cast<size_t>(i)]; };
  // 1. the start of an exponential may move only on the whole page of the first quantity
  const bool changeDebut = changeDebutDemande && debut == 0 && fin == page->nmes() - 1 && col.codeX == 0;
  // 2. rows without values at either end
  debut = std::clamp(debut, 0, col.n - 1);
  fin = std::clamp(fin, 0, col.n - 1);
  if (fin < debut) return false;
  while (debut < fin && !(fini(x(debut)) && fini(y(debut)))) ++debut;
  while (fin > debut && !(fini(x(fin)) && fini(y(fin)))) --fin;
  int d = debut;
  const int f = fin;
  // 3.
  Xs.fill(0);
  Ys.fill(0);
  const int N = f - d + 1;
  const int mid = d + N / 2;
  double xmin = INFINITY, xmax = -INFINITY, ymin = INFINITY, ymax = -INFINITY;
  // The strict comparison below keeps the first of several equal maxima, and the peak kinds search
  // to the right from that row.
  int imax = d;
  for (int i = d; i <= f; ++i) {
    if (!fini(x(i)) || !fini(y(i))) continue;
    xmin = std::min(xmin, x(i));
    xmax = std::max(xmax, x(i));
    ymin = std::min(ymin, y(i));
    if (y(i) > ymax) {
      ymax = y(i);
      imax = i;
    }
  }
  // If no row is complete, xmin and ymin are still infinite and the calculation stops here.
  if (N < 2 || !fini(xmin) || !fini(ymin)) return false;
  const double dx = xmax - xmin;
  const bool decibel = optionsModele().ModeleDecibel;
  const bool cosinus = optionsModele().ModeleCosinus;
  auto valide = [&](int i) { return fini(x(i)) && fini(y(i)); };
  // the first row after i0 (i0 excluded) where the test holds, else the last one given
  auto premierApres = [&](int i0, int dernier, auto test) {
    for (int i = i0 + 1; i <= dernier; ++i)
      if (valide(i) && test(i)) return i;
    return dernier;
  };
  // The cut-off row: the first below the level from the low end for a low-pass filter, the last from the high end for
  // a high-pass one.
  auto coupure = [&](bool passeBas, double niveau) {
    // For gains 1, 0.9, 0.6, 0.2 and level 0.707 the low-pass search gives row 2. For gains 0.1,
    // 0.5, 0.8, 1 the high-pass search gives row 1. If nothing lies below the level, the result is
    // f for low-pass and d for high-pass.
    if (passeBas) return premierApres(d, f, [&](int i) { return y(i) < niveau; });
    for (int i = f - 1; i >= d; --i)
      if (valide(i) && y(i) < niveau) return i;
    return d;
  };
  // An interval without a complete row gives NAN, which the final check on the parameters turns
  // into a failure.
  auto moyenne = [&](int a, int b) {
    double s = 0;
    int n = 0;
    for (int i = a; i <= b; ++i)
      if (valide(i)) s += y(i), ++n;
    return n > 0 ? s / n : NAN;
  };

  // the oscillation rule: level a, half range b; T and φ
  auto oscillation = [&](double a, double b) -> bool {
    // A crossing is recognised from two rows on opposite sides of the level, and the row between
    // them is kept. The first one must lie in the first half, which leaves rows for the second.
    int i = d, k1 = -1;
    for (; i + 2 <= f && i + 1 <= mid; ++i)
      if ((y(i) - a) * (y(i + 2) - a) <= 0) {
        k1 = i + 1;
        break;
      }
    if (k1 < 0) return false;
    const bool descend = y(i + 2) < y(i);
    // Rows still within a third of the amplitude are skipped first, otherwise noise around the
    // first crossing could pass for the second.
    int j = k1 + 1;
    while (j < f - 3 && std::fabs(y(j) - a) < b / 3) ++j;
    bool trouve = false;
    for (; j < f - 1; ++j)
      if ((y(j) - a) * (y(j + 2) - a) <= 0) {
        trouve = true;
        break;
      }
    if (!trouve || !((y(j) - a) * (y(j + 2) - a) < 0)) return false;
    const int k2 = j + 1;
    // Two successive crossings are half a period apart.
    const double T = 2 * (x(k2) - x(k1));
    // The phase is referred to x = 0. A rising crossing at 0.25 followed by one at 1.25 gives T =
    // 2, t = 0.125 and phi = -π/4, and the sine is indeed zero at 0.25. A falling crossing adds
    // half a turn, the cosine form a quarter.
    double t = frac(x(k1) / T);
    if (descend) t += 0.5;
    if (cosinus) t += 0.25;
    const double phi = t < 0.5 ? -2 * Pi * t : 2 * Pi * (1 - t);
    P(1) = a;
    P(2) = b;
    P(3) = T;
    P(4) = RadianVersAngle(phi);
    return true;
  };
  // the damping rule, after the oscillation rule: τ and the amplitude at the first maximum
  auto amortissement = [&](double a) -> bool {
    // An extremum is the row where the slope changes sign or is zero, so a flat step counts as
    // one.
    auto extremum = [&](int depuis) {
      for (int i = depuis; i <= f - 3; ++i)
        if ((y(i + 1) - y(i)) * (y(i + 2) - y(i + 1)) <= 0) return i + 1;
      return -1;
    };
    const int e1 = extremum(d);
    if (e1 < 0) return false;
    // The period comes from the oscillation rule, which must have run. The second search starts
    // more than half a period after the first extremum, so ripples beside that one are not taken.
    const double T = P(3);
    int r = e1 + 1;
    while (r < f - 2 && !(x(r) > x(e1) + T / 2)) ++r;
    const int e2 = extremum(r);
    if (e2 < 0) return false;
    // Logarithmic decrement: deviations of 4 at x = 1 and 2 at x = 3 give 2 / ln 2, about 2.89.
    // Equal deviations make the logarithm 0 and the result infinite, which is refused below.
    const double tau = (x(e2) - x(e1)) / std::log(std::fabs((y(e1) - a) / (y(e2) - a)));
    P(2) = P(2) * std::exp(T * (0.25 - P(4) / (2 * demiTour())) / tau);
    P(5) = tau;
    return fini(tau);
  };

  switch (Genre) {
    case mgAffine: {
      const Tdroite l = MoindresCarres(d, f, [&](int i, double& u, double& v) {
        u = x(i), v = y(i);
        return valide(i);
      });
      P(1) = l.pente;
      P(2) = l.ordonnee;
      // The inset shrinks with the model number so that the points of several lines over the same
      // data do not coincide: over a range of 100, model 1 starts 10 from the edge and model 2
      // starts 5.
      Xs[1] = xmin + dx / 10 / numeroModele;
      Xs[2] = xmax - dx / 10 / numeroModele;
      break;
    }
    case mgParabolique: {
      // the normal equations in centred, scaled abscissas, brought back to y = P1 + P2·x + P3·x²
      const double m = (xmin + xmax) / 2, e = dx > 0 ? dx / 2 : 1;
      double s[5] = {}, t[3] = {};
      for (int i = d; i <= f; ++i) {
        if (!valide(i)) continue;
        const double u = (x(i) - m) / e;
        double p = 1;
        for (int k = 0; k < 5; ++k) {
          s[k] += p;
          if (k < 3) t[k] += p * y(i);
          p *= u;
        }
      }
      TMatriceSysteme M;
      for (int r = 1; r <= 3; ++r) {
        // M counts from 1 and the solution c from 0. Each cell is the sum of the powers r + c - 2,
        // and column 4 holds the right-hand side.
        for (int c = 1; c <= 3; ++c) M[r][c] = s[r + c - 2];
        M[r][4] = t[r - 1];
      }
      TSolutionSysteme c{};
      try {
        ResoutSystemeLineaire(M, 3, c);
      } catch (const EsystemeLineaireError&) {
        return false;
      }
      const double c0 = c[0], c1 = c[1] / e, c2 = c[2] / (e * e);
      // Expansion of c0 + c1·(x - m) + c2·(x - m)². With m = 2 and coefficients 5, 1, 3 this gives
      // 15, -11, 3, and at x = 2 the curve is again 15 - 22 + 12 = 5.
      P(1) = c0 - c1 * m + c2 * m * m;
      P(2) = c1 - 2 * c2 * m;
      P(3) = c2;
      Xs[1] = xmin + dx / 10;
      Xs[2] = xmax - dx / 10;
      Xs[3] = (xmin + xmax) / 2;
      break;
    }
    case mgLineaire: {
      double s = 0;
      int n = 0;
      for (int i = d; i <= f; ++i)
        if (valide(i) && x(i) != 0) s += y(i) / x(i), ++n;
      if (n == 0) return false;
      P(1) = s / n;
      Xs[1] = xmin + 2 * dx / 3;
      Ys[1] = P(1) * Xs[1];
      // A point that would fall outside the data's height is put two thirds of the way up instead,
      // and its abscissa is recomputed so that it stays on the line.
      if (Ys[1] < ymin || Ys[1] > ymax) {
        Ys[1] = ymin + 2 * (ymax - ymin) / 3;
        Xs[1] = Ys[1] / P(1);
      }
      break;
    }
    case mgPuissance:
    case mgHyperbolique: {
      // the rows that the transformed line can use; the points lie within their abscissas
      const bool puissance = Genre == mgPuissance;
      double umin = INFINITY, umax = -INFINITY;
      const Tdroite l = MoindresCarres(d, f, [&](int i, double& u, double& v) {
        if (!valide(i)) return false;
        // Logarithms need both values positive, reciprocals need both non-zero. Rows refused here
        // do not widen umin..umax either, so the points stay where the transformed line had data.
        if (puissance ? !(x(i) > 0 && y(i) > 0) : (x(i) == 0 || y(i) == 0)) return false;
        u = puissance ? std::log(x(i)) : 1 / x(i);
        v = puissance ? std::log(y(i)) : 1 / y(i);
        umin = std::min(umin, x(i));
        umax = std::max(umax, x(i));
        return true;
      });
      if (l.n < 2) return false;
      if (puissance) {
        P(1) = std::exp(l.ordonnee);
        P(2) = l.pente;
      } else {
        // The fitted line is 1/y = ordonnee + pente/x. With intercept 0.5 and slope 1 both
        // parameters are 2, that is y = 2x / (2 + x), which gives 1 at x = 2.
        P(1) = 1 / l.ordonnee;
        P(2) = l.pente / l.ordonnee;
      }
      const double du = umax - umin;
      Xs[1] = umin + du / 10;
      Xs[2] = umax - du / 10;
      break;
    }
    case mgSinus:
      if (!oscillation((ymax + ymin) / 2, (ymax - ymin) / 2)) return false;
      break;
    case mgSinusAmorti:
    case mgQualite: {
      // The level is the mean, not the middle of the extremes: in a damped oscillation the first
      // swing is the largest and would pull the middle to its side.
      const double a = moyenne(d, f);
      if (!oscillation(a, (ymax - ymin) / 2) || !amortissement(a)) return false;
      if (Genre == mgQualite) {
        // Copied first because the same three slots are refilled in another order: angular
        // frequency, damping term, then phase. With T = 2 and tau = 5 the slots get π, about
        // 0.064, and phi.
        const double T = P(3), phi = P(4), tau = P(5);
        const double w0 = 2 * Pi / T;
        P(3) = w0;
        P(4) = 1 / (w0 * tau);
        P(5) = phi;
      }
      break;
    }
    case mgSinusDiverge: {
      const double a = moyenne(d, f), b = (ymax - ymin) / 2;
      int k = -1;
      // The search runs backwards because a growing oscillation is clearest at its end. The last
      // crossing must lie in the second half, and the one before it is sought only after the
      // signal has moved away by half the amplitude.
      for (int i = f - 1; i > mid && i >= d + 1; --i)
        if ((y(i - 1) - a) * (y(i + 1) - a) <= 0) {
          k = i;
          break;
        }
      if (k < 0) return false;
      int j = k;
      while (j > d && std::fabs(y(j) - a) < b / 2) --j;
      if (j <= d + 3) return false;
      int k2 = -1;
      for (int i = j - 1; i >= d + 1; --i)
        if ((y(i - 1) - a) * (y(i + 1) - a) <= 0) {
          k2 = i;
          break;
        }
      if (k2 <= d) return false;
      double T = 2 * std::fabs(x(k2) - x(k));
      int k3 = -1;
      for (int i = f - 1; i > d + 2; --i)
        if ((y(i - 1) - a) * (y(i + 1) - a) < 0 && y(i + 1) > y(i - 1)) {
          k3 = i;
          break;
        }
      if (k3 < 0) return false;
      // the phase of the form in use: a rising crossing is where the cosine form is a quarter turn before its top
      double phi = -2 * Pi * (frac(x(k3) / T) + (cosinus ? 0.25 : 0));
      const double duree = x(f) - x(d);
      // Whole periods in the interval. Values below 1, not finite or above MaxLignes are refused
      // before the conversion, so the int is defined and the division by periodes has a divisor of
      // at least 1.
      const double p = std::round(duree / T);
      if (!(p >= 1) || !fini(p) || p > MaxLignes) return false;
      const int periodes = static_cast<int>(p);
      // Rows per period: 100 rows over 10 periods give 10, which is below 16 and sends the
      // calculation to the spectrum.
      const int q = N / periodes;
      if (q < 16) {
        // few points per period: the period and phase of the fundamental line of the spectrum
        TVecteur ampl, im, re, fenetre, abscisse, freq, phase;
        double Tfft = 0;
        int Nfft = 0;
        if (!CalculSpectre(d, f, PuissanceDeuxSup(f), c_spectre, ampl, im, re, fenetre, abscisse, freq, yv, xv, Tfft,
                           Nfft))
          return false;
        const int n = static_cast<int>(std::min(freq.size(), ampl.size())) / 2;
        const int c = ChercheFondamental(n, ampl);
        if (c < 1 || c >= n || !(freq[c] > 0)) return false;
        CalculPhaseFFT(phase, re, im, c + 1);
        T = 1 / freq[c];
        // the line's phase is that of a cosine at the first row: brought to the origin and to the form in use
        double phaseLigne = phase[static_cast<size_t>(c)];
        VersRadian(phaseLigne);
        const double phiCos = phaseLigne - 2 * Pi * x(d) / T;
        phi = phiCos + (cosinus ? 0 : Pi / 2);
      }
      // Brings the phase within half a turn of zero: -5π/2 becomes -π/2.
      phi = std::remainder(phi, 2 * Pi);
      P(1) = a;
      P(3) = T;
      P(4) = RadianVersAngle(phi);
      // two amplitude windows
      int a1, b1, a2, b2;
      // Up to 12 periods the windows are the two halves, each shortened by half a period at both
      // ends. Beyond that they are the second and fifth sixths: rows 100..200 and 400..500 for 600
      // rows from 0.
      if (periodes <= 12) {
        a1 = d + q / 2, b1 = mid - q / 2, a2 = mid + q / 2, b2 = f - q / 2;
      } else {
        const int s = N / 6;
        a1 = d + s, b1 = d + 2 * s, a2 = d + 4 * s, b2 = d + 5 * s;
      }
      auto crete = [&](int u, int v, double& A, double& xa) {
        A = -1;
        for (int i = std::max(u, d); i <= std::min(v, f); ++i)
          if (valide(i) && std::fabs(y(i) - a) > A) A = std::fabs(y(i) - a), xa = x(i);
        return A > 0;
      };
      double A1, x1 = 0, A2, x2 = 0;
      if (!crete(a1, b1, A1, x1) || !crete(a2, b2, A2, x2)) return false;
      // The envelope grows as exp(x / tau). Crests of 1 at x = 2 and 4 at x = 6 give tau = 4 / ln
      // 4, about 2.885, and the amplitude brought back to x = 0 is 4·exp(-6 / 2.885) = 0.5.
      const double tau = (x2 - x1) / std::log(A2 / A1);
      P(5) = tau;
      P(2) = A2 * std::exp(-x2 / tau);
      (void)b;
      break;
    }
    case mgEchelon: {
      if (changeDebut) {
        const int d0 = d;
        // The mean change per row is the threshold that ends the flat part. For 0, 0, 0, 5, 8, 9,
        // 10 it is 10/6, and the start moves to row 2, the last row before the rise.
        const double s = std::fabs(y(f) - y(d0)) / (f - d0);
        while (d < f - 2 && std::fabs(y(d + 1)) < s) ++d;
      }
      if (std::fabs(y(f)) < std::fabs(y(d))) return false;
      P(1) = std::fabs(ymax) >= std::fabs(ymin) ? ymax : ymin;
      // One time constant after the start a step response has reached 1 - 1/e of its final value,
      // about 6.32 for a plateau of 10. Absolute values let the same test serve negative steps.
      const double niveau = (1 - 1 / E) * std::fabs(P(1));
      const int k = premierApres(d, f, [&](int i) { return std::fabs(y(i)) > niveau; });
      P(2) = x(k) - x(d);
      break;
    }
    case mgRadio: {
      P(1) = std::fabs(ymax) >= std::fabs(ymin) ? ymax : ymin;
      const double L = std::fabs(P(1)) / E;
      // First row where the decay has fallen below 1/e of its extreme; its distance from the start
      // is the time constant.
      auto chute = [&](int depuis) { return premierApres(depuis, f, [&](int i) { return std::fabs(y(i)) < L; }); };
      if (changeDebut) {
        const int d0 = d;
        while (d < f && std::fabs(y(d)) < L) ++d;
        const int k = chute(d);
        const double tau = x(k) - x(d);
        // The decay takes the extreme value at x(d), so its amplitude at x = 0 is that value
        // scaled back by exp(x(d) / tau).
        const double A = P(1) * std::exp(x(d) / tau);
        double s2 = 0, sy = 0;
        for (int j = d; j <= f; ++j) {
          if (!valide(j)) continue;
          const double e = A * std::exp(-x(j) / tau) - y(j);
          s2 += e * e;
          sy += y(j) * y(j);
        }
        // Residual relative to the size of the data. The origin moves only if this trial decay
        // fits to better than 5%, since the move rewrites the page's abscissas.
        const double r = std::sqrt(s2 / sy);
        // the old values kept on the undo stack first: without room for them the origin stays
        if (d >= 1 && fini(r) && r < 0.05 && fini(x(d)) && col.xModifiable &&
            SauveValeursVariable(ctx().pageCourante, col.codeX)) {
          // the origin of the first quantity moves to the start of the decay
          const int m = std::clamp(numeroModele, 1, 4);
          page->Debut[m] = d;
          // Read before the loop below, which turns x(d) into 0. The caller needs the shift to
          // know by how much the column moved.
          decalageOrigine = x(d);
          TVecteur& colonne = *col.xModifiable;
          const double x0 = decalageOrigine;
          // The whole column is shifted, including rows before the start, which become negative if
          // the abscissas increase. Later reads through x() see the new values, but P(2) is a
          // difference and does not change.
          for (int i = 0; i < col.n; ++i) colonne[static_cast<size_t>(i)] -= x0;
          origineDeplacee = true;
          debut = d;
        } else {
          d = d0;
        }
      }
      const int k = chute(d);
      P(2) = x(k) - x(d);
      // This refusal comes after the origin may have moved, so origineDeplacee has to be looked at
      // even when modeleOK is false.
      if (std::fabs(y(f)) > std::fabs(y(d))) return false;
      break;
    }
    case mgGauss: {
      P(1) = ymax;
      P(2) = x(imax);
      // A Gaussian falls to exp(-0.5) of its top one standard deviation away: for a maximum of 10,
      // the first row below 6.07 to the right gives P(3).
      const double niveau = std::exp(-0.5) * ymax;
      const int k = premierApres(imax, f, [&](int i) { return y(i) < niveau; });
      P(3) = x(k) - P(2);
      break;
    }
    case mgLorentz: {
      P(2) = x(imax);
      const int k = premierApres(imax, f, [&](int i) { return y(i) < ymax / 2; });
      P(3) = 2 * (x(k) - P(2));
      // Inverts ymax = 4·P(1) / P(3)², where P(3) is the full width at half height: width 2 and
      // top 10 give 10.
      P(1) = P(3) * P(3) * ymax / 4;
      break;
    }
    case mgLogistique: {
      // D is the signed change. Multiplying a difference by it turns the comparisons round for
      // falling data, so one loop serves both directions.
      const double c = (y(d) + y(f)) / 2, D = y(f) - y(d);
      P(1) = D > 0 ? y(f) : y(d);
      int i = d;
      while (i < f && !(valide(i) && (y(i) - c) * D >= 0)) ++i;
      P(2) = x(i);
      // 0.731 and 0.269 are 1 / (1 + 1/e) and its complement, the heights one P(3) after and
      // before the middle. For a plateau of 10 reached from below, 7.31 at x = 6 and 2.69 at x = 4
      // give P(3) = 1.
      const double U = (D > 0 ? 0.731 : 0.269) * P(1), L = (D > 0 ? 0.269 : 0.731) * P(1);
      while (i < f && !(valide(i) && D * (y(i) - U) >= 0)) ++i;
      int j = i;
      while (j > d && !(valide(j) && D * (y(j) - L) <= 0)) --j;
      // falling data make a falling curve: δX takes the sign of the change
      P(3) = (x(i) - x(j)) / 2 * (D < 0 ? -1 : 1);
      Xs[1] = P(2);
      Xs[2] = P(2) + P(3);
      break;
    }
    case mgDoubleExponentielle: {
      TVecteur xs, ys, d2;
      // Incomplete rows are left out, so from here the indices refer to xs and ys and are no
      // longer row numbers of the page.
      for (int i = d; i <= f; ++i)
        if (valide(i)) xs.push_back(x(i)), ys.push_back(y(i));
      const int n = static_cast<int>(xs.size());
      if (n < 5) return false;
      DeriveeSecondeVecteur(xs, ys, n, 5, 2, d2);
      const double D = ys[static_cast<size_t>(n - 1)] - ys[0];
      P(1) = D > 0 ? ys[static_cast<size_t>(n - 1)] : ys[0];
      // the inflection, where the curvature turns from the side of the change to the other: without one the data
      // do not suit
      const int n2 = std::min(n, static_cast<int>(d2.size()));
      int i0 = 0;
      while (i0 < n2 && !(D * d2[static_cast<size_t>(i0)] > 0)) ++i0;
      int j = -1;
      for (int i = i0 + 1; i < n2; ++i)
        if (D * d2[static_cast<size_t>(i)] <= 0) {
          j = i;
          break;
        }
      if (j < 0) return false;
      // Slope at the inflection. If it is 0, the two divisions below are not finite and the final
      // check refuses the model.
      const double p = DeriveePoint(xs, ys, j, 5, 2, n);
      P(2) = ys[static_cast<size_t>(j)] / p;
      P(3) = (P(1) - ys[static_cast<size_t>(j)]) / p;
      break;
    }
    case mgSigmoide: {
      P(1) = y(d);
      P(2) = y(f);
      int i = d;
      while (i < f && !(valide(i) && (y(i) - (y(d) + y(f)) / 2) * (y(f) - y(d)) >= 0)) ++i;
      P(3) = x(i);
      // The slope is fitted on the middle third only, away from both plateaus: rows 10..19 out of
      // 0..29.
      const Tdroite l = MoindresCarres(d + N / 3, f - N / 3, [&](int r, double& u, double& v) {
        u = x(r), v = y(r);
        return valide(r);
      });
      P(4) = 4 * P(3) * l.pente / (P(1) - P(2));
      break;
    }
    case mgPasseBas1:
    case mgPasseHaut1: {
      P(1) = ymax;
      // The same cut-off in two units: 3 dB below the maximum, or the maximum divided by the
      // square root of 2.
      const double niveau = decibel ? ymax - 3 : ymax / std::sqrt(2.0);
      P(2) = x(coupure(Genre == mgPasseBas1, niveau));
      break;
    }
    case mgPasseBas2:
    case mgPasseHaut2: {
      // The plateau gain is averaged over about a twentieth of the rows, 6 out of 101, at the low
      // end for a low-pass filter and at the high end for a high-pass one.
      const int r = (f - d) / 20 + 1;
      const double c = Genre == mgPasseBas2 ? moyenne(d, d + r - 1) : moyenne(f - r + 1, f);
      P(1) = c;
      // A plateau as high as the maximum means no resonance, so the frequency is read at the
      // cut-off; otherwise it is that of the peak.
      if (c >= ymax) {
        const double niveau = decibel ? c - 3 : c / std::sqrt(2.0);
        P(2) = x(coupure(Genre == mgPasseBas2, niveau));
      } else {
        P(2) = x(imax);
      }
      // Ratio of peak to plateau. A difference in decibels is converted first: 6 dB gives about 2.
      // Depending on the option, the parameter holds this ratio or the damping 0.5 / Q.
      const double Q = decibel ? std::pow(10.0, (ymax - c) / 20) : ymax / c;
      P(3) = optionsModele().ModeleQualite ? Q : 0.5 / Q;
      break;
    }
    case mgPasseBande: {
      P(1) = ymax;
      P(2) = x(imax);
      const int k = std::max(3, (f - d) / 10);
      // the gain in linear values (decibels converted) gives the asymptotes in log-log
      auto lin = [&](int i) { return decibel ? std::pow(10.0, y(i) / 20) : y(i); };
      auto loglog = [&](int i, double& u, double& v) {
        if (!valide(i) || !(x(i) > 0) || !(lin(i) > 0)) return false;
        u = std::log(x(i));
        v = std::log(lin(i));
        return true;
      };
      const Tdroite l1 = MoindresCarres(d, std::min(d + k, f), loglog);
      const Tdroite l2 = MoindresCarres(std::max(f - k, d), f, loglog);
      // Height at which the two end lines cross. Slopes 1 and -1 with intercepts 0 and 2 meet at
      // logarithm 1. The asymptotes of a second-order band-pass cross at the maximum divided by Q,
      // hence the quotient below.
      const double g = std::exp((l1.ordonnee * l2.pente - l2.ordonnee * l1.pente) / (l2.pente - l1.pente));
      const double Q = (decibel ? std::pow(10.0, ymax / 20) : ymax) / g;
      P(3) = optionsModele().ModeleQualite ? Q : 0.5 / Q;
      break;
    }
    case mgAffineDouble: {
      if (N < 12) return false;
      // the rows are added one by one: the correlation of the rows so far without summing them again
      struct Tcorrelation {
        int n = 0;
        double mx = 0, my = 0, sxx = 0, syy = 0, sxy = 0, lo = INFINITY, hi = -INFINITY;
        void ajoute(double u, double v) {
          ++n;
          const double dx = u - mx, dy = v - my;
          mx += dx / n;
          my += dy / n;
          sxx += dx * (u - mx);
          syy += dy * (v - my);
          sxy += dx * (v - my);
          lo = std::min(lo, u);
          hi = std::max(hi, u);
        }
        // Identical abscissas or ordinates give 0/0, that is NaN, and the loop that tests this
        // value must allow for it.
        double r() const { return sxy / std::sqrt(sxx * syy); }
      };
      // from row `depuis` towards `vers` by steps of 2 from 3 rows on, up to the middle row or the first bend
      auto droite = [&](int depuis, int sens, int p, int point) {
        Tcorrelation c;
        int e = depuis;
        auto ajoute = [&](int i) {
          if (valide(i)) c.ajoute(x(i), y(i));
        };
        for (int k = 0; k <= 3; ++k) ajoute(depuis + sens * k);
        e = depuis + 3 * sens;
        // Written as a negation so that a NaN correlation, as on a perfectly flat stretch, lets
        // the line grow on; only a real value below 0.95 counts as a bend.
        while ((sens > 0 ? e <= mid : e >= mid) && !(std::fabs(c.r()) < 0.95)) {
          ajoute(e + sens);
          ajoute(e + 2 * sens);
          e += 2 * sens;
        }
        if (c.n < 2) return false;
        P(p) = c.sxy / c.sxx;
        P(p + 1) = c.my - P(p) * c.mx;
        Xs[static_cast<size_t>(point)] = c.lo + (c.hi - c.lo) / 10;
        Xs[static_cast<size_t>(point + 1)] = c.hi - (c.hi - c.lo) / 10;
        return true;
      };
      // The first line grows rightwards from the start and fills parameters and points 1 and 2;
      // the second grows leftwards from the end and fills 3 and 4.
      if (!droite(d, 1, 1, 1) || !droite(f, -1, 3, 3)) return false;
      break;
    }
    case mgManuel: return false;
  }
  // Last gate for all kinds: the rules above divide and take logarithms without checking each
  // time, and rely on this loop to refuse a NaN or an infinity.
  for (int k = 1; k <= NbreParamGr(Genre); ++k)
    if (!fini(P(k))) return false;
  return true;
}

// ---------------------------------------------------------------------------------------------------------------
// exchange with the parameters

// Each parameter i of the model whose name is parameter p (1..count) of that kind in the document.
template <class F>
void TmodeleGr::pourParametres(TgenreGrandeur genre, F f) const {
  const int n = std::clamp(ctx().NbreParam[genre - ParamGlb], 0, MaxParam);
  for (int i = 1; i <= NbreParamGr(Genre); ++i) {
    // i is the slot in this model and p the slot in the document, and they are matched by name
    // alone: parameter 2 here may well be parameter 5 of the page.
    const int p = IndexParam(genre, IndexNom(nomParam[static_cast<size_t>(i)]));
    if (p >= 1 && p <= n) f(i, p);
  }
}

// Only matched entries are written; the caller's other values stay as they were.
void TmodeleGr::GetParametres(std::array<double, 11>& valeurs) const {
  pourParametres(ParamNormal, [&](int i, int p) { valeurs[static_cast<size_t>(p)] = P(i); });
}

void TmodeleGr::SetParametres(const std::array<double, 11>& valeurs) {
  // A parameter without a match keeps its present value, and the points are then placed from the
  // mixed set.
  pourParametres(ParamNormal, [&](int i, int p) { P(i) = valeurs[static_cast<size_t>(p)]; });
  AffecteTout();
}

void TmodeleGr::GetParamGlb() const {
  pourParametres(ParamGlb, [&](int i, int p) { Parametre(ParamGlb, p)->valeurCourante = P(i); });
}

void TmodeleGr::SetParamGlb() {
  pourParametres(ParamGlb, [&](int i, int p) { P(i) = Parametre(ParamGlb, p)->valeurCourante; });
  AffecteTout();
}

// ---------------------------------------------------------------------------------------------------------------
// the "VAREVO" sub-section

void TmodeleGr::load(const std::vector<std::string>& lignes) {
  // Lines are counted from 1, and a missing one reads as empty. The view refers to the caller's
  // strings. The casts to unsigned char keep accented bytes from being negative and trimmed as
  // blanks.
  auto ligne = [&](size_t k) -> std::string_view {
    if (k < 1 || k > lignes.size()) return {};
    std::string_view t = lignes[k - 1];
    while (!t.empty() && static_cast<unsigned char>(t.front()) <= ' ') t.remove_prefix(1);
    while (!t.empty() && static_cast<unsigned char>(t.back()) <= ' ') t.remove_suffix(1);
    return t;
  };
  // an integer line within [mini, maxi]: anything else is ignored
  auto entier = [&](size_t k, long long mini, long long maxi, auto affecte) {
    std::string_view t = ligne(k);
    // from_chars does not accept a leading plus sign. The test below also demands that the whole
    // line be used, so "3.5" is ignored rather than read as 3.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    long long v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || p != t.data() + t.size() || v < mini || v > maxi) return;
    affecte(v);
  };
  entier(1, 0, NbreGenresModeleGr - 1, [this](long long v) {
    // The manual kind is refused although its number may be in range, and the kind already set
    // then stays.
    if (static_cast<TgenreModeleGr>(v) != mgManuel) Genre = static_cast<TgenreModeleGr>(v);
  });
  entier(2, 1, 4, [this](long long v) { numeroModele = static_cast<int>(v); });
  entier(3, 1, 10, [this](long long v) { mondeGr = static_cast<int>(v); });
  for (size_t i = 1; i <= 5; ++i)
    if (i + 5 <= lignes.size()) nomParam[i] = std::string(ligne(i + 5));
  for (size_t k = 1; k <= 3; ++k) {
    if (2 * k + 9 <= lignes.size()) Xs[k] = StrToFloatPoint(ligne(2 * k + 9));
    if (2 * k + 10 <= lignes.size()) Ys[k] = StrToFloatPoint(ligne(2 * k + 10));
  }
  if (lignes.size() >= 17) nX = std::string(ligne(17));
  if (lignes.size() >= 18) nY = std::string(ligne(18));
  // Set whatever could be read. The parameter values are not touched here; only the points and
  // names come from the section.
  modeleOK = true;
  suiviX2_ = true;
  PlacePixels();
}

// ---------------------------------------------------------------------------------------------------------------

namespace {
std::array<TmodeleGr, 4> gModeles, gModelesGlb;
}

// An index out of range gives the nearest model, not an error: 0 gives model 1 and 9 gives model
// 4.
TmodeleGr& ModeleGr(int i) { return gModeles[static_cast<size_t>(std::clamp(i, 1, 4) - 1)]; }
TmodeleGr& ModeleGrGlb(int i) { return gModelesGlb[static_cast<size_t>(std::clamp(i, 1, 4) - 1)]; }

void ResetModelesGr() {
  // Assigning a fresh object also drops the pointer to the graph, so Init must run again before
  // the model can reach one. References obtained earlier stay valid but see the reset state.
  for (auto& m : gModeles) m = TmodeleGr();
  for (auto& m : gModelesGlb) m = TmodeleGr();
}
