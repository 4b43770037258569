/*
 * Finds the range of an axis in world units, which depend on the graduation (log10, inverse,
 * decibels), and turns it into a linear map to pixels. The usual path is raz to empty the range,
 * Trouve or Etend for each column to widen it, setDefaut to repair an empty or flat one, then
 * Projette, which divides by maxi − mini. SetMinMaxDefaut imposes a range instead. TmondeVecteur
 * does similar work for vectors, whose scale rests on their largest component.
 */
#include "model/Monde.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/Grandeur.h"
#include "model/ReglagesGraphe.h"

bool BornesFinies(const TVecteur& V, int debut, int fin, double& lo, double& hi) {
  debut = std::max(debut, 0);
  fin = std::min(fin, static_cast<int>(V.size()) - 1);
  if (fin < debut) return false;
  // fast pass: NaN compares false and is skipped; the pattern maps onto min/max vector instructions
  const double* p = V.data();
  double l = std::numeric_limits<double>::infinity(), h = -l;
  for (int i = debut; i <= fin; ++i) {
    const double v = p[i];
    l = v < l ? v : l;
    h = v > h ? v : h;
  }
  // A column of NaN leaves l infinite and also comes here; the exact pass then finds nothing and
  // the result is false.
  if (std::isinf(l) || std::isinf(h)) {
    // infinities present (or nothing valid): the exact pass that leaves them out
    l = std::numeric_limits<double>::infinity();
    h = -l;
    for (int i = debut; i <= fin; ++i) {
      const double v = p[i];
      // For an infinity v − v is NaN, and NaN differs from 0, so infinities and NaN are both
      // skipped.
      if (v - v != 0) continue;
      if (v < l) l = v;
      if (v > h) h = v;
    }
  }
  lo = l;
  hi = h;
  return l <= h;
}

Tmonde::Tmonde() { raz(false); }

bool Tmonde::FormatDate() const {
  return Axe && (Axe->FormatU == fDateTime || Axe->FormatU == fDate || Axe->FormatU == fTime);
}

bool Tmonde::FormatLongueDuree() const { return Axe && Axe->FormatU == fLongueDuree; }

void Tmonde::raz(bool IsPolaire) {
  graduationPiActive = false;
  defini = false;
  autoTick = true;
  Orthonorme = false;
  ArrondiAxe = 1;
  Fexposant = 1;
  a = 1;
  b = 0;
  Polaire = IsPolaire;
  if (IsPolaire) {
    zeroInclus = true;
    axeInverse = false;
  }
  // Comes after the polar case, so a logarithmic or date axis drops the zero even when polar.
  if (Graduation != gLin || FormatDate()) zeroInclus = false;
  if (zeroInclus) {
    mini = 0;
    maxi = 0;
  } else {
    // Inverted bounds mark an empty range: the first ordinary value lies below mini and above
    // maxi, and so sets both.
    mini = MondeVide;
    maxi = -MondeVide;
  }
}

void Tmonde::affecteMinMax(double x) {
  // two independent tests, so that the first value of an empty range sets both bounds
  if (x > maxi) maxi = x;
  if (x < mini || std::isnan(mini)) mini = x;
}

bool Tmonde::Trouve(const TVecteur& V, int Debut, int Fin) {
  if (Fin < Debut) return true;
  const int dernier = static_cast<int>(V.size()) - 1;
  if (Fin > dernier) Fin = dernier;
  if (Debut < 0) Debut = 0;
  double lo = NAN, hi = NAN;
  const bool trouve = BornesFinies(V, Debut, Fin, lo, hi);
  return Etend(trouve, lo, hi);
}

bool Tmonde::Etend(bool trouve, double lo, double hi) {
  // The negation also catches the NaN that Trouve passes when clipping leaves no row. The change
  // to gLin precedes the switch, so the same bounds are then applied on the linear scale.
  if (Graduation == gLog && !(lo >= 1e-12)) {
    Graduation = gLin;
    etatDessin().logImpossible = true;
  }
  if (!trouve) return true;
  switch (Graduation) {
    case gLog: {
      mini = std::min(mini, std::log10(lo));
      // A bound close to a decade is pushed just past it, so that the decade lies inside the
      // range: lo = 1 gives 0, then −0.05, while lo = 2 gives 0.301 and stays. Calling again
      // leaves −0.05 alone, its distance to −1 being 0.95.
      if (mini - std::floor(mini) < 0.1) mini = std::floor(mini) - 0.05;
      maxi = std::max(maxi, std::log10(hi));
      if (std::ceil(maxi) - maxi < 0.1) maxi = std::ceil(maxi) + 0.05;
      break;
    }
    case gInv:
      mini = std::min(mini, lo);
      maxi = std::max(maxi, hi);
      break;
    case gdB: {
      // Raising lo to MinidB keeps the logarithm finite: with 1e-6 the floor is −120 dB. The last
      // step limits the range to 120 dB below maxi, so hi = 1000 (60 dB) keeps mini at −60 or
      // above.
      lo = std::max(lo, MinidB);
      mini = std::min(mini, 20 * std::log10(lo));
      if (hi < MinidB) hi = 100 * MinidB;
      maxi = std::max(maxi, 20 * std::log10(hi));
      mini = std::max(mini, maxi - 120);
      break;
    }
    case gLin:
    case gBits: {
      bool bouge = false;
      if (lo < mini) {
        mini = lo;
        bouge = true;
      }
      if (hi > maxi) {
        maxi = hi;
        bouge = true;
      }
      // Adds a margin of 1/25 of the range at both ends, without letting it cross zero: 2..10
      // becomes 1.68..10.32, but 0..10 becomes 0..10.4. With traceIncertitudes the margin is added
      // at each call, even when the bounds did not move.
      if (bouge || reglagesGraphe().traceIncertitudes) {
        const double d = (maxi - mini) / 25;
        double nouveau = maxi + d;
        if (maxi <= 0 && nouveau > 0) nouveau = 0;
        maxi = nouveau;
        nouveau = mini - d;
        if (mini >= 0 && nouveau < 0) nouveau = 0;
        mini = nouveau;
      }
      break;
    }
  }
  return true;
}

void Tmonde::setDefaut() {
  // A mini still at MondeVide means that no value came in.
  if (mini >= MondeVide || !std::isfinite(mini) || !std::isfinite(maxi)) {
    mini = 1;
    maxi = 2;
  }
  // A flat range would make Projette divide by zero, so it is widened according to the graduation:
  // one unit, one decade, 20 dB or 8.
  const double span = maxi - mini;
  switch (Graduation) {
    case gLin:
    case gInv:
      if (span < 1e-30) maxi = mini + 1;
      break;
    case gLog:
      if (span < 0.1) maxi = mini + 1;
      break;
    case gdB:
      if (span < 1) maxi = mini + 20;
      break;
    case gBits:
      if (span < 1) maxi = mini + 8;
      break;
  }
}

void Tmonde::SetMinMaxDefaut(double min, double max) {
  // a bound that is no number would leave the world without a map: the call is ignored
  if (!std::isfinite(min) || !std::isfinite(max)) return;
  Ordonne(min, max);
  minDefaut = min;
  maxDefaut = max;
  switch (Graduation) {
    case gLin:
      mini = min;
      maxi = max;
      // True when the range touches or spans zero: 0..5 and −1..1 do, 1..5 does not.
      zeroInclus = !(min * max > 0);
      break;
    case gLog:
      if (min > 0 && max > 0) {
        mini = std::log10(min);
        maxi = std::log10(max);
      } else {
        minDefaut = 1;
        maxDefaut = 100;
        mini = 0;
        maxi = 2;
      }
      zeroInclus = false;
      break;
    case gInv:
      if (min != 0 && max != 0) {
        // Inversion swaps the order of two bounds of the same sign: 2..10 gives 0.1..0.5.
        maxi = 1 / minDefaut;
        mini = 1 / max;
      } else {
        // a bound at zero has no inverse: the range of the automatic fallback
        minDefaut = 1;
        maxDefaut = 10;
        mini = 0.1;
        maxi = 1;
      }
      zeroInclus = false;
      break;
    case gdB:
      if (min > 0 && max > 0) {
        mini = 20 * std::log10(min);
        maxi = 20 * std::log10(max);
      } else {
        minDefaut = 1;
        maxDefaut = 100;
        mini = 0;
        maxi = 40;
      }
      zeroInclus = false;
      break;
    case gBits:
      maxi = max < 1024 ? max : 255;
      mini = min >= 0 ? min : 0;
      zeroInclus = true;
      break;
  }
}

void Tmonde::Projette(int debut, int fin) {
  // With mini 0, maxi 10 and pixels 100 to 300, a is 20 and b is 100. Inverted, a is −20 and b is
  // 300, so that 10 falls on pixel 100 and 0 on pixel 300.
  a = (fin - debut) / (maxi - mini);
  b = debut - mini * a;
  if (axeInverse) {
    a = -a;
    b = debut - maxi * a;
  }
  miniOrtho = mini;
  maxiOrtho = maxi;
}

double Tmonde::VersMonde(double v) const {
  switch (Graduation) {
    // The NaN, like the infinity of 1/0 below, becomes PixelNonDefini in affecteEntier.
    case gLog: return v > 0 ? std::log10(v) : NAN;
    case gInv: return 1 / v;
    case gdB: return 20 * std::log10(v >= MinidB ? v : MinidB);
    default: return v;
  }
}

double Tmonde::VersPhysique(double v) const {
  switch (Graduation) {
    case gLog: return std::pow(10.0, v);
    case gInv: return 1 / v;
    case gdB: return std::pow(10.0, v / 20);
    default: return v;
  }
}

void TmondeVecteur::raz() {
  defini = false;
  ax = ay = maxi = 0;
  echelleTrace = false;
}

void TmondeVecteur::Trouve(const TVecteur& Vx, const TVecteur& Vy, int Nbre) {
  if (Vx.empty() || Vy.empty() || Nbre <= 2) return;
  const int n = std::min<int>({Nbre, static_cast<int>(Vx.size()), static_cast<int>(Vy.size())});
  for (int i = 0; i < n; ++i) {
    const double x = Vx[i], y = Vy[i];
    if (std::isnan(x) || std::isnan(y)) continue;
    // maxi is not reset here, so successive curves share one scale until raz. An infinite
    // component makes it infinite and leaves defini false.
    maxi = std::max({maxi, std::fabs(x), std::fabs(y)});
  }
  defini = maxi > 0 && std::isfinite(maxi);
  if (defini) {
    const double k = std::floor(std::log10(maxi));
    const double p = std::pow(10.0, k);
    const double c = maxi / p;
    // The largest of 1, 2 or 5 times a power of ten that does not exceed maxi: 37 gives 20.
    echelle = c >= 5 ? 5 * p : c >= 2 ? 2 * p : p;
  }
}

void TmondeVecteur::GetEntier(double x, double y, int& xi, int& yi) const {
  int32_t n;
  xi = ArrondiEntier(x * ax, n) ? n : PixelNonDefini;
  yi = ArrondiEntier(y * ay, n) ? n : PixelNonDefini;
}

void TmondeVecteur::GetPolaire(double r, double teta, double rp, double tetap, double rs, double tetas, double& x,
                               double& y) const {
  // R and T are the radial and transverse components of the velocity (r', r·θ') or of the
  // acceleration (r'' − r·θ'², 2r'θ' + r·θ''). Turning them by teta gives x and y.
  double R, T;
  if (vitesse) {
    R = rp;
    T = r * tetap;
  } else {
    R = rs - r * tetap * tetap;
    T = 2 * rp * tetap + r * tetas;
  }
  x = std::cos(teta) * R - std::sin(teta) * T;
  y = std::sin(teta) * R + std::cos(teta) * T;
}
