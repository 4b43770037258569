/*
 * Appends lines to the shared LaTeX document, converting plain text to LaTeX first.
 */
#include "data/LignesLatex.h"

#include "data/Contexte.h"
#include "text/TexteLatex.h"

void AjouteLigneLatex(std::string_view ligne) { ctx().LignesLatex.emplace_back(ligne); }

void AjouteTexteLatex(std::string_view texte) {
  if (!texte.empty()) AjouteLigneLatex(TexteVersLatex(texte));
}
