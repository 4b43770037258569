// Predefined kinds against outside references (ref/gen_modelesgr.py, numpy and scipy): the start values on Bode
// data of filters from scipy.signal.freqs and on noisy data of the other kinds lead the program's fit to what
// scipy's curve_fit finds from the truth; the Gauss and Lorentz start values against numpy's moments.
#include <fstream>
#include <sstream>

#include "DocumentAjustement.h"
#include "GrapheFaux.h"
#include "fit/ModeleGr.h"
#include "text/LectureNombre.h"

namespace {

struct Tcas {
  std::string nom;
  int genre = 0;
  bool decibel = false, qualite = true;
  std::vector<double> x, y, popt;
};

std::vector<double> Nombres(std::istringstream& in) {
  std::vector<double> r;
  for (std::string m; in >> m;) r.push_back(StrToFloatPoint(m));
  return r;
}

class ModelesGrReference : public DocumentAjustement {
protected:
  std::vector<Tcas> cas;
  std::vector<std::vector<double>> moments;  // gauss, lorentz: centre and width
  void SetUp() override {
    DocumentAjustement::SetUp();
    ResetModelesGr();
    std::ifstream f(std::string(VEX_SOURCE_DIR) + "/graphvar/tests/fit/ref/modelesgr.txt");
    ASSERT_TRUE(f.good());
    for (std::string l; std::getline(f, l);) {
      std::istringstream in(l);
      std::string mot;
      in >> mot;
      if (mot == "cas") {
        Tcas c;
        int d = 0, q = 1;
        in >> c.nom >> c.genre >> d >> q;
        c.decibel = d != 0;
        c.qualite = q != 0;
        cas.push_back(c);
      } else if (mot == "x") {
        cas.back().x = Nombres(in);
      } else if (mot == "y") {
        cas.back().y = Nombres(in);
      } else if (mot == "popt") {
        cas.back().popt = Nombres(in);
      } else if (mot == "moments") {
        in >> mot;
        moments.push_back(Nombres(in));
      }
    }
  }
  void TearDown() override {
    ResetModelesGr();
    DocumentAjustement::TearDown();
  }
};

TEST_F(ModelesGrReference, DepartsMenentAuxParametresDeScipy) {
  ASSERT_EQ(cas.size(), 14u);
  for (const Tcas& c : cas) {
    SCOPED_TRACE(c.nom);
    NouveauDocument();
    optionsModele().ModeleDecibel = c.decibel;
    optionsModele().ModeleQualite = c.qualite;
    Variable("x", c.x);
    Variable("y", c.y);
    TgrapheFaux graphe;
    graphe.ordonnees = {{"x", "y", 1}};
    ASSERT_TRUE(GenreModeleValide(c.genre));
    TmodeleGr& m = ModeleGr(1);
    m.Init(static_cast<TgenreModeleGr>(c.genre), &graphe, 1, 1);
    int d = 0, f = page().nmes() - 1;
    m.InitialiseParametre(d, f, false);
    ASSERT_TRUE(m.modeleOK);
    // the model lines with the start values, then the fit until it no longer falls
    hote.memo = m.Expression;
    modelisation.MemoModeleChange();
    ASSERT_TRUE(modelisation.DefinitModeles()) << ctx().MessageErreur;
    std::array<double, 11> v{};
    m.GetParametres(v);
    for (int k = 1; k <= NbreParamGr(m.Genre); ++k) Fixe(m.nomParam[k], m.parametreGr[k]);
    AjusteJusquAuMinimum();
    ASSERT_TRUE(page().ModeleCalcule);
    ASSERT_EQ(static_cast<int>(c.popt.size()), NbreParamGr(m.Genre));
    for (int k = 1; k <= NbreParamGr(m.Genre); ++k) {
      const double attendu = c.popt[static_cast<size_t>(k - 1)], obtenu = Valeur(m.nomParam[k]);
      const bool phase = (m.Genre == mgSinus || m.Genre == mgSinusAmorti) && k == 4;
      if (phase) EXPECT_NEAR(std::remainder(obtenu - attendu, 2 * std::numbers::pi), 0, 1e-4) << m.nomParam[k];
      else EXPECT_NEAR(obtenu, attendu, 1e-4 * std::max(1.0, std::fabs(attendu))) << m.nomParam[k];
    }
  }
}

TEST_F(ModelesGrReference, GaussEtLorentzCommeLesMoments) {
  ASSERT_EQ(moments.size(), 2u);
  const Tcas* gauss = nullptr;
  const Tcas* lorentz = nullptr;
  for (const Tcas& c : cas) {
    if (c.nom == "gauss") gauss = &c;
    if (c.nom == "lorentz") lorentz = &c;
  }
  ASSERT_TRUE(gauss && lorentz);
  // the noiseless curves of the reference rebuilt on the same abscissas
  struct Cas {
    const Tcas* c;
    TgenreModeleGr g;
    std::function<double(double)> f;
    const std::vector<double>& m;
  } liste[] = {
      {gauss, mgGauss, [](double t) { return 2 * std::exp(-std::pow((t - 5) / 0.8, 2) / 2); }, moments[0]},
      {lorentz, mgLorentz, [](double t) { return 1 / (std::pow(t - 5, 2) + 0.09); }, moments[1]},
  };
  for (const Cas& k : liste) {
    SCOPED_TRACE(k.c->nom);
    ResetContexte();
    ASSERT_TRUE(AjoutePage());
    Variable("x", k.c->x);
    Variable("y", Echantillons(k.c->x, k.f));
    TgrapheFaux graphe;
    graphe.ordonnees = {{"x", "y", 1}};
    TmodeleGr& m = ModeleGr(1);
    m.Init(k.g, &graphe, 1, 1);
    int d = 0, f = page().nmes() - 1;
    m.InitialiseParametre(d, f, false);
    ASSERT_TRUE(m.modeleOK);
    // centre within a row; width within 10 %: σ for Gauss, the full width Γ for Lorentz
    EXPECT_NEAR(m.parametreGr[2], k.m[0], 0.05);
    EXPECT_NEAR(m.parametreGr[3], k.m[1], 0.1 * k.m[1]);
  }
}

}  // namespace
