#include "data/ReserveColonnes.h"

#include <map>
#include <mutex>
#include <vector>

namespace {
// Pages may be recalculated on worker threads.
std::mutex verrou;
// by capacity; never destroyed, as pages freed at the program's exit still bring their blocks here
std::map<size_t, std::vector<TVecteur>>& blocs() {
  static auto* b = new std::map<size_t, std::vector<TVecteur>>;
  return *b;
}
size_t octets = 0, nombre = 0;
}  // namespace

void TrendColonne::operator()(TVecteur* v) const noexcept {
  if (!v) return;
  reserveColonnes::Rend(*v);
  delete v;
}

namespace reserveColonnes {

void Rend(TVecteur& v) noexcept {
  const size_t taille = v.capacity() * sizeof(double);
  if (taille < TailleMinimale) return;
  std::lock_guard<std::mutex> l(verrou);
  if (octets + taille > TailleMaximale) return;
  try {
    blocs()[v.capacity()].push_back(std::move(v));
  } catch (...) {
    return;  // no room for the entry: the block is freed as before
  }
  v = TVecteur();
  octets += taille;
  ++nombre;
}

bool Prend(TVecteur& v, size_t n, double remplissage) {
  TVecteur w;
  {
    std::lock_guard<std::mutex> l(verrou);
    const auto it = blocs().find(n);
    if (it == blocs().end() || it->second.empty()) return false;
    w = std::move(it->second.back());
    it->second.pop_back();
    octets -= n * sizeof(double);
    --nombre;
  }
  w.assign(n, remplissage);  // within its capacity
  std::copy(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(std::min(v.size(), n)), w.begin());
  v.swap(w);
  Rend(w);
  return true;
}

void Vide() {
  std::map<size_t, std::vector<TVecteur>> vides;
  {
    std::lock_guard<std::mutex> l(verrou);
    vides.swap(blocs());
    octets = nombre = 0;
  }
}

size_t Octets() {
  std::lock_guard<std::mutex> l(verrou);
  return octets;
}

size_t Blocs() {
  std::lock_guard<std::mutex> l(verrou);
  return nombre;
}

}  // namespace reserveColonnes
