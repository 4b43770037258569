// Reading of the unit texts that users type and files carry: m/s², kg.m⁻³, 1E3m, J/kg.K, hPa, ...
#include <algorithm>
#include <charconv>
#include <string>

#include "text/Utilitaires.h"
#include "units/Unite.h"

namespace {

// The reader refuses what UTF-8 cannot carry back out (surrogates, beyond U+10FFFF), so the stored text reads
// back the same.
std::u32string decode(std::string_view s) { return VersUtf32(s); }

std::string encode(const std::u32string& t) {
  std::string r;
  r.reserve(t.size() + 8);
  for (char32_t c : t) AjouteUtf8(r, c);
  return r;
}

bool lettreAscii(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool chiffreAscii(char32_t c) { return c >= U'0' && c <= U'9'; }

constexpr char32_t ExposantsChiffres[10] = {U'\u2070', U'\u00B9', U'\u00B2', U'\u00B3', U'\u2074',
                                            U'\u2075', U'\u2076', U'\u2077', U'\u2078', U'\u2079'};
constexpr char32_t PlusExposant = U'\u207A';
constexpr char32_t MoinsExposant = U'\u207B';

bool chiffreExposant(char32_t c, int& d) {
  for (int k = 0; k < 10; ++k)
    if (ExposantsChiffres[k] == c) {
      d = k;
      return true;
    }
  return false;
}

// The symbols of both tables as code points, for the parser.
struct SymbolesUnites {
  std::u32string si[NbreUnitesSI];
  std::u32string complets[NbreUnitesSI];  // lower case ASCII; empty when the unit has no full name
  std::u32string autres[NbreUnitesAutres];
  size_t longueurMax = 0;

  SymbolesUnites() {
    for (int k = 0; k < NbreUnitesSI; ++k) {
      si[k] = decode(UnitesNommeesSI()[k].nomUnite());
      complets[k] = decode(UnitesNommeesSI()[k].FnomComplet);
      longueurMax = std::max(longueurMax, si[k].size());
    }
    for (int k = 0; k < NbreUnitesAutres; ++k) {
      autres[k] = decode(UnitesNommeesAutres()[k].nomUnite());
      longueurMax = std::max(longueurMax, autres[k].size());
    }
  }

  // Named unit whose symbol is t[debut, debut+n), coherent units first.
  const Tunite* cherche(const std::u32string& t, size_t debut, size_t n) const {
    const std::u32string_view v(t.data() + debut, n);
    for (int k = 0; k < NbreUnitesSI; ++k)
      if (si[k] == v) return &UnitesNommeesSI()[k];
    for (int k = 0; k < NbreUnitesAutres; ++k)
      if (autres[k] == v) return &UnitesNommeesAutres()[k];
    return nullptr;
  }

  // The symbol at t[debut]: the character there and the ASCII letters after it form a run, matched whole, else
  // its shortest beginning that names a unit (Nm is N then m). Sets fin just after the symbol found.
  const Tunite* symbole(const std::u32string& t, size_t debut, size_t& fin) const {
    // no symbol is longer than longueurMax, so the run need not be measured further
    size_t n = 1;
    while (debut + n < t.size() && n <= longueurMax && lettreAscii(t[debut + n])) ++n;
    const Tunite* u = n <= longueurMax ? cherche(t, debut, n) : nullptr;
    for (size_t k = 1; !u && k < n && k <= longueurMax; ++k) {
      u = cherche(t, debut, k);
      if (u) n = k;
    }
    if (u) fin = debut + n;
    return u;
  }
};

const SymbolesUnites& symboles() {
  static const SymbolesUnites s;
  return s;
}

bool egalSansCasse(const std::u32string& t, const std::u32string& complet) {
  if (complet.empty() || t.size() != complet.size()) return false;
  for (size_t i = 0; i < t.size(); ++i) {
    char32_t c = t[i];
    if (c >= U'A' && c <= U'Z') c += U'a' - U'A';
    if (c != complet[i]) return false;
  }
  return true;
}

// The power of ten after "1E": '+', '-' and digits, never the last character of the text.
bool litPuissancePrefixe(const std::u32string& t, size_t& i, int& p) {
  size_t j = 2;
  while (j + 1 < t.size() && (t[j] == U'+' || t[j] == U'-' || chiffreAscii(t[j]))) ++j;
  std::string run;
  for (size_t k = 2; k < j; ++k) run.push_back(static_cast<char>(t[k]));
  i = j;
  std::string_view v(run);
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  if (v.empty() || v.front() == '+') return false;
  auto [fin, ec] = std::from_chars(v.data(), v.data() + v.size(), p);
  return ec == std::errc() && fin == v.data() + v.size();
}

}  // namespace

bool PrefixeUnite(char32_t c, int& exposant) {
  switch (c) {
    case U'E': exposant = 18; return true;
    case U'P': exposant = 15; return true;
    case U'T': exposant = 12; return true;
    case U'G': exposant = 9; return true;
    case U'M': exposant = 6; return true;
    case U'k': exposant = 3; return true;
    case U'h': exposant = 2; return true;
    case U'd': exposant = -1; return true;
    case U'c': exposant = -2; return true;
    case U'm': exposant = -3; return true;
    case U'\u00B5':
    case U'\u03BC': exposant = -6; return true;
    case U'n': exposant = -9; return true;
    case U'p': exposant = -12; return true;
    case U'f': exposant = -15; return true;
    case U'a': exposant = -18; return true;
    case U'Y': exposant = 24; return true;
    case U'Z': exposant = 21; return true;
    case U'z': exposant = -21; return true;
    case U'y': exposant = -24; return true;
    default: return false;
  }
}

bool InitialeUnite(char32_t c) {
  static constexpr std::u32string_view initiales = U"ACFHJKLNPSTVWbcdghlmrst\u00B0\u03A9";
  return initiales.find(c) != std::u32string_view::npos;
}

void Tunite::SetNomUnite(std::string_view texte) {
  std::u32string t = decode(texte);
  t.erase(std::remove(t.begin(), t.end(), U' '), t.end());
  FnomUnite = encode(t);
  UniteImposee = false;
  PrefixeImpose = false;
  remetExposants();
  isCelsius = false;  // else a Celsius unit given a new text would keep showing °C
  UniteDonnee = !t.empty();
  if (t.empty()) return;

  const SymbolesUnites& sym = symboles();
  for (int k = 0; k < NbreUnitesSI; ++k)
    if (t == sym.si[k] || egalSansCasse(t, sym.complets[k])) {
      RecopieUnite(UnitesNommeesSI()[k]);
      return;
    }
  for (int k = 0; k < NbreUnitesAutres; ++k)
    if (t == sym.autres[k]) {
      RecopieUnite(UnitesNommeesAutres()[k]);
      return;
    }

  try {
    analyseFacteurs(t);
  } catch (const EUniteError&) {
    Correct = false;
    puissance = 0;
    coeffSI = 1;
    FnomUnite = encode(t);
    return;
  }
  FnomUnite = encode(t);
  for (const Tunite& u : UnitesNommeesSI())
    if (UniteEgale(u)) {
      PrefixeImpose = true;
      UniteImposee = FnomUnite != u.nomUnite() && FnomUnite != "kg";
      return;
    }
  for (const Tunite& u : UnitesNommeesAutres())
    if (UniteEgale(u)) {
      PrefixeImpose = true;
      UniteImposee = FnomUnite != u.nomUnite();
      return;
    }
}

// Factors of the text after the whole-text lookup failed; writes superscript exponents back into t.
void Tunite::analyseFacteurs(std::u32string& t) {
  const SymbolesUnites& sym = symboles();
  const size_t n = t.size();
  size_t i = 0;
  if (n >= 2 && t[0] == U'1' && t[1] == U'E') {
    int p = 0;
    if (!litPuissancePrefixe(t, i, p)) setErreurUnite();
    setPuissance(p);
  }
  bool denominateur = false;  // the first '/' puts everything after it in the denominator
  Tunite f;
  while (i < n) {
    f.Init();
    if (t[i] == U'/') {
      denominateur = true;
      if (++i == n) setErreurUnite();
    }
    size_t fin = i;
    const Tunite* u = nullptr;
    int prefixe = 0;
    if (i + 1 < n && PrefixeUnite(t[i], prefixe) && InitialeUnite(t[i + 1])) u = sym.symbole(t, i + 1, fin);
    if (u) {
      f.setPuissance(prefixe);
    } else {
      // the letter is a symbol's first letter rather than a prefix: cd, Pl
      u = sym.symbole(t, i, fin);
    }
    if (!u) setErreurUnite();
    f.PlusUnite(*u);
    i = fin;

    int exposant = 1;
    if (i < n) {
      if (t[i] == U'^') {
        if (i + 1 == n) setErreurUnite();
        ++i;
      }
      bool moins = false;
      if (t[i] == U'+' || t[i] == U'-' || t[i] == PlusExposant || t[i] == MoinsExposant) {
        if (i + 1 == n) setErreurUnite();
        moins = t[i] == U'-' || t[i] == MoinsExposant;
        if (t[i] == U'+') t[i] = PlusExposant;
        if (t[i] == U'-') t[i] = MoinsExposant;
        ++i;
      }
      if (chiffreAscii(t[i])) t[i] = ExposantsChiffres[t[i] - U'0'];
      int d = 0;
      if (chiffreExposant(t[i], d)) {
        exposant = moins ? -d : d;
        ++i;
      }
    }
    f.MulUnite('*', f, denominateur ? -exposant : exposant);
    PlusUnite(f);
    if (i + 1 < n && (t[i] == U' ' || t[i] == U'*' || t[i] == U'.')) ++i;
  }
}
