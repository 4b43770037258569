// The light intensity profile, angle and distance over random picture sizes, handles, band widths, scale modes
// and gamma: no read outside the picture, no overflow.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "acquisition/intensite/calcul/PoigneesOptique.h"
#include "acquisition/intensite/calcul/ProfilOptique.h"

namespace {
// Hands out the input as numbers. Once it runs dry entier gives 0 and petit therefore mini, so a
// short input still runs through to the end.
struct Lecteur {
  const uint8_t* d;
  size_t n;
  int32_t entier() {
    int32_t v = 0;
    // With fewer than 4 bytes left, the rest of v stays 0.
    const size_t k = n < 4 ? n : 4;
    std::memcpy(&v, d, k);
    d += k;
    n -= k;
    return v;
  }
  int petit(int mini, int maxi) {
    const int64_t e = entier();
    // The addition and second modulo lift negative remainders: petit(-2, 130) has 133 values, and
    // e = -1 gives 132, hence 130.
    return static_cast<int>(mini + (e % (maxi - mini + 1) + (maxi - mini + 1)) % (maxi - mini + 1));
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Lecteur l{data, size};
  const int w = l.petit(1, 300), h = l.petit(1, 300);
  // exactly the picture's bytes: ASan sees any read past them
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 3);
  // The bytes still unread vary the pixels without being consumed; the same ones then give the
  // handles and settings. The l.n test avoids a modulo by zero.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 37 + (l.n ? l.d[i % l.n] : 0));
  const optique::TimageRGB im{pixels.data(), w, h, static_cast<ptrdiff_t>(w) * 3};
  optique::TparamProfil p;
  auto point = [&] { return optique::TpointI{l.petit(-5000, 5000), l.petit(-5000, 5000)}; };
  p.O = point();
  p.D = point();
  p.echelleO = point();
  p.echelleA = point();
  p.type = static_cast<optique::TtypeEchelle>(l.petit(0, 2));
  p.moyenneI = l.petit(-2, 130);
  p.calculLuminance = l.petit(0, 4);
  p.echelle = optique::LitEchelle(p.type, l.petit(0, 3), "2.5", "0.5", "1");
  // Gamma is set after LitEchelle, whose result replaces the whole scale; it ranges from 1.00 to
  // 3.00.
  p.echelle.Gamma = l.petit(100, 300) / 100.0;
  auto prof = std::make_unique<optique::TprofilOptique>();
  optique::CalculeProfil(im, p, *prof);
  (void)optique::TexteTransfertOptique("p", *prof, {true, true, true, true}, p.type, "f");
  (void)optique::AngleDegres(p.O, p.D, p.echelleO);
  (void)optique::TexteDistance(p.O, p.D, prof->pixel, true);
  optique::TpoigneesOptique P;
  P.Initialise(w, h);
  (void)P.Deplace(static_cast<optique::TstyleDragOptique>(l.petit(0, 7)), point(), point(), l.petit(0, 1) == 1,
                  {w, h, w, h, l.petit(0, 30), l.petit(0, 30)});
  return 0;
}
