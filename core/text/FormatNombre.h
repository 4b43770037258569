#pragma once
// Writing numbers: significant digits with trailing zeros kept, powers of ten as "·10" with superscript
// exponents, uncertainties, angles as fractions of pi, probabilities, durations and the number formats of
// quantities. Display texts use reglages().SeparateurDecimal; the ...Point routines always write '.'.
#include <array>
#include <string>
#include <string_view>

#include "text/TypesVex.h"

// ⁰ ¹ ² ³ ⁴ ⁵ ⁶ ⁷ ⁸ ⁹ (UTF-8), then the superscript signs.
extern const std::array<std::string_view, 10> ChiffresExposant;
inline constexpr std::string_view ExposantPlus = "\u207A";
inline constexpr std::string_view ExposantMoins = "\u207B";

// 0-9 for a superscript digit, -1 for any other character.
int ChiffreExposant(char32_t c);
// 0-9 for an ASCII or superscript digit, 0 for anything else.
int ValeurChiffre(char32_t c);
// n in superscripts; 0 gives an empty text.
std::string IntToStrExposant(int n);

// The texts below are empty for NaN and infinite values.
std::string formatChiffres(int n, double x);
std::string formatChiffresComplet(int n, double x);
std::string formatReel(double x);   // ChiffresSignif digits
std::string formatReel3(double x);  // 3 digits
std::string formatIncertitude(double x);
// x in the user's angle unit, as a fraction of pi (radians) or in whole degrees.
std::string formatAnglePi(double x);
std::string formatProba(double p);
// Axis label of a duration in seconds: 1j1h, 1h1, 5.
std::string formatLongueDuree(double x);

// Shortest text that reads back the same double, '.' as separator; "NAN", "INF", "-INF" otherwise.
std::string FloatToStrPoint(double x);
// Four significant digits, exponent of at least two digits, '.' as separator.
std::string FloatToStrPoint4(double x);

std::string FormatSelonGenre(TnombreFormat format, int precision, double x);
