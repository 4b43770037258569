// Conversions between pixels, world values and physical values.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/Reglages.h"
#include "model/GrapheVex.h"

namespace {
double versRadian(double angle) { return reglages().AngleEnDegre ? angle * std::numbers::pi / 180 : angle; }
double depuisRadian(double angle) { return reglages().AngleEnDegre ? angle * 180 / std::numbers::pi : angle; }
}  // namespace

// Solves pixel = a * value + b for the value, so a must not be zero. Results are world values: on
// a log axis, 3 stands for 1000.
void TgrapheVex::MondeXY(int xi, int yi, TindiceMonde m, double& xr, double& yr) const {
  if (m < 0 || m > 10) m = 1;
  xr = (xi - monde[0].b) / monde[0].a;
  yr = (yi - monde[m].b) / monde[m].a;
}

void TgrapheVex::MondeRT(int xi, int yi, TindiceMonde m, double& xr, double& yr) const {
  if (m < 0 || m > 10) m = 1;
  MondeXY(xi, yi, m, xr, yr);
  xr = monde[0].VersPhysique(xr);
  yr = monde[m].VersPhysique(yr);
  if (OptionGraphe.contient(OgPolaire)) {
    // Both coordinates are saved first, because xr is overwritten by the angle before the radius
    // is computed.
    const double x = xr, y = yr;
    // the angle of (x, y); on the vertical axis ±π/2
    const double angle = x == 0 ? (y >= 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2) : std::atan2(y, x);
    xr = depuisRadian(angle);
    yr = std::sqrt(x * x + y * y) + zeroPolaire;
  }
}

// Converts in place from physical to world values. A nonpositive abscissa on a log axis becomes
// NaN.
void TgrapheVex::RTversXY(double& xr, double& yr, TindiceMonde m) const {
  if (m < 0 || m > 10) m = 1;
  if (OptionGraphe.contient(OgPolaire)) {
    // A missing radius is drawn at the pole instead of passing NaN on.
    if (std::isnan(yr)) {
      xr = 0;
      yr = 0;
      return;
    }
    const double angle = versRadian(xr);
    // Reverses the offset that MondeRT adds. In degrees, angle 90 and radius 5 with zeroPolaire 2
    // give about (0, 3).
    const double r = yr - zeroPolaire;
    xr = std::cos(angle) * r;
    yr = std::sin(angle) * r;
    return;
  }
  const Tmonde& m0 = monde[0];
  if (m0.Graduation == gLog) xr = xr > 0 ? std::log10(xr) : NAN;
  else if (m0.Graduation == gInv) xr = 1 / xr;
  yr = monde[m].VersMonde(yr);
}

// xr and yr are by-value copies, so the conversion does not alter the caller's numbers.
void TgrapheVex::WindowRT(double xr, double yr, TindiceMonde m, int& xi, int& yi) const {
  if (m < 0 || m > 10) m = 1;
  RTversXY(xr, yr, m);
  xi = monde[0].affecteEntier(xr);
  yi = monde[m].affecteEntier(yr);
}

// Expects world values, already converted; passing physical ones would skip the logarithm or
// inverse.
void TgrapheVex::WindowXY(double xr, double yr, TindiceMonde m, int& xi, int& yi) const {
  if (m < 0 || m > 10) m = 1;
  xi = monde[0].affecteEntier(xr);
  yi = monde[m].affecteEntier(yr);
}

// Repeats the abscissa conversion of RTversXY without its polar case, since an abscissa alone
// cannot give a polar position.
int TgrapheVex::WindowX(double xr) const {
  const Tmonde& m0 = monde[0];
  if (m0.Graduation == gLog) xr = xr > 0 ? std::log10(xr) : NAN;
  else if (m0.Graduation == gInv) xr = 1 / xr;
  return m0.affecteEntier(xr);
}

// Computes the pixel directly from a and b. On false, xi and yi are left unchanged.
bool TgrapheVex::PixelLibre(double xr, double yr, TindiceMonde m, int& xi, int& yi) const {
  if (m < 0 || m > 10) m = 1;
  RTversXY(xr, yr, m);
  constexpr double limite = 1e6;
  const double px = monde[0].a * xr + monde[0].b, py = monde[m].a * yr + monde[m].b;
  if (!std::isfinite(px) || !std::isfinite(py)) return false;
  // Clamping comes before the cast because converting a double beyond the range of int is
  // undefined: 3e9 becomes 1000000.
  xi = static_cast<int>(std::nearbyint(std::clamp(px, -limite, limite)));
  yi = static_cast<int>(std::nearbyint(std::clamp(py, -limite, limite)));
  return true;
}
