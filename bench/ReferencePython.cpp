/*
 * Feeds the script to python3 through a quoted here-document, so the shell expands nothing in it,
 * and parses the last line printed as seconds.
 */
#include "ReferencePython.h"

#include <charconv>
#include <cstdio>
#include <limits>

double TempsPython(const std::string& script) {
  std::string commande = "/usr/bin/python3 - <<'VEXFIN'\n" + script + "\nVEXFIN\n";
  FILE* f = popen(commande.c_str(), "r");
  if (!f) return std::numeric_limits<double>::quiet_NaN();
  char ligne[128] = {};
  std::string sortie;
  while (fgets(ligne, sizeof ligne, f)) sortie = ligne;
  pclose(f);
  // Stays NaN when nothing was printed or the text does not begin with a number.
  double t = std::numeric_limits<double>::quiet_NaN();
  std::from_chars(sortie.data(), sortie.data() + sortie.size(), t);
  return t;
}
