// Private to the converter units: element types, byte order and value rules shared by both directions.
#pragma once

#include <array>
#include <cstring>
#include <type_traits>

#include "FitsData.h"

namespace fitsconv {

template <TBitPix B> struct Raw;
template <> struct Raw<bi08u> { using T = uint8_t; using U = uint8_t; };
template <> struct Raw<bi16c> { using T = int16_t; using U = uint16_t; };
template <> struct Raw<bi32c> { using T = int32_t; using U = uint32_t; };
template <> struct Raw<bi64c> { using T = int64_t; using U = uint64_t; };
template <> struct Raw<bi32f> { using T = float; using U = uint32_t; };
template <> struct Raw<bi64f> { using T = double; using U = uint64_t; };

template <TRep R> struct Elem;
template <> struct Elem<rep80f> { using T = long double; };
template <> struct Elem<rep64f> { using T = double; };
template <> struct Elem<rep32f> { using T = float; };
template <> struct Elem<rep08c> { using T = int8_t; };
template <> struct Elem<rep08u> { using T = uint8_t; };
template <> struct Elem<rep16c> { using T = int16_t; };
template <> struct Elem<rep16u> { using T = uint16_t; };
template <> struct Elem<rep32c> { using T = int32_t; };
template <> struct Elem<rep32u> { using T = uint32_t; };
template <> struct Elem<rep64c> { using T = int64_t; };

template <class U> inline U Bswap(U v) {
  if constexpr (sizeof(U) == 1) return v;
  else if constexpr (sizeof(U) == 2) return SwapWord(v);
  else if constexpr (sizeof(U) == 4) return SwapInt32(v);
  else return SwapInt64(v);
}

// Element i of a buffer of big-endian (swapped) or host-order raw values; a pure byte permutation.
template <TBitPix B, bool Swap> inline typename Raw<B>::T Load(const uint8_t* p) {
  using U = typename Raw<B>::U;
  U u;
  std::memcpy(&u, p, sizeof u);
  if constexpr (Swap) u = Bswap(u);
  typename Raw<B>::T t;
  std::memcpy(&t, &u, sizeof t);
  return t;
}

template <TBitPix B, bool Swap> inline void Store(uint8_t* p, typename Raw<B>::T t) {
  using U = typename Raw<B>::U;
  U u;
  std::memcpy(&u, &t, sizeof u);
  if constexpr (Swap) u = Bswap(u);
  std::memcpy(p, &u, sizeof u);
}

// An exact integer into any element: low bits for integers, nearest for reals.
template <class T> inline T FromInt(int64_t v) {
  if constexpr (std::is_integral_v<T>) return static_cast<T>(static_cast<std::make_unsigned_t<T>>(static_cast<uint64_t>(v)));
  else return static_cast<T>(v);
}

// A real into any element: nearest for reals, rounding to an integer (ties to even) then low bits for integers.
template <class T, class F> inline T FromReal(F x) {
  if constexpr (std::is_integral_v<T>) return FromInt<T>(NarrowToInt64(static_cast<long double>(x)));
  else return static_cast<T>(x);
}

template <TBitPix B> constexpr int64_t kOffset = B == bi08u ? -128 : B == bi16c ? 32768 : B == bi32c ? 2147483648LL : 0;

// Rows handled together by a converter: enough to fill whole cache lines of every column, within 256 KB.
inline int64_t BandRows(int64_t rowBytes) {
  if (rowBytes <= 0) return 1;
  int64_t n = (256 * 1024) / rowBytes;
  return n < 1 ? 1 : n > 64 ? 64 : n;
}

// The region a converter moves, in bands of rows between the stream and a buffer: its geometry, and the buffer
// (given back when the converter ends, by an exception too). Rows of the band are skewed by a cache line so
// that a column's run does not fall into one cache set.
struct TBande {
  TBande(const TDataHandle& handle, int64_t size)
      : h(handle), cols(h.ReqRgn.ColsCount), rows(h.ReqRgn.RowsCount), rowBytes(cols * size),
        pos(h.StreamOffset + (h.NAxis1 * h.ReqRgn.Y1 + h.ReqRgn.X1) * size), step(h.NAxis1 * size),
        band(BandRows(rowBytes)), stride(rowBytes + 64), buf(h.Buffer.Allocate(stride * band)) {}
  ~TBande() {
    if (h.Buffer.Release) h.Buffer.Release();
  }
  TBande(const TBande&) = delete;
  TBande& operator=(const TBande&) = delete;

  const TDataHandle& h;
  const int64_t cols, rows, rowBytes;
  int64_t pos;  // stream offset of the next row
  const int64_t step, band, stride;
  uint8_t* const buf;
};


// Converter tables of one family (read or write): F::Proc<B, V, Swap, R> is the converter of pixel type B,
// variant V and byte order Swap into or from representation R. One table per combination, chosen once.
template <class F, TBitPix B, TFitsVariant V, bool Swap>
constexpr std::array<TProcDataAccess, 11> RangeeConvertisseurs() {
  return {nullptr,
          F::template Proc<B, V, Swap, rep80f>, F::template Proc<B, V, Swap, rep64f>,
          F::template Proc<B, V, Swap, rep32f>, F::template Proc<B, V, Swap, rep08c>,
          F::template Proc<B, V, Swap, rep08u>, F::template Proc<B, V, Swap, rep16c>,
          F::template Proc<B, V, Swap, rep16u>, F::template Proc<B, V, Swap, rep32c>,
          F::template Proc<B, V, Swap, rep32u>, F::template Proc<B, V, Swap, rep64c>};
}

template <class F, TBitPix B, bool Swap>
TProcDataAccess ChoixVariante(TFitsVariant v, TRep rep) {
  static constexpr auto plain = RangeeConvertisseurs<F, B, TFitsVariant::Plain, Swap>();
  static constexpr auto scaled = RangeeConvertisseurs<F, B, TFitsVariant::Scaled, Swap>();
  if (v == TFitsVariant::Offset) {
    if constexpr (kOffset<B> != 0) {
      static constexpr auto offset = RangeeConvertisseurs<F, B, TFitsVariant::Offset, Swap>();
      return offset[rep];
    }
    return nullptr;
  }
  return v == TFitsVariant::Scaled ? scaled[rep] : plain[rep];
}

template <class F, bool Swap>
TProcDataAccess ChoixConvertisseur(TBitPix b, TFitsVariant v, TRep rep) {
  switch (b) {
    case bi08u: return ChoixVariante<F, bi08u, false>(v, rep);  // single bytes: one set for both hosts
    case bi16c: return ChoixVariante<F, bi16c, Swap>(v, rep);
    case bi32c: return ChoixVariante<F, bi32c, Swap>(v, rep);
    case bi64c: return ChoixVariante<F, bi64c, Swap>(v, rep);
    case bi32f: return ChoixVariante<F, bi32f, Swap>(v, rep);
    case bi64f: return ChoixVariante<F, bi64f, Swap>(v, rep);
    default: return nullptr;
  }
}

}  // namespace fitsconv
