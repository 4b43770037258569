/*
 * Checks the texts a Tunite displays: unit names with prefixes or powers of ten, values with units
 * and uncertainties, slopes, axis labels, and the units of derivatives and rates. Two builders
 * feed the tests: inferee writes exponents and power directly, while donnee goes through the text
 * parser. Most tests run a table through one method and compare exact strings. The brochure test
 * also goes the other way, parsing the displayed text and comparing exponents and power. Settings
 * are global, so the fixture resets them and fixes the decimal separator before each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "base/Reglages.h"
#include "OutilsTestUnite.h"
#include "text/FormatNombre.h"
#include "text/Utilitaires.h"
#include "units/AffichageUnite.h"
#include "units/Unite.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// A unit as the inference leaves it: exponents and power of ten, no text, not given.
Tunite inferee(Exp7 e, int puissance = 0, Exp6 parts = {}, TuniteSansDim genre = tuVide) {
  Tunite u;
  // The seven exponents stand in the order m, kg, s, A, K, mol, cd, so {1, 0, -1, 0, 0, 0, 0} is a
  // speed.
  for (int i = 0; i < 7; ++i) u.Dimension[i] = static_cast<int8_t>(e[i]);
  // Parts mark particular units on top of the exponents: index 1 is the hour, 2 the minute, 3 the
  // turn, 5 the astronomical unit. An hour therefore needs both part 1 and a second exponent,
  // otherwise NomAff raises.
  for (int i = 0; i < 6; ++i) u.DimensionPart[i] = static_cast<int8_t>(parts[i]);
  u.puissance = static_cast<int8_t>(puissance);
  // Must stay equal to ten to the power puissance, the same relation the parser keeps.
  u.coeffSI = std::pow(10.0, puissance);
  u.sansDim = genre;
  return u;
}

// A text that is no unit, such as "xyz", gives a Tunite whose Correct is false instead of an
// exception, which several tables below rely on.
Tunite donnee(const char* texte, const char* nom = "") {
  Tunite u;
  u.SetNomUnite(texte);
  u.nom = nom;
  return u;
}

class AffichageUnite : public ::testing::Test {
protected:
  void SetUp() override {
    resetReglages();
    reglages().SeparateurDecimal = '.';
  }
};

}  // namespace

TEST_F(AffichageUnite, PrefixTables) {
  for (int e = -30; e <= 30; ++e) {
    // Besides the multiples of three from -18 to 18, only 2, -1 and -2 count as prefixes; 1 does
    // not.
    const bool attendu = (e % 3 == 0 && e >= -18 && e <= 18) || e == 2 || e == -1 || e == -2;
    EXPECT_EQ(PrefixeValide(e), attendu) << e;
    // Zero is a valid power but is left out of the letter check.
    if (e != 0) {
      EXPECT_EQ(LettrePrefixe(e).empty(), !attendu) << e;
    }
  }
  EXPECT_EQ(LettrePrefixe(-6), "\u00B5");
  EXPECT_EQ(NomsSansDim[tuPourCent], "%");
  EXPECT_EQ(NomsAngle[1], "\u00B0");
}

namespace {

// Texts of inferred units, each checked by pint to mean the unit it is shown for (ref/gen_affichage.py).
struct CasAffichage {
  Exp7 e;
  int puissance;
  Exp6 parts;
  // The power passed to NomAff adds to the unit's own: km/h carries 3, so p = 3 makes 6 and shows
  // Mm/h.
  int p;
  const char* texte;
};
// The rows are included inside the initializer, so their field order must follow CasAffichage.
const CasAffichage AffichagesPint[] = {
#include "ref/affichage_pint.inc"
};

// A displayed text read back as a person reads it: "10" and a superscript power in front, then groups separated
// by blanks that multiply (mol/L s⁻¹).
Tunite litAffichage(const std::string& texte) {
  Tunite r;
  int puissance = 0;
  size_t debut = 0;
  // After the last group debut is one past the size, which ends the loop. The <= lets an empty
  // text through once, as one empty group.
  for (bool premier = true; debut <= texte.size(); premier = false) {
    size_t fin = texte.find(' ', debut);
    if (fin == std::string::npos) fin = texte.size();
    const std::string groupe = texte.substr(debut, fin - debut);
    debut = fin + 1;
    const std::u32string g = VersUtf32(groupe);
    // Decoding to UTF-32 first makes each superscript a single element. The size test protects
    // g[2], and a power is accepted only as the first group.
    if (premier && g.size() > 2 && g[0] == U'1' && g[1] == U'0' && (ChiffreExposant(g[2]) >= 0 || g[2] == U'\u207B')) {
      int k = 0;
      // The minus is skipped here and the sign applied afterwards from g[2]: a superscript -12
      // gives k = 1, then 12, then puissance = -12.
      for (size_t i = 2; i < g.size(); ++i)
        if (g[i] != U'\u207B') k = 10 * k + ChiffreExposant(g[i]);
      puissance = g[2] == U'\u207B' ? -k : k;
      continue;
    }
    Tunite f;
    // Each group is parsed alone and PlusUnite adds its exponents: N/m is {0, 1, -2, 0, 0, 0, 0},
    // and a following s⁻¹ brings the second to -3.
    f.SetNomUnite(groupe);
    r.PlusUnite(f);
  }
  // The leading power is added to what the prefixes already gave: 10⁶ g/s² is 6 for the front and
  // -3 for the gram against the kilogram, so 3.
  r.puissance = static_cast<int8_t>(r.puissance + puissance);
  return r;
}

}  // namespace

TEST_F(AffichageUnite, InferredUnitsAgainstPint) {
  for (const CasAffichage& c : AffichagesPint) {
    Tunite u = inferee(c.e, c.puissance, c.parts);
    EXPECT_EQ(u.NomAff(c.p), c.texte) << c.texte;
    // inferee does not touch UnitePart, so this flag must follow from the parts during the call to
    // NomAff.
    EXPECT_EQ(u.UnitePart, c.parts != Exp6{}) << c.texte;
  }
}

TEST_F(AffichageUnite, MoreInferredUnits) {
  struct Cas {
    Exp7 e;
    int puissance;
    Exp6 parts;
    int p;
    const char* texte;
  } const cas[] = {
      {{-1, 1, -1, 0, 0, 0, 0}, 0, {}, -3, "mPl"},  // Pl is a whole symbol, not peta-l
      {{-1, 1, -1, 0, 0, 0, 0}, 0, {}, 0, "Pl"},
      {{1, 0, 0, 0, 0, 0, 0}, 0, {0, 0, 0, 0, 0, 1}, 0, "ua"},
      {{0, 0, 0, 0, 0, 0, 0}, 0, {0, 0, 0, 1, 0, 0}, 0, "tr"},
      {{0, 0, 1, 0, 0, 0, 0}, 0, {0, 0, 1, 0, 0, 0}, 3, "kmin"},
  };
  for (const Cas& c : cas) {
    Tunite u = inferee(c.e, c.puissance, c.parts);
    EXPECT_EQ(u.NomAff(c.p), c.texte) << c.texte;
  }
}

// Every unit of the SI Brochure fixture, inferred from its exponents, is shown by a text that reads back as the
// same unit; coherent units are named without a power of ten.
TEST_F(AffichageUnite, BrochureUnitsReadBack) {
  for (const EntreeReference& r : Brochure) {
    if (r.puissance == NA || r.dim == Exp7{}) continue;  // particular units and kinds of pure numbers
    // Only exponents and power go in, so NomAff has to find a name by itself; the fixture's symbol
    // merely labels failures.
    Tunite u = inferee(r.dim, r.puissance);
    const std::string texte = u.NomAff(0);
    Tunite lu = litAffichage(texte);
    EXPECT_TRUE(lu.Correct) << r.symbole << " " << texte;
    EXPECT_EQ(exposants(lu), r.dim) << r.symbole << " " << texte;
    EXPECT_EQ(lu.puissance, r.puissance) << r.symbole << " " << texte;
    if (r.puissance == 0) {
      // rfind with position 0 can match only at the start, so anything but 0 means the text does
      // not begin with "10".
      EXPECT_NE(texte.rfind("10", 0), 0u) << r.symbole << " " << texte;
    }
  }
}

TEST_F(AffichageUnite, ComposedTextIsKeptAndLongPowerFormsAreShortened) {
  Tunite u = inferee({1, 1, -1, 0, 0, 0, 0});
  EXPECT_EQ(u.NomAff(0), "m.kg.s\u207B\u00B9");
  // NomAff stores the text it composed, so nomUnite returns the same string afterwards.
  EXPECT_EQ(u.nomUnite(), "m.kg.s\u207B\u00B9");
  // Positive exponents are written before negative ones, which puts the second last although it is
  // third in the array. The full form appears for power 0; with p = 5 the text shrinks to the
  // power and "S.I.".
  Tunite long_ = inferee({12, 12, -12, 12, 12, 12, 12});
  const std::string complet = long_.NomAff(0);
  EXPECT_EQ(complet, "m\u00B9\u00B2.kg\u00B9\u00B2.A\u00B9\u00B2.K\u00B9\u00B2.mol\u00B9\u00B2.cd\u00B9\u00B2.s\u207B\u00B9\u00B2");
  EXPECT_EQ(long_.NomAff(5), "10\u2075 S.I.");
  // powers of ten beyond any real are bounded
  Tunite m = donnee("m");
  EXPECT_EQ(m.NomAff(std::numeric_limits<int>::max()), "10\u00B9\u2070\u2070\u2070 m");
  // The smallest int has no positive counterpart, so this input would also reveal a sign change
  // made before the bound is applied.
  EXPECT_EQ(m.NomAff(std::numeric_limits<int>::min()), "10\u207B\u00B9\u2070\u2070\u2070 m");
  // dimensionless with no text: the power alone, no trailing blank
  Tunite un = donnee("1");
  EXPECT_EQ(un.NomAff(0), "");
  EXPECT_EQ(un.NomAff(3), "10\u00B3");
}

TEST_F(AffichageUnite, GivenImposedInvalidAndDimensionless) {
  // L is 10⁻³ m³, so p = -3 makes 10⁻⁶ m³, which is cm³. For kg/s² the kilogram is 10³ g, so p = 3
  // gives 10⁶ g/s². A text that did not parse keeps its spelling, and the power goes in front
  // because no prefix may be glued to it.
  struct Cas {
    const char* texte;
    int p;
    const char* attendu;
  } const cas[] = {
      {"mm", 0, "mm"},
      {"kg/s\u00B2", 0, "kg/s\u00B2"},           // imposed, shown as typed
      {"kg/s\u00B2", 3, "10\u2076 g/s\u00B2"},   // its prefix goes into the power
      {"N.m", 3, "kJ"},                         // the first named unit of its dimension
      {"L", -3, "cm\u00B3"},
      {"km/h", 3, "Mm/h"},
      {"\u00B0C", 0, "\u00B0C"},
      {"rad", 0, "rad"},
      {"rad", -3, "mrad"},
      {"%", 0, "%"},
      {"dB", 3, "kdB"},
      {"xyz", 0, "xyz"},
      {"xyz", 3, "10\u00B3 xyz"},
      {"", 0, ""},
      {"", 3, "k"},
  };
  for (const Cas& c : cas) {
    Tunite u = donnee(c.texte);
    EXPECT_EQ(u.NomAff(c.p), c.attendu) << c.texte << " " << c.p;
  }

  // an invalid inferred unit loses its text
  Tunite faux = inferee({1, 0, 0, 0, 0, 0, 0});
  faux.imposeNomUnite("m");
  // Cleared by hand to stand for a failed inference. Unlike the given "xyz" above, which keeps its
  // spelling, this text must vanish from both the result and nomUnite.
  faux.Correct = false;
  EXPECT_EQ(faux.NomAff(0), "");
  EXPECT_EQ(faux.nomUnite(), "");

  // inferred without dimension: the kind's name when there was a text
  struct CasGenre {
    TuniteSansDim genre;
    int puissance, p;
    const char* attendu;
  } const genres[] = {
      {tuRadian, 0, 0, "rad"}, {tuRadian, 0, -3, "mrad"}, {tuDecibel, 0, 0, "dB"},
      {tuDegre, 0, 0, "\u00B0?"}, {tuPourCent, -2, 0, "10\u207B\u00B2 %?"}, {tuVide, 0, 0, "?"},
  };
  for (const CasGenre& c : genres) {
    Tunite u = inferee({}, c.puissance, {}, c.genre);
    // Any text will do: it only tells NomAff that something was there, and the kind's name
    // replaces it.
    u.imposeNomUnite("x");
    EXPECT_EQ(u.NomAff(c.p), c.attendu) << c.attendu;
    // The stored name is the plain one: for percent it is "%", even though the text shown was 10⁻²
    // %?.
    EXPECT_EQ(u.nomUnite(), NomsSansDim[c.genre]);
    Tunite vide = inferee({}, c.puissance, {}, c.genre);
    // Without a previous text the kind alone shows nothing, not even its power.
    EXPECT_EQ(vide.NomAff(0), "");
  }
}

TEST_F(AffichageUnite, Celsius) {
  Tunite c = donnee("\u00B0C");
  Tunite t = inferee({0, 0, 0, 0, 1, 0, 0});
  // The exponents alone would read as kelvin; this flag makes the text °C, also inside a quotient
  // such as °C/s.
  t.isCelsius = true;
  EXPECT_EQ(t.NomAff(0), "\u00B0C");
  Tunite vitesse = inferee({0, 0, -1, 0, 1, 0, 0});
  vitesse.isCelsius = true;
  EXPECT_EQ(vitesse.NomAff(0), "\u00B0C/s");
  c.PrecisionU = 1;
  EXPECT_EQ(c.formatValeurEtUnite(21.46), "21.5 \u00B0C");
  // Celsius takes no prefix here: 1500 stays 1500.0, where metres would become 1.500 km.
  EXPECT_EQ(c.formatValeurEtUnite(1500), "1500.0 \u00B0C");
}

TEST_F(AffichageUnite, InconsistentParticularUnitsRaise) {
  // an hour part without the second, an astronomical unit without the metre
  const Tunite mauvaises[] = {inferee({1, 0, 0, 0, 0, 0, 0}, 0, {0, 1, 0, 0, 0, 0}),
                              inferee({0, 0, 1, 0, 0, 0, 0}, 0, {0, 0, 0, 0, 0, 1})};
  for (Tunite u : mauvaises) {
    u.nom = "v";
    // NomAff modifies the unit it is called on, so each call below starts from a fresh copy;
    // otherwise an earlier call could change the outcome of a later one.
    Tunite copie = u;
    attendErreurUnite([&] { copie.NomAff(0); });
    // the value texts never raise
    Tunite v = u;
    // The same unit that makes NomAff raise costs this text only its unit, while the number is
    // still written.
    EXPECT_EQ(v.formatValeurEtUnite(2.5), "2.500");
    v = u;
    EXPECT_EQ(v.FormatNomPenteUnite(2), "");
    v = u;
    EXPECT_EQ(v.UniteAxe(1), "");
    v = u;
    // The interval keeps its name and numbers and ends in plain "S.I.", as for a unit that did not
    // parse.
    EXPECT_EQ(v.formatNomPrecisionUnite(1.2, 0.1), "v=(1.20 \u00B10.10) S.I.");
  }
}

TEST_F(AffichageUnite, ValueAndUnit) {
  // The value is brought to a power of ten that is a multiple of three: 0.0123 m becomes 12.30 mm.
  // At 1e30 or 1e-27 no prefix exists, so the power is written out. Whole results lose their
  // decimals, as in 1 km, and NaN or an infinity gives an empty text.
  struct Cas {
    const char* unite;
    double x;
    const char* attendu;
  } const cas[] = {
      {"m", 1500, "1.500 km"},
      {"m", -1500, "-1.500 km"},
      {"m", 2e30, "2\u00B710\u00B3\u2070 m"},
      {"m", -2.5e-30, "-2.5\u00B710\u207B\u00B3\u2070 m"},
      {"m", 0, "0 m"},
      {"m", 0.0123, "12.30 mm"},
      {"m", 1e-27, "1\u00B710\u207B\u00B2\u2077 m"},
      {"m", 500, "500 m"},
      {"m", 1000, "1 km"},
      {"s", 12.3e-6, "12.30 \u00B5s"},
      {"", 1500, "1.500 k"},
      {"", 2.5, "2.500"},
      {"m", NaN, ""},
      {"m", Inf, ""},
      {"m", -Inf, ""},
  };
  for (const Cas& c : cas) {
    Tunite u = donnee(c.unite, "x");
    EXPECT_EQ(u.formatValeurEtUnite(c.x), c.attendu) << c.unite << " " << c.x;
  }
  Tunite m = donnee("m", "x");
  EXPECT_EQ(m.formatNomEtUnite(1500), "x=1.500 km");
  // Fixed format drops the automatic prefix, and PrecisionU counts decimals: 1500.00 m, not 1.50
  // km.
  m.FormatU = fFixed;
  m.PrecisionU = 2;
  EXPECT_EQ(m.formatValeurEtUnite(1500), "1500.00 m");
  EXPECT_EQ(m.formatNombre(3.14159), "3.14");
  // Here PrecisionU counts significant digits and the prefix returns: 1234 with 3 digits is 1.23
  // km.
  m.FormatU = fExponent;
  m.PrecisionU = 3;
  EXPECT_EQ(m.formatValeurEtUnite(1234), "1.23 km");
  // 171 is 10 times 16 plus 11, hence AB; the h suffix takes the place of the unit.
  m.FormatU = fHexa;
  m.PrecisionU = 8;
  EXPECT_EQ(m.formatValeurEtUnite(171), "ABh");
  // The separator is read when the text is made, so changing it affects a unit that already
  // exists.
  reglages().SeparateurDecimal = ',';
  m.FormatU = fDefaut;
  EXPECT_EQ(m.formatValeurEtUnite(1500), "1,500 km");
  EXPECT_EQ(m.nomIncertitude(), "u(x)");
}

// The one formatter of a value with its uncertainty, in its three forms (the quantities' own, after a fit as the
// fitted parameters use it, and the value alone).
TEST_F(AffichageUnite, ValueWithUncertainty) {
  constexpr TincertitudeAffichee A = incertAjustee, V = incertAbsente;
  struct Cas {
    const char* unite;
    // The value's power of ten serves both numbers, and the value is rounded to the uncertainty's
    // decimals: 1234.6 and 12 become 1.2346 and 0.012, then 1.235 ±0.012. With 1.5 and 30 no
    // decimals are left, so the value reads 2. Ties go away from zero: 12.345 gives 12.35 and
    // -12.345 gives -12.35.
    double v, u;
    const char* attendu;
    TincertitudeAffichee incertitude = incertSiDefinie;
    // The dot needs a power of ten to stand before, so 1.2 with 0.1 reads the same whether or not
    // it is asked for.
    bool pointAvantDix = false;
  } const cas[] = {
      {"m", 1234.6, 12, "x=(1.235 \u00B10.012)km"},
      {"m", -1234.6, 12, "x=(-1.235 \u00B10.012)km"},
      {"m", 0.012346, 0.00021, "x=(12.35 \u00B10.21)mm"},
      {"m", 0.012345, 0.00021, "x=(12.35 \u00B10.21)mm", A},
      {"m", -0.012345, 0.00021, "x=(-12.35 \u00B10.21)mm", A},
      {"m", 1.5, 0.5, "x=(1.5 \u00B10.5)m"},
      {"m", 1.23456789, 1e-9, "x=(1.234568 \u00B10.000000)m"},
      {"m", 1.5, 30, "x=(2 \u00B130)m"},
      {"m", 1e300, 1e299, "x=(1.00 \u00B10.10)10\u00B3\u2070\u2070 m"},
      {"m", 4.9e-324, 4.9e-324, "x=(5 \u00B15)10\u207B\u00B3\u00B2\u2074 m"},
      // without both powers of ten: six decimals, " ??" unless a fitted uncertainty is a number
      {"m", 0, 1, "x=(0.000000 ?" "?)m"},
      {"m", 0, 1, "x=(0.000000 \u00B11.000000)m", A},
      {"m", 1.5, 0, "x=(1.500000 ?" "?)m"},
      {"m", 1.5, 0, "x=(1.500000 \u00B10.000000)m", A},
      {"m", 1.5, -1, "x=(1.500000 ?" "?)m"},
      {"m", 1.5, NaN, "x=(1.500000 ?" "?)m"},
      {"m", 2.5, NaN, "x=(2.500000 ?" "?)m", A},
      {"m", NaN, 1, "x=( ?" "?)m"},
      {"m", Inf, 1, "x=( ?" "?)m"},
      // the value alone, before a fit
      {"m", 0.012345, 0.00021, "x=(0.012345)m", V},
      // an incorrect unit: the power and " S.I.", "·" before it when asked
      {"xyz", 1234.6, 12, "x=(1.235 \u00B10.012)10\u00B3 S.I."},
      {"xyz", 1234.6, 12, "x=(1.235 \u00B10.012)\u00B710\u00B3 S.I.", A, true},
      {"xyz", 1.2, 0.1, "x=(1.20 \u00B10.10) S.I."},
      {"xyz", 1.2, 0.1, "x=(1.20 \u00B10.10) S.I.", A, true},
  };
  for (const Cas& c : cas) {
    Tunite u = donnee(c.unite, "x");
    EXPECT_EQ(u.formatNomPrecisionUnite(c.v, c.u, c.incertitude, c.pointAvantDix), c.attendu)
        << c.v << " " << c.u << " " << c.incertitude;
  }
}

TEST_F(AffichageUnite, Slopes) {
  Tunite v = inferee({1, 0, -1, 0, 0, 0, 0});
  v.nom = "p";
  // Slopes carry three significant digits, and rounding may move the exponent: 999.7 rounds to
  // 1000 and so shows as 1.00·10³. With a unit the power is a multiple of three, so 1e-320 reads
  // 10.0 times 10⁻³²¹. A zero slope has a plain text but no text with unit, and a non-finite one
  // shows "?".
  struct Cas {
    double x;
    const char* pente;
    const char* penteUnite;
  } const cas[] = {
      {0.012345, "p=0.0123", "p=12.3 mm/s"},
      {1500, "p=1.50\u00B710\u00B3", "p=1.50 km/s"},
      {-2, "p=-2.00", "p=-2.00 m/s"},
      {999.7, "p=1.00\u00B710\u00B3", "p=1.00 km/s"},
      {0, "p=0.00", ""},
      {NaN, "p=?", ""},
      {Inf, "p=?", ""},
      {-Inf, "p=?", ""},
      {1e-320, "p=1.00\u00B710\u207B\u00B3\u00B2\u2070", "p=10.0 10\u207B\u00B3\u00B2\u00B9 m/s"},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(v.FormatNomPente(c.x), c.pente) << c.x;
    EXPECT_EQ(v.FormatNomPenteUnite(c.x), c.penteUnite) << c.x;
  }
  EXPECT_EQ(v.FormatValeurPente(1500), "1.50 km/s");
  EXPECT_EQ(v.FormatValeurPente(0), "");
  // CoeffAff multiplies the slope before formatting: 2 times 1e3 gives 2.00·10³.
  v.CoeffAff = 1e3;
  EXPECT_EQ(v.FormatNomPente(2), "p=2.00\u00B710\u00B3");
  v.CoeffAff = 1e308;
  // 1e308 times 1e10 overflows to infinity, which is shown like any non-finite slope.
  EXPECT_EQ(v.FormatNomPente(1e10), "p=?");
}

TEST_F(AffichageUnite, AxisUnit) {
  Tunite m = donnee("m");
  EXPECT_EQ(m.UniteAxe(1000), "/km");
  EXPECT_EQ(m.UniteAxe(1), "/m");
  // Ten to the 4 matches no prefix, so the power is written out before the unit.
  EXPECT_EQ(m.UniteAxe(1e4), "/10\u2074 m");
  // a factor that is no display factor is taken as 1
  for (double f : {0.0, -10.0, NaN, Inf}) EXPECT_EQ(m.UniteAxe(f), "/m") << f;
  Tunite v = inferee({1, 0, -1, 0, 0, 0, 0});
  // A unit that already holds a slash goes in parentheses, because "/m/s" would be ambiguous on an
  // axis.
  EXPECT_EQ(v.UniteAxe(1), "(m/s)");
  Tunite sans = donnee("");
  EXPECT_EQ(sans.UniteAxe(1), "");
  // With this setting even a simple unit takes parentheses instead of the slash.
  reglages().UniteParenthese = true;
  EXPECT_EQ(m.UniteAxe(1e-3), "(mm)");
  // Long durations and dates carry no unit on the axis, whatever the setting.
  m.FormatU = fLongueDuree;
  EXPECT_EQ(m.UniteAxe(1), "");
  m.FormatU = fDate;
  EXPECT_EQ(m.UniteAxe(1), "");
}

TEST_F(AffichageUnite, Derivative) {
  struct Cas {
    const char* uy;
    const char* ux;
    // These codes give each axis its scale: 0 linear, 1 logarithm, 2 inverse, 3 decibel. A
    // logarithm drops the variable's unit, so m over log(t) stays m, while an inverse flips it, so
    // m over 1/s gives m.s.
    int kx, ky;
    const char* nom;
    const char* texte;
    Exp7 e;
    // True when the text is the two given names joined by a slash, false when NomAff has to
    // compose one. For m over ms the power is 0 - (-3) = 3, shown as km/s.
    bool imposee;
  } const cas[] = {
      {"m", "s", 0, 0, "dx/dt", "m/s", {1, 0, -1, 0, 0, 0, 0}, true},
      {"km", "s", 0, 0, "dx/dt", "km/s", {1, 0, -1, 0, 0, 0, 0}, true},
      {"m", "", 0, 0, "dx/dt", "m", {1, 0, 0, 0, 0, 0, 0}, true},
      {"", "s", 0, 0, "dx/dt", "1/s", {0, 0, -1, 0, 0, 0, 0}, true},
      {"m", "h", 0, 0, "dx/dt", "m/h", {1, 0, -1, 0, 0, 0, 0}, true},
      {"m", "ms", 0, 0, "dx/dt", "km/s", {1, 0, -1, 0, 0, 0, 0}, false},  // not named: displayed
      {"kg/s\u00B2", "s", 0, 0, "dx/dt", "N/m s\u207B\u00B9", {0, 1, -3, 0, 0, 0, 0}, false},
      {"m", "N/m", 0, 0, "dx/dt", "m.s\u00B2.kg\u207B\u00B9", {1, -1, 2, 0, 0, 0, 0}, false},  // m/N/m reads wrong
      {"m", "s", 1, 0, "dx/dlog(t)", "m", {1, 0, 0, 0, 0, 0, 0}, false},
      {"m", "s", 0, 1, "dlog(x)/dt", "Hz", {0, 0, -1, 0, 0, 0, 0}, false},
      {"m", "s", 0, 2, "d(1/x)/dt", "m\u207B\u00B9.s\u207B\u00B9", {-1, 0, -1, 0, 0, 0, 0}, false},
      {"m", "s", 2, 0, "dx/d(1/t)", "m.s", {1, 0, 1, 0, 0, 0, 0}, false},
      {"m", "s", 1, 3, "d(x)/dlog(t)", "dB/d\u00E9cade", {}, true},
  };
  for (const Cas& c : cas) {
    Tunite ux = donnee(c.ux, "t"), uy = donnee(c.uy, "x");
    // Starts with another unit and name, so that anything UniteDerivee fails to replace shows up
    // below.
    Tunite d = donnee("V", "ancien");
    // The abscissa comes first, in the units as in the scale codes; swapping the two would invert
    // the result.
    d.UniteDerivee(ux, uy, c.kx, c.ky);
    EXPECT_EQ(d.nom, c.nom) << c.uy << "/" << c.ux;
    EXPECT_TRUE(d.Correct) << c.uy << "/" << c.ux;
    EXPECT_EQ(exposants(d), c.e) << c.uy << "/" << c.ux;
    EXPECT_EQ(d.UniteImposee, c.imposee) << c.uy << "/" << c.ux;
    EXPECT_EQ(d.NomAff(0), c.texte) << c.uy << "/" << c.ux;
  }
  // decibels over time keep their kind
  Tunite ux = donnee("s", "t"), uy = donnee("V", "U"), d;
  d.UniteDerivee(ux, uy, 0, 3);
  EXPECT_EQ(d.nom, "d(U)/dt");
  EXPECT_EQ(d.sansDim, tuDecibel);
}

TEST_F(AffichageUnite, DerivativeFallsBackToDimensionless) {
  // exponents beyond the 8-bit range, and an hour over a metre per second (no text can show it)
  Tunite grand = inferee({100, 0, 0, 0, 0, 0, 0}), petit = inferee({-100, 0, 0, 0, 0, 0, 0});
  // Subtracting {-1, 0, 1} from the hour's {0, 0, 1} leaves {1, 0, 0}: an hour part with no second
  // exponent, the combination NomAff raises on. In the other pair 100 - (-100) is 200, above the
  // 127 an int8_t holds.
  Tunite heure = donnee("h"), vitesse = inferee({-1, 0, 1, 0, 0, 0, 0});
  struct Cas {
    Tunite uy, ux;
  } cas[] = {{grand, petit}, {heure, vitesse}};
  for (Cas& c : cas) {
    c.uy.nom = "y";
    c.ux.nom = "x";
    Tunite d = donnee("m", "ancien");
    d.UniteDerivee(c.ux, c.uy, 0, 0);
    // The fallback is a valid unit without dimension, name or text, so callers may display it
    // without an exception.
    EXPECT_TRUE(d.Correct);
    EXPECT_EQ(exposants(d), Exp7{});
    EXPECT_EQ(parties(d), Exp6{});
    EXPECT_EQ(d.nom, "");
    EXPECT_EQ(d.NomAff(0), "");
  }
}

TEST_F(AffichageUnite, RadianDegre) {
  struct Cas {
    bool degre;
    const char* texte;
    // A given unit has its text converted but keeps its kind, while an inferred one changes both.
    // °C is left alone although it starts with the degree sign, yet the ° in °C/° becomes rad.
    bool donnee;
    TuniteSansDim avant, apres;
    const char* attendu;
  } const cas[] = {
      {true, "rad/s", true, tuRadian, tuRadian, "\u00B0/s"},
      {true, "rad/s", false, tuRadian, tuDegre, "\u00B0/s"},
      {false, "\u00B0/s", false, tuDegre, tuRadian, "rad/s"},
      {false, "\u00B0/s", true, tuDegre, tuDegre, "rad/s"},
      {false, "\u00B0C", false, tuVide, tuVide, "\u00B0C"},
      {false, "\u00B0C/\u00B0", true, tuVide, tuVide, "\u00B0C/rad"},
      {true, "m", false, tuVide, tuVide, "m"},
      {true, "\u00B0", false, tuDegre, tuDegre, "\u00B0"},
  };
  for (const Cas& c : cas) {
    reglages().AngleEnDegre = c.degre;
    Tunite u;
    // Sets the text alone, so the flag and the kind have to be filled in by hand afterwards.
    u.imposeNomUnite(c.texte);
    u.UniteDonnee = c.donnee;
    u.sansDim = c.avant;
    u.setRadianDegre();
    EXPECT_EQ(u.nomUnite(), c.attendu) << c.texte;
    EXPECT_EQ(u.sansDim, c.apres) << c.texte;
  }
  // an imposed unit keeps its kind
  reglages().AngleEnDegre = true;
  Tunite u;
  u.imposeNomUnite("rad");
  u.sansDim = tuRadian;
  u.UniteImposee = true;
  u.setRadianDegre();
  EXPECT_EQ(u.sansDim, tuRadian);
}

TEST_F(AffichageUnite, RateNames) {
  struct Cas {
    const char* uy;
    const char* ux;
    Exp7 e;
    int puissance;
    const char* attendu;  // empty: the text is left alone
  } const cas[] = {
      {"C", "s", {0, 0, 0, 1, 0, 0, 0}, 0, "C/s"},
      {"mol", "s", {0, 0, -1, 0, 0, 1, 0}, 0, "mol/s"},
      {"mol", "s", {0, 0, -1, 0, 0, 1, 0}, 3, "kmol/s"},
      {"mol", "ms", {0, 0, -1, 0, 0, 1, 0}, 3, "kmol/s"},
      {"N", "m", {0, 1, -2, 0, 0, 0, 0}, 0, "N/m"},
      {"J", "kg", {2, 0, -2, 0, 0, 0, 0}, 0, "J/kg"},
      {"J", "s", {2, 1, -3, 0, 0, 0, 0}, 0, ""},        // the watt keeps its name
      {"mol", "m\u00B2", {-2, 0, 0, 0, 0, 1, 0}, 0, ""},  // not one base unit
      {"mol", "A", {0, 0, 0, -1, 0, 1, 0}, 0, ""},       // not m, kg or s
      {"mol/L", "s", {-3, 0, -1, 0, 0, 1, 0}, 3, ""},
      {"kmol", "s", {0, 0, -1, 0, 0, 1, 0}, 3, ""},
      {"m", "m", {}, 0, ""},
      {"mol", "s", {0, 0, -2, 0, 0, 1, 0}, 0, ""},
  };
  for (const Cas& c : cas) {
    Tunite p = inferee(c.e, c.puissance);
    // A recognisable text that leaves exponents and power untouched, so a row expecting no
    // renaming can check that it survived.
    p.imposeNomUnite("avant");
    // The name is rewritten as a quotient when the exponents match: C is {0, 0, 1, 1} and dividing
    // by s leaves the ampere's exponents, shown as C/s. A prefix below the bar moves to the front,
    // so mol over ms reads kmol/s. The last row has s⁻² where the quotient gives s⁻¹ and keeps its
    // text.
    p.VerifTaux(donnee(c.uy), donnee(c.ux));
    const std::string attendu = *c.attendu ? c.attendu : "avant";
    EXPECT_EQ(p.nomUnite(), attendu) << c.uy << "/" << c.ux;
    EXPECT_EQ(exposants(p), c.e) << c.uy << "/" << c.ux;
    EXPECT_EQ(p.puissance, c.puissance) << c.uy << "/" << c.ux;
  }
  Tunite p = inferee({0, 0, 0, 1, 0, 0, 0});
  p.Correct = false;
  p.VerifTaux(donnee("C"), donnee("s"));
  // An incorrect product loses its text even though its exponents match C/s.
  EXPECT_EQ(p.nomUnite(), "");
  Tunite q = inferee({0, 0, 0, 1, 0, 0, 0});
  q.VerifTaux(donnee("C"), donnee("xyz"));
  // The divisor did not parse, so no quotient is named and the empty text stays.
  EXPECT_EQ(q.nomUnite(), "");
}
