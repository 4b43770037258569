// The VOTable reader: one pass over the XML stream, TR by TR, so that large tables stay small in memory. No DTD
// entity is ever expanded: a file that declares entities is refused.
#include <QXmlStreamReader>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "documents/kv3/Kv3Commun.h"
#include "documents/lecture/LectureCommun.h"
#include "documents/MessagesDocuments.h"
#include "documents/qt/FichierVOTable.h"
#include "documents/qt/OuvertureXml.h"
#include "fileio/MessagesFichier.h"
#include "text/DateHeure.h"
#include "text/LectureNombre.h"
#include "text/MessagesTexte.h"
#include "text/Utilitaires.h"

namespace {

// How a column's cells are stored.
enum class Tcolonne { Texte, Reel, DateIso, DegreMinSec, HeureMinSec, Entier, Booleen };

constexpr int MaxColonnes = 33;
// Julian day of 30/12/1899 at midnight, the origin of date-times.
constexpr double JourJulienOrigine = 2415018.5;

class EFichierIllisible : public std::runtime_error {
public:
  EFichierIllisible() : std::runtime_error("VOTable") {}
};

bool Egal(QStringView a, const char* b) { return a == QLatin1StringView(b); }

std::string Utf8(QStringView s) { return s.toString().toStdString(); }

// ---------------------------------------------------------------- cells

// "yyyy-MM-dd" or "yyyy-MM-ddThh:mm:ss[.fff]": the fraction of a second is dropped.
double LitDateIso(const std::string& texte) {
  std::string date = texte, heure;
  if (const std::size_t t = texte.find('T'); t != std::string::npos) {
    date = texte.substr(0, t);
    heure = texte.substr(t + 1);
    heure = heure.substr(0, heure.find('.'));
  }
  SupprimeNonAscii(date);
  std::string champs[3];
  std::size_t debut = 0;
  for (int k = 0; k < 3; ++k) {
    const std::size_t tiret = k < 2 ? date.find('-', debut) : std::string::npos;
    if (k < 2 && tiret == std::string::npos) throw EGetFloatError(MsgNombreMalEcrit);
    champs[k] = date.substr(debut, tiret == std::string::npos ? std::string::npos : tiret - debut);
    debut = tiret + 1;
  }
  std::string jma = champs[2] + '/' + champs[1] + '/' + champs[0];
  if (!heure.empty()) jma += ' ' + heure;
  return TexteVersDateHeure(jma, heure.empty() ? fDate : fDateTime);
}

// "+12 15 43.37428", "20:29:24.87", "-02 42 24.9": degrees or hours, minutes and seconds (the fraction of a
// second kept) gathered from signs, digits, points and 'E', parted by blanks, tabs, ':' or '|'; other characters
// are ignored. Two fields of hours are minutes and seconds. Hours are degrees at 15 a hour. A cell that does not
// read throws EGetFloatError.
double LitSexagesimal(const std::string& texte, bool heures) {
  std::string champs[3];
  int n = 0;
  for (char c : texte) {
    if (c == '\t' || c == ' ' || c == '|' || c == ':') {
      if (!champs[n].empty() && ++n == 3) break;
    } else if (c == '+' || c == '-' || c == '.' || c == 'E' || (c >= '0' && c <= '9')) {
      champs[n] += c;
    }
  }
  const int lus = n + (n < 3 && !champs[n].empty() ? 1 : 0);
  if (lus == 0) throw EGetFloatError(MsgNombreMalEcrit);
  if (heures && lus == 2) {
    champs[2] = champs[1];
    champs[1] = champs[0];
    champs[0] = "0";
  }
  if (champs[0].front() == '+') champs[0].erase(0, 1);
  const double v = DegreMinSecVersDecimal(champs[0], champs[1], champs[2]);
  if (!std::isfinite(v) || (heures && std::fabs(v) >= 24)) throw EGetFloatError(MsgNombreMalEcrit);
  return heures ? v * 15 : v;
}

// ---------------------------------------------------------------- the walk

class TlecteurVOTable {
public:
  explicit TlecteurVOTable(QXmlStreamReader& x) : x_(x) { types_.fill(Tcolonne::Texte); codes_.fill(grandeurInconnue); }
  // False when the root is not "vot:VOTABLE"; EFichierIllisible or EGetFloatError when the file cannot be read.
  bool Lit();
  std::string Avertissements() const {
    std::string t = avert_.Texte();
    if (tropColonnes_) t += (t.empty() ? "" : "\n") + std::string(MsgTropDeColonnes);
    return t;
  }

private:
  void Debut();
  void Fin();
  void Champ();
  void DescriptionChamp();
  void Param();
  void Table();
  void Ligne();
  void Cellule();
  void Termine();
  void ConvertitDates();

  QXmlStreamReader& x_;
  std::array<Tcolonne, MaxColonnes> types_;
  std::array<TcodeGrandeur, MaxColonnes> codes_;
  int champs_ = 0;        // FIELD elements met; the k-th is column k
  int colonne_ = 0;       // column of the next TD
  int ligne_ = -1;        // row of the open TR on the page; -1 when its cells are not kept
  bool pageOuverte_ = false;
  bool tropColonnes_ = false;
  std::string commentaire_;
  std::vector<bool> parentsChamp_;  // open elements: whether each is a FIELD
  kv3::TavertissementsLecture avert_;
};

bool TlecteurVOTable::Lit() {
  if (LitPrologueXml(x_) != TracineXml::Trouvee) throw EFichierIllisible();
  if (!Egal(x_.qualifiedName(), "vot:VOTABLE")) return false;
  ctx().genreAcquisition = 1;
  Debut();
  while (!x_.atEnd()) {
    switch (x_.readNext()) {
      case QXmlStreamReader::StartElement: Debut(); break;
      case QXmlStreamReader::EndElement: Fin(); break;
      default: break;
    }
  }
  if (x_.hasError()) throw EFichierIllisible();
  Termine();
  return true;
}

void TlecteurVOTable::Debut() {
  const QStringView nom = x_.qualifiedName();
  const bool dansChamp = !parentsChamp_.empty() && parentsChamp_.back();
  // TD and the DESCRIPTION of a FIELD are read whole here, their end included
  if (Egal(nom, "vot:TD")) return Cellule();
  if (dansChamp && Egal(nom, "vot:DESCRIPTION")) return DescriptionChamp();
  const bool champ = Egal(nom, "vot:FIELD");
  parentsChamp_.push_back(champ);
  if (champ) Champ();
  else if (Egal(nom, "vot:TABLEDATA")) Table();
  else if (Egal(nom, "vot:TR")) Ligne();
  else if (Egal(nom, "vot:PARAM")) Param();
}

void TlecteurVOTable::Fin() {
  if (!parentsChamp_.empty()) parentsChamp_.pop_back();
  const QStringView nom = x_.qualifiedName();
  if (Egal(nom, "vot:TR")) {
    colonne_ = 0;
    ligne_ = -1;
  } else if (Egal(nom, "vot:FIELD")) {
    const int k = champs_ - 1;
    if (k < MaxColonnes && codes_[k] != grandeurInconnue && types_[k] == Tcolonne::Texte)
      ctx().grandeurs[codes_[k]]->fonct->genreC = g_texte;
  }
}

namespace {
// A unit of the services, quotes left out ("\"h:m:s\"" as "h:m:s").
bool UniteEst(QStringView unite, std::initializer_list<const char*> noms) {
  if (unite.size() >= 2 && unite.front() == u'"' && unite.back() == u'"') unite = unite.mid(1, unite.size() - 2);
  for (const char* nom : noms)
    if (Egal(unite, nom)) return true;
  return false;
}
}  // namespace

void TlecteurVOTable::Champ() {
  const int k = champs_++;
  if (k >= MaxColonnes) {
    tropColonnes_ = true;
    return;
  }
  // the attributes in any order: the type first, then what the unit says of it
  const QXmlStreamAttributes attributs = x_.attributes();
  const QStringView nom = attributs.value(QLatin1StringView("name")), unite = attributs.value(QLatin1StringView("unit")),
                    datatype = attributs.value(QLatin1StringView("datatype"));
  Tcolonne& type = types_[k];
  if (Egal(datatype, "char") || Egal(datatype, "unicodechar")) type = Tcolonne::Texte;
  else if (Egal(datatype, "double") || Egal(datatype, "float")) type = Tcolonne::Reel;
  else if (Egal(datatype, "short") || Egal(datatype, "long") || Egal(datatype, "int")) type = Tcolonne::Entier;
  else if (Egal(datatype, "boolean")) type = Tcolonne::Booleen;
  std::string texteUnite;
  if (UniteEst(unite, {"h:m:s", "h min s"})) {
    type = Tcolonne::HeureMinSec;
    texteUnite = "\u00B0";
  } else if (UniteEst(unite, {"d:m:s", "deg arcmin arcsec"})) {
    type = Tcolonne::DegreMinSec;
    texteUnite = "\u00B0";
  } else if (type == Tcolonne::Texte && UniteEst(unite, {"Y:M:D", "Y-M-D"})) {
    type = Tcolonne::DateIso;
  } else if (type == Tcolonne::Reel || type == Tcolonne::Entier) {
    texteUnite = Utf8(unite.toString().replace(QLatin1StringView("deg"), QStringLiteral("\u00B0"))
                          .replace(QLatin1StringView("au"), QLatin1StringView("ua")));
  }
  const TcodeGrandeur code = lecture::AjouteColonne(Utf8(nom), k + 1, Variable);
  if (code == grandeurInconnue) {
    avert_.maxGrandeurs = true;
    return;
  }
  codes_[k] = code;
  if (!texteUnite.empty()) ctx().grandeurs[code]->SetNomUnite(texteUnite);
  if (type == Tcolonne::DateIso) ctx().grandeurs[code]->FormatU = fDate;
}

void TlecteurVOTable::DescriptionChamp() {
  const std::string texte = Utf8(x_.readElementText(QXmlStreamReader::IncludeChildElements));
  const int k = champs_ - 1;
  if (k < 0 || k >= MaxColonnes || codes_[k] == grandeurInconnue) return;
  Tgrandeur& g = *ctx().grandeurs[codes_[k]];
  g.FnomComplet = texte;
  if (texte.find("ISO") != std::string::npos) {
    types_[k] = Tcolonne::DateIso;
    g.FormatU = fDate;
  }
}

void TlecteurVOTable::Param() {
  bool pris = false;
  for (const QXmlStreamAttribute& a : x_.attributes()) {
    const QStringView n = a.qualifiedName(), v = a.value();
    if (Egal(n, "ID")) {
      pris = Egal(v, "coordinates") || Egal(v, "framecentre") || Egal(v, "targetname");
    } else if (Egal(n, "value") && pris) {
      if (!commentaire_.empty()) commentaire_ += " - ";
      commentaire_ += Utf8(v);
    }
  }
}

void TlecteurVOTable::Table() {
  colonne_ = 0;
  ligne_ = -1;
  pageOuverte_ = AjoutePage();
  if (!pageOuverte_) avert_.maxPages = true;
}

void TlecteurVOTable::Ligne() {
  ligne_ = -1;
  if (!pageOuverte_) return;
  auto& c = ctx();
  Tpage& page = *c.pages[c.pageCourante];
  const int n = page.nmes();
  if (n >= MaxLignes) {
    avert_.maxLignes = true;
    return;
  }
  if (!page.SetNmes(n + 1)) throw EFichierIllisible();
  // a reused page may hold old values past its rows; a cell missing from the row is a missing value
  for (int k = 0; k < MaxColonnes && k < champs_; ++k)
    if (codes_[k] != grandeurInconnue) (*page.ValeurVar[codes_[k]])[n] = NaN;
  ligne_ = n;
}

void TlecteurVOTable::Cellule() {
  const QString contenu = x_.readElementText();
  if (x_.hasError()) throw EFichierIllisible();
  const int k = colonne_++;
  if (ligne_ < 0) return;
  if (k >= champs_ || k >= MaxColonnes) {
    tropColonnes_ = true;
    return;
  }
  const TcodeGrandeur code = codes_[k];
  if (code == grandeurInconnue) return;
  auto& c = ctx();
  Tpage& page = *c.pages[c.pageCourante];
  double& valeur = (*page.ValeurVar[code])[ligne_];
  const std::string texte = contenu.toStdString();
  // a cell that does not read is a missing value; the rest of the table is read
  try {
    switch (types_[k]) {
      case Tcolonne::Texte: page.setTexteVar(code, ligne_, texte); break;
      case Tcolonne::Reel:
        valeur = StrToFloatPoint(texte);
        if (c.grandeurs[code]->nom == "Date") valeur -= JourJulienOrigine;
        break;
      case Tcolonne::Entier: valeur = StrToFloatPoint(texte); break;
      case Tcolonne::DateIso: valeur = LitDateIso(texte); break;
      case Tcolonne::DegreMinSec: valeur = LitSexagesimal(texte, false); break;
      case Tcolonne::HeureMinSec: valeur = LitSexagesimal(texte, true); break;
      case Tcolonne::Booleen: break;
    }
  } catch (const EGetFloatError&) {
    valeur = NaN;
  }
}

void TlecteurVOTable::Termine() {
  auto& c = ctx();
  if (c.pageCourante > 0) c.pages[c.pageCourante]->CommentaireP = commentaire_;
  ConvertitDates();
  MajListesGrandeurs();
  if (c.pageCourante > 0) lecture::LieePage(*c.pages[c.pageCourante]);
}

// A first column "Date" of dates becomes t, in days from the first row of page 1, on every page, beside a text
// column "Date" that shows each row's date.
void TlecteurVOTable::ConvertitDates() {
  auto& c = ctx();
  if (c.NbGrandeurs == 0 || c.grandeurs[0]->nom != "Date" || codes_[0] != 0 ||
      (types_[0] != Tcolonne::Reel && types_[0] != Tcolonne::DateIso))
    return;
  Tgrandeur& t = *c.grandeurs[0];
  t.nom.clear();
  t.nom = lecture::NomColonne("t", 1);
  t.SetNomUnite("jour");
  t.FormatU = fDefaut;
  const TcodeGrandeur date = AjouteGrandeurExp("Date", Variable);
  if (date == grandeurInconnue) {
    avert_.maxGrandeurs = true;
    return;
  }
  c.grandeurs[date]->fonct->genreC = g_texte;
  if (c.NbrePages == 0 || c.pages[1]->nmes() == 0) return;
  const double t0 = (*c.pages[1]->ValeurVar[0])[0];
  for (int p = 1; p <= c.NbrePages; ++p) {
    Tpage& page = *c.pages[p];
    TVecteur& v = *page.ValeurVar[0];
    for (int i = 0; i < page.nmes(); ++i) {
      page.setTexteVar(date, i, lecture::TexteDate(v[i]));
      v[i] -= t0;
    }
  }
}

bool Lit(QXmlStreamReader& x) {
  auto& c = ctx();
  c.MessageLecture = std::string(MsgDonneesIncorrectes);
  x.setNamespaceProcessing(false);
  TlecteurVOTable lecteur(x);
  try {
    if (!lecteur.Lit()) return lecture::Echec(MsgPasVotable);
  } catch (const std::exception&) {
    RazDonnees();
    return lecture::Echec(MsgErreurLectureFichier);
  }
  if (const std::string t = lecteur.Avertissements(); !t.empty()) services().dialogues->Information(t);
  return true;
}

}  // namespace

bool LitVOTable(std::string_view contenu) { return LitTexteXml(contenu, Lit); }

bool LitFichierVOTable(const std::string& nom) { return LitFichierXml(nom, Lit); }
