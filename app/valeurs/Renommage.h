#pragma once
// Renaming a quantity in the texts that name it (the expressions memo, the uncertainty formulas) and finding the
// definition line of a quantity, in one pass over each text.
#include <string>
#include <string_view>
#include <vector>

// Every whole symbol `ancien` of the text becomes `nouveau`. A symbol is a maximal run of name characters, taken
// from its first letter on (what comes before, digits, quotes or %, is a number or a comment mark): "Diff(t,x)",
// "y = x + 1", "a^x", "x[i-1]" and "x<2" name x, "xmax" and "x2" do not. The unit written after "_" in a
// definition or formula (up to "'" or ";") is left alone: "m/s" is not a quantity. Linear in the text.
// The number of symbols replaced.
int RenommeSymbole(std::string& texte, std::string_view ancien, std::string_view nouveau);
// The same over the memo's lines.
int RenommeSymbole(std::vector<std::string>& lignes, std::string_view ancien, std::string_view nouveau);

// The first line that defines nom ("nom=..." once its blanks are left out); -1 when none.
int LigneDefinition(const std::vector<std::string>& lignes, std::string_view nom);
