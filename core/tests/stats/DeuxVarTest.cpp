#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "numeric/TablesStat.h"
#include "stats/DeuxVar.h"

namespace {
#include "ref/stats_ref.inc"

TEST(DeuxVar, BandeDePredictionPlusLargeQueDeConfiance) {
  const TVecteur x(BandeX, BandeX + 6), y(BandeY, BandeY + 6);
  TStatistiqueDeuxVar d;
  d.Init(x, y, 0, 5);
  EXPECT_NEAR(d.pente, BandePente, 1e-14);
  EXPECT_NEAR(d.Y0, BandeY0, 1e-13);
  TVecteur xmin, ymin, xmax = x, ymax(6);
  for (int i = 0; i < 6; ++i) ymax[i] = BandeY0 + BandePente * x[i];
  const TVecteur ligne = ymax;
  TVecteur xmin2, ymin2, xmax2 = x, ymax2 = ligne;
  d.GenereBande(xmin, ymin, xmax, ymax, 5, true);
  d.GenereBande(xmin2, ymin2, xmax2, ymax2, 5, false);
  EXPECT_EQ(xmin, x);
  // scipy's residual error and leverages times the program's Student factor for 4 degrees of freedom
  const double t = StudentT95(4);
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(ymax[i] - ligne[i], t * BandeConfiance[i], 1e-13) << i;
    EXPECT_NEAR(ligne[i] - ymin[i], t * BandeConfiance[i], 1e-13) << i;
    EXPECT_NEAR(ymax2[i] - ligne[i], t * BandePrediction[i], 1e-13) << i;
    EXPECT_NEAR(ligne[i] - ymin2[i], t * BandePrediction[i], 1e-13) << i;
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
  // Three points of one hyperbola V = 3S/(2 + S): every pair meets at K = 2, Vlim = 3. Fewer than five
  // intersections leave the largest at 0, below 1.4 times the means: the bounds are minus that largest, 0.
  double bk = 1, bv = 1;
  BornesCornish(S, V, 3, bk, bv);
  EXPECT_EQ(bk, 0);
  EXPECT_EQ(bv, 0);
  // Six points of it: six intersections, the largest of the third and fourth is 2 and 3, the means too.
  const TVecteur S6 = {1, 2, 3, 4, 5, 6};
  TVecteur V6(6);
  for (int i = 0; i < 6; ++i) V6[i] = 3 * S6[i] / (2 + S6[i]);
  BornesCornish(S6, V6, 6, bk, bv);
  EXPECT_NEAR(bk, -2, 1e-12);
  EXPECT_NEAR(bv, -3, 1e-12);
  // One pair of a falling line: its K = -2/3 is the mean, above the largest 0, so the bound is -1.2 times it.
  BornesCornish({1, 2}, {2, 1}, 2, bk, bv);
  EXPECT_NEAR(bk, 0.8, 1e-15);
  EXPECT_EQ(bv, 0);
  BornesCornish(S, V, 0, bk, bv);  // no pair at all
  EXPECT_EQ(bk, 0);
}

}  // namespace
