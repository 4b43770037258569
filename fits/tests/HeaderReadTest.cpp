// Opening a stream, reading its header, the core record, card parsing and the conversions used at opening.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "FitsFrame.h"
#include "FitsString.h"
#include "FitsTestUtil.h"

namespace {
// Opens FITS streams, most of them assembled in memory, and checks what comes out: the header's
// extent, the core record, or the code of the exception that ended the open. The first tests
// exercise the building blocks alone, from the number tables through card splitting to value
// conversion, and the later ones run the same steps through CreateJoin. A bad value therefore
// shows the same code at both levels, such as 2003 for a BITPIX of 12. The tests share no state,
// since each builds its own streams or reads its own files. The last two compare the results with
// astropy's reading of fixtures and with files astropy ships.
int OpenCode(std::vector<uint8_t> bytes) {
  TFitsMemoryStream s(std::move(bytes));
  try {
    TFitsFrame::CreateJoin(&s);
  } catch (const EFitsException& e) {
    return e.Code();
  }
  return 0;
}

// Takes an lvalue reference, so a temporary stream does not compile here. The caller owns the
// stream and declares it before the frame, which makes the frame go first at scope end.
std::unique_ptr<TFitsFrame> Open(TFitsMemoryStream& s) { return TFitsFrame::CreateJoin(&s); }
}  // namespace

TEST(FitsTables, BitPixTablesRoundTrip) {
  struct Case { TBitPix b; int number; int size; };
  // The first element names Case so that the list's type can be deduced; the bare braces after it
  // then convert to that type.
  for (Case c : {Case{biUnknown, 0, 0}, {bi64f, -64, 8}, {bi32f, -32, 4}, {bi08u, 8, 1}, {bi16c, 16, 2}, {bi32c, 32, 4},
                 {bi64c, 64, 8}}) {
    EXPECT_EQ(BitPixToNumber(c.b), c.number);
    EXPECT_EQ(BitPixSize(c.b), c.size);
    // The way back from number to format is asserted only for real formats. A number without a
    // format is covered below by 12, which must give biUnknown.
    if (c.b != biUnknown) {
      EXPECT_EQ(NumberToBitPix(c.number), c.b);
    }
  }
  EXPECT_EQ(NumberToBitPix(12), biUnknown);
  EXPECT_EQ(RoundUpTo(0, 2880), 0);
  // Zero and negative sizes come back unchanged. Positive ones go up to the next multiple: 2880 is
  // already one and stays, while 2881 needs a second block and gives 5760.
  EXPECT_EQ(RoundUpTo(-5, 2880), -5);
  EXPECT_EQ(RoundUpTo(1, 2880), 2880);
  EXPECT_EQ(RoundUpTo(2880, 2880), 2880);
  EXPECT_EQ(RoundUpTo(2881, 2880), 5760);
}

TEST(FitsTables, ExceptionMessageHasThreeLines) {
  try {
    StrToBol("X");
    FAIL();
  } catch (const EFitsException& e) {
    EXPECT_EQ(e.Code(), 2002);
    // The parts are joined by a bare carriage return, not a line feed: class name, message, code.
    // The class name follows the exception type thrown, so a string error differs here from a
    // frame error.
    EXPECT_STREQ(e.what(), "DeLaFits.EFitsStringException\rError converting string <X> to Boolean value\rCode 2002");
  }
  EFitsFrameException f(FitsFormatMsg(fitsmsg::kDataCols, {10, 11}), 3306);
  EXPECT_STREQ(f.what(), "DeLaFits.EFitsFrameException\rData access: number of columns of the buffer for data 10 less "
                         "specified region 11\rCode 3306");
  EFitsException n(FitsFormatMsg(fitsmsg::kNotFound, {"/x/y.fits"}), 3400);
  EXPECT_STREQ(n.what(), "DeLaFits.EFitsException\rFile </x/y.fits> not found\rCode 3400");
  // The code is padded with zeros to four digits, so 7 is shown as 0007.
  EXPECT_STREQ(EFitsStringException("m", 7).what(), "DeLaFits.EFitsStringException\rm\rCode 0007");
}

TEST(FitsCard, LineToItemStrColumns) {
  struct Case { std::string line; std::string key; bool eq; std::string value; bool noted; std::string note; };
  const Case cases[] = {
      {Card("SIMPLE", "                   T / Conforms"), "SIMPLE", true, "T ", true, "Conforms"},
      {Card("OBJECT", "'L''AXE'  / name"), "OBJECT", true, "'L''AXE'", true, "name"},
      {Card("OBJECT", "'no end"), "OBJECT", true, std::string("'no end") + std::string(63, ' '), false, ""},
      {Card("EMPTY", "/ only a note"), "EMPTY", true, "", true, "only a note"},
      {Card("NUM", "  12.5"), "NUM", true, std::string("12.5") + std::string(64, ' '), false, ""},
      {Card("COMMENT", "hello", false), "COMMENT", false, std::string("hello") + std::string(65, ' '), false, ""},
      {Card("HISTORY", "text of twenty chars / a note", false), "HISTORY", false, "text of twenty chars ", true, "a note"},
      {std::string(80, ' '), "", false, std::string(70, ' '), false, ""},
  };
  // Value text starts at column 11, which leaves 70 columns. Leading blanks are dropped and
  // trailing ones kept: "  12.5" loses two and yields 4 + 64 = 68 characters. Before a slash the
  // blank stays too, as in "T ", whereas a closed quoted text ends at its quote. A missing end
  // quote takes all 70 columns, 7 + 63. HISTORY has no equals sign, yet its text is still split at
  // the slash.
  for (const Case& c : cases) {
    TLineItem it = LineToItemStr(c.line);
    EXPECT_EQ(it.Keyword, c.key) << c.line;
    EXPECT_EQ(it.ValueIndicate, c.eq) << c.line;
    EXPECT_EQ(it.Value.Str, c.value) << c.line;
    EXPECT_EQ(it.NoteIndicate, c.noted) << c.line;
    EXPECT_EQ(it.Note, c.note) << c.line;
  }
  // A doubled quote reaching column 80 leaves the text unclosed.
  std::string line = Card("K", std::string(68, 'a') + "''");
  // Index 10 is column 11, the first value column. The value becomes one quote, 67 letters and two
  // quotes, 70 characters in all; the last two count as one escaped quote, so nothing closes the
  // text and the full 70 come back.
  line = line.substr(0, 10) + "'" + line.substr(11);
  EXPECT_EQ(LineToItemStr(line).Value.Str.size(), 70u);
  try {
    LineToItemStr("SHORT");
    FAIL();
  } catch (const EFitsStringException& e) {
    EXPECT_EQ(e.Code(), 2001);
  }
}

TEST(FitsCard, Conversions) {
  EXPECT_EQ(UnquoteText("  'L''AXE'  "), "L'AXE");
  // Blanks are trimmed inside the quotes as well as outside. A lone quote has no partner to strip
  // and is returned as it is.
  EXPECT_EQ(UnquoteText("'  x  '"), "x");
  EXPECT_EQ(UnquoteText("'"), "'");
  EXPECT_TRUE(StrToBol(UnquoteText("'T'")));
  EXPECT_FALSE(StrToBol(" F "));
  EXPECT_EQ(StrToBitPix(" -32"), bi32f);
  EXPECT_EQ(StrToInteger("+70000"), 70000);
  // The lowest 64-bit value has no positive counterpart, so a parser that reads the digits first
  // and negates afterwards would overflow on it.
  EXPECT_EQ(StrToInteger("-9223372036854775808"), INT64_MIN);
  // A comma is accepted as the decimal separator, and below, the D exponent of Fortran counts like
  // E.
  EXPECT_EQ(StrToFloatDot("1,5"), 1.5L);
  EXPECT_EQ(StrToFloatDot("-2.5E3"), -2500.0L);
  EXPECT_EQ(StrToFloatDot("1.0D+02"), 100.0L);
  // The code also selects the converter to call. The shown text is what the message must quote,
  // and it can differ from the input: in "1,5,0" only the first comma is turned into a point
  // before parsing fails, so the message has "1.5,0".
  struct Bad { std::string text; int code; std::string shown; };
  const Bad bad[] = {{"t", 2002, "t"},       {"12", 2003, "12"},         {"8.0", 2003, "8.0"},
                     {"1e3", 2004, "1e3"},   {"99999999999999999999", 2004, "99999999999999999999"},
                     {"1,5,0", 2005, "1.5,0"}, {"nan", 2005, "nan"},       {"", 2005, ""},
                     {"1e99999", 2005, "1e99999"}};
  for (const Bad& b : bad) {
    try {
      if (b.code == 2002) StrToBol(b.text);
      else if (b.code == 2003) StrToBitPix(b.text);
      else if (b.code == 2004) StrToInteger(b.text);
      else StrToFloatDot(b.text);
      ADD_FAILURE() << b.text;
    } catch (const EFitsStringException& e) {
      EXPECT_EQ(e.Code(), b.code) << b.text;
      // The angle brackets are part of the search, so the message must quote the whole text and
      // not merely contain it.
      EXPECT_NE(std::string(e.what()).find("<" + b.shown + ">"), std::string::npos) << e.what();
    }
  }
}

TEST(FitsCard, KeywordClasses) {
  // Class 0 means the keyword plays no part in the core. Matching is case-sensitive, and all
  // numbered axes share class 5, but the number must start at 1: NAXIS0 is class 0.
  const std::pair<const char*, int> cases[] = {{"END", 1},     {"SIMPLE", 2},   {"BITPIX", 3}, {"NAXIS", 4},
                                               {"NAXIS1", 5},  {"NAXIS999", 5}, {"NAXIS0", 0}, {"NAXISA", 0},
                                               {"BSCALE", 6},  {"BZERO", 7},    {"CRVAL1", 8}, {"CDELT1", 9},
                                               {"CUNIT1", 10}, {"XUNITS", 11},  {"YUNITS", 12}, {"MINWAVE", 13},
                                               {"MAXWAVE", 14}, {"end", 0},      {"", 0},        {"OBJECT", 0}};
  for (auto [k, cls] : cases) EXPECT_EQ(TFits::KeywordClass(k), cls) << k;
  EXPECT_EQ(TFits::NAxisNumber("NAXIS"), -1);
  // Digits are read up to the first other character, so the trailing X is ignored. Without digits,
  // or with another keyword, the result is -1.
  EXPECT_EQ(TFits::NAxisNumber("NAXIS12X"), 12);
  EXPECT_EQ(TFits::NAxisNumber("BITPIX"), -1);
}

TEST(FitsOpen, StreamChecksAndEndCard) {
  auto spectrum = CoreCards(8, {4});
  std::vector<uint8_t> data = {1, 2, 3, 4};
  EXPECT_EQ(OpenCode(MakeFits(spectrum, data)), 0);
  // No stream, too short, a comment before SIMPLE, no END, END in lower case or followed by text.
  try {
    TFitsFrame::CreateJoin(nullptr);
    ADD_FAILURE();
  } catch (const EFitsException& e) {
    EXPECT_EQ(e.Code(), 3001);
  }
  EXPECT_EQ(OpenCode(std::vector<uint8_t>(2000, ' ')), 3002);
  auto commented = spectrum;
  commented.insert(commented.begin(), Card("COMMENT", "first", false));
  EXPECT_EQ(OpenCode(MakeFits(commented, data)), 3003);
  // The last argument keeps MakeFits from adding its END card. The two cases below need this as
  // well, or the proper END would be found after the malformed one.
  EXPECT_EQ(OpenCode(MakeFits(spectrum, data, false)), 3003);
  auto lower = spectrum;
  lower.push_back(Card("end", "", false));
  EXPECT_EQ(OpenCode(MakeFits(lower, data, false)), 3003);
  auto trailing = spectrum;
  trailing.push_back(std::string("END  x") + std::string(74, ' '));
  EXPECT_EQ(OpenCode(MakeFits(trailing, data, false)), 3003);
  // Blank cards before SIMPLE are accepted.
  auto blanks = spectrum;
  blanks.insert(blanks.begin(), 2, std::string(80, ' '));
  EXPECT_EQ(OpenCode(MakeFits(blanks, data)), 0);
  // A whole blank first block passes the stream check; the core is then invalid.
  TFitsMemoryStream s(MakeFits(std::vector<std::string>(36, std::string(80, ' '))));
  // 36 blank cards of 80 bytes fill exactly 2880, so the END card falls in the second block.
  auto f = Open(s);
  EXPECT_FALSE(f->CoreValid());
  EXPECT_FALSE(f->HduCore().isSpectre);
}

TEST(FitsOpen, HeaderOfOneBlockAndKeywordList) {
  std::vector<std::string> cards = CoreCards(16, {3});
  while (cards.size() < 35) cards.push_back(Card("COMMENT", "filler", false));
  // 35 cards plus END make 36, exactly one block. An off-by-one in the rounding would show up as a
  // data offset of 5760.
  TFitsMemoryStream s(MakeFits(cards, {0, 1, 0, 2, 0, 3}));
  auto f = Open(s);
  EXPECT_EQ(f->HduKeywords().size(), 36u);
  EXPECT_EQ(f->HduKeywords()[35], "END");
  EXPECT_EQ(f->LineCount(), 36);
  EXPECT_EQ(f->DataOffset(), 2880);
  EXPECT_EQ(f->StreamSizeHead(), 2880);
  // The data size is the net one, 3 samples of 2 bytes, without padding to a full block.
  EXPECT_EQ(f->StreamSizeData(), 6);
}

TEST(FitsOpen, FirstCardOfAClassCounts) {
  auto cards = CoreCards(16, {2});
  cards.push_back(IntCard("BITPIX", 99));  // never read nor checked
  cards.push_back(IntCard("NAXIS1", 3));   // beyond NAXIS cards taken: not read
  TFitsMemoryStream s(MakeFits(cards, {0, 1, 0, 2, 0, 3}));
  auto f = Open(s);
  // The later BITPIX of 99 neither replaces the 16 nor ends the open, as the bad value 12 does
  // when it stands in the first such card.
  EXPECT_EQ(f->HduCore().BitPix, bi16c);
  EXPECT_EQ(f->HduCore().NAxisn, std::vector<int64_t>({2}));
}

TEST(FitsOpen, SpectrumTestAndWavelengths) {
  struct Case { std::vector<long long> axes; bool spectre; };
  // At 1600 columns the limit lies between 99 and 100 rows. The single axis of 70000 also shows
  // that lengths above 16 bits survive.
  for (Case c : {Case{{1024}, true}, {{1600, 99}, true}, {{1600, 100}, false}, {{70000}, true}}) {
    long long n = 1;
    for (long long a : c.axes) n *= a;
    TFitsMemoryStream s(MakeFits(CoreCards(8, c.axes), std::vector<uint8_t>(static_cast<size_t>(n))));
    EXPECT_EQ(Open(s)->HduCore().isSpectre, c.spectre) << c.axes[0];
  }
  auto waves = [](const std::string& mn, const std::string& mx) {
    auto cards = CoreCards(8, {400});
    cards.push_back(Card("CRVAL1", "                 1.0"));
    cards.push_back(Card("CDELT1", "                 2.0"));
    cards.push_back(Card("MINWAVE", mn));
    cards.push_back(Card("MAXWAVE", mx));
    cards.push_back(Card("YUNITS", "'erg/cm2/s/um'"));
    cards.push_back(Card("CUNIT1", "'um'"));
    auto s = std::make_unique<TFitsMemoryStream>(MakeFits(cards, std::vector<uint8_t>(400)));
    // The record is copied out because the frame is a temporary that is destroyed at the end of
    // this statement.
    THduCore c = TFitsFrame::CreateJoin(s.get())->HduCore();
    return c;
  };
  // The wave limits override CRVAL1 and CDELT1. The step is the range divided by the number of
  // samples, (800 - 400) / 400 = 1, not by the number of intervals.
  THduCore c = waves("400", "800");
  EXPECT_EQ(c.Lambda0, 400);
  EXPECT_EQ(c.DeltaLambda, 1);
  // The trailing um of the Y unit becomes a Greek mu, in UTF-8, followed by m. The X unit keeps
  // its plain spelling.
  EXPECT_EQ(c.uniteY, "erg/cm2/s/\xCE\xBCm");
  EXPECT_EQ(c.uniteX, "um");
  // A negative minimum discards the pair of limits, and the 1 and 2 of CRVAL1 and CDELT1 are used
  // again.
  c = waves("-400", "800");
  EXPECT_EQ(c.Lambda0, 1);
  EXPECT_EQ(c.DeltaLambda, 2);
}

TEST(FitsOpen, BadValuesEndTheOpen) {
  struct Case { std::string key, value; int code; };
  const Case cases[] = {{"SIMPLE", "                   X", 2002}, {"BITPIX", "                  12", 2003},
                        {"NAXIS", "                 1.5", 2004},  {"BSCALE", "               1,5,0", 2005}};
  for (const Case& c : cases) {
    auto cards = CoreCards(8, {4});
    // The space after the key keeps NAXIS from also matching NAXIS1. BSCALE is not among the core
    // cards, so it is appended instead.
    for (auto& card : cards)
      if (card.compare(0, c.key.size() + 1, c.key + " ") == 0) card = Card(c.key, c.value);
    if (c.key == "BSCALE") cards.push_back(Card("BSCALE", c.value));
    EXPECT_EQ(OpenCode(MakeFits(cards, {1, 2, 3, 4})), c.code) << c.key;
  }
  auto cards = CoreCards(8, {4});
  cards.push_back(Card("BSCALE", "                 1,5"));
  TFitsMemoryStream s(MakeFits(cards, {1, 2, 3, 4}));
  EXPECT_EQ(Open(s)->HduCore().BScale, 1.5);
}

TEST(FitsOpen, InvalidCoreOpensWithoutSpectrum) {
  // SIMPLE = F, a zero axis length, NAXIS beyond 999, an axis length whose data size overflows 64 bits.
  const std::vector<std::vector<std::string>> cores = {
      {Card("SIMPLE", "                   F"), IntCard("BITPIX", 8), IntCard("NAXIS", 1), IntCard("NAXIS1", 4)},
      {Card("SIMPLE", "                   T"), IntCard("BITPIX", 8), IntCard("NAXIS", 1), IntCard("NAXIS1", 0)},
      {Card("SIMPLE", "                   T"), IntCard("BITPIX", 8), IntCard("NAXIS", 1000000000000LL)},
      {Card("SIMPLE", "                   T"), IntCard("BITPIX", 64), IntCard("NAXIS", 2),
       IntCard("NAXIS1", 4294967296LL), IntCard("NAXIS2", 4294967296LL)},
  };
  // These headers must open without an exception; the refusal comes only when the spectrum is
  // read, with 3006. In the last one, 2^32 times 2^32 pixels already exceeds 64 bits before the 8
  // bytes per pixel are counted.
  for (const auto& cards : cores) {
    TFitsMemoryStream s(MakeFits(cards, {1, 2, 3, 4}));
    auto f = TFitsBitmap::CreateJoin(&s);
    EXPECT_FALSE(f->CoreValid());
    EXPECT_FALSE(f->HduCore().isSpectre);
    TSpectre l, i;
    try {
      f->SpectreRead(l, i);
      ADD_FAILURE();
    } catch (const EFitsException& e) {
      EXPECT_EQ(e.Code(), 3006);
    }
  }
}

// Every card astropy reads from the fixtures, against our parsed card.
TEST(FitsAstropy, HeaderCardsMatchAstropy) {
  struct Ref { const char* file; int index; const char* keyword; char kind; const char* value; const char* comment; };
  static const Ref refs[] = {
#include "data/headers.inc"
  };
  std::string lastFile;
  std::vector<uint8_t> bytes;
  for (const Ref& r : refs) {
    // The name is stored within the call, so a file is read again only when the table moves on to
    // another one.
    if (r.file != lastFile) bytes = ReadFile(FixturePath(lastFile = r.file));
    // Fatal on purpose: the slice below would run past the buffer if the card were not wholly
    // inside it.
    ASSERT_GE(bytes.size(), static_cast<size_t>(r.index + 1) * 80);
    TLineItem it = LineToItemStr(std::string(bytes.begin() + r.index * 80, bytes.begin() + r.index * 80 + 80));
    SCOPED_TRACE(std::string(r.file) + " " + r.keyword);
    EXPECT_EQ(it.Keyword, r.keyword);
    EXPECT_EQ(it.Note, r.comment);
    switch (r.kind) {
      case 'b': EXPECT_EQ(StrToBol(it.Value.Str), r.value[0] == 'T'); break;
      // The reference text goes through the same converter, so numbers are compared and not their
      // spelling. Floats are narrowed to double on both sides, which removes the extra long double
      // digits.
      case 'i': EXPECT_EQ(StrToInteger(it.Value.Str), StrToInteger(r.value)); break;
      case 'f': EXPECT_EQ(static_cast<double>(StrToFloatDot(it.Value.Str)), static_cast<double>(ParseLd(r.value))); break;
      default: EXPECT_EQ(UnquoteText(it.Value.Str), r.value); break;
    }
  }
}

// Real files shipped with astropy's own tests, where Debian installs them (scripts/install-deps.sh installs them).
TEST(FitsAstropy, ShippedFilesOpen) {
  const std::string dir = "/usr/lib/python3/dist-packages/astropy/io/fits/tests/data/";
  struct Case {
    const char* file;
    bool valide;     // a primary image the program can show
    bool extension;  // the first image is an extension, after an empty primary
    int bitpix;
    std::vector<int64_t> axes;
  };
  const Case cases[] = {{"arange.fits", false, false, 32, {11, 10, 7}},  // a lone cube
                        {"scale.fits", true, false, 16, {20, 21}},
                        {"blank.fits", true, false, 64, {1, 1}},
                        {"test0.fits", false, true, 16, {}}};  // extensions have no SIMPLE card
  for (const Case& c : cases) {
    // A missing file stops the test as a failure, so an absent package cannot pass unnoticed.
    ASSERT_TRUE(std::ifstream(dir + c.file)) << dir + c.file;
    SCOPED_TRACE(c.file);
    try {
      auto f = TFitsFileBitmap::CreateJoin(dir + c.file);
      EXPECT_FALSE(f->HduCore().isSpectre);
      EXPECT_EQ(f->CoreValid(), c.valide);
      // The start is above zero only when an earlier header was passed over. The keyword list then
      // belongs to the header in use, which is why it begins with XTENSION.
      EXPECT_EQ(f->HduStart() > 0, c.extension);
      if (c.extension) {
        EXPECT_EQ(f->HduKeywords()[0], "XTENSION");
      } else {
        EXPECT_EQ(f->HduCore().NAxisn, c.axes);
        // For the cube only the axes are compared, NAXIS1 first; its core is invalid, so its
        // bitpix column is not checked.
        if (c.valide) { EXPECT_EQ(BitPixToNumber(f->HduCore().BitPix), c.bitpix); }
      }
    } catch (const EFitsException& e) {
      ADD_FAILURE() << e.what();
    }
  }
}
