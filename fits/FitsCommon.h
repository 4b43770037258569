// Types shared by the FITS units: data types, core record, parsed card, exceptions, scratch buffer, byte order.
#pragma once

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

enum TBitPix : int { biUnknown, bi64f, bi32f, bi08u, bi16c, bi32c, bi64c };

enum TRep : int { repUnknown, rep80f, rep64f, rep32f, rep08c, rep08u, rep16c, rep16u, rep32c, rep32u, rep64c };

int BitPixToNumber(TBitPix b);
TBitPix NumberToBitPix(int64_t n);
int BitPixSize(TBitPix b);

using TA08u1 = std::vector<uint8_t>;
using TA16u1 = std::vector<uint16_t>;
using TA16c1 = std::vector<int16_t>;
using TA32f1 = std::vector<float>;
using TA32c1 = std::vector<int32_t>;
using TA64f1 = std::vector<double>;
using TA64c1 = std::vector<int64_t>;
using TSpectre = std::vector<double>;
using THduKeywords = std::vector<std::string>;

// Axis lengths are kept whole: real spectra have more than 65535 samples.
struct THduCore {
  bool Simple = false;
  bool isSpectre = false;
  TBitPix BitPix = biUnknown;
  int64_t NAxis = 0;
  std::vector<int64_t> NAxisn;
  double BScale = 1;
  double BZero = 0;
  // BLANK: the raw value of a null pixel in integer data; such pixels read as NaN.
  bool HasBlank = false;
  int64_t Blank = 0;
  double Lambda0 = 0;
  double DeltaLambda = 1;
  // DC-FLAG 1: the wavelength of sample i is 10^(Lambda0 + i * DeltaLambda).
  bool LogLambda = false;
  std::string uniteX;
  std::string uniteY;
};

void DefaultHduCore(THduCore& core);
// True when the core has a BLANK that its integer data type can hold.
bool BlankValide(const THduCore& core);
// A core record for a new header: SIMPLE true and the given type, axes and scaling.
THduCore NewHduCore(TBitPix bitPix, std::vector<int64_t> axes, double bscale = 1, double bzero = 0);

// Days since 1899-12-30 00:00, the fraction being the time of day.
using TDateTime = double;
TDateTime NowDateTime();

struct TLineValue {
  std::string Str;
  bool Bol = false;
  int64_t Int = 0;
  long double Ext = 0;
  TDateTime Dtm = 0;
};

struct TLineItem {
  std::string Keyword;
  bool ValueIndicate = false;
  TLineValue Value;
  bool NoteIndicate = false;
  std::string Note;
};

TLineItem NewLineItem(const std::string& keyword, bool valueIndicate, bool noteIndicate, const std::string& note);
TLineItem NewLineItemStr(const std::string& keyword, bool valueIndicate, const std::string& value, bool noteIndicate,
                         const std::string& note);

// Every failure of the FITS units. Callers test the family and Code.
class EFitsException : public std::runtime_error {
public:
  EFitsException(const std::string& msg, int code) : EFitsException("EFitsException", msg, code) {}
  int Code() const { return code_; }
  const std::string& ClassName() const { return class_; }

protected:
  EFitsException(const char* className, const std::string& msg, int code);

private:
  int code_;
  std::string class_;
};

#define VEX_FITS_EXCEPTION(Name)                                                        \
  class Name : public EFitsException {                                                  \
  public:                                                                               \
    Name(const std::string& msg, int code) : EFitsException(#Name, msg, code) {}        \
  };
VEX_FITS_EXCEPTION(EFitsStringException)
VEX_FITS_EXCEPTION(EFitsHduCoreException)
VEX_FITS_EXCEPTION(EFitsHeaderException)
VEX_FITS_EXCEPTION(EFitsLineBuilderException)
VEX_FITS_EXCEPTION(EFitsFrameException)
#undef VEX_FITS_EXCEPTION

// Message texts of the family; "%s", "%d" and "%g" are filled by FitsFormatMsg.
namespace fitsmsg {
inline constexpr const char* kLineLength = "LineToItemStr - Invalid string length <%s>";
inline constexpr const char* kConvert = "Error converting string <%s> to %s value";
inline constexpr const char* kSplit = "Parse string to parts in error\rExceeded number of various values\r<%s>";
inline constexpr const char* kIncorrectValue = "Incorrect value <%g> as %s";
inline constexpr const char* kBadFormat = "Invalid number format <%s>";
inline constexpr const char* kNoStream = "The stream is not assigned";
inline constexpr const char* kBadStream = "Invalid format of the stream";
inline constexpr const char* kStreamAccess = "Error accessing to stream";
inline constexpr const char* kBadCore = "Invalid core";
inline constexpr const char* kTwoAxis = "Invalid core: should be of two axis";
inline constexpr const char* kBadSize = "Invalid size of the stream";
inline constexpr const char* kUnknownCast = "Unknown identifier string parsing (%d)";
inline constexpr const char* kIndex = "Index %d of bound";
inline constexpr const char* kKeyword = "Invalid keyword <%s>";
inline constexpr const char* kParams = "Invalid input parameters";
inline constexpr const char* kIndexes = "Incorrect indexes (%d, %d)";
inline constexpr const char* kCoreKeyword = "Access error to the core: input keyword <%s>";
inline constexpr const char* kCoreBreak = "Access error to the core: break keywords";
inline constexpr const char* kCore = "Access error to the core";
inline constexpr const char* kDataBitPix = "Data access: unknown BitPix";
inline constexpr const char* kDataRep = "Data access: unknown user representation of data";
inline constexpr const char* kDataProc = "Data access: BitPix = %.2d not supported in the current version of the library";
inline constexpr const char* kDataNil = "Data access: pointer to the buffer for data a nil";
inline constexpr const char* kDataCols = "Data access: number of columns of the buffer for data %d less specified region %d";
inline constexpr const char* kDataRows = "Data access: number of rows of the buffer for data %d less specified region %d";
inline constexpr const char* kDataBound = "Data access: index %d of bound";
inline constexpr const char* kNotFound = "File <%s> not found";
}  // namespace fitsmsg

// One argument of a message: a text, an integer or a real.
struct TFitsArg {
  TFitsArg(const std::string& s) : kind(0), s(s) {}
  TFitsArg(const char* s) : kind(0), s(s) {}
  TFitsArg(int64_t i) : kind(1), i(i) {}
  TFitsArg(int i) : kind(1), i(i) {}
  TFitsArg(double d) : kind(2), d(d) {}
  TFitsArg(long double d) : kind(2), d(static_cast<double>(d)) {}
  int kind;
  std::string s;
  int64_t i = 0;
  double d = 0;
};
std::string FitsFormatMsg(const char* fmt, std::initializer_list<TFitsArg> args);

// 64-bit helpers.
int64_t RoundUpTo(int64_t count, int64_t multiple);
// a * b into r; false when it overflows.
bool MulFits(int64_t a, int64_t b, int64_t& r);

// The scratch buffer shared by every FITS object; it only grows.
uint8_t* BufferAllocate(int64_t count);
void BufferRelease();

// Byte order: FITS data are big-endian.
bool HostIsLittleEndian();
inline uint16_t SwapWord(uint16_t v) { return __builtin_bswap16(v); }
inline uint32_t SwapInt32(uint32_t v) { return __builtin_bswap32(v); }
inline uint64_t SwapInt64(uint64_t v) { return __builtin_bswap64(v); }
inline float SwapInt32ToSingle(uint32_t v) {
  v = SwapInt32(v);
  float f;
  std::memcpy(&f, &v, 4);
  return f;
}
inline float SwapSingle(float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  return SwapInt32ToSingle(v);
}
inline double SwapDouble(uint64_t v) {
  v = SwapInt64(v);
  double d;
  std::memcpy(&d, &v, 8);
  return d;
}

// Narrowing of a real to an integer: nearest, ties to even; NaN, infinities and values outside int64 give -2^63.
inline int64_t NarrowToInt64(long double x) {
  long double r = __builtin_rintl(x);
  if (!(r >= -0x1p63L && r < 0x1p63L)) return INT64_MIN;
  return static_cast<int64_t>(r);
}
