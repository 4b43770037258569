#pragma once
// The variables graph's element of a kvx document ("Graphe"): the first graph's settings and the pages'
// model-computed flags, written from and read into the same plain record as the kv3 section.
#include <cstdint>

#include "section/SectionGrapheVar.h"

class QDomElement;

namespace sectiongv {

// The 16-bit trace code of the kvx documents and back: the bits of trLigne, trPoint, trResidus, trStat,
// trIntensite, trVitesse, trAcceleration, trSonagramme, trIndicateur, trCouleursSpectre in this order; the other
// traces have none.
uint32_t TraceVersCode(uint32_t trace);
uint32_t CodeVersTrace(uint32_t code);

// The graph engine's elements inside the kvx element: the first graph's annotations ("TEXTE" for a text, else
// "SHAPE") and equivalences ("Tangente"), their children written and read by whoever holds the graphs. Without one
// they are left out and skipped.
class IBlocsGrapheXml : public IBlocsGraphe {
public:
  virtual bool DessinTexte(int graphe, int k) const = 0;
  virtual void EcritDessinXml(QDomElement& e, int graphe, int k) const = 0;
  virtual void EcritTangenteXml(QDomElement& e, int page, int k) const = 0;
  virtual void LitDessinXml(const QDomElement& e, int graphe) = 0;
  // page 1..32
  virtual void LitTangenteXml(const QDomElement& e, int page) = 0;
};

// Children of noeud: one "COORD" per ordinate setting of graph 1, "OPTIONS", the annotations, then for each page
// its tangents and its "MODELECALC".
void EcritSectionXml(QDomElement& noeud, const TsectionGrapheVar& s, const IBlocsGrapheXml* blocs = nullptr);
// Reads the children of noeud into s (graph 1; the ordinate names of the three graphs emptied first). Indices out of
// their tables are ignored; unreadable numbers give 0, as the kvx reader does everywhere.
void LitSectionXml(const QDomElement& noeud, TsectionGrapheVar& s, IBlocsGrapheXml* blocs = nullptr);

}  // namespace sectiongv
