#pragma once
// A picture of the component layer: rows top-down, 3 bytes per pixel (BGR) or 4 (BGRA), rows packed. The windows
// wrap it in a QImage without copying (Format_BGR888 / Format_ARGB32 on little-endian machines).
#include <cstddef>
#include <cstdint>
#include <vector>

struct TImageAV {
  int Width = 0;
  int Height = 0;
  int BitCount = 24;  // 24 or 32
  std::vector<uint8_t> Pixels;

  int BytesPerPixel() const { return BitCount / 8; }
  int Stride() const { return Width * BytesPerPixel(); }
  // Sets the format and size; the pixels are black (alpha 0) after a change of size or format.
  void Redimensionne(int largeur, int hauteur, int bits) {
    if (largeur == Width && hauteur == Height && bits == BitCount) return;
    Width = largeur;
    Height = hauteur;
    BitCount = bits;
    Pixels.assign(static_cast<size_t>(largeur) * static_cast<size_t>(hauteur) * static_cast<size_t>(bits / 8), 0);
  }
  const uint8_t* Ligne(int y) const { return Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(Stride()); }
  uint8_t* Ligne(int y) { return Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(Stride()); }
};
