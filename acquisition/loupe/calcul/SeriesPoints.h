#pragma once
// The points clicked on a picture, by series, in picture pixels, as the picture windows keep them: appended up to a
// limit, picked by the nearest within a few pixels, deleted, undone.
#include <optional>
#include <utility>
#include <vector>

#include "GeometrieLoupe.h"

class TseriesPoints {
public:
  static constexpr int NbrePointsMax = 2049;
  // Picking distance of a recorded point, |dx| + |dy| in picture pixels.
  static constexpr int ToleranceClic = 10;

  explicit TseriesPoints(int nbreSeries) : XY(static_cast<size_t>(nbreSeries)) {}
  std::vector<std::vector<TpointEntier>> XY;  // series 1.. at 0..
  int NbreObjet = 1;                          // the series in use

  int NbrePoints(int serie) const { return static_cast<int>(XY[static_cast<size_t>(serie)].size()); }
  // false when the series is full.
  bool Ajoute(int serie, TpointEntier p);
  // Nearest point at |dx| + |dy| < ToleranceClic over the series in use, the first met on a tie (lower series, then
  // lower index): {serie, index}.
  std::optional<std::pair<int, int>> PlusProche(TpointEntier p) const;
  // The later points move down one place.
  void Supprime(int serie, int index);
  // false when the series was empty.
  bool Defaire(int serie);
  // Every series emptied, one in use.
  void Raz();
};
