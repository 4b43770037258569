/*
 * Works out which samples of a sound are shown or handed over, and words the result. The
 * decimation picks a step from the length of the extract, then adjusts it to a rate in the
 * accepted lists where it can. Both zooms rebuild the extract around its midpoint with a power of
 * two as half-width, and change their arguments only when they return true.
 */
#include "acquisition/son/SelectionSon.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "base/Reglages.h"

namespace son {

namespace {
int32_t PuissanceDeuxAuMoins(int64_t w) {
  int64_t h = 1;
  while (h < w) h *= 2;
  // Capped at 2^30, the largest power of two an int32_t holds; w of 1 or less gives 1.
  return static_cast<int32_t>(std::min<int64_t>(h, INT32_MAX / 2 + 1));
}
int32_t PuissanceDeuxAuPlus(int64_t w) {
  int64_t h = 1;
  while (h * 2 <= w) h *= 2;
  return static_cast<int32_t>(h);
}
bool Parmi(uint32_t x, std::initializer_list<uint32_t> l) { return std::find(l.begin(), l.end(), x) != l.end(); }
}  // namespace

Tdecimation Decimation(uint32_t freqEch, int32_t debut, int32_t fin) {
  Tdecimation d;
  // The + 1 keeps the rows within LignesMax and the step nonzero for the division below.
  d.pasVex = std::max(fin - debut, 0) / LignesMax + 1;
  d.frequence = freqEch / static_cast<uint32_t>(d.pasVex);
  if (Parmi(freqEch, {44100, 22050, 11025})) {
    d.accepte = Parmi(d.frequence, {44100, 22050, 11025});
    // Falls back to a larger step, so the row limit still holds. At 44100 Hz a span of 3,000,000
    // gives step 3 and 14700 Hz, which becomes step 4 and 11025 Hz.
    if (!d.accepte && d.frequence > 11025) {
      d.frequence = 11025;
      d.pasVex = static_cast<int>(freqEch / 11025);
      d.accepte = true;
    }
  } else if (Parmi(freqEch, {8000, 12000, 16000, 24000, 32000, 48000})) {
    d.accepte = Parmi(d.frequence, {8000, 12000, 16000, 24000, 32000}) || freqEch == 48000;
    if (!d.accepte && d.frequence > 8000) {
      d.frequence = 8000;
      d.pasVex = static_cast<int>(freqEch / 8000);
      d.accepte = true;
    }
  }
  return d;
}

int PasTrace(int32_t n, int largeur) { return largeur > 0 ? PuissanceDeuxAuMoins(n / largeur) : 1; }

bool ZoomAgrandit(int32_t& debut, int32_t& fin, int32_t n) {
  if (debut <= 0 || fin >= n - 1) return false;
  const int64_t m = (static_cast<int64_t>(debut) + fin) / 2;
  // Half the new width is at least the old width: 1000..1600 has midpoint 1300 and h = 1024,
  // giving 276..2324 unless an end of the sound cuts it.
  const int64_t h = PuissanceDeuxAuMoins(fin - debut);
  debut = static_cast<int32_t>(std::max<int64_t>(0, m - h));
  fin = static_cast<int32_t>(std::min<int64_t>(n - 1, m + h));
  return true;
}

bool ZoomReduit(int32_t& debut, int32_t& fin) {
  const int32_t w = fin - debut;
  if (w <= 512) return false;
  const int32_t m = static_cast<int32_t>((static_cast<int64_t>(debut) + fin) / 2);
  // The new width 2h is at most half the old one: 276..2324 gives h = 512, hence 788..1812.
  const int32_t h = PuissanceDeuxAuPlus(w) / 4;
  debut = m - h;
  fin = m + h;
  return true;
}

namespace {
// Seconds in fixed notation, in the user's decimal separator.
std::string Secondes(double secondes, int decimales) {
  std::array<char, 64> b{};
  auto r = std::to_chars(b.data(), b.data() + b.size(), std::isfinite(secondes) ? secondes : 0.0,
                         std::chars_format::fixed, decimales);
  std::string t(b.data(), r.ptr);
  // to_chars writes a point whatever the locale, so the user's separator is put in afterwards.
  std::replace(t.begin(), t.end(), '.', reglages().SeparateurDecimal);
  return t + " s";
}
}  // namespace

std::string TexteDuree(double secondes) { return "Durée=" + Secondes(secondes, 2); }

std::string TextePosition(double secondes) { return Secondes(secondes, 1); }

std::string TexteFrequence(uint32_t freqEch) { return "Fech=" + std::to_string(freqEch) + " Hz"; }

std::string TexteFrequenceVex(const Tdecimation& d) {
  return "FeVex=" + std::to_string(d.frequence) + " Hz" + (d.accepte ? "" : " ?!");
}

}  // namespace son
