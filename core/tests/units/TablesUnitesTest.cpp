/*
 * Checks the tables of named units from two sides. Reference rows, compiled in from the .inc
 * lists, are looked up by symbol and compared with the table entry, while the entries themselves
 * are checked for flags and a coefficient that agree with their power of ten. Reference texts also
 * go through SetNomUnite, so the tables and the parser must give the same dimensions.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/Reglages.h"
#include "numeric/Vecteur.h"
#include "OutilsTestUnite.h"
#include "units/Unite.h"

namespace {

struct CasPint {
  const char* texte;
  Exp7 dim;
  int puissance;
};

const CasPint Pint[] = {
#include "ref/dimensions_pint.inc"
};

// The SI table is searched first, so its entry wins if a symbol stands in both. The match is
// exact, case included, and the result is null when neither table has the symbol.
const Tunite* uniteNommee(const std::string& symbole) {
  for (const Tunite& u : UnitesNommeesSI())
    if (u.nomUnite() == symbole) return &u;
  for (const Tunite& u : UnitesNommeesAutres())
    if (u.nomUnite() == symbole) return &u;
  return nullptr;
}

// The text parses to these exponents and, unless NA, this power of ten.
void verifieTexte(const char* texte, const Exp7& dim, int puissance) {
  Tunite u;
  u.SetNomUnite(texte);
  // A refused text leaves only this helper; the caller's loop goes on with the next row.
  ASSERT_TRUE(u.Correct) << texte;
  EXPECT_EQ(exposants(u), dim) << texte;
  if (puissance != NA) {
    EXPECT_EQ(u.puissance, puissance) << texte;
  }
}

class TablesUnites : public ::testing::Test {
protected:
  void SetUp() override { resetReglages(); }
};

}  // namespace

// Every named unit, its exponents and power of ten, against the SI Brochure; the brochure's expression in base
// units, parsed, gives the same unit.
TEST_F(TablesUnites, AgreeWithTheSIBrochure) {
  // The loop sees only the brochure's rows, so a table entry without a row would show up only in
  // this count.
  ASSERT_EQ(std::size(Brochure), static_cast<size_t>(NbreUnitesSI + NbreUnitesAutres));
  for (const EntreeReference& e : Brochure) {
    SCOPED_TRACE(std::string(e.symbole) + " / " + e.source);
    const Tunite* u = uniteNommee(e.symbole);
    // Ends the whole test, because the next checks dereference u.
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(exposants(*u), e.dim);
    // particular units and angles keep the power 0: their factor is no power of ten
    EXPECT_EQ(u->puissance, e.puissance == NA ? 0 : e.puissance);
    if (*e.expression != '\0') verifieTexte(e.expression, e.dim, e.puissance);
  }
}

TEST_F(TablesUnites, ComposedTextsHaveTheDimensionsPintGives) {
  for (const CasPint& c : Pint) verifieTexte(c.texte, c.dim, c.puissance);
}

TEST_F(TablesUnites, EntriesKeepTheirInvariants) {
  auto verifie = [](const Tunite& u) {
    SCOPED_TRACE(u.nomUnite());
    EXPECT_TRUE(u.Correct);
    EXPECT_TRUE(u.UniteDonnee);
    EXPECT_FALSE(u.Adaptable);
    EXPECT_FALSE(u.UniteImposee);
    EXPECT_FALSE(u.PrefixeImpose);
    EXPECT_DOUBLE_EQ(u.coeffSI, PuissanceDix(u.puissance));
    // A unit with a kind, such as an angle or a percentage, must have seven zero exponents.
    if (u.sansDim != tuVide) {
      EXPECT_EQ(exposants(u), Exp7{});
    }
  };
  for (const Tunite& u : UnitesNommeesSI()) verifie(u);
  for (const Tunite& u : UnitesNommeesAutres()) verifie(u);
  verifie(UniteNulle());
  EXPECT_EQ(UniteNulle().nomUnite(), "");
  EXPECT_EQ(UniteNulle().FnomComplet, " ");

  EXPECT_EQ(UnitesNommeesSI()[0].FnomComplet, "meter");
  EXPECT_EQ(UnitesNommeesSI()[7].FnomComplet, "");
  EXPECT_EQ(UnitesNommeesAutres()[5].FnomComplet, "degr\u00e9");
  EXPECT_EQ(UnitesNommeesAutres()[14].FnomComplet, "angstr\u00f6m");

  // kinds, Celsius and particular parts of the other units
  struct Particulier {
    int index;
    TuniteSansDim sansDim;
    int part;  // index in DimensionPart, -1 for none
    bool unitePart;
    bool celsius;
  };
  // UnitePart and the part exponents are independent: entry 8 has part 3 with UnitePart false,
  // entry 14 has UnitePart true and no part.
  const Particulier attendus[] = {
      {0, tuVide, -1, false, false},    {1, tuRadian, -1, false, false}, {2, tuVide, -1, false, true},
      {4, tuDecibel, -1, false, false}, {5, tuDegre, -1, false, false},  {6, tuVide, 1, true, false},
      {8, tuTour, 3, false, false},     {9, tuPourCent, -1, false, false}, {11, tuVide, 5, true, false},
      {12, tuVide, 0, true, false},     {13, tuVide, 2, true, false},    {14, tuVide, -1, true, false},
  };
  for (const Particulier& p : attendus) {
    const Tunite& u = UnitesNommeesAutres()[p.index];
    SCOPED_TRACE(u.nomUnite());
    EXPECT_EQ(u.sansDim, p.sansDim);
    EXPECT_EQ(u.UnitePart, p.unitePart);
    EXPECT_EQ(u.isCelsius, p.celsius);
    for (int i = 0; i < NbreDimensionPart; ++i) EXPECT_EQ(u.DimensionPart[i], i == p.part ? 1 : 0);
  }
}
