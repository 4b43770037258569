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

// Children of noeud: one "COORD" per ordinate setting of graph 1, "OPTIONS", one "MODELECALC" per page.
void EcritSectionXml(QDomElement& noeud, const TsectionGrapheVar& s);
// Reads the children of noeud into s (graph 1; the ordinate names of the three graphs emptied first). Indices out of
// their tables are ignored; unreadable numbers give 0, as the kvx reader does everywhere.
void LitSectionXml(const QDomElement& noeud, TsectionGrapheVar& s);

}  // namespace sectiongv
