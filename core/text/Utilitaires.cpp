/*
 * Shared helpers for UTF-8 text, key filtering, name and number tests, and time of day. Character
 * work goes through one decoder, which replaces a bad byte by U+FFFD and moves on, so lengths
 * count code points and malformed text still ends. Key filters report a refused key by setting it
 * to 0.
 */
#include "text/Utilitaires.h"

#include <chrono>
#include <ctime>

#include "base/Reglages.h"

// Needs i below s.size(). The lead byte gives the number of following bytes and its own payload
// bits, then each follower adds six: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9 (é). A failure
// advances one byte only, so a valid character just after it is still found.
char32_t LitUtf8(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int n;
  char32_t c, min;
  if (b0 >= 0xC2 && b0 <= 0xDF) { n = 1; c = b0 & 0x1F; min = 0x80; }
  else if (b0 >= 0xE0 && b0 <= 0xEF) { n = 2; c = b0 & 0x0F; min = 0x800; }
  else if (b0 >= 0xF0 && b0 <= 0xF4) { n = 3; c = b0 & 0x07; min = 0x10000; }
  else { ++i; return 0xFFFD; }
  if (i + n >= s.size()) { ++i; return 0xFFFD; }
  for (int k = 1; k <= n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) { ++i; return 0xFFFD; }
    c = (c << 6) | (b & 0x3F);
  }
  // Refuses overlong forms (E0 80 80 would give 0, below 0x800), surrogates and values above the
  // Unicode limit.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) { ++i; return 0xFFFD; }
  i += n + 1;
  return c;
}

namespace {
// Bytes of the character at i and its code point; an invalid byte is one character U+FFFD.
size_t caractere(std::string_view s, size_t i, char32_t& cp) {
  const size_t debut = i;
  cp = LitUtf8(s, i);
  return i - debut;
}

// Byte offset of the n-th character, or npos when the text has fewer; the count of characters in compte.
size_t positionCaractere(std::string_view t, int n, size_t* compte = nullptr) {
  size_t i = 0;
  char32_t cp;
  for (int k = 0; k < n; ++k) {
    if (i >= t.size()) {
      if (compte) *compte = static_cast<size_t>(k);
      return t.npos;
    }
    i += caractere(t, i, cp);
  }
  return i;
}
}  // namespace

std::u32string VersUtf32(std::string_view s) {
  std::u32string r;
  r.reserve(s.size());
  char32_t cp;
  for (size_t i = 0; i < s.size();) {
    i += caractere(s, i, cp);
    r += cp;
  }
  return r;
}

void AjouteUtf8(std::string& t, char32_t c) {
  if (c < 0x80) {
    t += static_cast<char>(c);
  } else if (c < 0x800) {
    t += static_cast<char>(0xC0 | (c >> 6));
    t += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    t += static_cast<char>(0xE0 | (c >> 12));
    t += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    t += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x110000) {
    t += static_cast<char>(0xF0 | (c >> 18));
    t += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    t += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    t += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void FiltreToucheReel(char32_t& touche) {
  // Either decimal key becomes the user's separator before the set is tested. The cast stops a
  // negative char from becoming a huge code point.
  if (touche == U',' || touche == U'.') touche = static_cast<unsigned char>(reglages().SeparateurDecimal);
  if (!dansEnsemble(CarToucheReel, touche)) touche = 0;
}

void FiltreToucheEntier(char32_t& touche) {
  if (!dansEnsemble(CarToucheEntier, touche)) touche = 0;
}

bool isLettre(char32_t c) {
  return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || dansEnsemble(CarLettresGrecques, c);
}

bool isCaractereNom(char32_t c) { return isLettre(c) || dansEnsemble(CarNomSuite, c); }

bool isLigneNumerique(std::string_view texte) {
  bool nombre = false;
  char32_t precedent = 0;
  for (char32_t c : VersUtf32(texte)) {
    // A prefix letter counts only directly after a digit. An empty text, or one made of separators
    // alone, ends with false.
    if (dansEnsemble(CarNombreSexa, c) ||
        (dansEnsemble(CarPrefixes, c) && dansEnsemble(CarChiffres, precedent))) {
      nombre = true;
    } else if (!dansEnsemble(CarSeparateurs, c)) {
      return false;
    }
    precedent = c;
  }
  return nombre;
}

void SupprimeNonAscii(std::string& texte) {
  // The upper bound also drops braces, the bar, the tilde and every byte of a multibyte character.
  std::erase_if(texte, [](char ch) {
    unsigned char c = static_cast<unsigned char>(ch);
    return c <= ' ' || c > 'z';
  });
}

int NbreOccurrences(std::string_view texte, std::string_view partie) {
  // An empty part would match at the same position for ever. Matches do not overlap: "aaa" holds
  // "aa" once.
  if (partie.empty()) return 0;
  int n = 0;
  for (size_t p = texte.find(partie); p != texte.npos; p = texte.find(partie, p + partie.size())) ++n;
  return n;
}

std::string AjusteLongueur(std::string_view texte, int n, char32_t c) {
  if (n <= 0) return {};
  size_t compte = 0;
  size_t p = positionCaractere(texte, n, &compte);
  if (p != texte.npos) return std::string(texte.substr(0, p));
  std::string r(texte);
  // Reached only when the text is too short: "é" adjusted to 3 has compte 1 and gets two more
  // characters.
  for (size_t k = compte; k < static_cast<size_t>(n); ++k) AjouteUtf8(r, c);
  return r;
}

std::string AjusteLongueurBlanc(std::string_view texte, int n) { return AjusteLongueur(texte, n, U' '); }

std::string EnleveCte(std::string_view texte) {
  if (texte.find("Cte:") == texte.npos) return std::string(texte);
  size_t p = positionCaractere(texte, 4);
  return p == texte.npos ? std::string() : std::string(texte.substr(p));
}

double HeureDuJour() {
  using namespace std::chrono;
  auto maintenant = system_clock::now();
  std::time_t t = system_clock::to_time_t(maintenant);
  std::tm local{};
  localtime_r(&t, &local);
  // Milliseconds come from the clock itself, since the broken-down local time stops at whole
  // seconds.
  auto ms = duration_cast<milliseconds>(maintenant.time_since_epoch()).count() % 1000;
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + static_cast<double>(ms) / 1000.0;
}

// The start must be a HeureDuJour value of the same local day, as the count restarts at midnight.
double SecondesDepuis(double heureDuJour) { return HeureDuJour() - heureDuJour; }
