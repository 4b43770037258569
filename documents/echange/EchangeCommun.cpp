/*
 * Holds the text primitives of the exchange: trimming, upper case, recognition of ISO dates and of
 * sender lines, and the splitting of a line into fields. They work on the caller's text and keep
 * no state, except for the program's own path, which is looked up once, and the memo, which
 * belongs to the document's texts. The date reader and the comparison with the program's path trim
 * first, so a raw field may be passed.
 */
#include "documents/echange/EchangeCommun.h"

#include <charconv>
#include <cstring>
#include <filesystem>

#include "numeric/Calendrier.h"

#include "documents/FenetresDocument.h"

namespace echange {

std::string MajusculesAscii(std::string_view texte) {
  std::string r(texte);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

bool DansNombreVirgule(char c) { return (c >= '0' && c <= '9') || std::strchr("+,-.Ee", c) != nullptr; }

namespace {
// An unsigned integer of exactly n digits at p; p moves past it.
bool Chiffres(std::string_view t, std::size_t& p, std::size_t n, unsigned& v) {
  if (p + n > t.size()) return false;
  for (std::size_t k = p; k < p + n; ++k)
    if (t[k] < '0' || t[k] > '9') return false;
  // The digits are checked above and n is at most four here, so the conversion can neither stop
  // early nor overflow.
  std::from_chars(t.data() + p, t.data() + p + n, v);
  p += n;
  return true;
}
}  // namespace

bool DateIso(std::string_view t, double& jours, bool& avecHeure) {
  t = SansBlancsAutour(t);
  std::size_t p = 0;
  unsigned a, m, j;
  // The tests run from left to right and each accepted part moves p on, so their order is the
  // format. Widths are fixed: "2008-3-18" fails at the month, because "3-" is not two digits.
  if (!Chiffres(t, p, 4, a) || p >= t.size() || t[p++] != '-' || !Chiffres(t, p, 2, m) || p >= t.size() ||
      t[p++] != '-' || !Chiffres(t, p, 2, j) || m < 1 || m > 12 || j < 1 || j > 31)
    return false;
  const long long d = JoursDepuisCivil(a, m, j);
  // 31 February and the like
  long long a2;
  unsigned m2, j2;
  // Converting the day number back must give the same month and day; 2008-02-31 would come back as
  // 2 March.
  CivilDepuisJours(d, a2, m2, j2);
  if (m2 != m || j2 != j) return false;
  // Set before the time of day is read, so a bad time returns false with jours already changed:
  // the outputs count only when the result is true.
  jours = static_cast<double>(d);
  avecHeure = false;
  if (p == t.size()) return true;
  if (t[p] != 'T' && t[p] != ' ') return false;
  ++p;
  unsigned h, mi, s = 0;
  if (!Chiffres(t, p, 2, h) || p >= t.size() || t[p++] != ':' || !Chiffres(t, p, 2, mi) || h > 23 || mi > 59)
    return false;
  double secondes = 0;
  if (p < t.size() && t[p] == ':') {
    ++p;
    if (!Chiffres(t, p, 2, s) || s > 60) return false;
    secondes = s;
    if (p < t.size() && (t[p] == '.' || t[p] == ',')) {
      std::size_t f = ++p;
      while (p < t.size() && t[p] >= '0' && t[p] <= '9') ++p;
      double fraction = 0, echelle = 0.1;
      for (std::size_t k = f; k < p; ++k, echelle /= 10) fraction += (t[k] - '0') * echelle;
      secondes += fraction;
    }
  }
  if (p < t.size() && t[p] == 'Z') ++p;
  if (p != t.size()) return false;
  jours += (h * 3600.0 + mi * 60.0 + secondes) / 86400;
  avecHeure = true;
  return true;
}

std::string Terminaison(std::string_view ligne) {
  // With exactly four characters there would be a bare ".exe" and no program name before it.
  if (ligne.size() < 5) return {};
  return MajusculesAscii(ligne.substr(ligne.size() - 4));
}

const std::string& ProgrammeCourant() {
  static const std::string chemin = [] {
    std::error_code ec;
    const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
  }();
  return chemin;
}

bool LigneEmetteur(std::string_view ligne) {
  if (Terminaison(ligne) == ".EXE") return true;
  const std::string_view l = SansBlancsAutour(ligne);
  // The empty test keeps a blank line from matching a program path that could not be read and is
  // empty too.
  return !l.empty() && l == ProgrammeCourant();
}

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

// With ';' the line "a;;b;" gives "a", "" and "b", and a fourth empty field when finaleVide is
// set. An empty line gives no field, and an unclosed quote takes the rest of the line, separators
// included.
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
      if (i == n && finaleVide) {
        champs.emplace_back();
        if (entre) entre->push_back(false);
      }
    }
  }
}

}  // namespace echange
