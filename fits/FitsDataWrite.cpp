// The write converters: a user array into the raw big-endian pixels of a region. One routine per combination of
// source type, variant, byte order and representation, chosen once by SelectProcWrite.
#include <array>
#include <cmath>
#include <type_traits>

#include "FitsConvert.h"

using namespace fitsconv;

namespace {
template <TBitPix B, TFitsVariant V, bool Swap, TRep R>
void WriteConv(void* data, const TDataHandle& h) {
  using S = typename Raw<B>::T;
  using T = typename Elem<R>::T;
  constexpr int64_t size = sizeof(S);
  auto& arr = *static_cast<TA2<T>*>(data);
  TBande z(h, size);
  // Rows lie stride bytes apart in the buffer and step bytes apart in the stream; only rowBytes of
  // each row are written.
  const int64_t cols = z.cols, rows = z.rows, rowBytes = z.rowBytes, step = z.step, band = z.band, stride = z.stride;
  int64_t& pos = z.pos;
  uint8_t* const buf = z.buf;
  std::vector<const T*> col(static_cast<size_t>(cols));
  for (int64_t i = 0; i < cols; ++i) col[i] = arr[i].data();
  const long double scale = h.BScale, zero = h.BZero;
  // Only a floating user type can carry NaN, and only an integer pixel needs a substitute for it,
  // so the other combinations compile without the test.
  constexpr bool nuls = std::is_integral_v<S> && std::is_floating_point_v<T>;
  const bool blank = nuls && h.HasBlank;
  // A band of rows is filled column by column (the user array is column-major), then written row by row.
  for (int64_t j0 = 0; j0 < rows; j0 += band) {
    // The last band may be short: 10 rows in bands of 4 go as 4, 4 and 2.
    const int64_t nb = rows - j0 < band ? rows - j0 : band;
    for (int64_t i = 0; i < cols; ++i) {
      const T* in = col[i] + j0;
      uint8_t* out = buf + i * size;
      for (int64_t b = 0; b < nb; ++b) {
        T v = in[b];
        S s;
        if constexpr (nuls) {
          if (blank && std::isnan(v)) {
            // The blank is a raw pixel value, so it is stored as it is and skips the scaling
            // below.
            Store<B, Swap>(out + b * stride, static_cast<S>(h.Blank));
            continue;
          }
        }
        if constexpr (V == TFitsVariant::Scaled) {
          // Undoes the scaling: with BZero 100 and BScale 2, a user value of 110 is stored as 5.
          s = FromReal<S>((static_cast<long double>(v) - zero) / scale);
        } else if constexpr (V == TFitsVariant::Offset) {
          // Integers are subtracted as unsigned 64-bit values, where wrapping is defined, while a
          // signed overflow would not be; floats go through long double.
          if constexpr (std::is_integral_v<T>)
            s = FromInt<S>(static_cast<int64_t>(static_cast<uint64_t>(static_cast<int64_t>(v)) - static_cast<uint64_t>(kOffset<B>)));
          else
            s = FromInt<S>(NarrowToInt64(static_cast<long double>(v) - kOffset<B>));
        } else if constexpr (std::is_integral_v<T> && std::is_integral_v<S>) {
          s = FromInt<S>(static_cast<int64_t>(v));
        } else {
          s = FromReal<S>(v);
        }
        Store<B, Swap>(out + b * stride, s);
      }
    }
    for (int64_t b = 0; b < nb; ++b) {
      // A short write throws at once; the rows already written stay in the stream.
      if (h.Stream->WriteAt(buf + b * stride, rowBytes, pos) != rowBytes) throw EFitsException(fitsmsg::kStreamAccess, 3005);
      pos += step;
    }
  }
}

struct Ecriture {
  template <TBitPix B, TFitsVariant V, bool Swap, TRep R>
  static constexpr TProcDataAccess Proc = &WriteConv<B, V, Swap, R>;
};
}  // namespace

TProcDataAccess SelectProcWrite(TBitPix bitPix, TRep rep, double bscale, double bzero, bool swapped) {
  // A null returned here ends up in FProcWrite, where CheckDataRep turns it into error 3302.
  if (rep <= repUnknown || rep > rep64c) return nullptr;
  TFitsVariant v = SelectVariant(bitPix, bscale, bzero);
  return swapped ? ChoixConvertisseur<Ecriture, true>(bitPix, v, rep)
                 : ChoixConvertisseur<Ecriture, false>(bitPix, v, rep);
}

TProcDataAccess SelectProcWrite(TBitPix bitPix, TRep rep, double bscale, double bzero) {
  return SelectProcWrite(bitPix, rep, bscale, bzero, HostIsLittleEndian());
}
