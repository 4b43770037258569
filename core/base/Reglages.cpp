#include "base/Reglages.h"

namespace {
TReglagesCalcul gReglages;
}

TReglagesCalcul& reglages() { return gReglages; }

void resetReglages() { gReglages = TReglagesCalcul{}; }
