#pragma once
// Smoothings of a column, area of a traced cycle and search of one period. NaN is the missing value.
#include "numeric/Vecteur.h"

// y[i] = (1 - c)·x[i] + c·y[i-1], c = e^(-1/a), a in 1..32. A missing value gives a missing row; the smoothing
// goes on from the last valid state.
void LissageExponentiel(const TVecteur& x, TVecteur& y, int a, int n);
// Mean over the 2a + 1 points centred on each row (fewer at the ends), a in 1..32 and at most (n - 1)/2. A window
// holding a missing value gives a missing row.
void MoyenneGlissanteCentree(const TVecteur& x, TVecteur& y, int a, int n);
// Signed area of the first cycle traced by (x[i], y[i]): negative counterclockwise.
double AireCycle(const TVecteur& x, const TVecteur& y, int n);
// Indices of one period of y.
void CherchePeriode(const TVecteur& y, int n, int& debut, int& fin);
