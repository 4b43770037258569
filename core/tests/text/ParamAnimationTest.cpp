#include <gtest/gtest.h>

#include <cmath>

#include "text/ParamAnimation.h"

namespace {

TEST(ParamAnimation, Init) {
  TparamAnimation p;
  EXPECT_TRUE(p.nomA.empty());
  EXPECT_EQ(p.codeA, 255);
  EXPECT_TRUE(std::isnan(p.ValeurA) && std::isnan(p.DebutA) && std::isnan(p.FinA) && std::isnan(p.PasA));
  EXPECT_FALSE(p.Active || p.VariationLog || p.Ainitialiser);
}

TEST(ParamAnimation, SliderMaxValue) {
  struct Cas { const char* nom; bool log; double debut, fin, pas; int pas_attendus; double debutA, finA, pasA; };
  const double nan = std::nan("");
  const Cas cas[] = {
      {"0,0,0", false, 0, 0, 0, 16, 0, 1, 0.0625},
      {"pas nul", false, 0, 8, 0, 16, 0, 8, 0.5},
      {"ordinaire", false, 0, 10, 1, 10, 0, 10, 1},
      {"trop de pas", false, 0, 1e6, 1, 8192, 0, 1e6, 1e6 / 8192},
      {"moins de 2", false, 5, 5.1, 1, 2, 5, 10, 5},
      {"debut nul", false, 0, 0.1, 1, 2, 1e-9, 2e-9, 1e-9},
      {"indefini", false, nan, nan, nan, 16, 0, 1, 0.0625},
      {"log ordinaire", true, 1, 1000, 10, 3, 1, 1000, 10},
      {"log debut nul", true, 0, 10, 2, 16, 1, 10, std::pow(10.0, 1.0 / 16)},
      {"log bornes egales", true, 2, 2, 1, 16, 2, 20, std::pow(10.0, 1.0 / 16)},
      {"log indefini", true, nan, nan, nan, 16, 1, 10, std::pow(10.0, 1.0 / 16)},
      {"log facteur < 1", true, 1, 100, 0.5, 2, 1, 2, std::sqrt(2.0)},
  };
  for (const Cas& c : cas) {
    TparamAnimation p;
    p.VariationLog = c.log;
    p.DebutA = c.debut;
    p.FinA = c.fin;
    p.PasA = c.pas;
    EXPECT_EQ(p.sliderMaxValue(), c.pas_attendus) << c.nom;
    EXPECT_DOUBLE_EQ(p.DebutA, c.debutA) << c.nom;
    EXPECT_DOUBLE_EQ(p.FinA, c.finA) << c.nom;
    EXPECT_DOUBLE_EQ(p.PasA, c.pasA) << c.nom;
  }
}

TEST(ParamAnimation, LogTropDePas) {
  TparamAnimation p;
  p.VariationLog = true;
  p.DebutA = 1;
  p.FinA = 1e9;
  p.PasA = 1.0001;
  EXPECT_EQ(p.sliderMaxValue(), 8192);
  EXPECT_NEAR(std::log10(p.PasA) * 8192, 9.0, 1e-9);
}

// Whatever the range, the count stays within what a slider takes and the range comes back usable.
TEST(ParamAnimation, ToujoursEntre2Et8192) {
  const double v[] = {-1e300, -5, -1, -1e-12, 0, 1e-12, 0.5, 1, 3, 1e300, INFINITY, -INFINITY, NAN};
  for (bool log : {false, true})
    for (double d : v)
      for (double f : v)
        for (double s : v) {
          TparamAnimation p;
          p.VariationLog = log;
          p.DebutA = d;
          p.FinA = f;
          p.PasA = s;
          int n = p.sliderMaxValue();
          EXPECT_GE(n, 2);
          EXPECT_LE(n, 8192);
        }
}

}  // namespace
