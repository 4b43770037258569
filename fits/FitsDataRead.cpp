// The read converters: raw big-endian pixels of a region into a user array. One routine per combination of
// source type, variant, byte order and representation, chosen once by SelectProcRead.
#include <array>
#include <limits>
#include <type_traits>

#include "FitsConvert.h"

using namespace fitsconv;

namespace {
template <TBitPix B, TFitsVariant V, bool Swap, TRep R>
void ReadConv(void* data, const TDataHandle& h) {
  using S = typename Raw<B>::T;
  using T = typename Elem<R>::T;
  constexpr int64_t size = sizeof(S);
  auto& arr = *static_cast<TA2<T>*>(data);
  TBande z(h, size);
  const int64_t cols = z.cols, rows = z.rows, rowBytes = z.rowBytes, step = z.step, band = z.band, stride = z.stride;
  int64_t& pos = z.pos;
  uint8_t* const buf = z.buf;
  std::vector<T*> col(static_cast<size_t>(cols));
  for (int64_t i = 0; i < cols; ++i) col[i] = arr[i].data();
  const long double scale = h.BScale, zero = h.BZero;
  // null pixels of integer data become NaN only where the representation has it
  constexpr bool nuls = std::is_integral_v<S> && std::is_floating_point_v<T>;
  const bool blank = nuls && h.HasBlank;
  // Rows are read one by one into a band of rows, then each column takes its run of the band: the user array
  // is column-major, and a row at a time would touch one page per column per row.
  for (int64_t j0 = 0; j0 < rows; j0 += band) {
    const int64_t nb = rows - j0 < band ? rows - j0 : band;
    for (int64_t b = 0; b < nb; ++b) {
      if (h.Stream->ReadAt(buf + b * stride, rowBytes, pos) != rowBytes) throw EFitsException(fitsmsg::kStreamAccess, 3004);
      pos += step;
    }
    for (int64_t i = 0; i < cols; ++i) {
      T* out = col[i] + j0;
      const uint8_t* in = buf + i * size;
      for (int64_t b = 0; b < nb; ++b) {
        S r = Load<B, Swap>(in + b * stride);
        if constexpr (nuls) {
          if (blank && static_cast<int64_t>(r) == h.Blank) {
            out[b] = std::numeric_limits<T>::quiet_NaN();
            continue;
          }
        }
        if constexpr (V == TFitsVariant::Scaled) {
          out[b] = FromReal<T>(static_cast<long double>(r) * scale + zero);
        } else if constexpr (V == TFitsVariant::Offset) {
          out[b] = FromInt<T>(static_cast<int64_t>(r) + kOffset<B>);
        } else if constexpr (std::is_integral_v<S>) {
          out[b] = FromInt<T>(static_cast<int64_t>(r));
        } else {
          out[b] = FromReal<T>(r);
        }
      }
    }
  }
}

struct Lecture {
  template <TBitPix B, TFitsVariant V, bool Swap, TRep R>
  static constexpr TProcDataAccess Proc = &ReadConv<B, V, Swap, R>;
};
}  // namespace

TFitsVariant SelectVariant(TBitPix bitPix, double bscale, double bzero) {
  double offset = bitPix == bi08u ? -128.0 : bitPix == bi16c ? 32768.0 : bitPix == bi32c ? 2147483648.0 : 0.0;
  if (offset != 0 && bscale == 1 && bzero == offset) return TFitsVariant::Offset;
  if (bscale != 1 || bzero != 0) return TFitsVariant::Scaled;
  return TFitsVariant::Plain;
}

TProcDataAccess SelectProcRead(TBitPix bitPix, TRep rep, double bscale, double bzero, bool swapped) {
  if (rep <= repUnknown || rep > rep64c) return nullptr;
  TFitsVariant v = SelectVariant(bitPix, bscale, bzero);
  return swapped ? ChoixConvertisseur<Lecture, true>(bitPix, v, rep)
                 : ChoixConvertisseur<Lecture, false>(bitPix, v, rep);
}

TProcDataAccess SelectProcRead(TBitPix bitPix, TRep rep, double bscale, double bzero) {
  return SelectProcRead(bitPix, rep, bscale, bzero, HostIsLittleEndian());
}
