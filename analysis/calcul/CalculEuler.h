#pragma once
// What the Euler window computes, without any widget: the model memo compiled into recurrence models, the
// parameter panels laid out, the steps computed from their initial values and the gap to the measured points.
// The models live in the program-wide model table (ctx().fonctionTheorique, NbreModele).
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/Codes.h"

namespace euler {

constexpr int PasMini = 4, PasMaxi = 1024, PasInitial = 16;
constexpr int NbreModelesMax = 4, NbrePanneaux = 3, NbreParamMax = 6;

inline constexpr const char* MsgMaxModeles = "Nombre maximum de modèles : 4";
inline constexpr const char* MsgPlusDeTroisVariables = "Plus de trois variables";
inline constexpr const char* MsgPlusDeTroisParametres = "Plus de trois paramètres";
inline constexpr const char* MsgPlusDeSixParametres = "Plus de six paramètres ou variables";
inline constexpr const char* MsgHorsDomaine = "Fonction hors de son domaine de définition";
inline constexpr const char* MsgPasNul =
    "Pas de calcul nul : la première grandeur a la même valeur au début et à la fin de la page";
inline constexpr const char* FormuleDeltaT = "Pas de calcul pour Euler";

// A layout of the panels that cannot be done; carries its message only.
class EEulerError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Empty lines at the top removed; then, while at least three lines remain and the last two are empty, the last.
void NettoieMemo(std::vector<std::string>& lignes);

// The first compilation error: its message and its place in the memo's text (lines joined by CR LF), in
// characters; also as a line (from 0) and a column in it.
struct TerreurMemo {
  std::string message;
  int position = 0, longueur = 0;
  int ligne = 0, colonne = 0;
};

// The compiled models: the initial-value quantity of each model (1..4; 127 none).
struct TcompilationEuler {
  int nbreModeles = 0;
  std::array<TcodeGrandeur, NbreModelesMax + 1> initiale{};
  TcompilationEuler() { initiale.fill(grandeurInconnue); }
};

// Compiles the memo's lines into the model table; the models, the drawn functions and the model parameters are
// reset first. False with the first error. A model parameter that existed before under the name of an initial
// value gives it its value on the current page.
bool CompileMemoEuler(const std::vector<std::string>& lignes, TcompilationEuler& resultat, TerreurMemo& erreur);

// The panels of the model parameters (rank 1..6): 0..2 the panels of initial values, 3..5 those of parameters,
// -1 hidden. Parameters still missing on the current page first get their order of magnitude.
struct TdispositionEuler {
  std::array<int, NbreParamMax + 1> panneau{};
  std::array<bool, NbreParamMax + 1> ParamInit{};
  int nbreParam = 0;
  TdispositionEuler() { panneau.fill(-1); }
};
// Fills d in the order the panels are taken; throws EEulerError when they do not suffice, d keeping what was laid
// out so far.
void DisposeParametres(const TcompilationEuler& c, TdispositionEuler& d);

// Δt of N steps over the first quantity of the current page: (last − first) / N; NaN without rows.
double PasEuler(int N);
// Names the Δt quantity after the first quantity ("Δ" + its name), with its unit and its formula text.
void NommeDeltaT();

struct TresultatEuler {
  bool erreur = false;
  std::string message;  // the whole text of the error box
  std::array<double, NbreModelesMax + 1> ecart{};  // per model: √(Σ residue² / Σ y²)
};

// The models over N steps from their initial values, the page's model columns, the gaps (the page's
// PrecisionModele) and its ModeleCalcule / ModeleErrone flags. uniteSI: the SI computation option.
TresultatEuler CalculEuler(int N, const TcompilationEuler& c, bool uniteSI);

}  // namespace euler
