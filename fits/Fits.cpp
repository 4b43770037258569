/*
 * Reads and writes FITS headers on a stream that belongs to the caller. JoinSteps checks an
 * existing stream, has ReadHeader turn its cards into FHduCore and FHduKeywords, then lets
 * CheckCore decide whether FCoreValid is set. MadeSteps goes the other way: it checks a given core
 * first, then copies it and writes a fresh header with room for the data. Header positions,
 * FHduStart included, count 80-byte cards, while the Stream methods take byte offsets. StreamRead
 * and StreamWrite need FStream to be set and turn a short transfer into an EFitsException.
 */
#include "Fits.h"

#include <algorithm>

#include "FitsString.h"

namespace {
// A FITS block holds 36 cards of 80 bytes; headers and data are both rounded up to it.
constexpr int64_t kBlock = 2880;
// Upper limit of the work buffer, so that filling or moving a large range doesn't need memory of
// the same size.
constexpr int64_t kChunk = 65536;

// Header bytes are 8-bit text; units go to UTF-8 (Latin-1 bytes above 127).
std::string Latin1ToUtf8(const std::string& s) {
  std::string r;
  for (unsigned char c : s) {
    // Bytes below 0x80 are the same in UTF-8; the others become two bytes, for example B5 (µ)
    // gives C2 B5. The unsigned loop variable keeps high bytes from comparing as negative.
    if (c < 0x80) r += static_cast<char>(c);
    else {
      r += static_cast<char>(0xC0 | (c >> 6));
      r += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return r;
}
}  // namespace

// The stream is not closed or deleted here; only the pointer is dropped.
TFits::~TFits() { FStream = nullptr; }

void TFits::Init() {
  FStream = nullptr;
  FHduKeywords.clear();
  DefaultHduCore(FHduCore);
  FHduStart = 0;
  FCoreValid = false;
}

// Data bytes without block padding: 100 x 50 values of 2 bytes give 10000. No axes, a list of
// lengths that doesn't match NAxis, a negative length or a product MulFits refuses all give 0, so
// 0 doesn't prove that the header is valid.
int64_t TFits::StreamSizeData() const {
  if (FHduCore.NAxis <= 0 || static_cast<int64_t>(FHduCore.NAxisn.size()) != FHduCore.NAxis) return 0;
  int64_t size = BitPixSize(FHduCore.BitPix);
  for (int64_t n : FHduCore.NAxisn)
    if (n < 0 || !MulFits(size, n, size)) return 0;
  return size;
}

void TFits::StreamRead(uint8_t* buf, int64_t count, int64_t offset) {
  if (!FStream) throw EFitsException(fitsmsg::kNoStream, 3001);
  // A count of 0 succeeds without touching the stream. Reading fails with code 3004, writing with
  // 3005.
  if (count < 0 || offset < 0 || (count > 0 && FStream->ReadAt(buf, count, offset) != count))
    throw EFitsException(fitsmsg::kStreamAccess, 3004);
}

void TFits::StreamWrite(const uint8_t* buf, int64_t count, int64_t offset) {
  if (!FStream) throw EFitsException(fitsmsg::kNoStream, 3001);
  if (count < 0 || offset < 0 || (count > 0 && FStream->WriteAt(buf, count, offset) != count))
    throw EFitsException(fitsmsg::kStreamAccess, 3005);
}

void TFits::StreamFill(uint8_t value, int64_t count, int64_t offset) {
  if (count <= 0) return;
  uint8_t* buf = BufferAllocate(std::min(count, kChunk));
  std::fill(buf, buf + std::min(count, kChunk), value);
  // Works from the end backwards: 100000 bytes at offset 0 are written as 65536 at 34464, then
  // 34464 at 0.
  for (int64_t end = offset + count; end > offset;) {
    int64_t n = std::min(kChunk, end - offset);
    end -= n;
    StreamWrite(buf, n, end);
  }
  BufferRelease();
}

void TFits::StreamMove(int64_t shift, int64_t count, int64_t offset) {
  if (count <= 0 || shift == 0) return;
  uint8_t* buf = BufferAllocate(std::min(count, kChunk));
  // Source and target may overlap, so the direction matters. Moving towards the end copies the
  // last chunk first; starting at the front would overwrite bytes not yet read.
  if (shift > 0) {
    for (int64_t end = offset + count; end > offset;) {
      int64_t n = std::min(kChunk, end - offset);
      end -= n;
      StreamRead(buf, n, end);
      StreamWrite(buf, n, end + shift);
    }
  } else {
    // Moving towards the start needs the opposite order, front to back, for the same reason.
    for (int64_t pos = offset; pos < offset + count;) {
      int64_t n = std::min(kChunk, offset + count - pos);
      StreamRead(buf, n, pos);
      StreamWrite(buf, n, pos + shift);
      pos += n;
    }
  }
  BufferRelease();
}

void TFits::CheckStream(TFitsStream* stream) {
  if (!stream) throw EFitsException(fitsmsg::kNoStream, 3001);
  if (stream->Size() < kBlock) throw EFitsException(fitsmsg::kBadStream, 3002);
  std::string block(kBlock, ' ');
  stream->ReadAt(block.data(), kBlock, 0);
  // Blank cards before SIMPLE are passed over; the first card with other content decides.
  for (int i = 0; i < 36; ++i) {
    std::string card = block.substr(static_cast<size_t>(i) * 80, 80);
    if (card.compare(0, 6, "SIMPLE") == 0) return;
    if (!FitsTrim(card).empty()) throw EFitsException(fitsmsg::kBadStream, 3003);
  }
}

// Zero axes with an empty list pass. Each declared axis needs a length above 0, so an axis whose
// NAXISn card was absent, still 0 from ReadHeader, is refused.
void TFits::CheckCore(THduCore& core) {
  bool ok = core.Simple && core.BitPix != biUnknown && core.NAxis >= 0 && core.NAxis <= 999 &&
            static_cast<int64_t>(core.NAxisn.size()) == core.NAxis;
  // Lengths are whole 64-bit numbers; their product must still count the data bytes.
  int64_t size = BitPixSize(core.BitPix);
  for (size_t i = 0; ok && i < core.NAxisn.size(); ++i)
    ok = core.NAxisn[i] > 0 && MulFits(size, core.NAxisn[i], size);
  if (!ok) throw EFitsHduCoreException(fitsmsg::kBadCore, 3006);
}

// The returned numbers are a contract with ReadHeader: 1 to 4 for the first table, 5 for NAXISn, 6
// to 16 for the second table, 0 for the rest. Its switch and its taken array use them directly, so
// adding or reordering a name means changing both.
int TFits::KeywordClass(const std::string& keyword) {
  static const char* names[] = {"END", "SIMPLE", "BITPIX", "NAXIS"};
  for (int i = 0; i < 4; ++i)
    if (keyword == names[i]) return i + 1;
  if (NAxisNumber(keyword) > 0) return 5;
  static const char* more[] = {"BSCALE", "BZERO",   "CRVAL1",  "CDELT1", "CUNIT1",
                               "XUNITS", "YUNITS", "MINWAVE", "MAXWAVE", "CD1_1", "DC-FLAG"};
  for (int i = 0; i < 11; ++i)
    if (keyword == more[i]) return i + 6;
  return 0;
}

// NAXIS12 gives 12 and NAXIS alone gives -1. Reading stops at the first character that isn't a
// digit, so a suffix without leading digits gives 0.
int64_t TFits::NAxisNumber(const std::string& keyword) {
  if (keyword.size() < 6 || keyword.compare(0, 5, "NAXIS") != 0) return -1;
  std::string rest = FitsTrim(keyword.substr(5));
  int64_t n = 0;
  for (char c : rest) {
    if (c < '0' || c > '9') break;
    // Beyond this bound further digits are ignored; n stays below 10^10 and cannot overflow.
    if (n < 1000000000) n = n * 10 + (c - '0');
  }
  return n;
}

// pos is a card index and moves past the header only if END is found. The core is reset first, so
// nothing from an earlier header remains.
void TFits::ReadHeader(int64_t& pos) {
  DefaultHduCore(FHduCore);
  int64_t cards = 0;
  bool endFound = false;
  const int64_t size = FStream->Size();
  std::string header;
  std::string block(kBlock, ' ');
  // Only whole blocks are read; a stream that ends before END appears leads to code 3003.
  while (!endFound && (pos + cards) * 80 + kBlock <= size) {
    StreamRead(reinterpret_cast<uint8_t*>(block.data()), kBlock, (pos + cards) * 80);
    for (int i = 0; i < 36 && !endFound; ++i) endFound = block.compare(static_cast<size_t>(i) * 80, 8, "END     ") == 0;
    header += block;
    cards += 36;
  }
  if (!endFound) throw EFitsException(fitsmsg::kBadStream, 3003);

  FHduKeywords.assign(static_cast<size_t>(cards), std::string());
  for (int64_t i = 0; i < cards; ++i) FHduKeywords[i] = FitsTrim(header.substr(static_cast<size_t>(i) * 80, 8));
  auto card = [&](int64_t i) { return LineToItemStr(header.substr(static_cast<size_t>(i) * 80, 80)); };

  long double minWave = 0, maxWave = 0;
  // One flag per class, 0 to 16: the first card of a keyword counts and repeats are ignored.
  bool taken[17] = {};
  double cd11 = 0;
  bool blankVu = false;
  for (int64_t i = 0; i < cards; ++i) {
    int cls = KeywordClass(FHduKeywords[i]);
    if (cls == 1) break;
    if (cls == 0 && !blankVu && FHduKeywords[i] == "BLANK") {
      blankVu = true;
      // a BLANK that is not an integer marks no pixel
      try {
        FHduCore.Blank = StrToInteger(card(i).Value.Str);
        FHduCore.HasBlank = true;
      } catch (const EFitsException&) {
      }
      continue;
    }
    // NAXISn cards wait for the second pass, since their list can only be sized once NAXIS is
    // known.
    if (cls == 0 || cls == 5 || taken[cls]) continue;
    taken[cls] = true;
    std::string v = UnquoteText(card(i).Value.Str);
    switch (cls) {
      case 2: FHduCore.Simple = StrToBol(v); break;
      case 3: FHduCore.BitPix = StrToBitPix(v); break;
      case 4:
        FHduCore.NAxis = StrToInteger(v);
        // An absurd axis count keeps no lengths; the core check refuses it.
        if (FHduCore.NAxis >= 0 && FHduCore.NAxis <= 999) FHduCore.NAxisn.assign(static_cast<size_t>(FHduCore.NAxis), 0);
        break;
      case 6: FHduCore.BScale = static_cast<double>(StrToFloatDot(v)); break;
      case 7: FHduCore.BZero = static_cast<double>(StrToFloatDot(v)); break;
      case 8: FHduCore.Lambda0 = static_cast<double>(StrToFloatDot(v)); break;
      case 9: FHduCore.DeltaLambda = static_cast<double>(StrToFloatDot(v)); break;
      // CUNIT1 and XUNITS have separate flags but share uniteX, so the later card in the header
      // wins.
      case 10: case 11: FHduCore.uniteX = Latin1ToUtf8(v); break;
      case 12: {
        std::string u = Latin1ToUtf8(v);
        auto um = u.find("um");
        // Replaces only the u with a Greek mu, so "um" becomes "μm".
        if (um != std::string::npos) u.replace(um, 1, "\xCE\xBC");
        FHduCore.uniteY = u;
        break;
      }
      case 13: minWave = StrToFloatDot(v); break;
      case 14: maxWave = StrToFloatDot(v); break;
      case 15: cd11 = static_cast<double>(StrToFloatDot(v)); break;
      // 1: the axis is the decimal logarithm of the wavelength (survey spectra)
      case 16: FHduCore.LogLambda = FitsTrim(v) == "1"; break;
    }
  }
  if (taken[4]) {
    int64_t count = 0;
    // Stops after as many accepted cards as there are axes; numbers outside 1 to NAxis are skipped
    // and not counted.
    for (int64_t i = 0; i < cards && count < static_cast<int64_t>(FHduCore.NAxisn.size()); ++i) {
      int cls = KeywordClass(FHduKeywords[i]);
      if (cls == 1) break;
      if (cls != 5) continue;
      int64_t n = NAxisNumber(FHduKeywords[i]);
      if (n < 1 || n > FHduCore.NAxis) continue;
      FHduCore.NAxisn[static_cast<size_t>(n - 1)] = StrToInteger(card(i).Value.Str);
      ++count;
    }
  }
  // the step of the axis: CDELT1, else the first term of the transformation matrix
  if (!taken[9] && taken[15]) FHduCore.DeltaLambda = cd11;
  // The product is positive only when both bounds are non-zero with the same sign. They then
  // replace the start and step set above: 4000 to 8000 over 2000 points gives a step of 2.
  if (minWave * maxWave > 0 && FHduCore.NAxis > 0 && !FHduCore.NAxisn.empty() && FHduCore.NAxisn[0] > 0) {
    FHduCore.Lambda0 = static_cast<double>(minWave);
    FHduCore.DeltaLambda = static_cast<double>((maxWave - minWave) / FHduCore.NAxisn[0]);
  }
  pos += cards;
}

// CheckStream runs before Init, so a refused stream leaves the object's previous state in place.
void TFits::JoinSteps(TFitsStream* stream) {
  CheckStream(stream);
  Init();
  FStream = stream;
  int64_t pos = 0;
  bool found = false, stop = false;
  do {
    int64_t start = pos;
    ReadHeader(pos);
    FHduStart = start;
    // ReadHeader stays outside this try, so a header without END leaves JoinSteps as an exception.
    // A core refused by CheckCore is caught instead: FCoreValid stays false and FHduCore keeps the
    // values read.
    try {
      CheckCore(FHduCore);
      found = true;
      FCoreValid = true;
      const auto& n = FHduCore.NAxisn;
      // A narrow image also counts as a spectrum: with 2048 columns the integer division gives
      // 128, so up to 127 rows qualify.
      FHduCore.isSpectre = FHduCore.NAxis == 1 || (FHduCore.NAxis == 2 && n[1] < n[0] / 16);
    } catch (const EFitsException& e) {
      if (e.Code() == 3003 || e.Code() == 3006) stop = true;
      else {
        // The rejected header's data are not a header: skip them. With nothing after them, the file simply holds
        // no frame the reader accepts; the open ends with the core as read and no spectrum.
        pos += RoundUpTo(StreamSizeData(), kBlock) / 80;
        stop = pos * 80 >= FStream->Size();
      }
    }
  } while (!found && !stop);
}

void TFits::MadeSteps(TFitsStream* stream, const THduCore& core) {
  // The copy survives Init even if the caller passes this object's own FHduCore. Checking it
  // before Init means a refused core changes nothing here.
  THduCore c = core;
  CheckCore(c);
  Init();
  FStream = stream;
  if (!FStream) throw EFitsException(fitsmsg::kNoStream, 3001);
  // Only these six fields are taken over; the axis start, step and units keep the defaults set by
  // Init.
  FHduCore.Simple = c.Simple;
  FHduCore.BitPix = c.BitPix;
  FHduCore.NAxis = c.NAxis;
  FHduCore.NAxisn = c.NAxisn;
  FHduCore.BScale = c.BScale;
  FHduCore.BZero = c.BZero;
  FCoreValid = true;
  WriteNewHeader();
}

void TFits::WriteNewHeader() {
  const THduCore& c = FHduCore;
  // The 6 are SIMPLE, BITPIX, NAXIS, BSCALE, BZERO and END. Two axes need 8 cards, rounded to 36;
  // 31 axes need 37 and so take 72.
  int64_t cards = RoundUpTo(c.NAxis + 6, 36);
  int64_t data = c.NAxis == 0 ? 0 : RoundUpTo(StreamSizeData(), kBlock);
  // A new header over old content must not leave stale data bytes behind.
  if (!FStream->SetSize(0) || !FStream->SetSize(cards * 80 + data)) throw EFitsException(fitsmsg::kStreamAccess, 3005);
  auto line = [](const std::string& key, const std::string& value, const std::string& note) {
    TLineItem it = NewLineItemStr(PadText(key, -8), true, PadText(value, 20), !note.empty(), note);
    return ItemToLineStr(it);
  };
  std::string text = line("SIMPLE", BolToStr(c.Simple), "Conforms to FITS standard");
  text += line("BITPIX", BitPixToStr(c.BitPix), "Number of bits per data value");
  text += line("NAXIS", IntegerToStr(c.NAxis), "Number of axes");
  for (int64_t i = 0; i < c.NAxis; ++i) text += line("NAXIS" + IntegerToStr(i + 1), IntegerToStr(c.NAxisn[i]), "");
  text += line("BSCALE", FloatToStrFmt(false, "%.12f", c.BScale), "Data scaling factor");
  text += line("BZERO", FloatToStrFmt(false, "%.12f", c.BZero), "Data offset");
  text += FitText("END", -80);
  // Fills the last block with spaces after END, matching the size reserved above.
  text.resize(static_cast<size_t>(cards) * 80, ' ');
  StreamWrite(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int64_t>(text.size()), 0);
  // Rebuilt from the text just written, blank cards included, so the list has the same form as
  // after ReadHeader.
  FHduKeywords.assign(static_cast<size_t>(cards), std::string());
  for (int64_t i = 0; i < cards; ++i) FHduKeywords[i] = FitsTrim(text.substr(static_cast<size_t>(i) * 80, 8));
}
