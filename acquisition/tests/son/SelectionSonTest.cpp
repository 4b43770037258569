/*
 * Checks, table by table, the arithmetic behind a sound selection: the sampling step that keeps an
 * extract within LignesMax rows, the two zoom arrows, the drawing step and the displayed texts.
 * The functions take plain numbers, so no sound file or window is needed. The one shared state is
 * the decimal separator in reglages(), which the last test changes midway.
 */
#include <gtest/gtest.h>

#include "acquisition/son/SelectionSon.h"
#include "base/Reglages.h"

using namespace son;

// The step is the sample count over 1048576, rounded up: 3000000 samples at 48000 Hz give step 3
// and 16000 Hz. It is raised further when the rate it gives can be improved, as the 44100 and
// 32000 Hz rows show.
TEST(SelectionSon, DecimationKeepsRowsAndKnownRates) {
  struct Cas {
    uint32_t freq;
    int32_t echantillons;
    int pas;
    uint32_t frequence;
    // A refused rate still carries its step and its integer-divided frequency, 11025 / 2 = 5512;
    // only the flag and the " ?!" of the text tell it apart.
    bool accepte;
    const char* texte;
  } cas[] = {
      {44100, 44100, 1, 44100, true, "FeVex=44100 Hz"},
      {44100, 1048576, 1, 44100, true, "FeVex=44100 Hz"},
      {44100, 1048577, 2, 22050, true, "FeVex=22050 Hz"},
      {44100, 2097152, 2, 22050, true, "FeVex=22050 Hz"},
      {44100, 3000000, 4, 11025, true, "FeVex=11025 Hz"},  // 3 gives 14700: down to 11025
      {44100, 4194304, 4, 11025, true, "FeVex=11025 Hz"},
      {22050, 3000000, 3, 7350, false, "FeVex=7350 Hz ?!"},
      {11025, 2097152, 2, 5512, false, "FeVex=5512 Hz ?!"},
      {48000, 3000000, 3, 16000, true, "FeVex=16000 Hz"},
      {48000, 2097152, 2, 24000, true, "FeVex=24000 Hz"},
      {32000, 2097152, 2, 16000, true, "FeVex=16000 Hz"},
      {24000, 3000000, 3, 8000, true, "FeVex=8000 Hz"},
      {12000, 3000000, 3, 4000, false, "FeVex=4000 Hz ?!"},
      {16000, 4194304, 4, 4000, false, "FeVex=4000 Hz ?!"},
      {32000, 3000000, 4, 8000, true, "FeVex=8000 Hz"},  // 3 gives 10666: down to 8000
      {96000, 3000000, 3, 32000, true, "FeVex=32000 Hz"},  // other rates are taken as they come
  };
  for (const Cas& c : cas) {
    // Both bounds are inclusive, so n samples starting at 0 end at n - 1.
    const Tdecimation d = Decimation(c.freq, 0, c.echantillons - 1);
    EXPECT_EQ(d.pasVex, c.pas) << c.freq << " " << c.echantillons;
    EXPECT_EQ(d.frequence, c.frequence) << c.freq << " " << c.echantillons;
    EXPECT_EQ(d.accepte, c.accepte) << c.freq << " " << c.echantillons;
    EXPECT_EQ(TexteFrequenceVex(d), c.texte);
    // Rows kept from an inclusive extract: 1048577 samples at step 2 give 1048576 / 2 + 1 =
    // 524289.
    EXPECT_LE((c.echantillons - 1) / d.pasVex + 1, LignesMax);
  }
}

// Both arrows work around the middle m of the bounds with a power-of-two half-width h. Widening
// rounds the width up: 1000..1513 is 513 wide, h is 1024, and 1256 - 1024 .. 1256 + 1024 gives
// 232..2280. The bounds are rewritten in place, hence the copies d and f.
TEST(SelectionSon, ZoomArrows) {
  struct Cas {
    bool agrandit;
    int32_t debut, fin, n;
    bool change;
    int32_t debutApres, finApres;
  } cas[] = {
      {false, 1000, 1512, 100000, false, 1000, 1512},  // 512 samples: left does nothing
      {false, 1000, 1513, 100000, true, 1128, 1384},   // 513: m 1256, h 512/4
      {false, 0, 99999, 100000, true, 33615, 66383},   // m 49999, h 65536/4
      {true, 0, 5000, 100000, false, 0, 5000},         // touching the start
      {true, 5000, 99999, 100000, false, 5000, 99999}, // touching the end
      {true, 1000, 1512, 100000, true, 744, 1768},     // m 1256, h 512
      {true, 1000, 1513, 100000, true, 232, 2280},     // h 1024
      {true, 100, 1100, 3000, true, 0, 1624},          // clamped at 0
      {true, 1900, 2900, 3000, true, 1376, 2999},      // clamped at the end
  };
  for (const Cas& c : cas) {
    int32_t d = c.debut, f = c.fin;
    const bool change = c.agrandit ? ZoomAgrandit(d, f, c.n) : ZoomReduit(d, f);
    EXPECT_EQ(change, c.change) << c.debut << ".." << c.fin;
    EXPECT_EQ(d, c.debutApres) << c.debut << ".." << c.fin;
    EXPECT_EQ(f, c.finApres) << c.debut << ".." << c.fin;
  }
}

// The step is the smallest power of two that covers samples per pixel: 44100 / 1600 is 27.6, so
// 32. A width of 0 must give 1, not a division by zero.
TEST(SelectionSon, TraceStepAndTexts) {
  struct Cas {
    int32_t n;
    int largeur, pas;
  } cas[] = {{44100, 1600, 32}, {1600, 1600, 1}, {1599, 1600, 1}, {3200, 1600, 2}, {4194304, 1600, 4096}, {10, 0, 1}};
  for (const Cas& c : cas) EXPECT_EQ(PasTrace(c.n, c.largeur), c.pas) << c.n << " " << c.largeur;
  EXPECT_EQ(TexteDuree(1.0), "Durée=1,00 s");
  EXPECT_EQ(TexteDuree(95.1234), "Durée=95,12 s");
  // The separator is read at each call, so the two comma texts have to be checked before this
  // change.
  reglages().SeparateurDecimal = '.';
  EXPECT_EQ(TexteDuree(0.005), "Durée=0.01 s");
  EXPECT_EQ(TexteFrequence(44100), "Fech=44100 Hz");
}
