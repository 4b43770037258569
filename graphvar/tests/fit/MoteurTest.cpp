/*
 * Runs the fit on small documents whose answer is known by construction, and compares parameters,
 * uncertainties, page flags and messages with it. Data flow from a sampled function into the
 * document's variables, a model line is compiled against them, and the fit writes its results on
 * the page or a message in erreurs(). Tests that choose their start values go in a fixed order:
 * the line in hote.memo, DefinitModeles, Fixe for each start, then AjusteModeles(true). The others
 * leave the sequence to Ajuste. Failure cases also check that the start values are still in place
 * afterwards.
 */
#include "DocumentAjustement.h"

#include "formula/Compilation.h"
#include "numeric/TablesStat.h"

namespace {

// Deterministic noise of amplitude ~a.
double Bruit(int i, double a) { return a * std::sin(12.9898 * i + 78.233) * std::cos(4.1 * i); }

class Moteur : public DocumentAjustement {
protected:
  // Samples f at n abscissas from 0: Donnees(21, 0.1, f) covers t = 0 to 2. f is a plain function
  // pointer, so a lambda passed here cannot capture. Tests needing another origin, unit or noise
  // fill t and y themselves.
  void Donnees(int n, double pas, double (*f)(double)) {
    const auto x = Abscisses(n, 0, pas);
    t = Variable("t", x);
    y = Variable("y", Echantillons(x, f));
  }
  Tgrandeur *t = nullptr, *y = nullptr;
};

TEST_F(Moteur, ExactLineStopsInTheFirstIterations) {
  Donnees(21, 0.1, [](double v) { return 2 * v + 1; });
  Ajuste({"y(t)=a*t+b"});
  EXPECT_TRUE(erreurs().empty());
  EXPECT_TRUE(page().ModeleCalcule);
  EXPECT_TRUE(page().ParamAjustes);
  EXPECT_NEAR(Valeur("a"), 2, 1e-12);
  EXPECT_NEAR(Valeur("b"), 1, 1e-12);
  // The model is linear in a and b, so one Gauss-Newton step reaches the minimum from whatever
  // start; a second iteration can only confirm it.
  EXPECT_LE(hote.iterations.size(), 2u);
  EXPECT_EQ(notifieurParDefaut().recus.back().first, majModele);
}

// The capacitor's discharge computed exactly from 5 V and 100 ms: one click lands on them, with either loop and
// on many rows (the stop rules alone end a few standard uncertainties short, with no word said).
TEST_F(Moteur, OneClickOnExactDataGivesTheGeneratingValues) {
  struct Cas {
    int n;
    double pas;  // ms
    // Both samplings span about 500 ms, five time constants (101 · 5 and 100000 · 0.005), so only
    // the number of rows and the loop differ.
    bool lm;
  } const cas[] = {{101, 5, false}, {101, 5, true}, {100000, 0.005, false}, {100000, 0.005, true}};
  for (const auto& k : cas) {
    SCOPED_TRACE(std::to_string(k.n) + (k.lm ? " LM" : " GN"));
    NouveauDocument();
    optionsModele().Levenberg = k.lm;
    const auto x = Abscisses(k.n, 0, k.pas);
    t = Variable("t", x, "ms");
    y = Variable("u", Echantillons(x, [](double v) { return 5 * std::exp(-v / 100); }), "V");
    Ajuste({"u(t)=a*exp(-t/b)"});
    EXPECT_TRUE(erreurs().empty());
    EXPECT_TRUE(page().ParamAjustes);
    EXPECT_NEAR(Valeur("a"), 5, 5e-9);
    EXPECT_NEAR(Valeur("b"), 100, 100e-9);
  }
}

TEST_F(Moteur, NoisyExponentialWithGaussNewtonAndLevenberg) {
  for (bool lm : {false, true}) {
    SCOPED_TRACE(lm);
    // The document is rebuilt on each pass, since t and y are declared again below and the second
    // loop must not start from the first one's result.
    modelisation.Vide();
    ResetContexte();
    ASSERT_TRUE(AjoutePage());
    optionsModele().Levenberg = lm;
    const auto x = Abscisses(60, 0, 0.05);
    t = Variable("t", x);
    std::vector<double> v;
    for (int i = 0; i < 60; ++i) v.push_back(3 * std::exp(-x[i] / 0.7) + 0.5 + Bruit(i, 0.01));
    y = Variable("y", v);
    TModelisation& m = modelisation;
    hote.memo = {"y(t)=a*exp(-t/tau)+c"};
    m.DefinitModeles();
    Fixe("a", 2);
    Fixe("tau", 1);
    Fixe("c", 0);
    for (int k = 0; k < 5; ++k) m.AjusteModeles(true);
    EXPECT_TRUE(page().ParamAjustes);
    EXPECT_NEAR(Valeur("a"), 3, 0.05);
    EXPECT_NEAR(Valeur("tau"), 0.7, 0.02);
    EXPECT_NEAR(Valeur("c"), 0.5, 0.02);
    for (const char* p : {"a", "tau", "c"}) EXPECT_GT(Incert(p), 0) << p;
    // 60 points less 3 parameters leave 57 degrees of freedom; the 95 % uncertainty is the
    // standard one times that Student factor.
    EXPECT_NEAR(page().incert95Param[Param("a")] / Incert("a"), StudentT95(57), 1e-12);
  }
}

TEST_F(Moteur, OneBadModelPointIsLeftOutTwoFailTheFit) {
  Donnees(20, 0.1, [](double v) { return 2 * v + 1; });
  // The added term is 0 wherever the root exists, so it changes no value; at t = 0 it is
  // sqrt(-0.05), which makes row 0 alone uncomputable.
  Ajuste({"y(t)=a*t+b+0*sqrt(t-0.05)"});
  EXPECT_TRUE(page().ModeleCalcule);
  const Tmodele& m = *ctx().fonctionTheorique[1];
  EXPECT_TRUE(m.ErreurModele);
  EXPECT_EQ(m.PosErreurModele, 0);
  modelisation.AfficheResultats();
  EXPECT_TRUE(ContientTexte(std::string(TextePointIgnore) + "0"));
  // Now t = 0 and t = 0.1 both give a negative root, and two bad points are one too many.
  Ajuste({"y(t)=a*t+b+0*sqrt(t-0.15)"});
  EXPECT_FALSE(page().ModeleCalcule);
  ASSERT_FALSE(erreurs().empty());
  EXPECT_EQ(erreurs().back(), std::string(MsgHorsDomaine) + " : " + MsgErreurCalcul);
}

TEST_F(Moteur, LevenbergFailingEveryStepEndsOnItsEighthFailureWithAMessage) {
  Donnees(20, 0.1, [](double v) { return 5 * v; });
  optionsModele().Levenberg = true;
  // The model can be computed at a = 2 only. The data have slope 5, so each step moves a away from
  // 2 and fails, whatever lambda is.
  hote.memo = {"y(t)=a*t+IF(a=2,0,sqrt(-1))"};
  modelisation.DefinitModeles();
  Fixe("a", 2);
  modelisation.AjusteModeles(true);
  // Tenfold steps from 0.001 to 10000 make eight lambdas, hence eight failures; the list holds
  // seven entries because the eighth failure ends the run.
  EXPECT_EQ(hote.iterations, (std::vector<int>{2, 4, 6, 8, 10, 12, 14}));  // lambda 0.001 up to 10000
  ASSERT_EQ(erreurs().size(), 1u);
  EXPECT_EQ(erreurs()[0], MsgDivergence);
  EXPECT_EQ(Valeur("a"), 2);
  EXPECT_FALSE(page().ModeleCalcule);
  EXPECT_TRUE(page().ModeleErrone);
}

TEST_F(Moteur, DivisorParameterSteppedAsItsInverse) {
  const auto x = Abscisses(40, 0, 0.1);
  t = Variable("t", x);
  std::vector<double> v;
  for (int i = 0; i < 40; ++i) v.push_back(2 * std::exp(-x[i] / 1.3) + Bruit(i, 0.02));
  y = Variable("y", v);
  // Fits one line from the given start and returns the second parameter with its uncertainty. It
  // is reached by index 2 because its name changes from tau to k between the calls.
  auto fit = [&](const std::string& ligne, double depart) {
    hote.memo = {ligne};
    modelisation.DefinitModeles();
    Fixe("a", 1.5);
    page().ValeurParam[0][2] = depart;
    for (int k = 0; k < 6; ++k) modelisation.AjusteModeles(true);
    return std::pair{page().ValeurParam[0][2], page().incertParam[2]};
  };
  const auto [tau, utau] = fit("y(t)=a*exp(-t/tau)", 1);
  // Must be read before the next call to fit, which compiles another model in the same context.
  EXPECT_TRUE(ctx().ParamInverse[2]);
  const auto [k, uk] = fit("y(t)=a*exp(-t*k)", 1);
  EXPECT_NEAR(tau, 1 / k, 1e-9 * tau);
  // With tau = 1/k, u(tau) = u(k)/k² = u(k)·tau².
  EXPECT_NEAR(utau, uk * tau * tau, 1e-6 * utau);
}

TEST_F(Moteur, AsManyPointsAsParameters) {
  Donnees(2, 1, [](double v) { return 3 * v + 1; });
  Ajuste({"y(t)=a*t+b"});
  // Two points less two parameters would give 0; the count expected here is 1.
  EXPECT_EQ(ctx().fonctionTheorique[1]->NbrePointsModele, 1);
  EXPECT_NEAR(Valeur("a"), 3, 1e-12);
  // One point cannot determine two parameters, so this fit is refused with a message.
  page().SetNmes(1);
  erreurs().clear();
  Ajuste({"y(t)=a*t+b"});
  ASSERT_EQ(erreurs().size(), 1u);
  EXPECT_EQ(erreurs()[0], MsgNbreValeurs);
}

TEST_F(Moteur, Chi2WithZeroUncertaintiesWeighsByTheData) {
  // y = 0 at the outlier row: its weight 1e6/y² is infinite, so 0; the fit is the line of the other rows
  const auto x = Abscisses(10, 1, 1);
  t = Variable("t", x);
  std::vector<double> v = Echantillons(x, [](double u) { return 2 * u + 1; });
  v[4] = 0;
  y = Variable("y", v);
  Incertitude(y, 0);
  optionsModele().AvecChi2 = true;
  Ajuste({"y(t)=a*t+b"});
  EXPECT_TRUE(page().chi2Actif);
  // The nine remaining rows lie exactly on 2u + 1, so unequal weights do not move the line.
  EXPECT_NEAR(Valeur("a"), 2, 1e-9);
  EXPECT_NEAR(Valeur("b"), 1, 1e-9);
  // with uncertainties the weights are 1/u²: chi2 of an exact fit is 0, covariance kept
  Incertitude(y, 0.1);
  (*page().ValeurVar[1])[4] = 11;
  Ajuste({"y(t)=a*t+b"});
  EXPECT_NEAR(page().Chi2[1], 0, 1e-12);
  EXPECT_NE(page().CovarianceParam[1][2], 0);
}

TEST_F(Moteur, ModelsSharingAParameterAreFittedTogether) {
  const auto x = Abscisses(10, 1, 1);
  t = Variable("t", x);
  Variable("u", Echantillons(x, [](double v) { return 2 * v; }));
  Variable("w", Echantillons(x, [](double v) { return 3 * v; }));
  // Fitted apart, the models would give 2 and 3; the shared a has to settle between them, at about
  // 2.31.
  Ajuste({"u(t)=a*t", "w(t)=a*t"});
  // joint least squares, model 2 weighted by Σu²/Σw² = 4/9: a = (2 + 3·4/9)/(1 + 4/9)
  EXPECT_NEAR(Valeur("a"), 30.0 / 13, 1e-9);
}

TEST_F(Moteur, SingularNormalMatrixFreezesAParameter) {
  Donnees(10, 1, [](double v) { return 6 * v; });
  // Only the product a·b is determined: the derivatives b·t and a·t are proportional, which makes
  // the normal matrix singular.
  hote.memo = {"y(t)=a*b*t"};
  modelisation.DefinitModeles();
  Fixe("a", 1);
  Fixe("b", 1);
  modelisation.AjusteModeles(true);
  EXPECT_NEAR(Valeur("a") * Valeur("b"), 6, 1e-9);
  // The frozen parameter has NaN as its uncertainty; the test accepts either one being frozen.
  EXPECT_TRUE(std::isnan(Incert("a")) || std::isnan(Incert("b")));
}

// BoxBOD (NIST StRD) from its first start: Levenberg-Marquardt drives b2 to ~1e48, where exp(-b2*x) is 0 and the
// model a constant; b2 is no longer determined, so this is no fitted result. From the second start it fits.
TEST_F(Moteur, AParameterTheModelStopsDependingOnIsADivergence) {
  Variable("x", {1, 2, 3, 5, 7, 10});
  Variable("y", {109, 149, 149, 191, 213, 224});
  hote.memo = {"y(x)=b1*(1-exp(-b2*x))"};
  ASSERT_TRUE(modelisation.DefinitModeles());
  optionsModele().Levenberg = true;
  Fixe("b1", 1);
  Fixe("b2", 1);
  modelisation.AjusteModeles(true);
  EXPECT_EQ(erreurs(), std::vector<std::string>{MsgDivergence});
  EXPECT_FALSE(page().ModeleCalcule);
  EXPECT_EQ(Valeur("b1"), 1);
  EXPECT_EQ(Valeur("b2"), 1);
  modelisation.AfficheResultats();
  EXPECT_TRUE(Textes().empty());
  // Emptied so that the check for no message below concerns the second start alone.
  erreurs().clear();
  Fixe("b1", 100);
  Fixe("b2", 0.75);
  modelisation.AjusteModeles(true);
  EXPECT_TRUE(erreurs().empty());
  EXPECT_TRUE(page().ModeleCalcule);
  EXPECT_NEAR(Valeur("b2"), 0.547, 0.01);
  EXPECT_GT(Incert("b2"), 0);
}

TEST_F(Moteur, AllZeroDataGiveNoFitAndALine) {
  Donnees(10, 1, [](double) { return 0.0; });
  Ajuste({"y(t)=a*t+b"});
  EXPECT_FALSE(page().ModeleCalcule);
  // The reason is given as a line among the displayed results, not as an error.
  EXPECT_TRUE(erreurs().empty());
  modelisation.AfficheResultats();
  EXPECT_EQ(Textes(), (std::vector<std::string>{MsgDonneesNulles}));
}

TEST_F(Moteur, MissingDataRowsAreSkipped) {
  const auto x = Abscisses(12, 0, 1);
  t = Variable("t", x);
  std::vector<double> v = Echantillons(x, [](double u) { return 2 * u + 1; });
  v[5] = NaN;
  v[6] = INFINITY;
  y = Variable("y", v);
  (*page().ValeurVar[0])[8] = NaN;
  Ajuste({"y(t)=a*t+b"});
  EXPECT_TRUE(page().ParamAjustes);
  EXPECT_NEAR(Valeur("a"), 2, 1e-12);
  // 12 rows, less 3 with a missing or infinite value (5 and 6 in y, 8 in t), less 2 parameters: 7.
  EXPECT_EQ(ctx().fonctionTheorique[1]->NbrePointsModele, 12 - 3 - 2);
}

TEST_F(Moteur, InvertedParameterAtZeroIsRefused) {
  Donnees(10, 1, [](double v) { return v / 2; });
  // k appears only as a divisor, so it is stepped as 1/k, which has no finite value at the start k
  // = 0.
  hote.memo = {"y(t)=t/k"};
  modelisation.DefinitModeles();
  Fixe("k", 0);
  modelisation.AjusteModeles(true);
  EXPECT_FALSE(page().ModeleCalcule);
  ASSERT_EQ(erreurs().size(), 1u);
  // rfind from position 0 tests that the message begins with MsgHorsDomaine; whatever follows it
  // is left free.
  EXPECT_EQ(erreurs()[0].rfind(MsgHorsDomaine, 0), 0u);
}

}  // namespace
