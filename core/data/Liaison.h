#pragma once
// Binding a page into the quantities before evaluation: columns, constants and parameters.
#include "data/Codes.h"

class Tpage;
class Tgrandeur;

// The slot of a quantity in the table (127 when it has none): its indexG when that is current, else a search.
TcodeGrandeur CodeGrandeur(const Tgrandeur* g);

// Points every variable at the page's columns (smoothed values when asked) and sets "Npoints".
void AffecteVariableP(Tpage& page, bool lisse);
// Loads the page's constants and model parameters into the quantities' current values.
void AffecteConstParam(Tpage& page);
