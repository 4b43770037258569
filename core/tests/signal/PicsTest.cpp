#include <gtest/gtest.h>

#include "base/Reglages.h"
#include "signal/Pics.h"

namespace {

class Pics : public ::testing::Test {
protected:
  void SetUp() override { resetReglages(); }
};

TEST_F(Pics, NettoieLesPicsTropProches) {
  struct Cas {
    TVecteur f, h, fRestant;
  };
  const Cas cas[] = {
      {{10, 50, 50.5, 80}, {1, 5, 2, 3}, {10, 50, 80}},
      {{10, 50, 50.5, 80}, {1, 2, 5, 3}, {10, 50.5, 80}},
      // the last pair is examined too
      {{10, 50, 80, 80.5}, {1, 5, 3, 2}, {10, 50, 80}},
      // a run of close peaks keeps its largest
      {{10, 10.4, 10.8, 11.2, 60}, {1, 2, 4, 3, 9}, {10.8, 60}},
      {{}, {}, {}},
  };
  for (const Cas& c : cas) {
    TlistePic l;
    for (size_t i = 0; i < c.f.size(); ++i) l.Add(c.f[i], c.h[i]);
    l.Nettoie(100);
    EXPECT_EQ(l.picsF, c.fRestant) << ::testing::PrintToString(c.f);
    EXPECT_EQ(l.picsH.size(), l.picsF.size());
  }
}

TEST_F(Pics, TrisEtAffichage) {
  TlistePic l;
  for (int i = 0; i < 200; ++i) l.Add(i, (i * 37) % 200);
  l.TriValeur();
  ASSERT_EQ(l.nbre(), 128);
  EXPECT_EQ(l.picsH.front(), 199);
  EXPECT_EQ(l.picsH.back(), 72);
  reglages().NbreHarmoniqueAff = 10;
  EXPECT_EQ(l.nbreAff(), 10);
  l.TriFrequence();
  for (int i = 1; i < l.nbre(); ++i) EXPECT_LT(l.picsF[i - 1], l.picsF[i]);
  for (int i = 0; i < l.nbre(); ++i) EXPECT_EQ(l.picsH[i], (static_cast<int>(l.picsF[i]) * 37) % 200);
  l.Clear();
  EXPECT_EQ(l.nbreAff(), 0);
}

TEST_F(Pics, Proche) {
  TlistePic l;
  EXPECT_EQ(l.proche(50, 0, 1000), -1);
  l.Add(80, 1);
  EXPECT_EQ(l.proche(50, 0, 1000), -1);
  l.Add(60, 1);
  EXPECT_EQ(l.proche(50, 0, 1000), 1);
  EXPECT_EQ(l.proche(50, 0, 0), -1);
}

TEST_F(Pics, RechercheSurTouteLaColonne) {
  // lines of a fine spectrum: the list starts empty and still every line is scanned
  const int n = 4097;
  TVecteur A(n, 0.001), F(n);
  for (int i = 0; i < n; ++i) F[i] = i * 0.5;
  for (int k = 1; k <= 5; ++k) A[200 * k] = 1.0 / k;
  reglages().SeuilHarmonique = 0.05;
  TlistePic l;
  l.CherchePicEnv(A, F, n, 5000);
  ASSERT_EQ(l.nbre(), 5);
  EXPECT_EQ(l.picsF[0], 100);
  EXPECT_EQ(l.picsH[4], 0.2);
  // nothing above the threshold: nothing added, the list is left as it was
  TlistePic vide;
  vide.Add(3, 1);
  vide.CherchePicEnv(TVecteur(n, 0.0), F, n, 5000);
  EXPECT_EQ(vide.nbre(), 1);
  vide.CherchePicEnv(A, F, 2, 5000);
  EXPECT_EQ(vide.nbre(), 1);
}

}  // namespace
