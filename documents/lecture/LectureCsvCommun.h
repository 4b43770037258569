#pragma once
// What the parts of the instrument table reader share: the lines and fields of the 8-bit text, the names and
// units of a header, the conversion of values, and the reader itself, whose layouts live in several files.
#include <string>
#include <string_view>
#include <vector>

#include "data/TableGrandeurs.h"
#include "documents/echange/EchangeCommun.h"
#include "documents/kv3/Kv3Commun.h"
#include "text/Utilitaires.h"

namespace lecturecsv {

using echange::Contient;

constexpr int MaxChamps = 100;
constexpr std::string_view Degre = "\u00B0";

// ---------------------------------------------------------------- lines and fields

// The lines of the file: CR LF, LF or CR ends one.
class Tlignes {
public:
  explicit Tlignes(std::string_view texte) : t_(texte) {}
  bool Suivante(std::string_view& ligne) {
    if (pos_ >= t_.size()) return false;
    std::size_t f = t_.find_first_of("\r\n", pos_);
    if (f == std::string_view::npos) f = t_.size();
    ligne = t_.substr(pos_, f - pos_);
    pos_ = f + (f + 1 < t_.size() && t_[f] == '\r' && t_[f + 1] == '\n' ? 2 : 1);
    return true;
  }

private:
  std::string_view t_;
  std::size_t pos_ = 0;
};

bool Ascii(std::string_view s);

// The 8-bit line as UTF-8 text.
std::string_view Decode(std::string_view brut, std::string& tampon);

void Remplace(std::string& s, std::string_view de, std::string_view vers);

// UTF-8 text read as 8-bit text: the degree sign, the prime and the double prime put right.
void CorrigeChamp(std::string& champ);

char Delimiteur(std::string_view ligne);

// A field of a number line, a quoted one included ("1,5" of a comma-separated French export).
bool ChampNumerique(std::string_view champ, bool& chiffre);


// The splitter: one line at a time, at most 100 fields, each corrected; the line is numeric when every field is
// made of the characters of numbers, dates, times and angles. A field in double quotes that is not a number is a
// spreadsheet's text cell: such a line is still numeric when some other field holds a digit.
class Tdecoupeur {
public:
  explicit Tdecoupeur(std::string_view octets) : lignes_(octets) {}

  char sep = ',';
  bool fin = false, numerique = false, tropDeChamps = false;
  std::vector<std::string> champs;
  std::string_view ligne;  // the line as UTF-8 text, before splitting

  // The next line split; false (and fin) at the end of the file, the line then empty.
  bool Lit() {
    std::string_view brut;
    if (!lignes_.Suivante(brut)) {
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
    if (sep == ' ') {
      DecoupeBlancs();
      return;
    }
    echange::Decoupe(ligne, sep, true, champs, false, &cites_);
    // a blank field after the last delimiter (instruments end every line with one) is no column
    if (champs.size() > 1 && echange::SansBlancsAutour(champs.back()).empty()) champs.pop_back();
    if (champs.size() > MaxChamps) {
      champs.resize(MaxChamps);
      tropDeChamps = true;
    }
    for (std::string& c : champs) CorrigeChamp(c);
    numerique = Numerique();
  }
  // The line's own test of the header, as the exchange tells numbers from names.
  bool LigneDeNombres() const {
    return isLigneNumerique(ligne) || (Contient(ligne, "\"") && numerique);
  }

private:
  Tlignes lignes_;
  std::string tampon_;
  std::vector<bool> cites_;

  // Columns parted by blanks or tabs (a run of them one separator), or a single column.
  void DecoupeBlancs() {
    champs.clear();
    cites_.clear();
    std::size_t i = 0;
    while (i < ligne.size()) {
      while (i < ligne.size() && (ligne[i] == ' ' || ligne[i] == '\t')) ++i;
      const std::size_t debut = i;
      while (i < ligne.size() && ligne[i] != ' ' && ligne[i] != '\t') ++i;
      if (i > debut && champs.size() < MaxChamps) champs.emplace_back(ligne.substr(debut, i - debut));
    }
    for (std::string& c : champs) CorrigeChamp(c);
    numerique = Numerique();
  }

  bool Numerique() const {
    if (champs.empty()) return false;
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
void NomEtUnite(const std::string& champ, std::string& nom, std::string& unite, bool& avecUnite);

// The letters and digits of a name: accented letters made plain; with utf8 (the multi-run layout), the two
// characters of a UTF-8 letter read as 8-bit text give its plain letter. Cut to 32 characters.
std::string NomAscii(const std::string& texte, bool utf8);

// A generic header field's quantity name: empty when it names nothing.
std::string NomChamp(const std::string& nom);


// A field of the names line: an empty one named by its place (t, V1, V2, Var4, ...).
struct TchampEntete {
  TchampEntete(const std::string& champ, std::size_t i) {
    texte = !champ.empty() ? champ : i == 0 ? "t" : i == 1 ? "V1" : i == 2 ? "V2" : "Var" + std::to_string(i + 1);
    std::string brut;
    NomEtUnite(texte, brut, unite, avecUnite);
    nom = NomChamp(brut);
  }
  std::string texte, nom, unite;
  bool avecUnite = false;
};

bool Experimentale(TcodeGrandeur code);

// ---------------------------------------------------------------- values


// The dates, times and date-times of the rows: which quantities received them.
struct TchampsDates {
  const Tgrandeur *date = nullptr, *temps = nullptr, *dateHeure = nullptr;
};

double Convertit(std::string_view champ, TcodeGrandeur code, TchampsDates& dates);


// A new row of the page, every experimental column missing in it until written; false when the page is full.
bool NouvelleLigne(Tpage& page, const std::vector<TcodeGrandeur>& colonnes, int& ligne,
                   kv3::TavertissementsLecture& avert);

std::vector<TcodeGrandeur> CodesExperimentaux();
void Ecrit(Tpage& page, TcodeGrandeur code, int ligne, double v);
TcodeGrandeur CodeDe(const Tgrandeur* g);
int IndexPage(const Tpage* p);

// ---------------------------------------------------------------- the reader

enum class Tdisposition {
  Pasco, OscilloEnregistrement, OscilloDebutIncrement, Camera, OscilloMemoire, OscilloPoints, Spectro, Generique
};

class TlecteurCsv {
public:
  TlecteurCsv(std::string_view octets, bool nouveau) : octets_(octets), nouveau_(nouveau) {}
  bool Lit(bool pasco);
  kv3::TavertissementsLecture avert;

private:
  std::string_view octets_;
  bool nouveau_;
  std::string titre_;
  TchampsDates dates_;

  Tdisposition Reconnait(bool pasco);
  bool LitGenerique();
  bool LitPasco();
  bool LitOscillo(Tdisposition d);
  bool LitEnregistrement();
  bool LitDebutIncrement();
  bool Colonnes(const std::vector<std::string>& noms, const std::vector<std::string>& unites,
                std::vector<TcodeGrandeur>& codes);
  bool LitCamera();
  bool LitSpectro();
  // The quantity of a name for a new document: created with its unit and description; 127 when none.
  TcodeGrandeur Cree(const std::string& nom, int colonne, const std::string& unite, const std::string& description);
  // The page the rows go to (the lists of quantities made first); nullptr when 32 pages exist.
  Tpage* PageLue();
  bool Resultat(Tpage& page);
};

}  // namespace lecturecsv
