/*
 * Maps the Euler record to the child elements of a kvx node and back. Writing produces setting 1,
 * the options and, when defined, the model memo, with 0 or false standing for absent values.
 * Reading walks the elements recursively, carrying down the number of the setting they belong to,
 * and changes only the fields whose elements it accepts. Out-of-range settings and worlds are
 * dropped before they can index the record's arrays.
 */
#include "eulerxml/SectionEulerXml.h"

#include <QDomElement>

#include "platform/NoeudsXml.h"
#include "platform/TexteQt.h"

namespace sectioneuler {

namespace {
// Nested elements deeper than this are not read: a hostile document cannot exhaust the stack.
constexpr int ProfondeurMax = 4;

// Gives no value rather than the nearest bound, so the callers leave the field as it was when the
// number is outside mini..maxi.
std::optional<int> Borne(const QDomElement& e, int mini, int maxi) {
  const int n = LitNoeudEntier(e);
  if (n >= mini && n <= maxi) return n;
  return std::nullopt;
}

// index is the setting that the elements apply to, 0 when there is none. "COORD" passes its own
// number down and "OPTIONS" passes on the one it received, so option elements are understood at
// any level read, whereas names, lines and colours need an enclosing "COORD".
void Lit(const QDomElement& noeud, TsectionEuler& s, int index, int profondeur) {
  if (profondeur > ProfondeurMax) return;
  for (QDomElement e = noeud.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
    const QString nom = e.tagName();
    Tordonnee* o = index >= 1 && index <= NbreOrdonnees ? &s.ordonnee[index] : nullptr;
    // the world whose graduation and zero a setting gives: its own, as read so far
    const int monde = o ? o->monde.value_or(1) : 1;
    if (nom == "COORD") {
      bool ok = false;
      const int k = e.attribute("Index").trimmed().toInt(&ok);
      if (ok && k >= 1 && k <= NbreOrdonnees) Lit(e, s, k, profondeur + 1);
    } else if (nom == "OPTIONS") {
      Lit(e, s, index, profondeur + 1);
    } else if (nom == "MODELE") {
      s.modele = LignesModele(e.text().toStdString());
      s.modeleLu = true;
    } else if (nom == "OptGraphe") {
      // The cast to unsigned makes a negative number wrap before the mask: -1 gives 255, within
      // the eight bits kept.
      s.OptGraphe = static_cast<uint32_t>(LitNoeudEntier(e)) & 0xFFu;
    } else if (nom == "OptModele") {
      s.OptModele = static_cast<uint32_t>(LitNoeudEntier(e)) & 0x7u;
    } else if (nom == "Ellipse") {
      s.Ellipse = LitNoeudBool(e);
    } else if (nom == "CouleurVitesseImposee") {
      s.CouleurVitesseImposee = LitNoeudBool(e);
    } else if (nom == "ReperePage") {
      s.ReperePage = LitNoeudEntier(e);
    } else if (nom == "MAXIT") {
      s.MaxiTemps = LitNoeudReel(e);
    } else if (nom == "MINIT") {
      s.MiniTemps = LitNoeudReel(e);
    } else if (nom == "SuperPage") {
      s.SuperPage = LitNoeudBool(e);
    } else if (nom == "UseDefault") {
      s.UseDefault = LitNoeudBool(e);
    } else if (!o) {
      continue;
    } else if (nom == "X") {
      o->nomX = e.text().toStdString();
    } else if (nom == "Y") {
      o->nomY = e.text().toStdString();
    } else if (nom == "MONDE") {
      if (auto m = Borne(e, 1, NbreMondes - 1)) o->monde = m;
    } else if (nom == "GRADUATION") {
      // The order of the elements matters: "MONDE" 3 followed by "GRADUATION" 2 sets
      // graduation[3], but with "GRADUATION" first it is graduation[1] that changes, unless an
      // earlier element had already set the world.
      if (auto g = Borne(e, 0, NbreGraduations - 1)) s.graduation[monde] = g;
    } else if (nom == "ZERO") {
      s.zero[monde] = LitNoeudBool(e);
    } else if (nom == "LIGNE") {
      if (auto l = Borne(e, 0, NbreLignes - 1)) o->Ligne = l;
    } else if (nom == "MOTIF") {
      if (auto m = Borne(e, 0, NbreMotifs - 1)) o->Motif = m;
    } else if (nom == "Couleur") {
      o->couleur = LitNoeudMot(e, o->couleur.value_or(0)) & 0xFFFFFF;
    } else if (nom == "TRACE") {
      o->trace = static_cast<uint32_t>(LitNoeudEntier(e)) & 0xFFFFu;
    }
  }
}
}  // namespace

void EcritSectionXml(QDomElement& noeud, const TsectionEuler& s) {
  const Tordonnee& o = s.ordonnee[1];
  // Used below as an index without a check, so a world set by the caller must lie in 0..NbreMondes
  // - 1. LitSectionXml stores only 1..10.
  const int monde = o.monde.value_or(1);
  QDomElement coord = noeud.ownerDocument().createElement("COORD");
  coord.setAttribute("Index", 1);
  // A QDomElement is a handle on a shared node, so what is added to coord after this line still
  // lands in the document.
  noeud.appendChild(coord);
  EcritNoeudEntier(coord, "LIGNE", o.Ligne.value_or(0));
  EcritNoeudEntier(coord, "Couleur", o.couleur.value_or(0));
  EcritNoeudEntier(coord, "MOTIF", o.Motif.value_or(0));
  EcritNoeudTexte(coord, "X", qs(o.nomX));
  EcritNoeudTexte(coord, "Y", qs(o.nomY));
  EcritNoeudEntier(coord, "TRACE", o.trace.value_or(0));
  EcritNoeudEntier(coord, "MONDE", monde);
  EcritNoeudEntier(coord, "GRADUATION", s.graduation[monde].value_or(0));
  EcritNoeudEntier(coord, "ZERO", s.zero[monde].value_or(false) ? 1 : 0);
  EcritNoeudEntier(coord, "INVERSE", s.inverse[1].value_or(false) ? 1 : 0);
  QDomElement options = noeud.ownerDocument().createElement("OPTIONS");
  noeud.appendChild(options);
  EcritNoeudEntier(options, "OptGraphe", s.OptGraphe.value_or(0));
  EcritNoeudEntier(options, "OptModele", s.OptModele.value_or(0));
  EcritNoeudBool(options, "Ellipse", s.Ellipse.value_or(false));
  EcritNoeudBool(options, "CouleurVitesseImposee", s.CouleurVitesseImposee.value_or(false));
  EcritNoeudEntier(options, "ReperePage", s.ReperePage.value_or(0));
  if (s.modeleDefini) EcritNoeudTexte(noeud, "MODELE", qs(TexteModele(s.modele)));
}

void LitSectionXml(const QDomElement& noeud, TsectionEuler& s) {
  // Names are emptied before reading, so one that the document omits ends up empty; the other
  // fields keep what s held unless an element replaces them.
  for (Tordonnee& o : s.ordonnee) o.nomX.clear(), o.nomY.clear();
  Lit(noeud, s, 0, 0);
}

}  // namespace sectioneuler
