/*
 * Small text helpers for reading and writing exchanged data: ASCII upper-casing, trimming, file
 * endings, appending to the quantities memo and cutting a line into fields. They keep no state of
 * their own; the memo belongs to whatever textesDocument() returns.
 */
#include "documents/EchangeCommun.h"

#include <cstring>

#include "documents/FenetresDocument.h"

namespace echange {

std::string MajusculesAscii(std::string_view texte) {
  std::string r(texte);
  // Bytes outside a to z pass unchanged, so UTF-8 sequences stay intact.
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

bool DansNombreVirgule(char c) { return (c >= '0' && c <= '9') || std::strchr("+,-.Ee", c) != nullptr; }

std::string Terminaison(std::string_view ligne) {
  // Needs at least one character before the ending: "a.csv" gives ".CSV", ".csv" alone gives an
  // empty text.
  if (ligne.size() < 5) return {};
  return MajusculesAscii(ligne.substr(ligne.size() - 4));
}

// The result is a view into the caller's text, which must outlive it. The unsigned comparison
// keeps accented UTF-8 bytes from passing for control characters.
std::string_view SansBlancsAutour(std::string_view t) {
  while (!t.empty() && static_cast<unsigned char>(t.front()) <= ' ') t.remove_prefix(1);
  while (!t.empty() && static_cast<unsigned char>(t.back()) <= ' ') t.remove_suffix(1);
  return t;
}

void AjouteMemo(const std::string& ligne) {
  auto memo = textesDocument().MemoGrandeurs();
  memo.push_back(ligne);
  textesDocument().SetMemoGrandeurs(std::move(memo));
}

void Decoupe(std::string_view ligne, char sep, bool guillemets, std::vector<std::string>& champs, bool finaleVide,
             std::vector<bool>* entre) {
  champs.clear();
  if (entre) entre->clear();
  size_t i = 0;
  const size_t n = ligne.size();
  while (i < n) {
    std::string champ;
    const bool cite = guillemets && ligne[i] == '"';
    if (entre) entre->push_back(cite);
    if (cite) {
      ++i;
      while (i < n) {
        if (ligne[i] == '"') {
          // A doubled quote stands for one quote inside the field. Without a closing quote the
          // field runs to the end of the line, separators included.
          if (i + 1 < n && ligne[i + 1] == '"') {
            champ += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        champ += ligne[i++];
      }
      // text after the closing quote belongs to the field up to the separator
      while (i < n && ligne[i] != sep) champ += ligne[i++];
    } else {
      const size_t fin = ligne.find(sep, i);
      const size_t f = fin == std::string_view::npos ? n : fin;
      champ.assign(ligne.substr(i, f - i));
      i = f;
    }
    champs.push_back(std::move(champ));
    if (i < n) {
      ++i;  // the separator
      // With ';' as separator, "a;b;" gives three fields when finaleVide is set and two otherwise;
      // an empty line gives none.
      if (i == n && finaleVide) {
        champs.emplace_back();
        if (entre) entre->push_back(false);
      }
    }
  }
}

}  // namespace echange
