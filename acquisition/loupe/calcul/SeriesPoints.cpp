/*
 * The store behind the clicked points: it refuses a point beyond the limit, finds the nearest one
 * and removes points by index or from the end. The series number indexes XY unchecked, so callers
 * keep it, and NbreObjet, within the count given to the constructor.
 */
#include "SeriesPoints.h"

#include <cstdlib>

bool TseriesPoints::Ajoute(int serie, TpointEntier p) {
  auto& s = XY[static_cast<size_t>(serie)];
  if (static_cast<int>(s.size()) >= NbrePointsMax) return false;
  s.push_back(p);
  return true;
}

std::optional<std::pair<int, int>> TseriesPoints::PlusProche(TpointEntier p) const {
  std::optional<std::pair<int, int>> r;
  int meilleure = ToleranceClic;
  for (int s = 0; s < NbreObjet; ++s)
    for (int i = 0; i < NbrePoints(s); ++i) {
      const TpointEntier q = XY[static_cast<size_t>(s)][static_cast<size_t>(i)];
      const int d = std::abs(q.x - p.x) + std::abs(q.y - p.y);
      if (d < meilleure) {
        meilleure = d;
        r = std::pair{s, i};
      }
    }
  return r;
}

void TseriesPoints::Supprime(int serie, int index) {
  auto& s = XY[static_cast<size_t>(serie)];
  // An index outside the series is ignored, so nothing is erased.
  if (index >= 0 && index < static_cast<int>(s.size())) s.erase(s.begin() + index);
}

bool TseriesPoints::Defaire(int serie) {
  auto& s = XY[static_cast<size_t>(serie)];
  if (s.empty()) return false;
  s.pop_back();
  return true;
}

void TseriesPoints::Raz() {
  for (auto& s : XY) s.clear();
  NbreObjet = 1;
}
