#pragma once
// The 8-bit encodings of the program's text files: Windows-1252 for plain lines, and the program's own
// table, which puts Greek letters, superscripts and a few signs on single bytes, for names, units and texts.
// Text inside the program is UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

// True when s is well-formed UTF-8 (LitUtf8 of text/Utilitaires reads it).
bool EstUtf8Valide(std::string_view s);

// Windows-1252. The five bytes it leaves undefined decode to the C1 control of the same code, as the
// system converter does. Characters without a byte are written as '?'.
char32_t DecodeOctetCp1252(unsigned char b);
std::string DecodeCp1252(std::string_view octets);
void DecodeCp1252(std::string_view octets, std::string& sortie);
// perdus (optional) is increased by the number of characters that will not read back as they were.
std::string EncodeCp1252(std::string_view texte, std::size_t* perdus = nullptr);

// The program's own table. Byte 194 is dropped when read (its char32_t is 0 here).
char32_t DecodeOctetAnsi(unsigned char b);
std::string DecodeAnsi(std::string_view octets);
void DecodeAnsi(std::string_view octets, std::string& sortie);
// The byte written for one character. Characters outside Latin-1 that have no byte give '?'.
unsigned char EncodeCaractereAnsi(char32_t c);
std::string EncodeAnsi(std::string_view texte, std::size_t* perdus = nullptr);
