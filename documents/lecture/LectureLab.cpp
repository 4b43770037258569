// The LAB reader. First the objects of the file (value vectors, units, curves, model descriptions, calculations,
// annotations) are collected; then one experimental variable is made per physical quantity and as many pages as
// the curves need, and each vector's values go into its quantity's column on its page.
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "documents/FenetresDocument.h"
#include "documents/lecture/FichiersAnciens.h"
#include "documents/kv3/Kv3Commun.h"
#include "documents/lecture/LectureCommun.h"
#include "documents/MessagesDocuments.h"
#include "fileio/MessagesFichier.h"
#include "fileio/Fichiers.h"
#include "text/LectureNombre.h"

using kv3::Contient;

namespace {

// Object numbers run from 1 to 512 and index the tables directly, which is why those have
// MaxObjets + 1 slots and slot 0 stays empty.
constexpr int MaxObjets = 512;
// Counted in bytes of the file, before decoding; the decoded line can be longer, since an accented
// letter takes more than one byte there.
constexpr std::size_t LongueurLigne = 255;
constexpr std::size_t LongueurNom = 32;
// A number longer than this is no number of the program: read as missing.
constexpr std::size_t LongueurNombre = 64;

// One vector object.
struct TinfoVtt {
  // cCourbe is the curve's number, and cXY is 1 for its abscissa, 2 for its ordinate, 0 while no
  // curve has claimed the vector. cUnite is the vector's own unit object and cUniteBis that of the
  // other axis. Construit sets cIndex to the quantity's code, or to -1 when the vector is not to
  // be written.
  int cIndex = 0, fPage = 0, cUnite = 0, cCourbe = 0, fNombre = 0, cXY = 0, cUniteBis = 0;
  std::vector<double> valeur;
  std::string cNomCoord, cNomCourbe, cNomUnite, cComment, cNomVecteur;
  // Values beyond those read (a list the end of the file cut short) are missing.
  double Valeur(std::size_t i) const { return i < valeur.size() ? valeur[i] : NaN; }
};

// One unit object.
struct TUniteVtt {
  std::string symbole, nomG;
  bool affecte = false;
  // Npages is the last page the quantity has a vector on, index its code, and codeCourbe the curve
  // of the vector placed last: Construit compares the next vector's curve with that one.
  int Npages = 0, index = 0, codeCourbe = 0;
  bool isAbscisse = false;
  int AutreUnite = 0;
  // The paging fields and affecte are left out on purpose: the copy stands for a quantity still to
  // be created, and NouvelleQuantite fills them.
  void Assign(const TUniteVtt& u) {
    symbole = u.symbole;
    nomG = u.nomG;
    index = u.index;
    isAbscisse = u.isAbscisse;
  }
};

bool DansTable(int n) { return n >= 1 && n <= MaxObjets; }

// The integer nearest to x when it is one an object number or count can be; false for NaN and the like.
bool Entier(double x, int& n) {
  // The bound keeps the rounded value inside the range of int, so the cast below cannot overflow.
  if (!std::isfinite(x) || std::fabs(x) > 2e9) return false;
  n = static_cast<int>(std::lround(x));
  return true;
}

// The number after the first "=": from its first digit, over "+,-.0123456789Ee"; NaN without one.
double NombreApresEgal(std::string_view l) {
  // Starting at the first digit drops a sign: "oid = 12" gives 12 and "=-3" gives 3. The run stops
  // at the first character outside the list, so "=12 pts" is 12 too.
  const std::size_t egal = l.find('=');
  if (egal == std::string_view::npos) return NaN;
  const std::size_t d = l.find_first_of("0123456789", egal + 1);
  if (d == std::string_view::npos) return NaN;
  std::size_t f = d;
  while (f < l.size() && std::string_view("+,-.0123456789Ee").find(l[f]) != std::string_view::npos) ++f;
  return StrToFloatPoint(l.substr(d, f - d));
}

// The text between the first two quotes. Without any quote the whole line comes back, key
// included; without a closing one, all that follows the opening quote.
std::string Guillemets(std::string_view l) {
  const std::size_t d = l.find('"');
  if (d == std::string_view::npos) return std::string(l);
  const std::size_t f = l.find('"', d + 1);
  return std::string(l.substr(d + 1, f == std::string_view::npos ? std::string_view::npos : f - d - 1));
}

std::string ApresDeuxPoints(std::string_view l) {
  const std::size_t d = l.find(':');
  return std::string(d == std::string_view::npos ? l : l.substr(d + 1));
}

// Accented small letters without their accents.
std::string Plie(std::string t) {
  struct Pli {
    std::string_view de;
    char vers;
  };
  static constexpr Pli plis[] = {{"à", 'a'}, {"â", 'a'}, {"ä", 'a'}, {"ç", 'c'}, {"è", 'e'}, {"é", 'e'},
                                 {"ê", 'e'}, {"ë", 'e'}, {"î", 'i'}, {"ï", 'i'}, {"ô", 'o'}, {"ö", 'o'},
                                 {"ù", 'u'}, {"û", 'u'}, {"ü", 'u'}};
  // Each accented letter is several bytes and becomes a single one, so the search can go on from i
  // + 1 without missing a neighbour.
  for (const auto& p : plis)
    for (std::size_t i = t.find(p.de); i != std::string::npos; i = t.find(p.de, i + 1)) t.replace(i, p.de.size(), 1, p.vers);
  return t;
}

// ASCII letters, then letters and digits, 32 at most; empty when the language refuses the name.
std::string Nettoie(std::string_view t) {
  // Leading digits are dropped as well as punctuation: "2U 1-b" gives "U1b". The name is tested
  // here when read, but another quantity may take it before it is used, so NouvelleQuantite tests
  // again.
  auto lettre = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  std::string n;
  for (char c : t)
    if (n.size() < LongueurNom && (lettre(c) || (!n.empty() && c >= '0' && c <= '9'))) n.push_back(c);
  return lecture::NomLibre(n) ? n : std::string();
}

class TlecteurLab {
public:
  // Only a view is kept: the text must outlive the reader.
  explicit TlecteurLab(std::string_view texte) : texte_(texte) {}
  void PremierePasse();
  // The quantities and pages, then the values; true when the document has a quantity and a page.
  bool Construit();
  void Memo();

  kv3::TavertissementsLecture avert;

private:
  std::string_view texte_;
  // The next byte to read. LitLigne and Valeurs both advance it, which lets a list of numbers be
  // consumed in the middle of a section.
  std::size_t pos_ = 0;
  std::string l_;
  bool fin_ = false;
  std::array<std::unique_ptr<TinfoVtt>, MaxObjets + 1> vecteurs_;
  std::array<std::unique_ptr<TUniteVtt>, MaxObjets + 1> unites_;
  // Lines collected for the memo; they reach the document only through Memo.
  std::vector<std::string> memo_, calculs_;
  int pagesMax_ = 0;

  bool LitLigne();
  // When a section ends, l_ already holds the header of the next one. PremierePasse must therefore
  // look at l_ again before reading a further line, or that section would be lost.
  bool Section() const { return !l_.empty() && l_[0] == '['; }
  // Reads the lines of a section up to the next section line or the end of the file.
  bool LigneDeSection() { return LitLigne() && !Section(); }
  void Valeurs(double nombre, TinfoVtt& v);
  TinfoVtt* Vecteur(int n) const { return DansTable(n) ? vecteurs_[n].get() : nullptr; }

  void SectionVecteur();
  void SectionCourbe();
  void SectionUnite();
  void SectionModele();
  void SectionCalcul();
  void SectionAnnotation();

  struct TcourbeVtt {
    int x = 0, y = 0;
    std::string nomY;
  };
  TcourbeVtt Courbe(int numero) const;
  void NouvelleQuantite(int objet, TinfoVtt& v, int unite);
  void QuantiteSeparee(int objet, TinfoVtt& v, TUniteVtt& u);
  void PageSuivante(TinfoVtt& v, TUniteVtt& u);
};

bool TlecteurLab::LitLigne() {
  // pos_ may stand one past the end after a last line without a line break, hence ">=".
  if (pos_ >= texte_.size()) {
    fin_ = true;
    l_.clear();
    return false;
  }
  const std::size_t f = std::min(texte_.find('\n', pos_), texte_.size());
  l_ = DecodeLigneLab(texte_.substr(pos_, f - pos_));
  pos_ = f + 1;
  return true;
}

// The count after "points=", then that many numbers from the text that follows, read character by character;
// at most one page of them is kept, the others are passed over.
void TlecteurLab::Valeurs(double nombre, TinfoVtt& v) {
  int n = 0;
  if (!Entier(nombre, n) || n <= 0) {
    v.fNombre = 0;
    return;
  }
  // The warning is raised on the announced count, even if the file then holds fewer numbers.
  if (n > MaxLignes) avert.maxLignes = true;
  // This stays the announced count, capped, and not the number of values found; Construit compares
  // the two to report an incomplete page.
  v.fNombre = std::min(n, MaxLignes);
  v.valeur.clear();
  std::string nombreLu;
  bool commence = false;
  // An overlong number still takes its place as a missing value, so those after it keep their
  // rows.
  auto termine = [&] {
    if (static_cast<int>(v.valeur.size()) < v.fNombre)
      v.valeur.push_back(nombreLu.size() > LongueurNombre ? NaN : StrToFloatPoint(nombreLu));
    nombreLu.clear();
    commence = false;
  };
  // The loop runs to the full count n and not to fNombre, so that pos_ ends after the whole list.
  // With n = 3 and "1 2 3" before a line break, the break ends the third number and is consumed,
  // and LitLigne resumes at the line after.
  for (int lus = 0; lus < n && pos_ < texte_.size();) {
    const char c = texte_[pos_++];
    if (c == '\t' || c == '\n' || c == '\r' || c == ' ') {
      if (commence) {
        termine();
        ++lus;
      }
    } else if (c == '+' || c == ',' || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 'E' || c == 'e') {
      commence = true;
      // One character more than the limit is stored, enough for termine to see that the number is
      // too long without letting the string grow.
      if (nombreLu.size() <= LongueurNombre) nombreLu.push_back(c);
    }
  }
  if (commence) termine();  // the last number of the file
}

void TlecteurLab::PremierePasse() {
  LitLigne();
  while (!fin_) {
    // Lines before the first section are skipped.
    if (!Section()) {
      LitLigne();
      continue;
    }
    if (Contient(l_, "[vecteur]")) SectionVecteur();
    else if (Contient(l_, "[courbe]")) SectionCourbe();
    else if (Contient(l_, "[unité]")) SectionUnite();
    else if (Contient(l_, "[modèle]")) SectionModele();
    else if (Contient(l_, "[Calcul]")) SectionCalcul();
    else if (Contient(l_, "[Annotation]")) SectionAnnotation();
    else
      while (LigneDeSection()) {
      }
  }
}

void TlecteurLab::SectionVecteur() {
  auto v = std::make_unique<TinfoVtt>();
  int numero = 0;
  bool numeroLu = false;
  while (LigneDeSection()) {
    if (!Contient(l_, "=")) continue;
    const std::string ligne = l_;
    // These tests are not exclusive: a line holding several of the keys serves each of them.
    if (Contient(ligne, "oid")) numeroLu = Entier(NombreApresEgal(ligne), numero);
    if (Contient(ligne, "unité")) {
      if (!Entier(NombreApresEgal(ligne), v->cUnite)) v->cUnite = 0;
      // Filled only if the unit's section came earlier in the file.
      if (DansTable(v->cUnite) && unites_[v->cUnite]) v->cNomUnite = unites_[v->cUnite]->nomG;
    }
    if (Contient(ligne, "nom")) v->cNomVecteur = Nettoie(Plie(Guillemets(ligne)));
    // The numbers are taken from the text right after this line, and the section then goes on
    // after them.
    if (Contient(ligne, "points")) Valeurs(NombreApresEgal(ligne), *v);
  }
  v->fPage = 1;
  // an object without values or without a usable number is dropped alone
  if (v->fNombre == 0 || !numeroLu || !DansTable(numero)) return;
  // A repeated number replaces the earlier vector, along with whatever a curve had already written
  // in it.
  vecteurs_[numero] = std::move(v);
}

// Attaches vectors already read to the curve, so a vector whose section comes later in the file is
// not reached. The axis names may come before or after "vx" and "vy": they are kept in locals and
// applied at whichever line comes second.
void TlecteurLab::SectionCourbe() {
  int numero = -1, vx = -1, vy = -1;
  std::string abscisse, ordonnee, nom, commentaire;
  auto nombre = [&](int& n) {
    // -1 is outside the table, so Vecteur returns null for it and the lines that depend on it do
    // nothing.
    if (!Entier(NombreApresEgal(l_), n)) n = -1;
  };
  while (LigneDeSection()) {
    const bool fonction = Contient(l_, "Fonction");
    if (Contient(l_, "oid")) {
      nombre(numero);
    } else if (Contient(l_, "vx")) {
      nombre(vx);
      if (TinfoVtt* v = Vecteur(vx)) {
        // Takes the number as read so far: if "oid" has not been met, the vector gets -1 and
        // Construit leaves it out. A vector used by two curves keeps the last.
        v->cCourbe = numero;
        v->cXY = 1;
        if (!abscisse.empty()) v->cNomCoord = abscisse;
      }
    } else if (Contient(l_, "vy")) {
      nombre(vy);
      if (TinfoVtt* v = Vecteur(vy)) {
        v->cCourbe = numero;
        v->cXY = 2;
        if (!ordonnee.empty()) v->cNomCoord = ordonnee;
      }
    } else if (Contient(l_, "abscisse") && !fonction) {
      abscisse = Nettoie(Plie(ApresDeuxPoints(l_)));
      if (TinfoVtt* v = Vecteur(vx)) v->cNomCoord = abscisse;
    } else if ((Contient(l_, "ordonnée") || Contient(l_, "Ordonnée") || Contient(l_, "ordonn\u201Ae")) && !fonction) {
      ordonnee = Nettoie(Plie(ApresDeuxPoints(l_)));
      if (TinfoVtt* v = Vecteur(vy)) {
        v->cNomCoord = ordonnee;
        v->cComment = commentaire;
        v->cNomCourbe = nom;
      }
    } else if (Contient(l_, "nom")) {
      nom = Nettoie(Plie(Guillemets(l_)));
      if (TinfoVtt* v = Vecteur(vy)) v->cNomCourbe = nom;
    } else if (Contient(l_, "commentaire")) {
      commentaire = Guillemets(l_);
    }
  }
  TinfoVtt *x = Vecteur(vx), *y = Vecteur(vy);
  // Each vector learns the unit of its partner; QuantiteSeparee uses it to tell which vectors move
  // together to a new unit.
  if (x && y) {
    x->cUniteBis = y->cUnite;
    y->cUniteBis = x->cUnite;
  }
}

void TlecteurLab::SectionUnite() {
  auto u = std::make_unique<TUniteVtt>();
  int numero = 0;
  bool numeroLu = false;
  while (LigneDeSection()) {
    if (Contient(l_, "oid")) {
      numeroLu = Entier(NombreApresEgal(l_), numero);
    } else if (Contient(l_, "symbole")) {
      u->symbole = Plie(Guillemets(l_));
    } else if (Contient(l_, "grandeur")) {
      const std::string nom = Nettoie(Plie(Guillemets(l_)));
      // For a unit "s" without a usable quantity name, "t" is taken. The symbol line must have
      // come before this one for the test to succeed.
      if (!nom.empty()) u->nomG = nom;
      else if (u->symbole == "s") u->nomG = "t";
    }
  }
  if (numeroLu && DansTable(numero)) unites_[numero] = std::move(u);
}

void TlecteurLab::SectionModele() {
  // a description without any quote goes on over the next lines, up to one that holds a quote
  bool suite = false;
  auto ajoute = [&] {
    if (const std::string t = Plie(Guillemets(l_)); !t.empty()) memo_.push_back("'" + t);
  };
  while (LigneDeSection()) {
    if (suite) {
      ajoute();
      suite = !Contient(l_, "\"");
    } else if (Contient(l_, "description")) {
      ajoute();
      suite = !Contient(l_, "\"");
    }
  }
}

void TlecteurLab::SectionCalcul() {
  // A further calculation section replaces the one before: only the last reaches the memo.
  calculs_.clear();
  while (LigneDeSection()) {
    if (!Contient(l_, ";")) continue;
    // Lines with a quote or one of the words below are left out of the memo.
    bool cache = Contient(l_, "\"");
    for (std::string_view mot : {std::string_view("Acquisition"), std::string_view("Mod_fonct"), std::string_view("Creat"),
                                 std::string_view("equation"), MotTangente})
      cache = cache || Contient(l_, mot);
    if (cache) continue;
    std::string ligne = l_;
    // The first ";" becomes "=" and the second "_"; later ones stay. "P;W;U*I" gives "P=W_U*I".
    const std::size_t p1 = ligne.find(';');
    ligne[p1] = '=';
    if (const std::size_t p2 = ligne.find(';', p1 + 1); p2 != std::string::npos) ligne[p2] = '_';
    calculs_.push_back(ligne);
  }
}

void TlecteurLab::SectionAnnotation() {
  while (LigneDeSection())
    if (Contient(l_, "texte"))
      if (const std::string t = Plie(Guillemets(l_)); !t.empty()) memo_.push_back("'" + t);
}

// The units of both axes and the ordinate's name, found by scanning all vectors. It reads cUnite
// as it stands now, so a move made by QuantiteSeparee shows in later calls. An axis without a
// vector leaves 0.
TlecteurLab::TcourbeVtt TlecteurLab::Courbe(int numero) const {
  TcourbeVtt c;
  for (const auto& v : vecteurs_) {
    if (!v || v->cCourbe != numero) continue;
    if (v->cXY == 1) c.x = v->cUnite;
    if (v->cXY == 2) {
      c.y = v->cUnite;
      c.nomY = v->cNomVecteur;
    }
  }
  return c;
}

// Creates a quantity for the vector on page 1 and makes it the current one of the unit, whose slot
// must be filled. The name is the first non-empty of the unit's quantity, curve, vector, unit and
// axis names, then "x" with the object number.
void TlecteurLab::NouvelleQuantite(int objet, TinfoVtt& v, int unite) {
  TUniteVtt& u = *unites_[unite];
  std::string nom = u.nomG;
  for (const std::string* autre : {&v.cNomCourbe, &v.cNomVecteur, &v.cNomUnite, &v.cNomCoord})
    if (nom.empty()) nom = *autre;
  const std::string numero = std::to_string(objet);
  if (nom.empty()) nom = "x" + numero;
  if (nom.size() > LongueurNom) nom.resize(LongueurNom);
  if (!lecture::NomLibre(nom)) {
    // the object number makes the name free; a name in use even so takes a further number
    nom = nom.substr(0, LongueurNom - numero.size()) + numero;
    for (int k = 1; !lecture::NomLibre(nom); ++k) nom = "x" + numero + "_" + std::to_string(k);
  }
  const TcodeGrandeur code = AjouteGrandeurExp(nom, Variable);
  if (code == grandeurInconnue) {
    avert.maxGrandeurs = true;
    v.cIndex = -1;
    return;
  }
  ctx().grandeurs[code]->SetNomUnite(u.symbole);
  // The name really given is stored back, because Construit compares it with the ordinate name of
  // the preceding curve.
  u.nomG = nom;
  u.affecte = true;
  u.Npages = 1;
  u.codeCourbe = v.cCourbe;
  u.isAbscisse = v.cXY == 1;
  u.AutreUnite = v.cUniteBis;
  u.index = code;
  v.cIndex = code;
  v.fPage = 1;
  pagesMax_ = std::max(pagesMax_, 1);
}

void TlecteurLab::PageSuivante(TinfoVtt& v, TUniteVtt& u) {
  // The quantity keeps its column and the vector goes one page further than the unit's last one.
  u.Npages++;
  u.codeCourbe = v.cCourbe;
  v.fPage = u.Npages;
  v.cIndex = u.index;
  pagesMax_ = std::max(pagesMax_, u.Npages);
}

void TlecteurLab::QuantiteSeparee(int objet, TinfoVtt& v, TUniteVtt& u) {
  // A vector repeating another, placed or not, is dropped instead of getting a second column. Same
  // unit, count and name are required, then the first 16 values at most are compared.
  for (const auto& w : vecteurs_) {
    if (!w || w.get() == &v || w->cUnite != v.cUnite || w->fNombre != v.fNombre || w->cNomVecteur != v.cNomVecteur)
      continue;
    bool memes = true;
    for (std::size_t i = 0; i < std::min<std::size_t>(16, v.fNombre) && memes; ++i) {
      const double a = v.Valeur(i), b = w->Valeur(i);
      // NaN differs from itself, so two missing values have to be matched explicitly.
      memes = a == b || (std::isnan(a) && std::isnan(b));
    }
    if (memes) {
      v.cIndex = -1;
      return;
    }
  }
  int libre = 0;
  for (int k = 1; k < MaxObjets && !libre; ++k)
    if (!unites_[k]) libre = k;
  if (!libre) {
    // no free slot for the unit of a further quantity: the vector stays unused
    v.cIndex = -1;
    return;
  }
  unites_[libre] = std::make_unique<TUniteVtt>();
  unites_[libre]->Assign(u);
  // Copied first because v is itself among the vectors changed by the loop: reading v.cUnite there
  // would stop matching once v had moved. The others with the same unit, role and partner unit
  // follow, so Construit meets them later under the new quantity.
  const int unite = v.cUnite, xy = v.cXY, uniteBis = v.cUniteBis;
  for (const auto& w : vecteurs_)
    if (w && w->cUnite == unite && w->cXY == xy && w->cUniteBis == uniteBis) w->cUnite = libre;
  unites_[libre]->AutreUnite = uniteBis;
  NouvelleQuantite(objet, v, libre);
}

bool TlecteurLab::Construit() {
  auto& c = ctx();
  bool courbe = false;
  // Without a vector tied to a curve there is nothing to place, and nothing has been created yet
  // when this returns.
  for (const auto& v : vecteurs_) courbe = courbe || (v && v->cCourbe > 0);
  if (!courbe) return false;
  for (int o = 1; o <= MaxObjets; ++o) {
    TinfoVtt* v = vecteurs_[o].get();
    if (!v) continue;
    if (v->cCourbe <= 0 || !DansTable(v->cUnite)) {
      v->cIndex = -1;
      continue;
    }
    // A unit the file never described gets a blank one, and the quantity's name then comes from
    // the vector or its curve.
    if (!unites_[v->cUnite]) unites_[v->cUnite] = std::make_unique<TUniteVtt>();
    TUniteVtt& u = *unites_[v->cUnite];
    // Either the unit has no quantity yet, or this is the second vector of the same curve in that
    // unit, such as volts against volts: both must sit on one page and so need two columns.
    if (!u.affecte || u.codeCourbe == v->cCourbe) {
      NouvelleQuantite(o, *v, v->cUnite);
      continue;
    }
    // Example: curves 1 and 2 share the abscissa unit but have ordinates in volts and amperes. The
    // second abscissa goes to QuantiteSeparee, which drops it if it repeats the first; the amperes
    // get a new quantity, and all stand on page 1. With the same units and ordinate name in both
    // curves, the second goes to page 2.
    const TcourbeVtt avant = Courbe(u.codeCourbe), cette = Courbe(v->cCourbe);
    if (avant.x != cette.x) {
      PageSuivante(*v, u);
    } else if (avant.y != cette.y) {
      QuantiteSeparee(o, *v, u);
    } else if (avant.nomY != cette.nomY && (avant.nomY == u.nomG || u.isAbscisse)) {
      // Set before the call because the new unit is copied from u, and its quantity takes its name
      // from there.
      u.nomG = cette.nomY;
      QuantiteSeparee(o, *v, u);
    } else {
      PageSuivante(*v, u);
    }
  }
  for (int p = 1; p <= pagesMax_; ++p) {
    if (!(p == 1 ? AjoutePage() : NouvellePage())) {
      avert.maxPages = true;
      break;
    }
    Tpage& page = *c.pages[c.pageCourante];
    for (const auto& v : vecteurs_)
      if (v && v->cIndex >= 0 && v->fPage == p) page.CommentaireP += " " + v->cNomCourbe + " " + v->cNomCoord + " " + v->cComment;
    // One row to start with; the pass over the values lengthens the page as needed.
    page.SetNmes(1);
  }
  if (c.NbGrandeurs == 0 || c.NbrePages == 0) return false;

  // the values, each vector on its page; a page is as long as its longest vector, the others missing beyond theirs
  for (const auto& v : vecteurs_) {
    // Also passes over vectors whose page could not be made when the loop above stopped early.
    if (!v || v->cIndex < 0 || v->cIndex >= c.NbGrandeurs || v->fPage < 1 || v->fPage > c.NbrePages) continue;
    Tpage& page = *c.pages[v->fPage];
    // m is the length before growth. If a vector of 3 is followed by one of 5, rows 3 and 4 are
    // first set missing in every column, and then the longer vector fills its own.
    const int m = page.nmes(), n = v->fNombre;
    if (n > m) {
      if (!page.SetNmes(n)) {
        avert.pagesSansMemoire.insert(page.Numero);
        continue;
      }
      for (TcodeGrandeur k = 0; k < c.NbGrandeurs; ++k)
        if (TVecteur* col = page.ValeurVar[k].get()) std::fill(col->begin() + m, col->begin() + n, NaN);
    }
    if (static_cast<std::size_t>(n) > v->valeur.size()) avert.pagesIncompletes.insert(page.Numero);
    TVecteur& col = *page.ValeurVar[v->cIndex];
    for (int i = 0; i < n; ++i) col[i] = v->Valeur(i);
    // Releases the vector's memory once copied, so that the file's values are not all held twice
    // until the end.
    v->valeur = {};
  }
  // trailing rows of zeros are not data
  for (int p = 1; p <= c.NbrePages; ++p) {
    Tpage& page = *c.pages[p];
    int n = page.nmes();
    // A missing value is not equal to 0, so a row containing one is kept. Only the end is trimmed:
    // with columns 0,1,2,0 and 0,5,6,0 the last row goes and the first stays. A page of zeros
    // alone ends with no row.
    auto zero = [&](int r) {
      for (TcodeGrandeur k = 0; k < c.NbGrandeurs; ++k)
        if (const TVecteur* col = page.ValeurVar[k].get(); col && (*col)[r] != 0) return false;
      return true;
    };
    while (n > 0 && zero(n - 1)) --n;
    page.SetNmes(n);
  }
  MajListesGrandeurs();
  // Time goes first among the quantities. This must come after the values are written, since each
  // cIndex is a code from before the exchange. The search starts at 1 because a "t" already at 0
  // needs no move.
  for (TcodeGrandeur k = 1; k < c.NbGrandeurs; ++k)
    if (c.grandeurs[k]->nom == "t") {
      EchangeGrandeurs(k, 0);
      break;
    }
  lecture::LieePage(*c.pages[c.pageCourante]);
  return true;
}

void TlecteurLab::Memo() {
  // Added after the lines the memo already has: descriptions and annotations first, then
  // calculations.
  auto memo = textesDocument().MemoGrandeurs();
  memo.insert(memo.end(), memo_.begin(), memo_.end());
  for (const auto& l : calculs_) memo.push_back("'" + l);
  textesDocument().SetMemoGrandeurs(std::move(memo));
}

}  // namespace

std::string DecodeLigneLab(std::string_view octets) {
  // Built once, at the first call. A null entry means the byte has no text and is dropped; some
  // letters have two codes, as 0x82 and 0xE9 for "é".
  static const std::array<const char*, 128> table = [] {
    std::array<const char*, 128> t{};
    const std::pair<int, const char*> entrees[] = {
        {0x81, "ü"}, {0x82, "é"}, {0x83, "â"}, {0x84, "ä"}, {0x85, "à"}, {0x87, "ç"}, {0x88, "ê"}, {0x89, "ë"},
        {0x8A, "è"}, {0x8B, "ï"}, {0x8C, "î"}, {0x93, "ô"}, {0x94, "ö"}, {0x96, "û"}, {0x97, "ù"}, {0xB0, "°"},
        {0xE1, "à"}, {0xE2, "a"}, {0xE3, "a"}, {0xE4, "a"}, {0xE5, "a"}, {0xE6, "a"}, {0xE7, "ç"}, {0xE8, "è"},
        {0xE9, "é"}, {0xEA, "ê"}, {0xEB, "ë"}, {0xEC, "i"}, {0xED, "i"}, {0xEE, "i"}, {0xEF, "i"}};
    for (const auto& [octet, texte] : entrees) t[octet - 128] = texte;
    return t;
  }();
  octets = octets.substr(0, LongueurLigne);
  std::string t;
  t.reserve(octets.size());
  for (char o : octets) {
    // char may be signed; without this, bytes from 128 up could be negative and fail the range
    // tests.
    const auto b = static_cast<unsigned char>(o);
    // Dropping control characters removes tabs and the carriage return left before a line feed.
    if (b >= 31 && b < 128) t.push_back(o);
    else if (b >= 128 && table[b - 128]) t += table[b - 128];
  }
  return t;
}

bool LitLab(std::string_view octets) {
  auto& c = ctx();
  // Set in advance for the case where Construit returns false; an exception replaces it with the
  // reading error.
  c.MessageLecture = std::string(MsgDonneesIncorrectes);
  c.genreAcquisition = 1;
  c.LectureEnCours = true;
  bool ok = false;
  TlecteurLab lecteur(octets);
  try {
    lecteur.PremierePasse();
    ok = lecteur.Construit();
  } catch (const std::exception&) {
    c.MessageLecture = std::string(MsgErreurLectureFichier);
    ok = false;
  }
  // The memo is written even when no page could be built, so the texts of the file are kept. A
  // failure here makes the whole reading fail.
  try {
    lecteur.Memo();
  } catch (const std::exception&) {
    ok = false;
  }
  c.LectureEnCours = false;
  // Warnings are shown only for a document that was read; otherwise MessageLecture carries the
  // reason.
  if (ok) lecteur.avert.Affiche();
  return ok;
}

bool LitFichierLab(const std::string& nom) {
  std::string erreur;
  // Holds the bytes for the whole of LitLab, whose reader only views them.
  const auto octets = LitFichierEntier(nom, &erreur);
  if (!octets) return lecture::Echec(erreur);
  return LitLab(*octets);
}
