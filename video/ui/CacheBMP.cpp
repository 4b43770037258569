#include "video/ui/CacheBMP.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "video/av/ImageAV.h"

namespace {
void Ecrit16(uint8_t*& p, uint32_t v) {
  *p++ = static_cast<uint8_t>(v);
  *p++ = static_cast<uint8_t>(v >> 8);
}
void Ecrit32(uint8_t*& p, uint32_t v) {
  Ecrit16(p, v & 0xFFFF);
  Ecrit16(p, v >> 16);
}
}  // namespace

bool EcritBMP24(const std::string& nom, const TImageAV& image) {
  const int l = image.Width, h = image.Height, octets = image.BytesPerPixel();
  if (l <= 0 || h <= 0 || (octets != 3 && octets != 4) ||
      image.Pixels.size() < static_cast<size_t>(image.Stride()) * static_cast<size_t>(h))
    return false;
  const size_t ligne = (static_cast<size_t>(l) * 3 + 3) & ~size_t{3};
  const size_t taillePixels = ligne * static_cast<size_t>(h);
  constexpr size_t entete = 14 + 40;
  if (entete + taillePixels > 0xFFFFFFFFu) return false;
  // one buffer for the whole file, kept between frames: a single write per frame
  static std::vector<uint8_t> tampon;
  tampon.resize(entete + taillePixels);
  uint8_t* p = tampon.data();
  *p++ = 'B';
  *p++ = 'M';
  Ecrit32(p, static_cast<uint32_t>(entete + taillePixels));
  Ecrit32(p, 0);
  Ecrit32(p, entete);
  Ecrit32(p, 40);
  Ecrit32(p, static_cast<uint32_t>(l));
  Ecrit32(p, static_cast<uint32_t>(h));  // positive: bottom-up rows
  Ecrit16(p, 1);
  Ecrit16(p, 24);
  Ecrit32(p, 0);  // no compression
  Ecrit32(p, static_cast<uint32_t>(taillePixels));
  Ecrit32(p, 2835);  // 72 dpi
  Ecrit32(p, 2835);
  Ecrit32(p, 0);
  Ecrit32(p, 0);
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = image.Ligne(h - 1 - y);
    uint8_t* d = tampon.data() + entete + static_cast<size_t>(y) * ligne;
    std::memset(d + static_cast<size_t>(l) * 3, 0, ligne - static_cast<size_t>(l) * 3);
    if (octets == 3) {
      std::memcpy(d, s, static_cast<size_t>(l) * 3);
    } else {
      for (int x = 0; x < l; ++x, s += 4, d += 3) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
      }
    }
  }
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(nom.c_str(), "wb"), &std::fclose);
  if (!f) return false;
  const bool ecrit = std::fwrite(tampon.data(), 1, tampon.size(), f.get()) == tampon.size();
  return std::fclose(f.release()) == 0 && ecrit;
}
