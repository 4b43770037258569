/*
 * Computes a time-frequency map by moving a Hamming-windowed segment along the signal and storing
 * the magnitudes of a 1024-point transform per line. The settings fix the line step and the
 * segment length; long segments are decimated to fit the transform. A second pass divides by the
 * largest magnitude of the whole map, so lines stay comparable.
 */
#include "signal/Sonagramme.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/Reglages.h"
#include "signal/Fft.h"

void CalculSonagramme(int n, const TVecteur& y, double fe, TEtatSonagramme& s) {
  n = std::min(n, static_cast<int>(y.size()));
  TReglagesCalcul& R = reglages();
  const double pas = R.PasSonagramme * fe;
  if (n < 2 || !(fe > 0) || !std::isfinite(pas) || pas > 1e9) return;
  if (s.Sonagramme.empty()) s.Sonagramme.assign(static_cast<size_t>(TailleSonagramme) * TailleSonagramme, 0.0f);
  constexpr int Nfft = 1024;
  PrepareTablesFFT(Nfft);
  if (R.FreqMaxSonagramme > fe / 2) R.FreqMaxSonagramme = fe / 2;
  s.PasEchantillonsSon = std::max(32, static_cast<int>(std::nearbyint(pas)));
  s.LignesParBlocSon = std::clamp(Nfft / s.PasEchantillonsSon, 1, 8);
  const long long S = static_cast<long long>(std::clamp(R.FacteurSonagramme, 1, 3)) * s.PasEchantillonsSon;
  // D is the smallest decimation that leaves L below 1024: S = 3000 gives D = 3 and L = 1000,
  // while S = 1024 already gives D = 2 and L = 512.
  const long long D = S / Nfft + 1;
  const int L = static_cast<int>(S / D);
  s.Decimation = static_cast<int>(D);
  s.LongueurSegment = L;
  // Rows from NbreLignesSon on are not cleared and may hold an earlier sonagram; readers must stop
  // at this count.
  s.NbreLignesSon = std::min((n - 1) / s.PasEchantillonsSon, Nfft);
  std::vector<double> w(L);
  for (int j = 0; j < L; ++j) w[j] = 0.54 - 0.46 * std::cos(2.0 * std::numbers::pi * j / L);
  const TEtatFFT& e = etatFFT();
  TVecteur re(Nfft), im(Nfft);
  float maximum = 0.0f;
  for (int i = 0; i < s.NbreLignesSon; ++i) {
    const long long debut = static_cast<long long>(i) * s.PasEchantillonsSon;
    // Rounded up: the decimated samples left before n. Near the end of the signal the rest of the
    // segment stays zero.
    const int nb = static_cast<int>(std::min<long long>(L, (n - debut + D - 1) / D));
    std::fill(re.begin(), re.end(), 0.0);
    std::fill(im.begin(), im.end(), 0.0);
    for (int j = 0; j < nb; ++j) re[e.IndexBits[j]] = y[debut + j * D] * w[j];
    TransformeeFourier(Nfft, re, im, false);
    float* ligne = s.Sonagramme.data() + static_cast<size_t>(i) * TailleSonagramme;
    for (int k = 0; k < 512; ++k) {
      ligne[k] = static_cast<float>(std::hypot(re[k], im[k]));
      // Column 0, the constant component, is kept out of the maximum and of the scaling, so an
      // offset does not flatten the other columns.
      if (k > 0 && ligne[k] > maximum) maximum = ligne[k];
    }
  }
  // line spacing fe/(1024·D), whatever floor the line step met
  s.DeltaFreqSon = fe / (Nfft * static_cast<double>(D));
  if (maximum > 0)
    for (int i = 0; i < s.NbreLignesSon; ++i) {
      float* ligne = s.Sonagramme.data() + static_cast<size_t>(i) * TailleSonagramme;
      for (int k = 1; k < 512; ++k) ligne[k] /= maximum;
    }
  etatFFT().TailleFFTPrete = 0;
}
