// The kvx reader: one pass over the XML stream. The elements that hold the document are walked as they come; a
// window's element is read into a small DOM tree for the window; value lists go straight into the pages. No DTD
// entity is ever expanded: a file that declares entities is refused.
#include <QDomDocument>
#include <QXmlStreamReader>
#include <charconv>
#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "documents/FenetresDocument.h"
#include "documents/kv3/Kv3Commun.h"
#include "documents/lecture/LectureCommun.h"
#include "documents/MessagesDocuments.h"
#include "documents/qt/FichierKvx.h"
#include "documents/qt/OuvertureXml.h"
#include "fileio/MessagesFichier.h"
#include "text/LectureNombre.h"
#include "text/TexteDelimite.h"

namespace {

class EFichierIllisible : public std::runtime_error {
public:
  EFichierIllisible() : std::runtime_error("kvx") {}
};

// Elements nested deeper than this are skipped whole (the program writes four levels).
constexpr int ProfondeurMax = 64;
// Nodes of one window element kept at most; the rest of the element is skipped.
constexpr int NoeudsFenetreMax = 100000;

bool Egal(QStringView a, std::string_view b) { return a == QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())); }

std::string Rogne(std::string t) {
  const std::size_t d = t.find_first_not_of(" \t\r\n");
  if (d == std::string::npos) return {};
  return t.substr(d, t.find_last_not_of(" \t\r\n") - d + 1);
}

// A whole decimal integer (blanks around allowed), or the default.
int Entier(const std::string& texte, int defaut) {
  const std::string t = Rogne(texte);
  const char* debut = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
  int n = 0;
  auto [fin, ec] = std::from_chars(debut, t.data() + t.size(), n);
  return ec == std::errc() && fin == t.data() + t.size() && !t.empty() ? n : defaut;
}

// Lines of a text, at CR LF, LF or CR; a final line end makes no empty line.
std::vector<std::string> Lignes(const std::string& t) {
  std::vector<std::string> l;
  std::size_t d = 0;
  while (d < t.size()) {
    const std::size_t f = std::min(t.find_first_of("\r\n", d), t.size());
    l.push_back(t.substr(d, f - d));
    d = f + (f + 1 < t.size() && t[f] == '\r' && t[f + 1] == '\n' ? 2 : 1);
  }
  return l;
}

class TlecteurKvx {
public:
  explicit TlecteurKvx(QXmlStreamReader& x) : x_(x) {}
  // False when the root is not "Vexmetra"; EFichierIllisible when the file is not XML or cannot be read.
  bool Lit();
  void Termine();

  kv3::TavertissementsLecture avert;

private:
  enum class Tgenre { Aucune, Quantite, Parametre, ParametreGlb };

  QXmlStreamReader& x_;
  Tgenre genre_ = Tgenre::Aucune;
  TcodeGrandeur code_ = grandeurInconnue;
  int indexParam_ = 1;

  std::string Attribut(std::string_view nom) const {
    return x_.attributes().value(QString::fromUtf8(nom.data(), static_cast<qsizetype>(nom.size()))).toString().toStdString();
  }
  // An attribute Page or Index: 1 when absent or not an integer.
  int AttributEntier(std::string_view nom) const { return Entier(Attribut(nom), 1); }
  std::string Texte() { return x_.readElementText(QXmlStreamReader::IncludeChildElements).toStdString(); }
  void Enfants(int profondeur) {
    while (x_.readNextStartElement()) Element(profondeur + 1);
  }
  Tgrandeur* Courante() const;
  // Page p of the document, the next one added when p is one beyond the last; nullptr (the element is then
  // ignored) for any other number.
  Tpage* Page(int p, bool ajout);
  // Rows beyond the page's count: the count grows to n and every column gets a missing value there first.
  bool Agrandit(Tpage& page, int n);

  void Element(int profondeur);
  void Quantite(TgenreGrandeur genre, int profondeur);
  void Parametre(Tgenre genre, int profondeur);
  void Intervalle(bool debut);
  void Valeur();
  void Colonne(Tpage& page, const std::string& texte);
  void Textes(Tpage& page, const std::string& texte);
  void Fenetre(TsectionFenetre section);
};

bool TlecteurKvx::Lit() {
  if (LitPrologueXml(x_) != TracineXml::Trouvee) throw EFichierIllisible();
  if (!Egal(x_.name(), XmlRacine)) {
    if (x_.hasError()) throw EFichierIllisible();
    return false;
  }
  Element(0);
  // what follows the root is read too: an error there is an error of the file
  while (!x_.atEnd()) x_.readNext();
  if (x_.hasError()) throw EFichierIllisible();
  return true;
}

Tgrandeur* TlecteurKvx::Courante() const {
  auto& c = ctx();
  switch (genre_) {
    case Tgenre::Quantite: return c.grandeurs[code_];
    case Tgenre::Parametre: return c.parametres[ParamNormal - ParamGlb][indexParam_].get();
    case Tgenre::ParametreGlb: return c.parametres[ParamGlb - ParamGlb][indexParam_].get();
    case Tgenre::Aucune: break;
  }
  return nullptr;
}

void TlecteurKvx::Element(int profondeur) {
  auto& c = ctx();
  const QStringView nom = x_.name();
  auto est = [&](std::string_view n) { return Egal(nom, n); };
  if (profondeur > ProfondeurMax) return x_.skipCurrentElement();
  if (est(XmlRacine) || est("SOURCE") || est(XmlModele) || est(XmlOptions)) return Enfants(profondeur);
  if (est("VARIABLE")) return Quantite(Variable, profondeur);
  if (est("CONSTANTE")) return Quantite(Constante, profondeur);
  if (est("PARAMETRE")) return Parametre(Tgenre::Parametre, profondeur);
  if (est("PARAMGLB")) return Parametre(Tgenre::ParametreGlb, profondeur);
  if (est("Valeur")) return Valeur();
  if (est("DEBUT") || est("FIN")) return Intervalle(est("DEBUT"));
  if (est(XmlGraphe)) return Fenetre(TsectionFenetre::GrapheVar);
  if (est("FOURIER")) return Fenetre(TsectionFenetre::Fourier);
  if (est("GrapheP")) return Fenetre(TsectionFenetre::GrapheConst);
  if (est("EULER")) return Fenetre(TsectionFenetre::Euler);
  if (est("Memo")) return textesDocument().SetMemoGrandeurs(ListeDelimitee(Texte(), SeparateurLignes));
  if (est("Modelisation")) return void(c.TexteModelisation = ListeDelimitee(Texte(), SeparateurLignes));
  if (est("Trigo")) return void(reglages().AngleEnDegre = Rogne(Texte()) != "0");
  if (est("NbreDerivee")) {
    // a derivative over 3 to 11 points; any other number is not a setting of the program
    const int n = Entier(Texte(), 0);
    if (n >= 3 && n <= 11) reglages().DeriveeNbrePoints = n;
    return;
  }
  Tgrandeur* g = Courante();
  if (est("Unite") || est(XmlUniteParametre)) {
    const std::string unite = Texte();
    if (g) g->SetNomUnite(unite);
    return;
  }
  if (est("Description")) {
    const std::string description = Texte();
    if (g && genre_ == Tgenre::Quantite) g->fonct->expression = description;
    return;
  }
  if (est("GenreCalcul")) {
    const int genre = Entier(Texte(), 0);
    if (g && genre_ == Tgenre::Quantite && genre >= g_experimentale && genre <= g_PythonConst)
      g->fonct->genreC = static_cast<TgenreCalcul>(genre);
    return;
  }
  if (est("Precision")) {
    const int p = Entier(Texte(), -1);
    if (g && genre_ == Tgenre::Quantite && p >= 0 && p <= 1000) g->PrecisionU = p;
    return;
  }
  if (est("Controle")) {
    if (Rogne(Texte()) != "0" && g && genre_ == Tgenre::Quantite) {
      c.nomTri = g->nom;
      c.indexTri = code_;
    }
    return;
  }
  x_.skipCurrentElement();
}

void TlecteurKvx::Quantite(TgenreGrandeur genre, int profondeur) {
  code_ = AjouteGrandeurExp(Attribut("Nom"), genre);
  genre_ = Tgenre::Quantite;
  if (code_ == grandeurInconnue) {
    avert.maxGrandeurs = true;
    genre_ = Tgenre::Aucune;
  }
  Enfants(profondeur);
}

void TlecteurKvx::Parametre(Tgenre genre, int profondeur) {
  auto& c = ctx();
  const int i = AttributEntier("Index");
  if (i < 1 || i > MaxParam) return x_.skipCurrentElement();
  const TgenreGrandeur g = genre == Tgenre::Parametre ? ParamNormal : ParamGlb;
  c.parametres[g - ParamGlb][i]->nom = Attribut("Nom");
  c.NbreParam[g - ParamGlb] = std::max(c.NbreParam[g - ParamGlb], i);
  genre_ = genre;
  indexParam_ = i;
  Enfants(profondeur);
}

Tpage* TlecteurKvx::Page(int p, bool ajout) {
  auto& c = ctx();
  if (p < 1 || p > MaxPages || p > c.NbrePages + (ajout ? 1 : 0)) return nullptr;
  if (p > c.NbrePages && !NouvellePage()) return nullptr;
  c.pageCourante = p;
  return c.pages[p].get();
}

void TlecteurKvx::Intervalle(bool debut) {
  const int i = AttributEntier("Index");
  const int p = AttributEntier("Page");
  const int ligne = Entier(Texte(), 0);
  if (i < 1 || i > 4) return;
  if (Tpage* page = Page(p, false)) (debut ? page->Debut : page->Fin)[i] = ligne;
}

void TlecteurKvx::Valeur() {
  const int p = AttributEntier("Page");
  const std::string texte = Texte();
  Tpage* page = Page(p, true);
  Tgrandeur* g = Courante();
  if (!page || !g) return;
  switch (genre_) {
    case Tgenre::Quantite:
      if (g->genreG == Constante) page->ValeurConst[code_] = StrToFloatPoint(Rogne(texte));
      else if (g->fonct->genreC == g_texte) Textes(*page, texte);
      else Colonne(*page, texte);
      break;
    case Tgenre::Parametre: page->ValeurParam[0][indexParam_] = StrToFloatPoint(Rogne(texte)); break;
    case Tgenre::ParametreGlb: g->valeurCourante = StrToFloatPoint(Rogne(texte)); break;
    case Tgenre::Aucune: break;
  }
}

bool TlecteurKvx::Agrandit(Tpage& page, int n) {
  const int m = page.nmes();
  if (n <= m) return true;
  if (!page.SetNmes(n)) {
    avert.pagesSansMemoire.insert(page.Numero);
    return false;
  }
  for (TcodeGrandeur k = 0; k < ctx().NbGrandeurs; ++k)
    if (TVecteur* v = page.ValeurVar[k].get())
      std::fill(v->begin() + m, v->begin() + std::min<std::size_t>(n, v->size()), NaN);
  return true;
}

void TlecteurKvx::Colonne(Tpage& page, const std::string& texte) {
  std::vector<double> valeurs;
  TlecteurDelimite l(texte, SeparateurValeurs);
  std::string_view item;
  while (l.Suivant(item)) {
    if (valeurs.size() >= static_cast<std::size_t>(MaxLignes)) {
      avert.maxLignes = true;
      break;
    }
    valeurs.push_back(StrToFloatPoint(item));
  }
  const int n = static_cast<int>(valeurs.size());
  if (!Agrandit(page, n)) return;
  TVecteur* colonne = page.ValeurVar[code_].get();
  if (!colonne) return;
  // a column shorter than the page leaves missing values, not what another list left there
  const std::size_t fin = std::min<std::size_t>(page.nmes(), colonne->size());
  std::copy(valeurs.begin(), valeurs.begin() + std::min<std::size_t>(valeurs.size(), fin), colonne->begin());
  if (static_cast<std::size_t>(n) < fin) std::fill(colonne->begin() + n, colonne->begin() + fin, NaN);
}

void TlecteurKvx::Textes(Tpage& page, const std::string& texte) {
  std::vector<std::string> lignes = Lignes(texte);
  if (lignes.size() > static_cast<std::size_t>(MaxLignes)) {
    lignes.resize(MaxLignes);
    avert.maxLignes = true;
  }
  if (!Agrandit(page, static_cast<int>(lignes.size()))) return;
  for (std::size_t i = 0; i < lignes.size(); ++i) page.setTexteVar(code_, static_cast<int>(i), lignes[i]);
}

void TlecteurKvx::Fenetre(TsectionFenetre section) {
  ISectionFenetre* fenetre = SectionFenetre(section);
  if (!fenetre) return x_.skipCurrentElement();
  QDomDocument doc;
  auto element = [&] {
    QDomElement e = doc.createElement(x_.name().toString());
    for (const QXmlStreamAttribute& a : x_.attributes()) e.setAttribute(a.name().toString(), a.value().toString());
    return e;
  };
  QDomElement racine = element();
  doc.appendChild(racine);
  std::vector<QDomElement> pile{racine};
  int noeuds = 0, profondeurSautee = 0;
  while (!pile.empty() && !x_.atEnd()) {
    const auto jeton = x_.readNext();
    if (profondeurSautee > 0) {
      if (jeton == QXmlStreamReader::StartElement) ++profondeurSautee;
      else if (jeton == QXmlStreamReader::EndElement && --profondeurSautee == 0) pile.pop_back();
      continue;
    }
    switch (jeton) {
      case QXmlStreamReader::StartElement:
        if (++noeuds > NoeudsFenetreMax || pile.size() > static_cast<std::size_t>(ProfondeurMax)) {
          profondeurSautee = 1;
          pile.push_back(pile.back());
        } else {
          pile.push_back(pile.back().appendChild(element()).toElement());
        }
        break;
      case QXmlStreamReader::EndElement: pile.pop_back(); break;
      case QXmlStreamReader::Characters:
        if (!x_.isWhitespace() && ++noeuds <= NoeudsFenetreMax)
          pile.back().appendChild(doc.createTextNode(x_.text().toString()));
        break;
      default: break;
    }
  }
  if (x_.hasError()) return;
  fenetre->Ouvre();
  fenetre->LitConfigXML(racine);
}

void TlecteurKvx::Termine() {
  auto& c = ctx();
  MajListesGrandeurs();
  // a document of computed quantities only has no values: one empty page to compute them on
  if (c.NbrePages == 0) AjoutePage();
  c.pageCourante = c.NbrePages;
  if (c.pageCourante > 0) lecture::LieePage(*c.pages[c.pageCourante]);
}

bool Lit(QXmlStreamReader& x) {
  auto& c = ctx();
  c.MessageLecture = std::string(MsgDonneesIncorrectes);
  c.genreAcquisition = 1;
  x.setNamespaceProcessing(false);
  TlecteurKvx lecteur(x);
  try {
    c.LectureEnCours = true;
    const bool racine = lecteur.Lit();
    c.LectureEnCours = false;
    if (!racine) return lecture::Echec(MsgPasVexmetraXml);
    lecteur.Termine();
  } catch (const std::exception&) {
    c.LectureEnCours = false;
    RazDonnees();
    textesDocument().SetMemoGrandeurs({});
    return lecture::Echec(MsgErreurLectureFichier);
  }
  lecteur.avert.Affiche();
  return true;
}

}  // namespace

bool LitKvx(std::string_view contenu) { return LitTexteXml(contenu, Lit); }

bool LitFichierKvx(const std::string& nom) { return LitFichierXml(nom, Lit, RazDonnees); }
