#include "text/TexteColle.h"

#include <algorithm>

#include "text/TexteDelimite.h"

namespace {
// The next line of texte from position p (its end of line left out); false after the last. A final end of line
// gives no further empty line.
bool LigneSuivante(std::string_view texte, size_t& p, std::string_view& ligne) {
  if (p >= texte.size()) return false;
  const size_t fin = texte.find_first_of("\r\n", p);
  if (fin == std::string_view::npos) {
    ligne = texte.substr(p);
    p = texte.size();
    return true;
  }
  ligne = texte.substr(p, fin - p);
  p = fin + 1;
  if (texte[fin] == '\r' && p < texte.size() && texte[p] == '\n') ++p;
  return true;
}
}  // namespace

int ParcourtTexteColle(std::string_view texte, int colonnesMax, int lignesMax, const TcelluleCollee& cellule) {
  if (colonnesMax <= 0 || lignesMax <= 0) return 0;
  size_t p = 0;
  std::string_view ligne;
  if (!LigneSuivante(texte, p, ligne)) return 0;
  int largeur = 0;
  {
    TlecteurDelimite l(ligne, ',');
    std::string_view item;
    while (l.Suivant(item)) ++largeur;
  }
  largeur = std::min(largeur, colonnesMax);
  if (largeur == 0) return 0;
  int n = 0;
  do {
    TlecteurDelimite l(ligne, ',');
    std::string_view item;
    for (int c = 0; c < largeur && l.Suivant(item); ++c) cellule(n, c, item);
    ++n;
  } while (n < lignesMax && LigneSuivante(texte, p, ligne));
  return n;
}
