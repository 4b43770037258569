#pragma once
// Commands of the selection dialogs on one chosen quantity: deleting it, sorting the rows by it or the pages by
// it, making an angle continuous.
#include <string>

#include "data/Codes.h"

// Deletes a quantity of the document (with its undo snapshot); the computed quantities after it that read it
// lose their formula (text and tree), so that nothing evaluates the deleted quantity before the next compilation.
void SupprimeGrandeurEtDependances(TcodeGrandeur code);

// Sorts the rows of every page by the variable: a computed variable other than quantity 0 becomes the sort
// variable by name; an experimental variable other than quantity 0 becomes quantity 0 (table and pages). Sorting
// is switched on for this sort, then left as triDesactive says (the document's no-sort flag).
void TriDonneesVariable(TcodeGrandeur code, bool triDesactive);

// Sorts the pages by a constant or a model parameter (stable); false for any other quantity.
bool TriPagesGrandeur(TcodeGrandeur code);

// The period of a full turn in the angle unit of the formulas.
double PeriodeAngle();

// Makes an experimental variable continuous in place on every page: each value moves by whole turns to lie within
// half a turn of the last value before it; missing values stay missing and are passed over.
void PhaseContinueExperimentale(TcodeGrandeur code);

// Adds the variable named v's name + "C", defined as PhaseC(v), and recomputes every page. Its definition line is
// put in `ligne`. grandeurInconnue with MessageErreur set when the name is taken or the table is full.
TcodeGrandeur AjoutePhaseContinue(TcodeGrandeur code, std::string& ligne);
