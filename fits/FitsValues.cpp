// Dates, times and equatorial coordinates in header values.
#include <cmath>

#include "FitsString.h"

// A run of separators counts as one, and leading or trailing ones add nothing, so no part is ever
// empty. "2024-01-02T03:04:05.678" with the date separators gives seven parts.
int SplitParts(const std::string& s, const std::string& separators, int n, std::vector<std::string>& parts) {
  parts.clear();
  bool open = false;
  for (char c : s) {
    if (separators.find(c) != std::string::npos) {
      open = false;
      continue;
    }
    if (!open) {
      if (static_cast<int>(parts.size()) >= n) throw EFitsStringException(FitsFormatMsg(fitsmsg::kSplit, {s}), 2006);
      parts.emplace_back();
      open = true;
    }
    parts.back() += c;
  }
  return static_cast<int>(parts.size());
}

namespace {
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysInMonth(int y, int m) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}
// Days from 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // The year is counted from March, so January and February belong to the year before and the leap
  // day falls last, where it does not shift other months.
  y -= m <= 2;
  // Division truncates toward zero, so the 399 is taken off to round negative years down to the
  // right 400-year block.
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  // Day of the March-based year: five months from March have 153 days, and the formula spreads
  // them in whole days. April 1 gives (153 * 1 + 2) / 5 = 31.
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // A 400-year block has 146097 days, and 719468 is the day count from 0000-03-01 to 1970-01-01.
  return era * 146097 + doe - 719468;
}
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  // Removes the leap days gathered so far before dividing by 365; without this the last days of a
  // block would fall into the next year.
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}
constexpr int64_t kEpochShift = 25569;  // days from 1899-12-30 to 1970-01-01
constexpr double kMsPerDay = 86400000.0;

[[noreturn]] void DateError(const std::string& s, int kind) {
  const char* word = kind == 10 ? "Date" : kind == 11 ? "Time" : "DateTime";
  throw EFitsStringException(FitsFormatMsg(fitsmsg::kConvert, {s, word}), 2007);
}
uint16_t Low16(const std::string& s) { return static_cast<uint16_t>(StrToInteger(s)); }
}  // namespace

// Checks each field, including the day against the month's real length. On false, out is left
// untouched.
bool EncodeDateTimeFits(int y, int m, int d, int h, int mi, int s, int ms, TDateTime& out) {
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return false;
  if (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59 || ms < 0 || ms > 999) return false;
  // 1899-12-30 gives -25569 + 25569 = 0, so the whole part counts days from there and the fraction
  // is the time: 1.5 is 1899-12-31 12:00.
  double days = static_cast<double>(DaysFromCivil(y, m, d) + kEpochShift);
  out = days + (((h * 60.0 + mi) * 60.0 + s) * 1000.0 + ms) / kMsPerDay;
  return true;
}

void DecodeDateTimeFits(TDateTime v, int& y, int& m, int& d, int& h, int& mi, int& s, int& ms) {
  y = 1899, m = 12, d = 30, h = mi = s = ms = 0;
  // Values that are not finite or lie too far out keep the date set above. The limit also keeps
  // the millisecond total well inside 64 bits.
  if (!std::isfinite(v) || std::fabs(v) > 3.0e6) return;
  // Rounding once to whole milliseconds before splitting lets a carry run through seconds,
  // minutes, hours and date together.
  int64_t total = std::llround(v * kMsPerDay);
  int64_t days = total / 86400000, rest = total % 86400000;
  // Time must count forward from midnight, also before the epoch: -0.25 is -21600000 ms, which
  // becomes day -1 with 64800000 ms, or 18:00 on 1899-12-29.
  if (rest < 0) rest += 86400000, --days;
  CivilFromDays(days - kEpochShift, y, m, d);
  ms = static_cast<int>(rest % 1000);
  rest /= 1000;
  s = static_cast<int>(rest % 60);
  rest /= 60;
  mi = static_cast<int>(rest % 60);
  h = static_cast<int>(rest / 60);
}

int DateTimeKind(const std::string& s) {
  // Neither a plain date such as 1999-12-31 nor a time with milliseconds, 12 characters, is longer
  // than 13, so longer text is taken to hold both.
  if (s.size() > 13) return 9;
  return s.find(':') != std::string::npos ? 11 : 10;
}

int FracToMilliSec(const std::string& digits) {
  if (digits.empty()) return 0;
  for (char c : digits)
    if (c < '0' || c > '9') StrToInteger(digits);  // raises 2004 with the text
  int ms = 0;
  for (size_t i = 0; i < 3; ++i) ms = ms * 10 + (i < digits.size() ? digits[i] - '0' : 0);
  // The fourth digit rounds the third, so the result may be 1000: "9996" gives 999 + 1.
  // StrToDateTimeFits carries that into the seconds.
  if (digits.size() > 3 && digits[3] > '4') ++ms;
  return ms;
}

// The pivot is 35: 34 becomes 2034 and 35 becomes 1935.
int ExpandYear(int y) { return y < 35 ? y + 2000 : y + 1900; }

// Splits the text into numbers, finds out which end holds the year, then encodes. A wrong number
// of parts or an impossible date or time raises 2007.
TDateTime StrToDateTimeFits(const std::string& s, int kind, TFmtShortDate order) {
  std::vector<std::string> p;
  int n = SplitParts(s, " -/\\T:.,", 7, p);
  // A bare time keeps this date, which is day 0, so its result is the fraction of a day alone.
  int year = 1899, month = 12, day = 30, h = 0, mi = 0, sec = 0, ms = 0;
  bool ok = kind == 9 ? n >= 6 : kind == 11 ? (n == 3 || n == 4) : n == 3;
  if (!ok) DateError(s, kind);
  if (kind == 9 || kind == 10) {
    int y = Low16(p[0]), d = Low16(p[2]);
    month = Low16(p[1]);
    // The month is always the middle part; the lengths of the outer two tell where the year is. In
    // 1999-12-31 the difference is 2, no branch applies and the first part stays the year.
    int diff = static_cast<int>(p[0].size()) - static_cast<int>(p[2].size());
    auto swapWithYear = [&](int yr) {
      d = y;
      y = yr;
    };
    if (diff == 0) {
      // Equal lengths: a number above 31 or 0 cannot be a day, so it is the year. 31/12/99 thus
      // becomes 1999-12-31 whatever the order says, while 01/02/03 follows the order.
      if (y > 31 || y == 0) y = ExpandYear(y);
      else if (d > 31 || d == 0) swapWithYear(ExpandYear(d));
      else if (order == yymmdd) y = ExpandYear(y);
      else swapWithYear(ExpandYear(d));
    } else if (diff == 1) {
      y = ExpandYear(y);
    } else if (diff == -1) {
      swapWithYear(ExpandYear(d));
    } else if (diff == -2 || diff == -3) {
      // The last part is a full year, as in 31-12-1999 with -2 or 1-12-1999 with -3, so it is
      // swapped without expansion.
      swapWithYear(d);
    }
    year = y, day = d;
  }
  int64_t carried = 0;
  if (kind == 9 || kind == 11) {
    int t = kind == 9 ? 3 : 0;
    h = Low16(p[t]), mi = Low16(p[t + 1]), sec = Low16(p[t + 2]);
    if (n > t + 3) ms = FracToMilliSec(p[t + 3]);
    carried = ms / 1000;
    ms %= 1000;
    // EncodeDateTimeFits refuses 60 seconds and 1000 ms, so whole minutes and the rounded-up
    // second are set aside and added to the result. 2016-12-31T23:59:60 thus becomes midnight of
    // 2017-01-01.
    carried += sec / 60 * 60;
    sec %= 60;
  }
  TDateTime v;
  if (!EncodeDateTimeFits(year, month, day, h, mi, sec, ms, v)) DateError(s, kind);
  return v + static_cast<double>(carried) / 86400.0;
}

std::string DateTimeToStrFits(int kind, TDateTime v) {
  int y, m, d, h, mi, s, ms;
  DecodeDateTimeFits(v, y, m, d, h, mi, s, ms);
  auto z = [](int x, int n) { return IntToStrZero(static_cast<uint16_t>(x), n); };
  std::string date = z(y, 4) + "-" + z(m, 2) + "-" + z(d, 2);
  std::string time = z(h, 2) + ":" + z(mi, 2) + ":" + z(s, 2) + "." + z(ms, 3);
  if (kind == 10) return date;
  if (kind == 11) return time;
  return date + "T" + time;
}

bool IsSexagesimalText(const std::string& s) {
  // Trimming comes first because a blank inside the text is a separator and one at the ends is
  // not. A minus is not listed, as it is a sign here.
  return FitsTrim(s).find_first_of(" :/\\") != std::string::npos;
}

TSexagesimal StrToSexagesimal(const std::string& s) {
  std::string t = FitsTrim(s);
  std::vector<std::string> p;
  static const char* word = "II Equatorial coordinate system";
  auto fail = [&]() { throw EFitsStringException(FitsFormatMsg(fitsmsg::kConvert, {t, word}), 2008); };
  if (SplitParts(t, " :/\\", 3, p) < 3) fail();
  TSexagesimal a;
  // The sign is read from the text because "-00" converts to plain 0; -00:30:00 must still give
  // -0.5.
  a.Negative = p[0][0] == '-';
  int64_t deg = StrToInteger(p[0]);
  if (deg < 0) deg = -deg;
  if (deg > 65535) fail();
  a.Degrees = static_cast<uint16_t>(deg);
  int64_t m = StrToInteger(p[1]);
  if (m < 0 || m > 60) fail();
  a.Minutes = static_cast<uint16_t>(m);
  a.Seconds = StrToFloatDot(p[2]);
  if (!(a.Seconds >= 0 && a.Seconds <= 60)) fail();
  return a;
}

long double SexagesimalToDecimal(const TSexagesimal& a) {
  long double v = (a.Degrees * 3600.0L + a.Minutes * 60.0L + a.Seconds) / 3600.0L;
  return a.Negative ? -v : v;
}

TSexagesimal DecimalToSexagesimal(long double x) {
  TSexagesimal a;
  a.Negative = !(x >= 0);
  long double ax = std::fabs(x);
  // Such values come back with zero fields and only the sign set, since the cast to 16 bits below
  // needs a number in range.
  if (!std::isfinite(ax) || ax > 65535) return a;
  a.Degrees = static_cast<uint16_t>(ax);
  long double m = (ax - a.Degrees) * 60;
  a.Minutes = static_cast<uint16_t>(m);
  // Passing through "%g" rounds to six significant digits and drops binary noise, such as
  // 29.9999999 for 30. The result can be exactly 60, which SexagesimalToStr carries onward.
  a.Seconds = StrToFloatDot(FloatToStrFmt(false, "%g", (m - a.Minutes) * 60));
  return a;
}

std::string SexagesimalToStr(const TSexagesimal& a, bool sign, int degDigits, int decimals) {
  // Seconds that round up to 60 carry into the minutes, and minutes into the degrees.
  std::string sec = FloatToStrFix(false, 2, decimals, a.Seconds);
  unsigned deg = a.Degrees, min = a.Minutes;
  // The test reads the rounded text, not the number: 12:59:59.96 with one decimal prints 60.0 and
  // so becomes 13:00:00.0.
  if (StrToFloatDot(sec) >= 60) {
    sec = FloatToStrFix(false, 2, decimals, 0);
    if (++min >= 60) min -= 60, ++deg;
  }
  std::string t = IntToStrZero(static_cast<uint16_t>(deg), degDigits);
  if (a.Negative) t = "-" + t;
  else if (sign) t = "+" + t;
  return t + ":" + IntToStrZero(static_cast<uint16_t>(min), 2) + ":" + sec;
}

void CheckRa(long double x) {
  // Written as a negated range so that NaN, which fails each comparison, is refused too. Both 0
  // and 360 are accepted.
  if (!(x >= 0 && x <= 360))
    throw EFitsStringException(FitsFormatMsg(fitsmsg::kIncorrectValue, {x, "Right Ascension"}), 2009);
}

void CheckDe(long double x) {
  if (!(x >= -90 && x <= 90))
    throw EFitsStringException(FitsFormatMsg(fitsmsg::kIncorrectValue, {x, "Declination"}), 2010);
}

namespace {
long double ReadAngle(const std::string& s) {
  return IsSexagesimalText(s) ? SexagesimalToDecimal(StrToSexagesimal(s)) : StrToFloatDot(s);
}
}  // namespace

long double StrToRa(const std::string& s, TCoordMeasur measure) {
  long double v = ReadAngle(s);
  // In hour measure only values below 24 are scaled to degrees: 12.5 becomes 187.5, while 30 is
  // taken as degrees already.
  if (measure == cmHour && v < 24) v *= 15;
  CheckRa(v);
  return v;
}

long double StrToDe(const std::string& s) {
  long double v = ReadAngle(s);
  CheckDe(v);
  return v;
}

std::string RaToStr(int prec, TCoordNotate notate, TCoordMeasur measure, long double x) {
  CheckRa(x);
  int digits = 3;
  if (measure == cmHour) {
    x /= 15;
    digits = 2;
    // An hour spans 15 degrees, so one more decimal keeps at least the same resolution.
    if (prec != 0) ++prec;
  }
  if (notate == cmDecimal) return FloatToStrFix(false, digits, prec, x);
  // With prec 4 in hours, 187.5 becomes 12.5, prec becomes 5, and two decimals are left for the
  // seconds: 12:30:00.00.
  return SexagesimalToStr(DecimalToSexagesimal(x), false, digits, prec > 3 ? prec - 3 : 0);
}

std::string DeToStr(int prec, TCoordNotate notate, long double x) {
  CheckDe(x);
  if (notate == cmDecimal) return FloatToStrFix(true, 2, prec, x);
  // The sign is written for positive values as well: 0.5 with prec 4 gives +00:30:00.0.
  return SexagesimalToStr(DecimalToSexagesimal(x), true, 2, prec > 3 ? prec - 3 : 0);
}
