#pragma once
// Definition lines "name = expression[_unit]": compiling a quantity's formula and its uncertainty formulas, and the
// pass over all the lines of the quantities window.
#include <string>
#include <vector>

class Tgrandeur;

// Compiles g's formula (ordreEqua 1 or 2 for y' = ... and y'' = ...); on failure false with MessageErreur and the
// position and length of the faulty text within the formula.
bool CompileG(Tgrandeur& g, int& posErreur, int& LongErreur, int ordreEqua);
// Compiles the type-A and type-B uncertainty formulas.
bool CompileIncertitude(Tgrandeur& g);
// A typical size of the values of g's unit (1 when nothing is known).
double OrdreDeGrandeur(const Tgrandeur& g);

// The quantities window's pass: PrepareCompilation, every line in order (loop headers, block ends, definitions),
// then FinCompilation, which recomputes every page. The first failing line ends the pass: false with MessageErreur
// and posErreur counted from the start of the text (each earlier line counts its length plus one); the lines
// compiled before it are kept.
bool CompileDefinitions(const std::vector<std::string>& lignes, int& posErreur, int& LongErreur);

inline constexpr const char* MsgEndHorsBoucle = "end permis en fin de boucle";
inline constexpr const char* MsgGrandeurPredefinie = "Définir la grandeur prédéfinie par x= ou x[0]=a";
inline constexpr const char* MsgDefinitionSansEgal = "Syntaxe : nom=expression";
