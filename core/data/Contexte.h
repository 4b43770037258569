#pragma once
// The process-wide tables of the document: quantities, parameters, pages, current page, undo stack, models.
// One object, reachable from everywhere; tests start from a clean document with ResetContexte().
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/Codes.h"
#include "data/Grandeur.h"
#include "data/Page.h"
#include "data/Sauvegarde.h"
#include "text/ParamAnimation.h"

// Slots 0..127 of the quantity table. Slots 0..99 and the special ones own their quantity; the parameter slots
// 101..120 refer to objects of `parametres`.
class TtableGrandeurs {
public:
  Tgrandeur* operator[](TcodeGrandeur code) const { return vue_[code]; }
  // Puts an owned object into a slot, returning what the slot owned before.
  std::unique_ptr<Tgrandeur> Place(TcodeGrandeur code, std::unique_ptr<Tgrandeur> g);
  // Points a parameter slot at an object owned elsewhere.
  void Reference(TcodeGrandeur code, Tgrandeur* g);
  std::unique_ptr<Tgrandeur> Retire(TcodeGrandeur code);
  void Echange(TcodeGrandeur a, TcodeGrandeur b);
  void Vide();

private:
  std::array<std::unique_ptr<Tgrandeur>, NbreSlots> possede_;
  std::array<Tgrandeur*, NbreSlots> vue_{};
};

// The loop elements (BoucleFor nodes) of the definition lines in the order of their headers; owns them.
class TlisteBoucle {
public:
  TlisteBoucle() = default;
  ~TlisteBoucle();
  TlisteBoucle(const TlisteBoucle&) = delete;
  TlisteBoucle& operator=(const TlisteBoucle&) = delete;
  void Add(Pelement e) { elements_.push_back(e); }
  Pelement Get(int i) const { return elements_[static_cast<size_t>(i)]; }
  void Put(int i, Pelement e) { elements_[static_cast<size_t>(i)] = e; }
  int Count() const { return static_cast<int>(elements_.size()); }
  // Releases every element, closes any open block and empties the list.
  void Clear();

  bool DansBoucle = false;  // a loop block is open

private:
  std::vector<Pelement> elements_;
};

// Slots of the variables the models being integrated read.
struct TlisteVariables {
  std::array<TcodeGrandeur, NbreSlots * 4> code{};
  int Nbre = 0;
};

struct TlisteIndex {
  std::array<TcodeGrandeur, NbreSlots> index;
  int Nbre = 0;
  TlisteIndex() { index.fill(grandeurInconnue); }
};

struct TContexte {
  TContexte();
  ~TContexte();

  // Different for each context of the process: a cache kept outside it (one per thread) knows it belongs to an
  // older document.
  const uint64_t Generation;

  // quantities
  TtableGrandeurs grandeurs;
  int NbGrandeurs = 0;
  // parametres[genre - ParamGlb][index 1..10]
  std::array<std::array<std::unique_ptr<Tgrandeur>, MaxParam + 1>, 4> parametres;
  // NbreParam[ParamGlb - ParamGlb] global parameters, NbreParam[ParamNormal - ParamGlb] model parameters in use
  std::array<int, 4> NbreParam{};
  int& NbreParamGlb() { return NbreParam[0]; }
  int& NbreParamNormal() { return NbreParam[1]; }

  // removed-quantity ring
  std::array<std::unique_ptr<Tgrandeur>, MaxGrandeurs + 1> grandeursEnlevees;
  int posGrandeurEnlevee = 0;
  int debutGrandeurEnlevee = 0;

  // per-kind lists
  TlisteIndex Variab, VariabExp, VariabTexte, VariabPython, Filtre, Const, ConstExp, ConstTexte, ConstPython,
      ConstGlb;

  // pages
  std::array<std::unique_ptr<Tpage>, MaxPages + 1> pages;
  int NbrePages = 0;
  TCodePage pageCourante = 0;

  // models of the variables graph and across pages, 1..4 each
  std::array<std::unique_ptr<Tmodele>, 5> fonctionTheorique, fonctionSuperposee, fonctionTheoriqueGlb,
      fonctionSuperposeeGlb;
  int NbreModele = 0, NbreFonctionSuper = 0, NbreModeleGlb = 0, NbreFonctionSuperGlb = 0;

  // uncertainties of the global parameters from the fit across pages (standard and 95 %)
  std::array<double, MaxParam + 1> incertParamGlb{}, incert95ParamGlb{};
  // their covariance (chi-squared fits only) and whether the last computation was a fit that converged
  std::array<std::array<double, MaxParam + 1>, MaxParam + 1> CovarianceParamGlb{};
  bool ParamGlbAjustes = false;

  // compiler state
  bool ContientAleatoire = false;    // a compiled formula calls RAND or NOISE
  bool ParamHorsEnsemble = false;    // a formula used an existing parameter outside its allowed set
  bool FonctionPagePermise = false;  // x(n) and PAGE(n) are allowed (page-calculation dialog)
  bool ParamModeleVisibles = false;  // non-model formulas may use model parameters beyond those in use
  // Inverse-parameter protocol of the model compilation (entries 1..10).
  std::array<bool, MaxParam + 1> ParamInverse{}, ParamInversable{};
  bool ParamInverseChange = false;
  TlisteBoucle boucles;

  TpileSauvegarde pileSauvegarde;
  std::vector<std::string> TexteModelisation;
  std::vector<std::string> ListeConstAffichees;

  // sort variable of the pages
  std::string nomTri;
  TcodeGrandeur indexTri = 0;
  bool DonneesDejaTriees = false;
  bool RemplissageExponentiel = false;

  // source kind of the document: 0 keyboard, 1 file, ..., 5 simulation, ... 11 board scope
  int genreAcquisition = 0;
  std::string NomFichierData;
  std::string NomProgAcquisition;  // the external program that made the document ("ACQUISITION")
  // State of the open document, beside its name.
  bool ModifFichier = false;    // changed since it was opened or last saved
  std::string MessageLecture;   // words of a failed read, shown when the opening ends
  // lines of the LaTeX document being built (LignesLatex.h)
  std::vector<std::string> LignesLatex;
  bool LectureEnCours = false;  // a document is being read: no auto-save, no compilation on typing
  bool ImportEnCours = false;   // a table is being imported into the document
  bool AlerteCalcul = false;    // the last calculation ended with an error or missing-value message
  std::string MessageErreur;
  std::string MessageErreurCalcul;

  // a long computation runs: commands that change the document are refused
  bool calculEnCours = false;
  // within a page's recalculation the uncertainties wait for its final pass
  bool IncertitudeDifferee = false;

  // the experimental constants the variables graph animates by sliders (the first NbreParamAnim of them); they keep
  // their settings from one document to the next while the constant at a slot keeps its name
  std::array<TparamAnimation, 13> ParamAnim;
  int NbreParamAnim = 0;

  // columns of the special quantities "f" (frequencies of the spectra) and "iPage"
  TVecteur ColonneFrequence, ColonneIndicePage;
  // the variables that the models being integrated read, loaded at each stage's abscissa
  TlisteVariables ListeVariables;

  Tpage& page(TCodePage p) { return *pages[p]; }
  Tpage* pageCouranteP() { return pageCourante > 0 ? pages[pageCourante].get() : nullptr; }
};

TContexte& ctx();

// True, with a message to the user, while a long computation runs: commands that change the document are refused
// then, since the progress pump lets window events run in the middle of it.
bool CommandeRefuseePendantCalcul();

// Marks a long computation as running for its scope (every computation that lets events through); nests.
class TcalculEnCours {
public:
  TcalculEnCours() : avant_(ctx().calculEnCours) { ctx().calculEnCours = true; }
  ~TcalculEnCours() { ctx().calculEnCours = avant_; }
  TcalculEnCours(const TcalculEnCours&) = delete;
  TcalculEnCours& operator=(const TcalculEnCours&) = delete;

private:
  bool avant_;
};

// Creates the process-wide data once (kernel table, shared nodes, special quantities, parameters, models, page 0).
void InitDonnees();
// Empties the document.
void RazDonnees();
// Frees everything InitDonnees created.
void FinDonnees();
// A fresh process state for tests: the tables rebuilt; settings, services, folders and test hooks back to their
// defaults.
void ResetContexte();
