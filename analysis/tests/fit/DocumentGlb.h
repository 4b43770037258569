/*
 * Base for tests of the fit across pages. A test fills the global context with Pages, then Ajuste
 * hands the model text to the host and starts the engine, which reports through the host, etat and
 * calcule. P and K then find the parameters by name. Context, options and settings are global, so
 * a test that needs a second document calls NouveauDocument again first.
 */
#pragma once
// A document of one page per point for the fits across pages: page constants x, y (and z) with their
// uncertainties, the editor and the window in a recording host.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "fit/ModeleGlb.h"
#include "fit/OptionsModele.h"

// Answers the engine from plain fields that a test can preset, and records what the engine sends.
class THoteModeleGlbMemoire : public IHoteModeleGlb {
public:
  std::vector<std::string> lignes;
  std::vector<std::pair<int, int>> selections;
  std::vector<std::string> labels;
  std::vector<int> pagesDesactivees;
  std::string x = "x", y = "y";
  bool majBtn = false, panneau = true, manuel = false;
  int grapheSelonModele = 0, modifs = 0, ecritures = 0;
  std::vector<std::string> LignesModele() override { return lignes; }
  void EcritLignesModele(const std::vector<std::string>& l) override {
    // Replaces the text, so a test can compare the lines as the engine left them.
    lignes = l;
    ++ecritures;
  }
  void SelectionneErreur(int debut, int longueur) override { selections.emplace_back(debut, longueur); }
  void MajBtnActif(bool actif) override { majBtn = actif; }
  void LabelErreur(const std::string& texte) override { labels.push_back(texte); }
  std::string AbscisseGraphe() override { return x; }
  std::string OrdonneeGraphe() override { return y; }
  void GrapheSelonModele(const std::string& nx, const std::string& ny) override {
    x = nx;
    y = ny;
    ++grapheSelonModele;
  }
  void ModeleModifie() override { ++modifs; }
  void PageDesactivee(int page) override { pagesDesactivees.push_back(page); }
  bool PanneauOuvert() override { return panneau; }
  bool Manuel() override { return manuel; }
};

class DocumentGlb : public ::testing::Test {
protected:
  THoteModeleGlbMemoire hote;
  TsetEtatModele etat;
  bool calcule = false;
  // Declared after the members it is built on, so it is destroyed before them.
  std::unique_ptr<TmodeleGlb> moteur;

  void SetUp() override { NouveauDocument(); }
  void TearDown() override {
    moteur.reset();
    // Options such as AvecChi2 would otherwise carry over into the next test.
    resetOptionsModele();
  }
  void NouveauDocument() {
    // The old engine goes before the context it worked on is reset.
    moteur.reset();
    ResetContexte();
    resetOptionsModele();
    reglages().AngleEnDegre = false;
    etat.vide();
    calcule = false;
    hote = THoteModeleGlbMemoire();
    moteur = std::make_unique<TmodeleGlb>(hote, etat, calcule);
  }
  // One page per point; constants named by noms, the values per constant; u: uncertainties of the last constant,
  // ux of the first.
  void Pages(const std::vector<std::string>& noms, const std::vector<std::vector<double>>& valeurs,
             const std::vector<double>& u = {}, const std::vector<double>& ux = {}) {
    std::vector<TcodeGrandeur> codes;
    for (const std::string& n : noms) codes.push_back(AjouteGrandeurExp(n, Constante));
    MajListesGrandeurs();
    // Point i goes to page i + 1: six values of x give pages 1 to 6. The first list sets the page
    // count, so the others must be at least as long.
    for (size_t i = 0; i < valeurs[0].size(); ++i) {
      ASSERT_TRUE(NouvellePage());
      Tpage& p = *ctx().pageCouranteP();
      for (size_t k = 0; k < codes.size(); ++k) p.ValeurConst[codes[k]] = valeurs[k][i];
      if (!u.empty()) p.IncertConst[codes.back()] = u[i];
      if (!ux.empty()) p.IncertConst[codes.front()] = ux[i];
    }
    ctx().pageCourante = 1;
  }
  template <size_t N>
  static std::vector<double> V(const double (&t)[N]) {
    return std::vector<double>(t, t + N);
  }
  void Ajuste(const std::vector<std::string>& lignes, bool ajuste = true) {
    // Parameter values are not reset here, so a second call can start from the first one's result.
    hote.lignes = lignes;
    etat.vide();
    dialoguesParDefaut().erreurs.clear();
    moteur->LanceAjustement(ajuste);
  }
  static Tgrandeur& P(const std::string& nom) {
    for (int k = 1; k <= MaxParam; ++k)
      if (Parametre(ParamGlb, k)->nom == nom) return *Parametre(ParamGlb, k);
    // An unknown name fails the test, but a reference must still be returned, hence slot 1.
    ADD_FAILURE() << nom;
    return *Parametre(ParamGlb, 1);
  }
  static int K(const std::string& nom) {
    for (int k = 1; k <= MaxParam; ++k)
      if (Parametre(ParamGlb, k)->nom == nom) return k;
    // Numbers start at 1, so 0 means not found; unlike P, no failure is recorded.
    return 0;
  }
  static std::vector<std::string>& erreurs() { return dialoguesParDefaut().erreurs; }
};
