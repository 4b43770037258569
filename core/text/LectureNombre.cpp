/*
 * Turns text into doubles: plain reals, reals ending in an SI prefix letter, arithmetic
 * expressions, degrees-minutes-seconds and durations. GetFloatFormat picks the reader for a
 * format; GetFloat normalises its text, then Evaluateur parses it and hands each number to
 * LitNombrePrefixe, which ends in litReelPoint and from_chars. The low-level readers signal a bad
 * text by NaN or false, and the parsers above them turn that into EGetFloatError. The decimal
 * separator comes from reglages(), and GetFloat must rewrite the text with it before the evaluator
 * runs.
 */
#include "text/LectureNombre.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

#include "base/Reglages.h"
#include "text/DateHeure.h"
#include "text/FormatNombre.h"
#include "text/MessagesTexte.h"
#include "text/Utilitaires.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed, and would
// count as blanks.
bool estBlanc(char c) { return static_cast<unsigned char>(c) <= ' '; }
bool estChiffre(char32_t c) { return c >= U'0' && c <= U'9'; }

std::string_view sansBlancsAutour(std::string_view t) {
  while (!t.empty() && estBlanc(t.front())) t.remove_prefix(1);
  while (!t.empty() && estBlanc(t.back())) t.remove_suffix(1);
  return t;
}

// A whole real written with '.', optionally signed ('+' allowed); NaN for anything else, infinity and NaN
// texts included. A value too large gives NaN, one too small a signed zero.
double litReelPoint(std::string_view t) {
  t = sansBlancsAutour(t);
  const char* d = t.data();
  const char* f = d + t.size();
  // from_chars takes no leading '+', so it is skipped here; "+-5" is then refused because c stays
  // on the '-'.
  bool plus = d != f && *d == '+';
  if (plus) ++d;
  const char* c = (d != f && *d == '-' && !plus) ? d + 1 : d;
  // Requiring a digit or a point keeps out "inf" and "nan", which from_chars would read.
  if (c == f || !((*c >= '0' && *c <= '9') || *c == '.')) return NaN;
  double v = NaN;
  auto [p, ec] = std::from_chars(d, f, v, std::chars_format::general);
  if (p != f) return NaN;
  if (ec == std::errc::result_out_of_range) {
    // from_chars leaves the value alone: tell underflow from overflow by the written magnitude.
    std::string_view n(c, static_cast<size_t>(f - c));
    size_t e = n.find_first_of("eE");
    // With an exponent its sign decides: 1E-400 gives 0 and 1E400 gives NaN. Without one, an
    // integer part made of zeros means the value was too small.
    bool petit = e != n.npos ? (e + 1 < n.size() && n[e + 1] == '-')
                             : n.substr(0, n.find('.')).find_first_not_of('0') == n.npos;
    return petit ? (*d == '-' ? -0.0 : 0.0) : NaN;
  }
  return ec == std::errc() ? v : NaN;
}

// A real whose decimal separator is sep (the user's one); the other notation is refused as the locale's
// conversion would.
double litReelSeparateur(std::string_view t, char sep) {
  if (sep == '.') return litReelPoint(t);
  if (t.find('.') != t.npos) return NaN;
  std::string s(t);
  // Just the first separator becomes a point: in "1,2,3" the second comma stops from_chars early
  // and the text is refused.
  size_t p = s.find(sep);
  if (p != s.npos) s[p] = '.';
  return litReelPoint(s);
}

// A whole signed integer (blanks around allowed); false when it is not one.
bool litEntier(std::string_view t, long long& n) {
  t = sansBlancsAutour(t);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (t.empty() || t.front() == '+') return false;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  // Overflow and trailing characters both fail, but "12x" has already stored 12 in n: the caller
  // must not use n after false.
  return ec == std::errc() && p == t.data() + t.size();
}

long long entierOuErreur(std::string_view t) {
  long long n = 0;
  if (!litEntier(t, n)) throw EGetFloatError(MsgNombreMalEcrit);
  return n;
}

struct PrefixeSupplementaire {
  std::string_view lettre, exposant;
};
constexpr std::array<PrefixeSupplementaire, 4> PrefixesSupplementaires = {
    {{"c", "E-2"}, {"d", "E-1"}, {"h", "E+2"}, {"\u03BC", "E-6"}}};

// Byte length of the final prefix letter and its exponent text; 0 when the text ends with none.
size_t prefixeFinal(std::string_view t, std::string_view& exposant) {
  // LettresPrefixe goes first, so the supplementary table serves only for endings it does not
  // match. When 0 is returned exposant is left as it was, so callers test the length.
  for (int c = yocto; c <= yotta; ++c) {
    std::string_view l = LettresPrefixe[c];
    if (c != nulle && t.ends_with(l)) {
      exposant = ExposantCoefUnite[c];
      return l.size();
    }
  }
  for (const auto& p : PrefixesSupplementaires)
    if (t.ends_with(p.lettre)) {
      exposant = p.exposant;
      return p.lettre.size();
    }
  return 0;
}

constexpr char32_t Moins = U'-';
// Counts pending operands, not nesting: 1+2*3^4 holds four values at once, while ((((5)))) holds
// one. That is why the parentheses have their own limit.
constexpr int PileMax = 10;
constexpr int ProfondeurMax = 100;  // parentheses; deeper texts are refused before the machine stack suffers
constexpr size_t LongueurIdentMax = 32;

// Recursive descent over the prepared text; every value goes through a small bounded stack.
class Evaluateur {
public:
  Evaluateur(const std::u32string& t, char32_t sep) : t_(t), sep_(sep) {}

  // A complete expression leaves exactly one value on the stack. Text left over, as in "2)" or
  // "2(3)", is an error: there is no implied product.
  double evalue() {
    expression();
    if (pos_ != t_.size()) throw EGetFloatError(MsgNombreMalEcrit);
    return depile();
  }

private:
  // A reference: the text must outlive the evaluator. As pos_ only moves forward, one object reads
  // one text once.
  const std::u32string& t_;
  char32_t sep_;
  size_t pos_ = 0;
  std::array<double, PileMax> pile_{};
  int nPile_ = 0;
  int profondeur_ = 0;

  // 0 marks the end of the text; it cannot be confused with a character because GetFloat has
  // removed control characters. The multiplication dots count as '*', so a displayed 1,2·10³ can
  // be read back.
  char32_t courant() const {
    if (pos_ >= t_.size()) return 0;
    char32_t c = t_[pos_];
    return (c == U'\u00B7' || c == U'\u2219' || c == U'\u22C5') ? U'*' : c;
  }
  void empile(double v) {
    if (nPile_ >= PileMax) throw EGetFloatError(MsgExpressionTropCompliquee);
    pile_[nPile_++] = v;
  }
  double depile() {
    if (nPile_ == 0) throw EGetFloatError(MsgErreurInterne);
    return pile_[--nPile_];
  }
  void operation(char32_t op) {
    // The right operand was pushed last, so it comes off first: 7-2 pops 2, then 7. Dividing by
    // zero does not throw; it gives an infinity or NaN that GetFloat deals with.
    double b = depile(), a = depile();
    switch (op) {
      case U'+': empile(a + b); break;
      case U'-': empile(a - b); break;
      case U'*': empile(a * b); break;
      case U'/': empile(a / b); break;
      default: empile(std::pow(a, b)); break;
    }
  }

  void expression() {
    char32_t c = courant();
    bool oppose = c == Moins;
    if (c == U'+' || c == Moins) ++pos_;
    terme();
    // The leading sign applies to the whole first term, after its powers: -2^2 gives -4.
    if (oppose) empile(-depile());
    while ((c = courant()) == U'+' || c == Moins) {
      ++pos_;
      terme();
      operation(c);
    }
  }
  void terme() {
    facteur();
    char32_t c;
    while ((c = courant()) == U'*' || c == U'/') {
      ++pos_;
      facteur();
      operation(c);
    }
  }
  void facteur() {
    primaire();
    // Powers group from the left: 2^3^2 is (2^3)^2 = 64.
    while (courant() == U'^') {
      ++pos_;
      primaire();
      operation(U'^');
    }
  }
  static bool lettrePi(char32_t c) {
    return c == U'P' || c == U'p' || c == U'I' || c == U'i' || c == U'π' || c == U'Π';
  }
  void primaire() {
    char32_t c = courant();
    if (c == U'P' || c == U'p' || c == U'π' || c == U'Π') {
      std::u32string nom;
      while (lettrePi(courant())) {
        if (nom.size() >= LongueurIdentMax) throw EGetFloatError(MsgIdentificateurTropLong);
        char32_t l = courant();
        // Case is folded letter by letter, so "pi", "Pi" and "PI" all compare equal to the one
        // accepted spelling.
        nom += l == U'p' ? U'P' : l == U'i' ? U'I' : l == U'π' ? U'Π' : l;
        ++pos_;
      }
      if (nom != U"PI" && nom != U"Π") throw EGetFloatError(MsgPi);
      empile(std::numbers::pi);
    } else if (estChiffre(c) || c == U'+' || c == Moins || c == U'.') {
      // After an operator a sign belongs to the number: 2^-3 works, but 2*-(3) fails because the
      // sign has no digits after it.
      nombre();
    } else {
      // The end of the text lands here too, so "2+" reports a missing opening parenthesis.
      if (c != U'(') throw EGetFloatError(MsgManqueParentheseOuvrante);
      if (++profondeur_ > ProfondeurMax) throw EGetFloatError(MsgExpressionTropCompliquee);
      ++pos_;
      expression();
      c = courant();
      // Closing parentheses may be left out at the end of the text: 2*(3+4 gives 14.
      if (c == U')') ++pos_;
      else if (c != 0) throw EGetFloatError(MsgManqueParentheseFermante);
      --profondeur_;
    }
  }
  void nombre() {
    std::string texte;
    // Copies the raw character, not the one courant() may have translated. There is no bounds
    // check: call it only after courant() returned something other than 0.
    auto prend = [&] {
      AjouteUtf8(texte, t_[pos_]);
      ++pos_;
    };
    auto chiffres = [&] {
      while (estChiffre(courant())) prend();
    };
    if (courant() == U'+' || courant() == Moins) prend();
    chiffres();
    if (courant() == sep_) {
      prend();
      chiffres();
    }
    // E is tested before the prefixes, so after digits it starts an exponent. At most one prefix
    // letter is taken; whatever follows it is left to the callers.
    char32_t c = courant();
    if (c == U'E' || c == U'e') {
      prend();
      if (courant() == U'+' || courant() == Moins) prend();
      chiffres();
    } else if (c != 0 && dansEnsemble(CarPrefixesEtendus, c)) {
      prend();
    }
    double v;
    if (!LitNombrePrefixe(texte, v)) throw EGetFloatError(MsgNombreMalEcrit);
    empile(v);
  }
};

// Superscript digits and signs become '^' and ASCII: 10⁻³ -> 10^-3, 2³·4² -> 2^3·4^2.
std::u32string exposantsEnPuissances(const std::u32string& t) {
  std::u32string r;
  r.reserve(t.size() + 4);
  bool suite = false;
  for (char32_t c : t) {
    int chiffre = ChiffreExposant(c);
    if (chiffre >= 0) {
      // One '^' per run of superscripts: 10²³ becomes 10^23. A superscript sign opens the run
      // itself, and suite then keeps its digits from adding another.
      if (!suite) r += U'^';
      r += static_cast<char32_t>(U'0' + chiffre);
      suite = true;
    } else if (c == U'⁻' || c == U'⁺') {
      r += U'^';
      r += c == U'⁻' ? U'-' : U'+';
      suite = true;
    } else {
      r += c;
      suite = false;
    }
  }
  return r;
}

}  // namespace

// Inner blanks go as well: "1 234" becomes 1234. UTF-8 sequences stay whole, as their bytes are
// all above ' '.
void SupprimeBlancs(std::string& texte) { std::erase_if(texte, estBlanc); }

void PrefixeSIVersExposant(std::string& texte) {
  std::string_view exposant;
  size_t n = prefixeFinal(texte, exposant);
  if (n > 0) texte.replace(texte.size() - n, n, exposant);
}

void PrefixeSIVersExposantNombre(std::string& texte) {
  std::string_view exposant;
  size_t n = prefixeFinal(texte, exposant);
  if (n > 0 && texte.size() > n) {
    // Unlike PrefixeSIVersExposant, this one needs a digit just before the letter, so a word that
    // merely ends in a prefix letter is left alone.
    char avant = texte[texte.size() - n - 1];
    if (avant >= '0' && avant <= '9') texte.replace(texte.size() - n, n, exposant);
  }
}

bool LitNombrePrefixe(std::string_view t, double& valeur) {
  valeur = NaN;
  std::string s(t);
  SupprimeBlancs(s);
  if (s.empty()) return false;
  char sep = reglages().SeparateurDecimal;
  char c = s.front();
  if (c == ',' || c == '.') {
    // A leading mark of either kind is accepted: with ',' as separator ".5" becomes "0,5". Further
    // on, the wrong mark is refused by litReelSeparateur.
    s.front() = sep;
    s.insert(0, 1, '0');
  } else if (c == 'E' || c == 'e') {
    // A bare power of ten gets its mantissa: E3 is read as 1E3.
    s.insert(0, 1, '1');
  } else if (!(c == '+' || c == '-' || (c >= '0' && c <= '9'))) {
    return false;
  }
  PrefixeSIVersExposant(s);
  valeur = litReelSeparateur(s, sep);
  return !std::isnan(valeur);
}

double StrToFloatPoint(std::string_view t) {
  size_t v = t.find(',');
  if (v == t.npos) return litReelPoint(t);
  // Short texts are patched on the stack, without an allocation. Only the first comma becomes a
  // point, so "1,234.5" yields NaN.
  char tampon[64];
  if (t.size() <= sizeof tampon) {
    std::copy(t.begin(), t.end(), tampon);
    tampon[v] = '.';
    return litReelPoint(std::string_view(tampon, t.size()));
  }
  std::string s(t);
  s[v] = '.';
  return litReelPoint(s);
}

double GetFloat(std::string_view texte) {
  std::string s(texte);
  SupprimeBlancs(s);
  std::u32string t = exposantsEnPuissances(VersUtf32(s));
  if (t.empty()) throw EGetFloatError(MsgExpressionVide);
  char32_t sep = static_cast<unsigned char>(reglages().SeparateurDecimal);
  for (char32_t& c : t) {
    // Both marks are brought to the user's separator, the only one nombre() looks for.
    if (sep == U'.' && c == U',') c = U'.';
    else if (sep != U'.' && c == U'.') c = sep;
  }
  double v = Evaluateur(t, sep).evalue();
  // The caller gets NaN for a result such as 1/0: a well-formed expression without a finite value
  // raises no exception.
  return std::isinf(v) ? NaN : v;
}

double DegreMinSecVersDecimal(std::string_view degres, std::string_view minutes, std::string_view secondes) {
  degres = sansBlancsAutour(degres);
  bool negatif = !degres.empty() && degres.front() == '-';
  // The sign is set aside and applied to the total: "-1", 30, 0 gives -(1 + 0.5) = -1.5, and "-0"
  // keeps its sign, which an integer would lose.
  if (negatif) degres.remove_prefix(1);
  double d = static_cast<double>(entierOuErreur(degres));
  double m = static_cast<double>(entierOuErreur(minutes));
  double r = d + m / 60 + StrToFloatPoint(secondes) / 3600;
  return negatif ? -r : r;
}

double DegreMinSecTexteVersDecimal(std::string_view texte) {
  std::string s(texte);
  SupprimeBlancs(s);
  std::u32string t = VersUtf32(s);
  bool negatif = !t.empty() && t.front() == U'-';
  if (!t.empty() && (t.front() == U'-' || t.front() == U'+')) t.erase(0, 1);
  // Two apostrophes stand for the seconds symbol. They must be merged before the search below,
  // which refuses a repeated symbol.
  if (t.find(U'"') == t.npos) {
    size_t p = t.find(U"''");
    if (p != t.npos) {
      t[p] = U'"';
      t.erase(p + 1, 1);
    }
  }
  // Fields in the order degrees, minutes, seconds; each ends at its symbol, the text after the last symbol
  // is the next field.
  constexpr std::array<char32_t, 3> symboles = {U'°', U'\'', U'"'};
  std::array<std::u32string, 3> champs;
  std::array<bool, 3> present{};
  size_t debut = 0;
  int suivant = 0;  // first field that may still come
  // For 12°30 the degrees end at their symbol and the rest, 30, falls to the minutes. A field may
  // be skipped, as in 12°36". Symbols out of order leave a symbol inside a field, which the digit
  // check refuses.
  for (int k = 0; k < 3; ++k) {
    size_t p = t.find(symboles[k], debut);
    if (p == t.npos) continue;
    if (t.find(symboles[k], p + 1) != t.npos) throw EGetFloatError(MsgNombreMalEcrit);
    champs[k] = t.substr(debut, p - debut);
    present[k] = true;
    debut = p + 1;
    suivant = k + 1;
  }
  if (debut < t.size()) {
    if (suivant > 2) throw EGetFloatError(MsgNombreMalEcrit);
    champs[suivant] = t.substr(debut);
    present[suivant] = true;
  }
  int dernier = -1;
  for (int k = 0; k < 3; ++k)
    if (present[k]) dernier = k;
  if (dernier < 0) throw EGetFloatError(MsgNombreMalEcrit);
  constexpr std::array<double, 3> diviseurs = {1, 60, 3600};
  double r = 0;
  for (int k = 0; k <= dernier; ++k) {
    if (!present[k]) continue;
    std::string champ;
    for (char32_t c : champs[k]) {
      bool separateur = c == U'.' || c == U',';
      // Decimals are allowed in the last field alone: 12°30.5' is read, 12.5°30' is refused.
      if (!estChiffre(c) && !(separateur && k == dernier)) throw EGetFloatError(MsgNombreMalEcrit);
      champ += separateur ? '.' : static_cast<char>(c);
    }
    double v = litReelPoint(champ);
    if (std::isnan(v)) throw EGetFloatError(MsgNombreMalEcrit);
    r += v / diviseurs[k];
  }
  return negatif ? -r : r;
}

double LongueDureeVersSecondes(std::string_view texte) {
  std::string s(texte);
  SupprimeBlancs(s);
  std::string_view reste = s;
  bool avecJours = false;
  long long jours = 0;
  size_t j = reste.find('j');
  if (j != reste.npos) {
    avecJours = true;
    // The reset matters: litEntier may have stored a value before refusing the text.
    if (!litEntier(reste.substr(0, j), jours)) jours = 0;
    reste.remove_prefix(j + 1);
  }
  size_t deuxPoints = static_cast<size_t>(std::count(reste.begin(), reste.end(), ':'));
  if (!avecJours && deuxPoints == 0) {
    double v = StrToFloatPoint(reste);
    if (std::isnan(v)) throw EGetFloatError(MsgNombreMalEcrit);
    return v;
  }
  std::array<long long, 3> hms{};  // hours, minutes, seconds
  // A single colon means minutes:seconds without days, but hours:minutes after them: 5:30 is 330
  // s, 1j5:30 is 86400 + 18000 + 1800 = 106200 s.
  int k = (avecJours || deuxPoints >= 2) ? 0 : 1;
  for (; k < 3; ++k) {
    size_t p = reste.find(':');
    if (k == 2 || p == reste.npos) {
      // An empty end counts as 0, so "1j" is 86400 s. The seconds take all that remains, so a
      // fourth field fails as a malformed integer.
      hms[k] = reste.empty() ? 0 : entierOuErreur(reste);
      break;
    }
    hms[k] = entierOuErreur(reste.substr(0, p));
    reste.remove_prefix(p + 1);
  }
  return static_cast<double>(jours) * 86400 + static_cast<double>(hms[0]) * 3600 +
         static_cast<double>(hms[1]) * 60 + static_cast<double>(hms[2]);
}

double GetFloatFormat(std::string_view texte, TnombreFormat format) {
  switch (format) {
    case fLongueDuree: return LongueDureeVersSecondes(texte);
    case fDateTime:
    case fDate:
    case fTime: return TexteVersDateHeure(texte, format);
    default: break;
  }
  std::string s(texte);
  // The first colon becomes the degree symbol and the second the minute symbol: 12:30:36 is read
  // as 12 + 30/60 + 36/3600 = 12.51. Durations and dates have returned by now, as they read colons
  // their own way.
  for (std::string_view symbole : {"°", "'"}) {
    size_t p = s.find(':');
    if (p != s.npos) s.replace(p, 1, symbole);
  }
  if (s.find_first_of("'\"") != s.npos || s.find("°") != s.npos) return DegreMinSecTexteVersDecimal(s);
  return GetFloat(s);
}
