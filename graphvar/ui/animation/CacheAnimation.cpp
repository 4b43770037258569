/*
 * Finds and stores animation frames by scanning the list it was given. A shared counter stamps a
 * frame when it is stored or found, so the lowest stamp marks the one unused for longest. Range
 * measures the list afresh at each call, so frames cleared directly by the graph need no notice
 * here.
 */
#include "graphvar/ui/animation/CacheAnimation.h"

#include <algorithm>

uint64_t TcacheAnimation::horloge_ = 0;

TcourbeAnim* TcacheAnimation::Cherche(int page, const TcleAnimation& cle, int n) {
  n = std::clamp(n, 0, static_cast<int>(cle.size()));
  for (int k = 0; k < frames_.Count(); ++k) {
    TcourbeAnim* f = frames_[k];
    if (f->pageA != page) continue;
    bool egal = true;
    for (int i = 0; i < n && egal; ++i) egal = f->indexCourant[i] == cle[i];
    if (!egal) continue;
    f->usage = ++horloge_;
    return f;
  }
  return nullptr;
}

std::size_t TcacheAnimation::Octets(const TcourbeAnim& f) {
  std::size_t n = sizeof(TcourbeAnim) + f.valeurConstA.capacity() * sizeof(double);
  for (int k = 0; k < CourbesParFrame; ++k)
    n += (f.valeurX[k].capacity() + f.valeurY[k].capacity()) * sizeof(double);
  return n;
}

std::size_t TcacheAnimation::Octets() const {
  std::size_t n = 0;
  for (int k = 0; k < frames_.Count(); ++k) n += Octets(*frames_[k]);
  return n;
}

bool TcacheAnimation::Range(std::unique_ptr<TcourbeAnim> frame, std::size_t budget) {
  const std::size_t taille = Octets(*frame);
  // Tested first, so an oversized frame does not empty the cache for nothing.
  if (taille > budget) return false;
  std::size_t total = Octets();
  while (total + taille > budget && frames_.Count() > 0) {
    int vieux = 0;
    for (int k = 1; k < frames_.Count(); ++k)
      if (frames_[k]->usage < frames_[vieux]->usage) vieux = k;
    total -= Octets(*frames_[vieux]);
    frames_.Delete(vieux);
  }
  frame->usage = ++horloge_;
  frames_.Add(frame.release());
  return true;
}
