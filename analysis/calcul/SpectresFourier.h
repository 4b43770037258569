#pragma once
// What the Fourier window computes before drawing: the spectrum of one variable on one page ready for a curve
// (ordinate kind, automatic frequency scale), the fine spectrum, the peak search that fills the side table, and the
// small number rules of its status bar and options. Plain C++ over the core.
#include <vector>

#include "data/Codes.h"
#include "numeric/Vecteur.h"
#include "signal/Pics.h"

class Tpage;

// Ordinate of the spectra, in the order of the options dialog's items.
enum TordonneeFFT : int { ordAmplitude = 0, ordPuissance = 1, ordReduite = 2 };

// The lines of one spectrum as a curve shows them: amplitudes A and frequencies F (n + 1 values each, the curve
// owns copies), the main line outside the continuous component and the continuous component before any transform.
struct TspectreFFT {
  TVecteur A, F;
  int n = 0;
  double principal = 0;
  double continu = 0;
  bool filtre = false;  // a filter definition: its transfer function, drawn as a line, never rescaled
};

// Sorts the page and computes the spectrum of `code` over its analysis rows; false (s untouched) when the page has
// none: too few rows, abscissas that do not increase, or a line that is not a finite number (missing values in the
// analysed rows).
bool SpectrePage(Tpage& page, TcodeGrandeur code, TspectreFFT& s);

// The automatic frequency scale (lines kept up to the power of two after the last one above precision × main) and
// the ordinate kind applied to every line of s (the lines past n too); FreqMax grows to the last kept frequency. "réduite" leaves the amplitudes as they
// are when the main line is 0 or not a number (a constant or null signal).
void PrepareOrdonnee(TspectreFFT& s, int ordonnee, bool optimise, double precision, double& FreqMax);

// The fine spectrum: m = 16 × NbreFFT points (4096 to 1,048,576) of the zero-padded windowed column, with the same
// ordinate; `debut` is the first point drawn (after the decreasing run of the continuous component unless it is
// included).
struct TenveloppeFFT {
  TVecteur A, F;
  int m = 0;
  int debut = 0;
};
bool EnveloppePage(Tpage& page, TcodeGrandeur code, double principal, int ordonnee, bool continuInclus,
                   TenveloppeFFT& e);
// The fine spectrum is drawn only below this transform size.
inline constexpr int TailleMaxEnveloppe = 524288;

// Peaks of the n lines A (frequencies F): local maxima above precision × the fundamental's amplitude (every line
// above it when `toutesLesRaies`, an exact period with the rectangle window), from the fundamental / 8 on, merged
// by Nettoie(FreqMax). Returns the rows of the side table (increasing frequency, the 128 largest at most) and leaves
// the list sorted by decreasing amplitude, recording `code`.
struct TpicFFT {
  double f, h;
};
std::vector<TpicFFT> CherchePics(const TVecteur& A, const TVecteur& F, int n, double precision, bool toutesLesRaies,
                                 double FreqMax, TcodeGrandeur code, TlistePic& liste);

// The continuous component is shown in the status bar when it exceeds the main line / 128.
bool ContinuSignificatif(double continu, double principal);
// The frequency resolution 1 / T at two significant digits; NaN when T is not a positive finite number.
double Resolution(double T);
// Display power of ten of a frequency axis ending at fmax: a multiple of 3, 0 when fmax is not positive.
int PuissanceAffichage(double fmax);
// The options dialog's decibel level: ±10 while within ±200 (the bound tested before the step).
int PasDecibel(int d, bool monte);
