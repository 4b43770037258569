#pragma once
// Models across pages: the editor's lines compiled into the global models, their derivative trees, and the fit of
// the global parameters by Gauss-Newton over the active pages (one point per page). Plain C++ over the core; what
// it does to the window goes through IHoteModeleGlb, boxes through the core's dialogs, notice 18 through its
// notifier.
#include <array>
#include <string>
#include <vector>

#include "data/Codes.h"
#include "data/Element.h"
#include "fit/Modelisation.h"

class Tmodele;

// What the fit asks of the window that shows it.
class IHoteModeleGlb {
public:
  virtual ~IHoteModeleGlb() = default;
  // The editor's lines, and lines written back by the program (the editor's change is not the user's).
  virtual std::vector<std::string> LignesModele() = 0;
  virtual void EcritLignesModele(const std::vector<std::string>& lignes) = 0;
  // The faulty text selected (start and length in characters of the editor's text, lines joined by 2).
  virtual void SelectionneErreur(int debut, int longueur) = 0;
  virtual void MajBtnActif(bool actif) = 0;
  // LabelErreur: shown with this text, hidden when empty.
  virtual void LabelErreur(const std::string& texte) = 0;
  // Names of the abscissa and ordinate of the graph's first ordinate setting.
  virtual std::string AbscisseGraphe() = 0;
  virtual std::string OrdonneeGraphe() = 0;
  // "Yes" to the question: settings 2 to 6 cleared, setting 1 on the model's quantities, world 1; redrawn.
  virtual void GrapheSelonModele(const std::string& x, const std::string& y) = 0;
  // The graph's models changed (gmModele).
  virtual void ModeleModifie() = 0;
  // Page p made inactive for want of a value: the first curve loses its labels.
  virtual void PageDesactivee(int page) = 0;
  // The modelling panel is open; the option OmManuel is set.
  virtual bool PanneauOuvert() = 0;
  virtual bool Manuel() = 0;
};

// The outcome of one fit, for the tests and the results.
enum class TfinAjustement { aucun, converge, tropDeParametres, horsDomaine, divergence, iterations };

class TmodeleGlb {
public:
  TmodeleGlb(IHoteModeleGlb& hote, TsetEtatModele& etat, bool& modeleCalcule);
  ~TmodeleGlb();
  TmodeleGlb(const TmodeleGlb&) = delete;
  TmodeleGlb& operator=(const TmodeleGlb&) = delete;

  // The lines compiled into the global models and drawn functions; false with MessageErreur set (error box shown),
  // posErreur (1-based, 0 the start) and longErreur in characters of the lines joined by two-character breaks.
  bool CompileTexteModele(const std::vector<std::string>& lignes);
  void PrepareModele();
  void ConstruitModele();
  // The update driver: prepares what is missing, then computes (ajuste false) or fits (true); notice 18 sent.
  void LanceAjustement(bool ajuste);
  // The fit itself (or the model computed at the present parameter values).
  void AjusteModeleGlb(bool ajuste);
  // Frees the derivative trees (the document's quantities are going).
  void Libere();

  bool verifGraphe = true;
  bool modeleEnCours = false;
  int posErreur = 0, longErreur = 0;
  TfinAjustement fin = TfinAjustement::aucun;
  int iterations = 0, divisions = 0;
  bool Chi2ActifGlb = false;
  // per model (1..4): squared residuals S and weighted squares C of the last pass, weight W
  std::array<double, 5> S{}, C{}, W{};

private:
  void CalculResiduGlb(bool derive);
  void CalculIncrement();
  bool Verifications();
  void NettoieSinusoides();
  void SauveParam();
  void RestaureParam();

  IHoteModeleGlb& hote_;
  TsetEtatModele& etat_;
  bool& modeleCalcule_;
  std::array<std::array<Pelement, MaxParam + 1>, 5> DerF{};
  std::array<std::array<bool, MaxParam + 1>, 5> dependDe{};
  std::array<double, 5> Sprec{}, Cprec{};
  std::array<double, MaxParam + 1> G{}, delta{}, sauve{};
  std::array<std::array<double, MaxParam + 1>, MaxParam + 1> N{};
  bool fini = false, diverge = false, erreurCalcul = false, colonneNulle = false;
};
