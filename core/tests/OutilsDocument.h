#pragma once
// The one way the tests add a quantity to the document: as the program does (AjouteGrandeur), with its kind of
// calculation and its unit. Every test folder can include it.
#include <memory>
#include <string>

#include "data/TableGrandeurs.h"

inline TcodeGrandeur AjouteEssai(const std::string& nom, TgenreGrandeur genre, TgenreCalcul genreC = g_experimentale,
                                 const std::string& unite = "") {
  auto g = std::make_unique<Tgrandeur>();
  g->init(nom, unite, genre, "");
  g->fonct->genreC = genreC;
  return AjouteGrandeur(g);
}
