#pragma once
// Complex evaluation of transfer functions of the frequency, and two lookups that serve the real evaluation.
#include <string>
#include <vector>

#include "data/Element.h"
#include "numeric/Complexe.h"

inline constexpr const char* MsgDivisionEntiere = "Division entière par zéro";

// Value of the tree in complex numbers at the current values of the quantities. Raises EComplexe for a
// non-integral power and EMathError (MsgDivisionEntiere) for a remainder by zero.
TComplexe CalculComplexe(Pelement e);
// A quantity whose value changes from line to line in a block evaluation: its values on the lines of the block
// (imaginary parts null: its current imaginary part on every line).
struct TVariableBloc {
  const Tgrandeur* g;
  const double* reel;
  const double* imag;
};
inline constexpr int TailleBlocComplexe = 256;
// CalculComplexe on `nombre` (1..TailleBlocComplexe) lines at once, the quantities of `variables` taking their
// values line by line and every other one its current value. False when the tree holds a node without a block
// form, or when a line meets an error: CalculComplexe line by line then gives the values and raises the error.
bool CalculComplexeBloc(Pelement e, const std::vector<TVariableBloc>& variables, int nombre, double* reel,
                        double* imag);
// Position (from 1) of the model parameter of that name among the parameters in use; 0 when absent.
int IndexParametre(const std::string& nom);
// Degree (1..3) and odd window (3..15) of a derivative from its optional expressions, else the settings.
void ParametresDerivee(Pelement degreExpr, Pelement fenetreExpr, int& degre, int& points);
