#include "base/Essais.h"

#include <atomic>
#include <mutex>

namespace {
// Columns may be allocated off the main thread: counters and the refused folder are safe to read from any thread.
std::atomic<int> gEchecApres{-1};
std::atomic<int> gAllocations{0};
std::mutex gVerrou;
std::string gDossierRefuse;
std::atomic<bool> gEcritureRefusee{false};

// The folder of a path, without trailing separators ("." for a bare name).
std::string Dossier(const std::string& chemin, bool estDossier) {
  std::string d = chemin;
  if (!estDossier) {
    const size_t barre = d.rfind('/');
    d = barre == std::string::npos ? "." : d.substr(0, barre + 1);
  }
  while (d.size() > 1 && d.back() == '/') d.pop_back();
  return d;
}
}  // namespace

namespace echecAllocation {
void Programme(int apres) {
  gEchecApres = apres;
  gAllocations = 0;
}

int Compte() { return gAllocations; }

bool Echoue() {
  int reste = gEchecApres.load();
  while (reste >= 0) {
    if (gEchecApres.compare_exchange_weak(reste, reste == 0 ? -1 : reste - 1)) {
      if (reste == 0) return true;
      break;
    }
  }
  ++gAllocations;
  return false;
}
}  // namespace echecAllocation

namespace echecEcriture {
void Refuse(const std::string& dossier) {
  std::lock_guard<std::mutex> verrou(gVerrou);
  gDossierRefuse = dossier.empty() ? std::string() : Dossier(dossier, true);
  gEcritureRefusee = !dossier.empty();
}

bool Refusee(const std::string& fichier) {
  if (!gEcritureRefusee) return false;
  std::lock_guard<std::mutex> verrou(gVerrou);
  return !gDossierRefuse.empty() && Dossier(fichier, false) == gDossierRefuse;
}
}  // namespace echecEcriture

void ResetEssais() {
  echecAllocation::Programme(-1);
  echecEcriture::Refuse("");
}
