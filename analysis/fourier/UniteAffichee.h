#pragma once
// A unit text that an inconsistent unit cannot turn into an error.
#include <string>

#include "data/Grandeur.h"

inline std::string UniteAffichee(Tgrandeur& g, int puissance) {
  try {
    return g.NomAff(puissance);
  } catch (...) {
    return {};
  }
}
