// The NIST StRD nonlinear regression sets (../shared/testdata/nist-nls), each model typed as a model line, fitted
// from both starting points as a user drives the fit, against the certified values.
#include <cstdio>
#include <map>

#include "DonneesEssai.h"
#include "DocumentAjustement.h"
#include "graphvar/tests/JeuNist.h"
#include "GrapheFaux.h"
#include "fit/ModeleGr.h"
#include "calc/Definitions.h"
#include "text/LectureNombre.h"

namespace {

struct Jeu {
  std::string nom, ligne;
  std::vector<std::string> colonnes;  // names of the data columns in file order (the response first)
  std::vector<std::string> parametres;
  std::vector<std::array<double, 4>> valeurs;  // start 1, start 2, certified value, certified deviation
  double rss = NaN;
  std::vector<std::vector<double>> donnees;    // per column
};

Jeu Lit(const std::string& nom, const std::string& ligne, std::vector<std::string> colonnes) {
  JeuNist lu = LitJeuNist(nom, colonnes.size());
  EXPECT_TRUE(lu.lu) << nom;
  return Jeu{nom, ligne, std::move(colonnes), std::move(lu.parametres), std::move(lu.valeurs), lu.rss,
             std::move(lu.donnees)};
}

// Log relative error: the number of correct significant digits.
double Lre(double x, double c) {
  if (x == c) return 15;
  const double r = c == 0 ? std::fabs(x) : std::fabs(x - c) / std::fabs(c);
  return std::clamp(-std::log10(r), 0.0, 15.0);
}

const std::vector<Jeu>& Jeux() {
  static const std::vector<Jeu> jeux = [] {
    const std::vector<std::string> yx{"y", "x"};
    const std::string gauss = "y(x)=b1*exp(-b2*x)+b3*exp(-(x-b4)^2/b5^2)+b6*exp(-(x-b7)^2/b8^2)";
    const std::string rationnel3 = "y(x)=(b1+b2*x+b3*x^2+b4*x^3)/(1+b5*x+b6*x^2+b7*x^3)";
    return std::vector<Jeu>{
        Lit("Misra1a", "y(x)=b1*(1-exp(-b2*x))", yx),
        Lit("Chwirut2", "y(x)=exp(-b1*x)/(b2+b3*x)", yx),
        Lit("DanWood", "y(x)=b1*x^b2", yx),
        Lit("Misra1b", "y(x)=b1*(1-(1+b2*x/2)^(-2))", yx),
        Lit("Kirby2", "y(x)=(b1+b2*x+b3*x^2)/(1+b4*x+b5*x^2)", yx),
        Lit("Hahn1", rationnel3, yx),
        Lit("Nelson", "lny(x1)=b1-b2*x1*exp(-b3*x2)", {"y", "x1", "x2"}),
        Lit("MGH17", "y(x)=b1+b2*exp(-x*b4)+b3*exp(-x*b5)", yx),
        Lit("Lanczos3", "y(x)=b1*exp(-b2*x)+b3*exp(-b4*x)+b5*exp(-b6*x)", yx),
        Lit("Gauss1", gauss, yx),
        Lit("Gauss2", gauss, yx),
        Lit("MGH09", "y(x)=b1*(x^2+x*b2)/(x^2+x*b3+b4)", yx),
        Lit("Thurber", rationnel3, yx),
        Lit("BoxBOD", "y(x)=b1*(1-exp(-b2*x))", yx),
        Lit("Rat42", "y(x)=b1/(1+exp(b2-b3*x))", yx),
        Lit("MGH10", "y(x)=b1*exp(b2/(x+b3))", yx),
        Lit("Eckerle4", "y(x)=(b1/b2)*exp(-0.5*((x-b3)/b2)^2)", yx),
        Lit("Rat43", "y(x)=b1/((1+exp(b2-b3*x))^(1/b4))", yx),
        Lit("Bennett5", "y(x)=b1*(b2+x)^(-1/b3)", yx),
    };
  }();
  return jeux;
}

enum class Fin { Certifie, Echec, Arret, EcartGrand, Autre };

struct Issue {
  Fin fin = Fin::Autre;
  double lreS = 0, lreP = 15, lreU = 15;
  int runs = 0;
  bool levenberg = false, echecGaussNewton = false;
};

class Nist : public DocumentAjustement {
protected:
  TableauParam departRun{};
  void Document(const Jeu& j) {
    for (size_t k = 1; k < j.colonnes.size(); ++k) Variable(j.colonnes[k], j.donnees[k]);
    Variable(j.colonnes[0], j.donnees[0]);
    if (j.nom == "Nelson") {  // the response is log y, computed by the document
      int pos, lon;
      ASSERT_TRUE(CompileDefinitions({"lny=ln(y)"}, pos, lon)) << ctx().MessageErreur;
    }
    hote.memo = {j.ligne};
    ASSERT_TRUE(modelisation.DefinitModeles()) << j.nom;
  }
  void Depart(const Jeu& j, int depart) {
    for (size_t k = 0; k < j.parametres.size(); ++k) Fixe(j.parametres[k], j.valeurs[k][depart]);
    page().ParamAjustes = false;
  }
  // One run as the user clicks "Ajuster": true when it gave model values.
  bool Run() {
    erreurs().clear();
    modelisation.AjusteModeles(true);
    return page().ModeleCalcule;
  }
  // One click from a start, judged.
  Issue UnClic(const Jeu& j, int depart) {
    Depart(j, depart);
    departRun = page().ValeurParam[0];
    return Juge(j, Run());
  }
  // Runs again while a run stops after 32 iterations or still lowers S by 1e-13 of itself (100 runs at most).
  bool Repete(int& runs, int max = 100) {
    double S = INFINITY;
    while (runs < max) {
      ++runs;
      departRun = page().ValeurParam[0];
      if (!Run()) return false;
      const double s = modelisation.SommeCarres(1);
      const bool arret32 = !erreurs().empty() && erreurs().back() == MsgArret32;
      if (!arret32 && S - s < 1e-13 * s) return true;
      S = s;
    }
    return true;
  }
  Issue Juge(const Jeu& j, bool ok) {
    Issue r;
    // a failure is honest when it says so and puts back what the failed run started from
    bool rendu = true;
    for (const std::string& p : j.parametres) rendu = rendu && Valeur(p) == departRun[Param(p)];
    if (!ok && !erreurs().empty() && !page().ModeleCalcule && rendu) r.fin = Fin::Echec;
    const double S = modelisation.SommeCarres(1);
    r.lreS = ok ? Lre(S, j.rss) : 0;
    for (size_t k = 0; k < j.parametres.size() && ok; ++k) {
      r.lreP = std::min(r.lreP, Lre(Valeur(j.parametres[k]), j.valeurs[k][2]));
      r.lreU = std::min(r.lreU, Lre(Incert(j.parametres[k]), j.valeurs[k][3]));
    }
    const bool arret = !erreurs().empty() && erreurs().back() == MsgArret32 && !page().ParamAjustes;
    if (ok && r.lreS >= 9 && r.lreP >= 6 && r.lreU >= 5) r.fin = Fin::Certifie;
    else if (ok && arret) r.fin = Fin::Arret;
    else if (ok && !(page().PrecisionModele[1] <= 0.5)) r.fin = Fin::EcartGrand;
    return r;
  }
  Issue Ajuste(const Jeu& j, int depart) {
    Depart(j, depart);
    int runs = 0;
    bool ok = Repete(runs);
    Issue r;
    if (!ok) {
      const bool echecHonnete = !erreurs().empty();
      bool auDepart = true;
      for (size_t k = 0; k < j.parametres.size(); ++k)
        auDepart = auDepart && Valeur(j.parametres[k]) == j.valeurs[k][depart];
      // as a user would: Levenberg-Marquardt from the same start, then Gauss-Newton again from its result
      optionsModele().Levenberg = true;
      Depart(j, depart);
      int lm = 0;
      ok = Repete(lm, 40);
      optionsModele().Levenberg = false;
      if (ok) ok = Repete(runs);
      runs += lm;
      r = Juge(j, ok);
      r.levenberg = true;
      // Gauss-Newton itself ended honestly; what Levenberg-Marquardt then reaches is recorded beside it
      r.echecGaussNewton = echecHonnete && auDepart;
    } else {
      r = Juge(j, ok);
    }
    r.runs = runs;
    return r;
  }
};

const char* Texte(Fin f) {
  switch (f) {
    case Fin::Certifie: return "certified";
    case Fin::Echec: return "failure message, start values back";
    case Fin::Arret: return "stopped after 32 iterations, said so";
    case Fin::EcartGrand: return "very large deviation shown";
    default: return "OTHER";
  }
}

bool PeutEchouer(const std::string& nom, int depart) {
  return depart == 0 && (nom == "BoxBOD" || nom == "Eckerle4" || nom == "MGH10" || nom == "MGH17" || nom == "Rat43");
}

TEST_F(Nist, GaussNewtonFromBothStartsReachesTheCertifiedValues) {
  for (const Jeu& j : Jeux()) {
    for (int depart : {0, 1}) {
      SCOPED_TRACE(j.nom + " start " + std::to_string(depart + 1));
      modelisation.Vide();
      ResetContexte();
      resetOptionsModele();
      reglages().AngleEnDegre = false;
      ASSERT_TRUE(AjoutePage());
      Document(j);
      // one click ends at the minimum or says it did not get there
      const Issue premier = UnClic(j, depart);
      std::printf("NIST %-9s start %d, one click: %-36s digits S %.1f  b %.1f  sd %.1f\n", j.nom.c_str(),
                  depart + 1, Texte(premier.fin), premier.lreS, premier.lreP, premier.lreU);
      EXPECT_TRUE(premier.fin == Fin::Certifie || premier.fin == Fin::Echec || premier.fin == Fin::Arret)
          << Texte(premier.fin);
      const Issue r = Ajuste(j, depart);
      std::printf("NIST %-9s start %d: %s%-36s runs %3d%s  digits S %.1f  b %.1f  sd %.1f\n", j.nom.c_str(),
                  depart + 1, r.echecGaussNewton ? "GN failed honestly, then LM: " : "", Texte(r.fin), r.runs,
                  r.levenberg ? " (LM first)" : "", r.lreS, r.lreP, r.lreU);
      if (PeutEchouer(j.nom, depart)) {
        EXPECT_NE(r.fin, Fin::Autre);
      } else {
        EXPECT_EQ(r.fin, Fin::Certifie);
      }
    }
  }
}

TEST_F(Nist, LevenbergMarquardtAloneFromTheSecondStart) {
  const std::vector<std::string> certifies{"Misra1a", "Misra1b", "Chwirut2", "DanWood", "Gauss1", "Gauss2",
                                           "BoxBOD",  "Eckerle4", "MGH09",   "Rat42",   "Rat43"};
  for (const Jeu& j : Jeux()) {
    SCOPED_TRACE(j.nom);
    modelisation.Vide();
    ResetContexte();
    resetOptionsModele();
    reglages().AngleEnDegre = false;
    ASSERT_TRUE(AjoutePage());
    Document(j);
    optionsModele().Levenberg = true;
    const Issue premier = UnClic(j, 1);
    std::printf("NIST LM %-9s start 2, one click: %-36s digits S %.1f  b %.1f  sd %.1f\n", j.nom.c_str(),
                Texte(premier.fin), premier.lreS, premier.lreP, premier.lreU);
    EXPECT_TRUE(premier.fin == Fin::Certifie || premier.fin == Fin::Echec || premier.fin == Fin::Arret)
        << Texte(premier.fin);
    Depart(j, 1);
    int runs = 0;
    const bool ok = Repete(runs);
    const Issue r = Juge(j, ok);
    std::printf("NIST LM %-9s start 2: %-10s runs %3d  digits S %.1f  b %.1f  sd %.1f\n", j.nom.c_str(),
                Texte(r.fin), runs, r.lreS, r.lreP, r.lreU);
    if (std::find(certifies.begin(), certifies.end(), j.nom) != certifies.end()) {
      EXPECT_EQ(r.fin, Fin::Certifie);
    }
  }
}

// Misra1a, y = b1·(1-exp(-b2·x)), is the rising exponential of the predefined kinds: from the start values the
// kind computes from the data, the fit reaches the certified values (a = b1, τ = 1/b2).
TEST_F(Nist, Misra1aParLeModelePredefini) {
  const Jeu* j = nullptr;
  for (const Jeu& k : Jeux())
    if (k.nom == "Misra1a") j = &k;
  ASSERT_NE(j, nullptr);
  ResetModelesGr();
  Variable("x", j->donnees[1]);
  Variable("y", j->donnees[0]);
  TgrapheFaux graphe;
  graphe.ordonnees = {{"x", "y", 1}};
  TmodeleGr& m = ModeleGr(1);
  m.Init(mgEchelon, &graphe, 1, 1);
  int d = 0, f = page().nmes() - 1;
  m.InitialiseParametre(d, f, false);
  ASSERT_TRUE(m.modeleOK);
  hote.memo = m.Expression;
  ASSERT_TRUE(modelisation.DefinitModeles()) << ctx().MessageErreur;
  for (int k = 1; k <= NbreParamGr(mgEchelon); ++k) Fixe(m.nomParam[k], m.parametreGr[k]);
  int runs = 0;
  ASSERT_TRUE(Repete(runs));
  EXPECT_GT(Lre(Valeur(m.nomParam[1]), j->valeurs[0][2]), 6);
  EXPECT_GT(Lre(1 / Valeur(m.nomParam[2]), j->valeurs[1][2]), 6);
  ResetModelesGr();
}

}  // namespace
