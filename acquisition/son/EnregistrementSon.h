#pragma once
// What the recording and its mode dialog compute without the sound card: the six recording modes and the default
// line, the input level of a buffer and its held peak, and how long a recording goes on after "Stop".
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace son {

struct TmodeSon {
  uint32_t frequence;  // Hz
  int bits;            // 8 (unsigned) or 16 (signed), mono
  bool operator==(const TmodeSon&) const = default;
};
// The modes the dialog offers, in their order, each when the input supports it.
inline constexpr std::array<TmodeSon, 6> ModesCandidats{
    {{11025, 8}, {11025, 16}, {22050, 8}, {22050, 16}, {44100, 8}, {44100, 16}}};

// "22050 Hz 16 bits"
std::string TexteMode(const TmodeSon& m);
// The line selected at first: the one of the window's rate and bits, else line indexMode, else the last; -1 for an
// empty list.
int LigneParDefaut(const std::vector<TmodeSon>& modes, uint32_t freqEch, int nbits, int indexMode);

// Bytes of the buffer the level meter reads at a time.
inline constexpr std::size_t OctetsTampon = 4096;

// Level 0..128 of a buffer: for 8-bit samples the largest (byte - 128), 0 at least; for 16-bit ones the largest
// absolute sample divided by 256. An odd last byte of a 16-bit buffer is ignored.
int NiveauTampon(const unsigned char* octets, std::size_t n, int bits);

// The held peak over the last iMaxi + 1 buffers.
class TcreteSon {
public:
  // Earlier buffers held: 32 (16 bits) or 16 (8 bits) at 44,100 Hz, halved at 22,050 Hz, quartered at 11,025 Hz.
  static int IMaxi(uint32_t frequence, int bits);
  // A new mode: the input is opened again, the levels of the former one are dropped.
  void Regle(uint32_t frequence, int bits) {
    iMaxi = IMaxi(frequence, bits);
    oldMaxi.fill(0);
  }
  // Takes the level of a new buffer; gives the peak shown.
  int Ajoute(int niveau);
  int iMaxi = 32;
  std::array<int, 33> oldMaxi{};
};

// Ticks of the 110 ms timer during which a recording goes on after "Stop", from the milliseconds it has lasted:
// one tick for each 2.2 s recorded, rounded up, 1 to 5, so that the buffers the input still holds arrive.
int TicsArret(long long millisecondes);

}  // namespace son
