#pragma once
// One-sided Fourier spectra by one radix-2 transform: tables per size and window, spectrum of a column, inverse
// transform, envelope, phase, fundamental line.
#include "numeric/Vecteur.h"

enum TcalculFFT { c_spectre, c_correlation, c_enveloppe };

enum : int { fenetreRectangle = 0, fenetreHamming = 1, fenetreToitPlat = 2, fenetreBlackman = 3,
             fenetreRectangleCorrige = 4 };

// Tables and the state that one spectrum leaves for the next inverse transform; each thread has its own.
struct TEtatFFT {
  bool FFTavecComplement = false;
  double FacteurAmplitude = 1.0;
  double CorrectionFenetre = 1.0;
  TVecteurInt IndexBits;
  TVecteur CosFFT, SinFFT, PoidsFenetre;
  int TailleFFTPrete = 0;
  int FenetrePrete = 0;
  // The inverse transform uses the same tables with the sine negated; alternating directions flips it back and
  // forth instead of computing the tables again.
  bool TablesInverses = false;
  int TailleInversePrete = 0;
  int TailleBitsPrete = 0;
  TVecteur Travail;  // half-size transform of a real column, kept from one spectrum to the next
  // Twiddles of each stage laid out contiguously for a transform of FacteursTaille points over tables of
  // FacteursPas times that size, as CosFFT and SinFFT stood at VersionTables (raised at every change of them).
  TVecteur FacteursEtages;
  int FacteursTaille = 0, FacteursPas = 0, FacteursVersion = -1;
  int VersionTables = 0;
  TVecteur Signal;          // the signal an inverse transform rebuilds, before its interpolation
};

TEtatFFT& etatFFT();
void resetEtatFFT();

// Largest transform: the longest column of a page.
inline constexpr int TailleFFTMax = 1 << 20;

// Both return false (tables untouched) unless N is a power of two in 2..TailleFFTMax.
bool PrepareTablesFFT(int N);
bool PrepareTablesInverse(int N);
// Window applied to x in place, scattered into re in bit-reversed order, im zeroed (tables of size N ready).
void FenetreEtPermute(TVecteur& x, TVecteur& re, TVecteur& im, int N);
// In-place transform of re + i·im given in bit-reversed order, with the tables of size N.
void TransformeeFourier(int N, TVecteur& re, TVecteur& im, bool normalise);

// Spectrum of y(t) over debut..fin. Returns false, leaving the outputs as they were, for fewer than 3 points,
// indices outside the columns, or abscissas that do not increase from t[debut] to t[fin].
bool CalculSpectre(int debut, int fin, int NmesMax, TcalculFFT calcul, TVecteur& ampl, TVecteur& im, TVecteur& re,
                   TVecteur& fenetre, TVecteur& abscisse, TVecteur& freq, const TVecteur& y, const TVecteur& t, double& T,
                   int& N);
// Spectrum of the first n values of an already windowed column x, zero-completed to N points.
bool CalculSpectreInterpole(int n, int N, const TVecteur& x, TVecteur& ampl, TVecteur& freq, double T);
// Signal rebuilt at t[debut..debut+count-1] from a spectrum (re, im) of N lines (upper half mirrored by the caller).
bool TransformeeInverse(int count, int N, int debut, TcalculFFT calcul, const TVecteur& im, const TVecteur& re,
                        TVecteur& y, const TVecteur& t, double T);
// Envelope of a signal from its spectrum (computed with c_enveloppe).
bool CalculEnveloppe(int count, int N, const TVecteur& t, const TVecteur& im, const TVecteur& re, TVecteur& y, double T);
// phase[k] for k = 1..n-1 in the user's angle unit.
void CalculPhaseFFT(TVecteur& phase, const TVecteur& re, const TVecteur& im, int n);
// Index of the fundamental line of an amplitude spectrum of n lines (1 when none stands out).
int ChercheFondamental(int n, const TVecteur& A);
// Amplitude of the main line outside the continuous component.
double MaxHorsContinu(int n, const TVecteur& A);
