// The fits across pages against numpy and scipy (ref/gen_ajuste_glb.py), the compilation of the editor's text and
// the failures with the state they leave.
#include <gtest/gtest.h>

#include "DocumentGlb.h"
#include "fit/MessagesModele.h"
#include "fit/MessagesModeleGlb.h"
#include "formula/Modele.h"
#include "ref/ReferencesGlb.h"

namespace {

class AjusteGlb : public DocumentGlb {};

TEST_F(AjusteGlb, CompilationDuTexte) {
  struct Cas {
    std::vector<std::string> lignes;
    std::string message;  // empty: compiled
    int modeles, fonctions;
    std::pair<int, int> selection;  // of the faulty text (start, length)
  };
  const std::vector<std::string> quatre{"y=a*x+b", "y=c*x", "y=d*x^2", "y=e*x+b"};
  std::vector<std::string> huit = quatre;
  for (const char* f : {"y:=a*x", "y:=b*x", "y:=2*x", "y:=x+c"}) huit.push_back(f);
  std::vector<std::string> cinq = quatre;
  cinq.push_back("y=a/x");
  const std::vector<Cas> cas{
      {{"y=a*x+b"}, "", 1, 0, {}},
      {{"", "  ' commentaire", "; autre", "y = a * x + b"}, "", 1, 0, {}},
      {huit, "", 4, 4, {}},
      {cinq, MsgMaxModeles, 0, 0, {34, 0}},  // the fifth line, from its start
      {{"y=a*x+b", "a = 2"}, "", 1, 0, {}},
      {{"y'=-a*y"}, MsgSystemeDiff, 0, 0, {0, 7}},
      {{"y=a*x", "a*x+b"}, MsgSyntaxeFonctions, 0, 0, {7, 5}},
      {{"y=a*x", "y = a * (x +"}, "", 0, 0, {19, -1}},  // the compiler's own message, at the end of the line
  };
  Pages({"x", "y"}, {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}});
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.lignes.back());
    hote.selections.clear();
    erreurs().clear();
    etat.vide();
    hote.lignes = c.lignes;
    moteur->PrepareModele();
    if (c.message.empty() && c.selection.first == 0) {
      EXPECT_TRUE(erreurs().empty()) << (erreurs().empty() ? "" : erreurs()[0]);
      EXPECT_TRUE(etat.contient(ModeleDefini));
      EXPECT_TRUE(etat.contient(ModeleConstruit));
      EXPECT_EQ(ctx().NbreModeleGlb, c.modeles);
      EXPECT_EQ(ctx().NbreFonctionSuperGlb, c.fonctions);
      EXPECT_EQ(etat.contient(SimulationDefinie), c.fonctions > 0);
      EXPECT_TRUE(hote.selections.empty());
    } else {
      ASSERT_EQ(erreurs().size(), 1u);
      if (!c.message.empty()) EXPECT_EQ(erreurs()[0], c.message);
      EXPECT_FALSE(etat.contient(ModeleDefini));
      ASSERT_EQ(hote.selections.size(), 1u);
      EXPECT_EQ(hote.selections[0].first, c.selection.first);
      if (c.selection.second >= 0) EXPECT_EQ(hote.selections[0].second, c.selection.second);
      EXPECT_TRUE(hote.majBtn);
    }
  }
  // "a = 2" is the parameter's line, not a model: the parameter a of the first line exists
  hote.lignes = {"y=a*x+b", "a = 2"};
  etat.vide();
  moteur->PrepareModele();
  EXPECT_EQ(ctx().NbreParamGlb(), 2);
}

TEST_F(AjusteGlb, PreparationRangeLeTexte) {
  Pages({"x", "y"}, {{1, 2, 3, 4}, {1, 2, 3, 4}});
  hote.lignes = {"", "", "y=a*x", "", "", "", ""};
  moteur->PrepareModele();
  EXPECT_EQ(hote.lignes, (std::vector<std::string>{"y=a*x", ""}));
  EXPECT_TRUE(etat.contient(ModeleDefini));
}

TEST_F(AjusteGlb, ModeleLineaireCommeNumpy) {
  Pages({"x", "y"}, {V(LinX), V(LinY)});
  Ajuste({"y=a*x+b"});
  EXPECT_TRUE(erreurs().empty());
  EXPECT_TRUE(etat.contient(ModeleLineaire));
  EXPECT_EQ(moteur->fin, TfinAjustement::converge);
  EXPECT_LE(moteur->iterations, 2);
  EXPECT_TRUE(ctx().ParamGlbAjustes);
  EXPECT_TRUE(calcule);
  const int a = K("a"), b = K("b");
  EXPECT_NEAR(P("a").valeurCourante, LinP[0], 1e-9);
  EXPECT_NEAR(P("b").valeurCourante, LinP[1], 1e-9);
  EXPECT_NEAR(ctx().incertParamGlb[a], LinU[0], 1e-6 * LinU[0]);
  EXPECT_NEAR(ctx().incertParamGlb[b], LinU[1], 1e-6 * LinU[1]);
  // two significant digits, cut and not rounded: 0.1597 shows as 0.15
  EXPECT_DOUBLE_EQ(P("a").IncertCourante, LinU2[0]);
  EXPECT_DOUBLE_EQ(P("b").IncertCourante, LinU2[1]);
  EXPECT_NEAR(ctx().incert95ParamGlb[a], LinU95[0], 1e-3 * LinU95[0]);
  EXPECT_NEAR(ctx().fonctionTheoriqueGlb[1]->sigmaY, LinSigma[0], 1e-9);
  for (int i = 1; i <= 6; ++i)
    EXPECT_NEAR(ctx().page(i).ValeurTheoriqueGlb[1], LinP[0] * LinX[i - 1] + LinP[1], 1e-9) << i;
  // the window heard the result
  EXPECT_EQ(notifieurParDefaut().recus.back().first, majModeleParam);
  EXPECT_FALSE(hote.majBtn);
}

TEST_F(AjusteGlb, ExponentielleCommeCurveFit) {
  Pages({"x", "y"}, {V(ExpX), V(ExpY)});
  Ajuste({"y=A*exp(-x/tau)"});  // undefined values start at 1
  EXPECT_TRUE(erreurs().empty()) << erreurs()[0];
  EXPECT_FALSE(etat.contient(ModeleLineaire));
  EXPECT_EQ(moteur->fin, TfinAjustement::converge);
  EXPECT_NEAR(P("A").valeurCourante, ExpP[0], 1e-4 * ExpP[0]);
  EXPECT_NEAR(P("tau").valeurCourante, ExpP[1], 1e-4 * ExpP[1]);
  EXPECT_NEAR(ctx().incertParamGlb[K("A")], ExpIncert[0], 1e-3 * ExpIncert[0]);
  EXPECT_NEAR(ctx().incertParamGlb[K("tau")], ExpIncert[1], 1e-3 * ExpIncert[1]);
  // a second click from the minimum does a few full steps: values as scipy's to 1e-6
  Ajuste({"y=A*exp(-x/tau)"});
  EXPECT_NEAR(P("A").valeurCourante, ExpP[0], 1e-6 * ExpP[0]);
  EXPECT_NEAR(P("tau").valeurCourante, ExpP[1], 1e-6 * ExpP[1]);
}

TEST_F(AjusteGlb, Chi2CommeCurveFitAvecSigma) {
  Pages({"x", "y"}, {V(ExpX), V(ExpY)}, V(ExpU));
  optionsModele().AvecChi2 = true;
  Ajuste({"y=A*exp(-x/tau)"});
  EXPECT_TRUE(erreurs().empty()) << erreurs()[0];
  EXPECT_TRUE(moteur->Chi2ActifGlb);
  EXPECT_EQ(moteur->fin, TfinAjustement::converge);
  // the start (1, 1) is far: steps were halved, and the fit did not stop there
  EXPECT_GT(moteur->divisions, 0);
  EXPECT_NEAR(P("A").valeurCourante, Chi2P[0], 1e-4 * Chi2P[0]);
  EXPECT_NEAR(P("tau").valeurCourante, Chi2P[1], 1e-4 * Chi2P[1]);
  const int a = K("A"), t = K("tau");
  EXPECT_NEAR(ctx().incertParamGlb[a], Chi2Incert[0], 1e-3 * Chi2Incert[0]);
  EXPECT_NEAR(ctx().incertParamGlb[t], Chi2Incert[1], 1e-3 * Chi2Incert[1]);
  const int k[2] = {a, t};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      EXPECT_NEAR(ctx().CovarianceParamGlb[k[i]][k[j]], Chi2Cov[2 * i + j], 2e-3 * std::abs(Chi2Cov[2 * i + j]));
  EXPECT_NEAR(ctx().fonctionTheoriqueGlb[1]->chi2Relatif, Chi2Relatif[0], 1e-4);
}

TEST_F(AjusteGlb, Chi2AvecIncertitudesEnAbscisseProcheDeOdr) {
  // the abscissa's uncertainties weigh through the slope: near orthogonal distance regression, not equal to it
  Pages({"x", "y"}, {V(OdrX), V(ExpY)}, V(ExpU), V(OdrUx));
  optionsModele().AvecChi2 = true;
  Ajuste({"y=A*exp(-x/tau)"});
  EXPECT_TRUE(erreurs().empty()) << erreurs()[0];
  EXPECT_EQ(moteur->fin, TfinAjustement::converge);
  const int a = K("A"), t = K("tau");
  EXPECT_NEAR(P("A").valeurCourante, OdrP[0], 0.1 * OdrIncert[0]);
  EXPECT_NEAR(P("tau").valeurCourante, OdrP[1], 0.1 * OdrIncert[1]);
  EXPECT_NEAR(ctx().incertParamGlb[a], OdrIncert[0], 0.05 * OdrIncert[0]);
  EXPECT_NEAR(ctx().incertParamGlb[t], OdrIncert[1], 0.05 * OdrIncert[1]);
  // far from what the ordinate's uncertainties alone give
  EXPECT_GT(ctx().incertParamGlb[a], 1.3 * OdrSansUxIncert[0]);
  EXPECT_GT(ctx().incertParamGlb[t], 1.2 * OdrSansUxIncert[1]);
}

TEST_F(AjusteGlb, DeuxModelesPartageantUnParametre) {
  Pages({"x", "y", "z"}, {V(LinX), V(LinY), V(DeuxZ)});
  Ajuste({"y=a*x+b", "z=a*x^2/4+c"});
  EXPECT_TRUE(erreurs().empty()) << erreurs()[0];
  EXPECT_EQ(moteur->fin, TfinAjustement::converge);
  EXPECT_NEAR(P("a").valeurCourante, DeuxP[0], 1e-6 * std::abs(DeuxP[0]));
  EXPECT_NEAR(P("b").valeurCourante, DeuxP[1], 1e-6 * std::abs(DeuxP[1]));
  EXPECT_NEAR(P("c").valeurCourante, DeuxP[2], 1e-6 * std::abs(DeuxP[2]));
}

TEST_F(AjusteGlb, SinusoideRemiseEnForme) {
  // y = 2·sin(2πx/3 + 0.4) on twelve pages, fitted from a negative amplitude and a phase half a turn away
  std::vector<double> x, y;
  for (int i = 0; i < 12; ++i) {
    x.push_back(0.25 * i);
    y.push_back(2 * std::sin(2 * M_PI * x.back() / 3 + 0.4));
  }
  Pages({"x", "y"}, {x, y});
  hote.lignes = {"y=A*sin(2*pi*x/T+phi)"};
  moteur->PrepareModele();
  ASSERT_TRUE(ctx().fonctionTheoriqueGlb[1]->IsSinusoide);
  P("A").valeurCourante = -1.9;
  P("T").valeurCourante = 3.02;
  P("phi").valeurCourante = 0.45 + M_PI;
  moteur->LanceAjustement(true);
  EXPECT_EQ(moteur->fin, TfinAjustement::converge);
  EXPECT_NEAR(P("A").valeurCourante, 2, 1e-6);
  EXPECT_NEAR(P("T").valeurCourante, 3, 1e-6);
  EXPECT_NEAR(P("phi").valeurCourante, 0.4, 1e-6);
}

TEST_F(AjusteGlb, EchecsEtEtatLaisse) {
  // two active pages for two parameters
  Pages({"x", "y"}, {{1, 2, 3}, {2, 4, 7}});
  ctx().page(3).Active = false;
  Ajuste({"y=a*x+b"});
  ASSERT_EQ(erreurs().size(), 1u);
  EXPECT_EQ(erreurs()[0], MsgTropParametresGlb);
  EXPECT_EQ(moteur->fin, TfinAjustement::tropDeParametres);
  EXPECT_FALSE(calcule);
  EXPECT_FALSE(ctx().ParamGlbAjustes);
  EXPECT_EQ(P("a").valeurCourante, 1);

  // outside the function's domain on the way: the parameters put back
  NouveauDocument();
  Pages({"x", "y"}, {{1, 2, 3, 4, 5}, {1, 1.4, 1.7, 2, 2.2}});
  Ajuste({"y=sqrt(a-x)"}, false);
  P("a").valeurCourante = 3;
  Ajuste({"y=sqrt(a-x)"});
  ASSERT_FALSE(erreurs().empty());
  EXPECT_EQ(erreurs()[0], MsgHorsDomaine);
  EXPECT_EQ(P("a").valeurCourante, 3);
  EXPECT_FALSE(ctx().ParamGlbAjustes);
}

TEST_F(AjusteGlb, ValeurNonDefinieDesactiveLaPage) {
  Pages({"x", "y"}, {{1, 2, 3, 4, 5}, {3, 5, NaN, 9, 11}});
  Ajuste({"y=a*x+b"});
  EXPECT_FALSE(ctx().page(3).Active);
  EXPECT_EQ(hote.pagesDesactivees, std::vector<int>{3});
  EXPECT_EQ(hote.labels.back(), std::string(MsgValeurNonDefinieGlb) + "3");
  EXPECT_EQ(moteur->fin, TfinAjustement::converge);
  EXPECT_NEAR(P("a").valeurCourante, 2, 1e-9);
  EXPECT_NEAR(P("b").valeurCourante, 1, 1e-9);
}

TEST_F(AjusteGlb, CasLimitesSansNaN) {
  // an ordinate 0 on every page; a parameter whose derivative is 0; two models without a common parameter
  struct Cas {
    std::vector<std::string> lignes;
    std::vector<double> y;
  };
  const std::vector<Cas> cas{
      {{"y=a*x+b"}, {0, 0, 0, 0, 0}},
      {{"y=a*x+b+0*c"}, {3, 5, 7, 9, 11.5}},
      {{"y=a*x+b", "z=c*x"}, {3, 5, 7, 9, 11.5}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.lignes.back());
    NouveauDocument();
    Pages({"x", "y", "z"}, {{1, 2, 3, 4, 5}, c.y, {2, 4, 6, 8, 10}});
    Ajuste(c.lignes);
    EXPECT_TRUE(erreurs().empty()) << erreurs()[0];
    EXPECT_TRUE(calcule);
    for (int k = 1; k <= ctx().NbreParamGlb(); ++k) EXPECT_TRUE(std::isfinite(Parametre(ParamGlb, k)->valeurCourante)) << k;
    for (int m = 1; m <= ctx().NbreModeleGlb; ++m) EXPECT_TRUE(std::isfinite(ctx().fonctionTheoriqueGlb[m]->sigmaY));
  }
}
}  // namespace
