// A pasted comma-text block: any bytes and any room give cells inside the room only, at most one per cell, each
// row's cells in column order, no row wider than the first line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "text/TexteColle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int colonnes = data[0] % 9;
  const int lignes = data[1] % 17;
  const std::string texte(reinterpret_cast<const char*>(data) + 2, size - 2);
  int derniereLigne = -1, derniereColonne = -1, largeur = 0;
  const int n = ParcourtTexteColle(texte, colonnes, lignes, [&](int r, int c, std::string_view item) {
    if (r < 0 || r >= lignes || c < 0 || c >= colonnes) std::abort();
    if (r < derniereLigne || (r == derniereLigne && c != derniereColonne + 1) || (r > derniereLigne && c != 0))
      std::abort();
    if (r == 0) largeur = c + 1;
    else if (c >= largeur) std::abort();
    if (item.size() > texte.size()) std::abort();
    derniereLigne = r;
    derniereColonne = c;
  });
  if (n < 0 || n > lignes || derniereLigne >= n) std::abort();
  return 0;
}
