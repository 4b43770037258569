/*
 * Maps world values to pixels and back for the light plots, and reduces a run of samples to one
 * smallest and one largest value per pixel column. Both directions of the map share a and b, so a
 * must be nonzero before a pixel is turned back into a value.
 */
#include "acquisition/son/MondeGrapheu.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace grapheu {

int dimPointEcran = 5;

void Tmonde::ToScreen(double valeur, int& pixel) const {
  const double p = valeur * a + b;
  if (!std::isfinite(p)) {
    pixel = -1;
    return;
  }
  // far beyond any screen, but still drawn on the right side
  constexpr double Borne = 1e9;
  // The clamp must come before the cast: converting a double outside the int range is undefined.
  pixel = static_cast<int>(std::nearbyint(std::clamp(p, -Borne, Borne)));
}

void Tmonde::ToReal(int pixel, double& valeur) const { valeur = (pixel - b) / a; }

int DimPointEcran(int largeurEcran) { return std::max(largeurEcran / 256, 5); }

void EnveloppeColonnes(const float* echantillons, int64_t debut, int64_t k, int colonnes, float* mins, float* maxs) {
  const float* s = echantillons + debut;
  for (int c = 0; c < colonnes; ++c, s += k) {
    // The first sample seeds both extremes, so k must be at least 1. With k = 20 the vector code
    // takes samples 0 to 15 and the scalar loop the last four.
    float mi = s[0], ma = s[0];
    int64_t j = 1;
#if defined(__SSE2__)
    // a repaint scans every sample of the sound: eight lanes at a time
    if (k >= 8) {
      __m128 mi0 = _mm_loadu_ps(s), mi1 = _mm_loadu_ps(s + 4), ma0 = mi0, ma1 = mi1;
      for (j = 8; j + 8 <= k; j += 8) {
        const __m128 a = _mm_loadu_ps(s + j), b = _mm_loadu_ps(s + j + 4);
        mi0 = _mm_min_ps(mi0, a);
        ma0 = _mm_max_ps(ma0, a);
        mi1 = _mm_min_ps(mi1, b);
        ma1 = _mm_max_ps(ma1, b);
      }
      alignas(16) float lo[4], hi[4];
      _mm_store_ps(lo, _mm_min_ps(mi0, mi1));
      _mm_store_ps(hi, _mm_max_ps(ma0, ma1));
      mi = std::min({lo[0], lo[1], lo[2], lo[3]});
      ma = std::max({hi[0], hi[1], hi[2], hi[3]});
    }
#endif
    for (; j < k; ++j) {
      mi = std::min(mi, s[j]);
      ma = std::max(ma, s[j]);
    }
    mins[c] = mi;
    maxs[c] = ma;
  }
}

}  // namespace grapheu
