#pragma once
// The Euler window's element of a kvx document ("EULER"), written from and read into the same plain record as
// its kv3 section.
#include "eulersection/SectionEuler.h"

class QDomElement;

namespace sectioneuler {

// Children of noeud: one "COORD" (setting 1: line, colour, motif, names, trace code, world, that world's graduation
// and zero, world 1's reversal), "OPTIONS", and "MODELE" when the model is defined.
void EcritSectionXml(QDomElement& noeud, const TsectionEuler& s);
// Reads the children of noeud into s. A "COORD" whose "Index" is not 1..6 is left out; worlds, graduations, lines
// and motifs outside their ranges are left out (the window keeps its value); other elements are ignored.
void LitSectionXml(const QDomElement& noeud, TsectionEuler& s);

}  // namespace sectioneuler
