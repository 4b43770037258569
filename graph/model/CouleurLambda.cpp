// The colour of a wavelength, and the sonagram read under the mouse.
#include <algorithm>
#include <cmath>

#include "model/GrapheVex.h"

TColor LambdaVersCouleur(double lambda) {
  if (std::isnan(lambda)) return couleurs::noir;
  // Values under 1 are scaled by 1000, so 0.55 and 550 give the same colour.
  if (lambda < 1) lambda *= 1000;
  const double c = std::nearbyint(lambda);
  if (!(c >= 380 && c <= 800)) return couleurs::noir;
  double r = 0, v = 0, b = 0;
  if (c <= 440) r = (440 - lambda) / 60, b = 1;
  else if (c <= 490) v = (lambda - 440) / 50, b = 1;
  else if (c <= 510) v = 1, b = (510 - lambda) / 20;
  else if (c <= 580) r = (lambda - 510) / 70, v = 1;
  else if (c <= 645) r = 1, v = (645 - lambda) / 65;
  else r = 1;
  double facteur = 1;
  // Dims both ends of the spectrum: the factor is 0.3 at 380 and at 780, and 1 at 420 and 700.
  if (lambda > 700) facteur = 0.3 + 0.7 * (780 - c) / 80;
  else if (lambda < 420) facteur = 0.3 + 0.7 * (c - 380) / 40;
  auto composante = [&](double x) {
    // The inner max keeps the base of the fractional power non-negative.
    const double y = std::nearbyint(255 * std::pow(std::max(facteur * x, 0.0), 0.8));
    return static_cast<int>(std::clamp(std::isfinite(y) ? y : 0.0, 0.0, 255.0));
  };
  return RGB(composante(r), composante(v), composante(b));
}

// Converts a time and a frequency into a column and a bin of the sonagram, then refines the
// frequency on the strongest nearby bin.
bool TgrapheVex::getIndexSonagramme(double t, double f, int& it, int& iF, double& freq) const {
  const TCourbe* c = courbes.Count() > 0 ? courbes[0] : nullptr;
  const TEtatSonagramme* s = sonagramme;
  if (!c || !c->valX || !c->valY || !s || s->DeltaFreqSon <= 0) return false;
  const TVecteur& X = *c->valX;
  const TVecteur& F = *c->valY;
  const int C = s->NbreLignesSon, S = s->PasEchantillonsSon;
  const int64_t fin = static_cast<int64_t>(C) * S;
  if (C < 1 || S < 1 || fin >= static_cast<int64_t>(X.size()) || X.empty()) return false;
  const double duree = X[static_cast<size_t>(fin)] - X[0];
  // A zero duration gives an infinity or NaN here, which the negated range test below rejects.
  const double colonne = std::nearbyint(C * (t - X[0]) / duree);
  const double nbR = std::nearbyint(FreqMaxSon / s->DeltaFreqSon);
  const int nbMax = std::min<int>(static_cast<int>(F.size()) - 1, TailleSonagramme - 1);
  if (!(colonne >= 0 && colonne < C) || !(nbR >= 1 && nbR <= nbMax)) return false;
  const int nb = static_cast<int>(nbR);
  const double bin = std::nearbyint(nb * f / F[nb]);
  if (!(bin >= 1 && bin <= nb)) return false;
  it = static_cast<int>(colonne);
  iF = static_cast<int>(bin);
  freq = F[iF];
  const size_t ligne = static_cast<size_t>(it) * TailleSonagramme;
  if (ligne + TailleSonagramme > s->Sonagramme.size()) return false;
  float meilleur = s->Sonagramme[ligne + iF];
  // Looks up to three bins either side for a stronger value. Only freq follows the peak: with iF
  // at 40 and the maximum at 42, iF stays 40 and freq is F[42]. Ties keep the nearer bin.
  for (int d = 1; d <= 3; ++d)
    for (int k : {iF + d, iF - d})
      if (k >= 1 && k < nb && s->Sonagramme[ligne + k] > meilleur) {
        meilleur = s->Sonagramme[ligne + k];
        freq = F[k];
      }
  return true;
}
