#include "acquisition/son/MondeGrapheu.h"

#include <algorithm>
#include <cmath>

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
  pixel = static_cast<int>(std::nearbyint(std::clamp(p, -Borne, Borne)));
}

void Tmonde::ToReal(int pixel, double& valeur) const { valeur = (pixel - b) / a; }

int DimPointEcran(int largeurEcran) { return std::max(largeurEcran / 256, 5); }

void EnveloppeColonnes(const float* echantillons, int64_t debut, int64_t k, int colonnes, float* mins, float* maxs) {
  const float* s = echantillons + debut;
  for (int c = 0; c < colonnes; ++c, s += k) {
    float mi = s[0], ma = s[0];
    for (int64_t j = 1; j < k; ++j) {
      mi = std::min(mi, s[j]);
      ma = std::max(ma, s[j]);
    }
    mins[c] = mi;
    maxs[c] = ma;
  }
}

}  // namespace grapheu
