#pragma once
// The kvx (XML) forms of annotations and equivalences: one child element per value under the element the caller
// made. The readers take what they find by name: a missing element leaves its field as it was, an unknown one is
// ignored, enumerations and worlds out of range take the default of a new object.
#include <QDomElement>

class Tdessin;
class Tequivalence;

void StoreDessinXML(QDomElement& noeud, const Tdessin& d);
void LoadDessinXML(const QDomElement& noeud, Tdessin& d);
void StoreEquivalenceXML(QDomElement& noeud, const Tequivalence& e);
void LoadEquivalenceXML(const QDomElement& noeud, Tequivalence& e);
