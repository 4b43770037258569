/*
 * Provides range searches, checked rounding, copying and integer powers for data columns. The
 * range searches start from a usable value and skip missing ones, and isEntier relies on
 * ArrondiEntier for its bounds check.
 */
#include "numeric/Vecteur.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

void MinMaxVecteur(const TVecteur& V, double& max, double& min, int debut, int fin) {
  const int taille = static_cast<int>(std::min<size_t>(V.size(), std::numeric_limits<int>::max()));
  if (taille == 0) {
    max = min = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  // fin is clipped first because it is the upper bound for debut, which guarantees debut <= fin.
  fin = std::clamp(fin, 0, taille - 1);
  debut = std::clamp(debut, 0, fin);
  while (debut < fin && isReelInvalide(V[debut])) ++debut;
  max = min = V[debut];
  for (int i = debut + 1; i <= fin; ++i) {
    const double v = V[i];
    if (isReelInvalide(v)) continue;
    if (v > max) max = v;
    else if (v < min) min = v;
  }
}

void MinMaxTableau(const double* valeurs, int n, double& min, double& max) {
  int i = 0;
  while (i < n && std::isnan(valeurs[i])) ++i;
  if (i >= n) {
    min = max = 0.0;
    return;
  }
  min = max = valeurs[i];
  for (++i; i < n; ++i) {
    const double v = valeurs[i];
    if (v > max) max = v;       // NaN fails both tests
    else if (v < min) min = v;
  }
}

bool ArrondiEntier(double x, int32_t& n) {
  const double r = std::nearbyint(x);
  // The test precedes the cast because converting an out-of-range double is undefined; its negated
  // form also rejects NaN.
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) {
    n = 0;
    return false;
  }
  n = static_cast<int32_t>(r);
  return true;
}

bool isEntier(double x, int32_t& n) {
  if (std::isnan(x)) {
    n = 0;
    return true;
  }
  if (!ArrondiEntier(x, n)) n = x > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
  return std::fabs(x - n) < 1e-6;
}

void CopieValeurs(TVecteur& dest, const TVecteur& src) {
  if (dest.size() < src.size()) dest.resize(src.size());
  // memmove tolerates dest and src being the same column.
  if (!src.empty()) std::memmove(dest.data(), src.data(), src.size() * sizeof(double));
}

double PuissanceEntiereReel(double x, int n) {
  // Most significant bit first: the same products as the recursive squaring y(n) = y(n div 2)^2 (·x when odd).
  const bool inverse = n < 0;
  uint32_t m = inverse ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
  double y = 1.0;
  // For n = 5 (binary 101) y goes x, x², then x⁴·x. With n = 0 the first bit is -1, so the loop is
  // skipped and y stays 1.
  for (int bit = 31 - std::countl_zero(m); bit >= 0; --bit) {
    y *= y;
    if ((m >> bit) & 1u) y *= x;
  }
  return inverse ? 1.0 / y : y;
}

int PuissanceDeuxInf(int n) {
  if (n <= 0) return 0;
  // Comparing with n / 2 avoids overflow in the doubling: n = 10 gives 1, 2, 4, 8 and stops.
  int p = 1;
  while (p <= n / 2) p *= 2;
  return p;
}

int PuissanceDeuxSup(int n) {
  if (n <= 0 || n > (1 << 30)) return 0;
  int p = 1;
  while (p < n) p *= 2;
  return p;
}
