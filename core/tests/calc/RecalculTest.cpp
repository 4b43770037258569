#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>

#include "OutilsDocument.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "calc/Recalcul.h"
#include "data/Liaison.h"
#include "data/TexteParametres.h"
#include "data/TableGrandeurs.h"
#include "formula/Boucles.h"
#include "formula/Compilation.h"
#include "calc/Definitions.h"
#include "formula/Evaluation.h"
#include "formula/Incertitude.h"

namespace {
#include "ref/rk4_ref.inc"

// A page whose abscissa x runs 0, h, 2h, ... and the definition lines compiled over it.
class Recalcul : public ::testing::Test {
protected:
  void SetUp() override {
    ResetContexte();
    ASSERT_TRUE(AjoutePage());
    Ajoute("x", Variable);
  }
  static TcodeGrandeur Ajoute(const std::string& nom, TgenreGrandeur genre, const std::string& unite = "") {
    return AjouteEssai(nom, genre, g_experimentale, unite);
  }
  static void Abscisse(int n, double h, int page = 1) {
    Tpage& p = ctx().page(page);
    p.SetNmes(n);
    for (int r = 0; r < n; ++r) (*p.ValeurVar[0])[r] = r * h;
  }
  // A constant y0 (per page) set to v on page p.
  static void Constante(const std::string& nom, double v, int page = 1) {
    TcodeGrandeur k = IndexNomGrandeur(nom);
    if (k == grandeurInconnue) k = Ajoute(nom, ::Constante);
    ctx().page(page).ValeurConst[k] = v;
  }
  bool Compile(const std::vector<std::string>& lignes) {
    int pos = 0, lon = 0;
    return CompileDefinitions(lignes, pos, lon);
  }
  static const TVecteur& Col(const std::string& nom, int page = 1) {
    return *ctx().page(page).ValeurVar[IndexNomGrandeur(nom)];
  }
};

TEST_F(Recalcul, FirstOrderEquationByRk4) {
  Abscisse(11, 0.1);
  Constante("y0", 1);
  ASSERT_TRUE(Compile({"y'=-y"})) << ctx().MessageErreur;
  const TVecteur& y = Col("y");
  const TVecteur& yp = Col("y'");
  EXPECT_NEAR(y[10], std::exp(-1.0), 1e-6);
  EXPECT_DOUBLE_EQ(yp[0], -1);
  for (int r = 1; r <= 10; ++r) EXPECT_NEAR(yp[r], (y[r] - y[r - 1]) / 0.1, 1e-12) << r;
}

// The global error of the fixed-step scheme falls as h^4: halving the step divides it by about 16.
TEST_F(Recalcul, Rk4ErrorIsFourthOrderAgainstReferences) {
  auto erreur = [&](double h, const char* ligne, const std::function<double(double)>& exacte) {
    SetUp();
    reglages().AngleEnDegre = false;
    const int n = static_cast<int>(std::lround(2 / h)) + 1;
    Abscisse(n, h);
    Constante("y0", 1);
    Constante("y'0", 0);
    EXPECT_TRUE(Compile({ligne})) << ctx().MessageErreur;
    const TVecteur& y = Col("y");
    double e = 0;
    for (int r = 0; r < n; ++r) e = std::max(e, std::fabs(y[r] - exacte(r * h)));
    return e;
  };
  auto cosinus = [](double x) { return std::cos(2 * x); };
  const double e1 = erreur(0.1, "y''=-4*y", cosinus), e2 = erreur(0.05, "y''=-4*y", cosinus);
  EXPECT_LT(e1, 1e-4);
  EXPECT_NEAR(e1 / e2, 16, 1.5);
  // scipy DOP853 at rtol 1e-12 on the rows of step 0.1
  auto table = [](const double* ref) {
    return [ref](double x) { return ref[static_cast<int>(std::lround(x / 0.1))]; };
  };
  EXPECT_LT(erreur(0.1, "y'=x-y^2", table(RefPremierOrdre)), 2e-6);
  EXPECT_LT(erreur(0.1, "y''=-sin(y)", table(RefPendule)), 2e-6);
  const TVecteur& v = Col("y'");
  for (int r = 0; r <= 20; ++r) EXPECT_NEAR(v[r], RefPenduleVitesse[r], 2e-6) << r;
}

TEST_F(Recalcul, MissingInitialValueLeavesThePageUntouched) {
  ASSERT_TRUE(NouvellePage());
  Abscisse(5, 1, 1);
  Abscisse(5, 1, 2);
  Constante("y0", NaN, 1);
  Constante("y0", 2, 2);
  ctx().pageCourante = 1;
  ASSERT_TRUE(Compile({"y'=-y"}));
  for (int r = 0; r < 5; ++r) EXPECT_TRUE(std::isnan(Col("y", 1)[r])) << r;
  EXPECT_DOUBLE_EQ(Col("y", 2)[0], 2);
  EXPECT_LT(Col("y", 2)[4], 2);
}

TEST_F(Recalcul, SeventeenEquationsAreRefused) {
  Abscisse(3, 1);
  std::vector<std::string> lignes;
  for (int k = 0; k < 17; ++k) {
    const std::string nom = "Y" + std::string(1, static_cast<char>('a' + k));
    Constante(nom + "0", 1);
    lignes.push_back(nom + "'=-" + nom);
  }
  ASSERT_TRUE(Compile(lignes)) << ctx().MessageErreur;
  const auto& erreurs = dialoguesParDefaut().erreurs;
  ASSERT_FALSE(erreurs.empty());
  EXPECT_EQ(erreurs.back(), "Le nombre maxi d'équations dans un système est de 16");
  EXPECT_TRUE(std::isnan(Col("Ya")[1]));
}

TEST_F(Recalcul, Recurrences) {
  Abscisse(5, 1);
  Constante("u[0]", 1);
  ASSERT_TRUE(Compile({"u=u[i-1]*2", "v=v[i-1]+1", "w=u/2"})) << ctx().MessageErreur;
  const double attendu[] = {1, 2, 4, 8, 16};
  for (int r = 0; r < 5; ++r) {
    EXPECT_DOUBLE_EQ(Col("u")[r], attendu[r]) << r;
    EXPECT_DOUBLE_EQ(Col("w")[r], attendu[r] / 2) << r;  // a computed quantity reading a member joins the system
  }
  // v has no initial value: row 0 reads v[-1], missing, which counts as 0
  EXPECT_DOUBLE_EQ(Col("v")[0], 0);
  EXPECT_DOUBLE_EQ(Col("v")[4], 4);
}

TEST_F(Recalcul, RecurrenceRowsFollowTheRowLoop) {
  Abscisse(6, 1);
  ASSERT_TRUE(Compile({"for i:=2 to Npoints-2 do", "u=u[i-1]+1", "end"})) << ctx().MessageErreur;
  const TVecteur& u = Col("u");
  EXPECT_DOUBLE_EQ(u[0], 0);
  EXPECT_TRUE(std::isnan(u[1]));
  EXPECT_DOUBLE_EQ(u[2], 0);  // u[1] missing counts as 0
  EXPECT_DOUBLE_EQ(u[4], 2);
  EXPECT_TRUE(std::isnan(u[5]));
}

TEST_F(Recalcul, CalculLigneRecomputesFormulas) {
  Abscisse(10, 1);
  Constante("k", 5);
  ASSERT_TRUE(Compile({"z=x+k"})) << ctx().MessageErreur;
  Tpage& p = ctx().page(1);
  (*p.ValeurVar[0])[4] = 40;
  CalculLigne(p, 4);
  EXPECT_EQ(Col("z")[4], 45);
  EXPECT_EQ(Col("z")[3], 8);
  EXPECT_EQ(grandeur(IndexNomGrandeur("z"))->valeurCourante, 45);
  EXPECT_TRUE(p.ModifiedP);
}

TEST_F(Recalcul, ConstantsGlobalConstantsAndColumns) {
  Abscisse(4, 1);
  Constante("k", 3);
  ASSERT_TRUE(Compile({"c=2", "kc=k*c", "y=x*kc+c"})) << ctx().MessageErreur;
  EXPECT_DOUBLE_EQ(grandeur(IndexNomGrandeur("c"))->valeurCourante, 2);
  EXPECT_DOUBLE_EQ(ctx().page(1).ValeurConst[IndexNomGrandeur("kc")], 6);
  EXPECT_DOUBLE_EQ(Col("y")[3], 20);
  EXPECT_FALSE(ctx().page(1).ModifiedP);
}

TEST_F(Recalcul, PropagatedAndEnteredUncertainties) {
  Abscisse(3, 1);
  Tgrandeur* x = grandeur(0);
  x->IncertCalcB->expression = "0.1";
  ASSERT_TRUE(Compile({"y=2*x", "z=y*y"})) << ctx().MessageErreur;
  ASSERT_TRUE(CompileIncertitude(*x));
  RecalculeTout();
  const TVecteur& ux = *ctx().page(1).IncertVar[0];
  const TVecteur& uy = *ctx().page(1).IncertVar[IndexNomGrandeur("y")];
  const TVecteur& uz = *ctx().page(1).IncertVar[IndexNomGrandeur("z")];
  EXPECT_DOUBLE_EQ(ux[2], 0.1);
  EXPECT_NEAR(uy[2], 0.2, 1e-12);
  EXPECT_NEAR(uz[2], 2 * 4 * 0.2, 1e-12);  // |dz/dy| u(y) at y = 4
}

TEST_F(Recalcul, EmptyAndSingleRowPages) {
  ASSERT_TRUE(NouvellePage());
  Abscisse(1, 1, 2);
  ctx().page(1).SetNmes(0);
  ASSERT_TRUE(Compile({"y=x+1"}));
  EXPECT_EQ(ctx().page(1).nmes(), 0);
  EXPECT_DOUBLE_EQ(Col("y", 2)[0], 1);
  Constante("y0", 1, 2);
  ASSERT_TRUE(Compile({"y'=-y"}));
  EXPECT_DOUBLE_EQ(Col("y", 2)[0], 1);
}

TEST_F(Recalcul, SimulatedAbscissa) {
  ctx().genreAcquisition = 5;
  Tpage& p = ctx().page(1);
  p.SetNmes(3);
  p.miniSimulation = 3;
  p.maxiSimulation = -1;
  ASSERT_TRUE(Compile({"y=x"}));
  ASSERT_EQ(p.nmes(), 8);
  for (int r = 0; r < 8; ++r) EXPECT_NEAR(Col("x")[r], RefLin[r], 1e-12) << r;
  EXPECT_DOUBLE_EQ(p.FdeltaSimulation, 0.5);
  EXPECT_DOUBLE_EQ(reglages().TolerancePeigne, 0.25);

  ctx().RemplissageExponentiel = true;
  p.miniSimulation = 0;
  p.maxiSimulation = 2;
  RecalculeTout();
  EXPECT_EQ(dialoguesParDefaut().erreurs.back(), "Remplissage exponentiel avec valeur <= 0");
  EXPECT_DOUBLE_EQ(p.miniSimulation, 0.002);
  for (int r = 0; r < 8; ++r) EXPECT_NEAR(Col("x")[r] / RefGeom[r], 1, 1e-12) << r;
}

TEST_F(Recalcul, ParameterTexts) {
  auto& c = ctx();
  c.NbreParamNormal() = 1;
  Tgrandeur* a = c.parametres[ParamNormal - ParamGlb][1].get();
  a->nom = "a";
  a->SetNomUnite("m");
  Tpage& p = c.page(1);
  p.ParamAjustes = true;
  reglages().SeparateurDecimal = '.';
  // the page's value with its standard or 95 % uncertainty after a fit (the forms: AffichageUnite tests)
  p.ValeurParam[0][1] = 0.012345;
  p.incertParam[1] = 0.00021;
  p.incert95Param[1] = 0.0021;
  EXPECT_EQ(ParamEtPrec(p, 1, true), "a=(12.35 ±0.21)mm");
  EXPECT_EQ(ParamEtPrec(p, 1, false), "a=(12.3 ±2.1)mm");
  p.incertParam[1] = NaN;
  EXPECT_EQ(ParamEtPrec(p, 1, true), "a=(0.012345 ?" "?)m");
  EXPECT_EQ(ParamEtPrec(p, 2, true), "");
  // before a fit, the value alone; a unit that is not correct: the power with "·" and " S.I."
  p.ParamAjustes = false;
  EXPECT_EQ(ParamEtPrec(p, 1, true), "a=(0.012345)m");
  p.ParamAjustes = true;
  p.incertParam[1] = 0.00021;
  a->SetNomUnite("xyz");
  EXPECT_EQ(ParamEtPrec(p, 1, true), "a=(12.35 ±0.21)·10⁻³ S.I.");
  a->SetNomUnite("m");
  p.ParamAjustes = false;
  p.ValeurParam[0][1] = 0.012345;
  EXPECT_EQ(ParamNum(p, 1), "12.34500·10⁻³");
  p.ValeurParam[0][1] = 0;
  EXPECT_EQ(ParamNum(p, 1), "0.000000");
}

// A command arriving while a long integration lets events through is refused; nothing breaks.
class PompeQuiSupprime : public IProgression {
public:
  int refus = 0, appels = 0;
  bool Pompe() override {
    ++appels;
    if (ctx().calculEnCours) ++refus;
    else SupprimePage(1, false);
    return false;
  }
  double Delai() const override { return 0; }
};

TEST_F(Recalcul, CommandsAreRefusedDuringALongIntegration) {
  Abscisse(5000, 0.001);
  Constante("y0", 1);
  PompeQuiSupprime pompe;
  TServicePose pose(services().progression, &pompe);
  ASSERT_TRUE(Compile({"y'=-y"}));
  EXPECT_GT(pompe.appels, 0);
  EXPECT_EQ(pompe.refus, pompe.appels);
  EXPECT_EQ(ctx().NbrePages, 1);
  EXPECT_NEAR(Col("y")[4999], std::exp(-4.999), 1e-9);
  EXPECT_FALSE(ctx().calculEnCours);
}

}  // namespace

namespace {
TEST_F(Recalcul, SmoothedColumnsFromAFittedModel) {
  Abscisse(4, 1);
  const TcodeGrandeur y = Ajoute("y", Variable);
  for (int r = 0; r < 4; ++r) (*ctx().page(1).ValeurVar[y])[r] = 10 + r;
  ASSERT_TRUE(Compile({"z=2*y", "w=3*x"}));
  auto& c = ctx();
  c.NbreModele = 1;
  c.fonctionTheorique[1]->indexX = 0;
  c.fonctionTheorique[1]->indexY = y;
  Tpage& p = c.page(1);
  p.ValeurTheorique[1].assign(4, 0);
  for (int r = 0; r < 4; ++r) p.ValeurTheorique[1][r] = 20 + r;
  RemplitVarLisse(p);
  const TcodeGrandeur z = IndexNomGrandeur("z"), w = IndexNomGrandeur("w");
  ASSERT_TRUE(p.LisseEstSepare(y));
  EXPECT_DOUBLE_EQ((*p.ValeurLisse(y))[2], 22);
  ASSERT_TRUE(p.LisseEstSepare(z));
  EXPECT_DOUBLE_EQ((*p.ValeurLisse(z))[2], 44);
  EXPECT_DOUBLE_EQ((*p.ValeurVar[z])[2], 24);  // the value column keeps the data's result
  EXPECT_FALSE(p.LisseEstSepare(w));
  EXPECT_FALSE(p.LisseEstSepare(0));
}
}  // namespace

namespace {
class PompeAnnule : public IProgression {
public:
  bool Pompe() override { return true; }
  double Delai() const override { return 0; }
};

// The interface sees the current values of the row being integrated, and the integration leaves those of the last
// row, whatever the equations read: here z, which they do not read.
class PompeQuiLit : public IProgression {
public:
  std::vector<double> z;
  bool Pompe() override {
    z.push_back(grandeur(IndexNomGrandeur("z"))->valeurCourante);
    return false;
  }
  double Delai() const override { return 0; }
};

TEST_F(Recalcul, IntegrationLeavesTheRowsCurrentValues) {
  Abscisse(3000, 0.001);
  const TcodeGrandeur z = Ajoute("z", Variable);
  for (int r = 0; r < 3000; ++r) (*ctx().page(1).ValeurVar[z])[r] = r;
  Constante("y0", 1);
  PompeQuiLit pompe;
  TServicePose pose(services().progression, &pompe);
  ASSERT_TRUE(Compile({"y'=-y"}));
  EXPECT_EQ(pompe.z, (std::vector<double>{1023, 2047}));
  EXPECT_EQ(grandeur(z)->valeurCourante, 2999);
  EXPECT_EQ(grandeur(0)->valeurCourante, 2.999);
}

// Equations that read only current values load only what they read at each row; the same equations with a term
// that reads rows (and adds nothing) load every row whole: the same bits.
TEST_F(Recalcul, EquationsReadingRowsOrNotGiveTheSameBits) {
  const std::vector<std::vector<std::string>> systemes = {
      {"y'=-y*w+x"}, {"y''=-w*y-0.1*y'"}, {"y'=-y*w", "q'=y-q*u(w)"}, {"a=w*x", "q'=-q+a", "b=q/(1+w)"}};
  for (const auto& lignes : systemes) {
    auto colonnes = [&](const std::string& terme) {
      SetUp();
      Abscisse(500, 0.01);
      const TcodeGrandeur w = Ajoute("w", Variable);
      Tpage& p = ctx().page(1);
      p.IncertVar[w] = std::make_unique<TVecteur>(500, 0.25);
      for (int r = 0; r < 500; ++r) (*p.ValeurVar[w])[r] = r % 7 == 3 ? NaN : 1 + (r % 5) * 0.5;
      for (const char* y0 : {"y0", "y'0", "q0"}) Constante(y0, 1);
      std::vector<std::string> l = lignes;
      for (auto& ligne : l)
        if (ligne.find('\'') != std::string::npos) ligne += terme;
      EXPECT_TRUE(Compile(l)) << l[0] << ": " << ctx().MessageErreur;
      std::vector<TVecteur> v;
      for (const char* nom : {"y", "y'", "q", "b"})
        if (IndexNomGrandeur(nom) != grandeurInconnue) v.push_back(Col(nom));
      return v;
    };
    const auto directes = colonnes(""), lignesLues = colonnes("+0*x[0]");
    ASSERT_EQ(directes.size(), lignesLues.size());
    for (size_t k = 0; k < directes.size(); ++k)
      for (size_t r = 0; r < directes[k].size(); ++r)
        EXPECT_TRUE(std::bit_cast<uint64_t>(directes[k][r]) == std::bit_cast<uint64_t>(lignesLues[k][r]) ||
                    (std::isnan(directes[k][r]) && std::isnan(lignesLues[k][r])))
            << lignes[0] << " column " << k << " row " << r << ": " << directes[k][r] << " vs " << lignesLues[k][r];
  }
}

TEST_F(Recalcul, CancelledIntegrationLeavesTheRestMissing) {
  Abscisse(3000, 0.001);
  Constante("y0", 1);
  PompeAnnule pompe;
  TServicePose pose(services().progression, &pompe);
  ASSERT_TRUE(Compile({"y'=-y"}));
  const TVecteur& y = Col("y");
  EXPECT_NEAR(y[1023], std::exp(-1.023), 1e-9);
  EXPECT_TRUE(std::isnan(y[1024]));
  EXPECT_TRUE(std::isnan(y[2999]));
}
}  // namespace

namespace {
// x's uncertainty reads y, computed after it: after a recompilation it reads the new y.
TEST_F(Recalcul, UncertaintyFormulaReadingAComputedQuantitySurvivesRecompilation) {
  Abscisse(3, 1);
  ASSERT_TRUE(Compile({"y=2*x+1"}));
  Tgrandeur* x = grandeur(0);
  x->IncertCalcB->expression = "0.01*y";
  ASSERT_TRUE(CompileIncertitude(*x));
  ASSERT_TRUE(Compile({"y=2*x+1"}));
  EXPECT_NEAR((*ctx().page(1).IncertVar[0])[2], 0.05, 1e-12);
  ASSERT_TRUE(Compile({"y=4*x+1"}));
  EXPECT_NEAR((*ctx().page(1).IncertVar[0])[2], 0.09, 1e-12);
}

TEST_F(Recalcul, GlobalParameterText) {
  auto& c = ctx();
  c.NbreParamGlb() = 1;
  Tgrandeur* p = c.parametres[0][1].get();
  p->nom = "b";
  p->SetNomUnite("s");
  p->valeurCourante = 0.012345;
  ctx().incertParamGlb[1] = 0.00021;
  ctx().incert95ParamGlb[1] = 0.0021;
  reglages().SeparateurDecimal = '.';
  EXPECT_EQ(ParamGlbEtPrec(1, true), "b=(12.35 ±0.21)ms");
  EXPECT_EQ(ParamGlbEtPrec(1, false), "b=(12.3 ±2.1)ms");
  // no fit condition; no "·" before the power of an incorrect unit
  p->SetNomUnite("xyz");
  EXPECT_EQ(ParamGlbEtPrec(1, true), "b=(12.35 ±0.21)10⁻³ S.I.");
  EXPECT_EQ(ParamGlbEtPrec(2, true), "");
}
}  // namespace

namespace {
TEST_F(Recalcul, SiUnitsEnterFormulasInCoherentUnits) {
  grandeur(0)->SetNomUnite("mm");
  Abscisse(3, 1);
  Constante("L", 2);
  grandeur(IndexNomGrandeur("L"))->SetNomUnite("km");
  reglages().UniteSI = true;
  ASSERT_TRUE(Compile({"y=2*x", "k=L*1"})) << ctx().MessageErreur;
  EXPECT_DOUBLE_EQ(Col("y")[2], 0.004);
  EXPECT_EQ(grandeur(IndexNomGrandeur("y"))->nomUnite(), "m");
  EXPECT_DOUBLE_EQ(ctx().page(1).ValeurConst[IndexNomGrandeur("k")], 2000);
}
// Columns are computed by blocks of rows: every row, across block ends, gets what the tree gives at that row
// (value, and uncertainty only where the value is defined), with SI scaling and the row index.
TEST_F(Recalcul, BlocksOfRowsGiveTheTreesValues) {
  Tgrandeur* x = grandeur(0);
  x->SetNomUnite("mm");
  x->IncertCalcB->expression = "0.01*x+0.1";
  const int n = 300;
  Abscisse(n, 0.5);
  TVecteur& colX = *ctx().page(1).ValeurVar[0];
  for (int r : {5, 127, 128, 299}) colX[r] = NaN;
  colX[200] = -1;  // 1 + x = 0: an infinite value, whose uncertainty is then NaN
  reglages().UniteSI = true;
  ASSERT_TRUE(Compile({"y=x*x/(1+x)+sqrt(x)*i"})) << ctx().MessageErreur;
  ASSERT_TRUE(CompileIncertitude(*x));
  RecalculeTout();
  const Tgrandeur& y = *grandeur(IndexNomGrandeur("y"));
  const TVecteur& v = Col("y");
  const TVecteur& u = *ctx().page(1).IncertVar[IndexNomGrandeur("y")];
  auto pareil = [](double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; };
  int definies = 0;
  for (int r = 0; r < n; ++r) {
    AffecteValeurLigne(r);
    const double attendu = CalculExpression(y.fonct->calcul);
    const double incert = std::isnan(attendu) ? NaN : CalculExpression(y.IncertCalcA->calcul);
    EXPECT_TRUE(pareil(v[r], attendu)) << r << ": " << v[r] << " vs " << attendu;
    EXPECT_TRUE(pareil(u[r], incert)) << r << ": " << u[r] << " vs " << incert;
    definies += !std::isnan(u[r]);
  }
  EXPECT_GT(definies, 250);
  EXPECT_TRUE(std::isnan(v[128]));
  EXPECT_TRUE(std::isnan(u[200]));
}

// A bounded integral with fixed bounds read as a number by the blocks, and a measured quantity's uncertainty formula
// by blocks: the numbers the row evaluator gives, row after row.
TEST_F(Recalcul, BlocksAgreeWithRowsOnIntegralsAndMeasuredUncertainties) {
  auto Identique = [](double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
  };
  const TcodeGrandeur y = Ajoute("y", Variable), z = Ajoute("z", Variable);
  const int n = 500;
  Abscisse(n, 0.01);
  Tpage& page = ctx().page(1);
  for (int r = 0; r < n; ++r) {
    (*page.ValeurVar[y])[r] = r == 450 ? NaN : std::sin(0.05 * r);
    (*page.ValeurVar[z])[r] = r == 300 ? NaN : 1 + std::cos(0.03 * r);
  }
  Tgrandeur& gz = *grandeur(z);
  gz.IncertCalcA->expression = "0.001*x";
  gz.IncertCalcB->expression = "0.02*z+0.1";
  ASSERT_TRUE(CompileIncertitude(gz)) << ctx().MessageErreur;
  ASSERT_TRUE(Compile({"k=INTG(y,x,0.5,3)*z", "q=INTG(y,x,4,1)/3-z"})) << ctx().MessageErreur;
  RecalculeTout();
  const TVecteur& uz = *page.IncertVar[z];
  for (int r = 0; r < n; ++r) {
    AffecteValeurLigne(r);
    gz.valeurCourante = (*page.ValeurVar[z])[r];
    double u = NaN;
    CalculIncertitudeExp(gz, u);
    EXPECT_TRUE(Identique(uz[r], u)) << r << ": " << uz[r] << " vs " << u;
  }
  for (const char* nom : {"k", "q"}) {
    const Tgrandeur& g = *grandeur(IndexNomGrandeur(nom));
    const TVecteur& v = Col(nom);
    const TVecteur& u = *page.IncertVar[IndexNomGrandeur(nom)];
    for (int r = 0; r < n; ++r) {
      AffecteValeurLigne(r);
      const double attendu = CalculExpression(g.fonct->calcul);
      EXPECT_TRUE(Identique(v[r], attendu)) << nom << " " << r << ": " << v[r] << " vs " << attendu;
      const double incert = CalculExpression(g.IncertCalcA->calcul);
      EXPECT_TRUE(Identique(u[r], incert)) << nom << " " << r << ": " << u[r] << " vs " << incert;
    }
  }
  EXPECT_TRUE(std::isfinite(Col("k")[10]) && std::isfinite(Col("q")[10]));
}

// An integral over fixed bounds in a column computed by blocks reads the page only as far as its bounds reach: the
// same bits as the row evaluator's running sums over the whole page, whatever the abscissa's order or gaps.
TEST_F(Recalcul, FixedBoundIntegralsInBlocksAgreeWithRowsOnAnyAbscissa) {
  const TcodeGrandeur y = Ajoute("y", Variable), z = Ajoute("z", Variable);
  struct Cas {
    const char* nom;
    std::function<double(int)> x;
    const char* bornes;
  };
  const Cas cas[] = {
      {"rising", [](int r) { return r * 0.1; }, "1.05,2.5"},
      {"rising, reversed bounds", [](int r) { return r * 0.1; }, "2.5,1.05"},
      {"rising, on samples", [](int r) { return r * 0.25; }, "0.5,1"},
      {"rising, past both ends", [](int r) { return r * 0.1; }, "-3,40"},
      {"rising, one interval", [](int r) { return r * 0.1; }, "1.02,1.07"},
      {"rising, first interval", [](int r) { return r * 0.1; }, "0.03,0.08"},
      {"rising, missing abscissa", [](int r) { return r == 7 ? NaN : r * 0.1; }, "0.2,1.5"},
      {"falling", [](int r) { return 10 - r * 0.1; }, "5,7.5"},
      {"back and forth", [](int r) { return std::fabs(r - 20) * 0.1; }, "0.5,1.2"},
      {"missing integrand reached", [](int r) { return r * 0.1; }, "3,4.5"},
  };
  const int n = 60;
  Tpage& page = ctx().page(1);
  page.SetNmes(n);
  for (const Cas& c : cas) {
    for (int r = 0; r < n; ++r) {
      (*page.ValeurVar[0])[r] = c.x(r);
      (*page.ValeurVar[y])[r] = r == 40 ? NaN : std::cos(0.2 * r) + 2;
      (*page.ValeurVar[z])[r] = 1 + 0.01 * r;
    }
    ASSERT_TRUE(Compile({std::string("k=INTG(y,x,") + c.bornes + ")*z"})) << ctx().MessageErreur;
    RecalculeTout();
    const Tgrandeur& g = *grandeur(IndexNomGrandeur("k"));
    const TVecteur& v = Col("k");
    for (int r = 0; r < n; ++r) {
      AffecteValeurLigne(r);
      const double attendu = CalculExpression(g.fonct->calcul);
      EXPECT_EQ(std::bit_cast<uint64_t>(v[r]), std::bit_cast<uint64_t>(attendu))
          << c.nom << " " << r << ": " << v[r] << " vs " << attendu;
    }
  }
}
}  // namespace

namespace {
// Same value, zeros by their sign; every NaN alike.
bool Identique(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// Where no uncertainty reaches a formula its propagation is not run, and the columns must be what running it gives:
// each uncertainty source is added in turn and every page is checked row by row against the trees.
TEST_F(Recalcul, UncertaintiesAreWhatPropagationGivesAsSourcesAppear) {
  auto& c = ctx();
  const int n = 300;  // across the blocks of rows
  reglages().AngleEnDegre = false;
  ASSERT_TRUE(NouvellePage());
  for (int p : {1, 2}) {
    Abscisse(n, 0.01, p);
    (*c.page(p).ValeurVar[0])[7] = NaN;
  }
  const TcodeGrandeur z = Ajoute("z", Variable);
  for (int p : {1, 2})
    for (int r = 0; r < n; ++r) (*c.page(p).ValeurVar[z])[r] = 2 - r * 0.003;
  Constante("k", 3, 1);
  Constante("k", 3, 2);
  const TcodeGrandeur k = IndexNomGrandeur("k");
  Tgrandeur* g = grandeur(Ajoute("g", ConstanteGlb));
  g->valeurCourante = 0.5;
  g->IncertCourante = NaN;
  c.NbreParamNormal() = 1;
  Tgrandeur* a = c.parametres[ParamNormal - ParamGlb][1].get();
  a->nom = "pa";
  for (int p : {1, 2}) {
    c.page(p).ValeurParam[0][1] = 2;
    c.page(p).incertParam[1] = NaN;
  }
  // page 2: x has an uncertainty on its last row only, so that everything reading x is propagated there
  c.page(2).IncertVar[0] = std::make_unique<TVecteur>(n, NaN);
  (*c.page(2).IncertVar[0])[n - 1] = 0.1;
  const std::vector<std::string> lignes = {
      "y1=2*x+1",   "y2=y1*z",       "y3=k*x+g",           "y4=x-x",          "y5=3*i",
      "y6=sin(z)/k", "y7=IF(x>1,g,k)", "y8=x[i+1]-x[i-1]", "y9=y1*pa",        "y10=x-MEAN(x)",
      "y11=sqrt(x)*i", "kc=k*g"};
  ASSERT_TRUE(Compile(lignes)) << c.MessageErreur;
  // a column not made reads as missing values
  auto Ucol = [&](int p, TcodeGrandeur q) -> TVecteur {
    const auto& u = c.page(p).IncertVar[q];
    return u ? *u : TVecteur(c.page(p).ValeurVar[q]->size(), NaN);
  };
  auto U = [&](const char* nom, int p = 1) { return Ucol(p, IndexNomGrandeur(nom)); };

  // every computed column of every page, values and uncertainties, against the trees evaluated row by row
  auto verifie = [&](const std::string& etape) {
    RecalculeTout();
    for (int p : {1, 2}) {
      Tpage& page = c.page(p);
      c.pageCourante = p;
      AffecteConstParam(page);
      AffecteVariableP(page, false);
      for (int q = 0; q < c.NbGrandeurs; ++q) {
        const Tgrandeur& y = *grandeur(q);
        if (y.genreG != Variable || y.fonct->genreC != g_fonction) continue;
        const TVecteur uq = Ucol(p, q);
        for (int r = 0; r < n; ++r) {
          AffecteValeurLigne(r);
          const double v = CalculExpression(y.fonct->calcul);
          const double u = y.IncertCalcA->calcul ? CalculExpression(y.IncertCalcA->calcul) : NaN;
          ASSERT_TRUE(Identique((*page.ValeurVar[q])[r], v)) << etape << " page " << p << " " << y.nom << "[" << r << "]";
          ASSERT_TRUE(Identique(uq[r], u)) << etape << " page " << p << " u(" << y.nom << ")[" << r << "]: " << uq[r]
                                           << " vs " << u;
        }
      }
    }
    c.pageCourante = 1;
    RecalculeTout();
  };

  verifie("sans incertitude");
  for (int r = 0; r < n; ++r) {
    EXPECT_TRUE(std::isnan(U("y1")[r]) && std::isnan(U("y2")[r]) && std::isnan(U("y9")[r])) << r;
    EXPECT_EQ(U("y5")[r], 0) << r;  // the row index is exact
    EXPECT_EQ(U("y7")[r], 0) << r;  // a condition propagates nothing
  }
  // both ways: the propagation run on page 2 gives on rows without uncertainty what page 1 got without it
  for (int q = 0; q < c.NbGrandeurs; ++q) {
    if (grandeur(q)->genreG != Variable || grandeur(q)->fonct->genreC != g_fonction) continue;
    for (int r = 0; r < n - 2; ++r) {
      ASSERT_TRUE(Identique((*c.page(1).ValeurVar[q])[r], (*c.page(2).ValeurVar[q])[r])) << grandeur(q)->nom << r;
      ASSERT_TRUE(Identique(Ucol(1, q)[r], Ucol(2, q)[r])) << grandeur(q)->nom << r;
    }
  }
  EXPECT_NEAR(U("y1", 2)[n - 1], 0.2, 1e-12);

  // sources appearing one after the other; each is propagated on the next recalculation
  Tgrandeur* zg = grandeur(z);
  zg->IncertCalcB->expression = "0.05";  // a type-B formula
  ASSERT_TRUE(CompileIncertitude(*zg));
  verifie("type B de z");
  EXPECT_TRUE(std::isnan(U("y2")[5]));  // x still has none
  EXPECT_TRUE(std::isnan(U("y6")[5]));  // nor k

  c.page(1).IncertConst[k] = 0.2;  // a constant with an uncertainty
  verifie("constante");
  const double z5 = (*c.page(1).ValeurVar[z])[5];
  EXPECT_NEAR(U("y6")[5], std::hypot(std::cos(z5) * 0.05 / 3, std::sin(z5) / 9 * 0.2), 1e-12);
  c.page(1).IncertVar[0] = std::make_unique<TVecteur>(n, 0.1);  // typed uncertainties of x
  verifie("saisie de x");
  EXPECT_NEAR(U("y1")[5], 0.2, 1e-12);
  EXPECT_FALSE(std::isnan(U("y2")[5]));
  EXPECT_TRUE(std::isnan(U("y3")[5]));  // g has none yet
  g->IncertCourante = 0.01;  // a global constant with an uncertainty
  verifie("constante globale");
  EXPECT_NEAR(U("y3")[5], std::hypot(0.2 * 0.05, 3 * 0.1, 0.01), 1e-12);
  c.page(1).incertParam[1] = 0.3;  // a parameter with an uncertainty
  verifie("paramètre");
  EXPECT_NEAR(U("y9")[5], std::hypot(2 * 0.2, 1.1 * 0.3), 1e-12);
  // and the sources gone again
  c.page(1).IncertVar[0] = std::make_unique<TVecteur>(n, NaN);
  verifie("incertitudes de x effacées");
  EXPECT_TRUE(std::isnan(U("y1")[5]));
}
// A column filled from a formula: the block path and the row path give what the recursive evaluator gives, a
// formula reading the filled column sees its own rows as they are written, and a failing row is missing.
TEST_F(Recalcul, ColumnFilledFromAFormula) {
  reglages().AngleEnDegre = false;
  const int n = 1000;
  Abscisse(n, 0.01);
  const TcodeGrandeur y = Ajoute("y", Variable);
  Constante("k", 3);
  Tpage& p = ctx().page(1);
  AffecteVariableP(p, false);
  AffecteConstParam(p);
  struct Cas {
    const char* formule;
    std::function<double(int, const TVecteur&)> attendu;
  };
  const Cas cas[] = {
      {"k*sin(x)+1", [](int r, const TVecteur&) { return 3 * std::sin(r * 0.01) + 1; }},
      {"i*2", [](int r, const TVecteur&) { return 2.0 * r; }},
      {"sqrt(x-5)", [](int r, const TVecteur&) { return r * 0.01 - 5 >= 0 ? std::sqrt(r * 0.01 - 5) : NaN; }},
      {"MAX(x)+x", [](int r, const TVecteur&) { return 9.99 + r * 0.01; }},
      // row by row: row i reads the value just written at row i-1
      {"IF(i=0,1,y[i-1]+1)", [](int r, const TVecteur&) { return r + 1.0; }},
  };
  for (const Cas& k : cas) {
    Tfonction f;
    f.expression = k.formule;
    for (int q = 0; q < NbGrandeurs(); ++q) f.depend.set(q);
    f.depend.set(cIndicePage);
    int pos = 0, lon = 0;
    ASSERT_TRUE(compileF(f, pos, lon, false, ParamNormal, 0)) << k.formule << " " << ctx().MessageErreur;
    TVecteur& col = *p.ValeurVar[y];
    std::fill(col.begin(), col.end(), -1.0);
    CalculColonneExpression(f, y, col, n);
    for (int r : {0, 1, 499, 500, 501, n - 1}) {
      const double a = k.attendu(r, col);
      if (std::isnan(a)) {
        EXPECT_TRUE(std::isnan(col[r])) << k.formule << " " << r;
      } else {
        EXPECT_NEAR(col[r], a, 1e-12) << k.formule << " " << r;
      }
    }
    EXPECT_EQ(col[n], -1.0) << "rows past the count stay as they were";
  }
}

// What a recalculation leaves: every column of every page, the per-page values and the quantities' current values
// and bindings, as bits (a NaN's too), with the message of the last failure.
std::vector<uint64_t> EtatDocument() {
  auto& c = ctx();
  std::vector<uint64_t> e;
  auto bits = [&](double v) { e.push_back(std::bit_cast<uint64_t>(v)); };
  auto colonne = [&](const TVecteur* v) {
    e.push_back(v ? v->size() : ~uint64_t{0});
    if (v) for (double x : *v) bits(x);
  };
  for (int p = 1; p <= c.NbrePages; ++p) {
    Tpage& page = c.page(p);
    e.push_back(page.ModifiedP);
    for (int k = 0; k < c.NbGrandeurs; ++k) {
      colonne(page.ValeurVar[k].get());
      colonne(page.IncertVar[k].get());
      bits(page.ValeurConst[k]);
      bits(page.IncertConst[k]);
    }
  }
  const Tpage& courante = c.page(c.pageCourante);
  for (int k = 0; k < c.NbGrandeurs; ++k) {
    const Tgrandeur& g = *c.grandeurs[k];
    bits(g.valeurCourante);
    bits(g.IncertCourante);
    e.push_back(g.genreG == Variable ? (g.valeur == courante.ValeurVar[k].get()) * 2 +
                                           (g.ValIncert == courante.IncertVar[k].get())
                                     : 4);
  }
  for (char ch : c.MessageErreurCalcul) e.push_back(static_cast<unsigned char>(ch));
  return e;
}

// Pages of different lengths (an empty one among them), x with typed uncertainties, z crossing zero, a per-page
// constant k; the memo compiled and recalculated again on `taches` threads. With croissance, two pages then grow
// past their capacity before the recalculation, the computed columns with them or left short (as a file's reader
// leaves them).
enum class Croissance { aucune, avecCalculees, sansCalculees };
std::vector<uint64_t> PagesCalculees(const std::vector<std::string>& memo, int taches,
                                     Croissance croissance = Croissance::aucune) {
  ResetContexte();
  services().aleatoire->Graine(1);
  TachesRecalcul() = taches;
  const int lignes[] = {300, 17, 0, 1000, 1, 250, 64, 129, 2};
  for (int p = 1; p <= 9; ++p) EXPECT_TRUE(NouvellePage());
  const TcodeGrandeur x = AjouteEssai("x", Variable), z = AjouteEssai("z", Variable);
  const TcodeGrandeur k = AjouteEssai("k", Constante);
  for (int p = 1; p <= 9; ++p) {
    Tpage& page = ctx().page(p);
    const int n = lignes[p - 1];
    page.SetNmes(n);
    page.ValeurConst[k] = 0.5 * p;
    page.IncertVar[x] = std::make_unique<TVecteur>(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) {
      (*page.ValeurVar[x])[r] = 0.01 * r + p;
      (*page.ValeurVar[z])[r] = r % 7 == 3 ? NaN : std::sin(0.1 * r * p);
      (*page.IncertVar[x])[r] = r % 5 == 0 ? NaN : 1e-3 * (r + p);
    }
  }
  ctx().pageCourante = 4;
  int pos = 0, lon = 0;
  EXPECT_TRUE(CompileDefinitions(memo, pos, lon)) << memo[0] << ": " << ctx().MessageErreur;
  if (croissance != Croissance::aucune)
    for (int p : {4, 6}) {
      Tpage& page = ctx().page(p);
      const int avant = page.nmes(), n = 2 * page.NmesMax + p;
      EXPECT_TRUE(page.SetNmes(n, croissance == Croissance::avecCalculees));
      for (int r = avant; r < n; ++r) {
        (*page.ValeurVar[x])[r] = 0.02 * r - p;
        (*page.ValeurVar[z])[r] = std::cos(0.3 * r);
      }
    }
  RecalculeTout();
  TachesRecalcul() = 0;
  return EtatDocument();
}

TEST(RecalculPages, OnThreadsAsOnOneThread) {
  const std::vector<std::vector<std::string>> memos = {
      {"a=2*x+1", "b=sqrt(z)", "c=a/b", "d=ln(z)*x", "e=IF(z>0,sqrt(z),-x)"},
      {"a=x^2", "b=u(a)+x", "c=a*b/(z-0.5)"},                // an uncertainty read before the pass that computes it
      {"a=k*x", "b=a+z"},                                    // a per-page constant
      {"a=x^2", "m=MOY(a)", "b=a-m"},                        // a computed constant
      {"a=x+z", "v=DIFF(a,x)", "w=v*2"},                     // a column function after a plain formula
      {"a=x[i-1]+z", "b=a*2"},                               // rows read by the row loop
      {"a=ASIN(z*2)", "b=1/(x-x)", "c=x+NOISE(0.2)"},         // failures and a random draw
      {"a=Npoints*x", "b=x*u(x)"},
  };
  for (const auto& memo : memos) {
    const std::vector<uint64_t> serie = PagesCalculees(memo, 1);
    for (int taches : {2, 4, 8}) EXPECT_EQ(PagesCalculees(memo, taches), serie) << memo[0] << ", " << taches;
    // columns left short by a growth are made at the page's capacity by the calculation, on any thread
    const std::vector<uint64_t> grandies = PagesCalculees(memo, 1, Croissance::avecCalculees);
    for (int taches : {1, 4})
      EXPECT_EQ(PagesCalculees(memo, taches, Croissance::sansCalculees), grandies) << memo[0] << ", " << taches;
  }
}
}  // namespace
