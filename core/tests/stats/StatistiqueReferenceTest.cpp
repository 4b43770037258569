// Checks against numpy and scipy.stats (ref/gen_stats.py, output ref/stats_ref.inc).
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "base/Reglages.h"
#include "base/Services.h"
#include "numeric/TablesStat.h"
#include "stats/DeuxVar.h"
#include "stats/Statistique.h"

namespace {
#include "ref/stats_ref.inc"

template <size_t N>
TVecteur Vecteur(const double (&a)[N]) {
  return TVecteur(std::begin(a), std::end(a));
}

TEST(StatistiqueReference, UneColonne) {
  resetReglages();
  const TVecteur v = Vecteur(StatDonnees);
  TcalculStatistique s;
  s.SetValeur(v, static_cast<int>(v.size()), false);
  ASSERT_TRUE(s.StatOK);
  EXPECT_NEAR(s.Moyenne, StatMoyenne, 1e-13);
  EXPECT_DOUBLE_EQ(s.Mediane, StatMediane);
  EXPECT_NEAR(s.Sigma, StatSigma, 1e-13);
  EXPECT_NEAR(s.ecartMoyen, StatEcartMoyen, 1e-13);
  // 100 is an even count, so the median lies between the two central values instead of on one.
  s.SetValeur(v, 100, true);
  EXPECT_DOUBLE_EQ(s.Mediane, StatMedianePaire);
}

TEST(StatistiqueReference, FacteursDeStudent) {
  for (size_t i = 0; i < std::size(StudentDdl); ++i) {
    // The ratio makes the tolerance relative, 0.2 %, so large factors at few degrees of freedom
    // are judged as strictly as small ones.
    EXPECT_NEAR(StudentT95(StudentDdl[i]) / StudentT95Ref[i], 1.0, 2e-3) << StudentDdl[i];
    EXPECT_NEAR(StudentT99(StudentDdl[i]) / StudentT99Ref[i], 1.0, 2e-3) << StudentDdl[i];
  }
}

TEST(StatistiqueReference, ClassesCommeNumpyHistogram) {
  const TVecteur v = Vecteur(HistoDonnees);
  TcalculStatistique s;
  // Mode, origin and width have to be set before SetValeur, which already sorts the values into
  // classes.
  s.ClasseStat = csEcartImpose;
  s.DebutDist = HistoDebut;
  s.EcartDist = HistoEcart;
  s.SetValeur(v, static_cast<int>(v.size()), true);
  ASSERT_TRUE(s.StatOK);
  // Slot 0 is compared with a separate count, so class i of NbreDist matches entry i - 1 of the
  // numpy histogram.
  EXPECT_EQ(s.NbreDist[0], HistoSousPremiere);
  for (int i = 1; i <= 256; ++i) EXPECT_EQ(s.NbreDist[i], HistoComptes[i - 1]) << i;
}

TEST(StatistiqueReference, DroiteCommeLinregress) {
  const TVecteur x = Vecteur(FitX), y = Vecteur(FitY);
  const int n = static_cast<int>(x.size());
  TStatistiqueDeuxVar d;
  // Init takes the first and last row, both included: 0 to n - 1 gives Nbre() equal to n.
  d.Init(x, y, 0, n - 1);
  EXPECT_EQ(d.Nbre(), n);
  EXPECT_NEAR(d.pente, FitPente, 1e-12);
  EXPECT_NEAR(d.Y0, FitY0, 1e-12);
  EXPECT_NEAR(d.Correlation(), FitR, 1e-13);
  EXPECT_NEAR(d.Correlation(), FitCorrcoef, 1e-13);
  EXPECT_NEAR(d.sigmaPente, FitSigmaPente, 1e-13);
  EXPECT_NEAR(d.sigmaY0, FitSigmaY0, 1e-12);
  // studentized residuals of that line, p = 2
  TcalculStatistiqueResidu r;
  // SetValeur comes first because X and Residus are filled by index afterwards; Calcul then reads
  // them. The residuals come from the reference table, so an error in the fit above cannot hide
  // here.
  r.SetValeur(n, 2);
  for (int i = 0; i < n; ++i) {
    r.X[i] = x[i];
    r.Residus[i] = FitResidus[i];
  }
  r.Calcul();
  ASSERT_TRUE(r.StatOK);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(r.ResidusStudent[i], FitStudent[i], 1e-11) << i;
}

}  // namespace
