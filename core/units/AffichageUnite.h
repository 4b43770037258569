#pragma once
// Texts of units and of values with their unit; the methods themselves are declared with Tunite.
#include <array>
#include <string>
#include <string_view>

#include "units/Unite.h"

extern const std::array<std::string_view, NbreDimension> NomsDimension;          // m kg s A K mol cd
extern const std::array<std::string_view, NbreDimensionPart> NomsDimensionPart;  // j h min tr ° ua
extern const std::array<std::string_view, 6> NomsSansDim;                        // by TuniteSansDim
extern const std::array<std::string_view, 2> NomsAngle;                          // angle mode off, on

// An exponent that has a display prefix: a multiple of 3 within -18..18, or 2, -1, -2.
bool PrefixeValide(int exposant);
// The prefix letter of a valid exponent other than 0 (UTF-8), else an empty text.
std::string_view LettrePrefixe(int exposant);
