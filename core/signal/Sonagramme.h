#pragma once
// Time-frequency map of a sampled signal: one 1024-point amplitude spectrum per line step.
#include <vector>

#include "numeric/Vecteur.h"

// A sonagram and how it was made; its user owns it.
struct TEtatSonagramme {
  // 1025 x 1025 values, line i at offset i·1025; allocated at the first sonagram and kept
  std::vector<float> Sonagramme;
  int PasEchantillonsSon = 0;  // samples per line
  int NbreLignesSon = 0;       // lines computed, at most 1024
  int LignesParBlocSon = 1;
  double DeltaFreqSon = 100.0;  // Hz between two lines of one spectrum
  int Decimation = 1;
  int LongueurSegment = 0;
};

inline constexpr int TailleSonagramme = 1025;

// Sonagram of n samples y taken at fe Hz into s. Bad inputs (n < 2, fe not a positive number) leave s as it was.
void CalculSonagramme(int n, const TVecteur& y, double fe, TEtatSonagramme& s);
