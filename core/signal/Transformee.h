#pragma once
// The radix-2 transform itself, for the spectra of signal/Fft: the bit-reversed placement of the input and the
// butterfly stages, both arranged to keep large transforms within the caches.
#include "numeric/Vecteur.h"

// R[rev(n)] + i·I[rev(n)] = a[n·pas] + i·b[n·pas] for n < M (M a power of two, rev reversing log2 M bits);
// b null gives imaginary parts 0. R and I must not overlap a or b.
void PermuteBits(int M, const double* a, const double* b, int pas, double* R, double* I);

// The twiddles of every stage of an M-point transform laid out one stage after the other (2M values), from
// tables holding twiddle k of the stage of span le at C[k·(M/le)·pas] and S[k·(M/le)·pas] (pas = 2 when they
// were built for 2M points).
void FacteursEtages(int M, const double* C, const double* S, int pas, TVecteur& facteurs);
// In-place transform of R + i·I given in bit-reversed order, unnormalised, M points, with the twiddles that
// FacteursEtages laid out for M.
void Etages(int M, double* R, double* I, const TVecteur& facteurs);
