/*
 * Splits 80-column header cards into keyword, value text and note, joins them again, and converts
 * between value texts and booleans, integers and reals. Reading goes from LineToItemStr to
 * UnquoteText or one of the StrTo converters; writing shapes a value with the number or quote
 * functions and hands it to ItemToLineStr. Numbers pass through from_chars and to_chars, so the
 * process locale has no effect on them. Printf-like formats are parsed here into a small record
 * instead of being given to printf. No state is kept between calls, and bad text raises
 * EFitsStringException with a code for the kind of failure.
 */
#include "FitsString.h"

#include <charconv>
#include <cmath>

namespace {
// Control characters and NUL count as blank too. The cast keeps bytes from 128 up from turning
// negative and passing as blanks where char is signed.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Columns are 1-based in the card layout.
char Col(const std::string& line, int c) { return line[static_cast<size_t>(c - 1)]; }
// Both ends are inclusive, so columns 1 to 8 give 8 characters. An end before the start gives an
// empty text, which lets callers ask for what follows column 80.
std::string Cols(const std::string& line, int from, int to) {
  if (to < from) return {};
  return line.substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from + 1));
}

[[noreturn]] void ConvertError(const std::string& text, const char* typeWord, int code) {
  throw EFitsStringException(FitsFormatMsg(fitsmsg::kConvert, {text, typeWord}), code);
}

bool ParseInt64(const std::string& t, int64_t& v) {
  if (t.empty()) return false;
  const char* b = t.data();
  const char* e = b + t.size();
  if (*b == '+') ++b;
  if (b == e || *b == '+') return false;
  // from_chars takes no leading plus, hence the skip above. The whole text must be used up, so
  // "12a" fails, and so does a number beyond 64 bits.
  auto r = std::from_chars(b, e, v);
  return r.ec == std::errc() && r.ptr == e;
}
}  // namespace

std::string FitsTrim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

std::string FitsUpper(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

// Column 9 decides the layout: with '=' the card has a value, otherwise the rest is free text.
// Value texts keep their quotes and trailing blanks, while keyword and note are trimmed.
TLineItem LineToItemStr(const std::string& line) {
  if (line.size() < 80) throw EFitsStringException(FitsFormatMsg(fitsmsg::kLineLength, {line}), 2001);
  TLineItem it = NewLineItem(FitsTrim(Cols(line, 1, 8)), Col(line, 9) == '=', false, "");
  if (!it.ValueIndicate) {
    // In free text a slash starts a note only in column 32 and only with a blank beside it, so
    // slashes elsewhere stay in the text.
    it.NoteIndicate = Col(line, 32) == '/' && (Col(line, 31) == ' ' || Col(line, 33) == ' ');
    // Text normally starts in column 11, after the two blanks ItemToLineStr writes; it starts
    // earlier when column 9 or 10 is in use, so nothing is lost.
    int start = !IsBlank(Col(line, 9)) ? 9 : !IsBlank(Col(line, 10)) ? 10 : 11;
    if (it.NoteIndicate) {
      it.Value.Str = Cols(line, start, 31);
      it.Note = FitsTrim(Cols(line, 33, 80));
    } else {
      it.Value.Str = Cols(line, start, 80);
    }
    return it;
  }
  // p stays at 80 when columns 10 to 79 are blank; the value is then just the character in column
  // 80.
  int p = 80;
  for (int c = 10; c <= 80; ++c)
    if (!IsBlank(Col(line, c))) {
      p = c;
      break;
    }
  if (p == 80) {
    it.Value.Str = Cols(line, 80, 80);
  } else if (Col(line, p) == '/') {
    it.NoteIndicate = true;
    it.Note = FitsTrim(Cols(line, p + 1, 80));
  } else if (Col(line, p) == '\'') {
    int q = 0;
    // The search stops at 79 so that looking one column ahead stays on the card. A closing quote
    // in column 80 leaves q at 0, and the branch for that case takes everything through column 80,
    // quote included.
    for (int c = p + 1; c <= 79; ++c) {
      if (Col(line, c) != '\'') continue;
      if (Col(line, c + 1) == '\'') {
        ++c;  // a doubled quote belongs to the text
        continue;
      }
      q = c;
      break;
    }
    if (q) {
      it.Value.Str = Cols(line, p, q);
      // The slash is sought only after the closing quote, so one inside the text, as in 'a/b',
      // does not start a note. Here 80 also means none found.
      int s = 80;
      for (int c = q + 1; c <= 80; ++c)
        if (Col(line, c) == '/') {
          s = c;
          break;
        }
      it.NoteIndicate = s < 80;
      if (s < 80) it.Note = FitsTrim(Cols(line, s + 1, 80));
    } else {
      it.Value.Str = Cols(line, p, 80);
    }
  } else {
    int s = 0;
    for (int c = p + 1; c <= 80; ++c)
      if (Col(line, c) == '/') {
        s = c;
        break;
      }
    if (s) {
      it.Value.Str = Cols(line, p, s - 1);
      it.NoteIndicate = true;
      it.Note = FitsTrim(Cols(line, s + 1, 80));
    } else {
      it.Value.Str = Cols(line, p, 80);
    }
  }
  return it;
}

// Text without a quote at both ends is only trimmed. Otherwise the quotes go, the inside is
// trimmed and each doubled quote becomes one: 'it''s   ' gives it's.
std::string UnquoteText(const std::string& s) {
  std::string t = FitsTrim(s);
  if (t.size() > 1 && t.front() == '\'' && t.back() == '\'') {
    t = FitsTrim(t.substr(1, t.size() - 2));
    std::string r;
    r.reserve(t.size());
    for (size_t i = 0; i < t.size(); ++i) {
      r += t[i];
      if (t[i] == '\'' && i + 1 < t.size() && t[i + 1] == '\'') ++i;
    }
    t = r;
  }
  return t;
}

bool StrToBol(const std::string& s) {
  std::string t = FitsTrim(s);
  if (t == "T") return true;
  if (t == "F") return false;
  ConvertError(t, "Boolean", 2002);
}

TBitPix StrToBitPix(const std::string& s) {
  std::string t = FitsTrim(s);
  int64_t v = 0;
  // The range test comes first so that only 32-bit values reach NumberToBitPix.
  TBitPix b = ParseInt64(t, v) && v >= INT32_MIN && v <= INT32_MAX ? NumberToBitPix(v) : biUnknown;
  if (b == biUnknown) ConvertError(t, "BitPix", 2003);
  return b;
}

int64_t StrToInteger(const std::string& s) {
  std::string t = FitsTrim(s);
  int64_t v = 0;
  if (!ParseInt64(t, v)) ConvertError(t, "Integer", 2004);
  return v;
}

// Accepts a comma as decimal point and D as exponent letter: "-1,5D3" becomes "-1.5E3", is parsed
// as 1500 without its sign and returned as -1500.
long double StrToFloatDot(const std::string& s) {
  std::string t = FitsTrim(s);
  auto comma = t.find(',');
  if (comma != std::string::npos) t[comma] = '.';
  // FITS writers may use D as the exponent letter.
  std::string n = t;
  for (char& c : n)
    if (c == 'D' || c == 'd') c = 'E';
  const char* b = n.data();
  const char* e = b + n.size();
  if (b != e && (*b == '+' || *b == '-')) ++b;
  // Demanding a digit or point here keeps out a second sign and words such as "inf" and "nan",
  // which from_chars would accept.
  bool ok = b != e && ((*b >= '0' && *b <= '9') || *b == '.');
  long double v = 0;
  if (ok) {
    auto r = std::from_chars(b, e, v);
    ok = r.ec == std::errc() && r.ptr == e;
    if (r.ec == std::errc::result_out_of_range) ok = false;
  }
  if (!ok) ConvertError(t, "Float", 2005);
  return !n.empty() && n[0] == '-' ? -v : v;
}

std::string Spaces(int n) { return n > 0 ? std::string(static_cast<size_t>(n), ' ') : std::string(); }

// Pads but never cuts: "T" at width 3 becomes two blanks and T, at -3 T and two blanks. Longer
// text is returned whole; FitText is the one that cuts.
std::string PadText(const std::string& s, int width) {
  int w = width < 0 ? -width : width;
  int len = static_cast<int>(s.size());
  if (width == 0 || len >= w) return s;
  return width > 0 ? Spaces(w - len) + s : s + Spaces(w - len);
}

std::string FitText(const std::string& s, int width) {
  int w = width < 0 ? -width : width;
  if (static_cast<int>(s.size()) > w) return s.substr(0, static_cast<size_t>(w));
  return PadText(s, width);
}

int PosChar(char c, const std::string& s, int start) {
  if (start < 1 || start > static_cast<int>(s.size())) return 0;
  auto p = s.find(c, static_cast<size_t>(start - 1));
  return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

std::string QuoteText(const std::string& s, int width) {
  std::string d;
  for (char c : s) {
    d += c;
    if (c == '\'') d += '\'';
  }
  // The width applies after quotes are doubled, so doubled quotes use up padding: it's at -8
  // becomes it''s and three blanks between the outer quotes.
  return "'" + PadText(d, width) + "'";
}

// Builds exactly 80 characters: keyword in columns 1 to 8, "= " or blanks in 9 and 10, the value
// from 11. Whatever runs past column 80 is cut, the note first as it comes last.
std::string ItemToLineStr(const TLineItem& item) {
  std::string line = FitText(FitsUpper(FitsTrim(item.Keyword)), -8);
  line += item.ValueIndicate ? "= " : "  ";
  line += item.Value.Str;
  if (item.NoteIndicate) line += " / " + item.Note;
  return FitText(line, -80);
}

std::string BolToStr(bool b) { return b ? "T" : "F"; }
std::string BitPixToStr(TBitPix b) { return IntegerToStr(BitPixToNumber(b)); }

std::string IntegerToStr(int64_t v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

namespace {
// One printf-like conversion with the literal text around it. A prec of -1 means none was given,
// which differs from 0, and a conv of 0 is refused by both formatters.
struct TFmtSpec {
  std::string before, after;
  bool plus = false, minus = false, zero = false, space = false;
  int width = 0;
  int prec = -1;
  char conv = 0;
};

// "%05.2f s" gives zero padding, width 5, precision 2, conversion f and " s" as the text after. A
// format without a conversion raises 2011.
TFmtSpec ParseFmt(const std::string& fmt) {
  TFmtSpec f;
  size_t p = 0;
  while (p < fmt.size()) {
    if (fmt[p] == '%' && p + 1 < fmt.size() && fmt[p + 1] == '%') {
      f.before += '%';
      p += 2;
      continue;
    }
    if (fmt[p] == '%') break;
    f.before += fmt[p++];
  }
  if (p >= fmt.size()) throw EFitsStringException(FitsFormatMsg(fitsmsg::kBadFormat, {fmt}), 2011);
  ++p;
  for (; p < fmt.size(); ++p) {
    char c = fmt[p];
    if (c == '+') f.plus = true;
    else if (c == '-') f.minus = true;
    else if (c == '0') f.zero = true;
    else if (c == ' ') f.space = true;
    else break;
  }
  while (p < fmt.size() && fmt[p] >= '0' && fmt[p] <= '9' && f.width < 1000) f.width = f.width * 10 + (fmt[p++] - '0');
  if (p < fmt.size() && fmt[p] == '.') {
    f.prec = 0;
    ++p;
    while (p < fmt.size() && fmt[p] >= '0' && fmt[p] <= '9' && f.prec < 1000) f.prec = f.prec * 10 + (fmt[p++] - '0');
  }
  if (p < fmt.size()) f.conv = fmt[p++];
  f.after = fmt.substr(p);
  // The digit loops stop once the number reaches 1000, so the int cannot overflow, and anything
  // above 200 is refused here.
  if (f.width > 200 || f.prec > 200) throw EFitsStringException(FitsFormatMsg(fitsmsg::kBadFormat, {fmt}), 2011);
  return f;
}

// The width includes the sign. Zeros go between sign and digits, blanks before the sign, and left
// alignment wins over zeros: -5 at width 5 gives -0005, or three blanks and -5.
std::string Finish(const TFmtSpec& f, std::string digits, bool neg) {
  std::string sign = neg ? "-" : f.plus ? "+" : f.space ? " " : "";
  int len = static_cast<int>(sign.size() + digits.size());
  if (len < f.width) {
    if (f.minus) digits += Spaces(f.width - len);
    else if (f.zero) digits.insert(0, static_cast<size_t>(f.width - len), '0');
    else sign.insert(0, Spaces(f.width - len));
  }
  return f.before + sign + digits + f.after;
}

std::string FormatInt(const std::string& fmt, int64_t v) {
  TFmtSpec f = ParseFmt(fmt);
  if (f.conv != 'd' && f.conv != 'i' && f.conv != 'u')
    throw EFitsStringException(FitsFormatMsg(fitsmsg::kBadFormat, {fmt}), 2011);
  bool neg = v < 0;
  // Negating as unsigned also works for the smallest 64-bit value, whose magnitude does not fit in
  // int64_t.
  uint64_t u = neg ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, u);
  std::string d(buf, r.ptr);
  // As in printf, a precision is a minimum digit count that switches off zero padding, and value 0
  // with precision 0 prints no digits.
  if (f.prec >= 0) {
    if (f.prec == 0 && u == 0) d.clear();
    if (static_cast<int>(d.size()) < f.prec) d.insert(0, static_cast<size_t>(f.prec) - d.size(), '0');
    f.zero = false;
  }
  return Finish(f, d, neg);
}

std::string FormatFloat(const std::string& fmt, long double v) {
  TFmtSpec f = ParseFmt(fmt);
  std::chars_format cf;
  switch (f.conv) {
    case 'f': case 'F': cf = std::chars_format::fixed; break;
    case 'e': case 'E': cf = std::chars_format::scientific; break;
    case 'g': case 'G': cf = std::chars_format::general; break;
    default: throw EFitsStringException(FitsFormatMsg(fitsmsg::kBadFormat, {fmt}), 2011);
  }
  int prec = f.prec < 0 ? 6 : f.prec;
  if (cf == std::chars_format::general && prec == 0) prec = 1;
  // signbit is used so that negative zero keeps its minus, which a comparison with 0 would miss.
  bool neg = std::signbit(v) && !std::isnan(v);
  long double a = neg ? -v : v;
  std::string d;
  if (std::isnan(a)) d = "NAN", f.zero = false;
  else if (std::isinf(a)) d = "INF", f.zero = false;
  else {
    // Fixed notation of a large long double can need over 4900 digits before the point, hence the
    // generous buffer.
    std::vector<char> buf(static_cast<size_t>(prec) + 5000);
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), a, cf, prec);
    d.assign(buf.data(), r.ptr);
  }
  if (f.conv == 'E' || f.conv == 'G')
    for (char& c : d)
      if (c == 'e') c = 'E';
  return Finish(f, d, neg);
}
}  // namespace

std::string IntegerToStrFmt(bool sign, const std::string& fmt, int64_t v) {
  // Trimming removes blank padding asked for by the format, so the plus added below sits directly
  // before the digits.
  std::string t = FitsTrim(FormatInt(fmt, v));
  if (sign && v >= 0) t = "+" + t;
  return t;
}

std::string IntegerToStrPrec(bool sign, int digits, int64_t v) {
  return IntegerToStrFmt(sign, "%." + IntegerToStr(digits) + "d", v);
}

std::string IntToStrZero(uint16_t v, int digits) { return FormatInt("%." + IntegerToStr(digits) + "d", v); }

std::string FloatToStrFmt(bool sign, const std::string& fmt, long double v) {
  std::string t = FitsTrim(FormatFloat(fmt, v));
  if (sign && (v >= 0 || std::isnan(v))) t = "+" + t;
  return t;
}

std::string FloatToStrFix(bool sign, int intDigits, int decimals, long double v) {
  if (decimals < 0) decimals = 0;
  // The zero-padded width is the integer digits plus the point and decimals. Only the magnitude is
  // formatted and the sign is put in front afterwards, so it takes no digit's place: 2 and 1 with
  // -5.5 give "%04.1f", 05.5, then -05.5.
  std::string fmt = "%0" + IntegerToStr(intDigits + (decimals > 0 ? decimals + 1 : 0)) + "." + IntegerToStr(decimals) + "f";
  std::string t = FormatFloat(fmt, v < 0 ? -v : v);
  if (v < 0) t = "-" + t;
  else if (sign) t = "+" + t;
  return t;
}
