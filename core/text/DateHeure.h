#pragma once
// Dates and times as day counts since 30/12/1899 (fraction = time of day), written and read in the
// day/month/year form.
#include <string>
#include <string_view>

#include "text/TypesVex.h"

// fDateTime "dd/mm/yyyy hh:mm:ss" (no time at midnight), fDate "dd/mm/yyyy", fTime "hh:mm:ss";
// empty for a count outside years 1 to 9999.
std::string DateHeureVersTexte(double jours, TnombreFormat format);
// Reads "d/m/y", "h:m[:s]" or both separated by a blank; throws EGetFloatError("Nombre mal écrit").
double TexteVersDateHeure(std::string_view texte, TnombreFormat format);
