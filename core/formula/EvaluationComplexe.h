#pragma once
// Complex evaluation of transfer functions of the frequency, and two lookups that serve the real evaluation.
#include <string>

#include "formula/Element.h"
#include "numeric/Complexe.h"

inline constexpr const char* MsgDivisionEntiere = "Division entière par zéro";

// Value of the tree in complex numbers at the current values of the quantities. Raises EComplexe for a
// non-integral power and EMathError (MsgDivisionEntiere) for a remainder by zero.
TComplexe CalculComplexe(Pelement e);
// Position (from 1) of the model parameter of that name among the parameters in use; 0 when absent.
int IndexParametre(const std::string& nom);
// Degree (1..3) and odd window (3..15) of a derivative from its optional expressions, else the settings.
void ParametresDerivee(Pelement degreExpr, Pelement fenetreExpr, int& degre, int& points);
