/*
 * Extracts the peaks of an amplitude spectrum into two parallel lists that are always changed
 * together. CherchePicEnv appends local maxima above a fraction of the fundamental's amplitude,
 * Nettoie merges close ones, then TriValeur sorts and cuts the list. Nettoie compares neighbours
 * and so needs increasing frequencies: it must run before TriValeur, or after TriFrequence.
 */
#include "signal/Pics.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "base/Reglages.h"
#include "signal/Fft.h"

namespace {

constexpr int NbrePicsMax = 128;

// Both lists ordered together by key, largest first when decroissant; equal keys keep their order.
void Trie(std::vector<double>& cle, std::vector<double>& autre, bool decroissant) {
  std::vector<size_t> ordre(cle.size());
  std::iota(ordre.begin(), ordre.end(), size_t{0});
  std::stable_sort(ordre.begin(), ordre.end(), [&](size_t a, size_t b) {
    return decroissant ? cle[a] > cle[b] : cle[a] < cle[b];
  });
  std::vector<double> c(cle.size()), o(cle.size());
  for (size_t i = 0; i < ordre.size(); ++i) {
    c[i] = cle[ordre[i]];
    o[i] = autre[ordre[i]];
  }
  cle.swap(c);
  autre.swap(o);
}

}  // namespace

int TlistePic::nbreAff() const { return std::max(0, std::min(reglages().NbreHarmoniqueAff, nbre())); }

void TlistePic::Add(double valF, double valH) {
  picsF.push_back(valF);
  picsH.push_back(valH);
}

void TlistePic::Clear() {
  picsF.clear();
  picsH.clear();
}

void TlistePic::Nettoie(double fMax) {
  if (picsH.empty()) return;
  const size_t plusGrand = static_cast<size_t>(std::max_element(picsH.begin(), picsH.end()) - picsH.begin());
  const double fm = picsF[plusGrand];
  // With fMax = 1000 and the largest peak at 20, s = min(10, 5) = 5: a low fundamental narrows the
  // gap so that its own harmonics are not merged.
  const double s = std::min(fMax / 100.0, fm / 4.0);
  // one pass that keeps or drops each peak against the last kept one: linear in the number of peaks
  size_t garde = 0;
  for (size_t j = 1; j < picsH.size(); ++j) {
    if (picsF[j] - picsF[garde] < s) {
      // The kept slot takes the larger peak's amplitude and frequency. As garde stays below j, the
      // compaction in place does not overwrite a peak still to be read.
      if (picsH[garde] < picsH[j]) {
        picsH[garde] = picsH[j];
        picsF[garde] = picsF[j];
      }
    } else {
      ++garde;
      picsH[garde] = picsH[j];
      picsF[garde] = picsF[j];
    }
  }
  picsH.resize(garde + 1);
  picsF.resize(garde + 1);
}

void TlistePic::TriValeur() {
  Trie(picsH, picsF, true);
  if (picsH.size() > NbrePicsMax) {
    picsH.resize(NbrePicsMax);
    picsF.resize(NbrePicsMax);
  }
}

void TlistePic::TriFrequence() { Trie(picsF, picsH, false); }

int TlistePic::proche(double x, double y, double xmax) const {
  int meilleur = -1;
  double distance = 0.02;
  for (int i = 0; i < nbre(); ++i) {
    const double d = std::fabs(x - picsF[i]) / xmax;
    if (d < distance) {
      distance = d;
      meilleur = i;
    }
  }
  return meilleur;
}

void TlistePic::CherchePicEnv(const TVecteur& AA, const TVecteur& AF, int n, double FreqMax) {
  n = std::max(0, std::min({n, static_cast<int>(AA.size()), static_cast<int>(AF.size())}));
  if (n >= 3) {
    const int f = ChercheFondamental(n, AA);
    const double seuil = AA[f] * reglages().SeuilHarmonique;
    // The lowest lines are left out: with f = 40, b = 5 and the first line tested is 6. The index
    // stays within 2..n - 2, so both neighbours exist.
    const int b = std::max(f / 8, 1);
    for (int i = b + 1; i <= n - 2; ++i)
      if (AA[i] > seuil && AA[i] > AA[i - 1] && AA[i] > AA[i + 1]) Add(AF[i], AA[i]);
  }
  Nettoie(FreqMax);
  TriValeur();
}
