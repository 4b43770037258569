#pragma once
// Child elements of XML document nodes holding one value as their text. Numbers are written with '.' whatever
// the locale; readers accept '.' or ',' and never throw.
#include <QDomElement>
#include <QString>
#include <cstdint>

QDomElement EcritNoeudTexte(QDomNode& noeud, const QString& nom, const QString& texte);
QDomElement EcritNoeudEntier(QDomNode& noeud, const QString& nom, long long n);
// Shortest text that reads back the same real.
QDomElement EcritNoeudReel(QDomNode& noeud, const QString& nom, double x);
// The real through the XML layer's own conversion of a variant.
QDomElement EcritNoeudVariant(QDomNode& noeud, const QString& nom, double x);
QDomElement EcritNoeudBool(QDomNode& noeud, const QString& nom, bool b);

// False only for the text "0".
bool LitNoeudBool(const QDomNode& noeud);
// The text as a 32-bit integer; 0 when it is not one.
int LitNoeudEntier(const QDomNode& noeud);
// NaN when the text is not a real.
double LitNoeudReel(const QDomNode& noeud);
// A colour: the whole integer of the text (decimal, or hexadecimal after '$' or 0x, up to 32 bits); the default
// when the text is not one.
int32_t LitNoeudMot(const QDomNode& noeud, int32_t defaut = 0);
