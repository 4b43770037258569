#pragma once
// A document of one page for the fit tests: quantities with their columns, the model memo in a recording host.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "fit/MessagesModele.h"
#include "fit/Modelisation.h"
#include "fit/OptionsModele.h"
#include "data/Liaison.h"

class DocumentAjustement : public ::testing::Test {
protected:
  void SetUp() override {
    ResetContexte();
    resetOptionsModele();
    reglages().AngleEnDegre = false;
    ASSERT_TRUE(AjoutePage());
  }
  void TearDown() override {
    resetReglages();
    resetOptionsModele();
    resetServices();
  }
  // A fresh document of one page, the options back to their defaults (a loop of cases starts each so).
  void NouveauDocument() {
    modelisation.Vide();  // the derivative trees of the last document go before it
    ResetContexte();
    resetOptionsModele();
    reglages().AngleEnDegre = false;
    EXPECT_TRUE(AjoutePage());
  }
  Tpage& page() { return ctx().page(ctx().pageCourante); }
  // A variable with its values on the current page (the row count follows the longest column).
  Tgrandeur* Variable(const std::string& nom, const std::vector<double>& valeurs, const std::string& unite = "") {
    const TcodeGrandeur code = AjouteGrandeurExp(nom, ::Variable);
    EXPECT_NE(code, grandeurInconnue);
    Tgrandeur* g = grandeur(code);
    if (!unite.empty()) g->SetNomUnite(unite);
    Tpage& p = page();
    if (static_cast<int>(valeurs.size()) > p.nmes()) {
      EXPECT_TRUE(p.SetNmes(static_cast<int>(valeurs.size())));
    }
    for (size_t r = 0; r < valeurs.size(); ++r) (*p.ValeurVar[code])[r] = valeurs[r];
    AffecteVariableP(p, false);
    return g;
  }
  void Incertitude(Tgrandeur* g, double u) {
    Tpage& p = page();
    p.IncertVar[g->indexG] = std::make_unique<TVecteur>(static_cast<size_t>(p.nmes()), u);
    AffecteVariableP(p, false);
  }
  // The memo holds these lines; the fit runs as the "Ajuster" button runs it.
  void Ajuste(const std::vector<std::string>& lignes) {
    hote.memo = lignes;
    modelisation.MemoModeleChange();
    modelisation.AjusteModeles(true);
  }
  // The fit run again until a run lowers the sum by less than 1e-13 of itself (100 runs at most).
  void AjusteJusquAuMinimum() {
    double S = INFINITY;
    for (int run = 0; run < 100; ++run) {
      modelisation.AjusteModeles(true);
      const double s = modelisation.SommeCarres(1);
      if (!(S - s >= 1e-13 * s)) break;
      S = s;
    }
  }
  int Param(const std::string& nom) { return IndexParam(ParamNormal, IndexNom(nom)); }
  double Valeur(const std::string& nom) { return page().ValeurParam[0][Param(nom)]; }
  double Incert(const std::string& nom) { return page().incertParam[Param(nom)]; }
  void Fixe(const std::string& nom, double v) { page().ValeurParam[0][Param(nom)] = v; }
  std::vector<std::string>& erreurs() { return dialoguesParDefaut().erreurs; }
  std::vector<std::string> Textes() {
    std::vector<std::string> r;
    for (const auto& l : modelisation.Resultats) r.push_back(l.texte);
    return r;
  }
  bool ContientTexte(const std::string& t) {
    for (const auto& l : modelisation.Resultats)
      if (l.texte == t) return true;
    return false;
  }

  THoteModelisationMemoire hote;
  TModelisation modelisation{hote};
};

// Values of f at the abscissas.
template <class F>
std::vector<double> Echantillons(const std::vector<double>& x, F f) {
  std::vector<double> y;
  for (double v : x) y.push_back(f(v));
  return y;
}

inline std::vector<double> Abscisses(int n, double debut, double pas) {
  std::vector<double> x;
  for (int i = 0; i < n; ++i) x.push_back(debut + pas * i);
  return x;
}
