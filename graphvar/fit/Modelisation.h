#pragma once
// The modelling of the variables graph, without its widgets: reading and compiling the model lines, their
// derivatives by the parameters, the least-squares fit of the current page (Gauss-Newton with step halving or
// Levenberg-Marquardt, jointly or model by model, with restarts), the sinusoid clean-up, the intersections of
// consecutive models and the result lines.
//
// Names used for the same routines elsewhere: AjusteModeles = LanceAjustement; AjusteGlobal = ModeliseTout;
// DefinitModeles = CompileModele; UniteParametres = VerifUniteParam; MajMenusModele = MajMenuModele;
// CompleteParametres = CompleteValeursParam. The flag that keeps the model through the next change notice is
// reglages().GardeModele (also called ModeleConserve).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/Codes.h"
#include "fit/HoteModelisation.h"
#include "data/Element.h"
#include "indicateur/Hls.h"
#include "numeric/Vecteur.h"

class Tpage;
class Tmodele;

enum TEtatModele : uint32_t {
  ModeleDefini = 1, PasDeModele = 2, SimulationDefinie = 4, ModeleConstruit = 8, ModeleLineaire = 16,
  UniteParamDefinie = 32, AjustementGraphique = 64
};

// A set of TEtatModele.
class TsetEtatModele {
public:
  bool contient(TEtatModele e) const { return (bits_ & e) != 0; }
  void ajoute(TEtatModele e) { bits_ |= e; }
  void retire(TEtatModele e) { bits_ &= ~static_cast<uint32_t>(e); }
  void vide() { bits_ = 0; }
  bool estVide() const { return bits_ == 0; }

private:
  uint32_t bits_ = 0;
};

// One line of the results: its text, colour and hint (empty when none).
struct TligneResultat {
  std::string texte;
  TColor couleur;
  std::string hint;
};

inline constexpr TColor clNoir = RGB(0, 0, 0), clRouge = RGB(255, 0, 0), clBleu = RGB(0, 0, 255);

class TMoteurAjustement;

class TModelisation {
public:
  explicit TModelisation(IHoteModelisation& hote);
  ~TModelisation();
  TModelisation(const TModelisation&) = delete;
  TModelisation& operator=(const TModelisation&) = delete;

  // Model lines: reads the memo and compiles it; ModeleDefini or PasDeModele on success, else the message shown
  // and the faulty text selected. True when the memo was read without error.
  bool DefinitModeles();
  // Derivatives by the parameters, linearity, parameter units; resets the pages' model results.
  void ConstruitModeles();
  // The memo changed (its OnChange).
  void MemoModeleChange();

  // The fit driver: optimise true fits the current page, false recomputes the models with the current
  // parameters.
  void AjusteModeles(bool optimise);
  // Every model together (the joint variant). False when the fit did not end with model values.
  bool AjusteGlobal(bool optimise, bool erreursVisibles);
  // Model m alone (the per-model variant).
  bool AjusteUnModele(int m);
  void CalculIntersections();

  // Results of the current page into Resultats (and the page's TexteResultatModele); the host is told.
  void AfficheResultats();
  void AfficheParametres();
  // Parameters without a value on the current page get the previous page's, else page 1's, else an order of
  // magnitude.
  void CompleteParametres();
  void UniteParametres();

  TsetEtatModele etatModele;
  bool IsModeleSysteme = true;
  bool verifGraphe = false;
  bool MajModelePermis = true;
  bool InitiationAfaire = true;  // the "very large deviation" box is still to be shown once
  // derf[m][p]: derivative of model m by parameter p (sensitivity equation for differential models). Owned.
  std::array<std::array<Pelement, MaxParam + 1>, 5> derf{};
  std::array<bool, MaxParam + 1> ParamAdditif{};
  bool erreurCalcul = false, erreurParam = false;
  std::array<TVecteur, 5> ValeurDeriveeX;

  // The last memo error: message, line, first character and length (line -1 when none).
  struct {
    std::string message;
    int ligne = -1, debut = 0, longueur = 0;
  } ErreurMemo;

  std::vector<TligneResultat> Resultats;
  bool IntersectionVisible = false;
  // The sum of squared residuals of model m at the end of the last fit (in the unit the fit compared).
  double SommeCarres(int m) const { return m >= 1 && m <= 4 ? sommeCarres_[m] : 0; }
  // The last fit's loop ended on convergence (false also after 32 iterations).
  bool DernierConverge() const { return dernierConverge_; }

  IHoteModelisation& hote() { return hote_; }
  // Back to a window without models (the derivative trees freed): before the document's tables are rebuilt.
  void Vide();

private:
  friend class TMoteurAjustement;
  IHoteModelisation& hote_;
  std::array<double, 5> sommeCarres_{};
  bool dernierConverge_ = false;
  TCodePage pageDonneesNulles_ = 0;  // the last fit of this page did not start: its data are all zero

  void libereDerivees();
  bool compileLignes(const std::vector<std::string>& lignes);
  void verifieGraphe();
  bool ajuste(const std::vector<int>& modeles, bool joint, bool optimise, bool erreursVisibles);
  void perturbe(Tpage& page, const std::vector<int>& modeles, bool joint);
  void nettoieSinusoides(Tpage& page, const std::vector<int>& modeles, bool joint);
  void extrapole(Tpage& page, const std::vector<int>& modeles, bool joint);
  void intersectionDroites(Tpage& page, int m);
  bool intersectionParametres(Tpage& page, int m);
  void testSequences(Tpage& page);
  void ajouteLigne(Tpage& page, const std::string& texte, TColor couleur, const std::string& hint = {});
};

// The row is used by a fit of model m: active on the page, with the model's abscissa and quantity defined there.
bool PointActifModele(const Tpage& page, const Tmodele& m, int ligne);
