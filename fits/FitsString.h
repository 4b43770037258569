// Header card texts: reading a card, conversions of value texts, shaping and writing values.
#pragma once

#include <string>
#include <vector>

#include "FitsCommon.h"

// Card reading and the conversions used at opening.
std::string FitsTrim(const std::string& s);
std::string FitsUpper(const std::string& s);
// Throws with code 2001 for fewer than 80 characters; characters past column 80 are ignored.
TLineItem LineToItemStr(const std::string& line);
std::string UnquoteText(const std::string& s);
// The four converters from here trim their text and throw on failure, with codes 2002 to 2005 in
// this order, instead of returning a default.
bool StrToBol(const std::string& s);
TBitPix StrToBitPix(const std::string& s);
int64_t StrToInteger(const std::string& s);
long double StrToFloatDot(const std::string& s);

// Text shaping.
std::string Spaces(int n);
std::string PadText(const std::string& s, int width);
// Cuts or pads to exactly the width given without its sign; 0 gives an empty text.
std::string FitText(const std::string& s, int width);
// Positions are 1-based: the result is 0 when c is not found or start lies outside the text.
int PosChar(char c, const std::string& s, int start);
std::string QuoteText(const std::string& s, int width);

std::string ItemToLineStr(const TLineItem& item);

// Numbers. The formats are printf-like: %d (with flags, width and precision) for integers, %f %e %g for reals.
std::string BolToStr(bool b);
std::string BitPixToStr(TBitPix b);
std::string IntegerToStr(int64_t v);
std::string IntegerToStrFmt(bool sign, const std::string& fmt, int64_t v);
std::string IntegerToStrPrec(bool sign, int digits, int64_t v);
std::string IntToStrZero(uint16_t v, int digits);
std::string FloatToStrFmt(bool sign, const std::string& fmt, long double v);
std::string FloatToStrFix(bool sign, int intDigits, int decimals, long double v);

// Dates.
enum TFmtShortDate { yymmdd, ddmmyy };
// Judges by length and colons only; the text is not checked until StrToDateTimeFits reads it.
int DateTimeKind(const std::string& s);
TDateTime StrToDateTimeFits(const std::string& s, int kind, TFmtShortDate order);
// Kinds 10 and 11 give the date or the time alone; any other kind gives both, joined by T.
std::string DateTimeToStrFits(int kind, TDateTime v);
int FracToMilliSec(const std::string& digits);
int ExpandYear(int y);
// Platform-like date helpers (days since 1899-12-30).
bool EncodeDateTimeFits(int y, int m, int d, int h, int mi, int s, int ms, TDateTime& out);
void DecodeDateTimeFits(TDateTime v, int& y, int& m, int& d, int& h, int& mi, int& s, int& ms);

// Equatorial coordinates.
enum TCoordNotate { cmDecimal, cmSexagesimal };
enum TCoordMeasur { cmDegree, cmHour };
// The sign is kept apart because -0:30:00 has no negative number to carry it. Degrees holds hours
// when RaToStr works in hours.
struct TSexagesimal {
  bool Negative = false;
  uint16_t Degrees = 0;
  uint16_t Minutes = 0;
  long double Seconds = 0;
};
bool IsSexagesimalText(const std::string& s);
TSexagesimal StrToSexagesimal(const std::string& s);
long double SexagesimalToDecimal(const TSexagesimal& a);
TSexagesimal DecimalToSexagesimal(long double x);
std::string SexagesimalToStr(const TSexagesimal& a, bool sign, int degDigits, int decimals);
void CheckRa(long double x);
void CheckDe(long double x);
long double StrToRa(const std::string& s, TCoordMeasur measure);
// In decimal notation prec counts decimals; in sexagesimal notation three are taken off for the
// seconds. Hours use one more than asked unless prec is 0.
std::string RaToStr(int prec, TCoordNotate notate, TCoordMeasur measure, long double x);
long double StrToDe(const std::string& s);
std::string DeToStr(int prec, TCoordNotate notate, long double x);

// n is the largest number of parts allowed; one more throws with code 2006, while fewer is left to
// the caller to judge.
int SplitParts(const std::string& s, const std::string& separators, int n, std::vector<std::string>& parts);
