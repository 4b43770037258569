/*
 * Owns the default services and the table of pointers through which the core reaches them.
 */
#include "base/Services.h"

#include <cstdlib>

std::optional<std::string> TEnvironnementSysteme::Variable(const std::string& nom) {
  const char* v = std::getenv(nom.c_str());
  if (!v) return std::nullopt;
  return std::string(v);
}

namespace {
TNotifieurMemoire gNotifieur;
TDialoguesMemoire gDialogues;
TProgressionNulle gProgression;
TAleatoireStd gAleatoire;
TEnvironnementSysteme gEnvironnement;
TServices gServices{&gNotifieur, &gDialogues, &gProgression, &gAleatoire, &gEnvironnement};
}  // namespace

TServices& services() { return gServices; }

TNotifieurMemoire& notifieurParDefaut() { return gNotifieur; }
TDialoguesMemoire& dialoguesParDefaut() { return gDialogues; }

void resetServices() {
  // Assigning in place keeps the objects' addresses, so the table and references already taken
  // stay valid while records, queued answers and the random sequence start afresh.
  gNotifieur = TNotifieurMemoire{};
  gDialogues = TDialoguesMemoire{};
  gAleatoire = TAleatoireStd{};
  gServices = TServices{&gNotifieur, &gDialogues, &gProgression, &gAleatoire, &gEnvironnement};
}
