// Header value texts: shaping, cards, numbers, dates (against Python's datetime) and angles (against astropy).
#include <gtest/gtest.h>

#include <cmath>

#include "FitsString.h"
#include "FitsTestUtil.h"

// The sign of the width picks the side that gets the blanks: positive pads on the left, negative
// on the right. PadText leaves a longer text whole, while FitText cuts it to its first characters
// for either sign. QuoteText counts a doubled quote in the width: L''AXE is 6 characters, so 2
// blanks complete the 8.
TEST(FitsText, Shaping) {
  struct Case { std::string got, want; };
  const Case cases[] = {
      {PadText("ABC", 5), "  ABC"},           {PadText("ABC", -5), "ABC  "},
      {PadText("ABCDEF", 5), "ABCDEF"},       {PadText("ABC", 0), "ABC"},
      {FitText("ABCDEFGHIJ", -8), "ABCDEFGH"}, {FitText("ABCDEFGHIJ", 8), "ABCDEFGH"},
      {FitText("AB", 4), "  AB"},             {QuoteText("L'AXE", -8), "'L''AXE  '"},
      {QuoteText("", -8), "'        '"},     {Spaces(3), "   "},
      {Spaces(-1), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
  // Positions count from 1 and the start position is itself searched. 0 means not found, and a
  // start outside 1 to 6 gives the same answer.
  EXPECT_EQ(PosChar('C', "ABCABC", 1), 3);
  EXPECT_EQ(PosChar('C', "ABCABC", 4), 6);
  EXPECT_EQ(PosChar('C', "ABCABC", 0), 0);
  EXPECT_EQ(PosChar('C', "ABCABC", 7), 0);
  EXPECT_EQ(PosChar('X', "ABCABC", 1), 0);
}

TEST(FitsText, ComposedCardColumns) {
  // 19 blanks and the T make 20 characters; after the 8 of the keyword and the 2 of "= " they put
  // the T at index 29. The lower-case keyword must come out in capitals.
  TLineItem it = NewLineItemStr("simple", true, std::string(19, ' ') + "T", true, "Conforms");
  std::string line = ItemToLineStr(it);
  ASSERT_EQ(line.size(), 80u);
  EXPECT_EQ(line.substr(0, 8), "SIMPLE  ");
  EXPECT_EQ(line[8], '=');
  EXPECT_EQ(line[29], 'T');
  EXPECT_EQ(line[31], '/');
  EXPECT_EQ(line.substr(33, 8), "Conforms");
  // Composed and read back.
  TLineItem back = LineToItemStr(line);
  EXPECT_EQ(back.Keyword, "SIMPLE");
  EXPECT_TRUE(StrToBol(back.Value.Str));
  EXPECT_EQ(back.Note, "Conforms");
  // A value of 100 characters must not lengthen the card beyond its fixed 80.
  EXPECT_EQ(ItemToLineStr(NewLineItemStr("K", false, std::string(100, 'x'), false, "")).size(), 80u);
}

TEST(FitsText, Numbers) {
  // The leading flag asks for a plus sign on values that are not negative. Field padding is
  // dropped ("%8d" of 42 gives "42"), and a precision counts digits without the sign, so -7 on 3
  // digits is "-007". In FloatToStrFix rounding may carry into the integer part, as 12.99996 does
  // on 4 decimals, and -0.5 keeps its sign before a zero integer part.
  struct Case { std::string got, want; };
  const Case cases[] = {
      {BolToStr(true), "T"},
      {BitPixToStr(bi32f), "-32"},
      {IntegerToStr(INT64_MIN), "-9223372036854775808"},
      {IntegerToStrFmt(true, "%d", 0), "+0"},
      {IntegerToStrFmt(true, "%d", -5), "-5"},
      {IntegerToStrFmt(false, "%8d", 42), "42"},
      {IntegerToStrPrec(false, 5, 42), "00042"},
      {IntegerToStrPrec(true, 3, -7), "-007"},
      {IntToStrZero(7, 3), "007"},
      {FloatToStrFmt(false, "%g", 0.1L), "0.1"},
      {FloatToStrFmt(false, "%g", 1e20L), "1e+20"},
      {FloatToStrFmt(false, "%.12f", 1), "1.000000000000"},
      {FloatToStrFmt(true, "%.2f", 2.5), "+2.50"},
      {FloatToStrFmt(true, "%g", NAN), "+NAN"},
      {FloatToStrFmt(false, "%.3e", -1234.5), "-1.234e+03"},
      {FloatToStrFix(false, 2, 4, 12.99996L), "13.0000"},
      {FloatToStrFix(true, 3, 0, 5.4L), "+005"},
      {FloatToStrFix(false, 2, 4, -0.5L), "-00.5000"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
  // A format must hold a numeric conversion: a string conversion and a text without any conversion
  // give the same error.
  EXPECT_EQ(CodeOf([] { FloatToStrFmt(false, "%s", 1); }), 2011);
  EXPECT_EQ(CodeOf([] { IntegerToStrFmt(false, "no format", 1); }), 2011);
}

TEST(FitsText, SplitParts) {
  std::vector<std::string> p;
  // Runs of separators count as one, and those at either end produce no empty part.
  EXPECT_EQ(SplitParts("  12::30 00 ", " :", 3, p), 3);
  EXPECT_EQ(p, std::vector<std::string>({"12", "30", "00"}));
  // A fourth part raises an error instead of being dropped. FAIL covers the case where nothing is
  // thrown, and the message must quote the source text between angle brackets.
  try {
    SplitParts("1 2 3 4", " ", 3, p);
    FAIL();
  } catch (const EFitsStringException& e) {
    EXPECT_EQ(e.Code(), 2006);
    EXPECT_STREQ(e.what(), "DeLaFits.EFitsStringException\rParse string to parts in error\rExceeded number of various "
                           "values\r<1 2 3 4>\rCode 2006");
  }
}

TEST(FitsText, DatesAgainstPython) {
  struct Ref { const char* text; int kind; TFmtShortDate order; int y, m, d, h, mi, s, ms; double days; };
  // The data file is included under a different macro for each table, which selects the rows that
  // fit this Ref structure.
  static const Ref refs[] = {
#define VEX_FITS_DATE
#include "data/values.inc"
#undef VEX_FITS_DATE
  };
  for (const Ref& r : refs) {
    SCOPED_TRACE(r.text);
    TDateTime v = StrToDateTimeFits(r.text, r.kind, r.order);
    // 1e-9 day is about 0.09 ms, so the tolerance stays below the millisecond that the decoded
    // fields are compared to.
    EXPECT_NEAR(v, r.days, 1e-9);
    int y, m, d, h, mi, s, ms;
    DecodeDateTimeFits(v, y, m, d, h, mi, s, ms);
    EXPECT_EQ(std::vector<int>({y, m, d, h, mi, s, ms}), std::vector<int>({r.y, r.m, r.d, r.h, r.mi, r.s, r.ms}));
  }
  // Kind 9 is a date with a time, 10 a date alone and 11 a time alone.
  const std::string text = "2019-03-04T05:06:07.891";
  EXPECT_EQ(DateTimeToStrFits(9, StrToDateTimeFits(text, DateTimeKind(text), yymmdd)), text);
  EXPECT_EQ(DateTimeToStrFits(10, StrToDateTimeFits(text, 9, yymmdd)), "2019-03-04");
  // Seconds above 59 are carried: 75 s become 1 min 15 s. Minutes are not, as 12:75:00 is refused
  // below.
  EXPECT_EQ(DateTimeToStrFits(11, StrToDateTimeFits("12:30:75", 11, yymmdd)), "12:31:15.000");
  EXPECT_EQ(DateTimeKind(text), 9);
  EXPECT_EQ(DateTimeKind("12:30:00"), 11);
  EXPECT_EQ(DateTimeKind("2019-03-04"), 10);
  // The digits are read as a decimal fraction of a second, so a leading zero matters: "5" is 500
  // ms and "05" is 50 ms. Further digits round: 123.5 gives 124.
  EXPECT_EQ(FracToMilliSec("5"), 500);
  EXPECT_EQ(FracToMilliSec("05"), 50);
  EXPECT_EQ(FracToMilliSec("1234"), 123);
  EXPECT_EQ(FracToMilliSec("1235"), 124);
  EXPECT_EQ(FracToMilliSec(""), 0);
  // Two-digit years turn between 34 and 35, the former going to 20xx and the latter to 19xx.
  EXPECT_EQ(ExpandYear(34), 2034);
  EXPECT_EQ(ExpandYear(35), 1935);
  // Wrong part counts and impossible dates.
  const std::pair<const char*, int> bad[] = {{"2019-03", 10}, {"12:30", 11}, {"2019-03-04T05", 9},
                                             {"2019-13-04", 10}, {"12:75:00", 11}, {"2019-02-30", 10}};
  for (auto [t, kind] : bad) EXPECT_EQ(CodeOf([&] { StrToDateTimeFits(t, kind, yymmdd); }), 2007) << t;
  // Too many parts fail while the text is being split, with the splitter's own code, before any
  // check of the date. A part that is not a number has another code again.
  EXPECT_EQ(CodeOf([] { StrToDateTimeFits("1-2-3-4-5-6-7-8", 9, yymmdd); }), 2006);
  EXPECT_EQ(CodeOf([] { StrToDateTimeFits("2019-0x-04", 10, yymmdd); }), 2004);
}

TEST(FitsText, AnglesAgainstAstropy) {
  struct Ref { const char* text; double degrees; };
  static const Ref ra[] = {
#define VEX_FITS_RA
#include "data/values.inc"
#undef VEX_FITS_RA
  };
  static const Ref de[] = {
#define VEX_FITS_DE
#include "data/values.inc"
#undef VEX_FITS_DE
  };
  // The text is in hours but the result is in degrees, 15 to the hour.
  for (const Ref& r : ra) EXPECT_NEAR(static_cast<double>(StrToRa(r.text, cmHour)), r.degrees, 1e-9) << r.text;
  for (const Ref& r : de) EXPECT_NEAR(static_cast<double>(StrToDe(r.text)), r.degrees, 1e-9) << r.text;
  EXPECT_EQ(StrToRa("12 30 00", cmDegree), 12.5);
  // The precision is that of decimal degrees. Hours get one decimal more, and seconds three fewer
  // than the decimal form: 4 gives 5 decimals of an hour and 2 of a second of time, but 1 of an
  // arc second.
  EXPECT_EQ(RaToStr(4, cmSexagesimal, cmHour, 187.5), "12:30:00.00");
  EXPECT_EQ(RaToStr(4, cmDecimal, cmHour, 187.5), "12.50000");
  EXPECT_EQ(RaToStr(4, cmDecimal, cmDegree, 187.5), "187.5000");
  EXPECT_EQ(RaToStr(3, cmSexagesimal, cmDegree, 10.25), "010:15:00");
  EXPECT_EQ(DeToStr(4, cmSexagesimal, -0.5), "-00:30:00.0");
  EXPECT_EQ(DeToStr(4, cmDecimal, -0.5), "-00.5000");
  EXPECT_EQ(DeToStr(4, cmSexagesimal, 22.014444444444443), "+22:00:52.0");
  // Seconds that round to 60 carry into the minutes.
  EXPECT_EQ(DeToStr(4, cmSexagesimal, 10.99999999), "+11:00:00.0");
  // Each code marks a stage: 2006 too many parts, 2005 a part that is not a number, 2008 a missing
  // part or a minute or second out of range, 2009 and 2010 an angle out of range for StrToRa and
  // StrToDe.
  struct Bad { std::string text; int code; bool isRa; };
  const Bad bad[] = {{"361", 2009, true},     {"-1", 2009, true},       {"91", 2010, false},
                     {"12 61 00", 2008, true}, {"12 30 61", 2008, false}, {"12 30", 2008, true},
                     {"1 2 3 4", 2006, false}, {"1 2 x", 2005, true},     {"ab", 2005, false}};
  for (const Bad& b : bad)
    EXPECT_EQ(CodeOf([&] { b.isRa ? StrToRa(b.text, cmHour) : StrToDe(b.text); }), b.code) << b.text;
  EXPECT_EQ(CodeOf([] { RaToStr(4, cmDecimal, cmHour, 400); }), 2009);
  EXPECT_EQ(CodeOf([] { DeToStr(4, cmDecimal, -90.5); }), 2010);
  // The sign is held apart from the parts, because the degrees are 0 here and could not carry it.
  TSexagesimal a = StrToSexagesimal("-00:30:00");
  EXPECT_TRUE(a.Negative);
  EXPECT_EQ(SexagesimalToDecimal(a), -0.5L);
  EXPECT_TRUE(IsSexagesimalText(" 1/2/3 "));
  EXPECT_FALSE(IsSexagesimalText(" 12.5 "));
}
