/*
 * Translates between typed values and the 80-character cards of a header. Writing goes through
 * Compose, which turns the value into text according to the cast and builds one or more cards;
 * reading goes through Parse, which does the reverse. The header object does the storage, the
 * bounds tests and the protection of core keywords, so its exceptions pass through here. Setters
 * read the card first to keep its keyword and note.
 */
#include "FitsLineBuilder.h"

#include "Fits.h"

int TLineBuilder::Count() const { return FFits->LineCount(); }

// Works on a copy of the item: each case turns the typed field into text in Value.Str, and the
// card is built from that at the end. Only castCharsLong can return several cards.
std::string TLineBuilder::Compose(const TLineItem& item, int cast) const {
  TLineItem it = item;
  const TFormatLine& f = FFmt;
  // Pads twice: first inside the quotes, then the quoted text as a whole.
  auto quoted = [](const std::string& s, int inside, int width) { return PadText(QuoteText(s, inside), width); };
  switch (cast) {
    case castChars: it.Value.Str = PadText(item.Value.Str, f.vaStr.wWidth); break;
    case castCharsLong: {
      std::string s = PadText(item.Value.Str, f.vaStr.wWidth);
      if (s.size() <= 70) {
        it.Value.Str = s;
        break;
      }
      // Rounds up to whole slices of 70, so that each one fills a card: 150 characters become 210,
      // on 3 cards.
      s.resize((s.size() + 69) / 70 * 70, ' ');
      std::string cards;
      for (size_t i = 0; i < s.size(); i += 70) {
        // Only the value changes, so every card repeats the keyword; LongCount relies on this to
        // find them again.
        it.Value.Str = s.substr(i, 70);
        cards += ItemToLineStr(it);
      }
      return cards;
    }
    case castString: it.Value.Str = quoted(item.Value.Str, f.vaStr.wWidthQuoteInside, f.vaStr.wWidth); break;
    case castBoolean: it.Value.Str = PadText(BolToStr(item.Value.Bol), f.vaBol.wWidth); break;
    case castInteger:
      it.Value.Str = PadText(IntegerToStrFmt(f.vaInt.wSign, f.vaInt.wFmt, item.Value.Int), f.vaInt.wWidth);
      break;
    case castFloat:
      it.Value.Str = PadText(FloatToStrFmt(f.vaFloat.wSign, f.vaFloat.wFmt, item.Value.Ext), f.vaFloat.wWidth);
      break;
    case castRa:
      it.Value.Str = quoted(RaToStr(f.vaCoord.wPrecRa, f.vaCoord.wFmtNotate, f.vaCoord.wFmtMeasurRa, item.Value.Ext),
                            f.vaCoord.wWidthQuoteInside, f.vaCoord.wWidth);
      break;
    case castDe:
      it.Value.Str = quoted(DeToStr(f.vaCoord.wPrecDe, f.vaCoord.wFmtNotate, item.Value.Ext),
                            f.vaCoord.wWidthQuoteInside, f.vaCoord.wWidth);
      break;
    case castDateTime: case castDate: case castTime:
      it.Value.Str = quoted(DateTimeToStrFits(cast, item.Value.Dtm), f.vaDateTime.wWidthQuoteInside, f.vaDateTime.wWidth);
      break;
    default: throw EFitsLineBuilderException(FitsFormatMsg(fitsmsg::kUnknownCast, {cast}), 3101);
  }
  return ItemToLineStr(it);
}

// Fills the field of the value that matches the cast, from the first card alone except for
// castCharsLong.
TLineItem TLineBuilder::Parse(const std::string& line, int cast) const {
  if (cast < castChars || cast > castTime)
    throw EFitsLineBuilderException(FitsFormatMsg(fitsmsg::kUnknownCast, {cast}), 3102);
  TLineItem it = LineToItemStr(line);
  TLineValue& v = it.Value;
  switch (cast) {
    case castChars: break;
    case castCharsLong:
      // The first card is already parsed, so this starts at the second; an incomplete card at the
      // end is ignored.
      for (size_t p = 80; p + 80 <= line.size(); p += 80) v.Str += LineToItemStr(line.substr(p, 80)).Value.Str;
      v.Str = FitsTrim(v.Str);
      break;
    case castString: v.Str = UnquoteText(v.Str); break;
    case castBoolean: v.Bol = StrToBol(v.Str); break;
    case castInteger: v.Int = StrToInteger(v.Str); break;
    case castFloat: v.Ext = StrToFloatDot(v.Str); break;
    case castRa: v.Ext = StrToRa(UnquoteText(v.Str), FFmt.vaCoord.rFmtMeasurRa); break;
    case castDe: v.Ext = StrToDe(UnquoteText(v.Str)); break;
    // The range test at the top leaves only the date and time casts here.
    default: v.Dtm = StrToDateTimeFits(UnquoteText(v.Str), cast, FFmt.vaDateTime.rFmtShortDate); break;
  }
  // Relies on the order of the cast constants: the text casts come before castBoolean, and the
  // later ones keep only their typed field.
  if (cast >= castBoolean) v.Str.clear();
  return it;
}

// Counts the cards from index on with the same keyword, stopping before END. If cards 4, 5 and 6
// share one, index 4 gives 3 and index 5 gives 2. A bad index gives 1 and is left for the header
// to refuse.
int TLineBuilder::LongCount(int index) {
  int n = 1;
  if (index < 0 || index >= FFits->LineCount()) return n;
  std::string key = FFits->GetLinesKeyword(index);
  while (index + n < FFits->LineCount() - 1 && FFits->GetLinesKeyword(index + n) == key) ++n;
  return n;
}

TLineItem TLineBuilder::Read(int index, int cast) {
  int n = cast == castCharsLong ? LongCount(index) : 1;
  return Parse(FFits->LineRead(index, n), cast);
}

// The number of cards follows from the text, so a long value overwrites the cards after index as
// well; Insert makes room instead.
void TLineBuilder::Write(int index, const TLineItem& item, int cast) {
  std::string text = Compose(item, cast);
  FFits->LineWrite(index, static_cast<int>(text.size() / 80), text);
}

void TLineBuilder::Insert(int index, const TLineItem& item, int cast) {
  std::string text = Compose(item, cast);
  FFits->LineInsert(index, static_cast<int>(text.size() / 80), text);
}

int TLineBuilder::Add(const TLineItem& item, int cast) {
  std::string text = Compose(item, cast);
  return FFits->LineAdd(static_cast<int>(text.size() / 80), text);
}

void TLineBuilder::Delete(int index, bool isLong) { FFits->LineDelete(index, isLong ? LongCount(index) : 1); }
int TLineBuilder::IndexOf(const std::string& keyword, int startIndex) { return FFits->LineIndexOf(keyword, startIndex); }
void TLineBuilder::Exchange(int index1, int index2) { FFits->LineExchange(index1, index2); }
void TLineBuilder::Move(int curIndex, int newIndex) { FFits->LineMove(curIndex, newIndex); }
void TLineBuilder::Clear() { FFits->LineClear(); }

// The kind of date is found from the text itself, returned in slice, and then used as the cast for
// the conversion.
TDateTime TLineBuilder::ValuesDateTimeAny(int index, int& slice) {
  std::string s = Read(index, castString).Value.Str;
  slice = DateTimeKind(s);
  return StrToDateTimeFits(s, slice, FFmt.vaDateTime.rFmtShortDate);
}

std::string TLineBuilder::Keywords(int index) { return FFits->GetLinesKeyword(index); }
void TLineBuilder::SetKeywords(int index, const std::string& value) { FFits->SetLinesKeyword(index, value); }

// Read as plain characters, so the note is available whatever the type of the value.
std::string TLineBuilder::Notes(int index) { return Read(index, castChars).Note; }

// Replaces the note and writes the value back as text, without converting it, so no precision is
// lost.
void TLineBuilder::SetNotes(int index, const std::string& note) {
  TLineItem it = Read(index, castChars);
  std::string v = FitsTrim(it.Value.Str);
  // The sign of the width selects the side to pad: quoted text and other values are aligned
  // differently.
  it.Value.Str = PadText(v, !v.empty() && v[0] == '\'' ? -20 : 20);
  it.Note = FitsTrim(note);
  // An empty note also drops the mark that introduces it.
  it.NoteIndicate = !it.Note.empty();
  bool auditing = FFits->HduCoreAuditing();
  // Auditing would refuse a protected card, but here its keyword and value stay the same. The
  // setting is restored even when the write throws.
  FFits->SetHduCoreAuditing(false);
  try {
    FFits->LineWrite(index, 1, ItemToLineStr(it));
  } catch (...) {
    FFits->SetHduCoreAuditing(auditing);
    throw;
  }
  FFits->SetHduCoreAuditing(auditing);
}

// Reads with the same cast as it writes, then replaces only the text.
void TLineBuilder::SetText(int i, int cast, const std::string& v) {
  TLineItem it = Read(i, cast);
  it.Value.Str = v;
  Write(i, it, cast);
}

void TLineBuilder::SetValuesBoolean(int i, bool v) {
  // Read as plain characters because the old value need not be a boolean; Compose replaces the
  // text from Bol.
  TLineItem it = Read(i, castChars);
  it.Value.Bol = v;
  Write(i, it, castBoolean);
}

void TLineBuilder::SetValuesInteger(int i, int64_t v) {
  TLineItem it = Read(i, castChars);
  it.Value.Int = v;
  Write(i, it, castInteger);
}

// Serves the casts that share the Ext field: floats and both coordinates.
void TLineBuilder::SetExt(int i, int cast, long double v) {
  TLineItem it = Read(i, castChars);
  it.Value.Ext = v;
  Write(i, it, cast);
}

void TLineBuilder::SetDtm(int i, int cast, TDateTime v) {
  TLineItem it = Read(i, castChars);
  it.Value.Dtm = v;
  // The cast decides whether the date, the time or both are written.
  Write(i, it, cast);
}
