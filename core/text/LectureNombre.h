#pragma once
// Reading numbers: what the user types (small expressions with SI prefixes, superscript powers and pi),
// reals of files in either decimal notation, degrees-minutes-seconds and long durations.
// The user's decimal separator is reglages().SeparateurDecimal; the machine locale is never used.
#include <stdexcept>
#include <string>
#include <string_view>

#include "text/TypesVex.h"

// A typed number that does not read; what() is the French message shown to the user.
class EGetFloatError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Removes every byte at or below the blank.
void SupprimeBlancs(std::string& texte);
// A final SI prefix letter (or c, d, h, Greek mu) becomes its exponent text: "2.5k" -> "2.5E+3".
void PrefixeSIVersExposant(std::string& texte);
// The same, only when the letter follows a digit.
void PrefixeSIVersExposantNombre(std::string& texte);
// One number of a typed text, prefix letter allowed; false (and NaN) when it does not read.
bool LitNombrePrefixe(std::string_view texte, double& valeur);

// A real of a file or a field, with '.' or ',' as decimal separator; NaN when unreadable. Never throws.
double StrToFloatPoint(std::string_view texte);

// A typed number or small expression; an infinite result gives NaN. Throws EGetFloatError.
double GetFloat(std::string_view texte);

// The readers below throw EGetFloatError("Nombre mal écrit") for a malformed field.
double DegreMinSecVersDecimal(std::string_view degres, std::string_view minutes, std::string_view secondes);
// 12°30'15" (two apostrophes stand for the double quote); the sign of a leading '-' holds for the whole angle
// and the last field may carry a decimal fraction.
double DegreMinSecTexteVersDecimal(std::string_view texte);
// 2j3:04:05, 3:04:05, 4:05 or a plain number of seconds.
double LongueDureeVersSecondes(std::string_view texte);
// A cell value typed in the number format of its column.
double GetFloatFormat(std::string_view texte, TnombreFormat format);
