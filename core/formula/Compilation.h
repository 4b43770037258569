#pragma once
// Compiling formula texts into expression trees.
#include <array>
#include <stdexcept>
#include <string>

#include "data/Codes.h"
#include "data/Element.h"

class Tfonction;

// Error of the formula language; carries only the French message. Positions travel as out-parameters.
class ECompile : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The compiler's flags (ContientAleatoire, ParamInverse, ...) live in the context; ContientAleatoire and
// ParamHorsEnsemble are cleared by the preparation of a compilation.

// Compiles f.expression into f.calcul, reading the allowed set from f.depend and leaving there the codes read.
// On failure: false, f.calcul nil, MessageErreur set, posErreur (1-based, in characters) and LongErreur on the
// faulty text, parameter counts as before the call.
bool compileF(Tfonction& f, int& posErreur, int& LongErreur, bool Ajuste, TgenreGrandeur GenreParam, int ordreEqua);

// True when nom may name the quantity of this code (127 for a new one); else false with MessageErreur set.
bool NomCorrect(const std::string& nom, TcodeGrandeur code);

// Names of the scalar functions by TCodeFonction ("" for the internal codes), of the column functions by
// TCodeFonctionGlb, French then English.
extern const std::array<const char*, NbreCodesFonction> NomFonction;
extern const std::array<const char*, NbreFonctionGlb> NomFonctionGlb, NomFonctionGlbAnglais;

// Whether j occurs in the tree: through operators and functions only, or everywhere.
bool ContientJ(Pelement e);
bool ContientComplexe(Pelement e);
// The real tree equal to a formula using j inside ABS, RE, IM and ARG; throws ECompile.
Pelement ReductionComplexe(Pelement e);
