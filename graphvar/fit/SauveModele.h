#pragma once
// Fit results kept in the document: the model's values as a new experimental variable, the model as a formula
// line with its parameters as constants (page by page or as global values), the chosen parameters as experimental
// constants, and the Monte-Carlo spread of the parameters over repeated random draws. Plain C++ over the core; the
// dialogs and the window ask the user and append the returned lines to the quantities window.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "data/Codes.h"
#include "formula/MessagesFormule.h"

class TModelisation;

inline constexpr const char* MsgTableGrandeursPleine = "Nombre maximal de grandeurs (100) atteint";
inline constexpr const char* MsgEcraserVariable = "Ecraser l'ancienne variable %s";

// Model 1 and every other model on the same abscissa and ordinate quantities ([1..4]); the count of the others.
std::array<bool, 5> ModelesAremplir(int& autres);
// The name offered for the saved quantity: the ordinate's name followed by "th".
std::string NomModeleSauve();
// Model 1 as a formula line for the quantity nom: nom=expression, nom'=... with the ordinate renamed, or
// nom"=... for a second-order equation.
std::string LigneFormuleModele(const std::string& nom);
// `ancien` replaced by `nouveau` wherever it stands as a whole name: followed by ')', '*', '+', '-', '/' or the end,
// and not preceded by a character of a name.
std::string RemplaceNomModele(const std::string& texte, const std::string& ancien, const std::string& nouveau);

// The check of a name for the saved variable: accepted, an experimental variable that may be overwritten (its code
// in `existante`), or refused with ctx().MessageErreur set.
enum class TnomSauve { Accepte, Ecrasable, Refuse };
TnomSauve VerifNomSauve(const std::string& nom, TcodeGrandeur& existante);

// The modelled values of the marked models into the variable `existante`, or into a new experimental variable
// `nom` with the unit of model 1's ordinate; every page filled, later models from their junction on. The code
// written, or grandeurInconnue when the table is full (nothing changed).
TcodeGrandeur SauveValeursModele(const std::string& nom, TcodeGrandeur existante, const std::array<bool, 5>& aRemplir);
// Every model parameter as an experimental constant holding each page's fitted value (created when missing). False
// when the table has no room for them (nothing changed).
bool SauveParametresPages();
// The lines "a=1.5_m" of the parameters' current values, formatted by their units.
std::vector<std::string> LignesParametresGlobaux();

// The names offered by the parameter-saving dialog: the model parameters, then the pages' own names when every
// page keeps its own model.
std::vector<std::string> NomsParametresSauves(bool pagesIndependantes);
// Each checked name (position k from 1) as an experimental constant with each page's value and uncertainty; false
// when the table has no room (nothing changed).
bool SauveParametres(const std::vector<std::string>& noms, const std::vector<bool>& coches, bool pagesIndependantes);

// The Monte-Carlo spread: `tirages` rounds of a new draw (tirage) and a fit of the current page; the fits that fail
// are left out. The progress pump is asked between rounds; its stop ends the run early.
struct TresultatMonteCarlo {
  int essais = 0, retenus = 0;
  bool interrompu = false;
  std::vector<std::string> noms;
  std::vector<double> moyenne, ecartType;  // NaN when fewer than 2 fits were kept
};
inline constexpr int TiragesMonteCarlo = 1024;
TresultatMonteCarlo MonteCarlo(TModelisation& modelisation, const std::function<void()>& tirage,
                               int tirages = TiragesMonteCarlo);
