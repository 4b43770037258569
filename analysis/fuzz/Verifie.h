/*
 * Aborts the process as soon as a Fourier record holds a setting out of range, which is how a
 * fuzzer learns that an input broke a reader.
 */
#pragma once
// What any input must leave in the Fourier window's record: every setting within the range the window accepts.
#include <cmath>
#include <cstdlib>

#include "section/SectionFourier.h"

inline void VerifieSectionFourier(const sectionfft::TsectionFourier& s) {
  using namespace sectionfft;
  // The upper bounds of the table indices are excluded, those of the maxima included. PasSonAff
  // and FreqSonMax need isfinite because infinity would pass "> 0"; a NaN fails each comparison by
  // itself. The place's state counts only when a place is present.
  const bool ok = s.ListeY.size() <= static_cast<size_t>(NbreY) && s.graduation >= 0 &&
                  s.graduation < NbreGraduations && s.ordonneeFFT >= 0 && s.ordonneeFFT < NbreOrdonnees &&
                  s.FenetreFFT >= 0 && s.FenetreFFT < NbreFenetres && s.DecadedB >= 0 && s.DecadedB <= DecadesMax &&
                  s.NbreHarmAff >= 0 && s.NbreHarmAff <= NbreHarmAffMax && s.hauteurTemps >= 0 &&
                  s.hauteurTemps <= HauteurMax && s.PasSonCalcul >= 1 && s.PasSonCalcul <= 3 && s.MinidB > 0 &&
                  s.MinidB < 1 && std::isfinite(s.PasSonAff) && s.PasSonAff > 0 && std::isfinite(s.FreqSonMax) &&
                  s.FreqSonMax > 0 && s.PrecisionFFT >= PrecisionMin / 1000.0 &&
                  s.PrecisionFFT <= PrecisionMax / 1000.0 && (!s.place.present || (s.place.etat >= 0 && s.place.etat <= 2));
  if (!ok) std::abort();
}
