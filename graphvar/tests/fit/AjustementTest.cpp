/*
 * Fits models to synthetic curves whose parameters are known in advance, then checks what the fit
 * leaves behind: parameter values, crossings of neighbouring models, theoretical values, window
 * calls, notices and result lines. Both fixtures build on DocumentAjustement: a test creates its
 * columns, writes formulas into hote.memo and runs the fit. Start values and row intervals are set
 * between DefinitModeles, which makes the parameter names known, and AjusteModeles, which uses
 * them. Result lines are read only once AfficheResultats has run.
 */
#include <numbers>

#include "DocumentAjustement.h"
#include "calc/Recalcul.h"
#include "text/FormatNombre.h"

namespace {

// Uniform numbers counted, from a fixed seed.
class AleatoireCompte : public IAleatoire {
public:
  int tirages = 0;
  // Seeding leaves tirages alone, so the count goes on through a reseed; the test itself puts it
  // back to 0 before each case.
  void Graine(uint64_t g) override { base.Graine(g); }
  double Uniforme() override {
    ++tirages;
    return base.Uniforme();
  }
  TAleatoireStd base;
};

// Repeatable noise that draws nothing from the random service: row i gets the same value on each
// run, never larger than a in size. Bruit(0, 0.05) is 0.05·sin(78.233), about 0.015.
double Bruit(int i, double a) { return a * std::sin(12.9898 * i + 78.233) * std::cos(4.1 * i); }

class Ajustement : public DocumentAjustement {
protected:
  void SetUp() override {
    DocumentAjustement::SetUp();
    // The service keeps a pointer to a member of this fixture, so it must not outlive the test;
    // the base TearDown calls resetServices.
    services().aleatoire = &hasard;
  }
  void Sinus(double A, double T, double phi) {
    const auto x = Abscisses(80, 0, 0.05);
    t = Variable("t", x);
    y = Variable("y", Echantillons(x, [&](double u) { return A * std::sin(2 * std::numbers::pi * u / T + phi); }));
  }
  AleatoireCompte hasard;
  Tgrandeur *t = nullptr, *y = nullptr;
};

TEST_F(Ajustement, RestartsOnlyWithRecuitAndAPoorFit) {
  Sinus(2, 1.5, 0.4);
  struct Cas {
    bool recuit;
    double T0;  // start period: 1.45 fits at once, 0.45 stays poor
    bool tirages;
  } const cas[] = {{false, 0.45, false}, {true, 1.45, false}, {true, 0.45, true}};
  // Each condition is first tried alone: the poor start 0.45 without Recuit, then Recuit with
  // 1.45, close to the true period 1.5. Neither may draw a number; only the two together do.
  for (const auto& c : cas) {
    SCOPED_TRACE(c.recuit);
    optionsModele().Recuit = c.recuit;
    hasard.tirages = 0;
    hote.memo = {"y(t)=A*sin(2*pi*t/T+phi)"};
    modelisation.DefinitModeles();
    Fixe("A", 1.5);
    Fixe("T", c.T0);
    Fixe("phi", 0);
    modelisation.AjusteModeles(true);
    EXPECT_EQ(hasard.tirages > 0, c.tirages);
    EXPECT_LE(hasard.tirages, 5 * 3);  // at most 5 restarts, 3 numbers each
  }
}

TEST_F(Ajustement, NegativeAmplitudeEndsPositiveWithItsPhaseInRange) {
  for (bool degres : {false, true}) {
    SCOPED_TRACE(degres);
    reglages().AngleEnDegre = degres;
    const double pi = degres ? 180 : std::numbers::pi;
    // The models are emptied before the context, as in NouveauDocument, because their derivative
    // trees must go before the document does. NouveauDocument itself would not do here: it sets
    // AngleEnDegre back to false.
    modelisation.Vide();
    ResetContexte();
    ASSERT_TRUE(AjoutePage());
    services().aleatoire = &hasard;
    reglages().AngleEnDegre = degres;
    Sinus(2, 1.5, 2.9);  // a sine of phase 2.9 rad is -2·sin(... + 2.9 - π)
    hote.memo = {degres ? "y(t)=A*sin(360*t/T+phi)" : "y(t)=A*sin(2*pi*t/T+phi)"};
    modelisation.DefinitModeles();
    Fixe("A", -1.8);
    Fixe("T", 1.5);
    // Starts next to the mirror solution A = -2, phi = 2.9 - π, which is -0.2416 rad or -13.84°.
    // The same curve with a positive amplitude has phi = 2.9 rad or 166.16°, so the fit has to
    // change the sign of A and move the phase by half a turn.
    Fixe("phi", (2.9 - std::numbers::pi) * pi / std::numbers::pi);
    modelisation.AjusteModeles(true);
    EXPECT_NEAR(Valeur("A"), 2, 1e-9);
    EXPECT_GT(Valeur("phi"), -pi);
    EXPECT_LE(Valeur("phi"), pi);
    EXPECT_NEAR(Valeur("phi"), 2.9 * pi / std::numbers::pi, 1e-6 * pi);
  }
}

TEST_F(Ajustement, ThreeLinesCrossOneAfterTheOther) {
  const auto x = Abscisses(30, 0, 1);
  t = Variable("t", x);
  std::vector<double> v;
  // The pieces meet at the crossings expected below: 2·10 = 20 at t = 10, and 20 + 0.5·10 = 25 at
  // t = 20.
  for (int i = 0; i < 30; ++i) v.push_back((i < 10 ? 2.0 * i : i < 20 ? 20 + 0.5 * (i - 10) : 25 - (i - 20)) + Bruit(i, 0.05));
  y = Variable("y", v);
  hote.memo = {"y(t)=a*t+b", "y(t)=c*t+d", "y(t)=e*t+f"};
  modelisation.DefinitModeles();
  Tpage& p = page();
  // Models count from 1, so slot 0 is a filler. Both ends belong to the interval: rows 0 to 9, 10
  // to 19 and 20 to 29, one straight piece for each model.
  p.Debut = {0, 0, 10, 20, 0};
  p.Fin = {0, 9, 19, 29, 0};
  modelisation.AjusteModeles(true);
  // X_inter[m] is the crossing of model m with model m - 1, hence index 2 for the first crossing
  // and 3 for the second.
  EXPECT_NEAR(p.X_inter[2], 10, 0.3);
  EXPECT_NEAR(p.X_inter[3], 20, 0.3);
  EXPECT_GT(p.sigmaX_inter[2], 0);
  EXPECT_NEAR(p.Y_inter[2], 20, 0.3);
  for (int m = 1; m <= 3; ++m)
    for (int q = 1; q <= 6; ++q) EXPECT_EQ(p.CovarianceParam[m][q], 0) << "without chi2";
  modelisation.AfficheResultats();
  EXPECT_TRUE(ContientTexte("Intersection1-2 : "));
  EXPECT_TRUE(ContientTexte("Intersection2-3 : "));
  EXPECT_TRUE(modelisation.IntersectionVisible);
  // parallel lines: no crossing, no message
  for (int i = 10; i < 30; ++i) (*p.ValeurVar[1])[i] = 2.0 * i + 5;
  modelisation.AjusteModeles(true);
  // Models 2 and 3 now both fit 2t + 5. Rounding may leave their slopes equal or a hair apart, so
  // the quotient can be NaN, infinite or just huge, and each of these passes.
  EXPECT_TRUE(std::isnan(p.X_inter[3]) || std::isinf(p.X_inter[3]) || std::fabs(p.X_inter[3]) > 1e6);
}

TEST_F(Ajustement, LineAndExponentialCrossByBisection) {
  const auto x = Abscisses(40, 0, 0.1);
  t = Variable("t", x);
  std::vector<double> v;
  // Both pieces reach 3 at t = 2, where they cross. Written as c·exp(-t/k), the second has k = 1
  // and c = 3e², about 22.17, so the start value 20 set below is near it.
  for (int i = 0; i < 40; ++i) v.push_back(i < 20 ? 1 + x[i] : 3 * std::exp(-(x[i] - 2)));
  y = Variable("y", v);
  hote.memo = {"y(t)=a*t+b", "y(t)=c*exp(-t/k)"};
  modelisation.DefinitModeles();
  page().Debut = {0, 0, 20, 0, 0};
  page().Fin = {0, 19, 39, 0, 0};
  Fixe("c", 20);
  Fixe("k", 1);
  modelisation.AjusteModeles(true);
  EXPECT_NEAR(page().X_inter[2], 2.0 + std::log(3.0 / 3), 0.05);
  // Unlike the crossing of two fitted lines above, this one carries no uncertainty and the field
  // stays at 0.
  EXPECT_EQ(page().sigmaX_inter[2], 0);
}

TEST_F(Ajustement, ExtrapolationOutsideTheInterval) {
  const auto x = Abscisses(20, 0, 1);
  t = Variable("t", x);
  y = Variable("y", Echantillons(x, [](double u) { return 3 * u - 1; }));
  for (bool extrapole : {false, true}) {
    hote.options.Extrapole = extrapole;
    hote.memo = {"y(t)=a*t+b"};
    modelisation.DefinitModeles();
    page().Debut[1] = 5;
    page().Fin[1] = 14;
    modelisation.AjusteModeles(true);
    const TVecteur& T = page().ValeurTheorique[1];
    // Row 10 lies inside the fitted rows 5 to 14 and gives 3·10 - 1 = 29 either way. Row 2 lies
    // outside: 3·2 - 1 = 5 with extrapolation, NaN without.
    EXPECT_NEAR(T[10], 29, 1e-9);
    if (extrapole) EXPECT_NEAR(T[2], 5, 1e-9);
    else EXPECT_TRUE(std::isnan(T[2]));
  }
}

TEST_F(Ajustement, ModelValuesInTheDisplayedUnitUnderSI) {
  reglages().UniteSI = true;
  const auto x = Abscisses(10, 0, 1);
  t = Variable("t", x, "s");
  y = Variable("y", Echantillons(x, [](double u) { return 4 * u + 2; }), "mm");
  Variable("z", Echantillons(x, [](double u) { return 5 * u; }), "mm");
  for (const std::vector<std::string>& lignes :
       {std::vector<std::string>{"y(t)=a*t+b"}, std::vector<std::string>{"y(t)=a*t+b", "z(t)=a*t*5/4"}}) {
    SCOPED_TRACE(lignes.size());
    hote.options.Extrapole = true;
    Ajuste(lignes);
    ASSERT_TRUE(page().ModeleCalcule);
    // Expected in mm, as the column was entered: row 3 gives 14, not 0.014. The second memo shares
    // a between both models, and z agrees with a = 4 since 4·5/4 = 5, so adding it must not move
    // the result.
    for (int r = 0; r < 10; ++r) EXPECT_NEAR(page().ValeurTheorique[1][r], 4 * r + 2, 1e-9) << r;
  }
}

TEST_F(Ajustement, DriverCallsTheWindowAndSendsTheNotice) {
  const auto x = Abscisses(12, 0, 1);
  t = Variable("t", x);
  y = Variable("y", Echantillons(x, [](double u) { return u * u; }));
  hote.options.Echelle = true;
  Ajuste({"y(t)=a*t^2"});
  EXPECT_FALSE(hote.sablier);
  EXPECT_TRUE(hote.panelAjuste);
  EXPECT_FALSE(hote.majBtn);
  EXPECT_EQ(hote.echelle, 1);
  EXPECT_GE(hote.courbes, 1);
  EXPECT_TRUE(ctx().ModifFichier);
  EXPECT_EQ(notifieurParDefaut().recus.back(), (std::pair<int, intptr_t>{majModele, 0}));
  // recomputing only: nothing with the manual option
  const size_t avant = notifieurParDefaut().recus.size();
  hote.options.Manuel = true;
  modelisation.AjusteModeles(false);
  EXPECT_EQ(notifieurParDefaut().recus.size(), avant);
  // a memo that does not compile: the focus goes to it, no fit
  hote.options.Manuel = false;
  hote.memo = {"y(t)=a*t+"};
  // DefinitModeles is not called here, so the compile error has to come out of these two calls,
  // the same pair that Ajuste makes.
  modelisation.MemoModeleChange();
  modelisation.AjusteModeles(true);
  EXPECT_GE(hote.focusMemo, 1);
  EXPECT_FALSE(page().ModeleCalcule);
}

// --- result lines

class Resultats : public DocumentAjustement {
protected:
  void SetUp() override {
    DocumentAjustement::SetUp();
    const auto x = Abscisses(12, 1, 1);
    t = Variable("t", x);
    std::vector<double> v;
    // The true intercept 0.01 is tiny beside noise of up to 0.3, so b cannot be told from zero and
    // the "b=0 ?" line has a reason to appear.
    for (int i = 0; i < 12; ++i) v.push_back(2 * x[i] + 0.01 + Bruit(i, 0.3));
    y = Variable("y", v);
  }
  Tgrandeur *t = nullptr, *y = nullptr;
};

TEST_F(Resultats, LinesFollowTheOptions) {
  const std::string nomA = "a", nomB = "b";
  struct Cas {
    bool chi2, pvaleur;
    int incert;
    std::vector<std::string> attendus, absents;
  } const cas[] = {
      {false, false, 1, {TexteEcart, TexteIntervalle95, "b=0 ?"}, {TexteIncertType, TexteChi2}},
      {false, false, 0, {TexteIncertType}, {TexteIntervalle95}},
      {false, false, 2, {TexteIntervalle95, TexteIncertType}, {}},
      {false, true, 1, {"Valeur-p(a)", "Valeur-p(b)"}, {"b=0 ?"}},
      {true, false, 1, {}, {TexteEcart}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::to_string(c.chi2) + std::to_string(c.pvaleur) + std::to_string(c.incert));
    optionsModele().AvecChi2 = c.chi2;
    optionsModele().Pvaleur = c.pvaleur;
    optionsModele().AffIncertParam = c.incert;
    // The uncertainty column stays on y for the rest of the test, so a case without chi2 placed
    // after this one would no longer run on bare data.
    if (c.chi2) Incertitude(y, 0.3);
    Ajuste({"y(t)=a*t+b"});
    modelisation.AfficheResultats();
    const auto textes = Textes();
    // rfind with position 0 can match only at the start, which makes this a prefix test: the
    // numbers that follow a label are not compared.
    auto contient = [&](const std::string& debut) {
      return std::any_of(textes.begin(), textes.end(), [&](const std::string& l) { return l.rfind(debut, 0) == 0; });
    };
    for (const auto& a : c.attendus) EXPECT_TRUE(contient(a)) << a;
    for (const auto& a : c.absents) EXPECT_FALSE(contient(a)) << a;
    if (c.chi2) {
      ASSERT_FALSE(modelisation.Resultats.empty());
      EXPECT_EQ(modelisation.Resultats[0].texte.rfind(TexteChi2, 0), 0u);
      EXPECT_EQ(modelisation.Resultats[0].hint, HintChi2);
    }
    if (c.incert == 2) {
      const auto i95 = std::find(textes.begin(), textes.end(), TexteIntervalle95);
      const auto it = std::find(textes.begin(), textes.end(), TexteIncertType);
      const auto zero = std::find(textes.begin(), textes.end(), "b=0 ?");
      EXPECT_TRUE(i95 < zero && zero < it);
    }
    EXPECT_EQ(page().TexteResultatModele, textes);
  }
  // the zero warning's hint gives the probability
  optionsModele() = TOptionsModele{};
  Ajuste({"y(t)=a*t+b"});
  modelisation.AfficheResultats();
  for (const auto& l : modelisation.Resultats)
    if (l.texte == "b=0 ?") {
      EXPECT_EQ(l.couleur, clRouge);
      EXPECT_EQ(l.hint.rfind("H0 : b=0\r\nProba(modélisation|H0) = ", 0), 0u);
    }
}

TEST_F(Resultats, ManualSettingAndZeroUncertainty) {
  hote.memo = {"y(t)=a*t+b"};
  modelisation.DefinitModeles();
  Fixe("a", 2);
  Fixe("b", 0);
  modelisation.AjusteModeles(false);
  modelisation.AfficheResultats();
  const auto textes = Textes();
  // Must stop the test on a shorter list, since textes.end() - 3 would then point before the
  // beginning.
  ASSERT_GE(textes.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(textes.end() - 3, textes.end()),
            (std::vector<std::string>{TexteManuel1, TexteManuel2, TexteManuel3}));
  EXPECT_TRUE(hote.majBtn);
  EXPECT_EQ(formatProba(NaN), " ???");
}

TEST_F(Resultats, RunsTestFromTenUsedRows) {
  // a constant fitted to a step: one run above, one below
  for (int n : {9, 10}) {
    SCOPED_TRACE(n);
    modelisation.Vide();
    ResetContexte();
    ASSERT_TRUE(AjoutePage());
    const auto x = Abscisses(n, 0, 1);
    t = Variable("t", x);
    // Five values of 2, then ones. With 10 rows the fitted constant is 1.5, so the residuals form
    // just two runs; with 9 rows it is 14/9 and the pattern is the same, which leaves the row
    // count to decide.
    y = Variable("y", Echantillons(x, [](double u) { return u < 5 ? 2.0 : 1.0; }));
    Ajuste({"y(t)=a"});
    modelisation.AfficheResultats();
    EXPECT_EQ(ContientTexte(TexteResidus), n == 10);
  }
  // an inactive row is not counted: 10 rows, one inactive, no test
  page().setPointActif(4, false);
  // Still the 10-row document of the last pass; with row 4 switched off, 9 rows take part.
  Ajuste({"y(t)=a"});
  modelisation.AfficheResultats();
  EXPECT_FALSE(ContientTexte(TexteResidus));
}

TEST_F(Resultats, ParameterRows) {
  Ajuste({"y(t)=a*t+b"});
  modelisation.AfficheParametres();
  EXPECT_EQ(hote.parametres[1].first, "a");
  EXPECT_TRUE(hote.parametreVisible[2]);
  // Rows count from 1 like the parameters: a and b take 1 and 2, and the row after them stays
  // hidden.
  EXPECT_FALSE(hote.parametreVisible[3]);
  EXPECT_EQ(hote.parametres[1].second, formatChiffres(3, Valeur("a")));
}

}  // namespace
