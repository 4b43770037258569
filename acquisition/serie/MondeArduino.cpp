/*
 * Computes an axis's bounds, graduation and labels, and oversamples curves with a windowed-sinc
 * filter. GetMinMaxMonde fixes mini and maxi, from which setDelta derives the step, the prefix and
 * the digits that formatMonde and the titles use, so they go in that order. InterpoleSincOsc reads
 * Valeur and fills ValeurSinc, and may lower the plot's shared factor or switch oversampling off.
 */
#include "serie/MondeArduino.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "base/Reglages.h"
#include "numeric/Vecteur.h"
#include "text/LectureNombre.h"

namespace {
bool fini(double x) { return std::isfinite(x); }

// A typed bound; NaN when empty or unreadable (then automatic).
double borne(const std::string& s) { return s.empty() ? NAN : StrToFloatPoint(s); }

// Widens [mini, maxi] to v: above maxi becomes maxi, else below mini (or anything while mini is NaN) becomes mini.
// A NaN maxi takes the value too, so that one "nan" of the board does not blank the axis for good.
void elargit(double v, double& mini, double& maxi) {
  if (!fini(v)) return;
  if (v > maxi || std::isnan(maxi)) maxi = v;
  else if (v < mini || std::isnan(mini)) mini = v;
  // The first finite value goes to maxi above and skips the else branch, so an unset mini takes it
  // here.
  if (std::isnan(mini)) mini = v;
}
}  // namespace

double NoyauLanczos7(int i, int N) {
  // The quotient below would be 0/0 here; its limit is 1.
  if (i == 0) return 1;
  const double u = std::numbers::pi * i / N;
  return 7 * std::sin(u) * std::sin(u / 7) / (u * u);
}

// Typed bounds come first, and automatic ones start from the first sample. With MinMaxData set,
// the samples widen both kinds. An automatic lower bound then brings a margin.
void TmondeArduino::GetMinMaxMonde(int Npoints, int NpointsNew) {
  Npoints = std::clamp(Npoints, 0, NbreMaxArduino);
  NpointsNew = std::clamp(NpointsNew, 0, NbreMaxArduino);
  mini = borne(miniStr);
  const bool miniAuto = std::isnan(mini);
  if (miniAuto) mini = Npoints > 0 ? Valeur[0] : 0;
  maxi = borne(maxiStr);
  if (std::isnan(maxi)) maxi = Npoints > 0 ? Valeur[0] : 1;
  Ordonne(mini, maxi);
  if (MinMaxData) {
    for (int i = 1; i < Npoints; ++i) elargit(Valeur[i], mini, maxi);
    if (NpointsNew > 3)
      for (int i = 1; i < NpointsNew; ++i) elargit(ValeurNew[i], mini, maxi);
  }
  if (MinMaxCourant) elargit(valeurC, mini, maxi);
  // what nothing finite could fix: the empty world's bounds
  if (!fini(mini)) mini = 0;
  // Keeps maxi above both mini and zero: mini 5 gives 6, mini -3 gives 1.
  if (!fini(maxi)) maxi = std::max(mini, 0.0) + 1;
  Ordonne(mini, maxi);
  if (miniAuto) {
    // Samples from 50 to 950 give d = max(100, 90) = 100: mini, closer to zero than d, snaps to 0
    // and maxi becomes 1050. Samples from 600 to 1000 give d = 160, hence 440 to 1160.
    const double d = std::max(std::fabs(maxi + mini) / 10, (maxi - mini) / 10);
    if (mini < 0) mini -= d;
    else if (d > mini) mini = 0;
    else mini -= d;
    if (maxi > 0) maxi += d;
    else if (maxi > -d) maxi = 0;
    else maxi += d;
  }
  // A zero range would leave setDelta no step. Two bounds of 5 become 0 to 5; two of -3 leave 0
  // and -3, which the last call must put in order.
  if (mini == maxi) {
    mini = 0;
    if (maxi == 0) maxi = 1;
  }
  Ordonne(mini, maxi);
}

// Picks a round step that divides the range into fewer than five parts. For 0 to 1023, c is 3 and
// e is 1.023; 0.2 gives 5.1 parts, 0.5 gives 2.05, so the step is 500 and labels are in thousands.
void TmondeArduino::setDelta() {
  const double etendue = maxi - mini;
  if (!fini(etendue) || etendue <= 0) {
    deltaAxe = 1;
    NbreChiffres = 3;
    coeffDix = 1;
    Fcoeff = nulle;
    PointDebut = fini(mini) ? std::ceil(mini) : 0;
    return;
  }
  const double m = std::max(std::fabs(mini), std::fabs(maxi));
  int c = static_cast<int>(std::floor(std::log10(etendue)));
  const double e = etendue / std::pow(10.0, c);
  static constexpr double pas[] = {0.1, 0.2, 0.5, 1, 2, 5};
  double t = 5;
  for (double p : pas)
    if (e / p < 5) {
      t = p;
      break;
    }
  deltaAxe = t * std::pow(10.0, c);
  const double chiffres = std::ceil(std::log10(m)) - std::floor(std::log10(deltaAxe));
  NbreChiffres = fini(chiffres) ? static_cast<int>(std::clamp(chiffres, 1.0, 17.0)) : 3;
  if (c == -1) c = 0;  // 0.1 to 1: no prefix
  // Floors to a multiple of three decades; plain division would round negative exponents towards
  // zero. c = -2 and -3 give -1, c = -4 gives -2.
  int h = c >= 0 ? c / 3 : -((-c + 2) / 3);
  h = std::clamp(h, static_cast<int>(zero) - static_cast<int>(nulle), static_cast<int>(infini) - static_cast<int>(nulle));
  coeffDix = std::pow(10.0, 3 * h);
  Fcoeff = static_cast<TCoefUnite>(static_cast<int>(nulle) + h);
  NbreChiffres = std::max(NbreChiffres, 3);
  // First multiple of the step at or above mini: 120 with a step of 50 gives 150.
  PointDebut = std::ceil(mini / deltaAxe) * deltaAxe;
}

bool TmondeArduino::RealToWindow(double x, int& pixel) const {
  const double p = a * x + b;
  if (!fini(p)) return false;
  // Clamped before the cast, since converting a double outside the range of int is undefined.
  pixel = static_cast<int>(std::nearbyint(std::clamp(p, -1e6, 1e6)));
  return true;
}

std::string TmondeArduino::formatMonde(double x) const {
  const double v = x / coeffDix;
  if (!fini(v)) return {};
  char tampon[64];
  // The test on zero turns -0 into 0, so that no label reads "-0".
  auto r = std::to_chars(tampon, tampon + sizeof tampon, v == 0 ? 0.0 : v, std::chars_format::general,
                         std::clamp(NbreChiffres, 1, 17));
  std::string s(tampon, r.ptr);
  for (char& ch : s)
    if (ch == '.') ch = reglages().SeparateurDecimal;
  return s;
}

std::string TmondeArduino::getTitre() const {
  if (unite.empty()) return nom;
  const std::string texte = Fcoeff == nulle ? unite : std::string(LettresPrefixe[Fcoeff]) + unite;
  // A unit that already has a slash follows a space, giving "v m/s" rather than "v/m/s".
  return unite.find('/') != std::string::npos ? nom + " " + texte : nom + "/" + texte;
}

std::string TmondeArduino::getTitreOscillo() const {
  // Times are in microseconds, two prefix steps below the second, so the prefix shifts down by
  // two.
  const int c = static_cast<int>(Fcoeff) - 2;
  std::string texte = "s";
  if (c >= 0 && c < NbreCoefUnite && c != nulle) texte = std::string(LettresPrefixe[c]) + "s";
  return nom + "/" + texte;
}

TgrapheArduino::TgrapheArduino() {
  for (auto& m : monde) m = std::make_unique<TmondeArduino>();
}

void TgrapheArduino::setNbrePoints(int n) {
  FNbrePoints = std::clamp(n, 0, NbreMaxArduino);
  if (FNbrePoints == 0) {
    for (auto& m : monde) m->mini = m->maxi = 0;
    indexRoll = 0;
  }
}

void TgrapheArduino::InterpoleSincOsc(int m) {
  if (m < 1 || m >= NbreMondesArduino) return;
  const int P = FNbrePoints;
  TmondeArduino& m0 = *monde[0];
  TmondeArduino& mm = *monde[m];
  ordreSinc = std::min(ordreSinc, OrdreSincMax);
  int N = ordreSinc;
  // Lowers the factor until the result fits the arrays: 1000 points by 10 would exceed 8192, so N
  // becomes 8.
  if (P > 0 && static_cast<long long>(P) * N > NbreMaxArduino) {
    N = NbreMaxArduino / P;
    ordreSinc = N;
  }
  if (N <= 1 || P < 2) {
    avecSinc = false;
    ordreSinc = 1;
    NbreSinc = P;
    std::copy_n(m0.Valeur.begin(), P, m0.ValeurSinc.begin());
    std::copy_n(mm.Valeur.begin(), P, mm.ValeurSinc.begin());
    return;
  }
  NbreSinc = P * N;
  if (noyauPour_ != N) {
    for (int i = 0; i < static_cast<int>(noyau_.size()); ++i) noyau_[static_cast<size_t>(i)] = NoyauLanczos7(i, N);
    noyauPour_ = N;
  }
  // Takes the samples as evenly spaced from time 0, so the second time is the period.
  const double periode = m0.Valeur[1];
  for (int e = 0; e < NbreSinc; ++e) {
    m0.ValeurSinc[static_cast<size_t>(e)] = e * periode / N;
    const int j = static_cast<int>(std::nearbyint(static_cast<double>(e) / N));
    int debut = std::max(j - 7, 0);
    int fin = debut + 14;
    // Near the end the 15-sample window slides back instead of shrinking: with 1000 points and j =
    // 998 it covers 985 to 999. Shorter frames are used whole.
    if (fin >= P) {
      debut = std::max(P - 15, 0);
      fin = P - 1;
    }
    double somme = 0, poids = 0;
    for (int t = debut; t <= fin; ++t) {
      const int i = std::abs(t * N - e);
      if (i >= static_cast<int>(noyau_.size())) continue;
      const double k = noyau_[static_cast<size_t>(i)];
      somme += mm.Valeur[static_cast<size_t>(t)] * k;
      poids += k;
    }
    // Dividing by the sum of the weights keeps a constant signal constant despite the truncated
    // kernel.
    mm.ValeurSinc[static_cast<size_t>(e)] = poids != 0 ? somme / poids : NAN;
  }
}
