#pragma once
// Texts of the fitted parameters: name=(value ±uncertainty)unit and the value alone with its significant digits.
#include <string>

class Tpage;

// name=(value ±uncertainty)unit of model parameter k; standard (true) or 95 % uncertainty.
std::string ParamEtPrec(Tpage& page, int k, bool standard);
std::string ParamGlbEtPrec(int k, bool standard);
// The value of model parameter k with its significant digits.
std::string ParamNum(const Tpage& page, int k);
