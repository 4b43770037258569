#pragma once
// Recomputing the pages: binding, computed quantities in code order, differential and recurrence systems,
// uncertainties and the simulated abscissa.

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
// Recomputes the formulas of one row of the page (values only: uncertainties are left to their own formulas).
void CalculLigne(Tpage& page, int numeroLigne);
// Step of the simulated abscissa (1 outside a simulation); raises the row count of a simulation to 8 at least.
double GetDeltaSimulation(Tpage& page);

// Message of a system with too many members.
inline constexpr const char* MsgMaxEquations = "Le nombre maxi d'équations dans un système est de ";
inline constexpr const char* MsgRemplissageExp = "Remplissage exponentiel avec valeur <= 0";
