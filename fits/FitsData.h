// Pixel data of a frame: regions, the handle given to the converters, and the converter families.
#pragma once

#include <cstdint>
#include <vector>

#include "FitsCommon.h"
#include "FitsStream.h"

struct TRgn {
  int32_t X1 = 0;
  int32_t Y1 = 0;
  int32_t ColsCount = 0;
  int32_t RowsCount = 0;
  int32_t Width() const { return ColsCount; }
  int32_t Height() const { return RowsCount; }
};

struct TManagerDataBuffer {
  uint8_t* (*Allocate)(int64_t count) = nullptr;
  void (*Release)() = nullptr;
};

struct TDataHandle {
  TRgn ReqRgn;
  TManagerDataBuffer Buffer;
  TFitsStream* Stream = nullptr;
  int64_t StreamOffset = 0;
  TBitPix BitPix = biUnknown;
  int64_t NAxis1 = 0;
  int64_t NAxis2 = 0;
  double BScale = 1;
  double BZero = 0;
  // Null pixels of integer data (the raw value BLANK, within the raw type): NaN in a real representation, and
  // NaN written as BLANK.
  bool HasBlank = false;
  int64_t Blank = 0;
};

// Data points at the caller's two-level array of the converter's representation.
using TProcDataAccess = void (*)(void* data, const TDataHandle& handle);

// User arrays, Data[column][row].
template <class T>
using TA2 = std::vector<std::vector<T>>;
using TA80f2 = TA2<long double>;
using TA64f2 = TA2<double>;
using TA32f2 = TA2<float>;
using TA08c2 = TA2<int8_t>;
using TA08u2 = TA2<uint8_t>;
using TA16c2 = TA2<int16_t>;
using TA16u2 = TA2<uint16_t>;
using TA32c2 = TA2<int32_t>;
using TA32u2 = TA2<uint32_t>;
using TA64c2 = TA2<int64_t>;

enum class TFitsVariant { Plain, Offset, Scaled };
TFitsVariant SelectVariant(TBitPix bitPix, double bscale, double bzero);

// The host's byte order decides between the swapped and the native sets; the overloads taking it serve tests.
TProcDataAccess SelectProcRead(TBitPix bitPix, TRep rep, double bscale, double bzero);
TProcDataAccess SelectProcRead(TBitPix bitPix, TRep rep, double bscale, double bzero, bool swapped);
TProcDataAccess SelectProcWrite(TBitPix bitPix, TRep rep, double bscale, double bzero);
TProcDataAccess SelectProcWrite(TBitPix bitPix, TRep rep, double bscale, double bzero, bool swapped);

// Dispatch on the element type of a representation: f receives a null pointer of that type.
template <class F> auto WithRep(TRep rep, F&& f) {
  switch (rep) {
    case rep80f: return f(static_cast<long double*>(nullptr));
    case rep64f: return f(static_cast<double*>(nullptr));
    case rep32f: return f(static_cast<float*>(nullptr));
    case rep08c: return f(static_cast<int8_t*>(nullptr));
    case rep08u: return f(static_cast<uint8_t*>(nullptr));
    case rep16c: return f(static_cast<int16_t*>(nullptr));
    case rep16u: return f(static_cast<uint16_t*>(nullptr));
    case rep32c: return f(static_cast<int32_t*>(nullptr));
    case rep32u: return f(static_cast<uint32_t*>(nullptr));
    default: return f(static_cast<int64_t*>(nullptr));
  }
}
