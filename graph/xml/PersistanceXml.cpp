/*
 * Saves drawings and equivalences as one child element per field and reads them back by tag name.
 * Loading walks the children in file order: an unknown tag is ignored, a missing one leaves the
 * field as the caller set it, and a repeated one overwrites the earlier value. The object passed
 * in thus supplies the defaults. The tag names are the file format, so the writing and reading
 * sides must agree on them.
 */
#include "xml/PersistanceXml.h"

#include "model/Dessin.h"
#include "model/GrapheVex.h"
#include "model/PersistanceGraphe.h"
#include "platform/NoeudsXml.h"
#include "text/TexteDelimite.h"

namespace {


// The object's current colour is handed to the reader as its default. With a graph attached, the
// value is converted with the help of the graph's host; without one, only the low 24 bits are
// kept, so 0x01ABCDEF becomes 0xABCDEF. Fgraphe must therefore be set before loading if the host
// is to take part.
TColor Couleur(const QDomNode& n, const Tdessin& d, TColor actuelle) {
  const int32_t v = LitNoeudMot(n, static_cast<int32_t>(actuelle));
  return d.Fgraphe ? CouleurDocument(static_cast<uint32_t>(v), d.Fgraphe->hote()) : static_cast<TColor>(v & 0xFFFFFF);
}

}  // namespace

void StoreDessinXML(QDomElement& noeud, const Tdessin& d) {
  EcritNoeudReel(noeud, "x1", d.x1);
  EcritNoeudReel(noeud, "y1", d.y1);
  EcritNoeudReel(noeud, "x2", d.x2);
  EcritNoeudReel(noeud, "y2", d.y2);
  EcritNoeudEntier(noeud, "H", d.hauteur);
  EcritNoeudEntier(noeud, "Page", d.NumPage);
  EcritNoeudEntier(noeud, "MONDE", d.iMonde);
  EcritNoeudEntier(noeud, "Ident", d.Identification);
  EcritNoeudEntier(noeud, "TexteLigne", d.TexteLigne);
  EcritNoeudEntier(noeud, "CouleurFond", d.couleurFond);
  EcritNoeudEntier(noeud, "Couleur", d.pen.couleur);
  EcritNoeudEntier(noeud, "PenStyle", d.pen.style);
  EcritNoeudEntier(noeud, "PenWidth", d.pen.largeur);
  // Written for identCoord drawings only. For the others the tag is absent and loading keeps the
  // NumCoord already in the object.
  if (d.Identification == identCoord) EcritNoeudEntier(noeud, "NumCoord", d.NumCoord);
  EcritNoeudBool(noeud, "isTitre", d.isTitre);
  EcritNoeudBool(noeud, "isOpaque", d.isOpaque);
  EcritNoeudBool(noeud, "isSouligne", d.souligne);
  EcritNoeudBool(noeud, "isVertical", d.vertical);
  EcritNoeudBool(noeud, "withCadre", d.avecCadre);
  EcritNoeudBool(noeud, "isCentre", d.centre);
  EcritNoeudBool(noeud, "isTexte", d.isTexte);
  EcritNoeudBool(noeud, "withRappel", d.avecLigneRappel);
  EcritNoeudEntier(noeud, "Motif", d.MotifTexte);
  // All lines go into one element, joined with SeparateurLignes; LoadDessinXML splits on the same
  // separator, so the two must change together.
  EcritNoeudTexte(noeud, "Texte", QString::fromStdString(TexteDelimite(d.Texte, SeparateurLignes)));
}

// Numbers that select something are checked as they are read, since a file can hold any value: a
// page of -3 becomes 0, for instance. The frame is accepted under two tags, withCadre and isCadre,
// although StoreDessinXML writes only the first.
void LoadDessinXML(const QDomElement& noeud, Tdessin& d) {
  for (QDomElement n = noeud.firstChildElement(); !n.isNull(); n = n.nextSiblingElement()) {
    const QString nom = n.tagName();
    if (nom == "x1") d.x1 = LitNoeudReel(n);
    else if (nom == "y1") d.y1 = LitNoeudReel(n);
    else if (nom == "x2") d.x2 = LitNoeudReel(n);
    else if (nom == "y2") d.y2 = LitNoeudReel(n);
    else if (nom == "H") d.hauteur = LitNoeudEntier(n);
    else if (nom == "Page") d.NumPage = std::max(LitNoeudEntier(n), 0);
    else if (nom == "MONDE") d.iMonde = MondeDocument(LitNoeudEntier(n));
    else if (nom == "Ident") d.Identification = EnumereDocument(LitNoeudEntier(n), identRaie + 1, identNone);
    else if (nom == "TexteLigne") d.TexteLigne = EnumereDocument(LitNoeudEntier(n), tlEcartX + 1, tlNone);
    else if (nom == "CouleurFond") d.couleurFond = Couleur(n, d, d.couleurFond);
    else if (nom == "Couleur") d.pen.couleur = Couleur(n, d, d.pen.couleur);
    else if (nom == "PenStyle") d.pen.style = EnumereDocument(LitNoeudEntier(n), psClear + 1, psSolid);
    else if (nom == "PenWidth") {
      const int w = LitNoeudEntier(n);
      // A width outside 1..1000 falls back to 1 rather than to the nearest limit: 0 and 1001 both
      // give 1, while 1000 is kept.
      d.pen.largeur = w >= 1 && w <= 1000 ? w : 1;
    } else if (nom == "NumCoord") {
      const int k = LitNoeudEntier(n);
      // Same approach for the coordinate number: anything outside 0..MaxOrdonnee becomes 0.
      d.NumCoord = k >= 0 && k <= MaxOrdonnee ? k : 0;
    } else if (nom == "isTitre") d.isTitre = LitNoeudBool(n);
    else if (nom == "isOpaque") d.isOpaque = LitNoeudBool(n);
    else if (nom == "isSouligne") d.souligne = LitNoeudBool(n);
    else if (nom == "isVertical") d.vertical = LitNoeudBool(n);
    else if (nom == "withCadre" || nom == "isCadre") d.avecCadre = LitNoeudBool(n);
    else if (nom == "isCentre") d.centre = LitNoeudBool(n);
    else if (nom == "isTexte") d.isTexte = LitNoeudBool(n);
    else if (nom == "withRappel") d.avecLigneRappel = LitNoeudBool(n);
    else if (nom == "Motif") d.MotifTexte = EnumereDocument(LitNoeudEntier(n), mtDoubleFleche + 1, mtNone);
    else if (nom == "Texte") d.Texte = ListeDelimitee(n.text().toStdString(), SeparateurLignes);
  }
}

// Of the pen, only the colour is saved; style and width stay as the object has them when it is
// loaded.
void StoreEquivalenceXML(QDomElement& noeud, const Tequivalence& e) {
  EcritNoeudReel(noeud, "Pente", e.pente);
  EcritNoeudReel(noeud, "Ve", e.ve);
  EcritNoeudReel(noeud, "Phe", e.phe);
  EcritNoeudEntier(noeud, "Index1", e.index1);
  EcritNoeudEntier(noeud, "MONDE", e.mondepH);
  EcritNoeudEntier(noeud, "isRappel", e.ligneRappel);
  EcritNoeudTexte(noeud, "Comment", QString::fromStdString(e.commentaire));
  EcritNoeudEntier(noeud, "Couleur", e.pen.couleur);
}

// Follows the same rules as LoadDessinXML. A negative Index1 becomes 0, and the colour goes
// through the same Couleur helper, so it too depends on whether Fgraphe is set.
void LoadEquivalenceXML(const QDomElement& noeud, Tequivalence& e) {
  for (QDomElement n = noeud.firstChildElement(); !n.isNull(); n = n.nextSiblingElement()) {
    const QString nom = n.tagName();
    if (nom == "Pente") e.pente = LitNoeudReel(n);
    else if (nom == "Ve") e.ve = LitNoeudReel(n);
    else if (nom == "Phe") e.phe = LitNoeudReel(n);
    else if (nom == "Index1") e.index1 = std::max(LitNoeudEntier(n), 0);
    else if (nom == "MONDE") e.mondepH = MondeDocument(LitNoeudEntier(n));
    else if (nom == "isRappel") e.ligneRappel = EnumereDocument(LitNoeudEntier(n), lrPente + 1, lrEquivalence);
    else if (nom == "Comment") e.commentaire = n.text().toStdString();
    else if (nom == "Couleur") e.pen.couleur = Couleur(n, e, e.pen.couleur);
    // "isModele" of older files is read and ignored
  }
}
