// The recording's plain arithmetic: the mode dialog's default line, the level meter and its held peak, the
// countdown after "Stop".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acquisition/son/EnregistrementSon.h"

using son::TmodeSon;

TEST(EnregistrementSon, LigneParDefaut) {
  const std::vector<TmodeSon> seize{{11025, 16}, {22050, 16}, {44100, 16}};
  const std::vector<TmodeSon> tous(son::ModesCandidats.begin(), son::ModesCandidats.end());
  // Lines count from 0. An exact match of rate and bits wins over indexMode: 22050 Hz 8 bits gives
  // 2 although indexMode is 5. Without a match indexMode is used, limited to the last line, so 4
  // gives 2 in a list of three.
  const struct {
    const std::vector<TmodeSon>* modes;
    uint32_t freq;
    int bits, indexMode, ligne;
  } cas[] = {
      {&tous, 22050, 8, 5, 2},     // rate and bits found
      {&seize, 44100, 16, 0, 2},
      {&seize, 22050, 8, 1, 1},    // no match: line IndexMode
      {&seize, 8000, 16, 0, 0},
      {&seize, 22050, 8, 4, 2},    // IndexMode beyond the list: the last
      {&tous, 48000, 16, 200, 5},
  };
  for (const auto& c : cas)
    EXPECT_EQ(son::LigneParDefaut(*c.modes, c.freq, c.bits, c.indexMode), c.ligne) << c.freq << " " << c.bits;
  // An empty list has no line to select, hence -1.
  EXPECT_EQ(son::LigneParDefaut({}, 11025, 16, 0), -1);
  EXPECT_EQ(son::TexteMode({22050, 8}), "22050 Hz 8 bits");
}

TEST(EnregistrementSon, NiveauDUnTampon) {
  // Packs samples low byte first, so -256 becomes the bytes 00 FF.
  auto seize = [](std::vector<int16_t> v) {
    std::string o;
    for (int16_t x : v) o += {static_cast<char>(x & 0xFF), static_cast<char>((x >> 8) & 0xFF)};
    return o;
  };
  // Samples of 8 bits are unsigned around 0x80 and only those above it count: 0x90 gives 16, while
  // 0x00 gives 0. Samples of 16 bits count by magnitude, in whole steps of 256: 255 gives 0, 512
  // gives 2, and -32768 gives 128, one more than the highest positive level.
  const struct {
    const char* quoi;
    std::string octets;
    int bits, niveau;
  } cas[] = {
      {"8 bits silence", std::string(4096, '\x80'), 8, 0},
      {"8 bits negative half only", std::string(4096, '\x00'), 8, 0},
      {"8 bits full scale", std::string(10, '\x80') + '\xFF', 8, 127},
      {"8 bits small", std::string("\x80\x90\x70", 3), 8, 16},
      {"16 bits silence", std::string(4096, '\0'), 16, 0},
      {"16 bits negative full scale", seize({0, -32768, 5}), 16, 128},
      {"16 bits positive full scale", seize({32767, 0}), 16, 127},
      {"16 bits below one step", seize({255, -255}), 16, 0},
      {"16 bits 256", seize({-256}), 16, 1},
      {"16 bits odd byte ignored", seize({512}) + '\x7F', 16, 2},
  };
  for (const auto& c : cas)
    EXPECT_EQ(son::NiveauTampon(reinterpret_cast<const unsigned char*>(c.octets.data()), c.octets.size(), c.bits),
              c.niveau)
        << c.quoi;
}

TEST(EnregistrementSon, CreteTenueSelonLeMode) {
  const struct {
    uint32_t freq;
    int bits, iMaxi;
  } cas[] = {{44100, 16, 32}, {44100, 8, 16}, {22050, 16, 16}, {22050, 8, 8}, {11025, 16, 8}, {11025, 8, 4}};
  // iMaxi follows the byte rate, halving with the rate or the sample size. With buffers of equal
  // byte length, the peak is thus held for about the same time in each mode.
  for (const auto& c : cas) {
    son::TcreteSon crete;
    crete.Regle(c.freq, c.bits);
    EXPECT_EQ(crete.iMaxi, c.iMaxi);
    // a loud buffer then silence: held over iMaxi + 1 buffers in all
    EXPECT_EQ(crete.Ajoute(100), 100);
    // With iMaxi 4, the 100 and the four zeros after it all return 100; the next call returns its
    // own 3 because the 100 has dropped out.
    for (int k = 0; k < c.iMaxi; ++k) EXPECT_EQ(crete.Ajoute(0), 100) << c.freq << " " << c.bits << " " << k;
    EXPECT_EQ(crete.Ajoute(3), 3);
  }
  // a mode change drops the former mode's levels
  son::TcreteSon crete;
  crete.Regle(44100, 16);
  crete.Ajoute(90);
  // Without this reset the 90 would still be held, as only one buffer has passed.
  crete.Regle(11025, 8);
  EXPECT_EQ(crete.Ajoute(0), 0);
}

TEST(EnregistrementSon, TicsApresStop) {
  // The result stays from 1 to 5, even for a negative time or a whole hour. The rows fit one tick
  // per 2200 ms begun: 6000 ms gives 3.
  const struct {
    long long ms;
    int tics;
  } cas[] = {{-5, 1}, {0, 1}, {300, 1}, {2200, 1}, {2201, 2}, {6000, 3}, {3600000, 5}};
  for (const auto& c : cas) EXPECT_EQ(son::TicsArret(c.ms), c.tics) << c.ms;
}
