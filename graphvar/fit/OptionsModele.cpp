/*
 * Holds the single process-wide options object, and resets it to its member defaults.
 */
#include "fit/OptionsModele.h"

namespace {
TOptionsModele options_;
}

TOptionsModele& optionsModele() { return options_; }
void resetOptionsModele() { options_ = TOptionsModele{}; }
