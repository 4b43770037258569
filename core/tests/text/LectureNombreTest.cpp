/*
 * Checks the conversion of typed or stored text to numbers, under both decimal separators where
 * the setting matters. Readers that report errors by throwing EGetFloatError are called through
 * lit, which turns the outcome into a value or a message; attendValeur then checks the value, and
 * error cases compare the message. StrToFloatPoint and LitNombrePrefixe do not throw for these
 * inputs but answer bad text with NaN, so they are called directly. In the tables a NaN can
 * therefore mean either a NaN result or an expected error, depending on the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "base/Reglages.h"
#include "text/LectureNombre.h"
#include "text/MessagesTexte.h"
#include "SeparateurFixture.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Pi = std::numbers::pi;

class LectureSeparateur : public AvecSeparateur {};

// Builds nested sums whose value equals the operand count: 3 gives 1+(1+(1)), which is 3.
std::string imbrique(int operandes) {
  std::string t;
  for (int i = 1; i < operandes; ++i) t += "1+(";
  t += "1";
  for (int i = 1; i < operandes; ++i) t += ")";
  return t;
}

// The value, or the message of EGetFloatError.
struct Lu {
  double valeur = NaN;
  std::string message;
};

// f may throw EGetFloatError, which leaves valeur at NaN and fills the message. Other exceptions
// pass through and fail the test.
template <typename F>
Lu lit(F f) {
  Lu r;
  try {
    r.valeur = f();
  } catch (const EGetFloatError& e) {
    r.message = e.what();
  }
  return r;
}

// The message is checked first, because after an error valeur is NaN and would satisfy an expected
// NaN. The tolerance is relative, so an expected 0 must be matched exactly.
void attendValeur(const Lu& r, double attendu, const std::string& texte) {
  EXPECT_EQ(r.message, "") << texte;
  if (std::isnan(attendu)) EXPECT_TRUE(std::isnan(r.valeur)) << texte << " -> " << r.valeur;
  else EXPECT_NEAR(r.valeur, attendu, 1e-12 * std::fabs(attendu)) << texte;
}

struct CasGetFloat {
  std::string texte;
  double valeur;         // when no message
  const char* message;   // nullptr when the text reads
  char seulement = 0;    // 0: both separators, else only this one
};

// The rows fix the grammar. A closing parenthesis may be missing at the end of the text, but an
// extra one is refused. Powers group from the left, so 2^3^2 is 8^2 = 64, and bind tighter than a
// leading minus, so -2^2 is -4. The nesting limit counts pending operations: eleven nested
// operands are refused while fifty plain parentheses around 7 pass. Division by zero and an
// overflowing power give NaN without a message, whereas the literal 1e400 counts as badly written.
const CasGetFloat casGetFloat[] = {
    {"2,5k", 2500, nullptr},
    {"2.5k", 2500, nullptr},
    {"3E", 3e18, nullptr},
    {"1/3", 1.0 / 3, nullptr},
    {"2*-3", -6, nullptr},
    {"(1+2)*3", 9, nullptr},
    {"(1+2", 3, nullptr},
    {"1+2)", 0, MsgNombreMalEcrit},
    {"", 0, MsgExpressionVide},
    {" \t ", 0, MsgExpressionVide},
    {"2π", 0, MsgNombreMalEcrit},
    {"pi/2", Pi / 2, nullptr},
    {"PI", Pi, nullptr},
    {"π", Pi, nullptr},
    {"Π", Pi, nullptr},
    {"px", 0, MsgPi},
    {"ππ", 0, MsgPi},
    {std::string(33, 'p'), 0, MsgIdentificateurTropLong},
    {"1/0", NaN, nullptr},
    {"0/0", NaN, nullptr},
    {"2^1024", NaN, nullptr},
    {imbrique(10), 10, nullptr},
    {imbrique(11), 0, MsgExpressionTropCompliquee},
    {std::string(50, '(') + "7" + std::string(50, ')'), 7, nullptr},
    {".5", 0.5, nullptr, '.'},
    {".5", 0, MsgManqueParentheseOuvrante, ','},
    {"10⁻³", 0.001, nullptr},
    {"3·10⁻⁴", 3e-4, nullptr},
    {"2³·4²", 128, nullptr},
    {"2⁺³", 8, nullptr},
    {"m²", 0, MsgManqueParentheseOuvrante},
    {"-2^2", -4, nullptr},
    {"2^3^2", 64, nullptr},
    {"--3", 3, nullptr},
    {"-(2)", -2, nullptr},
    {"2 . 5 k", 2500, nullptr},
    {"1e3", 1000, nullptr},
    {"1E+3", 1000, nullptr},
    {"3e", 0, MsgNombreMalEcrit},
    {"2*-(3)", 0, MsgNombreMalEcrit},
    {"5µ", 5e-6, nullptr},
    {"5m", 5e-3, nullptr},
    {"2h", 200, nullptr},
    {"3∙2", 6, nullptr},
    {"3⋅2", 6, nullptr},
    {"1+", 0, MsgManqueParentheseOuvrante},
    {"(", 0, MsgManqueParentheseOuvrante},
    {"(2]", 0, MsgManqueParentheseFermante},
    {"2(", 0, MsgNombreMalEcrit},
    {"1e400", 0, MsgNombreMalEcrit},
    {"x", 0, MsgManqueParentheseOuvrante},
};

TEST_P(LectureSeparateur, GetFloatCases) {
  for (const auto& c : casGetFloat) {
    // A few texts read differently under the two separators; such a row runs only for the one it
    // names.
    if (c.seulement != 0 && c.seulement != GetParam()) continue;
    Lu r = lit([&] { return GetFloat(c.texte); });
    if (c.message) EXPECT_EQ(r.message, c.message) << c.texte;
    else attendValeur(r, c.valeur, c.texte);
  }
}

// Texts generated with their values computed by Python on the equivalent ASCII expression.
struct CasReference {
  const char* texte;
  double valeur;
};
const CasReference casReference[] = {
#include "ref/getfloat_cas.inc"
};

// The expected values do not depend on the separator, so the same rows must hold in both runs.
TEST_P(LectureSeparateur, GetFloatAgreesWithPython) {
  for (const auto& c : casReference) attendValeur(lit([&] { return GetFloat(c.texte); }), c.valeur, c.texte);
}

TEST(GetFloat, DeepParenthesesAreRefusedNotRecursed) {
  // This test has no fixture and so resets the settings itself. With 100000 open parentheses, one
  // recursive call for each could exhaust the stack; the refusal has to come as an ordinary
  // message.
  resetReglages();
  Lu r = lit([] { return GetFloat(std::string(100000, '(') + "1"); });
  EXPECT_EQ(r.message, MsgExpressionTropCompliquee);
}

TEST_P(LectureSeparateur, StrToFloatPointReadsEitherNotation) {
  // Point and comma are equally valid whatever the setting, but one text may hold a single
  // separator. The whole text must be a number, apart from spaces around it: prefixes, hexadecimal
  // and the words INF and NAN all give NaN. Too large a value gives NaN, too small a one gives 0.
  // The last row has 80 zeros before its digit, so a long text must not be cut.
  const struct {
    std::string texte;
    double valeur;
  } cas[] = {
      {"2.5", 2.5},      {"2,5", 2.5},       {"+3.5", 3.5},     {" -1.25e3 ", -1250},  {".5", 0.5},
      {"5.", 5},         {"-,5", -0.5},      {"1E20", 1e20},    {"1e-400", 0},          {"+Inf", NaN},
      {"inf", NaN},      {"-INF", NaN},      {"nan", NaN},      {"NAN", NaN},           {"1,234,567", NaN},
      {"1.5,3", NaN},    {"1,5.3", NaN},     {"", NaN},         {"-", NaN},             {"+-3", NaN},
      {"--3", NaN},      {"1e400", NaN},     {"2E", NaN},       {"1e+", NaN},           {"0x10", NaN},
      {"12k", NaN},      {"1 2", NaN},       {"0," + std::string(80, '0') + "1", 1e-81},
  };
  for (const auto& c : cas) {
    double v = StrToFloatPoint(c.texte);
    if (std::isnan(c.valeur)) EXPECT_TRUE(std::isnan(v)) << c.texte << " -> " << v;
    else EXPECT_DOUBLE_EQ(v, c.valeur) << c.texte;
  }
  // EXPECT_DOUBLE_EQ takes 0 and -0 as equal, so the sign kept by an underflow needs its own
  // check.
  EXPECT_TRUE(std::signbit(StrToFloatPoint("-1e-400")));
}

TEST(PrefixeSI, FinalLetterBecomesExponent) {
  // The two functions differ in what must precede the letter: the first converts any final prefix,
  // even k alone into E+3, while the second wants a digit right before it and leaves 2.k and ak as
  // they are. Both Unicode forms of µ are accepted.
  const struct {
    std::string texte, exposant, nombre;  // after PrefixeSIVersExposant, after PrefixeSIVersExposantNombre
  } cas[] = {
      {"2.5k", "2.5E+3", "2.5E+3"}, {"3E", "3E+18", "3E+18"}, {"5µ", "5E-6", "5E-6"},
      {"5\u03BC", "5E-6", "5E-6"},  {"2c", "2E-2", "2E-2"},   {"7d", "7E-1", "7E-1"},
      {"1h", "1E+2", "1E+2"},       {"9Y", "9E+24", "9E+24"}, {"4y", "4E-24", "4E-24"},
      {"k", "E+3", "k"},            {"ak", "aE+3", "ak"},     {"2.k", "2.E+3", "2.k"},
      {"2.5", "2.5", "2.5"},        {"", "", ""},             {"2x", "2x", "2x"},
  };
  for (const auto& c : cas) {
    // Both functions rewrite their argument in place, so each gets its own copy.
    std::string a = c.texte, b = c.texte;
    PrefixeSIVersExposant(a);
    PrefixeSIVersExposantNombre(b);
    EXPECT_EQ(a, c.exposant) << c.texte;
    EXPECT_EQ(b, c.nombre) << c.texte;
  }
}

TEST_P(LectureSeparateur, LitNombrePrefixe) {
  const struct {
    std::string texte;
    bool lu;
    double valeur;
  } cas[] = {
      {"2.5k", true, 2500}, {",5", true, 0.5}, {"E3", true, 1000}, {"e", false, 0}, {"-3m", true, -0.003},
      {"", false, 0},       {"k", false, 0},   {"1e", false, 0},   {"+2", true, 2},  {" 4 ", true, 4},
  };
  for (const auto& c : cas) {
    // Starting from 0 shows that a failed read really writes NaN into v.
    double v = 0;
    std::string t = c.texte;
    // Only points are replaced, so the ",5" row keeps its comma in both runs: a leading comma is
    // read even when the point is chosen.
    if (GetParam() == ',') std::replace(t.begin(), t.end(), '.', ',');
    EXPECT_EQ(LitNombrePrefixe(t, v), c.lu) << c.texte;
    if (c.lu) EXPECT_DOUBLE_EQ(v, c.valeur) << c.texte;
    else EXPECT_TRUE(std::isnan(v)) << c.texte;
  }
  // the other notation is the locale conversion's error, as in the typed field it never reaches it
  double v;
  EXPECT_FALSE(LitNombrePrefixe(GetParam() == ',' ? "1.5" : "1,5", v));
}

TEST_P(LectureSeparateur, DureesEtAngles) {
  // Without a day part the fields align on the right, so 4:05 is 4 min 5 s = 245. After j they
  // start at hours: 2j 03:04 is 172800 + 10800 + 240 = 183840. A day count that cannot be read
  // counts as 0, as in xj5, which is five hours.
  const struct {
    std::string texte;
    double valeur;  // NaN: Nombre mal écrit
  } durees[] = {
      {"2j3:04:05", 183845}, {"3:04:05", 11045}, {"4:05", 245},    {"90", 90},     {"1,5", 1.5},
      {"1.5", 1.5},          {"2j", 172800},     {"2j 03:04", 183840}, {"xj5", 18000}, {"-90", -90},
      {"x", NaN},            {"1:a", NaN},       {"1:2:3:4", NaN}, {"", NaN},      {":30", NaN},
  };
  for (const auto& c : durees) {
    Lu r = lit([&] { return LongueDureeVersSecondes(c.texte); });
    if (std::isnan(c.valeur)) EXPECT_EQ(r.message, MsgNombreMalEcrit) << c.texte;
    else attendValeur(r, c.valeur, c.texte);
  }
  // Only the last field given may have a fraction: 1°30.5' reads but 1.5°30' is refused. A number
  // without a mark takes the unit after the previous one, so 12°30 means 30 minutes. The sign
  // before the degrees applies to the whole angle.
  const struct {
    std::string texte;
    double valeur;
  } angles[] = {
      {"12°30'15.9\"", 12 + 30.0 / 60 + 15.9 / 3600},
      {"12°30'15,9\"", 12 + 30.0 / 60 + 15.9 / 3600},
      {"12°30'15''", 12 + 30.0 / 60 + 15.0 / 3600},
      {"-0°30'", -0.5},
      {"12.5°", 12.5},
      {"12,5°", 12.5},
      {"-12°30'", -12.5},
      {"30'", 0.5},
      {"12°30", 12.5},
      {"12°30'15", 12 + 30.0 / 60 + 15.0 / 3600},
      {"1°30.5'", 1 + 30.5 / 60},
      {"12°x", NaN},
      {"1.5°30'", NaN},
      {"12°-30'", NaN},
      {"°30'", NaN},
      {"1\"2", NaN},
      {"1°2°", NaN},
      {"'", NaN},
  };
  for (const auto& c : angles) {
    Lu r = lit([&] { return DegreMinSecTexteVersDecimal(c.texte); });
    if (std::isnan(c.valeur)) EXPECT_EQ(r.message, MsgNombreMalEcrit) << c.texte;
    else attendValeur(r, c.valeur, c.texte);
  }
}

TEST(DegreMinSec, SeparateFields) {
  resetReglages();
  // The sign has to come from the text, since the number -0 compares equal to 0 and would give
  // +0.5.
  EXPECT_DOUBLE_EQ(DegreMinSecVersDecimal("-0", "30", "0"), -0.5);
  EXPECT_DOUBLE_EQ(DegreMinSecVersDecimal("12", "30", "15,5"), 12 + 30.0 / 60 + 15.5 / 3600);
  EXPECT_DOUBLE_EQ(DegreMinSecVersDecimal("-12", "30", "0"), -12.5);
  EXPECT_THROW(DegreMinSecVersDecimal("1x", "0", "0"), EGetFloatError);
  EXPECT_THROW(DegreMinSecVersDecimal("1", "", "0"), EGetFloatError);
  // Unreadable seconds give NaN, unlike the bad degrees and minutes above, which throw.
  EXPECT_TRUE(std::isnan(DegreMinSecVersDecimal("1", "2", "x")));
}

TEST_P(LectureSeparateur, GetFloatFormatDispatch) {
  // Under fDefaut a text with colons is read as degrees, minutes and seconds, and other texts go
  // through the expression reader. A two-digit year 00 means 2000. fDate refuses a time and fTime
  // refuses a date, but fDateTime takes a time alone as a fraction of day 0. Before day 0 the time
  // is subtracted, so 29/12/1899 06:00 is -1.25.
  const struct {
    TnombreFormat format;
    std::string texte;
    double valeur;  // NaN: Nombre mal écrit
  } cas[] = {
      {fDefaut, "12:30:15", 12 + 30.0 / 60 + 15.0 / 3600},
      {fDegreMinute, "-0:30", -0.5},
      {fDefaut, "2,5k", 2500},
      {fFixed, "1/4", 0.25},
      {fLongueDuree, "3:04:05", 11045},
      {fDate, "31/12/1899", 1},
      {fDate, "01/01/2000", 36526},
      {fDate, "1/3/00", 36586},
      {fDateTime, "30/12/1899 06:00", 0.25},
      {fDateTime, "29/12/1899 06:00", -1.25},
      {fDateTime, "18:00:00", 0.75},
      {fTime, "12:00", 0.5},
      {fDate, "29/02/2023", NaN},
      {fDate, "29/02/2024", 45351},
      {fDate, "01/13/2000", NaN},
      {fDate, "01/01/2000 10:00", NaN},
      {fTime, "25:00", NaN},
      {fTime, "01/01/2000", NaN},
      {fDateTime, "", NaN},
  };
  for (const auto& c : cas) {
    Lu r = lit([&] { return GetFloatFormat(c.texte, c.format); });
    if (std::isnan(c.valeur)) EXPECT_EQ(r.message, MsgNombreMalEcrit) << c.texte;
    else attendValeur(r, c.valeur, c.texte);
  }
  // The precise message of the expression reader must survive the dispatch and not turn into the
  // general one for a badly written number.
  EXPECT_EQ(lit([] { return GetFloatFormat("px", fDefaut); }).message, MsgPi);
}

INSTANTIATE_TEST_SUITE_P(Separateurs, LectureSeparateur, ::testing::Values('.', ','), nomSeparateur);

}  // namespace
