#pragma once
// The lines of the LaTeX document being built (ctx().LignesLatex), appended a whole line at a time by the report
// and by the graphs' pictures.
#include <string>
#include <string_view>

// The line unchanged (an empty text gives an empty line).
void AjouteLigneLatex(std::string_view ligne);
// The text in LaTeX text mode; nothing when it is empty.
void AjouteTexteLatex(std::string_view texte);
