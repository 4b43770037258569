#pragma once
// What the Python tab reads in a script before running it: the line that imports the module (and its alias), and
// the assignments to module names, which create Python quantities. Plain text work, no interpreter.
#include <string>
#include <string_view>
#include <vector>

struct TimportPython {
  std::string prefixe;   // alias or module name, followed by "."
  bool trouve = false;   // a line names the module
  bool etoile = false;   // "from Vexmetra import *"
};

// The first line of more than one character, not a comment, that names the module.
TimportPython VerifImportPython(const std::vector<std::string>& lignes, std::string_view module);

struct TciblePython {
  std::string nom;        // as written in the script
  bool variable = false;  // "prefixe.nom[...] =" (else "prefixe.nom =")
  bool operator==(const TciblePython&) const = default;
};

// The module names the script assigns, in the order of their first assignment, each once.
std::vector<TciblePython> CiblesPython(const std::vector<std::string>& lignes, std::string_view prefixe);

// A character of a Python identifier as far as these scans need: ASCII letters, digits, '_' and every non-ASCII
// character.
bool isCaractereNomPython(char32_t c);

// True when a line calls show() (matplotlib's blocking window).
bool ContientShow(const std::vector<std::string>& lignes);
