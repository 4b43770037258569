#include "text/Utilitaires.h"

#include <chrono>
#include <ctime>

#include "base/Reglages.h"

namespace {
// Bytes of the character at i and its code point; an invalid byte is one character U+FFFD.
size_t caractere(std::string_view s, size_t i, char32_t& cp) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  cp = U'\uFFFD';
  if (n < 0 || i + static_cast<size_t>(n) >= s.size()) return 1;
  char32_t v = n == 0 ? c : c & (0x3F >> n);
  for (int k = 1; k <= n; ++k) {
    unsigned char d = static_cast<unsigned char>(s[i + k]);
    if ((d >> 6) != 2) return 1;
    v = (v << 6) | (d & 0x3F);
  }
  if (v > 0x10FFFF) return 1;
  cp = v;
  return static_cast<size_t>(n) + 1;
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
  std::erase_if(texte, [](char ch) {
    unsigned char c = static_cast<unsigned char>(ch);
    return c <= ' ' || c > 'z';
  });
}

int NbreOccurrences(std::string_view texte, std::string_view partie) {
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
  auto ms = duration_cast<milliseconds>(maintenant.time_since_epoch()).count() % 1000;
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + static_cast<double>(ms) / 1000.0;
}

double SecondesDepuis(double heureDuJour) { return HeureDuJour() - heureDuJour; }
