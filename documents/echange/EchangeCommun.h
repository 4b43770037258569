#pragma once
// Small text routines the parts of the exchange share.
#include <string>
#include <string_view>
#include <vector>

namespace echange {

inline bool Contient(std::string_view texte, std::string_view partie) { return texte.find(partie) != texte.npos; }
std::string MajusculesAscii(std::string_view texte);
// A character of a number with a decimal point or comma: digits, signs, '.', ',', 'E' and 'e'.
bool DansNombreVirgule(char c);
// The last four characters in upper case, for a line of at least five characters; empty otherwise.
std::string Terminaison(std::string_view ligne);
// The running program's own path (its windows hand over tables whose first line names it); empty when unknown.
const std::string& ProgrammeCourant();
// The sender line of a table: a program ending ".EXE", or this program itself.
bool LigneEmetteur(std::string_view ligne);
// The line without the bytes at or below the blank at both ends.
std::string_view SansBlancsAutour(std::string_view texte);
// "2008-03-18", "2008-03-18T10:20:00", "2008-03-18 10:20:00.5" (an ISO date, with or without its time of day; a
// final "Z" allowed) as days since 30/12/1899, the fraction the time of day; false when the text is no such date.
bool DateIso(std::string_view texte, double& jours, bool& avecHeure);
// Adds "'" + texte to the expressions memo of the quantities window.
void AjouteMemo(const std::string& ligne);
// The fields of a line split at sep; a final separator adds no field. With guillemets (CSV), a field that begins
// with a double quote runs to its closing quote, a doubled quote standing for one, and loses its quotes; entre
// (when given) tells for each field whether it was so quoted.
void Decoupe(std::string_view ligne, char sep, bool guillemets, std::vector<std::string>& champs,
             bool finaleVide = false, std::vector<bool>* entre = nullptr);

}  // namespace echange
