#pragma once
// Reals in the program's text files, written in the fixed 23-character scientific form of the document format.
// (They are read by StrToFloatPoint, text/LectureNombre.h.)
#include <string>
#include <string_view>

// " 1.50000000000000E+0000": sign position, 15 significant digits, a 4-digit exponent; NaN as 20 blanks and
// "Nan", infinities as 19 blanks and "+Inf" or "-Inf".
std::string FormatReelFichier(double x);
void AjouteReelFichier(std::string& ligne, double x);
