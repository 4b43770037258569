/*
 * Converts the parameters graph's record to and from XML elements. Writing makes one COORD element
 * per setting in use and puts in it the graduation and zero flag of the world that setting points
 * to. Reading goes through Lit, which calls itself on nested elements and carries the current
 * setting's number along. LitSectionXml first clears what must not survive from the previous
 * state, then starts Lit at the top level.
 */
#include "sectionparamxml/SectionGrapheParamXml.h"

#include <QDomElement>
#include <algorithm>

#include "platform/NoeudsXml.h"
#include "sectionxml/SectionXml.h"
#include "text/TexteDelimite.h"

namespace sectiongp {
namespace {

// Nested elements deeper than this are not read: a hostile document cannot exhaust the stack.
constexpr int ProfondeurMax = 8;

// i is the setting that the per-setting elements apply to, and 0 outside any COORD; co is then
// null and those elements are ignored.
void Lit(const QDomElement& noeud, TsectionGrapheParam& s, const std::function<void(const QDomElement&)>& dessin,
         int i, int profondeur) {
  if (profondeur > ProfondeurMax) return;
  for (QDomElement e = noeud.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
    const QString nom = e.tagName();
    Tordonnee* co = i >= 1 && i <= NbreOrdonnees ? &s.ordonnee[static_cast<size_t>(i)] : nullptr;
    auto borne = [&](int& v, int mini, int maxi) {
      const int n = LitNoeudEntier(e);
      if (n >= mini && n <= maxi) v = n;
    };
    if (nom == "COORD") {
      bool ok = false;
      const int index = e.attribute("Index").trimmed().toInt(&ok);
      // an index outside the six settings: its children are not read
      if (ok && index >= 1 && index <= NbreOrdonnees) Lit(e, s, dessin, index, profondeur + 1);
    } else if (nom == "MODELE" || nom == "OPTIONS") {
      // These two only group other elements, so the current setting passes through unchanged.
      Lit(e, s, dessin, i, profondeur + 1);
    } else if (nom == "X" && co) {
      co->nomX = e.text().toStdString();
    } else if (nom == "Y" && co) {
      co->nomY = e.text().toStdString();
    } else if (nom == "MONDE" && co) {
      borne(co->iMonde, 1, NbreMondes - 1);
    } else if (nom == "LIGNE" && co) {
      borne(co->Ligne, 0, NbreLignes - 1);
    } else if (nom == "MOTIF" && co) {
      borne(co->Motif, 0, NbreMotifs - 1);
    } else if (nom == "Couleur" && co) {
      co->couleur = LitNoeudMot(e, co->couleur) & 0xFFFFFF;
    } else if (nom == "TRACE" && co) {
      co->Trace = sectiongv::CodeVersTrace(static_cast<uint32_t>(LitNoeudEntier(e))) & MasqueTrace &
                  ~(1u << TraceSonagramme);
    } else if (nom == "GRADUATION" && co) {
      // The graduation belongs to the world, not to the setting, and goes to the world known at
      // this point. MONDE therefore has to come before GRADUATION and ZERO, as EcritSectionXml
      // writes them. Two settings on the same world share the value, and the one read last wins.
      borne(s.Graduation[static_cast<size_t>(co->iMonde)], 0, NbreGraduations - 1);
    } else if (nom == "ZERO" && co) {
      s.zeroInclus[static_cast<size_t>(co->iMonde)] = LitNoeudBool(e);
    } else if (nom == "OptGraphe") {
      s.OptionGraphe = static_cast<uint32_t>(LitNoeudEntier(e)) & MasqueOptionGraphe;
    } else if (nom == "OptModele") {
      s.OptionModele = static_cast<uint32_t>(LitNoeudEntier(e)) & MasqueOptionModele;
    } else if (nom == "UseDefault") {
      s.useDefault = LitNoeudBool(e);
    } else if (nom == "Modelisation") {
      s.modele = ListeDelimitee(e.text().toStdString(), SeparateurLignes);
    } else if ((nom == "TEXTE" || nom == "SHAPE") && dessin) {
      dessin(e);
    }
  }
}

}  // namespace

void EcritSectionXml(QDomElement& noeud, const TsectionGrapheParam& s) {
  const int n = std::clamp(s.NbreOrdonnee, 0, NbreOrdonnees);
  for (int i = 1; i <= n; ++i) {
    const Tordonnee& o = s.ordonnee[static_cast<size_t>(i)];
    // m only indexes the world arrays; the MONDE element receives iMonde as it is.
    const int m = std::clamp(o.iMonde, 0, NbreMondes - 1);
    QDomElement c = noeud.ownerDocument().createElement("COORD");
    c.setAttribute("Index", QString::number(i));
    noeud.appendChild(c);
    EcritNoeudEntier(c, "LIGNE", o.Ligne);
    EcritNoeudEntier(c, "Couleur", o.couleur);
    EcritNoeudEntier(c, "MOTIF", o.Motif);
    EcritNoeudTexte(c, "X", QString::fromStdString(o.nomX));
    EcritNoeudTexte(c, "Y", QString::fromStdString(o.nomY));
    EcritNoeudEntier(c, "TRACE", sectiongv::TraceVersCode(o.Trace));
    EcritNoeudEntier(c, "MONDE", o.iMonde);
    EcritNoeudEntier(c, "GRADUATION", s.Graduation[static_cast<size_t>(m)]);
    EcritNoeudEntier(c, "ZERO", s.zeroInclus[static_cast<size_t>(m)] ? 1 : 0);
  }
  if (s.avecModele) {
    QDomElement m = noeud.ownerDocument().createElement("MODELE");
    noeud.appendChild(m);
    // The model lines travel as one text, joined here and split again in Lit with the same
    // separator.
    EcritNoeudTexte(m, "Modelisation", QString::fromStdString(TexteDelimite(s.modele, SeparateurLignes)));
    EcritNoeudEntier(m, "OptModele", s.OptionModele & MasqueOptionModele);
  }
}

void LitSectionXml(const QDomElement& noeud, TsectionGrapheParam& s,
                   const std::function<void(const QDomElement&)>& dessin) {
  // A document holds only the settings in use. Without this reset, the settings it omits would
  // keep the names they had before.
  for (int i = 1; i <= NbreOrdonnees; ++i) {
    Tordonnee& o = s.ordonnee[static_cast<size_t>(i)];
    o.nomX.clear();
    o.nomY.clear();
    o.Trace &= ~(1u << TraceSonagramme);
  }
  Lit(noeud, s, dessin, 0, 0);
}

}  // namespace sectiongp
