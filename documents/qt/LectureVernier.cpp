// Logger data files: one pass over the XML stream. A data set's columns are gathered first (their cells read as
// numbers), then the data set is accepted or not and becomes a page; the calculated columns, which a later element
// of the file describes, become memo lines at the end.
#include <QByteArray>
#include <QXmlStreamReader>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "documents/echange/EchangeCommun.h"
#include "documents/FenetresDocument.h"
#include "documents/kv3/Kv3Commun.h"
#include "documents/lecture/LectureCommun.h"
#include "documents/MessagesDocuments.h"
#include "documents/qt/FichierVernier.h"
#include "documents/qt/OuvertureXml.h"
#include "fileio/MessagesFichier.h"
#include "text/LectureNombre.h"
#include "text/Utilitaires.h"

namespace {

// Child elements of a data set: positions 0 to 100.
constexpr int MaxPositions = 101;
// Editable constants after the third are dropped in Lit without a warning.
constexpr std::size_t MaxConstantes = 3;

// Thrown from any depth of the parse and caught in the free function Lit below, which undoes what
// was added. Its text is not shown: the user gets MsgErreurLectureFichier.
class EFichierIllisible : public std::runtime_error {
public:
  EFichierIllisible() : std::runtime_error("logger") {}
};

bool Nom(const QXmlStreamReader& x, const char* nom) { return x.name() == QLatin1StringView(nom); }

// The words of an element (the text of the elements inside it too).
std::string Texte(QXmlStreamReader& x) {
  // Leaves the stream on the element's end tag, so the caller's readNextStartElement loop goes on
  // with the next sibling. On malformed XML the text may be cut short, hence the error test before
  // it is used.
  const QString t = x.readElementText(QXmlStreamReader::IncludeChildElements);
  if (x.hasError()) throw EFichierIllisible();
  return t.toStdString();
}

// The search resumes after the inserted text, so a replacement that contains de is not replaced
// again. de must not be empty.
void Remplace(std::string& s, std::string_view de, std::string_view vers) {
  for (std::size_t p = s.find(de); p != std::string::npos; p = s.find(de, p + vers.size())) s.replace(p, de.size(), vers);
}

// longBrut keeps the long name exactly as written, because equations quote it that way; longNom is
// the filtered form given to the quantity. code stays unknown until LitDataSet ties the column to
// a quantity.
struct Tcolonne {
  std::string court, longNom, longBrut, unite;
  int32_t id = 0;
  bool nombres = false;
  std::vector<double> valeurs;
  std::size_t lignes = 0;  // the most values one of its cell elements held
  TcodeGrandeur code = grandeurInconnue;
};

// Kept unresolved until the whole stream is read, because the equation and the output identifier
// refer to columns of a data set.
struct Tcalcul {
  std::string equation;
  int32_t sortie = -1;
};

// Function names of the file and of the formula language; the longer names before the names they contain.
struct Tfonction {
  std::string_view fichier, programme;
};
constexpr Tfonction Fonctions[] = {
    {"secondDerivative", "diff2"}, {"derivative", "diff"}, {"diff2SG", "diff2"}, {"diffSG", "diff"},
    {"sinh", "sh"},  {"cosh", "ch"},  {"tanh", "th"},  {"smoothAve", "lisse"},
    {"integral", "intg"},  {"smoothSG", "lisse"},  {"ceiling", "ceil"},
};

// ASCII only: the bytes of an accented letter are not identifier characters, so TraduitFonctions
// copies them through one at a time.
bool CaractereIdentifiant(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Every function name of the file, as a whole identifier, becomes the formula language's.
std::string TraduitFonctions(const std::string& equation) {
  std::string r;
  for (std::size_t i = 0; i < equation.size();) {
    if (!CaractereIdentifiant(equation[i])) {
      r += equation[i++];
      continue;
    }
    std::size_t f = i;
    while (f < equation.size() && CaractereIdentifiant(equation[f])) ++f;
    const std::string_view mot(equation.data() + i, f - i);
    // The whole word must match, case included: "derivative(x,t)" gives "diff(x,t)", while
    // "derivative2" is copied unchanged.
    const auto t = std::find_if(std::begin(Fonctions), std::end(Fonctions), [&](const Tfonction& fn) { return fn.fichier == mot; });
    r += t == std::end(Fonctions) ? mot : t->programme;
    i = f;
  }
  return r;
}

// Serves for one file: constants, calculations and the creating table pile up during Lit and are
// not cleared. The stream is borrowed and must outlive the reader.
class TlecteurVernier {
public:
  explicit TlecteurVernier(QXmlStreamReader& x) : x_(x) {}
  bool Lit();
  kv3::TavertissementsLecture avert;

private:
  QXmlStreamReader& x_;
  struct Tconstante {
    std::string nom, unite;
    double valeur;
  };
  // Applied to a page when its data set is accepted, so a constant met later in the file does not
  // reach the earlier pages.
  std::vector<Tconstante> constantes_;
  // A constant is spread over sibling elements and its name closes it: value, units and the
  // editable flag wait here until MathConstantName arrives.
  std::string valeurEnAttente_, uniteEnAttente_;
  bool editable_ = false;
  std::vector<Tcalcul> calculs_;
  // Empty when the file was added to an open document; Lit then leaves the calculated columns out.
  std::vector<Tcolonne> creatrice_;  // the column table of the data set that created the quantities
  // Set once a data set gives a page of more than two rows; it is the answer of Lit.
  bool resultat_ = false;

  void LitDataSet();
  void LitColonne(Tcolonne& col);
  void LitCellules(Tcolonne& col);
  void LitServeur();
  void AjouteCalculs();
};

// A column may hold several cell elements: each call replaces the values and the numbers flag,
// while lignes keeps the largest count seen.
void TlecteurVernier::LitCellules(Tcolonne& col) {
  const QByteArray octets = x_.readElementText(QXmlStreamReader::IncludeChildElements).toUtf8();
  if (x_.hasError()) throw EFichierIllisible();
  const std::string_view t(octets.constData(), static_cast<std::size_t>(octets.size()));
  const std::size_t z = t.find('Z');
  // blanks alone are no text (the layout of the file between its elements)
  const bool vide = std::all_of(t.begin(), t.end(), [](char ch) { return static_cast<unsigned char>(ch) <= ' '; });
  // The test looks at the first 'Z' only, leading blanks counted in its position: at index 15 the
  // column is refused as numbers, at index 16 it is accepted.
  col.nombres = !vide && (z == std::string_view::npos || z >= 16);
  col.valeurs.clear();
  // Any run of bytes up to the space separates two values, line breaks included. The unsigned cast
  // matters: where char is signed, UTF-8 bytes above 0x7F would be negative and pass for blanks.
  for (std::size_t i = 0; i < t.size();) {
    while (i < t.size() && static_cast<unsigned char>(t[i]) <= ' ') ++i;
    if (i >= t.size()) break;
    std::size_t f = i;
    while (f < t.size() && static_cast<unsigned char>(t[f]) > ' ') ++f;
    // a page holds 1,048,576 rows: what lies beyond is not kept
    if (col.valeurs.size() < static_cast<std::size_t>(MaxLignes)) col.valeurs.push_back(StrToFloatPoint(t.substr(i, f - i)));
    else avert.maxLignes = true;
    i = f;
  }
  col.lignes = std::max(col.lignes, col.valeurs.size());
}

// Starts on the DataColumn start tag and ends on its end tag. The children may come in any order,
// so the fallback for a missing short name waits until all are read.
void TlecteurVernier::LitColonne(Tcolonne& col) {
  col = Tcolonne();
  while (x_.readNextStartElement()) {
    if (Nom(x_, "DataObjectName")) {
      col.longBrut = Texte(x_);
      std::string l = col.longBrut;
      // Done before the filter, whose list of signs does not hold the superscript; longBrut is
      // left as it was.
      Remplace(l, "\u00B2", "2");
      col.longNom.clear();
      for (char32_t c : VersUtf32(l))
        if (isLettre(c) || std::u32string_view(U"+,-./:Ee0123456789").find(c) != std::u32string_view::npos)
          AjouteUtf8(col.longNom, c);
    } else if (Nom(x_, "DataObjectShortName")) {
      std::string s = Texte(x_);
      SupprimeBlancs(s);
      // "1/T" becomes "invT": the first two characters give way to "inv". The next step takes out
      // the first dot, so "v.x" becomes "vx".
      if (s.find("1/") != std::string::npos) s = "inv" + s.substr(std::min<std::size_t>(2, s.size()));
      if (const std::size_t p = s.find('.'); p != std::string::npos) s.erase(p, 1);
      SupprimeBlancs(s);
      col.court = s;
    } else if (Nom(x_, "ID")) {
      std::string s = Texte(x_);
      SupprimeBlancs(s);
      // The whole text must be consumed: "12" is accepted, while "12a", "+12" or a number too
      // large for 32 bits stops the reading of the file.
      const auto [fin, ec] = std::from_chars(s.data(), s.data() + s.size(), col.id);
      // an identifier that is not an integer: the file does not read
      if (s.empty() || ec != std::errc() || fin != s.data() + s.size()) throw EFichierIllisible();
    } else if (Nom(x_, "ColumnUnits")) {
      // the unit as written ("°C", "Ω"): the program's unit texts are UTF-8
      std::string u(echange::SansBlancsAutour(Texte(x_)));
      // Exact, case-sensitive matches: "Volts" becomes "V", and a unit not listed is kept as
      // written.
      static constexpr std::pair<std::string_view, std::string_view> unites[] = {
          {"second", "s"}, {"Ampere", "A"}, {"Watt", "W"}, {"Volt", "V"}, {"Volts", "V"}, {"Amperes", "A"}, {"Hertz", "Hz"}};
      for (const auto& [de, vers] : unites)
        if (u == de) {
          u = vers;
          break;
        }
      col.unite = u;
    } else if (Nom(x_, "ColumnCells")) {
      LitCellules(col);
    } else {
      x_.skipCurrentElement();
    }
  }
  if (x_.hasError()) throw EFichierIllisible();
  // Without a short name the long one takes its place and longNom is emptied, so the quantity does
  // not carry the same words twice. longBrut stays, so equations still find the column.
  if (col.court.empty()) {
    std::string s = col.longNom;
    if (const std::size_t p = s.find('.'); p != std::string::npos) s.erase(p, 1);
    SupprimeBlancs(s);
    col.court = s;
    col.longNom.clear();
  }
}

// Gathers the whole data set before touching the document, since acceptance depends on the number
// of numeric columns and the page length on the longest of them. Once the page exists, its
// variables are filled with NaN, then the columns are copied in, then the constants are set.
void TlecteurVernier::LitDataSet() {
  auto& c = ctx();
  // The index is the position among all the child elements, not among the columns: a name element
  // placed first leaves slot 0 unused and the first column in slot 1.
  std::vector<Tcolonne> table(MaxPositions);
  std::vector<bool> colonne(MaxPositions, false);
  std::string commentaire;
  bool commente = false;
  for (int position = 0; x_.readNextStartElement(); ++position) {
    if (position >= MaxPositions) {
      // beyond the column table: not read
      avert.tropDeColonnes = true;
      // Still consumed, so that the stream stays in step and the elements after this data set can
      // be read.
      x_.skipCurrentElement();
    } else if (Nom(x_, "DataColumn")) {
      LitColonne(table[static_cast<std::size_t>(position)]);
      colonne[static_cast<std::size_t>(position)] = true;
    } else if (Nom(x_, "DataSetComments") || Nom(x_, "DataSetName")) {
      // Both elements feed the same comment; the last one read wins.
      commentaire = Texte(x_);
      commente = true;
    } else {
      x_.skipCurrentElement();
    }
  }
  if (x_.hasError()) throw EFichierIllisible();
  // the columns of numbers: quantities matched by name, or created by the first data set of a new document
  const bool page = c.pageCourante != 0;
  bool cree = false;
  int compte = 0;
  for (int k = 0; k < MaxPositions; ++k) {
    Tcolonne& col = table[static_cast<std::size_t>(k)];
    if (!colonne[static_cast<std::size_t>(k)] || !col.nombres) continue;
    if (page) {
      col.code = IndexNom(col.court);
    } else {
      // Quantities are created only while no page is current. The first accepted data set makes a
      // page, so the following ones take the other branch and are matched by name.
      col.code = lecture::AjouteColonne(col.court, k + 1, Variable);
      if (col.code != grandeurInconnue) {
        Tgrandeur& g = *c.grandeurs[col.code];
        g.SetNomUnite(col.unite);
        g.FnomComplet = col.longNom;
        cree = true;
      } else {
        avert.tropDeColonnes = true;
      }
    }
    ++compte;
  }
  // Copied after the codes are set, because AjouteCalculs needs them to find the name of the
  // quantity behind a column.
  if (cree) creatrice_ = table;
  MajListesGrandeurs();
  // With a page open, the number of numeric columns must equal that of the experimental variables:
  // three columns against two variables and the data set is ignored, before anything has been
  // added for it.
  if (!cree && !(page && compte == c.VariabExp.Nbre)) return;
  if (!AjoutePage()) {
    avert.maxPages = true;
    return;
  }
  MajListesGrandeurs();
  Tpage& p = *c.pages[c.pageCourante];
  // The flag tells an empty comment element, which sets an empty comment, from no element at all,
  // which leaves the page's comment alone.
  if (commente) p.CommentaireP = commentaire;
  std::size_t lignes = 0;
  for (int k = 0; k < MaxPositions; ++k) {
    const Tcolonne& col = table[static_cast<std::size_t>(k)];
    // lignes can exceed the values held: cell elements of 5 then 3 values give a page of 5 rows,
    // the last two of them NaN.
    if (colonne[static_cast<std::size_t>(k)] && col.nombres && col.code != grandeurInconnue) lignes = std::max(lignes, col.lignes);
  }
  // bad_alloc derives from std::exception, so the free function Lit undoes this like a reading
  // error.
  if (!p.SetNmes(static_cast<int>(lignes))) throw std::bad_alloc();
  const int n = p.nmes();
  // rows a shorter column does not reach hold no value
  for (int k = 0; k < c.VariabExp.Nbre; ++k)
    if (TVecteur* v = p.ValeurVar[c.VariabExp.index[k]].get()) std::fill(v->begin(), v->begin() + n, NaN);
  for (int k = 0; k < MaxPositions; ++k) {
    const Tcolonne& col = table[static_cast<std::size_t>(k)];
    // The code is used as an index just below, so columns tied to no quantity must be left out
    // here.
    if (!colonne[static_cast<std::size_t>(k)] || !col.nombres || col.code < 0 || col.code >= MaxGrandeurs) continue;
    TVecteur* v = p.ValeurVar[col.code].get();
    if (!v) continue;
    std::copy(col.valeurs.begin(), col.valeurs.begin() + std::min<std::size_t>(col.valeurs.size(), static_cast<std::size_t>(n)),
              v->begin());
  }
  // A data set of two rows or fewer loses its page, unless it is page 1: that one stays so that
  // later data sets can be matched against it, but it does not make the reading a success.
  if (n > 2) {
    resultat_ = true;
  } else if (c.pageCourante > 1) {
    SupprimePage(c.pageCourante, false);
    c.pageCourante = c.NbrePages;
    return;
  }
  for (const Tconstante& k : constantes_) {
    TcodeGrandeur code = IndexNom(k.nom);
    if (code == grandeurInconnue) {
      code = AjouteGrandeurExp(k.nom, Constante);
      if (code == grandeurInconnue) {
        avert.tropDeColonnes = true;
        continue;
      }
      c.grandeurs[code]->SetNomUnite(k.unite);
      MajListesGrandeurs();
    }
    // A name already borne by something other than a constant is left untouched.
    if (c.grandeurs[code]->genreG == Constante) p.ValeurConst[code] = k.valeur;
  }
}

// Collects equations without resolving them; the elements around CalcColumnSource2 are skipped
// whole. An absent CalcOutColumnID leaves sortie at -1.
void TlecteurVernier::LitServeur() {
  while (x_.readNextStartElement()) {
    if (!Nom(x_, "CalcColumnSource2")) {
      x_.skipCurrentElement();
      continue;
    }
    Tcalcul calcul;
    while (x_.readNextStartElement()) {
      if (Nom(x_, "CalcEquation")) {
        calcul.equation = Texte(x_);
      } else if (Nom(x_, "CalcOutColumnID")) {
        std::string s = Texte(x_);
        SupprimeBlancs(s);
        const auto [fin, ec] = std::from_chars(s.data(), s.data() + s.size(), calcul.sortie);
        if (s.empty() || ec != std::errc() || fin != s.data() + s.size()) throw EFichierIllisible();
      } else {
        x_.skipCurrentElement();
      }
    }
    calculs_.push_back(std::move(calcul));
  }
}

// A calculated column's equation names columns by their long names in quotes ("derivative("X","Time")"): each
// such name becomes the quantity that column became.
void TlecteurVernier::AjouteCalculs() {
  auto& c = ctx();
  // A column that became no quantity still has a name to write: its short one.
  auto nomGrandeur = [&](const Tcolonne& col) {
    return col.code >= 0 && col.code < c.NbGrandeurs ? c.grandeurs[col.code]->nom : col.court;
  };
  for (Tcalcul calcul : calculs_) {
    std::string e;
    const std::string& brut = calcul.equation;
    for (std::size_t i = 0; i < brut.size(); ++i) {
      // A quote without a partner is copied like any other character. With long names X and Time
      // for quantities x and t, derivative("X","Time") becomes derivative(x,t), then diff(x,t),
      // and output column v gives the memo line "v=diff(x,t)".
      const std::size_t f = brut[i] == '"' ? brut.find('"', i + 1) : std::string::npos;
      if (f == std::string::npos) {
        e += brut[i];
        continue;
      }
      const std::string nom = brut.substr(i + 1, f - i - 1);
      const auto col = std::find_if(creatrice_.begin(), creatrice_.end(), [&](const Tcolonne& k) {
        // The empty short name rules out the slots of the table that no column filled.
        return !k.court.empty() && (k.longBrut == nom || k.court == nom);
      });
      e += col == creatrice_.end() ? nom : nomGrandeur(*col);
      i = f;
    }
    // A quoted name that matched no column was kept without its quotes, so "Latest:X" comes down
    // to X here.
    Remplace(e, "Latest:", "");
    e = TraduitFonctions(e);
    const auto sortie = std::find_if(creatrice_.begin(), creatrice_.end(), [&](const Tcolonne& col) { return col.id == calcul.sortie; });
    if (sortie == creatrice_.end()) continue;
    e.erase(std::remove_if(e.begin(), e.end(), [](char ch) { return static_cast<unsigned char>(ch) <= ' '; }), e.end());
    echange::AjouteMemo(nomGrandeur(*sortie) + "=" + e);
  }
}

// Walks the children of the root, whatever the root is called. False means that the XML was read
// but no data set gave a page of more than two rows; unreadable XML throws.
bool TlecteurVernier::Lit() {
  // the prologue: a file that declares entities is not read
  const TracineXml racine = LitPrologueXml(x_);
  if (racine == TracineXml::Illisible) throw EFichierIllisible();
  if (racine == TracineXml::Absente) return false;
  while (x_.readNextStartElement()) {
    if (Nom(x_, "MathConstantValue")) {
      valeurEnAttente_ = Texte(x_);
    } else if (Nom(x_, "MathConstantEditable")) {
      editable_ = Texte(x_) == "1";
    } else if (Nom(x_, "MathConstantUnits")) {
      uniteEnAttente_ = Texte(x_);
    } else if (Nom(x_, "MathConstantName")) {
      const std::string nom = Texte(x_);
      // Unlisted cases vanish silently: pi, constants that are not editable, and those beyond the
      // limit. The value is converted only here, once the constant is known to be kept.
      if (nom != "pi" && editable_ && constantes_.size() < MaxConstantes)
        constantes_.push_back({nom, uniteEnAttente_, StrToFloatPoint(valeurEnAttente_)});
    } else if (Nom(x_, "DataSet")) {
      LitDataSet();
    } else if (Nom(x_, "DataSourceServer")) {
      LitServeur();
    } else {
      x_.skipCurrentElement();
    }
  }
  if (x_.hasError()) throw EFichierIllisible();
  // After the loop, because a calculation may stand before the data set it refers to.
  if (!creatrice_.empty()) AjouteCalculs();
  auto& c = ctx();
  if (resultat_ && c.pageCourante > 0) lecture::LieePage(*c.pages[c.pageCourante]);
  return resultat_;
}

// Makes the reading all or nothing. The memo and the state of the open document are taken before
// the reader runs; on failure an addition is undone, whereas a new document is cleared.
bool Lit(QXmlStreamReader& x) {
  auto& c = ctx();
  // Set in advance for the case where the file reads but holds no usable data; the exception path
  // replaces it.
  c.MessageLecture = std::string(MsgDonneesIncorrectes);
  c.genreAcquisition = 1;
  const bool ajout = c.pageCourante > 0;
  lecture::TajoutLecture ajoute;
  const std::vector<std::string> memo = textesDocument().MemoGrandeurs();
  TlecteurVernier lecteur(x);
  bool ok = false;
  try {
    ok = lecteur.Lit();
  } catch (const std::exception&) {
    // the open document keeps what it held: only what this file brought goes
    if (ajout) ajoute.Annule();
    else RazDonnees();
    textesDocument().SetMemoGrandeurs(memo);
    c.MessageLecture = std::string(MsgErreurLectureFichier);
    services().dialogues->AfficheErreur(c.MessageLecture);
    return false;
  }
  if (!ok) {
    // no data set was kept: what the file created goes, the open document is as it was
    const std::string message = c.MessageLecture;
    if (ajout) ajoute.Annule();
    else RazDonnees();
    textesDocument().SetMemoGrandeurs(memo);
    // Put back after the undo, which may change it. No dialog is shown on this path: the caller
    // finds the reason in MessageLecture.
    c.MessageLecture = message;
    return false;
  }
  // Limits reached on the way are reported only for a file that was kept.
  lecteur.avert.Affiche();
  return true;
}

}  // namespace

bool LitVernier(std::string_view contenu) { return LitTexteXml(contenu, Lit); }

bool LitFichierVernier(const std::string& nom) { return LitFichierXml(nom, Lit); }

// The same call as opening: Lit adds to the document when a page is current and starts a new one
// otherwise.
bool AjouteFichierVernier(const std::string& nom) { return LitFichierVernier(nom); }
