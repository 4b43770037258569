#pragma once
// Columns computed by their own routines rather than row by row: derivatives, smoothings, level crossings,
// continuous phase, running integral, delay axis, envelopes.
#include "data/Codes.h"

class Tpage;

// Computes one quantity of such a kind into its column (smoothed column when asked); the page is bound.
void CalculColonneSpeciale(Tpage& page, TcodeGrandeur code, bool lisse);
// Rounded to the nearest integer, halves to even; 0 for a value that is not finite or out of range.
int ArrondiColonne(double x);
