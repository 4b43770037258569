/*
 * Converts packed colours to hue, luminance and saturation and back, in integers only. The halves
 * added before the divisions make them round rather than truncate, and both directions must keep
 * the same scale constants. Pure red (255, 0, 0) becomes hue 0, luminance 120, saturation 240, and
 * returns as 255, 0, 0.
 */
#include "indicateur/Hls.h"

#include <algorithm>

// Integer arithmetic on the 0..240 scale, rounded as the desktop's own colour dialogs do, so that a colour
// converted there and back comes out the same.
namespace {
constexpr int HlsMax = 240;
constexpr int RgbMax = 255;
constexpr int HueIndefinie = HlsMax * 2 / 3;

// One channel along the hue circle: it climbs from n1 to n2 over 0..40, holds n2 to 120, falls
// back by 160, then stays at n1. One wrap is enough because callers shift a hue of 0..239 by at
// most 80.
int HueVersRgb(int n1, int n2, int hue) {
  if (hue < 0) hue += HlsMax;
  if (hue > HlsMax) hue -= HlsMax;
  if (hue < HlsMax / 6) return n1 + ((n2 - n1) * hue + HlsMax / 12) / (HlsMax / 6);
  if (hue < HlsMax / 2) return n2;
  if (hue < HlsMax * 2 / 3) return n1 + ((n2 - n1) * (HlsMax * 2 / 3 - hue) + HlsMax / 12) / (HlsMax / 6);
  return n1;
}
}  // namespace

void ColorRGBToHLS(TColor couleur, uint16_t& h, uint16_t& l, uint16_t& s) {
  const int r = couleur & 0xFF, g = (couleur >> 8) & 0xFF, b = (couleur >> 16) & 0xFF;
  const int cMax = std::max({r, g, b}), cMin = std::min({r, g, b});
  const int lum = ((cMax + cMin) * HlsMax + RgbMax) / (2 * RgbMax);
  l = static_cast<uint16_t>(lum);
  if (cMax == cMin) {
    s = 0;
    h = HueIndefinie;
    return;
  }
  // Greys have already returned, so neither ecart nor somme can be zero in the divisions below.
  const int somme = cMax + cMin, ecart = cMax - cMin;
  if (lum <= HlsMax / 2) s = static_cast<uint16_t>((ecart * HlsMax + somme / 2) / somme);
  else s = static_cast<uint16_t>((ecart * HlsMax + (2 * RgbMax - somme) / 2) / (2 * RgbMax - somme));
  const int dr = ((cMax - r) * (HlsMax / 6) + ecart / 2) / ecart;
  const int dg = ((cMax - g) * (HlsMax / 6) + ecart / 2) / ecart;
  const int db = ((cMax - b) * (HlsMax / 6) + ecart / 2) / ecart;
  int hue;
  if (r == cMax) hue = db - dg;
  else if (g == cMax) hue = HlsMax / 3 + dr - db;
  else hue = HlsMax * 2 / 3 + dg - dr;
  if (hue < 0) hue += HlsMax;
  if (hue > HlsMax) hue -= HlsMax;
  h = static_cast<uint16_t>(hue);
}

TColor ColorHLSToRGB(int h, int l, int s) {
  // The remainder of a negative number is negative, hence the second step: -10 gives 230.
  h = ((h % HlsMax) + HlsMax) % HlsMax;
  l = std::clamp(l, 0, HlsMax);
  s = std::clamp(s, 0, HlsMax);
  if (s == 0) {
    int v = l * RgbMax / HlsMax;
    return RGB(v, v, v);
  }
  int m2 = l <= HlsMax / 2 ? (l * (HlsMax + s) + HlsMax / 2) / HlsMax : l + s - (l * s + HlsMax / 2) / HlsMax;
  int m1 = 2 * l - m2;
  auto composante = [&](int hue) {
    return std::clamp((HueVersRgb(m1, m2, hue) * RgbMax + HlsMax / 2) / HlsMax, 0, RgbMax);
  };
  return RGB(composante(h + HlsMax / 3), composante(h), composante(h - HlsMax / 3));
}
