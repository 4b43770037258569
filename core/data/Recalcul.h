#pragma once
// Recomputing the pages: binding, computed quantities in code order, differential and recurrence systems,
// uncertainties, the simulated abscissa and the texts of fitted parameters.
#include <array>
#include <string>

#include "data/Codes.h"

class Tpage;
class Tgrandeur;

// Copies the per-page constants and parameters into the quantities, recomputes pages 1..NbrePages and binds the
// current page again. Commands that change the document are refused meanwhile (ctx().calculEnCours).
void RecalculeTout();
// Full recomputation of one page (nothing without quantities).
void RecalculP(Tpage& page);
// Recomputes the column functions of the page and what depends on them.
void calculGlb(Tpage& page);
// Fills the smoothed columns from the fitted models: each model's ordinate takes its model values, and the
// variables computed from them are computed again into their smoothed columns.
void RemplitVarLisse(Tpage& page);
// Computes one quantity on the page into its column (smoothed column when asked) or its per-page value.
void calcColonneP(Tpage& page, TcodeGrandeur code, bool lisse);
// Uncertainty of one quantity on the page.
void CalculIncertG(Tpage& page, TcodeGrandeur code);
// Uncertainties of the global parameters from the fit across pages (standard and 95 %).
extern std::array<double, MaxParam + 1> incertParamGlb, incert95ParamGlb;
// Step of the simulated abscissa (1 outside a simulation); raises the row count of a simulation to 8 at least.
double GetDeltaSimulation(Tpage& page);
// name=(value ±uncertainty)unit of model parameter k; standard (true) or 95 % uncertainty.
std::string ParamEtPrec(Tpage& page, int k, bool standard);
std::string ParamGlbEtPrec(int k, bool standard);
// The value of model parameter k with its significant digits.
std::string ParamNum(const Tpage& page, int k);

// Seconds of integration after which pending events are let through every 1024 rows (tests shorten it).
extern double DelaiPompe;

// Message of a system with too many members.
inline constexpr const char* MsgMaxEquations = "Le nombre maxi d'équations dans un système est de ";
inline constexpr const char* MsgRemplissageExp = "Remplissage exponentiel avec valeur <= 0";
