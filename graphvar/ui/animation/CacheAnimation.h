#pragma once
// The frames of a parameter animation kept in graph 1 (its courbesAnim), keyed by the page and the slider
// positions: a frame seen again comes back as copies of arrays instead of a recomputation of the page. The cache
// holds a fixed number of bytes; when a new frame would pass it, the frames used least recently go first.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "model/Courbe.h"
#include "model/ListesGraphe.h"

// Bytes the frames of a graph may hold together.
inline constexpr std::size_t BudgetCacheAnimation = std::size_t{256} << 20;
// Curves a frame has room for (curve indices 0..10 of the graph); a graph with more is not cached.
inline constexpr int CourbesParFrame = 11;

using TcleAnimation = std::array<int, 13>;

class TcacheAnimation {
public:
  explicit TcacheAnimation(TlisteProprietaire<TcourbeAnim>& frames) : frames_(frames) {}
  // The frame of this page and these positions (slots 0..n-1 compared), marked as just used; nullptr when none.
  TcourbeAnim* Cherche(int page, const TcleAnimation& cle, int n);
  // Keeps the frame, dropping the least recently used ones to stay within budget; false (frame dropped) when it
  // alone is larger than the budget.
  bool Range(std::unique_ptr<TcourbeAnim> frame, std::size_t budget);
  // Bytes of the frames kept.
  std::size_t Octets() const;
  static std::size_t Octets(const TcourbeAnim& frame);

private:
  TlisteProprietaire<TcourbeAnim>& frames_;
  static uint64_t horloge_;
};
