#pragma once
// Evaluation of compiled trees at the row loaded into the quantities' current values.
#include <cstdint>
#include <stdexcept>

#include "data/Element.h"

// Operand of the integer operators: rounded to 64 bits (ties to even), then its low 32 bits; false beyond the 64-bit
// range.
bool Entier32(double x, int32_t& n);

class Tpage;

// The platform's calculation error: a nil tree given to CalculExpression.
class EMathError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Value of the tree; any fault met while evaluating makes it NaN. A nil tree throws EMathError.
double CalculExpression(Pelement arbre);
// CalculExpression with the nil tree turned into NaN and "Fonction non initialisée" in MessageErreurCalcul.
double CalculAvecMessage(Pelement arbre);
// The bare recursive evaluation; faults leave it by an exception that CalculExpression catches.
double ValeurElement(Pelement e);
// Loads row i of the bound columns into the variables' current values (and i into the row index quantity).
void AffecteValeurLigne(int i);
// L op R for operands already known to be finite; the integer operators may throw on a zero divisor.
double OperationBinaire(char16_t op, double L, double R);
// x brought into [-a/2, a/2], a being a full turn in the user's angle unit.
double ReduitAngle(double x);
// Page-wide value of a column-function node.
double EvalueFonctionGlb(Pelement e);
