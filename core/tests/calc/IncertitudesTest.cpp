// Propagated uncertainties around the formulas, against python3-uncertainties (ref/gen_incertitudes.py): after a
// change of the angle mode, after a typed cell, read by a formula (u(R)/R), and in prefixed units under the SI
// setting.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "OutilsDocument.h"
#include "base/Essais.h"
#include "base/Reglages.h"
#include "calc/Definitions.h"
#include "calc/Recalcul.h"
#include "data/Contexte.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "formula/Compilation.h"

namespace {
#include "ref/incertitudes.inc"

constexpr int N = 5;  // rows of the page
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// One page of N rows with measured quantities given by name, value, uncertainty and unit.
class Incertitudes : public ::testing::Test {
protected:
  struct Mesure {
    const char* nom;
    double valeur, incert;
    const char* unite;
  };
  void SetUp() override {
    ResetContexte();
    ASSERT_TRUE(AjoutePage());
  }
  void TearDown() override { ResetContexte(); }
  static void Mesures(const std::vector<Mesure>& mesures) {
    Tpage& p = ctx().page(1);
    for (const Mesure& m : mesures) AjouteEssai(m.nom, Variable, g_experimentale, m.unite);
    p.SetNmes(N);
    for (const Mesure& m : mesures) {
      const TcodeGrandeur k = IndexNomGrandeur(m.nom);
      std::fill(p.ValeurVar[k]->begin(), p.ValeurVar[k]->end(), m.valeur);
      p.IncertVar[k] = std::make_unique<TVecteur>(p.ValeurVar[k]->size(), m.incert);
    }
  }
  static bool Compile(const std::vector<std::string>& lignes) {
    int pos = 0, lon = 0;
    return CompileDefinitions(lignes, pos, lon);
  }
  static double V(const char* nom, int r = 2) { return (*ctx().page(1).ValeurVar[IndexNomGrandeur(nom)])[r]; }
  static double U(const char* nom, int r = 2) { return (*ctx().page(1).IncertVar[IndexNomGrandeur(nom)])[r]; }
};

void Proche(double obtenu, double attendu, const std::string& quoi) {
  EXPECT_NEAR(obtenu, attendu, 1e-12 * std::fabs(attendu)) << quoi;
}

// The angle mode changes after the trees are built: by the Degré/Radian button (which recomputes without
// compiling) and by a quantity given in degrees (the mode follows it at the end of the compilation).
TEST_F(Incertitudes, SuiventLeModeDAngle) {
  struct Cas {
    const char* formule;
    double x, ux;
    const char* unite;
    bool degreAvant, degreApres;
    double attendu;
  } const cas[] = {
      {"y=sin(x)", 30, 0.5, "", false, true, uSinDegre},
      {"y=sin(x)", 30, 0.5, "°", false, true, uSinDegre},
      {"y=atan(x)", 0.5, 0.01, "", false, true, uAtanDegre},
      {"y=asin(x)", 0.5, 0.01, "", false, true, uAsinDegre},
      {"y=sin(x)", 0.5, 0.01, "", true, false, uSinRadian},
      {"y=tan(x)", 0.5, 0.01, "", true, false, uTanRadian},
      {"y=tan(x)", 0.5, 0.01, "rad", true, false, uTanRadian},
  };
  for (const Cas& c : cas) {
    SetUp();
    const std::string quoi = std::string(c.formule) + " x in '" + c.unite + "' mode " +
                             (c.degreAvant ? "degrees" : "radians") + " then " + (c.degreApres ? "degrees" : "radians");
    reglages().AngleEnDegre = c.degreAvant;
    Mesures({{"x", c.x, c.ux, c.unite}});
    ASSERT_TRUE(Compile({c.formule})) << quoi << ": " << ctx().MessageErreur;
    if (reglages().AngleEnDegre != c.degreApres) {
      reglages().AngleEnDegre = c.degreApres;
      RecalculeTout();
    }
    ASSERT_EQ(reglages().AngleEnDegre, c.degreApres) << quoi;
    Proche(U("y"), c.attendu, quoi);
  }
}

// A typed value recomputes its row's uncertainties: the measured quantity's type-B formula and those computed
// from it, as a recalculation of the page gives.
TEST_F(Incertitudes, SuiventUneCelluleTapee) {
  Mesures({{"x", 1, 0.3, ""}});
  ASSERT_TRUE(Compile({"y=x^2"})) << ctx().MessageErreur;
  Tpage& p = ctx().page(1);
  Proche(U("y"), 0.6, "before");
  (*p.ValeurVar[0])[2] = 4;
  AffecteVariableP(p, false);
  CalculLigne(p, 2);
  EXPECT_EQ(V("y"), 16);
  Proche(U("y"), uCarreTape, "x typed 4, u(x) 0.3");
  Proche(U("y", 1), 0.6, "the other rows stay");

  Tgrandeur& x = *grandeur(0);
  x.IncertCalcB->expression = "0.01*x+0.02";
  ASSERT_TRUE(CompileIncertitude(x));
  RecalculeTout();
  (*p.ValeurVar[0])[3] = 4;
  AffecteVariableP(p, false);
  CalculLigne(p, 3);
  Proche(U("x", 3), uTypeBTape, "type B at the typed value");
  Proche(U("y", 3), uCarreTypeB, "y from the new u(x)");
  // what the page's recalculation gives
  const double ux = U("x", 3), uy = U("y", 3);
  RecalculeTout();
  EXPECT_EQ(U("x", 3), ux);
  EXPECT_EQ(U("y", 3), uy);
}

// A formula reading the uncertainty of a computed quantity, or of a measured one from its type-B formula, has it
// right after compiling. A quantity computed from computed ones takes each as an independent source, and an empty
// uncertainty cell gives a missing value.
TEST_F(Incertitudes, LuesParUneFormuleDesLaCompilation) {
  Mesures({{"U", 5, 0.1, "V"}, {"I", 0.2, 0.004, "A"}, {"x", 2, NaN, ""}});
  Tgrandeur& x = *grandeur(IndexNomGrandeur("x"));
  x.IncertCalcB->expression = "0.01*x+0.02";
  ASSERT_TRUE(CompileIncertitude(x));
  (*ctx().page(1).IncertVar[IndexNomGrandeur("U")])[1] = NaN;
  ASSERT_TRUE(Compile({"R=U/I", "r=u(R)/R", "rx=u(x)/x", "P=R*I^2"})) << ctx().MessageErreur;
  Proche(V("r"), relR, "u(R)/R");
  Proche(V("rx"), relX, "u(x)/x, type B");
  Proche(U("P"), uPdeR, "P from R and I");
  EXPECT_TRUE(std::isnan(V("r", 1))) << V("r", 1);
  EXPECT_FALSE(std::isnan(V("R", 1)));
}

// Under the SI setting, a quantity shown in mW keeps value and uncertainty in mW, and a formula reading it reads
// watts; typing a cell keeps the same.
TEST_F(Incertitudes, UnitesAPrefixeSousLeReglageSI) {
  reglages().UniteSI = true;
  Mesures({{"U", 5, 0.05, "V"}, {"I", 20, 0.2, "mA"}});
  ASSERT_TRUE(Compile({"P=U*I_mW", "Q=2*P"})) << ctx().MessageErreur;
  ASSERT_EQ(grandeur(IndexNomGrandeur("P"))->nomUnite(), "mW");
  for (const bool tape : {false, true}) {
    const std::string quoi = tape ? " after a typed cell" : " after compiling";
    Proche(V("P"), PenmW, "P" + quoi);
    Proche(U("P"), uPenmW, "u(P)" + quoi);
    Proche(V("Q"), QenW, "Q" + quoi);
    Proche(U("Q"), uQenW, "u(Q)" + quoi);
    Tpage& p = ctx().page(1);
    AffecteVariableP(p, false);
    CalculLigne(p, 2);
  }
}

// A computed quantity without uncertainties carries its value column alone (a page of 1,048,576 rows and 100
// quantities would hold as many uncertainty columns again); the column is made once an uncertainty arrives, and
// until then it reads as missing values within the rows (outside, as any column).
TEST_F(Incertitudes, ColonnesFaitesAuPremierUsage) {
  Mesures({{"x", 2, NaN, ""}});
  Tpage& p = ctx().page(1);
  p.IncertVar[0].reset();
  echecAllocation::Programme(-1);
  ASSERT_TRUE(Compile({"y1=2*x", "y2=y1+x", "y3=sqrt(y2)", "y4=DIFF(y1,x)", "y5=y1[i]", "y6=y1[i+1000]"}))
      << ctx().MessageErreur;
  EXPECT_EQ(echecAllocation::Compte(), 6);  // a value column each
  for (const char* nom : {"x", "y1", "y2", "y3", "y4", "y5", "y6"}) {
    EXPECT_FALSE(p.IncertVar[IndexNomGrandeur(nom)]) << nom;
    EXPECT_EQ(grandeur(IndexNomGrandeur(nom))->ValIncert, nullptr) << nom;
  }
  EXPECT_EQ(V("y3"), std::sqrt(6.0));
  // u(y5) reads u(y1)[i]: missing within the rows; y6 reads outside them, 0 under the setting
  reglages().NonDefNulle = true;
  RecalculeTout();
  EXPECT_FALSE(p.IncertVar[IndexNomGrandeur("y5")]);
  ASSERT_TRUE(p.IncertVar[IndexNomGrandeur("y6")]);
  EXPECT_EQ(U("y6"), 0);
  reglages().NonDefNulle = false;

  // x gains an uncertainty: the quantities computed from it gain theirs, and the memory they take
  TVecteur* ux = p.IncertEcrite(0);
  ASSERT_NE(ux, nullptr);
  EXPECT_EQ(ux->size(), p.ValeurVar[0]->size());
  EXPECT_TRUE(std::isnan(ux->back()));
  std::fill_n(ux->begin(), N, 0.1);
  echecAllocation::Programme(-1);
  RecalculeTout();
  EXPECT_EQ(echecAllocation::Compte(), 4);  // y1, y2, y3, y5: over a constant x, DIFF has no uncertainty
  EXPECT_FALSE(p.IncertVar[IndexNomGrandeur("y4")]);
  EXPECT_EQ(grandeur(0)->ValIncert, ux);
  Proche(U("y1"), 0.2, "u(y1)");
  Proche(U("y2"), std::hypot(0.2, 0.1), "u(y2), y1 and x independent");
  EXPECT_EQ(U("y5"), U("y1"));
  EXPECT_TRUE(std::isnan(U("y6")));
}

// A typed cell under a type-B formula makes the row's uncertainty columns, as the page's recalculation does.
TEST_F(Incertitudes, ColonneFaiteParUneCelluleTapee) {
  Mesures({{"x", 2, NaN, ""}});
  Tpage& p = ctx().page(1);
  p.IncertVar[0].reset();
  ASSERT_TRUE(Compile({"y=x^2"})) << ctx().MessageErreur;
  Tgrandeur& x = *grandeur(0);
  x.IncertCalcB->expression = "0.01*x+0.02";
  ASSERT_TRUE(CompileIncertitude(x));
  (*p.ValeurVar[0])[2] = 4;
  AffecteVariableP(p, false);
  CalculLigne(p, 2);
  ASSERT_TRUE(p.IncertVar[0]);
  ASSERT_TRUE(p.IncertVar[IndexNomGrandeur("y")]);
  EXPECT_EQ(x.ValIncert, p.IncertVar[0].get());
  Proche(U("x"), uTypeBTape, "type B at the typed value");
  Proche(U("y"), uCarreTypeB, "y from the new u(x)");
  EXPECT_TRUE(std::isnan(U("y", 1)));  // the other rows wait for the recalculation
  const double ux = U("x"), uy = U("y");
  RecalculeTout();
  EXPECT_EQ(U("x"), ux);
  EXPECT_EQ(U("y"), uy);
}

}  // namespace
