/*
 * Compares two single-byte encodings with their expected tables, byte by byte and in both
 * directions, then checks how broken UTF-8 is treated. Cp1252 is a one-to-one mapping, whereas the
 * program's own table gives some characters two bytes, drops one byte and replaces others on
 * writing. Its reading and writing therefore have separate expectations, and the round trip lists
 * what changes and how many characters count as lost.
 */
#include <gtest/gtest.h>

#include <string>

#include "fileio/Codec8.h"
#include "text/Utilitaires.h"

namespace {
// Indexed by byte value: entry b is the character that byte b stands for.
const char32_t ReferenceCp1252[256] = {
#include "ref/cp1252.inc"
};

std::string Utf8(char32_t c) {
  std::string s;
  AjouteUtf8(s, c);
  return s;
}
}  // namespace

TEST(Cp1252, ChaqueOctetCommePython) {
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(DecodeOctetCp1252(static_cast<unsigned char>(b)), ReferenceCp1252[b]) << "octet " << b;
    // Built from a count and a character, so byte 0 gives a line of length 1 and not an empty one.
    std::string ligne(1, static_cast<char>(b));
    EXPECT_EQ(DecodeCp1252(ligne), Utf8(ReferenceCp1252[b])) << "octet " << b;
    // and back
    EXPECT_EQ(EncodeCp1252(Utf8(ReferenceCp1252[b])), ligne) << "octet " << b;
  }
}

TEST(Cp1252, CaractereSansOctetDevientPointInterrogationEtEstCompte) {
  std::size_t perdus = 0;
  EXPECT_EQ(EncodeCp1252("a≤b€", &perdus), "a?b\x80");
  EXPECT_EQ(perdus, 1u);
}

// The program's table, as the documents hold it: bytes 123 to 188 and the dropped byte 194.
TEST(CodeAnsi, LectureDeChaqueOctet) {
  const std::u32string milieu =
      U"abσcd"           // 123-127
      U"αβχδεφγηλ‰νπθρστω‘’ξψζΔΦΓΛΠΘΣΩΞΨ"  // 128-159
      U"\u00A0¡¢£³⁴¦§¨⁵⁻«⁶⁷⁸¯°±²³´μ¶·⁺¹⁰»⁹";  // 160-188
  // Guards the index below: bytes 123 to 188 are 66 values, so b - 123 runs from 0 to 65.
  ASSERT_EQ(milieu.size(), 66u);
  for (int b = 0; b < 256; ++b) {
    char32_t attendu = b;
    if (b >= 123 && b <= 188) attendu = milieu[b - 123];
    // A 0 from the single-byte decoder means no character, so "x", byte 194 and "y" read as "xy".
    if (b == 194) attendu = 0;
    EXPECT_EQ(DecodeOctetAnsi(static_cast<unsigned char>(b)), attendu) << "octet " << b;
    std::string ligne = "x" + std::string(1, static_cast<char>(b)) + "y";
    EXPECT_EQ(DecodeAnsi(ligne), "x" + (b == 194 ? "" : Utf8(attendu)) + "y") << "octet " << b;
  }
}

TEST(CodeAnsi, EcritureDeChaqueCaractereDeLaTable) {
  struct Cas {
    std::u32string caracteres;
    std::string octets;
  };
  // Where reading has two bytes for a character, writing uses one: σ is read from 125 and 142 but
  // written as 142 (8E), and ³ is read from 164 and 179 but written as 179 (B3).
  const Cas cas[] = {
      {U"αβγδεζηθλμνξπρστφχψω", "\x80\x81\x86\x83\x84\x95\x87\x8C\x88\xB5\x8A\x93\x8B\x8D\x8E\x8F\x85\x82\x94\x90"},
      {U"ΓΔΘΛΞΠΣΦΨΩ", "\x98\x96\x9B\x99\x9E\x9A\x9C\x97\x9F\x9D"},
      {U"κ", "k"},
      {U"éèêëàâùïüô", "\xE9\xE8\xEA\xEB\xE0\xE2\xF9\xEF\xFC\xF4"},
      {U"⁰¹²³⁴⁵⁶⁷⁸⁹⁻⁺", "\xBA\xB9\xB2\xB3\xA5\xA9\xAC\xAD\xAE\xBC\xAA\xB8"},
      {U"µ°±·", "\xB5\xB0\xB1\xB7"},
      {U"‰‘’", "\x89\x91\x92"},
  };
  for (const auto& c : cas) {
    std::string texte;
    for (char32_t x : c.caracteres) AjouteUtf8(texte, x);
    EXPECT_EQ(EncodeAnsi(texte), c.octets) << texte;
  }
}

TEST(CodeAnsi, AllerRetour) {
  struct Cas {
    std::string texte, relu;
    std::size_t perdus;
  };
  // Lost means that the text does not read back as meant, even if a byte was written: "{" goes out
  // as byte 123, which reads as "a", and "Â" goes out as byte 194, which reading drops.
  const Cas cas[] = {
      {"μ0 = 4π·10⁻⁷", "μ0 = 4π·10⁻⁷", 0},
      {"x⁴⁵⁹", "x⁴⁵⁹", 0},
      {"κ", "k", 1},
      {"µs", "μs", 0},  // the micro sign becomes the Greek letter, on purpose
      {"{|}~", "abσc", 4},
      {"a≤b", "a?b", 1},
      {"Â", "", 1},
      {"‰‘’", "‰‘’", 0},
      {"ΔT (°C)", "ΔT (°C)", 0},
  };
  for (const auto& c : cas) {
    std::size_t perdus = 0;
    EXPECT_EQ(DecodeAnsi(EncodeAnsi(c.texte, &perdus)), c.relu) << c.texte;
    EXPECT_EQ(perdus, c.perdus) << c.texte;
  }
}

TEST(CodeAnsi, Octet194Supprime) {
  // °C saved as UTF-8 reads as °C
  EXPECT_EQ(DecodeAnsi("\xC2\xB0" "C"), "°C");
  EXPECT_EQ(DecodeAnsi("\xC2\xC2"), "");
}

TEST(Utf8, SequencesInvalides) {
  EXPECT_TRUE(EstUtf8Valide("é€\xF0\x9F\x98\x80"));
  // In order: two cut sequences, an overlong form, a surrogate, a byte that UTF-8 never uses and a
  // continuation byte without a start. Encoding such text must end in "?" and not read past the
  // string.
  for (std::string s : {"\xC3", "\xE2\x82", "\xC0\x80", "\xED\xA0\x80", "\xFF", "a\x80"}) {
    EXPECT_FALSE(EstUtf8Valide(s)) << s.size();
    EXPECT_EQ(EncodeAnsi(s).back(), '?');
  }
}
