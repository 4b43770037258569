/*
 * Scans a script line by line as plain text, each line converted to code points first so that one
 * test covers a whole character. The import scan yields the prefix, and the assignment scan
 * accepts a name only when that prefix stands literally before it, so the two are meant to run in
 * that order. Apart from the results, nothing is carried from one line to the next.
 */
#include "AnalysePython.h"

#include <algorithm>

#include "text/Utilitaires.h"

bool isCaractereNomPython(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_' || c >= 0x80;
}

namespace {

// Indentation, or the space left after a header's colon, must not count in the comparison with the
// prefix.
std::u32string SansBlancsDebut(std::u32string_view t) {
  size_t i = 0;
  while (i < t.size() && (t[i] == U' ' || t[i] == U'\t')) ++i;
  return std::u32string(t.substr(i));
}

std::string Utf8(std::u32string_view t) {
  std::string r;
  for (char32_t c : t) AjouteUtf8(r, c);
  return r;
}

// "as" as a word of the line, after the module's name.
size_t ChercheAs(std::u32string_view l, size_t depuis) {
  // Both neighbours must be non-name characters: the "as" inside "basic" is passed over and the
  // search resumes one character further.
  for (size_t p = l.find(U"as", depuis); p != l.npos; p = l.find(U"as", p + 1)) {
    const bool avant = p == 0 || !isCaractereNomPython(l[p - 1]);
    const bool apres = p + 2 >= l.size() || !isCaractereNomPython(l[p + 2]);
    if (avant && apres) return p;
  }
  return l.npos;
}

}  // namespace

TimportPython VerifImportPython(const std::vector<std::string>& lignes, std::string_view module) {
  TimportPython r;
  const std::u32string nomModule = VersUtf32(module);
  r.prefixe = std::string(module) + ".";
  for (const std::string& ligne : lignes) {
    const std::u32string l = VersUtf32(ligne);
    if (l.size() <= 1 || l[0] == U'#') continue;
    const size_t pos = l.find(nomModule);
    if (pos == l.npos) continue;
    // From here every path returns, so the first line naming the module settles the answer, even
    // without an alias.
    r.trouve = true;
    if (l.find(U'*') != l.npos) {
      r.etoile = true;
      return r;
    }
    const size_t as = ChercheAs(l, pos + nomModule.size());
    if (as == l.npos) return r;
    size_t debut = as + 2;
    while (debut < l.size() && (l[debut] == U' ' || l[debut] == U'\t')) ++debut;
    size_t fin = debut;
    while (fin < l.size() && isCaractereNomPython(l[fin])) ++fin;
    // For module M, "import M as vx" gives "vx."; with nothing readable after "as", the module
    // name stays the prefix.
    if (fin > debut) r.prefixe = Utf8(std::u32string_view(l).substr(debut, fin - debut)) + ".";
    return r;
  }
  return r;
}

std::vector<TciblePython> CiblesPython(const std::vector<std::string>& lignes, std::string_view prefixe) {
  std::vector<TciblePython> cibles;
  const std::u32string pref = VersUtf32(prefixe);
  for (const std::string& ligne : lignes) {
    const std::u32string l = VersUtf32(ligne);
    // an assignment: a first "=" after the first character, which does not begin "=="
    const size_t egal = l.size() > 1 ? l.find(U'=', 1) : l.npos;
    if (egal == l.npos || (egal + 1 < l.size() && l[egal + 1] == U'=')) continue;
    // the target, from after a loop or condition header on the same line
    const size_t deuxPoints = l.find(U':');
    // Without a colon deuxPoints is npos, which is never below egal, so the target starts at 0.
    const size_t debut = deuxPoints < egal ? deuxPoints + 1 : 0;
    std::u32string cible = l.substr(debut, egal - debut);
    while (!cible.empty() && !isCaractereNomPython(cible.back()) && cible.back() != U']') cible.pop_back();
    if (cible.empty()) continue;
    TciblePython c;
    size_t finNom;
    if (cible.back() == U']') {
      c.variable = true;
      finNom = cible.find(U'[');
      if (finNom == cible.npos) continue;  // "x]" without its "["
    } else {
      finNom = cible.size();
    }
    // Walking back from the end of "vx.y[i]" isolates "y" and leaves "vx." to compare; "vx.a.b"
    // leaves "vx.a." and is refused.
    size_t debutNom = finNom;
    while (debutNom > 0 && isCaractereNomPython(cible[debutNom - 1])) --debutNom;
    if (debutNom == finNom) continue;
    // the name counts only after exactly the prefix
    if (SansBlancsDebut(std::u32string_view(cible).substr(0, debutNom)) != pref) continue;
    c.nom = Utf8(std::u32string_view(cible).substr(debutNom, finNom - debutNom));
    // The first assignment also fixes the kind: a later "vx.y[i] =" does not turn a constant "y"
    // into a variable.
    if (std::find_if(cibles.begin(), cibles.end(), [&](const TciblePython& x) { return x.nom == c.nom; }) ==
        cibles.end())
      cibles.push_back(std::move(c));
  }
  return cibles;
}

bool ContientShow(const std::vector<std::string>& lignes) {
  return std::any_of(lignes.begin(), lignes.end(),
                     [](const std::string& l) { return l.find("show()") != std::string::npos; });
}
