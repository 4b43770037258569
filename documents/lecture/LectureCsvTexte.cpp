// The instrument table reader's text: lines of the 8-bit file, fields, header names and units, and values.
#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "data/TableGrandeurs.h"
#include "documents/echange/EchangeCommun.h"
#include "documents/lecture/FichiersInstruments.h"
#include "documents/kv3/Kv3Commun.h"
#include "documents/lecture/LectureCommun.h"
#include "documents/lecture/LectureCsvCommun.h"
#include "documents/MessagesDocuments.h"
#include "fileio/Codec8.h"
#include "fileio/MessagesFichier.h"
#include "text/DateHeure.h"
#include "fileio/Fichiers.h"
#include "text/LectureNombre.h"
#include "text/Utilitaires.h"

namespace lecturecsv {

// Decode and CorrigeChamp call this first, so that a line or field with no byte above 0x7F costs
// no conversion. An empty text counts as ASCII.
bool Ascii(std::string_view s) {
  // The cast matters where char is signed: byte 0xE9 would read as -23 there and pass as ASCII.
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// The 8-bit line as UTF-8 text.
std::string_view Decode(std::string_view brut, std::string& tampon) {
  // The view returned points into brut or into tampon, so it lasts no longer than the one it came
  // from, and the next call with the same buffer overwrites it.
  if (Ascii(brut)) return brut;
  tampon.clear();
  DecodeCp1252(brut, tampon);
  return tampon;
}

// The search resumes after the inserted text, so a replacement that contains de is not replaced
// again. de must not be empty: it would be found at every position and the loop would not end.
void Remplace(std::string& s, std::string_view de, std::string_view vers) {
  for (std::size_t p = s.find(de); p != std::string::npos; p = s.find(de, p + vers.size())) s.replace(p, de.size(), vers);
}

// UTF-8 text read as 8-bit text: the degree sign, the prime and the double prime put right.
void CorrigeChamp(std::string& champ) {
  if (Ascii(champ)) return;
  Remplace(champ, "\u00C2\u00B0", Degre);
  // The prime is E2 80 B2 in UTF-8, and Windows-1252 shows those three bytes as U+00E2, U+20AC and
  // U+00B2.
  Remplace(champ, "\u00E2\u20AC\u00B2", "'");
  Remplace(champ, "\u00E2\u20AC\u00B3", "\"");
}

// The semicolon is tried first because the comma may be a decimal mark: "1,5;2,3" is split at the
// semicolon. 0 means that the line holds none of the three.
char Delimiteur(std::string_view ligne) {
  if (Contient(ligne, ";")) return ';';
  if (Contient(ligne, ",")) return ',';
  if (Contient(ligne, "\t")) return '\t';
  return 0;
}

// On a degree sign, i is left on its last byte, so that the caller's own increment steps past the
// whole character. i must be below s.size().
bool CaractereNumerique(std::string_view s, std::size_t& i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  if ((c >= '0' && c <= '9') || std::string_view("\"'+,-./:ETe").find(static_cast<char>(c)) != std::string_view::npos)
    return true;
  if (s.substr(i, Degre.size()) == Degre) {
    i += Degre.size() - 1;
    return true;
  }
  return false;
}

// A field of a number line, a quoted one included ("1,5" of a comma-separated French export).
bool ChampNumerique(std::string_view champ, bool& chiffre) {
  // An empty field is accepted. chiffre is set but not cleared here, so one flag can gather the
  // answer over several fields, provided that the caller starts it at false.
  for (std::size_t i = 0; i < champ.size(); ++i) {
    if (!CaractereNumerique(champ, i)) return false;
    if (champ[i] >= '0' && champ[i] <= '9') chiffre = true;
  }
  return true;
}
// ---------------------------------------------------------------- names and units

// A header field's name and unit: "name en unit" or "name(unit)"; avecUnite when the field gave one.
void NomEtUnite(const std::string& champ, std::string& nom, std::string& unite, bool& avecUnite) {
  nom = champ;
  unite.clear();
  avecUnite = false;
  const std::size_t en = champ.find("en ");
  // At least one character must precede "en ". "Temps en s" gives the name "Temps ", blank kept,
  // and the unit "s".
  if (en != std::string::npos && en >= 1) {
    nom = champ.substr(0, en);
    const std::u32string apres = VersUtf32(std::string_view(champ).substr(en + 3));
    for (std::size_t i = 0; i < apres.size() && i < 4; ++i) {
      const char32_t c = apres[i];
      if (isLettre(c) || c == U'\u00B5' || std::u32string_view(U"°%-./123").find(c) != std::u32string_view::npos)
        AjouteUtf8(unite, c);
    }
    if (unite == "Second") unite = "s";
    else if (unite == "Volt") unite = "V";
    // Set even when the filter above left the unit empty.
    avecUnite = true;
    return;
  }
  const std::size_t o = champ.find('(');
  const std::size_t f = o == std::string::npos ? std::string::npos : champ.find(')', o + 1);
  // Without a closed pair of parentheses, or with nothing before the opening one, the whole field
  // stays the name and no unit is reported.
  if (o == std::string::npos || o < 1 || f == std::string::npos) return;
  nom = champ.substr(0, o);
  unite = champ.substr(o + 1, f - o - 1);
  static const std::map<std::string, std::string, std::less<>> remplacements = {
      {"Second", "s"}, {"degrees", "°"}, {"Volt", "V"}, {"undefined", ""}, {"deg", "°"}, {"au", "ua"}, {"n", "N"}};
  if (const auto r = remplacements.find(unite); r != remplacements.end()) unite = r->second;
  // A degree sign still in its two-character form matches no entry of the map; taking out U+00C2
  // leaves the plain sign.
  Remplace(unite, "\u00C2", "");
  // These two words qualify the name and are no unit: "U(max)" becomes the name "Umax" without a
  // unit.
  if (unite == "max" || unite == "min") {
    nom += unite;
    unite.clear();
    return;
  }
  avecUnite = true;
}

// The letters and digits of a name: accented letters made plain; with utf8 (the multi-run layout), the two
// characters of a UTF-8 letter read as 8-bit text give its plain letter. Cut to 32 characters.
std::string NomAscii(const std::string& texte, bool utf8) {
  // Working on code points lets one accented letter be compared as one element, whatever its
  // length in UTF-8.
  const std::u32string t = VersUtf32(texte);
  std::string nom;
  for (std::size_t i = 0; i < t.size() && nom.size() < 32; ++i) {
    const char32_t c = t[i];
    if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9')) {
      nom += static_cast<char>(c);
      continue;
    }
    char simple = 0;
    if (utf8) {
      if ((c == U'Ã' || c == U'Â') && i + 1 < t.size()) {
        const char32_t d = t[i + 1];
        if (c == U'Ã' && d == U'§') simple = 'c';
        else if (c == U'Ã' && (d == U'¨' || d == U'©' || d == U'ª' || d == U'«')) simple = 'e';
        else if (c == U'Â' && d == U'²') simple = '2';
        else if (c == U'Ã' && d == U'´') simple = 'o';
        else if (c == U'Ã' && (d == U'»' || d == U'¼')) simple = 'u';
        // The second character of the pair is consumed too. An unlisted pair leaves i alone, and
        // the second character is then examined by itself.
        if (simple) ++i;
      }
    } else {
      if (c == U'à' || c == U'â') simple = 'a';
      else if (c == U'è' || c == U'é' || c == U'ê' || c == U'ë') simple = 'e';
      else if (c == U'ï') simple = 'i';
      else if (c == U'ô') simple = 'o';
      else if (c == U'ù' || c == U'ü') simple = 'u';
    }
    // What has no plain form, such as a blank or a parenthesis, is dropped: "Température (°C)"
    // gives "TemperatureC".
    if (simple) nom += simple;
  }
  return nom;
}

// A generic header field's quantity name: empty when it names nothing.
std::string NomChamp(const std::string& nom) {
  std::string n = NomAscii(nom, false);
  if (n == "xaxis") n = "t";
  // A name may not begin with a digit, so "2e essai" becomes "V2eessai". The letter is added after
  // the cut to 32 characters.
  if (!n.empty() && n[0] >= '0' && n[0] <= '9') n = "V" + n;
  return n;
}

bool Experimentale(TcodeGrandeur code) {
  auto& c = ctx();
  // The range test must come before the table access, since the code may stand for no quantity.
  if (code < 0 || code >= c.NbGrandeurs) return false;
  const Tgrandeur& g = *c.grandeurs[code];
  return g.genreG == Variable && g.fonct && g.fonct->genreC == g_experimentale;
}

// ---------------------------------------------------------------- values

// "2021/03/04 10:20:30", the year first, as a day count.
double DateHeureIso(const std::string& texte) {
  const std::size_t blanc = texte.find(' ');
  const std::string date = texte.substr(0, blanc);
  // The time keeps its leading blank, which then separates it from the rebuilt date.
  const std::string heure = blanc == std::string::npos ? std::string() : texte.substr(blanc);
  const std::size_t b1 = date.find('/');
  const std::size_t b2 = b1 == std::string::npos ? b1 : date.find('/', b1 + 1);
  if (b2 == std::string::npos) throw EGetFloatError("date");
  // With slashes at 4 and 7, "2021/03/04" is cut into "04", "03" and "2021" and joined as
  // "04/03/2021", day first.
  const std::string jma = date.substr(b2 + 1) + "/" + date.substr(b1 + 1, b2 - b1 - 1) + "/" + date.substr(0, b1);
  return TexteVersDateHeure(jma + heure, fDateTime);
}
// The forms are tried from the most specific to the plain number. A date or time also sets the
// display format of its column and records the quantity in dates; an empty field or a failed date
// or angle gives NaN.
double Convertit(std::string_view champ, TcodeGrandeur code, TchampsDates& dates) {
  if (champ.empty()) return NaN;
  auto& c = ctx();
  double jours;
  bool heure;
  if (champ.find('T') == std::string_view::npos && echange::DateIso(champ, jours, heure)) {
    // "2008-03-18" or "2008-03-18 10:20:00": a date of the program
    if (code >= 0 && code < c.NbGrandeurs) {
      c.grandeurs[code]->FormatU = heure ? fDateTime : fDate;
      (heure ? dates.dateHeure : dates.date) = c.grandeurs[code];
    }
    return jours;
  }
  // Declared outside the block below because champ may become a view of it and is read until the
  // end.
  std::string iso;
  bool anneeDabord = false;
  if (const std::size_t t = champ.find('T'); t != std::string_view::npos) {
    // ISO 8601: 2021-03-04T10:20:30.5 read as 2021/03/04 10:20:30
    iso.assign(champ);
    iso[t] = ' ';
    // The fraction of a second is cut off before the hyphens are changed.
    if (const std::size_t point = iso.find('.'); point != std::string::npos) iso.resize(point);
    std::replace(iso.begin(), iso.end(), '-', '/');
    champ = iso;
    anneeDabord = true;
  }
  const bool barre = champ.find('/') != std::string_view::npos, deuxPoints = champ.find(':') != std::string_view::npos;
  if (barre || deuxPoints) {
    // Both marks mean date and time, the slash alone a date, the colon alone a time. The column
    // gets its format before the conversion, so a field that then fails has already marked it.
    const TnombreFormat format = barre && deuxPoints ? fDateTime : barre ? fDate : fTime;
    if (code >= 0 && code < c.NbGrandeurs) {
      c.grandeurs[code]->FormatU = format;
      (format == fDate ? dates.date : format == fTime ? dates.temps : dates.dateHeure) = c.grandeurs[code];
    }
    try {
      return anneeDabord ? DateHeureIso(std::string(champ)) : TexteVersDateHeure(champ, format);
    } catch (const EGetFloatError&) {
      return NaN;
    }
  }
  // A field with a T but neither slash nor colon is no date, and is not tried as a number.
  if (anneeDabord) return NaN;
  if (champ.find(Degre) != std::string_view::npos) {
    try {
      return DegreMinSecTexteVersDecimal(champ);
    } catch (const EGetFloatError&) {
      return NaN;
    }
  }
  return StrToFloatPoint(champ);
}

// A new row of the page, every experimental column missing in it until written; false when the page is full.
bool NouvelleLigne(Tpage& page, const std::vector<TcodeGrandeur>& colonnes, int& ligne,
                   kv3::TavertissementsLecture& avert) {
  // The new row's index is the old row count. When the page is full, ligne is past the last row
  // and must not be written to.
  ligne = page.nmes();
  if (ligne >= MaxLignes) {
    avert.maxLignes = true;
    return false;
  }
  if (!page.SetNmes(ligne + 1)) throw std::bad_alloc();
  for (TcodeGrandeur code : colonnes)
    if (code >= 0 && code < MaxGrandeurs && page.ValeurVar[code]) (*page.ValeurVar[code])[static_cast<std::size_t>(ligne)] = NaN;
  return true;
}

// The codes come in VariabExp order, in the form that NouvelleLigne takes.
std::vector<TcodeGrandeur> CodesExperimentaux() {
  std::vector<TcodeGrandeur> codes;
  auto& c = ctx();
  for (int k = 0; k < c.VariabExp.Nbre; ++k) codes.push_back(c.VariabExp.index[k]);
  return codes;
}

// A code outside the table or a column without storage is skipped silently. The row is not
// checked: it must be one that NouvelleLigne has already added.
void Ecrit(Tpage& page, TcodeGrandeur code, int ligne, double v) {
  if (code >= 0 && code < MaxGrandeurs && page.ValeurVar[code]) (*page.ValeurVar[code])[static_cast<std::size_t>(ligne)] = v;
}

// The comparison is on the object's address, not on its name.
TcodeGrandeur CodeDe(const Tgrandeur* g) {
  auto& c = ctx();
  for (int k = 0; k < c.NbGrandeurs; ++k)
    if (c.grandeurs[k] == g) return k;
  return grandeurInconnue;
}

// Pages are numbered from 1, which leaves 0 free to mean that the page is not in the document.
int IndexPage(const Tpage* p) {
  auto& c = ctx();
  for (int k = 1; k <= c.NbrePages; ++k)
    if (c.pages[k].get() == p) return k;
  return 0;
}

}  // namespace lecturecsv
