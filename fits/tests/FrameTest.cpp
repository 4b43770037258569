// Frames: default representation, region and pixel access, the read and write converter families (one generated
// table drives both directions, both byte orders), and the checks of a data access.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "FitsFrame.h"
#include "FitsTestUtil.h"

namespace {
// Checks the converters against reference tables and the frame's access rules against error codes.
// A table row gives a scaling or fixture, a representation and element texts, which FromText turns
// into typed values. Each row runs twice: through a frame, and through the function that
// SelectProcRead or SelectProcWrite returns, called directly on a handle built by Handle. User
// arrays are indexed [x][y], column first, while the tables and the file run along a row first. A
// region is {first column, first row, columns, rows}.
struct ReadRef { const char* file; int bitpix, variant; TRep rep; std::vector<const char*> values; };
const ReadRef kReads[] = {
#include "data/converters.inc"
};
// The text of one element in the user's array, and the hex of the big-endian bytes it must become
// in the file.
struct WritePair { const char* value; const char* hex; };
struct WriteRef { int bitpix, variant; double bscale, bzero; TRep rep; std::vector<WritePair> pairs; };
const WriteRef kWrites[] = {
#include "data/writes.inc"
};

// The element a table text stands for, in the representation's type.
template <class T> T FromText(const char* s) {
  // Integers are parsed as int64_t and then cast, which covers the unsigned 32-bit range too. A
  // text that does not parse leaves 0.
  if constexpr (std::is_integral_v<T>) {
    int64_t v = 0;
    std::from_chars(s, s + std::strlen(s), v);
    return static_cast<T>(v);
  } else {
    // Parsed at long double precision and narrowed once, so 80-bit references keep their digits.
    return static_cast<T>(ParseLd(s));
  }
}

// Exact comparison with no tolerance, except that two NaNs count as equal, which == alone would
// refuse. Zeros of either sign are equal.
template <class T> bool Same(T a, T b) {
  if constexpr (std::is_floating_point_v<T>) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  }
  return a == b;
}


// Host-order copy of big-endian elements: what a big-endian host's native converters see.
std::vector<uint8_t> Reverse(std::vector<uint8_t> bytes, int size) {
  // With size 2, the bytes 01 02 03 04 become 02 01 04 03; with size 1 nothing changes. A tail
  // shorter than one element is left alone.
  for (size_t i = 0; i + size <= bytes.size(); i += size) std::reverse(bytes.begin() + i, bytes.begin() + i + size);
  return bytes;
}

// Builds by hand the handle for a direct converter call, which skips the frame's checks of array
// and region. It sets no data position, so the streams whose values are checked hold bare elements
// from byte 0. n1 is the full row length of the stored data, not the width of the region.
TDataHandle Handle(TFitsStream* s, TBitPix b, int64_t n1, TRgn r, double bscale = 1, double bzero = 0) {
  TDataHandle h;
  h.ReqRgn = r;
  h.Buffer.Allocate = &BufferAllocate;
  h.Buffer.Release = &BufferRelease;
  h.Stream = s;
  h.BitPix = b;
  h.NAxis1 = n1;
  h.NAxis2 = 1;
  h.BScale = bscale;
  h.BZero = bzero;
  return h;
}
}  // namespace

TEST(FitsFrame, DefaultRepresentation) {
  struct Case { TBitPix b; double s, z; TRep rep; };
  // An offset of half the range flips the signedness: 16-bit data with 32768 give rep16u, bytes
  // with -128 give rep08c. Other whole-number scalings of integers widen to rep64c. A fraction in
  // either factor needs a real type: rep32f for 8 and 16 bits, rep64f for 32 and 64. Real data
  // keep their own type whatever the scaling, and -0.0 counts as no offset.
  const Case cases[] = {
      {bi08u, 1, 0, rep08u},   {bi08u, 1, -128, rep08c},    {bi08u, 2, 3, rep64c},   {bi08u, 0.5, 0, rep32f},
      {bi16c, 1, 0, rep16c},   {bi16c, 1, 32768, rep16u},   {bi16c, 2, 10, rep64c},  {bi16c, 0.5, 0, rep32f},
      {bi32c, 1, 0, rep32c},   {bi32c, 1, 2147483648.0, rep32u}, {bi32c, 3, 1, rep64c}, {bi32c, 1, 0.5, rep64f},
      {bi64c, 1, 0, rep64c},   {bi64c, 2, 4, rep64c},       {bi64c, 1.5, 0, rep64f}, {bi32f, 2, 1, rep32f},
      {bi64f, 1, 0, rep64f},   {bi16c, 1, -0.0, rep16c},
  };
  for (const Case& c : cases) {
    TFitsMemoryStream s;
    // Scaling goes in through the header core, so the default representation is chosen from it
    // when the frame is made.
    auto f = TFitsFrame::CreateMade(&s, NewHduCore(c.b, {4, 2}, c.s, c.z));
    EXPECT_EQ(f->DataRep(), c.rep) << BitPixToNumber(c.b) << " " << c.s << " " << c.z;
  }
}

TEST(FitsFrame, SelectionOfVariants) {
  // Equal pointers mean that the same converter was picked, so variants are compared without
  // converting anything.
  const TProcDataAccess plain16 = SelectProcRead(bi16c, rep64f, 1, 0);
  EXPECT_EQ(SelectProcRead(bi16c, rep64f, 1, -0.0), plain16);
  EXPECT_NE(SelectProcRead(bi16c, rep64f, 1, 32768), plain16);
  // 32768.5 is not the sign-flip offset, so it falls to the general scaling converter, the same
  // one that a scale of 1.5 picks on the next line.
  EXPECT_NE(SelectProcRead(bi16c, rep64f, 1, 32768.5), SelectProcRead(bi16c, rep64f, 1, 32768));
  EXPECT_EQ(SelectProcRead(bi16c, rep64f, 1, 32768.5), SelectProcRead(bi16c, rep64f, 1.5, 32768));
  // NaN equals neither 1 nor any special offset, so it must land in the general variant rather
  // than in the unscaled one.
  EXPECT_EQ(SelectProcRead(bi16c, rep64f, NAN, 0), SelectProcRead(bi16c, rep64f, 2, 10));
  // For 64-bit data on writing, an offset of 2^63 shares the converter used for a scale of 2.
  EXPECT_EQ(SelectProcWrite(bi64c, rep64c, 1, 9223372036854775808.0), SelectProcWrite(bi64c, rep64c, 2, 0));
  // The last argument picks the byte-order set. One-byte elements have no byte order, so both
  // settings give the same function; for 16-bit data they must differ.
  EXPECT_EQ(SelectProcRead(bi08u, rep08c, 1, -128, true), SelectProcRead(bi08u, rep08c, 1, -128, false));
  EXPECT_EQ(SelectProcWrite(bi08u, rep08c, 1, 0, true), SelectProcWrite(bi08u, rep08c, 1, 0, false));
  EXPECT_NE(SelectProcRead(bi16c, rep16c, 1, 0, true), SelectProcRead(bi16c, rep16c, 1, 0, false));
  // An unknown type on either side gives a null pointer, which a caller must test before calling.
  EXPECT_EQ(SelectProcRead(biUnknown, rep16c, 1, 0), nullptr);
  EXPECT_EQ(SelectProcRead(bi16c, repUnknown, 1, 0), nullptr);
  EXPECT_EQ(SelectProcWrite(biUnknown, rep16c, 1, 0), nullptr);
  EXPECT_EQ(SelectProcWrite(bi16c, repUnknown, 1, 0), nullptr);
}

// The astropy/numpy table, read through a frame opened on each fixture (swapped set on this host) and through the
// native set over host-order bytes.
TEST(FitsConverters, ReadTable) {
  for (const ReadRef& r : kReads) {
    SCOPED_TRACE(std::string(r.file) + " rep " + std::to_string(r.rep));
    auto f = TFitsFileBitmap::CreateJoin(FixturePath(r.file));
    // Set before DataPrepare, because the array's element type follows the current representation.
    f->SetDataRep(r.rep);
    const TRgn rgn{0, 0, 7, 3};
    void* data = f->DataPrepare(rgn);
    f->DataRead(data, rgn);
    const TBitPix b = f->DataBitPix();
    // 21 is the 7 by 3 elements of the region, so the copy holds the same raw bytes that the frame
    // has just converted.
    std::vector<uint8_t> raw(static_cast<size_t>(21 * BitPixSize(b)));
    f->StreamRead(raw.data(), static_cast<int64_t>(raw.size()), f->DataOffset());
    TFitsMemoryStream native(Reverse(raw, BitPixSize(b)));
    // The negated flag asks for the set that this host does not use on FITS files, which is why it
    // is fed the reversed bytes. Both routes must then give the same values.
    TProcDataAccess proc = SelectProcRead(b, r.rep, f->HduCore().BScale, f->HduCore().BZero, !HostIsLittleEndian());
    void* data2 = f->DataPrepare(rgn);
    proc(data2, Handle(&native, b, 7, rgn, f->HduCore().BScale, f->HduCore().BZero));
    WithRep(r.rep, [&](auto* t) {
      using T = std::remove_pointer_t<decltype(t)>;
      auto& a = *static_cast<TA2<T>*>(data);
      auto& a2 = *static_cast<TA2<T>*>(data2);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) {
          // Table values run along the rows: column 2 of row 1 is entry 1 * 7 + 2 = 9.
          T want = FromText<T>(r.values[y * 7 + x]);
          // The unary plus promotes 8-bit elements to int, so a failure prints a number and not a
          // character.
          EXPECT_TRUE(Same(a[x][y], want)) << x << "," << y << ": " << +a[x][y] << " want " << r.values[y * 7 + x];
          EXPECT_TRUE(Same(a2[x][y], want)) << x << "," << y << " native";
        }
      return 0;
    });
    f->DataFree(data);
    f->DataFree(data2);
  }
}

// The numpy table of written bytes, through a made frame and through the native set.
TEST(FitsConverters, WriteTable) {
  for (const WriteRef& w : kWrites) {
    const TBitPix b = NumberToBitPix(w.bitpix);
    const int n = static_cast<int>(w.pairs.size());
    SCOPED_TRACE("bitpix " + std::to_string(w.bitpix) + " variant " + std::to_string(w.variant) + " rep " +
                 std::to_string(w.rep));
    TFitsMemoryStream s;
    // One row with a column per pair, so element i of the table is column i and the expected bytes
    // simply follow each other.
    auto f = TFitsFrame::CreateMade(&s, NewHduCore(b, {n, 1}, w.bscale, w.bzero));
    f->SetDataRep(w.rep);
    const TRgn rgn{0, 0, n, 1};
    void* data = f->DataPrepare(rgn);
    std::string hex;
    WithRep(w.rep, [&](auto* t) {
      using T = std::remove_pointer_t<decltype(t)>;
      auto& a = *static_cast<TA2<T>*>(data);
      for (int i = 0; i < n; ++i) a[i][0] = FromText<T>(w.pairs[i].value);
      return 0;
    });
    for (const WritePair& p : w.pairs) hex += p.hex;
    f->DataWrite(data, rgn);
    const std::vector<uint8_t> want = FromHex(hex);
    // Only as many bytes as the table gives are compared, since the data unit is padded to a whole
    // block.
    std::vector<uint8_t> got(s.Bytes().begin() + f->DataOffset(), s.Bytes().begin() + f->DataOffset() + want.size());
    EXPECT_EQ(got, want);
    // Sized to the elements alone, with no header or padding, so the whole stream can be compared
    // with the reversed bytes.
    TFitsMemoryStream native(std::vector<uint8_t>(want.size()));
    SelectProcWrite(b, w.rep, w.bscale, w.bzero, !HostIsLittleEndian())(data, Handle(&native, b, n, rgn, w.bscale, w.bzero));
    EXPECT_EQ(native.Bytes(), Reverse(want, BitPixSize(b)));
    f->DataFree(data);
    // The file is written after the comparisons, which only record a failure, so a mismatching
    // file is still kept for inspection.
    if (const char* out = std::getenv("VEX_FITS_OUT")) {  // for check_written.py
      std::ofstream file(std::string(out) + "/write_" + std::to_string(w.bitpix) + "_" + std::to_string(w.variant) + "_" +
                             std::to_string(w.rep) + ".fits", std::ios::binary);
      file.write(reinterpret_cast<const char*>(s.Bytes().data()), static_cast<std::streamsize>(s.Bytes().size()));
    }
  }
}

TEST(FitsConverters, BitPatternsAndSpecialValues) {
  // Doubles and singles whose reversed bytes would read as signalling NaNs reach the file unchanged, and the
  // stored signalling NaN reads back with the same bits.
  const uint64_t bits64 = 0x3FF00000000AF17FULL;
  const uint32_t bits32 = 0x3F80817FU;
  TFitsMemoryStream s64;
  auto f64 = TFitsFrame::CreateMade(&s64, NewHduCore(bi64f, {2, 1}));
  TA64f2 d(2, std::vector<double>(1));
  // The bits are copied in and out with memcpy: passing a signalling NaN around as a floating
  // value may turn it into a quiet one.
  std::memcpy(&d[0][0], &bits64, 8);
  const uint64_t snan = 0x7FF0000000000001ULL;
  std::memcpy(&d[1][0], &snan, 8);
  f64->DataWrite(&d, TRgn{0, 0, 2, 1});
  // The header fills one block of 2880 bytes, so the two doubles occupy bytes 2880 to 2895.
  EXPECT_EQ(std::vector<uint8_t>(s64.Bytes().begin() + 2880, s64.Bytes().begin() + 2896),
            FromHex("3ff00000000af17f7ff0000000000001"));
  TA64f2 back(2, std::vector<double>(1));
  f64->DataRead(&back, TRgn{0, 0, 2, 1});
  uint64_t got;
  std::memcpy(&got, &back[1][0], 8);
  // Compared as integers, because a NaN is unequal even to itself.
  EXPECT_EQ(got, snan);
  TFitsMemoryStream s32;
  auto f32 = TFitsFrame::CreateMade(&s32, NewHduCore(bi32f, {1, 1}));
  TA32f2 g(1, std::vector<float>(1));
  std::memcpy(&g[0][0], &bits32, 4);
  f32->DataWrite(&g, TRgn{0, 0, 1, 1});
  EXPECT_EQ(std::vector<uint8_t>(s32.Bytes().begin() + 2880, s32.Bytes().begin() + 2884), FromHex("3f80817f"));

  // BSCALE NaN: every float target NaN, integers 0, 64-bit integers -2^63.
  TFitsMemoryStream sh(MakeFits([] {
    auto c = CoreCards(16, {2, 1});
    c.push_back(Card("BSCALE", "NaN"));
    return c;
  }(), {0, 1, 0, 2}));
  EXPECT_EQ(CodeOf([&] { TFitsFrame::CreateJoin(&sh); }), 2005);  // NaN is not a FITS number
  // A bare stream and a direct converter call get round the header parser, which refuses a NaN
  // scale before any data are read.
  TFitsMemoryStream raw(std::vector<uint8_t>{0, 1, 0, 2});
  TA64f2 rf(2, std::vector<double>(1));
  SelectProcRead(bi16c, rep64f, NAN, 0)(&rf, Handle(&raw, bi16c, 2, TRgn{0, 0, 2, 1}, NAN, 0));
  EXPECT_TRUE(std::isnan(rf[0][0]) && std::isnan(rf[1][0]));
  // Filled with 5 beforehand, so a 0 afterwards proves that the converter stored it.
  TA16c2 ri(2, std::vector<int16_t>(1, 5));
  SelectProcRead(bi16c, rep16c, NAN, 0)(&ri, Handle(&raw, bi16c, 2, TRgn{0, 0, 2, 1}, NAN, 0));
  EXPECT_EQ(ri[0][0], 0);
  TA64c2 rl(2, std::vector<int64_t>(1));
  SelectProcRead(bi16c, rep64c, NAN, 0)(&rl, Handle(&raw, bi16c, 2, TRgn{0, 0, 2, 1}, NAN, 0));
  EXPECT_EQ(rl[0][0], INT64_MIN);
  // BSCALE 0 on writing: +inf above BZERO, -inf below, NaN at it.
  TFitsMemoryStream w(std::vector<uint8_t>(24));
  TA64f2 wv = {{11}, {9}, {10}};
  // Writing computes (value - BZERO) / BSCALE: 11 gives 1 / 0, 9 gives -1 / 0 and 10 gives 0 / 0.
  SelectProcWrite(bi64f, rep64f, 0, 10)(&wv, Handle(&w, bi64f, 3, TRgn{0, 0, 3, 1}, 0, 10));
  EXPECT_EQ(std::vector<uint8_t>(w.Bytes().begin(), w.Bytes().begin() + 16), FromHex("7ff0000000000000fff0000000000000"));
  // The sign and payload of the NaN are left open, so the sign bit is masked off and only the
  // upper exponent bits are checked.
  EXPECT_EQ(w.Bytes()[16] & 0x7F, 0x7F);
  // 2^53 + 1 from a 64-bit integer: rounded in a double, exact in 80 bits.
  TFitsMemoryStream i64(FromHex("0020000000000001"));
  TA64f2 as64(1, std::vector<double>(1));
  TA80f2 as80(1, std::vector<long double>(1));
  SelectProcRead(bi64c, rep64f, 1, 0)(&as64, Handle(&i64, bi64c, 1, TRgn{0, 0, 1, 1}));
  SelectProcRead(bi64c, rep80f, 1, 0)(&as80, Handle(&i64, bi64c, 1, TRgn{0, 0, 1, 1}));
  // 2^53 + 1 lies midway between two doubles and ties to the even one, 2^53. The 80-bit check
  // needs a long double with at least 54 significant bits.
  EXPECT_EQ(as64[0][0], 9007199254740992.0);
  EXPECT_EQ(as80[0][0], 9007199254740993.0L);
}

TEST(FitsConverters, RegionPositionsAndEmptyRegions) {
  // 100 columns of 16-bit values equal to their index: region (3, 2) starts at byte 406.
  std::vector<uint8_t> bytes;
  // Stored high byte first, as FITS requires: index 259 becomes 01 03.
  for (int i = 0; i < 100 * 5; ++i) {
    bytes.push_back(static_cast<uint8_t>(i >> 8));
    bytes.push_back(static_cast<uint8_t>(i));
  }
  TFitsMemoryStream s(MakeFits(CoreCards(16, {100, 5}), bytes));
  auto f = TFitsFrame::CreateJoin(&s);
  TA32c2 a(2, std::vector<int32_t>(2));
  f->SetDataRep(rep32c);
  f->DataRead(&a, TRgn{3, 2, 2, 2});
  // Element [x][y] must be (2 + y) * 100 + 3 + x, so [0][1], one row further down, is 303.
  EXPECT_EQ(a[0][0], 203);
  EXPECT_EQ(a[1][0], 204);
  EXPECT_EQ(a[0][1], 303);

  // Zero rows: the buffer is still lent once and given back; nothing is read.
  static int allocs, releases;  // static: the hooks are plain functions; counted from here even when run again
  allocs = releases = 0;
  TDataHandle h = Handle(&s, bi16c, 100, TRgn{0, 0, 4, 0});
  // Counts the call and passes it on, so the converter still gets a real buffer.
  h.Buffer.Allocate = [](int64_t n) {
    ++allocs;
    return BufferAllocate(n);
  };
  h.Buffer.Release = [] { ++releases; };
  // Four columns by three rows, large enough for both empty regions below.
  TA32c2 z(4, std::vector<int32_t>(3));
  SelectProcRead(bi16c, rep32c, 1, 0)(&z, h);
  SelectProcWrite(bi16c, rep32c, 1, 0)(&z, h);
  // One allocation and one release for each of the two calls, the read and the write.
  EXPECT_EQ(allocs, 2);
  EXPECT_EQ(releases, 2);
  const std::vector<uint8_t> before = s.Bytes();
  // The other empty shape, three rows of no columns: writing it must not touch a byte of the
  // stream.
  h.ReqRgn = TRgn{0, 0, 0, 3};
  SelectProcWrite(bi16c, rep32c, 1, 0)(&z, h);
  EXPECT_EQ(s.Bytes(), before);
}

TEST(FitsConverters, RegionBeyondTwoGigabytes) {
  const std::string path = ::testing::TempDir() + "/vex_fits_sparse.fits";
  // Clears a leftover from an interrupted run before the new file is made.
  std::filesystem::remove(path);
  std::unique_ptr<TFitsFileBitmap> f;
  try {
    // 65535 * 40001 elements of 8 bytes are about 21 GB. The region starts at element 65535 *
    // 39999 + 65533, beyond 2^31, so even the element index needs 64 bits, not only the byte
    // offset.
    f = TFitsFileBitmap::CreateMade(path, NewHduCore(bi64f, {65535, 40001}));
  } catch (const EFitsException&) {
    GTEST_SKIP() << "no sparse file of 21 GB here";
  }
  TA64f2 v = {{1.5, 2.5}, {-3.0, 4.0}};
  f->DataWrite(&v, TRgn{65533, 39999, 2, 2});
  EXPECT_EQ(f->GetDataPixels(65534, 40000), 4.0L);
  EXPECT_EQ(f->GetDataPixels(65533, 39999), 1.5L);
  uint8_t raw[8];
  // Reads the raw bytes at a position worked out here, since a wrong offset shared by DataWrite
  // and DataRead would cancel out. int64_t{65535} keeps the product from overflowing int. The
  // value is v[0][1], 2.5.
  f->StreamRead(raw, 8, f->DataOffset() + (int64_t{65535} * 40000 + 65533) * 8);
  EXPECT_EQ(std::vector<uint8_t>(raw, raw + 8), FromHex("4004000000000000"));
  TA64f2 back(2, std::vector<double>(2));
  f->DataRead(&back, TRgn{65533, 39999, 2, 2});
  EXPECT_EQ(back, v);
  // Drops the frame and its hold on the file before the file is removed.
  f.reset();
  std::filesystem::remove(path);
}

TEST(FitsFrame, AccessChecks) {
  TFitsMemoryStream s(MakeFits(CoreCards(16, {10, 4}), std::vector<uint8_t>(80)));
  auto f = TFitsFrame::CreateJoin(&s);
  TA16c2 ok(10, std::vector<int16_t>(4));
  TA16c2 narrow(10, std::vector<int16_t>(4));
  // The first columns still have four rows, so a check of column 0 alone would let this array
  // through.
  narrow[6].resize(3);
  struct Case { int code; std::function<void()> op; };
  // The array is checked before the frame's bounds: 11 columns exceed both the array and NAXIS1,
  // yet the code is 3306, and 5 rows likewise give 3307. 3308 covers regions that run off the
  // frame, as 1 + 10 > 10 does, negative starts or sizes, and sizes too large to prepare.
  const Case cases[] = {
      {3305, [&] { f->DataRead(nullptr, TRgn{0, 0, 1, 1}); }},
      {3306, [&] { TA16c2 a(10, std::vector<int16_t>(4)); f->DataRead(&a, TRgn{0, 0, 11, 1}); }},
      {3307, [&] { f->DataRead(&ok, TRgn{0, 0, 1, 5}); }},
      {3307, [&] { f->DataWrite(&narrow, TRgn{0, 0, 10, 4}); }},  // a later column too short
      {3308, [&] { f->DataRead(&ok, TRgn{1, 0, 10, 1}); }},
      {3308, [&] { f->DataWrite(&ok, TRgn{0, 1, 1, 4}); }},
      {3308, [&] { f->DataRead(&ok, TRgn{-1, 0, 1, 1}); }},
      {3308, [&] { f->DataRead(&ok, TRgn{0, 0, -1, 1}); }},
      {3308, [&] { f->DataPrepare(TRgn{0, 0, 1, -2}); }},
      {3308, [&] { f->DataPrepare(TRgn{0, 0, 100000, 100000}); }},
      {3308, [&] { f->GetDataPixels(10, 0); }},
      {3308, [&] { f->SetDataPixels(0, -1, 1); }},
  };
  for (const Case& c : cases) EXPECT_EQ(CodeOf(c.op), c.code);
  try {
    TA16c2 a(10, std::vector<int16_t>(4));
    f->DataRead(&a, TRgn{0, 0, 11, 1});
  } catch (const EFitsFrameException& e) {
    EXPECT_NE(std::string(e.what()).find("for data 10 less specified region 11"), std::string::npos);
  }
  // With no representation the element type is unknown, so even a valid array and region end in
  // 3301.
  f->SetDataRep(repUnknown);
  EXPECT_EQ(CodeOf([&] { f->DataRead(&ok, TRgn{0, 0, 1, 1}); }), 3301);
  EXPECT_EQ(CodeOf([&] { f->DataPrepare(TRgn{0, 0, 1, 1}); }), 3301);
  EXPECT_EQ(CodeOf([&] { f->GetDataPixels(0, 0); }), 3301);
  f->SetDataRep(rep16c);
  // Short read and short write.
  s.Bytes().resize(2880 + 40);
  EXPECT_EQ(CodeOf([&] { f->DataRead(&ok, TRgn{0, 0, 10, 4}); }), 3004);
  EXPECT_EQ(CodeOf([&] { f->GetDataPixels(0, 3); }), 3004);
}

TEST(FitsFrame, Pixels) {
  auto cards = CoreCards(8, {4, 1});
  cards.push_back(Card("BSCALE", "                 1.0"));
  cards.push_back(Card("BZERO", "              -128.0"));
  TFitsMemoryStream s(MakeFits(cards, {0, 255, 7, 9}));
  auto f = TFitsFrame::CreateJoin(&s);
  EXPECT_EQ(f->DataRep(), rep08c);
  // Stored bytes are unsigned, and the offset moves 0..255 to -128..127.
  EXPECT_EQ(f->GetDataPixels(0, 0), -128);
  EXPECT_EQ(f->GetDataPixels(1, 0), 127);
  f->SetDataPixels(2, 0, 300 - 128);  // 300 stored in a byte: 44
  EXPECT_EQ(s.Bytes()[2880 + 2], 44);
  f->SetDataPixels(3, 0, 2.5 - 128);  // ties to even
  EXPECT_EQ(s.Bytes()[2880 + 3], 2);
  TFitsMemoryStream d;
  auto g = TFitsFrame::CreateMade(&d, NewHduCore(bi16c, {2, 2}, 2, 10));
  // (14 - 10) / 2 = 2 is stored. Pixel (1, 1) is element 1 * 2 + 1 = 3, so its big-endian bytes
  // are 6 and 7 of the data.
  g->SetDataPixels(1, 1, 14);
  EXPECT_EQ(d.Bytes()[2880 + 6], 0);
  EXPECT_EQ(d.Bytes()[2880 + 7], 2);
  EXPECT_EQ(g->GetDataPixels(1, 1), 14);
}
