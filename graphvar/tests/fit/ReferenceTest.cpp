// The fit against outside software: scipy's curve_fit on the program's explicit model kinds, sympy for the
// derivative trees, scipy's solve_ivp and least_squares for the differential models, numpy for the crossing's
// uncertainty, scipy and statsmodels for the tests of the results. Reference values made once by the scripts
// ref/gen_*.py.
#include <cstdio>
#include <fstream>
#include <numbers>
#include <map>
#include <sstream>

#include "DocumentAjustement.h"
#include "formula/Evaluation.h"
#include "numeric/Speciales.h"
#include "numeric/TablesStat.h"
#include "stats/DeuxVar.h"
#include "text/LectureNombre.h"

namespace {

std::vector<std::vector<std::string>> Lignes(const std::string& fichier) {
  std::ifstream f(std::string(VEX_SOURCE_DIR) + "/graphvar/tests/fit/ref/" + fichier);
  EXPECT_TRUE(f.good()) << fichier;
  std::vector<std::vector<std::string>> r;
  for (std::string l; std::getline(f, l);) {
    std::istringstream in(l);
    std::vector<std::string> mots;
    for (std::string m; in >> m;) mots.push_back(m);
    if (!mots.empty()) r.push_back(mots);
  }
  return r;
}

double N(const std::string& s) { return StrToFloatPoint(s); }
double Bruit(int i) { return 0.05 * std::sin(12.9898 * i + 78.233) * std::cos(4.1 * i); }

class Reference : public DocumentAjustement {};

TEST_F(Reference, ExplicitModelsAsCurveFit) {
  struct Modele {
    std::string ligne;
    std::vector<std::string> noms;
    std::vector<double> vrai, depart;
    double (*f)(const std::vector<double>&, double);
  };
  const std::map<std::string, Modele> modeles{
      {"exp",
       {"y(t)=a*exp(-t/tau)+c", {"a", "tau", "c"}, {3, 1.2, 0.5}, {2, 1, 0},
        [](const std::vector<double>& p, double t) { return p[0] * std::exp(-t / p[1]) + p[2]; }}},
      {"amortie",
       {"y(t)=A*exp(-t/tau)*sin(2*pi*t/T+phi)+c", {"A", "tau", "T", "phi", "c"}, {2, 3, 0.8, 0.5, 0.3},
        {1.8, 2.5, 0.78, 0.4, 0.2}, [](const std::vector<double>& p, double t) {
          return p[0] * std::exp(-t / p[1]) * std::sin(2 * std::numbers::pi * t / p[2] + p[3]) + p[4];
        }}},
  };
  std::map<std::pair<std::string, int>, std::map<std::string, std::pair<double, double>>> attendu;
  for (const auto& l : Lignes("curvefit.txt")) attendu[{l[0], std::stoi(l[1])}][l[2]] = {N(l[3]), N(l[4])};
  ASSERT_EQ(attendu.size(), 4u);
  for (const auto& [cle, valeurs] : attendu) {
    const auto& [nom, chi2] = cle;
    SCOPED_TRACE(nom + (chi2 ? " chi2" : ""));
    const Modele& m = modeles.at(nom);
    modelisation.Vide();
    ResetContexte();
    resetOptionsModele();
    reglages().AngleEnDegre = false;
    ASSERT_TRUE(AjoutePage());
    std::vector<double> x, y;
    for (int i = 0; i < 60; ++i) x.push_back(0.1 * i), y.push_back(m.f(m.vrai, 0.1 * i) + Bruit(i));
    Variable("t", x);
    Tgrandeur* gy = Variable("y", y);
    if (chi2) Incertitude(gy, 0.05);
    optionsModele().AvecChi2 = chi2;
    hote.memo = {m.ligne};
    ASSERT_TRUE(modelisation.DefinitModeles());
    for (size_t k = 0; k < m.noms.size(); ++k) Fixe(m.noms[k], m.depart[k]);
    AjusteJusquAuMinimum();
    EXPECT_EQ(page().chi2Actif, chi2 == 1);
    for (const auto& [p, vu] : valeurs) {
      EXPECT_NEAR(Valeur(p), vu.first, 1e-7 * std::fabs(vu.first)) << p;
      EXPECT_NEAR(Incert(p), vu.second, 1e-5 * vu.second) << p;
    }
  }
}

// Every derivative tree of a model line, the model and its derivative by the abscissa, against sympy at random
// points (ref/gen_derivees.py), and against central differences of the model; the linear classification too.
TEST_F(Reference, ModelDerivativesAsSympy) {
  struct Point {
    double t = NaN;
    std::map<std::string, double> p, d;
    double f = NaN, dt = NaN;
  };
  struct Ligne {
    std::string ligne;
    bool lineaire;
    std::vector<std::string> inverses;
    std::vector<Point> points;
  };
  std::vector<Ligne> lignes;
  for (const auto& l : Lignes("derivees.txt")) {
    if (l[0] == "modele") {
      Ligne m{l[1], l[3] == "1", {}, {}};
      std::istringstream in(l[5]);
      for (std::string n; std::getline(in, n, ',');)
        if (n != "-") m.inverses.push_back(n);
      lignes.push_back(m);
      continue;
    }
    ASSERT_FALSE(lignes.empty());
    Point pt;
    bool droite = false;
    for (size_t k = 1; k < l.size(); k += 2) {
      if (l[k] == "|") {
        droite = true;
        --k;
      } else if (!droite) {
        (l[k] == "t" ? pt.t : pt.p[l[k]]) = N(l[k + 1]);
      } else if (l[k] == "f") {
        pt.f = N(l[k + 1]);
      } else if (l[k] == "dt") {
        pt.dt = N(l[k + 1]);
      } else {
        pt.d[l[k].substr(1)] = N(l[k + 1]);
      }
    }
    lignes.back().points.push_back(pt);
  }
  ASSERT_EQ(lignes.size(), 9u);
  auto proche = [](double x, double ref, double tol) {
    return std::fabs(x - ref) <= tol * std::max(1.0, std::fabs(ref));
  };
  for (const Ligne& m : lignes) {
    SCOPED_TRACE(m.ligne);
    modelisation.Vide();
    ResetContexte();
    resetOptionsModele();
    reglages().AngleEnDegre = false;
    ASSERT_TRUE(AjoutePage());
    Tgrandeur* t = Variable("t", {1, 2, 3, 4, 5});
    Variable("y", {1, 2, 3, 4, 5});
    optionsModele().AvecChi2 = true;  // the derivative by the abscissa is built for the chi2 weights
    hote.memo = {m.ligne};
    ASSERT_TRUE(modelisation.DefinitModeles());
    const Tmodele& mod = *ctx().fonctionTheorique[1];
    EXPECT_EQ(mod.Lineaire, m.lineaire);
    ASSERT_NE(mod.fchi2, nullptr);
    ASSERT_EQ(m.points.size(), 4u);
    for (const Point& pt : m.points) {
      t->valeurCourante = pt.t;
      for (const auto& [nom, v] : pt.p) {
        const bool inverse = std::find(m.inverses.begin(), m.inverses.end(), nom) != m.inverses.end();
        EXPECT_EQ(ctx().ParamInverse[Param(nom)], inverse) << nom;
        grandeur(IndexNom(nom))->valeurCourante = inverse ? 1 / v : v;
      }
      EXPECT_PRED3(proche, CalculExpression(mod.calcul), pt.f, 1e-13);
      EXPECT_PRED3(proche, CalculExpression(mod.fchi2), pt.dt, 1e-12);
      ASSERT_EQ(pt.d.size(), pt.p.size());
      for (const auto& [nom, d] : pt.d) {
        SCOPED_TRACE(nom);
        EXPECT_PRED3(proche, CalculExpression(modelisation.derf[1][Param(nom)]), d, 1e-12);
        // central differences by the fitted variable: truncation h² against rounding 1e-16/h
        Tgrandeur* g = grandeur(IndexNom(nom));
        const double q = g->valeurCourante, h = 1e-5 * std::max(std::fabs(q), 0.1);
        g->valeurCourante = q + h;
        const double plus = CalculExpression(mod.calcul);
        g->valeurCourante = q - h;
        const double moins = CalculExpression(mod.calcul);
        g->valeurCourante = q;
        EXPECT_PRED3(proche, (plus - moins) / (2 * h), d, 1e-6 * std::max(1.0, std::fabs(pt.f)));
      }
    }
  }
}

// Differential models fitted with their initial values as parameters, against scipy (ref/gen_equadiff.py:
// solve_ivp to 1e-12, least_squares with the sensitivities). The program integrates by fourth-order Runge-Kutta
// at sub-steps of the sampling step: its error is measured by integrating again at half the step (an error in h⁴
// shrinks 16 times, so it is 16/15 of the difference), and the curve must agree with solve_ivp within twice that.
// The fitted parameters then move by at most u·‖e‖/s (first order: δp = (JᵀJ)⁻¹Jᵀe and u = s·√((JᵀJ)⁻¹)ₖₖ).
TEST_F(Reference, DifferentialModelsAsSolveIvp) {
  struct Modele {
    std::string ligne;
    std::vector<std::string> noms;
    std::vector<double> depart, donnees, courbe;
    std::map<std::string, std::pair<double, double>> ajuste;
    double S = NaN;
  };
  auto nombres = [](const std::vector<std::string>& l, size_t debut) {
    std::vector<double> v;
    for (size_t k = debut; k < l.size(); ++k) v.push_back(N(l[k]));
    return v;
  };
  auto liste = [](const std::string& s) {
    std::vector<std::string> v;
    std::istringstream in(s);
    for (std::string m; std::getline(in, m, ',');) v.push_back(m);
    return v;
  };
  std::vector<Modele> modeles;
  for (const auto& l : Lignes("equadiff.txt")) {
    if (l[0] == "modele") {
      Modele m;
      m.ligne = l[1];
      m.noms = liste(l[3]);
      for (const std::string& v : liste(l[5])) m.depart.push_back(N(v));
      modeles.push_back(m);
      continue;
    }
    ASSERT_FALSE(modeles.empty());
    Modele& m = modeles.back();
    if (l[0] == "donnees") m.donnees = nombres(l, 1);
    else if (l[0] == "courbe") m.courbe = nombres(l, 1);
    else if (l[0] == "ajuste") m.ajuste[l[1]] = {N(l[2]), N(l[3])};
    else if (l[0] == "S") m.S = N(l[1]);
  }
  ASSERT_EQ(modeles.size(), 3u);
  for (const Modele& m : modeles) {
    SCOPED_TRACE(m.ligne);
    const int n = static_cast<int>(m.donnees.size());
    ASSERT_EQ(m.courbe.size(), m.donnees.size());
    // the model at scipy's parameters, sampled at step h (k = 1) or h/2 (k = 2)
    auto document = [&](int k) {
      modelisation.Vide();
      ResetContexte();
      resetOptionsModele();
      reglages().AngleEnDegre = false;
      reglages().AjusteOrigine = true;  // y0 is a parameter
      EXPECT_TRUE(AjoutePage());
      std::vector<double> t, y;
      for (int i = 0; i < k * (n - 1) + 1; ++i) {
        t.push_back(0.1 * i / k);
        y.push_back(m.donnees[i / k]);
      }
      Variable("t", t);
      Variable("y", y);
      hote.memo = {m.ligne};
      EXPECT_TRUE(modelisation.DefinitModeles());
      for (const auto& [nom, vu] : m.ajuste) Fixe(nom, vu.first);
      modelisation.AjusteModeles(false);
      EXPECT_TRUE(page().ModeleCalcule);
      std::vector<double> v;
      for (int i = 0; i < n; ++i) v.push_back(page().ValeurTheorique[1][k * i]);
      return v;
    };
    const std::vector<double> demi = document(2), courbe = document(1);
    double erreurMax = 0, erreur2 = 0, ecartMax = 0;
    for (int i = 0; i < n; ++i) {
      const double e = std::fabs(courbe[i] - demi[i]) * 16 / 15;
      erreurMax = std::max(erreurMax, e);
      erreur2 += e * e;
      ecartMax = std::max(ecartMax, std::fabs(courbe[i] - m.courbe[i]));
    }
    const double normeErreur = std::sqrt(erreur2);
    std::printf("%-20s Runge-Kutta error %.2e (norm %.2e), from solve_ivp %.2e\n", m.ligne.c_str(), erreurMax,
                normeErreur, ecartMax);
    EXPECT_LE(ecartMax, 2 * erreurMax + 1e-11);
    // the fit from scipy's start, run again until the sum stops falling
    for (size_t k = 0; k < m.noms.size(); ++k) Fixe(m.noms[k], m.depart[k]);
    AjusteJusquAuMinimum();
    ASSERT_TRUE(page().ParamAjustes);
    const double s = std::sqrt(m.S / (n - static_cast<double>(m.noms.size())));
    for (const auto& [nom, vu] : m.ajuste) {
      const double tolerance = 2 * vu.second * normeErreur / s + 1e-9 * std::fabs(vu.first);
      std::printf("  %-4s %.12g (scipy %.12g, allowed %.1e)  u %.6g (scipy %.6g)\n", nom.c_str(), Valeur(nom),
                  vu.first, tolerance, Incert(nom), vu.second);
      EXPECT_NEAR(Valeur(nom), vu.first, tolerance) << nom;
      EXPECT_NEAR(Incert(nom), vu.second, 1e-4 * vu.second) << nom;
    }
    EXPECT_NEAR(modelisation.SommeCarres(1), m.S, 1e-6 * m.S);
  }
}

// The crossing of two lines fitted to a cooling curve and its uncertainty, against a Monte-Carlo propagation of the
// lines' uncertainties (ref/gen_intersection.py, 10⁵ draws): without chi2 from the lines of the data, with chi2
// from the fitted parameters and their covariance. The program's uncertainties are expanded by its Student factor.
TEST_F(Reference, IntersectionAsMonteCarlo) {
  std::vector<double> theta;
  std::map<int, std::vector<double>> attendu;
  for (const auto& l : Lignes("intersection.txt")) {
    if (l[0] == "donnees")
      for (size_t k = 1; k < l.size(); ++k) theta.push_back(N(l[k]));
    else if (l[0] == "croisement")
      attendu[std::stoi(l[1])] = {N(l[2]), N(l[3]), N(l[4]), N(l[5])};
  }
  ASSERT_EQ(theta.size(), 30u);
  ASSERT_EQ(attendu.size(), 2u);
  Variable("t", Abscisses(30, 0, 1));
  Tgrandeur* g = Variable("theta", theta);
  Incertitude(g, 0.3);
  hote.memo = {"theta(t)=a*t+b", "theta(t)=c*t+d"};
  ASSERT_TRUE(modelisation.DefinitModeles());
  for (const auto& [chi2, v] : attendu) {
    SCOPED_TRACE(chi2 ? "chi2" : "lines of the data");
    optionsModele().AvecChi2 = chi2;
    Tpage& p = page();
    p.Debut = {0, 0, 14, 0, 0};
    p.Fin = {0, 11, 29, 0, 0};
    modelisation.AjusteModeles(true);
    ASSERT_EQ(p.chi2Actif, chi2 == 1);
    // the Student factors of the two lines: N - 2 degrees of freedom each
    const double t = std::sqrt(StudentT95(10) * StudentT95(14));
    EXPECT_NEAR(p.X_inter[2], v[0], 1e-9 * v[0]);
    EXPECT_NEAR(p.Y_inter[2], v[1], 1e-9 * v[1]);
    std::printf("crossing%s: sigma x %.5g (Monte-Carlo %.5g), sigma y %.5g (Monte-Carlo %.5g)\n",
                chi2 ? " with chi2" : "", p.sigmaX_inter[2] / t, v[2], p.sigmaY_inter[2] / t, v[3]);
    EXPECT_NEAR(p.sigmaX_inter[2] / t, v[2], 0.02 * v[2]);
    EXPECT_NEAR(p.sigmaY_inter[2] / t, v[3], 0.02 * v[3]);
  }
}

TEST_F(Reference, StudentRunsAndLines) {
  for (const auto& l : Lignes("stats.txt")) {
    if (l[0] == "pvaleur") {
      EXPECT_NEAR(ProbaStudent(std::stoi(l[1]), N(l[2])), N(l[3]), 1e-9) << l[1];
    } else if (l[0] == "t95") {
      const int nu = std::stoi(l[1]);
      // a table of two decimals up to 20 degrees of freedom, a polynomial above
      EXPECT_NEAR(StudentT95(nu), N(l[2]), nu <= 20 ? 0.005 : 1e-3 * N(l[2])) << nu;
    } else if (l[0] == "runs") {
      int dessus = 0, dessous = 0, sequences = 0, precedent = -1;
      size_t k = 1;
      for (; l[k] != "|"; ++k) {
        const int s = N(l[k]) > 0;
        s ? ++dessus : ++dessous;
        if (s != precedent) ++sequences;
        precedent = s;
      }
      // the normal tail of the core is good to about 1e-7
      EXPECT_NEAR(ProbaSequences(sequences, dessus, dessous), N(l[k + 1]), 1e-6) << k - 1;
    } else if (l[0] == "runsexact") {
      // up to 20 signs the probability is summed exactly
      EXPECT_NEAR(ProbaSequences(std::stoi(l[3]), std::stoi(l[1]), std::stoi(l[2])), N(l[4]), 1e-12)
          << l[1] << " " << l[2] << " " << l[3];
    } else if (l[0] == "droite") {
      TVecteur x, y;
      for (int i = 0; i < 12; ++i) {
        x.push_back(i + 1.0);
        y.push_back(2 * (i + 1.0) + 0.01 + 0.3 * std::sin(12.9898 * i + 78.233) * std::cos(4.1 * i));
      }
      TStatistiqueDeuxVar s;
      s.Init(x, y, 0, 11);
      EXPECT_NEAR(s.pente, N(l[1]), 1e-12);
      EXPECT_NEAR(s.Y0, N(l[2]), 1e-11);
      EXPECT_NEAR(s.sigmaPente, N(l[3]), 1e-10);
      EXPECT_NEAR(s.sigmaY0, N(l[4]), 1e-10);
      EXPECT_NEAR(s.Correlation(), N(l[5]), 1e-12);
    }
  }
}

}  // namespace
