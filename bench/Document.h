#pragma once
// A fresh document of one page holding n experimental variables v0, v1, ...
#include <string>

#include "data/TableGrandeurs.h"

inline void DocumentVariables(int n) {
  ResetContexte();
  AjoutePage();
  for (int k = 0; k < n; ++k) AjouteGrandeurExp("v" + std::to_string(k), Variable);
}
