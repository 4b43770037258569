/*
 * Stores the values inside the object itself and shifts the signed index, so that -4096 is element
 * 0 and 0 is element 4096.
 */
#pragma once
// One component of an intensity profile: 8,193 values indexed -4096..4096.
#include <array>
#include <cstddef>

namespace grapheu {

inline constexpr int IndiceOptiqueMin = -4096, IndiceOptiqueMax = 4096;
class TvecteurOptique {
public:
  // There is no range check: i must stay within the bounds.
  double& operator[](int i) { return v_[static_cast<size_t>(i - IndiceOptiqueMin)]; }
  double operator[](int i) const { return v_[static_cast<size_t>(i - IndiceOptiqueMin)]; }
  void fill(double x) { v_.fill(x); }
  // Points at index -4096, not at index 0.
  double* data() { return v_.data(); }

private:
  std::array<double, IndiceOptiqueMax - IndiceOptiqueMin + 1> v_{};
};

}  // namespace grapheu
