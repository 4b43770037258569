/*
 * Converts the first graph's settings, the shared options and the page flags between a
 * TsectionGrapheVar record and the children of one XML element. Writing walks the record in a
 * fixed order, while reading accepts elements in whatever order they come, a recursive walk
 * choosing the target field by tag name. Most fields are overwritten only when their element is
 * met, so the caller's earlier values in the record serve as defaults. Annotations and tangents go
 * through the optional blocs object, which handles their content.
 */
#include "sectionxml/SectionXml.h"

#include <QDomElement>
#include <algorithm>

#include "platform/NoeudsXml.h"

namespace sectiongv {

namespace {

// Ttrace ordinals by bit of the code.
constexpr int OrdreCode[] = {0, 1, 3, 7, 5, 8, 9, 11, 12, 13};

// Nested elements deeper than this are not read: a hostile document cannot exhaust the stack.
constexpr int ProfondeurMax = 8;

// An integer attribute; 0 when it is missing or not an integer.
int Attribut(const QDomElement& e, const char* nom) {
  bool ok = false;
  // Missing or malformed text gives 0, which every caller here rejects because indices and pages
  // start at 1.
  const int v = e.attribute(nom).trimmed().toInt(&ok);
  return ok ? v : 0;
}

// Walks the children of noeud and recurses only into COORD and OPTIONS. i is the ordinate setting
// being filled, 0 outside a COORD; the ordinate elements then match no branch and are ignored.
// Unknown tags are passed over without being counted.
void Lit(const QDomElement& noeud, TsectionGrapheVar& s, IBlocsGrapheXml* blocs, int& i, int profondeur) {
  if (profondeur > ProfondeurMax) return;
  Tgraphe& g = s.graphe[1];
  Toptions& o = s.options;
  for (QDomElement e = noeud.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
    const QString nom = e.tagName();
    const bool coord = i >= 1 && i <= NbreOrdonnees;
    Tordonnee* co = coord ? &g.ordonnee[i] : nullptr;
    // Out of range, the old value stays: a MONDE of 0 or 11 leaves iMonde alone, whereas a LIGNE
    // of 0 is accepted.
    auto borne = [&](int& v, int mini, int maxi) {
      const int n = LitNoeudEntier(e);
      if (n >= mini && n <= maxi) v = n;
    };
    if (nom == "COORD") {
      int index = Attribut(e, "Index");
      // an index outside the six settings: its children are not read
      int k = index >= 1 && index <= NbreOrdonnees ? index : 0;
      // k belongs to this COORD alone, so the siblings that follow still see the outer i.
      Lit(e, s, blocs, k, profondeur + 1);
    } else if (nom == "OPTIONS") {
      Lit(e, s, blocs, i, profondeur + 1);
    } else if (nom == "X" && co) {
      co->nomX = e.text().toStdString();
    } else if (nom == "Y" && co) {
      co->nomY = e.text().toStdString();
    } else if (nom == "MONDE" && co) {
      borne(co->iMonde, 1, NbreMondes - 1);
    } else if (nom == "GRADUATION" && coord) {
      borne(g.Graduation[i], 0, NbreGraduations - 1);
    } else if (nom == "ZERO" && coord) {
      g.zeroInclus[i] = LitNoeudBool(e);
    } else if (nom == "INVERSE" && coord) {
      g.axeInverse[i] = LitNoeudBool(e);
    } else if (nom == "LIGNE" && co) {
      borne(co->Ligne, 0, NbreLignes - 1);
    } else if (nom == "MOTIF" && co) {
      borne(co->Motif, 0, NbreMotifs - 1);
    } else if (nom == "Couleur" && co) {
      co->couleur = LitNoeudMot(e, co->couleur) & 0xFFFFFF;
    } else if (nom == "TRACE" && co) {
      // The whole set is replaced. Code 0x81 (bits 0 and 7) gives trace bits 0 and 11, and bit 11
      // is then removed, leaving 1.
      co->Trace = CodeVersTrace(static_cast<uint32_t>(LitNoeudEntier(e))) & ~(1u << TraceSonagramme);
    } else if (nom == "OptGraphe") {
      g.OptionGraphe = static_cast<uint32_t>(LitNoeudEntier(e)) & MasqueOptionGraphe;
    } else if (nom == "OptModele") {
      g.OptionModele = static_cast<uint32_t>(LitNoeudEntier(e)) & MasqueOptionModele;
    } else if (nom == "SuperPage") {
      g.superposePage = LitNoeudBool(e);
    } else if (nom == "FilDeFer") {
      g.FilDeFer = LitNoeudBool(e);
    } else if (nom == "Ellipse") {
      o.AffIncertitude = LitNoeudBool(e);
    } else if (nom == "ProlongeVect") {
      o.prolongeVecteur = LitNoeudBool(e);
    } else if (nom == "ProjeteVecteur" || nom == "ProjeteVect") {
      o.projeteVecteur = LitNoeudBool(e);
    } else if (nom == "CouleurVitesseImposee") {
      o.couleurVitesseImposee = LitNoeudBool(e);
    } else if (nom == "ReperePage") {
      borne(o.reperePage, 0, 2);
    } else if (nom == "OrdreLissage") {
      borne(o.ordreSpline, 1, 16);
    } else if (nom == "NvecteurMax") {
      borne(o.NvecteurMax, 0, 1 << 20);
    } else if (nom == "NtexteMax") {
      borne(o.NtexteMax, 0, 1 << 20);
    } else if (nom == "MAXIT" || nom == "MINIT") {
      const double x = LitNoeudReel(e);
      // Only NaN differs from itself, so a NaN leaves the stored time bound unchanged.
      if (x == x) (nom == "MAXIT" ? g.MaxiTemps : g.MiniTemps) = x;
    } else if (nom == "UseDefault") {
      g.useDefault = LitNoeudBool(e);
    } else if (nom == "MODELECALC") {
      const int p = Attribut(e, "Page");
      if (p >= 1 && p <= NbrePages) s.ModeleCalc[p] = LitNoeudBool(e);
    } else if ((nom == "TEXTE" || nom == "SHAPE") && blocs) {
      blocs->LitDessinXml(e, 1);
    } else if (nom == "Tangente" && blocs) {
      const int p = Attribut(e, "Page");
      // A page such as 33 or "x" is counted as skipped and never reaches blocs, whose contract is
      // 1..32.
      if (p >= 1 && p <= NbrePages) blocs->LitTangenteXml(e, p);
      else ++s.blocsSautes;
    } else if (nom == "TEXTE" || nom == "SHAPE" || nom == "Tangente") {
      // Reached only when blocs is null, since the branches above take these tags otherwise.
      ++s.blocsSautes;
    }
  }
}

}  // namespace

// Packs scattered trace bits into ten consecutive ones: trace 9 (bits 0 and 3) gives code 5 (bits
// 0 and 2). Trace bits 2, 4, 6 and 10 are absent from the table and are lost.
uint32_t TraceVersCode(uint32_t trace) {
  uint32_t code = 0;
  for (int b = 0; b < 10; ++b)
    if (trace & (1u << OrdreCode[b])) code |= 1u << b;
  return code;
}

// Inverse of TraceVersCode for the ten bits of the table: code 5 gives back trace 9. Higher code
// bits are ignored.
uint32_t CodeVersTrace(uint32_t code) {
  uint32_t trace = 0;
  for (int b = 0; b < 10; ++b)
    if (code & (1u << b)) trace |= 1u << OrdreCode[b];
  return trace;
}

void EcritSectionXml(QDomElement& noeud, const TsectionGrapheVar& s, const IBlocsGrapheXml* blocs) {
  const Tgraphe& g = s.graphe[1];
  const Toptions& o = s.options;
  // Settings are stored at 1..6, so a count of 9 writes six and a negative one writes none.
  const int n = std::clamp(g.NbreOrdonnee, 0, NbreOrdonnees);
  QDomDocument doc = noeud.ownerDocument();
  for (int i = 1; i <= n; ++i) {
    const Tordonnee& co = g.ordonnee[i];
    QDomElement e = doc.createElement("COORD");
    e.setAttribute("Index", i);
    // QDom elements are shared handles, so children added to e after this still land in the tree.
    noeud.appendChild(e);
    const int m = std::clamp(co.iMonde, 0, NbreMondes - 1);
    EcritNoeudEntier(e, "LIGNE", co.Ligne);
    EcritNoeudEntier(e, "Couleur", co.couleur);
    EcritNoeudEntier(e, "MOTIF", co.Motif);
    EcritNoeudTexte(e, "X", QString::fromStdString(co.nomX));
    EcritNoeudTexte(e, "Y", QString::fromStdString(co.nomY));
    EcritNoeudEntier(e, "TRACE", TraceVersCode(co.Trace));
    EcritNoeudEntier(e, "MONDE", co.iMonde);
    EcritNoeudEntier(e, "GRADUATION", g.Graduation[m]);
    EcritNoeudBool(e, "ZERO", g.zeroInclus[m]);
    EcritNoeudBool(e, "INVERSE", g.axeInverse[i]);
  }
  QDomElement opt = doc.createElement("OPTIONS");
  noeud.appendChild(opt);
  EcritNoeudEntier(opt, "OptGraphe", g.OptionGraphe);
  EcritNoeudEntier(opt, "OptModele", g.OptionModele);
  EcritNoeudBool(opt, "SuperPage", g.superposePage);
  EcritNoeudBool(opt, "Ellipse", o.AffIncertitude);
  EcritNoeudBool(opt, "ProjeteVecteur", o.projeteVecteur);
  EcritNoeudBool(opt, "FilDeFer", g.FilDeFer);
  EcritNoeudBool(opt, "ProlongeVect", o.prolongeVecteur);
  EcritNoeudBool(opt, "CouleurVitesseImposee", o.couleurVitesseImposee);
  EcritNoeudEntier(opt, "ReperePage", o.reperePage);
  EcritNoeudEntier(opt, "OrdreLissage", o.ordreSpline);
  EcritNoeudEntier(opt, "NvecteurMax", o.NvecteurMax);
  EcritNoeudEntier(opt, "NtexteMax", o.NtexteMax);
  if (blocs)
    for (int k = 0; k < blocs->NbreDessins(1); ++k) {
      // The reader hands both tags to LitDessinXml alike.
      QDomElement e = doc.createElement(blocs->DessinTexte(1, k) ? "TEXTE" : "SHAPE");
      noeud.appendChild(e);
      blocs->EcritDessinXml(e, 1, k);
    }
  // Tangents are written only for pages within nbrePages, at most 32; with no pages, neither
  // tangents nor flags appear.
  for (int p = 1; p <= std::clamp(s.nbrePages, 0, NbrePages); ++p) {
    if (blocs)
      for (int k = 0; k < blocs->NbreTangentes(p); ++k) {
        QDomElement e = doc.createElement("Tangente");
        e.setAttribute("Page", p);
        noeud.appendChild(e);
        blocs->EcritTangenteXml(e, p, k);
      }
    QDomElement e = EcritNoeudBool(noeud, "MODELECALC", s.ModeleCalc[p]);
    e.setAttribute("Page", p);
  }
}

// Prepares the record, then starts the walk at depth 0. The skipped-block count is not reset, so
// it adds to what the caller left there.
void LitSectionXml(const QDomElement& noeud, TsectionGrapheVar& s, IBlocsGrapheXml* blocs) {
  for (int g = 1; g <= NbreGraphes; ++g)
    for (int i = 1; i <= NbreOrdonnees; ++i) {
      // Without this, a setting that has no COORD in the element would keep the names of the
      // previous state.
      s.graphe[g].ordonnee[i].nomX.clear();
      s.graphe[g].ordonnee[i].nomY.clear();
      // Cleared here too, because a setting without a TRACE element never passes through the mask
      // in Lit.
      s.graphe[g].ordonnee[i].Trace &= ~(1u << TraceSonagramme);
    }
  s.configCharge = true;
  s.nbreGraphe = 0;
  // No setting is current until a COORD opens one.
  int i = 0;
  Lit(noeud, s, blocs, i, 0);
}

}  // namespace sectiongv
