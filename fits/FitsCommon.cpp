/*
 * Supplies the small shared pieces the FITS units lean on: conversions between BITPIX numbers and
 * TBitPix, core and header-line records with defaults, message and exception text, 64-bit size
 * arithmetic, a scratch buffer and a byte-order test. Most functions are independent and keep no
 * state. The exception constructor and FitsFormatMsg share IntText for integers, and the buffer
 * functions share one static vector that lives between calls.
 */
#include "FitsCommon.h"

#include <charconv>
#include <chrono>
#include <cmath>

int BitPixToNumber(TBitPix b) {
  switch (b) {
    case bi64f: return -64;
    case bi32f: return -32;
    case bi08u: return 8;
    case bi16c: return 16;
    case bi32c: return 32;
    case bi64c: return 64;
    default: return 0;
  }
}

// Inverse of BitPixToNumber for the six listed values; any other number gives biUnknown, which
// BitPixToNumber turns into 0.
TBitPix NumberToBitPix(int64_t n) {
  switch (n) {
    case -64: return bi64f;
    case -32: return bi32f;
    case 8: return bi08u;
    case 16: return bi16c;
    case 32: return bi32c;
    case 64: return bi64c;
    default: return biUnknown;
  }
}

int BitPixSize(TBitPix b) {
  switch (b) {
    case bi64f: case bi64c: return 8;
    case bi32f: case bi32c: return 4;
    case bi16c: return 2;
    case bi08u: return 1;
    default: return 0;
  }
}

void DefaultHduCore(THduCore& core) { core = THduCore{}; }

// Real pixel types fall to the default and give false, so a BLANK counts only for integer data.
// For bi08u, 255 passes while -1 and 256 do not.
bool BlankValide(const THduCore& core) {
  if (!core.HasBlank) return false;
  switch (core.BitPix) {
    case bi08u: return core.Blank >= 0 && core.Blank <= UINT8_MAX;
    case bi16c: return core.Blank >= INT16_MIN && core.Blank <= INT16_MAX;
    case bi32c: return core.Blank >= INT32_MIN && core.Blank <= INT32_MAX;
    case bi64c: return true;
    default: return false;
  }
}

THduCore NewHduCore(TBitPix bitPix, std::vector<int64_t> axes, double bscale, double bzero) {
  THduCore c;
  c.Simple = true;
  c.BitPix = bitPix;
  // The count is taken before the move on the next line, which leaves axes without dependable
  // contents.
  c.NAxis = static_cast<int64_t>(axes.size());
  c.NAxisn = std::move(axes);
  c.BScale = bscale;
  c.BZero = bzero;
  return c;
}

TDateTime NowDateTime() {
  using namespace std::chrono;
  // 25569 days separate 1899-12-30 from the Unix epoch.
  double ms = static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
  return 25569.0 + ms / 86400000.0;
}

TLineItem NewLineItem(const std::string& keyword, bool valueIndicate, bool noteIndicate, const std::string& note) {
  TLineItem it;
  it.Keyword = keyword;
  it.ValueIndicate = valueIndicate;
  it.NoteIndicate = noteIndicate;
  it.Note = note;
  it.Value.Dtm = NowDateTime();
  return it;
}

TLineItem NewLineItemStr(const std::string& keyword, bool valueIndicate, const std::string& value, bool noteIndicate,
                         const std::string& note) {
  TLineItem it = NewLineItem(keyword, valueIndicate, noteIndicate, note);
  it.Value.Str = value;
  return it;
}

namespace {
std::string IntText(int64_t v, int minDigits) {
  char buf[32];
  bool neg = v < 0;
  // Negating as unsigned keeps INT64_MIN exact, where -v would overflow.
  uint64_t u = neg ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  auto r = std::to_chars(buf, buf + sizeof buf, u);
  std::string digits(buf, r.ptr);
  // The sign is not counted in minDigits: -5 with 2 gives "-05".
  if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
  return neg ? "-" + digits : digits;
}
}  // namespace

// The conversion letter is skipped unread; the kind of the argument decides its form. "%.2d" with
// 8 gives "08". A placeholder without an argument prints "?", and surplus arguments are ignored.
std::string FitsFormatMsg(const char* fmt, std::initializer_list<TFitsArg> args) {
  std::string out;
  auto arg = args.begin();
  for (const char* p = fmt; *p; ++p) {
    if (*p != '%' || !p[1]) {
      out += *p;
      continue;
    }
    ++p;
    if (*p == '%') {
      out += '%';
      continue;
    }
    int digits = 0;
    if (*p == '.') {
      ++p;
      while (*p >= '0' && *p <= '9') digits = digits * 10 + (*p++ - '0');
    }
    if (arg == args.end()) {
      out += '?';
      continue;
    }
    const TFitsArg& a = *arg++;
    if (a.kind == 0) {
      out += a.s;
    } else if (a.kind == 1) {
      out += IntText(a.i, digits);
    } else {
      char buf[64];
      auto r = std::to_chars(buf, buf + sizeof buf, a.d, std::chars_format::general, 6);
      out.append(buf, r.ptr);
    }
  }
  return out;
}

EFitsException::EFitsException(const char* className, const std::string& msg, int code)
    : std::runtime_error("DeLaFits." + std::string(className) + "\r" + msg + "\r" + "Code " + IntText(code, 4)),
      code_(code),
      class_(className) {}

// Counts of zero or less come back unchanged. With a multiple of 2880, 2881 gives q = 1 + 1 and so
// 5760, while 2880 stays 2880.
int64_t RoundUpTo(int64_t count, int64_t multiple) {
  if (count <= 0 || multiple <= 0) return count;
  int64_t q = count / multiple + (count % multiple != 0);
  return q * multiple;
}

// The builtin returns true on overflow, hence the negation; r then holds the wrapped product.
bool MulFits(int64_t a, int64_t b, int64_t& r) { return !__builtin_mul_overflow(a, b, &r); }

namespace {
std::vector<uint8_t>& Scratch() {
  static std::vector<uint8_t> buf;
  return buf;
}
}  // namespace

uint8_t* BufferAllocate(int64_t count) {
  auto& buf = Scratch();
  if (count < 0) count = 0;
  // Growing may move the storage, so a pointer from an earlier call must not be used after a
  // larger request. Even without growth, callers get the same bytes.
  if (static_cast<uint64_t>(count) > buf.size()) buf.resize(static_cast<size_t>(count));
  return buf.data();
}

// Does nothing, so the memory stays for the next BufferAllocate.
void BufferRelease() {}

bool HostIsLittleEndian() {
  const uint8_t bytes[2] = {0x12, 0x34};
  uint16_t w;
  std::memcpy(&w, bytes, 2);
  // The bytes 12 34 read as 0x1234 on a big-endian host and as 0x3412 on a little-endian one.
  return w != 0x1234;
}
