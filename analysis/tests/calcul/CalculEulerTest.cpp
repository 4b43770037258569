// The Euler window's computations: the memo compiled into recurrences with their initial values, the panels laid
// out or refused, and the model columns and gaps against numpy (ref/gen_euler.py).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "OutilsDocument.h"
#include "calcul/CalculEuler.h"
#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "formula/Modele.h"
#include "formula/MessagesFormule.h"

namespace {
#include "ref/euler_ref.inc"

using namespace euler;

// The document behind ctx() is shared by the whole program, so it is emptied before and after each
// test. A test usually builds a page with Document, compiles a memo, lays out the parameters, sets
// their values through Param, then runs CalculEuler.
class Euler : public ::testing::Test {
protected:
  void SetUp() override { ResetContexte(); }
  void TearDown() override { ResetContexte(); }

  // A page of the quantities named, column k from colonnes[k].
  static Tpage& Document(const std::vector<std::string>& noms, const std::vector<const double*>& colonnes, int n) {
    EXPECT_TRUE(AjoutePage());
    for (const std::string& nom : noms) AjouteEssai(nom, Variable);
    MajListesGrandeurs();
    Tpage& p = *ctx().pageCouranteP();
    EXPECT_TRUE(p.SetNmes(n));
    // Column k goes into the k-th variable, so `noms` and `colonnes` must follow the same order
    // and each array must hold at least n values.
    for (size_t k = 0; k < colonnes.size(); ++k)
      for (int r = 0; r < n; ++r) (*p.ValeurVar[k])[r] = colonnes[k][r];
    NommeDeltaT();
    return p;
  }
  // A writable reference to a parameter's value on the current page. Slots run from 1 to MaxParam;
  // an unknown name fails the expectation but still yields slot 1, so the reference stays within
  // the array.
  static double& Param(const std::string& nom) {
    const int r = IndexParam(ParamNormal, IndexNom(nom));
    EXPECT_TRUE(r >= 1 && r <= MaxParam) << nom;
    return ctx().pageCouranteP()->ValeurParam[0][r >= 1 && r <= MaxParam ? r : 1];
  }
  // For memos expected to compile. The failure is not fatal and shows the compiler's message;
  // tests of refused memos call CompileMemoEuler directly.
  TcompilationEuler Compile(const std::vector<std::string>& memo) {
    TcompilationEuler c;
    TerreurMemo e;
    EXPECT_TRUE(CompileMemoEuler(memo, c, e)) << e.message;
    return c;
  }
  // The tolerance is absolute for expected values below 1 and relative above: with tol 1e-12, an
  // expected 50 allows 5e-11 and an expected 0.1 allows 1e-12. A NaN fails, since it is near
  // nothing.
  static void Proche(const double* attendu, const TVecteur& v, int n, double tol, const char* quoi) {
    ASSERT_GE(static_cast<int>(v.size()), n) << quoi;
    for (int r = 0; r < n; ++r)
      EXPECT_NEAR(v[r], attendu[r], tol * std::max(1.0, std::fabs(attendu[r]))) << quoi << " row " << r;
  }
};

TEST_F(Euler, FreeFallAgainstNumpy) {
  constexpr int n = std::size(ChuteT);
  Tpage& p = Document({"t", "y", "v"}, {ChuteT, ChuteY, ChuteV}, n);
  EXPECT_EQ(grandeur(cDeltaT)->nom, "Δt");
  EXPECT_EQ(grandeur(cDeltaT)->fonct->expression, FormuleDeltaT);
  const TcompilationEuler c = Compile({"' chute libre", "t[i]=t[i-1]+Δt", "v[i] = v[i-1] + Δt*g", "g=9.7",
                                       "y[i]=y[i-1]+Δt*v[i-1]"});
  ASSERT_EQ(c.nbreModeles, 3);
  EXPECT_EQ(ctx().fonctionTheorique[2]->LigneMemo, 2);
  // the initial values are new model parameters, on the initial-value panels; g alone on a parameter panel
  TdispositionEuler d;
  DisposeParametres(c, d);
  // g and the three initial values t0, v0 and y0. An initial value sits on the panel of its model
  // number less one, hence 0 for t0 and 2 for y0.
  EXPECT_EQ(d.nbreParam, 4);
  EXPECT_EQ(d.panneau[IndexParam(ParamNormal, IndexNom("g"))], NbrePanneaux);
  EXPECT_EQ(d.panneau[IndexParam(ParamNormal, IndexNom("t0"))], 0);
  EXPECT_EQ(d.panneau[IndexParam(ParamNormal, IndexNom("y0"))], 2);
  Param("g") = 9.7;
  Param("t0") = 0;
  Param("v0") = 0.1;
  Param("y0") = 0.02;
  struct Cas {
    int N;
    const double *serieY, *modeleV, *modeleY, *ecart;
  };
  // N above the page's 40 rows too
  for (const Cas& k : {Cas{16, ChuteSerieY16, ChuteModeleV16, ChuteModeleY16, ChuteEcart16},
                       Cas{64, ChuteSerieY64, ChuteModeleV64, ChuteModeleY64, ChuteEcart64}}) {
    const TresultatEuler r = CalculEuler(k.N, c, false);
    ASSERT_FALSE(r.erreur) << r.message;
    EXPECT_TRUE(p.ModeleCalcule);
    EXPECT_FALSE(p.ModeleErrone);
    // The step divides the time span of the page by N: 0.8 / 16 = 0.05 and 0.8 / 64 = 0.0125.
    EXPECT_NEAR(grandeur(cDeltaT)->valeurCourante, 0.8 / k.N, 1e-15);
    // N steps give N + 1 values, since index 0 holds the initial value. The model columns below
    // have one value per row of the page instead, hence n.
    Proche(k.serieY, ctx().fonctionTheorique[3]->valeurYEuler, k.N + 1, 1e-12, "series");
    // t grows by a constant step, so its model must give back the measured times and needs no
    // reference of its own.
    Proche(ChuteT, p.ValeurTheorique[1], n, 1e-12, "t");
    Proche(k.modeleV, p.ValeurTheorique[2], n, 1e-12, "v");
    Proche(k.modeleY, p.ValeurTheorique[3], n, 1e-12, "y");
    EXPECT_NEAR(r.ecart[2], k.ecart[0], 1e-12 * k.ecart[0]);
    EXPECT_NEAR(r.ecart[3], k.ecart[1], 1e-12 * k.ecart[1]);
    // Compared exactly: the page must hold the very number returned, not one computed again.
    EXPECT_EQ(p.PrecisionModele[3], r.ecart[3]);
  }
}

TEST_F(Euler, DecayAgainstItsClosedForm) {
  constexpr int n = std::size(DecroissanceT);
  Document({"t", "u"}, {DecroissanceT, DecroissanceU}, n);
  // Each step multiplies u by 1 - Δt/τ, so the series is geometric and can be checked without
  // running the recurrence. The 32 steps below give 33 values.
  const TcompilationEuler c = Compile({"t[i]=t[i-1]+Δt", "u[i]=u[i-1]-Δt*u[i-1]/τ"});
  TdispositionEuler d;
  DisposeParametres(c, d);
  Param("τ") = 0.7;
  Param("t0") = 0;
  Param("u0") = 5;
  const TresultatEuler r = CalculEuler(32, c, false);
  ASSERT_FALSE(r.erreur) << r.message;
  Proche(DecroissanceSerie, ctx().fonctionTheorique[2]->valeurYEuler, 33, 1e-12, "u");
}

TEST_F(Euler, MemoErrorsWithTheirPlace) {
  constexpr double x[] = {0, 1, 2, 3};
  Document({"t", "y", "v", "w"}, {x, x, x, x}, 4);
  struct Cas {
    std::vector<std::string> memo;
    std::string message;
    int ligne, colonne, position;
  };
  // Lines and columns count from 0; the position runs through the whole memo with two characters
  // per line end. The first line has 14 characters, so the second starts at 14 + 2 = 16. In the
  // last case four lines of 11 and one of 6 make 50, and five line ends bring it to 60.
  const Cas cas[] = {
      {{"t[i]=t[i-1]+Δt", "y[i]"}, MsgSyntaxeFonctions, 1, 0, 16},
      {{"t[i]=t[i-1]+Δt", "z[i]=z[i-1]"}, MsgVariableInconnue, 1, 0, 16},
      {{"t[i]=t[i-1]", "y[i]=y[i-1]", "v[i]=v[i-1]", "w[i]=w[i-1]", "' note", "t[i]=1"}, MsgMaxModeles, 5, 0, 60},
  };
  for (const Cas& k : cas) {
    TcompilationEuler c;
    TerreurMemo e;
    EXPECT_FALSE(CompileMemoEuler(k.memo, c, e)) << k.message;
    EXPECT_EQ(e.message, k.message);
    EXPECT_EQ(e.ligne, k.ligne) << k.message;
    EXPECT_EQ(e.colonne, k.colonne) << k.message;
    EXPECT_EQ(e.position, k.position) << k.message;
  }
  TcompilationEuler c;
  TerreurMemo e;
  // an error inside the formula is placed on the line as typed, blanks included: the second "*"
  EXPECT_FALSE(CompileMemoEuler({"y[i] = y[i-1] + 2 ** 3"}, c, e));
  // rfind with position 0 tests the start of the message and leaves its ending free.
  EXPECT_EQ(e.message.rfind("Deux opérateurs", 0), 0u) << e.message;
  // Counting from 0 with the blanks, the 2 is at 16 and the two stars at 18 and 19.
  EXPECT_EQ(e.colonne, 19);
  EXPECT_GE(e.longueur, 1);
  // four models compile; a line giving a parameter a number is no model
  EXPECT_TRUE(CompileMemoEuler({"t[i]=t[i-1]+Δt*a", "a = 2", "y[i]=y[i-1]", "v[i]=v[i-1]", "w[i]=w[i-1]"}, c, e))
      << e.message;
  EXPECT_EQ(c.nbreModeles, 4);
}

TEST_F(Euler, PanelsRefused) {
  constexpr double x[] = {0, 1, 2, 3};
  Document({"t", "y", "v", "w"}, {x, x, x, x}, 4);
  struct Cas {
    std::vector<std::string> memo;
    const char* message;  // nullptr: laid out
  };
  // Initial values count among the six parameters: a, b, c with t0, y0, v0 make exactly six and
  // pass. Four parameters of their own with t0 make five, but break the limit of three. The last
  // case has five with t0 and y0, seven in all; it breaks both limits, and the one of six is
  // reported.
  const Cas cas[] = {
      {{"t[i]=t[i-1]+Δt*a*b*c", "y[i]=y[i-1]", "v[i]=v[i-1]"}, nullptr},
      {{"t[i]=t[i-1]", "y[i]=y[i-1]", "v[i]=v[i-1]", "w[i]=w[i-1]"}, MsgPlusDeTroisVariables},
      {{"t[i]=t[i-1]+Δt*a*b*c*d"}, MsgPlusDeTroisParametres},
      {{"t[i]=t[i-1]+Δt*a", "y[i]=y[i-1]+b+c+d+e"}, MsgPlusDeSixParametres},
  };
  for (const Cas& k : cas) {
    // Each memo must compile, since the refusal comes later, as an exception from
    // DisposeParametres.
    const TcompilationEuler c = Compile(k.memo);
    TdispositionEuler d;
    try {
      DisposeParametres(c, d);
      EXPECT_EQ(k.message, nullptr) << k.memo[0];
    } catch (const EEulerError& e) {
      ASSERT_NE(k.message, nullptr) << e.what();
      EXPECT_STREQ(e.what(), k.message);
    }
  }
}

TEST_F(Euler, InitialValuesAndParametersKeptAcrossCompilations) {
  constexpr double t[] = {0, 1, 2, 3};
  constexpr double y[] = {4, 3, 2, 1};
  Tpage& p = Document({"t", "y"}, {t, y}, 4);
  TcompilationEuler c = Compile({"y[i]=y[i-1]-Δt*a"});
  TdispositionEuler d;
  DisposeParametres(c, d);
  // a parameter missing on the page takes its order of magnitude
  EXPECT_FALSE(std::isnan(Param("a")));
  Param("y0") = 3.5;
  Param("a") = 0.25;
  // y0 moves to another slot: it keeps its value, a keeps its own
  c = Compile({"y[i]=y[i-1]-Δt*a*b"});
  EXPECT_EQ(Param("y0"), 3.5);
  EXPECT_EQ(Param("a"), 0.25);
  DisposeParametres(c, d);
  Param("b") = 2;
  const TresultatEuler r = CalculEuler(4, c, false);
  ASSERT_FALSE(r.erreur);
  // step 0 is y0, not the first measured value
  EXPECT_EQ(ctx().fonctionTheorique[1]->valeurYEuler[0], 3.5);
  // Times 0 to 3 in 4 steps give Δt = 0.75, and a*b = 0.25 * 2 = 0.5, so y loses 0.375 at each
  // step and ends at 3.5 - 1.5 = 2.
  EXPECT_DOUBLE_EQ(ctx().fonctionTheorique[1]->valeurYEuler[4], 3.5 - 4 * 0.75 * 0.5);
  // a quantity named y0 is the initial value; not a parameter, the first measured value starts the steps
  AjouteEssai("y0", Constante);
  c = Compile({"y[i]=y[i-1]-Δt*a"});
  EXPECT_EQ(c.initiale[1], IndexNom("y0"));
  ASSERT_FALSE(CalculEuler(4, c, false).erreur);
  EXPECT_EQ(ctx().fonctionTheorique[1]->valeurYEuler[0], 4);
  (void)p;
}

TEST_F(Euler, DegeneratePagesDoNotCrash) {
  struct Cas {
    std::vector<double> t, y;
    bool erreur;
  };
  const double nan = std::nan("");
  // The flag depends on Δt alone. The formula for y divides by i-i, which is 0, at every step, and
  // yet the last two cases must finish without an error.
  const Cas cas[] = {
      {{1, 1, 1}, {1, 2, 3}, true},        // Δt = 0
      {{nan, 1, 2}, {1, 2, 3}, true},      // Δt not a number
      {{0, 1, 2}, {nan, nan, nan}, false}, // nothing measured
      {{0, 2}, {1, 2}, false},             // fewer rows than steps
  };
  for (const Cas& k : cas) {
    // The fixture empties the document once per test, so each case of the loop has to start from
    // an empty one itself.
    ResetContexte();
    const int n = static_cast<int>(k.t.size());
    Tpage& p = Document({"t", "y"}, {k.t.data(), k.y.data()}, n);
    const TcompilationEuler c = Compile({"t[i]=t[i-1]+Δt", "y[i]=y[i-1]/(i-i)"});
    TdispositionEuler d;
    DisposeParametres(c, d);
    // 1024 steps against pages of two or three rows, so that an index confusing steps with rows
    // would run far past the columns.
    const TresultatEuler r = CalculEuler(1024, c, false);
    EXPECT_EQ(r.erreur, k.erreur) << r.message;
    EXPECT_EQ(p.ModeleCalcule, !k.erreur);
    if (k.erreur) {
      EXPECT_EQ(r.message.rfind(std::string(MsgHorsDomaine) + " : ", 0), 0u) << r.message;
    }
  }
}

}  // namespace
