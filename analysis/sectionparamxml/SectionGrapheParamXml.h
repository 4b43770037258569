#pragma once
// The parameters graph's element of a kvx document ("GrapheP"), written from and read into the same plain record
// as its kv3 section.
#include <functional>

#include "sectionparam/SectionGrapheParam.h"

class QDomElement;

namespace sectiongp {

// Children of noeud: one "COORD" per ordinate setting in use, then "MODELE" when the record asks for it.
void EcritSectionXml(QDomElement& noeud, const TsectionGrapheParam& s);
// Reads the children of noeud into s: the six settings lose their names (and the sonagram trace) first; an
// index, world or enumeration out of its range leaves the value as it was; the annotations ("TEXTE", "SHAPE") go
// to `dessin` when given, else are skipped. The model lines are replaced only when a "Modelisation" is found.
void LitSectionXml(const QDomElement& noeud, TsectionGrapheParam& s,
                   const std::function<void(const QDomElement&)>& dessin = {});

}  // namespace sectiongp
