#pragma once
// Character sets of the parsers and edit fields, key filters, and small text services. Texts are UTF-8; the
// character arguments are code points.
#include <string>
#include <string_view>

inline constexpr char32_t ToucheRetourArriere = U'\b';
inline constexpr char32_t ToucheTab = U'\t';
inline constexpr char32_t ToucheEntree = U'\r';

inline constexpr std::u32string_view CarSeparateurs = U"\t ,;";
inline constexpr std::u32string_view CarMajuscules = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr std::u32string_view CarMinuscules = U"abcdefghijklmnopqrstuvwxyz";
inline constexpr std::u32string_view CarChiffres = U"0123456789";
inline constexpr std::u32string_view CarNombre = U"+-.0123456789Ee";
inline constexpr std::u32string_view CarNombreVirgule = U"+,-.0123456789Ee";
inline constexpr std::u32string_view CarNombreSexa = U"+,-./0123456789:Ee";
inline constexpr std::u32string_view CarPrefixes = U"EGMPTYZafkmnpyzµ";
inline constexpr std::u32string_view CarPrefixesEtendus = U"EGMPTYZacdfhkmnpyzµ";
inline constexpr std::u32string_view CarToucheReel = U"\b\t\r()*+,-./0123456789EGIMPT^efikmnpµπΠ";
inline constexpr std::u32string_view CarToucheEntier = U"\b\t\r%'0123456789";
inline constexpr std::u32string_view CarToucheDateHeure = U"\b\t\r /0123456789:";
inline constexpr std::u32string_view CarToucheDate = U"\b\t\r/0123456789";
inline constexpr std::u32string_view CarToucheHeure = U"\b\t\r0123456789:";
inline constexpr std::u32string_view CarToucheDegre = U"\b\t\r\"'+-0123456789:°";
// Letters allowed in names besides ASCII, and the characters allowed after the first one.
inline constexpr std::u32string_view CarLettresGrecques = U"αβγΓδΔεχζηθΘκλΛμνξΞπΠρσΣτφΦχψΨωΩ";
inline constexpr std::u32string_view CarNomSuite = U"\"%'0123456789";

inline bool dansEnsemble(std::u32string_view ensemble, char32_t c) { return ensemble.find(c) != ensemble.npos; }

// ',' and '.' become the user's decimal separator (reglages().SeparateurDecimal); a character that cannot
// be part of a typed real becomes 0 (refused).
void FiltreToucheReel(char32_t& touche);
void FiltreToucheEntier(char32_t& touche);
bool isLettre(char32_t c);
bool isCaractereNom(char32_t c);
// A line of numbers: characters of CarNombreSexa, SI prefix letters right after a digit, separators; at least
// one character that is not a separator.
bool isLigneNumerique(std::string_view texte);
// Removes every byte at or below the blank or above 'z' (so every non-ASCII character).
void SupprimeNonAscii(std::string& texte);
// Non-overlapping occurrences; 0 for an empty part.
int NbreOccurrences(std::string_view texte, std::string_view partie);
// Cut to n characters, or padded to n with c.
std::string AjusteLongueur(std::string_view texte, int n, char32_t c);
std::string AjusteLongueurBlanc(std::string_view texte, int n);
// Without its first 4 characters when the text holds "Cte:" (the prefix of constants in name lists).
std::string EnleveCte(std::string_view texte);

// Seconds since local midnight, with milliseconds.
double HeureDuJour();
double SecondesDepuis(double heureDuJour);

// UTF-8 helpers shared by the routines above.
// The code point at s[i], i advanced past it; a malformed sequence (overlong, surrogate, beyond U+10FFFF, cut
// short) gives U+FFFD and advances by one byte.
char32_t LitUtf8(std::string_view s, std::size_t& i);
std::u32string VersUtf32(std::string_view texte);  // an invalid byte becomes U+FFFD
void AjouteUtf8(std::string& texte, char32_t c);
