/*
 * Turns ini text into a block of leading lines and a list of sections, answers lookups from them
 * and writes everything back as text. ChargeTexte brings the bytes to UTF-8, then sorts each line
 * into a heading, a key or a raw line; Texte makes the reverse journey. Reading methods search
 * through Cherche and Entree, which compare folded names, while writing methods go through
 * Section, which adds what is missing. Values are stored as text, so the numeric and boolean
 * methods are conversions around it. Changes stay in memory until Sauve.
 */
#include "fileio/Ini.h"

#include <charconv>
#include <iterator>
#include <optional>

#include "fileio/Codec8.h"
#include "fileio/Fichiers.h"
#include "text/LectureNombre.h"
#include "text/Utilitaires.h"

namespace {
std::string_view Rogne(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r')) t.remove_suffix(1);
  return t;
}

// A section name is one line.
std::string NomSection(std::string_view section) {
  std::string nom(section);
  // Line breaks become blanks so that a name cannot split its heading when Texte writes it: "a\nb"
  // is kept as "a b".
  for (char& c : nom)
    if (c == '\n' || c == '\r') c = ' ';
  return std::string(Rogne(nom));
}

// UTF-16 after its signature (FF FE little-endian, FE FF big-endian) to UTF-8; a lone surrogate or an odd last
// byte gives U+FFFD.
std::string DecodeUtf16(std::string_view octets, bool petitBoutiste) {
  // Builds one 16-bit unit from the bytes at i and i + 1; the caller checks that both exist.
  auto unite = [&](std::size_t i) {
    auto a = static_cast<unsigned char>(octets[i]), b = static_cast<unsigned char>(octets[i + 1]);
    return static_cast<char32_t>(petitBoutiste ? a | b << 8 : b | a << 8);
  };
  std::string r;
  r.reserve(octets.size());
  std::size_t i = 0;
  for (; i + 1 < octets.size(); i += 2) {
    char32_t c = unite(i);
    // i + 3 is the last byte of the next unit, so a pair cut by the end is not read past it. D83D
    // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the extra step of 2 consumes the
    // second half.
    if (c >= 0xD800 && c <= 0xDBFF && i + 3 < octets.size()) {
      char32_t d = unite(i + 2);
      if (d >= 0xDC00 && d <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00);
        i += 2;
      }
    }
    AjouteUtf8(r, c >= 0xD800 && c <= 0xDFFF ? U'\uFFFD' : c);
  }
  if (i < octets.size()) AjouteUtf8(r, U'\uFFFD');
  return r;
}
}  // namespace

std::string PlieNomIni(std::string_view s) {
  std::string r(s);
  for (std::size_t i = 0; i < r.size(); ++i) {
    auto c = static_cast<unsigned char>(r[i]);
    if (c >= 'A' && c <= 'Z') {
      r[i] = static_cast<char>(c + 32);
    } else if (c == 0xC3 && i + 1 < r.size()) {
      auto d = static_cast<unsigned char>(r[i + 1]);
      // In UTF-8 the Latin-1 capitals are C3 80 to C3 9E and their small letters lie 0x20 higher:
      // É (C3 89) becomes é (C3 A9). C3 97 is the multiplication sign, so it stays as it is.
      if (d >= 0x80 && d <= 0x9E && d != 0x97) r[i + 1] = static_cast<char>(d + 0x20);
      ++i;
    }
  }
  return r;
}

TFichierIni::TFichierIni(std::string nom) : nom_(std::move(nom)) {
  // nom has been moved from, so the name is taken from nom_. A failed read is not reported here:
  // the object is simply empty.
  if (auto octets = LitFichierEntier(nom_)) ChargeTexte(*octets);
}

bool TFichierIni::Charge(const std::string& nom, std::string* erreur) {
  nom_ = nom;
  auto octets = LitFichierEntier(nom, erreur);
  // A failed read still passes through ChargeTexte, with an empty text, so that no section of the
  // previous content survives under the new name.
  ChargeTexte(octets ? *octets : std::string());
  return octets.has_value();
}

void TFichierIni::ChargeTexte(std::string_view octets) {
  entete_ = TSection{};
  sections_.clear();
  if (octets.substr(0, 3) == "\xEF\xBB\xBF") octets.remove_prefix(3);
  // Owns the converted text that octets then points into, so it must live as long as the loop
  // below.
  std::string converti;
  // The signatures come before the UTF-8 check: FF and FE never occur in valid UTF-8, so such a
  // file would otherwise be taken for Windows-1252.
  if (octets.substr(0, 2) == "\xFF\xFE" || octets.substr(0, 2) == "\xFE\xFF") {
    converti = DecodeUtf16(octets.substr(2), octets[0] == '\xFF');
    octets = converti;
  } else if (!EstUtf8Valide(octets)) {
    converti = DecodeCp1252(octets);
    octets = converti;
  }
  // Section may move the elements of sections_ when it adds one, but courante is replaced by its
  // result each time, and entete_ lies outside the vector.
  TSection* courante = &entete_;
  while (!octets.empty()) {
    std::size_t fin = octets.find('\n');
    std::string_view ligne = octets.substr(0, fin);
    octets.remove_prefix(fin == std::string_view::npos ? octets.size() : fin + 1);
    if (!ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
    std::string_view t = Rogne(ligne);
    if (t.size() >= 2 && t.front() == '[' && t.find(']') != std::string_view::npos) {
      // "[a]b]" is the section a]b, as it was written; "[a] ; note" is a
      std::size_t fin = t.back() == ']' ? t.size() - 1 : t.find(']');
      std::string_view nom = Rogne(t.substr(1, fin - 1));
      courante = &Section(nom);  // a section met twice is one section
      continue;
    }
    std::size_t egal = t.find('=');
    // Whatever is neither heading nor key is stored whole, with its indentation and an empty cle,
    // so that Texte can give it back.
    if (t.empty() || t.front() == ';' || t.front() == '#' || egal == std::string_view::npos || egal == 0) {
      courante->entrees.push_back({"", "", "", std::string(ligne)});
      continue;
    }
    std::string_view cle = Rogne(t.substr(0, egal));
    std::string pli = PlieNomIni(cle);
    bool deja = false;  // the first of two equal keys counts
    for (const auto& e : courante->entrees) deja = deja || (!e.cle.empty() && e.pli == pli);
    // Only the first '=' separates: "a = b=c" gives the key a and the value "b=c". A repeated key
    // is not stored, so it is gone from the next Texte.
    if (!deja) courante->entrees.push_back({std::string(cle), pli, std::string(Rogne(t.substr(egal + 1))), ""});
  }
}

std::string TFichierIni::Texte() const {
  std::string s;
  auto ajoute = [&s](const TSection& sec) {
    for (const auto& e : sec.entrees) {
      if (e.cle.empty()) s.append(e.brut);
      else s.append(e.cle).append("=").append(e.valeur);
      s.push_back('\n');
    }
  };
  ajoute(entete_);
  for (const auto& sec : sections_) {
    bool premiere = &sec == &sections_.front();
    // The separating blank line is added only when the text does not already end with one;
    // repeated loading and saving therefore does not pile up blank lines.
    if (!premiere && !(s.size() >= 2 && s.compare(s.size() - 2, 2, "\n\n") == 0)) s.push_back('\n');
    s.append("[").append(sec.nom).append("]\n");
    ajoute(sec);
  }
  return s;
}

bool TFichierIni::Sauve(std::string* erreur) const { return EcritFichierAtomique(nom_, Texte(), erreur); }

// Searches sections_ only, so a key placed before the first heading is kept by Texte but cannot be
// found by name.
const TFichierIni::TSection* TFichierIni::Cherche(std::string_view section) const {
  std::string pli = PlieNomIni(NomSection(section));
  for (const auto& s : sections_)
    if (s.pli == pli) return &s;
  return nullptr;
}

TFichierIni::TSection& TFichierIni::Section(std::string_view section) {
  if (auto s = Cherche(section)) return const_cast<TSection&>(*s);
  std::string nom = NomSection(section);
  // Adding a section may move the others: pointers and references obtained earlier from Cherche or
  // Section must not be used afterwards.
  sections_.push_back({nom, PlieNomIni(nom), {}});
  return sections_.back();
}

const TFichierIni::TEntree* TFichierIni::Entree(std::string_view section, std::string_view cle) const {
  const TSection* s = Cherche(section);
  if (!s) return nullptr;
  std::string pli = PlieNomIni(Rogne(cle));
  for (const auto& e : s->entrees)
    if (!e.cle.empty() && e.pli == pli) return &e;
  return nullptr;
}

std::vector<std::string> TFichierIni::Sections() const {
  std::vector<std::string> r;
  for (const auto& s : sections_) r.push_back(s.nom);
  return r;
}

bool TFichierIni::SectionExiste(std::string_view section) const { return Cherche(section) != nullptr; }

std::vector<std::string> TFichierIni::Cles(std::string_view section) const {
  std::vector<std::string> r;
  if (const TSection* s = Cherche(section))
    for (const auto& e : s->entrees)
      if (!e.cle.empty()) r.push_back(e.cle);
  return r;
}

bool TFichierIni::CleExiste(std::string_view section, std::string_view cle) const {
  return Entree(section, cle) != nullptr;
}

std::string TFichierIni::LitTexte(std::string_view section, std::string_view cle, std::string_view defaut) const {
  const TEntree* e = Entree(section, cle);
  // A key present without a value gives an empty text; the default is for a missing key only.
  return std::string(e ? std::string_view(e->valeur) : defaut);
}

long long TFichierIni::LitEntier(std::string_view section, std::string_view cle, long long defaut) const {
  const TEntree* e = Entree(section, cle);
  if (!e) return defaut;
  std::string_view t = e->valeur;
  bool negatif = !t.empty() && t.front() == '-';
  // The sign is taken off before the prefix, so "-$10" gives -16. A second sign is refused by the
  // unsigned conversion: "--5" gives the default.
  if (negatif || (!t.empty() && t.front() == '+')) t.remove_prefix(1);
  int base = 10;
  if (t.substr(0, 1) == "$") {
    t.remove_prefix(1);
    base = 16;
  } else if (t.substr(0, 2) == "0x" || t.substr(0, 2) == "0X") {
    t.remove_prefix(2);
    base = 16;
  }
  unsigned long long n = 0;
  auto [fin, ec] = std::from_chars(t.data(), t.data() + t.size(), n, base);
  // The whole text must have been consumed: "12px", a lone "$" and a number beyond 64 bits all
  // give the default.
  if (t.empty() || ec != std::errc() || fin != t.data() + t.size()) return defaut;
  // hexadecimal texts are 32-bit patterns, as colours are written
  if (base == 16 && n <= 0xFFFFFFFFull && !negatif) return static_cast<long long>(n);
  if (n > 9223372036854775807ull) return defaut;
  return negatif ? -static_cast<long long>(n) : static_cast<long long>(n);
}

bool TFichierIni::LitBooleen(std::string_view section, std::string_view cle, bool defaut) const {
  // A text that is not an integer, such as "yes", gives the default through LitEntier.
  return LitEntier(section, cle, defaut ? 1 : 0) != 0;
}

void TFichierIni::EcritTexte(std::string_view section, std::string_view cle, std::string_view valeur) {
  TSection& s = Section(section);
  std::string_view c = Rogne(cle);
  std::string pli = PlieNomIni(c);
  // a value is one line
  std::string v(valeur);
  for (char& ch : v)
    if (ch == '\n' || ch == '\r') ch = ' ';
  for (auto& e : s.entrees)
    if (!e.cle.empty() && e.pli == pli) {
      // An existing key keeps its place and its original spelling; only the value changes.
      e.valeur = std::move(v);
      return;
    }
  // after the last key, before trailing blank lines
  auto pos = s.entrees.end();
  while (pos != s.entrees.begin() && std::prev(pos)->cle.empty() && Rogne(std::prev(pos)->brut).empty()) --pos;
  // With the lines "x=1" and a blank one, a new key y lands between them, so the gap before the
  // next section stays at the end.
  s.entrees.insert(pos, {std::string(c), pli, std::move(v), ""});
}

void TFichierIni::EcritEntier(std::string_view section, std::string_view cle, long long valeur) {
  EcritTexte(section, cle, std::to_string(valeur));
}

void TFichierIni::EcritBooleen(std::string_view section, std::string_view cle, bool valeur) {
  EcritTexte(section, cle, valeur ? "1" : "0");
}

void TFichierIni::EcritReel(std::string_view section, std::string_view cle, double valeur) {
  char tampon[64];
  // Without a precision, to_chars gives the shortest text that reads back to the same double,
  // whatever the locale; 64 characters are ample for it.
  auto r = std::to_chars(tampon, tampon + sizeof tampon, valeur);
  EcritTexte(section, cle, std::string_view(tampon, static_cast<std::size_t>(r.ptr - tampon)));
}

void TFichierIni::EffaceSection(std::string_view section) {
  // The pointer from Cherche lies inside sections_, so its distance from data() is the index to
  // erase.
  if (const TSection* s = Cherche(section)) sections_.erase(sections_.begin() + (s - sections_.data()));
}

void TFichierIni::EffaceCle(std::string_view section, std::string_view cle) {
  const TEntree* e = Entree(section, cle);
  if (!e) return;
  // The key was found, so Section returns the existing section without adding one, and e still
  // points into its entries.
  TSection& s = Section(section);
  s.entrees.erase(s.entrees.begin() + (e - s.entrees.data()));
}

double LitReelIni(const TFichierIni& ini, std::string_view section, std::string_view cle, double defaut) {
  std::string t = ini.LitTexte(section, cle);
  if (t.empty()) return defaut;
  return StrToFloatPoint(t);
}
