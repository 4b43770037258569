#pragma once
// Uncertainties: the first-order propagation formula of a computed quantity, and the evaluation of the
// uncertainty of a quantity at the current row.
#include <vector>

#include "data/Element.h"

class Tgrandeur;

// One uncertain term of a formula: the partial derivative with respect to it and its uncertainty.
struct TderiveeIncert {
  Pelement deriveX = nullptr;
  Pelement incertX = nullptr;
};
// The terms of a sub-formula. The list does not own the trees: whoever consumes a pair takes them.
using TlisteDeriveeIncert = std::vector<TderiveeIncert>;

// The uncertain terms of a tree, each with its partial derivative.
TlisteDeriveeIncert ListeIncert(Pelement e);
// incert := SQRT(Σ SQR(incertX·deriveX)) built from formule, the old tree released; nil when the formula has no
// tree or reads no quantity.
void FormuleIncert(Pelement formule, Pelement& incert);


// Uncertainty of an experimental quantity at the current row: the quadratic sum of its type-A and type-B
// formulas; left unchanged when it has neither.
void CalculIncertitudeExp(Tgrandeur& g, double& valeur);
// Uncertainty of a computed quantity at the current row: its propagation formula, NaN without one.
void CalculIncertitudeFonct(Tgrandeur& g, double& valeur);
