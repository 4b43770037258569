// Reading and writing header lines by value kind.
#pragma once

#include <string>

#include "FitsCommon.h"
#include "FitsString.h"

class TFitsHeader;

// Layout defaults for each value kind. Read the way PadText reads widths, a negative width puts
// the padding after the text and a positive one before it, so -20 aligns left in 20 columns and 20
// aligns right.
struct TFormatLine {
  struct {
    int8_t wWidth = -20;
    // Counted as in QuoteText, an inside width covers the text between the quotes, so 8 characters
    // inside make 10 with the quotes.
    int8_t wWidthQuoteInside = -8;
  } vaStr;
  struct {
    int8_t wWidth = 20;
  } vaBol;
  struct {
    int8_t wWidth = 20;
    bool wSign = false;
    std::string wFmt = "%d";
  } vaInt;
  struct {
    int8_t wWidth = 20;
    bool wSign = false;
    std::string wFmt = "%g";
  } vaFloat;
  struct {
    // As the order argument of StrToDateTimeFits, this decides only when the outer two numbers are
    // equally long and both could be a day.
    TFmtShortDate rFmtShortDate = yymmdd;
    int8_t wWidth = -20;
    int8_t wWidthQuoteInside = -8;
  } vaDateTime;
  struct {
    TCoordMeasur rFmtMeasurRa = cmHour;
    int8_t wWidth = -20;
    int8_t wWidthQuoteInside = -8;
    // Given to RaToStr with hours and sexagesimal notation, 4 is raised to 5 and leaves two
    // decimals of seconds; DeToStr turns 4 into one decimal.
    uint16_t wPrecRa = 4;
    uint16_t wPrecDe = 4;
    TCoordMeasur wFmtMeasurRa = cmHour;
    TCoordNotate wFmtNotate = cmSexagesimal;
  } vaCoord;
};
using PFormatLine = TFormatLine*;

// Value kinds.
enum : int {
  // The numbers matter: castDateTime, castDate and castTime come out as 9, 10 and 11, the same
  // kinds DateTimeKind returns and the date conversions test for. A new kind inserted before them
  // would break that match.
  castChars = 1, castCharsLong, castString, castBoolean, castInteger, castFloat, castRa, castDe,
  castDateTime, castDate, castTime
};

// Typed access to the lines of one header. The inline getters go through Read with a cast and pick
// the value field for that kind, and the inline setters go through SetText, SetExt or SetDtm. The
// header is borrowed: the destructor drops the pointer without deleting it.
class TLineBuilder {
public:
  explicit TLineBuilder(TFitsHeader* fits) : FFits(fits) {}
  ~TLineBuilder() { FFits = nullptr; }

  TFitsHeader* Fits() const { return FFits; }
  // Points at the builder's own settings, so a change made through it stays in force for this
  // builder, and the pointer must not outlive it.
  PFormatLine Fmt() { return &FFmt; }
  int Count() const;

  std::string Compose(const TLineItem& item, int cast) const;
  TLineItem Parse(const std::string& line, int cast) const;
  TLineItem Read(int index, int cast);
  void Write(int index, const TLineItem& item, int cast);
  void Insert(int index, const TLineItem& item, int cast);
  int Add(const TLineItem& item, int cast);
  void Delete(int index, bool isLong);
  int IndexOf(const std::string& keyword, int startIndex);
  void Exchange(int index1, int index2);
  void Move(int curIndex, int newIndex);
  void Clear();
  TDateTime ValuesDateTimeAny(int index, int& slice);

  TLineItem Items(int index, int cast) { return Read(index, cast); }
  void SetItems(int index, int cast, const TLineItem& item) { Write(index, item, cast); }
  std::string Keywords(int index);
  void SetKeywords(int index, const std::string& value);
  std::string Notes(int index);
  void SetNotes(int index, const std::string& note);

  std::string ValuesChars(int i) { return Read(i, castChars).Value.Str; }
  std::string ValuesCharsLong(int i) { return Read(i, castCharsLong).Value.Str; }
  std::string ValuesString(int i) { return Read(i, castString).Value.Str; }
  bool ValuesBoolean(int i) { return Read(i, castBoolean).Value.Bol; }
  int64_t ValuesInteger(int i) { return Read(i, castInteger).Value.Int; }
  // Real numbers and both coordinates share the Ext field; only the cast tells them apart.
  long double ValuesFloat(int i) { return Read(i, castFloat).Value.Ext; }
  long double ValuesRa(int i) { return Read(i, castRa).Value.Ext; }
  long double ValuesDe(int i) { return Read(i, castDe).Value.Ext; }
  TDateTime ValuesDateTime(int i) { return Read(i, castDateTime).Value.Dtm; }
  TDateTime ValuesDate(int i) { return Read(i, castDate).Value.Dtm; }
  TDateTime ValuesTime(int i) { return Read(i, castTime).Value.Dtm; }
  void SetValuesChars(int i, const std::string& v) { SetText(i, castChars, v); }
  void SetValuesCharsLong(int i, const std::string& v) { SetText(i, castCharsLong, v); }
  void SetValuesString(int i, const std::string& v) { SetText(i, castString, v); }
  void SetValuesBoolean(int i, bool v);
  void SetValuesInteger(int i, int64_t v);
  void SetValuesFloat(int i, long double v) { SetExt(i, castFloat, v); }
  void SetValuesRa(int i, long double v) { SetExt(i, castRa, v); }
  void SetValuesDe(int i, long double v) { SetExt(i, castDe, v); }
  void SetValuesDateTime(int i, TDateTime v) { SetDtm(i, castDateTime, v); }
  void SetValuesDate(int i, TDateTime v) { SetDtm(i, castDate, v); }
  void SetValuesTime(int i, TDateTime v) { SetDtm(i, castTime, v); }

private:
  int LongCount(int index);
  void SetText(int i, int cast, const std::string& v);
  void SetExt(int i, int cast, long double v);
  void SetDtm(int i, int cast, TDateTime v);

  TFitsHeader* FFits;
  TFormatLine FFmt;
};
