/*
 * Checks number-to-text conversion by comparing tables of inputs with exact expected strings. The
 * FormatSeparateur tests run once with '.' and once with ',' as the user's separator; their
 * fixture resets the settings first, and sep() puts the chosen separator into texts written with a
 * point. The other tests have no fixture, so those that depend on the settings reset them
 * themselves. Several checks close the loop with the reading functions: date texts and
 * point-notation doubles must come back as the value that was written.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <string>

#include "base/Reglages.h"
#include "text/FormatNombre.h"
#include "text/LectureNombre.h"
#include "SeparateurFixture.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double Pi = std::numbers::pi;

class FormatSeparateur : public AvecSeparateur {};

TEST_P(FormatSeparateur, FormatChiffres) {
  // n counts significant digits, not decimals. Rounding comes before the choice of notation:
  // 9999.6 at four digits becomes 10000, which no longer fits four digits and so reads 1.000·10⁴.
  // Halves go away from zero (2.5 gives 3, -2.5 gives -3), and negative zero loses its sign.
  const struct {
    int n;
    double x;
    const char* texte;
  } cas[] = {
      {4, 1.5, "1.500"},          {4, 0.5, "0.5000"},          {4, -0.5, "-0.5000"},
      {4, 12, "12.00"},           {4, -12, "-12.00"},          {4, 12345, "1.235·10⁴"},
      {4, 1.5e-7, "1.500·10⁻⁷"},  {3, 2, "2.00"},              {3, 1000, "1.00·10³"},
      {4, 0, "0.000"},            {4, -0.0, "0.000"},          {4, 1234, "1234"},
      {1, 12345, "1·10⁴"},        {4, 9999.6, "1.000·10⁴"},    {4, -1.5e-7, "-1.500·10⁻⁷"},
      {4, 1e100, "1.000·10¹⁰⁰"},  {4, NaN, ""},                {4, Inf, ""},
      {4, -Inf, ""},              {1, 2.5, "3"},               {1, -2.5, "-3"},
      {2, 0.125, "0.13"},         {4, 1234.5, "1235"},
  };
  for (const auto& c : cas) EXPECT_EQ(formatChiffres(c.n, c.x), sep(c.texte)) << c.n << " " << c.x;
  EXPECT_EQ(formatChiffresComplet(4, 1.5), sep("1.500"));
  EXPECT_EQ(formatReel3(2), sep("2.00"));
  EXPECT_EQ(formatReel(1.5), sep("1.500"));
  // formatReel takes its digit count from the settings, so Pi now shows six digits where 1.5
  // showed four above. No restore is needed, as SetUp resets the settings before the next
  // parameterised test.
  reglages().ChiffresSignif = 6;
  EXPECT_EQ(formatReel(Pi), sep("3.14159"));
}

TEST_P(FormatSeparateur, FormatIncertitude) {
  // Two significant digits are kept, with at most 18 decimals: 1.2e-17 still shows its 12 in the
  // last two places, while 1e-30 leaves nothing but zeros. Rounding can add a digit, as when 0.999
  // becomes 1.0.
  const struct {
    double x;
    const char* texte;
  } cas[] = {
      {0.0123456, "0.012"}, {1.23, "1.2"},    {12.3, "12"},      {123, "1.2·10²"},   {0.99, "0.99"},
      {0.999, "1.0"},       {99.7, "1·10²"},  {-0.0123, "-0.012"}, {4.5e-12, "0.0000000000045"},
      {0.125, "0.13"},      {0, "0.000000000000000000"},            {1e-30, "0.000000000000000000"},
      {1.2e-17, "0.000000000000000012"},      {NaN, ""},         {Inf, ""},
  };
  for (const auto& c : cas) EXPECT_EQ(formatIncertitude(c.x), sep(c.texte)) << c.x;
}

TEST_P(FormatSeparateur, AnglesProbabilitesDurees) {
  // The setting decides how formatAnglePi reads its argument, radians here and degrees further
  // down. Inputs such as 1.5708 are only near a fraction of π and must still match it, whereas 0.2
  // lies below π/12 (about 0.262) and shows as 0.
  reglages().AngleEnDegre = false;
  const struct {
    double x;
    const char* texte;
  } radians[] = {
      {1.5708, "π/2"},   {0.2, "0"},           {-0.2, "0"},         {-3.1416, "-π"},      {Pi / 12, "π/12"},
      {Pi / 6, "π/6"},   {Pi / 4, "π/4"},      {Pi / 3, "π/3"},     {2 * Pi / 3, "2π/3"}, {3 * Pi / 4, "3π/4"},
      {5 * Pi / 6, "5π/6"}, {7 * Pi / 6, "7π/6"}, {2 * Pi, "2π"},    {4 * Pi / 3, "4π/3"}, {NaN, ""},
      {Inf, ""},          {1e300, ""},
  };
  for (const auto& c : radians) EXPECT_EQ(formatAnglePi(c.x), c.texte) << c.x;
  reglages().AngleEnDegre = true;
  EXPECT_EQ(formatAnglePi(90), "90");
  EXPECT_EQ(formatAnglePi(-45), "-45");
  EXPECT_EQ(formatAnglePi(5), "0");
  EXPECT_EQ(formatAnglePi(120), "120");

  EXPECT_EQ(formatProba(0.0004), " <0,1%");
  EXPECT_EQ(formatProba(0.001), " <0,1%");
  EXPECT_EQ(formatProba(0.05), " 5 %");
  EXPECT_EQ(formatProba(0.5), " 50 %");
  EXPECT_EQ(formatProba(0.002), sep(" 0.2 %"));
  EXPECT_EQ(formatProba(0.97), " 100 %");
  EXPECT_EQ(formatProba(1), " ???");
  EXPECT_EQ(formatProba(NaN), " ???");

  // Durations are in seconds and keep two units at most, dropping the rest: 3700 is 1 h 1 min 40 s
  // and gives 1h1, 90061 is 1 day 1 h 1 min 1 s and gives 1j1h. A bare number is minutes, so 59.6
  // s rounds up to 1.
  EXPECT_EQ(formatLongueDuree(3700), "1h1");
  EXPECT_EQ(formatLongueDuree(90061), "1j1h");
  EXPECT_EQ(formatLongueDuree(59.6), "1");
  EXPECT_EQ(formatLongueDuree(-3700), "-1h1");
  EXPECT_EQ(formatLongueDuree(NaN), "");
  EXPECT_EQ(formatLongueDuree(1e300), "");
}

TEST_P(FormatSeparateur, FloatToStrPointIgnoresTheUserSeparator) {
  // The texts are compared without sep(), since the point must stay even when the user chose the
  // comma. Digits are as many as the double needs: 0.1 + 0.2 takes all 17. Fifteen integer digits
  // stay plain, while 1e15 goes to the exponent form.
  const struct {
    double x;
    const char* texte;
  } cas[] = {
      {0.5, "0.5"},       {1e20, "1E20"},        {1.5e-7, "1.5E-7"},   {100000, "100000"},
      {0.1 + 0.2, "0.30000000000000004"},        {-0.0, "0"},          {1e15, "1E15"},
      {123456789012345, "123456789012345"},      {0.0001, "0.0001"},   {-2.5, "-2.5"},
      {NaN, "NAN"},       {Inf, "INF"},          {-Inf, "-INF"},
  };
  for (const auto& c : cas) EXPECT_EQ(FloatToStrPoint(c.x), c.texte) << c.x;
  // The four-digit variant differs on non-finite values: it gives an empty text where
  // FloatToStrPoint writes NAN or INF.
  EXPECT_EQ(FloatToStrPoint4(1234.56), "1235");
  EXPECT_EQ(FloatToStrPoint4(12345), "1.235E+04");
  EXPECT_EQ(FloatToStrPoint4(0.5), "0.5");
  EXPECT_EQ(FloatToStrPoint4(1234.5), "1235");
  EXPECT_EQ(FloatToStrPoint4(NaN), "");
  EXPECT_EQ(FloatToStrPoint4(-Inf), "");
}

TEST_P(FormatSeparateur, FormatSelonGenre) {
  // The meaning of precision depends on the format. For fHexa and fBinary it is a width in bits,
  // capped at 16: 12 bits give three hex digits, and 40 bits cut 0x12345 down to 2345h. For fFixed
  // it is the number of decimals, but ten significant digits at most are real, the others being
  // zeros. In degrees 12.99999 is 12°59'59.96", whose rounding must carry through to 13°. Day 0 is
  // 30/12/1899, and for negative days the fraction is still a time going forward, so -1.25 is
  // 29/12/1899 at 06:00.
  const struct {
    TnombreFormat format;
    int precision;
    double x;
    const char* texte;
  } cas[] = {
      {fHexa, 8, 171, "ABh"},
      {fHexa, 12, 171, "0ABh"},
      {fHexa, 16, -1, "FFFFh"},
      {fHexa, 40, 0x12345, "2345h"},
      {fBinary, 4, 5, "0101"},
      {fBinary, 16, -1, "1111111111111111"},
      {fBinary, 3, 2.5, "010"},
      {fDegreMinute, 0, -12.5, "-12°30'"},
      {fDegreMinute, 3, -0.5, "-0°30'"},
      {fDegreMinute, 0, 12 + 30.0 / 60 + 15.0 / 3600, "12°30'15\""},
      {fDegreMinute, 0, 12 + 15.0 / 3600, "12°0'15\""},
      {fDegreMinute, 0, 12.99999, "13°"},
      {fDegreMinute, 0, 45, "45°"},
      {fExponent, 4, 1.5, "1.500"},
      {fExponent, 4, 12345, "1.235·10⁴"},
      {fExponent, 3, -0.00123, "-1.23·10⁻³"},
      {fExponent, 1, 2, "2"},
      {fFixed, 2, 3.14159, "3.14"},
      {fFixed, 3, 2, "2.000"},
      {fFixed, 0, 2.6, "3"},
      {fFixed, 0, 2.5, "3"},
      {fFixed, 1, -0.25, "-0.3"},
      {fFixed, 2, -0.001, "0.00"},
      {fFixed, 12, 1.23456789012345, "1.234567890000"},
      {fFixed, 2, 1e12, "1.000000000·10¹²"},
      {fLongueDuree, 0, 93784, "1j 02:03"},
      {fLongueDuree, 0, 7384, "02:03:04"},
      {fLongueDuree, 0, -7384, "-02:03:04"},
      {fDate, 0, 1, "31/12/1899"},
      {fDate, 0, 45351.75, "29/02/2024"},
      {fDateTime, 0, 0.25, "30/12/1899 06:00:00"},
      {fDateTime, 0, -1.25, "29/12/1899 06:00:00"},
      {fDateTime, 0, 2, "01/01/1900"},
      {fTime, 0, 0.75, "18:00:00"},
      {fDate, 0, 1e9, ""},
      {fDefaut, 9, 1.5, "1.500"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(FormatSelonGenre(c.format, c.precision, c.x), sep(c.texte)) << c.format << " " << c.x;
}

TEST_P(FormatSeparateur, NonFiniteValuesGiveEmptyTextInEveryFormat) {
  // The loop casts each integer from fDefaut to fHexa, so a format declared outside that span
  // would not be covered.
  for (int f = fDefaut; f <= fHexa; ++f)
    for (double x : {NaN, Inf, -Inf})
      for (int precision : {-5, 0, 4, 100}) {
        EXPECT_EQ(FormatSelonGenre(static_cast<TnombreFormat>(f), precision, x), "") << f << " " << x;
        // huge finite values must not reach an integer conversion either
        FormatSelonGenre(static_cast<TnombreFormat>(f), precision, std::copysign(1e300, x));
      }
}

TEST_P(FormatSeparateur, DateTextsReadBack) {
  // The values include the first day of year 1, the last day of year 9999, a negative day with a
  // time, and 23:59:59 on 01/01/2000. All fall on whole seconds, the finest unit the text holds;
  // the tolerance of 1e-9 day is about 0.09 ms.
  for (double jour : {-693593.0, -1.25, 0.0, 1.5, 36526.999988425926, 45351.75, 2958465.0}) {
    std::string t = FormatSelonGenre(fDateTime, 0, jour);
    EXPECT_NEAR(GetFloatFormat(t, fDateTime), jour, 1e-9) << t;
  }
}

TEST(Exposants, SuperscriptDigits) {
  EXPECT_EQ(IntToStrExposant(0), "");
  EXPECT_EQ(IntToStrExposant(-12), "⁻¹²");
  EXPECT_EQ(IntToStrExposant(3), "³");
  EXPECT_EQ(IntToStrExposant(1234567890), "¹²³⁴⁵⁶⁷⁸⁹⁰");
  // The superscripts ¹ ² ³ lie in another Unicode block than the other digits, so their values
  // cannot come from one offset and each is checked.
  const char32_t exposants[] = U"⁰¹²³⁴⁵⁶⁷⁸⁹";
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(ValeurChiffre(exposants[i]), i);
    EXPECT_EQ(ValeurChiffre(U'0' + i), i);
  }
  // Characters that are not digits also read as 0, so a result of 0 does not prove that a digit
  // was there.
  EXPECT_EQ(ValeurChiffre(U'a'), 0);
  EXPECT_EQ(ValeurChiffre(U'⁻'), 0);
}

// Python's format(x, '.{n}g') gives the significant digits; the padding and the superscript exponent are ours.
struct CasChiffres {
  double x;
  int n;
  const char* python;
};
// The included rows must follow the field order x, n, python.
const CasChiffres casChiffres[] = {
#include "ref/chiffres_cas.inc"
};

TEST(FormatChiffres, DigitsAgreeWithPython) {
  resetReglages();
  reglages().SeparateurDecimal = '.';
  for (const auto& c : casChiffres) {
    // Traced on 1.235·10⁴: the mantissa is 1.235, the superscript gives +4, padded to +04, and the
    // joined text 1.235e+04 is what Python writes.
    std::string t = formatChiffres(c.n, c.x);
    // back to the general form: exponent from the superscripts, padding zeros dropped
    std::string mantisse = t, exposant;
    size_t p = t.find("·10");
    if (p != t.npos) {
      mantisse = t.substr(0, p);
      std::u32string e;
      std::string reste = t.substr(p + std::string("·10").size());
      exposant = reste.rfind("⁻", 0) == 0 ? "-" : "+";
      // The position moves on only past a superscript minus or digit, so nothing else may follow
      // ·10. Each of these takes several bytes in UTF-8, hence the steps by string size.
      for (size_t i = 0; i < reste.size();) {
        if (reste.compare(i, std::string("⁻").size(), "⁻") == 0) {
          i += std::string("⁻").size();
          continue;
        }
        for (int d = 0; d < 10; ++d)
          if (reste.compare(i, ChiffresExposant[d].size(), ChiffresExposant[d]) == 0) {
            exposant += static_cast<char>('0' + d);
            i += ChiffresExposant[d].size();
            break;
          }
      }
      // Python writes at least two exponent digits; a sign and one digit make a size of 2, and
      // +100 is left alone.
      if (exposant.size() == 2) exposant.insert(1, "0");
      exposant = "e" + exposant;
    }
    // Without a point the final zeros are part of the integer, as in 1000, and must stay. With
    // one, 2.00 shrinks to "2." and then loses the point.
    if (mantisse.find('.') != mantisse.npos) {
      while (mantisse.back() == '0') mantisse.pop_back();
      if (mantisse.back() == '.') mantisse.pop_back();
    }
    EXPECT_EQ(mantisse + exposant, c.python) << c.x << " " << c.n << " " << t;
  }
}

TEST(FloatToStrPoint, RoundTripsEveryDouble) {
  // A fixed seed gives the same sequence on each run, so a failure can be reproduced.
  std::mt19937_64 gen(20261217);
  for (char s : {'.', ','}) {
    resetReglages();
    reglages().SeparateurDecimal = s;
    for (int i = 0; i < 200000; ++i) {
      // Random bits spread over all exponents, subnormals included, which a uniform range of
      // values would hardly reach. About one pattern in 2048 is NaN or infinite and is skipped.
      double x = std::bit_cast<double>(gen());
      if (!std::isfinite(x)) continue;
      // Equality is exact, with no tolerance, and ASSERT stops at the first failure instead of
      // printing thousands.
      ASSERT_EQ(StrToFloatPoint(FloatToStrPoint(x)), x) << FloatToStrPoint(x);
    }
    for (double x : {std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
                     -std::numeric_limits<double>::min(), 0.1, 1.0 / 3})
      EXPECT_EQ(StrToFloatPoint(FloatToStrPoint(x)), x) << FloatToStrPoint(x);
  }
}

INSTANTIATE_TEST_SUITE_P(Separateurs, FormatSeparateur, ::testing::Values('.', ','), nomSeparateur);

}  // namespace
