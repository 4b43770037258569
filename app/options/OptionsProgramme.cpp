/*
 * Keeps one options object and one dialog state for the whole program, shared by reference and
 * reset together.
 */
#include "app/options/OptionsProgramme.h"

bool DataModif = false;

namespace {
TOptionsProgramme gOptions;
TetatOptions gEtat;
}  // namespace

TOptionsProgramme& optionsProgramme() { return gOptions; }
TetatOptions& etatOptions() { return gEtat; }

void resetOptionsProgramme() {
  gOptions = TOptionsProgramme{};
  gEtat = TetatOptions{};
  DataModif = false;
}
