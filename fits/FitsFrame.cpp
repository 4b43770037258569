/*
 * Gives access to the pixels of a one- or two-axis frame, by region, by single pixel or as a
 * spectrum. Opening runs the header steps first, then picks a default user representation, which
 * in turn fixes the read and write converters. Region calls validate the array and the region,
 * then hand a TDataHandle to the chosen converter, which does no checks of its own on column
 * sizes. Single pixels and spectra bypass the converters: they decode raw values with WithLoader
 * and apply BLANK and the scaling themselves.
 */
#include "FitsFrame.h"

#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <type_traits>

#include "FitsConvert.h"

namespace {
// One vector per column, indexed [column][row]. The counts are cast to size_t, so a negative one
// must have been refused before.
template <class T> void* NewArray(const TRgn& rgn) {
  return new TA2<T>(static_cast<size_t>(rgn.ColsCount), std::vector<T>(static_cast<size_t>(rgn.RowsCount)));
}
template <class T> size_t Columns(void* data) { return static_cast<TA2<T>*>(data)->size(); }
// Looks at the first cols columns and sets index to the first of the shortest: lengths 5, 3, 4
// give 3 and index 1. With no column to look at it returns SIZE_MAX and leaves index alone.
template <class T> size_t ShortestColumn(void* data, size_t cols, size_t& index) {
  auto& a = *static_cast<TA2<T>*>(data);
  size_t best = SIZE_MAX;
  for (size_t i = 0; i < cols && i < a.size(); ++i)
    if (a[i].size() < best) best = a[i].size(), index = i;
  return best;
}

// Calls f with a loader of one big-endian raw value of the type, for this host.
template <class F> void WithLoader(TBitPix b, F&& f) {
  using namespace fitsconv;
  const bool swap = HostIsLittleEndian();
  switch (b) {
    // A single byte has no order to swap.
    case bi08u: f(&Load<bi08u, false>); break;
    case bi16c: swap ? f(&Load<bi16c, true>) : f(&Load<bi16c, false>); break;
    case bi32c: swap ? f(&Load<bi32c, true>) : f(&Load<bi32c, false>); break;
    case bi64c: swap ? f(&Load<bi64c, true>) : f(&Load<bi64c, false>); break;
    case bi32f: swap ? f(&Load<bi32f, true>) : f(&Load<bi32f, false>); break;
    case bi64f: swap ? f(&Load<bi64f, true>) : f(&Load<bi64f, false>); break;
    // For an unknown type f is not called, so the caller's variables keep their initial values.
    default: break;
  }
}
}  // namespace

// The steps run after construction because they are virtual: called from a base constructor, they
// would not reach the overrides of the derived class.
std::unique_ptr<TFitsFrame> TFitsFrame::CreateJoin(TFitsStream* stream) {
  std::unique_ptr<TFitsFrame> f(new TFitsFrame());
  f->JoinSteps(stream);
  return f;
}

std::unique_ptr<TFitsFrame> TFitsFrame::CreateMade(TFitsStream* stream, const THduCore& core) {
  std::unique_ptr<TFitsFrame> f(new TFitsFrame());
  f->MadeSteps(stream, core);
  return f;
}

void TFitsFrame::Init() {
  TFitsHeader::Init();
  FDataRep = repUnknown;
  FProcRead = FProcWrite = nullptr;
}

void TFitsFrame::CheckCore(THduCore& core) {
  TFits::CheckCore(core);
  if (core.NAxis != 1 && core.NAxis != 2) throw EFitsHduCoreException(fitsmsg::kTwoAxis, 3007);
}

// The order matters: the header steps set FDataOffset, which the size check needs, and the core
// values from which the representation is chosen.
void TFitsFrame::JoinSteps(TFitsStream* stream) {
  TFitsHeader::JoinSteps(stream);
  CheckStreamSize();
  DefaultDataRep();
}

void TFitsFrame::MadeSteps(TFitsStream* stream, const THduCore& core) {
  THduCore copy = core;
  TFitsHeader::MadeSteps(stream, copy);
  DefaultDataRep();
}

// The sizes derive from the header, so the sum is tested for overflow before it is compared. A
// stream longer than needed is accepted.
void TFitsFrame::CheckStreamSize() {
  int64_t need;
  if (__builtin_add_overflow(FDataOffset, StreamSizeData(), &need) || StreamSize() < need)
    throw EFitsFrameException(fitsmsg::kBadSize, 3008);
}

// Picks a user type that suits the scaled values. For 16-bit pixels, scale 1 and zero 32768 give
// rep16u, scale 2 and zero 0 give rep64c, and scale 0.5 gives rep32f.
void TFitsFrame::DefaultDataRep() {
  const double s = FHduCore.BScale, z = FHduCore.BZero;
  // The finite tests are needed because an infinity equals its own truncation and would pass for
  // an integer.
  const bool integral = std::isfinite(s) && std::isfinite(z) && s == std::trunc(s) && z == std::trunc(z);
  const bool plain = s == 1 && z == 0;
  TRep r = repUnknown;
  // Null pixels need a real representation to be NaN in: one that holds the other values exactly when it can.
  if (BlankValide(FHduCore)) {
    // The offsets that only switch the signedness of the stored integer; the results still fit the
    // small float.
    const bool decale = s == 1 && (FHduCore.BitPix == bi08u ? z == -128 : FHduCore.BitPix == bi16c && z == 32768);
    switch (FHduCore.BitPix) {
      case bi08u: case bi16c: r = plain || decale || !integral ? rep32f : rep64f; break;
      case bi32c: r = rep64f; break;
      // A double has 53 bits of mantissa, too few for every 64-bit integer, hence the wider type
      // when the scaling is integral.
      default: r = integral ? rep80f : rep64f; break;
    }
    SetDataRep(r);
    return;
  }
  switch (FHduCore.BitPix) {
    // With zero -128 the raw range 0..255 becomes -128..127, a signed byte.
    case bi08u: r = plain ? rep08u : (s == 1 && z == -128) ? rep08c : integral ? rep64c : rep32f; break;
    // With zero 32768 the raw range -32768..32767 becomes 0..65535.
    case bi16c: r = plain ? rep16c : (s == 1 && z == 32768) ? rep16u : integral ? rep64c : rep32f; break;
    case bi32c: r = plain ? rep32c : (s == 1 && z == 2147483648.0) ? rep32u : integral ? rep64c : rep64f; break;
    case bi64c: r = plain || integral ? rep64c : rep64f; break;
    case bi32f: r = rep32f; break;
    case bi64f: r = rep64f; break;
    default: break;
  }
  SetDataRep(r);
}

// Both converters are chosen again together with the representation, from the scaling held at that
// moment. Arrays made by DataPrepare belong to the representation in force then: free them before
// changing it, since DataFree casts by the current one.
void TFitsFrame::SetDataRep(TRep value) {
  if (value == FDataRep) return;
  FDataRep = value;
  FProcRead = SelectProcRead(FHduCore.BitPix, value, FHduCore.BScale, FHduCore.BZero);
  FProcWrite = SelectProcWrite(FHduCore.BitPix, value, FHduCore.BScale, FHduCore.BZero);
}

// Without axes the width is 0, so no pixel coordinate passes the bounds tests.
int64_t TFitsFrame::NAxis1() const { return FHduCore.NAxisn.empty() ? 0 : FHduCore.NAxisn[0]; }
int64_t TFitsFrame::NAxis2() const { return FHduCore.NAxisn.size() >= 2 ? FHduCore.NAxisn[1] : 1; }

void* TFitsFrame::DataPrepare(const TRgn& rgn) {
  if (FDataRep == repUnknown) throw EFitsFrameException(fitsmsg::kDataRep, 3301);
  CheckRegion(rgn);  // no array for a region that no read or write would accept
  return WithRep(FDataRep, [&](auto* t) { return NewArray<std::remove_pointer_t<decltype(t)>>(rgn); });
}

// The element type is recovered from FDataRep, because a void pointer cannot be deleted without
// it. Null is ignored.
void TFitsFrame::DataFree(void* data) {
  if (!data) return;
  WithRep(FDataRep, [&](auto* t) {
    delete static_cast<TA2<std::remove_pointer_t<decltype(t)>>*>(data);
    return 0;
  });
}

// Goes from the basic cause to the derived one: an unknown pixel type or representation also
// leaves the converters null, and would otherwise be reported as a missing converter.
void TFitsFrame::CheckDataRep() {
  if (FHduCore.BitPix == biUnknown) throw EFitsFrameException(fitsmsg::kDataBitPix, 3300);
  if (FDataRep == repUnknown) throw EFitsFrameException(fitsmsg::kDataRep, 3301);
  if (!FProcRead || !FProcWrite)
    throw EFitsFrameException(FitsFormatMsg(fitsmsg::kDataProc, {BitPixToNumber(FHduCore.BitPix)}), 3302);
  // A header rejected at opening has no frame to read.
  if (!FCoreValid) throw EFitsHduCoreException(fitsmsg::kBadCore, 3006);
}

// The array may be larger than the region but not smaller.
void TFitsFrame::CheckDataAccess(void* data, const TRgn& rgn) {
  CheckDataRep();
  if (!data) throw EFitsFrameException(fitsmsg::kDataNil, 3305);
  // A negative count is taken as 0 here, so that the array tests pass and CheckRegion reports it
  // as a bound error.
  const int64_t cols = rgn.ColsCount > 0 ? rgn.ColsCount : 0;
  WithRep(FDataRep, [&](auto* t) {
    using T = std::remove_pointer_t<decltype(t)>;
    size_t n = Columns<T>(data);
    if (static_cast<int64_t>(n) < cols)
      throw EFitsFrameException(FitsFormatMsg(fitsmsg::kDataCols, {static_cast<int64_t>(n), rgn.ColsCount}), 3306);
    // Every column is looked at, not only the first: the converters index them without bounds tests.
    size_t index = 0;
    size_t shortest = ShortestColumn<T>(data, static_cast<size_t>(cols), index);
    // Without columns the shortest length is SIZE_MAX, which turns into -1 when cast; the test on
    // cols keeps an empty region from failing here.
    if (cols > 0 && static_cast<int64_t>(shortest) < rgn.RowsCount)
      throw EFitsFrameException(FitsFormatMsg(fitsmsg::kDataRows, {static_cast<int64_t>(shortest), rgn.RowsCount}), 3307);
    return 0;
  });
  CheckRegion(rgn);
}

void TFitsFrame::CheckRegion(const TRgn& rgn) {
  // Throws on each call, with the offending count, start or end as the reported value.
  auto bound = [](int64_t v) { throw EFitsFrameException(FitsFormatMsg(fitsmsg::kDataBound, {v}), 3308); };
  if (rgn.ColsCount < 0) bound(rgn.ColsCount);
  if (rgn.RowsCount < 0) bound(rgn.RowsCount);
  // The end is exclusive and summed in 64 bits. On an axis of 100, start 90 with 10 columns
  // passes, while 11 columns are refused and 101 is reported.
  if (rgn.X1 < 0 || rgn.X1 + static_cast<int64_t>(rgn.ColsCount) > NAxis1())
    bound(rgn.X1 < 0 ? rgn.X1 : static_cast<int64_t>(rgn.X1) + rgn.ColsCount);
  if (rgn.Y1 < 0 || rgn.Y1 + static_cast<int64_t>(rgn.RowsCount) > NAxis2())
    bound(rgn.Y1 < 0 ? rgn.Y1 : static_cast<int64_t>(rgn.Y1) + rgn.RowsCount);
}

namespace {
// Gathers what a converter needs in one value, so that the converters do not depend on the frame
// class.
TDataHandle MakeHandle(const TRgn& rgn, TFitsStream* stream, int64_t offset, const THduCore& c, int64_t n1, int64_t n2) {
  TDataHandle h;
  h.ReqRgn = rgn;
  h.Buffer.Allocate = &BufferAllocate;
  h.Buffer.Release = &BufferRelease;
  h.Stream = stream;
  h.StreamOffset = offset;
  h.BitPix = c.BitPix;
  h.NAxis1 = n1;
  h.NAxis2 = n2;
  h.BScale = c.BScale;
  h.BZero = c.BZero;
  h.HasBlank = BlankValide(c);
  h.Blank = c.Blank;
  return h;
}
}  // namespace

void TFitsFrame::DataRead(void* data, const TRgn& rgn) {
  // Must come before the call: the converter pointer may be null, and the converter indexes the
  // columns without tests.
  CheckDataAccess(data, rgn);
  FProcRead(data, MakeHandle(rgn, FStream, FDataOffset, FHduCore, NAxis1(), NAxis2()));
}

void TFitsFrame::DataWrite(void* data, const TRgn& rgn) {
  CheckDataAccess(data, rgn);
  FProcWrite(data, MakeHandle(rgn, FStream, FDataOffset, FHduCore, NAxis1(), NAxis2()));
}

// Byte position of a pixel in the stream, x varying fastest: on a width of 100 with 2-byte pixels,
// x 3 and y 2 lie (200 + 3) * 2 = 406 bytes after the start of the data.
int64_t TFitsFrame::PixelOffset(int64_t x, int64_t y) {
  CheckDataRep();
  if (x < 0 || x >= NAxis1()) throw EFitsFrameException(FitsFormatMsg(fitsmsg::kDataBound, {x}), 3308);
  if (y < 0 || y >= NAxis2()) throw EFitsFrameException(FitsFormatMsg(fitsmsg::kDataBound, {y}), 3308);
  return FDataOffset + (NAxis1() * y + x) * BitPixSize(FHduCore.BitPix);
}

long double TFitsFrame::GetDataPixels(int64_t x, int64_t y) {
  int64_t offset = PixelOffset(x, y);
  // Eight bytes hold the widest pixel type.
  uint8_t raw[8] = {};
  StreamRead(raw, BitPixSize(FHduCore.BitPix), offset);
  long double v = 0;
  bool nul = false;
  WithLoader(FHduCore.BitPix, [&](auto load) {
    const auto r = load(raw);
    // BLANK is compared with the raw value, before scaling. Float pixels carry NaN themselves and
    // skip the test.
    if constexpr (std::is_integral_v<decltype(r)>) nul = BlankValide(FHduCore) && r == FHduCore.Blank;
    v = static_cast<long double>(r);
  });
  if (nul) return std::numeric_limits<long double>::quiet_NaN();
  return v * static_cast<long double>(FHduCore.BScale) + FHduCore.BZero;
}

// The inverse of GetDataPixels, for one pixel. The raw value is put in the low bytes of a 64-bit
// integer whatever the pixel type, so that one loop can write them all.
void TFitsFrame::SetDataPixels(int64_t x, int64_t y, long double value) {
  int64_t offset = PixelOffset(x, y);
  long double raw = (value - FHduCore.BZero) / FHduCore.BScale;
  const int size = BitPixSize(FHduCore.BitPix);
  uint64_t u = 0;
  if (FHduCore.BitPix == bi64f) {
    double d = static_cast<double>(raw);
    std::memcpy(&u, &d, 8);
  } else if (FHduCore.BitPix == bi32f) {
    float f = static_cast<float>(raw);
    // Passing through a 32-bit integer puts the float's bits in the low half of u on hosts of
    // either byte order.
    uint32_t w;
    std::memcpy(&w, &f, 4);
    u = w;
  } else if (std::isnan(raw) && BlankValide(FHduCore)) {
    u = static_cast<uint64_t>(FHduCore.Blank);
  } else {
    // For example 70000 in a 16-bit pixel keeps 70000 - 65536 = 4464.
    u = static_cast<uint64_t>(NarrowToInt64(raw));  // low bits, no clamping
  }
  uint8_t bytes[8];
  // Shifts take the most significant byte first, so no host byte order is involved: 0x1234 in two
  // bytes gives 0x12, then 0x34.
  for (int i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(u >> (8 * (size - 1 - i)));
  StreamWrite(bytes, size, offset);
}

std::unique_ptr<TFitsGraphic> TFitsGraphic::CreateJoin(TFitsStream* stream) {
  std::unique_ptr<TFitsGraphic> g(new TFitsGraphic());
  g->JoinSteps(stream);
  return g;
}

// Works on the raw pixels and returns doubles, so the representation chosen by SetDataRep plays no
// part.
void TFitsGraphic::DataRead(TSpectre& intensite) {
  if (!FCoreValid) throw EFitsHduCoreException(fitsmsg::kBadCore, 3006);
  const int64_t n = NAxis1();
  const int64_t size = BitPixSize(FHduCore.BitPix);
  // a spectrum stored as a few rows (flux, inverse variance, masks...): the flux is the first
  const int64_t row = 0;
  uint8_t* buf = BufferAllocate(size * (n + 1));
  // The read comes before the resize: if it throws, the caller's vector keeps its old content.
  StreamRead(buf, n * size, FDataOffset + n * row * size);
  // Every element is written below; the storage of the previous content is reused.
  intensite.resize(static_cast<size_t>(n));
  double* out = intensite.data();
  const long double s = FHduCore.BScale, z = FHduCore.BZero;
  const bool blank = BlankValide(FHduCore);
  WithLoader(FHduCore.BitPix, [&](auto load) {
    for (int64_t i = 0; i < n; ++i) {
      const auto r = load(buf + i * size);
      if constexpr (std::is_integral_v<decltype(r)>) {
        if (blank && r == FHduCore.Blank) {
          out[i] = std::numeric_limits<double>::quiet_NaN();
          continue;
        }
      }
      out[i] = static_cast<double>(static_cast<long double>(r) * s + z);
    }
  });
  BufferRelease();
}

std::unique_ptr<TFitsBitmap> TFitsBitmap::CreateJoin(TFitsStream* stream) {
  std::unique_ptr<TFitsBitmap> b(new TFitsBitmap());
  b->JoinSteps(stream);
  return b;
}

// The wavelengths are computed from the header, one for each intensity read.
void TFitsBitmap::SpectreRead(TSpectre& lambda, TSpectre& intensite) {
  DataRead(intensite);
  lambda.assign(intensite.size(), 0.0);
  const long double d = FHduCore.DeltaLambda, l0 = FHduCore.Lambda0;
  for (size_t i = 0; i < lambda.size(); ++i) {
    // Computed from the index rather than accumulated, so rounding errors do not add up. With
    // Lambda0 3.5 and DeltaLambda 0.001, element 500 gives 4, or 10000 when LogLambda is set.
    const long double x = static_cast<long double>(i) * d + l0;
    lambda[i] = static_cast<double>(FHduCore.LogLambda ? std::pow(10.0L, x) : x);
  }
}

std::unique_ptr<TFitsFileBitmap> TFitsFileBitmap::CreateJoin(const std::string& fileName, TFitsFileMode mode) {
  struct stat st;
  // Tested first so that a missing file gets its own error, 3400, distinct from one that cannot be
  // opened, 3004.
  if (::stat(fileName.c_str(), &st) != 0) throw EFitsException(FitsFormatMsg(fitsmsg::kNotFound, {fileName}), 3400);
  std::unique_ptr<TFitsFileBitmap> f(new TFitsFileBitmap());
  f->FFileStream = std::make_unique<TFitsFileStream>(fileName, mode, false);
  if (!f->FFileStream->IsOpen()) throw EFitsException(fitsmsg::kStreamAccess, 3004);
  // The frame keeps a plain pointer to the stream; FFileStream owns it, and frees it too if the
  // steps throw.
  f->JoinSteps(f->FFileStream.get());
  f->FFileName = fileName;
  return f;
}

std::unique_ptr<TFitsFileBitmap> TFitsFileBitmap::CreateMade(const std::string& fileName, const THduCore& core) {
  std::unique_ptr<TFitsFileBitmap> f(new TFitsFileBitmap());
  f->FFileStream = std::make_unique<TFitsFileStream>(fileName, TFitsFileMode::ReadWrite, true);
  if (!f->FFileStream->IsOpen()) throw EFitsException(fitsmsg::kStreamAccess, 3005);
  f->MadeSteps(f->FFileStream.get(), core);
  f->FFileName = fileName;
  return f;
}

TFitsFileBitmap::~TFitsFileBitmap() {
  // FFileStream dies before the base classes do, so their pointer to it is cleared first and
  // cannot dangle in their destructors.
  FStream = nullptr;
  FFileStream.reset();
}
