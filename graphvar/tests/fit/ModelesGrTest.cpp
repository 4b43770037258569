// Predefined model kinds and graphical models without widgets: the lines each kind writes under each option,
// the numbering of parameter names, start values from noiseless data, points and parameters back and forth, the
// picking of a control point, the moved start of an exponential decay, data that do not suit, and the
// "VAREVO" sub-section of old documents.
#include <complex>
#include <numbers>
#include <set>

#include "DocumentAjustement.h"
#include "data/Sauvegarde.h"
#include "GrapheFaux.h"
#include "fit/ModeleGr.h"
#include "fit/ModelesPredefinis.h"

namespace {

constexpr double Pi = std::numbers::pi;

class ModelesGr : public DocumentAjustement {
protected:
  void SetUp() override {
    DocumentAjustement::SetUp();
    ResetModelesGr();
  }
  void TearDown() override {
    ResetModelesGr();
    DocumentAjustement::TearDown();
  }
  // t and y on the current page.
  void Donnees(const std::vector<double>& t, const std::vector<double>& y) {
    Variable("t", t);
    Variable("y", y);
  }
  // A graph whose pixels cover the data finely (1e7 pixels over each range).
  void Cadre(const std::vector<double>& t, const std::vector<double>& y) {
    const auto [tmin, tmax] = std::minmax_element(t.begin(), t.end());
    const auto [ymin, ymax] = std::minmax_element(y.begin(), y.end());
    graphe.x0 = *tmin - (*tmax - *tmin);
    graphe.parX = 1e7 / (*tmax - *tmin);
    graphe.y0 = *ymin - (*ymax - *ymin);
    graphe.parY = 1e7 / (*ymax - *ymin);
    graphe.hauteur = 40000000;
  }
  // Model 1 of that kind on the whole page.
  bool Place(TgenreModeleGr g, bool change = false) {
    TmodeleGr& m = ModeleGr(1);
    m.Init(g, &graphe, 1, 1);
    int d = 0, f = page().nmes() - 1;
    m.InitialiseParametre(d, f, change);
    return m.modeleOK;
  }
  TgrapheFaux graphe;
};

std::vector<double> Suite(int n, double debut, double pas) { return Abscisses(n, debut, pas); }
std::vector<double> Log(int n, double debut, double fin) {
  std::vector<double> x;
  for (int i = 0; i < n; ++i) x.push_back(debut * std::pow(fin / debut, i / (n - 1.0)));
  return x;
}

TEST_F(ModelesGr, TableDesGenres) {
  EXPECT_EQ(NbrePointsGr(mgAffine), 2);
  EXPECT_EQ(NbreParamGr(mgSinusAmorti), 5);
  EXPECT_EQ(NbrePointsGr(mgAffineDouble), 4);
  EXPECT_EQ(NbreParamGr(mgManuel), 0);
  EXPECT_EQ(NbrePointsGr(static_cast<TgenreModeleGr>(40)), 0);
  EXPECT_FALSE(GenreModeleValide(23));
  EXPECT_FALSE(GenreModeleValide(-1));
  EXPECT_TRUE(GenreModeleValide(mgDoubleExponentielle));
}

TEST_F(ModelesGr, LignesDeChaqueGenre) {
  struct Cas {
    TgenreModeleGr g;
    ToptionsLignesModele o;
    std::vector<std::string> lignes;
  };
  const ToptionsLignesModele cos{true, false, true, false}, sin{false, false, true, false},
      deg{true, false, true, true}, dB{true, true, true, false}, m{true, false, false, false},
      mdB{true, true, false, false};
  const std::vector<Cas> cas = {
      {mgLineaire, cos, {"y=a*t"}},
      {mgAffine, cos, {"y=a*t+b"}},
      {mgAffineDouble, cos, {"y=a*t+b"}},
      {mgParabolique, cos, {"y=a+b*t+c*t^2"}},
      {mgRadio, cos, {"y=a*exp(-t/τ)", "y(t):=a*(1-t/τ)"}},
      {mgEchelon, cos, {"y=a*(1-exp(-t/τ))", "y(t):=a", "y(t):=a*t/τ"}},
      {mgPuissance, cos, {"y=a*t^b"}},
      {mgSinus, cos, {"y=a+b*cos(2*π*t/T+φ)"}},
      {mgSinus, sin, {"y=a+b*sin(2*π*t/T+φ)"}},
      {mgSinus, deg, {"y=a+b*cos(360*t/T+φ)"}},
      {mgSinusDiverge, cos, {"y=a+b*cos(2*π*t/T+φ)*exp(t/τ)", "y(t):=a+b*exp(t/τ)", "y(t):=a-b*exp(t/τ)"}},
      {mgSinusAmorti, sin, {"y=a+b*sin(2*π*t/T+φ)*exp(-t/τ)", "y(t):=a+b*exp(-t/τ)", "y(t):=a-b*exp(-t/τ)"}},
      {mgQualite, cos,
       {"y=a+b*cos(ω0*t*sqrt(1-λ^2)+φ)*exp(-λ*ω0*t)", "y(t):=a+b*exp(-λ*ω0*t)", "y(t):=a-b*exp(-λ*ω0*t)"}},
      {mgPasseBas1, cos, {"y=G0/abs(1+j*t/t0)", "y(t):=G0", "y(t):=G0*t0/t"}},
      {mgPasseBas1, dB, {"y=G0-20*log(abs(1+j*t/t0))", "y(t):=G0", "y(t):=G0-20*log(t/t0)"}},
      {mgPasseHaut1, cos, {"y=G0*t/t0/abs(1+j*t/t0)", "y(t):=G0", "y(t):=G0*t/t0"}},
      {mgPasseHaut1, dB, {"y=G0+20*log(t/t0)-20*log(abs(1+j*t/t0))", "y(t):=G0", "y(t):=G0+20*log(t/t0)"}},
      {mgPasseBande, cos, {"y=G0/abs(1+j*(t/t0-t0/t)*Q)", "'y(t):=G0*t0/t/Q", "'y(t):=G0*t/t0/Q"}},
      {mgPasseBande, m, {"y=G0/abs(1+j*(t/t0-t0/t)/2/m)", "'y(t):=G0*t0/t*2*m", "'y(t):=G0*t/t0*2*m"}},
      {mgPasseBande, dB,
       {"y=G0-20*log(abs(1+j*(t/t0-t0/t)*Q))", "'y(t):=G0-20*log(t/t0*Q)", "'y(t):=G0+20*log(t/t0/Q)"}},
      {mgPasseBande, mdB,
       {"y=G0-20*log(abs(1+j*(t/t0-t0/t)/2/m))", "'y(t):=G0-20*log(t/t0/2/m)", "'y(t):=G0+20*log(t/t0*2*m)"}},
      {mgPasseBas2, cos, {"y=G0/abs(1+j*t/t0/Q-(t/t0)^2)", "y(t):=G0", "y(t):=G0*(t0/t)^2"}},
      {mgPasseBas2, m, {"y=G0/abs(1+2*j*m*t/t0-(t/t0)^2)", "y(t):=G0", "y(t):=G0*(t0/t)^2"}},
      {mgPasseBas2, dB, {"y=G0-20*log(abs(1+j*t/t0/Q-(t/t0)^2))", "y(t):=G0", "y(t):=G0-40*log(t/t0)"}},
      {mgPasseHaut2, cos, {"y=G0*(t/t0)^2/abs(1+j*t/t0/Q-(t/t0)^2)", "y(t):=G0", "y(t):=G0*(t/t0)^2"}},
      {mgSigmoide, cos, {"y=ymin+(ymax-ymin)/(1+(t/t0)^b)"}},
      {mgLogistique, cos, {"y=y0/(1+exp((tm-t)/δt))"}},
      {mgDoubleExponentielle, cos, {"y=y0*(1+exp(-t/τ1)*τ1/(τ2-τ1)+exp(-t/τ2)*τ2/(τ1-τ2))"}},
      {mgHyperbolique, cos, {"y=Vm*t/(KM+t)"}},
      {mgGauss, cos, {"y=A*exp(-((t-t0)/σ)^2/2)"}},
      {mgLorentz, cos, {"y=A/((t-t0)^2+(Γ/2)^2)"}},
      {mgManuel, cos, {}},
  };
  for (const Cas& c : cas) EXPECT_EQ(LignesModeleGr(c.g, "t", "y", 1, c.o, {}).lignes, c.lignes) << c.g;
  // the second-order high-pass in decibels on a graph of G against f
  EXPECT_EQ(LignesModeleGr(mgPasseHaut2, "f", "G", 1, dB, {}).lignes,
            (std::vector<std::string>{"G=G0+40*log(f/f0)-20*log(abs(1+j*f/f0/Q-(f/f0)^2))", "G(f):=G0",
                                      "G(f):=G0+40*log(f/f0)"}));
  // names of the parameters, in the order of the values
  const auto n = LignesModeleGr(mgQualite, "t", "y", 1, cos, {}).nomParam;
  EXPECT_EQ(std::vector<std::string>(n.begin() + 1, n.end()), (std::vector<std::string>{"a", "b", "ω0", "λ", "φ"}));
}

TEST_F(ModelesGr, NumerotationDesNoms) {
  // a, then a2, then a22 for model 2; a name that is not numbered stays as it is
  const std::set<std::string> pris{"a", "a2", "b", "T"};
  auto estPris = [&](const std::string& n) { return pris.count(n) > 0; };
  const auto l = LignesModeleGr(mgSinus, "t", "y", 2, {}, estPris);
  EXPECT_EQ(l.lignes.front(), "y=a22+b2*cos(2*π*t/T+φ)");
  EXPECT_EQ(NumeroteNom("c", 3, estPris), "c");
  // against the document: the quantities, and the parameters of the models that stay
  Donnees(Suite(20, 0, 0.1), Suite(20, 1, 0.2));
  Variable("b", Suite(20, 0, 1));
  hote.memo = {"y=a*t+c"};
  ASSERT_TRUE(modelisation.DefinitModeles());
  EXPECT_TRUE(NomParametrePris("b", 1));   // a quantity of the document
  EXPECT_FALSE(NomParametrePris("a", 1));  // model 1 is being replaced: its names are free
  EXPECT_TRUE(NomParametrePris("a", 2));   // model 1 stays beside model 2
  EXPECT_FALSE(NomParametrePris("z", 2));
  TmodeleGr& m = ModeleGr(2);
  m.Init(mgAffine, &graphe, 1, 2);
  EXPECT_EQ(m.Expression, (std::vector<std::string>{"y=a2*t+b2"}));
}

TEST_F(ModelesGr, InitNumeroEtOrdonnee) {
  graphe.ordonnees = {{"t", "y", 1}, {"t", "z", 2}};
  TmodeleGr m;
  for (int n : {0, 5, -3}) {
    m.Init(mgAffine, &graphe, 1, n);
    EXPECT_EQ(m.numeroModele, 1) << n;
  }
  for (int n = 1; n <= 4; ++n) {
    m.Init(mgAffine, &graphe, 1, n);
    EXPECT_EQ(m.numeroModele, n);
  }
  m.Init(mgGauss, &graphe, 2, 1);
  EXPECT_EQ(m.nY, "z");
  EXPECT_EQ(m.mondeGr, 2);
  // beyond the settings of the graph: the first one
  m.Init(mgGauss, &graphe, 3, 1);
  EXPECT_EQ(m.nY, "y");
  EXPECT_EQ(m.mondeGr, 1);
  EXPECT_EQ(graphe.radians, 0);
  m.Init(mgQualite, &graphe, 1, 1);
  EXPECT_EQ(graphe.radians, 1);
}

// Start values from noiseless data of known parameters, within the tolerance of each (relative; absolute for
// phases, in radians).
TEST_F(ModelesGr, ValeursDeDepart) {
  struct Cas {
    const char* nom;
    TgenreModeleGr g;
    std::vector<double> t;
    std::function<double(double)> f;
    std::vector<double> vrai, tolerance;  // 0: not checked
    bool decibel = false, phases = false;
  };
  const auto t400 = Suite(400, 0, 0.01), t600 = Suite(600, 0, 0.01), t200 = Suite(200, 0.05, 0.05);
  const auto fr = Log(100, 10, 1e5);
  auto bande = [](double f) { return 10 / std::abs(std::complex<double>(1, 5 * (f / 1000 - 1000 / f))); };
  auto bas2 = [](double f) { return 1 / std::abs(std::complex<double>(1 - f * f / 1e6, f / 1000 / 2)); };
  const std::vector<Cas> cas = {
      {"affine", mgAffine, t400, [](double t) { return 2 * t + 1; }, {2, 1}, {1e-9, 1e-9}},
      {"parabole", mgParabolique, t400, [](double t) { return 1 + 2 * t + 0.5 * t * t; }, {1, 2, 0.5}, {1e-9, 1e-9, 1e-9}},
      {"lineaire", mgLineaire, t200, [](double t) { return 3 * t; }, {3}, {1e-12}},
      {"puissance", mgPuissance, t200, [](double t) { return 2 * std::pow(t, 1.5); }, {2, 1.5}, {1e-9, 1e-9}},
      {"michaelis", mgHyperbolique, t200, [](double t) { return 5 * t / (2 + t); }, {5, 2}, {1e-9, 1e-9}},
      {"sinus", mgSinus, t600, [](double t) { return 1 + 2 * std::cos(2 * Pi * t / 0.8 + 0.5); },
       {1, 2, 0.8, 0.5}, {0.02, 0.02, 0.1, 0.3}, false, true},
      {"amortie", mgSinusAmorti, t600,
       [](double t) { return 0.5 + 2 * std::cos(2 * Pi * t / 0.8 + 0.5) * std::exp(-t / 3); },
       {0.5, 2, 0.8, 0.5, 3}, {0.2, 0.2, 0.1, 0.3, 0.2}, false, true},
      {"diverge", mgSinusDiverge, Suite(800, 0, 0.01),
       [](double t) { return 0.5 + 0.2 * std::cos(2 * Pi * t / 0.8 + 0.5) * std::exp(t / 3); },
       {0.5, 0.2, 0.8, 0.5, 3}, {0.3, 0.3, 0.1, 0.5, 0.2}, false, true},
      // ten points a period: the period and phase from the spectrum
      {"diverge spectre", mgSinusDiverge, Suite(160, 0, 0.08),
       [](double t) { return 0.5 + 0.2 * std::cos(2 * Pi * t / 0.8 + 0.5) * std::exp(t / 6); },
       {0.5, 0.2, 0.8, 0.5, 6}, {0.3, 0.3, 0.1, 0.5, 0.3}, false, true},
      {"echelon", mgEchelon, Suite(300, 0, 0.01), [](double t) { return 3 * (1 - std::exp(-t / 0.5)); },
       {3, 0.5}, {0.01, 0.2}},
      {"radio", mgRadio, Suite(300, 0, 0.01), [](double t) { return 3 * std::exp(-t / 0.7); }, {3, 0.7}, {1e-9, 0.2}},
      {"gauss", mgGauss, t200, [](double t) { return 2 * std::exp(-std::pow((t - 5) / 0.8, 2) / 2); },
       {2, 5, 0.8}, {1e-3, 0.01, 0.1}},
      // the half width read on the rows: 0.05 apart for 0.3
      {"lorentz", mgLorentz, t200, [](double t) { return 1 / (std::pow(t - 5, 2) + 0.09); }, {1, 5, 0.6},
       {0.5, 0.01, 0.2}},
      {"logistique", mgLogistique, t200, [](double t) { return 4 / (1 + std::exp((3 - t) / 0.5)); }, {4, 3, 0.5},
       {0.01, 0.05, 0.1}},
      {"logistique descendante", mgLogistique, t200, [](double t) { return 4 / (1 + std::exp((3 - t) / -0.5)); },
       {4, 3, -0.5}, {0.01, 0.05, 0.1}},
      // the slope of the middle third of the rows, not that at X0: the exponent only by its sign
      {"sigmoide", mgSigmoide, t200, [](double t) { return 1 + 4 / (1 + std::pow(t / 3, -4)); }, {1, 5, 3, -4},
       {0.01, 0.01, 0.05, 0.9}},
      {"deux exp", mgDoubleExponentielle, t200,
       [](double t) { return 2 * (1 + std::exp(-t / 0.5) * 0.5 / 1.5 + std::exp(-t / 2) * 2 / -1.5); }, {2, 0.5, 2},
       {0.01, 0.5, 0.5}},
      {"passe-bas", mgPasseBas1, fr, [](double f) { return 10 / std::hypot(1, f / 1000); }, {10, 1000}, {0.01, 0.1}},
      {"passe-bas dB", mgPasseBas1, fr, [](double f) { return 20 - 20 * std::log10(std::hypot(1, f / 1000)); },
       {20, 1000}, {0.01, 0.1}, true},
      {"passe-haut", mgPasseHaut1, fr, [](double f) { return 10 * f / 1000 / std::hypot(1, f / 1000); }, {10, 1000},
       {0.01, 0.1}},
      // the peak falls between two rows (25 a decade)
      {"passe-bande", mgPasseBande, fr, bande, {10, 1000, 5}, {0.1, 0.05, 0.2}},
      {"passe-bande dB", mgPasseBande, fr, [&](double f) { return 20 * std::log10(bande(f)); },
       {20, 1000, 5}, {0.05, 0.05, 0.2}, true},
      {"passe-bas 2", mgPasseBas2, fr, bas2, {1, 1000, 2}, {0.01, 0.05, 0.05}},
      {"passe-haut 2", mgPasseHaut2, fr, [&](double f) { return bas2(f) * f * f / 1e6; }, {1, 1000, 2},
       {0.01, 0.05, 0.05}},
      // the first line takes a row or two past the bend
      {"deux droites", mgAffineDouble, t200, [](double t) { return t < 5 ? 2 * t + 1 : -t + 16; }, {2, 1, -1, 16},
       {0.01, 0.02, 0.01, 0.01}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    NouveauDocument();
    optionsModele().ModeleDecibel = c.decibel;
    Donnees(c.t, Echantillons(c.t, c.f));
    ASSERT_TRUE(Place(c.g));
    const TmodeleGr& m = ModeleGr(1);
    for (size_t k = 0; k < c.vrai.size(); ++k) {
      const double v = m.parametreGr[k + 1], vrai = c.vrai[k];
      const bool phase = c.phases && k == 3;
      if (phase) EXPECT_NEAR(std::remainder(v - vrai, 2 * Pi), 0, c.tolerance[k]) << m.nomParam[k + 1];
      else if (c.tolerance[k] > 0) EXPECT_NEAR(v, vrai, c.tolerance[k] * std::fabs(vrai)) << m.nomParam[k + 1];
    }
    for (int k = 1; k <= NbrePointsGr(c.g); ++k) {
      EXPECT_TRUE(std::isfinite(m.Xs[k]) && std::isfinite(m.Ys[k])) << k;
    }
  }
}

TEST_F(ModelesGr, QualiteEtAmortieSeCorrespondent) {
  const auto t = Suite(600, 0, 0.01);
  Donnees(t, Echantillons(t, [](double x) { return 0.5 + 2 * std::cos(2 * Pi * x / 0.8 + 0.5) * std::exp(-x / 3); }));
  ASSERT_TRUE(Place(mgSinusAmorti));
  const auto amortie = ModeleGr(1).parametreGr;
  ASSERT_TRUE(Place(mgQualite));
  const auto q = ModeleGr(1).parametreGr;
  EXPECT_DOUBLE_EQ(q[3], 2 * Pi / amortie[3]);                // ω0
  EXPECT_DOUBLE_EQ(q[4], 1 / (q[3] * amortie[5]));            // λ
  EXPECT_DOUBLE_EQ(q[5], amortie[4]);                         // φ
  EXPECT_NEAR(q[4] * q[3], 1.0 / 3, 0.2 / 3);
}

// Dragging each point to where it stands gives the parameters back, for the kinds whose points and parameters are
// each other's inverse.
TEST_F(ModelesGr, PointsEtParametresAllerRetour) {
  const auto t = Suite(200, 0.05, 0.05), fr = Log(100, 10, 1e5);
  struct Cas {
    TgenreModeleGr g;
    std::vector<double> x;
    std::function<double(double)> f;
    bool decibel = false, qualite = true, cosinus = true;
  };
  auto bande = [](double f) { return 10 / std::abs(std::complex<double>(1, 5 * (f / 1000 - 1000 / f))); };
  auto bas2 = [](double f) { return 1 / std::abs(std::complex<double>(1 - f * f / 1e6, f / 1000 / 2)); };
  auto amortie = [](double x) { return 0.5 + 2 * std::cos(2 * Pi * x / 0.8 + 0.5) * std::exp(-x / 3); };
  const std::vector<Cas> cas = {
      {mgAffine, t, [](double x) { return 2 * x + 1; }},
      {mgParabolique, t, [](double x) { return 1 + 2 * x + 0.5 * x * x; }},
      {mgLineaire, t, [](double x) { return 3 * x; }},
      {mgPuissance, t, [](double x) { return 2 * std::pow(x, 1.5); }},
      {mgHyperbolique, t, [](double x) { return 5 * x / (2 + x); }},
      {mgSinus, t, [](double x) { return 1 + 2 * std::cos(2 * Pi * x / 0.8 + 0.5); }},
      {mgSinus, t, [](double x) { return 1 + 2 * std::sin(2 * Pi * x / 0.8 + 0.5); }, false, true, false},
      {mgSinusAmorti, t, amortie},
      {mgQualite, t, amortie},
      {mgEchelon, t, [](double x) { return 3 * (1 - std::exp(-x / 0.5)); }},
      {mgRadio, t, [](double x) { return 3 * std::exp(-x / 0.7); }},
      {mgGauss, t, [](double x) { return 2 * std::exp(-std::pow((x - 5) / 0.8, 2) / 2); }},
      {mgLorentz, t, [](double x) { return 1 / (std::pow(x - 5, 2) + 0.09); }},
      {mgLogistique, t, [](double x) { return 4 / (1 + std::exp((3 - x) / 0.5)); }},
      {mgSigmoide, t, [](double x) { return 1 + 4 / (1 + std::pow(x / 3, -4)); }},
      {mgDoubleExponentielle, t,
       [](double x) { return 2 * (1 + std::exp(-x / 0.5) * 0.5 / 1.5 + std::exp(-x / 2) * 2 / -1.5); }},
      {mgPasseBas1, fr, [](double f) { return 10 / std::hypot(1, f / 1000); }},
      {mgPasseBande, fr, bande},
      {mgPasseBande, fr, bande, false, false},
      {mgPasseBande, fr, [&](double f) { return 20 * std::log10(bande(f)); }, true},
      {mgPasseBas2, fr, bas2},
      {mgPasseBas2, fr, bas2, false, false},
      {mgPasseBas2, fr, [&](double f) { return 20 * std::log10(bas2(f)); }, true, false},
      {mgAffineDouble, t, [](double x) { return x < 5 ? 2 * x + 1 : -x + 16; }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.g << (c.decibel ? " dB" : "") << (c.qualite ? "" : " m"));
    NouveauDocument();
    optionsModele().ModeleDecibel = c.decibel;
    optionsModele().ModeleQualite = c.qualite;
    optionsModele().ModeleCosinus = c.cosinus;
    const auto y = Echantillons(c.x, c.f);
    Donnees(c.x, y);
    Cadre(c.x, y);
    ASSERT_TRUE(Place(c.g));
    TmodeleGr& m = ModeleGr(1);
    const auto depart = m.parametreGr;
    for (int k = 1; k <= NbrePointsGr(c.g); ++k) {
      m.AffecteUnPoint(k, m.Xi[k], m.Yi[k]);
      ASSERT_TRUE(m.modeleOK) << k;
      for (int p = 1; p <= NbreParamGr(c.g); ++p) {
        const bool phase = (c.g == mgSinus || c.g == mgSinusAmorti) ? p == 4 : c.g == mgQualite && p == 5;
        if (phase) EXPECT_NEAR(std::remainder(m.parametreGr[p] - depart[p], 2 * Pi), 0, 1e-4) << k << " " << p;
        else EXPECT_NEAR(m.parametreGr[p], depart[p], 1e-4 * (std::fabs(depart[p]) + 0.1)) << k << " " << p;
      }
    }
    // the points placed again from those parameters stay where they were
    const auto Xs = m.Xs, Ys = m.Ys;
    m.AffecteTout();
    for (int k = 1; k <= NbrePointsGr(c.g); ++k) {
      EXPECT_NEAR(m.Ys[k], Ys[k], 1e-4 * (std::fabs(Ys[k]) + 1e-3)) << k;
      if (c.g != mgSinus && c.g != mgSinusAmorti && c.g != mgQualite)
        EXPECT_NEAR(m.Xs[k], Xs[k], 1e-4 * (std::fabs(Xs[k]) + 1e-3)) << k;
    }
  }
}

TEST_F(ModelesGr, DeplacementDUnPoint) {
  const auto t = Suite(100, 0, 0.1);
  const auto y = Echantillons(t, [](double x) { return 2 * x + 1; });
  Donnees(t, y);
  graphe.parX = graphe.parY = 100;
  ASSERT_TRUE(Place(mgAffine));
  TmodeleGr& m = ModeleGr(1);
  // point 1 raised by one unit: the line turns about point 2
  m.AffecteUnPoint(1, m.Xi[1], m.Yi[1] - 100);
  EXPECT_TRUE(m.modeleOK);
  EXPECT_NEAR(m.Ys[1], 2 * m.Xs[1] + 2, 1e-9);
  EXPECT_NEAR(m.parametreGr[1] * m.Xs[2] + m.parametreGr[2], m.Ys[2], 1e-9);
  EXPECT_LT(m.parametreGr[1], 2);
  // the abscissa stays within the plot
  graphe.gauche = 0;
  graphe.droite = 500;
  m.AffecteUnPoint(1, -40, m.Yi[1]);
  EXPECT_EQ(m.Xi[1], 0);
  // both points on one abscissa: the line has no slope
  m.AffecteUnPoint(2, m.Xi[2], m.Yi[2]);
  m.AffecteUnPoint(1, m.Xi[2], m.Yi[1]);
  EXPECT_FALSE(m.modeleOK);
  // a band-pass point carries the other one along
  ResetContexte();
  ASSERT_TRUE(AjoutePage());
  const auto fr = Log(100, 10, 1e5);
  Donnees(fr, Echantillons(fr, [](double f) { return 10 / std::abs(std::complex<double>(1, 5 * (f / 1000 - 1000 / f))); }));
  ASSERT_TRUE(Place(mgPasseBande));
  m.AffecteUnPoint(2, m.Xi[2] + 30, m.Yi[2]);
  EXPECT_EQ(m.Xi[1], m.Xi[2]);
  EXPECT_DOUBLE_EQ(m.Xs[1], m.Xs[2]);
  EXPECT_DOUBLE_EQ(m.parametreGr[2], m.Xs[2]);
}

TEST_F(ModelesGr, PointSousLaSouris) {
  TmodeleGr m;
  m.Genre = mgParabolique;
  m.Xi = {0, 100, 103, 300, 0};
  m.Yi = {0, 50, 50, 80, 0};
  EXPECT_EQ(m.GetIndex(101, 50), 1);  // two points within reach: the lower index
  EXPECT_EQ(m.GetIndex(104, 50), 1);  // 4 pixels from 1: the first within reach
  EXPECT_EQ(m.GetIndex(106, 50), 2);  // 6 from 1, 3 from 2
  EXPECT_EQ(m.GetIndex(300, 84), 3);
  EXPECT_EQ(m.GetIndex(300, 85), 0);  // 5 pixels: out of reach
  EXPECT_EQ(m.GetIndex(298, 82), 3);  // 2 + 2
  EXPECT_EQ(m.GetIndex(297, 82), 0);  // 3 + 2
  // point 4 of the two straight lines is never found
  m.Genre = mgAffineDouble;
  m.Xi[4] = 500;
  m.Yi[4] = 500;
  EXPECT_EQ(m.GetIndex(500, 500), 0);
  // a kind with one point ignores the others
  m.Genre = mgEchelon;
  EXPECT_EQ(m.GetIndex(300, 80), 0);
}

TEST_F(ModelesGr, Bulles) {
  TmodeleGr m;
  struct Cas {
    TgenreModeleGr g;
    int point;
    std::string hint;
  };
  const std::vector<Cas> cas = {
      {mgSinus, 1, "|Abscisse=période ordonnée=décalage de zéro"},
      {mgQualite, 2, "|Maximum du sinus : position et valeur"},
      {mgSinusAmorti, 3, "|Abscisse=constante de temps"},
      {mgEchelon, 1, "|Abscisse=constante de temps ; ; ordonnée=asymptote"},
      {mgRadio, 1, "|Abscisse=constante de temps ; ; ordonnée=valeur initiale"},
      {mgPasseHaut1, 1, "abscisse : fréquence caractéristique ; ordonnée : gain maximal"},
      {mgPasseBande, 2, " \tIntersection des asymptotes"},
      {mgPasseBas2, 1, "abscisse : fréquence caractéristique ; ordonnée : gain en continu"},
      {mgPasseHaut2, 1, "abscisse : fréquence caractéristique ; ordonnée : gain à haute fréquence"},
      {mgPasseHaut2, 2, "abscisse : fréquence caractéristique ; ordonnée : gain pour la fréquence de coupure"},
      {mgSigmoide, 2, "Ordonnée=plateau sup. Ecart entre les deux points = pente"},
      {mgGauss, 2, "Abscisse=moyenne+(ecart type)"},
      {mgLogistique, 1, "Abscisse=moyenne ; ordonnée=maximum"},
      {mgLorentz, 2, "Abscisse=moyenne+(demi largeur)"},
      {mgParabolique, 3, "|Déplacer le point de référence"},
      {mgEchelon, 2, ""},
      {mgManuel, 1, ""},
  };
  for (const Cas& c : cas) {
    m.Genre = c.g;
    EXPECT_EQ(m.GetHint(c.point), c.hint) << c.g << " " << c.point;
  }
}

TEST_F(ModelesGr, ExponentielleDebutDeplace) {
  // flat at 0 for ten rows, then a decay: the fit starts at row 10, whose abscissa becomes 0
  std::vector<double> t = Suite(100, 0, 0.1), y(100);
  for (int i = 0; i < 100; ++i) y[i] = i < 10 ? 0 : 3 * std::exp(-(t[i] - 1) / 0.7);
  Donnees(t, y);
  ASSERT_TRUE(Place(mgRadio, true));
  TmodeleGr& m = ModeleGr(1);
  EXPECT_TRUE(m.origineDeplacee);
  EXPECT_DOUBLE_EQ(m.decalageOrigine, 1.0);
  EXPECT_EQ(page().Debut[1], 10);
  EXPECT_NEAR((*page().ValeurVar[0])[10], 0, 1e-12);
  EXPECT_NEAR((*page().ValeurVar[0])[0], -1, 1e-12);
  EXPECT_NEAR(m.parametreGr[1], 3, 1e-9);
  EXPECT_NEAR(m.parametreGr[2], 0.7, 0.15);
  // the shift can be undone to the very values
  ASSERT_NE(ctx().pileSauvegarde.Peek(), nullptr);
  ASSERT_TRUE(AnnuleDerniereSuppression());
  for (int i = 0; i < 100; ++i) EXPECT_EQ((*page().ValeurVar[0])[i], t[i]) << i;
  // without asking, nothing moves: the flat start then makes the data unsuitable (they end higher than row 0)
  ResetContexte();
  ASSERT_TRUE(AjoutePage());
  Donnees(t, y);
  EXPECT_FALSE(Place(mgRadio, false));
  EXPECT_FALSE(ModeleGr(1).origineDeplacee);
  EXPECT_EQ(page().Debut[1], 0);
  // a decay that is no exponential: nothing moves either
  ResetContexte();
  ASSERT_TRUE(AjoutePage());
  for (int i = 0; i < 100; ++i) y[i] = i < 10 ? 0 : std::max(0.0, 3 - 0.4 * (t[i] - 1));
  Donnees(t, y);
  ASSERT_TRUE(Place(mgRadio, true));
  EXPECT_FALSE(ModeleGr(1).origineDeplacee);
  EXPECT_DOUBLE_EQ((*page().ValeurVar[0])[10], 1.0);
}

TEST_F(ModelesGr, UnPointParPage) {
  // the parameters graph: m and k constants of five pages taken out of order, one page without k; a model
  // parameter of the pages already named "a"
  ResetContexte();
  const TcodeGrandeur m = AjouteGrandeurExp("m", Constante), k = AjouteGrandeurExp("k", Constante);
  MajListesGrandeurs();
  Parametre(ParamNormal, 1)->nom = "a";
  ctx().NbreParam[ParamNormal - ParamGlb] = 1;
  const double masses[5] = {0.3, 0.1, 0.5, 0.4, 0.2};
  for (int p = 1; p <= 5; ++p) {
    ASSERT_TRUE(NouvellePage());
    ctx().page(p).ValeurConst[m] = masses[p - 1];
    ctx().page(p).ValeurConst[k] = p == 3 ? NaN : 3 * std::exp(-masses[p - 1] / 0.2);
  }
  graphe.ordonnees = {{"m", "k", 1}};
  graphe.parPage = true;
  Cadre({0.1, 0.4}, {0, 3});
  TmodeleGr& g = ModeleGrGlb(1);
  struct Cas {
    TgenreModeleGr genre;
    std::vector<std::string> lignes;
  } cas[] = {{mgAffine, {"k=a1*m+b"}}, {mgRadio, {"k=a1*exp(-m/τ)", "k(m):=a1*(1-m/τ)"}}};
  for (const Cas& c : cas) {
    g.Init(c.genre, &graphe, 1, 1);
    EXPECT_EQ(g.Expression, c.lignes);
    // the points read in the graph's order: a decay from the lightest to the heaviest
    int d = 0, f = 4;
    g.InitialiseParametre(d, f, false);
    EXPECT_TRUE(g.modeleOK) << c.genre;
  }
  EXPECT_NEAR(g.parametreGr[1], 3 * std::exp(-0.5), 1e-12);
  // written into the global parameters of those names
  Parametre(ParamGlb, 1)->nom = "a1";
  Parametre(ParamGlb, 2)->nom = "τ";
  ctx().NbreParam[0] = 2;
  g.GetParamGlb();
  EXPECT_EQ(Parametre(ParamGlb, 1)->valeurCourante, g.parametreGr[1]);
  EXPECT_EQ(Parametre(ParamGlb, 2)->valeurCourante, g.parametreGr[2]);
}

TEST_F(ModelesGr, DonneesNonCoherentes) {
  struct Cas {
    const char* nom;
    TgenreModeleGr g;
    int n;
    std::function<double(double)> f;
  };
  const std::vector<Cas> cas = {
      {"échelon qui finit plus bas", mgEchelon, 100, [](double t) { return 3 * std::exp(-t); }},
      {"décroissance qui finit plus haut", mgRadio, 100, [](double t) { return 3 * (1 - std::exp(-t)); }},
      {"deux droites sur 11 lignes", mgAffineDouble, 11, [](double t) { return t; }},
      {"deux exponentielles sans inflexion", mgDoubleExponentielle, 100, [](double t) { return 1 - std::exp(-t); }},
      {"deux exponentielles convexes", mgDoubleExponentielle, 100, [](double t) { return std::exp(t); }},
      {"sinus sans croisement avant le milieu", mgSinus, 100, [](double t) { return t < 6 ? 0 : std::sin(10 * t); }},
      {"amortie sans oscillation", mgSinusAmorti, 100, [](double t) { return t; }},
      {"divergente constante", mgSinusDiverge, 100, [](double) { return 1.0; }},
      {"puissance sans valeur positive", mgPuissance, 100, [](double t) { return -t - 1; }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ResetContexte();
    ASSERT_TRUE(AjoutePage());
    const auto t = Suite(c.n, 0, 0.1);
    Donnees(t, Echantillons(t, c.f));
    EXPECT_FALSE(Place(c.g));
  }
  // rows with x <= 0 or y <= 0 are left out of a power law
  ResetContexte();
  ASSERT_TRUE(AjoutePage());
  std::vector<double> t = Suite(50, -1, 0.1);
  Donnees(t, Echantillons(t, [](double x) { return x > 0 ? 2 * std::pow(x, 1.5) : -1.0; }));
  ASSERT_TRUE(Place(mgPuissance));
  EXPECT_NEAR(ModeleGr(1).parametreGr[1], 2, 1e-9);
  EXPECT_NEAR(ModeleGr(1).parametreGr[2], 1.5, 1e-9);
  // rows without values at the ends move the bounds; none left: no model
  ResetContexte();
  ASSERT_TRUE(AjoutePage());
  t = Suite(20, 0, 1);
  std::vector<double> y = Echantillons(t, [](double x) { return 2 * x + 1; });
  y[0] = y[19] = NaN;
  Donnees(t, y);
  TmodeleGr& m = ModeleGr(1);
  m.Init(mgAffine, &graphe, 1, 1);
  int d = 0, f = 19;
  m.InitialiseParametre(d, f, false);
  EXPECT_TRUE(m.modeleOK);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(f, 18);
  // a quantity that is not on the page
  m.nY = "absente";
  m.InitialiseParametre(d, f, false);
  EXPECT_FALSE(m.modeleOK);
}

TEST_F(ModelesGr, EchangeDesParametres) {
  const auto t = Suite(50, 0, 0.1);
  Donnees(t, Echantillons(t, [](double x) { return 2 * x + 1; }));
  hote.memo = {"y=a*t+b"};
  ASSERT_TRUE(modelisation.DefinitModeles());
  TmodeleGr& m = ModeleGr(1);
  m.Init(mgAffine, &graphe, 1, 1);
  int d = 0, f = 49;
  m.InitialiseParametre(d, f, false);
  ASSERT_TRUE(m.modeleOK);
  std::array<double, 11> v{};
  m.GetParametres(v);
  EXPECT_NEAR(v[Param("a")], 2, 1e-9);
  EXPECT_NEAR(v[Param("b")], 1, 1e-9);
  v[Param("a")] = 4;
  m.SetParametres(v);
  EXPECT_EQ(m.parametreGr[1], 4);
  EXPECT_NEAR(m.Ys[1], 4 * m.Xs[1] + 1, 1e-9);
  // a name that is no longer a parameter keeps its graphical value
  m.nomParam[2] = "disparu";
  v[Param("b")] = 7;
  m.SetParametres(v);
  EXPECT_NEAR(m.parametreGr[2], 1, 1e-9);
  std::array<double, 11> w{};
  m.GetParametres(w);
  EXPECT_EQ(w[Param("b")], 0);
}

TEST_F(ModelesGr, SousSectionVarevo) {
  auto lignes = [](int n) {
    std::vector<std::string> l = {"3", "2", "1", "0,5", "7", "a", "b", "T", "φ", "τ", "0.8", "1.2", "0.2", "3.1", "1",
                                  "0", "temps", "pos", "x", "x"};
    l.resize(static_cast<size_t>(n));
    return l;
  };
  for (int n : {16, 18, 20}) {
    SCOPED_TRACE(n);
    TmodeleGr m;
    m.nX = "avant";
    m.nY = "avant";
    m.load(lignes(n));
    EXPECT_TRUE(m.modeleOK);
    EXPECT_EQ(m.Genre, mgSinusAmorti);
    EXPECT_EQ(m.numeroModele, 2);
    EXPECT_EQ(m.mondeGr, 1);
    EXPECT_EQ(m.nomParam[4], "φ");
    EXPECT_EQ(m.Xs[1], 0.8);
    EXPECT_EQ(m.Ys[3], 0);
    EXPECT_EQ(m.nX, n > 16 ? "temps" : "avant");
    EXPECT_EQ(m.nY, n > 16 ? "pos" : "avant");
  }
  // kind 40, model 9 and world 99 are ignored; an unreadable real is missing; reading goes on
  TmodeleGr m;
  m.Genre = mgGauss;
  m.mondeGr = 2;
  std::vector<std::string> l = lignes(18);
  l[0] = "40";
  l[1] = "9";
  l[2] = "99";
  l[10] = "illisible";
  m.load(l);
  EXPECT_EQ(m.Genre, mgGauss);
  EXPECT_EQ(m.numeroModele, 1);
  EXPECT_EQ(m.mondeGr, 2);
  EXPECT_TRUE(std::isnan(m.Xs[1]));
  EXPECT_EQ(m.Ys[1], 1.2);
  EXPECT_EQ(m.nY, "pos");
  // too short, or empty: whatever is there
  m.load({"1", "x"});
  EXPECT_EQ(m.Genre, mgParabolique);
  m.load({});
  EXPECT_TRUE(m.modeleOK);
}

}  // namespace
