#pragma once
// The lines (peaks) of an amplitude spectrum shown in the harmonics table.
#include <cstdint>
#include <vector>

#include "numeric/Vecteur.h"

class TlistePic {
public:
  std::vector<double> picsH;  // amplitudes
  std::vector<double> picsF;  // frequencies, parallel to picsH
  int32_t index = 0;          // the quantity whose spectrum the list describes

  int nbre() const { return static_cast<int>(picsH.size()); }
  int nbreAff() const;

  void Add(double valF, double valH);
  void Clear();
  // Removes the smaller of two peaks closer than min(fMax/100, fm/4), fm the frequency of the largest peak.
  void Nettoie(double fMax);
  // Decreasing amplitude, then only the 128 largest are kept.
  void TriValeur();
  // Increasing frequency.
  void TriFrequence();
  // Index of the peak nearest to x within 2 % of xmax, or -1.
  int proche(double x, double y, double xmax) const;
  // Appends the peaks among the n lines of AA (frequencies AF), then Nettoie(FreqMax) and TriValeur.
  void CherchePicEnv(const TVecteur& AA, const TVecteur& AF, int n, double FreqMax);
};
