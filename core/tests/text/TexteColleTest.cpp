/*
 * Checks how pasted text is cut into cells and handed one by one to a callback with row, column
 * and content. The callback gathers the cells in a map, which is compared with the expected one,
 * and the returned number of rows is checked apart. A second test runs a large block and keeps
 * totals instead of cells.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "text/TexteColle.h"

namespace {

using Cellules = std::map<std::pair<int, int>, std::string>;

struct Cas {
  const char* nom;
  std::string texte;
  int colonnes, lignes;
  Cellules attendu;
  int lignesPrises;
};

// Ragged later lines leave their missing cells out; the first line decides the width; the room clips.
TEST(TexteColle, BlocDesCellules) {
  // An empty field is reported as an empty text, but a missing one is not reported at all. A blank
  // line in the middle still uses up a row, while a blank first line gives a width of zero and so
  // nothing is taken.
  const Cas cas[] = {
      {"carré", "1,2\r\n3,4\r\n", 5, 5, {{{0, 0}, "1"}, {{0, 1}, "2"}, {{1, 0}, "3"}, {{1, 1}, "4"}}, 2},
      {"ligne courte", "1,2,3\n4\n5,6,7", 5, 5,
       {{{0, 0}, "1"}, {{0, 1}, "2"}, {{0, 2}, "3"}, {{1, 0}, "4"}, {{2, 0}, "5"}, {{2, 1}, "6"}, {{2, 2}, "7"}}, 3},
      {"ligne longue", "1\n2,3,4", 5, 5, {{{0, 0}, "1"}, {{1, 0}, "2"}}, 2},
      {"dernière colonne", "1,2,3", 1, 5, {{{0, 0}, "1"}}, 1},
      {"colonne sur la dernière colonne", "1\n2\n3", 1, 5, {{{0, 0}, "1"}, {{1, 0}, "2"}, {{2, 0}, "3"}}, 3},
      {"dernière ligne", "1\n2\n3", 2, 2, {{{0, 0}, "1"}, {{1, 0}, "2"}}, 2},
      {"guillemets", "\"a b\",\"c,d\",\"e\"\"f\"", 5, 5, {{{0, 0}, "a b"}, {{0, 1}, "c,d"}, {{0, 2}, "e\"f"}}, 1},
      {"champs vides", "1,,3\n,5,", 5, 5,
       {{{0, 0}, "1"}, {{0, 1}, ""}, {{0, 2}, "3"}, {{1, 0}, ""}, {{1, 1}, "5"}, {{1, 2}, ""}}, 2},
      {"ligne vide au milieu", "1,2\n\n3,4", 5, 5, {{{0, 0}, "1"}, {{0, 1}, "2"}, {{2, 0}, "3"}, {{2, 1}, "4"}}, 3},
      {"tableur", "1\t2\r3\t4", 5, 5, {{{0, 0}, "1"}, {{0, 1}, "2"}, {{1, 0}, "3"}, {{1, 1}, "4"}}, 2},
      {"première ligne vide", "\n1,2", 5, 5, {}, 0},
      {"texte vide", "", 5, 5, {}, 0},
      {"sans place", "1,2", 0, 5, {}, 0},
  };
  for (const Cas& c : cas) {
    Cellules lues;
    const int n = ParcourtTexteColle(c.texte, c.colonnes, c.lignes, [&](int r, int k, std::string_view t) {
      // emplace refuses a key already present, so a cell reported twice fails here instead of
      // being hidden by the map.
      EXPECT_TRUE(lues.emplace(std::make_pair(r, k), std::string(t)).second) << c.nom;
    });
    EXPECT_EQ(lues, c.attendu) << c.nom;
    EXPECT_EQ(n, c.lignesPrises) << c.nom;
  }
}

TEST(TexteColle, GrandBlocSansCopie) {
  std::string texte;
  for (int r = 0; r < 100000; ++r) texte += std::to_string(r) + ",1.5,-2,3e4,\"x y\"\r\n";
  long long somme = 0;
  int cellules = 0;
  const int n = ParcourtTexteColle(texte, 5, 1 << 20, [&](int r, int k, std::string_view t) {
    ++cellules;
    // The first column holds the row number, so each difference is 0 when rows and contents stay
    // in step.
    if (k == 0) somme += std::stoll(std::string(t)) - r;
  });
  EXPECT_EQ(n, 100000);
  EXPECT_EQ(cellules, 500000);
  EXPECT_EQ(somme, 0);
}

}  // namespace
