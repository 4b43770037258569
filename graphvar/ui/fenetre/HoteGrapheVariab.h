#pragma once
// What the variables graph window asks of the rest of the program, reached without linking upwards: app/ fills it
// at start-up with the quantities window and the main window; the tests give the recording fake below.
#include <functional>
#include <string>
#include <vector>

#include "calc/Definitions.h"

class IHoteGrapheVariab {
public:
  virtual ~IHoteGrapheVariab() = default;
  // The quantities window switches angles to radians (false) or degrees (true), recomputes and announces it.
  virtual void ChangeAngle(bool degres) = 0;
  // A model uses "π" or "ω": the quantities window asks, once, whether to work in radians.
  virtual void PassageEnRadian() = 0;
  // Appends a definition line, already compiled by the caller, at the end of the quantities window's expressions.
  virtual void AjouteLigneMemo(const std::string& ligne) = 0;
  // The quantities window compiles its expressions again (its update command), at once.
  virtual void Recompile() = 0;
  // "Tirage": a new draw of the random quantities.
  virtual void Tirage() = 0;
  // The coordinates dialog's "Indicateurs ..." (the indicators dialog) and "Couleurs, tailles ..." (the default
  // colours of the curves), both modal.
  virtual void ConfigIndicateurs() = 0;
  virtual void OptionsCouleurs() = 0;
  // The main window's layout of the windows (0 maximized ... 4 manual).
  virtual int Disposition() = 0;
  virtual void SetDisposition(int disposition) = 0;
  // The help topic of a context number.
  virtual void Aide(int /*contexte*/) {}
  // The main window's page bar shows the values of the experimental constants again (a slider moved them).
  virtual void AffValeurParametre() {}
  // The Fourier window follows the values of the current page (change code 4, sent to it alone).
  virtual void MajFourier() {}
  // The Cornish-Bowden window on the rate and concentration named (graph 1's first ordinate and abscissa).
  virtual void Cornish(const std::string& /*vitesse*/, const std::string& /*concentration*/) {}
};

class THoteGrapheVariabMemoire : public IHoteGrapheVariab {
public:
  std::vector<bool> angles;
  int radians = 0, tirages = 0, configIndicateurs = 0, optionsCouleurs = 0;
  int disposition = 0;
  std::vector<std::string> lignes;
  std::function<void()> tirage;  // what a draw does (tests recompute the page through the core)
  void ChangeAngle(bool degres) override { angles.push_back(degres); }
  void PassageEnRadian() override { ++radians; }
  void AjouteLigneMemo(const std::string& l) override { lignes.push_back(l); }
  // The lines added so far compiled as the quantities window would.
  int compilations = 0;
  void Recompile() override {
    ++compilations;
    TerreurMemo erreur;
    bool predefinie = false;
    std::vector<std::string> l = lignes;
    CompileLignesMemo(l, erreur, predefinie);
  }
  void Tirage() override {
    ++tirages;
    if (tirage) tirage();
  }
  void ConfigIndicateurs() override { ++configIndicateurs; }
  void OptionsCouleurs() override { ++optionsCouleurs; }
  int Disposition() override { return disposition; }
  void SetDisposition(int d) override { disposition = d; }
  std::vector<int> aides;
  int valeursParametre = 0, fourier = 0;
  void Aide(int contexte) override { aides.push_back(contexte); }
  void AffValeurParametre() override { ++valeursParametre; }
  void MajFourier() override { ++fourier; }
  std::vector<std::pair<std::string, std::string>> cornish;
  void Cornish(const std::string& v, const std::string& c) override { cornish.emplace_back(v, c); }
};
