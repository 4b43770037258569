#pragma once
// Loop blocks of the definition lines: "for k:=1 to Npoints-1 do" ... "end".
#include <string>

#include "data/Contexte.h"

// The document's loop list.
inline TlisteBoucle& listeBoucle() { return ctx().boucles; }

// Compiles one header line and appends its element; false with MessageErreur, posErreur and LongErreur set, the
// list unchanged.
bool CompileBoucle(const std::string& texte, int& posErreur, int& LongErreur);
// Closes the last block: it covers the quantities created since its header.
bool FinBoucle();
