// The kvx writer: the tree in its order, streamed to a temporary file beside the target and renamed over it once
// complete. Value lists are joined into one text per page and column; window elements are built by their windows
// as small DOM trees and copied into the stream.
#include <QBuffer>
#include <QDateTime>
#include <QDomDocument>
#include <QIODevice>
#include <QVariant>
#include <QXmlStreamWriter>
#include <algorithm>
#include <string>
#include <vector>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "documents/FenetresDocument.h"
#include "documents/MessagesDocuments.h"
#include "documents/qt/FichierKvx.h"
#include "documents/qt/TexteXml.h"
#include "fileio/Fichiers.h"
#include "text/FormatNombre.h"
#include "text/TexteDelimite.h"

namespace {

// The bytes of the stream go straight to the temporary file.
class TsortieAtomique : public QIODevice {
public:
  // The writer needs a device that is already open. The reference f_ is only borrowed, so the
  // atomic file must outlive this object.
  explicit TsortieAtomique(TEcritureAtomique& f) : f_(f) { open(QIODevice::WriteOnly); }

protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 n) override {
    // A refused write becomes -1, which QXmlStreamWriter keeps as its error state; Ecrit() then
    // finds it through hasError().
    return f_.Ecrit(std::string_view(data, static_cast<std::size_t>(n))) ? n : -1;
  }

private:
  TEcritureAtomique& f_;
};

QString Nom(std::string_view n) { return QString::fromUtf8(n.data(), static_cast<qsizetype>(n.size())); }

class TecrivainKvx {
public:
  TecrivainKvx(QIODevice& sortie, double date) : x_(&sortie), date_(date) {
    x_.setAutoFormatting(true);
    x_.setAutoFormattingIndent(2);
  }
  // False when the stream could not be written.
  bool Ecrit();

private:
  QXmlStreamWriter x_;
  double date_;

  void Texte(std::string_view nom, std::string_view texte) { x_.writeTextElement(Nom(nom), TexteXml(texte)); }
  void Entier(std::string_view nom, long long n) { x_.writeTextElement(Nom(nom), QString::number(n)); }
  void Reel(std::string_view nom, double v) { x_.writeTextElement(Nom(nom), QString::fromStdString(FloatToStrPoint(v))); }
  void Booleen(std::string_view nom, bool b) { Entier(nom, b ? 1 : 0); }
  void Debut(std::string_view nom) { x_.writeStartElement(Nom(nom)); }
  void Fin() { x_.writeEndElement(); }
  void Attribut(std::string_view nom, long long n) { x_.writeAttribute(Nom(nom), QString::number(n)); }
  void Attribut(std::string_view nom, std::string_view texte) { x_.writeAttribute(Nom(nom), TexteXml(texte)); }
  // <nom Page="p">...</nom>
  void ValeurPage(int p, const QString& texte) {
    Debut("Valeur");
    Attribut("Page", p);
    x_.writeCharacters(texte);
    Fin();
  }

  void Quantites();
  void Parametres();
  void Modele();
  void Fenetre(TsectionFenetre section, std::string_view nom, bool toujours);
  void CopieElement(const QDomElement& e);
};

// Nothing is checked between elements: the writer's error state stays set once a write fails, so
// the one test at the end covers the whole stream.
bool TecrivainKvx::Ecrit() {
  auto& c = ctx();
  x_.writeStartDocument();
  Debut(XmlRacine);
  Debut("SOURCE");
  // the layer's own text of a floating-point value; nothing reads it back
  x_.writeTextElement(QStringLiteral("Date"), QVariant(date_).toString());
  Fin();
  Debut(XmlOptions);
  Booleen("Trigo", reglages().AngleEnDegre);
  Entier("NbreDerivee", reglages().DeriveeNbrePoints);
  Fin();
  Texte("Memo", TexteDelimite(textesDocument().MemoGrandeurs(), SeparateurLignes));
  Quantites();
  Parametres();
  // The intervals must follow the quantities and parameters: the reader creates pages from their
  // Valeur elements, and ignores a DEBUT or FIN whose page does not exist yet.
  if (c.NbreModele > 0 || !c.TexteModelisation.empty()) Modele();
  Fenetre(TsectionFenetre::GrapheVar, XmlGraphe, true);
  Fenetre(TsectionFenetre::Fourier, "FOURIER", false);
  Fenetre(TsectionFenetre::GrapheConst, "GrapheP", false);
  Fenetre(TsectionFenetre::Euler, "EULER", false);
  Fin();
  x_.writeEndDocument();
  return !x_.hasError();
}

void TecrivainKvx::Quantites() {
  auto& c = ctx();
  std::string valeurs;
  for (TcodeGrandeur k = 0; k < c.NbGrandeurs; ++k) {
    const Tgrandeur& g = *c.grandeurs[k];
    const bool variable = g.genreG == Variable;
    // Only experimental variables and constants are written. The kind is tested first, so fonct is
    // read for those two kinds alone.
    if ((!variable && g.genreG != Constante) || g.fonct->genreC != g_experimentale) continue;
    Debut(variable ? "VARIABLE" : "CONSTANTE");
    Attribut("Nom", g.nom);
    Texte("Unite", g.UniteDonnee ? g.nomUnite() : std::string());
    Entier("Precision", g.PrecisionU);
    Entier("GenreCalcul", g.fonct->genreC);
    Texte("Description", g.fonct->expression);
    // The sort quantity is marked on its own element rather than by number, since skipped
    // quantities shift the codes: if code 1 is computed, code 2 comes back as 1.
    Booleen("Controle", k == c.indexTri);
    // Pages go out in ascending order from 1, because the reader adds a page only when its number
    // is one beyond the last.
    for (int p = 1; p <= c.NbrePages; ++p) {
      const Tpage& page = *c.pages[p];
      if (!variable) {
        ValeurPage(p, QString::fromStdString(FloatToStrPoint(page.ValeurConst[k])));
        continue;
      }
      valeurs.clear();
      const TVecteur* colonne = page.ValeurVar[k].get();
      // Bounded by both the page's row count and the column's size: 5 rows over a column of 3 give
      // 3 values. A null column gives an empty Valeur, which still makes the reader create the
      // page.
      const int n = colonne ? std::min(page.nmes(), static_cast<int>(colonne->size())) : 0;
      for (int i = 0; i < n; ++i) AjouteItemDelimite(valeurs, FloatToStrPoint((*colonne)[i]), SeparateurValeurs, i == 0);
      ValeurPage(p, QString::fromLatin1(valeurs.data(), static_cast<qsizetype>(valeurs.size())));
    }
    Fin();
  }
}

void TecrivainKvx::Parametres() {
  auto& c = ctx();
  for (TgenreGrandeur genre : {ParamNormal, ParamGlb}) {
    // The count is held to MaxParam, the highest Index the reader accepts. The arrays are indexed
    // by the distance from ParamGlb, and their entries are used from 1.
    const int n = std::clamp(c.NbreParam[genre - ParamGlb], 0, MaxParam);
    for (int i = 1; i <= n; ++i) {
      const Tgrandeur* g = c.parametres[genre - ParamGlb][i].get();
      // An empty slot is skipped without renumbering the others, as Index carries each parameter's
      // own number.
      if (!g) continue;
      Debut(genre == ParamNormal ? "PARAMETRE" : "PARAMGLB");
      Attribut("Index", i);
      Attribut("Nom", g->nom);
      Texte(XmlUniteParametre, g->nomUnite());
      if (genre == ParamGlb) {
        // A global parameter has one value for the whole document; it is written under page 1 and
        // read back into valeurCourante.
        ValeurPage(1, QString::fromStdString(FloatToStrPoint(g->valeurCourante)));
      } else {
        for (int p = 1; p <= c.NbrePages; ++p)
          ValeurPage(p, QString::fromStdString(FloatToStrPoint(c.pages[p]->ValeurParam[0][i])));
      }
      Fin();
    }
  }
}

void TecrivainKvx::Modele() {
  auto& c = ctx();
  Debut(XmlModele);
  Texte("Modelisation", TexteDelimite(c.TexteModelisation, SeparateurLignes));
  // The reader drops any interval whose Index is outside 1 to 4. With 2 models and 3 pages the
  // loops below write 12 elements, a DEBUT and a FIN for each pair.
  const int m = std::clamp(c.NbreModele, 0, 4);
  for (int i = 1; i <= m; ++i)
    for (int p = 1; p <= c.NbrePages; ++p)
      for (bool debut : {true, false}) {
        Debut(debut ? "DEBUT" : "FIN");
        Attribut("Index", i);
        Attribut("Page", p);
        x_.writeCharacters(QString::number(debut ? c.pages[p]->Debut[i] : c.pages[p]->Fin[i]));
        Fin();
      }
  Fin();
}

void TecrivainKvx::Fenetre(TsectionFenetre section, std::string_view nom, bool toujours) {
  ISectionFenetre* fenetre = SectionFenetre(section);
  const bool existe = fenetre && fenetre->AEcrire();
  // With toujours set, a window that is absent or has nothing to write still leaves an empty
  // element.
  if (!existe && !toujours) return;
  QDomDocument doc;
  QDomElement e = doc.createElement(Nom(nom));
  doc.appendChild(e);
  if (existe) fenetre->EcritConfigXML(e);
  CopieElement(e);
}

// The element with its attributes, texts and children, depth first without recursion.
void TecrivainKvx::CopieElement(const QDomElement& racine) {
  struct Niveau {
    QDomNode noeud;
    bool ouvert;
  };
  // The stack holds the path from the root to the current node. An element is seen twice: first to
  // write its start tag and stack its first child, then, once ouvert, to write its end tag.
  std::vector<Niveau> pile{{racine, false}};
  while (!pile.empty()) {
    Niveau& n = pile.back();
    if (n.ouvert) {
      Fin();
      // The root's own siblings are not followed, so the copy stops at its end tag. The next node
      // is fetched before pop_back(), which invalidates n.
      const QDomNode suivant = n.noeud == racine ? QDomNode() : n.noeud.nextSibling();
      pile.pop_back();
      if (!suivant.isNull()) pile.push_back({suivant, false});
      continue;
    }
    const QDomNode noeud = n.noeud;
    if (noeud.isElement()) {
      const QDomElement e = noeud.toElement();
      x_.writeStartElement(e.tagName());
      const QDomNamedNodeMap attributs = e.attributes();
      for (int i = 0; i < attributs.count(); ++i) {
        const QDomAttr a = attributs.item(i).toAttr();
        x_.writeAttribute(a.name(), TexteXml(a.value()));
      }
      // Set before the push below, which may reallocate the stack and leave n dangling.
      n.ouvert = true;
      if (!e.firstChild().isNull()) pile.push_back({e.firstChild(), false});
      continue;
    }
    // Comments are dropped, and a CDATA section comes out as ordinary escaped text.
    if (noeud.isCharacterData() && !noeud.isComment()) x_.writeCharacters(TexteXml(noeud.nodeValue()));
    const QDomNode suivant = noeud.nextSibling();
    pile.pop_back();
    if (!suivant.isNull()) pile.push_back({suivant, false});
  }
}

// Days since 30/12/1899 at midnight, local time, as dates are kept everywhere in the program.
double DateCourante() {
  // The clock is read once, so the day and the fraction belong to the same instant even around
  // midnight. 1 January 1900 at 18:00 gives 2 + 0.75 = 2.75.
  const QDateTime maintenant = QDateTime::currentDateTime();
  return static_cast<double>(QDate(1899, 12, 30).daysTo(maintenant.date())) +
         maintenant.time().msecsSinceStartOfDay() / 86400000.0;
}

}  // namespace

bool EcritFichierKvx(const std::string& nom) { return EcritFichierKvx(nom, DateCourante()); }

bool EcritFichierKvx(const std::string& nom, double date) {
  TEcritureAtomique fichier;
  bool ok = fichier.Ouvre(nom);
  if (ok) {
    try {
      TsortieAtomique sortie(fichier);
      // An exception thrown while the tree is written, by a window for instance, counts as a
      // failed write.
      ok = TecrivainKvx(sortie, date).Ecrit();
    } catch (const std::exception&) {
      ok = false;
    }
  }
  // Valide() is reached only when everything was written, so a partial stream is never validated;
  // a failure at any step, opening included, ends in Abandonne() and the message.
  if (!ok || !fichier.Valide()) {
    fichier.Abandonne();
    AfficheErreur(std::string(MsgErreurEcriture));
    return false;
  }
  return true;
}

std::string EcritKvx(double date) {
  QByteArray octets;
  // The buffer writes into octets through a pointer, so octets is declared first and outlives it.
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  TecrivainKvx(tampon, date).Ecrit();
  return octets.toStdString();
}
