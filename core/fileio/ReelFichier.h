#pragma once
// Reals in the program's text files, written in the fixed 23-character scientific form of the document format.
// (They are read by StrToFloatPoint, text/LectureNombre.h.)
#include <cstddef>
#include <string>
#include <string_view>

// " 1.50000000000000E+0000": sign position, 15 significant digits, a 4-digit exponent; NaN as 20 blanks and
// "Nan", infinities as 19 blanks and "+Inf" or "-Inf". Every real takes exactly this many characters.
inline constexpr std::size_t TailleReelFichier = 23;
std::string FormatReelFichier(double x);
void AjouteReelFichier(std::string& ligne, double x);
// The same form written at p, which must hold TailleReelFichier characters.
void EcritReelFichier(char* p, double x);

// One item of a value row or of a real line: the writer's "Nan", "+Inf" and "-Inf" (and "Inf"), else a real with
// '.' or ',' as decimal separator; NaN when unreadable.
double LitReelItem(std::string_view item);
// Splits a row at blanks and tabs (runs count as one) and reads its first items into valeurs, at most max;
// gives the number of items the row holds, up to max.
int LitRangee(std::string_view ligne, double* valeurs, int max);
