#pragma once
// Recomputing the pages: binding, computed quantities in code order, differential and recurrence systems,
// uncertainties and the simulated abscissa.

#include "data/Codes.h"
#include "numeric/Vecteur.h"

class Tpage;
class Tgrandeur;
class Tfonction;

// Copies the per-page constants and parameters into the quantities, recomputes pages 1..NbrePages and binds the
// current page again. Commands that change the document are refused meanwhile (ctx().calculEnCours).
void RecalculeTout();
// Threads recomputing the pages in RecalculeTout: 0 one per processor (at most 8), 1 every page on the calling
// thread; above 1, pages of any size are shared out. Tests set it; the program leaves it at 0.
int& TachesRecalcul();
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
// Recomputes one row of the page after a typed cell: in code order, the measured quantities' uncertainties from
// their formulas, the computed quantities' values and propagated uncertainties.
void CalculLigne(Tpage& page, int numeroLigne);
// The formula's value at rows 0..n-1 of the bound page (n at most col's size) into col: by blocks of rows where its
// tree flattens and it does not read the column's own quantity `code`, else row by row as AffecteValeurLigne loads
// the rows; a row whose evaluation fails gets NaN.
void CalculColonneExpression(const Tfonction& f, TcodeGrandeur code, TVecteur& col, int n);
// Step of the simulated abscissa (1 outside a simulation); raises the row count of a simulation to 8 at least.
double GetDeltaSimulation(Tpage& page);

// Message of a system with too many members.
inline constexpr const char* MsgMaxEquations = "Le nombre maxi d'équations dans un système est de ";
inline constexpr const char* MsgRemplissageExp = "Remplissage exponentiel avec valeur <= 0";
