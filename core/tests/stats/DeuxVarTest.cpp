#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "numeric/TablesStat.h"
#include "stats/DeuxVar.h"

namespace {

TEST(DeuxVar, BandeDePredictionPlusLargeQueDeConfiance) {
  const TVecteur x = {1, 2, 3, 4, 5, 6}, y = {2.1, 3.9, 6.2, 7.8, 10.1, 12.0};
  TStatistiqueDeuxVar d;
  d.Init(x, y, 0, 5);
  TVecteur xmin, ymin, xmax = x, ymax(6);
  for (int i = 0; i < 6; ++i) ymax[i] = d.Y0 + d.pente * x[i];
  const TVecteur ligne = ymax;
  TVecteur xmin2, ymin2, xmax2 = x, ymax2 = ligne;
  d.GenereBande(xmin, ymin, xmax, ymax, 5, true);
  d.GenereBande(xmin2, ymin2, xmax2, ymax2, 5, false);
  EXPECT_EQ(xmin, x);
  const double b = StudentT95(4) * d.sigma;
  for (int i = 0; i < 6; ++i) {
    const double h = 1.0 / 6 + (x[i] - d.xmoyen) * (x[i] - d.xmoyen) / d.Sxx;
    EXPECT_NEAR(ymax[i] - ligne[i], b * std::sqrt(h), 1e-12);
    EXPECT_NEAR(ymax2[i] - ligne[i], b * std::sqrt(1 + h), 1e-12);
    EXPECT_NEAR(ligne[i] - ymin2[i], b * std::sqrt(1 + h), 1e-12);
  }
}

TEST(DeuxVar, LignesHorsDesColonnesEtDonneesDegenerees) {
  const TVecteur x = {1, 1, 1}, y = {1, 2, 3};
  TStatistiqueDeuxVar d;
  d.Init(x, y, 0, 7);
  EXPECT_EQ(d.Nbre(), 0);
  EXPECT_TRUE(std::isnan(d.Correlation()));
  d.Init(x, y, 0, 2);  // coincident abscissas: NaN or infinite, no error
  EXPECT_FALSE(std::isfinite(d.pente));
}

TEST(DeuxVar, IntersectionsCornish) {
  const TVecteur S = {1, 2, 4}, V = {1, 1.5, 2};
  struct Cas {
    size_t taille;
    int attendu;
  };
  for (Cas c : {Cas{4, 3}, Cas{3, 2}, Cas{0, 0}, Cas{1, 0}}) {
    TVecteur K(c.taille), Vlim(c.taille);
    int nbre = -1;
    IntersectionsCornish(S, V, 3, K, Vlim, nbre);
    EXPECT_EQ(nbre, c.attendu) << c.taille;
    if (nbre >= 1) {
      // pair (0, 1): D = S1·V0 - S0·V1
      const double D = 2 * 1 - 1 * 1.5;
      EXPECT_DOUBLE_EQ(K[0], 1 * 2 * (1.5 - 1) / D);
      EXPECT_DOUBLE_EQ(Vlim[0], 1 * 1.5 * (2 - 1) / D);
    }
  }
  double bk = 0, bv = 0;
  BornesCornish(S, V, 3, bk, bv);
  EXPECT_TRUE(std::isfinite(bk) && std::isfinite(bv));
  BornesCornish(S, V, 0, bk, bv);  // no pair at all
  EXPECT_EQ(bk, 0);
}

}  // namespace
