// The exchange layout read as a new document: the five forms of a table, the line splitters and the option
// sections.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include "base/Reglages.h"
#include "base/Services.h"
#include "calc/Definitions.h"
#include "data/Contexte.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "documents/echange/Echange.h"
#include "documents/echange/EchangeCommun.h"
#include "documents/lecture/LectureCommun.h"
#include "documents/MessagesDocuments.h"
#include "fileio/FichierTexte.h"
#include "text/DateHeure.h"
#include "text/Dossiers.h"
#include "text/LectureNombre.h"
#include "text/Utilitaires.h"

using namespace echange;

// The one set of hooks, made at the first call. A hook may be unset, so the callers here test it
// before they call it.
ThoteEchange& hoteEchange() {
  static ThoteEchange h;
  return h;
}

// LitDonnees hands the graph options on only when this is false, so an option missing from this
// list would be lost when it comes alone.
bool TgrapheEchange::Vide() const {
  auto rien = [](const auto& tableau) {
    return std::all_of(tableau.begin(), tableau.end(), [](const auto& o) { return !o.has_value(); });
  };
  return nomX.empty() && nomY.empty() && !horizontalLineaire && rien(logMonde) && !analyseurLogique && !grille &&
         !orthonorme && !polaire && !logX && !zeroX && !taillePoint && rien(couleur) && rien(motif) && rien(ligne) &&
         rien(decibel) && rien(zeroY) && !ordonneesMemeMonde && !configCharge;
}

// ---------------------------------------------------------------- acquisition programs named by others

// Only the user's own list (made in Options) is trusted: a name that a table or a peer sent never enters it, so
// starting that program always asks first.
bool ProgAcquisitionChoisi(const std::string& chemin) { return dossiers().ListeProgAcquisition.count(chemin) > 0; }

// Notes the path in the document only; the user's list that ProgAcquisitionChoisi consults is not
// touched.
void InscritProgAcquisition(const std::string& chemin) { ctx().NomProgAcquisition = chemin; }

// A lone '&' is too short to name a section.
bool EstSection(std::string_view ligne) { return ligne.size() > 1 && ligne.front() == '&'; }

// ---------------------------------------------------------------- the text

TechangeTableau::TechangeTableau() { RazDecodage(true); }

// The object owns the text here. vu_ looks into texte_ and donnees into vu_, so the three must be
// set in this order and texte_ must not change afterwards without a new split.
void TechangeTableau::DefinitTexte(std::string texte) {
  texte_ = std::move(texte);
  vu_ = texte_;
  DecoupeLignes();
}

// Nothing is copied: the caller's text must stay alive and unchanged as long as donnees is used.
void TechangeTableau::DefinitTexteEnPlace(std::string_view texte) {
  texte_.clear();
  vu_ = texte;
  DecoupeLignes();
}

// Cuts the text into views, with LF, CR or CR LF as line end. Blank lines are kept, because some
// forms count their lines: "a\r\nb\n\nc" gives "a", "b", "" and "c". A line end at the very end of
// the text adds no further line.
void TechangeTableau::DecoupeLignes() {
  donnees.clear();
  const char* d = vu_.data();
  const size_t n = vu_.size();
  donnees.reserve(n / 16);
  // eight bytes at a time up to the word holding a line end
  constexpr uint64_t Un = 0x0101010101010101u, Haut = 0x8080808080808080u;
  // The exclusive or turns each byte equal to LF or CR into zero, and the subtraction then raises
  // the high bit of a zero byte. A borrow may also mark a neighbour of such a byte, so the result
  // only tells whether the word holds a line end, not where; the byte test below finds the place.
  auto finDeLigne = [](uint64_t m) {
    const uint64_t lf = m ^ (Un * '\n'), cr = m ^ (Un * '\r');
    return (((lf - Un) & ~lf) | ((cr - Un) & ~cr)) & Haut;
  };
  size_t debut = 0;
  for (size_t i = 0; i < n; ++i) {
    uint64_t mot;
    while (i + 8 <= n && (std::memcpy(&mot, d + i, 8), finDeLigne(mot) == 0)) i += 8;
    // Skipping by words can land exactly on the end of the text, where d[i] must not be read.
    if (i >= n) break;
    const char c = d[i];
    if (c != '\n' && c != '\r') continue;
    donnees.emplace_back(d + debut, i - debut);
    if (c == '\r' && i + 1 < n && d[i + 1] == '\n') ++i;
    debut = i + 1;
  }
  // A last line without a line end still counts.
  if (debut < n) donnees.emplace_back(d + debut, n - debut);
}

// The views go before the text they look into; clear alone would keep the memory, hence the
// request to shrink.
void TechangeTableau::Vide() {
  donnees.clear();
  vu_ = {};
  texte_.clear();
  texte_.shrink_to_fit();
}

// Sets which quantity each field of a row goes to and clears the uncertainty marks. It must
// therefore run before CreeVariables, which fills both, or after the columns exist when they are
// to be taken in order.
void TechangeTableau::RazDecodage(bool document) {
  auto& c = ctx();
  for (int i = 0; i < NbreSlots; ++i) {
    // For a new document field i goes to the quantity of code i, as the columns will be created in
    // that order; otherwise it goes to the i-th experimental variable. Slots above 100 and slots
    // without a variable stay unknown, and their fields are read but not stored.
    DecodeVariab[i] = i > 100 ? grandeurInconnue : document ? i : i < c.VariabExp.Nbre ? c.VariabExp.index[i] : grandeurInconnue;
    DecodeConst[i] = i < c.ConstExp.Nbre && i <= 100 ? c.ConstExp.index[i] : grandeurInconnue;
  }
  isPrecVariab.fill(false);
  isPrecConst.fill(false);
  NbrePrecVariab = NbrePrecConst = 0;
}

// In CSV mode a quoted field may hold a line end: such lines are joined again.
void TechangeTableau::JointGuillemets() {
  if (avecTab != sCSV || vu_.find('"') == std::string_view::npos) return;
  std::string* rejointes = nullptr;
  static thread_local std::vector<std::string> stock;
  stock.clear();
  // rejointes points into stock. At most one entry is added per line, so with this room reserved
  // the vector does not move and the pointer stays valid.
  stock.reserve(donnees.size());
  bool ouvert = false;
  for (std::string_view l : donnees) {
    const bool continuation = ouvert;
    // quote state at the end of the line, fields opened by a quote only
    bool debutChamp = !continuation;
    // A quote opens a field only at its start, that is at the start of a line or after the
    // separator. In a field such as 5"b it is an ordinary character and joins nothing.
    for (char ch : l) {
      if (ouvert) {
        if (ch == '"') ouvert = false;  // a doubled quote closes and opens again
      } else if (ch == '"' && debutChamp) {
        ouvert = true;
      } else {
        debutChamp = ch == separateurCSV;
        continue;
      }
      debutChamp = false;
    }
    if (continuation && rejointes) {
      *rejointes += '\n';
      *rejointes += l;
    } else {
      stock.emplace_back(l);
      rejointes = &stock.back();
    }
    if (!ouvert) rejointes = nullptr;
  }
  // As many entries as lines means that nothing was joined, so the text and its views can stay as
  // they are.
  if (stock.size() == donnees.size()) return;
  std::string texte;
  for (const auto& s : stock) {
    texte += s;
    texte += '\r';
  }
  // the joined fields keep their line end inside the quotes; lines are split again at CR only
  texte_ = std::move(texte);
  // From here on the views look into texte_, also when the text had been given in place.
  // DecoupeLignes cannot be used for the new split, since it would cut at the LF inside the quotes
  // again.
  vu_ = texte_;
  donnees.clear();
  // Each joined line was written with its CR, so nothing is left over after the loop.
  size_t debut = 0;
  for (size_t k = 0; k < texte_.size(); ++k)
    if (texte_[k] == '\r') {
      donnees.emplace_back(texte_.data() + debut, k - debut);
      debut = k + 1;
    }
}

// ---------------------------------------------------------------- line splitting

namespace {
bool Chiffre(char c) { return c >= '0' && c <= '9'; }
// Adds '/' and ':' to the characters of a decimal number, so that "18/03/2008" and "10:20" stay in
// one piece.
bool DansNombreSexa(char c) { return Chiffre(c) || std::strchr("+,-./:Ee", c) != nullptr; }
bool DansSeparateurs(char c) { return c == '\t' || c == ' ' || c == ',' || c == ';'; }

// Only characters of CarNombreSexa and CarSeparateurs, at least one of CarNombreSexa.
// A field in double quotes (a spreadsheet's text cell) counts as a separator.
bool LigneDeNombres(std::string_view l) {
  bool nombre = false;
  for (size_t i = 0; i < l.size(); ++i) {
    const char c = l[i];
    if (c == '"' && (i == 0 || DansSeparateurs(l[i - 1]))) {
      // Finds the closing quote, stepping over doubled ones. The line "abc";1,5 (its first field
      // in quotes) is accepted for its digits, while an unclosed quote makes the line no row.
      size_t f = i + 1;
      while ((f = l.find('"', f)) != std::string_view::npos && f + 1 < l.size() && l[f + 1] == '"') f += 2;
      if (f == std::string_view::npos) return false;
      i = f;
    } else if (DansNombreSexa(c)) {
      // a line of signs and commas alone ("a","b" once its quoted fields are left out) holds no number
      nombre = nombre || Chiffre(c);
    } else if (!DansSeparateurs(c)) {
      return false;
    }
  }
  return nombre;
}

// A header field: brackets made parentheses, name and unit apart.
void NomEtUnite(std::string champ, std::string& nom, std::string& unite) {
  if (const size_t p = champ.find('['); p != std::string::npos) champ[p] = '(';
  if (const size_t p = champ.find(']'); p != std::string::npos) champ[p] = ')';
  const size_t o = champ.find('(');
  const size_t f = o == std::string::npos ? std::string::npos : champ.find(')', o + 1);
  // "U[V]" gives the name U and the unit V. With nothing before the parenthesis, as in "(V)", or
  // nothing inside it, as in "U()", the whole field stays the name.
  if (o != std::string::npos && o > 0 && f != std::string::npos && f > o + 1) {
    unite = champ.substr(o + 1, f - o - 1);
    nom = champ.substr(0, o);
  } else {
    nom = std::move(champ);
    unite.clear();
  }
}
}  // namespace

// Depends on avecTab, so the answer for lines with quotes holds only after ChoixSeparateur has
// run; that method calls LigneDeNombres itself for this reason.
bool TechangeTableau::EstNumerique(std::string_view ligne) const {
  // spreadsheets quote their text cells: such a line of a CSV or TAB text is still a row
  return isLigneNumerique(ligne) || (avecTab != sBlanc && Contient(ligne, "\"") && LigneDeNombres(ligne));
}

// Sets avecTab and separateurCSV, on which the header, row and constant readers all rely, so it
// has to run before them. A tab wins over the other separators; without one, the marks found in
// the rows and in the header decide.
void TechangeTableau::ChoixSeparateur() {
  avecTab = sBlanc;
  // Only the first five lines are searched, and a text of one or two lines is not searched at all;
  // LitTableauSimple looks for a tab again in its first row.
  if (donnees.size() >= 3)
    for (size_t i = 0; i < 5 && i < donnees.size(); ++i)
      if (Contient(donnees[i], "\t")) avecTab = sTab;
  if (avecTab == sBlanc) {
    // the separator and the decimal mark from the rows of the whole table's start (a first rows of integers alone
    // say nothing of the decimal mark) and from the header lines above them
    constexpr size_t MaxLignesVues = 1000;
    bool pointVirgule = false, virgule = false, point = false, blanc = false, virgulesMultiples = false;
    bool entetePointVirgule = false, enteteVirgule = false;
    size_t vues = 0;
    for (size_t i = 0; i < donnees.size() && vues < MaxLignesVues; ++i) {
      const std::string_view l = donnees[i];
      if (!LigneDeNombres(l)) {
        // Text after the first row, such as sections, must not influence the choice, so only lines
        // above it count as header.
        if (vues == 0) {
          entetePointVirgule = entetePointVirgule || Contient(l, ";");
          enteteVirgule = enteteVirgule || Contient(l, ",");
        }
        continue;
      }
      ++vues;
      // quoted text cells say nothing of the separators
      std::string horsCitations;
      bool cite = false;
      for (char ch : l) {
        if (ch == '"') cite = !cite;
        else if (!cite) horsCitations += ch;
      }
      const std::string_view h = horsCitations;
      pointVirgule = pointVirgule || Contient(h, ";");
      point = point || Contient(h, ".");
      const auto virgules = std::count(h.begin(), h.end(), ',');
      virgule = virgule || virgules > 0;
      virgulesMultiples = virgulesMultiples || virgules > 1;
      blanc = blanc || Contient(SansBlancsAutour(h), " ");
    }
    // "1,5;2,5" is split at ';' with decimal commas. "1.5,2" and "1,2,3" are split at the comma.
    // "1,5 2,5" has several commas but also a blank, so without a header comma it stays in blank
    // mode with decimal commas. "1;2" without a ';' in the header also stays there, where the ';'
    // is skipped between two numbers.
    if (pointVirgule) {
      separateurCSV = ';';
      if (virgule || entetePointVirgule) avecTab = sCSV;
    } else if (virgule && (point || enteteVirgule || (virgulesMultiples && !blanc))) {
      // a comma separates fields: no decimal comma
      separateurCSV = ',';
      avecTab = sCSV;
    } else if (point) {
      separateurCSV = ',';
    }
  }
  // Comes last, because joining needs both the mode and the separator.
  JointGuillemets();
}

// noms and unites come out with the same length, which CreeVariables relies on when it reads
// unites[k]. With genere set, an empty name in a separated header is replaced by one made from its
// position.
void TechangeTableau::DecodeEntete(std::string_view ligne, std::vector<std::string>& noms,
                                   std::vector<std::string>& unites, bool genere) const {
  noms.clear();
  unites.clear();
  if (avecTab == sBlanc) {
    // Decoded to whole characters, so that an accented letter is tested as one letter and counts
    // once towards the length.
    const std::u32string t = VersUtf32(ligne);
    size_t i = 0;
    while (i < t.size() && noms.size() < MaxNomsEntete) {
      while (i < t.size() && !isLettre(t[i])) ++i;
      if (i >= t.size()) break;
      std::string nom;
      size_t longueur = 0;
      while (i < t.size() && (longueur == 0 ? isLettre(t[i]) : isCaractereNom(t[i]))) {
        // Characters after the 32nd are dropped but still consumed; otherwise the rest of a long
        // word would begin another name.
        if (longueur++ < 32) AjouteUtf8(nom, t[i]);
        ++i;
      }
      // a unit only right after the name: "/s" up to a blank, or "(s)", "[s]"
      size_t j = i;
      while (j < t.size() && t[j] == U' ') ++j;
      std::string unite;
      // In "v /m/s x" the unit runs up to the blank and may itself hold a slash: name v with unit
      // m/s, then name x.
      if (j < t.size() && t[j] == U'/') {
        ++j;
        while (j < t.size() && t[j] != U' ' && t[j] != U'\t') AjouteUtf8(unite, t[j++]);
        i = j;
      } else if (j < t.size() && (t[j] == U'(' || t[j] == U'[')) {
        size_t f = j + 1;
        while (f < t.size() && t[f] != U')' && t[f] != U']') ++f;
        // Without a closing bracket there is no unit and i stays just after the name, so the words
        // that follow are read as names of their own.
        if (f < t.size()) {
          for (size_t k = j + 1; k < f; ++k) AjouteUtf8(unite, t[k]);
          i = f + 1;
        }
      }
      noms.push_back(std::move(nom));
      unites.push_back(std::move(unite));
    }
    return;
  }
  std::vector<std::string> champs;
  Decoupe(ligne, avecTab == sTab ? '\t' : separateurCSV, avecTab == sCSV, champs);
  for (std::string& champ : champs) {
    if (noms.size() >= MaxNomsEntete) break;
    // a spreadsheet's text cell in quotes: the quotes are not part of the name
    if (avecTab == sTab && champ.size() >= 2 && champ.front() == '"' && champ.back() == '"')
      champ = champ.substr(1, champ.size() - 2);
    if (avecTab == sTab) {
      // "Time in s" becomes "Time (s)" in effect, which NomEtUnite then separates. This must come
      // before the blanks are removed, since they are what marks the word.
      if (const size_t p = champ.find(" in "); p != std::string::npos) {
        champ.replace(p, 4, "(");
        champ += ')';
      }
    }
    SupprimeBlancs(champ);
    // a stray quote (a text cell cut by a separator) is no part of a name
    champ.erase(std::remove(champ.begin(), champ.end(), '"'), champ.end());
    if (avecTab == sTab && champ == "Varevo") champ = "x";
    std::string nom, unite;
    NomEtUnite(std::move(champ), nom, unite);
    // The number is the position from zero: a third field without a name becomes x2.
    if (genere && nom.empty()) nom = "x" + std::to_string(noms.size());
    noms.push_back(std::move(nom));
    unites.push_back(std::move(unite));
  }
  if (!noms.empty() && noms.back().empty()) {
    noms.emplace_back(genere ? "Z" : "");
    unites.emplace_back();
  }
}

// Chooses the reading by the marks in the field: '/' and ':' together for a date with time, '/'
// for a date, ':' for a time, and neither for a plain number. A date or time also sets the display
// format of its quantity and notes its code, from which DateEtHeure later builds a common
// abscissa.
double TechangeTableau::ConvertitChamp(std::string_view champ, TcodeGrandeur code, bool& echecDate) {
  const bool barre = champ.find('/') != std::string_view::npos;
  const bool deuxPoints = champ.find(':') != std::string_view::npos;
  if (!barre && !deuxPoints) return StrToFloatPoint(champ);
  const TnombreFormat format = barre && deuxPoints ? fDateTime : barre ? fDate : fTime;
  auto& c = ctx();
  // A field without a quantity is still converted, but there is no format to set and no code to
  // remember.
  if (code >= 0 && code < c.NbGrandeurs && c.grandeurs[code]) {
    Tgrandeur& g = *c.grandeurs[code];
    if (g.FormatU != format) g.FormatU = format;
    if (format == fDate) codeDate = code;
    else if (format == fTime) codeTemps = code;
    else codeDateHeure = code;
  }
  try {
    return TexteVersDateHeure(champ, format);
  } catch (const EGetFloatError&) {
    // The failure is reported through echecDate and a NaN instead of an exception, so that the
    // caller can choose between refusing the line and keeping a missing value.
    echecDate = true;
    if (hoteEchange().TracePoints) hoteEchange().TracePoints();
    return NaN;
  }
}

// Reads one line as a new row of the current page, or as the constants of that page. False means
// that the line is no row or could not be stored, and LitLignes ends the block there.
bool TechangeTableau::LitLigneDonnees(bool constantes, std::string_view ligne, int nbre) {
  if (ligne.empty() || (avecTab != sCSV && ligne.front() == '&')) return false;
  // Keeps lus within the fixed array below, whatever count the caller gives.
  nbre = std::clamp(nbre, 0, MaxChampsDecodes);
  double valeurs[MaxChampsDecodes + 1];
  int lus = 0;
  bool echecDate = false, decale = false;
  const auto& decode = constantes ? DecodeConst : DecodeVariab;
  const size_t n = ligne.size();
  size_t i = 0;
  // the fields one after the other: [debut, fin) of the raw field, i moved past its separator
  auto suivant = [&](std::string_view& champ) -> bool {
    if (avecTab == sBlanc) {
      while (i < n && !DansNombreVirgule(ligne[i])) ++i;
      if (i >= n) return false;
      // A field starts at a character of a decimal number but runs on over '/' and ':', so a date
      // or a time in blank mode is one field.
      const size_t d = i;
      while (i < n && DansNombreSexa(ligne[i])) ++i;
      champ = ligne.substr(d, i - d);
      return true;
    }
    if (i >= n) return false;
    const char sep = avecTab == sTab ? '\t' : separateurCSV;
    if (avecTab == sCSV && ligne[i] == '"') {
      // a quoted field: up to its closing quote (text cells read as missing values)
      size_t j = i + 1;
      while (j < n) {
        if (ligne[j] == '"') {
          if (j + 1 < n && ligne[j + 1] == '"') {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      // The search starts at the closing quote, so a separator inside the quotes does not cut the
      // field.
      const size_t fin = ligne.find(sep, std::min(j, n));
      champ = ligne.substr(i + 1, (j < n ? j : n) - i - 1);
      i = fin == std::string_view::npos ? n : fin + 1;
      return true;
    }
    const size_t fin = ligne.find(sep, i);
    champ = ligne.substr(i, (fin == std::string_view::npos ? n : fin) - i);
    // After a final separator i equals n, so no empty last field is read, in line with Decoupe.
    i = fin == std::string_view::npos ? n : fin + 1;
    return true;
  };
  std::string_view brut;
  auto& ct = ctx();
  while (lus < nbre && suivant(brut)) {
    const TcodeGrandeur code = lus < NbreSlots ? decode[lus] : grandeurInconnue;
    std::string_view champ = brut;
    double jours;
    bool heure;
    // Tried before the filter: an ISO date has neither '/' nor necessarily ':', and would
    // otherwise be read as a plain number with dashes.
    if (avecTab != sBlanc && DateIso(brut, jours, heure)) {
      // "2008-03-18", "2008-03-18T10:20:00": the program's dates
      if (code >= 0 && code < ct.NbGrandeurs && ct.grandeurs[code]) {
        ct.grandeurs[code]->FormatU = heure ? fDateTime : fDate;
        (heure ? codeDateHeure : codeDate) = code;
      }
      valeurs[lus++] = jours;
      continue;
    }
    if (avecTab != sBlanc) {
      // keep only what a number, a date or a time is made of; a final SI prefix is read first in TAB mode
      tampon_.clear();
      std::string_view t = SansBlancsAutour(brut);
      std::string prefixe;
      // The last character is not one of a number, so it may be a prefix. The conversion rewrites
      // a copy, and t must look at that copy before the filter below drops letters.
      if (avecTab == sTab && !t.empty() && !DansNombreVirgule(t.back()) && t.back() != '/' && t.back() != ':') {
        prefixe.assign(t);
        PrefixeSIVersExposantNombre(prefixe);
        t = prefixe;
      }
      // The blank is kept only where it parts a date from its time; elsewhere it is dropped, so "1
      // 250" is read as 1250.
      const bool dateHeure = t.find('/') != std::string_view::npos && t.find(':') != std::string_view::npos;
      for (char ch : t)
        if (DansNombreVirgule(ch) || ch == '/' || ch == ':' || (dateHeure && ch == ' ')) tampon_ += ch;
      champ = tampon_;
    }
    bool echec = false;
    const double v = ConvertitChamp(champ, code, echec);
    if (echec) {
      // In blank mode a failed date means that the line is text and ends the rows; with real
      // separators the column is known and only its value is missing.
      if (avecTab == sBlanc) return false;
      echecDate = true;
    }
    valeurs[lus++] = v;
    // With three fields expected and "bad/date", 1, 2, 3 on the line, the values are NaN, 1, 2 and
    // text is left. The NaN is removed, lus falls to 2 and the loop reads the 3 as well. decale
    // allows this once per line.
    if (lus == nbre && echecDate && !decale && avecTab != sBlanc && i < n) {
      // a column that does not convert is skipped when the line has one field too many
      for (int k = 0; k < lus; ++k)
        if (std::isnan(valeurs[k])) {
          std::copy(valeurs + k + 1, valeurs + lus, valeurs + k);
          --lus;
          break;
        }
      decale = true;
    }
  }
  if (lus == 0) return false;
  // In TAB mode a missing first value ends the table, whereas a CSV row is refused only when all
  // its values are missing.
  if (avecTab == sTab && std::isnan(valeurs[0])) return false;
  if (avecTab == sCSV && std::all_of(valeurs, valeurs + lus, [](double v) { return std::isnan(v); })) return false;
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  if (!page) return false;
  if (constantes) {
    for (int k = 0; k < lus; ++k) {
      const TcodeGrandeur code = decode[k];
      // fields beyond the tables are not stored
      if (code < 0 || code >= c.NbGrandeurs) continue;
      (isPrecConst[k] ? page->IncertConst : page->ValeurConst)[code] = valeurs[k];
    }
    return true;
  }
  // The count before the row is added is also the index of the new row.
  const int r = page->nmes();
  if (r >= MaxLignes) {
    avert.maxLignes = true;
    return false;
  }
  if (!page->SetNmes(r + 1)) {
    // The page number is kept for the message that Avertit shows at the end; the reading stops at
    // this row.
    avert.pagesSansMemoire.insert(page->Numero);
    return false;
  }
  // Every column gets a missing value first, so a row with too few fields leaves NaN in the rest
  // instead of whatever the new cells hold.
  for (int k = 0; k < c.VariabExp.Nbre; ++k) {
    const TcodeGrandeur code = c.VariabExp.index[k];
    if (page->ValeurVar[code]) (*page->ValeurVar[code])[r] = NaN;
    if (page->IncertVar[code]) (*page->IncertVar[code])[r] = NaN;
  }
  for (int k = 0; k < lus; ++k) {
    const TcodeGrandeur code = decode[k];
    if (code < 0 || code >= c.NbGrandeurs) continue;
    TVecteur* colonne = isPrecVariab[k] ? page->IncertVar[code].get() : page->ValeurVar[code].get();
    // an uncertainty column is made by its first value
    if (!colonne && isPrecVariab[k] && !std::isnan(valeurs[k]) && page->ValeurVar[code]) {
      // A column of uncertainties that holds nothing but missing values is thus not created. A
      // null result means that there was no memory for it.
      colonne = page->IncertEcrite(code);
      if (!colonne) {
        avert.pagesSansMemoire.insert(page->Numero);
        return false;
      }
    }
    if (colonne) (*colonne)[r] = valeurs[k];
  }
  return true;
}

// Reads rows from line i until one is refused and returns the index of that line, where the
// callers go on with the constants and the sections.
size_t TechangeTableau::LitLignes(size_t i, int nbre) {
  // room for the rows ahead (lines that may start a number), so that the columns are not copied as they grow
  if (Tpage* page = ctx().pageCouranteP()) {
    size_t fin = i;
    // Only an estimate from the first character of each line: a wrong guess costs memory or a
    // later growth, not a value.
    while (fin < donnees.size() && !donnees[fin].empty() &&
           std::string_view("0123456789+-.,\" \t").find(donnees[fin].front()) != std::string_view::npos)
      ++fin;
    page->PrevoitLignes(page->nmes() + static_cast<int>(std::min<size_t>(fin - i, MaxLignes)));
  }
  while (i < donnees.size() && LitLigneDonnees(false, donnees[i], nbre)) ++i;
  // the rows of a full page: the rest of the rows are not read
  if (avert.maxLignes)
    while (i < donnees.size() && EstNumerique(donnees[i])) ++i;
  return i;
}

std::vector<std::string> TechangeTableau::ChampsLigne(std::string_view ligne) const {
  std::vector<std::string> champs;
  // Outside CSV mode the line is split at tabs, also in blank mode, where units and meanings may
  // themselves contain blanks.
  Decoupe(ligne, avecTab == sCSV ? separateurCSV : '\t', avecTab == sCSV, champs);
  return champs;
}

// Gathers the warnings of the whole reading into one message and shows nothing when there are
// none.
void TechangeTableau::Avertit() {
  std::string t = avert.Texte();
  if (tropDeColonnes) t += (t.empty() ? "" : "\n") + std::string(MsgTropDeColonnes);
  if (!t.empty()) services().dialogues->Information(t);
}

// ---------------------------------------------------------------- the forms of a new document

bool TechangeTableau::LitDonnees() {
  // Resets the state of the previous reading, chooses the separator, then recognises the form from
  // its first lines and lets the matching method create the quantities and read the rows. The
  // narrow forms are tested before the general table, which would otherwise take their header
  // lines for names.
  auto& c = ctx();
  auto& h = hoteEchange();
  c.DonneesDejaTriees = h.DataTrie ? h.DataTrie() : false;
  if (h.ResetConfig) h.ResetConfig();
  RazDecodage(true);
  ChoixSeparateur();
  codeTemps = codeDate = codeDateHeure = grandeurInconnue;
  avert = {};
  tropDeColonnes = false;
  graphe_ = {};
  orphy_ = !donnees.empty() && donnees[0] == "Données acquises par ORPHY GTS";
  bool ok = false;
  size_t debut = 0;
  if (LitEnteteVellman(debut)) {
    if (AjoutePage()) {
      // The three columns must exist before the rows are read: LitDonneesVellman refuses to work
      // with fewer.
      for (const char* nom : {"t", "V1", "V2"}) {
        const TcodeGrandeur code = AjouteGrandeurExp(nom, Variable);
        if (code != grandeurInconnue) c.grandeurs[code]->SetNomUnite(nom[0] == 't' ? "s" : "V");
      }
      ok = LitDonneesVellman(debut, 0);
    }
  } else if (donnees.size() >= 2 && Contient(donnees[0], "MIN=") && Contient(donnees[1], "MAX=") &&
             Contient(donnees[1], "SCALE=")) {
    ok = AjoutePage() && LitFormatDef();
  } else if (!donnees.empty() && Contient(donnees[0], "Vernier Format 2")) {
    ok = AjoutePage() && LitFormatVernier();
  } else {
    // When the first line that is not blank is already a row, there is no header and the columns
    // get made-up names. Otherwise the lines above the first row are read as a header. Without any
    // row nothing is created and the result is false.
    size_t premiere = 0;
    while (premiere < donnees.size() && SansBlancsAutour(donnees[premiere]).empty()) ++premiere;
    size_t numerique = 0;
    while (numerique < donnees.size() && !EstNumerique(donnees[numerique])) ++numerique;
    if (numerique < donnees.size() && AjoutePage())
      ok = numerique == premiere ? LitTableauSimple() : LitFormatEchange(numerique);
  }
  // The lists must be brought up to date first, since the test below relies on the number of
  // variables.
  MajListesGrandeurs();
  if (c.pageCourante > 0) {
    Tpage& p = *c.pages[c.pageCourante];
    // A reading succeeds only with at least one variable and one row, whatever the method of the
    // form returned.
    ok = ok && c.Variab.Nbre > 0 && p.nmes() > 0;
    lecture::LieePage(p);
  } else {
    ok = false;
  }
  if (!graphe_.Vide() && h.OptionsGraphe) h.OptionsGraphe(graphe_);
  // Shown after a failure too, as the warnings may explain it.
  Avertit();
  return ok;
}

// Serves as the test for the oscilloscope form and reads its factors at once. Both step headings
// must stand within the first eight lines. The factors start at 1 and the zero at 0, so a line
// that cannot be read leaves the raw values unscaled.
bool TechangeTableau::LitEnteteVellman(size_t& ligneDonnees) {
  ZeroVellman = 0;
  CoeffTempsVellman = CoeffCH1Vellman = CoeffCH2Vellman = 1;
  size_t temps = donnees.size(), tension = donnees.size();
  for (size_t i = 0; i < 8 && i < donnees.size(); ++i) {
    if (Contient(donnees[i], "TIME STEP:") && temps == donnees.size()) temps = i;
    if (Contient(donnees[i], "VOLTAGE STEP:") && tension == donnees.size()) tension = i;
  }
  if (temps == donnees.size() || tension == donnees.size()) return false;
  // "CH1: 32 = 1V": d = 32 raw steps for 1 V
  auto facteur = [this](size_t i, int* zero) {
    if (i >= donnees.size()) return 1.0;
    // "CH1: 32 = 1V" becomes "32=1V" once the blanks and the label are gone. Then d is 32 and the
    // factor 1/32 = 0.03125 V for each step.
    std::string l(donnees[i]);
    SupprimeBlancs(l);
    if (const size_t p = l.find(':'); p != std::string::npos) l.erase(0, p + 1);
    const size_t egal = l.find('=');
    if (egal == std::string::npos || egal + 1 >= l.size()) return 1.0;
    long long d = 0;
    // At most nine digits are read, and any other character before the '=' makes the count zero,
    // which gives the factor 1.
    for (size_t k = 0; k < egal && k < 9; ++k) {
      if (!Chiffre(l[k])) {
        d = 0;
        break;
      }
      d = d * 10 + (l[k] - '0');
    }
    // The zero lies at four times the step count: 32 gives 128, so a raw value of 160 becomes (160
    // - 128) * 0.03125 = 1 V. The upper limit keeps 4 * d within an int.
    if (zero) *zero = d > 0 && d < 100000000 ? static_cast<int>(4 * d) : 0;
    // no step count (or zero) would give an infinite factor
    if (d <= 0) return 1.0;
    size_t f = egal + 1;
    while (f < l.size() && std::strchr("+-.0123456789Ee", l[f])) ++f;
    double nombre = StrToFloatPoint(std::string_view(l).substr(egal + 1, f - egal - 1));
    if (std::isnan(nombre)) return 1.0;
    const std::string_view reste = std::string_view(l).substr(f);
    // "100=5ms" gives 0.005 / 100 = 0.00005 s. The micro sign is accepted in both of its Unicode
    // forms and as a plain u.
    if (reste.rfind("m", 0) == 0) nombre /= 1000;
    else if (reste.rfind("k", 0) == 0) nombre *= 1000;
    else if (reste.rfind("\u00B5", 0) == 0 || reste.rfind("\u03BC", 0) == 0 || reste.rfind("u", 0) == 0)
      nombre /= 1e6;
    return nombre / static_cast<double>(d);
  };
  // The values stand on the lines just below their headings: one for the time, two for the
  // channels. The zero comes from the first channel and serves for both.
  CoeffTempsVellman = facteur(temps + 1, nullptr);
  CoeffCH1Vellman = facteur(tension + 1, &ZeroVellman);
  CoeffCH2Vellman = facteur(tension + 2, nullptr);
  ligneDonnees = 1;
  while (ligneDonnees < donnees.size() && !EstNumerique(donnees[ligneDonnees])) ++ligneDonnees;
  return true;
}

// The rows of the oscilloscope form into three columns from premiereVariable, converted with the factors.
bool TechangeTableau::LitDonneesVellman(size_t debut, int premiereVariable) {
  auto& c = ctx();
  if (c.VariabExp.Nbre < premiereVariable + 3) return false;
  for (int k = 0; k < 3; ++k) DecodeVariab[k] = c.VariabExp.index[premiereVariable + k];
  isPrecVariab.fill(false);
  Tpage& page = *c.pages[c.pageCourante];
  page.CommentaireP = donnees.empty() ? std::string() : std::string(donnees[0]);
  // Only the rows added below are converted; rows already on the page must not be scaled a second
  // time.
  const int avant = page.nmes();
  LitLignes(debut, 3);
  TVecteur& t = *page.ValeurVar[DecodeVariab[0]];
  TVecteur& v1 = *page.ValeurVar[DecodeVariab[1]];
  TVecteur& v2 = *page.ValeurVar[DecodeVariab[2]];
  for (int i = avant; i < page.nmes(); ++i) {
    t[i] *= CoeffTempsVellman;
    v1[i] = (v1[i] - ZeroVellman) * CoeffCH1Vellman;
    v2[i] = (v2[i] - ZeroVellman) * CoeffCH2Vellman;
  }
  return page.nmes() > avant;
}

// Reads the columns from the "DEF=" line, where each has its meaning in quotes, then its name and
// perhaps a unit after a slash. From DEF="time" t/s "voltage" U/V come t in s and U in V, with the
// quoted words as expressions. The rows start on the next line.
bool TechangeTableau::LitFormatDef() {
  auto& c = ctx();
  size_t i = 1;
  while (i < donnees.size() && !Contient(donnees[i], "DEF=")) ++i;
  if (i >= donnees.size()) return false;
  const std::string_view l = donnees[i];
  size_t p = std::min<size_t>(2, l.size());
  int colonne = 0;
  // the whole line is scanned: a unit at the very end keeps its last letter
  while (true) {
    const size_t q1 = l.find('"', p);
    if (q1 == std::string_view::npos) break;
    const size_t q2 = l.find('"', q1 + 1);
    if (q2 == std::string_view::npos) break;
    const std::string signif(l.substr(q1 + 1, q2 - q1 - 1));
    p = q2 + 1;
    while (p < l.size() && l[p] == ' ') ++p;
    std::string nom, unite;
    while (p < l.size() && l[p] != ' ' && l[p] != '/' && l[p] != '"') nom += l[p++];
    while (p < l.size() && l[p] == ' ') ++p;
    if (p < l.size() && l[p] == '/') {
      ++p;
      while (p < l.size() && l[p] == ' ') ++p;
      while (p < l.size() && l[p] != ' ' && l[p] != '"') unite += l[p++];
    }
    ++colonne;
    const TcodeGrandeur code = lecture::AjouteColonne(nom, colonne, Variable);
    if (code == grandeurInconnue) {
      // The column is skipped but the scan goes on, since p already stands after it.
      tropDeColonnes = true;
      continue;
    }
    if (!unite.empty()) c.grandeurs[code]->SetNomUnite(unite);
    c.grandeurs[code]->fonct->expression = signif;
  }
  c.pageCourante = c.NbrePages;
  // Must follow the creation of the columns, because it sends field k to the k-th experimental
  // variable existing now.
  RazDecodage(false);
  LitLignes(i + 1, c.VariabExp.Nbre);
  c.ModifFichier = true;
  return true;
}

// Lines have fixed places here, counted from zero: 1 and 2 go to the memo, 3 holds the names, 4
// the meanings, 5 the units, and the rows start at 7.
bool TechangeTableau::LitFormatVernier() {
  auto& c = ctx();
  for (size_t i = 1; i <= 2 && i < donnees.size(); ++i) AjouteMemo("'" + std::string(donnees[i]));
  if (donnees.size() < 4) return false;
  std::vector<std::string> noms, unites;
  DecodeEntete(donnees[3], noms, unites, true);
  CreeVariables(noms, unites, false);
  // The whole range of codes is passed, so the units and meanings fall on the quantities in the
  // order of the names line.
  const TcodeGrandeur dernier = static_cast<TcodeGrandeur>(c.NbGrandeurs) - 1;
  if (donnees.size() > 5) LitLigneUnites(donnees[5], 0, dernier);
  if (donnees.size() > 4) LitLigneSignif(donnees[4], 0, dernier);
  c.pageCourante = c.NbrePages;
  MajListesGrandeurs();
  LitLignes(7, c.Variab.Nbre);
  return true;
}

// Reads a table without header: the columns are counted in the first row and named var1, var2 and
// so on, and the names dialog may change these before the rows are read.
bool TechangeTableau::LitTableauSimple() {
  auto& c = ctx();
  size_t i = 0;
  while (i < donnees.size() && SansBlancsAutour(donnees[i]).empty()) ++i;
  if (i >= donnees.size()) return false;
  const std::string_view l = donnees[i];
  // The first row itself decides between tab and blank, since the search in ChoixSeparateur covers
  // the first lines of a longer text only. A CSV choice is kept.
  if (avecTab != sCSV) avecTab = Contient(l, "\t") ? sTab : sBlanc;
  if (!EstNumerique(l)) return false;
  int colonnes = 0;
  if (avecTab == sCSV) {
    std::vector<std::string> champs;
    Decoupe(l, separateurCSV, true, champs);
    colonnes = static_cast<int>(champs.size());
  } else {
    bool dans = false;
    char precedent = 0;
    for (char ch : l) {
      // A letter right after a digit belongs to the number, so "12k 5" counts as two columns. The
      // test against zero is needed because strchr also finds the null that ends its string.
      const bool prefixe = std::strchr("EGMPTYZafkmnpyz", ch) != nullptr && ch != 0 && Chiffre(precedent);
      if (DansNombreSexa(ch) || prefixe) {
        // Counted on entering a number only, so several separators in a row do not add columns.
        if (!dans) ++colonnes;
        dans = true;
      } else if (DansSeparateurs(ch) || static_cast<unsigned char>(ch) >= 0x80) {
        dans = false;
      } else {
        return false;
      }
      precedent = ch;
    }
  }
  if (colonnes > MaxChampsDecodes) {
    colonnes = MaxChampsDecodes;
    tropDeColonnes = true;
  }
  for (int k = 1; k <= colonnes; ++k) {
    const TcodeGrandeur code = AjouteGrandeurExp("var" + std::to_string(k), Variable);
    if (code == grandeurInconnue) {
      tropDeColonnes = true;
      break;
    }
  }
  MajListesGrandeurs();
  NomsDialogue();
  c.pageCourante = c.NbrePages;
  RazDecodage(false);
  LitLignes(i, c.VariabExp.Nbre);
  return true;
}

// Reads the header lines in the order names, units, meanings, then the rows, the constants and the
// sections. Sender lines, comments and blank lines do not advance etape, so they may stand between
// the three.
bool TechangeTableau::LitFormatEchange(size_t premiereNumerique) {
  auto& c = ctx();
  std::string commentaire;
  int etape = 0;  // 0 names, 1 units, 2 meanings
  bool secondeNoms = false;
  for (size_t i = 0; i < premiereNumerique; ++i) {
    const std::string_view l = donnees[i];
    if (LigneEmetteur(l)) {
      // the program's own windows are no external acquisition program
      if (Terminaison(l) == ".EXE" && !Contient(l, "ORPHY GTS")) InscritProgAcquisition(std::string(SansBlancsAutour(l)));
      continue;
    }
    // In a TAB text a line without a tab can only be a comment. Those with text all go to the
    // memo, and the last one becomes the comment of the page.
    if (avecTab == sTab && !Contient(l, "\t")) {
      if (!l.empty()) AjouteMemo("'" + std::string(l));
      commentaire = l;
      continue;
    }
    if (SansBlancsAutour(l).empty()) continue;
    // etape already moved on after the first names line, so this line leaves it alone and the next
    // one is still read as units.
    if (secondeNoms) {
      LitSecondeLigneNoms(l);
      secondeNoms = false;
      NomsDialogue();
      continue;
    }
    if (etape == 0) {
      std::vector<std::string> noms, unites;
      DecodeEntete(l, noms, unites, true);
      if (orphy_ && !noms.empty() && noms[0].empty()) {
        noms.erase(noms.begin());
        noms.emplace_back("numero");
      }
      // a field without a usable name character waits for a second names line
      std::vector<std::string> bruts = noms;
      CreeVariables(noms, unites, false);
      for (size_t k = 0; k < bruts.size() && k < static_cast<size_t>(c.NbGrandeurs); ++k) {
        std::string utile;
        for (char32_t ch : VersUtf32(bruts[k]))
          if (utile.empty() ? isLettre(ch) : isCaractereNom(ch)) AjouteUtf8(utile, ch);
        if (utile.empty()) secondeNoms = true;
      }
      // The words of the first line are kept in the expressions until LitSecondeLigneNoms joins
      // them with those of the second.
      if (secondeNoms)
        for (size_t k = 0; k < bruts.size() && k < static_cast<size_t>(c.NbGrandeurs); ++k)
          c.grandeurs[k]->fonct->expression = bruts[k];
    } else if (etape == 1) {
      LitLigneUnites(l, 0, c.NbGrandeurs - 1);
      if (orphy_ && c.Variab.Nbre > 0 && c.grandeurs[c.NbGrandeurs - 1]->nom == "numero") {
        for (int k = 0; k + 1 < c.NbGrandeurs; ++k) c.grandeurs[k]->SetNomUnite(c.grandeurs[k + 1]->nomUnite());
        c.grandeurs[c.NbGrandeurs - 1]->SetNomUnite("");
      }
    } else if (etape == 2) {
      LitLigneSignif(l, 0, c.NbGrandeurs - 1);
    }
    ++etape;
  }
  MajListesGrandeurs();
  if (c.Variab.Nbre == 0) {
    // a header of comments only: the columns are those of a plain table
    const size_t garde = premiereNumerique;
    // LitTableauSimple starts at the first line of donnees, so it is given only the lines from the
    // first row on. The swap back afterwards makes indices into the whole text valid again for the
    // constants and the sections.
    std::vector<std::string_view> reste(donnees.begin() + static_cast<std::ptrdiff_t>(garde), donnees.end());
    donnees.swap(reste);
    const bool ok = LitTableauSimple();
    donnees.swap(reste);
    c.pages[c.pageCourante]->CommentaireP = commentaire;
    if (!ok) return false;
    // LitTableauSimple does not tell where it stopped, so the rows are passed over again to find
    // the line after them.
    size_t i = garde;
    while (i < donnees.size() && EstNumerique(donnees[i])) ++i;
    LitSections(LitBlocConstantes(i, false), false);
    DateEtHeure();
    return true;
  }
  c.pageCourante = c.NbrePages;
  Tpage& page = *c.pages[c.pageCourante];
  page.CommentaireP = commentaire;
  // Uncertainty fields are not variables but take up places in the row: t, x and sigma_x make 2 +
  // 1 = 3 fields.
  const size_t fin = LitLignes(premiereNumerique, c.Variab.Nbre + NbrePrecVariab);
  // The constants come directly after the rows, and the index returned for them is where the
  // sections are looked for.
  LitSections(LitBlocConstantes(fin, false), false);
  DateEtHeure();
  return true;
}

// The names dialog over the variables, with the names stored by earlier imports.
void TechangeTableau::NomsDialogue() {
  MajListesGrandeurs();
  TnomsMemorises noms;
  noms.Charge();
  noms.Active();
  auto& h = hoteEchange();
  // Without a dialog hook the proposed names are accepted; when the hook returns false, they are
  // not applied.
  if (h.AffecteNoms ? h.AffecteNoms(noms) : true) noms.Valide();
}

// Acts when the date and the time came in two separate columns. It adds a memo line that defines t
// as their sum and asks for a graph against t. A column holding both already serves as abscissa,
// so nothing is done then.
void TechangeTableau::DateEtHeure() {
  auto& c = ctx();
  if (codeDate == grandeurInconnue || codeTemps == grandeurInconnue || codeDateHeure != grandeurInconnue) return;
  AjouteMemo("t=" + c.grandeurs[codeDate]->nom + "+" + c.grandeurs[codeTemps]->nom);
  AjouteMemo("'t=date et heure");
  graphe_.nomX.assign(1, "t");
  graphe_.nomY.clear();
  // At most six variables are drawn, and the two columns that make up t are left out.
  for (int k = 0; k < c.NbGrandeurs && graphe_.nomY.size() < 6; ++k)
    if (k != codeDate && k != codeTemps && c.grandeurs[k]->genreG == Variable) graphe_.nomY.push_back(c.grandeurs[k]->nom);
  // Sized after nomY is complete, so that each curve has its entry; all share the same scale.
  graphe_.mondeY.assign(graphe_.nomY.size(), 1);
  graphe_.horizontalLineaire = true;
  graphe_.zeroX = false;
  graphe_.configCharge = true;
}
