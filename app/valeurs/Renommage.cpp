/*
 * Replaces one symbol by another in lines of text and finds the line that defines a name. The
 * rename walks the UTF-8 text once, code point by code point, and copies units, separators and
 * runs of name characters into a new string, swapping the runs that match. The vector version adds
 * up the counts of the single-line one. A text without a match keeps its content.
 */
#include "app/valeurs/Renommage.h"

#include "text/Utilitaires.h"

namespace {
// Name characters and letters, the ASCII ones from a table: the scan asks for every character of the memo.
struct TablesNom {
  bool nom[128] = {}, lettre[128] = {};
  TablesNom() {
    for (char32_t c = 0; c < 128; ++c) {
      nom[c] = isCaractereNom(c);
      lettre[c] = isLettre(c);
    }
  }
};
const TablesNom tables;
bool CarNom(char32_t c) { return c < 128 ? tables.nom[c] : isCaractereNom(c); }
bool Lettre(char32_t c) { return c < 128 ? tables.lettre[c] : isLettre(c); }

// The code point at byte i, i moved past it.
char32_t Suivant(std::string_view t, size_t& i) {
  const auto o = static_cast<unsigned char>(t[i]);
  if (o < 0x80) {
    ++i;
    return o;
  }
  return LitUtf8(t, i);
}

bool Commentaire(std::string_view t) {
  const size_t k = t.find_first_not_of(" \t");
  return k != std::string_view::npos && (t[k] == '\'' || t[k] == ';');
}
}  // namespace

int RenommeSymbole(std::string& texte, std::string_view ancien, std::string_view nouveau) {
  if (ancien.empty() || texte.find(ancien) == std::string::npos) return 0;
  // On a line that opens with ' or ; an underscore starts no unit, so the names after it are
  // renamed too.
  const bool commentaire = Commentaire(texte);
  std::string r;
  r.reserve(texte.size() + 16);
  int n = 0;
  size_t i = 0;
  while (i < texte.size()) {
    if (texte[i] == '_' && !commentaire) {
      // the unit, to the end or to a comment
      size_t fin = texte.find_first_of("';", i);
      if (fin == std::string::npos) fin = texte.size();
      r.append(texte, i, fin - i);
      i = fin;
      continue;
    }
    size_t j = i;
    const char32_t c = Suivant(texte, j);
    if (!CarNom(c)) {
      r.append(texte, i, j - i);
      i = j;
      continue;
    }
    // the run of name characters, its symbol from the first letter
    size_t debut = std::string::npos, fin = i;
    for (size_t k = i; k < texte.size();) {
      size_t suivant = k;
      const char32_t d = Suivant(texte, suivant);
      if (!CarNom(d)) break;
      if (debut == std::string::npos && Lettre(d)) debut = k;
      k = fin = suivant;
    }
    // With ancien "x", the run "2x" has debut one byte after i: "2" is copied, then nouveau. The
    // run "x2" is compared whole, differs and is copied as it is.
    if (debut != std::string::npos && std::string_view(texte).substr(debut, fin - debut) == ancien) {
      r.append(texte, i, debut - i);
      r += nouveau;
      ++n;
    } else {
      r.append(texte, i, fin - i);
    }
    i = fin;
  }
  if (n > 0) texte = std::move(r);
  return n;
}

int RenommeSymbole(std::vector<std::string>& lignes, std::string_view ancien, std::string_view nouveau) {
  int n = 0;
  for (std::string& l : lignes) n += RenommeSymbole(l, ancien, nouveau);
  return n;
}

int LigneDefinition(const std::vector<std::string>& lignes, std::string_view nom) {
  for (size_t k = 0; k < lignes.size(); ++k) {
    std::string compacte;
    // The unsigned cast keeps the bytes of accented and Greek letters; as signed chars they would
    // be negative and be dropped like blanks.
    for (char c : lignes[k])
      if (static_cast<unsigned char>(c) > ' ') compacte += c;
    if (compacte.size() > nom.size() && compacte.compare(0, nom.size(), nom) == 0 && compacte[nom.size()] == '=')
      return static_cast<int>(k);
  }
  return -1;
}
