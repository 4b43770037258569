#pragma once
// Colours as 32-bit values with red in the low byte, then green, then blue; and their hue, luminance and
// saturation on the 0..240 scale the indicator colours are mixed in.
#include <cstdint>

using TColor = uint32_t;

constexpr TColor RGB(int r, int g, int b) {
  return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// Hue 0..240 (160 for greys, whose hue is undefined), luminance and saturation 0..240.
void ColorRGBToHLS(TColor couleur, uint16_t& h, uint16_t& l, uint16_t& s);
// Any hue is taken modulo 240; luminance and saturation are kept within 0..240.
TColor ColorHLSToRGB(int h, int l, int s);
