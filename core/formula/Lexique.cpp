// Scanner of the formula language, names of the functions and the check of quantity names.
#include <algorithm>

#include "formula/Analyse.h"
#include "formula/MessagesFormule.h"
#include "data/TableGrandeurs.h"
#include "text/LectureNombre.h"
#include "text/Utilitaires.h"

// The names are in capitals because NomCorrect compares them with the capitals of the name it
// checks. An empty entry names nothing and is skipped there.
const std::array<const char*, NbreCodesFonction> NomFonction = {
    "ABS",  "SIGN", "ECH",   "OPP",  "INV",     "ATAN",   "INT",    "CEIL",   "FLOOR",  "FRAC",     "ROUND",   "SQR",
    "SQRT", "EXP",  "LN",    "LOG",  "SIN",     "COS",    "TAN",    "SINC",   "SC1",    "J1C",      "J1C1",    "ERF",
    "RAND", "ASIN", "ACOS",  "GAMMA", "FACT",   "NOISE",  "CH",     "SH",     "TH",     "NOT",      "ATH",     "RE",
    "IM",   "ARG",  "",      "TODATE", "EXTMOIS", "EXTJOUR", "EXTANNEE", "EXTHEURE", "DEGDEC", "",   ""};

const std::array<const char*, NbreFonctionGlb> NomFonctionGlb = {
    "MIN",    "POS",    "MOYP",    "MOY",   "MOYF",   "SOMME",  "SOMMEF", "EFF",   "EFFTOUT", "INIT",   "FREQ",
    "FREQINST", "RMSINST", "PHASE", "STDEV", "PENTE",  "ORIGINE", "CNP",  "CRENEAU", "TRIANGLE", "FILTRE", "FILTRE",
    "ENV",    "HARM",   "CORR",    "SOLVE", "",       "",       "DIFF",   "DIFF2", "AIRE",    "LISSEG", "LISSEC",
    "PAGE",   "TCORR",  "PHASEC",  "INTG",  "INTG",   "INTGD",  "POISSON", "GAUSS", "BINOM",  "BESSEL", "PEIGNE",
    "MODUL",  "",       "",        "PYTHON", "PYPARAM", "",     "MAX"};

// Runs parallel to NomFonctionGlb: entry 3 is MOY there and MEAN here. An entry added, removed or
// moved in one table has to be so in the other.
const std::array<const char*, NbreFonctionGlb> NomFonctionGlbAnglais = {
    "MIN",    "POS",    "AVG",     "MEAN",  "MEANF",  "SUM",    "SUMF",   "RMS",   "RMSALL",  "INIT",   "FREQ",
    "FREQINST", "RMSINST", "PHASE", "STDEV", "SLOPE",  "ORIGIN", "CNP",   "CRENEAU", "TRIANGLE", "FILTER", "FILTER",
    "ENV",    "HARM",   "CORR",    "SOLVE", "",       "",       "DIFF",   "DIFF2", "AIRE",    "LISSE",  "LISSE",
    "PAGE",   "TCORR",  "PHASEC",  "INTG",  "INTG",   "INTGD",  "POISSON", "GAUSS", "BINOM",  "BESSEL", "PEIGNE",
    "MODUL",  "",       "",        "PYVAR", "PYPAR",  "",       "MAX"};

namespace {
// The point counts as an operator, so a number has to start with a digit: ".5" is read as "." and
// then "5".
bool isOperateurCar(char32_t c) {
  switch (c) {
    case U'(': case U')': case U'*': case U'+': case U',': case U'-': case U'.': case U'/': case U'<': case U'=':
    case U'>': case U'[': case U']': case U'^': case U'\u00B7': case U'\u2219': case U'\u22C5': case U'\u2264':
    case U'\u2265':
      return true;
    default:
      return false;
  }
}
bool isChiffre(char32_t c) { return c >= U'0' && c <= U'9'; }
}  // namespace

void Echec(const char* message) { throw ECompile(message); }
void Echec(const std::string& message) { throw ECompile(message); }

std::string VersUtf8(const std::u32string& s) {
  std::string r;
  r.reserve(s.size());
  for (char32_t c : s) AjouteUtf8(r, c);
  return r;
}

// Changes a to z and nothing else; accented and Greek letters keep their case.
std::string Majuscules(const std::u32string& s) {
  std::string r;
  r.reserve(s.size());
  for (char32_t c : s) AjouteUtf8(r, c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c);
  return r;
}

// position counts from 1 and is the next character to read, indexCar the one held in car. An
// underscore or a tab ends the text just as its real end does: car becomes 0 and position stays
// put, so further calls give 0 again. "a+b_c" is therefore scanned as "a+b".
void EtatCompilation::CaractereSuivant() {
  const int n = static_cast<int>(texte.size());
  if (position <= n && texte[position - 1] != U'_' && texte[position - 1] != U'\t') {
    car = texte[position - 1];
    indexCar = position;
    ++position;
  } else {
    car = 0;
    indexCar = position;
  }
}

void EtatCompilation::LitNom() {
  while (isCaractereNom(car)) {
    // Tested before adding, so 32 characters pass and the 33rd throws.
    if (mot.size() >= 32) {
      LongErreur = static_cast<int>(mot.size()) + 1;
      Echec(MsgIdentificateurTropLong);
    }
    mot += car;
    CaractereSuivant();
  }
}

void EtatCompilation::LitNombre() {
  while (isChiffre(car)) { mot += car; CaractereSuivant(); }
  if (car == U'.') {
    mot += car;
    CaractereSuivant();
    while (isChiffre(car)) { mot += car; CaractereSuivant(); }
  }
  // The exponent letter is tested before the prefixes, so e or E after the digits is read as an
  // exponent. A prefix takes one character and is rewritten as an exponent, which leaves mot as
  // plain number text.
  if (car == U'e' || car == U'E') {
    mot += car;
    CaractereSuivant();
    if (car == U'+' || car == U'-') { mot += car; CaractereSuivant(); }
    while (isChiffre(car)) { mot += car; CaractereSuivant(); }
  } else if (dansEnsemble(CarPrefixes, car)) {
    mot += car;
    CaractereSuivant();
    std::string s = VersUtf8(mot);
    PrefixeSIVersExposant(s);
    mot = VersUtf32(s);
  }
}

void EtatCompilation::LitTexte() {
  if (!textesPermis) {
    LongErreur = 1;
    Echec(MsgTexteHorsIf);
  }
  // mot keeps its opening quote, which tells a text from a name. car is still on that quote, hence
  // a loop that advances before it tests. A text left unclosed stops at the end of the formula.
  mot = U"\"";
  do {
    CaractereSuivant();
    if (car) mot += car;
  } while (car != U'"' && car != 0);
  // The closing quote belongs to the text: the scan goes on after it.
  if (car == U'"') CaractereSuivant();
}

// Between dollars a name may hold characters that LitNom would stop at, such as spaces or
// operators. The dollars are dropped and the name is put in capitals.
void EtatCompilation::LitNomDollar() {
  std::u32string nom;
  CaractereSuivant();
  while (car != U'$' && car != 0) {
    nom += car;
    CaractereSuivant();
  }
  if (car == U'$') CaractereSuivant();
  mot = VersUtf32(Majuscules(nom));
}

void EtatCompilation::MotSuivant() {
  while (car == U' ') CaractereSuivant();
  posErreur = indexCar;
  mot.clear();
  finTexte = false;
  if (isOperateurCar(car)) {
    mot = car;
    CaractereSuivant();
    // "<=" and ">=" become one character, so that CodeOperateur can go by one-character words. A
    // space between the two signs prevents the joining.
    if ((mot[0] == U'<' || mot[0] == U'>') && car == U'=') {
      mot = mot[0] == U'<' ? U"\u2264" : U"\u2265";
      CaractereSuivant();
    }
  } else if (isLettre(car)) {
    LitNom();
  } else if (isChiffre(car)) {
    LitNombre();
  } else if (car == U'"') {
    LitTexte();
  } else if (car == U'$') {
    LitNomDollar();
  } else if (car == 0) {
    finTexte = true;
  } else {
    LongErreur = 1;
    Echec(MsgCaractereInterdit);
  }
  // car is already the character after the word, so the difference is the word's length: for "ab"
  // at the start of "ab+c", 3 - 1 = 2.
  LongErreur = indexCar - posErreur;
}

// Gives 0 when the current word is no operator, without moving on. The three multiplication dots
// become '*', and the word operators are taken in either case and reduced to one letter.
char32_t EtatCompilation::CodeOperateur() {
  char32_t code = 0;
  if (mot.size() == 1 && isOperateurCar(mot[0])) {
    code = mot[0];
    if (code == U'\u00B7' || code == U'\u2219' || code == U'\u22C5') code = U'*';
  } else if (mot.size() <= 3 && !mot.empty()) {
    const std::string m = Majuscules(mot);
    if (m == "XOR") code = U'X';
    else if (m == "AND") code = U'A';
    else if (m == "OR") code = U'O';
    else if (m == "MOD") code = U'M';
  }
  if ((code == U'<' || code == U'>' || code == U'\u2264' || code == U'\u2265') && !contexteComparaison)
    Echec(MsgOperateurHorsIf);
  return code;
}

// Moves to the next word on a match and otherwise leaves the current one, so the caller can try
// something else; ParFermante and Separateur work the same way.
bool EtatCompilation::ParOuvrante() {
  if (!EstOperateur(U'(')) return false;
  MotSuivant();
  return true;
}

bool EtatCompilation::ParFermante() {
  if (!EstOperateur(U')')) return false;
  MotSuivant();
  return true;
}

bool EtatCompilation::Separateur() {
  if (!EstOperateur(U',') && !EstOperateur(U';')) return false;
  MotSuivant();
  return true;
}

// Gives the first reason for refusal in ctx().MessageErreur. code is the quantity being named, so
// keeping its own name is not a duplicate.
bool NomCorrect(const std::string& nom, TcodeGrandeur code) {
  auto& c = ctx();
  auto refus = [&](const char* message) {
    c.MessageErreur = message;
    return false;
  };
  const std::u32string n = VersUtf32(nom);
  size_t longueur = n.size();
  // A final [0], [1] or [2] counts neither for the length nor for the character check:
  // "vitesse[0]" is measured as 7 characters.
  if (n.size() >= 4 && n[n.size() - 3] == U'[' && n.back() == U']' &&
      (n[n.size() - 2] == U'0' || n[n.size() - 2] == U'1' || n[n.size() - 2] == U'2'))
    longueur = n.size() - 3;
  if (longueur > 32) return refus(MsgIdentificateurTropLong);
  if (n.empty()) return refus(MsgNomVide);
  if (!isLettre(n[0])) return refus(MsgNomLettre);
  if (nom == "j" || nom == "π" || nom == "Π" || nom == "pi" || nom == "Pi") return refus(MsgNomJPi);
  const std::string maj = Majuscules(n);
  for (const char* f : NomFonction)
    if (*f && maj == f) return refus(MsgNomFonction);
  for (const char* f : NomFonctionGlb)
    if (*f && maj == f) return refus(MsgNomFonction);
  const TcodeGrandeur k = IndexNom(nom);
  // A quantity still marked g_forward does not block its name.
  if (k != grandeurInconnue && k != code && k < MaxGrandeurs && c.grandeurs[k] &&
      c.grandeurs[k]->fonct->genreC != g_forward)
    return refus(MsgNomExistant);
  if (ctx().genreAcquisition == 5 && c.grandeurs[cDeltaT] && nom == c.grandeurs[cDeltaT]->nom) return refus(MsgNomExistant);
  if (c.grandeurs[cIndicePage] && nom == c.grandeurs[cIndicePage]->nom) return refus(MsgNomExistant);
  // Starts at 1 because the first character has already passed the stricter letter test.
  for (size_t i = 1; i < longueur; ++i)
    if (!isCaractereNom(n[i])) return refus(MsgCaractereNom);
  return true;
}
