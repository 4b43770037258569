#pragma once
// Columns of data and the small helpers every numerical routine leans on. NaN marks a missing value.
#include <cstddef>
#include <cstdint>
#include <vector>

// A data column: a plain growable array of doubles, indexed from 0.
using TVecteur = std::vector<double>;
using TVecteurInt = std::vector<int32_t>;

inline bool isReelValide(double x) { return x - x == 0.0; }  // false for NaN and both infinities
inline bool isReelInvalide(double x) { return !isReelValide(x); }

// Range of V[debut..fin], ignoring NaN and infinities; both results are V[fin] when nothing is valid.
// Indices are clipped to the column; an empty column gives NaN for both.
void MinMaxVecteur(const TVecteur& V, double& max, double& min, int debut, int fin);
// Range of the n first values, ignoring NaN only; both 0 when all are NaN (or n <= 0).
void MinMaxTableau(const double* valeurs, int n, double& min, double& max);

// n = x rounded to the nearest 32-bit integer (ties to even, clamped to the int32 range); true when x lies within
// 1e-6 of it, and also for NaN (n = 0).
bool isEntier(double x, int32_t& n);
// Checked double -> int32 conversion with ties to even: false (n = 0) when x is not finite or out of range.
bool ArrondiEntier(double x, int32_t& n);

inline void EchangeReels(double& a, double& b) { double t = a; a = b; b = t; }
inline void EchangeEntiers(int32_t& a, int32_t& b) { int32_t t = a; a = b; b = t; }
inline void EchangeVecteurs(TVecteur& a, TVecteur& b) { a.swap(b); }
// Puts a and b in increasing order; leaves them when either is NaN or infinite.
inline void Ordonne(double& a, double& b) { if (isReelValide(a) && isReelValide(b) && a > b) EchangeReels(a, b); }
inline void OrdonneEntiers(int32_t& a, int32_t& b) { if (b < a) EchangeEntiers(a, b); }
inline void CopieVecteur(TVecteur& dest, const TVecteur& src) { dest = src; }
// dest grows to the length of src when shorter (never shrinks), then receives all of src.
void CopieValeurs(TVecteur& dest, const TVecteur& src);
// Grows V to n elements (new ones are 0); never shrinks.
inline void AgranditVecteur(TVecteur& V, int n) { if (n > 0 && V.size() < static_cast<size_t>(n)) V.resize(n); }

// x^n by repeated squaring; any int n, INT_MIN included.
double PuissanceEntiereReel(double x, int n);
inline double PuissanceDix(int n) { return PuissanceEntiereReel(10.0, n); }
// Largest power of 2 not above n (0 for n <= 0); smallest power of 2 not below n (0 for n <= 0 and for
// n > 2^30, which has no such int).
int PuissanceDeuxInf(int n);
int PuissanceDeuxSup(int n);
