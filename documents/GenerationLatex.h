#pragma once
// The LaTeX report, built a whole line at a time in ctx().LignesLatex (data/LignesLatex.h, which the graphs' pictures
// append to as well): the preamble, display formulas of the quantities and models, tables, and the file written at
// the end. Every text of the document reaches the lines escaped, so that whatever a name, a comment or a cell holds
// shows as written and can neither break the compile nor run a command.
#include <string>
#include <string_view>

#include "data/Codes.h"
#include "data/Element.h"
#include "documents/echange/Echange.h"

class Tmodele;

// Empties the lines, then the preamble; the title, author and date are texts (escaped); no "\date" line for an
// empty date. Characters that pdflatex has no glyph for are typeset as "?".
void EnteteLatex(std::string_view titre, std::string_view auteur, std::string_view date);
void FinLatex();
// "\item " and the text; nothing for an empty text.
void AjouteItemLatex(std::string_view texte);
void AjouteParagrapheLatex(std::string_view texte);
// The grid as a tabular: rows whose every cell is a plain number go as they are and end with "\\", other rows
// are escaped and end with "\cr".
void AjouteTableauLatex(const TgrilleTexte& grille);
// The display line defining the quantity of that code (nothing for an empty slot or a kind without one).
void GrandeurVersLatex(TcodeGrandeur code);
// "\[ y=... \]" of a model.
void AjouteModeleLatex(const Tmodele& modele);
// Writes the lines with CR LF, in UTF-8, through a temporary file renamed over the target: false, with
// "Erreur d'écriture du fichier" in erreur, when it cannot be written; the old file then stays as it was.
bool EcritFichierLatex(const std::string& nomFichier, std::string* erreur = nullptr);

// A compiled tree in math mode; empty for nil.
std::string ElementVersLatex(Pelement e);
// A quantity name in math mode: NomVersLatex, with the characters a name read from a foreign file could carry
// that math mode would read as commands written as symbols.
std::string NomMathLatex(std::string_view nom);
