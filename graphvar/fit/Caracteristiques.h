#pragma once
// The characteristics of a curve that the curve-properties window shows: extremes, one period found by the
// crossings of the mean value, and the RMS and mean values over that period.
#include "numeric/Vecteur.h"

struct TcaracteristiquesCourbe {
  double valeurMin = 0, valeurMax = 0;
  double valeurMoy = 0;  // over the period when one was found, else the half sum of the extremes
  double valeurEff = 0;  // NaN without a period
  double periode = 0;    // NaN when none was found
  // rows of the crossings that open and close the period (-1 when none)
  int debutPeriode = -1, finPeriode = -1;
  bool valide = false;  // the column has a value
};

// Over rows 0..n-1 of x and y (n clipped to both columns). Missing values after the first are skipped in the
// extremes and the sums; a period needs at least 16 rows from the first valid one.
TcaracteristiquesCourbe CalculCaracteristiques(const TVecteur& x, const TVecteur& y, int n);
