/*
 * Writes values as the text of new child elements and reads them back. The writers turn their
 * value into text and share one helper that appends the element; the integer readers share one
 * strict parser and differ in the range they accept and in the value they return on failure.
 */
#include "platform/NoeudsXml.h"

#include <QDomDocument>
#include <QVariant>
#include <charconv>
#include <limits>
#include <string>

#include "text/FormatNombre.h"
#include "text/LectureNombre.h"

namespace {

// Nodes must be created by the document they will live in; a document node has no owner document,
// hence the two cases.
QDomElement ajoute(QDomNode& noeud, const QString& nom, const QString& texte) {
  QDomDocument doc = noeud.isDocument() ? noeud.toDocument() : noeud.ownerDocument();
  QDomElement e = doc.createElement(nom);
  e.appendChild(doc.createTextNode(texte));
  noeud.appendChild(e);
  return e;
}

// A node that is not an element gives an empty text, so a missing child reaches the readers as "".
std::string texte(const QDomNode& noeud) { return noeud.toElement().text().trimmed().toStdString(); }

// A whole integer in [mini, maxi]: optional sign, decimal digits, or '$' / 0x and hexadecimal digits.
bool entier(const std::string& t, long long mini, long long maxi, long long& n) {
  const char* p = t.data();
  const char* fin = p + t.size();
  bool negatif = false;
  if (p < fin && (*p == '+' || *p == '-')) negatif = *p++ == '-';
  int base = 10;
  if (p < fin && *p == '$') {
    base = 16;
    ++p;
  } else if (fin - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    // A bare "0x" does not come here: it is read as decimal, stops at the x and is refused.
    base = 16;
    p += 2;
  }
  // Refuses an empty number and a second sign, as in "--5" or "$-1".
  if (p == fin || *p == '+' || *p == '-') return false;
  unsigned long long u = 0;
  auto [q, ec] = std::from_chars(p, fin, u, base);
  if (ec != std::errc() || q != fin) return false;
  if (negatif) {
    if (u > static_cast<unsigned long long>(std::numeric_limits<long long>::max()) + 1) return false;
    // Negating in two steps avoids overflow at the lowest value: for 2^63, u - 1 still fits, and
    // its negative minus 1 is the minimum of long long.
    n = u == 0 ? 0 : -static_cast<long long>(u - 1) - 1;
  } else {
    if (u > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return false;
    n = static_cast<long long>(u);
  }
  return n >= mini && n <= maxi;
}

}  // namespace

QDomElement EcritNoeudTexte(QDomNode& noeud, const QString& nom, const QString& t) { return ajoute(noeud, nom, t); }

QDomElement EcritNoeudEntier(QDomNode& noeud, const QString& nom, long long n) {
  return ajoute(noeud, nom, QString::number(n));
}

QDomElement EcritNoeudReel(QDomNode& noeud, const QString& nom, double x) {
  return ajoute(noeud, nom, QString::fromStdString(FloatToStrPoint(x)));
}

QDomElement EcritNoeudVariant(QDomNode& noeud, const QString& nom, double x) {
  return ajoute(noeud, nom, QVariant(x).toString());
}

QDomElement EcritNoeudBool(QDomNode& noeud, const QString& nom, bool b) {
  return ajoute(noeud, nom, b ? QStringLiteral("1") : QStringLiteral("0"));
}

// An empty or missing element therefore reads as true.
bool LitNoeudBool(const QDomNode& noeud) { return texte(noeud) != "0"; }

int LitNoeudEntier(const QDomNode& noeud) {
  long long n = 0;
  return entier(texte(noeud), std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), n)
             ? static_cast<int>(n)
             : 0;
}

double LitNoeudReel(const QDomNode& noeud) { return StrToFloatPoint(texte(noeud)); }

int32_t LitNoeudMot(const QDomNode& noeud, int32_t defaut) {
  long long n = 0;
  // The range joins the signed and unsigned 32-bit ones, from -2147483648 to 4294967295.
  if (!entier(texte(noeud), std::numeric_limits<int32_t>::min(), std::numeric_limits<uint32_t>::max(), n))
    return defaut;
  return static_cast<int32_t>(static_cast<uint32_t>(n));  // $FFFFFFFF and -1 are the same 32 bits
}
