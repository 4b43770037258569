/*
 * Takes one quantity of a page from its rows to the curves and peak table of its spectrum.
 * SpectrePage copies raw amplitudes and notes the main line; PrepareOrdonnee then trims and
 * rescales that copy in place, so it runs once per copy. EnveloppePage computes a finer curve from
 * the same page and expects the main line still raw, as a stop level and as a divisor. CherchePics
 * works on the lines it is given and needs no page.
 */
#include "calcul/SpectresFourier.h"

#include <algorithm>
#include <cmath>

#include "calc/CalculColonnes.h"
#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/Page.h"
#include "signal/Fft.h"

namespace {
bool Finis(const TVecteur& v, int debut, int fin) {
  for (int i = debut; i < fin; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

void Ordonnee(TVecteur& A, int debut, int fin, int ordonnee, double principal) {
  if (ordonnee == ordReduite) {
    if (!(principal > 0) || !std::isfinite(principal)) return;
    const double inverse = 1 / principal;
    for (int i = std::max(debut, 1); i < fin; ++i) A[i] *= inverse;
  } else if (ordonnee == ordPuissance) {
    for (int i = debut; i < fin; ++i) A[i] *= A[i];
  }
}
}  // namespace

bool SpectrePage(Tpage& page, TcodeGrandeur code, TspectreFFT& s) {
  auto& c = ctx();
  if (code < 0 || code >= NbreSlots || !c.grandeurs[code]) return false;
  page.Tri();
  if (!GenereSpectreFourierP(page, code)) return false;
  const TVecteur* A = page.FFTampl[code].get();
  const Tgrandeur* f = c.grandeurs[cFrequence];
  const TVecteur* F = f ? f->valeur : nullptr;
  const int n = page.NbreFFT / 2;
  if (n < 2 || !A || !F || static_cast<int>(A->size()) <= n || static_cast<int>(F->size()) <= n) return false;
  // a missing value in the analysed rows spreads over every line: no spectrum rather than NaN bars
  if (!Finis(*A, 0, n + 1) || !Finis(*F, 0, n + 1)) return false;
  s.A.assign(A->begin(), A->begin() + n + 1);
  s.F.assign(F->begin(), F->begin() + n + 1);
  s.n = n;
  s.principal = MaxHorsContinu(n, s.A);
  s.continu = s.A[0];
  s.filtre = c.grandeurs[code]->fonct && c.grandeurs[code]->fonct->genreC == g_definitionFiltre;
  return true;
}

void PrepareOrdonnee(TspectreFFT& s, int ordonnee, bool optimise, double precision, double& FreqMax) {
  if (s.n < 1) return;
  int n = s.n;
  if (!s.filtre) {
    if (optimise) {
      // The threshold is compared with raw amplitudes, so this trimming must precede Ordonnee.
      // With 512 lines and the last strong one at 100, n becomes 128 and FreqMax is at least
      // F[127].
      const double seuil = precision * s.principal;
      while (n > 1 && s.A[n] < seuil) --n;
      n = std::min(std::max(PuissanceDeuxSup(n), 1), s.n);
    }
    FreqMax = std::max(FreqMax, s.F[n - 1]);
    // every line, those past n included: a curve may be drawn further to reach another curve's last frequency
    Ordonnee(s.A, 0, static_cast<int>(s.A.size()), ordonnee, s.principal);
  }
  s.n = n;
}

bool EnveloppePage(Tpage& page, TcodeGrandeur code, double principal, int ordonnee, bool continuInclus,
                   TenveloppeFFT& e) {
  if (code < 0 || code >= NbreSlots || !page.FenetreFourier[code]) return false;
  const int N = page.NbreFFT;
  if (N < 2 || N >= TailleMaxEnveloppe) return false;
  const int m = std::clamp(16 * N, 4096, TailleFFTMax);
  TVecteur A, F;
  if (!CalculSpectreInterpole(N, m, *page.FenetreFourier[code], A, F, page.PeriodeFFT)) return false;
  const int points = m / 2;
  if (!Finis(A, 0, points) || !Finis(F, 0, points)) return false;
  int debut = 0;
  // The run ends where the amplitude rises again or falls below the main line, and at the latest
  // at point m / 128, which is 128 when m is 16384. It must read A before Ordonnee changes it.
  if (!continuInclus) {
    // past the continuous component's decreasing run
    const int limite = std::min(m / 128, points - 2);
    while (debut < limite && !(A[debut + 1] > A[debut]) && !(A[debut] < principal)) ++debut;
  }
  Ordonnee(A, 0, points, ordonnee, principal);
  e.A = std::move(A);
  e.F = std::move(F);
  e.m = m;
  e.debut = debut;
  return true;
}

std::vector<TpicFFT> CherchePics(const TVecteur& A, const TVecteur& F, int n, double precision, bool toutesLesRaies,
                                 double FreqMax, TcodeGrandeur code, TlistePic& liste) {
  liste.Clear();
  liste.index = code;
  n = std::min({n, static_cast<int>(A.size()), static_cast<int>(F.size())});
  std::vector<TpicFFT> lignes;
  if (n < 3) return lignes;
  const int fondamental = ChercheFondamental(n, A);
  const double seuil = A[fondamental] * precision;
  const int i0 = fondamental >= 8 ? fondamental / 8 : 1;
  for (int i = i0 + 1; i <= n - 2; ++i)
    if (A[i] > seuil && (toutesLesRaies || (A[i - 1] < A[i] && A[i] > A[i + 1]))) liste.Add(F[i], A[i]);
  liste.Nettoie(FreqMax);
  if (liste.nbre() > 128) {
    liste.TriValeur();
    liste.TriFrequence();
  }
  // The rows are copied while the list is in frequency order, before the last sort reorders it by
  // amplitude.
  lignes.reserve(liste.picsF.size());
  for (int k = 0; k < liste.nbre(); ++k) lignes.push_back({liste.picsF[k], liste.picsH[k]});
  liste.TriValeur();
  return lignes;
}

bool ContinuSignificatif(double continu, double principal) { return continu > principal / 128; }

double Resolution(double T) {
  if (!(T > 0) || !std::isfinite(T)) return NAN;
  const double d = 1 / T;
  // p is the unit of the second digit: T = 7 gives d = 0.1428, p = 0.01 and a result of 0.14.
  const double p = std::pow(10.0, std::floor(std::log10(d)) - 1);
  return std::round(d / p) * p;
}

int PuissanceAffichage(double fmax) {
  if (!(fmax > 0) || !std::isfinite(fmax)) return 0;
  // The floor also holds below 1: 20000 gives 3, and 0.5 gives -3.
  return 3 * static_cast<int>(std::floor(std::log10(fmax) / 3));
}

int PasDecibel(int d, bool monte) {
  if (monte) return d < 200 ? d + 10 : d;
  return d > -200 ? d - 10 : d;
}
