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

// The fault of a failed pass: position (1-based, in characters from the start of the text, each earlier line
// counting its length plus one), length, and the help context of the error box (0 when none).
struct TerreurMemo {
  int position = 0;
  int longueur = 0;
  int aide = 0;
};

// The quantities window's pass over its memo lines: PrepareCompilation, every line in order (comments, loop
// headers, block ends, definitions and bare expressions), then FinCompilation, which recomputes every page. The
// first failing line ends the pass: false with MessageErreur and the fault; the lines compiled before it are kept.
// Lines may change: an old signal call is rewritten, and a line that uses a model parameter gets a warning
// comment after it (once). predefinie: a quantity is still predefined (MessageErreur then says so).
bool CompileLignesMemo(std::vector<std::string>& lignes, TerreurMemo& erreur, bool& predefinie);
// The same pass, which, when the memory for a new quantity's columns is not there, compiles the lines that were
// applied before (`precedentes`) again: false with MessageErreur "Mémoire insuffisante" and the fault, the
// quantities as they were.
bool CompileLignesMemo(std::vector<std::string>& lignes, TerreurMemo& erreur, bool& predefinie,
                       std::vector<std::string> precedentes);
// The same pass on a copy of the lines, blank lines at both ends skipped; false also when a quantity is still
// predefined.
bool CompileDefinitions(const std::vector<std::string>& lignes, int& posErreur, int& LongErreur);

inline constexpr const char* MsgEndHorsBoucle = "end permis en fin de boucle";
inline constexpr const char* MsgGrandeurPredefinie = "Définir la grandeur prédéfinie par x= ou x[0]=a";
inline constexpr const char* MsgPasDeNom = "Pas de nom de variable à affecter";
inline constexpr const char* MsgSyntaxeRecurrence = "Syntaxe : x[i]= et non x[i+1]=";
inline constexpr int AideRecurrence = 22;
inline constexpr const char* MsgParamModeleUtilise =
    "Utilisation d'un paramètre de modélisation (donc susceptible de disparaître)";
