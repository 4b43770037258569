#include "signal/Transformee.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr int Renverse(int v, int bits) {
  int r = 0;
  for (int b = 0; b < bits; ++b, v >>= 1) r = (r << 1) | (v & 1);
  return r;
}

// The 8 bits of each byte in reverse order.
constexpr std::array<uint8_t, 256> OctetsRenverses = [] {
  std::array<uint8_t, 256> t{};
  for (int v = 0; v < 256; ++v) t[v] = static_cast<uint8_t>(Renverse(v, 8));
  return t;
}();

}  // namespace

// Scattering a large column straight to its reversed places touches a new cache line (and often a new page) at
// every point. Splitting n into high bits h, middle bits m and low bits l (T = 2^t values each for h and l),
// rev(n) = rev(l)·2^(L-t) + rev(m)·T + rev(h): for one m, the T × T points read as T runs of T neighbours are
// written as T runs of T neighbours through a small tile.
void PermuteBits(int M, const double* a, const double* b, int pas, double* R, double* I) {
  int L = 0;
  while ((1 << L) < M) ++L;
  constexpr int t = 5, T = 1 << t;
  if (L <= 16) {
    // within the first caches: written in order, read at rev(r) (reversing is its own inverse), rev of up to
    // 16 bits from the reversed bytes, without a branch
    auto rev = [L](int n) {
      return static_cast<size_t>((OctetsRenverses[n & 0xFF] << 8 | OctetsRenverses[(n >> 8) & 0xFF]) >> (16 - L));
    };
    if (M < 4) {
      for (int r = 0; r < M; ++r) {
        R[r] = a[rev(r) * pas];
        I[r] = b ? b[rev(r) * pas] : 0.0;
      }
      return;
    }
    // four rows at a time: rev(r + k) = rev(r) + rev(k) for r a multiple of 4
    const size_t d1 = static_cast<size_t>(M / 2) * pas, d2 = static_cast<size_t>(M / 4) * pas, d3 = d1 + d2;
    auto place = [&](double* out, const double* in) {
      for (int r = 0; r < M; r += 4) {
        const double* p = in + rev(r) * pas;
        out[r] = p[0];
        out[r + 1] = p[d1];
        out[r + 2] = p[d2];
        out[r + 3] = p[d3];
      }
    };
    place(R, a);
    if (b) place(I, b);
    else std::fill_n(I, M, 0.0);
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

#if defined(__x86_64__)
// The same butterflies four (AVX2) or eight (AVX-512) at a time: the same operations in each lane, so the same
// lines to the last bit. AVX-512 has fused multiply-adds: each product is a statement of its own (clang fuses
// within an expression only) and, for GCC, which fuses across statements, held apart by an empty asm.
#define VEX_AVX2 __attribute__((target("avx2")))
#define VEX_AVX512 __attribute__((target("avx512f")))

// p = a·b, kept apart.
template <class V>
[[gnu::always_inline]] inline void Produit(V& p, const V& a, const V& b) {
  p = a * b;
#if !defined(__clang__)
  if constexpr (sizeof(V) == 64) asm("" : "+v"(p));
#endif
}

// A butterfly between (ar, ai) and (br, bi) with twiddle (c, s): b = a - t, a = a + t, t = b·(c + i·s).
template <class V>
[[gnu::always_inline]] inline void Papillon(V& ar, V& ai, V& br, V& bi, const V& c, const V& s) {
  V rc, is, ic, rs;
  Produit(rc, br, c);
  Produit(is, bi, s);
  Produit(ic, bi, c);
  Produit(rs, br, s);
  const V tr = rc - is, ti = ic + rs;
  br = ar - tr;
  bi = ai - ti;
  ar = ar + tr;
  ai = ai + ti;
}

// The stages of spans 2 and 4 over the points debut..fin-1, eight at a time: lanes regrouped so that each
// butterfly has its two points in the same lane of two registers.
VEX_AVX2 void DeuxPremiersEtagesAvx2(double* R, double* I, int debut, int fin, Facteurs f) {
  // twiddles of span 4: k = 0 in the first two lanes, k = 1 in the last two
  const __m256d c = _mm256_set_pd(f.c[3], f.c[3], f.c[2], f.c[2]);
  const __m256d s = _mm256_set_pd(f.s[3], f.s[3], f.s[2], f.s[2]);
  for (int j = debut; j < fin; j += 8) {
    const __m256d r0 = _mm256_loadu_pd(R + j), r1 = _mm256_loadu_pd(R + j + 4);
    const __m256d i0 = _mm256_loadu_pd(I + j), i1 = _mm256_loadu_pd(I + j + 4);
    // span 2, twiddle 1: (0 4 2 6) with (1 5 3 7)
    __m256d er = _mm256_unpacklo_pd(r0, r1), orr = _mm256_unpackhi_pd(r0, r1);
    __m256d ei = _mm256_unpacklo_pd(i0, i1), oi = _mm256_unpackhi_pd(i0, i1);
    const __m256d sr = _mm256_add_pd(er, orr), si = _mm256_add_pd(ei, oi);
    const __m256d dr = _mm256_sub_pd(er, orr), di = _mm256_sub_pd(ei, oi);
    // span 4: (0 4 1 5) with (2 6 3 7)
    __m256d ar = _mm256_permute2f128_pd(sr, dr, 0x20), ai = _mm256_permute2f128_pd(si, di, 0x20);
    __m256d br = _mm256_permute2f128_pd(sr, dr, 0x31), bi = _mm256_permute2f128_pd(si, di, 0x31);
    Papillon(ar, ai, br, bi, c, s);
    // back to (0 1 2 3) and (4 5 6 7)
    _mm256_storeu_pd(R + j, _mm256_permute4x64_pd(_mm256_unpacklo_pd(ar, br), 0xD8));
    _mm256_storeu_pd(R + j + 4, _mm256_permute4x64_pd(_mm256_unpackhi_pd(ar, br), 0xD8));
    _mm256_storeu_pd(I + j, _mm256_permute4x64_pd(_mm256_unpacklo_pd(ai, bi), 0xD8));
    _mm256_storeu_pd(I + j + 4, _mm256_permute4x64_pd(_mm256_unpackhi_pd(ai, bi), 0xD8));
  }
}

// Vectors of V read from and written to doubles.
template <class V>
[[gnu::always_inline]] inline void Charge(V& v, const double* p) {
  std::memcpy(&v, p, sizeof v);
}
template <class V>
[[gnu::always_inline]] inline void Range(double* p, const V& v) {
  std::memcpy(p, &v, sizeof v);
}

// UnEtage and DeuxEtages a vector of twiddles at a time (q a multiple of its lanes): f(j + k, k) for the groups
// of points j and the twiddles k.
template <class V, class F>
[[gnu::always_inline]] inline void ParVecteurs(int debut, int fin, int groupe, int q, F f) {
  for (int j = debut; j < fin; j += groupe)
    for (int k = 0; k < q; k += static_cast<int>(sizeof(V) / sizeof(double))) f(j + k, k);
}

template <class V>
[[gnu::always_inline]] inline void UnEtageV(double* R, double* I, int debut, int fin, int q, Facteurs f) {
  ParVecteurs<V>(debut, fin, 2 * q, q, [&](int p, int k) __attribute__((always_inline)) {
    double* r0 = R + p;
    double* i0 = I + p;
    V ar, ai, br, bi, c, s;
    Charge(ar, r0);
    Charge(ai, i0);
    Charge(br, r0 + q);
    Charge(bi, i0 + q);
    Charge(c, f.c + q + k);
    Charge(s, f.s + q + k);
    Papillon(ar, ai, br, bi, c, s);
    Range(r0, ar);
    Range(i0, ai);
    Range(r0 + q, br);
    Range(i0 + q, bi);
  });
}

template <class V>
[[gnu::always_inline]] inline void DeuxEtagesV(double* R, double* I, int debut, int fin, int q, Facteurs f) {
  ParVecteurs<V>(debut, fin, 4 * q, q, [&](int p, int k) __attribute__((always_inline)) {
    double* r = R + p;
    double* i = I + p;
    V r0, r1, r2, r3, i0, i1, i2, i3, c, s;
    Charge(r0, r);
    Charge(r1, r + q);
    Charge(r2, r + 2 * q);
    Charge(r3, r + 3 * q);
    Charge(i0, i);
    Charge(i1, i + q);
    Charge(i2, i + 2 * q);
    Charge(i3, i + 3 * q);
    // span 2q: (0, 1) and (2, 3) with the same twiddle
    Charge(c, f.c + q + k);
    Charge(s, f.s + q + k);
    Papillon(r0, i0, r1, i1, c, s);
    Papillon(r2, i2, r3, i3, c, s);
    // span 4q: (0, 2) with twiddle k, (1, 3) with twiddle k + q
    Charge(c, f.c + 2 * q + k);
    Charge(s, f.s + 2 * q + k);
    Papillon(r0, i0, r2, i2, c, s);
    Charge(c, f.c + 3 * q + k);
    Charge(s, f.s + 3 * q + k);
    Papillon(r1, i1, r3, i3, c, s);
    Range(r, r0);
    Range(r + q, r1);
    Range(r + 2 * q, r2);
    Range(r + 3 * q, r3);
    Range(i, i0);
    Range(i + q, i1);
    Range(i + 2 * q, i2);
    Range(i + 3 * q, i3);
  });
}

// Spans debutLe..finLe two by two (debutLe at least twice the lanes).
template <class V>
[[gnu::always_inline]] inline void StagesV(double* R, double* I, int debut, int fin, int debutLe, int finLe,
                                           Facteurs f) {
  int le = debutLe;
  for (; 2 * le <= finLe; le <<= 2) DeuxEtagesV<V>(R, I, debut, fin, le / 2, f);
  if (le <= finLe) UnEtageV<V>(R, I, debut, fin, le / 2, f);
}

VEX_AVX2 void StagesAvx2(double* R, double* I, int debut, int fin, int debutLe, int finLe, Facteurs f) {
  StagesV<__m256d>(R, I, debut, fin, debutLe, finLe, f);
}

// Etages block by block as the plain version goes: the stages up to span le by `premiers`, the others by
// `suivants`.
using TPremiers = void (*)(double*, double*, int, int, Facteurs);
using TSuivants = void (*)(double*, double*, int, int, int, int, Facteurs);
VEX_AVX2 void EtagesSimd(int M, double* R, double* I, const Facteurs& f, TPremiers premiers, TSuivants suivants,
                         int le) {
  const int bloc = std::min(M, BlocCache);
  for (int j = 0; j < M; j += bloc) {
    premiers(R, I, j, j + bloc, f);
    suivants(R, I, j, j + bloc, 2 * le, bloc, f);
  }
  if (bloc < M) suivants(R, I, 0, M, 2 * bloc, M, f);
}

// The stages of spans 2 to 16 over the points debut..fin-1, sixteen at a time with AVX-512, whose shuffles take
// eight lanes at once; lanes regrouped between stages so
// that each butterfly has its two points in the same lane of two registers.
VEX_AVX512 void QuatrePremiersEtagesAvx512(double* R, double* I, int debut, int fin, Facteurs f) {
  const __m512i pairs = _mm512_set_epi64(14, 12, 10, 8, 6, 4, 2, 0), impairs = _mm512_set_epi64(15, 13, 11, 9, 7, 5, 3, 1);
  const __m512i haut3 = _mm512_set_epi64(14, 10, 6, 2, 12, 8, 4, 0), bas3 = _mm512_set_epi64(15, 11, 7, 3, 13, 9, 5, 1);
  const __m512i bas = _mm512_set_epi64(11, 10, 9, 8, 3, 2, 1, 0), haut = _mm512_set_epi64(15, 14, 13, 12, 7, 6, 5, 4);
  // span 4: k = 0 in the first four lanes, 1 in the last four; span 8: k = 0..3 twice; span 16: k = 0..7
  const __m512d c4 = _mm512_set_pd(f.c[3], f.c[3], f.c[3], f.c[3], f.c[2], f.c[2], f.c[2], f.c[2]);
  const __m512d s4 = _mm512_set_pd(f.s[3], f.s[3], f.s[3], f.s[3], f.s[2], f.s[2], f.s[2], f.s[2]);
  const double c8t[8] = {f.c[4], f.c[5], f.c[6], f.c[7], f.c[4], f.c[5], f.c[6], f.c[7]};
  const double s8t[8] = {f.s[4], f.s[5], f.s[6], f.s[7], f.s[4], f.s[5], f.s[6], f.s[7]};
  const __m512d c8 = _mm512_loadu_pd(c8t), s8 = _mm512_loadu_pd(s8t);
  const __m512d c16 = _mm512_loadu_pd(f.c + 8), s16 = _mm512_loadu_pd(f.s + 8);
  for (int j = debut; j < fin; j += 16) {
    const __m512d r0 = _mm512_loadu_pd(R + j), r1 = _mm512_loadu_pd(R + j + 8);
    const __m512d i0 = _mm512_loadu_pd(I + j), i1 = _mm512_loadu_pd(I + j + 8);
    // span 2, twiddle 1: the points 2g with the points 2g + 1
    const __m512d er = _mm512_permutex2var_pd(r0, pairs, r1), orr = _mm512_permutex2var_pd(r0, impairs, r1);
    const __m512d ei = _mm512_permutex2var_pd(i0, pairs, i1), oi = _mm512_permutex2var_pd(i0, impairs, i1);
    const __m512d ar = _mm512_add_pd(er, orr), ai = _mm512_add_pd(ei, oi);
    const __m512d br = _mm512_sub_pd(er, orr), bi = _mm512_sub_pd(ei, oi);
    // span 4: (0 4 8 12 1 5 9 13) with (2 6 10 14 3 7 11 15)
    __m512d xr = _mm512_permutex2var_pd(ar, pairs, br), xi = _mm512_permutex2var_pd(ai, pairs, bi);
    __m512d yr = _mm512_permutex2var_pd(ar, impairs, br), yi = _mm512_permutex2var_pd(ai, impairs, bi);
    Papillon(xr, xi, yr, yi, c4, s4);
    // span 8: (0 1 2 3 8 9 10 11) with (4 5 6 7 12 13 14 15)
    __m512d ur = _mm512_permutex2var_pd(xr, haut3, yr), ui = _mm512_permutex2var_pd(xi, haut3, yi);
    __m512d vr = _mm512_permutex2var_pd(xr, bas3, yr), vi = _mm512_permutex2var_pd(xi, bas3, yi);
    Papillon(ur, ui, vr, vi, c8, s8);
    // span 16: (0 .. 7) with (8 .. 15), the natural order
    __m512d pr = _mm512_permutex2var_pd(ur, bas, vr), pi = _mm512_permutex2var_pd(ui, bas, vi);
    __m512d qr = _mm512_permutex2var_pd(ur, haut, vr), qi = _mm512_permutex2var_pd(ui, haut, vi);
    Papillon(pr, pi, qr, qi, c16, s16);
    _mm512_storeu_pd(R + j, pr);
    _mm512_storeu_pd(R + j + 8, qr);
    _mm512_storeu_pd(I + j, pi);
    _mm512_storeu_pd(I + j + 8, qi);
  }
}

VEX_AVX512 void StagesAvx512(double* R, double* I, int debut, int fin, int debutLe, int finLe, Facteurs f) {
  StagesV<__m512d>(R, I, debut, fin, debutLe, finLe, f);
}

bool AvecAvx2() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
}
bool AvecAvx512() {
  static const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx2");
  return avx512;
}
#endif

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
#if defined(__x86_64__)
  // the first four stages with AVX-512, whose shuffles take eight lanes at once, or the first two with AVX2
  if (M >= 16 && AvecAvx512()) {
    EtagesSimd(M, R, I, f, QuatrePremiersEtagesAvx512, StagesAvx512, 16);
    return;
  }
  if (M >= 8 && AvecAvx2()) {
    EtagesSimd(M, R, I, f, DeuxPremiersEtagesAvx2, StagesAvx2, 4);
    return;
  }
#endif
  const int bloc = std::min(M, BlocCache);
  for (int j = 0; j < M; j += bloc) {
    PremierEtage(R, I, j, j + bloc);
    Stages(R, I, j, j + bloc, 4, bloc, f);
  }
  if (bloc < M) Stages(R, I, 0, M, 2 * bloc, M, f);
}
