/*
 * Turns a page into plain text in one forward pass, with no tree of elements. TexteHtml copies
 * ordinary characters, hands each '&' to reference, and treats each '<' as a comment or a tag.
 * Anything left unclosed at the end drops the rest of the page, so the index always moves on and
 * the loop ends. PremiereLigne then picks a line out of such a text, skipping the blank ones that
 * the block tags produce.
 */
#include "serie/TexteHtml.h"

#include <array>
#include <charconv>
#include <cstdint>

namespace {

char minuscule(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only a is put in lower case: b must already be so, as the tag name is in TexteHtml.
bool egalSansCasse(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (minuscule(a[i]) != b[i]) return false;
  return true;
}

// Zero, surrogates and codes above 0x10FFFF become the replacement character, so the output stays
// valid UTF-8. Each branch adds one lead byte and the 6-bit groups that follow: 0xE9 gives C3 A9,
// 0x20AC gives E2 82 AC.
void ajouteUtf8(std::string& s, std::uint32_t c) {
  if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
}

struct Tentite {
  std::string_view nom;
  std::uint32_t code;
};
constexpr std::array<Tentite, 9> Entites = {{{"amp", '&'},
                                             {"lt", '<'},
                                             {"gt", '>'},
                                             {"quot", '"'},
                                             {"apos", '\''},
                                             {"nbsp", 0xA0},
                                             {"deg", 0xB0},
                                             {"micro", 0xB5},
                                             {"eacute", 0xE9}}};

// A character reference at p (on '&'): its length, 0 when it is none of the known ones.
size_t reference(std::string_view s, size_t p, std::string& sortie) {
  const size_t fin = s.find(';', p + 1);
  // The name between '&' and ';' is thus at most 11 characters, and a distant semicolon in
  // ordinary text is not taken for the end of a reference.
  if (fin == s.npos || fin - p > 12) return 0;
  const std::string_view corps = s.substr(p + 1, fin - p - 1);
  if (corps.size() > 1 && corps[0] == '#') {
    const bool hexa = corps[1] == 'x' || corps[1] == 'X';
    // "&#176;" and "&#xB0;" both give 176, the first read from "176" in base 10, the second from
    // "B0" in base 16.
    const std::string_view chiffres = corps.substr(hexa ? 2 : 1);
    std::uint32_t c = 0;
    const auto r = std::from_chars(chiffres.data(), chiffres.data() + chiffres.size(), c, hexa ? 16 : 10);
    // Stray characters and numbers beyond 32 bits are refused before sortie is touched, so the
    // caller can still copy the '&' as it is.
    if (chiffres.empty() || r.ec != std::errc() || r.ptr != chiffres.data() + chiffres.size()) return 0;
    ajouteUtf8(sortie, c);
    return fin - p + 1;
  }
  for (const Tentite& e : Entites)
    if (corps == e.nom) {
      ajouteUtf8(sortie, e.code);
      return fin - p + 1;
    }
  return 0;
}

// elements whose content is not text of the page
constexpr std::array<std::string_view, 5> Caches = {"script", "style", "head", "title", "noscript"};
// elements that begin or end a line
constexpr std::array<std::string_view, 16> Blocs = {"br", "p", "div", "tr", "li", "h1", "h2", "h3",
                                                     "h4", "h5", "h6", "table", "pre", "ul", "ol", "body"};

}  // namespace

std::string TexteHtml(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '&') {
      const size_t n = reference(s, i, r);
      if (n) {
        i += n;
        continue;
      }
      r += c;
      ++i;
      continue;
    }
    if (c != '<') {
      r += c;
      ++i;
      continue;
    }
    // a comment, a declaration or a tag
    if (s.substr(i, 4) == "<!--") {
      const size_t f = s.find("-->", i + 4);
      i = f == s.npos ? s.size() : f + 3;
      continue;
    }
    const size_t fermeture = s.find('>', i + 1);
    if (fermeture == s.npos) break;  // a tag cut off: the rest is not text
    size_t d = i + 1;
    const bool fin = d < fermeture && s[d] == '/';
    if (fin) ++d;
    size_t f = d;
    // The name stops at the first other character: "<br/>" gives "br", and "<!DOCTYPE html>" gives
    // an empty name that matches no table and is simply dropped.
    while (f < fermeture && ((s[f] >= 'a' && s[f] <= 'z') || (s[f] >= 'A' && s[f] <= 'Z') || (s[f] >= '0' && s[f] <= '9')))
      ++f;
    std::string nom(s.substr(d, f - d));
    for (char& x : nom) x = minuscule(x);
    i = fermeture + 1;
    bool cache = false;
    for (std::string_view e : Caches) cache = cache || (!fin && nom == e);
    // A self-closed element has no content, so nothing is skipped after it.
    if (cache && s[fermeture - 1] != '/') {
      // up to the matching end tag, whatever the content holds
      size_t k = s.find("</", i);
      while (k != s.npos && !egalSansCasse(s.substr(k + 2, nom.size()), nom)) k = s.find("</", k + 2);
      // Without a matching end tag the rest of the page is dropped.
      const size_t g = k == s.npos ? s.npos : s.find('>', k);
      i = g == s.npos ? s.size() : g + 1;
      continue;
    }
    // Opening and end tags both count: "<p>a</p>" gives a new line, "a" and another new line,
    // while "<b>" adds nothing.
    for (std::string_view e : Blocs)
      if (nom == e) {
        r += '\n';
        break;
      }
  }
  return r;
}

// The result is a view into texte, valid as long as the caller's text is.
std::string_view PremiereLigne(std::string_view texte) {
  size_t p = 0;
  while (p < texte.size()) {
    size_t f = texte.find_first_of("\r\n", p);
    if (f == texte.npos) f = texte.size();
    const std::string_view l = texte.substr(p, f - p);
    for (char c : l)
      if (static_cast<unsigned char>(c) > 32) return l;
    p = f + 1;
  }
  return {};
}
