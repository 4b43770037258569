#pragma once
// The extract of a sound the sound window hands over: its zoom by powers of two, the decimation step that keeps a
// page within 1,048,576 rows at a rate the Fourier window can use, and the texts shown beside the plots.
#include <cstdint>
#include <string>

namespace son {

inline constexpr int LignesMax = 1048576;

struct Tdecimation {
  int pasVex = 1;
  uint32_t frequence = 0;  // rate handed over, Hz
  bool accepte = true;     // a rate the Fourier window knows
};
// For the extract debut..fin (sample indices) of a sound sampled at freqEch Hz.
Tdecimation Decimation(uint32_t freqEch, int32_t debut, int32_t fin);

// Smallest power of two not below n div largeur (1 for an empty plot).
int PasTrace(int32_t n, int largeur);

// The zoom arrows on the extract debut..fin of a sound of n samples; false when the arrow does nothing.
bool ZoomAgrandit(int32_t& debut, int32_t& fin, int32_t n);  // right arrow: a wider extract
bool ZoomReduit(int32_t& debut, int32_t& fin);                 // left arrow: a narrower one

// "Durée=" + seconds with two decimals + " s", in the user's decimal separator.
std::string TexteDuree(double secondes);
// The play position: seconds with one decimal + " s".
std::string TextePosition(double secondes);
std::string TexteFrequence(uint32_t freqEch);        // "Fech=44100 Hz"
std::string TexteFrequenceVex(const Tdecimation& d);  // "FeVex=22050 Hz", " ?!" after a rate not accepted

}  // namespace son
