#include "signal/Transformee.h"

#include <algorithm>

namespace {

int Renverse(int v, int bits) {
  int r = 0;
  for (int b = 0; b < bits; ++b, v >>= 1) r = (r << 1) | (v & 1);
  return r;
}

}  // namespace

// Scattering a large column straight to its reversed places touches a new cache line (and often a new page) at
// every point. Splitting n into high bits h, middle bits m and low bits l (T = 2^t values each for h and l),
// rev(n) = rev(l)·2^(L-t) + rev(m)·T + rev(h): for one m, the T × T points read as T runs of T neighbours are
// written as T runs of T neighbours through a small tile.
void PermuteBits(int M, const double* a, const double* b, int pas, double* R, double* I) {
  int L = 0;
  while ((1 << L) < M) ++L;
  constexpr int t = 5, T = 1 << t;
  if (L < 2 * t + 2) {
    // r runs over rev(0), rev(1), ...: 1 added from the top bit down
    for (int n = 0, r = 0; n < M; ++n) {
      R[r] = a[static_cast<size_t>(n) * pas];
      I[r] = b ? b[static_cast<size_t>(n) * pas] : 0.0;
      int bit = M >> 1;
      for (; bit && (r & bit); bit >>= 1) r ^= bit;
      r |= bit;
    }
    return;
  }
  int rev[T];
  for (int c = 0; c < T; ++c) rev[c] = Renverse(c, t);
  const int bitsMilieu = L - 2 * t, haut = L - t;
  double tuileR[T][T], tuileI[T][T];
  for (int m = 0; m < (1 << bitsMilieu); ++m) {
    for (int h = 0; h < T; ++h) {
      const size_t debut = ((static_cast<size_t>(h) << haut) | (static_cast<size_t>(m) << t)) * pas;
      for (int l = 0; l < T; ++l) {
        tuileR[l][h] = a[debut + static_cast<size_t>(l) * pas];
        tuileI[l][h] = b ? b[debut + static_cast<size_t>(l) * pas] : 0.0;
      }
    }
    const int milieu = Renverse(m, bitsMilieu) << t;
    for (int l = 0; l < T; ++l) {
      double* __restrict r = R + ((static_cast<size_t>(rev[l]) << haut) | milieu);
      double* __restrict i = I + ((static_cast<size_t>(rev[l]) << haut) | milieu);
      for (int h = 0; h < T; ++h) {
        r[rev[h]] = tuileR[l][h];
        i[rev[h]] = tuileI[l][h];
      }
    }
  }
}

namespace {

// The stages are those of the plain radix-2
// algorithm, each butterfly computed with the same operations; only their order changes: stages go two by two
// over groups of four points (half the passes over memory), and the short stages are done block by block while
// a block stays in cache. The lines are thus exactly those of the plain algorithm.

constexpr int BlocCache = 1 << 12;  // points of a block (64 KiB of real and imaginary parts)

struct Facteurs {
  const double* c;  // twiddles of stage le at c[le/2 + k], k < le/2
  const double* s;
};

// Stage of span 2·q over the points debut..fin-1.
void UnEtage(double* __restrict R, double* __restrict I, int debut, int fin, int q, Facteurs f) {
  const double* __restrict c = f.c + q;
  const double* __restrict s = f.s + q;
  for (int j = debut; j < fin; j += 2 * q) {
    double* __restrict r0 = R + j;
    double* __restrict i0 = I + j;
    double* __restrict r1 = r0 + q;
    double* __restrict i1 = i0 + q;
    for (int k = 0; k < q; ++k) {
      const double tr = r1[k] * c[k] - i1[k] * s[k];
      const double ti = i1[k] * c[k] + r1[k] * s[k];
      r1[k] = r0[k] - tr;
      i1[k] = i0[k] - ti;
      r0[k] += tr;
      i0[k] += ti;
    }
  }
}

// Stages of spans 2·q and 4·q over the points debut..fin-1, one group of four points at a time.
void DeuxEtages(double* __restrict R, double* __restrict I, int debut, int fin, int q, Facteurs f) {
  const double* __restrict c1 = f.c + q;
  const double* __restrict s1 = f.s + q;
  const double* __restrict c2 = f.c + 2 * q;
  const double* __restrict s2 = f.s + 2 * q;
  for (int j = debut; j < fin; j += 4 * q) {
    double* __restrict r0 = R + j;
    double* __restrict i0 = I + j;
    double* __restrict r1 = r0 + q;
    double* __restrict i1 = i0 + q;
    double* __restrict r2 = r1 + q;
    double* __restrict i2 = i1 + q;
    double* __restrict r3 = r2 + q;
    double* __restrict i3 = i2 + q;
    for (int k = 0; k < q; ++k) {
      // span 2q: (0, 1) and (2, 3) with the same twiddle
      double tr = r1[k] * c1[k] - i1[k] * s1[k];
      double ti = i1[k] * c1[k] + r1[k] * s1[k];
      const double a1r = r0[k] - tr, a1i = i0[k] - ti;
      const double a0r = r0[k] + tr, a0i = i0[k] + ti;
      tr = r3[k] * c1[k] - i3[k] * s1[k];
      ti = i3[k] * c1[k] + r3[k] * s1[k];
      const double a3r = r2[k] - tr, a3i = i2[k] - ti;
      const double a2r = r2[k] + tr, a2i = i2[k] + ti;
      // span 4q: (0, 2) with twiddle k, (1, 3) with twiddle k + q
      tr = a2r * c2[k] - a2i * s2[k];
      ti = a2i * c2[k] + a2r * s2[k];
      r2[k] = a0r - tr;
      i2[k] = a0i - ti;
      r0[k] = a0r + tr;
      i0[k] = a0i + ti;
      tr = a3r * c2[k + q] - a3i * s2[k + q];
      ti = a3i * c2[k + q] + a3r * s2[k + q];
      r3[k] = a1r - tr;
      i3[k] = a1i - ti;
      r1[k] = a1r + tr;
      i1[k] = a1i + ti;
    }
  }
}

// Stages of spans debutLe..finLe (powers of two, 4 ≤ debutLe) over the points debut..fin-1, two by two.
void Stages(double* R, double* I, int debut, int fin, int debutLe, int finLe, Facteurs f) {
  int le = debutLe;
  for (; 2 * le <= finLe; le <<= 2) DeuxEtages(R, I, debut, fin, le / 2, f);
  if (le <= finLe) UnEtage(R, I, debut, fin, le / 2, f);
}

// First stage: twiddle 1.
void PremierEtage(double* __restrict R, double* __restrict I, int debut, int fin) {
  for (int i = debut; i + 1 < fin; i += 2) {
    const double tr = R[i + 1], ti = I[i + 1];
    R[i + 1] = R[i] - tr;
    I[i + 1] = I[i] - ti;
    R[i] += tr;
    I[i] += ti;
  }
}

}  // namespace

void FacteursEtages(int M, const double* C, const double* S, int pas, TVecteur& facteurs) {
  if (facteurs.size() < 2 * static_cast<size_t>(M)) facteurs.resize(2 * static_cast<size_t>(M));
  double* c = facteurs.data();
  double* s = c + M;
  for (int le = 4; le <= M; le <<= 1) {
    const int demi = le / 2, g = M / le * pas;
    for (int k = 0; k < demi; ++k) {
      c[demi + k] = C[k * g];
      s[demi + k] = S[k * g];
    }
  }
}

void Etages(int M, double* R, double* I, const TVecteur& facteurs) {
  if (M < 4) {
    PremierEtage(R, I, 0, M);
    return;
  }
  const Facteurs f{facteurs.data(), facteurs.data() + M};
  const int bloc = std::min(M, BlocCache);
  for (int j = 0; j < M; j += bloc) {
    PremierEtage(R, I, j, j + bloc);
    Stages(R, I, j, j + bloc, 4, bloc, f);
  }
  if (bloc < M) Stages(R, I, 0, M, 2 * bloc, M, f);
}
