#include "text/ParamAnimation.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// round() of a step quotient, halves to even, kept inside the range that matters (below 2 or above 8192)
int nombrePas(double q) {
  if (q > PasSliderMax) return PasSliderMax + 1;
  if (q < 2) return std::nearbyint(q) >= 2 ? 2 : 1;
  return static_cast<int>(std::nearbyint(q));
}
}  // namespace

void TparamAnimation::init() {
  nomA.clear();
  codeA = 255;
  ValeurA = DebutA = FinA = PasA = NaN;
  Active = VariationLog = Ainitialiser = false;
}

int TparamAnimation::sliderMaxValue() {
  int pas;
  if (VariationLog) {
    double q = std::log10(FinA / DebutA) / std::log10(PasA);
    if (!std::isfinite(q)) {
      PasA = std::pow(10.0, std::log10(FinA / DebutA) / 16);
      if (PasA == 1 && std::isfinite(DebutA) && DebutA != 0) {
        // start and end equal: a decade from the start
        FinA = DebutA * 10;
        PasA = std::pow(10.0, 1.0 / 16);
      } else if (!std::isfinite(PasA) || PasA == 1) {
        DebutA = 1;
        FinA = 10;
        PasA = std::pow(10.0, 1.0 / 16);
      }
      return 16;
    }
    pas = nombrePas(q);
  } else {
    double q = (FinA - DebutA) / PasA;
    if (!std::isfinite(q)) {
      PasA = (FinA - DebutA) / 16;
      if (PasA == 0 || !std::isfinite(PasA)) {
        if (!std::isfinite(DebutA)) DebutA = 0;
        FinA = DebutA + 1;
        PasA = 0.0625;
      }
      return 16;
    }
    pas = nombrePas(q);
  }
  if (pas < 2) {
    // also in exponential mode, where a factor below 1 would give a negative count
    if (std::fabs(DebutA) < 1e-9) DebutA = 1e-9;
    if (VariationLog) {
      FinA = DebutA * 2;
      PasA = std::sqrt(2.0);
    } else {
      PasA = std::fabs(DebutA);
      FinA = DebutA + PasA;
    }
    return 2;
  }
  if (pas > PasSliderMax) {
    PasA = VariationLog ? std::pow(FinA / DebutA, 1.0 / PasSliderMax) : (FinA - DebutA) / PasSliderMax;
    return PasSliderMax;
  }
  return pas;
}

bool TparamAnimation::EntierPositif(const std::string& ligne) {
  size_t i = ligne.find_first_not_of(" \t");
  if (i == std::string::npos) return false;
  if (ligne[i] == '+') ++i;
  long long n = 0;
  auto [fin, ec] = std::from_chars(ligne.data() + i, ligne.data() + ligne.size(), n);
  return ec == std::errc() && n > 0;
}

void TparamAnimation::OrdonneBornes() {
  if (DebutA > FinA) std::swap(DebutA, FinA);  // false when either is NaN
}
