#include "text/FormatNombre.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "base/Reglages.h"
#include "numeric/Noyaux.h"
#include "numeric/Vecteur.h"
#include "text/DateHeure.h"

const std::array<std::string_view, 10> ChiffresExposant = {
    "\u2070", "\u00B9", "\u00B2", "\u00B3", "\u2074", "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};

namespace {

constexpr std::string_view PuissanceDix = "\u00B710";  // ·10
char separateur() { return reglages().SeparateurDecimal; }

void ajouteEntier(std::string& t, long long n) {
  char b[24];
  t.append(b, std::to_chars(b, b + sizeof b, n).ptr);
}

void ajouteDeuxChiffres(std::string& t, long long n) {
  t += static_cast<char>('0' + n / 10 % 10);
  t += static_cast<char>('0' + n % 10);
}

// A displayed real exactly halfway between two roundings goes away from zero (12345 with 4 digits is
// 1.235·10⁴), where to_chars goes to even: such a value is moved one ulp away from zero before it is written.
bool entierImpair(double w) {
  return std::fabs(w) < 9007199254740992.0 && w == std::trunc(w) && std::fmod(w, 2) != 0;
}

double demiHautDecimales(double x, int decimales) {
  return entierImpair(std::ldexp(x, decimales + 1))
             ? std::nextafter(x, std::copysign(std::numeric_limits<double>::infinity(), x))
             : x;
}

// The exponent that to_chars wrote after e (e±dd), up to f.
int ExposantEcrit(const char* e, const char* f) {
  int n = 0;
  for (const char* p = e + 2; p < f; ++p) n = n * 10 + (*p - '0');
  return e[1] == '-' ? -n : n;
}

// The power of ten of the first digit of x (not 0): with 17 digits the rounding never reaches the next power.
int exposantDecimal(double x) {
  char b[40];
  const char* f = std::to_chars(b, b + sizeof b, x, std::chars_format::scientific, 16).ptr;
  return ExposantEcrit(std::find(static_cast<const char*>(b), f, 'e'), f);
}

// x (finite, not 0) lies exactly halfway between two n-digit decimals.
bool auMilieu(double x, int n) {
  const int q = exposantDecimal(x) - n;  // power of ten of the first dropped digit
  if (q < 0) return entierImpair(std::ldexp(x, -q));
  if (q >= 22) return false;  // 5^(q+1) divides no odd double
  const double w = std::ldexp(x, -q);
  return entierImpair(w) && std::fmod(w, std::pow(5.0, q + 1)) == 0;
}

double demiHautChiffres(double x, int n) {
  if (x == 0 || !std::isfinite(x)) return x;
  // only at the exponent of x itself: a tie looked for one decade away would move values that are none
  return auMilieu(x, n) ? std::nextafter(x, std::copysign(std::numeric_limits<double>::infinity(), x)) : x;
}

// n bytes copied one by one: they were just written by narrower stores, for which a wider load (that of memcpy)
// would wait until they reach the cache.
inline char* CopieOctets(char* c, const char* s, int n) {
  const volatile char* v = s;
  for (int i = 0; i < n; ++i) c[i] = v[i];
  return c + n;
}

// The shortest digits that read back x, as to_chars writes them in b: [-]d[.ddd]e±dd.
struct Scientifique {
  char b[64];
  bool negatif;
  const char* premier;  // the first digit
  const char* suite;    // the digits after the point, up to e
  const char* e;
  int n;  // digits
  int exposant;

  explicit Scientifique(double x) {
    const char* f = std::to_chars(b, b + sizeof b, x, std::chars_format::scientific).ptr;
    e = f - 4;
    while (*e != 'e') --e;
    exposant = ExposantEcrit(e, f);
    negatif = b[0] == '-';
    premier = b + (negatif ? 1 : 0);
    suite = premier + 1 < e && premier[1] == '.' ? premier + 2 : premier + 1;
    n = 1 + static_cast<int>(e - suite);
  }
  Scientifique(const Scientifique&) = delete;
};

// A to_chars text split at its exponent: mantissa, and exponent (0 when there is none).
struct TexteReel {
  char b[64];
  std::string_view mantisse;
  int exposant = 0;
  bool avecExposant = false;

  template <typename... Args>
  explicit TexteReel(double x, Args... args) {
    char* f = std::to_chars(b, b + sizeof b, x, args...).ptr;
    std::string_view t(b, static_cast<size_t>(f - b));
    size_t e = t.find('e');
    mantisse = t.substr(0, e);
    if (e != t.npos) {
      avecExposant = true;
      const char* d = b + e + 1;
      if (*d == '+') ++d;
      std::from_chars(d, f, exposant);
    }
  }
  // The significant digits of a scientific mantissa, without sign and point.
  std::string chiffres() const {
    std::string c;
    for (char ch : mantisse)
      if (ch >= '0' && ch <= '9') c += ch;
    return c;
  }
  bool negatif() const { return !mantisse.empty() && mantisse.front() == '-'; }
};

// One unit more on the last of the n digits d, whose first is at the power of ten e.
void UnDePlus(char* d, int n, int& e) {
  int i = n - 1;
  while (i >= 0 && d[i] == '9') d[i--] = '0';
  if (i >= 0) {
    ++d[i];
  } else {
    d[0] = '1';
    ++e;
  }
}

// The n significant digits of x rounded half away from zero (zeros after the last one), and the power of ten
// of the first. From the shortest digits that read back x when they tell the rounding. More of them than n:
// rounded to n they give it, unless they end exactly on a tie (n + 1 digits, the last a 5), which an exact tie of
// x always shows, and no other value rounds differently from them. Fewer: up to 15 digits, the nearest n-digit
// value is them, as half an ulp of a normal double is less than half a unit of the 15th digit.
struct Arrondi {
  bool negatif = false;
  char d[24];
  int e = 0;
};
Arrondi ChiffresArrondis(double x, int n) {
  Arrondi a;
  std::fill_n(a.d, sizeof a.d, '0');
  if (x == 0) return a;
  const Scientifique s(x);
  a.negatif = s.negatif;
  a.e = s.exposant;
  const bool normal = std::fabs(x) >= std::numeric_limits<double>::min();
  if (s.n > n ? !(s.n == n + 1 && s.suite[n - 1] == '5') : n <= 15 && normal) {
    const int m = std::min(s.n, n);
    a.d[0] = *s.premier;
    CopieOctets(a.d + 1, s.suite, m - 1);
    if (s.n > n && s.suite[n - 1] >= '5') UnDePlus(a.d, n, a.e);
    return a;
  }
  // the others by the conversion with n digits: an exact tie's n + 1 digits are exact, and its last, a 5, goes
  // away from zero (moving x by an ulp may go too far); any other value is rounded as it should
  const bool milieu = auMilieu(x, n);
  char b[64];
  const char* f = std::to_chars(b, b + sizeof b, x, std::chars_format::scientific, milieu ? n : n - 1).ptr;
  const char* p = b + (b[0] == '-' ? 1 : 0);
  int m = 0;
  for (; p < f && *p != 'e'; ++p)
    if (*p != '.' && m < n) a.d[m++] = *p;
  a.e = ExposantEcrit(p, f);
  if (milieu) UnDePlus(a.d, n, a.e);
  return a;
}

// The UTF-8 bytes of n in superscripts at c; returns the end.
char* exposantEnClair(char* c, int n) {
  char b[16];
  const char* f = std::to_chars(b, b + sizeof b, n).ptr;
  for (const char* p = b; p != f; ++p) {
    const std::string_view s = *p == '-' ? ExposantMoins : *p == '+' ? ExposantPlus : ChiffresExposant[*p - '0'];
    for (char o : s) *c++ = o;
  }
  return c;
}

void ajoutePuissance(std::string& t, int exposant) {
  t += PuissanceDix;
  t += IntToStrExposant(exposant);
}

void pointVersSeparateur(std::string& t) {
  size_t p = t.find('.');
  if (p != t.npos) t[p] = separateur();
}

// Fixed text of the digits d (first digit at the power of ten e) with sign: integer part, '.', fraction.
std::string fixeDepuisChiffres(bool negatif, const std::string& d, int e) {
  std::string t = negatif ? "-" : "";
  if (e >= 0) {
    size_t entiers = static_cast<size_t>(e) + 1;
    t += d.substr(0, entiers);
    if (d.size() < entiers) t.append(entiers - d.size(), '0');
    if (d.size() > entiers) {
      t += '.';
      t += d.substr(entiers);
    }
  } else {
    t += "0.";
    t.append(static_cast<size_t>(-e - 1), '0');
    t += d;
  }
  return t;
}

size_t nbreCaracteres(std::string_view t) {
  return static_cast<size_t>(std::count_if(t.begin(), t.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string formatExposant(int precision, double x) {
  int n = std::clamp(precision, 1, 17);
  TexteReel t(demiHautChiffres(x + 0.0, n), std::chars_format::scientific, n - 1);
  std::string r(t.mantisse);
  pointVersSeparateur(r);
  if (t.exposant != 0) ajoutePuissance(r, t.exposant);
  return r;
}

std::string formatFixe(int precision, double x) {
  int p = std::clamp(precision, 0, 18);
  x += 0.0;
  TexteReel dix(demiHautChiffres(x, 10), std::chars_format::scientific, 9);  // at most 10 significant digits
  if (dix.exposant >= 10) return formatChiffres(10, x);
  std::string r;
  if (dix.exposant + 1 + p < 10) {
    r = TexteReel(demiHautDecimales(x, p), std::chars_format::fixed, p).mantisse;
  } else {
    r = fixeDepuisChiffres(dix.negatif(), dix.chiffres(), dix.exposant);
    size_t point = r.find('.');
    size_t decimales = point == r.npos ? 0 : r.size() - point - 1;
    if (p > 0 && point == r.npos) r += '.';
    r.append(static_cast<size_t>(p) - decimales, '0');
  }
  if (r.front() == '-' && r.find_first_of("123456789") == r.npos) r.erase(0, 1);
  pointVersSeparateur(r);
  return r;
}

std::string formatDureeHeure(double x) {
  int32_t n;
  if (!ArrondiEntier(x, n)) return {};
  std::string r = n < 0 ? "-" : "";
  long long s = n < 0 ? -static_cast<long long>(n) : n;
  long long j = s / 86400;
  if (j > 0) {
    ajouteEntier(r, j);
    r += "j ";
  }
  ajouteDeuxChiffres(r, s % 86400 / 3600);
  r += ':';
  ajouteDeuxChiffres(r, s % 3600 / 60);
  if (j == 0) {
    r += ':';
    ajouteDeuxChiffres(r, s % 60);
  }
  return r;
}

std::string formatDegreMinute(double x) {
  int32_t s;
  if (!ArrondiEntier(std::fabs(x) * 3600, s)) return {};
  std::string r = x < 0 && s > 0 ? "-" : "";
  ajouteEntier(r, s / 3600);
  r += "\u00B0";
  long long minutes = s % 3600 / 60, secondes = s % 60;
  if (minutes > 0 || secondes > 0) {
    ajouteEntier(r, minutes);
    r += '\'';
  }
  if (secondes > 0) {
    ajouteEntier(r, secondes);
    r += '"';
  }
  return r;
}

std::string formatBinaire(int precision, double x) {
  int32_t n;
  if (!ArrondiEntier(x, n)) return {};
  unsigned mot = static_cast<uint32_t>(n) & 0xFFFFu;
  std::string r;
  for (int i = std::clamp(precision, 1, 16) - 1; i >= 0; --i) r += (mot >> i) & 1u ? '1' : '0';
  return r;
}

std::string formatHexa(int precision, double x) {
  int32_t n;
  if (!ArrondiEntier(x, n)) return {};
  int bits = std::clamp(precision, 1, 16);
  unsigned mot = static_cast<uint32_t>(n) & ((1u << bits) - 1u);
  std::string r;
  for (int i = (bits + 3) / 4 - 1; i >= 0; --i) r += "0123456789ABCDEF"[(mot >> (4 * i)) & 0xFu];
  return r + 'h';
}

}  // namespace

int ChiffreExposant(char32_t c) {
  switch (c) {
    case U'\u2070': return 0;
    case U'\u00B9': return 1;
    case U'\u00B2': return 2;
    case U'\u00B3': return 3;
    default: return c >= U'\u2074' && c <= U'\u2079' ? static_cast<int>(c - U'\u2074') + 4 : -1;
  }
}

int ValeurChiffre(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  return std::max(ChiffreExposant(c), 0);
}

std::string IntToStrExposant(int n) {
  if (n == 0) return {};
  char b[48];
  return std::string(b, exposantEnClair(b, n));
}

namespace {
// The text of formatChiffres, n in 1..17, x finite: the n digits with the separator, fixed from 10^-4 up to 10^n,
// else d,ddd·10ⁿ. Written straight into the text: nothing is read back from a buffer just written.
std::string texteChiffres(int n, double x) {
  const Arrondi a = ChiffresArrondis(x + 0.0, n);
  const char* d = a.d;
  const int e = a.e;
  const char sep = separateur();
  char puissance[40];  // ·10 and the superscript exponent
  int lonPuissance = 0;
  if (e < -4 || e >= n) {
    static constexpr char dix[] = "\u00B710";
    std::memcpy(puissance, dix, sizeof dix - 1);
    lonPuissance = static_cast<int>(exposantEnClair(puissance + sizeof dix - 1, e) - puissance);
  }
  // the digits shown: n, or after 0, those from the first that is not 0 to the last that is not 0 when more
  int shown = n;
  if (e >= -4 && e < 0) {
    int dernier = n;
    while (dernier > 1 && d[dernier - 1] == '0') --dernier;
    shown = std::max(dernier, n + e + 1);
  }
  const int entiers = e >= 0 && e < n ? e + 1 : 1;  // digits before the separator
  const int lon = (a.negatif ? 1 : 0) + (e >= 0 || e < -4 ? entiers + (n > entiers ? 1 + n - entiers : 0)
                                                          : 2 - e - 1 + shown) +
                  lonPuissance;
  std::string r(static_cast<size_t>(lon), '0');
  char* c = r.data();
  if (a.negatif) *c++ = '-';
  if (e >= 0 || e < -4) {
    c = CopieOctets(c, d, entiers);
    if (n > entiers) {
      *c++ = sep;
      c = CopieOctets(c, d + entiers, n - entiers);
    }
  } else {
    c[1] = sep;  // 0,00ddd
    c = CopieOctets(c + 1 - e, d, shown);
  }
  CopieOctets(c, puissance, lonPuissance);
  return r;
}
}  // namespace

std::string formatChiffres(int n, double x) {
  if (!std::isfinite(x)) return {};
  return texteChiffres(std::clamp(n, 1, 17), x);
}

std::string formatChiffresComplet(int n, double x) {
  std::string r = formatChiffres(n, x);
  // up to 17 digits the text has more characters than digits; beyond, it is completed with zeros
  if (n > 17) {
    const size_t longueur = nbreCaracteres(r);
    if (longueur <= static_cast<size_t>(n) && r.find(separateur()) != r.npos && r.find('E') == r.npos)
      r.append(static_cast<size_t>(n) - longueur + 1, '0');
  }
  return r;
}

std::string formatReel(double x) { return formatChiffresComplet(reglages().ChiffresSignif, x); }

std::string formatReel3(double x) { return formatChiffresComplet(3, x); }

std::string formatIncertitude(double x) {
  if (!std::isfinite(x)) return {};
  x += 0.0;
  TexteReel deux(demiHautChiffres(x, 2), std::chars_format::scientific, 1);  // the two significant digits
  std::string r;
  bool puissance = x != 0 && deux.exposant >= 2;
  if (puissance) {
    // more digits before the point than the precision: general form "1.2" or "1"
    r = TexteReel(demiHautChiffres(x, 2), std::chars_format::general, 2).mantisse;
  } else if (x == 0 || deux.exposant <= -17) {
    r = TexteReel(demiHautDecimales(x, 18), std::chars_format::fixed, 18).mantisse;
  } else {
    r = fixeDepuisChiffres(deux.negatif(), deux.chiffres(), deux.exposant);
    size_t point = r.find('.');
    size_t decimales = point == r.npos ? 0 : r.size() - point - 1;
    if (point == r.npos) r += '.';
    r.append(18 - decimales, '0');
  }
  size_t i = r.find_first_of("123456789");
  if (i != r.npos) r.resize(std::min(r.size(), i + (i + 1 < r.size() && r[i + 1] == '.' ? 3 : 2)));
  pointVersSeparateur(r);
  if (puissance) ajoutePuissance(r, deux.exposant);
  return r;
}

std::string formatAnglePi(double x) {
  if (!std::isfinite(x)) return {};
  double radians = std::fabs(x);
  VersRadian(radians);
  if (radians < std::numbers::pi / 12) return "0";
  int32_t a;
  if (!ArrondiEntier(12 * radians / std::numbers::pi, a)) return {};
  int32_t b = 12;
  if (a % 2 == 0) {
    a /= 2;
    b = 6;
    if (a % 2 == 0) {
      a /= 2;
      b = 3;
    }
  }
  if (a % 3 == 0) {
    a /= 3;
    b /= 3;
  }
  std::string r = x < 0 ? "-" : "";
  if (reglages().AngleEnDegre) {
    ajouteEntier(r, static_cast<long long>(a) * 180 / b);
    return r;
  }
  if (a != 1) ajouteEntier(r, a);
  r += "\u03C0";
  if (b != 1) {
    r += '/';
    ajouteEntier(r, b);
  }
  return r;
}

std::string formatProba(double p) {
  if (std::isnan(p) || p >= 1) return " ???";
  if (p <= 0.001) return " <0,1%";
  // one significant digit, without the exponent notation the general form would take from 10 % on
  TexteReel t(demiHautChiffres(100 * p, 1), std::chars_format::scientific, 0);
  std::string r = " " + fixeDepuisChiffres(false, t.chiffres(), t.exposant);
  pointVersSeparateur(r);
  return r + " %";
}

std::string formatLongueDuree(double x) {
  int32_t n;
  if (!ArrondiEntier(x, n)) return {};
  std::string r = n < 0 ? "-" : "";
  long long s = n < 0 ? -static_cast<long long>(n) : n;
  long long jours = s / 86400, heures = s % 86400 / 3600;
  if (jours > 0) {
    ajouteEntier(r, jours);
    r += 'j';
  }
  if (heures > 0) {
    ajouteEntier(r, heures);
    r += 'h';
  }
  if (jours == 0) ajouteEntier(r, s % 3600 / 60);
  return r;
}

std::string FloatToStrPoint(double x) {
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x > 0 ? "INF" : "-INF";
  if (x == 0) return "0";
  // The shortest digits that read back the same, written by to_chars straight into the text: fixed from 10^-4
  // to 10^14 (no double below 1e-4 shows an exponent above -5, none below 1e15 one above 14), else
  // d.dddE±n, to_chars's exponent rewritten in place.
  std::string r(40, '\0');
  char* b = r.data();
  const double a = std::fabs(x);
  if (a >= 1e-4 && a < 1e15) {
    r.resize(static_cast<size_t>(std::to_chars(b, b + 40, x, std::chars_format::fixed).ptr - b));
    return r;
  }
  const char* f = std::to_chars(b, b + 40, x, std::chars_format::scientific).ptr;
  char* e = b + (f - b) - 4;
  while (*e != 'e') --e;
  const int exposant = ExposantEcrit(e, f);
  *e = 'E';
  r.resize(static_cast<size_t>(std::to_chars(e + 1, b + 40, exposant).ptr - b));
  return r;
}

std::string FloatToStrPoint4(double x) {
  if (!std::isfinite(x)) return {};
  char b[32];
  char* f = std::to_chars(b, b + sizeof b, demiHautChiffres(x + 0.0, 4), std::chars_format::general, 4).ptr;
  std::string r(b, f);
  size_t e = r.find('e');
  if (e != r.npos) r[e] = 'E';
  return r;
}

std::string FormatSelonGenre(TnombreFormat format, int precision, double x) {
  if (!std::isfinite(x)) return {};
  switch (format) {
    case fDefaut: return formatReel(x);
    case fExponent: return formatExposant(precision, x);
    case fFixed: return formatFixe(precision, x);
    case fLongueDuree: return formatDureeHeure(x);
    case fDateTime:
    case fDate:
    case fTime: return DateHeureVersTexte(x, format);
    case fDegreMinute: return formatDegreMinute(x);
    case fBinary: return formatBinaire(precision, x);
    case fHexa: return formatHexa(precision, x);
  }
  return formatReel(x);
}
