/*
 * Compiles model lines given as text, then checks what is recorded about them (kind, messages,
 * parameters, units) and what is computed from them: curves, intersections, residues. Compile
 * fills a numbered model of the shared context and creates the parameters the line needs, so Param
 * and NumeroParam make sense after it. The flags saying which parameters are held as their inverse
 * live in the context, not in the model, and therefore some tests clear them between two
 * compilations. The page is bound with t in slot 0; tests that add uncertainties must bind it
 * again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "OutilsFormule.h"
#include "base/Reglages.h"
#include "formula/Modele.h"
#include "formula/MessagesFormule.h"
#include "stats/Statistique.h"

namespace {

// A page of 21 rows: t = 0..2 (slot 0), y and v, the constant f.
class Modele : public ::testing::Test {
protected:
  void SetUp() override {
    ResetContexte();
    AjoutePage();
    t = Ajoute("t", Variable);
    y = Ajoute("y", Variable);
    v = Ajoute("v", Variable);
    f = Ajoute("f", Constante);
    Tpage& p = ctx().page(1);
    p.SetNmes(21);
    // t runs from 0 to 2 in steps of 0.1; tests that need measured values of y fill its column
    // themselves.
    for (int r = 0; r < 21; ++r) (*p.ValeurVar[0])[r] = 0.1 * r;
    AffecteVariableP(p, false);
    // Every parameter may be inverted at the start, whatever an earlier test decided.
    ctx().ParamInversable.fill(true);
    reglages().AngleEnDegre = false;
  }
  Tgrandeur* Ajoute(const std::string& nom, TgenreGrandeur genre) {
    return grandeur(AjouteGrandeurExp(nom, genre));
  }
  Tmodele& M(int m) { return *ctx().fonctionTheorique[m]; }
  bool Compile(int m, const std::string& ligne) {
    // -1 marks "no position", so a place reported for an earlier line cannot pass for this one's.
    pos = lon = -1;
    return compileM(M(m), ligne, pos, lon);
  }
  Tgrandeur* Param(const char* nom) {
    const TcodeGrandeur code = IndexNom(nom);
    // An unknown name gives nullptr, so a test can assert that the compilation created the
    // parameter.
    return code == grandeurInconnue ? nullptr : grandeur(code);
  }
  // The number among the normal parameters, not the code in the table of quantities: it indexes
  // ParamInverse and is what Amplitude and Phase hold.
  int NumeroParam(const char* nom) { return IndexParam(ParamNormal, IndexNom(nom)); }
  Tgrandeur *t = nullptr, *y = nullptr, *v = nullptr, *f = nullptr;
  int pos = 0, lon = 0;
};

TEST_F(Modele, LinesAndTheirMessages) {
  // genre and ajuste are compared for lines that compile; in the other rows they are fillers. pos
  // counts from 0: in "y(z)=2*t" the unknown z is at 3 with length 1, and in "y'''=t" the faulty
  // part is the four characters y'''.
  struct Cas {
    const char* ligne;
    const char* message;  // "" when it compiles
    TgenreCalcul genre;
    bool ajuste;
    int pos, lon;  // -1: not checked
  } const cas[] = {
      {"y:=2*t", "", g_fonction, false, -1, -1},
      {"y''=-w^2*y", "", g_diff2, true, -1, -1},
      {"y'=-k*y", "", g_diff1, true, -1, -1},
      {"y[i]=y[i-1]*k", "", g_euler, true, -1, -1},
      {"y 2*t", MsgSyntaxeFonctions, g_fonction, true, -1, -1},
      {"z=2*t", MsgVariableInconnue, g_fonction, true, 0, 1},
      {"y(z)=2*t", MsgVariableInconnue, g_fonction, true, 3, 1},
      {"y'''=t", MsgOrdreEquaDiff, g_fonction, true, 0, 4},
      {"y'(v)=t", MsgPremiereColonne, g_fonction, true, 4, 1},
      {"t'=y", MsgPremiereColonne, g_fonction, true, -1, -1},
      {"y=", MsgExpressionVide, g_fonction, true, -1, -1},
      {"y=y[i-1]*k", MsgSuperposition, g_fonction, true, -1, -1},
      {"y=2*(t", MsgManqueParFermante, g_fonction, true, -1, -1},
  };
  for (const auto& c : cas) {
    const bool ok = Compile(1, c.ligne);
    EXPECT_EQ(ok, !*c.message) << c.ligne;
    // rfind from position 0 tests for a prefix, so a message may carry details after its fixed
    // text. The empty prefix matches anything; success is judged by the return value above.
    EXPECT_EQ(ctx().MessageErreur.rfind(c.message, 0), 0u) << c.ligne << ": " << ctx().MessageErreur;
    if (ok) {
      EXPECT_EQ(M(1).genreC, c.genre) << c.ligne;
      EXPECT_EQ(M(1).Ajuste, c.ajuste) << c.ligne;
    } else if (c.pos >= 0) {
      EXPECT_EQ(pos, c.pos) << c.ligne;
      EXPECT_EQ(lon, c.lon) << c.ligne;
    }
  }
  // Compiled again because the table ends on a line that fails. The text is split at the equals
  // sign into heading and expression.
  ASSERT_TRUE(Compile(1, "y''=-w^2*y"));
  EXPECT_EQ(M(1).indexX, 0);
  EXPECT_EQ(M(1).enTete, "y''");
  EXPECT_EQ(M(1).expression, "-w^2*y");
}

TEST_F(Modele, OddLinesFailCleanly) {
  for (const char* ligne : {"", "=", ":=", "y(", "y(t", "y(t=", "y[i]", "y[i]=", "y''''=1", "'=1", "\"=1", "y\"=t",
                            "y(t)(v)=t", "y:=", "y'(=t", "(=)", "y=t=", "ωy=1", "y[i=1", "t[i]=t[i-1]+"}) {
    // A copy, because MajSyntaxeSignaux rewrites its argument in place.
    std::string l = ligne;
    // Cleared first, or the message of the previous line would satisfy the check. Either outcome
    // is accepted, but a refusal must say why.
    ctx().MessageErreur.clear();
    if (!Compile(1, l)) { EXPECT_FALSE(ctx().MessageErreur.empty()) << l; }
    MajSyntaxeSignaux(l);
  }
  // Calls cut short or with empty arguments: no result is compared, the rewriting just has to
  // return.
  for (const char* ligne : {"CRENEAU(", "u=CRENEAU(,", "b=BRUIT(", "b=BRUIT(1,", "NOISE(,)", "TRIANGLE()"}) {
    std::string l = ligne;
    MajSyntaxeSignaux(l);
  }
  EXPECT_FALSE(Compile(1, "y'''=t"));
  EXPECT_FALSE(ctx().MessageErreur.empty());
}

TEST_F(Modele, DivisorParametersAreFittedAsTheirInverse) {
  ASSERT_TRUE(Compile(1, "y=a*exp(-t/tau)")) << ctx().MessageErreur;
  ASSERT_TRUE(Param("a") && Param("tau"));
  EXPECT_EQ(M(1).indexX, 0);  // chosen
  EXPECT_TRUE(M(1).Ajuste);
  // tau is a divisor, so the tree multiplies by a parameter holding 1/tau, and t/tau is printed as
  // (t*tau).
  EXPECT_NE(Imprime(M(1).calcul).find("(t*tau)"), std::string::npos) << Imprime(M(1).calcul);
  EXPECT_TRUE(ctx().ParamInverse[NumeroParam("tau")]);
  EXPECT_FALSE(ctx().ParamInverse[NumeroParam("a")]);
  EXPECT_FALSE(ctx().ParamInverseChange);

  // tau also outside a division: the inversion is undone and the caller compiles again
  ctx().ParamInversable.fill(true);
  ctx().ParamInverse.fill(false);
  ASSERT_TRUE(Compile(1, "y=tau+t/tau"));
  EXPECT_TRUE(ctx().ParamInverseChange);
  EXPECT_FALSE(ctx().ParamInverse[NumeroParam("tau")]);
  // The caller's part: lower the flag and compile the same line again. This time tau is kept as it
  // is and the division stays in the tree.
  ctx().ParamInverseChange = false;
  ASSERT_TRUE(Compile(1, "y=tau+t/tau"));
  EXPECT_FALSE(ctx().ParamInverseChange);
  EXPECT_EQ(Imprime(M(1).calcul), "(tau+(t/tau))");
  // The division now comes before the bare tau; the outcome must be the same in either order.
  ASSERT_TRUE(Compile(1, "y=t/tau+tau"));
  EXPECT_FALSE(ctx().ParamInverse[NumeroParam("tau")]);
}

TEST_F(Modele, SinusoidsAreRecognised) {
  ASSERT_TRUE(Compile(1, "v=A*SIN(2*pi*f2*t+phi)")) << ctx().MessageErreur;
  EXPECT_TRUE(M(1).IsSinusoide);
  EXPECT_FALSE(M(1).IsCosinus);
  EXPECT_EQ(M(1).Amplitude, NumeroParam("A"));
  EXPECT_EQ(M(1).Phase, NumeroParam("phi"));
  EXPECT_EQ(M(1).PeriodeOuFrequence, NumeroParam("f2"));
  // Time divided by a period is not recognised, whereas a factor multiplying t is, as f2 above and
  // w below.
  ASSERT_TRUE(Compile(2, "v=B*SIN(2*pi*t/T)"));
  EXPECT_FALSE(M(2).IsSinusoide);
  ASSERT_TRUE(Compile(2, "v=B*COS(w*t-p)"));
  EXPECT_TRUE(M(2).IsSinusoide);
  EXPECT_TRUE(M(2).IsCosinus);
}

TEST_F(Modele, SamplingFollowsTheModel) {
  ASSERT_TRUE(Compile(1, "y=a*exp(-t/tau)+c*t^2"));
  Param("a")->valeurCourante = 2;
  // The parameter stores 1/tau, so 50 stands for tau = 0.02 and the reference function multiplies
  // by 50.
  Param("tau")->valeurCourante = 50;  // held inverse: tau = 0.02
  Param("c")->valeurCourante = 0.5;
  auto modele = [](double x) { return 2 * std::exp(-x * 50) + 0.5 * x * x; };
  TVecteur X(385), Y(385);
  int fin = 0;
  ASSERT_TRUE(GenereM(M(1), X, Y, 0, 2, false, fin));
  // fin is the last index, so fin + 1 is the number of points: 193 regular ones plus those added
  // by refinement, in pairs.
  EXPECT_EQ((fin + 1 - 193) % 2, 0);  // M = 2 points per refinement
  EXPECT_GT(fin + 1, 193);
  for (int i = 0; i <= fin; ++i) {
    // The tolerance is relative, since the exponential makes the values vary widely in size.
    EXPECT_NEAR(Y[i], modele(X[i]), 1e-12 * std::fabs(modele(X[i]))) << i;
    if (i > 0) { EXPECT_LE(X[i - 1], X[i]); }
  }
  // a model undefined on part of the range keeps the defined points
  ASSERT_TRUE(Compile(2, "v=sqrt(t)+d"));
  Param("d")->valeurCourante = 0;
  ASSERT_TRUE(GenereM(M(2), X, Y, -1, 1, false, fin));
  // The root is missing on the negative half. An even grid of 193 points over -1..1 has 97 in
  // 0..1, so more than 90 must remain.
  EXPECT_GT(fin, 90);
  for (int i = 0; i <= fin; ++i) EXPECT_GE(X[i], 0) << i;
  // 150 places cannot hold the 193 regular points: the call must refuse, not write past the end.
  TVecteur court(150), Yc(150);
  EXPECT_FALSE(GenereM(M(2), court, Yc, 0, 1, false, fin));
  // the curve read on other axes never reaches the top of its range
  TVecteur Xe, Ye;
  GenereEquation(M(1), Xe, Ye, *t, *y, 1, fin);
  // 341 points spaced by 2/341, so the last lies near 1.994 and not at 2.
  EXPECT_EQ(fin, 340);
  EXPECT_DOUBLE_EQ(Xe[340], 0 + 340.0 / 341 * 2);
  EXPECT_NEAR(Ye[17], modele(Xe[17]), 1e-12);
}

TEST_F(Modele, IntersectionsByBisection) {
  ASSERT_TRUE(Compile(1, "y=2*t"));
  ASSERT_TRUE(Compile(2, "y=10-3*t"));
  double x, yy;
  ResoutEquation(1, 0, M(1).calcul, M(2).calcul, 0, 5, x, yy);
  // 2t = 10 - 3t gives t = 2. The tolerance is the interval 0..5 halved 15 times.
  EXPECT_NEAR(x, 2, 5.0 / 32768);
  EXPECT_NEAR(yy, 2 * x, 1e-12);
  // Parallel lines: the difference has the same sign at both ends, so there is no crossing to
  // bracket.
  ASSERT_TRUE(Compile(2, "y=2*t+1"));
  ResoutEquation(1, 0, M(1).calcul, M(2).calcul, 0, 5, x, yy);
  EXPECT_TRUE(std::isnan(x) && std::isnan(yy));
  // The curves do cross near t = 2.2, but the root is undefined at t = 0 and bisection needs the
  // sign at both ends.
  ASSERT_TRUE(Compile(2, "y=10-3*t+sqrt(t-1)"));  // undefined at a
  ResoutEquation(1, 0, M(1).calcul, M(2).calcul, 0, 5, x, yy);
  EXPECT_TRUE(std::isnan(x) && std::isnan(yy));
}

TEST_F(Modele, ParametricCurve) {
  ASSERT_TRUE(Compile(1, "y=cos(t)"));
  ASSERT_TRUE(Compile(2, "v=sin(t)"));
  // Both models must be counted: the first gives the abscissa and the second the ordinate.
  ctx().NbreModele = 2;
  TVecteur X, Y;
  int fin = 0;
  const double tmin = 0, tmax = 2 * std::numbers::pi, s = (tmax - tmin) / 200;
  GenereCourbeParametree(X, Y, fin, tmin, tmax);
  // second differences of a circle of 201 points stay under the thresholds: the coarse points alone, from one step
  // before tmin to one step before tmax, each at the cosine and sine of its own parameter
  ASSERT_EQ(fin, 200);
  double T = tmin - s;
  for (int i = 0; i <= fin; ++i, T += s) {
    EXPECT_NEAR(X[i], std::cos(T), 1e-14) << i;
    EXPECT_NEAR(Y[i], std::sin(T), 1e-14) << i;
  }
  // a kink refines: 18 more points between the neighbours of each point past it (the tenth on the point itself),
  // all sorted by parameter; x = t shows the parameter of each point
  ASSERT_TRUE(Compile(1, "y=t"));
  // The slope of |t| jumps from -1 to 1 at 0, which no step size smooths out.
  ASSERT_TRUE(Compile(2, "v=abs(t)"));
  GenereCourbeParametree(X, Y, fin, -1, 1);
  ASSERT_GT(fin, 200);
  EXPECT_EQ((fin - 200) % 18, 0);
  // The step is 2/200 = 0.01 and the curve starts one step before tmin.
  EXPECT_NEAR(X[0], -1 - 0.01, 1e-12);
  for (int i = 0; i <= fin; ++i) {
    // Exact equality holds because Y is the absolute value of the very t stored in X.
    EXPECT_EQ(Y[i], std::fabs(X[i])) << i;
    if (i > 0) { EXPECT_LE(X[i - 1], X[i]) << i; }
  }
}

TEST_F(Modele, UnitsOfParameters) {
  y->SetNomUnite("V");
  t->SetNomUnite("s");
  ASSERT_TRUE(Compile(1, "y=a*exp(-t/tau)"));
  ctx().NbreModele = 1;
  CalculUniteParam();
  // The argument of exp has no unit, so a takes the unit of y. tau comes out in seconds although
  // its inverse is what is stored.
  EXPECT_EQ(Param("a")->nomUnite(), "V");
  EXPECT_EQ(Param("tau")->nomUnite(), "s");
  ASSERT_TRUE(Compile(1, "y'=-k*y"));
  // Clears the inversion left by tau, so that the unit of k is worked out for k itself: y' / y is
  // 1/s.
  ctx().ParamInverse.fill(false);
  CalculUniteParam();
  EXPECT_EQ(Param("k")->nomUnite(), "Hz");  // 1/s as displayed
  // a fitted initial value keeps the unit it has
  reglages().AjusteOrigine = true;
  // Compiled after the option is set: the root node's varx then points to a parameter holding the
  // initial value.
  ASSERT_TRUE(Compile(1, "y'=-k*y"));
  ASSERT_TRUE(M(1).calcul->varx);
  Tgrandeur* initiale = M(1).calcul->varx;
  EXPECT_EQ(initiale->genreG, ParamNormal);
  // mV differs from the V of y, so a recomputed unit would show.
  initiale->SetNomUnite("mV");
  CalculUniteParam();
  EXPECT_EQ(initiale->nomUnite(), "mV");
  EXPECT_EQ(Param("k")->nomUnite(), "Hz");
}

TEST_F(Modele, UncertaintiesAndChiSquared) {
  Tpage& p = ctx().page(1);
  ASSERT_TRUE(Compile(1, "y=a*t"));
  EXPECT_FALSE(chi2Permis(M(1)));  // y has no uncertainty
  p.IncertVar[1] = std::make_unique<TVecteur>(21, 0.1);
  AffecteVariableP(p, false);
  EXPECT_TRUE(y->IncertDefinie());
  // The check has a side effect: it gives t a column of zero uncertainties, tested just below.
  EXPECT_TRUE(chi2Permis(M(1)));  // t gets zeros
  ASSERT_TRUE(p.IncertVar[0]);
  EXPECT_EQ((*p.IncertVar[0])[5], 0);
  // A formula for the uncertainty is what makes it count as calculated; t has none.
  y->IncertCalcB->expression = "0.1";
  EXPECT_TRUE(IncertCalculee(*y));
  EXPECT_FALSE(IncertCalculee(*t));
}

TEST_F(Modele, UncertaintyTestsOfQuantities) {
  Tpage& p = ctx().page(1);
  ASSERT_TRUE(p.SetNmes(200));
  p.IncertVar[1] = std::make_unique<TVecteur>(200, NaN);
  // Fills rows 0 to 128; the other 71 stay missing and must not matter.
  for (int r = 0; r < 129; ++r) (*p.IncertVar[1])[r] = 0.1;
  AffecteVariableP(p, false);
  EXPECT_TRUE(y->IncertDefinie());  // only the first 129 rows are looked at
  (*p.IncertVar[1])[128] = NaN;
  // One missing value among the rows looked at is enough to make the uncertainty undefined.
  EXPECT_FALSE(y->IncertDefinie());
  (*p.IncertVar[1])[128] = 0.1;
  // a smoothed explanatory quantity without uncertainty formula forbids the chi-squared
  Tgrandeur* lisse = Ajoute("ls", Variable);
  // The kind is set directly, with no smoothing computed, since the check depends on how the
  // quantity is marked.
  lisse->fonct->genreC = g_lissageGlissant;
  ASSERT_TRUE(Compile(1, "y=a*ls+b*t"));
  EXPECT_FALSE(chi2Permis(M(1)));
}

TEST_F(Modele, GlobalModels) {
  Tgrandeur* E = Ajoute("E", Constante);
  Tgrandeur* F = Ajoute("F", Constante);
  E->SetNomUnite("V");
  F->SetNomUnite("kHz");
  Tmodele& m = *ctx().fonctionTheoriqueGlb[1];
  ASSERT_TRUE(compileM(m, "E=A*F", pos, lon)) << ctx().MessageErreur;
  EXPECT_EQ(m.indexX, IndexNom("F"));
  ctx().NbreModeleGlb = 1;
  CalculUniteParamGlb();
  Tgrandeur* A = Parametre(ParamGlb, 1);
  // The factor 1000 of kHz must not leak into A, whose power of ten stays 0 and SI coefficient 1.
  EXPECT_EQ(A->puissance, 0);
  EXPECT_EQ(A->coeffSI, 1);
  A->valeurCourante = 3;
  TVecteur X, Y;
  int fin = 0;
  GenereMGlb(m, X, Y, 1, 5, false, fin);
  // 257 points over 1..5, both ends included, without refinement for a straight line.
  EXPECT_EQ(fin, 256);
  for (int i = 0; i <= 256; ++i) EXPECT_DOUBLE_EQ(Y[i], 3 * X[i]) << i;
  EXPECT_DOUBLE_EQ(X[256], 5);
  // A derivative is refused here, although the page models accept it.
  EXPECT_FALSE(compileM(m, "E'=A*F", pos, lon));
}

TEST_F(Modele, ResiduesOfAnInterval) {
  Tpage& p = ctx().page(1);
  ASSERT_TRUE(Compile(1, "y=a*t"));
  for (int r = 0; r < 21; ++r) (*p.ValeurVar[1])[r] = 0.2 * r + (r % 2 ? 0.01 : -0.01);
  p.ValeurTheorique[1].assign(21, 0);
  // The theoretical values are written by hand, so the residues do not depend on a fit.
  for (int r = 0; r < 21; ++r) p.ValeurTheorique[1][r] = 0.2 * r;
  p.Debut[1] = 2;
  p.Fin[1] = 12;
  TcalculStatistiqueResidu stat;
  CalculResidu(M(1), 1, stat);
  ASSERT_TRUE(stat.StatOK);
  // Rows 2 to 12, both included, make 11 points. The first is row 2: measured minus theoretical is
  // -0.01, at t = 0.2.
  EXPECT_EQ(stat.Nbre(), 11);
  EXPECT_NEAR(stat.Residus[0], -0.01, 1e-12);
  EXPECT_NEAR(stat.Residus[1], 0.01, 1e-12);
  EXPECT_DOUBLE_EQ(stat.X[0], 0.2);
}

TEST_F(Modele, OldSignalSyntax) {
  struct Cas {
    const char* avant;
    const char* apres;
  } const cas[] = {
      {"u=CRENEAU(f,0.5)", "u=CRENEAU(t,f,0.5)"},
      {"u=CRENEAU(t,f,0.5)", "u=CRENEAU(t,f,0.5)"},
      {"u=CRENEAU(t,50)", "u=CRENEAU(t,50)"},  // present two-argument syntax kept
      {"u=triangle(f,0.5)", "u=triangle(t,f,0.5)"},
      {"u=2*CRENEAU(2*t,f)", "u=2*CRENEAU(2*t,f)"},
      {"b=BRUIT(0.1,3)", "b=Noise(0.1)"},
      {"b=NOISE(0.1)", "b=NOISE(0.1)"},
      {"b=noise(0.1,3)+1", "b=noise(0.1)+1"},
      {"y=2*t", "y=2*t"},
      {"u=\u00df\u00df+CRENEAU(f,0.5)", "u=\u00df\u00df+CRENEAU(t,f,0.5)"},  // letters whose capitals are longer
  };
  for (const auto& c : cas) {
    std::string ligne = c.avant;
    // The return value tells whether the line was rewritten, so a line already in the present
    // syntax must give false. An old CRENEAU(f,0.5) gains t as first argument, and BRUIT(0.1,3)
    // loses its second.
    EXPECT_EQ(MajSyntaxeSignaux(ligne), std::string(c.avant) != c.apres) << c.avant;
    EXPECT_EQ(ligne, c.apres);
  }
}

}  // namespace
