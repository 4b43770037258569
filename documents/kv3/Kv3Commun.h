#pragma once
// What the kv3 writer, reader and merge share: the section lines, the words that name a section, the value rows,
// the rewriting of old expression lines and what a read tells the user at its end.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/Codes.h"

class TFichierTexte;
class Tpage;

namespace kv3 {

// "£" in UTF-8, the opening character of a top-level section once the line is decoded.
inline constexpr std::string_view Livre = "\xC2\xA3";

bool EstSection(std::string_view ligne);
bool EstSousSection(std::string_view ligne);
bool Contient(std::string_view ligne, std::string_view mot);
// The word begins at the fourth character of the line, where the keyword stands after a one-digit count.
bool MotA4(std::string_view ligne, std::string_view mot);

// Skips n lines, then every "&" sub-section with its lines; LigneLue ends on the next other line.
void SauteSection(TFichierTexte& f, int n);
// From LigneLue on a "&" line: skips the sub-sections with their lines.
void SauteSousSections(TFichierTexte& f);
// n lines in the 8-bit text code; fewer when the file ends (incomplet is then set).
std::vector<std::string> LignesAnsi(TFichierTexte& f, int n, bool& incomplet);

// Names of older files: "Longueur d'onde" (also with the doubled quote) is λ, "%" is T.
std::string NomLu(std::string nom);
// The name a definition line defines: the text before "=", blanks removed, cut at "[" and "'"; empty without "=".
std::string NomDefini(std::string_view ligne);
// Old expression syntax: the point count of FOR loops, ENVNEG( as ENV(...,min).
std::string ReecritLigneAncienne(std::string ligne);
// Formula lines as written: ≤ and ≥ as "<=" and ">=", the dot operators ∙ and ⋅ as "·" (the 8-bit code has
// none of them; the formula reader takes these as the same operators).
std::string TexteFormule(std::string_view ligne);

// What a read left out or could not read, told once when it ends.
struct TavertissementsLecture {
  std::set<int> pagesIncompletes, pagesSansMemoire;
  bool debutIncomplet = false, maxLignes = false, maxPages = false, maxGrandeurs = false;
  // fields or elements beyond the tables of columns were ignored
  bool tropDeColonnes = false;
  std::string Texte() const;
  // Shown as one information box when there is something to say.
  void Affiche() const;
};

// Reads up to n value rows (a row: one real per column) into the page: item j goes to the column colonnes[j]
// (127: dropped), the uncertainty columns when incertitudes. With croissance the page grows as rows come (never
// beyond 1,048,576 rows), every column of exp gets NaN first in each row read (value and uncertainty), and the
// row count becomes the rows read; without it, rows beyond the page's count are dropped. A row with fewer items
// than columns, or the end of the file, ends the rows: the rows read stay, the page is marked incomplete.
// True when LigneLue already holds the line after the rows (a section line met), false when the caller reads it.
// Without calculees, the page grows without the computed quantities' columns (Tpage::SetNmes).
bool LitRangees(TFichierTexte& f, Tpage& page, const std::vector<TcodeGrandeur>& colonnes, int n, bool incertitudes,
                bool croissance, const std::vector<TcodeGrandeur>& exp, TavertissementsLecture& avert,
                bool calculees = true);
// Trailing rows whose experimental values are all missing are not data: removed (kept without experimental
// variables).
void RetireLignesVides(Tpage& page);

}  // namespace kv3
