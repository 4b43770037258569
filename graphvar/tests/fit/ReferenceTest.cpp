// The fit against outside software: scipy's curve_fit on the program's explicit model kinds, scipy and
// statsmodels for the tests of the results. Reference values made once by ref/gen_curvefit.py and ref/gen_stats.py.
#include <fstream>
#include <numbers>
#include <map>
#include <sstream>

#include "DocumentAjustement.h"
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
    double S = INFINITY;
    for (int run = 0; run < 100; ++run) {
      modelisation.AjusteModeles(true);
      const double s = modelisation.SommeCarres(1);
      if (!(S - s >= 1e-13 * s)) break;
      S = s;
    }
    EXPECT_EQ(page().chi2Actif, chi2 == 1);
    for (const auto& [p, vu] : valeurs) {
      EXPECT_NEAR(Valeur(p), vu.first, 1e-7 * std::fabs(vu.first)) << p;
      EXPECT_NEAR(Incert(p), vu.second, 1e-5 * vu.second) << p;
    }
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
