#pragma once
// What the sound tests share: the folder of the generated sounds, and the output of an outside program.
#include <cstdio>
#include <string>

#include "OutilsDocument.h"
#include "data/Contexte.h"
#include "data/Page.h"

#ifndef VEX_SONS
#define VEX_SONS ""
#endif

inline std::string Son(const std::string& nom) { return std::string(VEX_SONS) + nom; }

// Standard output of a shell command (fixed texts of the tests only); empty when it fails.
inline std::string SortieCommande(const std::string& commande) {
  std::string sortie;
  FILE* f = ::popen(commande.c_str(), "r");
  if (!f) return sortie;
  char b[65536];
  size_t n;
  while ((n = std::fread(b, 1, sizeof b, f)) > 0) sortie.append(b, n);
  if (::pclose(f) != 0) sortie.clear();
  return sortie;
}

// A document of t and s at its 32 pages of 2 rows; false when it could not be made.
inline bool DocumentPlein() {
  AjouteEssai("t", Variable);
  AjouteEssai("s", Variable);
  MajListesGrandeurs();
  for (int p = 0; p < MaxPages; ++p) {
    if (!NouvellePage()) return false;
    ctx().pages[ctx().pageCourante]->SetNmes(2);
  }
  return true;
}
