/*
 * Computes the summary statistics and histogram classes of a column, and the studentised residuals
 * of a fit. The column setters copy their data, clear StatOK and run Calcul, which trims the count
 * to the stored arrays, then follows ClasseStat along one of three paths: plain values, counts or
 * frequencies. Each path checks or inspects its data, sorts it, computes the statistics and
 * finally fills the class arrays; the order matters because the later steps index sorted data and
 * reuse Min, Max, Moyenne, Sigma and FNbreTotal. The residual class works in two steps: size the
 * arrays, then calculate once the caller has filled them.
 */
#include "stats/Statistique.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

#include "base/Services.h"
#include "numeric/TablesStat.h"
#include "stats/MessagesStats.h"

namespace {

// Index of the last slot: the arrays hold at least 257 entries, 0 to 256.
constexpr int SlotsClasses = 256;

// Ascending with the missing values last: a strict weak order even with NaN.
bool Avant(double a, double b) { return a < b || (!std::isnan(a) && std::isnan(b)); }

// Totals are 64-bit while the Student tables take an int, so the value saturates instead of
// wrapping.
int DegresLiberte(int64_t n) { return static_cast<int>(std::clamp<int64_t>(n, INT_MIN, INT_MAX)); }

// Scale that puts w·φ in [10, 100); 1 when w has no logarithm.
double Phi(double w) {
  // For w = 0.37 the exponent is -1 and the scale 10^2, giving 37; flooring w·φ then keeps two
  // significant digits.
  const double e = std::floor(std::log10(std::fabs(w)));
  if (!std::isfinite(e) || std::fabs(e) > 300) return 1.0;
  return PuissanceDix(1 - static_cast<int>(e));
}

double Arrondi(double x) { return std::nearbyint(x); }

}  // namespace

// Counts come with their values (SetValeurEffectif); every page holds three of these, so none is made in advance.
TcalculStatistique::TcalculStatistique() : Cible(NAN) { setTaille(SlotsClasses); }

// Resizing also zeroes the four arrays, so it has to come before the classes are filled, never
// after.
void TcalculStatistique::setTaille(int ataille) {
  const size_t n = static_cast<size_t>(std::max(ataille, SlotsClasses)) + 1;
  for (TVecteur* v : {&MoyDist, &NbreDist, &DistPourCent, &BornesDist}) v->assign(n, 0.0);
}

void TcalculStatistique::SetNbre(int Value) { FNbre = std::max(Value, 0); }

// ClasseStat has to be set beforehand, as the calculation runs at once. Nmes may exceed the column
// length; Calcul trims it. With withTri false, Donnees gets its original order back after the
// calculation.
void TcalculStatistique::SetValeur(const TVecteur& Valeur, int Nmes, bool withTri) {
  SetNbre(Nmes);
  CopieVecteur(Donnees, Valeur);
  StatOK = false;
  avecTri = withTri;
  Calcul();
}

void TcalculStatistique::SetValeurEffectif(const TVecteur& Valeur, const TVecteur& valEff, int Nmes) {
  SetNbre(Nmes);
  CopieVecteur(Donnees, Valeur);
  CopieVecteur(Effectif, valEff);
  StatOK = false;
  avecTri = true;
  Calcul();
}

// Indexes Donnees up to FNbre without a bound check, so the count must already be trimmed, as
// Calcul does. Classes uses the flag to place its bounds.
void TcalculStatistique::TestDataEntier() {
  DataInteger = true;
  int32_t n;
  for (int i = 0; i < FNbre; ++i)
    if (std::isnan(Donnees[i]) || !isEntier(Donnees[i], n)) {
      DataInteger = false;
      return;
    }
}

bool TcalculStatistique::TestEffectif() const {
  const int N = std::min({FNbre, static_cast<int>(Donnees.size()), static_cast<int>(Effectif.size())});
  int32_t n;
  for (int i = 0; i < N; ++i)
    // a negative or missing count is no count either
    if (!(Effectif[i] >= 0) || !isEntier(Effectif[i], n)) return false;
  // Works on a sorted copy so that repeated values become neighbours; one repeated value is enough
  // to refuse the column. Missing values never compare equal, so several of them are not taken for
  // duplicates.
  std::vector<double> tries(Donnees.begin(), Donnees.begin() + N);
  std::sort(tries.begin(), tries.end(), Avant);
  return std::adjacent_find(tries.begin(), tries.end()) == tries.end();
}

bool TcalculStatistique::TestFrequence() {
  const int N = std::min({FNbre, static_cast<int>(Donnees.size()), static_cast<int>(Effectif.size())});
  double s = 0.0;
  for (int i = 0; i < N; ++i) s += Effectif[i];
  // The tolerance absorbs rounded frequencies: a sum of 0.995 is read as fractions, 99.2 as
  // percentages. The flag set here decides the scaling in StatistiquesFrequence, so this test has
  // to run before it.
  if (std::fabs(s - 1.0) < 0.01) {
    FpourCent = false;
    return true;
  }
  if (std::fabs(s - 100.0) < 1.0) {
    FpourCent = true;
    return true;
  }
  return false;
}

void TcalculStatistique::Trie(bool avecEffectif) {
  const int N = FNbre;
  if (!avecEffectif) {
    // missing values last, then a plain sort of the others: the comparison inlined (a million values a recount)
    const auto fin = std::partition(Donnees.begin(), Donnees.begin() + N, [](double v) { return !std::isnan(v); });
    std::sort(Donnees.begin(), fin);
    return;
  }
  // Value and count travel as a pair, otherwise sorting would detach each count from its value.
  std::vector<std::pair<double, double>> paires(N);
  for (int i = 0; i < N; ++i) paires[i] = {Donnees[i], Effectif[i]};
  std::stable_sort(paires.begin(), paires.end(), [](const auto& a, const auto& b) { return Avant(a.first, b.first); });
  for (int i = 0; i < N; ++i) {
    Donnees[i] = paires[i].first;
    Effectif[i] = paires[i].second;
  }
}

void TcalculStatistique::StatistiquesSimples() {
  const int N = FNbre;
  const double* d = Donnees.data();
  Min = d[0];
  Max = d[N - 1];
  Mediane = N % 2 == 1 ? d[N / 2] : (d[N / 2 - 1] + d[N / 2]) / 2.0;
  // centred second pass: no cancellation for data far from zero
  double s = 0.0;
  for (int i = 0; i < N; ++i) s += d[i];
  Moyenne = s / N;
  double s2 = 0.0, sa = 0.0, sc = 0.0;
  for (int i = 0; i < N; ++i) {
    const double e = d[i] - Moyenne;
    s2 += e * e;
    sc += e;
    sa += std::fabs(e);
  }
  // In exact arithmetic sc is zero; subtracting sc²/N removes the rounding error left in the mean.
  Sigma = std::sqrt((s2 - sc * sc / N) / (N - 1));
  FNbreTotal = N;
  t99 = StudentT99(N - 1) * Sigma / std::sqrt(static_cast<double>(N));
  t95 = StudentT95(N - 1) * Sigma / std::sqrt(static_cast<double>(N));
  ecartMoyen = sa / N;
}

void TcalculStatistique::StatistiquesEffectif() {
  const int N = FNbre;
  const double* d = Donnees.data();
  const double* c = Effectif.data();
  Min = d[0];
  Max = d[N - 1];
  int64_t total = 0;
  double sc = 0.0;
  for (int i = 0; i < N; ++i) {
    // The total adds up rounded counts in 64-bit integers, so that it matches the ranks walked for
    // the median below.
    total += static_cast<int64_t>(Arrondi(c[i]));
    sc += c[i] * d[i];
  }
  FNbreTotal = total;
  const double nt = static_cast<double>(total);
  Moyenne = sc / nt;
  double s2 = 0.0, s1 = 0.0;
  for (int i = 0; i < N; ++i) {
    const double e = d[i] - Moyenne;
    s1 += c[i] * e;
    s2 += c[i] * e * e;
  }
  Sigma = std::sqrt((s2 - s1 * s1 / nt) / (nt - 1));
  // median of the population written out: its middle element, or the mean of the two middle ones
  auto valeurDeRang = [&](int64_t rang) {
    // Ranks start at 0: with counts 2 and 3 the median rank is 5 / 2 = 2, the cumulative count 2
    // does not exceed it but 5 does, so the second value is returned.
    int64_t cumul = 0;
    for (int i = 0; i < N; ++i) {
      cumul += static_cast<int64_t>(Arrondi(c[i]));
      if (cumul > rang) return d[i];
    }
    return d[N - 1];
  };
  Mediane = total <= 0 ? NAN
            : total % 2 == 1 ? valeurDeRang(total / 2)
                             : (valeurDeRang(total / 2 - 1) + valeurDeRang(total / 2)) / 2.0;
  t99 = StudentT99(DegresLiberte(total - 1)) * Sigma / std::sqrt(nt);
  t95 = StudentT95(DegresLiberte(total - 1)) * Sigma / std::sqrt(nt);
}

void TcalculStatistique::StatistiquesFrequence() {
  const int N = FNbre;
  const double* d = Donnees.data();
  const double* f = Effectif.data();
  Min = d[0];
  Max = d[N - 1];
  double m = 0.0, q = 0.0, somme = 0.0;
  for (int i = 0; i < N; ++i) {
    m += f[i] * d[i];
    q += f[i] * d[i] * d[i];
    somme += f[i];
  }
  if (FpourCent) {
    m /= 100.0;
    q /= 100.0;
    FNbreTotal = 100;
  } else {
    FNbreTotal = 1;
  }
  Moyenne = m;
  Sigma = std::sqrt(q - m * m);
  // Frequencies carry no sample size, so the half-widths are plain multiples of Sigma rather than
  // Student intervals.
  t99 = 3.0 * Sigma;
  t95 = 2.0 * Sigma;
  // the value where the cumulative frequency reaches half the total; exactly half: between it and the next
  const double moitie = somme / 2.0;
  double cumul = 0.0;
  Mediane = d[N - 1];
  for (int i = 0; i < N; ++i) {
    cumul += f[i];
    // The tolerance catches a half reached only up to rounding. Values 1, 2, 3 with frequencies
    // 0.5, 0.25, 0.25 reach 0.5 at the first value, so the median is (1 + 2) / 2 = 1.5.
    if (std::fabs(cumul - moitie) <= 1e-12 * std::fabs(somme) && i + 1 < N) {
      Mediane = (d[i] + d[i + 1]) / 2.0;
      break;
    }
    if (cumul >= moitie) {
      Mediane = d[i];
      break;
    }
  }
}

// Makes each value a class of its own, in sorted order; setTaille(N) must have run so that N slots
// exist.
void TcalculStatistique::ClassesDonnees(bool frequences) {
  const int N = FNbre;
  NbreClasse = N;
  EcartDist = (Max - Min) / (N - 1);
  DebutDist = Donnees[0];
  std::fill(NbreDist.begin(), NbreDist.end(), 0.0);
  std::fill(BornesDist.begin(), BornesDist.end(), 0.0);
  std::fill(MoyDist.begin(), MoyDist.end(), 0.0);
  std::fill(DistPourCent.begin(), DistPourCent.end(), 0.0);
  double plusGrand = 0.0;
  for (int i = 0; i < N; ++i) {
    NbreDist[i] = Effectif[i];
    BornesDist[i] = MoyDist[i] = Donnees[i];
    // FNbreTotal is 1 for fractions and 100 for percentages, so 0.25 and 25 both come out as 25 %.
    DistPourCent[i] = 100.0 * NbreDist[i] / static_cast<double>(FNbreTotal);
    plusGrand = std::max(plusGrand, Effectif[i]);
  }
  maxDist = frequences ? plusGrand : std::ceil(plusGrand);
}

void TcalculStatistique::Classes() {
  const int N = FNbre;
  auto largeurValide = [](double w) { return w > 0 && std::isfinite(w); };
  switch (ClasseStat) {
    case csNombreImpose: {
      const double w = (Max - Min) / NbreClasse;
      const double phi = Phi(w);
      // Range 0 to 10 in 8 classes: w = 1.25 and phi = 10, so the width is 1.2 and the first bound
      // -1.2, one class below Min.
      EcartDist = std::floor(w * phi) / phi;
      DebutDist = Arrondi(Min * phi) / phi - EcartDist;
      break;
    }
    case csSigma:
      EcartDist = Sigma;
      // Places bounds 128 and 129 half a Sigma either side of the mean, so slot 129 is centred on
      // it.
      DebutDist = Moyenne - Sigma / 2.0 - 128.0 * Sigma;
      break;
    // The width and start already in EcartDist and DebutDist are used.
    case csEcartImpose:
      break;
    default: {
      double w = Sigma / 2.0;
      // A Sigma of 7.4 gives w = 3.7, cut to a whole width of 3; narrower widths keep two
      // significant digits.
      if (w > 2) w = std::trunc(w);
      const double phi = Phi(w);
      EcartDist = std::floor(w * phi) / phi;
      DebutDist = Arrondi(Moyenne * phi) / phi - EcartDist / 2.0 - 128.0 * EcartDist;
      if (EcartDist >= 2) DebutDist = Arrondi(DebutDist);
      break;
    }
  }
  // equal values (or none valid) give no width: classes one unit wide centred on the mean
  if (!largeurValide(EcartDist)) {
    EcartDist = 1.0;
    DebutDist = Arrondi(Moyenne) - 0.5 - 128.0;
  }
  // Moves the start to a half-integer, 3.2 becoming 3.5; with a whole width no integer value can
  // then fall on a bound.
  if (DataInteger) DebutDist = std::ceil(DebutDist) - 0.5;
  for (int i = 0; i <= SlotsClasses; ++i) BornesDist[i] = i * EcartDist + DebutDist;
  std::fill(NbreDist.begin(), NbreDist.end(), 0.0);
  std::fill(MoyDist.begin(), MoyDist.end(), 0.0);
  std::fill(DistPourCent.begin(), DistPourCent.end(), 0.0);
  // One pass is enough because the values are sorted: j only moves forward. Slot j takes values
  // above bound j - 1 up to and including bound j, slot 0 takes everything up to the first bound,
  // and values beyond the last bound are not counted.
  int j = 0;
  for (int i = 0; i < N; ++i) {
    const double v = Donnees[i];
    if (std::isnan(v)) continue;  // missing values sort last and fall in no class
    while (j < SlotsClasses && BornesDist[j] < v) ++j;
    if (BornesDist[j] >= v) {
      NbreDist[j] += 1.0;
      MoyDist[j] += v;
    }
  }
  if (ClasseStat != csNombreImpose) {
    int premier = 0, dernier = SlotsClasses;
    while (premier <= SlotsClasses && NbreDist[premier] == 0) ++premier;
    while (dernier >= 0 && NbreDist[dernier] == 0) --dernier;
    // Counts the slots from the first occupied to the last, empty ones between included, with a
    // minimum of 3; it is 0 when no value was classed. An imposed number is left untouched.
    NbreClasse = premier > SlotsClasses ? 0 : std::max(dernier - premier + 1, 3);
  }
  maxDist = 0;
  const double total = static_cast<double>(FNbreTotal);
  DistPourCent[0] = 100.0 * NbreDist[0] / total;
  for (int i = 1; i <= SlotsClasses; ++i) {
    if (NbreDist[i] > 0)
      MoyDist[i] /= NbreDist[i];
    else
      MoyDist[i] = (BornesDist[i - 1] + BornesDist[i]) / 2.0;
    if (NbreDist[i] > maxDist) maxDist = Arrondi(NbreDist[i]);
    DistPourCent[i] = 100.0 * NbreDist[i] / total;
  }
  // Keeps maxDist at a fifth of the number of values or more: 50 values with a tallest class of 6
  // give 10.
  if (maxDist < 0.2 * N && ClasseStat != csEcartImpose) maxDist = std::ceil(0.2 * N);
}

void TcalculStatistique::Calcul() {
  // A caller that changes ClasseStat or the columns directly has to clear StatOK, or the call does
  // nothing.
  if (StatOK) return;
  const bool avecEffectif = ClasseStat == csEffectifDonne || ClasseStat == csFrequenceDonnee;
  int N = std::min(FNbre, static_cast<int>(Donnees.size()));
  if (avecEffectif) N = std::min(N, static_cast<int>(Effectif.size()));
  FNbre = N;
  StatOK = N > 2;
  if (!StatOK) return;
  TVecteur gardeDonnees, gardeEffectif;
  if (!avecTri) {
    // Sorting happens in place, so the original order is saved here and swapped back after the
    // calculation.
    gardeDonnees = Donnees;
    if (avecEffectif) gardeEffectif = Effectif;
  }
  try {
    if (ClasseStat == csEffectifDonne) {
      StatOK = TestEffectif();
      if (!StatOK) {
        AfficheErreur(MsgEffectifNonEntier);
      } else {
        Trie(true);
        setTaille(N);
        StatistiquesEffectif();
        ClassesDonnees(false);
      }
    } else if (ClasseStat == csFrequenceDonnee) {
      StatOK = TestFrequence();
      if (!StatOK) {
        AfficheErreur(MsgSommeFrequences);
      } else {
        setTaille(N);
        Trie(true);
        StatistiquesFrequence();
        ClassesDonnees(true);
      }
    } else {
      TestDataEntier();
      setTaille(SlotsClasses);
      Trie(false);
      StatistiquesSimples();
      Classes();
    }
    if (!avecTri) {
      Donnees.swap(gardeDonnees);
      if (avecEffectif) Effectif.swap(gardeEffectif);
    }
  } catch (const std::exception&) {
    StatOK = false;
    t95 = t99 = 1.0;
  }
}

// Empty until a fit: every model of every context has one, most never fitted.
TcalculStatistiqueResidu::TcalculStatistiqueResidu() = default;

// The arrays grow but never shrink, so entries beyond FNbre may be left from a larger fit; the
// calculation reads only the first FNbre.
void TcalculStatistiqueResidu::SetValeur(int ANbre, int NParam) {
  FNbre = std::max(ANbre, 0);
  FNbreParam = NParam;
  for (TVecteur* v : {&Residus, &X, &ResidusStudent})
    if (v->size() < static_cast<size_t>(FNbre)) v->resize(FNbre);
  StatOK = ANbre >= 0;
}

void TcalculStatistiqueResidu::Calcul() {
  const int N = FNbre;
  StatOK = N > 2 && static_cast<int>(std::min(Residus.size(), X.size())) >= N;
  if (!StatOK) return;
  if (ResidusStudent.size() < static_cast<size_t>(N)) ResidusStudent.resize(N);
  const double* e = Residus.data();
  const double* x = X.data();
  Min = *std::min_element(e, e + N, Avant);
  Max = *std::max_element(e, e + N, Avant);
  double sx = 0.0, se2 = 0.0;
  for (int i = 0; i < N; ++i) {
    sx += x[i];
    se2 += e[i] * e[i];
  }
  const double xm = sx / N;
  double Sxx = 0.0;
  for (int i = 0; i < N; ++i) Sxx += (x[i] - xm) * (x[i] - xm);
  const double s2 = se2 / (N - 2);
  const int p = FNbreParam;
  for (int i = 0; i < N; ++i) {
    // h is the leverage of the point: the further x lies from the mean, the smaller the expected
    // residual, which the division by 1 - h compensates.
    const double h = 1.0 / N + (x[i] - xm) * (x[i] - xm) / Sxx;
    const double r = e[i] / std::sqrt(s2 * (1.0 - h));
    // Rescales r as if the point were left out of the variance estimate: N = 10, p = 2 and r = 2
    // give 2·sqrt(7 / 4), about 2.65. The threshold t95 uses the same N - p - 1 degrees of
    // freedom.
    ResidusStudent[i] = r * std::sqrt((N - p - 1.0) / (N - 2.0 - r * r));
  }
  t95 = StudentT95(N - p - 1);
  StatOK = true;
}
