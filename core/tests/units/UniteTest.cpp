/*
 * Exercises the arithmetic of Tunite: parsing, copies, products, quotients, powers, comparison and
 * the merging of units in a sum. Operands are mostly built from texts by two helpers, one
 * expecting a valid unit and one giving a refused one. Failures take two forms: an invalid operand
 * in a product just clears Correct, while an inexact root, an exponent out of range or a mismatch
 * in a sum raises the unit error.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/Reglages.h"
#include "units/MessagesUnite.h"
#include "OutilsTestUnite.h"
#include "units/Unite.h"

namespace {

// EXPECT is used because ASSERT needs a function returning void; after a refused text the test
// goes on with the invalid unit.
Tunite unite(const char* texte) {
  Tunite u;
  u.SetNomUnite(texte);
  EXPECT_TRUE(u.Correct) << texte;
  return u;
}

// Counts on SetNomUnite refusing this text by clearing Correct, without raising.
Tunite invalide() {
  Tunite u;
  u.SetNomUnite("xyz");
  return u;
}

class Unite : public ::testing::Test {
protected:
  // Tests here change ChiffresSignif, AngleEnDegre and UniteSI, which would otherwise carry over
  // into the next test.
  void SetUp() override { resetReglages(); }
};

}  // namespace

TEST_F(Unite, InitAndCopies) {
  // Has to precede the construction of u, which takes its precision from the setting.
  reglages().ChiffresSignif = 6;
  Tunite u;
  EXPECT_EQ(u.PrecisionU, 6);
  EXPECT_EQ(u.FormatU, fDefaut);
  EXPECT_TRUE(u.Correct);
  EXPECT_EQ(u.coeffSI, 1.0);
  EXPECT_EQ(u.CoeffAff, 1.0);

  Tunite km = unite("km");
  km.Adaptable = true;
  km.nom = "d";
  Tunite c;
  c.nom = "x";
  c.FormatU = fFixed;
  c.PuissAff = 2;
  c.UnitePart = true;
  // RecopieUnite brings over the unit, its coefficient and Adaptable, but leaves nom, FormatU,
  // PuissAff and UnitePart, given distinctive values beforehand. Assign, further down, takes nom
  // as well.
  c.RecopieUnite(km);
  EXPECT_EQ(c.nomUnite(), "km");
  EXPECT_TRUE(UnitesIdentiques(c, km));
  EXPECT_TRUE(c.Adaptable);
  EXPECT_TRUE(c.UniteImposee);
  EXPECT_DOUBLE_EQ(c.coeffSI, 1e3);
  EXPECT_EQ(c.nom, "x");
  EXPECT_EQ(c.FormatU, fFixed);
  EXPECT_EQ(c.PuissAff, 2);
  EXPECT_TRUE(c.UnitePart);
  c.Assign(km);
  EXPECT_EQ(c.nom, "d");

  // Init leaves UnitePart alone
  c.Init();
  EXPECT_TRUE(c.UnitePart);
  EXPECT_EQ(c.nomUnite(), "");
  EXPECT_EQ(c.nom, "");
  EXPECT_FALSE(c.Adaptable);

  // The text is stored without being parsed, so the exponents stay at zero.
  c.imposeNomUnite("m/s2");
  EXPECT_EQ(c.nomUnite(), "m/s2");
  EXPECT_EQ(exposants(c), Exp7{});
}

TEST_F(Unite, AnglesAndUnitsToConvert) {
  Tunite u;
  u.nom = "a";
  u.assignAngle();
  EXPECT_EQ(u.nomUnite(), "\u00b0");
  EXPECT_EQ(u.sansDim, tuDegre);
  EXPECT_EQ(u.nom, "");
  reglages().AngleEnDegre = false;
  // The setting is read at each call, so the same unit turns from degrees to radians.
  u.assignAngle();
  EXPECT_EQ(u.nomUnite(), "rad");
  EXPECT_EQ(u.sansDim, tuRadian);

  // An angle kind is enough even with s in the divisor, and so is a unit without dimension or
  // kind.
  EXPECT_TRUE(unite("rad/s").isAngle());
  EXPECT_TRUE(unite("").isAngle());
  EXPECT_TRUE(unite("m/m").isAngle());
  EXPECT_FALSE(unite("m").isAngle());

  for (const char* t : {"h", "heure", "min", "minute", "j", "jour", "ua"}) {
    Tunite p;
    // Imposed names are not parsed, so PbUnite has to recognise the text itself.
    p.imposeNomUnite(t);
    EXPECT_TRUE(p.PbUnite()) << t;
  }
  EXPECT_FALSE(unite("km/h").PbUnite());
  EXPECT_FALSE(unite("s").PbUnite());
}

TEST_F(Unite, ProductsAndQuotients) {
  Tunite u = unite("km");
  // The powers add up: 3 for km and -3 for ms give 0, hence a coefficient of 1.
  u.PlusUnite(unite("ms"));
  EXPECT_EQ(exposants(u), (Exp7{1, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(u.puissance, 0);
  EXPECT_EQ(u.coeffSI, 1.0);
  // An hour counts as one second in the exponents and as one in DimensionPart[1]. Dividing by it
  // takes s from 1 to 0 and the hour part from 0 to -1.
  u.MoinsUnite(unite("h"));
  EXPECT_EQ(exposants(u), (Exp7{1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(u.DimensionPart[1], -1);

  // kinds: two kinds cancel, one kind survives a product, a kind in the divisor is lost
  struct CasGenre {
    const char* a;
    char op;
    const char* b;
    TuniteSansDim attendu;
  };
  const CasGenre genres[] = {
      {"\u00b0", '*', "\u00b0", tuVide}, {"\u00b0", '*', "s", tuDegre}, {"s", '*', "rad", tuRadian},
      {"rad", '/', "s", tuRadian},       {"s", '/', "rad", tuVide},     {"rad", '/', "rad", tuVide},
  };
  for (const CasGenre& c : genres) {
    Tunite a = unite(c.a), b = unite(c.b);
    if (c.op == '*') a.PlusUnite(b);
    else a.MoinsUnite(b);
    EXPECT_EQ(a.sansDim, c.attendu) << c.a << c.op << c.b;
    Tunite r;
    // AdUnite names the operation on the exponents: '+' makes a product and '-' a quotient. The
    // kinds must come out as with PlusUnite and MoinsUnite.
    r.AdUnite(c.op == '*' ? '+' : '-', unite(c.a), unite(c.b));
    EXPECT_EQ(r.sansDim, c.attendu) << "AdUnite " << c.a << c.op << c.b;
  }

  // an invalid unit spreads and changes nothing else
  Tunite m = unite("m");
  m.PlusUnite(invalide());
  EXPECT_FALSE(m.Correct);
  EXPECT_EQ(exposants(m), (Exp7{1, 0, 0, 0, 0, 0, 0}));
  Tunite bad = invalide();
  // A unit already invalid must pass through later operations without raising, even through a
  // root.
  EXPECT_NO_THROW(bad.PlusUnite(unite("m")));
  EXPECT_NO_THROW(bad.InverseUnite());
  EXPECT_NO_THROW(bad.PuissUnite('/', 2));
  EXPECT_FALSE(bad.Correct);

  // adaptable spreads
  Tunite p;
  p.Adaptable = true;
  Tunite s = unite("s");
  s.PlusUnite(p);
  EXPECT_TRUE(s.Adaptable);
}

TEST_F(Unite, AdUnite) {
  Tunite r;
  // Both flags are set first to show that AdUnite clears them. The power is 3 - (-3) = 6.
  r.UniteImposee = r.PrefixeImpose = true;
  r.AdUnite('-', unite("km"), unite("ms"));
  EXPECT_EQ(exposants(r), (Exp7{1, 0, -1, 0, 0, 0, 0}));
  EXPECT_EQ(r.puissance, 6);
  EXPECT_DOUBLE_EQ(r.coeffSI, 1e6);
  EXPECT_FALSE(r.UniteImposee);
  EXPECT_FALSE(r.PrefixeImpose);

  // self as an operand
  Tunite a = unite("m");
  // The target is also both operands, so they must be read before it is overwritten: 1 + 1 = 2.
  a.AdUnite('+', a, a);
  EXPECT_EQ(exposants(a), (Exp7{2, 0, 0, 0, 0, 0, 0}));

  Tunite k = unite("km");
  // With an invalid operand coeffSI goes back to 1 while puissance keeps its former 3, so the two
  // agree only when Correct is true.
  k.AdUnite('+', unite("m"), invalide());
  EXPECT_FALSE(k.Correct);
  EXPECT_EQ(k.coeffSI, 1.0);
  EXPECT_EQ(k.puissance, 3);

  Tunite o = unite("km");
  // An operator other than '+' and '-' leaves the target as it was, still valid.
  o.AdUnite('^', unite("s"), unite("s"));
  EXPECT_EQ(exposants(o), (Exp7{1, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(o.Correct);
}

TEST_F(Unite, InverseUnite) {
  Tunite u = unite("km/h");
  u.InverseUnite();
  EXPECT_EQ(exposants(u), (Exp7{-1, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(u.puissance, -3);
  EXPECT_DOUBLE_EQ(u.coeffSI, 1e-3);
  EXPECT_EQ(u.DimensionPart[1], 1);
  Tunite d = unite("\u00b0");
  // The kind is lost, as for a divisor in a quotient.
  d.InverseUnite();
  EXPECT_EQ(d.sansDim, tuVide);
}

TEST_F(Unite, Powers) {
  Tunite m2 = unite("m\u00b2");
  // '/' takes a root, which must be exact: exponent 2 halves to 1, whereas the 3 of the next unit
  // raises and clears Correct.
  m2.PuissUnite('/', 2);
  EXPECT_EQ(exposants(m2), (Exp7{1, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(m2.Correct);

  Tunite m3 = unite("m\u00b3");
  attendErreurUnite([&] { m3.PuissUnite('/', 2); });
  EXPECT_FALSE(m3.Correct);

  Tunite km2 = unite("km\u00b2");
  // The power of ten must divide too. For km² it is 6 and gives 3; for 1E3m² it is 3, which has no
  // exact half.
  km2.PuissUnite('/', 2);
  EXPECT_EQ(km2.puissance, 3);
  Tunite p = unite("1E3m\u00b2");
  attendErreurUnite([&] { p.PuissUnite('/', 2); });

  Tunite cm = unite("cm");
  cm.PuissUnite('*', 3);
  EXPECT_EQ(exposants(cm), (Exp7{3, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(cm.puissance, -6);
  EXPECT_DOUBLE_EQ(cm.coeffSI, 1e-6);

  Tunite rad = unite("rad");
  // Power 1 keeps the kind, power 2 drops it.
  rad.PuissUnite('*', 1);
  EXPECT_EQ(rad.sansDim, tuRadian);
  rad.PuissUnite('*', 2);
  EXPECT_EQ(rad.sansDim, tuVide);

  // the particular parts are divided without the test
  Tunite h = unite("h\u00b2.m");
  // Fails on the exponent 1 of m. In h² alone both the seconds and the hour part go from 2 to 1.
  attendErreurUnite([&] { h.PuissUnite('/', 2); });
  Tunite h2 = unite("h\u00b2");
  h2.PuissUnite('/', 2);
  EXPECT_EQ(h2.DimensionPart[1], 1);

  // exponents stay within their 8 bits; no division by zero
  Tunite g = unite("m\u00b2");
  // 2 × 100 = 200 is beyond 127, the largest signed 8-bit value.
  attendErreurUnite([&] { g.PuissUnite('*', 100); });
  Tunite z = unite("m\u00b2");
  attendErreurUnite([&] { z.PuissUnite('/', 0); });
  Tunite big = unite("m\u00b2");
  // Twice this factor overflows a 32-bit int as well, so a range test on a product computed in int
  // would come too late.
  attendErreurUnite([&] { big.PuissUnite('*', 2147483647); });
}

TEST_F(Unite, MulUnite) {
  Tunite r;
  r.MulUnite('*', unite("km"), 2);
  EXPECT_EQ(exposants(r), (Exp7{2, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(r.puissance, 6);

  Tunite s;
  s.MulUnite('/', unite("h\u00b2"), 2);
  EXPECT_EQ(exposants(s), (Exp7{0, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(s.DimensionPart[1], 1);
  Tunite t;
  attendErreurUnite([&] { t.MulUnite('/', unite("m\u00b3"), 2); });
  Tunite t0;
  attendErreurUnite([&] { t0.MulUnite('/', unite("m\u00b2"), 0); });
  // here the particular parts must divide too
  Tunite hp;
  Tunite hs = unite("h.s");
  // The seconds exponent is 2 and halves, but the hour part is 1, so only the test on the parts
  // can raise here.
  attendErreurUnite([&] { hp.MulUnite('/', hs, 2); });

  Tunite a = unite("m");
  // The target is its own operand, and a factor of -1 gives the inverse.
  a.MulUnite('*', a, -1);
  EXPECT_EQ(exposants(a), (Exp7{-1, 0, 0, 0, 0, 0, 0}));

  Tunite d;
  d.MulUnite('*', unite("\u00b0"), 1);
  EXPECT_EQ(d.sansDim, tuDegre);
  d.MulUnite('*', unite("\u00b0"), 3);
  EXPECT_EQ(d.sansDim, tuVide);

  Tunite v;
  v.MulUnite('*', invalide(), 2);
  EXPECT_FALSE(v.Correct);
}

TEST_F(Unite, Equality) {
  // UniteEgale ignores the power of ten but not the kind; UnitesIdentiques compares the power as
  // well.
  EXPECT_TRUE(unite("km").UniteEgale(unite("m")));
  EXPECT_FALSE(unite("rad").UniteEgale(unite("")));
  EXPECT_FALSE(UnitesIdentiques(unite("km"), unite("m")));
  EXPECT_TRUE(UnitesIdentiques(unite("Meter"), unite("m")));
  // A newton is kg·m/s², so N/m comes down to kg/s²: the spelling does not count.
  EXPECT_TRUE(UnitesIdentiques(unite("kg/s\u00b2"), unite("N/m")));
  EXPECT_FALSE(UnitesIdentiques(invalide(), invalide()));
}

// The unit of a sum, a comparison or of both branches of a condition.
TEST_F(Unite, VerifUniteEgale) {
  {
    Tunite km = unite("km"), m = unite("m"), r;
    // The dimensions agree but the powers 3 and 0 do not, which is refused until UniteSI is on.
    // The result then takes the first operand, km.
    attendErreurUnite([&] { r.VerifUniteEgale(km, m); });
    EXPECT_FALSE(r.Correct);
    reglages().UniteSI = true;
    Tunite r2;
    r2.VerifUniteEgale(km, m);
    EXPECT_TRUE(r2.Correct);
    EXPECT_EQ(r2.puissance, 3);
    EXPECT_EQ(r2.nomUnite(), "km");
    reglages().UniteSI = false;
  }
  {
    // a parameter whose unit is open takes the length's
    Tunite param, m = unite("m"), r;
    param.Adaptable = true;
    // The operands can be changed: param receives the unit and name of m and is closed, so a later
    // use with another dimension would be refused.
    r.VerifUniteEgale(param, m);
    EXPECT_EQ(exposants(r), (Exp7{1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(exposants(param), (Exp7{1, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(param.Adaptable);
    EXPECT_EQ(param.nomUnite(), "m");
    EXPECT_FALSE(r.Adaptable);
  }
  {
    Tunite m = unite("m"), param, r;
    param.Adaptable = true;
    param.VerifUniteEgale(m, param);  // self is the open one
    EXPECT_EQ(exposants(param), (Exp7{1, 0, 0, 0, 0, 0, 0}));
  }
  {
    Tunite nombre = unite(""), m = unite("m"), r;
    // A plain number has no dimension but is not adaptable, so it cannot take the unit of a
    // length.
    attendErreurUnite([&] { r.VerifUniteEgale(nombre, m); });
  }
  {
    Tunite a, b = unite("s"), r;
    a.Adaptable = true;
    b.Adaptable = true;
    // With both operands open, the result takes the exponents of b, and a stays open and empty.
    r.VerifUniteEgale(a, b);
    EXPECT_EQ(exposants(r), (Exp7{0, 0, 1, 0, 0, 0, 0}));
    EXPECT_TRUE(a.Adaptable);
    EXPECT_EQ(exposants(a), Exp7{});
  }
  {
    Tunite a = invalide(), b = unite("m"), r;
    b.Adaptable = true;
    // The invalid operand must be found before the open one is altered, so b stays adaptable.
    attendErreurUnite([&] { r.VerifUniteEgale(a, b); });
    EXPECT_TRUE(b.Adaptable);
  }
  {
    // angles of either kind add
    Tunite a = unite("rad"), b = unite("\u00b0"), r;
    r.VerifUniteEgale(a, b);
    EXPECT_EQ(r.sansDim, tuRadian);
  }
}

TEST_F(Unite, ErrorSetsInvalid) {
  Tunite u = unite("m");
  // Correct has to be cleared before the throw, or the unit would still look valid after the
  // catch.
  attendErreurUnite([&] { u.setErreurUnite(); });
  EXPECT_FALSE(u.Correct);
}
