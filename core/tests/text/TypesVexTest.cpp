/*
 * Checks that the prefix tables indexed by TCoefUnite agree: CoefUnite at each index from zero to
 * infini must be ten to the power PuissanceCoefUnite returns, with spot checks on the texts.
 */
#include <gtest/gtest.h>

#include "text/TypesVex.h"

#include <cmath>

TEST(TypesVex, PrefixTablesAgree) {
  EXPECT_EQ(PuissanceCoefUnite(zero), -27);
  EXPECT_EQ(PuissanceCoefUnite(nulle), 0);
  EXPECT_EQ(PuissanceCoefUnite(infini), 27);
  for (int c = zero; c <= infini; ++c) {
    int p = PuissanceCoefUnite(static_cast<TCoefUnite>(c));
    EXPECT_DOUBLE_EQ(CoefUnite[c], std::pow(10.0, p)) << c;
  }
  EXPECT_EQ(ExposantCoefUnite[kilo], "E+3");
  EXPECT_EQ(ExposantCoefUnite[micro], "E-6");
  EXPECT_EQ(ExposantCoefUnite[nulle], "");
  EXPECT_EQ(LettresPrefixe[micro], "\u00B5");
  EXPECT_EQ(LettresPrefixe[yotta], "Y");
}
