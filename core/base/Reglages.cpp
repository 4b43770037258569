/*
 * Keeps the settings in one static object and tracks the modules switched on by program.
 */
#include "base/Reglages.h"

namespace {
TReglagesCalcul gReglages;
}

TReglagesCalcul& reglages() { return gReglages; }

void resetReglages() { gReglages = TReglagesCalcul{}; }

void AllumeModule(int bit) {
  if (bit < 0 || bit > 30) return;
  const uint32_t b = 1u << bit;
  // A module already allowed must not be marked, or saving would drop it.
  if (gReglages.modulesPermis & b) return;
  gReglages.modulesPermis |= b;
  gReglages.modulesAllumes |= b;
}

uint32_t ModulesAEnregistrer() { return gReglages.modulesPermis & ~gReglages.modulesAllumes; }
