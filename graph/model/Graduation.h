#pragma once
// Label texts of the graduations.
#include <string>

// x rounded to `chiffres` significant digits, trailing zeros removed; fixed notation when the integer part has at
// most that many digits and |x| >= 1e-5, else mantissa, "E", sign and at least `chiffresExposant` digits. The
// user's decimal separator.
std::string FormatGeneral(double x, int chiffres, int chiffresExposant);
// A day count since 30/12/1899 in a label format made of dd, mmm, hh, mm, ss and "quoted" text.
std::string FormatDateAxe(double jours, const std::string& format);
