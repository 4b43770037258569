// The kvd reader: a header, the names and descriptions of the variables, sections of definitions, units, model and
// configuration, then pages of rows. Names holding an apostrophe are renamed, and the definitions are rewritten in
// the present formula language (SOLVE, DIFF, INTG, exponents for SI prefixes).
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/Reglages.h"
#include "base/Services.h"
#include "calc/Definitions.h"
#include "data/TableGrandeurs.h"
#include "documents/FenetresDocument.h"
#include "documents/lecture/FichiersAnciens.h"
#include "documents/kv3/Kv3Commun.h"
#include "documents/lecture/LectureCommun.h"
#include "documents/MessagesDocuments.h"
#include "fileio/FichierTexte.h"
#include "fileio/MessagesFichier.h"
#include "text/LectureNombre.h"
#include "text/Utilitaires.h"

using kv3::Contient;

namespace {

// Counted in bytes of the file, before decoding; DecodeLigneKvd ignores what lies beyond.
constexpr std::size_t LongueurLigne = 255;

// The characters of bytes 128 to 255; an empty entry is a blank.
const std::array<const char*, 128>& TableDos() {
  static const std::array<const char*, 128> t = [] {
    // Entries not filled below stay null, which DecodeLigneKvd turns into a blank.
    std::array<const char*, 128> a{};
    const std::pair<int, const char*> entrees[] = {
        {129, "ü"}, {130, "é"}, {131, "â"}, {132, "ä"}, {133, "à"}, {135, "ç"}, {136, "ê"}, {137, "ë"},
        {138, "è"}, {139, "ï"}, {140, "î"}, {147, "ô"}, {148, "ö"}, {150, "û"}, {151, "ù"}, {156, "£"},
        {159, "Ÿ"}, {224, "α"}, {225, "β"}, {226, "Γ"}, {227, "π"}, {228, "Σ"}, {229, "σ"}, {230, "µ"},
        {231, "τ"}, {232, "Φ"}, {233, "θ"}, {234, "Ω"}, {235, "δ"}, {236, "i"}, {237, "o"}, {238, "ε"},
        {241, "±"}, {248, "°"}, {251, "£"}};
    for (const auto& [octet, texte] : entrees) a[octet - 128] = texte;
    return a;
  }();
  return t;
}

// Lines are decoded before they are compared, so this is the UTF-8 form of the sign that opens a
// section.
constexpr std::string_view Livre = "£";
constexpr std::string_view Integrale = "Ÿ";

bool CommencePar(std::string_view l, std::string_view debut) { return l.substr(0, debut.size()) == debut; }

// Only blanks are trimmed, not tabs; a text of blanks alone gives an empty string.
std::string Rogne(std::string_view t) {
  const std::size_t d = t.find_first_not_of(' ');
  if (d == std::string_view::npos) return {};
  return std::string(t.substr(d, t.find_last_not_of(' ') - d + 1));
}

void RemplaceTout(std::string& texte, std::string_view de, std::string_view vers) {
  // An empty search text would be found everywhere and the loop would not end.
  if (de.empty()) return;
  for (std::size_t p = texte.find(de); p != std::string::npos; p = texte.find(de, p + vers.size()))
    texte.replace(p, de.size(), vers);
}

// A letter or digit after a digit: an SI prefix of the old notation.
void PrefixesSI(std::string& t) {
  struct Prefixe {
    std::string_view lettre, exposant;
  };
  static constexpr Prefixe prefixes[] = {{"G", "E+9"}, {"M", "E+6"}, {"k", "E+3"}, {"m", "E-3"},
                                         {"n", "E-9"}, {"p", "E-12"}, {"µ", "E-6"}};
  // Starts at 1 because a prefix needs a digit before it: "3k" becomes "3E+3".
  for (std::size_t i = 1; i < t.size(); ++i) {
    if (t[i - 1] < '0' || t[i - 1] > '9') continue;
    for (const auto& p : prefixes)
      if (t.compare(i, p.lettre.size(), p.lettre) == 0) {
        t.replace(i, p.lettre.size(), p.exposant);
        // Leaves i on the exponent's last character, so the loop resumes after the inserted text.
        i += p.exposant.size() - 1;
        break;
      }
  }
}

// Numbers of a row: runs of "+-.0123456789Ee" between tabs, blanks, commas and semicolons; any other character
// ends the numbers of the line.
class Tnombres {
public:
  // Keeps a view only: the line must not change while its numbers are being read.
  explicit Tnombres(std::string_view l) : l_(l) {}
  bool Suivant(double& x) {
    while (p_ < l_.size() && (l_[p_] == '\t' || l_[p_] == ' ' || l_[p_] == ',' || l_[p_] == ';')) ++p_;
    const std::size_t d = p_;
    while (p_ < l_.size() && std::string_view("+-.0123456789Ee").find(l_[p_]) != std::string_view::npos) ++p_;
    // Nothing numeric at this place: x is left as it was and the position stays, so further calls
    // return false too.
    if (p_ == d) return false;
    x = StrToFloatPoint(l_.substr(d, p_ - d));
    return true;
  }

private:
  std::string_view l_;
  std::size_t p_ = 0;
};

// The reader works one line ahead: l_ holds the next line to treat, and each handler leaves it on
// the line after its own. Lit fills the document, and Termine, called only after it succeeds,
// publishes the memo and the warnings.
class TlecteurKvd {
public:
  explicit TlecteurKvd(TFichierTexte& f) : f_(f) {}
  // False with the message set when the file is not a kvd document or names no variable.
  bool Lit();
  void Termine();

  kv3::TavertissementsLecture avert;

private:
  TFichierTexte& f_;
  std::string l_;
  bool valide_ = false;
  // Old and new names in the order found. Renomme applies them to later formulas and names, so the
  // variables must be read before the sections that refer to them.
  std::vector<std::pair<std::string, std::string>> renommages_;
  std::vector<std::string> memo_, apostrophes_;
  // The first two entries are names the model lines may be written for, the third is the name put
  // in their parentheses.
  std::array<std::string, 4> config_;
  bool drapeau_ = false;
  TgenreCalcul genreModele_ = g_fonction;
  // Constants are created after the variables, so constant i has the code variables_ + i.
  int variables_ = 0;
  bool pagesLues_ = false;

  bool Suivante() {
    std::string_view o;
    // The end of the file leaves l_ empty and valide_ false, which stops the loops that test it.
    valide_ = f_.LitOctets(o);
    l_ = valide_ ? DecodeLigneKvd(o) : std::string();
    return valide_;
  }
  // The names of a line: a letter followed by name characters. New names holding an apostrophe are renamed;
  // names that refer to quantities get the renamings made before.
  std::vector<std::string> Noms(std::string_view ligne, bool nouveaux = true);
  std::string Renomme(std::string texte) const {
    for (const auto& [ancien, nouveau] : renommages_) RemplaceTout(texte, ancien, nouveau);
    return texte;
  }
  // Null for a code with no quantity, so that section lines in excess are ignored by the callers.
  Tgrandeur* G(int code) const { return code >= 0 && code < ctx().NbGrandeurs ? ctx().grandeurs[code] : nullptr; }
  void Description(Tgrandeur& g, const std::string& texte) {
    if (!texte.empty()) memo_.push_back("'" + g.nom + ":" + texte);
    g.fonct->expression = texte;
  }
  void Section();
  void Definition(Tgrandeur& g, const std::string& ligne);
  void Page();
  void SectionPage(Tpage& page);
};

// Splits on anything that cannot belong to a name. With nouveaux the names are about to be created
// and their renamings are recorded; without it they refer to existing quantities and earlier
// renamings are applied.
std::vector<std::string> TlecteurKvd::Noms(std::string_view ligne, bool nouveaux) {
  std::vector<std::string> noms;
  std::size_t i = 0;
  while (i < ligne.size()) {
    std::size_t j = i;
    // LitUtf8 moves j past the character read, so a character of several bytes is skipped or
    // copied whole.
    if (!isLettre(LitUtf8(ligne, j))) {
      i = j;
      continue;
    }
    std::string nom(ligne.substr(i, j - i));
    i = j;
    while (i < ligne.size()) {
      j = i;
      const char32_t c = LitUtf8(ligne, j);
      if (!isCaractereNom(c)) break;
      nom.append(ligne.substr(i, j - i));
      i = j;
    }
    if (!nouveaux) {
      noms.push_back(Renomme(nom));
      continue;
    }
    if (const std::size_t a = nom.find('\''); a != std::string::npos) {
      std::string nouveau = nom;
      // "U'" becomes "Up". The pair is kept for the formulas, and the old name for the notice
      // shown by Termine.
      nouveau[a] = 'p';
      apostrophes_.push_back(nom);
      renommages_.emplace_back(nom, nouveau);
      nom = nouveau;
    }
    noms.push_back(nom);
  }
  return noms;
}

bool TlecteurKvd::Lit() {
  auto& c = ctx();
  Suivante();
  if (!Contient(l_, "VEXMETRA") || !Contient(l_, "2.0")) return lecture::Echec(MsgFormatFichierIncorrect);
  c.genreAcquisition = 1;
  Suivante();
  memo_.push_back("'" + l_);
  Suivante();
  const auto noms = Noms(l_);
  // Returns with the message that the calling function set before the reading.
  if (noms.empty()) return false;
  for (const auto& nom : noms)
    if (AjouteGrandeurExp(nom, Variable) == grandeurInconnue) avert.maxGrandeurs = true;
  // Taken before any section is read, since a section may add constants to the table.
  variables_ = c.NbGrandeurs;
  Suivante();
  for (int k = 0; k < variables_; ++k) {
    Description(*c.grandeurs[k], l_);
    Suivante();
  }
  while (valide_ && CommencePar(l_, Livre)) Section();
  while (valide_ && !avert.maxPages) Page();
  // A document with names but no page counts as a failure.
  return pagesLues_;
}

void TlecteurKvd::Section() {
  auto& c = ctx();
  // A copy is needed: the title is still searched after l_ has moved to the next line.
  const std::string ligne = l_;
  const int n = NbreItemSection(ligne);
  auto a = [&](std::string_view mot) { return Contient(ligne, mot); };
  enum Tsection { Acquisition, Modele, Config, Cfg, UniteConst, SignifConst, NomConst, Incert, UniteVar, Expr, Autre };
  Tsection s = Autre;
  if (a("ACQUISITION")) s = Acquisition;
  else if (a("MODELE")) s = Modele;
  else if (a("CONFIG")) s = Config;
  else if (a("CFG")) s = Cfg;
  else if (a("CONST") && a("UNITE")) s = UniteConst;
  else if (a("CONST") && a("SIGNIF")) s = SignifConst;
  else if (a("CONST") && a("NOM")) s = NomConst;
  // Tested last, so that a title naming the variables overrides a choice made above.
  if (a("VARIABLE")) {
    if (a("INCERT")) s = Incert;
    else if (a("UNITE")) s = UniteVar;
    else if (a("EXPR")) s = Expr;
  }
  Suivante();
  // the n lines of the section, the first already read; each handler reads the line after it
  auto lignes = [&](auto&& f) {
    // Stops after the announced count or at the end of the file, whichever comes first.
    for (int i = 0; i < n && valide_; ++i) {
      f(i);
      Suivante();
    }
  };
  switch (s) {
    case Acquisition: {
      static constexpr std::string_view sources[] = {"CLAVIER", "FICHIER", "EXTERNE", "PRESSE-PAPIER", "RS232"};
      // Becomes 1 only when the line is exactly one of the listed sources.
      c.genreAcquisition = 0;
      for (auto src : sources)
        if (l_ == src) c.genreAcquisition = 1;
      c.NomProgAcquisition = std::string(MsgAcquisitionDos);
      Suivante();
      break;
    }
    case Modele:
      lignes([&](int i) {
        if (l_.empty()) return;
        // The configuration must have been read before, as it supplies the names. With "x" in the
        // second entry, "t" in the third and a second-order model, the line "-k*x" gives
        // "x''(t)=-k*x".
        std::string modele = i == 1 && drapeau_ ? config_[0] : config_[1];
        // A second-order model passes both tests and so gets two apostrophes.
        if (genreModele_ == g_diff1 || genreModele_ == g_diff2) modele += '\'';
        if (genreModele_ == g_diff2) modele += '\'';
        c.TexteModelisation.push_back(modele + "(" + config_[2] + ")=" + l_);
      });
      break;
    case Config: {
      // The line's first character gives the kind of model: 1 for first order, 2 for second order,
      // anything else a plain function. The names start after it.
      genreModele_ = l_.empty() ? g_fonction : l_[0] == '1' ? g_diff1 : l_[0] == '2' ? g_diff2 : g_fonction;
      const auto noms = Noms(std::string_view(l_).substr(l_.empty() ? 0 : 1), false);
      for (std::size_t k = 0; k < 4 && k < noms.size(); ++k) config_[k] = noms[k];
      // This form only switches degrees on; another value leaves the setting alone, whereas the
      // CFG section sets it either way.
      if (noms.size() >= 8 && noms[7] == "VRAI") reglages().AngleEnDegre = true;
      Suivante();
      break;
    }
    case Cfg:
      lignes([&](int i) {
        // Here each line has a meaning by its rank from 0: names at 0 to 3, the kind at 8, the
        // flag at 12, the angle unit at 13. The other ranks are read and ignored.
        const std::string t = Rogne(l_);
        if (i < 4) config_[i] = Renomme(t);
        else if (i == 8) genreModele_ = t.empty() ? g_fonction : t[0] == '1' ? g_diff1 : t[0] == '2' ? g_diff2 : g_fonction;
        else if (i == 12) drapeau_ = t == "TRUE";
        else if (i == 13) reglages().AngleEnDegre = t != "RAD";
      });
      break;
    case UniteConst:
      lignes([&](int i) {
        // With 3 variables, the second line goes to code 4. If the constants have not been created
        // yet, the line has no effect.
        if (Tgrandeur* g = G(variables_ + i)) g->SetNomUnite(l_);
      });
      break;
    case SignifConst:
      lignes([&](int i) {
        if (Tgrandeur* g = G(variables_ + i)) Description(*g, l_);
      });
      break;
    case NomConst:
      for (const auto& nom : Noms(l_))
        if (AjouteGrandeurExp(nom, Constante) == grandeurInconnue) avert.maxGrandeurs = true;
      Suivante();
      break;
    case Incert:
      lignes([&](int i) {
        Tgrandeur* g = G(i);
        // An empty line still counts in the rank, so the next one goes to the right variable.
        if (!g || l_.empty()) return;
        std::string formule = Renomme(l_);
        PrefixesSI(formule);
        g->IncertCalcA->expression = formule;
        try {
          CompileIncertitude(*g);
        } catch (const std::exception&) {
          // compiled again with the definitions
        }
      });
      break;
    case UniteVar:
      lignes([&](int i) {
        if (Tgrandeur* g = G(i)) g->SetNomUnite(l_);
      });
      break;
    case Expr:
      lignes([&](int i) {
        if (Tgrandeur* g = G(i)) Definition(*g, l_);
      });
      break;
    case Autre:
      // The lines of an unknown section are passed over by their count, so that the reading
      // resumes at the next title.
      for (int i = 0; i < n && valide_; ++i) Suivante();
      break;
  }
}

// The first character of the line tells the kind of definition, the rest is its text. The
// rewritten formula goes to the memo and the quantity takes the matching kind.
void TlecteurKvd::Definition(Tgrandeur& g, const std::string& ligne) {
  std::size_t fin = 0;
  const char32_t marque = ligne.empty() ? U' ' : LitUtf8(ligne, fin);
  std::string texte = Renomme(ligne.substr(fin));
  PrefixesSI(texte);
  switch (marque) {
    case U'@':
      memo_.push_back(g.nom + "=" + texte);
      g.fonct->genreC = g_fonction;
      break;
    case U'?':
      // An equation becomes an expression to bring to zero: "a=b+c" gives "a-(b+c)", the
      // parentheses keeping the whole right side under the minus sign.
      if (const std::size_t egal = texte.find('='); egal != std::string::npos) {
        texte.replace(egal, 1, "-(");
        texte += ')';
      }
      memo_.push_back(g.nom + "=SOLVE(" + texte + ")");
      g.fonct->genreC = g_forward;
      break;
    case U'£': {
      // d(y)/d(t) becomes DIFF(y,t)
      std::size_t premier = 0;
      // From "d(y)/d(t)" the first letter is dropped, giving "DIFF(y)/d(t)"; the four characters
      // ")/d(" then become a comma, hence "DIFF(y,t)".
      if (!texte.empty()) LitUtf8(texte, premier);
      texte = "DIFF" + texte.substr(premier);
      if (const std::size_t p = texte.find(')'); p != std::string::npos) texte.replace(p, 4, ",");
      memo_.push_back(g.nom + "=" + texte);
      g.fonct->genreC = g_derivee;
      break;
    }
    case U'Ÿ':
      // The first blank separates the two arguments: "y t" gives "INTG(y,t)".
      if (const std::size_t b = texte.find(' '); b != std::string::npos) texte[b] = ',';
      memo_.push_back(g.nom + "=INTG(" + texte + ")");
      g.fonct->genreC = g_integrale;
      break;
    // Without a known mark the quantity keeps its kind and nothing goes to the memo.
    default: break;
  }
}

void TlecteurKvd::Page() {
  auto& c = ctx();
  // the first page may take the empty page the main window prepared; the others are new
  if (!(pagesLues_ ? NouvellePage() : AjoutePage())) {
    // Also ends the loop over pages in Lit.
    avert.maxPages = true;
    return;
  }
  pagesLues_ = true;
  Tpage& page = *c.pages[c.pageCourante];
  // Byte 7F marks the start of a page and is not part of the comment.
  page.CommentaireP = CommencePar(l_, "\x7F") ? l_.substr(1) : l_;
  int r = 0;
  while (Suivante() && !CommencePar(l_, Livre) && !CommencePar(l_, "\x7F")) {
    Tnombres nombres(l_);
    double x;
    int k = 0;
    std::array<double, MaxGrandeurs> rangee;
    while (k < variables_ && nombres.Suivant(x)) rangee[k++] = x;
    // A line without a number ends the rows. It stays in l_, so the next page starts from it.
    if (k == 0) break;
    if (r >= MaxLignes) {
      avert.maxLignes = true;
      // The remaining rows are still read, though not stored, to reach the sections and the next
      // page.
      continue;
    }
    if (!page.SetNmes(r + 1)) {
      avert.pagesSansMemoire.insert(page.Numero);
      continue;
    }
    // A short row is completed with missing values: with 3 variables, "1;2" stores 1, 2 and NaN.
    // rangee is not initialised, so it must not be read from k on.
    for (int j = 0; j < variables_; ++j)
      if (TVecteur* v = page.ValeurVar[j].get()) (*v)[r] = j < k ? rangee[j] : NaN;
    ++r;
  }
  // The count of rows stored, not the index of the last one.
  page.finFFT = r;
  page.debutFFT = 0;
  while (valide_ && CommencePar(l_, Livre)) SectionPage(page);
}

void TlecteurKvd::SectionPage(Tpage& page) {
  const std::string ligne = l_;
  const int n = NbreItemSection(ligne);
  auto a = [&](std::string_view mot) { return Contient(ligne, mot); };
  Suivante();
  Tnombres nombres(l_);
  double x;
  if (a("CONST")) {
    // The values follow the order of the constants. A value for which there is no constant is read
    // and dropped.
    for (int i = 0; nombres.Suivant(x); ++i)
      if (Tgrandeur* g = G(variables_ + i); g && g->genreG == Constante) page.ValeurConst[variables_ + i] = x;
  } else if (a("DEBUT") || a("FIN")) {
    auto& bornes = a("DEBUT") ? page.Debut : page.Fin;
    // The file counts rows from 1 and the page from 0, so 1 is stored as 0. The value must be
    // finite and within bounds before it is rounded to an integer.
    for (int i = 1; i <= 4 && nombres.Suivant(x); ++i)
      if (std::isfinite(x) && std::fabs(x) <= MaxLignes) bornes[i] = static_cast<int>(std::lround(x)) - 1;
  } else if (a("PARAM") && a("VAL")) {
    for (int i = 1; i <= MaxParam && nombres.Suivant(x); ++i) page.ValeurParam[0][i] = x;
  } else {
    // Starts at 1 because the section's first line is already in l_; the last call below then
    // moves past its final line.
    for (int i = 1; i < n && valide_; ++i) Suivante();
  }
  Suivante();
}

void TlecteurKvd::Termine() {
  auto& c = ctx();
  MajListesGrandeurs();
  auto memo = textesDocument().MemoGrandeurs();
  // Appended, so that what the memo already held stays in front.
  memo.insert(memo.end(), memo_.begin(), memo_.end());
  textesDocument().SetMemoGrandeurs(std::move(memo));
  if (c.pageCourante > 0) lecture::LieePage(*c.pages[c.pageCourante]);
  std::string t;
  // One line for each renamed name, followed by the other warnings; nothing is shown when there
  // are none.
  for (const auto& nom : apostrophes_) t += (t.empty() ? "" : "\n") + std::string(MsgApostropheVariable) + " : " + nom;
  if (const std::string a = avert.Texte(); !a.empty()) t += (t.empty() ? "" : "\n") + a;
  if (!t.empty()) services().dialogues->Information(t);
}

bool Lit(TFichierTexte& f) {
  auto& c = ctx();
  // The default message; a wrong header or an exception replaces it.
  c.MessageLecture = std::string(MsgImpossibleAjouter);
  TlecteurKvd lecteur(f);
  bool ok = false;
  try {
    c.LectureEnCours = true;
    ok = lecteur.Lit();
    if (ok) lecteur.Termine();
  } catch (const std::exception&) {
    c.MessageLecture = std::string(MsgErreurLectureFichier);
    ok = false;
  }
  // Reached after a success, a refusal and a caught exception alike, so the flag does not stay
  // set.
  c.LectureEnCours = false;
  f.Ferme();
  return ok;
}

}  // namespace

std::string DecodeLigneKvd(std::string_view octets) {
  octets = octets.substr(0, LongueurLigne);
  std::string t;
  t.reserve(octets.size());
  for (char o : octets) {
    const auto b = static_cast<unsigned char>(o);
    // Bytes below 128 are the same in UTF-8. The others may take two bytes, so the text can grow
    // longer than the line.
    if (b < 128) t.push_back(o);
    else if (const char* c = TableDos()[b - 128]) t += c;
    else t.push_back(' ');
  }
  return t;
}

bool LitKvd(std::string_view octets) {
  TFichierTexte f;
  f.OuvreTexte(std::string(octets));
  return Lit(f);
}

bool LitFichierKvd(const std::string& nom) {
  TFichierTexte f;
  std::string erreur;
  // The message comes from the failed opening itself.
  if (!f.OuvreLecture(nom, &erreur)) return lecture::Echec(erreur);
  return Lit(f);
}
