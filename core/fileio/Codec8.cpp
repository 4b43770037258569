/*
 * Converts text between UTF-8 and two single-byte encodings, and checks that bytes are well-formed
 * UTF-8. The two byte-to-character functions are the base of both directions: decoding copies from
 * UTF-8 tables built from them, and encoding searches sorted inverse lists built from them too.
 * These tables and lists are made on first use and then shared by later calls. A change to a
 * byte's meaning therefore reaches reading and writing together, but the limits below which bytes
 * are copied as ASCII are separate constants and must be kept in step.
 */
#include "fileio/Codec8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "text/Utilitaires.h"

bool EstUtf8Valide(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    // eight ASCII bytes at a time: a large table is mostly ASCII
    if (std::uint64_t mot; i + 8 <= s.size() && (std::memcpy(&mot, s.data() + i, 8), (mot & 0x8080808080808080u) == 0)) {
      i += 8;
      continue;
    }
    if (static_cast<unsigned char>(s[i]) < 0x80) { ++i; continue; }
    if (s.substr(i, 3) == "\xEF\xBF\xBD") { i += 3; continue; }  // a real U+FFFD is valid
    // LitUtf8 moves i past what it read. It returns U+FFFD for bytes it cannot read, and since a
    // real U+FFFD was stepped over just above, that value can only mean malformed input here.
    if (LitUtf8(s, i) == 0xFFFD) return false;
  }
  return true;
}

namespace {

// Indexed by the byte less 0x80. The entries equal to their own byte, such as 0x0081, are the ones
// Windows-1252 leaves undefined.
constexpr std::array<char32_t, 32> Cp1252Haut = {
  0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes 123 to 188 of the program's table; 0 means the Latin-1 character of the same code.
constexpr std::array<char32_t, 66> AnsiMilieu = {
  U'a', U'b', 0x03C3, U'c', U'd',                                          // 123-127
  0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03BB,  // 128-136 α β χ δ ε φ γ η λ
  0x2030,                                                                  // 137 ‰
  0x03BD, 0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C9,                  // 138-144 ν π θ ρ σ τ ω
  0x2018, 0x2019,                                                          // 145 146 ‘ ’
  0x03BE, 0x03C8, 0x03B6,                                                  // 147-149 ξ ψ ζ
  0x0394, 0x03A6, 0x0393, 0x039B, 0x03A0, 0x0398, 0x03A3, 0x03A9, 0x039E, 0x03A8,  // 150-159
  0, 0, 0, 0,                                                              // 160-163
  0x00B3, 0x2074, 0, 0, 0, 0x2075, 0x207B, 0, 0x2076, 0x2077, 0x2078,      // 164-174 ³ ⁴ ⁵ ⁻ ⁶ ⁷ ⁸
  0, 0, 0, 0, 0, 0, 0x03BC, 0, 0, 0x207A, 0, 0x2070, 0, 0x2079};           // 175-188 μ ⁺ ⁰ ⁹

// UTF-8 form of each byte, built once: a decoded line is then a run of table copies.
struct TTableUtf8 {
  // Four bytes hold the longest UTF-8 sequence; longueur tells how many of them count, as there is
  // no end mark.
  std::array<std::array<char, 4>, 256> octets{};
  std::array<unsigned char, 256> longueur{};
  explicit TTableUtf8(char32_t (*decode)(unsigned char)) {
    for (int b = 0; b < 256; ++b) {
      std::string s;
      char32_t c = decode(static_cast<unsigned char>(b));
      // A character of 0 marks a byte to drop: its length stays 0 and Decode appends nothing for
      // it. Byte 0 is let through so that it is not mistaken for a dropped one.
      if (c != 0 || b == 0) AjouteUtf8(s, c);
      longueur[b] = static_cast<unsigned char>(s.size());
      std::copy(s.begin(), s.end(), octets[b].begin());
    }
  }
};

const TTableUtf8& TableAnsi() {
  static const TTableUtf8 t(DecodeOctetAnsi);
  return t;
}
const TTableUtf8& TableCp1252() {
  static const TTableUtf8 t(DecodeOctetCp1252);
  return t;
}

// Alternates between runs below limiteAscii, copied as they are, and runs from it upwards, copied
// from the table. The limit must not be above the first byte that differs from ASCII: 0x80 for
// Windows-1252, but 123 for the program's table, where '{' reads as 'a'. octets must not point
// into sortie, which is cleared first.
void Decode(std::string_view octets, std::string& sortie, const TTableUtf8& t, unsigned char limiteAscii) {
  sortie.clear();
  sortie.reserve(octets.size() + octets.size() / 8);
  std::size_t i = 0;
  const std::size_t n = octets.size();
  while (i < n) {
    std::size_t j = i;
    while (j < n && static_cast<unsigned char>(octets[j]) < limiteAscii) ++j;
    sortie.append(octets.data() + i, j - i);
    for (i = j; i < n && static_cast<unsigned char>(octets[i]) >= limiteAscii; ++i) {
      const auto b = static_cast<unsigned char>(octets[i]);
      sortie.append(t.octets[b].data(), t.longueur[b]);
    }
  }
}

// Characters above U+00FF that have a byte, sorted by character.
using TPaire = std::pair<char32_t, unsigned char>;
// Each table has its own static list, filled on the first call with that value of ansi; decode is
// not looked at again afterwards, so the two arguments must always be paired the same way.
const std::vector<TPaire>& InverseHaut(char32_t (*decode)(unsigned char), bool ansi) {
  auto construit = [&] {
    std::vector<TPaire> v;
    for (int b = 0; b < 256; ++b) {  // bytes below 128 are ASCII in the program's table too (σ is 142, not 125)
      char32_t c = decode(static_cast<unsigned char>(b));
      if (c > 0xFF && !(ansi && b < 128)) v.emplace_back(c, static_cast<unsigned char>(b));
    }
    if (ansi) v.emplace_back(0x03BA, 'k');  // κ has no byte of its own
    // Pairs sort by character and then by byte, so if two bytes gave the same character, unique
    // would keep the lower one. The order is also what the binary searches rely on.
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end(), [](auto& a, auto& b) { return a.first == b.first; }), v.end());
    return v;
  };
  if (ansi) {
    static const std::vector<TPaire> va = construit();
    return va;
  }
  static const std::vector<TPaire> vc = construit();
  return vc;
}

template <class FEncode, class FDecode>
std::string Encode(std::string_view texte, std::size_t* perdus, FEncode encode, FDecode decode) {
  std::string s;
  s.reserve(texte.size());
  std::size_t i = 0;
  while (i < texte.size()) {
    const auto b = static_cast<unsigned char>(texte[i]);
    if (b < 0x7B) {  // ASCII below '{' is the same in every table
      s.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    // One character, whatever its length in UTF-8, becomes exactly one byte; LitUtf8 advances i.
    char32_t c = LitUtf8(texte, i);
    unsigned char o = encode(c);
    s.push_back(static_cast<char>(o));
    // Loss is found by decoding the byte again. In the program's table '{' is written as 123 and
    // reads back as 'a', so it counts. The micro sign returns as the Greek mu, which looks the
    // same and is not counted.
    if (perdus && decode(o) != c && !(c == 0x00B5 && decode(o) == 0x03BC)) ++*perdus;
  }
  return s;
}

}  // namespace

char32_t DecodeOctetCp1252(unsigned char b) {
  if (b >= 0x80 && b <= 0x9F) return Cp1252Haut[b - 0x80];
  return b;
}

void DecodeCp1252(std::string_view octets, std::string& sortie) { Decode(octets, sortie, TableCp1252(), 0x80); }

std::string DecodeCp1252(std::string_view octets) {
  std::string s;
  DecodeCp1252(octets, s);
  return s;
}

std::string EncodeCp1252(std::string_view texte, std::size_t* perdus) {
  const auto& inv = InverseHaut(DecodeOctetCp1252, false);
  auto encode = [&](char32_t c) -> unsigned char {
    // Latin-1 characters are their own byte, except C1 controls whose byte means something else:
    // U+0080 would read back as the euro sign, so it goes to the search, is not found and gives
    // '?'. U+0081 keeps its byte.
    if (c <= 0xFF && !(c >= 0x80 && c <= 0x9F && DecodeOctetCp1252(static_cast<unsigned char>(c)) != c))
      return static_cast<unsigned char>(c);
    auto it = std::lower_bound(inv.begin(), inv.end(), TPaire{c, 0});
    return (it != inv.end() && it->first == c) ? it->second : '?';
  };
  return Encode(texte, perdus, encode, DecodeOctetCp1252);
}

char32_t DecodeOctetAnsi(unsigned char b) {
  // 194 is the lead byte UTF-8 uses for U+0080 to U+00BF. Dropping it lets a degree sign saved as
  // UTF-8 (194, 176) read as one degree sign.
  if (b == 194) return 0;
  if (b >= 123 && b <= 188) {
    char32_t c = AnsiMilieu[b - 123];
    return c ? c : b;
  }
  return b;
}

void DecodeAnsi(std::string_view octets, std::string& sortie) {
  Decode(octets, sortie, TableAnsi(), 123);
}

std::string DecodeAnsi(std::string_view octets) {
  std::string s;
  DecodeAnsi(octets, s);
  return s;
}

unsigned char EncodeCaractereAnsi(char32_t c) {
  // No check is made that the byte decodes to c again; Encode does that and counts the difference.
  if (c <= 0xFF) return static_cast<unsigned char>(c);
  const auto& inv = InverseHaut(DecodeOctetAnsi, true);
  auto it = std::lower_bound(inv.begin(), inv.end(), TPaire{c, 0});
  return (it != inv.end() && it->first == c) ? it->second : '?';
}

std::string EncodeAnsi(std::string_view texte, std::size_t* perdus) {
  return Encode(texte, perdus, EncodeCaractereAnsi, DecodeOctetAnsi);
}
