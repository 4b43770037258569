// Tables of instruments as CSV or text: the layout is recognised from the first lines (a multi-run export, three
// oscilloscope layouts, a thermal camera, a spectrophotometer, or a generic table with header lines). The file is
// read as 8-bit text (Windows-1252): UTF-8 text arrives as pairs of characters, a few of which are put right.
#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "data/TableGrandeurs.h"
#include "documents/EchangeCommun.h"
#include "documents/FichiersInstruments.h"
#include "documents/Kv3Commun.h"
#include "documents/LectureCommun.h"
#include "documents/MessagesDocuments.h"
#include "fileio/Codec8.h"
#include "fileio/MessagesFichier.h"
#include "text/DateHeure.h"
#include "text/Fichiers.h"
#include "text/LectureNombre.h"
#include "text/Utilitaires.h"

namespace {

using echange::Contient;

constexpr int MaxChamps = 100;
constexpr std::string_view Degre = "\u00B0";

// ---------------------------------------------------------------- lines and fields

// The lines of the file: CR LF, LF or CR ends one.
class Tlignes {
public:
  // Holds a view, not a copy: the bytes must outlive the object and each line taken from it.
  explicit Tlignes(std::string_view texte) : t_(texte) {}
  bool Suivante(std::string_view& ligne) {
    if (pos_ >= t_.size()) return false;
    std::size_t f = t_.find_first_of("\r\n", pos_);
    if (f == std::string_view::npos) f = t_.size();
    ligne = t_.substr(pos_, f - pos_);
    // CR LF is skipped as one ending, so "a\r\nb" gives two lines and not an empty one between
    // them. At the end of the text f equals the size, and pos_ then passes it, which makes the
    // next call return false.
    pos_ = f + (f + 1 < t_.size() && t_[f] == '\r' && t_[f + 1] == '\n' ? 2 : 1);
    return true;
  }

private:
  std::string_view t_;
  std::size_t pos_ = 0;
};

bool Ascii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// The 8-bit line as UTF-8 text.
std::string_view Decode(std::string_view brut, std::string& tampon) {
  // The result points either into the file or into tampon, so it holds until the same buffer
  // decodes another line. Callers that need a line for longer copy it.
  if (Ascii(brut)) return brut;
  tampon.clear();
  DecodeCp1252(brut, tampon);
  return tampon;
}

void Remplace(std::string& s, std::string_view de, std::string_view vers) {
  // The search resumes after the inserted text, so a replacement that itself contains the searched
  // text cannot loop for ever.
  for (std::size_t p = s.find(de); p != std::string::npos; p = s.find(de, p + vers.size())) s.replace(p, de.size(), vers);
}

// UTF-8 text read as 8-bit text: the degree sign, the prime and the double prime put right.
void CorrigeChamp(std::string& champ) {
  // In UTF-8 the degree sign is the two bytes C2 B0, which 8-bit decoding turns into two
  // characters. Plain ASCII fields hold no such sequence and leave at once.
  if (Ascii(champ)) return;
  Remplace(champ, "\u00C2\u00B0", Degre);
  Remplace(champ, "\u00E2\u20AC\u00B2", "'");
  Remplace(champ, "\u00E2\u20AC\u00B3", "\"");
}

// The semicolon is tried first because such files may use the comma for decimals: "1,5;2,5" must
// split into two fields, not three. The result 0 means that the line holds none of the three, and
// callers use it as a false value.
char Delimiteur(std::string_view ligne) {
  if (Contient(ligne, ";")) return ';';
  if (Contient(ligne, ",")) return ',';
  if (Contient(ligne, "\t")) return '\t';
  return 0;
}

// Tests the character at i. The degree sign takes two bytes in UTF-8, so i is moved to its last
// byte and the caller's ++i then steps past the whole sign.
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
  // An empty field passes without setting chiffre, so a missing value does not stop a line from
  // being numeric. chiffre is set but not cleared here, which lets the caller accumulate it over
  // all the fields of a line.
  for (std::size_t i = 0; i < champ.size(); ++i) {
    if (!CaractereNumerique(champ, i)) return false;
    if (champ[i] >= '0' && champ[i] <= '9') chiffre = true;
  }
  return true;
}

// The splitter: one line at a time, at most 100 fields, each corrected; the line is numeric when every field is
// made of the characters of numbers, dates, times and angles. A field in double quotes that is not a number is a
// spreadsheet's text cell: such a line is still numeric when some other field holds a digit.
class Tdecoupeur {
public:
  explicit Tdecoupeur(std::string_view octets) : lignes_(octets) {}

  // A caller that finds another delimiter sets sep and calls Decoupe again, since the current line
  // was already split with the old one.
  char sep = ',';
  bool fin = false, numerique = false, tropDeChamps = false;
  std::vector<std::string> champs;
  std::string_view ligne;  // the line as UTF-8 text, before splitting

  // The next line split; false (and fin) at the end of the file, the line then empty.
  bool Lit() {
    std::string_view brut;
    if (!lignes_.Suivante(brut)) {
      // The state is cleared along with fin, so a loop that tests numerique, or reads champs after
      // the end, does not see the last line again.
      fin = true;
      ligne = {};
      champs.clear();
      numerique = false;
      return false;
    }
    ligne = Decode(brut, tampon_);
    Decoupe();
    return true;
  }
  // The current line split again (after a change of delimiter).
  void Decoupe() {
    // Starts from ligne and not from champs, so it can be repeated with another sep. cites_
    // receives the quoted flag of each field, which Numerique needs because the quotes are no
    // longer enough to tell once the line is split.
    echange::Decoupe(ligne, sep, true, champs, false, &cites_);
    // Fields past the hundredth are dropped, and tropDeChamps stays set for the rest of the file
    // so that the reader can warn once at the end.
    if (champs.size() > MaxChamps) {
      champs.resize(MaxChamps);
      tropDeChamps = true;
    }
    for (std::string& c : champs) CorrigeChamp(c);
    numerique = Numerique();
  }
  // The line's own test of the header, as the exchange tells numbers from names.
  bool LigneDeNombres() const {
    // The quoted case is added for lines such as "1,5","2,5", where the verdict on the split
    // fields counts instead of that on the raw line.
    return isLigneNumerique(ligne) || (Contient(ligne, "\"") && numerique);
  }

private:
  Tlignes lignes_;
  std::string tampon_;
  std::vector<bool> cites_;

  bool Numerique() const {
    if (champs.empty()) return false;
    // A quoted text cell is tolerated but must be balanced by a digit elsewhere: "Paris";12 is
    // numeric, while "Paris";"Lyon" is not. An unquoted text field settles the matter at once.
    bool texte = false, chiffre = false;
    for (std::size_t k = 0; k < champs.size(); ++k) {
      if (ChampNumerique(champs[k], chiffre)) continue;
      if (k < cites_.size() && cites_[k]) texte = true;
      else return false;
    }
    return !texte || chiffre;
  }
};

// ---------------------------------------------------------------- names and units

// A header field's name and unit: "name en unit" or "name(unit)"; avecUnite when the field gave one.
void NomEtUnite(const std::string& champ, std::string& nom, std::string& unite, bool& avecUnite) {
  // The whole field is the name until one of the two forms is recognised, so a field without a
  // unit leaves with its text unchanged, an empty unit and avecUnite false.
  nom = champ;
  unite.clear();
  avecUnite = false;
  const std::size_t en = champ.find("en ");
  // The name needs at least one character before "en ". "Courant en mA" gives the name "Courant "
  // and the unit "mA"; the trailing space disappears later, when NomAscii keeps letters and
  // digits.
  if (en != std::string::npos && en >= 1) {
    nom = champ.substr(0, en);
    const std::u32string apres = VersUtf32(std::string_view(champ).substr(en + 3));
    // Looks at four characters at most and keeps letters, the micro sign and the few signs that
    // units use. Other characters are left out but still count towards the four.
    for (std::size_t i = 0; i < apres.size() && i < 4; ++i) {
      const char32_t c = apres[i];
      if (isLettre(c) || c == U'\u00B5' || std::u32string_view(U"°%-./123").find(c) != std::u32string_view::npos)
        AjouteUtf8(unite, c);
    }
    if (unite == "Second") unite = "s";
    else if (unite == "Volt") unite = "V";
    avecUnite = true;
    return;
  }
  const std::size_t o = champ.find('(');
  const std::size_t f = o == std::string::npos ? std::string::npos : champ.find(')', o + 1);
  // The bracket form needs a name before "(" and a ")" after it. Otherwise the field stays a plain
  // name.
  if (o == std::string::npos || o < 1 || f == std::string::npos) return;
  nom = champ.substr(0, o);
  unite = champ.substr(o + 1, f - o - 1);
  static const std::map<std::string, std::string, std::less<>> remplacements = {
      {"Second", "s"}, {"degrees", "°"}, {"Volt", "V"}, {"undefined", ""}, {"deg", "°"}, {"au", "ua"}, {"n", "N"}};
  // Usual words become unit symbols, so "Tension(Volt)" gives the name "Tension" and the unit "V".
  // Units not in the table are kept as written.
  if (const auto r = remplacements.find(unite); r != remplacements.end()) unite = r->second;
  Remplace(unite, "\u00C2", "");
  // "T(max)" and "T(min)" tell two columns apart and give no unit: the word joins the name, as in
  // "Tmax". avecUnite stays false, so a units line may still be looked for.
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
  // Works on code points, so that an accented letter is one element whatever its length in bytes.
  // Characters with no plain equivalent, spaces and punctuation included, are dropped, and the
  // result can be empty.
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
        // The second character of the pair is consumed as well, otherwise it would be examined
        // again as a letter of its own.
        if (simple) ++i;
      }
    } else {
      if (c == U'à' || c == U'â') simple = 'a';
      else if (c == U'è' || c == U'é' || c == U'ê' || c == U'ë') simple = 'e';
      else if (c == U'ï') simple = 'i';
      else if (c == U'ô') simple = 'o';
      else if (c == U'ù' || c == U'ü') simple = 'u';
    }
    if (simple) nom += simple;
  }
  return nom;
}

// A generic header field's quantity name: empty when it names nothing.
std::string NomChamp(const std::string& nom) {
  std::string n = NomAscii(nom, false);
  // The hyphen of "x-axis" has already been dropped by NomAscii, which is why the comparison is
  // with "xaxis".
  if (n == "xaxis") n = "t";
  // A name that starts with a digit gets a V in front, so a column headed "1" becomes "V1".
  if (!n.empty() && n[0] >= '0' && n[0] <= '9') n = "V" + n;
  return n;
}

// A field of the names line: an empty one named by its place (t, V1, V2, Var4, ...).
struct TchampEntete {
  TchampEntete(const std::string& champ, std::size_t i) {
    // The replacement name is also kept in texte, which serves as the description of the quantity,
    // so an unnamed column is described by its place.
    texte = !champ.empty() ? champ : i == 0 ? "t" : i == 1 ? "V1" : i == 2 ? "V2" : "Var" + std::to_string(i + 1);
    std::string brut;
    NomEtUnite(texte, brut, unite, avecUnite);
    nom = NomChamp(brut);
  }
  std::string texte, nom, unite;
  bool avecUnite = false;
};

bool Experimentale(TcodeGrandeur code) {
  auto& c = ctx();
  // The range is tested before the table is read, so the result of a failed name search can be
  // passed directly.
  if (code < 0 || code >= c.NbGrandeurs) return false;
  const Tgrandeur& g = *c.grandeurs[code];
  return g.genreG == Variable && g.fonct && g.fonct->genreC == g_experimentale;
}

// ---------------------------------------------------------------- values

// "2021/03/04 10:20:30", the year first, as a day count.
double DateHeureIso(const std::string& texte) {
  // Reorders the date to day, month, year: "2021/03/04 10:20:30" becomes "04/03/2021 10:20:30".
  // The time keeps its leading blank, which separates the two parts again. A date without two
  // slashes throws EGetFloatError, which Convertit turns into a missing value.
  const std::size_t blanc = texte.find(' ');
  const std::string date = texte.substr(0, blanc);
  const std::string heure = blanc == std::string::npos ? std::string() : texte.substr(blanc);
  const std::size_t b1 = date.find('/');
  const std::size_t b2 = b1 == std::string::npos ? b1 : date.find('/', b1 + 1);
  if (b2 == std::string::npos) throw EGetFloatError("date");
  const std::string jma = date.substr(b2 + 1) + "/" + date.substr(b1 + 1, b2 - b1 - 1) + "/" + date.substr(0, b1);
  return TexteVersDateHeure(jma + heure, fDateTime);
}

// The dates, times and date-times of the rows: which quantities received them.
struct TchampsDates {
  // Kept as pointers and not as codes, because columns can be removed between the reading of the
  // rows and the use of these fields. CodeDe then tells whether each quantity is still there.
  const Tgrandeur *date = nullptr, *temps = nullptr, *dateHeure = nullptr;
};

double Convertit(std::string_view champ, TcodeGrandeur code, TchampsDates& dates) {
  // The order of the tests matters: an ISO date is first rewritten with slashes, then slashes and
  // colons mark dates and times, then the degree sign marks an angle, and what is left is read as
  // a number. Text that fails as a date, time or angle gives NaN, so one bad cell does not stop
  // the reading.
  if (champ.empty()) return NaN;
  std::string iso;
  bool anneeDabord = false;
  if (const std::size_t t = champ.find('T'); t != std::string_view::npos) {
    // ISO 8601: 2021-03-04T10:20:30.5 read as 2021/03/04 10:20:30
    iso.assign(champ);
    iso[t] = ' ';
    // The fraction of a second is cut off, so "10:20:30.5" counts as 10:20:30.
    if (const std::size_t point = iso.find('.'); point != std::string::npos) iso.resize(point);
    std::replace(iso.begin(), iso.end(), '-', '/');
    // champ now views iso, which is declared outside this block so that it lives until the
    // conversion ends.
    champ = iso;
    anneeDabord = true;
  }
  const bool barre = champ.find('/') != std::string_view::npos, deuxPoints = champ.find(':') != std::string_view::npos;
  if (barre || deuxPoints) {
    // A slash and a colon together make a date-time, a slash alone a date and a colon alone a
    // time: "10:20" is read with fTime.
    const TnombreFormat format = barre && deuxPoints ? fDateTime : barre ? fDate : fTime;
    auto& c = ctx();
    if (code >= 0 && code < c.NbGrandeurs) {
      // Reading a cell also sets the display format of its quantity and records which one it was.
      // LitGenerique relies on that record to propose the sum of a date and a time.
      c.grandeurs[code]->FormatU = format;
      (format == fDate ? dates.date : format == fTime ? dates.temps : dates.dateHeure) = c.grandeurs[code];
    }
    try {
      return anneeDabord ? DateHeureIso(std::string(champ)) : TexteVersDateHeure(champ, format);
    } catch (const EGetFloatError&) {
      return NaN;
    }
  }
  // A field with a T but neither slash nor colon after the rewriting is no date, and its altered
  // text must not be read as a number.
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
  // Rows count from 0, so the present row count is the index of the new row.
  ligne = page.nmes();
  if (ligne >= MaxLignes) {
    avert.maxLignes = true;
    return false;
  }
  // A failed allocation is thrown and not returned, because false already means a full page.
  // LitCsv catches it and undoes the reading.
  if (!page.SetNmes(ligne + 1)) throw std::bad_alloc();
  // Presetting NaN makes a short line leave missing values in the columns it does not reach.
  for (TcodeGrandeur code : colonnes)
    if (code >= 0 && code < MaxGrandeurs && page.ValeurVar[code]) (*page.ValeurVar[code])[static_cast<std::size_t>(ligne)] = NaN;
  return true;
}

// A copy of the current list of experimental variables. It is right when MajListesGrandeurs has
// run since the last quantity was created, and it does not follow later changes.
std::vector<TcodeGrandeur> CodesExperimentaux() {
  std::vector<TcodeGrandeur> codes;
  auto& c = ctx();
  for (int k = 0; k < c.VariabExp.Nbre; ++k) codes.push_back(c.VariabExp.index[k]);
  return codes;
}

void Ecrit(Tpage& page, TcodeGrandeur code, int ligne, double v) {
  // A code out of range or a quantity without values on this page is skipped silently, so callers
  // can pass columns that were not matched. The row itself is not checked: NouvelleLigne must have
  // made it first.
  if (code >= 0 && code < MaxGrandeurs && page.ValeurVar[code]) (*page.ValeurVar[code])[static_cast<std::size_t>(ligne)] = v;
}

// Compares addresses without reading through the pointer, so it can be asked about a quantity that
// has since been removed and then answers grandeurInconnue.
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

// ---------------------------------------------------------------- the reader

enum class Tdisposition { Pasco, OscilloEnregistrement, Camera, OscilloMemoire, OscilloPoints, Spectro, Generique };

// Lit recognises the layout and hands over to one reader. Each reader creates the quantities for a
// new document, or matches those present for an addition, then gets its page and fills the rows. A
// reader may return false after changing the document, because LitCsv undoes everything in that
// case.
class TlecteurCsv {
public:
  TlecteurCsv(std::string_view octets, bool nouveau) : octets_(octets), nouveau_(nouveau) {}
  bool Lit(bool pasco);
  kv3::TavertissementsLecture avert;

private:
  // A view of the caller's bytes, which must stay alive during Lit. Recognition and reading each
  // walk through it from the start.
  std::string_view octets_;
  bool nouveau_;
  // Set by the generic and camera readers and copied to the page by Resultat. The multi-run reader
  // writes its own page comments instead.
  std::string titre_;
  TchampsDates dates_;

  Tdisposition Reconnait(bool pasco);
  bool LitGenerique();
  bool LitPasco();
  bool LitOscillo(Tdisposition d);
  bool LitCamera();
  bool LitSpectro();
  // The quantity of a name for a new document: created with its unit and description; 127 when none.
  TcodeGrandeur Cree(const std::string& nom, int colonne, const std::string& unite, const std::string& description);
  // The page the rows go to (the lists of quantities made first); nullptr when 32 pages exist.
  Tpage* PageLue();
  bool Resultat(Tpage& page);
};

Tdisposition TlecteurCsv::Reconnait(bool pasco) {
  // Uses its own line cursor, so the chosen reader still starts at the first line.
  Tlignes lignes(octets_);
  std::string_view brut;
  std::string t1, t2, tampon;
  // Copied into strings because both lines share one decoding buffer and t1 is still needed after
  // the second is read.
  if (lignes.Suivante(brut)) t1 = Decode(brut, tampon);
  if (lignes.Suivante(brut)) t2 = Decode(brut, tampon);
  if (pasco) return Tdisposition::Pasco;
  for (std::string_view mot : {"Set", "Calibrate", "Run #", "Monitor Run", "Ex\u00C3\u00A9cuter"})
    if (NbreOccurrences(t1, mot) > 5) return Tdisposition::Pasco;
  if (Contient(t1, "Record Length")) return Tdisposition::OscilloEnregistrement;
  if (Contient(t1, "IR Camera")) return Tdisposition::Camera;
  if (Contient(t1, "Memory Length")) return Tdisposition::OscilloMemoire;
  if (Contient(t1, "DESCRIPTION") && Contient(t2, "MANUFACTURE")) return Tdisposition::OscilloPoints;
  // the four lines after the first that holds a delimiter
  Tlignes suite(octets_);
  // The search restarts at the first line. The line with the delimiter is not tested itself, and
  // the count of four begins after it.
  bool trouve = false;
  int apres = 0;
  while (suite.Suivante(brut) && apres < 4) {
    const std::string_view l = Decode(brut, tampon);
    if (trouve) {
      ++apres;
      if (Contient(l, "UviLine")) return Tdisposition::Spectro;
    } else if (Delimiteur(l)) {
      trouve = true;
    }
  }
  return Tdisposition::Generique;
}

TcodeGrandeur TlecteurCsv::Cree(const std::string& nom, int colonne, const std::string& unite,
                               const std::string& description) {
  // An empty name is passed over without a warning, whereas a column that could not be added sets
  // tropDeColonnes. Callers see grandeurInconnue in both cases.
  if (nom.empty()) return grandeurInconnue;
  const TcodeGrandeur code = lecture::AjouteColonne(nom, colonne, Variable);
  if (code == grandeurInconnue) {
    avert.tropDeColonnes = true;
    return code;
  }
  Tgrandeur& g = *ctx().grandeurs[code];
  g.SetNomUnite(unite);
  g.FnomComplet = description;
  return code;
}

bool TlecteurCsv::Lit(bool pasco) {
  auto& c = ctx();
  // Set before reading so that a reader can simply return false. Echec replaces this message where
  // a more precise one exists.
  c.MessageLecture = std::string(MsgDonneesIncorrectes);
  c.genreAcquisition = 1;
  switch (Reconnait(pasco)) {
    case Tdisposition::Pasco: return LitPasco();
    case Tdisposition::OscilloEnregistrement: return LitOscillo(Tdisposition::OscilloEnregistrement);
    case Tdisposition::OscilloMemoire: return LitOscillo(Tdisposition::OscilloMemoire);
    case Tdisposition::OscilloPoints: return LitOscillo(Tdisposition::OscilloPoints);
    case Tdisposition::Camera: return LitCamera();
    case Tdisposition::Spectro: return LitSpectro();
    case Tdisposition::Generique: return LitGenerique();
  }
  return false;
}

Tpage* TlecteurCsv::PageLue() {
  // Must come after all quantities of the file are created, as the page is made from the lists. A
  // caller that receives nullptr returns false at once, and the message is already set.
  MajListesGrandeurs();
  if (!AjoutePage()) {
    lecture::Echec(MsgMaxPages);
    return nullptr;
  }
  return ctx().pageCouranteP();
}

bool TlecteurCsv::Resultat(Tpage& page) {
  // The lists are rebuilt once more because columns may have been removed since the page was made.
  // A page without rows, or a document left without quantities, counts as a failed reading.
  MajListesGrandeurs();
  if (page.nmes() == 0 || ctx().NbGrandeurs == 0) return false;
  page.CommentaireP = titre_;
  lecture::LieePage(page);
  return true;
}

// ---------------------------------------------------------------- generic table

bool TlecteurCsv::LitGenerique() {
  // Goes through the file in one pass: title, delimiter, header, optional units and description
  // lines, then rows. Columns are removed after the rows are read, so the codes held in colonnes
  // stay valid during the loop.
  auto& c = ctx();
  Tdecoupeur d(octets_);
  // the table starts at the first line that holds a delimiter; the first line before it is the title
  bool premiere = true;
  while (d.Lit()) {
    if (const char s = Delimiteur(d.ligne)) {
      d.sep = s;
      d.Decoupe();
      break;
    }
    if (premiere) titre_ = std::string(d.ligne);
    premiere = false;
  }
  // The loop above leaves fin false when it stops on a delimiter, so fin here means that no line
  // of the file had one.
  if (d.fin) return false;
  const bool entete = !d.LigneDeNombres();
  std::vector<TcodeGrandeur> colonnes;
  std::vector<const Tgrandeur*> aSupprimer;  // columns marked as a second time base
  if (nouveau_) {
    if (entete) {
      // Lines made of delimiters alone, such as ";;", are passed over until one gives at least two
      // fields with some text.
      while (!d.fin && !(d.champs.size() >= 2 && std::any_of(d.champs.begin(), d.champs.end(),
                                                              [](const std::string& s) { return !s.empty(); })))
        d.Lit();
      if (d.fin) return false;
      bool unites = false;
      for (std::size_t i = 0; i < d.champs.size(); ++i) {
        const TchampEntete e(d.champs[i], i);
        unites = unites || e.avecUnite;
        // One entry is added per field even when no quantity was created, so that the index in
        // colonnes remains the position of the field in a row.
        colonnes.push_back(Cree(e.nom, static_cast<int>(i) + 1, e.unite, e.texte));
      }
      d.Lit();
      // A units line is looked for when no name carried its unit. A numeric line here is already
      // the first row and must be left for the row loop.
      if (!unites && !d.fin && !d.numerique) {
        for (std::size_t i = 0; i < d.champs.size() && i < colonnes.size(); ++i) {
          if (colonnes[i] == grandeurInconnue) continue;
          std::string u = d.champs[i];
          // The squared units go first: once "Volt" had become "V", the longer text would no
          // longer be found. "Volt²" thus gives "V2" and "Volt" gives "V".
          Remplace(u, "Volt\u00B2", "V2");
          Remplace(u, "Ampere\u00B2", "A2");
          Remplace(u, "Volt", "V");
          Remplace(u, "second", "s");
          Tgrandeur& g = *c.grandeurs[colonnes[i]];
          // A unit with "_Time" marks a time column. The one containing "1" is the time base, in
          // seconds and named t if that name is free; another is noted for removal once the rows
          // are read.
          if (Contient(u, "_Time")) {
            if (!Contient(u, "1")) {
              aSupprimer.push_back(&g);
              continue;
            }
            u = "s";
            if (lecture::NomLibre("t")) g.nom = "t";
          }
          g.SetNomUnite(u);
        }
        d.Lit();
      }
      // A further line of text before the numbers gives the descriptions, replacing those taken
      // from the names line.
      if (!d.fin && !d.numerique) {
        for (std::size_t i = 0; i < d.champs.size() && i < colonnes.size(); ++i)
          if (colonnes[i] != grandeurInconnue) c.grandeurs[colonnes[i]]->FnomComplet = d.champs[i];
        d.Lit();
      }
    } else {
      // Without a header, the first column is the time and the others are named by their place, so
      // three columns give t, V2 and V3.
      for (std::size_t i = 0; i < d.champs.size(); ++i)
        colonnes.push_back(i == 0 ? Cree("t", 1, "s", "") : Cree("V" + std::to_string(i + 1), static_cast<int>(i) + 1, "V", ""));
    }
  } else {
    MajListesGrandeurs();
    const std::vector<TcodeGrandeur> exp = CodesExperimentaux();
    if (exp.empty()) return false;
    if (entete) {
      // An addition must bring as many columns as the document has experimental variables,
      // whatever their order, since they are matched by name.
      if (d.champs.size() != exp.size()) return false;
      for (std::size_t i = 0; i < d.champs.size(); ++i) {
        const std::string nom = TchampEntete(d.champs[i], i).nom;
        // When two fields have the same name, the later one is looked up with its place added: a
        // second "V" in the third field is searched as "V3".
        TcodeGrandeur code = nom.empty() ? grandeurInconnue : IndexNom(nom);
        if (code != grandeurInconnue && std::find(colonnes.begin(), colonnes.end(), code) != colonnes.end())
          code = IndexNom(nom + std::to_string(i + 1));
        // the header does not match the document: nothing is read
        if (!Experimentale(code)) return false;
        colonnes.push_back(code);
      }
      d.Lit();
      // Up to three lines of text after the names, units or descriptions for instance, are passed
      // over. The document already has its own.
      for (int k = 0; k < 3 && !d.fin && !d.numerique; ++k) d.Lit();
    } else {
      colonnes = exp;
    }
  }
  // Quantities may just have been created, so the lists are refreshed before the page and the
  // column codes are taken from them.
  MajListesGrandeurs();
  Tpage* lue = PageLue();
  if (!lue) return false;
  Tpage& page = *lue;
  const std::vector<TcodeGrandeur> exp = CodesExperimentaux();
  const std::size_t nbreVariab = exp.size();
  int ligne = 0;
  // The first line that is not numeric ends the table, so notes below the numbers are not read as
  // rows.
  for (; !d.fin && d.numerique; d.Lit()) {
    if (!NouvelleLigne(page, exp, ligne, avert)) break;
    const std::size_t n = d.champs.size();
    if (d.sep == ',' && n > nbreVariab) {
      // decimal commas in a comma-separated file: a value written across two fields
      std::string paire;
      for (std::size_t k = 0; 2 * k < n && k < colonnes.size(); ++k) {
        paire = d.champs[2 * k];
        if (2 * k + 1 < n) paire += "," + d.champs[2 * k + 1];
        Ecrit(page, colonnes[k], ligne, StrToFloatPoint(paire));
      }
    } else {
      // Fields beyond the known columns are ignored, and columns beyond the fields keep the NaN
      // set by NouvelleLigne.
      for (std::size_t i = 0; i < n && i < colonnes.size(); ++i)
        if (colonnes[i] != grandeurInconnue) Ecrit(page, colonnes[i], ligne, Convertit(d.champs[i], colonnes[i], dates_));
    }
  }
  avert.tropDeColonnes = avert.tropDeColonnes || d.tropDeChamps;
  // The code is looked up at each removal, because an earlier removal may have moved the
  // quantities that follow.
  for (const Tgrandeur* g : aSupprimer) EnleveGrandeur(CodeDe(g));
  if (nouveau_ && page.nmes() > 0) {
    // a column without values in its first rows is no data (in an added page, a quantity may hold data elsewhere)
    const int n = std::min(page.nmes(), 4);
    // Runs from the last code down, so a removal does not shift a quantity that is still to be
    // tested.
    for (int code = c.NbGrandeurs - 1; code >= 0; --code) {
      if (!Experimentale(code) || !page.ValeurVar[code]) continue;
      const TVecteur& v = *page.ValeurVar[code];
      if (std::all_of(v.begin(), v.begin() + n, [](double x) { return std::isnan(x); })) EnleveGrandeur(code);
    }
  }
  if (!Resultat(page)) return false;
  // separate date and time columns: t, their sum, for the user to keep
  if (dates_.date && dates_.temps && !dates_.dateHeure && CodeDe(dates_.date) != grandeurInconnue &&
      CodeDe(dates_.temps) != grandeurInconnue) {
    echange::AjouteMemo("t=" + dates_.date->nom + "+" + dates_.temps->nom);
    echange::AjouteMemo("'t=date et heure");
  }
  if (nouveau_ && c.grandeurs[0]->nom == "Date") {
    // dates as days since the first row, the dates themselves as text
    Tgrandeur& t = *c.grandeurs[0];
    // Renaming comes first, as it frees the name "Date" for the text quantity created below.
    t.nom = lecture::NomLibre("t") ? "t" : lecture::NomColonne("t", 1);
    t.SetNomUnite("jour");
    t.FormatU = fDefaut;
    const TcodeGrandeur texte = AjouteGrandeurExp("Date", Variable);
    TVecteur& v = *page.ValeurVar[0];
    if (texte != grandeurInconnue) {
      c.grandeurs[texte]->fonct->genreC = g_texte;
      // The texts are made while v still holds the full dates, before the first one is subtracted.
      for (int i = 0; i < page.nmes(); ++i) page.setTexteVar(texte, i, lecture::TexteDate(v[static_cast<std::size_t>(i)]));
    } else {
      avert.tropDeColonnes = true;
    }
    // Kept in a copy because v[0] becomes 0 in the first turn of the loop. Dates of 44000 and
    // 44001.5 days give 0 and 1.5.
    const double origine = v[0];
    for (int i = 0; i < page.nmes(); ++i) v[static_cast<std::size_t>(i)] -= origine;
    // The new text quantity changes the lists after Resultat has run, so the lists and the link to
    // the page are made again.
    MajListesGrandeurs();
    lecture::LieePage(page);
  }
  return true;
}

// ---------------------------------------------------------------- multi-run export

struct TprefixePasco {
  std::string_view debut, symbole, signification;
};
// Searched in order, the first matching start being used. The names are compared after NomAscii,
// hence without spaces or accents: "Vitesse angulaire" is met as "Vitesseangulaire".
constexpr TprefixePasco PrefixesPasco[] = {
    {"Velocite", "v", "vitesse"},
    {"Vitesseangulaire", "\u03C9", "vitesse angulaire"},
    {"Temps", "t", "temps"},
    {"Position", "d", "position"},
    {"PhaseShift", "\u03C6", "phase"},
    {"Frequency", "f", "fréquence"},
    {"Velocity", "v", "vitesse"},
    {"Angle", "\u03B8", "angle"},
    {"AngularVelocity", "\u03C9", "vitesse angulaire"},
    {"Force", "F", "force"},
    {"AngularAcceleration", "\u03B1", "accélération angulaire"},
    {"Time", "t", "temps"},
    {"Acceleration", "a", "accélération"},
};

bool TlecteurCsv::LitPasco() {
  // The first line names the run of each column and the second its quantity. Columns are first
  // assigned to pages and quantities, then the pages are made, the rows are dispatched among them,
  // and the poorly filled pages and columns are removed.
  auto& c = ctx();
  Tdecoupeur d(octets_);
  if (!d.Lit()) return false;
  if (const char s = Delimiteur(d.ligne)) d.sep = s;
  d.Decoupe();
  const std::vector<std::string> runs = d.champs;
  if (!d.Lit()) return false;
  const std::vector<std::string> noms = d.champs;
  const int pagesAvant = c.NbrePages;
  // each run a page, in order of first appearance
  std::vector<std::string> nomsRuns;
  struct Tcolonne {
    int page = 0;  // 1.. among the pages of this read; 0: not read
    const Tgrandeur* g = nullptr;
  };
  std::vector<Tcolonne> colonnes(noms.size());
  std::map<std::string, int> vusPremierRun;
  // The clean-up removes quantities from this list alone, so those that the document had before
  // the reading are kept.
  std::vector<const Tgrandeur*> crees;
  for (std::size_t i = 0; i < noms.size(); ++i) {
    const std::string run = i < runs.size() ? runs[i] : std::string();
    auto r = std::find(nomsRuns.begin(), nomsRuns.end(), run);
    // A run not met before is added at the end, so its position plus one is its page. Columns
    // beyond the first line have an empty run name and share one page.
    if (r == nomsRuns.end()) r = nomsRuns.insert(nomsRuns.end(), run);
    int page = static_cast<int>(r - nomsRuns.begin()) + 1;
    std::string nomBrut, unite;
    bool avecUnite;
    NomEtUnite(noms[i], nomBrut, unite, avecUnite);
    std::string nom = NomAscii(nomBrut, true);
    std::string signification = noms[i];
    for (const auto& p : PrefixesPasco)
      if (nom.compare(0, p.debut.size(), p.debut) == 0) {
        // What follows the known start is kept after the symbol: "Force2" gives "F2", and "Force
        // resultante" gives "FR".
        std::string reste = nom.substr(p.debut.size());
        signification = std::string(p.signification);
        if (reste == "resultante") {
          reste = "R";
          signification += " résultante";
        }
        nom = std::string(p.symbole) + reste;
        break;
      }
    if (nom.empty()) continue;
    if (page == 1) {
      // a name met again in the first run: the same quantity on a further page
      const int vus = vusPremierRun[nom]++;
      if (vus >= 12) continue;
      page += vus;
    }
    // Takes the pages already present into account. The column is left with page 0, which the row
    // loop skips.
    if (pagesAvant + page > MaxPages) {
      avert.maxPages = true;
      continue;
    }
    // An experimental variable of that name is shared by all runs. If the name belongs to another
    // kind of quantity, the column is skipped and does not overwrite it.
    TcodeGrandeur code = IndexNom(nom);
    if (!Experimentale(code)) {
      if (code != grandeurInconnue) continue;
      code = Cree(nom, static_cast<int>(i) + 1, unite, signification);
      if (code == grandeurInconnue) continue;
      crees.push_back(c.grandeurs[code]);
    }
    colonnes[i] = {page, c.grandeurs[code]};
  }
  MajListesGrandeurs();
  int nbrePages = 0;
  for (const auto& col : colonnes) nbrePages = std::max(nbrePages, col.page);
  std::vector<Tpage*> pages;
  for (int p = 1; p <= nbrePages; ++p) {
    // Stops at the first page that cannot be made, so pages can be shorter than nbrePages. Later
    // steps compare with pages.size() for that reason.
    if (!NouvellePage()) break;
    Tpage& page = *c.pages[c.NbrePages];
    for (const auto& col : colonnes)
      if (col.page == p) {
        // The column's index is computed from its address, which works because col is a reference
        // into the vector. The first column of a page gives it the run name as comment.
        const std::size_t i = static_cast<std::size_t>(&col - colonnes.data());
        page.CommentaireP = i < runs.size() ? runs[i] : std::string();
        break;
      }
    pages.push_back(&page);
  }
  std::vector<std::vector<std::pair<TcodeGrandeur, double>>> valeurs(pages.size());
  // Resolved once for all the rows, as no quantity is created or removed while they are read.
  std::vector<TcodeGrandeur> codes(colonnes.size(), grandeurInconnue);
  for (std::size_t i = 0; i < colonnes.size(); ++i)
    if (colonnes[i].g) codes[i] = CodeDe(colonnes[i].g);
  const std::vector<TcodeGrandeur> exp = CodesExperimentaux();
  while (d.Lit()) {
    // The fields of a line are first sorted by page, because a row is created on a page when
    // enough of its fields are present.
    for (auto& v : valeurs) v.clear();
    for (std::size_t i = 0; i < d.champs.size() && i < colonnes.size(); ++i) {
      const int p = colonnes[i].page;
      if (p < 1 || p > static_cast<int>(pages.size()) || d.champs[i].empty()) continue;
      valeurs[static_cast<std::size_t>(p - 1)].emplace_back(codes[i], StrToFloatPoint(d.champs[i]));
    }
    for (std::size_t p = 0; p < pages.size(); ++p) {
      // a row counts for a run when more than two of its fields were filled
      if (valeurs[p].size() <= 2) continue;
      int ligne;
      // A full page does not end the loop, as the other runs may still have rows to receive.
      if (!NouvelleLigne(*pages[p], exp, ligne, avert)) continue;
      for (const auto& [code, v] : valeurs[p]) Ecrit(*pages[p], code, ligne, v);
    }
  }
  avert.tropDeColonnes = avert.tropDeColonnes || d.tropDeChamps;
  // the clean-up of the runs
  auto supprimePage = [&](Tpage* page) {
    // The page leaves the working list and then the document. Its number is searched at each call
    // because removals renumber the pages, and the document's sole page is emptied instead of
    // deleted.
    pages.erase(std::find(pages.begin(), pages.end(), page));
    const int k = IndexPage(page);
    if (c.NbrePages == 1) {
      page->SetNmes(0);
    } else {
      SupprimePage(k, false);
    }
  };
  auto pageDe = [&](const Tcolonne& col) -> Tpage* {
    return col.page >= 1 && col.page <= nbrePages ? c.pages[pagesAvant + col.page].get() : nullptr;
  };
  // the page objects of the columns, before pages go
  std::vector<Tpage*> pageColonne(colonnes.size(), nullptr);
  // Must run before any removal: pageDe counts from pagesAvant, and those numbers no longer fit
  // once a page has gone.
  for (std::size_t i = 0; i < colonnes.size(); ++i)
    if (colonnes[i].g && colonnes[i].page <= static_cast<int>(pages.size())) pageColonne[i] = pageDe(colonnes[i]);
  auto colonnesDe = [&](const Tgrandeur* g) {
    int n = 0;
    // Counts the columns of a quantity whose page is still in the working list.
    for (std::size_t i = 0; i < colonnes.size(); ++i)
      if (colonnes[i].g == g && pageColonne[i] && std::find(pages.begin(), pages.end(), pageColonne[i]) != pages.end())
        ++n;
    return n;
  };
  auto supprimeGrandeur = [&](const Tgrandeur* g) {
    const TcodeGrandeur code = CodeDe(g);
    if (code != grandeurInconnue) EnleveGrandeur(code);
    crees.erase(std::find(crees.begin(), crees.end(), g));
  };
  auto nettoieGrandeurs = [&](auto&& condition) {
    // Loops over a copy, since supprimeGrandeur erases from crees.
    for (const Tgrandeur* g : std::vector<const Tgrandeur*>(crees))
      if (condition(g)) supprimeGrandeur(g);
  };
  if (pages.size() > 1) {
    // With several runs, those under 8 rows are dropped, again from a copy of the list. The
    // quantities that lived on these pages alone then go too.
    for (Tpage* p : std::vector<Tpage*>(pages))
      if (p->nmes() < 8) supprimePage(p);
    nettoieGrandeurs([&](const Tgrandeur* g) { return colonnesDe(g) == 0; });
  }
  // With more than three runs left, a quantity present in one of them is removed, time excepted
  // because the next step may copy it.
  if (pages.size() > 3) nettoieGrandeurs([&](const Tgrandeur* g) { return g->nom != "t" && colonnesDe(g) < 2; });
  const TcodeGrandeur t = IndexNom("t");
  if (pages.size() > 1 && Experimentale(t)) {
    const TVecteur& t1 = *pages[0]->ValeurVar[t];
    for (std::size_t p = 1; p < pages.size(); ++p) {
      TVecteur& tp = *pages[p]->ValeurVar[t];
      // An empty third value is taken as the sign that the run has no times of its own. It then
      // receives those of the first run, up to the shorter length: 20 and 15 rows give 15 copied
      // times.
      if (pages[p]->nmes() < 3 || !std::isnan(tp[2])) continue;
      const int n = std::min(pages[0]->nmes(), pages[p]->nmes());
      std::copy(t1.begin(), t1.begin() + n, tp.begin());
    }
  }
  auto manquantes = [](const Tpage& page, TcodeGrandeur code) {
    int n = 0;
    const TVecteur& v = *page.ValeurVar[code];
    // A zero counts as missing here, like NaN, so a column filled with zeros is judged empty.
    for (int i = 0; i < page.nmes(); ++i)
      if (std::isnan(v[static_cast<std::size_t>(i)]) || v[static_cast<std::size_t>(i)] == 0) ++n;
    return n;
  };
  nettoieGrandeurs([&](const Tgrandeur* g) {
    const TcodeGrandeur code = CodeDe(g);
    // Half is enough to condemn a column: 5 missing values in 10 rows give 10 >= 10. It must be so
    // on every page, and a quantity well filled in one run is kept.
    return std::all_of(pages.begin(), pages.end(), [&](const Tpage* p) { return 2 * manquantes(*p, code) >= p->nmes(); });
  });
  if (pages.size() > 1)
    for (Tpage* p : std::vector<Tpage*>(pages)) {
      int pleines = 0;
      // The opposite test for a page: 4 missing in 10 rows give 8 < 10 and the column counts. A
      // page needs two such columns to stay.
      for (TcodeGrandeur code : CodesExperimentaux())
        if (2 * manquantes(*p, code) < p->nmes()) ++pleines;
      if (pleines <= 1) supprimePage(p);
    }
  MajListesGrandeurs();
  // At least one run with rows and two experimental variables must remain after the clean-up.
  const bool ok = !pages.empty() && pages[0]->nmes() > 0 && c.VariabExp.Nbre >= 2;
  if (!ok) return false;
  for (Tpage* p : pages) lecture::LieePage(*p);
  // The first run kept becomes the current page and is linked last, so that the links left in
  // place are those of the page shown.
  c.pageCourante = IndexPage(pages[0]);
  lecture::LieePage(*pages[0]);
  return true;
}

// ---------------------------------------------------------------- oscilloscopes

bool TlecteurCsv::LitOscillo(Tdisposition disposition) {
  // Collects settings and raw sample codes first, then turns them into times and voltages in one
  // loop at the end. The quantities are created after the samples are read, and the scale depends
  // on the layout.
  auto& c = ctx();
  Tlignes lignes(octets_);
  std::string_view brut;
  std::string tampon;
  std::vector<std::string> champs;
  // settings: "name,value,..." lines; the first line that names a setting gives it
  std::map<std::string, double, std::less<>> reglages;
  auto reglage = [&](std::string_view nom, double defaut) {
    const auto r = reglages.find(nom);
    return r == reglages.end() ? defaut : r->second;
  };
  static constexpr std::string_view Noms[] = {"Sample Period", "Sampling Period", "Vertical Scale", "Vertical Position",
                                              "TIME BASE SCALE", "VERTICAL SCALE", "Horizontal Scale", "Probe Atten",
                                              "Vertical Offset", "Yzero"};
  std::string voie;
  auto litReglages = [&](std::string_view ligne) {
    // Leaves the split line in champs, which the record layout uses again right after the call.
    echange::Decoupe(ligne, ',', false, champs);
    for (std::string_view nom : Noms)
      if (Contient(ligne, nom) && !reglages.count(nom) && champs.size() >= 2) reglages.emplace(nom, StrToFloatPoint(champs[1]));
    const std::string_view cle = disposition == Tdisposition::OscilloMemoire ? "Source" : "Channel";
    if (voie.empty() && disposition != Tdisposition::OscilloEnregistrement && Contient(ligne, cle) && champs.size() >= 2)
      voie = champs[1];
  };
  std::vector<double> codes;
  const std::size_t maxEchantillons = disposition == Tdisposition::OscilloEnregistrement ? MaxLignes : 8192;
  if (disposition == Tdisposition::OscilloEnregistrement) {
    while (lignes.Suivante(brut)) {
      const std::string_view ligne = Decode(brut, tampon);
      // In this layout settings and samples share the same lines, so each line serves both
      // purposes and there is no mark to wait for.
      litReglages(ligne);
      // the sample is the last number of the line
      auto dernier = std::find_if(champs.rbegin(), champs.rend(), [](const std::string& s) { return !s.empty(); });
      if (dernier == champs.rend()) continue;
      if (codes.size() >= maxEchantillons) {
        avert.maxLignes = true;
        break;
      }
      codes.push_back(StrToFloatPoint(*dernier));
    }
  } else {
    const std::string_view fin = disposition == Tdisposition::OscilloMemoire ? "Waveform Data" : "POINT,VALUE";
    while (lignes.Suivante(brut)) {
      const std::string_view ligne = Decode(brut, tampon);
      litReglages(ligne);
      // The mark line ends the settings, and the samples begin on the line after it.
      if (Contient(ligne, fin)) break;
    }
    while (lignes.Suivante(brut) && codes.size() < maxEchantillons) {
      const std::string_view ligne = Decode(brut, tampon);
      if (ligne.empty()) continue;
      echange::Decoupe(ligne, ',', false, champs);
      // The sample is the first field in the memory layout and the second in the point layout,
      // where the point number comes first. A line without that field gives a missing value, so
      // later samples keep their place in time.
      const std::size_t k = disposition == Tdisposition::OscilloMemoire ? 0 : 1;
      codes.push_back(k < champs.size() ? StrToFloatPoint(champs[k]) : NaN);
    }
  }
  double pas, facteur, decalage = reglage("Vertical Position", 0), zero = 0;
  switch (disposition) {
    case Tdisposition::OscilloMemoire:
      // "Sample Period" is preferred, then "Sampling Period", then one microsecond. A vertical
      // scale of 5 gives a factor of 5 / 25 = 0.2 below.
      pas = reglage("Sample Period", reglage("Sampling Period", 1e-6));
      facteur = reglages.count("Vertical Scale") ? reglage("Vertical Scale", 0) / 25 : 0.001;
      break;
    case Tdisposition::OscilloPoints:
      pas = reglages.count("TIME BASE SCALE") ? reglage("TIME BASE SCALE", 0) / 256 : 1e-6;
      facteur = reglages.count("VERTICAL SCALE") ? reglage("VERTICAL SCALE", 0) / 25 : 0.001;
      break;
    default: {
      // A horizontal scale of 500 gives a step of 500 * 1e-6 / 250 = 2e-6 s.
      pas = reglages.count("Horizontal Scale") ? reglage("Horizontal Scale", 0) * 1e-6 / 250 : 1e-6;
      // a probe attenuation of 0 would make every voltage infinite
      double attenuation = reglage("Probe Atten", 1);
      if (!(attenuation != 0 && std::isfinite(attenuation))) attenuation = 1;
      // The probe attenuation divides the scale: 200 with a probe of 10 gives 200 / 2000 / 10 =
      // 0.01.
      facteur = reglages.count("Vertical Scale") ? reglage("Vertical Scale", 0) / 2000 / attenuation : 0.001;
      decalage = reglage("Vertical Offset", 0);
      zero = reglage("Yzero", 0);
    }
  }
  // The codes for an addition: QuantitesPourAjout checks below that the first two quantities are
  // experimental variables.
  TcodeGrandeur codeT = 0, codeV = 1;
  if (nouveau_) {
    codeT = Cree("t", 1, "s", "");
    codeV = Cree("V", 2, "V", "");
    if (codeT == grandeurInconnue || codeV == grandeurInconnue) return false;
    if (!voie.empty())
      if (const std::string nom = lecture::NomColonne(voie, 2); !nom.empty()) c.grandeurs[codeV]->nom = nom;
  } else if (!lecture::QuantitesPourAjout(2)) {
    return false;
  }
  Tpage* lue = PageLue();
  if (!lue) return false;
  Tpage& page = *lue;
  const int n = static_cast<int>(codes.size());
  if (!page.SetNmes(n)) throw std::bad_alloc();
  TVecteur& t = *page.ValeurVar[codeT];
  TVecteur& v = *page.ValeurVar[codeV];
  for (int i = 0; i < n; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    // Each time is a product and not a running sum, so rounding errors do not build up along the
    // record.
    t[k] = i * pas;
    // With a zero of 128, a factor of 0.01 and no offset, the code 150 gives 22 * 0.01 = 0.22.
    v[k] = (codes[k] - zero) * facteur + decalage;
  }
  // 128 samples or fewer are no waveform
  if (n <= 128) return false;
  return Resultat(page);
}

// ---------------------------------------------------------------- thermal camera

bool TlecteurCsv::LitCamera() {
  auto& c = ctx();
  Tdecoupeur d(octets_);
  if (!d.Lit()) return false;
  if (const char s = Delimiteur(d.ligne)) d.sep = s;
  // The first line serves twice: it shows the delimiter and becomes the page comment.
  titre_ = std::string(d.ligne);
  std::vector<TcodeGrandeur> colonnes;
  if (nouveau_) {
    colonnes = {Cree("index", 1, "", ""), Cree("t", 2, "s", ""), Cree("T", 3, "°C", "")};
    if (colonnes[1] != grandeurInconnue) c.grandeurs[colonnes[1]]->FormatU = fTime;
  } else {
    const TcodeGrandeur index = IndexNom("index");
    // Without a quantity named index, the first one of the document takes its place. Whatever is
    // not an experimental variable is then set to grandeurInconnue.
    colonnes = {index == grandeurInconnue ? 0 : index, IndexNom("t"), IndexNom("T")};
    for (TcodeGrandeur& code : colonnes)
      if (!Experimentale(code)) code = grandeurInconnue;
  }
  Tpage* lue = PageLue();
  if (!lue) return false;
  Tpage& page = *lue;
  const std::vector<TcodeGrandeur> exp = CodesExperimentaux();
  // The second line is read and dropped, so the rows start at the third.
  d.Lit();
  while (d.Lit()) {
    if (d.champs.empty()) continue;
    int ligne;
    if (!NouvelleLigne(page, exp, ligne, avert)) break;
    for (std::size_t i = 0; i < d.champs.size() && i < colonnes.size(); ++i) {
      const std::string& champ = d.champs[i];
      double v;
      // The two signs together tell a date and time from a negative number or a plain time. From
      // "2021-03-04 10:20:30.5" the eight characters after the blank are kept, "10:20:30".
      if (Contient(champ, ":") && Contient(champ, "-")) {
        // a date and time: its time of day
        const std::size_t blanc = champ.find(' ');
        const std::string heure = blanc == std::string::npos ? std::string() : champ.substr(blanc + 1, 8);
        try {
          v = TexteVersDateHeure(heure, fTime);
        } catch (const EGetFloatError&) {
          v = NaN;
        }
      } else {
        v = StrToFloatPoint(champ);
      }
      Ecrit(page, colonnes[i], ligne, v);
    }
  }
  if (page.nmes() == 0) return false;
  return Resultat(page);
}

// ---------------------------------------------------------------- spectrophotometer

bool TlecteurCsv::LitSpectro() {
  Tlignes lignes(octets_);
  std::string_view brut;
  std::string tampon, ligne;
  auto suivante = [&]() {
    if (!lignes.Suivante(brut)) return false;
    ligne = Decode(brut, tampon);
    // Characters of code 0 and 1 are taken out before the line is searched or split, since they
    // would break up words and numbers.
    ligne.erase(std::remove_if(ligne.begin(), ligne.end(), [](char ch) { return ch == '\0' || ch == '\1'; }), ligne.end());
    return true;
  };
  bool trouve = false;
  while (!trouve && suivante()) trouve = Contient(ligne, "Absorption");
  if (!trouve) return false;
  std::vector<std::string> champs;
  if (nouveau_) {
    echange::Decoupe(ligne, '\t', false, champs);
    // Exactly two columns are read. A missing second field becomes empty, its name is then empty
    // too, and Cree refuses it, which ends the reading.
    champs.resize(2);
    for (std::size_t i = 0; i < 2; ++i) {
      const std::string& f = champs[i];
      // "Wavelength [nm]" gives the name "Wavelength" and the unit "nm". Without brackets the
      // whole field is the name and the unit is empty.
      const std::size_t o = f.find('['), fe = o == std::string::npos ? o : f.find(']', o);
      // the letters and digits of a name, as the header of a generic table gives them
      const std::string nom = NomChamp(f.substr(0, o));
      const std::string unite = fe == std::string::npos ? std::string() : f.substr(o + 1, fe - o - 1);
      if (Cree(nom, static_cast<int>(i) + 1, unite, f) == grandeurInconnue) return false;
    }
  } else if (!lecture::QuantitesPourAjout(2)) {
    return false;
  }
  Tpage* lue = PageLue();
  if (!lue) return false;
  Tpage& page = *lue;
  const std::vector<TcodeGrandeur> exp = CodesExperimentaux();
  while (suivante()) {
    // A line without a tab is skipped and does not end the table.
    if (!Contient(ligne, "\t")) continue;
    echange::Decoupe(ligne, '\t', false, champs);
    int r;
    if (!NouvelleLigne(page, exp, r, avert)) break;
    // Codes 0 and 1 are the two quantities created above or, for an addition, those that
    // QuantitesPourAjout has checked.
    Ecrit(page, 0, r, StrToFloatPoint(champs.size() > 0 ? champs[0] : std::string()));
    Ecrit(page, 1, r, StrToFloatPoint(champs.size() > 1 ? champs[1] : std::string()));
  }
  // Two rows or fewer are refused, and LitCsv then withdraws the page.
  if (page.nmes() <= 2) return false;
  return Resultat(page);
}

}  // namespace

bool LitCsv(std::string_view octets, bool nouveau, bool pasco) {
  auto& c = ctx();
  // Made before the reader touches the document, so that Annule can go back to the state before
  // the addition.
  lecture::TajoutLecture ajout;
  TlecteurCsv lecteur(octets, nouveau);
  bool ok;
  try {
    // Exceptions, such as the bad_alloc of a page that cannot grow, become an ordinary failure
    // here and take the same path as a false result.
    ok = lecteur.Lit(pasco);
  } catch (const std::exception&) {
    ok = lecture::Echec(MsgErreurLectureFichier);
  }
  if (!ok) {
    // the document is as it was: empty for a new one, without a trace of the file for an addition
    const std::string message = c.MessageLecture;
    if (nouveau) RazDonnees();
    else ajout.Annule();
    c.MessageLecture = message;
    return false;
  }
  // Warnings about dropped rows, columns or pages are shown after a success. After a failure
  // nothing was kept for them to describe.
  lecteur.avert.Affiche();
  return true;
}

bool LitFichierCsv(const std::string& nom, bool nouveau, bool pasco) {
  std::string erreur;
  // The contents stay in this variable until LitCsv returns, which the reader needs because it
  // works on views of them.
  const auto octets = LitFichierEntier(nom, &erreur);
  if (!octets) return lecture::Echec(erreur);
  return LitCsv(*octets, nouveau, pasco);
}

// Adds to the open document and lets the layout be recognised from the contents.
bool AjouteFichierCsv(const std::string& nom) { return LitFichierCsv(nom, false, false); }
