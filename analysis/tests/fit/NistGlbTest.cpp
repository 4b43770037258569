// The NIST StRD nonlinear sets small enough for a parameters graph (at most 32 points), one page per observation,
// fitted across pages from both certified starts: the certified values, or one of the fit's messages with nothing
// reported as fitted. The table records what this Gauss-Newton reaches.
#include <gtest/gtest.h>

#include "DocumentGlb.h"
#include "fit/MessagesModele.h"
#include "graphvar/tests/JeuNist.h"

namespace {
struct Cas {
  const char* nom;
  const char* ligne;
  std::array<TfinAjustement, 2> fin;  // from start 1 and start 2
};

class NistGlb : public DocumentGlb {};

TEST_F(NistGlb, JeuxCertifies) {
  using F = TfinAjustement;
  const std::vector<Cas> cas{
      {"Misra1a", "y=b1*(1-exp(-b2*x))", {F::divergence, F::converge}},
      {"Misra1b", "y=b1*(1-(1+b2*x/2)^(-2))", {F::converge, F::converge}},
      {"DanWood", "y=b1*x^b2", {F::converge, F::converge}},
      {"BoxBOD", "y=b1*(1-exp(-b2*x))", {F::horsDomaine, F::converge}},
      {"Lanczos3", "y=b1*exp(-b2*x)+b3*exp(-b4*x)+b5*exp(-b6*x)", {F::converge, F::converge}},
      {"MGH09", "y=b1*(x^2+x*b2)/(x^2+x*b3+b4)", {F::divergence, F::converge}},
      {"MGH10", "y=b1*exp(b2/(x+b3))", {F::iterations, F::converge}},
      {"Rat42", "y=b1/(1+exp(b2-b3*x))", {F::divergence, F::converge}},
      {"Rat43", "y=b1/((1+exp(b2-b3*x))^(1/b4))", {F::horsDomaine, F::converge}},
  };
  for (const Cas& c : cas) {
    const JeuNist j = LitJeuNist(c.nom, 2);
    ASSERT_TRUE(j.lu) << c.nom;
    ASSERT_LE(j.donnees[0].size(), 32u);
    for (int depart = 0; depart < 2; ++depart) {
      SCOPED_TRACE(std::string(c.nom) + " départ " + std::to_string(depart + 1));
      NouveauDocument();
      Pages({"x", "y"}, {j.donnees[1], j.donnees[0]});
      hote.lignes = {c.ligne};
      moteur->PrepareModele();
      ASSERT_TRUE(etat.contient(ModeleConstruit));
      std::vector<double> avant;
      for (size_t k = 0; k < j.parametres.size(); ++k) {
        P(j.parametres[k]).valeurCourante = j.valeurs[k][static_cast<size_t>(depart)];
        avant.push_back(j.valeurs[k][static_cast<size_t>(depart)]);
      }
      // "Ajuster" clicked again, as the user does, while a converged click still lowers the sum
      int clics = 0;
      for (double Savant = INFINITY; clics < 20; ++clics) {
        erreurs().clear();
        moteur->LanceAjustement(true);
        if (moteur->fin != F::converge || !(Savant - moteur->S[1] > 1e-12 * moteur->S[1])) break;
        Savant = moteur->S[1];
      }
      const F fin = moteur->fin;
      double pire = 0, pireU = 0;
      for (size_t k = 0; k < j.parametres.size(); ++k) {
        pire = std::max(pire, std::abs(P(j.parametres[k]).valeurCourante / j.valeurs[k][2] - 1));
        pireU = std::max(pireU, std::abs(ctx().incertParamGlb[K(j.parametres[k])] / j.valeurs[k][3] - 1));
      }
      const double rss = moteur->S[1];
      EXPECT_EQ(fin, c.fin[static_cast<size_t>(depart)]);
      if (fin == F::converge) {
        EXPECT_TRUE(ctx().ParamGlbAjustes);
        EXPECT_LE(pire, 1e-5);
        EXPECT_LE(std::abs(rss / j.rss - 1), 1e-9);
        EXPECT_LE(pireU, 1e-5);
      } else {
        // the failure said so, and nothing is reported as fitted
        EXPECT_FALSE(ctx().ParamGlbAjustes);
        EXPECT_EQ(erreurs().size(), 1u);
        if (fin == F::divergence && moteur->iterations == 1)
          for (size_t k = 0; k < j.parametres.size(); ++k) EXPECT_EQ(P(j.parametres[k]).valeurCourante, avant[k]);
      }
    }
  }
}
}  // namespace
