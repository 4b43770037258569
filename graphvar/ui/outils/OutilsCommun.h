#pragma once
// Small helpers shared by the files of the mouse tools.
#include <string>

#include "data/TableGrandeurs.h"
#include "text/FormatNombre.h"

namespace outils {

// The quantity of a code; nullptr outside the table or for an empty slot.
inline Tgrandeur* Quantite(int code) { return code >= 0 && code < NbreSlots ? grandeur(code) : nullptr; }

// The text of a value of quantity q with its unit (the plain number without one).
inline std::string ValeurTexte(Tgrandeur* q, double v) { return q ? q->formatValeurEtUnite(v) : formatReel(v); }

}  // namespace outils
