/*
 * Checks what SetNomUnite makes of a unit text: power of ten, exponents, kind, particular parts,
 * naming flags and normalised spelling. One table holds accepted texts and the other refused ones,
 * each case starting from a new Tunite. Accepted texts are parsed again from their normalised form
 * to prove the result stable. The remaining tests reuse a unit, because a parse must clear what
 * the previous text left while keeping the quantity's name and format. Global settings are reset
 * before each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/Reglages.h"
#include "numeric/Vecteur.h"
#include "OutilsTestUnite.h"
#include "units/Unite.h"

namespace {

struct CasTexte {
  const char* texte;
  // Power of ten against the SI unit, with the kilogram as base, so kg is 0. Prefix and unit add
  // up: mbar is -3 + 5 = 2, and mmol/L is -3 + 3 = 0.
  int puissance;
  // Exponents in the order m, kg, s, A, K, mol, cd.
  Exp7 dim;
  TuniteSansDim sansDim;
  // Hours, minutes, turns and astronomical units have no power of ten to express them, so they are
  // counted here. kWh keeps the 3 of its k, and its hour shows as part 1 beside the second
  // exponent.
  Exp6 part;
  // Goes with uniteImposee in the table except for kg, which sets this flag alone.
  bool prefixeImpose;
  bool uniteImposee;
  bool celsius;
  // Digits and signs after a symbol become superscripts and a caret stays, so m/s2 gives m/s² and
  // m^-1 gives m^⁻¹. The digits of a leading 1E3 are left as typed, and a name such as Meter is
  // replaced by its symbol.
  const char* normalise;
};

const CasTexte Cas[] = {
    // found whole in the table: the table's text, no naming flags
    {"N/m", 0, {0, 1, -2, 0, 0, 0, 0}, tuVide, {}, false, false, false, "N/m"},
    {"W/m.K", 0, {1, 1, -3, 0, -1, 0, 0}, tuVide, {}, false, false, false, "W/m.K"},
    {"J/kg.K", 0, {2, 0, -2, 0, -1, 0, 0}, tuVide, {}, false, false, false, "J/kg.K"},
    {"Meter", 0, {1, 0, 0, 0, 0, 0, 0}, tuVide, {}, false, false, false, "m"},
    {"METER", 0, {1, 0, 0, 0, 0, 0, 0}, tuVide, {}, false, false, false, "m"},
    {"Ohm", 0, {2, 1, -3, -2, 0, 0, 0}, tuVide, {}, false, false, false, "\u03a9"},
    {" m ", 0, {1, 0, 0, 0, 0, 0, 0}, tuVide, {}, false, false, false, "m"},
    {"mol/L", 3, {-3, 0, 0, 0, 0, 1, 0}, tuVide, {}, false, false, false, "mol/L"},
    {"\u00b0C", 0, {0, 0, 0, 0, 1, 0, 0}, tuVide, {}, false, false, true, "\u00b0C"},
    {"\u00c5", -10, {1, 0, 0, 0, 0, 0, 0}, tuVide, {}, false, false, false, "\u00c5"},
    {"ua", 0, {1, 0, 0, 0, 0, 0, 0}, tuVide, {0, 0, 0, 0, 0, 1}, false, false, false, "ua"},
    {"tr", 0, {}, tuTour, {0, 0, 0, 1, 0, 0}, false, false, false, "tr"},
    {"h", 0, {0, 0, 1, 0, 0, 0, 0}, tuVide, {0, 1, 0, 0, 0, 0}, false, false, false, "h"},
    {"min", 0, {0, 0, 1, 0, 0, 0, 0}, tuVide, {0, 0, 1, 0, 0, 0}, false, false, false, "min"},
    {"%", -2, {}, tuPourCent, {}, false, false, false, "%"},
    {"cd", 0, {0, 0, 0, 0, 0, 0, 1}, tuVide, {}, false, false, false, "cd"},
    // parsed factor by factor, then named after the first table unit of the same dimension
    {"kg/s\u00b2", 0, {0, 1, -2, 0, 0, 0, 0}, tuVide, {}, true, true, false, "kg/s\u00b2"},
    {"kg", 0, {0, 1, 0, 0, 0, 0, 0}, tuVide, {}, true, false, false, "kg"},
    {"km", 3, {1, 0, 0, 0, 0, 0, 0}, tuVide, {}, true, true, false, "km"},
    {"mmol/L", 0, {-3, 0, 0, 0, 0, 1, 0}, tuVide, {}, true, true, false, "mmol/L"},
    {"1E3m", 3, {1, 0, 0, 0, 0, 0, 0}, tuVide, {}, true, true, false, "1E3m"},
    {"1E-3kg", -3, {0, 1, 0, 0, 0, 0, 0}, tuVide, {}, true, true, false, "1E-3kg"},
    {"1E+2s", 2, {0, 0, 1, 0, 0, 0, 0}, tuVide, {}, true, true, false, "1E+2s"},
    {"m/s2", 0, {1, 0, -2, 0, 0, 0, 0}, tuVide, {}, false, false, false, "m/s\u00b2"},
    {"m^-1", 0, {-1, 0, 0, 0, 0, 0, 0}, tuVide, {}, true, true, false, "m^\u207b\u00b9"},
    {"m^2", 0, {2, 0, 0, 0, 0, 0, 0}, tuVide, {}, false, false, false, "m^\u00b2"},
    {"m+2", 0, {2, 0, 0, 0, 0, 0, 0}, tuVide, {}, false, false, false, "m\u207a\u00b2"},
    {"m.s-1", 0, {1, 0, -1, 0, 0, 0, 0}, tuVide, {}, false, false, false, "m.s\u207b\u00b9"},
    {"m*s\u207b\u00b9", 0, {1, 0, -1, 0, 0, 0, 0}, tuVide, {}, false, false, false, "m*s\u207b\u00b9"},
    {"hPa", 2, {-1, 1, -2, 0, 0, 0, 0}, tuVide, {}, true, true, false, "hPa"},
    {"mbar", 2, {-1, 1, -2, 0, 0, 0, 0}, tuVide, {}, true, true, false, "mbar"},
    {"kWh", 3, {2, 1, -2, 0, 0, 0, 0}, tuVide, {0, 1, 0, 0, 0, 0}, true, true, false, "kWh"},
    {"Nm", 0, {2, 1, -2, 0, 0, 0, 0}, tuVide, {}, true, true, false, "Nm"},
    {"km/h", 3, {1, 0, -1, 0, 0, 0, 0}, tuVide, {0, -1, 0, 0, 0, 0}, false, false, false, "km/h"},
    {"mA.h", -3, {0, 0, 1, 1, 0, 0, 0}, tuVide, {0, 1, 0, 0, 0, 0}, true, true, false, "mA.h"},
    {"\u00b5F", -6, {-2, -1, 4, 2, 0, 0, 0}, tuVide, {}, true, true, false, "\u00b5F"},
    {"\u03bcF", -6, {-2, -1, 4, 2, 0, 0, 0}, tuVide, {}, true, true, false, "\u03bcF"},
    {"mL", -6, {3, 0, 0, 0, 0, 0, 0}, tuVide, {}, true, true, false, "mL"},
    {"Pa.s", 0, {-1, 1, -1, 0, 0, 0, 0}, tuVide, {}, true, true, false, "Pa.s"},
    {"1/s", 0, {0, 0, -1, 0, 0, 0, 0}, tuVide, {}, true, true, false, "1/s"},
    {"rad/s", 0, {0, 0, -1, 0, 0, 0, 0}, tuRadian, {}, false, false, false, "rad/s"},
    {"\u00b0/s", 0, {0, 0, -1, 0, 0, 0, 0}, tuDegre, {}, false, false, false, "\u00b0/s"},
    {"tr/min", 0, {0, 0, -1, 0, 0, 0, 0}, tuTour, {0, 0, -1, 1, 0, 0}, false, false, false, "tr/min"},
    {"h\u00b2", 0, {0, 0, 2, 0, 0, 0, 0}, tuVide, {0, 2, 0, 0, 0, 0}, false, false, false, "h\u00b2"},
    {"m/m", 0, {}, tuVide, {}, true, true, false, "m/m"},
    // a letter that could be a prefix but leaves no symbol is read as the symbol's first letter
    {"cd/m\u00b2", 0, {-2, 0, 0, 0, 0, 0, 1}, tuVide, {}, false, false, false, "cd/m\u00b2"},
    {"mcd", -3, {0, 0, 0, 0, 0, 0, 1}, tuVide, {}, true, true, false, "mcd"},
    {"Pl.m", 0, {0, 1, -1, 0, 0, 0, 0}, tuVide, {}, false, false, false, "Pl.m"},
};

struct CasRefuse {
  const char* texte;
  const char* normalise;  // the text as far as it was normalised
};

// Refusals include two-digit exponents, signs or carets without a digit, empty factors, a power
// with no unit and unknown symbols. Totals must also fit eight bits: 1E120Ym would need 120 + 24 =
// 144, and m⁹ fifteen times over makes 135, both above 127. Bytes that are not valid UTF-8 turn
// into U+FFFD in the stored text.
const CasRefuse Refuses[] = {
    {"m\u00b9\u00b2", "m\u00b9\u00b2"},
    {"kg/", "kg/"},
    {"m^", "m^"},
    {"m-", "m-"},
    {"m^-", "m^-"},
    {"1E", "1E"},
    {"1E3", "1E3"},
    {"1E+m", "1E+m"},
    {"1Em", "1Em"},
    {"1E-3-2m", "1E-3-2m"},
    {"1E999m", "1E999m"},
    {"1E120Ym", "1E120Ym"},
    {"xyz", "xyz"},
    {"litre", "litre"},
    {"m//s", "m//s"},
    {"m.", "m."},
    {"m/s2x", "m/s\u00b2x"},
    {"kBq", "kBq"},
    {"\xff\xfem", "\ufffd\ufffdm"},
    {"m\xf5\x94\xb1\xb1", "m\ufffd\ufffd\ufffd\ufffd"},  // an invalid lead byte, then three stray continuations
    {"m\u2079m\u2079m\u2079m\u2079m\u2079m\u2079m\u2079m\u2079m\u2079m\u2079m\u2079m\u2079m\u2079m\u2079m\u2079",
     "m\u2079m\u2079m\u2079m\u2079m\u2079m\u2079m\u2079m\u2079m\u2079m\u2079m\u2079m\u2079m\u2079m\u2079m\u2079"},
};

class AnalyseUnite : public ::testing::Test {
protected:
  void SetUp() override { resetReglages(); }
};

}  // namespace

TEST_F(AnalyseUnite, TextsGiveTheirUnits) {
  for (const CasTexte& c : Cas) {
    SCOPED_TRACE(c.texte);
    Tunite u;
    u.SetNomUnite(c.texte);
    EXPECT_TRUE(u.Correct);
    EXPECT_EQ(u.puissance, c.puissance);
    // The factor must always match the power, since both describe the same scale.
    EXPECT_DOUBLE_EQ(u.coeffSI, PuissanceDix(c.puissance));
    EXPECT_EQ(exposants(u), c.dim);
    EXPECT_EQ(u.sansDim, c.sansDim);
    EXPECT_EQ(parties(u), c.part);
    EXPECT_EQ(u.PrefixeImpose, c.prefixeImpose);
    EXPECT_EQ(u.UniteImposee, c.uniteImposee);
    EXPECT_EQ(u.isCelsius, c.celsius);
    // Set for all texts of the table, including those that only name a table unit.
    EXPECT_TRUE(u.UniteDonnee);
    EXPECT_EQ(u.nomUnite(), c.normalise);
  }
}

TEST_F(AnalyseUnite, MalformedTextsLeaveAnInvalidUnitWithoutRaising) {
  for (const CasRefuse& c : Refuses) {
    SCOPED_TRACE(c.texte);
    Tunite u;
    u.nom = "x";
    // Failure is reported through Correct alone, so a caller has to test it after parsing.
    EXPECT_NO_THROW(u.SetNomUnite(c.texte));
    EXPECT_FALSE(u.Correct);
    // A refused text leaves neutral values even where part of it was read, as in 1E-3-2m, so no
    // half-parsed power remains.
    EXPECT_EQ(u.puissance, 0);
    EXPECT_EQ(u.coeffSI, 1.0);
    EXPECT_FALSE(u.UniteImposee);
    EXPECT_FALSE(u.PrefixeImpose);
    EXPECT_EQ(u.nomUnite(), c.normalise);
    // The quantity's name survives a refused unit.
    EXPECT_EQ(u.nom, "x");
    // a new text makes it valid again
    u.SetNomUnite("s");
    EXPECT_TRUE(u.Correct);
    EXPECT_EQ(exposants(u), (Exp7{0, 0, 1, 0, 0, 0, 0}));
  }
}

TEST_F(AnalyseUnite, EmptyTextIsAValidUnitThatWasNotGiven) {
  Tunite u;
  // Gives the unit a power of 3 first, so the blank text that follows has something to clear.
  u.SetNomUnite("km");
  // Blanks alone count as empty: the result is valid, but UniteDonnee is false, unlike after any
  // accepted text in the table.
  u.SetNomUnite("  ");
  EXPECT_TRUE(u.Correct);
  EXPECT_FALSE(u.UniteDonnee);
  EXPECT_EQ(u.nomUnite(), "");
  EXPECT_EQ(u.puissance, 0);
  EXPECT_EQ(u.coeffSI, 1.0);
  EXPECT_EQ(exposants(u), Exp7{});
}

// A Celsius unit given another text must not go on showing °C.
TEST_F(AnalyseUnite, NewTextClearsCelsius) {
  Tunite u;
  u.SetNomUnite("\u00b0C");
  ASSERT_TRUE(u.isCelsius);
  u.SetNomUnite("mK");
  EXPECT_FALSE(u.isCelsius);
  // Milli gives -3 on the kelvin, so the second text is fully applied as well as clearing the
  // flag.
  EXPECT_EQ(u.puissance, -3);
}

// The parse keeps what belongs to the quantity rather than to its unit.
TEST_F(AnalyseUnite, ParseKeepsNameAndFormat) {
  Tunite u;
  u.nom = "v";
  u.FormatU = fFixed;
  u.PrecisionU = 2;
  u.PuissAff = 3;
  // This text is found whole in the table, and taking over the table's unit must not replace the
  // name and format set above.
  u.SetNomUnite("Meter");
  EXPECT_EQ(u.nom, "v");
  EXPECT_EQ(u.FormatU, fFixed);
  EXPECT_EQ(u.PrecisionU, 2);
  EXPECT_EQ(u.PuissAff, 3);
  EXPECT_EQ(u.FnomComplet, "");
}

// Reading the normalised text back gives the same unit.
TEST_F(AnalyseUnite, NormalisedTextReadsBackTheSame) {
  for (const CasTexte& c : Cas) {
    Tunite u, v;
    u.SetNomUnite(c.texte);
    // The second parse starts from the normalised spelling: m/s2 became m/s², which must give the
    // same unit and normalise to itself.
    v.SetNomUnite(u.nomUnite());
    EXPECT_TRUE(UnitesIdentiques(u, v)) << c.texte;
    EXPECT_EQ(parties(u), parties(v)) << c.texte;
    EXPECT_EQ(v.nomUnite(), u.nomUnite()) << c.texte;
  }
}
