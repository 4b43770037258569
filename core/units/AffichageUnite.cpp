// Texts of units: the symbol shown for a display power of ten, axis labels, values with their unit, slopes and
// derivatives.
#include "units/AffichageUnite.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "base/Reglages.h"
#include "numeric/Vecteur.h"
#include "text/FormatNombre.h"
#include "text/Utilitaires.h"

const std::array<std::string_view, NbreDimension> NomsDimension = {"m", "kg", "s", "A", "K", "mol", "cd"};
const std::array<std::string_view, NbreDimensionPart> NomsDimensionPart = {"j", "h", "min", "tr", "\u00B0", "ua"};
const std::array<std::string_view, 6> NomsSansDim = {"", "\u00B0", "rad", "dB", "tr", "%"};
const std::array<std::string_view, 2> NomsAngle = {"rad", "\u00B0"};

namespace {

constexpr int LongueurMaxUnite = 32;
constexpr int PuissanceAffMax = 1000;
constexpr std::string_view PuissanceDixTexte = "\u00B710";  // ·10 as written by the number routines
constexpr int iMetre = 0, iSeconde = 2;
constexpr int iJour = 0, iMinute = 2, iUa = 5;

size_t nbreCaracteres(std::string_view t) {
  return static_cast<size_t>(
      std::count_if(t.begin(), t.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string versUtf8(std::u32string_view t) {
  std::string r;
  for (char32_t c : t) AjouteUtf8(r, c);
  return r;
}

// x × 10^n in two steps, so that a factor beyond the range of doubles (values near 1E-308) stays finite.
double echelleDix(double x, int n) {
  const int a = n / 2;
  return x * PuissanceDix(a) * PuissanceDix(n - a);
}

// "10" + superscript + blank + t; " S.I." in place of a text that would make it too long.
std::string formePuissance(std::string_view t, int p) {
  if (p == 0) return std::string(t);
  std::string r = "10" + IntToStrExposant(p);
  if (t.empty()) return r;
  if (nbreCaracteres(r) + 1 + nbreCaracteres(t) > LongueurMaxUnite) return r + " S.I.";
  r += ' ';
  r += t;
  return r;
}

// The text after a prefix letter begins with a unit symbol: cd and Pl are whole symbols, mm and kg are not.
bool commenceParSymbole(std::u32string_view reste) {
  static const std::vector<std::u32string> symboles = [] {
    std::vector<std::u32string> s;
    for (const Tunite& u : UnitesNommeesSI()) s.push_back(VersUtf32(u.nomUnite()));
    for (const Tunite& u : UnitesNommeesAutres()) s.push_back(VersUtf32(u.nomUnite()));
    return s;
  }();
  return std::any_of(symboles.begin(), symboles.end(),
                     [&](const std::u32string& s) { return !s.empty() && reste.substr(0, s.size()) == s; });
}

// A prefix already in t is merged into p; the result gets a prefix letter when p has one, else a power of ten.
std::string formePrefixe(std::string_view texte, int p) {
  std::u32string t = VersUtf32(texte);
  int e = 0;
  if (t.size() >= 2 && PrefixeUnite(t[0], e) && InitialeUnite(t[1]) && commenceParSymbole(std::u32string_view(t).substr(1))) {
    t.erase(0, 1);
    p += e;
  }
  const std::string s = versUtf8(t);
  if (p == 0) return s;
  if (PrefixeValide(p)) return std::string(LettrePrefixe(p)) + s;
  return formePuissance(s, p);
}

// The prefixes that an imposed text may carry into the power of ten.
bool prefixeImpose(char32_t c, int& e) {
  switch (c) {
    case U'G': e = 9; return true;
    case U'M': e = 6; return true;
    case U'k': e = 3; return true;
    case U'n': e = -9; return true;
    case U'p': e = -12; return true;
    case U'\u00B5': e = -6; return true;
    default: return false;
  }
}

std::string exposant(int e) { return IntToStrExposant(e); }

std::string joint(const std::vector<std::string>& facteurs, std::string_view sep) {
  std::string r;
  for (const std::string& f : facteurs) {
    if (!r.empty()) r += sep;
    r += f;
  }
  return r;
}

// Numerator and denominator joined: a/b with one factor below, a.b⁻¹.c⁻² with more.
std::string fraction(const std::vector<std::string>& num, const std::vector<std::pair<std::string_view, int>>& den) {
  std::string n = joint(num, ".");
  if (den.empty()) return n;
  if (den.size() == 1) {
    std::string d(den[0].first);
    if (den[0].second < -1) d += exposant(-den[0].second);
    return (n.empty() ? "1" : n) + "/" + d;
  }
  std::vector<std::string> negatifs;
  for (const auto& [nomF, e] : den) negatifs.push_back(std::string(nomF) + exposant(e));
  std::string d = joint(negatifs, ".");
  return n.empty() ? d : n + "." + d;
}

std::string facteur(std::string_view nomF, int e) { return std::string(nomF) + (e > 1 ? exposant(e) : ""); }

bool memesExposants(const Tunite& a, const Tunite& b) { return a.Dimension == b.Dimension; }

// Scaled magnitude of engineering notation in general form, or a number of general notation: the significant
// digits without trailing zeros, a power of ten as "·10" and superscripts.
std::string formatGeneral(int n, double x) {
  std::string r = formatChiffres(n, x);
  const size_t e = r.find(PuissanceDixTexte);
  std::string mantisse = r.substr(0, e);
  const std::string reste = e == std::string::npos ? "" : r.substr(e);
  if (mantisse.find(reglages().SeparateurDecimal) != std::string::npos) {
    while (!mantisse.empty() && mantisse.back() == '0') mantisse.pop_back();
    if (!mantisse.empty() && mantisse.back() == reglages().SeparateurDecimal) mantisse.pop_back();
  }
  return mantisse + reste;
}

// Base-10 logarithm of |x|; false when x is 0 or not finite.
bool exposantDecimal(double x, double& l) {
  l = std::log10(std::fabs(x));
  return std::isfinite(l);
}

// Power of ten and first digit of x from its shortest decimal text (floor(log10) may be one off near powers of
// ten); false when x is 0 or not finite.
bool chiffresDecimaux(double x, int& exposant10, int& premier) {
  if (!std::isfinite(x) || x == 0) return false;
  char b[40];
  const char* f = std::to_chars(b, b + sizeof b, std::fabs(x), std::chars_format::scientific).ptr;
  const char* e = std::find(static_cast<const char*>(b), f, 'e');
  if (e == f) return false;
  const char* debut = e + 1;
  if (*debut == '+') ++debut;
  if (std::from_chars(debut, f, exposant10).ec != std::errc()) return false;
  premier = b[0] - '0';
  return true;
}

}  // namespace

bool PrefixeValide(int e) { return (e >= -18 && e <= 18 && e % 3 == 0) || e == 2 || e == -1 || e == -2; }

std::string_view LettrePrefixe(int e) {
  switch (e) {
    case 18: return "E";
    case 15: return "P";
    case 12: return "T";
    case 9: return "G";
    case 6: return "M";
    case 3: return "k";
    case 2: return "h";
    case -1: return "d";
    case -2: return "c";
    case -3: return "m";
    case -6: return "\u00B5";
    case -9: return "n";
    case -12: return "p";
    case -15: return "f";
    case -18: return "a";
    default: return "";
  }
}

std::string Tunite::NomAff(int p) {
  // no real has a power of ten beyond this; it keeps the sums below far from integer overflow
  p = std::clamp(p, -PuissanceAffMax, PuissanceAffMax);
  UnitePart = false;
  if (FnomUnite == "1") return formePuissance("", p);
  if (UniteDonnee && p == 0) return FnomUnite;
  if (UniteImposee) {
    const std::u32string t = VersUtf32(FnomUnite);
    int e = 0;
    if (t.size() >= 2 && p != 0 && prefixeImpose(t[0], e)) return formePuissance(versUtf8(t.substr(1)), p + e);
    return formePuissance(FnomUnite, p);
  }
  if (!Correct) {
    if (!UniteDonnee) FnomUnite.clear();
    return formePuissance(FnomUnite, p);
  }

  const bool avecPart = std::any_of(DimensionPart.begin(), DimensionPart.end(), [](int8_t e) { return e != 0; });
  if (avecPart) {
    const int heures = DimensionPart[iJour] + DimensionPart[1] + DimensionPart[iMinute];
    if (DimensionPart[iUa] != 0 && DimensionPart[iUa] != Dimension[iMetre]) setErreurUnite();
    if (heures != 0 && heures != Dimension[iSeconde]) setErreurUnite();
    std::vector<std::pair<std::string_view, int>> facteurs;
    for (int i = 0; i < NbreDimensionPart; ++i) facteurs.emplace_back(NomsDimensionPart[i], DimensionPart[i]);
    for (int i = 0; i < NbreDimension; ++i) {
      if (i == iMetre && DimensionPart[iUa] != 0) continue;
      if (i == iSeconde && heures != 0) continue;
      facteurs.emplace_back(NomsDimension[i], Dimension[i]);
    }
    std::vector<std::string> num;
    std::vector<std::pair<std::string_view, int>> den;
    for (const auto& [nomF, e] : facteurs) {
      if (e > 0) num.push_back(facteur(nomF, e));
      if (e < 0) den.emplace_back(nomF, e);
    }
    UnitePart = true;
    return formePrefixe(fraction(num, den), p + puissance);
  }

  const bool sansExposant = std::all_of(Dimension.begin(), Dimension.end(), [](int8_t e) { return e == 0; });
  if (sansExposant) {
    if (!UniteDonnee && !FnomUnite.empty()) {
      FnomUnite = NomsSansDim[sansDim];
      if (sansDim == tuRadian || sansDim == tuDecibel || sansDim == tuTour) return formePrefixe(FnomUnite, p + puissance);
      return formePuissance(FnomUnite, p + puissance) + "?";
    }
    return formePrefixe(FnomUnite, p);
  }

  p += puissance;
  const int k = Dimension[iMetre];
  const bool metreSeul = std::all_of(Dimension.begin() + 1, Dimension.end(), [](int8_t e) { return e == 0; });
  if (metreSeul && k != 0 && k != 1 && p % k == 0 && PrefixeValide(p / k)) return formePrefixe("m", p / k) + exposant(k);

  if (sansDim == tuVide) {
    for (const Tunite& u : UnitesNommeesSI())
      if (memesExposants(u, *this)) {
        if (isCelsius && u.puissance == p) return "\u00B0C";
        return formePrefixe(u.nomUnite(), p - u.puissance);
      }
    // per second or per second squared of a named unit; Hz/s would read as a double rate
    for (int i = 0; i < NbreUnitesSI - 1; ++i) {
      const Tunite& u = UnitesNommeesSI()[i];
      if (u.nomUnite() == "Hz") continue;
      int ecart = u.Dimension[iSeconde] - Dimension[iSeconde];
      if (ecart != 1 && ecart != 2) continue;
      bool autres = true;
      for (int d = 0; d < NbreDimension; ++d)
        if (d != iSeconde && u.Dimension[d] != Dimension[d]) autres = false;
      if (!autres) continue;
      const std::string symbole = isCelsius && u.nomUnite() == "K" ? "\u00B0C" : u.nomUnite();
      std::string t = formePrefixe(symbole, p - u.puissance);
      if (t.find('/') == std::string::npos) return t + "/s" + (ecart == 2 ? exposant(2) : "");
      return t + " s" + exposant(-ecart);
    }
  }
  if (UniteDonnee) return formePuissance(FnomUnite, p - puissance);

  std::vector<std::string> num;
  if (sansDim != tuVide) num.emplace_back(NomsSansDim[sansDim]);
  std::vector<std::string> den;
  for (int i = 0; i < NbreDimension; ++i) {
    if (Dimension[i] > 0) num.push_back(facteur(NomsDimension[i], Dimension[i]));
    if (Dimension[i] < 0) den.push_back(std::string(NomsDimension[i]) + exposant(Dimension[i]));
  }
  std::string t = joint(num, ".");
  if (!den.empty()) t += (t.empty() ? "" : ".") + joint(den, ".");
  FnomUnite = t;
  return formePuissance(t, p);
}

std::string Tunite::UniteAxe(double facteur) {
  if (FormatU == fLongueDuree || FormatU == fDateTime || FormatU == fDate || FormatU == fTime) return {};
  // a factor that is no power of ten shown (0, negative, NaN) is taken as 1
  double l = 0;
  const int p = exposantDecimal(facteur, l) && facteur > 0 ? static_cast<int>(std::nearbyint(l)) : 0;
  std::string t;
  try {
    t = NomAff(p);
  } catch (const EUniteError&) {
    return {};  // an axis of an inconsistent unit is drawn without unit
  }
  if (t.empty()) return t;
  if (reglages().UniteParenthese || t.find('/') != std::string::npos) return "(" + t + ")";
  return "/" + t;
}

std::string Tunite::formatNombre(double x) const { return FormatSelonGenre(FormatU, PrecisionU, x); }

std::string Tunite::formatValeurEtUnite(double x) {
  // infinities have no text either, as in the number routines
  if (!std::isfinite(x)) return {};
  auto uniteAvecBlanc = [this](int p) {
    std::string u;
    try {
      u = NomAff(p);
    } catch (const EUniteError&) {
      return std::string();  // an inconsistent unit: the number alone
    }
    return u.empty() ? u : " " + u;
  };
  const std::string u = uniteAvecBlanc(0);
  if (FormatU == fFixed) return FormatSelonGenre(fFixed, PrecisionU, x) + u;
  if (FormatU >= fLongueDuree && FormatU <= fHexa) return FormatSelonGenre(FormatU, PrecisionU, x);
  if (u == " \u00B0C") return FormatSelonGenre(fFixed, PrecisionU, x) + u;
  const int precision = FormatU == fDefaut ? reglages().ChiffresSignif : PrecisionU;
  double a = std::fabs(x);
  if (!(a > 1e-27) || !(a < 1e27)) return formatGeneral(precision, x) + u;
  int e = 0;
  while (a >= 999 && e < 27) {
    a /= 1000;
    e += 3;
  }
  while (a < 0.999 && e > -27) {
    a *= 1000;
    e -= 3;
  }
  std::string r = formatGeneral(precision, a);
  const size_t cible = static_cast<size_t>(std::max(precision, 0)) + 1;
  if (r.find(reglages().SeparateurDecimal) != std::string::npos && nbreCaracteres(r) < cible)
    r.append(cible - nbreCaracteres(r), '0');
  if (x < 0) r.insert(0, 1, '-');
  return r + uniteAvecBlanc(e);
}

std::string Tunite::formatNomEtUnite(double x) { return nom + "=" + formatValeurEtUnite(x); }

std::string Tunite::formatNomPrecisionUnite(double v, double u, TincertitudeAffichee incertitude,
                                            bool pointAvantDix) {
  int c = 0, d = 0, premier = 0;
  const bool valide =
      incertitude != incertAbsente && chiffresDecimaux(v, c, premier) && u > 0 && chiffresDecimaux(u, d, premier);
  // without an uncertainty, or without both powers of ten: no common power, six decimals
  int E = 0, decimales = 6;
  if (valide) {
    E = 3 * static_cast<int>(std::floor(c / 3.0));
    int k = c - d;
    if (premier == 1 || premier == 2) ++k;
    k = std::min(k, 6);
    decimales = std::max(k + E - c, 0);
  }
  std::string texte = "(" + FormatSelonGenre(fFixed, decimales, echelleDix(v, -E));
  const bool nombre = incertitude == incertAjustee ? !std::isnan(u) : valide;
  if (incertitude != incertAbsente)
    texte += nombre ? " \u00B1" + FormatSelonGenre(fFixed, decimales, echelleDix(u, -E)) : std::string(" ?" "?");
  texte += ")";
  std::string unite;
  bool correct = Correct;
  if (correct) {
    try {
      unite = NomAff(E);
    } catch (const EUniteError&) {
      correct = false;
    }
  }
  if (!correct) {
    unite = E != 0 ? std::string(pointAvantDix ? "\u00B7" : "") + "10" + IntToStrExposant(E) : "";
    unite += " S.I.";
  }
  return nom + "=" + texte + unite;
}

std::string Tunite::nomIncertitude() const { return "u(" + nom + ")"; }

std::string Tunite::FormatNomPente(double x) const {
  const double y = x * CoeffAff;
  return nom + "=" + (std::isfinite(y) ? formatChiffres(3, y) : "?");
}

namespace {
// Slope with three digits and the unit for its power of ten; empty for 0, non-finite values and a unit error.
bool penteEtUnite(Tunite& u, double x, std::string& nombre, std::string& unite) {
  double l = 0;
  if (!exposantDecimal(x, l)) return false;
  int n = static_cast<int>(std::floor(l / 3));
  double m = echelleDix(x, -3 * n);
  // 999.7 would read 1.00·10³
  if (std::fabs(m) >= 999.5) m = echelleDix(x, -3 * ++n);
  try {
    unite = u.NomAff(3 * n);
  } catch (const EUniteError&) {
    return false;
  }
  nombre = formatChiffres(3, m);
  return true;
}
}  // namespace

std::string Tunite::FormatNomPenteUnite(double x) {
  std::string nombre, unite;
  if (!penteEtUnite(*this, x, nombre, unite)) return {};
  return nom + "=" + nombre + " " + unite;
}

std::string Tunite::FormatValeurPente(double x) {
  std::string nombre, unite;
  if (!penteEtUnite(*this, x, nombre, unite)) return {};
  return nombre + " " + unite;
}

namespace {
// "dy", "dlog(y)", "d(1/y)", "d(y)" for the kinds of an axis; the working unit follows the kind.
std::string nomDerive(Tunite& u, int genre) {
  switch (genre) {
    case 1: {
      const std::string n = u.nom;
      u.RecopieUnite(UniteNulle());
      return "dlog(" + n + ")";
    }
    case 2:
      u.InverseUnite();
      return "d(1/" + u.nom + ")";
    case 3:
      u.SetNomUnite("dB");
      return "d(" + u.nom + ")";
    default:
      return "d" + u.nom;
  }
}

bool egaleNommee(const Tunite& u, bool sansBarre) {
  for (const Tunite& n : UnitesNommeesSI())
    if (u.UniteEgale(n) && (!sansBarre || n.nomUnite().find('/') == std::string::npos)) return true;
  return false;
}
}  // namespace

void Tunite::UniteDerivee(Tunite& ux, Tunite& uy, int kx, int ky) {
  Tunite r;  // self's former text and flags must not survive
  std::string n;
  try {
    n = nomDerive(uy, ky) + "/";
    n += nomDerive(ux, kx);
    if (kx == 1 && ky == 3) {
      r.SetNomUnite("dB");
      r.imposeNomUnite("dB/d\u00E9cade");
      r.UniteImposee = true;
    } else {
      r.AdUnite('-', uy, ux);
      if (kx == 0 && ky == 0 && ux.puissance == 0 && egaleNommee(ux, false) && egaleNommee(uy, true)) {
        std::string t = ux.nomUnite().empty() ? uy.nomUnite()
                                              : (uy.nomUnite().empty() ? "1" : uy.nomUnite()) + "/" + ux.nomUnite();
        // a text of x with its own '/' would not read back as the quotient
        Tunite lu;
        lu.SetNomUnite(t);
        if (UnitesIdentiques(lu, r) && lu.sansDim == r.sansDim) {
          r.SetNomUnite(t);
          r.UniteImposee = true;
        }
      }
    }
    Tunite essai = r;  // a quotient that no text can show (an hour per metre per second) is a failure too
    essai.NomAff(0);
  } catch (const EUniteError&) {
    r.Assign(UniteNulle());
    n.clear();
  }
  RecopieUnite(r);
  nom = n;
}

void Tunite::setRadianDegre() {
  const bool degre = reglages().AngleEnDegre;
  const std::string_view ancien = NomsAngle[degre ? 0 : 1], nouveau = NomsAngle[degre ? 1 : 0];
  size_t i = FnomUnite.find(ancien);
  // the degree sign of °C is no angle
  while (i != std::string::npos && !degre && FnomUnite.compare(i + ancien.size(), 1, "C") == 0)
    i = FnomUnite.find(ancien, i + ancien.size());
  if (i != std::string::npos) FnomUnite.replace(i, ancien.size(), nouveau);
  if (!UniteDonnee && !UniteImposee) {
    if (degre && sansDim == tuRadian) sansDim = tuDegre;
    if (!degre && sansDim == tuDegre) sansDim = tuRadian;
  }
}

void Tunite::VerifTaux(const Tunite& uy, const Tunite& ux) {
  if (!Correct || !uy.Correct || !ux.Correct) return;
  if (uy.UniteEgale(ux) || UniteEgale(UnitesNommeesSI()[18])) return;  // 18: W
  int base = -1;
  for (int i = 0; i < NbreDimension; ++i) {
    if (ux.Dimension[i] == 0) continue;
    if (base >= 0 || ux.Dimension[i] != 1 || i > iSeconde) return;
    base = i;
  }
  if (base < 0) return;
  if (uy.nomUnite().find_first_of("/.") != std::string::npos || uy.puissance != 0) return;
  for (int i = 0; i < NbreDimension; ++i)
    if (uy.Dimension[i] != Dimension[i] + (i == base ? 1 : 0)) return;
  // the text is that of self's own power of ten, so that the unit keeps its value once the text is read back
  Tunite y;
  y.RecopieUnite(uy);
  const std::string t = y.NomAff(puissance) + "/" + std::string(NomsDimension[base]);
  Tunite lu;
  lu.SetNomUnite(t);
  if (UnitesIdentiques(lu, *this)) SetNomUnite(t);
}
