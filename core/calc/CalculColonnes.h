#pragma once
// Columns computed by their own routines rather than row by row: derivatives, smoothings, level crossings,
// continuous phase, running integral, delay axis, envelopes.
#include "data/Codes.h"
#include "signal/Fft.h"

class Tpage;

// Computes one quantity of such a kind into its column (smoothed column when asked); the page is bound.
void CalculColonneSpeciale(Tpage& page, TcodeGrandeur code, bool lisse);
// Moves each value by whole periods to lie within half a period of the last finite value before it; values that
// are missing or infinite stay as they are and are passed over.
void RendContinu(double* v, int n, double periode);
// Rounded to the nearest integer, halves to even; 0 for a value that is not finite or out of range.
int ArrondiColonne(double x);

// Spectrum of one variable over the page's analysis rows (a filter definition: the frequency axis only); false when
// it could not be made, the spectrum then left as it was.
bool GenereSpectreFourierP(Tpage& page, TcodeGrandeur code);
// Transform of one variable over all rows with the given kind.
bool CalculFourierP(Tpage& page, TcodeGrandeur code, TcalculFFT calcul);
// Analysis rows back to the whole page, the largest power of two of rows, and the frequency axis.
void AffecteNbreFFT(Tpage& page);
// Recomputes the quantities made through spectra and those depending on them.
void RecalculFourierP(Tpage& page);
// The same on every page (the Fourier window after a change of its settings).
void RecalculeFourierPages();
