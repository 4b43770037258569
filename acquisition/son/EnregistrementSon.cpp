/*
 * Computes the mode line, the input level and the length of the end of a recording from plain
 * values, with the peak's history as the only state. Regle sets the history's length, then Ajoute
 * takes the result of NiveauTampon for each buffer.
 */
#include "acquisition/son/EnregistrementSon.h"

#include <algorithm>
#include <cstdlib>

namespace son {

std::string TexteMode(const TmodeSon& m) {
  return std::to_string(m.frequence) + " Hz " + std::to_string(m.bits) + " bits";
}

int LigneParDefaut(const std::vector<TmodeSon>& modes, uint32_t freqEch, int nbits, int indexMode) {
  if (modes.empty()) return -1;
  for (std::size_t k = 0; k < modes.size(); ++k)
    if (modes[k].frequence == freqEch && modes[k].bits == nbits) return static_cast<int>(k);
  const int n = static_cast<int>(modes.size());
  return indexMode >= 0 && indexMode < n ? indexMode : n - 1;
}

int NiveauTampon(const unsigned char* octets, std::size_t n, int bits) {
  int a = 0;
  if (bits == 8) {
    for (std::size_t k = 0; k < n; ++k) a = std::max(a, static_cast<int>(octets[k]) - 128);
    return a;
  }
  for (std::size_t k = 0; k + 1 < n; k += 2) {
    // Low byte first: 00 80 is -32768, whose absolute value fits in an int and gives level 128.
    const auto v = static_cast<int16_t>(static_cast<uint16_t>(octets[k] | octets[k + 1] << 8));
    a = std::max(a, std::abs(static_cast<int>(v)));
  }
  return a >> 8;
}

int TcreteSon::IMaxi(uint32_t frequence, int bits) {
  // Whole division: 22050 Hz gives 2, so 16 buffers at 16 bits.
  const uint32_t diviseur = std::max<uint32_t>(1, 44100 / std::max<uint32_t>(frequence, 1));
  return std::max(1, static_cast<int>((bits == 8 ? 16u : 32u) / diviseur));
}

int TcreteSon::Ajoute(int niveau) {
  const int n = std::clamp(iMaxi, 0, static_cast<int>(oldMaxi.size()) - 1);
  // The oldest level leaves at the front and the new one enters at n.
  std::copy(oldMaxi.begin() + 1, oldMaxi.begin() + n + 1, oldMaxi.begin());
  oldMaxi[static_cast<std::size_t>(n)] = niveau;
  return *std::max_element(oldMaxi.begin(), oldMaxi.begin() + n + 1);
}

int TicsArret(long long millisecondes) {
  // Adding 2199 rounds up: 2200 ms gives 1, 2201 gives 2.
  const long long tics = (std::max(0LL, millisecondes) + 2199) / 2200;
  return static_cast<int>(std::clamp(tics, 1LL, 5LL));
}

}  // namespace son
